#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/Database.h"

// The copy of the store's completed and cancelled documents into the head-office
// database: header, payments, lines and serial numbers, each document in one
// head-office transaction, then marked ISSEND = 1 in the store. It runs on the
// send till's worker thread with connections of its own and shows nothing: the
// state lives in ISSEND, and the next run is the only retry.

// What one run needs of the session, taken once.
struct MerkezAktarimAyarlari
{
    bool tanimli = false;      // the four head-office values of BV_SQLPARAMS TYPE_ 2 are set
    ConnectionSettings merkez; // the head-office connection built from them
};
MerkezAktarimAyarlari MerkezAktarimAyarlariniAl();

// What one run did.
struct MerkezAktarimSonucu
{
    int kopyalanan = 0;  // copied and committed at the head office
    int bulunan = 0;     // already there: not copied again
    int isaretlenen = 0; // marked ISSEND = 1
    int ertelenen = 0;   // not marked while a save held the store: a later run marks them
    bool hataOldu = false;
    QString hata; // what ended the run; for tests, never shown or logged
};

// The documents one run takes at most, oldest first.
constexpr int kMerkezeBirSeferdeGonderilen = 50;

// The gate (not closing, no apply running, `terminalAdi` is SETINFOTERMINAL),
// a store connection of the run's own and one run over it. False only when
// that connection could not be opened.
bool MerkezVeritabaninaAktar(const QString &terminalAdi);

// One run over the oldest unsent documents of the store `magaza`: nothing when
// the program closes or the head office is not set or does not answer. An error
// ends the run; the documents committed before it keep their marks.
MerkezAktarimSonucu MerkezeFisleriGonder(Database &magaza, const MerkezAktarimAyarlari &ayarlar);

// The rows of one document, copied from the store into the head office; the
// line map lives here, in memory.
class TMerkezBelgeKopyasi
{
public:
    TMerkezBelgeKopyasi(Database &magaza, Database &merkez);

    // True when the question was answered; `var` tells whether the head office
    // holds a header with this CONTROLGUID.
    bool MerkezdeBelgeVarMi(const QVariant &guid, bool &var);
    // Header, payments, lines and serial numbers of the store document
    // `referans` in one head-office transaction; false rolls it all back.
    bool BelgeyiMerkezeYaz(qint64 referans);

    bool BelgeBasliginiMerkezeYaz(qint64 referans, qint64 &merkezReferansi);
    bool BelgeOdemeleriniMerkezeYaz(qint64 referans, qint64 merkezReferansi);
    bool BelgeSatirlariniMerkezeYaz(qint64 referans, qint64 merkezReferansi);

    const QString &Hata() const { return m_hata; }

private:
    bool OdemeSutunlariniBul();
    bool Hatali(const QString &hata);

    Database &m_magaza;
    Database &m_merkez;
    // The payment columns both sides have, found once per run.
    QStringList m_odemeSutunlari;
    QString m_hata;
};

// Test hook: called after a document's head-office commit and before its store
// mark, on the worker thread; nullptr restores the built-in one, which holds the
// worker there while the file RUVO_TEST_HOLD_AFTER_COPY names exists (the
// window-system tests kill the till at that moment).
void MerkezKopyasiSonrasiKancaKur(std::function<void(qint64 referans)> kanca);
