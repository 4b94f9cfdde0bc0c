/*
 * Works out what an open receipt would cost at another price type, on a copy of its tables. The
 * constructor takes the copy and a snapshot of the lines; each choice of a type restores the
 * snapshot, looks up item and price line by line, and then has the document recompute its totals
 * and currency figures. Item records are kept between choices, prices are read again. The result
 * takes over the lines and the type of the last choice.
 */
#include "OtherPrices.h"

#include <cmath>

#include "CurrencyLookups.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

using S = QString;

// The same digits can be a barcode, an item code or a variant reference, so the kind leads the
// key: 869 gives "1|869" as a barcode and "4|869" as an item code.
QString Anahtar(const QString &deger, int tip)
{
    return QString::number(tip) + QLatin1Char('|') + deger;
}

} // namespace

TDigerFiyatlar::TDigerFiyatlar(const TDigerFiyatlarGirdisi &girdi, Database *baglanti)
    : m_girdi(girdi)
    , m_baglanti(baglanti)
{
    m_belge.LokalBaglantiyiAyarla(baglanti);
    m_belge.FBelgeTipi = quint8(girdi.iBelgeTipi);
    m_belge.SatisDurumu = quint8(girdi.SatisDurumu);
    // The copies carry the caller's columns and record ids, so that the
    // discount lines still point at their items.
    if (girdi.dxMemSatis) {
        m_belge.dxMemSatis.CopyStructureFrom(*girdi.dxMemSatis);
        m_belge.dxMemSatis.Open();
        m_asil = girdi.dxMemSatis->TakeSnapshot();
        m_belge.dxMemSatis.RestoreSnapshot(m_asil);
    }
    if (girdi.dxMemTotals)
        m_belge.dxMemTotals.CopyFrom(*girdi.dxMemTotals);
    if (girdi.dxMemDovizGrid)
        m_belge.dxMemDovizGrid.CopyFrom(*girdi.dxMemDovizGrid);
}

QList<QPair<int, QString>> TDigerFiyatlar::FiyatTipleri() const
{
    QList<QPair<int, QString>> tipler{{0, Tr("Normal Satış")}};
    Database *db = m_belge.LokalBaglanti();
    // Without a connection, or when the query fails, the list still offers the normal price.
    if (!db)
        return tipler;
    Query q(*db);
    if (!q.OpenSql(S("SELECT CARDTYPE, NAME FROM BV_CARDS XXNOLOCKXX WHERE TYPE_ = 11 "
                     "ORDER BY LOGICALREF")))
        return tipler;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString ad = q.FieldByName(S("NAME")).AsString().trimmed();
        if (!ad.isEmpty())
            tipler.append({q.FieldByName(S("CARDTYPE")).AsInteger(), ad});
    }
    return tipler;
}

// Hits and misses are both remembered, so an item is looked up once however many lines carry it.
// The pointer reaches into the hash and holds only until the next insertion, which may move the
// entries; use it before asking for another item.
const TMalzemeBilgisi *TDigerFiyatlar::Malzeme(const QString &anahtar, int tip)
{
    const QString k = Anahtar(anahtar, tip);
    if (const auto it = m_malzemeler.constFind(k); it != m_malzemeler.constEnd())
        return &*it;
    if (m_bulunamayanlar.contains(k))
        return nullptr;
    TMalzemeBilgisi m;
    if (!MalzemeKaydiniOku(m_belge.LokalBaglanti(), anahtar, tip, m)) {
        m_bulunamayanlar.insert(k, true);
        return nullptr;
    }
    return &*m_malzemeler.insert(k, m);
}

double TDigerFiyatlar::BirimFiyatGetir(const QString &anahtar, int tip, TFiyatBilgisi &fiyat,
                                       const TMalzemeBilgisi *malzeme) const
{
    Database *db = m_belge.LokalBaglanti();
    // A chosen type counts only while CashPriceAppAcik is off; otherwise the sale state and the
    // customer card decide. The "::" below is needed because this method hides the free function
    // of the same name.
    if (!Session().CashPriceAppAcik && prv_iFiyatNo > 0)
        return FiyatTipiFiyatiGetir(db, anahtar, tip, prv_iFiyatNo, fiyat, malzeme);
    return ::BirimFiyatGetir(db, anahtar, tip, m_girdi.SatisDurumu, m_girdi.strMusteriKartNo, fiyat,
                             malzeme);
}

void TDigerFiyatlar::FiyatTipiniUygula(int fiyatTipi)
{
    prv_iFiyatNo = fiyatTipi;
    MemTable &t = m_belge.dxMemSatis;
    // Every choice starts again from the receipt's own lines.
    t.RestoreSnapshot(m_asil);
    Database *db = m_belge.LokalBaglanti();
    const bool donusum = Session().CONVUSETYPE == 1;
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        if (!MalzemeSatiriMi(t.FieldByName(S("LINETYPE")).AsInteger()))
            continue;
        const QString barkod = t.FieldByName(S("BARCODE")).AsString().trimmed();
        const int varyant = t.FieldByName(S("VARIANTREF")).AsInteger();
        QString anahtar;
        int tip = 0;
        // The barcode comes first, then the variant reference, and the item code only when the
        // line has neither.
        if (!barkod.isEmpty()) {
            anahtar = barkod;
            tip = 1;
        } else if (varyant <= 0) {
            anahtar = t.FieldByName(S("ITEMCODE")).AsString().trimmed();
            tip = 4;
        } else {
            anahtar = QString::number(varyant);
            tip = 3;
        }
        const TMalzemeBilgisi *m = Malzeme(anahtar, tip);
        // Items of status 2 keep the receipt's price. An item without a record goes on, with a
        // factor of 1.
        if (m && m->iItemStatus == 2)
            continue;
        TFiyatBilgisi fiyat;
        BirimFiyatGetir(anahtar, tip, fiyat, m);
        double birimFiyat = fiyat.Fiyat;
        double dovizliFiyat = fiyat.DovizliFiyat;
        const double katsayi = m ? m->fltConvfact : 1.0;
        // A price of 2.5 with a factor of 12 becomes 30; one marked KendiFiyati is taken as it is.
        if (donusum && katsayi != 1 && !fiyat.KendiFiyati) {
            birimFiyat = RoundAmount(-6, birimFiyat * katsayi);
            dovizliFiyat = RoundAmount(-6, dovizliFiyat * katsayi);
        }
        // A price of 0 never reaches the receipt: the line keeps its price.
        if (!std::isfinite(birimFiyat) || !(birimFiyat > 0))
            continue;
        t.Edit();
        t.FieldByName(S("PRICE")).SetValue(birimFiyat);
        t.FieldByName(S("CURRSELLPRICE")).SetValue(dovizliFiyat);
        t.FieldByName(S("SELLCURRCODE")).SetValue(fiyat.DovizKodu);
        t.FieldByName(S("SELLCURRRATE")).SetValue(fiyat.Kur);
        t.FieldByName(S("SELLCURRTYPE")).SetValue(DovizTipiGetir(fiyat.DovizKodu, db));
        // Cancel ends the edit, so a refused line keeps its old price and the loop can move on.
        if (!t.Post())
            t.Cancel();
    }
    t.EnableControls();
    m_belge.YenidenHesapla();
    m_belge.DovizGridiHesapla();
    m_belge.ToplamlariDovizeCevir();
}

double TDigerFiyatlar::ToplamSatisMiktari() const
{
    const MemTable &t = m_belge.dxMemSatis;
    const int tipAlani = t.FieldIndex(S("LINETYPE"));
    const int miktarAlani = t.FieldIndex(S("NETAMOUNT"));
    double toplam = 0;
    // Reads by row index, which leaves the table's current row where it is.
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (MalzemeSatiriMi(t.ValueAt(row, tipAlani).toInt()))
            toplam += t.ValueAt(row, miktarAlani).toDouble();
    }
    return toplam;
}

void TDigerFiyatlar::SonucuVer(TDigerFiyatlarSonucu &sonuc) const
{
    sonuc.iFiyatTipi = prv_iFiyatNo;
    sonuc.dxMemSatis.CopyFrom(m_belge.dxMemSatis);
}
