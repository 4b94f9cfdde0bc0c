#include "DocumentChange.h"

#include "MessageHelpers.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "db/Database.h"

TBelgeDegisikligi::TBelgeDegisikligi(TSatisBelgesi &belge)
    : m_belge(belge)
    , m_db(belge.LokalBaglanti())
{
    MemTable &t = m_belge.dxMemSatis;
    t.DisableControls();
    if (m_db && !m_db->InTransaction()) {
        if (!m_db->BeginTransaction()) {
            ShowWarningMessage(HataMetni(m_db->LastError()));
            m_bitti = true;
            t.EnableControls();
            return;
        }
        m_kendiIslemi = true;
        m_satirlar = t.TakeSnapshot();
        m_indirimVar = m_belge.boolBelgedeIndirimVar;
        m_masrafVar = m_belge.boolBelgedeMasrafVar;
        m_belge.BekleyenSatirGuncellemeleri.clear();
        m_belge.SatirGuncellemeleriBiriktir = true;
    } else if (!m_db) {
        // Without a store there is no journal to keep in step, only memory.
        m_kendiIslemi = true;
        m_satirlar = t.TakeSnapshot();
        m_indirimVar = m_belge.boolBelgedeIndirimVar;
        m_masrafVar = m_belge.boolBelgedeMasrafVar;
    }
    m_basladi = true;
}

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
        m_belge.SatirGuncellemeleriBiriktir = false;
        QString hata;
        if (!BekleyenSatirGuncellemeleriniYaz(m_belge, *m_db, hata) || !m_db->Commit()) {
            if (hata.isEmpty())
                hata = m_db->LastError();
            GeriAl();
            ShowWarningMessage(HataMetni(hata));
            return false;
        }
    }
    Bitir();
    return true;
}

void TBelgeDegisikligi::GeriAl()
{
    if (m_bitti)
        return;
    if (m_kendiIslemi) {
        if (m_db)
            m_db->Rollback();
        m_belge.dxMemSatis.RestoreSnapshot(m_satirlar);
        m_belge.boolBelgedeIndirimVar = m_indirimVar;
        m_belge.boolBelgedeMasrafVar = m_masrafVar;
        m_belge.Hesapla.Clear();
        m_belge.GenelToplamHesapla();
    } else if (m_belge.dxMemSatis.IsEditing()) {
        m_belge.dxMemSatis.Cancel();
    }
    Bitir();
}

void TBelgeDegisikligi::Bitir()
{
    m_bitti = true;
    if (m_kendiIslemi) {
        m_belge.SatirGuncellemeleriBiriktir = false;
        m_belge.BekleyenSatirGuncellemeleri.clear();
    }
    m_belge.dxMemSatis.EnableControls();
}
