/*
 * Scripts rows or failures into the fake service, runs a look-up through a form's static function
 * and compares the table contents, messages and recorded requests. The balance and movement
 * screens are modal, so a test first hands AnswerModal a lambda that reads the table and taps the
 * close button; the opening call returns only after that. The warehouse and branch sent along come
 * from the global Session, which the fixture fills before installing the services and resets
 * afterwards. The balance worker opens no screen in its test and is called directly.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "PickerPorts.h"
#include "Connections.h"
#include "DemoStore.h"
#include "FakeIntegrationService.h"
#include "IntegrationServices.h"
#include "ItemServices.h"
#include "ModalHelpers.h"
#include "OperatingChecks.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitItemBalanceList.h"
#include "UnitLogoMaterialTransactions.h"
#include "UnitMalzemeBakiyeSorgula.h"
#include "app/FormatSettings.h"

// The item screens' head-office look-ups through the real SOAP client against
// the stand-in of the integration web service.

namespace {

// Cells are matched to these names by position, so rows given to Balances must keep this order.
const QStringList kBalanceColumns{"AMBARNO", "AMBARACIKLAMASI", "TOTAL", "REEL_TOTAL", "STOCKREF"};
// The movement screen renames some of these: FICHENO is read back as FATURANO and DATE_ as TARIH.
const QStringList kMovementColumns{"FICHENO",    "DATE_",       "FTIME",     "DOCODE", "BRANCH",
                                   "ISYERI_ADI", "SOURCEINDEX", "AMBAR_ADI", "AMOUNT", "FIS_TIPI",
                                   "LOGICALREF", "CARI_KODU",   "CARI_ADI"};

class ItemServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        Session().WEBSERVICEADDR = m_service.Address();
        // The two warehouse settings differ so that a mix-up shows: the balance list must send
        // this 3, the balance worker the 7 of WHOUSE.
        Session().CashierWhouseNr = QStringLiteral("3");
        Session().WHOUSE = 7;
        Session().BRANCH = 2;
        PublishSession();
        EntegrasyonServisleriniKur();
    }
    void TearDown() override
    {
        // The installed services and the probe are global; emptying them keeps later tests from
        // calling a service that is gone.
        MalzemeMerkezServisleriniKur(TMalzemeMerkezServisleri{});
        WebServisProbunuKur(nullptr);
        Session() = SessionValues{};
        PublishSession();
    }
    void Balances(const QList<QStringList> &rows)
    {
        m_service.SetDataSet(QStringLiteral("LogodanMalzemeBakiyeGetir"), QStringLiteral("BAKIYE"),
                             kBalanceColumns, rows);
    }

    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
};

TEST_F(ItemServices, TheBalanceListShowsEveryWarehouseWhateverItsDecimalPoint)
{
    // Each row mixes the notations: 12,5 beside 14, then 12.5 beside 0,25. A parser that knew one
    // decimal sign would lose a figure.
    Balances({{"1", "Merkez Ambar", "12,5", "14", "1"}, {"3", "Mağaza", "12.5", "0,25", "1"}});
    QStringList shown;
    // Has to be registered before BakiyeSorgula, which blocks in the modal screen until the lambda
    // taps the close button.
    AnswerModal([&shown](QWidget *w) {
        auto *f = qobject_cast<TformItemBalanceList *>(w);
        ASSERT_NE(f, nullptr);
        MemTable &t = f->dxMemBakiye;
        for (t.First(); !t.Eof(); t.Next())
            shown << QStringLiteral("%1 %2 %3 %4")
                         .arg(t.FieldByName(QStringLiteral("AMBARNO")).AsInteger())
                         .arg(t.FieldByName(QStringLiteral("AMBARACIKLAMASI")).AsString())
                         .arg(t.FieldByName(QStringLiteral("TOTAL")).DisplayText(),
                              t.FieldByName(QStringLiteral("REEL_TOTAL")).DisplayText());
        Tap(f, "lblButtons_Kapat");
    });
    TformItemBalanceList::BakiyeSorgula(1401, 5002);
    // DisplayText gives two decimals and a comma whichever sign came in, so 12,5 and 12.5 both
    // read 12,50. Warehouse 7 of the Session plays no part in what is listed.
    EXPECT_EQ(shown, (QStringList{"1 Merkez Ambar 12,50 14,00", "3 Mağaza 12,50 0,25"}));
    const auto calls = m_service.RequestsFor(QStringLiteral("LogodanMalzemeBakiyeGetir"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fszItemRef")), QStringLiteral("1401"));
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fszVariantRef")), QStringLiteral("5002"));
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fszAmbar")), QStringLiteral("3"));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(ItemServices, ASilentHeadOfficeGivesTheMessageAndNoBalanceScreen)
{
    // The probe never answers: its five seconds (scaled in tests) end the wait.
    m_service.SetMode(FakeIntegrationService::Mode::Slow);
    m_service.SetSlowOperations({QStringLiteral("WebConnecitonControl")});
    // With a delay of 0 the slow operation counts as unanswered, not as answered at once; the
    // look-up has to end by its own time-out.
    m_service.SetSlowDelay(0);
    QElapsedTimer clock;
    clock.start();
    TformItemBalanceList::BakiyeSorgula(1401, 0);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")));
    // A failed probe ends the look-up early: the balance operation itself is not requested.
    EXPECT_TRUE(m_service.RequestsFor(QStringLiteral("LogodanMalzemeBakiyeGetir")).isEmpty());

    // A fault of the operation itself: the screen, then the error.
    m_messages.Clear();
    // The probe answers again from here, so the failure now comes from the balance operation and
    // takes the other path: the screen does open.
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    m_service.SetFault(QStringLiteral("LogodanMalzemeBakiyeGetir"), QStringLiteral("ERP kapalı"));
    bool shown = false;
    AnswerModal([&shown](QWidget *w) {
        shown = qobject_cast<TformItemBalanceList *>(w) != nullptr;
        Tap(w, "lblButtons_Kapat");
    });
    TformItemBalanceList::BakiyeSorgula(1401, 0);
    EXPECT_TRUE(shown);
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_TRUE(m_messages.All()[0].text.startsWith(QStringLiteral("Hata :")));
}

TEST_F(ItemServices, MovementsAreListedLastFirstWithTheirLettersPutRight)
{
    // The rows differ in form as well as content: one date carries a time and the other does not,
    // one amount uses a comma and the other a point.
    m_service.SetDataSet(QStringLiteral("LogodanMalzemeHareketGetir"), QStringLiteral("HAREKET"),
                         kMovementColumns,
                         {{"F1", "2026-03-01T00:00:00", "10:00", "B1", "2", "Mərkəz", "1", "Ambar",
                           "12,5", "Satış", "11", "120.1", "Kèmal"},
                          {"F2", "2026-03-02", "11:00", "B2", "2", "Mərkəz", "1", "Ambar", "2.5",
                           "Alış", "12", "320.1", "Tedarikçi"}});
    QStringList shown;
    AnswerModal([&shown](QWidget *w) {
        auto *f = qobject_cast<TformLogoMaterialTransactions *>(w);
        ASSERT_NE(f, nullptr);
        // The look-up runs once the screen is up.
        QTRY_COMPARE_WITH_TIMEOUT(f->dxMemMalzemeHareket.RecordCount(), 2, 5000);
        MemTable &t = f->dxMemMalzemeHareket;
        for (t.First(); !t.Eof(); t.Next())
            shown << QStringLiteral("%1 %2 %3 %4")
                         .arg(t.FieldByName(QStringLiteral("FATURANO")).AsString(),
                              t.FieldByName(QStringLiteral("TARIH"))
                                  .AsDateTime()
                                  .date()
                                  .toString(Qt::ISODate),
                              t.FieldByName(QStringLiteral("AMOUNT")).DisplayText(),
                              t.FieldByName(QStringLiteral("CARI_ADI")).AsString());
        Tap(f, "lblButtons_Kapat");
    });
    TformLogoMaterialTransactions::LogodanMalzemeHareketleriGetir(1002, 0);
    ASSERT_EQ(shown.size(), 2);
    // F2 was sent second but is the later date, so it has to be listed first.
    EXPECT_EQ(shown[0], QStringLiteral("F2 2026-03-02 2,50 Tedarikçi"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("F1 2026-03-01 12,50 K")));
    // Only the disappearance of U+00E8 is checked; the letter that takes its place is left open,
    // which is why the line above stops at K.
    EXPECT_FALSE(shown[1].contains(QChar(0x00E8))) << shown[1].toStdString();
    const auto calls = m_service.RequestsFor(QStringLiteral("LogodanMalzemeHareketGetir"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fszIsyeri")), QStringLiteral("2"));
}

TEST_F(ItemServices, MovementsOfAnUnreachableHeadOfficeLeaveTheScreenEmpty)
{
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    // Starts at -1 so that a lambda that never ran cannot pass for an empty table.
    int rows = -1;
    AnswerModal([this, &rows](QWidget *w) {
        auto *f = qobject_cast<TformLogoMaterialTransactions *>(w);
        ASSERT_NE(f, nullptr);
        // The look-up starts after the screen opens, so the message is awaited before counting; an
        // immediate count would be 0 in any case and prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")),
                                 5000);
        rows = f->dxMemMalzemeHareket.RecordCount();
        Tap(f, "lblButtons_Kapat");
    });
    TformLogoMaterialTransactions::LogodanMalzemeHareketleriGetir(1002, 0);
    EXPECT_EQ(rows, 0);
}

TEST_F(ItemServices, TheBalanceWorkerGivesTheLastRowsFigure)
{
    Balances({{"1", "A", "3", "3", "1"}, {"7", "B", "4,75", "5", "1"}});
    // Starts as true so that the false expected below must have been written by the function.
    bool unreachable = true;
    // The result is TOTAL of the last row, 4.75: not the sum 7.75, not the first row's 3 and not
    // the 5 in REEL_TOTAL.
    EXPECT_DOUBLE_EQ(TformMalzemeBakiyeSorgula::fnBakiyeSorgula(1001, 0, unreachable), 4.75);
    EXPECT_FALSE(unreachable);
    const auto calls = m_service.RequestsFor(QStringLiteral("LogodanMalzemeBakiyeGetir"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fszAmbar")), QStringLiteral("7"));

    // With the server gone the worker returns 0 and raises the flag. A caller has to read the flag
    // to tell this from a true balance of 0, since no message is shown.
    m_service.Stop();
    EXPECT_DOUBLE_EQ(TformMalzemeBakiyeSorgula::fnBakiyeSorgula(1001, 0, unreachable), 0);
    EXPECT_TRUE(unreachable);
    EXPECT_TRUE(m_messages.All().isEmpty());
}

} // namespace
