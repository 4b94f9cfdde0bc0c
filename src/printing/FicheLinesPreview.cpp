/*
 * Loads one stored document into four memory tables that a preview can show. Yukle clears
 * everything, reads the header, then the lines with their payment rows, and last the payment
 * detail page. The header query sets the type, kind and customer that the title and the e-document
 * mark depend on, so it has to run first. The lines are read only when the header was found, while
 * the detail page is read either way. Rows are appended by position, so each value list must
 * follow the field order set in the constructor.
 */
#include "FicheLinesPreview.h"

#include <QDateTime>

#include "CurrencyLookups.h"
#include "DocumentCodes.h"
#include "DocumentSearch.h"
#include "EInvoiceUsers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

struct AlanTanimi
{
    const char *name;
    FieldType type;
    int size;
};

// Adds the fields in list order and then opens the table, so it must run once per table; later
// loads only empty and refill the rows.
void Kur(MemTable &t, const char *name, std::initializer_list<AlanTanimi> alanlar)
{
    t.setObjectName(QLatin1String(name));
    for (const AlanTanimi &a : alanlar)
        t.AddField(QLatin1String(a.name), a.type, a.size);
    t.Open();
}

// True means the query ran, not that it found something, so callers that need a row also test
// IsEmpty. The only value bound is REF, and the SQL has to use that name.
bool Oku(const QString &sql, int ref, Query &q)
{
    QString error;
    OpenQuery(sql, q, {{QStringLiteral("REF"), ref}}, false, true, &error);
    return error.isEmpty();
}

// Relies on the numeric order of the line type constants: a new type numbered between these two
// bounds would count as document level and get a separator above it.
bool BelgeSeviyesiSatirMi(int satirTipi)
{
    return satirTipi >= stBelgeIndirimi && satirTipi <= stHediyeCekiIndirimi;
}

// Also a range test, but with a gap: document-level types numbered between stPuanIndirimi and
// stHediyeCekiIndirimi are not discounts, so they keep their sign and do not take their rate from
// DISC1.
bool IndirimSatiri(int satirTipi)
{
    return satirTipi == stSatirIndirimi || satirTipi == stPromosyonSatirIndirimi ||
           (satirTipi >= stBelgeIndirimi && satirTipi <= stPuanIndirimi) ||
           satirTipi == stHediyeCekiIndirimi;
}

// These rows get their stored amount with the sign turned, so a discount stored as 10 appears as
// -10.
bool EksiGosterilir(int satirTipi)
{
    return satirTipi == stIptal || IndirimSatiri(satirTipi);
}

} // namespace

// The field order here is a contract with BaslikOku, SatirlariOku and OdemeDetayiniOku, which
// append plain value lists. A field inserted in the middle shifts every later value unless the
// matching list changes too.
TFisOnizlemeVerisi::TFisOnizlemeVerisi()
{
    Kur(dxMemFaturaBaslik, "dxMemFaturaBaslik",
        {{"TARIH", FieldType::DateTime, 0},
         {"ZAMAN", FieldType::String, 20},
         {"BELGENO", FieldType::String, 20},
         {"FATURANO", FieldType::String, 50},
         {"FISNO", FieldType::Integer, 0},
         {"MUSTERIKARTNO", FieldType::String, 50},
         {"CARI_ADI", FieldType::String, 210},
         {"ODEMELER", FieldType::String, 20},
         {"KASAKODU", FieldType::String, 50},
         {"KASIYER", FieldType::String, 100},
         {"ISYERI_NO", FieldType::Integer, 0},
         {"TOPLAM_MASRAF", FieldType::Float, 0},
         {"TOPLAM_IND", FieldType::Float, 0},
         {"TOPLAM", FieldType::Float, 0},
         {"TOPLAM_KDV", FieldType::Float, 0},
         {"NET", FieldType::Float, 0}});
    // The fields of the sales screen's line table that the grid shows.
    Kur(dxMemSatis, "dxMemSatis",
        {{"LINETYPE", FieldType::Integer, 0},
         {"TESLIM", FieldType::Integer, 0},
         {"BARCODE", FieldType::String, 20},
         {"ITEMCODE", FieldType::String, 25},
         {"ITEMNAME", FieldType::String, 50},
         {"AMOUNT", FieldType::Float, 0},
         {"UNITCODE", FieldType::String, 10},
         {"CURRSELLPRICE", FieldType::Float, 0},
         {"RATE", FieldType::Float, 0},
         {"CURRTOTAL", FieldType::Float, 0},
         {"SELLCURRCODE", FieldType::String, 8},
         {"SALESMANCODE", FieldType::String, 25},
         {"ITEMSERIALNO", FieldType::String, 101},
         {"TRANSCODE", FieldType::String, 16},
         {"SERINOSTATUS", FieldType::Integer, 0}});
    Kur(dxMemOdeme, "dxMemOdeme",
        {{"TYPE_", FieldType::Integer, 0},
         {"BNFICHETYPE", FieldType::Integer, 0},
         {"TOTAL", FieldType::Float, 0},
         {"CURRTOTAL", FieldType::Float, 0},
         {"TRANSCURRTYPE", FieldType::Integer, 0},
         {"CURRCODE", FieldType::String, 20}});
    Kur(qryOdemeGrid, "qryOdemeGrid",
        {{"ODEMETIPI", FieldType::String, 30},
         {"CURTOTAL", FieldType::Float, 0},
         {"DOVIZKODU", FieldType::String, 20},
         {"BNACCCODE", FieldType::String, 50},
         {"BNACCNAME", FieldType::String, 200}});
    Baslik = Tr("Fatura Hareketleri");
}

// Unlisted codes give 0, which BaslikMetni reads as no kind. NULL is handled by the caller,
// because a 0 passed in here means evFatura.
int TFisOnizlemeVerisi::OnizlemeEvrakTipi(int ficheType)
{
    switch (ficheType) {
    case 0:
    case 2:
        return evFatura;
    case 1:
        return evFis;
    case 3:
        return evTemlik;
    case 4:
        return evEFatura;
    default:
        return 0;
    }
}

// Builds the title from the type, adding the kind in parentheses where it applies. With kinds
// switched on, type 0 and evFatura give the type's name plus the kind's name, while type 3 with
// the same kind gives the type's name alone.
QString TFisOnizlemeVerisi::BaslikMetni(int belgeTipi, int evrakTipi)
{
    QString hareketler = Tr("Fatura Hareketleri");
    // Covers the -1 that Bosalt sets as well as types above 7.
    if (belgeTipi < 0 || belgeTipi > 7)
        return hareketler;
    QString baslik = Tr("Belge Tipi") + QStringLiteral(" : ") + BelgeTipiAdi(belgeTipi);
    const SessionValues &s = Session();
    // When neither setting asks for kinds, `evrakTipi` is ignored and the type alone makes the
    // title.
    const bool turlu = s.AskDocTypeAcik || (s.MaliSunucuModu && s.CASHREGISTERTYPE != 0);
    if (!turlu)
        return baslik;
    // Has to come before the general case: evTemlik is named for type 0 only, and type 1 with it
    // falls back to the plain title, whereas the code further down would add the kind to type 1 as
    // well.
    if (evrakTipi == evTemlik)
        return belgeTipi == 0
                   ? baslik + QStringLiteral(" (") + EvrakTipiAdi(evTemlik) + QLatin1Char(')')
                   : hareketler;
    // Without a known kind the type is dropped too, and the plain title is returned.
    if (evrakTipi == 0)
        return hareketler;
    if (belgeTipi == 0 || belgeTipi == 1)
        baslik += QStringLiteral(" (") + EvrakTipiAdi(evrakTipi) + QLatin1Char(')');
    return baslik;
}

// A card payment whose BNFICHETYPE is 2 is shown as a bank transfer. An unlisted type gives an
// empty name, but SatirlariOku still adds its row with the amount.
QString TFisOnizlemeVerisi::OdemeSatiriAdi(int odemeTipi, int bnFicheType)
{
    switch (odemeTipi) {
    case otKrediKarti:
        return bnFicheType == 2 ? Tr("Banka Havalesi") : OdemeTipiBasligi(otKrediKarti);
    case otNakit:
    case otMusteriCeki:
    case otSenet:
    case otPuan:
    case otHediyeCeki:
    case otAcikHesap:
    case otSiparisAcikHesap:
    case otTaksit:
        return OdemeTipiBasligi(odemeTipi);
    default:
        return QString();
    }
}

// Follows the same card and transfer split as OdemeSatiriAdi, but with the detail page's own texts
// and fewer types; otHediyeCeki and otTaksit, for example, have no name here.
QString TFisOnizlemeVerisi::OdemeDetayiAdi(int odemeTipi, int bnFicheType)
{
    switch (odemeTipi) {
    case otNakit:
        return Tr("Nakit");
    case otKrediKarti:
        return bnFicheType == 2 ? Tr("Banka Havalesi") : Tr("Banka Kredi Kartı");
    case otMusteriCeki:
        return Tr("Müşteri Çeki");
    case otSenet:
        return Tr("Müşteri Senedi");
    case otPuan:
        return Tr("Puan ile Ödenen");
    case otAcikHesap:
        return Tr("Açık Hesap");
    case otSiparisAcikHesap:
        return Tr("Sipariş Açık Hesap");
    default:
        return QString();
    }
}

// Leaves iFisReferansi alone, because Yukle has already set it to the new document.
void TFisOnizlemeVerisi::Bosalt()
{
    for (MemTable *t : {&dxMemFaturaBaslik, &dxMemSatis, &dxMemOdeme, &qryOdemeGrid})
        t->EmptyTable();
    // -1 is no valid type, so if the header cannot be read, the document is not taken for a sale
    // (types 0 and 1) and gets no mark.
    FBelgeTipi = -1;
    FEvrakTipi = 0;
    iMusteriReferansi = 0;
    Isaret = TIsaret::Yok;
    Baslik = Tr("Fatura Hareketleri");
}

void TFisOnizlemeVerisi::Yukle(Database &db, int ref)
{
    // Stored before anything else because the three reading methods take the reference from this
    // member and not from a parameter.
    iFisReferansi = ref;
    Bosalt();
    // The test follows the clearing, so a reference of 0 turns the preview blank instead of
    // leaving the previous document in it.
    if (ref <= 0)
        return;
    // A named local object lives until the method returns, so it spans all the queries below,
    // whichever way they end.
    BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
    if (BaslikOku(db)) {
        Baslik = BaslikMetni(FBelgeTipi, FEvrakTipi);
        SatirlariOku(db);
    }
    OdemeDetayiniOku(db);
    const SessionValues &s = Session();
    const bool satis = FBelgeTipi == 0 || FBelgeTipi == 1;
    // The customer lookup stands last in the condition, so it runs only for a sale with a known
    // customer and with the setting on. EArsiv is tried when this branch fails, and it also needs
    // the kind evFatura; a document therefore has at most one mark.
    if (satis && s.EInvCustFicheTypeAcik && iMusteriReferansi > 0 &&
        EFaturaKullanicisiMi(iMusteriReferansi))
        Isaret = TIsaret::EFatura;
    else if (satis && s.EArchiveUserAcik && FEvrakTipi == evFatura && iMusteriReferansi > 0)
        Isaret = TIsaret::EArsiv;
    // Puts the cursor on the bottom row, where the payment rows stand if there are any.
    dxMemSatis.Last();
}

bool TFisOnizlemeVerisi::BaslikOku(Database &db)
{
    Query q(db);
    // Each join goes through the lowest matching LOGICALREF, so a cashier code or card number that
    // occurs twice cannot double the header row. The left joins keep a document whose cashier or
    // customer is not found.
    if (!Oku(QStringLiteral(
                 "SELECT STF.DATE_, STF.DOCNO, STF.RECEIPTNR, STF.FICHENO, STF.CUSTCARDNO, "
                 "STF.LOGOPAYPLANCODE, STF.KSCODE, STF.CASHIERCODE, STF.BRANCH, "
                 "STF.TOTALSURCHARGE, STF.TOTALDISCOUNTS, STF.VATMATRAH, STF.VATAMNT, "
                 "STF.NETTOTAL, STF.FICHETYPE, STF.TYPE_, "
                 "CSH.LOGICALREF AS CASHIERREF, CSH.NAME AS CASHIERNAME, "
                 "CUS.LOGICALREF AS CUSTREF, CUS.NAME_, CUS.SURNAME "
                 "FROM BV_STFICHE STF XXNOLOCKXX "
                 "LEFT JOIN BV_USERS CSH XXNOLOCKXX ON CSH.LOGICALREF = "
                 "(SELECT MIN(U.LOGICALREF) FROM BV_USERS U XXNOLOCKXX WHERE "
                 "U.CODE = STF.CASHIERCODE AND U.TYPE_ = 2) "
                 "LEFT JOIN BV_CUSTOMER CUS XXNOLOCKXX ON CUS.LOGICALREF = "
                 "(SELECT MIN(C2.LOGICALREF) FROM BV_CUSTOMER C2 XXNOLOCKXX WHERE "
                 "C2.CARDNO = STF.CUSTCARDNO AND COALESCE(C2.CARDNO, '') <> '') "
                 "WHERE STF.LOGICALREF = :REF"),
             iFisReferansi, q) ||
        q.IsEmpty())
        return false;
    const auto f = [&q](const char *name) { return q.FieldByName(QLatin1String(name)); };
    FBelgeTipi = f("TYPE_").AsInteger();
    // NULL must become 0 here and not go through the mapping, where 0 stands for an invoice.
    FEvrakTipi = f("FICHETYPE").IsNull() ? 0 : OnizlemeEvrakTipi(f("FICHETYPE").AsInteger());
    iMusteriReferansi = f("CUSTREF").AsInteger();

    const double kur = CalismaDovizKuru(&db);
    // The rate is read once so that all five totals use the same one. With a rate of 1 the stored
    // value passes through unrounded; otherwise it is converted and then rounded.
    const auto tutar = [&](const char *name) {
        const double v = f(name).AsFloat();
        return kur == 1 ? v : RoundAmount(-2, BirimBasinaTutar(v, kur));
    };
    const QDateTime tarih = f("DATE_").AsDateTime();
    QString cari;
    if (iMusteriReferansi > 0)
        cari = f("NAME_").AsString() + QLatin1Char(' ') + f("SURNAME").AsString();
    // The code alone is shown when no matching user exists; otherwise the name follows it, as in
    // "07 - name".
    QString kasiyer = f("CASHIERCODE").AsString();
    if (f("CASHIERREF").AsInteger() > 0)
        kasiyer += QStringLiteral(" - ") + f("CASHIERNAME").AsString();
    // DATE_ is split in two: 5 March 14:30:15 gives TARIH 5 March 00:00 and ZAMAN "14:30:15", and
    // an invalid date leaves both null. Names differ between source and target: DOCNO goes to
    // BELGENO, RECEIPTNR to FATURANO, LOGOPAYPLANCODE to ODEMELER and VATMATRAH to TOPLAM.
    dxMemFaturaBaslik.AppendRows(QList<QVariantList>{
        {tarih.isValid() ? QVariant(QDateTime(tarih.date(), QTime(0, 0))) : QVariant(),
         tarih.isValid() ? QVariant(tarih.time().toString(QStringLiteral("HH:mm:ss"))) : QVariant(),
         f("DOCNO").Value(), f("RECEIPTNR").Value(), f("FICHENO").Value(), f("CUSTCARDNO").Value(),
         cari, f("LOGOPAYPLANCODE").Value(), f("KSCODE").Value(), kasiyer, f("BRANCH").Value(),
         tutar("TOTALSURCHARGE"), tutar("TOTALDISCOUNTS"), tutar("VATMATRAH"), tutar("VATAMNT"),
         tutar("NETTOTAL")}});
    dxMemFaturaBaslik.First();
    return true;
}

// Collects lines, separators and payments in one list and appends it at the end. A document
// without lines returns early, so its payments reach neither dxMemSatis nor dxMemOdeme.
void TFisOnizlemeVerisi::SatirlariOku(Database &db)
{
    Query satirlar(db);
    if (!Oku(QStringLiteral("SELECT STL.LINETYPE, STL.DELIVERYTYPE, STL.BARCODE, STL.UNITCODE, "
                            "STL.SALESMANCODE, STL.ITEMSERIALNO, STL.TRANSCODE, STL.SELLCURRCODE, "
                            "STL.DISC1, STL.DISC1CODE, STL.VAT, STL.AMOUNT, STL.CURRSELLPRICE, "
                            "STL.CURRTOTAL, ITM.ITEMCODE, ITM.ITEMNAME, ITM.SERINOSTATUS "
                            "FROM BV_STLINE STL XXNOLOCKXX "
                            // An item may have several rows; the line shows the first.
                            "LEFT JOIN BV_ITEMS ITM XXNOLOCKXX ON ITM.LOGICALREF = "
                            "(SELECT MIN(I2.LOGICALREF) FROM BV_ITEMS I2 XXNOLOCKXX "
                            "WHERE I2.ITEMREF = STL.ITEMREF) "
                            "WHERE STL.STFICHEREF = :REF ORDER BY STL.LOGICALREF"),
             iFisReferansi, satirlar) ||
        satirlar.IsEmpty())
        return;

    QList<QVariantList> rows;
    // The extra 8 is spare capacity for separators and payment rows; it is no limit, as the list
    // grows when needed.
    rows.reserve(satirlar.RecordCount() + 8);
    // A separator carries its line type and 14 nulls, which makes up the 15 fields of dxMemSatis.
    const auto ayirici = [&rows] {
        rows << QVariantList{stAraToplamAyraci, QVariant(), QVariant(), QVariant(), QVariant(),
                             QVariant(),        QVariant(), QVariant(), QVariant(), QVariant(),
                             QVariant(),        QVariant(), QVariant(), QVariant(), QVariant()};
    };
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        const auto f = [&satirlar](const char *name) {
            return satirlar.FieldByName(QLatin1String(name));
        };
        const int tip = f("LINETYPE").AsInteger();
        // Runs for every such line and not just the first: two document discounts in a row give
        // separator, discount, separator, discount.
        if (BelgeSeviyesiSatirMi(tip))
            ayirici();
        // Whatever a branch does not set stays null, so discount and surcharge rows show no item
        // code, amount or unit price.
        QVariant itemCode, itemName, rate, amount, price;
        // The RATE column has two meanings: DISC1 on discount rows, VAT on all others. Surcharge
        // rows take their name from DISC1CODE, since they are not shown as items.
        if (IndirimSatiri(tip)) {
            itemName = IndirimSatiriAdi(tip);
            rate = f("DISC1").Value();
        } else if (tip == stSatirMasrafi || tip == stBelgeMasrafi) {
            itemName = f("DISC1CODE").Value();
            rate = f("VAT").Value();
        } else {
            itemCode = f("ITEMCODE").Value();
            itemName = f("ITEMNAME").Value();
            rate = f("VAT").Value();
            amount = f("AMOUNT").Value();
            price = f("CURRSELLPRICE").Value();
        }
        const double tutar = f("CURRTOTAL").AsFloat();
        // The sign is turned before rounding, so RoundAmount receives the value as it will be
        // displayed.
        rows << QVariantList{tip,
                             f("DELIVERYTYPE").Value(),
                             f("BARCODE").Value(),
                             itemCode,
                             itemName,
                             amount,
                             f("UNITCODE").Value(),
                             price,
                             rate,
                             RoundAmount(-2, EksiGosterilir(tip) ? -tutar : tutar),
                             f("SELLCURRCODE").Value(),
                             f("SALESMANCODE").Value(),
                             f("ITEMSERIALNO").Value(),
                             f("TRANSCODE").Value(),
                             f("SERINOSTATUS").Value()};
    }

    // Writes a payment twice: at once to dxMemOdeme with the unrounded amount, and to the pending
    // list as a grid row with the rounded one.
    const auto odemeSatiri = [&](int tip, int bnFicheType, double tutar, int doviz) {
        const QString kod = DovizKoduGetir(doviz, &db);
        dxMemOdeme.AppendRows(QList<QVariantList>{{tip, bnFicheType, tutar, tutar, doviz, kod}});
        rows << QVariantList{stOdemeBilgiSatiri,
                             QVariant(),
                             QVariant(),
                             QVariant(),
                             OdemeSatiriAdi(tip, bnFicheType),
                             QVariant(),
                             QVariant(),
                             QVariant(),
                             QVariant(),
                             RoundAmount(-2, tutar),
                             kod,
                             QVariant(),
                             QVariant(),
                             QVariant(),
                             QVariant()};
    };
    Query odemeler(db);
    if (Oku(QStringLiteral("SELECT STP.TYPE_, STP.BNFICHETYPE, STP.TOTAL, STP.CURTOTAL, "
                           "STP.TRANSCURRTYPE FROM BV_STPAYMENT STP XXNOLOCKXX "
                           "WHERE STP.STFICHEREF = :REF ORDER BY STP.LOGICALREF"),
            iFisReferansi, odemeler) &&
        !odemeler.IsEmpty()) {
        // The two separators set the payments apart from the lines and are added only when there
        // is a payment. The instalment rows below add none of their own.
        ayirici();
        ayirici();
        for (odemeler.First(); !odemeler.Eof(); odemeler.Next()) {
            const auto f = [&odemeler](const char *name) {
                return odemeler.FieldByName(QLatin1String(name));
            };
            odemeSatiri(f("TYPE_").AsInteger(), f("BNFICHETYPE").AsInteger(),
                        f("CURTOTAL").AsFloat(), f("TRANSCURRTYPE").AsInteger());
        }
    }
    // An empty result needs no test here, because the loop then adds nothing. The rows go through
    // the same helper, with otTaksit as their type and 0 as BNFICHETYPE.
    Query plan(db);
    if (Oku(QStringLiteral("SELECT PT.TOTAL, PT.TRANSCURRTYPE FROM BV_PAYTRANS PT XXNOLOCKXX "
                           "WHERE PT.STFICHEREF = :REF AND PT.CASHTYPE = 6 "
                           "ORDER BY PT.LOGICALREF"),
            iFisReferansi, plan)) {
        for (plan.First(); !plan.Eof(); plan.Next())
            odemeSatiri(otTaksit, 0, plan.FieldByName(QStringLiteral("TOTAL")).AsFloat(),
                        plan.FieldByName(QStringLiteral("TRANSCURRTYPE")).AsInteger());
    }
    dxMemSatis.AppendRows(std::move(rows));
}

void TFisOnizlemeVerisi::OdemeDetayiniOku(Database &db)
{
    Query q(db);
    // The sub-selects with MIN return one value each, so a payment stays one row even if several
    // currency or card records match, and stays listed with nulls if none does.
    if (!Oku(QStringLiteral("SELECT STP.TYPE_, STP.BNFICHETYPE, STP.CURTOTAL, STP.TRANSCURRTYPE, "
                            "(SELECT MIN(CL.CURRCODE) FROM BV_CURRENCYLIST CL XXNOLOCKXX "
                            "WHERE CL.TYPE_ = 1 AND CL.CURRTYPE = STP.TRANSCURRTYPE) AS CURRCODE, "
                            "(SELECT MIN(C.CODE) FROM BV_CARDS C XXNOLOCKXX WHERE C.TYPE_ = 4 AND "
                            "C.CARDREF = STP.BNACCREF) AS BNACCCODE, "
                            "(SELECT MIN(C.NAME) FROM BV_CARDS C XXNOLOCKXX WHERE C.TYPE_ = 4 AND "
                            "C.CARDREF = STP.BNACCREF) AS BNACCNAME "
                            "FROM BV_STPAYMENT STP XXNOLOCKXX WHERE STP.STFICHEREF = :REF "
                            "AND STP.TYPE_ IN (0,1,2,3,4,10,11) ORDER BY STP.LOGICALREF"),
             iFisReferansi, q))
        return;
    const QString yerel = Session().YerelParaBirimiKodu;
    QList<QVariantList> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto f = [&q](const char *name) { return q.FieldByName(QLatin1String(name)); };
        const int tip = f("TYPE_").AsInteger();
        // The bank account columns are filled for the card type only. That includes rows named as
        // bank transfers, since those share the type and differ in BNFICHETYPE.
        const bool kart = tip == otKrediKarti;
        // A TRANSCURRTYPE of 0 stands for the local currency and takes its code from the session;
        // other values use the code looked up by the query.
        rows << QVariantList{
            OdemeDetayiAdi(tip, f("BNFICHETYPE").AsInteger()), f("CURTOTAL").Value(),
            f("TRANSCURRTYPE").AsInteger() == 0 ? QVariant(yerel) : f("CURRCODE").Value(),
            kart ? f("BNACCCODE").Value() : QVariant(), kart ? f("BNACCNAME").Value() : QVariant()};
    }
    qryOdemeGrid.AppendRows(std::move(rows));
    qryOdemeGrid.First();
}
