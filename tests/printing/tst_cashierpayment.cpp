/*
 * Writes one cashier's day into the payment tables and follows it through the system totals, the
 * cash-up screen and the printed report. Gun builds the day from Belge, Odeme and Fis, which all
 * go through Insert, and the reading functions then pick out the cashier's records with m_ortam,
 * taken from the session in SetUp. The expected figures are hand-calculated from the amounts in
 * Gun, so changing one of them moves the totals, the card rows and the screen texts together. The
 * calculation test works without a store, and the last test checks the reports menu and the rights
 * that guard its items.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>

#include "CashierPaymentReport.h"
#include "GridView.h"
#include "ModalHelpers.h"
#include "PrintingFixture.h"
#include "UnitCashierPaymentRpt.h"
#include "UnitNumpad.h"
#include "UnitReportsMenu.h"
#include "UnitUserReportsList.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "memdata/MemTable.h"
#include "report/ReportBuiltIn.h"

// The cashier cash-up: one cashier's day on the store (cash sales and a
// return, card payments on two bank accounts in two currencies, a gift card,
// till cash in and out, installment collections, cash and card slips), the
// system's figures read from it, the handed-over amounts typed into the
// screen's grids, and the print read back from the PDF.
class CashierPayment : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        // These values must be set before m_ortam is taken from the session below. Cashier 7 and
        // till 12 are also the defaults written by Odeme and Fis, so the records of the day match
        // this session.
        SessionValues &s = Session();
        s.CashierCode = QStringLiteral("7");
        s.CashierName = QStringLiteral("Ayşe Kasiyer");
        s.KSCODE = QStringLiteral("12");
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TL");
        m_ortam = TKasiyerHesapOrtami::Oturumdan();
        // The records are dated 5 March 2026. With another current day the figures would not
        // match, so the test stops here with one clear failure; a fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_EQ(m_ortam.Bugun, QDate(2026, 3, 5));

        // CARDREF is the number that payments and slips carry in BNACCREF. It is how a card row
        // gets its account code, so account 12 appears as BNK.002.
        Insert("BV_CARDS",
               {{"TYPE_", 4}, {"CARDREF", 11}, {"CODE", "BNK.001"}, {"NAME", "Garanti Şube POS"}});
        Insert("BV_CARDS",
               {{"TYPE_", 4}, {"CARDREF", 12}, {"CODE", "BNK.002"}, {"NAME", "Akbank USD"}});
        Insert("BV_CARDS",
               {{"TYPE_", 4}, {"CARDREF", 13}, {"CODE", "BNK.003"}, {"NAME", "Ziraat"}});
        // The same reference of another kind of card is no bank account.
        Insert("BV_CARDS", {{"TYPE_", 6}, {"CARDREF", 12}, {"CODE", "KART"}, {"NAME", "Kart"}});
        // The rows of TYPE_ 1 tie a currency number to its code: 160 is TL, marked as local, and 1
        // is USD. Payments store only the number.
        Insert("BV_CURRENCYLIST",
               {{"TYPE_", 1}, {"CURRTYPE", 160}, {"CURRCODE", "TL"}, {"LOCALCURRTYPE", 1}});
        Insert("BV_CURRENCYLIST",
               {{"TYPE_", 1}, {"CURRTYPE", 1}, {"CURRCODE", "USD"}, {"LOCALCURRTYPE", 0}});
        Insert("BV_CURRENCYLIST", {{"TYPE_", 2}, {"CURRTYPE", 1}, {"CURRCODE", "USD"}});
        // EUR has a row of TYPE_ 2 only and no exchange rate. The screen still offers it as a
        // reporting currency, and that gives the test its case of a missing rate.
        Insert("BV_CURRENCYLIST", {{"TYPE_", 2}, {"CURRTYPE", 20}, {"CURRCODE", "EUR"}});
        // Two rates for the same currency: the screen must take the later one, 32.5, and not this
        // one. The card rows use neither, as they keep the rate stored with each payment.
        Insert("BV_EXCHANGE", {{"CURCODE", "USD"},
                               {"RATES1", 30.0},
                               {"EDATE", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
        Insert("BV_EXCHANGE", {{"CURCODE", "USD"},
                               {"RATES1", 32.5},
                               {"EDATE", QDateTime(QDate(2026, 3, 4), QTime(0, 0))}});
    }
    void TearDown() override
    {
        // Switches to a cashier code that Hak never writes and loads the rights again, so that the
        // rights of one test do not carry over to the next. This needs the store, hence the place
        // before the base tear-down.
        Session().CashierCode = QStringLiteral("nobody");
        YetkileriYukle(&Store());
        PrintingTest::TearDown();
    }

    // Builds the column list and the named placeholders from the map keys, so each value is bound
    // by its name. Table and column names go into the SQL text as they are and must be literals of
    // the test. On failure the test is marked as failed and 0 is returned, which Odeme would take
    // as "no document".
    qint64 Insert(const char *table, const QVariantMap &values)
    {
        QStringList columns, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QLatin1Char(':') + it.key();
        }
        Query q(Store());
        const auto key =
            q.InsertReturningKey(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(QLatin1String(table), columns.join(QLatin1Char(',')),
                                          marks.join(QLatin1Char(','))),
                                 values);
        EXPECT_TRUE(key.has_value()) << table << " " << q.LastError().toStdString();
        return key.value_or(0);
    }

    QDateTime Bugun(int hour = 10) const { return QDateTime(QDate(2026, 3, 5), QTime(hour, 0)); }

    // In this day type 0 is a sale and 2 a return; cancelled is 0 for a valid document, 1 for a
    // cancelled and 2 for a held one. The returned key links payments to the document through
    // STFICHEREF.
    qint64 Belge(int type, int cancelled = 0)
    {
        return Insert("BV_STFICHE",
                      {{"TYPE_", type}, {"CANCELLED", cancelled}, {"DATE_", Bugun()}});
    }
    // A payment of the cashier (or of `cashier`) today; `doc` 0 for none.
    void Odeme(qint64 doc, int type, int paymentType, double total, int bank = 0, int currType = 0,
               double rate = 0, double currTotal = -1, const QString &cashier = QStringLiteral("7"),
               const QDateTime &date = {}, const QString &till = QStringLiteral("12"))
    {
        // A negative currTotal, the default, stores the total as the currency amount as well. An
        // explicit 0 is kept, which is how Gun writes a payment without a currency amount. An
        // invalid date becomes today at 10:00.
        Insert("BV_STPAYMENT", {{"STFICHEREF", doc},
                                {"TYPE_", type},
                                {"PAYMENTTYPE", paymentType},
                                {"TOTAL", total},
                                {"BNACCREF", bank},
                                {"TRANSCURRTYPE", currType},
                                {"TRANSCURRRATE", rate},
                                {"CURTOTAL", currTotal < 0 ? total : currTotal},
                                {"CASHIERCODE", cashier},
                                {"KSCODE", till},
                                {"DATE_", date.isValid() ? date : Bugun()}});
    }
    // For slips, type 0 is cash and 1 is card, and payment type 1 is money in and 2 money out. The
    // date is stored at midnight with the time in its own column. No currency amount is stored, so
    // a reader has to derive it from the total and the rate.
    void Fis(int type, int paymentType, double total, int bank = 0, int currType = 0,
             double rate = 0, const QDate &date = QDate(2026, 3, 5))
    {
        Insert("BV_CLFICHE", {{"TYPE_", type},
                              {"PAYMENTTYPE", paymentType},
                              {"TOTAL", total},
                              {"BNACCREF", bank},
                              {"TRANSCURRTYPE", currType},
                              {"TRANSCURRRATE", rate},
                              {"CASHIERCODE", "7"},
                              {"KSCODE", "12"},
                              {"TIME", "11:00:00"},
                              {"DATE_", QDateTime(date, QTime(0, 0))}});
    }

    // The cashier's day, and what must not count: another cashier, yesterday,
    // a cancelled and a held document.
    void Gun()
    {
        const qint64 satis = Belge(0);
        Odeme(satis, 0, 1, 100);
        Odeme(satis, 1, 1, 50, 11);
        const qint64 dovizli = Belge(0);
        Odeme(dovizli, 1, 1, 300, 12, 1, 30, 10); // 10 USD at 30
        // The refund has payment type 2, money out, so its 20 is taken off the cash total.
        const qint64 iade = Belge(2);
        Odeme(iade, 0, 2, 20);
        const qint64 hediye = Belge(0);
        // Type 5 is the gift card payment. It has a figure of its own and is also part of the cash
        // total.
        Odeme(hediye, 5, 1, 40);
        // The records that must not count have conspicuous amounts (999, 888, 555, 444 and 1000),
        // so a total that is off by one of them points straight at the filter that let it in.
        Odeme(Belge(0, 1), 0, 1, 999); // cancelled
        Odeme(Belge(0, 2), 0, 1, 888); // held
        Odeme(satis, 0, 1, 555, 0, 0, 0, -1, QStringLiteral("8"));
        // One minute before midnight, so this checks the lower edge of the day as well as the
        // date.
        Odeme(satis, 0, 1, 444, 0, 0, 0, -1, QStringLiteral("7"),
              QDateTime(QDate(2026, 3, 4), QTime(23, 59)));
        Odeme(Belge(0), 0, 1, 60, 0, 0, 0, -1, QStringLiteral("7"), Bugun(18),
              QStringLiteral("99")); // another till of the store
        // These four payments belong to no document: 12 is till cash in, 13 till cash out, 14 a
        // cash collection and 15 a card collection. A query that demands a document would lose
        // them.
        Odeme(0, 12, 1, 25);
        Odeme(0, 13, 2, 5);
        Odeme(0, 14, 1, 30);
        Odeme(0, 15, 1, 60, 13, 0, 0, 0); // no currency amount: a local row
        Fis(0, 1, 15);
        Fis(0, 2, 8);
        // The slip stores 70 in local money and the rate 35, so the card row's 2 USD is worked out
        // as 70 / 35.
        Fis(1, 1, 70, 12, 1, 35); // 2 USD at 35
        Fis(0, 1, 1000, 0, 0, 0, QDate(2026, 3, 4));
    }

    // Each character of auth stands for one right, counted from 1, and '1' denies it. The user row
    // has to be written before the rights are loaded, since loading reads it from the store.
    void Hak(const QString &auth, const QString &group = QString())
    {
        Insert("BV_USERS", {{"TYPE_", 2}, {"CODE", Session().CashierCode}, {"AUTH", auth}});
        Session().AuthGroup = group;
        YetkileriYukle(&Store());
    }

    TKasiyerHesapOrtami m_ortam;
};

TEST_P(CashierPayment, TheSystemFiguresOfTheCashiersDay)
{
    Gun();
    TKasiyerSistemToplamlari t;
    ASSERT_TRUE(KasiyerSistemToplamlariniOku(Store(), m_ortam, t));
    EXPECT_DOUBLE_EQ(t.NakitDetay, 160); // 100 + 60 of the other till
    EXPECT_DOUBLE_EQ(t.NakitIade, 20);
    EXPECT_DOUBLE_EQ(t.HediyeKarti, 40);
    EXPECT_DOUBLE_EQ(t.NakitGiris, 25);
    EXPECT_DOUBLE_EQ(t.NakitCikis, 5);
    EXPECT_DOUBLE_EQ(t.NakitTahsilat, 45); // 30 collected + 15 on a slip
    EXPECT_DOUBLE_EQ(t.NakitOdeme, 8);
    // 160 - 20 + 40 + 25 - 5 + 30 + 15 - 8
    EXPECT_DOUBLE_EQ(t.Nakit, 237);
    // 50 + 300 by card, 60 collected by card, 70 on a card slip
    EXPECT_DOUBLE_EQ(t.KrediKarti, 480);
    EXPECT_DOUBLE_EQ(t.GenelToplam(), 717);

    MemTable cards;
    // Creates the fields first; the read that follows only adds rows to them.
    KasiyerKrediKartiTablosunuKur(cards);
    ASSERT_TRUE(KasiyerKartSatirlariniOku(Store(), m_ortam, cards));
    struct Row
    {
        QString code, currency;
        double pos, rate, local;
    };
    // Largest "Pos Tutar" first; a row without a currency amount in local money.
    const QList<Row> expected = {{QStringLiteral("BNK.003"), QStringLiteral("TL"), 60, 1, 60},
                                 {QStringLiteral("BNK.001"), QStringLiteral("TL"), 50, 0, 50},
                                 {QStringLiteral("BNK.002"), QStringLiteral("USD"), 10, 30, 300},
                                 {QStringLiteral("BNK.002"), QStringLiteral("USD"), 2, 35, 70}};
    // The two USD rows stay separate because their rates, 30 and 35, differ. BNK.001 keeps its
    // stored rate of 0, while BNK.003, without a currency amount, falls back to rate 1. The local
    // amounts 60 + 50 + 300 + 70 add up to the 480 of the card total. ASSERT guards expected[i] in
    // the loop below.
    ASSERT_EQ(cards.RecordCount(), expected.size());
    int i = 0;
    for (cards.First(); !cards.Eof(); cards.Next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards.FieldByName(QStringLiteral("CODE")).AsString(), expected[i].code);
        EXPECT_EQ(cards.FieldByName(QStringLiteral("CURRCODE")).AsString(), expected[i].currency);
        EXPECT_DOUBLE_EQ(cards.FieldByName(QStringLiteral("ORGCURRTOTAL")).AsFloat(),
                         expected[i].pos);
        EXPECT_DOUBLE_EQ(cards.FieldByName(QStringLiteral("CURRRATE")).AsFloat(), expected[i].rate);
        EXPECT_DOUBLE_EQ(cards.FieldByName(QStringLiteral("ORGLOCALTOTAL")).AsFloat(),
                         expected[i].local);
        // CURRTOTAL holds what the cashier hands over, so it is 0 until somebody types it in.
        EXPECT_DOUBLE_EQ(cards.FieldByName(QStringLiteral("CURRTOTAL")).AsFloat(), 0);
    }
}

TEST_P(CashierPayment, ACashierWithoutRecordsAndATillCashOutBeyondTheCash)
{
    TKasiyerSistemToplamlari t;
    // No records is not an error: the read succeeds and leaves zeros.
    ASSERT_TRUE(KasiyerSistemToplamlariniOku(Store(), m_ortam, t));
    EXPECT_EQ(t.Nakit, 0);
    EXPECT_EQ(t.KrediKarti, 0);
    MemTable cards;
    KasiyerKrediKartiTablosunuKur(cards);
    ASSERT_TRUE(KasiyerKartSatirlariniOku(Store(), m_ortam, cards));
    EXPECT_EQ(cards.RecordCount(), 0);

    Odeme(Belge(0), 0, 1, 10);
    Odeme(0, 13, 2, 50);
    ASSERT_TRUE(KasiyerSistemToplamlariniOku(Store(), m_ortam, t));
    // 10 in sales less 50 taken out. The cash figure may go below zero and is not cut off at 0.
    EXPECT_DOUBLE_EQ(t.Nakit, -40);
    EXPECT_DOUBLE_EQ(t.NakitCikis, 50);
}

TEST_P(CashierPayment, AFailingQueryShowsItsMessageAndAddsNothing)
{
    Gun();
    // Only the slips live in this table, so the payment queries still work and just the part that
    // reads slips fails.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_CLFICHE")));
    TKasiyerSistemToplamlari t;
    EXPECT_FALSE(KasiyerSistemToplamlariniOku(Store(), m_ortam, t));
    // What was read from the payments stays although the call returns false. Cash loses the slips'
    // +15 and -8 and becomes 230, and cards lose the slip of 70, leaving 410.
    EXPECT_DOUBLE_EQ(t.Nakit, 237 - 15 + 8) << "the slips add nothing";
    EXPECT_DOUBLE_EQ(t.KrediKarti, 410);
    ASSERT_FALSE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_messages.All().constFirst().text.startsWith(QStringLiteral("Hata :")))
        << m_messages.All().constFirst().text.toStdString();

    m_messages.Clear();
    MemTable cards;
    KasiyerKrediKartiTablosunuKur(cards);
    EXPECT_FALSE(KasiyerKartSatirlariniOku(Store(), m_ortam, cards));
    // Unlike the totals, the card table gets no rows at all, not even those of the payments.
    EXPECT_EQ(cards.RecordCount(), 0);
    EXPECT_EQ(m_messages.All().size(), 1);
}

// Stored local values, shown ones in the reporting currency, the totals in step.
TEST(CashierPaymentCalculation, ShownValuesFollowTheRateAndTheTotalsStayInStep)
{
    using H = TKasiyerHesapAlmaHesabi;
    TKasiyerSistemToplamlari t;
    t.Nakit = 650;
    t.KrediKarti = 325;
    H h;
    h.SistemToplamlariniYaz(t);
    h.KasiyerNakitYaz(600);
    h.KasiyerKartYaz(325);
    struct Case
    {
        double rate, cash, total, handed, diff;
    } cases[] = {
        {1, 650, 975, 925, 50}, {32.5, 20, 30, 28.461538461538463, 50 / 32.5}, {0, 0, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        // The same object goes through all the rates. With 32.5 the cash shows 650 / 32.5 = 20 and
        // the total 975 / 32.5 = 30. A rate of 0 shows zeros instead of dividing, and the stored
        // difference is still 50 afterwards because only the shown values are converted.
        h.KurYaz(c.rate);
        EXPECT_DOUBLE_EQ(h.Gosterilen(H::Nakit), c.cash);
        EXPECT_DOUBLE_EQ(h.Gosterilen(H::GenelToplam), c.total);
        EXPECT_DOUBLE_EQ(h.Gosterilen(H::KasiyerToplam), c.handed);
        EXPECT_DOUBLE_EQ(h.Gosterilen(H::Fark), c.diff);
        EXPECT_DOUBLE_EQ(h.Saklanan(H::Fark), 50) << "stored values stay in local money";
    }
}

// The screen opened on the day: the figures, the keypad typing into cells, the
// reporting currency and the print.
TEST_P(CashierPayment, TheScreenCountsTheHandedOverMoneyAndPrintsTheDifference)
{
    Gun();
    // The print looks for a stored design of type 14, so the built-in layout is stored as one.
    Dizayn(14, QStringLiteral("Kasiyer Hesap Alma"),
           report::BuiltInLayoutXml(QStringLiteral("cashierpayment")));
    // Created after Gun, because the form brings its figures with it when it opens.
    TformCashierPaymentRpt form;
    form.show();
    QApplication::processEvents();
    using H = TKasiyerHesapAlmaHesabi;
    const auto shown = [&](H::Alan a) { return form.Kutu(a)->text(); };
    EXPECT_EQ(shown(H::Nakit), QStringLiteral("237,00"));
    EXPECT_EQ(shown(H::KrediKarti), QStringLiteral("480,00"));
    EXPECT_EQ(shown(H::GenelToplam), QStringLiteral("717,00"));
    EXPECT_EQ(shown(H::TahsilatNakitDetay), QStringLiteral("45,00"));
    // Nothing has been handed over yet, so the difference equals the whole total.
    EXPECT_EQ(shown(H::Fark), QStringLiteral("717,00"));
    EXPECT_EQ(form.findChild<QGroupBox *>(QStringLiteral("grpToplamlar"))->title(),
              QStringLiteral("Toplamlar (TL)"));
    // The screen starts with 50 empty banknote rows. They can be filled in any order, and the
    // print later leaves out those still empty.
    EXPECT_EQ(form.dxMemBanknot.RecordCount(), 50);
    EXPECT_EQ(form.dxMemKrediKarti.RecordCount(), 4);
    EXPECT_EQ(form.qryDovizLookup,
              (QStringList{QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")}));

    // A count and a face value typed through the keypad into the first row.
    const auto typeInto = [&](GridView *grid, int row, const QString &field, const QString &keys) {
        // Making the cell current opens its editor, but only once events have been processed. The
        // keypad must by then be aimed at that very editor, or the digits would end up in another
        // field.
        const QModelIndex index = grid->model()->index(row, grid->ColumnOfField(field));
        grid->setCurrentIndex(index);
        QApplication::processEvents();
        ASSERT_TRUE(grid->IsCellEditing()) << field.toStdString();
        ASSERT_EQ(form.frmNumpad1->xActiveControl.data(), grid->indexWidget(index));
        for (QChar c : keys) {
            // The labels are numbered by position, so the digit 0 is on number 10 while 1 to 9
            // match their own numbers.
            auto *key = form.frmNumpad1->findChild<QLabel *>(
                c == QLatin1Char('\n')  ? QStringLiteral("lblOzel_Enter")
                : c == QLatin1Char('0') ? QStringLiteral("lblNormal_10")
                                        : QStringLiteral("lblNormal_") + c);
            ASSERT_NE(key, nullptr) << QString(c).toStdString();
            QTest::mouseClick(key, Qt::LeftButton);
            QApplication::processEvents();
        }
        // Enter stores the value and moves to the next cell, and this can post further events, so
        // several rounds are run before anything is checked.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    // An ASSERT inside the lambda ends only the lambda. The surrounding macro ends the test too,
    // so nothing further is typed into the wrong cell.
    ASSERT_NO_FATAL_FAILURE(typeInto(form.grdBanknot, 0, QStringLiteral("AMOUNT"), "3\n"));
    EXPECT_EQ(form.grdBanknot->currentIndex().column(),
              form.grdBanknot->ColumnOfField(QStringLiteral("CURRCODE")))
        << "Enter goes on to the next cell";
    ASSERT_NO_FATAL_FAILURE(typeInto(form.grdBanknot, 0, QStringLiteral("CONVFACT"), "200\n"));
    ASSERT_NO_FATAL_FAILURE(typeInto(form.grdBanknot, 1, QStringLiteral("AMOUNT"), "1\n"));
    ASSERT_NO_FATAL_FAILURE(typeInto(form.grdBanknot, 1, QStringLiteral("CONVFACT"), "7\n"));
    // 3 x 200 from the first row and 1 x 7 from the second.
    EXPECT_EQ(shown(H::KasiyerNakit), QStringLiteral("607,00"));
    // Row 1 is BNK.001, since the rows are sorted by amount and BNK.003 with 60 comes first.
    ASSERT_NO_FATAL_FAILURE(typeInto(form.grdKrediKarti, 1, QStringLiteral("CURRTOTAL"), "50\n"));
    EXPECT_EQ(shown(H::KasiyerKK), QStringLiteral("50,00"));
    EXPECT_EQ(shown(H::KasiyerToplam), QStringLiteral("657,00"));
    // 717 by the system less 657 handed over, that is 607 in cash and 50 by card.
    EXPECT_EQ(shown(H::Fark), QStringLiteral("60,00"));

    // Letters are refused: the cell keeps its value.
    {
        GridView *g = form.grdBanknot;
        const QModelIndex index = g->model()->index(0, g->ColumnOfField(QStringLiteral("AMOUNT")));
        g->setCurrentIndex(index);
        QApplication::processEvents();
        // The keys go to the focused editor inside the cell, not to the grid itself.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // FieldByName reads the current record, so the table has to be put on the first row before
        // the check.
        form.dxMemBanknot.First();
        EXPECT_DOUBLE_EQ(form.dxMemBanknot.FieldByName(QStringLiteral("AMOUNT")).AsFloat(), 3);
    }

    // Banknotes of a foreign currency count at its latest rate.
    {
        GridView *g = form.grdBanknot;
        const QModelIndex index =
            g->model()->index(1, g->ColumnOfField(QStringLiteral("CURRCODE")));
        g->setCurrentIndex(index);
        QApplication::processEvents();
        auto *combo = qobject_cast<QComboBox *>(g->indexWidget(index));
        ASSERT_NE(combo, nullptr);
        // Setting the text alone does not finish the edit; the Return key below does, and only
        // then is the row's local value worked out again.
        combo->setCurrentText(QStringLiteral("USD"));
        QTest::keyClick(combo, Qt::Key_Return);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(shown(H::KasiyerNakit), QStringLiteral("827,50")); // 600 + 7 x 32,5
    }

    // The reporting currency: USD at 32,5, EUR without a rate.
    form.cmbDoviz->setCurrentIndex(form.cmbDoviz->findText(QStringLiteral("EUR")));
    // There is no EUR rate, so the rate is 0 and the amounts show as zero. The stored local
    // amounts are untouched, as the switch to USD proves.
    EXPECT_EQ(shown(H::Nakit), QStringLiteral("0,00"));
    EXPECT_EQ(shown(H::Fark), QStringLiteral("0,00"));
    form.cmbDoviz->setCurrentIndex(form.cmbDoviz->findText(QStringLiteral("USD")));
    EXPECT_EQ(form.findChild<QGroupBox *>(QStringLiteral("grpNakitDetay"))->title(),
              QStringLiteral("Nakit Detayı (USD)"));
    EXPECT_EQ(form.currEdtKur->text(), QStringLiteral("32,50"));
    EXPECT_EQ(shown(H::GenelToplam), QStringLiteral("22,06")); // 717 / 32,5
    const QString fark = shown(H::Fark);
    // The handed-over side is now 827,50 in cash and 50 by card. The text is kept to be compared
    // with the print, which must show the same figure.
    EXPECT_EQ(fark, QStringLiteral("-4,94")); // (717 - 877,5) / 32,5

    form.edtAciklama->setText(QStringLiteral("Akşam sayımı"));
    // setText does not emit textEdited, which Qt reserves for edits made by the user, so the
    // signal is sent by hand for the form to notice the note.
    Q_EMIT form.edtAciklama->textEdited(form.edtAciklama->text());
    Tap(&form, "lblButtons_Yazdir");
    const QStringList printed = BasilanMetinler();
    ASSERT_EQ(printed.size(), 1);
    const QString pdf = printed.constFirst();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Fark Toplami ") + fark)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Genel Toplam 22,06"))) << pdf.toStdString();
    // Either spelling will do, because this test does not set whether the letters are folded.
    EXPECT_TRUE(pdf.contains(QStringLiteral("Aksam sayimi")) ||
                pdf.contains(QStringLiteral("Akşam sayımı")))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("BNK.002"))) << pdf.toStdString();
    // The counted rows only, each in its own currency.
    EXPECT_TRUE(pdf.contains(QStringLiteral("Banknot 3x 200,00 TL 600,00 1x 7,00 USD 7,00 Kredi")))
        << pdf.toStdString();
    // Back to the local currency: the local amounts again.
    form.cmbDoviz->setCurrentIndex(0);
    // The difference is again 717 - 877,5 in local money, so going through EUR and USD has cost no
    // precision.
    EXPECT_EQ(shown(H::Fark), QStringLiteral("-160,50"));
}

// What goes into the print: totals from the shown values, rows of 0 left out,
// codes and names folded for a printer without Turkish letters.
TEST_P(CashierPayment, ThePrintLeavesOutEmptyRowsAndFoldsForPrintersWithoutTurkishLetters)
{
    MemTable banknotes, cards, totals;
    KasiyerBanknotTablosunuKur(banknotes);
    BanknotSatirlariniHazirla(banknotes, QStringLiteral("TL"));
    KasiyerKrediKartiTablosunuKur(cards);
    KasiyerToplamTablosunuKur(totals);
    // A row can be changed only between Edit and Post.
    banknotes.First();
    banknotes.Edit();
    banknotes.FieldByName(QStringLiteral("AMOUNT")).SetValue(2.0);
    banknotes.FieldByName(QStringLiteral("CONVFACT")).SetValue(50.0);
    // Not a real currency code; it is used because its "Ü" shows whether codes are folded.
    banknotes.FieldByName(QStringLiteral("CURRCODE")).SetValue(QStringLiteral("TÜRK"));
    // Called before Post, so the local value of 2 x 50 = 100 is saved with the same edit.
    BanknotSatiriniHesapla(banknotes);
    banknotes.Post();
    // The first row has 50 by the system and nothing handed over, the second nothing by the system
    // and 25 handed over. Only the first is printed, yet the 25 still counts in the cashier's
    // total.
    cards.AppendRows({{QStringLiteral("BNK.001"), QStringLiteral("Garanti Şube"), 50.0, 0.0,
                       QStringLiteral("TL"), 1.0, 0.0, 50.0},
                      {QStringLiteral("BNK.009"), QStringLiteral("Boş"), 0.0, 25.0,
                       QStringLiteral("TL"), 1.0, 25.0, 0.0}});
    TKasiyerHesapAlmaHesabi h;
    TKasiyerSistemToplamlari t;
    t.Nakit = 120;
    t.KrediKarti = 50;
    h.SistemToplamlariniYaz(t);
    // 100 in banknotes and 25 by card make the 125 expected below; the system's 120 + 50 less that
    // leaves the difference of 45.
    h.KasiyerNakitYaz(YerelToplam(banknotes));
    h.KasiyerKartYaz(YerelToplam(cards));
    ToplamSatiriniYaz(totals, h, m_ortam, QStringLiteral("not"));

    for (bool fold : {false, true}) {
        SCOPED_TRACE(fold);
        const TRaporTasarimi r = KasiyerHesapAlmaRaporu(totals, cards, banknotes, fold);
        const report::Pipeline *b = r.Veri.Find(QStringLiteral("Banknot"));
        const report::Pipeline *k = r.Veri.Find(QStringLiteral("KrediKarti"));
        const report::Pipeline *top = r.Veri.Find(QStringLiteral("Toplamlar"));
        // Find gives a pointer that is used right away, so a missing pipeline has to stop the test
        // here.
        ASSERT_TRUE(b && k && top);
        for (const report::Pipeline *p : {b, k, top})
            EXPECT_EQ(p->fields.constFirst().name, QStringLiteral("RecId"));
        ASSERT_EQ(b->rows.size(), 1);
        ASSERT_EQ(k->rows.size(), 1);
        EXPECT_EQ(b->rows[0][b->FieldIndex(QStringLiteral("CURRCODE"))].toString(),
                  fold ? QStringLiteral("TURK") : QStringLiteral("TÜRK"));
        EXPECT_EQ(k->rows[0][k->FieldIndex(QStringLiteral("NAME"))].toString(),
                  fold ? QStringLiteral("Garanti Sube") : QStringLiteral("Garanti Şube"));
        const QVariantList &row = top->rows.at(0);
        const auto v = [&](const char *f) {
            return row.at(top->FieldIndex(QString::fromLatin1(f))).toDouble();
        };
        EXPECT_DOUBLE_EQ(v("TOTALS_CASH") + v("TOTALS_CREDITCARD"), v("TOTALS_TOTAL"));
        EXPECT_DOUBLE_EQ(v("TOTALS_TOTAL") - v("CASHIER_TOTAL"), v("DIFF_TOTAL"));
        EXPECT_DOUBLE_EQ(v("CASHIER_TOTAL"), 125);
        EXPECT_DOUBLE_EQ(v("DIFF_TOTAL"), 45);
        // Expected in both passes: folding covers codes and names in the rows, but not the
        // cashier's name.
        EXPECT_EQ(row.at(top->FieldIndex(QStringLiteral("CASHIERNAME"))).toString(),
                  QStringLiteral("Ayşe Kasiyer"));
    }
}

// The reports menu: seven items, eight while e-archive sending is on; the
// rights of the two guarded items.
TEST_P(CashierPayment, TheReportsMenuShowsItsItemsAndChecksTheRights)
{
    for (bool arsiv : {false, true}) {
        SCOPED_TRACE(arsiv);
        // Set before the menu is created, because the menu decides by this value which items it
        // shows.
        Session().EArsivGonderimAcik = arsiv;
        TformReportsMenu menu;
        menu.show();
        QApplication::processEvents();
        EXPECT_EQ(menu.size(), QSize(603, 454));
        int shown = 0;
        for (QLabel *l : menu.findChildren<QLabel *>()) {
            // isVisible is true only while the menu itself is shown. The exit item has the same
            // name prefix but is not a report, so it is not counted.
            if (l->objectName().startsWith(QStringLiteral("lblMenu_")) && l->isVisible() &&
                l->objectName() != QStringLiteral("lblMenu_Cikis"))
                ++shown;
        }
        EXPECT_EQ(shown, arsiv ? 8 : 7);
        EXPECT_EQ(menu.lblMenu_KasiyerHspAlma->font().pixelSize(), 17);
        EXPECT_TRUE(menu.lblMenu_KasiyerHspAlma->font().bold());
    }

    // A rights list of 20: right 15 denied, 51 passes beyond the list.
    QString auth(20, QLatin1Char('0'));
    // Index 14 is right 15, as the rights are counted from 1.
    auth[14] = QLatin1Char('1');
    Hak(auth);
    TformReportsMenu menu;
    menu.show();
    QApplication::processEvents();
    Tap(&menu, "lblMenu_GenelSatRpr");
    // A denied item gives the message and leaves the menu open.
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Bu işlem için yetkili değilsiniz.")));
    EXPECT_TRUE(menu.isVisible());
    m_messages.Clear();
    bool opened = false;
    // The answer has to be arranged before the tap, which does not return until the opened form is
    // closed. The flag proves that the form really appeared.
    AnswerModalOf<TformCashierPaymentRpt>([&](TformCashierPaymentRpt *f) {
        opened = true;
        EXPECT_EQ(f->width(), f->screen()->geometry().width()) << "it fills the screen";
        Tap(f, "lblButtons_Kapat");
    });
    // This item needs right 51. The list has only 20 characters, and a right beyond its end is
    // granted.
    Tap(&menu, "lblMenu_KasiyerHspAlma");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(m_messages.All().isEmpty());

    // Group "Z" passes both, whatever its list says.
    Session().AuthGroup = QStringLiteral("Z");
    bool filtered = false;
    AnswerModal([&](QWidget *f) {
        // The filter form is recognised by its object name alone, and leaving it with "Vazgeç"
        // ends the tap without a report.
        filtered = f->objectName() == QLatin1String("formSalesRptFilter");
        Tap(f, "lblButtons_Vazgec");
    });
    Tap(&menu, "lblMenu_GenelSatRpr");
    EXPECT_TRUE(filtered);
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// Covers the CashierPayment tests only; the calculation test is a plain TEST and runs without it.
RUVO_ENGINE_TEST_SUITE(CashierPayment);
