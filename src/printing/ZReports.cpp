/*
 * Builds and prints the X and Z reports, the monthly Z report, the till's control tape and the
 * card terminal's end-of-day slip. For X and Z, XZCalistir fixes the Z number, lets TFormXZReport
 * sum that Z's documents, stores the closure record when one is due, adds the cash box data and
 * prints. The closure record takes its figures from the filled form, so the form must be filled
 * first; the cash box data looks the closure up, so it comes after the write. The other reports
 * build their data in one function and share the Bas helper for printing.
 */
#include "ZReports.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "Connections.h"
#include "DateUtils.h"
#include "DesignChooser.h"
#include "FormRows.h"
#include "MessageHelpers.h"
#include "PrintingPorts.h"
#include "RoutinesCrypto.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "ZCounters.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "memdata/MemTable.h"
#include "report/ReportBuiltIn.h"

using report::Pipeline;
using report::PipelineField;

namespace {

using namespace formrows;

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A missing field and a null both read as 0. SQL returns NULL for a SUM over no rows, and this
// turns it into a zero total.
double F(const TSatir &r, const char *name)
{
    return r.value(QString::fromLatin1(name)).toDouble();
}
int I(const TSatir &r, const char *name)
{
    return r.value(QString::fromLatin1(name)).toInt();
}

// Together with Iade this splits types 0 to 8 into sales and returns; any other type belongs to
// neither. The same sets are spelled out for SQL in kSatisTipleri and kIadeTipleri. Change them
// together, or the totals summed here and those summed by the database will cover different
// documents.
bool Satis(int type)
{
    return type == 0 || type == 1 || type == 4 || type == 5 || type == 8;
}
bool Iade(int type)
{
    return type == 2 || type == 3 || type == 6 || type == 7;
}

// The document's group; -1: none.
int Grup(int type, int cancelled)
{
    // Groups: 0 invoices, 1 dispatch notes, 2 returns, 3 orders, 5 waiting documents of whatever
    // type. Number 4 is not given out, yet the arrays need six places for index 5. A cancelled
    // document stays in the group of its type, where Ekle books it apart: type 5 gives group 1
    // with CANCELLED 0 or 1, and group 5 with CANCELLED 2.
    if (cancelled == 0 || cancelled == 1) {
        if (type == 0 || type == 1)
            return 0;
        if (type == 4 || type == 5)
            return 1;
        if (Iade(type))
            return 2;
        if (type == 8)
            return 3;
        return -1;
    }
    return cancelled == 2 ? 5 : -1;
}

// The running figures of one document group. total sums VATMATRAH and vatTotal sums VATAMNT, while
// netTotal sums NETTOTAL. Everything starts at 0, so an empty Grup_ can stand for a group that has
// no documents, as the E-Fatura and E-Arşiv fields do.
struct Grup_
{
    qint64 count = 0, cancelledCount = 0;
    double total = 0, vatTotal = 0, netTotal = 0, cancelledTotal = 0, taksit = 0;

    // A document, or with CNT the sums of that many.
    void Ekle(const TSatir &doc)
    {
        // Hazirla passes single documents, which have no CNT; AylikZRaporu passes rows already
        // grouped by SQL. A row with CNT 12 and NETTOTAL 600 adds 12 to the count and 600 to
        // netTotal, because its amounts are sums already.
        const auto n = doc.contains(S("CNT")) ? doc.value(S("CNT")).toLongLong() : 1;
        // The early return keeps a cancelled document out of count, the totals and taksit; it
        // shows up in the two cancelled figures alone.
        if (I(doc, "CANCELLED") == 1) {
            cancelledCount += n;
            cancelledTotal += F(doc, "NETTOTAL");
            return;
        }
        count += n;
        total += F(doc, "VATMATRAH");
        vatTotal += F(doc, "VATAMNT");
        netTotal += F(doc, "NETTOTAL");
        taksit += F(doc, "TAKSIT");
    }
};

// The ten fields of a prefix in Belgeler's order.
void GrupAlanlari(TSatir &row, const QString &prefix, const Grup_ &g)
{
    row.insert(prefix + S("COUNT_"), g.count);
    row.insert(prefix + S("CANCELLEDCOUNT_"), g.cancelledCount);
    row.insert(prefix + S("TOTAL"), g.total);
    row.insert(prefix + S("VATTOTAL"), g.vatTotal);
    // No special VAT is summed in this code, but Belgeler declares these four fields for each
    // group, so they are set to 0.0 rather than left without a value.
    for (const char *zero : {"SPCTOTAL", "SPCVATTOTAL", "SPCTOTALSUM", "SPCVATTOTALSUM"})
        row.insert(prefix + QString::fromLatin1(zero), 0.0);
    row.insert(prefix + S("CANCELLEDTOTAL_"), g.cancelledTotal);
    row.insert(prefix + S("NETTOTAL"), g.netTotal);
}

// The prefix INVS with the label Fatura gives, for example, the field INVSCOUNT_ with the alias
// "Fatura Sayısı". The order matters beyond this function: AylikGrupTanimi picks entries 0 to 3, 8
// and 9 by position, so a field inserted in the middle would change the monthly report.
QList<Alan> GrupTanimi(const char *prefix, const char *label)
{
    // Alan holds bare character pointers, so the bytes must outlive this call; a local list would
    // leave them dangling. When the list grows it moves the QByteArray objects, not the character
    // data they point to, so pointers handed out earlier stay valid.
    static QList<QByteArray> keep; // the declarations point into these
    const auto add = [&](const char *suffix, char kind, const QString &alias) {
        keep << (QByteArray(prefix) + suffix);
        const char *n = keep.last().constData();
        keep << alias.toUtf8();
        return Alan{n, kind, 0, keep.last().constData()};
    };
    const QString l = S(label);
    return {add("COUNT_", 'i', l + S(" Sayısı")),
            add("CANCELLEDCOUNT_", 'i', l + S(" İptal Sayısı")),
            add("TOTAL", 'f', l + S(" Matrah Tutarı")),
            add("VATTOTAL", 'f', l + S(" KDV Tutarı")),
            add("SPCTOTAL", 'f', l + S(" Özel Matrah Tutarı")),
            add("SPCVATTOTAL", 'f', l + S(" Özel KDV Tutarı")),
            add("SPCTOTALSUM", 'f', l + S(" Özel Matrah Tutarı (Toplam)")),
            add("SPCVATTOTALSUM", 'f', l + S(" Özel KDV Tutarı (Toplam)")),
            add("CANCELLEDTOTAL_", 'f', l + S(" İptal Tutarı")),
            add("NETTOTAL", 'f', l + S(" Toplam Tutarı"))};
}

// Builds a pipeline from a field list put together at run time. A kind other than f, i or d
// becomes a string, and a field without an alias is shown under its own name.
Pipeline DeclareList(const char *name, const QList<Alan> &alanlar)
{
    Pipeline p;
    p.name = QString::fromLatin1(name);
    for (const Alan &a : alanlar) {
        const FieldType type = a.kind == 'f'   ? FieldType::Float
                               : a.kind == 'i' ? FieldType::Integer
                               : a.kind == 'd' ? FieldType::DateTime
                                               : FieldType::String;
        p.fields << PipelineField{QString::fromLatin1(a.name),
                                  a.alias ? S(a.alias) : QString::fromLatin1(a.name), type,
                                  a.length, false};
    }
    return p;
}

// Declares LINE1 to LINE8 with numbered aliases. KrediKartiGunSonuRaporu uses it twice, for the
// header and for the footer, and renames the second one.
Pipeline FisBasligi(const char *aliasStem, int length)
{
    Pipeline p;
    p.name = S("Fis_Basligi_Bilgileri");
    for (int i = 1; i <= 8; ++i)
        p.fields << PipelineField{S("LINE%1").arg(i), S(aliasStem) + S(" %1").arg(i),
                                  FieldType::String, length, false};
    return p;
}

Pipeline FiscalBox()
{
    Pipeline p = Declare("Token_FiscalBox", {{"RecId", 'i', 0, nullptr},
                                             {"cashbox_tax_number", 's', 50, nullptr},
                                             {"company_tax_number", 's', 50, nullptr},
                                             {"company_name", 's', 50, nullptr},
                                             {"object_tax_number", 's', 50, nullptr},
                                             {"object_address", 's', 200, nullptr},
                                             {"object_name", 's', 50, nullptr},
                                             {"cashbox_factory_number", 's', 50, nullptr},
                                             {"cashregister_factory_number", 's', 50, nullptr},
                                             {"cashregister_model", 's', 50, nullptr},
                                             {"qr_code_url", 's', 50, nullptr},
                                             {"firmware_version", 's', 50, nullptr}});
    return p;
}

// The values are placed by position and must follow the field order of FiscalBox, with RecId 1 in
// front. The assignment replaces earlier rows, so the pipeline ends with exactly one row.
void KasaKimliginiDoldur(Pipeline &p, const KasaKimligi &k)
{
    p.rows = {{1, k.cashbox_tax_number, k.company_tax_number, k.company_name, k.object_tax_number,
               k.object_address, k.object_name, k.cashbox_factory_number,
               k.cashregister_factory_number, k.cashregister_model, k.qr_code_url,
               k.firmware_version}};
}

// The common way to the printer: false, with nothing printed, when no design of the type is
// stored; otherwise the chooser is asked for a direct print. The form name is copied into the
// settings before the report is moved away.
bool Bas(TRaporTasarimi rapor, int reportType, bool varsayilanKontrolu = true)
{
    if (!TasarimVar(reportType))
        return false;
    TDizaynSecimAyarlari a;
    a.xReportType = qint16(reportType);
    a.xOwnerForm = rapor.FormAdi;
    a.boolDirectPrint = true;
    a.boolVarsayilanDizaynKontrolu = varsayilanKontrolu;
    DizaynSecici()(std::move(rapor), a);
    return true;
}

// Brings GUID text into the one spelling the database code uses, so that it can be compared with a
// stored CONTROLGUID. Blank text, text that is no GUID and the all-zero GUID give an empty string,
// which callers read as "none given".
QString GuidMetni(const QString &text)
{
    const QUuid id(text.trimmed());
    return id.isNull() ? QString() : Dialect::GuidText(id);
}

// Pasted into the SQL text with arg: a bound parameter carries one value, not a list.
const char *const kSatisTipleri = "(0, 1, 4, 5, 8)";
const char *const kIadeTipleri = "(2, 3, 6, 7)";

} // namespace

// Returns a reference so that a reader can be assigned to it. Until that happens the std::function
// is empty, and calling it would throw, hence the test in Oturumdan.
std::function<KasaKimligi()> &KasaKimligiOkuyucu()
{
    static std::function<KasaKimligi()> okuyucu;
    return okuyucu;
}

// Takes a snapshot of the session, so one report keeps the same till, cashier and day from start
// to end; REPORTDATE does not change when midnight passes during the work. Kasa keeps its default
// values outside cash box mode or when no reader is set.
TZRaporOrtami TZRaporOrtami::Oturumdan()
{
    const SessionValues &s = Session();
    TZRaporOrtami o;
    o.KSCODE = s.KSCODE;
    o.CashierCode = s.CashierCode;
    o.CashierName = s.CashierName;
    o.BRANCH = s.BRANCH;
    o.CashBoxModu = s.CashBoxModu;
    if (o.CashBoxModu && KasaKimligiOkuyucu())
        o.Kasa = KasaKimligiOkuyucu()();
    o.Bugun = Clock::CurrentNow().date();
    return o;
}

bool GuidBosMu(const QUuid &guid)
{
    return guid.isNull();
}

bool GuidBosMu(const QString &guid)
{
    const QUuid id(guid.trimmed());
    // Text that is no GUID at all reads as the empty one.
    return id.isNull();
}

// The names stand in the order in which the constructor adds the pipelines; a new pipeline belongs
// in both places.
QStringList TFormXZReport::PipelineNames()
{
    return {S("Fis_Basligi_Bilgileri"),
            S("Genel_Toplamlar"),
            S("Odemeler"),
            S("KDV_Toplam_Bilgileri"),
            S("Belgeler"),
            S("Kumulatif_Toplamlar"),
            S("EMQ_Bilgileri"),
            S("Token_ZRaporBilgileri"),
            S("Token_FiscalBox"),
            S("YemekCekiOdemeleri")};
}

// Every pipeline is declared here, before any data is read: Doldur ignores a name it cannot find,
// and the VAT block of Hazirla uses its pipeline's field list without a test. A pipeline that gets
// no rows is still present with its fields.
TFormXZReport::TFormXZReport()
{
    m_rapor.FormAdi = S("TFormXZReport");
    report::ReportData &d = m_rapor.Veri;
    d.Add(FisBasligi("Fiş Başlığı", 250));
    d.Add(Declare("Genel_Toplamlar", {{"DISCOUNTS_TOTAL", 'f', 0, "İndirim Tutarı"},
                                      {"ITEM_CANCELLED_TOTAL", 'f', 0, "Ürün İptal Tutarı"},
                                      {"DOC_CANCELLED_TOTAL", 'f', 0, "Belge İptal Tutarı"},
                                      {"TOTAL_CANCELLED_AMOUNT", 'f', 0, "Toplam İptal Tutarı "},
                                      {"EXPENSE_TOTAL", 'f', 0, "Masraf Tutarı"},
                                      {"GIFTCARDTOTAL", 'f', 0, "Hediye Kart Tutarı"}}));
    d.Add(Declare("Odemeler", {{"CASH_", 'f', 0, "Nakit"},
                               {"CASHRETURNTOT", 'f', 0, "Nakit İade"},
                               {"BANKCARD_", 'f', 0, "Banka Kartı"},
                               {"BANKCARDRETURNTOT", 'f', 0, "Banka Kartı İade"},
                               {"CUSTOMERCHECK_", 'f', 0, "Müşteri Çeki"},
                               {"CUSTOMERCHECKRETURNTOT", 'f', 0, "Müşteri Çeki İade"},
                               {"CUSTOMEREQUITY_", 'f', 0, "Açık Hesap"},
                               {"CUSTOMEREQUITYRETURNTOT", 'f', 0, "Açık Hesap İade"},
                               {"POINT_", 'f', 0, "Puanla Ödeme"},
                               {"RETURNPOINT_", 'f', 0, "İade Puan"},
                               {"PAYTOTAL", 'f', 0, "Toplam"},
                               {"CASH_IN", 'f', 0, "Kasa Giriş"},
                               {"CASH_OUT", 'f', 0, "Kasa Çıkış"},
                               {"RETURNDEDUCTEDTOT", 'f', 0, "İade Düşülmüş Toplam"},
                               {"UMICOTOT_", 'f', 0, "Umico ile Ödeme"}}));
    d.Add(Declare("KDV_Toplam_Bilgileri",
                  {{"VAT", 'f', 0, "Kdv Oranı"},
                   {"VATDEPCODE", 'i', 0, "Departman Kodu"},
                   {"DESCR", 's', 250, "Departman Açıklaması"},
                   {"SUMVATAMNT", 'f', 0, "KDV Tutarı"},
                   {"SUMVATAMNTVATMATRAH", 'f', 0, "Toplam Tutarı"},
                   {"SUMSPCVATAMNT", 'f', 0, "Özel KDV Tutarı"},
                   {"SUMSPCVATAMNTVATMATRAH", 'f', 0, "Özel Toplam Tutarı"},
                   {"SUMSPCVATAMNTTOTAL", 'f', 0, "Özel KDV Tutarı (Toplam)"},
                   {"SUMSPCVATAMNTVATMATRAHTOTAL", 'f', 0, "Özel Toplam Tutarı (Toplam)"},
                   {"RETSUMVATAMNT", 'f', 0, "İade KDV Tutarı"},
                   {"RETSUMVATAMNTVATMATRAH", 'f', 0, "İade Toplam Tutarı"},
                   {"RETSUMSPCVATAMNT", 'f', 0, "İade Özel KDV Tutarı"},
                   {"RETSUMSPCVATAMNTVATMATRAH", 'f', 0, "İade Özel Toplam Tutarı"},
                   {"RETSUMSPCVATAMNTTOTAL", 'f', 0, "İade Özel KDV Tutarı (Toplam)"},
                   {"RETSUMSPCVATAMNTVATMATRAHTOTAL", 'f', 0, "İade Özel Toplam Tutarı (Toplam)"},
                   {"RETDEDSUMVATAMNT", 'f', 0, "İade Düşülmüş KDV Tutarı"},
                   {"RETDEDSUMVATAMNTVATMATRAH", 'f', 0, "İade Düşülmüş Toplam Tutarı"},
                   {"RETDEDSUMSPCVATAMNT", 'f', 0, "İade Düşülmüş Özel KDV Tutarı"},
                   {"RETDEDSUMSPCVATAMNTVATMATRAH", 'f', 0, "İade Düşülmüş Özel Toplam Tutarı"},
                   {"RETDEDSUMSPCVATAMNTTOTAL", 'f', 0, "İade Düşülmüş Özel KDV Tutarı (Toplam)"},
                   {"RETDEDSUMSPCVATAMNTVATMATRAHTOTAL", 'f', 0,
                    "İade Düşülmüş Özel Toplam Tutarı (Toplam)"}}));

    // Belgeler is assembled at run time because six document groups repeat the same ten fields
    // under their prefixes, which makes 60 of its fields. Search for the suffix when looking for
    // such a field: RTRNNETTOTAL is RTRN plus NETTOTAL and is not written out in the list.
    QList<Alan> belgeler = {{"REPORTDATE", 's', 50, "Rapor Tarihi"},
                            {"ZREPDATE", 'd', 0, "Z Rapor Tarihi"},
                            {"SHAMSIREPORTDATE", 's', 50, "Shamsi Rapor Tarihi"}};
    belgeler << GrupTanimi("INVS", "Fatura") << GrupTanimi("DISPATCH", "İrsaliye")
             << GrupTanimi("RTRN", "İade") << GrupTanimi("FICHE", "Sipariş");
    belgeler << QList<Alan>{{"WAITCOUNT_", 'i', 0, "Bekleyen Evrak Sayısı"},
                            {"WAITTOTAL", 'f', 0, "Bekleyen Evrak Toplam Tutarı"},
                            {"KSCODE", 's', 50, "Kasa Kodu"},
                            {"CASHIERCODE", 's', 50, "Kasiyer Kodu"},
                            {"CASHIERNAME", 's', 200, "Kasiyer Açıklaması"},
                            {"ECRREGISTERCODE", 's', 50, "Kasa Sicil No / Mali Bellek Seri No"},
                            {"ZNO", 'i', 0, "Z No"},
                            {"SALESSUMMARY", 'f', 0, "Belge Toplam Tutarı"},
                            {"SALESCOUNT", 'i', 0, "Belge Sayısı"},
                            {"LASTDOCNO", 's', 50, "Son Belge No"},
                            {"LASTECRUID", 's', 100, "Fiş Guid / Elektronik İmza"},
                            {"UMICO_UNITPUANPRICE", 'f', 0, "Umico Nakit Ödenen Tutar (İade)"},
                            {"UMICO_SPENDPOINTAMOUNT", 'f', 0, "Umico İade Edilen Puan"}};
    belgeler << GrupTanimi("EINVS", "E-Fatura") << GrupTanimi("EAR", "E-Arşiv");
    belgeler << Alan{"TOPLAM_TAKSIT_TUTARI", 'f', 0, "Toplam Taksit Tutarı"};
    d.Add(DeclareList("Belgeler", belgeler));

    d.Add(Declare("Kumulatif_Toplamlar",
                  {{"SUMVATAMNT", 'f', 0, "Kümülatif KDV Tutarı"},
                   {"SALESSUMMARY", 'f', 0, "Kümülatif Satış Tutarı"},
                   {"RETURNSUMMARY", 'f', 0, "Kümülatif İade Tutarı"},
                   {"SUMSPCVATAMNT", 'f', 0, "Kümülatif Özel KDV Tutarı"},
                   {"SUMSPCVATAMNTSUM", 'f', 0, "Kümülatif Özel KDV Tutarı (Toplam)"}}));
    d.Add(Declare("EMQ_Bilgileri", {{"RecId", 'i', 0, nullptr},
                                    {"AktivasyonTarihi", 'd', 0, "Aktivasyon Tarihi"},
                                    {"NKAUretimNo", 's', 50, "NKA Üretim No"},
                                    {"VergiNo", 's', 50, "Vergi No"},
                                    {"NKAKayitNo", 's', 50, "NKA Kayıt No"},
                                    {"EMQNo", 's', 30, "EMQ No"},
                                    {"KOPYAACIKLAMA", 's', 200, "Z Rapor Kopyası"}}));
    d.Add(Declare("Token_ZRaporBilgileri",
                  {{"ZNO", 'i', 0, "Z No"},
                   {"EMQACTIVATIONDATE", 'd', 0, "Shift Başlangıç Tarihi"},
                   {"DATE_", 'd', 0, "Shift Bitiş Tarihi"},
                   {"BRANCHCODE", 'i', 0, "İşyeri No"},
                   {"FICHECNT", 'i', 0, "Satış Sayısı"},
                   {"FICHENETTOTAL", 'f', 0, "Satış Tutarı"},
                   {"RTRNCNT", 'i', 0, "İade Sayısı"},
                   {"RTRNNETTOTAL", 'f', 0, "İade Tutarı"},
                   {"CASHAMNT", 'f', 0, "Nakit Tutar"},
                   {"CARDAMNT", 'f', 0, "Banka Kart Tutarı"},
                   {"POINTPYMNTAMNT", 'f', 0, "Puanla Ödeme Tutarı"},
                   {"RTRNCASHAMNT", 'f', 0, "İade Nakit Tutar"},
                   {"RTRNCARDAMNT", 'f', 0, "İade Banka Kart Tutarı"},
                   {"RTRNPOINTPYMNTAMNT", 'f', 0, "İade Puanla Ödeme Tutarı"},
                   {"ECRREGISTERCODE", 's', 50, "Token Factory Number"},
                   {"LASTECRUID", 's', 200, "Token Z Rapor Id"},
                   {"RECEIVEDMSG", 's', 0, "Gelen Cevap"},
                   {"FIRSTDOCNUMBER", 'i', 0, "İlk Fiş No"},
                   {"LASTDOCNUMBER", 'i', 0, "Son Fiş No"},
                   {"DOCCOUNTTOSEND", 'i', 0, "Gönderilen Belge Miktarı"},
                   {"TOKENQRCODE", 's', 300, "Z Rapor QR Kodu"}}));
    d.Add(FiscalBox());
    d.Add(Declare("YemekCekiOdemeleri",
                  {{"DESCR", 's', 100, "Yemek Çek Açıklaması"}, {"TOTAL", 'f', 0, "Tutar"}}));
    m_rapor.Yerlesik = Yerlesik(
        Tr("Z Raporu"), S("Belgeler"),
        {S("ZNO"), S("SALESCOUNT"), S("SALESSUMMARY"), S("RTRNNETTOTAL"), S("WAITCOUNT_")});
}

// Fills a copy of the declared pipeline and adds it back under its name. A lone row is also kept
// in m_tek, as the closure record is later built from single rows by field name; an empty or
// longer list leaves m_tek as it was. An unknown pipeline name is ignored without a message.
void TFormXZReport::Doldur(const QString &pipeline, const QList<TSatir> &rows)
{
    const Pipeline *found = m_rapor.Veri.Find(pipeline);
    if (!found)
        return;
    Pipeline p = *found;
    Fill(p, rows);
    if (rows.size() == 1)
        m_tek.insert(pipeline, rows.first());
    m_rapor.Veri.Add(std::move(p));
}

bool TFormXZReport::Hazirla(Database &db, int zNo, bool zRaporu, const TZRaporArgumanlari &arg,
                            const TZRaporOrtami &ortam)
{
    // Reset here so that a second call is judged on its own reads. From here on a failed block
    // sets the flag and the next block still runs: the report gets what could be read, while
    // ZKapanisKaydiYaz can refuse to store incomplete figures. The header lines and the closure
    // date do not set it, as the closure record holds neither.
    m_eksik = false;
    const SqlParams z{{S("ZNO"), zNo}};

    // The Z's documents, newest first: every "first row found" below is the
    // newest one.
    QList<TSatir> docs;
    // The instalments are summed in a subquery. A join would repeat a document once per instalment
    // and multiply its amounts.
    const bool docsOk =
        Oku(db,
            S("SELECT F.LOGICALREF, F.TYPE_, F.CANCELLED, F.VATMATRAH, F.VATAMNT, F.NETTOTAL, "
              "F.TOTALDISCOUNTS, F.TOTALSURCHARGE, F.DOCNO, F.ECRUID, F.ECRREGISTERCODE, F.ZNO, "
              "(SELECT SUM(I.TOTAL) FROM BV_INSTALLLINE I XXNOLOCKXX "
              "WHERE I.STFICHEREF = F.LOGICALREF) AS TAKSIT "
              "FROM BV_STFICHE F XXNOLOCKXX WHERE F.ZNO = :ZNO ORDER BY F.LOGICALREF DESC"),
            z, docs);
    QList<TSatir> lines;
    // The lines are read only after the documents were, so linesOk implies docsOk and one flag is
    // enough for the block below, which uses both lists.
    const bool linesOk =
        docsOk && Oku(db,
                      S("SELECT L.LINETYPE, L.TOTAL, L.VAT, L.VATDEPCODE, L.VATAMNT, L.VATMATRAH, "
                        "F.TYPE_, F.CANCELLED, "
                        "(SELECT MIN(DEP.DESCRIPTION) FROM BV_DEPARTMENT DEP XXNOLOCKXX "
                        "WHERE DEP.CODE = L.VATDEPCODE) AS DESCR "
                        "FROM BV_STLINE L XXNOLOCKXX "
                        "INNER JOIN BV_STFICHE F XXNOLOCKXX ON F.LOGICALREF = L.STFICHEREF "
                        "WHERE F.ZNO = :ZNO"),
                      z, lines);

    // Genel_Toplamlar
    if (linesOk) {
        // Only sales types count here. A completed sale with a discount of 10 and a line of
        // LINETYPE 1 over 30, next to a cancelled sale of 200, gives discounts 10, item
        // cancellations 30, document cancellations 200 and 230 in total. Documents with CANCELLED
        // 2 match neither branch.
        double discounts = 0, surcharge = 0, itemCancelled = 0, docCancelled = 0;
        for (const TSatir &d : docs) {
            const int type = I(d, "TYPE_"), cancelled = I(d, "CANCELLED");
            if (!Satis(type))
                continue;
            if (cancelled == 0) {
                discounts += F(d, "TOTALDISCOUNTS");
                surcharge += F(d, "TOTALSURCHARGE");
            } else if (cancelled == 1) {
                docCancelled += F(d, "NETTOTAL");
            }
        }
        for (const TSatir &l : lines)
            if (I(l, "LINETYPE") == 1 && I(l, "CANCELLED") == 0 && Satis(I(l, "TYPE_")))
                itemCancelled += F(l, "TOTAL");
        Doldur(S("Genel_Toplamlar"), {{{S("DISCOUNTS_TOTAL"), discounts},
                                       {S("ITEM_CANCELLED_TOTAL"), itemCancelled},
                                       {S("DOC_CANCELLED_TOTAL"), docCancelled},
                                       {S("TOTAL_CANCELLED_AMOUNT"), itemCancelled + docCancelled},
                                       {S("EXPENSE_TOTAL"), surcharge},
                                       {S("GIFTCARDTOTAL"), 0.0}}});
    } else {
        m_eksik = true;
    }

    // Odemeler
    QList<TSatir> pays, cash;
    // Receipt payments come grouped by payment type and document type, from completed documents
    // only. Cash in and cash out, types 12 and 13, are selected by their own ZNO without a join,
    // so they need not belong to a receipt. Both reads must succeed, because PAYTOTAL mixes the
    // two.
    if (Oku(db,
            S("SELECT P.TYPE_ AS PTYPE, SUM(P.TOTAL) AS TOTAL, F.TYPE_ AS FTYPE "
              "FROM BV_STPAYMENT P XXNOLOCKXX "
              "INNER JOIN BV_STFICHE F XXNOLOCKXX ON F.LOGICALREF = P.STFICHEREF "
              "WHERE F.ZNO = :ZNO AND F.CANCELLED = 0 GROUP BY P.TYPE_, F.TYPE_"),
            z, pays) &&
        Oku(db,
            S("SELECT TYPE_, SUM(TOTAL) AS TOTAL FROM BV_STPAYMENT XXNOLOCKXX "
              "WHERE ZNO = :ZNO AND TYPE_ IN (12, 13) GROUP BY TYPE_"),
            z, cash)) {
        // The index into sale and ret is the payment type: 0 cash, 1 bank card, 2 customer cheque,
        // 3 open account, 4 points.
        double sale[5] = {}, ret[5] = {}, point = 0, returns = 0, cashIn = 0, cashOut = 0;
        for (const TSatir &p : pays) {
            const int pt = I(p, "PTYPE"), ft = I(p, "FTYPE");
            const double total = F(p, "TOTAL");
            if (pt == 4)
                point += total;
            if (Iade(ft))
                returns += total;
            // Guards the five-place arrays. It stands after the sum of returns on purpose to be
            // noticed: a return paid with a type outside 0 to 4 has no field of its own but still
            // lowers RETURNDEDUCTEDTOT.
            if (pt < 0 || pt > 4)
                continue;
            if (Satis(ft))
                sale[pt] += total;
            else if (Iade(ft))
                ret[pt] += total;
        }
        for (const TSatir &c : cash)
            (I(c, "TYPE_") == 12 ? cashIn : cashOut) += F(c, "TOTAL");
        // Cash sales of 100, card sales of 50, cash in 10 and cash out 5 give 155. With a cash
        // return of 20, RETURNDEDUCTEDTOT becomes 135, while PAYTOTAL stays at 155.
        const double payTotal = sale[0] + sale[1] + sale[2] + sale[3] + point + cashIn - cashOut;
        Doldur(S("Odemeler"), {{{S("CASH_"), sale[0]},
                                {S("CASHRETURNTOT"), ret[0]},
                                {S("BANKCARD_"), sale[1]},
                                {S("BANKCARDRETURNTOT"), ret[1]},
                                {S("CUSTOMERCHECK_"), sale[2]},
                                {S("CUSTOMERCHECKRETURNTOT"), ret[2]},
                                {S("CUSTOMEREQUITY_"), sale[3]},
                                {S("CUSTOMEREQUITYRETURNTOT"), ret[3]},
                                {S("POINT_"), sale[4]},
                                {S("RETURNPOINT_"), ret[4]},
                                {S("PAYTOTAL"), payTotal},
                                {S("CASH_IN"), cashIn},
                                {S("CASH_OUT"), cashOut},
                                {S("RETURNDEDUCTEDTOT"), payTotal - returns},
                                {S("UMICOTOT_"), 0.0}}});
    } else {
        m_eksik = true;
    }

    // KDV_Toplam_Bilgileri: by rate, department code and its description.
    if (linesOk) {
        // The key is rate, department code and description, and std::map also sorts the printed
        // rows in that order. The four values are sales VAT, sales with VAT, returns VAT and
        // returns with VAT.
        std::map<std::tuple<double, QString, QString>, std::array<double, 4>> vat;
        for (const TSatir &l : lines) {
            const int lt = I(l, "LINETYPE"), ft = I(l, "TYPE_");
            // Line types 0, 3 and 4 of completed documents carry the VAT. The cumulative VAT query
            // further down uses the same three types, so keep both in step.
            if (I(l, "CANCELLED") != 0 || (lt != 0 && lt != 3 && lt != 4) ||
                (!Satis(ft) && !Iade(ft)))
                continue;
            auto &v = vat[{F(l, "VAT"), l.value(S("VATDEPCODE")).toString(),
                           l.value(S("DESCR")).toString()}];
            // The offset picks the pair to add to. A sales line with VAT 18 on a base of 100 gives
            // v[0] 18 and v[1] 118; a return with 9 on 50 gives v[2] 9 and v[3] 59; the fields
            // with returns deducted then hold 9 and 59.
            const int o = Satis(ft) ? 0 : 2;
            v[o] += F(l, "VATAMNT");
            v[o + 1] += F(l, "VATAMNT") + F(l, "VATMATRAH");
        }
        QList<TSatir> rows;
        for (const auto &[key, v] : vat) {
            TSatir r{{S("VAT"), std::get<0>(key)},
                     {S("VATDEPCODE"), std::get<1>(key)},
                     {S("DESCR"), std::get<2>(key)},
                     {S("SUMVATAMNT"), v[0]},
                     {S("SUMVATAMNTVATMATRAH"), v[1]},
                     {S("RETSUMVATAMNT"), v[2]},
                     {S("RETSUMVATAMNTVATMATRAH"), v[3]},
                     {S("RETDEDSUMVATAMNT"), v[0] - v[2]},
                     {S("RETDEDSUMVATAMNTVATMATRAH"), v[1] - v[3]}};
            // Gives every declared field not set above, the special VAT ones among them, a 0.0.
            // Taking the names from the declaration means that a number field added there needs no
            // change here.
            for (const PipelineField &f : m_rapor.Veri.Find(S("KDV_Toplam_Bilgileri"))->fields)
                if (!r.contains(f.name))
                    r.insert(f.name, 0.0);
            rows << r;
        }
        Doldur(S("KDV_Toplam_Bilgileri"), rows);
    }

    // Belgeler
    if (docsOk) {
        Grup_ g[6];
        QString ecr, lastDocNo, lastEcrUid;
        // Lets the first document in even when its DOCNO is empty, and later marks a Z without any
        // document: ZNO, LASTDOCNO and LASTECRUID are then null instead of 0 or empty text.
        bool anyDoc = false;
        for (const TSatir &d : docs) {
            const int type = I(d, "TYPE_"), cancelled = I(d, "CANCELLED");
            const int grp = Grup(type, cancelled);
            if (grp >= 0)
                g[grp].Ekle(d);
            // The documents run from newest to oldest, so the value kept is that of the newest
            // completed document that has a register code. Once it is set, later documents cannot
            // change it.
            if (cancelled == 0 && ecr.isEmpty())
                ecr = d.value(S("ECRREGISTERCODE")).toString();
            const QString docNo = d.value(S("DOCNO")).toString();
            // The highest number as the database orders text; the newest of its documents.
            if (!anyDoc || docNo > lastDocNo) {
                lastDocNo = docNo;
                lastEcrUid = d.value(S("ECRUID")).toString();
            }
            anyDoc = true;
        }
        const QString today = FormatSettings::DateToStr(ortam.Bugun);
        const QString shamsi = ShamsiTariheCevir(ortam.Bugun);
        // The fields have the form of a date range, which the monthly report fills with its first
        // and last day; here both ends are the same day.
        TSatir r{{S("REPORTDATE"), today + S(" - ") + today},
                 {S("SHAMSIREPORTDATE"), shamsi + S(" - ") + shamsi}};
        if (zRaporu) {
            QList<TSatir> closure;
            Oku(db,
                S("SELECT DATE_ FROM BV_CLOSURE XXNOLOCKXX WHERE ZNO = :ZNO "
                  "ORDER BY LOGICALREF DESC"),
                z, closure);
            // A stored closure gives the Z its original date, also on a later reprint. The list
            // may be empty when a Z is run for the first time, because XZCalistir fills the form
            // before it writes the closure record.
            if (!closure.isEmpty()) {
                r.insert(S("ZREPDATE"), closure.first().value(S("DATE_")));
            } else {
                QList<TSatir> now;
                // Asks the database for its current time rather than using the till's clock.
                Oku(db, S("SELECT XXNOWXX AS NOW_"), {}, now);
                r.insert(S("ZREPDATE"), now.isEmpty() ? QVariant() : now.first().value(S("NOW_")));
            }
        }
        GrupAlanlari(r, S("INVS"), g[0]);
        GrupAlanlari(r, S("DISPATCH"), g[1]);
        GrupAlanlari(r, S("RTRN"), g[2]);
        GrupAlanlari(r, S("FICHE"), g[3]);
        GrupAlanlari(r, S("EINVS"), Grup_{});
        GrupAlanlari(r, S("EAR"), Grup_{});
        // Group 5 collects the documents with CANCELLED 2. They appear in these two fields and in
        // none of the sales figures below.
        r.insert(S("WAITCOUNT_"), g[5].count);
        r.insert(S("WAITTOTAL"), g[5].netTotal);
        r.insert(S("KSCODE"), ortam.KSCODE);
        r.insert(S("CASHIERCODE"), ortam.CashierCode);
        r.insert(S("CASHIERNAME"), ortam.CashierName);
        r.insert(S("ECRREGISTERCODE"), ecr);
        r.insert(S("ZNO"), anyDoc ? QVariant(zNo) : QVariant());
        // Orders count as sales and returns are not deducted: invoices of 500, dispatch notes of
        // 200 and orders of 100 give 800, whatever was returned. Cancelled documents are already
        // out, since Ekle does not add them to netTotal.
        r.insert(S("SALESSUMMARY"), g[1].netTotal + g[0].netTotal + g[3].netTotal);
        r.insert(S("SALESCOUNT"), g[0].count + g[1].count + g[3].count);
        r.insert(S("LASTDOCNO"), anyDoc ? QVariant(lastDocNo) : QVariant());
        r.insert(S("LASTECRUID"), anyDoc ? QVariant(lastEcrUid) : QVariant());
        r.insert(S("UMICO_UNITPUANPRICE"), 0.0);
        r.insert(S("UMICO_SPENDPOINTAMOUNT"), 0.0);
        r.insert(S("TOPLAM_TAKSIT_TUTARI"), g[0].taksit + g[1].taksit + g[3].taksit);
        Doldur(S("Belgeler"), {r});
    } else {
        m_eksik = true;
    }

    // Fis_Basligi_Bilgileri
    QList<TSatir> header;
    Oku(db,
        S("SELECT EXP1 AS LINE1, EXP2 AS LINE2, EXP3 AS LINE3, EXP4 AS LINE4, EXP5 AS LINE5, "
          "EXP6 AS LINE6 FROM BV_HEADER XXNOLOCKXX WHERE TYPE_ = 0 ORDER BY LOGICALREF"),
        {}, header);
    // mid(0, 1) takes the first header row and gives an empty list when there is none, where
    // first() would not be allowed. The query supplies six of the eight declared lines.
    Doldur(S("Fis_Basligi_Bilgileri"), header.mid(0, 1));

    // Kumulatif_Toplamlar: summed by the database over every completed document.
    QList<TSatir> kum, kumVat;
    // There is no filter on ZNO: these totals run over all stored documents, so a reprint of an
    // old Z shows the totals as they are now. The VAT comes from the lines of sales documents, the
    // amounts from the document heads.
    if (Oku(db,
            S("SELECT SUM(CASE WHEN TYPE_ IN %1 THEN NETTOTAL ELSE 0 END) AS SALESSUMMARY, "
              "SUM(CASE WHEN TYPE_ IN %2 THEN NETTOTAL ELSE 0 END) AS RETURNSUMMARY "
              "FROM BV_STFICHE XXNOLOCKXX WHERE CANCELLED = 0")
                .arg(QLatin1String(kSatisTipleri), QLatin1String(kIadeTipleri)),
            {}, kum) &&
        Oku(db,
            S("SELECT SUM(L.VATAMNT) AS SUMVATAMNT FROM BV_STLINE L XXNOLOCKXX "
              "INNER JOIN BV_STFICHE F XXNOLOCKXX ON F.LOGICALREF = L.STFICHEREF "
              "WHERE F.CANCELLED = 0 AND F.TYPE_ IN %1 AND L.LINETYPE IN (0, 3, 4)")
                .arg(QLatin1String(kSatisTipleri)),
            {}, kumVat)) {
        // value(0) gives an empty row for an empty result, and F then reads zeros from it.
        const TSatir k = kum.value(0), kv = kumVat.value(0);
        Doldur(S("Kumulatif_Toplamlar"), {{{S("SUMVATAMNT"), F(kv, "SUMVATAMNT")},
                                           {S("SALESSUMMARY"), F(k, "SALESSUMMARY")},
                                           {S("RETURNSUMMARY"), F(k, "RETURNSUMMARY")},
                                           {S("SUMSPCVATAMNT"), 0.0},
                                           {S("SUMSPCVATAMNTSUM"), 0.0}}});
    } else {
        m_eksik = true;
    }

    // EMQ_Bilgileri
    TSatir emq{{S("RecId"), 1},
               {S("AktivasyonTarihi"), arg.dtAktivasyonTarihi},
               {S("NKAUretimNo"), arg.strNKAUretimNo},
               {S("VergiNo"), arg.strEMQVergiNo},
               {S("NKAKayitNo"), arg.strNKAKayitNo},
               {S("EMQNo"), arg.strEMQNo.left(30)}};
    // The copy note is added when the caller named a Z number, which XZCalistir treats as a
    // request for that Z and not for the latest one.
    if (zRaporu && arg.iZNo > 0)
        emq.insert(S("KOPYAACIKLAMA"), Tr("Z Rapor Kopyasıdır. Mali Kayıt Dışıdır."));
    Doldur(S("EMQ_Bilgileri"), {emq});
    return !m_eksik;
}

// Does nothing outside cash box mode. Otherwise it adds the cash box's own closure figures, when a
// GUID leads to them, and the identity of the box. A negative zNo turns both closure reads off and
// leaves the identity alone.
void TFormXZReport::KasaBilgileriniHazirla(Database &db, int zNo, const TZRaporArgumanlari &arg,
                                           const TZRaporOrtami &ortam)
{
    if (!ortam.CashBoxModu)
        return;
    QString guid = GuidMetni(arg.strCashBoxClosureGuid);
    QList<TSatir> rows;
    // A GUID given by the caller wins. Without one, the newest closure record of this Z supplies
    // it; on a first run that record has to be written before this call.
    if (guid.isEmpty() && zNo >= 0) {
        Oku(db,
            S("SELECT CONTROLGUID FROM BV_CLOSURE XXNOLOCKXX WHERE ZNO = :ZNO "
              "ORDER BY LOGICALREF DESC"),
            {{S("ZNO"), zNo}}, rows);
        if (!rows.isEmpty())
            guid = GuidMetni(rows.first().value(S("CONTROLGUID")).toString());
    }
    // The GUID ties the two kinds of closure record together: ZKapanisKaydiYaz stores one of TYPE_
    // 0 under it, and the figures read here come from the record of TYPE_ 2 with the same
    // CONTROLGUID.
    if (!guid.isEmpty() && !GuidBosMu(guid) && zNo >= 0) {
        Oku(db,
            S("SELECT CL.DATE_, CL.ZNO, CL.BRANCHCODE, CL.RTRNCNT, CL.RTRNNETTOTAL, CL.FICHECNT, "
              "CL.FICHENETTOTAL, CL.CASHAMNT, CL.CARDAMNT, CL.POINTPYMNTAMNT, CL.RTRNCASHAMNT, "
              "CL.RTRNCARDAMNT, CL.RTRNPOINTPYMNTAMNT, CL.ECRREGISTERCODE, CL.LASTECRUID, "
              "CL.RECEIVEDMSG, CL.EMQACTIVATIONDATE, CL.FIRSTDOCNUMBER, CL.LASTDOCNUMBER, "
              "CL.DOCCOUNTTOSEND FROM BV_CLOSURE CL XXNOLOCKXX "
              "WHERE CL.CONTROLGUID = :GUID AND CL.TYPE_ = 2 ORDER BY CL.LOGICALREF DESC"),
            {{S("GUID"), guid}}, rows);
        // The QR text is not a column of the table; it is the box's base address followed directly
        // by the record's LASTECRUID, with no separator added.
        for (TSatir &r : rows)
            r.insert(S("TOKENQRCODE"),
                     ortam.Kasa.qr_code_url + r.value(S("LASTECRUID")).toString());
        Doldur(S("Token_ZRaporBilgileri"), rows);
    }
    // Runs whether or not a closure was found, so in cash box mode the identity row is present in
    // any case.
    Pipeline p = *m_rapor.Veri.Find(S("Token_FiscalBox"));
    KasaKimliginiDoldur(p, ortam.Kasa);
    m_rapor.Veri.Add(std::move(p));
}

// Looks for TYPE_ 0, the type that ZKapanisKaydiYaz writes. A cash box record of TYPE_ 2 with the
// same number does not count as the till's closure.
bool ZKapanisKaydiVarMi(Database &db, int zNo)
{
    Query q(db);
    return OpenQuery(
        S("SELECT LOGICALREF FROM BV_CLOSURE XXNOLOCKXX WHERE TYPE_ = 0 AND ZNO = :ZNO"), q,
        {{S("ZNO"), zNo}}, false, true);
}

// Both codes are stored as integers, so empty text or letters are refused, with the reason in
// mesaj when the caller passes one. Blanks around the digits are accepted: " 07 " passes and is
// stored as 7.
bool KapanisKodlariGecerliMi(const QString &ksCode, const QString &cashierCode, QString *mesaj)
{
    bool ok = false;
    ksCode.trimmed().toInt(&ok);
    if (!ok) {
        if (mesaj)
            *mesaj = Tr("Kasa kodu (%1) sayı olmalıdır; kapanış kaydı yazılamaz.").arg(ksCode);
        return false;
    }
    cashierCode.trimmed().toInt(&ok);
    if (!ok) {
        if (mesaj)
            *mesaj =
                Tr("Kasiyer kodu (%1) sayı olmalıdır; kapanış kaydı yazılamaz.").arg(cashierCode);
        return false;
    }
    return true;
}

// Stores the till's closure of this Z from the single rows the form has kept. An empty result
// means success; otherwise the text says why nothing was stored. The codes and the completeness of
// the form are tested before the transaction starts.
QString ZKapanisKaydiYaz(Database &db, const TFormXZReport &form, int zNo,
                         const TZRaporArgumanlari &arg, const TZRaporOrtami &ortam)
{
    QString error;
    if (!KapanisKodlariGecerliMi(ortam.KSCODE, ortam.CashierCode, &error))
        return error;
    if (form.Eksik())
        return Tr("Z raporu verileri okunamadı; kapanış kaydı yazılmadı.");
    const TSatir g = form.Tek(S("Genel_Toplamlar")), b = form.Tek(S("Belgeler")),
                 o = form.Tek(S("Odemeler")), k = form.Tek(S("Kumulatif_Toplamlar"));
    QString guid;
    if (ortam.CashBoxModu)
        guid = GuidMetni(arg.strCashBoxClosureGuid);
    // Outside cash box mode, or when the given GUID is unusable, the record gets a new GUID, so
    // CONTROLGUID is filled in either case.
    if (guid.isEmpty() || GuidBosMu(guid))
        guid = Dialect::GuidText(GuidOlustur());
    QList<QPair<QString, QVariant>> cols = {
        {S("TYPE_"), 0},
        {S("DATE_"), Clock::CurrentNow()},
        {S("ZNO"), zNo},
        {S("BRANCHCODE"), ortam.BRANCH},
        {S("KSCODE"), ortam.KSCODE.trimmed().toInt()},
        {S("CASHIERCODE"), ortam.CashierCode.trimmed().toInt()},
        {S("ECRREGISTERCODE"), b.value(S("ECRREGISTERCODE")).toString()},
        {S("LASTECRUID"), b.value(S("LASTECRUID")).toString()},
        {S("EMQNO"), arg.strEMQNo},
        {S("NKAREGNO"), arg.strNKAKayitNo},
        {S("EMQACTIVATIONDATE"), arg.dtAktivasyonTarihi},
        {S("ISSEND"), 0},
        {S("RECEIVEDMSG"), QString()},
        {S("CONTROLGUID"), guid},
    };
    // A field missing from the form's row is written as 0 instead of null.
    const auto from = [&](const TSatir &src, const char *col, const char *field) {
        cols.append({S(col), src.value(S(field), 0)});
    };
    from(g, "DISCTOTAL", "DISCOUNTS_TOTAL");
    from(g, "DOCCANCELTOTAL", "DOC_CANCELLED_TOTAL");
    from(g, "ITMCANCELTOTAL", "ITEM_CANCELLED_TOTAL");
    from(g, "TOTALCANCELAMNT", "TOTAL_CANCELLED_AMOUNT");
    from(g, "GIFTCARDTOTAL", "GIFTCARDTOTAL");
    // The table shortens two of the prefixes that Belgeler uses: INVS becomes INV and DISPATCH
    // becomes DISP. The field INVSCANCELLEDCOUNT_ thus goes to the column INVCANCELCNT.
    const struct
    {
        const char *col, *prefix;
    } groups[] = {{"INV", "INVS"}, {"DISP", "DISPATCH"}, {"RTRN", "RTRN"}, {"FICHE", "FICHE"}};
    for (const auto &gr : groups) {
        const QString c = S(gr.col), p = S(gr.prefix);
        // The table spells only the invoice count ...COUNT.
        const QString cnt = c == S("INV") ? S("COUNT") : S("CNT");
        cols.append({c + cnt, b.value(p + S("COUNT_"), 0)});
        cols.append({c + S("CANCELCNT"), b.value(p + S("CANCELLEDCOUNT_"), 0)});
        cols.append({c + S("TOTAL"), b.value(p + S("TOTAL"), 0)});
        cols.append({c + S("VATTOTAL"), b.value(p + S("VATTOTAL"), 0)});
        cols.append({c + S("SPCTOTAL"), b.value(p + S("SPCTOTAL"), 0)});
        cols.append({c + S("SPCVATTOTAL"), b.value(p + S("SPCVATTOTAL"), 0)});
        cols.append({c + S("CANCELTOTAL"), b.value(p + S("CANCELLEDTOTAL_"), 0)});
        cols.append({c + S("NETTOTAL"), b.value(p + S("NETTOTAL"), 0)});
    }
    // Mind the names: the form has SALESSUMMARY in two pipelines. The one from Belgeler, the sales
    // of this Z, goes to DOCSUMMARY, while the column SALESSUMMARY further down takes the
    // cumulative one.
    from(b, "DOCSUMMARY", "SALESSUMMARY");
    from(b, "SALESCNT", "SALESCOUNT");
    from(o, "CASHAMNT", "CASH_");
    from(o, "CARDAMNT", "BANKCARD_");
    from(o, "CUSTOMERQUITY", "CUSTOMEREQUITY_");
    from(o, "POINTPYMNTAMNT", "POINT_");
    from(o, "CASHIN", "CASH_IN");
    from(o, "CASHOUT", "CASH_OUT");
    from(k, "SUMVATAMNT", "SUMVATAMNT");
    from(k, "SUMSPCVATAMNT", "SUMSPCVATAMNT");
    from(k, "SALESSUMMARY", "SALESSUMMARY");
    from(k, "RETURNSUMMARY", "RETURNSUMMARY");
    for (const char *zero : {"FIRSTDOCNUMBER", "LASTDOCNUMBER", "DOCCOUNTTOSEND", "RTRNCASHAMNT",
                             "RTRNCARDAMNT", "RTRNPOINTPYMNTAMNT"})
        cols.append({S(zero), 0});

    // Column list, parameter marks and values all come from the same list, so they cannot get out
    // of step. The parameters are keyed by column name, so a name may stand in cols only once; a
    // second entry would overwrite the first value.
    QStringList names, marks;
    SqlParams params;
    for (const auto &[name, value] : cols) {
        names << name;
        marks << QLatin1Char(':') + name;
        params.insert(name, value);
    }
    Transaction t(db);
    if (!t.IsActive())
        return db.LastError();
    if (!db.Exec(S("INSERT INTO BV_CLOSURE (%1) VALUES (%2)")
                     .arg(names.join(S(", ")), marks.join(S(", "))),
                 params, &error))
        return error.isEmpty() ? db.LastError() : error;
    if (!t.Commit())
        return db.LastError();
    return QString();
}

namespace {

// The common course of both reports; an empty result means success. An error raised before the
// print returns at once, so a Z whose closure could not be stored is not printed.
QString XZCalistir(Database &db, const TZRaporArgumanlari &arg, const TZRaporOrtami &ortam,
                   bool zRaporu)
{
    QString error;
    int zNo = 0;
    if (zRaporu && arg.iZNo > 0) {
        zNo = arg.iZNo;
    } else {
        zNo = ZNoGetir(&db, &error);
        if (!error.isEmpty()) {
            ShowWarningMessage(HataMetni(error));
            return error;
        }
        // Without a given number the Z report takes the one before the number ZNoGetir returns,
        // while the X report takes that number itself: if it returns 12, X reads the documents of
        // Z 12 and Z those of Z 11.
        if (zRaporu)
            zNo -= 1;
    }
    // The codes are stored as numbers: refuse before anything is read.
    if (zRaporu && !KapanisKodlariGecerliMi(ortam.KSCODE, ortam.CashierCode, &error))
        return error;
    TFormXZReport form;
    // The result is not looked at here. A failed read stops a Z through form.Eksik() when the
    // closure is to be written; an X report or a reprint goes on with the blocks that could be
    // read.
    form.Hazirla(db, zNo, zRaporu, arg, ortam);
    // With iZNo 0 the closure is written without a lookup. With a number it is written only when
    // that Z has no closure yet, so an ordinary reprint leaves the table alone.
    if (zRaporu && (arg.iZNo == 0 || !ZKapanisKaydiVarMi(db, zNo))) {
        // The caller shows the error; nothing prints.
        error = ZKapanisKaydiYaz(db, form, zNo, arg, ortam);
        if (!error.isEmpty())
            return error;
    }
    if (zRaporu)
        form.KasaBilgileriniHazirla(db, zNo, arg, ortam);
    else if (ortam.CashBoxModu) {
        // Empty arguments and the number -1 keep a closure GUID from being used, so no Z figures
        // can appear on an X report.
        TZRaporArgumanlari none;
        // The X report has no closure: only the identity.
        TZRaporOrtami o = ortam;
        form.KasaBilgileriniHazirla(db, -1, none, o);
    }
    // Stands after the write on purpose to be seen: boolYazdir false suppresses the paper, not the
    // closure record.
    if (zRaporu && !arg.boolYazdir)
        return QString();
    // Type 28 is the Z design, 27 the X design. The result of Bas is dropped, so a missing design
    // prints nothing and is not reported as an error, the closure being stored already.
    Bas(form.Rapor(), zRaporu ? 28 : 27);
    return QString();
}

} // namespace

QString ZRaporuCalistir(Database &db, const TZRaporArgumanlari &arg, const TZRaporOrtami &ortam)
{
    return XZCalistir(db, arg, ortam, true);
}

QString XRaporuCalistir(Database &db, const TZRaporArgumanlari &arg, const TZRaporOrtami &ortam)
{
    return XZCalistir(db, arg, ortam, false);
}

namespace {

QList<Alan> AylikGrupTanimi(const char *prefix, const char *label)
{
    // Picks by position from the list of ten: both counts, base, VAT, cancelled amount and net
    // amount.
    QList<Alan> all = GrupTanimi(prefix, label);
    // The monthly report has no special-VAT fields.
    return {all[0], all[1], all[2], all[3], all[8], all[9]};
}

// Declares the sales fields, plain or with returns deducted: the prefix RD_ and its suffix give
// RD_SALECOUNT_ with the alias "Satış Sayısı (İade Düşülmüş)". The static list keeps the names
// alive for the pointers in Alan, as in GrupTanimi.
QList<Alan> AylikSatisTanimi(const char *prefix, const char *suffix)
{
    static QList<QByteArray> keep;
    const auto add = [&](const char *field, char kind, const char *alias) {
        keep << (QByteArray(prefix) + field);
        const char *n = keep.last().constData();
        keep << (QByteArray(alias) + suffix);
        return Alan{n, kind, 0, keep.last().constData()};
    };
    return {add("SALECOUNT_", 'i', "Satış Sayısı"),
            add("SALECANCELLEDCOUNT_", 'i', "Satış İptal Sayısı"),
            add("SALETOTAL", 'f', "Satış Matrah Tutarı"),
            add("SALEVATTOTAL", 'f', "Satış KDV Tutarı"),
            add("SALECANCELLEDTOTAL_", 'f', "Satış İptal Tutarı"),
            add("SALENETTOTAL", 'f', "Satış Toplam Tutarı")};
}

// Writes the fields that AylikGrupTanimi declares. With the prefixes SALE and RD_SALE the same six
// suffixes give the names declared by AylikSatisTanimi, for example SALE plus COUNT_ is
// SALECOUNT_.
void AylikGrupAlanlari(TSatir &row, const QString &prefix, const Grup_ &g)
{
    row.insert(prefix + S("COUNT_"), g.count);
    row.insert(prefix + S("CANCELLEDCOUNT_"), g.cancelledCount);
    row.insert(prefix + S("TOTAL"), g.total);
    row.insert(prefix + S("VATTOTAL"), g.vatTotal);
    row.insert(prefix + S("CANCELLEDTOTAL_"), g.cancelledTotal);
    row.insert(prefix + S("NETTOTAL"), g.netTotal);
}

Pipeline KumulatifTanimi(const char *name)
{
    return Declare(name, {{"SUMVATAMNT", 'f', 0, "Kümülatif KDV Tutarı"},
                          {"RETURNSUMVATAMNT", 'f', 0, "Kümülatif İade KDV Tutarı"},
                          {"NETSUMVATAMNT", 'f', 0, "Kümülatif KDV Tutarı (İade Düşülmüş)"},
                          {"SALESSUMMARY", 'f', 0, "Kümülatif Satış Tutarı"},
                          {"RETURNSUMMARY", 'f', 0, "Kümülatif İade Tutarı"},
                          {"NETSALESSUMMARY", 'f', 0, "Kümülatif Satış Tutarı (İade Düşülmüş)"}});
}

// The six running totals over the completed documents, up to `until` when given.
bool KumulatifOku(Database &db, const QDateTime &until, TSatir &out)
{
    // until is exclusive; an invalid value means no limit. On a failed read out is left untouched,
    // so a caller that passes an empty row can tell failure by its still being empty.
    QList<TSatir> rows;
    SqlParams params;
    QString where = S("CANCELLED = 0");
    if (until.isValid()) {
        where += S(" AND DATE_ < :UNTIL");
        params.insert(S("UNTIL"), until);
    }
    if (!Oku(db,
             S("SELECT SUM(CASE WHEN TYPE_ IN %1 THEN VATAMNT ELSE 0 END) AS SUMVATAMNT, "
               "SUM(CASE WHEN TYPE_ IN %2 THEN VATAMNT ELSE 0 END) AS RETURNSUMVATAMNT, "
               "SUM(CASE WHEN TYPE_ IN %1 THEN NETTOTAL ELSE 0 END) AS SALESSUMMARY, "
               "SUM(CASE WHEN TYPE_ IN %2 THEN NETTOTAL ELSE 0 END) AS RETURNSUMMARY "
               "FROM BV_STFICHE XXNOLOCKXX WHERE %3")
                 .arg(QLatin1String(kSatisTipleri), QLatin1String(kIadeTipleri), where),
             params, rows))
        return false;
    const TSatir r = rows.value(0);
    const double vat = F(r, "SUMVATAMNT"), retVat = F(r, "RETURNSUMVATAMNT");
    const double sales = F(r, "SALESSUMMARY"), returns = F(r, "RETURNSUMMARY");
    out = {{S("SUMVATAMNT"), vat},
           {S("RETURNSUMVATAMNT"), retVat},
           {S("NETSUMVATAMNT"), vat - retVat},
           {S("SALESSUMMARY"), sales},
           {S("RETURNSUMMARY"), returns},
           {S("NETSALESSUMMARY"), sales - returns}};
    return true;
}

// Takes the pipeline by value, so the caller's declaration stays without rows.
void Ekle(report::ReportData &d, Pipeline p, const QList<TSatir> &rows)
{
    Fill(p, rows);
    d.Add(std::move(p));
}

// Has the same pipeline name as FisBasligi but other fields, EXP1 to EXP6 instead of LINE1 to
// LINE8. A design made for the X or Z report therefore does not find its header lines in the
// reports that use this one.
Pipeline BaslikAlti()
{
    Pipeline p;
    p.name = S("Fis_Basligi_Bilgileri");
    for (int i = 1; i <= 6; ++i)
        p.fields << PipelineField{S("EXP%1").arg(i), S("Fiş Başlığı %1").arg(i), FieldType::String,
                                  250, false};
    return p;
}

} // namespace

// Sums the documents of ilk to son, both included, into one row per day and Z number, and adds the
// running totals of today and of the period's end. After a failure the report still comes back
// with its pipelines declared; tamam, when given, tells whether all counted reads succeeded. The
// header lines are not among those.
TRaporTasarimi AylikZRaporu(Database &db, const QDate &ilk, const QDate &son,
                            const TZRaporOrtami &ortam, bool *tamam)
{
    TRaporTasarimi r;
    r.FormAdi = S("TformMonthlyZReportDesign");
    bool ok = true;

    QList<TSatir> header;
    Oku(db,
        S("SELECT EXP1, EXP2, EXP3, EXP4, EXP5, EXP6 FROM BV_HEADER XXNOLOCKXX "
          "WHERE TYPE_ = 0 ORDER BY LOGICALREF"),
        {}, header);
    Ekle(r.Veri, BaslikAlti(), header.mid(0, 1));

    QList<Alan> alanlar = {{"ONLYDATE", 'd', 0, "Tarih"}, {"ZNO", 'i', 0, "Z No"}};
    alanlar << AylikGrupTanimi("INVS", "Fatura") << AylikGrupTanimi("DISPATCH", "İrsaliye")
            << AylikGrupTanimi("RTRN", "İade") << AylikGrupTanimi("FICHE", "Sipariş");
    alanlar << QList<Alan>{{"KSCODE", 's', 50, "Kasa Kodu"},
                           {"CASHIERCODE", 's', 50, "Kasiyer Kodu"},
                           {"CASHIERNAME", 's', 200, "Kasiyer Açıklaması"},
                           {"REPORTDATE", 's', 50, "Rapor Tarihi"},
                           {"SHAMSIREPORTDATE", 's', 50, "Shamsi Rapor Tarihi"}};
    alanlar << AylikSatisTanimi("", "");
    alanlar << Alan{"ECRREGISTERCODE", 's', 50, "Kasa Sicil No / Mali Bellek Seri No"};
    alanlar << AylikSatisTanimi("RD_", " (İade Düşülmüş)");
    alanlar << QList<Alan>{{"UMICO_UNITPUANPRICE", 'f', 0, "Umico Nakit Ödenen Tutar (İade)"},
                           {"UMICO_SPENDPOINTAMOUNT", 'f', 0, "Umico İade Edilen Puan"},
                           {"TOPLAM_TAKSIT_TUTARI", 'f', 0, "Toplam Taksit Tutarı"}};
    Pipeline belgeler = DeclareList("Belgeler", alanlar);
    r.Yerlesik = Yerlesik(Tr("Aylık Z Raporu"), belgeler.name,
                          {S("ONLYDATE"), S("ZNO"), S("SALENETTOTAL"), S("RTRNNETTOTAL")});

    // until is midnight after the last day and is compared with less-than. A period from the 1st
    // to the 31st thus ends before the 1st of the next month at 00:00 and includes sales made late
    // on the last day.
    const QDateTime from(ilk, QTime(0, 0)), until(son.addDays(1), QTime(0, 0));
    QList<TSatir> rows;
    struct Gunluk
    {
        Grup_ g[6];
        double taksit = 0;
    };
    // The key sorts the rows by day and then by Z number. A Z that runs over midnight has a row on
    // each day, and two Z numbers on one day have a row each.
    std::map<std::pair<QDate, qint64>, Gunluk> days;
    // Summed by the database one day at a time over the date index.
    for (QDate day = ilk; ok && day <= son; day = day.addDays(1)) {
        QList<TSatir> sums;
        // A failed day clears ok and ends the loop through its condition.
        ok = Oku(db,
                 S("SELECT F.ZNO, F.TYPE_, F.CANCELLED, COUNT(*) AS CNT, "
                   "SUM(F.VATMATRAH) AS VATMATRAH, SUM(F.VATAMNT) AS VATAMNT, "
                   "SUM(F.NETTOTAL) AS NETTOTAL, "
                   "SUM((SELECT SUM(I.TOTAL) FROM BV_INSTALLLINE I XXNOLOCKXX "
                   "WHERE I.STFICHEREF = F.LOGICALREF)) AS TAKSIT "
                   "FROM BV_STFICHE F XXNOLOCKXX WHERE F.DATE_ >= :FROM AND F.DATE_ < :UNTIL "
                   "GROUP BY F.ZNO, F.TYPE_, F.CANCELLED"),
                 {{S("FROM"), QDateTime(day, QTime(0, 0))},
                  {S("UNTIL"), QDateTime(day.addDays(1), QTime(0, 0))}},
                 sums);
        for (const TSatir &d : sums) {
            const int cancelled = I(d, "CANCELLED");
            // A document of no group still makes its day and Z appear.
            Gunluk &g = days[{day, d.value(S("ZNO")).toLongLong()}];
            const int grp = Grup(I(d, "TYPE_"), cancelled);
            if (grp >= 0)
                g.g[grp].Ekle(d);
            // Kept apart from the groups: it covers every document not cancelled, returns and
            // waiting ones included, whereas Hazirla adds up the instalments of groups 0, 1 and 3.
            if (cancelled == 0 || cancelled == 2)
                g.taksit += F(d, "TAKSIT");
        }
    }
    QList<TSatir> ecrRows;
    if (ok)
        ok = Oku(db,
                 S("SELECT ECRREGISTERCODE FROM BV_STFICHE XXNOLOCKXX WHERE LOGICALREF = "
                   "(SELECT MAX(LOGICALREF) FROM BV_STFICHE XXNOLOCKXX WHERE DATE_ >= :FROM "
                   "AND DATE_ < :UNTIL AND CANCELLED = 0 AND ECRREGISTERCODE IS NOT NULL "
                   "AND ECRREGISTERCODE <> '')"),
                 {{S("FROM"), from}, {S("UNTIL"), until}}, ecrRows);
    // If a read failed, no day rows are made at all, so a month with days missing cannot pass for
    // a complete one.
    if (ok) {
        const QString ecr = ecrRows.value(0).value(S("ECRREGISTERCODE")).toString();
        const QString dates =
            FormatSettings::DateToStr(ilk) + S(" - ") + FormatSettings::DateToStr(son);
        const QString shamsi = ShamsiTariheCevir(ilk) + S(" - ") + ShamsiTariheCevir(son);
        for (const auto &[key, day] : days) {
            TSatir row{{S("ONLYDATE"), QDateTime(key.first, QTime(0, 0))},
                       {S("ZNO"), key.second},
                       {S("KSCODE"), ortam.KSCODE},
                       {S("CASHIERCODE"), ortam.CashierCode},
                       {S("CASHIERNAME"), ortam.CashierName},
                       {S("REPORTDATE"), dates},
                       {S("SHAMSIREPORTDATE"), shamsi},
                       {S("ECRREGISTERCODE"), ecr},
                       {S("UMICO_UNITPUANPRICE"), 0.0},
                       {S("UMICO_SPENDPOINTAMOUNT"), 0.0},
                       {S("TOPLAM_TAKSIT_TUTARI"), day.taksit}};
            AylikGrupAlanlari(row, S("INVS"), day.g[0]);
            AylikGrupAlanlari(row, S("DISPATCH"), day.g[1]);
            AylikGrupAlanlari(row, S("RTRN"), day.g[2]);
            AylikGrupAlanlari(row, S("FICHE"), day.g[3]);
            // Sales are groups 0, 1 and 3. Invoices of 1000 in 10 documents, dispatch notes of 200
            // in 2 and one order of 50 give SALENETTOTAL 1250 and SALECOUNT_ 13.
            Grup_ sale;
            for (int i : {0, 1, 3}) {
                sale.count += day.g[i].count;
                sale.cancelledCount += day.g[i].cancelledCount;
                sale.total += day.g[i].total;
                sale.vatTotal += day.g[i].vatTotal;
                sale.cancelledTotal += day.g[i].cancelledTotal;
                sale.netTotal += day.g[i].netTotal;
            }
            const Grup_ &ret = day.g[2];
            // Starts from the sales and takes off the returns, the counts as well: with 3 returns
            // over 150, the example above gives RD_SALENETTOTAL 1100 and RD_SALECOUNT_ 10. More
            // returns than sales on a day give negative figures.
            Grup_ rd = sale;
            rd.count -= ret.count;
            rd.cancelledCount -= ret.cancelledCount;
            rd.total -= ret.total;
            rd.vatTotal -= ret.vatTotal;
            rd.cancelledTotal -= ret.cancelledTotal;
            rd.netTotal -= ret.netTotal;
            AylikGrupAlanlari(row, S("SALE"), sale);
            AylikGrupAlanlari(row, S("RD_SALE"), rd);
            rows << row;
        }
    }
    Ekle(r.Veri, belgeler, rows);

    TSatir genel, donemSonu;
    // The call stands before && ok, so both totals are read even after an earlier failure; the
    // other way round they would be skipped. The first call has no limit, the second stops at the
    // end of the period.
    ok = KumulatifOku(db, {}, genel) && ok;
    ok = KumulatifOku(db, until, donemSonu) && ok;
    Ekle(r.Veri, KumulatifTanimi("Genel_Kumulatif_Toplamlar"),
         genel.isEmpty() ? QList<TSatir>{} : QList<TSatir>{genel});
    Ekle(r.Veri, KumulatifTanimi("Donem_Sonu_Kumulatif_Toplamlar"),
         donemSonu.isEmpty() ? QList<TSatir>{} : QList<TSatir>{donemSonu});
    Pipeline box = FiscalBox();
    // Outside cash box mode the pipeline is added without a row, so a design can still name its
    // fields.
    if (ortam.CashBoxModu)
        KasaKimliginiDoldur(box, ortam.Kasa);
    r.Veri.Add(std::move(box));
    if (tamam)
        *tamam = ok;
    return r;
}

QString AylikZRaporuCalistir(Database &db, const QDate &ilk, const QDate &son,
                             const TZRaporOrtami &ortam)
{
    // tamam is not asked for and the result of Bas is dropped, so the returned text is empty
    // whether or not something was printed.
    Bas(AylikZRaporu(db, ilk, son, ortam), 30);
    return QString();
}

// Builds the control tape from two in-memory tables, its header and its documents. Either table
// may be null; its pipeline then has no rows. Unlike the monthly report, it fills the box identity
// without asking for CashBoxModu.
TRaporTasarimi KontrolBandiRaporu(const QStringList &baslik, const MemTable *tape,
                                  const MemTable *data, const TZRaporOrtami &ortam)
{
    TRaporTasarimi r;
    r.FormAdi = S("TformCashboxControlTape");
    Pipeline head = BaslikAlti();
    head.fields << PipelineField{S("KSCODE"), S("Kasa Kodu"), FieldType::String, 50, false}
                << PipelineField{S("CASHIERCODE"), S("Kasiyer Kodu"), FieldType::String, 50, false}
                << PipelineField{S("BRANCHCODE"), S("Şube Kodu"), FieldType::String, 50, false};
    QVariantList line;
    // value(i) gives empty text when fewer than six header lines are passed. The six places must
    // be filled even so, because the till, cashier and branch codes that follow are matched to
    // their fields by position.
    for (int i = 0; i < 6; ++i)
        line << baslik.value(i);
    line << ortam.KSCODE << ortam.CashierCode << QString::number(ortam.BRANCH);
    head.rows << line;
    r.Veri.Add(std::move(head));
    Pipeline box = FiscalBox();
    KasaKimliginiDoldur(box, ortam.Kasa);
    r.Veri.Add(std::move(box));

    Pipeline th = Declare("ControlTapeHeader", {{"RecId", 'i', 0, nullptr},
                                                {"documents_quantity", 'i', 0, nullptr},
                                                {"shift_number", 'i', 0, nullptr},
                                                {"shiftOpenAtUtc", 'd', 0, nullptr},
                                                {"shiftCloseAtUtc", 'd', 0, nullptr},
                                                {"createdAtUtc", 'd', 0, nullptr}});
    Pipeline td = Declare("ControlTapeData", {{"RecId", 'i', 0, nullptr},
                                              {"type", 's', 50, nullptr},
                                              {"number", 'i', 0, nullptr},
                                              {"item_count", 'i', 0, nullptr},
                                              {"total_sum", 'f', 0, nullptr},
                                              {"total_vat", 'f', 0, nullptr},
                                              {"document_id", 's', 200, nullptr},
                                              {"short_document_id", 's', 100, nullptr},
                                              {"delivered", 'i', 0, nullptr},
                                              {"createdAtUtc", 'd', 0, nullptr},
                                              {"delivered_str", 's', 50, nullptr},
                                              {"type_str", 's', 50, nullptr}});
    // Copies by field name, so the table's columns may stand in any order and may include others.
    // RecId is numbered from 1 here and not taken from the table, and a field for which the table
    // has no column becomes null.
    const auto copy = [](Pipeline &p, const MemTable *t) {
        if (!t)
            return;
        for (int row = 0; row < t->RecordCount(); ++row) {
            QVariantList out;
            for (const PipelineField &f : p.fields) {
                const int c = t->FieldIndex(f.name);
                out << (f.name == QLatin1String("RecId") ? QVariant(row + 1)
                        : c >= 0                         ? AsType(t->ValueAt(row, c), f.type)
                                                         : QVariant());
            }
            p.rows << out;
        }
    };
    copy(th, tape);
    copy(td, data);
    r.Veri.Add(std::move(th));
    r.Veri.Add(std::move(td));
    r.Yerlesik = Yerlesik(Tr("Kontrol Bandı"), S("ControlTapeData"),
                          {S("type"), S("number"), S("total_sum")});
    return r;
}

QString KontrolBandiCalistir(const QStringList &baslik, const MemTable *tape, const MemTable *data,
                             const TZRaporOrtami &ortam)
{
    Bas(KontrolBandiRaporu(baslik, tape, data, ortam), 29);
    return QString();
}

// Puts the terminal's message, the header lines and a footer into a report without touching the
// database. The message is cut to the 30000 characters its field declares.
TRaporTasarimi KrediKartiGunSonuRaporu(int ksCode, int cashierCode, int branch,
                                       const QDateTime &date, const QString &metin,
                                       const QStringList &baslik, const QString &altBilgi)
{
    TRaporTasarimi r;
    r.FormAdi = S("TformCreditCardEndDayDesign");
    Pipeline main = Declare("KrediKartGunsonu", {{"KSCODE", 'i', 0, "Kasa Kodu"},
                                                 {"CASHIERCODE", 'i', 0, "Kasiyer Kodu"},
                                                 {"BRANCHCODE", 'i', 0, "İşyeri No"},
                                                 {"DATE_", 'd', 0, "Belge Tarihi"},
                                                 {"GELENMESAJ", 's', 30000, "Gelen Mesaj"}});
    main.rows << QVariantList{ksCode, cashierCode, branch, date, metin.left(30000)};
    Pipeline head = FisBasligi("Açıklama", 40);
    head.rows << QVariantList{};
    // The row needs eight values to match the eight declared fields: the first six come from
    // baslik, with empty text where the list is shorter, and the last two are empty.
    for (int i = 0; i < 8; ++i)
        head.rows[0] << (i < 6 ? QVariant(baslik.value(i)) : QVariant(QString()));
    Pipeline end = FisBasligi("Açıklama", 40);
    // Renamed because FisBasligi gives the header and the footer the same pipeline name, and
    // designs find a pipeline by its name.
    end.name = S("Fis_Sonu_Bilgileri");
    end.rows << QVariantList{altBilgi,  QString(), QString(), QString(),
                             QString(), QString(), QString(), QString()};
    // The shipped roll layout: header lines, the till, the terminal's text
    // growing over pages, the footer.
    report::TemplateResult t = report::BuiltInLayout(S("cardendofday"));
    // When the shipped template cannot be built, a plain layout with the message alone takes its
    // place, so the report has a built-in layout either way.
    if (t.report)
        r.Yerlesik = *t.report;
    else
        r.Yerlesik = Yerlesik(Tr("Banka Günsonu"), main.name, {S("GELENMESAJ")});
    // The moves come last, since the fallback layout above reads main.name.
    r.Veri.Add(std::move(main));
    r.Veri.Add(std::move(head));
    r.Veri.Add(std::move(end));
    return r;
}

// Passes false for the default-design check, which the other prints in this code leave on. The
// result tells whether the chooser was called; it is false when no design is stored.
bool KrediKartiGunSonuBas(TRaporTasarimi rapor)
{
    return Bas(std::move(rapor), 16, false);
}
