/*
 * Sends requests to the fiscal server and keeps the last answer in member fields that callers read
 * afterwards. An operation takes its turn through TIslemSirasi, builds an XML envelope from the
 * session values and passes it to SunucuyaGonder, which clears the fields, sends on a helper
 * thread when called from the UI thread and lets DonusDegeriniCoz split the reply. The turn lock
 * is recursive because operations call one another, and it must be held until the fields have been
 * read. An operation counts as successful when the reply is not empty and its status is 0.
 */
#include "ECRUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "FiscalEnvelope.h"
#include "FiscalServerLink.h"
#include "FiscalServerProcess.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "SaleDevice.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

namespace {

// Null until ECRUtilityOlustur runs and again after ECRUtilityKaldir, so users of ECRUtility have
// to allow for null.
std::unique_ptr<TECRUtility> g_utility;

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the execute bit, without which its owner could not open files in it.
constexpr auto kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString BeklemeMetni()
{
    return Tr("Lütfen bekleyin...");
}

// Sets a flag for the length of a request.
class BayrakKaldirici
{
public:
    explicit BayrakKaldirici(std::atomic<bool> &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Lowers the flag on an exception too. No count is kept, so a flag can have just one holder at
    // a time.
    ~BayrakKaldirici() { m_flag = false; }

private:
    std::atomic<bool> &m_flag;
};

// Creates a missing folder and reports whether it can be written to. Permissions are set only on a
// folder created here; an existing one keeps its own, and a plain file of that name gives false.
bool YazilabilirKlasor(const QString &folder)
{
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder, kOwnerFolder);
    }
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

// One device operation at a time: the server answers one request after the
// other, and the result fields belong to the operation that runs.
class TIslemSirasi
{
public:
    explicit TIslemSirasi(TECRUtility &u)
        : m_mutex(u.m_islemSirasi)
    {
        // The lock belongs to the thread that takes it, so try_lock must run on the calling
        // thread, as EkranDonmadanBekle does. On the UI thread the wait keeps an event loop going,
        // which matters because the thread holding the turn may itself be waiting in
        // UiThreadindeCalistir for a notice; a plain lock() here would leave both waiting for each
        // other.
        EkranDonmadanBekle([this] { return m_mutex.try_lock(); }, BeklemeMetni());
    }
    ~TIslemSirasi() { m_mutex.unlock(); }
    TIslemSirasi(const TIslemSirasi &) = delete;
    TIslemSirasi &operator=(const TIslemSirasi &) = delete;

private:
    std::recursive_mutex &m_mutex;
};

TECRUtility::TECRUtility(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ECRUtility"));
    dxMemSatis.setObjectName(QStringLiteral("dxMemSatis"));
    dxMemOdeme.setObjectName(QStringLiteral("dxMemOdeme"));
    dxMemMusteriBilgileri.setObjectName(QStringLiteral("dxMemMusteriBilgileri"));
    dxMemMusteriBilgileri.AddField(QStringLiteral("MusteriAdi"), FieldType::String, 50);
    dxMemMusteriBilgileri.AddField(QStringLiteral("KartNo"), FieldType::String, 20);
    dxMemMusteriBilgileri.AddField(QStringLiteral("Bakiye"), FieldType::Float);
    FormCreate();
}

TECRUtility::~TECRUtility() = default;

void TECRUtility::FormCreate()
{
    // The login key of this run; the server receives it with every request
    // and the logs and files mask it.
    if (UiThreadindeMi() && Session().FiscalServerLoginKey.isEmpty()) {
        // Id128 gives 32 hex digits without braces or dashes. A key that is already set is kept,
        // so creating the object again does not change it.
        Session().FiscalServerLoginKey = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        PublishSession();
    }
}

// Gives the caller values that stay the same for a whole operation, even if the session changes
// while an event loop runs inside it. The live session is copied only on the UI thread; other
// threads use the snapshot.
std::shared_ptr<const SessionValues> TECRUtility::Oturum()
{
    if (UiThreadindeMi())
        return std::make_shared<const SessionValues>(Session());
    return SessionSnapshot();
}

// Empties what belongs to a single reply. The register's serial number and the half-finished
// receipt flag are left alone on purpose of their use: they carry over from one request to the
// next.
void TECRUtility::DonusDegerleriniTemizle()
{
    pbl_strDonusDegeri.clear();
    pbl_strIslemDurumu.clear();
    pbl_strFisGuid.clear();
    pbl_strZno.clear();
    pbl_strFisNo.clear();
    pbl_strEjNo.clear();
    pbl_strCihazDepartmanKodlari.clear();
    pbl_strHataKodu.clear();
    pbl_strHataMesaji.clear();
    pbl_strBasariliOdemelerinIDsi.clear();
    pbl_strBasariliMalzemelerinIDSi.clear();
    pbl_strKasaTarih.clear();
    pbl_strKasaSaat.clear();
}

QString TECRUtility::fnBosluklariSil(const QString &text)
{
    QString out = SatirSonlariniDegistir(text, QString());
    out.remove(QLatin1Char(' '));
    return out;
}

void TECRUtility::WaitMsgAltMesajGoster(const QString &text)
{
    try {
        pbl_strAltLabelCaption = text;
        // The bank payment wait form shows it, queued onto the UI thread.
        emit AltMesajDegisti(text);
    } catch (...) {
    }
}

void TECRUtility::WaitMsgAltMesajGizle()
{
    // Hiding is the same signal with an empty text, so a listener has to take empty as no message.
    WaitMsgAltMesajGoster(QString());
}

void TECRUtility::CihazHatasiniGoster()
{
    // The text is put together before changing threads, so the UI thread gets a finished string
    // and does not read the result fields.
    const QString text = CihazHataMetni(pbl_strHataKodu, pbl_strHataMesaji);
    UiThreadindeCalistir([&text] { ShowNoticeMessage(text); });
}

// --- the link ---------------------------------------------------------------

void TECRUtility::SunucuyaGonder(const QString &istek)
{
    const TIslemSirasi sira(*this);
    DonusDegerleriniTemizle();
    pbl_SonIletim = FiscalServerLink::Result::NotRunning;
    // Session values, server name and timeout are read before the helper thread starts, because
    // Oturum called over there would return the snapshot instead of the live session.
    const std::shared_ptr<const SessionValues> s = Oturum();
    const bool logla = s->EcrLogAcik;
    const QString loginKey = s->FiscalServerLoginKey;
    const QString serverName = FiscalServerLink::ServerName();
    const int timeoutMs = FiscalServerLink::ReplyTimeoutMs();

    FiscalServerLink::Exchange x;
    EkranDonmadanCalistir(
        [&] {
            x = FiscalServerLink::Send(serverName, istek, timeoutMs, [&] {
                if (logla)
                    WriteEcrLog(QStringLiteral("Gönderilen : ") +
                                MaliMetniMaskele(istek, loginKey));
            });
        },
        BeklemeMetni());

    pbl_SonIletim = x.result;
    switch (x.result) {
    // Of the failed transfers, only this one shows a notice here. In each of them the fields stay
    // empty, so CevapBasarili returns false.
    case FiscalServerLink::Result::NotRunning:
        if (!x.detail.isEmpty())
            WriteDebugLog(QStringLiteral("fiscal server: ") + x.detail);
        UiThreadindeCalistir(
            [] { ShowNoticeMessage(Tr("Eft Pos mali fiş yazıcı sunucusu çalışmıyor.")); });
        return;
    case FiscalServerLink::Result::NoReply:
    case FiscalServerLink::Result::BadFrame:
        // The operation fails with empty fields, as when the server sends nothing.
        WriteDebugLog(QStringLiteral("fiscal server: ") + x.detail);
        return;
    case FiscalServerLink::Result::Reply:
        DonusDegeriniCoz(x.reply);
        return;
    }
}

// Clears the old fields first and then fills them from the reply, keeping a masked copy on disk.
// Whether that copy could be saved has no effect on the operation.
void TECRUtility::DonusDegeriniCoz(const QString &donus)
{
    DonusDegerleriniTemizle();
    const std::shared_ptr<const SessionValues> s = Oturum();
    if (s->EcrLogAcik)
        WriteEcrLog(QStringLiteral("Gelen : ") + MaliMetniMaskele(donus, s->FiscalServerLoginKey));
    pbl_strDonusDegeri = donus.trimmed();
    DosyayaKaydet(pbl_strDonusDegeri, QStringLiteral("MaliFisDonusDegeri.xml"));

    const QString &r = pbl_strDonusDegeri;
    pbl_strIslemDurumu = XmlEtiketDegeriOku(QStringLiteral("ISLEMDURUMU"), r);
    pbl_strFisGuid = XmlEtiketDegeriOku(QStringLiteral("FISGUID"), r);
    const QString sicilNo = XmlEtiketDegeriOku(QStringLiteral("KASASICILNO"), r);
    // A reply without a serial number keeps the last known one, unlike the other fields, which
    // become whatever the reply holds.
    if (!sicilNo.isEmpty())
        pbl_strKasaSicilNo = sicilNo;
    pbl_strZno = XmlEtiketDegeriOku(QStringLiteral("ZNO"), r);
    pbl_strFisNo = XmlEtiketDegeriOku(QStringLiteral("FISNO"), r);
    pbl_strEjNo = XmlEtiketDegeriOku(QStringLiteral("EJNO"), r);
    pbl_strCihazDepartmanKodlari = XmlEtiketDegeriOku(QStringLiteral("CIHAZDEPARTMANKODLARI"), r);
    pbl_strHataKodu = XmlEtiketDegeriOku(QStringLiteral("HATAKODU"), r);
    pbl_strHataMesaji = XmlEtiketDegeriOku(QStringLiteral("HATAMESAJI"), r);
    pbl_strBasariliOdemelerinIDsi = XmlEtiketDegeriOku(QStringLiteral("ODEMEID"), r);
    pbl_strBasariliMalzemelerinIDSi = XmlEtiketDegeriOku(QStringLiteral("URUNID"), r);
    pbl_strKasaTarih = XmlEtiketDegeriOku(QStringLiteral("KASATARIH"), r);
    pbl_strKasaSaat = XmlEtiketDegeriOku(QStringLiteral("KASASAAT"), r);

    // Remembers that a receipt was left half done. For example, after code 820 from a type 1
    // register, the next FisYazdir sends request 57 instead of the receipt it was given.
    if (s->CASHREGISTERTYPE == 1 && pbl_strHataKodu == QLatin1String("820"))
        IngenicoFisYarimKaldi = true;
}

QString TECRUtility::XmlEtiketDegeriOku(const QString &etiket, const QString &metin)
{
    // The leading :: selects the free function; without it this method would call itself forever.
    return ::XmlEtiketDegeriOku(etiket, metin);
}

// Checks the folder again on each call. The path returned ends in a slash, which DosyayaKaydet
// relies on when it appends the file name.
QString TECRUtility::fnGetPath()
{
    const QString own = ProgramFolder::File(QStringLiteral("Temp/"));
    if (YazilabilirKlasor(own))
        return own;
    // A read-only program folder: the user's own data folder, never a shared one.
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share/BrevonRuvo");
    const QString fallback = data + QStringLiteral("/Temp/");
    // The result is not needed here: if this folder cannot be used either, opening the file fails
    // and DosyayaKaydet returns false.
    YazilabilirKlasor(fallback);
    return fallback;
}

bool TECRUtility::DosyayaKaydet(const QString &metin, const QString &dosyaAdi)
{
    try {
        // Drops any folder part, so "../a.xml" becomes "a.xml" and stays in the folder from
        // fnGetPath. A bare ".." has no folder part to drop and is refused below.
        const QString name = QFileInfo(dosyaAdi).fileName();
        if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
            return false;
        const QString path = fnGetPath() + name;
        // Masking comes before the conversion to bytes, so the login key is replaced while the
        // text is still a QString.
        const QByteArray bytes =
            AnsiMetneCevir(MaliMetniMaskele(metin, Oturum()->FiscalServerLoginKey));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnly))
            return false;
        file.setPermissions(kOwnerOnly); // an older file keeps its mode otherwise
        return file.write(bytes) == bytes.size();
    } catch (...) {
        // Saving is a side job; an error here becomes false and does not break off the device
        // operation around it.
        return false;
    }
}

bool TECRUtility::CevapBasarili() const
{
    // The status is compared as text, so an empty status or "00" is not a success.
    return !pbl_strDonusDegeri.trimmed().isEmpty() && pbl_strIslemDurumu == QLatin1String("0");
}

void TECRUtility::HataBildir() const
{
    const QString text = CihazHataMetni(pbl_strHataKodu, pbl_strHataMesaji);
    UiThreadindeCalistir([&text] { ShowNoticeMessage(text); });
}

QString TECRUtility::GovdesizIstek(int islemTipi) const
{
    return GovdesizMaliIstek(OturumZarfDegerleri(*Oturum(), islemTipi));
}

// Sends a request that has no body, only the envelope with its operation number. The turn is held
// from clearing to the final check, so another thread cannot replace the fields before
// CevapBasarili reads them.
bool TECRUtility::GovdesizGonder(int islemTipi)
{
    const TIslemSirasi sira(*this);
    DonusDegerleriniTemizle();
    SunucuyaGonder(GovdesizIstek(islemTipi));
    return CevapBasarili();
}

bool TECRUtility::YaziciyaBaglan()
{
    const TIslemSirasi sira(*this);
    // Neither clearing nor decoding removes an old serial number, so without this line a failed
    // connection would still show the number of the previous register.
    pbl_strKasaSicilNo.clear();
    return GovdesizGonder(1);
}

bool TECRUtility::FisiIptalEt()
{
    return GovdesizGonder(4);
}

bool TECRUtility::FisiIptalEtYeni(const QString &istek)
{
    const TIslemSirasi sira(*this);
    SunucuyaGonder(istek);
    return CevapBasarili();
}

bool TECRUtility::FisYazdir(const QString &istek)
{
    const TIslemSirasi sira(*this);
    // While a half-finished receipt is pending, `istek` is not sent, and the return value tells
    // whether completing the old receipt worked.
    if (IngenicoFisYarimKaldi)
        IngenicoYarimKalanFisiTamamla();
    else
        SunucuyaGonder(istek);
    return CevapBasarili();
}

bool TECRUtility::OdemeYazdir(const QString &istek)
{
    return FisYazdir(istek);
}

bool TECRUtility::CihazEslemesi(const QString &ipAdresi, const QString &yoksayilan,
                                const QString &kasiyerNo, const QString &kasiyerSifresi,
                                const QString &yoneticiSifresi, const QString &comPortNo,
                                const QString &cihazSicilNo, int portNo, int cihazTipi,
                                int baglantiTipi)
{
    Q_UNUSED(yoksayilan);
    const TIslemSirasi sira(*this);
    pbl_strKasaSicilNo.clear();
    DonusDegerleriniTemizle();
    // Starts from the session's values and replaces those the caller gave, so the pairing can be
    // tried with settings the session does not hold yet. Envelope fields not set below keep their
    // session values.
    TMaliZarfDegerleri d = OturumZarfDegerleri(*Oturum(), 21);
    d.EFTPOSTIPI = cihazTipi;
    d.PORTNO = portNo;
    d.KASIYERID = kasiyerNo;
    d.KASIYERSIFRE = kasiyerSifresi;
    d.YONETICISIFRE = yoneticiSifresi;
    d.COMPORTNO = comPortNo;
    d.CIHAZTERMINALNO = cihazSicilNo;
    d.BAGLANTITIPI = baglantiTipi;
    d.IPNO = ipAdresi;
    SunucuyaGonder(GovdesizMaliIstek(d));
    return CevapBasarili();
}

bool TECRUtility::EFTPosSunucusunuCalistir()
{
    QString why;
    const FiscalServerProcess::Baslatma b = FiscalServerProcess::CalistigindanEminOl(&why);
    // Only Bulunamadi counts as failure; true therefore does not promise that the server answers
    // yet, which the next request will show.
    if (b != FiscalServerProcess::Baslatma::Bulunamadi)
        return true;
    if (!why.isEmpty())
        WriteDebugLog(QStringLiteral("fiscal server not started: ") + why);
    UiThreadindeCalistir([] { ShowNoticeMessage(Tr("Zeltrix.exe bulunamadı.")); });
    return false;
}

// --- register operations ----------------------------------------------------

bool TECRUtility::PrinterKontrol()
{
    // Type 11 passes without a request, and the result fields keep what they held before.
    if (Oturum()->CASHREGISTERTYPE == 11)
        return true;
    return GovdesizGonder(2);
}

bool TECRUtility::XRaporuAl()
{
    // GovdesizGonder takes the turn as well, but gives its own hold back on return. This outer one
    // covers the checks and the error text that follow.
    const TIslemSirasi sira(*this);
    GovdesizGonder(7);
    // No reply gives false without a notice from here, while a reply with another status than 0 is
    // reported through HataBildir.
    if (pbl_strDonusDegeri.trimmed().isEmpty())
        return false;
    if (pbl_strIslemDurumu == QLatin1String("0"))
        return true;
    HataBildir();
    return false;
}

bool TECRUtility::ZRaporuAl()
{
    const TIslemSirasi sira(*this);
    // Same course as XRaporuAl, with operation 6 instead of 7.
    GovdesizGonder(6);
    if (pbl_strDonusDegeri.trimmed().isEmpty())
        return false;
    if (pbl_strIslemDurumu == QLatin1String("0"))
        return true;
    HataBildir();
    return false;
}

// Asks for the reports between two dates and returns nothing; the caller has to look at the result
// fields.
void TECRUtility::AylikZRaporuAl(const QDate &dtIlkTarih, const QDate &dtSonTarih)
{
    const TIslemSirasi sira(*this);
    DonusDegerleriniTemizle();
    // Writes year, month and day as eight digits without separators. An invalid date leaves its
    // element empty.
    const auto tarih = [](const QDate &d) {
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
    };
    const QString istek = MaliZarfBaslangici(OturumZarfDegerleri(*Oturum(), 27)) +
                          QStringLiteral("<FIS><BASLIK><BASLANGICTARIHI>") + tarih(dtIlkTarih) +
                          QStringLiteral("</BASLANGICTARIHI><BITISTARIHI>") + tarih(dtSonTarih) +
                          QStringLiteral("</BITISTARIHI></BASLIK></FIS>") + MaliZarfKapanisi(true);
    SunucuyaGonder(istek);
}

void TECRUtility::MaliYazarkasaZRaporuYenidenYazdir(const QString &strZNo)
{
    const TIslemSirasi sira(*this);
    DonusDegerleriniTemizle();
    const std::shared_ptr<const SessionValues> s = Oturum();
    QString istek;
    // The request is built for types 1 to 10, while the receipt reprint below covers 1 to 9, so a
    // type 10 register gets a body only here.
    if (s->CASHREGISTERTYPE >= 1 && s->CASHREGISTERTYPE <= 10)
        istek = MaliZarfBaslangici(OturumZarfDegerleri(*s, 55)) +
                QStringLiteral("<FIS><BASLIK><ZNO>") + strZNo +
                QStringLiteral("</ZNO></BASLIK></FIS>") + MaliZarfKapanisi(false);
    // Saved before the printer check, so the prepared request can be looked up even if the check
    // fails.
    DosyayaKaydet(istek, QStringLiteral("ECRSonZYazdir.xml"));
    // The check is a request of its own and overwrites the result fields, so a failure reported
    // here describes the check, not the reprint.
    if (!PrinterKontrol()) {
        HataBildir();
        return;
    }
    if (!FisYazdir(istek))
        HataBildir();
}

void TECRUtility::fnMaliYazarkasaFisiYenidenYazdir(const QString &strZNo, const QString &strFisNo)
{
    const TIslemSirasi sira(*this);
    DonusDegerleriniTemizle();
    const std::shared_ptr<const SessionValues> s = Oturum();
    QString istek;
    if (s->CASHREGISTERTYPE >= 1 && s->CASHREGISTERTYPE <= 9)
        istek = MaliZarfBaslangici(OturumZarfDegerleri(*s, 23)) +
                QStringLiteral("<FIS><BASLIK><ZNO>") + strZNo + QStringLiteral("</ZNO><FISNO>") +
                strFisNo + QStringLiteral("</FISNO></BASLIK></FIS>") + MaliZarfKapanisi(false);
    DosyayaKaydet(istek, QStringLiteral("ECRSonFisiYazdir.xml"));
    if (!PrinterKontrol()) {
        HataBildir();
        return;
    }
    // FisYazdir clears the fields left by the printer check, so this notice concerns the reprint
    // alone.
    if (!FisYazdir(istek))
        HataBildir();
}

void TECRUtility::MaliYazarkasaCekmeceAc()
{
    // Other register types return silently, without touching the result fields.
    if (Oturum()->CASHREGISTERTYPE != 7)
        return;
    GovdesizGonder(26);
}

void TECRUtility::BankaMenusunuAc()
{
    // The flag goes up before the turn is taken, so it also covers the time spent waiting for
    // another operation.
    const BayrakKaldirici acik(pbl_boolBankaMenusuAcik);
    GovdesizGonder(50);
}

void TECRUtility::PluBilgileriniSil()
{
    GovdesizGonder(53);
}

void TECRUtility::SatisModundanCik()
{
    const BayrakKaldirici acik(pbl_boolSatisModundanCikEkraniAcik);
    GovdesizGonder(51);
}

void TECRUtility::IngenicoYarimKalanFisiTamamla()
{
    const TIslemSirasi sira(*this);
    DonusDegerleriniTemizle();
    TMaliZarfDegerleri d = OturumZarfDegerleri(*Oturum(), 57);
    // The type is fixed to 1, whatever the session holds, as only type 1 raises the half-finished
    // flag in DonusDegeriniCoz.
    d.EFTPOSTIPI = 1;
    const QString istek = GovdesizMaliIstek(d);
    DosyayaKaydet(istek, QStringLiteral("ECRFisYenidenYazdir.xml"));
    SunucuyaGonder(istek);
}

// --- the instance -------------------------------------------------------------

TECRUtility *ECRUtility()
{
    return g_utility.get();
}

// Returns the existing object if there is one. No lock guards the pointer, and FormCreate makes a
// login key only on the UI thread, so the first call belongs there.
TECRUtility *ECRUtilityOlustur()
{
    if (!g_utility)
        g_utility = std::make_unique<TECRUtility>();
    return g_utility.get();
}

void MaliSunucuIsleriniBitir()
{
    // The workers end before the server does, since a running body may still be waiting for its
    // reply.
    DeviceWorkers::HepsiniDurdur();
    FiscalServerProcess::BaslatilaniDurdur();
}

void ECRUtilityKaldir()
{
    // Stopping comes first because a body may still be using the object. Pointers obtained earlier
    // from ECRUtility are invalid after the reset.
    DeviceWorkers::HepsiniDurdur();
    g_utility.reset();
}
