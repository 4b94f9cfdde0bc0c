#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "EInvoiceUsers.h"
#include "Port.h"

// What the core needs of the libraries above it. Each is filled by the
// registration routine of the library that provides it (named beside it),
// which main and the tests that need it call; one asked for before it is filled
// is reported (Port.h).

// core screens (CoreEkranlariniKaydet): asks a supervisor's password for a right
// that needs one; true when one was given.
void YetkiliSifreSorusunuKur(std::function<bool(qint16 rightNumber)> soru);

// exchange (EntegrasyonServisleriniKur): whether the integration web service
// answers within `timeoutMs`.
using WebServisProbu = std::function<bool(int timeoutMs)>;
void WebServisProbunuKur(WebServisProbu probe);

// pickers' dialogs (OdemeVeSecimEkranlariniKaydet): (item ref, variant ref, out
// head office unreachable) → balance, as the modal balance query window
// `TformMalzemeBakiyeSorgula.fnBakiyeSorgula` gives it.
using MerkezBakiyeSorgusu = std::function<double(int itemRef, int variantRef, bool &unreachable)>;
void MerkezBakiyeSorgusunuKur(MerkezBakiyeSorgusu query);

// exchange (EntegrasyonServisleriniKur): getUserListNew of the postbox service.
void PostaKutusuServisiniKur(PostaKutusuListesiGetir call);

// exchange (EntegrasyonServisleriniKur): the work of the exchange timers. The
// four bodies run on worker threads and never touch a widget;
// AlinanVerileriIsle runs on the UI thread and answers true when the staged
// data was applied.
struct TVeriAlisverisiGovdeleri
{
    Port<void()> TMesajKontrolThread{"TMesajKontrolThread"};
    Port<void()> TVeriGonderThreadMerkezDB{"TVeriGonderThreadMerkezDB"};
    Port<void()> TVeriGonderThread{"TVeriGonderThread"};
    Port<void()> TVeriGonderThreadEArsiv{"TVeriGonderThreadEArsiv"};
    Port<bool()> AlinanVerileriIsle{"AlinanVerileriIsle", false};
};
TVeriAlisverisiGovdeleri &VeriAlisverisiGovdeleri();

// core screens (CoreEkranlariniKaydet) and sales (SatisEkranlariniKaydet): what
// the apply timer asks of the sale screens. A question nobody answers counts as
// "no such screen" and is logged.
struct TSatisEkraniDenetimleri
{
    std::function<bool()> SatisEkraniVarMi;
    std::function<bool()> SatisEkraniIslemBostami;
    std::function<bool()> TaksitEkraniVarMi;
    std::function<bool()> TaksitEkraniIslemBostami;
    std::function<bool()> MusteriKartiEkraniAcikMi;
    // Replaces the message memo of the sales (or else the installment) screen.
    std::function<void(bool satisEkrani, const QStringList &satirlar)> MesajMemosunuYaz;
};
TSatisEkraniDenetimleri &SatisEkraniDenetimleri();

// devices (CihazlariKaydet): ends the device workers and the fiscal server
// program this till started.
struct TCorePortlari
{
    Port<void()> MaliSunucuIsleriniBitir{"MaliSunucuIsleriniBitir"};
};
TCorePortlari &CorePortlari();
