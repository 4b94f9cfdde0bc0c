#pragma once

#include <memory>

#include <QDateTime>

#include "BASICFORM.h"

class QGroupBox;
class QLineEdit;
class TfrmKeyboard;

namespace Ui {
class TformLastZReportPrint;
}

// "Z Raporu Kopyası Yazdır": the copy of an earlier Z report by the number
// the cashier types. In the cash-box mode the till prints its own report of
// that Z (the current Z excluded); in the fiscal-server mode the device
// prints its copy. A number without sales is refused.
class TformLastZReportPrint : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformLastZReportPrint(QWidget *parent = nullptr);
    ~TformLastZReportPrint() override;

    // Shows the screen modally and frees it; true.
    static bool ZRaporuYenidenYazdir(const QString &strNKAUretimNo, const QString &strEMQVergiNo,
                                     const QString &strNKAKayitNo, const QString &strEMQNo,
                                     const QDateTime &dtAktivasyonTarihi, bool boolSonZLeriGizle);

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_KlavyeGosterClick();

    QString strNKAUretimNo;
    QString strEMQVergiNo;
    QString strNKAKayitNo;
    QString strEMQNo;
    QDateTime dtAktivasyonTarihi;
    bool boolSonZLeriGizle = false;

    QLineEdit *edtZNo = nullptr;
    QGroupBox *grpSonZRaporlari = nullptr;
    TfrmKeyboard *frmKeyboard = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TformLastZReportPrint> ui;
};
