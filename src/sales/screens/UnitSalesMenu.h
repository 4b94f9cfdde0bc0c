#pragma once

#include <memory>

#include <QString>

#include "SalesMenu.h"
#include "SelectionForm.h"

namespace Ui {
class TformSalesMenu;
}

class THesaplamalar;
class TKisayolEylemi;

// "MENÜ": the document-level operations of the sales screen on its open sale.
class TformSalesMenu : public TSecimFormu
{
    Q_OBJECT
public:
    TformSalesMenu(TSatisBelgesi &belge, TSatisMenusuEkrani ekran, QWidget *parent = nullptr);
    ~TformSalesMenu() override;

    // Shows the menu on the open sales screen; on close the alteration slip
    // barcode entered through it, if any.
    static void SatisMenusu(QString &strTadilatFisBarkodu);

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

    TSatisMenusu &Islemler() { return m_islemler; }
    LabelButton *Etiket(const QString &item) const; // lblMenu_<item>

    bool boolKisayolTusunaBasildi = false;
    std::unique_ptr<THesaplamalar> Hesapla;
    QString strTadilatFisBarkodu;

private:
    void KisayolAksiyonlariniOlustur();
    void KisayolIleCalistir(const QString &item);
    // Runs an item with its label and panel disabled when `kilitle` is set, then
    // closes the menu when the item says so (or, after a failure, `hatada` does).
    void Calistir(const QString &item, bool kilitle, TMenuSonu hatada,
                  const std::function<TMenuSonu()> &islem);

    TSatisMenusu m_islemler;
    std::unique_ptr<TKisayolEylemi> m_kisayol;
    std::unique_ptr<Ui::TformSalesMenu> ui;
};
