/*
 * Runs the sales screen against a simulated cash box and counts the requests in the simulator's
 * journal. SetUp has a fixed order: the simulator starts first because its port goes into the
 * BV_ECRDEF row, and the parameters are loaded once that row and the cash box mode are in place.
 * The test then enters the same barcode twice and expects a single login.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include "DevsimHttp.h"
#include "RoutinesForms.h"
#include "SalesScreenFixture.h"
#include "ScriptedMessages.h"

#include "DeviceDates.h"
#include "DeviceParameters.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "app/FormatSettings.h"

// The cash box set to log in before every sale (CHECKCONN 0): the first item
// of a sale logs in again and the status bar shows the box's last online time.

namespace {

class CashBoxSale : public SalesScreenTest
{
protected:
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        // The scale is global, so TearDown sets it back to 1 for the tests that follow.
        DeviceTiming::SetScale(0.01);
        m_sim = std::make_unique<DevsimHttp>(
            QByteArray(R"({"replies": []})"),
            QStringList{QStringLiteral("--mode"), QStringLiteral("zmq")}, "cashbox");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        QString error;
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, ECRPWD, "
                           "TERMINALID, INTEGRATORTYPE, CHECKCONN) VALUES "
                           "(3, '127.0.0.1', :P, '1234', 'FN-0001', 1, :C)"),
            {{QStringLiteral("P"), QString::number(m_sim->Port())}, {QStringLiteral("C"), 0}},
            &error))
            << error.toStdString();
        Session().CashBoxModu = true;
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        ASSERT_TRUE(CashBoxParametreleriniYukle());
        // As the login's full connection left it.
        ECRUtilityOlustur()->CashBoxKimlikBilgileri.last_online_time =
            QStringLiteral("2026-12-16T05:45:09");
    }
    void TearDown() override
    {
        if (m_form)
            m_form->close();
        // Runs pending deferred deletions now, so a closed screen waiting for one is gone before
        // the cash box object is removed below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form = nullptr;
        ECRUtilityKaldir();
        DeviceTiming::SetScale(1);
        SalesScreenTest::TearDown();
    }

    std::unique_ptr<DevsimHttp> m_sim;
    ScriptedMessages m_messages;
};

} // namespace

TEST_P(CashBoxSale, TheFirstItemLogsInAndShowsTheLastOnlineTime)
{
    m_form = qobject_cast<TformSalesTransactions *>(
        FormGoster(QStringLiteral("TformSalesTransactions")));
    ASSERT_TRUE(m_form);
    // Opening the screen alone must not contact the box; otherwise the count after the first item
    // would prove nothing.
    EXPECT_TRUE(m_sim->Journal().isEmpty());
    QTest::keyClicks(m_form->edtEntrance, QStringLiteral("8691234010013"));
    QTest::keyClick(m_form->edtEntrance, Qt::Key_Return);

    const QList<QJsonObject> j = m_sim->Journal();
    // The size is asserted because the next line reads the first entry.
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(j[0].value(QStringLiteral("operation")).toString(), QStringLiteral("toLogin"));
    EXPECT_FALSE(CashBoxSadeceGiris);
    EXPECT_TRUE(m_messages.All().isEmpty());
    // The stored time is UTC and the panel shows local time: three hours east of UTC, 05:45:09
    // appears as 08:45:09. Converting here as well keeps the test independent of the machine's
    // time zone.
    const QDateTime local =
        UtcZamaniYerelSaateCevir(QDateTime(QDate(2026, 12, 16), QTime(5, 45, 9)));
    EXPECT_EQ(m_form->PanelMetni(3),
              QStringLiteral(" (") + FormatSettings::DateTimeToStr(local) + QStringLiteral(")"));

    // The next item belongs to the same sale: no second login.
    QTest::keyClicks(m_form->edtEntrance, QStringLiteral("8691234010013"));
    QTest::keyClick(m_form->edtEntrance, Qt::Key_Return);
    EXPECT_EQ(m_sim->Journal().size(), 1);
}

RUVO_ENGINE_TEST_SUITE(CashBoxSale);
