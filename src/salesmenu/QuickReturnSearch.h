#pragma once

#include <QDate>
#include <QString>

class Database;
class MemTable;

// The filters of the receipt search of the quick return: each text that is not
// blank after trimming must match; both days are required.
struct THizliIadeFisAramasi
{
    QString KasaKodu; // KSCODE
    QString SicilNo;  // ECRREGISTERCODE
    QString FisNo;    // ECRFICHENO or FICHENO
    QString ZNo;      // ECRZNO
    QString KartNo;   // CUSTCARDNO
    QDate IlkTarih;
    QDate SonTarih;
};

// The 100 newest completed sales (types 0, 1, 4 and 5, highest LOGICALREF
// first) of the head-office copy that match, with LOGICALREF, DATE_, TYPE_,
// FICHENO, DOCNO, CUSTCARDNO, NETTOTAL and FICHEBARCODE, into `liste` (emptied
// first). False with the database's reason; the list is then empty.
bool HizliIadeFisleriniListele(Database &merkez, const THizliIadeFisAramasi &arama, MemTable &liste,
                               QString &hata);

// The names of the document types in the list ("Perakende Satış Faturası", ...).
QString HizliIadeFisTipiAdi(int belgeTipi);
