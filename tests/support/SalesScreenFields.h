#pragma once

#include <QString>

#include "PaymentPorts.h"

// The sales screen as the payments see it when none is open: the card number
// given, no balance text, no risk limit, and the gift card on its document.
inline void SatisEkraniAlanlariniDoldur(const QString &kartNo = QString())
{
    TOdemePortlari &p = OdemePortlari();
    p.SatisEkraniAcik.Fill([] { return false; });
    p.MusteriKartNo.Fill([kartNo] { return kartNo; });
    p.CariBakiyeMetni.Fill([] { return QString(); });
    p.CariRiskLimiti.Fill([] { return 0.0; });
}

// Back to no fields at all (a port asked for then is reported).
inline void SatisEkraniAlanlariniBosalt()
{
    TOdemePortlari &p = OdemePortlari();
    p.SatisEkraniAcik.Fill({});
    p.MusteriKartNo.Fill({});
    p.CariBakiyeMetni.Fill({});
    p.CariRiskLimiti.Fill({});
}
