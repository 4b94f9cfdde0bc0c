/*
 * Runs HttpExchange against a scripted local server and checks what it reports: status, body,
 * headers, error text and the answered and timedOut flags. Each test hands DevsimHttp a JSON list
 * of replies by path, sends requests and compares the HttpReply that comes back. Several tests
 * then read the server's journal, which lists the received requests in order, to prove what was
 * sent and how often. An HTTP error status still counts as an answer; a broken connection, a
 * time-out or a refused certificate does not, and its error text tells a failure in sending from
 * one in receiving.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

#include "DevsimHttp.h"
#include "QtPrinters.h"

#include "net/HttpExchange.h"

namespace {

// Uses a new exchange for each call and returns when Execute has a result. It sets no method and
// so relies on POST being the default, which the journal check confirms. Mind the order of the
// time-outs: transfer comes first here but second in SetTimeouts.
HttpReply Post(const QString &url, const QByteArray &body = QByteArray(), int transferMs = 0,
               int connectMs = 0)
{
    HttpExchange ex;
    ex.SetUrl(url);
    ex.SetHeader("Content-Type", "application/json");
    ex.SetBody(body);
    ex.SetTimeouts(connectMs, transferMs);
    return ex.Execute();
}

// Sets the method explicitly, and sends neither a body nor a content type.
HttpReply Get(const QString &url)
{
    HttpExchange ex;
    ex.SetUrl(url);
    ex.SetMethod(HttpExchange::Method::Get);
    return ex.Execute();
}

} // namespace

TEST(HttpExchange, EveryStatusIsAReplyWithItsBody)
{
    // The two /flaky entries are used in order: the first serves one request because of its times
    // value, after which the second takes over.
    DevsimHttp sim(R"({"replies": [
        {"path": "/ok", "status": 200, "headers": {"Content-Type": "application/json"},
         "body": "{\"resultCode\":\"OK\",\"name\":\"Şeker\"}"},
        {"path": "/flaky", "times": 1, "status": 503, "body": "busy"},
        {"path": "/flaky", "status": 200, "body": "ready"},
        {"path": "/fail", "status": 500, "body": "{\"HasError\":true}"},
        {"path": "/auth", "status": 401, "body": "no token"},
        {"path": "/bad", "status": 400, "body": "Busy"},
        {"path": "/empty", "status": 204}
    ]})");
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();

    // Holds non-ASCII letters and an escaped quote, so encoding the body twice or escaping it
    // again would show up in the journal.
    const QByteArray body = QStringLiteral("{\"Ürün\":\"Çay 1\\\"\"}").toUtf8();
    const HttpReply ok = Post(sim.Url("/ok"), body);
    EXPECT_TRUE(ok.answered) << ok.errorText.toStdString();
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.Text(), QStringLiteral("{\"resultCode\":\"OK\",\"name\":\"Şeker\"}"));
    // The server sent Content-Type; looking it up in lower case must find it as well.
    EXPECT_EQ(ok.Header("content-type"), QByteArray("application/json"));
    EXPECT_TRUE(ok.errorText.isEmpty());
    EXPECT_FALSE(ok.timedOut);

    struct Case
    {
        const char *path;
        int status;
        const char *body;
    };
    // The order matters for /flaky, which must answer 503 before 200. The path /nowhere has no
    // entry, so the server makes up its own 404, and that too is an ordinary answer.
    for (const Case &c : {Case{"/flaky", 503, "busy"}, Case{"/flaky", 200, "ready"},
                          Case{"/fail", 500, "{\"HasError\":true}"}, Case{"/auth", 401, "no token"},
                          Case{"/bad", 400, "Busy"}, Case{"/empty", 204, ""},
                          Case{"/nowhere", 404, "no scripted reply"}}) {
        const HttpReply r = Post(sim.Url(c.path), "{}");
        EXPECT_TRUE(r.answered) << c.path << ": " << r.errorText.toStdString();
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, QByteArray(c.body)) << c.path;
    }

    const QList<QJsonObject> journal = sim.Journal();
    // One request to /ok and seven from the loop, including the one nobody scripted.
    ASSERT_EQ(journal.size(), 8);
    const QJsonObject &first = journal.first();
    EXPECT_EQ(first.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(first.value(QStringLiteral("path")).toString(), QStringLiteral("/ok"));
    // The journal keeps the body in base64, which allows a comparison of the raw bytes.
    EXPECT_EQ(
        QByteArray::fromBase64(first.value(QStringLiteral("bodyBase64")).toString().toLatin1()),
        body); // UTF-8 once, byte for byte
    EXPECT_EQ(DevsimHttp::Header(first, "Content-Type"), QStringLiteral("application/json"));
    // Post sets neither Accept header, so both come from the exchange itself.
    EXPECT_EQ(DevsimHttp::Header(first, "Accept"), QString::fromLatin1(HttpExchange::kRestAccept));
    EXPECT_EQ(DevsimHttp::Header(first, "Accept-Charset"),
              QString::fromLatin1(HttpExchange::kRestAcceptCharset));
    // No credentials are sent unless the caller sets them.
    EXPECT_EQ(DevsimHttp::Header(first, "Authorization"), QString());

    // A test step swaps the scenario; the swap itself is not recorded.
    const HttpReply swapped = Post(
        sim.Url("/__scenario"), R"({"replies": [{"path": "/ok", "status": 201, "body": "new"}]})");
    EXPECT_EQ(swapped.status, 204);
    const HttpReply after = Post(sim.Url("/ok"), "{}");
    EXPECT_EQ(after.status, 201);
    EXPECT_EQ(after.body, QByteArray("new"));
    // Eight from before plus the second /ok: the journal survives the change of scenario.
    EXPECT_EQ(sim.Journal().size(), 9);
}

TEST(HttpExchange, RedirectsAreFollowedUnlessSwitchedOff)
{
    // The /old entry names no status, and the server then uses 302, as the check with redirects
    // switched off shows.
    DevsimHttp sim(R"({"replies": [
        {"path": "/old", "redirect": "/new"},
        {"path": "/new", "status": 200, "body": "moved"},
        {"path": "/post-old", "status": 307, "redirect": "/post-new"},
        {"path": "/post-new", "status": 200, "body": "posted"},
        {"path": "/see-other", "status": 303, "redirect": "/new"}
    ]})");
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();

    const HttpReply get = Get(sim.Url("/old"));
    EXPECT_TRUE(get.answered) << get.errorText.toStdString();
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, QByteArray("moved"));

    const HttpReply post = Post(sim.Url("/post-old"), "{\"a\":1}");
    EXPECT_EQ(post.status, 200);
    EXPECT_EQ(post.body, QByteArray("posted"));

    HttpExchange manual;
    manual.SetUrl(sim.Url("/old"));
    manual.SetMethod(HttpExchange::Method::Get);
    manual.SetFollowRedirects(false);
    // With following off, the redirect itself is the answer, and the caller can read the target
    // from its Location header.
    const HttpReply stay = manual.Execute();
    EXPECT_TRUE(stay.answered);
    EXPECT_EQ(stay.status, 302);
    EXPECT_EQ(stay.Header("Location"), QByteArray("/new"));

    // 303 fetches the new place without the body.
    const HttpReply seeOther = Post(sim.Url("/see-other"), "{\"a\":2}");
    EXPECT_EQ(seeOther.status, 200);
    EXPECT_EQ(seeOther.body, QByteArray("moved"));

    const QList<QJsonObject> journal = sim.Journal();
    // Two entries for each of the three followed redirects and one for the exchange that did not
    // follow. That puts the target of the 307 at index 3 and the target of the 303 at index 6.
    ASSERT_EQ(journal.size(), 7);
    EXPECT_EQ(journal[6].value(QStringLiteral("path")).toString(), QStringLiteral("/new"));
    EXPECT_EQ(journal[6].value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    EXPECT_EQ(journal[6].value(QStringLiteral("body")).toString(), QString());
    EXPECT_EQ(journal[1].value(QStringLiteral("path")).toString(), QStringLiteral("/new"));
    // A 307 keeps the method and the body.
    EXPECT_EQ(journal[3].value(QStringLiteral("path")).toString(), QStringLiteral("/post-new"));
    EXPECT_EQ(journal[3].value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(journal[3].value(QStringLiteral("body")).toString(), QStringLiteral("{\"a\":1}"));
}

TEST(HttpExchange, ABrokenConnectionGivesTheDeviceErrorTexts)
{
    // The actions break the connection at different points: after the request, in the middle of
    // the reply's body, and while the request is still arriving.
    DevsimHttp sim(R"({"replies": [
        {"path": "/drop", "action": "drop"},
        {"path": "/cut", "action": "drop-mid-body", "status": 200, "body": "0123456789abcdef"},
        {"path": "/refuse", "action": "drop-on-headers"},
        {"path": "/event", "action": "drop"}
    ]})");
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();

    const HttpReply dropped = Post(sim.Url("/drop"), "{\"amount\":1999}");
    EXPECT_FALSE(dropped.answered);
    EXPECT_FALSE(dropped.timedOut);
    EXPECT_EQ(dropped.errorText, HttpExchange::kReceiveError);
    // The request went out whole and only the reply is missing, so the caller cannot tell whether
    // the server acted on it. AnswerLost marks exactly this doubt.
    EXPECT_TRUE(dropped.AnswerLost());

    const HttpReply cut = Post(sim.Url("/cut"), "{}");
    // Half a body counts as no answer, even though a status of 200 was scripted for it.
    EXPECT_FALSE(cut.answered);
    EXPECT_EQ(cut.errorText, HttpExchange::kReceiveError);

    // The peer hangs up while a large body is still going out.
    const HttpReply refused = Post(sim.Url("/refuse"), QByteArray(32 * 1024 * 1024, 'x'));
    EXPECT_FALSE(refused.answered);
    EXPECT_TRUE(refused.errorText.startsWith(HttpExchange::kSendError))
        << refused.errorText.toStdString();
    EXPECT_FALSE(refused.AnswerLost()) << "the request never went out whole";

    // An event request taken off the queue twice would lose an event.
    const HttpReply event = Get(sim.Url("/event"));
    EXPECT_FALSE(event.answered);
    EXPECT_EQ(event.errorText, HttpExchange::kReceiveError);

    // Nothing was sent twice behind the caller's back, though Qt would: a payment
    // is never repeated.
    const QList<QJsonObject> journal = sim.Journal();
    // Four calls, four entries: a silent retry would add a fifth.
    ASSERT_EQ(journal.size(), 4);
    EXPECT_EQ(journal[0].value(QStringLiteral("path")).toString(), QStringLiteral("/drop"));
    EXPECT_EQ(journal[1].value(QStringLiteral("path")).toString(), QStringLiteral("/cut"));
    // The large request is recorded, but as one that never arrived in full.
    EXPECT_FALSE(journal[2].value(QStringLiteral("complete")).toBool());

    // Nobody listening: refused at once, not a time-out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const HttpReply nobody = Post(QStringLiteral("http://127.0.0.1:%1/x").arg(port), "{}");
    EXPECT_FALSE(nobody.answered);
    EXPECT_FALSE(nobody.timedOut);
    // The colon shows that a detail follows the fixed text; the time-out texts below are compared
    // in full instead.
    EXPECT_TRUE(nobody.errorText.startsWith(HttpExchange::kSendError + QStringLiteral(": ")))
        << nobody.errorText.toStdString();

    // An address without a scheme is reported through the same reply as a send error, so callers
    // need no separate check for it.
    const HttpReply invalid = Post(QStringLiteral("127.0.0.1:8080/x"), "{}");
    EXPECT_FALSE(invalid.answered);
    EXPECT_TRUE(invalid.errorText.startsWith(HttpExchange::kSendError));
}

TEST(HttpExchange, TimeOutsSetTheFlag)
{
    // /slow is silent before its reply and /stall falls silent partway through it; both pauses are
    // far longer than the 400 ms allowed below.
    DevsimHttp sim(R"({"replies": [
        {"path": "/slow", "delayMs": 5000, "status": 200, "body": "late"},
        {"path": "/stall", "stallMs": 5000, "status": 200, "body": "first half, second half"},
        {"path": "/quick", "delayMs": 200, "status": 200, "body": "in time"}
    ]})");
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();

    struct Case
    {
        const char *path;
    };
    for (const Case &c : {Case{"/slow"}, Case{"/stall"}}) {
        QElapsedTimer clock;
        clock.start();
        const HttpReply r = Post(sim.Url(c.path), "{}", 400);
        // Lies between the 400 ms limit and the 5000 ms delay, so it holds only if the time-out
        // ended the wait, with room for a slow machine.
        EXPECT_LT(clock.elapsed(), 3000) << c.path;
        EXPECT_FALSE(r.answered) << c.path;
        EXPECT_TRUE(r.timedOut) << c.path;
        EXPECT_EQ(r.errorText, HttpExchange::kReceiveError + HttpExchange::kTimeoutDetail)
            << c.path;
        // Checks the wording itself, because the comparison above uses the class's own constants
        // and would not notice if they changed.
        EXPECT_TRUE(r.errorText.contains(QStringLiteral("(12002)")) &&
                    r.errorText.contains(QStringLiteral("İşlem zamanı aşıldı")));
    }
    // The transfer time-out is the longest silence, not the whole exchange.
    const HttpReply quick = Post(sim.Url("/quick"), "{}", 1500);
    EXPECT_TRUE(quick.answered) << quick.errorText.toStdString();
    EXPECT_EQ(quick.body, QByteArray("in time"));

    // The plain stand-in never answers a TLS greeting: the connection is never made.
    QElapsedTimer clock;
    clock.start();
    // The 400 is the connect limit here, not the transfer limit. Since the TLS greeting is part of
    // connecting, the text is kSendError, whereas the two cases above had sent their request and
    // got kReceiveError.
    const HttpReply never = Post(sim.Url("/x", "https"), "{}", 0, 400);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(never.timedOut);
    EXPECT_EQ(never.errorText, HttpExchange::kSendError + HttpExchange::kTimeoutDetail);
}

TEST(HttpExchange, RunsOnTheCallingWorkerThread)
{
    DevsimHttp sim(R"({"replies": [{"path": "/ok", "status": 202, "body": "worker"}]})");
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();
    HttpReply reply;
    Qt::HANDLE thread = nullptr;
    // QThread::create runs the function without starting an event loop, so Execute has to do its
    // own waiting on that thread. The lambda writes to locals by reference, so they may be read
    // only after the wait below.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        thread = QThread::currentThreadId();
        reply = Post(sim.Url("/ok"), "{}");
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    // Proves that the exchange ran on another thread and not on the test's own.
    EXPECT_NE(thread, QThread::currentThreadId());
    EXPECT_TRUE(reply.answered) << reply.errorText.toStdString();
    EXPECT_EQ(reply.status, 202);
    EXPECT_EQ(reply.body, QByteArray("worker"));
}

TEST(HttpExchange, TheServersCertificateIsVerified)
{
    // Holds the certificate and key, and is removed with its contents when the test ends.
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // Needs the openssl tool on the path. It makes a self-signed certificate with an unencrypted
    // key, valid for two days and issued for the loopback IP address alone; the last case relies
    // on that.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // Also fails if the tool could not be started.
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

    DevsimHttp sim(R"({"replies": [{"path": "/api/Check", "status": 200, "body": "{\"Data\":{}}"},
                                   {"path": "/down", "redirect": "http://127.0.0.1:1/x"}]})",
                   {QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), key});
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();

    // Nothing vouches for a self-signed certificate, so the handshake fails. This is a send error
    // and not a time-out, as no request has left yet.
    const HttpReply untrusted = Post(sim.Url("/api/Check", "https"), "{}");
    EXPECT_FALSE(untrusted.answered);
    EXPECT_FALSE(untrusted.timedOut);
    EXPECT_TRUE(untrusted.errorText.startsWith(HttpExchange::kSendError + QStringLiteral(": ")))
        << untrusted.errorText.toStdString();

    HttpExchange trusted;
    trusted.SetUrl(sim.Url("/api/Check", "https"));
    trusted.SetHeader("Content-Type", "application/json");
    trusted.SetBody("{}");
    // Handing over the certificate itself is what makes the same request succeed. The setting
    // stays on this object, so the later cases change only the URL and must fail for other
    // reasons.
    trusted.SetTrustedCertificates(QSslCertificate::fromPath(cert));
    const HttpReply ok = trusted.Execute();
    EXPECT_TRUE(ok.answered) << ok.errorText.toStdString();
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, QByteArray("{\"Data\":{}}"));

    // Never from https down to plain http.
    trusted.SetUrl(sim.Url("/down", "https"));
    // The request was sent and a redirect came back, hence a receive error this time.
    const HttpReply down = trusted.Execute();
    EXPECT_FALSE(down.answered);
    EXPECT_TRUE(down.errorText.startsWith(HttpExchange::kReceiveError))
        << down.errorText.toStdString();

    // Trusted, but issued for another name.
    trusted.SetUrl(QStringLiteral("https://localhost:%1/api/Check").arg(sim.Port()));
    const HttpReply otherName = trusted.Execute();
    EXPECT_FALSE(otherName.answered);
    EXPECT_TRUE(otherName.errorText.startsWith(HttpExchange::kSendError));

    // Only the accepted check and /down got through. The two refused handshakes left no request in
    // the journal, so no data was sent before the certificate was verified.
    EXPECT_EQ(sim.Journal().size(), 2);
}
