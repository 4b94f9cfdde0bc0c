#pragma once

#include <QDateTime>
#include <QString>

class Database;
class TSatisBelgesi;

// The points movements of a receipt being posted: they run on the posting's
// connection inside its transaction, so a failure here fails the posting.
struct TPuanYazmaBaglami
{
    Database *Baglanti = nullptr;
    int STFicheRef = 0;     // the header being written
    int SonOdemeRef = 0;    // the last BV_STPAYMENT row written
    double ParaToplami = 0; // what was paid with money (payment types 0-3, 5, the block 9000)
    double PuanToplami = 0; // what was paid with points (type 4)
    // The header's values the rows repeat.
    QDateTime Tarih;
    int Sube = 0;
    QString KsKodu;
    QString KasiyerKodu;
    int LogoCrmRef = 0;
    QString MusteriKartNo;
    // The customer's points and their value as the screen shows them.
    QString EkrandakiPuan;
    QString EkrandakiPuanTutari;
};

// VAT-inclusive net of the item and order lines whose items earn no points.
bool PuanHaricSatirlarToplami(TSatisBelgesi &belge, Database &db, double &toplam,
                              QString *hata = nullptr);

// The points the receipt earns (a sale) or gives back (a return), written on the
// header and as a BV_PUANLINE row, with a display row on the screen's lines.
// `puan` and `tutar` are negative for a return, 0 when nothing was earned.
bool KazanilanPuanlariYaz(TSatisBelgesi &belge, const TPuanYazmaBaglami &baglam, double &puan,
                          double &tutar, QString *hata = nullptr);

// The points spent as payment, from the current row of `dxMemPuanHarca`; `puan`
// and `tutar` come back negative.
bool HarcananPuanlariYaz(TSatisBelgesi &belge, const TPuanYazmaBaglami &baglam, double &puan,
                         double &tutar, QString *hata = nullptr);
