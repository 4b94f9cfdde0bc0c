#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "db/Database.h"

class MemTable;

// The lists behind the item and variant pickers, without widgets: every item
// and variant row of the store fetched once, then narrowed in memory.

// Which list and with which parameters.
struct TMalzemeListesiSecenekleri
{
    bool boolSadeceFiyatli = false;        // FREEPRICELIST 1: rows with a sales price only
    bool boolBirimBasinaBirBarkod = false; // LISTALLBARCODES 1: one row per item and unit
    bool boolVaryantListesi = false;       // the variants of one item only
    int iMalzemeReferansi = 0;             // that item
};

// The statement of the list: the item rows and the variant rows of the store
// (one per barcode), ranked within their item by barcode.
QString MalzemeListesiSorgusu(const TMalzemeListesiSecenekleri &secenekler, SqlParams &params);

// Loads the list into `hedef` (fields replaced): the statement's rows, columns
// and order, and the search-only texts TMP_ITEMCODE, TMP_ITEMNAME and
// TMP_BARCODE. The table's rows read a compact copy of the list (a row gets
// cells of its own when written to), where a value repeated from one row to
// the next is kept once: the barcode joins repeat an item many times. False
// with the driver's message in `hata`.
bool MalzemeListesiniYukle(Database &db, const TMalzemeListesiSecenekleri &secenekler,
                           MemTable &hedef, QString *hata = nullptr);

// The conditions of the search fields: column and text as typed, in the fields'
// order; only fields with text take part, and every one must match.
class TMalzemeFiltresi
{
public:
    void Ekle(const QString &kolon, const QString &metin);
    bool Bos() const { return m_kosullar.isEmpty(); }
    // The filter as the list states it: "1=1 " and " AND COL LIKE '%text%' " per field.
    QString Metin() const;
    // Binds the columns to `tablo`'s fields (once per filter pass).
    void Bagla(const MemTable &tablo);
    // Whether the row under the table's filter cursor matches: LIKE '%text%'
    // without regard to case, "%" and "_" in the text being wildcards.
    bool Uyar(MemTable &tablo) const;

    // LIKE with its two wildcards, without regard to case.
    static bool Benzer(const QString &deger, const QString &desen);

private:
    QList<QPair<QString, QString>> m_kosullar;
    QList<int> m_alanlar;
};

// Sets `filtre` on the table (switched off when it is empty) and moves to the first row.
void MalzemeFiltresiniUygula(MemTable &tablo, const TMalzemeFiltresi &filtre);
