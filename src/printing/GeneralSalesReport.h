#pragma once

#include <QDateTime>
#include <QString>

#include "DesignReport.h"
#include "FormRows.h"

class Database;
class Dialect;

// The general sales report of a till, a cashier or the whole store over a
// period, and the salesman report: their data forms filled from the store
// database, shown through the design chooser in the preview.

// The conversion and rounding of an amount in SQL text: ROUND(x / divisor, n),
// n 2 with `toplamHanesi`, else 6; "NULL" when the divisor is not above 0; no
// text for a blank expression.
QString SqlYuvarlamaIfadesi(const QString &ifade, bool toplamHanesi, double bolen,
                            const Dialect &dialect);

// The filter of the general sales report.
struct TSatisRaporuFiltresi
{
    QString KasiyerKodu; // empty: every cashier
    QString KasaKodu;    // empty: every till
    QString RaporlamaDovizKodu;
    QDateTime Baslangic;
    QDateTime Bitis;
    double Kur = 1; // every converted amount is divided by it
};

// What the reports read of the session, so that a test can set it.
struct TSatisRaporuOrtami
{
    QString KSCODE;
    int YerelParaBirimiTipi = 0;
    QString YerelParaBirimiKodu;
    int LOCALCURRTYPE = 0; // the till's working currency, 0: the local one
    bool Katla = false;    // PRINTTRSUPPORT 0: the printer has no Turkish letters
    static TSatisRaporuOrtami Oturumdan();
};

// The till's working currency: the local code and rate 1, or the code and the
// latest rate of LOCALCURRTYPE (a rate not above 0 read as 1).
void KasaDovizi(Database &db, const TSatisRaporuOrtami &ortam, QString &kod, double &kur);

// Fis_Basligi_Bilgileri: EXP1 to EXP6 of the receipt header (one empty row
// without header lines, so the report still prints once); folded with `katla`.
report::Pipeline FisBasligiBilgileri(Database &db, bool katla);

// TFormGeneralSalesReport: the six pipelines of report type 6 filled by the
// seven reads of the report. Batch 2 reads on its own (the second) connection.
class TFormGeneralSalesReport
{
public:
    TFormGeneralSalesReport();

    // False with the reason when the payments read (batch 2) failed: the report
    // is not shown then. Any other read that fails shows its message and leaves
    // its pipeline empty.
    bool Hazirla(Database &db, Database &ikinci, const TSatisRaporuFiltresi &filtre,
                 const TSatisRaporuOrtami &ortam, QString &hata);

    const TRaporTasarimi &Rapor() const { return m_rapor; }
    TRaporTasarimi &Rapor() { return m_rapor; }
    // The first row of a pipeline by field (empty when it has none).
    formrows::Satir PipelineSatiri(const QString &pipeline, int row = 0) const;

private:
    TRaporTasarimi m_rapor;
};

// Runs the report over the filter and opens the chooser of type 6 with the
// preview; a failure of the payments read shows "Hata :" and its text and
// opens nothing.
void GenelSatisRaporuYazdir(const QString &kasiyerKodu, const QString &kasaKodu,
                            const QString &raporlamaDovizKodu, const QDateTime &baslangic,
                            const QDateTime &bitis, double kur);

// TformSalesManRptDesign: one row a salesman (pipeline Fisler) of what the
// lines with his code sold and took back.
TRaporTasarimi SatisElemaniRaporu(Database &db, const QString &kasaKodu, const QString &saticiKodu,
                                  const QDateTime &baslangic, const QDateTime &bitis, bool katla,
                                  bool *tamam = nullptr);
// The salesman report through the chooser of type 17 with the preview.
void SatisElemaniRaporuYazdir(const QString &kasaKodu, const QString &saticiKodu,
                              const QDateTime &baslangic, const QDateTime &bitis);
