/*
 * Builds the cash-box error mail as MIME text and hands it to an SMTP server through libcurl. The
 * facade's error method collects the text, the day's log and the mail settings from the database,
 * then picks one of the two senders. Each sender checks the port, has the whole message built in
 * memory and runs one SMTP session with it; the sender for servers without TLS may run a second,
 * plain one. Failures end as false or an empty message and no exception leaves the senders or the
 * error method, so an error report cannot disturb the operation that raised it.
 */
#include "CashBoxMail.h"

#include <mutex>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <curl/curl.h>

#include "Connections.h"
#include "DeviceThreads.h"
#include "ECRUtility.h"
#include "Logs.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "app/Deployment.h"
#include "app/Text.h"

namespace {

// Milliseconds here but seconds for the next constant, because the two curl options they feed use
// different units.
constexpr long kBaglantiZamanAsimiMs = 15000;
constexpr long kOkumaZamanAsimiSn = 10;

// Header values come from settings: no line break may start a header of its own.
QString TekSatir(const QString &text)
{
    // A CR LF pair turns into two spaces, so "a\r\nBcc: x" stays one header value, "a  Bcc: x".
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out.trimmed();
}

// Latin-1 but for the six Turkish letters; anything else becomes "?".
QByteArray Iso88599(const QString &text)
{
    // Ğ İ Ş ğ ı ş take the places of Ð Ý Þ ð ý þ.
    static const char16_t turkish[] = {0x011E, 0x0130, 0x015E, 0x011F, 0x0131, 0x015F};
    // Same order as the table above: the index of a letter in one is the index of its byte in the
    // other.
    static const char16_t replaced[] = {0xD0, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE};
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The cast keeps the low byte, which is right for everything below 0x100 except the six
        // replaced positions; the loop corrects those. Ğ (U+011E) becomes byte D0, while a real Ð
        // (U+00D0) becomes "?", since its byte would be read as Ğ.
        char byte = u < 0x100 ? char(u) : '?';
        for (int i = 0; i < 6; ++i) {
            if (u == turkish[i])
                byte = char(replaced[i]);
            else if (u == replaced[i])
                byte = '?';
        }
        out += byte;
    }
    return out;
}

// Quoted-printable with CR LF line ends and soft breaks before 76 characters.
QByteArray QuotedPrintable(const QByteArray &bytes)
{
    // The column counts the characters since the last line end, hard or soft; each piece goes
    // through the lambda so that the count stays true.
    QByteArray out;
    int column = 0;
    const auto put = [&](const QByteArray &piece) {
        // A piece is kept whole, so an "=XX" triple is not split by a soft break. At column 74 a
        // triple would reach 77, so the break comes first; 75 characters plus the "=" of the break
        // make the limit of 76.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        // The CR of a CR LF pair is dropped and its LF writes the line end; a lone CR or LF gives
        // a full CR LF as well. All three forms therefore end exactly one line.
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        if (b == '\n' || b == '\r') {
            out += "\r\n";
            column = 0;
            continue;
        }
        // A space or tab at the end of a line is written as =20 or =09, because mail transports
        // may strip trailing white space.
        const bool lineEnd = i + 1 == bytes.size() || bytes[i + 1] == '\n' || bytes[i + 1] == '\r';
        const bool plain =
            (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !lineEnd);
        if (plain)
            put(QByteArray(1, char(b)));
        else
            put("=" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0'));
    }
    return out;
}

// Pure ASCII text goes out as it is; one letter beyond it puts the whole value into a Base64
// encoded word, since header lines must stay ASCII.
QByteArray Baslik(const QString &text)
{
    const QString line = TekSatir(text);
    bool ascii = true;
    for (const QChar c : line)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return line.toLatin1();
    return "=?iso-8859-9?B?" + Iso88599(line).toBase64() + "?=";
}

// Gives "<address>" alone for an empty name, otherwise the quoted name in front of it.
QByteArray Adres(const QString &name, const QString &address)
{
    const QByteArray a = "<" + TekSatir(address).toUtf8() + ">";
    if (name.isEmpty())
        return a;
    QString quoted = TekSatir(name);
    // Backslashes are doubled before the quotes are escaped; in the other order the backslash
    // added for a quote would itself be doubled and the quote would end the string early.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return "\"" + Baslik(quoted) + "\" " + a;
}

// A file name as a quoted header parameter, escaped in the same order as a display name.
QByteArray DosyaAdi(const QString &name)
{
    QString n = TekSatir(name);
    n.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return "\"" + Baslik(n) + "\"";
}

// The message and how much of it curl has already fetched; it has to live until the transfer is
// over.
struct Okuyucu
{
    QByteArray data;
    qsizetype pos = 0;
};

// The read callback of curl: copies at most size * count bytes from the current position and moves
// on. For 100 bytes left and a buffer of 64 it returns 64, then 36, then 0, which tells curl that
// the message is complete.
size_t Oku(char *buffer, size_t size, size_t count, void *user)
{
    auto *r = static_cast<Okuyucu *>(user);
    const qsizetype n = qMin<qsizetype>(qsizetype(size * count), r->data.size() - r->pos);
    if (n <= 0)
        return 0;
    memcpy(buffer, r->data.constData() + r->pos, size_t(n));
    r->pos += n;
    return size_t(n);
}

// The global set-up of curl runs once per process; call_once covers mails sent from several
// threads at the same time.
void CurlBaslat()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Zorunlu makes the session fail when it cannot be secured; Yok does not ask for TLS at all.
enum class Guvenlik { Zorunlu, Yok };

// One SMTP session; true when the server took the mail.
CURLcode Gonder(const QString &sunucu, int port, const QString &kullanici, const QString &sifre,
                const QStringList &alicilar, const QByteArray &mesaj, Guvenlik guvenlik)
{
    CurlBaslat();
    CURL *curl = curl_easy_init();
    if (!curl)
        return CURLE_FAILED_INIT;
    const QByteArray url = "smtp://" + TekSatir(sunucu).toUtf8() + ":" + QByteArray::number(port);
    const QByteArray user = kullanici.toUtf8();
    const QByteArray password = sifre.toUtf8();
    const QByteArray from = "<" + TekSatir(kullanici).toUtf8() + ">";
    const QByteArray ca =
        Deployment::Value(QStringLiteral("MailCaCertificates"), QString()).trimmed().toUtf8();
    // The append copies each address, but curl does not copy the list itself: it must stay until
    // the transfer has ended and is freed only after that.
    curl_slist *rcpt = nullptr;
    for (const QString &a : alicilar)
        rcpt = curl_slist_append(rcpt, ("<" + TekSatir(a).toUtf8() + ">").constData());
    Okuyucu okuyucu{mesaj, 0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     guvenlik == Guvenlik::Zorunlu ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // Without a user name no login is attempted; with one, only the LOGIN mechanism is allowed.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Oku);
    curl_easy_setopt(curl, CURLOPT_READDATA, &okuyucu);
    // Makes curl send a message body, taken from the read callback, rather than a bare SMTP
    // command.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kBaglantiZamanAsimiMs);
    // A server that stops answering ends the session instead of the worker.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kOkumaZamanAsimiSn);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    return result;
}

// Accepts 1 to 65535 with blanks around it, such as " 587 "; empty text, "0", "65536" and "abc"
// give false, and the senders then stop before building anything.
bool PortOku(const QString &text, int &port)
{
    bool ok = false;
    port = text.trimmed().toInt(&ok);
    return ok && port > 0 && port < 65536;
}

// Fills what both senders share; the display name and the shown attachment name stay empty unless
// the caller sets them.
TMailMesaji Mesaj(const QString &gonderen, const QString &yanitAdresi, const QString &alicilar,
                  const QString &ekDosya, const QString &govde, const QString &konu)
{
    TMailMesaji m;
    m.gonderen = gonderen;
    m.yanitAdresi = yanitAdresi;
    m.alicilar = MailAlicilari(alicilar);
    m.konu = konu;
    m.govde = govde;
    m.ekDosya = ekDosya;
    return m;
}

} // namespace

// Blank entries are skipped, so "a@x, ,b@y," still gives two addresses.
QStringList MailAlicilari(const QString &liste)
{
    QStringList out;
    for (const QString &a : liste.split(QLatin1Char(','))) {
        if (!a.trimmed().isEmpty())
            out << a.trimmed();
    }
    return out;
}

// An empty result means that the attachment could not be opened, and only then is `hata` set. A
// finished message has at least its headers, so the senders can take emptiness as failure.
QByteArray MailMetniOlustur(const TMailMesaji &m, QString *hata)
{
    QByteArray ek;
    if (!m.ekDosya.isEmpty()) {
        QFile file(m.ekDosya);
        if (!file.open(QIODevice::ReadOnly)) {
            if (hata)
                *hata = file.errorString();
            return QByteArray();
        }
        ek = file.readAll();
    }
    const QDateTime now = Clock::CurrentNow();
    QByteArray out;
    // Minutes east of UTC, written as sign, hours and minutes: 180 gives +0300 and -210 gives
    // -0330. The C locale keeps the day and month names English whatever the system's language is.
    const int offset = now.offsetFromUtc() / 60;
    out += "Date: " +
           QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() +
           (offset < 0 ? "-" : "+") + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0') +
           QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0') + "\r\n";
    out += "From: " + Adres(m.gonderenAdi, m.gonderen) + "\r\n";
    out += "Reply-To: " + Adres(QString(), m.yanitAdresi) + "\r\n";
    QByteArrayList to;
    for (const QString &a : m.alicilar)
        to << Adres(QString(), a);
    out += "To: " + to.join(", ") + "\r\n";
    out += "Subject: " + Baslik(m.konu) + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() +
           "@brevonruvo>\r\n";
    out += "MIME-Version: 1.0\r\n";
    // Brings its own content headers, so the same block serves as the rest of a plain message or
    // as the first part of a multipart one.
    const QByteArray text = "Content-Type: text/plain; charset=\"iso-8859-9\"\r\n"
                            "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                            QuotedPrintable(Iso88599(m.govde)) + "\r\n";
    if (m.ekDosya.isEmpty()) {
        out += text;
        return out;
    }
    // "=_" cannot occur in quoted-printable or Base64 text, so the boundary cannot be mistaken for
    // a line of either part.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    const QString shown = m.ekDosyaAdi.isEmpty() ? QFileInfo(m.ekDosya).fileName() : m.ekDosyaAdi;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + text;
    out += "--" + boundary + "\r\n";
    out += "Content-Type: application/octet-stream; name=" + DosyaAdi(shown) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename=" + DosyaAdi(shown) + "\r\n\r\n";
    const QByteArray b64 = ek.toBase64();
    // Base64 goes out in lines of 76 characters: a file of 100 bytes gives 136 characters, a line
    // of 76 and one of 60.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    out += "--" + boundary + "--\r\n";
    return out;
}

// One session with TLS required and no second try: a bad port, an unreadable attachment, an
// exception or any curl error gives false.
bool TlsIleMailGonder(const QString &gonderen, const QString &yanitAdresi, const QString &alicilar,
                      const QString &sifre, const QString &port, const QString &sunucu,
                      const QString &ekDosya, const QString &govde, const QString &konu)
{
    try {
        int p = 0;
        if (!PortOku(port, p))
            return false;
        const TMailMesaji m = Mesaj(gonderen, yanitAdresi, alicilar, ekDosya, govde, konu);
        QString hata;
        const QByteArray metin = MailMetniOlustur(m, &hata);
        if (metin.isEmpty())
            return false;
        return Gonder(sunucu, p, gonderen, sifre, m.alicilar, metin, Guvenlik::Zorunlu) == CURLE_OK;
    } catch (...) {
        return false;
    }
}

bool DuzMailGonder(const QString &gonderen, const QString &yanitAdresi, const QString &alicilar,
                   const QString &sifre, const QString &port, const QString &sunucu,
                   const QString &ekDosya, const QString &govde, const QString &konu)
{
    try {
        int p = 0;
        if (!PortOku(port, p))
            return false;
        TMailMesaji m = Mesaj(gonderen, yanitAdresi, alicilar, ekDosya, govde, konu);
        // The sender's address doubles as its display name here.
        m.gonderenAdi = gonderen;
        m.ekDosyaAdi = ekDosya;
        QString hata;
        // Built once and used for both sessions, so a second try carries the same Message-ID and
        // date.
        const QByteArray metin = MailMetniOlustur(m, &hata);
        if (metin.isEmpty())
            return false;
        // The secured session comes first. A certificate that fails verification ends with a
        // different curl code than a missing STARTTLS, so it does not lead to the plain session.
        const CURLcode secure =
            Gonder(sunucu, p, gonderen, sifre, m.alicilar, metin, Guvenlik::Zorunlu);
        if (secure == CURLE_OK)
            return true;
        // Only a server without STARTTLS gets the mail over a plain session,
        // and its password only when the deployment allows it.
        if (secure != CURLE_USE_SSL_FAILED)
            return false;
        const bool plainAuth =
            Deployment::Value(QStringLiteral("MailPlainAuthAllowed"), QStringLiteral("0"))
                .trimmed() == QLatin1String("1");
        // Without the permit the plain session runs only when sender and password are both empty.
        // A sender alone is enough to stop it, because Gonder logs in whenever the user name is
        // set.
        if (!plainAuth && !(gonderen.isEmpty() && sifre.isEmpty()))
            return false;
        return Gonder(sunucu, p, gonderen, sifre, m.alicilar, metin, Guvenlik::Yok) == CURLE_OK;
    } catch (...) {
        return false;
    }
}

// --- the error mail of the facade ---------------------------------------------------

namespace {

QString Alan(Query &q, const char *column)
{
    return q.FieldByName(QLatin1String(column)).AsString();
}

} // namespace

// Collects everything first and sends last; the sender's result is dropped and exceptions end
// here, so the caller does not learn whether the mail went out.
void TECRUtility::CashBoxHatayiMailGonder(const QString &strHataMesaji)
{
    try {
        const QDateTime now = Clock::CurrentNow();
        const QString govde =
            QStringLiteral("Hata Tarihi : ") + now.toString(QStringLiteral("dd.MM.yyyy hh:mm")) +
            QStringLiteral("\r\n\r\n") + QStringLiteral("Hata Mesajı : ") + strHataMesaji;
        const QString log =
            GunlukLogDosyasiAdi(Oturum()->LogFolder, QStringLiteral("EcrLog"), now.date());
        // A log that does not exist yet must leave the path empty: a path that cannot be opened
        // would make the message empty and stop the mail.
        const QString ek = QFileInfo::exists(log) ? log : QString();

        // The settings are read afresh, on the caller's thread and connection.
        std::unique_ptr<Database> own;
        // Points to the shared connection on the UI thread or to the worker's own. `own` is
        // declared before the queries and so outlives them.
        Database *db = nullptr;
        if (UiThreadindeMi()) {
            db = LocalConnection();
        } else {
            own = YeniLokalBaglantiAc();
            db = own.get();
        }
        if (!db)
            return;
        // Recipients come from the first row of TYPE_ 3 by LOGICALREF; when there is none, the
        // text stays empty and no mail is sent.
        Query kutu(*db);
        QString alicilar;
        if (OpenQuery(
                db->GetDialect().FirstRows(
                    QStringLiteral(" SELECT EMQZREPCONTROL, MAILSEND, DETAILLOG  FROM   BV_ECRDEF "
                                   " WHERE  TYPE_ = :TYPE_ ORDER BY LOGICALREF"),
                    1),
                kutu, {{QStringLiteral("TYPE_"), 3}}, false, false))
            alicilar = Alan(kutu, "MAILSEND");
        Query p(*db);
        QString sunucu, kullanici, sifre, port;
        bool tls = false;
        if (OpenQuery(
                db->GetDialect().FirstRows(
                    QStringLiteral(" SELECT MAILSERVER, MAILUSERNAME, MAILUSERPWD, MAILPORTNO, "
                                   "MAILSSL  FROM   BV_PARAMETERS ORDER BY LOGICALREF"),
                    1),
                p, {}, false, false)) {
            sunucu = Alan(p, "MAILSERVER");
            kullanici = Alan(p, "MAILUSERNAME");
            sifre = Alan(p, "MAILUSERPWD");
            port = Alan(p, "MAILPORTNO");
            const MemField ssl = p.FieldByName(QStringLiteral("MAILSSL"));
            // "0" in MAILSSL selects the sender that insists on TLS; NULL or any other value goes
            // to the one that may fall back to a plain session.
            tls = !ssl.IsNull() && ssl.Value().toString().trimmed() == QLatin1String("0");
        }
        if (alicilar.trimmed().isEmpty())
            return;
        const QString konu = QStringLiteral("TOKEN Hata Raporu");
        if (tls)
            TlsIleMailGonder(kullanici, kullanici, alicilar, sifre, port, sunucu, ek, govde, konu);
        else
            DuzMailGonder(kullanici, kullanici, alicilar, sifre, port, sunucu, ek, govde, konu);
    } catch (...) {
    }
}
