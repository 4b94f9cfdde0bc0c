#pragma once

#include "SelectionForm.h"
#include "memdata/MemTable.h"

class GridView;
class QLineEdit;

// The pickers over one kind of `BV_CARDS` row: a code box and a description
// box filter a two-column list in memory as the cashier types.
class TKartSecimFormu : public TSecimFormu
{
    Q_OBJECT
public:
    TKartSecimFormu(int kartTipi, QString redMesaji, QWidget *parent = nullptr);

    MemTable dxMemList;
    QLineEdit *edtKodu = nullptr;
    QLineEdit *edtAciklamasi = nullptr;
    GridView *grdList = nullptr;

    int iSecilenReferans = 0;
    QString strSecilenKod;
    QString strSecilenAciklama;

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_TemizleClick();
    // The filter of the two boxes: "1=1 " and the conditions, as the list states it.
    QString FiltreMetni() const;

protected:
    // After setupUi.
    void Bagla(QLineEdit *kod, QLineEdit *aciklama, GridView *grid);
    void keyPressEvent(QKeyEvent *event) override;
    void Filtrele();

    QString m_redMesaji;

private:
    int m_kartTipi;
    bool m_temizleniyor = false;
};
