#include "DocumentDiscounts.h"

#include <cmath>

#include "CurrencyLookups.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

double Toplam(TSatisBelgesi &belge, const char *alan)
{
    MemTable &t = belge.dxMemTotals;
    if (!t.Active() || t.IsEmpty())
        return 0;
    const double value = t.ValueAt(0, t.FieldIndex(QString::fromLatin1(alan))).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

bool TutarTipiMi(TIndirimTipleri tip)
{
    return tip == itYuvarlamaTutarInd || tip == itHediyeCekiTutarInd;
}

QString IndirimAdi(TIndirimTipleri tip, double oran)
{
    const QString yuzde =
        QStringLiteral(" %") + FormatSettings::FormatFloat(QStringLiteral("0.00"), oran);
    switch (tip) {
    case itYuvarlamaYuzdeInd:
        return Tr("Yuvarlama indirimi") + yuzde;
    case itYuvarlamaTutarInd:
        return Tr("Yuvarlama indirimi tutarsal");
    case itHediyeCekiYuzdeInd:
        return Tr("Hediye çeki indirimi") + yuzde;
    default:
        return Tr("Hediye çeki indirimi");
    }
}

} // namespace

void BelgeyeIndirimUygula(TSatisBelgesi &belge, double fltIndirim, const QString &strIndirimOzelkod,
                          TIndirimTipleri iIndirimTipi, const QString &strDovizKodu,
                          int iDovizReferansi, double fltDovizKuru)
{
    const SessionValues &s = Session();
    const double yuvarlamaToplami = Toplam(belge, "ROUNDTOTAL");
    const QString dovizKodu = strDovizKodu.isEmpty() ? s.YerelParaBirimiKodu : strDovizKodu;
    const int dovizTipi = iDovizReferansi == 0 ? s.YerelParaBirimiTipi : iDovizReferansi;
    const bool yerel = dovizTipi == s.YerelParaBirimiTipi;
    const double kur = std::isfinite(fltDovizKuru) ? fltDovizKuru : 0.0;

    const bool uygulanir =
        iIndirimTipi == itYuvarlamaYuzdeInd || iIndirimTipi == itYuvarlamaTutarInd ||
        iIndirimTipi == itHediyeCekiYuzdeInd || iIndirimTipi == itHediyeCekiTutarInd;
    if (!uygulanir || !std::isfinite(fltIndirim) || !(fltIndirim > 0))
        return;

    // An amount becomes the rate it is of the receipt.
    double oran = fltIndirim;
    double tutar = 0;
    TIndirimTipleri hesapTipi = iIndirimTipi;
    if (TutarTipiMi(iIndirimTipi)) {
        tutar = yerel ? fltIndirim : R2(DovizTutariniCevir(kur, fltIndirim));
        const double taban = Toplam(belge, "NETTOTAL") - Toplam(belge, "TOTALSURCHARGE");
        if (!(taban > 0) || !(tutar > 0))
            return;
        oran = tutar / taban * 100;
        hesapTipi = itBelgeYuzdeInd;
    }

    MemTable &t = belge.dxMemSatis;
    const TArrExtended belgeOranlari = belge.BelgeIskontolariniBul(oran);
    double paylar = 0;
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        if (!MalzemeSatiriMi(t.FieldByName(QStringLiteral("LINETYPE")).AsInteger()) ||
            !(t.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat() > 0))
            continue;
        if (!belge.SatiriYenidenHesapla(
                hesapTipi, belge.MalzemeninSatirIskontolariniBul(t.RecId(), 0), &belgeOranlari, -6))
            continue;
        const double pay = belge.Hesapla.fltToplamBelgeAltiIskTutari;
        if (t.Post())
            paylar += pay;
        else
            t.Cancel();
    }
    t.EnableControls();
    belge.GenelToplamHesapla();

    double satirTutari;
    switch (iIndirimTipi) {
    case itYuvarlamaYuzdeInd:
        satirTutari = -yuvarlamaToplami;
        break;
    case itHediyeCekiYuzdeInd:
        satirTutari = -paylar;
        break;
    default:
        satirTutari = -fltIndirim;
        break;
    }

    t.Last();
    t.Append();
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stAraToplamAyraci));
    if (!t.Post()) {
        t.Cancel();
        belge.Hesapla.Clear();
        return;
    }
    t.Append();
    const bool yuvarlama =
        iIndirimTipi == itYuvarlamaYuzdeInd || iIndirimTipi == itYuvarlamaTutarInd;
    t.FieldByName(QStringLiteral("LINETYPE"))
        .SetValue(int(yuvarlama ? stYuvarlamaIndirimi : stHediyeCekiIndirimi));
    t.FieldByName(QStringLiteral("DISC1CODE")).SetValue(strIndirimOzelkod);
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1);
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(IndirimAdi(iIndirimTipi, oran));
    t.FieldByName(QStringLiteral("RATE")).SetValue(TutarTipiMi(iIndirimTipi) ? R6(oran) : oran);
    t.FieldByName(QStringLiteral("DISCTYPE")).SetValue(0);
    double dovizTutari;
    if (yerel) {
        satirTutari = R2(satirTutari);
        dovizTutari = satirTutari;
        t.FieldByName(QStringLiteral("SELLCURRCODE")).SetValue(s.YerelParaBirimiKodu);
        t.FieldByName(QStringLiteral("SELLCURRRATE")).SetValue(1.0);
        t.FieldByName(QStringLiteral("SELLCURRTYPE")).SetValue(s.YerelParaBirimiTipi);
    } else {
        if (TutarTipiMi(iIndirimTipi)) {
            dovizTutari = R2(satirTutari);
            satirTutari = R2(DovizTutariniCevir(kur, satirTutari));
        } else {
            satirTutari = R2(satirTutari);
            dovizTutari = R2(BirimBasinaTutar(satirTutari, kur));
        }
        t.FieldByName(QStringLiteral("SELLCURRCODE")).SetValue(dovizKodu);
        t.FieldByName(QStringLiteral("SELLCURRRATE")).SetValue(kur);
        t.FieldByName(QStringLiteral("SELLCURRTYPE")).SetValue(dovizTipi);
    }
    t.FieldByName(QStringLiteral("TOTAL")).SetValue(satirTutari);
    t.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(dovizTutari);
    if (t.Post())
        belge.boolBelgedeIndirimVar = true;
    else
        t.Cancel();
    belge.Hesapla.Clear();
}

void SatirIndirimUygula(TSatisBelgesi &, double, double, const QString &, TIndirimTipleri, int)
{
}
