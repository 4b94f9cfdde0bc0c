#pragma once

#include <QList>
#include <QString>

#include "DocumentCodes.h"
#include "EntryParsing.h"

class Database;
class MemTable;

// The price rules of "Fiyat Gör" without widgets: what an item costs by
// barcode (a weighed-scale barcode included), by "*" and its code or by the
// item picker's choice, in the normal price or one of the price lists.
class TFiyatSorgusu
{
public:
    struct TMalzemeBilgisi
    {
        int ITEMREF = 0;
        QString ITEMCODE;
        QString ITEMNAME;
        QString UNITCODE;
        int ITEMSTATUS = 0;
        double BirimKatsayisi = 1;
    };

    // What a look-up gives the dialog.
    struct TSonuc
    {
        bool Bulundu = false;
        QString Mesaj; // the refusal shown, empty when found or cleared
        TMalzemeBilgisi Malzeme;
        double fltSatisFiyati = 0;
        QString BarkodAlani; // the text the barcode field shows afterwards
    };

    // `db` null: the session's store connection. Loads the scale definitions.
    explicit TFiyatSorgusu(Database *db = nullptr);

    int prv_iFiyatNo = 0;
    bool boolCashPriceApp = true; // CASHPRICEAPP not 0
    int iConvUseType = 0;         // CONVUSETYPE
    QString strYerelParaBirimiKodu;
    int iYerelParaBirimiTipi = 0;

    // Enter in the barcode field with `metin`.
    TSonuc Tara(const QString &metin);
    // The item picker's choice.
    TSonuc SecimdenGetir(int itemRef, const QString &barkod);

    bool MalzemeOkuBarkodla(const QString &barkod, TMalzemeBilgisi &m);
    bool MalzemeOkuReferansla(int itemRef, TMalzemeBilgisi &m);
    bool MalzemeOkuKodla(const QString &kod, TMalzemeBilgisi &m);
    // The price and whether it is the scanned unit's own.
    double FiyatBarkodla(const QString &barkod, bool &kendiFiyati);
    double FiyatKodla(const QString &kod, bool &kendiFiyati);

    // The currency list with prices 0: the local currency first, then the
    // foreign ones, each with its latest rate (0 without one).
    bool DovizGridiniKur(MemTable &dxMemDovizGrid);
    // `fiyat` (local currency) in every row of the grid.
    void FiyatlariGoster(MemTable &dxMemDovizGrid, double fiyat) const;

    const QList<TTeraziTanimi> &TeraziTanimlari() const { return m_terazi; }
    TMalzemeTipi FMalzemeTipi = mtAdetli;
    double fltAmount = 1;

private:
    bool MalzemeOku(const QString &kosul, const QVariant &deger, bool barkodla, TMalzemeBilgisi &m);
    double NormalFiyatBarkodla(const QString &barkod, bool &kendiFiyati);
    Database *Baglanti() const;

    Database *m_db;
    QList<TTeraziTanimi> m_terazi;
    QString m_teraziBayragi;
    int m_teraziKodHanesi = 0;
    int m_teraziDegerHanesi = 0;
};
