#include "EDocumentFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"

namespace {

QString SistemHatasi(const QString &ne, const QString &yol)
{
    return QStringLiteral("%1 \"%2\": %3")
        .arg(ne, yol, QString::fromLocal8Bit(std::strerror(errno)));
}

bool KlasoruDiskeYaz(const QString &klasor, QString &hata)
{
    const int fd =
        ::open(QFile::encodeName(klasor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        hata = SistemHatasi(QStringLiteral("cannot open the folder"), klasor);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        hata = SistemHatasi(QStringLiteral("cannot sync the folder"), klasor);
    ::close(fd);
    return ok;
}

} // namespace

QString EBelgeKlasoru()
{
    return ProgramFolder::File(QStringLiteral("EBelge"));
}

bool EBelgeKlasoruHazirla(QString &klasor, QString &hata)
{
    const QString yol = EBelgeKlasoru();
    const QFileInfo info(yol);
    if (info.isSymLink()) {
        hata = QStringLiteral("the e-document folder \"%1\" is a link").arg(yol);
        return false;
    }
    if (!PrivateFiles::MakeFolder(yol)) {
        hata = QStringLiteral("cannot make the e-document folder \"%1\"").arg(yol);
        return false;
    }
    // The documents carry names, tax numbers and addresses.
    if (!QFile::setPermissions(yol, PrivateFiles::FolderMode())) {
        hata = QStringLiteral("cannot make the e-document folder \"%1\" private").arg(yol);
        return false;
    }
    klasor = yol + QLatin1Char('/');
    return true;
}

bool BelgeDosyasiniYaz(const QString &yol, const QByteArray &baytlar, QString &hata)
{
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(baytlar) != baytlar.size() || !f.commit()) {
        hata = QStringLiteral("cannot write \"%1\": %2").arg(yol, f.errorString());
        return false;
    }
    QFile::setPermissions(yol, PrivateFiles::FileMode());
    return true;
}

bool DiskeKaliciYaz(const QString &yol, const QByteArray &baytlar, QString &hata)
{
    const QString gecici = yol + QStringLiteral(".tmp");
    const QByteArray ad = QFile::encodeName(gecici);
    const int fd =
        ::open(ad.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        hata = SistemHatasi(QStringLiteral("cannot create"), gecici);
        return false;
    }
    qsizetype yazilan = 0;
    while (yazilan < baytlar.size()) {
        const ssize_t n =
            ::write(fd, baytlar.constData() + yazilan, size_t(baytlar.size() - yazilan));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            hata = SistemHatasi(QStringLiteral("cannot write"), gecici);
            ::close(fd);
            ::unlink(ad.constData());
            return false;
        }
        yazilan += n;
    }
    if (::fsync(fd) != 0) {
        hata = SistemHatasi(QStringLiteral("cannot sync"), gecici);
        ::close(fd);
        ::unlink(ad.constData());
        return false;
    }
    ::close(fd);
    if (::rename(ad.constData(), QFile::encodeName(yol).constData()) != 0) {
        hata = SistemHatasi(QStringLiteral("cannot rename"), gecici);
        ::unlink(ad.constData());
        return false;
    }
    return KlasoruDiskeYaz(QFileInfo(yol).absolutePath(), hata);
}
