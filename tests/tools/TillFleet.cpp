/*
 * Runs several till processes side by side and turns what they print into per-till records. Add
 * only registers a till; Start gives it a folder and a process and hooks the process signals to
 * Read, which sorts finished output lines into the lists. Those signals arrive while Qt events are
 * processed, so WaitAll pumps events as it polls. Tills are addressed by their index in m_tills,
 * and a till can be started again after Kill, its guid lists growing across runs.
 */
#include "TillFleet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QThread>

TillFleet::TillFleet(QString program, ConnectionSettings store, QString root)
    : m_program(std::move(program))
    , m_store(std::move(store))
    , m_root(std::move(root))
{
}

TillFleet::~TillFleet()
{
    for (Till &t : m_tills) {
        if (t.process && t.process->state() != QProcess::NotRunning) {
            t.process->kill();
            t.process->waitForFinished(5000);
        }
    }
}

int TillFleet::Add(const QString &ks, int target)
{
    Till t;
    t.ks = ks;
    t.target = target;
    m_tills.push_back(std::move(t));
    return int(m_tills.size()) - 1;
}

void TillFleet::Start(int index, quint32 seed)
{
    Till &t = m_tills[size_t(index)];
    // The folder depends on the register alone, so a restarted till finds what its earlier run
    // left there.
    const QString home = QDir(m_root).filePath(QStringLiteral("till") + t.ks) + QLatin1Char('/');
    QDir().mkpath(home);
    t.process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVO_CHILD_PASSWORD"), m_store.password);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    t.process->setProcessEnvironment(env);
    t.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Half a line left by a killed run would otherwise be glued to the first line of the new one.
    t.pending.clear();
    t.messages.clear();
    t.finished = false;
    t.exitCode = -1;
    ++t.runs;
    // The handlers look the till up by index, because a later Add may move the elements of
    // m_tills.
    QProcess *p = t.process.get();
    QObject::connect(p, &QProcess::readyReadStandardOutput, p,
                     [this, index] { Read(m_tills[size_t(index)]); });
    QObject::connect(p, &QProcess::finished, p, [this, index](int code, QProcess::ExitStatus st) {
        Till &till = m_tills[size_t(index)];
        Read(till);
        if (st == QProcess::NormalExit) {
            till.finished = true;
            till.exitCode = code;
        }
    });
    p->start(m_program, {home, m_store.server, m_store.database, m_store.user, m_store.baseFolder,
                         t.ks, QString::number(t.target), QString::number(seed)});
    p->waitForStarted();
}

void TillFleet::Kill(int index)
{
    Till &t = m_tills[size_t(index)];
    // With the handler gone, a run stopped here is not recorded as one that ended by itself. The
    // till must have been started before.
    QObject::disconnect(t.process.get(), &QProcess::finished, nullptr, nullptr);
    t.process->kill();
    t.process->waitForFinished(10000);
    // Takes what the till printed before it died, so its last START or SAVED still counts.
    Read(t);
}

bool TillFleet::Running(int index) const
{
    const Till &t = m_tills[size_t(index)];
    return t.process && t.process->state() != QProcess::NotRunning;
}

// True means only that no process runs: a till that crashed or was never started passes too, so
// callers look at finished and exitCode. On a timeout the tills keep running.
bool TillFleet::WaitAll(int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        bool all = true;
        for (size_t i = 0; i < m_tills.size(); ++i)
            all = all && !Running(int(i));
        if (all)
            break;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    return true;
}

void TillFleet::Read(Till &t)
{
    if (!t.process)
        return;
    t.pending += t.process->readAllStandardOutput();
    // Only whole lines are decoded, so a UTF-8 character split between two reads stays intact in
    // pending.
    for (qsizetype nl = t.pending.indexOf('\n'); nl >= 0; nl = t.pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(t.pending.left(nl));
        t.pending.remove(0, nl + 1);
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("START"))
            t.started << rest;
        else if (word == QLatin1String("RELOADED"))
            t.reloaded << rest;
        else if (word == QLatin1String("SAVED")) {
            // "SAVED AB12 340" adds AB12 here and 340 to saveMs, so both lists share their
            // indexes.
            t.saved << rest.section(QLatin1Char(' '), 0, 0);
            t.saveMs << rest.section(QLatin1Char(' '), 1).toInt();
        } else if (word == QLatin1String("MESSAGE"))
            t.messages << rest;
        else if (word == QLatin1String("PANEL"))
            t.panels << rest;
    }
}
