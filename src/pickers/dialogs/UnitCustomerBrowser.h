#pragma once

#include <memory>

#include <QTimer>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformCustomerBrowser;
}

class GridView;
class QLineEdit;

// The customers that share one tax number, opened by the customer card's
// duplicate check.
class TformCustomerBrowser : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformCustomerBrowser(QWidget *parent = nullptr);
    ~TformCustomerBrowser() override;

    // True when a customer was chosen; `boolVazgecTiklandi` when "Vazgeç" closed it.
    static bool MusteriKartiGetir(int &iMusteriReferansi, bool &boolVazgecTiklandi,
                                  const QString &strVergiDairesi);

    QString strVergiDairesi;
    int iMusteriReferansi = 0;
    bool prv_boolVazgecTiklandi = false;
    quint8 FBelgeTipi = 0;
    quint8 FEvrakTipi = 0;
    MemTable dxMemCustomer;
    GridView *grdCustomer = nullptr;
    QTimer tmrArama;

    void FormShow() override;
    void Filtrele();
    void lblButtons_TamamClick();
    void lblButtons_TemizleClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLineEdit *> AramaKutulari() const;
    bool m_temizleniyor = false;
    std::unique_ptr<Ui::TformCustomerBrowser> ui;
};
