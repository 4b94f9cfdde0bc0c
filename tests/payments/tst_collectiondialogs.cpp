/*
 * Runs the functions behind three cashier dialogs over tables of inputs, then works the dialogs
 * themselves through their widgets. A dialog call blocks, so AnswerModal is given the clicks and
 * keys before the call is made. Message texts gather in one list that is compared as a whole, so
 * an extra message fails a test just as a missing one does. The customers added in SetUp tie the
 * tests together: QR codes and order file names refer to them by reference number.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "DemoStoreFixture.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DemoStore.h"
#include "GridView.h"
#include "Session.h"
#include "UnitCollectionWithQR.h"
#include "UnitInstallment.h"
#include "UnitOrderFromMobile.h"
#include "db/Query.h"

// The QR collection entry, the installment plan choice and the mobile order
// list on a demo store, on the offscreen platform.

namespace {

// Each test starts with customers C001 (reference 15, Ayşe) and C045 (reference 45, Ali), and TRY
// as the local currency. Changing these references changes the expected results of the QR and
// mobile order tests.
class CollectionDialogs : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        Session() = SessionValues{};
        Session().YerelParaBirimiKodu = QStringLiteral("TRY");
        Session().AuthGroup = QStringLiteral("Z");
        Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, SURNAME, LOGOCLREF) "
                            "VALUES (1, 'C001', 'Ayşe', 'Yılmaz', 15)"));
        Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, SURNAME, LOGOCLREF) "
                            "VALUES (1, 'C045', 'Ali', 'Veli', 45)"));
    }
    void TearDown() override
    {
        // The global connection and its settings are let go before the base class takes the store
        // down, so nothing shared still refers to it.
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        EngineTest::TearDown();
    }
    // A failing ASSERT here leaves only the helper, and the test itself goes on with its next
    // line.
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    void Touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("1;2;3\r\n");
    }

    // Texts pile up until Clear is called, so a test that checks messages twice has to clear them
    // in between.
    ScriptedMessages m_messages;
};

// The text is cut at each hyphen into client reference, client code, salesman, amount, operation,
// document number and note. Blanks around a field are dropped and numbers that cannot be read
// become 0. The operation is matched in any letter case: CashIn gives 1, CashOut 2, anything else
// 0.
TEST_P(CollectionDialogs, TheQrTextSplitsIntoItsSevenFields)
{
    struct Case
    {
        const char *text;
        int ref;
        const char *code, *salesman;
        double amount;
        int operation;
        const char *document, *note;
    };
    // The amount may use a comma or a point, but the exponent form 1e9 counts as unreadable and
    // gives 0. A hyphen inside a field shifts all that follow: in 15-C-001-S01-1-CashIn the code
    // is C, the salesman 001, the amount comes from S01 and is 0, the operation comes from 1 and
    // is 0, and CashIn ends up as the document number.
    const Case cases[] = {
        {"15-C001-S01-125,50-cashin-F2024-note", 15, "C001", "S01", 125.5, 1, "F2024", "note"},
        {" 15 - C001 - S01 - 10.25 - CASHOUT ", 15, "C001", "S01", 10.25, 2, "", ""},
        {"x-C001-S01-abc-CashIn-F-n", 0, "C001", "S01", 0, 1, "F", "n"},
        {"15-C001-S01-1e9-CashIn-F-n", 15, "C001", "S01", 0, 1, "F", "n"},
        {"15-C001-S01-1-Pay-F-n", 15, "C001", "S01", 1, 0, "F", "n"},
        {"15-C-001-S01-1-CashIn", 15, "C", "001", 0, 0, "CashIn", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A new record for each case, because the parser leaves fields alone that the text does
        // not have and an earlier case would show through.
        TQRTahsilatAlanlari a;
        QRKodunuAyristir(QString::fromLatin1(c.text), a);
        EXPECT_EQ(a.prv_iClientRef, c.ref);
        EXPECT_EQ(a.prv_strClientCode, QLatin1String(c.code));
        EXPECT_EQ(a.prv_strSalesmanCode, QLatin1String(c.salesman));
        EXPECT_DOUBLE_EQ(a.prv_fltAmount, c.amount);
        EXPECT_EQ(a.prv_iOperationType, c.operation);
        EXPECT_EQ(a.prv_strDocumentNumber, QLatin1String(c.document));
        EXPECT_EQ(a.prv_strNote, QLatin1String(c.note));
        // The QR text carries no client name, so parsing must leave this field empty.
        EXPECT_TRUE(a.prv_strClientDef.isEmpty());
    }
    // The second text has five fields and overwrites the first five, turning the operation from 1
    // to 2. The document number it lacks keeps the earlier value, so whoever reuses a record has
    // to empty it first.
    TQRTahsilatAlanlari earlier;
    QRKodunuAyristir(QStringLiteral("1-A-B-2-CashIn-DOC-NOTE"), earlier);
    QRKodunuAyristir(QStringLiteral("3-X-Y-4-CashOut"), earlier);
    EXPECT_EQ(earlier.prv_strDocumentNumber, QStringLiteral("DOC")) << "a missing field stays";
    EXPECT_EQ(earlier.prv_iOperationType, 2);
}

// A code passes when its amount is above zero, its operation is known, and its reference belongs
// to a customer whose code does not contradict it.
TEST_P(CollectionDialogs, OnlyACodeThatCanMoveMoneyIsTaken)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    // An empty client code is accepted, since reference 15 alone finds the customer. 15 with C045
    // fails although both exist, because they belong to different customers. In
    // 15-C001-S01--3-CashIn the minus sign is one more separator: the amount is empty and 3 lands
    // in the operation, so no negative amount gets through.
    const Case cases[] = {
        {"15-C001-S01-125,50-CashIn-F1-n", true}, {"15--S01-1-CashOut", true},
        {"15-C001-S01-0-CashIn", false},          {"15-C001-S01--3-CashIn", false},
        {"16-C001-S01-5-CashIn", false},          {"0-C001-S01-5-CashIn", false},
        {"15-C045-S01-5-CashIn", false},          {"15-C001-S01-5-Other", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TQRTahsilatAlanlari a;
        QRKodunuAyristir(QString::fromLatin1(c.text), a);
        EXPECT_EQ(QRKoduGecerliMi(a, &Store()), c.valid);
    }

    // The first entry has amount 0 and is refused with a message while the dialog stays open. The
    // second replaces it and is confirmed with Return instead of the button.
    AnswerModal([](QWidget *d) {
        auto *entry = d->findChild<QLineEdit *>(QStringLiteral("edtEntrance"));
        entry->setText(QStringLiteral("15-C001-S01-0-CashIn"));
        Tap(d, "lblButtons_Tamam");
        EXPECT_TRUE(d->isVisible()) << "stays open for another scan";
        entry->setText(QStringLiteral("15-C001-S01-125,50-cashin-F2024-note"));
        QTest::keyClick(entry, Qt::Key_Return);
    });
    int ref = 0, operation = 0;
    QString code, def, salesman, document, note;
    double amount = 0;
    ASSERT_TRUE(TformCollectionWithQR::QRKodIleTahsilat(ref, code, def, salesman, document, note,
                                                        amount, operation));
    // Exactly one message: the refused code gave it and the accepted one added none.
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Hatalı karekod.")});
    EXPECT_EQ(ref, 15);
    EXPECT_EQ(code, QStringLiteral("C001"));
    EXPECT_DOUBLE_EQ(amount, 125.5);
    EXPECT_EQ(operation, 1);
    EXPECT_EQ(document, QStringLiteral("F2024"));

    // Escape leaves the dialog without a code, which the caller sees as false.
    AnswerModal([](QWidget *d) {
        QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("edtEntrance")), Qt::Key_Escape);
    });
    EXPECT_FALSE(TformCollectionWithQR::QRKodIleTahsilat(ref, code, def, salesman, document, note,
                                                         amount, operation));
}

// Checks how a payment plan becomes installments, first through the function with a fixed date,
// then through the dialog, which also has to refuse a missing plan and a plan that gives no
// installments.
TEST_P(CollectionDialogs, APlanSpreadsTheAmountOverItsLines)
{
    Exec(QStringLiteral("INSERT INTO BV_PAYPLANS (TYPE_, LOGOPAYPLANREF, CODE, DEFINITION_) "
                        "VALUES (1, 70, 'T3', 'Üç taksit')"));
    struct Line
    {
        int no, day, month;
    };
    for (const Line &l : {Line{1, 0, 0}, Line{2, 0, 2}, Line{3, 15, 1}})
        Exec(QStringLiteral("INSERT INTO BV_PAYLINES (LOGOPAYPLANREF, LINENO_, DAY_, MONTH_) "
                            "VALUES (70, :N, :D, :M)"),
             {{QStringLiteral("N"), l.no},
              {QStringLiteral("D"), l.day},
              {QStringLiteral("M"), l.month}});
    MemTable t;
    // A fixed date makes the due dates below independent of the day the test runs.
    const QDate today(2026, 3, 5);
    ASSERT_TRUE(OdemePlaniniTaksitlendir(Store(), 70, 100, today, t));
    QStringList rows;
    for (t.First(); !t.Eof(); t.Next())
        rows << t.FieldByName(QStringLiteral("DUEDATE")).AsDateTime().date().toString(Qt::ISODate) +
                    QLatin1Char(' ') +
                    QString::number(t.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 'f', 2) +
                    QLatin1Char(' ') + t.FieldByName(QStringLiteral("CURRCODE")).AsString();
    // MONTH_ and DAY_ are added to the start date: from 5 March, two months give 5 May, and one
    // month and 15 days give 20 April. 100 over three lines is 33.33 each, and the last line takes
    // the rest, 33.34, so the sum stays 100. Rows follow the line number, not the due date.
    EXPECT_EQ(rows, (QStringList{"2026-03-05 33.33 TRY", "2026-05-05 33.33 TRY",
                                 "2026-04-20 33.34 TRY"}));
    // The table still holds the three rows of plan 70. Plan 71 has no lines, and the call must
    // succeed and still empty the table.
    ASSERT_TRUE(OdemePlaniniTaksitlendir(Store(), 71, 100, today, t));
    EXPECT_TRUE(t.IsEmpty()) << "a plan without lines gives no installments";

    // The dialog: no plan, then a plan.
    AnswerModal([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Taksit"));
        Tap(d, "lblButtons_Tamam");
        // Reached only because the OK above was refused and left the dialog open. The list holds a
        // single entry, the plan inserted by this test.
        auto *plans = d->findChild<QComboBox *>(QStringLiteral("lkpEdtOdemePlani"));
        ASSERT_EQ(plans->count(), 1);
        plans->setCurrentIndex(0);
        Tap(d, "lblButtons_Tamam");
    });
    MemTable out;
    ASSERT_TRUE(TformInstallment::Taksitlendir(100, 0, out));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Ödeme planı girilmelidir.")});
    EXPECT_EQ(out.RecordCount(), 3);

    // Without its lines the plan can still be chosen but yields nothing, so OK is refused with the
    // other message and the dialog has to be left through Vazgec.
    Exec(QStringLiteral("DELETE FROM BV_PAYLINES"));
    m_messages.Clear();
    AnswerModal([](QWidget *d) {
        d->findChild<QComboBox *>(QStringLiteral("lkpEdtOdemePlani"))->setCurrentIndex(0);
        Tap(d, "lblButtons_Tamam");
        Tap(d, "lblButtons_Vazgec");
    });
    EXPECT_FALSE(TformInstallment::Taksitlendir(100, 0, out));
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Taksit hareketleri hesaplanmalıdır.")});
}

// An order file's name is the slip barcode, an underscore and the customer's reference: 123456_45
// is barcode 123456 of customer 45, so C045 and Ali. Where no customer can be found, as for
// 555_abc and 789, the order is still listed with empty customer columns.
TEST_P(CollectionDialogs, MobileOrdersAreListedWhateverTheCaseOfTheirNames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"123456_45.TXT", "789.txt", "555_abc.Txt", "notes.doc", "222_15.tXt"})
        Touch(folder.filePath(QLatin1String(name)));
    // A folder whose name ends in .txt must not be taken for an order file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub.txt")));
    const QString dir = folder.path() + QLatin1Char('/');
    EXPECT_EQ(MobilSiparisDosyalariniListele(dir),
              (QStringList{"123456_45.TXT", "222_15.tXt", "555_abc.Txt", "789.txt"}));

    MemTable list;
    MobilSiparisListesiniDoldur(&Store(), dir, list);
    QStringList rows;
    for (list.First(); !list.Eof(); list.Next())
        rows << QStringList{list.FieldByName(QStringLiteral("FICHEBARCODE")).AsString(),
                            list.FieldByName(QStringLiteral("ORGFILENAME")).AsString(),
                            list.FieldByName(QStringLiteral("CUSTCARDNO")).AsString(),
                            list.FieldByName(QStringLiteral("NAME_")).AsString()}
                    .join(QLatin1Char('|'));
    EXPECT_EQ(rows, (QStringList{"123456|123456_45|C045|Ali", "222|222_15|C001|Ayşe",
                                 "555|555_abc||", "789|789||"}));
    // A barcode found in the list becomes the file name without its extension, and an unknown one
    // comes back unchanged.
    EXPECT_EQ(MobilSiparisSonucu(QStringLiteral("123456"), list), QStringLiteral("123456_45"));
    EXPECT_EQ(MobilSiparisSonucu(QStringLiteral("789"), list), QStringLiteral("789"));
    EXPECT_EQ(MobilSiparisSonucu(QStringLiteral("999"), list), QStringLiteral("999"));

    struct Case
    {
        const char *asked, *found;
    };
    // The lookup takes a name with or without extension and returns it as it is spelled on disk,
    // so .txt finds .TXT. Names with a slash or backslash, the parent folder and the directory sub
    // give an empty result, so nothing outside the folder can be reached by name.
    const Case cases[] = {{"123456_45", "123456_45.TXT"},
                          {"123456_45.txt", "123456_45.TXT"},
                          {"789", "789.txt"},
                          {"999", ""},
                          {"../123456_45", ""},
                          {"x/789", ""},
                          {"..", ""},
                          {"sub", ""},
                          {"789\\", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(MobilSiparisDosyasiniBul(dir, QLatin1String(c.asked)), QLatin1String(c.found));
    }

    // The dialog lists the folder named in the session, so this has to be set before it opens.
    Session().ELTERMINALDIR = dir;
    AnswerModal([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Mobil Sipariş"));
        auto *grid = d->findChild<GridView *>(QStringLiteral("grdSiparisler"));
        EXPECT_EQ(grid->model()->rowCount(), 4);
        // Typed key by key, because setText would go past an input check of the edit. The letter
        // is dropped and 12a3456 becomes 123456.
        QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("edtSiparisBarkodu")),
                         QStringLiteral("12a3456"));
        Tap(d, "lblButtons_Tamam");
    });
    QString chosen;
    EXPECT_TRUE(TformOrderFromMobile::MobilSiparisGirisi(chosen));
    EXPECT_EQ(chosen, QStringLiteral("123456_45")) << "digits only are typed";

    AnswerModal([](QWidget *d) {
        auto *grid = d->findChild<GridView *>(QStringLiteral("grdSiparisler"));
        // A click on the SEC cell chooses the order and ends the dialog without OK. Index 2 is the
        // third row in name order, 555_abc.
        emit grid->clicked(grid->model()->index(2, grid->ColumnOfField(QStringLiteral("SEC"))));
    });
    EXPECT_TRUE(TformOrderFromMobile::MobilSiparisGirisi(chosen));
    EXPECT_EQ(chosen, QStringLiteral("555_abc"));

    AnswerModal([](QWidget *d) {
        d->findChild<QLineEdit *>(QStringLiteral("edtSiparisBarkodu"))
            ->setText(QStringLiteral("789"));
        Tap(d, "lblButtons_Vazgec");
    });
    // Cancelling returns false yet still writes the typed text to the output, so a caller must go
    // by the return value and not by whether the text changed.
    EXPECT_FALSE(TformOrderFromMobile::MobilSiparisGirisi(chosen));
    EXPECT_EQ(chosen, QStringLiteral("789"));
}

RUVO_ENGINE_TEST_SUITE(CollectionDialogs);

} // namespace
