/*
 * Checks that what a user saves on a form, a grid's column layout or a screen design, comes back
 * when the form is opened again. The fixture points the form classes at the engine's test store,
 * and the form class supplies two grids and a few controls for the stored rows to name. A test
 * changes a form and saves through its menu handlers, or writes rows directly, then opens a fresh
 * form and compares it. Since the old form is deleted first, the database carries the state from
 * one form to the next. The last test needs no database and covers the text form of a design.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include "BASICFORM.h"
#include "Connections.h"
#include "GridLayouts.h"
#include "GridView.h"
#include "ScriptedMessages.h"
#include "SqlHelpers.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

// A screen with two grids and a few controls the stored design names.
class TformIzgara : public TfmBasicForm
{
    Q_OBJECT

public:
    TformIzgara()
    {
        // The object name is what the design rows built by Row() carry, while layouts and designs
        // are stored under the class name TformIzgara, which Rows() filters on.
        setObjectName(QStringLiteral("formIzgara"));
        setWindowTitle(QStringLiteral("Izgara"));
        resize(1024, 768);
        // A title picture keeps the band, so the coordinates below stay the design's.
        imgInheritedMenuBar->setPixmap(QPixmap(4, 4));
        // Both tables get the same fields and a single record, so a difference between the two
        // grids can come only from their layouts.
        for (MemTable *t : {&lines, &payments}) {
            t->AddField(QStringLiteral("A"), FieldType::String, 10);
            t->AddField(QStringLiteral("B"), FieldType::String, 10);
            t->AddField(QStringLiteral("C"), FieldType::Float);
            t->Open();
            t->Append();
            t->FieldByName(QStringLiteral("A")).SetValue(QStringLiteral("a"));
            t->Post();
        }
        grdLines = Grid(QStringLiteral("grdLines"), &lines, 110);
        grdPayments = Grid(QStringLiteral("grdPayments"), &payments, 400);
        edtKod = new QLineEdit(this);
        edtKod->setObjectName(QStringLiteral("edtKod"));
        edtKod->setGeometry(600, 110, 100, 20);
        lblBilgi = new QLabel(QStringLiteral("Bilgi"), this);
        lblBilgi->setObjectName(QStringLiteral("lblBilgi"));
        lblBilgi->setGeometry(600, 150, 100, 20);
        TagDegeriAyarla(lblBilgi, kTagBoyutuKorunur);
        imgLogo = new QLabel(this);
        imgLogo->setObjectName(QStringLiteral("imgLogo"));
        imgLogo->setGeometry(600, 200, 50, 50);
        // Runs last, when the grids and controls have their names, geometry and columns; called
        // earlier, it would meet a half-built form.
        FormCreate();
    }

    // The form is the grid's parent and deletes it. The table is set before the columns, which are
    // named after its fields.
    GridView *Grid(const QString &name, MemTable *table, int top)
    {
        auto *g = new GridView(this);
        g->setObjectName(name);
        g->setGeometry(10, top, 500, 250);
        g->SetTable(table);
        g->SetColumns({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        return g;
    }

    // The tables belong to the form, so each new form starts with fresh data and the designed
    // columns.
    MemTable lines, payments;
    GridView *grdLines, *grdPayments;
    QLineEdit *edtKod;
    QLabel *lblBilgi, *imgLogo;
};

// Holds the form under test and the screen size it is told about. Session values, connection and
// services are shared by the whole program, so SetUp puts them in a known state and TearDown
// undoes that.
class StoredLayouts : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        // Reads m_screen when called, not now, so a test can change the size between two Open()
        // calls. It captures the fixture and must not stay installed after the fixture is gone.
        TfmBasicForm::Services().EkranBoyutu = [this] { return m_screen; };
    }
    void TearDown() override
    {
        // The form goes while the connection is still set. Flushing the deferred deletes next also
        // destroys objects waiting on deleteLater before the connection is taken away.
        delete m_form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TfmBasicForm::VarsayilanServisleriKur();
        // The direction belongs to the application, so a right-to-left test would otherwise mirror
        // the tests after it.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        EngineTest::TearDown();
    }
    // Replaces the current form, so pointers from an earlier call are dangling afterwards. It
    // waits for an active window because the tests choose the grid to save or reset by keyboard
    // focus. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    TformIzgara *Open()
    {
        delete m_form;
        m_form = new TformIzgara;
        m_form->show();
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form));
        return m_form;
    }
    // Counts the stored rows of one type for this form; an empty objName counts those of all its
    // objects.
    int Rows(int type, const QString &objName = QString())
    {
        Query q(Store());
        QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM BV_DESIGN WHERE TYPE_ = :T "
                                     "AND NAME_ = 'TformIzgara'");
        SqlParams p{{QStringLiteral("T"), type}};
        // The condition and its parameter are added together, so the query never has one without
        // the other.
        if (!objName.isEmpty()) {
            sql += QStringLiteral(" AND OBJ_NAME = :O");
            p.insert(QStringLiteral("O"), objName);
        }
        EXPECT_TRUE(q.OpenSql(sql, p)) << q.LastError().toStdString();
        return q.FieldByName(QStringLiteral("N")).AsInteger();
    }
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but carries
    // on.
    void StoreDesign(const QList<EkranTasarimSatiri> &rows)
    {
        ASSERT_TRUE(EkranTasarimiKaydet(QStringLiteral("TformIzgara"), rows));
    }
    // The value is read as UTF-8, so it may hold Turkish letters, while component and property are
    // Latin-1. The last member, the image, stays empty.
    static EkranTasarimSatiri Row(const char *component, const char *property, const char *value)
    {
        return {QStringLiteral("formIzgara"),
                QLatin1String(component),
                QLatin1String(property),
                QString::fromUtf8(value),
                {}};
    }

    ScriptedMessages m_messages;
    // Equal to the form's designed size, so nothing is scaled unless a test changes it.
    QSize m_screen{1024, 768};
    // Becomes null when the form is deleted, so a test may delete it and Open() or TearDown may
    // delete again.
    QPointer<TformIzgara> m_form;
};

TEST_P(StoredLayouts, SavedGridLayoutIsAppliedAtTheNextOpen)
{
    TformIzgara *f = Open();
    // Moves C to the front, giving C, A, B. Widths and hiding go by logical index, so 1 still
    // means B and 0 still means A; with A hidden, C and B remain.
    f->grdLines->horizontalHeader()->moveSection(2, 0);
    f->grdLines->setColumnWidth(1, 177);
    f->grdLines->setFocus();
    f->MenuItemKolonKaydetClick();
    EXPECT_EQ(Rows(kGridTasarimiTipi, QStringLiteral("grdLines")), 1);
    f->grdLines->setColumnHidden(0, true);
    f->MenuItemKolonKaydetClick(); // updates its row
    EXPECT_EQ(Rows(kGridTasarimiTipi, QStringLiteral("grdLines")), 1);

    f = Open();
    EXPECT_EQ(f->grdLines->VisibleFields(),
              (QStringList{QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(f->grdLines->columnWidth(1), 177);
    EXPECT_EQ(f->grdPayments->VisibleFields().size(), 3); // the other grid keeps its own
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(StoredLayouts, EachGridHasItsRowAndResetRemovesOnlyThatOne)
{
    TformIzgara *f = Open();
    f->grdLines->setFocus();
    f->MenuItemKolonKaydetClick();
    f->grdPayments->setFocus();
    f->MenuItemKolonKaydetClick();
    EXPECT_EQ(Rows(kGridTasarimiTipi), 2);

    // The focus is now in an edit, so neither handler has a grid to work on and the count stays at
    // two.
    f->edtKod->setFocus();
    f->InheritedKolonVarsaylan1Click(); // outside any grid: nothing
    f->MenuItemKolonKaydetClick();
    EXPECT_EQ(Rows(kGridTasarimiTipi), 2);

    f->grdLines->setFocus();
    f->InheritedKolonVarsaylan1Click();
    EXPECT_EQ(Rows(kGridTasarimiTipi, QStringLiteral("grdLines")), 0);
    EXPECT_EQ(Rows(kGridTasarimiTipi, QStringLiteral("grdPayments")), 1);
}

TEST_P(StoredLayouts, CorruptStoredLayoutLeavesTheDesignedOne)
{
    // Stored before the form is first opened, so that opening has to cope with it. The length of
    // 15 is two control bytes, twelve characters and the literal's closing zero.
    ASSERT_TRUE(GridTasarimiKaydet(QStringLiteral("TformIzgara"), QStringLiteral("grdLines"),
                                   QByteArray("\x01\x02not a layout", 15)));
    TformIzgara *f = Open();
    EXPECT_EQ(f->grdLines->VisibleFields(),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_P(StoredLayouts, RightToLeftReversesBeforeTheStoredLayout)
{
    TformIzgara *f = Open();
    f->grdLines->setColumnWidth(0, 155);
    f->grdLines->setFocus();
    f->MenuItemKolonKaydetClick();
    // Closes the left-to-right form before the session switches, so the stored layout is one saved
    // in the other direction.
    delete m_form;

    Session().SagdanSolaGorunum = true;
    f = Open();
    GridView *g = f->grdLines;
    EXPECT_TRUE(g->RightToLeft());
    // Column 0 now lies furthest right and column 2 furthest left, while the stored width of 155
    // still belongs to column 0.
    EXPECT_GT(g->columnViewportPosition(0), g->columnViewportPosition(1));
    EXPECT_GT(g->columnViewportPosition(1), g->columnViewportPosition(2));
    EXPECT_EQ(g->columnWidth(0), 155);
}

TEST_P(StoredLayouts, ScreenDesignRowsRestyleAndSkipWhatTheyCannot)
{
    // A 4 by 4 picture is encoded to PNG in memory. The label is 50 by 50, so finding 4 by 4 again
    // shows that the picture was stored and read at its own size.
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    EkranTasarimSatiri image = Row("imgLogo", "Image", "");
    image.Image = png;
    StoreDesign({Row("edtKod", "Visible", "Yes"), // not a truth value: nothing
                 Row("lblBilgi", "Visible", "False"), Row("edtKod", "Left", "300"),
                 Row("edtKod", "Width", "abc"), // not a number: nothing
                 Row("lblBilgi", "Caption", "Yeni Bilgi"), Row("lblBilgi", "Font.Size", "14"),
                 Row("lblBilgi", "Font.Color", "clRed"), Row("lblBilgi", "Font.Style", "Bold"),
                 Row("ActionCloseForm", "Font.Size", "30"), // no font: nothing
                 Row("edtEskiAd", "Left", "5"),             // renamed since: skipped
                 Row("imgLogo", "Stretch", "True"),
                 Row("edtKod", "objectName", "x"), // no property of that name is made
                 Row("edtKod", "nonsense", "1"), image});
    TformIzgara *f = Open();
    EXPECT_TRUE(f->edtKod->isVisible());
    EXPECT_FALSE(f->lblBilgi->isVisible());
    // Left moves the edit from 600 to 300; top, height and the width of 100 are the designed ones,
    // as "abc" changed nothing.
    EXPECT_EQ(f->edtKod->geometry(), QRect(300, 110, 100, 20));
    EXPECT_EQ(f->lblBilgi->text(), QStringLiteral("Yeni Bilgi"));
    EXPECT_EQ(f->lblBilgi->font().pointSize(), 14);
    EXPECT_TRUE(f->lblBilgi->font().bold());
    EXPECT_EQ(f->lblBilgi->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(f->imgLogo->hasScaledContents());
    EXPECT_EQ(f->imgLogo->pixmap().size(), QSize(4, 4));
    EXPECT_EQ(f->edtKod->objectName(), QStringLiteral("x")); // a real property is set
    // Qt's setProperty would add a dynamic property for an unknown name; an invalid value shows
    // that none was added.
    EXPECT_FALSE(f->edtKod->property("nonsense").isValid());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(StoredLayouts, DesignWinsOverScalingAndCorruptDesignIsIgnored)
{
    StoreDesign({Row("edtKod", "Left", "300")});
    // Twice the designed size in both directions, so the width of 100 becomes 200. The stored Left
    // of 300 is taken as it is; scaled as well, it would be 600.
    m_screen = QSize(2048, 1536);
    TformIzgara *f = Open();
    EXPECT_EQ(f->edtKod->x(), 300);
    EXPECT_EQ(f->edtKod->width(), 200); // scaled

    ASSERT_TRUE(ExecuteSql(QStringLiteral("UPDATE BV_DESIGN SET TEMPLATE = :T WHERE TYPE_ = 9"),
                           {{QStringLiteral("T"), QByteArray("{broken")}}));
    // Back at the designed size, so any departure from the designed geometry would have to come
    // from the broken design text.
    m_screen = QSize(1024, 768);
    f = Open();
    EXPECT_EQ(f->edtKod->geometry(), QRect(600, 110, 100, 20));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST(ScreenDesignText, RoundTripsAndRefusesOtherTexts)
{
    // The value holds Turkish letters and quotes, which the text form must escape or encode. The
    // image holds a zero byte, so its length of 6 is given; without it the array would end after
    // four bytes.
    QList<EkranTasarimSatiri> rows{{QStringLiteral("formA"), QStringLiteral("lblX"),
                                    QStringLiteral("Caption"), QStringLiteral("Çıkış \"1\""),
                                    QByteArray("\x89PNG\0\1", 6)}};
    QList<EkranTasarimSatiri> back;
    ASSERT_TRUE(EkranTasariminiCoz(EkranTasariminiYaz(rows), back));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].Value, rows[0].Value);
    EXPECT_EQ(back[0].Image, rows[0].Image);
    // Refused in turn: no text, an array instead of an object, an object without the marker key,
    // and a row that is a number.
    for (const char *text :
         {"", "[]", "{\"Rows\":[]}", "{\"BrevonRuvoScreenDesign\":1,\"Rows\":[1]}"})
        EXPECT_FALSE(EkranTasariminiCoz(QByteArray(text), back)) << text;
    // A value of 1001 characters can still be written, but reading it back is refused.
    rows[0].Value = QString(1001, QLatin1Char('x'));
    EXPECT_FALSE(EkranTasariminiCoz(EkranTasariminiYaz(rows), back));
}

RUVO_ENGINE_TEST_SUITE(StoredLayouts);

} // namespace

#include "tst_gridlayouts.moc"
