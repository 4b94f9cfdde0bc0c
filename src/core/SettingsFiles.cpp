#include "SettingsFiles.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>

#include "LookupQuery.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "StoreTables.h"
#include "app/IniFile.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "app/UserRegistry.h"

namespace {

// Characters all distinct, so a marker never overlaps itself. The shift moves
// every character out of ASCII, so no scrambled name holds "=", ";" or "[".
const QString kStartMarker = QStringLiteral("#%&!*+=?");
const QString kEndMarker = QStringLiteral("?$@;:<>^");
constexpr int kShift = 256;
// Far above any real settings file; a larger one is not read into memory.
constexpr qint64 kEnBuyukAyarDosyasi = 1024 * 1024;

QString Shift(const QString &text, int by)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += QChar(char16_t(c.unicode() + by));
    return out;
}

QString RandomChars(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(char16_t(QRandomGenerator::global()->bounded(33, 103)));
    return out;
}

} // namespace

QString AyarDegeriniKaristir(const QString &value)
{
    return Shift(RandomChars(6) + kStartMarker + value.trimmed() + kEndMarker + RandomChars(6),
                 kShift);
}

QString AyarAdiniKaristir(const QString &name)
{
    return Shift(name.trimmed() + kEndMarker, kShift);
}

QString AyarDegeriniCoz(const QString &scrambled)
{
    QString value;
    AyarDegeriniCoz(scrambled, value);
    return value;
}

bool AyarDegeriniCoz(const QString &scrambled, QString &value)
{
    value.clear();
    const QString plain = Shift(scrambled.trimmed(), -kShift);
    const int start = plain.indexOf(kStartMarker);
    if (start < 0)
        return false;
    const int from = start + kStartMarker.size();
    const int end = plain.indexOf(kEndMarker, from);
    value = end < 0 ? plain.mid(from) : plain.mid(from, end - from);
    return end >= 0;
}

QString AyarDegeriYazilamazsaNedeni(const QString &value)
{
    const QString plain = value.trimmed();
    const auto neden = [](char32_t c) {
        return Tr("Ayar değeri dosyaya yazıldığında geri okunamaz (%1); değer yazılmadı.")
            .arg(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    };
    // The shift works on 16-bit units: what wraps into a line or string end,
    // or leaves half a surrogate pair, cannot come back from the file.
    const QString scrambled = Shift(plain, kShift);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = scrambled.at(i);
        const bool pair = plain.at(i).isHighSurrogate() && i + 1 < plain.size() &&
                          plain.at(i + 1).isLowSurrogate();
        const char32_t original = pair ? QChar::surrogateToUcs4(plain.at(i), plain.at(i + 1))
                                       : char32_t(plain.at(i).unicode());
        if (c == QChar(0) || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return neden(original);
        if (c.isLowSurrogate() || (c.isHighSurrogate() &&
                                   !(i + 1 < plain.size() && scrambled.at(i + 1).isLowSurrogate())))
            return neden(original);
        if (c.isHighSurrogate())
            ++i; // its low half was checked with it
    }
    if (plain.contains(kEndMarker))
        return Tr("Ayar değeri dosyaya yazıldığında geri okunamaz (%1 içeriyor); değer yazılmadı.")
            .arg(kEndMarker);
    return QString();
}

bool AyarDosyasinaMetinYaz(const QString &filePath, const QString &section, const QString &key,
                           const QString &value, QString *error)
{
    const QString neden = AyarDegeriYazilamazsaNedeni(value);
    if (!neden.isEmpty()) {
        WriteDebugLog(QStringLiteral("AyarDosyasinaMetinYaz ") + section + QLatin1Char('/') + key +
                      QStringLiteral(" : ") + neden);
        if (MesajGosterilebilir())
            ShowWarningMessage(neden);
        if (error)
            *error = neden;
        return false;
    }
    // Read, change, replace: two writers at once (a worker and the UI thread)
    // would each lose the other's value.
    static QMutex yazici;
    QMutexLocker kilit(&yazici);
    IniFile ini;
    ini.Load(filePath);
    ini.SetValue(AyarAdiniKaristir(section), AyarAdiniKaristir(key), AyarDegeriniKaristir(value));
    if (ini.Save(filePath, true))
        return true;
    if (error)
        *error = Tr("Ayar dosyası yazılamadı: ") + QFileInfo(filePath).fileName();
    return false;
}

bool AyarDosyasiniYukle(const QString &filePath, IniFile &ini, QString &reason)
{
    reason.clear();
    ini.LoadFromText(QString());
    const QFileInfo info(filePath);
    const QString name = info.fileName();
    if (!info.isFile()) {
        reason = Tr("%1 bir dosya değil.").arg(name);
        return false;
    }
    if (info.size() > kEnBuyukAyarDosyasi) {
        reason = Tr("%1 çok büyük (%2 bayt).").arg(name).arg(info.size());
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = Tr("%1 okunamadı: %2").arg(name, file.errorString());
        return false;
    }
    QByteArray bytes = file.read(kEnBuyukAyarDosyasi + 1);
    if (bytes.size() > kEnBuyukAyarDosyasi) {
        reason = Tr("%1 çok büyük.").arg(name);
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        reason = Tr("%1 geçerli bir UTF-8 metni değil.").arg(name);
        return false;
    }
    ini.LoadFromText(text);
    return true;
}

QString AyarDosyasiYolu()
{
    return ProgramFolder::File(QStringLiteral("BVSettings.cfg"));
}

QString VeritabaniAyarDosyasiYolu()
{
    return ProgramFolder::File(QStringLiteral("DBConn.cfg"));
}

AyarDosyasi::AyarDosyasi(const QString &filePath)
    : m_path(filePath)
{
    // A broken link counts as there: it is not the missing file of the defaults.
    m_loaded = (QFileInfo::exists(filePath) || QFileInfo(filePath).isSymLink()) &&
               AyarDosyasiniYukle(filePath, m_ini, m_error);
}

bool AyarDosyasi::DegerVar(const QString &section, const QString &key, QString &value) const
{
    value.clear();
    const QString s = AyarAdiniKaristir(section), k = AyarAdiniKaristir(key);
    return m_loaded && m_ini.HasKey(s, k) && AyarDegeriniCoz(m_ini.Value(s, k), value);
}

bool AyarDosyasi::BolumVar(const QString &section) const
{
    return m_loaded && m_ini.Sections().contains(AyarAdiniKaristir(section));
}

QString AyarDosyasi::Deger(const QString &section, const QString &key,
                           const QString &defaultText) const
{
    // A plain default holds no marker and unscrambles to empty, so it comes back as is.
    const QString value = AyarDegeriniCoz(
        m_ini.Value(AyarAdiniKaristir(section), AyarAdiniKaristir(key), defaultText));
    return value.isEmpty() ? defaultText : value;
}

int AyarDosyasi::SayiOku(const QString &section, const QString &key,
                         const QString &defaultText) const
{
    if (!m_loaded)
        return 0;
    bool ok = false;
    const int value = Deger(section, key, defaultText).trimmed().toInt(&ok);
    return ok ? value : 0;
}

int AyarDosyasi::SayiOku(const QString &section, const QString &key, const QString &defaultText,
                         QString &gecersiz) const
{
    gecersiz.clear();
    if (!m_loaded)
        return 0;
    bool ok = false;
    const QString text = Deger(section, key, defaultText).trimmed();
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    gecersiz = text;
    return defaultText.trimmed().toInt();
}

bool AyarDosyasi::AnahtarVar(const QString &section, const QString &key) const
{
    return m_loaded && m_ini.HasKey(AyarAdiniKaristir(section), AyarAdiniKaristir(key));
}

bool AyarDosyasiKesikMi(const QString &filePath)
{
    IniFile ignored;
    QString reason;
    if (!AyarDosyasiniYukle(filePath, ignored, reason))
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            return false;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QString value;
        return eq < 0 || !AyarDegeriniCoz(line.mid(eq + 1), value);
    }
    return false;
}

namespace {
QMutex g_notKilidi;
QStringList g_bekleyenNotlar;
} // namespace

void AyarNotuYaz(const QString &text)
{
    qWarning("%s", qPrintable(text));
    // Before the parameters are read it is not known yet whether the debug log is on.
    if (!Session().DebugLogAcik) {
        QMutexLocker lock(&g_notKilidi);
        g_bekleyenNotlar << text;
        return;
    }
    WriteDebugLog(text);
}

void BekleyenAyarNotlariniYaz()
{
    QStringList notlar;
    {
        QMutexLocker lock(&g_notKilidi);
        notlar.swap(g_bekleyenNotlar);
    }
    for (const QString &n : std::as_const(notlar))
        WriteDebugLog(n);
}

QString AyarYeri(const QString &filePath, const QString &section, const QString &key)
{
    return QDir::toNativeSeparators(filePath) + QStringLiteral(", [") + section +
           QStringLiteral("] ") + key;
}

bool AyarDosyasi::MetinOku(const QString &section, const QString &key, const QString &defaultText,
                           QString &result) const
{
    if (!m_loaded)
        return false;
    result = Deger(section, key, defaultText);
    return true;
}

int AyarDosyasindanSayiOku(const QString &section, const QString &key, const QString &defaultText)
{
    return AyarDosyasi(AyarDosyasiYolu()).SayiOku(section, key, defaultText);
}

bool AyarDosyasindanMetinOku(const QString &section, const QString &key, const QString &defaultText,
                             QString &result)
{
    return AyarDosyasi(AyarDosyasiYolu()).MetinOku(section, key, defaultText, result);
}

namespace {

// The line (from 1) that holds `key` of `section` in the settings file, 0 when none.
int AyarSatiri(const QString &filePath, const QString &section, const QString &key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString s = AyarAdiniKaristir(section), k = AyarAdiniKaristir(key);
    bool inSection = false;
    int number = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++number;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            inSection = line.mid(1, line.size() - 2) == s;
        else if (inSection && line.section(QLatin1Char('='), 0, 0).trimmed() == k)
            return number;
    }
    return 0;
}

} // namespace

bool VeritabaniAyarlariniOku(QString *reason)
{
    SessionValues &s = Session();
    s.Local_ServerName.clear();
    s.Local_DatabaseName.clear();
    s.Local_UserName.clear();
    s.Local_Password.clear();
    s.UpdateDir.clear();
    s.CheckVersion = QStringLiteral("1");
    const SessionValues defaults;
    s.Local_ConnectTimeout = defaults.Local_ConnectTimeout;
    s.Local_Keepalive = defaults.Local_Keepalive;
    s.Local_StatementTimeout = defaults.Local_StatementTimeout;
    s.Local_LockTimeout = defaults.Local_LockTimeout;
    s.Local_SslMode.clear();
    s.Local_SslRootCert.clear();
    if (reason)
        reason->clear();
    const AyarDosyasi file(VeritabaniAyarDosyasiYolu());
    const QString section = QStringLiteral("DBSettings");
    // A file that is not this format names its fault, rather than passing for
    // a connection to a server without a name.
    QString error = file.Hata();
    QString server;
    if (file.Var() && !file.BolumVar(section))
        error = Tr("DBConn.cfg beklenen biçimde değil: [DBSettings] bölümü bulunamadı.");
    else if (file.Var() && !file.DegerVar(section, QStringLiteral("Local_ServerName"), server))
        error = Tr("DBConn.cfg beklenen biçimde değil: Local_ServerName değeri okunamadı.");
    // A value that is there but does not unscramble is named with its line.
    const bool bolumVar = file.Var() && file.BolumVar(section);
    for (const char *key :
         {"Local_ServerName", "Local_DatabaseName", "Local_UserName", "Local_Password"}) {
        const QString name = QLatin1String(key);
        QString value;
        if (bolumVar && file.AnahtarVar(section, name) && !file.DegerVar(section, name, value)) {
            error = Tr("DBConn.cfg beklenen biçimde değil: %1 değeri okunamadı (satır %2).")
                        .arg(name)
                        .arg(AyarSatiri(file.Yol(), section, name));
            break;
        }
    }
    if (!error.isEmpty()) {
        if (reason)
            *reason = error;
        return false;
    }
    if (!file.Var())
        return false;
    file.MetinOku(section, QStringLiteral("Local_ServerName"), QString(), s.Local_ServerName);
    file.MetinOku(section, QStringLiteral("Local_DatabaseName"), QString(), s.Local_DatabaseName);
    file.MetinOku(section, QStringLiteral("Local_UserName"), QString(), s.Local_UserName);
    file.MetinOku(section, QStringLiteral("Local_Password"), QString(), s.Local_Password);
    file.MetinOku(section, QStringLiteral("UpdateDir"), QString(), s.UpdateDir);
    file.MetinOku(section, QStringLiteral("CheckVersion"), QString(), s.CheckVersion);
    file.MetinOku(section, QStringLiteral("Local_SslMode"), QString(), s.Local_SslMode);
    file.MetinOku(section, QStringLiteral("Local_SslRootCert"), QString(), s.Local_SslRootCert);
    // The server's time-outs: a value that is no number, or below 0, keeps its default.
    const struct
    {
        const char *key;
        int *value;
    } sureler[] = {{"Local_ConnectTimeout", &s.Local_ConnectTimeout},
                   {"Local_Keepalive", &s.Local_Keepalive},
                   {"Local_StatementTimeout", &s.Local_StatementTimeout},
                   {"Local_LockTimeout", &s.Local_LockTimeout}};
    for (const auto &sure : sureler) {
        const QString key = QLatin1String(sure.key);
        if (!file.AnahtarVar(section, key))
            continue;
        QString metin;
        file.MetinOku(section, key, QString(), metin);
        bool ok = false;
        const int value = metin.trimmed().toInt(&ok);
        if (ok && value >= 0)
            *sure.value = value;
        else
            AyarNotuYaz(Tr("%1 = \"%2\" geçersiz (saniye olmalı); %3 kullanılıyor.")
                            .arg(AyarYeri(file.Yol(), section, key), metin)
                            .arg(*sure.value));
    }
    QString gecersiz;
    const int workingMode =
        file.SayiOku(section, QStringLiteral("WorkingMode"), QStringLiteral("0"), gecersiz);
    const QString yer = AyarYeri(file.Yol(), section, QStringLiteral("WorkingMode"));
    if (!gecersiz.isEmpty())
        AyarNotuYaz(Tr("%1 = \"%2\" bir sayı değil; 0 kullanılıyor.").arg(yer, gecersiz));
    if (workingMode == 0)
        s.WorkingModeAcik = false;
    else if (workingMode == 1)
        s.WorkingModeAcik = true;
    else
        AyarNotuYaz(Tr("%1 = %2 geçersiz (0 ya da 1 olmalı); önceki değer korunuyor.")
                        .arg(yer)
                        .arg(workingMode));
    return true;
}

namespace {

// Column names go into the statement's text, so only the table's own are taken.
const QSet<QString> &ParameterColumns()
{
    static const QSet<QString> columns = [] {
        QSet<QString> out;
        for (const TableDef &t : CoreStoreTables()) {
            if (t.name == QLatin1String("BV_PARAMETERS")) {
                for (const ColumnDef &c : t.columns)
                    out.insert(c.name.toUpper());
            }
        }
        return out;
    }();
    return columns;
}

bool ParameterFail(const QString &message, bool show, QString *error)
{
    if (show)
        ShowWarningMessage(HataMetni(message));
    if (error)
        *error = message;
    return false;
}

// The column's value of the one row; NULL when the table has no row.
bool ReadParameter(const QString &column, QVariant &value, QString *error)
{
    if (error)
        error->clear();
    const QString name = column.trimmed().toUpper();
    if (!ParametreSutunuMu(name))
        return ParameterFail(Tr("Geçersiz parametre adı: ") + column, true, error);
    Database *db = LocalConnection();
    if (!db)
        return ParameterFail(Tr("Bağlantı Başarısız"), true, error);
    Query q(*db);
    QString err;
    const bool rows = OpenQuery(QStringLiteral("SELECT ") + name +
                                    QStringLiteral(" FROM BV_PARAMETERS XXNOLOCKXX"),
                                q, {}, true, true, &err);
    if (!err.isEmpty()) {
        if (error)
            *error = err;
        return false;
    }
    value = rows ? q.FieldByIndex(0).Value() : QVariant();
    return true;
}

} // namespace

bool ParametreSutunuMu(const QString &column)
{
    return ParameterColumns().contains(column.trimmed().toUpper());
}

int ParametredenSayiOku(const QString &column, const QString &defaultText, QString *error)
{
    QVariant value;
    if (!ReadParameter(column, value, error))
        return 0;
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    if (text.isEmpty())
        return defaultText.trimmed().toInt();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok)
        return n;
    const double d = text.toDouble(&ok);
    if (ok && std::isfinite(d))
        return int(std::llround(d));
    ParameterFail(Tr("Geçersiz tamsayı değeri: ") + text, true, error);
    return 0;
}

bool ParametredenMetinOku(const QString &column, const QString &defaultText, QString &result,
                          QString *error)
{
    QVariant value;
    if (!ReadParameter(column, value, error))
        return false;
    const QString text = value.isNull() ? QString() : value.toString();
    result = text.isEmpty() ? defaultText : text;
    return true;
}

QString KayittanDegerOku(const QString &keyPath, const QString &valueName)
{
    return UserRegistry::Read(keyPath, valueName);
}

bool KayitaDegerYaz(const QString &keyPath, const QString &valueName, const QString &text)
{
    return UserRegistry::Write(keyPath, valueName, text);
}

namespace {

SqlParams PropertyKey(const QString &userKey, const QString &formName, const QString &componentName,
                      const QString &propertyName)
{
    return SqlParams{{QStringLiteral("USER_NAME"), userKey},
                     {QStringLiteral("FORM_NAME"), formName},
                     {QStringLiteral("COMPONENT_NAME"), componentName},
                     {QStringLiteral("PROPERTY"), propertyName}};
}

const char *const kPropertyWhere = " WHERE USER_NAME = :USER_NAME AND FORM_NAME = :FORM_NAME"
                                   " AND COMPONENT_NAME = :COMPONENT_NAME"
                                   " AND PROPERTY = :PROPERTY";

} // namespace

QString KullaniciAyariOku(const QString &userKey, const QString &formName,
                          const QString &componentName, const QString &propertyName)
{
    Database *db = LocalConnection();
    if (!db)
        return QString();
    Query q(*db);
    const QString sql =
        QStringLiteral("SELECT VALUE FROM LK_CLNT_APPLICATION_PROPERTY XXNOLOCKXX") +
        QLatin1String(kPropertyWhere) + QStringLiteral(" ORDER BY LOGICALREF");
    if (!OpenQuery(sql, q, PropertyKey(userKey, formName, componentName, propertyName)))
        return QString();
    return q.FieldByIndex(0).AsString();
}

bool KullaniciAyariKaydet(const QString &userKey, const QString &formName,
                          const QString &componentName, const QString &propertyName,
                          const QString &value)
{
    EnsureLocalConnection();
    Database *db = LocalConnection();
    if (!db)
        return false;
    // Delete and insert together, so a failure never loses the stored value.
    Transaction tx(*db);
    if (!tx.IsActive() && !db->InTransaction())
        return false;
    const SqlParams key = PropertyKey(userKey, formName, componentName, propertyName);
    SqlParams row = key;
    row.insert(QStringLiteral("VALUE"), value);
    const bool written =
        BaglantidaSqlCalistirSessiz(QStringLiteral("DELETE FROM LK_CLNT_APPLICATION_PROPERTY") +
                                        QLatin1String(kPropertyWhere),
                                    *db, key, false) &&
        BaglantidaSqlCalistirSessiz(
            QStringLiteral("INSERT INTO LK_CLNT_APPLICATION_PROPERTY "
                           "(USER_NAME, FORM_NAME, COMPONENT_NAME, PROPERTY, VALUE) "
                           "VALUES (:USER_NAME, :FORM_NAME, :COMPONENT_NAME, :PROPERTY, :VALUE)"),
            *db, row, false);
    if (!written)
        return false;
    return !tx.IsActive() || tx.Commit();
}
