#pragma once

#include <memory>

#include "DocumentCodes.h"
#include "DocumentSearch.h"
#include "SelectionForm.h"
#include "memdata/MemTable.h"

class GridView;
class QLineEdit;
class QPlainTextEdit;
class TfrmKeyboard;

namespace Ui {
class TformLastDocPrint;
}

// "Son Fişi Yazdır": one completed sales or return document, found by today's
// receipt number, its barcode or its document numbers or picked from the
// latest ten, previewed or printed again as a copy.
class TformLastDocPrint : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformLastDocPrint(TEkranTipi ekranTipi, QWidget *parent = nullptr);
    ~TformLastDocPrint() override;

    // Shows the screen for the screen kind modally and frees it; true.
    static bool SonBelgeyiYazdir(TEkranTipi ekranTipi);

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_OnizlemeClick();
    void lblButtons_KlavyeGosterClick();
    // The row buttons of the list.
    void SecClick();
    void SatirOnizlemeClick();

    TEkranTipi FEkranTipi;
    bool boolEditted = false;
    MemTable qryLastDocuments;
    GridView *grdSonFisler = nullptr;
    QLineEdit *edtFisNo = nullptr;
    QLineEdit *edtFisBarkodu = nullptr;
    QLineEdit *edtBelgeNoSablon = nullptr;
    QLineEdit *edtBelgeNo = nullptr;
    QLineEdit *edtSonFisNo = nullptr;
    QLineEdit *edtSonBelgeTipi = nullptr;
    QLineEdit *edtSonBelgeNo = nullptr;
    QLineEdit *edtBelgeTipi = nullptr;
    QPlainTextEdit *MemoAciklama = nullptr;
    TfrmKeyboard *frmKeyboard1 = nullptr;

protected:
    // The agreement screen is this screen reduced: no explanation, no type
    // look-up, no display rate, and the agreement in place of the copy. The
    // collection reprint has no explanation and prints the collection receipt.
    enum class TTur { SonBelge, Sozlesme, Tahsilat };
    TformLastDocPrint(TEkranTipi ekranTipi, TTur tur, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TBelgeAramasi Arama() const;
    void TipiGoster(QLineEdit *alan);

    TTur m_tur = TTur::SonBelge;
    std::unique_ptr<Ui::TformLastDocPrint> ui;
};
