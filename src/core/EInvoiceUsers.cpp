/*
 * Answers whether a customer or tax number is registered for e-invoices and refreshes the table of
 * postbox labels. The look-ups read at most one row from the local store. The refresh runs one
 * way: the installed service call returns a zip archive, which is saved to a folder, its list is
 * extracted, parsed into one label per tax number and written over BV_EINVUSERSPK.
 * PostaKutusuServisiniKur must have installed the call before the download, or the refresh ends
 * with a message. The service mutex guards that shared call.
 */
#include "EInvoiceUsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include "CorePorts.h"
#include "Connections.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesFiles.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "WaitPanel.h"
#include "ZipArchive.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

QMutex g_serviceMutex;
Port<bool(const QString &, int, const LoginType2 &, UserListType, DocumentType2 &, QString &)>
    g_listCall("PostaKutusuListesiGetir", false);

constexpr int kTimeoutMs = 120000;
constexpr int kTaxNrLength = 20;
constexpr int kLabelLength = 200;
constexpr int kRowsPerInsert = 500; // 1000 values: within every engine's limit

// Opens a look-up on the session's store connection; a database error is shown
// and the answer is "no row".
bool IlkSatiriAc(const QString &sql, const SqlParams &params, Query &query)
{
    return OpenQuery(query.GetDatabase().GetDialect().FirstRows(sql, 1), query, params);
}

// The folder the archive goes to: "Cursor/" of the program folder, else the
// system's temporary folder; empty when neither exists.
QString IndirmeKlasoru()
{
    const SessionValues &s = Session();
    // The trailing slash is part of the result, because the caller appends the bare file name to
    // it.
    if (!s.CursorFolder.isEmpty() && QDir(s.CursorFolder).exists())
        return QDir(s.CursorFolder).absolutePath() + QLatin1Char('/');
    const QString temp = s.TempFolder.isEmpty() ? QDir::tempPath() : s.TempFolder;
    if (QDir(temp).exists())
        return QDir(temp).absolutePath() + QLatin1Char('/');
    return QString();
}

// The list file's name: the part before ".zip", then ".xml".
QString ListeDosyasiAdi(const QString &archiveName)
{
    // "PK.ZIP" gives "PK.xml", and a name without the ending just gains one, so "PK" gives
    // "PK.xml" too.
    QString stem = archiveName;
    if (stem.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        stem.chop(4);
    return stem + QStringLiteral(".xml");
}

// Extracts only the entry named `entryName` (a plain name at the archive's top)
// into `target`. False with the reason for an unreadable archive; `found` tells
// whether the entry was there. Entries with a folder, ".." or an absolute path
// never match the plain name, so they are never written.
bool ListeyiCikar(const QString &archivePath, const QString &entryName, const QString &target,
                  bool &found, QString &error)
{
    return ZipGirdisiniCikar(archivePath, entryName, target, found, error, Qt::CaseInsensitive);
}

// The list file into the table; silent: a failure leaves the table as it was.
void ListeyiIsle(const QString &listPath)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        WriteDebugLog(QStringLiteral("PostaKutusuKullanicilariniIndir: list file missing"));
        return;
    }
    QList<PostaKutusuEtiketi> labels;
    bool usersFound = false;
    // This text goes to the debug log alone and is separate from the error the cashier sees.
    QString error;
    if (!PostaKutusuListesiniOku(file, labels, usersFound, &error)) {
        WriteDebugLog(QStringLiteral("PostaKutusuKullanicilariniIndir: ") + error);
        return;
    }
    // Stopping here keeps a well-formed document without users from emptying the table.
    if (!usersFound)
        return;
    Database *db = LocalConnection();
    if (!db)
        return;
    EnsureLocalConnection();
    if (!PostaKutusuEtiketleriniYaz(*db, labels, &error))
        WriteDebugLog(QStringLiteral("PostaKutusuKullanicilariniIndir: ") + error);
}

// Steps 2 to 7; an error that the cashier is told about goes to `error`.
void ListeyiIndir(QString &error)
{
    Port<bool(const QString &, int, const LoginType2 &, UserListType, DocumentType2 &, QString &)>
        call("PostaKutusuListesiGetir", false);
    {
        // The call is copied under the lock and run after it is released, so a download that takes
        // up to the time-out does not block PostaKutusuServisiniKur.
        QMutexLocker lock(&g_serviceMutex);
        call = g_listCall;
    }
    if (!call) {
        error = Tr("Servis bağlantısı kurulamadı.");
        return;
    }
    const SessionValues &s = Session();
    LoginType2 login;
    login.appStr = QGuiApplication::applicationDisplayName();
    login.userName = s.EInv.USERNAME;
    login.passWord = s.EInv.USERPWD;
    login.version = ProgramVersiyonuGetir();
    DocumentType2 reply;
    if (!call(PostaKutusuServisAdresi(), kTimeoutMs, login, UserListType::PKLIST, reply, error))
        return;

    // The name comes from the service: only its base name is used, inside the folder.
    const QString archiveName = GuvenliDosyaAdi(reply.fileName);
    if (archiveName.isEmpty()) {
        error = Tr("Dosya adı geçersiz.");
        return;
    }
    const QString folder = IndirmeKlasoru();
    // No usable folder ends the download with error still empty, so nothing is shown.
    if (folder.isEmpty())
        return;
    const QString archivePath = folder + archiveName;
    if (!BaytlariDosyayaYaz(reply.binaryData, archivePath, &error))
        return;

    const QString listName = ListeDosyasiAdi(archiveName);
    const QString listPath = folder + listName;
    QFile::remove(listPath); // an old list never stands in for this one
    bool found = false;
    if (!ListeyiCikar(archivePath, listName, listPath, found, error))
        return;
    // A missing entry is only logged; the old list file is already gone, but the table is
    // untouched.
    if (!found) {
        WriteDebugLog(QStringLiteral("PostaKutusuKullanicilariniIndir: no ") + listName);
        return;
    }
    ListeyiIsle(listPath);
}

} // namespace

bool EFaturaKullanicisiMi(int customerRef)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query query(*db);
    if (!IlkSatiriAc(QStringLiteral("SELECT EINVUSER FROM BV_CUSTOMER XXNOLOCKXX "
                                    "WHERE LOGICALREF = :REF"),
                     {{QStringLiteral("REF"), customerRef}}, query))
        return false;
    // A set flag settles the answer without the second query; a customer row that is missing has
    // already given false.
    if (query.FieldByName(QStringLiteral("EINVUSER")).AsInteger() != 0)
        return true;
    return MusteriEFaturaKayitliMi(customerRef);
}

bool MusteriEFaturaKayitliMi(int customerRef)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query query(*db);
    // The join on TAXNR needs the empty check, or customers without a number would match list rows
    // that have none.
    return IlkSatiriAc(QStringLiteral("SELECT E.LOGICALREF FROM BV_CUSTOMER C XXNOLOCKXX "
                                      "INNER JOIN BV_EINVUSERS E XXNOLOCKXX ON E.TAXNR = C.TAXNR "
                                      "WHERE C.LOGICALREF = :REF AND E.TYPE_ = 1 "
                                      "AND C.TAXNR <> ''"),
                       {{QStringLiteral("REF"), customerRef}}, query);
}

bool VergiNoEFaturaKayitliMi(const QString &taxNr)
{
    Database *db = LocalConnection();
    if (!db || taxNr.isEmpty())
        return false;
    Query query(*db);
    return IlkSatiriAc(QStringLiteral("SELECT LOGICALREF FROM BV_EINVUSERS XXNOLOCKXX "
                                      "WHERE TYPE_ = 1 AND TAXNR = :TAXNR"),
                       {{QStringLiteral("TAXNR"), taxNr}}, query);
}

QString PostaKutusuEtiketiGetir(int customerRef)
{
    Database *db = LocalConnection();
    if (!db)
        return QString();
    Query query(*db);
    // Ordering by LOGICALREF makes the choice stable if a tax number has several rows.
    if (!IlkSatiriAc(QStringLiteral("SELECT P.POSTLABELCODE FROM BV_CUSTOMER C XXNOLOCKXX "
                                    "INNER JOIN BV_EINVUSERSPK P XXNOLOCKXX ON P.TAXNR = C.TAXNR "
                                    "WHERE C.LOGICALREF = :REF AND C.TAXNR <> '' "
                                    "ORDER BY P.LOGICALREF"),
                     {{QStringLiteral("REF"), customerRef}}, query))
        return QString();
    return query.FieldByName(QStringLiteral("POSTLABELCODE")).AsString();
}

void PostaKutusuKullanicilariniIndir()
{
    BeklemePaneliGoster(
        Tr("E-Fatura mükellefi posta kutusu bilgileri okunuyor. Lütfen bekleyin..."));
    QString error;
    // Nothing thrown may pass this point, or the wait panel would stay open; the message is shown
    // only after the panel is closed.
    try {
        ListeyiIndir(error);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = Tr("Bilinmeyen hata");
    }
    BeklemePaneliKapat();
    if (!error.isEmpty())
        ShowNoticeMessage(Tr("Hata") + QStringLiteral(": ") + error);
}

void PostaKutusuServisiniKur(PostaKutusuListesiGetir call)
{
    QMutexLocker lock(&g_serviceMutex);
    g_listCall = std::move(call);
}

QString PostaKutusuServisAdresi()
{
    return Deployment::Value(QStringLiteral("PostBoxServiceAddress"),
                             QStringLiteral("https://efatura.logo.com.tr/PostBoxService.svc"));
}

// Walks the document as a stream, holding one user's aliases at a time and the best label per tax
// number, so the whole tree is never in memory. depth counts the open elements and onPath how many
// of them, from the root, match kPath; an element is looked at only when all its parents matched.
bool PostaKutusuListesiniOku(QIODevice &xml, QList<PostaKutusuEtiketi> &labels, bool &usersFound,
                             QString *error)
{
    labels.clear();
    usersFound = false;
    // The path of a label: UserList/User/Documents/Document/Alias/Name; the tax
    // number is UserList/User/Identifier.
    static const QLatin1String kPath[] = {QLatin1String("UserList"),  QLatin1String("User"),
                                          QLatin1String("Documents"), QLatin1String("Document"),
                                          QLatin1String("Alias"),     QLatin1String("Name")};
    constexpr int kPathLength = 6;
    QMap<QString, QString> largest; // tax number → the label that sorts last
    QXmlStreamReader reader(&xml);
    int depth = 0;  // of the current element, 1 for the root
    int onPath = 0; // how many of the open elements follow the path
    bool hasIdentifier = false;
    QString identifier;
    QStringList aliases;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (onPath != depth - 1 || depth > kPathLength)
                continue;
            const QStringView name = reader.name();
            if (depth == 3 && name == QLatin1String("Identifier")) {
                hasIdentifier = true;
                identifier = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has already consumed the end tag, so the loop will not see it
                // and the depth is taken back by hand.
                --depth;
                continue;
            }
            // For example, a Name directly under User has depth 3 while onPath is 2, so it is
            // compared with "Documents" and fails, and its children are skipped because onPath
            // stays 2.
            if (name != kPath[depth - 1])
                continue;
            onPath = depth;
            if (depth == 2) {
                hasIdentifier = false;
                identifier.clear();
                aliases.clear();
            } else if (depth == kPathLength) {
                aliases << reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
                // Back on the Alias level, so that a further Name in the same Alias is still read.
                onPath = depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Elements off the path only lower the depth; onPath drops when the element that
            // raised it closes.
            if (onPath == depth) {
                // The user is evaluated at its end tag, because Identifier may come after
                // Documents. A user without an Identifier is dropped, and one without aliases sets
                // usersFound but adds no label.
                if (depth == 2 && hasIdentifier) {
                    usersFound = true;
                    const QString taxNr = identifier.trimmed().left(kTaxNrLength);
                    for (const QString &alias : std::as_const(aliases)) {
                        const QString label = alias.trimmed().left(kLabelLength);
                        auto it = largest.find(taxNr);
                        // Both values are cut to their length limits before they are compared. Of
                        // "urn:mail:a" and "urn:mail:b" the second wins, also across several User
                        // elements with the same number.
                        if (it == largest.end())
                            largest.insert(taxNr, label);
                        else if (label > it.value())
                            it.value() = label;
                    }
                }
                onPath = depth - 1;
            }
            --depth;
        }
    }
    // Malformed XML may break off after many good users, so what was gathered is thrown away
    // rather than returned as a short list.
    if (reader.hasError()) {
        labels.clear();
        usersFound = false;
        if (error)
            *error = reader.errorString();
        return false;
    }
    labels.reserve(largest.size());
    // QMap iterates in key order, so the labels come out sorted by tax number.
    for (auto it = largest.cbegin(); it != largest.cend(); ++it)
        labels.append({it.key(), it.value()});
    return true;
}

bool PostaKutusuEtiketleriniYaz(Database &db, const QList<PostaKutusuEtiketi> &labels,
                                QString *error)
{
    QString message;
    // Inside a caller's transaction nothing is begun, committed or rolled back here; after a
    // failure the caller must roll back to get the deleted rows back.
    const bool own = !db.InTransaction();
    const auto fail = [&](bool rollback) {
        if (rollback)
            db.Rollback();
        if (error)
            *error = message;
        return false;
    };
    if (own && !db.BeginTransaction()) {
        message = db.LastError();
        return fail(false);
    }
    if (!ExecuteSql(QStringLiteral("DELETE FROM BV_EINVUSERSPK"), {}, &db, false, false, &message))
        return fail(own);

    // One statement of many rows, prepared once and run for every full chunk.
    const auto statement = [&db](qsizetype rows) {
        QString sql = QStringLiteral(
            "INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE, CREATEDDATE) VALUES ");
        for (qsizetype i = 0; i < rows; ++i)
            sql += i ? QStringLiteral(",(?, ?, XXNOWXX)") : QStringLiteral("(?, ?, XXNOWXX)");
        return db.GetDialect().ExpandMacros(sql);
    };
    QSqlQuery insert(db.Handle());
    qsizetype prepared = 0;
    for (qsizetype start = 0; start < labels.size(); start += kRowsPerInsert) {
        const qsizetype rows = qMin<qsizetype>(kRowsPerInsert, labels.size() - start);
        // A new statement is prepared only when the row count changes: 1200 labels run as 500, 500
        // and 200, with two prepares.
        if (rows != prepared) {
            insert = QSqlQuery(db.Handle());
            if (!insert.prepare(statement(rows))) {
                message = insert.lastError().text().trimmed();
                return fail(own);
            }
            prepared = rows;
        }
        for (qsizetype i = start; i < start + rows; ++i) {
            // The placeholders are positional, so the binding order must be TAXNR then
            // POSTLABELCODE for each row, as in the column list.
            insert.addBindValue(labels[i].TAXNR);
            insert.addBindValue(labels[i].POSTLABELCODE);
        }
        if (!insert.exec()) {
            message = insert.lastError().text().trimmed();
            return fail(own);
        }
    }
    // Releases the statement first, so that it is not left open on this connection when the
    // transaction ends.
    insert = QSqlQuery();
    if (own && !db.Commit()) {
        message = db.LastError();
        return fail(true);
    }
    if (error)
        error->clear();
    return true;
}

QString GuvenliDosyaAdi(const QString &name)
{
    QString base = name.trimmed();
    // The later of the two separators counts, so "a/b\list.zip" gives "list.zip"; both kinds are
    // cut on any platform. A name ending in a separator gives an empty result.
    const qsizetype cut =
        qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        base = base.mid(cut + 1);
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    return base;
}
