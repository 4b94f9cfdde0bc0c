/*
 * Checks that BelgeyiZiple packs one built document into a zip beside it and hands back the same
 * bytes, and that ArsivOzeti gives the archive's MD5 in upper-case hexadecimal. The archives are
 * read back with the external unzip program and the folder is listed afterwards to catch
 * leftovers. Every test works in a temporary folder of its own. The last one also runs the
 * spreadsheet export in the same process and reads from the built program which zip library it
 * links.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DocumentPackaging.h"
#include "export/XlsxExport.h"

namespace {

// What `unzip` (an independent reader) makes of an archive.
QByteArray Unzip(const QStringList &arguments)
{
    // A failure comes back as text instead of an empty array, so the comparison in the test prints
    // the reason. If unzip can't be started, waitForFinished is false and the same text is
    // returned.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), arguments);
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QByteArray("unzip failed: ") + unzip.readAllStandardError();
    return unzip.readAllStandardOutput();
}

bool Write(const QString &path, const QByteArray &bytes)
{
    // Opening with WriteOnly truncates, so a second call for the same path replaces the content;
    // the size comparison catches a short write.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(BelgeyiZiple, OneEntryHoldsTheBuiltFileByteForByte)
{
    QTemporaryDir folder;
    const QString xml = folder.filePath(QStringLiteral("INV2026000000001.xml"));
    // The byte-order mark, the non-ASCII letters and the CR LF are the bytes a text conversion
    // would change, so equality below shows the file was packed as raw bytes.
    const QByteArray built = QByteArray("\xEF\xBB\xBF") +
                             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice>"
                                            "<cbc:Note>Şeker &amp; çay</cbc:Note></Invoice>\r\n")
                                 .toUtf8();
    ASSERT_TRUE(Write(xml, built));

    QByteArray archive;
    QString error;
    ASSERT_TRUE(BelgeyiZiple(xml, archive, error)) << error.toStdString();
    const QString zip = folder.filePath(QStringLiteral("INV2026000000001.zip"));
    QFile onDisk(zip);
    ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
    EXPECT_EQ(onDisk.readAll(), archive) << "the bytes answered are the archive left in place";
    // -Z1 lists the entry names, one per line. The bare name shows that no folder path went into
    // the archive.
    EXPECT_EQ(Unzip({QStringLiteral("-Z1"), zip}), QByteArray("INV2026000000001.xml\n"));
    EXPECT_EQ(Unzip({QStringLiteral("-p"), zip, QStringLiteral("INV2026000000001.xml")}), built);
    // The two files are the XML and its zip; hidden files are listed as well, so a dot-named
    // temporary would raise the count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no other file is left beside them";

    // The digest: 32 upper-case hexadecimal characters, the same on every call.
    const QString digest = ArsivOzeti(archive);
    EXPECT_EQ(digest,
              QString::fromLatin1(
                  QCryptographicHash::hash(archive, QCryptographicHash::Md5).toHex().toUpper()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(digest).hasMatch());
    EXPECT_EQ(ArsivOzeti(archive), digest);

    // Sent again after a change: one archive, the newer one.
    const QByteArray rebuilt = built + "<!-- ikinci -->";
    ASSERT_TRUE(Write(xml, rebuilt));
    ASSERT_TRUE(BelgeyiZiple(xml, archive, error)) << error.toStdString();
    EXPECT_EQ(Unzip({QStringLiteral("-p"), zip, QStringLiteral("INV2026000000001.xml")}), rebuilt);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(BelgeyiZiple, AMissingFileOrAnArchiveThatCannotBeReplacedGivesNothing)
{
    QTemporaryDir folder;
    // Filled beforehand, so that finding it empty proves the failed call cleared it.
    QByteArray archive = "old";
    QString error;
    EXPECT_FALSE(BelgeyiZiple(folder.filePath(QStringLiteral("YOK.xml")), archive, error));
    EXPECT_TRUE(archive.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("YOK.xml"))) << error.toStdString();

    // A folder where the archive would go is not replaced.
    const QString xml = folder.filePath(QStringLiteral("INV2026000000002.xml"));
    ASSERT_TRUE(Write(xml, "<Invoice/>"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("INV2026000000002.zip")));
    // The file inside matters: a folder that isn't empty can't be removed by a plain rmdir to make
    // room for the archive.
    ASSERT_TRUE(Write(folder.filePath(QStringLiteral("INV2026000000002.zip/x")), "x"));
    // The text of the first failure is dropped, so the check below speaks for this call alone.
    error.clear();
    EXPECT_FALSE(BelgeyiZiple(xml, archive, error));
    EXPECT_TRUE(archive.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // The listing takes files only, so the folder with the .zip name doesn't appear in it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("INV2026000000002.xml")})
        << "the half-made archive is not left behind";
}

TEST(BelgeyiZiple, TheZipWriterAndTheSpreadsheetExportWorkInOneProgram)
{
    QTemporaryDir folder;
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Kod"), QStringLiteral("Ad")});
    // The model takes ownership of the items and deletes them.
    model.setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("Şeker")));
    const QString xlsx = folder.filePath(QStringLiteral("liste.xlsx"));
    QString error;
    ASSERT_TRUE(ExportModelToXlsx(model, xlsx, QStringLiteral("Liste"), error))
        << error.toStdString();
    const QString xml = folder.filePath(QStringLiteral("INV2026000000003.xml"));
    ASSERT_TRUE(Write(xml, "<Invoice/>"));
    QByteArray archive;
    ASSERT_TRUE(BelgeyiZiple(xml, archive, error)) << error.toStdString();
    // An xlsx file is itself a zip, so the same reader can list its parts.
    EXPECT_TRUE(Unzip({QStringLiteral("-Z1"), xlsx}).contains("xl/workbook.xml"));
    EXPECT_EQ(
        Unzip({QStringLiteral("-p"), folder.filePath(QStringLiteral("INV2026000000003.zip"))}),
        QByteArray("<Invoice/>"));

    // The program itself loads one zip library, the one the spreadsheet
    // library loads too.
    const QString program = QDir(QCoreApplication::applicationDirPath())
                                .absoluteFilePath(QStringLiteral("../../bin/BrevonRuvo"));
    // The skip comes after the archive checks, so those have run even where the program isn't
    // built.
    if (!QFile::exists(program))
        GTEST_SKIP() << "BrevonRuvo is not built";
    QProcess readelf;
    // readelf -d prints the dynamic section, which names the libraries the program itself links;
    // one pulled in by another library isn't listed there.
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QByteArray needed = readelf.readAllStandardOutput();
    EXPECT_TRUE(needed.contains("libminizip.so")) << needed.constData();
    EXPECT_TRUE(needed.contains("libxlsxwriter.so")) << needed.constData();
    EXPECT_FALSE(needed.contains("quazip")) << needed.constData();
}
