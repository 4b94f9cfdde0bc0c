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
class TBelgeDegisikligi
{
public:
    explicit TBelgeDegisikligi(TSatisBelgesi &belge);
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

private:
    void Bitir();

    TSatisBelgesi &m_belge;
    Database *m_db = nullptr;
    bool m_kendiIslemi = false;
    bool m_basladi = false;
    bool m_bitti = false;
    MemTable::Snapshot m_satirlar;
    bool m_indirimVar = false;
    bool m_masrafVar = false;
};
