/*
 * Fills a store database with data: a small hand-written demo shop, or large generated sets of
 * items, customers and promotion rules. The demo comes from constant tables, which Filler turns
 * row by row into INSERT statements; the generated sets go through BatchInsert with values from a
 * seeded generator. The fills share one transaction pattern: they join a transaction the caller
 * has open, or else open and commit their own. Generated references, codes, barcodes and card
 * numbers are plain functions of a running number, so a caller can compute which row it will meet.
 */
#include "DemoStore.h"

#include <algorithm>
#include <initializer_list>
#include <random>

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVersionNumber>

#include "app/Clock.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/ReportBuiltIn.h"

namespace {

#ifdef RUVO_VERSION
// FillVersion parses this text, so it has to begin with numbers separated by dots.
constexpr const char *kProgramVersion = RUVO_VERSION;
#else
constexpr const char *kProgramVersion = "1.0.0.1"; // compiled outside the CMake build
#endif

// Written as the selling currency of items, barcodes and list prices, so it must match a code
// defined in kCurrencies.
constexpr const char *kLocalCurrency = "TRY";
// Length of a user's rights text. Right n is the character at index n - 1, so right numbers run
// from 1 to 131.
constexpr int kRightCount = 131;

// An empty text, not NULL: the drivers bind a null QString as NULL.
QString Empty()
{
    return QStringLiteral("");
}

// The literals with Turkish letters are UTF-8, so a Latin-1 conversion would garble them. A null
// pointer gives a null QString, which is replaced by an empty text so that the column does not
// become NULL.
QString Utf8(const char *text)
{
    const QString s = QString::fromUtf8(text);
    return s.isNull() ? Empty() : s;
}

// One column and its value. Only the pointer to the column name is kept, so the name has to
// outlive the row, as a string literal does.
struct Value
{
    const char *column;
    QVariant value;
};
using Row = QList<Value>;

// Writes the rows of one fill; column names are code constants, values are bound.
class Filler
{
public:
    // Reads the clock once, so the rows of one fill carry the same stamp. The database and the
    // error text are held by reference and must outlive the filler; a failed insert writes its
    // reason straight into the caller's error.
    Filler(Database &db, QString &error)
        : m_db(db)
        , m_error(error)
        , m_now(Clock::CurrentNow())
    {
        m_now = m_now.addMSecs(-m_now.time().msec()); // whole seconds, as the head office sends
    }

    const QDateTime &Now() const { return m_now; }

    // Builds the statement from the row itself: the columns CODE and VAT give "(CODE, VAT) VALUES
    // (:CODE, :VAT)". The column name doubles as the placeholder name, so a column may appear only
    // once in a row. Columns left out of the row are left out of the statement too and take the
    // table's default.
    bool Insert(const char *table, const Row &row)
    {
        QStringList columns;
        QStringList placeholders;
        SqlParams params;
        for (const Value &v : row) {
            const QString name = QString::fromLatin1(v.column);
            columns << name;
            placeholders << QLatin1Char(':') + name;
            params.insert(name, v.value);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
                                     placeholders.join(QStringLiteral(", ")));
        if (m_db.Exec(sql, params, &m_error))
            return true;
        // The driver's text alone may not tell which of the many inserts failed, so the table name
        // goes in front.
        m_error = QLatin1String(table) + QStringLiteral(": ") + m_error;
        return false;
    }

    // Master data carries the head office's creation and change stamps.
    bool InsertStamped(const char *table, Row row)
    {
        // The row is taken by value, so the stamps go onto a copy. A row passed here must not name
        // these two columns itself, or they would be listed twice.
        row << Value{"CREATEDDATE", m_now} << Value{"MODIFIEDDATE", m_now};
        return Insert(table, row);
    }

private:
    Database &m_db;
    QString &m_error;
    QDateTime m_now;
};

// Parameters, connection data, version, counters and number templates

bool FillParameters(Filler &f)
{
    // The e-invoice and e-archive counters start with the year: in 2025 the first number is
    // "2025000000001", four digits of year and nine of counter, which the three-letter series
    // completes to 16 characters. Several other values of this row name rows written elsewhere in
    // the fill: 101 is the reference of the first bank account, 1801 the gift-card item, and the
    // discount codes are type 2 cards in kCards. A change in those tables has to be repeated here.
    const QString year = QString::number(f.Now().date().year());
    // References point at the demo's code cards; a head office would send its own.
    // clang-format off
    return f.Insert("BV_PARAMETERS", {
        {"DEFAULTBNACCREF", 101}, {"DEFAULTBNACCCODE", QStringLiteral("102.01.001")},
        {"DEFAULTFINKSREF", 1}, {"DEFAULTFINKSCODE", QStringLiteral("100.01.001")},
        {"DEFAULTCLREF", 1000}, {"DEFAULTCLCODE", QStringLiteral("120.01.0001")},
        {"CLOSEWAIT", 1}, {"DEFAULTDELIVERYCHECK", 1}, {"ITEMPUANCARD", 1801},
        {"ROUNDDISCCODE", QStringLiteral("YUVARLAMA")},
        {"PROMODISCCODE", QStringLiteral("PROMOSYON")}, {"POINTDISCCODE", QStringLiteral("PUAN")},
        {"GIFTCHQDISCCODE", QStringLiteral("HEDIYECEKI")}, {"BNFICHETYPE", 0},
        {"INSSALESPOINT", 1}, {"SALEPRICEACTLIST", 0}, {"CREDITVIEWTYPE", 0},
        {"POINTPAYMENTTYPE", 0}, {"APPROVETYPE", 0}, {"POINTKSREF", 0},
        {"POINTKSCODE", Empty()}, {"INSCOUNT", 5}, {"INSBEGDAY", 1}, {"INSBEGMONTH", 1},
        {"INSMISSINGPYMTYPE", 4}, {"INSCASHRATE", 0}, {"INSSRVCARDREF", 0},
        {"INSSRVCARDCODE", Empty()}, {"INSSRVCARDDEF", Empty()},
        {"INSSRVCARDUNIT", QStringLiteral("ADET")}, {"INSSRVCARDVAT", 20.0},
        {"INSDUERATE", 0.0}, {"SOUNDNAME", Empty()}, {"SOUNDNAME2", Empty()},
        {"APPCUSTPRO", 0}, {"CUSTCHANGE", 1}, {"TAXNRCNT", 0},
        // No head office to ask for points and balances.
        {"POINTINFCNT", 2},
        {"INVPRICETYPE", 1}, {"DOCPRINTROW", 1}, {"DOCPRINTROWSORT", 1},
        {"DEFAULTCOUNTRYCODE", Empty()}, {"DEFAULTCITYCODE", Empty()},
        {"DEFTOWNCODE", Empty()}, {"RDCURRTYPE", 0}, {"SALERDCURRTYPE", 0},
        {"NEGLEVELCTRL", 0}, {"FREEPRICELIST", 0}, {"PRINTTRSUPPORT", 1},
        {"DOCTRANSCLOSE", 1}, {"CLOSEWINDOW", 0}, {"RECEIVEDATATYPE", 1},
        {"LOCALDATAPROVIDER", 5}, {"SRVDATAPROVIDER", 5}, {"FICHELIMIT", 0.0},
        {"DATACODEPAGE", QStringLiteral("1254")}, {"EARCHIVEUSER", 0}, {"TEMLIK", 0},
        // 0 prices a box barcode at the main-unit price times its factor.
        {"CONVUSETYPE", 0},
        {"EINVCUSTFICHETYPE", 0}, {"CASHPRICEAPP", 1}, {"LOCALCURRTYPE", 0},
        {"ASKDOCTYPE", 1}, {"PLUVIEWTYPE", 2}, {"RISKLIMITTYPE", 0}, {"POINTNEGRETURN", 1},
        {"SCALETYPE", 0}, {"SCALECOMPORT", 0}, {"BAUDRATE", 9600}, {"DEFAULTCRMTYPE", 0},
        {"ENTRYCHARCASE", 0}, {"CUSTOMERSCR", 1}, {"QUICKRTRNDAYLIMIT", 30},
        {"SELLERLIST", 0}, {"ASKQUICKRTRN", 0}, {"DEFPRCLINENR", 1}, {"LISTALLBARCODES", 0},
        {"ISSENDERP", 1}, {"WTRANSFERSTATUS", 0}, {"DEBUGLOG", 0},
        {"CHECKTAXNRFROMWEBSERVICE", QStringLiteral("0")},
        {"FOOTERBARCODETYPE", QStringLiteral("0")}, {"FOOTERBARCODEVALUE", QStringLiteral("0")},
        {"FOOTERDESCRIPTION", 0}, {"MAILSERVER", Empty()},
        {"MAILUSERNAME", Empty()}, {"MAILUSERPWD", Empty()},
        {"MAILPORTNO", QStringLiteral("587")}, {"MAILSSL", 0}, {"PAYMENTDOCNR", 0},
        {"PBLASTTOKEN", Empty()},
        {"DOCSEQ", 0}, {"DOCSEQ2", 0},
        // Each series holds the number its next document takes.
        {"LASTFICHESERIES", QStringLiteral("F")}, {"LASTFICHENR", QStringLiteral("000001")},
        {"LASTINVSERIES", QStringLiteral("A")}, {"LASTINVNR", QStringLiteral("000001")},
        {"LASTWHOLEINVSERIES", QStringLiteral("B")},
        {"LASTWHOLEINVNR", QStringLiteral("000001")},
        {"LASTRETURNSERIES", QStringLiteral("R")}, {"LASTRETURNNR", QStringLiteral("000001")},
        {"LASTEINVSERIES", QStringLiteral("BRE")},
        {"LASTEINVNR", year + QStringLiteral("000000001")},
        {"LASTEARCHIVESERIES", QStringLiteral("BRA")},
        {"LASTEARCHIVENR", year + QStringLiteral("000000001")},
        {"LASTDISPSERIES", QStringLiteral("I")}, {"LASTDISPNR", QStringLiteral("000001")},
    });
    // clang-format on
}

// The sale check refuses blank connection values, so the demo names an ERP database that
// only travels to the web service and a head office in a SQLite file of the program folder.
struct ServerParameters
{
    // Becomes TYPE_. Type 2 is the head office, the same row that WriteConnection updates when a
    // head office is connected.
    int type;
    const char *server;
    const char *database;
    const char *user;
    const char *password;
};

constexpr ServerParameters kServerParameters[] = {
    {0, "LOGOSRV", "LOGODB", "logo", "logo"},
    {2, "sqlite:HeadOffice.db", "BRVHEADOFFICE", "ruvo", "ruvo"},
};

bool FillConnectionData(Filler &f)
{
    for (const ServerParameters &p : kServerParameters) {
        if (!f.Insert("BV_SQLPARAMS", {{"TYPE_", p.type},
                                       {"SQLSRVNAME", Utf8(p.server)},
                                       {"SQLDBNAME", Utf8(p.database)},
                                       {"SQLUSERNAME", Utf8(p.user)},
                                       {"SQLUSERPWD", Utf8(p.password)}}))
            return false;
    }
    // Sending mode 0 and integrator 0 keep e-invoice and e-archive sending off.
    // clang-format off
    return f.Insert("BV_EINVPARAMS", {
        {"WEBSITE", QStringLiteral("www.brevonruvo.example")},
        {"MERSISNO", QStringLiteral("0123456789000015")}, {"TAXNR", QStringLiteral("1234567890")},
        {"TAXOFFICE", Utf8("Kadıköy")}, {"DEFINITION_", Utf8("Brevon Ruvo Market A.Ş.")},
        {"CUSTTYPE", 0}, {"NAME_", Empty()}, {"SURNAME", Empty()},
        {"ADDRESS", Utf8("Bağdat Cad. No: 123")}, {"POSTCODE", QStringLiteral("34710")},
        {"TELNO", QStringLiteral("02165550000")},
        {"EMAIL", QStringLiteral("magaza@brevonruvo.example")},
        {"TRADEREGISNO", QStringLiteral("123456")}, {"EARCHIVECOUNTRY", Utf8("Türkiye")},
        {"EARCHIVECITY", Utf8("İstanbul")}, {"EARCHIVETOWN", Utf8("Kadıköy")},
        {"EARCHIVEXSLT", Empty()}, {"EINVOICEXSLT", Empty()},
        {"SENDERLABELCODE", Empty()}, {"EARCHIVEUSER", 1}, {"EINVOICEUSER", 1},
        {"SENDMODE", 0}, {"USERNAME", Empty()}, {"USERPWD", Empty()},
        {"INTEGRATORTYPE", 0},
    });
    // clang-format on
}

bool FillVersion(Filler &f)
{
    // Login compares major, minor and release; the build number is free.
    const QVersionNumber v = QVersionNumber::fromString(QLatin1String(kProgramVersion));
    return f.Insert("BV_VERSION", {{"MAJDBVERS", v.majorVersion()},
                                   {"MINDBVERS", v.minorVersion()},
                                   {"RELDBVERS", v.microVersion()},
                                   {"FLAG", 1}});
}

// One piece of a number template. The pieces of one type describe the number from left to right:
// type 7 is the fixed text BRV, the register code, a four-digit year and a six-digit counter.
struct TemplateLine
{
    int type;       // 7 document number, 22 cash transaction, 10 customer card number
    int lineType;   // 1 fixed text, 3 register code, 5 year, 8 counter
    int textLength; // 0 on a register-code line: the code's own length
    const char *value;
};

// Read in insertion order, so each template's lines stay together and in sequence.
// clang-format off
constexpr TemplateLine kTemplateLines[] = {
    {7, 1, 3, "BRV"}, {7, 3, 0, ""}, {7, 5, 4, ""}, {7, 8, 6, ""},
    {22, 1, 3, "KIS"}, {22, 3, 0, ""}, {22, 8, 6, ""},
    {10, 1, 4, "9000"}, {10, 3, 0, ""}, {10, 8, 6, ""},
};
// clang-format on

bool FillNumbering(Filler &f, const DemoStoreOptions &options)
{
    for (const TemplateLine &t : kTemplateLines) {
        // The register code's length is known only at run time. With the code "01" the three
        // register-code lines get TEXTLEN 2, while the other lines keep the length given in the
        // table.
        const int length = t.lineType == 3 ? int(options.registerCode.size()) : t.textLength;
        if (!f.InsertStamped("BV_DESIGN", {{"TYPE_", t.type},
                                           {"LINETYPE", t.lineType},
                                           {"TEXTLEN", length},
                                           {"VALUE_", Utf8(t.value)}}))
            return false;
    }
    // The counter belongs to the register code of the options and starts with 0 as the last number
    // used.
    return f.Insert("BV_SEQNO", {{"TYPE_", 1}, {"KSCODE", options.registerCode}, {"LASTNR", 0}});
}

// The print designs of the receipt, the card slip, the installment agreement,
// the collection receipt, the cash-up, the sales and promotion reports (the
// item-based one also with the items' balances) and the alteration slip, from
// the layouts the program ships, so the design chooser has one of each to list
// and print.
bool FillPrintDesigns(Filler &f)
{
    // The inserts are joined with &&, so the first failure stops the rest and its error text stays
    // in place. TYPE_ 23 occurs twice, for the item-based sales report and for the one with
    // balances, so those two rows differ only in name and template. A new design needs a layout
    // name that BuiltInLayoutXml knows.
    return f.InsertStamped("BV_DESIGN",
                           {{"TYPE_", 0},
                            {"NAME_", Utf8("Perakende Satış Fişi")},
                            {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("receipt"))}}) &&
           f.InsertStamped("BV_DESIGN",
                           {{"TYPE_", 15},
                            {"NAME_", Utf8("Kredi Kartı Slipi")},
                            {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("cardslip"))}}) &&
           f.InsertStamped("BV_DESIGN",
                           {{"TYPE_", 5},
                            {"NAME_", Utf8("Taksitli Satış Sözleşmesi")},
                            {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("agreement"))}}) &&
           f.InsertStamped("BV_DESIGN",
                           {{"TYPE_", 3},
                            {"NAME_", Utf8("Tahsilat Makbuzu")},
                            {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("payment"))}}) &&
           f.InsertStamped(
               "BV_DESIGN",
               {{"TYPE_", 14},
                {"NAME_", Utf8("Kasiyer Hesap Alma")},
                {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("cashierpayment"))}}) &&
           f.InsertStamped(
               "BV_DESIGN",
               {{"TYPE_", 6},
                {"NAME_", Utf8("Satış Raporu")},
                {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("generalsales"))}}) &&
           f.InsertStamped("BV_DESIGN",
                           {{"TYPE_", 17},
                            {"NAME_", Utf8("Satış Elemanı Raporu")},
                            {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("salesman"))}}) &&
           f.InsertStamped(
               "BV_DESIGN",
               {{"TYPE_", 16},
                {"NAME_", Utf8("Tadilat Fişi")},
                {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("alteration"))}}) &&
           f.InsertStamped(
               "BV_DESIGN",
               {{"TYPE_", 23},
                {"NAME_", Utf8("Malzeme Bazlı Satış Raporu")},
                {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("materialsales"))}}) &&
           f.InsertStamped(
               "BV_DESIGN",
               {{"TYPE_", 23},
                {"NAME_", Utf8("Malzeme Bakiyeleri")},
                {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("materialsalesbalance"))}}) &&
           f.InsertStamped("BV_DESIGN",
                           {{"TYPE_", 25},
                            {"NAME_", Utf8("Aktif Promosyon Raporu")},
                            {"TEMPLATE", report::BuiltInLayoutXml(QStringLiteral("promotion"))}});
}

// Cashiers

struct RightRange
{
    // Right numbers count from 1: {16} is right 16 alone, {19, 20} is rights 19 and 20.
    int first;
    int last = 0; // 0: the single right `first`
};

// One digit per right number: 0 allowed, 1 denied, 2 supervisor password.
QString RightsText(std::initializer_list<RightRange> denied,
                   std::initializer_list<RightRange> supervisor)
{
    // Each right starts as allowed; the ranges then overwrite single characters, so the text keeps
    // its fixed length.
    QString text(kRightCount, QLatin1Char('0'));
    const auto mark = [&text](std::initializer_list<RightRange> ranges, char digit) {
        for (const RightRange &r : ranges) {
            // qMax makes a single right work: {16} leaves last at 0, and the loop runs from 16 to
            // 16. {19, 20} sets the characters at index 18 and 19. A range must stay within 1 to
            // kRightCount, since the index is not checked here.
            for (int n = r.first; n <= qMax(r.first, r.last); ++n)
                text[n - 1] = QLatin1Char(digit);
        }
    };
    // The supervisor marks come second, so a right that stands in both lists ends up as 2.
    mark(denied, '1');
    mark(supervisor, '2');
    return text;
}

// Writes three accounts with different reach: a cashier with many rights denied or put behind a
// supervisor password, a second user of type 1 whose rights text is empty, and a supervisor in
// group "Z" who lacks only right 42.
bool FillUsers(Filler &f)
{
    // Right 42 allowed would ask every item's price at the till, even for group "Z".
    // clang-format off
    const QString cashierRights = RightsText(
        {{16}, {19, 20}, {39}, {42}, {48}, {56}, {58, 60}, {65, 74}, {78, 80}, {83, 87},
         {93, 105}},
        {{2}, {4}, {9}, {12, 13}, {31, 35}, {38}, {62}, {64}, {77}, {90}, {92}, {116, 120},
         {125, 126}, {130}});
    // clang-format on
    const QString supervisorRights = RightsText({{42}}, {});

    struct User
    {
        const char *code;
        const char *name;
        const char *password;
        const char *group;
        int type; // rights are read from the row of type 2 only
        QString rights;
        double rateLimit;
        double totalLimit;
    };
    const User users[] = {
        {"0001", "Elif Şahin", "123456", "", 2, cashierRights, 10.0, 100.0},
        {"0002", "Murat Güler", "222222", "", 1, Empty(), 0.0, 0.0},
        {"9999", "Hakan Yıldız", "999999", "Z", 2, supervisorRights, 0.0, 0.0},
    };
    for (const User &u : users) {
        if (!f.InsertStamped("BV_USERS", {{"CODE", Utf8(u.code)},
                                          {"NAME", Utf8(u.name)},
                                          {"PASSWORD", Utf8(u.password)},
                                          {"AUTHGROUP", Utf8(u.group)},
                                          {"AUTH", u.rights},
                                          {"DISCRATELIMIT", u.rateLimit},
                                          {"DISCTOTALLIMIT", u.totalLimit},
                                          {"TYPE_", u.type},
                                          {"WHOUSENR", QStringLiteral("0")},
                                          {"COMPULSORY", Empty()}}))
            return false;
    }
    return true;
}

// Currencies and rates

struct Currency
{
    int listType; // 1 definition, 2 offered in the currency choices
    int currencyType;
    const char *code;
    const char *name;
    int localType;
    int reportType;
    const char *subName;
    const char *symbol;
};

// The local currency is not offered again: the currency grid puts it first by itself.
constexpr Currency kCurrencies[] = {
    {1, 160, "TRY", "Türk Lirası", 160, 160, "Kuruş", "₺"},
    {1, 1, "USD", "Amerikan Doları", 0, 0, "Sent", "$"},
    {1, 20, "EUR", "Euro", 0, 0, "Sent", "€"},
    {2, 1, "USD", "Amerikan Doları", 0, 0, "Sent", "$"},
    {2, 20, "EUR", "Euro", 0, 0, "Sent", "€"},
};

// A rate is dated relative to the fill, so both foreign currencies have one rate for the day of
// the fill and one for the day before.
struct Rate
{
    const char *code;
    const char *name;
    double rate;
    int daysAgo;
};

// Newest first, so that the date and not the order of the rows picks the rate.
constexpr Rate kRates[] = {
    {"USD", "Amerikan Doları", 41.35, 0},
    {"USD", "Amerikan Doları", 41.20, 1},
    {"EUR", "Euro", 48.05, 0},
    {"EUR", "Euro", 47.80, 1},
};

bool FillCurrencies(Filler &f)
{
    // USD and EUR are written twice, once as a definition and once as a choice. The two rows of a
    // currency differ only in TYPE_, so a changed name or symbol has to be changed in both.
    for (const Currency &c : kCurrencies) {
        if (!f.Insert("BV_CURRENCYLIST", {{"CURRTYPE", c.currencyType},
                                          {"CURRCODE", Utf8(c.code)},
                                          {"CURRNAME", Utf8(c.name)},
                                          {"LOCALCURRTYPE", c.localType},
                                          {"REPORTCURRTYPE", c.reportType},
                                          {"SUBNAME", Utf8(c.subName)},
                                          {"CURSYMBOL", Utf8(c.symbol)},
                                          {"TYPE_", c.listType}}))
            return false;
    }
    for (const Rate &r : kRates) {
        // The date is the start of the day: in a fill on 10 March, a rate with daysAgo 1 is dated
        // 9 March 00:00.
        const QDateTime day = f.Now().date().addDays(-r.daysAgo).startOfDay();
        if (!f.InsertStamped("BV_EXCHANGE", {{"CURCODE", Utf8(r.code)},
                                             {"CURNAME", Utf8(r.name)},
                                             {"RATES1", r.rate},
                                             {"EDATE", day}}))
            return false;
    }
    return true;
}

// Code cards

struct Card
{
    // Kind of card, in the groups of kCards: 1 return reason, 2 discount code, 3 salesperson, 4
    // bank account, 6 credit card, 11 price type. Surcharges are type 5 and have their own table
    // below, because they need a VAT rate.
    int type;
    const char *code;
    const char *name;
    // Set for bank accounts and credit cards, 0 for the other kinds. BV_PARAMETERS names the first
    // bank account by this number as well as by its code.
    int cardRef;
    int currencyType; // 0 local
    int cardType = 0; // price type number of a type 11 card
};

// The third bank account has currency type 1, which is USD in kCurrencies. Price types are told
// apart by their last number and not by their code: types 1 and 2 both have "000000000". In
// "010111111" the first and third digits are 0, so only those two payment kinds stay allowed for
// price type 3.
constexpr Card kCards[] = {
    // Return reasons
    {1, "IAD01", "Ürün kusurlu", 0, 0},
    {1, "IAD02", "Müşteri vazgeçti", 0, 0},
    {1, "IAD03", "Yanlış ürün", 0, 0},
    // Discount special codes, among them those the parameters name
    {2, "YUVARLAMA", "Yuvarlama indirimi", 0, 0},
    {2, "PROMOSYON", "Promosyon indirimi", 0, 0},
    {2, "PUAN", "Puan indirimi", 0, 0},
    {2, "HEDIYECEKI", "Hediye çeki indirimi", 0, 0},
    {2, "PERSONEL", "Personel indirimi", 0, 0},
    // Salespersons: the entry field takes a code that begins with "STC"
    {3, "STC001", "Ahmet Kaya", 0, 0},
    {3, "STC002", "Zeynep Demir", 0, 0},
    {3, "STC003", "Can Aydın", 0, 0},
    // Bank accounts
    {4, "102.01.001", "Ziraat Bankası TL Hesabı", 101, 0},
    {4, "102.01.002", "İş Bankası TL Hesabı", 102, 0},
    {4, "102.02.001", "Garanti BBVA USD Hesabı", 103, 1},
    // Credit cards
    {6, "BONUS", "Bonus Kart", 201, 0},
    {6, "WORLD", "World Kart", 202, 0},
    {6, "MAXIMUM", "Maximum Kart", 203, 0},
    {6, "AXESS", "Axess Kart", 204, 0},
    // Price types: the code holds one digit per payment kind, 1 where it is not allowed
    {11, "000000000", "Perakende Fiyatı", 0, 0, 1},
    {11, "000000000", "Toptan Fiyatı", 0, 0, 2},
    {11, "010111111", "Personel Fiyatı", 0, 0, 3},
};

struct SurchargeCard
{
    const char *code;
    const char *name;
    int cardRef;
    double vat;
};

// Surcharge codes carry their own VAT rate.
constexpr SurchargeCard kSurchargeCards[] = {
    {"TESLIMAT", "Eve teslimat ücreti", 301, 20.0},
    {"MONTAJ", "Kurulum ve montaj ücreti", 302, 20.0},
    {"HEDIYEPAKET", "Hediye paketi", 303, 20.0},
    {"POSET", "Plastik poşet bedeli", 304, 0.0},
};

// The price list of the price type "Toptan Fiyatı" (2): a few items cheaper.
struct ListPrice
{
    // The cardType of a type 11 card in kCards; it is stored as PRCLINENR, the column that also
    // holds a customer's price type.
    int priceType;
    int itemRef;
    double price;
};

// Item 1001 costs 13.50 here against 15.00 in kItems, 1003 costs 84.90 against 89.90, and 1011
// costs 11.00 against 12.00. Other items get no row for this price type.
constexpr ListPrice kListPrices[] = {
    {2, 1001, 13.50},
    {2, 1003, 84.90},
    {2, 1011, 11.00},
};

bool FillListPrices(Filler &f)
{
    for (const ListPrice &p : kListPrices) {
        // The same price goes into both price columns, because the currency is the local one and
        // its rate is 1.0. A price in a foreign currency would need two different numbers here.
        if (!f.InsertStamped("BV_CUSTPRICES", {{"PRCLINENR", p.priceType},
                                               {"ITEMREF", p.itemRef},
                                               {"VARIANTREF", 0},
                                               {"SELLPRICE", p.price},
                                               {"CURRSELLPRICE", p.price},
                                               {"SELLCURRCODE", Utf8(kLocalCurrency)},
                                               {"SELLCURRRATE", 1.0}}))
            return false;
    }
    return true;
}

bool FillCards(Filler &f)
{
    // These cards have no VAT rate of their own, so 0.0 is written for the whole table.
    for (const Card &c : kCards) {
        if (!f.InsertStamped("BV_CARDS", {{"TYPE_", c.type},
                                          {"CODE", Utf8(c.code)},
                                          {"NAME", Utf8(c.name)},
                                          {"CARDREF", c.cardRef},
                                          {"VAT", 0.0},
                                          {"CARDTYPE", c.cardType},
                                          {"CURRTYPE", c.currencyType}}))
            return false;
    }
    // Surcharges go into the same table as type 5, with the rate from their own list: 20.0 for the
    // delivery fee, 0.0 for the plastic bag.
    for (const SurchargeCard &c : kSurchargeCards) {
        if (!f.InsertStamped("BV_CARDS", {{"TYPE_", 5},
                                          {"CODE", Utf8(c.code)},
                                          {"NAME", Utf8(c.name)},
                                          {"CARDREF", c.cardRef},
                                          {"VAT", c.vat},
                                          {"CARDTYPE", 0},
                                          {"CURRTYPE", 0}}))
            return false;
    }
    return true;
}

// VAT departments, items, barcodes, variants, parcels, serials, scale and quick-item keys

struct Department
{
    // Items name their department by this code and not by its rate: "3" means 10 %, not 3 %.
    const char *code;
    const char *description;
    double vat;
};

// FillGeneratedItems also draws from this list, so a row added here changes which department a
// given seed gives to each generated item.
constexpr Department kDepartments[] = {
    {"1", "KDV %0", 0.0},
    {"2", "KDV %1", 1.0},
    {"3", "KDV %10", 10.0},
    {"4", "KDV %20", 20.0},
};

// The fields with defaults are filled by position, so a row that needs a late one has to spell out
// those before it. The telephone 1301 ends in 0, 0, 1, 0, 1: a normal item, not weighed, with
// serial numbers, without variants, in whole quantities only.
struct Item
{
    int itemRef;
    const char *code;
    const char *name;
    const char *unit;
    double price;
    const char *vatDepartment;
    const char *group;     // category and shelf
    const char *barcode;   // of the main unit, without a variant
    int type = 0;          // 1 parcel: its contents are sold instead
    int itemStatus = 0;    // 1 weighed
    int serialStatus = 0;  // 1 serial numbers chosen at sale
    int variantStatus = 0; // 1 sold only as one of its variants
    int unitDivided = 0;   // 1 whole quantities only
    const char *producer = "";
    const char *supplier = "";
};

// The tables below name these references as plain numbers, in barcodes, variants, parcel lines,
// serials, keys and promotions, so a renumbered item has to be followed through all of them. A
// weighed item holds only the fixed first seven digits of its barcode: for item 1101 that is
// 2700001, and a label for 1.250 kg goes on with 01250 and the check digit. The group text is
// stored as shelf and as category, so promotions on either can name it.
constexpr Item kItems[] = {
    {1001, "M0001", "Ekmek 350 g", "ADET", 15.00, "2", "FIRIN", "8691234010013"},
    {1002, "M0002", "Tam Yağlı Süt 1 L", "ADET", 42.50, "2", "SUT", "8691234010020"},
    {1003, "M0003", "Süzme Yoğurt 1 kg", "ADET", 89.90, "2", "SUT", "8691234010037"},
    {1004, "M0004", "Beyaz Peynir 500 g", "ADET", 179.90, "2", "SUT", "8691234010044"},
    {1005, "M0005", "Yumurta 15'li", "ADET", 94.50, "2", "KAHVALTI", "8691234010051"},
    {1006, "M0006", "Rize Çayı 1 kg", "ADET", 265.00, "2", "ICECEK", "8691234010068"},
    {1007, "M0007", "Türk Kahvesi 100 g", "ADET", 74.90, "2", "ICECEK", "8691234010075"},
    {1008, "M0008", "Ayçiçek Yağı 1 L", "ADET", 94.90, "2", "GIDA", "8691234010082"},
    {1009, "M0009", "Burgu Makarna 500 g", "ADET", 22.50, "2", "GIDA", "8691234010099"},
    {1010, "M0010", "Toz Şeker 1 kg", "ADET", 44.90, "2", "GIDA", "8691234010105"},
    {1011, "M0011", "Doğal Kaynak Suyu 1,5 L", "ADET", 12.00, "2", "ICECEK", "8691234010112"},
    {1012, "M0012", "Sütlü Çikolata 80 g", "ADET", 39.90, "3", "ATISTIRMALIK", "8691234010129"},
    {1013, "M0013", "Çamaşır Deterjanı 4 kg", "ADET", 289.90, "4", "TEMIZLIK", "8691234010136"},
    {1014, "M0014", "Kağıt Havlu 6'lı", "ADET", 119.90, "4", "TEMIZLIK", "8691234010143"},
    // Weighed: the scale prints "27", these five code digits, five gram digits, a check digit
    {1101, "T0001", "Domates", "KG", 34.90, "2", "MANAV", "2700001", 0, 1},
    {1102, "T0002", "Muz", "KG", 69.90, "2", "MANAV", "2700002", 0, 1},
    {1103, "T0003", "Dana Kıyma", "KG", 549.00, "2", "KASAP", "2700003", 0, 1},
    {1201, "K0001", "Kahvaltı Kolisi", "ADET", 389.40, "2", "KAHVALTI", "8691234012017", 1},
    {1301, "S0001", "Akıllı Telefon X10 128 GB", "ADET", 12999.00, "4", "ELEKTRONIK",
     "8691234013014", 0, 0, 1, 0, 1},
    {1401, "V0001", "Erkek Tişört", "ADET", 249.90, "4", "GIYIM", "8691234014011", 0, 0, 0, 1, 1},
    {1501, "M0015", "Kalem Pil AA 4'lü", "ADET", 89.90, "4", "ELEKTRONIK", "8691234015018", 0, 0, 0,
     0, 1},
    {1601, "M0016", "Bez Alışveriş Çantası", "ADET", 0.00, "4", "GIDA", "8691234016015"},
    // Department 9 does not exist: the till refuses the item
    {1701, "M0017", "Tükenmez Kalem", "ADET", 9.90, "9", "KIRTASIYE", "8691234017012"},
    // The points-card item of gift cards, priced by the amount loaded
    {1801, "H0001", "Hediye Kartı", "ADET", 0.00, "1", "HEDIYE", "8691234018019"},
    // Campaign items: each carries one kind of promotion (kPromotions)
    {2901, "P0001", "Portakal Suyu 1 L", "ADET", 54.90, "2", "MEYVESUYU", "8691234019016"},
    {2902, "P0002", "Zeytinyağı 1 L", "ADET", 349.90, "2", "YAG", "8691234019023"},
    {2903, "P0003", "Kremalı Bisküvi 150 g", "ADET", 24.90, "2", "BISKUVI", "8691234019030"},
    {2904, "P0004", "Kornet Dondurma", "ADET", 29.90, "2", "DONDURMA", "8691234019047"},
    {2905, "P0005", "Şampuan 500 ml", "ADET", 119.90, "4", "KOZMETIK", "8691234019054"},
    {2906, "P0006", "Kakaolu Gofret 36 g", "ADET", 12.50, "3", "ATISTIRMALIK", "8691234019061", 0,
     0, 0, 0, 1, "URT01"},
    {2907, "P0007", "Mısır Gevreği 400 g", "ADET", 89.90, "2", "GEVREK", "8691234019078"},
    {2908, "P0008", "Baldo Pirinç 1 kg", "ADET", 79.90, "2", "BAKLIYAT", "8691234019085", 0, 0, 0,
     0, 1, "", "TDR01"},
    {2909, "P0009", "Kırmızı Mercimek 1 kg", "ADET", 69.90, "2", "BAKLIYAT", "8691234019092"},
    {2910, "P0010", "Patates Cipsi 150 g", "ADET", 44.90, "3", "CIPS", "8691234019108"},
    {2911, "P0011", "Mısır Cipsi 150 g", "ADET", 39.90, "3", "CIPS", "8691234019115"},
    {2912, "P0012", "Filtre Kahve 500 g", "ADET", 229.90, "2", "KAHVE", "8691234019122", 0, 0, 0, 0,
     1, "URT02"},
    {2913, "P0013", "Porselen Kahve Kupası", "ADET", 99.90, "4", "KUPA", "8691234019139"},
    {2914, "P0014", "Bebek Maması 400 g", "ADET", 459.90, "2", "BEBEK", "8691234019146"},
    {2915, "P0015", "Çiçek Balı 450 g", "ADET", 189.90, "2", "KAHVALTI", "8691234019153"},
};

// The first special code of an item (its special-code row).
struct SpecialCode
{
    int itemRef;
    const char *code;
};

// The rule for locally produced goods in FillPromotions looks for this very code, so the two texts
// must stay equal.
constexpr SpecialCode kSpecialCodes[] = {{2909, "YERLIURETIM"}};

struct ExtraBarcode
{
    int itemRef;
    int variantRef;
    const char *barcode;
    const char *unit;
    double factor; // units of the main unit in one of this barcode's unit
};

constexpr ExtraBarcode kExtraBarcodes[] = {
    {1011, 0, "8691234110119", "KOLI", 6.0},
    {1401, 5001, "8691234050019", "ADET", 1.0},
    {1401, 5002, "8691234050026", "ADET", 1.0},
    {1401, 5003, "8691234050033", "ADET", 1.0},
};

struct Variant
{
    int itemRef;
    // kExtraBarcodes and kQuickKeys refer to a variant by this number, together with its item.
    int variantRef;
    const char *code;
    const char *name;
    double price;
};

// Each variant has its own price: the two smaller sizes cost 249.90 like the item itself, and the
// largest costs 269.90.
constexpr Variant kVariants[] = {
    {1401, 5001, "V0001-S", "Erkek Tişört Beyaz S", 249.90},
    {1401, 5002, "V0001-M", "Erkek Tişört Beyaz M", 249.90},
    {1401, 5003, "V0001-L", "Erkek Tişört Beyaz L", 269.90},
};

struct ParcelLine
{
    int parcelRef;
    int itemRef;
    double amount;
};

constexpr ParcelLine kParcelLines[] = {
    {1201, 1002, 2.0},
    {1201, 1005, 1.0},
    {1201, 1004, 1.0},
    {1201, 1001, 2.0},
};

struct Serial
{
    int itemRef;
    const char *serialNo;
};

// All of them belong to item 1301, the one item in kItems with serialStatus 1.
constexpr Serial kSerials[] = {
    {1301, "352099001761481"},
    {1301, "352099001761499"},
    {1301, "352099001761507"},
    {1301, "352099001761515"},
};

// variantRef is 0 for an item without variants. Key 9 names variant 5002 directly, because item
// 1401 is sold only as one of its variants.
struct QuickKey
{
    int lineNr;
    int itemRef;
    int variantRef;
    const char *description;
};

// clang-format off
constexpr QuickKey kQuickKeys[] = {
    {1, 1001, 0, "Ekmek"},
    {2, 1002, 0, "Süt"},
    {3, 1005, 0, "Yumurta"},
    {4, 1101, 0, "Domates"},
    {5, 1102, 0, "Muz"},
    {6, 1011, 0, "Su 1,5 L"},
    {7, 1006, 0, "Çay"},
    {8, 1012, 0, "Çikolata"},
    {9, 1401, 5002, "Tişört M"},
    {10, 1201, 0, "Kahvaltı Kolisi"},
};
// clang-format on

// "Ürün Detayı": an item's detailed text ("¦" a line break) and its alternatives.
struct ItemText
{
    int itemRef;
    const char *text;
};

// The text is stored with its "¦" marks as they stand; nothing in this fill turns them into line
// breaks.
constexpr ItemText kItemTexts[] = {
    {1301, "Ekran: 6,5 inç AMOLED¦Hafıza: 128 GB, 8 GB RAM¦Kamera: 50 MP¦Garanti: 2 yıl"},
    {1006, "Doğu Karadeniz'in ilk hasat çayı.¦Demleme: 1 çay kaşığı, 10-15 dakika."},
    {2902, "Soğuk sıkım natürel sızma zeytinyağı.¦Asit oranı: en çok %0,8"},
};

struct Alternative
{
    int itemRef;
    int altItemRef;
};

// A pair holds in one direction only: 2902 offers 1008 but not the other way round, while 2910 and
// 2911 offer each other through two rows.
constexpr Alternative kAlternatives[] = {{2902, 1008}, {2910, 2911}, {2911, 2910}};

// Function keys: function number, key number (1-11 F2-F12, 12-22 CTRL+, 23-33 SHIFT+).
struct FunctionKey
{
    // The function number is unique in the table below, the key number is not: key 1 belongs to
    // function 10 on the sales console and to function 100 in mixed payment. Within one screen a
    // key must not be given twice.
    int function;
    int key;
};

// clang-format off
constexpr FunctionKey kFunctionKeys[] = {
    // Every screen: "Tamam" and "Vazgeç"
    {1, 21}, {2, 22},
    // Sales console
    {10, 1}, {11, 2}, {12, 3}, {35, 4}, {34, 5}, {19, 6}, {16, 7}, {21, 8}, {24, 9}, {23, 10},
    {25, 11}, {13, 12}, {14, 13}, {15, 14}, {17, 15}, {18, 16}, {20, 17}, {22, 18},
    // Sales menu
    {26, 23}, {27, 24}, {28, 25}, {29, 26}, {30, 27}, {31, 28}, {32, 29}, {33, 30},
    // Mixed payment
    {100, 1}, {101, 2}, {102, 3}, {103, 4}, {104, 5}, {105, 6}, {106, 7},
};
// clang-format on

Row SellPrices(double price)
{
    // Only the first of the five price columns carries the price; the other four are written as
    // 0.0 instead of being left NULL.
    Row row{{"SELLPRICE1", price}};
    for (const char *c : {"SELLPRICE2", "SELLPRICE3", "SELLPRICE4", "SELLPRICE5"})
        row << Value{c, 0.0};
    return row;
}

// Writes one barcode of an item's main unit, of a pack or of a variant. CONVFACT1 stays 1.0 and
// CONVFACT2 takes the factor, so a box of six is stored as 1.0 to 6.0. variantRef is 0 when the
// barcode stands for the item itself.
bool InsertBarcode(Filler &f, int itemRef, int variantRef, const char *barcode, const char *unit,
                   double factor, int unitDivided)
{
    // No own price: the item or variant price applies.
    return f.InsertStamped("BV_BARCODE", {{"ITEMREF", itemRef},
                                          {"VARIANTREF", variantRef},
                                          {"BARCODE", Utf8(barcode)},
                                          {"UNITCODE", Utf8(unit)},
                                          {"SELLPRICE", 0.0},
                                          {"CONVFACT1", 1.0},
                                          {"CONVFACT2", factor},
                                          {"UNITDIVIDED", unitDivided},
                                          {"SELLCURRCODE", Utf8(kLocalCurrency)},
                                          {"SELLCURRRATE", 1.0},
                                          {"CURRSELLPRICE", 0.0}});
}

// Writes the items and what hangs on them, and stops at the first row that fails. BV_SHORTKEYDEF
// takes four kinds of rows here, told apart by TYPE_: 0 quick-item keys, 1 detail texts, 2
// alternatives and 3 function keys. A further kind needs a number of its own, or its rows would
// mix with one of these.
bool FillItems(Filler &f)
{
    for (const Department &d : kDepartments) {
        if (!f.Insert(
                "BV_DEPARTMENT",
                {{"CODE", Utf8(d.code)}, {"DESCRIPTION", Utf8(d.description)}, {"VAT", d.vat}}))
            return false;
    }
    for (const Item &i : kItems) {
        // One group text fills both RYNCODE and GRPCODE, and one department fills both VAT
        // columns, so the demo never shows an item where the two differ. CURRSELLPRICE repeats the
        // price because the currency is local with a rate of 1.0.
        Row row{
            {"TYPE_", i.type},
            {"ITEMREF", i.itemRef},
            {"ITEMCODE", Utf8(i.code)},
            {"ITEMNAME", Utf8(i.name)},
            {"RYNCODE", Utf8(i.group)},
            {"GRPCODE", Utf8(i.group)},
            {"MAINUNITCODE", Utf8(i.unit)},
            {"KDVDEPNR", Utf8(i.vatDepartment)},
            {"TOPKDVDEPNR", Utf8(i.vatDepartment)},
            {"RETURNSTATUS", 0},
            {"SELLERSTATUS", 0},
            {"DISCOUNTSTATUS", 0},
            {"ITEMSTATUS", i.itemStatus},
            {"SERINOSTATUS", i.serialStatus},
            {"VARIANTSTATUS", i.variantStatus},
            {"UNITDIVIDED", i.unitDivided},
            {"SELLCURRCODE", Utf8(kLocalCurrency)},
            {"SELLCURRRATE", 1.0},
            {"CURRSELLPRICE", i.price},
            {"ADDTAXRATE", 0.0},
            {"PRODUCERCODE", Utf8(i.producer)},
            {"SUPPLIERCODE", Utf8(i.supplier)},
        };
        row << SellPrices(i.price);
        // An item and its main barcode are written together, with variant 0 and factor 1.0, so
        // each demo item has at least one barcode.
        if (!f.InsertStamped("BV_ITEMS", row) ||
            !InsertBarcode(f, i.itemRef, 0, i.barcode, i.unit, 1.0, i.unitDivided))
            return false;
    }
    for (const SpecialCode &c : kSpecialCodes) {
        if (!f.InsertStamped("BV_ITMSPECODES",
                             {{"ITEMREF", c.itemRef}, {"VARIANTREF", 0}, {"CODE", Utf8(c.code)}}))
            return false;
    }
    for (const ExtraBarcode &b : kExtraBarcodes) {
        // The last argument is UNITDIVIDED: boxes and variants are sold in whole quantities,
        // whatever the item's own setting is.
        if (!InsertBarcode(f, b.itemRef, b.variantRef, b.barcode, b.unit, b.factor, 1))
            return false;
    }
    for (const Variant &v : kVariants) {
        Row row{
            {"ITEMREF", v.itemRef},
            {"VARIANTREF", v.variantRef},
            {"VARIANTCODE", Utf8(v.code)},
            {"VARIANTNAME", Utf8(v.name)},
            {"MAINUNITCODE", QStringLiteral("ADET")},
            {"RETURNSTATUS", 0},
            {"SELLERSTATUS", 0},
            {"DISCOUNTSTATUS", 0},
            {"UNITDIVIDED", 1},
        };
        // A variant carries the same five price columns as an item, so its price stands on its
        // own.
        row << SellPrices(v.price);
        if (!f.InsertStamped("BV_VARIANT", row))
            return false;
    }
    for (const ParcelLine &p : kParcelLines) {
        if (!f.Insert("BV_ITMCASE",
                      {{"MAINITEMREF", p.parcelRef}, {"ITEMREF", p.itemRef}, {"AMOUNT", p.amount}}))
            return false;
    }
    // Two years from the fill, to agree with the description that each serial number gets.
    const QDateTime warrantyEnd = f.Now().addYears(2);
    for (const Serial &s : kSerials) {
        // Type 0 and status 0: in stock for the sale screens.
        if (!f.Insert("BV_ITMSERIALS", {{"TYPE_", 0},
                                        {"STATUS", 0},
                                        {"SERIALNO", Utf8(s.serialNo)},
                                        {"ITEMREF", s.itemRef},
                                        {"DESCRIPTION_", Utf8("2 yıl garantili")},
                                        {"EXPDATE", warrantyEnd},
                                        {"CREATEDDATE", f.Now()}}))
            return false;
    }
    // Grams after the flag "27" and a five-digit item code.
    if (!f.InsertStamped("BV_SALESDEF", {{"TYPE_", 0},
                                         {"FLAG1", QStringLiteral("27")},
                                         {"FLAG2", QStringLiteral("5")},
                                         {"FLAG3", QStringLiteral("5")}}))
        return false;
    for (const QuickKey &k : kQuickKeys) {
        if (!f.InsertStamped("BV_SHORTKEYDEF", {{"TYPE_", 0},
                                                {"LINENR", k.lineNr},
                                                {"ITEMREF", k.itemRef},
                                                {"ALTITEMREF", 0},
                                                {"VARIANTREF", k.variantRef},
                                                {"DESCRIPTION_", Utf8(k.description)}}))
            return false;
    }
    for (const ItemText &t : kItemTexts) {
        if (!f.InsertStamped("BV_SHORTKEYDEF", {{"TYPE_", 1},
                                                {"LINENR", 0},
                                                {"ITEMREF", t.itemRef},
                                                {"ALTITEMREF", 0},
                                                {"VARIANTREF", 0},
                                                {"DESCRIPTION_", Utf8(t.text)}}))
            return false;
    }
    for (const Alternative &a : kAlternatives) {
        if (!f.InsertStamped("BV_SHORTKEYDEF", {{"TYPE_", 2},
                                                {"LINENR", 0},
                                                {"ITEMREF", a.itemRef},
                                                {"ALTITEMREF", a.altItemRef},
                                                {"VARIANTREF", 0},
                                                {"DESCRIPTION_", Empty()}}))
            return false;
    }
    for (const FunctionKey &k : kFunctionKeys) {
        // These rows reuse the columns of the item keys: LINENR holds the key number and ITEMREF
        // the function number. {10, 1} is stored as ITEMREF 10 and LINENR 1, so ITEMREF is no item
        // when TYPE_ is 3.
        if (!f.InsertStamped("BV_SHORTKEYDEF", {{"TYPE_", 3},
                                                {"LINENR", k.key},
                                                {"ITEMREF", k.function},
                                                {"ALTITEMREF", 0},
                                                {"VARIANTREF", 0},
                                                {"DESCRIPTION_", Empty()}}))
            return false;
    }
    return true;
}

// Customers

// The customer group of the demo's campaign customer: the document promotions and
// gift cheques serve it only, so that a plain sale stays as it is.
constexpr const char *kCampaignGroup = "ALTIN";

struct Customer
{
    const char *cardNo;
    const char *name;
    const char *surname;
    int kind; // 0 person, 1 company
    const char *taxOffice;
    const char *taxNr;
    const char *address;
    const char *town;
    const char *phone;
    // Written to LOGOCLREF, and with 1000 added to LOGOCRMREF: 2001 goes with 3001. The customers'
    // numbers lie close together, so the two ranges do not meet.
    int accountRef;
    int saleStatus;         // 1 closed for sale
    const char *group = ""; // customer group of the group promotions
};

// The rows cover different cases: persons open for sale, one person closed for sale, a company
// whose tax number is registered in BV_EINVUSERS, a company whose number is not, and the only
// member of kCampaignGroup.
constexpr Customer kCustomers[] = {
    {"900000000001", "Ayşe", "Yılmaz", 0, "", "", "Moda Cad. No: 5", "Kadıköy", "05321234567", 2001,
     0},
    {"900000000002", "Mehmet", "Öztürk", 0, "", "", "Hakimiyeti Milliye Cad. No: 12", "Üsküdar",
     "05331234567", 2002, 0},
    // A registered e-invoice taxpayer through its tax number, not through its own flag
    {"900000000003", "Güneş Gıda Ltd. Şti.", "", 1, "Kadıköy", "4560123456",
     "Kayışdağı Cad. No: 40", "Ataşehir", "02165550101", 2003, 0},
    {"900000000004", "Fatma", "Çelik", 0, "", "", "Atatürk Mah. Gül Sok. No: 3", "Ataşehir",
     "05051234567", 2004, 1},
    // A company that is no e-invoice user: a paper or e-archive invoice
    {"900000000005", "Deniz Kırtasiye Ltd. Şti.", "", 1, "Üsküdar", "7890123456",
     "Selimiye Mah. Kışla Cad. No: 8", "Üsküdar", "02165550202", 2005, 0},
    // The campaign customer: document promotions and gift cheques
    {"900000000006", "Selin", "Aksoy", 0, "", "", "Caferağa Mah. Moda Cad. No: 21", "Kadıköy",
     "05441234567", 2006, 0, kCampaignGroup},
};

// CONTROLGUID is drawn anew for each customer on each run, so two demo stores differ in that
// column even when they are filled at the same moment.
bool FillCustomers(Filler &f)
{
    for (const Customer &c : kCustomers) {
        // Transferred, so they never count as waiting for the ERP.
        if (!f.InsertStamped("BV_CUSTOMER", {{"TYPE_", 1},
                                             {"CARDNO", Utf8(c.cardNo)},
                                             {"NAME_", Utf8(c.name)},
                                             {"SURNAME", Utf8(c.surname)},
                                             {"TAXOFFICE", Utf8(c.taxOffice)},
                                             {"TAXNR", Utf8(c.taxNr)},
                                             {"ADDR", Utf8(c.address)},
                                             {"GRPCODE", Utf8(c.group)},
                                             {"DISCRATE", 0.0},
                                             {"PRCLINENR", 1},
                                             {"TOWN", Utf8(c.town)},
                                             {"CITY", Utf8("İstanbul")},
                                             {"MOBILETEL", Utf8(c.phone)},
                                             {"LOGOCLREF", c.accountRef},
                                             {"LOGOCRMREF", c.accountRef + 1000},
                                             {"LOGOCRMTYPE", c.kind},
                                             {"CONTROLGUID", QUuid::createUuid()},
                                             {"TRANSFERED", 1},
                                             {"EINVUSER", 0},
                                             {"SALESTATUS", c.saleStatus}}))
            return false;
    }
    // This must be the tax number of customer 900000000003. That customer's own EINVUSER is 0, so
    // this row alone marks the company as an e-invoice taxpayer.
    return f.InsertStamped("BV_EINVUSERS", {{"TYPE_", 1}, {"TAXNR", QStringLiteral("4560123456")}});
}

// Slip texts, screen message and points rule

struct Texts
{
    int type; // 0 header, 1 footer, 2 fiscal receipt text, 3 screen message
    // One entry for each of the columns EXP1 to EXP6, empty where the slip has no line. Entries
    // left out of an initialiser would be null pointers, which Utf8 also turns into empty texts.
    const char *lines[6];
    const char *description;
};

// Types 0 and 1 use the lines, and their description is only a name. Types 2 and 3 leave all lines
// empty and carry their text in the description.
constexpr Texts kTexts[] = {
    {0,
     {"BREVON RUVO MARKET", "Bağdat Cad. No: 123", "Kadıköy / İSTANBUL", "Tel: 0216 555 00 00",
      "Kadıköy V.D. 1234567890", ""},
     "Fiş başlığı"},
    {1,
     {"Bizi tercih ettiğiniz için", "teşekkür ederiz.", "Değişim ve iade 14 gün içinde",
      "fiş ile yapılır.", "", ""},
     "Fiş altı"},
    {2, {"", "", "", "", "", ""}, "İYİ GÜNLER DİLERİZ"},
    {3, {"", "", "", "", "", ""}, "Hoş geldiniz! İyi çalışmalar dileriz."},
};

bool FillTexts(Filler &f)
{
    // Column i takes line i, so this list, the array in Texts and the loop bound of 6 have to
    // change together.
    static const char *const kLineColumns[] = {"EXP1", "EXP2", "EXP3", "EXP4", "EXP5", "EXP6"};
    for (const Texts &t : kTexts) {
        Row row{{"TYPE_", t.type}, {"DESCRIPTION", Utf8(t.description)}};
        for (int i = 0; i < 6; ++i)
            row << Value{kLineColumns[i], Utf8(t.lines[i])};
        if (!f.InsertStamped("BV_HEADER", row))
            return false;
    }
    return true;
}

// Writes a BV_PROMOTION row with TYPE_ 0, which marks a points rule; InsertRule writes those with
// TYPE_ 1. The wide total range, the dates from 2024 to 2099, the empty customer group and the
// seven weekdays set to 1 leave a rule open except for its item. Callers pass itemRef 0 when the
// rule is not about one item.
bool InsertPointsRule(Filler &f, int lineType, int itemRef, double rate, const char *description)
{
    const QDateTime begin(QDate(2024, 1, 1), QTime(0, 0));
    const QDateTime end(QDate(2099, 12, 31), QTime(23, 59, 59));
    Row row{
        {"TYPE_", 0},
        {"LINETYPE", lineType},
        {"FIRSTTOTAL", 0.0},
        {"LASTTOTAL", 999999999.0},
        {"POINTRATE", rate},
        {"AVBLPOINTTOTAL", 0.01},
        {"BEGDATE", begin},
        {"ENDDATE", end},
        {"CUSTGRPCODE", Empty()},
        {"ITEMREF", itemRef},
        {"DESCRIPTION_", Utf8(description)},
    };
    for (const char *day :
         {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"})
        row << Value{day, 1};
    return f.InsertStamped("BV_PROMOTION", row);
}

// One promotion rule in force, as the points rules, whatever the store's clock says;
// the columns not named stay NULL.
bool InsertRule(Filler &f, int lineType, const char *description, Row columns,
                bool campaignGroup = false)
{
    const QDateTime begin(QDate(2024, 1, 1), QTime(0, 0));
    const QDateTime end(QDate(2099, 12, 31), QTime(23, 59, 59));
    // DISCTYPE and CUSTGRPCODE go together: 1 with an empty group for every customer, 0 with
    // kCampaignGroup for the campaign customer. Setting only one of them would contradict the
    // other.
    Row row{{"TYPE_", 1},
            {"LINETYPE", lineType},
            {"DESCRIPTION_", Utf8(description)},
            {"DISCTYPE", campaignGroup ? 0 : 1},
            {"CUSTGRPCODE", campaignGroup ? Utf8(kCampaignGroup) : Empty()},
            {"BEGDATE", begin},
            {"ENDDATE", end}};
    // A column given by the caller replaces a base column of the same name, because Insert would
    // otherwise name it twice in one statement. The names are compared as text, since equal
    // literals need not share an address. Where nothing matches, the erase removes nothing and the
    // column is simply added.
    for (const Value &v : columns) {
        const auto same = [&v](const Value &w) { return qstrcmp(w.column, v.column) == 0; };
        row.erase(std::remove_if(row.begin(), row.end(), same), row.end());
        row << v;
    }
    return f.InsertStamped("BV_PROMOTION", row);
}

// Writes the points rules first and then one chain of promotion rules that stops at the first
// failure. LINETYPE tells the kinds apart. The rules find their goods by reference or by code, so
// texts such as KOZMETIK, URT01, TDR01 and CIPS must also occur in kItems. A call that ends in
// true limits its rule to the campaign group, and without it the rule is open to every customer.
bool FillPromotions(Filler &f)
{
    // One point per lira for customers without a group, a point worth one kuruş; a gift
    // card's amount earns nothing; the honey earns three. The gift-card definition loads
    // a sold card with a point per kuruş.
    if (!InsertPointsRule(f, 0, 0, 1.0, "Her 1 TL alışverişe 1 puan") ||
        !InsertPointsRule(f, 111, 1801, 0.0, "Hediye kartı puan kazandırmaz") ||
        !InsertPointsRule(f, 9, 0, 1.0, "Hediye kartı: her kuruş 1 puan") ||
        !InsertPointsRule(f, 5, 2915, 3.0, "Çiçek balında 3 kat puan"))
        return false;
    // Thirty days after the day of the fill, at the start of the day: 1 March gives 31 March
    // 00:00. It is the STOPDATE of the group cheque, the rule of type 125. That rule names the
    // item group "1" in GROUPVALUE and FREEGROUPVALUE, and the three rows of type 103 before it
    // put items 1003, 1004 and 2915 into that group.
    const QDateTime chequeEnd = f.Now().date().addDays(30).startOfDay();
    // Line promotions for every sale, each on its own campaign item or code.
    return InsertRule(f, 2, "Portakal suyunda 2. adet %50",
                      {{"ITEMREF", 2901},
                       {"UNITCODE", QStringLiteral("ADET")},
                       {"FIRSTAMOUNT", 2.0},
                       {"LASTAMOUNT", 1.0},
                       {"TAKENITEMAMOUNT", 2.0},
                       {"DISCRATE", 50.0},
                       {"PUANCALCTYPE", 1}}) &&
           InsertRule(f, 2, "Zeytinyağında adet başı 50 TL indirim",
                      {{"ITEMREF", 2902},
                       {"FIRSTAMOUNT", 1.0},
                       {"LASTAMOUNT", 1.0},
                       {"TAKENITEMAMOUNT", 1.0},
                       {"DISCPRICE", 50.0},
                       {"PUANCALCTYPE", 1}}) &&
           InsertRule(f, 3, "3 bisküvi alana 1 bisküvi bedava",
                      {{"GROUPTYPE", 0},
                       {"ITEMREF", 2903},
                       {"TAKENITEMAMOUNT", 3.0},
                       {"GIVEITEMAMOUNT", 1.0},
                       {"GIVEITEMREF", 2903},
                       {"FREEGROUPTYPE", 11},
                       {"SELLPRICE", 0.0}}) &&
           InsertRule(f, 3, "Dondurma reyonunda 2 alana 1 kornet bedava",
                      {{"GROUPTYPE", 1},
                       {"RYNCODE", QStringLiteral("DONDURMA")},
                       {"TAKENITEMAMOUNT", 2.0},
                       {"GIVEITEMAMOUNT", 1.0},
                       {"GIVEITEMREF", 2904},
                       {"FREEGROUPTYPE", 11},
                       {"SELLPRICE", 0.0}}) &&
           InsertRule(f, 4, "Kozmetik reyonunda %10 indirim",
                      {{"RYNCODE", QStringLiteral("KOZMETIK")}, {"DISCRATE", 10.0}}) &&
           InsertRule(f, 8, "Üretici URT01 ürünlerinde %15",
                      {{"GROUPTYPE", 8},
                       {"GROUPVALUE", QStringLiteral("URT01")},
                       {"FIRSTAMOUNT", 1.0},
                       {"LASTAMOUNT", 9999.0},
                       {"DISCRATE", 15.0}}) &&
           InsertRule(f, 8, "Gevrek kategorisinde 2 ve üzeri %20",
                      {{"GROUPTYPE", 9},
                       {"GROUPVALUE", QStringLiteral("GEVREK")},
                       {"FIRSTAMOUNT", 2.0},
                       {"LASTAMOUNT", 9999.0},
                       {"DISCRATE", 20.0}}) &&
           InsertRule(f, 8, "Tedarikçi TDR01 ürünlerinde %5",
                      {{"GROUPTYPE", 10},
                       {"GROUPVALUE", QStringLiteral("TDR01")},
                       {"FIRSTAMOUNT", 1.0},
                       {"LASTAMOUNT", 9999.0},
                       {"DISCRATE", 5.0}}) &&
           InsertRule(f, 8, "Yerli üretim ürünlerde %7",
                      {{"GROUPTYPE", 3},
                       {"GROUPVALUE", QStringLiteral("YERLIURETIM")},
                       {"FIRSTAMOUNT", 1.0},
                       {"LASTAMOUNT", 9999.0},
                       {"DISCRATE", 7.0}}) &&
           InsertRule(f, 6, "Cipslerde 3 al en ucuzu bedava",
                      {{"GROUPTYPE", 1},
                       {"GROUPVALUE", QStringLiteral("CIPS")},
                       {"TAKENITEMAMOUNT", 3.0},
                       {"GIVEITEMAMOUNT", 1.0},
                       {"DISCRATE", 100.0},
                       {"PUANCALCTYPE", 1}}) &&
           InsertRule(f, 121, "Filtre kahve alana kupa %50 indirimli",
                      {{"GROUPTYPE", 8},
                       {"GROUPVALUE", QStringLiteral("URT02")},
                       {"FREEGROUPTYPE", 9},
                       {"FREEGROUPVALUE", QStringLiteral("KUPA")},
                       {"TAKENITEMAMOUNT", 1.0},
                       {"GIVEITEMAMOUNT", 1.0},
                       {"DISCRATE", 50.0}}) &&
           InsertRule(f, 110, "Alışveriş çantası promosyon dışı", {{"ITEMREF", 1601}}) &&
           // Baby food may not be sold at a discount.
           InsertRule(f, 113, "Bebek maması indirim dışı",
                      {{"GROUPTYPE", 1}, {"GROUPVALUE", QStringLiteral("2914")}}) &&
           // Document promotions and gift cheques for the campaign group.
           InsertRule(f, 1, "500 TL üzeri alışverişe %5 indirim",
                      {{"SHOPPINGTOTAL", 500.0},
                       {"DISCRATE", 5.0},
                       {"PUANCALCTYPE", 1},
                       {"PAYMENTTYPE", 0}},
                      true) &&
           InsertRule(f, 7, "1000 puan üzerine %3 indirim",
                      {{"FIRSTTOTAL", 1000.0}, {"LASTTOTAL", 99999999.0}, {"DISCRATE", 3.0}},
                      true) &&
           InsertRule(f, 120, "750 TL üzeri alışverişte şeker 29,90 TL",
                      {{"ITEMREF", 1010},
                       {"SELLPRICE", 29.90},
                       {"TAKENITEMAMOUNT", 1.0},
                       {"SHOPPINGTOTAL", 750.0}},
                      true) &&
           InsertRule(f, 114, "1000 TL alışverişe 100 TL hediye çeki",
                      {{"FIRSTTOTAL", 1000.0},
                       {"LASTTOTAL", 99999999.0},
                       {"PUANCALCTYPE", 1},
                       {"GIVEITEMAMOUNT", 1.0},
                       {"DISCPRICE", 100.0},
                       {"TAKENITEMAMOUNT", 30.0},
                       {"SHOPPINGTOTAL", 1000.0}},
                      true) &&
           InsertRule(f, 103, "Kahvaltılık grubu",
                      {{"GROUPVALUE", QStringLiteral("1")}, {"ITEMREF", 1003}}) &&
           InsertRule(f, 103, "Kahvaltılık grubu",
                      {{"GROUPVALUE", QStringLiteral("1")}, {"ITEMREF", 1004}}) &&
           InsertRule(f, 103, "Kahvaltılık grubu",
                      {{"GROUPVALUE", QStringLiteral("1")}, {"ITEMREF", 2915}}) &&
           InsertRule(f, 125, "Kahvaltılıkta 200 TL üzerine %10 hediye çeki",
                      {{"GROUPTYPE", 11},
                       {"GROUPVALUE", QStringLiteral("1")},
                       {"PUANCALCTYPE", 1},
                       {"FIRSTTOTAL", 200.0},
                       {"LASTTOTAL", 99999999.0},
                       {"PAYMENTTYPE", 0},
                       {"DISCRATE", 10.0},
                       {"GIVEITEMAMOUNT", 1.0},
                       {"SHOPPINGTOTAL", 200.0},
                       {"STARTDATE", f.Now().date().startOfDay()},
                       {"STOPDATE", chequeEnd},
                       {"STARTTIME", QDateTime(f.Now().date(), QTime(0, 0))},
                       {"STOPTIME", QDateTime(f.Now().date(), QTime(23, 59, 59))},
                       {"FREEGROUPTYPE", 11},
                       {"FREEGROUPVALUE", QStringLiteral("1")},
                       {"LIMITTYPE", 0},
                       {"LIMITVALUE", 50.0}},
                      true);
}

} // namespace

// Fills the whole demo store in one transaction. It only inserts and never looks for existing
// rows, so it expects a store without this data.
bool FillDemoStore(Database &db, const DemoStoreOptions &options, QString &error)
{
    // Cleared first, because the filler writes into this same string and the caller must not find
    // an older message there after a success.
    error.clear();
    // Read before tx exists, because afterwards an open transaction could be the one tx has
    // started. When the caller has one open, an inactive tx is expected and the commit is left to
    // the caller. An inactive tx without a caller's transaction means that starting one has
    // failed.
    const bool joinsCallersTransaction = db.InTransaction();
    Transaction tx(db);
    if (!tx.IsActive() && !joinsCallersTransaction) {
        error = QStringLiteral("cannot start a transaction: ") + db.LastError();
        return false;
    }
    Filler f(db, error);
    // The parts run in this order, and the first that fails skips the rest. By then the filler has
    // put the table and the reason into error, so the early return below adds nothing and makes no
    // commit.
    const bool filled = FillParameters(f) && FillConnectionData(f) && FillVersion(f) &&
                        FillNumbering(f, options) && FillPrintDesigns(f) && FillUsers(f) &&
                        FillCurrencies(f) && FillCards(f) && FillItems(f) && FillListPrices(f) &&
                        FillCustomers(f) && FillTexts(f) && FillPromotions(f);
    if (!filled)
        return false;
    if (tx.IsActive() && !tx.Commit()) {
        error = db.LastError();
        return false;
    }
    return true;
}

// Reference of the nth generated item, counted from 1: item 1 has 100001. FillGeneratedItems
// computes the same number as kFirstRef + n - 1, so the two must change together. The range lies
// far above the demo's references, which end at 2915.
int GeneratedItemRef(int n)
{
    return 100000 + n;
}

// Derives an item's code of one kind from its number alone. The item rows and the rules that name
// their codes are written apart from each other and still meet, because both come from here.
QString GeneratedItemCode(int n, GeneratedCode code)
{
    // Per kind: a prefix, how many values the items of the rule zone share,
    // and how many further values the other items share.
    struct Kind
    {
        const char *prefix;
        int zone;
        int rest;
    };
    // Indexed by the enumerator's number, so the rows must keep the order of GeneratedCode and
    // there must be one for each of its values.
    static const Kind kinds[] = {{"RYN", 300, 200}, {"GRP", 100, 100}, {"URT", 150, 150},
                                 {"TDR", 50, 50},   {"OZK", 100, 100}, {"OZ2", 100, 100},
                                 {"OZ3", 100, 100}, {"OZ4", 100, 100}, {"OZ5", 100, 100}};
    const Kind &k = kinds[int(code)];
    // Items of the rule zone use the values 0 to zone - 1 and the others start at zone, so the two
    // sets never share a code. For RYN, item 301 inside the zone gives 301 % 300 = 1 and so
    // "RYN001", while an item past the zone with n % 200 = 7 gives 307 and so "RYN307". The
    // highest value in the table is 300 + 199 = 499, which fits the three digits.
    const int value = n <= kGeneratedRuleZone ? n % k.zone : k.zone + n % k.rest;
    return QString::fromLatin1(k.prefix) +
           QString::number(value).rightJustified(3, QLatin1Char('0'));
}

// Thirteen digits, as long as an EAN-13 code: 1 gives "2000000000001". The last digit is part of
// the number and not a computed check digit. A positive int has at most ten digits, so at least
// two zeros follow the leading 2 and the code cannot begin with the scale flag 27.
QString GeneratedBarcode(int n)
{
    return QStringLiteral("2") + QString::number(n).rightJustified(12, QLatin1Char('0'));
}

// Writes plain piece goods with random prices and departments, then their barcodes. Names, codes
// and barcodes depend on the running number alone; the seed decides prices and departments, and
// the clock the stamps.
bool FillGeneratedItems(Database &db, int items, int barcodes, quint32 seed, QString &error)
{
    error.clear();
    // No items is a success without any write, even when barcodes are asked for. The barcode loop
    // takes a remainder by items, so it needs at least one.
    if (items <= 0)
        return true;
    const bool joinsCallersTransaction = db.InTransaction();
    Transaction tx(db);
    if (!tx.IsActive() && !joinsCallersTransaction) {
        error = QStringLiteral("cannot start a transaction: ") + db.LastError();
        return false;
    }
    // The engine's sequence is fixed by the C++ standard, but the way a distribution turns it into
    // numbers is not. A seed repeats its data with the same standard library, not necessarily with
    // another.
    std::mt19937 random(seed);
    // Drawn in kuruş and divided by 100 below, so prices run from 1.00 to 500.00 with two
    // decimals: 1234 becomes 12.34.
    std::uniform_int_distribution<int> kurus(100, 50000);
    std::uniform_int_distribution<int> department(0, int(std::size(kDepartments)) - 1);
    const QDateTime now = Clock::CurrentNow();
    constexpr int kFirstRef = 100001;
    // The batch takes its values by position. The list given to Add must follow this column list
    // exactly, and a column added here needs its value at the same place there.
    BatchInsert itemRows(db, QStringLiteral("BV_ITEMS"),
                         {QStringLiteral("TYPE_"),          QStringLiteral("ITEMREF"),
                          QStringLiteral("ITEMCODE"),       QStringLiteral("ITEMNAME"),
                          QStringLiteral("MAINUNITCODE"),   QStringLiteral("KDVDEPNR"),
                          QStringLiteral("TOPKDVDEPNR"),    QStringLiteral("SELLPRICE1"),
                          QStringLiteral("SELLPRICE2"),     QStringLiteral("SELLPRICE3"),
                          QStringLiteral("SELLPRICE4"),     QStringLiteral("SELLPRICE5"),
                          QStringLiteral("RETURNSTATUS"),   QStringLiteral("SELLERSTATUS"),
                          QStringLiteral("DISCOUNTSTATUS"), QStringLiteral("ITEMSTATUS"),
                          QStringLiteral("SERINOSTATUS"),   QStringLiteral("VARIANTSTATUS"),
                          QStringLiteral("UNITDIVIDED"),    QStringLiteral("SELLCURRCODE"),
                          QStringLiteral("SELLCURRRATE"),   QStringLiteral("CURRSELLPRICE"),
                          QStringLiteral("ADDTAXRATE"),     QStringLiteral("CREATEDDATE"),
                          QStringLiteral("MODIFIEDDATE"),   QStringLiteral("RYNCODE"),
                          QStringLiteral("GRPCODE"),        QStringLiteral("PRODUCERCODE"),
                          QStringLiteral("SUPPLIERCODE")});
    BatchInsert barcodeRows(
        db, QStringLiteral("BV_BARCODE"),
        {QStringLiteral("ITEMREF"), QStringLiteral("VARIANTREF"), QStringLiteral("BARCODE"),
         QStringLiteral("UNITCODE"), QStringLiteral("SELLPRICE"), QStringLiteral("CONVFACT1"),
         QStringLiteral("CONVFACT2"), QStringLiteral("UNITDIVIDED"), QStringLiteral("SELLCURRCODE"),
         QStringLiteral("SELLCURRRATE"), QStringLiteral("CURRSELLPRICE"),
         QStringLiteral("CREATEDDATE"), QStringLiteral("MODIFIEDDATE")});
    const QString currency = QString::fromLatin1(kLocalCurrency);
    const QString unit = QStringLiteral("ADET");
    for (int n = 1; n <= items; ++n) {
        // Each item takes two draws, the price first and then the department. A further draw, or a
        // change of their order, alters the later items of the same seed.
        const double price = kurus(random) / 100.0;
        const QString vat = QString::fromLatin1(kDepartments[department(random)].code);
        // Item 1 gets reference 100001 and code "G000001". All status columns are 0 and
        // UNITDIVIDED is 1, so these are ordinary goods sold in whole pieces. The four codes at
        // the end hang on n and not on the random draws, which lets the promotion rules name them
        // later.
        if (!itemRows.Add({0,
                           kFirstRef + n - 1,
                           QStringLiteral("G%1").arg(n, 6, 10, QLatin1Char('0')),
                           QStringLiteral("Ürün %1").arg(n),
                           unit,
                           vat,
                           vat,
                           price,
                           0.0,
                           0.0,
                           0.0,
                           0.0,
                           0,
                           0,
                           0,
                           0,
                           0,
                           0,
                           1,
                           currency,
                           1.0,
                           price,
                           0.0,
                           now,
                           now,
                           GeneratedItemCode(n, GeneratedCode::Shelf),
                           GeneratedItemCode(n, GeneratedCode::Group),
                           GeneratedItemCode(n, GeneratedCode::Producer),
                           GeneratedItemCode(n, GeneratedCode::Supplier)})) {
            error = QStringLiteral("BV_ITEMS: ") + itemRows.LastError();
            return false;
        }
    }
    for (int n = 1; n <= barcodes; ++n) {
        // Past one per item, the rest are packs of six of the first items.
        const bool pack = n > items;
        // With 3 items and 8 barcodes, the first three are single pieces, 4 to 6 are packs of
        // items 1 to 3, and 7 and 8 start again at items 1 and 2. With fewer barcodes than items,
        // the last items get none.
        const int item = pack ? (n - items - 1) % items + 1 : n;
        // A pack differs from a single piece only in its unit and its factor of 6.0. The selling
        // price is 0.0 in both cases, as in InsertBarcode, so the barcode brings no price of its
        // own.
        if (!barcodeRows.Add({kFirstRef + item - 1, 0, GeneratedBarcode(n),
                              pack ? QStringLiteral("KOLI") : unit, 0.0, 1.0, pack ? 6.0 : 1.0, 1,
                              currency, 1.0, 0.0, now, now})) {
            error = QStringLiteral("BV_BARCODE: ") + barcodeRows.LastError();
            return false;
        }
    }
    if (tx.IsActive() && !tx.Commit()) {
        error = db.LastError();
        return false;
    }
    // PostgreSQL plans its queries from collected statistics, which do not yet describe freshly
    // loaded rows. The result is ignored, because the data is complete without it.
    if (db.GetBackend() == Backend::PostgreSQL)
        db.Exec(QStringLiteral("ANALYZE BV_ITEMS"));
    return true;
}

// Twelve digits: 1 gives "700000000001". The leading 7 keeps these cards apart from those of the
// demo and of the customer groups, which begin with 9.
QString GeneratedCustomerCardNo(int n)
{
    return QStringLiteral("7") + QString::number(n).rightJustified(11, QLatin1Char('0'));
}

// Follows the pattern of FillGeneratedItems: nothing to do for zero or fewer customers, a caller's
// transaction is joined, and the seed decides names, telephone numbers and part of the TAXNR
// value. Card numbers and account references follow the running number.
bool FillGeneratedCustomers(Database &db, int customers, quint32 seed, QString &error)
{
    error.clear();
    if (customers <= 0)
        return true;
    static const char *const kNames[] = {
        "Ahmet",  "Mehmet", "Mustafa", "Ali",    "Hüseyin", "Hasan",  "İbrahim",
        "Murat",  "Ömer",   "Emre",    "Ayşe",   "Fatma",   "Emine",  "Hatice",
        "Zeynep", "Elif",   "Meryem",  "Şerife", "Zehra",   "Sultan", "Büşra",
        "Gül",    "Özlem",  "Çağla",   "Deniz",  "Can",     "Burak",  "Yusuf"};
    static const char *const kSurnames[] = {
        "Yılmaz",  "Kaya",  "Demir",   "Şahin",  "Çelik", "Yıldız",  "Yıldırım",
        "Öztürk",  "Aydın", "Özdemir", "Arslan", "Doğan", "Kılıç",   "Aslan",
        "Çetin",   "Kara",  "Koç",     "Kurt",   "Özkan", "Şimşek",  "Polat",
        "Erdoğan", "Güneş", "Aksoy",   "Avcı",   "Taş",   "Korkmaz", "Uysal"};
    const bool joinsCallersTransaction = db.InTransaction();
    Transaction tx(db);
    if (!tx.IsActive() && !joinsCallersTransaction) {
        error = QStringLiteral("cannot start a transaction: ") + db.LastError();
        return false;
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> name(0, int(std::size(kNames)) - 1);
    std::uniform_int_distribution<int> surname(0, int(std::size(kSurnames)) - 1);
    // Up to eight digits per draw; the telephone number uses all of them and the TAXNR value only
    // the last five.
    std::uniform_int_distribution<int> digits(0, 99999999);
    const QDateTime now = Clock::CurrentNow();
    const QStringList columns{
        QStringLiteral("TYPE_"),       QStringLiteral("CARDNO"),      QStringLiteral("NAME_"),
        QStringLiteral("SURNAME"),     QStringLiteral("TAXNR"),       QStringLiteral("ADDR"),
        QStringLiteral("MOBILETEL"),   QStringLiteral("MOBILETEL3"),  QStringLiteral("MOBILETEL4"),
        QStringLiteral("FATHERNAME"),  QStringLiteral("DISCRATE"),    QStringLiteral("LOGOCLREF"),
        QStringLiteral("LOGOCRMREF"),  QStringLiteral("LOGOCRMTYPE"), QStringLiteral("SALESTATUS"),
        QStringLiteral("TRANSFERED"),  QStringLiteral("EINVUSER"),    QStringLiteral("SPECODE"),
        QStringLiteral("CREATEDDATE"), QStringLiteral("MODIFIEDDATE")};
    // The values given to Add below must follow the order of columns; they are matched by position
    // and not by name.
    BatchInsert rows(db, QStringLiteral("BV_CUSTOMER"), columns);
    constexpr int kFirstAccount = 100001;
    for (int n = 1; n <= customers; ++n) {
        // "053" and eight padded digits make an eleven-digit number: a draw of 1234 gives
        // "05300001234".
        const QString phone = QStringLiteral("053%1").arg(digits(random), 8, 10, QLatin1Char('0'));
        // A leading 1, five random digits and the last five digits of n make eleven digits. A draw
        // of 12345678 for customer 7 gives "1", "45678" and "00007", so "14567800007". The tail
        // from n keeps the numbers of up to 100,000 customers different even when the random parts
        // are equal.
        const QString id = QStringLiteral("1%1%2")
                               .arg(digits(random) % 100000, 5, 10, QLatin1Char('0'))
                               .arg(n % 100000, 5, 10, QLatin1Char('0'));
        // Three more draws happen inside this list, for NAME_, SURNAME and FATHERNAME. A braced
        // list is evaluated from left to right, so their order is fixed and the seed stays
        // repeatable. As in the demo, TRANSFERED is 1, which keeps these customers from waiting
        // for the ERP.
        if (!rows.Add({1,
                       GeneratedCustomerCardNo(n),
                       Utf8(kNames[name(random)]),
                       Utf8(kSurnames[surname(random)]),
                       id,
                       QStringLiteral("Cumhuriyet Mah. %1. Sok. No: %2").arg(n % 400).arg(n % 90),
                       phone,
                       Empty(),
                       Empty(),
                       Utf8(kNames[name(random)]),
                       0.0,
                       kFirstAccount + n - 1,
                       0,
                       0,
                       0,
                       1,
                       0,
                       Empty(),
                       now,
                       now})) {
            error = QStringLiteral("BV_CUSTOMER: ") + rows.LastError();
            return false;
        }
    }
    // Skipped when the caller's transaction is in use; the rows then become final only with the
    // caller's own commit.
    if (tx.IsActive() && !tx.Commit()) {
        error = db.LastError();
        return false;
    }
    if (db.GetBackend() == Backend::PostgreSQL)
        db.Exec(QStringLiteral("ANALYZE BV_CUSTOMER"));
    return true;
}
namespace {

// One generated rule row; the columns not named stay NULL.
class RuleWriter
{
public:
    // Fixes the column list for all rules at once; Add must give its values in the same order. A
    // rule is valid from one day before now to sixty days after it, so a generated store has no
    // rule in force once that time has passed, unlike the demo store, whose rules run to 2099.
    RuleWriter(Database &db, const QDateTime &now)
        : m_rows(db, QStringLiteral("BV_PROMOTION"),
                 {QStringLiteral("TYPE_"),           QStringLiteral("LINETYPE"),
                  QStringLiteral("ITEMREF"),         QStringLiteral("GIVEITEMREF"),
                  QStringLiteral("UNITCODE"),        QStringLiteral("RYNCODE"),
                  QStringLiteral("GROUPTYPE"),       QStringLiteral("GROUPVALUE"),
                  QStringLiteral("FREEGROUPTYPE"),   QStringLiteral("FREEGROUPVALUE"),
                  QStringLiteral("FIRSTAMOUNT"),     QStringLiteral("LASTAMOUNT"),
                  QStringLiteral("TAKENITEMAMOUNT"), QStringLiteral("GIVEITEMAMOUNT"),
                  QStringLiteral("FIRSTTOTAL"),      QStringLiteral("LASTTOTAL"),
                  QStringLiteral("SHOPPINGTOTAL"),   QStringLiteral("POINTRATE"),
                  QStringLiteral("DISCRATE"),        QStringLiteral("DISCPRICE"),
                  QStringLiteral("SELLPRICE"),       QStringLiteral("PUANCALCTYPE"),
                  QStringLiteral("PAYMENTTYPE"),     QStringLiteral("DISCTYPE"),
                  QStringLiteral("CUSTGRPCODE"),     QStringLiteral("DESCRIPTION_"),
                  QStringLiteral("BEGDATE"),         QStringLiteral("ENDDATE"),
                  QStringLiteral("CREATEDDATE"),     QStringLiteral("MODIFIEDDATE")})
        , m_begin(now.addDays(-1))
        , m_end(now.addDays(60))
        , m_now(now)
    {
    }

    // Holds one rule, of which a caller sets just the fields its kind needs. type, lineType and
    // discType always have a number, and the default discType 1 goes with an empty group.
    struct Rule
    {
        int type = 1;
        int lineType = 0;
        // A QVariant that is never set stays invalid and ends up as NULL. Some names are shorter
        // than their columns: shelf is RYNCODE, taken and given are TAKENITEMAMOUNT and
        // GIVEITEMAMOUNT, shopping is SHOPPINGTOTAL, rate is DISCRATE, price is DISCPRICE and
        // calcType is PUANCALCTYPE.
        QVariant itemRef, giveItemRef, unitCode, shelf, groupType, groupValue, freeGroupType,
            freeGroupValue, firstAmount, lastAmount, taken, given, firstTotal, lastTotal, shopping,
            pointRate, rate, price, sellPrice, calcType, paymentType;
        int discType = 1;
        QString group;
    };

    // Every tenth rule serves a customer group, the others every customer.
    bool Add(Rule r, int n)
    {
        // The groups rotate through 1 to 10: rule 10 gives 1 % 10 + 1 = 2 and so "MG02", rule 90
        // gives "MG10", and rule 100 gives 10 % 10 + 1 = 1 and so "MG01". The rule is taken by
        // value, so the caller's copy stays open to every customer.
        if (n % 10 == 0) {
            r.discType = 0;
            r.group = GeneratedCustomerGroup(n / 10 % 10 + 1);
        }
        // Same order as the columns in the constructor. A group that was never set is a null
        // QString, so it is replaced by an empty text to keep CUSTGRPCODE from becoming NULL.
        return m_rows.Add({r.type,
                           r.lineType,
                           r.itemRef,
                           r.giveItemRef,
                           r.unitCode,
                           r.shelf,
                           r.groupType,
                           r.groupValue,
                           r.freeGroupType,
                           r.freeGroupValue,
                           r.firstAmount,
                           r.lastAmount,
                           r.taken,
                           r.given,
                           r.firstTotal,
                           r.lastTotal,
                           r.shopping,
                           r.pointRate,
                           r.rate,
                           r.price,
                           r.sellPrice,
                           r.calcType,
                           r.paymentType,
                           r.discType,
                           r.group.isEmpty() ? Empty() : r.group,
                           QStringLiteral("Kural %1-%2").arg(r.lineType).arg(n),
                           m_begin,
                           m_end,
                           m_now,
                           m_now});
    }
    const QString &LastError() const { return m_rows.LastError(); }

private:
    BatchInsert m_rows;
    QDateTime m_begin, m_end, m_now;
};

// GeneratedItemCode with the kind first, for calls that name a code rather than an item. A number
// v below the kind's zone count is the code's own value: Producer with 7 gives "URT007".
QString Code(GeneratedCode kind, int n)
{
    return GeneratedItemCode(n, kind);
}

} // namespace

// Two digits: 1 gives "MG01". RuleWriter::Add and the customers of FillPromotionStore both take
// the name from here, which is how a group's rules find their customer.
QString GeneratedCustomerGroup(int g)
{
    return QStringLiteral("MG%1").arg(g, 2, 10, QLatin1Char('0'));
}

// Card of the one customer in group g: 1 gives "9000000001". It has ten digits, so it cannot equal
// one of the demo's twelve-digit cards.
QString GeneratedCustomerCard(int g)
{
    return QStringLiteral("90000000%1").arg(g, 2, 10, QLatin1Char('0'));
}

// Builds a store with a heavy load of promotions: items, special codes, variants, ten customers in
// groups, the quantity bands and 10,160 further rules. With sparse set, 4,000 more rules are added
// whose codes no item has. They come last, so with the same seed the rules before them have the
// same numbers, groups and random items in both stores.
bool FillPromotionStore(Database &db, bool sparse, quint32 seed, QString &error)
{
    error.clear();
    const QDateTime now = Clock::CurrentNow();
    // Runs before this function opens its own transaction. Without a transaction of the caller,
    // the items are therefore committed on their own, ahead of everything below. Its error text is
    // already complete and is passed on unchanged.
    if (!FillGeneratedItems(db, kGeneratedStoreItems, 80000, seed, error))
        return false;
    const bool joinsCallersTransaction = db.InTransaction();
    Transaction tx(db);
    if (!tx.IsActive() && !joinsCallersTransaction) {
        error = QStringLiteral("cannot start a transaction: ") + db.LastError();
        return false;
    }
    // Sets the error and returns false, so that a failing step can leave the function in one
    // statement.
    const auto fail = [&error](const char *table, const QString &why) {
        error = QString::fromLatin1(table) + QStringLiteral(": ") + why;
        return false;
    };

    // Five special codes of every item; variants of the first 20,000.
    BatchInsert specodes(db, QStringLiteral("BV_ITMSPECODES"),
                         {QStringLiteral("ITEMREF"), QStringLiteral("VARIANTREF"),
                          QStringLiteral("CODE"), QStringLiteral("CODE2"), QStringLiteral("CODE3"),
                          QStringLiteral("CODE4"), QStringLiteral("CODE5"),
                          QStringLiteral("CREATEDDATE"), QStringLiteral("MODIFIEDDATE")});
    // The five special codes have the same zone and rest counts, so within one item they differ
    // only in their prefix: item 7 gets OZK007, OZ2007, OZ3007, OZ4007 and OZ5007.
    for (int n = 1; n <= kGeneratedStoreItems; ++n) {
        if (!specodes.Add({GeneratedItemRef(n), 0, Code(GeneratedCode::Special1, n),
                           Code(GeneratedCode::Special2, n), Code(GeneratedCode::Special3, n),
                           Code(GeneratedCode::Special4, n), Code(GeneratedCode::Special5, n), now,
                           now}))
            return fail("BV_ITMSPECODES", specodes.LastError());
    }
    BatchInsert variants(db, QStringLiteral("BV_VARIANT"),
                         {QStringLiteral("ITEMREF"), QStringLiteral("VARIANTREF"),
                          QStringLiteral("VARIANTCODE"), QStringLiteral("VARIANTNAME"),
                          QStringLiteral("MAINUNITCODE"), QStringLiteral("CREATEDDATE"),
                          QStringLiteral("MODIFIEDDATE")});
    // One variant per item, with the references 600001 to 620000. kGeneratedStoreItems has to be
    // at least 20,000 for each of them to have its item.
    for (int n = 1; n <= 20000; ++n) {
        if (!variants.Add({GeneratedItemRef(n), 600000 + n, QStringLiteral("V%1").arg(n),
                           QStringLiteral("Varyant %1").arg(n), QStringLiteral("ADET"), now, now}))
            return fail("BV_VARIANT", variants.LastError());
    }
    BatchInsert customers(db, QStringLiteral("BV_CUSTOMER"),
                          {QStringLiteral("TYPE_"), QStringLiteral("CARDNO"),
                           QStringLiteral("NAME_"), QStringLiteral("SURNAME"),
                           QStringLiteral("GRPCODE"), QStringLiteral("CREATEDDATE"),
                           QStringLiteral("MODIFIEDDATE")});
    // Ten customers, one for each group, because RuleWriter::Add hands out the groups 1 to 10.
    for (int g = 1; g <= 10; ++g) {
        if (!customers.Add({1, GeneratedCustomerCard(g), QStringLiteral("Grup"),
                            QStringLiteral("Müşterisi %1").arg(g), GeneratedCustomerGroup(g), now,
                            now}))
            return fail("BV_CUSTOMER", customers.LastError());
    }

    // A new engine from the same seed, so the rules' random items do not depend on how many
    // numbers the item fill has drawn.
    std::mt19937 random(seed);
    // Random items come from the rule zone only, so no random pick puts a rule on an item outside
    // it.
    std::uniform_int_distribution<int> zoneItem(1, kGeneratedRuleZone);
    RuleWriter rules(db, now);
    using Rule = RuleWriter::Rule;
    // Counts the rules of all kinds together, starting at 1. Add takes the customer group and the
    // number in the description from it, so a rule added early shifts the groups of all that
    // follow.
    int n = 0;
    const auto add = [&](const Rule &r) { return rules.Add(r, ++n); };
    // Quantity bands on the first 1,000 items: two for 50 % on the odd ones,
    // 10 % from the first unit on the even ones; every fifth for its unit only.
    for (int i = 1; i <= kGeneratedBandItems; ++i) {
        Rule r;
        r.lineType = 2;
        r.itemRef = GeneratedItemRef(i);
        if (i % 5 == 0)
            r.unitCode = QStringLiteral("ADET");
        // Item 5 is odd and a fifth: two units, 50 %, only for "ADET", and calcType 1 because 5 %
        // 4 is 1. Item 10 is even: from one unit, 10 %, only for "ADET", and as rule number 10 it
        // also serves group "MG02". taken follows firstAmount, so the two always agree.
        r.firstAmount = i % 2 ? 2.0 : 1.0;
        r.lastAmount = 1.0;
        r.taken = r.firstAmount;
        r.rate = i % 2 ? 50.0 : 10.0;
        r.calcType = i % 4 == 1 ? 1 : 0;
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    // Shelf discounts on the rule zone's 300 shelves; every third by amount.
    for (int i = 0; i < 300; ++i) {
        Rule r;
        r.lineType = 4;
        r.shelf = QStringLiteral("RYN%1").arg(i, 3, 10, QLatin1Char('0'));
        // One hundred shelves get an amount of 1.00 and the other two hundred a rate of 5 %. One
        // rule never has both, and the other column stays NULL.
        if (i % 3 == 0)
            r.price = 1.0;
        else
            r.rate = 5.0;
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    // Code bands: two quantity bands per code of the rule zone.
    struct Band
    {
        int groupType;
        GeneratedCode code;
        int values;
    };
    // values must equal the zone count of the same kind in GeneratedItemCode, so that each code of
    // the rule zone gets its rules and no code outside it does. The group types are those the
    // demo's rules use for producer, category, supplier and special code. The 400 codes with two
    // bands each make 800 rules.
    const Band bands[] = {{8, GeneratedCode::Producer, 150},
                          {9, GeneratedCode::Group, 100},
                          {10, GeneratedCode::Supplier, 50},
                          {3, GeneratedCode::Special1, 100}};
    for (const Band &b : bands) {
        for (int v = 0; v < b.values; ++v) {
            for (int band = 0; band < 2; ++band) {
                Rule r;
                r.lineType = 8;
                r.groupType = b.groupType;
                r.groupValue = Code(b.code, v); // items n with n % values == v share it
                // The two bands touch without overlapping: exactly 2 units fall into the 3 % band,
                // and 3 to 1000 units into the 6 % band.
                r.firstAmount = band ? 3.0 : 2.0;
                r.lastAmount = band ? 1000.0 : 2.0;
                r.rate = band ? 6.0 : 3.0;
                if (!add(r))
                    return fail("BV_PROMOTION", rules.LastError());
            }
        }
    }
    // Free items, cheapest-item groups and cross rules.
    for (int i = 0; i < 500; ++i) {
        Rule r;
        r.lineType = 3;
        r.groupType = 0;
        // Items 1001 to 1500, the ones right after the quantity bands while kGeneratedBandItems is
        // 1000. The item given for them is drawn at random, and 0.01 is its selling price.
        r.itemRef = GeneratedItemRef(1001 + i);
        r.freeGroupType = 11;
        r.giveItemRef = GeneratedItemRef(zoneItem(random));
        r.taken = 3.0;
        r.given = 1.0;
        r.sellPrice = 0.01;
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    // Writes count rules of type 6 over a number of groups and starts again at the first when they
    // run out: 1000 rules over 600 groups give groups 0 to 399 two rules each. With matching false
    // the codes begin with "ZZ", a prefix that GeneratedItemCode never produces.
    const auto cheapest = [&](int count, int groups, bool matching) {
        for (int i = 0; i < count; ++i) {
            const int g = i % groups;
            Rule r;
            r.lineType = 6;
            // The types rotate through 1 to 7. Group 7 has type 1 and names the shelf "RYN007",
            // while group 1 has type 2 and names the category "GRP001". The remainders keep the
            // numbers within the zone counts of 300 shelves and 100 categories.
            r.groupType = 1 + g % 7;
            r.groupValue = matching
                               ? (r.groupType.toInt() == 1 ? Code(GeneratedCode::Shelf, g % 300)
                                                           : Code(GeneratedCode::Group, g % 100))
                               : QStringLiteral("ZZ%1").arg(g, 4, 10, QLatin1Char('0'));
            r.taken = 3.0;
            r.given = 1.0;
            r.rate = 100.0;
            if (!add(r))
                return false;
        }
        return true;
    };
    // Writes rules of type 121, which tie goods of one producer to goods of one category. The
    // pairs repeat after 300 rules, the least common multiple of 150 and 100, so 1000 matching
    // rules hold 300 different pairs. The codes "ZX" and "ZY" belong to no generated item.
    const auto cross = [&](int count, bool matching) {
        for (int i = 0; i < count; ++i) {
            Rule r;
            r.lineType = 121;
            r.groupType = 8;
            r.groupValue = matching ? Code(GeneratedCode::Producer, i % 150)
                                    : QStringLiteral("ZX%1").arg(i, 4, 10, QLatin1Char('0'));
            r.freeGroupType = 9;
            r.freeGroupValue = matching ? Code(GeneratedCode::Group, i % 100)
                                        : QStringLiteral("ZY%1").arg(i, 4, 10, QLatin1Char('0'));
            r.taken = 2.0;
            r.given = 1.0;
            r.rate = 20.0;
            if (!add(r))
                return false;
        }
        return true;
    };
    // A failure in the first call skips the second, so LastError still belongs to the rule that
    // failed.
    if (!cheapest(1000, 600, true) || !cross(1000, true))
        return fail("BV_PROMOTION", rules.LastError());
    // Document promotions by amount, points balance and subtotal.
    for (int i = 0; i < 400; ++i) {
        Rule r;
        // The first 100 are of type 1, the next 100 of type 7 and the last 200 of type 120, which
        // alone name an item and have the higher rate.
        r.lineType = i < 100 ? 1 : i < 200 ? 7 : 120;
        // Twenty bands lie side by side: i = 7 covers 700.00 to 799.99 with a shopping total of
        // 350.00, and i = 27 covers the same range again.
        r.firstTotal = 100.0 * (i % 20);
        r.lastTotal = 100.0 * (i % 20) + 99.99;
        r.shopping = 50.0 * (i % 10);
        r.paymentType = i % 3;
        if (r.lineType == 120) {
            r.itemRef = GeneratedItemRef(zoneItem(random));
            r.rate = 5.0;
        } else {
            r.rate = 2.0;
        }
        r.calcType = 0;
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    // Excluded items, beyond the bench receipts' items.
    for (int i = 0; i < 900; ++i) {
        Rule r;
        // Three hundred rules of each type. Type 111 is a points rule and so needs TYPE_ 0, as in
        // the demo, while the other two are promotions with TYPE_ 1.
        r.lineType = i < 300 ? 110 : i < 600 ? 113 : 111;
        r.type = r.lineType == 111 ? 0 : 1;
        // Begins 10,001 items past the rule zone. The last one used is kGeneratedRuleZone + 10900,
        // so the store must have at least that many items for each rule to meet one.
        const int item = kGeneratedRuleZone + 10001 + i;
        if (r.lineType == 113) {
            // Type 113 names its item as text in GROUPVALUE, where the other two types use
            // ITEMREF.
            r.groupType = 12;
            r.groupValue = QString::number(GeneratedItemRef(item));
        } else {
            r.itemRef = GeneratedItemRef(item);
        }
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    // Gift cheques by amount and by group, and the item groups they name.
    for (int i = 0; i < 200; ++i) {
        Rule r;
        r.lineType = i < 100 ? 114 : 125;
        // The first hundred cheques depend on the total alone and leave both group columns NULL.
        // The others alternate between group type 11 for even i and 1 for odd i, with the values
        // 101 to 200. Both branches have to be QVariant, because an unset one stands for NULL.
        r.groupType = i < 100 ? QVariant() : QVariant(i % 2 ? 1 : 11);
        r.groupValue = i < 100 ? QVariant() : QVariant(QString::number(1 + i % 500));
        r.firstTotal = 100.0 * (i % 10);
        r.lastTotal = 100.0 * (i % 10) + 99.99;
        r.price = 10.0;
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    for (int i = 0; i < 5000; ++i) {
        Rule r;
        r.lineType = 103;
        // The 5000 rows fill 500 groups with ten rows each, numbered "1" to "500", which covers
        // the numbers the cheques above name. The items are drawn at random, so a group can hold
        // the same item twice.
        r.groupValue = QString::number(1 + i % 500);
        r.itemRef = GeneratedItemRef(zoneItem(random));
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    // Points rules by receipt total and by item.
    for (int i = 0; i < 60; ++i) {
        Rule r;
        // TYPE_ 0 makes these points rules, as in InsertPointsRule.
        r.type = 0;
        // Ten rules are for the receipt total and name no item; the other fifty are each for one
        // random item of the rule zone.
        r.lineType = i < 10 ? 0 : 5;
        r.firstTotal = 0.0;
        r.lastTotal = 100000.0;
        r.pointRate = 1.0;
        if (r.lineType == 5)
            r.itemRef = GeneratedItemRef(zoneItem(random));
        if (!add(r))
            return fail("BV_PROMOTION", rules.LastError());
    }
    // The sparse store's rules match no item at all.
    if (sparse && (!cheapest(2000, 1500, false) || !cross(2000, false)))
        return fail("BV_PROMOTION", rules.LastError());

    // Commits what was written since the items: special codes, variants, customers and rules. In a
    // caller's transaction nothing is committed here, and the items wait for the caller as well.
    if (tx.IsActive() && !tx.Commit()) {
        error = db.LastError();
        return false;
    }
    // ANALYZE without a table name covers the whole database, since this fill has written to six
    // tables. It runs after the commit, and its result does not change the outcome.
    if (db.GetBackend() == Backend::PostgreSQL)
        db.Exec(QStringLiteral("ANALYZE"));
    return true;
}
