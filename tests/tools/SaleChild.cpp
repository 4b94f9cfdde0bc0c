// A till that rings up one sale on the real sales screen, says "READY" and waits
// to be killed, so a test can see what survives the crash.
//
// sale_child HOME SERVER DATABASE USER BASEFOLDER [STEP]; the password comes in
// RUVO_CHILD_PASSWORD so that it does not show in the process list. With STEP
// the till waits after "READY" for a line on its standard input, says "GO"
// and then takes one more step: "add" rings up one more item, "save" pays cash
// and presses "Kaydet" with the session marked `ruvo.hold_commit` (a test's
// trigger may then hold its COMMIT).

#include <cstdio>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUuid>

#include "ChildTill.h"
#include "Connections.h"
#include "DocumentCodes.h"
#include "ErrorDispatcher.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "RoutinesForms.h"
#include "SalesForms.h"
#include "Session.h"
#include "UnitSalesTransactions.h"
#include "UserRights.h"
#include "app/ProgramFolder.h"
#include "db/Database.h"

namespace {

// Messages go to standard error; questions are answered "Evet".
class StderrMessages : public MessageService
{
public:
    void Notice(const QString &text) override { Print("notice", text); }
    void Warning(const QString &text) override { Print("warning", text); }
    int Confirm(const QString &text) override
    {
        Print("confirm", text);
        return mrYes;
    }
    int YesNo(const QString &text) override
    {
        Print("yesno", text);
        return mrYes;
    }

private:
    static void Print(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "%s: %s\n", kind, text.toUtf8().constData());
    }
};

// A line discount of `oran` percent on the item line `recId`, posted through the
// journal as the discount routine posts its line.
bool SatirIndirimiEkle(TSatisBelgesi &b, int recId, double oran)
{
    MemTable &t = b.dxMemSatis;
    if (!t.GotoRecId(recId))
        return false;
    const double tutar = -t.FieldByName(QStringLiteral("TOTAL")).AsFloat() * oran / 100.0;
    t.Append();
    const auto set = [&t](const char *f, const QVariant &v) {
        t.FieldByName(QString::fromLatin1(f)).SetValue(v);
    };
    set("LINETYPE", int(stSatirIndirimi));
    set("ITEMNAME", QStringLiteral("Satır indirimi"));
    set("RELATEDLINENR", recId);
    set("RATE", oran);
    set("NETAMOUNT", 1.0);
    set("TESLIM", 1);
    set("TOTAL", tutar);
    set("CURRTOTAL", tutar);
    set("VATAMNT", 0.0);
    set("VATMATRAH", tutar);
    set("GUID", QUuid::createUuid());
    if (!t.Post()) {
        t.Cancel();
        return false;
    }
    b.boolBelgedeIndirimVar = true;
    b.GenelToplamHesapla();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EkranServisleriniKur();
    const QStringList args = QApplication::arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: sale_child HOME SERVER DATABASE USER BASEFOLDER\n");
        return 2;
    }
    const ConnectionSettings settings = ChildConnectionSettings(args);
    QString error;
    std::unique_ptr<Database> db = Database::Connect(settings, error);
    if (!db) {
        std::fprintf(stderr, "no database: %s\n", error.toUtf8().constData());
        return 3;
    }
    StderrMessages messages;
    SetMessageService(&messages);
    SetLocalConnection(db.get());
    SetLocalConnectionSettings(settings);
    ChildSession(QStringLiteral("01"));
    auto *form = OpenChildSalesScreen();
    if (!form)
        return 4;
    for (const char *barkod : {"8691234010013", "8691234010020", "8691234010051"}) {
        QTest::keyClicks(form->edtEntrance, QString::fromLatin1(barkod));
        QTest::keyClick(form->edtEntrance, Qt::Key_Return);
    }
    TSatisBelgesi &b = form->Belge();
    if (b.dxMemSatis.RecordCount() != 3) {
        std::fprintf(stderr, "lines: %d\n", b.dxMemSatis.RecordCount());
        return 5;
    }
    b.dxMemSatis.First();
    b.dxMemSatis.Next();
    if (!SatirIndirimiEkle(b, b.dxMemSatis.RecId(), 10))
        return 6;
    std::printf("READY\n");
    std::fflush(stdout);
    const QString step = args.size() > 6 ? args[6] : QString();
    if (!step.isEmpty()) {
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return 7;
        const auto tap = [form](const char *name) {
            if (auto *l = form->findChild<QLabel *>(QString::fromLatin1(name)))
                QTest::mouseClick(l, Qt::LeftButton);
        };
        if (step == QLatin1String("save") &&
            !db->Exec(QStringLiteral("SELECT set_config('ruvo.hold_commit', '1', false)")))
            return 8;
        if (step == QLatin1String("save"))
            tap("lblPayment_Nakit");
        std::printf("GO\n");
        std::fflush(stdout);
        if (step == QLatin1String("add")) {
            // The line discount above is the helper's, not a document discount
            // that would close the receipt to new lines.
            b.boolBelgedeIndirimVar = false;
            QTest::keyClicks(form->edtEntrance, QStringLiteral("8691234010044"));
            QTest::keyClick(form->edtEntrance, Qt::Key_Return);
        } else if (step == QLatin1String("save")) {
            tap("lblPayment_Kaydet");
        }
        std::printf("STEPPED\n");
        std::fflush(stdout);
    }
    return QApplication::exec();
}
