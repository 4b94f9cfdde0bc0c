#include "ServiceSoap.h"

#include <atomic>

#include <QCoreApplication>
#include <QThread>

#include "Logs.h"
#include "Session.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "soap/DataSetReader.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapXml.h"

namespace {

const QChar kAyirac(0x00A9); // "©"

struct OturumDegerleri
{
    QString Adres;
    int FirmaNo = -1;
    int DonemNo = -1;
    int Isyeri = -1;
    SqlSunucuParametreleri Erp;
};

// The UI thread reads its own values, a worker the published snapshot.
OturumDegerleri GuncelOturum()
{
    const auto take = [](const SessionValues &s) {
        return OturumDegerleri{s.WEBSERVICEADDR.trimmed(), s.FIRMNR, s.PERIODNR, s.BRANCH,
                               s.ErpSql};
    };
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return take(Session());
    return take(*SessionSnapshot());
}

void DuzMetinUyarisi(const QString &address)
{
    static std::atomic<bool> warned{false};
    if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) || warned.exchange(true))
        return;
    const QString text =
        QStringLiteral("ServiceSoap: the integration web service is reached over plain http; "
                       "its messages travel unencrypted.");
    qWarning("%s", qPrintable(text));
    WriteDebugLog(text);
}

template <typename F, typename T> void YanitiAktar(const ServisSonucu<F> &from, ServisSonucu<T> &to)
{
    to.Basarili = from.Basarili;
    to.Hata = from.Hata;
    to.HataMetni = from.HataMetni;
    to.IstekGonderildi = from.IstekGonderildi;
    to.Yanit = from.Yanit;
}

bool MantiksalOku(const QString &text, bool &value)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

int TamsayiOku(const QDomElement &parent, const char *name)
{
    return SoapXml::Child(parent, QString::fromLatin1(name)).text().trimmed().toInt();
}

double OndalikOku(const QDomElement &parent, const char *name)
{
    return SoapXml::Child(parent, QString::fromLatin1(name)).text().trimmed().toDouble();
}

QString MetinOku(const QDomElement &parent, const char *name)
{
    return SoapXml::Child(parent, QString::fromLatin1(name)).text();
}

} // namespace

GonderimCevabi GonderimCevabiniAyir(const QString &answer)
{
    GonderimCevabi out;
    const int at = answer.indexOf(kAyirac);
    if (at < 0) {
        out.Mesaj = answer.trimmed();
        return out;
    }
    out.Referans = answer.left(at).trimmed();
    out.Mesaj = answer.mid(at + 1).trimmed();
    bool ok = false;
    const int number = out.Referans.toInt(&ok);
    out.ReferansNo = ok ? number : 0;
    return out;
}

QByteArray Base64Kodla(const char *buffer, qint64 size)
{
    if (!buffer || size <= 0)
        return QByteArray();
    const QByteArray flat = QByteArray::fromRawData(buffer, size).toBase64();
    QByteArray out;
    out.reserve(flat.size() + flat.size() / 76 * 2);
    for (qsizetype i = 0; i < flat.size(); i += 76) {
        if (i > 0)
            out.append("\r\n");
        out.append(flat.mid(i, 76));
    }
    return out;
}

QByteArray Base64Kodla(const QByteArray &bytes)
{
    return Base64Kodla(bytes.constData(), bytes.size());
}

ServiceSoap::ServiceSoap()
    : m_connectMs(SoapClient::DefaultTimeout())
    , m_sendMs(m_connectMs)
    , m_receiveMs(m_connectMs)
{
}

QString ServiceSoap::Address() const
{
    return m_address.trimmed().isEmpty() ? GuncelOturum().Adres : m_address.trimmed();
}

void ServiceSoap::SetTimeouts(int connectMs, int sendMs, int receiveMs)
{
    m_connectMs = connectMs;
    m_sendMs = sendMs;
    m_receiveMs = receiveMs;
}

QString ServiceSoap::HedefAdAlani()
{
    return Deployment::Value(QStringLiteral("IntegrationServiceNamespace"),
                             QStringLiteral("http://tempuri.org/"));
}

SoapInterfaceDef ServiceSoap::Kayit()
{
    static const QStringList islemler{"MarketeSatisGonder",
                                      "LogoyaHediyeCekiGonder",
                                      "LogodanHediyeCekiGetir",
                                      "LogodaHediyeCekiDurumunuDegistir",
                                      "Tarvo_TaksitGonder",
                                      "Tarvo_CariHareketveTaksitleriGetir",
                                      "Tarvo_FaturaHareketiGetir",
                                      "Tarvo_TaksitOdemesi_TaksitIadesiYap",
                                      "Tarvo_TaksitDuzenle",
                                      "FaturaNoyaGoreCariReferansiGetir",
                                      "FaturaTaksitAciklamasiGonder",
                                      "LogodanBankaKrediKartiListesiGetir",
                                      "LogodanKasaListesiGetir",
                                      "LogodanCariListesiGetir",
                                      "LogodanCariListesiGetirZip",
                                      "TarvoEInvUsersGetir",
                                      "LogodanSatisHareketleriGetir",
                                      "KantinTahsilatOdemeDekontGonder",
                                      "LogoyaSayimGonder",
                                      "LogoyaMalzemeYonetimFisiGonder",
                                      "BolgeleselAyarlarTest",
                                      "ObjeTest",
                                      "WebConnecitonControl",
                                      "Versiyon",
                                      "LogoyaSatisGonder",
                                      "LogoyaOdemeGonder",
                                      "LogodanSeriNoGirisHaretleriGetir",
                                      "LogodanMalzemeBakiyeGetir",
                                      "LogodanMalzemeHareketGetir",
                                      "LogoyaCariGonder",
                                      "LogodanLogBilgisiGetir",
                                      "LogodanPuanGetir",
                                      "LogoyaPuanGonder",
                                      "LogodanTaksitGetir",
                                      "LogodanIsyeriListesiGetir",
                                      "LogodanAmbarListesiGetir",
                                      "LogoyaTaksitOdemesiGonder"};
    SoapInterfaceDef def;
    def.name = QStringLiteral("ServiceSoap");
    def.targetNamespace = HedefAdAlani();
    def.version = SoapVersion::Soap11;
    def.style = SoapStyle::Wrapped;
    def.actionRule = SoapActionRule::NamespaceOperation;
    for (const QString &islem : islemler)
        def.operations.append(SoapOperationDef{islem, {}, {}, {}});
    for (const char *sinif :
         {"Tarvo_CariHareketveTaksitleriGetirResult", "LogodanSeriNoGirisHaretleriGetirResult",
          "LogodanMalzemeHareketGetirResult", "LogodanIsyeriListesiGetirResult",
          "LogodanTaksitGetirResult", "LogodanLogBilgisiGetirResult",
          "LogodanAmbarListesiGetirResult", "LogodanMalzemeBakiyeGetirResult",
          "Tarvo_FaturaHareketiGetirResult", "LogodanBankaKrediKartiListesiGetirResult",
          "LogodanCariListesiGetirResult", "LogodanKasaListesiGetirResult",
          "LogodanSatisHareketleriGetirResult", "TarvoEInvUsersGetirResult"})
        def.records.append(SoapRecordDef{QString::fromLatin1(sinif), def.targetNamespace});
    return def;
}

SoapInterfaceDef ServiceSoap::Arayuz()
{
    SoapInterfaceDef def = SoapRegistry::Find(QStringLiteral("ServiceSoap"));
    if (def.name.isEmpty()) {
        def = Kayit();
        SoapRegistry::Register(def);
    }
    return def;
}

QString ServiceSoap::IsyeriMetni()
{
    return QString::number(GuncelOturum().Isyeri);
}

bool ServiceSoap::CagriyaHazirla(const ServisZamanAsimi &zamanAsimi)
{
    if (zamanAsimi.Prob > 0) {
        SetTimeouts(zamanAsimi.Prob);
        const ServisSonucu<bool> probe = WebConnecitonControl();
        if (!probe.Basarili || !probe.Deger)
            return false;
    }
    SetTimeouts(zamanAsimi.Islem);
    return true;
}

ServiceSoap::Parametre ServiceSoap::Metin(const char *name, const QString &value)
{
    return Parametre{QString::fromLatin1(name), value, false};
}

ServiceSoap::Parametre ServiceSoap::Tamsayi(const char *name, int value)
{
    return Parametre{QString::fromLatin1(name), QString::number(value), false};
}

ServiceSoap::Parametre ServiceSoap::XmlBelge(const char *name, const QString &document)
{
    return Parametre{QString::fromLatin1(name), document, true};
}

ServiceSoap::Parametreler ServiceSoap::FirmaDonem()
{
    const OturumDegerleri s = GuncelOturum();
    return {Tamsayi("fiFirmaNo", s.FirmaNo), Tamsayi("fiDonemNo", s.DonemNo)};
}

// Sent as they are stored; they never reach a log.
ServiceSoap::Parametreler ServiceSoap::ErpVeritabani()
{
    const OturumDegerleri s = GuncelOturum();
    return {Metin("fszServerName", s.Erp.SQLSRVNAME), Metin("fszDbName", s.Erp.SQLDBNAME),
            Metin("fszUserName", s.Erp.SQLUSERNAME), Metin("fszPassword", s.Erp.SQLUSERPWD)};
}

ServisSonucu<SoapReply> ServiceSoap::Gonder(const QString &islem, const Parametreler &parametreler)
{
    ServisSonucu<SoapReply> out;
    const SoapInterfaceDef arayuz = Arayuz();
    const QString ns = arayuz.targetNamespace;
    SoapEnvelope envelope(arayuz.version);
    envelope.StartElement(islem, ns);
    for (const Parametre &p : parametreler) {
        if (!p.Xml) {
            envelope.AddText(p.Ad, p.Deger);
            continue;
        }
        QString reason;
        if (!envelope.AddXml(p.Ad, p.Deger, &reason)) {
            out.Hata = SoapError::BadResponse;
            out.HataMetni = Tr("Gönderilecek XML belgesi okunamadı.") + QLatin1Char(' ') + reason;
            WriteDebugLog(QStringLiteral("ServiceSoap %1: %2").arg(islem, out.HataMetni));
            return out;
        }
    }
    envelope.EndElement();

    const QString address = Address();
    DuzMetinUyarisi(address);
    SoapClient client(address, arayuz.version);
    client.SetTimeouts(m_connectMs, m_sendMs, m_receiveMs);
    if (OnAfterExecute)
        client.AfterExecute = OnAfterExecute;
    out.Deger = client.Call(arayuz, islem, envelope.ToBytes());
    const SoapReply &reply = out.Deger;
    out.Yanit = reply.raw;
    out.Hata = reply.error;
    out.HataMetni = reply.errorText;
    out.IstekGonderildi = reply.requestSent;
    if (reply.Ok()) {
        // An answer element of the same name in another namespace is not this service's.
        if (reply.contentName == islem + QLatin1String("Response") &&
            reply.contentNamespace == ns) {
            out.Basarili = true;
            return out;
        }
        out.Hata = SoapError::BadResponse;
        out.HataMetni = Tr("Servisin yanıtı okunamadı.");
    }
    // The operation's name and the reason only: bodies may carry credentials.
    WriteDebugLog(QStringLiteral("ServiceSoap %1: %2").arg(islem, out.HataMetni));
    return out;
}

ServisSonucu<QDomElement> ServiceSoap::Cagir(const QString &islem, const Parametreler &parametreler)
{
    const ServisSonucu<SoapReply> r = Gonder(islem, parametreler);
    ServisSonucu<QDomElement> out;
    YanitiAktar(r, out);
    if (r.Basarili)
        out.Deger = r.Deger.Content();
    if (r.Basarili && out.Deger.isNull()) {
        // Broken further on than the head the client looked at.
        out.Basarili = false;
        out.Hata = SoapError::BadResponse;
        out.HataMetni = Tr("Servisin yanıtı okunamadı.");
        WriteDebugLog(QStringLiteral("ServiceSoap %1: %2").arg(islem, out.HataMetni));
    }
    return out;
}

ServisSonucu<QString> ServiceSoap::MetinCagir(const QString &islem,
                                              const Parametreler &parametreler)
{
    const ServisSonucu<QDomElement> r = Cagir(islem, parametreler);
    ServisSonucu<QString> out;
    YanitiAktar(r, out);
    if (r.Basarili)
        out.Deger = SoapXml::Child(r.Deger, islem + QLatin1String("Result")).text();
    return out;
}

ServisSonucu<bool> ServiceSoap::MantiksalCagir(const QString &islem,
                                               const Parametreler &parametreler)
{
    const ServisSonucu<QDomElement> r = Cagir(islem, parametreler);
    ServisSonucu<bool> out;
    YanitiAktar(r, out);
    if (!r.Basarili)
        return out;
    const QDomElement result = SoapXml::Child(r.Deger, islem + QLatin1String("Result"));
    if (result.isNull() || !MantiksalOku(result.text(), out.Deger)) {
        out.Basarili = false;
        out.Deger = false;
        out.Hata = SoapError::BadResponse;
        out.HataMetni = Tr("Servisin yanıtı okunamadı.");
    }
    return out;
}

ServisSonucu<QByteArray> ServiceSoap::DataSetCagir(const QString &islem,
                                                   const Parametreler &parametreler)
{
    // The answer may be large: it is kept as it came and read as a stream.
    const ServisSonucu<SoapReply> r = Gonder(islem, parametreler);
    ServisSonucu<QByteArray> out;
    YanitiAktar(r, out);
    if (r.Basarili)
        out.Deger = r.Yanit;
    return out;
}

int ServiceSoap::DataSetSatirlariniOku(const QByteArray &yanit, MemTable &hedef,
                                       const QString &satirAdi, const QStringList &kolonlar)
{
    return DataSetReader::ReadAnswer(yanit, hedef, satirAdi, kolonlar).rows;
}

// The operations, in the interface's order; the parameters go in the order and
// under the names the service declares.

ServisSonucu<QString> ServiceSoap::MarketeSatisGonder(const QString &fxmlDocPosMasterUp,
                                                      const QString &fxmlDocPosDetail,
                                                      const QString &fxmlDocPosMasterDown)
{
    return MetinCagir(QStringLiteral("MarketeSatisGonder"),
                      FirmaDonem() +
                          Parametreler{XmlBelge("fxmlDocPosMasterUp", fxmlDocPosMasterUp),
                                       XmlBelge("fxmlDocPosDetail", fxmlDocPosDetail),
                                       XmlBelge("fxmlDocPosMasterDown", fxmlDocPosMasterDown)} +
                          ErpVeritabani());
}

ServisSonucu<QString> ServiceSoap::LogoyaHediyeCekiGonder(int fiType, const QString &fxmlMaster)
{
    return MetinCagir(
        QStringLiteral("LogoyaHediyeCekiGonder"),
        FirmaDonem() + Parametreler{Tamsayi("fiType", fiType), XmlBelge("fxmlMaster", fxmlMaster)} +
            ErpVeritabani());
}

ServisSonucu<LogodanHediyeCekiGetirSonucu>
ServiceSoap::LogodanHediyeCekiGetir(const QString &fszCekNo)
{
    const ServisSonucu<QDomElement> r =
        Cagir(QStringLiteral("LogodanHediyeCekiGetir"),
              FirmaDonem() + ErpVeritabani() + Parametreler{Metin("fszCekNo", fszCekNo)});
    ServisSonucu<LogodanHediyeCekiGetirSonucu> out;
    YanitiAktar(r, out);
    if (!r.Basarili)
        return out;
    const QDomElement &a = r.Deger;
    out.Deger.outiCekDurumu = TamsayiOku(a, "outiCekDurumu");
    out.Deger.outdbCekTutar = OndalikOku(a, "outdbCekTutar");
    out.Deger.outiVerilecekTip = TamsayiOku(a, "outiVerilecekTip");
    out.Deger.outszVerilecekDeger = MetinOku(a, "outszVerilecekDeger");
    out.Deger.outszCekBaslangicSaati = MetinOku(a, "outszCekBaslangicSaati");
    out.Deger.outszCekBitisSaati = MetinOku(a, "outszCekBitisSaati");
    out.Deger.outszCekBaslangicTarihi = MetinOku(a, "outszCekBaslangicTarihi");
    out.Deger.outszCekBitisTarihi = MetinOku(a, "outszCekBitisTarihi");
    out.Deger.outiLimitType = TamsayiOku(a, "outiLimitType");
    out.Deger.outdbLimitValue = OndalikOku(a, "outdbLimitValue");
    return out;
}

ServisSonucu<bool> ServiceSoap::LogodaHediyeCekiDurumunuDegistir(int fiTipi,
                                                                 const QString &fszCekNo)
{
    return MantiksalCagir(QStringLiteral("LogodaHediyeCekiDurumunuDegistir"),
                          Parametreler{Tamsayi("fiTipi", fiTipi)} + FirmaDonem() + ErpVeritabani() +
                              Parametreler{Metin("fszCekNo", fszCekNo)});
}

ServisSonucu<QString> ServiceSoap::Tarvo_TaksitGonder(const QString &fxmlMaster)
{
    return MetinCagir(QStringLiteral("Tarvo_TaksitGonder"),
                      FirmaDonem() + Parametreler{XmlBelge("fxmlMaster", fxmlMaster)} +
                          ErpVeritabani());
}

ServisSonucu<QByteArray>
ServiceSoap::Tarvo_CariHareketveTaksitleriGetir(const QString &fszCariReferans,
                                                const QString &fszIsyeri)
{
    return DataSetCagir(QStringLiteral("Tarvo_CariHareketveTaksitleriGetir"),
                        FirmaDonem() + Parametreler{Metin("fszCariReferans", fszCariReferans)} +
                            ErpVeritabani() + Parametreler{Metin("fszIsyeri", fszIsyeri)});
}

ServisSonucu<QByteArray> ServiceSoap::Tarvo_FaturaHareketiGetir(const QString &fszFisTipi,
                                                                const QString &fszFisReferansi)
{
    return DataSetCagir(QStringLiteral("Tarvo_FaturaHareketiGetir"),
                        FirmaDonem() +
                            Parametreler{Metin("fszFisTipi", fszFisTipi),
                                         Metin("fszFisReferansi", fszFisReferansi)} +
                            ErpVeritabani());
}

ServisSonucu<bool> ServiceSoap::Tarvo_TaksitOdemesi_TaksitIadesiYap(const QString &fxmlTaksit)
{
    return MantiksalCagir(QStringLiteral("Tarvo_TaksitOdemesi_TaksitIadesiYap"),
                          FirmaDonem() + Parametreler{XmlBelge("fxmlTaksit", fxmlTaksit)});
}

ServisSonucu<bool> ServiceSoap::Tarvo_TaksitDuzenle(const QString &fxmlTaksit)
{
    return MantiksalCagir(QStringLiteral("Tarvo_TaksitDuzenle"),
                          FirmaDonem() + Parametreler{XmlBelge("fxmlTaksit", fxmlTaksit)} +
                              ErpVeritabani());
}

ServisSonucu<QString> ServiceSoap::FaturaNoyaGoreCariReferansiGetir(const QString &fszFaturaNo)
{
    return MetinCagir(QStringLiteral("FaturaNoyaGoreCariReferansiGetir"),
                      FirmaDonem() + ErpVeritabani() +
                          Parametreler{Metin("fszFaturaNo", fszFaturaNo)});
}

ServisSonucu<bool> ServiceSoap::FaturaTaksitAciklamasiGonder(int fiType,
                                                             const QString &fszFaturaTaksitRef,
                                                             const QString &fszAciklama)
{
    return MantiksalCagir(QStringLiteral("FaturaTaksitAciklamasiGonder"),
                          FirmaDonem() + ErpVeritabani() +
                              Parametreler{Tamsayi("fiType", fiType),
                                           Metin("fszFaturaTaksitRef", fszFaturaTaksitRef),
                                           Metin("fszAciklama", fszAciklama)});
}

ServisSonucu<QByteArray> ServiceSoap::LogodanBankaKrediKartiListesiGetir(const QString &fszIsyeri)
{
    return DataSetCagir(QStringLiteral("LogodanBankaKrediKartiListesiGetir"),
                        FirmaDonem() + ErpVeritabani() +
                            Parametreler{Metin("fszIsyeri", fszIsyeri)});
}

ServisSonucu<QByteArray> ServiceSoap::LogodanKasaListesiGetir(const QString &fszIsyeri)
{
    return DataSetCagir(QStringLiteral("LogodanKasaListesiGetir"),
                        FirmaDonem() + ErpVeritabani() +
                            Parametreler{Metin("fszIsyeri", fszIsyeri)});
}

ServisSonucu<QByteArray> ServiceSoap::LogodanCariListesiGetir(const QString &fszCLCode,
                                                              const QString &fszCLDef,
                                                              const QString &fszCLTaxNr)
{
    return DataSetCagir(QStringLiteral("LogodanCariListesiGetir"),
                        FirmaDonem() + ErpVeritabani() +
                            Parametreler{Metin("fszCLCode", fszCLCode), Metin("fszCLDef", fszCLDef),
                                         Metin("fszCLTaxNr", fszCLTaxNr)});
}

ServisSonucu<QString> ServiceSoap::LogodanCariListesiGetirZip(const QString &fszCLCode,
                                                              const QString &fszCLDef,
                                                              const QString &fszCLTaxNr)
{
    return MetinCagir(QStringLiteral("LogodanCariListesiGetirZip"),
                      FirmaDonem() + ErpVeritabani() +
                          Parametreler{Metin("fszCLCode", fszCLCode), Metin("fszCLDef", fszCLDef),
                                       Metin("fszCLTaxNr", fszCLTaxNr)});
}

ServisSonucu<std::optional<TarvoEInvUsersGetirResult>>
ServiceSoap::TarvoEInvUsersGetir(const QString &taxnumberOrtckNo)
{
    const QString islem = QStringLiteral("TarvoEInvUsersGetir");
    const ServisSonucu<QDomElement> r =
        Cagir(islem, FirmaDonem() + ErpVeritabani() +
                         Parametreler{Metin("taxnumberOrtckNo", taxnumberOrtckNo)});
    ServisSonucu<std::optional<TarvoEInvUsersGetirResult>> out;
    YanitiAktar(r, out);
    if (!r.Basarili)
        return out;
    const QDomElement result = SoapXml::Child(r.Deger, islem + QLatin1String("Result"));
    if (!result.isNull()) {
        out.Deger = TarvoEInvUsersGetirResult{MetinOku(result, "TaxNumber"),
                                              MetinOku(result, "Definition")};
    }
    return out;
}

ServisSonucu<QByteArray> ServiceSoap::LogodanSatisHareketleriGetir(const QString &fxmlParams)
{
    return DataSetCagir(QStringLiteral("LogodanSatisHareketleriGetir"),
                        FirmaDonem() + ErpVeritabani() +
                            Parametreler{XmlBelge("fxmlParams", fxmlParams)});
}

ServisSonucu<QString> ServiceSoap::KantinTahsilatOdemeDekontGonder(const QString &fxmlDocOdeme)
{
    return MetinCagir(QStringLiteral("KantinTahsilatOdemeDekontGonder"),
                      FirmaDonem() + Parametreler{XmlBelge("fxmlDocOdeme", fxmlDocOdeme)});
}

ServisSonucu<QString> ServiceSoap::LogoyaSayimGonder(const QString &fxmlMaster,
                                                     const QString &fxmlDetail)
{
    return MetinCagir(
        QStringLiteral("LogoyaSayimGonder"),
        FirmaDonem() +
            Parametreler{XmlBelge("fxmlMaster", fxmlMaster), XmlBelge("fxmlDetail", fxmlDetail)} +
            ErpVeritabani());
}

ServisSonucu<QString> ServiceSoap::LogoyaMalzemeYonetimFisiGonder(const QString &fxmlMaster,
                                                                  const QString &fxmlDetail,
                                                                  const QString &fxmlSerialNo)
{
    return MetinCagir(QStringLiteral("LogoyaMalzemeYonetimFisiGonder"),
                      FirmaDonem() + Parametreler{XmlBelge("fxmlMaster", fxmlMaster),
                                                  XmlBelge("fxmlDetail", fxmlDetail),
                                                  XmlBelge("fxmlSerialNo", fxmlSerialNo)});
}

ServisSonucu<QString> ServiceSoap::BolgeleselAyarlarTest()
{
    return MetinCagir(QStringLiteral("BolgeleselAyarlarTest"), {});
}

ServisSonucu<QString> ServiceSoap::ObjeTest()
{
    return MetinCagir(QStringLiteral("ObjeTest"), {Tamsayi("fiFirmaNo", GuncelOturum().FirmaNo)});
}

ServisSonucu<bool> ServiceSoap::WebConnecitonControl()
{
    return MantiksalCagir(QStringLiteral("WebConnecitonControl"), {});
}

ServisSonucu<QString> ServiceSoap::Versiyon()
{
    return MetinCagir(QStringLiteral("Versiyon"), {});
}

ServisSonucu<QString> ServiceSoap::LogoyaSatisGonder(const QString &fxmlDocFatMaster,
                                                     const QString &fxmlDocFatDetail,
                                                     const QString &fxmlDocFatSerialNo,
                                                     const QString &fxmlDocTaksit)
{
    return MetinCagir(QStringLiteral("LogoyaSatisGonder"),
                      FirmaDonem() +
                          Parametreler{XmlBelge("fxmlDocFatMaster", fxmlDocFatMaster),
                                       XmlBelge("fxmlDocFatDetail", fxmlDocFatDetail),
                                       XmlBelge("fxmlDocFatSerialNo", fxmlDocFatSerialNo),
                                       XmlBelge("fxmlDocTaksit", fxmlDocTaksit)});
}

ServisSonucu<QString> ServiceSoap::LogoyaOdemeGonder(const QString &fxmlDocOdeme)
{
    return MetinCagir(QStringLiteral("LogoyaOdemeGonder"),
                      FirmaDonem() + Parametreler{XmlBelge("fxmlDocOdeme", fxmlDocOdeme)});
}

ServisSonucu<QByteArray> ServiceSoap::LogodanSeriNoGirisHaretleriGetir(const QString &fszItemRef,
                                                                       const QString &fszAmbar,
                                                                       int fiBelgeTipi)
{
    return DataSetCagir(QStringLiteral("LogodanSeriNoGirisHaretleriGetir"),
                        FirmaDonem() +
                            Parametreler{Metin("fszItemRef", fszItemRef),
                                         Metin("fszAmbar", fszAmbar),
                                         Tamsayi("fiBelgeTipi", fiBelgeTipi)} +
                            ErpVeritabani());
}

ServisSonucu<QByteArray> ServiceSoap::LogodanMalzemeBakiyeGetir(const QString &fszItemRef,
                                                                const QString &fszVariantRef,
                                                                const QString &fszAmbar)
{
    return DataSetCagir(
        QStringLiteral("LogodanMalzemeBakiyeGetir"),
        FirmaDonem() +
            Parametreler{Metin("fszItemRef", fszItemRef), Metin("fszVariantRef", fszVariantRef)} +
            ErpVeritabani() + Parametreler{Metin("fszAmbar", fszAmbar)});
}

ServisSonucu<QByteArray> ServiceSoap::LogodanMalzemeHareketGetir(const QString &fszItemRef,
                                                                 const QString &fszVariantRef,
                                                                 const QString &fszIsyeri)
{
    return DataSetCagir(
        QStringLiteral("LogodanMalzemeHareketGetir"),
        FirmaDonem() +
            Parametreler{Metin("fszItemRef", fszItemRef), Metin("fszVariantRef", fszVariantRef)} +
            ErpVeritabani() + Parametreler{Metin("fszIsyeri", fszIsyeri)});
}

ServisSonucu<QString> ServiceSoap::LogoyaCariGonder(const QString &fxmlCariMaster,
                                                    const QString &fxmlCariDetail)
{
    return MetinCagir(QStringLiteral("LogoyaCariGonder"),
                      FirmaDonem() + Parametreler{XmlBelge("fxmlCariMaster", fxmlCariMaster),
                                                  XmlBelge("fxmlCariDetail", fxmlCariDetail)});
}

ServisSonucu<QByteArray> ServiceSoap::LogodanLogBilgisiGetir(const QString &fxmlGuid)
{
    return DataSetCagir(QStringLiteral("LogodanLogBilgisiGetir"),
                        Parametreler{XmlBelge("fxmlGuid", fxmlGuid)} + FirmaDonem() +
                            ErpVeritabani());
}

ServisSonucu<LogodanPuanGetirSonucu> ServiceSoap::LogodanPuanGetir(const QString &fszKartNo,
                                                                   const QString &fszIsyeri)
{
    const ServisSonucu<QDomElement> r =
        Cagir(QStringLiteral("LogodanPuanGetir"),
              FirmaDonem() + ErpVeritabani() +
                  Parametreler{Metin("fszKartNo", fszKartNo), Metin("fszIsyeri", fszIsyeri)});
    ServisSonucu<LogodanPuanGetirSonucu> out;
    YanitiAktar(r, out);
    if (!r.Basarili)
        return out;
    out.Deger.outdbPuanBakiyeOran = OndalikOku(r.Deger, "outdbPuanBakiyeOran");
    out.Deger.outdbPuanBakiyeTLTutar = OndalikOku(r.Deger, "outdbPuanBakiyeTLTutar");
    out.Deger.outdbCariBakiye = OndalikOku(r.Deger, "outdbCariBakiye");
    out.Deger.outdbCartLimit = OndalikOku(r.Deger, "outdbCartLimit");
    return out;
}

ServisSonucu<QString> ServiceSoap::LogoyaPuanGonder(int fiType, const QString &fxmlMaster)
{
    return MetinCagir(
        QStringLiteral("LogoyaPuanGonder"),
        FirmaDonem() + Parametreler{Tamsayi("fiType", fiType), XmlBelge("fxmlMaster", fxmlMaster)} +
            ErpVeritabani());
}

ServisSonucu<QByteArray> ServiceSoap::LogodanTaksitGetir(const QString &fszCariReferans,
                                                         const QString &fszMakbuzNo,
                                                         const QString &fszIsyeri)
{
    return DataSetCagir(
        QStringLiteral("LogodanTaksitGetir"),
        FirmaDonem() + Parametreler{Metin("fszCariReferans", fszCariReferans)} + ErpVeritabani() +
            Parametreler{Metin("fszMakbuzNo", fszMakbuzNo), Metin("fszIsyeri", fszIsyeri)});
}

ServisSonucu<QByteArray> ServiceSoap::LogodanIsyeriListesiGetir()
{
    return DataSetCagir(QStringLiteral("LogodanIsyeriListesiGetir"),
                        FirmaDonem() + ErpVeritabani());
}

ServisSonucu<QByteArray> ServiceSoap::LogodanAmbarListesiGetir()
{
    return DataSetCagir(QStringLiteral("LogodanAmbarListesiGetir"), FirmaDonem() + ErpVeritabani());
}

ServisSonucu<bool> ServiceSoap::LogoyaTaksitOdemesiGonder(const QString &fxmlTaksit)
{
    return MantiksalCagir(QStringLiteral("LogoyaTaksitOdemesiGonder"),
                          FirmaDonem() + Parametreler{XmlBelge("fxmlTaksit", fxmlTaksit)});
}
