#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "CustomerSearch.h"

class MemTable;

// The head-office calls of the item screens; the exchange library installs
// them at start-up, until then every call is unreachable. Each probes with
// `probeMs`, then calls the operation with `islemMs` and hands back the whole
// SOAP answer; a failed operation leaves its reason in `hata`. They may run on
// a worker thread: each call has a client of its own.
struct TMalzemeMerkezServisleri
{
    std::function<TMerkezCagriSonucu(int probeMs, int islemMs, const QString &itemRef,
                                     const QString &variantRef, const QString &ambar,
                                     QByteArray &yanit, QString &hata)>
        LogodanMalzemeBakiyeGetir;
    std::function<TMerkezCagriSonucu(int probeMs, int islemMs, const QString &itemRef,
                                     const QString &variantRef, const QString &isyeri,
                                     QByteArray &yanit, QString &hata)>
        LogodanMalzemeHareketGetir;
    std::function<TMerkezCagriSonucu(int probeMs, int islemMs, const QString &itemRef,
                                     const QString &ambar, int belgeTipi, QByteArray &yanit,
                                     QString &hata)>
        LogodanSeriNoGirisHaretleriGetir;
};
void MalzemeMerkezServisleriniKur(TMalzemeMerkezServisleri servisler);
TMalzemeMerkezServisleri MalzemeMerkezServisleri();

// The rows of a DataSet answer (envelope, body, response, result, data set),
// every column as text; a missing level gives no rows.
int MerkezYanitSatirlariniOku(const QByteArray &yanit, MemTable &hedef);
