/*
 * Drives the modal design chooser from stored designs to the finished print and checks what came
 * out. A test stores designs, fills a TDizaynSecimAyarlari and passes it to Calistir, which builds
 * the form, runs it and reports whether the list appeared and what the form recorded about its
 * print. The form blocks in its own modal loop, so the test's actions go in as a callback that a
 * timer fires from inside that loop. The outcome is then read from the fixture: printed texts, the
 * wait panel's log in m_panel and the messages in m_messages. Designs, defaults and session values
 * have to be in place before the run, as the form acts on them during that call.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTimer>

#include "LabelButton.h"
#include "ModalHelpers.h"
#include "PrintingFixture.h"
#include "PrintingPorts.h"
#include "UnitUserReportsList.h"
#include "localizer/Localizer.h"

// The chooser as the cashier meets it, on each engine.
class Chooser : public PrintingTest
{
protected:
    // Outcome of one run, held by value so that it outlives the form, which is local to Calistir.
    struct Sonuc
    {
        bool gosterildi = false; // the list was shown
        TformUserReportsList::TBaski baski;
    };

    // Runs the chooser; `onList` acts on it while it is shown.
    // Runs the chooser; `onList` acts on it while it is shown (without one a
    // shown list is left with "Vazgeç").
    Sonuc Calistir(const TDizaynSecimAyarlari &a,
                   std::function<void(TformUserReportsList *)> onList = {},
                   TRaporTasarimi rapor = Rapor())
    {
        Sonuc sonuc;
        QTimer poll;
        poll.setInterval(5);
        // Calistir blocks until the form closes, so the test can act on it only from an event
        // handled by that modal loop. The lambda works on locals by reference, which holds because
        // the timer lives in the same scope.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Another dialog may be the active modal one, such as the print preview. The cast then
            // gives null and the tick does nothing.
            auto *f = qobject_cast<TformUserReportsList *>(QApplication::activeModalWidget());
            if (sonuc.gosterildi || !f || !f->isVisible())
                return;
            // Set before the callback runs: simulated input can process events, and a second tick
            // inside it must not act on the form again.
            sonuc.gosterildi = true;
            if (onList)
                onList(f);
            else
                f->lblButtons_VazgecClick();
        });
        // Started before the form runs, since nothing after form.Calistir() executes while the
        // list is open.
        poll.start();
        TformUserReportsList form;
        // The form gets a pointer to the by-value parameter, which stays alive until after the
        // form is destroyed.
        form.Report = &rapor;
        form.xReportType = a.xReportType;
        form.boolDirectPrint = a.boolDirectPrint;
        form.FBelgeTipi = a.FBelgeTipi;
        form.FEvrakTipi = a.FEvrakTipi;
        form.boolMusteriKartliSatis = a.boolMusteriKartliSatis;
        form.boolVarsayilanDizaynKontrolu = a.boolVarsayilanDizaynKontrolu;
        form.boolHepsiniGoster = a.boolHepsiniGoster;
        form.boolShowWaitWindow = a.boolShowWaitWindow;
        form.Calistir();
        poll.stop();
        // Read while the form still exists. If the list was cancelled or skipped, this is how a
        // test learns which way the print went.
        sonuc.baski = form.SonBaski();
        return sonuc;
    }

    // Finds a row by its exact text. With equal names the first match is taken; with no match the
    // result is null.
    static QListWidgetItem *Item(TformUserReportsList *f, const QString &name)
    {
        const auto found = f->lvRaporlar->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.constFirst();
    }

    // Selects a row with a real click at its centre, so the form's own selection handling runs. A
    // failed ASSERT here leaves this helper, not the test that called it.
    static void Sec(TformUserReportsList *f, const QString &name)
    {
        // The row rectangle read below depends on the layout, so a pending one is carried out
        // first.
        f->lvRaporlar->doItemsLayout();
        QListWidgetItem *item = Item(f, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QRect r = f->lvRaporlar->visualItemRect(item);
        QTest::mouseClick(f->lvRaporlar->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_P(Chooser, TheCashiersChoicePrints)
{
    Dizayn(6, QStringLiteral("Rapor Eski"), Sablon(QStringLiteral("Eski Tasarım")));
    // The explicit date reappears in the information label as 14.02.2026.
    Dizayn(6, QStringLiteral("Rapor Yeni"), Sablon(QStringLiteral("Yeni Tasarım")),
           QDateTime(QDate(2026, 2, 14), QTime(12, 0)));
    TDizaynSecimAyarlari a;
    a.xReportType = 6;
    QStringList seen;
    const Sonuc s = Calistir(a, [&seen](TformUserReportsList *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Kullanıcı Raporları"));
        EXPECT_EQ(f->size(), QSize(441, 460));
        for (int i = 0; i < f->lvRaporlar->count(); ++i)
            seen << f->lvRaporlar->item(i)->text();
        // No row is selected when the list opens, so OK starts disabled.
        EXPECT_FALSE(f->lblButtons_Tamam->isEnabled());
        Sec(f, QStringLiteral("Rapor Yeni"));
        EXPECT_EQ(f->lblRaporBilgisi->text(),
                  QStringLiteral("[Rapor Yeni] ,14.02.2026 ,Rapor Yeni"));
        EXPECT_TRUE(f->lblButtons_Tamam->isEnabled());
        // Clearing the selection has to undo both effects of a click: the label empties and OK is
        // disabled again.
        f->lvRaporlar->clearSelection();
        EXPECT_TRUE(f->lblRaporBilgisi->text().isEmpty());
        EXPECT_FALSE(f->lblButtons_Tamam->isEnabled());
        // The design chosen last is the one expected in the print, not the one clicked first.
        Sec(f, QStringLiteral("Rapor Eski"));
        Tap(f, "lblButtons_Tamam");
    });
    EXPECT_TRUE(s.gosterildi);
    // "Rapor Yeni" was stored second but is listed first.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Rapor Yeni"), QStringLiteral("Rapor Eski")}));
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    // The template says "Tasarım" and the print is expected with a plain i. The other template
    // texts in these tests are compared in the same way, "İki" as "Iki" for instance.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Eski Tasarim"))) << texts[0].toStdString();
    EXPECT_TRUE(s.baski.kayitliSablon);
    // The log has to hold exactly two entries, the opening with its text and the closing, in that
    // order.
    EXPECT_EQ(m_panel, (QStringList{QStringLiteral("büyük:Belge yazdırılıyor. Lütfen bekleyin..."),
                                    QStringLiteral("kapandı")}));
}

TEST_P(Chooser, ADoubleClickPressesOkAndCancelPrintsNothing)
{
    // Two designs of one type are needed here, because a single one would print without showing
    // the list.
    Dizayn(3, QStringLiteral("Makbuz 1"), Sablon(QStringLiteral("Bir")));
    Dizayn(3, QStringLiteral("Makbuz 2"), Sablon(QStringLiteral("İki")));
    TDizaynSecimAyarlari a;
    a.xReportType = 3;
    Calistir(a, [](TformUserReportsList *f) { Tap(f, "lblButtons_Vazgec"); });
    EXPECT_TRUE(Basilanlar().isEmpty());
    Calistir(a, [](TformUserReportsList *f) {
        // Nothing chosen: the double click does nothing, the list stays.
        QTest::mouseDClick(f->lvRaporlar->viewport(), Qt::LeftButton, {}, QPoint(300, 250));
        EXPECT_TRUE(f->isVisible());
        // From here a row is involved: the first click selects it and the double click then does
        // the work of OK.
        const QRect r = f->lvRaporlar->visualItemRect(Item(f, QStringLiteral("Makbuz 2")));
        QTest::mouseClick(f->lvRaporlar->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f->lvRaporlar->viewport(), Qt::LeftButton, {}, r.center());
    });
    const QStringList texts = BasilanMetinler();
    // One print after two runs: the cancelled run added nothing.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Iki"))) << texts[0].toStdString();
}

TEST_P(Chooser, OneDesignPrintsWithoutTheList)
{
    Dizayn(13, QStringLiteral("Masraf"), Sablon(QStringLiteral("Masraf Fişi")));
    TDizaynSecimAyarlari a;
    a.xReportType = 13;
    // No callback is given, so a list that did appear would be cancelled and reported in
    // gosterildi instead of blocking the test.
    Sonuc s = Calistir(a);
    EXPECT_FALSE(s.gosterildi);
    ASSERT_EQ(BasilanMetinler().size(), 1);
    EXPECT_TRUE(BasilanMetinler()[0].contains(QStringLiteral("Masraf Fisi")));
    // It is a chosen design: the wait panel shows.
    EXPECT_TRUE(s.baski.bekletmePaneli);
    // With this flag the list opens even for a single design.
    a.boolHepsiniGoster = true;
    s = Calistir(a, [](TformUserReportsList *f) {
        EXPECT_EQ(f->lvRaporlar->count(), 1);
        Tap(f, "lblButtons_Vazgec");
    });
    EXPECT_TRUE(s.gosterildi);
    // Still the one print of the first run, as the second was cancelled.
    EXPECT_EQ(Basilanlar().size(), 1);
}

TEST_P(Chooser, TheDefaultReceiptDesignPrintsWithoutListOrPanel)
{
    Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("Birinci Fiş")));
    // The default is stored as the reference that Dizayn returns for the row. The middle design is
    // used so that neither the first nor the last row could pass by chance.
    const int b = Dizayn(0, QStringLiteral("Fiş B"), Sablon(QStringLiteral("Varsayılan Fiş")));
    Dizayn(0, QStringLiteral("Fiş C"), Sablon(QStringLiteral("Üçüncü Fiş")));
    Ayar(QStringLiteral("OndegerDizaynlar"), QStringLiteral("FICHEDEFDSGN"), QString::number(b));
    TDizaynSecimAyarlari a;
    a.FEvrakTipi = 1;
    Sonuc s = Calistir(a);
    EXPECT_FALSE(s.gosterildi);
    ASSERT_EQ(BasilanMetinler().size(), 1);
    EXPECT_TRUE(BasilanMetinler()[0].contains(QStringLiteral("Varsayilan Fis")));
    // A default design prints without the wait panel, unlike the single design above, which raises
    // it.
    EXPECT_TRUE(m_panel.isEmpty()) << m_panel.join(QLatin1Char('|')).toStdString();
    // The flag off, and a kind with no default: the list.
    for (const auto &[flag, kind] : {std::pair{false, 1}, std::pair{true, 2}}) {
        // The first pair keeps the kind with a stored default and turns the check off; the second
        // turns it on for a kind that has no default set in this test.
        a.boolVarsayilanDizaynKontrolu = flag;
        a.FEvrakTipi = quint8(kind);
        s = Calistir(a);
        EXPECT_TRUE(s.gosterildi) << flag << kind;
    }
    // Both list runs ended in the automatic cancel, so the count stays at the one default print.
    EXPECT_EQ(Basilanlar().size(), 1);
}

TEST_P(Chooser, ADefaultNamingNoRowPrintsTheBuiltInLayout)
{
    Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("Bir")));
    Dizayn(0, QStringLiteral("Fiş B"), Sablon(QStringLiteral("İki")));
    // The default names a reference that neither of the two stored designs is expected to have.
    Ayar(QStringLiteral("OndegerDizaynlar"), QStringLiteral("FICHEDEFDSGN"), QStringLiteral("777"));
    TDizaynSecimAyarlari a;
    a.FEvrakTipi = 1;
    const Sonuc s = Calistir(a);
    // kayitliSablon is false when the report's built-in layout was used in place of a stored
    // design.
    EXPECT_FALSE(s.baski.kayitliSablon);
    // A print exists although two designs are stored and no callback was given. Had the list
    // opened, Calistir would have cancelled it and nothing would be printed.
    ASSERT_EQ(BasilanMetinler().size(), 1);
    EXPECT_TRUE(BasilanMetinler()[0].contains(QStringLiteral("Yerlesik Duzen")));
    EXPECT_EQ(LogSatirlari(QStringLiteral("Dizayn 777 bulunamadı")).size(), 1);
}

TEST_P(Chooser, CtrlAndAskPrinterDecideTheDevice)
{
    Dizayn(17, QStringLiteral("Satıcı"), Sablon(QStringLiteral("Satıcı Raporu")));
    TDizaynSecimAyarlari a;
    a.xReportType = 17;
    // The device is the printer if direct or ctrl is set, otherwise the preview. The printer
    // dialog is expected if ask is set and ctrl is not: {false, true, true} goes to the printer
    // with no dialog, {false, false, true} to the preview with one.
    const struct
    {
        bool direct, ctrl, ask;
        TformUserReportsList::TBaski::Yol yol;
        bool dialog;
    } cases[] = {
        {true, false, false, TformUserReportsList::TBaski::Yol::Yazici, false},
        {true, false, true, TformUserReportsList::TBaski::Yol::Yazici, true},
        {true, true, true, TformUserReportsList::TBaski::Yol::Yazici, false},
        {false, true, true, TformUserReportsList::TBaski::Yol::Yazici, false},
        {false, false, true, TformUserReportsList::TBaski::Yol::Onizleme, true},
        {false, false, false, TformUserReportsList::TBaski::Yol::Onizleme, false},
    };
    int printed = 0;
    for (const auto &c : cases) {
        a.boolDirectPrint = c.direct;
        // Fixed for each case, so that the result comes from the table and not from the keyboard's
        // real state.
        CtrlDurumunuSabitle(c.ctrl);
        Session().AskPrinterAcik = c.ask;
        bool previewShown = false;
        if (c.yol == TformUserReportsList::TBaski::Yol::Onizleme) {
            // Registered before Calistir, which blocks while the preview is open.
            AnswerModalOf<TFormRBPreview>([&previewShown](TFormRBPreview *p) {
                previewShown = true;
                EXPECT_EQ(p->windowTitle(),
                          QStringLiteral("Rapor Önizleme { Değişiklik yapılmış raporSatıcı }"));
                EXPECT_EQ(p->Zoom(), 100);
                EXPECT_TRUE(p->btnYuzde100->isChecked());
                // Escape leaves the preview without printing, so the count checked below does not
                // grow.
                QTest::keyClick(p, Qt::Key_Escape);
            });
        }
        const Sonuc s = Calistir(a);
        EXPECT_EQ(s.baski.yol, c.yol) << c.direct << c.ctrl << c.ask;
        EXPECT_EQ(s.baski.yaziciDiyalogu, c.dialog) << c.direct << c.ctrl << c.ask;
        if (c.yol == TformUserReportsList::TBaski::Yol::Yazici)
            ++printed;
        else
            EXPECT_TRUE(previewShown);
        // The count runs on across the cases: it reaches 4 after the four printer rows and stays
        // there for the two preview rows.
        EXPECT_EQ(Basilanlar().size(), printed);
    }
}

TEST_P(Chooser, TheWaitPanelClosesWhenThePrintFails)
{
    Dizayn(8, QStringLiteral("Kasa"), Sablon(QStringLiteral("Kasa Fişi")));
    // A plain file takes the path that Klasor() names, so the output cannot be written into a
    // folder there.
    QFile blocker(Klasor());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TDizaynSecimAyarlari a;
    a.xReportType = 8;
    const Sonuc s = Calistir(a);
    EXPECT_FALSE(s.baski.hata.isEmpty());
    // The recorded error is also the text shown to the cashier.
    EXPECT_TRUE(m_messages.Saw(s.baski.hata));
    EXPECT_EQ(m_panel.constLast(), QStringLiteral("kapandı"));
    // One opening and one closing entry, so the failed print did not leave the panel up.
    EXPECT_EQ(m_panel.size(), 2);
    // Without the panel flag nothing is shown.
    m_panel.clear();
    // The blocking file is still there, so this run meets the same obstacle; only the panel's log
    // matters now.
    a.boolShowWaitWindow = false;
    Calistir(a);
    EXPECT_TRUE(m_panel.isEmpty());
}

TEST_P(Chooser, AFailingListLeavesOnlyCancel)
{
    Dizayn(5, QStringLiteral("Sözleşme"), Sablon(QStringLiteral("S")));
    // Dropped after the design was stored, so that reading the list fails with a database error
    // instead of returning no rows.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_DESIGN")));
    TDizaynSecimAyarlari a;
    a.xReportType = 5;
    const Sonuc s = Calistir(a, [](TformUserReportsList *f) {
        EXPECT_EQ(f->lvRaporlar->count(), 0);
        EXPECT_FALSE(f->lblButtons_Tamam->isEnabled());
        // A tap on the disabled button must neither close the form nor print.
        Tap(f, "lblButtons_Tamam");
        EXPECT_TRUE(f->isVisible());
        Tap(f, "lblButtons_Vazgec");
    });
    EXPECT_TRUE(s.gosterildi);
    ASSERT_FALSE(m_messages.All().isEmpty());
    // The first message carries the fixed prefix and the name of the table. The comparison ignores
    // the case of that name.
    EXPECT_TRUE(m_messages.All()[0].text.startsWith(QStringLiteral("Hata :")));
    EXPECT_TRUE(m_messages.All()[0].text.contains(QStringLiteral("BV_DESIGN"), Qt::CaseInsensitive))
        << m_messages.All()[0].text.toStdString();
    EXPECT_TRUE(Basilanlar().isEmpty());
}

TEST_P(Chooser, AChosenDesignIsTranslatedTheDefaultOneIsNot)
{
    QDir().mkpath(m_folder.File(QStringLiteral("Resource")));
    Localizer::SetFolder(m_folder.File(QStringLiteral("Resource/")));
    QFile lng(m_folder.File(QStringLiteral("Resource/BrevonRuvo.EN.lng")));
    ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
    // The section names the form and the key names one of its labels. The text after the equals
    // sign replaces that label's caption in the translated print.
    lng.write("[Form TFormTESTDESIGN]\nlblBaslik=Receipt in English\n");
    lng.close();
    Session().DESIGNRESOURCE = 2;
    const int a = Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("Türkçe Fiş")));
    Dizayn(0, QStringLiteral("Fiş B"), Sablon(QStringLiteral("Türkçe Fiş")));
    TDizaynSecimAyarlari ayar;
    // No default is stored yet for this kind, so the first run shows the list.
    ayar.FEvrakTipi = 2;
    Calistir(ayar, [](TformUserReportsList *f) {
        Sec(f, QStringLiteral("Fiş A"));
        Tap(f, "lblButtons_Tamam");
    });
    // Now the same design becomes the default of the kind. Both prints therefore use one template
    // and differ only in how it was picked.
    Ayar(QStringLiteral("OndegerDizaynlar"), QStringLiteral("RTLINVDEFDSGN"), QString::number(a));
    Calistir(ayar);
    // The folder is static state of Localizer and would reach into later tests. It is reset before
    // the ASSERT below, which can leave the test early.
    Localizer::SetFolder(QString());
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Receipt in English"))) << texts[0].toStdString();
    // The default print keeps the template's own text although the language file was in place.
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Turkce Fis"))) << texts[1].toStdString();
}

TEST_P(Chooser, ASecondPrintWaitsForTheOpenChooser)
{
    Dizayn(19, QStringLiteral("Sayım 1"), Sablon(QStringLiteral("Birinci Sayım")));
    Dizayn(19, QStringLiteral("Sayım 2"), Sablon(QStringLiteral("İkinci Sayım")));
    // The only design of its type, so this print needs no list of its own once its turn comes.
    Dizayn(11, QStringLiteral("Hediye Kartı"), Sablon(QStringLiteral("Hediye Kartı Fişi")));
    TDizaynSecimAyarlari sayim;
    sayim.xReportType = 19;
    TDizaynSecimAyarlari hediye;
    hediye.xReportType = 11;
    bool queued = true;
    AnswerModalOf<TformUserReportsList>([&](TformUserReportsList *f) {
        // A print that arrives while the cashier chooses.
        queued = !TformUserReportsList::DizaynSecVeYazdir(Rapor(), hediye);
        // The second print is waiting and has produced no file while the first is still being
        // chosen.
        EXPECT_EQ(BekleyenBaskiSayisi(), 1);
        EXPECT_TRUE(Basilanlar().isEmpty());
        Sec(f, QStringLiteral("Sayım 2"));
        Tap(f, "lblButtons_Tamam");
    });
    // The print routines reach the chooser through the printing port.
    BaskiEkranlariniKaydet();
    // Blocks until the chooser closes and returns true for the print that was carried out.
    EXPECT_TRUE(DizaynSecici()(Rapor(), sayim));
    EXPECT_TRUE(queued);
    EXPECT_EQ(TformUserReportsList::Acik(), nullptr);
    // The chosen count slip first, the gift card slip once it was over.
    const QStringList first = BasilanMetinler();
    // Read before the event loop runs again, so the waiting print has not been made yet.
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains(QStringLiteral("Ikinci Sayim"))) << first[0].toStdString();
    // Waits up to 500 times 10 ms, about five seconds, until no print is waiting and none is
    // running.
    for (int i = 0; i < 500 && (BekleyenBaskiSayisi() > 0 || BaskiSuruyor()); ++i)
        QTest::qWait(10);
    const QStringList files = Basilanlar();
    ASSERT_EQ(files.size(), 2);
    // Picked by the report type in the file name, so the order of the file list does not matter.
    // value(0) gives an empty name if nothing matches, and the next check then fails with it.
    const QString later = files.filter(QStringLiteral("Rapor11_")).value(0);
    EXPECT_TRUE(PdfMetni(later).contains(QStringLiteral("Hediye Karti Fisi")))
        << later.toStdString();
}

// TEST_P bodies run only once parameter values are supplied; this line supplies the engines.
RUVO_ENGINE_TEST_SUITE(Chooser);
