/*
 * Fills the receipt form from a stored receipt and checks the rows, the values and the printed
 * text that come out. A case usually stores a receipt through the fixture, sets a few settings or
 * arguments, and calls Filled, which runs the fill against the test database and expects no
 * warnings. Cell and RowCount then read the pipelines by name, and some cases go on to print the
 * form to a PDF and compare its text. Cases that add their own lines do so before the fill,
 * because the form holds what the tables contained at that moment. The session is global, so the
 * case that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include "ReceiptFormFixture.h"
#include "Session.h"
#include "report/ReportBuiltIn.h"

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

// A pipeline that is not there, or a row past the end, gives the text "<no row>" instead of a
// null, so an isNull check cannot pass by accident. Read as a number that text gives 0, which is
// why cases that expect 0 check the row count first.
QVariant Cell(const TFormFICHEDESIGN &form, const char *pipeline, int row, const char *field)
{
    const report::Pipeline *p = form.Data().Find(QString::fromLatin1(pipeline));
    if (!p || row >= p->rows.size())
        return QStringLiteral("<no row>");
    return p->rows[row].value(p->FieldIndex(QString::fromLatin1(field)));
}

// The pipeline must exist, as the result of Find is used without a check. A pipeline that exists
// but got no data counts as 0 rows.
int RowCount(const TFormFICHEDESIGN &form, const char *pipeline)
{
    return int(form.Data().Find(QString::fromLatin1(pipeline))->rows.size());
}

class ReceiptFormCases : public ReceiptFormTest
{
protected:
    // The arguments are taken by value because the receipt's reference is written into them; a
    // reference set by the caller is overwritten. Everything else in args, such as points or free
    // text, reaches the fill unchanged.
    TFormFICHEDESIGN Filled(qint64 ref, const FisDizaynAyarlari &settings = {},
                            FisYazdirmaArgumanlari args = {})
    {
        args.iFisReferansi = int(ref);
        TFormFICHEDESIGN form;
        form.FisDizaynVerileriniHazirla(Store(), args, settings);
        // A fill that warns fails the case here and shows the warnings. It has to be an EXPECT,
        // since the ASSERT macros return without a value and the function must return the form. A
        // case that wants warnings has to fill the form itself.
        EXPECT_TRUE(form.Uyarilar().isEmpty()) << S(form.Uyarilar().join(QLatin1Char('\n')));
        return form;
    }
};

TEST_P(ReceiptFormCases, AnUnknownReceiptPrintsNoDocument)
{
    // With a receipt in the tables, the empty result must come from the unknown reference and not
    // from an empty database.
    StoredReceipt();
    const TFormFICHEDESIGN form = Filled(999999);
    EXPECT_EQ(RowCount(form, "Fisler"), 0);
    EXPECT_EQ(RowCount(form, "Fis_Satirlari"), 0);
    const PrintedPdf pdf = PrintEveryField(form);
    ASSERT_TRUE(pdf.error.isEmpty()) << S(pdf.error);
    EXPECT_TRUE(Printed(pdf, QStringLiteral("Fisler")).isEmpty());
    EXPECT_FALSE(pdf.All().contains(QStringLiteral("Fisler.")));
}

TEST_P(ReceiptFormCases, MissingMasterRowsGiveNulls)
{
    // The cashier and salesman codes have no master row and the card number is empty. TYPE_ 42 and
    // DOCSTATE 5 have no text of their own: the cells come back null and not as the raw numbers.
    const qint64 ref = Insert("BV_STFICHE", {{"TYPE_", 42},
                                             {"DOCSTATE", 5},
                                             {"NETTOTAL", 10},
                                             {"TOTALDISCOUNTS", 0},
                                             {"CASHIERCODE", "YOK"},
                                             {"SALESMANCODE", "YOK"},
                                             {"CUSTCARDNO", ""}});
    FisDizaynAyarlari settings;
    settings.yerelParaKuru = 0; // no rate: counts as 1
    const TFormFICHEDESIGN form = Filled(ref, settings);
    // Stops the case when there is no row, because the zeros expected further down would also be
    // read from the "<no row>" text.
    ASSERT_EQ(RowCount(form, "Fisler"), 1);
    EXPECT_TRUE(Cell(form, "Fisler", 0, "TYPE_").isNull());
    EXPECT_TRUE(Cell(form, "Fisler", 0, "DOCSTATE").isNull());
    EXPECT_TRUE(Cell(form, "Fisler", 0, "CASHIERNAME").isNull());
    // Compared as text, so a null and an empty name both pass; the cashier's name above has to be
    // null.
    EXPECT_EQ(S(Cell(form, "Fisler", 0, "SALESMANNAME").toString()), "");
    EXPECT_TRUE(Cell(form, "Fisler", 0, "PAYPLANDEF").isNull());
    EXPECT_TRUE(Cell(form, "Fisler", 0, "CASHTOTAL").isNull());
    EXPECT_EQ(Cell(form, "Fisler", 0, "INSTALLMENTCNT").toInt(), 0);
    EXPECT_EQ(Cell(form, "Fisler", 0, "LOCALCURRRATE").toDouble(), 1.0);
    // With the rate counted as 1, the stored net total of 10 stays 10 in the display currency.
    EXPECT_EQ(Cell(form, "Fisler", 0, "NETTOTAL_DISPLAY").toDouble(), 10.0);
    EXPECT_EQ(Cell(form, "Fisler", 0, "CLIENTAMNTOLD").toDouble(), 0.0);
    // A customer that is not found still gives one row, so a design printing from this pipeline
    // has a row to stand on. The ASSERT also guards rows[0] in the loop that follows.
    ASSERT_EQ(RowCount(form, "Musteri_Bilgileri"), 1); // one row of NULLs
    for (const auto &v : form.Data().Find(QStringLiteral("Musteri_Bilgileri"))->rows[0])
        EXPECT_TRUE(v.isNull());
    EXPECT_EQ(RowCount(form, "Odemeler"), 0);
    EXPECT_EQ(RowCount(form, "Taksit_Bilgileri"), 0);
    EXPECT_EQ(RowCount(form, "PuanBilgisi"), 0); // no points argument above 0
    EXPECT_EQ(RowCount(form, "Token_FiscalBox"), 0);
}

TEST_P(ReceiptFormCases, FreeTextIsBoundAndPrintedAsTyped)
{
    const qint64 ref = StoredReceipt();
    FisYazdirmaArgumanlari args;
    // The text holds quotes, the end of an SQL statement with a second one after it, a line break
    // and Arabic letters. Pasted into a query it would break the statement or run the DROP; bound
    // as a value it comes back unchanged.
    args.strAciklama = QStringLiteral("O'Brien'ın '); DROP TABLE BV_STFICHE; --\nمرحبا");
    FisDizaynAyarlari settings;
    settings.DIVNAME = QStringLiteral("Ali'nin Dükkânı");
    const TFormFICHEDESIGN form = Filled(ref, settings, args);
    EXPECT_EQ(Cell(form, "Fisler", 0, "USERDESCRIPTION").toString(), args.strAciklama);
    EXPECT_EQ(Cell(form, "Fisler", 0, "DIVNAME").toString(), settings.DIVNAME);
    // The table named in the text is still there after the fill, so the text was stored as data
    // and not run.
    EXPECT_TRUE(Store().Tables().contains(QStringLiteral("BV_STFICHE")));
    const PrintedPdf pdf = PrintEveryField(form);
    ASSERT_TRUE(pdf.error.isEmpty()) << S(pdf.error);
    EXPECT_TRUE(pdf.All().contains(QStringLiteral("O'Brien'ın '); DROP TABLE BV_STFICHE; --")))
        << S(pdf.All().left(400));
    EXPECT_TRUE(pdf.All().contains(QStringLiteral("Ali'nin Dükkânı")));
    // A memo prints the text with its line break.
    const QByteArray memo = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" twoPass="true" mainPipeline="Fisler">
  <page width="150" height="100" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="12" stretch="true">
    <memo name="m" pipeline="Fisler" field="USERDESCRIPTION" x="0" y="0" width="140" height="12"/>
  </band>
</report>)";
    const PrintedPdf lines = PrintPdf(m_dir, memo, form.Data(), QStringLiteral("memo"));
    ASSERT_TRUE(lines.error.isEmpty()) << S(lines.error);
    // The single line break in the text must give exactly two printed lines. Trimming first keeps
    // blank lines around the page's text from being counted.
    const QStringList printed = lines.pages.value(0).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(printed.size(), 2) << S(lines.pages.value(0));
    EXPECT_EQ(S(printed[0].trimmed()), "O'Brien'ın '); DROP TABLE BV_STFICHE; --");
    // The reader gives the letters in their joined forms: compare them unjoined.
    EXPECT_TRUE(
        printed[1].normalized(QString::NormalizationForm_KC).contains(QStringLiteral("مرحبا")))
        << S(printed[1]);
}

// One points row appears as soon as one of the three amounts is above 0. Current points of 5 with
// the other two at 0 give one row; three zeros give none.
TEST_P(ReceiptFormCases, PointsAndCashBoxRowsFollowTheArguments)
{
    const qint64 ref = StoredReceipt();
    struct Case
    {
        double earned, current, total;
        int rows;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{0, 5, 0, 1}, Case{0, 0, 7, 1}, Case{3, 0, 0, 1}}) {
        FisYazdirmaArgumanlari args;
        args.fltKazanilanPuan = c.earned;
        args.fltMevcutPuan = c.current;
        args.fltToplamPuan = c.total;
        const TFormFICHEDESIGN form = Filled(ref, {}, args);
        EXPECT_EQ(RowCount(form, "PuanBilgisi"), c.rows) << c.earned << c.current << c.total;
    }
    FisDizaynAyarlari settings;
    // The cash box row depends on this switch: the settings in MissingMasterRowsGiveNulls leave it
    // alone and get no row.
    settings.kasaModu = true;
    settings.kasa.company_name = QStringLiteral("Brevon A.Ş.");
    settings.kasa.firmware_version = QStringLiteral("1.2.3");
    const TFormFICHEDESIGN form = Filled(ref, settings);
    ASSERT_EQ(RowCount(form, "Token_FiscalBox"), 1);
    EXPECT_EQ(S(Cell(form, "Token_FiscalBox", 0, "company_name").toString()), "Brevon A.Ş.");
    EXPECT_EQ(S(Cell(form, "Token_FiscalBox", 0, "firmware_version").toString()), "1.2.3");
}

TEST_P(ReceiptFormCases, FoldingWithoutTurkishLettersStaysInMemory)
{
    const qint64 ref = StoredReceipt();
    FisDizaynAyarlari settings;
    // Turns on the folding of Turkish letters to plain ones, as in "Ayşe" to "Ayse" and "ŞEKER" to
    // "SEKER". The cells checked below come from different pipelines, so a pipeline left out of
    // the folding shows up.
    settings.turkceKarakterleriDonustur = true;
    const TFormFICHEDESIGN form = Filled(ref, settings);
    EXPECT_EQ(S(Cell(form, "Fisler", 0, "CASHIERNAME").toString()), "Ayse Kasiyer");
    EXPECT_EQ(S(Cell(form, "Fisler", 0, "TYPE_").toString()), "Perakende Satis Faturasi");
    EXPECT_EQ(S(Cell(form, "Odemeler", 1, "TYPE_").toString()), "Banka Kredi Karti");
    EXPECT_EQ(S(Cell(form, "Fis_Basligi_Bilgileri", 0, "EXP2").toString()), "Merkez Sube");
    EXPECT_EQ(S(Cell(form, "Musteri_Bilgileri", 0, "RSD_CTY").toString()), "Istanbul");
    EXPECT_EQ(S(Cell(form, "Fis_Satirlari", 2, "ITEMNAME").toString()), "SEKER");
    EXPECT_EQ(S(Cell(form, "Belge_Alti_Indirimleri", 0, "DISCTYPE_").toString()),
              "Belge Alti Indirim");
    // The VAT group's description is expected with its dotless letter: the folding does not reach
    // this cell.
    EXPECT_EQ(S(Cell(form, "KDV_Toplam_Bilgileri", 0, "DESCRIPTION").toString()), "Gıda");
    // Reads the cashier's name from the table after the fill. It still has its Turkish letter, so
    // the folding changed the form's copy and not the stored row.
    Query q(Store());
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT NAME FROM BV_USERS WHERE CODE = 'K1'")));
    EXPECT_EQ(S(q.FieldByName(QStringLiteral("NAME")).AsString()), "Ayşe Kasiyer");
}

TEST_P(ReceiptFormCases, LikeLinesMergeAndDiscountsStayBesideTheirItems)
{
    const qint64 ref = StoredReceipt();
    // Two scale lines of the same weighed item and price never merge.
    for (int i = 0; i < 2; ++i)
        Line(ref, {{"LINETYPE", 0},
                   {"ITEMREF", 103},
                   {"AMOUNT", 1},
                   {"NETAMOUNT", 1},
                   {"UNITCODE", "KG"},
                   {"PRICE", 80},
                   {"TOTAL", 80},
                   {"VAT", 1},
                   {"VATDEPCODE", "01"},
                   {"VATMATRAH", 79.2},
                   {"VATAMNT", 0.8},
                   {"REPVATMATRAH", 79.2},
                   {"REPVATAMNT", 0.8},
                   {"BARCODE", "2710300001005"}});
    FisDizaynAyarlari settings;
    // Setting 2 merges like lines. The stored receipt's two ŞEKER lines become one, so its six
    // lines and the two added here print as 6 + 2 - 1 = 7 rows.
    settings.DOCPRINTROW = 2;
    const TFormFICHEDESIGN form = Filled(ref, settings);
    QStringList names;
    const report::Pipeline &lines = *form.Data().Find(QStringLiteral("Fis_Satirlari"));
    // Builds one "name=total" text from the rows, so a single comparison covers order, names and
    // amounts together.
    for (const auto &row : lines.rows)
        names << row[lines.FieldIndex(QStringLiteral("ITEMNAME"))].toString() + QLatin1Char('=') +
                     QString::number(row[lines.FieldIndex(QStringLiteral("TOTAL"))].toDouble());
    // By item name; the discount follows ELMA; the surcharge has no item and comes first;
    // the cancel sorts under its item's name.
    EXPECT_EQ(S(names.join(QLatin1Char(' '))),
              "Masraf=5 2 KG X ELMA=100 İndirim %10=-10 PEYNİR=80 PEYNİR=80 ŞEKER=60 İptal=-30");
    // The merged ŞEKER row is the last but one, ahead of its cancel: index 5 of the 7 rows. Its
    // quantity is 2, from two lines of 1.
    const int seker = int(lines.rows.size()) - 2;
    EXPECT_EQ(Cell(form, "Fis_Satirlari", seker, "NETAMOUNT").toDouble(), 2.0);
    EXPECT_GT(Cell(form, "Fis_Satirlari", seker, "LOGICALREF").toLongLong(), m_seker);

    const report::Pipeline &items =
        *form.Data().Find(QStringLiteral("Fis_Satirlari_Ind_Masraf_Haric"));
    // This pipeline leaves out the surcharge, the discount and the cancel: ELMA, two PEYNİR and
    // ŞEKER remain. ŞEKER keeps its full 60, as the cancelled 30 is not taken off here.
    ASSERT_EQ(items.rows.size(), 4);
    EXPECT_EQ(S(Cell(form, "Fis_Satirlari_Ind_Masraf_Haric", 3, "ITEMNAME").toString()), "ŞEKER");
    EXPECT_EQ(Cell(form, "Fis_Satirlari_Ind_Masraf_Haric", 3, "TOTAL").toDouble(), 60.0);
}

TEST_P(ReceiptFormCases, CarriedForwardTotalsStartAfterAPage)
{
    const qint64 ref = StoredReceipt();
    FisDizaynAyarlari settings;
    // Two lines fit on a page, so rows 0 and 1 carry nothing forward and row 2 is the first on the
    // next page. Its 120 is ELMA's 100 less the discount of 10, plus one ŞEKER at 30: the discount
    // counts although it has no row in this pipeline.
    settings.faturaSatirSayisi = 2;
    const TFormFICHEDESIGN form = Filled(ref, settings);
    ASSERT_EQ(RowCount(form, "Fis_Satirlari_Ind_Masraf_Haric"), 3);
    EXPECT_EQ(Cell(form, "Fis_Satirlari_Ind_Masraf_Haric", 0, "NAKLIYEKUN").toDouble(), 0.0);
    EXPECT_EQ(Cell(form, "Fis_Satirlari_Ind_Masraf_Haric", 1, "NAKLIYEKUN").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Cell(form, "Fis_Satirlari_Ind_Masraf_Haric", 2, "NAKLIYEKUN").toDouble(),
                     120.0);
}

TEST_P(ReceiptFormCases, TheSynchronousFillCountsInstallmentLinesAndPrintsServices)
{
    const qint64 ref = StoredReceipt();
    // A service line has no item reference, so its printed name cannot come from the items table;
    // the fill supplies "Hizmet". Its base of 10 and VAT of 2 make the total of 12.
    Line(ref, {{"LINETYPE", 5},
               {"AMOUNT", 1},
               {"NETAMOUNT", 1},
               {"TOTAL", 12},
               {"VAT", 20},
               {"VATDEPCODE", "02"},
               {"VATMATRAH", 10},
               {"VATAMNT", 2}});
    FisDizaynAyarlari settings;
    const TFormFICHEDESIGN thread = Filled(ref, settings);
    EXPECT_EQ(Cell(thread, "Fisler", 0, "INSTALLMENTCNT").toInt(), 2);
    // The background fill leaves the service line out and gives the six lines of the stored
    // receipt. The synchronous fill of the same data gives seven.
    EXPECT_EQ(RowCount(thread, "Fis_Satirlari"), 6);
    settings.senkronYazdirma = true;
    const TFormFICHEDESIGN sync = Filled(ref, settings);
    EXPECT_EQ(Cell(sync, "Fisler", 0, "INSTALLMENTCNT").toInt(), 3);
    ASSERT_EQ(RowCount(sync, "Fis_Satirlari"), 7);
    EXPECT_EQ(S(Cell(sync, "Fis_Satirlari", 6, "ITEMNAME").toString()), "Hizmet");
    EXPECT_EQ(Cell(sync, "Fis_Satirlari", 6, "TOTAL").toDouble(), 12.0);
    // A service counts as an item here, unlike a discount or surcharge, so the stored receipt's
    // three rows become four.
    EXPECT_EQ(RowCount(sync, "Fis_Satirlari_Ind_Masraf_Haric"), 4);
    // Row 1 is the group of the 20 percent rate: the receipt's own VAT of 10.83 plus the service
    // line's 2 gives 12.83.
    EXPECT_DOUBLE_EQ(Cell(sync, "KDV_Toplam_Bilgileri", 1, "SUMVATAMNT").toDouble(), 12.83);
}

TEST_P(ReceiptFormCases, OneFailingQueryLeavesTheOthersFilled)
{
    const qint64 ref = StoredReceipt();
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_HEADER")));
    // Filled expects a form without warnings, so the fill is called directly here.
    TFormFICHEDESIGN form;
    FisYazdirmaArgumanlari args;
    args.iFisReferansi = int(ref);
    form.FisDizaynVerileriniHazirla(Store(), args, {});
    // Two fills read the dropped table, and each adds a warning of its own. The receipt and its
    // payments come from other tables and must still be there.
    EXPECT_EQ(form.Uyarilar().size(), 2); // the header and the end messages
    EXPECT_EQ(RowCount(form, "Fis_Basligi_Bilgileri"), 0);
    EXPECT_EQ(RowCount(form, "Fisler"), 1);
    EXPECT_EQ(RowCount(form, "Odemeler"), 2);
}

TEST_P(ReceiptFormCases, TheBuiltInLayoutPrintsTheFilledReceipt)
{
    const qint64 ref = StoredReceipt();
    const TFormFICHEDESIGN form = Filled(ref);
    const PrintedPdf pdf = PrintPdf(m_dir, report::BuiltInLayoutXml(QStringLiteral("receipt")),
                                    form.Data(), QStringLiteral("builtin"));
    ASSERT_TRUE(pdf.error.isEmpty()) << S(pdf.error);
    // Letter-spaced titles come back with uneven blanks: compare without them.
    const QString text = pdf.All().remove(QLatin1Char(' '));
    // The expected texts lose their blanks as well: "TOPLAM *145,00" is looked for as
    // "TOPLAM*145,00". Without that the spaced titles could never match.
    for (const char *expected :
         {"BREVON MARKET", "Merkez Şube", "FİŞ NO :", "42", "2 KG X ELMA", "İndirim %10",
          "A R A T O P L A M", "*160,00", "Belge Altı İndirim", "Fiş KDV Dökümü", "Nakit",
          "Banka Kredi Kartı", "Yine bekleriz", "TOPLAM *145,00", "KASİYER", "Ayşe Kasiyer"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected).remove(QLatin1Char(' '))))
            << expected << " in " << S(text);
}

TEST_P(ReceiptFormCases, LineOrderFollowsTheSortSetting)
{
    const qint64 ref = StoredReceipt();
    // A line of an item whose name sorts first but whose code sorts last.
    Insert("BV_ITEMS",
           {{"ITEMREF", 104}, {"ITEMCODE", "Z104"}, {"ITEMNAME", "ARMUT"}, {"ITEMSTATUS", 0}});
    Line(ref, {{"LINETYPE", 0},
               {"ITEMREF", 104},
               {"AMOUNT", 1},
               {"NETAMOUNT", 1},
               {"TOTAL", 7},
               {"VAT", 1}});
    struct Case
    {
        int sort;
        const char *items;
    };
    // ARMUT is stored last, its code Z104 sorts last and its name sorts first, so the sort by
    // name, 2, is the one that brings it to the front. The unknown setting 7 must still give a
    // usable order.
    for (const Case c : {Case{1, "ELMA ŞEKER ŞEKER ARMUT"}, Case{2, "ARMUT ELMA ŞEKER ŞEKER"},
                         Case{3, "ELMA ŞEKER ŞEKER ARMUT"}, Case{7, "ELMA ŞEKER ŞEKER ARMUT"}}) {
        FisDizaynAyarlari settings;
        settings.DOCPRINTROWSORT = c.sort;
        const TFormFICHEDESIGN form = Filled(ref, settings);
        QStringList names;
        for (int i = 0; i < RowCount(form, "Fis_Satirlari_Ind_Masraf_Haric"); ++i)
            names << Cell(form, "Fis_Satirlari_Ind_Masraf_Haric", i, "ITEMNAME").toString();
        EXPECT_EQ(S(names.join(QLatin1Char(' '))), c.items) << c.sort;
    }
    FisDizaynAyarlari byCode;
    byCode.DOCPRINTROWSORT = 3;
    byCode.DOCPRINTROW = 2; // merged lines by item code
    const TFormFICHEDESIGN form = Filled(ref, byCode);
    // Merging turns the two ŞEKER lines into one, which moves ARMUT from index 3 to index 2.
    // Sorted by name it would stand at index 0.
    EXPECT_EQ(S(Cell(form, "Fis_Satirlari_Ind_Masraf_Haric", 2, "ITEMNAME").toString()), "ARMUT");
}

TEST_P(ReceiptFormCases, ADesignNamingAMissingFieldPrintsBlankThere)
{
    const qint64 ref = StoredReceipt();
    const TFormFICHEDESIGN form = Filled(ref);
    // Field b names an unknown field and c an unknown pipeline. The label before them and the
    // texts after them show that the print neither stops nor shifts.
    const QByteArray design = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" twoPass="true" mainPipeline="Fisler">
  <page width="100" height="100" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="12">
    <label name="a" caption="ONCE" x="0" y="0" width="20" height="4"/>
    <text name="b" pipeline="Fisler" field="YOKBOYLEALAN" x="22" y="0" width="30" height="4"/>
    <text name="c" pipeline="Yok_Pipeline" field="FICHENO" x="22" y="4" width="30" height="4"/>
    <text name="d" pipeline="Fisler" field="FICHENO" x="0" y="8" width="30" height="4"/>
    <label name="e" caption="SONRA" x="32" y="8" width="20" height="4"/>
  </band>
</report>)";
    const PrintedPdf pdf = PrintPdf(m_dir, design, form.Data(), QStringLiteral("missing"));
    ASSERT_TRUE(pdf.error.isEmpty()) << S(pdf.error);
    // The whole text is compared, so a field name or an error printed in place of the blank would
    // fail as well.
    EXPECT_EQ(S(pdf.All()), "ONCE 42 SONRA");
}

TEST_P(ReceiptFormCases, SettingsComeFromTheSession)
{
    // A full copy of the global session, put back on the last line. An ASSERT in between would
    // return before that and leave the changed values to later cases, so the checks are EXPECTs.
    SessionValues saved = Session();
    Session().DOCPRINTROW = 2;
    Session().DOCPRINTROWSORT = 3;
    Session().PrintTrSupportAcik = true;
    Session().DIVNAME = QStringLiteral("Şube");
    Session().YerelParaBirimiTipi = 0;
    Session().YerelParaBirimiKodu = QStringLiteral("TL");
    Session().LOCALCURRTYPE = 0; // the firm's own currency: rate 1
    FisDizaynAyarlari a = FisDizaynAyarlariniOku(&Store());
    EXPECT_EQ(a.DOCPRINTROW, 2);
    EXPECT_EQ(a.DOCPRINTROWSORT, 3);
    EXPECT_TRUE(a.turkceKarakterleriDonustur);
    EXPECT_EQ(S(a.DIVNAME), "Şube");
    EXPECT_EQ(S(a.yerelParaKodu), "TL");
    EXPECT_EQ(a.yerelParaKuru, 1.0);
    Session().LOCALCURRTYPE = 1; // a display currency without an exchange rate
    // The settings are read from the session on each call, so the form has to be given a fresh
    // copy after a change. Without an exchange rate the result is 1 and not 0.
    a = FisDizaynAyarlariniOku(&Store());
    EXPECT_EQ(a.yerelParaKuru, 1.0);
    Session() = saved;
}

// GoogleTest runs TEST_P cases once their suite is instantiated with parameters; a new case of
// this fixture needs no line of its own.
RUVO_ENGINE_TEST_SUITE(ReceiptFormCases);

} // namespace
