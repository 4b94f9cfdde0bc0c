/*
 * Carries out a return on the terminal in three stages: look up the original sale, send the
 * partial return, then poll for its outcome. The lookup writes the terminal's item ids and prices
 * into the caller's sale rows, and the request is built from copies of those rows made afterwards.
 * Errors raised while a request is built or its answer read arrive as TVukHatasi and become an
 * error code and text in the facade's pbl_ fields. Success is decided by the last status id, not
 * by the answer to the return request.
 */
#include <cmath>

#include "DeviceThreads.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "JsonDyn.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "VukLink.h"
#include "VukSaleParts.h"
#include "app/Text.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The one code given to every TVukHatasi caught here, whether the link failed or a value was
// unusable.
const QString kIletisimHatasi = QStringLiteral("-1003");

// The reads of a return's result: one a second, two minutes at the most.
constexpr int kSonucOkumaSiniri = 120;

// Both sides of a GUID comparison go through this, so letter case and outer spaces cannot prevent
// a match.
QString Anahtar(const QVariant &guid)
{
    return ParantezsizMetin(guid).trimmed().toUpper();
}

// A field index below zero means that the table lacks the column; the amount then counts as 0.
double Tutar(MemTable &t, int row, int field)
{
    return field < 0 ? 0.0 : t.ValueAt(row, field).toDouble();
}

// An id that goes into the request as a bare number must be one.
JsonValue TamsayiKimlik(const QString &text, const char *what)
{
    // " 42 " gives 42, while an empty text or "12a" throws. The calls are made while the request
    // is being built, so a bad id stops the return before anything is sent.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw TVukHatasi(Tr("%1 sayı değil: \"%2\".").arg(Tr(what), text));
    return JsonValue::Integer(n);
}

} // namespace

// The two payment ids keep the caller's values when the sale has no payment of that kind. If there
// are several of one kind, the last one listed wins. The second table is not used.
bool TECRUtility::fnVuk507GetReturnableSale(const QString &strSaleNumber, MemTable &dxMemData,
                                            MemTable &, QString &strSaleId, QString &strKartOdemeId,
                                            QString &strNakitOdemeId)
{
    TVukIstegi istek(*this, TVukModu::Vuk507);
    istek.Log(S("--- Vuk507 GetReturnableSale Start ---"));
    bool sonuc = false;
    try {
        JsonValue sale = JsonValue::Object();
        sale.Add(S("SaleNumber"), JsonValue::String(strSaleNumber));
        JsonValue body = JsonValue::Object();
        body.Add(S("Sale"), sale);
        body.Add(S("TransactionHandle"), istek.TransactionHandle());
        // The configured delay is in seconds and is turned into milliseconds, so 60 becomes 60000.
        // Zero or a negative value selects the default transfer timeout instead.
        const int ms =
            VukZamanAsimi(istek.Ayarlar().Gecikme > 0 ? istek.Ayarlar().Gecikme * 1000
                                                      : HttpExchange::kDefaultTransferTimeoutMs);
        std::unique_ptr<JsonValue> json;
        sonuc = istek.ZarfiOku(istek.Gonder(S("/GetReturnableSale"), body, ms), json);
        const JsonValue *data = nullptr;
        // A successful answer without "Data" still returns true with strSaleId untouched.
        // fnVuk507IadeYap passes in an empty id, which TamsayiKimlik then refuses before the
        // return is sent.
        if (sonuc && TJsonDyn::TryGetObject(json.get(), S("Data"), data)) {
            strSaleId = VukGerekliMetin(*data, S("Id"));
            WriteEcrLog(S("fnVuk507GetReturnableSale Read strSaleId to Id:") + strSaleId);
            const int odemeSayisi = TJsonDyn::GetArrayCount(data, S("AddedPayments"));
            for (int i = 0; i < odemeSayisi; ++i) {
                const JsonValue &p = data->Find(S("AddedPayments"))->At(i);
                const QString id = QString::number(VukGerekliTamsayi(p, S("Id")));
                const JsonValue *o = nullptr;
                if (TJsonDyn::TryGetObject(&p, S("OnlinePayment"), o))
                    strKartOdemeId = id;
                else if (TJsonDyn::TryGetObject(&p, S("CashPayment"), o))
                    strNakitOdemeId = id;
            }
            // Without an ECRGUID column there is nothing to match by, so the items are skipped and
            // the rows stay as they are.
            const int fGuid = dxMemData.FieldIndex(S("ECRGUID"));
            const int kalemSayisi = TJsonDyn::GetArrayCount(data, S("AddedSaleItems"));
            for (int i = 0; i < kalemSayisi && fGuid >= 0; ++i) {
                const JsonValue &k = data->Find(S("AddedSaleItems"))->At(i);
                const qint64 id = VukGerekliTamsayi(k, S("Id"));
                // ReservedText is expected to hold the sale row's GUID; the return request below
                // fills the same field from ECRGUID.
                const QString anahtar = Anahtar(VukGerekliMetin(k, S("ReservedText")));
                double tutar = 0, miktar = 0;
                TJsonDyn::TryGetFloat(&k, S("TotalPriceAmount"), tutar);
                TJsonDyn::TryGetFloat(&k, S("ItemQuantity"), miktar);
                // Only the first row with the GUID is updated. An item with an empty key is
                // skipped, since it would otherwise pair up with a row that has no GUID.
                for (int row = 0; row < dxMemData.RecordCount() && !anahtar.isEmpty(); ++row) {
                    if (Anahtar(dxMemData.ValueAt(row, fGuid)) != anahtar)
                        continue;
                    // ValueAt counts rows from 0 and SetRecNo from 1, hence the added one.
                    dxMemData.SetRecNo(row + 1);
                    dxMemData.Edit();
                    // This id goes back to the terminal as RelatedSaleItemId. The price is
                    // replaced by the terminal's own figure as well: a total of 30 for 2 pieces
                    // gives 15.
                    dxMemData.FieldByName(S("SALEITEMID")).SetValue(id);
                    // No unit price can be made of a quantity of nothing.
                    if (miktar != 0)
                        dxMemData.FieldByName(S("PRICE")).SetValue(tutar / miktar);
                    dxMemData.Post();
                    break;
                }
            }
        }
    } catch (const TVukHatasi &e) {
        // Rows posted before the exception keep their new ids and prices; only the result is
        // turned to false.
        sonuc = false;
        pbl_strHataKodu = kIletisimHatasi;
        pbl_strHataMesaji = S("(Vuk507 GetReturnableSale Error) ") + e.Metin();
    }
    if (!sonuc)
        istek.HataLogla();
    istek.Log(S("----- Vuk507 GetReturnableSale End -----"));
    return sonuc;
}

// Returns true only when the terminal's last known status counts as completed. On false, the pbl_
// fields hold the reason, and pbl_boolVukZamanAsimi tells a timeout from other failures.
bool TECRUtility::fnVuk507IadeYap(const TVukBelgeGirdisi &girdi, MemTable &musteri,
                                  MemTable &satirlar, MemTable &odemeler, TVukBelgeSonucu &sonuc)
{
    // Cleared first because the polling loop below gives up when it finds the flag set; a value
    // left by an earlier operation could end it early.
    pbl_boolVukZamanAsimi = false;
    pbl_strHataKodu.clear();
    pbl_strHataMesaji.clear();
    const QString siparisNo = girdi.strSiparisNo;
    QString iadeEdilenSatisId;
    QString kartOdemeId = girdi.strIadeEdilenKartOdemeId;
    QString nakitOdemeId = girdi.strIadeEdilenNakitOdemeId;
    // Has to run before the tables are copied, because it writes SALEITEMID and PRICE into
    // satirlar.
    if (!fnVuk507GetReturnableSale(girdi.strIadeEdilenSatisNo, satirlar, odemeler,
                                   iadeEdilenSatisId, kartOdemeId, nakitOdemeId))
        return false;
    sonuc.boolEFatura = false;
    // The request is built from these copies. The caller's own tables are handed to the result
    // reads at the end.
    dxMemSatis.CopyFrom(satirlar);
    dxMemOdeme.CopyFrom(odemeler);
    dxMemMusteriBilgileri.CopyFrom(musteri);

    TVukIstegi istek(*this, TVukModu::Vuk507);
    const VukAyarlari &a = istek.Ayarlar();
    try {
        MemTable &t = dxMemSatis;
        const int fTip = t.FieldIndex(S("LINETYPE"));
        const int fTotal = t.FieldIndex(S("TOTAL"));
        const int fRecId = t.FieldIndex(S("iTmpRecId"));
        const int fBagli = t.FieldIndex(S("RELATEDLINENR"));
        // A missing LINETYPE column gives -1, which matches none of the line types tested below.
        const auto tip = [&](int row) { return fTip < 0 ? -1 : t.ValueAt(row, fTip).toInt(); };
        double indirim = 0, masraf = 0;
        // Adds up the document discounts, taking just the first row of each of the four types.
        // Signs are dropped: -5 in a type 12 row and 3 in a type 10 row make 8.
        for (int k : {12, 10, 11, 13}) {
            for (int row = 0; row < t.RecordCount(); ++row) {
                if (tip(row) == k) {
                    indirim += std::fabs(Tutar(t, row, fTotal));
                    break;
                }
            }
        }
        // Only the first type 14 row counts as the document charge. Its sign is kept, and a value
        // that is not positive is left out of the request.
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (tip(row) == 14) {
                masraf = Tutar(t, row, fTotal);
                break;
            }
        }

        JsonValue kalemler = JsonValue::Array();
        for (int row = 0; row < t.RecordCount(); ++row) {
            // FieldByName reads the current row, so the cursor has to follow the loop. The inner
            // loop reads with ValueAt and leaves the cursor where it is.
            t.SetRecNo(row + 1);
            const auto f = [&t](const char *name) { return t.FieldByName(S(name)); };
            const int satirTipi = tip(row);
            // Only lines of type 0 or 3 with a positive quantity and a positive rounded amount
            // including VAT become items. Discount and charge rows enter through the line they are
            // linked to.
            if ((satirTipi != 0 && satirTipi != 3) || f("NETAMOUNT").AsFloat() <= 0 ||
                RoundAmount(-2, f("VATAMNT").AsFloat() + f("VATMATRAH").AsFloat()) <= 0)
                continue;
            const int recId = fRecId < 0 ? 0 : t.ValueAt(row, fRecId).toInt();
            double indirimi = 0, masrafi = 0;
            // Collects the rows whose RELATEDLINENR names this line: types 2 and 16 as discounts,
            // type 4 as charges. Rows without a link are passed over; otherwise a null read as 0
            // could match a line whose id is 0.
            for (int r = 0; r < t.RecordCount() && fBagli >= 0; ++r) {
                if (r == row || t.ValueAt(r, fBagli).isNull() ||
                    t.ValueAt(r, fBagli).toInt() != recId)
                    continue;
                if (tip(r) == 2 || tip(r) == 16)
                    indirimi += std::fabs(Tutar(t, r, fTotal));
                else if (tip(r) == 4)
                    masrafi += std::fabs(Tutar(t, r, fTotal));
            }
            const double toplam = Tutar(t, row, fTotal);
            // Linked amounts are sent as a percentage of the line total: a discount of 10 on a
            // line of 200 gives 5. The test for zero avoids a division by zero.
            const double indirimOrani = indirimi > 0 && toplam != 0 ? indirimi / toplam * 100 : 0;
            const double masrafOrani = masrafi > 0 && toplam != 0 ? masrafi / toplam * 100 : 0;
            const double miktar = RoundAmount(-6, f("NETAMOUNT").AsFloat());
            const double fiyat = f("PRICE").AsFloat();
            JsonValue k = JsonValue::Object();
            k.Add(S("ItemQuantity"), JsonValue::General(miktar));
            if (indirimOrani > 0)
                k.Add(S("PriceEffect"),
                      VukFiyatEtkisi(1, JsonValue::General(indirimOrani), JsonValue::Null()));
            if (masrafOrani > 0)
                k.Add(S("PriceEffect"),
                      VukFiyatEtkisi(4, JsonValue::General(masrafOrani), JsonValue::Null()));
            k.Add(S("UnitPriceAmount"), JsonValue::General(fiyat));
            // Quantity times unit price, so 2 pieces at 15 give 30. The price is the one stored by
            // the lookup if it matched this row and the sold quantity was not zero.
            k.Add(S("ReturnAmount"), JsonValue::General(miktar * fiyat));
            k.Add(S("ReservedText"), JsonValue::String(OzelKarakterleriTemizle(
                                         ParantezsizMetin(f("ECRGUID").Value()))));
            // A null id is passed as empty text, which makes TamsayiKimlik throw. One line without
            // a terminal number therefore stops the whole return.
            k.Add(S("RelatedSaleItemId"),
                  TamsayiKimlik(f("SALEITEMID").IsNull() ? QString() : f("SALEITEMID").AsString(),
                                "Satılan malzemenin terminaldeki numarası"));
            kalemler.Append(k);
        }

        JsonValue odemeBilgileri = JsonValue::Array();
        MemTable &o = dxMemOdeme;
        for (o.First(); !o.Eof(); o.Next()) {
            // Type 1 is treated as a card payment and sent with mediator 2; each other type counts
            // as cash with mediator 1.
            const bool kart = o.FieldByName(S("TYPE_")).AsInteger() == 1;
            const QString id = kart ? kartOdemeId : nakitOdemeId;
            JsonValue p = JsonValue::Object();
            p.Add(S("Mediator"), JsonValue::Integer(kart ? 2 : 1));
            p.Add(S("Amount"),
                  JsonValue::General(RoundAmount(-2, o.FieldByName(S("TOTAL")).AsFloat())));
            // A known payment of the original sale is linked by its id and marked as void. Without
            // an id the refund goes out as a payment of its own, with no link.
            if (!id.trimmed().isEmpty()) {
                p.Add(S("RelatedPaymentId"),
                      TamsayiKimlik(id, "Satışın ödemesinin terminaldeki numarası"));
                p.Add(S("IsVoid"), JsonValue::Bool(true));
            } else {
                p.Add(S("IsVoid"), JsonValue::Bool(false));
            }
            odemeBilgileri.Append(p);
        }

        MemTable &m = dxMemMusteriBilgileri;
        QString ePosta;
        // The customer table may be closed, empty or lack the column. The address then stays empty
        // and e-mail notification is switched off below.
        if (m.Active() && !m.IsEmpty() && m.HasField(S("strEPostaAdresi"))) {
            m.First();
            ePosta = m.FieldByName(S("strEPostaAdresi")).AsString();
        }
        JsonValue fis = JsonValue::Object();
        fis.Add(S("ReceiptImageEnabled"), JsonValue::Bool(false));
        fis.Add(S("ReceiptWidth"), JsonValue::String(a.FisGenisligi));
        fis.Add(S("PrintCustomerReceipt"), JsonValue::Bool(true));
        fis.Add(S("PrintMerchantReceipt"), JsonValue::Bool(true));
        fis.Add(S("PrintCustomerReceiptCopy"), JsonValue::Bool(false));
        JsonValue sale = JsonValue::Object();
        // An empty or non-numeric sale id is refused here, still before the request is sent.
        sale.Add(S("RelatedSaleId"),
                 TamsayiKimlik(iadeEdilenSatisId, "İade edilen satışın numarası"));
        sale.Add(S("ReceiptInformation"), fis);
        sale.Add(S("RefererApp"), JsonValue::String(S("Brevon Ruvo")));
        sale.Add(S("RefererAppVersion"), JsonValue::String(ProgramVersiyonuGetir()));
        sale.Add(S("MainDocumentType"), JsonValue::Integer(1));
        sale.Add(S("GrossPrice"), JsonValue::General(girdi.fltBelgeNetTutar));
        sale.Add(S("TotalPrice"), JsonValue::General(girdi.fltBelgeNetTutar));
        sale.Add(S("SendPhoneNotification"), JsonValue::Bool(false));
        sale.Add(S("SendEMailNotification"), JsonValue::Bool(!ePosta.isEmpty()));
        sale.Add(S("NotificationPhone"), JsonValue::String(QString()));
        sale.Add(S("NotificationEMail"), JsonValue::String(ePosta));
        sale.Add(S("ShowCreditCardMenu"), JsonValue::Bool(false));
        sale.Add(S("SkipAmountCash"), JsonValue::Bool(true));
        sale.Add(S("AddedSaleItems"), kalemler);
        sale.Add(S("PaymentInformations"), odemeBilgileri);
        // Document-wide discount and charge travel as amounts, with effect types 2 and 3, while
        // the line effects above are percentages with types 1 and 4.
        if (indirim > 0)
            sale.Add(
                S("PriceEffect"),
                VukFiyatEtkisi(2, JsonValue::Null(), JsonValue::General(RoundAmount(-2, indirim))));
        if (masraf > 0)
            sale.Add(S("PriceEffect"),
                     VukFiyatEtkisi(3, JsonValue::Null(), JsonValue::General(masraf)));
        sale.Add(S("SelectedSlots"), JsonValue::Array());
        JsonValue party;
        if (VukMusteriBilgisi(m, false, party))
            sale.Add(S("CustomerParty"), party);
        sale.Add(S("SendResponseBeforePrint"), JsonValue::Bool(true));
        sale.Add(S("CardReadTimeout"), JsonValue::Integer(a.Gecikme));
        sale.Add(S("AllowDismissCardRead"), JsonValue::Bool(true));
        sale.Add(S("TryAgainOnPaymentFailure"), JsonValue::Bool(false));
        sale.Add(S("AdditionalInfo"), VukKasaBilgisi(istek.Oturum()));
        JsonValue body = JsonValue::Object();
        body.Add(S("Sale"), sale);
        body.Add(S("TransactionHandle"), istek.TransactionHandle());

        istek.Log(S("--- Vuk507 PartialReturn Start ---"));
        // Up to this point a failure has sent no return to the terminal. From here on the terminal
        // may have acted even if its answer is lost. The wait asked for is 120000 ms, two minutes.
        const HttpReply reply = istek.Gonder(S("/PartialReturn"), body, VukZamanAsimi(120000));
        istek.Log(S("----- Vuk507 PartialReturn End -----"));
        std::unique_ptr<JsonValue> json;
        if (!istek.ZarfiOku(reply, json)) {
            // The terminal's refusal is recognised by its English wording, in either letter case.
            // The translated explanation is put in front and the terminal's own text is kept after
            // it.
            if (pbl_strHataMesaji.contains(S("sale is not eligible for partial return"),
                                           Qt::CaseInsensitive))
                pbl_strHataMesaji = Tr("Satış kısmi iadeye uygun değildir. Lütfen daha sonra "
                                       "tekrar deneyin.") +
                                    S("\r\n\r\n") + pbl_strHataMesaji;
            istek.HataLogla();
            return false;
        }
        const JsonValue *data = nullptr;
        if (!TJsonDyn::TryGetObject(json.get(), S("Data"), data))
            throw TVukHatasi(Tr("Terminalin yanıtında \"Data\" bilgisi yok."));
        // These values identify the new return and are passed to each result read below, so they
        // must be filled before the loop starts.
        sonuc.strSaleId = VukGerekliMetin(*data, S("Id"));
        sonuc.strSaleNumber = VukGerekliMetin(*data, S("SaleNumber"));
        sonuc.strStatusId = VukGerekliMetin(*data, S("StatusId"));
        sonuc.strMerchantId = VukGerekliMetin(*data, S("MerchantId"));
        sonuc.strTerminalId = VukGerekliMetin(*data, S("TerminalId"));
        sonuc.strSaleUID = VukGerekliMetin(*data, S("SaleUid"));
        const int belgeSayisi = TJsonDyn::GetArrayCount(data, S("FinancialDocuments"));
        for (int i = 0; i < belgeSayisi; ++i) {
            const JsonValue &b = data->Find(S("FinancialDocuments"))->At(i);
            QString no;
            // With several documents the last invoice number found is kept, whereas a single
            // e-invoice among them is enough to set boolEFatura.
            if (TJsonDyn::TryGetStr(&b, S("InvoiceNo"), no))
                sonuc.strInvoiceNo = no;
            if (VukMetin(&b, S("Type.Name")) == S("E-Invoice"))
                sonuc.boolEFatura = true;
        }
    } catch (const TVukHatasi &e) {
        pbl_strHataKodu = kIletisimHatasi;
        pbl_strHataMesaji = S("(Vuk507 PartialReturn Error) ") + e.Metin();
        // Kept apart from the error code, which is the same for each exception, so that the caller
        // can still recognise a timeout.
        if (e.ZamanAsimi())
            pbl_boolVukZamanAsimi = true;
        istek.HataLogla();
        return false;
    }

    // The refund's card details and the item ids come with its result.
    for (int okuma = 0; okuma < kSonucOkumaSiniri; ++okuma) {
        // The pause comes before the read, so the first question is asked one second after the
        // return was accepted.
        DeviceTiming::Duraklat(1000);
        QString acq;
        const bool okundu = fnVuk507SatisSonucunuAl(
            sonuc.strSaleNumber, sonuc.strSaleId, sonuc.strStatusId, sonuc.strMerchantId,
            sonuc.strTerminalId, sonuc.strSaleUID, acq, satirlar, odemeler, siparisNo, false);
        // A successful read ends the loop whatever the status is; a completed status ends it even
        // if the read itself failed. The decision between success and failure is left to the check
        // after the loop.
        if (okundu || VukOncedenTamamlanmisDurumMu(sonuc.strStatusId))
            break;
        // Other read failures are simply tried again in the next round, but a timeout ends the
        // wait at once. The message is copied into the lambda, so it does not depend on the
        // facade's field.
        if (pbl_boolVukZamanAsimi) {
            const QString mesaj = pbl_strHataMesaji;
            UiThreadindeCalistir([mesaj] { ShowNoticeMessage(mesaj); });
            return false;
        }
    }
    // Reads that failed before the status was complete may have left an error behind; it is
    // cleared so that a finished return does not carry one.
    if (VukOncedenTamamlanmisDurumMu(sonuc.strStatusId)) {
        pbl_strHataKodu.clear();
        pbl_strHataMesaji.clear();
        return true;
    }
    // The status id itself becomes the error code. A status without a text of its own, for
    // instance after the reads have run out, gets the general message below.
    pbl_strHataKodu = sonuc.strStatusId;
    pbl_strHataMesaji = fnVuk507ConvertSaleStatusId(sonuc.strStatusId);
    if (pbl_strHataMesaji.isEmpty())
        pbl_strHataMesaji = Tr("Terminal iadenin sonucunu bildirmedi.");
    istek.HataLogla();
    return false;
}
