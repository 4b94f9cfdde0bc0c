#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QList>
#include <QPair>

// `devsim http`: listens on 127.0.0.1 (plain, or TLS with --tls-cert and
// --tls-key), prints "READY 127.0.0.1:<port>", records every request in a JSON
// lines journal and answers from a scenario file:
//
//   {"replies": [{"path": "/x", "method": "POST", "times": 1,
//                 "status": 200, "headers": {"Content-Type": "application/json"},
//                 "body": "{}", "redirect": "/y", "delayMs": 0, "stallMs": 0,
//                 "action": "reply|drop|drop-mid-body|drop-on-headers"}],
//    "default": {...}}
//
// The first entry whose path and method match and whose count is not spent
// answers. "delayMs" waits before the status line, "stallMs" between the first
// and the second half of the body; "drop" closes after the request without a
// reply, "drop-mid-body" after half the body, "drop-on-headers" before reading
// the request's body. POST /__scenario replaces the scenario. The program ends
// by itself after --max-seconds (600). An entry with "afterService": true lets
// the device service behind the stand-in do the work and only shapes how its
// answer travels ("action", "delayMs", "stallMs"): a reply lost after the
// request was processed.
int HttpStandInMain(int argc, char **argv);

// `devsim loyalty`: the same server with the loyalty service behind it
// (--api-key KEY, --card NUMBER=POINTS; see LoyaltyService.h).
int LoyaltyStandInMain(int argc, char **argv);

// One request as the stand-in read it.
struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray Header(const QByteArray &name) const;
};

// A device service behind the HTTP stand-in: it answers what the scenario
// leaves, in the scenario's reply form ({"status", "headers", "body", ...}).
// A scenario entry may also name the "operation" member of a JSON body.
class HttpDeviceService
{
public:
    virtual ~HttpDeviceService() = default;
    virtual QList<QCommandLineOption> Options() const { return {}; }
    virtual bool Configure(const QCommandLineParser &, QString &) { return true; }
    virtual QJsonObject Answer(const HttpRequest &request) = 0;
    // Adds members to the journal line of a complete request.
    virtual void Decorate(const HttpRequest &, QJsonObject &) {}
};

// A reply of the scenario's form with a JSON body.
QJsonObject HttpJsonReply(int status, const QJsonObject &body);

// Runs the stand-in with the service (null: only the scenario answers).
int RunHttpStandIn(int argc, char **argv, const char *name, HttpDeviceService *service);
