#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformItemDetails;
}

class GridView;
class QLabel;
class QPlainTextEdit;

// "Ürün Detayı": an item's code and name, its two pictures, its detailed
// description and its alternative items, from the store database; what the
// item lacks is said in place of it.
class TformItemDetails : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformItemDetails(QWidget *parent = nullptr);
    ~TformItemDetails() override;

    static void MalzemeninDetayBilgileri(int iMalzemeReferansi, int iVariantReferansi);

    int iMalzemeReferansi = 0;
    int iVaryantReferansi = 0;
    QLabel *lblMalzemeKodu = nullptr;
    QLabel *lblMalzemeAdi = nullptr;
    QLabel *lblAlternatifYok = nullptr;
    QLabel *imgResim1 = nullptr;
    QLabel *imgResim2 = nullptr;
    QPlainTextEdit *memDetayliBilgi = nullptr;
    GridView *grdAlternatifMlz = nullptr;
    MemTable qryAlternatifMlz;

    void FormShow() override;

private:
    std::unique_ptr<Ui::TformItemDetails> ui;
};
