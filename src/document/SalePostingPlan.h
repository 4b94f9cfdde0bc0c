#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "DocumentRows.h"
#include "db/Database.h"

// The rows a posting stores, table by table in the order they are stored, the
// keys some of them take from others (a discount line its item line's, a
// payment's points its payment's), and the statements that follow them (the
// journal's delete). Written in few statements: the keys are reserved first,
// so every table goes in multi-row inserts, on PostgreSQL all of them and the
// statements after them in one round trip. Call Yaz inside a transaction.
class TKayitPlani
{
public:
    // Adds a row of `tablo` after the ones added before it; gives its handle.
    int Ekle(const QString &tablo, TKolonDegerleri kolonlar);
    // `kolon` of row `satir` takes the key of row `hedef`, added before it.
    void AnahtarVer(int satir, const QString &kolon, int hedef);
    TKolonDegerleri &Kolonlar(int satir) { return m_satirlar[satir].kolonlar; }
    const TKolonDegerleri &Kolonlar(int satir) const { return m_satirlar.at(satir).kolonlar; }
    const QString &Tablo(int satir) const { return m_satirlar.at(satir).tablo; }
    int SatirSayisi() const { return int(m_satirlar.size()); }
    // A statement run after the rows, with its values.
    void KomutEkle(const QString &sql, const SqlParams &degerler);

    // The key reservation of PostgreSQL as select-list items, one per table
    // (named K0, K1, … in the order of Tablolar()), for a statement that reads
    // other things with it; AnahtarlariOku takes them from its row.
    QStringList AnahtarSecimi() const;
    bool AnahtarlariOku(const QList<QVariant> &degerler, QString &hata);
    // Tables in the order of their first row.
    QStringList Tablolar() const;

    // Writes every row and then the statements; false with the reason.
    bool Yaz(Database &db, QString &hata);
    // The key row `satir` was stored under (after Yaz).
    qint64 Anahtar(int satir) const { return m_anahtarlar.value(satir); }

private:
    struct TSatir
    {
        QString tablo;
        TKolonDegerleri kolonlar;
    };
    struct TBag
    {
        int satir, hedef;
        QString kolon;
    };
    struct TKomut
    {
        QString sql;
        SqlParams degerler;
    };

    bool AnahtarlariAyir(Database &db, QString &hata);
    void BaglariCoz();
    bool TopluYaz(Database &db, QString &hata);
    bool SirayaYaz(Database &db, QString &hata);

    QList<TSatir> m_satirlar;
    QList<TBag> m_baglar;
    QList<TKomut> m_komutlar;
    QList<qint64> m_anahtarlar; // by row, once reserved or written
};
