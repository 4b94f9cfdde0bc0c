#pragma once

#include <QString>

#include "PaymentServices.h"
#include "Port.h"
#include "SalePosting.h"

// What the payments need of the libraries above them. Each port is filled by
// the registration routine of the library that provides it (named beside it),
// which main and the tests that need it call; one asked for before it is
// filled is reported (Port.h).
struct TOdemePortlari
{
    // sales (SatisEkranlariniKaydet): the sales screen open now. With none open
    // the fields read empty or 0 and the hooks do nothing.
    Port<QString()> MusteriKartNo{"TformSalesTransactions.edtCustCardNo"};
    Port<QString()> CariBakiyeMetni{"TformSalesTransactions.edtCariBakiye"};
    Port<double()> CariRiskLimiti{"TformSalesTransactions.currEdtCariRiskLimiti", 0.0};
    // Whether a sales screen is open; the gift-card sale works through the
    // hooks below only then, else on the document alone.
    Port<bool()> SatisEkraniAcik{"TformSalesTransactions.Instance", false};
    // What the gift-card sale does on the screen's document.
    Port<bool()> SatisaHazirla{"TformSalesTransactions.SatisaHazirla", false};
    Port<void()> ClearAll{"TformSalesTransactions.ClearAll"};
    // The screen's save values and hooks (SonlandirmaDegerleriniYenile).
    Port<TSatisSonlandirmaEkrani()> Sonlandirma{"TformSalesTransactions.Sonlandirma"};
    Port<void(const QString &kartNo)> KartNoGoster{"TformSalesTransactions.KartNoGoster"};
    Port<void()> BekleyenVerileriIsle{"TformSalesTransactions.BekleyenVerileriIsle"};

    // exchange (EntegrasyonServisleriniKur): the head-office calls, each
    // answering whether the call completed. `LogoyaPuanGonder` with kind 1 and
    // the points-spend document, the answer text in `cevap`.
    Port<bool(const QString &xml, int timeoutMs, QString &cevap)> PuanHarcamasiGonder{
        "LogoyaPuanGonder", false};
    Port<bool(const QString &cekNo, int timeoutMs, THediyeCekiBilgisi &bilgi)> HediyeCekiGetir{
        "LogodanHediyeCekiGetir", false};
    // `LogoyaTaksitOdemesiGonder` with the installment payment document, on a
    // client that first answered the probe (120000 ms; the operation 1200000 ms).
    Port<TTaksitOdemesiSonucu(const QString &xml)> TaksitOdemesiGonder{
        "LogoyaTaksitOdemesiGonder", TTaksitOdemesiSonucu::Ulasilamadi};
};
TOdemePortlari &OdemePortlari();
