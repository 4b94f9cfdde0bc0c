#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>

#include "DeviceAttempts.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "JsonValue.h"
#include "Session.h"
#include "cashbox/CashBoxTransport.h"

class Database;
class MemTable;

// What a cash-box document gave back.
struct TCashBoxBelgeSonucu
{
    QString strEcrUid;      // the cash box's document id
    int iEcrFicheNo = 0;    // its number on the cash box
    int iEcrZNo = 0;        // the shift (Z) number
    int iEcrShiftDocNo = 0; // its number within the shift
};

// What the close-shift reply of the cash box gave for its closure record.
struct TCashBoxKapanisi
{
    QString belgeId; // LASTECRUID
    int raporNo = 0;
    int ilkBelgeNo = 0;
    int sonBelgeNo = 0;
    int gonderilecekBelge = 0;
    QString acilis;       // the shift-open text
    bool tarihIso = true; // ISO in UTC; otherwise the system's short date
    QString cevap;        // RECEIVEDMSG
    int saleCount = 0;
    double saleSum = 0, saleCashSum = 0, saleCashlessSum = 0, saleBonusSum = 0, saleVatSum = 0;
    int moneyBackCount = 0;
    double moneyBackSum = 0, moneyBackCashSum = 0, moneyBackCashlessSum = 0, moneyBackBonusSum = 0;

    // The figures of a currency element from another closure.
    void AlanlariAl(const TCashBoxKapanisi &o);
};

// What the cashier checks when the cash box cannot be asked about a document.
QString CashBoxKontrolMetni();

// The sale or money back of the facade's tables dxMemSatis, dxMemOdeme and
// dxMemMusteriBilgileri, written down as an attempt of the sale `belgeGuid`
// before it goes out. An open attempt of the same sale is settled first: the
// cash box is asked (control tape, or the same Webkassa check again) and what
// it has is booked; only a document it does not have is sent again, under the
// same number. `sonuc` is filled when the result is Tamam. Worker thread.
TDenemeSonucBilgisi CashBoxBelgesiniKaydet(TECRUtility &u, int belgeTipi, const QString &ustBelgeId,
                                           const QString &belgeGuid, TKasiyerKarari karar,
                                           TCashBoxBelgeSonucu &sonuc,
                                           std::function<bool()> beklemeBirakildi = {});

// One cash-box operation of the facade: the settings it started with, its log
// and the facade's result fields. The operation's parts live in
// CashBoxConnection.cpp (connection, shift, test) and CashBoxSale.cpp (documents).
class TCashBoxIslemi
{
public:
    explicit TCashBoxIslemi(TECRUtility &u);
    ~TCashBoxIslemi();

    bool Baglan();
    bool ShiftAc();
    bool Test(TTokenEntegratorTipi tip, const QString &ip, const QString &port,
              const QString &kullanici, const QString &sifre, QString &hata, QString &gelen);
    // The document of the facade's tables dxMemSatis, dxMemOdeme and
    // dxMemMusteriBilgileri, by the configured transport.
    bool SatisYap(int belgeTipi, const QString &ustBelgeId, TCashBoxBelgeSonucu &sonuc);
    // The attempt the document is written down as: its operation, the amount as
    // the cash box counts it and the request's own number (the Webkassa
    // ExternalCheckNumber, the signed docNumber). Throws IstekHatasi when the
    // document cannot be built; then nothing is written or sent.
    TCihazDenemesi BelgeDenemesi(int belgeTipi, const QString &ustBelgeId,
                                 const QString &belgeGuid);
    // Sends the document once under `d.IstekNo`: Tamam, Reddedildi (nothing
    // moved) or Belirsiz (lost, late, cut, blank, unreadable, too large or a
    // success without its document id); the error fields tell the cashier.
    TGonderimSonucu BelgeyiGonder(int belgeTipi, const QString &ustBelgeId, TCihazDenemesi &d,
                                  TCashBoxBelgeSonucu &sonuc);
    // What the cash box has of an open attempt; null for the REST JSON service,
    // which offers no way to ask.
    TDenemeSonucu BelgeyiSor(int belgeTipi, const QString &ustBelgeId, const TCihazDenemesi &d,
                             TCashBoxBelgeSonucu &sonuc, QString &cevap, double &cihazTutari);
    bool SorulabilirMi() const { return m_c.EntegratorTipi != tetToken4; }
    // The Webkassa unit code of a till unit code (fnTokenBirimKoduGetir).
    QString TokenBirimKodu(const QString &unitCode);
    // Closes the shift and writes its closure record (CashBoxZReport.cpp).
    bool ZRaporuAl(QString &strTokenClosureGuid);
    // Fills the control tape's header and document tables.
    bool KontrolBandi(MemTable &baslik, MemTable &bant);

    static const QByteArray kJson;
    static const QByteArray kJsonUtf8;
    static bool Basarili(int status) { return status >= 200 && status <= 202; }

private:
    void Log(const QString &text) const;
    void Hata(const QString &kod, const QString &mesaj);
    void HatalariTemizle() { Hata(QString(), QString()); }
    // The one line a failed ZeroMQ operation writes whatever DETAILLOG says.
    void HataSatiri() const;
    // The line of an error raised in a REST operation: code " - (" operation ") " message.
    void HataSatiri(const QString &islem) const;
    // A broken reply of a REST transport is repeated, up to six times until a
    // success makes repeats available again; true when this one is repeated.
    bool Tekrarla(const QString &onEk);

    bool ZmqBaglan(bool &mail);
    bool ImzaliBaglan();
    bool WebkassaBaglan();
    bool RestJsonBaglan();

    TGonderimSonucu ZmqBelgesi(int belgeTipi, const QString &ustBelgeId, TCihazDenemesi &d,
                               TCashBoxBelgeSonucu &sonuc, bool &mail);
    TGonderimSonucu ZmqBelgeCevabi(const QString &reply, TCihazDenemesi &d,
                                   TCashBoxBelgeSonucu &sonuc);
    TGonderimSonucu ImzaliBelgesi(int belgeTipi, const QString &ustBelgeId, TCihazDenemesi &d,
                                  TCashBoxBelgeSonucu &sonuc, bool &mail);
    TGonderimSonucu WebkassaBelgesi(int belgeTipi, const QString &ustBelgeId, TCihazDenemesi &d,
                                    TCashBoxBelgeSonucu &sonuc, bool &mail);
    TGonderimSonucu RestJsonBelgesi(int belgeTipi, const QString &ustBelgeId, TCihazDenemesi &d,
                                    TCashBoxBelgeSonucu &sonuc, bool &mail);
    // A reply of the HTTP transports that never came back: not received when the
    // request could not be sent, else unknown. Sets the error fields.
    TGonderimSonucu CevapsizHttp(const HttpReply &r, bool &mail);
    // The control tape asked for the document of an open attempt.
    TDenemeSonucu BantaBak(int belgeTipi, const TCihazDenemesi &d, TCashBoxBelgeSonucu &sonuc,
                           QString &cevap, double &cihazTutari);
    // A document id that a stored sale already carries.
    bool BelgeKayitliMi(const QString &ecrUid);
    // The close-shift exchange of each transport; true when the cash box closed
    // the shift. `sorun` tells what of its reply could not be read.
    bool ZmqKapat(TCashBoxKapanisi &k, bool &mail, QString &sorun);
    bool ImzaliKapat(TCashBoxKapanisi &k, bool &mail);
    bool WebkassaKapat(TCashBoxKapanisi &k);
    bool RestJsonKapat(TCashBoxKapanisi &k, QString &sorun);
    // The TYPE_ 2 row of BV_CLOSURE and the cash box's Z counter, in one transaction.
    bool KapanisKaydiniYaz(const TCashBoxKapanisi &k, QString &strTokenClosureGuid, QString &hata);
    bool ZmqKontrolBandi(JsonValue &veri, bool &mail);
    bool ImzaliKontrolBandi(JsonValue &veri, bool &mail);
    // Throws IstekHatasi when the reply has no tape; the header row stays.
    void KontrolBandiniDoldur(const JsonValue &veri, MemTable &baslik, MemTable &bant);
    // Runs the batch file of the signed service before its document.
    void BaslangicDosyasiniCalistir();

    JsonValue ZmqGiris() const;
    JsonValue Belirtec() const;
    JsonValue RestJsonIstegi(const char *operation, const QString &kullanici,
                             const QString &sifre) const;

    // Sends one request on the operation's socket; false with `kod` and the
    // connection text when no reply came within `limitMs`.
    bool ZmqIste(CashBox::ZmqBaglantisi &z, const QString &istek, CashBox::Cevap &cevap,
                 int limitMs, const QString &kod);
    bool ZmqIste(CashBox::ZmqBaglantisi &z, const QString &istek, CashBox::Cevap &cevap)
    {
        return ZmqIste(z, istek, cevap, m_c.EMQDELAY * 1000, CashBox::kEmqZamanAsimi);
    }

    // A POST of the signed transport; throws IstekHatasi when nothing came back.
    QString ImzaliGonder(const QString &host, const QString &port, const QString &yol,
                         const QString &onEk, const JsonValue &istek) const;
    QString ImzaliGonderMetin(const QString &host, const QString &port, const QString &yol,
                              const QString &onEk, const QString &compactJson) const;
    // The same post; the reply as it came, also when none came.
    HttpReply ImzaliPost(const QString &host, const QString &port, const QString &yol,
                         const QString &onEk, const QString &compactJson) const;
    // A POST of a REST transport; throws IstekHatasi when nothing came back.
    HttpReply RestGonder(const QString &url, const JsonValue &govde, const QByteArray &tur);
    // The same post; the reply as it came, also when none came.
    HttpReply RestPostEt(const QString &url, const JsonValue &govde, const QByteArray &tur);
    // The last of the Webkassa errors, each trimmed.
    void WebkassaHatalari(const JsonValue &kok, QString &kod, QString &metin) const;
    static JsonValue JsonNesnesi(const QString &text) { return CashBox::CevabiOku(text).kok; }

    // The store connection of the operation: the session's on the UI thread, an
    // own one on a worker; throws IstekHatasi when none can be opened.
    Database &Baglanti();

    TECRUtility &m_u;
    std::shared_ptr<const SessionValues> m_s;
    CashBoxAyarlari m_c;
    bool m_logla;
    std::unique_ptr<Database> m_ownDb;
};
