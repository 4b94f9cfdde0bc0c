#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class Database;
class TSatisBelgesi;

// The head office's state change of a cheque comes through PromotionPorts.h.

// A state the head office took for a cheque during a save, with the state it
// had before, so that a save that does not happen can put it back.
struct THediyeCekiDegisikligi
{
    QString CekNo;
    int OncekiDurum = 0;
    int YeniDurum = 0;
    int STFICHEREF = 0; // the local rows of this receipt only; 0 every row of the number
    QString BelgeGuid;  // the document that holds the change in BV_GIFTCHEQUEDOC; empty none
};
using THediyeCekiDegisiklikleri = QList<THediyeCekiDegisikligi>;

// Every gift-cheque payment (`TYPE_` 6) of the open document becomes used (1,
// a sale) or cancelled (2, a return) at the head office, then in the local rows.
// The first cheque that cannot be changed (head office down, refusing or
// failing) stops the save with its notice, and the states already changed are
// put back. On success `degisiklikler` holds what was changed.
// With the document's control GUID each change is noted under it in the store
// (a failed note stops the save like a failed change), and a cheque the
// document already took that way, in a run before a restart, is not asked for
// again: the head office would refuse it as spent. A cheque another document
// took is asked for, and refused.
bool HediyeCekliOdemeVarsaUpdateEt(TSatisBelgesi &belge, THediyeCekiDegisiklikleri &degisiklikler,
                                   const QUuid &belgeGuid = QUuid());

// The quick return of receipt `iIadeEdilenFisReferansi`: the cheques it earned
// and those it was paid with (gift-cheque payments only) become cancelled, with
// the same stop, put-back and notes as above.
bool HediyeCekliIadeEt(TSatisBelgesi &belge, int iIadeEdilenFisReferansi,
                       THediyeCekiDegisiklikleri &degisiklikler, const QUuid &belgeGuid = QUuid());

// The payments of the open document were deleted: their cheques become usable
// again, one by one, until the head office stops answering; a usable cheque
// is no document's any more. True when every number was handled.
bool HediyeCekiOdemeleriniIptalEt(const QStringList &cekNolari, Database *db);

// Puts back the states of `degisiklikler` (last first) at the head office and
// locally, and drops their notes; the numbers that could not be put back are
// named in a notice and keep their notes. The list is emptied.
void HediyeCekiDegisiklikleriniGeriAl(THediyeCekiDegisiklikleri &degisiklikler, Database *db);

// The local mirror of a cheque's state: every gift-cheque row of that number,
// or only those of one receipt. False when the update failed.
bool HediyeCekiYerelDurumunuYaz(Database *db, const QString &cekNo, int durum, int stFicheRef = 0);

// The state the document `belgeGuid` gave the cheque at the head office, from
// its note; -1 when it holds none (or the note cannot be read).
int BelgeninHediyeCekiDurumu(Database *db, const QString &cekNo, const QUuid &belgeGuid);
