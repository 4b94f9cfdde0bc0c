/*
 * Turns the marked lines of an open sale into a header row in BV_STFICHE and its lines in
 * BV_STLINE, inside one transaction. TadilatFisiOlustur drives it: BaslikYaz inserts the header
 * and hands back its key, SatirlariYaz hangs the lines on that key, and KDVMiktariniDagit then
 * works on the same key before the commit. The order matters, since each step needs the rows of
 * the one before. The first step to fail leaves its reason in `hata` and the remaining ones are
 * skipped.
 */
#include "AlterationSlip.h"

#include "CurrencyLookups.h"
#include "DailyNumber.h"
#include "DocumentNumbers.h"
#include "DocumentRows.h"
#include "ItemLookups.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SaleDevice.h"
#include "ZCounters.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

// Tests the row the cursor stands on, so the caller must position the table first.
// TadilatSatiriVarMi makes the same type and mark test by row index; change both together, or a
// slip could be started with no lines to write.
bool TadilatSatiri(MemTable &t)
{
    const int tip = t.FieldByName(S("LINETYPE")).AsInteger();
    return tip != stOdemeBilgiSatiri && tip != stAraToplamAyraci &&
           t.FieldByName(S("iKonsinye")).AsInteger() == 1;
}

std::optional<qint64> BaslikYaz(TSatisBelgesi &b, const TTadilatFisiDegerleri &d, Database &db,
                                QString &hata)
{
    const SessionValues &s = Session();
    // One clock reading serves the dates, the stop time and the daily number, so a slip made
    // around midnight cannot carry one day and be numbered in another.
    const QDateTime simdi = Clock::CurrentNow();
    const QString saat = simdi.toString(QStringLiteral("hh:mm:ss"));
    // Must run before `top` reads anything: the header's amounts come from the first row of
    // dxMemKonsinyeTotals. An empty totals table counts as 0 for every amount.
    b.KonsinyeGenelToplamHesapla();
    MemTable &k = b.dxMemKonsinyeTotals;
    const auto top = [&](const char *f) {
        return k.IsEmpty() ? 0.0 : k.ValueAt(0, k.FieldIndex(S(f))).toDouble();
    };
    const double raporKuru = RaporParaBirimiKuru(&db);
    const QUuid guid = GuidOlustur();
    WriteDebugLog(S("GuidCheck Tadilatfisiolustur: ") + Dialect::GuidText(guid));
    // A blank start time falls back to the current time, so STARTTIME and STOPTIME are then equal.
    const QString baslangic = d.strBaslangicSaati.trimmed().isEmpty() ? saat : d.strBaslangicSaati;
    int fisNo = 0;
    // Taken inside the caller's transaction, so a later failure gives the number back with the
    // rollback.
    if (!GunlukFisNoAl(db, simdi.date(), fisNo, hata))
        return std::nullopt;

    // TOTAL is the amount before discounts: a net of 90 with discounts of 10 is written as 100.
    // The report amounts start from the _NOROUND totals instead, so rounding in the local currency
    // is not carried into them.
    TKolonDegerleri baslik{
        {S("DATE_"), simdi},
        {S("CREATEDDATE"), simdi},
        {S("FICHENO"), fisNo},
        {S("TYPE_"), int(btTadilatFisi)},
        {S("DOCSTATE"), d.FBelgeDurumu},
        {S("FICHETYPE"), d.FEvrakTipi},
        {S("PTYPE"), d.FiyatListesiNo},
        {S("STARTTIME"), baslangic},
        {S("STOPTIME"), saat},
        {S("CUSTCARDNO"), d.MusteriKartNo.trimmed()},
        {S("TOTALDISCOUNTS"), R2(top("DISCTOTAL"))},
        {S("TOTALSURCHARGE"), R2(top("TOTALSURCHARGE"))},
        {S("VATAMNT"), R2(top("VATTOTAL"))},
        {S("VATMATRAH"), R2(top("VATMATRAHTOTAL"))},
        {S("NETTOTAL"), R2(top("NETTOTAL"))},
        {S("TOTAL"), R2(top("NETTOTAL") + top("DISCTOTAL"))},
        {S("REPORTNETTOTAL"), DovizTutariHesapla(raporKuru, top("NETTOTAL_NOROUNDDOVIZ"))},
        {S("REPVATAMNT"), top("VATTOTAL_NOROUND")},
        {S("REPVATMATRAH"), top("VATMATRAHTOTAL_NOROUND")},
        {S("CANCELLED"), 0},
        {S("EXPLANATION"), d.prv_strFaturaAciklamasi.trimmed()},
        {S("TRADINGGRP"), d.prv_strTicariIslemGrubu.trimmed()},
        {S("LOGOCRMREF"), d.iMusteriKartCrmRef},
        {S("LOGOCLREF"), s.DEFAULTCLREF},
        {S("SHIPLOC_CODE"), d.strSHIPLOC_CODE},
        {S("CONTROLGUID"), Dialect::GuidText(guid)},
        {S("FICHEBARCODE"), d.strTadilatFisBarkodu},
        {S("SALESMANCODE"), d.strSaticiKodu},
        {S("RELATIONREF"), 0},
        {S("POSMASTERREF"), 0},
        {S("APPROVETYPE"), 0},
        {S("POINTAMOUNT"), 0},
        {S("POINTTOTAL"), 0},
        {S("TRANSFERED"), 0},
        {S("ECRPRINT"), 0},
        {S("ISSEND"), 0},
        {S("ECRFICHENO"), 0},
        {S("ECRZNO"), 0},
        {S("OPERATIONTYPE"), 1},
        {S("RECEIPTNR"), d.strFaturaBelgeNo},
        {S("DOCNO"), BelgeNumarasiUret(&db)},
        {S("LOGOPAYPLANCODE"), QString()},
        {S("EINVERRDESC"), QString()},
        {S("ISCOPY"), d.boolFisKopyalandi ? 1 : 0},
        {S("SENDEINV"), 1},
        {S("ZNO"), ZNoGetir()},
    };
    baslik << MagazaBaslikKolonlari() << RaporDovizKolonlari(raporKuru);
    return BelgeSatiriEkle(db, S("BV_STFICHE"), baslik, hata);
}

// Moves the cursor of dxMemSatis to the end; TadilatFisiOlustur puts it back. On false some lines
// may already be inserted, and the caller's rollback removes them.
bool SatirlariYaz(TSatisBelgesi &b, qint64 baslikRef, Database &db, QString &hata)
{
    MemTable &t = b.dxMemSatis;
    // Key of the last item line written, 0 until there is one. With an item stored as 501, the
    // dependent lines that follow get RELATEDLINEREF 501 until the next item line replaces it, so
    // the table's row order decides what belongs to what.
    qint64 sonMalzemeRef = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        if (!TadilatSatiri(t))
            continue;
        const auto f = [&](const char *name) { return t.FieldByName(S(name)); };
        const int bellekTipi = f("LINETYPE").AsInteger();
        // Only item lines change type here: stSatis with TESLIM 0 is written as stSiparis, while a
        // discount line with TESLIM 0 keeps its own type.
        const bool teslim = f("TESLIM").AsInteger() != 0;
        // An undelivered item line stays with the shop: an order line.
        const int tip = teslim || (bellekTipi != stSatis && bellekTipi != stSiparis)
                            ? bellekTipi
                            : int(stSiparis);
        // RATE has two meanings, told apart by this flag. A RATE of 10 goes to DISC1 with VAT 0
        // when the flag is set, and to VAT with DISC1 0 otherwise.
        const bool indirim = IndirimKdvSatiriMi(tip);
        const bool malzeme = tip == stSatis || tip == stSiparis;
        const QString barkod = f("BARCODE").AsString();
        const QVariant sevk = f("SHIPDATE").Value();
        TKolonDegerleri satir{
            {S("STFICHEREF"), baslikRef},
            {S("LINETYPE"), tip},
            {S("VAT"), indirim ? 0.0 : f("RATE").AsFloat()},
            {S("DISC1"), indirim ? R6(f("RATE").AsFloat()) : 0.0},
            {S("DELIVERYTYPE"), teslim ? 1 : 0},
            {S("SELLCURRTYPE"), f("SELLCURRTYPE").Value()},
            {S("SELLCURRRATE"), f("SELLCURRRATE").Value()},
            {S("SHIPDATE"), sevk.toDateTime().isValid() ? sevk : QVariant()},
            {S("PRICE"), R6(f("PRICE").AsFloat())},
            {S("CURRSELLPRICE"), R6(f("CURRSELLPRICE").AsFloat())},
            {S("RELATEDLINEREF"), BagliSatirRefiAlirMi(tip) ? sonMalzemeRef : 0},
            {S("POINTAMOUNT"), 0},
        };
        satir << SatirKopyaKolonlari(t) << BarkodKatsayiKolonlari(b, barkod, malzeme, db)
              << SatirTutarKolonlari(t, tip);
        const auto ref = BelgeSatiriEkle(db, S("BV_STLINE"), satir, hata);
        if (!ref)
            return false;
        // Set only after a successful insert and only by item lines, so several dependent lines in
        // a row all point at the same item.
        if (malzeme)
            sonMalzemeRef = *ref;
    }
    return true;
}

} // namespace

// Reads by row index and leaves the cursor alone, which lets it take a const sale. A table that is
// not open has no lines to offer and gives false.
bool TadilatSatiriVarMi(const TSatisBelgesi &belge)
{
    const MemTable &t = belge.dxMemSatis;
    if (!t.Active())
        return false;
    const int tipAlani = t.FieldIndex(S("LINETYPE"));
    const int konsinyeAlani = t.FieldIndex(S("iKonsinye"));
    const int miktarAlani = t.FieldIndex(S("NETAMOUNT"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = t.ValueAt(row, tipAlani).toInt();
        if (tip != stOdemeBilgiSatiri && tip != stAraToplamAyraci &&
            t.ValueAt(row, konsinyeAlani).toInt() == 1 &&
            t.ValueAt(row, miktarAlani).toDouble() > 0)
            return true;
    }
    return false;
}

bool TadilatFisiOlustur(TSatisBelgesi &belge, const TTadilatFisiDegerleri &degerler)
{
    if (!TadilatSatiriVarMi(belge))
        return false;
    Database *db = belge.LokalBaglanti();
    if (!db) {
        ShowWarningMessage(HataMetni(Tr("Veritabanı bağlantısı yok.")));
        return false;
    }
    QString hata;
    // A transaction that cannot be started does not return at once: `tamam` stays false, the
    // writes are skipped and the shared failure branch at the end reports the reason.
    bool tamam = db->BeginTransaction();
    if (!tamam)
        hata = db->LastError();
    MemTable &t = belge.dxMemSatis;
    // Writing the lines walks the cursor through the table, so the current row is remembered here
    // and restored on success and on failure alike.
    const int sonSatir = t.RecId();
    t.DisableControls();
    try {
        std::optional<qint64> ref;
        if (tamam) {
            ref = BaslikYaz(belge, degerler, *db, hata);
            tamam = ref.has_value();
        }
        // The short circuit protects `*ref`, which is read only when the header was written.
        tamam = tamam && SatirlariYaz(belge, *ref, *db, hata) &&
                belge.Hesapla.KDVMiktariniDagit(*db, int(*ref), &hata);
        if (tamam) {
            tamam = db->Commit();
            if (!tamam)
                hata = db->LastError();
        }
    } catch (const std::exception &e) {
        // An exception is turned into an ordinary failure, so the cursor, the controls and the
        // transaction are still put in order below.
        tamam = false;
        hata = QString::fromUtf8(e.what());
    }
    t.GotoRecId(sonSatir);
    t.EnableControls();
    if (!tamam) {
        // The check covers the case where the transaction was not opened at all.
        if (db->InTransaction())
            db->Rollback();
        WriteDebugLog(S("TadilatFisiOlustur Exception : ") + hata);
        ShowWarningMessage(HataMetni(hata));
    }
    return tamam;
}
