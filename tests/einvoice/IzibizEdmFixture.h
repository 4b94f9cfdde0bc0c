#pragma once

#include <memory>

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "EDocumentFixture.h"
#include "EDocumentFolder.h"
#include "EDocumentLedger.h"
#include "FakeServiceProcess.h"
#include "Logs.h"
#include "Session.h"
#include "TestCertificates.h"
#include "app/Clock.h"
#include "app/Deployment.h"
#include "soap/SoapXml.h"

// The send run of one engine's store against an integrator's stand-in over
// TLS, with the integrator's real client installed.
class IzibizEdmRunTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(s_certificates->Ok()) << s_certificates->Error().toStdString();
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("SoapCaCertificates"), s_certificates->Ca()));
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapTimeoutMs"), QStringLiteral("8000")));
        m_store = std::make_unique<EDocumentStore>(GetParam());
        EDocumentStore::WriteStyleSheets();
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(Session().LogFolder);
        // The whole EInv record is copied first and the login put over it; in the other order the
        // copy would wipe USERNAME and USERPWD again.
        Session().EInv = m_store->Ayarlar().EInv;
        Session().EInv.USERNAME = QStringLiteral("kullanici");
        Session().EInv.USERPWD = QStringLiteral("sifre");
        PublishSession();
        // An empty sender table removes what an earlier test installed, so a derived test has to
        // install its client after this SetUp.
        EBelgeGondericileriniKur({});
    }
    void TearDown() override
    {
        // The senders go first and the store late, so nothing installed here outlives the session
        // and store it works with.
        EBelgeGondericileriniKur({});
        Session() = SessionValues();
        PublishSession();
        m_fake.reset();
        m_store.reset();
        EngineTest::TearDown();
    }

    static void SetUpTestSuite() { s_certificates = new TestCertificates; }
    static void TearDownTestSuite()
    {
        delete s_certificates;
        s_certificates = nullptr;
    }

    // Starts the stand-in; its address goes into the setting `addressKey`.
    void Start(const char *integrator, const char *addressKey, const QByteArray &scenario = "{}")
    {
        // A failed ASSERT leaves Start, not the test that called it. Calling Start again replaces
        // the process of the call before.
        m_fake = std::make_unique<FakeIntegratorProcess>(QLatin1String(integrator), scenario,
                                                         s_certificates->ServerCertificate(),
                                                         s_certificates->ServerKey());
        ASSERT_TRUE(m_fake->Ok()) << m_fake->Errors().toStdString();
        ASSERT_TRUE(Deployment::SetValue(QLatin1String(addressKey), m_fake->Address()));
    }

    TEBelgeCalismasi Run(int integrator)
    {
        // The settings are copied, so the integrator number holds for this one run.
        TEBelgeAyarlari a = m_store->Ayarlar();
        a.EntegratorTipi = integrator;
        return EBelgeleriGonder(m_store->Db(), a);
    }

    int Add(const QString &receiptNr, int ficheType = 2)
    {
        // The run treats ficheType 2 as an e-archive document and 4 as an e-invoice. The number
        // answered is the LOGICALREF the readers below ask by.
        return m_store->AddDocument(EDocumentStore::Simple(receiptNr, ficheType));
    }
    int SendEinv(int ref)
    {
        // 0 means the document still waits, 2 that its acceptance was written back.
        return m_store
            ->Value(QStringLiteral("SELECT SENDEINV FROM BV_STFICHE WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), ref}})
            .toInt();
    }
    QString ErrDesc(int ref)
    {
        return m_store
            ->Value(QStringLiteral("SELECT EINVERRDESC FROM BV_STFICHE WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), ref}})
            .toString();
    }
    QString Guid(int ref)
    {
        // Braces and letter case are levelled so that the stored GUID compares as text with one in
        // a request.
        return m_store
            ->Value(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), ref}})
            .toString()
            .remove(QLatin1Char('{'))
            .remove(QLatin1Char('}'))
            .toUpper();
    }
    static QByteArray FileBytes(const QString &receiptNr)
    {
        QFile f(QDir(EBelgeKlasoru()).filePath(receiptNr + QStringLiteral(".xml")));
        // An absent file and an empty one both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Logs() const
    {
        QString all;
        for (const char *name : {"EcrLog", "DebugLog"}) {
            QFile f(GunlukLogDosyasiAdi(Session().LogFolder, QLatin1String(name),
                                        Clock::CurrentNow().date()));
            if (f.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    // The requests the stand-in logged, by the body element's name.
    QStringList Operations() const
    {
        QStringList out;
        for (const QJsonObject &r : m_fake->Requests())
            out << r.value(QStringLiteral("operation")).toString();
        return out;
    }
    QStringList Violations() const
    {
        QStringList out;
        for (const QJsonObject &r : m_fake->Requests()) {
            if (r.contains(QStringLiteral("violation")))
                out << r.value(QStringLiteral("violation")).toString();
        }
        return out;
    }
    // The body element of a logged request.
    static QDomElement Body(const QJsonObject &request, QDomDocument &document)
    {
        // The caller supplies the document so that the parsed tree outlives the element returned
        // from it.
        SoapXml::Parse(request.value(QStringLiteral("body")).toString().toUtf8(), document);
        return SoapXml::Child(document.documentElement(), QStringLiteral("Body"))
            .firstChildElement();
    }
    static QString HeaderField(const QJsonObject &request, const QString &field)
    {
        QDomDocument d;
        // An absent field reads as empty text, the same as an empty one.
        return SoapXml::Child(SoapXml::Child(Body(request, d), QStringLiteral("REQUEST_HEADER")),
                              field)
            .text();
    }

    static inline TestCertificates *s_certificates = nullptr;
    std::unique_ptr<EDocumentStore> m_store;
    std::unique_ptr<FakeIntegratorProcess> m_fake;
};
