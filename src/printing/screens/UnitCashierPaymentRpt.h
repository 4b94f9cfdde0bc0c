#pragma once

#include <memory>

#include <QStringList>

#include "BASICFORM.h"
#include "CashierPaymentReport.h"
#include "memdata/MemTable.h"

class GridView;
class LabelButton;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class TfrmNumpad;

namespace Ui {
class TformCashierPaymentRpt;
}

// "Kasiyer Hesap Alma Raporu": what the store says the logged-in cashier took
// in today beside what the cashier handed over (banknotes counted, card slip
// totals per bank account), their difference in a reporting currency, and its
// print. The figures are read once, when the screen opens.
class TformCashierPaymentRpt : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformCashierPaymentRpt(QWidget *parent = nullptr);
    ~TformCashierPaymentRpt() override;

    // Shows the screen maximised and modally, and frees it.
    static void KasiyerHesapAlma();

    void FormShow() override;
    void cmbDovizPropertiesChange();
    void lblButtons_YazdirClick();
    void lblButtons_KapatClick();

    MemTable dxMemBanknot;
    MemTable dxMemKrediKarti;
    MemTable dxMemTotals;
    // The currency codes the banknote rows offer.
    QStringList qryDovizLookup;

    GridView *grdBanknot = nullptr;
    GridView *grdKrediKarti = nullptr;
    QComboBox *cmbDoviz = nullptr;
    QLineEdit *currEdtKur = nullptr;
    QLineEdit *edtAciklama = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;

    const TKasiyerHesapAlmaHesabi &Hesap() const { return m_hesap; }
    // The edit that shows an amount of the calculation.
    QLineEdit *Kutu(TKasiyerHesapAlmaHesabi::Alan alan) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DovizListesiniDoldur();
    void GridleriKur();
    void SistemToplamlariniOku();
    // The handed-over amounts from the grids, then every shown value and the
    // totals row.
    void KasiyerToplamlariniGuncelle();
    void DegerleriGoster();
    void GrupBasliklariniYaz(const QString &currencyCode);
    // The keypad types into the cell entered; Enter goes on to the next cell.
    void HucreyeGirildi(GridView *grid, const QModelIndex &index);
    void SonrakiHucreyeGec(GridView *grid);

    std::unique_ptr<Ui::TformCashierPaymentRpt> ui;
    TKasiyerHesapOrtami m_ortam;
    TKasiyerHesapAlmaHesabi m_hesap;
    // Set while the screen computes its figures: shown values are not derived then.
    bool m_hesaplaniyor = false;
    // The grid whose cell Enter closed, so the next cell of it opens.
    GridView *m_enterIleKapanan = nullptr;
    QString m_grupBasliklari[3];
};
