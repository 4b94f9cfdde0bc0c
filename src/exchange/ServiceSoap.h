#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include "soap/SoapClient.h"
#include "soap/SoapInterface.h"

class MemTable;

// Probe and operation time-outs of one kind of call, in milliseconds; a probe
// of 0 means the call goes out without a probe.
struct ServisZamanAsimi
{
    int Prob = 0;
    int Islem = 0;
};

namespace ServisZamanAsimlari {
inline constexpr ServisZamanAsimi ArkaPlan{120000, 1200000}; // background sends, most screens
inline constexpr ServisZamanAsimi SatisAcik{10000, 120000};  // calls while a sale is open
inline constexpr ServisZamanAsimi HediyeCekiIadesi{120000, 120000};
inline constexpr ServisZamanAsimi MalzemeBakiyeListesi{5000, 1200000};
inline constexpr ServisZamanAsimi ArkaPlanBakiye{10000, 10000};
inline constexpr ServisZamanAsimi TaksitAciklamasi{0, 1200000};
inline constexpr int ErisimKontrolu = 10000; // the probe alone
} // namespace ServisZamanAsimlari

// The outcome of one operation. `Basarili` is false after a transport error, a
// time-out, a SOAP fault or an answer of another shape; `HataMetni` says which.
template <typename T> struct ServisSonucu
{
    bool Basarili = false;
    T Deger{};
    SoapError Hata = SoapError::None;
    QString HataMetni;
    QByteArray Yanit;             // the raw answer, for DataSet readers
    bool IstekGonderildi = false; // the request went out whole

    // The service may have acted on the request without the till hearing of it
    // (the connection closed or timed out after the request went out): a send
    // is then not repeated blindly; its fate is asked for first.
    bool AkibetiBelirsiz() const
    {
        return Hata == SoapError::AnswerLost || (Hata == SoapError::Timeout && IstekGonderildi);
    }
};

// A send answer: ERP reference, "©", message.
struct GonderimCevabi
{
    QString Referans;   // trimmed text before the first "©"; empty without one
    QString Mesaj;      // trimmed rest
    int ReferansNo = 0; // the reference as an integer, 0 when it is none
    bool Gonderildi() const { return ReferansNo > 0; }
};
GonderimCevabi GonderimCevabiniAyir(const QString &answer);

// The Base64 text of the bytes in MIME lines of 76 characters joined by CR LF.
QByteArray Base64Kodla(const char *buffer, qint64 size);
QByteArray Base64Kodla(const QByteArray &bytes);

struct LogodanHediyeCekiGetirSonucu
{
    int outiCekDurumu = 0;
    double outdbCekTutar = 0;
    int outiVerilecekTip = 0;
    QString outszVerilecekDeger;
    QString outszCekBaslangicSaati;
    QString outszCekBitisSaati;
    QString outszCekBaslangicTarihi;
    QString outszCekBitisTarihi;
    int outiLimitType = 0;
    double outdbLimitValue = 0;
};

struct LogodanPuanGetirSonucu
{
    double outdbPuanBakiyeOran = 0;
    double outdbPuanBakiyeTLTutar = 0;
    double outdbCariBakiye = 0;
    double outdbCartLimit = 0;
};

struct TarvoEInvUsersGetirResult
{
    QString TaxNumber;
    QString Definition;
};

// Client of the head office's integration web service (SOAP 1.1,
// document/literal). Every operation reads the address, firm, period and ERP
// database values of the session at the moment it is called and goes out on a
// client of its own; the object itself belongs to one thread.
class ServiceSoap
{
public:
    ServiceSoap();

    // Pins the address (an empty one follows WEBSERVICEADDR again).
    void SetAddress(const QString &address) { m_address = address; }
    QString Address() const;
    void SetTimeouts(int connectMs, int sendMs, int receiveMs);
    void SetTimeouts(int allMs) { SetTimeouts(allMs, allMs, allMs); }
    int ConnectTimeout() const { return m_connectMs; }

    // Raised after each operation that got an answer, with its name and the raw answer.
    std::function<void(const QString &operation, const QByteArray &response)> OnAfterExecute;

    // The calling convention: the probe with its time-outs (unless it has none),
    // then the operation's time-outs set. False when the service is not reachable.
    bool CagriyaHazirla(const ServisZamanAsimi &zamanAsimi);

    // The target namespace the service publishes (a deployment setting).
    static QString HedefAdAlani();
    // The interface as it is registered (once; Kayit builds it from the
    // settings as they are now): SOAP 1.1, wrapped, the action the namespace
    // followed by the operation, the 37 operations in interface order.
    static SoapInterfaceDef Arayuz();
    static SoapInterfaceDef Kayit();

    ServisSonucu<QString> MarketeSatisGonder(const QString &fxmlDocPosMasterUp,
                                             const QString &fxmlDocPosDetail,
                                             const QString &fxmlDocPosMasterDown);
    ServisSonucu<QString> LogoyaHediyeCekiGonder(int fiType, const QString &fxmlMaster);
    ServisSonucu<LogodanHediyeCekiGetirSonucu> LogodanHediyeCekiGetir(const QString &fszCekNo);
    ServisSonucu<bool> LogodaHediyeCekiDurumunuDegistir(int fiTipi, const QString &fszCekNo);
    ServisSonucu<QString> Tarvo_TaksitGonder(const QString &fxmlMaster);
    ServisSonucu<QByteArray> Tarvo_CariHareketveTaksitleriGetir(const QString &fszCariReferans,
                                                                const QString &fszIsyeri);
    ServisSonucu<QByteArray> Tarvo_FaturaHareketiGetir(const QString &fszFisTipi,
                                                       const QString &fszFisReferansi);
    ServisSonucu<bool> Tarvo_TaksitOdemesi_TaksitIadesiYap(const QString &fxmlTaksit);
    ServisSonucu<bool> Tarvo_TaksitDuzenle(const QString &fxmlTaksit);
    ServisSonucu<QString> FaturaNoyaGoreCariReferansiGetir(const QString &fszFaturaNo);
    ServisSonucu<bool> FaturaTaksitAciklamasiGonder(int fiType, const QString &fszFaturaTaksitRef,
                                                    const QString &fszAciklama);
    ServisSonucu<QByteArray> LogodanBankaKrediKartiListesiGetir(const QString &fszIsyeri);
    ServisSonucu<QByteArray> LogodanKasaListesiGetir(const QString &fszIsyeri);
    ServisSonucu<QByteArray> LogodanCariListesiGetir(const QString &fszCLCode,
                                                     const QString &fszCLDef,
                                                     const QString &fszCLTaxNr);
    ServisSonucu<QString> LogodanCariListesiGetirZip(const QString &fszCLCode,
                                                     const QString &fszCLDef,
                                                     const QString &fszCLTaxNr);
    // No object when the answer holds no result.
    ServisSonucu<std::optional<TarvoEInvUsersGetirResult>>
    TarvoEInvUsersGetir(const QString &taxnumberOrtckNo);
    ServisSonucu<QByteArray> LogodanSatisHareketleriGetir(const QString &fxmlParams);
    ServisSonucu<QString> KantinTahsilatOdemeDekontGonder(const QString &fxmlDocOdeme);
    ServisSonucu<QString> LogoyaSayimGonder(const QString &fxmlMaster, const QString &fxmlDetail);
    ServisSonucu<QString> LogoyaMalzemeYonetimFisiGonder(const QString &fxmlMaster,
                                                         const QString &fxmlDetail,
                                                         const QString &fxmlSerialNo);
    ServisSonucu<QString> BolgeleselAyarlarTest();
    ServisSonucu<QString> ObjeTest();
    ServisSonucu<bool> WebConnecitonControl();
    ServisSonucu<QString> Versiyon();
    ServisSonucu<QString> LogoyaSatisGonder(const QString &fxmlDocFatMaster,
                                            const QString &fxmlDocFatDetail,
                                            const QString &fxmlDocFatSerialNo,
                                            const QString &fxmlDocTaksit);
    ServisSonucu<QString> LogoyaOdemeGonder(const QString &fxmlDocOdeme);
    ServisSonucu<QByteArray> LogodanSeriNoGirisHaretleriGetir(const QString &fszItemRef,
                                                              const QString &fszAmbar,
                                                              int fiBelgeTipi);
    ServisSonucu<QByteArray> LogodanMalzemeBakiyeGetir(const QString &fszItemRef,
                                                       const QString &fszVariantRef,
                                                       const QString &fszAmbar);
    ServisSonucu<QByteArray> LogodanMalzemeHareketGetir(const QString &fszItemRef,
                                                        const QString &fszVariantRef,
                                                        const QString &fszIsyeri);
    ServisSonucu<QString> LogoyaCariGonder(const QString &fxmlCariMaster,
                                           const QString &fxmlCariDetail);
    ServisSonucu<QByteArray> LogodanLogBilgisiGetir(const QString &fxmlGuid);
    ServisSonucu<LogodanPuanGetirSonucu> LogodanPuanGetir(const QString &fszKartNo,
                                                          const QString &fszIsyeri);
    ServisSonucu<QString> LogoyaPuanGonder(int fiType, const QString &fxmlMaster);
    ServisSonucu<QByteArray> LogodanTaksitGetir(const QString &fszCariReferans,
                                                const QString &fszMakbuzNo,
                                                const QString &fszIsyeri);
    ServisSonucu<QByteArray> LogodanIsyeriListesiGetir();
    ServisSonucu<QByteArray> LogodanAmbarListesiGetir();
    ServisSonucu<bool> LogoyaTaksitOdemesiGonder(const QString &fxmlTaksit);

    // The rows of a DataSet answer (envelope, body, answer, result, diffgram,
    // dataset, rows); any missing level or a broken answer gives no rows.
    static int DataSetSatirlariniOku(const QByteArray &yanit, MemTable &hedef,
                                     const QString &satirAdi = QString(),
                                     const QStringList &kolonlar = QStringList());

    // The branch parameter: BRANCH of the session as a decimal number.
    static QString IsyeriMetni();

private:
    struct Parametre
    {
        QString Ad;
        QString Deger;
        bool Xml = false;
    };
    using Parametreler = QList<Parametre>;

    static Parametreler FirmaDonem();
    static Parametreler ErpVeritabani();
    static Parametre Metin(const char *name, const QString &value);
    static Parametre Tamsayi(const char *name, int value);
    static Parametre XmlBelge(const char *name, const QString &document);

    // Sends the operation; on success the reply names this service's answer.
    ServisSonucu<SoapReply> Gonder(const QString &islem, const Parametreler &parametreler);
    // The same with the answer element parsed (small answers).
    ServisSonucu<QDomElement> Cagir(const QString &islem, const Parametreler &parametreler);
    ServisSonucu<QString> MetinCagir(const QString &islem, const Parametreler &parametreler);
    ServisSonucu<bool> MantiksalCagir(const QString &islem, const Parametreler &parametreler);
    ServisSonucu<QByteArray> DataSetCagir(const QString &islem, const Parametreler &parametreler);

    QString m_address;
    int m_connectMs;
    int m_sendMs;
    int m_receiveMs;
};
