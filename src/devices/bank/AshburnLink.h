#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "Ashburn.h"
#include "JsonValue.h"

class Database;
class TECRUtility;
class TVukVeritabani;
struct SessionValues;

// The transaction status of an "ONTRNSTATUS" event, with the receipt of the
// "ONPRINT" event before it.
struct TAshburnIslemDurumu
{
    QString receiptText;
    QString documentNr;
    QString operationId;
    QString authCode;
    QString RRN;
    QString STAN;
    QString cardType;
    QString text;
    QString state;

    // The amount the terminal reports (minor units as text), when it does.
    QString amount;

    bool Onaylandi() const { return state == QLatin1String("Approved"); }
    // Takes the members of the event's properties that are present.
    void Oku(const JsonValue &properties);
    // As kept on the attempt record of the request it answers, and back.
    QString KayitMetni() const;
    bool KayittanOku(const QString &text);
};

// What became of the last request of an exchange.
struct TAshburnCevap
{
    bool Cevaplandi = false; // a status line came and the body was read
    int Durum = 0;
    bool SonucKoduVar = false; // the body was an object with a resultCode

    // The service refused it: nothing was done.
    bool Reddetti() const;
};

// True when the queue was read to its end at the last session open of this
// thread: an event that is not there was never produced.
bool AshburnKuyruguSonunaKadarOkundu();

// One Ashburn operation's view of the till: the settings of the calling
// thread, its store connection and the device log.
class TAshburnBaglami
{
public:
    explicit TAshburnBaglami(TECRUtility &u);
    ~TAshburnBaglami();

    TECRUtility &u;
    // The name in the log line of a request that was not answered, when it
    // differs from the operation's.
    QString IstisnaAdi;
    const SessionValues &Ayarlar() const { return *m_s; }
    Database *Db() const;

    bool LogAcik() const;
    void Log(const QString &text) const;
    QString Adres(const QString &path) const;

    // One request and its evaluation (the command exchange): `name` is the
    // log name, `body` null for a request without a body of its own. With
    // `acilis` no Authorization is sent and 401 is an ordinary status. The
    // parsed reply goes to `reply` (an object without members when it is none).
    bool Exchange(const QString &name, const QString &path, const QString &token,
                  const QString *body, const QString &logBody, bool acilis, JsonValue &reply,
                  int *status = nullptr);
    // A command on "/v102/executeposcmd": {"header": {"command"}, "params"}.
    bool Command(const QString &name, const QString &command, const JsonValue &params,
                 const QString &token, const QString &logBody, JsonValue *reply = nullptr);
    // How the last exchange's reply came.
    TAshburnCevap SonCevap;
    static QString CommandBody(const QString &command, const JsonValue &params);

    // The repeat rule around one whole operation: a failure with the receive
    // error runs it again while the shared counter allows.
    bool Tekrarla(const QString &name, const std::function<bool()> &operation);

    enum class Olay { Devam, Bitti };
    // The event wait: polls every 400 ms until the handler ends it (true) or the
    // limit runs out (false). The handler sees only events actually read.
    bool OlayBekle(const QString &token, int limitMs,
                   const std::function<Olay(const QString &name, const JsonValue &props)> &handler);
    // Reads one event at once; true when one came (`name`, `props`).
    bool OlayOku(const QString &token, QString &name, JsonValue &props);

    // CLOSEDOC, up to 5 attempts 300 ms apart.
    bool BelgeyiKapat(const QString &token, const QString &documentNr, const QString &operationId);
    // Remove card, lock, close; a failing close replaces the operation's error.
    void OturumuBitir(const QString &token);

private:
    std::shared_ptr<const SessionValues> m_s;
    std::unique_ptr<TVukVeritabani> m_db;
};

void HatayiTemizle(TECRUtility &u);
void HatayiYaz(TECRUtility &u, const QString &code, const QString &message);
