/*
 * Loads stored receipts into the preview's in-memory tables and checks rows, header, title and
 * e-document mark, then opens the real screen on the same data. The fixture's helpers insert
 * master data, a receipt, its lines and its payments, and OrnekFis combines them into one receipt
 * with the edge cases. Yukle turns that receipt into the tables for the grid, the payment detail
 * page and the header. Session values such as the working currency and the e-document switches
 * affect the result, so they are set before loading.
 */
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "FicheLinesPreview.h"
#include "GridView.h"
#include "ModalHelpers.h"
#include "PrintingFixture.h"
#include "UnitFicheLinesPreview.h"

// The receipt preview of a stored document: its rows as the screen shows
// them, on both engines, and the screen itself offscreen.

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

class FicheView : public PrintingTest
{
protected:
    // The base class goes first, so that nothing it prepares can overwrite the two session values.
    // TL is the code expected on payments without a currency of their own.
    void SetUp() override
    {
        PrintingTest::SetUp();
        Session().YerelParaBirimiKodu = QStringLiteral("TL");
        Session().MiktarGosterimFormati = QStringLiteral(",0.00;-,0.00");
    }

    // Starts from a complete receipt, and entries in more replace the defaults with the same key
    // or add new columns. Fis({{"FICHETYPE", 2}}) is therefore the same document with only its
    // kind changed.
    qint64 Fis(const SqlParams &more = {})
    {
        SqlParams v{{"TYPE_", 0},
                    {"FICHETYPE", 1},
                    {"CANCELLED", 0},
                    {"DATE_", QDateTime(QDate(2026, 3, 5), QTime(14, 30, 5))},
                    {"DOCNO", "BLG-7"},
                    {"RECEIPTNR", "FTR-7"},
                    {"FICHENO", 7},
                    {"CUSTCARDNO", "C100"},
                    {"LOGOPAYPLANCODE", "PP3"},
                    {"KSCODE", "001"},
                    {"CASHIERCODE", "K1"},
                    {"BRANCH", 3},
                    {"TOTALSURCHARGE", 4.0},
                    {"TOTALDISCOUNTS", 12.0},
                    {"VATMATRAH", 80.0},
                    {"VATAMNT", 20.0},
                    {"NETTOTAL", 100.0}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_STFICHE"), v);
    }

    // Only the link to the receipt and the line type are preset. Columns that the caller leaves
    // out are not part of the INSERT, so they keep what the table gives them.
    void Satir(qint64 fis, int type, const SqlParams &more)
    {
        SqlParams v{{"STFICHEREF", fis}, {"LINETYPE", type}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        Insert(QStringLiteral("BV_STLINE"), v);
    }

    // Both totals get the same amount unless more replaces one of them.
    void Odeme(qint64 fis, int type, double amount, const SqlParams &more = {})
    {
        SqlParams v{{"STFICHEREF", fis}, {"TYPE_", type}, {"TOTAL", amount}, {"CURTOTAL", amount}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        Insert(QStringLiteral("BV_STPAYMENT"), v);
    }

    // The codes here have to match those used by Fis and OrnekFis: cashier K1, customer C100, item
    // 101, bank card 7 and currency 20. A change on one side alone leaves names empty in the
    // preview.
    void AnaVeriler()
    {
        Insert("BV_USERS", {{"CODE", "K1"}, {"NAME", "Ayşe Kasiyer"}, {"TYPE_", 2}});
        Insert("BV_CUSTOMER", {{"CARDNO", "C100"}, {"NAME_", "Mehmet"}, {"SURNAME", "Yılmaz"}});
        Insert("BV_ITEMS", {{"ITEMREF", 101}, {"ITEMCODE", "M101"}, {"ITEMNAME", "ELMA"}});
        // A second row of the same item does not double the line.
        Insert("BV_ITEMS", {{"ITEMREF", 101}, {"ITEMCODE", "M101"}, {"ITEMNAME", "ELMA 2"}});
        Insert("BV_CARDS", {{"TYPE_", 4}, {"CODE", "BNK01"}, {"NAME", "Ziraat"}, {"CARDREF", 7}});
        Insert("BV_CURRENCYLIST", {{"TYPE_", 1}, {"CURRTYPE", 20}, {"CURRCODE", "EUR"}});
    }

    // The receipt of the edge cases: a sale, its line discount, a cancel, a
    // line surcharge, a document discount; cash, a bank transfer, a gift
    // cheque and a euro cheque; two installments.
    qint64 OrnekFis()
    {
        AnaVeriler();
        const qint64 f = Fis();
        // Insertion order matters from here on, as the expected rows are compared by position.
        Satir(f, 0,
              {{"ITEMREF", 101},
               {"DELIVERYTYPE", 1},
               {"BARCODE", "869"},
               {"AMOUNT", 2.0},
               {"CURRSELLPRICE", 50.0},
               {"VAT", 20.0},
               {"CURRTOTAL", 100.0},
               {"UNITCODE", "KG"}});
        // The quantity of 1 is stored on purpose: the preview has to leave it blank on a discount
        // line.
        Satir(f, 2, {{"DISC1", 10.0}, {"CURRTOTAL", 10.0}, {"AMOUNT", 1.0}});
        // Stored as a positive 5 and shown as -5, because a cancel takes away from the receipt.
        Satir(f, 1, {{"ITEMREF", 101}, {"AMOUNT", 1.0}, {"VAT", 20.0}, {"CURRTOTAL", 5.0}});
        // This line has no item, so its name in the preview comes from DISC1CODE.
        Satir(f, 4, {{"DISC1CODE", "TESLIMAT"}, {"VAT", 20.0}, {"CURRTOTAL", 4.0}});
        // Belongs to the whole document and not to the line before it, so it appears under a
        // separator of its own.
        Satir(f, 10, {{"DISC1", 2.0}, {"CURRTOTAL", 2.0}});
        Odeme(f, 0, 50.0);
        // The reference 7 leads to the card BNK01 from AnaVeriler, which gives the detail page its
        // account code and name.
        Odeme(f, 1, 30.0, {{"BNFICHETYPE", 2}, {"BNACCREF", 7}});
        Odeme(f, 6, 10.0);
        // Currency 20 is EUR in the currency list, so this is the one payment that does not show
        // TL.
        Odeme(f, 2, 5.0, {{"TRANSCURRTYPE", 20}});
        for (int i = 1; i <= 2; ++i)
            Insert("BV_PAYTRANS", {{"STFICHEREF", f}, {"CASHTYPE", 6}, {"TOTAL", 40.0 * i}});
        // Only rows with CASHTYPE 6 are shown as installments. This one must not appear, and 999
        // would make it easy to spot.
        Insert("BV_PAYTRANS", {{"STFICHEREF", f}, {"CASHTYPE", 1}, {"TOTAL", 999.0}});
        return f;
    }

    // Returns text, so an empty cell and a missing value both compare equal to an empty string,
    // and 100.0 reads as "100".
    static QString Hucre(MemTable &t, int row, const char *field)
    {
        return t.ValueAt(row, t.FieldIndex(QLatin1String(field))).toString();
    }
};

} // namespace

TEST_P(FicheView, TheLinesThenThePaymentsAndThePlanUnderSeparators)
{
    TFisOnizlemeVerisi v;
    v.Yukle(Store(), int(OrnekFis()));
    MemTable &t = v.dxMemSatis;
    struct Satir
    {
        int type;
        const char *name;
        const char *amount;
        const char *code;
    };
    // Fourteen rows in a fixed order: four lines, a separator, the document discount, two
    // separators, then four payments and two installments. Separators have type 99, payments and
    // installments type 98. Discounts and the cancel are negative although they are stored as
    // positive amounts, while the surcharge stays positive.
    const Satir beklenen[] = {
        {0, "ELMA", "100", ""},
        {2, "Satır indirimi", "-10", ""},
        {1, "ELMA", "-5", ""},
        {4, "TESLIMAT", "4", ""},
        {99, "", "", ""},
        {10, "Belge indirimi", "-2", ""},
        {99, "", "", ""},
        {99, "", "", ""},
        {98, "Nakit Ödenen", "50", "TL"},
        {98, "Banka Havalesi", "30", "TL"},
        {98, "Hediye Çeki ile Ödenen", "10", "TL"},
        {98, "Müşteri Çeki ile Ödenen", "5", "EUR"},
        {98, "Taksit", "40", "TL"},
        {98, "Taksit", "80", "TL"},
    };
    // A different count ends the test here, before the loop can read past the expected rows.
    ASSERT_EQ(t.RecordCount(), int(std::size(beklenen)));
    for (int i = 0; i < t.RecordCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Hucre(t, i, "LINETYPE").toInt(), beklenen[i].type);
        EXPECT_EQ(Hucre(t, i, "ITEMNAME"), QString::fromUtf8(beklenen[i].name));
        EXPECT_EQ(Hucre(t, i, "CURRTOTAL"), QString::fromUtf8(beklenen[i].amount));
        // The currency code is checked on payment rows only; the empty code given for the other
        // rows above is never compared.
        if (beklenen[i].type == 98) {
            EXPECT_EQ(Hucre(t, i, "SELLCURRCODE"), QString::fromUtf8(beklenen[i].code));
        }
    }
    // Discount lines show their rate and no quantity; items their VAT and price.
    EXPECT_EQ(Hucre(t, 1, "RATE"), QStringLiteral("10"));
    EXPECT_EQ(Hucre(t, 1, "AMOUNT"), QString());
    EXPECT_EQ(Hucre(t, 0, "RATE"), QStringLiteral("20"));
    EXPECT_EQ(Hucre(t, 0, "CURRSELLPRICE"), QStringLiteral("50"));
    EXPECT_EQ(Hucre(t, 0, "ITEMCODE"), QStringLiteral("M101"));
    EXPECT_EQ(Hucre(t, 0, "TESLIM"), QStringLiteral("1"));
    EXPECT_EQ(Hucre(t, 3, "CURRSELLPRICE"), QString());
    // Four payments and two installments, without the 999 row.
    EXPECT_EQ(v.dxMemOdeme.RecordCount(), 6);

    // The detail page: the listed types only, the transfer by its name with
    // the bank account, the currency by its code.
    MemTable &d = v.qryOdemeGrid;
    // Three of the four payments: the gift cheque of type 6 is not among the types of this page,
    // although the grid shows it.
    ASSERT_EQ(d.RecordCount(), 3);
    EXPECT_EQ(Hucre(d, 0, "ODEMETIPI"), QStringLiteral("Nakit"));
    EXPECT_EQ(Hucre(d, 0, "DOVIZKODU"), QStringLiteral("TL"));
    EXPECT_EQ(Hucre(d, 0, "BNACCCODE"), QString());
    EXPECT_EQ(Hucre(d, 1, "ODEMETIPI"), QStringLiteral("Banka Havalesi"));
    EXPECT_EQ(Hucre(d, 1, "BNACCCODE"), QStringLiteral("BNK01"));
    EXPECT_EQ(Hucre(d, 1, "BNACCNAME"), QStringLiteral("Ziraat"));
    // This page uses shorter names than the grid, where the same payment reads "Müşteri Çeki ile
    // Ödenen".
    EXPECT_EQ(Hucre(d, 2, "ODEMETIPI"), QStringLiteral("Müşteri Çeki"));
    EXPECT_EQ(Hucre(d, 2, "DOVIZKODU"), QStringLiteral("EUR"));

    MemTable &b = v.dxMemFaturaBaslik;
    ASSERT_EQ(b.RecordCount(), 1);
    b.First();
    EXPECT_EQ(b.FieldByName("CARI_ADI").AsString(), QStringLiteral("Mehmet Yılmaz"));
    EXPECT_EQ(b.FieldByName("KASIYER").AsString(), QStringLiteral("K1 - Ayşe Kasiyer"));
    EXPECT_EQ(b.FieldByName("ZAMAN").AsString(), QStringLiteral("14:30:05"));
    // The stored date and time are split: TARIH holds midnight of the day and ZAMAN the time as
    // text.
    EXPECT_EQ(b.FieldByName("TARIH").AsDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(b.FieldByName("ODEMELER").AsString(), QStringLiteral("PP3"));
    EXPECT_DOUBLE_EQ(b.FieldByName("NET").AsFloat(), 100.0);
    EXPECT_EQ(v.Baslik, QStringLiteral("Belge Tipi : Perakende Satış Faturası"));
    EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));
}

TEST_P(FicheView, WithoutLinesOnlyTheHeaderAndTheDetailPage)
{
    AnaVeriler();
    // K9 is not in BV_USERS, so the cashier shows as the bare code, without the " - " and a name.
    // The empty customer number gives an empty name.
    const qint64 f = Fis({{"CUSTCARDNO", QString()}, {"CASHIERCODE", "K9"}});
    Odeme(f, 0, 50.0);
    TFisOnizlemeVerisi v;
    v.Yukle(Store(), int(f));
    EXPECT_EQ(v.dxMemSatis.RecordCount(), 0);
    EXPECT_EQ(v.dxMemFaturaBaslik.RecordCount(), 1);
    // The detail page is filled from the payments even though the receipt has no lines, while the
    // grid stays empty.
    EXPECT_EQ(v.qryOdemeGrid.RecordCount(), 1);
    v.dxMemFaturaBaslik.First();
    EXPECT_EQ(v.dxMemFaturaBaslik.FieldByName("CARI_ADI").AsString(), QString());
    EXPECT_EQ(v.dxMemFaturaBaslik.FieldByName("KASIYER").AsString(), QStringLiteral("K9"));

    // No reference, an unknown one: nothing at all.
    for (int ref : {0, -4, 987654}) {
        // The same object is loaded again on purpose: the rows and title of the receipt before
        // must be gone, not just left unfilled.
        v.Yukle(Store(), ref);
        EXPECT_EQ(v.dxMemFaturaBaslik.RecordCount(), 0) << ref;
        EXPECT_EQ(v.dxMemSatis.RecordCount(), 0) << ref;
        EXPECT_EQ(v.Baslik, QStringLiteral("Fatura Hareketleri")) << ref;
    }
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(FicheView, TheWorkingCurrencyDividesTheHeaderAmounts)
{
    AnaVeriler();
    // The rate is stored under the code EUR, while the session names the currency by its number
    // 20. The currency list from AnaVeriler connects the two. The rate's date lies before the
    // receipt's.
    Insert("BV_EXCHANGE", {{"CURCODE", "EUR"},
                           {"RATES1", 2.0},
                           {"EDATE", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
    Session().LOCALCURRTYPE = 20;
    const qint64 f = Fis({{"NETTOTAL", 100.0}, {"VATAMNT", 33.33}});
    TFisOnizlemeVerisi v;
    v.Yukle(Store(), int(f));
    v.dxMemFaturaBaslik.First();
    EXPECT_DOUBLE_EQ(v.dxMemFaturaBaslik.FieldByName("NET").AsFloat(), 50.0);
    // 33.33 / 2 = 16.665, which is rounded to two decimals as 16.67. The surcharge below is 4 / 2
    // = 2.
    EXPECT_DOUBLE_EQ(v.dxMemFaturaBaslik.FieldByName("TOPLAM_KDV").AsFloat(), 16.67);
    EXPECT_DOUBLE_EQ(v.dxMemFaturaBaslik.FieldByName("TOPLAM_MASRAF").AsFloat(), 2.0);
}

TEST_P(FicheView, TheEDocumentMarks)
{
    AnaVeriler();
    Query q(Store());
    // Makes C100, the only customer, an e-invoice user. The cases below differ by document and
    // switches, not by customer data.
    ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE BV_CUSTOMER SET EINVUSER = 1")));
    const qint64 fis = Fis();
    const qint64 fatura = Fis({{"FICHETYPE", 2}});
    const qint64 iade = Fis({{"TYPE_", 2}, {"FICHETYPE", 2}});
    // No customer has this card number, so the document stays without a mark even though it is an
    // invoice and e-archive is on.
    const qint64 musterisiz = Fis({{"FICHETYPE", 2}, {"CUSTCARDNO", "YOK"}});
    // The first case has both switches on and expects the e-invoice mark, so that one goes before
    // e-archive. With e-invoice off, the same customer's invoice falls to e-archive, but the
    // receipt gets nothing.
    const struct
    {
        const char *name;
        qint64 ref;
        bool einvoice, earchive;
        TFisOnizlemeVerisi::TIsaret mark;
    } cases[] = {
        {"e-invoice customer", fis, true, true, TFisOnizlemeVerisi::TIsaret::EFatura},
        {"e-archive invoice", fatura, false, true, TFisOnizlemeVerisi::TIsaret::EArsiv},
        {"a receipt is no e-archive", fis, false, true, TFisOnizlemeVerisi::TIsaret::Yok},
        {"a return has no mark", iade, true, true, TFisOnizlemeVerisi::TIsaret::Yok},
        {"an unknown customer", musterisiz, false, true, TFisOnizlemeVerisi::TIsaret::Yok},
        {"both switched off", fatura, false, false, TFisOnizlemeVerisi::TIsaret::Yok},
    };
    for (const auto &c : cases) {
        Session().EInvCustFicheTypeAcik = c.einvoice;
        Session().EArchiveUserAcik = c.earchive;
        // A new object for each case, so a mark from the case before cannot hide a missing one.
        TFisOnizlemeVerisi v;
        v.Yukle(Store(), int(c.ref));
        EXPECT_EQ(v.Isaret, c.mark) << c.name;
    }
}

TEST(FicheViewTitle, TheTitleByTypeKindAndMode)
{
    // This test has no fixture to restore the session, so it keeps a copy and writes it back at
    // the end. The loop uses EXPECT, so a failing case does not skip that.
    const SessionValues saved = Session();
    // The type gives the name and the kind the suffix. Kinds 1 to 3 show a suffix only with
    // askDocType on; kind 4 shows one with fiscal on and register type 3, but not with register
    // type 0. Type 2 stays without a suffix even with askDocType on. Kind 3 is accepted for type 0
    // but not for type 1, and kind 0 and types 8 and 11 give the general title.
    const struct
    {
        bool askDocType, fiscal;
        int cashRegister, type, kind;
        const char *title;
    } cases[] = {
        {false, false, 0, 0, 1, "Belge Tipi : Perakende Satış Faturası"},
        {true, false, 0, 0, 1, "Belge Tipi : Perakende Satış Faturası (Fiş)"},
        {true, false, 0, 1, 2, "Belge Tipi : Toptan Satış Faturası (Fatura)"},
        {false, true, 3, 0, 4, "Belge Tipi : Perakende Satış Faturası (E-Fatura)"},
        {false, true, 0, 0, 4, "Belge Tipi : Perakende Satış Faturası"},
        {true, false, 0, 0, 3, "Belge Tipi : Perakende Satış Faturası (Temlik)"},
        {true, false, 0, 1, 3, "Fatura Hareketleri"},
        {true, false, 0, 0, 0, "Fatura Hareketleri"},
        {true, false, 0, 2, 1, "Belge Tipi : Perakende Satış İade Faturası"},
        {false, false, 0, 7, 2, "Belge Tipi : Toptan Satış İade İrsaliyesi"},
        {true, false, 0, 8, 1, "Fatura Hareketleri"},
        {false, false, 0, 11, 1, "Fatura Hareketleri"},
    };
    for (const auto &c : cases) {
        Session().AskDocTypeAcik = c.askDocType;
        Session().MaliSunucuModu = c.fiscal;
        Session().CASHREGISTERTYPE = c.cashRegister;
        EXPECT_EQ(TFisOnizlemeVerisi::BaslikMetni(c.type, c.kind), QString::fromUtf8(c.title))
            << c.type << "/" << c.kind;
    }
    Session() = saved;
}

TEST_P(FicheView, TheScreenShowsTheTitleThePaymentRowsAndClosesOnEscape)
{
    const qint64 f = OrnekFis();
    // seen proves that the preview really opened; without it, a handler that never ran would let
    // the test pass with nothing checked.
    bool seen = false, escKapatmadi = false;
    // Kept in a lambda of its own because a failing ASSERT returns only from there. The handler
    // still goes on to close the form.
    const auto checks = [&](TformFicheLinesPreview *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Belge Tipi : Perakende Satış Faturası"));
        EXPECT_EQ(form->lblInheritedMenuBar->text(), form->windowTitle());
        EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("edtCARI_ADI"))->text(),
                  QStringLiteral("Mehmet Yılmaz"));
        EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("edtNET"))->text(),
                  QStringLiteral("100,00"));
        GridView *g = form->grdHareketler;
        ASSERT_EQ(g->model()->rowCount(), 14);
        const int kolon = g->ColumnOfField(QStringLiteral("ITEMNAME"));
        // Row 8 is the first payment: four lines, a separator, the document discount and two
        // separators come before it.
        const QModelIndex odeme = g->model()->index(8, kolon);
        EXPECT_EQ(odeme.data().toString(), QStringLiteral("Nakit Ödenen"));
        EXPECT_EQ(odeme.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 239, 198));
        EXPECT_TRUE(odeme.data(Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(g->model()->index(0, kolon).data(Qt::FontRole).value<QFont>().bold());
        const int tutar = g->ColumnOfField(QStringLiteral("CURRTOTAL"));
        // Row 1 is the line discount, which is stored as a positive 10.
        EXPECT_EQ(g->model()->index(1, tutar).data().toString(), QStringLiteral("-10,00"));
        // The item code is loaded into the table, but its column is not shown.
        EXPECT_TRUE(g->isColumnHidden(g->ColumnOfField(QStringLiteral("ITEMCODE"))));
        EXPECT_EQ(g->currentIndex().row(), 13) << "the last row is current";
    };
    // Registered before the call below, which does not return until the modal form is closed.
    AnswerModalOf<TformFicheLinesPreview>([&](TformFicheLinesPreview *form) {
        seen = true;
        checks(form);
        QTest::keyClick(form, Qt::Key_Escape);
        // Still visible means that Escape did not close the form. It is then rejected by hand, so
        // the test fails at the check instead of hanging.
        escKapatmadi = form->isVisible();
        if (escKapatmadi)
            form->reject();
    });
    TformFicheLinesPreview::FisOnizleme(int(f));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(escKapatmadi);
    // The wait panel opens once and closes once, with nothing shown in between.
    EXPECT_EQ(m_panel,
              (QStringList{QStringLiteral("Lütfen bekleyin..."), QStringLiteral("kapandı")}));
}

RUVO_ENGINE_TEST_SUITE(FicheView);
