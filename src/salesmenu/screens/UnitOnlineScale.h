#pragma once

#include <memory>

#include <QString>

#include "OnlineScale.h"
#include "SelectionForm.h"

namespace Ui {
class TformOnlineScale;
}

class QLineEdit;
class QTimer;

// "Ağırlık Girişi": the gross weight read from the online scale, the tare the
// cashier gives and the net weight handed back.
class TformOnlineScale : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformOnlineScale(QWidget *parent = nullptr);
    ~TformOnlineScale() override;

    // The accepted net weight with `boolResult` true; 0 and false after "Vazgeç".
    static double TerazidenBilgiOku(const QString &strMalzemeKodu,
                                    const QString &strMalzemeAciklamasi, const QString &strBirimi,
                                    bool &boolResult);

    QString strMalzemeKodu;
    QString strMalzemeAciklamasi;
    QString strBirimi;
    double fltAgirlik = 0;
    bool boolResult = false;

    QLineEdit *edtMalzemeKodu = nullptr;
    QLineEdit *edtMalzemeAciklamasi = nullptr;
    QLineEdit *edtBirimKodu = nullptr;
    QLineEdit *currEdtAgirlik = nullptr;
    QLineEdit *currEdtDara = nullptr;
    QLineEdit *currEdtNetAgirlik = nullptr;
    QTimer *tmrAfterShow = nullptr;

    // The settings of the readings; the session's when the form is made.
    TTeraziAyarlari Ayarlar;

    void FormShow() override;
    void lblButtons_TerazidenBilgiOkuClick();
    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

    // The delay of the first reading after the form shows.
    static constexpr int kIlkOkumaGecikmesiMs = 500;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void NetAgirligiHesapla();
    static void AgirlikYaz(QLineEdit *edit, double value);
    // false when the text is not a number; an empty field is 0.
    static bool AgirlikOku(const QLineEdit *edit, double &value);

    std::unique_ptr<Ui::TformOnlineScale> ui;
};
