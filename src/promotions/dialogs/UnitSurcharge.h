#pragma once

#include <memory>

#include "BASICFORM.h"
#include "DocumentCodes.h"
#include "memdata/MemTable.h"

class QComboBox;
class QLineEdit;
class TfrmNumpad;

namespace Ui {
class TformSurcharge;
}

// "Masraf Girişi": a surcharge code (with its own VAT rate) on the line or on
// the document, as a percentage or an amount, with the currency. No rights and
// no limits; the calling screen applies the choice.
class TformSurcharge : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformSurcharge(QWidget *parent = nullptr);
    ~TformSurcharge() override;

    // The kind is `mtYok` when nothing is to be done; the value is the box's (0
    // when unreadable), `fltKdv` the chosen code's VAT rate. The document total
    // is not used. True when the dialog closed with OK.
    static bool MasrafGirisi(const QString &strMalzemeDovizKodu, MemTable &dxMemSatis,
                             double &fltMasraf, double &fltKdv, TMasrafTipleri &iMasrafTipi,
                             double fltToplamTutar, QString &strMasrafKodu,
                             QString &strSeciliDovizKodu, int &iSeciliDovizReferansi,
                             double &fltSeciliDovizKuru);

    void FormShow() override;

    TMasrafTipleri fMasrafTipi = mtYok;
    double fltMasraf_ = 0;
    QString strMasrafKodu;
    double fltKdvOrani = 0;
    QString strMalzemeDovizKodu;
    QString strSeciliDovizKodu;
    int iSeciliDovizReferansi = 0;
    double fltSeciliDovizKuru = 0;
    MemTable dxMemSatis;

    QLineEdit *edtEntrance = nullptr;
    QComboBox *lkpEdtMasrafKodu = nullptr;
    QComboBox *cmbDoviz = nullptr;
    QLineEdit *currEdtKur = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;

    void lblMenu_MlzTutarMasrafClick();
    void lblMenu_MlzYuzdeMasrafClick();
    void lblMenu_MlzMasrafIptalClick();
    void lblMenu_BelgeTutarMasrafClick();
    void lblMenu_BelgeYuzdeMasrafClick();
    void lblMenu_BelgeMasrafIptalClick();
    void lblMenu_VazgecClick();
    void cmbDovizChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DugmeyeBasildi(TMasrafTipleri tur, bool satir);

    std::unique_ptr<Ui::TformSurcharge> ui;
};
