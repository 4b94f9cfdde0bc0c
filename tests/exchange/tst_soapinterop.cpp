#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ServiceSoap.h"
#include "Session.h"
#include "TestFixtures.h"
#include "TestPaths.h"
#include "soap/SoapTimeouts.h"

// The client against an independent SOAP 1.1 stack: the npm "soap" package,
// pinned with its whole tree by the lock file beside server.js, serving the
// WSDL of the operations checked here.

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

struct Program
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

Program Run(const QString &program, const QStringList &arguments, const QString &folder,
            int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("npm_config_update_notifier"), QStringLiteral("false"));
    env.insert(QStringLiteral("npm_config_fund"), QStringLiteral("false"));
    env.insert(QStringLiteral("npm_config_audit"), QStringLiteral("false"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Program out;
    if (!process.waitForStarted(10000))
        return out;
    out.finished = process.waitForFinished(timeoutMs);
    if (!out.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    out.exitCode = process.exitCode();
    out.output = process.readAll();
    return out;
}

// The package tree, installed once per run of this program into a folder of its own.
struct SoapPackage
{
    QString modules;    // its node_modules folder when installed
    QString skipReason; // why the test cannot run here
    QString error;      // why the install failed although the registry answers
};

const SoapPackage &InstallSoapPackage()
{
    static QTemporaryDir folder;
    static const SoapPackage package = [] {
        SoapPackage p;
        const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() || npm.isEmpty()) {
            p.skipReason = QStringLiteral("node and npm are not installed (scripts/install-deps "
                                          "installs them)");
            return p;
        }
        for (const char *name : {"package.json", "package-lock.json"}) {
            if (!QFile::copy(Folder() + QLatin1Char('/') + QLatin1String(name),
                             folder.filePath(QLatin1String(name)))) {
                p.error = QStringLiteral("cannot copy %1").arg(QLatin1String(name));
                return p;
            }
        }
        // The lock file pins every package and its checksum; install scripts stay off.
        const Program install = Run(npm,
                                    {"ci", "--prefer-offline", "--ignore-scripts", "--no-audit",
                                     "--no-fund", "--fetch-retries=1", "--loglevel=error"},
                                    folder.path(), 300000);
        if (install.finished && install.exitCode == 0) {
            p.modules = folder.filePath(QStringLiteral("node_modules"));
            return p;
        }
        const Program ping =
            Run(npm, {"ping", "--fetch-retries=0", "--fetch-timeout=20000"}, folder.path(), 60000);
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
    ~SoapStackServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool Start(const QString &modules, const QString &faultText, QString &error)
    {
        m_log = m_folder.filePath(QStringLiteral("requests.jsonl"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NODE_PATH"), modules);
        env.insert(QStringLiteral("FAULT_TEXT"), faultText);
        m_process.setProcessEnvironment(env);
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                        {Folder() + QStringLiteral("/server.js"),
                         Folder() + QStringLiteral("/ServiceSoap.wsdl"), m_log});
        QByteArray out;
        while (m_process.waitForReadyRead(20000)) {
            out += m_process.readAllStandardOutput();
            const qsizetype at = out.indexOf("port ");
            if (at >= 0 && out.indexOf('\n', at) > at) {
                m_port = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().toInt();
                return m_port > 0;
            }
        }
        error = QString::fromUtf8(out + m_process.readAllStandardError());
        return false;
    }

    QString Address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/Service.asmx").arg(m_port);
    }

    // The requests so far, as the server logged them.
    QList<QJsonObject> Requests() const
    {
        QList<QJsonObject> out;
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n')) {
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

QStringList Qualified(const QStringList &names, const QString &ns)
{
    QStringList out;
    for (const QString &n : names)
        out << n + QLatin1Char(' ') + ns;
    return out;
}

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
    SessionValues &s = Session();
    s = SessionValues{};
    s.WEBSERVICEADDR = server.Address();
    s.FIRMNR = 125;
    s.PERIODNR = 3;
    s.BRANCH = 7;
    s.ErpSql = {QStringLiteral("erp-sql"), QStringLiteral("LOGODB"), QStringLiteral("sa"),
                QStringLiteral("gizli<&>\"'1")};
    PublishSession();
    const QString op = QStringLiteral("Envelope/Body/");
    const auto last = [&server] { return server.Requests().value(server.Requests().size() - 1); };

    ServiceSoap service;
    // A minute for each call, whatever scale this program's time-outs run at.
    const int minute = int(60000 / SoapTimeouts::Scale());
    // The probe: a Boolean result, and the request in the form the stack expects.
    ASSERT_TRUE(service.CagriyaHazirla(ServisZamanAsimi{minute, minute}));
    {
        const QJsonObject r = last();
        EXPECT_EQ(r.value("operation").toString(), "WebConnecitonControl");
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
        EXPECT_EQ(Children(r, op + "FaturaTaksitAciklamasiGonder"),
                  Qualified(kFirmaDonem + kErp +
                                QStringList{"fiType", "fszFaturaTaksitRef", "fszAciklama"},
                            kNs));
        const QJsonObject args = r.value("args").toObject();
        EXPECT_EQ(args.value("fiFirmaNo").toInt(), 125);
        EXPECT_EQ(args.value("fiType").toInt(), 2);
        EXPECT_EQ(args.value("fszPassword").toString(), "gizli<&>\"'1");
        EXPECT_EQ(args.value("fszAciklama").toString(), kOzelOkunan + "\r\nikinci satır");
        EXPECT_EQ(args.value("fszFaturaTaksitRef").toString(), kOzelOkunan);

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
        EXPECT_EQ(Children(r, op + "LogoyaPuanGonder"),
                  Qualified(kFirmaDonem + QStringList{"fiType", "fxmlMaster"} + kErp, kNs));
        EXPECT_EQ(Children(r, parameter), QStringList{"NewDataSet "});
        EXPECT_EQ(Children(r, parameter + "/NewDataSet"), (QStringList{"Table ", "Table "}));
        const QStringList columns = Qualified({"CARDNO", "EXPLANATION", "POINT", "DUEDATE"}, {});
        EXPECT_EQ(Children(r, parameter + "/NewDataSet/Table"), columns + columns);
        const QJsonArray rows = r.value("args")
                                    .toObject()
                                    .value("fxmlMaster")
                                    .toObject()
                                    .value("NewDataSet")
                                    .toObject()
                                    .value("Table")
                                    .toArray();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].toObject().value("EXPLANATION").toString(), kOzelOkunan);
        EXPECT_EQ(rows[0].toObject().value("POINT").toString(), "12,5");
        EXPECT_EQ(rows[1].toObject().value("DUEDATE").toString(), "20260305 14:30:00");
    }

    // A fault: the operation reports it with the service's own reason.
    {
        const auto fault = service.LogoyaOdemeGonder(document);
        EXPECT_FALSE(fault.Basarili);
        EXPECT_EQ(fault.Hata, SoapError::Fault);
        EXPECT_EQ(fault.HataMetni, faultText);
        const QJsonObject r = last();
        EXPECT_EQ(r.value("operation").toString(), "LogoyaOdemeGonder");
        EXPECT_EQ(Children(r, op + "LogoyaOdemeGonder/fxmlDocOdeme"), QStringList{"NewDataSet "});
    }
    EXPECT_EQ(server.Requests().size(), 7);

    Session() = SessionValues{};
    PublishSession();
}
