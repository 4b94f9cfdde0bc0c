/*
 * Puts sales into two databases, the store and the head office, so that a quick return can be
 * looked up in either. SetUp saves the session, points it at both databases, resets the return
 * settings and inserts the items that sale lines refer to by ITEMREF. A test then adjusts a Sale
 * and its Lines and hands it to Save, which writes header, lines, serials and payments through
 * Insert and returns the header's key. The session is shared by the whole process, so TearDown
 * writes the saved copy back and publishes it.
 */
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DemoStore.h"
#include "ECRUtility.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Query.h"
#include "vuk/VukTypes.h"

// Sales stored in the store and in the head-office copy, on both engines: the
// store is the session's connection, the head office a second database.
class QuickReturnTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The copy is taken before the first change below; taken later, TearDown would restore
        // this test's settings instead of the earlier ones.
        m_session = Session();
        SetLocalConnection(&Store());
        Session().MerkezBaglantiAyarlari = HeadOffice().Settings();
        // Zero is the neutral start: no check for earlier returns and no age limit. Tests that
        // need a rule set these again and publish.
        Session().ASKQUICKRTRN = 0;
        Session().QUICKRTRNDAYLIMIT = 0;
        Session().DEFPRCLINENR = 0;
        PublishSession();
        VukHizliIadeDegerleriniTemizle();
        // The flag is read here, so a derived fixture has to set it before this SetUp runs;
        // changing it in a test body has no effect.
        if (m_demo) {
            Session().KSCODE = QStringLiteral("01");
            Session().CashierCode = QStringLiteral("0001");
            Session().YerelParaBirimiTipi = 160;
            Session().YerelParaBirimiKodu = QStringLiteral("TRY");
            PublishSession();
            QString error;
            ASSERT_TRUE(FillDemoStore(Store(), DemoStoreOptions{}, error)) << error.toStdString();
        }
        // Item 12 is the one with ITEMSTATUS 1, and the tests expect iTartiliUrun 1 on its lines
        // and 0 on those of item 11.
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME, RYNCODE, GRPCODE, "
                           "PRODUCERCODE, SUPPLIERCODE, ITEMSTATUS) VALUES "
                           "(11, 'M11', 'Ekmek', 'R1', 'G1', 'P1', 'S1', 0), "
                           "(12, 'M12', 'Peynir', 'R2', 'G2', 'P2', 'S2', 1), "
                           "(13, 'M13', 'Zeytin', 'R3', 'G3', 'P3', 'S3', 0)")));
        // Item 11 alone gets special codes, so a test can tell a filled SPECODE from an empty one.
        ASSERT_TRUE(Store().Exec(QStringLiteral(
            "INSERT INTO BV_ITMSPECODES (ITEMREF, VARIANTREF, CODE, CODE2, CODE3, CODE4, CODE5) "
            "VALUES (11, 0, 'K1', 'K2', 'K3', 'K4', 'K5')")));
        if (!m_demo) {
            // Save gives payments of type 1 the currency type 1, which these rows let the load
            // read back as USD.
            ASSERT_TRUE(Store().Exec(QStringLiteral(
                "INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE) VALUES (0, 'TRY'), (1, 'USD')")));
        }
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so nothing is left pointing at this test's
        // store.
        SetLocalConnection(nullptr);
        Session() = m_session;
        PublishSession();
        VukHizliIadeDegerleriniTemizle();
        EngineTest::TearDown();
    }

    // Tests fill this by position, so the member order is part of its interface and new members
    // belong at the end. Line{stSatis, 11, 5, 5, 2, 20, 0, 10, 8.33, 1.67, -1, 2} means net 5,
    // amount 5, price 2, VAT 20, no discount, total 10, no related line and 2 already returned.
    struct Line
    {
        int type;
        int item = 0;
        // The defaults agree with each other: a total of 10 including 20 % VAT splits into a base
        // of 8.33 and a VAT amount of 1.67.
        double net = 1, amount = 1, price = 10, vat = 20, disc1 = 0, total = 10;
        double vatBase = 8.33, vatAmount = 1.67;
        int related = -1;          // head office: the index of the item line it belongs to
        // NaN means that Save leaves the column out, which is not the same as storing a returned
        // amount of 0.
        double returned = qQNaN(); // head office: RETAMOUNT
        QString reserved;          // RESERVEDTEXT
        QStringList serials;
    };
    struct Sale
    {
        int type = 0;
        int cancelled = 0;
        // The two barcodes differ in length, 16 and 14 characters, because the look-up compares a
        // 14-character code with the second one.
        QString barcode = QStringLiteral("1234567890123456");
        QString barcode2 = QStringLiteral("12345678901234");
        QString docNo = QStringLiteral("F-1");
        QString receiptNr = QStringLiteral("R-1");
        QString ecrUid;
        QString extId;
        QString card;
        QDateTime date = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        // Made anew for each default-built Sale, but a copied Sale keeps the same GUID. A return
        // is tied to its sale by putting this value into its parent.
        QUuid guid = QUuid::createUuid();
        QUuid parent;
        int returnStatus = 0;
        QList<Line> lines = {Line{0, 11}};
        QList<std::pair<int, QString>> payments = {{0, QString()}}; // TYPE_, SERIALNO
    };

    // Inserts one row and returns its key. Names and marks come from the same pass over the map,
    // so each column meets its own parameter. A failed insert is reported but does not stop the
    // test: the result is 0, and rows stored afterwards would refer to 0.
    static qint64 Insert(Database &db, const QString &table, const QVariantMap &values)
    {
        QStringList names, marks;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            marks << QLatin1Char(':') + it.key();
        }
        Query q(db);
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key.value_or(0);
    }

    // Stores the sale in the store (BV_) or at the head office (CLNT_).
    qint64 Save(const Sale &s, bool headOffice = false)
    {
        Database &db = headOffice ? HeadOffice() : EngineTest::Store();
        const QString on = headOffice ? QStringLiteral("CLNT_") : QStringLiteral("BV_");
        // The header's figures are constants and are not summed from the lines: NETTOTAL stays 100
        // whatever the lines hold. Tests compare ZNO 17 and POINTAMOUNT 4.5 directly.
        QVariantMap h{{"TYPE_", s.type},
                      {"CANCELLED", s.cancelled},
                      {"FICHEBARCODE", s.barcode},
                      {"FICHEBARCODE2", s.barcode2},
                      {"DOCNO", s.docNo},
                      {"RECEIPTNR", s.receiptNr},
                      {"ECRUID", s.ecrUid},
                      {"EXTID", s.extId},
                      {"CUSTCARDNO", s.card},
                      {"DATE_", s.date},
                      {"CONTROLGUID", s.guid},
                      {"NETTOTAL", 100.0},
                      {"DOCSTATE", 1},
                      {"FICHETYPE", 2},
                      {"PTYPE", 3},
                      {"ZNO", 17},
                      {"POINTAMOUNT", 4.5},
                      {"KSCODE", QStringLiteral("01")}};
        if (!s.parent.isNull())
            h.insert("PARENTCONTROLGUID", s.parent);
        if (headOffice)
            h.insert("RETURNSTATUS", s.returnStatus);
        const qint64 ref = Insert(db, on + QStringLiteral("STFICHE"), h);
        QList<qint64> lineRefs;
        for (const Line &l : s.lines) {
            // Some values are built from the line so that a test can recognise them: type 4 gives
            // DISC1CODE KOD4, item 11 gives BARCODE 86911, and SALEITEMID counts 900, 901 and on.
            QVariantMap v{{"STFICHEREF", ref},
                          {"LINETYPE", l.type},
                          {"ITEMREF", l.item},
                          {"VARIANTREF", 0},
                          {"AMOUNT", l.amount},
                          {"NETAMOUNT", l.net},
                          {"PRICE", l.price},
                          {"CURRSELLPRICE", l.price},
                          {"VAT", l.vat},
                          {"DISC1", l.disc1},
                          {"TOTAL", l.total},
                          {"CURRTOTAL", l.total},
                          {"VATMATRAH", l.vatBase},
                          {"VATAMNT", l.vatAmount},
                          {"DISC1CODE", QStringLiteral("KOD%1").arg(l.type)},
                          {"BARCODE", QStringLiteral("869%1").arg(l.item)},
                          {"UNITCODE", QStringLiteral("ADET")},
                          {"SELLCURRCODE", QStringLiteral("TRY")},
                          {"SELLCURRTYPE", 0},
                          {"SELLCURRRATE", 1.0},
                          {"DELIVERYTYPE", 1},
                          {"SALEITEMID", qint64(900 + lineRefs.size())},
                          {"RESERVEDTEXT", l.reserved}};
            // The index can only name a line stored earlier in this loop. For a later one value()
            // finds nothing and yields 0.
            if (l.related >= 0)
                v.insert("RELATEDLINEREF", lineRefs.value(l.related));
            if (headOffice && !std::isnan(l.returned))
                v.insert("RETAMOUNT", l.returned);
            const qint64 lineRef = Insert(db, on + QStringLiteral("STLINE"), v);
            lineRefs << lineRef;
            for (const QString &serial : l.serials)
                Insert(db, on + QStringLiteral("SLTRANS"),
                       {{"TYPE_", 0},
                        {"STFICHEREF", ref},
                        {"STLINEREF", lineRef},
                        {"ITEMREF", l.item},
                        {"SERIALREF", 5},
                        {"SERIALNO", serial}});
        }
        // Payments are stored in list order, on which the gift cheque test relies. The account
        // number shows its origin: type 0 with serial N2 becomes PAY-0-N2, and type 1 without a
        // serial becomes PAY-1-.
        for (const auto &[type, serial] : s.payments)
            Insert(db, on + QStringLiteral("STPAYMENT"),
                   {{"STFICHEREF", ref},
                    {"TYPE_", type},
                    {"TOTAL", 50.0},
                    {"CURTOTAL", 50.0},
                    {"TRANSCURRTYPE", type == 1 ? 1 : 0},
                    {"SERIALNO", serial},
                    {"BNACCOUNTNO", QStringLiteral("PAY-%1-%2").arg(type).arg(serial)},
                    {"SENDERP", 1}});
        return ref;
    }

    ScriptedMessages m_messages;
    bool m_demo = false; // the demo store's customers, cards and parameters beside the sales

private:
    SessionValues m_session;
};
