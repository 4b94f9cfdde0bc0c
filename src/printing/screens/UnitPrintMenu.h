#pragma once

#include <memory>

#include "PrintMenu.h"
#include "SelectionForm.h"

namespace Ui {
class TformPrintMenu;
}

// "Yazdırma İşlemleri": the reprint of a past document, the installment
// agreement, the collection receipt, the ERP invoices and, off the sales
// screen, the installment statement.
class TformPrintMenu : public TSecimFormu
{
    Q_OBJECT
public:
    TformPrintMenu(TEkranTipi ekranTipi, TYazdirmaMenusuEkrani ekran, QWidget *parent = nullptr);
    ~TformPrintMenu() override;

    // Shows the menu for the screen kind modally and frees it.
    static void YazdirMenusu(TEkranTipi ekranTipi);
    // The items' targets on this till.
    static TYazdirmaMenusuEkrani VarsayilanEkran();

    TEkranTipi FEkranTipi;
    TYazdirmaMenusu &Islemler() { return m_islemler; }

private:
    void Calistir(const char *item, const std::function<TYazdirmaMenusu::TSonuc()> &islem);

    TYazdirmaMenusu m_islemler;
    std::unique_ptr<Ui::TformPrintMenu> ui;
};
