/*
 * Holds one open sale in memory tables and derives its totals, labels and state answers from them.
 * Line edits reach the totals in a fixed order: the line is recomputed from its discount rates,
 * then GenelToplamHesapla sums the lines into dxMemTotals, spreads the sums over the currency grid
 * and last fills the display copies. Each of those steps reads what the one before it wrote, so
 * they cannot be swapped. Whole-sale recomputes run inside a TBelgeDegisikligi, which can take the
 * changed lines back. At the end stands a list of open documents, searched by screen type, that
 * holds plain pointers and depends on the destructor to remove them.
 */
#include "SalesDocument.h"

#include <cmath>
#include <cstring>

#include <QList>

#include "Connections.h"
#include "DocumentChange.h"
#include "ItemLookups.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Schema.h"

namespace {

// Field lists in the schema's short form: "LINETYPE s, ITEMNAME t50, GUID g".
void AlanlariEkle(MemTable &table, const char *fields)
{
    const TableDef def = MakeTable(table.objectName(), QString::fromLatin1(fields));
    for (const ColumnDef &c : def.columns)
        table.AddField(c.name, c.type, c.size);
}

// Builds and opens one table. The object name has to be set first, because AlanlariEkle hands it
// to MakeTable as the name of the definition; the fields have to be added before Open.
void TabloKur(MemTable &table, const char *name, const char *fields)
{
    table.setObjectName(QString::fromLatin1(name));
    AlanlariEkle(table, fields);
    table.Open();
}

// Fields are looked up by name at run time, so a name that ToplamlariHesapla, DovizGridiHesapla or
// ToplamlariDovizeCevir uses must stay spelled as it is here. The first writes the sums, the
// second Toplamlar_NetTotal and the third the _DISPLAY copies.
const char *const kToplamAlanlari =
    "TOTAL f, DISCTOTAL f, TOTALSURCHARGE f, VATTOTAL f, VATMATRAHTOTAL f, ADDTAXAMOUNT f, "
    "NETTOTAL f, PAIDTOTAL f, PAYBACKTOTAL f, PAYBACKCURRCODE t20, ROUNDTOTAL f, SALESTOTAL f, "
    "ORDERTOTAL f, NETTOTAL_NOROUND f, VATTOTAL_NOROUND f, VATMATRAHTOTAL_NOROUND f, "
    "SALESTOTAL_NOROUND f, ORDERTOTAL_NOROUND f, NETTOTAL_NOROUNDDOVIZ f, "
    "SALESTOTAL_NOROUNDDOVIZ f, ORDERTOTAL_NOROUNDDOVIZ f, VATMATRAHTOTAL_NOROUNDDVZ f, "
    "Toplamlar_NetTotal f, VATMATRAHTOTAL_DISPLAY f, TOTALSURCHARGE_DISPLAY f, "
    "DISCTOTAL_DISPLAY f, VATTOTAL_DISPLAY f, ROUNDTOTAL_DISPLAY f, "
    "Toplamlar_NetTotal_Display f, PAIDTOTAL_DISPLAY f, PAYBACKTOTAL_DISPLAY f";

// The alteration slip's totals: no additional tax, no currency base, no display copies.
const char *const kKonsinyeToplamAlanlari =
    "DISCTOTAL f, VATTOTAL f, NETTOTAL f, PAIDTOTAL f, PAYBACKTOTAL f, VATMATRAHTOTAL f, "
    "TOTAL f, ORDERTOTAL f, ORDERTOTAL_NOROUND f, ORDERTOTAL_NOROUNDDOVIZ f, SALESTOTAL f, "
    "SALESTOTAL_NOROUND f, SALESTOTAL_NOROUNDDOVIZ f, ROUNDTOTAL f, TOTALSURCHARGE f, "
    "NETTOTAL_NOROUND f, VATTOTAL_NOROUND f, VATMATRAHTOTAL_NOROUND f, "
    "NETTOTAL_NOROUNDDOVIZ f, Toplamlar_NetTotal f";

// The first argument of RoundAmount is a power of ten: -2 keeps two decimals, so 12.344 becomes
// 12.34.
double R2(double value)
{
    return RoundAmount(-2, value);
}

// Applied before R2 on grid amounts, to clear binary noise before the cent is decided:
// 2.3449999999 reaches R2 as 2.345.
double R6(double value)
{
    return RoundAmount(-6, value);
}

// A value the database or a wire would refuse never reaches a table.
double Sayi(double value)
{
    // NaN and both infinities turn into 0; every finite value passes unchanged.
    return std::isfinite(value) ? value : 0.0;
}

// The list is created on its first use, whichever caller comes first. It does not own the
// documents, and its order is the order of registration, which decides what EkranSatisBelgesi
// finds first.
QList<TSatisBelgesi *> &AcikBelgeler()
{
    static QList<TSatisBelgesi *> belgeler;
    return belgeler;
}

} // namespace

// The document keeps a pointer to the policy returned here, so that object must outlive it.
// Construction does not register the document: the searches below find it after
// AcikSatisBelgesiniKaydet has been called.
TSatisBelgesi::TSatisBelgesi(TEkranTipi ekranTipi, QObject *parent)
    : QObject(parent)
    , m_politika(&TEkranPolitikasi::Politika(ekranTipi))
{
    TablolariKur();
    // The range is tested before the cast, since a quint8 would wrap: 256 would turn into type 0.
    // A default outside 0 to 7 leaves the member's initial type in place.
    const int varsayilan = Session().DEFAULTDOCTYPE;
    if (varsayilan >= 0 && varsayilan <= 7)
        FBelgeTipi = quint8(varsayilan);
    // The label is composed from both the document type and the kind, so it comes after both are
    // set.
    EvrakTipiniDefaultaCek();
    BelgeTipiniLabeleYazdir();
}

// The registry keeps raw pointers, so an entry left behind would dangle. Removing a document that
// was never registered does nothing.
TSatisBelgesi::~TSatisBelgesi()
{
    AcikSatisBelgesiKaydiniSil(this);
}

void TSatisBelgesi::TablolariKur()
{
    // RELATEDLINENR ties a discount or surcharge line to its item line by that line's record id,
    // not by its position. The sums and recomputes below rely on this when they look for the lines
    // that belong together.
    TabloKur(dxMemSatis, "dxMemSatis",
             "LINETYPE s, ITEMREF i, VARIANTREF i, ITEMNAME t50, ITEMCODE t25, BARCODE t20, "
             "UNITCODE t10, AMOUNT f, PRICE f, RATE f, TOTAL f, VATAMNT f, VATMATRAH f, "
             "VATAMNT_NOROUND f, VATMATRAH_NOROUND f, VATAMNT_NOROUNDDVZ f, "
             "VATMATRAH_NOROUNDDVZ f, TOTALDISCOUNTS f, NETAMOUNT f, ADDTAXRATE f, "
             "ADDTAXAMOUNT f, SALESMANCODE t25, ITEMSERIALNO t101, SERINOSTATUS i, "
             "VATDEPCODE t25, TESLIM s, RELATEDLINENR i, RELATEDSTTOTAL f, DISC1 f, DISCTYPE s, "
             "DISC1CODE t20, PRVDISC s, CANCELLED s, TRANSCODE t16, ACTIVATIONREF i, "
             "strChequeNo t20, iKonsinye s, iPromosyonUygulandi s, iPromosyonTipi s, "
             "iMalzemePromoReferansi i, iPromoStatus i, strGrupKodu t20, RYNCODE t30, "
             "SPECODE t30, SPECODE2 t30, SPECODE3 t30, SPECODE4 t30, SPECODE5 t30, "
             "PRODUCERCODE t30, CATEGORYCODE t30, SUPPLIERCODE t30, SELLCURRCODE t8, "
             "SELLCURRTYPE s, SELLCURRRATE f, CURRSELLPRICE f, CURRTOTAL f, CONVFACT f, "
             "iTartiliUrun s, SHIPDATE d, GUID g, ECRGUID g, OKCCihazinaGonderildi o, "
             "SALEITEMID l, iTmpRecId i, CLNTSTLINEREF l");
    TabloKur(dxMemOdeme, "dxMemOdeme",
             "STFICHEREF i, TYPE_ s, TOTAL f, BNACCREF i, LOGOCLREF i, FINKSREF i, DUEDATE d, "
             "SERIALNO t25, BNNAME t30, BNBRANCHNO t20, BNACCOUNTNO t50, OWING t100, "
             "GENEXCTYPE i, LINEEXCTYPE i, TRANSCURRTYPE i, REPORTCURRTYPE i, "
             "TRANSCURRRATE f, REPORTCURRRATE f, CURRTOTAL f, CURRCODE t20, "
             "LOGOPAYPLANREF i, RECEIPTNR t15, CHANGETOTAL f, EXPLANATION t50, "
             "LOGOPAYPLANCODE t50, POINTPAYMENTTYPE s, SENDERP s, ECRGUID g, "
             "OKCCihazinaGonderildi o, POSACQID t50, POSAUTHCODE t50, POSBATCHNUM t50, "
             "POSTERMINALID t50, POSISSUERID t50, POSCARDTYPE t50, POSINSTCNT s, "
             "FROMPARTIALPAYMENT s, CONTROLGUID t38, PAIDTOTAL f, PuanIndOrani f, "
             "KALANTLTUTAR f, BANKACCNAME t30, SLIPDTL m, KEYNO i, PBZNO i");
    TabloKur(dxMemTotals, "dxMemTotals", kToplamAlanlari);
    // Filled by the same ToplamlariHesapla as dxMemTotals but with a shorter field list, which is
    // why that method skips two fields for it.
    TabloKur(dxMemKonsinyeTotals, "dxMemKonsinyeTotals", kKonsinyeToplamAlanlari);
    TabloKur(dxMemDovizGrid, "dxMemDovizGrid",
             "CURRTYPE s, CURRCODE t8, CURRNAME t30, TOPLAM f, ODENEN f, KALAN f, CURRRATE f, "
             "PARAUSTU f, TMPODENEN f, INDTOPLAMI f, SATISTOPLAM f, SIPARISTOPLAM f");
    TabloKur(dxMemSLTrans, "dxMemSLTrans",
             "TYPE_ i, STFICHEREF i, STLINEREF i, ITEMREF i, SERIALREF i, SERIALNO t101, "
             "StlineSatirNo i, SatisGuid g");
    TabloKur(dxMemPuanHarca, "dxMemPuanHarca",
             "TYPE_ i, STFICHEREF i, PAYMENTREF i, LOGOPUANLINEREF i, DATE_ d, BRANCH i, "
             "KSCODE t20, CASHIERCODE t20, CUSTCARDNO t100, LOGOCRMREF i, PUAN f, "
             "PUANPRICE f, UNITPUANPRICE f, PAYMENTTOTAL f, CONTROLGUID g, "
             "ParcaliOdemeSatirNo i");
    TabloKur(dxMemEnUcuzMlz, "dxMemEnUcuzMlz", "ITEMREF i, AMOUNT f, TOTAL f, SOURCERECID i");
    TabloKur(dxMemEnUcuzMlzDtl, "dxMemEnUcuzMlzDtl", "ITEMREF i, AMOUNT f, TOTAL f, SOURCERECID i");
    TabloKur(dxMemMalzemeGrup, "dxMemMalzemeGrup",
             "GRUPNO i, TOPLAMADET f, TOPLAMTUTAR f, GRUPTIPI i, GRUPDEGERI t25, "
             "INDIRIM_UYGULANMAMIS_TOPLAM_ADET f, INDIRIM_UYGULANMAMIS_TOPLAM_TUTAR f");
    TabloKur(dxMemMalzemeGrupDtl, "dxMemMalzemeGrupDtl",
             "GRUPTIPI i, GRUPDEGERI t25, GRUPNO i, ITEMREF i, ADET f, TUTAR f, SOURCERECID i, "
             "REYONKODU t30, GRUPKODU t30, OZELKOD t30, OZELKOD2 t30, OZELKOD3 t30, "
             "OZELKOD4 t30, OZELKOD5 t30, INDIRIMVAR s");
    TabloKur(dxMemGrubunMalzemeleri, "dxMemGrubunMalzemeleri",
             "GRUPTIPI i, GRUPDEGERI t25, GRUPNO i, ADET f, TUTAR f, ITEMREF i, SOURCERECID i, "
             "REYONKODU t30, GRUPKODU t30, OZELKOD t30, OZELKOD2 t30, OZELKOD3 t30, "
             "OZELKOD4 t30, OZELKOD5 t30");
    TabloKur(dxMemDummy, "dxMemDummy", "");

    // A new line or payment has not been sent to the fiscal device yet.
    const auto gonderilmedi = [](MemTable &t) {
        t.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).SetValue(false);
    };
    // Both tables declare the flag, so one hook serves both; it looks the field up on the table it
    // is handed.
    dxMemSatis.OnNewRecord = gonderilmedi;
    dxMemOdeme.OnNewRecord = gonderilmedi;
}

// A connection set on the document wins over the shared local one. The choice is made at each
// call, so a connection set later takes effect from then on.
Database *TSatisBelgesi::LokalBaglanti() const
{
    return m_baglanti ? m_baglanti : LocalConnection();
}

// ---------------------------------------------------------------------------
// State of the open sale

bool TSatisBelgesi::IslemBostami() const
{
    // Either sign is enough: a table without lines, or a SatisDurumu of 0 even while lines are
    // present.
    return dxMemSatis.IsEmpty() || SatisDurumu == 0;
}

bool TSatisBelgesi::EvrakOdemeKonumundaMi() const
{
    // Tells whether the sale holds a stOdemeBilgiSatiri line. An empty or closed sale answers at
    // once and leaves the remembered result untouched.
    if (IslemBostami() || !dxMemSatis.Active())
        return false;
    // Asked at every entry: the lines are walked again only once they changed.
    const quint64 damga = dxMemSatis.ChangeStamp();
    // The stamp covers changes to the lines; the field count is a second key, so a table whose
    // field list has changed size is walked anew.
    if (m_odemeKonumuDamgasi == damga && m_odemeKonumuTablosu == dxMemSatis.FieldCount())
        return m_odemeKonumunda;
    const int satirTipi = dxMemSatis.FieldIndex(QLatin1String("LINETYPE"));
    const int satirlar = dxMemSatis.RecordCount();
    // Only lines added at the end since: the lines walked before are as they were.
    const bool eklenenler = m_odemeKonumuTablosu == dxMemSatis.FieldCount() &&
                            dxMemSatis.NonAppendStamp() <= m_odemeKonumuDamgasi &&
                            satirlar >= m_odemeKonumuSatirlari;
    // Added lines cannot remove a payment line, so an earlier true stands without reading a row.
    // After an earlier false the walk resumes at the first new line: with 40 lines seen and 2
    // added, rows 40 and 41 are read.
    bool var = eklenenler && m_odemeKonumunda;
    for (int row = eklenenler ? m_odemeKonumuSatirlari : 0; row < satirlar && !var; ++row)
        var = int(dxMemSatis.NumberAt(row, satirTipi)) == stOdemeBilgiSatiri;
    // The four values belong together and are stored together. The line count is the place where
    // the next walk resumes if nothing but additions at the end happens until then.
    m_odemeKonumuDamgasi = damga;
    m_odemeKonumuTablosu = dxMemSatis.FieldCount();
    m_odemeKonumuSatirlari = satirlar;
    m_odemeKonumunda = var;
    return var;
}

bool TSatisBelgesi::TaksitOdemesiVarMi() const
{
    // True once a payment of type otTaksit is found. Rows are read by index here and in the
    // payment checks below, without walking the table's cursor.
    if (!dxMemOdeme.Active())
        return false;
    const int tip = dxMemOdeme.FieldIndex(QStringLiteral("TYPE_"));
    for (int row = 0; row < dxMemOdeme.RecordCount(); ++row) {
        if (dxMemOdeme.ValueAt(row, tip).toInt() == otTaksit)
            return true;
    }
    return false;
}

// True when at least one payment carries the sent flag. Without the fiscal server mode, or with
// register type 0, the flags are not looked at and the answer is false.
bool TSatisBelgesi::OdemeCihazaGonderildiMi() const
{
    if (!Session().MaliSunucuModu || Session().CASHREGISTERTYPE == 0 || !dxMemOdeme.Active())
        return false;
    const int gonderildi = dxMemOdeme.FieldIndex(QStringLiteral("OKCCihazinaGonderildi"));
    for (int row = 0; row < dxMemOdeme.RecordCount(); ++row) {
        if (dxMemOdeme.ValueAt(row, gonderildi).toBool())
            return true;
    }
    return false;
}

// Tells a half-sent set of payments from a complete one. With two of three payments sent, both
// this and OdemeCihazaGonderildiMi are true; with all three sent, this one turns false. No
// payments at all also gives false.
bool TSatisBelgesi::OdemeCihazaKismenGonderildiMi() const
{
    if (!Session().MaliSunucuModu || Session().CASHREGISTERTYPE == 0 || !dxMemOdeme.Active())
        return false;
    const int gonderildi = dxMemOdeme.FieldIndex(QStringLiteral("OKCCihazinaGonderildi"));
    // Both flags are needed, so the walk covers all payments rather than stopping at the first one
    // sent.
    bool gonderilenVar = false;
    bool gonderilmeyenVar = false;
    for (int row = 0; row < dxMemOdeme.RecordCount(); ++row) {
        if (dxMemOdeme.ValueAt(row, gonderildi).toBool())
            gonderilenVar = true;
        else
            gonderilmeyenVar = true;
    }
    return gonderilenVar && gonderilmeyenVar;
}

// Looks for a card payment that is still unsent and has a BNBRANCHNO; a number made of blanks
// counts as missing. Register types other than 11 answer false.
bool TSatisBelgesi::KartliOdemeSubeNoVarMi() const
{
    if (Session().CASHREGISTERTYPE != 11 || !dxMemOdeme.Active())
        return false;
    const int tip = dxMemOdeme.FieldIndex(QStringLiteral("TYPE_"));
    const int gonderildi = dxMemOdeme.FieldIndex(QStringLiteral("OKCCihazinaGonderildi"));
    const int sube = dxMemOdeme.FieldIndex(QStringLiteral("BNBRANCHNO"));
    for (int row = dxMemOdeme.RecordCount() - 1; row >= 0; --row) {
        if (!dxMemOdeme.ValueAt(row, gonderildi).toBool() &&
            dxMemOdeme.ValueAt(row, tip).toInt() == otKrediKarti &&
            !dxMemOdeme.ValueAt(row, sube).toString().trimmed().isEmpty())
            return true;
    }
    return false;
}

// Compares the stored NETTOTAL with the session's limit. The figure is the one of the last sum, so
// while totals are postponed the answer still refers to the older amount.
bool TSatisBelgesi::FisLimitiAsildiMi() const
{
    const double limit = Session().FICHELIMIT;
    // Written as a negated comparison so that a limit of 0, a negative one and NaN all switch the
    // check off.
    if (IadeBelgeTipiMi(FBelgeTipi) || FEvrakTipi != evFis || !(limit > 0))
        return false;
    if (!dxMemTotals.Active() || dxMemTotals.IsEmpty())
        return false;
    const double net =
        dxMemTotals.ValueAt(0, dxMemTotals.FieldIndex(QStringLiteral("NETTOTAL"))).toDouble();
    // The limit itself is still allowed: with a limit of 5000, a net of 5000.00 gives false and
    // 5000.01 gives true.
    return net > limit;
}

// ---------------------------------------------------------------------------
// Document type and kind

bool TSatisBelgesi::EvrakTipiGosterimiAcikMi() const
{
    // This one condition decides two things that have to agree: which kind a new document starts
    // with, and whether the label names the kind.
    const SessionValues &s = Session();
    return s.AskDocTypeAcik || (s.MaliSunucuModu && s.CASHREGISTERTYPE != 0);
}

void TSatisBelgesi::EvrakTipiniDefaultaCek()
{
    FEvrakTipi = EvrakTipiGosterimiAcikMi() ? evFis : evFatura;
}

void TSatisBelgesi::BelgeTipiniDefaultaCek()
{
    // A default outside 0 to 7 keeps the type the document has now, so this is not a full reset in
    // that case; the kind and the labels are set again regardless.
    const int varsayilan = Session().DEFAULTDOCTYPE;
    if (varsayilan >= 0 && varsayilan <= 7)
        FBelgeTipi = quint8(varsayilan);
    EvrakTipiniDefaultaCek();
    BelgeTipiniLabeleYazdir();
    m_fiyatTipiEtiketi = Tr("Normal Satış");
    // Sent on every call, even if the text is the same as before, unlike the document type label,
    // which is announced when it changes.
    emit FiyatTipiEtiketiDegisti(m_fiyatTipiEtiketi);
}

void TSatisBelgesi::BelgeTipiniLabeleYazdir()
{
    const QString onEk = Tr("Belge Tipi") + QStringLiteral(" : ");
    const bool tipBilinen = FBelgeTipi <= 7;
    // Starts from the present text, so a combination that no branch below covers keeps its label
    // and sends no signal.
    QString etiket = m_belgeTipiEtiketi;

    if (FEvrakTipi == evTemlik && FBelgeTipi == btPerakendeSatisFaturasi)
        etiket = onEk + BelgeTipiAdi(btPerakendeSatisFaturasi) + QStringLiteral(" (") +
                 EvrakTipiAdi(evTemlik) + QStringLiteral(")");

    if (!EvrakTipiGosterimiAcikMi()) {
        if (tipBilinen)
            etiket = onEk + BelgeTipiAdi(FBelgeTipi);
    } else if (FEvrakTipi == evFis || FEvrakTipi == evFatura || FEvrakTipi == evEFatura) {
        // Types 0 and 1 carry the kind in brackets after the type name; types 2 to 7 show the type
        // name alone.
        if (FBelgeTipi <= 1)
            etiket = onEk + BelgeTipiAdi(FBelgeTipi) + QStringLiteral(" (") +
                     EvrakTipiAdi(FEvrakTipi) + QStringLiteral(")");
        else if (tipBilinen)
            etiket = onEk + BelgeTipiAdi(FBelgeTipi);
    }

    if (etiket != m_belgeTipiEtiketi) {
        m_belgeTipiEtiketi = etiket;
        emit BelgeTipiEtiketiDegisti(m_belgeTipiEtiketi);
    }
}

bool TSatisBelgesi::fnCariKartiGirisiZorunluMu(const QString &cariKartNo) const
{
    // True means the caller has to stop, and the user has already been told why, so the caller
    // need not show a message of its own. A card number settles the matter while SatisDurumu is
    // not 0; otherwise requirement 16 decides.
    if (!cariKartNo.trimmed().isEmpty() && SatisDurumu != 0)
        return false;
    if (ZorunlulukVarMi(16)) {
        ShowNoticeMessage(Tr("Cari kartı seçilmelidir."));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Totals

void TSatisBelgesi::ToplamlariHesapla(MemTable &hedef, bool konsinye)
{
    // One routine serves two sums. The receipt's counts every line and may resume from stored
    // partial sums; the konsinye one counts lines whose iKonsinye is not 0, starts at the first
    // row and leaves the stored partial sums alone. Both share the cached line values, which do
    // not depend on the mode.
    MemTable &t = dxMemSatis;
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fFiyat = t.FieldIndex(QStringLiteral("PRICE"));
    const int fNetMiktar = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    const int fTutar = t.FieldIndex(QStringLiteral("TOTAL"));
    const int fKdv = t.FieldIndex(QStringLiteral("VATAMNT"));
    const int fMatrah = t.FieldIndex(QStringLiteral("VATMATRAH"));
    const int fIndirim = t.FieldIndex(QStringLiteral("TOTALDISCOUNTS"));
    const int fIlave = t.FieldIndex(QStringLiteral("ADDTAXAMOUNT"));
    const int fKdvNo = t.FieldIndex(QStringLiteral("VATAMNT_NOROUND"));
    const int fMatrahNo = t.FieldIndex(QStringLiteral("VATMATRAH_NOROUND"));
    const int fKdvDvz = t.FieldIndex(QStringLiteral("VATAMNT_NOROUNDDVZ"));
    const int fMatrahDvz = t.FieldIndex(QStringLiteral("VATMATRAH_NOROUNDDVZ"));
    const int fBagli = t.FieldIndex(QStringLiteral("RELATEDLINENR"));
    const int fKonsinye = t.FieldIndex(QStringLiteral("iKonsinye"));

    // The line's values, read from the table only when it was written since
    // the last sum: the same numbers, summed in the same order.
    enum {
        kTip,
        kFiyat,
        kNetMiktar,
        kTutar,
        kKdv,
        kMatrah,
        kIndirim,
        kIlave,
        kKdvNo,
        kMatrahNo,
        kKdvDvz,
        kMatrahDvz,
        kKonsinye,
        kAlanSayisi
    };
    // The order must follow the enum exactly, because the values are later picked by enum name.
    // The assert below checks the count and not the order, so a swapped pair would compile and sum
    // the wrong fields.
    const int alanlar[kAlanSayisi] = {fTip,    fFiyat,     fNetMiktar, fTutar, fKdv,
                                      fMatrah, fIndirim,   fIlave,     fKdvNo, fMatrahNo,
                                      fKdvDvz, fMatrahDvz, fKonsinye};
    static_assert(kAlanSayisi == int(std::size(TToplamSatiri{}.deger)));
    // Stamps never repeat, and fields change only on a closed, emptied table:
    // an entry of a line gone never matches again and only the count is kept down.
    if (m_digerToplamSatirlari.size() > 2 * t.RecordCount() + 64)
        m_digerToplamSatirlari.clear();
    // Returns the line's cached values and refreshes them when the row's stamp has changed. The
    // pointer is good until the next call, which may grow the storage and move it; use it within
    // one row's turn.
    auto satiriOku = [&](int row) -> const double * {
        constexpr int kSinir = 1 << 16;
        const int recId = t.RecIdAt(row);
        // Record ids below 65536 index the array directly; negative or larger ones go to the other
        // container, so one huge id cannot force a huge array. Growth at least doubles the size:
        // with 10 slots, id 10 leads to max(11, 20) = 20 slots.
        if (recId >= 0 && recId < kSinir && m_toplamSatirlari.size() <= size_t(recId))
            m_toplamSatirlari.resize(std::max(size_t(recId) + 1, 2 * m_toplamSatirlari.size()));
        TToplamSatiri &k = recId >= 0 && recId < kSinir ? m_toplamSatirlari[size_t(recId)]
                                                        : m_digerToplamSatirlari[recId];
        const quint64 damga = t.RowStampAt(row);
        if (k.damga != damga) {
            k.damga = damga;
            for (int i = 0; i < kAlanSayisi; ++i)
                k.deger[i] = t.NumberAt(row, alanlar[i]);
        }
        return k.deger;
    };
    // Finds the line by record id, since positions shift when lines are removed. If no such line
    // exists the answer is false, and the surcharge is counted with the sales.
    auto bagliSatirSiparisMi = [&](int recId) {
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (t.RecIdAt(row) == recId)
                return t.ValueAt(row, fTip).toInt() == stSiparis;
        }
        return false;
    };

    t.DisableControls();
    const int satirSayisi = t.RecordCount();
    // The receipt's sum goes on from the last one's sums before the first line
    // written, moved or added since. A line surcharge reads the type of the
    // line it belongs to, wherever that is: the sum starts again at it.
    int bas = 0;
    TToplamDurumu d;
    // Each stored entry holds the sums as they stood before its line. Suppose 10 lines were summed
    // and row 7 was rewritten: rows 0 to 6 match by id and stamp, the sums stored at row 7 are
    // taken over and rows 7 to 9 are added again. If a line was only appended, all 10 match and
    // the closing entry supplies the start. On the first run nothing is stored, the limit is -1
    // and the sum starts from zero.
    if (!konsinye) {
        // The last entry holds the sums after the last line.
        const int onekler = std::min(satirSayisi, int(m_toplamOnekleri.size()) - 1);
        while (bas < onekler && m_toplamOnekleri[size_t(bas)].recId == t.RecIdAt(bas) &&
               m_toplamOnekleri[size_t(bas)].damga == t.RowStampAt(bas) &&
               !m_toplamOnekleri[size_t(bas)].masraf)
            ++bas;
        if (bas > 0)
            d = m_toplamOnekleri[size_t(bas)].once;
        m_toplamOnekleri.resize(size_t(satirSayisi) + 1);
    }
    for (int row = bas; row < satirSayisi; ++row) {
        const double *v = satiriOku(row);
        // Stored before the line is added and before any line type is skipped, so that every row
        // has an entry and the positions in the list stay equal to the row numbers.
        if (!konsinye)
            m_toplamOnekleri[size_t(row)] = {t.RecIdAt(row), t.RowStampAt(row),
                                             int(v[kTip]) == stSatirMasrafi, d};
        // Past this point an iKonsinye of 0 leaves the line out of every konsinye figure,
        // including the gross amount and the quantity.
        if (konsinye && int(v[kKonsinye]) == 0)
            continue;
        const int tip = int(v[kTip]);
        const double netMiktar = v[kNetMiktar];
        double carpan = 1; // surcharge lines count TOTAL × NETAMOUNT
        TToplamParcasi *parca = nullptr;
        switch (tip) {
        case stSatis:
            d.brut += v[kFiyat] * netMiktar;
            parca = &d.satis;
            ++d.satisSatiri;
            d.miktar += netMiktar;
            break;
        case stSiparis:
            d.brut += v[kFiyat] * netMiktar;
            parca = &d.siparis;
            ++d.siparisSatiri;
            d.miktar += netMiktar;
            break;
        // These lines enter the gross amount and the overall sums below, but neither the sales nor
        // the order part, and they do not add to the shown quantity.
        case stSatirIndirimi:
        case stPromosyonSatirIndirimi:
            d.brut += v[kFiyat] * netMiktar;
            break;
        case stSatirMasrafi:
        case stBelgeMasrafi: {
            // The stored TOTAL is per unit here: a TOTAL of 5 with a NETAMOUNT of 3 adds 15 to the
            // gross amount and to the surcharges. For the same reason the line's rounded and
            // unrounded VAT, base and discount are multiplied by 3 below.
            const double tutar = v[kTutar] * netMiktar;
            d.brut += tutar;
            d.masraf += tutar;
            carpan = netMiktar;
            // A line surcharge follows the type of the line it belongs to. A document surcharge
            // has no such line: it goes to the sales if a sales line came before it, else to the
            // orders if an order line did, else into the overall sums alone. The counters are
            // therefore part of the running state that is stored and resumed.
            if (tip == stSatirMasrafi)
                parca = bagliSatirSiparisMi(t.ValueAt(row, fBagli).toInt()) ? &d.siparis : &d.satis;
            else if (d.satisSatiri > 0)
                parca = &d.satis;
            else if (d.siparisSatiri > 0)
                parca = &d.siparis;
            break;
        }
        // Other types, document discounts and payment information among them, add nothing; the
        // continue also skips the shared sums after the switch.
        default:
            continue;
        }

        const double lKdv = v[kKdv] * carpan;
        const double lMatrah = v[kMatrah] * carpan;
        const double lKdvNo = v[kKdvNo] * carpan;
        const double lMatrahNo = v[kMatrahNo] * carpan;
        const double lKdvDvz = v[kKdvDvz];
        const double lMatrahDvz = v[kMatrahDvz];
        d.indirim += v[kIndirim] * carpan;
        d.ilave += v[kIlave];
        d.kdv += lKdv;
        d.matrah += lMatrah;
        d.kdvNo += lKdvNo;
        d.matrahNo += lMatrahNo;
        d.matrahDvz += lMatrahDvz;
        d.genel.net += lKdv + lMatrah;
        d.genel.netNo += lKdvNo + lMatrahNo;
        d.genel.netDvz += lKdvDvz + lMatrahDvz;
        if (parca) {
            parca->net += lKdv + lMatrah;
            parca->netNo += lKdvNo + lMatrahNo;
            parca->netDvz += lKdvDvz + lMatrahDvz;
        }
    }
    // The closing entry holds the sums after the last line. The comparison above stops before it,
    // so its id and stamp are placeholders that are not matched against a row.
    if (!konsinye)
        m_toplamOnekleri[size_t(satirSayisi)] = {0, 0, true, d};
    t.EnableControls();

    // The rounding step only ever cuts the net down; the results stay two-decimal
    // amounts, so they are read back at two decimals to drop binary noise.
    const double netYuvarlanmis = R2(d.genel.net);
    // The difference is taken off the net and kept as a figure of its own: for a net of 100.37 and
    // a difference of 0.02, NETTOTAL is 100.35 and ROUNDTOTAL 0.02.
    const double yuvarlamaFarki = R2(YuvarlamaFarkiHesapla(netYuvarlanmis));
    // Sales and orders are rounded each on their own amount, so SALESTOTAL and ORDERTOTAL need not
    // add up to NETTOTAL to the cent.
    const double satisYuvarlanmis = R2(d.satis.net);
    const double siparisYuvarlanmis = R2(d.siparis.net);

    // The table is rebuilt with a single new row, which the readers take as row 0. Figures this
    // method does not write, such as PAIDTOTAL and PAYBACKTOTAL, are not carried over and have to
    // be filled in again after each sum.
    hedef.DisableControls();
    hedef.Close();
    hedef.Open();
    hedef.Append();
    auto yaz = [&hedef](const char *alan, double value) {
        hedef.FieldByName(QLatin1String(alan)).SetValue(Sayi(value));
    };
    yaz("VATTOTAL", R2(d.kdv));
    yaz("VATTOTAL_NOROUND", d.kdvNo);
    // The konsinye table has neither this field nor VATMATRAHTOTAL_NOROUNDDVZ, and looking up an
    // unknown name throws.
    if (!konsinye)
        yaz("ADDTAXAMOUNT", R2(d.ilave));
    yaz("VATMATRAHTOTAL", R2(d.matrah));
    yaz("VATMATRAHTOTAL_NOROUND", d.matrahNo);
    if (!konsinye)
        yaz("VATMATRAHTOTAL_NOROUNDDVZ", d.matrahDvz);
    yaz("NETTOTAL", R2(netYuvarlanmis - yuvarlamaFarki));
    yaz("NETTOTAL_NOROUND", d.genel.netNo - yuvarlamaFarki);
    yaz("NETTOTAL_NOROUNDDOVIZ", d.genel.netDvz - yuvarlamaFarki);
    yaz("DISCTOTAL", R2(d.indirim));
    yaz("TOTALSURCHARGE", R2(d.masraf));
    yaz("TOTAL", R2(d.brut));
    yaz("ORDERTOTAL", R2(siparisYuvarlanmis - R2(YuvarlamaFarkiHesapla(siparisYuvarlanmis))));
    yaz("ORDERTOTAL_NOROUND", d.siparis.netNo);
    yaz("ORDERTOTAL_NOROUNDDOVIZ", d.siparis.netDvz);
    yaz("SALESTOTAL", R2(satisYuvarlanmis - R2(YuvarlamaFarkiHesapla(satisYuvarlanmis))));
    yaz("SALESTOTAL_NOROUND", d.satis.netNo);
    yaz("SALESTOTAL_NOROUNDDOVIZ", d.satis.netDvz);
    yaz("ROUNDTOTAL", yuvarlamaFarki);
    hedef.Post();
    hedef.EnableControls();

    if (!konsinye) {
        // The text of the last quantity is kept: most sums leave it as it was.
        static thread_local struct
        {
            // Shared by all documents of a thread, so everything that shapes the text is
            // remembered with it: the format, the quantity and both separators.
            QString format, metin;
            double miktar = 0;
            QChar ondalik, binlik;
        } son;
        QString format = Session().MiktarGosterimFormati;
        if (format.isEmpty())
            format = QStringLiteral(",0.00;-,0.00");
        const double miktar = Sayi(d.miktar);
        const FormatSettings &ayar = FormatSettings::Current();
        // A null text means nothing has been formatted yet. The quantity is compared byte by byte,
        // so 0.0 and -0.0 count as different and the text is made again.
        if (son.metin.isNull() || son.format != format ||
            std::memcmp(&son.miktar, &miktar, sizeof miktar) != 0 ||
            son.ondalik != ayar.decimalSeparator || son.binlik != ayar.thousandSeparator) {
            son.metin = FormatSettings::FormatFloat(format, miktar);
            son.format = format;
            son.miktar = miktar;
            son.ondalik = ayar.decimalSeparator;
            son.binlik = ayar.thousandSeparator;
        }
        m_toplamSatisMiktariMetni = son.metin;
    }
}

void TSatisBelgesi::GenelToplamHesapla()
{
    // While a postponement is open the request is just noted, however many come in, and the totals
    // table keeps its older figures. Code that needs current totals has to wait until the last
    // postponement ends.
    if (m_toplamErteleme > 0) {
        m_toplamBekliyor = true;
        return;
    }
    // The order matters: the grid reads the fresh sums and writes Toplamlar_NetTotal back, and the
    // display step then converts that field along with the others. The signal goes out when all
    // three are done.
    ToplamlariHesapla(dxMemTotals, false);
    DovizGridiHesapla();
    ToplamlariDovizeCevir();
    emit ToplamSatisMiktariDegisti(m_toplamSatisMiktariMetni);
}

// Postponements nest and the last one to end does the work: with a counter of 2 and five requests
// in between, the first call lowers it to 1 and the second runs one sum. A call with the counter
// at 0 is ignored.
void TSatisBelgesi::ToplamErtelemesiniBitir()
{
    if (m_toplamErteleme > 0 && --m_toplamErteleme == 0 && m_toplamBekliyor) {
        // Cleared before the sum, so a request made while it runs is not wiped out afterwards.
        m_toplamBekliyor = false;
        GenelToplamHesapla();
    }
}

// Not subject to the postponement. It fills its own table and touches neither the currency grid
// nor the display copies, and it sends no signal.
void TSatisBelgesi::KonsinyeGenelToplamHesapla()
{
    ToplamlariHesapla(dxMemKonsinyeTotals, true);
}

void TSatisBelgesi::DovizGridiHesapla()
{
    if (!dxMemDovizGrid.Active())
        return;
    double netNo = 0, satisNo = 0, siparisNo = 0, indirim = 0;
    double netDvz = 0, satisDvz = 0, siparisDvz = 0;
    // Without a totals row the amounts stay 0, and the grid rows are set to 0 rather than left
    // with old figures.
    const bool toplamVar = dxMemTotals.Active() && !dxMemTotals.IsEmpty();
    if (toplamVar) {
        auto oku = [this](const char *alan) {
            return dxMemTotals.ValueAt(0, dxMemTotals.FieldIndex(QLatin1String(alan))).toDouble();
        };
        netNo = oku("NETTOTAL_NOROUND");
        satisNo = oku("SALESTOTAL_NOROUND");
        siparisNo = oku("ORDERTOTAL_NOROUND");
        indirim = oku("DISCTOTAL");
        netDvz = oku("NETTOTAL_NOROUNDDOVIZ");
        satisDvz = oku("SALESTOTAL_NOROUNDDOVIZ");
        siparisDvz = oku("ORDERTOTAL_NOROUNDDOVIZ");
    }

    const int yerelTip = Session().YerelParaBirimiTipi;
    bool yerelSatirVar = false;
    double yerelToplam = 0;
    MemTable &g = dxMemDovizGrid;
    g.DisableControls();
    // Walks with the grid's cursor, since each row is edited; the cursor ends on the first row
    // whatever row was current before.
    for (g.First(); !g.Eof(); g.Next()) {
        g.Edit();
        double toplam;
        if (g.FieldByName(QStringLiteral("CURRTYPE")).AsInteger() == yerelTip) {
            // The local currency's row takes the unrounded sums directly, without a rate. Its
            // total is remembered as the net figure for the totals table.
            toplam = R2(R6(netNo));
            g.FieldByName(QStringLiteral("SATISTOPLAM")).SetValue(R2(R6(satisNo)));
            g.FieldByName(QStringLiteral("SIPARISTOPLAM")).SetValue(R2(R6(siparisNo)));
            g.FieldByName(QStringLiteral("INDTOPLAMI")).SetValue(R2(R6(indirim)));
            yerelSatirVar = true;
            yerelToplam = toplam;
        } else {
            const double kur = g.FieldByName(QStringLiteral("CURRRATE")).AsFloat();
            // Other currencies start from the separate NOROUNDDOVIZ sums and are converted with
            // the rate in their own row, so the rates must be in the grid before this runs.
            toplam = R2(BirimBasinaTutar(netDvz, kur));
            g.FieldByName(QStringLiteral("SATISTOPLAM"))
                .SetValue(R2(BirimBasinaTutar(satisDvz, kur)));
            g.FieldByName(QStringLiteral("SIPARISTOPLAM"))
                .SetValue(R2(BirimBasinaTutar(siparisDvz, kur)));
            g.FieldByName(QStringLiteral("INDTOPLAMI"))
                .SetValue(R2(BirimBasinaTutar(indirim, kur)));
        }
        g.FieldByName(QStringLiteral("TOPLAM")).SetValue(toplam);
        // The remaining amount is set back to the full total; what is in ODENEN is not taken off
        // here.
        g.FieldByName(QStringLiteral("KALAN")).SetValue(R2(R6(toplam)));
        g.Post();
    }
    g.First();
    g.EnableControls();

    // Needs both a local currency row in the grid and a totals row. If either is missing,
    // Toplamlar_NetTotal is not written.
    if (yerelSatirVar && toplamVar) {
        dxMemTotals.Edit();
        dxMemTotals.FieldByName(QStringLiteral("Toplamlar_NetTotal")).SetValue(yerelToplam);
        dxMemTotals.Post();
    }
}

void TSatisBelgesi::ToplamlariDovizeCevir()
{
    if (!dxMemTotals.Active() || dxMemTotals.IsEmpty())
        return;
    // Source and display field, pair by pair. The source keeps its local amount; what is shown in
    // the display currency goes into the copy.
    static const char *const kAlanlar[][2] = {
        {"VATMATRAHTOTAL", "VATMATRAHTOTAL_DISPLAY"},
        {"TOTALSURCHARGE", "TOTALSURCHARGE_DISPLAY"},
        {"DISCTOTAL", "DISCTOTAL_DISPLAY"},
        {"VATTOTAL", "VATTOTAL_DISPLAY"},
        {"ROUNDTOTAL", "ROUNDTOTAL_DISPLAY"},
        {"Toplamlar_NetTotal", "Toplamlar_NetTotal_Display"},
        {"PAIDTOTAL", "PAIDTOTAL_DISPLAY"},
        {"PAYBACKTOTAL", "PAYBACKTOTAL_DISPLAY"},
    };

    const SessionValues &s = Session();
    // A LOCALCURRTYPE of 0 or below means no display currency was chosen, and the local one is
    // used.
    const int gosterimTipi = s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
    const bool yerel = gosterimTipi == s.YerelParaBirimiTipi;

    // A display currency missing from the grid has no rate: its figures show 0.
    double kur = 0;
    if (!yerel && dxMemDovizGrid.Active()) {
        const int fTip = dxMemDovizGrid.FieldIndex(QStringLiteral("CURRTYPE"));
        const int fKur = dxMemDovizGrid.FieldIndex(QStringLiteral("CURRRATE"));
        for (int row = 0; row < dxMemDovizGrid.RecordCount(); ++row) {
            if (dxMemDovizGrid.ValueAt(row, fTip).toInt() == gosterimTipi) {
                kur = dxMemDovizGrid.ValueAt(row, fKur).toDouble();
                break;
            }
        }
    }

    dxMemTotals.Edit();
    for (const auto &alan : kAlanlar) {
        // The local currency copies the value as it is, so an unset PAIDTOTAL stays unset in its
        // copy. Under another currency an unset value reads as 0.
        const QVariant value = dxMemTotals.FieldByName(QLatin1String(alan[0])).Value();
        MemField hedef = dxMemTotals.FieldByName(QLatin1String(alan[1]));
        if (yerel)
            hedef.SetValue(value);
        else
            hedef.SetValue(R2(BirimBasinaTutar(value.toDouble(), kur)));
    }
    dxMemTotals.Post();
}

// ---------------------------------------------------------------------------
// Discount rates and recalculation

TArrExtended TSatisBelgesi::BelgeIskontolariniBul(double fltIskOrani) const
{
    // The first nine slots take the document-level rates in line order and the last is kept for a
    // rate still being tried. Lines of 10 and 5 with fltIskOrani 3 give 10, 5, seven zeros and 3.
    // A tenth discount line is left out, since the walk ends at nine.
    TArrExtended oranlar{};
    const int fTip = dxMemSatis.FieldIndex(QStringLiteral("LINETYPE"));
    const int fOran = dxMemSatis.FieldIndex(QStringLiteral("RATE"));
    int sayi = 0;
    for (int row = 0; row < dxMemSatis.RecordCount() && sayi < 9; ++row) {
        switch (dxMemSatis.ValueAt(row, fTip).toInt()) {
        case stBelgeIndirimi:
        case stPromosyonBelgeIndirimi:
        case stPuanIndirimi:
        case stHediyeCekiIndirimi:
            oranlar[sayi++] = Sayi(dxMemSatis.ValueAt(row, fOran).toDouble());
            break;
        default:
            break;
        }
    }
    oranlar[9] = Sayi(fltIskOrani);
    return oranlar;
}

TArrExtended TSatisBelgesi::MalzemeninSatirIskontolariniBul(int iBagliMalzemeSatirNo,
                                                            double fltOran) const
{
    // The same layout for one item line: its own discounts in slots 0 to 8, the rate on trial in
    // slot 9. The number passed in is compared with RELATEDLINENR, so it has to be the item line's
    // record id.
    TArrExtended oranlar{};
    const int fTip = dxMemSatis.FieldIndex(QStringLiteral("LINETYPE"));
    const int fOran = dxMemSatis.FieldIndex(QStringLiteral("RATE"));
    const int fBagli = dxMemSatis.FieldIndex(QStringLiteral("RELATEDLINENR"));
    int sayi = 0;
    for (int row = 0; row < dxMemSatis.RecordCount() && sayi < 9; ++row) {
        const int tip = dxMemSatis.ValueAt(row, fTip).toInt();
        if ((tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi) &&
            dxMemSatis.ValueAt(row, fBagli).toInt() == iBagliMalzemeSatirNo)
            oranlar[sayi++] = Sayi(dxMemSatis.ValueAt(row, fOran).toDouble());
    }
    // A rate of 0, a negative one or NaN leaves the last slot at 0.
    if (fltOran > 0)
        oranlar[9] = Sayi(fltOran);
    return oranlar;
}

QHash<int, TArrExtended> TSatisBelgesi::SatirIskontolariHaritasi() const
{
    // Collects in one walk what MalzemeninSatirIskontolariniBul finds for a single line with no
    // trial rate, so a recompute of many lines does not scan the table once per line. Lines
    // without discounts have no entry, and the callers use all zeros for them.
    QHash<int, TArrExtended> harita;
    QHash<int, int> sayilar;
    const int fTip = dxMemSatis.FieldIndex(QStringLiteral("LINETYPE"));
    const int fOran = dxMemSatis.FieldIndex(QStringLiteral("RATE"));
    const int fBagli = dxMemSatis.FieldIndex(QStringLiteral("RELATEDLINENR"));
    for (int row = 0; row < dxMemSatis.RecordCount(); ++row) {
        const int tip = dxMemSatis.ValueAt(row, fTip).toInt();
        if (tip != stSatirIndirimi && tip != stPromosyonSatirIndirimi)
            continue;
        const int bagli = dxMemSatis.ValueAt(row, fBagli).toInt();
        // Each item line has its own counter; from its tenth discount on, further rates are left
        // out, just as in the single-line search.
        int &sayi = sayilar[bagli];
        if (sayi >= 9)
            continue;
        auto it = harita.find(bagli);
        if (it == harita.end())
            it = harita.insert(bagli, TArrExtended{});
        (*it)[sayi++] = Sayi(dxMemSatis.ValueAt(row, fOran).toDouble());
    }
    return harita;
}

namespace {

// The line fields a recompute reads and writes, found once for a walk over
// many lines; an unknown name throws as FieldByName does.
struct TSatirAlanlari
{
    // The indexes hold as long as the table's field list stays the same, so the object is built
    // anew for each walk and not kept.
    explicit TSatirAlanlari(MemTable &t)
    {
        const auto alan = [&t](const char *ad) { return t.FieldByName(QLatin1String(ad)).Index(); };
        netAmount = alan("NETAMOUNT");
        rate = alan("RATE");
        addTaxRate = alan("ADDTAXRATE");
        price = alan("PRICE");
        currSellPrice = alan("CURRSELLPRICE");
        vatAmnt = alan("VATAMNT");
        vatMatrah = alan("VATMATRAH");
        vatAmntNoRound = alan("VATAMNT_NOROUND");
        vatMatrahNoRound = alan("VATMATRAH_NOROUND");
        vatAmntNoRoundDvz = alan("VATAMNT_NOROUNDDVZ");
        vatMatrahNoRoundDvz = alan("VATMATRAH_NOROUNDDVZ");
        totalDiscounts = alan("TOTALDISCOUNTS");
        addTaxAmount = alan("ADDTAXAMOUNT");
    }
    int netAmount, rate, addTaxRate, price, currSellPrice;
    int vatAmnt, vatMatrah, vatAmntNoRound, vatMatrahNoRound, vatAmntNoRoundDvz,
        vatMatrahNoRoundDvz, totalDiscounts, addTaxAmount;
};

// Recomputes the table's current line. On success the line is left in edit mode with the new
// amounts, and the caller has to Post or Cancel it; on failure no amount has been written. The
// calculator belongs to the document, so its results can still be read until the next line is
// computed.
bool SatiriHesapla(TSatisBelgesi &belge, const TSatirAlanlari &a, TIndirimTipleri indirimTipi,
                   const TArrExtended &satirOranlari, const TArrExtended *belgeOranlari,
                   int kdvKuvveti, QString *hata)
{
    MemTable &t = belge.dxMemSatis;
    THesaplamalar &h = belge.Hesapla;
    // The calculator is reused from line to line. Without Clear, a call without document rates
    // would go on with the rates of the line before.
    h.Clear();
    h.iIndirimTipi = indirimTipi;
    h.fltSatirIskOranlari = satirOranlari;
    if (belgeOranlari)
        h.fltBelgeIskOranlari = *belgeOranlari;
    h.fltMiktar = t.FloatValue(a.netAmount);
    h.fltKdvOrani = t.FloatValue(a.rate);
    h.fltIlaveVergiOrani = t.FloatValue(a.addTaxRate);
    h.fltBirimFiyat = t.FloatValue(a.price);
    h.fltDovizliBirimFiyat = t.FloatValue(a.currSellPrice);
    h.boolKdvDahil = KdvDahilBelgeTipiMi(belge.FBelgeTipi);
    if (!h.SatirIndirimHesapla()) {
        if (hata)
            *hata = h.SonHata();
        return false;
    }

    // Editing begins after the calculation has succeeded, so a refused line is not opened for edit
    // here.
    t.Edit();
    // kdvKuvveti is again a power of ten, and -2 stores VAT and base at two decimals. The fields
    // after these keep the unrounded values, from which the sums are built so that per-line
    // rounding does not pile up.
    t.SetFloat(a.vatAmnt, RoundAmount(kdvKuvveti, h.fltKdvTutari));
    t.SetFloat(a.vatMatrah, RoundAmount(kdvKuvveti, h.fltKdvsizTutar));
    t.SetFloat(a.vatAmntNoRound, h.fltKdvTutari);
    t.SetFloat(a.vatMatrahNoRound, h.fltKdvsizTutar);
    t.SetFloat(a.vatAmntNoRoundDvz, h.fltKdvTutariNoRound);
    t.SetFloat(a.vatMatrahNoRoundDvz, h.fltKdvsizTutarNoRound);
    // The document's share is counted when document rates were given: 4 of line discount and 6 of
    // document discount store 10, and without document rates 4.
    t.SetFloat(a.totalDiscounts,
               h.fltSatirIskTutari + (belgeOranlari ? h.fltToplamBelgeAltiIskTutari : 0.0));
    t.SetFloat(a.addTaxAmount, R2(h.fltIlaveVergiTutari));
    return true;
}

} // namespace

bool TSatisBelgesi::SatiriYenidenHesapla(TIndirimTipleri indirimTipi,
                                         const TArrExtended &satirOranlari,
                                         const TArrExtended *belgeOranlari, int kdvKuvveti,
                                         QString *hata)
{
    // Works on the current line and looks up the fields at every call, which suits a single line;
    // a walk over many keeps one TSatirAlanlari instead. The line is left in edit mode for the
    // caller to finish.
    return SatiriHesapla(*this, TSatirAlanlari(dxMemSatis), indirimTipi, satirOranlari,
                         belgeOranlari, kdvKuvveti, hata);
}

namespace {

// An item line counts while its net quantity is above 0; at 0 or below it is passed over and keeps
// its stored amounts.
bool CanliSatirMi(MemTable &t)
{
    return MalzemeSatiriMi(t.FieldByName(QStringLiteral("LINETYPE")).AsInteger()) &&
           t.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat() > 0;
}

// Keeps the reason of the first failure and marks the run as failed. A first failure without a
// text also counts, so a later reason does not replace it. hata may be null.
void IlkHatayiTut(QString *hata, bool &basarili, const QString &metin)
{
    if (basarili && hata)
        *hata = metin;
    basarili = false;
}

} // namespace

// Recomputes every live item line and then the totals. False does not mean that nothing changed: a
// line the calculator refuses is skipped and the rest are kept, whereas a failed Post takes
// everything back.
bool TSatisBelgesi::YenidenHesapla(QString *hata)
{
    MemTable &t = dxMemSatis;
    bool basarili = true;
    // Only item lines change on the way, so the rates hold for the whole walk.
    const TArrExtended belgeOranlari = BelgeIskontolariniBul(0);
    const QHash<int, TArrExtended> satirOranlari = SatirIskontolariHaritasi();
    // The change has to be open before the first line is edited; if it cannot start, the sale is
    // left as it was.
    TBelgeDegisikligi degisiklik(*this);
    if (!degisiklik.Basladi()) {
        IlkHatayiTut(hata, basarili, QString());
        return false;
    }
    const TSatirAlanlari alanlar(t);
    const int fTip = t.FieldByName(QStringLiteral("LINETYPE")).Index();
    const int fToplam = t.FieldByName(QStringLiteral("TOTAL")).Index();
    const int fDovizliToplam = t.FieldByName(QStringLiteral("CURRTOTAL")).Index();
    const TArrExtended satirsiz{};
    for (t.First(); !t.Eof(); t.Next()) {
        // Negated so that a NaN quantity is skipped too.
        if (!MalzemeSatiriMi(t.FieldByIndex(fTip).AsInteger()) ||
            !(t.FloatValue(alanlar.netAmount) > 0))
            continue;
        QString metin;
        const auto oranlar = satirOranlari.constFind(t.RecId());
        if (!SatiriHesapla(*this, alanlar, itBelgeYuzdeInd,
                           oranlar == satirOranlari.constEnd() ? satirsiz : *oranlar,
                           &belgeOranlari, -2, &metin)) {
            IlkHatayiTut(hata, basarili, metin);
            continue;
        }
        // Read from the calculator straight after this line's computation, before the next line
        // overwrites it. The line is still in edit mode, so these amounts go in with the same
        // Post.
        t.SetFloat(fToplam, R2(Hesapla.fltToplamTutar));
        t.SetFloat(fDovizliToplam, R2(Hesapla.fltDovizliToplamTutar));
        // A line the journal refuses undoes the whole recompute.
        if (!t.Post()) {
            degisiklik.GeriAl();
            IlkHatayiTut(hata, basarili, QString());
            return false;
        }
    }
    // Summed once after the whole walk and before the change is completed, so the totals belong to
    // the lines as they now stand.
    GenelToplamHesapla();
    if (!degisiklik.Tamamla()) {
        IlkHatayiTut(hata, basarili, QString());
        return false;
    }
    return basarili;
}

bool TSatisBelgesi::KDVYiDegistirVeYenidenHesapla(QString *hata)
{
    MemTable &t = dxMemSatis;
    // With no lines there is no rate to change, so this counts as success and no change is opened.
    if (t.IsEmpty())
        return true;
    bool basarili = true;
    const TArrExtended belgeOranlari = BelgeIskontolariniBul(0);
    const QHash<int, TArrExtended> satirOranlari = SatirIskontolariHaritasi();
    Database *baglanti = LokalBaglanti();
    TBelgeDegisikligi degisiklik(*this);
    if (!degisiklik.Basladi()) {
        IlkHatayiTut(hata, basarili, QString());
        return false;
    }
    for (t.First(); !t.Eof(); t.Next()) {
        if (!CanliSatirMi(t))
            continue;
        // Set by the lookup to tell a rate that was read from one that could not be, since the
        // returned number alone does not show the difference.
        bool okundu = false;
        const double yeniOran =
            MalzemeKdvOraniGetir(t.FieldByName(QStringLiteral("ITEMREF")).AsInteger(),
                                 iMusteriKartCrmTipi, baglanti, &okundu);
        // An unreadable department keeps the line's rate; only a missing one means 0.
        if (!okundu) {
            IlkHatayiTut(hata, basarili, QString());
            continue;
        }
        const double eskiOran = t.FieldByName(QStringLiteral("RATE")).AsFloat();
        // An exact comparison is enough: a line whose rate is the same needs no write and no
        // recompute.
        if (eskiOran == yeniOran)
            continue;
        // The new rate has to be in the record first, because the recompute takes its VAT rate
        // from the line and not from a parameter.
        t.Edit();
        t.FieldByName(QStringLiteral("RATE")).SetValue(yeniOran);
        QString metin;
        // A rate the calculator refuses is not left on a line computed with the old one.
        if (!SatiriYenidenHesapla(itBelgeYuzdeInd, satirOranlari.value(t.RecId()), &belgeOranlari,
                                  -2, &metin)) {
            // Drops the pending edit, so the old rate and the amounts computed with it stay
            // together; the walk then goes on with the next line.
            t.Cancel();
            IlkHatayiTut(hata, basarili, metin);
            continue;
        }
        if (!t.Post()) {
            // Rates changed on earlier lines are taken back as well, so a failed Post does not
            // leave the sale with some lines on new rates and some on old.
            degisiklik.GeriAl();
            IlkHatayiTut(hata, basarili, QString());
            return false;
        }
    }
    GenelToplamHesapla();
    if (!degisiklik.Tamamla()) {
        IlkHatayiTut(hata, basarili, QString());
        return false;
    }
    return basarili;
}

// ---------------------------------------------------------------------------
// Registry of the open sales

void AcikSatisBelgesiniKaydet(TSatisBelgesi *belge)
{
    // Null and a document already listed are ignored, so registering twice is harmless and one
    // removal is enough. Ownership stays with the caller.
    if (belge && !AcikBelgeler().contains(belge))
        AcikBelgeler().append(belge);
}

void AcikSatisBelgesiKaydiniSil(TSatisBelgesi *belge)
{
    AcikBelgeler().removeAll(belge);
}

// If several documents share a screen type, the one registered first is returned; null means none
// is open.
TSatisBelgesi *EkranSatisBelgesi(TEkranTipi ekranTipi)
{
    for (TSatisBelgesi *belge : AcikBelgeler()) {
        if (belge->EkranTipi() == ekranTipi)
            return belge;
    }
    return nullptr;
}

// The order is a priority: etNormalSatis wins over etTaksitliSatis even if it was registered
// later. A document of type etKantinSatis is returned when neither is open and the caller asks for
// it with kantinYolunda; otherwise the result is null, which callers have to expect.
TSatisBelgesi *AcikSatisBelgesi(bool kantinYolunda)
{
    if (TSatisBelgesi *belge = EkranSatisBelgesi(etNormalSatis))
        return belge;
    if (TSatisBelgesi *belge = EkranSatisBelgesi(etTaksitliSatis))
        return belge;
    return kantinYolunda ? EkranSatisBelgesi(etKantinSatis) : nullptr;
}
