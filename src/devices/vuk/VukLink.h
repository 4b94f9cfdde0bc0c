#pragma once

#include <memory>
#include <stdexcept>

#include <QString>
#include <QStringList>

#include "net/HttpExchange.h"
#include "JsonValue.h"

class Database;
class TECRUtility;
struct SessionValues;
struct VukAyarlari;

// What the VUK terminal operations share: the settings of a mode, one request
// with its TransactionHandle, the reading of a reply envelope and the device log.

enum class TVukModu { Vuk507, Vuk509 };

// An error raised while a request is built, sent or read; the operation ends
// with "-1003" and its prefix followed by this text.
class TVukHatasi : public std::runtime_error
{
public:
    explicit TVukHatasi(const QString &text, bool zamanAsimi = false);
    const QString &Metin() const { return m_metin; }
    bool ZamanAsimi() const { return m_zamanAsimi; }

private:
    QString m_metin;
    bool m_zamanAsimi;
};

// The store connection of the calling thread: the session's on the UI thread,
// a connection of its own on a worker.
class TVukVeritabani
{
public:
    TVukVeritabani();
    ~TVukVeritabani();
    Database *Db() const { return m_db; }

private:
    std::unique_ptr<Database> m_kendi;
    Database *m_db = nullptr;
};

// The settings of a mode as the calling thread sees them.
const VukAyarlari &VukAyarlariGetir(const SessionValues &s, TVukModu mod);

// The next transaction sequence of the TYPE_ 4 row ("1" when there is no
// usable value) and the counter one further, in one statement.
QString VukIslemSiraNoAl(Database *db);
bool VukIslemSiraNoYaz(Database *db, qint64 value);

// A time-out of the link in nominal milliseconds, shortened by the device timing scale.
int VukZamanAsimi(int nominalMs);

// One request of a VUK operation and its reply.
class TVukIstegi
{
public:
    TVukIstegi(TECRUtility &u, TVukModu mod);
    ~TVukIstegi();

    const VukAyarlari &Ayarlar() const;
    const SessionValues &Oturum() const { return *m_oturum; }
    Database *Db() const { return m_db.Db(); }

    // Device log lines, only when the mode's detail log is on.
    void Log(const QString &text) const;
    bool LogAcik() const;
    // After a failure: code " - " message, or the message alone.
    void HataLogla() const;

    // The TransactionHandle of a request: the mode's serial number, now, the
    // next sequence (or the one given), the fingerprint.
    JsonValue TransactionHandle(const QString &siraNo = QString(),
                                const QString &seriNo = QString()) const;

    // Sends `body` (its TransactionHandle already last) by POST to the mode's
    // service address + `path`, or to `adres` when given. Throws TVukHatasi
    // when no reply came. `donusDegeri`: whether the reply goes to
    // pbl_strDonusDegeri.
    HttpReply Gonder(const QString &path, const JsonValue &body, int timeoutMs,
                     const QString &adres = QString(), bool donusDegeri = true,
                     const QString &logOnEki = QStringLiteral("Gönderilen : "));

    // The reply as a JSON object; throws TVukHatasi when it is not one.
    static std::unique_ptr<JsonValue> Coz(const HttpReply &reply);

    // The reading of a reply envelope: false with "<status> Error" (the code
    // left as it was) for a status outside 200..202; "HasError", "Message" and
    // "ErrorCode" must be there (else TVukHatasi); the sequence of the reply is
    // stored; "HasError" true gives false with the code and message, false
    // clears both. `json` gets the parsed reply.
    bool ZarfiOku(const HttpReply &reply, std::unique_ptr<JsonValue> &json);
    // The sequence of a reply's "TransactionHandle", when it carries one that
    // is an integer.
    void SiraNoyuSakla(const JsonValue &json);

    TECRUtility &U() { return m_u; }

private:
    TECRUtility &m_u;
    TVukModu m_mod;
    std::shared_ptr<const SessionValues> m_oturum;
    TVukVeritabani m_db;
};

// The already-completed and the completed status sets, compared as texts.
bool VukTamamlanmisDurumMu(const QString &statusId);
bool VukOncedenTamamlanmisDurumMu(const QString &statusId);
QString VukDurumMetni(const QString &statusId);

// Readers of a reply member by dotted path that raise when it is missing.
QString VukGerekliMetin(const JsonValue &root, const QString &path);
bool VukGerekliBool(const JsonValue &root, const QString &path);
qint64 VukGerekliTamsayi(const JsonValue &root, const QString &path);
// The member as text, empty when it is missing.
QString VukMetin(const JsonValue *root, const QString &path);

// The text of a card number as it may be stored: first six and last four digits.
QString VukKartNo(const QString &cardNo);
