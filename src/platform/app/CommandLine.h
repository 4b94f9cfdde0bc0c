#pragma once

#include <optional>

#include <QCommandLineParser>
#include <QStringList>

// The command line of the programs, read by QCommandLineParser.
namespace CommandLine {

// The options of the window system that QGuiApplication takes for itself
// ("-platform offscreen", "-style Fusion" …), accepted and kept out of the help.
void AddWindowSystemOptions(QCommandLineParser &parser);

// Parses `arguments` (the first is the program). Nothing when the program goes
// on; otherwise its exit code: 0 after --help (the usage on the standard output)
// or --version ("NAME VERSION"), 2 after an unknown option or an argument the
// program takes none of (the reason and the usage on the error stream). Needs a
// QCoreApplication; `parser` must have its help and version options.
std::optional<int> Parse(QCommandLineParser &parser, const QStringList &arguments,
                         bool takesArguments = false);

} // namespace CommandLine
