/*
 * Checks how a quick return made at the till is written back to the head-office sale it refers to.
 * MerkezSatisi() lays down the sale in CLNT_STFICHE and CLNT_STLINE, Iade() puts the returned
 * lines into a document, and HizliIadeMerkezeYaz() carries the amounts over. Document and sale
 * meet through the GUID kSatis and the line references, which start at 101. Durum() and Iadesi()
 * then read the return status and the returned amount from the head-office database.
 */
#include <QUuid>

#include <gtest/gtest.h>

#include "QuickReturnWriteBack.h"
#include "SalesDocument.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

const QUuid kSatis = QUuid::fromString(QStringLiteral("{6F1C2B0E-1111-4A2B-9C3D-5E6F70819203}"));

// The reading helpers expect one sale header in the table, so a test that needs a second sale has
// to delete the first.
class QuickReturnWriteBack : public EngineTest
{
protected:
    // A head-office sale: one header and its lines (NETAMOUNT, RETAMOUNT; NaN = empty).
    void MerkezSatisi(const QList<QPair<double, double>> &satirlar)
    {
        Database &db = HeadOffice();
        ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO CLNT_STFICHE (LOGICALREF, CONTROLGUID) "
                                           "VALUES (7, :G)"),
                            {{QStringLiteral("G"), kSatis}}));
        // Raised before use, so the lines get the references 101, 102 and so on, in the order of
        // the list.
        int ref = 100;
        for (const auto &[net, iade] : satirlar) {
            // NaN cannot be stored as "no value", so it becomes a null QVariant that still has the
            // type double; the column then holds NULL, which the write-back tells apart from 0.
            QVariant iadeDegeri = qIsNaN(iade) ? QVariant(QMetaType::fromType<double>()) : iade;
            ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO CLNT_STLINE (LOGICALREF, STFICHEREF, "
                                               "LINETYPE, NETAMOUNT, RETAMOUNT) "
                                               "VALUES (:R, 7, 0, :N, :A)"),
                                {{QStringLiteral("R"), ++ref},
                                 {QStringLiteral("N"), net},
                                 {QStringLiteral("A"), iadeDegeri}}));
        }
    }

    // A return on the screen: (head-office line, returned amount, line type).
    static void Iade(TSatisBelgesi &belge, const QList<std::tuple<int, double, int>> &satirlar)
    {
        belge.guidHizliIadeControlGuid = kSatis;
        // The old lines go first, so a second call on the same document describes a new return and
        // does not repeat the earlier one.
        belge.dxMemSatis.EmptyTable();
        for (const auto &[ref, net, tip] : satirlar) {
            belge.dxMemSatis.Append();
            belge.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(tip);
            belge.dxMemSatis.FieldByName(QStringLiteral("CLNTSTLINEREF")).SetValue(qint64(ref));
            belge.dxMemSatis.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(net);
            belge.dxMemSatis.Post();
        }
    }

    QVariant Deger(const QString &sql)
    {
        Query q(HeadOffice());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        // No row gives an invalid QVariant, whose isNull() is true just as for a NULL column.
        return q.Eof() ? QVariant() : q.FieldByIndex(0).Value();
    }
    QVariant Durum() { return Deger(QStringLiteral("SELECT RETURNSTATUS FROM CLNT_STFICHE")); }
    QVariant Iadesi(int ref)
    {
        return Deger(
            QStringLiteral("SELECT RETAMOUNT FROM CLNT_STLINE WHERE LOGICALREF = %1").arg(ref));
    }
};

// Returned amounts are added to what the head office already has: empty + 2 = 2, then 2 + 3 = 5.
// With 5 of 5 back the status becomes 2; a write that replaced the amount would stop at 3.
TEST_P(QuickReturnWriteBack, TwoReturnsOfOneLineAddUpAndCloseTheSale)
{
    MerkezSatisi({{5, qQNaN()}});
    TSatisBelgesi belge;
    Iade(belge, {{101, 2, 0}});
    QString hata;
    ASSERT_TRUE(HizliIadeMerkezeYaz(belge, &hata, &HeadOffice())) << hata.toStdString();
    EXPECT_DOUBLE_EQ(Iadesi(101).toDouble(), 2);
    EXPECT_TRUE(Durum().isNull()) << "partly back but no line untouched";

    Iade(belge, {{101, 3, 0}});
    ASSERT_TRUE(HizliIadeMerkezeYaz(belge, &hata, &HeadOffice())) << hata.toStdString();
    EXPECT_DOUBLE_EQ(Iadesi(101).toDouble(), 5);
    EXPECT_EQ(Durum().toInt(), 2);
}

// The first line comes back in full, 4 of 4, and the second line decides the status: a stored 0
// gives 1, an empty amount leaves the status empty.
TEST_P(QuickReturnWriteBack, ReturnStateFollowsTheUntouchedLines)
{
    struct Case
    {
        double ikinciIade; // NaN = empty
        int beklenen;      // -1 = empty
    };
    const Case cases[] = {{0, 1}, {qQNaN(), -1}};
    for (const Case &c : cases) {
        // The sale is inserted with the fixed reference 7, so the one from the previous case has
        // to go.
        HeadOffice().Exec(QStringLiteral("DELETE FROM CLNT_STLINE"));
        HeadOffice().Exec(QStringLiteral("DELETE FROM CLNT_STFICHE"));
        MerkezSatisi({{4, qQNaN()}, {6, c.ikinciIade}});
        TSatisBelgesi belge;
        // A line of another kind, one not from the head office and one with nothing
        // returned change nothing there.
        Iade(belge, {{101, 4, 0}, {0, 9, 0}, {102, 5, 2}, {102, 0, 3}});
        QString hata;
        ASSERT_TRUE(HizliIadeMerkezeYaz(belge, &hata, &HeadOffice())) << hata.toStdString();
        EXPECT_DOUBLE_EQ(Iadesi(101).toDouble(), 4);
        // The ignored rows must not even turn an empty amount into 0, as that would change the
        // status from empty to 1.
        EXPECT_EQ(Iadesi(102).isNull(), qIsNaN(c.ikinciIade));
        if (c.beklenen < 0)
            EXPECT_TRUE(Durum().isNull());
        else
            EXPECT_EQ(Durum().toInt(), c.beklenen);
    }
}

// The header table is missing, so the status cannot be written. The line starts with 1 returned;
// if its own update had stayed, it would show 1 + 2 = 3.
TEST_P(QuickReturnWriteBack, AFailureLeavesTheHeadOfficeAsItWas)
{
    MerkezSatisi({{5, 1}});
    ASSERT_TRUE(HeadOffice().Exec(QStringLiteral("DROP TABLE CLNT_STFICHE")));
    TSatisBelgesi belge;
    Iade(belge, {{101, 2, 0}});
    QString hata;
    EXPECT_FALSE(HizliIadeMerkezeYaz(belge, &hata, &HeadOffice()));
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_DOUBLE_EQ(Iadesi(101).toDouble(), 1) << "the line's share rolled back too";
}

// Called without a database, the write-back has to find the head office itself; when it cannot, it
// returns false and fills the error text, which the caller can show.
TEST_P(QuickReturnWriteBack, UnreachableHeadOfficeIsReported)
{
    TSatisBelgesi belge;
    Iade(belge, {{101, 2, 0}});
    QString hata;
    // The session has no head-office settings in a test.
    EXPECT_FALSE(HizliIadeMerkezeYaz(belge, &hata));
    EXPECT_FALSE(hata.isEmpty());
}

RUVO_ENGINE_TEST_SUITE(QuickReturnWriteBack);

} // namespace
