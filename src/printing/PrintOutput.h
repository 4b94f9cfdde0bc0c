#pragma once

#include <QDateTime>
#include <QString>

#include "report/ReportLayout.h"

// Where a laid-out report goes when it is printed: the system printer, or,
// when "Deployment.cfg" names a folder in `PrintPdfFolder`, a PDF file in that
// folder (a till without a printer, and the tests).
struct TYazdirmaIstegi
{
    QString BelgeAdi;            // the first part of a PDF file's name ("Rapor0")
    QString Yazici;              // the design's printer; "Default" or empty: the default one
    bool YaziciDiyalogu = false; // ask for the printer first
};

// The folder of `PrintPdfFolder` (a relative one inside the program folder),
// with no trailing "/"; empty when the jobs go to the printer.
QString YazdirmaKlasoru();

// Whether a job has anywhere to go: the folder, or a printer the system knows.
bool YazdirmaHedefiVar();

// Prints the pages. False with the reason in `error`; nothing is printed then.
// `file` receives the PDF written into the folder.
bool RaporuYazdir(const report::LayoutDocument &document, const TYazdirmaIstegi &istek,
                  QString &error, QString *file = nullptr);

// Writes the pages as a PDF file into `folder` under a name no other job has:
// BelgeAdi + "_" + yyyyMMdd_HHmmss + "_" + a counter; an existing file is never
// replaced.
bool RaporuKlasoreYazdir(const report::LayoutDocument &document, const QString &folder,
                         const QString &belgeAdi, const QDateTime &now, QString &file,
                         QString &error);

// The named or default system printer, with the printer dialog when asked.
bool SistemYazicisinaYazdir(const report::LayoutDocument &document, const TYazdirmaIstegi &istek,
                            QString &error);

// The spreadsheet file of the pages: Excel 97-2003 when `xls`, else xlsx.
bool TabloDosyasinaYaz(const report::LayoutDocument &document, const QString &path, bool xls,
                       QString &error);
