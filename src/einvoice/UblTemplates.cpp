/*
 * Loads the invoice's text fragments from the program's Qt resources and fills their placeholders.
 * SablonlariYukle builds the set on its first call and hands out the same constant object
 * afterwards, so callers share it by reference. SablonuDoldur takes one text and a table of values
 * and returns a new string, leaving the shared text untouched.
 */
#include "UblTemplates.h"

#include <QFile>

// The resources of a static library are linked in only when named.
static void UblSablonKaynaklariniBagla()
{
    Q_INIT_RESOURCE(UblSablonlari);
}

namespace {

QString Oku(const char *name)
{
    QFile f(QStringLiteral(":/einvoice/sablonlar/") + QLatin1String(name) + QStringLiteral(".txt"));
    // A fragment that cannot be opened ends the program through qFatal, so SablonlariYukle never
    // hands out a set with such a gap.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the UBL template %s is not among the program's resources", name);
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QLatin1Char('\r'));
    // One final line end is dropped, not all of them: "a\n\n" becomes "a\n", so a fragment can
    // still end in a line break of its own.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

TUblSablonlari Yukle()
{
    UblSablonKaynaklariniBagla();
    TUblSablonlari s;
    s.MemoBaslik = Oku("MemoBaslik");
    s.MemoOkcBilgileri = Oku("MemoOkcBilgileri");
    s.MemoMusteriBilgileri = Oku("MemoMusteriBilgileri");
    s.MemoFirmaPerson = Oku("MemoFirmaPerson");
    s.memoMusteriPerson = Oku("memoMusteriPerson");
    s.MemoBelgeAltiIskArt = Oku("MemoBelgeAltiIskArt");
    s.MemoKDVBaslik = Oku("MemoKDVBaslik");
    s.MemoBelgeKDVDetay = Oku("MemoBelgeKDVDetay");
    s.MemoKDVDetaySifirKdv = Oku("MemoKDVDetaySifirKdv");
    s.MemoKDVBitis = Oku("MemoKDVBitis");
    s.MemoFaturaToplamlari = Oku("MemoFaturaToplamlari");
    s.MemoFaturaSatirlariBaslangic = Oku("MemoFaturaSatirlariBaslangic");
    s.MemoSatirInidirmArttirim = Oku("MemoSatirInidirmArttirim");
    s.MemoFaturaSatirBitis = Oku("MemoFaturaSatirBitis");
    s.MemoFaturaBitis = Oku("MemoFaturaBitis");
    return s;
}

} // namespace

const TUblSablonlari &SablonlariYukle()
{
    static const TUblSablonlari sablonlar = Yukle();
    return sablonlar;
}

QString SablonuDoldur(const QString &sablon, const TYerTutucular &degerler)
{
    QString out;
    out.reserve(sablon.size() + sablon.size() / 2);
    const QStringView metin(sablon);
    qsizetype i = 0;
    while (i < metin.size()) {
        const qsizetype bas = metin.indexOf(QLatin1String("XX"), i);
        if (bas < 0)
            break;
        // The longest placeholder that starts here.
        TYerTutucular::const_iterator bulunan = degerler.constEnd();
        for (auto it = degerler.constBegin(); it != degerler.constEnd(); ++it) {
            if (metin.mid(bas).startsWith(it.key()) &&
                (bulunan == degerler.constEnd() || it.key().size() > bulunan.key().size()))
                bulunan = it;
        }
        if (bulunan == degerler.constEnd()) {
            // No key fits here, so only the first X is passed over. With the key "XXAD" and the
            // text "XXXAD", the search fails at 0, copies one "X" and then finds the key at 1;
            // skipping both X would miss it.
            out.append(metin.mid(i, bas + 1 - i));
            i = bas + 1;
            continue;
        }
        out.append(metin.mid(i, bas - i));
        out.append(bulunan.value());
        i = bas + bulunan.key().size();
    }
    out.append(metin.mid(i));
    return out;
}
