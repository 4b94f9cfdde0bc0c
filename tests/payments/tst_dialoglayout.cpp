/*
 * Opens real payment dialogs at several screen sizes, measures their widgets and cancels them. The
 * measuring sits in DuzeniDenetle, which brings widgets into the dialog's coordinates and picks
 * out those that count as entry fields or amounts, so the tests only have to open a dialog and
 * pass it on. The screen size comes from a replaceable service function, not from the real
 * display. That function, the session and the sales screen fields are global, so the fixture
 * restores or empties them after each test.
 */
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "DemoStoreFixture.h"
#include "BASICFORM.h"
#include "Connections.h"
#include "DemoStore.h"
#include "DiyalogCercevesi.h"
#include "LabelButton.h"
#include "ModalHelpers.h"
#include "SalesDocument.h"
#include "SalesScreenFields.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitGiftChequePayment.h"
#include "UnitMakePayment.h"
#include "UnitNumpad.h"
#include "UnitPartialPaying.h"
#include "UnitPayment.h"
#include "widgets/WindowStack.h"

// The payment dialogs laid out at the till's screen sizes, over a full-screen
// screen of their own: framed, titled above their fields, and their keypad
// clear of every edit and amount label.

namespace {

// The same currency type goes into the session and into the document's currency row, so that row
// is in the local currency.
constexpr int kTry = 160;

// Gives the place of w in the coordinates of `in`, which must be one of its ancestors. A widget's
// own geometry is relative to its direct parent, so nested widgets could not be compared by it.
QRect Yer(const QWidget *w, const QWidget *in)
{
    return QRect(w->mapTo(in, QPoint(0, 0)), w->size());
}

// Walks up the parents starting with w itself, so a widget counts as lying under itself.
bool Altinda(const QWidget *w, const QWidget *ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// Tells whether a widget is an entry field or an amount label that the keypad must leave visible.
bool Alan(const QWidget *w)
{
    if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w))
        return true;
    // The edit inside a spin box or combo box is part of that widget, which is already counted as
    // a whole.
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) &&
               !qobject_cast<const QComboBox *>(w->parentWidget());
    // Leaves out buttons drawn as labels, empty labels, and labels with an underscore in their
    // name.
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && !qobject_cast<const LabelButton *>(label) && !label->text().isEmpty() &&
           !label->objectName().contains(QLatin1Char('_'));
}

// What the cashier must see of a dialog at `screen`.
void DuzeniDenetle(QWidget *d, const QSize &screen)
{
    SCOPED_TRACE(d->objectName().toStdString());
    EXPECT_LE(d->width(), screen.width());
    EXPECT_LE(d->height(), screen.height());
    EXPECT_EQ(d->property(kDiyalogBasligi).toString(), QStringLiteral("lblInheritedMenuBar"));
    auto *baslik = d->findChild<QLabel *>(QStringLiteral("lblInheritedMenuBar"));
    // On a fatal failure only this function is left. The caller's lambda still taps Vazgec, so the
    // dialog closes and the test does not hang.
    ASSERT_NE(baslik, nullptr);
    EXPECT_TRUE(baslik->isVisible());
    EXPECT_EQ(baslik->text(), d->windowTitle());
    // The title must fit in width and height, otherwise its text would be cut off at this screen
    // size.
    EXPECT_LE(baslik->fontMetrics().horizontalAdvance(baslik->text()), baslik->width());
    EXPECT_GE(baslik->height(), baslik->fontMetrics().height());
    const QRect t = Yer(baslik, d);
    EXPECT_TRUE(d->rect().contains(t));

    // Visible keypads are gathered first, since each field in the loop below is compared with all
    // of them.
    QList<const QWidget *> tuslar;
    for (const QWidget *w : d->findChildren<QWidget *>())
        if (qobject_cast<const TfrmNumpad *>(w) && w->isVisible())
            tuslar.append(w);
    for (const QWidget *w : d->findChildren<QWidget *>()) {
        // Unnamed widgets and those named qt_ are left out, as the latter are Qt's own inner
        // parts. The title's children and its containers are skipped because they overlap it by
        // nature.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
            !w->isVisible() || Altinda(w, baslik) || Altinda(baslik, w))
            continue;
        const QRect r = Yer(w, d);
        EXPECT_FALSE(r.intersects(t)) << w->objectName().toStdString() << " covers the title";
        if (!Alan(w))
            continue;
        // QRect::bottom is the last row inside the rectangle: a title of height 40 at 0 ends at
        // 39, so a field right under it starts at 40. A field at 39 would pass here but fails the
        // overlap check above.
        EXPECT_GE(r.top(), t.bottom()) << w->objectName().toStdString() << " above the title";
        for (const QWidget *tus : std::as_const(tuslar)) {
            // A display inside the keypad lies within its area and cannot be covered by it.
            if (Altinda(w, tus))
                continue;
            EXPECT_FALSE(Yer(tus, d).intersects(r))
                << tus->objectName().toStdString() << " covers " << w->objectName().toStdString();
        }
    }
}

// Sets up the till's session, the sales screen fields and the window stack for the dialogs. Tests
// replace the screen size function through Sahip.
class DialogLayout : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        Session() = SessionValues();
        SessionValues &s = Session();
        s.YerelParaBirimiTipi = kTry;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        s.YerelParaBirimiAdi = QStringLiteral("Türk Lirası");
        s.DEFAULTBNACCREF = 999;
        SatisEkraniAlanlariniDoldur();
        WindowStack::Install();
        // Kept before a test replaces it, so that TearDown can put the same function back.
        m_ekranBoyutu = TfmBasicForm::Services().EkranBoyutu;
    }
    void TearDown() override
    {
        TfmBasicForm::Services().EkranBoyutu = m_ekranBoyutu;
        SatisEkraniAlanlariniBosalt();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues();
        EngineTest::TearDown();
    }

    // A full-screen window of the till for the dialogs to open over.
    void Sahip(QWidget &owner, const QSize &screen)
    {
        // Captures the size by value, as the function is called after Sahip has returned.
        TfmBasicForm::Services().EkranBoyutu = [screen] { return screen; };
        owner.setObjectName(QStringLiteral("formOwner"));
        owner.setWindowFlag(Qt::FramelessWindowHint);
        owner.setGeometry(QRect(QPoint(0, 0), screen));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    std::function<QSize()> m_ekranBoyutu;
    ScriptedMessages m_messages;
};

const QSize kEkranlar[] = {{1024, 768}, {1280, 1024}, {1920, 1080}};

} // namespace

TEST_P(DialogLayout, TheAmountDialogsAreTitledAndTheirKeypadCoversNoAmount)
{
    for (const QSize &screen : kEkranlar) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        QWidget owner;
        ASSERT_NO_FATAL_FAILURE(Sahip(owner, screen));
        // A check that never runs would fail nothing, so the dialogs are counted and the total is
        // compared at the end.
        int seen = 0;
        const auto check = [&](QWidget *d) {
            ++seen;
            DuzeniDenetle(d, screen);
            // Each answer has to close its dialog, because the call that opened it returns only
            // then.
            Tap(d, "lblButtons_Vazgec");
        };
        double paid = 60, change = 0;
        AnswerModal(check);
        TformMakePayment::OdemeGirisi(100, paid, 40, 1, QStringLiteral("TRY"));
        // The card form shows the payment plan too.
        QString plan, note;
        int planRef = 0;
        AnswerModal(check);
        TformMakePayment::KrediKartiOdemeGirisi(100, 201, paid, 40, 1, QStringLiteral("TRY"), plan,
                                                note, planRef);
        AnswerModal(check);
        TformPayment::AraToplamGiris(87.35, paid, change);
        // Full-size dialogs are dialogs too once opened over another screen.
        QString number;
        AnswerModal(check);
        TformGiftChequePayment::HediyeCekileOdeme(300, false, paid, 40, number);
        EXPECT_EQ(seen, 4);
    }
}

// Here two dialogs are nested: the mixed payment form opens the amount dialog over itself, and
// both are measured while open.
TEST_P(DialogLayout, TheMixedPaymentAndItsAmountDialogAreLaidOutAtEverySize)
{
    TSatisBelgesi belge;
    MemTable &g = belge.dxMemDovizGrid;
    g.Append();
    g.FieldByName(QStringLiteral("CURRTYPE")).SetValue(kTry);
    g.FieldByName(QStringLiteral("CURRCODE")).SetValue(QStringLiteral("TRY"));
    g.FieldByName(QStringLiteral("CURRNAME")).SetValue(QStringLiteral("Türk Lirası"));
    g.FieldByName(QStringLiteral("CURRRATE")).SetValue(1.0);
    // The row describes an unpaid sale: total and remainder are 100, everything paid or given back
    // is 0, in line with the amounts passed to EvraklaOdeme below.
    for (const char *f : {"TOPLAM", "KALAN", "SATISTOPLAM"})
        g.FieldByName(QString::fromLatin1(f)).SetValue(100.0);
    for (const char *f : {"ODENEN", "TMPODENEN", "PARAUSTU", "SIPARISTOPLAM"})
        g.FieldByName(QString::fromLatin1(f)).SetValue(0.0);
    g.Post();
    // Registers the address of a local document, so it must be taken out again at the end of the
    // test, before the document is destroyed.
    AcikSatisBelgesiniKaydet(&belge);
    for (const QSize &screen : kEkranlar) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        QWidget owner;
        ASSERT_NO_FATAL_FAILURE(Sahip(owner, screen));
        bool amountSeen = false;
        AnswerModal([&](QWidget *screenForm) {
            DuzeniDenetle(screenForm, screen);
            // The inner answer has to be set before Cash1 is tapped, because that tap opens the
            // amount dialog and returns only once it has closed.
            AnswerModalOf<TformMakePayment>([&](TformMakePayment *d) {
                amountSeen = true;
                DuzeniDenetle(d, screen);
                Tap(d, "lblButtons_Vazgec");
            });
            Tap(screenForm, "lblButtons_Cash1");
            Tap(screenForm, "lblButtons_Vazgec");
        });
        // The output table needs the columns of the document's payment table and must be open
        // before the form receives it.
        MemTable out;
        out.CopyStructureFrom(belge.dxMemOdeme);
        out.Open();
        double paid = 0, change = 0;
        bool installment = false;
        TformPartialPaying::EvraklaOdeme(100, 0, 100, paid, change, belge.dxMemOdeme,
                                         belge.dxMemPuanHarca, belge.dxMemDovizGrid, installment,
                                         out);
        // Without this, a Cash1 tap that opened nothing would go unnoticed.
        EXPECT_TRUE(amountSeen);
    }
    AcikSatisBelgesiKaydiniSil(&belge);
}

RUVO_ENGINE_TEST_SUITE(DialogLayout);
