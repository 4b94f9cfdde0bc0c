#pragma once

#include <QStringList>

#include "ReceiptDesignForm.h"
#include "ReceiptPrintArgs.h"

// The cancelled-receipt slip's design form: the receipt form's pipelines
// without the e-archive QR text, the unrounded sums, the POS details of the
// payments and the carried-forward totals of the item lines.
class TFormFicheCancelDesign
{
public:
    TFormFicheCancelDesign();

    void IptalFisiVerileriniHazirla(Database &db, const FisYazdirmaArgumanlari &arg,
                                    const FisDizaynAyarlari &ayar);

    const report::ReportData &Data() const { return m_data; }
    const QStringList &Uyarilar() const { return m_uyarilar; }

    // The fields a receipt design may use that this form does not have.
    static QStringList EksikAlanlar(const QString &pipeline);

private:
    void Azalt();

    report::ReportData m_data;
    QStringList m_uyarilar;
};

// The slip on the calling thread, without a wait panel (sales and canteen).
void IptalFisiYazdir(const TFisYazdirmaBilgisi &bilgi);
// The same with the large wait panel around a direct print (installments).
void IptalFisiYazdirBeklemeli(const TFisYazdirmaBilgisi &bilgi);
