/*
 * Starts one of three fake services as a console program, chosen by the command line, and keeps it
 * running in the Qt event loop. The options first configure the chosen service, then logging and
 * TLS are applied to it through the common FakeSoapServer pointer, and only then is the port
 * opened. A setup step that fails prints to stderr and ends with exit code 1 before anything
 * appears on stdout. On success, stdout carries the port and the address, which a calling program
 * can read to find the service.
 */
#include <cstdio>
#include <memory>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include "FakeIntegrationService.h"
#include "FakeIntegrator.h"
#include "FakePostboxService.h"

// Runs the fake integration web service (or, with --postbox, the fake postbox
// service) on 127.0.0.1 and prints its port and address.
int main(int argc, char **argv)
{
    // Created first and destroyed last: the servers below rely on it for their sockets and events.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port (0: any free one)."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("mode"),
                      QStringLiteral("normal, probe-false, fault, slow or erp."),
                      QStringLiteral("mode"), QStringLiteral("normal")});
    parser.addOption(
        {QStringLiteral("script"),
         QStringLiteral("Answer from this JSON script (see FakeIntegrationService.h)."),
         QStringLiteral("file")});
    parser.addOption({QStringLiteral("log"),
                      QStringLiteral("Append every request to this file as a JSON line."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("tls-cert"),
                      QStringLiteral("Serve TLS with this PEM certificate (chain)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("tls-key"), QStringLiteral("The certificate's PEM key."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("delay"), QStringLiteral("Delay of the slow mode in ms."),
                      QStringLiteral("ms"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("postbox"), QStringLiteral("Run the postbox service.")});
    parser.addOption({QStringLiteral("integrator"),
                      QStringLiteral("Run an e-document integrator's services: postbox, veriban, "
                                     "izibiz, kolaysoft or edm (see FakeIntegrator.h)."),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("scenario"),
                      QStringLiteral("The integrator's scenario (JSON)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("cheques"),
                      QStringLiteral("Keep the gift cheques in this SQLite file (shared by every "
                                     "service started with it)."),
                      QStringLiteral("file")});
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options declared above.
    parser.process(app);
    // Text that is no number becomes 0, which asks for any free port.
    const quint16 port = quint16(parser.value(QStringLiteral("port")).toUInt());

    FakeIntegrationService integration;
    FakePostboxService postbox;
    std::unique_ptr<FakeIntegrator> integrator;
    // The script-driven service is the default. Only the object this pointer ends up on is
    // started; the others never listen.
    FakeSoapServer *server = &integration;
    // --integrator wins over --postbox when both are given. In either case --mode, --delay,
    // --script and --cheques are not read, as they belong to the last branch.
    if (parser.isSet(QStringLiteral("integrator"))) {
        const auto kind = FakeIntegrator::KindOf(parser.value(QStringLiteral("integrator")));
        // An empty optional means the name is none that KindOf knows; it has to be ruled out
        // before *kind is used.
        if (!kind) {
            std::fprintf(stderr, "unknown integrator\n");
            return 1;
        }
        integrator = std::make_unique<FakeIntegrator>(*kind);
        server = integrator.get();
        if (parser.isSet(QStringLiteral("scenario"))) {
            QFile file(parser.value(QStringLiteral("scenario")));
            QString error;
            if (!file.open(QIODevice::ReadOnly) ||
                !integrator->LoadScenario(file.readAll(), &error)) {
                std::fprintf(stderr, "cannot use the scenario: %s\n", error.toUtf8().constData());
                return 1;
            }
        }
    } else if (parser.isSet(QStringLiteral("postbox"))) {
        server = &postbox;
        // The list is fixed: one user with one alias, stored as list.xml inside an archive that
        // the answer names list.zip.
        postbox.SetUserList(FakePostboxService::Zip(
                                {{QStringLiteral("list.xml"),
                                  FakePostboxService::UserListXml(
                                      {{QStringLiteral("1234567890"),
                                        {QStringLiteral("urn:mail:defaultpk@example.com")}}})}}),
                            QStringLiteral("list.zip"));
    } else {
        // "normal" and unknown names match none of the tests, so the service keeps the mode it was
        // constructed with.
        const QString mode = parser.value(QStringLiteral("mode"));
        if (mode == QLatin1String("probe-false"))
            integration.SetMode(FakeIntegrationService::Mode::ProbeFalse);
        else if (mode == QLatin1String("fault"))
            integration.SetMode(FakeIntegrationService::Mode::Fault);
        else if (mode == QLatin1String("slow"))
            integration.SetMode(FakeIntegrationService::Mode::Slow);
        else if (mode == QLatin1String("erp"))
            integration.SetMode(FakeIntegrationService::Mode::Erp);
        integration.SetSlowDelay(parser.value(QStringLiteral("delay")).toInt());
        QString error;
        // The && loads the script only when the option is present, so leaving it out is no error;
        // the cheque store and the log below work the same way.
        if (parser.isSet(QStringLiteral("script")) &&
            !integration.LoadScriptFile(parser.value(QStringLiteral("script")), &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        if (parser.isSet(QStringLiteral("cheques")) &&
            !integration.UseChequeStore(parser.value(QStringLiteral("cheques")))) {
            std::fprintf(stderr, "cannot use the cheque store\n");
            return 1;
        }
    }
    if (parser.isSet(QStringLiteral("log")) &&
        !server->SetLogFile(parser.value(QStringLiteral("log")))) {
        std::fprintf(stderr, "cannot write the log\n");
        return 1;
    }
    // UseTls refuses a server that is already listening, so this must stay ahead of Start. It also
    // switches the printed address to https. The certificate option alone decides: --tls-key
    // without it has no effect.
    if (parser.isSet(QStringLiteral("tls-cert"))) {
        QString error;
        if (!server->UseTls(parser.value(QStringLiteral("tls-cert")),
                            parser.value(QStringLiteral("tls-key")), &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
    }
    if (!server->Start(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    // Each service adds its own path in Address, which the base class does not offer, hence the
    // choice by object. It must follow Start, because with port 0 the real number is known only
    // then.
    const QString address = integrator           ? integrator->Address()
                            : server == &postbox ? postbox.Address()
                                                 : integration.Address();
    // Two lines, for example "port 50123" and then the address containing the same number.
    std::printf("port %u\n%s\n", unsigned(server->Port()), address.toUtf8().constData());
    // A piped stdout is buffered, and the program now stays in its event loop; without the flush a
    // waiting parent process would not see the lines.
    std::fflush(stdout);
    // A service that is down: its port was given, then nobody answers on it.
    if (integrator && integrator->Down())
        server->Stop();
    // Connections are accepted and answered from inside this loop. After a Stop it keeps the
    // process alive with its port closed.
    return app.exec();
}
