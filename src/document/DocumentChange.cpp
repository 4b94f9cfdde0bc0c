/*
 * Guards one change to the open sale so that its memory tables and the store succeed or fail
 * together. The constructor opens a transaction and takes snapshots, Tamamla writes the collected
 * line changes and commits, and a guard destroyed without a successful Tamamla rolls everything
 * back. Inside a transaction that is already open it takes no snapshot and leaves the commit or
 * rollback to whoever opened it.
 */
#include "DocumentChange.h"

#include "MessageHelpers.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "db/Database.h"

namespace {

// Rises only when a guard opens its own transaction, not when it joins one or works without a
// store.
quint64 g_islemNumarasi = 0;

MemTable::Snapshot Al(MemTable &t)
{
    return t.Active() ? t.TakeSnapshot() : MemTable::Snapshot();
}

void Geri(MemTable &t, const MemTable::Snapshot &s)
{
    if (t.Active())
        t.RestoreSnapshot(s);
}

} // namespace

TBelgeDegisikligi::TBelgeDegisikligi(TSatisBelgesi &belge, Kapsam kapsam)
    : m_belge(belge)
    , m_db(belge.LokalBaglanti())
    , m_kapsam(kapsam)
{
    MemTable &t = m_belge.dxMemSatis;
    t.DisableControls();
    if (m_db && !m_db->InTransaction()) {
        if (!m_db->BeginTransaction(true)) {
            ShowWarningMessage(HataMetni(m_db->LastError()));
            // Marks the guard as finished, so Tamamla gives false and the destructor does nothing.
            // The controls are enabled here because Bitir will not run.
            m_bitti = true;
            t.EnableControls();
            return;
        }
        m_kendiIslemi = true;
        ++g_islemNumarasi;
        Yedekle();
        // Leftover pending writes are dropped before collecting starts; otherwise they would be
        // committed with this change.
        m_belge.BekleyenSatirGuncellemeleri.clear();
        m_belge.BekleyenSatirSilmeleri.clear();
        BekleyenSatirEklemeleriniBirak(m_belge);
        m_belge.SatirGuncellemeleriBiriktir = true;
    } else if (!m_db) {
        // Without a store there is no journal to keep in step, only memory.
        m_kendiIslemi = true;
        Yedekle();
    }
    m_basladi = true;
}

quint64 TBelgeDegisikligi::IslemNumarasi()
{
    return g_islemNumarasi;
}

void TBelgeDegisikligi::Yedekle()
{
    m_satirlar = m_belge.dxMemSatis.TakeSnapshot();
    m_indirimVar = m_belge.boolBelgedeIndirimVar;
    m_masrafVar = m_belge.boolBelgedeMasrafVar;
    // The payment tables and values are copied only for a change of payments; for other scopes
    // GeriAl leaves them as the recalculation makes them.
    if (m_kapsam != Kapsam::Odemeler)
        return;
    m_odeme.odemeler = Al(m_belge.dxMemOdeme);
    m_odeme.toplamlar = Al(m_belge.dxMemTotals);
    m_odeme.dovizGrid = Al(m_belge.dxMemDovizGrid);
    m_odeme.puanHarca = Al(m_belge.dxMemPuanHarca);
    m_odeme.taksit = m_belge.boolTaksitHareketiVarMi;
    m_odeme.puanIskOrani = m_belge.fltPuanIskOrani;
    m_odeme.puanIskTutari = m_belge.fltPuanIskTutari;
}

// Covers early returns and exceptions: whatever was not completed is undone.
TBelgeDegisikligi::~TBelgeDegisikligi()
{
    if (!m_bitti)
        GeriAl();
}

bool TBelgeDegisikligi::Tamamla()
{
    if (m_bitti)
        return false;
    if (m_kendiIslemi && m_db) {
        // Collecting ends before the pending updates are written out.
        m_belge.SatirGuncellemeleriBiriktir = false;
        QString hata;
        // A payment is never committed over a row its journal write lost on the way.
        if (m_kapsam == Kapsam::Odemeler && !m_db->TransactionError().isEmpty()) {
            // The text is copied before GeriAl, whose rollback also uses the connection. The
            // message comes last, when the sale is already restored.
            hata = m_db->TransactionError();
            GeriAl();
            ShowWarningMessage(HataMetni(hata));
            return false;
        }
        // The commit goes with the last writes when it can; else on its own.
        bool onaylandi = true;
        if (!BekleyenSatirGuncellemeleriniYaz(m_belge, *m_db, hata, &onaylandi) ||
            (!onaylandi && !m_db->Commit())) {
            if (hata.isEmpty())
                hata = m_db->LastError();
            GeriAl();
            ShowWarningMessage(HataMetni(hata));
            return false;
        }
        // The kept line went with the commit.
        if (m_belge.TutulanSatirDegisiklikte)
            m_belge.TutulanSatir.reset();
    }
    Bitir();
    return true;
}

void TBelgeDegisikligi::GeriAl()
{
    if (m_bitti)
        return;
    if (m_kendiIslemi) {
        // The store is rolled back before memory is restored, so the recalculation below no longer
        // runs inside the failed transaction.
        if (m_db)
            m_db->Rollback();
        m_belge.dxMemSatis.RestoreSnapshot(m_satirlar);
        m_belge.boolBelgedeIndirimVar = m_indirimVar;
        m_belge.boolBelgedeMasrafVar = m_masrafVar;
        // The calculator is cleared first, so the totals are built from the restored lines and not
        // from values of the undone change.
        m_belge.Hesapla.Clear();
        m_belge.GenelToplamHesapla();
        if (m_kapsam == Kapsam::Odemeler) {
            // After the totals, which the lines rebuild without their payments.
            Geri(m_belge.dxMemOdeme, m_odeme.odemeler);
            Geri(m_belge.dxMemTotals, m_odeme.toplamlar);
            Geri(m_belge.dxMemDovizGrid, m_odeme.dovizGrid);
            Geri(m_belge.dxMemPuanHarca, m_odeme.puanHarca);
            m_belge.boolTaksitHareketiVarMi = m_odeme.taksit;
            m_belge.fltPuanIskOrani = m_odeme.puanIskOrani;
            m_belge.fltPuanIskTutari = m_odeme.puanIskTutari;
        }
    } else if (m_belge.dxMemSatis.IsEditing()) {
        // In a joined transaction only the unposted edit is dropped; lines already posted stay as
        // they are.
        m_belge.dxMemSatis.Cancel();
    }
    Bitir();
}

// Ends the guard on success and on undo alike, and releases the DisableControls of the
// constructor. Pending lists are cleared only by the guard that started them, so a joined one
// leaves the outer change's writes in place.
void TBelgeDegisikligi::Bitir()
{
    m_bitti = true;
    if (m_kendiIslemi) {
        m_belge.SatirGuncellemeleriBiriktir = false;
        m_belge.BekleyenSatirGuncellemeleri.clear();
        m_belge.BekleyenSatirSilmeleri.clear();
        BekleyenSatirEklemeleriniBirak(m_belge);
    }
    m_belge.dxMemSatis.EnableControls();
}
