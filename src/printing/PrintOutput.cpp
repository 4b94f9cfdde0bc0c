/*
 * Sends a laid out document to a PDF file in the configured folder or, when no folder is set, to
 * the system printer through a port that may be unfilled. The folder route writes the whole PDF
 * under a temporary name and then renames it to a free numbered one. Failures come back as false
 * with a text in `error`. Spreadsheet export is separate and writes straight to the path it is
 * given.
 */
#include "PrintOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "Logs.h"
#include "app/Clock.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "PrintingPorts.h"
#include "report/ReportDevice.h"
#include "report/ReportXls.h"
#include "report/ReportXlsx.h"

namespace {

// Only letters, digits, "-" and "_" of the caller's name reach the file name.
QString DosyaAdiParcasi(const QString &name)
{
    // Dropping separators and dots keeps the name inside the target folder. "Fis 12/A" becomes
    // "Fis12A"; a name with nothing left becomes "Rapor", and 60 characters is the limit.
    QString out;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    }
    return out.isEmpty() ? QStringLiteral("Rapor") : out.left(60);
}

} // namespace

QString YazdirmaKlasoru()
{
    // A value of blanks alone counts as no folder, which selects the printer. A relative path is
    // resolved by ProgramFolder::File, not against the working directory.
    const QString value = Deployment::Value(QStringLiteral("PrintPdfFolder"), QString()).trimmed();
    if (value.isEmpty())
        return QString();
    const QString path = QDir::isAbsolutePath(value) ? value : ProgramFolder::File(value);
    return QDir::cleanPath(path);
}

bool YazdirmaHedefiVar()
{
    if (!YazdirmaKlasoru().isEmpty())
        return true;
    // A program without the printing screens has no printer to ask about.
    return SistemYazicisiVar().IsFilled() && SistemYazicisiVar()();
}

bool RaporuKlasoreYazdir(const report::LayoutDocument &document, const QString &folder,
                         const QString &belgeAdi, const QDateTime &now, QString &file,
                         QString &error)
{
    if (!QDir().mkpath(folder)) {
        error = Tr("Yazdırma klasörü oluşturulamadı: ") + folder;
        return false;
    }
    // Written under a private name first, so a reader never sees half a job.
    QString tempPath;
    {
        // The temporary file sits in the target folder itself, so the later rename stays within
        // one directory.
        QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".job-XXXXXX.pdf")));
        // Without this the file would be deleted at the end of the block. The block closes the
        // handle before the PDF device writes to the same path.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            error = Tr("Yazdırma klasörüne yazılamadı: ") + folder;
            return false;
        }
        tempPath = temp.fileName();
    }
    report::PdfDevice device(tempPath);
    if (!device.Write(document, error)) {
        // From here on the temporary file is ours to delete, so each failing exit removes it.
        QFile::remove(tempPath);
        return false;
    }
    // The stem carries the time to the second and the loop adds the counter, padded to three
    // digits: 001, 002, and from 1000 on simply wider.
    const QString stem = DosyaAdiParcasi(belgeAdi) + QLatin1Char('_') +
                         now.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1Char('_');
    // A rename never replaces an existing file, so two jobs of one second
    // (or two tills on one folder) each keep their own.
    for (int counter = 1; counter < 100000; ++counter) {
        const QString name = QDir(folder).filePath(
            stem + QStringLiteral("%1.pdf").arg(counter, 3, 10, QLatin1Char('0')));
        if (QFileInfo::exists(name))
            continue;
        // Another till may take the name after the exists check; the rename then fails and the
        // next number is tried.
        if (QFile::rename(tempPath, name)) {
            file = name;
            return true;
        }
    }
    QFile::remove(tempPath);
    error = Tr("Yazdırma klasörüne yazılamadı: ") + folder;
    return false;
}

bool RaporuYazdir(const report::LayoutDocument &document, const TYazdirmaIstegi &istek,
                  QString &error, QString *file)
{
    // A document that failed in layout is refused before any target is chosen, with its own error
    // passed on.
    if (!document.ok()) {
        error = document.error;
        return false;
    }
    const QString folder = YazdirmaKlasoru();
    if (folder.isEmpty())
        return SistemYazicisinaYazdir(document, istek, error);
    QString written;
    if (!RaporuKlasoreYazdir(document, folder, istek.BelgeAdi, Clock::CurrentNow(), written, error))
        return false;
    WriteDebugLog(QStringLiteral("Yazdırıldı: ") + written);
    // `file` is set only for a job written to the folder; on the printer route and on failure the
    // caller's string stays unchanged.
    if (file)
        *file = written;
    return true;
}

bool SistemYazicisinaYazdir(const report::LayoutDocument &document, const TYazdirmaIstegi &istek,
                            QString &error)
{
    // A program without the printing screens (tools, workers) has no printer.
    if (!SistemYazicisi().IsFilled()) {
        // The port must be tested before the call below, which uses it without a further check.
        error = Tr("Yazıcı bulunamadı.");
        return false;
    }
    return SistemYazicisi()(document, istek, error);
}

bool TabloDosyasinaYaz(const report::LayoutDocument &document, const QString &path, bool xls,
                       QString &error)
{
    if (xls)
        return report::XlsDevice(path).Write(document, error);
    return report::XlsxDevice(path).Write(document, error);
}
