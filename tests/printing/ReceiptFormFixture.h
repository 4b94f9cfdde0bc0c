/*
 * Stores a receipt with its master data, generates a design from the pipelines and fields a form
 * holds, prints it and turns the PDF text back into maps of field to value. StoredReceipt inserts
 * the rows and returns the receipt's key; PrintEveryField takes a form and prints its data;
 * Printed picks one pipeline out of the result. The design writes "[PIPELINE]" before each row and
 * "PIPELINE.FIELD" before each value, and Printed relies on exactly that format. The amounts and
 * codes in the rows refer to each other, so a change to one usually needs a change to its
 * partners.
 */
#pragma once

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QUuid>

#include "../platform/report/ReportReaders.h"
#include "ReceiptDesignForm.h"
#include "TestFixtures.h"
#include "db/Query.h"

// One stored receipt with every kind of row the receipt form reads, and a
// design that prints every field of every pipeline as "PIPELINE.FIELD value".
class ReceiptFormTest : public EngineTest
{
protected:
    qint64 Insert(const QString &table, const SqlParams &values)
    {
        // Columns and marks are gathered in one pass, so the third column always meets the third
        // mark. Only the values are bound; the table and column names become part of the SQL text.
        QStringList columns, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QLatin1Char(':') + it.key();
        }
        Query q(Store());
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
        EXPECT_TRUE(key.has_value()) << table.toStdString() << " " << q.LastError().toStdString();
        // On failure the test is marked as failed and 0 comes back, which later rows would then
        // store as their reference.
        return key.value_or(0);
    }

    qint64 Line(qint64 fiche, const SqlParams &values)
    {
        // Works on a copy and sets STFICHEREF last, so a value for it in `values` is overwritten
        // by `fiche`.
        SqlParams v = values;
        v.insert(QStringLiteral("STFICHEREF"), fiche);
        return Insert(QStringLiteral("BV_STLINE"), v);
    }

    void MasterData()
    {
        // Codes here are repeated in the receipt: K1 as its cashier, S1 as its salesman.
        Insert("BV_USERS", {{"CODE", "K1"}, {"NAME", "Ayşe Kasiyer"}, {"TYPE_", 2}});
        Insert("BV_CARDS", {{"TYPE_", 3}, {"CODE", "S1"}, {"NAME", "Satıcı Bir"}});
        // CARDREF 7 is the number the card payment carries in BNACCREF.
        Insert("BV_CARDS",
               {{"TYPE_", 4}, {"CODE", "BNK01"}, {"NAME", "Ziraat Hesap"}, {"CARDREF", 7}});
        // Code 0062 comes back as POSACQID of the card payment.
        Insert("BV_CARDS", {{"TYPE_", 14}, {"CODE", "0062"}, {"NAME", "Garanti Üye"}});
        // The only item with an ITEMNAME1, so the two names can be told apart in print.
        Insert("BV_ITEMS", {{"ITEMREF", 101},
                            {"ITEMCODE", "M101"},
                            {"ITEMNAME", "ELMA"},
                            {"ITEMNAME1", "Elma Amasya"},
                            {"MAINUNITCODE", "KG"},
                            {"ITEMSTATUS", 0}});
        Insert("BV_ITEMS", {{"ITEMREF", 102},
                            {"ITEMCODE", "M102"},
                            {"ITEMNAME", "ŞEKER"},
                            {"MAINUNITCODE", "ADET"},
                            {"ITEMSTATUS", 0}});
        // No receipt line refers to item 103, and its ITEMSTATUS differs from that of the other
        // two.
        Insert("BV_ITEMS", {{"ITEMREF", 103},
                            {"ITEMCODE", "M103"},
                            {"ITEMNAME", "PEYNİR"},
                            {"MAINUNITCODE", "KG"},
                            {"ITEMSTATUS", 1}});
        Insert("BV_ITMSPECODES", {{"ITEMREF", 101}, {"VARIANTREF", 0}, {"CODE", "MEYVE"}});
        Insert("BV_SALESDEF", {{"TYPE_", 1}, {"FLAG1", "27"}});
        // The two department codes are the VATDEPCODE values of the receipt lines: 01 for ELMA, 02
        // for ŞEKER and the line surcharge.
        Insert("BV_DEPARTMENT", {{"CODE", "01"}, {"DESCRIPTION", "Gıda"}});
        Insert("BV_DEPARTMENT", {{"CODE", "02"}, {"DESCRIPTION", "Temizlik"}});
        Insert("BV_HEADER", {{"TYPE_", 0}, {"EXP1", "BREVON MARKET"}, {"EXP2", "Merkez Şube"}});
        Insert("BV_HEADER", {{"TYPE_", 2}, {"DESCRIPTION", "Yine bekleriz"}});
        // Two addresses in different cities, so a mix-up of the first and second set of columns
        // shows in the names. CARDNO C100 and LOGOCRMREF 9 are repeated in the receipt.
        Insert("BV_CUSTOMER", {{"CARDNO", "C100"},
                               {"NAME_", "Mehmet"},
                               {"SURNAME", "Yılmaz"},
                               {"TAXOFFICE", "Kadıköy"},
                               {"TAXNR", "1234567890"},
                               {"ADDR", "Moda Cad. 5"},
                               {"COUNTRYCODE", "TR"},
                               {"CITYCODE", "34"},
                               {"TOWNCODE", "KDK"},
                               {"ADDR2", "Depo Sok. 9"},
                               {"COUNTRYCODE2", "TR"},
                               {"CITYCODE2", "06"},
                               {"TOWNCODE2", "CNK"},
                               {"MOBILETEL", "5550001"},
                               {"MOBILETEL2", "5550002"},
                               {"MOBILETEL3", "5550003"},
                               {"EMAILADDR", "m@ornek.tr"},
                               {"LOGOCRMREF", 9}});
        Insert("BV_COUNTRY", {{"CODE", "TR"}, {"NAME_", "Türkiye"}});
        Insert("BV_CITY", {{"COUNTRYCODE", "TR"}, {"CODE", "34"}, {"NAME_", "İstanbul"}});
        Insert("BV_CITY", {{"COUNTRYCODE", "TR"}, {"CODE", "06"}, {"NAME_", "Ankara"}});
        // A town is identified by country, city and its own code together, and each of the
        // customer's two code triples has its row here.
        Insert("BV_TOWN",
               {{"COUNTRYCODE", "TR"}, {"CITYCODE", "34"}, {"CODE", "KDK"}, {"NAME_", "Kadıköy"}});
        Insert("BV_TOWN",
               {{"COUNTRYCODE", "TR"}, {"CITYCODE", "06"}, {"CODE", "CNK"}, {"NAME_", "Çankaya"}});
        Insert("BV_CURRENCYLIST", {{"CURRTYPE", 0}, {"CURRCODE", "TL"}, {"TYPE_", 1}});
        // PP3 is the receipt's LOGOPAYPLANCODE.
        Insert("BV_PAYPLANS", {{"TYPE_", 1}, {"CODE", "PP3"}, {"DEFINITION_", "Üç Taksit"}});
    }

    // The receipt: ELMA 2 KG at 50 with 10 off, ŞEKER sold and cancelled, ŞEKER
    // again, a line surcharge, a document discount and surcharge; cash 100 with
    // 5.5 change and a card of 45; three installments; serials; points.
    qint64 StoredReceipt()
    {
        // Inserts the master rows on each call, so a second receipt made this way would duplicate
        // them.
        MasterData();
        const QDateTime when(QDate(2026, 3, 5), QTime(14, 30, 0));
        // The totals are literals and do not follow the lines. TOTALDISCOUNTS 15 is the line
        // discount of 10 plus the document discount of 5, and TOTALSURCHARGE 7 is 5 plus 2.
        // NETTOTAL 145 is VATMATRAH 141.5 plus VATAMNT 3.5, and also the sum of the payments, 100
        // and 45. The REP columns hold slightly different figures, so a field that reads the wrong
        // column is noticed.
        const qint64 f = Insert(
            "BV_STFICHE",
            {{"FIRMNR", 1},
             {"PERIODNR", 2},
             {"BRANCH", 3},
             {"WHOUSE", 4},
             {"FACTORY", 0},
             {"DEPARTMENT", 5},
             {"KSCODE", "001"},
             {"DATE_", when},
             {"FICHENO", 42},
             {"CASHIERCODE", "K1"},
             {"TYPE_", 0},
             {"FICHETYPE", 1},
             {"DOCSTATE", 1},
             {"STARTTIME", "14:25:00"},
             {"STOPTIME", "14:30:00"},
             {"CUSTCARDNO", "C100"},
             {"TOTALDISCOUNTS", 15},
             {"TOTALSURCHARGE", 7},
             {"VATAMNT", 3.5},
             {"VATMATRAH", 141.5},
             {"REPVATAMNT", 3.4567},
             {"REPVATMATRAH", 141.5433},
             {"NETTOTAL", 145},
             {"DOCNO", "D-7"},
             {"SALESMANCODE", "S1"},
             {"FICHEBARCODE", "FB001"},
             {"FICHEBARCODE2", "FB002"},
             {"RECEIPTNR", "R2026"},
             {"EXPLANATION", "Açıklama metni"},
             {"LOGOPAYPLANCODE", "PP3"},
             {"ZNO", 12},
             {"ECRUID", "UID-1"},
             {"ECRREGISTERCODE", "ECR9"},
             {"ECRFICHENO", 77},
             {"ADDTAXAMOUNT", 0},
             {"LOGOCRMREF", 9},
             {"CONTROLGUID", QUuid(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"))}});
        // 2 KG at 50 make 100; less the discount of 10 that leaves 90, split at 1 percent VAT into
        // 89.1 and 0.9. The REP pair, 89.108 and 0.892, also adds up to 90. The key is kept for
        // the discount row that follows.
        m_elma = Line(f, {{"LINETYPE", 0},
                          {"ITEMREF", 101},
                          {"VARIANTREF", 0},
                          {"AMOUNT", 2},
                          {"NETAMOUNT", 2},
                          {"UNITCODE", "KG"},
                          {"PRICE", 50},
                          {"TOTAL", 100},
                          {"VAT", 1},
                          {"VATDEPCODE", "01"},
                          {"VATMATRAH", 89.1},
                          {"VATAMNT", 0.9},
                          {"REPVATMATRAH", 89.108},
                          {"REPVATAMNT", 0.892},
                          {"SALESMANCODE", "S1"},
                          {"BARCODE", "8690001"},
                          {"SELLCURRRATE", 0}});
        // Tied to the ELMA line by RELATEDLINEREF, so that line has to be inserted first.
        Line(f, {{"LINETYPE", 2},
                 {"ITEMREF", 101},
                 {"RELATEDLINEREF", m_elma},
                 {"TOTAL", 10},
                 {"DISC1", 10},
                 {"AMOUNT", 0},
                 {"NETAMOUNT", 0}});
        // 30 with 20 percent VAT included is 25 plus 5. SELLCURRRATE is 2 here and 0 for ELMA,
        // which covers a line with a rate and one without.
        m_seker = Line(f, {{"LINETYPE", 0},
                           {"ITEMREF", 102},
                           {"AMOUNT", 1},
                           {"NETAMOUNT", 1},
                           {"UNITCODE", "ADET"},
                           {"PRICE", 30},
                           {"TOTAL", 30},
                           {"VAT", 20},
                           {"VATDEPCODE", "02"},
                           {"VATMATRAH", 25},
                           {"VATAMNT", 5},
                           {"REPVATMATRAH", 25},
                           {"REPVATAMNT", 5},
                           {"SELLCURRRATE", 2},
                           {"BARCODE", "8690002"}});
        // The cancelled line differs from a sold one by LINETYPE 1 and carries no VAT amounts or
        // barcode. Its key is kept so that a serial number can be attached to it.
        m_iptal = Line(f, {{"LINETYPE", 1},
                           {"ITEMREF", 102},
                           {"AMOUNT", 1},
                           {"NETAMOUNT", 1},
                           {"UNITCODE", "ADET"},
                           {"PRICE", 30},
                           {"TOTAL", 30},
                           {"VAT", 20},
                           {"VATDEPCODE", "02"}});
        // Has the same values as the first ŞEKER line, but no serial numbers. Rows that are
        // matched by item instead of by line key would give it the serials of the other one.
        Line(f, {{"LINETYPE", 0},
                 {"ITEMREF", 102},
                 {"AMOUNT", 1},
                 {"NETAMOUNT", 1},
                 {"UNITCODE", "ADET"},
                 {"PRICE", 30},
                 {"TOTAL", 30},
                 {"VAT", 20},
                 {"VATDEPCODE", "02"},
                 {"VATMATRAH", 25},
                 {"VATAMNT", 5},
                 {"REPVATMATRAH", 25},
                 {"REPVATAMNT", 5},
                 {"SELLCURRRATE", 2},
                 {"BARCODE", "8690002"}});
        // The surcharge of 5 at 20 percent is 4.17 plus 0.83, or 4.1667 plus 0.8333 in the finer
        // REP columns.
        Line(f, {{"LINETYPE", 4},
                 {"TOTAL", 5},
                 {"VAT", 20},
                 {"VATDEPCODE", "02"},
                 {"VATMATRAH", 4.17},
                 {"VATAMNT", 0.83},
                 {"REPVATMATRAH", 4.1667},
                 {"REPVATAMNT", 0.8333}});
        // These two rows belong to the whole document and name no item or related line.
        Line(f, {{"LINETYPE", 10}, {"TOTAL", 5}, {"DISC1", 4}, {"DISC1CODE", "BAI"}});
        Line(f, {{"LINETYPE", 14}, {"TOTAL", 2}, {"DISC1CODE", "BAM"}});
        Insert("BV_STPAYMENT", {{"STFICHEREF", f},
                                {"TYPE_", 0},
                                {"TOTAL", 100},
                                {"CHANGETOTAL", 5.5},
                                {"TRANSCURRTYPE", 0},
                                {"CURTOTAL", 100},
                                {"TRANSCURRRATE", 1}});
        // POSINSTCNT 3 agrees with the three installment rows below.
        Insert("BV_STPAYMENT", {{"STFICHEREF", f},
                                {"TYPE_", 1},
                                {"TOTAL", 45},
                                {"CHANGETOTAL", 0},
                                {"BNACCREF", 7},
                                {"POSACQID", "0062"},
                                {"POSAUTHCODE", "A1B2"},
                                {"POSINSTCNT", 3},
                                {"TRANSCURRTYPE", 0}});
        // The due dates go in as May, April, June, so insertion order and date order differ and a
        // test can tell which one is printed. The amounts 40, 50 and 55 add up to 145. An invalid
        // QTime beside a valid date gives midnight.
        for (const auto &[due, total] :
             {std::pair{QDate(2026, 5, 5), 40.0}, std::pair{QDate(2026, 4, 5), 50.0},
              std::pair{QDate(2026, 6, 5), 55.0}})
            Insert("BV_INSTALLLINE",
                   {{"STFICHEREF", f}, {"DUEDATE", QDateTime(due, QTime())}, {"TOTAL", total}});
        // 70 and 75 again make the net total of 145.
        Insert("BV_PAYTRANS", {{"STFICHEREF", f}, {"TOTAL", 70}});
        Insert("BV_PAYTRANS", {{"STFICHEREF", f}, {"TOTAL", 75}});
        // Two serials on one line give the detail pipeline more than one row under the same
        // master.
        Insert(
            "BV_SLTRANS",
            {{"STFICHEREF", f}, {"STLINEREF", m_seker}, {"ITEMREF", 102}, {"SERIALNO", "SN-3A"}});
        Insert(
            "BV_SLTRANS",
            {{"STFICHEREF", f}, {"STLINEREF", m_seker}, {"ITEMREF", 102}, {"SERIALNO", "SN-3B"}});
        // A serial on the cancelled line shows whether its rows turn up among those of the sold
        // lines.
        Insert(
            "BV_SLTRANS",
            {{"STFICHEREF", f}, {"STLINEREF", m_iptal}, {"ITEMREF", 102}, {"SERIALNO", "SN-IPT"}});
        // Both rows value a point at 0.1: 14.5 points are 1.45 and 20 points are 2.
        Insert("BV_PUANLINE",
               {{"STFICHEREF", f}, {"TYPE_", 0}, {"PUAN", 14.5}, {"PUANPRICE", 1.45}});
        Insert("BV_PUANLINE", {{"STFICHEREF", f}, {"TYPE_", 1}, {"PUAN", 20}, {"PUANPRICE", 2}});
        return f;
    }

    // Every field of every pipeline, the detail pipelines as sub-reports under
    // their masters.
    static QByteArray EveryFieldDesign(const report::ReportData &data)
    {
        // Builds one detail band with a heading row and a row for each field, all 4 units high.
        // Three fields give a height of 4 * (3 + 1) = 16, with the heading at y 0 and the fields
        // at 4, 8 and 12. Sub-reports in `inner` start below that height, which is why the band is
        // marked as stretching.
        const auto band = [&](const report::Pipeline &p, const QString &inner) {
            QString s = QStringLiteral("<band type=\"detail\" height=\"%1\" stretch=\"true\">\n")
                            .arg(4 * (p.fields.size() + 1));
            // This heading is printed once per data row and is how Printed knows that a new row
            // begins.
            s += QStringLiteral("<label name=\"h%1\" caption=\"[%1]\" x=\"0\" y=\"0\" "
                                "width=\"60\" height=\"4\" size=\"7\"/>\n")
                     .arg(p.name);
            for (int i = 0; i < p.fields.size(); ++i) {
                const QString f = p.fields[i].name;
                // The caption ends at 75 and the value runs from 78 to 478, inside the 480 units
                // of a sub-report, so both stay on one text line.
                s += QStringLiteral("<label name=\"l%1_%2\" caption=\"%1.%2\" x=\"0\" y=\"%3\" "
                                    "width=\"75\" height=\"4\" size=\"7\"/>\n"
                                    "<text name=\"t%1_%2\" pipeline=\"%1\" field=\"%2\" x=\"78\" "
                                    "y=\"%3\" width=\"400\" height=\"4\" size=\"7\"/>\n")
                         .arg(p.name, f)
                         .arg(4 * (i + 1));
            }
            s += inner + QStringLiteral("</band>\n");
            return s;
        };
        // `name` must exist in `data`, since the result of Find is dereferenced. The band is
        // filled in last, so a percent sign inside it is not taken for a marker.
        const auto sub = [&](const QString &name, const QString &inner, int y) {
            return QStringLiteral("<subreport name=\"s%1\" pipeline=\"%1\" x=\"0\" y=\"%2\" "
                                  "width=\"480\">\n%3</subreport>\n")
                .arg(name)
                .arg(y)
                .arg(band(*data.Find(name), inner));
        };
        const report::Pipeline &fis = *data.Find(QStringLiteral("Fisler"));
        // The first free position below the heading and field rows of the master band.
        int y = 4 * (fis.fields.size() + 1);
        QString subs;
        for (const report::Pipeline &p : data.Pipelines()) {
            // Fisler is the main band itself, and the serial number pipelines are nested under
            // their line pipelines below instead of directly under the receipt.
            if (p.name == QLatin1String("Fisler") || p.name.startsWith(QLatin1String("SeriNo")))
                continue;
            QString inner;
            if (p.name == QLatin1String("Fis_Satirlari"))
                inner = sub(QStringLiteral("SeriNo_Hareketleri"), {}, 4 * (p.fields.size() + 1));
            if (p.name == QLatin1String("Fis_Satirlari_Ind_Masraf_Haric"))
                inner = sub(QStringLiteral("SeriNo_Hareketleri1"), {}, 4 * (p.fields.size() + 1));
            subs += sub(p.name, inner, y);
            // Gives each sub-report its own, rising position; it does not reserve the height,
            // which depends on the number of rows.
            y += 1;
        }
        return (QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<report version=\"1\" twoPass=\"true\" mainPipeline=\"Fisler\">\n"
                    "<page width=\"500\" height=\"5000\" marginLeft=\"5\" "
                    "marginTop=\"5\" marginRight=\"5\" marginBottom=\"5\" roll=\"true\"/>\n") +
                band(fis, subs) + QStringLiteral("</report>\n"))
            .toUtf8();
    }

    // The printed rows of one pipeline, field by field, in print order.
    static QList<QMap<QString, QString>> Printed(const PrintedPdf &pdf, const QString &pipeline)
    {
        QList<QMap<QString, QString>> rows;
        // Group 1 is a heading or a field caption, group 2 the value without surrounding blanks.
        // "Fisler.FICHENO   42" gives "Fisler.FICHENO" and "42"; an empty field has no group 2 and
        // is stored as a null string. Here \w covers ASCII letters, digits and the underscore, so
        // pipeline and field names have to keep to those.
        static const QRegularExpression line(
            QStringLiteral("^\\s*(\\[\\w+\\]|\\w+\\.\\w+)(?:\\s+(.*?))?\\s*$"));
        // `rows` lives outside the page loop, so a row that breaks across pages is continued
        // rather than started again.
        for (const QString &page : pdf.pages) {
            for (const QString &l : page.split(QLatin1Char('\n'))) {
                const auto m = line.match(l);
                // Lines of another form are dropped, including the rest of a value that wrapped.
                if (!m.hasMatch())
                    continue;
                const QString key = m.captured(1);
                // The closing bracket, and the dot in the branch below, keep Fis_Satirlari from
                // also matching Fis_Satirlari_Ind_Masraf_Haric.
                if (key == QLatin1Char('[') + pipeline + QLatin1Char(']'))
                    rows << QMap<QString, QString>();
                else if (key.startsWith(pipeline + QLatin1Char('.')) && !rows.isEmpty())
                    rows.last().insert(key.mid(pipeline.size() + 1), m.captured(2));
            }
        }
        return rows;
    }

    PrintedPdf PrintEveryField(const TFormFICHEDESIGN &form)
    {
        // Design and data come from the same form, so each pipeline and field named in the design
        // exists in the data.
        return PrintPdf(m_dir, EveryFieldDesign(form.Data()), form.Data());
    }

    // Deleted together with the fixture, so files printed into it last only as long as the test.
    QTemporaryDir m_dir;
    // Keys of the ELMA line, the first ŞEKER line and the cancelled one; zero until StoredReceipt
    // has run.
    qint64 m_elma = 0, m_seker = 0, m_iptal = 0;
};
