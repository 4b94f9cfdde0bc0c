#pragma once

#include <memory>

#include "BASICFORM.h"
#include "PeriodFields.h"
#include "TransferLogs.h"
#include "memdata/MemTable.h"

class GridView;
class LabelButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QTimeEdit;
class TSolarDatePicker;

// The twin transfer report screens: a period with times (solar pickers in the
// solar calendar), the transfer state, "Rapor Al" and a read-only grid whose
// rows not transferred are marked.
class TAktarimLogEkrani : public TfmBasicForm
{
    Q_OBJECT

public:
    TAktarimLogEkrani(const char *baslik, QWidget *parent = nullptr);

    void FormShow() override;
    // Reads the period's rows ("Rapor Al").
    void RaporuHazirla();

    QDateEdit *dtIlkTarih = nullptr;
    QTimeEdit *tmIlkSaat = nullptr;
    QDateEdit *dtSonTarih = nullptr;
    QTimeEdit *tmSonSaat = nullptr;
    TSolarDatePicker *dtSolarIlkTarih = nullptr;
    TSolarDatePicker *dtSolarSonTarih = nullptr;
    QComboBox *cmbAktarimDurumu = nullptr;
    LabelButton *lblButtons_RaporAl = nullptr;
    LabelButton *lblButtons_Kapat = nullptr;
    GridView *grdLog = nullptr;
    QLabel *lblKayitSayisi = nullptr;
    MemTable dxMemLogView;

protected:
    // The screen's own reads; false after a database error.
    virtual bool SatirlariOku(const TAktarimRaporuFiltresi &filtre) = 0;
    // After the rows are read (the ERP screen fetches the error texts).
    virtual void SatirlarOkundu() {}

private:
    void SayiyiYaz();

    std::unique_ptr<TDonemAlanlari> m_donem;
};
