/*
 * Builds two pick lists from the database, one of promotion rules and one of item activations, and
 * gives the chosen promotion to the sale as line discounts. A list is first shaped by its "Kur"
 * function, then filled by the matching query, which empties it beforehand. For promotions, the
 * current line of dxMemSatis and the customer card decide which rules are offered. Applying one
 * reads the current row of that list and works inside a single document change. The column tables
 * at the top drive the SELECT, the list fields and the order of the values alike, so these stay in
 * step.
 */
#include "PromotionChoice.h"

#include <QVector>

#include "DocumentChange.h"
#include "DocumentDiscounts.h"
#include "ItemLookups.h"
#include "PromotionLookups.h"
#include "PromotionRules.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "db/Query.h"

namespace {

struct TListeAlani
{
    const char *ad;
    FieldType tip;
    // Used by the text columns; the other types carry 0.
    int boy;
};

// Order matters: values are copied by position, and PromosyonListesiniKur puts LOGICALREF behind
// the last entry. A column added here reaches the query and the list without further edits.
const TListeAlani kPromosyonAlanlari[] = {
    {"TYPE_", FieldType::Integer, 0},         {"LINETYPE", FieldType::Integer, 0},
    {"FIRSTTOTAL", FieldType::Float, 0},      {"LASTTOTAL", FieldType::Float, 0},
    {"POINTRATE", FieldType::Float, 0},       {"AVBLPOINT", FieldType::Float, 0},
    {"AVBLPOINTTOTAL", FieldType::Float, 0},  {"SHOPPINGTOTAL", FieldType::Float, 0},
    {"DISCPRICE", FieldType::Float, 0},       {"DISCRATE", FieldType::Float, 0},
    {"TAKENITEMAMOUNT", FieldType::Float, 0}, {"GIVEITEMAMOUNT", FieldType::Float, 0},
    {"BEGDATE", FieldType::DateTime, 0},      {"ENDDATE", FieldType::DateTime, 0},
    {"SELLPRICE", FieldType::Float, 0},       {"CREATEDDATE", FieldType::DateTime, 0},
    {"MODIFIEDDATE", FieldType::DateTime, 0}, {"PUANCALCTYPE", FieldType::Integer, 0},
    {"RYNCODE", FieldType::String, 50},       {"CUSTGRPCODE", FieldType::String, 50},
    {"PAYMENTTYPE", FieldType::Integer, 0},   {"DISCTYPE", FieldType::Integer, 0},
    {"ITEMREF", FieldType::Integer, 0},       {"GIVEITEMREF", FieldType::Integer, 0},
    {"FIRSTAMOUNT", FieldType::Float, 0},     {"LASTAMOUNT", FieldType::Float, 0},
    {"DESCRIPTION_", FieldType::String, 100},
};

const TListeAlani kAktivasyonAlanlari[] = {
    {"LOGICALREF", FieldType::Integer, 0},    {"TYPE_", FieldType::Integer, 0},
    {"ACTIVATIONREF", FieldType::Integer, 0}, {"ITEMREF", FieldType::Integer, 0},
    {"VARIANTREF", FieldType::Integer, 0},    {"PRICE", FieldType::Float, 0},
    {"STARTDATE", FieldType::DateTime, 0},    {"ENDDATE", FieldType::DateTime, 0},
    {"DESCRIPTION", FieldType::String, 100},
};

// Gives the names as one SELECT list, for example "TYPE_, LINETYPE, FIRSTTOTAL". Taking the array
// by reference keeps its size, which the loop needs.
template <size_t N> QString Kolonlar(const TListeAlani (&alanlar)[N])
{
    QStringList adlar;
    for (const TListeAlani &a : alanlar)
        adlar << QString::fromLatin1(a.ad);
    return adlar.join(QStringLiteral(", "));
}

// Clears the old fields before adding the new ones, so a list that is set up again does not get
// its columns twice.
template <size_t N> void Kur(MemTable &liste, const TListeAlani (&alanlar)[N])
{
    liste.Close();
    liste.SetFields({});
    for (const TListeAlani &a : alanlar)
        liste.AddField(QString::fromLatin1(a.ad), a.tip, a.boy);
    liste.Open();
}

// Dates come as texts from some drivers.
QVariant Deger(FieldType tip, const QVariant &v)
{
    if (tip == FieldType::DateTime && !v.isNull())
        return ZamanDegeri(v);
    return v;
}

MemField F(MemTable &t, const char *alan)
{
    return t.FieldByName(QLatin1String(alan));
}

// The rule rows of one query in their order.
struct TOkunanSatir
{
    // In the order of kPromosyonAlanlari and one value short of a list row; the running number is
    // added when the row is chosen.
    QVariantList degerler;
    QString grup;
    int discType = 0;
};

// Appends the rules valid now to satirlar without clearing it. The condition text must bring its
// own leading " AND". With miktar at 0 or more, a rule stays if FIRSTAMOUNT <= miktar <=
// LASTAMOUNT, both ends included, and a rule with a null bound is dropped; the default -1 turns
// this test off. On a failed query hata holds the text and satirlar is unchanged.
bool Oku(Database &db, const QString &kosul, const SqlParams &p, QList<TOkunanSatir> &satirlar,
         QString &hata, double miktar = -1)
{
    Query q(db);
    if (!q.OpenSql(QStringLiteral("SELECT ") + Kolonlar(kPromosyonAlanlari) +
                       QStringLiteral(" FROM BV_PROMOTION PRM XXNOLOCKXX WHERE PRM.TYPE_ = 1"
                                      " AND PRM.BEGDATE <= XXNOWXX AND PRM.ENDDATE >= XXNOWXX"
                                      " AND") +
                       BugunHaftaGunuKosulu() + kosul + QStringLiteral(" ORDER BY PRM.LOGICALREF"),
                   p)) {
        hata = q.LastError();
        return false;
    }
    const int fIlk = q.FieldIndex(QStringLiteral("FIRSTAMOUNT"));
    const int fSon = q.FieldIndex(QStringLiteral("LASTAMOUNT"));
    for (int row = 0; row < q.RecordCount(); ++row) {
        if (miktar >= 0) {
            const QVariant ilk = q.ValueAt(row, fIlk);
            const QVariant son = q.ValueAt(row, fSon);
            if (ilk.isNull() || son.isNull() || miktar < ilk.toDouble() || miktar > son.toDouble())
                continue;
        }
        TOkunanSatir s;
        for (int f = 0; f < q.FieldCount(); ++f)
            s.degerler << Deger(kPromosyonAlanlari[f].tip, q.ValueAt(row, f));
        s.grup = q.ValueAt(row, q.FieldIndex(QStringLiteral("CUSTGRPCODE"))).toString();
        s.discType = q.ValueAt(row, q.FieldIndex(QStringLiteral("DISCTYPE"))).toInt();
        satirlar.append(s);
    }
    return true;
}

// Other line types neither count towards an item's quantity nor receive an item promotion.
bool KalemSatiri(int tip)
{
    return tip == stSatis || tip == stSiparis;
}

} // namespace

// LOGICALREF is not read from the rule here: it is the row's place in the list, counted from 1.
void PromosyonListesiniKur(MemTable &liste)
{
    liste.setObjectName(QStringLiteral("dxMemPromosyon"));
    Kur(liste, kPromosyonAlanlari);
    liste.Close();
    liste.AddField(QStringLiteral("LOGICALREF"), FieldType::Integer);
    liste.Open();
}

// With no connection or no current line the list stays empty and the result is still true; false
// means a query failed. Rows reach the list in one step at the end, so a failure leaves it empty,
// not half filled.
bool PromosyonSorgula(TSatisBelgesi &belge, MemTable &liste, QString &hata)
{
    liste.EmptyTable();
    Database *db = belge.LokalBaglanti();
    MemTable &t = belge.dxMemSatis;
    if (!db || !t.Active() || t.RecNo() <= 0)
        return true;
    const int item = F(t, "ITEMREF").AsInteger();
    const SqlParams pItem{{QStringLiteral("ITEMREF"), item}};

    QList<TOkunanSatir> satirlar;
    QList<TOkunanSatir> malzeme;
    const QString malzemeKosulu =
        QStringLiteral(" AND PRM.LINETYPE = 2 AND PRM.ITEMREF = :ITEMREF");
    // Read without a quantity first, so the document's lines are summed only if the item has a
    // rule at all.
    if (!Oku(*db, malzemeKosulu, pItem, malzeme, hata))
        return false;
    if (!malzeme.isEmpty()) {
        const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
        const int fItem = t.FieldIndex(QStringLiteral("ITEMREF"));
        const int fNet = t.FieldIndex(QStringLiteral("NETAMOUNT"));
        double q = 0;
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (KalemSatiri(t.ValueAt(row, fTip).toInt()) && t.ValueAt(row, fItem).toInt() == item)
                q += t.ValueAt(row, fNet).toDouble();
        }
        // Oku appends, so without this the rules outside the quantity range would remain.
        malzeme.clear();
        // The trip through 15 digits removes binary noise from the sum: 0.1 + 0.2 gives
        // 0.30000000000000004, which would miss a LASTAMOUNT of 0.3, but becomes 0.3 here.
        if (!Oku(*db, malzemeKosulu, pItem, malzeme, hata, QString::number(q, 'g', 15).toDouble()))
            return false;
        satirlar += malzeme;
    }
    const QString reyon = ReyonKoduGetir(item, db);
    if (!Oku(*db, QStringLiteral(" AND PRM.LINETYPE = 4 AND PRM.RYNCODE = :RYNCODE"),
             {{QStringLiteral("RYNCODE"), reyon.isNull() ? QStringLiteral("") : reyon}}, satirlar,
             hata))
        return false;

    // MusteriKartNo is a callback that may be unset; that counts as no card.
    const QString kart = belge.MusteriKartNo ? belge.MusteriKartNo().trimmed() : QString();
    const QString grup = kart.isEmpty() ? QString() : MusteriGrupKoduGetir(kart);
    QList<QVariantList> eklenecek;
    // Called once per group of rules, which sets the display order: the customer's own group, then
    // rules without a group, then DISCTYPE 1. The conditions exclude each other, so no rule is
    // listed twice. Without a card just the last group remains.
    const auto ekle = [&](auto uyar) {
        for (const TOkunanSatir &s : satirlar) {
            if (uyar(s)) {
                QVariantList degerler = s.degerler;
                degerler << eklenecek.size() + 1;
                eklenecek << degerler;
            }
        }
    };
    if (!grup.isEmpty())
        ekle([&](const TOkunanSatir &s) { return s.grup == grup && s.discType == 0; });
    if (!kart.isEmpty())
        ekle([](const TOkunanSatir &s) { return s.grup.isEmpty() && s.discType == 0; });
    ekle([](const TOkunanSatir &s) { return s.discType == 1; });
    liste.AppendRows(eklenecek);
    liste.First();
    return true;
}

// A rate wins over an amount; the amount counts only when DISCRATE is not above 0. Returns false
// without touching the document if either table has no current row or the sale line is being
// edited.
bool SeciliPromosyonuUygula(TSatisBelgesi &belge, MemTable &liste)
{
    MemTable &t = belge.dxMemSatis;
    if (!liste.Active() || liste.IsEmpty() || liste.RecNo() <= 0 || !t.Active() || t.RecNo() <= 0 ||
        t.IsEditing())
        return false;
    const int tip = F(liste, "LINETYPE").AsInteger();
    const double oran = F(liste, "DISCRATE").AsFloat();
    const double tutar = F(liste, "DISCPRICE").AsFloat();
    const QString kod = Session().PROMODISCCODE;
    const int guncel = t.RecId();
    const int item = F(t, "ITEMREF").AsInteger();
    // Taken before any discount, so the amount test compares with the selected line's total as it
    // stood at the start.
    const double guncelToplam = F(t, "TOTAL").AsFloat();

    const auto ver = [&](int recId, double deger, TIndirimTipleri tur) {
        if (!t.GotoRecId(recId))
            return false;
        return SatirIndirimUygula(belge, deger, F(t, "TOTAL").AsFloat(), kod, tur, 0);
    };
    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return false;
    bool degisti = false;
    if (tip == 2) {
        // Record ids are gathered first because ver moves the cursor, which would disturb a walk
        // over the same table.
        QList<int> satirlar;
        for (t.First(); !t.Eof(); t.Next()) {
            if (KalemSatiri(F(t, "LINETYPE").AsInteger()) && F(t, "ITEMREF").AsInteger() == item)
                satirlar << t.RecId();
        }
        for (const int recId : satirlar) {
            if (oran > 0) {
                // The |= still calls ver for the remaining lines after one has succeeded.
                degisti |= ver(recId, oran, itMlzYuzdeInd);
            } else if (tutar > 0 && guncelToplam >= tutar) {
                t.GotoRecId(recId);
                // The amount is per unit except on the instalment screen: 1.50 on a line with
                // NETAMOUNT 3 gives 4.50.
                const double deger = belge.EkranTipi() == etTaksitliSatis
                                         ? tutar
                                         : RoundAmount(-2, F(t, "NETAMOUNT").AsFloat() * tutar);
                degisti |= ver(recId, deger, itMlzTutarInd);
            }
        }
    } else if (tip == 4) {
        // This kind touches the selected line alone, and its amount is not multiplied by the
        // quantity.
        if (oran > 0)
            degisti = ver(guncel, oran, itMlzYuzdeInd);
        else if (tutar > 0 && guncelToplam >= tutar)
            degisti = ver(guncel, tutar, itMlzTutarInd);
    }
    Database *db = belge.LokalBaglanti();
    if (db && !db->TransactionError().isEmpty())
        degisiklik.GeriAl();
    else if (!degisiklik.Tamamla())
        degisti = false;
    // The steps above move the cursor, so the user's line is made current again.
    t.GotoRecId(guncel);
    return degisti;
}

// Uses the same object name as the promotion list, but LOGICALREF is here the record's own value.
void AktivasyonListesiniKur(MemTable &liste)
{
    liste.setObjectName(QStringLiteral("dxMemPromosyon"));
    Kur(liste, kAktivasyonAlanlari);
}

// Takes activations whose end has not passed, including those that start later. The latest start
// comes first and LOGICALREF settles ties. No connection gives an empty list and true.
bool AktivasyonSorgula(Database *baglanti, int iItemRef, int iVariantRef, MemTable &liste,
                       QString &hata)
{
    liste.EmptyTable();
    if (!baglanti)
        return true;
    Query q(*baglanti);
    if (!q.OpenSql(
            QStringLiteral("SELECT ") + Kolonlar(kAktivasyonAlanlari) +
                QStringLiteral(" FROM BV_ACTITEMS XXNOLOCKXX WHERE ITEMREF = :ITEMREF"
                               " AND VARIANTREF = :VARIANTREF AND ENDDATE >= XXNOWXX"
                               " ORDER BY STARTDATE DESC, LOGICALREF"),
            {{QStringLiteral("ITEMREF"), iItemRef}, {QStringLiteral("VARIANTREF"), iVariantRef}})) {
        hata = q.LastError();
        return false;
    }
    QList<QVariantList> satirlar;
    for (int row = 0; row < q.RecordCount(); ++row) {
        QVariantList degerler;
        for (int f = 0; f < q.FieldCount(); ++f)
            degerler << Deger(kAktivasyonAlanlari[f].tip, q.ValueAt(row, f));
        satirlar << degerler;
    }
    liste.AppendRows(satirlar);
    liste.First();
    return true;
}
