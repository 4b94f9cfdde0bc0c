#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Checks one window of a control map for what a cashier would see wrong:
// controls over each other, cut by their holder or outside the window, a
// window off the screen, text wider than its control at its font, a dialog
// without a visible title or away from the middle of its owner, fonts that do
// not grow with the screen.
namespace LayoutAudit {

enum class Check {
    Overlap,       // two visible siblings overlap
    OutsideWindow, // a control reaches outside its window
    Clipped,       // a holder cuts a control
    OffScreen,     // the window reaches outside the screen
    TextTooWide,   // a label's, key's or header's text does not fit at its font
    TitleHidden,   // a dialog's title is missing, empty or outside it
    TitleCovered,  // another control is drawn over a dialog's title
    FontScale,     // the fonts did not grow with the geometry
    OffCentre,     // a dialog not centred over the window that owns it
};

struct Finding
{
    Check check;
    QString window;
    QStringList controls;
    QString detail;
};

// Every finding of `window` in the map `root` (as the till writes it).
QList<Finding> Audit(const QJsonObject &root, const QString &window);

QString Name(Check check);
// Whether a finding of this kind fails the test or is only printed.
bool Fails(Check check);
// One line: the kind, the screen and its size, the controls, what is wrong.
QString Describe(const Finding &finding, const QJsonObject &root);

} // namespace LayoutAudit
