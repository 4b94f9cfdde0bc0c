/*
 * Runs one bank terminal operation through the attempt record and turns its outcome into a return
 * value and the facade's error fields. Inputs and results share a single process-wide object: a
 * run reads the sale key, the cashier's decision and the wait callback from it, then writes the
 * outcome back. That makes clearing it between sales part of the calling order.
 */
#include "BankAttempt.h"

#include <algorithm>

#include "AshburnLink.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "Logs.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Dialect.h"

namespace {

TBankaIslemi g_islem;

} // namespace

TBankaIslemi &BankaIslemi()
{
    return g_islem;
}

void BankaIsleminiTemizle()
{
    // Replacing the whole object also drops the wait callback and whatever it captured.
    g_islem = TBankaIslemi();
}

QString KartSonucuBekleniyorMetni()
{
    return Tr("Kart işleminin sonucu alınamadı. Ödemeyi tekrar başlattığınızda önce POS "
              "cihazından bu işlemin sonucu sorulacaktır.");
}

QString BankaCevabiCokBuyukMetni()
{
    return Tr("POS cihazının cevabı beklenenden büyük; okunmadı.");
}

QString BankaGunSonuSayaciYazilamadiMetni()
{
    return Tr("Banka gün sonu alındı, ancak gün sonu sayacı (PBZNO) veritabanına yazılamadı. "
              "Veritabanı bağlantısını kontrol ediniz.");
}

QString OncekiKartIslemiSurecekMetni()
{
    return Tr("POS cihazı bu satışın önceki kart işlemini henüz bitirmedi. İşlem bitince tekrar "
              "deneyiniz.");
}

void BankaZamanAsimlariniKur(HttpExchange &ex)
{
    const auto olcekli = [](int ms) { return std::max(2000, int(ms * DeviceTiming::Scale())); };
    ex.SetTimeouts(olcekli(HttpExchange::kDefaultConnectTimeoutMs),
                   olcekli(HttpExchange::kDefaultTransferTimeoutMs));
}

double BankaKurusMetnindenTutar(const QString &text)
{
    bool ok = false;
    const qlonglong kurus = text.trimmed().toLongLong(&ok);
    // "1999" gives 19.99 and "0" gives 0; an empty, non-numeric or negative text gives -1, so zero
    // stays distinct from no amount.
    return ok && kurus >= 0 ? double(kurus) / 100.0 : -1;
}

bool BankaIsleminiCalistir(TECRUtility &u, const QString &cihaz, const QString &islem, double tutar,
                           const QString &istekNo, TDenemeIslemleri islemler, const QString &kod,
                           const QString &mesaj, const bool &gonderildi)
{
    TBankaIslemi &ctx = BankaIslemi();
    TCihazDenemesi yeni;
    // A key made here is not written back to ctx, so a later run with an empty BelgeGuid gets
    // another one.
    yeni.BelgeGuid =
        ctx.BelgeGuid.trimmed().isEmpty() ? Dialect::GuidText(GuidOlustur()) : ctx.BelgeGuid;
    yeni.KasaKodu = TECRUtility::Oturum()->KSCODE;
    yeni.Cihaz = cihaz;
    yeni.Islem = islem;
    yeni.Tutar = RoundAmount(-2, tutar);
    yeni.IstekNo = istekNo;
    islemler.BeklemeBirakildi = ctx.BeklemeBirakildi;
    // kod, mesaj and gonderildi are references because they are read only after this call, when
    // the callbacks in islemler have had the chance to fill them. Copies would show their state
    // before sending.
    const TDenemeSonucBilgisi r =
        DenemeIleGonder(yeni, islemler, KartSonucuAlinamadiMetni(), ctx.Karar);
    // Set for every outcome, rejected and uncertain ones included; Sonuc tells them apart.
    ctx.Calisti = true;
    ctx.Sonuc = r;
    ctx.IslemTutari = r.Deneme.Tutar;
    switch (r.Sonuc) {
    case TGonderimSonucu::Tamam:
        HatayiTemizle(u);
        return true;
    case TGonderimSonucu::Reddedildi:
        HatayiYaz(u, kod, mesaj);
        break;
    case TGonderimSonucu::Belirsiz:
        // The request went out and its answer is not known: never "try again" as if
        // nothing had happened.
        if (gonderildi) {
            // The terminal's message goes to the log with the request number, while the cashier
            // gets the text about asking the terminal first.
            if (!mesaj.isEmpty())
                WriteEcrLog(QStringLiteral("Kart işlemi açık kaldı (") + cihaz +
                            QStringLiteral(" ") + r.Deneme.IstekNo + QStringLiteral("): ") + kod +
                            QStringLiteral(" - ") + mesaj);
            HatayiYaz(u, kod, KartSonucuBekleniyorMetni());
        } else {
            // Nothing was sent in this run, so kod and mesaj say nothing; the reason comes from
            // the attempt itself.
            HatayiYaz(u, QString(), r.Hata);
        }
        break;
    default:
        HatayiYaz(u, QString(), r.Hata);
        break;
    }
    return false;
}
