#pragma once

#include <memory>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "EDocumentFixture.h"
#include "EDocumentFolder.h"
#include "EDocumentLedger.h"
#include "FakeServiceProcess.h"
#include "Logs.h"
#include "Session.h"
#include "TestCertificates.h"
#include "ZipArchive.h"
#include "app/Clock.h"
#include "app/Deployment.h"
#include "soap/SoapXml.h"

// The body element of a logged request, parsed.
inline QDomElement Call(const QJsonObject &request, QDomDocument &document)
{
    // The returned element belongs to the document passed in, so the caller keeps that document
    // alive while reading from it.
    SoapXml::Parse(request.value(QStringLiteral("body")).toString().toUtf8(), document);
    return SoapXml::Child(document.documentElement(), QStringLiteral("Body")).firstChildElement();
}
// The text at a path of child elements.
inline QString Path(const QDomElement &from, const QStringList &names)
{
    // An empty list of names gives the text of the starting element itself, including that of its
    // descendants.
    QDomElement e = from;
    for (const QString &n : names)
        e = SoapXml::Child(e, n);
    return e.text();
}

// The send run on each engine against an integrator's stand-in over TLS, with
// the integrator's real client installed.
class IntegratorRunTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base class comes first here and last in TearDown, so its set-up surrounds everything
        // this fixture adds.
        EngineTest::SetUp();
        ASSERT_TRUE(s_certificates->Ok()) << s_certificates->Error().toStdString();
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("SoapCaCertificates"), s_certificates->Ca()));
        // Eight seconds in milliseconds, which bounds how long a test of an unanswered call waits.
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapTimeoutMs"), QStringLiteral("8000")));
        m_store = std::make_unique<EDocumentStore>(GetParam());
        EDocumentStore::WriteStyleSheets();
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(Session().LogFolder);
        // The seller's settings are copied first and three fields replaced afterwards; the other
        // order would lose them. EMAIL differs from the seller's own address, so a test can tell
        // which one was used. Run passes the seller's settings without these changes.
        Session().EInv = m_store->Ayarlar().EInv;
        Session().EInv.USERNAME = QStringLiteral("kullanici");
        Session().EInv.USERPWD = QStringLiteral("gizli-Sifre1");
        Session().EInv.EMAIL = QStringLiteral("fatura@firma.example");
        PublishSession();
        EBelgeGondericileriniKur({});
    }
    void TearDown() override
    {
        // Takes out whatever sender functions a test installed, so that they do not reach the next
        // one.
        EBelgeGondericileriniKur({});
        Session() = SessionValues();
        PublishSession();
        m_fake.reset();
        m_store.reset();
        EngineTest::TearDown();
    }

    // One certificate authority and server certificate for a whole suite.
    static void SetUpTestSuite() { s_certificates = new TestCertificates; }
    static void TearDownTestSuite()
    {
        delete s_certificates;
        s_certificates = nullptr;
    }

    // The stand-in with the password of the session unless the scenario names one.
    FakeIntegratorProcess &Start(const char *integrator, const QByteArray &scenario = "{}")
    {
        // Only missing keys are filled in. A scenario of {"password":"x"} keeps x and gains the
        // user name, which makes the session's password a wrong one. Text that is not a JSON
        // object counts as an empty scenario.
        QJsonObject s = QJsonDocument::fromJson(scenario).object();
        if (!s.contains(QStringLiteral("userName")))
            s.insert(QStringLiteral("userName"), QStringLiteral("kullanici"));
        if (!s.contains(QStringLiteral("password")))
            s.insert(QStringLiteral("password"), QStringLiteral("gizli-Sifre1"));
        m_fake = std::make_unique<FakeIntegratorProcess>(
            QLatin1String(integrator), QJsonDocument(s).toJson(QJsonDocument::Compact),
            s_certificates->ServerCertificate(), s_certificates->ServerKey());
        // EXPECT_TRUE, because ASSERT_TRUE cannot be used in a function that returns a value; the
        // test goes on after a failed start.
        EXPECT_TRUE(m_fake->Ok()) << m_fake->Errors().toStdString();
        return *m_fake;
    }

    // Only the integrator's number changes, replacing the 4 of the seller's settings.
    TEBelgeCalismasi Run(int integrator)
    {
        TEBelgeAyarlari a = m_store->Ayarlar();
        a.EntegratorTipi = integrator;
        return EBelgeleriGonder(m_store->Db(), a);
    }

    // Without a customer the document goes to the seeded person. An e-invoice takes ficheType 4,
    // and 900000000003 is the customer with a post label.
    int Add(const QString &receiptNr, int ficheType = 2, const QString &customer = QString())
    {
        EDocumentStore::Document d = EDocumentStore::Simple(receiptNr, ficheType);
        if (!customer.isEmpty())
            d.customer = customer;
        return m_store->AddDocument(d);
    }

    // The column name becomes part of the SQL text, since a name cannot be bound as a parameter;
    // the key is bound.
    QVariant Column(int ref, const char *column)
    {
        return m_store->Value(
            QStringLiteral("SELECT %1 FROM BV_STFICHE WHERE LOGICALREF = :R").arg(column),
            {{QStringLiteral("R"), ref}});
    }
    // A missing row reads as 0 too, the value a new document starts with.
    int SendEinv(int ref) { return Column(ref, "SENDEINV").toInt(); }
    // The document's CONTROLGUID as the integrators write it: no braces, upper case.
    QString Guid(int ref)
    {
        return Column(ref, "CONTROLGUID")
            .toString()
            .remove(QLatin1Char('{'))
            .remove(QLatin1Char('}'))
            .toUpper();
    }
    QString ErrDesc(int ref) { return Column(ref, "EINVERRDESC").toString(); }
    void SetErrDesc(int ref, const QString &text)
    {
        ASSERT_TRUE(m_store->Db().Exec(
            QStringLiteral("UPDATE BV_STFICHE SET EINVERRDESC = :T WHERE LOGICALREF = :R"),
            {{QStringLiteral("T"), text}, {QStringLiteral("R"), ref}}));
    }
    // Every waiting document is marked sent (a case starts from no waiting one).
    void MarkAllSent()
    {
        // There is no WHERE, so cancelled documents and those of every FICHETYPE are marked as
        // well.
        ASSERT_TRUE(m_store->Db().Exec(QStringLiteral("UPDATE BV_STFICHE SET SENDEINV = 2"), {}));
    }

    // The logged requests of the stand-in, and those of one operation.
    QList<QJsonObject> Requests() const { return m_fake->Requests(); }
    // Start has to come first, as m_fake is null until then.
    QList<QJsonObject> RequestsFor(const QString &operation) const
    {
        return m_fake->RequestsFor(operation);
    }
    static QStringList Operations(const QList<QJsonObject> &requests)
    {
        QStringList out;
        for (const QJsonObject &r : requests)
            out << r.value(QStringLiteral("operation")).toString();
        return out;
    }
    static QString Violations(const QList<QJsonObject> &requests)
    {
        // Empty text means that no request was logged with a violation, which is also the result
        // for an empty list.
        QStringList out;
        for (const QJsonObject &r : requests) {
            if (r.contains(QStringLiteral("violation")))
                out << r.value(QStringLiteral("violation")).toString();
        }
        return out.join(QStringLiteral("; "));
    }
    // The built file of a document, as the run left it.
    static QByteArray Built(const QString &receiptNr)
    {
        // A missing file and an empty one both give an empty array.
        QFile f(QDir(EBelgeKlasoru()).filePath(receiptNr + QStringLiteral(".xml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The entry `name` of a zip archive's bytes; empty when it has none.
    QByteArray Unzipped(const QByteArray &zip, const QString &name) const
    {
        // The zip functions work on file names, so the bytes pass through a temporary folder that
        // is removed on return.
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("a.zip")));
        if (!f.open(QIODevice::WriteOnly) || f.write(zip) != zip.size())
            return QByteArray();
        // Closing writes out the buffered bytes before the archive is opened by name.
        f.close();
        bool found = false;
        QString error;
        const QString target = dir.filePath(QStringLiteral("entry"));
        QList<TZipGirdisi> entries;
        // The archive must hold exactly one entry; with two the result is empty even if the wanted
        // name is among them.
        if (!ZipGirdileriniOku(f.fileName(), entries, error) || entries.size() != 1 ||
            !ZipGirdisiniCikar(f.fileName(), name, target, found, error) || !found)
            return QByteArray();
        QFile e(target);
        return e.open(QIODevice::ReadOnly) ? e.readAll() : QByteArray();
    }

    // The day's EcrLog and DebugLog together.
    QString Logs() const
    {
        QString out;
        for (const char *prefix : {"EcrLog", "DebugLog"}) {
            // The file name takes its date from the application's Clock rather than the system's,
            // so a test that moves the clock reads the matching day. A log that does not exist
            // adds nothing.
            QFile f(GunlukLogDosyasiAdi(Session().LogFolder, QLatin1String(prefix),
                                        Clock::CurrentNow().date()));
            if (f.open(QIODevice::ReadOnly))
                out += QString::fromUtf8(f.readAll());
        }
        return out;
    }
    // QString::count includes overlapping matches: "aa" occurs twice in "aaa".
    static int Count(const QString &text, const QString &what) { return int(text.count(what)); }

    // A field of the REQUEST_HEADER of a logged request.
    static QString HeaderField(const QJsonObject &request, const QString &field)
    {
        // A named document, so that it outlives the elements read from it in the expression below.
        QDomDocument d;
        return SoapXml::Child(SoapXml::Child(Call(request, d), QStringLiteral("REQUEST_HEADER")),
                              field)
            .text();
    }

    // Created before the suite's first SetUp and shared by its tests; inline lets the header
    // define it without a source file.
    static inline TestCertificates *s_certificates = nullptr;
    std::unique_ptr<EDocumentStore> m_store;
    std::unique_ptr<FakeIntegratorProcess> m_fake;
};
