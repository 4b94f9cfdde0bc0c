#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QWheelEvent>

#include "BASICFORM.h"
#include "../platform/report/ReportReaders.h"
#include "PrintingFixture.h"

namespace {

// A report of `pages` pages, one line each.
TRaporTasarimi Sayfalar(int pages)
{
    // The band breaks the page after each row, so the number of rows is the number of pages. The
    // pipeline and field names in the template must match the ones filled in below, or the text
    // would have no data to show.
    TRaporTasarimi r;
    r.FormAdi = QStringLiteral("TFormTESTREPORT");
    r.Yerlesik =
        *report::ReadTemplate(QByteArrayLiteral(R"(<report version="1" mainPipeline="Satirlar">
  <page width="210" height="297" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
  <band type="detail" height="6" breakAfter="true">
    <text name="txtAd" pipeline="Satirlar" field="AD" x="0" y="0" width="80" height="6"/>
  </band>
</report>)"))
             .report;
    report::Pipeline p;
    p.name = QStringLiteral("Satirlar");
    p.fields << report::PipelineField{QStringLiteral("AD"), QStringLiteral("AD")};
    for (int i = 1; i <= pages; ++i)
        p.rows << QVariantList{QStringLiteral("Sayfa satırı %1").arg(i)};
    r.Veri.Add(p);
    return r;
}

// Types as a user would, so the box's own filtering of characters takes part, which setText could
// pass by. Backspace clears the selection first; without it an empty `text` would leave the old
// content in place. Return commits the entry.
void Enter(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Sends one wheel event at the middle of the widget; 120 is one notch forward, -120 one back.
// sendEvent returns after the event is handled, so the page can be checked at once.
void Wheel(QWidget *target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

} // namespace

class Preview : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // Records the path in place of opening the file, so a test can tell whether the preview
        // tried to open its export.
        TfmBasicForm::Services().DosyaAc = [this](const QString &path) { m_opened << path; };
    }
    // The report is set before the window is shown, and the wait lets it reach the screen first,
    // since zooms fitted to the window depend on its real size. The 6 comes back in the name of
    // the printed file, "Rapor6_".
    std::unique_ptr<TFormRBPreview> Open(int pages = 3)
    {
        auto p = std::make_unique<TFormRBPreview>();
        const TRaporTasarimi r = Sayfalar(pages);
        p->RaporuAyarla(r.Yerlesik, r.Veri, 6, false);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        return p;
    }
    QStringList m_opened;
};

TEST_P(Preview, OpensFramelessMaximisedOnThe100Zoom)
{
    auto p = Open();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Rapor Önizleme"));
    EXPECT_TRUE(p->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(p->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(p->SayfaNo(), 1);
    EXPECT_EQ(p->edtSayfa->text(), QStringLiteral("1"));
    EXPECT_EQ(p->edtSayfaSayisi->text(), QStringLiteral("3"));
    EXPECT_TRUE(p->edtSayfaSayisi->isReadOnly());
    EXPECT_EQ(p->edtZoom->text(), QStringLiteral("100 %"));
    EXPECT_TRUE(p->btnYuzde100->isChecked());
    EXPECT_EQ(p->btnButunSayfa->toolTip(), QStringLiteral("Bütün Sayfa"));
    EXPECT_FALSE(p->stbDurum->text().isEmpty());
}

TEST_P(Preview, PagesByButtonsBoxAndWheel)
{
    auto p = Open();
    // The steps run in order, each from the page the last one left: 1, 2, 3, then 3 again because
    // there is no next page, 2, 1, and 1 again because there is none before it.
    const struct
    {
        QToolButton *TFormRBPreview::*button;
        int page;
    } steps[] = {{&TFormRBPreview::btnSonrakiSayfa, 2}, {&TFormRBPreview::btnSonSayfa, 3},
                 {&TFormRBPreview::btnSonrakiSayfa, 3}, {&TFormRBPreview::btnOncekiSayfa, 2},
                 {&TFormRBPreview::btnIlkSayfa, 1},     {&TFormRBPreview::btnOncekiSayfa, 1}};
    for (const auto &s : steps) {
        QTest::mouseClick(p.get()->*s.button, Qt::LeftButton);
        EXPECT_EQ(p->SayfaNo(), s.page) << (p.get()->*s.button)->objectName().toStdString();
        EXPECT_EQ(p->edtSayfa->text(), QString::number(s.page));
    }
    // Forward on the first page goes to page 2.
    Wheel(p->ppViewer->viewport(), 120);
    EXPECT_EQ(p->SayfaNo(), 2);
    Wheel(p->ppViewer->viewport(), -120);
    EXPECT_EQ(p->SayfaNo(), 1);
    Enter(p->edtSayfa, QStringLiteral("3"));
    EXPECT_EQ(p->SayfaNo(), 3);
    // Beyond the last page: the last one.
    Enter(p->edtSayfa, QStringLiteral("99999"));
    EXPECT_EQ(p->SayfaNo(), 3);
    EXPECT_EQ(p->edtSayfa->text(), QStringLiteral("3"));
    // Letters and a sixth digit are not taken.
    Enter(p->edtSayfa, QStringLiteral("a1b23456"));
    // Of "a1b23456" the letters are dropped and the 6 would be the sixth digit, which leaves
    // 12345. That is past the end, so the last page is shown.
    EXPECT_EQ(p->edtSayfa->text(), QStringLiteral("3"));
    EXPECT_EQ(p->SayfaNo(), 3);
}

TEST_P(Preview, ZoomBoxAndToggles)
{
    auto p = Open();
    // The x is not taken, so "15x0" reads as 150. That matches none of the three fixed zooms,
    // hence no button stays checked. An emptied box goes back to 100.
    Enter(p->edtZoom, QStringLiteral("15x0"));
    EXPECT_EQ(p->Zoom(), 150);
    EXPECT_EQ(p->edtZoom->text(), QStringLiteral("150 %"));
    for (QToolButton *b : {p->btnButunSayfa, p->btnSayfaGenisligi, p->btnYuzde100})
        EXPECT_FALSE(b->isChecked());
    Enter(p->edtZoom, QString());
    EXPECT_EQ(p->Zoom(), 100);
    QTest::mouseClick(p->btnButunSayfa, Qt::LeftButton);
    EXPECT_TRUE(p->btnButunSayfa->isChecked());
    EXPECT_FALSE(p->btnYuzde100->isChecked());
    // The fitted zooms depend on the window's size, so they are compared with each other and not
    // with fixed numbers.
    const int whole = p->Zoom();
    QTest::mouseClick(p->btnSayfaGenisligi, Qt::LeftButton);
    const int width = p->Zoom();
    // An A4 page is taller than wide: the whole page is the smaller zoom.
    EXPECT_LT(whole, width);
    EXPECT_EQ(p->edtZoom->text(), QString::number(width) + QStringLiteral(" %"));
    QTest::mouseClick(p->btnYuzde100, Qt::LeftButton);
    EXPECT_EQ(p->Zoom(), 100);
    // A page image stays of a size the screen can hold.
    Enter(p->edtZoom, QStringLiteral("99999"));
    EXPECT_LE(p->Zoom(), 400);
}

TEST_P(Preview, SpaceAndYazdirPrint)
{
    auto p = Open(2);
    // The space key and the button each make a printout of their own, and both must hold the whole
    // report, not just the page on view.
    QTest::keyClick(p.get(), Qt::Key_Space);
    QTest::mouseClick(p->btnYazdir, Qt::LeftButton);
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 2);
    for (const QString &t : texts) {
        EXPECT_TRUE(t.contains(QStringLiteral("Sayfa satırı 1"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Sayfa satırı 2")));
    }
    EXPECT_TRUE(QFileInfo(Basilanlar()[0]).fileName().startsWith(QStringLiteral("Rapor6_")));
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
}

TEST_P(Preview, ExcelExport)
{
    auto p = Open(2);
    QString filterSeen;
    QString chosen;
    int index = 0;
    TFormRBPreview::Services().KayitDosyasiSec = [&](QWidget *, const QString &filter, int &i) {
        filterSeen = filter;
        i = index;
        return chosen;
    };
    QStringList written;
    bool boxesDisabled = false;
    TFormRBPreview::Services().TabloYaz = [&](const report::LayoutDocument &doc,
                                              const QString &path, bool xls, QString &error) {
        // Taken inside the writer because the boxes are locked and the wait cursor shown only
        // while the export runs; after the click both are back to normal.
        boxesDisabled = !p->edtSayfa->isEnabled() && !p->edtZoom->isEnabled() &&
                        p->ppViewer->cursor().shape() == Qt::WaitCursor;
        written << (xls ? QStringLiteral("xls:") : QStringLiteral("xlsx:")) + path;
        // A name with "fails" plays a writer that gives up with an error text. Otherwise a
        // one-byte file is written, and success also requires the two pages asked of Open.
        if (path.contains(QStringLiteral("fails"))) {
            error = QStringLiteral("yazılamadı");
            return false;
        }
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1 && doc.pages.size() == 2;
    };
    // Cancelled: nothing.
    QTest::mouseClick(p->btnExcelOlarakKaydet, Qt::LeftButton);
    EXPECT_EQ(filterSeen,
              QStringLiteral("Excel Dosyaları 97-2003 (*.xls);;Excel Dosyaları (*.xlsx)"));
    EXPECT_TRUE(written.isEmpty());
    // The same two filters in another notation: bars between name and pattern here, ";;" between
    // entries in the dialog's text. In both, index 0 is .xls and index 1 is .xlsx.
    EXPECT_EQ(
        TFormRBPreview::ExcelFiltresi(),
        QStringLiteral("Excel Dosyaları 97-2003 (*.xls)|*.xls|Excel Dosyaları (*.xlsx)|*.xlsx"));

    // A null `written` means the writer must not be called at all, as for the missing folder.
    // `opened` also decides the message check: an export either opens its file without a message
    // or gives a message and opens nothing.
    const struct
    {
        const char *name;
        int filter;
        const char *written;
        bool opened;
    } cases[] = {
        {"rapor.xls", 0, "xls:", true},
        {"rapor.xlsx", 1, "xlsx:", true},
        {"fails.xlsx", 1, "xlsx:", false},
        {"yok/rapor.xls", 0, nullptr, false}, // a folder that is not there
    };
    for (const auto &c : cases) {
        written.clear();
        m_opened.clear();
        m_messages.Clear();
        chosen = m_folder.File(QLatin1String(c.name));
        index = c.filter;
        QTest::mouseClick(p->btnExcelOlarakKaydet, Qt::LeftButton);
        if (c.written) {
            ASSERT_EQ(written.size(), 1) << c.name;
            EXPECT_EQ(written[0], QLatin1String(c.written) + chosen);
            EXPECT_TRUE(boxesDisabled) << c.name;
        } else {
            EXPECT_TRUE(written.isEmpty()) << c.name;
        }
        EXPECT_EQ(m_opened, c.opened ? QStringList{chosen} : QStringList{}) << c.name;
        EXPECT_EQ(m_messages.All().isEmpty(), c.opened) << c.name;
        // Checked after failed exports too, since the window must be usable again whatever the
        // result.
        EXPECT_TRUE(p->edtSayfa->isEnabled());
        EXPECT_EQ(p->ppViewer->cursor().shape(), Qt::ArrowCursor);
    }
}

// The real spreadsheet devices, read back by xlsx2csv and catdoc's xls2csv.
TEST_P(Preview, TheSpreadsheetsHoldThePrintedLines)
{
    auto p = Open(2);
    // xls2csv is told to write UTF-8, because the expected lines contain Turkish letters.
    const struct
    {
        const char *name;
        int filter;
        const char *reader;
        QStringList options;
    } cases[] = {{"rapor.xlsx", 1, "xlsx2csv", {}},
                 {"rapor.xls", 0, "xls2csv", {QStringLiteral("-d"), QStringLiteral("utf-8")}}};
    for (const auto &c : cases) {
        const QString path = m_folder.File(QLatin1String(c.name));
        TFormRBPreview::Services().KayitDosyasiSec = [&](QWidget *, const QString &, int &i) {
            i = c.filter;
            return path;
        };
        m_opened.clear();
        m_messages.Clear();
        QTest::mouseClick(p->btnExcelOlarakKaydet, Qt::LeftButton);
        // Waits up to 100 x 10 ms, about a second, for the export to hand over its path. The file
        // is read after that, when writing is done.
        for (int i = 0; i < 100 && m_opened.isEmpty(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(m_messages.All().isEmpty()) << c.name;
        EXPECT_EQ(m_opened, QStringList{path}) << c.name;
        const QString text = RunReader(QLatin1String(c.reader), c.options + QStringList{path});
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa satırı 1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa satırı 2"))) << text.toStdString();
    }
}

// Without this line the TEST_P bodies above would have no parameters to run with.
RUVO_ENGINE_TEST_SUITE(Preview);
