/*
 * Declares a modal screen around one delivery document, which the form owns for its whole life and
 * lends out by reference through Teslim(). The key handlers and the barcode box are separate entry
 * points into the same form, and m_kaydedildi starts false for each new screen.
 */
#pragma once

#include <memory>

#include "AlterationDelivery.h"
#include "SelectionForm.h"

namespace Ui {
class TformRenovationAccept;
}

class GridView;
class QLineEdit;
class QPushButton;

// "Tadilat Fişi Teslim Et": the altered goods handed back, saved as a
// delivery document; the screen over TTadilatTeslimi.
class TformRenovationAccept : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformRenovationAccept(QWidget *parent = nullptr);
    // Defined out of line: the unique_ptr to Ui::TformRenovationAccept needs the complete type
    // when it deletes it, and here that type is only declared.
    ~TformRenovationAccept() override;

    // Opens the screen maximized and modally.
    static void TadilatFisiTeslimEt();

    // Dereferences m_teslim unchecked, so the document must exist, and the reference must not
    // outlive the form.
    TTadilatTeslimi &Teslim() { return *m_teslim; }

    QLineEdit *edtBarkod = nullptr;
    QLineEdit *edtCustName = nullptr;
    QLineEdit *edtCustCardNo = nullptr;
    QLineEdit *edtToplam = nullptr;
    QPushButton *btnMalzemeListesi = nullptr;
    QPushButton *btnMusteriBrowser = nullptr;
    GridView *cxGrid1 = nullptr;

    void FormShow() override;
    void FormClose() override;
    void edtBarkodKeyDown();
    void btnMalzemeListesiClick();
    void btnMusteriBrowserClick();
    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Ekle(const QString &metin, int tip);
    void Goster();

    std::unique_ptr<Ui::TformRenovationAccept> ui;
    std::unique_ptr<TTadilatTeslimi> m_teslim;
    bool m_kaydedildi = false;
};
