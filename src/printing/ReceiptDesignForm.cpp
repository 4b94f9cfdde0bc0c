/*
 * Prepares the data that a receipt design prints: a set of named pipelines, with Fisler for the
 * receipt head and others for lines, payments, VAT, serial numbers, customer and instalments. The
 * definition functions declare their fields and links, and Bosalt registers them empty.
 * FisDizaynVerileriniHazirla then reads the receipt query by query, adds the columns made in code,
 * exchanges Turkish letters when asked and replaces each empty pipeline by a filled one. Rows are
 * looked up by column name throughout, so SQL aliases, inserted keys and declared fields must
 * agree. FisDizaynAyarlariniOku supplies the settings from the session.
 */
#include "ReceiptDesignForm.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>
#include <QHash>
#include <QUuid>

#include "CurrencyLookups.h"
#include "DateUtils.h"
#include "DocumentNumbers.h"
#include "FormRows.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "db/Database.h"
#include "db/Query.h"

using report::Pipeline;
using report::PipelineField;

namespace {

using namespace formrows;

// The master's field first, the detail's second: a detail row belongs to the receipt whose
// LOGICALREF equals its STFICHEREF.
const QPair<QString, QString> kFisLink{QStringLiteral("LOGICALREF"), QStringLiteral("STFICHEREF")};

// The head of the receipt and the master that most other pipelines name in their link. Many fields
// have no column of that name in the query: SUBTOTAL, the _DISPLAY amounts, TYPE_, DOCSTATE,
// NETTOTALYAZI and others are inserted by FisDizaynVerileriniHazirla, so renaming one means
// changing both places.
Pipeline FislerTanimi()
{
    return Declare("Fisler",
                   {{"LOGICALREF", 'i', 0, "Referans", true},
                    {"LOGOCRMREF", 'i', 0, "CRM Referansı", true},
                    {"FIRMNR", 'i', 0, "Firma No", false},
                    {"PERIODNR", 'i', 0, "Dönem No", false},
                    {"BRANCH", 'i', 0, "İşyeri", false},
                    {"WHOUSE", 'i', 0, "Ambar", false},
                    {"FACTORY", 'i', 0, "Fabrika", false},
                    {"DEPARTMENT", 'i', 0, "Bölüm", false},
                    {"KSCODE", 's', 5, "Kasa Kodu", false},
                    {"DATE_", 'd', 0, "Belge Tarihi", false},
                    {"TYPE_", 's', 32, "Belge Tipi", false},
                    {"DOCSTATE", 's', 7, "Belge Durumu", false},
                    {"STARTTIME", 's', 8, "Başlangıç Saati", false},
                    {"STOPTIME", 's', 8, "Bitiş Saati", false},
                    {"CUSTCARDNO", 's', 20, "Müşteri Kart No", false},
                    {"TOTALDISCOUNTS", 'f', 0, "İndirimler Toplamı", false},
                    {"TOTALDISCOUNTS_DISPLAY", 'f', 0, "Dövizli İndirimler Toplamı", false},
                    {"VATAMNT", 'f', 0, "KDV Tutarı", false},
                    {"VATMATRAH", 'f', 0, "KDV Hariç Tutar", false},
                    {"NETTOTAL", 'f', 0, "Net Toplam Tutar", false},
                    {"POINTEARN", 'f', 0, "Kazanılan Puan", false},
                    {"POINTEARNTOTAL", 'f', 0, "Kazanılan Puan Tutarı", false},
                    {"POINTSPEND", 'f', 0, "Harcanan Puan", false},
                    {"POINTSPENDTOTAL", 'f', 0, "Harcanan Puan Tutarı", false},
                    {"DOCNO", 's', 20, "Belge No", false},
                    {"FICHENO", 'i', 0, "Fiş No", false},
                    {"SALESMANCODE", 's', 25, "Satıcı Kodu", false},
                    {"SALESMANNAME", 's', 50, "Satıcı Adı", false},
                    {"SUBTOTAL", 'f', 0, "Ara Toplam", false},
                    {"CASHIERCODE", 's', 5, "Kasiyer Kodu", false},
                    {"CASHIERNAME", 's', 25, "Kasiyer Açıklaması", false},
                    {"FICHEBARCODE", 's', 16, "Fiş Barkodu", false},
                    {"SHAMSIDATE", 's', 20, "Shamsi Belge Tarihi", false},
                    {"PAYPLANCODE", 's', 20, "Ödeme Plan Kodu", false},
                    {"PAYPLANDEF", 's', 50, "Ödeme Plan Açıklaması", false},
                    {"INSTALLMENTCNT", 'i', 0, "Taksit Sayısı", false},
                    {"DIVNAME", 's', 100, "İşyeri Adı", false},
                    {"NETTOTALYAZI", 's', 400, "Net Toplam Tutar (Yazı İle)", false},
                    {"USERDESCRIPTION", 's', 500, "Kullanıcı Açıklaması", false},
                    {"TOTALSURCHARGE", 'f', 0, "Masraflar Toplamı", false},
                    {"TOTALNETAMNT", 'f', 0, "Toplam Satış Miktarı", false},
                    {"CLIENTAMNTOLD", 'f', 0, "Cari Bakiye (Önceki)", false},
                    {"CLIENTAMNTNEW", 'f', 0, "Cari Bakiye (Güncel)", false},
                    {"CARDNORELATION", 's', 20, "Müşteri Bağlantısı", true},
                    {"RECEIPTNR", 's', 20, "Fatura No", false},
                    {"EXPLANATION", 's', 150, "Açıklama", false},
                    {"CONTROLGUID", 's', 50, "Guid", false},
                    {"NETTOTAL_DISPLAY", 'f', 0, "Dövizli Net Toplam Tutar", false},
                    {"SUBTOTAL_DISPLAY", 'f', 0, "Dövizli Ara Toplam", false},
                    {"LOCALCURRCODE", 's', 10, "Yerel Döviz Kodu", false},
                    {"LOCALCURRRATE", 'f', 0, "Yerel Döviz Kuru", false},
                    {"VATAMNT_DISPLAY", 'f', 0, "Dövizli KDV Tutarı", false},
                    {"VATMATRAH_DISPLAY", 'f', 0, "Dövizli KDV Hariç Tutar", false},
                    {"FICHEBARCODE2", 's', 14, "Fiş Barkodu 2", false},
                    {"REPVATMATRAH", 'f', 0, "KDV Hariç Tutar (Yuvarlamasız)", false},
                    {"REPVATAMNT", 'f', 0, "KDV Tutarı (Yuvarlamasız)", false},
                    {"ZNO", 'i', 0, "Z No", false},
                    {"ECRUID", 's', 64, "Yazar Kasa Belge Kimliği", false},
                    {"ECRREGISTERCODE", 's', 20, "Yazar Kasa Sicil No", false},
                    {"TOKENQRCODE", 's', 200, "Token QR Kodu", false},
                    {"ECRFICHENO", 'i', 0, "Yazar Kasa Fiş No", false},
                    {"LASTDOCPRINTDESCR", 's', 400, "Son Fiş Yazdır Açıklaması", false},
                    {"CASHTOTAL", 'f', 0, "Nakit Ödenen", false},
                    {"BANKCARDTOTAL", 'f', 0, "Banka Kredi Kartı Ödenen", false},
                    {"CUSTOMERCHECKTOTAL", 'f', 0, "Müşteri Çeki ile Ödenen", false},
                    {"CUSTOMEREQUITYTOTAL", 'f', 0, "Müşteri Senedi ile Ödenen", false},
                    {"POINTTOTAL", 'f', 0, "Puan ile Ödenen", false},
                    {"GIFTCHEQUETOTAL", 'f', 0, "Yemek Çeki ile Ödenen", false},
                    {"ONCREDITTOTAL", 'f', 0, "Açık Hesap Ödenen", false},
                    {"ORDERONCREDITTOTAL", 'f', 0, "Sipariş Açık Hesap Ödenen", false},
                    {"GIBQRCODE", 's', 800, "GIBQRCODE", false},
                    {"ADDTAXAMOUNT", 'f', 0, "Ek Vergi Tutarı", false}});
}

// TYPE_ is the readable payment kind here. The numeric kind is read under the alias PAYTYPE so
// that the two do not meet under one name.
Pipeline OdemelerTanimi()
{
    return Declare("Odemeler",
                   {{"STFICHEREF", 'i', 0, "Fiş Referansı", true},
                    {"TYPE_", 's', 18, "Ödeme Tipi", false},
                    {"TOTAL", 'f', 0, "Tutar", false},
                    {"CURTOTAL", 'f', 0, "Dövizli Tutar", false},
                    {"CURRCODE", 's', 10, "Döviz Kodu", false},
                    {"TRANSCURRRATE", 'f', 0, "Döviz Kuru", false},
                    {"CHANGETOTAL", 'f', 0, "Para Üstü Tutarı", false},
                    {"XCHANGETOTAL", 's', 50, "Para Üstü", false},
                    {"PAIDTOTAL", 'f', 0, "Ödenen tutar", false},
                    {"BNACCCODE", 's', 25, "Banka Hesap Kodu", false},
                    {"BNACCDESCR", 's', 50, "Banka Hesap Açıklaması", false},
                    {"POSACQID", 's', 10, "POS Banka Kodu", false},
                    {"POSAUTHCODE", 's', 10, "POS Onay Kodu", false},
                    {"POSBATCHNUM", 's', 10, "POS Grup No", false},
                    {"POSCARDTYPE", 's', 4, "POS Kart Tipi", false},
                    {"POSINSTCNT", 'i', 0, "POS Taksit Sayısı", false},
                    {"POSTERMINALID", 's', 10, "POS Terminal No", false},
                    {"POSISSUERID", 's', 10, "POS Kart Bankası", false},
                    {"EFTPOSBNACCDESCR", 's', 50, "EFT POS Banka Hesap Açıklaması", false}},
                   QStringLiteral("Fisler"), {kFisLink});
}

// Discounts and charges given on the receipt as a whole, one row per line of types 10 to 14;
// discounts on a single item stay among the receipt lines.
Pipeline IndirimTanimi()
{
    return Declare("Belge_Alti_Indirimleri",
                   {{"STFICHEREF", 'i', 0, "Fiş Referansı", true},
                    {"TOTAL", 'f', 0, "Belge Altı İndirimi", false},
                    {"DISCTYPE_", 's', 50, "Belge Altı İndirim Tipi", false},
                    {"DISC1", 'f', 0, "Belge Altı İndirim Oranı", false},
                    {"TOTAL_DISPLAY", 'f', 0, "Dövizli Belge Altı İndirimi", false},
                    {"DISC1CODE", 's', 20, "Belge Altı İndirim ÖzelKodu", false}},
                   QStringLiteral("Fisler"), {kFisLink});
}

// Linked by card number instead of receipt number: CARDNORELATION is CUSTCARDNO on the receipt
// side and CARDNO on the customer side. When letters are exchanged both sides have to go through
// it, otherwise a card number containing such a letter would no longer match.
Pipeline MusteriTanimi()
{
    return Declare("Musteri_Bilgileri",
                   {{"LOGOCRMREF", 'i', 0, "CRM Referansı", true},
                    {"CARDNO", 's', 20, "Kart No", false},
                    {"NAME_", 's', 50, "Adı", false},
                    {"SURNAME", 's', 50, "Soyadı", false},
                    {"TAXOFFICE", 's', 50, "Vergi Dairesi", false},
                    {"TAXNR", 's', 30, "Vergi No", false},
                    {"RSD_ADDR", 's', 100, "Ev Adresi", false},
                    {"RSD_TWN", 's', 40, "Ev İlçe", false},
                    {"RSD_CTY", 's', 40, "Ev İl", false},
                    {"RSD_CNTRY", 's', 40, "Ev Ülke", false},
                    {"DLVRY_ADDR", 's', 100, "Teslimat Adresi", false},
                    {"DLVRY_TWN", 's', 40, "Teslimat İlçe", false},
                    {"DLVRY_CTY", 's', 40, "Teslimat İl", false},
                    {"DLVRY_CNTRY", 's', 40, "Teslimat Ülke", false},
                    {"RSD_MOBILETEL", 's', 20, "Ev Cep Telefonu", false},
                    {"RSD_MOBILETEL2", 's', 20, "Ev Cep Telefonu 2", false},
                    {"RSD_MOBILETEL3", 's', 20, "Ev Cep Telefonu 3", false},
                    {"DLVRY_MOBILETEL", 's', 20, "Teslimat Cep Telefonu", false},
                    {"DLVRY_MOBILETEL2", 's', 20, "Teslimat Cep Telefonu 2", false},
                    {"DLVRY_MOBILETEL3", 's', 20, "Teslimat Cep Telefonu 3", false},
                    {"CARDNORELATION", 's', 20, "Müşteri Bağlantısı", true},
                    {"EMAILADDR", 's', 50, "E-Posta Adresi", false}},
                   QStringLiteral("Fisler"),
                   {{QStringLiteral("CARDNORELATION"), QStringLiteral("CARDNORELATION")}});
}

// The printed lines and the item lines share most columns.
Pipeline SatirTanimi(bool kalemSatirlari)
{
    Pipeline p =
        Declare(kalemSatirlari ? "Fis_Satirlari_Ind_Masraf_Haric" : "Fis_Satirlari",
                {{"LOGICALREF", 'i', 10, "Satır Referansı", true},
                 {"STFICHEREF", 'i', 0, "Fiş Referansı", true},
                 {"LINETYPE", 'i', 0, "Satır Tipi No", true},
                 {"LINETYPE_", 's', 8, "Satır Tipi", false},
                 {"UNITCODE", 's', 10, "Birimi", false},
                 {"BARCODE", 's', 20, "Barkod", false},
                 {"SALESMANCODE", 's', 25, "Satıcı Kodu", false},
                 {"SALESMANNAME", 's', 50, "Satıcı Adı", false},
                 {"VATDEPCODE", 's', 2, "KDV Departman Kodu", false},
                 {"VAT", 'f', 0, "KDV Oranı", false},
                 {"NETAMOUNT", 'f', 0, "Miktar", false},
                 {"PRICE", 'f', 0, "Fiyat", false},
                 {"CURRSELLPRICE", 'f', 0, "Dövizli Fiyat", false},
                 {"SELLCURRCODE", 's', 10, "Döviz Kodu", false},
                 {"SELLCURRRATE", 'f', 0, "Döviz Kuru", false},
                 {"TOTAL", 'f', 0, "Toplam Tutar", false},
                 {"CURRTOTAL", 'f', 0, "Dövizli Toplam Tutar", false},
                 {"NETTOTAL_", 'f', 0, "Net Toplam Tutar", false},
                 {"CURRNETTOTAL_", 'f', 0, "Dövizli Net Toplam Tutar", false},
                 {"VATMATRAH", 'f', 0, "KDV Matrahı", false},
                 {"VATAMNT", 'f', 0, "KDV Tutarı", false},
                 {"DISC1", 'f', 0, "İndirim Oranı", false},
                 {"DISC1CODE", 's', 16, "İndirim Özel Kodu", false},
                 {"TRANSCODE", 's', 16, "Hareket Özel Kodu", false},
                 {"ITEMCODE", 's', 20, "Malzeme/Varyant Kodu", false},
                 {"ITEMNAME", 's', 50, "Malzeme/Varyant Açıklaması", false},
                 {"ITMVRNTNAME", 's', 50, "Malzeme/Varyant Açıklaması 1", false},
                 {"ITEMNAME1", 's', 50, "Malzeme Açıklaması 2", false},
                 {"ITEMNAME2", 's', 50, "Malzeme Açıklaması 3", false},
                 {"ITEMNAMESALT", 's', 50, "Malzeme Açıklaması (Salt)", false},
                 {"ITEMSERIALNO", 's', 100, "Seri No", false},
                 {"RYNCODE", 's', 16, "Reyon Kodu", false},
                 {"GRPCODE", 's', 24, "Grup Kodu", false},
                 {"ITEMREF", 'i', 0, "Malzeme/Varyant Referansı", false},
                 {"ITMSPECODE1", 's', 10, "Özel Kod 1", false},
                 {"ITMSPECODE2", 's', 10, "Özel Kod 2", false},
                 {"ITMSPECODE3", 's', 10, "Özel Kod 3", false},
                 {"ITMSPECODE4", 's', 10, "Özel Kod 4", false},
                 {"ITMSPECODE5", 's', 10, "Özel Kod 5", false},
                 {"CONVFACT1", 'f', 0, "Çevrim Katsayısı 1", false},
                 {"CONVFACT2", 'f', 0, "Çevrim Katsayısı 2", false},
                 {"MAINUNITCODE", 's', 10, "Ana Birim", false},
                 {"REPVATMATRAH", 'f', 0, "KDV Matrahı (Yuvarlamasız)", false},
                 {"REPVATAMNT", 'f', 0, "KDV Tutarı (Yuvarlamasız)", false},
                 {"REPNETTOTAL", 'f', 0, "Net Toplam Tutar (Yuvarlamasız)", false},
                 {"REPCURRNETTOTAL", 'f', 0, "Dövizli Net Toplam Tutar (Yuvarlamasız)", false}},
                QStringLiteral("Fisler"), {kFisLink});
    // The item lines differ from the printed lines in four columns: two name variants go, the
    // discount amount and the carried-forward total come in. The row values are made for both
    // alike in SatirDegerleri; the declaration decides which of them a design is offered.
    if (kalemSatirlari) {
        p.fields.removeAt(p.FieldIndex(QStringLiteral("ITMVRNTNAME")));
        p.fields.removeAt(p.FieldIndex(QStringLiteral("ITEMNAMESALT")));
        // The position is looked up again for each change, because removing or inserting a field
        // shifts those behind it. The neighbour named here must exist in the shared list above.
        p.fields.insert(p.FieldIndex(QStringLiteral("DISC1")) + 1,
                        PipelineField{QStringLiteral("DISCTOTAL"), QStringLiteral("İndirim Tutarı"),
                                      FieldType::Float, 0, false});
        p.fields.insert(p.FieldIndex(QStringLiteral("MAINUNITCODE")) + 1,
                        PipelineField{QStringLiteral("NAKLIYEKUN"), QStringLiteral("Nakli Yekün"),
                                      FieldType::Float, 0, false});
    }
    return p;
}

// Declared twice, once under the printed lines and once under the item lines, which is why the
// master is a parameter. Two links are needed: the serial number belongs to a line (STLINEREF to
// LOGICALREF) and to its receipt.
Pipeline SeriTanimi(const char *name, const char *master)
{
    return Declare(name,
                   {{"STLINEREF", 'i', 0, "Satır Referansı", true},
                    {"STFICHEREF", 'i', 0, "Fiş Referansı", true},
                    {"ITEMCODE", 's', 25, "Malzeme Kodu", true},
                    {"ITEMNAME", 's', 50, "Malzeme Açıklaması", true},
                    {"SERIALNO", 's', 101, "Malzeme Seri No", false}},
                   QString::fromLatin1(master),
                   {{QStringLiteral("LOGICALREF"), QStringLiteral("STLINEREF")},
                    {QStringLiteral("STFICHEREF"), QStringLiteral("STFICHEREF")}},
                   false);
}

// The point values do not come from the database: the query delivers the receipt reference and the
// amounts are inserted from the call's arguments, under upper-case keys.
Pipeline PuanTanimi()
{
    return Declare("PuanBilgisi",
                   {{"KazanilanPuan", 'f', 0, "Kazanılan Puan", false},
                    {"KazanilanPuanTL", 'f', 0, "Kazanılan Puan TL", false},
                    {"MevcutPuan", 'f', 0, "Mevcut Puan", false},
                    {"MevcutPuanTL", 'f', 0, "Mevcut Puan TL", false},
                    {"ToplamPuan", 'f', 0, "Toplam Puan", false},
                    {"ToplamPuanTL", 'f', 0, "Toplam Puan TL", false},
                    {"STFICHEREF", 'i', 0, "Fiş Referansı", true}},
                   QStringLiteral("Fisler"), {kFisLink});
}

// Has no master and no link, so its rows stand on their own; the query already limits them to the
// one receipt. The total and the number of instalments are repeated on every row.
Pipeline TaksitTanimi()
{
    return Declare(
        "Taksit_Bilgileri",
        {{"TOPLAM_TAKSIT_TUTARI", 'f', 0, "Toplam Taksit Tutarı", false},
         {"TOPLAM_TAKSIT_SAYISI", 'i', 0, "Toplam Taksit Sayısı", false},
         {"TOTAL", 'f', 0, "Taksit Tutarı", false},
         {"DUEDATE", 'd', 0, "Vade Tarihi", false},
         {"LINENR", 'l', 0, "Taksit Satır No.", false},
         {"TAKSIT_NO", 's', 107, "Taksit Numarası", false},
         {"TOPLAM_TAKSIT_TUTARIYAZI", 's', 400, "Toplam Taksit Tutarı (Yazı İle)", false},
         {"TOTALYAZI", 's', 400, "Taksit Tutarı (Yazı İle)", false}},
        {}, {}, false);
}

// One row per VAT rate and department. Each of the six sums has a _DISPLAY twin in the local
// currency, which is not read but calculated after the query.
Pipeline KdvTanimi()
{
    return Declare(
        "KDV_Toplam_Bilgileri",
        {{"STFICHEREF", 'i', 0, "Fiş Referansı", true},
         {"VAT", 'f', 0, "Kdv Oranı", false},
         {"VATDEPCODE", 's', 2, "Departman Kodu", false},
         {"DESCRIPTION", 's', 20, "Departman Açıklaması", false},
         {"SUMVATMATRAH", 'f', 0, "KDV Matrahı", false},
         {"SUMVATAMNT", 'f', 0, "KDV Tutarı", false},
         {"SUMVATAMNTVATMATRAH", 'f', 0, "Toplam Tutarı", false},
         {"SUMVATMATRAH_DISPLAY", 'f', 0, "Dövizli KDV Matrahı", false},
         {"SUMVATAMNT_DISPLAY", 'f', 0, "Dövizli KDV Tutarı", false},
         {"SUMVATAMNTVATMATRAH_DISPLAY", 'f', 0, "Dövizli Toplam Tutarı", false},
         {"REPSUMVATMATRAH", 'f', 0, "KDV Matrahı (Yuvarlamasız)", false},
         {"REPSUMVATAMNT", 'f', 0, "KDV Tutarı (Yuvarlamasız)", false},
         {"REPSUMVATAMNTVATMATRAH", 'f', 0, "Toplam Tutarı (Yuvarlamasız)", false},
         {"REPSUMVATMATRAH_DISPLAY", 'f', 0, "Dövizli KDV Matrahı (Yuvarlamasız)", false},
         {"REPSUMVATAMNT_DISPLAY", 'f', 0, "Dövizli KDV Tutarı (Yuvarlamasız)", false},
         {"REPSUMVATAMNTVATMATRAH_DISPLAY", 'f', 0, "Dövizli Toplam Tutarı (Yuvarlamasız)", false}},
        QStringLiteral("Fisler"), {kFisLink});
}

// The order of these twelve fields matters: the single row is later given as a plain list of
// values, not by name. A field inserted here without the same change there would shift the values
// behind it.
Pipeline KasaTanimi()
{
    return Declare("Token_FiscalBox",
                   {{"RecId", 'i', 0, "Kayıt No", true},
                    {"cashbox_tax_number", 's', 50, "Kasa Vergi No", false},
                    {"company_tax_number", 's', 50, "Firma Vergi No", false},
                    {"company_name", 's', 50, "Firma Adı", false},
                    {"object_tax_number", 's', 50, "İşyeri Vergi No", false},
                    {"object_address", 's', 200, "İşyeri Adresi", false},
                    {"object_name", 's', 50, "İşyeri Adı", false},
                    {"cashbox_factory_number", 's', 50, "Kasa Seri No", false},
                    {"cashregister_factory_number", 's', 50, "Yazar Kasa Seri No", false},
                    {"cashregister_model", 's', 50, "Yazar Kasa Modeli", false},
                    {"qr_code_url", 's', 50, "QR Adresi", false},
                    {"firmware_version", 's', 50, "Yazılım Sürümü", false}});
}

// A missing column, a NULL and a text that is no number all come out as 0. Where NULL has to be
// kept apart from 0, the code asks IsNull on the raw value instead.
double D(const Satir &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toDouble();
}

// Keeps a point field empty on receipts that earned nothing, where a 0 would otherwise be printed.
QVariant NullWhenZero(const QVariant &v)
{
    return v.isNull() || v.toDouble() == 0 ? QVariant() : QVariant(v.toDouble());
}

// Stricter than NullWhenZero: a negative balance is left empty too.
QVariant NullUnlessPositive(double v)
{
    return v > 0 ? QVariant(v) : QVariant();
}

// The letters are exchanged right here, because the fields holding amounts in words are not in the
// column lists given to Fold.
QString Words(double amount, bool fold)
{
    const QString text = TutariDileGoreYaziyaCevir(amount);
    return fold ? TurkceKarakterleriDonustur(text) : text;
}

// A float as SQL Server writes it into text: the shortest form, no trailing zeros.
QString ServerNumberText(double value, QChar separator)
{
    // Works on the absolute value and puts the sign back at the end. 12.50 becomes "12.5", 3.00
    // becomes "3" and -0.75 becomes "-0.75".
    QString text = FormatSettings::RoundedDecimalText(std::abs(value), 2);
    // The test for a point protects whole numbers: without it the loop would turn "100" into "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (value < 0)
        text.prepend(QLatin1Char('-'));
    // Last, because the trimming above looks for a point. With a comma as separator 12.5 ends as
    // "12,5".
    return text.replace(QLatin1Char('.'), separator);
}

QString TwoDecimals(double value)
{
    return ServerNumberText(value, QLatin1Char('.'));
}

// The document type is the index into the table, so the order of the names is fixed. A type
// outside 0 to 8 gives an empty text, which the caller stores as NULL.
QString BelgeTipiAdi(int type)
{
    static const char *const names[] = {"Perakende Satış Faturası",
                                        "Toptan Satış Faturası",
                                        "Perakende Satış İade Faturası",
                                        "Toptan Satış İade Faturası",
                                        "Perakende Satış İrsaliyesi",
                                        "Toptan Satış İrsaliyesi",
                                        "Perakende Satış İade İrsaliyesi",
                                        "Toptan Satış İade İrsaliyesi",
                                        "Toptan Satış Siparişi"};
    return type >= 0 && type <= 8 ? QString::fromUtf8(names[type]) : QString();
}

// The numbers are those of the payment table's TYPE_, the same ones the receipt query sums by
// kind. A number without a name gives an empty text and the payment keeps its row.
QString OdemeTipiAdi(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("Nakit");
    case 1:
        return QStringLiteral("Banka Kredi Kartı");
    case 2:
        return QStringLiteral("Müşteri Çeki");
    case 3:
        return QStringLiteral("Müşteri Senedi");
    case 4:
        return QStringLiteral("Puan ile Ödenen");
    case 6:
        return QStringLiteral("Hediye Çeki ile Ödenen");
    case 10:
        return QStringLiteral("Açık Hesap");
    case 11:
        return QStringLiteral("Sipariş Açık Hesap");
    default:
        return QString();
    }
}

// The same line numbers steer SatirDegerleri and the line type lists of the queries; a new type
// has to be added in each of these places to be read, named and signed.
QString SatirTipiAdi(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("Satış");
    case 1:
        return QStringLiteral("İptal");
    case 2:
        return QStringLiteral("İndirim");
    case 3:
        return QStringLiteral("Sipariş");
    case 4:
        return QStringLiteral("Masraf");
    case 5:
        return QStringLiteral("Hizmet");
    case 16:
        return QStringLiteral("Promo. İnd.");
    default:
        return QString();
    }
}

} // namespace

TFormFICHEDESIGN::TFormFICHEDESIGN()
{
    // A new form already has its full set of pipelines, without rows. PipelineNames depends on
    // this.
    Bosalt();
}

void TFormFICHEDESIGN::Bosalt()
{
    // Starting from a fresh set keeps rows of an earlier receipt from surviving when a query of
    // the next one fails. The order of the calls is the order in which PipelineNames lists them,
    // and each name used later by the preparation must be registered here.
    m_data = report::ReportData();
    m_data.Add(FislerTanimi());
    m_data.Add(OdemelerTanimi());
    m_data.Add(FisBasligiTanimi());
    m_data.Add(FisSonuTanimi());
    m_data.Add(IndirimTanimi());
    m_data.Add(MusteriTanimi());
    m_data.Add(SatirTanimi(false));
    m_data.Add(SeriTanimi("SeriNo_Hareketleri", "Fis_Satirlari"));
    m_data.Add(SatirTanimi(true));
    m_data.Add(SeriTanimi("SeriNo_Hareketleri1", "Fis_Satirlari_Ind_Masraf_Haric"));
    m_data.Add(PuanTanimi());
    m_data.Add(TaksitTanimi());
    m_data.Add(KdvTanimi());
    m_data.Add(KasaTanimi());
}

QStringList TFormFICHEDESIGN::PipelineNames()
{
    QStringList names;
    // The names are taken from an empty form instead of a separate list, so they follow the
    // declarations by themselves.
    const TFormFICHEDESIGN form;
    for (const Pipeline &p : form.Data().Pipelines())
        names << p.name;
    return names;
}

namespace {

// PYM sums the payments by kind in one pass. Having no GROUP BY it gives one row even for a
// receipt without payments, but then with a NULL STFICHEREF, so the join finds nothing and the
// totals are NULL; with payments, a kind that was not used is 0. DOCTYPE and DOCSTATENR are
// aliases because TYPE_ and DOCSTATE are texts in the pipeline. The point joins expect at most one
// row of each type per receipt, as a second would repeat the head. XXINSTALLTABLEXX must be
// replaced before the text is run.
const char *const kFislerSql =
    "WITH PYM AS (SELECT MAX(PYMNT.STFICHEREF) AS STFICHEREF, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 0 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS CASH_, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 1 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS BANKCARD_, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 2 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS CUSTOMERCHECK_, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 3 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS CUSTOMEREQUITY_, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 4 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS POINT_, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 6 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS GIFTCHEQUE_, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 10 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS ONCREDIT_, "
    "SUM(CASE WHEN PYMNT.TYPE_ = 11 THEN COALESCE(PYMNT.TOTAL, 0) ELSE 0 END) AS ORDERONCREDIT_ "
    "FROM BV_STPAYMENT PYMNT XXNOLOCKXX "
    "WHERE PYMNT.STFICHEREF = :REF AND PYMNT.TYPE_ IN (0,1,2,3,4,10,11)) "
    "SELECT STF.LOGICALREF, STF.LOGOCRMREF, STF.FIRMNR, STF.PERIODNR, STF.BRANCH, STF.WHOUSE, "
    "STF.FACTORY, STF.DEPARTMENT, STF.KSCODE, STF.DATE_, STF.TYPE_ AS DOCTYPE, "
    "STF.DOCSTATE AS DOCSTATENR, STF.STARTTIME, STF.STOPTIME, STF.CUSTCARDNO, "
    "STF.TOTALDISCOUNTS, STF.TOTALSURCHARGE, STF.VATAMNT, STF.VATMATRAH, STF.REPVATAMNT, "
    "STF.REPVATMATRAH, STF.NETTOTAL, STF.DOCNO, STF.FICHENO, STF.SALESMANCODE, "
    "STF.FICHEBARCODE, STF.FICHEBARCODE2, STF.RECEIPTNR, STF.EXPLANATION, STF.ZNO, STF.ECRUID, "
    "STF.ECRREGISTERCODE, STF.ECRFICHENO, STF.ADDTAXAMOUNT, STF.CASHIERCODE, "
    "STF.CONTROLGUID, STF.LOGOPAYPLANCODE AS PAYPLANCODE, CSH.NAME AS CASHIERNAME, "
    "PL_KAZAN.PUAN AS POINTEARN, PL_KAZAN.PUANPRICE AS POINTEARNTOTAL, "
    "PL_HARCA.PUAN AS POINTSPEND, PL_HARCA.PUANPRICE AS POINTSPENDTOTAL, "
    "SLS.NAME AS SALESMANNAME, "
    "(SELECT COUNT(PT.LOGICALREF) FROM XXINSTALLTABLEXX PT XXNOLOCKXX "
    "WHERE PT.STFICHEREF = STF.LOGICALREF) AS INSTALLMENTCNT, "
    "(SELECT PP.DEFINITION_ FROM BV_PAYPLANS PP XXNOLOCKXX WHERE PP.LOGICALREF = "
    "(SELECT MIN(P2.LOGICALREF) FROM BV_PAYPLANS P2 XXNOLOCKXX "
    "WHERE P2.TYPE_ = 1 AND P2.CODE = STF.LOGOPAYPLANCODE)) AS PAYPLANDEF, "
    "(SELECT SUM(L.NETAMOUNT) FROM BV_STLINE L XXNOLOCKXX WHERE L.STFICHEREF = STF.LOGICALREF "
    "AND L.LINETYPE IN (0,3)) AS TOTALNETAMNT, "
    "PYM.CASH_ AS CASHTOTAL, PYM.BANKCARD_ AS BANKCARDTOTAL, "
    "PYM.CUSTOMERCHECK_ AS CUSTOMERCHECKTOTAL, PYM.CUSTOMEREQUITY_ AS CUSTOMEREQUITYTOTAL, "
    "PYM.POINT_ AS POINTTOTAL, PYM.GIFTCHEQUE_ AS GIFTCHEQUETOTAL, "
    "PYM.ONCREDIT_ AS ONCREDITTOTAL, PYM.ORDERONCREDIT_ AS ORDERONCREDITTOTAL "
    "FROM BV_STFICHE STF XXNOLOCKXX "
    "LEFT JOIN BV_USERS CSH XXNOLOCKXX ON CSH.CODE = STF.CASHIERCODE AND CSH.TYPE_ = 2 "
    "LEFT JOIN BV_PUANLINE PL_KAZAN XXNOLOCKXX ON PL_KAZAN.STFICHEREF = STF.LOGICALREF "
    "AND PL_KAZAN.TYPE_ IN (0) "
    "LEFT JOIN BV_PUANLINE PL_HARCA XXNOLOCKXX ON PL_HARCA.STFICHEREF = STF.LOGICALREF "
    "AND PL_HARCA.TYPE_ IN (1) "
    "LEFT JOIN BV_CARDS SLS XXNOLOCKXX ON SLS.CODE = STF.SALESMANCODE AND SLS.TYPE_ = 3 "
    "LEFT JOIN PYM ON PYM.STFICHEREF = STF.LOGICALREF "
    "WHERE STF.LOGICALREF = :REF";

// The bank joins hold for card payments (TYPE_ 1) alone, so other kinds have NULL bank names
// instead of those of an account that happens to share the number. ACQBANKNAME is a helper column
// for EFTPOSBNACCDESCR. The rows keep the order in which the payments were stored.
const char *const kOdemelerSql =
    "SELECT STP.STFICHEREF, STP.TYPE_ AS PAYTYPE, STP.TOTAL, STP.CURTOTAL, CUR.CURRCODE, "
    "STP.TRANSCURRRATE, STP.CHANGETOTAL, CR.CODE AS BNACCCODE, CR.NAME AS BNACCDESCR, "
    "CR2.NAME AS ACQBANKNAME, STP.POSACQID, STP.POSAUTHCODE, STP.POSBATCHNUM, STP.POSCARDTYPE, "
    "STP.POSINSTCNT, STP.POSTERMINALID, STP.POSISSUERID "
    "FROM BV_STPAYMENT STP XXNOLOCKXX "
    "LEFT JOIN BV_CARDS CR XXNOLOCKXX ON CR.TYPE_ = 4 AND CR.CARDREF = STP.BNACCREF "
    "AND STP.TYPE_ = 1 "
    "LEFT JOIN BV_CARDS CR2 XXNOLOCKXX ON CR2.TYPE_ = 14 AND CR2.CODE = STP.POSACQID "
    "AND STP.TYPE_ = 1 "
    "LEFT JOIN BV_CURRENCYLIST CUR XXNOLOCKXX ON CUR.CURRTYPE = STP.TRANSCURRTYPE "
    "AND CUR.TYPE_ = 1 "
    "WHERE STP.STFICHEREF = :REF AND STP.TYPE_ IN (0,1,2,3,4,10,11) ORDER BY STP.LOGICALREF";

// LINETYPE is read along although no field of that name is declared: the text in DISCTYPE_ is made
// from it.
const char *const kIndirimSql =
    "SELECT STFICHEREF, LINETYPE, TOTAL, DISC1, DISC1CODE FROM BV_STLINE XXNOLOCKXX "
    "WHERE STFICHEREF = :REF AND LINETYPE IN (10,11,12,13,14) ORDER BY LOGICALREF";

// Starts at the receipt and joins the customer to it, so a receipt without a known customer still
// gives one row, with empty fields. A city is matched together with its country, and a town with
// country and city, because codes alone may repeat. Mind the telephone numbers: the home ones are
// MOBILETEL, 3 and 4, the delivery ones MOBILETEL2, 5 and 6.
const char *const kMusteriSql =
    "SELECT CRM.LOGOCRMREF, CRM.CARDNO, CRM.NAME_, CRM.SURNAME, CRM.TAXOFFICE, CRM.TAXNR, "
    "CRM.ADDR AS RSD_ADDR, TWN.NAME_ AS RSD_TWN, CTY.NAME_ AS RSD_CTY, "
    "CNT.NAME_ AS RSD_CNTRY, CRM.ADDR2 AS DLVRY_ADDR, TWN2.NAME_ AS DLVRY_TWN, "
    "CTY2.NAME_ AS DLVRY_CTY, CNT2.NAME_ AS DLVRY_CNTRY, CRM.MOBILETEL AS RSD_MOBILETEL, "
    "CRM.MOBILETEL3 AS RSD_MOBILETEL2, CRM.MOBILETEL4 AS RSD_MOBILETEL3, "
    "CRM.MOBILETEL2 AS DLVRY_MOBILETEL, CRM.MOBILETEL5 AS DLVRY_MOBILETEL2, "
    "CRM.MOBILETEL6 AS DLVRY_MOBILETEL3, CRM.CARDNO AS CARDNORELATION, CRM.EMAILADDR "
    "FROM BV_STFICHE STF XXNOLOCKXX "
    "LEFT JOIN BV_CUSTOMER CRM XXNOLOCKXX ON CRM.CARDNO = STF.CUSTCARDNO "
    "LEFT JOIN BV_COUNTRY CNT XXNOLOCKXX ON CNT.CODE = CRM.COUNTRYCODE "
    "LEFT JOIN BV_CITY CTY XXNOLOCKXX ON CTY.COUNTRYCODE = CNT.CODE AND CTY.CODE = CRM.CITYCODE "
    "LEFT JOIN BV_TOWN TWN XXNOLOCKXX ON TWN.COUNTRYCODE = CTY.COUNTRYCODE "
    "AND TWN.CITYCODE = CTY.CODE AND TWN.CODE = CRM.TOWNCODE "
    "LEFT JOIN BV_COUNTRY CNT2 XXNOLOCKXX ON CNT2.CODE = CRM.COUNTRYCODE2 "
    "LEFT JOIN BV_CITY CTY2 XXNOLOCKXX ON CTY2.COUNTRYCODE = CNT2.CODE "
    "AND CTY2.CODE = CRM.CITYCODE2 "
    "LEFT JOIN BV_TOWN TWN2 XXNOLOCKXX ON TWN2.COUNTRYCODE = CTY2.COUNTRYCODE "
    "AND TWN2.CITYCODE = CTY2.CODE AND TWN2.CODE = CRM.TOWNCODE2 "
    "WHERE STF.LOGICALREF = :REF";

// Groups by rate and department, so two departments with the same rate give two rows. The line
// types are filled in by the caller and leave out discount lines. The gross sum adds tax and base
// per line: 100 and 20 count as 120, while a line with either value NULL is skipped by that sum.
const char *const kKdvSql =
    "SELECT STL.STFICHEREF, STL.VAT, STL.VATDEPCODE, DEP.DESCRIPTION, "
    "SUM(STL.VATMATRAH) AS SUMVATMATRAH, SUM(STL.VATAMNT) AS SUMVATAMNT, "
    "SUM(STL.VATAMNT + STL.VATMATRAH) AS SUMVATAMNTVATMATRAH, "
    "SUM(STL.REPVATMATRAH) AS REPSUMVATMATRAH, SUM(STL.REPVATAMNT) AS REPSUMVATAMNT, "
    "SUM(STL.REPVATAMNT + STL.REPVATMATRAH) AS REPSUMVATAMNTVATMATRAH "
    "FROM BV_STLINE STL XXNOLOCKXX "
    "LEFT JOIN BV_DEPARTMENT DEP XXNOLOCKXX ON DEP.CODE = STL.VATDEPCODE "
    "WHERE STL.STFICHEREF = :REF AND STL.LINETYPE IN (XXLINETYPESXX) "
    "GROUP BY STL.STFICHEREF, STL.VAT, STL.VATDEPCODE, DEP.DESCRIPTION "
    "ORDER BY STL.STFICHEREF, STL.VAT, STL.VATDEPCODE, DEP.DESCRIPTION";

// Delivers nothing but the reference of the receipt. XXCONDXX decides whether there is a row at
// all, and a row is needed for the point values to be put into.
const char *const kPuanSql =
    "SELECT STF.LOGICALREF AS STFICHEREF FROM BV_STFICHE STF XXNOLOCKXX WHERE XXCONDXX";

// The empty OVER () repeats the total and the count on each row without collapsing them.
// Instalments of 100, 100 and 50 give three rows, each with 250 and 3 beside its own amount, and
// LINENR 1 to 3 by due date.
const char *const kTaksitSql =
    "SELECT SUM(PT.TOTAL) OVER () AS TOPLAM_TAKSIT_TUTARI, "
    "COUNT(*) OVER () AS TOPLAM_TAKSIT_SAYISI, PT.TOTAL, PT.DUEDATE, "
    "ROW_NUMBER() OVER (ORDER BY PT.DUEDATE ASC) AS LINENR "
    "FROM BV_STFICHE STF XXNOLOCKXX "
    "INNER JOIN BV_INSTALLLINE PT XXNOLOCKXX ON PT.STFICHEREF = STF.LOGICALREF "
    "WHERE STF.LOGICALREF = :REF ORDER BY PT.DUEDATE, PT.LOGICALREF";

// The columns every line reads; names, prefixes and signs are made per line below.
const char *const kSatirSql =
    "SELECT STL.LOGICALREF, STL.STFICHEREF, STL.LINETYPE, STL.UNITCODE, STL.BARCODE, "
    "STL.SALESMANCODE, SLS.NAME AS SLSNAME, STL.VATDEPCODE, STL.VAT AS STLVAT, STL.AMOUNT, "
    "STL.NETAMOUNT, STL.PRICE, STL.CURRSELLPRICE, STL.SELLCURRCODE, STL.SELLCURRRATE, "
    "STL.TOTAL AS STLTOTAL, STL.CURRTOTAL, STL.VATMATRAH, STL.VATAMNT, STL.DISC1 AS STLDISC1, "
    "STL.DISC1CODE, STL.TRANSCODE, STL.ITEMSERIALNO, STL.CONVFACT1, STL.CONVFACT2, "
    "STL.REPVATMATRAH, STL.REPVATAMNT, STL.VARIANTREF, STL.RELATEDLINEREF, "
    "ITM.ITEMREF AS ITMREF, ITM.ITEMCODE AS ITMCODE, ITM.ITEMNAME AS ITMNAME, ITM.ITEMNAME1, "
    "ITM.ITEMNAME2, ITM.RYNCODE, ITM.GRPCODE, ITM.MAINUNITCODE AS ITMUNIT, ITM.ITEMSTATUS, "
    "VRNT.VARIANTREF AS VRNTREF, VRNT.VARIANTCODE, VRNT.VARIANTNAME, "
    "VRNT.MAINUNITCODE AS VRNTUNIT, SPC.CODE AS ITMSPECODE1, SPC.CODE2 AS ITMSPECODE2, "
    "SPC.CODE3 AS ITMSPECODE3, SPC.CODE4 AS ITMSPECODE4, SPC.CODE5 AS ITMSPECODE5, "
    "(SELECT SUM(D.TOTAL) FROM BV_STLINE D XXNOLOCKXX WHERE D.LINETYPE = 2 AND D.TOTAL > 0 "
    "AND D.RELATEDLINEREF = STL.LOGICALREF) AS DISCSUM, "
    "(SELECT COUNT(*) FROM BV_STLINE R XXNOLOCKXX WHERE R.TOTAL > 0 "
    "AND R.RELATEDLINEREF = STL.LOGICALREF) AS RELATEDCOUNT, "
    "(SELECT COUNT(*) FROM BV_SALESDEF SD XXNOLOCKXX WHERE SD.TYPE_ <> 2 "
    "AND SUBSTRING(SD.FLAG1, 1, 2) = SUBSTRING(STL.BARCODE, 1, 2)) AS SCALEDEFS "
    "FROM BV_STLINE STL XXNOLOCKXX "
    "LEFT JOIN (SELECT DISTINCT ITEMREF, ITEMCODE, ITEMNAME, ITEMNAME1, ITEMNAME2, RYNCODE, "
    "GRPCODE, MAINUNITCODE, ITEMSTATUS FROM BV_ITEMS XXNOLOCKXX) ITM "
    "ON ITM.ITEMREF = STL.ITEMREF "
    "LEFT JOIN BV_VARIANT VRNT XXNOLOCKXX ON VRNT.ITEMREF = STL.ITEMREF "
    "AND VRNT.VARIANTREF = STL.VARIANTREF "
    "LEFT JOIN BV_ITMSPECODES SPC XXNOLOCKXX ON SPC.ITEMREF = STL.ITEMREF "
    "AND SPC.VARIANTREF = STL.VARIANTREF "
    "LEFT JOIN BV_CARDS SLS XXNOLOCKXX ON SLS.CODE = STL.SALESMANCODE AND SLS.TYPE_ = 3 "
    "WHERE STL.STFICHEREF = :REF AND STL.LINETYPE IN (XXLINETYPESXX)";

// The DISTINCT subselect reduces repeated item rows before the join, since otherwise a serial
// number would be printed once per repetition. The inner joins drop a serial whose item or line
// does not exist. The beginning of this text is searched for and extended before use, so it must
// not be reworded alone.
const char *const kSeriSql =
    "SELECT SERI.STLINEREF, SERI.STFICHEREF, ITM.ITEMCODE, ITM.ITEMNAME, SERI.SERIALNO "
    "FROM BV_SLTRANS SERI XXNOLOCKXX "
    "INNER JOIN (SELECT DISTINCT ITEMREF, ITEMCODE, ITEMNAME FROM BV_ITEMS XXNOLOCKXX) ITM "
    "ON ITM.ITEMREF = SERI.ITEMREF "
    "INNER JOIN BV_STLINE STL XXNOLOCKXX ON SERI.STLINEREF = STL.LOGICALREF "
    "INNER JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = STL.STFICHEREF "
    "WHERE SERI.STFICHEREF = :REF AND STL.LINETYPE IN (XXLINETYPESXX) "
    "ORDER BY STL.LOGICALREF ASC, SERI.LOGICALREF ASC";

// The line types are fixed lists from this file and go into the text, as an IN list cannot be
// bound as a single parameter. Texts without the placeholder pass through unchanged. The queries
// are read as Latin-1 and so must not contain other letters.
QString Sql(const char *text, const QString &lineTypes = {})
{
    QString sql = QString::fromLatin1(text);
    sql.replace(QLatin1String("XXLINETYPESXX"), lineTypes);
    return sql;
}

} // namespace

namespace {

bool IsNull(const QVariant &v)
{
    return v.isNull() || !v.isValid();
}

// Adds as SQL's SUM does: a NULL counts as nothing, and the result is NULL only when both are.
// NULL and 5 give 5.
QVariant Sum(const QVariant &a, const QVariant &b)
{
    if (IsNull(a))
        return IsNull(b) ? QVariant() : QVariant(b.toDouble());
    return IsNull(b) ? QVariant(a.toDouble()) : QVariant(a.toDouble() + b.toDouble());
}

// NULL first, as the store server sorts; texts without regard to case.
int CompareValues(const QVariant &a, const QVariant &b)
{
    if (IsNull(a) || IsNull(b))
        return IsNull(a) == IsNull(b) ? 0 : (IsNull(a) ? -1 : 1);
    const int ta = a.metaType().id(), tb = b.metaType().id();
    // Two values that are not texts are compared as numbers, anything else as text, where "10"
    // comes before "9". A date has no numeric value here and would tie with any other date, so
    // date columns are not usable as sort keys.
    const bool numbers = ta != QMetaType::QString && tb != QMetaType::QString;
    if (numbers) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

QVariant Max(const QVariant &a, const QVariant &b)
{
    if (IsNull(a))
        return b;
    if (IsNull(b))
        return a;
    // On a tie the first value stays, so of two texts differing only in case the one already
    // merged is kept.
    return CompareValues(a, b) >= 0 ? a : b;
}

// A line of the receipt with the printed columns made from what was read.
Satir SatirDegerleri(const Satir &raw, bool senkron)
{
    // The copy receives the printed columns while all reading goes through raw. Keep it so:
    // several keys, such as DISC1CODE's neighbour DISC1 or TOTAL, are written here from aliased
    // columns (STLDISC1, STLTOTAL), and reading them back from the copy would give the made value.
    Satir s = raw;
    const int type = raw.value(QStringLiteral("LINETYPE")).toInt();
    // Types 0 and 3, sale and order, are the lines that stand for an item.
    const bool kalem = type == 0 || type == 3;
    // Lines that count with their own sign and VAT rate: items, charges and, in synchronised
    // printing, services. The list must stay in step with brutTypes, by which the VAT totals are
    // read.
    const bool brut = kalem || type == 4 || (senkron && type == 5);
    const bool varyant = raw.value(QStringLiteral("VARIANTREF")).toLongLong() > 0;
    const double amount = D(raw, "AMOUNT");
    // An amount of 3 with the unit ADET gives "3 ADET X ", and 2.5 with KG gives "2.5 KG X ". For
    // 1, and for a missing or zero amount, nothing is put before the name.
    const QString prefix = amount != 0 && amount != 1
                               ? TwoDecimals(amount) + QLatin1Char(' ') +
                                     raw.value(QStringLiteral("UNITCODE")).toString() +
                                     QStringLiteral(" X ")
                               : QString();
    const QString itemName = raw.value(QStringLiteral("ITMNAME")).toString();
    // A line with a variant takes its name, and further down its code, unit and reference, from
    // the variant; the item's own name is kept for the plain-item column.
    const QString name = varyant ? raw.value(QStringLiteral("VARIANTNAME")).toString() : itemName;
    // This is the rate stored on the line itself, used in the names of discount lines. The DISC1
    // column is something else and is calculated below.
    const QString ownRate = TwoDecimals(D(raw, "STLDISC1"));

    s.insert(QStringLiteral("LINETYPE_"), SatirTipiAdi(type));
    s.insert(QStringLiteral("SALESMANNAME"), raw.value(QStringLiteral("SLSNAME")).toString());
    s.insert(QStringLiteral("VAT"), brut ? raw.value(QStringLiteral("STLVAT")) : QVariant());
    const QVariant total = raw.value(QStringLiteral("STLTOTAL"));
    // Cancellations and discounts are shown negative whichever sign is stored: 15 and -15 both
    // give -15. NULL is passed on, so no -0 appears in its place.
    s.insert(QStringLiteral("TOTAL"),
             brut || IsNull(total) ? total : QVariant(-std::abs(total.toDouble())));
    // Net total here means base plus tax: 100 and 20 give 120. Sum is used so that one missing
    // part does not empty the whole.
    s.insert(QStringLiteral("NETTOTAL_"),
             Sum(raw.value(QStringLiteral("VATAMNT")), raw.value(QStringLiteral("VATMATRAH"))));
    s.insert(QStringLiteral("REPNETTOTAL"), Sum(raw.value(QStringLiteral("REPVATAMNT")),
                                                raw.value(QStringLiteral("REPVATMATRAH"))));
    // The discounts that refer to this line, as a share of its amount: discounts of 15 on a line
    // of 60 give a DISC1 of 25.
    const QVariant discSum = raw.value(QStringLiteral("DISCSUM"));
    const double lineTotal = D(raw, "STLTOTAL");
    // A line of no amount has no rate: never a division by zero.
    s.insert(QStringLiteral("DISC1"), IsNull(discSum) || lineTotal == 0
                                          ? QVariant()
                                          : QVariant(discSum.toDouble() / lineTotal * 100));
    s.insert(QStringLiteral("DISCTOTAL"), discSum);
    s.insert(QStringLiteral("MAINUNITCODE"),
             raw.value(varyant ? QStringLiteral("VRNTUNIT") : QStringLiteral("ITMUNIT")));
    s.insert(QStringLiteral("ITEMREF"),
             raw.value(varyant ? QStringLiteral("VRNTREF") : QStringLiteral("ITMREF")));
    s.insert(QStringLiteral("ITEMCODE"),
             raw.value(varyant ? QStringLiteral("VARIANTCODE") : QStringLiteral("ITMCODE")));
    // Converts the net total into the currency the line was sold in: 120 at a rate of 40 is 3. A
    // line without a rate gets 0 instead of a division by zero.
    const double rate = D(raw, "SELLCURRRATE");
    s.insert(QStringLiteral("CURRNETTOTAL_"),
             rate == 0 ? 0.0 : RoundAmount(-2, (D(raw, "VATAMNT") + D(raw, "VATMATRAH")) / rate));
    s.insert(QStringLiteral("REPCURRNETTOTAL"),
             rate == 0 ? 0.0
                       : RoundAmount(-2, (D(raw, "REPVATAMNT") + D(raw, "REPVATMATRAH")) / rate));
    // Stays 0 unless NakliYekunHesapla later writes a carried total into the row.
    s.insert(QStringLiteral("NAKLIYEKUN"), 0.0);

    // Three forms of the line's name: printed with the amount in front, plain without it for
    // items, and salt always with the item's name, never the variant's. A type not handled below
    // leaves all three NULL, and types 16, 4 and 5 leave salt NULL.
    QVariant printed, plain, salt;
    switch (type) {
    case 0:
    case 3:
        printed = prefix + name;
        plain = name;
        salt = prefix + itemName;
        break;
    case 1:
        // For a cancelled line of 2 ADET the name is "2 ADET X İptal"; the item itself appears in
        // the salt form, as "İptal 2 ADET X " and the item name.
        printed = plain = prefix + QStringLiteral("İptal");
        salt = QStringLiteral("İptal ") + prefix + itemName;
        break;
    case 2:
        printed = plain = QStringLiteral("İndirim %") + ownRate;
        // Shows up to 15 significant digits where the other two names round to two decimals: a
        // rate of 33.3333 gives "33.3333" here and "33.33" there. A NULL rate leaves nothing after
        // the percent sign, not a 0.
        salt =
            QStringLiteral("İndirim     %") + (IsNull(raw.value(QStringLiteral("STLDISC1")))
                                                   ? QString()
                                                   : QString::number(D(raw, "STLDISC1"), 'g', 15));
        break;
    case 16:
        printed = plain = QStringLiteral("Promo. İnd. %") + ownRate;
        break;
    case 4:
        printed = plain = QStringLiteral("Masraf");
        break;
    case 5:
        printed = plain = QStringLiteral("Hizmet");
        break;
    default:
        break;
    }
    s.insert(QStringLiteral("ITEMNAME"), printed);
    s.insert(QStringLiteral("ITMVRNTNAME"), plain);
    s.insert(QStringLiteral("ITEMNAMESALT"), salt);
    // The name for the item lines, without the amount in front. It replaces ITEMNAME there, which
    // lets lines of the same item with different amounts merge.
    s.insert(QStringLiteral("ITEMLINENAME"), kalem || type == 5 ? QVariant(plain) : QVariant());

    // Scale-barcode lines each keep a group of their own when like lines merge.
    const bool scale = raw.value(QStringLiteral("ITEMSTATUS")).toInt() == 1 &&
                       raw.value(QStringLiteral("SCALEDEFS")).toInt() > 0;
    // A line counts as scale-barcode when the item's status is 1 and the first two characters of
    // its barcode occur in a sales definition.
    s.insert(QStringLiteral("SCALELINE"), scale);
    // Ties a line to what refers to it. A sale 501 with a discount line pointing to it gets 501,
    // and so does the discount, so the two sort together and do not mix with other sales. A sale
    // that nothing refers to gets 0, which lets equal plain sales merge.
    s.insert(QStringLiteral("INDIPT"),
             kalem ? (raw.value(QStringLiteral("RELATEDCOUNT")).toInt() > 0
                          ? raw.value(QStringLiteral("LOGICALREF")).toLongLong()
                          : 0)
                   : raw.value(QStringLiteral("RELATEDLINEREF")).toLongLong());
    // Sorting uses the item's bare name and code, since ITEMNAME may begin with an amount and
    // would then sort by that number.
    s.insert(QStringLiteral("ITEMNAMEORDER"), raw.value(QStringLiteral("ITMNAME")));
    s.insert(QStringLiteral("ITEMCODEORDER"), raw.value(QStringLiteral("ITMCODE")));
    return s;
}

void SortBy(QList<Satir> &rows, const QStringList &keys)
{
    // The sort is stable: rows equal in the given keys keep the order they had. That is why the
    // lines are first sorted by LOGICALREF and then by name or code. The keys are tried in turn,
    // and the first that differs decides.
    std::stable_sort(rows.begin(), rows.end(), [&](const Satir &a, const Satir &b) {
        for (const QString &k : keys) {
            const int c = CompareValues(a.value(k), b.value(k));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

// What Merge adds up. A column that is in neither this list, the next one nor the grouping keeps
// the value of the first line merged, so a new amount column has to be entered here.
const QStringList kSummed{QStringLiteral("NETAMOUNT"),      QStringLiteral("TOTAL"),
                          QStringLiteral("CURRTOTAL"),      QStringLiteral("NETTOTAL_"),
                          QStringLiteral("CURRNETTOTAL_"),  QStringLiteral("VATMATRAH"),
                          QStringLiteral("VATAMNT"),        QStringLiteral("DISC1"),
                          QStringLiteral("DISCTOTAL"),      QStringLiteral("REPVATMATRAH"),
                          QStringLiteral("REPVATAMNT"),     QStringLiteral("REPNETTOTAL"),
                          QStringLiteral("REPCURRNETTOTAL")};
// For these a merged row can show just one of several values, and takes the largest. The merged
// LOGICALREF is therefore that of the latest numbered line in the group.
const QStringList kLargest{QStringLiteral("LOGICALREF"),   QStringLiteral("STFICHEREF"),
                           QStringLiteral("BARCODE"),      QStringLiteral("SALESMANCODE"),
                           QStringLiteral("SALESMANNAME"), QStringLiteral("DISC1CODE"),
                           QStringLiteral("TRANSCODE"),    QStringLiteral("ITEMSERIALNO")};

// Like lines as one: the grouped columns equal, amounts summed, the rest the
// largest of the group; scale lines never merge.
QList<Satir> Merge(const QList<Satir> &rows, const QStringList &groupBy)
{
    // Result rows stand in the order in which their groups first appeared. The hash holds
    // positions in the list, not pointers, because the list may move its rows as it grows.
    QList<Satir> out;
    QHash<QString, int> groups;
    qint64 own = 1;
    for (const Satir &row : rows) {
        QStringList key;
        for (const QString &g : groupBy) {
            const QVariant v = row.value(g);
            // NULL gets a mark of its own, so that it does not fall into one group with an empty
            // text.
            key << (IsNull(v) ? QStringLiteral("\x01") : v.toString());
        }
        // Ordinary lines share the number 1 while scale lines count on from 2, so no two scale
        // lines have the same key, nor does one meet an ordinary line.
        key << QString::number(row.value(QStringLiteral("SCALELINE")).toBool() ? ++own : 1);
        // The control character between the parts keeps "AB" and "C" from giving the same key as
        // "A" and "BC".
        const QString k = key.join(QChar(0x1f));
        const auto it = groups.constFind(k);
        if (it == groups.constEnd()) {
            groups.insert(k, out.size());
            out << row;
            continue;
        }
        // The reference is valid for this pass of the loop, in which nothing is appended to the
        // list. Two lines at the same price with amounts 2 and 3 leave one row with NETAMOUNT 5
        // and their totals added.
        Satir &merged = out[*it];
        for (const QString &f : kSummed)
            merged.insert(f, Sum(merged.value(f), row.value(f)));
        for (const QString &f : kLargest)
            merged.insert(f, Max(merged.value(f), row.value(f)));
    }
    return out;
}

// The columns in which lines must agree to become one. PRICE is among them, so the same item sold
// at two prices stays on two lines. The item lines use the list as it is, the printed lines with
// additions.
const QStringList kGroupedLine{
    QStringLiteral("LINETYPE"),      QStringLiteral("LINETYPE_"),    QStringLiteral("UNITCODE"),
    QStringLiteral("VATDEPCODE"),    QStringLiteral("VAT"),          QStringLiteral("PRICE"),
    QStringLiteral("CURRSELLPRICE"), QStringLiteral("SELLCURRRATE"), QStringLiteral("SELLCURRCODE"),
    QStringLiteral("MAINUNITCODE"),  QStringLiteral("ITEMREF"),      QStringLiteral("ITEMCODE"),
    QStringLiteral("ITEMNAME"),      QStringLiteral("ITEMNAME1"),    QStringLiteral("ITEMNAME2"),
    QStringLiteral("RYNCODE"),       QStringLiteral("GRPCODE"),      QStringLiteral("ITMSPECODE1"),
    QStringLiteral("ITMSPECODE2"),   QStringLiteral("ITMSPECODE3"),  QStringLiteral("ITMSPECODE4"),
    QStringLiteral("ITMSPECODE5"),   QStringLiteral("CONVFACT1"),    QStringLiteral("CONVFACT2")};

// Carried-forward totals: after the first n rows each row carries the
// unrounded gross total of the rows above it.
void NakliYekunHesapla(QList<Satir> &rows, int n)
{
    // With n = 2 and unrounded net totals of 10, 20, 30 and 40, the third row gets 60 - 30 = 30
    // and the fourth 100 - 40 = 60, while the first two keep their 0. The result depends on the
    // order of the rows, so it has to run after the last sort.
    double s = 0;
    int i = 0;
    for (Satir &row : rows) {
        const double own = D(row, "REPNETTOTAL");
        s += own;
        ++i;
        if (i > n)
            row.insert(QStringLiteral("NAKLIYEKUN"), s - own);
    }
}

} // namespace

void TFormFICHEDESIGN::FisDizaynVerileriniHazirla(Database &db, const FisYazdirmaArgumanlari &arg,
                                                  const FisDizaynAyarlari &ayar)
{
    // Warnings and data both start anew, so the form can be used for one receipt after another and
    // m_uyarilar speaks of the latest alone.
    m_uyarilar.clear();
    Bosalt();
    // A declared pipeline with the rows given; it replaces the empty one.
    const auto store = [this](const QString &name, const QList<Satir> &rows) {
        // The declared pipeline is copied with its fields and links, filled, and added again under
        // its name. Find is dereferenced directly, so the name must be one that Bosalt registers.
        Pipeline p = *m_data.Find(name);
        Fill(p, rows);
        m_data.Add(std::move(p));
    };
    const bool fold = ayar.turkceKarakterleriDonustur;
    // The divisor of every _DISPLAY amount below. A missing or non-positive rate becomes 1, which
    // shows the amounts unchanged and rules out a division by zero.
    const double rate = ayar.yerelParaKuru > 0 ? ayar.yerelParaKuru : 1;
    const SqlParams ref{{QStringLiteral("REF"), arg.iFisReferansi}};

    // One query per pipeline: a failure is warned and leaves only that one empty.
    const auto open = [&](const QString &sql, QList<Satir> &rows) {
        Query q(db);
        // The reference is bound when the text names it; the other texts are opened without
        // parameters.
        if (!q.OpenSql(sql, sql.contains(QLatin1String(":REF")) ? ref : SqlParams())) {
            m_uyarilar << q.LastError();
            return false;
        }
        // On failure this is not reached and rows still holds the result of an earlier query, so
        // each use of rows has to stay inside the if that opened it.
        rows = Rows(q);
        return true;
    };
    // Services (5) count toward the VAT totals only in synchronised printing, matching the rule
    // for signs and rates in SatirDegerleri.
    const QString brutTypes =
        ayar.senkronYazdirma ? QStringLiteral("0,3,4,5") : QStringLiteral("0,3,4");

    QList<Satir> rows;
    QString fislerSql = Sql(kFislerSql);
    // Decides from which table the instalments are counted for INSTALLMENTCNT. The table name
    // cannot be bound, hence the replacement in the text.
    fislerSql.replace(QLatin1String("XXINSTALLTABLEXX"), ayar.senkronYazdirma
                                                             ? QStringLiteral("BV_INSTALLLINE")
                                                             : QStringLiteral("BV_PAYTRANS"));
    if (open(fislerSql, rows)) {
        for (Satir &r : rows) {
            const QVariant docType = r.value(QStringLiteral("DOCTYPE"));
            // NULL is tested before the conversion, since it would turn into 0 and the receipt
            // would be printed as a retail invoice.
            const QString typeName = IsNull(docType) ? QString() : BelgeTipiAdi(docType.toInt());
            r.insert(QStringLiteral("TYPE_"), typeName.isEmpty() ? QVariant() : QVariant(typeName));
            // 0 is open, 1 closed; NULL and higher states leave the field empty.
            const QVariant state = r.value(QStringLiteral("DOCSTATENR"));
            r.insert(QStringLiteral("DOCSTATE"),
                     IsNull(state) || state.toInt() > 1
                         ? QVariant()
                         : QVariant(state.toInt() == 0 ? QStringLiteral("Açık")
                                                       : QStringLiteral("Kapalı")));
            const QVariant date = AsType(r.value(QStringLiteral("DATE_")), FieldType::DateTime);
            r.insert(QStringLiteral("SHAMSIDATE"), ShamsiTariheCevir(date.toDateTime()));
            // The receipt's side of the link to Musteri_Bilgileri.
            r.insert(QStringLiteral("CARDNORELATION"), r.value(QStringLiteral("CUSTCARDNO")));
            // The server's text of a GUID: upper case, no braces, whatever the engine stores.
            const QVariant guid = AsType(r.value(QStringLiteral("CONTROLGUID")), FieldType::String);
            r.insert(QStringLiteral("CONTROLGUID"), IsNull(guid)
                                                        ? QVariant()
                                                        : QVariant(guid.toString()
                                                                       .remove(QLatin1Char('{'))
                                                                       .remove(QLatin1Char('}'))
                                                                       .toUpper()));
            r.insert(QStringLiteral("POINTEARN"),
                     NullWhenZero(r.value(QStringLiteral("POINTEARN"))));
            r.insert(QStringLiteral("SALESMANNAME"),
                     r.value(QStringLiteral("SALESMANNAME")).toString());
            // The subtotal is what the receipt came to before discounts. With a net of 90, a
            // discount of 10 and a rate of 40, SUBTOTAL is 100 and the display amounts are 2.25,
            // 2.5 and 0.25; they are not rounded here.
            const double net = D(r, "NETTOTAL"), disc = D(r, "TOTALDISCOUNTS");
            r.insert(QStringLiteral("SUBTOTAL"), net + disc);
            r.insert(QStringLiteral("DIVNAME"), ayar.DIVNAME);
            r.insert(QStringLiteral("USERDESCRIPTION"), arg.strAciklama);
            r.insert(QStringLiteral("CLIENTAMNTOLD"), arg.fltCariBakiyeOnceki);
            r.insert(QStringLiteral("CLIENTAMNTNEW"), arg.fltCariBakiyeGuncel);
            r.insert(QStringLiteral("NETTOTAL_DISPLAY"), net / rate);
            r.insert(QStringLiteral("SUBTOTAL_DISPLAY"), (net + disc) / rate);
            r.insert(QStringLiteral("TOTALDISCOUNTS_DISPLAY"), disc / rate);
            r.insert(QStringLiteral("VATAMNT_DISPLAY"), D(r, "VATAMNT") / rate);
            r.insert(QStringLiteral("VATMATRAH_DISPLAY"), D(r, "VATMATRAH") / rate);
            r.insert(QStringLiteral("LOCALCURRCODE"), ayar.yerelParaKodu);
            r.insert(QStringLiteral("LOCALCURRRATE"), rate);
            r.insert(QStringLiteral("TOKENQRCODE"), ayar.tokenQrKodu);
            r.insert(QStringLiteral("LASTDOCPRINTDESCR"), arg.strSonFisYazdirAciklamasi.trimmed());
            // Cut to the size declared for the field.
            r.insert(QStringLiteral("GIBQRCODE"), ayar.gibQrKodu.left(800));
            r.insert(QStringLiteral("NETTOTALYAZI"), Words(net, fold));
        }
        // Comes after the columns are made, so that texts such as TYPE_ and DOCSTATE, written
        // above with Turkish letters, are exchanged as well.
        if (fold)
            Fold(rows, {"KSCODE", "CASHIERCODE", "TYPE_", "CUSTCARDNO", "DOCNO", "DOCSTATE",
                        "SALESMANCODE", "SALESMANNAME", "CASHIERNAME", "FICHEBARCODE",
                        "FICHEBARCODE2", "PAYPLANCODE", "PAYPLANDEF", "DIVNAME", "USERDESCRIPTION",
                        "CARDNORELATION", "RECEIPTNR", "EXPLANATION"});
        store(QStringLiteral("Fisler"), rows);
    }

    if (ayar.kasaModu) {
        const KasaKimligi &k = ayar.kasa;
        Pipeline box = *m_data.Find(QStringLiteral("Token_FiscalBox"));
        // Values by position, in the order of the fields in KasaTanimi, with 1 as the RecId of the
        // single row. Outside cash box mode the pipeline stays registered without rows.
        box.rows = {{1, k.cashbox_tax_number, k.company_tax_number, k.company_name,
                     k.object_tax_number, k.object_address, k.object_name, k.cashbox_factory_number,
                     k.cashregister_factory_number, k.cashregister_model, k.qr_code_url,
                     k.firmware_version}};
        m_data.Add(std::move(box));
    }

    // One positive value among the three is enough for a row. With none, the condition 1=2 is
    // used: the query still runs and stores an empty pipeline.
    const bool puanVar = arg.fltMevcutPuan > 0 || arg.fltToplamPuan > 0 || arg.fltKazanilanPuan > 0;
    QString puanSql = Sql(kPuanSql);
    puanSql.replace(QLatin1String("XXCONDXX"),
                    puanVar ? QStringLiteral("STF.LOGICALREF = :REF") : QStringLiteral("1=2"));
    if (!puanVar)
        puanSql += QStringLiteral(" AND STF.LOGICALREF = :REF"); // the same values bound
    if (open(puanSql, rows)) {
        for (Satir &r : rows) {
            // Each value is judged by itself, so a row that exists for its earned points leaves
            // the balance empty when that is not positive.
            r.insert(QStringLiteral("MEVCUTPUAN"), NullUnlessPositive(arg.fltMevcutPuan));
            r.insert(QStringLiteral("MEVCUTPUANTL"), NullUnlessPositive(arg.fltMevcutPuanTL));
            r.insert(QStringLiteral("TOPLAMPUAN"), NullUnlessPositive(arg.fltToplamPuan));
            r.insert(QStringLiteral("TOPLAMPUANTL"), NullUnlessPositive(arg.fltToplamPuanTL));
            r.insert(QStringLiteral("KAZANILANPUAN"), NullUnlessPositive(arg.fltKazanilanPuan));
            r.insert(QStringLiteral("KAZANILANPUANTL"), NullUnlessPositive(arg.fltKazanilanPuanTL));
        }
        store(QStringLiteral("PuanBilgisi"), rows);
    }

    // Lines: one read of every line, the printed and the item lines made from it.
    const QString allTypes =
        ayar.senkronYazdirma ? QStringLiteral("0,1,2,3,4,5,16") : QStringLiteral("0,1,2,3,4,16");
    if (open(Sql(kSatirSql, allTypes), rows)) {
        QList<Satir> printed, items;
        for (const Satir &raw : std::as_const(rows)) {
            const Satir s = SatirDegerleri(raw, ayar.senkronYazdirma);
            printed << s;
            const int type = s.value(QStringLiteral("LINETYPE")).toInt();
            // Item lines are sales, orders and services with something left in NETAMOUNT; a line
            // whose net amount is 0 is still printed in the full list but is missing here. Type 5
            // needs no test for synchronised printing, because it is not read otherwise.
            if ((type == 0 || type == 3 || type == 5) && D(s, "NETAMOUNT") > 0) {
                Satir item = s;
                item.insert(QStringLiteral("ITEMNAME"), s.value(QStringLiteral("ITEMLINENAME")));
                items << item;
            }
        }
        const QStringList entry{QStringLiteral("LOGICALREF")};
        // The line query has no ORDER BY, so the order of entry is established here. It is the
        // final order when no other is asked for, and decides ties in the later sorts.
        SortBy(printed, entry);
        SortBy(items, entry);
        // 3 sorts by item code and 2 by name. When like lines are merged, anything but 3 means by
        // name.
        const bool byCode = ayar.DOCPRINTROWSORT == 3;
        if (ayar.DOCPRINTROW == 2) {
            const QString order =
                byCode ? QStringLiteral("ITEMCODEORDER") : QStringLiteral("ITEMNAMEORDER");
            QStringList group = kGroupedLine;
            // The printed lines must also agree in their other names and in INDIPT, so a sale with
            // a discount does not merge with one without. The sort column is part of the group
            // because the sort below relies on it. ITEMNAME still carries the amount here, so "2
            // ADET X" and "3 ADET X" stay two printed lines.
            group << QStringLiteral("ITMVRNTNAME") << QStringLiteral("ITEMNAMESALT")
                  << QStringLiteral("INDIPT") << order;
            printed = Merge(printed, group);
            // INDIPT as second key brings discounts next to the sale they refer to within one item
            // name; sales nothing refers to, with 0, come first. In synchronised printing lines of
            // the same item simply stay in their order of entry.
            SortBy(printed, ayar.senkronYazdirma ? QStringList{order}
                                                 : QStringList{order, QStringLiteral("INDIPT")});
            // Without INDIPT in the key, discounted and plain sales of an item at one price become
            // a single item line.
            items = Merge(items, kGroupedLine);
            // Here the shown name or code is the key, which for a variant is that of the variant,
            // not of the item.
            SortBy(items, {byCode ? QStringLiteral("ITEMCODE") : QStringLiteral("ITEMNAME")});
        } else if (ayar.DOCPRINTROWSORT == 2 || byCode) {
            const QStringList order{byCode ? QStringLiteral("ITEMCODEORDER")
                                           : QStringLiteral("ITEMNAMEORDER")};
            // Without merging both lists are sorted by the item's own name or code, and lines of
            // one item keep their order of entry.
            SortBy(printed, order);
            SortBy(items, order);
        }
        // After merging and sorting, as the carried total belongs to the final order. Printed
        // lines get none, because their pipeline does not declare the field.
        NakliYekunHesapla(items, ayar.faturaSatirSayisi);
        // Exchanging letters last lets the merge and the sort above work on the stored spelling.
        if (fold) {
            const auto lineFold = [](QList<Satir> &list) {
                Fold(list,
                     {"LINETYPE_",   "UNITCODE",    "BARCODE",      "SALESMANCODE", "SALESMANNAME",
                      "DISC1CODE",   "TRANSCODE",   "ITEMSERIALNO", "MAINUNITCODE", "ITEMCODE",
                      "ITEMNAME",    "ITEMNAME1",   "ITEMNAME2",    "RYNCODE",      "GRPCODE",
                      "ITMSPECODE1", "ITMSPECODE2", "ITMSPECODE3",  "ITMSPECODE4",  "ITMSPECODE5",
                      "SELLCURRCODE"});
            };
            lineFold(printed);
            lineFold(items);
        }
        store(QStringLiteral("Fis_Satirlari"), printed);
        store(QStringLiteral("Fis_Satirlari_Ind_Masraf_Haric"), items);
    }

    QString seriSql = Sql(kSeriSql, allTypes);
    // Adds the line type, needed below to pick the serials of item lines. The replacement looks
    // for the exact beginning of kSeriSql; if that text changed, nothing would be replaced,
    // LINETYPE would be missing and read as 0, and every serial would pass as one of a sale.
    seriSql.replace(QLatin1String("SELECT SERI.STLINEREF"),
                    QStringLiteral("SELECT STL.LINETYPE, SERI.STLINEREF"));
    if (open(seriSql, rows)) {
        // Before the split, so that both serial pipelines receive the converted texts.
        if (fold)
            Fold(rows, {"ITEMCODE", "ITEMNAME", "SERIALNO"});
        QList<Satir> itemSerials;
        for (const Satir &r : std::as_const(rows)) {
            const int type = r.value(QStringLiteral("LINETYPE")).toInt();
            // The same choice of types as for the item lines, though without a look at their net
            // amount.
            if (type == 0 || type == 3 || (ayar.senkronYazdirma && type == 5))
                itemSerials << r;
        }
        store(QStringLiteral("SeriNo_Hareketleri"), rows);
        store(QStringLiteral("SeriNo_Hareketleri1"), itemSerials);
    }

    if (open(Sql(kOdemelerSql), rows)) {
        for (Satir &r : rows) {
            const int type = r.value(QStringLiteral("PAYTYPE")).toInt();
            const double change = D(r, "CHANGETOTAL");
            r.insert(QStringLiteral("TYPE_"), OdemeTipiAdi(type));
            // What the customer handed over: a payment of 80 with 20 in change gives 100.
            r.insert(QStringLiteral("PAIDTOTAL"),
                     Sum(r.value(QStringLiteral("TOTAL")), r.value(QStringLiteral("CHANGETOTAL"))));
            // The change is printed as text, for cash payments with change only. With a comma as
            // decimal separator a change of 12.50 reads "Para Üstü  *12,5"; otherwise the field is
            // NULL and not a zero.
            r.insert(QStringLiteral("XCHANGETOTAL"),
                     type == 0 && change > 0
                         ? QVariant(QStringLiteral("Para Üstü  *") +
                                    ServerNumberText(change, ayar.ondalikAyirici))
                         : QVariant());
            // The acquiring bank's name goes first, and the name of the bank account fills in when
            // no acquirer was found.
            const QVariant acquirer = r.value(QStringLiteral("ACQBANKNAME"));
            r.insert(QStringLiteral("EFTPOSBNACCDESCR"),
                     IsNull(acquirer) ? r.value(QStringLiteral("BNACCDESCR")) : acquirer);
        }
        if (fold)
            Fold(rows, {"TYPE_", "CURRCODE", "XCHANGETOTAL", "BNACCCODE", "BNACCDESCR"});
        store(QStringLiteral("Odemeler"), rows);
    }

    // Header and footer lines belong to no receipt in particular; they are stored as read, with
    // the letters exchanged where needed.
    if (open(Sql(kFisBasligiSql), rows)) {
        if (fold)
            Fold(rows, {"EXP1", "EXP2", "EXP3", "EXP4", "EXP5", "EXP6"});
        store(QStringLiteral("Fis_Basligi_Bilgileri"), rows);
    }
    if (open(Sql(kFisSonuSql), rows)) {
        if (fold)
            Fold(rows, {"DESCRIPTION"});
        store(QStringLiteral("Fis_Sonu_Bilgileri"), rows);
    }

    if (open(Sql(kKdvSql, brutTypes), rows)) {
        for (Satir &r : rows) {
            // One list for reading and for naming the result: SUMVATAMNT gives SUMVATAMNT_DISPLAY.
            // A sum that is NULL stays NULL and does not become 0.
            for (const char *f : {"SUMVATMATRAH", "SUMVATAMNT", "SUMVATAMNTVATMATRAH",
                                  "REPSUMVATMATRAH", "REPSUMVATAMNT", "REPSUMVATAMNTVATMATRAH"}) {
                const QString name = QString::fromLatin1(f);
                const QVariant v = r.value(name);
                r.insert(name + QStringLiteral("_DISPLAY"),
                         IsNull(v) ? QVariant() : QVariant(v.toDouble() / rate));
            }
        }
        store(QStringLiteral("KDV_Toplam_Bilgileri"), rows);
    }

    if (open(Sql(kMusteriSql), rows)) {
        // CARDNORELATION is converted here exactly as on the receipt, since the two are compared
        // to link the customer.
        if (fold)
            Fold(rows, {"CARDNO", "CARDNORELATION", "NAME_", "SURNAME", "TAXOFFICE", "RSD_ADDR",
                        "RSD_TWN", "RSD_CTY", "RSD_CNTRY", "DLVRY_ADDR", "DLVRY_TWN", "DLVRY_CTY",
                        "DLVRY_CNTRY", "RSD_MOBILETEL", "RSD_MOBILETEL2", "RSD_MOBILETEL3",
                        "DLVRY_MOBILETEL", "DLVRY_MOBILETEL2", "DLVRY_MOBILETEL3"});
        store(QStringLiteral("Musteri_Bilgileri"), rows);
    }

    if (open(Sql(kIndirimSql), rows)) {
        for (Satir &r : rows) {
            const int type = r.value(QStringLiteral("LINETYPE")).toInt();
            // 10 to 12 are discounts and 14 is a charge. The query reads nothing outside 10 to 14,
            // so the last case is 13, the discount paid in points.
            r.insert(QStringLiteral("DISCTYPE_"),
                     type >= 10 && type <= 12 ? QStringLiteral("Belge Altı İndirim")
                                              : (type == 14 ? QStringLiteral("Belge Altı Masraf")
                                                            : QStringLiteral("Puan İndirimi")));
            const QVariant total = r.value(QStringLiteral("TOTAL"));
            r.insert(QStringLiteral("TOTAL_DISPLAY"),
                     IsNull(total) ? QVariant() : QVariant(total.toDouble() / rate));
        }
        if (fold)
            Fold(rows, {"DISCTYPE_", "DISC1CODE"});
        store(QStringLiteral("Belge_Alti_Indirimleri"), rows);
    }

    if (open(Sql(kTaksitSql), rows)) {
        for (Satir &r : rows) {
            // The number by due date and a suffix: the first instalment is "1.Taksit".
            r.insert(QStringLiteral("TAKSIT_NO"),
                     QString::number(r.value(QStringLiteral("LINENR")).toLongLong()) +
                         QStringLiteral(".Taksit"));
            // Words already exchanges the letters, so this pipeline needs no call of Fold.
            r.insert(QStringLiteral("TOTALYAZI"), Words(D(r, "TOTAL"), fold));
            r.insert(QStringLiteral("TOPLAM_TAKSIT_TUTARIYAZI"),
                     Words(D(r, "TOPLAM_TAKSIT_TUTARI"), fold));
        }
        store(QStringLiteral("Taksit_Bilgileri"), rows);
    }
}

// Collects what the session knows about printing receipts. Synchronised printing, the cash box
// identity and the QR codes are not set here and keep the defaults of FisDizaynAyarlari until the
// caller fills them.
FisDizaynAyarlari FisDizaynAyarlariniOku(Database *connection)
{
    const SessionValues &session = Session();
    FisDizaynAyarlari a;
    a.DOCPRINTROW = session.DOCPRINTROW;
    a.DOCPRINTROWSORT = session.DOCPRINTROWSORT;
    a.turkceKarakterleriDonustur = session.PrintTrSupportAcik;
    a.DIVNAME = session.DIVNAME;
    a.faturaSatirSayisi = FaturaSatirSayisiGetir();
    // Reaches the printed change text; the amounts in line names are written with a point
    // regardless.
    a.ondalikAyirici = FormatSettings::Current().decimalSeparator;
    a.kasaModu = session.CashBoxModu;
    a.yerelParaKodu = session.YerelParaBirimiKodu;
    // The starting point is the till's own currency at a rate of 1, for which the _DISPLAY amounts
    // equal the originals.
    a.yerelParaKuru = 1;
    // LOCALCURRTYPE is an optional second currency: 0 or less means none, and then the comparison
    // below finds no difference and needs no lookup.
    const int type =
        session.LOCALCURRTYPE > 0 ? session.LOCALCURRTYPE : session.YerelParaBirimiTipi;
    if (type != session.YerelParaBirimiTipi) {
        a.yerelParaKodu = ParaBirimiKoduGetir(type, connection);
        const double rate = DovizTipiKuruGetir(type, connection);
        // Without a usable rate the amounts are shown undivided, though under the other currency's
        // code.
        a.yerelParaKuru = rate > 0 ? rate : 1;
    }
    return a;
}
