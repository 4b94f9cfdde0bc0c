#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

#include "db/Database.h"
#include "db/Query.h"

// The receive side of the head-office exchange: the heartbeat of this register,
// the job table the head office fills, and the write-back of a job's result.
// Every function here runs on a worker thread with connections of its own.

// Opens `query` on its connection with the macros expanded and a statement
// time-out of 136000 s (36000 s for BaglantidaSqlCalistir); true when rows came
// back. A failure gives false with the driver's message in `error` (empty when the
// result was merely empty).
bool BaglantidaSorguAc(const QString &sql, Query &query, const SqlParams &params = {},
                       QString *error = nullptr);
// Runs one statement the same way; true on success.
bool BaglantidaSqlCalistir(const QString &sql, Query &query, const SqlParams &params = {},
                           QString *error = nullptr);

// What one run of the receiver needs of the session, taken once so a worker
// never reads half-changed settings.
struct MerkezAlimAyarlari
{
    ConnectionSettings merkez; // BV_SQLPARAMS TYPE_ 2
    int sube = -1;             // BRANCH
    QString kasaKodu;          // KSCODE, blanks trimmed
    QString surum;             // major.minor.release of the program
};
MerkezAlimAyarlari MerkezAlimAyarlariniAl();

// Writes this register's row of CLNT_POSKS with the server's clock; false when
// the head office does not answer or fails before the row is written.
bool KasaSinyaliGonder(const MerkezAlimAyarlari &ayarlar, QString *error = nullptr);

// The text the heartbeat token enciphers: "branch;code;server time;version".
QString SinyalMetni(int sube, const QString &kasaKodu, const QString &sunucuZamani,
                    const QString &surum);

// Marks the new job `referans` taken (STATUS 2); `alindi` tells whether this call
// took it, false when another receiver was first. False on a database error.
bool IsiAl(Database &merkez, qint64 referans, bool &alindi, QString *error = nullptr);

// Whether the head office may hand a job of this type to the till.
bool AlinabilirIsTipi(int tip);

// Stages the data of one job from the head office; true with the reason in
// `error` when it failed.
using IsHazirlayici =
    std::function<bool(int tip, qint64 referans, Database &merkez, QString &error)>;
// Replaces the staging step (nullptr: the built-in one, which stages nothing).
void IsHazirlayiciKur(IsHazirlayici hazirlayici);
// Test hook: called when a poll has found a new job, before it claims it.
void IsBulununcaKur(std::function<void(qint64 referans)> kanca);

enum class YoklamaSonucu {
    MerkezYok,  // no heartbeat: nothing was polled
    IsYok,      // no job waits
    Hazirlandi, // a job's data is staged: the hand-off is set
    Basarisiz,  // the staging failed: the job is at 4
    Hata        // a database error; the hand-off is cleared
};
struct Yoklama
{
    YoklamaSonucu sonuc = YoklamaSonucu::MerkezYok;
    int tip = 255;
    qint64 referans = 0;
    QString hata;
};
// One poll: the heartbeat, then the oldest new job of this register (claimed so
// that no second receiver takes it too), else one left at 2 by an earlier run.
Yoklama MesajKontrolEt(const MerkezAlimAyarlari &ayarlar);

// Writes the result of the staged job `referans` back: 3, or 4 with the first 200
// characters of `hata`. False when the row could not be written (no row is not a failure).
bool VeriAlindiBilgisiniYaz(const ConnectionSettings &merkez, qint64 referans, bool hataOlusmadi,
                            const QString &hata, QString *error = nullptr);

// The result text of a failed job as the head office stores it.
QString SonucMetniniKes(const QString &text);

// Starts the write-back of the pending job on a worker of its own; it clears the
// hand-off and switches the poll on again in every case.
void TVeriAlindiBilgisiniMerkezeYaz(bool hataOlusmadi, const QString &hata);

// Shows when data was last received on the open sale screens (UI thread).
void SonVeriAlmaTarihiGoster();
// The sale screens hand in what writes their status bars (UI thread).
void SonVeriAlmaTarihiYaziciKur(std::function<void()> yazici);
