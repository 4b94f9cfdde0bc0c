#include "RoutinesMachine.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include "RoutinesSession.h"
#include "app/FormatSettings.h"
#include "app/HostInfo.h"

namespace {

QString SystemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString ProgramVersion()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(RUVO_VERSION);
    return version;
}

} // namespace

QString BilgisayarAdiGetir()
{
    return HostInfo::ComputerName();
}

QString YerelIPAdresiGetir()
{
    return HostInfo::LastIPv4Address();
}

bool DosyaSurumNumaralari(const QString &fileName, int &major, int &minor, int &release, int &build)
{
    major = minor = release = build = 0;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (program.isEmpty() || QFileInfo(fileName).canonicalFilePath() != program)
        return false;
    const QStringList parts = ProgramVersion().split(QLatin1Char('.'));
    int *numbers[] = {&major, &minor, &release, &build};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *numbers[i] = parts[i].toInt();
    return true;
}

QString DosyaVersiyonuGetir()
{
    int major = 0, minor = 0, release = 0, build = 0;
    const QStringList parts = ProgramVersion().split(QLatin1Char('.'));
    int *numbers[] = {&major, &minor, &release, &build};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *numbers[i] = parts[i].toInt();
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

void FormatAyarlariniUygula()
{
    FormatSettings &fs = FormatSettings::Current();
    fs.currencyString = QStringLiteral(" ");
    fs.currencyFormat = 5;
    fs.negativeCurrencyFormat = 5;
    fs.currencyDecimals = OturumDegeriOku([](const SessionValues &s) { return s.TOTALPENNYDIGIT; });
    fs.shortTimeFormat = QStringLiteral("HH:nn:ss");
    fs.timeSeparator = QLatin1Char(':');
    fs.timeAmString.clear();
    fs.timePmString.clear();
    // Grids and editors format through the settings when they paint.
    emit TFormatDegisikligi::Bildirici().Degisti();
}

TFormatDegisikligi &TFormatDegisikligi::Bildirici()
{
    static TFormatDegisikligi bildirici;
    return bildirici;
}

void MesajIsleyerekBekle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

QString OzelKlasorYolu(int csidl)
{
    using SP = QStandardPaths;
    auto location = [](SP::StandardLocation l) { return SP::writableLocation(l); };
    const QString home = QDir::homePath();
    QString path;
    switch (csidl) {
    case 0x0000: // desktop
    case 0x0010: // desktop directory
        path = location(SP::DesktopLocation);
        break;
    case 0x0002: // start-menu programs
        path = location(SP::ApplicationsLocation);
        break;
    case 0x0005: // documents
    case 0x002E: // common documents
        path = location(SP::DocumentsLocation);
        break;
    case 0x0007: // start-up
        path = location(SP::ConfigLocation) + QStringLiteral("/autostart");
        break;
    case 0x000D: // music
        path = location(SP::MusicLocation);
        break;
    case 0x000E: // videos
        path = location(SP::MoviesLocation);
        break;
    case 0x0014: // fonts
        path = location(SP::FontsLocation);
        break;
    case 0x001A: // roaming application data
        path = location(SP::GenericConfigLocation);
        break;
    case 0x001C: // local application data
    case 0x0023: // common application data
        path = location(SP::GenericDataLocation);
        break;
    case 0x0020: // internet cache
        path = location(SP::GenericCacheLocation);
        break;
    case 0x0026: // program files
        path = QStringLiteral("/usr/bin");
        break;
    case 0x0027: // pictures
        path = location(SP::PicturesLocation);
        break;
    case 0x0028: // profile
        path = home;
        break;
    default:
        return SystemErrorText(EINVAL);
    }
    if (path.isEmpty())
        return SystemErrorText(ENOENT);
    return QDir::cleanPath(path);
}

QPixmap EkranGoruntusuAl()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    return screen->grabWindow(0);
}
