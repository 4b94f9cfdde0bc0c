#pragma once

#include <QString>

#include "memdata/MemTable.h"

class Database;

// What the receipt preview shows of one stored document, without widgets: its
// header row, its lines with the separator and payment rows under them, its
// payments and the payment detail page. Nothing is written to the database.
class TFisOnizlemeVerisi
{
public:
    TFisOnizlemeVerisi();

    // The e-document mark of the header.
    enum class TIsaret { Yok, EFatura, EArsiv };

    // Reads the document; nothing for a reference of 0 or below. A failing
    // query shows its message and leaves its part empty.
    void Yukle(Database &db, int iFisReferansi);

    // The title for a document type and kind (0: no kind), by the session's
    // ASKDOCTYPE and fiscal-server settings.
    static QString BaslikMetni(int belgeTipi, int evrakTipi);
    // The text of a payment row on "Hareketler" and on the detail page.
    static QString OdemeSatiriAdi(int odemeTipi, int bnFicheType);
    static QString OdemeDetayiAdi(int odemeTipi, int bnFicheType);
    // The document kind of a stored FICHETYPE: 1, 2 (also for 0), 3, 4; 0 for others.
    static int OnizlemeEvrakTipi(int ficheType);

    int iFisReferansi = 0;
    int FBelgeTipi = -1;
    int FEvrakTipi = 0;
    int iMusteriReferansi = 0;
    QString Baslik;
    TIsaret Isaret = TIsaret::Yok;

    MemTable dxMemFaturaBaslik;
    MemTable dxMemSatis; // the lines, separators (LINETYPE 99) and payment rows (98)
    MemTable dxMemOdeme;
    MemTable qryOdemeGrid; // ODEMETIPI, CURTOTAL, DOVIZKODU, BNACCCODE, BNACCNAME

private:
    void Bosalt();
    bool BaslikOku(Database &db);
    void SatirlariOku(Database &db);
    void OdemeDetayiniOku(Database &db);
};
