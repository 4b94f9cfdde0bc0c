/*
 * Rings up a table of receipts one after another on a single open sales form, pays each in cash,
 * saves it and reads the posted rows back with SQL. Each table row brings a callback that scans
 * items and applies discounts or surcharges through the fixture's helpers. The receipts share one
 * form and one document object, so each pass sets the rounding step anew, empties the messages and
 * restores the document type. Cash has to come before save, and the save has to be confirmed
 * before the newest posted receipt is queried.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QLineEdit>
#include <QTest>

#include "DocumentCodes.h"
#include "DocumentDiscounts.h"
#include "LabelButton.h"
#include "RoutinesForms.h"
#include "SalesForms.h"
#include "SalesScreenFixture.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "UnitSalesTransactions.h"
#include "db/Query.h"

// Receipts rung up, discounted and saved on the real sales screen: the posted
// header's VAT and base are the sums of its posted lines to the cent, and with
// the lines they add up to what the customer paid.

namespace {

const char *const kEkmek = "8691234010013";    // 15,00 at 1 %
const char *const kSut = "8691234010020";      // 42,50 at 1 %
const char *const kYogurt = "8691234010037";   // 89,90 at 1 %
const char *const kCay = "8691234010068";      // 265,00 at 1 %
const char *const kSu = "8691234010112";       // 12,00 at 1 %
const char *const kCikolata = "8691234010129"; // 39,90 at 10 %
const char *const kDeterjan = "8691234010136"; // 289,90 at 20 %
const char *const kHavlu = "8691234010143";    // 119,90 at 20 %

class ReceiptVat : public SalesScreenTest
{
public:
    // Public: the receipts of the table ring themselves up through them.
    void Okut(const QString &barkod)
    {
        // The saved receipt stays in view until the first scan of the next one.
        const int before =
            m_form->Belge().SatisDurumu == 0 ? 0 : m_form->Belge().dxMemSatis.RecordCount();
        QTest::keyClicks(m_form->edtEntrance, barkod);
        QTest::keyClick(m_form->edtEntrance, Qt::Key_Return);
        // Checked on each scan, because a refused barcode would otherwise leave a shorter receipt
        // whose sums still agree. With 40 saved lines in view the next scan leaves one line, which
        // is why the count then starts from 0.
        EXPECT_GT(m_form->Belge().dxMemSatis.RecordCount(), before) << barkod.toStdString();
    }
    void Okut(const char *barkod, int kez = 1)
    {
        for (int i = 0; i < kez; ++i)
            Okut(QString::fromLatin1(barkod));
    }
    // A weighed item of the scale: item code digits and grams.
    void Tart(int kod, int gram)
    {
        // Two fixed digits, five of item code and five of grams make twelve; the thirteenth is the
        // EAN-13 check digit. Tart(1, 1234) gives 270000101234, whose digits weighted 1 and 3 in
        // turn sum to 46, so the check digit is 4.
        const QString twelve = QStringLiteral("27%1%2")
                                   .arg(kod, 5, 10, QLatin1Char('0'))
                                   .arg(gram, 5, 10, QLatin1Char('0'));
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += twelve.at(i).digitValue() * (i % 2 ? 3 : 1);
        // The outer remainder turns 10 into 0 when the weighted sum is already a multiple of ten.
        Okut(twelve + QChar(u'0' + (10 - sum % 10) % 10));
    }
    // The last item line becomes the selected line.
    void SonKalemiSec()
    {
        MemTable &t = m_form->Belge().dxMemSatis;
        const int tip = t.FieldIndex(QStringLiteral("LINETYPE"));
        // Searched from the end and by type, since discount or surcharge lines may stand after the
        // item. Without an item line the cursor stays where it was.
        for (int row = t.RecordCount() - 1; row >= 0; --row) {
            if (t.ValueAt(row, tip).toInt() == stSatis) {
                t.GotoRecId(t.RecIdAt(row));
                return;
            }
        }
    }
    // Reads the row under the cursor, so SonKalemiSec() has to run first.
    double SeciliTutar()
    {
        return m_form->Belge().dxMemSatis.FieldByName(QStringLiteral("TOTAL")).AsFloat();
    }
    void Dokun(const char *label)
    {
        auto *button = m_form->findChild<LabelButton *>(QLatin1String(label));
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(button) << label;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    double Toplam(const char *alan)
    {
        MemTable &t = m_form->Belge().dxMemTotals;
        t.First();
        return t.FieldByName(QLatin1String(alan)).AsFloat();
    }
    // The values of one result row in the order of the SELECT list, which the caller unpacks by
    // position.
    QList<double> Sayilar(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QList<double> out;
        for (int i = 0; i < q.FieldCount(); ++i)
            out << q.FieldByIndex(i).AsFloat();
        return out;
    }

    ScriptedMessages m_messages;
};

// One receipt of the table: ring builds it up to the payment, and roundStep becomes the session's
// ROUNDMTD while it runs.
struct Fis
{
    const char *name;
    std::function<void(ReceiptVat &, TSatisBelgesi &)> ring;
    int roundStep = 0;
    bool iade = false;
};

} // namespace

TEST_P(ReceiptVat, TheHeaderHoldsTheSumsOfItsLinesToTheCent)
{
    // The prices include VAT: 15,00 at 1 % holds 0.1485, so forty lines rounded one by one give
    // 6.00 where 600,00 taken at once gives 5.94.
    const Fis fisler[] = {
        // Each line's VAT rounds up by almost half a cent; the rate's VAT does not.
        {"forty loaves at 1 %", [](ReceiptVat &r, TSatisBelgesi &) { r.Okut(kEkmek, 40); }},
        {"many lines at three rates, weighed ones among them",
         [](ReceiptVat &r, TSatisBelgesi &) {
             r.Okut(kSut, 7);
             r.Okut(kCikolata, 9);
             r.Tart(1, 1234);
             r.Okut(kHavlu, 6);
             r.Tart(2, 777);
             r.Okut(kSu, 11);
         }},
        {"line discounts and a line promotion",
         [](ReceiptVat &r, TSatisBelgesi &b) {
             r.Okut(kYogurt, 3);
             // Three scans make separate lines, and the discount goes to the last one alone: 12.5
             // % of 89,90 is 11.2375, which is no whole cent.
             r.SonKalemiSec();
             EXPECT_TRUE(SatirIndirimUygula(b, 12.5, r.SeciliTutar(), QStringLiteral("IND"),
                                            itMlzYuzdeInd, 0));
             r.Okut(kCikolata, 5);
             r.SonKalemiSec();
             EXPECT_TRUE(SatirIndirimUygula(b, 3.33, r.SeciliTutar(), QStringLiteral("IND"),
                                            itMlzTutarInd, 0));
             r.Okut(kEkmek, 9);
             r.Okut(kDeterjan);
             r.SonKalemiSec();
             // 15 % of 289,90 is 43.485, exactly between two cents.
             EXPECT_TRUE(SatirIndirimUygula(b, 15, r.SeciliTutar(), QStringLiteral("PRM"),
                                            itMlzYuzdeInd, 6));
         }},
        {"a document discount spread over every line",
         [](ReceiptVat &r, TSatisBelgesi &b) {
             r.Okut(kEkmek, 5);
             r.Okut(kCikolata, 4);
             r.Okut(kCay, 2);
             r.Okut(kHavlu, 3);
             r.Tart(3, 613);
             EXPECT_TRUE(
                 BelgeyeIndirimUygula(b, 7.77, QString(), itBelgeYuzdeInd, QString(), 0, 1));
         }},
        {"a line discount under a document amount discount",
         [](ReceiptVat &r, TSatisBelgesi &b) {
             r.Okut(kSut, 6);
             r.SonKalemiSec();
             EXPECT_TRUE(SatirIndirimUygula(b, 10, r.SeciliTutar(), QStringLiteral("IND"),
                                            itMlzYuzdeInd, 0));
             r.Okut(kDeterjan, 2);
             r.Okut(kCikolata, 7);
             // Applied last, so the amount is shared among lines of three VAT rates, one of them
             // already discounted.
             EXPECT_TRUE(
                 BelgeyeIndirimUygula(b, 41.17, QString(), itBelgeTutarInd, QString(), 0, 1));
         }},
        {"line and document surcharges",
         [](ReceiptVat &r, TSatisBelgesi &b) {
             r.Okut(kHavlu, 3);
             r.SonKalemiSec();
             EXPECT_TRUE(SatiraMasrafUygula(b, 3.7, r.SeciliTutar(), 20, QStringLiteral("MSR"),
                                            mtMlzYuzde));
             r.Okut(kSu, 13);
             EXPECT_TRUE(BelgeyeMasrafUygula(b, 7.99, 10, QStringLiteral("BMS"), mtBelgeTutar,
                                             QString(), 0, 1));
         }},
        {"a rounding discount taken with the cash",
         [](ReceiptVat &r, TSatisBelgesi &) {
             r.Okut(kSut, 3);
             r.Okut(kCikolata, 5);
             r.Tart(1, 2345);
             r.Okut(kHavlu, 2);
         },
         1},
    };

    m_form = qobject_cast<TformSalesTransactions *>(
        FormGoster(QStringLiteral("TformSalesTransactions")));
    ASSERT_TRUE(m_form);
    int drifted = 0;
    for (const Fis &fis : fisler) {
        SCOPED_TRACE(fis.name);
        // Set for each receipt before its first scan, so that no step carries over from the one
        // before.
        Session().ROUNDMTD = fis.roundStep;
        PublishSession();
        TSatisBelgesi &b = m_form->Belge();
        if (fis.iade)
            b.FBelgeTipi = btPerakendeSatisIadeFaturasi;
        // Payment stays out of the callback, so the in-memory VAT can be read between the last
        // line and the cash.
        fis.ring(*this, b);
        // What the receipt's own totals say, as a header of the old sums would hold it.
        const double bellekKdv = Toplam("VATTOTAL");
        Dokun("lblPayment_Nakit");
        Dokun("lblPayment_Kaydet");
        EXPECT_TRUE(m_messages.Texts().isEmpty())
            << m_messages.Texts().join(QLatin1Char('|')).toStdString();
        m_messages.Clear();
        // Stops here because the queries below take the newest receipt; after a failed save they
        // would check an earlier one.
        ASSERT_EQ(b.SatisDurumu, 0) << "not saved";

        const QString ref = QStringLiteral("(SELECT MAX(LOGICALREF) FROM BV_STFICHE)");
        // Discount types 2 and 16 are stored as positive amounts and therefore subtracted; the
        // other listed types add to the receipt. Cancelled lines, type 1, stay out of the sum.
        const auto sum = [&](const char *column) {
            return QStringLiteral("(SELECT SUM(CASE WHEN LINETYPE IN (2, 16) THEN -%1 ELSE %1 "
                                  "END) FROM BV_STLINE WHERE STFICHEREF = %2 AND LINETYPE IN "
                                  "(0, 2, 3, 4, 14, 16))")
                .arg(QLatin1String(column), ref);
        };
        const QList<double> v =
            // Each column named: the server names both sums alike.
            Sayilar(QStringLiteral("SELECT VATAMNT, VATMATRAH, NETTOTAL, %1 AS SATIRKDV, %2 AS "
                                   "SATIRMATRAH, (SELECT SUM(TOTAL) FROM BV_STPAYMENT WHERE "
                                   "STFICHEREF = %3) AS ODENEN FROM BV_STFICHE WHERE "
                                   "LOGICALREF = %3")
                        .arg(sum("VATAMNT"), sum("VATMATRAH"), ref));
        // Guards the indexing below, which reads up to v[5].
        ASSERT_EQ(v.size(), 6);
        const double kdv = v[0], matrah = v[1], net = v[2], satirKdv = v[3], satirMatrah = v[4],
                     odenen = v[5];
        // The tolerance lets floating-point noise pass but is far below a cent, so a drift of one
        // cent fails.
        EXPECT_NEAR(kdv, satirKdv, 0.001);
        EXPECT_NEAR(matrah, satirMatrah, 0.001);
        // VAT and base add up to the net the customer paid.
        EXPECT_NEAR(kdv + matrah, net, 0.001);
        EXPECT_NEAR(odenen, net, 0.001);
        // Half a cent separates a real difference between the in-memory and the posted VAT from
        // noise.
        if (std::fabs(bellekKdv - kdv) > 0.005)
            ++drifted;
        b.FBelgeTipi = btPerakendeSatisFaturasi;
    }
    // The table holds receipts whose lines used to drift from the header.
    EXPECT_GE(drifted, 3);
}

RUVO_ENGINE_TEST_SUITE(ReceiptVat);
