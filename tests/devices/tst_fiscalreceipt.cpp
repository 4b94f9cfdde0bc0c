/*
 * Fills two in-memory tables with sale lines and payments, has the request builder turn them into
 * XML, and reads that XML back by element name to check order, values and counts. The fixture
 * prepares one small valid document before a test, which then overwrites only the settings or rows
 * it is about and calls Build. The document holds pointers to the tables, so rows must be in place
 * before Build runs, and a second Build in the same test sees whatever was changed in between. The
 * last two tests need no tables: one passes the header values as arguments, the other checks how
 * numbers in replies are parsed.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "FiscalReceipt.h"
#include "memdata/MemTable.h"

// The fiscal receipt requests as the device receives them: the header and
// its customer rules, which lines and payments are written and in what order,
// the foreign-currency rounding, the texts that could break the XML, and the
// print-and-cancel and header-print bodies.

namespace {

// Decodes as UTF-8 so that Turkish letters such as Ç and ş in the literals reach the tables and
// the expected values unchanged.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// One row of the line table, with defaults that make a printable item of quantity 1 and total 10.
// The tests fill it by position, as in Line{0, 100, 2, 20, 200}, so moving or inserting a member
// silently changes the meaning of those lists; new members belong at the end.
struct Line
{
    int type = 0;
    double price = 10;
    double amount = 1;
    double rate = 20; // VAT, or the discount rate of a discount line
    // Discount rows carry a negative total here, and surcharge rows a positive one.
    double total = 10;
    QString barcode = S("8690001");
    QString name = S("Çay");
    QString unit = S("ADET");
    QString currency = S("TRY");
    // Number of the item line a discount or surcharge row belongs to, counted from 1. Document
    // discounts leave it at 0.
    int related = 0;
    // Marks a line the device has already accepted, which must not be printed a second time.
    bool sent = false;
    QString vatDep;
};

// One row of the payment table, also filled by position: type, total, change, guid, sent, branch.
// Payment{1, 5, 0, {}, false, S("0046")} therefore sets the branch and leaves the guid empty.
struct Payment
{
    int type = 0;
    double total = 10;
    double change = 0;
    // When left empty, Payments makes up a distinct one from the row count.
    QString guid;
    bool sent = false;
    QString branch;
};

// Rebuilds the table from nothing, so it can be called again after SetUp has already filled it
// with the default line.
void Lines(MemTable &t, const QList<Line> &lines)
{
    t.Close();
    // Clears the field list left by an earlier call; the AddField calls below would otherwise come
    // on top of it.
    t.SetFields({});
    t.AddField(S("LINETYPE"), FieldType::Small);
    t.AddField(S("PRICE"), FieldType::Float);
    t.AddField(S("NETAMOUNT"), FieldType::Float);
    t.AddField(S("RATE"), FieldType::Float);
    t.AddField(S("TOTAL"), FieldType::Float);
    t.AddField(S("BARCODE"), FieldType::String, 20);
    t.AddField(S("ITEMNAME"), FieldType::String, 50);
    t.AddField(S("UNITCODE"), FieldType::String, 10);
    t.AddField(S("SELLCURRCODE"), FieldType::String, 8);
    t.AddField(S("VATDEPCODE"), FieldType::String, 25);
    t.AddField(S("RELATEDLINENR"), FieldType::Integer);
    t.AddField(S("OKCCihazinaGonderildi"), FieldType::Boolean);
    t.AddField(S("iTmpRecId"), FieldType::Integer);
    t.Open();
    for (const Line &l : lines) {
        t.Append();
        t.FieldByName(S("LINETYPE")).SetValue(l.type);
        t.FieldByName(S("PRICE")).SetValue(l.price);
        t.FieldByName(S("NETAMOUNT")).SetValue(l.amount);
        t.FieldByName(S("RATE")).SetValue(l.rate);
        t.FieldByName(S("TOTAL")).SetValue(l.total);
        t.FieldByName(S("BARCODE")).SetValue(l.barcode);
        t.FieldByName(S("ITEMNAME")).SetValue(l.name);
        t.FieldByName(S("UNITCODE")).SetValue(l.unit);
        t.FieldByName(S("SELLCURRCODE")).SetValue(l.currency);
        t.FieldByName(S("VATDEPCODE")).SetValue(l.vatDep);
        t.FieldByName(S("RELATEDLINENR")).SetValue(l.related);
        t.FieldByName(S("OKCCihazinaGonderildi")).SetValue(l.sent);
        // The record number becomes the line's ID in the request. Tests rely on it counting from 1
        // after a refill, and on RELATEDLINENR 1 meaning the first row.
        t.FieldByName(S("iTmpRecId")).SetValue(t.RecId());
        t.Post();
    }
}

// Replaces the payment rows, with the same close, clear and reopen sequence as Lines. Row order
// matters to the tests because the request is written from the last row back to the first.
void Payments(MemTable &t, const QList<Payment> &payments)
{
    t.Close();
    t.SetFields({});
    t.AddField(S("TYPE_"), FieldType::Small);
    t.AddField(S("TOTAL"), FieldType::Float);
    t.AddField(S("CHANGETOTAL"), FieldType::Float);
    t.AddField(S("ECRGUID"), FieldType::Guid);
    t.AddField(S("OKCCihazinaGonderildi"), FieldType::Boolean);
    t.AddField(S("BNBRANCHNO"), FieldType::String, 20);
    t.Open();
    int n = 0;
    for (const Payment &p : payments) {
        t.Append();
        t.FieldByName(S("TYPE_")).SetValue(p.type);
        t.FieldByName(S("TOTAL")).SetValue(p.total);
        t.FieldByName(S("CHANGETOTAL")).SetValue(p.change);
        // The counter advances only for rows without their own guid, since the other branch does
        // not evaluate ++n. The first such row gets {00000001-...}. The pattern has room for a
        // single digit, so it yields a regular guid for up to nine such rows.
        t.FieldByName(S("ECRGUID"))
            .SetValue(p.guid.isEmpty()
                          ? QStringLiteral("{0000000%1-0000-0000-0000-000000000000}").arg(++n)
                          : p.guid);
        t.FieldByName(S("OKCCihazinaGonderildi")).SetValue(p.sent);
        t.FieldByName(S("BNBRANCHNO")).SetValue(p.branch);
        t.Post();
    }
}

// The children of the first element `parent` of a request, as (name, value).
QList<QPair<QString, QString>> Children(const QString &xml, const QString &parent, int nth = 0)
{
    QList<QPair<QString, QString>> out;
    QXmlStreamReader r(xml);
    // Starts at -1 so that the first matching element raises it to 0, which makes nth zero-based:
    // nth 1 is the second SATIR. The counter moves only on a name match, because && stops before
    // ++seen otherwise.
    int seen = -1;
    int depth = 0;
    bool inside = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (!inside && r.name() == parent && ++seen == nth) {
                inside = true;
                depth = 0;
                continue;
            }
            if (inside && depth == 0) {
                const QString name = r.name().toString();
                // readElementText also consumes the child's end tag, so the next end tag met at
                // this level is the parent's own and ends the loop. Text of nested elements is
                // merged into the value.
                out.append({name, r.readElementText(QXmlStreamReader::IncludeChildElements)});
                continue;
            }
            if (inside)
                ++depth;
        } else if (r.isEndElement() && inside) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return out;
}

// Returns the first match, so with a repeated name, such as a second CARIUNVAN in the header, the
// later one is not seen here. Names is the way to check repeats.
QString Value(const QList<QPair<QString, QString>> &children, const char *name)
{
    for (const auto &c : children) {
        if (c.first == QLatin1String(name))
            return c.second;
    }
    // A marker no request value uses, so an element that was left out differs from one written
    // empty. Comparing with QString() therefore also proves that the element is there.
    return S("<missing>");
}

QStringList Names(const QList<QPair<QString, QString>> &children)
{
    QStringList out;
    for (const auto &c : children)
        out << c.first;
    return out;
}

// Counts opening tags without attributes. The closing bracket is part of the search text, so
// counting SATIR does not also count SATIRLAR.
int Count(const QString &xml, const QString &element)
{
    return int(xml.count(QLatin1Char('<') + element + QLatin1Char('>')));
}

// Parses to the end; atEnd also turns true on a parse error, so the loop stops on broken input and
// hasError tells the two cases apart.
bool WellFormed(const QString &xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

// Holds a complete document that tests adjust. The tables live in the fixture because the document
// only points to them, so they have to exist as long as it is used.
class FiscalReceiptRequests : public ::testing::Test
{
protected:
    // Builds all requests afresh from the present state of the members. receiptOpen tells the
    // builder that the device already has this receipt open, which has the same effect on the
    // header and lines as an accepted payment.
    TMaliFisIstekleri Build(bool receiptOpen = false)
    {
        return MaliFisIstekleriniHazirla(m_doc, m_data, m_envelope, receiptOpen);
    }
    void SetUp() override
    {
        m_doc.Satirlar = &m_lines;
        m_doc.Odemeler = &m_payments;
        m_doc.Kasiyer = S("Ayşe Kasiyer");
        m_doc.FaturaNo = S("F-000017");
        m_doc.FisBarkodu = S("2000017");
        m_doc.BelgeGuid = S("{AAAAAAAA-0000-0000-0000-000000000001}");
        // Equal to the default line total and the default payment, so an untouched document has no
        // difference to settle.
        m_doc.NetTutar = 10;
        m_doc.MasrafHaricNetTutar = 10;
        // A fixed day instead of the system date keeps the expected dates stable.
        m_data.Bugun = QDate(2026, 3, 5);
        m_data.YerelParaBirimiKodu = S("TRY");
        m_envelope.EFTPOSTIPI = 2;
        Lines(m_lines, {Line{}});
        Payments(m_payments, {Payment{}});
    }

    MemTable m_lines;
    MemTable m_payments;
    TMaliFisBelgesi m_doc;
    TMaliFisVerileri m_data;
    TMaliZarfDegerleri m_envelope;
};

} // namespace

TEST_F(FiscalReceiptRequests, TheHeaderHasItsElementsInOrder)
{
    const TMaliFisIstekleri r = Build();
    ASSERT_TRUE(WellFormed(r.SatirIstegi)) << r.SatirIstegi.toStdString();
    ASSERT_TRUE(WellFormed(r.OdemeIstegi)) << r.OdemeIstegi.toStdString();
    EXPECT_EQ(XmlEtiketDegeriOku(S("ISLEMTIPI"), r.SatirIstegi), S("8"));
    // The payments have an ISLEMTIPI of their own, so the request's type is looked up only in the
    // first 400 characters.
    EXPECT_EQ(XmlEtiketDegeriOku(S("ISLEMTIPI"), r.OdemeIstegi.left(400)), S("9"));
    const auto header = Children(r.SatirIstegi, S("BASLIK"));
    // Comparing the whole list makes an added, dropped or moved element fail, not just a wrong
    // value.
    EXPECT_EQ(Names(header),
              QStringList({"TIPI", "SATISTURU", "ID", "VERGINO", "TCNO", "FATURASERI", "FATURANO",
                           "FATURATARIHI", "CARIUNVAN", "KASIYER", "INDORAN", "INDORAN2",
                           "INDORAN3", "INDORAN4", "INDORAN5", "MASRAFORAN", "TOPLAMINDTUTAR",
                           "TOPLAMMASRAFTUTAR", "BASLIKACIKLAMA"}));
    EXPECT_EQ(Value(header, "FATURATARIHI"), S("20260305"));
    EXPECT_EQ(Value(header, "KASIYER"), S("Ayşe Kasiyer"));
    EXPECT_EQ(Value(header, "ID"), S("{AAAAAAAA-0000-0000-0000-000000000001}"));
    // No customer: no identity, and the description is the lone blank.
    EXPECT_EQ(Value(header, "VERGINO"), QString());
    EXPECT_EQ(Value(header, "TCNO"), QString());
    EXPECT_EQ(Value(header, "CARIUNVAN"), QString());
    EXPECT_EQ(Value(header, "BASLIKACIKLAMA"), S(" "));
    EXPECT_TRUE(r.SatirIstegi.endsWith(S("</SATIRLAR></FIS></NewDataSet>")));
    EXPECT_TRUE(r.OdemeIstegi.endsWith(S("</ODEMELER></NewDataSet>")));
    EXPECT_FALSE(r.OdemeIstegi.contains(S("<FIS>")));
    const auto line = Children(r.SatirIstegi, S("SATIR"));
    EXPECT_EQ(Names(line), QStringList({"ID", "STOKTIPI", "BARKOD", "STOKADI", "BIRIMI", "MIKTAR",
                                        "FIYAT", "KDV", "KDVDEP", "INDORAN", "MASRAFORAN",
                                        "TOPLAMINDTUTAR", "TOPLAMMASRAFTUTAR"}));
    const auto pay = Children(r.OdemeIstegi, S("ODEME"));
    EXPECT_EQ(Names(pay),
              QStringList({"TIPI", "ISLEMTIPI", "TUTAR", "ARATOPLAM", "ID", "FISBARKODU"}));
    // The gift cheque request is a template: the value is still a marker between @ signs, to be
    // replaced before sending.
    EXPECT_TRUE(r.HediyeCekiSablonu.contains(
        S("<FIS><BASLIK><HEDIYECEKIBARKODTIPI>@HEDIYECEKIBARKODTIPI@</HEDIYECEKIBARKODTIPI>")));
    EXPECT_TRUE(r.HediyeCekiSablonu.endsWith(S("</BASLIK></FIS></NewDataSet>")));
}

// A tax number counts only when it is exactly ten digits, and then TCNO stays empty even if the
// customer has one. Otherwise an eleven-digit TCNO is used, and failing that the filler
// 11111111111. The row " 123456789" is ten characters long but has a blank, and its TCNO has only
// ten digits, so it ends with the filler.
TEST_F(FiscalReceiptRequests, TheCustomersIdentityFollowsItsNumbers)
{
    const struct
    {
        const char *taxNr;
        const char *tcNo;
        const char *vergiNo;
        const char *tc;
    } cases[] = {
        {"1234567890", "12345678901", "1234567890", ""},
        {"123456789", "", "", "11111111111"},
        {"", "12345678901", "", "12345678901"},
        {" 123456789", "1234567890", "", "11111111111"},
        {"12345678AB", "", "", "11111111111"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taxNr);
        m_doc.MusteriReferansi = 5;
        m_data.Musteri.Var = true;
        m_data.Musteri.TAXNR = S(c.taxNr);
        m_data.Musteri.TCNO = S(c.tcNo);
        m_data.Musteri.NAME_ = S("Ali");
        m_data.Musteri.SURNAME = S("Veli");
        const auto header = Children(Build().SatirIstegi, S("BASLIK"));
        EXPECT_EQ(Value(header, "VERGINO"), S(c.vergiNo));
        EXPECT_EQ(Value(header, "TCNO"), S(c.tc));
        EXPECT_EQ(Value(header, "CARIUNVAN"), S("Ali Veli"));
    }
}

// The expected pairs depend on the document type, the customer and two settings together. For type
// 0 and an e-invoice customer, turning EInvCustFicheType on moves the result from 1/1 to 2/2. Rows
// with empty expectations still require the elements to be written.
TEST_F(FiscalReceiptRequests, KindAndSaleKindFollowTheDocumentAndTheCustomer)
{
    const struct
    {
        int type;
        int kind;
        int customer;
        bool eInvoice;
        bool einvCustFicheType;
        bool eArchive;
        const char *tipi;
        const char *satisTuru;
    } cases[] = {
        {0, 1, 0, false, false, false, "1", "1"}, // a receipt
        {0, 0, 0, false, false, false, "1", "1"}, // an invoice without customer
        {0, 0, 7, false, false, false, "2", "1"}, // for a customer who is no e-invoice user
        {0, 0, 7, true, false, false, "1", "1"},  // an e-invoice user
        {0, 0, 7, true, true, false, "2", "2"},   // EINVCUSTFICHETYPE 1
        {1, 0, 7, false, false, true, "2", "3"},  // the store issues e-archive invoices
        {1, 0, 7, true, true, true, "2", "2"},    // but not to e-invoice users then
        {4, 0, 7, true, false, false, "2", "2"},  // a dispatch for an e-invoice user
        {4, 0, 7, false, false, false, "", ""},   // for another customer
        {2, 1, 0, false, false, false, "5", ""},  // a return
        {6, 0, 7, true, false, false, "5", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind << " customer "
                                        << c.customer << " e-invoice " << c.eInvoice);
        m_doc.BelgeTipi = c.type;
        m_doc.EvrakTipi = c.kind;
        m_doc.MusteriReferansi = c.customer;
        // The customer record must be flagged as present along with the reference; both are set
        // again for each row because the fixture is shared by the whole loop.
        m_data.Musteri.Var = c.customer > 0;
        m_data.Musteri.EFaturaKullanicisi = c.eInvoice;
        m_data.EInvCustFicheType = c.einvCustFicheType;
        m_data.EArchiveUser = c.eArchive;
        const auto header = Children(Build().SatirIstegi, S("BASLIK"));
        EXPECT_EQ(Value(header, "TIPI"), S(c.tipi));
        EXPECT_EQ(Value(header, "SATISTURU"), S(c.satisTuru));
    }
}

// The second type 10 row is ignored in both rate and sum, so the discount total is 10 + 0.4 + 6 =
// 16.4 and not 30.4. The type 12 row has rate 0, yet its 0.4 still counts. The surcharge rate is
// derived from the amount: 20 of 200 is 10 percent.
TEST_F(FiscalReceiptRequests, OnlyTheFirstDocumentDiscountOfEachKindCounts)
{
    m_doc.MasrafHaricNetTutar = 200;
    Lines(m_lines, {Line{0, 100, 2, 20, 200}, Line{10, 0, 0, 5, -10}, Line{10, 0, 0, 7, -14},
                    Line{12, 0, 0, 0, -0.4}, Line{15, 0, 0, 3, -6}, Line{14, 0, 0, 0, 20}});
    const auto header = Children(Build().SatirIstegi, S("BASLIK"));
    EXPECT_EQ(Value(header, "INDORAN"), S("5"));
    EXPECT_EQ(Value(header, "INDORAN3"), S("0"));
    EXPECT_EQ(Value(header, "INDORAN5"), S("3"));
    EXPECT_EQ(Value(header, "TOPLAMINDTUTAR"), S("16.4"));
    EXPECT_EQ(Value(header, "TOPLAMMASRAFTUTAR"), S("20"));
    EXPECT_EQ(Value(header, "MASRAFORAN"), S("10"));
}

TEST_F(FiscalReceiptRequests, OnlyLiveItemLinesArePrintedWithTheirDiscountsAndSurcharges)
{
    m_doc.BelgeTipi = 0;
    Lines(m_lines, {Line{0, 50, 2, 20, 100},                                // 1 printed
                    Line{0, 10, 0, 20, 0},                                  // 2 no quantity
                    Line{0, 10, 1, 20, 10, "1", "x", "AD", "TRY", 0, true}, // 3 accepted
                    Line{1, 10, 1, 20, 10},                                 // 4 another type
                    Line{3, 20, 1, 10, 20},                    // 5 an order line, printed
                    Line{2, 0, 0, 0, -5, "", "", "", "", 1},   // discount amount of line 1
                    Line{16, 0, 0, 10, -9, "", "", "", "", 1}, // 10 % of line 1 by the calculator
                    Line{4, 0, 0, 0, 2, "", "", "", "", 1}});  // surcharge of line 1
    const TMaliFisIstekleri r = Build();
    EXPECT_EQ(r.YazilanSatirSayisi, 2);
    const auto first = Children(r.SatirIstegi, S("SATIR"), 0);
    EXPECT_EQ(Value(first, "ID"), S("1"));
    EXPECT_EQ(Value(first, "TOPLAMINDTUTAR"), S("15"));
    EXPECT_EQ(Value(first, "INDORAN"), S("15"));
    EXPECT_EQ(Value(first, "TOPLAMMASRAFTUTAR"), S("2"));
    EXPECT_EQ(Value(first, "MASRAFORAN"), S("2"));
    EXPECT_EQ(Value(first, "FIYAT"), S("50"));
    // The second printed line keeps its record number 5 rather than being renumbered to 2, so an
    // ID still leads back to its table row.
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR"), 1), "ID"), S("5"));
}

// With document type 1 the stored price is net of VAT, so 10 at 20 percent is written as 12. Of
// the two barcode prefixes, the one defined with 0 marks its item as STOKTIPI 1, while the one
// defined with 1 leaves it at 0.
TEST_F(FiscalReceiptRequests, WholesalePricesGainTheirVatAndScaleItemsAreMarked)
{
    m_doc.BelgeTipi = 1;
    m_doc.TeraziTanimlari = {{0, S("27")}, {1, S("28")}};
    Lines(m_lines,
          {Line{0, 10, 1, 20, 12, S("2712345000150")}, Line{0, 10, 1, 20, 12, S("2812345000150")}});
    const TMaliFisIstekleri r = Build();
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR"), 0), "FIYAT"), S("12"));
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR"), 0), "STOKTIPI"), S("1"));
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR"), 1), "STOKTIPI"), S("0"));
}

// Texts are stripped rather than escaped: the characters < > & " ' ^ ! @ disappear and a slash is
// doubled, so "1/2" becomes "1//2". The description holds a complete closing tag and a new line
// element; if its brackets survived, the header would end early and an extra SATIR would appear.
TEST_F(FiscalReceiptRequests, MarkupInTextsNeverBreaksTheRequest)
{
    m_doc.MusteriReferansi = 3;
    m_doc.FaturaNo = S("F<1>");
    // Filled by position: present flag, TAXNR, TCNO, NAME_, SURNAME, description, e-invoice flag.
    m_data.Musteri = {true,         S("1234567890"),
                      S(""),        S("Ali & <Co>"),
                      S("\"Veli'"), S("</BASLIK><SATIR><ID>9</ID>"),
                      false};
    m_data.IngenicoHizliIade = true;
    m_data.BelgeAltiAciklamaVar = true;
    m_data.BelgeAltiAciklama = S("Teşekkürler <b>!");
    Lines(m_lines, {Line{0, 10, 1, 20, 10, S("86<9>"), S("Çay <b>&\"'^!@ 1/2"), S("<U>")}});
    const TMaliFisIstekleri r = Build();
    ASSERT_TRUE(WellFormed(r.SatirIstegi)) << r.SatirIstegi.toStdString();
    ASSERT_TRUE(WellFormed(r.OdemeIstegi)) << r.OdemeIstegi.toStdString();
    EXPECT_EQ(Count(r.SatirIstegi, S("SATIR")), 1);
    const auto line = Children(r.SatirIstegi, S("SATIR"));
    EXPECT_EQ(Value(line, "STOKADI"), S("Çay b 1//2"));
    EXPECT_EQ(Value(line, "BIRIMI"), S("U"));
    EXPECT_EQ(Value(line, "BARKOD"), S("869"));
    const auto header = Children(r.SatirIstegi, S("BASLIK"));
    EXPECT_EQ(Value(header, "FATURANO"), S("F1"));
    EXPECT_EQ(Value(header, "BELGEALTI_ACIKLAMA"), S("Teşekkürler b"));
    EXPECT_EQ(Value(header, "BASLIKACIKLAMA2"), S("//BASLIKSATIRID9//ID"));
    // mid(20) drops the first twenty names, one more than the nineteen of the plain header, and
    // checks the optional elements that follow. CARIUNVAN turns up again here, after its usual
    // place.
    EXPECT_EQ(Names(header).mid(20), QStringList({"BELGEALTI_ACIKLAMA", "CARIUNVAN",
                                                  "BASLIKACIKLAMA2", "KDVDAHIL", "STOPAJORANI"}));
}

// Written from the bottom, the types 10, 1 and 0 become 3, 1 and 0, while the gift cheque and the
// points are passed over. The ID ending the check is that of row 1, which proves the reversed
// order.
TEST_F(FiscalReceiptRequests, PaymentsGoFromTheLastRowToTheFirst)
{
    m_doc.NetTutar = 100;
    Payments(m_payments, {Payment{0, 30, 5}, // cash with change
                          Payment{6, 10},    // a gift cheque: never sent
                          Payment{4, 10},    // points: a discount unless counted as payments
                          Payment{1, 40},    // card
                          Payment{10, 10}}); // open account
    const TMaliFisIstekleri r = Build();
    EXPECT_EQ(r.YazilanOdemeSayisi, 3);
    const QStringList types = {Value(Children(r.OdemeIstegi, S("ODEME"), 0), "TIPI"),
                               Value(Children(r.OdemeIstegi, S("ODEME"), 1), "TIPI"),
                               Value(Children(r.OdemeIstegi, S("ODEME"), 2), "TIPI")};
    EXPECT_EQ(types, QStringList({"3", "1", "0"}));
    const auto last = Children(r.OdemeIstegi, S("ODEME"), 2);
    EXPECT_EQ(Value(last, "ARATOPLAM"), S("85"));
    EXPECT_EQ(Value(last, "TUTAR"), S("30"));
    EXPECT_EQ(Value(last, "ID"), S("{00000001-0000-0000-0000-000000000000}"));
    EXPECT_EQ(Value(last, "FISBARKODU"), S("2000017"));

    // Now the points row is sent as type 5. It sits between the card and the cash row, so it takes
    // index 2 and the cash moves to index 3.
    m_data.PuanOdemeSayilir = true;
    const TMaliFisIstekleri points = Build();
    EXPECT_EQ(points.YazilanOdemeSayisi, 4);
    EXPECT_EQ(Value(Children(points.OdemeIstegi, S("ODEME"), 2), "TIPI"), S("5"));

    // Only gift cheques: nothing to pay on the device.
    Payments(m_payments, {Payment{6, 10}});
    EXPECT_EQ(Build().YazilanOdemeSayisi, 0);
}

// Switching the barcodes off empties the elements but does not remove them. A document of type 2
// also changes the payment's ISLEMTIPI to 1.
TEST_F(FiscalReceiptRequests, AReturnAndTheSettingsThatEmptyTheBarcodes)
{
    m_doc.BelgeTipi = 2;
    m_data.UrunBarkoduGonder = false;
    m_data.FisBarkoduGonder = false;
    const TMaliFisIstekleri r = Build();
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR")), "BARKOD"), QString());
    EXPECT_TRUE(r.OdemeIstegi.contains(S("<FISBARKODU></FISBARKODU>")));
    EXPECT_EQ(Value(Children(r.OdemeIstegi, S("ODEME")), "ISLEMTIPI"), S("1"));
}

// Two different signs lead to the same result. In the first pass one payment is marked as
// accepted, so only the other one is written; in the second no row is marked but the receipt is
// reported open, so both are written. Either way the header and lines are left out, as they were
// sent before.
TEST_F(FiscalReceiptRequests, AcceptedPaymentsLeaveOutTheHeaderAndTheLines)
{
    Payments(m_payments, {Payment{0, 4, 0, {}, true}, Payment{1, 6}});
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open)
            Payments(m_payments, {Payment{0, 4}, Payment{1, 6}});
        const TMaliFisIstekleri r = Build(open);
        EXPECT_TRUE(r.OdemeKabulEdilmis);
        EXPECT_FALSE(r.SatirIstegi.contains(S("<BASLIK>")));
        EXPECT_TRUE(r.SatirIstegi.endsWith(S("</PARAM></FIS></NewDataSet>")));
        EXPECT_EQ(r.YazilanOdemeSayisi, open ? 2 : 1);
    }
}

TEST_F(FiscalReceiptRequests, AForeignCurrencyLineRoundsAndTheFirstPaymentTakesTheDifference)
{
    m_doc.NetTutar = 30;
    Lines(m_lines, {Line{0, 10.004, 1, 20, 10.004},
                    Line{0, 10.006, 1, 20, 10.006, S("2"), S("x"), S("AD"), S("USD")},
                    Line{0, 10.006, 1, 20, 10.006}});
    Payments(m_payments, {Payment{0, 20}, Payment{1, 10}});
    const TMaliFisIstekleri r = Build();
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR"), 0), "FIYAT"), S("10.004"));
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR"), 1), "FIYAT"), S("10.01"));
    EXPECT_EQ(Value(Children(r.SatirIstegi, S("SATIR"), 2), "FIYAT"), S("10.01"));
    // Printed: 10.00 + 10.01 + 10.01 = 30.02; the first payment row (written
    // last) pays the difference, so the payments add up to the printed sum.
    const auto first = Children(r.OdemeIstegi, S("ODEME"), 1);
    EXPECT_EQ(Value(first, "TUTAR"), S("20.02"));
    EXPECT_EQ(Value(first, "ARATOPLAM"), S("30.02"));
    EXPECT_EQ(Value(Children(r.OdemeIstegi, S("ODEME"), 0), "TUTAR"), S("10"));
}

// With BelgeDurumu 0 the payment table is not used: the row of 3 is ignored and one payment for
// the whole net amount, 12.5, is written as type 3, the same type an open account payment gets.
TEST_F(FiscalReceiptRequests, ADocumentLeftOpenOnAccountHasOnePayment)
{
    m_doc.BelgeDurumu = 0;
    m_doc.NetTutar = 12.5;
    Payments(m_payments, {Payment{0, 3}});
    const TMaliFisIstekleri r = Build();
    EXPECT_EQ(r.YazilanOdemeSayisi, 1);
    const auto p = Children(r.OdemeIstegi, S("ODEME"));
    EXPECT_EQ(Names(p),
              QStringList({"TIPI", "ISLEMTIPI", "TUTAR", "ID", "ARATOPLAM", "FISBARKODU"}));
    EXPECT_EQ(Value(p, "TIPI"), S("3"));
    EXPECT_EQ(Value(p, "TUTAR"), S("12.5"));
    // No table row stands behind this payment, so its ID is generated at build time. Only the form
    // can be checked: braces around 36 upper-case hex digits and hyphens.
    EXPECT_TRUE(QRegularExpression(S("^\\{[0-9A-F-]{36}\\}$")).match(Value(p, "ID")).hasMatch());
}

// Of the three rows only the card payment with a branch number passes; cash and the card without
// one are dropped. The branch number is then sent as BANKAID, an extra last element.
TEST_F(FiscalReceiptRequests, TypeElevenSendsOnlyCardPaymentsWithABank)
{
    m_envelope.EFTPOSTIPI = 11;
    Payments(m_payments, {Payment{0, 5}, Payment{1, 5, 0, {}, false, S("0046")}, Payment{1, 5}});
    const TMaliFisIstekleri r = Build();
    EXPECT_EQ(r.YazilanOdemeSayisi, 1);
    const auto p = Children(r.OdemeIstegi, S("ODEME"));
    EXPECT_EQ(Names(p), QStringList({"TIPI", "ISLEMTIPI", "TUTAR", "ID", "ARATOPLAM", "FISBARKODU",
                                     "BANKAID"}));
    EXPECT_EQ(Value(p, "BANKAID"), S("0046"));
    Payments(m_payments, {Payment{0, 10}});
    EXPECT_EQ(Build().YazilanOdemeSayisi, 0);
}

TEST_F(FiscalReceiptRequests, AnIngenicoQuickReturnCarriesTheReturnedSale)
{
    m_doc.BelgeTipi = 2;
    m_data.IngenicoHizliIade = true;
    // A reference into m_data, so filling h fills what Build reads, and the assignment near the
    // end of the test clears the same object.
    THizliIadeSatisi &h = m_data.HizliIade;
    h.Bulundu = true;
    h.DATE_ = QDateTime(QDate(2026, 3, 1), QTime(9, 7));
    h.ECRZNO = S("12");
    h.POSACQID = S("0046");
    h.POSAUTHCODE = S("A1B2");
    h.POSINSTCNT = S("3");
    h.SERIALNO = S("RRN9");
    Payments(m_payments, {Payment{1, 6}, Payment{7, 4}});
    const TMaliFisIstekleri r = Build();
    const auto header = Children(r.SatirIstegi, S("BASLIK"));
    // The sale's own time, not today's, written as two-digit year, month, day, hour and minute: 1
    // March 2026 09:07 gives 2603010907. The header's ORGFISTARIHI shows the same day as
    // dd/MM/yyyy, while the card payment's element of that name uses the compact form.
    EXPECT_EQ(Value(header, "FATURATARIHI"), S("2603010907"));
    EXPECT_EQ(Value(header, "ORGFISTARIHI"), S("01/03/2026"));
    // From the last row: the other payment repeats the kind before it (none
    // yet) and has no card data until the walk meets the card.
    const auto other = Children(r.OdemeIstegi, S("ODEME"), 0);
    EXPECT_EQ(Value(other, "TIPI"), S("10"));
    EXPECT_EQ(Value(other, "ISLEMTIPI"), QString());
    EXPECT_EQ(Value(other, "BANKAID"), QString());
    const auto card = Children(r.OdemeIstegi, S("ODEME"), 1);
    EXPECT_EQ(Value(card, "ISLEMTIPI"), S("1"));
    // The payment row has no branch number, so this comes from the returned sale's POSACQID.
    EXPECT_EQ(Value(card, "BANKAID"), S("0046"));
    EXPECT_EQ(Value(card, "SATISTIPI"), S("3"));
    EXPECT_EQ(Value(card, "ORGFISTARIHI"), S("2603010907"));
    EXPECT_EQ(Value(card, "ORGZNO"), S("12"));
    EXPECT_EQ(Value(card, "RRN"), S("RRN9"));

    // The returned sale is missing: its elements stay empty.
    m_data.HizliIade = THizliIadeSatisi();
    const auto missing = Children(Build().SatirIstegi, S("BASLIK"));
    EXPECT_EQ(Value(missing, "FATURATARIHI"), QString());
    // This element is still filled when there is no sale: an unset date is written as 30 December
    // 1899.
    EXPECT_EQ(Value(missing, "ORGFISTARIHI"), S("30/12/1899"));
}

// The document discount of type 15 has no effect here: INDORAN5 is absent and the header's
// discount total is 0, not 6. Discounts tied to a line still count, so 10 off a total of 100 gives
// 10 percent on the line.
TEST_F(FiscalReceiptRequests, ThePrintAndCancelReceiptHasLinesOnly)
{
    m_doc.BelgeTipi = 0;
    m_data.EArchiveUser = true;
    Lines(m_lines, {Line{0, 50, 2, 20, 100}, Line{15, 0, 0, 3, -6},
                    Line{2, 0, 0, 10, -10, "", "", "", "", 1}});
    const QString s = MaliFisIptalIstegiHazirla(m_doc, m_data, m_envelope);
    ASSERT_TRUE(WellFormed(s)) << s.toStdString();
    EXPECT_EQ(XmlEtiketDegeriOku(S("ISLEMTIPI"), s), S("4"));
    EXPECT_TRUE(s.endsWith(S("</SATIRLAR></FIS></NewDataSet>")));
    // Searches for the bare text, which rules out ODEMELER as well as ODEME.
    EXPECT_FALSE(s.contains(S("ODEME")));
    const auto header = Children(s, S("BASLIK"));
    EXPECT_FALSE(Names(header).contains(S("INDORAN5")));
    EXPECT_EQ(Value(header, "SATISTURU"), S("3"));
    EXPECT_EQ(Value(header, "TOPLAMINDTUTAR"), S("0"));
    const auto line = Children(s, S("SATIR"));
    EXPECT_EQ(Value(line, "INDORAN"), S("10"));
    EXPECT_EQ(Value(line, "TOPLAMINDTUTAR"), S("10"));
}

// This header has neither ID nor INDORAN5, unlike the one in the line request. The customer number
// rule is the same: nine digits are not a tax number, so the filler goes to TCNO. A document of
// type 2 leaves TIPI and SATISTURU empty, where the receipt header gives TIPI 5.
TEST(FiscalHeaderPrint, TheHeaderFollowsTheCustomer)
{
    TMaliZarfDegerleri z;
    z.EFTPOSTIPI = 7;
    const QDate today(2026, 3, 5);
    TMaliFisMusterisi none;
    const QString blank = BaslikIstegiHazirla(0, 0, 0, none, S("F1"), S("Kasiyer"), today, z);
    ASSERT_TRUE(WellFormed(blank));
    EXPECT_EQ(XmlEtiketDegeriOku(S("ISLEMTIPI"), blank), S("10"));
    EXPECT_TRUE(blank.endsWith(S("</BASLIK></FIS></NewDataSet>")));
    const auto h = Children(blank, S("BASLIK"));
    EXPECT_EQ(Names(h), QStringList({"TIPI", "SATISTURU", "VERGINO", "TCNO", "FATURASERI",
                                     "FATURANO", "FATURATARIHI", "CARIUNVAN", "KASIYER", "INDORAN",
                                     "INDORAN2", "INDORAN3", "INDORAN4", "MASRAFORAN",
                                     "TOPLAMINDTUTAR", "TOPLAMMASRAFTUTAR", "BASLIKACIKLAMA"}));
    EXPECT_EQ(Value(h, "BASLIKACIKLAMA"), S(" "));
    EXPECT_EQ(Value(h, "VERGINO"), QString());

    const struct
    {
        int type;
        bool eInvoice;
        const char *tipi;
        const char *satisTuru;
    } cases[] = {{0, false, "2", "1"}, {4, true, "2", "2"}, {4, false, "", ""}, {2, false, "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        TMaliFisMusterisi m{true, S("123456789"), S(""), S("Ali"), S("Veli"), {}, c.eInvoice};
        const auto x =
            Children(BaslikIstegiHazirla(c.type, 0, 9, m, S("F1"), S("K"), today, z), S("BASLIK"));
        EXPECT_EQ(Value(x, "TIPI"), S(c.tipi));
        EXPECT_EQ(Value(x, "SATISTURU"), S(c.satisTuru));
        EXPECT_EQ(Value(x, "VERGINO"), QString());
        EXPECT_EQ(Value(x, "TCNO"), S("11111111111"));
    }
}

// Blanks around the number are accepted. Since 0 is also a valid number, the caller needs the flag
// to tell it from a failure. 99999999999 consists of digits only but exceeds the 32-bit limit of
// 2147483647, so it counts as a failure rather than being cut down.
TEST(FiscalReplyNumbers, AnythingButAWholeNumberIsZero)
{
    bool ok = true;
    EXPECT_EQ(MaliCevapSayisi(S(" 17 "), &ok), 17);
    EXPECT_TRUE(ok);
    for (const char *bad : {"A1", "", "1.5", "99999999999"}) {
        EXPECT_EQ(MaliCevapSayisi(S(bad), &ok), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}
