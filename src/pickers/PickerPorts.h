#pragma once

#include <QByteArray>
#include <QString>

#include "CustomerSearch.h"
#include "Port.h"

// What the look-ups need of the libraries above them: the head-office calls,
// which the exchange library fills in its registration routine
// (EntegrasyonServisleriniKur) and tests put their own into. One asked for
// before it is filled is reported (Port.h) and counts as unreachable.

// The customer calls; each raw reply is the whole SOAP answer as received.
struct TMusteriMerkezServisleri
{
    Port<TMerkezCagriSonucu(const QString &faturaNo, QString &cevap)>
        FaturaNoyaGoreCariReferansiGetir{"FaturaNoyaGoreCariReferansiGetir",
                                         TMerkezCagriSonucu::Ulasilamadi};
    Port<TMerkezCagriSonucu(const QString &vergiNo, QByteArray &yanit)> LogodanCariListesiGetir{
        "LogodanCariListesiGetir", TMerkezCagriSonucu::Ulasilamadi};
    Port<TMerkezCagriSonucu(const QString &vergiNo, QByteArray &yanit)> TarvoEInvUsersGetir{
        "TarvoEInvUsersGetir", TMerkezCagriSonucu::Ulasilamadi};
};
TMusteriMerkezServisleri &MusteriMerkezServisleri();

// The item calls. Each probes with `probeMs`, then calls the operation with
// `islemMs` and hands back the whole SOAP answer; a failed operation leaves its
// reason in `hata`. They may run on a worker thread: each call has a client of
// its own, and a worker takes a copy (MalzemeMerkezServisleriKopyasi).
struct TMalzemeMerkezServisleri
{
    Port<TMerkezCagriSonucu(int probeMs, int islemMs, const QString &itemRef,
                            const QString &variantRef, const QString &ambar, QByteArray &yanit,
                            QString &hata)>
        LogodanMalzemeBakiyeGetir{"LogodanMalzemeBakiyeGetir", TMerkezCagriSonucu::Ulasilamadi};
    Port<TMerkezCagriSonucu(int probeMs, int islemMs, const QString &itemRef,
                            const QString &variantRef, const QString &isyeri, QByteArray &yanit,
                            QString &hata)>
        LogodanMalzemeHareketGetir{"LogodanMalzemeHareketGetir", TMerkezCagriSonucu::Ulasilamadi};
    Port<TMerkezCagriSonucu(int probeMs, int islemMs, const QString &itemRef, const QString &ambar,
                            int belgeTipi, QByteArray &yanit, QString &hata)>
        LogodanSeriNoGirisHaretleriGetir{"LogodanSeriNoGirisHaretleriGetir",
                                         TMerkezCagriSonucu::Ulasilamadi};
};
// Fills the item calls at once (under the lock the workers' copies take).
void MalzemeMerkezServisleriniKur(const TMalzemeMerkezServisleri &servisler);
TMalzemeMerkezServisleri MalzemeMerkezServisleriKopyasi();
