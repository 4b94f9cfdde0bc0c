// The fiscal server link: building a request, one request and reply through
// the stand-in on a local socket, and the device log's append on a long day.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "FiscalEnvelope.h"
#include "FiscalServerLink.h"
#include "Logs.h"
#include "Session.h"
#include "app/Clock.h"

namespace {

SessionValues Device()
{
    SessionValues s;
    s.CASHREGISTERTYPE = 2;
    s.CASHREGISTERXZPASSWORD = QStringLiteral("7777");
    s.CASHREGISTERCASHIERPWD = QStringLiteral("4321");
    s.CASHREGISTERADMINPWD = QStringLiteral("adm1n");
    s.CASHREGISTERREGNO = QStringLiteral("AB123");
    s.CASHREGISTERIP = QStringLiteral("192.168.1.20");
    s.FiscalServerLoginKey = QStringLiteral("LK-0042");
    return s;
}

void EnvelopeBuild(benchmark::State &state)
{
    const SessionValues s = Device();
    for (auto _ : state)
        benchmark::DoNotOptimize(GovdesizMaliIstek(OturumZarfDegerleri(s, 7)));
}

void EnvelopeAndRoundTrip(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("sock/BV_ECRSUNUCU"));
    QProcess sim;
    sim.start(QDir(QCoreApplication::applicationDirPath())
                  .absoluteFilePath(QStringLiteral("../bin/devsim")),
              {QStringLiteral("fiscal"), QStringLiteral("--socket"), socket});
    QByteArray out;
    while (!out.contains('\n') && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    if (!out.startsWith("READY")) {
        state.SkipWithError("devsim fiscal did not start");
        return;
    }
    const SessionValues s = Device();
    for (auto _ : state) {
        const FiscalServerLink::Exchange x = FiscalServerLink::Send(
            socket, GovdesizMaliIstek(OturumZarfDegerleri(s, 7)), 5000);
        if (x.result != FiscalServerLink::Result::Reply) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(XmlEtiketDegeriOku(QStringLiteral("ISLEMDURUMU"), x.reply));
    }
    sim.kill();
    sim.waitForFinished();
}

// One more line in a day's device log that already holds `range(0)` lines.
void DeviceLogAppend(benchmark::State &state)
{
    QTemporaryDir dir;
    Session().LogFolder = dir.path() + QLatin1Char('/');
    Session().FiscalServerLoginKey = QStringLiteral("LK-0042");
    PublishSession();
    const QString line = QStringLiteral("Gönderilen : <NewDataSet><PARAM> <ISLEMTIPI>7</ISLEMTIPI> "
                                        "<LOGINKEY>LK-0042</LOGINKEY> </PARAM></NewDataSet> ");
    QFile file(GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("EcrLog"),
                                   Clock::CurrentNow().date()));
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < state.range(0); ++i)
        file.write((QStringLiteral("01.01.2026 10:00:00 - ") + line + QStringLiteral("\r\n")).toUtf8());
    file.close();
    for (auto _ : state)
        WriteEcrLog(line);
}

} // namespace

BENCHMARK(EnvelopeBuild);
BENCHMARK(EnvelopeAndRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DeviceLogAppend)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
