/*
 * Exports a one-row table through its model to a temporary workbook, checks the first bytes of the
 * result, then checks that a path in a folder that does not exist gives false and an error text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "export/XlsxExport.h"
#include "memdata/MemTableModel.h"

TEST(XlsxExport, WritesAWorkbookOrReportsWhyNot)
{
    MemTable t;
    t.AddField(QStringLiteral("ITEMNAME"), FieldType::String, 50);
    t.AddField(QStringLiteral("PRICE"), FieldType::Float);
    t.AddField(QStringLiteral("DATE_"), FieldType::DateTime);
    t.Open();
    t.Append();
    // The angle brackets need escaping in the XML of the workbook.
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Şeker <1 kg>"));
    t.FieldByName(QStringLiteral("PRICE")).SetValue(42.5);
    t.FieldByName(QStringLiteral("DATE_")).SetValue(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    ASSERT_TRUE(t.Post());
    MemTableModel model(&t);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Satış Verileri_05_03_2026.xlsx"));
    QString error;
    // The slash in this text is a character Excel bars from sheet names; the export has to succeed
    // all the same.
    ASSERT_TRUE(ExportModelToXlsx(model, path, QStringLiteral("Satış/İşlemleri"), error))
        << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "PK"); // a zip container

    EXPECT_FALSE(ExportModelToXlsx(model, dir.filePath(QStringLiteral("no/such/folder/x.xlsx")),
                                   QStringLiteral("x"), error));
    EXPECT_FALSE(error.isEmpty());
}
