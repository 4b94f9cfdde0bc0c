/*
 * Runs card payments, refunds and the end of day on the DualConnector terminal and turns the
 * replies into the texts and dates the till works with. BankaPOSOdemeAl and BankaPOSGunsonu take
 * the same path: they get a link, put a releasing guard on it, let IstekGonder send one request,
 * and read the response packet through the free conversion functions, which need no link. Failures
 * end up in the error fields of TECRUtility, either as the link's own error or as the terminal's
 * status code with its text.
 */
#include "DualConnector.h"

#include <QRegularExpression>
#include <QStringList>

#include "AshburnLink.h"
#include "DualConnectorLink.h"
#include "ECRUtility.h"
#include "Nba.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/Text.h"
#include "vuk/VukLink.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// An exchange may last three minutes. DualConnectorSimulator::Exchange compares the operation code
// with a 59 of its own, so kGunsonu cannot change here alone.
constexpr int kZamanAsimiMs = 180000;
constexpr int kSatis = 1;
constexpr int kIade = 4;
constexpr int kGunsonu = 59;

// Document types 2, 3, 6 and 7 go out as refunds (code 4), every other type as a sale (code 1).
bool IadeBelgesi(int belgeTipi)
{
    return belgeTipi == 2 || belgeTipi == 3 || belgeTipi == 6 || belgeTipi == 7;
}

// The link is released on every path once it was made, an escaping error included.
class TBaglantiBirakici
{
public:
    explicit TBaglantiBirakici(DualConnectorLink *link)
        : m_link(link)
    {
    }
    // Runs before the unique_ptr frees the link, because both callers declare the guard after it.
    // The null check covers an operation for which no link could be had.
    ~TBaglantiBirakici()
    {
        if (m_link)
            m_link->Release();
    }

private:
    DualConnectorLink *m_link;
};

void BaglantiHatasi(TECRUtility &u, DualConnectorLink &link)
{
    HatayiYaz(u, QString::number(link.LastErrorCode()), link.LastErrorText());
}

// Creates the packets, fills the request, initialises and exchanges. True
// when a response came; otherwise the error fields tell why.
bool IstekGonder(TECRUtility &u, DualConnectorLink *link, int operasyon, const QString *tutar,
                 SaPacket &yanit)
{
    // Both packets are made before Initialise, so a missing link and a component that makes no
    // packet end alike: error "-1" and nothing sent.
    std::unique_ptr<SaPacket> istek = link ? link->CreatePacket() : nullptr;
    std::unique_ptr<SaPacket> cevap = link ? link->CreatePacket() : nullptr;
    if (!istek || !cevap) {
        HatayiYaz(u, S("-1"), S("COM init error"));
        return false;
    }
    const BankaTerminaliAyarlari &b = TECRUtility::Oturum()->BankaTerminali;
    // The end of day passes no amount, and the field is then left out of the request.
    if (tutar)
        istek->SetText(SaAlan::Amount, *tutar);
    istek->SetText(SaAlan::Currency, b.CURRCODE);
    istek->SetInt(SaAlan::OperationCode, operasyon);
    istek->SetText(SaAlan::TerminalId, b.TERMINALID);
    // The link's error is read here while the link is still held; the caller's guard releases it
    // only after this function has returned.
    if (link->Initialise() != 0) {
        BaglantiHatasi(u, *link);
        return false;
    }
    if (link->Exchange(*istek, *cevap, kZamanAsimiMs) != 0) {
        BaglantiHatasi(u, *link);
        return false;
    }
    // The caller's packet is written only here, so it stays as it was whenever the result is
    // false.
    yanit = *cevap;
    return true;
}

} // namespace

QString DualConnectorOdemeDurumMetni(int status, const QString &responseText)
{
    switch (status) {
    case 1:
        return Tr("Onaylandı.");
    case 16:
        return Tr("Reddedildi.");
    case 17:
        return Tr("Onaylandı (Çevrimdışı).");
    case 34:
        return Tr("Bağlantı kurulamadı.");
    case 53:
        return Tr("Ödeme alınamadı.");
    default:
        return responseText;
    }
}

QString DualConnectorGunsonuDurumMetni(int status, const QString &responseText)
{
    switch (status) {
    case 1:
        return S("Onaylandı");
    case 16:
        return S("Reddedildi");
    case 17:
        return S("Onaylandı Çevrimdışı");
    case 34:
        return S("Bağlantı kurulamadı");
    case 53:
        return S("Ödeme ALınamadı");
    default:
        return responseText;
    }
}

// CR ends a line and LF is skipped, so text after the last CR is not looked at. The offsets are
// the label lengths, 5 for "KART:" and 14 for "KARTIN SAHÍBÍ:", which presumes the label at the
// start of its line: "KART: VISA " gives "VISA". A repeated label overwrites the earlier value; a
// missing one leaves its field empty.
TDualConnectorFisAlanlari DualConnectorFisiniOku(const QByteArray &printout)
{
    TDualConnectorFisAlanlari f;
    QString line;
    for (const char byte : printout) {
        // The cast keeps bytes above 127 positive: 0xCD becomes U+00CD, the "Í" of the labels. As
        // a signed char it would not match them.
        const QChar c = QChar(uchar(byte));
        if (c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\r')) {
            line += c;
            continue;
        }
        if (line.contains(QLatin1String("KART:")))
            f.kartAdi = line.mid(5).trimmed();
        else if (line.contains(S("KARTIN SAHÍBÍ:")))
            f.kartSahibi = line.mid(14).trimmed();
        else if (line.contains(QLatin1String("AID:")))
            f.aid = line.mid(4).trimmed();
        else if (line.contains(S("TERMÍNAL:")))
            f.terminalId = line.mid(9).trimmed();
        else if (line.contains(QLatin1String("~0xDA^^")))
            break;
        line.clear();
    }
    return f;
}

QString DualConnectorKartNoMaskele(const QString &cardNumber)
{
    // Trimming comes first, otherwise a trailing blank would take one of the four places.
    return S("**** **** **** **** ") + cardNumber.trimmed().right(4);
}

QString DualConnectorSonKullanmaTarihi(const QString &expiry)
{
    return expiry.left(2) + S("/") + expiry.mid(2, 2);
}

bool DualConnectorTarihiOku(const QString &text, QDateTime &out)
{
    // Start and length of year, month, day, hour, minute and second: "20261216153045" gives
    // 2026-12-16 15:30:45. `out` is assigned only once both date and time are valid, so a failure
    // leaves the caller's value alone.
    const int parts[][2] = {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}};
    int v[6] = {};
    for (int i = 0; i < 6; ++i) {
        const QString piece = text.mid(parts[i][0], parts[i][1]);
        bool ok = piece.size() == parts[i][1];
        for (QChar c : piece)
            ok = ok && c.isDigit();
        if (!ok)
            return false;
        v[i] = piece.toInt();
    }
    const QDate date(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid())
        return false;
    out = QDateTime(date, time);
    return true;
}

QString DualConnectorGunsonuMetni(const QString &printout)
{
    static const struct
    {
        const char *bulunan;
        const char *yeni;
    } kIkiDilli[] = {
        {"RECONCILIATION OF TOTAL",
         "       NƏTICƏLƏRIN YOXLANMASI\r\n       RECONCILIATION OF TOTAL"},
        {"           PERFORMED            ",
         "      YERINƏ YETIRILMISDIR      \r\n           PERFORMED            "},
        {"      THE RESULTS MATCHED       ",
         "    NƏTICƏLƏR UST-USTƏ DUSDU    \r\n      THE RESULTS MATCHED       "},
    };
    QString out;
    // "\r\n" stands first in the pattern so that the pair counts as one break; otherwise each pair
    // would add an empty line.
    const QStringList lines = printout.split(QRegularExpression(S("\r\n|\r|\n")));
    for (int i = 0; i < lines.size(); ++i) {
        // The last break ends the text; it starts no line of its own.
        if (i == lines.size() - 1 && lines[i].isEmpty())
            break;
        QString line = lines[i];
        // The searched words mix Cyrillic letters into Latin ones, so these constants must be kept
        // exactly and not retyped.
        line.replace(S("TERMНNAL"), S("TERMINAL"));
        line.replace(S("ХDЖNНЩ"), S("ODƏNIS"));
        line.remove(QLatin1Char('~'));
        if (line.contains(QLatin1String("0xDF^^")) || line.contains(QLatin1String("  HRS")))
            continue;
        for (const auto &r : kIkiDilli) {
            // A hit replaces the whole line with two. The blanks are part of the second and third
            // patterns, so PERFORMED with less padding stays as it is.
            if (line.contains(S(r.bulunan)))
                line = S(r.yeni);
        }
        out += line + S("\r\n");
    }
    return out;
}

bool TECRUtility::BankaPOSOdemeAl(QString &strKrediKartNo, QString &strKartSahibi, QString &strAID,
                                  QString &strKartSonKullanimTarihi, QString &strAuthCode,
                                  QString &strReferenceNumber, QString &strResponseCodeHost,
                                  QString &strTerminalID, QString &strMerchantID,
                                  QString &strStatus, QString &strGelenCevap, QString &strKartAdi,
                                  QDateTime &dtSunucuTarihi, QDateTime &dtTerminalTarihi)
{
    DonusDegerleriniTemizle();
    std::unique_ptr<DualConnectorLink> link = DualConnectorBaglantisiOlustur();
    const TBaglantiBirakici birakici(link.get());
    const QString tutar = NbaTutarMetni(pbl_fltBankaTutari);
    SaPacket r;
    if (!IstekGonder(*this, link.get(), IadeBelgesi(pbl_FBankaBelgeTipi) ? kIade : kSatis, &tutar,
                     r))
        return false;

    const int status = r.Int(SaAlan::Status);
    // The reading stops at the first value it cannot take; what it took stays.
    [&] {
        strStatus = DualConnectorOdemeDurumMetni(status, r.Text(SaAlan::ResponseText));
        const TDualConnectorFisAlanlari f =
            DualConnectorFisiniOku(link->ToSingleByte(r.Text(SaAlan::Printout)));
        strKartAdi = f.kartAdi;
        strKartSahibi = f.kartSahibi;
        strAID = f.aid;
        // The terminal id comes from the printout, not from the packet's own TerminalId field.
        strTerminalID = f.terminalId;
        strKrediKartNo = DualConnectorKartNoMaskele(r.Text(SaAlan::CardNumber));
        strKartSonKullanimTarihi = DualConnectorSonKullanmaTarihi(r.Text(SaAlan::Expiry));
        strAuthCode = r.Text(SaAlan::AuthCode);
        strReferenceNumber = r.Text(SaAlan::ReferenceNumber);
        strResponseCodeHost = r.Text(SaAlan::HostResponseCode);
        strMerchantID = r.Text(SaAlan::MerchantId);
        strGelenCevap = r.Text(SaAlan::ResponseText);
        // Without a readable host date the terminal date is not read either, and both keep the
        // caller's values. The return leaves only the lambda; the status below still decides the
        // result.
        if (!DualConnectorTarihiOku(r.Text(SaAlan::HostDate), dtSunucuTarihi))
            return;
        DualConnectorTarihiOku(r.Text(SaAlan::TerminalDate), dtTerminalTarihi);
    }();
    if (status == 1) {
        HatayiTemizle(*this);
        return true;
    }
    HatayiYaz(*this, QString::number(status), strStatus);
    return false;
}

bool TECRUtility::BankaPOSGunsonu(QString &strStatus, QString &strGelenCevap)
{
    DonusDegerleriniTemizle();
    strGelenCevap.clear();
    std::unique_ptr<DualConnectorLink> link = DualConnectorBaglantisiOlustur();
    const TBaglantiBirakici birakici(link.get());
    SaPacket r;
    if (!IstekGonder(*this, link.get(), kGunsonu, nullptr, r))
        return false;
    const int status = r.Int(SaAlan::Status);
    // Status and printout are filled before the status is tested, so the caller has them for a
    // refused end of day too.
    strStatus = DualConnectorGunsonuDurumMetni(status, r.Text(SaAlan::ResponseText));
    strGelenCevap = DualConnectorGunsonuMetni(r.Text(SaAlan::Printout));
    if (status != 1) {
        HatayiYaz(*this, QString::number(status), strStatus);
        return false;
    }
    TVukVeritabani db;
    // The counter is touched only after the terminal reported 1; a failed end of day leaves it
    // where it was.
    PBZNoArttir(db.Db());
    HatayiTemizle(*this);
    return true;
}
