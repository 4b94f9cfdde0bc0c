#pragma once

#include <QString>
#include <QtGlobal>

#include "Port.h"

class MemTable;
class QWidget;

// What the devices need of the libraries around them. Each port is filled by
// the registration routine named beside it, which main and the tests that need
// it call; one asked for before it is filled is reported (Port.h).
struct TCihazPortlari
{
    // devices (CihazlariKaydet): the core's CheckUserRight for the device
    // menus' rights; true when the right is denied. Tests put their own in.
    Port<bool(qint16 right, bool force, bool showMessage)> CheckUserRight{"CheckUserRight", true};
    // core screens (CoreEkranlariniKaydet): the pictures and fonts of a menu's
    // label buttons.
    Port<void(QWidget *form)> ButonlariHazirla{"CoreButonlariniHazirla"};

    // device screens (CihazEkranlariniKaydet): the blank slip of drawer kind 5,
    // which only the widget side can print.
    Port<void()> BosFisYazdir{"BosFisYazdir"};
    // device screens (CihazEkranlariniKaydet): the loyalty service's calls
    // behind their wait forms, as TformUmicoGetBalance.UmicoBakiyesiGetir and
    // TformECRPrintUmico.UmicoBelgesiGonder take them.
    Port<bool(const QString &strKartNo, double &fltPuan)> UmicoBakiyesiGetir{
        "TformUmicoGetBalance.UmicoBakiyesiGetir", false};
    Port<bool(int iBelgeTipi, MemTable &satirlar, MemTable &odemeler, const QString &strKartNo,
              const QString &strIadeSiparisExtId, bool boolPuanHarca, QString &strExtId,
              QString &strGuid, double &fltParaIadesi, double &fltBirikenSayi, QString &strHata)>
        UmicoBelgesiGonder{"TformECRPrintUmico.UmicoBelgesiGonder", false};
};
TCihazPortlari &CihazPortlari();

// True when `right` is denied on a device menu.
bool CihazMenuYetkisiYok(qint16 right);
