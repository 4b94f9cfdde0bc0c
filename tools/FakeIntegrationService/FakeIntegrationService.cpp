/*
 * Plays the integration web service over SOAP 1.1: Answer takes a parsed request, refuses one that
 * breaks the protocol, and otherwise picks an answer from several sources in a fixed order. Queued
 * script answers come first, then faults, raw bodies, the cheque store, set results, bookings and
 * at last an empty answer built from the Shapes table. Scripts can be loaded by a caller or posted
 * to the running service, and they replace or extend the state that Answer reads. Bookings and
 * cheques are kept apart from the scripts, so they outlive a change of script. UseChequeStore has
 * to succeed before cheques can be added or read.
 */
#include "FakeIntegrationService.h"

#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtDebug>

namespace {

const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Decides the answer of an operation for which nothing is scripted. Text gives an empty result
// element, Boolean a true or false, DataSet the tables without rows; Object and OutOnly give no
// result element at all. A script may still put a result into an operation of any kind.
enum class Kind { Text, Boolean, DataSet, Object, OutOnly };

// `number` picks the value sent when none is scripted: 0 for a number, an empty element otherwise.
// An empty element is not a valid number in XML Schema, so a client could not parse it as one.
struct OutParameter
{
    QString name;
    bool number;
};

struct Table
{
    QString name;
    QStringList columns;
};

struct Shape
{
    QString operation;
    Kind kind;
    QList<OutParameter> outs;
    QList<Table> tables; // DataSet answers
};

QList<Table> OneTable(const QStringList &columns, const QString &name = QStringLiteral("Table"))
{
    return {Table{name, columns}};
}

// Every operation of the service, in interface order, with the shape of its answer.
const QList<Shape> &Shapes()
{
    // Built on the first call and kept until the program ends, so the references and the pointers
    // that ShapeOf hands out stay valid.
    static const QList<Shape> shapes = [] {
        const QStringList faturaHareketi{
            "SATIRNO",       "TURU",       "KODU",       "ACIKLAMA",    "MIKTAR",     "BIRIM_FIYAT",
            "BIRIM",         "YUZDE",      "KDV_YUZDE",  "TUTARI",      "KDV_TUTARI", "BELGEALTI",
            "NETIND",        "FATURANO",   "TARIH",      "ZAMAN",       "BELGENO",    "OZELKOD",
            "YETKI_KODU",    "CARI_KODU",  "CARI_ADI",   "ODEMELER",    "ISYERI_NO",  "ISYERI_ADI",
            "BOLUM_NO",      "BOLUM_ADI",  "FABRIKA_NO", "FABRIKA_ADI", "AMBAR_NO",   "AMBAR_ADI",
            "TOPLAM_MASRAF", "TOPLAM_IND", "TOPLAM",     "TOPLAM_KDV",  "NET"};
        QStringList satisHareketleri = faturaHareketi;
        // The sales columns are the invoice columns with the last one, NET, renamed and three more
        // added: 35 columns become 38. NET must stay last in the list above, or this line renames
        // another column.
        satisHareketleri.last() = QStringLiteral("NETTOPLAM");
        satisHareketleri += QStringList{"FATURAID", "BELGETIPI", "CONTROLGUID"};
        // Shared by three tables. Two of them add BANKA_HESAP_TIPI where they are declared; the
        // one in LogodanTaksitGetir does not have it.
        const QStringList bankaHesaplari{"BANKA_ACIKLAMASI", "BANKA_HESAP_KODU",
                                         "BANKA_HESAP_ACIKLAMASI", "BANKA_HESAPREFERANSI"};
        const QStringList geriOdemePlani{"PAYPLANREF", "CODE", "DEFINITION_", "BANKACCREF"};
        const auto text = [](const char *op) { return Shape{op, Kind::Text, {}, {}}; };
        const auto boolean = [](const char *op) { return Shape{op, Kind::Boolean, {}, {}}; };
        const auto dataSet = [](const char *op, const QList<Table> &tables) {
            return Shape{op, Kind::DataSet, {}, tables};
        };
        return QList<Shape>{
            text("MarketeSatisGonder"),
            text("LogoyaHediyeCekiGonder"),
            Shape{"LogodanHediyeCekiGetir",
                  Kind::OutOnly,
                  {{"outiCekDurumu", true},
                   {"outdbCekTutar", true},
                   {"outiVerilecekTip", true},
                   {"outszVerilecekDeger", false},
                   {"outszCekBaslangicSaati", false},
                   {"outszCekBitisSaati", false},
                   {"outszCekBaslangicTarihi", false},
                   {"outszCekBitisTarihi", false},
                   {"outiLimitType", true},
                   {"outdbLimitValue", true}},
                  {}},
            boolean("LogodaHediyeCekiDurumunuDegistir"),
            text("Tarvo_TaksitGonder"),
            dataSet(
                "Tarvo_CariHareketveTaksitleriGetir",
                {{"CARIHAREKET",
                  {"TARIH", "BELGETIPI", "SOURCEFREF", "FISNO", "BORC", "ALACAK", "BAKIYE",
                   "FATURAACIKLAMA"}},
                 {"TAKSITLER",
                  {"TAKSITREF", "SIPARISREF", "FATURAREF", "FATURAFISNO", "FATURAGUID",
                   "BELGETARIHI", "TAKSITTARIHI", "TUTAR", "KALAN_TUTAR", "ODENEN_TUTAR",
                   "CONTROLGUID", "DURUMU", "IADE_TUTAR", "TAHAKKUKVFTUTAR", "TAHAKKUKVFKALANTUTAR",
                   "TAHAKKUKVFODENENTUTAR", "TAKSITACIKLAMA"}},
                 {"BANKAHESAPLISTESI", bankaHesaplari + QStringList{"BANKA_HESAP_TIPI"}},
                 {"TICARIBANKAHESAPLISTESI", bankaHesaplari + QStringList{"BANKA_HESAP_TIPI"}},
                 {"GERIODEMEPLANI", geriOdemePlani},
                 {"TAKSITODEMEDETAYI",
                  {"TIPI", "TAKSITREF", "ODEMETIPI", "TARIH", "ISLEMDOVIZTIPI", "ISLEMDOVIZKURU",
                   "TUTAR", "KASABANKAKODU", "KASABANKAACIKLAMASI", "MAKBUZNO"}}}),
            dataSet("Tarvo_FaturaHareketiGetir", OneTable(faturaHareketi)),
            boolean("Tarvo_TaksitOdemesi_TaksitIadesiYap"),
            boolean("Tarvo_TaksitDuzenle"),
            text("FaturaNoyaGoreCariReferansiGetir"),
            boolean("FaturaTaksitAciklamasiGonder"),
            dataSet("LogodanBankaKrediKartiListesiGetir",
                    OneTable({"LOGICALREF", "CODE", "DEFINITION_"}, "BANKAHESAPLISTESI")),
            dataSet("LogodanKasaListesiGetir", OneTable({"LOGICALREF", "CODE", "NAME"})),
            dataSet("LogodanCariListesiGetir",
                    OneTable({"LOGICALREF", "CODE", "DEFINITION_", "TCKNO", "TAXNR", "ADDRESS",
                              "TOWN", "CITY", "COUNTRY", "EMAILADDR", "TELNRS1", "ACCEPTEINV"},
                             "CARILISTESI")),
            text("LogodanCariListesiGetirZip"),
            Shape{"TarvoEInvUsersGetir", Kind::Object, {}, {}},
            dataSet("LogodanSatisHareketleriGetir", OneTable(satisHareketleri)),
            text("KantinTahsilatOdemeDekontGonder"),
            text("LogoyaSayimGonder"),
            text("LogoyaMalzemeYonetimFisiGonder"),
            text("BolgeleselAyarlarTest"),
            text("ObjeTest"),
            boolean("WebConnecitonControl"),
            text("Versiyon"),
            text("LogoyaSatisGonder"),
            text("LogoyaOdemeGonder"),
            dataSet("LogodanSeriNoGirisHaretleriGetir",
                    OneTable({"SERINO", "SERIACIKLAMA", "SERINOREF", "SONKULLANIMTARIHI"})),
            dataSet("LogodanMalzemeBakiyeGetir",
                    OneTable({"AMBARNO", "AMBARACIKLAMASI", "TOTAL", "REEL_TOTAL", "STOCKREF"})),
            dataSet("LogodanMalzemeHareketGetir",
                    OneTable({"FICHENO", "DATE_", "FTIME", "DOCODE", "BRANCH", "ISYERI_ADI",
                              "SOURCEINDEX", "AMBAR_ADI", "AMOUNT", "FIS_TIPI", "LOGICALREF",
                              "CARI_KODU", "CARI_ADI"})),
            text("LogoyaCariGonder"),
            dataSet("LogodanLogBilgisiGetir", OneTable({"CONTROLGUID", "DESCRIPTION"})),
            Shape{"LogodanPuanGetir",
                  Kind::OutOnly,
                  {{"outdbPuanBakiyeOran", true},
                   {"outdbPuanBakiyeTLTutar", true},
                   {"outdbCariBakiye", true},
                   {"outdbCartLimit", true}},
                  {}},
            text("LogoyaPuanGonder"),
            dataSet("LogodanTaksitGetir",
                    {{"FATURABASLIK",
                      {"FIS_REFERANSI", "FIS_TIPI", "FIS_NO", "BELGE_NO", "DATE_", "CLIENTREF",
                       "TRCODE", "NETTOTAL", "CARI_KODU", "CARI_UNVANI", "ISYERI"}},
                     {"FATURASATIRLARI",
                      {"FIS_REFERANSI", "FIS_TIPI", "MLZ_KODU", "MLZ_ACIKLAMASI", "MIKTAR",
                       "BIRIM_FIYAT", "BRUTTOPLAM_TUTAR", "NETTOPLAM_TUTAR"}},
                     {"FATURATAKSITHAREKETI",
                      {"INSTALL_REF", "FIS_REFERANSI", "FIS_TIPI", "VADE_TARIHI", "CARI_UNVANI",
                       "TUTAR", "KALAN_TUTAR", "ODENEN_TUTAR", "SERINO", "DURUMU"}},
                     {"ODEMEDETAYI",
                      {"INSTALL_REF", "FIS_REFERANSI", "FIS_TIPI", "TAHSILAT_TARIHI", "CARI_UNVANI",
                       "TUTAR", "ODEME_TIPI", "HESAP_KODU", "HESAP_ADI", "MAKBUZNO"}},
                     {"BANKAHESAPLISTESI", bankaHesaplari},
                     {"GERIODEMEPLANI", geriOdemePlani}}),
            dataSet("LogodanIsyeriListesiGetir", OneTable({"NR", "NAME"})),
            dataSet("LogodanAmbarListesiGetir", OneTable({"DIVISNR", "NR", "NAME"})),
            boolean("LogoyaTaksitOdemesiGonder"),
        };
    }();
    return shapes;
}

// The comparison is case-sensitive and an unknown name gives null. Answer turns null into a SOAP
// fault and LoadScript rejects the script; Scripted dereferences the result unchecked and so
// relies on Answer having looked first.
const Shape *ShapeOf(const QString &operation)
{
    for (const Shape &shape : Shapes()) {
        if (shape.operation == operation)
            return &shape;
    }
    return nullptr;
}

// The inline schema that precedes the rows of a DataSet. The unbounded choice lets rows of several
// tables follow in any order, and minOccurs 0 on a column lets a row leave out a NULL. Table and
// column names go in as they are, so they must be valid XML names.
QString SchemaMarkup(const QList<Table> &tables)
{
    QString schema = QStringLiteral(
        "<xs:schema id=\"NewDataSet\" xmlns=\"\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\">"
        "<xs:element name=\"NewDataSet\" msdata:IsDataSet=\"true\"><xs:complexType>"
        "<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">");
    for (const Table &table : tables) {
        schema +=
            QStringLiteral("<xs:element name=\"%1\"><xs:complexType><xs:sequence>").arg(table.name);
        for (const QString &c : table.columns)
            schema += QStringLiteral("<xs:element name=\"%1\" type=\"xs:string\" minOccurs=\"0\"/>")
                          .arg(c);
        schema += QStringLiteral("</xs:sequence></xs:complexType></xs:element>");
    }
    return schema + QStringLiteral("</xs:choice></xs:complexType></xs:element></xs:schema>");
}

// Expects rows that are already marked up and escaped; an empty string gives a DataSet without
// rows. The empty xmlns takes the rows out of the service namespace, which the response element
// around them sets as the default.
QString DiffgramMarkup(const QString &rowsXml)
{
    return QStringLiteral("<diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
                          "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\">"
                          "<NewDataSet xmlns=\"\">%1</NewDataSet></diffgr:diffgram>")
        .arg(rowsXml);
}

// The media type without parameters and the charset, both in lower case.
QPair<QByteArray, QByteArray> ContentType(const QByteArray &header)
{
    // For example `Text/XML; charset="UTF-8"` gives text/xml and utf-8. Without a charset
    // parameter the second value is empty, which Refusal accepts.
    const QList<QByteArray> parts = header.split(';');
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed().toLower();
        if (p.startsWith("charset="))
            charset = p.mid(8).replace('"', QByteArray());
    }
    return {parts.value(0).trimmed().toLower(), charset};
}

} // namespace

FakeIntegrationService::FakeIntegrationService(QObject *parent)
    : FakeSoapServer(parent)
{
}

// The connection is looked up without opening it, then closed. The temporary handle is gone by the
// end of that statement, as removeDatabase needs a connection that no handle uses.
FakeIntegrationService::~FakeIntegrationService()
{
    if (!m_chequeConnection.isEmpty()) {
        QSqlDatabase::database(m_chequeConnection, false).close();
        QSqlDatabase::removeDatabase(m_chequeConnection);
    }
}

// Opens or creates the SQLite file and its table; cheques already in the file are kept. The random
// connection name lets several services in one process open the same file. m_chequeConnection is
// set on success alone, so after a first failure ChequeAnswer stays switched off.
bool FakeIntegrationService::UseChequeStore(const QString &path)
{
    const QString name = QStringLiteral("fakecheques-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Waits up to 10000 milliseconds for a lock held by another connection to the file,
        // instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        QSqlQuery q(db);
        if (!db.open() ||
            !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CHEQUES (CHEQUENO TEXT PRIMARY KEY, "
                                   "AMOUNT REAL, STATUS INTEGER, GIVETYPE INTEGER, "
                                   "GIVEVALUE TEXT, STARTTIME TEXT, STOPTIME TEXT, "
                                   "STARTDATE TEXT, STOPDATE TEXT, LIMITTYPE INTEGER, "
                                   "LIMITVALUE REAL)"))) {
            qWarning().noquote() << "FakeIntegrationService: cheque store" << path
                                 << db.lastError().text() << q.lastError().text();
            db.close();
            QSqlDatabase::removeDatabase(name);
            return false;
        }
    }
    m_chequeConnection = name;
    return true;
}

// Adding a number that exists replaces the cheque, state included, through the primary key. VALUES
// has no column list, so the binding order must follow the CREATE TABLE in UseChequeStore. The
// four fixed values make the cheque valid all day from 2000-01-01 to 2999-12-31.
bool FakeIntegrationService::AddCheque(const QString &chequeNo, double amount, int state,
                                       int giveType, const QString &giveValue, int limitType,
                                       double limitValue)
{
    QSqlQuery q(QSqlDatabase::database(m_chequeConnection, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO CHEQUES VALUES (?, ?, ?, ?, ?, '00:00:00', "
                             "'23:59:59', '20000101', '29991231', ?, ?)"));
    for (const QVariant &v :
         {QVariant(chequeNo), QVariant(amount), QVariant(state), QVariant(giveType),
          QVariant(giveValue), QVariant(limitType), QVariant(limitValue)})
        q.addBindValue(v);
    return q.exec();
}

// Returns -1 for an unknown cheque and also for a failed query, so the two cannot be told apart
// here.
int FakeIntegrationService::ChequeState(const QString &chequeNo) const
{
    QSqlQuery q(QSqlDatabase::database(m_chequeConnection, false));
    q.prepare(QStringLiteral("SELECT STATUS FROM CHEQUES WHERE CHEQUENO = ?"));
    q.addBindValue(chequeNo);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Returns true when the store has answered, with the reply in `result` or in `outs`; false sends
// Answer on to its other sources. Without an open store, or for an operation other than the two
// below, it is false and both stay untouched.
bool FakeIntegrationService::ChequeAnswer(const FakeSoapRequest &request, QString &result,
                                          QList<QPair<QString, QString>> &outs)
{
    if (m_chequeConnection.isEmpty())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_chequeConnection, false);
    const QString no = request.Parameter(QStringLiteral("fszCekNo"));
    if (request.operation == QLatin1String("LogodanHediyeCekiGetir")) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT STATUS, AMOUNT, GIVETYPE, GIVEVALUE, STARTTIME, "
                                 "STOPTIME, STARTDATE, STOPDATE, LIMITTYPE, LIMITVALUE "
                                 "FROM CHEQUES WHERE CHEQUENO = ?"));
        q.addBindValue(no);
        if (!q.exec() || !q.next()) {
            // An unknown cheque is an answer too, not a fault. Only the state is given;
            // AnswerEnvelope fills the other nine parameters with 0 or an empty text.
            outs = {{QStringLiteral("outiCekDurumu"), QStringLiteral("-1")}};
            return true;
        }
        // The names stand in the order of the columns in the SELECT above, since the loop pairs
        // them by index. A change to one list needs the same change in the other.
        const char *names[] = {"outiCekDurumu",           "outdbCekTutar",
                               "outiVerilecekTip",        "outszVerilecekDeger",
                               "outszCekBaslangicSaati",  "outszCekBitisSaati",
                               "outszCekBaslangicTarihi", "outszCekBitisTarihi",
                               "outiLimitType",           "outdbLimitValue"};
        for (int i = 0; i < 10; ++i)
            outs.append({QString::fromLatin1(names[i]), q.value(i).toString()});
        return true;
    }
    if (request.operation == QLatin1String("LogodaHediyeCekiDurumunuDegistir")) {
        const int target = request.Parameter(QStringLiteral("fiTipi")).toInt();
        // Lists the states a cheque may come from, which leaves out the target itself. A cheque in
        // state 0 asked for 1 matches "0, 2" and answers true; the same request again finds state
        // 1, changes no row and answers false. A target other than 0, 1 or 2 has no list and
        // answers false without touching the table.
        const char *from = target == 1 ? "0, 2" : target == 2 ? "0, 1" : target == 0 ? "1, 2" : "";
        bool changed = false;
        if (*from) {
            // One statement: the check and the change cannot be split by another till.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE CHEQUES SET STATUS = ? WHERE CHEQUENO = ? AND "
                                     "STATUS IN (%1)")
                          .arg(QLatin1String(from)));
            q.addBindValue(target);
            q.addBindValue(no);
            changed = q.exec() && q.numRowsAffected() == 1;
        }
        result = QStringLiteral("<LogodaHediyeCekiDurumunuDegistirResult>%1"
                                "</LogodaHediyeCekiDurumunuDegistirResult>")
                     .arg(QLatin1String(changed ? "true" : "false"));
        return true;
    }
    return false;
}

// Takes plain text and escapes it, while SetResultXml stores its markup as it is and needs
// well-formed XML. Both and SetDataSet write the same map, so the last call for an operation
// counts, until ClearScripts.
void FakeIntegrationService::SetResult(const QString &operation, const QString &text)
{
    m_resultMarkup.insert(operation, Escaped(text));
}

void FakeIntegrationService::SetResultXml(const QString &operation, const QString &markup)
{
    m_resultMarkup.insert(operation, markup);
}

// Replaces the values set earlier for the operation. Parameters not named here keep their default
// of 0 or empty, and names the operation does not declare are sent after the declared ones.
void FakeIntegrationService::SetOutParameters(const QString &operation,
                                              const QList<QPair<QString, QString>> &values)
{
    m_outValues.insert(operation, values);
}

void FakeIntegrationService::SetDataSet(const QString &operation, const QString &table,
                                        const QStringList &columns, const QList<QStringList> &rows)
{
    m_resultMarkup.insert(operation, DataSetMarkup(table, columns, rows));
}

// The text takes the place of the whole response element, so neither a result nor out parameters
// are added to it. A fault set for the same operation goes before it.
void FakeIntegrationService::SetRawBody(const QString &operation, const QString &bodyXml)
{
    m_rawBodies.insert(operation, bodyXml);
}

void FakeIntegrationService::SetFault(const QString &operation, const QString &reason)
{
    m_faults.insert(operation, reason);
}

// Leaves the mode, the namespace, the bookings, the next reference and the cheques alone. A
// document sent again after a change of script is therefore still recognised as a repeat.
void FakeIntegrationService::ClearScripts()
{
    m_resultMarkup.clear();
    m_outValues.clear();
    m_rawBodies.clear();
    m_faults.clear();
    m_queues.clear();
}

// Returns schema and rows for a single table. Ids count from 1 and rowOrder from 0, so the second
// row of "Table" has the id Table2 and the order 1. A row shorter than the columns leaves out the
// rest, and surplus values are dropped.
QString FakeIntegrationService::DataSetMarkup(const QString &table, const QStringList &columns,
                                              const QList<QStringList> &rows)
{
    QString data;
    int n = 0;
    for (const QStringList &row : rows) {
        ++n;
        data += QStringLiteral("<%1 diffgr:id=\"%1%2\" msdata:rowOrder=\"%3\">")
                    .arg(table)
                    .arg(n)
                    .arg(n - 1);
        for (int i = 0; i < columns.size() && i < row.size(); ++i) {
            // An empty but non-null string does get an element. The two values are passed to one
            // arg call, which replaces both in a single pass, so a "%1" inside the data is not
            // taken for a placeholder.
            if (!row[i].isNull()) // a NULL of the DataSet has no element
                data += QStringLiteral("<%1>%2</%1>").arg(columns[i], Escaped(row[i]));
        }
        data += QStringLiteral("</%1>").arg(table);
    }
    return SchemaMarkup({Table{table, columns}}) + DiffgramMarkup(data);
}

QStringList FakeIntegrationService::Operations()
{
    QStringList names;
    for (const Shape &shape : Shapes())
        names << shape.operation;
    return names;
}

// An empty string means that the request is accepted. The content type can be judged without a
// parsed body, so it comes first; the namespaces need a well-formed envelope, and Answer deals
// with a broken one itself.
QString FakeIntegrationService::Refusal(const FakeSoapRequest &request) const
{
    const auto [mediaType, charset] = ContentType(request.headers.value("content-type"));
    if (mediaType != "text/xml" || (!charset.isEmpty() && charset != "utf-8"))
        return QStringLiteral("content type \"%1\" is not SOAP 1.1 in UTF-8")
            .arg(QString::fromLatin1(request.headers.value("content-type")));
    if (!request.wellFormed)
        return QString(); // answered with a fault
    if (request.envelopeNamespace != kSoap11)
        return QStringLiteral("envelope namespace \"%1\" is not SOAP 1.1")
            .arg(request.envelopeNamespace);
    // The action is namespace and operation joined without a separator, so m_namespace must end in
    // its own: with urn:a/ the operation Versiyon needs urn:a/Versiyon.
    if (!request.headers.contains("soapaction") ||
        request.soapAction != m_namespace + request.operation)
        return QStringLiteral("SOAPAction \"%1\" does not name the operation %2")
            .arg(request.soapAction, request.operation);
    if (request.operationNamespace != m_namespace)
        return QStringLiteral("operation element in namespace \"%1\", not \"%2\"")
            .arg(request.operationNamespace, m_namespace);
    return QString();
}

namespace {

// The answer envelope: the result element (when there is one) and every out
// parameter of the operation, scripted values in place of the empty ones.
QByteArray AnswerEnvelope(const Shape &shape, const QString &ns, const QString &result,
                          QList<QPair<QString, QString>> scripted)
{
    QString outs;
    for (const OutParameter &out : shape.outs) {
        QString value = out.number ? QStringLiteral("0") : QString();
        // `scripted` is a copy, so a matched value can be taken out of it; what remains for the
        // loop below are names the operation does not declare. With outdbCariBakiye set to 12,
        // LogodanPuanGetir sends 0, 0, 12, 0 in its declared order.
        for (qsizetype i = 0; i < scripted.size(); ++i) {
            if (scripted[i].first == out.name) {
                value = scripted.takeAt(i).second;
                break;
            }
        }
        outs += QStringLiteral("<%1>%2</%1>").arg(out.name, FakeSoapServer::Escaped(value));
    }
    for (const auto &extra : scripted)
        outs +=
            QStringLiteral("<%1>%2</%1>").arg(extra.first, FakeSoapServer::Escaped(extra.second));
    return FakeSoapServer::Envelope(QStringLiteral("<%1Response xmlns=\"%2\">%3%4</%1Response>")
                                        .arg(shape.operation, ns, result, outs));
}

// The JSON counterpart of DataSetMarkup. It returns the rows alone and adds the table to `tables`,
// so that Scripted can join several sets under one schema and one diffgram. A set without a name
// is called "Table".
QString DataSetOf(const QJsonObject &set, QList<Table> &tables)
{
    const QString table = set.value("table").toString(QStringLiteral("Table"));
    QStringList columns;
    for (const QJsonValue &c : set.value("columns").toArray())
        columns << c.toString();
    tables.append(Table{table, columns});
    QString data;
    int n = 0;
    for (const QJsonValue &rowValue : set.value("rows").toArray()) {
        const QJsonArray row = rowValue.toArray();
        ++n;
        data += QStringLiteral("<%1 diffgr:id=\"%1%2\" msdata:rowOrder=\"%3\">")
                    .arg(table)
                    .arg(n)
                    .arg(n - 1);
        for (int i = 0; i < columns.size() && i < row.size(); ++i) {
            if (!row[i].isNull()) // a NULL of the DataSet has no element
                data +=
                    QStringLiteral("<%1>%2</%1>")
                        .arg(columns[i], FakeSoapServer::Escaped(row[i].toVariant().toString()));
        }
        data += QStringLiteral("</%1>").arg(table);
    }
    return data;
}

// LoadScript rejects other names. A name added here also needs a branch in Scripted; without one
// the request gets a normal answer that is logged as the fault.
const QStringList kFaults{"soap",    "soap-200", "http500",   "http500-html",
                          "timeout", "close",    "malformed", "booked-reply-lost"};

// The first CONTROLGUID in the request's XML documents, in their order.
QString ControlGuid(const FakeSoapRequest &request)
{
    for (const auto &p : request.parameters) {
        QList<QDomElement> open{request.ParameterElement(p.first)};
        while (!open.isEmpty()) {
            const QDomElement e = open.takeFirst();
            // Walks from the last child to the first and puts each in front, so the first child is
            // visited next and the search follows document order. With children B and C, C goes in
            // first and B before it. The result is in upper case, so two spellings of one GUID
            // compare equal.
            for (QDomElement c = e.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
                open.prepend(c);
            if (e.localName() == QLatin1String("CONTROLGUID") && !e.text().trimmed().isEmpty())
                return e.text().trimmed().toUpper();
        }
    }
    return QString();
}

} // namespace

// The operations that book a document in Erp mode. Other text operations, such as
// KantinTahsilatOdemeDekontGonder, get an empty result there. A queued answer with "erp" set books
// whether or not its operation is listed.
bool FakeIntegrationService::IsSendOperation(const QString &operation)
{
    static const QStringList sends{"MarketeSatisGonder",
                                   "LogoyaHediyeCekiGonder",
                                   "Tarvo_TaksitGonder",
                                   "LogoyaSayimGonder",
                                   "LogoyaMalzemeYonetimFisiGonder",
                                   "LogoyaSatisGonder",
                                   "LogoyaOdemeGonder",
                                   "LogoyaCariGonder",
                                   "LogoyaPuanGonder"};
    return sends.contains(operation);
}

// The first sending of a document does not count: a document sent three times adds 2.
int FakeIntegrationService::RepeatedBookings() const
{
    int n = 0;
    for (const Booking &b : m_bookings)
        n += b.repeats;
    return n;
}

void FakeIntegrationService::AddAnswers(const QString &operation, const QJsonArray &answers)
{
    QList<Queued> &queue = m_queues[operation];
    for (const QJsonValue &a : answers) {
        const QJsonObject answer = a.toObject();
        queue.append(Queued{answer, qMax(1, answer.value("times").toInt(1))});
    }
}

// Checks the mode, the operation names and the fault names before it changes anything, so a
// rejected script leaves the service as it was. With `replace` false the new answers are added
// behind those still queued. `error` may be null.
bool FakeIntegrationService::LoadScript(const QByteArray &json, QString *error, bool replace)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        return fail(QStringLiteral("the script is not a JSON object: ") + parseError.errorString());
    const QJsonObject script = document.object();
    // A script without a mode sets the service back to normal, whereas a missing delay,
    // firstReference or namespace keeps the present value.
    const QString mode = script.value("mode").toString(QStringLiteral("normal"));
    const QMap<QString, Mode> modes{{"normal", Mode::Normal},
                                    {"probe-false", Mode::ProbeFalse},
                                    {"fault", Mode::Fault},
                                    {"slow", Mode::Slow},
                                    {"erp", Mode::Erp}};
    if (!modes.contains(mode))
        return fail(QStringLiteral("unknown mode \"%1\"").arg(mode));
    const QJsonObject operations = script.value("operations").toObject();
    for (auto it = operations.begin(); it != operations.end(); ++it) {
        if (!ShapeOf(it.key()))
            return fail(QStringLiteral("the service has no operation %1").arg(it.key()));
        const QJsonArray answers =
            it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        for (const QJsonValue &a : answers) {
            const QString fault = a.toObject().value("fault").toString();
            if (!fault.isEmpty() && !kFaults.contains(fault))
                return fail(QStringLiteral("unknown fault \"%1\" of %2").arg(fault, it.key()));
        }
    }
    if (replace)
        ClearScripts();
    m_mode = modes.value(mode);
    m_slowDelayMs = script.value("delay").toInt(m_slowDelayMs);
    m_nextReference = script.value("firstReference").toInt(m_nextReference);
    if (script.contains("namespace"))
        m_namespace = script.value("namespace").toString();
    for (auto it = operations.begin(); it != operations.end(); ++it)
        AddAnswers(it.key(), it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()});
    return true;
}

bool FakeIntegrationService::LoadScriptFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    return LoadScript(file.readAll(), error);
}

// Hands out the front answer as many times as its `times` says, but the last one in the queue
// stays and repeats without being counted down. With A for 2 times and then B, the requests get A,
// A, B, B and so on. An empty queue gives no answer, and Answer goes on to its other sources.
std::optional<FakeIntegrationService::Queued>
FakeIntegrationService::NextAnswer(const QString &operation)
{
    auto it = m_queues.find(operation);
    if (it == m_queues.end() || it->isEmpty())
        return std::nullopt;
    Queued &first = it->first();
    // Copied before removeFirst, which would leave the reference `first` dangling.
    const Queued answer = first;
    if (it->size() > 1 && --first.times <= 0)
        it->removeFirst();
    return answer;
}

// Keeps the books of the imitated system. A document is known by its operation and its
// CONTROLGUID: starting at 100, two documents get 100 and 101, and the first one sent again gets
// 100 with its repeats raised. Without a GUID nothing can be compared, so such a request is booked
// anew.
QString FakeIntegrationService::Book(const FakeSoapRequest &request, QJsonObject &logged)
{
    const QString guid = ControlGuid(request);
    int reference = 0;
    bool repeated = false;
    for (Booking &b : m_bookings) {
        if (!guid.isEmpty() && b.operation == request.operation && b.controlGuid == guid) {
            ++b.repeats;
            reference = b.reference;
            repeated = true;
            break;
        }
    }
    if (!repeated) {
        reference = m_nextReference++;
        m_bookings.append(Booking{request.operation, guid, reference, 0});
    }
    logged.insert("controlGuid", guid);
    logged.insert("reference", reference);
    logged.insert("repeated", repeated);
    // The reply is the reference, the sign U+00A9 and a text that tells a new booking from a
    // repeated one. The same text form is used for the send operations other than
    // LogoyaCariGonder.
    const QString ref = QString::number(reference);
    // A customer's answer carries the CRM and the account reference.
    if (request.operation == QLatin1String("LogoyaCariGonder"))
        return ref + QChar(0x00A9) + ref;
    return ref + QChar(0x00A9) +
           (repeated ? QStringLiteral("Daha önce aktarıldı") : QStringLiteral("Aktarıldı"));
}

// Builds the reply for one queued answer. The faults that return early leave no booking behind;
// malformed and booked-reply-lost need the code further down and are handled there.
FakeSoapResponse FakeIntegrationService::Scripted(const FakeSoapRequest &request,
                                                  const QJsonObject &answer)
{
    FakeSoapResponse response;
    const QString &op = request.operation;
    const Shape &shape = *ShapeOf(op);
    response.delayMs = answer.value("delay").toInt();
    const QString fault = answer.value("fault").toString();
    const QString reason =
        answer.value("reason").toString(QStringLiteral("Server was unable to process request."));
    response.logged.insert("answer", fault.isEmpty() ? QStringLiteral("scripted") : fault);
    if (fault == QLatin1String("soap") || fault == QLatin1String("soap-200")) {
        // SOAP 1.1 over HTTP sends a fault with status 500; soap-200 sends the same envelope with
        // 200, so a client that looks at the status alone takes it for a success.
        response.status = fault == QLatin1String("soap") ? 500 : 200;
        response.body = FaultEnvelope(QStringLiteral("soap:Server"), reason);
        return response;
    }
    if (fault == QLatin1String("http500") || fault == QLatin1String("http500-html")) {
        response.status = 500;
        if (fault == QLatin1String("http500-html")) {
            response.contentType = "text/html; charset=utf-8";
            response.body = "<html><body><h1>Runtime Error</h1></body></html>";
        }
        return response;
    }
    if (fault == QLatin1String("timeout")) {
        response.noAnswer = true;
        return response;
    }
    if (fault == QLatin1String("close")) {
        response.hangUp = true;
        return response;
    }
    QString result;
    const QString resultName = op + QLatin1String("Result");
    if (fault == QLatin1String("booked-reply-lost") || answer.value("erp").toBool()) {
        // Books before the connection is dropped. The client sees no reply although the document
        // is in the books, and its next attempt with the same GUID comes back as repeated.
        result =
            QStringLiteral("<%1>%2</%1>").arg(resultName, Escaped(Book(request, response.logged)));
        if (fault == QLatin1String("booked-reply-lost")) {
            response.hangUp = true;
            return response;
        }
    } else if (answer.contains("result")) {
        const QJsonValue value = answer.value("result");
        const QString text = value.isBool() ? QLatin1String(value.toBool() ? "true" : "false")
                                            : value.toVariant().toString();
        result = QStringLiteral("<%1>%2</%1>").arg(resultName, Escaped(text));
    } else if (answer.contains("resultXml")) {
        result =
            QStringLiteral("<%1>%2</%1>").arg(resultName, answer.value("resultXml").toString());
    } else if (answer.contains("dataset") || answer.contains("datasets")) {
        const QJsonArray sets = answer.contains("datasets") ? answer.value("datasets").toArray()
                                                            : QJsonArray{answer.value("dataset")};
        QList<Table> tables;
        QString rows;
        for (const QJsonValue &set : sets)
            rows += DataSetOf(set.toObject(), tables);
        result = QStringLiteral("<%1>%2</%1>")
                     .arg(resultName, SchemaMarkup(tables) + DiffgramMarkup(rows));
    } else if (shape.kind == Kind::Boolean) {
        // The connection probe is true and the other Boolean operations are false, as in Answer.
        // An operation of another kind whose script names no result gets no result element here.
        result =
            QStringLiteral("<%1>%2</%1>")
                .arg(resultName,
                     QLatin1String(op == QLatin1String("WebConnecitonControl") ? "true" : "false"));
    }
    QList<QPair<QString, QString>> outs;
    const QJsonObject scriptedOuts = answer.value("out").toObject();
    for (auto it = scriptedOuts.begin(); it != scriptedOuts.end(); ++it)
        outs.append({it.key(), it.value().toVariant().toString()});
    response.body = AnswerEnvelope(shape, m_namespace, result, outs);
    // Cuts off the second half, and the closing tags with it, so the client receives XML that
    // cannot be parsed: of 900 bytes 450 remain.
    if (fault == QLatin1String("malformed"))
        response.body.chop(response.body.size() / 2);
    return response;
}

// The order of the checks decides which source wins, and the first one that answers ends the
// search. `response` collects the delay of the slow mode at the start, so refusals and faults are
// slowed down as well.
FakeSoapResponse FakeIntegrationService::Answer(const FakeSoapRequest &request)
{
    FakeSoapResponse response;
    const QString &op = request.operation;
    // Handled before Refusal, since a script is plain JSON and would fail the SOAP checks, and
    // before the slow mode, so it is not delayed. A rejected script gives status 400 with the
    // reason.
    if (request.method == QLatin1String("POST") && request.path == QLatin1String("/__script")) {
        // A story changes what the service answers from here on.
        QString error;
        const bool loaded = LoadScript(request.body, &error, true);
        response.status = loaded ? 200 : 400;
        response.contentType = "text/plain; charset=utf-8";
        response.body = loaded ? QByteArray("ok") : error.toUtf8();
        return response;
    }
    // An empty list of slow operations slows them all. A delay of 0 or less means that no answer
    // is sent.
    if (m_mode == Mode::Slow && (m_slowOperations.isEmpty() || m_slowOperations.contains(op))) {
        response.delayMs = m_slowDelayMs;
        response.noAnswer = m_slowDelayMs <= 0;
    }
    const QString refusal = Refusal(request);
    if (!refusal.isEmpty()) {
        m_refusals << refusal;
        qWarning().noquote() << "FakeIntegrationService refused a request:" << refusal;
        response.status = 400;
        response.contentType = "text/plain; charset=utf-8";
        response.body = refusal.toUtf8();
        response.logged.insert("refused", refusal);
        return response;
    }
    if (!request.wellFormed) {
        response.status = 500;
        response.body = FaultEnvelope(QStringLiteral("soap:Client"),
                                      QStringLiteral("The request is not a SOAP envelope."));
        return response;
    }
    const Shape *shape = ShapeOf(op);
    if (!shape) {
        response.status = 500;
        response.body = FaultEnvelope(
            QStringLiteral("soap:Client"),
            QStringLiteral("Server did not recognize the value of HTTP Header SOAPAction: %1.")
                .arg(request.soapAction));
        return response;
    }
    if (const std::optional<Queued> scripted = NextAnswer(op)) {
        // A large scripted list is built once, not for every request.
        const bool fixed =
            !scripted->answer.value("erp").toBool() &&
            scripted->answer.value("fault").toString() != QLatin1String("booked-reply-lost");
        // The answers that book run anew for each request, because Book must see every document
        // and may return another reference. The others are kept in `built` after the first
        // request. One without a body, such as a timeout, counts as not built and is made again.
        if (!fixed || scripted->built->body.isEmpty())
            *scripted->built = Scripted(request, scripted->answer);
        // Works on a copy, so the delay of the slow mode does not stick to the kept answer. Of a
        // scripted 200 ms and a slow mode of 500 ms the longer one applies.
        FakeSoapResponse answer = *scripted->built;
        answer.delayMs = qMax(answer.delayMs, response.delayMs);
        answer.noAnswer = answer.noAnswer || response.noAnswer;
        return answer;
    }
    // Queued answers have already returned, so they get through even in Fault mode. A reason set
    // by SetFault is used where there is one.
    if (m_mode == Mode::Fault || m_faults.contains(op)) {
        response.status = 500;
        response.body = FaultEnvelope(
            QStringLiteral("soap:Server"),
            m_faults.value(op, QStringLiteral("Server was unable to process request.")));
        return response;
    }
    if (m_rawBodies.contains(op)) {
        response.body = Envelope(m_rawBodies.value(op));
        return response;
    }

    const QString resultName = op + QLatin1String("Result");
    QString result;
    QList<QPair<QString, QString>> chequeOuts;
    // The cheque store goes before SetResult for its two operations. SetResult in turn goes before
    // the Erp mode, so a send operation with a set result is not booked.
    if (ChequeAnswer(request, result, chequeOuts)) {
        // answered from the cheque store
    } else if (m_resultMarkup.contains(op)) {
        result = QStringLiteral("<%1>%2</%1>").arg(resultName, m_resultMarkup.value(op));
    } else if (m_mode == Mode::Erp && IsSendOperation(op)) {
        result =
            QStringLiteral("<%1>%2</%1>").arg(resultName, Escaped(Book(request, response.logged)));
    } else {
        switch (shape->kind) {
        case Kind::Boolean: {
            const bool up = op == QLatin1String("WebConnecitonControl");
            result =
                QStringLiteral("<%1>%2</%1>").arg(resultName, QLatin1String(up ? "true" : "false"));
            break;
        }
        case Kind::Text:
            result = QStringLiteral("<%1/>").arg(resultName);
            break;
        case Kind::DataSet:
            result = QStringLiteral("<%1>%2</%1>")
                         .arg(resultName, SchemaMarkup(shape->tables) + DiffgramMarkup(QString()));
            break;
        case Kind::Object:
        case Kind::OutOnly:
            break;
        }
    }
    // Overrides a result given by SetResult too, but not a queued answer, a fault or a raw body,
    // which have returned above.
    if (op == QLatin1String("WebConnecitonControl") && m_mode == Mode::ProbeFalse)
        result = QStringLiteral("<%1>false</%1>").arg(resultName);

    // Values read from a cheque replace those of SetOutParameters as a whole. A change of state
    // fills no cheque values, so the set ones still apply there.
    response.body = AnswerEnvelope(*shape, m_namespace, result,
                                   chequeOuts.isEmpty() ? m_outValues.value(op) : chequeOuts);
    return response;
}

// Holds one entry for each request that RequestsFor returns, in the same order, so the two lists
// can be compared by index.
QStringList FakeIntegrationService::ReceivedDocuments(const QString &operation,
                                                      const QString &parameter) const
{
    QStringList documents;
    for (const FakeSoapRequest &r : RequestsFor(operation))
        documents.append(r.ParameterXml(parameter));
    return documents;
}
