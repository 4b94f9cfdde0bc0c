/*
 * Runs one command per call (create, connect, ddl, demo or generate) and turns its result into an
 * exit code. main reads the options into request or settings structures, checks them, and hands
 * the work to the schema, demo store and head-office functions. Those report failure through a
 * bool and a shared error string, which Fail prints, while a wrong command line leads to the usage
 * text. Argument checks stand before the work, because connecting may already create a SQLite
 * file.
 */
#include <cstdio>
#include <optional>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "ConnectionFile.h"
#include "DemoStore.h"
#include "HeadOfficeGenerator.h"
#include "StoreCreator.h"
#include "app/CommandLine.h"
#include "app/PrivateFiles.h"

namespace {

// QCommandLineParser shows the options as one flat list and cannot tell which command takes which,
// so this text does. A new option has to be added here as well as to the parser in main.
const char kCommands[] =
    "Commands:\n"
    "  BrevonRuvoDb create --server S --database D [--user U]\n"
    "               [--password P | --password-file F]\n"
    "               [--home DIR] [--head-office] [--force]\n"
    "  BrevonRuvoDb connect --home DIR --server S --database D [--user U]\n"
    "               [--password-file F] [--head-office]\n"
    "               [--connect-timeout S] [--keepalive S] [--statement-timeout S]\n"
    "               [--lock-timeout S] [--sslmode M] [--sslrootcert FILE]\n"
    "  BrevonRuvoDb ddl --backend sqlite|psql|mssql [--head-office]\n"
    "  BrevonRuvoDb demo --home DIR [--force] [--fiscal] [--earchive]\n"
    "               [--items N [--barcodes M] [--customers C] [--seed S]]\n"
    "  BrevonRuvoDb generate --server S --database D [--user U] [--password P]\n"
    "               [--home DIR] --set large|sparse [--seed S] [--force]\n"
    "  BrevonRuvoDb generate --head-office --server S --database D [--user U]\n"
    "               [--password P] [--home DIR] [--rows N] [--seed S] [--force]\n";

// Exit code 2 stands for a wrong command line, 1 (see Fail) for work that failed. The text goes to
// stderr, so it does not mix with the DDL that ddl prints on stdout.
int Usage(const QCommandLineParser &parser)
{
    std::fputs(parser.helpText().toLocal8Bit().constData(), stderr);
    return 2;
}

int Fail(const QString &error)
{
    std::fprintf(stderr, "BrevonRuvoDb: %s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the application object and the commands, so it is in force before this program
    // writes its first file.
    PrivateFiles::RestrictNewFiles();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BrevonRuvoDb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUVO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates and fills the databases of Brevon Ruvo.\n\n") +
        QLatin1String(kCommands));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("connect, create, ddl, demo or generate."));
    // A value name is what makes QCommandLineOption expect a value after the option; flagOption
    // below leaves it out, which gives a plain switch. A number in brackets in the text is
    // documentation and sets no default in the parser.
    const auto valueOption = [&](const char *name, const char *text, const char *value) {
        parser.addOption(
            QCommandLineOption(QLatin1String(name), QLatin1String(text), QLatin1String(value)));
    };
    const auto flagOption = [&](const char *name, const char *text) {
        parser.addOption(QCommandLineOption(QLatin1String(name), QLatin1String(text)));
    };
    valueOption("server", "sqlite:PATH, psql:HOST[:PORT] or a SQL Server name.", "S");
    valueOption("database", "The database name.", "D");
    valueOption("user", "The database user.", "U");
    valueOption("password", "The database password.", "P");
    valueOption("password-file", "Reads the password from the first line of F.", "F");
    valueOption("connect-timeout", "PostgreSQL: seconds a connection may take (15).", "S");
    valueOption("keepalive", "PostgreSQL: idle seconds before the session is probed (10, 0 off).",
                "S");
    valueOption("statement-timeout", "PostgreSQL: seconds a statement may run (0: no limit).", "S");
    valueOption("lock-timeout", "PostgreSQL: seconds a statement waits for a lock (0: no limit).",
                "S");
    valueOption("sslmode", "PostgreSQL: disable, prefer, require, verify-ca or verify-full.", "M");
    valueOption("sslrootcert", "PostgreSQL: the root certificate of verify-ca/verify-full.",
                "FILE");
    valueOption("home", "The program folder (a relative SQLite path is taken from it).", "DIR");
    valueOption("backend", "The engine of ddl: sqlite, psql or mssql.", "B");
    valueOption("set", "The promotion store of generate: large or sparse.", "SET");
    valueOption("seed", "The seed of the generated data.", "S");
    valueOption("rows", "Rows a head-office table of generate.", "N");
    valueOption("items", "Generated items of the demo store.", "N");
    valueOption("barcodes", "Generated barcodes of the demo store.", "M");
    valueOption("customers", "Generated customers of the demo store.", "C");
    flagOption("head-office", "The head-office database instead of a store.");
    flagOption("force", "Replaces the tables a database already holds.");
    flagOption("fiscal", "The demo store of a fiscal-server till.");
    flagOption("earchive", "The demo till sends the e-archive invoices and e-invoices.");
    if (const std::optional<int> exit =
            CommandLine::Parse(parser, QCoreApplication::arguments(), true))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return Usage(parser);
    const QString command = positional.first();
    // An option that was not given reads as an empty string, since none has a default value. Has
    // tells that case from an option given with an empty value.
    const auto Option = [&](const char *name) { return parser.value(QLatin1String(name)); };
    const auto Has = [&](const char *name) { return parser.isSet(QLatin1String(name)); };
    const bool force = Has("force");
    const SchemaSet set = Has("head-office") ? SchemaSet::HeadOffice : SchemaSet::Store;
    QString error;
    if (command == QLatin1String("ddl")) {
        Backend backend;
        if (!Dialect::ParseBackendName(Option("backend"), backend))
            return Usage(parser);
        std::fputs(SchemaDdl(set, backend).toUtf8().constData(), stdout);
        return 0;
    }
    if (command == QLatin1String("connect")) {
        ConnectRequest request;
        request.home = Option("home");
        request.headOffice = set == SchemaSet::HeadOffice;
        request.target.server = Option("server");
        request.target.database = Option("database");
        request.target.user = Option("user");
        request.target.password = Option("password");
        if (request.home.isEmpty() || request.target.server.isEmpty())
            return Usage(parser);
        // Pairs an option with the field it fills, so the four share one check. A field keeps the
        // default of ConnectRequest when its option is absent.
        const struct
        {
            const char *name;
            int *value;
        } seconds[] = {{"connect-timeout", &request.target.connectTimeoutSeconds},
                       {"keepalive", &request.target.keepaliveSeconds},
                       {"statement-timeout", &request.target.statementTimeoutSeconds},
                       {"lock-timeout", &request.target.lockTimeoutSeconds}};
        for (const auto &s : seconds) {
            if (!Has(s.name))
                continue;
            bool ok = false;
            *s.value = Option(s.name).toInt(&ok);
            // Zero passes because the keepalive and the limits use it for off; text and negative
            // numbers do not. So `--keepalive 0` is taken, while `--keepalive 5s` and
            // `--keepalive=-1` show the usage.
            if (!ok || *s.value < 0)
                return Usage(parser);
        }
        request.target.sslMode = Option("sslmode");
        request.target.sslRootCert = Option("sslrootcert");
        // Read after --password was stored, so the file's password wins when both are given. An
        // unreadable file ends the command before WriteConnection runs.
        if (Has("password-file") &&
            !ReadPasswordFile(Option("password-file"), request.target.password, error))
            return Fail(error);
        QString done;
        if (!WriteConnection(request, done, error))
            return Fail(error + QStringLiteral("; nothing was written"));
        std::printf("%s\n", qPrintable(done));
        return 0;
    }
    if (command == QLatin1String("create") || command == QLatin1String("generate")) {
        ConnectionSettings cs;
        cs.server = Option("server");
        cs.database = Option("database");
        cs.user = Option("user");
        cs.password = Option("password");
        if (Has("password-file") && !ReadPasswordFile(Option("password-file"), cs.password, error))
            return Fail(error);
        cs.baseFolder = Option("home");
        if (cs.baseFolder.isEmpty())
            cs.baseFolder = QStringLiteral(".");
        cs.createMissingFile = true; // a new SQLite store is made here
        // Must stand before Connect: with createMissingFile set, connecting may already leave a
        // new file behind.
        if (cs.server.isEmpty())
            return Usage(parser);
        const QString dataSet = Option("set");
        const bool generate = command == QLatin1String("generate");
        const bool headOffice = generate && set == SchemaSet::HeadOffice;
        // A store needs one of the two data sets by name, as there is no default. For a head
        // office --set is not looked at.
        if (generate && !headOffice && dataSet != QLatin1String("large") &&
            dataSet != QLatin1String("sparse"))
            return Usage(parser);
        bool ok = true;
        const quint32 seed = Has("seed") ? Option("seed").toUInt(&ok) : 1;
        const int rows = Has("rows") ? Option("rows").toInt(&ok) : 64;
        if (!ok || rows < 0)
            return Usage(parser);
        auto db = Database::Connect(cs, error);
        if (!db ||
            !CreateSchema(*db, generate && !headOffice ? SchemaSet::Store : set, force, error))
            return Fail(error);
        if (headOffice) {
            if (!FillHeadOffice(*db, rows, seed, error))
                return Fail(error);
            std::printf("head office generated, %d rows a table\n", rows);
        } else if (generate) {
            DemoStoreOptions options;
            options.terminalName = QStringLiteral("BENCH");
            // The promotion data is added to a store that FillDemoStore has already filled, so the
            // order matters; a failure of the first fill keeps the second from running.
            if (!FillDemoStore(*db, options, error) ||
                !FillPromotionStore(*db, dataSet == QLatin1String("sparse"), seed, error))
                return Fail(error);
            std::printf("%s promotion store generated\n", qPrintable(dataSet));
        }
        return 0;
    }
    if (command == QLatin1String("demo")) {
        const QString home = Option("home");
        if (home.isEmpty())
            return Usage(parser);
        // The checks below are chained through ok: once one option fails, the later ones are
        // skipped, so a good value cannot hide an earlier bad one.
        GeneratedItems generated;
        bool ok = true;
        if (Has("items")) {
            generated.items = Option("items").toInt(&ok);
            ok = ok && generated.items >= 0;
            // One barcode an item unless --barcodes says otherwise. items must be read first,
            // because the check of --barcodes compares with it.
            generated.barcodes = generated.items;
        }
        if (ok && Has("barcodes")) {
            generated.barcodes = Option("barcodes").toInt(&ok);
            // There must be at least as many barcodes as items: with --items 100, --barcodes 250
            // passes and --barcodes 80 shows the usage.
            ok = ok && generated.barcodes >= generated.items;
        }
        if (ok && Has("customers")) {
            generated.customers = Option("customers").toInt(&ok);
            ok = ok && generated.customers >= 0;
        }
        if (ok && Has("seed"))
            generated.seed = Option("seed").toUInt(&ok);
        if (!ok)
            return Usage(parser);
        if (!CreateDemoStore(home, force, generated, error))
            return Fail(error);
        // The fiscal-server till runs the device stand-in built beside this tool.
        if (Has("fiscal") &&
            !AddFiscalServerSettings(
                home,
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("devsim")),
                error))
            return Fail(error);
        // --fiscal and --earchive can be combined. Both change the till that CreateDemoStore has
        // just made, so they come after it, and main does not remove that store when one of them
        // fails.
        if (Has("earchive") && !AddEArchiveSettings(home, error))
            return Fail(error);
        std::printf("demo store created in %s\n", qPrintable(home));
        return 0;
    }
    return Usage(parser);
}
