#pragma once

#include <memory>

#include <QString>

#include "SelectionForm.h"

namespace Ui {
class TformCollectionWithQR;
}

class Database;
class QLineEdit;

// The fields of a collection QR code: seven texts separated by "-".
struct TQRTahsilatAlanlari
{
    int prv_iClientRef = 0;
    QString prv_strClientCode;
    QString prv_strClientDef;
    QString prv_strSalesmanCode;
    double prv_fltAmount = 0;
    int prv_iOperationType = 0; // 1 "CashIn" (collection), 2 "CashOut" (payment)
    QString prv_strDocumentNumber;
    QString prv_strNote;
};

// Reads a scanned text into `alanlar`: each field trimmed, a missing field at
// the end left as it was, the operation word compared without regard to case.
void QRKodunuAyristir(const QString &metin, TQRTahsilatAlanlari &alanlar);
// A code that can move money: a known operation, an amount above 0 and a store
// customer with that ERP account reference (and that code, when one is given).
bool QRKoduGecerliMi(const TQRTahsilatAlanlari &alanlar, Database *db = nullptr);

// "Tahsilat (QR)": the scanned or typed text of a collection QR code.
class TformCollectionWithQR : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformCollectionWithQR(QWidget *parent = nullptr);
    ~TformCollectionWithQR() override;

    static bool QRKodIleTahsilat(int &iClientRef, QString &strClientCode, QString &strClientDef,
                                 QString &strSalesmanCode, QString &strDocumentNumber,
                                 QString &strNote, double &fltAmount, int &iOperationType);

    TQRTahsilatAlanlari Alanlar;
    QLineEdit *edtEntrance = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformCollectionWithQR> ui;
};
