#include "ProgramUpdate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include "DataModule.h"
#include "Logs.h"
#include "MesajKontrol.h"
#include "RoutinesCrypto.h"
#include "RoutinesProcess.h"
#include "Session.h"
#include "Staging.h"
#include "ZipArchive.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

QString SonunaBolu(const QString &klasor)
{
    return klasor.endsWith(QLatin1Char('/')) ? klasor : klasor + QLatin1Char('/');
}

// An entry that would land outside the folder it is unpacked into, or that
// points elsewhere, makes the whole package suspect.
bool GuvenliGirdi(const TZipGirdisi &g)
{
    static const QRegularExpression surucu(QStringLiteral("^[A-Za-z]:"));
    return !g.baglanti && !g.ad.contains(QStringLiteral("..")) &&
           !g.ad.startsWith(QLatin1Char('/')) && !g.ad.startsWith(QLatin1Char('\\')) &&
           !surucu.match(g.ad).hasMatch();
}

// "sum  name" lines as sha256sum writes them (a "*" before binary names).
QHash<QString, QByteArray> ListeyiOku(const QByteArray &liste)
{
    QHash<QString, QByteArray> toplamlar;
    for (const QByteArray &satir : liste.split('\n')) {
        const QByteArray s = satir.trimmed();
        const int bosluk = s.indexOf(' ');
        if (bosluk <= 0)
            continue;
        QByteArray ad = s.mid(bosluk).trimmed();
        if (ad.startsWith('*'))
            ad.remove(0, 1);
        toplamlar.insert(QString::fromUtf8(ad), s.left(bosluk).toLower());
    }
    return toplamlar;
}

QByteArray DosyaToplami(const QString &yol)
{
    QFile f(yol);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    return h.result().toHex();
}

// Replaces `hedef` with `kaynak`, runnable by this user; the reason otherwise.
bool Kopyala(const QString &kaynak, const QString &hedef, QString &hata)
{
    QFile eski(hedef);
    if (eski.exists() && !eski.remove()) {
        hata = eski.errorString();
        return false;
    }
    QFile yeni(kaynak);
    if (!yeni.copy(hedef)) {
        hata = yeni.errorString();
        return false;
    }
    QFile::setPermissions(hedef, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ExeGroup);
    return true;
}

// A value of the connection string, quoted when it would end its part early.
QString BaglantiDegeri(const QString &deger)
{
    if (!deger.contains(QLatin1Char(';')) && !deger.contains(QLatin1Char('"')) &&
        !deger.startsWith(QLatin1Char('\'')) && deger.trimmed() == deger)
        return deger;
    QString d = deger;
    d.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + d + QLatin1Char('"');
}

} // namespace

TGuncellemeAyarlari GuncellemeAyarlariniAl()
{
    TGuncellemeAyarlari a;
    a.programKlasoru = SonunaBolu(ProgramFolder::Path());
    a.programAdi = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    a.programPid = QCoreApplication::applicationPid();
    a.isReferansi = iBekleyenMesajReferansi;
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    a.merkez = s ? s->MerkezBaglantiAyarlari : Session().MerkezBaglantiAyarlari;
    a.kardesProgram = Deployment::Value(QStringLiteral("UpdateSiblingProgram"),
                                        QStringLiteral("Brevon Ruvo Sys.exe"));
    a.guncelleyici = Deployment::Value(QStringLiteral("UpdaterProgram"),
                                       QStringLiteral("Brevon Ruvo Update.exe"));
    a.baslangicIsareti =
        Deployment::Value(QStringLiteral("UpdaterStartMarker"), QStringLiteral("BRVGUNCELLE"));
    a.acikAnahtarDosyasi = Deployment::Value(QStringLiteral("UpdatePublicKeyFile"), QString());
    a.imzasizKabul =
        Deployment::Value(QStringLiteral("UpdateUnsignedAllowed"), QStringLiteral("0")).trimmed() ==
        QLatin1String("1");
    return a;
}

QString MerkezBaglantiMetni(const ConnectionSettings &merkez)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + BaglantiDegeri(merkez.password) +
           QStringLiteral(";Persist Security Info=True;User ID=") + BaglantiDegeri(merkez.user) +
           QStringLiteral(";Initial Catalog=") + BaglantiDegeri(merkez.database) +
           QStringLiteral(";Data Source=") + BaglantiDegeri(merkez.server) +
           QStringLiteral(";Application Name=") + BaglantiDegeri(merkez.applicationName);
}

QStringList GuncelleyiciArgumanlari(const TGuncellemeAyarlari &ayarlar, const QString &isKlasoru,
                                    const QString &baglantiDosyasi)
{
    return {ayarlar.baslangicIsareti,
            SonunaBolu(isKlasoru),
            SonunaBolu(ayarlar.programKlasoru),
            QString::number(ayarlar.isReferansi),
            baglantiDosyasi,
            ayarlar.programAdi,
            ayarlar.programAdi,
            QString::number(ayarlar.programPid)};
}

bool ProgramGuncelle(Database &magaza, const TGuncellemeAyarlari &ayarlar, QString &hata)
{
    hata.clear();
    const QString dogrulanamadi = Tr("Güncelleme paketi doğrulanamadı.");
    QByteArray paket;
    QString surum;
    {
        const AsamaEki asama(magaza);
        if (!asama.Tamam()) {
            hata = HataMetniniTemizle(asama.Hata());
            return false;
        }
        // Of two staged packages the newest counts.
        Query q(magaza);
        const bool var = BaglantidaSorguAc(
            magaza.GetDialect().FirstRows(
                QStringLiteral("SELECT TYPE_, FILEBINARY, MAJVERS, MINVERS, RELVERS, CREATEDDATE, "
                               "MODIFIEDDATE FROM BV_TMPOTHERDEF WHERE TYPE_ = 1 ORDER BY "
                               "LOGICALREF DESC"),
                1),
            q, {}, &hata);
        if (!hata.isEmpty()) {
            hata = HataMetniniTemizle(hata);
            return false;
        }
        if (!var) {
            hata = Tr("Güncellenecek dosya bulunamadı.");
            return false;
        }
        paket = q.FieldByName(QStringLiteral("FILEBINARY")).Value().toByteArray();
        surum = QStringLiteral("%1.%2.%3")
                    .arg(q.FieldByName(QStringLiteral("MAJVERS")).AsString(),
                         q.FieldByName(QStringLiteral("MINVERS")).AsString(),
                         q.FieldByName(QStringLiteral("RELVERS")).AsString());
    }
    WriteDebugLog(QStringLiteral("ProgramGuncelle: paket sürümü ") + surum);

    // A folder of this run only this user can read (0700).
    QTemporaryDir is(QDir::tempPath() + QStringLiteral("/brevonruvo-update-XXXXXX"));
    if (!is.isValid()) {
        hata = is.errorString();
        return false;
    }
    const QString arsiv = is.filePath(QStringLiteral("ExeGuncelle.zip"));
    {
        QSaveFile f(arsiv);
        if (!f.open(QIODevice::WriteOnly) || f.write(paket) != paket.size() || !f.commit()) {
            hata = f.errorString();
            return false;
        }
    }
    QList<TZipGirdisi> girdiler;
    if (!ZipGirdileriniOku(arsiv, girdiler, hata))
        return false;
    QStringList adlar;
    for (const TZipGirdisi &g : girdiler) {
        if (!GuvenliGirdi(g)) {
            hata = Tr("Güncelleme paketinde geçersiz dosya: ") + g.ad;
            WriteDebugLog(QStringLiteral("ProgramGuncelle: ") + hata);
            return false;
        }
        adlar << g.ad;
    }
    // Only the expected files, from the archive's top, ever reach the folder.
    const auto cikar = [&](const QString &ad, QString &yol) {
        yol.clear();
        if (!adlar.contains(ad))
            return true;
        bool bulundu = false;
        const QString hedef =
            is.filePath(QStringLiteral("pkg-") + QString::number(adlar.indexOf(ad)));
        if (!ZipGirdisiniCikar(arsiv, ad, hedef, bulundu, hata))
            return false;
        if (bulundu)
            yol = hedef;
        return true;
    };
    QString liste, imza, kardes, guncelleyici;
    if (!cikar(QLatin1String(kPaketListesi), liste) || !cikar(QLatin1String(kPaketImzasi), imza) ||
        !cikar(ayarlar.kardesProgram, kardes) || !cikar(ayarlar.guncelleyici, guncelleyici))
        return false;

    // The signature over the list of sums, then every file against its sum.
    QString neden;
    bool imzali = false;
    if (!liste.isEmpty() && !imza.isEmpty()) {
        QFile l(liste), s(imza);
        QString anahtarYolu = ayarlar.acikAnahtarDosyasi;
        if (!anahtarYolu.isEmpty() && QFileInfo(anahtarYolu).isRelative())
            anahtarYolu = QDir(ayarlar.programKlasoru).filePath(anahtarYolu);
        QFile k(anahtarYolu);
        const QByteArray anahtar =
            !anahtarYolu.isEmpty() && k.open(QIODevice::ReadOnly) ? k.readAll() : QByteArray();
        const QByteArray listeMetni = l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
        if (anahtar.isEmpty())
            neden = QStringLiteral("no public key in UpdatePublicKeyFile");
        else if (s.open(QIODevice::ReadOnly) &&
                 ImzaDogrula(listeMetni, s.readAll(), anahtar, &neden)) {
            imzali = true;
            const QHash<QString, QByteArray> toplamlar = ListeyiOku(listeMetni);
            for (const auto &[ad, yol] : {std::pair{ayarlar.kardesProgram, kardes},
                                          std::pair{ayarlar.guncelleyici, guncelleyici}}) {
                if (!yol.isEmpty() && toplamlar.value(ad) != DosyaToplami(yol)) {
                    imzali = false;
                    neden = QStringLiteral("the sum of ") + ad + QStringLiteral(" does not match");
                }
            }
        }
    } else {
        neden = QStringLiteral("the package is not signed");
    }
    if (!imzali) {
        WriteDebugLog(QStringLiteral("ProgramGuncelle: ") + neden);
        if (!ayarlar.imzasizKabul) {
            hata = dogrulanamadi;
            return false;
        }
        WriteDebugLog(
            QStringLiteral("ProgramGuncelle: UpdateUnsignedAllowed 1, the package is used"));
    }

    if (guncelleyici.isEmpty()) {
        hata = Tr("Güncelleme paketinde güncelleme programı yok: ") + ayarlar.guncelleyici;
        return false;
    }
    // Only this user's copies of the two programs in the program's own folder end.
    const QString kardesHedef = ayarlar.programKlasoru + ayarlar.kardesProgram;
    const QString guncelleyiciHedef = ayarlar.programKlasoru + ayarlar.guncelleyici;
    for (const QString &p : {kardesHedef, guncelleyiciHedef}) {
        if (ProgramiSonlandir(p))
            QThread::msleep(1000);
    }
    if (!kardes.isEmpty() && !Kopyala(kardes, kardesHedef, neden))
        WriteDebugLog(QStringLiteral("ProgramGuncelle: ") + kardesHedef + QStringLiteral(": ") +
                      neden);
    if (!Kopyala(guncelleyici, guncelleyiciHedef, neden)) {
        hata = Tr("Güncelleme programı kopyalanamadı: ") + guncelleyiciHedef +
               QStringLiteral(": ") + neden;
        return false;
    }

    // The connection string holds a password: it goes in a file only this user
    // reads, never on the command line.
    const QString baglanti = is.filePath(QStringLiteral("merkez.baglanti"));
    {
        QSaveFile f(baglanti);
        const QByteArray metin = MerkezBaglantiMetni(ayarlar.merkez).toUtf8();
        if (!f.open(QIODevice::WriteOnly) ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            f.write(metin) != metin.size() || !f.commit()) {
            hata = f.errorString();
            return false;
        }
    }
    QProcess guncelle;
    guncelle.setProgram(guncelleyiciHedef);
    guncelle.setArguments(GuncelleyiciArgumanlari(ayarlar, is.path(), baglanti));
    guncelle.setWorkingDirectory(ayarlar.programKlasoru);
    guncelle.setProcessChannelMode(QProcess::ForwardedChannels);
    guncelle.start();
    if (!guncelle.waitForStarted(30000)) {
        hata = Tr("Güncelleme programı başlatılamadı: ") + guncelle.errorString();
        return false;
    }
    WriteDebugLog(QStringLiteral("ProgramGuncelle: ") + guncelleyiciHedef +
                  QStringLiteral(" started"));
    guncelle.waitForFinished(-1);
    return true;
}
