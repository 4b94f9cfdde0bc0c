#pragma once

#include <functional>
#include <memory>

#include "GridView.h"
#include "QuickReturn.h"
#include "ReceiptJournal.h"
#include "SelectionForm.h"

namespace Ui {
class TformQuickReturn;
}

class QLineEdit;
class TfrmNumpad;
class TSatisBelgesi;

// The lines grid of the quick return: a cell opens its editor only where the
// screen allows it.
class THizliIadeGridi : public GridView
{
    Q_OBJECT
public:
    using GridView::GridView;
    using QAbstractItemView::edit;
    std::function<bool(const QModelIndex &)> DuzenlenebilirMi;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
};

// "Hızlı İade Fişi": a saved sale looked up by its receipt barcode or document
// number, its lines chosen for the return (in head-office mode with their
// quantities), and the choice copied into the sales screen in return mode.
class TformQuickReturn : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformQuickReturn(TSatisBelgesi &belge, TFisGunluguEkrani ekran,
                              QWidget *parent = nullptr);
    ~TformQuickReturn() override;

    // The quick return on the sales screen's open sale; the callers have
    // checked right 35. With a sale open: "Ekranda işlem varken iade işlemi
    // yapılamaz." and nothing opens. True.
    static bool HizliIadeFisi();
    // The same with the receipt barcode put in and looked up as soon as the
    // screen shows (the ERP invoice list).
    static bool HizliIadeFisiOtomatikDoldur(const QString &strFicheBarcode);
    // The sales screen registers its sale and its fields while it is open
    // (null when it closes).
    static void SatisEkraniniKaydet(TSatisBelgesi *belge, TFisGunluguEkrani ekran = {});

    THizliIade Iade;
    bool prv_boolHizliIadeOtomatikDoldur = false;

    QLineEdit *edtFisKodu = nullptr;
    QLineEdit *edtFaturaBelgeNo = nullptr;
    THizliIadeGridi *grdSatirlar = nullptr;
    GridView *grdOdemeler = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;

    void FormShow() override;
    void IadeFisiBul();
    void lblButtons_ListeClick();
    void lblButtons_TamamClick();
    void lblButtons_HepsiniSecClick();
    void lblButtons_HepsiniKaldirClick();
    // A touch on a cell of the lines grid.
    void SatirHucresineDokun(const QModelIndex &index);
    // The numpad types into this editor (a field or an open cell editor).
    void NumpadHedefi(QWidget *hedef);

private:
    void KolonlariKur();
    static bool Ac(const QString &barkod);

    std::unique_ptr<Ui::TformQuickReturn> ui;
    TSatisBelgesi &m_belge;
    TFisGunluguEkrani m_ekran;
};
