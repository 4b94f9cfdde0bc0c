#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

#include "report/ReportData.h"
#include "report/ReportDevice.h"
#include "report/ReportLayout.h"
#include "report/ReportTemplate.h"

// What a printed report shows to readers that know nothing of the engine:
// poppler's pdftotext and pdfinfo, zbar's zbarimg.
struct PrintedPdf
{
    QString path;
    QString error;       // the engine's or a reader's
    QStringList pages;   // pdftotext -layout, one entry per page
    QList<QSizeF> sizes; // in mm, from pdfinfo
    // Page text with every run of blanks made one space.
    QString Page(int i) const { return pages.value(i).simplified(); }
    QString All() const { return pages.join(QLatin1Char(' ')).simplified(); }
};

inline QString RunReader(const QString &program, const QStringList &args, QString *error = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        if (error)
            *error = program + QStringLiteral(" did not run");
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline PrintedPdf ReadPdf(const QString &path)
{
    PrintedPdf out;
    out.path = path;
    const QString info = RunReader(QStringLiteral("pdfinfo"),
                                   {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                    QStringLiteral("100000"), path},
                                   &out.error);
    static const QRegularExpression size(
        QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    for (auto m = size.globalMatch(info); m.hasNext();) {
        const auto match = m.next();
        out.sizes << QSizeF(match.captured(1).toDouble() * 25.4 / 72,
                            match.captured(2).toDouble() * 25.4 / 72);
    }
    QString text = RunReader(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), path, QStringLiteral("-")}, &out.error);
    out.pages = text.split(QLatin1Char('\f'));
    while (out.pages.size() > out.sizes.size() && !out.pages.isEmpty())
        out.pages.removeLast(); // the form feed after the last page
    return out;
}

// Lays out the template over the data, writes the PDF into `dir` and reads it.
inline PrintedPdf PrintPdf(const QTemporaryDir &dir, const QByteArray &xml,
                           const report::ReportData &data,
                           const QString &name = QStringLiteral("r"))
{
    const report::TemplateResult t = report::ReadTemplate(xml);
    if (!t.ok())
        return PrintedPdf{QString(), t.error, {}, {}};
    report::LayoutOptions options;
    options.now = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15));
    const report::LayoutDocument doc = report::LayOut(*t.report, data, options);
    const QString path = dir.filePath(name + QStringLiteral(".pdf"));
    QString error;
    report::PdfDevice device(path);
    if (!device.Write(doc, error))
        return PrintedPdf{QString(), error, {}, {}};
    return ReadPdf(path);
}

// The bottom of the lowest word on a page (1-based), in mm from the top, by
// pdftotext's word boxes.
inline double LastTextBottom(const QString &pdf, int page)
{
    const QString boxes =
        RunReader(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                   QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral("<word [^>]*yMax=\"([0-9.]+)\""));
    double bottom = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext();)
        bottom = std::max(bottom, m.next().captured(1).toDouble() * 25.4 / 72);
    return bottom;
}

// The texts of every barcode zbarimg finds on the page at 150 dpi.
inline QStringList ReadBarcodes(const QTemporaryDir &dir, const QString &pdf, int page)
{
    const QString prefix = dir.filePath(QStringLiteral("scan"));
    RunReader(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"),
               QString::number(page), QStringLiteral("-l"), QString::number(page),
               QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    const QString found =
        RunReader(QStringLiteral("zbarimg"),
                  {QStringLiteral("-q"), QStringLiteral("--raw"), prefix + QStringLiteral(".png")});
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline report::Pipeline MakePipeline(const QString &name, const QStringList &fields,
                                     const QList<QVariantList> &rows)
{
    report::Pipeline p;
    p.name = name;
    for (const QString &f : fields) {
        report::PipelineField field;
        const QStringList parts = f.split(QLatin1Char(':'));
        field.name = field.alias = parts[0];
        if (parts.value(1) == QLatin1String("float"))
            field.type = FieldType::Float;
        else if (parts.value(1) == QLatin1String("date"))
            field.type = FieldType::DateTime;
        p.fields << field;
    }
    p.rows = rows;
    return p;
}
