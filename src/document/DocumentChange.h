#pragma once

#include <QString>

#include "memdata/MemTable.h"

class Database;
class TSatisBelgesi;

// One change of the open sale that may touch several lines: the journal rows it
// writes go into one transaction, and the lines' view is repainted once at the
// end. When a write fails (the journal has shown why) or the change is refused
// half way, the transaction is rolled back and the lines, the totals and the
// discount flags are put back as they were, so memory and journal never differ.
// Inside a transaction that someone else opened, only the repaint is held: the
// owner of the transaction decides.
//
// A payment step (`Odemeler`) also puts back the payments, the totals, the
// currency grid, the points spend and the payment flags, and commits only when
// no statement of its transaction failed.
class TBelgeDegisikligi
{
public:
    enum class Kapsam { Satirlar, Odemeler };
    explicit TBelgeDegisikligi(TSatisBelgesi &belge, Kapsam kapsam = Kapsam::Satirlar);
    ~TBelgeDegisikligi(); // not completed: undone
    TBelgeDegisikligi(const TBelgeDegisikligi &) = delete;
    TBelgeDegisikligi &operator=(const TBelgeDegisikligi &) = delete;

    // False when the transaction could not be opened (the message has been shown);
    // nothing may be changed then.
    bool Basladi() const { return m_basladi; }
    // Commits; false when the commit failed, after the message and the undo.
    bool Tamamla();
    // Undoes everything now (a refusal after the first change).
    void GeriAl();

    // Changes with every transaction a change opens itself: what the journal
    // read inside one is never taken for another's.
    static quint64 IslemNumarasi();

private:
    void Bitir();
    void Yedekle();

    struct OdemeYedegi
    {
        MemTable::Snapshot odemeler, toplamlar, dovizGrid, puanHarca;
        bool taksit = false;
        double puanIskOrani = 0, puanIskTutari = 0;
    };

    TSatisBelgesi &m_belge;
    Database *m_db = nullptr;
    bool m_kendiIslemi = false;
    bool m_basladi = false;
    bool m_bitti = false;
    MemTable::Snapshot m_satirlar;
    bool m_indirimVar = false;
    bool m_masrafVar = false;
    Kapsam m_kapsam;
    OdemeYedegi m_odeme;
};
