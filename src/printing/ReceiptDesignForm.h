#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ReceiptPrintArgs.h"
#include "report/ReportData.h"

class Database;

// The receipt and the figures of the saving screen.
using FisYazdirmaArgumanlari = TFisYazdirmaBilgisi;

// The cash box's identity as its connection read it from the device.
struct KasaKimligi
{
    QString cashbox_tax_number, company_tax_number, company_name, object_tax_number, object_address,
        object_name, cashbox_factory_number, cashregister_factory_number, cashregister_model,
        qr_code_url, firmware_version;
};

// The settings one fill reads; the print takes them from the session.
struct FisDizaynAyarlari
{
    // FisDizayniYazdir's fill: service lines, installment lines counted,
    // merged lines by name only.
    bool senkronYazdirma = false;
    int DOCPRINTROW = 1;
    int DOCPRINTROWSORT = 1;
    bool turkceKarakterleriDonustur = false; // PRINTTRSUPPORT 0
    QString yerelParaKodu;                   // the display currency
    double yerelParaKuru = 1;                // not above 0 counts as 1
    int faturaSatirSayisi = 0;               // INVLINECOUNT
    QString DIVNAME;
    QChar ondalikAyirici = QLatin1Char(',');
    bool kasaModu = false;
    KasaKimligi kasa;
    QString tokenQrKodu; // the cash-box receipt QR text
    QString gibQrKodu;   // the e-archive QR text
};

// The settings of the session: parameters, the display currency (its rate
// read from `connection`) and the invoice page size. The cash-box identity and
// the two QR texts are left to the print.
FisDizaynAyarlari FisDizaynAyarlariniOku(Database *connection = nullptr);

// The receipt design form: no widgets, only the pipelines a stored receipt
// design binds to, filled for one receipt.
class TFormFICHEDESIGN
{
public:
    TFormFICHEDESIGN(); // every pipeline declared, none filled

    // Fills every pipeline for the receipt; a failing query leaves its
    // pipeline empty with a warning and the others still fill.
    void FisDizaynVerileriniHazirla(Database &db, const FisYazdirmaArgumanlari &arg,
                                    const FisDizaynAyarlari &ayar);

    const report::ReportData &Data() const { return m_data; }
    const QStringList &Uyarilar() const { return m_uyarilar; }

    static QStringList PipelineNames();

private:
    void Bosalt(); // every pipeline declared and empty

    report::ReportData m_data;
    QStringList m_uyarilar;
};
