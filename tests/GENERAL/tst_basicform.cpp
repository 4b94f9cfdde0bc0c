/*
 * Drives the base screen TfmBasicForm through real mouse, key and paint events and checks
 * pictures, focus, shortcuts, export, mirroring, scaling and text fitting. The fixture puts a
 * fixed clock, scripted messages and a temporary program folder in place and swaps the form's
 * services for lambdas that read or fill its own members. Tests set the session or screen size
 * first, then create a form, since much of the set-up happens at creation or at first show.
 * Session, format settings, services and picture cache are shared by the whole process, so they
 * are reset around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "BASICFORM.h"
#include "GridView.h"
#include "LabelButton.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TextFit.h"
#include "TestFixtures.h"
#include "app/FormatSettings.h"
#include "app/ProgramFolder.h"

namespace {

// A small screen with the pieces the base screen works on.
class TformDeneme : public TfmBasicForm
{
    Q_OBJECT

public:
    // Builds its children first and calls FormCreate last, so that the base class finds the keys,
    // pictures and grid it has to bind. The object name is a parameter because the base class
    // decides by it, for example when it offers the design menus to formItemList but not to
    // formDeneme.
    explicit TformDeneme(const QString &name = QStringLiteral("formDeneme"))
    {
        setObjectName(name);
        setWindowTitle(QStringLiteral("Satış / İade"));
        resize(1024, 768);
        panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("pnlButonlar"));
        panel->setGeometry(10, 600, 500, 100);
        lblKapat = Button(QStringLiteral("lblButtons_Kapat"), QStringLiteral("Kapat"), panel);
        imgKapat = Image(QStringLiteral("imgButtons_Kapat"), panel);
        lblKapat->SetClickHandler([this] {
            ++clicks;
            // False only when both the label and its panel are disabled during the handler. The
            // member starts as true, so a handler that never ran would fail the test as well.
            enabledWhileRunning = lblKapat->isEnabled() || panel->isEnabled();
        });
        // This key has no picture beside it, unlike lblKapat, so the base class has to supply one.
        // The second key has the same caption, sits on the form itself and counts into the same
        // okClicks; a shortcut that pressed both would show as 2.
        lblTamam = Button(QStringLiteral("lblButtons_Tamam"), QStringLiteral("Tamam"), panel);
        lblTamam->SetClickHandler([this] { ++okClicks; });
        lblTamam2 = Button(QStringLiteral("lblButtons_Tamam2"), QStringLiteral("Tamam"), this);
        lblTamam2->SetClickHandler([this] { ++okClicks; });
        lblPluTab = Button(QStringLiteral("lblPluTab_1"), QStringLiteral("1"), this);
        imgPluTab = Image(QStringLiteral("imgPluTab_1"), this);
        edit1 = new QLineEdit(this);
        edit1->setObjectName(QStringLiteral("edit1"));
        edit1->setGeometry(10, 110, 100, 20);
        edit2 = new QLineEdit(this);
        edit2->setObjectName(QStringLiteral("edit2"));
        edit2->setGeometry(10, 140, 100, 20);
        table.AddField(QStringLiteral("KOD"), FieldType::String, 20);
        table.AddField(QStringLiteral("TUTAR"), FieldType::Float);
        table.Open();
        // Gives three records: K1 with 1.5, K2 with 3.0 and K3 with 4.5.
        for (int i = 1; i <= 3; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("KOD")).SetValue(QStringLiteral("K%1").arg(i));
            table.FieldByName(QStringLiteral("TUTAR")).SetValue(i * 1.5);
            table.Post();
        }
        grid = new GridView(this);
        grid->setObjectName(QStringLiteral("grdSatirlar"));
        grid->setGeometry(10, 180, 400, 300);
        grid->SetTable(&table);
        // Lets the Alt+F4 test open a cell editor in this column.
        grid->SetColumnEditable(QStringLiteral("KOD"), true);
        FormCreate();
    }

    // Uses the same rectangle as Image below, so a key and its picture in the same parent cover
    // each other exactly.
    LabelButton *Button(const QString &name, const QString &text, QWidget *parent)
    {
        auto *b = new LabelButton(text, parent);
        b->setObjectName(name);
        b->setGeometry(5, 5, 90, 40);
        return b;
    }
    QLabel *Image(const QString &name, QWidget *parent)
    {
        auto *l = new QLabel(parent);
        l->setObjectName(name);
        l->setGeometry(5, 5, 90, 40);
        return l;
    }

    MemTable table;
    QFrame *panel;
    LabelButton *lblKapat, *lblTamam, *lblTamam2, *lblPluTab;
    QLabel *imgKapat, *imgPluTab;
    QLineEdit *edit1, *edit2;
    GridView *grid;
    int clicks = 0;
    int okClicks = 0;
    bool enabledWhileRunning = true;
};

// A full screen: its content in one panel starting at `top`, a label and a key.
class TformTamEkran : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformTamEkran(const QString &title, int top = 97)
    {
        setObjectName(QStringLiteral("formTamEkran"));
        resize(1024, 768);
        // Null and empty differ here: a null title leaves the text the base class gave the band,
        // while an empty one really blanks it.
        if (!title.isNull())
            lblInheritedMenuBar->setText(title);
        icerik = new QFrame(this);
        icerik->setObjectName(QStringLiteral("pnlIcerik"));
        // The content always reaches the foot of the 768 pixel design: with top at 97 it is 671
        // high, with 60 it is 708 and overlaps the title band.
        icerik->setGeometry(0, top, 1024, 768 - top);
        etiket = new QLabel(icerik);
        etiket->setObjectName(QStringLiteral("lblDurum"));
        etiket->setGeometry(486, 20, 158, 20);
        etiket->setAlignment(Qt::AlignCenter);
        tus = new LabelButton(QStringLiteral("Son Ürün İptal"), icerik);
        tus->setObjectName(QStringLiteral("lblButtons_Sil"));
        tus->setGeometry(10, 60, 90, 40);
        FormCreate();
    }

    QFrame *icerik;
    QLabel *etiket;
    LabelButton *tus;
};

// Members are built before SetUp runs, so the temporary program folder and the message script are
// already in place when the pictures are written and the services replaced.
class BasicForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::Install(&m_clock);
        Session() = SessionValues{};
        FormatSettings::Reset();
        // First forgets pictures cached by an earlier test, then writes the files into this test's
        // own folder. In the other order nothing would be wrong on disk, but the cache is best
        // emptied before any new file is looked at.
        ButonResimleriniBosalt();
        ButonResimleriniCikar();
        auto &s = TfmBasicForm::Services();
        // Reads m_screen at the moment of the call, so a test changes the screen size just by
        // assigning the member before it shows a form.
        s.EkranBoyutu = [this] { return m_screen; };
        s.FormAdiGoster = [this](const QString &text, const QString &title) {
            m_shown << text + QLatin1Char('|') + title;
        };
        // Stands in for the save dialog: it records the proposed name and filter and answers with
        // m_saveAs, which is empty unless a test sets it.
        s.KayitDosyasiSec = [this](QWidget *, const QString &proposed, const QString &filter) {
            m_shown << proposed + QLatin1Char('|') + filter;
            return m_saveAs;
        };
        s.DosyaAc = [this](const QString &path) { m_opened << path; };
    }
    void TearDown() override
    {
        // m_form is a QPointer, so it is null when the screen has already freed itself, and
        // deleting null does nothing. The form goes first, while the services and messages it may
        // still use are in place; then the pending deferred deletions are carried out.
        delete m_form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TfmBasicForm::VarsayilanServisleriKur();
        // The layout direction belongs to the application, so a right-to-left test would otherwise
        // affect the next one.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        ButonResimleriniBosalt();
        Session() = SessionValues{};
        FormatSettings::Reset();
        Clock::Install(nullptr);
    }
    TformDeneme *Show(const QString &name = QStringLiteral("formDeneme"))
    {
        m_form = new TformDeneme(name);
        m_form->show();
        m_form->activateWindow();
        // Focus and shortcuts need an active window, so the form is returned only after the wait.
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form));
        return m_form;
    }
    // Copies of one pixmap share a cache key, so equal keys show that the label holds the very
    // picture from the cache without comparing pixels.
    static qint64 Key(const QLabel *image) { return image->pixmap().cacheKey(); }
    static QColor TextColour(const QLabel *label)
    {
        return label->palette().color(QPalette::WindowText);
    }

    TempProgramFolder m_folder;
    FixedClock m_clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0))};
    ScriptedMessages m_messages;
    QSize m_screen{1024, 768};
    QStringList m_shown;
    QStringList m_opened;
    QString m_saveAs;
    QPointer<TformDeneme> m_form;
};

// Orange is the resting text of the lblButtons keys, cyan the pressed text of the PluTab ones.
const QColor kOrange(215, 107, 0);
const QColor kCyan(33, 208, 239);

TEST_F(BasicForm, LabelButtonsSwapPicturesAndColoursAndStillClick)
{
    TformDeneme *f = Show();
    // Press and release are sent apart so that the pressed look can be checked in between; a whole
    // click would show only the end state.
    QTest::mousePress(f->lblKapat, Qt::LeftButton);
    EXPECT_EQ(Key(f->imgKapat), ButonResmi(15).cacheKey()); // ButtonButtonsDown.png
    EXPECT_EQ(TextColour(f->lblKapat), QColor(Qt::white));
    QTest::mouseRelease(f->lblKapat, Qt::LeftButton);
    EXPECT_EQ(Key(f->imgKapat), ButonResmi(14).cacheKey()); // ButtonButtonsUp.png
    EXPECT_EQ(TextColour(f->lblKapat), kOrange);
    EXPECT_EQ(f->clicks, 1);
    // The handler ran with the label and its panel disabled; both are back.
    EXPECT_FALSE(f->enabledWhileRunning);
    EXPECT_TRUE(f->lblKapat->isEnabled());
    EXPECT_TRUE(f->panel->isEnabled());

    // "lblPluTab_1" is a PluTab button, not a Plu one.
    QTest::mousePress(f->lblPluTab, Qt::LeftButton);
    // The colours run the other way round from the key above: this one is cyan while pressed and
    // white at rest, the other white while pressed and orange at rest. The pictures are 13 and 12
    // instead of 15 and 14.
    EXPECT_EQ(Key(f->imgPluTab), ButonResmi(13).cacheKey());
    EXPECT_EQ(TextColour(f->lblPluTab), kCyan);
    QTest::mouseRelease(f->lblPluTab, Qt::LeftButton);
    EXPECT_EQ(Key(f->imgPluTab), ButonResmi(12).cacheKey());
    EXPECT_EQ(TextColour(f->lblPluTab), QColor(Qt::white));
}

TEST_F(BasicForm, AKeyWithoutAPictureGetsOneBeneathItThatFollowsIt)
{
    TformDeneme *f = Show();
    // lblButtons_Tamam has no image of its own on the test screen.
    auto *image = f->findChild<QLabel *>(QStringLiteral("imgButtons_Tamam"));
    ASSERT_NE(image, nullptr);
    // The picture must be a sibling of the key: the geometries compared next are relative to the
    // parent, and hiding one sibling does not hide the other by itself.
    EXPECT_EQ(image->parentWidget(), f->lblTamam->parentWidget());
    EXPECT_EQ(image->geometry(), f->lblTamam->geometry());
    EXPECT_EQ(Key(image), ButonResmi(14).cacheKey()) << "released at rest";
    EXPECT_EQ(TextColour(f->lblTamam), kOrange);
    QTest::mousePress(f->lblTamam, Qt::LeftButton);
    EXPECT_EQ(Key(image), ButonResmi(15).cacheKey());
    QTest::mouseRelease(f->lblTamam, Qt::LeftButton);
    EXPECT_EQ(Key(image), ButonResmi(14).cacheKey());
    EXPECT_EQ(f->okClicks, 1);

    f->lblTamam->setGeometry(200, 30, 120, 50);
    // Nobody moves the picture here; it has to follow the key's move, and likewise its hide and
    // show below.
    EXPECT_EQ(image->geometry(), QRect(200, 30, 120, 50));
    f->lblTamam->hide();
    EXPECT_TRUE(image->isHidden());
    f->lblTamam->show();
    EXPECT_FALSE(image->isHidden());
    // A screen's own picture is left as it is.
    EXPECT_EQ(f->findChildren<QLabel *>(QStringLiteral("imgButtons_Kapat")).size(), 1);
}

TEST_F(BasicForm, DesignTaggedLabelAndImageKeepTheirLooks)
{
    TformDeneme *f = Show();
    // The tags are set on a form already on show, one on the label for its colour and one on the
    // picture. The click must still reach the handler.
    TagDegeriAyarla(f->lblKapat, kTagTasarimdaDuzenlendi);
    TagDegeriAyarla(f->imgKapat, kTagTasarimdaDuzenlendi);
    const QColor before = TextColour(f->lblKapat);
    const qint64 picture = Key(f->imgKapat);
    QTest::mouseClick(f->lblKapat, Qt::LeftButton);
    EXPECT_EQ(TextColour(f->lblKapat), before);
    EXPECT_EQ(Key(f->imgKapat), picture);
    EXPECT_EQ(f->clicks, 1);
}

TEST_F(BasicForm, HandlerThatThrowsLeavesTheButtonUsable)
{
    TformDeneme *f = Show();
    f->lblKapat->SetClickHandler([] { throw std::runtime_error("kötü"); });
    QTest::mouseClick(f->lblKapat, Qt::LeftButton);
    // The exception's text reaches the user behind the "Hata :" prefix, its non-ASCII letters
    // intact.
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Hata :kötü")));
    // The label and its panel are disabled while a handler runs, so they must be enabled again on
    // the way out through an exception too.
    EXPECT_TRUE(f->lblKapat->isEnabled());
    EXPECT_TRUE(f->panel->isEnabled());
}

TEST_F(BasicForm, PicturesAreReadOnceAndAMissingOneLeavesTheButtonWorking)
{
    // SetUp has already written the pictures, so one file is removed again, with the cache empty,
    // before the form reads them.
    ButonResimleriniBosalt();
    ASSERT_TRUE(QFile::remove(ProgramFolder::File(QStringLiteral("image/Standart/")) +
                              ButonResmiDosyaAdi(15)));
    TformDeneme *f = Show();
    const int reads = ButonResmiOkumaSayisi();
    // The missing file counts as a read too, so the total equals the full number of pictures.
    EXPECT_EQ(reads, kButonResmiSayisi);
    EXPECT_TRUE(ButonResmi(15).isNull());
    QTest::mousePress(f->lblKapat, Qt::LeftButton);
    EXPECT_EQ(Key(f->imgKapat), ButonResmi(14).cacheKey()); // keeps its released picture
    QTest::mouseRelease(f->lblKapat, Qt::LeftButton);
    EXPECT_EQ(f->clicks, 1);

    // Creating the form is enough to ask for the pictures, as its constructor calls FormCreate.
    // The count must stay the same, which means the failed read of picture 15 is remembered and
    // not tried again.
    delete new TformDeneme(QStringLiteral("formIkinci"));
    EXPECT_EQ(ButonResmiOkumaSayisi(), reads); // the second screen reads no file

    // Writing the pictures again restores only the missing one.
    const QString kept =
        ProgramFolder::File(QStringLiteral("image/Standart/")) + ButonResmiDosyaAdi(14);
    // An unchanged modification time shows that the existing file was not written a second time.
    const QDateTime keptTime = QFileInfo(kept).lastModified();
    ButonResimleriniCikar();
    EXPECT_TRUE(QFileInfo::exists(ProgramFolder::File(QStringLiteral("image/Standart/")) +
                                  ButonResmiDosyaAdi(15)));
    EXPECT_EQ(QFileInfo(kept).lastModified(), keptTime);
    // A name that climbs out of the picture folder is refused.
    EXPECT_FALSE(ButonResminiCikar(QStringLiteral("../ButtonBackDown")));
}

TEST_F(BasicForm, DisplayFormatsFollowTheDigitSettings)
{
    const struct
    {
        int digits;
        const char *format;
    } cases[] = {{0, ",0;-,0"}, {2, ",0.00;-,0.00"}, {3, ",0.000;-,0.000"}};
    // The part after the semicolon is the form for negative numbers: 2 digits give ",0.00" and
    // "-,0.00", and 0 digits drop the decimal point.
    for (const auto &c : cases)
        EXPECT_EQ(GosterimFormatiOlustur(c.digits), QLatin1String(c.format)) << c.digits;

    Session().TOTALPENNYDIGIT = 3;
    Session().AMOUNTPENNYDIGIT = 0;
    // The form need not be shown; its creation turns the digit settings into formats. Totals
    // follow the 3, amounts the 0, and the fixed total format keeps two decimals whatever the
    // settings say.
    delete new TformDeneme;
    EXPECT_EQ(Session().TutarGosterimFormati, QStringLiteral(",0.000;-,0.000"));
    EXPECT_EQ(Session().MiktarGosterimFormati, QStringLiteral(",0;-,0"));
    EXPECT_EQ(Session().SabitTutarGosterimFormati, QStringLiteral(",0.00;-,0.00"));
    EXPECT_EQ(FormatSettings::Current().currencyDecimals, 3);
}

TEST_F(BasicForm, ExportNamesAreCleaned)
{
    const QDate day(2026, 3, 5);
    // Only the slash goes, so the spaces on both sides of it remain and the result has two in a
    // row. The day is written as dd_MM_yyyy.
    EXPECT_EQ(DisaAktarmaDosyaAdi(QStringLiteral("Satış / İade"), day),
              QStringLiteral("Satış  İade Verileri_05_03_2026"));
    // The angle brackets, backslashes, colon, bar, question mark, star and quote are dropped; the
    // dots stay, which leaves "a..bcd".
    EXPECT_EQ(DisaAktarmaDosyaAdi(QStringLiteral("<a>\\..\\b:c|d?*\""), day),
              QStringLiteral("a..bcd Verileri_05_03_2026"));
    // Without its slashes the text is one plain file name and no longer a path.
    EXPECT_EQ(DosyaAdiniTemizle(QStringLiteral("../../etc/passwd")),
              QStringLiteral("....etcpasswd"));
}

TEST_F(BasicForm, EnterMovesTheFocusUnlessTheParentSaysNo)
{
    TformDeneme *f = Show();
    f->edit1->setFocus();
    QTest::keyClick(f->edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->edit2);

    // The tag goes on the form, the parent of both edits, not on the edit itself. With it Enter
    // leaves the focus where it is.
    TagDegeriAyarla(f, kTagEnterIlerlemez);
    QTest::keyClick(f->edit2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->edit2);
}

TEST_F(BasicForm, FormNameKeyShowsNameAndClass)
{
    TformDeneme *f = Show();
    QTest::keyClick(f, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    // The object name is passed as the text and the class name as the title.
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("formDeneme|TformDeneme")});
}

TEST_F(BasicForm, ConfiguredOkKeyPressesTheTamamLabelOnce)
{
    // Set before the form is shown, since the shortcut actions are made from the session's values.
    Session().Kisayol_Genel_Tamam = QStringLiteral("CTRL+F5");
    TformDeneme *f = Show();
    f->hide();
    f->show(); // a second show adds no second action
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The action is named after the form followed by the name of the session setting, which is how
    // the test finds it among the others.
    const auto actions = f->ActionListInherited->findChildren<QAction *>(
        QStringLiteral("formDeneme_Kisayol_Genel_Tamam"));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    QTest::keyClick(f, Qt::Key_F5, Qt::ControlModifier);
    // The form has two keys captioned "Tamam" with a shared counter; 1 shows that the shortcut
    // pressed just one of them.
    EXPECT_EQ(f->okClicks, 1);
    // No Cancel key configured: no Cancel action.
    EXPECT_FALSE(f->ActionListInherited->findChild<QAction *>(
        QStringLiteral("formDeneme_Kisayol_Genel_Vazgec")));
}

TEST_F(BasicForm, AltF4CancelsTheEditFirstThenCloses)
{
    TformDeneme *f = Show();
    f->grid->setFocus();
    // Row 1 is the second record, K2, and column 0 the editable KOD.
    f->grid->setCurrentIndex(f->grid->model()->index(1, 0));
    QTest::keyClick(f->grid, Qt::Key_F2); // opens the cell editor
    ASSERT_TRUE(f->grid->IsCellEditing());
    ASSERT_TRUE(f->table.IsEditing());
    // While a cell is edited the focus is in the editor, so the X is typed there and not sent to
    // the grid.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));

    QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(f->table.IsEditing());
    EXPECT_FALSE(f->grid->IsCellEditing());
    // Goes back to the edited record to show that the typed X was thrown away with the edit and
    // not posted.
    f->table.GotoRecId(2);
    EXPECT_EQ(f->table.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("K2"));
    ASSERT_TRUE(m_form);
    EXPECT_TRUE(f->isVisible());

    QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
    // The closed form is deleted through a posted event, which is forced to run here. From now on
    // f points at freed memory, so only the QPointer m_form may be looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_form); // closed screens are freed
}

TEST_F(BasicForm, ExportWritesTheFocusedGridAndOffersToOpenIt)
{
    TformDeneme *f = Show();
    // Given without an extension on purpose: the file checked below is this path with ".xlsx"
    // added.
    m_saveAs = m_folder.File(QStringLiteral("satirlar"));

    f->edit1->setFocus();
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(m_shown.isEmpty()); // no grid holds the focus

    f->grid->setFocus();
    int scrolls = 0;
    // Counts the scroll events the table would send. The export must run through the rows without
    // firing this handler and put it back afterwards.
    f->table.AfterScroll = [&scrolls](MemTable &) { ++scrolls; };
    // The question whether to open the file comes up inside the key press, so the answer has to be
    // queued before it.
    m_messages.Answer(mrYes);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // The proposed name comes from the cleaned window title and the day of the fixed clock.
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("Satış  İade Verileri_05_03_2026|"
                                                  "Excel Files (*.xlsx)")});
    const QString file = m_saveAs + QStringLiteral(".xlsx");
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Excel dosyası \"") + file +
                               QStringLiteral("\" açılacaktır.")));
    EXPECT_EQ(m_opened, QStringList{file});
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(f->table.AfterScroll); // given back
}

TEST_F(BasicForm, RightToLeftMirrorsAtShowOnTheDesignScreen)
{
    Session().SagdanSolaGorunum = true;
    TformDeneme *f = Show();
    // Mirroring keeps the width and swaps the margins: an edit 10 from the left and 100 wide now
    // starts at 914, so it ends 10 from the right edge.
    EXPECT_EQ(f->edit1->x(), 1024 - 10 - 100);
    // Children are mirrored within their own parent: in the 500 wide panel the key moves from 5 to
    // 405.
    EXPECT_EQ(f->lblKapat->x(), 500 - 5 - 90); // inside its panel
    EXPECT_TRUE(f->imgInheritedReversedMenuBar->isVisible());
    EXPECT_FALSE(f->imgInheritedMenuBar->isVisible());
    // Columns run from the right: the first field is shown rightmost.
    EXPECT_GT(f->grid->columnViewportPosition(0), f->grid->columnViewportPosition(1));
    f->hide();
    f->show(); // a second show does not mirror back
    EXPECT_EQ(f->edit1->x(), 1024 - 10 - 100);
}

TEST_F(BasicForm, OtherScreenSizesScaleGeometryAndFontsThenMirror)
{
    m_screen = QSize(2048, 1536);
    Session().SagdanSolaGorunum = true;
    auto *f = new TformDeneme;
    // Not opened through Show(), because the font size must be read before the first show scales
    // it.
    m_form = f;
    const int fontBefore = f->edit1->font().pixelSize();
    f->show();
    EXPECT_EQ(f->size(), QSize(2048, 1536));
    // Both factors are 2, so (10, 110, 100, 20) becomes (20, 220, 200, 40). Mirroring comes after
    // scaling and uses the scaled numbers: 2048 - 20 - 200 = 1828.
    EXPECT_EQ(f->edit1->geometry(), QRect(2048 - 20 - 200, 220, 200, 40));
    EXPECT_EQ(f->edit1->font().pixelSize(), fontBefore * 2);

    TfmBasicForm::Services().EkranBoyutu = [] { return QSize(2048, 1536); };
    auto *fixed = new TformDeneme(QStringLiteral("formSabit"));
    // With scaling off the form keeps its design size on the large screen, yet it is still
    // mirrored, within its own 1024 pixels.
    fixed->SetResizeKitEnabled(false);
    fixed->show();
    EXPECT_EQ(fixed->size(), QSize(1024, 768));
    EXPECT_EQ(fixed->edit1->x(), 1024 - 10 - 100); // mirrored at show, not scaled
    delete fixed;
}

TEST_F(BasicForm, TheEmptyPartOfTheTitleBandGivesItsRoomToTheScreen)
{
    // The band is designed 97 pixels high. With a title and nothing else in it, it shrinks to 25;
    // without a title it disappears; when the content starts at 60, inside the band, it stays at
    // 97.
    const struct
    {
        QSize screen;
        const char *title; // null: the panel's own "Başlık"
        int top;           // where the content is designed
        bool panel;
        int panelHeight; // design pixels
        int contentTop;  // design pixels below the band's top
    } cases[] = {{{1024, 768}, "Satış İşlemleri", 97, true, 25, 25},
                 {{1920, 1080}, "Satış İşlemleri", 97, true, 25, 25},
                 {{1024, 768}, nullptr, 97, false, 0, 0},
                 {{1280, 1024}, "", 97, false, 0, 0},
                 // a screen with its own controls in the band keeps it as designed
                 {{1024, 768}, "Ödeme", 60, true, 97, 60},
                 {{1280, 1024}, "Ödeme", 60, true, 97, 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + " " + (c.title ? c.title : "-") + " " +
                     std::to_string(c.top));
        m_screen = c.screen;
        auto *f = new TformTamEkran(c.title ? QString::fromUtf8(c.title) : QString(), c.top);
        f->show();
        const double sx = c.screen.width() / 1024.0;
        const double cut = 97 - c.panelHeight;
        // The screen height is shared out over the design height that is left. A 25 pixel band
        // leaves 768 - 72 = 696, so a 1080 high screen gives about 1.552; a hidden band leaves
        // 671, which stretches the content even on a 768 high screen.
        const double sy = c.panel && c.panelHeight == 97
                              ? c.screen.height() / 768.0
                              : c.screen.height() / (768.0 - 97 + c.panelHeight);
        EXPECT_EQ(f->size(), c.screen);
        EXPECT_EQ(f->pnlInheritedMenuBar->isVisible(), c.panel);
        if (c.panel) {
            EXPECT_NEAR(f->pnlInheritedMenuBar->height(), c.panelHeight * sy, 1);
            EXPECT_EQ(f->pnlInheritedMenuBar->width(), c.screen.width());
            EXPECT_TRUE(f->lblInheritedMenuBar->geometry().bottom() <
                        f->pnlInheritedMenuBar->height());
        }
        // The content fills the rest, to the foot of the screen.
        EXPECT_NEAR(f->icerik->y(), (c.top - (c.panelHeight == 97 ? 0 : cut)) * sy, 1);
        // QRect::bottom() is the last row inside the rectangle, one less than y plus height, hence
        // the + 1. One pixel of rounding is allowed.
        EXPECT_NEAR(f->icerik->geometry().bottom() + 1, c.screen.height(), 1);
        EXPECT_NEAR(f->tus->width(), 90 * sx, 1);
        // Text grows by the smaller factor, the one the design looks enlarged by.
        const double fontScale = f->property("ruvoFontScale").toDouble();
        // At 1920 x 1080 with the small band the factors are 1.875 across and about 1.552 down;
        // the smaller one wins, so 11 pixel text becomes 17. Using the larger one would make text
        // outgrow its box in height.
        EXPECT_NEAR(fontScale, std::min(sx, sy), 1e-6);
        EXPECT_NEAR(f->property("ruvoScaleY").toDouble(), sy, 1e-6);
        EXPECT_EQ(QFontInfo(f->icerik->font()).pixelSize(), int(std::lround(11 * fontScale)));
        delete f;
    }
}

TEST_F(BasicForm, AControlBesideTheTitleKeepsItsPlaceAndTheTitleStaysCentred)
{
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.width()));
        m_screen = screen;
        auto *f = new TformTamEkran(QStringLiteral("Satış İşlemleri"));
        // The price type beside the title, as the sales screen has it; a
        // hidden one on the other side, shown for some documents only.
        auto *yan = new QLabel(QStringLiteral("Peşin Satış"), f);
        yan->setObjectName(QStringLiteral("lblFiyatTipi"));
        // Both labels occupy the rows from 72 to 96, the foot of the band, one near each edge.
        // They are added after the constructor but before the first show, when the room is worked
        // out.
        yan->setGeometry(820, 72, 200, 25);
        auto *gizli = new QLabel(QStringLiteral("E-Fatura"), f);
        gizli->setObjectName(QStringLiteral("pnlEFatura"));
        gizli->setGeometry(4, 72, 150, 25);
        gizli->hide();
        f->show();
        const QRect bant = f->pnlInheritedMenuBar->geometry();
        for (const QWidget *w : {static_cast<QWidget *>(yan), static_cast<QWidget *>(gizli)}) {
            // Scaled edges are rounded, so an overlap of one pixel in width or height is accepted.
            // The hidden label is checked too, because it may be shown later and must not cover
            // the title.
            const QRect ortak = w->geometry().intersected(bant);
            EXPECT_TRUE(ortak.width() <= 1 || ortak.height() <= 1)
                << w->objectName().toStdString() << " lies on the band";
            // Rules out the other way of avoiding an overlap, pushing the controls down below the
            // band.
            EXPECT_LE(w->y(), bant.bottom()) << "still beside the title";
        }
        // The right edge of a QRect is inclusive, so equal margins add up to the width less one:
        // in 1024 pixels a band from 200 to 823 gives 1023.
        EXPECT_EQ(bant.left() + bant.right(), screen.width() - 1) << "the title stays centred";
        EXPECT_EQ(f->lblInheritedMenuBar->width(), bant.width());
        // A later resize keeps the room.
        f->resize(f->size());
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(f->pnlInheritedMenuBar->geometry(), bant);
        delete f;
    }
}

TEST_F(BasicForm, TextThatDoesNotFitWrapsOrShrinksAndNeverClips)
{
    // Measures the text as the label lays it out, wrapped at its content width or on one line,
    // with a height so large that it never limits the result. The text fits when the needed
    // rectangle is no larger than the content area.
    const auto fits = [](const QLabel *l) {
        const int flags = Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = QFontMetrics(l->font()).boundingRect(
            QRect(0, 0, l->contentsRect().width(), 100000), flags, l->text());
        return need.width() <= l->contentsRect().width() &&
               need.height() <= l->contentsRect().height();
    };
    const QString uzun = QStringLiteral("Belge Tipi : Toptan Satış Faturası");
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        m_screen = screen;
        auto *f = new TformTamEkran(QStringLiteral("Satış İşlemleri"));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f)); // texts are fitted as they are painted
        const int base = QFontInfo(f->etiket->font()).pixelSize();
        // Worked out before the text is set, with the screen's own font, because fitting may
        // change the label's font afterwards.
        const bool tooLong =
            QFontMetrics(f->etiket->font()).horizontalAdvance(uzun) > f->etiket->width();
        // A text given after the screen opened: one line, smaller when it must be, whole.
        f->etiket->setText(uzun);
        // Fitting happens during painting, and repaint() paints at once, where update() would wait
        // for the event loop.
        f->etiket->repaint();
        EXPECT_TRUE(fits(f->etiket));
        EXPECT_LE(QFontMetrics(f->etiket->font()).horizontalAdvance(uzun),
                  f->etiket->contentsRect().width());
        // Holds in both directions: the font shrinks when the text was too long, and stays at its
        // base size when it was not.
        EXPECT_EQ(QFontInfo(f->etiket->font()).pixelSize() < base, tooLong);
        // The width follows the screen only, not the text: 158 becomes 197.5 at 1280 wide, checked
        // to within a pixel.
        EXPECT_NEAR(f->etiket->width(), 158 * screen.width() / 1024.0, 1); // keeps its box
        // A short text has the screen's font again.
        f->etiket->setText(QStringLiteral("Satış"));
        f->etiket->repaint();
        // The base size must survive the shrinking, or a label would stay small after its first
        // long text.
        EXPECT_EQ(QFontInfo(f->etiket->font()).pixelSize(), base);
        // A key with room for two lines wraps before it shrinks.
        QFont big = f->tus->font();
        big.setPixelSize(int(std::lround(15 * f->property("ruvoFontScale").toDouble())));
        f->tus->setFont(big);
        // Predicts whether the caption fits on one line at this size. If not, the checks below
        // expect wrapping with the pixel size unchanged, as the key has height for a second line.
        const bool oneLine =
            QFontMetrics(big).horizontalAdvance(f->tus->text()) <= f->tus->contentsRect().width();
        f->tus->repaint();
        EXPECT_TRUE(fits(f->tus));
        EXPECT_EQ(f->tus->wordWrap(), !oneLine);
        EXPECT_EQ(f->tus->font().pixelSize(), big.pixelSize());
        // A font a stored design gives is the new base, fitted too.
        TfmBasicForm::TasarimOzelliginiUygula(f->tus, QStringLiteral("Font.Size"),
                                              QStringLiteral("40"));
        // Size 40 is meant to be too large for the key, so the new base font has to be fitted down
        // as well.
        f->tus->repaint();
        EXPECT_TRUE(fits(f->tus));
        // The program's own fit check must agree with the measurement made here.
        EXPECT_TRUE(MetinSigdirma::Sigiyor(f->tus));
        delete f;
    }
}

TEST_F(BasicForm, DateEditorKeysMoveInsteadOfErasing)
{
    TformDeneme *f = Show();
    auto *date = new QDateEdit(QDate(2026, 3, 5), f);
    date->setObjectName(QStringLiteral("edtTarih"));
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setGeometry(10, 200, 150, 24);
    f->FormCreate(); // binds the new editor's keys, as creation does
    date->show();
    date->setFocus();
    // A QDateEdit takes its text through an inner line edit, so the keys and the cursor position
    // are handled on that child.
    auto *inner = date->findChild<QLineEdit *>();
    ASSERT_NE(inner, nullptr);
    const struct
    {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{4, Qt::Key_Backspace, 3}, {4, Qt::Key_Delete, 5}, {10, Qt::Key_Delete, 10}};
    // The text is "05.03.2026", ten characters long. From 4 Backspace steps back to 3 and Delete
    // on to 5; at 10, the end, Delete has nowhere to go. The date must be unchanged after each
    // key.
    for (const auto &c : cases) {
        inner->setCursorPosition(c.from);
        QTest::keyClick(inner, c.key);
        EXPECT_EQ(date->date(), QDate(2026, 3, 5)) << c.from << " " << c.key;
        EXPECT_EQ(inner->cursorPosition(), c.to) << c.from << " " << c.key;
    }
}

TEST_F(BasicForm, DesignMenusOnlyForGroupZOnTheListedScreens)
{
    const struct
    {
        const char *group;
        const char *screen;
        bool shown;
    } cases[] = {{"Z", "formItemList", true},
                 {"", "formItemList", false},
                 {"z", "formItemList", false},
                 {"Z", "formDeneme", false}};
    // The rows vary one condition at a time: the group must be exactly "Z", capital included, and
    // the screen must be a listed one.
    for (const auto &c : cases) {
        Session().AuthGroup = QLatin1String(c.group);
        auto *f = new TformDeneme(QLatin1String(c.screen));
        f->show();
        EXPECT_EQ(f->GridTasarm1->menuAction()->isVisible(), c.shown) << c.group << c.screen;
        EXPECT_EQ(f->MenuItemInheritedEkranTasarim->menuAction()->isVisible(), c.shown);
        // This menu stays hidden in each case, even where the design menus appear.
        EXPECT_FALSE(f->miGonder->menuAction()->isVisible());
        delete f;
    }
}

} // namespace

#include "tst_basicform.moc"
