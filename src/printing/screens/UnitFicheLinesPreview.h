#pragma once

#include <memory>

#include "FicheLinesPreview.h"
#include "SelectionForm.h"

class GridView;

namespace Ui {
class TformFicheLinesPreview;
}

// The read-only preview of one stored document: its header and totals, its
// lines with the payments under them ("Hareketler") and the payment detail.
class TformFicheLinesPreview : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformFicheLinesPreview(QWidget *parent = nullptr);
    ~TformFicheLinesPreview() override;

    // Shows the document of that LOGICALREF modally and frees the screen.
    static void FisOnizleme(int iFisReferansi);

    void FormShow() override;

    int iFisReferansi = 0;
    TFisOnizlemeVerisi Veri;
    GridView *grdHareketler = nullptr;
    GridView *grdOdemeDetayi = nullptr;

protected:
    // Esc closes the preview, which changes nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BaslikAlanlariniDoldur();

    std::unique_ptr<Ui::TformFicheLinesPreview> ui;
};
