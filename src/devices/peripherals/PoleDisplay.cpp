/*
 * Shows two lines on the customer's pole display over a serial port. DisplayYazimlari picks the
 * two lines, has them fitted to the display type and returns the byte strings to send, without
 * touching a port. Gonder reads the session, opens the port, sends those strings in order and
 * closes it. The two public senders differ in whether the total may be shown in the report
 * currency. SatisEkraniComPort supplies the shared port, which can be replaced.
 */
#include "PoleDisplay.h"

#include "CurrencyLookups.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "serial/QtSerialPort.h"

namespace {

// The lengths are explicit because a QByteArray made from a bare pointer ends at the first NUL,
// and kSatirBasi contains one. Its literal is split so that the "C" is not read as a further hex
// digit of \x1B.
const QByteArray kEscAt = QByteArray("\x1B@", 2);
const QByteArray kFormFeed = QByteArray("\x0C", 1);
const QByteArray kDc1 = QByteArray("\x11", 1);
const QByteArray kUsSoh = QByteArray("\x1F\x01", 2);
// ESC "C" NUL ESC "R" 0x01 before each line of types 1 and 2.
const QByteArray kSatirBasi = QByteArray("\x1B"
                                         "C"
                                         "\x00"
                                         "\x1B"
                                         "R"
                                         "\x01",
                                         6);

// Types 2 and 4 use 19 characters a line, the others 20; cutting and padding both depend on it.
int Genislik(int tip)
{
    return tip == 2 || tip == 4 ? 19 : 20;
}

// Type 1 gets the text unchanged, type 5 has its own conversion and the rest share the Turkish
// letter exchange.
QString MetniHazirla(int tip, const QString &metin)
{
    if (tip == 1)
        return metin;
    if (tip == 5)
        return DisplayMetniHazirla(metin);
    return TurkceKarakterleriDonustur(metin);
}

// A line of the display: either a text or an amount, padded by the type.
struct Satir
{
    QString metin;
    // True for an amount, which is padded by SolaDoldur; a text goes to SagaDoldur.
    bool tutar = false;
};

QString SatiriBicimle(int tip, const Satir &s)
{
    const int genislik = Genislik(tip);
    const QString bosluk = QStringLiteral(" ");
    // Type 1 is tested before the amount flag, so its amounts are cut to 20 characters like its
    // texts and never padded.
    if (tip == 1)
        return s.metin.left(genislik);
    if (s.tutar)
        return SolaDoldur(s.metin, genislik, bosluk);
    if (tip == 2)
        return s.metin.left(genislik);
    return SagaDoldur(s.metin, genislik, bosluk);
}

// Each list item is one write to the port, in this order: first the display's opening sequence,
// then the lines.
QList<QByteArray> Yazimlar(int tip, const QString &satir1, const QString &satir2)
{
    const QByteArray b1 = SerialPort::LowBytes(satir1);
    const QByteArray b2 = SerialPort::LowBytes(satir2);
    switch (tip) {
    case 1:
        return {kEscAt, kSatirBasi + b1 + "\r\n", kSatirBasi + b2 + "\r\n"};
    case 2:
        return {kEscAt, kSatirBasi + b1 + "\n\r", kSatirBasi + b2 + "\n\r"};
    case 3:
    case 5:
        return {kFormFeed, kDc1 + b1, kDc1 + b2};
    case 4:
        return {kEscAt, b1 + "\n\r", b2 + "\n\r"};
    case 6:
        // Both lines go out in one write with nothing between them, so the padding done in
        // SatiriBicimle is what puts the second line in its place.
        return {kUsSoh, kFormFeed, b1 + b2};
    default:
        return {};
    }
}

bool TipGecerli(int tip)
{
    return tip >= 1 && tip <= 6;
}

void Gonder(SerialPort &port, const TDisplayAyarlari &ayarlar, const TDisplayVerisi &veri,
            bool raporDoviziyle)
{
    // Without a display, a port or a known type it returns before the port is opened.
    if (ayarlar.DISPLAYTYPE == 0 || ayarlar.DISPLAYCOMPORT.trimmed() == QLatin1String("0") ||
        !TipGecerli(ayarlar.DISPLAYTYPE))
        return;
    const SessionValues &s = Session();
    // An empty code switches the conversion to the report currency off in DisplayYazimlari.
    const QString raporKodu = raporDoviziyle ? s.RaporParaBirimiKodu : QString();
    try {
        if (!port.Open(QStringLiteral("COM") + ayarlar.DISPLAYCOMPORT.trimmed())) {
            port.Close();
            return;
        }
        const QList<QByteArray> yazimlar =
            DisplayYazimlari(ayarlar, veri, s.TutarGosterimFormati, raporKodu,
                             [](const QString &kod) { return DovizKuruGetir(kod); });
        // The first failed write ends the sending, as later lines would follow an incomplete
        // sequence.
        for (const QByteArray &yazim : yazimlar) {
            if (!port.Write(yazim))
                break;
        }
    } catch (...) {
    }
    // Closes the port after success, a failed write and an exception alike, since others may need
    // it.
    port.Close();
}

SerialPort *&KurulanPort()
{
    static SerialPort *port = nullptr;
    return port;
}

} // namespace

QList<QByteArray> DisplayYazimlari(const TDisplayAyarlari &ayarlar, const TDisplayVerisi &veri,
                                   const QString &tutarFormati, const QString &raporDovizKodu,
                                   const std::function<double(const QString &)> &raporKuru)
{
    const int tip = ayarlar.DISPLAYTYPE;
    if (!TipGecerli(tip))
        return {};
    const bool eskiTip = tip <= 3; // types 1 to 3 carry the currency additions
    const auto F = [&tutarFormati](double x) {
        return FormatSettings::FormatFloat(tutarFormati, x);
    };
    // Adds the line's currency code when there is one: "12,50" with "USD" becomes "12,50 USD".
    const auto kodla = [&veri](const QString &tutar) {
        return veri.strSatirDovizKodu.isEmpty() ? tutar
                                                : tutar + QLatin1Char(' ') + veri.strSatirDovizKodu;
    };
    const Satir metin{MetniHazirla(tip, veri.strDeger), false};
    Satir satir1;
    Satir satir2;
    // Place 0 follows the two line settings; any other place shows the text above the total and
    // ignores them.
    if (veri.iGonderimYeri == 0) {
        satir1 = ayarlar.DISPLAYLINE1TYPE == 1 ? Satir{kodla(F(veri.fltBirimFiyat)), true} : metin;
        if (ayarlar.DISPLAYLINE2TYPE == 1) {
            QString toplam = F(veri.fltNetToplamTutar);
            if (eskiTip && !raporDovizKodu.isEmpty() && raporKuru) {
                const double kur = raporKuru(raporDovizKodu);
                // A rate of 0 or less leaves the total unconverted and prevents a division by
                // zero. With a total of 100 and a rate of 40, 2.5 is formatted and followed by the
                // report currency code.
                if (kur > 0)
                    toplam = F(veri.fltNetToplamTutar / kur) + QLatin1Char(' ') + raporDovizKodu;
            }
            satir2 = {toplam, true};
        } else {
            satir2 = {kodla(F(veri.fltBirimFiyat)), true};
        }
    } else {
        satir1 = metin;
        // Types 4 to 6 show the total without a currency code here.
        satir2 = {eskiTip ? kodla(F(veri.fltNetToplamTutar)) : F(veri.fltNetToplamTutar), true};
    }
    return Yazimlar(tip, SatiriBicimle(tip, satir1), SatiriBicimle(tip, satir2));
}

void DisplayeVeriGonder(SerialPort &ComPort, int iGonderimYeri, const QString &strDeger,
                        const QString &strSatirDovizKodu, double fltBirimFiyat,
                        double fltNetToplamTutar)
{
    Gonder(ComPort, DisplayAyarlariniOku(),
           {iGonderimYeri, strDeger, strSatirDovizKodu, fltBirimFiyat, fltNetToplamTutar}, true);
}

// Sends neither a line currency nor the report currency, so amounts appear as bare numbers.
void MusteriDisplayineYaz(int iGonderimYeri, const QString &strDeger, SerialPort &ComPort,
                          double fltBirimFiyat, double fltNetToplamTutar)
{
    Gonder(ComPort, DisplayAyarlariniOku(),
           {iGonderimYeri, strDeger, QString(), fltBirimFiyat, fltNetToplamTutar}, false);
}

SerialPort &SatisEkraniComPort()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static QtSerialPort port;
    return KurulanPort() ? *KurulanPort() : port;
}

void SatisEkraniComPortunuKur(SerialPort *port)
{
    // Only the pointer is kept: the caller still owns the port and must keep it alive while
    // installed. Null brings back the built-in port.
    KurulanPort() = port;
}
