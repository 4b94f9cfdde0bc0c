#pragma once

#include <memory>

#include "ItemPicker.h"

namespace Ui {
class TformItemList;
}

// The item picker: every item and variant row of the store, narrowed by ten
// search fields; also the balances, details and ERP movements of a row.
class TformItemList : public TMalzemeSecimEkrani
{
    Q_OBJECT
public:
    explicit TformItemList(QWidget *parent = nullptr);
    ~TformItemList() override;

    // True when a row with an item reference above 0 was chosen; the three
    // results are always written (0, 0 and empty otherwise).
    static bool MalzemeGetir(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod);

    // Set once the last typing has been applied; Enter accepts only then.
    bool boolEnterTusuCalissin = false;

    QLineEdit *edtBarkod = nullptr;
    QLineEdit *edtMalzemeKodu = nullptr;
    QLineEdit *edtMalzemeAciklamasi = nullptr;
    QLineEdit *edtMalzemeAciklamasi2 = nullptr;
    QLineEdit *edtOzelkodu = nullptr;
    QLineEdit *edtOzelkod2 = nullptr;
    QLineEdit *edtOzelkod3 = nullptr;
    QLineEdit *edtOzelkod4 = nullptr;
    QLineEdit *edtOzelkod5 = nullptr;
    QLineEdit *edtMarkaKodu = nullptr;
    GridView *grdItemList = nullptr;

    void lblButtons_MalzemeHareketleriClick();

protected:
    TMalzemeListesiSecenekleri ListeSecenekleri() const override;
    bool EnterKabulEdilir() const override { return boolEnterTusuCalissin; }
    void AramaDegisti() override { boolEnterTusuCalissin = false; }
    void AramaUygulandi() override { boolEnterTusuCalissin = true; }

private:
    std::unique_ptr<Ui::TformItemList> ui;
};
