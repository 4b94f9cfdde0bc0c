/*
 * Finds an earlier sale by barcode or document number, decides whether it may be returned, and
 * fills three in-memory tables with its lines, payments and serial numbers. With ASKQUICKRTRN at 3
 * the head office alone is searched; otherwise the store comes first and the head office follows
 * when the store has no match. Both ways read the whole sale into a temporary holder and end in
 * one loader, which is told the source because the two are loaded by different rules. Loading also
 * writes the sale's identity into the session and the VUK return values, so it has effects outside
 * the object.
 */
#include "QuickReturn.h"

#include <QHash>

#include "CurrencyLookups.h"
#include "DocumentCodes.h"
#include "DocumentRecall.h"
#include "ECRUtility.h"
#include "HeadOfficeSession.h"
#include "ItemLookups.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "vuk/VukTypes.h"
#include "app/Text.h"
#include "db/Query.h"
#include "db/Schema.h"

namespace {

// Reads its text as Latin-1, which suits SQL, column names and format strings. Turkish messages go
// through Tr instead, since letters such as "ş" do not exist in Latin-1.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

void TabloKur(MemTable &t, const char *ad, const char *alanlar)
{
    // The name is set first because the next line reads it back for MakeTable, which parses the
    // column list.
    t.setObjectName(S(ad));
    for (const ColumnDef &c : MakeTable(t.objectName(), S(alanlar)).columns)
        t.AddField(c.name, c.type, c.size);
    t.Open();
}

// The placeholders "%s" of a text filled one after the other.
QString Doldur(QString metin, const QStringList &degerler)
{
    // Values go in by position, so a translated text has to keep its placeholders in the same
    // order. Surplus values are dropped; surplus placeholders stay in the text.
    for (const QString &d : degerler) {
        const qsizetype i = metin.indexOf(S("%s"));
        if (i < 0)
            break;
        metin.replace(i, 2, d);
    }
    return metin;
}

QString BulunamadiMetni()
{
    return Tr("Aranan fiş bulunamadı veya fiş başka kasaya ait.");
}

QString TekrarIadeMetni()
{
    return Tr("İadesi alınmış fişin tekrar iadesi alınamaz.");
}

// The start of the e-receipt address in front of the sale's ECRUID, as the
// cash box builds it; empty when the cash box has not reported its address.
QString EFisAdresiOneki()
{
    const TECRUtility *u = ECRUtility();
    if (!u || u->CashBoxQrAdresi.trimmed().isEmpty())
        return QString();
    return u->CashBoxQrMetni(QString());
}

// The condition of the look-up on the document table "F": the key, the mode's
// other keys, and never a held or cancelled document. `magaza`: the store's
// own query, which also takes the first 12 characters of ECRUID.
QString AramaKosulu(const QString &fisKodu, const QString &belgeNo, bool magaza, SqlParams &p)
{
    const SessionValues &s = Session();
    const bool vuk = s.Vuk507Modu || s.Vuk509Modu;
    const bool barkodVar = !fisKodu.trimmed().isEmpty();
    QStringList ya;
    if (barkodVar) {
        // The length picks the column: 14 characters are looked up in FICHEBARCODE2, any other
        // length in FICHEBARCODE. The length is that of the text as given, blanks included. When a
        // barcode is there, the document number is not used at all.
        const QString kolon = fisKodu.size() == 14 ? S("FICHEBARCODE2") : S("FICHEBARCODE");
        ya << S("F.") + kolon + S(" = :B");
        p.insert(S("B"), fisKodu);
    } else {
        ya << S("F.DOCNO = :D");
        if (vuk)
            ya << S("F.RECEIPTNR = :D");
        p.insert(S("D"), belgeNo);
    }
    // A blank barcode never matches a document without ECRUID or EXTID.
    if (s.CashBoxModu && barkodVar) {
        const QString onek = EFisAdresiOneki();
        // A scanned address followed by ABC123 also searches for ECRUID = ABC123. The address
        // alone is not cut, because that would search for an empty ECRUID and could match sales
        // that have none.
        if (!onek.isEmpty() && fisKodu.startsWith(onek) && fisKodu.size() > onek.size()) {
            ya << S("F.ECRUID = :Q");
            p.insert(S("Q"), fisKodu.mid(onek.size()));
        }
        ya << S("F.ECRUID = :B");
        if (magaza && fisKodu.size() == 12)
            ya << S("SUBSTRING(F.ECRUID, 1, 12) = :B");
    }
    if (vuk && barkodVar)
        ya << S("F.EXTID = :B");
    // The brackets keep CANCELLED = 0 in force for all the alternatives, as AND binds tighter than
    // OR; MerkezModundaBul also appends a further AND to this text. A document number in a VUK
    // mode gives "F.CANCELLED = 0 AND (F.DOCNO = :D OR F.RECEIPTNR = :D)".
    return S("F.CANCELLED = 0 AND (") + ya.join(S(" OR ")) + S(")");
}

double R2(double v)
{
    return RoundAmount(-2, v);
}

double R6(double v)
{
    return RoundAmount(-6, v);
}

// What the load does with a stored line of one type.
struct TSatirKurali
{
    bool indirim = false;       // negated amounts, RATE from DISC1
    bool miktar = true;         // AMOUNT from NETAMOUNT, with the remainder
    bool fiyat = true;          // PRICE copied
    bool dovizliFiyat = true;   // CURRSELLPRICE copied
    bool kayitliMiktar = false; // AMOUNT copied as stored
    enum { MalzemeAdi, SabitAd, IndirimKodu } adKaynagi = MalzemeAdi;
};

// The defaults describe an item line, and the cases take away what a type does not carry. The
// source matters for some types: a point discount from the store keeps its price, stored AMOUNT
// and item name, while one from the head office gets a fixed name and neither price nor quantity.
// A surcharge from the head office is loaded like an item line; one from the store has its
// discount code as name and no price or quantity.
TSatirKurali SatirKurali(int tip, bool merkez)
{
    TSatirKurali k;
    switch (tip) {
    case stSatirIndirimi:
    case stPromosyonSatirIndirimi:
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stHediyeCekiIndirimi:
        k.indirim = true;
        k.miktar = k.fiyat = false;
        k.dovizliFiyat = merkez;
        k.adKaynagi = TSatirKurali::SabitAd;
        break;
    case stPuanIndirimi:
        k.indirim = true;
        k.miktar = false;
        k.fiyat = !merkez;
        k.kayitliMiktar = !merkez;
        k.adKaynagi = merkez ? TSatirKurali::SabitAd : TSatirKurali::MalzemeAdi;
        break;
    case stSatirMasrafi:
    case stBelgeMasrafi:
        k.miktar = k.fiyat = k.dovizliFiyat = merkez;
        k.adKaynagi = merkez ? TSatirKurali::MalzemeAdi : TSatirKurali::IndirimKodu;
        break;
    default:
        break;
    }
    return k;
}

// Yukle puts a separator row in front of each line of these types.
bool BelgeSeviyesiSatiriMi(int tip)
{
    switch (tip) {
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stPuanIndirimi:
    case stBelgeMasrafi:
    case stHediyeCekiIndirimi:
        return true;
    default:
        return false;
    }
}

// The document-level types without the document surcharge, which therefore starts unselected.
bool BastanSecilirMi(int tip)
{
    return tip == stBelgeIndirimi || tip == stPromosyonBelgeIndirimi || tip == stPuanIndirimi ||
           tip == stHediyeCekiIndirimi;
}

// The item master of the store for the head-office lines, each item read once.
struct TMalzemeBilgisi
{
    QString kod, ad;
    int durum = 0;
};

} // namespace

// What one load reads of a sale: header, payments, lines (with the store's
// item columns), serial numbers and the gift-cheque numbers of its type-15
// lines, in their order.
struct THizliIade::TOkunanSatis
{
    MemTable fis, odemeler, satirlar, seriler;
    QStringList cekNolari;
    QString hata;

    bool Oku(Database &db, bool merkez, int ref);
};

// Reads the whole sale before anything is shown, so that Yukle no longer needs the source
// connection. The first failing query ends the reading and leaves its text in `hata`; the tables
// read until then stay filled, so the holder is of use only after true.
bool THizliIade::TOkunanSatis::Oku(Database &db, bool merkez, int ref)
{
    const QString on = merkez ? S("CLNT_") : S("BV_");
    const SqlParams p{{S("REF"), ref}};
    const auto oku = [&](MemTable &hedef, const QString &sql) {
        Query q(db);
        if (!q.OpenSql(sql, p)) {
            hata = q.LastError();
            return false;
        }
        hedef.CopyFrom(q);
        return true;
    };
    // Yukle ties a dependent line to the item line read before it, so the order matters. At the
    // head office, types 2 and 16 are sorted by the line they belong to: with items 100 and 101
    // and a discount 105 on 100, the order is 100, 105, 101. The store's rows follow their own
    // references. The store's joins are outer ones, so a line stays even when its item is no
    // longer in BV_ITEMS.
    const QString satirSql =
        merkez ? S("SELECT L.*, L.LOGICALREF AS LINEREF FROM CLNT_STLINE L XXNOLOCKXX "
                   "WHERE L.STFICHEREF = :REF AND L.NETAMOUNT > 0 AND L.LINETYPE NOT IN (1, 12) "
                   "ORDER BY CASE WHEN L.LINETYPE IN (2, 16) THEN L.RELATEDLINEREF "
                   "ELSE L.LOGICALREF END, L.LOGICALREF")
               : S("SELECT L.*, L.LOGICALREF AS LINEREF, I.ITEMNAME AS I_ITEMNAME, "
                   "I.ITEMCODE AS I_ITEMCODE, I.RYNCODE AS I_RYNCODE, "
                   "I.PRODUCERCODE AS I_PRODUCERCODE, I.GRPCODE AS I_GRPCODE, "
                   "I.SUPPLIERCODE AS I_SUPPLIERCODE, I.ITEMSTATUS AS I_ITEMSTATUS, "
                   "S.CODE AS I_CODE, S.CODE2 AS I_CODE2, S.CODE3 AS I_CODE3, "
                   "S.CODE4 AS I_CODE4, S.CODE5 AS I_CODE5 "
                   "FROM BV_STLINE L XXNOLOCKXX "
                   "LEFT JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = L.ITEMREF "
                   "LEFT JOIN BV_ITMSPECODES S XXNOLOCKXX ON S.ITEMREF = L.ITEMREF "
                   "AND S.VARIANTREF = L.VARIANTREF "
                   "WHERE L.STFICHEREF = :REF AND L.NETAMOUNT > 0 AND L.LINETYPE NOT IN (1, 12) "
                   "ORDER BY L.LOGICALREF");
    if (!oku(fis, S("SELECT TYPE_, CUSTCARDNO, NETTOTAL, DOCSTATE, FICHETYPE, PTYPE, ECRUID, "
                    "DATE_, ZNO, POINTAMOUNT, EXTID FROM ") +
                      on + S("STFICHE XXNOLOCKXX WHERE LOGICALREF = :REF")) ||
        !oku(odemeler, S("SELECT * FROM ") + on +
                           S("STPAYMENT XXNOLOCKXX WHERE STFICHEREF = :REF ORDER BY LOGICALREF")) ||
        !oku(satirlar, satirSql) ||
        !oku(seriler, S("SELECT TYPE_, STFICHEREF, STLINEREF, SERIALREF, SERIALNO FROM ") + on +
                          S("SLTRANS XXNOLOCKXX WHERE STFICHEREF = :REF AND TYPE_ = 0 "
                            "ORDER BY LOGICALREF")))
        return false;
    const int fTip = satirlar.FieldIndex(S("LINETYPE"));
    int k = 0;
    // Cheque lines and payments have no common key here and are paired by position: the first
    // cheque line gets the first payment serial number that is not blank, the second the next one.
    // The list keeps an empty entry where none is found, so the later positions still fit.
    for (int i = 0; i < satirlar.RecordCount(); ++i) {
        if (satirlar.ValueAt(i, fTip).toInt() == stHediyeCekiIndirimi)
            cekNolari << CekSeriNoGetir(db, merkez, ref, ++k);
    }
    return true;
}

// The row the look-up found.
struct THizliIade::TBulunan
{
    int ref = 0;
    int tip = 0;
    QUuid guid;
    QDateTime tarih;
    // RETURNSTATUS, read by the head-office look-up only; it stays 0 for a row found in the store.
    int iadeDurumu = 0;
};

THizliIade::THizliIade(THizliIadeSorulari sorular, Database *lokal)
    : m_sorular(std::move(sorular))
    , m_lokal(lokal)
{
    // Yukle addresses these columns by name, so a column it writes has to be in the list. The
    // payment columns do more: whatever shares its name with a column of the stored payment is
    // copied without further code.
    TabloKur(dxMemSatis, "dxMemSatis",
             "LINETYPE s, ITEMREF i, ITEMNAME t50, BARCODE t20, AMOUNT f, PRICE f, RATE f, "
             "TOTAL f, SALESMANCODE t25, ITEMSERIALNO t101, UNITCODE t10, VATAMNT f, "
             "VATMATRAH f, NETAMOUNT f, RELATEDLINENR i, RELATEDSTTOTAL f, VATDEPCODE t25, "
             "VARIANTREF i, TESLIM s, DISCTYPE s, DISC1CODE t20, Sec i, TRANSCODE t16, "
             "ACTIVATIONREF i, strChequeNo t20, ITEMCODE t25, RYNCODE t30, SPECODE t30, "
             "SPECODE2 t20, SPECODE3 t30, SPECODE4 t30, SPECODE5 t30, PRODUCERCODE t30, "
             "CATEGORYCODE t30, SUPPLIERCODE t30, SELLCURRCODE t8, CURRSELLPRICE f, "
             "SELLCURRRATE f, CURRTOTAL f, SELLCURRTYPE s, VATAMNT_NOROUND f, "
             "VATMATRAH_NOROUND f, VATAMNT_NOROUNDDVZ f, VATMATRAH_NOROUNDDVZ f, GUID g, "
             "iTartiliUrun s, REMAMOUNT f, RETAMOUNT f, CLNT_STLINEREF l, RETURNAMOUNT f, "
             "ECRGUID g, SALEITEMID l");
    TabloKur(dxMemParcaliOdeme, "dxMemParcaliOdeme",
             "STFICHEREF i, TYPE_ i, TOTAL f, BNACCREF i, LOGOCLREF i, FINKSREF i, DUEDATE d, "
             "SERIALNO t50, BNNAME t200, BNBRANCHNO t50, BNACCOUNTNO t50, OWING t200, "
             "GENEXCTYPE i, LINEEXCTYPE i, TRANSCURRTYPE i, REPORTCURRTYPE i, TRANSCURRRATE f, "
             "REPORTCURRRATE f, RECEIPTNR t50, CHANGETOTAL f, EXPLANATION t50, "
             "LOGOPAYPLANCODE t50, POINTPAYMENTTYPE i, SENDERP i, CURRTOTAL f, CURRCODE t20");
    TabloKur(dxMemSLTrans, "dxMemSLTrans",
             "TYPE_ i, STFICHEREF i, STLINEREF i, ITEMREF i, SERIALREF i, SERIALNO t101, "
             "StlineSatirNo i, Sec i, SatisGuid g");
    // Set once the tables stand, and thus in place while Yukle posts its rows as well as for later
    // edits. The check gets the table with the row about to be posted.
    dxMemSatis.BeforePost = [this](MemTable &t) { return IadeMiktariDenetle(t); };
}

THizliIade::~THizliIade() = default;

Database *THizliIade::Lokal() const
{
    // Asked anew at each call, so an object made without a connection follows the application's
    // local one. The result can be null; the look-up and the local load test for that.
    return m_lokal ? m_lokal : LocalConnection();
}

void THizliIade::Sifirla()
{
    prv_strCustCardNo.clear();
    prv_iDocState = prv_iStfType = prv_iStfFicheType = 0;
    prv_iFiyatNo = Session().DEFPRCLINENR;
    // An open edit is cancelled first, so that no half-filled row is left pending when the table
    // is emptied. The price list falls back to the session's default until a loaded sale brings
    // its own PTYPE.
    for (MemTable *t : {&dxMemSatis, &dxMemParcaliOdeme, &dxMemSLTrans}) {
        if (t->IsEditing())
            t->Cancel();
        t->EmptyTable();
    }
}

THizliIadeSonucu THizliIade::IadeFisiBul(const QString &fisKodu, const QString &belgeNo)
{
    Sifirla();
    // The earlier sale is already cleared at this point, so an empty search also leaves empty
    // tables. Text made of blanks counts as empty.
    if (fisKodu.trimmed().isEmpty() && belgeNo.trimmed().isEmpty())
        return THizliIadeSonucu::Bos;
    WriteDebugLog(S("IadeFisiBul"));
    SqlParams p, mp;
    // Two conditions are needed because only the store's compares the first 12 characters of
    // ECRUID. Each has its own parameter map, to be passed with the condition it was filled for.
    const QString kosul = AramaKosulu(fisKodu, belgeNo, true, p);
    const QString merkezKosulu = AramaKosulu(fisKodu, belgeNo, false, mp);
    if (Session().ASKQUICKRTRN == 3)
        return MerkezModundaBul(merkezKosulu, mp);
    return MagazadaBul(kosul, p, merkezKosulu, mp);
}

namespace {

// The store's query does not select RETURNSTATUS, so its caller passes null for `iadeDurumu`. On
// false the outputs are left as they were.
bool BulunaniOku(Query &q, int &ref, int &tip, QUuid &guid, QDateTime &tarih, int *iadeDurumu)
{
    if (q.IsEmpty())
        return false;
    q.First();
    ref = q.FieldByName(S("LOGICALREF")).AsInteger();
    tip = q.FieldByName(S("TYPE_")).AsInteger();
    guid = q.FieldByName(S("CONTROLGUID")).AsGuid();
    tarih = q.FieldByName(S("DATE_")).AsDateTime();
    if (iadeDurumu)
        *iadeDurumu = q.FieldByName(S("RETURNSTATUS")).AsInteger();
    return true;
}

// One row at most; the newest sale wins when several match.
QString IlkSatir(const Database &db, const QString &sql)
{
    // The sort is part of the text before the row limit is applied, so the limit cuts a sorted
    // list: of the matching references 40 and 75, the row of 75 is returned.
    return db.GetDialect().FirstRows(sql + S(" ORDER BY F.LOGICALREF DESC"), 1);
}

} // namespace

// Shows the reason itself, so callers just stop on false. Both the store's and the head office's
// look-up pass through here before a sale is loaded.
bool THizliIade::Kural1ve2(int tip, const QDateTime &tarih) const
{
    if (IadeBelgeTipiMi(tip)) {
        ShowNoticeMessage(Tr("Yanlızca belge tipi satış olan evraklar iade edilebilir."));
        return false;
    }
    const int sinir = Session().QUICKRTRNDAYLIMIT;
    // Calendar days count, not hours. With a limit of 14, a sale of 1 March can still be returned
    // on 15 March (14 days) and is refused on 16 March (15 days). A limit of 0 or a sale without a
    // valid date skips the rule.
    if (sinir > 0 && tarih.isValid()) {
        const qint64 gun = tarih.date().daysTo(Clock::CurrentNow().date());
        if (gun > sinir) {
            const QString metin = Tr("Yalnızca %s gün içerisinde yapılan alışverişler iade "
                                     "edilebilir.") +
                                  S("\r\n") + Tr("Alışveriş Tarihi : %s") + S("\r\n") +
                                  Tr("Geçen Gün Sayısı : %s");
            ShowNoticeMessage(
                Doldur(metin, {QString::number(sinir), tarih.toString(S("dd.MM.yyyy")),
                               QString::number(gun)}));
            return false;
        }
    }
    return true;
}

// Mode 2 leaves the decision to the user, and any answer but yes refuses; the other modes that get
// here refuse with a notice. MagazadaBul calls this once for the store's answer and once for the
// head office's, so the question can come up twice.
bool THizliIade::DahaOnceIadeKurali(bool iadeVar) const
{
    if (!iadeVar)
        return true;
    if (Session().ASKQUICKRTRN == 2)
        return AskConfirmation(Tr("Bu fişin iadesi alınmıştır. Devam etmek istiyor musunuz ?")) ==
               mrYes;
    ShowNoticeMessage(TekrarIadeMetni());
    return false;
}

bool THizliIade::MerkezdeBul(TMerkezOturumu &merkez, const QString &kosul, const SqlParams &p,
                             TBulunan &b, bool iadeyiOku, bool &iadeVar) const
{
    QString hata;
    bool bulundu = false;
    iadeVar = false;
    // Three outcomes have to stay apart: a failed query returns false from the callback, a search
    // without a match returns true with `bulundu` unset, and a match may go on to the second
    // query. The messages are shown after Calistir has returned.
    const bool okundu = merkez.Calistir([&](Database &db) {
        Query q(db);
        if (!q.OpenSql(IlkSatir(db, S("SELECT F.LOGICALREF, F.TYPE_, F.CONTROLGUID, "
                                      "F.RETURNSTATUS, F.EXTID, F.DATE_ FROM CLNT_STFICHE F "
                                      "XXNOLOCKXX WHERE ") +
                                        kosul),
                       p)) {
            hata = q.LastError();
            return false;
        }
        bulundu = BulunaniOku(q, b.ref, b.tip, b.guid, b.tarih, &b.iadeDurumu);
        if (!bulundu || !iadeyiOku)
            return true;
        Query iade(db);
        // A return carries the GUID of its sale in PARENTCONTROLGUID, so a single row is proof
        // enough. `iadeVar` says nothing when the caller did not ask for this check, as it is then
        // left false.
        if (!iade.OpenSql(db.GetDialect().FirstRows(S("SELECT LOGICALREF FROM CLNT_STFICHE "
                                                      "XXNOLOCKXX WHERE PARENTCONTROLGUID = :G"),
                                                    1),
                          {{S("G"), b.guid}})) {
            hata = iade.LastError();
            return false;
        }
        iadeVar = !iade.IsEmpty();
        return true;
    });
    if (!okundu) {
        ShowWarningMessage(HataMetni(hata));
        return false;
    }
    if (!bulundu) {
        ShowNoticeMessage(BulunamadiMetni());
        return false;
    }
    return Kural1ve2(b.tip, b.tarih);
}

THizliIadeSonucu THizliIade::MerkezModundaBul(const QString &kosul, const QVariantMap &p)
{
    prv_boolBeforePostCalistirma = true;
    // Here an unset hook counts as no connection and refuses. The hook in MagazadaBul is treated
    // the other way round: unset, it counts as not returned yet.
    if (!m_sorular.MerkezBaglantiKontrol || !m_sorular.MerkezBaglantiKontrol()) {
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return THizliIadeSonucu::Reddedildi;
    }
    TMerkezOturumu merkez(Session().MerkezBaglantiAyarlari);
    QString hata;
    if (!merkez.Ac(hata)) {
        ShowNoticeMessage(hata);
        return THizliIadeSonucu::Reddedildi;
    }
    // A sale without lines is not found outside the cash-box mode.
    const QString satirli = Session().CashBoxModu
                                ? QString()
                                : S(" AND EXISTS (SELECT 1 FROM CLNT_STLINE L XXNOLOCKXX "
                                    "WHERE L.STFICHEREF = F.LOGICALREF)");
    TBulunan b;
    bool iadeVar = false;
    if (!MerkezdeBul(merkez, kosul + satirli, p, b, false, iadeVar))
        return THizliIadeSonucu::Reddedildi;
    // This mode goes by RETURNSTATUS and asks no question: 2 refuses, any other value goes on.
    // What was returned earlier then shows line by line, as Yukle takes RETAMOUNT off the
    // quantities.
    if (b.iadeDurumu == 2) {
        ShowNoticeMessage(TekrarIadeMetni());
        return THizliIadeSonucu::Reddedildi;
    }
    if (!MerkezdenSatisYukle(merkez, b.ref, b.guid))
        return THizliIadeSonucu::Reddedildi;
    prv_boolBeforePostCalistirma = false;
    return THizliIadeSonucu::Yuklendi;
}

THizliIadeSonucu THizliIade::MagazadaBul(const QString &kosul, const QVariantMap &p,
                                         const QString &merkezKosulu, const QVariantMap &mp)
{
    // Modes 1 and 2 look for an earlier return, the other values skip that look-up. Mode 3 was
    // sent to MerkezModundaBul before this point.
    const int sor = Session().ASKQUICKRTRN;
    const bool iadeyiSor = sor == 1 || sor == 2;
    Database *lokal = Lokal();
    TBulunan b;
    bool bulundu = false;
    if (lokal) {
        Query q(*lokal);
        // A failing query is shown by the helper and counts as no row.
        OpenQuery(IlkSatir(*lokal, S("SELECT F.LOGICALREF, F.TYPE_, F.CONTROLGUID, F.EXTID, "
                                     "F.DATE_ FROM BV_STFICHE F XXNOLOCKXX WHERE ") +
                                       kosul),
                  q, p);
        bulundu = BulunaniOku(q, b.ref, b.tip, b.guid, b.tarih, nullptr);
    }
    // Once the store has the sale, the decision is made here: a refusal ends the search and does
    // not move on to the head-office copy.
    if (bulundu) {
        if (!Kural1ve2(b.tip, b.tarih))
            return THizliIadeSonucu::Reddedildi;
        if (iadeyiSor) {
            Query iade(*lokal);
            OpenQuery(
                lokal->GetDialect().FirstRows(S("SELECT LOGICALREF FROM BV_STFICHE XXNOLOCKXX "
                                                "WHERE PARENTCONTROLGUID = :G"),
                                              1),
                iade, {{S("G"), b.guid}});
            if (!DahaOnceIadeKurali(!iade.IsEmpty()))
                return THizliIadeSonucu::Reddedildi;
            // The query above sees the returns in the store's own BV_STFICHE; the hook then asks
            // about the same sale by its GUID. It runs only after the first answer let the return
            // go on.
            const bool merkezde = m_sorular.HizliIadeDahaOnceAlinmisMi &&
                                  m_sorular.HizliIadeDahaOnceAlinmisMi(b.guid);
            if (!DahaOnceIadeKurali(merkezde))
                return THizliIadeSonucu::Reddedildi;
        }
        return LokaldenSatisYukle(b.ref, b.guid) ? THizliIadeSonucu::Yuklendi
                                                 : THizliIadeSonucu::Reddedildi;
    }

    // The store does not have it: its head-office copy, without the web service's check.
    TMerkezOturumu merkez(Session().MerkezBaglantiAyarlari);
    QString hata;
    if (!merkez.Ac(hata)) {
        ShowNoticeMessage(hata);
        return THizliIadeSonucu::Reddedildi;
    }
    bool iadeVar = false;
    if (!MerkezdeBul(merkez, merkezKosulu, mp, b, iadeyiSor, iadeVar))
        return THizliIadeSonucu::Reddedildi;
    if (iadeyiSor && !DahaOnceIadeKurali(iadeVar))
        return THizliIadeSonucu::Reddedildi;
    return MerkezdenSatisYukle(merkez, b.ref, b.guid) ? THizliIadeSonucu::Yuklendi
                                                      : THizliIadeSonucu::Reddedildi;
}

bool THizliIade::LokaldenSatisYukle(int iRef, const QUuid &guid)
{
    Database *lokal = Lokal();
    TOkunanSatis o;
    if (!lokal || !o.Oku(*lokal, false, iRef)) {
        if (!o.hata.isEmpty())
            ShowWarningMessage(HataMetni(o.hata));
        return false;
    }
    return Yukle(o, false, iRef, guid);
}

bool THizliIade::MerkezdenSatisYukle(TMerkezOturumu &merkez, int iRef, const QUuid &guid)
{
    TOkunanSatis o;
    // Only the reading runs inside the head-office session. Yukle comes after it, with the store's
    // connection for names and codes.
    if (!merkez.Calistir([&](Database &db) { return o.Oku(db, true, iRef); })) {
        // An empty `hata` means that no query reported an error, so the general connection text
        // takes its place.
        ShowWarningMessage(
            HataMetni(o.hata.isEmpty() ? Tr("Merkeze bağlantı kurulamadı.") : o.hata));
        return false;
    }
    return Yukle(o, true, iRef, guid);
}

QString THizliIade::CekSeriNoGetir(Database &db, bool merkez, int iFisRef, int n)
{
    if (n < 1)
        return QString();
    Query q(db);
    if (!q.OpenSql(S("SELECT SERIALNO FROM ") + (merkez ? S("CLNT_") : S("BV_")) +
                       S("STPAYMENT XXNOLOCKXX WHERE STFICHEREF = :REF ORDER BY LOGICALREF"),
                   {{S("REF"), iFisRef}}))
        return QString();
    // Blank numbers are skipped without being counted, because the counter is raised only after
    // the test for text. With the payments "", "A1", "B2", n = 2 gives "B2" and n = 3 an empty
    // string. `n` starts at 1.
    int sayac = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        QString seriNo = q.FieldByName(S("SERIALNO")).AsString();
        if (!seriNo.trimmed().isEmpty() && ++sayac == n)
            return seriNo;
    }
    return QString();
}

// Appends to the three tables without emptying them, so they have to be empty at the start; a
// search sees to that with Sifirla. The header is checked before any state changes, so a sale
// without one leaves the session as it was.
bool THizliIade::Yukle(TOkunanSatis &o, bool merkez, int iRef, const QUuid &guid)
{
    if (o.fis.IsEmpty()) {
        ShowNoticeMessage(BulunamadiMetni());
        return false;
    }
    Database *lokal = Lokal();
    SessionValues &s = Session();
    const bool vuk = s.Vuk507Modu || s.Vuk509Modu;

    // Header
    iStFicheRef = iRef;
    guidParentControlGuid = guid;
    o.fis.First();
    const auto h = [&o](const char *alan) { return o.fis.FieldByName(S(alan)); };
    // FBelgeTipi is one byte, and the bounds keep the cast from wrapping: a type of 300 becomes
    // 255 instead of 44. The line below keeps the full value.
    FBelgeTipi = quint8(qBound(0, h("TYPE_").AsInteger(), 255));
    prv_iStfType = h("TYPE_").AsInteger();
    prv_strCustCardNo = h("CUSTCARDNO").AsString();
    prv_iDocState = h("DOCSTATE").AsInteger();
    prv_iStfFicheType = h("FICHETYPE").AsInteger();
    prv_iFiyatNo = h("PTYPE").AsInteger();
    strEXTID = h("EXTID").AsString();
    // A reference into the session, so the values are written in place; PublishSession has to come
    // after the last of them.
    IadeEdilenSatisDegerleri &iade = s.IadeEdilenSatis;
    iade.CONTROLGUID = guid;
    iade.ECRUID = h("ECRUID").AsString();
    iade.DATE_ = h("DATE_").AsDateTime();
    iade.ZNO = h("ZNO").AsInteger();
    iade.POINTAMOUNT = h("POINTAMOUNT").AsFloat();
    iade.EXTID = strEXTID;
    TVukHizliIadeDegerleri &vukIade = VukHizliIadeDegerleri();
    // Reset as a whole, so that the payment ids of a sale loaded earlier do not survive when this
    // one has no cash or card payment.
    vukIade = TVukHizliIadeDegerleri();
    vukIade.strIadeEdilenSatisNo = strEXTID;
    PublishSession();

    // Payments
    MemTable &od = dxMemParcaliOdeme;
    QHash<int, QString> dovizKodlari;
    for (o.odemeler.First(); !o.odemeler.Eof(); o.odemeler.Next()) {
        const auto r = [&o](const char *alan) { return o.odemeler.FieldByName(S(alan)); };
        od.Append();
        // Columns with the same name on both sides are copied here. CURTOTAL is spelled
        // differently in the stored table and CURRCODE is looked up from the currency type, so
        // both are set by hand further down.
        for (const FieldDef &f : od.Fields()) {
            if (o.odemeler.HasField(f.name))
                od.FieldByName(f.name).SetValue(o.odemeler.FieldByName(f.name).Value());
        }
        if (merkez)
            od.FieldByName(S("SENDERP")).Clear();
        od.FieldByName(S("CURRTOTAL")).SetValue(r("CURTOTAL").Value());
        const int doviz = r("TRANSCURRTYPE").AsInteger();
        if (!dovizKodlari.contains(doviz))
            dovizKodlari.insert(doviz, ParaBirimiKoduGetir(doviz, lokal));
        od.FieldByName(S("CURRCODE")).SetValue(dovizKodlari.value(doviz));
        od.Post();
        // The terminal's ids of the sale's last cash and card payments.
        if (!merkez && r("TYPE_").AsInteger() == otNakit)
            vukIade.strNakitOdemeId = r("BNACCOUNTNO").AsString();
        else if (!merkez && r("TYPE_").AsInteger() == otKrediKarti)
            vukIade.strKartOdemeId = r("BNACCOUNTNO").AsString();
    }

    // Lines
    MemTable &t = dxMemSatis;
    MemTable &sl = dxMemSLTrans;
    t.DisableControls();
    QHash<int, TMalzemeBilgisi> malzemeler;
    // Keeps one record per item reference, an empty one for references of 0 or less. The returned
    // reference points into the hash and is good until the next new item is added, so it is used
    // up within the same line.
    const auto malzeme = [&](int ref) -> const TMalzemeBilgisi & {
        auto it = malzemeler.find(ref);
        if (it == malzemeler.end()) {
            TMalzemeBilgisi m;
            if (ref > 0) {
                m.kod = MalzemeKoduGetir(ref, lokal);
                m.ad = MalzemeAdiGetir(ref, lokal);
                m.durum = MalzemeDurumuGetir(ref, lokal);
            }
            it = malzemeler.insert(ref, m);
        }
        return *it;
    };
    const auto m = [&t](const char *alan) { return t.FieldByName(S(alan)); };
    // The record id and total of the latest item line, carried along for the dependent lines that
    // follow it. `cek` counts the cheque lines in step with the list made by Oku.
    int bagliSatir = 0;
    double bagliTutar = 0;
    int cek = 0;
    MemTable &sat = o.satirlar;
    for (sat.First(); !sat.Eof(); sat.Next()) {
        const auto j = [&sat](const char *alan) { return sat.FieldByName(S(alan)); };
        const int tip = j("LINETYPE").AsInteger();
        const TSatirKurali k = SatirKurali(tip, merkez);
        if (BelgeSeviyesiSatiriMi(tip)) {
            t.Append();
            m("LINETYPE").SetValue(int(stAraToplamAyraci));
            t.Post();
        }
        t.Append();
        // Links between rows use this record id, not the position: the separators added above are
        // rows too and shift the positions.
        const int satirNo = t.RecId();
        if (MalzemeSatiriMi(tip)) {
            bagliSatir = satirNo;
            bagliTutar = j("TOTAL").AsFloat();
        }
        m("LINETYPE").SetValue(tip);
        m("Sec").SetValue(BastanSecilirMi(tip) ? 1 : 0);
        for (const char *alan :
             {"ITEMREF", "BARCODE", "SALESMANCODE", "ITEMSERIALNO", "UNITCODE", "NETAMOUNT",
              "VATDEPCODE", "VARIANTREF", "DISCTYPE", "DISC1CODE", "TRANSCODE", "ACTIVATIONREF",
              "SELLCURRCODE", "SELLCURRRATE", "SELLCURRTYPE", "SALEITEMID"})
            m(alan).SetValue(j(alan).Value());
        m("TESLIM").SetValue(j("DELIVERYTYPE").Value());
        const int malzemeRef = j("ITEMREF").AsInteger();
        QString malzemeAdi;
        int durum = 0;
        // Head-office lines arrive without item columns, so code, name and status come from the
        // store's item master, and the remaining codes stay unset. CLNT_STLINEREF keeps the
        // head-office line the quantity was sold on; 0 marks a line from the store.
        if (merkez) {
            const TMalzemeBilgisi &mb = malzeme(malzemeRef);
            m("ITEMCODE").SetValue(mb.kod);
            malzemeAdi = mb.ad;
            durum = mb.durum;
            m("CLNT_STLINEREF").SetValue(j("LINEREF").AsLargeInt());
        } else {
            m("ITEMCODE").SetValue(j("I_ITEMCODE").Value());
            malzemeAdi = j("I_ITEMNAME").AsString();
            durum = j("I_ITEMSTATUS").AsInteger();
            m("RYNCODE").SetValue(j("I_RYNCODE").Value());
            m("PRODUCERCODE").SetValue(j("I_PRODUCERCODE").Value());
            m("SUPPLIERCODE").SetValue(j("I_SUPPLIERCODE").Value());
            m("CATEGORYCODE").SetValue(j("I_GRPCODE").Value());
            m("SPECODE").SetValue(j("I_CODE").Value());
            m("SPECODE2").SetValue(j("I_CODE2").Value());
            m("SPECODE3").SetValue(j("I_CODE3").Value());
            m("SPECODE4").SetValue(j("I_CODE4").Value());
            m("SPECODE5").SetValue(j("I_CODE5").Value());
            m("CLNT_STLINEREF").SetValue(qint64(0));
        }
        switch (k.adKaynagi) {
        case TSatirKurali::SabitAd:
            m("ITEMNAME").SetValue(IndirimSatiriAdi(tip));
            break;
        case TSatirKurali::IndirimKodu:
            m("ITEMNAME").SetValue(j("DISC1CODE").Value());
            break;
        case TSatirKurali::MalzemeAdi:
            m("ITEMNAME").SetValue(malzemeAdi);
            break;
        }
        m("RATE").SetValue(k.indirim ? j("DISC1").Value() : j("VAT").Value());
        if (k.fiyat)
            m("PRICE").SetValue(j("PRICE").Value());
        if (k.dovizliFiyat)
            m("CURRSELLPRICE").SetValue(j("CURRSELLPRICE").Value());
        if (k.miktar) {
            // With 5 sold and 2 already returned according to the head office, REMAMOUNT and
            // RETURNAMOUNT both start at 3. A store line starts with the full 5. Rounding to six
            // places keeps the noise of the subtraction out of the quantity.
            const double miktar = j("NETAMOUNT").AsFloat();
            m("AMOUNT").SetValue(miktar);
            double kalan = miktar;
            if (merkez) {
                const double iadeEdilen = R6(j("RETAMOUNT").AsFloat());
                m("RETAMOUNT").SetValue(iadeEdilen);
                kalan = R6(R6(miktar) - iadeEdilen);
            }
            m("REMAMOUNT").SetValue(kalan);
            m("RETURNAMOUNT").SetValue(kalan);
        } else if (k.kayitliMiktar) {
            m("AMOUNT").SetValue(j("AMOUNT").Value());
        }
        // Discount amounts change sign on loading. For a store discount with a stored VAT of
        // 1.234, VATAMNT becomes -1.23 and VATAMNT_NOROUND -1.234; from the head office VATAMNT
        // takes -1.234 unrounded.
        const double isaret = k.indirim ? -1 : 1;
        const double kdv = j("VATAMNT").AsFloat();
        const double matrah = j("VATMATRAH").AsFloat();
        if (merkez) {
            m("TOTAL").SetValue(isaret * j("TOTAL").AsFloat());
            m("VATAMNT").SetValue(isaret * kdv);
            m("VATMATRAH").SetValue(isaret * matrah);
            m("CURRTOTAL").SetValue(j("CURRTOTAL").Value());
        } else {
            m("TOTAL").SetValue(R2(isaret * j("TOTAL").AsFloat()));
            m("VATAMNT").SetValue(R2(isaret * kdv));
            m("VATMATRAH").SetValue(R2(isaret * matrah));
            m("CURRTOTAL").SetValue(R2(isaret * j("CURRTOTAL").AsFloat()));
            m("VATAMNT_NOROUND").SetValue(isaret * kdv);
            m("VATMATRAH_NOROUND").SetValue(isaret * matrah);
            m("VATAMNT_NOROUNDDVZ").SetValue(kdv);
            m("VATMATRAH_NOROUNDDVZ").SetValue(matrah);
        }
        // Line discounts, line surcharges and services belong to the item line before them.
        const bool bagli =
            !MalzemeSatiriMi(tip) && !(tip >= stBelgeIndirimi && tip <= stHediyeCekiIndirimi);
        // With an item of record id 5 and total 100, a line discount after it gets 5 and 100, and
        // a document discount 0 and 0. The range test above relies on the numeric order of the
        // line-type constants, so a new type inside that range would count as unlinked.
        m("RELATEDLINENR").SetValue(bagli ? bagliSatir : 0);
        m("RELATEDSTTOTAL").SetValue(bagli ? bagliTutar : 0.0);
        QUuid ecrGuid;
        if (vuk)
            ecrGuid = SaklananSatirGuidi(j("RESERVEDTEXT").AsString());
        // In the VUK modes the GUID kept in the stored line is used again; without one, and in the
        // other modes, the row gets a new one.
        m("ECRGUID").SetValue(ecrGuid.isNull() ? GuidOlustur() : ecrGuid);
        const QUuid satirGuid = GuidOlustur();
        m("GUID").SetValue(satirGuid);
        // Runs over the same rows in the same order as the loop in Oku that made the list, so the
        // positions agree. Past its end, value() gives an empty string.
        if (tip == stHediyeCekiIndirimi)
            m("strChequeNo").SetValue(o.cekNolari.value(cek++));
        m("iTartiliUrun").SetValue(durum == 1 ? 1 : 0);
        t.Post();

        const int satirRef = j("LINEREF").AsInteger();
        MemTable &ser = o.seriler;
        for (ser.First(); !ser.Eof(); ser.Next()) {
            const auto r = [&ser](const char *alan) { return ser.FieldByName(S(alan)); };
            // The match is made on the stored line's reference, but the row written below gets the
            // new line's record id in STLINEREF. SiparisSatirlariniCikar relies on that id to find
            // the serial numbers of a removed line.
            if (r("STLINEREF").AsInteger() != satirRef)
                continue;
            sl.Append();
            for (const char *alan : {"TYPE_", "STFICHEREF", "SERIALREF", "SERIALNO"})
                sl.FieldByName(S(alan)).SetValue(r(alan).Value());
            sl.FieldByName(S("ITEMREF")).SetValue(malzemeRef);
            sl.FieldByName(S("STLINEREF")).SetValue(satirNo);
            sl.FieldByName(S("StlineSatirNo")).SetValue(satirNo);
            sl.FieldByName(S("Sec")).SetValue(0);
            sl.FieldByName(S("SatisGuid")).SetValue(satirGuid);
            sl.Post();
        }
    }
    // Can run only now that the links and serial rows of the whole sale exist. It comes before
    // EnableControls, so the order lines are gone by the time the controls are switched on again.
    SiparisSatirlariniCikar();
    t.EnableControls();
    t.First();
    return true;
}

void THizliIade::SiparisSatirlariniCikar()
{
    MemTable &t = dxMemSatis;
    const int fTip = t.FieldIndex(S("LINETYPE"));
    // The ids are gathered before anything is deleted, because dependent lines and serial numbers
    // are recognised by the id of an order line that may already be gone.
    QList<int> siparisler;
    for (int i = 0; i < t.RecordCount(); ++i) {
        if (t.ValueAt(i, fTip).toInt() == stSiparis)
            siparisler << t.RecIdAt(i);
    }
    if (siparisler.isEmpty())
        return;
    const int fBagli = t.FieldIndex(S("RELATEDLINENR"));
    // Goes backwards, so that a deletion does not shift the rows still to be visited. An order
    // line with record id 3 takes the lines with RELATEDLINENR 3 along, and the loop after this
    // one removes the serial numbers with STLINEREF 3.
    for (int i = t.RecordCount() - 1; i >= 0; --i) {
        if (siparisler.contains(t.RecIdAt(i)) ||
            siparisler.contains(t.ValueAt(i, fBagli).toInt())) {
            t.GotoRecId(t.RecIdAt(i));
            t.Delete();
        }
    }
    MemTable &sl = dxMemSLTrans;
    const int fSatir = sl.FieldIndex(S("STLINEREF"));
    for (int i = sl.RecordCount() - 1; i >= 0; --i) {
        if (siparisler.contains(sl.ValueAt(i, fSatir).toInt())) {
            // Record numbers start at 1, the row index of ValueAt at 0.
            sl.SetRecNo(i + 1);
            sl.Delete();
        }
    }
}
