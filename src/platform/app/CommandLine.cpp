#include "CommandLine.h"

#include <cstdio>

#include <QCoreApplication>

namespace {

void Print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

void CommandLine::AddWindowSystemOptions(QCommandLineParser &parser)
{
    // QGuiApplication's own, as its documentation lists them, with their one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char *name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet", "session",
          "name", "title", "visual", "qmljsdebugger"}) {
        QCommandLineOption option{QString::fromLatin1(name)};
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
        QCommandLineOption option{QString::fromLatin1(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

std::optional<int> CommandLine::Parse(QCommandLineParser &parser, const QStringList &arguments,
                                      bool takesArguments)
{
    const QString usage = parser.helpText();
    if (!parser.parse(arguments)) {
        Print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") +
                          parser.errorText() + QStringLiteral("\n\n") + usage);
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        Print(stdout, usage);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    if (!takesArguments && !parser.positionalArguments().isEmpty()) {
        Print(stderr, QCoreApplication::applicationName() +
                          QStringLiteral(": unexpected argument \"%1\"\n\n")
                              .arg(parser.positionalArguments().first()) +
                          usage);
        return 2;
    }
    return std::nullopt;
}
