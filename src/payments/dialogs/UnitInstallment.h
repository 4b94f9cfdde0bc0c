#pragma once

#include <memory>

#include <QDate>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformInstallment;
}

class Database;
class GridView;
class QComboBox;

// The installment table's columns (DUEDATE, TOTAL, CURRCODE, PAID, REMAIN,
// PAYMENTTYPE, LOGOPAYPLANREF), opened and empty.
void TaksitTablosunuKur(MemTable &dxMemTaksit);
// One row per line of the payment plan (`BV_PAYLINES` of `LOGOPAYPLANREF`), in
// their order: due today plus the line's days and then its months; the amount
// split evenly at two decimals, the last row taking the rounding difference.
// False when the lines cannot be read (the table is then empty).
bool OdemePlaniniTaksitlendir(Database &db, int iLogoPayPlanRef, double fltKalanTutar,
                              const QDate &bugun, MemTable &dxMemTaksit);

// "Taksit": spreads an amount over the installments of a payment plan.
class TformInstallment : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformInstallment(QWidget *parent = nullptr);
    ~TformInstallment() override;

    // True on "Tamam", with a copy of the installments in `dxmemTaksit`.
    static bool Taksitlendir(double fltKalanTutar, qint16 iPesinatSayisi, MemTable &dxmemTaksit);

    double fltKalanTutar = 0;
    qint16 iPesinatSayisi = 0; // kept, not used
    MemTable dxMemTaksit;
    QComboBox *lkpEdtOdemePlani = nullptr;
    GridView *grdTaksitler = nullptr;

    void FormShow() override;
    void OdemePlaniniTaksitlendir();
    void lblButtons_TamamClick();

private:
    std::unique_ptr<Ui::TformInstallment> ui;
    bool m_dolduruluyor = false;
};
