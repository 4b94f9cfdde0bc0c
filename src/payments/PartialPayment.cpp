/*
 * Splits the payment of one document into several payments of different kinds, kept on in-memory
 * copies of the caller's tables: a currency grid, the booked payments and the loyalty points to be
 * spent. Yukle has to run first. Each payment key then checks its conditions, asks its dialog for
 * an amount and hands a filled Odeme to OdemeyiKaydet, which writes the payment row, updates the
 * row of its currency and mirrors the amount on the other currency rows. When nothing is left to
 * pay, the key calls Tamamla, which sends a points spend to the head office and marks the payment
 * as completed. The methods share the cursors of these tables, so a row has to be sought again
 * after a call that may have moved them.
 */
#include "PartialPayment.h"

#include <algorithm>
#include <cmath>

#include "CardLookups.h"
#include "bank/CardSlip.h"
#include "Connections.h"
#include "CurrencyLookups.h"
#include "DocumentCodes.h"
#include "DocumentRows.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "PaymentPorts.h"
#include "PaymentServices.h"
#include "Port.h"
#include "PromotionLookups.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesXmlDataset.h"
#include "SaleDevice.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

// A dialog of the screen that nobody filled in is a fault of the program.
template <typename F> bool Dolu(const F &diyalog, const char *ad)
{
    // Callers put this test in front of the dialog call in an || chain, so an unset dialog is
    // reported by its name and the chain ends before the empty function would be called.
    if (!diyalog)
        PortBosKullanildi(ad);
    return bool(diyalog);
}

// Counts foreign currencies only. The button list also holds the local currency, so it can grow to
// 1 + 7 = 8 entries.
constexpr int kEnFazlaYabanciDoviz = 7;
constexpr int kEnFazlaBankaHesabi = 24;
// Handed to the sending port as its time limit: 120000 ms are two minutes.
constexpr int kPuanGonderimSuresiMs = 120000;

double R2(double value)
{
    // Amounts are compared and stored at two decimals, so a remainder such as 0.004 left by a rate
    // conversion counts as 0.
    return RoundAmount(-2, value);
}

double Sayi(double value)
{
    // NaN and infinity become 0. The keys refuse amounts and rates that are not above 0, so a
    // broken number ends there instead of spreading through the sums of the grid.
    return std::isfinite(value) ? value : 0.0;
}

double Oku(MemTable &t, const char *alan)
{
    // Reads the current row, so the caller has to place the cursor first.
    return Sayi(t.FieldByName(QLatin1String(alan)).AsFloat());
}

int Tamsayi(MemTable &t, const char *alan)
{
    return t.FieldByName(QLatin1String(alan)).AsInteger();
}

void Yaz(MemTable &t, const char *alan, const QVariant &deger)
{
    // The tables take their columns from the caller, so a column may be missing and is then
    // skipped. A misspelt column name is dropped in the same silent way. The table must already be
    // in Edit or Append.
    const QString ad = QString::fromLatin1(alan);
    if (t.HasField(ad))
        t.FieldByName(ad).SetValue(deger);
}

// The columns of a payment in the local currency that is not sent to the ERP
// (open account, loyalty points).
void YerelOdemeAlanlariniYaz(MemTable &t, double raporKuru)
{
    // TRANSCURRRATE is fixed at 1 because these payments are booked in the local currency. The
    // report rate is left to the caller: the open account passes 0, the Umico payment the current
    // rate.
    const SessionValues &s = Session();
    Yaz(t, "LINEEXCTYPE", s.OdemeLINEEXCTYPE);
    Yaz(t, "TRANSCURRTYPE", s.OdemeDovizTipi);
    Yaz(t, "TRANSCURRRATE", 1.0);
    Yaz(t, "REPORTCURRRATE", raporKuru);
    Yaz(t, "CURRCODE", s.YerelParaBirimiKodu);
    for (const char *alan : {"SERIALNO", "BNNAME", "BNBRANCHNO", "BNACCOUNTNO", "OWING",
                             "RECEIPTNR", "EXPLANATION", "LOGOPAYPLANCODE"})
        Yaz(t, alan, QString(""));
    Yaz(t, "POINTPAYMENTTYPE", 0);
    Yaz(t, "SENDERP", 2);
}

QString YeniGuidMetni()
{
    // Text form with braces and capital letters, as written to the CONTROLGUID of the payment
    // rows. The ECRGUID of a payment and the CONTROLGUID of a points spend get the value itself
    // instead of this text.
    return GuidOlustur().toString(QUuid::WithBraces).toUpper();
}

void KopyalaAdIle(MemTable &kaynak, MemTable &hedef)
{
    // Rebuilds the target with the columns of the source and then copies the rows by position,
    // which fits because both tables have the same field list by then. The source is read by row
    // index, so its cursor is not used. The target ends on its first row.
    hedef.Close();
    hedef.SetFields(kaynak.Fields());
    hedef.Open();
    const int alanSayisi = kaynak.FieldCount();
    QList<QVariantList> satirlar;
    for (int row = 0; row < kaynak.RecordCount(); ++row) {
        QVariantList satir;
        for (int f = 0; f < alanSayisi; ++f)
            satir.append(kaynak.ValueAt(row, f));
        satirlar.append(satir);
    }
    hedef.AppendRows(satirlar);
    hedef.First();
}

} // namespace

// ---------------------------------------------------------------------------

struct TParcaliOdemeHesabi::Odeme
{
    // Filled by a payment key and consumed by OdemeyiKaydet, which returns RecId and DovizKalani
    // in the same object.
    int Tip = otNakit;
    int DovizTipi = 0; // the currency row it is booked in
    double Tutar = 0;  // entered, in that currency
    // Used only to bring a foreign amount to the local currency. Payments booked in the local
    // currency may leave 0 here, as several keys do, because the booking and the mirroring both
    // skip the rate for them.
    double Kur = 1;
    // Asks OdemeyiKaydet to store the local remainder in KALANTLTUTAR. Cash, card and cheque
    // payments set it.
    bool KalanYaz = false;
    // Runs after the common defaults and before the computed totals. It can therefore replace a
    // default such as BNACCREF or FINKSREF, while CURRTOTAL, TOTAL and CHANGETOTAL are written
    // after it.
    std::function<void(MemTable &)> Doldur; // the kind's own columns
    // Stays 0 until the booking has succeeded. The points payment uses it to tie its spend to the
    // payment row.
    int RecId = 0;
    double DovizKalani = 0; // KALAN of the booked row afterwards
};

TParcaliOdemeHesabi::TParcaliOdemeHesabi()
{
    dxMemParcaliOdeme.setObjectName(QStringLiteral("dxMemParcaliOdeme"));
    dxMemDovizGrid.setObjectName(QStringLiteral("dxMemDovizGrid"));
    dxMemPuanHarca.setObjectName(QStringLiteral("dxMemPuanHarca"));
}

Database *TParcaliOdemeHesabi::Db() const
{
    // An explicitly set connection wins, then the one of the document, then the general local one.
    // With a document loaded its connection is taken as it is, even when null, so callers that use
    // the pointer directly test it.
    return Baglanti ? Baglanti : (m_belge ? m_belge->LokalBaglanti() : LocalConnection());
}

void TParcaliOdemeHesabi::Yukle(MemTable &dovizGrid, MemTable &odenenOdemeler, MemTable &puanHarca,
                                bool taksitHareketiVarMi, TSatisBelgesi *belge)
{
    // Only the pointer is kept, and later checks read the document's type, customer and keys
    // through it, so the document has to outlive the work done here. The three tables are copied,
    // so bookings and deletions do not reach the tables of the caller.
    m_belge = belge;
    boolTaksitHareketiVarmi = taksitHareketiVarMi;
    KopyalaAdIle(dovizGrid, dxMemDovizGrid);
    KopyalaAdIle(odenenOdemeler, dxMemParcaliOdeme);
    // The grid shows the payment type by its name.
    if (!dxMemParcaliOdeme.HasField(QStringLiteral("ODEMETIPIADI"))) {
        // A column is added by rebuilding the table: the rows are collected first, then the table
        // is closed, extended and filled again.
        QList<FieldDef> alanlar = dxMemParcaliOdeme.Fields();
        QList<QVariantList> satirlar;
        for (int row = 0; row < dxMemParcaliOdeme.RecordCount(); ++row) {
            QVariantList satir;
            for (int f = 0; f < alanlar.size(); ++f)
                satir.append(dxMemParcaliOdeme.ValueAt(row, f));
            // The name goes to the end of each row because ODEMETIPIADI is added as the last
            // column below. The two orders have to stay the same, since AppendRows gets plain
            // value lists.
            satir.append(OdemeTipiAdi(
                satir.value(dxMemParcaliOdeme.FieldIndex(QStringLiteral("TYPE_"))).toInt()));
            satirlar.append(satir);
        }
        dxMemParcaliOdeme.Close();
        dxMemParcaliOdeme.SetFields(alanlar);
        dxMemParcaliOdeme.AddField(QStringLiteral("ODEMETIPIADI"), FieldType::String, 30);
        dxMemParcaliOdeme.Open();
        dxMemParcaliOdeme.AppendRows(satirlar);
    }
    KopyalaAdIle(puanHarca, dxMemPuanHarca);
    // Derived from the copied rows, so a points payment made earlier is recognised when the screen
    // opens again. It has to follow the copy of the payments.
    PuanBayraginiHesapla();
    dxMemDovizGrid.First();
}

// ---------------------------------------------------------------------------
// Buttons

QList<TOdemeDugmesi> TParcaliOdemeHesabi::NakitDugmeleri() const
{
    // The local currency comes from the session and is the first button, so cash can be taken even
    // without a connection or when the currency query fails.
    const SessionValues &s = Session();
    QList<TOdemeDugmesi> dugmeler;
    TOdemeDugmesi yerel;
    yerel.iDovizTipi = s.YerelParaBirimiTipi;
    yerel.strDovizKodu = s.YerelParaBirimiKodu;
    yerel.strDovizAdi = yerel.Baslik = s.YerelParaBirimiAdi;
    dugmeler.append(yerel);
    Database *db = Db();
    if (!db)
        return dugmeler;
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT CURRTYPE, CURRCODE, CURRNAME FROM BV_CURRENCYLIST "
                                  "XXNOLOCKXX WHERE TYPE_ = 2 ORDER BY LOGICALREF ASC"),
                   q))
        return dugmeler;
    // The size already includes the local button, hence <= here: with 7 foreign currencies the
    // list has 8 entries and the loop stops.
    for (q.First(); !q.Eof() && dugmeler.size() <= kEnFazlaYabanciDoviz; q.Next()) {
        TOdemeDugmesi d;
        d.iDovizTipi = q.FieldByName(QStringLiteral("CURRTYPE")).AsInteger();
        d.strDovizKodu = q.FieldByName(QStringLiteral("CURRCODE")).AsString();
        d.strDovizAdi = d.Baslik = q.FieldByName(QStringLiteral("CURRNAME")).AsString();
        dugmeler.append(d);
    }
    return dugmeler;
}

QList<TOdemeDugmesi> TParcaliOdemeHesabi::BankaDugmeleri() const
{
    // Returns an empty list without a connection or after a failed query. No more than 24 accounts
    // are listed, in the order of their LOGICALREF.
    QList<TOdemeDugmesi> dugmeler;
    Database *db = Db();
    if (!db)
        return dugmeler;
    Query q(*db);
    // An account without a currency row still gets its button: it pays in the local currency.
    if (!OpenQuery(
            QStringLiteral(
                "SELECT CRD.CARDREF, CRD.CODE, CRD.NAME, CRD.VAT, CUR.CURRTYPE, CUR.CURRCODE, "
                "CUR.CURRNAME FROM BV_CARDS CRD XXNOLOCKXX LEFT JOIN BV_CURRENCYLIST CUR "
                "XXNOLOCKXX ON CUR.CURRTYPE = CRD.CURRTYPE AND CUR.TYPE_ = 1 "
                "WHERE CRD.TYPE_ = 6 ORDER BY CRD.LOGICALREF ASC"),
            q))
        return dugmeler;
    for (q.First(); !q.Eof() && dugmeler.size() < kEnFazlaBankaHesabi; q.Next()) {
        TOdemeDugmesi d;
        d.iBankaHesapReferansi = q.FieldByName(QStringLiteral("CARDREF")).AsInteger();
        d.strBankaHesapKodu = q.FieldByName(QStringLiteral("CODE")).AsString();
        d.strBankaHesapAdi = d.Baslik = q.FieldByName(QStringLiteral("NAME")).AsString();
        // The currency columns come from the outer join. lblButtons_CreditGeneralClick treats a
        // type of 0 or an empty code as the local currency.
        d.iDovizTipi = q.FieldByName(QStringLiteral("CURRTYPE")).AsInteger();
        d.strDovizKodu = q.FieldByName(QStringLiteral("CURRCODE")).AsString();
        d.strDovizAdi = q.FieldByName(QStringLiteral("CURRNAME")).AsString();
        const double vat = q.FieldByName(QStringLiteral("VAT")).AsFloat();
        // The VAT column of these cards carries the bank id here. It is cut to a whole number, and
        // a value that is not above 0 becomes 0. The card payment writes it to BNBRANCHNO.
        d.iOrtakPosBankaID = vat > 0 ? int(vat) : 0;
        dugmeler.append(d);
    }
    return dugmeler;
}

// ---------------------------------------------------------------------------
// The currency grid

void TParcaliOdemeHesabi::OdemeyiDigerDovizlereYansit(int dovizTipi, double tutar, double paraUstu,
                                                      double kur)
{
    // Carries one booking over to the rows of the other currencies, by way of the local amount. If
    // the payment is worth 1.5 in a row with TOPLAM 2.5 and nothing paid, TMPODENEN rises by 1.5
    // and KALAN becomes 1.0. OdemeSil passes a negative amount to take a booking back.
    const int yerelTip = Session().YerelParaBirimiTipi;
    double yerelTutar = tutar, yerelParaUstu = paraUstu;
    if (dovizTipi != yerelTip) {
        yerelTutar = DovizTutariniCevir(kur, tutar);
        yerelParaUstu = DovizTutariniCevir(kur, paraUstu);
    }
    MemTable &g = dxMemDovizGrid;
    for (g.First(); !g.Eof(); g.Next()) {
        const int tip = Tamsayi(g, "CURRTYPE");
        // The row of the payment's own currency was already updated in ODENEN by the caller.
        // Adding the amount to its TMPODENEN as well would count it twice.
        if (tip == dovizTipi)
            continue;
        const double oran = Oku(g, "CURRRATE");
        g.Edit();
        if (tip != yerelTip) {
            // TMPODENEN collects what was paid in other currencies, so the amount is added to it.
            // PARAUSTU is replaced, because the caller passes the whole change of the moment and
            // not a difference.
            Yaz(g, "TMPODENEN", R2(BirimBasinaTutar(yerelTutar, oran) + Oku(g, "TMPODENEN")));
            Yaz(g, "PARAUSTU", R2(BirimBasinaTutar(yerelParaUstu, oran)));
        } else {
            Yaz(g, "TMPODENEN", R2(yerelTutar + Oku(g, "TMPODENEN")));
            Yaz(g, "PARAUSTU", R2(yerelParaUstu));
        }
        Yaz(g, "KALAN", R2(Oku(g, "TOPLAM") - Oku(g, "TMPODENEN") - Oku(g, "ODENEN")));
        // The test rounds to one decimal, so a leftover of 0.04 from converting and rounding
        // counts as paid and does not keep the row open. An overpaid row would be negative and is
        // set to 0 as well.
        if (RoundAmount(-1, Oku(g, "KALAN")) <= 0)
            Yaz(g, "KALAN", 0.0);
        g.Post();
    }
    // The cursor does not return to where it was. A caller that needs a certain row has to seek it
    // again.
    g.First();
}

double TParcaliOdemeHesabi::YerelKalanTutariGetir()
{
    // Falls back to the first row when the grid has no row in the local currency. An empty grid
    // gives 0, which callers read as nothing left to pay. The cursor is put back, so it can be
    // called between other steps on the grid.
    MemTable &g = dxMemDovizGrid;
    const int recId = g.RecId();
    double kalan = 0;
    if (g.Locate(QStringLiteral("CURRTYPE"), Session().YerelParaBirimiTipi))
        kalan = R2(Oku(g, "KALAN"));
    else if (!g.IsEmpty()) {
        g.First();
        kalan = R2(Oku(g, "KALAN"));
    }
    if (recId > 0)
        g.GotoRecId(recId);
    return kalan;
}

bool TParcaliOdemeHesabi::TaksitHareketiVarMi() const
{
    // Reads by row index, so the user's selected payment row stays selected. A closed table counts
    // as having no instalments.
    const MemTable &o = dxMemParcaliOdeme;
    if (!o.Active())
        return false;
    const int f = o.FieldIndex(QStringLiteral("TYPE_"));
    for (int row = 0; row < o.RecordCount(); ++row) {
        if (o.ValueAt(row, f).toInt() == otTaksit)
            return true;
    }
    return false;
}

void TParcaliOdemeHesabi::PuanBayraginiHesapla()
{
    const MemTable &o = dxMemParcaliOdeme;
    const int f = o.FieldIndex(QStringLiteral("TYPE_"));
    // Cleared before the scan, so the flag also falls back to false once the last points payment
    // has been deleted.
    boolPuanlaOdemeVar = false;
    for (int row = 0; row < o.RecordCount(); ++row) {
        if (o.ValueAt(row, f).toInt() == otPuan)
            boolPuanlaOdemeVar = true;
    }
}

// Besides answering, it places the grid on the found row, and the reads that follow in the callers
// depend on that. False means that the document has no row in this currency, so no payment can be
// booked in it.
bool TParcaliOdemeHesabi::DovizSatiriniBul(int dovizTipi)
{
    return dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), dovizTipi);
}

// ---------------------------------------------------------------------------
// Deleting and completing

void TParcaliOdemeHesabi::OdemeSil()
{
    // Takes back the selected payment in the reverse direction of OdemeyiKaydet: first the row of
    // its own currency, then the payment row and its points spend, and last the other currencies.
    MemTable &o = dxMemParcaliOdeme;
    if (!o.Active() || o.IsEmpty())
        return;
    const int tip = Tamsayi(o, "TYPE_");
    // Instalment rows and payments already sent to the fiscal device are not deleted here; the key
    // then does nothing.
    if (tip == otTaksit || o.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).AsBoolean())
        return;
    // Everything needed later is read now, because the row is gone after Delete and the cursor
    // stands elsewhere.
    const QString kod = o.FieldByName(QStringLiteral("CURRCODE")).AsString();
    const double odenen = Oku(o, "PAIDTOTAL");
    const int recId = o.RecId();
    MemTable &g = dxMemDovizGrid;
    const bool satirVar = g.Locate(QStringLiteral("CURRCODE"), kod);
    int dovizTipi = 0;
    double kur = 0, paraUstu = 0;
    if (satirVar) {
        g.Edit();
        Yaz(g, "ODENEN", Oku(g, "ODENEN") - odenen);
        // With TOPLAM 100, ODENEN 130 and no payments in other currencies, deleting a payment of
        // 50 leaves 80, so KALAN is 20 and the change 0. Deleting one of 20 leaves 110, so the
        // change is 10 and KALAN 0.
        if (Oku(g, "TOPLAM") >= Oku(g, "ODENEN")) {
            Yaz(g, "KALAN", Oku(g, "TOPLAM") - Oku(g, "TMPODENEN") - Oku(g, "ODENEN"));
            Yaz(g, "PARAUSTU", 0.0);
        } else {
            Yaz(g, "PARAUSTU", Oku(g, "ODENEN") - Oku(g, "TOPLAM"));
            Yaz(g, "KALAN", 0.0);
        }
        g.Post();
        dovizTipi = Tamsayi(g, "CURRTYPE");
        kur = Oku(g, "CURRRATE");
        paraUstu = Oku(g, "PARAUSTU");
    }
    o.Delete();
    // A points payment takes its spend with it, so "Tamam" cannot book it any more.
    if (tip == otPuan) {
        MemTable &h = dxMemPuanHarca;
        // The loop steps on only when a row is kept, since a deletion brings the next row under
        // the cursor. Calling Next after Delete would skip a row.
        for (h.First(); !h.Eof();) {
            if (Tamsayi(h, "ParcaliOdemeSatirNo") == recId)
                h.Delete();
            else
                h.Next();
        }
        // Has to follow the deletion above, otherwise the removed payment would still be counted.
        PuanBayraginiHesapla();
    }
    // The negative amount lowers TMPODENEN in the other rows, while the change passed is the new
    // one of the payment's own row.
    if (satirVar)
        OdemeyiDigerDovizlereYansit(dovizTipi, -odenen, paraUstu, kur);
}

bool TParcaliOdemeHesabi::lblButtons_TamamClick()
{
    MemTable &g = dxMemDovizGrid;
    // One row is enough for the test, because each booking is mirrored on all currency rows. An
    // empty grid passes as paid.
    g.First();
    if (!g.IsEmpty() && R2(Oku(g, "KALAN")) > 0) {
        ShowNoticeMessage(Tr("Eksik ödeme yapılamaz."));
        return false;
    }
    if (boolPuanlaOdemeVar) {
        const QString mesaj = Tr("Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz.");
        bool erisilebilir = false;
        {
            // The inner block ends the life of the wait panel before a notice can be shown.
            BeklemePaneliKapatici panel(Tr("Merkez bağlantısı kontrol ediliyor..."));
            erisilebilir = WebServisErisimKontrol();
        }
        if (!erisilebilir) {
            ShowNoticeMessage(mesaj);
            return false;
        }
        if (!dxMemPuanHarca.IsEmpty()) {
            PuanHarcamasiniMerkezeGonder();
            // The stored reference decides, not the result of the call. This way a spend booked in
            // an earlier attempt passes as well, and one without a reference of at least 1 blocks
            // completion.
            if (Tamsayi(dxMemPuanHarca, "LOGOPUANLINEREF") < 1) {
                ShowNoticeMessage(mesaj);
                return false;
            }
        }
    }
    // Taken again from the rows, replacing the value that was handed to Yukle.
    boolTaksitHareketiVarmi = TaksitHareketiVarMi();
    return true;
}

void TParcaliOdemeHesabi::Tamamla()
{
    // When completion is refused, the bookings stay and boolTamamlandi is not set. The user can
    // then try again or delete a payment.
    if (lblButtons_TamamClick())
        boolTamamlandi = true;
}

QString TParcaliOdemeHesabi::PuanHarcamaXml() const
{
    return TBVXMLFileCreator::XmlText(dxMemPuanHarca, QString());
}

bool TParcaliOdemeHesabi::PuanHarcamasiniMerkezeGonder()
{
    // Returns true only when the spend has a head office reference. A missing port, a failed call
    // or an unusable answer gives false and leaves the row as it was, so the spend can be sent
    // again.
    MemTable &h = dxMemPuanHarca;
    // A spend the head office has booked already is never sent again.
    if (!h.IsEmpty() && Tamsayi(h, "LOGOPUANLINEREF") >= 1)
        return true;
    const auto &gonder = OdemePortlari().PuanHarcamasiGonder;
    if (!gonder)
        return false;
    BeklemePaneliKapatici panel(Tr("Puan harcaması merkeze gönderiliyor. Lütfen bekleyin..."));
    QString cevap;
    if (!gonder(PuanHarcamaXml(), kPuanGonderimSuresiMs, cevap))
        return false;
    // The reference stands in front of the © sign. An answer of "123©abc" gives 123, and an answer
    // without the sign is read as a whole. Text that is not a whole number above 0 is taken as a
    // failure.
    const int ayrac = cevap.indexOf(QChar(0x00A9));
    const QString referans = (ayrac < 0 ? cevap : cevap.left(ayrac)).trimmed();
    bool sayi = false;
    const int ref = referans.toInt(&sayi);
    if (!sayi || ref <= 0 || h.IsEmpty())
        return false;
    h.Edit();
    // Storing the reference is what keeps a second completion attempt from booking the same points
    // again.
    Yaz(h, "LOGOPUANLINEREF", ref);
    h.Post();
    return true;
}

// ---------------------------------------------------------------------------
// Checks

bool TParcaliOdemeHesabi::IadeBelgesiMi() const
{
    // Without a document the payment does not count as a refund.
    return m_belge && IadeBelgeTipiMi(m_belge->FBelgeTipi);
}

bool TParcaliOdemeHesabi::HakReddedildi(qint16 satisHakki, qint16 iadeHakki) const
{
    // True means refused, as with CheckUserRight. Sales and refunds have separate rights; for a
    // document type that is neither, no right is checked and nothing is refused.
    const int belgeTipi = m_belge ? m_belge->FBelgeTipi : 0;
    if (SatisBelgeTipiMi(belgeTipi))
        return CheckUserRight(satisHakki, false, true);
    if (IadeBelgeTipiMi(belgeTipi))
        return CheckUserRight(iadeHakki, false, true);
    return false;
}

QString TParcaliOdemeHesabi::MusteriKartNo() const
{
    // An empty text stands for no customer card, also when the screen has not supplied the hook.
    // The points and open-account keys refuse in that case.
    const auto &hook = OdemePortlari().MusteriKartNo;
    return hook ? hook().trimmed() : QString();
}

double TParcaliOdemeHesabi::DovizKuru(const QString &dovizKodu)
{
    // A quick refund takes the rate from the grid instead of the rate lookup. The search may move
    // the grid's cursor, so it is put back afterwards. A rate that is not a finite number comes
    // back as 0, which the callers refuse.
    if (m_belge && m_belge->FIadeSekli == isHizliIade) {
        const int recId = dxMemDovizGrid.RecId();
        const double kur = DovizKuruBul(dovizKodu, dxMemDovizGrid);
        dxMemDovizGrid.GotoRecId(recId);
        return Sayi(kur);
    }
    return Sayi(DovizKuruGetir(dovizKodu, Db()));
}

// True means that the payment must not be booked.
bool TParcaliOdemeHesabi::RiskLimitiKontrol(double tutar)
{
    const TOdemePortlari &e = OdemePortlari();
    const double limit = e.CariRiskLimiti ? Sayi(e.CariRiskLimiti()) : 0.0;
    // Without a customer card on the document, or with a limit that is not above 0, there is
    // nothing to check.
    if (!m_belge || m_belge->iMusteriKartReferansi <= 0 || !(limit > 0))
        return false;
    const double bakiye =
        e.CariBakiyeMetni ? Sayi(BakiyeMetniniSayiyaCevir(e.CariBakiyeMetni())) : 0.0;
    const int tip = Session().RISKLIMITTYPE;
    // Reaching the limit exactly is allowed: with a limit of 1000 and a balance of 900, a payment
    // of 100 passes and one of 100.01 does not. Rounding to six decimals keeps floating-point
    // noise from turning an exact hit into an excess.
    const bool asildi = tip != 0 && RoundAmount(-6, bakiye + tutar) > limit;
    if (!asildi)
        return false;
    // Type 1 leaves the decision to the user, and any answer other than yes refuses. Type 2
    // refuses outright, and other types let the payment through.
    if (tip == 1)
        return AskConfirmation(Tr("Risk limiti aşılmaktadır. İşleme devam edilecektir.")) != mrYes;
    if (tip == 2) {
        ShowNoticeMessage(Tr("Risk limiti aşılmaktadır. Veresiyeli satış yapılamaz."));
        return true;
    }
    return false;
}

bool TParcaliOdemeHesabi::HediyeCekiNumarasiVarMi(const QString &cekNo) const
{
    // Looks only at the gift cheques of this split payment and compares the numbers exactly.
    const MemTable &o = dxMemParcaliOdeme;
    const int fTip = o.FieldIndex(QStringLiteral("TYPE_"));
    const int fNo = o.FieldIndex(QStringLiteral("SERIALNO"));
    for (int row = 0; row < o.RecordCount(); ++row) {
        if (o.ValueAt(row, fTip).toInt() == otHediyeCeki && o.ValueAt(row, fNo).toString() == cekNo)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Booking one payment

bool TParcaliOdemeHesabi::OdemeyiKaydet(Odeme &odeme)
{
    // The shared booking step of the payment keys. It finds the currency row, appends the payment,
    // divides the amount into the part that settles the document and the change, and then mirrors
    // it on the other currencies. On false neither table keeps a change.
    const SessionValues &s = Session();
    MemTable &g = dxMemDovizGrid;
    MemTable &o = dxMemParcaliOdeme;
    if (!DovizSatiriniBul(odeme.DovizTipi))
        return false;
    const bool yerel = odeme.DovizTipi == s.YerelParaBirimiTipi;
    // Both values are taken before the grid is edited, because the split below needs the remainder
    // as it was before this payment.
    const double toplam = Oku(g, "TOPLAM");
    const double kalan = Oku(g, "KALAN");
    const int gridRecId = g.RecId();

    if (!o.Active())
        o.Open();
    o.Append();
    Yaz(o, "TYPE_", odeme.Tip);
    Yaz(o, "ODEMETIPIADI", OdemeTipiAdi(odeme.Tip));
    Yaz(o, "GENEXCTYPE", s.OdemeGENEXCTYPE);
    Yaz(o, "REPORTCURRTYPE", RaporParaBirimiTipi());
    Yaz(o, "BNACCREF", s.DEFAULTBNACCREF);
    Yaz(o, "LOGOCLREF", s.DEFAULTCLREF);
    Yaz(o, "FINKSREF", s.DEFAULTFINKSREF);
    Yaz(o, "PAIDTOTAL", odeme.Tutar);
    Yaz(o, "OKCCihazinaGonderildi", false);
    // The kind's own columns come after the defaults above, so that they win over them.
    if (odeme.Doldur)
        odeme.Doldur(o);

    g.Edit();
    Yaz(g, "ODENEN", Oku(g, "ODENEN") + odeme.Tutar);
    // With TOPLAM 100, 60 paid and KALAN 40, a payment of 50 brings ODENEN to 110. The change
    // grows by 50 - 40 = 10, CURRTOTAL gets the 40 that were still due, and KALAN becomes 0.
    // PAIDTOTAL keeps the 50 handed over.
    if (toplam - (Oku(g, "ODENEN") + Oku(g, "TMPODENEN")) <= 0) {
        Yaz(g, "PARAUSTU", Oku(g, "PARAUSTU") + odeme.Tutar - kalan);
        Yaz(o, "CURRTOTAL", kalan);
        Yaz(o, "TOTAL", yerel ? kalan : DovizTutariniCevir(odeme.Kur, kalan));
        Yaz(g, "KALAN", 0.0);
    } else {
        // The payment does not cover the rest, so it counts in full. With KALAN 40 and a payment
        // of 20, CURRTOTAL is 20, KALAN becomes 20 and there is no change.
        Yaz(o, "CURRTOTAL", odeme.Tutar);
        Yaz(o, "TOTAL", yerel ? odeme.Tutar : DovizTutariniCevir(odeme.Kur, odeme.Tutar));
        Yaz(g, "KALAN", Oku(g, "TOPLAM") - Oku(g, "TMPODENEN") - Oku(g, "ODENEN"));
        Yaz(g, "PARAUSTU", 0.0);
    }
    const double paraUstu = Oku(g, "PARAUSTU");
    odeme.DovizKalani = Oku(g, "KALAN");
    Yaz(o, "CHANGETOTAL", paraUstu);
    Yaz(o, "ECRGUID", GuidOlustur());
    // The grid is still in Edit at this point, so both changes can be dropped together. Posting
    // the grid earlier would leave an amount paid without a payment row.
    if (!o.Post()) {
        o.Cancel();
        g.Cancel();
        return false;
    }
    g.Post();
    odeme.RecId = o.RecId();
    if (odeme.KalanYaz) {
        const double yerelKalan = YerelKalanTutariGetir();
        o.GotoRecId(odeme.RecId);
        o.Edit();
        Yaz(o, "KALANTLTUTAR", yerelKalan);
        o.Post();
    }
    g.GotoRecId(gridRecId);
    OdemeyiDigerDovizlereYansit(odeme.DovizTipi, odeme.Tutar, paraUstu, odeme.Kur);
    // Leaves the new payment as the current row after the moves above.
    o.GotoRecId(odeme.RecId);
    return true;
}

void TParcaliOdemeHesabi::DisplayeGonder(bool nakit, double tutar, const QString &dovizKodu)
{
    // Language ids 3 and 4 get fixed English texts; the others go through the translation.
    const bool ingilizce = Session().LANGUAGEID == 3 || Session().LANGUAGEID == 4;
    QString metin;
    if (nakit)
        metin = ingilizce ? QStringLiteral("Cash") : Tr("Nakit Ödenen");
    else
        metin = ingilizce ? QStringLiteral("Credit Card") : Tr("Kredi Kartlı Ödenen");
    SatisCihazi().DisplayeVeriGonder(1, metin, dovizKodu, tutar, tutar);
}

// ---------------------------------------------------------------------------
// The kinds

void TParcaliOdemeHesabi::lblButtons_CashGeneralClick(const TOdemeDugmesi &dugme)
{
    // Cash in the currency of the pressed button. The rate and the grid row are settled before the
    // dialog opens, so the user is not asked for an amount that could not be booked.
    const SessionValues &s = Session();
    if (OdemeFiyatTipindeYasakMi(3, Db()))
        return;
    if (dugme.strDovizKodu.isEmpty())
        return;
    const bool yerel = dugme.iDovizTipi == s.YerelParaBirimiTipi;
    const double kur = yerel ? 1.0 : DovizKuru(dugme.strDovizKodu);
    // Written as a negated comparison so that a rate of 0, which DovizKuru also gives for a broken
    // value, is refused together with negative ones.
    if (!yerel && !(kur > 0)) {
        ShowNoticeMessage(Tr("Kur bulunamadı."));
        return;
    }
    if (!DovizSatiriniBul(dugme.iDovizTipi))
        return;
    MemTable &g = dxMemDovizGrid;
    const double toplam = Oku(g, "TOPLAM");
    const double kalan = Oku(g, "KALAN");
    // Goes into the dialog as the amount paid so far in this currency and comes back as the amount
    // entered.
    double tutar = Oku(g, "ODENEN");
    if (!(kalan > 0))
        return;
    if (!Dolu(Diyaloglar.OdemeGirisi, "OdemeGirisi") ||
        !Diyaloglar.OdemeGirisi(toplam, tutar, kalan, kur, dugme.strDovizKodu))
        return;
    tutar = Sayi(tutar);
    // An amount that rounds to 0.00, such as 0.004, is dropped without a payment row.
    if (!(R2(tutar) > 0))
        return;
    const double raporKuru = RaporParaBirimiKuru(Db());
    Odeme odeme;
    odeme.Tip = otNakit;
    odeme.DovizTipi = dugme.iDovizTipi;
    odeme.Tutar = tutar;
    odeme.Kur = kur;
    odeme.KalanYaz = true;
    // The function refers to local variables of this method. It is called inside OdemeyiKaydet,
    // before the method returns, and must not be kept longer.
    odeme.Doldur = [&](MemTable &o) {
        Yaz(o, "LINEEXCTYPE", yerel ? 1 : 3);
        Yaz(o, "TRANSCURRTYPE", yerel ? 0 : dugme.iDovizTipi);
        Yaz(o, "TRANSCURRRATE", yerel ? 1.0 : kur);
        Yaz(o, "REPORTCURRRATE", raporKuru);
        Yaz(o, "CURRCODE", dugme.strDovizKodu);
        for (const char *alan :
             {"SERIALNO", "BNNAME", "BNBRANCHNO", "BNACCOUNTNO", "OWING", "RECEIPTNR"})
            Yaz(o, alan, QString(""));
        Yaz(o, "SENDERP", 1);
        Yaz(o, "CONTROLGUID", YeniGuidMetni());
    };
    if (!OdemeyiKaydet(odeme))
        return;
    DisplayeGonder(true, tutar, dugme.strDovizKodu);
    // The remainder of the currency just paid decides here, as returned by the booking.
    if (R2(odeme.DovizKalani) <= 0)
        Tamamla();
}

void TParcaliOdemeHesabi::lblButtons_CreditGeneralClick(const TOdemeDugmesi &dugme)
{
    // A card payment to the bank account of the button. For the account of the terminal the card
    // is charged before anything is booked, so a cancelled or failed terminal operation leaves the
    // tables unchanged.
    const SessionValues &s = Session();
    if (OdemeFiyatTipindeYasakMi(4, Db()))
        return;
    if (dugme.iBankaHesapReferansi == 0)
        return;
    // An account without a currency pays in the local currency.
    const bool yerel = dugme.iDovizTipi == 0 || dugme.iDovizTipi == s.YerelParaBirimiTipi ||
                       dugme.strDovizKodu.isEmpty();
    const int dovizTipi = yerel ? s.YerelParaBirimiTipi : dugme.iDovizTipi;
    const QString dovizKodu = yerel ? s.YerelParaBirimiKodu : dugme.strDovizKodu;
    const double kur = yerel ? 1.0 : DovizKuru(dovizKodu);
    if (!yerel && !(kur > 0)) {
        ShowNoticeMessage(Tr("Kur bulunamadı."));
        return;
    }
    if (!DovizSatiriniBul(dovizTipi))
        return;
    MemTable &g = dxMemDovizGrid;
    const double toplam = Oku(g, "TOPLAM");
    const double kalan = Oku(g, "KALAN");
    double tutar = Oku(g, "ODENEN");
    if (!(kalan > 0))
        return;
    QString planKodu, aciklama;
    int planRef = 0;
    if (!Dolu(Diyaloglar.KrediKartiOdemeGirisi, "KrediKartiOdemeGirisi") ||
        !Diyaloglar.KrediKartiOdemeGirisi(toplam, dugme.iBankaHesapReferansi, tutar, kalan, kur,
                                          dovizKodu, planKodu, aciklama, planRef))
        return;
    tutar = Sayi(tutar);
    if (!(R2(tutar) > 0))
        return;
    // The bank account of the terminal takes its card payments on the terminal.
    const BankaTerminaliAyarlari &terminal = s.BankaTerminali;
    // Needs a configured terminal and an account code that is not blank. Without the blank test,
    // an account with an empty code would match a terminal that has none set.
    const bool terminalde = terminal.Tipi != 0 && !terminal.BANKACCCODE.trimmed().isEmpty() &&
                            dugme.strBankaHesapKodu == terminal.BANKACCCODE;
    TBankaPOSSonucu pos;
    QString slipDetay;
    if (terminalde) {
        const int belgeTipi = m_belge ? m_belge->FBelgeTipi : 0;
        // The terminal is given the local amount, so a foreign amount is converted before it goes
        // there.
        double yerelTutar = yerel ? tutar : DovizTutariniCevir(kur, tutar);
        // The sale's key: a card operation of this sale whose answer was lost is
        // settled with the terminal before a new one goes, also after a restart.
        const QString belgeGuid = m_belge && !m_belge->tmpCONTROLGUID.isNull()
                                      ? Dialect::GuidText(m_belge->tmpCONTROLGUID)
                                      : QString();
        if (!Dolu(Diyaloglar.BankaPOSIslemi, "BankaPOSIslemi") ||
            !Diyaloglar.BankaPOSIslemi(R2(yerelTutar), quint8(belgeTipi), 0, pos, belgeGuid))
            return;
        // An earlier operation of the sale was booked: the payment is what it charged.
        if (pos.pbl_fltIslemTutari > 0 && R2(pos.pbl_fltIslemTutari) != R2(yerelTutar)) {
            ShowNoticeMessage(Tr("POS cihazında bu satışın önceki kart işlemi %1 tutarıyla "
                                 "onaylanmış; ödeme bu tutarla kaydedildi.")
                                  .arg(QString::number(R2(pos.pbl_fltIslemTutari), 'f', 2)));
            yerelTutar = R2(pos.pbl_fltIslemTutari);
            // The booked amount follows the charge: if the terminal reports 200 and the rate is
            // 40, the payment becomes 5 in the foreign currency. A reported amount of 0 keeps what
            // was entered.
            tutar = yerel ? yerelTutar : yerelTutar / kur;
        }
        // Runs after a possible correction of the amount, so the slip shows what was charged. Its
        // text is stored with the payment in SLIPDTL.
        KrediKartiSlipiYazdir(
            slipDetay, quint8(belgeTipi), pos.pbl_strKrediKartNo, pos.pbl_strKartSahibi,
            pos.pbl_strAID, pos.pbl_strKartSonKullanimTarihi, pos.pbl_strAuthCode,
            pos.pbl_strReferenceNumber, pos.pbl_strResponseCodeHost, terminal.TERMINALID,
            pos.pbl_strMerchantID, pos.pbl_strStatus, pos.pbl_strGelenCevap, pos.pbl_strKartAdi,
            pos.pbl_dtSunucuTarihi, pos.pbl_dtTerminalTarihi, R2(yerelTutar));
    }
    const double raporKuru = RaporParaBirimiKuru(Db());
    Odeme odeme;
    odeme.Tip = otKrediKarti;
    odeme.DovizTipi = dovizTipi;
    odeme.Tutar = tutar;
    odeme.Kur = kur;
    odeme.KalanYaz = true;
    odeme.Doldur = [&](MemTable &o) {
        Yaz(o, "LINEEXCTYPE", yerel ? 1 : 3);
        Yaz(o, "TRANSCURRTYPE", yerel ? 0 : dovizTipi);
        Yaz(o, "TRANSCURRRATE", yerel ? 1.0 : kur);
        Yaz(o, "REPORTCURRRATE", raporKuru);
        Yaz(o, "CURRCODE", dovizKodu);
        // Replaces the default bank account that OdemeyiKaydet has written just before.
        Yaz(o, "BNACCREF", dugme.iBankaHesapReferansi);
        for (const char *alan : {"SERIALNO", "BNNAME", "BNACCOUNTNO", "OWING", "RECEIPTNR"})
            Yaz(o, alan, QString(""));
        Yaz(o, "BNBRANCHNO", QString::number(dugme.iOrtakPosBankaID));
        Yaz(o, "EXPLANATION", aciklama);
        Yaz(o, "LOGOPAYPLANCODE", planKodu);
        Yaz(o, "LOGOPAYPLANREF", planRef);
        Yaz(o, "BANKACCNAME", dugme.Baslik);
        Yaz(o, "SENDERP", 1);
        Yaz(o, "CONTROLGUID", YeniGuidMetni());
        // Has to come after the columns were emptied above, because SERIALNO and BNACCOUNTNO are
        // among them and would lose the card and merchant numbers.
        if (terminalde) {
            // What a later refund on the terminal needs, and the slip's copy.
            Yaz(o, "SERIALNO", pos.pbl_strKrediKartNo);
            Yaz(o, "BNACCOUNTNO", pos.pbl_strMerchantID);
            Yaz(o, "POSAUTHCODE", pos.pbl_strAuthCode);
            Yaz(o, "POSCARDTYPE", pos.pbl_strKartAdi);
            Yaz(o, "POSTERMINALID", terminal.TERMINALID);
            Yaz(o, "POSINSTCNT", 0);
            Yaz(o, "KEYNO", terminal.OdemeTusNo);
            Yaz(o, "SLIPDTL", slipDetay);
            Yaz(o, "PBZNO", pos.pbl_iPBZNo);
        }
    };
    if (!OdemeyiKaydet(odeme))
        return;
    DisplayeGonder(false, tutar, s.YerelParaBirimiKodu);
    if (R2(odeme.DovizKalani) <= 0)
        Tamamla();
}

void TParcaliOdemeHesabi::lblButtons_CekClick()
{
    // A customer cheque. The dialog starts from the amounts of the local row, but the cheque
    // itself may be in another currency, which is then looked up in the grid. Refunds and sales
    // with instalments are refused before the dialog opens.
    const SessionValues &s = Session();
    if (HakReddedildi(20, 48) || OdemeFiyatTipindeYasakMi(7, Db()))
        return;
    if (IadeBelgesiMi()) {
        ShowNoticeMessage(Tr("İade işleminde çek ile ödeme yapılamaz."));
        return;
    }
    if (TaksitHareketiVarMi()) {
        ShowNoticeMessage(Tr("Taksitli satışlarda çek ile ödeme yapılamaz."));
        return;
    }
    if (!DovizSatiriniBul(s.YerelParaBirimiTipi))
        return;
    MemTable &g = dxMemDovizGrid;
    if (!(Oku(g, "KALAN") > 0))
        return;
    TCekSonucu cek;
    if (!Dolu(Diyaloglar.CekIleOdeme, "CekIleOdeme") ||
        !Diyaloglar.CekIleOdeme(Oku(g, "TOPLAM"), Oku(g, "ODENEN"), Oku(g, "KALAN"), cek))
        return;
    const double tutar = Sayi(cek.fltOdenen);
    if (!(R2(tutar) > 0))
        return;
    // A match in either the type or the code makes the cheque local. The type is then taken from
    // the session, so a cheque that names only the code still finds its row.
    const bool yerel =
        cek.iDovizTipi == s.YerelParaBirimiTipi || cek.strDovizKodu == s.YerelParaBirimiKodu;
    const int dovizTipi = yerel ? s.YerelParaBirimiTipi : cek.iDovizTipi;
    // OdemeyiKaydet would also fail without this row, but without a message. The check here tells
    // the user why.
    if (!DovizSatiriniBul(dovizTipi)) {
        ShowNoticeMessage(Tr("Kur bulunamadı."));
        return;
    }
    // The rate for a foreign cheque is the one the dialog returned, not one from the rate lookup.
    const double kur = yerel ? 1.0 : Sayi(cek.fltKur);
    Odeme odeme;
    odeme.Tip = otMusteriCeki;
    odeme.DovizTipi = dovizTipi;
    odeme.Tutar = tutar;
    odeme.Kur = kur;
    odeme.KalanYaz = true;
    odeme.Doldur = [&](MemTable &o) {
        Yaz(o, "LINEEXCTYPE", s.OdemeLINEEXCTYPE);
        Yaz(o, "TRANSCURRTYPE", s.OdemeDovizTipi);
        Yaz(o, "TRANSCURRRATE", kur);
        Yaz(o, "REPORTCURRRATE", 0.0);
        Yaz(o, "CURRCODE", cek.strDovizKodu);
        // Clears the default bank account written by OdemeyiKaydet.
        Yaz(o, "BNACCREF", 0);
        Yaz(o, "DUEDATE", cek.dtVadeTarihi);
        Yaz(o, "SERIALNO", cek.strCekNo);
        Yaz(o, "BNNAME", cek.strBankaAdi);
        Yaz(o, "BNBRANCHNO", cek.strSubesi);
        Yaz(o, "BNACCOUNTNO", cek.strHesapNo);
        Yaz(o, "OWING", cek.strBorclu);
        for (const char *alan : {"EXPLANATION", "LOGOPAYPLANCODE"})
            Yaz(o, alan, QString(""));
        Yaz(o, "POINTPAYMENTTYPE", 0);
        Yaz(o, "SENDERP", 1);
        Yaz(o, "CONTROLGUID", YeniGuidMetni());
    };
    if (!OdemeyiKaydet(odeme))
        return;
    DisplayeGonder(true, tutar, cek.strDovizKodu);
    if (R2(odeme.DovizKalani) <= 0)
        Tamamla();
}

void TParcaliOdemeHesabi::lblButtons_HediyeCekiClick()
{
    // A gift cheque, booked in the local currency. KALANTLTUTAR is not requested for it.
    const SessionValues &s = Session();
    if (OdemeFiyatTipindeYasakMi(6, Db()))
        return;
    if (!DovizSatiriniBul(s.YerelParaBirimiTipi))
        return;
    MemTable &g = dxMemDovizGrid;
    const double toplam = Oku(g, "TOPLAM");
    const double kalan = Oku(g, "KALAN");
    if (!(kalan > 0))
        return;
    double tutar = Oku(g, "ODENEN");
    QString cekNo;
    if (!Dolu(Diyaloglar.HediyeCekileOdeme, "HediyeCekileOdeme") ||
        !Diyaloglar.HediyeCekileOdeme(toplam, tutar, kalan, cekNo))
        return;
    tutar = Sayi(tutar);
    if (!(R2(tutar) > 0))
        return;
    // The number is known only after the dialog, so this is the first place to test it. A
    // duplicate ends the attempt before anything is written.
    if (HediyeCekiNumarasiVarMi(cekNo)) {
        ShowWarningMessage(Tr("Aynı hediye çeki numarasına ait bir kayıt daha var."));
        return;
    }
    Odeme odeme;
    odeme.Tip = otHediyeCeki;
    odeme.DovizTipi = s.YerelParaBirimiTipi;
    odeme.Tutar = tutar;
    odeme.Kur = 0;
    odeme.Doldur = [&](MemTable &o) {
        Yaz(o, "LINEEXCTYPE", s.OdemeLINEEXCTYPE);
        Yaz(o, "TRANSCURRTYPE", s.OdemeDovizTipi);
        Yaz(o, "TRANSCURRRATE", 1.0);
        Yaz(o, "REPORTCURRRATE", 0.0);
        Yaz(o, "CURRCODE", s.YerelParaBirimiKodu);
        Yaz(o, "SERIALNO", cekNo);
        for (const char *alan : {"BNNAME", "BNBRANCHNO", "BNACCOUNTNO", "OWING", "RECEIPTNR",
                                 "EXPLANATION", "LOGOPAYPLANCODE", "BANKACCNAME"})
            Yaz(o, alan, QString(""));
        Yaz(o, "POINTPAYMENTTYPE", 0);
        // The share of the document paid by the cheque, in percent: 25 of 200 gives 12.5. The test
        // keeps a total of 0 out of the division.
        if (toplam > 0)
            Yaz(o, "PuanIndOrani", tutar / toplam * 100);
        Yaz(o, "SENDERP", 2);
        Yaz(o, "CONTROLGUID", YeniGuidMetni());
    };
    if (!OdemeyiKaydet(odeme))
        return;
    DisplayeGonder(false, tutar, s.YerelParaBirimiKodu);
    if (R2(odeme.DovizKalani) <= 0)
        Tamamla();
}

bool TParcaliOdemeHesabi::PuanHarcamaTutariYetersizMi(double yerelToplam)
{
    // True means refused, with the message already shown. Without a connection, a customer card or
    // a successful query the minimum is not enforced.
    Database *db = Db();
    if (!db)
        return false;
    const QString kartNo = MusteriKartNo();
    if (kartNo.isEmpty())
        return false;
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT SHOPPINGTOTAL, CUSTGRPCODE FROM BV_PROMOTION XXNOLOCKXX "
                                  "WHERE TYPE_ = 0 AND LINETYPE = 0 AND BEGDATE <= XXNOWXX "
                                  "AND ENDDATE >= XXNOWXX AND ") +
                       BugunHaftaGunuKosulu() +
                       QStringLiteral(" AND SHOPPINGTOTAL >= :TOPLAM "
                                      "ORDER BY LASTTOTAL DESC, LOGICALREF"),
                   q, {{QStringLiteral("TOPLAM"), yerelToplam}}))
        return false;
    const QString grup = MusteriGrupKoduGetir(kartNo);
    double esik = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        // The first rule of the customer's group in the sorted result decides. A rule with a blank
        // group fits a customer without a group.
        if (q.FieldByName(QStringLiteral("CUSTGRPCODE")).AsString().trimmed() == grup) {
            esik = q.FieldByName(QStringLiteral("SHOPPINGTOTAL")).AsFloat();
            break;
        }
    }
    // A threshold equal to the total is returned by the query but does not refuse. With a
    // threshold of 100, a sale of 80 is refused and a sale of 100 passes.
    if (esik > 0 && esik > yerelToplam) {
        ShowNoticeMessage(Tr("Alışveriş tutarınız puan harcamaya yeterli değildir."));
        return true;
    }
    return false;
}

void TParcaliOdemeHesabi::lblButtons_PuanlaOdeClick()
{
    // Books a payment with loyalty points and, next to it, the spend that is sent to the head
    // office on completion. The points are computed from the local value of the amount with the
    // first promotion rule in force.
    const SessionValues &s = Session();
    if (HakReddedildi(21, 47) || OdemeFiyatTipindeYasakMi(5, Db()))
        return;
    const QString kartNo = MusteriKartNo();
    if (kartNo.isEmpty()) {
        ShowNoticeMessage(Tr("Puanla ödeme yalnız müşteri kartlı satışlarda yapılabilir."));
        return;
    }
    if (IadeBelgesiMi()) {
        ShowNoticeMessage(Tr("İade işleminde puanla ödeme yapılamaz."));
        return;
    }
    // In this mode the payment is booked on the cash account POINTKSREF, so it cannot start
    // without one.
    if (s.PointPaymentTypeAcik && s.POINTKSREF < 1) {
        ShowNoticeMessage(
            Tr("Logo parametrelerinden puanla ödemede kullanılacak kasa tanımı yapılmalıdır."));
        return;
    }
    if (TaksitHareketiVarMi()) {
        ShowNoticeMessage(Tr("Taksitli satışlarda puan ile ödeme yapılamaz."));
        return;
    }
    // The points payment may have a currency of its own in LOCALCURRTYPE; a value that is not
    // above 0 means the local currency.
    const int puanDovizTipi = s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
    const bool yerel = puanDovizTipi == s.YerelParaBirimiTipi;
    MemTable &g = dxMemDovizGrid;
    if (!DovizSatiriniBul(puanDovizTipi) || !(Oku(g, "KALAN") > 0))
        return;
    PuanBayraginiHesapla();
    // One points payment per document: a second press is ignored until the first payment has been
    // deleted.
    if (boolPuanlaOdemeVar)
        return;
    double yerelToplam = 0;
    if (DovizSatiriniBul(s.YerelParaBirimiTipi))
        yerelToplam = Oku(g, "TOPLAM");
    if (PuanHarcamaTutariYetersizMi(yerelToplam))
        return;
    // The grid was moved to the local row for the minimum check, so the points currency has to be
    // found again before its amounts are read.
    if (!DovizSatiriniBul(puanDovizTipi))
        return;
    const double toplam = Oku(g, "TOPLAM");
    const double kalan = Oku(g, "KALAN");
    double kur = Oku(g, "CURRRATE");
    // A grid row without a usable rate is taken at 1 instead of refusing the payment.
    if (!(kur > 0))
        kur = 1;
    const QString dovizKodu = g.FieldByName(QStringLiteral("CURRCODE")).AsString();
    double tutar = Oku(g, "ODENEN");
    if (!Dolu(Diyaloglar.PuanlaOdeme, "PuanlaOdeme") ||
        !Diyaloglar.PuanlaOdeme(toplam, kur, tutar, kalan))
        return;
    tutar = Sayi(tutar);
    if (!(R2(tutar) > 0))
        return;
    // Any positive rate converts; a rate of 1 or below is taken as it stands.
    const double yerelTutar = yerel ? tutar : R2(tutar * kur);

    Database *db = Db();
    if (!db)
        return;
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT AVBLPOINT, AVBLPOINTTOTAL FROM BV_PROMOTION XXNOLOCKXX "
                                  "WHERE TYPE_ = 0 AND LINETYPE = 0 AND BEGDATE <= XXNOWXX "
                                  "AND ENDDATE >= XXNOWXX AND ") +
                       BugunHaftaGunuKosulu() +
                       QStringLiteral(" ORDER BY LASTTOTAL DESC, LOGICALREF"),
                   q))
        return;
    const double birimPuan = q.FieldByName(QStringLiteral("AVBLPOINT")).AsFloat();
    const double birimTutar = q.FieldByName(QStringLiteral("AVBLPOINTTOTAL")).AsFloat();
    // Without points per amount there is nothing to compute the spend from.
    if (!(birimPuan > 0) || !(birimTutar > 0))
        return;
    // Whole points. If 100 points are worth 10, a payment of 30 costs 30 * 100 / 10 = 300 points.
    const double puan = RoundAmount(0, yerelTutar * birimPuan / birimTutar);

    Odeme odeme;
    odeme.Tip = otPuan;
    odeme.DovizTipi = puanDovizTipi;
    odeme.Tutar = tutar;
    odeme.Kur = kur;
    const double raporKuru = RaporParaBirimiKuru(db);
    odeme.Doldur = [&](MemTable &o) {
        Yaz(o, "LINEEXCTYPE", yerel ? 1 : 3);
        Yaz(o, "TRANSCURRTYPE", yerel ? 0 : puanDovizTipi);
        Yaz(o, "TRANSCURRRATE", yerel ? 1.0 : kur);
        Yaz(o, "REPORTCURRRATE", raporKuru);
        Yaz(o, "CURRCODE", dovizKodu);
        // Runs after the default FINKSREF was written and replaces it with the cash account for
        // points.
        if (s.PointPaymentTypeAcik)
            Yaz(o, "FINKSREF", s.POINTKSREF);
        for (const char *alan : {"SERIALNO", "BNNAME", "BNBRANCHNO", "BNACCOUNTNO", "OWING",
                                 "EXPLANATION", "LOGOPAYPLANCODE"})
            Yaz(o, alan, QString(""));
        Yaz(o, "POINTPAYMENTTYPE", s.PointPaymentTypeAcik ? 2 : 1);
        if (toplam > 0)
            Yaz(o, "PuanIndOrani", tutar / toplam * 100);
        Yaz(o, "SENDERP", s.PointPaymentTypeAcik ? 1 : 2);
        Yaz(o, "CONTROLGUID", YeniGuidMetni());
    };
    if (!OdemeyiKaydet(odeme))
        return;
    // Set only after the booking succeeded, because the completion check uses the flag to decide
    // whether the head office is needed.
    boolPuanlaOdemeVar = true;

    // The spend has to be in the table before Tamamla is called below, since completion sends this
    // table. Its amounts are in the local currency, even when the payment is in another one.
    MemTable &h = dxMemPuanHarca;
    h.Append();
    Yaz(h, "TYPE_", 1);
    Yaz(h, "STFICHEREF", 0);
    Yaz(h, "PAYMENTREF", 0);
    // 0 marks a spend that the head office has not booked yet. PuanHarcamasiniMerkezeGonder
    // replaces it with the reference received.
    Yaz(h, "LOGOPUANLINEREF", 0);
    Yaz(h, "DATE_", Clock::CurrentNow());
    Yaz(h, "BRANCH", s.BRANCH);
    Yaz(h, "KSCODE", s.KSCODE);
    Yaz(h, "CASHIERCODE", s.CashierCode);
    Yaz(h, "LOGOCRMREF", m_belge ? m_belge->iMusteriKartCrmRef : 0);
    Yaz(h, "CUSTCARDNO", kartNo);
    Yaz(h, "PUAN", puan);
    Yaz(h, "PUANPRICE", yerelTutar);
    Yaz(h, "PAYMENTTOTAL", yerelTutar);
    Yaz(h, "UNITPUANPRICE", birimTutar);
    Yaz(h, "CONTROLGUID", GuidOlustur());
    // Ties the spend to its payment row; OdemeSil uses it to delete both together.
    Yaz(h, "ParcaliOdemeSatirNo", odeme.RecId);
    h.Post();

    DisplayeGonder(false, tutar, s.YerelParaBirimiKodu);
    // The local remainder decides here, since the points may have been paid in another currency.
    if (YerelKalanTutariGetir() <= 0)
        Tamamla();
}

void TParcaliOdemeHesabi::lblButtons_UmicoClick()
{
    // Pays with Umico points, which count one to one as local money. The balance is fetched before
    // the dialog opens, and no row is written to dxMemPuanHarca, so completion sends nothing to
    // the head office for this payment.
    const SessionValues &s = Session();
    if (!Dolu(Diyaloglar.UmicoKullanilir, "UmicoKullanilir") || !Diyaloglar.UmicoKullanilir() ||
        !Diyaloglar.UmicoPuaniGetir)
        return;
    const QString kartNo = MusteriKartNo();
    if (kartNo.isEmpty()) {
        ShowNoticeMessage(Tr("Puanla ödeme yalnız müşteri kartlı satışlarda yapılabilir."));
        return;
    }
    if (IadeBelgesiMi()) {
        ShowNoticeMessage(Tr("İade işleminde puanla ödeme yapılamaz."));
        return;
    }
    if (TaksitHareketiVarMi()) {
        ShowNoticeMessage(Tr("Taksitli satışlarda puan ile ödeme yapılamaz."));
        return;
    }
    // The service takes one spend per document.
    const MemTable &o = dxMemParcaliOdeme;
    const int fTip = o.FieldIndex(QStringLiteral("TYPE_"));
    for (int row = 0; row < o.RecordCount(); ++row) {
        if (o.ValueAt(row, fTip).toInt() == otUmicoPuan)
            return;
    }
    MemTable &g = dxMemDovizGrid;
    if (!DovizSatiriniBul(s.YerelParaBirimiTipi) || !(Oku(g, "KALAN") > 0))
        return;
    double puan = 0;
    if (!Diyaloglar.UmicoPuaniGetir(kartNo, puan))
        return;
    puan = R2(Sayi(puan));
    if (!(puan > 0)) {
        ShowNoticeMessage(Tr("Kartta kullanılabilir puan bulunmamaktadır."));
        return;
    }
    // Found again after the call to the service, because the amounts below must come from the
    // local row.
    if (!DovizSatiriniBul(s.YerelParaBirimiTipi))
        return;
    const double toplam = Oku(g, "TOPLAM");
    // Points never pay more than is left, and give no change.
    const double sinir = std::min(R2(Oku(g, "KALAN")), puan);
    double tutar = sinir;
    if (!Dolu(Diyaloglar.OdemeGirisi, "OdemeGirisi") ||
        !Diyaloglar.OdemeGirisi(toplam, tutar, sinir, 1.0, s.YerelParaBirimiKodu))
        return;
    tutar = R2(Sayi(tutar));
    if (!(tutar > 0))
        return;
    // The dialog may still return more than the limit, so the entered amount is checked again
    // here.
    if (tutar > sinir) {
        ShowNoticeMessage(Tr("Girilen tutar kullanılabilir puandan fazla olamaz."));
        return;
    }
    Odeme odeme;
    odeme.Tip = otUmicoPuan;
    odeme.DovizTipi = s.YerelParaBirimiTipi;
    odeme.Tutar = tutar;
    odeme.Kur = 0;
    const double raporKuru = RaporParaBirimiKuru(Db());
    odeme.Doldur = [raporKuru](MemTable &t) {
        YerelOdemeAlanlariniYaz(t, raporKuru);
        Yaz(t, "CONTROLGUID", YeniGuidMetni());
    };
    if (!OdemeyiKaydet(odeme))
        return;
    DisplayeGonder(false, tutar, s.YerelParaBirimiKodu);
    if (YerelKalanTutariGetir() <= 0)
        Tamamla();
}

void TParcaliOdemeHesabi::AcikHesapOdemesiEkle(int odemeTipi, double tutar)
{
    // Books the open-account payment without a dialog, with the amount given by the key. Only the
    // local currency is used.
    const SessionValues &s = Session();
    MemTable &g = dxMemDovizGrid;
    if (!DovizSatiriniBul(s.YerelParaBirimiTipi))
        return;
    const double kalan = Oku(g, "KALAN");
    // A key total of 120 with 80 left books 80, so an open account gives no change. It also takes
    // account of what other payments have covered already.
    if (tutar > kalan)
        tutar = kalan;
    tutar = R2(tutar);
    if (!(tutar > 0))
        return;
    // The limit is checked with the capped amount, which is what the customer would owe in
    // addition.
    if (RiskLimitiKontrol(tutar))
        return;
    const MemTable &o = dxMemParcaliOdeme;
    const int f = o.FieldIndex(QStringLiteral("TYPE_"));
    for (int row = 0; row < o.RecordCount(); ++row) {
        // One payment of each kind. The sale and the order open account have different kinds, so
        // both can stand side by side.
        if (o.ValueAt(row, f).toInt() == odemeTipi)
            return;
    }
    Odeme odeme;
    odeme.Tip = odemeTipi;
    odeme.DovizTipi = s.YerelParaBirimiTipi;
    odeme.Tutar = tutar;
    odeme.Kur = 0;
    odeme.Doldur = [](MemTable &t) { YerelOdemeAlanlariniYaz(t, 0.0); };
    if (!OdemeyiKaydet(odeme))
        return;
    DisplayeGonder(false, tutar, s.YerelParaBirimiKodu);
    if (YerelKalanTutariGetir() <= 0)
        Tamamla();
}

void TParcaliOdemeHesabi::lblButtons_AcikHesapClick()
{
    // The total of the sale part comes from SATISTOPLAM of the local grid row, while the order key
    // below takes SIPARISTOPLAM. A document with both parts can thus put each on its own payment.
    AcikHesapTusu(16, 9, otAcikHesap, "SATISTOPLAM");
}

void TParcaliOdemeHesabi::lblButtons_SipAcikHesapClick()
{
    AcikHesapTusu(19, 8, otSiparisAcikHesap, "SIPARISTOPLAM");
}

// The two open-account keys differ only in their right, price-type ban,
// payment kind and the total they book.
void TParcaliOdemeHesabi::AcikHesapTusu(int hak, int yasakTipi, int odemeTipi,
                                        const char *toplamAlani)
{
    // CheckUserRight returns true for a refusal, so either condition ends the key.
    if (CheckUserRight(hak, false, true) || OdemeFiyatTipindeYasakMi(yasakTipi, Db()))
        return;
    if (MusteriKartNo().isEmpty()) {
        ShowNoticeMessage(Tr("Açık hesap yalnız müşteri kartlı satışlarda yapılabilir."));
        return;
    }
    if (TaksitHareketiVarMi()) {
        ShowNoticeMessage(Tr("Taksitli satışlarda açık hesap işlemi yapılamaz."));
        return;
    }
    if (!DovizSatiriniBul(Session().YerelParaBirimiTipi))
        return;
    // The total is read from the row found just above, so no call that moves the grid may come
    // between the two.
    AcikHesapOdemesiEkle(odemeTipi, Oku(dxMemDovizGrid, toplamAlani));
}
