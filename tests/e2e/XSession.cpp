/*
 * Runs the till on a virtual X display of its own and works it from outside, as a cashier would.
 * Start brings up Xvfb and, if asked for, openbox; then a store is made and the till is started
 * with a path for its control map, a JSON file that tells which windows and controls are on the
 * screen. WaitFor reads that file again and again, and the click methods take their positions from
 * the map it found, kept in m_lastMap. The clicks and keys go through xdotool, so the till gets
 * them from the X server. Windows that a test waits for or clicks in are also checked for layout
 * errors on the way. The destructor ends the processes and whatever else still names the session's
 * folder.
 */
#include "XSession.h"

#include <algorithm>

#include <csignal>
#include <iostream>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include "LayoutAudit.h"

namespace {

QRect RectOf(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 4)
        return {};
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
}

// The key name xdotool sends for a character a scanner types.
QString KeyName(QChar c)
{
    // ASCII letters and digits are their own key names; punctuation needs the X name from the
    // table below. The limit of 128 keeps letters such as "ş" out.
    if (c.isLetterOrNumber() && c.unicode() < 128)
        return QString(c);
    switch (c.unicode()) {
    case '*':
        return QStringLiteral("asterisk");
    case '-':
        return QStringLiteral("minus");
    case '.':
        return QStringLiteral("period");
    case ',':
        return QStringLiteral("comma");
    case '/':
        return QStringLiteral("slash");
    case ' ':
        return QStringLiteral("space");
    case '+':
        return QStringLiteral("plus");
    // The characters of an address, as a QR scanner types them.
    case ':':
        return QStringLiteral("colon");
    case '#':
        return QStringLiteral("numbersign");
    case '?':
        return QStringLiteral("question");
    case '=':
        return QStringLiteral("equal");
    case '&':
        return QStringLiteral("ampersand");
    case '_':
        return QStringLiteral("underscore");
    default:
        // An empty name means that the character cannot be sent, and Scan then refuses the whole
        // code.
        return QString();
    }
}

// Ends a process and gives up the pointer, so a second call finds null and returns. With `kill`
// the process gets no chance to tidy up; without it, it is asked to end first.
void Finish(std::unique_ptr<QProcess> &p, bool kill)
{
    if (!p)
        return;
    if (p->state() != QProcess::NotRunning) {
        if (kill)
            p->kill();
        else
            p->terminate();
        // A process that ignores the request for ten seconds is killed. The second wait lets it be
        // collected before the QProcess object is destroyed.
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    p.reset();
}

// What the till started (its fiscal server) lives on when the till is
// killed: nothing that uses the session's folder may outlive the session.
void KillLeftovers(const QString &folder)
{
    // The arguments in a /proc command line are raw bytes, so the path is compared in the file
    // system's encoding and not as a QString.
    const QByteArray mark = QFile::encodeName(folder);
    const qint64 self = QCoreApplication::applicationPid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        // Entries of /proc that are not numbers are no processes. The test's own process is left
        // out, so that it cannot end itself if its arguments name the folder.
        if (!ok || pid == self)
            continue;
        QFile cmdline(proc.filePath(entry + QStringLiteral("/cmdline")));
        // A process that has ended since the listing has no file to open any more and is passed
        // over.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(mark))
            ::kill(pid_t(pid), SIGKILL);
    }
}

} // namespace

// ---------------------------------------------------------------------------

QString ControlMapView::Active() const
{
    // This and the other readers of the view answer for missing entries too, with an empty string,
    // rectangle or object. A condition can therefore ask for a window that is not open yet without
    // testing for it first.
    return m_root.value(QStringLiteral("active")).toString();
}

QString ControlMapView::Modal() const
{
    return m_root.value(QStringLiteral("modal")).toString();
}

QString ControlMapView::Focus() const
{
    return m_root.value(QStringLiteral("focus")).toString();
}

QString ControlMapView::FocusWindow() const
{
    return m_root.value(QStringLiteral("focusWindow")).toString();
}

QRect ControlMapView::Screen() const
{
    return RectOf(m_root.value(QStringLiteral("screen")));
}

QStringList ControlMapView::Windows() const
{
    QStringList names;
    for (const QJsonValue &w : m_root.value(QStringLiteral("windows")).toArray())
        names.append(w.toObject().value(QStringLiteral("name")).toString());
    return names;
}

int ControlMapView::WindowCount(const QString &window) const
{
    // Tells whether a window is open more than once, which Window() cannot show because it returns
    // the first of that name.
    return int(Windows().count(window));
}

QJsonObject ControlMapView::Window(const QString &window) const
{
    for (const QJsonValue &w : m_root.value(QStringLiteral("windows")).toArray()) {
        if (w.toObject().value(QStringLiteral("name")).toString() == window)
            return w.toObject();
    }
    return {};
}

QRect ControlMapView::Geometry(const QString &window) const
{
    return RectOf(Window(window).value(QStringLiteral("frame")));
}

QJsonObject ControlMapView::ControlObject(const QString &window, const QString &control) const
{
    return Window(window).value(QStringLiteral("controls")).toObject().value(control).toObject();
}

bool ControlMapView::HasControl(const QString &window, const QString &control) const
{
    // Counts as present when the map has a non-empty object under the name; size and visibility
    // are not looked at.
    return !ControlObject(window, control).isEmpty();
}

QRect ControlMapView::Control(const QString &window, const QString &control) const
{
    return RectOf(ControlObject(window, control).value(QStringLiteral("r")));
}

QString ControlMapView::Text(const QString &window, const QString &control) const
{
    return ControlObject(window, control).value(QStringLiteral("text")).toString();
}

QStringList ControlMapView::Panels(const QString &window, const QString &control) const
{
    QStringList panels;
    const QJsonArray texts =
        ControlObject(window, control).value(QStringLiteral("panels")).toArray();
    for (qsizetype i = 0; i < texts.size(); ++i)
        panels << texts.at(i).toString();
    return panels;
}

int ControlMapView::Rows(const QString &window, const QString &control) const
{
    // -1 means that the control is missing or reports no rows, unlike 0, which the map gives for
    // an empty grid.
    return ControlObject(window, control).value(QStringLiteral("rows")).toInt(-1);
}

QRect ControlMapView::GridRow(const QString &window, const QString &control, int row) const
{
    // The map holds the rectangle of the first row, and the others are worked out from its height:
    // with row 0 at y 100 and 20 high, row 3 is at y 160. The row number is not compared with
    // Rows(), so the caller must ask for a row that is on the screen.
    const QRect first = RectOf(ControlObject(window, control).value(QStringLiteral("row0")));
    return first.isValid() ? first.translated(0, row * first.height()) : QRect();
}

QRect ControlMapView::GridCell(const QString &window, const QString &control, int row,
                               const QString &column) const
{
    const QRect line = GridRow(window, control, row);
    for (const QJsonValue &v :
         ControlObject(window, control).value(QStringLiteral("sections")).toArray()) {
        const QJsonObject s = v.toObject();
        // A column is found by its exact header text, and its x counts from the left edge of the
        // row: with the row at 40 and a section at 120, the cell starts at 160.
        if (line.isValid() && s.value(QStringLiteral("text")).toString() == column)
            return QRect(line.left() + s.value(QStringLiteral("x")).toInt(), line.top(),
                         s.value(QStringLiteral("w")).toInt(), line.height());
    }
    return {};
}

QRect ControlMapView::Item(const QString &window, const QString &control, const QString &text) const
{
    for (const QJsonValue &v :
         ControlObject(window, control).value(QStringLiteral("items")).toArray()) {
        // The first entry with exactly this text is taken. An entry further down with the same
        // text can be reached by its index.
        if (v.toObject().value(QStringLiteral("text")).toString() == text)
            return RectOf(v.toObject().value(QStringLiteral("r")));
    }
    return {};
}

QStringList ControlMapView::Items(const QString &window, const QString &control) const
{
    QStringList texts;
    for (const QJsonValue &v :
         ControlObject(window, control).value(QStringLiteral("items")).toArray())
        texts << v.toObject().value(QStringLiteral("text")).toString();
    return texts;
}

// An index outside the list and an unknown column both give an empty string, which is also what an
// empty cell gives.
QString ControlMapView::CellText(const QString &window, const QString &control, int index,
                                 const QString &column) const
{
    const QJsonArray items =
        ControlObject(window, control).value(QStringLiteral("items")).toArray();
    return index >= 0 && index < items.size() ? items.at(index)
                                                    .toObject()
                                                    .value(QStringLiteral("cells"))
                                                    .toObject()
                                                    .value(column)
                                                    .toString()
                                              : QString();
}

QRect ControlMapView::Item(const QString &window, const QString &control, int index) const
{
    const QJsonArray items =
        ControlObject(window, control).value(QStringLiteral("items")).toArray();
    return index >= 0 && index < items.size()
               ? RectOf(items.at(index).toObject().value(QStringLiteral("r")))
               : QRect();
}

// An open menu is a window of class QMenu in the map, and its entries are listed like controls.
// The first open menu that has the entry answers, whichever window opened it.
QRect ControlMapView::MenuItem(const QString &item) const
{
    for (const QJsonValue &v : m_root.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject w = v.toObject();
        const QJsonObject controls = w.value(QStringLiteral("controls")).toObject();
        if (w.value(QStringLiteral("class")).toString() == QLatin1String("QMenu") &&
            controls.contains(item))
            return RectOf(controls.value(item).toObject().value(QStringLiteral("r")));
    }
    return {};
}

QString ControlMapView::Dump() const
{
    QStringList lines;
    lines << QStringLiteral("active=%1 modal=%2 focus=%3/%4")
                 .arg(Active(), Modal(), FocusWindow(), Focus());
    for (const QJsonValue &v : m_root.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject w = v.toObject();
        const QRect g = RectOf(w.value(QStringLiteral("frame")));
        QStringList texts;
        const QJsonObject controls = w.value(QStringLiteral("controls")).toObject();
        for (auto it = controls.begin(); it != controls.end(); ++it) {
            const QString text = it.value().toObject().value(QStringLiteral("text")).toString();
            // Of the controls just the message labels and the entry field are printed. They tell
            // best where a story stopped, and the whole map would bury them.
            if (it.key().startsWith(QLatin1String("lbMessage")) ||
                it.key() == QLatin1String("edtEntrance"))
                texts << it.key() + QLatin1Char('=') + text;
        }
        lines << QStringLiteral("  %1 (%2) %3,%4 %5x%6 %7")
                     .arg(w.value(QStringLiteral("name")).toString(),
                          w.value(QStringLiteral("class")).toString())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(texts.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------

XSession::XSession() = default;

// The till goes first, while its display still exists, then the window manager and last the X
// server. The search for leftovers has to run in this body, because it needs the path while m_dir
// is still alive.
XSession::~XSession()
{
    Finish(m_till, true);
    Finish(m_wm, false);
    Finish(m_xvfb, false);
    if (m_dir.isValid())
        KillLeftovers(m_dir.path());
}

QString XSession::Binary(const QString &name) const
{
    // A folder set in m_programs wins; otherwise the programs are looked for in bin, two levels
    // above the test's own folder.
    if (!m_programs.isEmpty())
        return QDir(m_programs).absoluteFilePath(name);
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../../bin/") + name);
}

QString XSession::Home() const
{
    return m_dir.filePath(QStringLiteral("home"));
}

QString XSession::StorePath() const
{
    return QDir(Home()).filePath(QStringLiteral("Store.db"));
}

// The environment for everything that runs on the virtual display. m_display must be known, so
// this is of use once Start has read the number from Xvfb.
QProcessEnvironment XSession::DisplayEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Configuration, runtime files and home all lead into the session's folder, so a run neither
    // reads nor changes the settings of the person who starts the tests.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("user")));
    // Values inherited from the developer's desktop would change the result: a scale factor, for
    // one, would move and resize the controls.
    env.remove(QStringLiteral("BREVONRUVO_HOME"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Returns false with a message in `error` at the first step that fails. What was started before
// that stays in its member and is ended by the destructor.
bool XSession::Start(const Options &options, QString &error)
{
    m_options = options;
    // Looks for the tools before anything is started, so that a missing package shows up as a
    // clear message and not as a click that fails later.
    for (const char *tool : {"Xvfb", "xdotool", "xprop", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            error = QStringLiteral("%1 is not installed (scripts/install-deps installs it)")
                        .arg(QString::fromLatin1(tool));
            return false;
        }
    }
    if (options.windowManager &&
        QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        error = QStringLiteral("openbox is not installed (scripts/install-deps installs it)");
        return false;
    }
    QDir root(m_dir.path());
    for (const char *folder : {"config", "run", "user", "home"})
        root.mkpath(QString::fromLatin1(folder));
    // The runtime folder must belong to its user alone; Qt complains about wider permissions on
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Xvfb picks a free display itself and tells its number on standard output.
    m_xvfb = std::make_unique<QProcess>();
    // The display number comes on standard output, so warnings on standard error must not be mixed
    // into it. They are read separately for the error message.
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    // With -noreset the server keeps its state when the last client leaves. Without it the display
    // would be reset between two short calls of xdotool or xprop if nothing else were connected.
    m_xvfb->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(options.width).arg(options.height),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QByteArray number;
    QElapsedTimer t;
    t.start();
    // The number may arrive in pieces, so the loop reads up to the line end. It gives up after 20
    // seconds, or at once when Xvfb has ended.
    while (!number.contains('\n') && t.elapsed() < 20000 &&
           m_xvfb->state() != QProcess::NotRunning) {
        m_xvfb->waitForReadyRead(200);
        number += m_xvfb->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        error = QStringLiteral("Xvfb did not start: ") +
                QString::fromUtf8(m_xvfb->readAllStandardError());
        return false;
    }
    // The line end is trimmed off: "99\n" becomes the display ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    if (options.windowManager) {
        m_wm = std::make_unique<QProcess>();
        m_wm->setProcessEnvironment(DisplayEnvironment());
        m_wm->setProcessChannelMode(QProcess::MergedChannels);
        m_wm->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        bool ready = false;
        // The manager counts as ready when the root window carries the property by which window
        // managers announce themselves. Until then xprop prints no window id, and the question is
        // repeated every 100 ms for up to 20 seconds.
        for (t.restart(); !ready && t.elapsed() < 20000; QThread::msleep(100)) {
            QString out;
            ready =
                RunX(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &out) &&
                out.contains(QLatin1String("window id"));
        }
        if (!ready) {
            error = QStringLiteral("openbox did not start: ") + QString::fromUtf8(m_wm->readAll());
            return false;
        }
    }
    return true;
}

// Fills Home() with the demo store by running the database tool to its end. It has to come before
// StartTill, which opens the same folder; --force is passed so that an existing store does not
// stop it.
bool XSession::MakeDemoStore(QString &error, const QStringList &options)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(Binary(QStringLiteral("BrevonRuvoDb")),
               QStringList{QStringLiteral("demo"), QStringLiteral("--home"), Home(),
                           QStringLiteral("--force")} +
                   options);
    // An exit code other than 0 counts as failure as well as a timeout, and the tool's merged
    // output becomes the message.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        error = QStringLiteral("BrevonRuvoDb demo failed: ") + QString::fromUtf8(tool.readAll());
        return false;
    }
    return true;
}

bool XSession::StartTill(QString &error)
{
    return StartTillThrough(QStringLiteral("BrevonRuvo"), {QStringLiteral("--home"), Home()},
                            error);
}

bool XSession::StartTillThrough(const QString &program, const QStringList &arguments,
                                QString &error)
{
    // The map of an earlier till would still show its windows, and a wait could be satisfied by
    // them before the new till has drawn anything. Both the file and the copy in memory are
    // dropped.
    QFile::remove(m_dir.filePath(QStringLiteral("map.json")));
    m_lastMap = ControlMapView();
    m_till = std::make_unique<QProcess>();
    m_till->setProcessEnvironment(DisplayEnvironment());
    m_till->setProcessChannelMode(QProcess::MergedChannels);
    m_till->setWorkingDirectory(m_dir.path());
    // The map option is added after the caller's arguments, so a program started in place of the
    // till has to accept or pass on --control-map.
    m_till->start(Binary(program),
                  arguments + QStringList{QStringLiteral("--control-map"),
                                          m_dir.filePath(QStringLiteral("map.json"))});
    // This waits for the process to exist and no longer. Whether a window is up is for
    // WaitForActive to find out.
    if (!m_till->waitForStarted(20000)) {
        error = QStringLiteral("the till did not start: ") + m_till->errorString();
        return false;
    }
    return true;
}

// Ends the till abruptly, as a power cut would. The output is collected first, because Finish
// destroys the process object that holds it.
void XSession::KillTill()
{
    if (m_till)
        m_tillOutput += QString::fromUtf8(m_till->readAll());
    Finish(m_till, true);
}

// Asks the till to end and gives it the ten seconds of Finish before it is killed.
void XSession::StopTill()
{
    if (m_till)
        m_tillOutput += QString::fromUtf8(m_till->readAll());
    Finish(m_till, false);
}

qint64 XSession::TillProcessId() const
{
    // 0 stands for no till; QProcess gives 0 as well when its process is not running.
    return m_till ? m_till->processId() : 0;
}

bool XSession::TillRunning() const
{
    if (!m_till)
        return false;
    // Without an event loop QProcess learns of the end only when asked to wait.
    if (m_till->state() == QProcess::Running)
        m_till->waitForFinished(0);
    return m_till->state() == QProcess::Running;
}

// readAll hands out a piece of output once, so the pieces are gathered in m_tillOutput. The text
// covers the tills of this session, also those already stopped.
QString XSession::TillOutput()
{
    if (m_till)
        m_tillOutput += QString::fromUtf8(m_till->readAll());
    return m_tillOutput;
}

ControlMapView XSession::Map() const
{
    QFile f(m_dir.filePath(QStringLiteral("map.json")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A file that is missing or caught half written gives an empty view, since text that does not
    // parse has no object. WaitFor takes that as "not yet" and reads again.
    return ControlMapView(QJsonDocument::fromJson(f.readAll()).object());
}

// Polls the map until the condition holds. On success m_lastMap is the very map that met it, and
// the click methods rely on that for their positions.
bool XSession::WaitFor(const std::function<bool(const ControlMapView &)> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The condition is tried before the till is checked and before the time is compared. A last
    // map written just before the till ended still counts, and a timeout of 0 still gives one
    // look.
    do {
        const ControlMapView map = Map();
        if (!map.IsEmpty()) {
            m_lastMap = map;
            if (condition(map))
                return true;
        }
        // A till that has ended will not write another map, so there is no point in waiting for
        // the rest of the time.
        if (!TillRunning())
            return false;
        QThread::msleep(50);
    } while (t.elapsed() < timeoutMs);
    return false;
}

// Waits, then takes the newest map. An unreadable one leaves m_lastMap as it was, so the caller
// still has positions to work with.
void XSession::Settle(int ms)
{
    QThread::msleep(ms);
    const ControlMapView map = Map();
    if (!map.IsEmpty())
        m_lastMap = map;
}

bool XSession::WaitForActive(const QString &window, int timeoutMs)
{
    if (!WaitFor([&](const ControlMapView &m) { return m.Active() == window; }, timeoutMs))
        return false;
    // The layout check hangs on the waits, so a story covers the windows it passes through without
    // asking for it. It can add failures to the test, but the wait still returns true.
    AuditLayout(window);
    return true;
}

bool XSession::WaitForFocus(const QString &window, const QString &control, int timeoutMs)
{
    if (!WaitFor(
            [&](const ControlMapView &m) {
                // The active window and the window with the focus are compared separately, because
                // the map reports them as two values and a control name may occur in several
                // windows.
                return m.Active() == window && m.FocusWindow() == window && m.Focus() == control;
            },
            timeoutMs))
        return false;
    AuditLayout(window);
    return true;
}

// Checks a window once for each look, that is, for each set of controls and captions. It may take
// more than a second, and its findings are reported to the test directly.
void XSession::AuditLayout(const QString &window)
{
    // A window whose captions change with every scan would be checked without
    // end; a few of its looks tell as much.
    constexpr int kLooksPerWindow = 3;
    // Kept because the Settle calls below replace m_lastMap.
    const ControlMapView seen = m_lastMap;
    QStringList look{window};
    const QJsonObject controls = seen.Window(window).value(QStringLiteral("controls")).toObject();
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        look << it.key();
        const QString kind = it.value().toObject().value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("label") || kind == QLatin1String("key"))
            look << it.value().toObject().value(QStringLiteral("text")).toString();
    }
    // The separator keeps neighbouring names apart: without it "ab" and "c" would give the same
    // key as "a" and "bc".
    const QString key = look.join(QChar(0x1f));
    if (m_auditedLooks.contains(key) || m_auditsOf.value(window) >= kLooksPerWindow)
        return;
    // Noted before the check, so a look counts as seen even if the window closes before it could
    // be judged.
    m_auditedLooks.insert(key);
    // The last layout steps of a window come a moment after it takes the input.
    Settle(300);
    ControlMapView now = m_lastMap;
    QList<LayoutAudit::Finding> findings = LayoutAudit::Audit(now.Root(), window);
    // A window being moved or grown by the window manager can be caught half
    // way: a failing look is judged again once it has had time to settle.
    const bool failing = std::any_of(findings.begin(), findings.end(),
                                     [](const auto &f) { return LayoutAudit::Fails(f.check); });
    // Worth a second try just while the window is still in front; the findings are replaced only
    // if it is there after the wait as well.
    if (failing && now.Active() == window) {
        Settle(1000);
        if (m_lastMap.Active() == window) {
            now = m_lastMap;
            findings = LayoutAudit::Audit(now.Root(), window);
        }
    }
    m_lastMap = seen; // the caller goes on from the map it waited for
    // The window went away meanwhile, and a picture would show another one. Nothing is reported,
    // and the look is not counted against the limit for this window.
    if (now.Active() != window)
        return;
    ++m_auditsOf[window];
    // The number is padded to two digits, giving names such as audit-01 and audit-02, so the
    // pictures sort in the order of the story.
    const QString picture = Screenshot(
        QStringLiteral("audit-%1-%2").arg(++m_audits, 2, 10, QLatin1Char('0')).arg(window));
    QFile log(QFileInfo(picture).dir().filePath(QStringLiteral("layout-audit.txt")));
    const bool logged = log.open(QIODevice::Append | QIODevice::Text);
    for (const LayoutAudit::Finding &f : findings) {
        const QString line = LayoutAudit::Describe(f, now.Root());
        if (logged)
            log.write((line + QLatin1Char('\n')).toUtf8());
        // ADD_FAILURE does not stop the test, so the remaining findings are written too and the
        // story goes on.
        if (LayoutAudit::Fails(f.check))
            ADD_FAILURE() << "layout: " << line.toStdString()
                          << "\n  picture: " << picture.toStdString();
        else
            std::cout << "[layout] " << line.toStdString() << std::endl;
    }
}

// Runs a program on the virtual display to its end. A timeout is added to the test as a failure;
// an exit code other than 0 just gives false, so that a caller such as the wait for openbox may
// try again.
bool XSession::RunX(const QString &program, const QStringList &args, QString *out, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(DisplayEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Also reached when the program could not be started, since there is then no end to wait for.
    // `out` keeps its old value in this case.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString()
                      << " did not finish";
        return false;
    }
    const QString output = QString::fromUtf8(p.readAll());
    if (out)
        *out = output;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool XSession::Click(const QString &window, const QString &control)
{
    // The position is passed as a function and not as a point: ClickIn calls it after the window
    // has settled, when the control may have moved.
    return ClickIn(window, control,
                   [&](const ControlMapView &m) { return m.Control(window, control).center(); });
}

bool XSession::ClickRow(const QString &window, const QString &grid, int row)
{
    return ClickIn(window, grid,
                   [&](const ControlMapView &m) { return m.GridRow(window, grid, row).center(); });
}

bool XSession::ClickCell(const QString &window, const QString &grid, int row, const QString &column)
{
    return ClickIn(window, grid, [&](const ControlMapView &m) {
        return m.GridCell(window, grid, row, column).center();
    });
}

bool XSession::ClickItem(const QString &window, const QString &list, const QString &text)
{
    // A list can fill later than its window opens, so the entry is waited for first. ClickIn then
    // works out its place again from the newer map.
    if (!WaitFor([&](const ControlMapView &m) { return !m.Item(window, list, text).isEmpty(); },
                 10000)) {
        ADD_FAILURE() << list.toStdString() << " of " << window.toStdString() << " shows no "
                      << text.toStdString();
        return false;
    }
    return ClickIn(window, list,
                   [&](const ControlMapView &m) { return m.Item(window, list, text).center(); });
}

bool XSession::ClickItem(const QString &window, const QString &list, int index)
{
    // No wait for the entry here, unlike the search by text: the list must already have an entry
    // at this index.
    return ClickIn(window, list,
                   [&](const ControlMapView &m) { return m.Item(window, list, index).center(); });
}

// The common way of a click: wait for the window and control, let the drawing finish, find the
// real place of the window, check the layout, and then click. `point` gives a position in the
// till's coordinates, and the shift is added to it.
bool XSession::ClickIn(const QString &window, const QString &control,
                       const std::function<QPoint(const ControlMapView &)> &point)
{
    const auto ready = [&](const ControlMapView &m) {
        return m.Active() == window && m.HasControl(window, control);
    };
    if (!WaitFor(ready, 10000)) {
        ADD_FAILURE() << "no " << control.toStdString() << " on an active " << window.toStdString();
        return false;
    }
    // A person's finger comes a moment after the window: it is drawn by then.
    Settle(250);
    QPoint shift;
    if (!WaitForPlaced(window, 10000, &shift))
        return false;
    // The check comes before the click, which may close the window.
    AuditLayout(window);
    // The map has been read anew since the first wait, so the window may have lost its place in
    // front or the control may be gone. A click now would hit whatever took its place.
    if (!ready(m_lastMap)) {
        ADD_FAILURE() << window.toStdString() << " is no longer active";
        return false;
    }
    return ClickAt(point(m_lastMap) + shift);
}

// Waits until the X server and the till agree on the window. With `shift` the sizes have to match
// and the difference in position is handed back; without it the position has to match as well.
bool XSession::WaitForPlaced(const QString &window, int timeoutMs, QPoint *shift)
{
    QElapsedTimer t;
    t.start();
    QRect real;
    QRect thought;
    QString out;
    do {
        const QJsonObject w = m_lastMap.Window(window);
        const QString wid = w.value(QStringLiteral("wid")).toString();
        if (wid.isEmpty())
            return true; // not a native window of its own: nothing to ask
        // The control rectangles are worked out from where the till maps its
        // window's corner. Under a window manager that can stay the place the
        // window had before the manager framed it, though the window is drawn
        // where it is: what a finger touches is the window's real place.
        thought = RectOf(w.value(QStringLiteral("origin")));
        if (!thought.isValid())
            thought = RectOf(w.value(QStringLiteral("geometry")));
        // Asks the X server itself where the window is. If the call fails, for example because the
        // window has just closed, the loop reads the map again and retries.
        if (RunX(QStringLiteral("xwininfo"), {QStringLiteral("-id"), wid}, &out)) {
            static const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
            static const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
            static const QRegularExpression wd(QStringLiteral("Width:\\s+(\\d+)"));
            static const QRegularExpression ht(QStringLiteral("Height:\\s+(\\d+)"));
            real = QRect(x.match(out).captured(1).toInt(), y.match(out).captured(1).toInt(),
                         wd.match(out).captured(1).toInt(), ht.match(out).captured(1).toInt());
            // Example: the till places a window at 100,80 and the server finds it at 101,104 with
            // the same size; the shift is then 1,24. Different sizes mean that a resize is still
            // under way, and no shift could correct that.
            if (real.size() == thought.size() && (shift || real == thought)) {
                if (shift)
                    *shift = real.topLeft() - thought.topLeft();
                return true;
            }
        }
        // Settle takes a new map too, so the next round compares fresh values on both sides.
        Settle(100);
    } while (t.elapsed() < timeoutMs);
    ADD_FAILURE() << window.toStdString() << " is at " << real.x() << "," << real.y() << " "
                  << real.width() << "x" << real.height() << " on the screen, the till thinks "
                  << thought.x() << "," << thought.y() << " " << thought.width() << "x"
                  << thought.height() << "\n"
                  << out.toStdString();
    return false;
}

// Clicks with the left button at a point of the screen. The repeats follow without a delay, so a
// count of 2 arrives as a double click.
bool XSession::ClickAt(const QPoint &point, int count)
{
    return RunX(QStringLiteral("xdotool"),
                // No --sync: it waits for ever when the pointer is there already;
                // the server takes the move before the click anyway.
                {QStringLiteral("mousemove"), QString::number(point.x()),
                 QString::number(point.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                 QString::number(count), QStringLiteral("--delay"), QStringLiteral("0"),
                 QStringLiteral("1")});
}

bool XSession::RightClickAt(const QPoint &point)
{
    return RunX(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(point.x()),
                 QString::number(point.y()), QStringLiteral("click"), QStringLiteral("3")});
}

bool XSession::Drag(const QPoint &from, const QPoint &to)
{
    QStringList args{QStringLiteral("mousemove"), QString::number(from.x()),
                     QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
    // A hand moves through the points between; a jump would not be a drag.
    for (int step = 1; step <= 4; ++step) {
        // From 0 to 100 the pointer stops at 25, 50, 75 and 100; the fourth step lands exactly on
        // `to`.
        const QPoint p = from + (to - from) * step / 4;
        args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
             << QString::number(p.x()) << QString::number(p.y());
    }
    args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup")
         << QStringLiteral("1");
    return RunX(QStringLiteral("xdotool"), args);
}

bool XSession::ClickMenuItem(const QString &text)
{
    if (!WaitFor([&](const ControlMapView &m) { return !m.MenuItem(text).isEmpty(); }, 10000)) {
        ADD_FAILURE() << "no open menu offers " << text.toStdString();
        return false;
    }
    Settle(250);
    // Read again after the pause. If the menu has closed by then, the rectangle is empty and
    // nothing is clicked.
    const QRect item = m_lastMap.MenuItem(text);
    return !item.isEmpty() && ClickAt(item.center());
}

// Leaves the button down. MouseUp has to follow, or later clicks would start with the button
// already held.
bool XSession::MouseDown(const QPoint &point)
{
    return RunX(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(point.x()),
                 QString::number(point.y()), QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool XSession::MouseUp()
{
    return RunX(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool XSession::Type(const QString &text)
{
    // The "--" ends the options, so a text that starts with a minus sign is typed and not read as
    // one.
    return RunX(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                            QStringLiteral("20"), QStringLiteral("--"), text});
}

// Turns the wheel by one notch over the middle of a control. X reports the wheel as buttons: 4 for
// forward, 5 for backward. The window need not be the active one.
bool XSession::Wheel(const QString &window, const QString &control, bool forward)
{
    if (!WaitFor([&](const ControlMapView &m) { return m.HasControl(window, control); }, 10000))
        return false;
    QPoint shift;
    if (!WaitForPlaced(window, 10000, &shift))
        return false;
    const QPoint p = m_lastMap.Control(window, control).center() + shift;
    return RunX(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                 QStringLiteral("click"), forward ? QStringLiteral("4") : QStringLiteral("5")});
}

// Holds a key down until KeyUp is called with the same name.
bool XSession::KeyDown(const QString &key)
{
    return RunX(QStringLiteral("xdotool"), {QStringLiteral("keydown"), key});
}

bool XSession::KeyUp(const QString &key)
{
    return RunX(QStringLiteral("xdotool"), {QStringLiteral("keyup"), key});
}

bool XSession::Key(const QString &keys)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")};
    // Blanks separate the keys: "Tab Tab Return" is three presses in that order, and extra blanks
    // are ignored.
    args << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return RunX(QStringLiteral("xdotool"), args);
}

// Types a code as a scanner does: the keys without a delay between them, then Return. "12-5" is
// sent as 1, 2, minus, 5, Return.
bool XSession::Scan(const QString &barcode)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
    for (const QChar c : barcode) {
        const QString name = KeyName(c);
        // The code is translated in full before anything is sent, so one character without a key
        // name leaves the till untouched.
        if (name.isEmpty())
            return false;
        args << name;
    }
    args << QStringLiteral("Return");
    return RunX(QStringLiteral("xdotool"), args);
}

// Adds a picture, the last map and the till's output to the test's failure. The map is the one
// last read by a wait, so it can be a little older than the picture.
void XSession::ReportFailure()
{
    Screenshot(QStringLiteral("failure"));
    ADD_FAILURE() << "last control map:\n"
                  << m_lastMap.Dump().toStdString() << "\ntill output:\n"
                  << TillOutput().toStdString();
}

QString XSession::Screenshot(const QString &name)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString folder = QDir::current().filePath(QStringLiteral("screens"));
    if (info) {
        // Parameterised tests have slashes in their names, and those would make further folders,
        // so they become underscores.
        folder +=
            QLatin1Char('/') +
            QString::fromUtf8(info->test_suite_name()).replace(QLatin1Char('/'), QLatin1Char('_')) +
            QLatin1Char('.') +
            QString::fromUtf8(info->name()).replace(QLatin1Char('/'), QLatin1Char('_'));
    }
    // A story's folder holds what its latest run saw, not an earlier run's.
    static QSet<QString> cleared;
    // The set lives as long as the test program. A folder is emptied at its first picture and then
    // left alone, or each picture would delete the one before.
    if (!cleared.contains(folder)) {
        cleared.insert(folder);
        QDir(folder).removeRecursively();
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    // The whole root window is taken, so the picture also shows other windows that lie over the
    // one in question.
    RunX(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path},
         nullptr, 30000);
    return path;
}

// Reads the first column of the first row from the till's store. A store that cannot be opened
// gives an invalid QVariant; a query that fails or finds no row gives a text that starts with
// "error: ".
QVariant XSession::StoreValue(const QString &sql)
{
    // A name of its own for each call keeps this connection apart from others in the test program.
    const QString name = QUuid::createUuid().toString();
    QVariant value;
    {
        // The block is needed: the database and query objects must be gone before removeDatabase,
        // or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(StorePath());
        // The till may be writing at the same moment. Reading alone cannot disturb its data, and a
        // locked store is retried for up to five seconds.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
            else
                value = QStringLiteral("error: ") + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// Runs one statement that changes the store, with the same short-lived connection as StoreValue
// but open for writing. On failure `error` holds the database's message; on success it is left
// untouched.
bool XSession::StoreExec(const QString &sql, QString &error)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(StorePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                error = q.lastError().text();
        } else {
            error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Creates the head office database with the tool and then points the store's connection row at it.
// The store must exist already, and the tool must succeed before the row is changed.
bool XSession::UseHeadOffice(const QString &server, const QString &database, const QString &user,
                             const QString &password, QString &error)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(Binary(QStringLiteral("BrevonRuvoDb")),
               {QStringLiteral("create"), QStringLiteral("--head-office"),
                QStringLiteral("--server"), server, QStringLiteral("--database"), database,
                QStringLiteral("--user"), user, QStringLiteral("--password"), password});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        error = QStringLiteral("BrevonRuvoDb create --head-office failed: ") +
                QString::fromUtf8(tool.readAll());
        return false;
    }
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(StorePath());
        if (db.open()) {
            QSqlQuery q(db);
            // The tests' head office lets its user in without a password.
            ok =
                q.prepare(QStringLiteral("UPDATE BV_SQLPARAMS SET SQLSRVNAME = ?, SQLDBNAME = ?, "
                                         "SQLUSERNAME = ?, SQLUSERPWD = 'unused' WHERE TYPE_ = 2"));
            // The values are bound by position and must follow the order of the question marks.
            q.addBindValue(server);
            q.addBindValue(database);
            q.addBindValue(user);
            // Exactly one row must change. If the store has no row of type 2 the statement runs
            // without an SQL error, and this count is what turns it into a failure.
            ok = ok && q.exec() && q.numRowsAffected() == 1;
            if (!ok)
                error = QStringLiteral("BV_SQLPARAMS: ") + q.lastError().text();
        } else {
            error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Writes the number into the settings file below the folder that DisplayEnvironment passes as
// XDG_CONFIG_HOME. Returns the matching station name: the host name alone for "0", and the host
// name with ".2" added for "2".
QString XSession::SetTaskNumber(const QString &number)
{
    QSettings registry(m_dir.filePath(QStringLiteral("config/Brevon Ruvo/BrevonRuvo.ini")),
                       QSettings::IniFormat);
    registry.setValue(QStringLiteral("SOFTWARE/Brevon Ruvo/CLIENTTASKNUMBER"), number);
    return number == QLatin1String("0") ? QSysInfo::machineHostName()
                                        : QSysInfo::machineHostName() + QLatin1Char('.') + number;
}

// Starts the device simulator and returns its port, or 0 with a message in `error`. The process
// object belongs to the caller, who has to keep it for as long as the devices are needed.
int XSession::StartDevsim(QProcess &sim, const QStringList &args, QString &error)
{
    sim.setProgram(QDir(QCoreApplication::applicationDirPath())
                       .absoluteFilePath(QStringLiteral("../../bin/devsim")));
    sim.setArguments(args);
    sim.start();
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Waits for the first full line, for ten seconds at most, and stops early if the simulator has
    // ended.
    while (!out.contains('\n') && clock.elapsed() < 10000 && sim.state() != QProcess::NotRunning) {
        sim.waitForReadyRead(100);
        out += sim.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("READY 127.0.0.1:")) {
        error = QStringLiteral("devsim did not start: ") + QString::fromUtf8(out);
        return 0;
    }
    // The prefix tested above is 16 characters long, so the rest of the line is the port. Text
    // that is no number gives 0, the same as a failed start.
    return line.mid(16).toInt();
}
