#pragma once

#include <memory>

#include "CardPicker.h"

namespace Ui {
class TformSellerList;
}

// The salesman of a sale or of one line (`BV_CARDS` `TYPE_` 3).
class TformSellerList : public TKartSecimFormu
{
    Q_OBJECT
public:
    explicit TformSellerList(QWidget *parent = nullptr);
    ~TformSellerList() override;

    // True when a salesman was chosen; the three results are always written.
    static bool SaticiGetir(int &iSaticiReferansi, QString &strSaticiKodu,
                            QString &strSaticiAciklamasi);

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_SaticiIptalClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_kodGirisi = false;
    std::unique_ptr<Ui::TformSellerList> ui;
};
