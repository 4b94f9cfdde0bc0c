#include <cstdio>
#include <cstring>

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "ErrorDispatcher.h"
#include "app/InstanceLock.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("BrevonRuvo %s\n", RUVO_VERSION);
            return 0;
        }
    }

    RuvoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrevonRuvo"));
    QApplication::setOrganizationName(QStringLiteral("Brevon Ruvo"));
    QApplication::setApplicationVersion(QStringLiteral(RUVO_VERSION));
    ProgramFolder::Initialise(QApplication::arguments());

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
