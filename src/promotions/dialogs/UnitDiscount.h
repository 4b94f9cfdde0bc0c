#pragma once

#include <memory>

#include "BASICFORM.h"
#include "DocumentCodes.h"
#include "memdata/MemTable.h"

class LabelButton;
class QComboBox;
class QLineEdit;
class TfrmNumpad;

namespace Ui {
class TformDiscount;
}

// "İskonto Girişi": what to discount (the line, every line, the document), how
// (a rate or an amount), the value, the special code and the currency. It only
// checks and returns the choice; the calling screen applies it.
class TformDiscount : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformDiscount(QWidget *parent = nullptr);
    ~TformDiscount() override;

    // Shows the dialog over a copy of the caller's lines (the caller's table
    // keeps its row). The kind is `itYok` when nothing is to be done; the value
    // is the box's, 0 when unreadable. True when the dialog closed with OK.
    static bool IndirimGirisi(const QString &strMalzemeDovizKodu, MemTable &dxMemSatis,
                              double &fltIndirim, TIndirimTipleri &iIndirimTipi, double fltMlzTutar,
                              double fltToplamTutar, QString &strIndirimOzelkod,
                              QString &strSeciliDovizKodu, int &iSeciliDovizReferansi,
                              double &fltSeciliDovizKuru);

    void FormShow() override;

    TIndirimTipleri fIndirimTipi = itYok;
    double fltIndirim_ = 0;
    double fltMlzTutar_ = 0;
    double fltToplamTutar_ = 0;
    double fltToplamTutarILK_ = 0;
    QString strIndirimOzelkodu;
    QString strMalzemeDovizKodu;
    QString strSeciliDovizKodu;
    int iSeciliDovizReferansi = 0;
    double fltSeciliDovizKuru = 0;
    MemTable dxMemSatis;

    QLineEdit *edtEntrance = nullptr;
    QComboBox *lkpEdtOzelkod = nullptr;
    QComboBox *cmbDoviz = nullptr;
    QLineEdit *currEdtKur = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;

    void lblMenu_MlzYuzdeIndirimClick();
    void lblMenu_MlzTutarIndirimClick();
    void lblMenu_MlzIndirimIptalClick();
    void lblMenu_MlzYuzdeIndirimTumSatirlarClick();
    void lblMenu_BelgeYuzdeIndirimClick();
    void lblMenu_BelgeTutarIndirimClick();
    void lblMenu_BelgeIndirimIptalClick();
    void lblMenu_VazgecClick();
    void lblMenu_CokluIskontoClick();
    void cmbDovizChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class TDeger { Oran, SatirTutari, BelgeOrani, BelgeTutari };
    struct TDugme
    {
        TIndirimTipleri tur;
        qint16 haklar[3]; // sales, installment, canteen screen
        bool yasakliKontrolu;
        bool satirDovizi;
        TDeger deger;
    };
    void DugmeyeBasildi(const TDugme &dugme);
    bool YasakliMalzemeMi();
    void DegerHatasi(const QString &mesaj);

    std::unique_ptr<Ui::TformDiscount> ui;
};
