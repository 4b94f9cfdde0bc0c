/*
 * Sets up a till in fiscal-server mode against a simulated fiscal device running as a child
 * process. The runtime folder is redirected first, so the socket name used by both till and
 * simulator lies in a folder of the test's own. Tests steer the device by rewriting its scenario
 * file and check it through the record and state files, which are read again on every query. The
 * session and the fiscal globals are shared by the whole process, so the fixture fills them before
 * a test and resets them afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ECRUtility.h"
#include "FiscalServerLink.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "app/Deployment.h"

// The path of a program built into bin/.
inline QString BuiltProgram(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../../bin/") + QLatin1String(name));
}

// A private runtime folder for the test, so that the till's socket name
// points into it.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder()
        : m_previous(qgetenv("XDG_RUNTIME_DIR"))
    {
        // Only the owner may enter the folder, as is expected of an XDG runtime directory.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~PrivateRuntimeFolder()
    {
        // qgetenv() gives an empty array for an unset variable, so empty is restored as unset.
        if (m_previous.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_previous);
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// `devsim fiscal` on a socket, with its scenario and record files.
class FiscalSim
{
public:
    // Only the paths are fixed here. The files sit directly in `folder`, which has to exist for as
    // long as the simulator is in use.
    explicit FiscalSim(const QString &folder)
        : m_scenario(folder + QStringLiteral("/scenario.json"))
        , m_record(folder + QStringLiteral("/record.jsonl"))
        , m_state(folder + QStringLiteral("/state.json"))
    {
    }
    ~FiscalSim() { Stop(); }

    // Returns once the program has printed its first line, or fails after about 15 seconds or an
    // early exit. On failure `error` carries whatever was printed; on success it is left alone.
    bool Start(const QString &socket, QString &error)
    {
        m_process.setProgram(BuiltProgram("devsim"));
        m_process.setArguments({QStringLiteral("fiscal"), QStringLiteral("--socket"), socket,
                                QStringLiteral("--scenario"), m_scenario,
                                QStringLiteral("--record"), m_record, QStringLiteral("--state"),
                                m_state});
        // Sends the program's error output on to the test's own, so standard output holds just the
        // READY line awaited below.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains('\n') && t.elapsed() < 15000 &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        if (!out.startsWith("READY ")) {
            error = QStringLiteral("devsim fiscal did not start: ") + QString::fromUtf8(out);
            return false;
        }
        return true;
    }
    // Asks the program to end and kills it only if it is still running after 5 seconds. Calling it
    // again is harmless, which matters because both TearDown() and the destructor do so.
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 Pid() const { return m_process.processId(); }

    // Replaces the whole scenario; nothing from the previous one is kept.
    void SetScenario(const QJsonObject &scenario)
    {
        QFile f(m_scenario);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(scenario).toJson());
        // The data must reach the file before its time is set, since a later write would move the
        // time again.
        f.flush();
        // The file's time changes even within one second of the last write.
        f.setFileTime(QDateTime::currentDateTime().addSecs(++m_generation),
                      QFileDevice::FileModificationTime);
        // With the growing offset, two scenarios written at 12:00:00 are stamped 12:00:01 and
        // 12:00:02.
        f.close();
    }
    void SetRules(const QJsonArray &rules) { SetScenario({{QStringLiteral("rules"), rules}}); }

    // The requests received so far, oldest first.
    QList<QJsonObject> Requests() const
    {
        QList<QJsonObject> out;
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        // The piece after the final newline is empty and is skipped, so it does not count as a
        // request.
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }
    // One entry per recorded request, in the same order; a request without a numeric code shows up
    // as 0.
    QList<int> Codes() const
    {
        QList<int> out;
        for (const QJsonObject &r : Requests())
            out << r.value(QStringLiteral("code")).toInt();
        return out;
    }
    // Null when nothing has been recorded, and also when the last request has no text.
    QString LastText() const
    {
        const QList<QJsonObject> r = Requests();
        return r.isEmpty() ? QString() : r.last().value(QStringLiteral("text")).toString();
    }
    // Affects what Requests(), Codes() and LastText() see; the counters in the state file stay as
    // they are.
    void ClearRecord() { QFile::remove(m_record); }
    // What the device did so far (receiptsClosed, linesOnOpenReceipt, cancels, ...).
    QJsonObject State() const
    {
        QFile f(m_state);
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                           : QJsonObject();
    }
    // A counter that is absent, or a state file that does not exist yet, reads as 0.
    int Count(const char *name) const { return State().value(QLatin1String(name)).toInt(); }

private:
    QString m_scenario;
    QString m_record;
    QString m_state;
    QProcess m_process;
    int m_generation = 0;
};

// A till in the fiscal-server mode with its device object, talking to the
// stand-in on the till's own socket name.
class FiscalServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from default values so that nothing set by an earlier test shows through.
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.MaliSunucuModu = true;
        s.CASHREGISTERTYPE = 2;
        s.CASHREGISTERPORT = 59000;
        s.CASHREGISTERIP = QStringLiteral("192.168.1.20");
        s.CASHREGISTERXZPASSWORD = QStringLiteral("7777");
        s.CASHREGISTERCASHIERPWD = QStringLiteral("4321");
        s.CASHREGISTERADMINPWD = QStringLiteral("adm1n");
        s.CASHREGISTERREGNO = QStringLiteral("AB123");
        s.CASHREGISTERCOMPORT = QStringLiteral("3");
        s.FiscalServerLoginKey = QStringLiteral("LK-SECRET-9");
        s.LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(s.LogFolder);
        PublishSession();
        Deployment::SetValue(QStringLiteral("FiscalServerReplyTimeout"), QStringLiteral("3000"));
        QString error;
        // The simulator has to be listening before the device object is created. If it does not
        // start, the assertion leaves SetUp() with m_utility still null; the test body is then
        // skipped, but TearDown() still runs.
        ASSERT_TRUE(m_sim.Start(FiscalServerLink::ServerName(), error)) << error.toStdString();
        m_utility = ECRUtilityOlustur();
    }
    void TearDown() override
    {
        // Takes the device object away while the simulator is still there to talk to, the reverse
        // of the order in SetUp().
        ECRUtilityKaldir();
        m_sim.Stop();
        // These globals outlive the fixture, so a receipt left open or half done by one test would
        // otherwise carry over to the next.
        MaliFisAcik = false;
        IngenicoFisYarimKaldi = false;
        Session() = SessionValues{};
        PublishSession();
    }

    // A file of the working folder as the till wrote it.
    QByteArray WorkingFile(const char *name) const
    {
        // A file that cannot be opened gives the same empty result as an empty one.
        QFile f(TECRUtility::fnGetPath() + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempProgramFolder m_folder;
    // Must stay ahead of m_sim, whose initializer takes its folder from here. Being constructed
    // before SetUp() runs, it also has the variable in place when the server name is asked for.
    PrivateRuntimeFolder m_runtime;
    ScriptedMessages m_messages;
    FiscalSim m_sim{m_runtime.Path()};
    TECRUtility *m_utility = nullptr;
};
