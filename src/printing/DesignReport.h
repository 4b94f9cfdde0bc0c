#pragma once

#include <QString>
#include <QtGlobal>

#include "report/ReportData.h"
#include "report/ReportTemplate.h"

// The report of a design form as a print routine hands it to the design
// chooser: the form's built-in layout and the pipelines it filled for one
// document or one report run. A value: a print that waits for another one
// keeps its own copy.
struct TRaporTasarimi
{
    QString FormAdi; // the design form's class: its section in the language files
    report::ReportTemplate Yerlesik;
    report::ReportData Veri;
};

// The inputs a print routine gives the chooser besides the report.
struct TDizaynSecimAyarlari
{
    qint16 xReportType = 0;
    QString xOwnerForm; // empty: the report's own design form
    bool boolDirectPrint = true;
    quint8 FBelgeTipi = 0;
    quint8 FEvrakTipi = 0;
    bool boolMusteriKartliSatis = false;
    bool boolVarsayilanDizaynKontrolu = true;
    int iSTFicheRef = 0;
    bool boolHepsiniGoster = false;
    bool boolShowWaitWindow = true;
    QString MenuBasligi; // the list's menu bar caption; empty: the chooser's own
};
