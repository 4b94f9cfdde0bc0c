/*
 * Prepares a store and a receipt with known figures for tests that post a sale. FillReceipt fills
 * the line, serial number, payment and totals tables of a document in memory and stores nothing
 * itself. What is in the store is read back as text with Rows, or with RowsOn over another
 * connection. DropTable takes a table away so that a step on it fails, and RestoreTable creates it
 * again.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QUuid>

#include "DemoStoreFixture.h"
#include "DemoStore.h"
#include "DocumentTables.h"
#include "SalesDocument.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TestFixtures.h"
#include "db/Query.h"

// A demo store as the session's store connection, register "01" and its cashier.
class SaleStoreTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.KSCODE = QStringLiteral("01");
        s.CashierCode = QStringLiteral("0001");
        s.CashierName = QStringLiteral("Ayşe Kasiyer");
        s.AuthGroup = QStringLiteral("Z");
        s.FIRMNR = 1;
        s.PERIODNR = 1;
        s.BRANCH = 0;
        s.WHOUSE = 0;
        s.FACTORY = 0;
        s.DEPARTMENT = 0;
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        PublishSession();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
    }
    void TearDown() override
    {
        // The session's connection must not outlast the store of this test, so it is cleared
        // before the base TearDown.
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // Rows of a query as "a|b|c" texts; numbers in their shortest form.
    QStringList Rows(const QString &sql, const SqlParams &params = {})
    {
        return RowsOn(Store(), sql, params);
    }
    QStringList RowsOn(Database &db, const QString &sql, const SqlParams &params = {})
    {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(sql, params)) << q.LastError().toStdString();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QVariant v = q.FieldByIndex(i).Value();
                const int type = v.typeId();
                // Whole numbers take the same path as fractions, so a column reads alike whether
                // an engine returns it as 1 or 1.0. Values with more than 12 digits lose the rest:
                // 1234567890123 becomes "1.23456789012e+12".
                const bool number = type == QMetaType::Double || type == QMetaType::Int ||
                                    type == QMetaType::LongLong || type == QMetaType::Short ||
                                    type == QMetaType::Float || type == QMetaType::UInt ||
                                    type == QMetaType::ULongLong;
                cells << (v.isNull() ? QStringLiteral("null")
                          : number   ? QString::number(v.toDouble(), 'g', 12)
                                     : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    int Count(const char *table)
    {
        const QStringList r = Rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        // -1 stands for a failed query, 0 for an empty table.
        return r.isEmpty() ? -1 : r.first().toInt();
    }
    qint64 Insert(const QString &sql, const SqlParams &params)
    {
        Query q(Store());
        const auto key = q.InsertReturningKey(sql, params);
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        // Without a key the test is already marked as failed; 0 only lets the caller go on.
        return key.value_or(0);
    }
    // A journal of one register: its header, two lines and a payment.
    qint64 Journal(const QString &register_)
    {
        // The header comes first because its key ties the lines and the payment to it. Each call
        // adds a new header with its own CONTROLGUID, also for a register that has one already.
        const qint64 header =
            Insert(QStringLiteral(
                       "INSERT INTO BV_TMPSTFICHE (KSCODE, OPERATIONTYPE, ERRTYPE, CONTROLGUID) "
                       "VALUES (:K, 1, 0, :G)"),
                   {{QStringLiteral("K"), register_}, {QStringLiteral("G"), QUuid::createUuid()}});
        for (int line = 1; line <= 2; ++line)
            Insert(QStringLiteral("INSERT INTO BV_TMPSTLINE (STFICHEREF, LINENR) VALUES (:R, :L)"),
                   {{QStringLiteral("R"), header}, {QStringLiteral("L"), line}});
        Insert(QStringLiteral("INSERT INTO BV_TMPSTPAYMENT (STFICHEREF, TYPE_) VALUES (:R, 0)"),
               {{QStringLiteral("R"), header}});
        return header;
    }
    void DropTable(const char *table)
    {
        QString error;
        // The rows go with the table; RestoreTable does not bring them back.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE ") + QLatin1String(table), {}, &error))
            << error.toStdString();
    }
    void RestoreTable(const char *table)
    {
        // Builds the empty table from the program's own definitions, in the dialect of the current
        // engine. The name must match exactly, capitals included: for an unknown one nothing is
        // created and nothing fails.
        for (const TableDef &t : SalesStoreTables()) {
            if (t.name != QLatin1String(table))
                continue;
            for (const QString &ddl : RenderDdl(t, Store().GetBackend())) {
                QString error;
                ASSERT_TRUE(Store().Exec(ddl, {}, &error)) << error.toStdString();
            }
        }
    }

    ScriptedMessages m_messages;
};

// The rows in FillReceipt are written without field names, so the order of these members decides
// which number lands where.
struct LineRow
{
    int lineType;
    int delivered;
    int itemRef;
    double amount, price, rate, total, vatBase, vat;
};

// An open receipt: an item with a line discount, an undelivered item (an order
// line), a payment display row, cash 28 and card 20, a serial number on the item.
inline void FillReceipt(TSatisBelgesi &b, Database &db)
{
    b.LokalBaglantiyiAyarla(&db);
    // A fresh id for each call keeps two receipts of one test apart.
    b.tmpCONTROLGUID = QUuid::createUuid();
    b.SatisDurumu = 1;
    // The figures fit together and with the totals below. Item 1 is 2 x 10 = 20 with 20 % VAT
    // inside: 20 / 1.2 = 16.67 and 3.33 VAT. The discount takes 10 % of it, -2, and item 2 adds 30
    // = 25 + 5. That gives 20 - 2 + 30 = 48 net, 16.67 - 1.67 + 25 = 40 base and 3.33 - 0.33 + 5 =
    // 8 VAT. The last row only repeats the 48 and is no part of the sum.
    const LineRow lines[] = {
        {0, 1, 1, 2, 10, 20, 20, 16.67, 3.33},
        {2, 1, 0, 0, 0, 10, -2, -1.67, -0.33},
        {0, 0, 2, 1, 30, 20, 30, 25, 5},
        {98, 1, 0, 0, 0, 0, 48, 0, 0},
    };
    QUuid firstLine;
    for (const LineRow &l : lines) {
        MemTable &t = b.dxMemSatis;
        t.Append();
        const auto set = [&](const char *f, const QVariant &v) {
            t.FieldByName(QLatin1String(f)).SetValue(v);
        };
        set("LINETYPE", l.lineType);
        set("TESLIM", l.delivered);
        set("ITEMREF", l.itemRef);
        set("AMOUNT", l.amount);
        set("NETAMOUNT", l.amount);
        set("PRICE", l.price);
        set("RATE", l.rate);
        set("TOTAL", l.total);
        set("VATMATRAH", l.vatBase);
        set("VATAMNT", l.vat);
        set("VATMATRAH_NOROUND", l.vatBase);
        set("VATAMNT_NOROUND", l.vat);
        set("CURRTOTAL", l.total);
        const QUuid guid = QUuid::createUuid();
        set("GUID", guid);
        // Only the first pass finds it null, so it keeps the GUID of item 1 for the serial number.
        if (firstLine.isNull())
            firstLine = guid;
        t.Post();
    }
    b.dxMemSLTrans.Append();
    b.dxMemSLTrans.FieldByName(QStringLiteral("TYPE_")).SetValue(0);
    b.dxMemSLTrans.FieldByName(QStringLiteral("ITEMREF")).SetValue(1);
    b.dxMemSLTrans.FieldByName(QStringLiteral("SERIALNO")).SetValue(QStringLiteral("SN-1"));
    // The serial number finds its line by GUID, so this must equal the GUID of the line with the
    // same ITEMREF.
    b.dxMemSLTrans.FieldByName(QStringLiteral("SatisGuid")).SetValue(firstLine);
    b.dxMemSLTrans.Post();

    // 28 + 20 pays exactly the net total of 48; change a line and these amounts must follow.
    for (const auto &[type, total] : {std::pair{0, 28.0}, std::pair{1, 20.0}}) {
        b.dxMemOdeme.Append();
        b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(type);
        b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(total);
        b.dxMemOdeme.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(total);
        b.dxMemOdeme.FieldByName(QStringLiteral("ECRGUID")).SetValue(QUuid::createUuid());
        b.dxMemOdeme.Post();
    }
    MemTable &tp = b.dxMemTotals;
    // The totals are one row: an existing one is edited, since a second row would leave the old
    // figures in the first.
    if (tp.IsEmpty())
        tp.Append();
    else {
        tp.First();
        tp.Edit();
    }
    // Set by hand, not summed from the lines: 50 before the discount, less 2, is 48, which is 40
    // base and 8 VAT.
    tp.FieldByName(QStringLiteral("DISCTOTAL")).SetValue(2.0);
    tp.FieldByName(QStringLiteral("Toplamlar_NetTotal")).SetValue(48.0);
    tp.FieldByName(QStringLiteral("NETTOTAL")).SetValue(48.0);
    tp.FieldByName(QStringLiteral("TOTAL")).SetValue(50.0);
    tp.FieldByName(QStringLiteral("VATTOTAL")).SetValue(8.0);
    tp.FieldByName(QStringLiteral("VATMATRAHTOTAL")).SetValue(40.0);
    tp.FieldByName(QStringLiteral("NETTOTAL_NOROUNDDOVIZ")).SetValue(48.0);
    tp.Post();
}
