#pragma once

#include "UnitECRPrintVuk507.h"

// "VUK509'a gönderiliyor. Lütfen bekleyin...": hands the card part of a
// document (or its refund) to the VUK 509 payment terminal while the cashier
// waits. The VUK 507 form with its own worker.
class TformECRPrintVuk509 : public TformECRPrintVuk507
{
    Q_OBJECT

public:
    explicit TformECRPrintVuk509(QWidget *parent = nullptr);
    ~TformECRPrintVuk509() override;

    static bool fnMaliFisYazdir(const TVukBelgeGirdisi &girdi, MemTable &musteri,
                                MemTable &satirlar, MemTable &odemeler, TVukBelgeSonucu &sonuc,
                                QString &hataKodu, QString &hataMesaji,
                                bool *hataGosterildi = nullptr);

    void IdThreadVuk509YazdirRun();

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};

// The VUK 509 path of the sale save.
bool Vuk509SatisiGonder(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc);
