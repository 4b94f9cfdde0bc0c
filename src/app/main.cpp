#include "DocumentTables.h"
#include "StoreTables.h"
#include <cstdio>
#include <optional>

#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "AmountWords.h"
#include "CoreForms.h"
#include "DataModule.h"
#include "OperationScreens.h"
#include "DesignMode.h"
#include "DeviceForms.h"
#include "DialogsForms.h"
#include "EcrRoutines.h"
#include "ErrorDispatcher.h"
#include "ExchangeForms.h"
#include "IntegrationServices.h"
#include "Logs.h"
#include "MesajKontrol.h"
#include "MessageHelpers.h"
#include "ProjectForms.h"
#include "PromotionForms.h"
#include "SalesForms.h"
#include "SalesMenuForms.h"
#include "PaymentReceipts.h"
#include "SlipForms.h"
#include "SlipPrinting.h"
#include "UnitUserReportsList.h"
#include "Session.h"
#include "SessionDump.h"
#include "Staging.h"
#include "Startup.h"
#include "StoreLockWait.h"
#include "UnitCashierLogin.h"
#include "UnitSalesTransactions.h"
#include "widgets/ControlMap.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "widgets/WindowStack.h"
#include "db/Database.h"
#include "localizer/Localizer.h"
#include "menus/CardSlipForms.h"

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
    // The application log carries them there itself when it writes to the stream.
    static void Print(const QString &text)
    {
        if (!AppLogToErrorStream())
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

// An unattended run ends when its time is up, also while a start-up question
// or message waits for an answer that nobody gives.
void SuresiDolanCalismayiBitir()
{
    for (int i = 0; i < 10; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    QApplication::quit();
}

// The localizer reads the language files of "Resource/", made when missing.
void LocalizerKur()
{
    const QString folder = ProgramFolder::File(QStringLiteral("Resource"));
    PrivateFiles::MakeFolder(folder);
    Localizer::SetFolder(folder + QLatin1Char('/'));
    Localizer::SetProblemReporter([](const QString &text) { WriteAppLog(text); });
    Localizer::SetLanguage(Localizer::NativeLanguage()); // Qt's own dialogs in Turkish
}

void ProgramAdlariniKoy()
{
    QCoreApplication::setApplicationName(QStringLiteral("BrevonRuvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brevon Ruvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUVO_VERSION));
}

} // namespace

int main(int argc, char **argv)
{
    PrivateFiles::RestrictNewFiles();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Brevon Ruvo, the touch-screen till of the store."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"),
        QStringLiteral("The program folder (default: BREVONRUVO_HOME, else the "
                       "executable's folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption consoleOption(
        QStringLiteral("console-messages"),
        QStringLiteral("Writes the cashier's messages to the error stream (unattended runs)."));
    const QCommandLineOption dumpOption(
        QStringLiteral("dump-session"),
        QStringLiteral("Prints the session values the start reads, then ends."));
    const QCommandLineOption mapOption(
        QStringLiteral("control-map"),
        QStringLiteral("Keeps a JSON picture of the windows and their controls in FILE (tests)."),
        QStringLiteral("FILE"));
    const QCommandLineOption quitOption(
        QStringLiteral("quit-after"),
        QStringLiteral("Ends the run after MS milliseconds (unattended runs)."),
        QStringLiteral("MS"));
    parser.addOptions({homeOption, consoleOption, dumpOption, mapOption, quitOption});
    CommandLine::AddWindowSystemOptions(parser);
    int quitAfter = -1;
    {
        // Read before the window system starts: --help and --version need no display.
        QCoreApplication probe(argc, argv);
        ProgramAdlariniKoy();
        if (const std::optional<int> exit = CommandLine::Parse(parser, probe.arguments()))
            return *exit;
        bool ok = true;
        if (parser.isSet(quitOption))
            quitAfter = parser.value(quitOption).toInt(&ok);
        if (!ok || (parser.isSet(quitOption) && quitAfter < 0)) {
            std::fprintf(stderr, "BrevonRuvo: --quit-after takes milliseconds\n\n%s",
                         parser.helpText().toLocal8Bit().constData());
            return 2;
        }
    }
    const bool dumpSession = parser.isSet(dumpOption);
    // The dump needs no display; widgets it might touch draw off screen.
    if (dumpSession && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    RuvoApplication app(argc, argv);
    ProgramAdlariniKoy();
    QApplication::setApplicationDisplayName(QStringLiteral("Brevon Ruvo"));
    ProgramFolder::Initialise(QApplication::arguments());
    if (dumpSession)
        return DumpSession();

    // Unattended runs (tests, scripts) read the cashier's messages on the error stream.
    ConsoleMessages consoleMessages;
    const bool console = parser.isSet(consoleOption);
    if (console)
        SetMessageService(&consoleMessages);
    // The journal of a systemd unit reads the error stream.
    SetAppLogToErrorStream(console || SystemdAltindaMi());
    WriteAppLog(QStringLiteral("Program başladı: BrevonRuvo %1, program klasörü %2")
                    .arg(QStringLiteral(RUVO_VERSION), ProgramFolder::Path()));

    InstanceLock lock;
    if (!lock.TryAcquire()) {
        const QString text = Tr("Aynı anda iki program çalıştırılamaz.");
        if (console)
            consoleMessages.Warning(text);
        else
            QMessageBox::critical(nullptr, QStringLiteral("Brevon Ruvo"), text);
        WriteAppLog(text + QStringLiteral(" (") + lock.FilePath() + QStringLiteral(")"));
        return 1;
    }

    LocalizerKur();
    Session().IkinciMonitor = IkinciMonitorAyariniOku();

    // Every library registers its screens before the first one is made, and
    // the exchange library hands the core its web-service calls and workers.
    GENERALEkranlariniKaydet();
    CoreEkranlariniKaydet();
    CihazEkranlariniKaydet();
    IndirimVePromosyonEkranlariniKaydet();
    OdemeVeSecimEkranlariniKaydet();
    SatisMenusuEkranlariniKaydet();
    SatisEkranlariniKaydet();
    BaskiEkranlariniKaydet();
    // The bank terminals' card slips and end of day print through the chooser.
    KartSlipiDizaynlariniKur();
    {
        // The payment dialogs' gift card slips print through the chooser.
        TMakbuzYazdirmaServisleri servisler = MakbuzYazdirmaServisleri();
        servisler.HediyeKartiSatisFisiYazdir = [](int ref) {
            slips::HediyeKartiSatisFisiYazdir(ref);
        };
        servisler.HediyeKartiYazdir = [](int ref) { slips::HediyeKartiYazdir(ref); };
        // The approval's collection receipts as well.
        servisler.BelgeOdemeMakbuzuYazdir = [](int ref) { slips::BelgeOdemeMakbuzuYazdir(ref); };
        servisler.TahsilatMakbuzuYazdir = &slips::TahsilatMakbuzuYazdir;
        MakbuzYazdirmaServisleriniKur(std::move(servisler));
    }
    EntegrasyonServisleriniKur();
    MerkezVerisiAktariminiKur();
    VeriAlEkranlariniKaydet();
    TutarYazicilariniKaydet();
    // The last receive date goes on the open sale screen's status bar.
    SonVeriAlmaTarihiYaziciKur([] {
        if (TformSalesTransactions *screen = TformSalesTransactions::Instance())
            screen->SonVeriAlmaTarihiniYaz();
    });
    MagazaTablolariniEkle(SalesStoreTables());

    WindowStack::Install();
    // The window-system tests read where the controls are from this file.
    if (parser.isSet(mapOption))
        ControlMap::Start(parser.value(mapOption));

    KilitBeklemesiniKur();

    // A quit before the message loop runs does nothing, so the timer goes on
    // until the loop has taken it.
    QTimer quitTimer;
    if (quitAfter >= 0) {
        QObject::connect(&quitTimer, &QTimer::timeout, &app, [&quitTimer] {
            quitTimer.setInterval(100);
            SuresiDolanCalismayiBitir();
        });
        quitTimer.start(quitAfter);
    }
    // The task-number question of an unattended run is read where its messages are.
    if (console) {
        auto sor = TformCashierLogin::Services().GorevNumarasiniSor;
        TformCashierLogin::Services().GorevNumarasiniSor = [sor] {
            std::fprintf(stderr, "Client Configuration: Client Task Number\n");
            if (sor)
                sor();
        };
    }

    // The sale save reaches the till's devices through this one object.
    TKasaCihazlari cihazlar;
    SatisCihaziniKur(&cihazlar);

    // Screens free themselves when they close, so the login lives on the heap too.
    QPointer<TformCashierLogin> login = new TformCashierLogin;
    if (login->ProgramSonlanacak()) {
        boolProgramKapaniyor = true;
        delete login.data();
        UygulamayiKapat();
        SatisCihaziniKur(nullptr);
        WriteAppLog(QStringLiteral("Program başlatılamadı (çıkış kodu 1)."));
        SetMessageService(nullptr);
        return 1; // the start failed, after its message
    }
    // The design mode's hooks and its tool window, freed with the other screens
    // at the release.
    EkranTasarimServisleriniKur();
    QObject::connect(login.data(), &QDialog::finished, &app, &QApplication::quit);
    login->show();
    const int result = app.exec();
    // A quit from outside the exit button still releases in order.
    boolProgramKapaniyor = true;
    UygulamayiKapat();
    delete login.data();
    SatisCihaziniKur(nullptr);
    WriteAppLog(QStringLiteral("Program kapandı (çıkış kodu %1).").arg(result));
    SetMessageService(nullptr);
    return result;
}
