// Start of the till program to its login screen (then its end) on the demo
// store with 100,000 generated items and 150,000 barcodes, off screen. The
// floor, timed in turns with it, is the same start on the demo store alone.
#include "BenchStore.h"

#include <QDir>
#include <QProcess>

namespace {

QString Binary(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../bin/") + QLatin1String(name));
}

struct Home
{
    QTemporaryDir dir;
    bool ok = false;

    Home(int items, int barcodes)
    {
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        QStringList args{QStringLiteral("demo"), QStringLiteral("--home"), Folder()};
        if (items > 0)
            args << QStringLiteral("--items") << QString::number(items)
                 << QStringLiteral("--barcodes") << QString::number(barcodes);
        tool.start(Binary("BrevonRuvoDb"), args);
        ok = tool.waitForFinished(600000) && tool.exitCode() == 0;
        if (!ok)
            qWarning("demo store: %s", tool.readAllStandardError().constData());
    }
    QString Folder() const { return dir.filePath(QStringLiteral("home")); }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("user")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.remove(QStringLiteral("BREVONRUVO_HOME"));
        return env;
    }
    // Seconds from the start to the end of a run that quits at the login screen.
    double Start() const
    {
        QProcess till;
        till.setProcessEnvironment(Environment());
        return Seconds([&] {
            till.start(Binary("BrevonRuvo"),
                       {QStringLiteral("--home"), Folder(), QStringLiteral("--quit-after"),
                        QStringLiteral("0"), QStringLiteral("--console-messages")});
            till.waitForFinished(60000);
        });
    }
};

void StartToLogin(benchmark::State &state)
{
    static Home large(100000, 150000), small(0, 0);
    if (!large.ok || !small.ok) {
        state.SkipWithError("demo store not made");
        return;
    }
    large.Start(); // the first start makes the program's own files
    small.Start();
    FloorRatio ratio;
    for (auto _ : state) {
        const double s = large.Start();
        ratio.Headline(s);
        ratio.Floor(small.Start());
        state.SetIterationTime(s);
    }
    ratio.Report(state);
}
BENCHMARK(StartToLogin)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
