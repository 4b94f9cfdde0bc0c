#pragma once

#include <QString>

// What every receipt and cancelled-receipt print is given: the receipt and the
// figures the saving screen holds (0 where it holds none). Named members, so
// no caller depends on an argument order.
struct TFisYazdirmaBilgisi
{
    int iFisReferansi = 0;                    // LOGICALREF of BV_STFICHE
    bool boolVarsayilanDizaynKontrolu = true; // the default design may print without asking
    QString strAciklama;                      // USERDESCRIPTION
    QString strSonFisYazdirAciklamasi;        // LASTDOCPRINTDESCR; the cancel slip has none
    double fltKazanilanPuan = 0, fltKazanilanPuanTL = 0;
    double fltMevcutPuan = 0, fltMevcutPuanTL = 0;
    double fltToplamPuan = 0, fltToplamPuanTL = 0;
    double fltCariBakiyeOnceki = 0, fltCariBakiyeGuncel = 0;
};
