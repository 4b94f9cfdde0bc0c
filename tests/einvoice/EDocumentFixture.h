/*
 * Creates the store schema in a test database, fills it with fixed master data, and lets a test
 * add documents and read single values back. Building the store opens the database, creates the
 * tables and seeds them, in that order, so a built store is ready for documents. AddDocument
 * writes a header row first, then its line rows, which refer to it by the generated key. The
 * settings and the style sheets meet in one folder, the one StilSayfasiKlasoruGetir returns.
 * Failed inserts throw. The free function at the end prepares XML text for comparison.
 */
#pragma once

#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include "EDocumentRun.h"
#include "EDocumentSenders.h"
#include "StoreCreator.h"
#include "TestFixtures.h"
#include "TestPaths.h"
#include "UblInvoiceBuilder.h"
#include "UblSchemaCheck.h"
#include "EDocumentSeller.h"
#include "db/Query.h"

// A store with the master data of the e-document tests: places, unit cards,
// items and a variant, a person, a company and a blank customer, and the
// seller's settings with two style sheets in the program folder's "XSLT".
class EDocumentStore
{
public:
    // One item row of BV_STLINE, together with the discount and surcharge that AddDocument stores
    // as rows of their own. Nothing is calculated from these values: a test sets total, vatAmount
    // and vatBase itself, and they have to agree with each other.
    struct Line
    {
        // Refers to a seeded item; 1 to 4 exist.
        int itemRef = 1;
        // 0 names no variant; the one seeded variant is 31, of item 3.
        int variantRef = 0;
        // Has to be the CODE of a seeded TYPE_ 13 card, ADET or KG, to have a unit name.
        QString unit = QStringLiteral("ADET");
        double vat = 18;
        double quantity = 1;
        double price = 0;
        double total = 0;
        double vatAmount = 0;
        double vatBase = 0;
        double discountRate = 0; // DISC1 of a discount row; 0 none
        double discount = 0;
        double surchargeRate = 0; // of a surcharge row; 0 none
        double surcharge = 0;
        int lineType = 0;
    };

    // The header row of BV_STFICHE and its lines. The header totals are stored as given and never
    // summed from the lines, so a test with two lines of 10 has to set netTotal to 20 itself.
    struct Document
    {
        int type = 0;      // TYPE_
        int ficheType = 2; // 4 e-invoice
        int cancelled = 0;
        int sendEinv = 0;
        // The seeded person; 900000000003 is the company and 900000000009 the blank customer.
        QString customer = QStringLiteral("900000000001");
        QString receiptNr;
        QString guid; // with braces; empty: a new one
        // A fixed moment, so that what is built from the date does not change from run to run.
        QDateTime date{QDate(2026, 3, 5), QTime(14, 25, 7)};
        QString explanation;
        int ecrPrint = 0;
        QString ecrRegister;
        int ecrZNo = 0;
        int ecrFicheNo = 0;
        double surcharge = 0;
        double discounts = 0;
        double vatAmount = 0;
        double vatBase = 0;
        double netTotal = 0;
        QList<Line> lines;
    };

    explicit EDocumentStore(const QString &engine)
        : m_db(engine)
    {
        // Failures throw here because GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor. The exception also keeps a test from going on with a
        // store that has no tables or no data.
        if (!m_db.Ok())
            throw std::runtime_error("test database: " + m_db.Error().toStdString());
        QString error;
        if (!CreateSchema(m_db.Db(), SchemaSet::Store, false, error))
            throw std::runtime_error("schema: " + error.toStdString());
        Seed();
    }

    // The store's own connection, used by its inserts and queries; Connect() instead hands the
    // caller a connection to own.
    Database &Db() { return m_db.Db(); }
    const ConnectionSettings &Settings() const { return m_db.Settings(); }
    std::unique_ptr<Database> Connect() { return m_db.Connect(); }

    // Inserts one row; the column names are the map's keys.
    void Insert(const QString &table, const QVariantMap &row)
    {
        // A QVariantMap is sorted by key and gives keys() and values() in the same order, so each
        // column name meets its own value whatever order the caller wrote them in.
        QString error;
        if (!InsertRows(Db(), table, row.keys(), {row.values()}, error))
            throw std::runtime_error(table.toStdString() + ": " + error.toStdString());
    }

    // Saves a document with its lines; its LOGICALREF.
    int AddDocument(const Document &d)
    {
        // A new GUID is stored with braces and in upper case. One given by the test is stored
        // exactly as written, which allows other spellings.
        const QString guid =
            d.guid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper() : d.guid;
        QList<qint64> keys;
        QString error;
        const QVariantMap head{{"TYPE_", d.type},
                               {"FICHETYPE", d.ficheType},
                               {"CANCELLED", d.cancelled},
                               {"SENDEINV", d.sendEinv},
                               {"CUSTCARDNO", d.customer},
                               {"RECEIPTNR", d.receiptNr},
                               {"CONTROLGUID", guid},
                               {"DATE_", d.date},
                               {"EXPLANATION", d.explanation},
                               {"ECRPRINT", d.ecrPrint},
                               {"ECRREGISTERCODE", d.ecrRegister},
                               {"ECRZNO", d.ecrZNo},
                               {"ECRFICHENO", d.ecrFicheNo},
                               {"TOTALSURCHARGE", d.surcharge},
                               {"TOTALDISCOUNTS", d.discounts},
                               {"VATAMNT", d.vatAmount},
                               {"VATMATRAH", d.vatBase},
                               {"NETTOTAL", d.netTotal},
                               {"KSCODE", QStringLiteral("01")}};
        // The header goes in before the lines because they need its generated key, which
        // InsertRows hands back through keys.
        if (!InsertRows(Db(), QStringLiteral("BV_STFICHE"), head.keys(), {head.values()}, error,
                        &keys))
            throw std::runtime_error("BV_STFICHE: " + error.toStdString());
        const int ref = int(keys.value(0));
        // DISC1 of the item row stays 0 even when the line has a discount; the rate goes into the
        // related row below.
        for (const Line &l : d.lines) {
            const QVariantMap line{{"STFICHEREF", ref},
                                   {"LINETYPE", l.lineType},
                                   {"ITEMREF", l.itemRef},
                                   {"VARIANTREF", l.variantRef},
                                   {"UNITCODE", l.unit},
                                   {"VAT", l.vat},
                                   {"AMOUNT", l.quantity},
                                   {"NETAMOUNT", l.quantity},
                                   {"PRICE", l.price},
                                   {"TOTAL", l.total},
                                   {"VATAMNT", l.vatAmount},
                                   {"VATMATRAH", l.vatBase},
                                   {"DISC1", 0}};
            // The item row's own key, which the discount and surcharge rows point to through
            // RELATEDLINEREF.
            QList<qint64> lineKeys;
            if (!InsertRows(Db(), QStringLiteral("BV_STLINE"), line.keys(), {line.values()}, error,
                            &lineKeys))
                throw std::runtime_error("BV_STLINE: " + error.toStdString());
            // Writes a row that belongs to the item row just inserted. With discountRate 10 and
            // discount 1 it gets LINETYPE 2, DISC1 10 and TOTAL 1, and its NETAMOUNT of 0 adds no
            // quantity. DISC1 holds the rate for a surcharge too, so LINETYPE alone tells the two
            // apart.
            const auto related = [&](int type, double rate, double total) {
                Insert(QStringLiteral("BV_STLINE"), {{"STFICHEREF", ref},
                                                     {"LINETYPE", type},
                                                     {"RELATEDLINEREF", int(lineKeys.value(0))},
                                                     {"TOTAL", total},
                                                     {"DISC1", rate},
                                                     {"NETAMOUNT", 0}});
            };
            // A rate or an amount above zero is enough, so a discount of 1 without a rate still
            // gets its row, with DISC1 0. When both are 0 no row is written.
            if (l.discountRate > 0 || l.discount > 0)
                related(2, l.discountRate, l.discount);
            if (l.surchargeRate > 0 || l.surcharge > 0)
                related(4, l.surchargeRate, l.surcharge);
        }
        return ref;
    }

    // The first column of the first row. A failed query and an empty result both give an invalid
    // QVariant, which reads as 0 or as empty text, so a test that expects 0 cannot tell these
    // cases apart by the number alone.
    QVariant Value(const QString &sql, const SqlParams &params = {})
    {
        Query q(Db());
        if (!q.OpenSql(sql, params) || q.IsEmpty())
            return {};
        q.First();
        return q.FieldByName(q.Fields().value(0).name).Value();
    }

    // The seller as the head office sets it up, with this test's style sheets.
    TEBelgeAyarlari Ayarlar() const { return TestSellerSettings(); }

    // The two style sheets in the style-sheet folder of the program folder.
    static void WriteStyleSheets()
    {
        // TestSellerSettings takes its folder from the same function and names the files
        // earsiv.xslt and efatura.xslt, so the names written here have to match those.
        const QString folder = StilSayfasiKlasoruGetir();
        QDir().mkpath(folder);
        for (const char *name : {"earsiv", "efatura"}) {
            QFile f(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".xslt")));
            // A failed ASSERT_TRUE returns from this function only; the caller carries on unless
            // it checks for a fatal failure.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The comment inside carries the sheet's own name, so the two files differ and a test
            // can tell which one was used.
            f.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<xsl:stylesheet version=\"1.0\" "
                               "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                               "<!-- ") +
                    name + " XX" + "BELGENOXX -->\n</xsl:stylesheet>\n");
        }
    }

    // A sale of one line at 18 per cent, as the e2e-free tests need many of.
    static Document Simple(const QString &receiptNr, int ficheType = 2)
    {
        // The price of 10 includes the VAT: 10 / 1.18 is 8.47 and the remaining 1.53 is the tax.
        // The header repeats the line's figures because AddDocument does not sum them.
        Document d;
        d.receiptNr = receiptNr;
        d.ficheType = ficheType;
        d.vatAmount = 1.53;
        d.vatBase = 8.47;
        d.netTotal = 10;
        Line l;
        l.price = 10;
        l.total = 10;
        l.vatAmount = 1.53;
        l.vatBase = 8.47;
        d.lines << l;
        return d;
    }

private:
    void Seed()
    {
        Insert(QStringLiteral("BV_COUNTRY"), {{"CODE", "TR"}, {"NAME_", "Türkiye"}});
        Insert(QStringLiteral("BV_CITY"),
               {{"COUNTRYCODE", "TR"}, {"CODE", "34"}, {"NAME_", "İstanbul"}});
        Insert(QStringLiteral("BV_CITY"),
               {{"COUNTRYCODE", "TR"}, {"CODE", "06"}, {"NAME_", "Ankara"}});
        Insert(QStringLiteral("BV_TOWN"),
               {{"COUNTRYCODE", "TR"}, {"CITYCODE", "34"}, {"CODE", "KDK"}, {"NAME_", "Kadıköy"}});
        // CODE is the till's unit and NAME the international unit code: ADET is C62 and KG is KGM.
        Insert(QStringLiteral("BV_CARDS"), {{"TYPE_", 13}, {"CODE", "ADET"}, {"NAME", "C62"}});
        Insert(QStringLiteral("BV_CARDS"), {{"TYPE_", 13}, {"CODE", "KG"}, {"NAME", "KGM"}});
        // A card of another type with the same code must not name the unit.
        Insert(QStringLiteral("BV_CARDS"), {{"TYPE_", 5}, {"CODE", "ADET"}, {"NAME", "MASRAF"}});
        Insert(QStringLiteral("BV_ITEMS"), {{"ITEMREF", 1}, {"ITEMNAME", "Ekmek 350 g"}});
        // The ampersand has to be escaped in XML, so this name shows whether item names are.
        Insert(QStringLiteral("BV_ITEMS"), {{"ITEMREF", 2}, {"ITEMNAME", "Süt A/B & C"}});
        Insert(QStringLiteral("BV_ITEMS"), {{"ITEMREF", 3}, {"ITEMNAME", "Tişört"}});
        Insert(QStringLiteral("BV_VARIANT"),
               {{"ITEMREF", 3}, {"VARIANTREF", 31}, {"VARIANTNAME", "Tişört Mavi L"}});
        Insert(QStringLiteral("BV_ITEMS"), {{"ITEMREF", 4}, {"ITEMNAME", "Su 0,5 L"}});
        // A person: LOGOCRMTYPE 0 and an identity number of 11 digits, where the company below has
        // type 1 and a tax number of 10.
        Insert(QStringLiteral("BV_CUSTOMER"), {{"CARDNO", "900000000001"},
                                               {"NAME_", "Ayşe"},
                                               {"SURNAME", "Yılmaz"},
                                               {"TAXNR", "12345678901"},
                                               {"ADDR", "Moda Cad. No: 5"},
                                               {"COUNTRYCODE", "TR"},
                                               {"CITYCODE", "34"},
                                               {"TOWNCODE", "KDK"},
                                               {"TAXOFFICE", "Kadıköy"},
                                               {"MOBILETEL", "05321112233"},
                                               {"EMAILADDR", "ayse@example.com"},
                                               {"LOGOCRMTYPE", 0}});
        // The ampersand in the name and the quotation marks in the address test escaping. The town
        // code CNK has no row in BV_TOWN, unlike the person's KDK.
        Insert(QStringLiteral("BV_CUSTOMER"), {{"CARDNO", "900000000003"},
                                               {"NAME_", "Güneş & Ortakları"},
                                               {"SURNAME", "Gıda Ltd. Şti."},
                                               {"TAXNR", "1234567891"},
                                               {"ADDR", "Atatürk Bulvarı No: 7 \"B\" Blok"},
                                               {"COUNTRYCODE", "TR"},
                                               {"CITYCODE", "06"},
                                               {"TOWNCODE", "CNK"},
                                               {"TAXOFFICE", "Çankaya"},
                                               {"MOBILETEL", "03125550000"},
                                               {"EMAILADDR", "fatura@gunes.example"},
                                               {"LOGOCRMTYPE", 1}});
        // NAME_ and TAXNR hold spaces rather than nothing, so a plain test for empty text does not
        // recognise them as blank; they have to be trimmed first.
        Insert(QStringLiteral("BV_CUSTOMER"), {{"CARDNO", "900000000009"},
                                               {"NAME_", " "},
                                               {"SURNAME", ""},
                                               {"TAXNR", "  "},
                                               {"LOGOCRMTYPE", 0}});
        // The post label is found by tax number, and only the company has one.
        Insert(QStringLiteral("BV_EINVUSERSPK"),
               {{"TAXNR", "1234567891"}, {"POSTLABELCODE", "urn:mail:defaultpk@gunes.example"}});
    }

    TestDatabase m_db;
};

// Whitespace between elements carries no meaning in the documents.
inline QString WhitespaceNormalised(const QString &xml)
{
    // A byte order mark is no whitespace to trimmed(), so it is taken off separately, and first.
    QString s = xml;
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    // Only whitespace standing alone between two tags goes, so spaces within text stay. An element
    // holding nothing but spaces is emptied as well: "<a> </a>" becomes "<a></a>".
    static const QRegularExpression between(QStringLiteral(">\\s+<"));
    s.replace(between, QStringLiteral("><"));
    return s.trimmed();
}
