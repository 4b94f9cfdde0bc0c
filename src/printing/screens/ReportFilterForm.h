#pragma once

#include <QDateTime>
#include <QTime>

#include <memory>

#include "BASICFORM.h"
#include "PeriodFields.h"

class LabelButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class TSolarDatePicker;
class TfrmKeyboard;

// What the twin filter dialogs of the sales reports differ in.
struct TRaporFiltresiTuru
{
    const char *baslik;
    bool kasiyerKodu = true;     // "Kasiyer Kodu", checked against the cashiers
    bool saticiKodu = false;     // "Satıcı Kodu" instead, not checked, with the focus
    bool kasiyerKilitli = true;  // a cashier of a group other than "Z" reports only himself
    bool raporlamaDovizi = true; // "Raporlama Dövizi" and "Kur"
    bool bakiyeKutusu = false;   // "Malzeme Bakiyeleri Gösterilsin"
    QTime sonSaat;               // the end time at open; invalid: the current time
};

// The filter of a sales report: the period with times (solar pickers in the
// solar calendar), the till and the cashier or salesman, the reporting
// currency and its rate, the on-screen keyboard. "Tamam" checks the filter and
// runs the report; the dialog stays open for another run until "Vazgeç".
class TRaporFiltreFormu : public TfmBasicForm
{
    Q_OBJECT

public:
    TRaporFiltreFormu(const TRaporFiltresiTuru &tur, QWidget *parent = nullptr);
    ~TRaporFiltreFormu() override;

    void FormShow() override;
    void lblButtons_TamamClick();
    void cmbDovizPropertiesChange();

    QLineEdit *edtKasaKodu = nullptr;
    QLineEdit *edtKasiyerKodu = nullptr;
    QLineEdit *edtSaticiKodu = nullptr;
    QDateEdit *dtIlkTarih = nullptr;
    QTimeEdit *tmIlkSaat = nullptr;
    QDateEdit *dtSonTarih = nullptr;
    QTimeEdit *tmSonSaat = nullptr;
    TSolarDatePicker *dtSolarIlkTarih = nullptr;
    TSolarDatePicker *dtSolarSonTarih = nullptr;
    QComboBox *cmbDoviz = nullptr;
    QLineEdit *currEdtKur = nullptr;
    QCheckBox *chkBoxMalzemeBakiyeleriGosterilsin = nullptr;
    TfrmKeyboard *frmKeyboard1 = nullptr;
    LabelButton *lblButtons_Tamam = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;

    // The rate of the chosen currency (0 when it has none).
    double Kur() const { return m_kur; }

protected:
    // Runs the report over a checked filter.
    virtual void RaporuCalistir(const QDateTime &baslangic, const QDateTime &bitis, double kur) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Etiket(const char *name, const char *text, int y);
    QLineEdit *Kutu(const char *name, int maxLength, int y);

    TRaporFiltresiTuru m_tur;
    double m_kur = 0;
    std::unique_ptr<TDonemAlanlari> m_donem;
};
