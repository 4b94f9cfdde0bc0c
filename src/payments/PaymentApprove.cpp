/*
 * Loads the sales and instalment collections that wait for approval into three memory tables, then
 * approves or prints the one the cashier stands on. A document is identified by the pair FICHEREF
 * and FICHETYPE (1 for a sale, 2 for a collection), and the two detail tables are filtered by the
 * pair of the current document row. The load comes first, and the filter must be renewed after the
 * current row changes, because an approval edits and sends the filtered detail row. A sale is
 * approved inside one store transaction. A collection is claimed in the store, sent to the ERP and
 * only then marked approved, so that two tills do not send it at the same time.
 */
#include "PaymentApprove.h"

#include <QDir>
#include <QFile>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "PaymentPorts.h"
#include "PaymentServices.h"
#include "PromotionRules.h"
#include "RoutinesXmlDataset.h"
#include "Session.h"
#include "SlipPrinting.h"
#include "WaitPanel.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// The callers put this between Append or Edit and Post; the row is complete only after the Post.
void Yaz(MemTable &t, const char *alan, const QVariant &deger)
{
    t.FieldByName(QLatin1String(alan)).SetValue(deger);
}

int Tamsayi(MemTable &t, const char *alan)
{
    return t.FieldByName(QLatin1String(alan)).AsInteger();
}

QString Metin(MemTable &t, const char *alan)
{
    return t.FieldByName(QLatin1String(alan)).AsString();
}

// A type without a case, 5 for instance, gets an empty name and not an error. 9000 is the type the
// load gives to instalment rows, which come from other tables than the payments.
QString OdemeTipiAdi(int tip)
{
    switch (tip) {
    case 0:
        return Tr("Nakit");
    case 1:
        return Tr("Banka Kartı");
    case 2:
        return Tr("Müşteri Çeki");
    case 3:
        return Tr("Müşteri Senedi");
    case 4:
        return Tr("Puanla Ödeme");
    case 6:
        return Tr("Hediye Çeki");
    case 10:
        return Tr("Açık Hesap");
    case 11:
        return Tr("Sipariş Açık Hsp.");
    case 9000:
        return Tr("Taksit");
    default:
        return QString();
    }
}

void HataGoster(const QString &metin)
{
    ShowWarningMessage(HataMetni(metin));
}

// An approval is a single step on the row: true when the statement changed it.
bool GuncelleVeSay(Database &db, const QString &sql, const SqlParams &params, int &satir,
                   QString &hata)
{
    // False means the statement itself failed, with the reason in hata and satir left as it was. A
    // statement that ran but matched no row returns true with satir 0, so a caller that depends on
    // the change must test both.
    Query q(db);
    if (!q.ExecSql(sql, params)) {
        hata = q.LastError();
        return false;
    }
    satir = q.RowsAffected();
    return true;
}

} // namespace

// Builds and opens the tables, and gives the detail tables their filter. The handlers capture this
// and read m_ficheRef and m_ficheType at the moment of filtering, so a new key takes effect only
// with the next Refilter.
TOnayBekleyenBelgeler::TOnayBekleyenBelgeler()
{
    dxMemDocs.setObjectName(S("dxMemDocs"));
    dxMemDocs.SetFields({{S("LINENR"), FieldType::Integer},
                         {S("CUSTCARTNO"), FieldType::String, 50},
                         {S("NAME_"), FieldType::String, 100},
                         {S("SURNAME"), FieldType::String, 100},
                         {S("CASHIERCODE"), FieldType::String, 100},
                         {S("NETTOTAL"), FieldType::Float},
                         {S("APPROVETYPE"), FieldType::Small},
                         {S("FICHEREF"), FieldType::Integer},
                         {S("FICHETYPE"), FieldType::Integer},
                         {S("MUSTERILOGOREF"), FieldType::Integer},
                         {S("ODEMETIPI"), FieldType::Integer},
                         {S("KASAISLEMNO"), FieldType::String, 100},
                         {S("FATURABELGENO"), FieldType::String, 100},
                         {S("FATURANO"), FieldType::String, 100},
                         {S("BELGETIPI"), FieldType::String, 30},
                         {S("ONAYLA"), FieldType::String, 20},
                         {S("YAZDIR"), FieldType::String, 20}});
    // The rows carry both parts of the document key because sales and collections are numbered in
    // different store tables: sale 57 and collection 57 can wait side by side, and FICHEREF alone
    // would mix their payments.
    dxMemParcaliOdeme.setObjectName(S("dxMemParcaliOdeme"));
    dxMemParcaliOdeme.SetFields({{S("TYPE_"), FieldType::Small},
                                 {S("ODEMETIPIADI"), FieldType::String, 40},
                                 {S("TOTAL"), FieldType::Float},
                                 {S("DUEDATE"), FieldType::DateTime},
                                 {S("CURRTOTAL"), FieldType::Float},
                                 {S("CURRCODE"), FieldType::String, 20},
                                 {S("TRANSCURRRATE"), FieldType::Float},
                                 {S("FICHEREF"), FieldType::Integer},
                                 {S("FICHETYPE"), FieldType::Integer}});
    // This table is what TaksitOdemesiniOnayla turns into the XML for the ERP, so a change to its
    // fields can reach that message. MASTERREF and MASTERFICHETYPE tie the row to the document
    // list; FISREFERANSI and FISTIPI are the collection's own reference and type from the store.
    dxMemTaksitOdemesi.setObjectName(S("dxMemTaksitOdemesi"));
    dxMemTaksitOdemesi.SetFields({{S("TAKSITREF"), FieldType::Integer},
                                  {S("FISREFERANSI"), FieldType::Integer},
                                  {S("ISLEMTIPI"), FieldType::Small},
                                  {S("YENITAKSITTARIHI"), FieldType::DateTime},
                                  {S("ODEMETIPI"), FieldType::Small},
                                  {S("ODEMETARIHI"), FieldType::DateTime},
                                  {S("ODEMETUTARI"), FieldType::Float},
                                  {S("ISLEMDOVIZI"), FieldType::Small},
                                  {S("ISLEMDOVIZKURU"), FieldType::Float},
                                  {S("ISLEMSTATUSU"), FieldType::Small},
                                  {S("GERIODEMETARIHI"), FieldType::DateTime},
                                  {S("HESAPLAMATIPI"), FieldType::Small},
                                  {S("HIZMETKOMISYONU"), FieldType::Small},
                                  {S("PUANKOMISYONU"), FieldType::Small},
                                  {S("VADEFARKIKOMISYONU"), FieldType::Small},
                                  {S("HESAPKODU"), FieldType::String, 200},
                                  {S("GERIODEMEPLANI"), FieldType::String, 50},
                                  {S("TUTARHESABI"), FieldType::Small},
                                  {S("KSCODE"), FieldType::String, 50},
                                  {S("CASHIERCODE"), FieldType::String, 50},
                                  {S("FISTIPI"), FieldType::Small},
                                  {S("MAKBUZNO"), FieldType::String, 15},
                                  {S("MASTERREF"), FieldType::Integer},
                                  {S("MASTERFICHETYPE"), FieldType::Integer}});
    for (MemTable *t : {&dxMemDocs, &dxMemParcaliOdeme, &dxMemTaksitOdemesi})
        t->Open();
    dxMemParcaliOdeme.OnFilterRecord = [this](MemTable &t) {
        return Tamsayi(t, "FICHEREF") == m_ficheRef && Tamsayi(t, "FICHETYPE") == m_ficheType;
    };
    dxMemTaksitOdemesi.OnFilterRecord = [this](MemTable &t) {
        return Tamsayi(t, "MASTERREF") == m_ficheRef &&
               Tamsayi(t, "MASTERFICHETYPE") == m_ficheType;
    };
}

// Reloads everything from the store and keeps the connection in m_db for the later approvals. A
// missing connection or a failed query returns false, and the rows read up to then stay in the
// tables.
bool TOnayBekleyenBelgeler::OnayBekleyenleriYukle(Database *db)
{
    m_db = db ? db : LocalConnection();
    // While this is set, OdemeleriFiltrele returns at once, so a call that arrives during the load
    // cannot filter half-filled tables.
    m_yukleniyor = true;
    for (MemTable *t : {&dxMemDocs, &dxMemParcaliOdeme, &dxMemTaksitOdemesi}) {
        // The filter is off for the whole load, so new rows are not tested against the key of the
        // document shown before.
        t->SetFiltered(false);
        t->EmptyTable();
        t->DisableControls();
    }
    // The destructor undoes the loading state on each way out, the early error returns included;
    // without it a failed query would leave the controls disabled. On success it runs after the
    // filtering, so the controls come back to finished tables.
    struct Serbest
    {
        TOnayBekleyenBelgeler *b;
        ~Serbest()
        {
            b->m_yukleniyor = false;
            for (MemTable *t : {&b->dxMemDocs, &b->dxMemParcaliOdeme, &b->dxMemTaksitOdemesi})
                t->EnableControls();
        }
    } serbest{this};
    if (!m_db)
        return false;
    Database &d = *m_db;
    const QString yerelKod = Session().YerelParaBirimiKodu;
    // The sale, payment and instalment queries share this condition, so the details belong to the
    // same kind of sales as the list. Each query must use the alias STF, and the spaces at both
    // ends separate the text from WHERE and ORDER BY.
    const QString bekleyenSatis = S(" STF.CANCELLED = 2 AND STF.APPROVETYPE = 1 ");
    int satirNo = 0;

    Query satis(d);
    // The LEFT JOIN keeps sales that have no customer. The test for an empty CARDNO belongs to the
    // join condition: a sale without a card would otherwise match each customer without one and
    // appear several times.
    if (!satis.OpenSql(S("SELECT STF.LOGICALREF, STF.CUSTCARDNO, STF.EXPLANATION, "
                         "STF.CASHIERCODE, STF.NETTOTAL, STF.APPROVETYPE, CUST.NAME_, "
                         "CUST.SURNAME FROM BV_STFICHE STF XXNOLOCKXX "
                         "LEFT JOIN BV_CUSTOMER CUST XXNOLOCKXX ON CUST.CARDNO = STF.CUSTCARDNO "
                         "AND CUST.CARDNO <> '' WHERE") +
                       bekleyenSatis + S("ORDER BY STF.LOGICALREF"))) {
        HataGoster(satis.LastError());
        return false;
    }
    for (satis.First(); !satis.Eof(); satis.Next()) {
        dxMemDocs.Append();
        Yaz(dxMemDocs, "LINENR", ++satirNo);
        Yaz(dxMemDocs, "CUSTCARTNO", satis.FieldByName(S("CUSTCARDNO")).AsString());
        Yaz(dxMemDocs, "NAME_", satis.FieldByName(S("NAME_")).AsString());
        Yaz(dxMemDocs, "SURNAME", satis.FieldByName(S("SURNAME")).AsString());
        Yaz(dxMemDocs, "CASHIERCODE", satis.FieldByName(S("CASHIERCODE")).AsString());
        Yaz(dxMemDocs, "NETTOTAL", satis.FieldByName(S("NETTOTAL")).AsFloat());
        Yaz(dxMemDocs, "APPROVETYPE", satis.FieldByName(S("APPROVETYPE")).AsInteger());
        Yaz(dxMemDocs, "FICHEREF", satis.FieldByName(S("LOGICALREF")).AsInteger());
        Yaz(dxMemDocs, "FICHETYPE", 1);
        Yaz(dxMemDocs, "BELGETIPI", Tr("Satış"));
        Yaz(dxMemDocs, "ONAYLA", Tr("Onayla"));
        Yaz(dxMemDocs, "YAZDIR", Tr("Yazdır"));
        dxMemDocs.Post();
    }

    // This result is walked twice, here for the document list and further down for the detail
    // rows, so the query object has to live until the end of the load.
    Query tahsilat(d);
    if (!tahsilat.OpenSql(S("SELECT LOGICALREF, INSTALLREF, FICHEREF, FICHETYPE, INSTALLTYPE, "
                            "INSDATE, PAYMENTTYPE, PAYMENTDATE, TOTAL, TRANSCURRTYPE, "
                            "TRANSCURRRATE, ACCCODE, REPAYPLANCODE, KSCODE, CASHIERCODE, "
                            "RECEIPTNR, CLIENTDEF, APPROVETYPE, LOGOCLREF, DOCNO, FICHENO "
                            "FROM BV_APPAYTRANS XXNOLOCKXX WHERE APPROVETYPE = 1 "
                            "ORDER BY LOGICALREF"))) {
        HataGoster(tahsilat.LastError());
        return false;
    }
    for (tahsilat.First(); !tahsilat.Eof(); tahsilat.Next()) {
        const auto a = [&tahsilat](const char *alan) {
            return tahsilat.FieldByName(QLatin1String(alan));
        };
        dxMemDocs.Append();
        Yaz(dxMemDocs, "LINENR", ++satirNo);
        Yaz(dxMemDocs, "CUSTCARTNO", QString(S("")));
        // A collection has one text for the customer, which goes whole into NAME_; SURNAME and the
        // card number stay empty.
        Yaz(dxMemDocs, "NAME_", a("CLIENTDEF").AsString());
        Yaz(dxMemDocs, "SURNAME", QString(S("")));
        Yaz(dxMemDocs, "CASHIERCODE", a("CASHIERCODE").AsString());
        Yaz(dxMemDocs, "NETTOTAL", a("TOTAL").AsFloat());
        Yaz(dxMemDocs, "APPROVETYPE", a("APPROVETYPE").AsInteger());
        Yaz(dxMemDocs, "FICHEREF", a("LOGICALREF").AsInteger());
        Yaz(dxMemDocs, "FICHETYPE", 2);
        Yaz(dxMemDocs, "MUSTERILOGOREF", a("LOGOCLREF").AsInteger());
        Yaz(dxMemDocs, "ODEMETIPI", a("PAYMENTTYPE").AsInteger());
        Yaz(dxMemDocs, "KASAISLEMNO", a("RECEIPTNR").AsString());
        Yaz(dxMemDocs, "FATURABELGENO", a("DOCNO").AsString());
        Yaz(dxMemDocs, "FATURANO", a("FICHENO").AsString());
        Yaz(dxMemDocs, "BELGETIPI", Tr("Taksit Ödemesi"));
        Yaz(dxMemDocs, "ONAYLA", Tr("Onayla"));
        Yaz(dxMemDocs, "YAZDIR", Tr("Yazdır"));
        dxMemDocs.Post();
    }

    Query odeme(d);
    if (!odeme.OpenSql(S("SELECT P.STFICHEREF, P.TYPE_, P.TOTAL, P.DUEDATE, P.CURTOTAL, "
                         "P.TRANSCURRTYPE FROM BV_STPAYMENT P XXNOLOCKXX "
                         "JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = P.STFICHEREF "
                         "WHERE") +
                       bekleyenSatis + S("ORDER BY P.STFICHEREF, P.LOGICALREF"))) {
        HataGoster(odeme.LastError());
        return false;
    }
    for (odeme.First(); !odeme.Eof(); odeme.Next()) {
        // Currency type 0 stands for the local currency and takes the session's code without a
        // look-up.
        const int dovizTipi = odeme.FieldByName(S("TRANSCURRTYPE")).AsInteger();
        dxMemParcaliOdeme.Append();
        Yaz(dxMemParcaliOdeme, "TYPE_", odeme.FieldByName(S("TYPE_")).AsInteger());
        Yaz(dxMemParcaliOdeme, "ODEMETIPIADI",
            OdemeTipiAdi(odeme.FieldByName(S("TYPE_")).AsInteger()));
        Yaz(dxMemParcaliOdeme, "TOTAL", odeme.FieldByName(S("TOTAL")).AsFloat());
        // A null date leaves the field unset; writing it through AsDateTime would lose the
        // difference between no date and a date.
        if (!odeme.FieldByName(S("DUEDATE")).IsNull())
            Yaz(dxMemParcaliOdeme, "DUEDATE", odeme.FieldByName(S("DUEDATE")).AsDateTime());
        Yaz(dxMemParcaliOdeme, "CURRTOTAL", odeme.FieldByName(S("CURTOTAL")).AsFloat());
        Yaz(dxMemParcaliOdeme, "CURRCODE",
            dovizTipi != 0 ? ParaBirimiKoduGetir(dovizTipi, &d) : yerelKod);
        Yaz(dxMemParcaliOdeme, "FICHEREF", odeme.FieldByName(S("STFICHEREF")).AsInteger());
        Yaz(dxMemParcaliOdeme, "FICHETYPE", 1);
        dxMemParcaliOdeme.Post();
    }
    // The instalments of a waiting sale are listed among its payments as type 9000, in local
    // currency at rate 1. Sorting by LINENR interleaves the sales, which does no harm: the filter
    // picks out one sale, and its rows are still in instalment order.
    Query taksit(d);
    if (!taksit.OpenSql(S("SELECT IL.STFICHEREF, IL.TOTAL, IL.DUEDATE FROM BV_INSTALLLINE IL "
                          "XXNOLOCKXX JOIN BV_STFICHE STF XXNOLOCKXX "
                          "ON STF.LOGICALREF = IL.STFICHEREF WHERE") +
                        bekleyenSatis + S("ORDER BY IL.LINENR, IL.LOGICALREF"))) {
        HataGoster(taksit.LastError());
        return false;
    }
    for (taksit.First(); !taksit.Eof(); taksit.Next()) {
        const double tutar = taksit.FieldByName(S("TOTAL")).AsFloat();
        dxMemParcaliOdeme.Append();
        Yaz(dxMemParcaliOdeme, "TYPE_", 9000);
        Yaz(dxMemParcaliOdeme, "ODEMETIPIADI", OdemeTipiAdi(9000));
        Yaz(dxMemParcaliOdeme, "TOTAL", tutar);
        if (!taksit.FieldByName(S("DUEDATE")).IsNull())
            Yaz(dxMemParcaliOdeme, "DUEDATE", taksit.FieldByName(S("DUEDATE")).AsDateTime());
        Yaz(dxMemParcaliOdeme, "TRANSCURRRATE", 1.0);
        Yaz(dxMemParcaliOdeme, "CURRTOTAL", tutar);
        Yaz(dxMemParcaliOdeme, "CURRCODE", yerelKod);
        Yaz(dxMemParcaliOdeme, "FICHEREF", taksit.FieldByName(S("STFICHEREF")).AsInteger());
        Yaz(dxMemParcaliOdeme, "FICHETYPE", 1);
        dxMemParcaliOdeme.Post();
    }
    // Second pass over the collections: each one gives a payment row for display and a row in
    // dxMemTaksitOdemesi for sending, both under the same key.
    for (tahsilat.First(); !tahsilat.Eof(); tahsilat.Next()) {
        const auto a = [&tahsilat](const char *alan) {
            return tahsilat.FieldByName(QLatin1String(alan));
        };
        const double tutar = a("TOTAL").AsFloat();
        const double kur = a("TRANSCURRRATE").AsFloat();
        const int ref = a("LOGICALREF").AsInteger();
        dxMemParcaliOdeme.Append();
        Yaz(dxMemParcaliOdeme, "TYPE_", 9000);
        Yaz(dxMemParcaliOdeme, "ODEMETIPIADI", OdemeTipiAdi(9000));
        Yaz(dxMemParcaliOdeme, "TOTAL", tutar);
        if (!a("PAYMENTDATE").IsNull())
            Yaz(dxMemParcaliOdeme, "DUEDATE", a("PAYMENTDATE").AsDateTime());
        Yaz(dxMemParcaliOdeme, "TRANSCURRRATE", kur);
        // TOTAL is in local currency and is divided by the rate to get the foreign amount: 340 at
        // rate 34 gives 10. A rate of 0 or less means the local currency here, so 340 stays 340,
        // the code is the local one and there is no division by zero.
        Yaz(dxMemParcaliOdeme, "CURRTOTAL", kur > 0 ? tutar / kur : tutar);
        Yaz(dxMemParcaliOdeme, "CURRCODE",
            kur > 0 ? ParaBirimiKoduGetir(a("TRANSCURRTYPE").AsInteger(), &d) : yerelKod);
        Yaz(dxMemParcaliOdeme, "FICHEREF", ref);
        Yaz(dxMemParcaliOdeme, "FICHETYPE", 2);
        dxMemParcaliOdeme.Post();

        MemTable &t = dxMemTaksitOdemesi;
        t.Append();
        Yaz(t, "TAKSITREF", a("INSTALLREF").AsInteger());
        Yaz(t, "FISREFERANSI", a("FICHEREF").AsInteger());
        Yaz(t, "ISLEMTIPI", a("INSTALLTYPE").AsInteger());
        // Only instalment type 4 carries a new instalment date; for the other types the field
        // stays unset even when INSDATE has a value.
        if (a("INSTALLTYPE").AsInteger() == 4 && !a("INSDATE").IsNull())
            Yaz(t, "YENITAKSITTARIHI", a("INSDATE").AsDateTime());
        Yaz(t, "ODEMETIPI", a("PAYMENTTYPE").AsInteger());
        if (!a("PAYMENTDATE").IsNull())
            Yaz(t, "ODEMETARIHI", a("PAYMENTDATE").AsDateTime());
        Yaz(t, "ODEMETUTARI", tutar);
        Yaz(t, "ISLEMDOVIZI", a("TRANSCURRTYPE").AsInteger());
        Yaz(t, "ISLEMDOVIZKURU", kur);
        // These fields have no source in the query and are written as 0, so that they are not null
        // in the row that is sent.
        for (const char *sifir : {"ISLEMSTATUSU", "HESAPLAMATIPI", "HIZMETKOMISYONU",
                                  "PUANKOMISYONU", "VADEFARKIKOMISYONU", "TUTARHESABI"})
            Yaz(t, sifir, 0);
        Yaz(t, "HESAPKODU", a("ACCCODE").AsString());
        Yaz(t, "GERIODEMEPLANI", a("REPAYPLANCODE").AsString());
        Yaz(t, "KSCODE", a("KSCODE").AsString());
        Yaz(t, "CASHIERCODE", a("CASHIERCODE").AsString());
        Yaz(t, "FISTIPI", a("FICHETYPE").AsInteger());
        // Cut to the 15 characters of the field, as Onayla does with a newly entered number; the
        // document row keeps the longer text in KASAISLEMNO.
        Yaz(t, "MAKBUZNO", a("RECEIPTNR").AsString().left(15));
        Yaz(t, "MASTERREF", ref);
        Yaz(t, "MASTERFICHETYPE", 2);
        t.Post();
    }
    // This has to be cleared before OdemeleriFiltrele is called below, which would otherwise
    // return without filtering; the guard clears it only when the method ends.
    m_yukleniyor = false;
    for (MemTable *t : {&dxMemDocs, &dxMemParcaliOdeme, &dxMemTaksitOdemesi}) {
        if (!t->IsEmpty())
            t->First();
    }
    OdemeleriFiltrele();
    return true;
}

// Takes the key of the current document row and refilters both detail tables by it. An empty list
// sets the key to 0 and 0, which matches no detail row, since the types written by the load are 1
// and 2.
void TOnayBekleyenBelgeler::OdemeleriFiltrele()
{
    if (m_yukleniyor)
        return;
    if (dxMemDocs.IsEmpty()) {
        m_ficheRef = 0;
        m_ficheType = 0;
    } else {
        m_ficheRef = Tamsayi(dxMemDocs, "FICHEREF");
        m_ficheType = Tamsayi(dxMemDocs, "FICHETYPE");
    }
    for (MemTable *t : {&dxMemParcaliOdeme, &dxMemTaksitOdemesi}) {
        t->SetFiltered(true);
        t->Refilter();
        if (!t->IsEmpty())
            t->First();
    }
}

// Changes only the row in memory, and only the current one, so the caller must still stand on the
// document it has approved. From then on Yazdir accepts the row and Onayla refuses it.
void TOnayBekleyenBelgeler::SatiriOnaylandiYap()
{
    dxMemDocs.Edit();
    Yaz(dxMemDocs, "APPROVETYPE", 2);
    dxMemDocs.Post();
}

// Checks the row, asks for the receipt number and a confirmation, then hands over to the method
// for the document type. The store is not touched before the confirmation; the number is already
// in the memory rows by then and stays there if the cashier declines.
void TOnayBekleyenBelgeler::Onayla()
{
    if (dxMemDocs.IsEmpty())
        return;
    // The current row of dxMemTaksitOdemesi is edited below and sent later, so it must belong to
    // the document being approved, whether or not the filter was renewed since the last move.
    OdemeleriFiltrele();
    if (Tamsayi(dxMemDocs, "APPROVETYPE") == 2) {
        ShowNoticeMessage(Tr("Onaylanmış belge yeniden onaylanamaz."));
        return;
    }
    const int ref = Tamsayi(dxMemDocs, "FICHEREF");
    const int tip = Tamsayi(dxMemDocs, "FICHETYPE");
    // m_erpdeIslenenler holds the collections the ERP accepted while the store could not record
    // the approval. Sending one again could book it twice, so the cashier must agree first.
    if (tip == 2 && m_erpdeIslenenler.contains(ref) &&
        AskConfirmation(Tr("Bu taksit ödemesi ERP'ye gönderildi, onayı kaydedilemedi. "
                           "Yeniden gönderilecektir.")) != mrYes)
        return;
    QString makbuzNo;
    // A receipt number dialog that has not been set counts as cancelled, and the approval stops.
    const bool girildi = MakbuzNoGirisi ? MakbuzNoGirisi(makbuzNo) : false;
    if (!girildi)
        return;
    dxMemDocs.Edit();
    Yaz(dxMemDocs, "KASAISLEMNO", makbuzNo);
    dxMemDocs.Post();
    // The ERP gets its receipt number from this row and not from the document row, so both must be
    // written.
    if (tip == 2 && !dxMemTaksitOdemesi.IsEmpty()) {
        dxMemTaksitOdemesi.Edit();
        Yaz(dxMemTaksitOdemesi, "MAKBUZNO", makbuzNo.left(15));
        dxMemTaksitOdemesi.Post();
    }
    if (AskConfirmation(Tr("Belge onaylanacaktır.")) != mrYes)
        return;
    Database *db = m_db ? m_db : LocalConnection();
    if (!db)
        return;
    if (tip == 1)
        SatisiOnayla(*db, ref, makbuzNo);
    else if (tip == 2 && !Session().ApproveTypeAcik)
        TaksitOdemesiniOnayla(*db, ref, makbuzNo);
}

// Approves the sale and stamps the receipt number on its payments as one transaction, so neither
// is stored without the other. The row count of the first update tells whether this till won; the
// losing case is explained after the transaction block.
void TOnayBekleyenBelgeler::SatisiOnayla(Database &db, int ref, const QString &makbuzNo)
{
    const SqlParams params{{S("REF"), ref}, {S("NR"), makbuzNo}};
    QString hata;
    int satir = 0;
    {
        // Only the till whose update finds the sale still waiting approves it.
        Transaction tx(db);
        bool tamam =
            tx.IsActive() &&
            GuncelleVeSay(db,
                          S("UPDATE BV_STFICHE SET APPROVETYPE = 2 WHERE LOGICALREF = :REF "
                            "AND CANCELLED = 2 AND APPROVETYPE = 1"),
                          params, satir, hata);
        // With satir 0 nothing was changed, so nothing is committed and tamam stays true: that is
        // a lost race and not an error.
        if (tamam && satir == 1) {
            int odemeler = 0;
            // Only cash payments (type 0) take the receipt number. Their count is not tested, so a
            // sale paid entirely by card updates no payment and is still approved.
            tamam = GuncelleVeSay(db,
                                  S("UPDATE BV_STPAYMENT SET RECEIPTNR = :NR "
                                    "WHERE STFICHEREF = :REF AND TYPE_ = 0"),
                                  params, odemeler, hata) &&
                    tx.Commit();
            // A failed Commit leaves hata empty, because only GuncelleVeSay fills it. The error is
            // picked up here, before the Rollback can replace it.
            if (!tamam && hata.isEmpty())
                hata = db.LastError();
        }
        if (!tamam) {
            tx.Rollback();
            HataGoster(hata.isEmpty() ? db.LastError() : hata);
            return;
        }
    }
    // The sale was no longer waiting when the update ran. Its state is read again to tell an
    // approval made elsewhere from the rest; in the first case the row is marked approved, so it
    // can be printed here too.
    if (satir != 1) {
        Query q(db);
        const bool var = q.OpenSql(S("SELECT CANCELLED, APPROVETYPE FROM BV_STFICHE "
                                     "WHERE LOGICALREF = :REF"),
                                   params) &&
                         !q.IsEmpty();
        if (var && q.FieldByName(S("CANCELLED")).AsInteger() == 2 &&
            q.FieldByName(S("APPROVETYPE")).AsInteger() == 2) {
            SatiriOnaylandiYap();
            ShowNoticeMessage(Tr("Onaylanmış belge yeniden onaylanamaz."));
        } else {
            ShowNoticeMessage(Tr("Belge kullanıcı tarafından iptal edilmiş."));
        }
        return;
    }
    SatiriOnaylandiYap();
    ::BelgeOdemeMakbuzuYazdir(ref);
}

// Claims a collection with conditional updates, where test and change are one statement, so two
// tills cannot both win the same free claim. The final read only explains a refusal. The caller
// may send on Alindi; YenidenAlindi also holds the claim but says that an earlier sending may have
// happened.
TTahsilatSahiplenme TaksitTahsilatiniSahiplen(Database &db, int ref, const QString &kasaKodu,
                                              const QDateTime &simdi, QString &hata, QString *sahip)
{
    // ESKI is the age limit for a claim. If the constant were 600 and simdi 12:00:00, ESKI would
    // be 11:50:00: a claim made at 11:49:59 could be taken over, one made at exactly 11:50:00
    // could not.
    const SqlParams p{{S("REF"), ref},
                      {S("K"), kasaKodu},
                      {S("N"), simdi},
                      {S("ESKI"), simdi.addSecs(-kTahsilatSahiplenmeSuresiSn)}};
    // Both attempts share this beginning, which ends in AND and needs a condition after it. The
    // test on APPROVETYPE keeps approved collections from being claimed.
    const QString guncelle = S("UPDATE BV_APPAYTRANS SET CLAIMKSCODE = :K, CLAIMDATE = :N "
                               "WHERE LOGICALREF = :REF AND APPROVETYPE = 1 AND ");
    int satir = 0;
    // A claim nobody holds is tried on its own first. Joined with the second update, the result
    // could no longer tell a first sending from a repeated one.
    if (!GuncelleVeSay(db, guncelle + S("(CLAIMKSCODE IS NULL OR CLAIMKSCODE = '')"), p, satir,
                       hata))
        return TTahsilatSahiplenme::Hata;
    if (satir == 1)
        return TTahsilatSahiplenme::Alindi;
    // Takes back this till's own claim at any age, and another till's claim when it has no date or
    // is older than ESKI. CLAIMDATE is renewed, so the waiting time for other tills starts again.
    if (!GuncelleVeSay(db,
                       guncelle + S("(CLAIMKSCODE = :K OR CLAIMDATE IS NULL OR CLAIMDATE < :ESKI)"),
                       p, satir, hata))
        return TTahsilatSahiplenme::Hata;
    if (satir == 1)
        return TTahsilatSahiplenme::YenidenAlindi;
    Query q(db);
    if (!q.OpenSql(S("SELECT APPROVETYPE, CLAIMKSCODE FROM BV_APPAYTRANS WHERE LOGICALREF = :REF"),
                   {{S("REF"), ref}})) {
        hata = q.LastError();
        return TTahsilatSahiplenme::Hata;
    }
    if (q.IsEmpty())
        return TTahsilatSahiplenme::Yok;
    q.First();
    if (q.FieldByIndex(0).AsInteger() == 2)
        return TTahsilatSahiplenme::Onaylanmis;
    if (q.FieldByIndex(0).AsInteger() != 1)
        return TTahsilatSahiplenme::Yok;
    // What is left is a collection still waiting under a claim of another till that is not old
    // enough. Only this result fills sahip, which may be null.
    if (sahip)
        *sahip = q.FieldByIndex(1).AsString().trimmed();
    return TTahsilatSahiplenme::BaskaKasada;
}

// Clears the claim only if it is still this till's, so a claim taken over by another till in the
// meantime survives. Finding no such row also returns true; false means the statement failed.
bool TaksitTahsilatiniBirak(Database &db, int ref, const QString &kasaKodu, QString &hata)
{
    int satir = 0;
    return GuncelleVeSay(db,
                         S("UPDATE BV_APPAYTRANS SET CLAIMKSCODE = NULL, CLAIMDATE = NULL "
                           "WHERE LOGICALREF = :REF AND CLAIMKSCODE = :K AND APPROVETYPE = 1"),
                         {{S("REF"), ref}, {S("K"), kasaKodu}}, satir, hata);
}

// Claims the collection for this till before it goes to the ERP; false when it
// must not be sent now (the reason shown).
bool TOnayBekleyenBelgeler::TahsilatiSahiplen(Database &db, int ref)
{
    QString hata;
    // Claims are compared by age across tills, so the time comes from SunucuZamaniGetir and not
    // from this till's clock. Without a valid time nothing is claimed.
    const QDateTime simdi = SunucuZamaniGetir(db, hata);
    if (!simdi.isValid()) {
        HataGoster(hata);
        return false;
    }
    QString sahip;
    switch (TaksitTahsilatiniSahiplen(db, ref, Session().KSCODE, simdi, hata, &sahip)) {
    case TTahsilatSahiplenme::Alindi:
        return true;
    // The claim is already renewed in the store when the question appears. Answering no stops the
    // sending but does not release it, so the next attempt at this till arrives here and asks
    // again.
    case TTahsilatSahiplenme::YenidenAlindi:
        // The cashier was asked already when this run saw the ERP take it.
        return m_erpdeIslenenler.contains(ref) ||
               AskConfirmation(Tr("Bu taksit ödemesinin önceki gönderiminin sonucu "
                                  "alınamamıştı. ERP'de kayıtlı olmadığını kontrol ediniz; "
                                  "ödeme yeniden gönderilecektir.")) == mrYes;
    case TTahsilatSahiplenme::BaskaKasada:
        ShowNoticeMessage(Tr("Bu taksit ödemesi %1 numaralı kasada ERP'ye gönderiliyor. Daha "
                             "sonra listeyi güncelleyip tekrar deneyiniz.")
                              .arg(sahip));
        return false;
    case TTahsilatSahiplenme::Onaylanmis:
        SatiriOnaylandiYap();
        ShowNoticeMessage(Tr("Onaylanmış belge yeniden onaylanamaz."));
        return false;
    case TTahsilatSahiplenme::Yok:
        ShowNoticeMessage(Tr("Belge kullanıcı tarafından iptal edilmiş."));
        return false;
    case TTahsilatSahiplenme::Hata:
        HataGoster(hata);
        return false;
    }
    return false;
}

// A failure is only logged. The claim then stays, but this till can take it back at once and the
// others after the waiting time.
void TOnayBekleyenBelgeler::TahsilatiBirak(Database &db, int ref)
{
    QString hata;
    if (!TaksitTahsilatiniBirak(db, ref, Session().KSCODE, hata))
        WriteDebugLog(S("Taksit ödemesi bırakılamadı (") + QString::number(ref) + S("): ") + hata);
}

// The order is claim, build the XML, send, record the approval. What happens to the claim depends
// on the answer: released when the ERP surely has no payment, kept when that is unknown.
void TOnayBekleyenBelgeler::TaksitOdemesiniOnayla(Database &db, int ref, const QString &makbuzNo)
{
    if (!TahsilatiSahiplen(db, ref))
        return;
    const auto &gonder = OdemePortlari().TaksitOdemesiGonder;
    const QString dosya = ServisDosyalariKlasoru() + S("/TaksitOdemesi.xml");
    QString hata;
    QString xml;
    // The text sent is read back from the file just written, so the file shows what went out. If
    // writing or reading fails, xml stays empty and is built in memory below; a file problem does
    // not stop the payment.
    if (DatasetiXmlDosyasinaYaz(&dxMemTaksitOdemesi, dosya, S("NewDataSet"), &hata)) {
        QFile f(dosya);
        if (f.open(QIODevice::ReadOnly))
            xml = QString::fromUtf8(f.readAll());
    }
    if (xml.isEmpty())
        xml = TBVXMLFileCreator::XmlText(dxMemTaksitOdemesi, S("NewDataSet"));
    // The starting value also covers a port that is not set: it is handled like an unreachable ERP
    // and the claim is released.
    TTaksitOdemesiSonucu sonuc = TTaksitOdemesiSonucu::Ulasilamadi;
    if (gonder) {
        // The inner block ends the panel object before any of the messages below is shown.
        BeklemePaneliKapatici panel(Tr("Taksit ödemesi yapılıyor. Lütfen bekleyin..."));
        sonuc = gonder(xml);
    }
    if (sonuc == TTaksitOdemesiSonucu::Ulasilamadi) {
        TahsilatiBirak(db, ref);
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return;
    }
    if (sonuc == TTaksitOdemesiSonucu::Reddedildi) {
        TahsilatiBirak(db, ref);
        ShowNoticeMessage(Tr("Taksit ödemesi yapılamadı."));
        return;
    }
    if (sonuc == TTaksitOdemesiSonucu::YanitYok) {
        // The ERP may have it: the claim stays with this till, for its retry.
        ShowNoticeMessage(Tr("Taksit ödemesinin sonucu ERP'den alınamadı; ödeme ERP'ye ulaşmış "
                             "olabilir. ERP'de kontrol edip tekrar deneyiniz."));
        return;
    }
    // The ERP has the payment now: the approval must reach the store as well.
    bool yazildi = false;
    // Tries up to three times in a row and stops at the first statement that runs. Giving up would
    // leave a payment that the ERP has but the store still lists as waiting; hata then holds the
    // error of the last try.
    for (int deneme = 0; deneme < 3 && !yazildi; ++deneme) {
        int satir = 0;
        yazildi = GuncelleVeSay(db,
                                S("UPDATE BV_APPAYTRANS SET APPROVETYPE = 2, RECEIPTNR = :NR "
                                  "WHERE LOGICALREF = :REF"),
                                {{S("REF"), ref}, {S("NR"), makbuzNo}}, satir, hata);
    }
    if (!yazildi) {
        // The claim is kept as well, so a retry comes back as YenidenAlindi. The entry makes
        // Onayla ask its own question and spares the second one in TahsilatiSahiplen. It lives
        // only in this object; after a restart the kept claim alone brings up the warning.
        m_erpdeIslenenler.insert(ref);
        HataGoster(Tr("Taksit ödemesi ERP'ye gönderildi, onayı kaydedilemedi: ") + hata);
        return;
    }
    m_erpdeIslenenler.remove(ref);
    SatiriOnaylandiYap();
    ShowWarningMessage(Tr("İşlem tamamlandı."));
    // The print takes the receipt number from KASAISLEMNO, which Onayla filled before the sending.
    SatiriYazdir();
}

// Does not check the approval; the callers have done so. A sale is printed from its reference
// alone, a collection from the values in the current row, so that row must be up to date.
void TOnayBekleyenBelgeler::SatiriYazdir()
{
    if (Tamsayi(dxMemDocs, "FICHETYPE") == 1) {
        ::BelgeOdemeMakbuzuYazdir(Tamsayi(dxMemDocs, "FICHEREF"));
        return;
    }
    ::TahsilatMakbuzuYazdir(Tamsayi(dxMemDocs, "MUSTERILOGOREF"), Tamsayi(dxMemDocs, "ODEMETIPI"),
                            Metin(dxMemDocs, "KASAISLEMNO"), Metin(dxMemDocs, "FATURANO"),
                            Metin(dxMemDocs, "FATURABELGENO"),
                            dxMemDocs.FieldByName(S("NETTOTAL")).AsFloat());
}

// The test reads the row in memory. A document approved at another till is therefore refused here
// until the list is loaded again or Onayla finds out about it.
void TOnayBekleyenBelgeler::Yazdir()
{
    if (dxMemDocs.IsEmpty())
        return;
    if (Tamsayi(dxMemDocs, "APPROVETYPE") != 2) {
        ShowNoticeMessage(Tr("Ödemesi onaylanmamış belgeler yazdırılamaz."));
        return;
    }
    SatiriYazdir();
}
