#include <cstdio>
#include <cstring>

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "ErrorDispatcher.h"
#include "IntegrationServices.h"
#include "MessageHelpers.h"
#include "ProjectForms.h"
#include "SessionDump.h"
#include "app/InstanceLock.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

namespace {

// The session dump runs without screens: its messages go to the error stream.
class ConsoleMessages : public MessageService
{
public:
    void Notice(const QString &text) override { Print(text); }
    void Warning(const QString &text) override { Print(text); }
    int Confirm(const QString &text) override
    {
        Print(text);
        return mrCancel;
    }
    int YesNo(const QString &text) override
    {
        Print(text);
        return mrNo;
    }

private:
    static void Print(const QString &text)
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
};

int DumpSession()
{
    ConsoleMessages messages;
    SetMessageService(&messages);
    QStringList lines;
    QString error;
    const bool ok = OturumDokumuAl(lines, error);
    SetMessageService(nullptr);
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    for (const QString &line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("BrevonRuvo %s\n", RUVO_VERSION);
            return 0;
        }
    }

    bool dumpSession = false;
    for (int i = 1; i < argc; ++i)
        dumpSession = dumpSession || std::strcmp(argv[i], "--dump-session") == 0;
    // The dump needs no display; widgets it might touch draw off screen.
    if (dumpSession && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    RuvoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrevonRuvo"));
    QApplication::setOrganizationName(QStringLiteral("Brevon Ruvo"));
    QApplication::setApplicationVersion(QStringLiteral(RUVO_VERSION));
    ProgramFolder::Initialise(QApplication::arguments());
    if (dumpSession)
        return DumpSession();

    // Every library registers its screens before the first one is made, and
    // the exchange library hands the core its web-service calls.
    GENERALEkranlariniKaydet();
    EntegrasyonServisleriniKur();

    InstanceLock lock;
    if (!lock.TryAcquire()) {
        QMessageBox::critical(nullptr, QStringLiteral("Brevon Ruvo"),
                              Tr("Aynı anda iki program çalıştırılamaz."));
        return 0;
    }

    // The start-up screens come next; until then the program shows its frame.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brevon Ruvo"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Brevon Ruvo %1\n%2")
                                     .arg(QStringLiteral(RUVO_VERSION), ProgramFolder::Path())));
    window.resize(1024, 768);
    window.show();

    const int quitIndex = QApplication::arguments().indexOf(QStringLiteral("--quit-after"));
    if (quitIndex > 0 && quitIndex + 1 < QApplication::arguments().size())
        QTimer::singleShot(QApplication::arguments().at(quitIndex + 1).toInt(), &app,
                           &QApplication::quit);
    return app.exec();
}
