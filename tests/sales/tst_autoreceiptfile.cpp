/*
 * Inserts receipts straight into BV_STFICHE, BV_STLINE and BV_STPAYMENT, runs the writer thread
 * over them and compares the file it leaves in the hand-terminal folder record by record. SetUp
 * gives each test its own work, terminal and log folder and names them in the session; the
 * writer's settings are built from the session at each run, so a test changes the session first
 * and calls Write afterwards. The helpers for names, numbers and letters are checked from plain
 * tables without a store. The last fixture test goes through the complete save of a sale to see
 * which saves start the writer at all.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTest>

#include "AutoReceiptFile.h"
#include "Connections.h"
#include "ReceiptSave.h"
#include "SaleDevice.h"
#include "SalePostingFixture.h"
#include "app/CodePage857.h"
#include "app/FormatSettings.h"

// The automatic receipt file of a saved sale: written on its own thread and
// connection from the stored receipt, read back byte for byte and through
// iconv, on SQLite and PostgreSQL.

namespace {

// The file's text as the system's iconv reads code page 857.
QString Iconv857(const QByteArray &bytes)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP857"),
                                          QStringLiteral("-t"), QStringLiteral("UTF-8")});
    // When iconv cannot be started, this marker comes back, so the comparison fails with a
    // readable reason instead of an empty text.
    if (!iconv.waitForStarted(5000))
        return QStringLiteral("<no iconv>");
    iconv.write(bytes);
    // iconv reads its standard input to the end; without this close it would wait for more bytes
    // and waitForFinished would run into its 5 seconds.
    iconv.closeWriteChannel();
    iconv.waitForFinished(5000);
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

// One row for BV_STLINE, filled by position. {2, 0, 0, 0, -154.38, 10, 0} is line type 2 without
// item, amount or price, total -154.38, DISC1 10, related to the first line of the list. The
// members up to disc1 have no default, so the lists in the tests give all six.
struct Line
{
    int lineType;
    int itemRef;
    double netAmount, price, total, disc1;
    // Must point to an earlier entry of the same list, because Receipt looks it up among the rows
    // inserted so far; -1 is stored as RELATEDLINEREF 0.
    int relatedTo = -1; // index of the line a discount belongs to
    const char *barcode = "";
    const char *vatDepartment = "2";
};

// Keeps the three folders of a run and the helpers that build a receipt, run the writer and read
// back what it left.
class AutoReceipt : public SaleStoreTest
{
protected:
    void SetUp() override
    {
        SaleStoreTest::SetUp();
        // The folder names end in a slash because file names are appended to them directly, as in
        // Bytes.
        m_work = m_folder.File(QStringLiteral("Cursor")) + QLatin1Char('/');
        m_terminal = m_folder.File(QStringLiteral("terminal")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(m_work));
        ASSERT_TRUE(QDir().mkpath(m_terminal));
        SessionValues &s = Session();
        s.KSCODE = QStringLiteral("1");
        s.CursorFolder = m_work;
        s.ELTERMINALDIR = m_terminal;
        s.LogFolder = m_folder.File(QStringLiteral("Log")) + QLatin1Char('/');
        s.DebugLogAcik = true;
        ASSERT_TRUE(QDir().mkpath(s.LogFolder));
        PublishSession();
        // A customer and an item whose Turkish letters are stored as the code
        // page 1254 characters of their code page 857 bytes.
        Insert(QStringLiteral("INSERT INTO BV_CUSTOMER (CARDNO, NAME_, ADDR, TAXOFFICE, TAXNR) "
                              "VALUES ('CARI-77', 'Ali', :A, :O, ' 1234567890 ')"),
               {{QStringLiteral("A"), QString::fromUtf8("  Atat\u0081rk Cad. \u2122zel Sok. ")},
                {QStringLiteral("O"), QString::fromUtf8("\u02DCstanbul \u0161sk")}});
        // The name has blanks at both ends and is too long for the record: it is trimmed first and
        // then cut to 20 characters, which gives "Çikolatalı Şeker Pak". The code K1 is filled
        // with zeros to six characters, 0000K1.
        Insert(QStringLiteral("INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME, MAINUNITCODE) "
                              "VALUES (9001, 'K1', :N, 'ADET')"),
               {{QStringLiteral("N"),
                 QString::fromUtf8(" \u20ACikolatal\u008D \u009Eeker Paketi Büyük ")}});
    }

    // Called by Write on the test's own thread, once for each run, so a change to Session() counts
    // from the next Write on.
    TOtoFisAyarlari Settings() const { return OtoFisAyarlariniAl(); }

    // Stores one receipt and returns its reference, which the file name carries later. The header
    // goes in first because its reference is the STFICHEREF of the lines and payments. DATE_ and
    // STARTTIME come from the same value, so the INFO record can be predicted from the date
    // argument.
    qint64 Receipt(const QDateTime &date, const QString &card, double netTotal,
                   const QList<Line> &lines, const QList<int> &payments,
                   const QString &register_ = QStringLiteral("1"), int cancelled = 0)
    {
        const qint64 ref = Insert(
            QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, CANCELLED, TYPE_, DATE_, STARTTIME, "
                           "CUSTCARDNO, NETTOTAL) VALUES (:K, :C, 0, :D, :T, :CARD, :N)"),
            {{QStringLiteral("K"), register_},
             {QStringLiteral("C"), cancelled},
             {QStringLiteral("D"), date},
             {QStringLiteral("T"), date.time().toString(QStringLiteral("hh:mm:ss"))},
             {QStringLiteral("CARD"), card},
             {QStringLiteral("N"), netTotal}});
        // References of the inserted lines in list order; relatedTo indexes into this list, which
        // is why a discount must follow its line.
        QList<qint64> refs;
        for (const Line &l : lines) {
            refs << Insert(
                QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, BARCODE, "
                               "VATDEPCODE, NETAMOUNT, PRICE, TOTAL, DISC1, RELATEDLINEREF) "
                               "VALUES (:F, :T, :I, :B, :V, :A, :P, :TOT, :D, :R)"),
                {{QStringLiteral("F"), ref},
                 {QStringLiteral("T"), l.lineType},
                 {QStringLiteral("I"), l.itemRef},
                 {QStringLiteral("B"), QString::fromUtf8(l.barcode)},
                 {QStringLiteral("V"), QString::fromUtf8(l.vatDepartment)},
                 {QStringLiteral("A"), l.netAmount},
                 {QStringLiteral("P"), l.price},
                 {QStringLiteral("TOT"), l.total},
                 {QStringLiteral("D"), l.disc1},
                 {QStringLiteral("R"), l.relatedTo >= 0 ? refs.at(l.relatedTo) : 0}});
        }
        // Each payment gets the total 1, as the expected payment records hold no amount. The order
        // of the list matters: {1, 0} ends in a KREDI record and {0, 1} in a NAKIT record.
        for (int type : payments)
            Insert(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL) "
                                  "VALUES (:F, :T, 1)"),
                   {{QStringLiteral("F"), ref}, {QStringLiteral("T"), type}});
        return ref;
    }

    // Runs the writer for the receipt (0: every receipt of the days) on its thread.
    std::unique_ptr<TOtoFisOlusturThread> Write(qint64 ref, const QDate &first, const QDate &last)
    {
        // The error flag and text of the thread are plain members, so callers look at them only
        // after the wait below has seen the thread end.
        auto t = std::make_unique<TOtoFisOlusturThread>(int(ref), first, last, Settings());
        t->start();
        EXPECT_TRUE(t->wait(30000));
        return t;
    }
    QStringList Files(const QString &folder) const
    {
        // Hidden files are listed as well, so a temporary copy left under a dot name would show
        // up. Folders are not listed.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    QByteArray Bytes(const QString &name) const
    {
        // A missing file and an empty one both come back as empty bytes; tests that need the
        // difference compare Files too.
        QFile f(m_terminal + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString DebugLog() const
    {
        // Joins every file of the log folder, so the tests do not depend on how the log names its
        // files.
        QString all;
        for (const QString &name : Files(Session().LogFolder)) {
            QFile f(Session().LogFolder + name);
            if (f.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    QString m_work;
    QString m_terminal;
    // Hour, minute and second have one digit each, so a lost leading zero would show in the
    // expected 09:05:07.
    const QDateTime m_day{QDate(2026, 12, 14), QTime(9, 5, 7)};
};

} // namespace

// The register is filled with zeros on the left to three characters and cut after the third: "7"
// gives 007, "1234" gives 123 and an empty one 000. A slash becomes an underscore, so "../" ends
// up as ".._" and the name stays a plain file name. The receipt reference is not padded, and 0 is
// the name of a run over whole days.
TEST(AutoReceiptFileName, DayReferenceAndRegisterInThreeCharacters)
{
    const struct
    {
        int ref;
        const char *register_;
        const char *name;
    } cases[] = {
        {5321, "1", "OTOFIS14122026_5321.001"}, {5321, "7", "OTOFIS14122026_5321.007"},
        {12, "1234", "OTOFIS14122026_12.123"},  {0, "", "OTOFIS14122026_0.000"},
        {3, "../", "OTOFIS14122026_3..._"},     {3, "a/b", "OTOFIS14122026_3.a_b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OtoFisDosyaAdi(QDate(2026, 12, 14), c.ref, QString::fromUtf8(c.register_)),
                  QString::fromUtf8(c.name));
}

// The value is formatted by the pattern, filled with zeros on the left and cut on the right to the
// width. 123.5 with "0.000" is 123.500, cut to 6 characters 123.50; 12345678901 loses its decimals
// and its last digit at width 10. A minus sign counts as an ordinary character, so the zeros stand
// before it: 00000-5.00. 1.005 lies slightly below its decimal value as a double and must still
// round up to 1.01.
TEST(AutoReceiptFileNumbers, PatternDotAndWidth)
{
    const struct
    {
        double value;
        const char *pattern;
        int width;
        const char *text;
    } cases[] = {
        {123.5, "0.000", 6, "123.50"},      {2, "0.000", 6, "02.000"},
        {1234.5, "0.00", 10, "0001234.50"}, {0, "0.00", 10, "0000000.00"},
        {1.005, "0.00", 10, "0000001.01"},  {12345678901.0, "0.00", 10, "1234567890"},
        {-5, "0.00", 10, "00000-5.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OtoFisSayisi(c.value, QString::fromLatin1(c.pattern), c.width),
                  QString::fromLatin1(c.text))
            << c.value;
    // With point and comma swapped the text must stay the same: the file has a point as decimal
    // mark whatever the till displays.
    FormatSettings::Current().decimalSeparator = QLatin1Char('.');
    FormatSettings::Current().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(OtoFisSayisi(1234.5, QStringLiteral("0.00"), 10), QStringLiteral("0001234.50"));
    // The format settings are shared by the whole program; left as they are, later tests would
    // format with these separators.
    FormatSettings::Reset();
}

// Twelve stored characters turn into twelve Turkish letters, position by position. U+2021, for
// example, is byte 0x87 in code page 1254, and that byte is ç in code page 857. Plain ASCII passes
// unchanged.
TEST(AutoReceiptFileLetters, RepairTable)
{
    EXPECT_EQ(OtoFisHarfleriniDuzelt(QString::fromUtf8(
                  "\u20AC\u0081\u2021\u008D\u201D\u02DC\u2122\u0161\u009E\u0178\u00A6\u00A7")),
              QString::fromUtf8("ÇüçıöİÖÜŞşĞğ"));
    EXPECT_EQ(OtoFisHarfleriniDuzelt(QStringLiteral("Abc 12;")), QStringLiteral("Abc 12;"));
}

TEST_P(AutoReceipt, TheRecordsOfAReceiptInCodePage857)
{
    // The discount record is worked out from DISC1 of the related lines and not from their TOTAL:
    // the stored totals would add up to 164.38, while 15 % of 1543.75 gives the expected 231.56.
    // The lines of type 10 and 13 are joined into one TOP record, 20 + 4.50 = 24.50. Two payments
    // give a single record, here for the card that was stored first.
    const qint64 ref = Receipt(m_day, QStringLiteral("CARI-77"), 1234.5,
                               {
                                   {0, 9001, 123.5, 12.5, 1543.75, 0, -1, "8690001234567"},
                                   {2, 0, 0, 0, -154.38, 10, 0},
                                   {16, 0, 0, 0, -10, 5, 0},
                                   {0, 1001, 2, 15, 30, 0, -1, "8691234010013", "12"},
                                   {0, 1002, 0, 42.5, 0, 0},      // nothing sold
                                   {3, 1003, 1, 89.9, 89.9, 0},   // kept: a line of type 3
                                   {1, 1004, 1, 179.9, 179.9, 0}, // not a sale line
                                   {0, 4242, 1, 5, 5, 0},         // its item is missing
                                   {10, 0, 0, 0, 20, 0},
                                   {13, 0, 0, 0, 4.5, 0},
                               },
                               {1, 0});
    // Another register's receipt, a cancelled one and one of the next day stay out.
    Receipt(m_day, QString(), 1, {{0, 1001, 1, 1, 1, 0}}, {0}, QStringLiteral("2"));
    Receipt(m_day, QString(), 1, {{0, 1001, 1, 1, 1, 0}}, {0}, QStringLiteral("1"), 1);

    const auto t = Write(ref, m_day.date(), m_day.date());
    EXPECT_FALSE(t->boolHataOlustu) << t->strHataMesaji.toStdString();
    const QString name = QStringLiteral("OTOFIS14122026_%1.001").arg(ref);
    EXPECT_EQ(Files(m_terminal), QStringList{name});
    EXPECT_EQ(Files(m_work), QStringList{}) << "the working copy is gone";

    const QByteArray bytes = Bytes(name);
    const QStringList expected{
        QStringLiteral("INFO;14/12/2026   09:05:07    ;0001234.50;"),
        QStringLiteral("CARI;CARI-77;"),
        QStringLiteral("ADRES;Atatürk Cad. Özel Sok.;"),
        QStringLiteral("VERGI;İstanbul Üsk;1234567890;"),
        QStringLiteral("FATURA;"),
        QStringLiteral(
            "SATIS;0000K1;Çikolatalı Şeker Pak;8690001234567;02;123.50;0000012.50;;;;;;"),
        // 12.50 x 123.5 x (10 + 5) %
        QStringLiteral("İNDİRİM;SNS;--;0000231.56"),
        QStringLiteral("SATIS;0M0001;Ekmek 350 g;8691234010013;12;02.000;0000015.00;;;;;;"),
        QStringLiteral("SATIS;0M0003;Süzme Yoğurt 1 kg;;02;01.000;0000089.90;;;;;;"),
        QStringLiteral("İNDİRİM;TOP;--;0000024.50"),
        QStringLiteral("KREDI;1;;;;"),
    };
    // This comparison pins the exact bytes, with a line end after the last record too. The next
    // one drops empty parts and checks the program's own decoder, which the other tests rely on.
    EXPECT_EQ(Iconv857(bytes), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(CodePage857::Decode(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              expected);
    // No byte-order mark; Ç and Ş of the item are the code page's 0x80 and 0x9E.
    EXPECT_TRUE(bytes.startsWith("INFO;"));
    // The leading 3b is the semicolon before the name, so this also shows that the blank stored in
    // front of the item name is gone.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("3b80696b6f6c6174616c8d209e")));
}

// The first stored payment decides the last record: cash before card is NAKIT, card alone KREDI,
// and type 3 is written like cash. Without a payment the record is missing. A card number that no
// customer has still gives all four customer records, with empty address and tax fields.
TEST_P(AutoReceipt, CustomerAndPaymentRecordsByCase)
{
    struct Case
    {
        const char *name;
        const char *card;
        QList<int> payments;
        QStringList tail; // the records after the sale lines
        // True when the receipt carries a card number, even an unknown one.
        bool hasCustomer;
    };
    const QList<Case> cases{
        {"no customer, cash", "", {0}, {QStringLiteral("NAKIT;;;")}, false},
        {"card only", "", {1}, {QStringLiteral("KREDI;1;;;;")}, false},
        {"cash before card", "", {0, 1}, {QStringLiteral("NAKIT;;;")}, false},
        {"cheque", "", {3}, {QStringLiteral("NAKIT;;;")}, false},
        {"no payment", "", {}, {}, false},
        {"unknown customer", "X-1", {0}, {QStringLiteral("NAKIT;;;")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 ref =
            Receipt(m_day, QString::fromUtf8(c.card), 15, {{0, 1001, 1, 15, 15, 0}}, c.payments);
        const auto t = Write(ref, m_day.date(), m_day.date());
        // Receipts and files of earlier cases stay where they are; the reference in the name keeps
        // this case's file apart from them.
        const QString name = QStringLiteral("OTOFIS14122026_%1.001").arg(ref);
        QStringList records =
            CodePage857::Decode(Bytes(name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // first() below must not be called on an empty list, which is what a missing file would
        // give.
        ASSERT_GE(records.size(), 2);
        EXPECT_EQ(records.first(), QStringLiteral("INFO;14/12/2026   09:05:07    ;0000015.00;"));
        QStringList head{records.first()};
        if (c.hasCustomer)
            head << QStringLiteral("CARI;X-1;") << QStringLiteral("ADRES;;")
                 << QStringLiteral("VERGI;;;") << QStringLiteral("FATURA;");
        head << QStringLiteral("SATIS;0M0001;Ekmek 350 g;;02;01.000;0000015.00;;;;;;");
        EXPECT_EQ(records, head + c.tail);
    }
}

// None of the four lines counts as sold: amount 0, amount -1, a discount and a line of type 1. The
// customer and the payment alone do not bring about a file, and the run still ends without an
// error.
TEST_P(AutoReceipt, AReceiptWithoutASaleLineLeavesNoFile)
{
    const qint64 ref = Receipt(m_day, QStringLiteral("CARI-77"), 0,
                               {{0, 1001, 0, 15, 0, 0},
                                {0, 1002, -1, 42.5, -42.5, 0},
                                {2, 0, 0, 0, -1, 10, 0},
                                {1, 1003, 1, 5, 5, 0}},
                               {0});
    const auto t = Write(ref, m_day.date(), m_day.date());
    EXPECT_FALSE(t->boolHataOlustu) << t->strHataMesaji.toStdString();
    EXPECT_EQ(Files(m_terminal), QStringList{});
    EXPECT_EQ(Files(m_work), QStringList{});
}

TEST_P(AutoReceipt, CopyFailuresAreLoggedAndTheWorkingFileGoes)
{
    const qint64 ref = Receipt(m_day, QString(), 15, {{0, 1001, 1, 15, 15, 0}}, {0});
    // No hand-terminal folder: nothing is copied anywhere, not even here.
    Session().ELTERMINALDIR.clear();
    const QString here = QDir::currentPath();
    // With an empty folder setting the target path would be the bare file name, which lands in the
    // current folder. Making the work folder current lets the Files check below catch such a copy.
    ASSERT_TRUE(QDir::setCurrent(m_work));
    auto t = Write(ref, m_day.date(), m_day.date());
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked.
    QDir::setCurrent(here);
    EXPECT_TRUE(t->boolHataOlustu);
    EXPECT_EQ(Files(m_work), QStringList{});
    EXPECT_TRUE(DebugLog().contains(QStringLiteral("ELTERMINALDIR"))) << DebugLog().toStdString();

    // A folder the till cannot write into (a file stands where it should be).
    const QString blocked = m_folder.File(QStringLiteral("blocked"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A path below a regular file cannot be created or opened, so the copy fails whatever rights
    // the user has.
    Session().ELTERMINALDIR = blocked + QLatin1Char('/');
    t = Write(ref, m_day.date(), m_day.date());
    EXPECT_TRUE(t->boolHataOlustu);
    // The former terminal folder stays empty: the writer uses the setting of this run and does not
    // fall back.
    EXPECT_EQ(Files(m_terminal), QStringList{});
    EXPECT_EQ(Files(m_work), QStringList{});
    EXPECT_TRUE(DebugLog().contains(blocked)) << DebugLog().toStdString();
}

// Reference 0 writes one file for each day, with 0 in its name. The second day's two receipts
// share a file in the order of their times, each with its own INFO, sale and payment records.
TEST_P(AutoReceipt, ADayThatFailsDoesNotStopTheNext)
{
    const QDate first = m_day.date();
    const QDate second = first.addDays(1);
    Receipt(m_day, QString(), 15, {{0, 1001, 1, 15, 15, 0}}, {0});
    Receipt(QDateTime(second, QTime(18, 0)), QString(), 42.5, {{0, 1002, 1, 42.5, 42.5, 0}}, {1});
    Receipt(QDateTime(second, QTime(19, 0)), QString(), 15, {{0, 1001, 1, 15, 15, 0}}, {0});
    // The first day's working file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(m_work + OtoFisDosyaAdi(first, 0, QStringLiteral("1"))));

    const auto t = Write(0, first, second);
    // The error of the first day stays set although the second day was written; the log tells
    // which day it was.
    EXPECT_TRUE(t->boolHataOlustu);
    EXPECT_TRUE(DebugLog().contains(QStringLiteral("14.12.2026"))) << DebugLog().toStdString();
    const QString name = OtoFisDosyaAdi(second, 0, QStringLiteral("1"));
    EXPECT_EQ(Files(m_terminal), QStringList{name});
    const QStringList records =
        CodePage857::Decode(Bytes(name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(records,
              (QStringList{
                  QStringLiteral("INFO;15/12/2026   18:00:00    ;0000042.50;"),
                  QStringLiteral("SATIS;0M0002;Tam Yağlı Süt 1 L;;02;01.000;0000042.50;;;;;;"),
                  QStringLiteral("KREDI;1;;;;"),
                  QStringLiteral("INFO;15/12/2026   19:00:00    ;0000015.00;"),
                  QStringLiteral("SATIS;0M0001;Ekmek 350 g;;02;01.000;0000015.00;;;;;;"),
                  QStringLiteral("NAKIT;;;"),
              }));
}

namespace {

// Set on the writer's thread and read on the test's thread, hence atomic.
std::atomic<bool> g_halfWritten{false};
// Starts without permits, so the writer stays in PauseHalfway until the test releases one.
QSemaphore g_goOn;

// The hook is a plain function pointer and cannot capture anything, which is why its state is
// global.
void PauseHalfway()
{
    g_halfWritten = true;
    g_goOn.acquire();
}

} // namespace

TEST_P(AutoReceipt, TheHandTerminalFolderNeverShowsAPartialFile)
{
    const qint64 ref = Receipt(m_day, QString(), 15, {{0, 1001, 1, 15, 15, 0}}, {0});
    const QString name = QStringLiteral("OTOFIS14122026_%1.001").arg(ref);
    // An older file of that name is replaced in one step.
    {
        QFile old(m_terminal + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The test runs once for each database engine; without this reset the second run would find
    // the flag still set and look at the folder too early.
    g_halfWritten = false;
    OtoFisKopyaArasiKancasiKur(&PauseHalfway);
    TOtoFisOlusturThread t(int(ref), m_day.date(), m_day.date(), Settings());
    // Started by hand and not through Write, which would wait for a thread that cannot end before
    // the test releases it.
    t.start();
    ASSERT_TRUE(QTest::qWaitFor([] { return g_halfWritten.load(); }, 30000));
    // This is what a kill now would leave: the old file whole, the new one hidden.
    const QStringList visible = QDir(m_terminal).entryList(QDir::Files, QDir::Name);
    const QByteArray during = Bytes(name);
    // Both observations are taken while the writer is paused and compared only after it has been
    // let go and has ended.
    g_goOn.release();
    ASSERT_TRUE(t.wait(30000));
    // The hook is global: left in place, the next writer would stop in it with nobody to release
    // the semaphore.
    OtoFisKopyaArasiKancasiKur(nullptr);
    EXPECT_EQ(visible, QStringList{name});
    EXPECT_EQ(during, QByteArray("old"));
    EXPECT_TRUE(Bytes(name).startsWith("INFO;"));
    // Unlike the listing taken during the pause, Files shows hidden names too.
    EXPECT_EQ(Files(m_terminal), QStringList{name}) << "no temporary file is left";
}

namespace {

// Accepts every sale and every cancellation with an empty result, so a save runs through without
// hardware. Resetting the result first keeps nothing of an earlier call in it.
class FiscalLessDevice : public TSatisCihazi
{
public:
    bool SatisiGonder(TSatisCihaziTuru, const TSatisCihaziIstegi &,
                      TSatisCihaziSonucu &sonuc) override
    {
        sonuc = TSatisCihaziSonucu();
        return true;
    }
    bool MaliFisiIptalEt(const TSatisCihaziIstegi &, TSatisCihaziSonucu &sonuc) override
    {
        sonuc = TSatisCihaziSonucu();
        return true;
    }
    void KasaCekmecesiniAc() override {}
    void DisplayeVeriGonder(int, const QString &, const QString &, double, double) override {}
};

} // namespace

// Each case saves a complete sale. The callback records whether the writer was asked for, and the
// terminal folder shows whether a file came of it.
TEST_P(AutoReceipt, OnlyACommittedSaleOfTypeZeroOrOneStartsTheFile)
{
    FiscalLessDevice device;
    SatisCihaziniKur(&device);
    struct Case
    {
        const char *name;
        bool temlik;
        int documentType;
        bool eInvoicePanel;
        bool failPosting;
        bool started;
    };
    const Case cases[] = {
        {"retail receipt", true, 0, false, false, true},
        {"wholesale receipt", true, 1, false, false, true},
        {"switched off", false, 0, false, false, false},
        {"return", true, 2, false, false, false},
        {"e-invoice panel showing", true, 0, true, false, false},
        {"failed posting", true, 0, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session().TemlikAcik = c.temlik;
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FBelgeTipi = c.documentType;
        // FillReceipt's item references are moved to the store's items, 1 becoming 1001, so the
        // writer finds names and codes for them. Rows without an item keep their value.
        for (b.dxMemSatis.First(); !b.dxMemSatis.Eof(); b.dxMemSatis.Next()) {
            const int item = b.dxMemSatis.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
            if (item > 0) {
                b.dxMemSatis.Edit();
                b.dxMemSatis.FieldByName(QStringLiteral("ITEMREF")).SetValue(1000 + item);
                b.dxMemSatis.Post();
            }
        }
        TKaydetEkrani ekran;
        QList<int> started;
        // The callback receives the last day before the first one, while OtoFisDosyasiOlustur
        // takes the first day first, so the two change places here. Both are today for a single
        // sale.
        ekran.OtoFisDosyasiOlustur = [&](int ref, const QDate &last, const QDate &first) {
            started << ref;
            EXPECT_EQ(first, m_clock.Now().date());
            EXPECT_EQ(last, m_clock.Now().date());
            OtoFisDosyasiOlustur(ref, first, last);
        };
        ekran.Sonlandirma.EFaturaPaneliGorunur = c.eInvoicePanel;
        if (c.eInvoicePanel) {
            // The panel shows for an e-invoice customer the till does not send for.
            Session().EFaturaGonderimAcik = false;
        }
        // Without the payment table the posting fails. The table is restored right after the save,
        // before the checks and the next case.
        if (c.failPosting)
            DropTable("BV_STPAYMENT");
        TKaydet kaydet(b, ekran);
        const bool saved = kaydet.lblPayment_KaydetClick();
        if (c.failPosting)
            RestoreTable("BV_STPAYMENT");
        // The file is written in the background. Without this wait the folder could be listed too
        // early, and a file started by mistake could slip into the next case.
        OtoFisIsleriniBekle();
        // Not starting the file does not make a save fail: only the case with the failed posting
        // returns false.
        EXPECT_EQ(saved, !c.failPosting) << m_messages.Texts().join('|').toStdString();
        EXPECT_EQ(started.size(), c.started ? 1 : 0);
        const QStringList files = Files(m_terminal);
        EXPECT_EQ(files.size(), c.started ? 1 : 0) << files.join(' ').toStdString();
        if (c.started && !started.isEmpty()) {
            EXPECT_EQ(files.value(0),
                      OtoFisDosyaAdi(m_clock.Now().date(), started.first(), QStringLiteral("1")));
            EXPECT_TRUE(CodePage857::Decode(Bytes(files.value(0)))
                            .contains(QStringLiteral("SATIS;0M0001;Ekmek 350 g;")));
        }
        // The next case counts the files again, so the folder has to be empty by then.
        for (const QString &f : files)
            QFile::remove(m_terminal + f);
        m_messages.Clear();
    }
    // The device is a local object known to the program by its address, so it is taken out before
    // it goes out of scope.
    SatisCihaziniKur(nullptr);
}

RUVO_ENGINE_TEST_SUITE(AutoReceipt);
