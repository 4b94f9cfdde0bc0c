#pragma once

#include <memory>

#include <QStringList>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformOrderFromMobile;
}

class Database;
class GridView;
class QLineEdit;

// The order files of the hand-terminal folder: the names of its files whose
// extension is ".txt" in any case, with their case kept, in name order.
QStringList MobilSiparisDosyalariniListele(const QString &klasor);
// The real name of the order file `ad` + ".txt" in the folder, matched without
// regard to case; empty for none and for a name with a path separator or "..".
QString MobilSiparisDosyasiniBul(const QString &klasor, const QString &ad);
// The list table (CUSTCARDNO, NAME_, SURNAME, FICHEBARCODE, ORGFILENAME) filled
// from the folder's files and their customers.
void MobilSiparisListesiniDoldur(Database *db, const QString &klasor, MemTable &liste);
// What the dialog hands back for the barcode field's text: the matching row's
// ORGFILENAME, else the text as typed.
QString MobilSiparisSonucu(const QString &barkod, MemTable &liste);

// "Mobil Sipariş": the waiting order files of the hand terminals.
class TformOrderFromMobile : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformOrderFromMobile(QWidget *parent = nullptr);
    ~TformOrderFromMobile() override;

    // True on "Tamam"; `strSiparisBarkodu` always takes the field's text, or
    // the name of the file it stands for.
    static bool MobilSiparisGirisi(QString &strSiparisBarkodu);

    MemTable dxMemMobilSiparisListesi;
    QLineEdit *edtSiparisBarkodu = nullptr;
    GridView *grdSiparisler = nullptr;

    void FormShow() override;

private:
    std::unique_ptr<Ui::TformOrderFromMobile> ui;
};
