/*
 * Supplies the link for a DualConnector operation and plays the terminal from a scenario when a
 * setting asks for it. DualConnectorBaglantisiOlustur prefers the installed source and otherwise
 * builds a simulator from the scenario file, laid over built-in defaults. Each simulator answers
 * from the copy of the scenario it took when made, while its calls are recorded in a state object
 * that several links may share. Mutexes guard both the installed source and that state, since
 * operations may run on worker threads.
 */
#include "DualConnectorSimulator.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "app/Deployment.h"
#include "app/ProgramFolder.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

std::mutex g_kaynakMutex;
DualConnectorKaynagi g_kaynak;

QMap<int, QVariant> Alanlar(const QJsonObject &o)
{
    QMap<int, QVariant> out;
    // Keys are field indexes as text: "15" becomes 15, and a key that is no whole number is
    // skipped.
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        const int index = it.key().toInt(&ok);
        if (ok)
            out.insert(index, it.value().toVariant());
    }
    return out;
}

void Yaz(QMap<int, QVariant> &hedef, const QMap<int, QVariant> &kaynak)
{
    for (auto it = kaynak.begin(); it != kaynak.end(); ++it)
        hedef.insert(it.key(), it.value());
}

// An empty setting gives no link. A file that cannot be opened or holds no JSON object leaves `o`
// empty, which results in the default scenario. The file is read anew and a fresh state made for
// each link, so edits take effect with the next operation.
std::unique_ptr<DualConnectorLink> AyardakiBaglanti()
{
    const QString yol = Deployment::Value(S("DualConnectorSimulator"), QString()).trimmed();
    if (yol.isEmpty())
        return nullptr;
    QFile file(QDir::isAbsolutePath(yol) ? yol : ProgramFolder::File(yol));
    QJsonObject o;
    if (file.open(QIODevice::ReadOnly))
        o = QJsonDocument::fromJson(file.readAll()).object();
    return std::make_unique<DualConnectorSimulator>(
        std::make_shared<TDualConnectorSimulatorDurumu>(TDualConnectorSenaryosu::JsondanOku(o)));
}

} // namespace

std::unique_ptr<DualConnectorLink> DualConnectorBaglantisiOlustur()
{
    // The source is copied under the lock but called outside it, so a slow source blocks nobody
    // and one that calls DualConnectorKaynaginiKur does not deadlock.
    DualConnectorKaynagi kaynak;
    {
        std::lock_guard<std::mutex> lock(g_kaynakMutex);
        kaynak = g_kaynak;
    }
    return kaynak ? kaynak() : AyardakiBaglanti();
}

void DualConnectorKaynaginiKur(DualConnectorKaynagi kaynak)
{
    std::lock_guard<std::mutex> lock(g_kaynakMutex);
    g_kaynak = std::move(kaynak);
}

TDualConnectorSenaryosu TDualConnectorSenaryosu::Varsayilan()
{
    TDualConnectorSenaryosu s;
    s.HataMetni = S("Terminal not connected");
    // The printout exercises DualConnectorFisiniOku: its labels carry the "Í" that Latin-1 can
    // hold, and the "KART:" line after "~0xDA^^" must not replace VISA. No TerminalId field is
    // set, because the payment takes that id from the printout.
    s.Yanit = {
        {SaAlan::Status, 1},
        {SaAlan::HostDate, S("20261216153045")},
        {SaAlan::CardNumber, S(" 4111111111111111 ")},
        {SaAlan::Expiry, S("2512")},
        {SaAlan::AuthCode, S("A1B2C3")},
        {SaAlan::ReferenceNumber, S("634912000123")},
        {SaAlan::HostResponseCode, S("00")},
        {SaAlan::ResponseText, S("APPROVED")},
        {SaAlan::TerminalDate, S("20261216153047")},
        {SaAlan::MerchantId, S("M0042")},
        {SaAlan::Printout, S("        PASHA BANK\r\n"
                             "TERMÍNAL: T0001234\r\n"
                             "KART: VISA \r\n"
                             "KARTIN SAHÍBÍ: AYSEL MAMMADOVA\r\n"
                             "AID: A0000000031010\r\n"
                             "MƏBLƏĞ: 12.50 AZN\r\n"
                             "~0xDA^^\r\n"
                             "KART: SONRAKI\r\n")},
    };
    // These lines pass through the steps of DualConnectorGunsonuMetni: look-alike letters, tildes,
    // the three headings, and the "  HRS" and "0xDF^^" lines that are dropped.
    s.GunsonuYaniti = {
        {SaAlan::Status, 1},
        {SaAlan::ResponseText, S("OK")},
        {SaAlan::Printout, S("TERMНNAL: T0001234\r\n"
                             "ХDЖNНЩ: 3\r\n"
                             "~RECONCILIATION OF TOTAL~\r\n"
                             "           PERFORMED            \r\n"
                             "      THE RESULTS MATCHED       \r\n"
                             "          HRS 15:30\r\n"
                             "0xDF^^\r\n"
                             "CƏMİ: 37.50\r\n")},
    };
    return s;
}

TDualConnectorSenaryosu TDualConnectorSenaryosu::JsondanOku(const QJsonObject &o)
{
    // Starting from the defaults, a member that is missing or of the wrong type keeps its default.
    // Responses are merged field by field: {"response": {"15": 16}} makes the payment refused and
    // leaves its other fields alone.
    TDualConnectorSenaryosu s = Varsayilan();
    s.PaketYok = o.value(S("packetMissing")).toBool(s.PaketYok);
    s.InitSonucu = o.value(S("init")).toInt(s.InitSonucu);
    s.ExchangeSonucu = o.value(S("exchange")).toInt(s.ExchangeSonucu);
    s.HataKodu = o.value(S("errorCode")).toInt(s.HataKodu);
    s.HataMetni = o.value(S("errorText")).toString(s.HataMetni);
    s.GecikmeMs = o.value(S("delayMs")).toInt(s.GecikmeMs);
    Yaz(s.Yanit, Alanlar(o.value(S("response")).toObject()));
    Yaz(s.GunsonuYaniti, Alanlar(o.value(S("endOfDay")).toObject()));
    s.Gunluk = o.value(S("journal")).toString();
    return s;
}

TDualConnectorSenaryosu TDualConnectorSimulatorDurumu::Senaryo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_senaryo;
}

// Links already made keep answering from their own copy. The journal path is the exception: Kaydet
// reads it from this shared scenario, so it changes at once for them too.
void TDualConnectorSimulatorDurumu::SenaryoyuDegistir(const TDualConnectorSenaryosu &senaryo)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_senaryo = senaryo;
}

QList<TDualConnectorCagrisi> TDualConnectorSimulatorDurumu::Cagrilar() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cagrilar;
}

void TDualConnectorSimulatorDurumu::Kaydet(const TDualConnectorCagrisi &c)
{
    // The lock is held across the file write as well, so the journal has its lines whole and in
    // the order of the list. If the file cannot be opened, the call remains in the list only.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cagrilar << c;
    if (m_senaryo.Gunluk.isEmpty())
        return;
    QJsonObject istek;
    for (auto it = c.istek.begin(); it != c.istek.end(); ++it)
        istek.insert(QString::number(it.key()), QJsonValue::fromVariant(it.value()));
    QFile file(m_senaryo.Gunluk);
    if (file.open(QIODevice::Append)) {
        file.write(QJsonDocument(QJsonObject{{S("call"), c.ad},
                                             {S("request"), istek},
                                             {S("timeoutMs"), c.zamanAsimi}})
                       .toJson(QJsonDocument::Compact) +
                   '\n');
    }
}

// The scenario is read through m_durum, since `durum` has been moved from by then. This relies on
// m_durum being declared before m_senaryo.
DualConnectorSimulator::DualConnectorSimulator(std::shared_ptr<TDualConnectorSimulatorDurumu> durum)
    : m_durum(std::move(durum))
    , m_senaryo(m_durum->Senaryo())
{
}

std::unique_ptr<SaPacket> DualConnectorSimulator::CreatePacket()
{
    if (m_senaryo.PaketYok)
        return nullptr;
    return std::make_unique<SaPacket>();
}

int DualConnectorSimulator::Initialise()
{
    m_durum->Kaydet({S("init"), {}, 0});
    return m_senaryo.InitSonucu;
}

int DualConnectorSimulator::Exchange(const SaPacket &request, SaPacket &response, int timeoutMs)
{
    // Recorded before the delay and the result, so failing exchanges are listed as well.
    m_durum->Kaydet({S("exchange"), request.Fields(), timeoutMs});
    // The delay blocks the calling thread and is cut to the timeout; the configured result still
    // follows it.
    if (m_senaryo.GecikmeMs > 0)
        QThread::msleep(ulong(std::min(m_senaryo.GecikmeMs, timeoutMs)));
    if (m_senaryo.ExchangeSonucu != 0)
        return m_senaryo.ExchangeSonucu;
    const bool gunsonu = request.Int(SaAlan::OperationCode) == 59;
    const QMap<int, QVariant> &alanlar = gunsonu ? m_senaryo.GunsonuYaniti : m_senaryo.Yanit;
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
        // Numbers from a scenario file need not arrive as int, so whatever is not a string is
        // converted with toInt.
        if (it.value().typeId() == QMetaType::QString)
            response.SetText(it.key(), it.value().toString());
        else
            response.SetInt(it.key(), it.value().toInt());
    }
    return 0;
}

void DualConnectorSimulator::Release()
{
    m_durum->Kaydet({S("release"), {}, 0});
}

int DualConnectorSimulator::LastErrorCode()
{
    return m_senaryo.HataKodu;
}

QString DualConnectorSimulator::LastErrorText()
{
    return m_senaryo.HataMetni;
}

QByteArray DualConnectorSimulator::ToSingleByte(const QString &text)
{
    return text.toLatin1();
}
