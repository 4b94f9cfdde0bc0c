#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What the till's control map says at one moment: its windows, the active,
// modal and focused ones, and each window's named controls on the screen.
class ControlMapView
{
public:
    ControlMapView() = default;
    explicit ControlMapView(QJsonObject root)
        : m_root(std::move(root))
    {
    }

    bool IsEmpty() const { return m_root.isEmpty(); }
    const QJsonObject &Root() const { return m_root; }
    QString Active() const;
    QString Modal() const;
    QString Focus() const;
    QString FocusWindow() const;
    QRect Screen() const;
    QStringList Windows() const; // names of the visible windows
    int WindowCount(const QString &window) const;
    QJsonObject Window(const QString &window) const;
    QRect Geometry(const QString &window) const;
    bool HasControl(const QString &window, const QString &control) const;
    QRect Control(const QString &window, const QString &control) const;
    QString Text(const QString &window, const QString &control) const;
    // The texts of the panels a control paints itself (a status bar).
    QStringList Panels(const QString &window, const QString &control) const;
    int Rows(const QString &window, const QString &control) const;
    // Row `row` of a grid as shown (rows below the first are as high as it).
    QRect GridRow(const QString &window, const QString &control, int row) const;
    // The cell of row `row` under the column headed `column`; empty when the
    // grid shows no such column.
    QRect GridCell(const QString &window, const QString &control, int row,
                   const QString &column) const;
    // Where a list shows the item of that text; empty when it shows none.
    QRect Item(const QString &window, const QString &control, const QString &text) const;
    // The texts of a list's shown items, in their order.
    QStringList Items(const QString &window, const QString &control) const;
    // The text of the `index`th shown row of a grid under the column headed
    // `column`; empty when there is none.
    QString CellText(const QString &window, const QString &control, int index,
                     const QString &column) const;
    // The `index`th shown item of a list; empty when it shows fewer.
    QRect Item(const QString &window, const QString &control, int index) const;
    QString Dump() const;
    // Where the item of that text is on an open popup menu; empty when none.
    QRect MenuItem(const QString &item) const;
    // Everything the map says of one control (its text metrics among them).
    QJsonObject ControlObject(const QString &window, const QString &control) const;

private:
    QJsonObject m_root;
};

// A virtual X display (Xvfb), with or without a window manager (openbox),
// the real till on it, and the real input of a cashier: keys, typed text, a
// keyboard-wedge scanner and mouse clicks, all through the X server (xdotool).
class XSession
{
public:
    struct Options
    {
        int width = 1024;
        int height = 768;
        bool windowManager = true;
    };

    XSession();
    ~XSession();

    // Starts the display (and the window manager); false with the reason.
    bool Start(const Options &options, QString &error);
    // Makes a fresh demo store in the program folder with the real tool and
    // its `options` ("--fiscal").
    bool MakeDemoStore(QString &error, const QStringList &options = {});
    bool StartTill(QString &error);
    // Starts `program` of the program folder instead, with only `arguments`:
    // a launcher that ends in the till (which then gets the control map too).
    bool StartTillThrough(const QString &program, const QStringList &arguments, QString &error);
    // Takes the till and its tools from `folder` (an installed package's) instead
    // of the build's.
    void UseProgramFolder(const QString &folder) { m_programs = folder; }
    qint64 TillProcessId() const;
    void KillTill(); // SIGKILL: none of the till's clean-up runs
    void StopTill();
    bool TillRunning() const;
    QString TillOutput();

    QString Home() const; // the program folder
    QString StorePath() const;

    ControlMapView Map() const;
    // Waits until `condition` holds for the control map (polled); false on time-out,
    // with the last map in LastMap().
    bool WaitFor(const std::function<bool(const ControlMapView &)> &condition,
                 int timeoutMs = 20000);
    bool WaitForActive(const QString &window, int timeoutMs = 20000);
    bool WaitForFocus(const QString &window, const QString &control, int timeoutMs = 20000);
    const ControlMapView &LastMap() const { return m_lastMap; }
    // Lets the till work for a while, then reads the map again.
    void Settle(int ms);

    // Input through the X server.
    bool Click(const QString &window, const QString &control);
    // A touch on row `row` of a grid as it is shown.
    bool ClickRow(const QString &window, const QString &grid, int row);
    // A touch on the cell of row `row` under the column headed `column`.
    bool ClickCell(const QString &window, const QString &grid, int row, const QString &column);
    // A touch on the item of a list shown with that text.
    bool ClickItem(const QString &window, const QString &list, const QString &text);
    // A touch on the `index`th shown item of a list.
    bool ClickItem(const QString &window, const QString &list, int index);
    // True once the window system has the window where the till thinks it is.
    // With `shift` the window only has to have its size: `shift` is then what
    // moves a point of the control map to the window's real place.
    bool WaitForPlaced(const QString &window, int timeoutMs = 10000, QPoint *shift = nullptr);
    bool ClickAt(const QPoint &point, int count = 1);
    bool RightClickAt(const QPoint &point);
    // Presses the left button at `from`, moves to `to` in steps and lets go.
    bool Drag(const QPoint &from, const QPoint &to);
    // Clicks the item of an open popup menu by its text.
    bool ClickMenuItem(const QString &text);
    // The mouse wheel over a control: a notch forward (away from the person) or back.
    bool Wheel(const QString &window, const QString &control, bool forward);
    // A key held down and let go again, for a touch made while it is held.
    bool KeyDown(const QString &key);
    bool KeyUp(const QString &key);
    bool Type(const QString &text);    // typed as a person types, without Enter
    bool Key(const QString &keys);     // key names as xdotool knows them: "Return", "ctrl+a"
    bool Scan(const QString &barcode); // every character without delay, then Enter
    // Saves a picture of the whole display as PNG under screens/ beside the test.
    QString Screenshot(const QString &name);
    // After a failed story: a screenshot, and the last control map and the
    // till's output as one more failure.
    void ReportFailure();
    bool MouseDown(const QPoint &point);
    bool MouseUp();

    // A value of the store read through its own connection.
    QVariant StoreValue(const QString &sql);
    // Starts the device stand-in `devsim` with these arguments and gives back
    // the loopback port of its READY line; 0 with the reason.
    static int StartDevsim(QProcess &sim, const QStringList &args, QString &error);
    // Runs one statement on the store while the till is down; the reason on failure.
    bool StoreExec(const QString &sql, QString &error);
    // Makes the head-office tables in that database with the real tool and names
    // it in the store's BV_SQLPARAMS TYPE_ 2 (while the till is down).
    bool UseHeadOffice(const QString &server, const QString &database, const QString &user,
                       const QString &password, QString &error);
    // Writes the till user's task number; this till's terminal name follows from it.
    QString SetTaskNumber(const QString &number);

private:
    bool ClickIn(const QString &window, const QString &control,
                 const std::function<QPoint(const ControlMapView &)> &point);
    bool RunX(const QString &program, const QStringList &args, QString *out = nullptr,
              int timeoutMs = 15000);
    QProcessEnvironment DisplayEnvironment() const;
    // The layout checks on `window` once it has the input, with a picture of
    // the screen; once per look of the window (its controls and captions).
    void AuditLayout(const QString &window);
    QString Binary(const QString &name) const;

    Options m_options;
    QTemporaryDir m_dir;
    QString m_display;
    QString m_programs;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_wm;
    std::unique_ptr<QProcess> m_till;
    QString m_tillOutput;
    ControlMapView m_lastMap;
    QSet<QString> m_auditedLooks;
    QHash<QString, int> m_auditsOf;
    int m_audits = 0;
};
