/*
 * Sends a receipt as one sale to a VUK507 terminal and makes sure the same order is not charged
 * twice. An order number with no open attempt is first looked up on the terminal; with an open
 * attempt, the lookup is left to the Sor callback. DenemeIleGonder is then given that callback
 * together with Gonder, which posts CompleteSale and reads the reply. Both callbacks share the
 * order number, the working tables dxMemSatis and dxMemOdeme, and the pbl_ error fields through
 * reference captures. The final switch turns the outcome into true or false plus a message.
 */
#include <algorithm>
#include <set>

#include "DeviceAttempts.h"
#include "DeviceTexts.h"
#include "DeviceThreads.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "JsonDyn.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "VukLink.h"
#include "VukSaleParts.h"
#include "app/Text.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

// Literals go through UTF-8 so that Turkish letters in field names, log lines and messages survive
// the conversion to QString.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Error code reported when talking to the terminal threw, as opposed to a code or status that the
// terminal itself returned.
const QString kIletisimHatasi = QStringLiteral("-1003");

// A payment table without the given column is left as it is, so callers can write the whole set of
// card fields without checking the table's layout first.
void AlanaYaz(MemTable &t, const char *field, const QVariant &value)
{
    if (t.HasField(S(field)))
        t.FieldByName(S(field)).SetValue(value);
}

// The payment row the terminal names by its reference.
bool OdemeSatirinaGit(MemTable &odemeler, const QString &referans)
{
    // Without a CONTROLGUID column no payment can be matched, and the caller then writes no card
    // details.
    const int f = odemeler.FieldIndex(S("CONTROLGUID"));
    if (f < 0)
        return false;
    for (int row = 0; row < odemeler.RecordCount(); ++row) {
        if (odemeler.ValueAt(row, f).toString().trimmed() == referans.trimmed()) {
            // ValueAt counts rows from 0 but SetRecNo counts from 1, so a match at row 0 selects
            // record 1. The table stays on that record, which is what the caller's Edit and Post
            // then change; the first match wins.
            odemeler.SetRecNo(row + 1);
            return true;
        }
    }
    return false;
}

// The financial documents of a sale: the last invoice number and the kinds.
void BelgeleriOku(const JsonValue &root, TVukBelgeSonucu &sonuc, bool faturaNoGerekli)
{
    // With no document array, sonuc stays untouched and nothing is thrown, even when
    // faturaNoGerekli is true. The flag matters for a document that is present but has no
    // InvoiceNo. The two kind flags are only switched on here, never off, so the caller has to
    // reset them beforehand.
    const JsonValue *belgeler = nullptr;
    if (!TJsonDyn::TryGetArray(&root, S("Data.FinancialDocuments"), belgeler))
        return;
    for (int i = 0; i < belgeler->Count(); ++i) {
        const JsonValue &b = belgeler->At(i);
        QString no;
        if (TJsonDyn::TryGetStr(&b, S("InvoiceNo"), no))
            sonuc.strInvoiceNo = no;
        else if (faturaNoGerekli)
            throw TVukHatasi(Tr("Terminalin yanıtında \"InvoiceNo\" bilgisi yok."));
        const QString tur = VukMetin(&b, S("Type.Id"));
        if (tur == S("2"))
            sonuc.boolEArsiv = true;
        else if (tur == S("1"))
            sonuc.boolEFatura = true;
    }
}

} // namespace

namespace {

// Statuses of a sale the terminal gave up or cancelled: nothing stands.
bool VukBitmisIptalDurumMu(const QString &statusId)
{
    const QString id = statusId.trimmed();
    return id == S("7") || id == S("11") || id == S("13");
}

} // namespace

// Returns true when the sale stands completed on the terminal, whether sent now or found there
// from before. On false, the pbl_ error fields hold what to show, and sonuc.strYeniSiparisNo is
// filled if the receipt must be saved under another order number next time.
bool TECRUtility::fnVuk507SatisYap(const TVukBelgeGirdisi &girdi, MemTable &musteri,
                                   MemTable &satirlar, MemTable &odemeler, TVukBelgeSonucu &sonuc)
{
    // BelgeleriOku can only set these flags, so a value left from an earlier sale would otherwise
    // mark this receipt wrongly.
    sonuc.boolEFatura = sonuc.boolEArsiv = false;
    pbl_boolVukZamanAsimi = false;
    // The fields tell about this sale only.
    pbl_strHataKodu.clear();
    pbl_strHataMesaji.clear();
    // The work is done on the object's own tables. Of the caller's tables only odemeler gets
    // anything back, and only through odemeleriVer.
    dxMemSatis.CopyFrom(satirlar);
    dxMemOdeme.CopyFrom(odemeler);
    dxMemMusteriBilgileri.CopyFrom(musteri);
    TVukIstegi istek(*this, TVukModu::Vuk507);
    // A changeable copy, because girdi is const and the number may be replaced on the way. The
    // lambdas capture it by reference, so after a renewal they all use the new number.
    QString siparisNo = girdi.strSiparisNo;
    const auto siparisNoYenile = [&] {
        // Each renewal is also published to the caller, since the receipt has to carry the same
        // number as the next request.
        siparisNo = VukSiparisNumarasiniYenile(istek.Db());
        sonuc.strYeniSiparisNo = siparisNo;
    };
    const auto odemeleriVer = [&] { odemeler.CopyFrom(dxMemOdeme); };

    // The sale fields of a GetSaleResult reply and the card details of a
    // completed sale, so the saved receipt keeps them.
    const auto tamamlanmisSatisiAl = [&](const JsonValue &k) {
        sonuc.strSaleId = VukMetin(&k, S("Data.Id"));
        sonuc.strSaleNumber = VukMetin(&k, S("Data.SaleNumber"));
        sonuc.strStatusId = VukMetin(&k, S("Data.StatusId"));
        sonuc.strMerchantId = VukMetin(&k, S("Data.MerchantId"));
        sonuc.strTerminalId = VukMetin(&k, S("Data.TerminalId"));
        sonuc.strSaleUID = VukMetin(&k, S("Data.SaleUid"));
        try {
            // The sale is already completed, so a missing invoice number or an unreadable document
            // must not turn it into a failure: the flag is false and the exception is swallowed.
            BelgeleriOku(k, sonuc, false);
        } catch (const TVukHatasi &) {
        }
        // Copies are passed so that nothing this second read does to its arguments can replace the
        // values just taken from the reply.
        QString id = sonuc.strSaleId, durum = sonuc.strStatusId, isyeri = sonuc.strMerchantId,
                terminal = sonuc.strTerminalId, uid = sonuc.strSaleUID, acq;
        if (!fnVuk507SatisSonucunuAl(sonuc.strSaleNumber, id, durum, isyeri, terminal, uid, acq,
                                     dxMemSatis, dxMemOdeme, siparisNo, false))
            WriteDebugLog(S("Vuk507: card details of the completed sale not read: ") +
                          pbl_strHataMesaji);
        // A failed read of card details is only logged. Its error text must not stay behind,
        // because the caller would see an error next to a sale that succeeded.
        pbl_strHataKodu.clear();
        pbl_strHataMesaji.clear();
        odemeleriVer();
    };

    // A sale sent before whose answer was lost is settled first, by asking
    // the terminal (GetSaleResult by the order number).
    const std::optional<TCihazDenemesi> acik =
        AcikDeneme(siparisNo, S("VUK507"), S("SALE"), istek.Db());
    // With an open attempt this check is skipped, as Sor asks the same question and also decides
    // how to settle the answer.
    if (!acik) {
        // An order the terminal has completed already is never sent again.
        istek.Log(S("--- Vuk507 GetSaleResult (OrderNo Check) Start ---"));
        std::unique_ptr<JsonValue> kontrol;
        try {
            kontrol = fnVuk507SatisSonucunuAlDetayli(siparisNo);
        } catch (const TVukHatasi &e) {
            // Without an answer it is unknown whether the order was already completed, so nothing
            // is sent and the save fails here.
            pbl_strHataKodu = kIletisimHatasi;
            pbl_strHataMesaji = S("(Vuk507 GetSaleResult Error) ") + e.Metin();
            istek.HataLogla();
            return false;
        }
        istek.Log(S("--- Vuk507 GetSaleResult (OrderNo Check) End  ---"));
        // HasError "false" means the terminal knows this order. If it is completed, its result is
        // taken over and the save succeeds without sending. If it is not, the number is used up
        // and a new one is drawn. With any other HasError value the number is kept and sent as it
        // is.
        if (kontrol && VukMetin(kontrol.get(), S("HasError")) == S("false")) {
            if (VukOncedenTamamlanmisDurumMu(VukMetin(kontrol.get(), S("Data.StatusId")))) {
                tamamlanmisSatisiAl(*kontrol);
                return true;
            }
            siparisNoYenile();
        }
    }

    TCihazDenemesi yeni;
    // Filled in after the check above, so a number renewed there is the one the attempt is
    // recorded under. Building this record earlier would tie it to the old order.
    yeni.BelgeGuid = siparisNo;
    yeni.KasaKodu = istek.Oturum().KSCODE;
    yeni.Cihaz = S("VUK507");
    yeni.Islem = S("SALE");
    yeni.IstekNo = ParantezsizMetin(siparisNo);
    yeni.Tutar = girdi.fltBelgeNetTutar;
    // Set when the settling found the earlier sale refused and gave the
    // receipt a new order number: the sale is saved again under that one.
    bool yenilendi = false;

    TDenemeIslemleri ops;
    // Settles an earlier attempt: Islendi when the sale stands, Islenmedi when the terminal
    // reports an error for the order, Reddetti when it ended without a sale, and Bilinmiyor when
    // that cannot be told yet. cevap carries the explanation.
    ops.Sor = [&](const TCihazDenemesi &d, QString &cevap, double &) {
        std::unique_ptr<JsonValue> k;
        try {
            istek.Log(S("--- Vuk507 GetSaleResult (OrderNo Check) Start ---"));
            k = fnVuk507SatisSonucunuAlDetayli(d.BelgeGuid);
            istek.Log(S("--- Vuk507 GetSaleResult (OrderNo Check) End  ---"));
        } catch (const TVukHatasi &e) {
            // A failed query proves nothing about the earlier sale, so the result stays unknown
            // instead of being taken as "not there".
            cevap = S("(Vuk507 GetSaleResult Error) ") + e.Metin();
            return TDenemeSonucu::Bilinmiyor;
        }
        if (!k) {
            cevap = Tr("VUK507 terminalinden önceki satışın sonucu alınamadı. Terminalin "
                       "bağlantısını kontrol edip tekrar kaydediniz.");
            return TDenemeSonucu::Bilinmiyor;
        }
        if (VukMetin(k.get(), S("HasError")) != S("false")) {
            cevap = VukMetin(k.get(), S("ErrorCode")) + S(" ") + VukMetin(k.get(), S("Message"));
            return TDenemeSonucu::Islenmedi; // the terminal does not know the order
        }
        const QString durum = VukMetin(k.get(), S("Data.StatusId")).trimmed();
        // Leaves a trace such as "StatusId 23 SaleNumber 45" for the attempt; the branches that
        // end in Bilinmiyor replace it with a text for the cashier.
        cevap =
            S("StatusId ") + durum + S(" SaleNumber ") + VukMetin(k.get(), S("Data.SaleNumber"));
        if (VukOncedenTamamlanmisDurumMu(durum)) {
            tamamlanmisSatisiAl(*k);
            return TDenemeSonucu::Islendi;
        }
        if (durum == S("23")) {
            // Incomplete: finished when every payment went through, else cancelled.
            std::set<QString> odemeDurumlari;
            const int sayi = TJsonDyn::GetArrayCount(k.get(), S("Data.AddedPayments"));
            for (int i = 0; i < sayi; ++i)
                odemeDurumlari.insert(
                    VukMetin(k.get(), S("Data.AddedPayments[%1].StatusId").arg(i)).trimmed());
            const bool hepsiOdendi = !odemeDurumlari.empty() &&
                                     std::all_of(odemeDurumlari.begin(), odemeDurumlari.end(),
                                                 [](const QString &o) { return o == S("2"); });
            if (hepsiOdendi && fnVuk507FinalizeSale(siparisNo)) {
                // The reply in k was read before finalizing and still says 23, so the status is
                // overwritten afterwards. Swapping these two lines would put 23 back into sonuc.
                tamamlanmisSatisiAl(*k);
                sonuc.strStatusId = S("6");
                return TDenemeSonucu::Islendi;
            }
            if (!hepsiOdendi && fnVuk507CancelSale(siparisNo)) {
                // The cancelled order keeps its number on the terminal, so the receipt gets a new
                // one, and yenilendi stops Gonder from sending within this same save.
                siparisNoYenile();
                yenilendi = true;
                return TDenemeSonucu::Reddetti;
            }
            // Reached when finalizing or cancelling failed. Payments may still be held on the
            // terminal, so the attempt must not be treated as finished.
            cevap = Tr("VUK507 terminalindeki satış tamamlanamadı ve iptal de edilemedi (%1). "
                       "Terminali kontrol edip tekrar kaydediniz.")
                        .arg(fnVuk507ConvertSaleStatusId(durum));
            return TDenemeSonucu::Bilinmiyor;
        }
        if (VukBitmisIptalDurumMu(durum)) {
            // The terminal's own status becomes the error shown; Gonder later passes this text on
            // as the reason for the refusal.
            pbl_strHataKodu = durum;
            pbl_strHataMesaji = fnVuk507ConvertSaleStatusId(durum);
            siparisNoYenile();
            yenilendi = true;
            return TDenemeSonucu::Reddetti;
        }
        // The terminal is still at it (waiting for a payment and the like):
        // nothing new goes until it ends.
        cevap = Tr("VUK507 terminalindeki satış henüz sonuçlanmadı (%1). Terminali kontrol edip "
                   "tekrar kaydediniz.")
                    .arg(fnVuk507ConvertSaleStatusId(durum));
        return TDenemeSonucu::Bilinmiyor;
    };

    // Tells the catch block below whether the payment rows had already been filled from the reply
    // when an exception came.
    bool cevapOkundu = false;
    ops.Gonder = [&](TCihazDenemesi &, QString &cevap, QString &hata) -> TGonderimSonucu {
        // yeni was built with the old number, so sending now would record the attempt under a
        // different order than the one in the request. Refusing makes the caller save again with
        // the new number.
        if (yenilendi) {
            // The earlier sale ended without taking anything; the receipt has
            // a new order number, which the next save sends.
            hata = pbl_strHataMesaji;
            cevap = Tr("Yeni sipariş numarası: ") + siparisNo;
            return TGonderimSonucu::Reddedildi;
        }
        try {
            const JsonValue body = Vuk507SatisIstegi(*this, istek, girdi, siparisNo);
            istek.Log(S("--- Vuk507 CompleteSale Start ---"));
            const HttpReply reply = istek.Gonder(S("/CompleteSale"), body, VukZamanAsimi(120000));
            istek.Log(S("----- Vuk507 CompleteSale End -----"));
            // Only the first 2000 characters of the raw reply are kept with the attempt.
            cevap = pbl_strDonusDegeri.left(2000);
            // 200, 201 and 202 go on to be parsed. A 404 is a plain refusal, while a 503 leaves
            // the outcome uncertain.
            if (reply.status < 200 || reply.status > 202) {
                pbl_strHataMesaji = QString::number(reply.status) + S(" Error");
                istek.HataLogla();
                // A server error may come after the terminal took the sale.
                return reply.status >= 500 ? TGonderimSonucu::Belirsiz
                                           : TGonderimSonucu::Reddedildi;
            }
            const std::unique_ptr<JsonValue> json = TVukIstegi::Coz(reply);
            const bool hataVar = VukGerekliBool(*json, S("HasError"));
            const QString mesaj = VukGerekliMetin(*json, S("Message"));
            const QString kod = VukGerekliMetin(*json, S("ErrorCode"));
            // The sequence number is stored before HasError is looked at, so a refused sale
            // updates it as well. Zero is not stored.
            const qint64 sira =
                VukGerekliTamsayi(*json, S("TransactionHandle.TransactionSequence"));
            if (sira != 0)
                VukIslemSiraNoYaz(istek.Db(), sira);
            if (hataVar) {
                pbl_strHataKodu = kod;
                pbl_strHataMesaji = mesaj;
                istek.HataLogla();
                return TGonderimSonucu::Reddedildi;
            }
            pbl_strHataKodu.clear();
            pbl_strHataMesaji.clear();
            WriteDebugLog(S("VUK507 Satış Sonucunu AL Start"));
            // Here a document without InvoiceNo throws. That ends in the catch below as an
            // uncertain result, because the terminal has answered and may hold the sale.
            BelgeleriOku(*json, sonuc, true);

            std::set<QString> odemeDurumlari;
            std::set<QString> acquirerIdleri;
            bool onlineOdemeVar = false;
            QString acquirerId;
            const JsonValue *data = nullptr;
            if (TJsonDyn::TryGetObject(json.get(), S("Data"), data)) {
                sonuc.strSaleId = VukMetin(data, S("Id"));
                sonuc.strSaleNumber = VukMetin(data, S("SaleNumber"));
                sonuc.strStatusId = VukMetin(data, S("StatusId"));
                sonuc.strMerchantId = VukMetin(data, S("MerchantId"));
                sonuc.strTerminalId = VukMetin(data, S("TerminalId"));
                sonuc.strSaleUID = VukMetin(data, S("SaleUid"));
                const bool tamamlandi = VukTamamlanmisDurumMu(sonuc.strStatusId);
                const int sayi = TJsonDyn::GetArrayCount(data, S("AddedPayments"));
                for (int i = 0; i < sayi; ++i) {
                    const QString yol = S("AddedPayments[%1].").arg(i);
                    const auto m = [&](const char *name) { return VukMetin(data, yol + S(name)); };
                    const QString referans = m("ExternalReference");
                    const QString id = m("Id");
                    odemeDurumlari.insert(m("StatusId"));
                    const QString tip = m("PaymentTypeId");
                    m("PaymentMediatorId");
                    m("OperationTypeId");
                    const QString aracReferansi = m("MediatorPaymentReference");
                    const JsonValue *o = nullptr;
                    if (TJsonDyn::TryGetObject(data, yol + S("OnlinePayment"), o)) {
                        onlineOdemeVar = true;
                        const QString kartNo = VukKartNo(VukMetin(o, S("CardNo")));
                        const QString batch = VukMetin(o, S("BatchNo"));
                        const QString auth = VukMetin(o, S("AuthorizationCode"));
                        const QString acq = VukMetin(o, S("AcquirerId"));
                        // Collected even when no payment row matches, because the decision to read
                        // the sale again depends on every online payment.
                        acquirerIdleri.insert(acq);
                        // AdditionalData is a string that holds JSON of its own, so it needs a
                        // second parse before TerminalId and IssuerId can be read.
                        const std::unique_ptr<JsonValue> ek =
                            TJsonDyn::Parse(VukMetin(o, S("AdditionalData")));
                        // Card details are written only for a completed sale. The order of the
                        // test matters too: OdemeSatirinaGit moves the table to the row that Edit
                        // opens next.
                        if (tamamlandi && OdemeSatirinaGit(dxMemOdeme, referans)) {
                            dxMemOdeme.Edit();
                            AlanaYaz(dxMemOdeme, "POSACQID", acq);
                            AlanaYaz(dxMemOdeme, "POSAUTHCODE", auth);
                            AlanaYaz(dxMemOdeme, "POSBATCHNUM", batch);
                            AlanaYaz(dxMemOdeme, "POSCARDTYPE", tip);
                            AlanaYaz(dxMemOdeme, "POSTERMINALID",
                                     VukMetin(ek.get(), S("TerminalId")));
                            AlanaYaz(dxMemOdeme, "POSISSUERID", VukMetin(ek.get(), S("IssuerId")));
                            AlanaYaz(dxMemOdeme, "OWING", aracReferansi);
                            AlanaYaz(dxMemOdeme, "BNACCOUNTNO", id);
                            AlanaYaz(dxMemOdeme, "SERIALNO", kartNo);
                            dxMemOdeme.Post();
                        }
                    } else if (TJsonDyn::TryGetObject(data, yol + S("CashPayment"), o)) {
                        // A cash payment has no card, batch or authorization data, so just the
                        // type, the mediator's reference and the payment id are stored.
                        if (tamamlandi && OdemeSatirinaGit(dxMemOdeme, referans)) {
                            dxMemOdeme.Edit();
                            AlanaYaz(dxMemOdeme, "POSCARDTYPE", tip);
                            AlanaYaz(dxMemOdeme, "OWING", aracReferansi);
                            AlanaYaz(dxMemOdeme, "BNACCOUNTNO", id);
                            dxMemOdeme.Post();
                        }
                    }
                }
            }
            WriteDebugLog(S("VUK507 Satış Sonucunu AL END"));
            // From here on the payment rows hold the terminal's data, so a later exception still
            // hands them to the caller.
            cevapOkundu = true;

            if (!VukTamamlanmisDurumMu(sonuc.strStatusId)) {
                // The order number was used by a sale that did not complete, so the next save
                // needs a fresh one.
                siparisNoYenile();
                pbl_strHataKodu = sonuc.strStatusId;
                pbl_strHataMesaji = fnVuk507ConvertSaleStatusId(sonuc.strStatusId);
                odemeleriVer();
                istek.HataLogla();
                return TGonderimSonucu::Reddedildi;
            }
            if (!acquirerIdleri.empty()) {
                // One blank acquirer makes the whole result blank, which triggers the second read
                // below: {"", "46"} gives blank. Otherwise the last in string order is taken, so
                // {"12", "46"} gives "46".
                const bool bosVar =
                    std::any_of(acquirerIdleri.begin(), acquirerIdleri.end(),
                                [](const QString &a) { return a.trimmed().isEmpty(); });
                acquirerId = bosVar ? QString() : *acquirerIdleri.rbegin();
            }
            if (sonuc.strStatusId.trimmed() == S("23")) {
                // Same rule as in Sor: there must be at least one payment and each must have
                // status 2, otherwise the sale is cancelled.
                const bool hepsiOdendi =
                    !odemeDurumlari.empty() &&
                    std::all_of(odemeDurumlari.begin(), odemeDurumlari.end(),
                                [](const QString &d) { return d.trimmed() == S("2"); });
                if (hepsiOdendi) {
                    fnVuk507FinalizeSale(siparisNo);
                } else {
                    const bool iptal = fnVuk507CancelSale(siparisNo);
                    if (iptal)
                        siparisNoYenile();
                    // A cancel that went through leaves no text of its own.
                    if (pbl_strHataMesaji.trimmed().isEmpty()) {
                        pbl_strHataKodu = sonuc.strStatusId;
                        pbl_strHataMesaji = fnVuk507ConvertSaleStatusId(sonuc.strStatusId);
                    }
                    // Not cancelled: payments may stand, the terminal is asked next time.
                    return iptal ? TGonderimSonucu::Reddedildi : TGonderimSonucu::Belirsiz;
                }
            }
            if (onlineOdemeVar && acquirerId.isEmpty()) {
                // An online payment came without its acquirer. The terminal is given a moment and
                // then asked for the sale again, which can fill the missing card details in
                // dxMemOdeme.
                DeviceTiming::Duraklat(1000);
                QString acq;
                const bool okundu = fnVuk507SatisSonucunuAl(
                    sonuc.strSaleNumber, sonuc.strSaleId, sonuc.strStatusId, sonuc.strMerchantId,
                    sonuc.strTerminalId, sonuc.strSaleUID, acq, dxMemSatis, dxMemOdeme, siparisNo,
                    true);
                if (okundu) {
                    pbl_strHataKodu.clear();
                    pbl_strHataMesaji.clear();
                } else if (pbl_boolVukZamanAsimi) {
                    // The text is copied into the lambda by value, so the notice does not depend
                    // on the shared error field, which may change before or while it is shown.
                    const QString mesaj = pbl_strHataMesaji;
                    UiThreadindeCalistir([mesaj] { ShowNoticeMessage(mesaj); });
                    // The sale stands on the terminal; the next save reads it.
                    return TGonderimSonucu::Belirsiz;
                }
            }
            // Handed back after the second read, so the caller receives the card details that read
            // may have added.
            odemeleriVer();
            // The status is tested again because the second read was given sonuc's own fields and
            // may have brought a newer one.
            if (VukTamamlanmisDurumMu(sonuc.strStatusId))
                return TGonderimSonucu::Tamam;
            pbl_strHataKodu = sonuc.strStatusId;
            pbl_strHataMesaji = fnVuk507ConvertSaleStatusId(sonuc.strStatusId);
            istek.HataLogla();
            return TGonderimSonucu::Reddedildi;
        } catch (const TVukHatasi &e) {
            pbl_strHataKodu = kIletisimHatasi;
            pbl_strHataMesaji = S("(Vuk507 CompleteSale Error) ") + e.Metin();
            // The flag was cleared at the start of the sale, so when set it speaks about this one.
            if (e.ZamanAsimi())
                pbl_boolVukZamanAsimi = true;
            if (cevapOkundu)
                odemeleriVer();
            istek.HataLogla();
            // No answer, a late one or one without what the save needs: the
            // terminal may hold the sale; it is asked before anything else goes.
            return TGonderimSonucu::Belirsiz;
        }
    };

    ops.BeklemeBirakildi = pbl_BeklemeBirakildi;
    // The callbacks capture locals of this method by reference, so they must not be kept beyond
    // this call.
    const TDenemeSonucBilgisi r =
        DenemeIleGonder(yeni, ops, Tr("VUK507 terminalinde son satışı kontrol ediniz."),
                        TKasiyerKarari::Yok, istek.Db());
    switch (r.Sonuc) {
    case TGonderimSonucu::Tamam:
        return true;
    case TGonderimSonucu::Reddedildi:
        // A text already set by the callbacks is more exact than the general one, so r.Hata only
        // fills an empty message.
        if (pbl_strHataMesaji.trimmed().isEmpty())
            pbl_strHataMesaji = r.Hata;
        return false;
    case TGonderimSonucu::Belirsiz:
        // Two different uncertain cases. If an earlier attempt was open and nothing was repeated,
        // the message is about that one, and error fields left from the query are replaced.
        // Otherwise this sale itself may stand, so the warning is appended to the error already
        // recorded and the code is kept.
        if (acik && !r.Yinelendi) {
            // The terminal could not tell about the earlier sale: nothing was sent.
            pbl_strHataKodu.clear();
            pbl_strHataMesaji = r.Hata;
        } else {
            pbl_strHataMesaji += S(" ") + Tr("Satış terminalde yapılmış olabilir; tekrar "
                                             "kaydettiğinizde önce terminalin sonucu sorulur.");
        }
        return false;
    default:
        // In any other outcome the error fields may belong to an earlier step, so the code is
        // dropped and the text comes from DenemeIleGonder.
        pbl_strHataKodu.clear();
        pbl_strHataMesaji = r.Hata;
        return false;
    }
}
