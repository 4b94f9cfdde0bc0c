/*
 * Works out which gift cheques a saved sale earns, stores them as rows of BV_PUANLINE and has them
 * printed. HediyeCekiPromosyonu drives it: a THediyeCekiCalismasi reads the rules of BV_PROMOTION
 * in one query, hands them out pass by pass, picks at most one rule per pass and supplies the
 * totals it is measured against. The receipt-total pass comes first and ends the run once it has
 * stored a cheque; otherwise the passes for GROUPTYPE 0, 1 and 11 can each add theirs. The passes
 * share the sale's line table, into which pass 11 writes item-group codes before it sums by them.
 */
#include "GiftCheques.h"

#include <cmath>

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QVector>

#include "DocumentCodes.h"
#include "ItemLookups.h"
#include "LoyaltyPoints.h"
#include "MessageHelpers.h"
#include "PromotionLookups.h"
#include "PromotionRules.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "SalePosting.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// One row of BV_PROMOTION. The cheque passes give some columns a meaning of their own, noted at
// the fields below.
struct TCekKurali
{
    // 0 is a rule for card holders, by customer group or without one; 1 is a rule for every sale.
    // KuralSec ignores other values.
    int DISCTYPE = 0;
    QString CUSTGRPCODE;
    // 1 measures the total of all lines, another value that of the undiscounted ones. Passes 1 and
    // 11 accept just 1 and 2.
    int PUANCALCTYPE = 0;
    int PAYMENTTYPE = 0;
    // The number of cheques to give, cut to a whole number by CekAdedi.
    double GIVEITEMAMOUNT = 0;
    // In the receipt-total pass, the days a cheque stays valid; fractions count.
    double TAKENITEMAMOUNT = 0;
    // The fixed amount of a cheque. A positive DISCRATE replaces it, except in the receipt-total
    // pass, which does not look at the rate.
    double DISCPRICE = 0;
    double DISCRATE = 0;
    double FIRSTTOTAL = 0;
    double LASTTOTAL = 0;
    // The shelf code in pass 1 and the item-group code in pass 11. On a LINETYPE 103 row it is the
    // code of the group that the row's ITEMREF belongs to.
    QString GROUPVALUE;
    QVariant STARTDATE;
    QVariant STOPDATE;
    QVariant STARTTIME;
    QVariant STOPTIME;
    int FREEGROUPTYPE = 0;
    QString FREEGROUPVALUE;
    int LIMITTYPE = 0;
    double LIMITVALUE = 0;
};

// The totals of one shelf or item group: all its lines, and the undiscounted ones.
struct TGrupToplami
{
    double Tum = 0;
    double Indirimsiz = 0;
};

bool Sonlu(double v)
{
    return std::isfinite(v);
}

// An invalid or absent time gives an empty text, which is stored as it is.
QString SaatMetni(const QVariant &deger)
{
    const QDateTime z = ZamanDegeri(deger);
    return z.isValid() ? z.toString(S("HH:mm:ss")) : QString();
}

// The columns of a rule as the passes read them.
const QString kKuralKolonlari =
    S("DISCTYPE, CUSTGRPCODE, PUANCALCTYPE, PAYMENTTYPE, GIVEITEMAMOUNT, TAKENITEMAMOUNT, "
      "DISCPRICE, DISCRATE, FIRSTTOTAL, LASTTOTAL, GROUPVALUE, STARTDATE, STOPDATE, STARTTIME, "
      "STOPTIME, FREEGROUPTYPE, FREEGROUPVALUE, LIMITTYPE, LIMITVALUE, DESCRIPTION_");

// The pass of the receipt-total rules; the others are their GROUPTYPE.
constexpr int kToplamGecisi = -1;

// Serves one sale and keeps references to it and to the database, so both must outlive it. Column
// positions, payment types, shelf codes and sums are remembered, so the lines and payments must
// not change while it works, other than through GrupKodlariniYaz.
class THediyeCekiCalismasi
{
public:
    THediyeCekiCalismasi(TKaydedilenSatis &satis, Database &db)
        : m_satis(satis)
        , m_db(db)
    {
        const QString kartNo = satis.MusteriKartNo.trimmed();
        m_kartVar = !kartNo.isEmpty();
        // The group stays empty both without a card and for a card without a group; KuralSec needs
        // m_kartVar to tell the two apart.
        m_grup = m_kartVar ? PuanIcinMusteriGrubu(kartNo, db) : QString();
        MemTable &t = satis.Satirlar;
        m_fTip = t.FieldIndex(S("LINETYPE"));
        m_fNet = t.FieldIndex(S("NETAMOUNT"));
        m_fItem = t.FieldIndex(S("ITEMREF"));
        m_fDisc = t.FieldIndex(S("TOTALDISCOUNTS"));
        m_fMatrah = t.FieldIndex(S("VATMATRAH"));
        m_fKdv = t.FieldIndex(S("VATAMNT"));
        m_fGrup = t.FieldIndex(S("strGrupKodu"));
        OdemeTipleriniOku();
    }

    double NetToplam() const { return m_satis.NetToplam; }

    // IndirimsizSatirToplami
    double IndirimsizSatirToplami() const
    {
        // Sums VATMATRAH plus VATAMNT over the lines without a discount. With one line of 100 + 18
        // and no discount, and another of 50 + 9 with a discount of 5, the result is 118.
        double toplam = 0;
        const MemTable &t = m_satis.Satirlar;
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (Uygun(row) && t.ValueAt(row, m_fDisc).toDouble() <= 0)
                toplam += Deger(row);
        }
        return toplam;
    }

    // The rules in force now that `kosul` picks, highest SHOPPINGTOTAL first,
    // as the WHERE and ORDER BY of a read; its values go into `p`.
    QString KuralKosulu(const QString &kosul, SqlParams &p) const
    {
        // The callers add their own ORDER BY, because in HepsiniOku this text is one part of a
        // UNION that is sorted as a whole.
        QString sql = S(" FROM BV_PROMOTION XXNOLOCKXX WHERE TYPE_ = 1 AND BEGDATE <= XXNOWXX AND "
                        "ENDDATE >= XXNOWXX AND") +
                      HaftaGunuKosulu(Clock::CurrentNow().date()) + S("AND ") + kosul;
        const QString tg = m_satis.TicariIslemGrubu.trimmed();
        // COALESCE keeps the rules with a NULL TRADINGGRP in the result: NULL <> :TG is not true
        // and would drop them.
        if (!tg.isEmpty()) {
            sql += S(" AND COALESCE(TRADINGGRP, '') <> :TG");
            p.insert(S("TG"), tg);
        }
        return sql;
    }

    // The rules of one pass; false on a read failure. Taken from HepsiniOku's
    // read when it went through, else read on their own.
    bool KurallariOku(int gecis, const QString &kosul, const SqlParams &ek,
                      QVector<TCekKurali> &kurallar, QString &ilkAciklama)
    {
        // A pass for which no rule was read gets an empty list here, which is not a failure.
        // `kosul` and `ek` matter only for the separate read below, and should pick the same rules
        // as those given to HepsiniOku.
        if (m_hepsiOkundu) {
            kurallar = m_kurallar.value(gecis);
            ilkAciklama = m_ilkAciklamalar.value(gecis);
            return true;
        }
        kurallar.clear();
        SqlParams p = ek;
        const QString sql = S("SELECT ") + kKuralKolonlari + KuralKosulu(kosul, p) +
                            S(" ORDER BY COALESCE(SHOPPINGTOTAL, 0) DESC, LOGICALREF");
        Query q(m_db);
        if (!q.OpenSql(sql, p))
            return false;
        for (q.First(); !q.Eof(); q.Next()) {
            // The description kept is that of the first rule read, whichever rule KuralSec picks
            // later.
            if (kurallar.isEmpty())
                ilkAciklama = q.FieldByName(S("DESCRIPTION_")).AsString();
            kurallar.append(KuralOku(q));
        }
        return true;
    }

    // The rules of every pass (`gecisler`: pass and its condition), the item
    // groups of the sale's items and, when `footer`, the footer barcode
    // settings (`tip`, `deger`) in one read. False when it failed: the passes
    // then read on their own.
    bool HepsiniOku(const QList<QPair<int, QString>> &gecisler, const SqlParams &ek, bool footer,
                    int &tip, int &deger)
    {
        // K tells the three kinds of row apart: 0 the footer settings, 1 a rule, 2 an item's
        // group. All parts of the UNION must keep the same 26 columns in the same order, so a
        // column added to kKuralKolonlari needs another NULL in the footer part.
        SqlParams p = ek;
        QStringList kosullar;
        for (const auto &g : gecisler)
            kosullar << S("(") + g.second + S(")");
        QString sql = S("SELECT 1 AS K, LINETYPE, GROUPTYPE, ") + kKuralKolonlari +
                      S(", ITEMREF, COALESCE(SHOPPINGTOTAL, 0) AS SIRA, LOGICALREF") +
                      KuralKosulu(S("(") + kosullar.join(S(" OR ")) + S(")"), p);
        const QStringList malzemeYerleri = MalzemeYerleri(p);
        // Left out for a sale without items, since an empty IN () is not valid SQL.
        if (!malzemeYerleri.isEmpty())
            sql += S(" UNION ALL SELECT 2, LINETYPE, GROUPTYPE, ") + kKuralKolonlari +
                   S(", ITEMREF, 0, LOGICALREF FROM BV_PROMOTION XXNOLOCKXX WHERE TYPE_ = 1 AND "
                     "LINETYPE = 103 AND ITEMREF IN (") +
                   malzemeYerleri.join(QLatin1Char(',')) + S(")");
        // The two settings stand in the places of two rule columns of their type.
        if (footer)
            sql += S(" UNION ALL SELECT 0, NULL, NULL, NULL, NULL, FOOTERBARCODETYPE, "
                     "FOOTERBARCODEVALUE, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                     "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, LOGICALREF FROM "
                     "BV_PARAMETERS XXNOLOCKXX");
        // SIRA carries SHOPPINGTOTAL for the rules and 0 elsewhere, so the rules come highest
        // first, as in the separate read, and the item groups by LOGICALREF.
        sql += S(" ORDER BY K, SIRA DESC, LOGICALREF");
        Query q(m_db);
        if (!q.OpenSql(sql, p))
            return false;
        m_kurallar.clear();
        m_ilkAciklamalar.clear();
        m_gruplar.clear();
        bool footerOkundu = false;
        for (q.First(); !q.Eof(); q.Next()) {
            const int tur = q.FieldByName(S("K")).AsInteger();
            if (tur == 0) {
                // Only the first BV_PARAMETERS row counts, as in FooterBarkodAyarlariniOku.
                if (footerOkundu)
                    continue;
                footerOkundu = true;
                // A UNION takes its column names from the first SELECT, so FOOTERBARCODETYPE is
                // read under PUANCALCTYPE and FOOTERBARCODEVALUE under PAYMENTTYPE.
                tip = int(std::lround(DegerSayiyaCevir(q.FieldByName(S("PUANCALCTYPE")).Value())));
                deger = int(std::lround(DegerSayiyaCevir(q.FieldByName(S("PAYMENTTYPE")).Value())));
            } else if (tur == 2) {
                const int ref = q.FieldByName(S("ITEMREF")).AsInteger();
                // An item can stand in several groups; the row with the lowest LOGICALREF comes
                // first and wins.
                if (!m_gruplar.contains(ref))
                    m_gruplar.insert(ref, q.FieldByName(S("GROUPVALUE")).AsString());
            } else {
                const int satirTipi = q.FieldByName(S("LINETYPE")).AsInteger();
                const int grup = q.FieldByName(S("GROUPTYPE")).AsInteger();
                // Sorts the rule into its pass: LINETYPE 114 goes to kToplamGecisi, the others to
                // the pass equal to their GROUPTYPE. A LINETYPE 125 rule with GROUPTYPE 11 lands
                // in pass 11.
                for (const auto &g : gecisler) {
                    if (g.first != (satirTipi == 114 ? kToplamGecisi : grup))
                        continue;
                    QVector<TCekKurali> &kurallar = m_kurallar[g.first];
                    if (kurallar.isEmpty())
                        m_ilkAciklamalar.insert(g.first,
                                                q.FieldByName(S("DESCRIPTION_")).AsString());
                    kurallar.append(KuralOku(q));
                }
            }
        }
        if (footer && !footerOkundu)
            tip = deger = 0;
        // Set last, so a failed query leaves both flags false, and KurallariOku and
        // GrupKodlariniYaz then read for themselves.
        m_hepsiOkundu = m_gruplarOkundu = true;
        return true;
    }

    // Reads the columns by name, so one method serves both the single read and the UNION, where
    // they stand at other positions.
    static TCekKurali KuralOku(Query &q)
    {
        {
            const auto f = [&q](const char *alan) { return q.FieldByName(S(alan)); };
            TCekKurali k;
            k.DISCTYPE = f("DISCTYPE").AsInteger();
            k.CUSTGRPCODE = f("CUSTGRPCODE").AsString().trimmed();
            k.PUANCALCTYPE = f("PUANCALCTYPE").AsInteger();
            k.PAYMENTTYPE = f("PAYMENTTYPE").AsInteger();
            k.GIVEITEMAMOUNT = f("GIVEITEMAMOUNT").AsFloat();
            k.TAKENITEMAMOUNT = f("TAKENITEMAMOUNT").AsFloat();
            k.DISCPRICE = f("DISCPRICE").AsFloat();
            k.DISCRATE = f("DISCRATE").AsFloat();
            k.FIRSTTOTAL = f("FIRSTTOTAL").AsFloat();
            k.LASTTOTAL = f("LASTTOTAL").AsFloat();
            k.GROUPVALUE = f("GROUPVALUE").AsString();
            k.STARTDATE = f("STARTDATE").Value();
            k.STOPDATE = f("STOPDATE").Value();
            k.STARTTIME = f("STARTTIME").Value();
            k.STOPTIME = f("STOPTIME").Value();
            k.FREEGROUPTYPE = f("FREEGROUPTYPE").AsInteger();
            k.FREEGROUPVALUE = f("FREEGROUPVALUE").AsString();
            k.LIMITTYPE = f("LIMITTYPE").AsInteger();
            k.LIMITVALUE = f("LIMITVALUE").AsFloat();
            return k;
        }
    }

    // HediyeCekiKuraliSec: the customer's group, a card without a group, then every sale.
    const TCekKurali *KuralSec(const QVector<TCekKurali> &kurallar,
                               const std::function<bool(const TCekKurali &)> &uygun)
    {
        // The kind of customer outranks the order of the list: a rule for the customer's own group
        // wins over an every-sale rule with a higher SHOPPINGTOTAL. Within one round the first
        // suitable rule wins. The pointer returned points into `kurallar`, which must stay alive
        // and unchanged while it is used.
        for (int gecis = 1; gecis <= 3; ++gecis) {
            if (gecis == 1 && m_grup.isEmpty())
                continue;
            if (gecis == 2 && (!m_kartVar || !m_grup.isEmpty()))
                continue;
            for (const TCekKurali &k : kurallar) {
                const bool grupUygun = gecis == 1   ? k.CUSTGRPCODE == m_grup && k.DISCTYPE == 0
                                       : gecis == 2 ? k.CUSTGRPCODE.isEmpty() && k.DISCTYPE == 0
                                                    : k.DISCTYPE == 1;
                if (grupUygun && (!uygun || uygun(k)))
                    return &k;
            }
        }
        return nullptr;
    }

    // The sale's set of payment types must be exactly the one asked for: a sale paid partly in
    // cash and partly by card meets neither 1 nor 2, and neither does a sale without payments. Two
    // cash payments still meet 1.
    bool OdemeKosulu(int odemeTipi) const
    {
        switch (odemeTipi) {
        case 0:
            return true;
        case 1:
            return m_odemeTipleri == QSet<int>{otNakit};
        case 2:
            return m_odemeTipleri == QSet<int>{otKrediKarti};
        default:
            return false;
        }
    }

    // GrupToplamlariniHesapla: `raf` the shelf code (GROUPTYPE 1), else the item-group code.
    TGrupToplami GrupToplamlariniHesapla(const QString &kod, bool raf)
    {
        // Shelf and item-group codes have separate caches, because the same text can be a code of
        // both kinds with different sums.
        QHash<QString, TGrupToplami> &onbellek = raf ? m_rafToplamlari : m_grupToplamlari;
        const auto it = onbellek.constFind(kod);
        if (it != onbellek.constEnd())
            return *it;
        TGrupToplami toplam;
        const MemTable &t = m_satis.Satirlar;
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (!Uygun(row))
                continue;
            const QString satirKodu =
                raf ? Reyon(t.ValueAt(row, m_fItem).toInt()) : t.ValueAt(row, m_fGrup).toString();
            if (satirKodu != kod)
                continue;
            toplam.Tum += Deger(row);
            if (t.ValueAt(row, m_fDisc).toDouble() <= 0)
                toplam.Indirimsiz += Deger(row);
        }
        onbellek.insert(kod, toplam);
        return toplam;
    }

    // The items of the sale's sale and order lines as placeholders, their values in `p`.
    QStringList MalzemeYerleri(SqlParams &p) const
    {
        // The set gives each item one placeholder, however many lines it has. Its order is not
        // fixed, so name and value are paired within the same loop step.
        const MemTable &t = m_satis.Satirlar;
        QSet<int> malzemeler;
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int tip = t.ValueAt(row, m_fTip).toInt();
            if (tip == stSatis || tip == stSiparis)
                malzemeler.insert(t.ValueAt(row, m_fItem).toInt());
        }
        QStringList yerler;
        int i = 0;
        for (const int ref : malzemeler) {
            // The names I0, I1 and so on share one parameter list with N, U and TG and must not
            // clash with them.
            const QString ad = S("I%1").arg(i++);
            yerler << QLatin1Char(':') + ad;
            p.insert(ad, ref);
        }
        return yerler;
    }

    // Every sale and order line of an item in an item group takes the group's code.
    bool GrupKodlariniYaz()
    {
        MemTable &t = m_satis.Satirlar;
        // Needed only when HepsiniOku failed; otherwise m_gruplar is already filled, possibly with
        // nothing.
        if (!m_gruplarOkundu) {
            SqlParams p;
            const QStringList yerler = MalzemeYerleri(p);
            if (yerler.isEmpty())
                return true;
            Query q(m_db);
            if (!q.OpenSql(S("SELECT ITEMREF, GROUPVALUE FROM BV_PROMOTION XXNOLOCKXX WHERE "
                             "TYPE_ = 1 AND LINETYPE = 103 AND ITEMREF IN (") +
                               yerler.join(QLatin1Char(',')) + S(") ORDER BY LOGICALREF"),
                           p))
                return false;
            for (q.First(); !q.Eof(); q.Next()) {
                const int ref = q.FieldByIndex(0).AsInteger();
                if (!m_gruplar.contains(ref))
                    m_gruplar.insert(ref, q.FieldByIndex(1).AsString());
            }
            m_gruplarOkundu = true;
        }
        const QHash<int, QString> &gruplar = m_gruplar;
        // The loop below moves the table's current record, so the position is kept here and
        // restored at the end.
        const int recId = t.RecId();
        t.DisableControls();
        for (t.First(); !t.Eof(); t.Next()) {
            const int tip = t.FieldByName(S("LINETYPE")).AsInteger();
            if (tip != stSatis && tip != stSiparis)
                continue;
            const auto it = gruplar.constFind(t.FieldByName(S("ITEMREF")).AsInteger());
            // A line whose item is in no group keeps the strGrupKodu it had.
            if (it == gruplar.constEnd())
                continue;
            t.Edit();
            t.FieldByName(S("strGrupKodu")).SetValue(*it);
            t.Post();
        }
        t.GotoRecId(recId);
        t.EnableControls();
        // The item-group sums were made under the old codes and have to be worked out again. The
        // shelf sums do not depend on strGrupKodu and stay.
        m_grupToplamlari.clear();
        return true;
    }

private:
    // The sums count sale and order lines with a positive net amount; other line types and lines
    // at zero or below stay out.
    bool Uygun(int row) const
    {
        const MemTable &t = m_satis.Satirlar;
        const int tip = t.ValueAt(row, m_fTip).toInt();
        return (tip == stSatis || tip == stSiparis) && t.ValueAt(row, m_fNet).toDouble() > 0;
    }
    // The line's value with VAT: a VATMATRAH of 100 and a VATAMNT of 18 count as 118.
    double Deger(int row) const
    {
        const MemTable &t = m_satis.Satirlar;
        return t.ValueAt(row, m_fMatrah).toDouble() + t.ValueAt(row, m_fKdv).toDouble();
    }
    // Looks a shelf code up once per item. An empty answer is remembered too, so it is not asked
    // for again.
    QString Reyon(int itemRef)
    {
        auto it = m_reyonlar.find(itemRef);
        if (it == m_reyonlar.end())
            it = m_reyonlar.insert(itemRef, ReyonKoduGetir(itemRef, &m_db));
        return *it;
    }
    void OdemeTipleriniOku()
    {
        const MemTable &o = m_satis.Odemeler;
        const int f = o.FieldIndex(S("TYPE_"));
        for (int row = 0; f >= 0 && row < o.RecordCount(); ++row) {
            const QVariant v = o.ValueAt(row, f);
            // A blank type is skipped because toInt would turn it into 0 and add a payment type
            // the sale does not have.
            if (!v.isNull() && !v.toString().trimmed().isEmpty())
                m_odemeTipleri.insert(v.toInt());
        }
    }

    TKaydedilenSatis &m_satis;
    Database &m_db;
    bool m_kartVar = false;
    QString m_grup;
    int m_fTip = -1, m_fNet = -1, m_fItem = -1, m_fDisc = -1, m_fMatrah = -1, m_fKdv = -1,
        m_fGrup = -1;
    QSet<int> m_odemeTipleri;
    QHash<int, QString> m_reyonlar;
    QHash<QString, TGrupToplami> m_rafToplamlari;
    QHash<QString, TGrupToplami> m_grupToplamlari;
    bool m_hepsiOkundu = false, m_gruplarOkundu = false;
    QHash<int, QVector<TCekKurali>> m_kurallar; // by pass
    QHash<int, QString> m_ilkAciklamalar;       // by pass
    QHash<int, QString> m_gruplar;              // item: its group's code
};

// Holds the replaceable source of random numbers. It is empty until HediyeCekiNumaraKaynaginiKur
// sets it, and the system generator is used meanwhile.
std::function<quint64()> &NumaraKaynagi()
{
    static std::function<quint64()> kaynak;
    return kaynak;
}

// What a rule fixes for its cheques; the rows it gives differ only in CHEQUENO and CONTROLGUID. An
// invalid start or end is stored as NULL.
struct TCekDegerleri
{
    double Tutar = 0;
    QDateTime Baslangic;
    QDateTime Bitis;
    QString BaslangicSaati;
    QString BitisSaati;
    int GiveType = 0;
    QString GiveValue;
    int LimitType = 0;
    double LimitValue = 0;
};

// What all cheques of one sale have in common. HediyeCekiPromosyonu fills it by position, so the
// order of the fields must match the list there.
struct TCekBaglami
{
    int iSTFicheRef = 0;
    int iBranch = 0;
    int iLogoCrmRef = 0;
    QDateTime dtTarih;
    QString strKSCode;
    QString strCashierCode;
    QString strCustCardNo;
    double NetToplam = 0;
};

// HediyeCekiKaydiYaz: one cheque row on its own, outside any transaction.
bool HediyeCekiKaydiYaz(Database &db, const TCekBaglami &b, const TCekDegerleri &c)
{
    // Without a free number, or with an amount that is not finite, no row is written and the
    // caller does not count the cheque.
    const QString no = HediyeCekiNumarasiUret(db);
    if (no.isEmpty() || !Sonlu(c.Tutar))
        return false;
    QString hata;
    // A new cheque starts with STATUS 0, the usable state, and TYPE_ 2, the gift-cheque kind.
    // STFICHEREF ties it to the receipt that earned it.
    return db.Exec(
        S("INSERT INTO BV_PUANLINE (TYPE_, STFICHEREF, PAYMENTREF, LOGOPUANLINEREF, DATE_, BRANCH, "
          "KSCODE, CASHIERCODE, CUSTCARDNO, LOGOCRMREF, PUAN, PUANPRICE, UNITPUANPRICE, "
          "PAYMENTTOTAL, STATUS, CHEQUENO, STARTDATE, ENDDATE, STARTTIME, STOPTIME, GIVETYPE, "
          "GIVEVALUE, LIMITTYPE, LIMITVALUE, CONTROLGUID) VALUES (2, :STFICHEREF, 0, 0, :DATE_, "
          ":BRANCH, :KSCODE, :CASHIERCODE, :CUSTCARDNO, :LOGOCRMREF, 0, :PUANPRICE, 0, "
          ":PAYMENTTOTAL, 0, :CHEQUENO, :STARTDATE, :ENDDATE, :STARTTIME, :STOPTIME, :GIVETYPE, "
          ":GIVEVALUE, :LIMITTYPE, :LIMITVALUE, :CONTROLGUID)"),
        {{S("STFICHEREF"), b.iSTFicheRef},
         {S("DATE_"), b.dtTarih},
         {S("BRANCH"), b.iBranch},
         {S("KSCODE"), b.strKSCode},
         {S("CASHIERCODE"), b.strCashierCode},
         {S("CUSTCARDNO"), b.strCustCardNo},
         {S("LOGOCRMREF"), b.iLogoCrmRef},
         {S("PUANPRICE"), c.Tutar},
         {S("PAYMENTTOTAL"), Sonlu(b.NetToplam) ? b.NetToplam : 0.0},
         {S("CHEQUENO"), no},
         {S("STARTDATE"), c.Baslangic.isValid() ? QVariant(c.Baslangic) : QVariant()},
         {S("ENDDATE"), c.Bitis.isValid() ? QVariant(c.Bitis) : QVariant()},
         {S("STARTTIME"), c.BaslangicSaati},
         {S("STOPTIME"), c.BitisSaati},
         {S("GIVETYPE"), c.GiveType},
         {S("GIVEVALUE"), c.GiveValue},
         {S("LIMITTYPE"), c.LimitType},
         {S("LIMITVALUE"), Sonlu(c.LimitValue) ? c.LimitValue : 0.0},
         {S("CONTROLGUID"), Dialect::GuidText(GuidOlustur())}},
        &hata);
}

// How many cheques a rule gives: its whole count, never a run-away number.
int CekAdedi(double adet)
{
    // Counts that are zero, negative or not finite give no cheque. Fractions are cut: 2.9 gives 2
    // and 0.5 gives 0.
    if (!Sonlu(adet) || adet <= 0)
        return 0;
    // The limit is applied before the conversion to int, which a huge double would overflow; 25000
    // becomes 10000.
    return int(std::min(std::floor(adet), 10000.0));
}

} // namespace

bool FooterBarkodAyarlariniOku(Database &db, int &tip, int &deger, QString &hata)
{
    // Both settings are 0 after a failure as well as when the table has no row; only the failure
    // returns false and fills `hata`.
    tip = deger = 0;
    hata.clear();
    Query q(db);
    if (!q.OpenSql(QStringLiteral("SELECT FOOTERBARCODETYPE, FOOTERBARCODEVALUE FROM "
                                  "BV_PARAMETERS XXNOLOCKXX"))) {
        hata = q.LastError().isEmpty() ? Tr("Bağlantı Başarısız") : q.LastError();
        return false;
    }
    if (q.IsEmpty())
        return true;
    q.First();
    tip = int(
        std::lround(DegerSayiyaCevir(q.FieldByName(QStringLiteral("FOOTERBARCODETYPE")).Value())));
    deger = int(
        std::lround(DegerSayiyaCevir(q.FieldByName(QStringLiteral("FOOTERBARCODEVALUE")).Value())));
    return true;
}

void HediyeCekiNumaraKaynaginiKur(std::function<quint64()> kaynak)
{
    NumaraKaynagi() = std::move(kaynak);
}

QString HediyeCekiNumarasiUret(Database &db)
{
    // Tries up to twenty numbers until one is not in BV_PUANLINE. A source that keeps giving a
    // number already in use ends in an empty text instead of an endless loop.
    for (int deneme = 0; deneme < 20; ++deneme) {
        // The remainder runs from 0 to 8999999999999999, so the number lies between
        // 1000000000000000 and 9999999999999999. An r of 9000000000000005 gives 1000000000000005.
        const quint64 r =
            NumaraKaynagi() ? NumaraKaynagi()() : QRandomGenerator::system()->generate64();
        // Sixteen digits that do not start with 0.
        const QString no = QString::number(1000000000000000ULL + r % 9000000000000000ULL);
        // When the check itself fails the result is empty: a number that could not be checked is
        // not handed out.
        Query q(db);
        if (!q.OpenSql(S("SELECT COUNT(*) FROM BV_PUANLINE XXNOLOCKXX WHERE CHEQUENO = :C"),
                       {{S("C"), no}}) ||
            q.IsEmpty())
            return QString();
        if (q.FieldByIndex(0).AsInteger() == 0)
            return no;
    }
    return QString();
}

void KazanilanHediyeCekiSatiriEkle(TSatisBelgesi &belge, double adet, double tutar)
{
    MemTable &t = belge.dxMemSatis;
    if (!t.Active())
        return;
    // Memory only: the journal has no place for it.
    auto beforePost = t.BeforePost;
    // The handler is taken off for this one row and kept in `beforePost`; the lines posted
    // afterwards need it again.
    t.BeforePost = nullptr;
    t.Last();
    t.Append();
    t.FieldByName(S("LINETYPE")).SetValue(int(stOdemeBilgiSatiri));
    t.FieldByName(S("ITEMNAME")).SetValue(Tr("Kazanılan Hediye Çeki"));
    t.FieldByName(S("AMOUNT")).SetValue(adet);
    t.FieldByName(S("PRICE")).SetValue(tutar);
    t.FieldByName(S("CURRSELLPRICE")).SetValue(tutar);
    // PRICE is the amount of one cheque, the totals that of all: 3 cheques of 25 show 75.
    t.FieldByName(S("CURRTOTAL")).SetValue(adet * tutar);
    t.FieldByName(S("TOTAL")).SetValue(adet * tutar);
    // A row that could not be posted is dropped, so the table is not left in the middle of an
    // insert.
    if (!t.Post())
        t.Cancel();
    t.BeforePost = beforePost;
}

void HediyeCekiPromosyonu(TKaydedilenSatis &satis, Database &db, int iSTFicheRef, int iBranch,
                          int iLogoCrmRef, const QDateTime &dtTarih, const QString &strKSCode,
                          const QString &strCashierCode, const QString &strCustCardNo,
                          const THediyeCekiCiktilari &ciktilar)
{
    // A return earns no cheques. It leaves before the flag below is touched.
    if (IadeBelgeTipiMi(satis.FBelgeTipi))
        return;
    satis.boolPrintHediyeCeki = false;
    THediyeCekiCalismasi calisma(satis, db);
    const double N = calisma.NetToplam();
    // N is the sale's net total, U the total of its undiscounted lines. They are the two bases a
    // rule can be measured against, and are bound under these names in the band condition.
    const double U = calisma.IndirimsizSatirToplami();
    const TCekBaglami baglam{iSTFicheRef, iBranch,        iLogoCrmRef,   dtTarih,
                             strKSCode,   strCashierCode, strCustCardNo, N};
    const SqlParams bant{{S("N"), N}, {S("U"), U}};
    // For the receipt total and pass 0 the database checks the band itself, both ends included. A
    // NULL PUANCALCTYPE is measured against U.
    const QString bantKosulu =
        S(" AND ((PUANCALCTYPE = 1 AND :N BETWEEN FIRSTTOTAL AND LASTTOTAL) OR "
          "(COALESCE(PUANCALCTYPE, 0) <> 1 AND :U BETWEEN FIRSTTOTAL AND LASTTOTAL))");
    // Every pass's rules, the item groups and the footer settings come in one read.
    const QString toplamKosulu = S("LINETYPE = 114") + bantKosulu;
    // Passes 1 and 11 get no band here, because their shelf and group totals exist only in memory;
    // the rule filter further down checks them.
    const auto kosullu = [&](int g) {
        return S("LINETYPE = 125 AND GROUPTYPE = %1").arg(g) + (g == 0 ? bantKosulu : QString());
    };
    int footerTipi = ciktilar.FooterBarkodTipi, footerDegeri = ciktilar.FooterBarkodDegeri;
    // The footer settings are read on their own only when the common read failed and the caller
    // asked for them. If that fails too, both are 0 and the caller is told, but the cheques are
    // still given.
    if (!calisma.HepsiniOku(
            {{kToplamGecisi, toplamKosulu}, {0, kosullu(0)}, {1, kosullu(1)}, {11, kosullu(11)}},
            bant, ciktilar.FooterBarkodunuOku, footerTipi, footerDegeri) &&
        ciktilar.FooterBarkodunuOku) {
        QString hata;
        if (!FooterBarkodAyarlariniOku(db, footerTipi, footerDegeri, hata) &&
            ciktilar.FooterBarkoduOkunamadi)
            ciktilar.FooterBarkoduOkunamadi(hata);
    }
    // Ends up as the description of the last pass that read any rule, and goes into the fiscal
    // printout.
    QString sonAciklama;
    int saklanan = 0;
    const auto bilgiSatiri = [&ciktilar](double adet, double tutar) {
        if (ciktilar.BilgiSatiriEkle)
            ciktilar.BilgiSatiriEkle(adet, tutar);
    };
    // Prints by receipt reference, so one call covers all cheques stored for it. With nothing
    // stored it does not call the printer.
    const auto yazdir = [&] {
        if (saklanan > 0 && ciktilar.HediyeCekleriniYazdir)
            ciktilar.HediyeCekleriniYazdir(iSTFicheRef);
    };

    // By receipt total: one rule at most, and no other kind after its cheques.
    {
        QVector<TCekKurali> kurallar;
        QString aciklama;
        if (calisma.KurallariOku(kToplamGecisi, toplamKosulu, bant, kurallar, aciklama)) {
            if (!kurallar.isEmpty())
                sonAciklama = aciklama;
            const TCekKurali *k = calisma.KuralSec(kurallar, nullptr);
            if (k && k->DISCPRICE > 0 && Sonlu(k->DISCPRICE)) {
                const int adet = CekAdedi(k->GIVEITEMAMOUNT);
                bilgiSatiri(adet, k->DISCPRICE);
                TCekDegerleri c;
                c.Tutar = k->DISCPRICE;
                c.Baslangic = Clock::CurrentNow();
                // The validity is turned into seconds: 1.5 days give 129600. A value that is not
                // finite counts as 0 days, so the end equals the start.
                const double gun = Sonlu(k->TAKENITEMAMOUNT) ? k->TAKENITEMAMOUNT : 0;
                c.Bitis = c.Baslangic.addSecs(qint64(std::llround(gun * 24 * 3600)));
                c.BaslangicSaati = S("00:00:00");
                c.BitisSaati = S("23:59:59");
                for (int i = 0; i < adet; ++i) {
                    if (HediyeCekiKaydiYaz(db, baglam, c))
                        ++saklanan;
                }
                if (adet > 0)
                    satis.boolPrintHediyeCeki = true;
                // One stored cheque is enough to end the run, which also skips the fiscal part at
                // the end. When no row could be written, the other passes still get their turn.
                if (saklanan > 0) {
                    yazdir();
                    return;
                }
            }
        }
    }

    // With conditions: shelf and group totals, the payment kinds, a rate of the total.
    for (const int g : {0, 1, 11}) {
        QVector<TCekKurali> kurallar;
        QString aciklama;
        // N and U are bound only for pass 0, the one whose condition names them. A failed read
        // skips this pass and leaves the others to run.
        if (!calisma.KurallariOku(g, kosullu(g), g == 0 ? bant : SqlParams{}, kurallar, aciklama))
            continue;
        if (kurallar.isEmpty())
            continue;
        sonAciklama = aciklama;
        // The codes must be on the lines before `taban` sums by strGrupKodu. If they cannot be
        // read, pass 11 gives nothing.
        if (g == 11 && !calisma.GrupKodlariniYaz())
            continue;
        // The total a rule is measured by, and later the one its rate is taken of, so both use the
        // same base.
        const auto taban = [&](const TCekKurali &k) {
            if (g == 0)
                return k.PUANCALCTYPE == 1 ? N : U;
            const TGrupToplami t = calisma.GrupToplamlariniHesapla(k.GROUPVALUE, g == 1);
            return k.PUANCALCTYPE == 1 ? t.Tum : t.Indirimsiz;
        };
        // Pass 0 arrives with its band already checked by the query and needs only the payment
        // condition; the group passes check calculation type and band here, both ends included.
        const TCekKurali *k = calisma.KuralSec(kurallar, [&](const TCekKurali &r) {
            if (g != 0) {
                if (r.PUANCALCTYPE != 1 && r.PUANCALCTYPE != 2)
                    return false;
                const double t = taban(r);
                if (t < r.FIRSTTOTAL || t > r.LASTTOTAL)
                    return false;
            }
            return calisma.OdemeKosulu(r.PAYMENTTYPE);
        });
        if (!k || !(k->DISCPRICE > 0 || k->DISCRATE > 0))
            continue;
        double tutar = k->DISCPRICE;
        // A rate wins over a fixed amount: 10 percent of a base of 250 gives 25, even if DISCPRICE
        // is 40.
        if (k->DISCRATE > 0)
            tutar = RoundAmount(0, k->DISCRATE * taban(*k) / 100);
        if (!Sonlu(tutar))
            continue;
        const int adet = CekAdedi(k->GIVEITEMAMOUNT);
        bilgiSatiri(adet, tutar);
        TCekDegerleri c;
        c.Tutar = tutar;
        // Here the validity comes from the rule's own dates and times, not from the moment of the
        // sale as in the receipt-total pass.
        c.Baslangic = ZamanDegeri(k->STARTDATE);
        c.Bitis = ZamanDegeri(k->STOPDATE);
        c.BaslangicSaati = SaatMetni(k->STARTTIME);
        c.BitisSaati = SaatMetni(k->STOPTIME);
        c.GiveType = k->FREEGROUPTYPE;
        c.GiveValue = k->FREEGROUPVALUE;
        c.LimitType = k->LIMITTYPE;
        c.LimitValue = k->LIMITVALUE;
        // The count of stored cheques runs on across the passes, so a single print call after the
        // loop covers them all.
        for (int i = 0; i < adet; ++i) {
            if (HediyeCekiKaydiYaz(db, baglam, c))
                ++saklanan;
        }
        if (adet > 0)
            satis.boolPrintHediyeCeki = true;
    }
    // Once for all passes: a cheque is never printed twice.
    yazdir();

    const SessionValues &s = Session();
    if (s.MaliSunucuModu && s.CASHREGISTERTYPE == 3 && satis.boolPrintHediyeCeki) {
        ShowNoticeMessage(Tr("Hediye Çeki Mali Onaylı Yazarkasadan Yazdırılacak"));
        QString istek = XmlEtiketDegeriYaz(satis.XmlFisHediyeCeki, S("ISLEMTIPI"), S("72"));
        // A footer type other than 1 or 2 leaves the barcode type empty.
        const QString barkodTipi = footerTipi == 1   ? S("1D")
                                   : footerTipi == 2 ? S("QR")
                                                     : QString();
        istek = XmlEtiketDegeriYaz(istek, S("@HEDIYECEKIBARKODTIPI@"), barkodTipi);
        // Just one number goes into the request: that of the receipt's cheque with the lowest
        // LOGICALREF. It stays empty when the read fails or finds none.
        if (footerDegeri == 1) {
            Query q(db);
            QString no;
            if (q.OpenSql(S("SELECT CHEQUENO FROM BV_PUANLINE XXNOLOCKXX WHERE TYPE_ = 2 AND "
                            "STFICHEREF = :R ORDER BY LOGICALREF"),
                          {{S("R"), iSTFicheRef}}) &&
                !q.IsEmpty())
                no = q.FieldByIndex(0).AsString();
            istek = XmlEtiketDegeriYaz(istek, S("@HEDIYECEKIBARKODU@"), no);
            istek = XmlEtiketDegeriYaz(istek, S("@PROMOSYONACIKLAMASI@"), sonAciklama);
        }
        if (ciktilar.MaliFisYazdir)
            ciktilar.MaliFisYazdir(istek);
    }
    // Cleared once the fiscal request has used it, so the flag does not stay set after these
    // passes.
    satis.boolPrintHediyeCeki = false;
}
