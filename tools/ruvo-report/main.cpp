/*
 * Validates a report template or renders it to one destination, from the command line and by
 * default without a display. A render passes through fixed stages: the template is loaded,
 * optional JSON data is read, the two are laid out into a document, and one device writes that
 * document. Every stage stops the run on failure with a message on stderr. Exit code 1 means that
 * loading, reading or writing failed, and 2 that the command, a required option or the output type
 * was unusable.
 */
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include "report/ReportData.h"
#include "report/ReportDevice.h"
#include "report/ReportLayout.h"
#include "report/ReportTemplate.h"
#include "report/ReportXls.h"
#include "report/ReportXlsx.h"
#include "report/printer/ReportPrinter.h"

#include <memory>

// ruvo-report validate --template t.xml
// ruvo-report render --template t.xml --data d.json --out x.pdf|x.png|x.json|x.xlsx|x.xls
// ruvo-report render --template t.xml --data d.json --printer NAME|Default
int main(int argc, char **argv)
{
    // Must run before QGuiApplication is constructed, because the constructor picks the platform
    // plugin. A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ruvo-report"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Rapor şablonlarını denetler ve basar."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("validate | render"));
    const QCommandLineOption templ(QStringLiteral("template"), QStringLiteral("Şablon dosyası."),
                                   QStringLiteral("file"));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("JSON veri dosyası."),
                                  QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Çıktı: .pdf, .png, .json, .xlsx veya .xls."),
                                 QStringLiteral("file"));
    const QCommandLineOption printer(
        QStringLiteral("printer"),
        QStringLiteral("Yazıcıya basar: yazıcının adı veya Default (varsayılan yazıcı)."),
        QStringLiteral("name"));
    parser.addOptions({templ, data, out, printer});
    // process() ends the program itself for --help or an unknown option, so nothing below runs in
    // those cases.
    parser.process(app);
    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    // value(0) yields an empty string when no command was given, which then falls into the help
    // branch.
    const QString command = args.value(0);
    if ((command != QLatin1String("validate") && command != QLatin1String("render")) ||
        !parser.isSet(templ)) {
        err << parser.helpText();
        return 2;
    }
    report::TemplateResult loaded = report::ReadTemplateFile(parser.value(templ));
    if (!loaded.ok()) {
        err << loaded.error << '\n';
        return 1;
    }
    // Loading above is the whole check, so validate has nothing left to do and ignores --data,
    // --out and --printer.
    if (command == QLatin1String("validate")) {
        QTextStream(stdout) << "OK\n";
        return 0;
    }
    if (!parser.isSet(out) && !parser.isSet(printer)) {
        err << parser.helpText();
        return 2;
    }
    // Stays default-constructed without --data, and the layout still runs.
    report::ReportData pipelines;
    if (parser.isSet(data)) {
        QFile f(parser.value(data));
        QString error;
        if (!f.open(QIODevice::ReadOnly)) {
            err << f.errorString() << '\n';
            return 1;
        }
        if (!report::ReadDataJson(f.readAll(), pipelines, error)) {
            err << error << '\n';
            return 1;
        }
    }
    // Dereferencing loaded.report relies on the ok() check above.
    const report::LayoutDocument document = report::LayOut(*loaded.report, pipelines);
    const QString path = parser.value(out);
    std::unique_ptr<report::ReportDevice> device;
    // --printer wins over --out: with both given, the report is only printed and no file is
    // written.
    if (parser.isSet(printer)) {
        report::PrintOptions options;
        options.bin = loaded.report->page.bin;
        device = std::make_unique<report::PrinterDevice>(parser.value(printer), options);
    } else if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        device = std::make_unique<report::PdfDevice>(path);
    else if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        device = std::make_unique<report::PngDevice>(path);
    else if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        device = std::make_unique<report::JsonDevice>(path);
    else if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        device = std::make_unique<report::XlsxDevice>(path);
    else if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        device = std::make_unique<report::XlsDevice>(path);
    else {
        // Reached for a path such as "x.txt" or one without a suffix. Case does not matter, so
        // "x.PDF" was matched above.
        err << "Bilinmeyen çıktı türü: " << path << '\n';
        return 2;
    }
    QString error;
    if (!device->Write(document, error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
