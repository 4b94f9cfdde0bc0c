/*
 * Opens the shortcut key list in its modal window and compares the rows it paints with the keys
 * stored in BV_SHORTKEYDEF. The fixture points the session at the store of the engine under test,
 * Key() writes rows there, and OpenAndRead() triggers the help action, reads the grid from a timer
 * callback and closes the window. Keys have to be written before the list is opened, because the
 * rows are read during that one showing. The last test needs neither store nor window and checks
 * the lookup functions directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "BASICFORM.h"
#include "Connections.h"
#include "DesignMode.h"
#include "GridView.h"
#include "LabelButton.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitShortcutList.h"
#include "db/Query.h"

namespace {

struct ListRow
{
    QString name;
    QString key;
    bool bold;
    bool operator==(const ListRow &o) const
    {
        return name == o.name && key == o.key && bold == o.bold;
    }
};

// GoogleTest finds this overload by argument lookup, so a failed row comparison prints the name
// and key instead of raw bytes. It has to stay in the same namespace as ListRow.
void PrintTo(const ListRow &r, std::ostream *os)
{
    *os << '"' << r.name.toStdString() << "\" / \"" << r.key.toStdString() << '"'
        << (r.bold ? " bold" : "");
}

// What the grid shows, row by row, as its delegates paint it.
QList<ListRow> Shown(TformShortcutKeyList *list)
{
    QList<ListRow> rows;
    GridView *grid = list->grdKisayolTus;
    QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        ListRow row;
        for (int c = 0; c < 2; ++c) {
            auto *cell = dynamic_cast<KisayolHucresi *>(grid->itemDelegateForColumn(c));
            // A column without a KisayolHucresi delegate yields "?", which matches no expected
            // text, so the comparison fails instead of a null pointer being used.
            const QString text = cell ? cell->Metin(model->index(r, c)) : QStringLiteral("?");
            (c == 0 ? row.name : row.key) = text;
        }
        row.bold = model->index(r, 0).data(Qt::FontRole).value<QFont>().bold();
        rows.append(row);
    }
    return rows;
}

class ShortcutList : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because Store() is used right after it. TearDown takes the
        // connection away from the session before the base class ends.
        EngineTest::SetUp();
        Session() = SessionValues{};
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        EkranTasarimServisleriniKur();
    }
    void TearDown() override
    {
        TfmBasicForm::VarsayilanServisleriKur();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        EngineTest::TearDown();
    }
    void Key(int type, int itemRef, int lineNr)
    {
        Query q(Store());
        // An ASSERT in a helper leaves only the helper: a failed insert is reported, but the
        // calling test still goes on.
        ASSERT_TRUE(q.ExecSql(QStringLiteral("INSERT INTO BV_SHORTKEYDEF (TYPE_, ITEMREF, LINENR) "
                                             "VALUES (:T, :I, :L)"),
                              {{QStringLiteral("T"), type},
                               {QStringLiteral("I"), itemRef},
                               {QStringLiteral("L"), lineNr}}))
            << q.LastError().toStdString();
    }
    // Opens the list as F1 does and reads it while it is on the screen.
    QList<ListRow> OpenAndRead(const std::function<void(TformShortcutKeyList *)> &also = {})
    {
        QList<ListRow> rows;
        bool seen = false;
        QTimer timer;
        timer.setInterval(5);
        // trigger() below does not return while the modal list is open, so the reading happens in
        // this callback, run by the list's own event loop. Until the list is the active modal
        // widget and visible, the callback returns and is tried again 5 ms later.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *list = qobject_cast<TformShortcutKeyList *>(QApplication::activeModalWidget());
            if (!list || !list->isVisible())
                return;
            // Stopped before anything else, since the callback passed as also may process events
            // and a further tick would read and close the list a second time.
            timer.stop();
            seen = true;
            rows = Shown(list);
            EXPECT_EQ(list->grdKisayolTus->currentIndex().row(), 0);
            if (also)
                also(list);
            // Closing the list ends its event loop. Without this click trigger() would not return
            // and the test would hang.
            QTest::mouseClick(list->lblButtons_Kapat, Qt::LeftButton);
        });
        timer.start();
        TfmBasicForm screen;
        screen.ActionHelpForm->trigger(); // F1
        EXPECT_TRUE(seen);
        EXPECT_EQ(TformShortcutKeyList::AcikListe(), nullptr);
        return rows;
    }

    ScriptedMessages m_messages;
};

TEST_P(ShortcutList, WithoutKeysEveryFunctionIsListedInOrderWithBlankKeys)
{
    Key(0, 24, 12); // a quick-item key, not a function key
    const QList<ListRow> rows = OpenAndRead();
    ASSERT_EQ(rows.size(), 39);
    const QList<int> codes = KisayolFonksiyonKodlari();
    for (int i = 0; i < rows.size(); ++i) {
        const bool heading = KisayolBaslikMi(codes[i]);
        EXPECT_EQ(rows[i], (ListRow{heading ? KisayolFonksiyonAdi(codes[i])
                                            : QStringLiteral("   ") + KisayolFonksiyonAdi(codes[i]),
                                    QString(), heading}))
            << i;
    }
    EXPECT_EQ(rows[0].name, QStringLiteral("Genel"));
    EXPECT_EQ(rows[3].name, QStringLiteral("Satış Konsolu"));
    EXPECT_EQ(rows[38].name, QStringLiteral("   Hediye Çeki"));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(ShortcutList, KeysFromTheStoreAreShownUnderTheirHeadings)
{
    Key(3, 24, 12);  // Nakit: CTRL+F2
    Key(3, 1, 1);    // Tamam: F2
    Key(3, 1, 33);   // Tamam twice: listed twice
    Key(3, 103, 23); // Çek: SHIFT+F2
    Key(3, 777, 5);  // a code outside the list: first, without a name
    Key(3, 9001, 4); // a heading never shows a key
    Key(3, 2, 0);    // no key
    const QList<ListRow> rows = OpenAndRead();
    // 39 listed functions plus two: the second key of Tamam and the unknown code 777 each add a
    // row. Nakit and Çek fill rows that are there anyway, and the heading 9001 and the key code 0
    // add nothing.
    ASSERT_EQ(rows.size(), 41);
    const QList<ListRow> expectedStart = {
        {QString(), QStringLiteral("F6"), false},
        {QStringLiteral("Genel"), QString(), true},
        {QStringLiteral("   Tamam"), QStringLiteral("F2"), false},
        {QStringLiteral("   Tamam"), QStringLiteral("SHIFT+F12"), false},
        {QStringLiteral("   Vazgeç"), QString(), false},
        {QStringLiteral("Satış Konsolu"), QString(), true}};
    EXPECT_EQ(rows.mid(0, 6), expectedStart);
    // Returns the key of the first row with that name. A missing row gives "?", which differs from
    // the empty text of a function without a key.
    const auto find = [&](const QString &name) {
        for (const ListRow &r : rows) {
            if (r.name == name)
                return r.key;
        }
        return QStringLiteral("?");
    };
    EXPECT_EQ(find(QStringLiteral("   Nakit")), QStringLiteral("CTRL+F2")); // the console's
    EXPECT_EQ(find(QStringLiteral("   Çek")), QStringLiteral("SHIFT+F2"));
}

TEST_P(ShortcutList, SecondF1WhileTheListIsOpenOpensNothing)
{
    int listsWhileOpen = 0;
    // F1 is tried in two ways while the list is open: as a key press on the list itself and
    // through the action of another form.
    OpenAndRead([&](TformShortcutKeyList *list) {
        QTest::keyClick(list, Qt::Key_F1);
        TfmBasicForm other;
        other.ActionHelpForm->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            listsWhileOpen += qobject_cast<TformShortcutKeyList *>(w) && w->isVisible() ? 1 : 0;
        EXPECT_EQ(QApplication::activeModalWidget(), list);
    });
    EXPECT_EQ(listsWhileOpen, 1);
}

TEST_P(ShortcutList, UpAndDownMoveTheRowWhenTheGridHasNoFocus)
{
    OpenAndRead([](TformShortcutKeyList *list) {
        // Takes the focus off the grid, so that the arrow keys have to be handled by the list.
        // From row 0 the three keys lead to rows 1, 2 and 1; RecNo() counts from 1 and is
        // therefore 2.
        list->lblButtons_Kapat->setFocus();
        list->grdKisayolTus->clearFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Up);
        EXPECT_EQ(list->dxMemKisayolTus.RecNo(), 2);
        EXPECT_EQ(list->grdKisayolTus->currentIndex().row(), 1);
    });
}

RUVO_ENGINE_TEST_SUITE(ShortcutList);

TEST(ShortcutKeys, KeyCodesAndPositions)
{
    // Three blocks of eleven keys, F2 to F12: codes 1 to 11 are plain, 12 to 22 take CTRL and 23
    // to 33 take SHIFT. Code 23 is 22 + 1, so SHIFT+F2. Codes outside 1 to 33 give an empty text.
    const struct
    {
        int keyCode;
        const char *text;
    } keys[] = {{0, ""},          {1, "F2"},         {11, "F12"}, {12, "CTRL+F2"}, {22, "CTRL+F12"},
                {23, "SHIFT+F2"}, {33, "SHIFT+F12"}, {34, ""},    {-1, ""}};
    for (const auto &k : keys)
        EXPECT_EQ(KisayolTusuMetni(k.keyCode), QLatin1String(k.text)) << k.keyCode;
    // Positions count from 1, so Hediye Çeki at 39 is row 38 of the grid. They do not follow the
    // codes: 35 stands before 34. A code outside the list has position 0 and an empty name.
    const struct
    {
        int code;
        int position;
        const char *name;
    } functions[] = {{9000, 1, "Genel"}, {1, 2, "Tamam"},    {35, 16, "Fiyat Gör"},
                     {34, 17, "Adet"},   {9002, 23, "Menü"}, {106, 39, "Hediye Çeki"},
                     {3, 0, ""},         {9004, 0, ""}};
    for (const auto &f : functions) {
        EXPECT_EQ(KisayolGosterimSirasi(f.code), f.position) << f.code;
        EXPECT_EQ(KisayolFonksiyonAdi(f.code), QString::fromUtf8(f.name)) << f.code;
    }
}

} // namespace
