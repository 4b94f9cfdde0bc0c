// A till that rings up one sale on the real sales screen, says "READY" and waits
// to be killed, so a test can see what survives the crash.
//
// sale_child HOME SERVER DATABASE USER BASEFOLDER [pay N | STEP]; the password
// comes in RUVO_CHILD_PASSWORD so that it does not show in the process list. With
// "pay N" the three items are paid on the multi-payment screen, 10,00 in cash and
// the rest by card: the till says "KILLPOINT N" and stops right after the journal
// took its Nth payment row (N 0: "PAID" once the screen has closed), to be killed
// there. With STEP the till waits after "READY" for a line on its standard input,
// says "GO" and then takes one more step: "add" rings up one more item, "save"
// pays cash and presses "Kaydet" with the session marked `ruvo.hold_commit` (a
// test's trigger may then hold its COMMIT).

#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QLineEdit>
#include <QTest>
#include <QUuid>

#include "ChildTill.h"
#include "Connections.h"
#include "DocumentCodes.h"
#include "ErrorDispatcher.h"
#include "LabelButton.h"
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

// Says `what` and stays where it is until the test kills the process.
[[noreturn]] void Dur(const QByteArray &what)
{
    std::printf("%s\n", what.constData());
    std::fflush(stdout);
    for (;;)
        pause();
}

// Runs `answer` on the next modal window that `wanted` accepts.
void Yanitla(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> answer)
{
    QTimer::singleShot(0, [wanted, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && wanted(modal))
            answer(modal);
        else
            Yanitla(wanted, answer);
    });
}

void Dokun(QWidget *form, const char *name)
{
    if (auto *label = form->findChild<LabelButton *>(QString::fromLatin1(name)))
        QTest::mouseClick(label, Qt::LeftButton);
}

bool TutarDiyalogu(QWidget *w)
{
    return w->findChild<QLineEdit *>(QStringLiteral("currEdtTutar")) != nullptr;
}

// Cash 10,00 and the rest by card on the multi-payment screen, stopping after
// the journal took payment row `durak` (0: after the screen).
void ParcaliOde(TformSalesTransactions &form, int durak)
{
    MemTable &t = form.Belge().dxMemSatis;
    auto gunluk = t.BeforePost;
    auto satirlar = std::make_shared<int>(0);
    t.BeforePost = [gunluk, satirlar, durak](MemTable &m) {
        const bool yazildi = gunluk ? gunluk(m) : true;
        if (yazildi &&
            m.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stOdemeBilgiSatiri &&
            ++*satirlar == durak)
            Dur("KILLPOINT " + QByteArray::number(durak));
        return yazildi;
    };
    Yanitla([](QWidget *w) { return w->objectName() == QLatin1String("formPartialPaying"); },
            [](QWidget *ekran) {
                Yanitla(TutarDiyalogu, [](QWidget *d) {
                    d->findChild<QLineEdit *>(QStringLiteral("currEdtTutar"))
                        ->setText(QStringLiteral("10,00"));
                    Dokun(d, "lblButtons_Tamam");
                });
                Dokun(ekran, "lblButtons_Cash1");
                Yanitla(TutarDiyalogu, [](QWidget *d) { Dokun(d, "lblButtons_Tamam"); });
                Dokun(ekran, "lblButtons_Credit1");
            });
    Dokun(&form, "lblPayment_EvraklaOdeme");
    t.BeforePost = gunluk;
    Dur(form.Belge().EvrakOdemeKonumundaMi() ? "PAID" : "NOT PAID");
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
    SessionValues &s = ChildSession(QStringLiteral("01"));
    s.YerelParaBirimiAdi = QStringLiteral("Türk Lirası");
    s.DEFAULTBNACCREF = 101;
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
    // The payment story pays the three items as they are (152,00).
    if (args.size() >= 8 && args[6] == QLatin1String("pay"))
        ParcaliOde(*form, args[7].toInt());
    b.dxMemSatis.First();
    b.dxMemSatis.Next();
    if (!SatirIndirimiEkle(b, b.dxMemSatis.RecId(), 10))
        return 6;
    std::printf("READY\n");
    std::fflush(stdout);
    const QString step = args.size() > 6 && args[6] != QLatin1String("pay") ? args[6] : QString();
    if (!step.isEmpty()) {
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return 7;
        if (step == QLatin1String("save") &&
            !db->Exec(QStringLiteral("SELECT set_config('ruvo.hold_commit', '1', false)")))
            return 8;
        if (step == QLatin1String("save"))
            Dokun(form, "lblPayment_Nakit");
        std::printf("GO\n");
        std::fflush(stdout);
        if (step == QLatin1String("add")) {
            // The line discount above is the helper's, not a document discount
            // that would close the receipt to new lines.
            b.boolBelgedeIndirimVar = false;
            QTest::keyClicks(form->edtEntrance, QStringLiteral("8691234010044"));
            QTest::keyClick(form->edtEntrance, Qt::Key_Return);
        } else if (step == QLatin1String("save")) {
            Dokun(form, "lblPayment_Kaydet");
        }
        std::printf("STEPPED\n");
        std::fflush(stdout);
    }
    return QApplication::exec();
}
