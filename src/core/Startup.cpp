#include "Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "DataModule.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "RoutinesMachine.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "UserRights.h"
#include "app/Deployment.h"
#include "app/IniFile.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "app/UserRegistry.h"
#include "db/Database.h"
#include "db/Query.h"
#include "localizer/Localizer.h"

namespace {

const QString kKayitYolu = QStringLiteral("SOFTWARE\\Brevon Ruvo");
const QString kGorevNumarasi = QStringLiteral("CLIENTTASKNUMBER");

// The folder made under the program folder, with a trailing "/"; empty when it
// neither exists nor can be made.
QString KlasorHazirla(const QString &name)
{
    const QString path = ProgramFolder::File(name);
    if (!PrivateFiles::MakeFolder(path))
        return QString();
    return path + QLatin1Char('/');
}

} // namespace

bool IkinciMonitorAyariniOku()
{
    const QString path = ProgramFolder::File(QStringLiteral("MiscSettings.cfg"));
    if (!QFile::exists(path))
        return false;
    IniFile ini;
    if (!ini.Load(path))
        return false;
    return ini.Value(QStringLiteral("ScreenSettings"), QStringLiteral("MonitorInfo"),
                     QStringLiteral("0"))
               .trimmed() == QLatin1String("1");
}

void CalismaKlasorleriniOlustur()
{
    SessionValues &s = Session();
    QString temp = QDir::tempPath();
    if (!temp.endsWith(QLatin1Char('/')))
        temp += QLatin1Char('/');
    s.TempFolder = temp;
    s.CursorFolder = KlasorHazirla(QStringLiteral("Cursor"));
    if (s.CursorFolder.isEmpty())
        s.CursorFolder = temp;
    s.SoundsFolder = KlasorHazirla(QStringLiteral("Sounds"));
    if (s.SoundsFolder.isEmpty())
        s.SoundsFolder = temp;
    s.DesignFolder = KlasorHazirla(QStringLiteral("Design"));
    s.LogFolder = KlasorHazirla(QStringLiteral("Log"));
    // The drawer helpers' folders; their test batch is not written on this platform.
    s.CekmeceX86Klasoru = KlasorHazirla(QStringLiteral("Utility/Partner/CashDrawer/x86"));
    s.CekmeceX64Klasoru = KlasorHazirla(QStringLiteral("Utility/Partner/CashDrawer/x64"));
    s.NcrCekmeceKlasoru = KlasorHazirla(QStringLiteral("Utility/Ncr/CashDrawer"));
}

QString BaglantiHatasiMetni(const QString &neden)
{
    const QString metin = Tr("Veritabanı bağlantısı sağlanamadı.");
    return neden.trimmed().isEmpty() ? metin : metin + QLatin1Char('\n') + neden.trimmed();
}

bool LoadDbConnSettings()
{
    SessionValues &s = Session();
    s.KantinModu = false;
    bool devam = true;
    QString error;
    if (!VeritabaniAyarlariniOku(&error)) {
        // A file that is there but unreadable is refused with its fault.
        if (!error.isEmpty()) {
            ShowWarningMessage(BaglantiHatasiMetni(error));
            return false;
        }
        ShowWarningMessage(Tr("Veritabanı bağlantı ayarları yapılmalıdır."));
        devam = false;
    }
    // Without a server value there is nothing to try: the connection fails as it would.
    bool baglandi = false;
    ServerAddress adres;
    QString adresHatasi;
    if (s.Local_ServerName.trimmed().isEmpty())
        error = Tr("Veritabanı sunucusu belirtilmemiş.");
    else if (!ServerAddress::Parse(s.Local_ServerName, ProgramFolder::Path(), adres, adresHatasi))
        error = AyarYeri(VeritabaniAyarDosyasiYolu(), QStringLiteral("DBSettings"),
                         QStringLiteral("Local_ServerName")) +
                QStringLiteral(" = \"") + s.Local_ServerName + QStringLiteral("\": ") + adresHatasi;
    else
        baglandi = VeritabaniBaglantisiBaslat(ProgramFolder::Path(), s.Local_ServerName,
                                              s.Local_DatabaseName, s.Local_UserName,
                                              s.Local_Password, &error);
    if (!baglandi) {
        ShowWarningMessage(BaglantiHatasiMetni(error));
        return false;
    }
    TDM::Instance()->GonderimZamanlayicilariniAc();
    CalismaKlasorleriniOlustur();
    // The log's folder and switch are known only now.
    BekleyenAyarNotlariniYaz();
    return devam;
}

QString IstemciGorevNumarasi()
{
    return KayittanDegerOku(kKayitYolu, kGorevNumarasi).trimmed();
}

bool IstemciGorevNumarasiniHazirla(const std::function<void()> &soruDiyalogu)
{
    if (!IstemciGorevNumarasi().isEmpty())
        return true;
    if (soruDiyalogu)
        soruDiyalogu();
    return !IstemciGorevNumarasi().isEmpty();
}

QString BuTerminalinAdi()
{
    return TerminalAdiOlustur(BilgisayarAdiGetir(), IstemciGorevNumarasi());
}

QString TerminalAdiOlustur(const QString &bilgisayarAdi, const QString &gorevNumarasi)
{
    const QString gorev = gorevNumarasi.trimmed();
    if (!gorev.isEmpty() && gorev != QLatin1String("0"))
        return bilgisayarAdi + QLatin1Char('.') + gorev;
    return bilgisayarAdi;
}

namespace {

// Why a terminal value is empty: the file, or the key within it.
QString BosTerminalDegeri(const AyarDosyasi &f, const QString &key)
{
    const QString section = QStringLiteral("TerminalAyarlari");
    const QString yer = AyarYeri(f.Yol(), section, key);
    QString value;
    if (!f.AnahtarVar(section, key))
        return Tr("%1 değeri yok.").arg(yer);
    if (!f.DegerVar(section, key, value))
        return Tr("%1 değeri okunamadı (dosya kesik ya da bozuk).").arg(yer);
    return Tr("%1 boş.").arg(yer);
}

} // namespace

QString TerminalTanimiEksigi()
{
    const SessionValues &s = Session();
    QStringList nedenler;
    const QString gorev = IstemciGorevNumarasi();
    static const QRegularExpression rakamlar(QStringLiteral("^[0-9]+$"));
    if (!gorev.isEmpty() && !rakamlar.match(gorev).hasMatch())
        nedenler << Tr("%1, %2 = \"%3\" geçersiz: görev numarası bir sayı olmalıdır.")
                        .arg(QDir::toNativeSeparators(UserRegistry::FilePath()), kGorevNumarasi,
                             gorev);
    const bool eksik = s.KSCODE.isEmpty() || s.TERMINALNAME.isEmpty();
    if (eksik) {
        const AyarDosyasi f(AyarDosyasiYolu());
        const QString yol = QDir::toNativeSeparators(AyarDosyasiYolu());
        if (!f.Var() && f.Hata().isEmpty())
            nedenler << Tr("Ayar dosyası bulunamadı: %1").arg(yol);
        else if (!f.Var())
            nedenler << Tr("Ayar dosyası okunamadı: %1 (%2)").arg(yol, f.Hata());
        else if (f.Bos())
            nedenler << Tr("Ayar dosyası boş ya da ayar dosyası biçiminde değil: %1").arg(yol);
        else {
            if (AyarDosyasiKesikMi(AyarDosyasiYolu()))
                nedenler << Tr("Ayar dosyası kesik ya da bozuk: %1 (son değeri eksik).").arg(yol);
            if (s.KSCODE.isEmpty())
                nedenler << BosTerminalDegeri(f, QStringLiteral("KSCODE"));
            if (s.TERMINALNAME.isEmpty())
                nedenler << BosTerminalDegeri(f, QStringLiteral("TERMINALNAME"));
        }
    } else if (nedenler.isEmpty() && BuTerminalinAdi() != s.TERMINALNAME) {
        nedenler << Tr("%1 = \"%2\"; bu kasanın terminal adı \"%3\".")
                        .arg(AyarYeri(AyarDosyasiYolu(), QStringLiteral("TerminalAyarlari"),
                                      QStringLiteral("TERMINALNAME")),
                             s.TERMINALNAME, BuTerminalinAdi());
    }
    return nedenler.join(QLatin1Char('\n'));
}

namespace {

// The task number with which this computer's name is TERMINALNAME; empty when
// no number gives it (another computer's name, or none set).
QString UyanGorevNumarasi()
{
    const QString ad = Session().TERMINALNAME;
    const QString bilgisayar = BilgisayarAdiGetir();
    if (ad.isEmpty() || bilgisayar.isEmpty())
        return QString();
    if (ad == bilgisayar)
        return QStringLiteral("0");
    static const QRegularExpression rakamlar(QStringLiteral("^[0-9]+$"));
    const QString gorev = ad.mid(bilgisayar.size() + 1);
    if (ad.startsWith(bilgisayar + QLatin1Char('.')) && rakamlar.match(gorev).hasMatch())
        return gorev;
    return QString();
}

} // namespace

QString GorevNumarasiRedNedeni(const QString &numara)
{
    const QString uyan = UyanGorevNumarasi();
    if (uyan.isEmpty() ||
        TerminalAdiOlustur(BilgisayarAdiGetir(), numara) == Session().TERMINALNAME)
        return QString();
    return Tr("Görev numarası %1 bu kasaya uymuyor: ayar dosyasındaki terminal adı \"%2\", "
              "görev numarası %3 olmalıdır.")
        .arg(numara.trimmed(), Session().TERMINALNAME, uyan);
}

bool TerminalTanimiKontrol(const std::function<void()> &gorevNumarasiniSor)
{
    for (;;) {
        const QString neden = TerminalTanimiEksigi();
        if (neden.isEmpty())
            return true;
        const QString metin = Tr("Terminal tanımları yapılmalıdır.") + QLatin1Char('\n') + neden;
        if (!gorevNumarasiniSor || GorevNumarasiRedNedeni(IstemciGorevNumarasi()).isEmpty()) {
            ShowNoticeMessage(metin);
            return false;
        }
        if (EvetHayirSor(metin + QStringLiteral("\n\n") +
                         Tr("Görev numarası yetkili şifresiyle yeniden girilsin mi?")) != mrYes)
            return false;
        if (!YetkiliSifresiIste(0))
            return false;
        WriteDebugLog(QStringLiteral("Görev numarası yeniden soruluyor; kayıtlı olan: ") +
                      IstemciGorevNumarasi());
        gorevNumarasiniSor();
    }
}

bool TerminalTanimiKontrol()
{
    const QString neden = TerminalTanimiEksigi();
    if (neden.isEmpty())
        return true;
    ShowNoticeMessage(Tr("Terminal tanımları yapılmalıdır.") + QLatin1Char('\n') + neden);
    return false;
}

namespace {

enum class SurumDurumu { Uygun, Farkli, SorguHatasi };

SurumDurumu SurumuDenetle(int major, int minor, int release)
{
    Database *db = LocalConnection();
    if (!db)
        return SurumDurumu::SorguHatasi;
    Query q(*db);
    QString error;
    const bool rows =
        OpenQuery(QStringLiteral("SELECT * FROM BV_VERSION"), q, {}, true, true, &error);
    if (!rows)
        return error.isEmpty() ? SurumDurumu::Uygun : SurumDurumu::SorguHatasi;
    q.First();
    if (q.FieldByName(QStringLiteral("FLAG")).AsInteger() == 0)
        return SurumDurumu::Farkli;
    const QString veritabani = QStringLiteral("%1.%2.%3")
                                   .arg(q.FieldByName(QStringLiteral("MAJDBVERS")).AsInteger())
                                   .arg(q.FieldByName(QStringLiteral("MINDBVERS")).AsInteger())
                                   .arg(q.FieldByName(QStringLiteral("RELDBVERS")).AsInteger());
    const QString program = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
    return veritabani == program ? SurumDurumu::Uygun : SurumDurumu::Farkli;
}

void ProgramSurumu(int &major, int &minor, int &release)
{
    int build = 0;
    if (TDM *dm = TDM::Instance()) {
        major = dm->SurumMajor;
        minor = dm->SurumMinor;
        release = dm->SurumRelease;
        return;
    }
    DosyaSurumNumaralari(QCoreApplication::applicationFilePath(), major, minor, release, build);
}

} // namespace

bool CheckDbVersion(int major, int minor, int release)
{
    return SurumuDenetle(major, minor, release) == SurumDurumu::Uygun;
}

bool CheckDbVersion()
{
    int major = 0, minor = 0, release = 0;
    ProgramSurumu(major, minor, release);
    return CheckDbVersion(major, minor, release);
}

bool KasiyerGirisiYap(const QString &kasiyerKodu, const QString &kasiyerSifresi)
{
    int major = 0, minor = 0, release = 0;
    ProgramSurumu(major, minor, release);
    switch (SurumuDenetle(major, minor, release)) {
    case SurumDurumu::Uygun:
        break;
    case SurumDurumu::Farkli:
        ShowNoticeMessage(Tr("Kullanılan sürüm ile veritabanı sürümü farklıdır. Veritabanı "
                             "sürüme göre güncellenmelidir."));
        return false;
    case SurumDurumu::SorguHatasi:
        return false; // its error has been shown
    }
    SessionValues &s = Session();
    s.DiscRateLimit = 0;
    s.DiscTotalLimit = 0;
    const QString kod = kasiyerKodu.trimmed();
    const QString sifre = kasiyerSifresi.trimmed();
    if (kod.isEmpty()) {
        ShowNoticeMessage(Tr("Kasiyer kodu girilmelidir."));
        return false;
    }
    if (sifre.isEmpty()) {
        ShowNoticeMessage(Tr("Kasiyer şifresi girilmelidir."));
        return false;
    }
    Database *db = LocalConnection();
    if (!db) {
        ShowWarningMessage(HataMetni(Tr("Bağlantı Başarısız")));
        return false;
    }
    Query q(*db);
    QString error;
    if (!OpenQuery(QStringLiteral("SELECT CODE, NAME, AUTHGROUP, DISCRATELIMIT, DISCTOTALLIMIT, "
                                  "WHOUSENR FROM BV_USERS XXNOLOCKXX WHERE TYPE_ IN (1, 2) "
                                  "AND CODE = :CODE AND PASSWORD = :PASSWORD ORDER BY TYPE_ DESC"),
                   q, {{QStringLiteral("CODE"), kod}, {QStringLiteral("PASSWORD"), sifre}}, true,
                   true, &error)) {
        // A failed look-up has shown its database error: that is no wrong password.
        if (error.isEmpty())
            ShowNoticeMessage(Tr("Hatalı kasiyer kodu veya şifre"));
        return false;
    }
    q.First();
    s.CashierName = q.FieldByName(QStringLiteral("NAME")).AsString();
    s.CashierCode = q.FieldByName(QStringLiteral("CODE")).AsString();
    s.AuthGroup = q.FieldByName(QStringLiteral("AUTHGROUP")).AsString();
    s.CashierWhouseNr = q.FieldByName(QStringLiteral("WHOUSENR")).AsString();
    if (s.AuthGroup != QLatin1String("Z")) {
        s.DiscRateLimit = q.FieldByName(QStringLiteral("DISCRATELIMIT")).AsFloat();
        s.DiscTotalLimit = q.FieldByName(QStringLiteral("DISCTOTALLIMIT")).AsFloat();
    }
    YetkileriYukle();
    ZorunluluklariYukle();
    WriteAppLog(Tr("Kasiyer girişi: %1 (%2), kasa %3").arg(s.CashierCode, s.AuthGroup, s.KSCODE));
    return true;
}

void GirisDiliniUygula(int dil, int gorunum)
{
    SessionValues &s = Session();
    s.LANGUAGEID = dil;
    s.SagdanSolaGorunum = (dil == 3 || dil == 4) && gorunum == 1;
    PublishSession();
}

bool DilDegistir(int dil, bool soldanSagaGorunum)
{
    const QStringList &codes = Localizer::LanguageCodes();
    QString code = Localizer::NativeLanguage();
    if (dil >= 1 && dil <= codes.size() && Localizer::HasLanguageFile(codes.at(dil - 1)))
        code = codes.at(dil - 1);
    if (!Localizer::SetLanguage(code, soldanSagaGorunum)) {
        const QString path = Localizer::Folder() + Localizer::FileName(code);
        QFile file(path);
        const QString neden =
            file.open(QIODevice::ReadOnly) ? Tr("biçimi okunamadı") : file.errorString();
        ShowWarningMessage(HataMetni(
            Tr("Dil dosyası okunamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), neden)));
        return false;
    }
    return true;
}

bool CikisYapilabilirMi()
{
    if (Session().DocTransCloseAcik && GonderilmemisBelgeVarMi()) {
        ShowNoticeMessage(Tr("Merkeze gönderilmeyi bekleyen belgeler varken program kapatılamaz."));
        return false;
    }
    return true;
}

bool WindowsuKapat()
{
    const QString command = Deployment::Value(QStringLiteral("ShutdownCommand"), QString());
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}
