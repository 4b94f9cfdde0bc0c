#pragma once

#include <memory>

#include "BASICFORM.h"
#include "memdata/MemTable.h"

class GridView;

namespace Ui {
class TformLastCreditCardEndDayPrint;
}

// "Banka Günsonu Kopyası Yazdır": the latest 50 bank end-of-day records; the
// chosen one prints again without a new record. The screen stays open for
// further copies.
class TformLastCreditCardEndDayPrint : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformLastCreditCardEndDayPrint(QWidget *parent = nullptr);
    ~TformLastCreditCardEndDayPrint() override;

    // Shows the screen modally and frees it; true.
    static bool KrediKartiGunsonuYenidenYazdir();

    void FormShow() override;
    // Prints the current row again.
    void lblButtons_TamamClick();

    MemTable qryGunsonlari; // LOGICALREF, DATE_, RECEIVEDMSG, SEC
    GridView *grdGunsonlari = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Listele();

    std::unique_ptr<Ui::TformLastCreditCardEndDayPrint> ui;
};
