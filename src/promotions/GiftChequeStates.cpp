/*
 * Moves gift cheques between the states 0 (usable), 1 (used) and 2 (cancelled) at the head office,
 * and keeps two local traces of them: STATUS in BV_PUANLINE and a note per document in
 * BV_GIFTCHEQUEDOC. A save goes through KaydaBagliDegistir, which looks for the document's own
 * note, asks the head office through DurumDegistir, then updates the local rows, the caller's list
 * and the note, in that order. When a later cheque fails, HediyeCekiDegisiklikleriniGeriAl undoes
 * what the list holds, so a change must be in the list before any later step can fail. Cheques of
 * deleted payments are set back to 0 without a list.
 */
#include "GiftChequeStates.h"

#include "DocumentCodes.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "PromotionPorts.h"
#include "SalesDocument.h"
#include "Session.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Returns a reference to the port itself, not a copy, so a service installed later is seen by the
// next call. It can be empty, which DurumDegistir tests before calling it.
auto &Servis()
{
    return PromosyonPortlari().HediyeCekiDurumu;
}

constexpr int kIslemSuresiMs = 120000;

// Ulasilamadi means the probe failed and no change was sent; Reddedildi means the call went
// through but was not accepted; Hata means the service is not installed or its call failed. The
// callers treat the three differently.
enum class TCagriSonucu { Tamam, Ulasilamadi, Reddedildi, Hata };

// One state change behind its wait panel: the probe, then the operation.
TCagriSonucu DurumDegistir(const QString &panelMetni, int durum, const QString &cekNo)
{
    // The panel object lives until the return, so the notices the callers show come after it has
    // been destroyed.
    BeklemePaneliKapatici panel(panelMetni);
    if (!WebServisErisimKontrol())
        return TCagriSonucu::Ulasilamadi;
    // Starts as false, so a service that reports success without setting it counts as a refusal.
    bool kabul = false;
    if (!Servis() || !Servis()(durum, cekNo, kIslemSuresiMs, kabul))
        return TCagriSonucu::Hata;
    return kabul ? TCagriSonucu::Tamam : TCagriSonucu::Reddedildi;
}

// The state the local mirror holds for a cheque; `varsayilan` when it has none.
int YerelDurum(Database *db, const QString &cekNo, int stFicheRef, int varsayilan)
{
    if (!db)
        return varsayilan;
    Query q(*db);
    QString sql = S("SELECT STATUS FROM BV_PUANLINE XXNOLOCKXX WHERE TYPE_ = 2 AND CHEQUENO = :C");
    SqlParams p{{S("C"), cekNo}};
    // A receipt reference of 0 or less searches all the local rows of the number.
    if (stFicheRef > 0) {
        sql += S(" AND STFICHEREF = :R");
        p.insert(S("R"), stFicheRef);
    }
    // A failed read, no row and a NULL state all give the default. With several rows the one with
    // the lowest LOGICALREF decides.
    if (!q.OpenSql(sql + S(" ORDER BY LOGICALREF"), p) || q.IsEmpty() || q.FieldByIndex(0).IsNull())
        return varsayilan;
    return q.FieldByIndex(0).AsInteger();
}

// A null GUID must become an empty text, because an empty BelgeGuid is what switches the notes off
// in the methods below.
QString BelgeGuidMetni(const QUuid &guid)
{
    return guid.isNull() ? QString() : Dialect::GuidText(guid);
}

// The note of a cheque held by a document: false when it could not be read;
// `durum` -1 when there is none.
bool NotuOku(Database &db, const QString &cekNo, const QString &belgeGuid, int &durum,
             int &oncekiDurum, QString &hata)
{
    // Set before the read, so that -1 stands both for no note and for a failed read; the return
    // value tells them apart. Without a note `oncekiDurum` keeps the caller's value.
    durum = -1;
    Query q(db);
    if (!q.OpenSql(S("SELECT STATUS, PREVSTATUS FROM BV_GIFTCHEQUEDOC XXNOLOCKXX "
                     "WHERE CHEQUENO = :C AND DOCGUID = :G"),
                   {{S("C"), cekNo}, {S("G"), belgeGuid}})) {
        hata = q.LastError();
        return false;
    }
    if (!q.IsEmpty()) {
        q.First();
        durum = q.FieldByIndex(0).AsInteger();
        oncekiDurum = q.FieldByIndex(1).AsInteger();
    }
    return true;
}

bool NotuYaz(Database &db, const THediyeCekiDegisikligi &d, QString &hata)
{
    // A note left with another state (a put-back that did not reach the store)
    // gives way to the head office's answer just taken.
    if (!db.Exec(S("DELETE FROM BV_GIFTCHEQUEDOC WHERE CHEQUENO = :C AND DOCGUID = :G"),
                 {{S("C"), d.CekNo}, {S("G"), d.BelgeGuid}}, &hata))
        return false;
    return db.Exec(S("INSERT INTO BV_GIFTCHEQUEDOC (CHEQUENO, DOCGUID, KSCODE, STATUS, "
                     "PREVSTATUS, CREATEDDATE) VALUES (:C, :G, :K, :S, :P, :D)"),
                   {{S("C"), d.CekNo},
                    {S("G"), d.BelgeGuid},
                    {S("K"), Session().KSCODE},
                    {S("S"), d.YeniDurum},
                    {S("P"), d.OncekiDurum},
                    {S("D"), Clock::CurrentNow()}},
                   &hata);
}

// An empty GUID drops the notes of all documents for the cheque. On false the callers leave the
// head office's state as it is, so that state and note stay in step.
bool NotuSil(Database *db, const QString &cekNo, const QString &belgeGuid)
{
    if (!db)
        return true; // no store, no notes
    QString sql = S("DELETE FROM BV_GIFTCHEQUEDOC WHERE CHEQUENO = :C");
    SqlParams p{{S("C"), cekNo}};
    if (!belgeGuid.isEmpty()) {
        sql += S(" AND DOCGUID = :G");
        p.insert(S("G"), belgeGuid);
    }
    QString hata;
    if (db->Exec(sql, p, &hata))
        return true;
    WriteDebugLog(S("Hediye çeki notu silinemedi (") + cekNo + S("): ") + hata);
    return false;
}

// Changes one cheque during a save. A failure has shown its notice; the
// caller then puts back what was changed before.
bool KaydaBagliDegistir(const QString &panelMetni, THediyeCekiDegisikligi d, Database *db,
                        const QString &ulasilamadiMetni, THediyeCekiDegisiklikleri &degisiklikler)
{
    // With a GUID the store is required and a missing one stops the save; without a GUID the
    // change runs with no note, and `db` may be null.
    if (!d.BelgeGuid.isEmpty()) {
        int durum = -1, onceki = 0;
        QString hata;
        if (!db || !NotuOku(*db, d.CekNo, d.BelgeGuid, durum, onceki, hata)) {
            ShowNoticeMessage(Tr("Hediye çeki kaydı mağaza veritabanından okunamadı: %1. "
                                 "Bağlantıyı kontrol edip tekrar deneyiniz.\n%2")
                                  .arg(d.CekNo, hata));
            return false;
        }
        if (durum == d.YeniDurum) {
            // This document took it before a restart: the head office has it so.
            WriteDebugLog(S("Hediye çeki belgenin kendi çeki: ") + d.CekNo);
            // The previous state has to come from the note. After a restart the local row may
            // already hold 1, and putting that back would leave the cheque used; the note still
            // has the 0 from before the change.
            d.OncekiDurum = onceki;
            HediyeCekiYerelDurumunuYaz(db, d.CekNo, d.YeniDurum, d.STFICHEREF);
            degisiklikler.append(d);
            return true;
        }
    }
    switch (DurumDegistir(panelMetni, d.YeniDurum, d.CekNo)) {
    case TCagriSonucu::Tamam: {
        // The result is not looked at: the head office's answer decides, and a local row that
        // could not be updated does not stop the save.
        HediyeCekiYerelDurumunuYaz(db, d.CekNo, d.YeniDurum, d.STFICHEREF);
        // Appended before the note is written, so that a failed note leaves the change in the list
        // and the caller's put-back reaches it.
        degisiklikler.append(d);
        QString hata;
        if (!d.BelgeGuid.isEmpty() && !NotuYaz(*db, d, hata)) {
            // Without the note a restart would find the cheque spent by nobody
            // it knows: the change goes back with the others.
            WriteDebugLog(S("Hediye çeki notu yazılamadı (") + d.CekNo + S("): ") + hata);
            degisiklikler.last().BelgeGuid.clear(); // no note to drop before the put-back
            ShowNoticeMessage(Tr("Hediye çeki kaydı mağaza veritabanına yazılamadı: %1. "
                                 "Bağlantıyı kontrol edip tekrar deneyiniz.\n%2")
                                  .arg(d.CekNo, hata));
            return false;
        }
        return true;
    }
    case TCagriSonucu::Ulasilamadi:
        // The caller supplies this text because a payment has to be deleted before the save can go
        // on, while a return has none to delete.
        ShowNoticeMessage(ulasilamadiMetni);
        return false;
    case TCagriSonucu::Reddedildi:
        // Another till may just have spent it: never take it twice.
        ShowNoticeMessage(Tr("Hediye çeki merkezde kabul edilmedi: %1. Hediye çeki "
                             "ödemesi silinmelidir.")
                              .arg(d.CekNo));
        return false;
    case TCagriSonucu::Hata:
        ShowNoticeMessage(Tr("Hediye çeki merkeze iletilemedi: %1.").arg(d.CekNo));
        return false;
    }
    return false;
}

} // namespace

bool HediyeCekiYerelDurumunuYaz(Database *db, const QString &cekNo, int durum, int stFicheRef)
{
    if (!db)
        return false;
    // TYPE_ 2 marks the gift-cheque rows of BV_PUANLINE. The result tells whether the statement
    // ran, not whether a row matched, so a cheque with no local row is no failure.
    QString sql = S("UPDATE BV_PUANLINE SET STATUS = :S WHERE CHEQUENO = :C AND TYPE_ = 2");
    SqlParams p{{S("S"), durum}, {S("C"), cekNo}};
    if (stFicheRef > 0) {
        sql += S(" AND STFICHEREF = :R");
        p.insert(S("R"), stFicheRef);
    }
    QString hata;
    return db->Exec(sql, p, &hata);
}

bool HediyeCekliOdemeVarsaUpdateEt(TSatisBelgesi &belge, THediyeCekiDegisiklikleri &degisiklikler,
                                   const QUuid &belgeGuid)
{
    // Emptied first, because a put-back undoes everything in the list and must not meet changes of
    // an earlier save.
    degisiklikler.clear();
    Database *db = belge.LokalBaglanti();
    const int yeniDurum = IadeBelgeTipiMi(belge.FBelgeTipi) ? 2 : 1;
    MemTable &o = belge.dxMemOdeme;
    const int fTip = o.FieldIndex(S("TYPE_"));
    const int fSeri = o.FieldIndex(S("SERIALNO"));
    // Without a TYPE_ column the loop does not run and the save goes on with an empty list.
    for (int row = 0; fTip >= 0 && row < o.RecordCount(); ++row) {
        if (o.ValueAt(row, fTip).toInt() != otHediyeCeki)
            continue;
        THediyeCekiDegisikligi d;
        d.CekNo = o.ValueAt(row, fSeri).toString().trimmed();
        d.YeniDurum = yeniDurum;
        // When the local rows don't know the cheque, the state assumed is the one that normally
        // comes before the new one: 0 before a sale's 1, 1 before a return's 2. STFICHEREF stays
        // 0, so all local rows of the number follow.
        d.OncekiDurum = YerelDurum(db, d.CekNo, 0, yeniDurum == 1 ? 0 : 1);
        d.BelgeGuid = BelgeGuidMetni(belgeGuid);
        if (!KaydaBagliDegistir(Tr("Hediye çek ödemesi merkeze iletiliyor. Lütfen bekleyin..."), d,
                                db,
                                Tr("Merkeze bağlantı kurulamadı. Hediye çeki ödemesi "
                                   "silinmelidir."),
                                degisiklikler)) {
            // The failed cheque is in the list only if the head office had taken it and its note
            // failed; otherwise just the earlier ones go back.
            HediyeCekiDegisiklikleriniGeriAl(degisiklikler, db);
            return false;
        }
    }
    return true;
}

bool HediyeCekliIadeEt(TSatisBelgesi &belge, int iIadeEdilenFisReferansi,
                       THediyeCekiDegisiklikleri &degisiklikler, const QUuid &belgeGuid)
{
    degisiklikler.clear();
    Database *db = belge.LokalBaglanti();
    if (!db)
        return false;
    // Both reads fill this list before the first change, so a failed read stops the return with
    // nothing to put back.
    QList<THediyeCekiDegisikligi> yapilacaklar;
    Query q(*db);
    if (!q.OpenSql(S("SELECT PL.CHEQUENO, PL.STATUS FROM BV_PUANLINE PL XXNOLOCKXX "
                     "WHERE PL.STFICHEREF = :R AND PL.TYPE_ = 2 ORDER BY PL.LOGICALREF"),
                   {{S("R"), iIadeEdilenFisReferansi}})) {
        ShowNoticeMessage(HataMetni(q.LastError()));
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString no = q.FieldByIndex(0).AsString().trimmed();
        // A cheque the receipt earned: its own STATUS is the state to go back to, and the local
        // update stays within this receipt's rows.
        if (!no.isEmpty())
            yapilacaklar.append({no, q.FieldByIndex(1).AsInteger(), 2, iIadeEdilenFisReferansi,
                                 BelgeGuidMetni(belgeGuid)});
    }
    // Only gift-cheque payments carry a cheque number; a customer cheque's
    // serial number is no business of the head office's cheques.
    if (!q.OpenSql(S("SELECT PL.SERIALNO FROM BV_STPAYMENT PL XXNOLOCKXX "
                     "WHERE PL.STFICHEREF = :R AND PL.TYPE_ = 6 ORDER BY PL.LOGICALREF"),
                   {{S("R"), iIadeEdilenFisReferansi}})) {
        ShowNoticeMessage(HataMetni(q.LastError()));
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString no = q.FieldByIndex(0).AsString().trimmed();
        // A cheque the receipt was paid with was earned on some other receipt, if it has a local
        // row at all. So STFICHEREF is 0, and the previous state is looked up by number, 1 when
        // unknown.
        if (!no.isEmpty())
            yapilacaklar.append({no, YerelDurum(db, no, 0, 1), 2, 0, BelgeGuidMetni(belgeGuid)});
    }
    for (const THediyeCekiDegisikligi &d : yapilacaklar) {
        // Cancelled already, unless this return did it before a restart: then
        // it is the return's own change, to be put back with the others.
        if (d.OncekiDurum == 2 && BelgeninHediyeCekiDurumu(db, d.CekNo, belgeGuid) != 2)
            continue;
        if (!KaydaBagliDegistir(Tr("Hediye çeki iade ediliyor. Lütfen bekleyin..."), d, db,
                                Tr("Merkeze bağlantı kurulamadı."), degisiklikler)) {
            HediyeCekiDegisiklikleriniGeriAl(degisiklikler, db);
            return false;
        }
    }
    return true;
}

bool HediyeCekiOdemeleriniIptalEt(const QStringList &cekNolari, Database *db)
{
    bool sonuc = true;
    for (const QString &cekNo : cekNolari) {
        // A usable cheque is no document's: its notes go before the change.
        if (!NotuSil(db, cekNo, QString())) {
            // The cheque is not made usable while a note still ties it to a document; the
            // remaining numbers are still tried.
            sonuc = false;
            continue;
        }
        switch (
            DurumDegistir(Tr("Hediye çeki ödeme iptal ediliyor. Lütfen bekleyin..."), 0, cekNo)) {
        case TCagriSonucu::Tamam:
            HediyeCekiYerelDurumunuYaz(db, cekNo, 0);
            break;
        case TCagriSonucu::Ulasilamadi:
            ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
            return false;
        // A refusal counts as handled: the local rows keep their state and the result is not
        // lowered.
        case TCagriSonucu::Reddedildi:
            break;
        case TCagriSonucu::Hata:
            sonuc = false;
            break;
        }
    }
    return sonuc;
}

void HediyeCekiDegisiklikleriniGeriAl(THediyeCekiDegisiklikleri &degisiklikler, Database *db)
{
    QStringList kalanlar;
    // A signed index is needed, since the loop ends when it falls below 0; an empty list starts at
    // -1 and is skipped.
    for (qsizetype i = degisiklikler.size() - 1; i >= 0; --i) {
        const THediyeCekiDegisikligi &d = degisiklikler[i];
        // The note goes first: one left behind a put-back would let the
        // document skip the head office with a cheque it no longer holds.
        const bool notlu = !d.BelgeGuid.isEmpty();
        if (notlu && !NotuSil(db, d.CekNo, d.BelgeGuid)) {
            // The loop runs backwards, so prepending names the cheques in the order in which they
            // were changed.
            kalanlar.prepend(d.CekNo);
            continue;
        }
        if (DurumDegistir(Tr("Hediye çeki durumu geri alınıyor. Lütfen bekleyin..."), d.OncekiDurum,
                          d.CekNo) == TCagriSonucu::Tamam) {
            HediyeCekiYerelDurumunuYaz(db, d.CekNo, d.OncekiDurum, d.STFICHEREF);
        } else {
            QString hata;
            // The head office still holds the new state, so the note just dropped is written
            // again; a later run of the same document then recognises the cheque as its own. An
            // entry gets its GUID past KaydaBagliDegistir only with a store, hence `*db`.
            if (notlu && !NotuYaz(*db, d, hata))
                WriteDebugLog(S("Hediye çeki notu yazılamadı (") + d.CekNo + S("): ") + hata);
            kalanlar.prepend(d.CekNo);
        }
    }
    degisiklikler.clear();
    if (!kalanlar.isEmpty())
        ShowNoticeMessage(Tr("Hediye çeki durumu merkezde geri alınamadı: %1. Merkeze "
                             "bildiriniz.")
                              .arg(kalanlar.join(S(", "))));
}

int BelgeninHediyeCekiDurumu(Database *db, const QString &cekNo, const QUuid &belgeGuid)
{
    int durum = -1, onceki = 0;
    QString hata;
    if (!db || belgeGuid.isNull() ||
        !NotuOku(*db, cekNo, BelgeGuidMetni(belgeGuid), durum, onceki, hata))
        return -1;
    return durum;
}
