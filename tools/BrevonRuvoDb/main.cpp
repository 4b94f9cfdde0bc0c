#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "DemoStore.h"
#include "HeadOfficeGenerator.h"
#include "StoreCreator.h"
#include "app/PrivateFiles.h"

namespace {

QString Option(const QStringList &args, const QString &name)
{
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : QString();
}

int Usage()
{
    std::fputs("usage:\n"
               "  BrevonRuvoDb create --server S --database D [--user U] [--password P]\n"
               "               [--home DIR] [--head-office] [--force]\n"
               "  BrevonRuvoDb ddl --backend sqlite|psql|mssql [--head-office]\n"
               "  BrevonRuvoDb demo --home DIR [--force] [--fiscal] [--earchive]\n"
               "               [--items N [--barcodes M] [--customers C] [--seed S]]\n"
               "  BrevonRuvoDb generate --server S --database D [--user U] [--password P]\n"
               "               [--home DIR] --set large|sparse [--seed S] [--force]\n"
               "  BrevonRuvoDb generate --head-office --server S --database D [--user U]\n"
               "               [--password P] [--home DIR] [--rows N] [--seed S] [--force]\n",
               stderr);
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
    PrivateFiles::RestrictNewFiles();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args.first();
    const bool force = args.contains(QStringLiteral("--force"));
    const SchemaSet set =
        args.contains(QStringLiteral("--head-office")) ? SchemaSet::HeadOffice : SchemaSet::Store;
    QString error;
    if (command == QLatin1String("ddl")) {
        Backend backend;
        if (!Dialect::ParseBackendName(Option(args, QStringLiteral("--backend")), backend))
            return Usage();
        std::fputs(SchemaDdl(set, backend).toUtf8().constData(), stdout);
        return 0;
    }
    if (command == QLatin1String("create") || command == QLatin1String("generate")) {
        ConnectionSettings cs;
        cs.server = Option(args, QStringLiteral("--server"));
        cs.database = Option(args, QStringLiteral("--database"));
        cs.user = Option(args, QStringLiteral("--user"));
        cs.password = Option(args, QStringLiteral("--password"));
        cs.baseFolder = Option(args, QStringLiteral("--home"));
        if (cs.baseFolder.isEmpty())
            cs.baseFolder = QStringLiteral(".");
        cs.createMissingFile = true; // a new SQLite store is made here
        if (cs.server.isEmpty())
            return Usage();
        const QString dataSet = Option(args, QStringLiteral("--set"));
        const bool generate = command == QLatin1String("generate");
        const bool headOffice = generate && set == SchemaSet::HeadOffice;
        if (generate && !headOffice && dataSet != QLatin1String("large") &&
            dataSet != QLatin1String("sparse"))
            return Usage();
        bool ok = true;
        const quint32 seed = args.contains(QStringLiteral("--seed"))
                                 ? Option(args, QStringLiteral("--seed")).toUInt(&ok)
                                 : 1;
        const int rows = args.contains(QStringLiteral("--rows"))
                             ? Option(args, QStringLiteral("--rows")).toInt(&ok)
                             : 64;
        if (!ok || rows < 0)
            return Usage();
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
            if (!FillDemoStore(*db, options, error) ||
                !FillPromotionStore(*db, dataSet == QLatin1String("sparse"), seed, error))
                return Fail(error);
            std::printf("%s promotion store generated\n", qPrintable(dataSet));
        }
        return 0;
    }
    if (command == QLatin1String("demo")) {
        const QString home = Option(args, QStringLiteral("--home"));
        if (home.isEmpty())
            return Usage();
        GeneratedItems generated;
        bool ok = true;
        if (args.contains(QStringLiteral("--items"))) {
            generated.items = Option(args, QStringLiteral("--items")).toInt(&ok);
            ok = ok && generated.items >= 0;
            generated.barcodes = generated.items;
        }
        if (ok && args.contains(QStringLiteral("--barcodes"))) {
            generated.barcodes = Option(args, QStringLiteral("--barcodes")).toInt(&ok);
            ok = ok && generated.barcodes >= generated.items;
        }
        if (ok && args.contains(QStringLiteral("--customers"))) {
            generated.customers = Option(args, QStringLiteral("--customers")).toInt(&ok);
            ok = ok && generated.customers >= 0;
        }
        if (ok && args.contains(QStringLiteral("--seed")))
            generated.seed = Option(args, QStringLiteral("--seed")).toUInt(&ok);
        if (!ok)
            return Usage();
        if (!CreateDemoStore(home, force, generated, error))
            return Fail(error);
        // The fiscal-server till runs the device stand-in built beside this tool.
        if (args.contains(QStringLiteral("--fiscal")) &&
            !AddFiscalServerSettings(
                home,
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("devsim")),
                error))
            return Fail(error);
        if (args.contains(QStringLiteral("--earchive")) && !AddEArchiveSettings(home, error))
            return Fail(error);
        std::printf("demo store created in %s\n", qPrintable(home));
        return 0;
    }
    return Usage();
}
