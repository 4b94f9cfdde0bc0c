/*
 * Opens the cash drawer in the way the settings choose: by starting a program, printing a blank
 * slip or sending bytes over the serial port. KasaCekmecesiniAc sorts the kinds first, so the port
 * is touched only by those that need it. The serial kinds then open the port, write, wait and
 * close it again. Waiting and starting programs go through CekmeceServisleri, whose empty entries
 * fall back to the real ones.
 */
#include "CashDrawer.h"

#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include "DevicePorts.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"
#include "serial/SerialPort.h"

namespace {

// ESC "p07y": pulse on pin 2, 0x37 and 0x79 the on and off times.
const QByteArray kDarbe = QByteArrayLiteral("\x1Bp07y");
// The wait follows a successful write, so that the port is not closed, nor DTR dropped, right
// behind the bytes.
constexpr int kDarbeBeklemesiMs = 200;

// The text between the first "Chr(" and the next ")"; empty when either is missing.
QString KodMetni(const QString &oge)
{
    const QString bas = QStringLiteral("Chr(");
    const int i = oge.indexOf(bas);
    if (i < 0)
        return {};
    const int j = oge.indexOf(QLatin1Char(')'), i + bas.size());
    if (j < 0)
        return {};
    // For "Chr(27)" the opening is at 0 and the bracket at 6, so two characters from position 4
    // are taken: "27".
    return oge.mid(i + bas.size(), j - i - bas.size());
}

QString ProgramYolu(const QString &ayar, const QString &varsayilan)
{
    const QString yol = Deployment::Value(ayar, varsayilan).trimmed();
    // A blank setting gives an empty path, which Calistir refuses, so no program is started.
    if (yol.isEmpty())
        return {};
    return QFileInfo(yol).isAbsolute() ? yol : ProgramFolder::File(yol);
}

void Bekle(int ms)
{
    const auto &bekle = CekmeceServisleri().Bekle;
    if (bekle)
        bekle(ms);
    else
        QThread::msleep(ms);
}

bool Calistir(const QString &program)
{
    if (program.isEmpty())
        return false;
    const auto &calistir = CekmeceServisleri().Calistir;
    if (calistir)
        return calistir(program);
    const QFileInfo dosya(program);
    if (!dosya.isFile() || !dosya.isExecutable())
        return false;
    // Started directly in its own folder, as the till's user: no shell, no elevation.
    return QProcess::startDetached(dosya.absoluteFilePath(), {}, dosya.absolutePath());
}

void FisYazdir()
{
    CihazPortlari().BosFisYazdir();
}

} // namespace

// All or nothing: one bad item also discards the bytes before it, so half a sequence is not sent.
// An empty text splits into one empty item and therefore fails too.
bool CekmeceKodlariniCoz(const QString &CASHDRVCHRCODE, QByteArray &bytes)
{
    bytes.clear();
    for (const QString &oge : CASHDRVCHRCODE.split(QLatin1Char(','))) {
        bool sayi = false;
        const qlonglong kod = KodMetni(oge).trimmed().toLongLong(&sayi, 10);
        if (!sayi) {
            bytes.clear();
            return false;
        }
        // Codes above 255 wrap to their low byte: 283 gives 27.
        bytes.append(char(kod & 0xFF));
    }
    return true;
}

QString CekmeceProgramiYolu()
{
    // The architecture asked for is that of the running system, not the one the till was built
    // for.
    const QString islemci = QSysInfo::currentCpuArchitecture();
    if (islemci == QLatin1String("x86_64"))
        return ProgramYolu(QStringLiteral("CashDrawerProgramX64"),
                           QStringLiteral("Utility/Partner/CashDrawer/x64/PartnerCekmeceAc.exe"));
    if (islemci == QLatin1String("i386") || islemci == QLatin1String("arm"))
        return ProgramYolu(QStringLiteral("CashDrawerProgramX86"),
                           QStringLiteral("Utility/Partner/CashDrawer/x86/PartnerCekmeceAc.exe"));
    return {};
}

QString NcrCekmeceProgramiYolu()
{
    // What "PrTest.bat" would start, started without the batch file.
    return ProgramYolu(QStringLiteral("CashDrawerProgramNcr"),
                       QStringLiteral("Utility/Ncr/CashDrawer/PrTest.exe"));
}

void KasaCekmecesiniAc(SerialPort &ComPort)
{
    KasaCekmecesiniAc(ComPort, CekmeceAyarlariniOku());
}

void KasaCekmecesiniAc(SerialPort &ComPort, const TCekmeceAyarlari &ayarlar)
{
    const int tur = ayarlar.CASHDRVTYPE;
    switch (tur) {
    case 3:
        Calistir(CekmeceProgramiYolu());
        return;
    case 7:
        Calistir(NcrCekmeceProgramiYolu());
        return;
    case 5:
        FisYazdir();
        return;
    case 1:
    case 4:
        break;
    case 2:
        // An empty code ends here, before the port is opened for nothing.
        if (ayarlar.CASHDRVCHRCODE.isEmpty())
            return;
        break;
    default:
        return;
    }
    try {
        // The setting holds only the number: " 3 " opens COM3.
        if (!ComPort.Open(QStringLiteral("COM") + ayarlar.CASHDRVCOMPORT.trimmed())) {
            ComPort.Close();
            return;
        }
        if (tur == 1) {
            if (ComPort.Write(kDarbe))
                Bekle(kDarbeBeklemesiMs);
        } else if (tur == 2) {
            QByteArray kodlar;
            // The order matters: nothing is written unless the whole code could be read.
            if (CekmeceKodlariniCoz(ayarlar.CASHDRVCHRCODE, kodlar) && ComPort.Write(kodlar))
                Bekle(kDarbeBeklemesiMs);
        } else {
            // A port without modem lines (a pty) refuses DTR; the pulse still goes.
            ComPort.SetDtr(true);
            if (ComPort.Write(kDarbe))
                Bekle(kDarbeBeklemesiMs);
            // DTR stays raised through the pulse and the wait, and is lowered before the port
            // closes.
            ComPort.SetDtr(false);
        }
    } catch (...) {
    }
    // Reached after an exception as well, so the port does not stay open for the next user.
    ComPort.Close();
}

TCekmeceServisleri &CekmeceServisleri()
{
    static TCekmeceServisleri servisler;
    return servisler;
}
