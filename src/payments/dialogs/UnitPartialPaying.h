#pragma once

#include <memory>

#include <QList>

#include "PartialPayment.h"
#include "PaymentWidgets.h"

class GridView;
class LabelButton;
class MemTable;

namespace Ui {
class TformPartialPaying;
}

// "Evrakla Ödeme": one open sale paid with several payments of different kinds
// and currencies. The screen works on copies of the caller's tables and gives
// them back only on OK.

// The dialogs of the screen behind the multi-payment engine.
TParcaliOdemeDiyaloglari ParcaliOdemeDiyaloglari();

class TformPartialPaying : public TfmBasicForm
{
    Q_OBJECT
public:
    explicit TformPartialPaying(QWidget *parent = nullptr);
    ~TformPartialPaying() override;

    // `dxMemOdemeler` brings the payment rows so far; on OK the whole payment
    // table is in `dxMemOdenenOdemeler`, and the caller's currency grid and
    // points-spend table are reloaded from the screen's.
    static bool EvraklaOdeme(double fltToplam, double fltSiparisToplami, double fltSatisToplami,
                             double &fltOdenen, double &fltParaUstu, MemTable &dxMemOdemeler,
                             MemTable &dxMemPuanHarca, MemTable &dxMemDovizGrid,
                             bool &boolTaksitHareketiVarMi, MemTable &dxMemOdenenOdemeler);

    TParcaliOdemeHesabi Hesap;
    GridView *grdParcaliOdeme = nullptr;
    GridView *grdDovizGrid = nullptr;
    QList<LabelButton *> lblButtons_Cash;   // 1 .. 8
    QList<LabelButton *> lblButtons_Credit; // 1 .. 24
    LabelButton *lblButtons_PuanlaOde = nullptr;
    LabelButton *lblButtons_HediyeCeki = nullptr;
    LabelButton *lblButtons_Cek = nullptr;
    LabelButton *lblButtons_SipAcikHesap = nullptr;
    LabelButton *lblButtons_AcikHesap = nullptr;
    LabelButton *lblButtons_Umico = nullptr; // shown while the loyalty service is in use
    LabelButton *lblButtons_Tamam = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;
    LabelButton *lblButtons_OdemeSil = nullptr;

    // Fills the buttons and the shortcut actions; the grid goes to its first row.
    void FormShow() override;

private:
    void DugmeleriDoldur();
    void KisayollariEkle();
    QList<TOdemeDugmesi> m_nakit;
    QList<TOdemeDugmesi> m_banka;
    bool m_dolduruldu = false;
    std::unique_ptr<Ui::TformPartialPaying> ui;
};
