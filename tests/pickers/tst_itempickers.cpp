/*
 * Runs the item list loader, its text filter, the price query and the picker dialogs against a
 * demo store that SetUp fills anew for each parameterized test. A test first adds the rows its
 * case needs, then either loads a memory table and compares the rows or drives a dialog through
 * its public widgets and handlers. Modal dialogs are answered by a handler registered with
 * AnswerModal before the blocking call, and the call's return value and output arguments are
 * checked after it. The store reaches the dialogs through the global local connection and their
 * settings through the global Session, so both are set up before a test and reset after it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTest>

#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DemoStore.h"
#include "GridView.h"
#include "ItemSearch.h"
#include "PriceCheck.h"
#include "Session.h"
#include "UnitItemDetails.h"
#include "UnitItemList.h"
#include "UnitPriceCheck.h"
#include "UnitPriceTypeList.h"
#include "UnitSellerList.h"
#include "UnitTradeGroupList.h"
#include "UnitUnitPrice.h"
#include "UnitVariantList.h"
#include "UserRights.h"
#include "db/Query.h"

// The item pickers, the price check and the small pickers over a real demo store.

namespace {

// Fixture for the tests that need a store. It owns the global state the dialogs read, and its
// helpers keep SQL, list loading and key presses to one line in the tests.
class ItemPickers : public EngineTest
{
protected:
    // The base class has to run first, since Store() is used right after it. The session is
    // replaced by a default one before the few values are set, so nothing a former test changed
    // can leak in.
    void SetUp() override
    {
        EngineTest::SetUp();
        DemoStoreOptions options;
        options.terminalName = QStringLiteral("TILL1");
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), options, error)) << error.toStdString();
        // The dialogs are built without a store argument, so this pointer must be in place before
        // a test constructs one.
        SetLocalConnection(&Store());
        Session() = SessionValues();
        Session().KSCODE = QStringLiteral("01");
        Session().CashierCode = QStringLiteral("0001");
        Session().AuthGroup = QStringLiteral("Z");
        Session().YerelParaBirimiTipi = 160;
        Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    }
    // Undoes the global state in the reverse direction: the connection pointer is cleared while
    // the store still exists, and ZorunluluklariYukle is handed the store, so it has to stay ahead
    // of the base TearDown.
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        Session() = SessionValues();
        ZorunluluklariYukle(&Store());
        EngineTest::TearDown();
    }
    // Parameters are named without the colon, so "B" fills :B. A failed ASSERT leaves only this
    // helper: the failure is recorded, but the calling test runs on with the row missing.
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // Default options give the full list with neither narrowing applied. As in Exec, a failed load
    // ends this helper and not the test.
    void List(MemTable &t, TMalzemeListesiSecenekleri s = {})
    {
        QString error;
        ASSERT_TRUE(MalzemeListesiniYukle(Store(), s, t, &error)) << error.toStdString();
    }
    // The rows of one item, as "kind|code|barcode|rowno".
    static QStringList RowsOf(MemTable &t, int itemRef)
    {
        // Walks the table with its own cursor, so the current record has moved when this returns
        // and a caller has to Locate again before reading fields. Rows keep the table's order,
        // which the comparisons rely on. A table without a ROWNO column gives -1 as the last part,
        // and an item without a barcode gives an empty part, as in "0|NB1||1".
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName(QStringLiteral("ITEMREF")).AsInteger() != itemRef)
                continue;
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(t.FieldByName(QStringLiteral("ISVARIANT")).AsInteger())
                        .arg(t.FieldByName(QStringLiteral("TMP_ITEMCODE")).AsString(),
                             t.FieldByName(QStringLiteral("TMP_BARCODE")).AsString())
                        .arg(t.HasField(QStringLiteral("ROWNO"))
                                 ? t.FieldByName(QStringLiteral("ROWNO")).AsInteger()
                                 : -1);
        }
        return rows;
    }
    // Delivers the press straight to the widget and returns once it is handled, so results can be
    // checked on the next line. It needs no keyboard focus and sends no release.
    static void Key(QWidget *w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    // Holds the messages raised during a test, to be looked up by text afterwards. It is a member,
    // so it is there before SetUp runs and until TearDown has finished.
    ScriptedMessages m_messages;
};

TEST_P(ItemPickers, TheListHoldsItemRowsAndVariantRowsPerBarcode)
{
    // A second barcode of the T-shirt itself repeats each variant row once more;
    // the rank goes by barcode reference, so the newest barcode ranks last.
    Exec(
        QStringLiteral("INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE, "
                       "CONVFACT1, CONVFACT2) VALUES (1401, 0, '8691234014028', 'ADET', 0, 1, 1)"));
    // Two item barcodes give two item rows, and three variants times two item barcodes give six
    // variant rows, eight in all. The two rows of one variant share a rank: S is 2 twice, M is 3
    // twice, L is 4 twice, and the new item barcode follows with 5.
    MemTable t;
    List(t);
    EXPECT_EQ(RowsOf(t, 1401), (QStringList{"0|V0001|8691234014011|1", "0|V0001|8691234014028|5",
                                            "1|V0001 - V0001-S|8691234014011 - 8691234050019|2",
                                            "1|V0001 - V0001-S|8691234014028 - 8691234050019|2",
                                            "1|V0001 - V0001-M|8691234014011 - 8691234050026|3",
                                            "1|V0001 - V0001-M|8691234014028 - 8691234050026|3",
                                            "1|V0001 - V0001-L|8691234014011 - 8691234050033|4",
                                            "1|V0001 - V0001-L|8691234014028 - 8691234050033|4"}));
    // The water's box barcode is its second row, in its own unit.
    EXPECT_EQ(RowsOf(t, 1011), (QStringList{"0|M0011|8691234010112|1", "0|M0011|8691234110119|2"}));
    // Locate makes the found row current, and the field reads after it depend on that. The unit
    // read is KOLI, the barcode's unit, even though the column is called MAINUNITCODE.
    ASSERT_TRUE(t.Locate(QStringLiteral("BARCODE"), QStringLiteral("8691234110119")));
    EXPECT_EQ(t.FieldByName(QStringLiteral("MAINUNITCODE")).AsString(), QStringLiteral("KOLI"));
    // BARCODE holds the row's own barcode, while TMP_BARCODE joins it to the item's, so the plain
    // variant barcode finds the row here. Two rows carry it after the insert above, and either one
    // serves for the price.
    ASSERT_TRUE(t.Locate(QStringLiteral("BARCODE"), QStringLiteral("8691234050033")));
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CURRSELLPRICE")).AsFloat(), 269.90);
    EXPECT_EQ(t.FieldByName(QStringLiteral("SELLCURRCODE")).AsString(), QStringLiteral("TRY"));
}

TEST_P(ItemPickers, TheTwoParametersNarrowTheList)
{
    // An item with a price of 5 and no barcode at all; it shows how each option treats a row that
    // has nothing to join.
    Exec(QStringLiteral("INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME, MAINUNITCODE, "
                        "SELLPRICE1, CURRSELLPRICE, VARIANTSTATUS) "
                        "VALUES (9001, 'NB1', 'Barkodsuz', 'ADET', 5, 5, 0)"));
    // Three more barcodes in the unit the item already has, all without a price. With the demo
    // store's own barcode, item 1002 then has four rows in the full list.
    for (const char *b : {"9000000000001", "9000000000002", "9000000000003"})
        Exec(QStringLiteral("INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, "
                            "SELLPRICE, CURRSELLPRICE) VALUES (1002, 0, :B, 'ADET', 0, 0)"),
             {{QStringLiteral("B"), QString::fromLatin1(b)}});
    MemTable all;
    List(all);
    EXPECT_EQ(RowsOf(all, 1002).size(), 4);
    EXPECT_EQ(RowsOf(all, 9001), QStringList{"0|NB1||1"});

    // One barcode per unit keeps the row ranked first: the four ADET barcodes of item 1002 shrink
    // to 8691234010020, while ADET and KOLI of item 1011 each keep one.
    TMalzemeListesiSecenekleri perUnit;
    perUnit.boolBirimBasinaBirBarkod = true;
    MemTable one;
    List(one, perUnit);
    EXPECT_EQ(RowsOf(one, 1002), QStringList{"0|M0002|8691234010020|1"});
    EXPECT_EQ(RowsOf(one, 1011).size(), 2); // two units, one row each

    TMalzemeListesiSecenekleri priced;
    priced.boolSadeceFiyatli = true;
    MemTable withPrice;
    List(withPrice, priced);
    // A price on the item alone does not bring it into this list: 9001 has 5 in both price columns
    // but no barcode, and is expected to be absent.
    EXPECT_TRUE(RowsOf(withPrice, 9001).isEmpty());
    EXPECT_FALSE(RowsOf(withPrice, 1001).isEmpty());
}

TEST(ItemFilter, TheFilterTextAndItsMatches)
{
    // An empty value adds no condition, so only two of the three entries show up in the text. The
    // leading 1=1 lets each condition be appended with AND, the quote in O'Neil is doubled for
    // SQL, and the trailing blank of "oz1 " is kept.
    TMalzemeFiltresi f;
    f.Ekle(QStringLiteral("TMP_BARCODE"), QString());
    f.Ekle(QStringLiteral("TMP_ITEMNAME"), QStringLiteral("O'Neil"));
    f.Ekle(QStringLiteral("ITMSPECODE"), QStringLiteral("oz1 "));
    EXPECT_EQ(f.Metin(), QStringLiteral("1=1  AND TMP_ITEMNAME LIKE '%O''Neil%'  AND ITMSPECODE "
                                        "LIKE '%oz1 %' "));
    // The pattern may match anywhere in the value, and % and _ keep their wildcard meaning. For
    // ABC, a_c matches with _ standing for B, but a_b fails because the third letter is C. Case is
    // ignored for b against B, yet not for every letter: TİŞÖRT does not find Tişört.
    struct Case
    {
        const char *value, *pattern;
        bool match;
    } cases[] = {
        {"Erkek Tişört Beyaz", "tişört", true},
        {"Erkek Tişört Beyaz", "TİŞÖRT", false},
        {"ABC", "b", true},
        {"ABC", "a_c", true},
        {"ABC", "a%c", true},
        {"ABC", "a_b", false},
        {"50%", "0%", true},
        {"", "x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            TMalzemeFiltresi::Benzer(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)),
            c.match)
            << c.value << " / " << c.pattern;
}

TEST_P(ItemPickers, ThePickerFiltersASecondAfterTypingAndEnterWaitsForIt)
{
    TformItemList form;
    form.show();
    // The count is taken after FormShow, which the test calls itself, and serves as the unfiltered
    // size for the checks below.
    form.FormShow();
    const int all = form.ADQueryList.RecordCount();
    ASSERT_GT(all, 20);
    // Without an active window Qt may report no focus widget at all, so that case is accepted too.
    EXPECT_TRUE(form.edtMalzemeAciklamasi->hasFocus() || !QApplication::focusWidget());

    // Enter before any filter has been applied does nothing.
    Key(form.edtMalzemeAciklamasi, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());

    // Setting the text starts the timer but leaves the rows alone. The Enter that follows must not
    // pick from a list that does not yet match the text, so the form stays open and the count
    // stays at its full value.
    form.edtMalzemeAciklamasi->setText(QStringLiteral("tişört"));
    EXPECT_TRUE(form.TimerIncSearch.isActive());
    EXPECT_EQ(form.TimerIncSearch.interval(), 1000);
    Key(form.edtMalzemeAciklamasi, Qt::Key_Return); // still pending
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ADQueryList.RecordCount(), all);
    // Runs the event loop while waiting, without which the one second timer could not fire. The
    // four rows are the T-shirt itself and its variants S, M and L.
    QTRY_COMPARE_WITH_TIMEOUT(form.ADQueryList.RecordCount(), 4, 3000);

    // The variant rows are dark red and bold, the item with variants bold.
    GridView *grid = form.grdItemList;
    // The filtered list starts with the item row at 0, followed by the S variant at 1; the colour
    // and font checks depend on this order.
    const QModelIndex item = grid->model()->index(0, 1);
    const QModelIndex variant = grid->model()->index(1, 1);
    EXPECT_EQ(item.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_TRUE(item.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(variant.data(Qt::ForegroundRole).value<QColor>(), QColor(149, 0, 0));
    EXPECT_TRUE(variant.data(Qt::FontRole).value<QFont>().bold());
    // The cell data stays the raw kind value, and the column's delegate turns it into a word. The
    // check therefore passes the data through the delegate instead of reading a text from the
    // model.
    auto *kind = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(0));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->displayText(grid->model()->index(1, 0).data(), QLocale()),
              QStringLiteral("Varyant"));
    EXPECT_EQ(kind->displayText(grid->model()->index(0, 0).data(), QLocale()),
              QStringLiteral("Malzeme"));

    // The arrow keys go to the edit field but move the list's current row: from the item at 0 over
    // S to M at 2. Enter then returns variant 5002 with its own barcode, not the joined text.
    Key(form.edtMalzemeAciklamasi, Qt::Key_Down);
    Key(form.edtMalzemeAciklamasi, Qt::Key_Down);
    Key(form.edtMalzemeAciklamasi, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.iMalzemeReferansi, 1401);
    EXPECT_EQ(form.iVaryantReferansi, 5002);
    EXPECT_EQ(form.strBarkod, QStringLiteral("8691234050026"));
}

TEST_P(ItemPickers, CodesFindTheirVariantsAndClearShowsEverything)
{
    TformItemList form;
    form.show();
    form.FormShow();
    const int all = form.ADQueryList.RecordCount();
    // The code texts of variant rows begin with the item's code, as in "V0001 - V0001-S", so the
    // item's code finds the item and its three variants. Calling AramaYap applies the filter at
    // once instead of waiting for the timer.
    form.edtMalzemeKodu->setText(QStringLiteral("v0001"));
    form.edtOzelkodu->setText(QString());
    form.AramaYap();
    EXPECT_EQ(form.ADQueryList.RecordCount(), 4);
    form.edtMalzemeKodu->clear();
    form.edtBarkod->setText(QStringLiteral("8691234014011"));
    form.AramaYap();
    EXPECT_EQ(form.ADQueryList.RecordCount(), 4);
    // The barcode field is still filled, so both conditions must hold, and the name alone matches
    // nothing. OK on the empty list has no row to take and leaves the reference at 0.
    form.edtMalzemeAciklamasi->setText(QStringLiteral("yok böyle"));
    form.AramaYap();
    EXPECT_EQ(form.ADQueryList.RecordCount(), 0);
    form.lblButtons_TamamClick(); // OK on an empty list
    EXPECT_EQ(form.iMalzemeReferansi, 0);

    TformItemList again;
    again.show();
    again.FormShow();
    again.edtMalzemeAciklamasi->setText(QStringLiteral("süt"));
    again.AramaYap();
    // Proves the filter really removed rows; otherwise the equal count after clearing would say
    // nothing.
    ASSERT_LT(again.ADQueryList.RecordCount(), all);
    again.lblButtons_TemizleClick();
    EXPECT_FALSE(again.TimerIncSearch.isActive());
    EXPECT_EQ(again.ADQueryList.RecordCount(), all);
    EXPECT_TRUE(again.edtMalzemeAciklamasi->text().isEmpty());
}

TEST_P(ItemPickers, TheEntryRoutinesGiveTheChosenRowOrNothing)
{
    // The handler has to be registered before the call that opens the dialog, since that call does
    // not return until the dialog is closed. An ASSERT inside the handler leaves only the handler.
    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformItemList *>(w);
        ASSERT_NE(f, nullptr);
        f->edtMalzemeKodu->setText(QStringLiteral("M0006"));
        f->AramaYap();
        Tap(f, "lblButtons_Tamam");
    });
    // The starting values are ones no choice produces, so a passing check means the routine wrote
    // all three. A plain item comes back with variant 0.
    int item = -1, variant = -1;
    QString barcode = QStringLiteral("x");
    EXPECT_TRUE(TformItemList::MalzemeGetir(item, variant, barcode));
    EXPECT_EQ(item, 1006);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(barcode, QStringLiteral("8691234010068"));

    // Cancelling does not keep the former choice: the item becomes 0 and the barcode empty.
    AnswerModal([](QWidget *w) { Tap(w, "lblButtons_Vazgec"); });
    EXPECT_FALSE(TformItemList::MalzemeGetir(item, variant, barcode));
    EXPECT_EQ(item, 0);
    EXPECT_TRUE(barcode.isEmpty());

    // The variant list of an item without variants is empty.
    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformVariantList *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ADQueryList.RecordCount(), 0);
        Tap(f, "lblButtons_Tamam");
    });
    // Here the item is an input that selects whose variants are listed, and it survives a call
    // that chooses nothing. The variant is an output and ends at 0.
    item = 1001;
    EXPECT_FALSE(TformVariantList::VaryantGetir(item, variant, barcode));
    EXPECT_EQ(item, 1001);
    EXPECT_EQ(variant, 0);

    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformVariantList *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ADQueryList.RecordCount(), 3);
        // Of the three variants, "beyaz l" leads to L, which is 5003. The Enter goes to the form
        // itself rather than to a field.
        f->edtMalzemeAciklamasi->setText(QStringLiteral("beyaz l"));
        f->AramaYap();
        Key(f, Qt::Key_Return); // at any time
    });
    item = 1401;
    EXPECT_TRUE(TformVariantList::VaryantGetir(item, variant, barcode));
    EXPECT_EQ(item, 1401);
    EXPECT_EQ(variant, 5003);
    EXPECT_EQ(barcode, QStringLiteral("8691234050033"));
}

TEST_P(ItemPickers, TheVariantListPricesABarcodeWithoutPriceFromTheVariant)
{
    // Sets up the three price sources: S has a price on its barcode, M has a barcode without one,
    // and XL has no barcode. They must come out as 199.5 from the barcode, 249.90 from the variant
    // and 279 from the variant in a row with an empty barcode.
    Exec(QStringLiteral("UPDATE BV_BARCODE SET SELLPRICE = 199.5, CURRSELLPRICE = 199.5 "
                        "WHERE BARCODE = '8691234050019'"));
    Exec(QStringLiteral(
        "INSERT INTO BV_VARIANT (ITEMREF, VARIANTREF, VARIANTCODE, VARIANTNAME, "
        "MAINUNITCODE, SELLPRICE1) VALUES (1401, 5004, 'V0001-XL', 'XL', 'ADET', 279)"));
    TMalzemeListesiSecenekleri s;
    s.boolVaryantListesi = true;
    s.iMalzemeReferansi = 1401;
    MemTable t;
    List(t, s);
    ASSERT_EQ(t.RecordCount(), 4);
    ASSERT_TRUE(t.Locate(QStringLiteral("BARCODE"), QStringLiteral("8691234050019")));
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("SELLPRICE1")).AsFloat(), 199.5);
    ASSERT_TRUE(t.Locate(QStringLiteral("BARCODE"), QStringLiteral("8691234050026")));
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CURRSELLPRICE")).AsFloat(), 249.90);
    EXPECT_EQ(t.FieldByName(QStringLiteral("SELLCURRCODE")).AsString(), QStringLiteral("TRY"));
    ASSERT_TRUE(t.Locate(QStringLiteral("VARIANTREF"), 5004));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("BARCODE")).AsString().isEmpty());
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("SELLPRICE1")).AsFloat(), 279);
}

TEST_P(ItemPickers, ThePriceCheckFollowsTheSalesPriceRules)
{
    // A box of twelve without a price of its own; a price list for the bread.
    Exec(QStringLiteral(
        "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE, "
        "CONVFACT1, CONVFACT2) VALUES (1009, 0, '8691234190099', 'KOLI', 0, 1, 12)"));
    // Price list 2 holds only the bread, item 1001. Scans of other items must fall back to their
    // normal price when that list is chosen.
    Exec(QStringLiteral("INSERT INTO BV_CUSTPRICES (ITEMREF, VARIANTREF, PRCLINENR, SELLPRICE) "
                        "VALUES (1001, 0, 2, 13.5)"));
    Exec(QStringLiteral(
        "INSERT INTO BV_SALESDEF (TYPE_, FLAG1, FLAG2, FLAG3) VALUES (1, '28', 5, 5)"));
    // Stored with just the seven digits that identify the item. A scan such as 2800001012502
    // splits into 28, 00001, 01250 and a last digit, and the first two parts find this row.
    Exec(
        QStringLiteral("INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE, "
                       "CONVFACT1, CONVFACT2) VALUES (1101, 0, '2800001', 'KG', 0, 1, 1)"));
    TFiyatSorgusu q(&Store());
    q.strYerelParaBirimiKodu = QStringLiteral("TRY");
    q.iYerelParaBirimiTipi = 160;
    // A leading * searches by item code, and the rest of the text returns in the message, quotes
    // included; a lone * leaves the message starting with a blank. For 2700001012502 the digits
    // 01250 are grams, so 34.90 times 1.25 gives 43.625, while in the 28 scan the same digits are
    // the amount 12.50. The box costs 22.50 times 12, or 270, but 0 once convUse is 1.
    struct Case
    {
        const char *scan;
        double price;
        const char *message;
        int convUse = 0;
    } cases[] = {
        {"8691234010013", 15.00, ""},
        {"*M0002", 42.50, ""},
        {"*", 0, " koduna sahip malzeme bulunamadı."},
        {"*M'0", 0, "M'0 koduna sahip malzeme bulunamadı."},
        {"86912'34", 0, "Bu barkoda sahip malzeme bulunamadı."},
        {"2700001012502", 34.90 * 1.25, ""},                          // 1250 grams
        {"2700001ABCDE2", 0, ""},                                     // unreadable digits read 0
        {"2800001012502", 12.50, ""},                                 // an amount barcode
        {"9900001012502", 0, "Bu barkoda sahip malzeme bulunamadı."}, // no definition: as scanned
        {"8691234010129", 39.90, ""},                                 // an ordinary one right after
        {"8691234190099", 22.50 * 12, ""},
        {"8691234190099", 0, "", 1},
        {"8691234050033", 269.90, ""}, // a variant's own price
    };
    // One query object serves all scans on purpose: a result must not depend on the scan before
    // it. The scanned text comes back unchanged in BarkodAlani, also when nothing was found.
    for (const Case &c : cases) {
        m_messages.Clear();
        q.iConvUseType = c.convUse;
        const TFiyatSorgusu::TSonuc s = q.Tara(QString::fromUtf8(c.scan));
        EXPECT_NEAR(s.fltSatisFiyati, c.price, 1e-9) << c.scan;
        EXPECT_EQ(s.Mesaj, QString::fromUtf8(c.message)) << c.scan;
        EXPECT_EQ(s.BarkodAlani, QString::fromUtf8(c.scan)) << c.scan;
    }

    // The price list counts only with CASHPRICEAPP 0.
    q.iConvUseType = 0;
    // With the switch at its default the chosen list is ignored and the bread stays at 15.00.
    // Turned off, list 2 gives 13.5 by barcode and by code alike, while M0002 has no entry there
    // and keeps 42.50.
    q.prv_iFiyatNo = 2;
    EXPECT_DOUBLE_EQ(q.Tara(QStringLiteral("8691234010013")).fltSatisFiyati, 15.00);
    q.boolCashPriceApp = false;
    EXPECT_DOUBLE_EQ(q.Tara(QStringLiteral("8691234010013")).fltSatisFiyati, 13.5);
    EXPECT_DOUBLE_EQ(q.Tara(QStringLiteral("*M0001")).fltSatisFiyati, 13.5);
    EXPECT_DOUBLE_EQ(q.Tara(QStringLiteral("*M0002")).fltSatisFiyati, 42.50);
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(ItemPickers, PricesPerCurrencyUseTheLatestRate)
{
    // A currency without any rate. It must still get a row, with the price 0, rather than fail on
    // the division.
    Exec(QStringLiteral("INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE, CURRNAME, TYPE_) "
                        "VALUES (17, 'GBP', 'İngiliz Sterlini', 2)"));
    TFiyatSorgusu q(&Store());
    q.iYerelParaBirimiTipi = 160;
    MemTable grid;
    // The grid needs its currency rows before prices can be written into them. TRY is the local
    // currency and keeps 413.5; USD gives 10, which means a rate of 41.35. The EUR value has six
    // significant digits because that is how QString::arg writes a double by default.
    ASSERT_TRUE(q.DovizGridiniKur(grid));
    q.FiyatlariGoster(grid, 413.5);
    QStringList rows;
    for (grid.First(); !grid.Eof(); grid.Next())
        rows << QStringLiteral("%1=%2")
                    .arg(grid.FieldByName(QStringLiteral("CURRCODE")).AsString())
                    .arg(grid.FieldByName(QStringLiteral("SELLPRICE")).AsFloat());
    EXPECT_EQ(rows, (QStringList{"TRY=413.5", "USD=10", "EUR=8.60562", "GBP=0"}));
}

TEST_P(ItemPickers, ThePriceCheckDialogScansAndSwitchesPriceTypes)
{
    Exec(QStringLiteral("INSERT INTO BV_CUSTPRICES (ITEMREF, VARIANTREF, PRCLINENR, SELLPRICE) "
                        "VALUES (1001, 0, 2, 13.5)"));
    // Has to be set before the form is built. With the setting on, choosing a price list would not
    // change the price, as the price rules test shows.
    Session().CashPriceAppAcik = false;
    TformPriceCheck form;
    form.show();
    form.FormShow();
    EXPECT_EQ(form.imgCmbFiyatTipi->count(), 4);
    EXPECT_EQ(form.imgCmbFiyatTipi->itemText(0), QStringLiteral("Normal Satış"));
    QTest::keyClicks(form.edtBarkod, QStringLiteral("8691234010013"));
    Key(form.edtBarkod, Qt::Key_Return);
    EXPECT_EQ(form.edtMalzemeAciklamasi->text(), QStringLiteral("Ekmek 350 g"));
    EXPECT_DOUBLE_EQ(form.fltSatisFiyati, 15.0);
    // Changing the price type prices the last scanned barcode again without a new scan. The
    // barcode is left selected, so the next scan overwrites it instead of being appended.
    form.imgCmbFiyatTipi->setCurrentIndex(2); // "Toptan Fiyatı", price list 2
    EXPECT_DOUBLE_EQ(form.fltSatisFiyati, 13.5);
    EXPECT_EQ(form.edtBarkod->selectedText(), QStringLiteral("8691234010013"));
    // A failed scan also clears what the former one had shown, so the bread's code and price
    // cannot be taken for the new barcode's.
    form.edtBarkod->setText(QStringLiteral("0000"));
    Key(form.edtBarkod, Qt::Key_Return);
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Bu barkoda sahip malzeme bulunamadı.")));
    EXPECT_TRUE(form.edtMalzemeKodu->text().isEmpty());
    EXPECT_DOUBLE_EQ(form.fltSatisFiyati, 0);
}

TEST_P(ItemPickers, TheUnitPriceDialog)
{
    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformUnitPrice *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->currEdtTutar->text(), QStringLiteral("12,50"));
        EXPECT_EQ(f->edtBirimKodu->text(), QStringLiteral("KG"));
        Tap(f, "lblButtons_Tamam");
    });
    EXPECT_DOUBLE_EQ(TformUnitPrice::BirimFiyatGirisi("T1", "Domates", "KG", 12.5), 12.5);

    // The field takes only the 5 out of "-5e". Enter on an empty amount gives the message and
    // keeps the dialog open, and cancelling returns 0 even though 7 had been typed.
    AnswerModal([this](QWidget *w) {
        auto *f = qobject_cast<TformUnitPrice *>(w);
        f->currEdtTutar->clear();
        QTest::keyClicks(f->currEdtTutar, QStringLiteral("-5e"));
        EXPECT_EQ(f->currEdtTutar->text(), QStringLiteral("5"));
        f->currEdtTutar->clear();
        Key(f->currEdtTutar, Qt::Key_Return);
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("Tutar girilmelidir.")));
        EXPECT_TRUE(f->isVisible());
        QTest::keyClicks(f->currEdtTutar, QStringLiteral("7"));
        Tap(f, "lblButtons_Vazgec");
    });
    EXPECT_DOUBLE_EQ(TformUnitPrice::BirimFiyatGirisi("T1", "Domates", "KG", 0), 0);
}

TEST_P(ItemPickers, PriceTypesLeaveOutBlankNamesAndTheNormalCard)
{
    // Two cards that must not appear: one whose name is only blanks, and below it one with card
    // type 0, the number the normal price already stands for.
    Exec(QStringLiteral(
        "INSERT INTO BV_CARDS (TYPE_, CODE, NAME, CARDTYPE) VALUES (11, 'x', '  ', 4)"));
    Exec(QStringLiteral(
        "INSERT INTO BV_CARDS (TYPE_, CODE, NAME, CARDTYPE) VALUES (11, 'x', 'Sıfır', 0)"));
    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformPriceTypeList *>(w);
        ASSERT_NE(f, nullptr);
        QStringList names;
        for (int r = 0; r < f->dxMemList.RecordCount(); ++r)
            names << f->dxMemList.ValueAt(r, 1).toString();
        EXPECT_EQ(names, (QStringList{"Normal Satış", "Perakende Fiyatı", "Toptan Fiyatı",
                                      "Personel Fiyatı"}));
        // Record numbers start at 1 while ValueAt counts rows from 0, so 3 is the third name,
        // Toptan Fiyatı, and the call gives back price list 2.
        f->dxMemList.SetRecNo(3);
        Key(f, Qt::Key_Return);
    });
    int no = -1;
    QString name;
    TformPriceTypeList::fnFiyatBaslikEkraniniAc(no, name);
    EXPECT_EQ(no, 2);
    EXPECT_EQ(name, QStringLiteral("Toptan Fiyatı"));

    // Unlike the item picker, which resets its outputs on cancel, this routine leaves number and
    // name as they were.
    AnswerModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    TformPriceTypeList::fnFiyatBaslikEkraniniAc(no, name);
    EXPECT_EQ(no, 2); // unchanged
}

TEST_P(ItemPickers, TheSalesmanAndTradeGroupPickers)
{
    // The code has its digits in the middle, so typing 12 finds it only if the filter looks inside
    // the code. The list shrinks right after typing, without a delay.
    Exec(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, NAME) VALUES (3, 'A120', 'Ali Veli')"));
    Exec(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, NAME) VALUES (12, 'TG1', 'Toptan')"));
    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformSellerList *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->dxMemList.RecordCount(), 4);
        QTest::keyClicks(f->edtKodu, QStringLiteral("12"));
        EXPECT_EQ(f->dxMemList.RecordCount(), 1); // contains, not begins with
        EXPECT_EQ(f->FiltreMetni(), QStringLiteral("1=1  AND CODE LIKE '%12%' "));
        Key(f, Qt::Key_Return);
    });
    int ref = 0;
    QString code, name;
    EXPECT_TRUE(TformSellerList::SaticiGetir(ref, code, name));
    EXPECT_EQ(code, QStringLiteral("A120"));
    EXPECT_GT(ref, 0);

    // Code entry: a code nobody has is refused.
    Session().SellerListAcik = true;
    // In this mode the grid is hidden and the code must be typed in full. The refused code leaves
    // the dialog open, so the handler has to cancel it or SaticiGetir would never return; the
    // cancel then resets the reference and the code.
    AnswerModal([this](QWidget *w) {
        auto *f = qobject_cast<TformSellerList *>(w);
        EXPECT_FALSE(f->grdList->isVisible());
        QTest::keyClicks(f->edtKodu, QStringLiteral("ZZZ"));
        f->lblButtons_TamamClick();
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("Satıcı kodu seçilmelidir.")));
        f->lblButtons_SaticiIptalClick();
    });
    EXPECT_FALSE(TformSellerList::SaticiGetir(ref, code, name));
    EXPECT_EQ(ref, 0);
    EXPECT_TRUE(code.isEmpty());

    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformTradeGroupList *>(w);
        ASSERT_NE(f, nullptr);
        f->lblButtons_TamamClick();
    });
    EXPECT_TRUE(TformTradeGroupList::fnTicariIslemGrubuGetir(code, name));
    EXPECT_EQ(name, QStringLiteral("Toptan"));
}

TEST_P(ItemPickers, DetailsShowPicturesTextAndAlternatives)
{
    // A real PNG is encoded in memory for the first picture, and the second gets bytes that do not
    // decode. The second must end as a null pixmap without disturbing the first.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Exec(
        QStringLiteral("UPDATE BV_ITEMS SET ITEMIMAGE1 = :P, ITEMIMAGE2 = :U WHERE ITEMREF = 1002"),
        {{QStringLiteral("P"), png}, {QStringLiteral("U"), QByteArray("not a picture at all")}});
    // The character U+00A6 separates lines in the stored text, so this single value has to show as
    // two lines.
    Exec(QStringLiteral("INSERT INTO BV_SHORTKEYDEF (TYPE_, ITEMREF, VARIANTREF, ALTITEMREF, "
                        "DESCRIPTION_) VALUES (1, 1002, 0, 0, :D)"),
         {{QStringLiteral("D"), QStringLiteral("Tam yağlı%1Günlük").arg(QChar(0x00A6))}});
    // An alternative without a barcode. It must stay in the list with an empty barcode, next to
    // item 1003, which has one.
    Exec(QStringLiteral(
        "INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME) VALUES (9002, 'A2', 'Yok')"));
    for (int alt : {1003, 9002})
        Exec(QStringLiteral("INSERT INTO BV_SHORTKEYDEF (TYPE_, ITEMREF, VARIANTREF, ALTITEMREF) "
                            "VALUES (2, 1002, 0, :A)"),
             {{QStringLiteral("A"), alt}});
    AnswerModal([](QWidget *w) {
        auto *f = qobject_cast<TformItemDetails *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->memDetayliBilgi->toPlainText().split(QLatin1Char('\n')).size(), 2);
        EXPECT_FALSE(f->imgResim1->pixmap().isNull());
        EXPECT_TRUE(f->imgResim2->pixmap().isNull());
        // Stops the handler before rows 0 and 1 are read if either of them is missing.
        ASSERT_EQ(f->qryAlternatifMlz.RecordCount(), 2);
        EXPECT_EQ(
            f->qryAlternatifMlz.ValueAt(0, f->qryAlternatifMlz.FieldIndex("BARCODE")).toString(),
            QStringLiteral("8691234010037"));
        EXPECT_TRUE(f->qryAlternatifMlz.ValueAt(1, f->qryAlternatifMlz.FieldIndex("BARCODE"))
                        .toString()
                        .isEmpty());
        EXPECT_EQ(f->lblMalzemeAdi->text(), QStringLiteral("Tam Yağlı Süt 1 L"));
        EXPECT_TRUE(f->lblMalzemeKodu->text().endsWith(QLatin1String("M0002")));
        EXPECT_TRUE(f->grdAlternatifMlz->isVisible());
        EXPECT_FALSE(f->lblAlternatifYok->isVisible());
        Tap(f, "lblButtons_Kapat");
    });
    TformItemDetails::MalzemeninDetayBilgileri(1002, 0);
}

// An item without pictures, text or alternatives names itself and says what it lacks.
TEST_P(ItemPickers, DetailsNameTheItemAndSayWhatItHasNot)
{
    // A plain item, a variant that shows its own code and full name, and a reference that exists
    // nowhere, which gives an empty code and a message in place of the name.
    const struct
    {
        int item, variant;
        const char *code, *name;
    } cases[] = {{1005, 0, "M0005", "Yumurta 15'li"},
                 {1401, 5002, "V0001-M", "Erkek Tişört Beyaz M"},
                 {4242, 0, "", "Ürün bulunamadı."}};
    for (const auto &c : cases) {
        // The handler runs inside the call below, so its failures also carry the item number.
        // Capturing c by reference is fine for the same reason: the call ends before the loop
        // moves on.
        SCOPED_TRACE(c.item);
        AnswerModal([&c](QWidget *w) {
            auto *f = qobject_cast<TformItemDetails *>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->lblMalzemeAdi->text(), QString::fromUtf8(c.name));
            const QString kod = f->lblMalzemeKodu->text();
            // Every string ends with an empty one, so endsWith would pass for any label when no
            // code is expected. That case is checked for emptiness instead.
            EXPECT_TRUE(*c.code ? kod.endsWith(QLatin1String(c.code)) : kod.isEmpty())
                << kod.toStdString();
            EXPECT_TRUE(f->lblMalzemeAdi->isVisible());
            for (QLabel *image : {f->imgResim1, f->imgResim2}) {
                EXPECT_TRUE(image->pixmap().isNull());
                EXPECT_EQ(image->text(), QStringLiteral("Resim yok"));
            }
            EXPECT_TRUE(f->memDetayliBilgi->toPlainText().isEmpty());
            EXPECT_EQ(f->memDetayliBilgi->placeholderText(),
                      QStringLiteral("Bu ürün için detaylı bilgi yok."));
            // A child counts as visible only while its window is shown, so these checks must come
            // before the tap that closes the dialog.
            EXPECT_FALSE(f->grdAlternatifMlz->isVisible());
            EXPECT_TRUE(f->lblAlternatifYok->isVisible());
            EXPECT_EQ(f->lblAlternatifYok->text(),
                      QStringLiteral("Bu ürünün alternatif malzemesi yok."));
            Tap(f, "lblButtons_Kapat");
        });
        TformItemDetails::MalzemeninDetayBilgileri(c.item, c.variant);
    }
}

TEST_P(ItemPickers, RightsGuardTheSideButtons)
{
    // Replaces the group Z that SetUp gives each test, before the form is built.
    Session().AuthGroup = QStringLiteral("A");
    TformItemList form;
    form.show();
    form.FormShow();
    // No sale screen: no right is asked and nothing is reachable, so nothing opens.
    form.lblButtons_BakiyeSorgulaClick();
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")));
}

// The TEST_P cases run only once their suite is instantiated. ItemFilter is a plain TEST, needs no
// store and runs once on its own.
RUVO_ENGINE_TEST_SUITE(ItemPickers);

} // namespace
