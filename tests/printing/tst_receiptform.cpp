/*
 * Checks the data behind receipt designs in two stages. An unfilled form is compared with a table
 * of its pipelines, since stored designs bind to those names, links and positions. Then a stored
 * receipt is loaded into the form, every field is printed to a PDF, and the values are read back
 * from it by pipeline and field name. Loading has to come before printing, and its warnings are
 * checked in between. Where runs of blanks matter, the test reads the form's rows and not the
 * page.
 */
#include <gtest/gtest.h>

#include "ReceiptFormFixture.h"
#include "app/FormatSettings.h"
#include "report/ReportBuiltIn.h"

namespace {

using report::Pipeline;

// Converts to UTF-8 so that the values compare directly with the literals and show as readable
// text when an expectation fails.
std::string S(const QString &s)
{
    return s.toStdString();
}

// Keeps the declared order, which the position checks below depend on.
QStringList FieldNames(const Pipeline &p)
{
    QStringList names;
    for (const auto &f : p.fields)
        names << f.name;
    return names;
}

// What a stored design may bind to: names, field order, links, empty bands.
TEST(ReceiptFormPipelines, DeclareExactlyTheirFieldsAndLinks)
{
    const TFormFICHEDESIGN form;
    struct Case
    {
        const char *name;
        int fields;
        // Links are written as master field > detail field and joined by commas, so the serial
        // numbers read "LOGICALREF>STLINEREF,STFICHEREF>STFICHEREF". An empty master means the
        // pipeline hangs under no other.
        const char *first, *last, *master, *links;
        // False means that the band is printed even without rows, as for the serial numbers and
        // the installments.
        bool skipWhenEmpty;
    };
    const Case cases[] = {
        {"Fisler", 72, "LOGICALREF", "ADDTAXAMOUNT", "", "", true},
        {"Odemeler", 19, "STFICHEREF", "EFTPOSBNACCDESCR", "Fisler", "LOGICALREF>STFICHEREF", true},
        {"Fis_Basligi_Bilgileri", 6, "EXP1", "EXP6", "", "", true},
        {"Fis_Sonu_Bilgileri", 1, "DESCRIPTION", "DESCRIPTION", "", "", true},
        {"Belge_Alti_Indirimleri", 6, "STFICHEREF", "DISC1CODE", "Fisler", "LOGICALREF>STFICHEREF",
         true},
        {"Musteri_Bilgileri", 22, "LOGOCRMREF", "EMAILADDR", "Fisler",
         "CARDNORELATION>CARDNORELATION", true},
        {"Fis_Satirlari", 46, "LOGICALREF", "REPCURRNETTOTAL", "Fisler", "LOGICALREF>STFICHEREF",
         true},
        {"SeriNo_Hareketleri", 5, "STLINEREF", "SERIALNO", "Fis_Satirlari",
         "LOGICALREF>STLINEREF,STFICHEREF>STFICHEREF", false},
        {"Fis_Satirlari_Ind_Masraf_Haric", 46, "LOGICALREF", "REPCURRNETTOTAL", "Fisler",
         "LOGICALREF>STFICHEREF", true},
        {"SeriNo_Hareketleri1", 5, "STLINEREF", "SERIALNO", "Fis_Satirlari_Ind_Masraf_Haric",
         "LOGICALREF>STLINEREF,STFICHEREF>STFICHEREF", false},
        {"PuanBilgisi", 7, "KazanilanPuan", "STFICHEREF", "Fisler", "LOGICALREF>STFICHEREF", true},
        {"Taksit_Bilgileri", 8, "TOPLAM_TAKSIT_TUTARI", "TOTALYAZI", "", "", false},
        {"KDV_Toplam_Bilgileri", 16, "STFICHEREF", "REPSUMVATAMNTVATMATRAH_DISPLAY", "Fisler",
         "LOGICALREF>STFICHEREF", true},
        {"Token_FiscalBox", 12, "RecId", "firmware_version", "", "", true},
    };
    // Comparing the totals first means that a pipeline added to the form fails here until it has a
    // line in the table.
    ASSERT_EQ(form.Data().Pipelines().size(), int(std::size(cases)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Pipeline *p = form.Data().Find(QString::fromLatin1(c.name));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, QString::fromLatin1(c.name)); // the exact user name
        EXPECT_EQ(p->fields.size(), c.fields);
        EXPECT_EQ(S(p->fields.first().name), c.first);
        EXPECT_EQ(S(p->fields.last().name), c.last);
        EXPECT_EQ(S(p->master), c.master);
        QStringList links;
        for (const auto &l : p->links)
            links << l.first + QLatin1Char('>') + l.second;
        EXPECT_EQ(S(links.join(QLatin1Char(','))), c.links);
        EXPECT_EQ(p->skipWhenEmpty, c.skipWhenEmpty);
        EXPECT_TRUE(p->rows.isEmpty());
        // removeDuplicates returns how many names it took out, so 0 means that each field name
        // occurs once.
        EXPECT_EQ(FieldNames(*p).removeDuplicates(), 0);
    }
    // This pipeline and Fis_Satirlari both have 46 fields with the same first and last name, so
    // the table above cannot tell them apart; the checks that follow pin down what is particular
    // to this one.
    const Pipeline &items = *form.Data().Find(QStringLiteral("Fis_Satirlari_Ind_Masraf_Haric"));
    const QStringList names = FieldNames(items);
    EXPECT_EQ(names.indexOf(QStringLiteral("DISCTOTAL")),
              names.indexOf(QStringLiteral("DISC1")) + 1);
    EXPECT_EQ(names.indexOf(QStringLiteral("NAKLIYEKUN")),
              names.indexOf(QStringLiteral("MAINUNITCODE")) + 1);
    EXPECT_FALSE(names.contains(QStringLiteral("ITMVRNTNAME")));
    EXPECT_FALSE(names.contains(QStringLiteral("ITEMNAMESALT")));
    const Pipeline &fis = *form.Data().Find(QStringLiteral("Fisler"));
    const auto field = [&](const char *n) {
        return fis.fields[fis.FieldIndex(QString::fromLatin1(n))];
    };
    EXPECT_TRUE(field("CARDNORELATION").hidden);
    EXPECT_EQ(field("CARDNORELATION").type, FieldType::String); // links by text
    EXPECT_EQ(field("USERDESCRIPTION").length, 500);
    EXPECT_EQ(field("GIBQRCODE").length, 800);
    EXPECT_EQ(S(field("CASHIERNAME").alias), "Kasiyer Açıklaması");
}

class ReceiptForm : public ReceiptFormTest
{
protected:
    // The values are chosen to show conversions: an apostrophe in the note, blanks around the copy
    // text that must be gone when printed, and a current point balance of 0 that has to come out
    // blank.
    FisYazdirmaArgumanlari Args(qint64 ref)
    {
        FisYazdirmaArgumanlari a;
        a.iFisReferansi = int(ref);
        a.strAciklama = QStringLiteral("Müşteri'nin notu");
        a.strSonFisYazdirAciklamasi = QStringLiteral("  Fiş Kopyasıdır. Mali Kayıt Dışıdır. ");
        a.fltKazanilanPuan = 14.5;
        a.fltKazanilanPuanTL = 1.45;
        a.fltMevcutPuan = 0;
        a.fltToplamPuan = 114.5;
        a.fltToplamPuanTL = 11.45;
        a.fltCariBakiyeOnceki = 250;
        a.fltCariBakiyeGuncel = 395;
        return a;
    }
    // Local currency at rate 1, where converted and plain amounts would be equal; the test
    // overrides both code and rate to make them differ.
    FisDizaynAyarlari Settings()
    {
        FisDizaynAyarlari s;
        s.yerelParaKodu = QStringLiteral("TL");
        s.yerelParaKuru = 1;
        s.DIVNAME = QStringLiteral("Brevon Kadıköy");
        return s;
    }
};

TEST_P(ReceiptForm, EveryPipelinePrintsTheStoredReceipt)
{
    const qint64 ref = StoredReceipt();
    TFormFICHEDESIGN form;
    FisDizaynAyarlari settings = Settings();
    settings.yerelParaKodu = QStringLiteral("USD");
    // With a rate of 2 the _DISPLAY amounts are half of the plain ones: a SUBTOTAL of 160 shows as
    // 80, and 72,5 stands for a net total of 145.
    settings.yerelParaKuru = 2;
    form.FisDizaynVerileriniHazirla(Store(), Args(ref), settings);
    // Stops here on a warning, because the values printed after an incomplete load would fail one
    // by one and hide the cause.
    ASSERT_TRUE(form.Uyarilar().isEmpty()) << S(form.Uyarilar().join(QLatin1Char('\n')));
    const PrintedPdf pdf = PrintEveryField(form);
    ASSERT_TRUE(pdf.error.isEmpty()) << S(pdf.error);

    const auto fis = Printed(pdf, QStringLiteral("Fisler"));
    ASSERT_EQ(fis.size(), 1);
    const QMap<QString, QString> &f = fis[0];
    // Lists the fields worth checking, not all 72; a receipt field that is absent here is not
    // compared.
    const std::map<std::string, std::string> expected{
        {"TYPE_", "Perakende Satış Faturası"},
        {"DOCSTATE", "Kapalı"},
        {"KSCODE", "001"},
        {"FICHENO", "42"},
        {"CASHIERCODE", "K1"},
        {"CASHIERNAME", "Ayşe Kasiyer"},
        {"SALESMANNAME", "Satıcı Bir"},
        {"SUBTOTAL", "160"},
        {"SUBTOTAL_DISPLAY", "80"},
        {"NETTOTAL_DISPLAY", "72,5"},
        {"TOTALDISCOUNTS_DISPLAY", "7,5"},
        {"LOCALCURRCODE", "USD"},
        {"LOCALCURRRATE", "2"},
        {"TOTALNETAMNT", "4"},
        {"PAYPLANCODE", "PP3"},
        {"PAYPLANDEF", "Üç Taksit"},
        {"INSTALLMENTCNT", "2"},
        {"POINTEARN", "14,5"},
        {"POINTSPENDTOTAL", "2"},
        {"CASHTOTAL", "100"},
        {"BANKCARDTOTAL", "45"},
        {"GIFTCHEQUETOTAL", "0"},
        {"ONCREDITTOTAL", "0"},
        {"DIVNAME", "Brevon Kadıköy"},
        {"USERDESCRIPTION", "Müşteri'nin notu"},
        {"LASTDOCPRINTDESCR", "Fiş Kopyasıdır. Mali Kayıt Dışıdır."},
        {"CLIENTAMNTOLD", "250"},
        {"CLIENTAMNTNEW", "395"},
        {"CARDNORELATION", "C100"},
        {"REPVATAMNT", "3,4567"},
        {"ECRUID", "UID-1"},
        {"CONTROLGUID", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {"SHAMSIDATE", "14.12.1404"},
    };
    // A name missing from the page yields an empty string, which fails against the non-empty
    // values listed above.
    for (const auto &[field, value] : expected)
        EXPECT_EQ(S(f.value(QString::fromStdString(field))), value) << field;

    const auto payments = Printed(pdf, QStringLiteral("Odemeler"));
    ASSERT_EQ(payments.size(), 2);
    EXPECT_EQ(S(payments[0].value("TYPE_")), "Nakit");
    // The cash row carries the amount handed over: 105.5 less 5.5 change is the CASHTOTAL of 100,
    // and with 45 by card it makes the net total of 145.
    EXPECT_EQ(S(payments[0].value("PAIDTOTAL")), "105,5");
    // Blanks are collapsed before comparing the page text; the exact spacing is checked on the
    // form's own row just below.
    EXPECT_EQ(S(payments[0].value("XCHANGETOTAL").simplified()), "Para Üstü *5,5");
    const report::Pipeline &paid = *form.Data().Find(QStringLiteral("Odemeler"));
    EXPECT_EQ(S(paid.rows[0][paid.FieldIndex(QStringLiteral("XCHANGETOTAL"))].toString()),
              "Para Üstü  *5,5"); // two blanks, as the printers' designs expect
    // Stays TL although the settings passed to the form name USD as the local currency.
    EXPECT_EQ(S(payments[0].value("CURRCODE")), "TL");
    EXPECT_EQ(S(payments[1].value("TYPE_")), "Banka Kredi Kartı");
    EXPECT_EQ(S(payments[1].value("XCHANGETOTAL")), "");
    EXPECT_EQ(S(payments[1].value("BNACCCODE")), "BNK01");
    EXPECT_EQ(S(payments[1].value("BNACCDESCR")), "Ziraat Hesap");
    EXPECT_EQ(S(payments[1].value("EFTPOSBNACCDESCR")), "Garanti Üye");
    EXPECT_EQ(S(payments[1].value("POSINSTCNT")), "3");

    const auto header = Printed(pdf, QStringLiteral("Fis_Basligi_Bilgileri"));
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(S(header[0].value("EXP2")), "Merkez Şube");
    const auto end = Printed(pdf, QStringLiteral("Fis_Sonu_Bilgileri"));
    ASSERT_EQ(end.size(), 1);
    EXPECT_EQ(S(end[0].value("DESCRIPTION")), "Yine bekleriz");

    const auto discounts = Printed(pdf, QStringLiteral("Belge_Alti_Indirimleri"));
    ASSERT_EQ(discounts.size(), 2);
    EXPECT_EQ(S(discounts[0].value("DISCTYPE_")), "Belge Altı İndirim");
    EXPECT_EQ(S(discounts[0].value("TOTAL_DISPLAY")), "2,5");
    EXPECT_EQ(S(discounts[0].value("DISC1CODE")), "BAI");
    EXPECT_EQ(S(discounts[1].value("DISCTYPE_")), "Belge Altı Masraf");

    const auto customer = Printed(pdf, QStringLiteral("Musteri_Bilgileri"));
    ASSERT_EQ(customer.size(), 1);
    const std::map<std::string, std::string> crm{
        {"NAME_", "Mehmet"},           {"SURNAME", "Yılmaz"},          {"RSD_ADDR", "Moda Cad. 5"},
        {"RSD_TWN", "Kadıköy"},        {"RSD_CTY", "İstanbul"},        {"RSD_CNTRY", "Türkiye"},
        {"DLVRY_TWN", "Çankaya"},      {"DLVRY_CTY", "Ankara"},        {"RSD_MOBILETEL", "5550001"},
        {"RSD_MOBILETEL2", "5550003"}, {"DLVRY_MOBILETEL", "5550002"}, {"TAXNR", "1234567890"}};
    for (const auto &[field, value] : crm)
        EXPECT_EQ(S(customer[0].value(QString::fromStdString(field))), value) << field;

    const auto lines = Printed(pdf, QStringLiteral("Fis_Satirlari"));
    // All lines of the receipt are here, including the discount, the cancellation and the
    // surcharge.
    ASSERT_EQ(lines.size(), 6);
    struct LineCase
    {
        const char *type, *name, *total, *vat, *disc1;
    };
    // The deductions carry a minus sign: the discount is -10 and the cancellation -30. The 10
    // under DISC1 stands on the ELMA line, which the discount line follows; lines without a
    // discount leave it blank.
    const LineCase printed[] = {
        {"Satış", "2 KG X ELMA", "100", "1", "10"}, {"İndirim", "İndirim %10", "-10", "", ""},
        {"Satış", "ŞEKER", "30", "20", ""},         {"İptal", "İptal", "-30", "", ""},
        {"Satış", "ŞEKER", "30", "20", ""},         {"Masraf", "Masraf", "5", "20", ""},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(S(lines[i].value("LINETYPE_")), printed[i].type);
        EXPECT_EQ(S(lines[i].value("ITEMNAME")), printed[i].name);
        EXPECT_EQ(S(lines[i].value("TOTAL")), printed[i].total);
        EXPECT_EQ(S(lines[i].value("VAT")), printed[i].vat);
        EXPECT_EQ(S(lines[i].value("DISC1")), printed[i].disc1);
    }
    EXPECT_EQ(S(lines[0].value("ITMVRNTNAME")), "ELMA");
    EXPECT_EQ(S(lines[0].value("ITEMNAMESALT")), "2 KG X ELMA");
    EXPECT_EQ(S(lines[0].value("ITMSPECODE1")), "MEYVE");
    EXPECT_EQ(S(lines[0].value("CURRNETTOTAL_")), "0"); // no rate: no division
    EXPECT_EQ(S(lines[2].value("CURRNETTOTAL_")), "15");
    EXPECT_EQ(S(lines[0].value("SALESMANNAME")), "Satıcı Bir");
    const report::Pipeline &stl = *form.Data().Find(QStringLiteral("Fis_Satirlari"));
    // Taken from the form's row, since the run of five blanks before %10 has to be compared
    // exactly.
    EXPECT_EQ(S(stl.rows[1][stl.FieldIndex(QStringLiteral("ITEMNAMESALT"))].toString()),
              "İndirim     %10");

    // Not skipped when empty: a band under every line, the numbers under theirs.
    auto serials = Printed(pdf, QStringLiteral("SeriNo_Hareketleri"));
    // One ŞEKER line has two serial numbers and the cancelled line one; the other four lines each
    // get an empty band, so 2 + 1 + 4 = 7.
    EXPECT_EQ(serials.size(), 7);
    // Drops the empty bands, so that the indexes below count serial numbers and not bands.
    serials.removeIf([](const auto &r) { return r.value("SERIALNO").isEmpty(); });
    ASSERT_EQ(serials.size(), 3); // ŞEKER twice, the cancel once
    EXPECT_EQ(S(serials[0].value("SERIALNO")), "SN-3A");
    EXPECT_EQ(S(serials[1].value("SERIALNO")), "SN-3B");
    EXPECT_EQ(S(serials[2].value("SERIALNO")), "SN-IPT");

    const auto items = Printed(pdf, QStringLiteral("Fis_Satirlari_Ind_Masraf_Haric"));
    // Of the six lines, the discount, the cancellation and the surcharge are left out, which
    // leaves ELMA and the two ŞEKER lines.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(S(items[0].value("ITEMNAME")), "ELMA");
    EXPECT_EQ(S(items[0].value("DISCTOTAL")), "10");
    EXPECT_EQ(S(items[0].value("NAKLIYEKUN")), "0");
    // The carried total counts net amounts of the rows before: nothing for the first, 100 - 10 =
    // 90 for the second, 90 + 30 = 120 for the third.
    EXPECT_EQ(S(items[1].value("NAKLIYEKUN")), "90"); // n = 0: the rows above
    EXPECT_EQ(S(items[2].value("NAKLIYEKUN")), "120");
    auto itemSerials = Printed(pdf, QStringLiteral("SeriNo_Hareketleri1"));
    itemSerials.removeIf([](const auto &r) { return r.value("SERIALNO").isEmpty(); });
    ASSERT_EQ(itemSerials.size(), 2); // not the cancelled line's

    const auto points = Printed(pdf, QStringLiteral("PuanBilgisi"));
    // One row filled from the arguments, not from stored lines: 14.5, 0 and 11.45 are the figures
    // set in Args.
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(S(points[0].value("KazanilanPuan")), "14,5");
    EXPECT_EQ(S(points[0].value("MevcutPuan")), ""); // zero is NULL
    EXPECT_EQ(S(points[0].value("ToplamPuanTL")), "11,45");

    const auto installments = Printed(pdf, QStringLiteral("Taksit_Bilgileri"));
    // The three amounts add up to the net total, 50 + 40 + 55 = 145, and each row repeats that sum
    // and the number of installments.
    ASSERT_EQ(installments.size(), 3);
    const char *const dues[] = {"50", "40", "55"};
    for (int i = 0; i < 3; ++i) {
        // Installments are numbered from 1, so the row at index 0 is "1.Taksit".
        EXPECT_EQ(S(installments[i].value("TAKSIT_NO")),
                  QStringLiteral("%1.Taksit").arg(i + 1).toStdString());
        EXPECT_EQ(S(installments[i].value("TOTAL")), dues[i]);
        EXPECT_EQ(S(installments[i].value("TOPLAM_TAKSIT_TUTARI")), "145");
        EXPECT_EQ(S(installments[i].value("TOPLAM_TAKSIT_SAYISI")), "3");
    }

    const auto vat = Printed(pdf, QStringLiteral("KDV_Toplam_Bilgileri"));
    // One row for each tax rate, 1 and 20. The base of 90 at rate 1 is ELMA's 100 less its
    // discount of 10, and its display value is 90 / 2 = 45.
    ASSERT_EQ(vat.size(), 2);
    EXPECT_EQ(S(vat[0].value("VAT")), "1");
    EXPECT_EQ(S(vat[0].value("DESCRIPTION")), "Gıda");
    EXPECT_EQ(S(vat[0].value("SUMVATAMNTVATMATRAH")), "90");
    EXPECT_EQ(S(vat[0].value("SUMVATAMNTVATMATRAH_DISPLAY")), "45");
    EXPECT_EQ(S(vat[1].value("VAT")), "20");
    // The same tax is printed with two decimals here and with four in the REP field. It agrees
    // with the tax contained in 30 + 30 + 5 = 65 at 20 percent: 65 * 20 / 120 = 10.8333.
    EXPECT_EQ(S(vat[1].value("SUMVATAMNT")), "10,83");
    EXPECT_EQ(S(vat[1].value("REPSUMVATAMNT")), "10,8333");

    // This pipeline has no rows for the stored receipt and is declared to be skipped when empty,
    // so unlike the serial numbers it leaves no band at all.
    EXPECT_TRUE(Printed(pdf, QStringLiteral("Token_FiscalBox")).isEmpty());
}

RUVO_ENGINE_TEST_SUITE(ReceiptForm);

} // namespace
