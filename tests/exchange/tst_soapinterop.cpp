/*
 * Three tests run SOAP exchanges between C++ code and Node scripts in child processes, then
 * compare what each end sent with what the other end read. A test first calls InstallSoapPackage,
 * whose result is kept for the whole run, and skips or fails on what it reports. Where the C++
 * client calls, SoapStackServer runs the script and its log is read back through Requests, Element
 * and Children right after a call. Where the script calls, it writes its results to a file that is
 * matched with the log of FakeServiceProcess. The first test also fills the process-wide Session,
 * publishes it before calling and resets it at the end.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FakeServiceProcess.h"
#include "ServiceSoap.h"
#include "ServiceSoapCalls.h"
#include "Session.h"
#include "TestFixtures.h"
#include "TestPaths.h"
#include "memdata/MemTable.h"
#include "soap/SoapInterface.h"
#include "soap/SoapTimeouts.h"
#include "soap/SoapXml.h"

// The client and the stand-in of the service against an independent SOAP 1.1
// stack: the npm "soap" package, pinned with its whole tree by the lock file
// beside server.js, serving (server.js) and calling (client.js) the WSDL of
// the service's 37 operations; answers.js holds the answers of both ways.

namespace {

QString Folder()
{
    return TestSourcePath(QStringLiteral("tests/exchange/soap-interop"));
}

const QString kNs = QStringLiteral("http://tempuri.org/");
const QString kEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Every character that needs care in XML, blanks at both ends, Turkish letters,
// a character outside the BMP and a control character that XML cannot carry.
const QString kOzel = QString::fromUtf8("  <a href=\"x\">'T&amp;C'</a> ]]> © ĞÜŞİÖÇ ğüşıöç € "
                                        "\xF0\x9F\x98\x80 \tsekme\nyeni satır\x01 son  ");
// What a reader gets of it: the control character is left out on the way.
const QString kOzelOkunan = QString(kOzel).remove(QChar(0x01));

// The defaults describe a program that never started: not finished, with an exit code of -1 that
// cannot be taken for success.
struct Program
{
    // False when the program did not start and also when it ran past its time limit and was
    // killed.
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    // Filled only when a modules folder was given; otherwise the error stream is merged into
    // output.
    QByteArray errors;
};

// Runs a program to its end, or to timeoutMs, and blocks meanwhile. The modules argument selects
// one of two modes. Without it, as for npm, both streams land in output, so a failure message
// holds everything printed. With it, as for the scripts, NODE_PATH points at the packages and the
// streams stay apart, because the callers parse output as JSON and a warning mixed into it would
// break the parse.
Program RunProgram(const QString &program, const QStringList &arguments, const QString &folder,
                   int timeoutMs, const QString &modules = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (modules.isEmpty())
        process.setProcessChannelMode(QProcess::MergedChannels);
    // setProcessEnvironment replaces the whole environment, so the copy has to start from the
    // system's; without it PATH and the home folder would be gone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!modules.isEmpty())
        env.insert(QStringLiteral("NODE_PATH"), modules);
    // These three settings keep npm's notices out of the merged output, which ends up in skip and
    // failure messages.
    env.insert(QStringLiteral("npm_config_update_notifier"), QStringLiteral("false"));
    env.insert(QStringLiteral("npm_config_fund"), QStringLiteral("false"));
    env.insert(QStringLiteral("npm_config_audit"), QStringLiteral("false"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Program out;
    // A program that cannot start, or does not within ten seconds, yields the untouched defaults.
    if (!process.waitForStarted(10000))
        return out;
    out.finished = process.waitForFinished(timeoutMs);
    // The second wait collects the killed process. The flag finished stays false, so the exit code
    // read afterwards does not stand for a normal end.
    if (!out.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    out.exitCode = process.exitCode();
    out.output = process.readAllStandardOutput();
    if (modules.isEmpty())
        out.output += process.readAll();
    else
        out.errors = process.readAllStandardError();
    return out;
}

// The package tree, installed once per run of this program into a folder of its own.
struct SoapPackage
{
    // The install fills exactly one of these three strings. A test looks at skipReason first, then
    // at error, and uses modules only when both are empty.
    QString modules;    // its node_modules folder when installed
    QString skipReason; // why the test cannot run here
    QString error;      // why the install failed although the registry answers
};

// The lambda runs on the first call alone. Its outcome is kept whether it is a success, a skip or
// a failure, so later tests neither install again nor ask the registry again.
const SoapPackage &InstallSoapPackage()
{
    // Static, because the installed tree has to outlast the test that triggered the install; the
    // folder is deleted when the program ends. It stands before package since the lambda writes
    // into it.
    static QTemporaryDir folder;
    static const SoapPackage package = [] {
        SoapPackage p;
        const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
        // Both are needed: npm installs the tree, and node later runs the scripts. A machine
        // lacking either one skips the tests instead of failing them.
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() || npm.isEmpty()) {
            p.skipReason = QStringLiteral("node and npm are not installed (scripts/install-deps "
                                          "installs them)");
            return p;
        }
        // npm ci works from these two files in its working directory. Copying them lets
        // node_modules grow in the temporary folder and leaves the source tree untouched.
        for (const char *name : {"package.json", "package-lock.json"}) {
            if (!QFile::copy(Folder() + QLatin1Char('/') + QLatin1String(name),
                             folder.filePath(QLatin1String(name)))) {
                p.error = QStringLiteral("cannot copy %1").arg(QLatin1String(name));
                return p;
            }
        }
        // The lock file pins every package and its checksum; install scripts stay off.
        const Program install =
            RunProgram(npm,
                       {"ci", "--prefer-offline", "--ignore-scripts", "--no-audit", "--no-fund",
                        "--fetch-retries=1", "--loglevel=error"},
                       folder.path(), 300000);
        // Both conditions count: an install stopped after five minutes is as much a failure as a
        // non-zero exit code.
        if (install.finished && install.exitCode == 0) {
            p.modules = folder.filePath(QStringLiteral("node_modules"));
            return p;
        }
        // The ping decides what a failed install means. If the registry does not answer either,
        // the machine is taken to be offline and the tests are skipped. If it answers, the install
        // itself is at fault, for example through a lock file that does not match package.json,
        // and the tests must fail so that this is not hidden behind a skip.
        const Program ping = RunProgram(npm, {"ping", "--fetch-retries=0", "--fetch-timeout=20000"},
                                        folder.path(), 60000);
        if (!ping.finished || ping.exitCode != 0) {
            p.skipReason = QStringLiteral("the npm registry cannot be reached: ") +
                           QString::fromUtf8(ping.output.trimmed());
            return p;
        }
        p.error = QStringLiteral("npm ci failed: ") + QString::fromUtf8(install.output);
        return p;
    }();
    return package;
}

// server.js on the installed package, with its request log.
class SoapStackServer
{
public:
    // The server does not end by itself when a test is done, so it is killed here. The wait comes
    // before the members are destroyed, so the process is normally gone when m_folder removes the
    // log it writes to.
    ~SoapStackServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Starts the script and waits until it has printed its port. The WSDL and log paths go as
    // arguments, the modules folder and the fault text through the environment. Port, Address and
    // Requests are of use only after this has returned true.
    bool Start(const QString &modules, const QString &faultText, QString &error,
               const QString &script = QStringLiteral("server.js"),
               const QString &wsdl = QStringLiteral("ServiceSoap.wsdl"))
    {
        // The log lies in a folder owned by this object, so two servers never share one and a
        // request's position in the list depends on this server alone.
        m_log = m_folder.filePath(QStringLiteral("requests.jsonl"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NODE_PATH"), modules);
        env.insert(QStringLiteral("FAULT_TEXT"), faultText);
        m_process.setProcessEnvironment(env);
        m_process.start(
            QStandardPaths::findExecutable(QStringLiteral("node")),
            {Folder() + QLatin1Char('/') + script, Folder() + QLatin1Char('/') + wsdl, m_log});
        QByteArray out;
        // The limit of 20 seconds holds for each wait for new output, not for the whole start. The
        // loop also ends when the process exits or could not be started. Output is collected
        // across rounds because the port line may arrive in pieces.
        while (m_process.waitForReadyRead(20000)) {
            out += m_process.readAllStandardOutput();
            const qsizetype at = out.indexOf("port ");
            // The newline must have arrived too; otherwise a first piece "port 41" of "port 4123"
            // would be read as port 41.
            if (at >= 0 && out.indexOf('\n', at) > at) {
                // For "port 4123\n", at is 0 and the newline is at 9, so 9 - 0 - 5 = 4 characters
                // are taken from position 5: "4123". The trim also drops a carriage return before
                // the newline.
                m_port = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().toInt();
                // toInt gives 0 for text that is not a number, so such a line counts as a failed
                // start.
                return m_port > 0;
            }
        }
        error = QString::fromUtf8(out + m_process.readAllStandardError());
        return false;
    }

    int Port() const { return m_port; }
    QString Address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/Service.asmx").arg(m_port);
    }

    // The requests so far, as the server logged them.
    QList<QJsonObject> Requests() const
    {
        // The file is read afresh on each call, so the list grows as requests come in. A log that
        // does not exist yet gives an empty list.
        QList<QJsonObject> out;
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The newline that ends the last line leaves an empty piece after the split, which is
            // skipped here. A line that is not valid JSON would still count, as an empty object.
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_log;
    int m_port = 0;
};

// Elements of a logged request: path of local names from the envelope down.
QJsonObject Element(const QJsonObject &request, const QString &path)
{
    // The first element with this path wins. When none matches, the result is an empty object
    // whose "uri" reads as an empty text, so a comparison with a namespace fails as it should.
    for (const QJsonValue &e : request.value("elements").toArray()) {
        if (e.toObject().value("path").toString() == path)
            return e.toObject();
    }
    return QJsonObject();
}

// The direct children of `path`, in order, each with its namespace.
QStringList Children(const QJsonObject &request, const QString &path)
{
    QStringList out;
    const QString prefix = path + QLatin1Char('/');
    for (const QJsonValue &v : request.value("elements").toArray()) {
        const QString p = v.toObject().value("path").toString();
        if (p.startsWith(prefix) && !p.mid(prefix.size()).contains(QLatin1Char('/')))
            out << p.mid(prefix.size()) + QLatin1Char(' ') + v.toObject().value("uri").toString();
    }
    return out;
}

// Builds expected lists in the form Children returns, a name, a blank and the namespace. An empty
// namespace leaves the blank at the end, as in "CARDNO ".
QStringList Qualified(const QStringList &names, const QString &ns)
{
    QStringList out;
    for (const QString &n : names)
        out << n + QLatin1Char(' ') + ns;
    return out;
}

// The two groups are separate lists because they are not always neighbours: LogoyaPuanGonder sends
// fiType and fxmlMaster between them.
const QStringList kFirmaDonem{"fiFirmaNo", "fiDonemNo"};
const QStringList kErp{"fszServerName", "fszDbName", "fszUserName", "fszPassword"};

} // namespace

TEST(SoapInterop, TheClientAndAnIndependentSoapStackAgree)
{
    const SoapPackage &package = InstallSoapPackage();
    if (!package.skipReason.isEmpty())
        GTEST_SKIP() << package.skipReason.toStdString();
    ASSERT_TRUE(package.error.isEmpty()) << package.error.toStdString();

    const QString faultText = QStringLiteral("Ödeme & \"tahsilat\" <reddedildi>");
    SoapStackServer server;
    QString error;
    ASSERT_TRUE(server.Start(package.modules, faultText, error)) << error.toStdString();

    TempProgramFolder programFolder;
    // This is a reference to the shared session, so the assignments below change it for the whole
    // process. It is reset first so that no value set by an earlier test reaches the requests.
    SessionValues &s = Session();
    s = SessionValues{};
    s.WEBSERVICEADDR = server.Address();
    s.FIRMNR = 125;
    s.PERIODNR = 3;
    s.BRANCH = 7;
    // The password holds all five characters that XML reserves, so it also checks the escaping of
    // values that come from the session rather than from a call's arguments.
    s.ErpSql = {QStringLiteral("erp-sql"), QStringLiteral("LOGODB"), QStringLiteral("sa"),
                QStringLiteral("gizli<&>\"'1")};
    // Published after the last assignment and before the first call. ServiceSoap gets neither
    // address nor firm from this test, so both have to come from the session: FIRMNR 125 turns up
    // below as fiFirmaNo.
    PublishSession();
    const QString op = QStringLiteral("Envelope/Body/");
    // Relies on the server having logged a request by the time its answer is back. With an empty
    // log the index is -1, for which value() returns an empty object, so the checks fail without a
    // crash.
    const auto last = [&server] { return server.Requests().value(server.Requests().size() - 1); };

    ServiceSoap service;
    // A minute for each call, whatever scale this program's time-outs run at.
    const int minute = int(60000 / SoapTimeouts::Scale());
    // The probe: a Boolean result, and the request in the form the stack expects.
    ASSERT_TRUE(service.CagriyaHazirla(ServisZamanAsimi{minute, minute}));
    {
        const QJsonObject r = last();
        EXPECT_EQ(r.value("operation").toString(), "WebConnecitonControl");
        // The quotes belong to the expected header value, since SOAP 1.1 sends the action as a
        // quoted string.
        EXPECT_EQ(r.value("soapAction").toString(), "\"http://tempuri.org/WebConnecitonControl\"");
        EXPECT_EQ(r.value("contentType").toString(), "text/xml; charset=utf-8");
        EXPECT_EQ(Element(r, "Envelope").value("uri").toString(), kEnvelope);
        EXPECT_EQ(Element(r, op + "WebConnecitonControl").value("uri").toString(), kNs);
    }

    // Texts with every special character, both ways.
    {
        // A carriage return goes as a reference, so that a reader keeps it.
        const QString satirlar = kOzel + QStringLiteral("\r\nikinci satır");
        const auto sent = service.FaturaTaksitAciklamasiGonder(2, kOzel, satirlar);
        ASSERT_TRUE(sent.Basarili) << sent.HataMetni.toStdString();
        EXPECT_TRUE(sent.Deger);
        const QJsonObject r = last();
        EXPECT_EQ(r.value("operation").toString(), "FaturaTaksitAciklamasiGonder");
        // The comparison covers names, order and namespace at once; a parameter that is missing,
        // moved or unqualified fails it.
        EXPECT_EQ(Children(r, op + "FaturaTaksitAciklamasiGonder"),
                  Qualified(kFirmaDonem + kErp +
                                QStringList{"fiType", "fszFaturaTaksitRef", "fszAciklama"},
                            kNs));
        const QJsonObject args = r.value("args").toObject();
        EXPECT_EQ(args.value("fiFirmaNo").toInt(), 125);
        EXPECT_EQ(args.value("fiType").toInt(), 2);
        EXPECT_EQ(args.value("fszPassword").toString(), "gizli<&>\"'1");
        // An XML parser turns a literal \r\n into \n, so finding both characters here shows that
        // the carriage return was sent as a reference.
        EXPECT_EQ(args.value("fszAciklama").toString(), kOzelOkunan + "\r\nikinci satır");
        EXPECT_EQ(args.value("fszFaturaTaksitRef").toString(), kOzelOkunan);

        // The result is expected to equal the argument, so one call checks the text in the request
        // and again in the answer.
        const auto echoed = service.FaturaNoyaGoreCariReferansiGetir(kOzel);
        ASSERT_TRUE(echoed.Basarili) << echoed.HataMetni.toStdString();
        EXPECT_EQ(last().value("args").toObject().value("fszFaturaNo").toString(), kOzelOkunan);
        EXPECT_EQ(echoed.Deger, kOzelOkunan);
    }

    // Out parameters, numbers and texts.
    {
        const auto cheque = service.LogodanHediyeCekiGetir(kOzel);
        ASSERT_TRUE(cheque.Basarili) << cheque.HataMetni.toStdString();
        EXPECT_EQ(Children(last(), op + "LogodanHediyeCekiGetir"),
                  Qualified(kFirmaDonem + kErp + QStringList{"fszCekNo"}, kNs));
        EXPECT_EQ(cheque.Deger.outiCekDurumu, 2);
        EXPECT_DOUBLE_EQ(cheque.Deger.outdbCekTutar, 125.5);
        EXPECT_EQ(cheque.Deger.outiVerilecekTip, 1);
        EXPECT_EQ(cheque.Deger.outszVerilecekDeger, kOzelOkunan);
        EXPECT_EQ(cheque.Deger.outszCekBaslangicSaati, "08:30");
        EXPECT_EQ(cheque.Deger.outszCekBitisSaati, "22:00");
        EXPECT_EQ(cheque.Deger.outszCekBaslangicTarihi, "01.03.2026");
        EXPECT_EQ(cheque.Deger.outszCekBitisTarihi, "31.12.2026");
        EXPECT_EQ(cheque.Deger.outiLimitType, 3);
        EXPECT_DOUBLE_EQ(cheque.Deger.outdbLimitValue, -0.25);

        const auto points =
            service.LogodanPuanGetir(QStringLiteral("K-1"), ServiceSoap::IsyeriMetni());
        ASSERT_TRUE(points.Basarili) << points.HataMetni.toStdString();
        // The text from IsyeriMetni follows the BRANCH set in the session above, 7.
        EXPECT_EQ(last().value("args").toObject().value("fszIsyeri").toString(), "7");
        EXPECT_DOUBLE_EQ(points.Deger.outdbPuanBakiyeOran, 150);
        EXPECT_DOUBLE_EQ(points.Deger.outdbPuanBakiyeTLTutar, 12.5);
        EXPECT_DOUBLE_EQ(points.Deger.outdbCariBakiye, -30.75);
        EXPECT_DOUBLE_EQ(points.Deger.outdbCartLimit, 1000);
    }

    // An XML parameter: the whole document, in its own (empty) namespace.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet><Table>"
                       "<CARDNO>K-1</CARDNO><EXPLANATION>%1</EXPLANATION><POINT>12,5</POINT>"
                       "<DUEDATE/></Table><Table><CARDNO>K-2</CARDNO><EXPLANATION/>"
                       "<POINT>3</POINT><DUEDATE>20260305 14:30:00</DUEDATE></Table></NewDataSet>")
            .arg(kOzel.toHtmlEscaped().remove(QChar(0x01)));
    {
        const auto sent = service.LogoyaPuanGonder(0, document);
        ASSERT_TRUE(sent.Basarili) << sent.HataMetni.toStdString();
        const GonderimCevabi answer = GonderimCevabiniAyir(sent.Deger);
        EXPECT_EQ(answer.ReferansNo, 456);
        EXPECT_EQ(answer.Mesaj, "puan kaydedildi");

        const QJsonObject r = last();
        const QString parameter = op + "LogoyaPuanGonder/fxmlMaster";
        // Here the XML parameter stands before the server and password group, unlike the plain
        // parameters of the calls above.
        EXPECT_EQ(Children(r, op + "LogoyaPuanGonder"),
                  Qualified(kFirmaDonem + QStringList{"fiType", "fxmlMaster"} + kErp, kNs));
        // The blank at the end stands for an empty namespace: the document's root must not inherit
        // the namespace of the operation around it. The list also shows that the document has a
        // single root under the parameter.
        EXPECT_EQ(Children(r, parameter), QStringList{"NewDataSet "});
        EXPECT_EQ(Children(r, parameter + "/NewDataSet"), (QStringList{"Table ", "Table "}));
        const QStringList columns = Qualified({"CARDNO", "EXPLANATION", "POINT", "DUEDATE"}, {});
        // Both Table elements have the same path, so their columns come as one list of eight.
        // Empty elements such as DUEDATE in the first row have to be there as well.
        EXPECT_EQ(Children(r, parameter + "/NewDataSet/Table"), columns + columns);
        const QJsonArray rows = r.value("args")
                                    .toObject()
                                    .value("fxmlMaster")
                                    .toObject()
                                    .value("NewDataSet")
                                    .toObject()
                                    .value("Table")
                                    .toArray();
        // An ASSERT, because the lines below index both rows.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].toObject().value("EXPLANATION").toString(), kOzelOkunan);
        EXPECT_EQ(rows[0].toObject().value("POINT").toString(), "12,5");
        EXPECT_EQ(rows[1].toObject().value("DUEDATE").toString(), "20260305 14:30:00");
    }

    // A fault: the operation reports it with the service's own reason.
    {
        // The server was started with faultText for this purpose. That text has quotes, an
        // ampersand, angle brackets and non-ASCII letters, so the fault's reason is checked for
        // escaping and encoding too.
        const auto fault = service.LogoyaOdemeGonder(document);
        EXPECT_FALSE(fault.Basarili);
        EXPECT_EQ(fault.Hata, SoapError::Fault);
        EXPECT_EQ(fault.HataMetni, faultText);
        const QJsonObject r = last();
        EXPECT_EQ(r.value("operation").toString(), "LogoyaOdemeGonder");
        EXPECT_EQ(Children(r, op + "LogoyaOdemeGonder/fxmlDocOdeme"), QStringList{"NewDataSet "});
    }
    // One probe, two calls with texts, two with out parameters, one with a document and one fault
    // make seven. A retry or an extra request by the client would raise the number.
    EXPECT_EQ(server.Requests().size(), 7);

    // Every operation, as the stack reads the request and as the client reads
    // the stack's answer (answers.js: the send text, true, two DataSet rows,
    // the e-invoice user).
    const Program script =
        RunProgram(QStandardPaths::findExecutable(QStringLiteral("node")),
                   {Folder() + QStringLiteral("/client.js"), QStringLiteral("script"),
                    Folder() + QStringLiteral("/ServiceSoap.wsdl")},
                   Folder(), 60000, package.modules);
    ASSERT_EQ(script.exitCode, 0) << script.errors.toStdString();
    // Maps an operation's name to the answer the server gives, in the script's own JSON form; the
    // loop below picks its check by the keys found there.
    const QJsonObject answers =
        QJsonDocument::fromJson(script.output).object().value("operations").toObject();
    const QString xml = QStringLiteral("<NewDataSet><Table><CONTROLGUID>{0E984725-C51C-4BF4-9960-"
                                       "E1C80E27ABA0}</CONTROLGUID><NAME>Şeker &amp; &lt;Un&gt;"
                                       "</NAME></Table></NewDataSet>");
    const QList<ServiceSoapCall> calls = ServiceSoapCalls::All();
    ASSERT_EQ(calls.size(), 37);
    for (const ServiceSoapCall &c : calls) {
        const QString name = QString::fromLatin1(c.operation);
        const ServiceSoapOutcome outcome = c.call(service, xml);
        const QJsonObject r = last();
        // Stops the test at the first mismatch, since every later check in this round would
        // otherwise look at the wrong request.
        ASSERT_EQ(r.value("operation").toString(), name);
        EXPECT_EQ(r.value("soapAction").toString(), "\"http://tempuri.org/" + name + "\"");
        EXPECT_EQ(Children(r, op + name), Qualified(c.parameters, kNs)) << c.operation;
        const QJsonObject args = r.value("args").toObject();
        for (const QString &p : c.parameters) {
            if (!p.startsWith("fxml"))
                continue;
            // The stack reads the document's row, its columns in no namespace.
            EXPECT_EQ(Children(r, op + name + "/" + p), QStringList{"NewDataSet "}) << c.operation;
            // A single Table reaches the arguments as an object, whereas the two rows of the
            // earlier document came as an array. That is why this xml has exactly one row.
            const QJsonObject row =
                args.value(p).toObject().value("NewDataSet").toObject().value("Table").toObject();
            EXPECT_EQ(row.value("NAME").toString(), QString::fromUtf8("Şeker & <Un>"))
                << c.operation << " " << p.toStdString();
        }
        // This operation answers with a fault here too, so it has to leave the round before the
        // check for success.
        if (name == QLatin1String("LogoyaOdemeGonder")) {
            EXPECT_EQ(outcome.error, SoapError::Fault);
            continue;
        }
        ASSERT_TRUE(outcome.ok) << c.operation << " " << outcome.errorText.toStdString();
        const QJsonObject answer = answers.value(name).toObject();
        // The branches separate row sets, Booleans and texts. An answer with neither a "dataset"
        // nor a "result" key gets no check of its value here, just the check for success above.
        if (answer.contains("dataset")) {
            MemTable rows;
            // The return value is the number of rows read, and the rows themselves land in the
            // table.
            EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku(outcome.raw, rows), 2) << c.operation;
            rows.First();
            EXPECT_EQ(rows.FieldByName("NAME").AsString(), QString::fromUtf8("Merkez & <Depo> Ğü"))
                << c.operation;
            rows.Next();
            // The second row's NAME must arrive as null, which is not the same as an empty text.
            EXPECT_TRUE(rows.FieldByName("NAME").IsNull()) << c.operation;
        } else if (answer.value("result").isBool()) {
            EXPECT_TRUE(outcome.flag) << c.operation;
        } else if (answer.contains("result") &&
                   name != QLatin1String("FaturaNoyaGoreCariReferansiGetir") &&
                   name != QLatin1String("LogoyaPuanGonder")) {
            // The two operations excluded by the condition had their results compared in the
            // blocks before the loop.
            EXPECT_EQ(outcome.text, answer.value("result").toString()) << c.operation;
            EXPECT_EQ(GonderimCevabiniAyir(outcome.text).ReferansNo, 456) << c.operation;
        }
    }
    const auto user = service.TarvoEInvUsersGetir(QStringLiteral("1234567890"));
    // Success and the presence of a user are separate things, and the lines below dereference the
    // optional, so both are required.
    ASSERT_TRUE(user.Basarili && user.Deger.has_value());
    EXPECT_EQ(user.Deger->TaxNumber, "1234567890");
    EXPECT_EQ(user.Deger->Definition, QString::fromUtf8("Firma A.Ş. & Ortakları"));

    // The address in the session belongs to a server that ends with this test, so the defaults are
    // restored and published for whatever runs next.
    Session() = SessionValues{};
    PublishSession();
}

// The opposite direction: client.js first prints the script of answers, the fake service is
// started with it, and client.js then calls that service. The results file shows what the client
// read, and the fake's log shows what the service read.
TEST(SoapInterop, TheStandInAnswersAnIndependentClient)
{
    const SoapPackage &package = InstallSoapPackage();
    if (!package.skipReason.isEmpty())
        GTEST_SKIP() << package.skipReason.toStdString();
    ASSERT_TRUE(package.error.isEmpty()) << package.error.toStdString();
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString wsdl = Folder() + QStringLiteral("/ServiceSoap.wsdl");
    const Program script =
        RunProgram(node, {Folder() + QStringLiteral("/client.js"), QStringLiteral("script"), wsdl},
                   Folder(), 60000, package.modules);
    ASSERT_EQ(script.exitCode, 0) << script.errors.toStdString();
    FakeServiceProcess fake(script.output);
    ASSERT_TRUE(fake.Ok()) << fake.Errors().toStdString();

    QTemporaryDir folder;
    const QString outPath = folder.filePath(QStringLiteral("results.json"));
    const Program call = RunProgram(node,
                                    {Folder() + QStringLiteral("/client.js"),
                                     QStringLiteral("call"), wsdl, fake.Address(), outPath},
                                    Folder(), 120000, package.modules);
    ASSERT_TRUE(call.finished && call.exitCode == 0) << call.errors.toStdString();
    QFile file(outPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One file holds the results, the expected answers and the list of operations. That list is in
    // calling order, which the index-based comparison with the log relies on.
    const QJsonObject out = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject results = out.value("results").toObject();
    const QJsonObject expected = out.value("answers").toObject();
    const QJsonArray operations = out.value("operations").toArray();
    ASSERT_EQ(operations.size(), 37);

    // What the client read of every answer.
    const QJsonArray rows = expected.value("rows").toArray();
    for (const QJsonValue &v : operations) {
        const QString name = v.toString();
        const QJsonObject r = results.value(name).toObject();
        ASSERT_FALSE(r.contains("error"))
            << name.toStdString() << ": " << r.value("error").toString().toStdString();
        const QString kind = r.value("kind").toString();
        if (kind == QLatin1String("dataset")) {
            EXPECT_EQ(r.value("rows").toArray(), rows) << name.toStdString();
        } else if (kind == QLatin1String("boolean")) {
            // Compared as a JSON value, so the text "true" in place of a real Boolean would fail.
            EXPECT_EQ(r.value("result"), QJsonValue(true)) << name.toStdString();
        } else if (kind == QLatin1String("outs")) {
            EXPECT_EQ(r.value("outs").toObject(),
                      expected.value("outs").toObject().value(name).toObject())
                << name.toStdString();
        } else if (kind == QLatin1String("einv")) {
            EXPECT_EQ(r.value("einv").toObject(), expected.value("einvoiceUser").toObject());
        } else {
            EXPECT_EQ(r.value("result").toString(),
                      expected.value("texts").toObject().value(name).toString())
                << name.toStdString();
        }
    }

    // What the stand-in read of every request: the client's parameters in
    // its order, the plain values and each XML parameter's row.
    const QList<QJsonObject> log = fake.Requests();
    // The exact count lets log[i] and operations[i] be paired below; a repeated or lost request
    // would shift all pairs after it.
    ASSERT_EQ(log.size(), 37);
    for (int i = 0; i < log.size(); ++i) {
        const QJsonObject &request = log[i];
        const QString name = operations[i].toString();
        const QJsonObject sent = results.value(name).toObject();
        EXPECT_EQ(request.value("operation").toString(), name);
        EXPECT_FALSE(request.contains("refused"))
            << name.toStdString() << ": " << request.value("refused").toString().toStdString();
        // Arrays compare in order, so this checks the sequence of the parameters as well as their
        // names. The loop over the sent values cannot do that, because a JSON object is not kept
        // in sending order.
        EXPECT_EQ(request.value("parameters").toArray(), sent.value("parameters").toArray())
            << name.toStdString();
        const QJsonObject values = request.value("values").toObject();
        const QJsonObject given = sent.value("sent").toObject();
        for (auto it = given.begin(); it != given.end(); ++it) {
            if (it.key().startsWith("fxml")) {
                const QJsonArray documentRows =
                    request.value("xml").toObject().value(it.key()).toArray();
                // Each XML parameter carries one row whose text names its own place, for example
                // "LogoyaPuanGonder/fxmlMaster & Ş", so a document delivered under another
                // parameter or operation is noticed.
                ASSERT_EQ(documentRows.size(), 1) << name.toStdString();
                EXPECT_EQ(documentRows[0].toObject().value("EXPLANATION").toString(),
                          name + "/" + it.key() + QString::fromUtf8(" & Ş"));
            } else if (it.key() != QLatin1String("fszPassword")) {
                EXPECT_EQ(values.value(it.key()).toString(), it.value().toString())
                    << name.toStdString() << " " << it.key().toStdString();
            }
        }
    }
}

// Uses SoapClient, SoapEnvelope and SoapInterfaceDef directly, without ServiceSoap or the session.
// One server process offers both services, so their requests share one log: the first call is
// entry 0 and the second is entry 1.
TEST(SoapInterop, TheLayerSpeaksSoap12WrappedAndBareDocumentLiteral)
{
    const SoapPackage &package = InstallSoapPackage();
    if (!package.skipReason.isEmpty())
        GTEST_SKIP() << package.skipReason.toStdString();
    ASSERT_TRUE(package.error.isEmpty()) << package.error.toStdString();
    SoapStackServer server;
    QString error;
    ASSERT_TRUE(server.Start(package.modules, QString(), error, QStringLiteral("integrators.js"),
                             QStringLiteral("Integrators.wsdl")))
        << error.toStdString();
    TempProgramFolder programFolder;
    const QString ns = QStringLiteral("http://service.ornek.com.tr/");
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
    const int minute = int(60000 / SoapTimeouts::Scale());

    // SOAP 1.2, wrapped, the empty action in the content type, unqualified children.
    SoapInterfaceDef invoices{QStringLiteral("InvoiceWS"),
                              ns,
                              SoapVersion::Soap12,
                              SoapStyle::Wrapped,
                              SoapActionRule::Empty,
                              {},
                              {}};
    // The envelope is given the same SOAP version as the definition it is sent with; the default
    // envelope further down goes with the SOAP 1.1 definition.
    SoapEnvelope send(SoapVersion::Soap12);
    send.StartElement(QStringLiteral("sendInvoice"), ns);
    // The empty namespace makes this element unqualified inside sendInvoice, which is in ns. The
    // texts that follow are its children, because it is still open.
    send.StartElement(QStringLiteral("inputDocumentList"), QString(""));
    send.AddText(QStringLiteral("documentUUID"),
                 QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0"));
    send.AddText(QStringLiteral("xmlContent"), kOzel);
    send.AddText(QStringLiteral("localId"), QStringLiteral("1"));
    SoapClient client(base + QStringLiteral("/InvoiceWS"));
    client.SetTimeouts(minute);
    // sendInvoice and inputDocumentList have not been ended at this point; ToBytes still has to
    // deliver a complete document for the server to read.
    const SoapReply sent = client.Call(invoices, QStringLiteral("sendInvoice"), send.ToBytes());
    ASSERT_TRUE(sent.Ok()) << sent.errorText.toStdString();
    EXPECT_EQ(sent.contentName, "sendInvoiceResponse");
    EXPECT_EQ(sent.contentNamespace, ns);
    const QDomElement answer = SoapXml::Child(sent.Content(), QStringLiteral("return"));
    EXPECT_EQ(SoapXml::Child(answer, QStringLiteral("code")).text(), "0");
    // The explanation repeats the documentUUID sent above, which ties the answer to this request.
    EXPECT_EQ(SoapXml::Child(answer, QStringLiteral("explanation")).text(),
              QString::fromUtf8("Alındı: 0E984725-C51C-4BF4-9960-E1C80E27ABA0"));
    QJsonObject r = server.Requests().value(0);
    EXPECT_EQ(r.value("operation").toString(), "sendInvoice");
    // SOAP 1.2 has no SOAPAction header; the action is a parameter of the content type, and it is
    // expected even when it is empty.
    EXPECT_EQ(r.value("contentType").toString(),
              "application/soap+xml; charset=utf-8; action=\"\"");
    const QJsonObject document = r.value("args").toObject().value("inputDocumentList").toObject();
    EXPECT_EQ(document.value("xmlContent").toString(), kOzelOkunan);
    EXPECT_EQ(document.value("localId").toString(), "1");

    // SOAP 1.1, bare: the request record is the body element, an empty SOAPAction.
    SoapInterfaceDef sessions{QStringLiteral("EFaturaOIBPort"),
                              ns,
                              SoapVersion::Soap11,
                              SoapStyle::Bare,
                              SoapActionRule::Empty,
                              {{"Login", "LoginRequest", "LoginResponse", {}}},
                              {}};
    SoapEnvelope login;
    // In the bare style no element is named after the operation. The definition's table maps
    // "Login" to "LoginRequest", and that name becomes the child of the body; AnswerElement does
    // the same for the reply.
    login.StartElement(sessions.RequestElement(QStringLiteral("Login")), ns);
    login.StartElement(QStringLiteral("REQUEST_HEADER"), QString(""));
    login.AddText(QStringLiteral("SESSION_ID"), QStringLiteral("0"));
    // Closes REQUEST_HEADER, so that USER_NAME and PASSWORD become its siblings under the request
    // element instead of its children.
    login.EndElement();
    // The empty namespace is spelled out here because the open element is now the request element,
    // which is in ns, and these two children must stay unqualified.
    login.AddText(QStringLiteral("USER_NAME"), QStringLiteral("kasa1"), QString(""));
    login.AddText(QStringLiteral("PASSWORD"), QStringLiteral("gizli&<>"), QString(""));
    SoapClient bare(base + QStringLiteral("/EFaturaOIB"));
    bare.SetTimeouts(minute);
    const SoapReply session = bare.Call(sessions, QStringLiteral("Login"), login.ToBytes());
    ASSERT_TRUE(session.Ok()) << session.errorText.toStdString();
    EXPECT_EQ(session.contentName, sessions.AnswerElement(QStringLiteral("Login")));
    // The session number contains the user name that was sent, so the server must have read
    // USER_NAME correctly.
    EXPECT_EQ(SoapXml::Child(session.Content(), QStringLiteral("SESSION_ID")).text(), "S-kasa1");
    r = server.Requests().value(1);
    EXPECT_EQ(r.value("operation").toString(), "Login");
    // The header is expected with an empty quoted value, which differs from a header that is
    // absent.
    EXPECT_EQ(r.value("soapAction").toString(), "\"\"");
    const QJsonObject args = r.value("args").toObject();
    EXPECT_EQ(args.value("REQUEST_HEADER").toObject().value("SESSION_ID").toString(), "0");
    EXPECT_EQ(args.value("PASSWORD").toString(), "gizli&<>");
}
