#pragma once

#include <QString>

// For the window-system tests: writes, whenever it changes, a JSON picture of
// the visible windows to a file: each window's name, class, geometry and
// modality, the active and modal window, the focused control, and every
// visible named control with its screen rectangle (and text, row count or
// state where it has one; never the text of a password field). For layout
// checks each control also has its holder, kind, paint order, font size, the
// part its holders leave visible and the room its text needs at its font
// (grids: per header section); each window whether it is a dialog, its title
// control and its font and geometry scales. The file is replaced whole, so a
// reader never sees half of it.
namespace ControlMap {

// What a window tells the map of its scaling: the font factor of its last
// rescale, and that it keeps its design size on every screen.
inline constexpr char kFontScaleProperty[] = "ruvoFontScale";
inline constexpr char kUnscaledProperty[] = "ruvoUnscaled";
// The texts of the panels a control paints itself (a status bar), in order.
inline constexpr char kPanelsProperty[] = "ruvoPanels";

// Starts writing to `path` every `intervalMs` while the program runs.
void Start(const QString &path, int intervalMs = 100);
// The picture as it is now.
QByteArray Snapshot();

} // namespace ControlMap
