/*
 * Appends masked, time-stamped lines to one text file per day and kind of log, deletes old ones,
 * and formats the program version. The three Write functions meet in AppendLine, which takes the
 * path and the secrets to mask from the session: the live values on the UI thread, the published
 * snapshot on any other. They swallow every exception, so a failing log does not stop the work
 * being logged. WriteAppLog also starts the daily clearing and can copy its line to the error
 * stream.
 */
#include "Logs.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QRegularExpression>
#include <QThread>
#include <QVersionNumber>

#include "Session.h"
#include "app/Clock.h"
#include "app/Deployment.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"

namespace {

const QString kMask = QStringLiteral("******");

// One lock per log file, so that two threads appending lose no line.
QMutex &FileLock(const QString &path)
{
    // mapLock guards only the map and is released on return. The mutexes sit behind shared
    // pointers, so they keep their address when the hash grows, and no entry is removed, so the
    // returned reference stays valid.
    static QMutex mapLock;
    static QHash<QString, std::shared_ptr<QMutex>> locks;
    QMutexLocker lock(&mapLock);
    std::shared_ptr<QMutex> &m = locks[path];
    if (!m)
        m = std::make_shared<QMutex>();
    return *m;
}

bool OnUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The UI thread reads its own values, which the start-up fills before the
// first snapshot is published; workers read the snapshot.
// The device and service passwords of the session.
QStringList LogdaGizlenenler(const SessionValues &s)
{
    // Besides the login key, only what this list holds is masked: a new password field of the
    // session must be added here or to LogMaskedSecrets.
    QStringList out = s.LogMaskedSecrets;
    out << s.CASHREGISTERCASHIERPWD << s.CASHREGISTERADMINPWD << s.CASHREGISTERXZPASSWORD
        << s.CashBox.ECRPWD << s.ErpSql.SQLUSERPWD << s.MerkezSql.SQLUSERPWD << s.EInv.USERPWD
        << s.Local_Password;
    return out;
}

template <typename F> auto WithSession(F &&use)
{
    if (OnUiThread())
        return use(Session());
    // The local pointer keeps this snapshot alive until `use` returns, even if a newer one is
    // published meanwhile.
    const std::shared_ptr<const SessionValues> snapshot = SessionSnapshot();
    return use(*snapshot);
}

std::atomic<bool> g_appLogToErrorStream{false};

// The folder of the application log, also before the start has made the others.
QString AppLogFolder()
{
    const QString folder = ProgramFolder::File(QStringLiteral("Log"));
    PrivateFiles::MakeFolder(folder);
    return folder + QLatin1Char('/');
}

// The day whose old logs were last cleared; once a day is enough.
QMutex g_cleanLock;
QDate g_cleanedOn;

void AppendLine(const QString &prefix, const QString &text, const QString &folder = QString(),
                QString *written = nullptr)
{
    struct Target
    {
        QString path;
        QString text;
    };
    // One reading of the clock gives both the file's day and the line's time, so a line written
    // around midnight lands in the file of its own date.
    const QDateTime now = Clock::CurrentNow();
    const Target target = WithSession([&](const SessionValues &s) {
        return Target{
            GunlukLogDosyasiAdi(folder.isEmpty() ? s.LogFolder : folder, prefix, now.date()),
            LogMetniniMaskele(text, s.FiscalServerLoginKey, LogdaGizlenenler(s))};
    });
    // This is set before the file is opened, so the caller has the masked text even when the file
    // cannot be written.
    if (written)
        *written = target.text;
    const QByteArray line = (now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
                             QStringLiteral(" - ") + target.text + QStringLiteral("\r\n"))
                                .toUtf8();

    // The lock covers the look at the last byte as well as the write, so no other thread can
    // append between the two.
    QMutexLocker lock(&FileLock(target.path));
    QFile file(target.path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append, PrivateFiles::FileMode()))
        return;
    QByteArray out;
    // The day's file is a list of lines: one that lost its line end ends now.
    const qint64 size = file.size();
    // The starting value stands for an empty file, which needs no line end first. A file that ends
    // in "abc" gets "\r\n" before the new line; one that ends in "\r\n" gets nothing extra.
    char last = '\n';
    if (size > 0 && file.seek(size - 1) && file.getChar(&last) && last != '\n')
        out = "\r\n";
    out += line;
    file.write(out);
}

} // namespace

QString GunlukLogDosyasiAdi(const QString &folder, const QString &prefix, const QDate &day)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // 5 March 2024 with the prefix "AppLog" gives "AppLog050324.txt". EskiLoglariSil reads the day
    // back out of this name, so the two must change together.
    return path + prefix + day.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".txt");
}

namespace {

// Replaces `secret` where it stands alone, not inside a longer run of letters
// and digits: a password "1" must not turn every amount of the log to stars.
void TekBasinaOlanlariMaskele(QString &text, const QString &secret)
{
    const auto partOfWord = [&](qsizetype i) {
        return i >= 0 && i < text.size() && text.at(i).isLetterOrNumber();
    };
    // A side is checked only where the secret itself has a letter or digit there. With the secret
    // "1", "10,50" stays as it is and "pwd=1;" is masked. The secret must not be empty, as its
    // first and last characters are read.
    const bool startsWord = secret.front().isLetterOrNumber();
    const bool endsWord = secret.back().isLetterOrNumber();
    qsizetype from = 0;
    while ((from = text.indexOf(secret, from)) >= 0) {
        const qsizetype end = from + secret.size();
        if ((startsWord && partOfWord(from - 1)) || (endsWord && partOfWord(end))) {
            from = end;
            continue;
        }
        text.replace(from, secret.size(), kMask);
        // The search goes on behind the stars; otherwise a secret such as "*" would be found in
        // its own mask without end.
        from += kMask.size();
    }
}

} // namespace

QString LogMetniniMaskele(const QString &text, const QString &loginKey, const QStringList &secrets)
{
    QString out = text;
    // The login key is replaced wherever it occurs, even inside a longer word. An empty key is
    // left out because it would match between all characters.
    if (!loginKey.isEmpty())
        out.replace(loginKey, kMask);
    QStringList masked = secrets;
    // Empty entries must go before the loop below, since TekBasinaOlanlariMaskele needs at least
    // one character.
    masked.removeAll(QString());
    masked.removeDuplicates();
    // A longer secret first, so that one holding a shorter one is masked whole.
    std::sort(masked.begin(), masked.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : std::as_const(masked))
        TekBasinaOlanlariMaskele(out, secret);
    return out;
}

void WriteEcrLog(const QString &text)
{
    try {
        AppendLine(QStringLiteral("EcrLog"), text);
    } catch (...) {
    }
}

void WriteAppLog(const QString &text)
{
    try {
        const QString folder = AppLogFolder();
        const QDate today = Clock::CurrentNow().date();
        {
            QMutexLocker lock(&g_cleanLock);
            if (g_cleanedOn != today) {
                // The day is noted before the deletion, so a clearing that fails is not tried
                // again with every line. The date is null at start, so the first line written also
                // clears.
                g_cleanedOn = today;
                EskiLoglariSil(folder, LogSaklamaGunu(), today);
            }
        }
        QString written;
        AppendLine(QStringLiteral("AppLog"), text, folder, &written);
        if (g_appLogToErrorStream) {
            const QByteArray line = written.toUtf8() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
            std::fflush(stderr);
        }
    } catch (...) {
    }
}

void SetAppLogToErrorStream(bool on)
{
    g_appLogToErrorStream = on;
}

bool AppLogToErrorStream()
{
    return g_appLogToErrorStream;
}

bool SystemdAltindaMi()
{
    // systemd sets INVOCATION_ID for the units it runs, and JOURNAL_STREAM when their output goes
    // to the journal; either one is enough.
    return !qEnvironmentVariableIsEmpty("INVOCATION_ID") ||
           !qEnvironmentVariableIsEmpty("JOURNAL_STREAM");
}

int LogSaklamaGunu()
{
    bool ok = false;
    const int days =
        Deployment::Value(QStringLiteral("LogRetentionDays"), QStringLiteral("30")).toInt(&ok);
    // A missing, unreadable, zero or negative setting gives 30, so "0" neither turns the clearing
    // off nor deletes every earlier day.
    return ok && days > 0 ? days : 30;
}

int EskiLoglariSil(const QString &folder, int days, const QDate &today)
{
    // Other files in the folder do not match and are left alone. Groups 2, 3 and 4 are day, month
    // and two-digit year.
    static const QRegularExpression name(
        QStringLiteral("^(AppLog|EcrLog|DebugLog)(\\d{2})(\\d{2})(\\d{2})\\.txt$"));
    int removed = 0;
    const QDate oldest = today.addDays(-days);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files) {
        const QRegularExpressionMatch m = name.match(f.fileName());
        if (!m.hasMatch())
            continue;
        const QDate day(2000 + m.captured(4).toInt(), m.captured(3).toInt(), m.captured(2).toInt());
        // The age comes from the name, not from the file's time, and the limit day itself is kept:
        // on 31 March 2024 with 30 days, the file of 1 March stays and that of 29 February goes.
        // An impossible date is skipped.
        if (day.isValid() && day < oldest && QFile::remove(f.filePath()))
            ++removed;
    }
    return removed;
}

void WriteDebugLog(const QString &text)
{
    try {
        // The switch is read at every call, so a change takes effect with the next line, on a
        // worker once the snapshot carries it.
        if (!WithSession([](const SessionValues &s) { return s.DebugLogAcik; }))
            return;
        AppendLine(QStringLiteral("DebugLog"), text);
    } catch (...) {
    }
}

QString ProgramVersiyonuBicimle(int major, int minor, int release, int build)
{
    const auto twoDigits = [](int n) {
        return QString::number(n).left(2).rightJustified(2, QLatin1Char('0'));
    };
    return QStringLiteral("v") + QString::number(major) + QLatin1Char('.') + twoDigits(minor) +
           QLatin1Char('.') + twoDigits(release) + QLatin1Char('.') + twoDigits(build);
}

QString ProgramVersiyonuGetir()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(RUVO_VERSION));
    return ProgramVersiyonuBicimle(v.segmentAt(0), v.segmentAt(1), v.segmentAt(2), v.segmentAt(3));
}
