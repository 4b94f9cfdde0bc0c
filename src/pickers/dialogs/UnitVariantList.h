#pragma once

#include <memory>

#include "ItemPicker.h"

namespace Ui {
class TformVariantList;
}

// The variants of one item, one row per variant and barcode, for an item sold
// by variant only.
class TformVariantList : public TMalzemeSecimEkrani
{
    Q_OBJECT
public:
    explicit TformVariantList(QWidget *parent = nullptr);
    ~TformVariantList() override;

    // Lists the variants of `iMalzemeReferansi`; true with the chosen row's item
    // reference, variant reference and barcode when its variant reference is
    // above 0; otherwise the item reference stays, the others are 0 and empty.
    static bool VaryantGetir(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod);

    QLineEdit *edtBarkod = nullptr;
    QLineEdit *edtMalzemeKodu = nullptr;
    QLineEdit *edtMalzemeAciklamasi = nullptr;
    QLineEdit *edtOzelkodu = nullptr;
    QLineEdit *edtOzelkod2 = nullptr;
    QLineEdit *edtOzelkod3 = nullptr;
    QLineEdit *edtOzelkod4 = nullptr;
    QLineEdit *edtOzelkod5 = nullptr;
    GridView *grdVariantList = nullptr;

protected:
    TMalzemeListesiSecenekleri ListeSecenekleri() const override;
    QStringList GridKolonlari() const override;
    bool DetayAcilir(int itemRef, int variantRef) const override;

private:
    int m_listelenenMalzeme = 0;
    std::unique_ptr<Ui::TformVariantList> ui;
};
