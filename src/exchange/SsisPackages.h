#pragma once

#include <QString>
#include <QStringList>

// The SQL Server Integration Services packages of the staging: twelve package
// files carried by the program (BrevonRuvoActItems … BrevonRuvoVrntCharAsgn),
// each loading one staging table from its head-office table, run one at a time
// with the runner `dtexec`.

// The twelve packages' names as the program asks for them.
QStringList SsisPaketAdlari();
// Writes the package `kaynak` (matched without regard to case) into the file
// `dosya`; false when the program has no such package or the file cannot be written.
bool PaketKaynaginiDosyayaYaz(const QString &dosya, const QString &kaynak);

// One side of a package run: the database and the OLE DB provider it is read
// or written through.
struct TSsisBaglantisi
{
    QString sunucu, kullanici, sifre, veritabani, saglayici;
};

// What a package run needs, taken from the session and "Deployment.cfg".
struct TSsisAyarlari
{
    QString dtexec;           // DtexecProgram; empty: the runner is not installed
    int zamanAsimiSaniye = 0; // DtexecTimeoutSeconds
    int sube = 0;             // BRANCH, for "XXBRANCHCODEXX"
    QString kodSayfasi = QStringLiteral("1254");
    TSsisBaglantisi magaza; // the store ("DBConn.cfg", LOCALDATAPROVIDER)
    TSsisBaglantisi merkez; // the head office (BV_SQLPARAMS TYPE_ 2, SRVDATAPROVIDER)
};
// From the session's snapshot and "Deployment.cfg"; safe on a worker.
TSsisAyarlari SsisAyarlariniAl();

// The connection string of one side: "Data Source=…;Password=…;User ID=…;
// Initial Catalog=…;Provider=…;Auto Translate=false;".
QString SsisBaglantiMetni(const TSsisBaglantisi &b);

// The run of one package file: the program and its arguments (no shell sees
// them), and the same as one line for the debug log with both passwords masked.
struct TDtexecKomutu
{
    QString program;
    QStringList argumanlar;
    QString gunlukSatiri;
};
TDtexecKomutu DtexecKomutuKur(const QString &dtexec, const QString &paketYolu,
                              const TSsisBaglantisi &magaza, const TSsisBaglantisi &merkez);

// Judges the runner's output: true on the success line; false on the failure
// line, with the error text its markers give, and false with an empty text when
// the output holds neither line. Every "SSIS" leaves the error text.
bool DtexecCiktisiniDegerlendir(const QString &cikti, QString &hata);

// Runs one package: written into a private folder, patched with the branch and
// the code page, run through the runner with a time-out, judged. True on success.
bool SSISPaketiCalistir(const QString &paket, const TSsisAyarlari &ayarlar, QString &hata);
