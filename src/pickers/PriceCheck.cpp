/*
 * Finds the item and sales price behind a scanned, typed or picked code and spreads that price
 * over a grid of currencies. Tara sorts the text into item code or barcode, reads the item first
 * and the price second; a price list line, where one is in use, is tried before the normal price.
 * The price methods report through kendiFiyati whether their price stands as it is, and Tara
 * applies the unit factor only when it doesn't. Each barcode scan leaves its kind and quantity in
 * members. DovizGridiniKur has to run before FiyatlariGoster, which reads the fields and rates it
 * puts there.
 */
#include "PriceCheck.h"

#include <cmath>

#include "EntryParsing.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

bool Sifir(const QVariant &v)
{
    // Written as "not greater than 0" so that NaN counts as zero too; a negative price does not.
    return v.isNull() || !(std::abs(v.toDouble()) > 0);
}

// A failing statement is told and counts as no row.
bool Ac(Query &q, const QString &sql, const SqlParams &params)
{
    if (q.OpenSql(sql, params))
        return true;
    ShowWarningMessage(HataMetni(q.LastError()));
    return false;
}

} // namespace

TFiyatSorgusu::TFiyatSorgusu(Database *db)
    : m_db(db)
{
    // The sale's own reader: a failing read leaves the dialog without scale
    // definitions, and a layout that is not whole numbers is none.
    if (Database *b = Baglanti())
        m_terazi = TeraziTanimlariniYukle(b);
}

// Asked anew by each method, and the answer may be null, so every caller checks it before building
// a query.
Database *TFiyatSorgusu::Baglanti() const
{
    return OkunacakBaglanti(m_db);
}

// Reads the first matching item into `m`; on false `m` is untouched. `kosul` goes into the
// statement as text, so it must be a column name fixed in the code, while the searched value
// travels as the bound KEY.
bool TFiyatSorgusu::MalzemeOku(const QString &kosul, const QVariant &deger, bool barkodla,
                               TMalzemeBilgisi &m)
{
    Database *db = Baglanti();
    if (!db)
        return false;
    // By barcode, the barcode row is required and decides the unit. By code or reference the
    // barcode is a LEFT JOIN, so an item without one is still found, with its main unit;
    // VARIANTREF = 0 keeps variants' barcodes out. With several barcodes the lowest LOGICALREF
    // wins.
    const QString sql =
        QStringLiteral("SELECT ITM.ITEMREF, ITM.ITEMNAME, ITM.ITEMCODE, ITM.ITEMSTATUS, "
                       "CASE WHEN BRK.UNITCODE IS NULL THEN ITM.MAINUNITCODE ELSE BRK.UNITCODE "
                       "END AS UNITCODE, BRK.CONVFACT1, BRK.CONVFACT2 ") +
        (barkodla
             ? QStringLiteral("FROM BV_BARCODE BRK XXNOLOCKXX "
                              "INNER JOIN BV_ITEMS ITM XXNOLOCKXX ON BRK.ITEMREF = ITM.ITEMREF ")
             : QStringLiteral("FROM BV_ITEMS ITM XXNOLOCKXX "
                              "LEFT JOIN BV_BARCODE BRK XXNOLOCKXX ON BRK.ITEMREF = "
                              "ITM.ITEMREF AND BRK.VARIANTREF = 0 ")) +
        QStringLiteral("LEFT JOIN BV_DEPARTMENT DEP XXNOLOCKXX ON DEP.CODE = ITM.KDVDEPNR "
                       "WHERE ") +
        kosul +
        QStringLiteral(" = :KEY ORDER BY CASE WHEN BRK.LOGICALREF IS NULL THEN 0 ELSE 1 "
                       "END, BRK.LOGICALREF");
    Query q(*db);
    if (!Ac(q, sql, {{QStringLiteral("KEY"), deger}}) || q.IsEmpty())
        return false;
    q.First();
    m.ITEMREF = q.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
    m.ITEMNAME = q.FieldByName(QStringLiteral("ITEMNAME")).AsString();
    m.ITEMCODE = q.FieldByName(QStringLiteral("ITEMCODE")).AsString();
    m.UNITCODE = q.FieldByName(QStringLiteral("UNITCODE")).AsString();
    m.ITEMSTATUS = q.FieldByName(QStringLiteral("ITEMSTATUS")).AsInteger();
    double f1 = q.FieldByName(QStringLiteral("CONVFACT1")).AsFloat();
    double f2 = q.FieldByName(QStringLiteral("CONVFACT2")).AsFloat();
    // A factor that rounds to 0 is taken as 1, which also keeps the division below away from a
    // zero divisor.
    if (RoundAmount(-2, f1) == 0)
        f1 = 1;
    if (RoundAmount(-2, f2) == 0)
        f2 = 1;
    // Main units per barcode unit: CONVFACT1 1 and CONVFACT2 12 give 12. Two missing factors give
    // 1, so the price stays unchanged.
    const double katsayi = f2 / f1;
    m.BirimKatsayisi = std::isfinite(katsayi) ? RoundAmount(-8, katsayi) : 1;
    return true;
}

bool TFiyatSorgusu::MalzemeOkuBarkodla(const QString &barkod, TMalzemeBilgisi &m)
{
    return MalzemeOku(QStringLiteral("BRK.BARCODE"), barkod, true, m);
}

bool TFiyatSorgusu::MalzemeOkuReferansla(int itemRef, TMalzemeBilgisi &m)
{
    return MalzemeOku(QStringLiteral("ITM.ITEMREF"), itemRef, false, m);
}

bool TFiyatSorgusu::MalzemeOkuKodla(const QString &kod, TMalzemeBilgisi &m)
{
    return MalzemeOku(QStringLiteral("ITM.ITEMCODE"), kod, false, m);
}

// The price without a price list. A non-zero price on the barcode itself wins; otherwise the unit
// decides between the variant's or item's price and the item's main-unit price. No row, no
// connection or a failing statement gives 0 with kendiFiyati false.
double TFiyatSorgusu::NormalFiyatBarkodla(const QString &barkod, bool &kendiFiyati)
{
    kendiFiyati = false;
    Database *db = Baglanti();
    if (!db)
        return 0;
    Query q(*db);
    if (!Ac(q,
            QStringLiteral("SELECT BRK.SELLPRICE, BRK.UNITCODE, ITM.MAINUNITCODE, ITM.SELLPRICE1, "
                           "ITM.SELLCURRRATE, ITM.SELLCURRCODE, VR.VARIANTREF AS VR_REF, "
                           "VR.SELLPRICE1 AS VR_SELLPRICE1 "
                           "FROM BV_BARCODE BRK XXNOLOCKXX "
                           "INNER JOIN BV_ITEMS ITM XXNOLOCKXX ON BRK.ITEMREF = ITM.ITEMREF "
                           "LEFT JOIN BV_VARIANT VR XXNOLOCKXX ON VR.VARIANTREF = BRK.VARIANTREF "
                           "AND VR.ITEMREF = ITM.ITEMREF "
                           "WHERE BRK.BARCODE = :BARCODE ORDER BY BRK.LOGICALREF"),
            {{QStringLiteral("BARCODE"), barkod}}) ||
        q.IsEmpty())
        return 0;
    q.First();
    const QVariant kendi = q.FieldByName(QStringLiteral("SELLPRICE")).Value();
    const QVariant birim = q.FieldByName(QStringLiteral("UNITCODE")).Value();
    const QVariant anaBirim = q.FieldByName(QStringLiteral("MAINUNITCODE")).Value();
    // A NULL unit on either side compares to nothing, as in SQL.
    const bool birimVar = !birim.isNull() && !anaBirim.isNull();
    const bool anaBirimde = birimVar && birim.toString() == anaBirim.toString();
    const bool baskaBirimde = birimVar && !anaBirimde;
    double anaFiyat = 0;
    const double varyantFiyati = q.FieldByName(QStringLiteral("VR_SELLPRICE1")).AsFloat();
    // A priced variant replaces the item's price and is converted with the item's rate when that
    // is above 1 and the currency is foreign: 10 at a rate of 2.5 becomes 25.
    if (varyantFiyati > 0) {
        anaFiyat = varyantFiyati;
        const double kur = q.FieldByName(QStringLiteral("SELLCURRRATE")).AsFloat();
        if (kur > 1 &&
            q.FieldByName(QStringLiteral("SELLCURRCODE")).AsString() != strYerelParaBirimiKodu)
            anaFiyat = RoundAmount(-6, anaFiyat * kur);
    } else if (q.FieldByName(QStringLiteral("VR_REF")).IsNull()) {
        // Reached only when the barcode has no variant; a variant without a price leaves anaFiyat
        // at 0 rather than borrowing the item's.
        anaFiyat = q.FieldByName(QStringLiteral("SELLPRICE1")).AsFloat();
    }
    double fiyat;
    double xprc;
    if (Sifir(kendi) && anaBirimde) {
        fiyat = anaFiyat;
        xprc = anaFiyat;
    } else if (Sifir(kendi) && baskaBirimde) {
        // The barcode's unit differs from the main unit, so this is still a main-unit price: xprc
        // stays 0 to make Tara apply the factor. With another iConvUseType there is no price at
        // all.
        fiyat = iConvUseType == 0 ? q.FieldByName(QStringLiteral("SELLPRICE1")).AsFloat() : 0;
        xprc = 0;
    } else {
        // Also taken when a unit is NULL, since the units can't be compared then; an empty barcode
        // price ends as 0 here.
        fiyat = kendi.toDouble();
        xprc = fiyat > 0 ? fiyat : 0;
    }
    kendiFiyati = xprc > 0;
    return fiyat;
}

// Tries the customer price line prv_iFiyatNo first, unless cash prices apply or no line is set.
// The barcode's own non-zero price still goes before the list price, and the unit rules are those
// of NormalFiyatBarkodla.
double TFiyatSorgusu::FiyatBarkodla(const QString &barkod, bool &kendiFiyati)
{
    kendiFiyati = false;
    if (boolCashPriceApp || prv_iFiyatNo <= 0)
        return NormalFiyatBarkodla(barkod, kendiFiyati);
    Database *db = Baglanti();
    if (!db)
        return 0;
    Query q(*db);
    if (Ac(q,
           QStringLiteral("SELECT BRK.SELLPRICE, BRK.UNITCODE, ITM.MAINUNITCODE, "
                          "CUSTPRC.SELLPRICE AS LISTPRICE "
                          "FROM BV_BARCODE BRK XXNOLOCKXX "
                          "INNER JOIN BV_ITEMS ITM XXNOLOCKXX ON BRK.ITEMREF = ITM.ITEMREF "
                          "INNER JOIN BV_CUSTPRICES CUSTPRC XXNOLOCKXX ON CUSTPRC.ITEMREF = "
                          "BRK.ITEMREF AND CUSTPRC.ITEMREF = ITM.ITEMREF "
                          "AND CUSTPRC.PRCLINENR = :PRCLINENR "
                          "WHERE BRK.BARCODE = :BARCODE ORDER BY BRK.LOGICALREF, "
                          "CUSTPRC.LOGICALREF"),
           {{QStringLiteral("BARCODE"), barkod}, {QStringLiteral("PRCLINENR"), prv_iFiyatNo}}) &&
        !q.IsEmpty()) {
        q.First();
        const QVariant kendi = q.FieldByName(QStringLiteral("SELLPRICE")).Value();
        const QVariant birim = q.FieldByName(QStringLiteral("UNITCODE")).Value();
        const QVariant anaBirim = q.FieldByName(QStringLiteral("MAINUNITCODE")).Value();
        const bool birimVar = !birim.isNull() && !anaBirim.isNull();
        const bool anaBirimde = birimVar && birim.toString() == anaBirim.toString();
        const double liste = q.FieldByName(QStringLiteral("LISTPRICE")).AsFloat();
        double fiyat;
        double xprc;
        if (Sifir(kendi) && anaBirimde) {
            fiyat = xprc = liste;
        } else if (Sifir(kendi) && birimVar) {
            fiyat = iConvUseType == 0 ? liste : 0;
            xprc = 0;
        } else {
            fiyat = kendi.toDouble();
            xprc = fiyat > 0 ? fiyat : 0;
        }
        // kendiFiyati is set only together with a usable price; zero or less falls through to the
        // normal price, as does an item missing from the list, which the INNER JOIN drops.
        if (fiyat > 0) {
            kendiFiyati = xprc > 0;
            return fiyat;
        }
    }
    return NormalFiyatBarkodla(barkod, kendiFiyati);
}

// Price by item code, list line first and then SELLPRICE1. No barcode unit is involved, so any
// price above 0 is reported as standing on its own.
double TFiyatSorgusu::FiyatKodla(const QString &kod, bool &kendiFiyati)
{
    kendiFiyati = false;
    Database *db = Baglanti();
    if (!db)
        return 0;
    if (!boolCashPriceApp && prv_iFiyatNo > 0) {
        Query q(*db);
        if (Ac(q,
               QStringLiteral("SELECT CUSTPRC.SELLPRICE FROM BV_CUSTPRICES CUSTPRC XXNOLOCKXX "
                              "INNER JOIN BV_ITEMS ITM XXNOLOCKXX ON ITM.ITEMREF = CUSTPRC.ITEMREF "
                              "WHERE ITM.ITEMCODE = :ITEMCODE AND CUSTPRC.VARIANTREF = 0 "
                              "AND CUSTPRC.PRCLINENR = :PRCLINENR ORDER BY CUSTPRC.LOGICALREF"),
               {{QStringLiteral("ITEMCODE"), kod}, {QStringLiteral("PRCLINENR"), prv_iFiyatNo}}) &&
            !q.IsEmpty()) {
            q.First();
            const double fiyat = q.FieldByIndex(0).AsFloat();
            if (fiyat > 0) {
                kendiFiyati = true;
                return fiyat;
            }
        }
    }
    Query q(*db);
    if (!Ac(q,
            QStringLiteral("SELECT ITM.SELLPRICE1 FROM BV_ITEMS ITM XXNOLOCKXX "
                           "WHERE ITM.ITEMCODE = :ITEMCODE ORDER BY ITM.LOGICALREF"),
            {{QStringLiteral("ITEMCODE"), kod}}) ||
        q.IsEmpty())
        return 0;
    q.First();
    const double fiyat = q.FieldByIndex(0).AsFloat();
    kendiFiyati = fiyat > 0;
    return fiyat;
}

// Text starting with "*" is an item code, the rest a barcode. Blank text returns an empty result
// without a message, and a miss returns one in Mesaj.
TFiyatSorgusu::TSonuc TFiyatSorgusu::Tara(const QString &metin)
{
    TSonuc s;
    const QString kirpilmis = metin.trimmed();
    if (kirpilmis.isEmpty())
        return s;
    if (kirpilmis.startsWith(QLatin1Char('*'))) {
        // Searching for the star instead of cutting one character skips blanks typed before it.
        const QString kod = metin.mid(metin.indexOf(QLatin1Char('*')) + 1);
        s.BarkodAlani = metin;
        if (!MalzemeOkuKodla(kod, s.Malzeme)) {
            s.Mesaj = Tr("%s koduna sahip malzeme bulunamadı.").replace(QLatin1String("%s"), kod);
            return s;
        }
        bool kendi = false;
        s.Bulundu = true;
        s.fltSatisFiyati = FiyatKodla(kod, kendi);
        return s;
    }
    // Reset for each barcode, so the kind and quantity of an earlier scale label don't carry over.
    FMalzemeTipi = mtAdetli;
    fltAmount = 1;
    const QString strOrjinalBarkod = kirpilmis;
    QString barkod = kirpilmis;
    // Scale labels carry a prefix, an item part and a value. Shorter barcodes are looked up whole,
    // even if they begin with a scale prefix.
    if (barkod.size() > 12) {
        for (const TTeraziTanimi &t : m_terazi) {
            if (t.FLAG1 != barkod.left(2))
                continue;
            FMalzemeTipi = t.TYPE_ == 0   ? mtTeraziliGramajli
                           : t.TYPE_ == 1 ? mtTeraziliTutarli
                                          : mtTeraziliAdetli;
            m_teraziBayragi = t.FLAG1;
            m_teraziKodHanesi = t.FLAG2;
            m_teraziDegerHanesi = t.FLAG3;
            // Only prefix and item part are stored as the barcode. With FLAG1 "27", FLAG2 5 and
            // FLAG3 5, "2700123015004" is looked up as "2700123"; the value digits are read later
            // from strOrjinalBarkod.
            barkod = barkod.left(t.FLAG1.size() + t.FLAG2);
            break;
        }
    }
    s.BarkodAlani = strOrjinalBarkod;
    if (!MalzemeOkuBarkodla(barkod, s.Malzeme)) {
        s.Mesaj = Tr("Bu barkoda sahip malzeme bulunamadı.");
        return s;
    }
    s.Bulundu = true;
    double barkodTutari = 0;
    if (s.Malzeme.ITEMSTATUS == 1) {
        // Unreadable digits read 0.
        bool ok = false;
        // In the example above this starts at position 7 and takes "01500".
        double deger =
            strOrjinalBarkod.mid(m_teraziBayragi.size() + m_teraziKodHanesi, m_teraziDegerHanesi)
                .toDouble(&ok);
        if (!ok || !std::isfinite(deger))
            deger = 0;
        // The label's kind sets the scale of the digits: 1500 is a quantity of 1.5 by weight, 1500
        // pieces, or an amount of 15.00. For an ordinary barcode the kind is mtAdetli, so the
        // digits have no effect and the quantity stays 1.
        if (FMalzemeTipi == mtTeraziliGramajli)
            fltAmount = deger / 1000;
        else if (FMalzemeTipi == mtTeraziliAdetli)
            fltAmount = deger;
        else if (FMalzemeTipi == mtTeraziliTutarli)
            barkodTutari = deger / 100;
    }
    bool kendi = false;
    s.fltSatisFiyati = FiyatBarkodla(barkod, kendi) * fltAmount;
    // An amount printed on the label replaces the computed price; a printed 0 keeps the computed
    // one.
    if (FMalzemeTipi == mtTeraziliTutarli && barkodTutari > 0)
        s.fltSatisFiyati = barkodTutari;
    // Turns a main-unit price into the price of the scanned unit: 10 with a factor of 12 gives
    // 120. A price that is the barcode's own already covers that unit and must not be multiplied
    // again.
    if (iConvUseType == 0 && s.Malzeme.BirimKatsayisi != 1 && !kendi)
        s.fltSatisFiyati *= s.Malzeme.BirimKatsayisi;
    return s;
}

// The barcode decides when there is one; itemRef is used only if it is blank. The barcode is
// looked up whole, without the scale label split of Tara, so the price is for a quantity of 1.
TFiyatSorgusu::TSonuc TFiyatSorgusu::SecimdenGetir(int itemRef, const QString &barkod)
{
    TSonuc s;
    bool kendi = false;
    if (!barkod.trimmed().isEmpty()) {
        s.BarkodAlani = barkod;
        if (MalzemeOkuBarkodla(barkod, s.Malzeme)) {
            s.Bulundu = true;
            s.fltSatisFiyati = FiyatBarkodla(barkod, kendi);
        }
    } else if (itemRef > 0 && MalzemeOkuReferansla(itemRef, s.Malzeme)) {
        s.Bulundu = true;
        s.fltSatisFiyati = FiyatKodla(s.Malzeme.ITEMCODE, kendi);
    }
    return s;
}

// Fills the grid with the local currency followed by the others, each with its newest rate and a
// price of 0. The rows are added only after both reads succeed, so on false the grid is open but
// empty.
bool TFiyatSorgusu::DovizGridiniKur(MemTable &grid)
{
    // The fields are created on first use only; later calls keep them and just clear the rows.
    if (!grid.HasField(QStringLiteral("CURRTYPE"))) {
        grid.Close();
        grid.AddField(QStringLiteral("CURRTYPE"), FieldType::Small);
        grid.AddField(QStringLiteral("CURRCODE"), FieldType::String, 8);
        grid.AddField(QStringLiteral("CURRNAME"), FieldType::String, 30);
        grid.AddField(QStringLiteral("SELLPRICE"), FieldType::Float);
        grid.AddField(QStringLiteral("CURRRATE"), FieldType::Float);
    }
    if (!grid.Active())
        grid.Open();
    grid.EmptyTable();
    Database *db = Baglanti();
    if (!db)
        return false;
    // A subquery run per currency row: latest date first, highest LOGICALREF on a tie. The dialect
    // supplies the one-row limit, and COALESCE turns a currency without any rate into 0 instead of
    // dropping its row.
    const QString kur =
        db->GetDialect().FirstRows(QStringLiteral("SELECT EX.RATES1 FROM BV_EXCHANGE EX XXNOLOCKXX "
                                                  "WHERE EX.CURCODE = CL.CURRCODE "
                                                  "ORDER BY EX.EDATE DESC, EX.LOGICALREF DESC"),
                                   1);
    const QString sql = QStringLiteral("SELECT CL.CURRTYPE, CL.CURRCODE, CL.CURRNAME, "
                                       "COALESCE((") +
                        kur +
                        QStringLiteral("), 0) AS CURRRATE FROM BV_CURRENCYLIST CL XXNOLOCKXX "
                                       "WHERE CL.TYPE_ = :TYPE %1 ORDER BY CL.LOGICALREF");
    QList<QVariantList> satirlar;
    // Type 1 goes first so that the local currency heads the list.
    for (int tur : {1, 2}) {
        Query q(*db);
        SqlParams p{{QStringLiteral("TYPE"), tur}};
        QString metin =
            sql.arg(tur == 1 ? QStringLiteral("AND CL.CURRTYPE = :CURRTYPE") : QString());
        // Bound only for type 1, as the type 2 statement has no such parameter.
        if (tur == 1)
            p.insert(QStringLiteral("CURRTYPE"), iYerelParaBirimiTipi);
        if (!Ac(q, metin, p))
            return false;
        for (q.First(); !q.Eof(); q.Next()) {
            // Cells stand in the order of the AddField calls above, so a new field has to be added
            // in both places.
            satirlar.append({q.FieldByName(QStringLiteral("CURRTYPE")).AsInteger(),
                             q.FieldByName(QStringLiteral("CURRCODE")).AsString(),
                             q.FieldByName(QStringLiteral("CURRNAME")).AsString(), 0.0,
                             q.FieldByName(QStringLiteral("CURRRATE")).AsFloat()});
            if (tur == 1)
                break; // the first local row only
        }
    }
    grid.AppendRows(satirlar);
    grid.First();
    return true;
}

// Writes `fiyat` into each row: rounded as it is for the local currency, converted with the row's
// rate for the others. It can be repeated for each new price, since only SELLPRICE changes.
void TFiyatSorgusu::FiyatlariGoster(MemTable &grid, double fiyat) const
{
    const int fTur = grid.FieldIndex(QStringLiteral("CURRTYPE"));
    const int fKur = grid.FieldIndex(QStringLiteral("CURRRATE"));
    for (grid.First(); !grid.Eof(); grid.Next()) {
        // RecNo counts from 1 and ValueAt from 0, hence the subtraction.
        const double deger =
            grid.ValueAt(grid.RecNo() - 1, fTur).toInt() == iYerelParaBirimiTipi
                ? RoundAmount(-6, fiyat)
                : BirimBasinaTutar(fiyat, grid.ValueAt(grid.RecNo() - 1, fKur).toDouble());
        grid.Edit();
        grid.FieldByName(QStringLiteral("SELLPRICE")).SetValue(deger);
        grid.Post();
    }
    grid.First();
}
