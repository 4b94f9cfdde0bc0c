#include "ZipArchive.h"

#include <sys/stat.h>

#include <QFile>

#include <unzip.h>

#include "app/Text.h"

namespace {

// minizip itself, the zip library the spreadsheet export already loads: a
// second copy of its routines in the program would take their place.
struct Arsiv
{
    explicit Arsiv(const QString &yol)
        : zip(unzOpen64(QFile::encodeName(yol).constData()))
    {
    }
    ~Arsiv()
    {
        if (zip)
            unzClose(zip);
    }
    unzFile zip;
};

QString AcilamadiMetni()
{
    return Tr("Arşiv dosyası açılamadı.");
}

bool GirdiBilgisi(unzFile zip, TZipGirdisi &g)
{
    unz_file_info64 info;
    char raw[1024];
    if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Names are UTF-8 when the archive says so (bit 11), else the DOS code page.
    g.ad = (info.flag & (1u << 11)) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
    // A Unix archive keeps the file mode in the high half of the external attributes.
    const bool unix = (info.version >> 8) == 3;
    g.baglanti = unix && S_ISLNK(mode_t(info.external_fa >> 16));
    g.klasor = g.ad.endsWith(QLatin1Char('/'));
    g.boyut = qint64(info.uncompressed_size);
    return true;
}

} // namespace

bool ZipGirdileriniOku(const QString &arsiv, QList<TZipGirdisi> &girdiler, QString &hata)
{
    girdiler.clear();
    Arsiv a(arsiv);
    if (!a.zip) {
        hata = AcilamadiMetni();
        return false;
    }
    int rc = unzGoToFirstFile(a.zip);
    for (; rc == UNZ_OK; rc = unzGoToNextFile(a.zip)) {
        TZipGirdisi g;
        if (!GirdiBilgisi(a.zip, g)) {
            hata = AcilamadiMetni();
            return false;
        }
        girdiler << g;
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        hata = AcilamadiMetni();
        return false;
    }
    return true;
}

bool ZipGirdisiniCikar(const QString &arsiv, const QString &ad, const QString &hedef, bool &bulundu,
                       QString &hata, Qt::CaseSensitivity harf)
{
    bulundu = false;
    Arsiv a(arsiv);
    if (!a.zip) {
        hata = AcilamadiMetni();
        return false;
    }
    int rc = unzGoToFirstFile(a.zip);
    for (; rc == UNZ_OK; rc = unzGoToNextFile(a.zip)) {
        TZipGirdisi g;
        if (!GirdiBilgisi(a.zip, g))
            break;
        if (g.ad.compare(ad, harf) != 0)
            continue;
        if (unzOpenCurrentFile(a.zip) != UNZ_OK) {
            hata = AcilamadiMetni();
            return false;
        }
        QFile out(hedef);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            hata = out.errorString();
            unzCloseCurrentFile(a.zip);
            return false;
        }
        char buffer[64 * 1024];
        for (;;) {
            const int n = unzReadCurrentFile(a.zip, buffer, sizeof buffer);
            if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
                hata = n < 0 ? AcilamadiMetni() : out.errorString();
                unzCloseCurrentFile(a.zip);
                out.close();
                out.remove();
                return false;
            }
            if (n == 0)
                break;
        }
        // A damaged entry shows at its end, as a wrong checksum.
        if (unzCloseCurrentFile(a.zip) != UNZ_OK) {
            hata = AcilamadiMetni();
            out.close();
            out.remove();
            return false;
        }
        bulundu = true;
        return true;
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        hata = AcilamadiMetni();
        return false;
    }
    return true;
}
