/*
 * Checks the XML that is written from a dataset, byte for byte, including line ends, escaping,
 * empty elements and characters that XML forbids. Most tests fill a MemTable, write it to a
 * temporary folder and compare the file with a fixture or a literal. The last one passes a
 * database query to the same writer to show that the source of the rows makes no difference.
 * Failed calls are checked through their returned error text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include "RoutinesXmlDataset.h"
#include "TestFixtures.h"
#include "TestPaths.h"
#include "app/FormatSettings.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// Files compared byte for byte, shown as text when they differ.
QString Fixture(const char *name)
{
    // Latin-1 maps each byte to one character, so comparing the strings compares the bytes. An
    // unreadable fixture gives a text of its own, because an empty string would match the empty
    // result FileBytes returns for an unreadable output file, and the test would pass with nothing
    // compared.
    QFile f(TestSourcePath(QStringLiteral("tests/GENERAL/fixtures/") + QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll())
                                       : QStringLiteral("missing fixture");
}

QString FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Values go in by field position, so their order must follow the AddField calls. An invalid
// QVariant stands for a null field.
void AddRow(MemTable &t, const QVariantList &values)
{
    t.Append();
    for (int f = 0; f < values.size(); ++f)
        t.FieldByIndex(f).SetValue(values[f]);
    t.Post();
}

} // namespace

TEST(XmlDataset, RecordsWithEscapedTextAndNullFields)
{
    QTemporaryDir dir;
    MemTable t;
    t.AddField(QStringLiteral("A"), FieldType::String, 20);
    t.AddField(QStringLiteral("B"), FieldType::Integer);
    t.Open();
    AddRow(t, {QStringLiteral("x&y"), QVariant()});
    AddRow(t, {QStringLiteral("p&q"), QVariant()});
    t.GotoRecId(2);
    int scrolls = 0;
    // The hook is set after GotoRecId so that the test's own move isn't counted. The writer has to
    // output both records while the caller's cursor stays on the second one and no scroll event
    // fires.
    t.AfterScroll = [&](MemTable &) { ++scrolls; };

    const QString path = dir.filePath(QStringLiteral("BelgeBaslik.xml"));
    QString error;
    ASSERT_TRUE(DatasetiXmlDosyasinaYaz(&t, path, QStringLiteral("BelgeBaslik"), &error))
        << error.toStdString();
    EXPECT_EQ(FileBytes(path), Fixture("two_records.xml"));
    EXPECT_EQ(t.RecId(), 2);
    EXPECT_EQ(scrolls, 0) << "the dataset's cursor never moved";
}

TEST(XmlDataset, AnEmptyDatasetGivesOneTableOfEmptyElements)
{
    QTemporaryDir dir;
    MemTable t;
    t.AddField(QStringLiteral("CODE"), FieldType::String, 20);
    t.AddField(QStringLiteral("AMOUNT"), FieldType::Float);
    t.AddField(QStringLiteral("DATE_"), FieldType::DateTime);
    t.Open();
    TBVXMLFileCreator creator;
    creator.SetDataset(&t);
    creator.SetFileName(dir.filePath(QStringLiteral("x.xml")));
    // This test drives the class directly: the dataset and file name are set first, and Execute
    // then does the writing.
    ASSERT_TRUE(creator.Execute()) << creator.LastError().toStdString();
    EXPECT_EQ(FileBytes(dir.filePath(QStringLiteral("x.xml"))), Fixture("empty_dataset.xml"));
}

TEST(XmlDataset, ValuesDatesLineBreaksAndCharacterReferences)
{
    // The table below holds a decimal number and a date, so the format settings are put back to
    // their defaults in case an earlier test changed them.
    FormatSettings::Reset();
    QTemporaryDir dir;
    MemTable t;
    t.AddField(QStringLiteral("ITEMNAME"), FieldType::String, 50);
    t.AddField(QStringLiteral("PRICE"), FieldType::Float);
    t.AddField(QStringLiteral("AMOUNT"), FieldType::Integer);
    t.AddField(QStringLiteral("DATE_"), FieldType::DateTime);
    t.AddField(QStringLiteral("NOTE"), FieldType::Memo);
    t.AddField(QStringLiteral("ISOK"), FieldType::Boolean);
    t.AddField(QStringLiteral("CTRL"), FieldType::Memo);
    t.Open();
    // The note mixes CR LF, a lone LF and a lone CR. The last field starts with U+0001, which XML
    // 1.0 forbids, and ends with an emoji that QString stores as a valid surrogate pair.
    AddRow(t, {QStringLiteral("çay şeker <1kg> \"A\" 'B'"), 12.5, 3,
               QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)),
               QStringLiteral("line one\r\nline two\nthree\r"), true,
               QString(QChar(1)) + QChar(0x7F) + QChar(0xA0) + QString::fromUcs4(U"\U0001F600")});
    const QString path = dir.filePath(QStringLiteral("BelgeHareket.xml"));
    ASSERT_TRUE(DatasetiXmlDosyasinaYaz(&t, path, QStringLiteral("BelgeHareket")));
    EXPECT_EQ(FileBytes(path), Fixture("values.xml"));
}

namespace {
// Qt takes a plain function as message handler, which can't capture a local list, so the warnings
// are collected in a global one.
QStringList g_warnings;
void KeepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}
} // namespace

TEST(XmlDataset, CharactersXmlForbidsAreLeftOutAndLoggedSoTheFileStaysWellFormed)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QTemporaryDir dir;
    MemTable t;
    t.AddField(QStringLiteral("BARCODE"), FieldType::String, 80);
    t.AddField(QStringLiteral("NOTE"), FieldType::Memo);
    t.Open();
    // A GS1 barcode with its group separator, as a scanner hands it over.
    const QString gs1 =
        QStringLiteral("010869123456789017261231") + QChar(0x1D) + QStringLiteral("10LOT42");
    // Eight of these characters are forbidden in XML 1.0, among them two surrogate halves without
    // a partner. The tab, ç and U+0085 are allowed and must survive, the last two as character
    // references.
    QString note = QStringLiteral("a") + QChar(0) + QChar(0x0B) + QChar(0x0C) + QChar(0x1F) +
                   QChar(0xD800) + QStringLiteral("b") + QChar(0xFFFE) + QChar(0xFFFF) +
                   QStringLiteral("\tç") + QChar(0x85) + QChar(0xDFFF);
    AddRow(t, {gs1, note});
    const QString path = dir.filePath(QStringLiteral("BelgeHareket.xml"));
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&KeepWarning);
    QString error;
    const bool written = DatasetiXmlDosyasinaYaz(&t, path, QStringLiteral("BelgeHareket"), &error);
    // The previous handler goes back before the first ASSERT, since a failing ASSERT leaves the
    // function and would keep the collecting handler installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(written) << error.toStdString();

    EXPECT_EQ(FileBytes(path), QStringLiteral("<BelgeHareket>\r\n  <Table>\r\n"
                                              "    <BARCODE>010869123456789017261231"
                                              "10LOT42</BARCODE>\r\n"
                                              "    <NOTE>ab\t&#xE7;&#x85;</NOTE>\r\n"
                                              "  </Table>\r\n</BelgeHareket>\r\n"));
    // An independent parser confirms the result, as a comparison with expected text alone would
    // not prove that it is well-formed. With --noout it only parses, and exit code 0 means no
    // error.
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // ASSERT is needed because the lines below index the list. The eight characters dropped from
    // NOTE share a single warning, which names each code.
    ASSERT_EQ(g_warnings.size(), 2) << g_warnings.join('|').toStdString();
    EXPECT_TRUE(g_warnings[0].contains(path)) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].contains(QStringLiteral("BARCODE")));
    EXPECT_TRUE(g_warnings[0].contains(QStringLiteral("U+001D")));
    EXPECT_TRUE(g_warnings[1].contains(QStringLiteral("NOTE")));
    for (const char *code :
         {"U+0000", "U+000B", "U+000C", "U+001F", "U+D800", "U+FFFE", "U+FFFF", "U+DFFF"})
        EXPECT_TRUE(g_warnings[1].contains(QLatin1String(code))) << code;
}

TEST(XmlDataset, InputErrorsWriteNothing)
{
    QTemporaryDir dir;
    MemTable t;
    t.AddField(QStringLiteral("A"), FieldType::String);
    t.Open();
    const QString path = dir.filePath(QStringLiteral("none.xml"));
    QString error;
    // This error means a null dataset. A dataset without rows is valid input and still produces a
    // file.
    EXPECT_FALSE(DatasetiXmlDosyasinaYaz(nullptr, path, QString(), &error));
    EXPECT_EQ(error, QStringLiteral("Dataset is empty."));
    // A name made only of blanks counts as not given.
    EXPECT_FALSE(DatasetiXmlDosyasinaYaz(&t, QStringLiteral("   "), QString(), &error));
    EXPECT_EQ(error, QStringLiteral("Filename is not specified."));
    EXPECT_FALSE(QFile::exists(path));

    // The folder isn't created on demand. Only the presence of an error text is checked, not its
    // wording.
    EXPECT_FALSE(DatasetiXmlDosyasinaYaz(&t, dir.filePath(QStringLiteral("no/such/folder/x.xml")),
                                         QString(), &error));
    EXPECT_FALSE(error.isEmpty());
}

class XmlDatasetQuery : public EngineTest
{
};

TEST_P(XmlDatasetQuery, AQueryIsWrittenLikeAMemoryTable)
{
    Database &db = Store();
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE, CURRNAME) "
                                       "VALUES (1, 'USD', 'Dolar & Sent'), (20, 'EUR', NULL)")));
    Query q(db);
    // SQL promises no row order without ORDER BY, and the expected text depends on it.
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT CURRTYPE, CURRCODE, CURRNAME FROM BV_CURRENCYLIST "
                                         "ORDER BY CURRTYPE")))
        << q.LastError().toStdString();
    // XmlText returns the document without touching a file. An empty root name falls back to
    // NewDataSet, and the NULL name becomes an empty element.
    EXPECT_EQ(TBVXMLFileCreator::XmlText(q, QString()),
              QStringLiteral(
                  "<NewDataSet>\r\n"
                  "  <Table>\r\n    <CURRTYPE>1</CURRTYPE>\r\n    <CURRCODE>USD</CURRCODE>\r\n"
                  "    <CURRNAME>Dolar &amp; Sent</CURRNAME>\r\n  </Table>\r\n"
                  "  <Table>\r\n    <CURRTYPE>20</CURRTYPE>\r\n    <CURRCODE>EUR</CURRCODE>\r\n"
                  "    <CURRNAME/>\r\n  </Table>\r\n"
                  "</NewDataSet>\r\n"));
}

RUVO_ENGINE_TEST_SUITE(XmlDatasetQuery);
