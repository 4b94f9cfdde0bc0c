#pragma once

#include <memory>

#include "CardPicker.h"

namespace Ui {
class TformTradeGroupList;
}

// The trade group of the document (`BV_CARDS` `TYPE_` 12).
class TformTradeGroupList : public TKartSecimFormu
{
    Q_OBJECT
public:
    explicit TformTradeGroupList(QWidget *parent = nullptr);
    ~TformTradeGroupList() override;

    // True when a trade group was chosen; both results are always written.
    static bool fnTicariIslemGrubuGetir(QString &strKodu, QString &strAciklamasi);

    int prv_iReferans = 0;
    QString prv_strKodu;
    QString prv_strAciklamasi;

private:
    std::unique_ptr<Ui::TformTradeGroupList> ui;
};
