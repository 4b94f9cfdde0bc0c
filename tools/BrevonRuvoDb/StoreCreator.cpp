/*
 * Creates the database schemas and builds a demo folder from them. CreateDemoStore makes and fills
 * Store.db, makes HeadOffice.db, closes both and then writes the settings and language files;
 * CreateSchema does the table work for either database. A store on SQLite keeps its staging tables
 * in a second file, and SchemaDdl, CreateSchema and CreateSqliteDatabase each take account of that
 * split, so a change to it must reach all three. AddFiscalServerSettings and AddEArchiveSettings
 * amend a folder that has already been built, the latter its Store.db too. Files written before a
 * failure stay where they are.
 */
#include "StoreCreator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DemoStore.h"
#include "HeadOfficeTables.h"
#include "Staging.h"
#include "StagingCatalogue.h"
#include "DocumentTables.h"
#include "StoreTables.h"
#include "SettingsFiles.h"
#include "app/HostInfo.h"
#include "app/IniFile.h"
#include "app/PrivateFiles.h"
#include "app/UserRegistry.h"

// A static library registers its own resources (outside any namespace).
static void LoadLanguageFileResources()
{
    // The static's initializer runs on the first call only. Without Q_INIT_RESOURCE the linker may
    // leave the resources of a static library out of the program, and ":/lng" would then list no
    // files.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(LanguageFiles);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace {

// One line of a settings table. Section and key point at string literals, while the value is a
// QString because some values are known only at run time, such as the terminal name.
struct Setting
{
    const char *section;
    const char *key;
    QString value;
};

// The till's own settings of the demo register: one till that neither
// receives from nor sends to a head office.
bool WriteDemoSettings(const QString &path, const DemoStoreOptions &options, QString &error)
{
    const Setting settings[] = {
        {"GenelParametreler", "TOTALPENNYDIGIT", QStringLiteral("2")},
        {"GenelParametreler", "AMOUNTPENNYDIGIT", QStringLiteral("3")},
        {"GenelParametreler", "MSGCONTPERIOD", QStringLiteral("0")},
        {"GenelParametreler", "WEBSERVICEADDR",
         QStringLiteral("http://127.0.0.1:8089/Service.asmx")},
        {"GenelParametreler", "DEFAULTDOCTYPE", QStringLiteral("0")},
        {"GenelParametreler", "LANGUAGEID", QStringLiteral("0")},
        {"GenelParametreler", "VIEWTYPE", QStringLiteral("0")},
        {"GenelParametreler", "CALENDARTYPE", QStringLiteral("0")},
        {"GenelParametreler", "CASHREGISTERTYPE", QStringLiteral("0")},
        {"GenelParametreler", "ECRLOGFILE", QStringLiteral("2")},
        // No fiscal device, cash box or terminal: a plain till.
        {"GenelParametreler", "KANTINMODU", QStringLiteral("0")},
        {"GenelParametreler", "MALISUNUCUMODU", QStringLiteral("0")},
        {"GenelParametreler", "CASHBOXMODU", QStringLiteral("0")},
        {"GenelParametreler", "CASHBOXMALIRAPORMODU", QStringLiteral("0")},
        {"GenelParametreler", "VUK507MODU", QStringLiteral("0")},
        {"GenelParametreler", "VUK509MODU", QStringLiteral("0")},
        {"LogoParametreleri", "FIRMNR", QStringLiteral("1")},
        {"LogoParametreleri", "PERIODNR", QStringLiteral("1")},
        {"LogoParametreleri", "BRANCH", QStringLiteral("0")},
        {"LogoParametreleri", "WHOUSE", QStringLiteral("0")},
        {"LogoParametreleri", "FACTORY", QStringLiteral("0")},
        {"LogoParametreleri", "DEPARTMENT", QStringLiteral("0")},
        {"LogoParametreleri", "DEFAULTBNACCREF1", QStringLiteral("0")},
        {"TerminalAyarlari", "KSCODE", options.registerCode},
        {"TerminalAyarlari", "TERMINALNAME", options.terminalName},
        {"TerminalAyarlari", "SETINFOTERMINAL", QString()},
        {"TerminalAyarlari", "GETINFOTERMINAL", QString()},
    };
    IniFile ini;
    // Names go through AyarAdiniKaristir and values through AyarDegeriniKaristir, as they do for
    // DBConn.cfg. MiscSettings.cfg and Deployment.cfg are written with plain names and values
    // instead, so the two ways must not be mixed within a file.
    for (const Setting &s : settings)
        ini.SetValue(AyarAdiniKaristir(QString::fromLatin1(s.section)),
                     AyarAdiniKaristir(QString::fromLatin1(s.key)), AyarDegeriniKaristir(s.value));
    if (!ini.Save(path, true)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

// One till on this computer, unless the user already numbered it; the
// terminal name the till expects carries that number.
QString DemoTerminalName()
{
    const QString key = QStringLiteral("SOFTWARE\\Brevon Ruvo");
    // Written only when the value is missing or blank, so a number that is already there survives.
    // Asking for the name can therefore change the registry the first time.
    if (UserRegistry::Read(key, QStringLiteral("CLIENTTASKNUMBER")).trimmed().isEmpty())
        UserRegistry::Write(key, QStringLiteral("CLIENTTASKNUMBER"), QStringLiteral("0"));
    const QString task = UserRegistry::Read(key, QStringLiteral("CLIENTTASKNUMBER")).trimmed();
    QString name = HostInfo::ComputerName();
    // Number 0 leaves the bare computer name; on a computer called TILL, number 2 gives "TILL.2".
    if (task != QLatin1String("0"))
        name += QLatin1Char('.') + task;
    return name;
}

// The seller's style sheet of each kind: the document's number, date and amount.
QByteArray DemoStyleSheet(const char *title)
{
    // The title is put into the markup unchanged, so it must already be valid XML text. Its bytes
    // must be UTF-8 to agree with the encoding declared in the first line. The template matches an
    // Invoice root in the UBL namespace, and the prefixes used in the paths below must stay bound
    // in the header.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<xsl:stylesheet version=\"1.0\" "
                      "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\n"
                      "    xmlns:inv=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"\n"
                      "    xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:"
                      "CommonAggregateComponents-2\"\n"
                      "    xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:"
                      "CommonBasicComponents-2\">\n"
                      "  <xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
                      "  <xsl:template match=\"/inv:Invoice\">\n"
                      "    <html><body>\n"
                      "      <h1>") +
           title +
           "<xsl:text> </xsl:text><xsl:value-of select=\"cbc:ID\"/></h1>\n"
           "      <p><xsl:value-of select=\"cbc:IssueDate\"/><xsl:text> </xsl:text>"
           "<xsl:value-of select=\"cbc:IssueTime\"/></p>\n"
           "      <p><xsl:value-of "
           "select=\"cac:AccountingCustomerParty/cac:Party/cac:PartyName/cbc:Name\"/></p>\n"
           "      <p><xsl:value-of select=\"cac:LegalMonetaryTotal/cbc:PayableAmount\"/> TL</p>\n"
           "    </body></html>\n"
           "  </xsl:template>\n"
           "</xsl:stylesheet>\n";
}

bool CreateSqliteDatabase(const QString &folder, const QString &file, SchemaSet set,
                          std::unique_ptr<Database> &db, QString &error)
{
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:") + file;
    cs.baseFolder = folder;
    cs.createMissingFile = true;
    // The old files have to go before Connect, which would otherwise open them instead of starting
    // new ones. The -wal and -shm files go too, because SQLite could take a leftover write-ahead
    // log for part of the new database. Removing a file that does not exist does no harm, as the
    // result is not looked at.
    for (const QString &path : {QDir(folder).filePath(file), AsamaDosyasi(cs)}) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
    }
    db = Database::Connect(cs, error);
    // `force` can be false because the files were removed above, so no old table is left to clash.
    // When Connect fails `db` is null and the schema step is skipped.
    return db && CreateSchema(*db, set, false, error);
}

} // namespace

QList<TableDef> SchemaTables(SchemaSet set)
{
    if (set == SchemaSet::HeadOffice)
        return HeadOfficeTables();
    QList<TableDef> tables = CoreStoreTables() + SalesStoreTables();
    QStringList names;
    // Names already declared are collected so that a table found in both lists is taken once, with
    // the definition from the store tables. Listed twice, its second CREATE TABLE would fail.
    for (const TableDef &t : tables)
        names << t.name;
    // The promotion package's staging table is declared with the working tables.
    for (const TableDef &t : AsamaTablolari()) {
        if (!names.contains(t.name))
            tables << t;
    }
    return tables;
}

QString SchemaDdl(SchemaSet set, Backend backend)
{
    QStringList statements, staging;
    QStringList stagingNames;
    // A SQLite store keeps these in a file of its own (see CreateSchema).
    if (set == SchemaSet::Store && backend == Backend::SQLite) {
        for (const TableDef &t : AsamaTablolari())
            stagingNames << t.name;
    }
    // RenderDdl can give several statements for one table, and all of them go to the same list.
    // For SQL Server and for the head office `stagingNames` is empty, so everything lands in
    // `statements`.
    for (const TableDef &t : SchemaTables(set))
        (stagingNames.contains(t.name) ? staging : statements) << RenderDdl(t, backend);
    // GO ends a batch for the SQL Server tools and has to stand on a line of its own; SQLite
    // scripts need only the semicolon. The separator is also added after the last statement, so
    // two statements A and B give "A;", a blank line, "B;" and a blank line.
    const QString end =
        backend == Backend::SqlServer ? QStringLiteral("\nGO\n\n") : QStringLiteral(";\n\n");
    QString ddl = statements.join(end) + end;
    if (!staging.isEmpty())
        ddl += QStringLiteral("-- The staging file beside the store file (Store.db: "
                              "Store.staging.db):\n\n") +
               staging.join(end) + end;
    return ddl;
}

namespace {

// `drop` names further tables that go (with `force`) or refuse the run (without).
bool CreateTables(Database &db, const QList<TableDef> &tables, const QStringList &drop, bool force,
                  QString &error)
{
    // The lookups below use upper-case names, so this relies on db.Tables() reporting them in
    // upper case. A definition written in mixed case is then still found.
    const QStringList present = db.Tables();
    QStringList clash;
    for (const TableDef &t : tables) {
        if (present.contains(t.name.toUpper()))
            clash << t.name;
    }
    for (const QString &name : drop) {
        if (present.contains(name.toUpper()))
            clash << name;
    }
    if (!clash.isEmpty() && !force) {
        // At most five names are shown, however many tables clash; with fewer, mid() returns what
        // there is.
        error =
            QStringLiteral("the database already holds tables (%1); use --force to replace them")
                .arg(clash.mid(0, 5).join(QStringLiteral(", ")));
        return false;
    }
    // Drops and creates share one transaction, and Commit is reached only after the last statement
    // has succeeded.
    Transaction tx(db);
    for (const QString &name : clash) {
        // A table name cannot be a bound parameter, so it is joined into the statement. `clash`
        // holds names from the definitions and from `drop`, not the names the database reported.
        if (!db.Exec(QStringLiteral("DROP TABLE ") + name, {}, &error))
            return false;
    }
    // All drops are finished by now. A table that is being replaced would otherwise still exist
    // when its CREATE TABLE runs.
    for (const TableDef &t : tables) {
        for (const QString &statement : RenderDdl(t, db.GetBackend())) {
            if (!db.Exec(statement, {}, &error)) {
                error = t.name + QStringLiteral(": ") + error;
                return false;
            }
        }
    }
    if (tx.IsActive() && !tx.Commit()) {
        error = db.LastError();
        return false;
    }
    return true;
}

} // namespace

bool CreateSchema(Database &db, SchemaSet set, bool force, QString &error)
{
    const QList<TableDef> tables = SchemaTables(set);
    const QString stagingFile = set == SchemaSet::Store ? AsamaDosyasi(db.Settings()) : QString();
    // The head office, and a store for which AsamaDosyasi gives no file, keep all their tables in
    // `db` itself.
    if (stagingFile.isEmpty())
        return CreateTables(db, tables, {}, force, error);

    QStringList stagingNames;
    for (const TableDef &t : AsamaTablolari())
        stagingNames << t.name;
    QList<TableDef> own, staging;
    // The order of `tables` is kept within both lists. Each table goes to exactly one file, chosen
    // by its name alone.
    for (const TableDef &t : tables)
        (stagingNames.contains(t.name) ? staging : own) << t;
    // An older store kept them in its own file, where they would hide the new ones.
    if (!CreateTables(db, own, stagingNames, force, error))
        return false;
    // The copy keeps the other settings of the store's connection, such as the base folder, and
    // changes only the file. The store's own tables are already committed here, so if the staging
    // part fails, a second run on the same database finds them and needs `force`.
    ConnectionSettings cs = db.Settings();
    cs.server = QStringLiteral("sqlite:") + stagingFile;
    cs.createMissingFile = true;
    {
        // The enclosing block closes this connection before the file is handed to
        // AsamaDosyasiniBagla, so the staging file is not held open twice.
        std::unique_ptr<Database> stagingDb = Database::Connect(cs, error);
        if (!stagingDb) {
            error = stagingFile + QStringLiteral(": ") + error;
            return false;
        }
        if (!CreateTables(*stagingDb, staging, {}, force, error)) {
            error = stagingFile + QStringLiteral(": ") + error;
            return false;
        }
    }
    bool attached = false;
    // Comes last because the staging file must exist and hold its tables first. The value left in
    // `attached` is not needed here; only success or failure is passed on.
    return AsamaDosyasiniBagla(db, attached, error);
}

bool CreateDemoStore(const QString &home, bool force, QString &error)
{
    return CreateDemoStore(home, force, GeneratedItems{}, error);
}

bool CreateDemoStore(const QString &home, bool force, const GeneratedItems &generated,
                     QString &error)
{
    QDir dir(home);
    if (!PrivateFiles::MakeFolder(home)) {
        error = QStringLiteral("cannot create ") + home;
        return false;
    }
    const QString folder = dir.absolutePath();
    // Store.db alone decides whether the folder counts as used. Where it is missing, an existing
    // HeadOffice.db is replaced even without `force`.
    if (QFile::exists(dir.filePath(QStringLiteral("Store.db"))) && !force) {
        error = dir.filePath(QStringLiteral("Store.db")) +
                QStringLiteral(" already exists; use --force to replace it");
        return false;
    }
    DemoStoreOptions options;
    options.terminalName = DemoTerminalName();
    std::unique_ptr<Database> store, headOffice;
    // The order matters and the first failure stops the chain. The schema must exist before rows
    // go in, and the demo data comes before the generated items, whose references start after the
    // demo's. Items and customers are drawn from the same seed.
    if (!CreateSqliteDatabase(folder, QStringLiteral("Store.db"), SchemaSet::Store, store, error) ||
        !FillDemoStore(*store, options, error) ||
        !FillGeneratedItems(*store, generated.items, generated.barcodes, generated.seed, error) ||
        !FillGeneratedCustomers(*store, generated.customers, generated.seed, error) ||
        !CreateSqliteDatabase(folder, QStringLiteral("HeadOffice.db"), SchemaSet::HeadOffice,
                              headOffice, error))
        return false;
    // Closes both databases before the settings that point at them are written, so none of the
    // later steps runs with an open connection.
    store.reset();
    headOffice.reset();

    const Setting connection[] = {
        {"DBSettings", "Local_ServerName", QStringLiteral("sqlite:Store.db")},
        {"DBSettings", "Local_DatabaseName", QStringLiteral("BRVSTORE")},
        {"DBSettings", "Local_UserName", QString()},
        {"DBSettings", "Local_Password", QString()},
        {"DBSettings", "UpdateDir", QString()},
        {"DBSettings", "CheckVersion", QStringLiteral("1")},
        {"DBSettings", "WorkingMode", QStringLiteral("0")},
    };
    // Starts empty, without a Load, so it holds just the settings listed above. The server name is
    // the bare file name, with no folder in it.
    IniFile dbConn;
    for (const Setting &s : connection)
        dbConn.SetValue(AyarAdiniKaristir(QString::fromLatin1(s.section)),
                        AyarAdiniKaristir(QString::fromLatin1(s.key)),
                        AyarDegeriniKaristir(s.value));
    IniFile misc;
    misc.SetValue(QStringLiteral("ScreenSettings"), QStringLiteral("MonitorInfo"),
                  QStringLiteral("0"));
    // The demo has no printer: its prints land as PDF files in Prints/.
    const QString deploymentPath = dir.filePath(QStringLiteral("Deployment.cfg"));
    IniFile deployment;
    // Loaded first so that other settings already in Deployment.cfg are kept. The result is not
    // checked, since a new folder has no such file yet.
    deployment.Load(deploymentPath);
    deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("PrintPdfFolder"),
                        QStringLiteral("Prints"));
    // Saving stops at the first file that fails, and the message names the folder rather than that
    // file.
    if (!dbConn.Save(dir.filePath(QStringLiteral("DBConn.cfg")), true) ||
        !misc.Save(dir.filePath(QStringLiteral("MiscSettings.cfg")), true) ||
        !deployment.Save(deploymentPath, true)) {
        error = QStringLiteral("cannot write the settings files in ") + folder;
        return false;
    }
    return WriteDemoSettings(dir.filePath(QStringLiteral("BVSettings.cfg")), options, error) &&
           InstallLanguageFiles(home, error);
}

bool InstallLanguageFiles(const QString &home, QString &error)
{
    // Must come before ":/lng" is listed below, or the list could be empty and the function would
    // report success without copying anything.
    LoadLanguageFileResources();
    const QString folder = QDir(home).filePath(QStringLiteral("Resource"));
    if (!PrivateFiles::MakeFolder(folder)) {
        error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    const QDir built(QStringLiteral(":/lng"));
    // Files of the same name are overwritten, while other files in Resource are left alone.
    for (const QString &name : built.entryList(QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        QFile in(built.filePath(name));
        QFile out(target);
        // EnsureFile has to come before the open, which would otherwise create a missing file
        // itself with default permissions. QFile buffers its writes, so an error such as a full
        // disk may show only in flush(); that is why flush() is checked as well as write().
        if (!in.open(QIODevice::ReadOnly) || !PrivateFiles::EnsureFile(target) ||
            !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(in.readAll()) < 0 ||
            !out.flush()) {
            error = QStringLiteral("cannot write ") + target;
            return false;
        }
    }
    return true;
}

bool AddFiscalServerSettings(const QString &home, const QString &serverProgram, QString &error)
{
    const QDir dir(home);
    const QString settings = dir.filePath(QStringLiteral("BVSettings.cfg"));
    // Three of these replace values that WriteDemoSettings wrote: MALISUNUCUMODU goes from 0 to 1,
    // CASHREGISTERTYPE from 0 to 1 and ECRLOGFILE from 2 to 1. CASHREGISTERPORT is not among the
    // demo settings and is added.
    const struct
    {
        const char *key;
        const char *value;
    } values[] = {{"MALISUNUCUMODU", "1"},
                  {"CASHREGISTERTYPE", "1"}, // the fiscal device type 2
                  {"CASHREGISTERPORT", "59000"},
                  {"ECRLOGFILE", "1"}};
    for (const auto &v : values) {
        // The keys are written one at a time, so a failure leaves the earlier ones changed. Names
        // and values are passed in plain form here, without the calls that WriteDemoSettings
        // makes.
        if (!AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                   QLatin1String(v.key), QLatin1String(v.value))) {
            error = QStringLiteral("cannot write ") + settings;
            return false;
        }
    }
    const QString path = dir.filePath(QStringLiteral("Deployment.cfg"));
    IniFile deployment;
    deployment.Load(path);
    // Made absolute now, against the current directory of this run, so that the stored path does
    // not depend on where a later program is started.
    deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("FiscalServerProgram"),
                        QFileInfo(serverProgram).absoluteFilePath());
    // The quotes keep a path with spaces together as one argument. Both paths go into a single
    // arg() call, which replaces the two markers in one pass, so a "%2" inside the home path is
    // not taken for a marker. With home /srv/till the first path becomes
    // /srv/till/fiscal-record.jsonl.
    deployment.SetValue(
        QStringLiteral("Deployment"), QStringLiteral("FiscalServerArguments"),
        QStringLiteral("fiscal --record \"%1\" --scenario \"%2\"")
            .arg(QDir(dir.absolutePath()).filePath(QStringLiteral("fiscal-record.jsonl")),
                 QDir(dir.absolutePath()).filePath(QStringLiteral("fiscal-scenario.json"))));
    if (!deployment.Save(path, true)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

bool AddEArchiveSettings(const QString &home, QString &error)
{
    const QDir dir(home);
    const QString settings = dir.filePath(QStringLiteral("BVSettings.cfg"));
    // WriteDemoSettings left this key empty. It now gets the name that DemoTerminalName also
    // supplied for TERMINALNAME, so the two agree as long as the computer name and its number stay
    // the same.
    if (!AyarDosyasinaMetinYaz(settings, QStringLiteral("TerminalAyarlari"),
                               QStringLiteral("SETINFOTERMINAL"), DemoTerminalName(), &error))
        return false;
    const QString sheets = dir.filePath(QStringLiteral("XSLT"));
    // The file names must match those stored in BV_EINVPARAMS further down. The titles contain
    // letters outside ASCII and go into the sheets as raw bytes.
    const struct
    {
        const char *file;
        const char *title;
    } files[] = {{"earsiv.xslt", "e-Arşiv Fatura"}, {"efatura.xslt", "e-Fatura"}};
    for (const auto &f : files) {
        // Creating the QFile only stores the path. The folder is made in the condition below,
        // before open() needs it, and the second round simply asks for it again.
        QFile out(QDir(sheets).filePath(QLatin1String(f.file)));
        if (!PrivateFiles::MakeFolder(sheets) || !out.open(QIODevice::WriteOnly) ||
            out.write(DemoStyleSheet(f.title)) < 0) {
            error = QStringLiteral("cannot write ") + out.fileName();
            return false;
        }
    }
    // The store is opened after the settings and both sheets are written, so a database failure
    // leaves those in place. The tables must already exist, as this function creates none.
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:Store.db");
    cs.baseFolder = dir.absolutePath();
    // The statements run in order and the first failure skips the rest. The two UPDATEs have no
    // WHERE and so reach every row, but on an empty table they would change nothing and still
    // succeed; the store therefore has to be filled beforehand.
    std::unique_ptr<Database> db = Database::Connect(cs, error);
    // Invoices of customers take the e-archive series and those of the
    // registered e-invoice taxpayer the e-invoice series; both kinds are sent,
    // integrator 4 being the postbox service. The taxpayer's postbox label
    // stands in for the downloaded label list.
    return db &&
           db->Exec(QStringLiteral("UPDATE BV_EINVPARAMS SET EARCHIVEUSER = 0, EINVOICEUSER = 0, "
                                   "SENDMODE = 1, INTEGRATORTYPE = 4, SENDERLABELCODE = :G, "
                                   "EARCHIVEXSLT = :A, EINVOICEXSLT = :I"),
                    {{QStringLiteral("G"), QStringLiteral("urn:mail:defaultgb@brevonruvo.example")},
                     {QStringLiteral("A"), QStringLiteral("earsiv.xslt")},
                     {QStringLiteral("I"), QStringLiteral("efatura.xslt")}},
                    &error) &&
           db->Exec(QStringLiteral("UPDATE BV_PARAMETERS SET EARCHIVEUSER = 1, "
                                   "EINVCUSTFICHETYPE = 1"),
                    {}, &error) &&
           db->Exec(QStringLiteral("INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE, CREATEDDATE) "
                                   "VALUES ('4560123456', :P, :D)"),
                    {{QStringLiteral("P"), QStringLiteral("urn:mail:defaultpk@gunesgida.example")},
                     {QStringLiteral("D"), QDateTime::currentDateTime()}},
                    &error);
}
