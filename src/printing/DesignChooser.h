#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "DesignReport.h"
#include "PrintOutput.h"

// What the design chooser does without widgets: the list of a report type's
// stored designs, the default designs, loading a design over a design form's
// built-in layout, and the direct print. UI thread.

// One listed design; the list never reads the templates.
struct TDizaynSatiri
{
    int LOGICALREF = 0;
    QString NAME_;
};

// The designs of the report type, newest first. False with the database's
// text in `error` when the query fails.
bool DizaynlariListele(int reportType, QList<TDizaynSatiri> &rows, QString &error);

// The line under the list for a selected design: "[" + caption + "]" + " ,"
// + MODIFIEDDATE as dd/mm/yyyy + " ," + NAME_ (an empty date as the empty
// date value, 30/12/1899); a row deleted since reads as empty values.
QString DizaynSecimMetni(int logicalRef, const QString &caption);

// The LOGICALREF of the default receipt design for the document type, kind
// and customer-card sale from "BVSettings.cfg" [OndegerDizaynlar]; 0 when none.
int VarsayilanDizaynGetir(int belgeTipi, int evrakTipi, bool musteriKartliSatis);

// The layout that prints for design `dizaynRef`: its stored template, or the
// design form's built-in layout when the row is missing or its template is
// empty or not ours (one debug-log line says so).
struct TYuklenenDizayn
{
    report::ReportTemplate Sablon;
    bool Kayitli = false; // the stored template replaced the built-in layout
    int xSelectedReportID = 0;
    QString xReportName; // NAME_ of the row, empty without one
    QString OnizlemeBasligi;
};
TYuklenenDizayn DizayniYukle(const TRaporTasarimi &rapor, int dizaynRef);

// "Program Adı:" + the program's file name into `ppLabelVersion`, when there is one.
void SurumEtiketiniYaz(report::ReportTemplate &sablon);
// The captions of every static label without Turkish letters.
void EtiketleriKatla(report::ReportTemplate &sablon);

// Whether Ctrl is held now; tests fix the answer (nullopt: the keyboard's).
bool CtrlBasiliMi();
void CtrlDurumunuSabitle(std::optional<bool> held);

// Lays the layout out over the report's data and prints it.
bool DizayniYazdir(const report::ReportTemplate &sablon, const report::ReportData &veri,
                   int reportType, bool yaziciDiyalogu, QString &error);

// Loads the design over the report and prints it on the printer, without list
// or preview (the printer dialog when ASKPRINTER is not 1 and Ctrl is not held).
bool DizaynlaDogrudanYazdir(int dizaynRef, int reportType, const TRaporTasarimi &rapor,
                            QString *error = nullptr);

// One print at a time: a print asked while another one runs (its chooser is
// open) waits and runs on the UI thread once that one is over. True when the
// job ran at once.
bool BaskiSirasindaCalistir(std::function<void()> job);
bool BaskiSuruyor();
int BekleyenBaskiSayisi();
