#include "IntegrationServices.h"

#include "PickerPorts.h"
#include "CustomerSearch.h"
#include "EdmClient.h"
#include "EInvoiceUsers.h"
#include "GiftChequeStates.h"
#include "HeadOfficePoints.h"
#include "ItemServices.h"
#include "IzibizClient.h"
#include "KolaySoftClient.h"
#include "ExchangeWorkers.h"
#include "OperatingChecks.h"
#include "PaymentPorts.h"
#include "PostBoxClient.h"
#include "PostBoxService.h"
#include "PromotionPorts.h"
#include "ServiceSoap.h"
#include "VeribanClient.h"

void EntegrasyonServisleriniKur()
{
    // The interfaces are registered once, from the settings of this start.
    SoapRegistry::Register(ServiceSoap::Kayit());
    SoapRegistry::Register(IPostBoxService::Registration());
    PostaKutusuGondericileriniKur();
    SoapRegistry::Register(IIntegrationService::Registration());
    VeribanGondericisiniKur();
    SoapRegistry::Register(KolaySoft::InvoiceWSRegistration());
    SoapRegistry::Register(KolaySoft::EArchiveInvoiceWSRegistration());
    SoapRegistry::Register(KolaySoft::QueryDocumentWSRegistration());
    KolaySoftGondericileriniKur();
    IzibizIstemcisiniKur();
    EdmIstemcisiniKur();
    VeriAlisverisiIscileriniKur();
    WebServisProbunuKur([](int timeoutMs) {
        ServiceSoap service;
        service.SetTimeouts(timeoutMs);
        const ServisSonucu<bool> answer = service.WebConnecitonControl();
        return answer.Basarili && answer.Deger;
    });
    PromosyonPortlari().MerkezPuanBakiyesi.Fill(
        [](const QString &kartNo, int timeoutMs, TMerkezPuanBakiyesi &sonuc) {
            ServiceSoap service;
            service.SetTimeouts(timeoutMs);
            const auto answer = service.LogodanPuanGetir(kartNo, ServiceSoap::IsyeriMetni());
            if (!answer.Basarili)
                return false;
            sonuc.Puan = answer.Deger.outdbPuanBakiyeOran;
            sonuc.PuanTutari = answer.Deger.outdbPuanBakiyeTLTutar;
            sonuc.CariBakiye = answer.Deger.outdbCariBakiye;
            sonuc.KartLimiti = answer.Deger.outdbCartLimit;
            return true;
        });
    PromosyonPortlari().HediyeCekiDurumu.Fill(
        [](int iTipi, const QString &cekNo, int timeoutMs, bool &kabul) {
            ServiceSoap service;
            service.SetTimeouts(timeoutMs);
            const auto answer = service.LogodaHediyeCekiDurumunuDegistir(iTipi, cekNo);
            kabul = answer.Basarili && answer.Deger;
            return answer.Basarili;
        });
    TOdemePortlari &odeme = OdemePortlari();
    odeme.PuanHarcamasiGonder = [](const QString &xml, int timeoutMs, QString &cevap) {
        ServiceSoap service;
        service.SetTimeouts(timeoutMs);
        const auto answer = service.LogoyaPuanGonder(1, xml);
        cevap = answer.Deger;
        return answer.Basarili;
    };
    odeme.HediyeCekiGetir = [](const QString &cekNo, int timeoutMs, THediyeCekiBilgisi &bilgi) {
        ServiceSoap service;
        service.SetTimeouts(timeoutMs);
        const auto answer = service.LogodanHediyeCekiGetir(cekNo);
        if (!answer.Basarili)
            return false;
        const LogodanHediyeCekiGetirSonucu &c = answer.Deger;
        bilgi.Durum = c.outiCekDurumu;
        bilgi.Tutar = c.outdbCekTutar;
        bilgi.VerilecekTip = c.outiVerilecekTip;
        bilgi.VerilecekDeger = c.outszVerilecekDeger;
        bilgi.BaslangicSaati = c.outszCekBaslangicSaati;
        bilgi.BitisSaati = c.outszCekBitisSaati;
        bilgi.BaslangicTarihi = c.outszCekBaslangicTarihi;
        bilgi.BitisTarihi = c.outszCekBitisTarihi;
        bilgi.LimitTipi = c.outiLimitType;
        bilgi.LimitDegeri = c.outdbLimitValue;
        return true;
    };
    odeme.TaksitOdemesiGonder = [](const QString &xml) {
        ServiceSoap service;
        if (!service.CagriyaHazirla(ServisZamanAsimlari::ArkaPlan))
            return TTaksitOdemesiSonucu::Ulasilamadi;
        const ServisSonucu<bool> answer = service.LogoyaTaksitOdemesiGonder(xml);
        if (!answer.Basarili)
            return TTaksitOdemesiSonucu::YanitYok;
        return answer.Deger ? TTaksitOdemesiSonucu::Tamam : TTaksitOdemesiSonucu::Reddedildi;
    };
    // The customer look-ups probe first, then take the operation's raw reply.
    const auto hazirla = [](ServiceSoap &service, QByteArray &yanit) {
        service.OnAfterExecute = [&yanit](const QString &, const QByteArray &response) {
            yanit = response;
        };
        return service.CagriyaHazirla(ServisZamanAsimlari::ArkaPlan);
    };
    TMusteriMerkezServisleri &musteri = MusteriMerkezServisleri();
    musteri.FaturaNoyaGoreCariReferansiGetir = [hazirla](const QString &faturaNo, QString &cevap) {
        ServiceSoap service;
        QByteArray yanit;
        if (!hazirla(service, yanit))
            return TMerkezCagriSonucu::Ulasilamadi;
        const auto answer = service.FaturaNoyaGoreCariReferansiGetir(faturaNo);
        cevap = answer.Deger;
        return answer.Basarili ? TMerkezCagriSonucu::Tamam : TMerkezCagriSonucu::YanitYok;
    };
    musteri.LogodanCariListesiGetir = [hazirla](const QString &vergiNo, QByteArray &yanit) {
        ServiceSoap service;
        if (!hazirla(service, yanit))
            return TMerkezCagriSonucu::Ulasilamadi;
        yanit.clear();
        service.LogodanCariListesiGetir(QString(), QString(), vergiNo);
        return yanit.isEmpty() ? TMerkezCagriSonucu::YanitYok : TMerkezCagriSonucu::Tamam;
    };
    musteri.TarvoEInvUsersGetir = [hazirla](const QString &vergiNo, QByteArray &yanit) {
        ServiceSoap service;
        if (!hazirla(service, yanit))
            return TMerkezCagriSonucu::Ulasilamadi;
        yanit.clear();
        service.TarvoEInvUsersGetir(vergiNo);
        return yanit.isEmpty() ? TMerkezCagriSonucu::YanitYok : TMerkezCagriSonucu::Tamam;
    };
    // The item screens: the probe's and the operation's own time-outs, the raw answer back.
    const auto malzemeCagrisi = [](int probeMs, int islemMs, QByteArray &yanit, QString &hata,
                                   const auto &islem) {
        ServiceSoap service;
        if (!service.CagriyaHazirla(ServisZamanAsimi{probeMs, islemMs}))
            return TMerkezCagriSonucu::Ulasilamadi;
        const ServisSonucu<QByteArray> answer = islem(service);
        if (!answer.Basarili) {
            hata = answer.HataMetni;
            return TMerkezCagriSonucu::YanitYok;
        }
        yanit = answer.Yanit.isEmpty() ? answer.Deger : answer.Yanit;
        return TMerkezCagriSonucu::Tamam;
    };
    TMalzemeMerkezServisleri malzeme;
    malzeme.LogodanMalzemeBakiyeGetir =
        [malzemeCagrisi](int probeMs, int islemMs, const QString &itemRef,
                         const QString &variantRef, const QString &ambar, QByteArray &yanit,
                         QString &hata) {
            return malzemeCagrisi(probeMs, islemMs, yanit, hata, [&](ServiceSoap &service) {
                return service.LogodanMalzemeBakiyeGetir(itemRef, variantRef, ambar);
            });
        };
    malzeme.LogodanMalzemeHareketGetir =
        [malzemeCagrisi](int probeMs, int islemMs, const QString &itemRef,
                         const QString &variantRef, const QString &isyeri, QByteArray &yanit,
                         QString &hata) {
            return malzemeCagrisi(probeMs, islemMs, yanit, hata, [&](ServiceSoap &service) {
                return service.LogodanMalzemeHareketGetir(itemRef, variantRef, isyeri);
            });
        };
    malzeme.LogodanSeriNoGirisHaretleriGetir =
        [malzemeCagrisi](int probeMs, int islemMs, const QString &itemRef, const QString &ambar,
                         int belgeTipi, QByteArray &yanit, QString &hata) {
            return malzemeCagrisi(probeMs, islemMs, yanit, hata, [&](ServiceSoap &service) {
                return service.LogodanSeriNoGirisHaretleriGetir(itemRef, ambar, belgeTipi);
            });
        };
    MalzemeMerkezServisleriniKur(malzeme);
    PostaKutusuServisiniKur([](const QString &address, int timeoutMs, const LoginType2 &login,
                               UserListType listType, DocumentType2 &reply, QString &error) {
        IPostBoxService service(address);
        service.SetTimeouts(timeoutMs, timeoutMs, timeoutMs);
        return service.getUserListNew(login, listType, reply, error);
    });
}
