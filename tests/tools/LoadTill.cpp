// A till without a window that sells until its register has TARGET receipts in
// the store: random sales of 1 to 60 lines (some weighed, some with the last
// item cancelled), paid in cash, by card or both, saved with "Kaydet" on the
// real sales screen, as a cashier triggers each step. A receipt that comes back
// from the journal at start is finished first.
//
// load_till HOME SERVER DATABASE USER BASEFOLDER KSCODE TARGET SEED
// The password comes in RUVO_CHILD_PASSWORD. One line per event on standard
// output: "START guid", "RELOADED guid", "SAVED guid ms", "MESSAGE kind text"
// (a notice, a warning or a step that failed), "ASKED text" (a question, answered
// "Evet"), "PANEL text", "DONE"; the exit code is 0 only when no message was shown.

#include <cstdio>
#include <functional>
#include <iterator>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include "ChildTill.h"
#include "Connections.h"
#include "ErrorDispatcher.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "ReceiptJournal.h"
#include "RoutinesForms.h"
#include "SalesDocument.h"
#include "SalesForms.h"
#include "Session.h"
#include "StoreLockWait.h"
#include "UnitSalesTransactions.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "app/ProgramFolder.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

void Say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString GuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Every message is reported; questions are answered "Evet".
class ReportedMessages : public MessageService
{
public:
    void Notice(const QString &text) override { Report("notice", text); }
    void Warning(const QString &text) override { Report("warning", text); }
    int Confirm(const QString &text) override
    {
        Say(QStringLiteral("ASKED ") + text);
        return mrYes;
    }
    int YesNo(const QString &text) override
    {
        Say(QStringLiteral("ASKED ") + text);
        return mrYes;
    }
    int Count() const { return m_count; }

private:
    void Report(const char *kind, const QString &text)
    {
        ++m_count;
        Say(QStringLiteral("MESSAGE %1 %2").arg(QLatin1String(kind), text));
    }
    int m_count = 0;
};

// Runs `answer` on the next modal window that `wanted` accepts.
void AnswerModal(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> answer)
{
    QTimer::singleShot(0, [wanted, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && wanted(modal))
            answer(modal);
        else
            AnswerModal(wanted, answer);
    });
}

bool Tap(QWidget *form, const char *name)
{
    auto *label = form->findChild<LabelButton *>(QString::fromLatin1(name));
    if (!label)
        return false;
    QTest::mouseClick(label, Qt::LeftButton);
    return true;
}

bool IsAmountDialog(QWidget *w)
{
    return w->findChild<QLineEdit *>(QStringLiteral("currEdtTutar")) != nullptr;
}

bool IsPaymentScreen(QWidget *w)
{
    return w->objectName() == QLatin1String("formPartialPaying");
}

// The EAN-13 check digit of twelve digits.
QChar CheckDigit(const QString &twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve.at(i).digitValue()) * (i % 2 ? 3 : 1);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

const char *const kBarcodes[] = {
    "8691234010013", "8691234010020", "8691234010037", "8691234010044", "8691234010051",
    "8691234010068", "8691234010075", "8691234010082", "8691234010099", "8691234010105",
    "8691234010112", "8691234010129", "8691234010136", "8691234010143",
};

class Till
{
public:
    Till(TformSalesTransactions &form, quint32 seed)
        : m_form(form)
        , m_random(seed)
    {
    }

    bool Scan(const QString &barcode)
    {
        // The saved receipt stays in view until the first scan of the next one:
        // a first scan that failed (the item not read, the server away) leaves
        // its lines there, and no new sale has begun.
        const bool first = m_form.Belge().SatisDurumu == 0;
        const int before = first ? 0 : Lines();
        QTest::keyClicks(m_form.edtEntrance, barcode);
        QTest::keyClick(m_form.edtEntrance, Qt::Key_Return);
        return m_form.Belge().SatisDurumu != 0 && Lines() > before;
    }

    // One line: a weighed item now and then, sometimes three of an item.
    bool RingUpLine()
    {
        const int kind = int(m_random.bounded(100));
        if (kind < 15) {
            const QString twelve = QStringLiteral("27%1%2")
                                       .arg(1 + m_random.bounded(3), 5, 10, QLatin1Char('0'))
                                       .arg(100 + m_random.bounded(2400), 5, 10, QLatin1Char('0'));
            return Scan(twelve + CheckDigit(twelve));
        }
        if (kind < 25) {
            Tap(&m_form, "lblCalc_13"); // "3"
            Tap(&m_form, "lblCalc_3");  // "Adet"
        }
        return Scan(QString::fromLatin1(kBarcodes[m_random.bounded(int(std::size(kBarcodes)))]));
    }

    bool Pay()
    {
        TSatisBelgesi &b = m_form.Belge();
        const int kind = int(m_random.bounded(4));
        if (kind < 2) {
            Tap(&m_form, "lblPayment_Nakit");
            return b.EvrakOdemeKonumundaMi();
        }
        // The card is an account of the mixed-payment screen that is not the
        // bank terminal's: it needs no device.
        const double total = Total();
        const double cash = kind == 3 ? qRound(total * (20 + m_random.bounded(60))) / 100.0 : 0;
        AnswerModal(IsPaymentScreen, [cash](QWidget *screen) {
            if (cash > 0) {
                AnswerModal(IsAmountDialog, [cash](QWidget *d) {
                    d->findChild<QLineEdit *>(QStringLiteral("currEdtTutar"))
                        ->setText(QString::number(cash, 'f', 2).replace(u'.', u','));
                    Tap(d, "lblButtons_Tamam");
                });
                Tap(screen, "lblButtons_Cash1");
            }
            // The rest goes on the card; the screen then closes by itself.
            AnswerModal(IsAmountDialog, [](QWidget *d) { Tap(d, "lblButtons_Tamam"); });
            Tap(screen, "lblButtons_Credit1");
        });
        Tap(&m_form, "lblPayment_EvraklaOdeme");
        return b.EvrakOdemeKonumundaMi();
    }

    // "Kaydet"; the milliseconds it took, or -1 when the receipt stayed open.
    qint64 Save()
    {
        const QUuid guid = m_form.Belge().tmpCONTROLGUID;
        QElapsedTimer t;
        t.start();
        Tap(&m_form, "lblPayment_Kaydet");
        const qint64 ms = t.elapsed();
        return m_form.Belge().tmpCONTROLGUID != guid ? ms : -1;
    }

    bool FinishAndSave(const QUuid &guid)
    {
        if (!m_form.Belge().EvrakOdemeKonumundaMi() && !Pay())
            return Fail(QStringLiteral("payment"));
        const qint64 ms = Save();
        if (ms < 0)
            return Fail(QStringLiteral("save"));
        Say(QStringLiteral("SAVED %1 %2").arg(GuidText(guid)).arg(ms));
        return true;
    }

    bool Sell()
    {
        const int lines = 1 + int(m_random.bounded(60));
        if (!RingUpLine())
            return Fail(QStringLiteral("first line"));
        const QUuid guid = m_form.Belge().tmpCONTROLGUID;
        Say(QStringLiteral("START %1").arg(GuidText(guid)));
        const bool cancel = lines > 1 && m_random.bounded(4) == 0;
        const int cancelAt = cancel ? 1 + int(m_random.bounded(lines - 1)) : -1;
        for (int i = 1; i < lines; ++i) {
            if (i == cancelAt) {
                const int before = Lines();
                Tap(&m_form, "lblOperation_SonUrunIptal");
                if (Lines() <= before)
                    return Fail(QStringLiteral("cancel"));
            }
            if (!RingUpLine())
                return Fail(QStringLiteral("line"));
        }
        return FinishAndSave(guid);
    }

private:
    int Lines() { return m_form.Belge().dxMemSatis.RecordCount(); }
    double Total()
    {
        MemTable &t = m_form.Belge().dxMemTotals;
        t.First();
        return t.IsEmpty() ? 0 : t.FieldByName(QStringLiteral("Toplamlar_NetTotal")).AsFloat();
    }
    bool Fail(const QString &step)
    {
        Say(QStringLiteral("MESSAGE failed %1").arg(step));
        return false;
    }

    TformSalesTransactions &m_form;
    QRandomGenerator m_random;
};

int PostedCount(Database &db, const QString &ks)
{
    Query q(db);
    if (!q.OpenSql(
            QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE KSCODE = :K AND TYPE_ <> 8"),
            {{QStringLiteral("K"), ks}}))
        return -1;
    return q.FieldByIndex(0).AsInteger();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EkranServisleriniKur();
    const QStringList args = QApplication::arguments();
    if (args.size() < 9) {
        std::fprintf(stderr,
                     "usage: load_till HOME SERVER DATABASE USER BASEFOLDER KSCODE TARGET SEED\n");
        return 2;
    }
    const ConnectionSettings settings = ChildConnectionSettings(args);
    const QString ks = args[6];
    const int target = args[7].toInt();
    const quint32 seed = args[8].toUInt();
    QString error;
    std::unique_ptr<Database> db = Database::Connect(settings, error);
    if (!db) {
        Say(QStringLiteral("MESSAGE connect ") + error);
        return 3;
    }
    ReportedMessages messages;
    SetMessageService(&messages);
    // The panel is reported instead of drawn: the test reads what a cashier would see.
    BeklemePaneliServisiniKur(
        {[](const QString &text, bool) { Say(QStringLiteral("PANEL ") + text); }, [] {}});
    KilitBeklemesiniKur();
    SetLocalConnection(db.get());
    SetLocalConnectionSettings(settings);
    SessionValues &s = ChildSession(ks);
    s.YerelParaBirimiAdi = QStringLiteral("Türk Lirası");
    s.DEFAULTBNACCREF = 101;
    auto *form = OpenChildSalesScreen();
    if (!form)
        return 4;
    int posted = PostedCount(*db, ks);
    if (posted < 0)
        return 5;
    // Seeded by what is already posted, so a restarted till does not repeat itself.
    Till till(*form, seed * 7919u + quint32(posted));
    bool ok = true;
    if (!form->Belge().dxMemSatis.IsEmpty()) {
        const QUuid guid = form->Belge().tmpCONTROLGUID;
        Say(QStringLiteral("RELOADED %1").arg(GuidText(guid)));
        ok = till.FinishAndSave(guid);
        posted += ok ? 1 : 0;
    }
    while (ok && posted < target) {
        ok = till.Sell();
        posted += ok ? 1 : 0;
        QCoreApplication::processEvents();
    }
    delete form;
    Say(QStringLiteral("DONE"));
    return ok && messages.Count() == 0 ? 0 : 1;
}
