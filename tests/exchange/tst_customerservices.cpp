/*
 * Drives the customer look-ups through their real callers, the card, the dialog and the service
 * functions, while a fake service in the same process supplies the replies. The fixture ties three
 * things together: a filled demo store as the local connection, a started service, and a session
 * that carries the service's address. Each test scripts a reply, runs the look-up, then checks
 * both what the caller was given and which parameters the service received. Connection, session
 * and service functions are global, so TearDown puts them back after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>

#include "PickerPorts.h"
#include "Connections.h"
#include "CustomerSearch.h"
#include "DemoStore.h"
#include "FakeIntegrationService.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitTCNoDialog.h"

// The customer look-ups through the real SOAP client against the stand-in of
// the integration web service, replies in the service's own namespaces.

namespace {

class CustomerServices : public EngineTest
{
protected:
    // The order matters: the service has an address to hand out once it is started, and that
    // address has to be in the published session before the service functions are installed and
    // used. ASSERT_TRUE stops the set-up at the first failure, so no look-up is prepared on an
    // empty store.
    void SetUp() override
    {
        EngineTest::SetUp();
        DemoStoreOptions options;
        options.terminalName = QStringLiteral("TILL1");
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), options, error)) << error.toStdString();
        SetLocalConnection(&Store());
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        Session().WEBSERVICEADDR = m_service.Address();
        PublishSession();
        EntegrasyonServisleriniKur();
    }
    // Removes the installed functions and the probe before the session and the store go, so
    // nothing global still refers to this fixture's service or store when the next test starts.
    void TearDown() override
    {
        MusteriMerkezServisleri() = TMusteriMerkezServisleri{};
        WebServisProbunuKur(nullptr);
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
};

TEST_P(CustomerServices, AnInvoiceNumberFindsTheCustomerOfItsAccount)
{
    m_service.SetResult(QStringLiteral("FaturaNoyaGoreCariReferansiGetir"), QStringLiteral("2002"));
    TMusteriKarti k;
    k.strLogoFaturaNo = QStringLiteral("FAT-77");
    // The card carries just the invoice number; the service answers with account 2002, and the
    // customer's name then comes from the demo store passed to Bul.
    k.Bul(&Store());
    EXPECT_EQ(k.strName, QStringLiteral("Mehmet"));
    EXPECT_EQ(k.iLogoCLRef, 2002);
    const auto calls = m_service.RequestsFor(QStringLiteral("FaturaNoyaGoreCariReferansiGetir"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().Parameter(QStringLiteral("fszFaturaNo")), QStringLiteral("FAT-77"));

    // Unknown to the ERP, a fault, or a service that is down: nothing found.
    m_service.SetResult(QStringLiteral("FaturaNoyaGoreCariReferansiGetir"), QStringLiteral("0"));
    // The same card object is used again after a hit, so these checks also show that a look-up
    // without a result leaves no iLogicalref of the earlier customer behind.
    k.Bul(&Store());
    EXPECT_EQ(k.iLogicalref, 0);
    m_service.SetFault(QStringLiteral("FaturaNoyaGoreCariReferansiGetir"), QStringLiteral("boom"));
    k.Bul(&Store());
    EXPECT_EQ(k.iLogicalref, 0);
    m_service.Stop();
    k.Bul(&Store());
    EXPECT_EQ(k.iLogicalref, 0);
}

TEST_P(CustomerServices, TheAccountListIsParsedHereAndLeftNowhereOnDisk)
{
    // Two accounts come back for one tax number. The second has neither TCKNO nor TAXNR, and the
    // list is expected to hold the first alone.
    m_service.SetRawBody(
        QStringLiteral("LogodanCariListesiGetir"),
        QStringLiteral("<LogodanCariListesiGetirResponse xmlns=\"http://tempuri.org/\">"
                       "<LogodanCariListesiGetirResult>") +
            FakeIntegrationService::DataSetMarkup(
                QStringLiteral("CARILISTESI"),
                {"LOGICALREF", "CODE", "DEFINITION_", "TCKNO", "TAXNR", "ACCEPTEINV"},
                {{"31", "120.31", "Ada Yapı", "", "1234567890", "1"},
                 {"32", "120.32", "Boş", "", "", "0"}}) +
            QStringLiteral("</LogodanCariListesiGetirResult></LogodanCariListesiGetirResponse>"));
    TformTCNoDialog d;
    d.edtCariVknTCKN->setText(QStringLiteral("1234567890"));
    // The click handler is called directly and the dialog is never shown; result() tells how the
    // handler closed it.
    d.lblButtons_TamamClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.strCariKoduLokal, QStringLiteral("120.31"));
    ASSERT_EQ(d.dxMemCariList.size(), 1);
    EXPECT_EQ(d.dxMemCariList.first().CARI_ACIKLAMASI, QStringLiteral("Ada Yapı"));
    const auto calls = m_service.RequestsFor(QStringLiteral("LogodanCariListesiGetir"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().Parameter(QStringLiteral("fszCLTaxNr")), QStringLiteral("1234567890"));
    EXPECT_EQ(calls.first().Parameter(QStringLiteral("fszCLCode")), QString());
    // No copy of the reply anywhere in the program folder.
    QDirIterator files(m_folder.Path(), QDir::Files, QDirIterator::Subdirectories);
    // next() returns the whole path, so a folder of that name would be caught as well as a file.
    while (files.hasNext())
        EXPECT_FALSE(files.next().contains(QStringLiteral("CARILISTESI"), Qt::CaseInsensitive));

    // A reply that is not XML is no match; an unanswered probe is "unreachable".
    m_service.SetRawBody(QStringLiteral("LogodanCariListesiGetir"), QStringLiteral("<broken"));
    TformTCNoDialog e;
    e.edtCariVknTCKN->setText(QStringLiteral("1234567890"));
    e.lblButtons_TamamClick();
    EXPECT_EQ(e.result(), QDialog::Rejected);
    // The number typed in survives the rejected look-up, so the caller can go on with it.
    EXPECT_EQ(e.strTaxTCNo, QStringLiteral("1234567890"));
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    TformTCNoDialog f;
    f.edtCariVknTCKN->setText(QStringLiteral("1234567890"));
    f.lblButtons_TamamClick();
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")));
}

TEST_P(CustomerServices, TheRegistryAnswersInItsOwnNamespace)
{
    m_service.SetResultXml(QStringLiteral("TarvoEInvUsersGetir"),
                           QStringLiteral("<TaxNumber>4560123456</TaxNumber>"
                                          "<Definition>Güneş Gıda Ltd. Şti.</Definition>"));
    QByteArray reply;
    // The call's result tells whether the service answered; the reply itself stays raw in the byte
    // array until EFaturaKullaniciYanitiniOku turns it into users.
    ASSERT_EQ(MusteriMerkezServisleri().TarvoEInvUsersGetir(QStringLiteral("4560123456"), reply),
              TMerkezCagriSonucu::Tamam);
    const QList<TErpCari> users = EFaturaKullaniciYanitiniOku(reply);
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users.first().CARI_ACIKLAMASI, QStringLiteral("Güneş Gıda Ltd. Şti."));
    EXPECT_EQ(m_service.RequestsFor(QStringLiteral("TarvoEInvUsersGetir"))
                  .first()
                  .Parameter(QStringLiteral("taxnumberOrtckNo")),
              QStringLiteral("4560123456"));
}

RUVO_ENGINE_TEST_SUITE(CustomerServices);

} // namespace
