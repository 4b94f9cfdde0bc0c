/*
 * Turns a package name and a settings snapshot into one finished dtexec run and a verdict read
 * from the text it prints. SSISPaketiCalistir drives the rest: it has the embedded package copied
 * to a temporary folder, edits that copy as text, gets the command from DtexecKomutuKur, waits for
 * the process and hands the output to DtexecCiktisiniDegerlendir. Settings are gathered beforehand
 * by SsisAyarlariniAl and passed in, so a run itself reads no session value. It blocks the calling
 * thread until the runner ends or its time is up.
 */
#include "SsisPackages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include "Logs.h"
#include "Session.h"
#include "app/Deployment.h"

// The packages live in the library's resources, which a static library must
// register itself.
static void PaketKaynaklariniYukle()
{
    // The static's initialiser registers the resources once, on the first call. Q_INIT_RESOURCE
    // cannot be used inside a namespace, which is why this function stands outside the unnamed
    // one.
    static const bool yuklendi = [] {
        Q_INIT_RESOURCE(SsisPackages);
        return true;
    }();
    Q_UNUSED(yuklendi);
}

namespace {

const char *const kPaketler[] = {
    "BrevonRuvoActItems",    "BrevonRuvoBarcode",   "BrevonRuvoCusReference",
    "BrevonRuvoCustomer",    "BrevonRuvoEInvUsers", "BrevonRuvoItemLimits",
    "BrevonRuvoItems",       "BrevonRuvoItmCase",   "BrevonRuvoPromotion",
    "BrevonRuvoShortKeyDef", "BrevonRuvoVariant",   "BrevonRuvoVrntCharAsgn"};

const QString kBasarisiz =
    QStringLiteral("DTExec: The package execution returned DTSER_FAILURE (1)");
const QString kBasarili =
    QStringLiteral("DTExec: The package execution returned DTSER_SUCCESS (0)");
// 35 characters: two blanks before Description, a blank and a quote after it.
const QString kHresult = QStringLiteral("Hresult: 0x80004005  Description: \"");
const QString kHataIsareti = QStringLiteral("Error:");
const QString kAciklama = QStringLiteral("Description:");

QString Maskeli(QString metin, const QString &sifre)
{
    // The whole "Password=…;" pair is matched, so a short password does not blank the same letters
    // elsewhere in the line. It relies on the form SsisBaglantiMetni writes; change both together.
    if (!sifre.isEmpty())
        metin.replace(QStringLiteral("Password=") + sifre + QLatin1Char(';'),
                      QStringLiteral("Password=******;"));
    return metin;
}

} // namespace

QStringList SsisPaketAdlari()
{
    QStringList adlar;
    for (const char *p : kPaketler)
        adlar << QLatin1String(p);
    return adlar;
}

bool PaketKaynaginiDosyayaYaz(const QString &dosya, const QString &kaynak)
{
    // Must come before the listing, since ":/ssis" shows no entries until the resources are
    // registered.
    PaketKaynaklariniYukle();
    const QDir paketler(QStringLiteral(":/ssis"));
    for (const QString &ad : paketler.entryList(QDir::Files)) {
        // Resource paths are case-sensitive, so the folder is listed and compared instead of
        // opening the name directly.
        if (ad.compare(kaynak, Qt::CaseInsensitive) != 0)
            continue;
        QFile f(paketler.filePath(ad));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QSaveFile out(dosya);
        const QByteArray veri = f.readAll();
        // QSaveFile puts the file in place only on commit, so a short write leaves no partial
        // package under the target name.
        return out.open(QIODevice::WriteOnly) && out.write(veri) == veri.size() && out.commit();
    }
    return false;
}

TSsisAyarlari SsisAyarlariniAl()
{
    TSsisAyarlari a;
    a.dtexec = Deployment::Value(QStringLiteral("DtexecProgram"), QString()).trimmed();
    // Text that is not a number becomes 0, which SSISPaketiCalistir takes as no time limit.
    a.zamanAsimiSaniye =
        Deployment::Value(QStringLiteral("DtexecTimeoutSeconds"), QStringLiteral("3600")).toInt();
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    // `v` refers into the snapshot, so `s` has to live as long as `v` is read; without a snapshot
    // the live session is used.
    const SessionValues &v = s ? *s : Session();
    a.sube = v.BRANCH;
    a.kodSayfasi = v.DATACODEPAGE.isEmpty() ? QStringLiteral("1254") : v.DATACODEPAGE;
    // Filled by position: server, user, password, database, provider, the order in which
    // TSsisBaglantisi declares them.
    a.magaza = {v.Local_ServerName, v.Local_UserName, v.Local_Password, v.Local_DatabaseName,
                v.LOCALDATAPROVIDER};
    a.merkez = {v.MerkezSql.SQLSRVNAME, v.MerkezSql.SQLUSERNAME, v.MerkezSql.SQLUSERPWD,
                v.MerkezSql.SQLDBNAME, v.SRVDATAPROVIDER};
    return a;
}

QString SsisBaglantiMetni(const TSsisBaglantisi &b)
{
    return QStringLiteral("Data Source=") + b.sunucu + QStringLiteral(";Password=") + b.sifre +
           QStringLiteral(";User ID=") + b.kullanici + QStringLiteral(";Initial Catalog=") +
           b.veritabani + QStringLiteral(";Provider=") + b.saglayici +
           QStringLiteral(";Auto Translate=false;");
}

TDtexecKomutu DtexecKomutuKur(const QString &dtexec, const QString &paketYolu,
                              const TSsisBaglantisi &magaza, const TSsisBaglantisi &merkez)
{
    TDtexecKomutu k;
    k.program = dtexec;
    // Each override is one argument: the connection manager's name, ";" and
    // its connection string in quotes, as dtexec reads its command line.
    const auto ustune = [](const char *yonetici, const TSsisBaglantisi &b) {
        return QLatin1String(yonetici) + QStringLiteral(";\"") + SsisBaglantiMetni(b) +
               QLatin1Char('"');
    };
    k.argumanlar = {QStringLiteral("/f"),          paketYolu,
                    QStringLiteral("/CONNECTION"), ustune("DestinationConnectionOLEDB", magaza),
                    QStringLiteral("/CONNECTION"), ustune("SourceConnectionOLEDB", merkez)};
    // Indexes 3 and 5 are the two quoted overrides in the list above; reordering the arguments
    // means changing them here too.
    QString satir = QStringLiteral("dtexec /f \"") + paketYolu + QStringLiteral("\" /CONNECTION ") +
                    k.argumanlar[3] + QStringLiteral(" /CONNECTION ") + k.argumanlar[5];
    k.gunlukSatiri = Maskeli(Maskeli(satir, magaza.sifre), merkez.sifre);
    return k;
}

bool DtexecCiktisiniDegerlendir(const QString &cikti, QString &hata)
{
    hata.clear();
    // The failure line outweighs a success line when the output holds both.
    if (!cikti.contains(kBasarisiz))
        return cikti.contains(kBasarili);
    const QStringList satirlar = cikti.split(QLatin1Char('\n'));
    for (int i = 0; i < satirlar.size(); ++i) {
        QString satir = satirlar[i];
        satir.remove(QLatin1Char('\r'));
        const qsizetype h = satir.indexOf(kHresult);
        // Tested before "Error:", so a line with both markers gives its own text. With the marker
        // at column 3, the text starts at 3 + 35 = 38 and runs to the end of the line.
        if (h >= 0) {
            hata = satir.mid(h + kHresult.size());
            break;
        }
        if (satir.contains(kHataIsareti)) {
            // The description stands three lines below the error's own line.
            if (i + 3 < satirlar.size()) {
                QString aciklama = satirlar[i + 3];
                aciklama.remove(QLatin1Char('\r'));
                const qsizetype d = aciklama.indexOf(kAciklama);
                // The extra 1 skips the blank after the colon: found at column 3, the 12-character
                // marker puts the text at 3 + 12 + 1 = 16.
                if (d >= 0)
                    hata = aciklama.mid(d + kAciklama.size() + 1);
            }
            // The first error ends the search even when no description was found; the error text
            // is then empty.
            break;
        }
    }
    hata.remove(QStringLiteral("SSIS"));
    return false;
}

bool SSISPaketiCalistir(const QString &paket, const TSsisAyarlari &ayarlar, QString &hata)
{
    hata.clear();
    // A folder of this run that no other user can read or swap a package in.
    QTemporaryDir klasor(QDir::tempPath() + QStringLiteral("/brevonruvo-ssis-XXXXXX"));
    if (!klasor.isValid()) {
        hata = klasor.errorString();
        return false;
    }
    const QString yol = klasor.filePath(paket + QStringLiteral(".xml"));
    // A failure here is only logged: the runner is still started on the path and its output
    // decides the result.
    if (!PaketKaynaginiDosyayaYaz(yol, paket))
        WriteDebugLog(QStringLiteral("SSISPaketiCalistir: the package could not be written: ") +
                      paket);
    {
        QFile f(yol);
        if (f.open(QIODevice::ReadOnly)) {
            QString metin = QString::fromUtf8(f.readAll());
            f.close();
            metin.replace(QStringLiteral("XXBRANCHCODEXX"), QString::number(ayarlar.sube));
            // Replaces each "1254" in the package text, wherever it stands; with code page 1252
            // they all become "1252".
            if (ayarlar.kodSayfasi != QLatin1String("1254"))
                metin.replace(QStringLiteral("1254"), ayarlar.kodSayfasi);
            QSaveFile out(yol);
            const QByteArray veri = metin.toUtf8();
            // A package that cannot be patched runs as it is.
            if (!out.open(QIODevice::WriteOnly) || out.write(veri) != veri.size() || !out.commit())
                WriteDebugLog(QStringLiteral("SSISPaketiCalistir: not patched: ") + paket);
        }
    }
    const TDtexecKomutu komut =
        DtexecKomutuKur(ayarlar.dtexec, yol, ayarlar.magaza, ayarlar.merkez);
    WriteDebugLog(QStringLiteral("Gönderilen: ") + komut.gunlukSatiri);
    QProcess p;
    // Both output streams arrive as one text, so markers written to either are found.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(klasor.path());
    p.start(komut.program, komut.argumanlar);
    QString cikti;
    if (p.waitForStarted(30000)) {
        // Seconds to milliseconds, 3600 giving 3600000; zero or less gives -1, which makes
        // QProcess wait without limit.
        const int sinir = ayarlar.zamanAsimiSaniye > 0 ? ayarlar.zamanAsimiSaniye * 1000 : -1;
        if (!p.waitForFinished(sinir)) {
            p.kill();
            // Gives the killed process up to five seconds to end, so that what it had already
            // printed can still be read and logged.
            p.waitForFinished(5000);
            cikti = QString::fromLocal8Bit(p.readAll());
            WriteDebugLog(QStringLiteral("Gelen: ") + cikti);
            hata = QStringLiteral("dtexec: no answer within %1 s").arg(ayarlar.zamanAsimiSaniye);
            return false;
        }
        cikti = QString::fromLocal8Bit(p.readAll());
    }
    WriteDebugLog(QStringLiteral("Gelen: ") + cikti);
    // When the runner did not start, the output is empty and this returns false with an empty
    // error text.
    return DtexecCiktisiniDegerlendir(cikti, hata);
}
