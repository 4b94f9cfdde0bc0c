#pragma once

#include <memory>

#include <QTimer>

#include "SelectionForm.h"

namespace Ui {
class TformCustomerCardNum;
}

class QLineEdit;

// "Müşteri Kart No": the customer of a loyalty card, typed on the keypad or
// read by a card reader that ends the number with Enter.
class TformCustomerCardNum : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformCustomerCardNum(QWidget *parent = nullptr);
    ~TformCustomerCardNum() override;

    // True when a customer was found; the results are written whatever closed it.
    static bool MusteriKartiGetir(int &iMusteriLogoReferansi, int &iMusteriCrmReferansi,
                                  int &iMusteriReferansi, int &iMusteriKartTipi, int &iSatisDurumu,
                                  QString &strMusteriKartNo, QString &strMusteriAdi,
                                  QString &strMusteriSoyadi);

    int iMusteriReferansi = 0;
    QString strMusteriKartNo;
    QString strMusteriAdi;
    QString strMusteriSoyadi;
    int iMusteriLogoReferansi = 0;
    int iMusteriCrmReferansi = 0;
    int iMusteriCrmKartTipi = 0;
    int iSatisDurumu = 0;

    QLineEdit *edtKartNo = nullptr;
    QTimer tmrTemizle; // a hand-typed number not confirmed in time is dropped

    void lblButtons_TamamClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformCustomerCardNum> ui;
};
