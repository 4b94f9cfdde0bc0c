#include "VukSaleParts.h"

#include <cmath>
#include <functional>

#include "DeviceTexts.h"
#include "ECRUtility.h"
#include "Logs.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "VukLink.h"
#include "app/Text.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

JsonValue Sayi(double value)
{
    return JsonValue::General(value);
}

JsonValue Metin(const QString &text)
{
    return JsonValue::String(text);
}

double R2(double v)
{
    return RoundAmount(-2, v);
}

QString Alan(MemTable &t, const char *field)
{
    return t.HasField(S(field)) ? t.FieldByName(S(field)).AsString() : QString();
}

double Tutar(MemTable &t, int row, int field)
{
    return field < 0 ? 0.0 : t.ValueAt(row, field).toDouble();
}

// The terminal that a bank account's card payments go to (BV_CARDS TYPE_ 16).
QString TerminalKodu(Database *db, int bankaHesabi)
{
    if (!db)
        return QString();
    Query q(*db);
    const QString sql = db->GetDialect().FirstRows(
        S("SELECT CODE FROM BV_CARDS XXNOLOCKXX WHERE TYPE_ = 16 AND CARDREF = :R "
          "ORDER BY LOGICALREF"),
        1);
    if (!q.OpenSql(sql, {{S("R"), bankaHesabi}}) || q.IsEmpty())
        return QString();
    return q.FieldByName(S("CODE")).AsString();
}

} // namespace

JsonValue VukFiyatEtkisi(int type, const JsonValue &rate, const JsonValue &amount)
{
    JsonValue e = JsonValue::Object();
    e.Add(S("Type"), JsonValue::Integer(type));
    e.Add(S("Rate"), rate);
    e.Add(S("Amount"), amount);
    return e;
}

JsonValue VukKasaBilgisi(const SessionValues &s)
{
    JsonValue info = JsonValue::Array();
    const auto satir = [&info](const char *key, const QString &value) {
        JsonValue o = JsonValue::Object();
        o.Add(S("Key"), Metin(S(key)));
        o.Add(S("Value"), Metin(value));
        o.Add(S("Print"), JsonValue::Bool(true));
        info.Append(o);
    };
    satir("Kasa:", s.KSCODE);
    satir("Kasiyer:", s.CashierName);
    return info;
}

bool VukMusteriBilgisi(MemTable &m, bool temizle, JsonValue &party)
{
    if (!m.Active() || m.IsEmpty())
        return false;
    m.First();
    const auto f = [&m](const char *name) { return Alan(m, name); };
    const auto temiz = [temizle](const QString &t) {
        return temizle ? OzelKarakterleriTemizle(t) : t;
    };
    QString ad = f("MusteriAdi");
    if (ad.isEmpty())
        ad = f("strAdi");
    QString telefon = f("CepTel");
    if (telefon.isEmpty())
        telefon = f("strTelefonNo");
    const bool sirket =
        m.HasField(S("iMusteriTipi")) && m.FieldByName(S("iMusteriTipi")).AsInteger() != 0;
    if (!sirket && ad.trimmed().isEmpty())
        return false;
    party = JsonValue::Object();
    if (sirket) {
        party.Add(S("CustomerType"), JsonValue::Integer(2));
        party.Add(S("FirstName"), JsonValue::Null());
        party.Add(S("MiddleName"), JsonValue::Null());
        party.Add(S("FamilyName"), JsonValue::Null());
        party.Add(S("CompanyName"), Metin(f("strUnvani")));
        party.Add(S("TaxOfficeName"), Metin(temiz(f("strVergiDairesi"))));
        party.Add(S("TaxNumber"), Metin(f("strVergiNo")));
    } else {
        party.Add(S("CustomerType"), JsonValue::Integer(1));
        party.Add(S("FirstName"), Metin(ad));
        party.Add(S("MiddleName"), JsonValue::Null());
        party.Add(S("FamilyName"), Metin(f("strSoyadi")));
        party.Add(S("CompanyName"), JsonValue::Null());
        party.Add(S("TaxOfficeName"), Metin(temiz(f("strVergiDairesi"))));
        party.Add(S("TaxNumber"), Metin(f("strTCKimlikNo")));
    }
    party.Add(S("Phone"), Metin(telefon));
    party.Add(S("EMail"), Metin(f("strEPostaAdresi")));
    party.Add(S("Country"), Metin(f("strUlkeAdi")));
    party.Add(S("City"), Metin(f("strIlAdi")));
    party.Add(S("District"), Metin(f("strIlceAdi")));
    party.Add(S("Neighborhood"), JsonValue::Null());
    party.Add(S("Address"), Metin(temiz(f("strAdres"))));
    return true;
}

QString VukSiparisNumarasiniYenile(Database *db)
{
    const QUuid guid = GuidOlustur();
    if (db) {
        Query q(*db);
        if (!q.ExecSql(S("UPDATE BV_TMPSTFICHE SET CONTROLGUID = :G WHERE KSCODE = :K AND "
                         "OPERATIONTYPE = 1"),
                       {{S("G"), guid}, {S("K"), TECRUtility::Oturum()->KSCODE}}))
            WriteDebugLog(S("Vuk507: journal order number not replaced: ") + q.LastError());
    }
    return Dialect::GuidText(guid);
}

JsonValue Vuk507SatisIstegi(TECRUtility &u, TVukIstegi &istek, const TVukBelgeGirdisi &girdi,
                            const QString &siparisNo)
{
    const SessionValues &s = istek.Oturum();
    const VukAyarlari &a = istek.Ayarlar();
    MemTable &t = u.dxMemSatis;
    const int fTip = t.FieldIndex(S("LINETYPE"));
    const int fTotal = t.FieldIndex(S("TOTAL"));
    const int fPrice = t.FieldIndex(S("PRICE"));
    const int fMiktar = t.FieldIndex(S("NETAMOUNT"));
    const int fAd = t.FieldIndex(S("ITEMNAME"));
    const int fRecId = t.FieldIndex(S("iTmpRecId"));
    const int fBagli = t.FieldIndex(S("RELATEDLINENR"));
    const auto tip = [&](int row) { return fTip < 0 ? -1 : t.ValueAt(row, fTip).toInt(); };

    // Document discounts: the first line of each kind.
    double indirim = 0;
    const auto ilkSatir = [&](const std::function<bool(int)> &uyar) {
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (uyar(row))
                return std::fabs(Tutar(t, row, fTotal));
        }
        return 0.0;
    };
    for (int k : {12, 10, 11, 13})
        indirim += ilkSatir([&](int row) { return tip(row) == k; });
    if (!s.PointPaymentTypeAcik) {
        const QString puan = Tr("Puan ile Ödenen");
        indirim +=
            ilkSatir([&](int row) { return fAd >= 0 && t.ValueAt(row, fAd).toString() == puan; });
    }
    indirim += ilkSatir([&](int row) { return tip(row) == 15; });
    double masraf = 0;
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (tip(row) == 14) {
            masraf = Tutar(t, row, fTotal);
            break;
        }
    }

    JsonValue kalemler = JsonValue::Array();
    double satirMasraflari = 0;
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int satirTipi = tip(row);
        const double miktarHam = Tutar(t, row, fMiktar);
        if ((satirTipi != 0 && satirTipi != 3) || miktarHam <= 0)
            continue;
        const int recId = fRecId < 0 ? 0 : t.ValueAt(row, fRecId).toInt();
        double R = 0, V = 0;
        for (int r = 0; r < t.RecordCount() && fBagli >= 0; ++r) {
            if (r == row || t.ValueAt(r, fBagli).isNull() || t.ValueAt(r, fBagli).toInt() != recId)
                continue;
            const int bagliTip = tip(r);
            if (bagliTip == 4)
                R += std::fabs(Tutar(t, r, fTotal));
            else if (bagliTip == 2 || bagliTip == 16)
                V += std::fabs(Tutar(t, r, fTotal));
        }
        const double toplam = Tutar(t, row, fTotal);
        const double fiyat = Tutar(t, row, fPrice);
        // A rate of a zero base cannot be sent: such a line goes without it.
        const double masrafOrani = R > 0 && toplam != 0 ? R / toplam * 100 : 0;
        const double indirimOrani = V > 0 && toplam != 0 ? V / toplam * 100 : 0;
        const double miktar = RoundAmount(-6, miktarHam);
        const double indirimTutari =
            indirimOrani > 0 ? R2(indirimOrani * fiyat * miktarHam / 100) : 0;
        const double brut = miktar * fiyat;
        satirMasraflari += R;

        t.SetRecNo(row + 1);
        JsonValue k = JsonValue::Object();
        k.Add(S("GrossPriceAmount"), Sayi(brut));
        k.Add(S("IsGeneric"), JsonValue::Bool(false));
        k.Add(S("ItemQuantity"), Sayi(miktar));
        k.Add(S("Name"), Metin(OzelKarakterleriTemizle(Alan(t, "ITEMNAME"))));
        const QVariant kdv = t.HasField(S("RATE")) ? t.FieldByName(S("RATE")).Value() : QVariant(0);
        k.Add(S("TaxGroupCode"), Metin(S("KDV") + SayiyiNoktaliMetneCevir(kdv)));
        k.Add(S("TotalPriceAmount"), Sayi(R2(brut - indirimTutari + R)));
        k.Add(S("UnitCode"), Metin(UblBirimKoduGetir(Alan(t, "UNITCODE"), istek.Db())));
        if (indirimOrani > 0)
            k.Add(S("PriceEffect"), VukFiyatEtkisi(1, Sayi(indirimOrani), JsonValue::Null()));
        if (masrafOrani > 0)
            k.Add(S("PriceEffect"), VukFiyatEtkisi(4, Sayi(masrafOrani), JsonValue::Null()));
        k.Add(S("UnitPriceAmount"), Sayi(fiyat));
        const QVariant guid =
            t.HasField(S("ECRGUID")) ? t.FieldByName(S("ECRGUID")).Value() : QVariant();
        k.Add(S("ReservedText"), Metin(OzelKarakterleriTemizle(ParantezsizMetin(guid))));
        kalemler.Append(k);
    }

    MemTable &o = u.dxMemOdeme;
    MemTable &m = u.dxMemMusteriBilgileri;
    QString kartNo;
    if (m.Active() && !m.IsEmpty()) {
        m.First();
        kartNo = Alan(m, "KartNo");
    }
    JsonValue odemeler = JsonValue::Array();
    JsonValue disOdemeler = JsonValue::Array();
    for (o.First(); !o.Eof(); o.Next()) {
        const int odemeTipi = o.FieldByName(S("TYPE_")).AsInteger();
        const double toplam = o.FieldByName(S("TOTAL")).AsFloat();
        const QString referans = Alan(o, "CONTROLGUID");
        if (odemeTipi == 6)
            continue;
        if (odemeTipi == 4) {
            if (!s.PointPaymentTypeAcik)
                continue;
            JsonValue p = JsonValue::Object();
            p.Add(S("Type"), JsonValue::Integer(22));
            p.Add(S("Mediator"), JsonValue::Integer(14));
            p.Add(S("Brand"), JsonValue::Integer(206));
            p.Add(S("CardNo"), Metin(kartNo));
            p.Add(S("Amount"), Sayi(R2(toplam)));
            p.Add(S("CurrencyCode"), Metin(S("TRY")));
            p.Add(S("ExchangeRate"), JsonValue::Integer(1));
            disOdemeler.Append(p);
            continue;
        }
        JsonValue p = JsonValue::Object();
        const int araci = odemeTipi == 1 ? 2 : odemeTipi == 10 ? 29 : 1;
        p.Add(S("Mediator"), JsonValue::Integer(araci));
        p.Add(S("Amount"), Sayi(R2(toplam)));
        p.Add(S("ExternalReferenceText"), Metin(referans));
        if (araci == 1) {
            const double verilen = R2(toplam + (o.HasField(S("CHANGETOTAL"))
                                                    ? o.FieldByName(S("CHANGETOTAL")).AsFloat()
                                                    : 0.0));
            if (verilen > 0)
                p.Add(S("GivenAmount"), Sayi(verilen));
        }
        odemeler.Append(p);
    }
    QString terminal;
    if (!o.IsEmpty()) {
        o.Last();
        if (o.FieldByName(S("TYPE_")).AsInteger() == 1 && o.HasField(S("BNACCREF")))
            terminal = TerminalKodu(istek.Db(), o.FieldByName(S("BNACCREF")).AsInteger());
    }

    const QString ePosta = m.Active() && !m.IsEmpty() ? Alan(m, "strEPostaAdresi") : QString();
    JsonValue sale = JsonValue::Object();
    JsonValue fis = JsonValue::Object();
    fis.Add(S("ReceiptImageEnabled"), JsonValue::Bool(false));
    fis.Add(S("ReceiptWidth"), Metin(a.FisGenisligi));
    fis.Add(S("PrintCustomerReceipt"), JsonValue::Bool(true));
    fis.Add(S("PrintMerchantReceipt"), JsonValue::Bool(true));
    fis.Add(S("PrintCustomerReceiptCopy"), JsonValue::Bool(false));
    sale.Add(S("ReceiptInformation"), fis);
    sale.Add(S("RefererApp"), Metin(S("Brevon Ruvo")));
    sale.Add(S("RefererAppVersion"), Metin(ProgramVersiyonuGetir()));
    sale.Add(S("OrderNo"), Metin(ParantezsizMetin(siparisNo)));
    sale.Add(S("ReferOtherMediatorsToRetryPayment"), JsonValue::Bool(false));
    sale.Add(S("MainDocumentType"), JsonValue::Integer(1));
    sale.Add(S("GrossPrice"), Sayi(girdi.fltBelgeBrutTutar - masraf - satirMasraflari));
    sale.Add(S("TotalPrice"), Sayi(girdi.fltBelgeNetTutar + indirim));
    sale.Add(S("SendPhoneNotification"), JsonValue::Bool(false));
    sale.Add(S("SendEMailNotification"), JsonValue::Bool(!ePosta.isEmpty()));
    sale.Add(S("NotificationPhone"), Metin(QString()));
    sale.Add(S("NotificationEMail"), Metin(ePosta));
    sale.Add(S("ShowCreditCardMenu"), JsonValue::Bool(girdi.boolKrediKartiMenusu));
    if (!terminal.isEmpty()) {
        JsonValue secili = JsonValue::Array();
        secili.Append(Metin(terminal));
        sale.Add(S("SelectedTerminals"), secili);
    }
    sale.Add(S("SkipAmountCash"), JsonValue::Bool(true));
    sale.Add(S("AddedSaleItems"), kalemler);
    sale.Add(S("PaymentInformations"), odemeler);
    if (disOdemeler.Count() > 0)
        sale.Add(S("ExternalPayments"), disOdemeler);
    if (indirim > 0)
        sale.Add(S("PriceEffect"), VukFiyatEtkisi(2, JsonValue::Null(), Sayi(R2(indirim))));
    if (masraf > 0)
        sale.Add(S("PriceEffect"), VukFiyatEtkisi(3, JsonValue::Null(), Sayi(masraf)));
    sale.Add(S("SelectedSlots"), JsonValue::Array());
    JsonValue party;
    if (VukMusteriBilgisi(m, true, party))
        sale.Add(S("CustomerParty"), party);
    sale.Add(S("SendResponseBeforePrint"), JsonValue::Bool(true));
    sale.Add(S("CardReadTimeout"), JsonValue::Integer(a.Gecikme));
    sale.Add(S("AllowDismissCardRead"), JsonValue::Bool(true));
    sale.Add(S("TryAgainOnPaymentFailure"), JsonValue::Bool(false));
    sale.Add(S("AdditionalInfo"), VukKasaBilgisi(s));
    if (a.VukFisBarkoduYazdir && !girdi.strBelgeBarkodu.isEmpty()) {
        JsonValue barkod = JsonValue::Object();
        barkod.Add(S("type"), Metin(S("dBarcode")));
        barkod.Add(S("barcodeData"), Metin(girdi.strBelgeBarkodu));
        barkod.Add(S("alignment"), Metin(S("center")));
        barkod.Add(S("barcodeType"), Metin(S("Code128")));
        barkod.Add(S("showText"), JsonValue::Bool(true));
        barkod.Add(S("fontSize"), JsonValue::Literal(S("25.0")));
        barkod.Add(S("height"), JsonValue::Literal(S("200.0")));
        barkod.Add(S("width"), JsonValue::Literal(S("384.0")));
        JsonValue alt = JsonValue::Array();
        alt.Append(barkod);
        sale.Add(S("BottomPrintableItems"), alt);
    }
    JsonValue body = JsonValue::Object();
    body.Add(S("Sale"), sale);
    body.Add(S("TransactionHandle"), istek.TransactionHandle());
    return body;
}
