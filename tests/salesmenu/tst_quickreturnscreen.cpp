/*
 * Drives the quick-return form, the receipt search and the dialogs that lead to them with real key
 * presses and clicks, then reads the result from the form's tables and the open sales document.
 * Modal screens block their caller, so a test first installs a handler with AnswerModalOf and then
 * makes the call that opens the screen; nested screens need nested handlers. Work that finishes
 * later is awaited by polling. The last test skips the widgets and checks the head-office search
 * query by itself.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QImage>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>

#include "GridView.h"
#include <QLabel>
#include "ModalHelpers.h"
#include "QuickReturnFixture.h"
#include "QuickReturnHeadOffice.h"
#include "QuickReturnSearch.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "SalesMenuForms.h"
#include "SolarDatePicker.h"
#include "TimedWorkerWait.h"
#include "UnitQuickReturn.h"
#include "UnitCustomerList.h"
#include "UnitReturnType.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "UnitSearchFicheForQuickReturn.h"

// The quick-return screen and the receipt search, offscreen, on a real store
// and head office: the grid's rules, the keys of the cashier, and the roads
// that open the screen.

namespace {

// A head office whose web service always answers.
class AcikMerkez : public THizliIadeMerkezi
{
public:
    bool WebServisErisimKontrol() override { return true; }
};

// Much of what SetUp changes is static and outlives the test: the head-office service, the time
// scale and the registered sales document. Whatever is set here has to be put back in TearDown.
class QuickReturnScreen : public QuickReturnTest
{
protected:
    void SetUp() override
    {
        m_demo = true;
        QuickReturnTest::SetUp();
        // The rights test below changes this group to "K" so that the user's AUTH string counts;
        // the other tests keep "Z".
        Session().AuthGroup = QStringLiteral("Z");
        PublishSession();
        HizliIadeMerkeziniKur(std::make_shared<AcikMerkez>());
        // Shortens the timed waits for the workers so the tests do not sit them out. TearDown sets
        // the factor back to 1.
        TZamanliIsciBeklemesi::SetZamanOlcegi(0.05);
        m_belge = std::make_unique<TSatisBelgesi>();
        m_belge->LokalBaglantiyiAyarla(&EngineTest::Store());
        m_gunluk = std::make_unique<TFisGunlugu>(*m_belge);
        m_belge->dxMemSatis.BeforePost = [this](MemTable &t) {
            return m_gunluk->dxMemSatisBeforePost(t);
        };
        // HizliIadeFisi takes no arguments, so the screen learns from this registration which
        // document receives the return. Only a raw pointer is passed and the fixture stays the
        // owner.
        TformQuickReturn::SatisEkraniniKaydet(m_belge.get());
    }
    void TearDown() override
    {
        // The order matters. The document is unregistered before it is destroyed, and both
        // background jobs are given time to end before the head-office service they may be using
        // is taken away.
        TformQuickReturn::SatisEkraniniKaydet(nullptr);
        IdThreadMerkezBaglantiKontrol().Bekle(20000);
        IdThreadMerkezdeHizliIadeSorgula().Bekle(20000);
        HizliIadeMerkeziniKur(nullptr);
        TZamanliIsciBeklemesi::SetZamanOlcegi(1);
        m_gunluk.reset();
        m_belge.reset();
        QuickReturnTest::TearDown();
    }
    Sale IkiSatirliSatis()
    {
        // With a head office the first line has 5 - 2 = 3 left and the second 1 - 1 = 0, so one
        // sale offers both a line that can be returned and a sold-out one. There are no discounts,
        // so two lines load as two rows.
        Sale s;
        s.lines = {Line{stSatis, 1001, 5, 5, 15, 1, 0, 75, 74.26, 0.74, -1, 2},
                   Line{stSatis, 1002, 1, 1, 42.5, 1, 0, 42.5, 42.08, 0.42, -1, 1}};
        return s;
    }
    // The lines grid's cell of row `satir` under the column captioned `baslik`.
    static QModelIndex Hucre(TformQuickReturn &f, int satir, const QString &baslik)
    {
        // Looks the column up by its caption because the set of columns depends on the mode. A
        // caption that is not there gives an invalid index, which the tests use to check that a
        // column is absent.
        QAbstractItemModel *m = f.grdSatirlar->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() == baslik)
                return m->index(satir, c);
        }
        return {};
    }
    static void Dokun(TformQuickReturn &f, const QModelIndex &i)
    {
        // visualRect answers in viewport coordinates, so the click must go to the viewport and not
        // to the grid itself.
        const QRect r = f.grdSatirlar->visualRect(i);
        QTest::mouseClick(f.grdSatirlar->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Typed and entered; the look-up runs once the key has been handled.
    static void Bul(TformQuickReturn &f, const QString &barkod)
    {
        f.edtFisKodu->setFocus();
        QTest::keyClicks(f.edtFisKodu, barkod);
        QTest::keyClick(f.edtFisKodu, Qt::Key_Return);
        // The form empties the field when the look-up is done, which serves as the signal here.
        // After 500 rounds of 10 ms, about 5 s, the loop gives up without failing, so the caller
        // has to check what was loaded.
        for (int i = 0; i < 500 && !f.edtFisKodu->text().isEmpty(); ++i)
            QTest::qWait(10);
    }

    std::unique_ptr<TSatisBelgesi> m_belge;
    std::unique_ptr<TFisGunlugu> m_gunluk;
};

bool Bekle(const std::function<bool()> &kosul)
{
    // Polls for up to about 10 s while qWait keeps the event loop running. The condition is
    // evaluated many times and once more for the result, so it must have no side effects.
    for (int i = 0; i < 1000 && !kosul(); ++i)
        QTest::qWait(10);
    return kosul();
}

} // namespace

// Follows one line through the editor: closed while the line is not chosen, then 3, 2 with "-", 3
// with "+", still 3 with another "+", and finally a typed 7 that is refused.
TEST_P(QuickReturnScreen, TheGridOffersOnlyWhatIsLeftAndTakesItsQuantity)
{
    // Set and published before the form is built, because the columns checked below differ between
    // the modes.
    Session().ASKQUICKRTRN = 3;
    PublishSession();
    const Sale satis = IkiSatirliSatis();
    Save(satis, true);
    // Shown without exec, so the test keeps control and can look at the form between two clicks.
    TformQuickReturn f(*m_belge, TFisGunluguEkrani{});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.lblInheritedMenuBar->text(), QStringLiteral("Hızlı İade Fişi"));
    EXPECT_TRUE(f.edtFisKodu->hasFocus());
    Bul(f, satis.barcode);
    ASSERT_EQ(f.Iade.dxMemSatis.RecordCount(), 2) << m_messages.Texts().join('|').toStdString();
    EXPECT_TRUE(f.edtFisKodu->text().isEmpty());
    EXPECT_TRUE(Hucre(f, 0, QStringLiteral("Kalan Miktar")).isValid());
    EXPECT_TRUE(Hucre(f, 0, QStringLiteral("İade Alınacak Miktar")).isValid());
    EXPECT_FALSE(Hucre(f, 0, QStringLiteral("İade Alınan Miktar")).isValid());

    // The sold-out line is light red in every cell and takes no choice.
    QAbstractItemModel *m = f.grdSatirlar->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        // Row 1 is the sold-out line. Row 0 must give no background at all, not merely another
        // colour, so that the grid's normal painting applies.
        EXPECT_EQ(m->index(1, c).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 140, 140));
        EXPECT_FALSE(m->index(0, c).data(Qt::BackgroundRole).isValid());
    }
    // Its "Seç" cell is painted without a check box: nothing but the red.
    const auto renkler = [&f](int satir) {
        // Two pixels are cut off on each side to keep grid lines and borders out of the picture.
        // What remains is reduced to its set of colours: a plain cell gives exactly one, a check
        // box adds more.
        const QRect r = f.grdSatirlar->visualRect(Hucre(f, satir, QStringLiteral("Seç")))
                            .adjusted(2, 2, -2, -2);
        const QImage resim = f.grdSatirlar->viewport()->grab(r).toImage();
        QSet<QRgb> farkli;
        for (int y = 0; y < resim.height(); ++y)
            for (int x = 0; x < resim.width(); ++x)
                farkli.insert(resim.pixel(x, y));
        return farkli;
    };
    EXPECT_EQ(renkler(1), QSet<QRgb>{QColor(255, 140, 140).rgb()});
    EXPECT_GT(renkler(0).size(), 1) << "a line with something left shows its box";
    Dokun(f, Hucre(f, 1, QStringLiteral("Seç")));
    EXPECT_EQ(f.Iade.dxMemSatis.ValueAt(1, f.Iade.dxMemSatis.FieldIndex("Sec")).toInt(), 0);

    // The quantity is edited only once the line is chosen; "-" lowers it by one.
    const QModelIndex miktar = Hucre(f, 0, QStringLiteral("İade Alınacak Miktar"));
    // The index in miktar is used through all the edits below. A plain QModelIndex holds only
    // while the model is not rebuilt, so after loading another sale it would have to be fetched
    // again.
    Dokun(f, miktar);
    EXPECT_FALSE(f.grdSatirlar->IsCellEditing());
    Dokun(f, Hucre(f, 0, QStringLiteral("Seç")));
    EXPECT_EQ(f.Iade.dxMemSatis.ValueAt(0, f.Iade.dxMemSatis.FieldIndex("Sec")).toInt(), 1);
    Dokun(f, miktar);
    ASSERT_TRUE(f.grdSatirlar->IsCellEditing());
    // The buttons belong to the cell editor and can be found only while it is open, which is why
    // the editing state is asserted first.
    auto *eksi = f.grdSatirlar->findChild<QToolButton *>(QStringLiteral("btnIadeMiktariEksi"));
    ASSERT_NE(eksi, nullptr);
    QTest::mouseClick(eksi, Qt::LeftButton);
    // Choosing the line offered all 3 that were left, so one step down gives 2. The click is
    // handled through the event loop, hence the wait.
    ASSERT_TRUE(Bekle([&] { return miktar.data(MemTableModel::ValueRole).toDouble() == 2.0; }));
    EXPECT_FALSE(f.grdSatirlar->IsCellEditing());
    // "+" raises it again, but never above what is left.
    for (double beklenen : {3.0, 3.0}) {
        // The first round goes from 2 to 3, the second tries to go beyond and stays at 3.
        Dokun(f, miktar);
        ASSERT_TRUE(f.grdSatirlar->IsCellEditing());
        auto *arti = f.grdSatirlar->findChild<QToolButton *>(QStringLiteral("btnIadeMiktariArti"));
        ASSERT_NE(arti, nullptr);
        QTest::mouseClick(arti, Qt::LeftButton);
        // Both conditions are needed. In the second round the value is 3 from the start, so
        // waiting for the value alone would end before the click had been handled.
        ASSERT_TRUE(Bekle([&] {
            return !f.grdSatirlar->IsCellEditing() &&
                   miktar.data(MemTableModel::ValueRole).toDouble() == beklenen;
        }));
        // The closed editor goes before the next one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Stopping at the limit with "+" is silent; only a typed quantity brings the message checked
    // below.
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join('|').toStdString();

    // A typed quantity above the rest is refused and the row keeps its value.
    Dokun(f, miktar);
    ASSERT_TRUE(f.grdSatirlar->IsCellEditing());
    auto *metin = f.grdSatirlar->findChild<QLineEdit *>(QStringLiteral("edtIadeMiktariDegeri"));
    ASSERT_NE(metin, nullptr);
    // Selects the old text so that the key replaces it; otherwise the 7 would be added to the 3
    // already there.
    metin->selectAll();
    QTest::keyClicks(metin, QStringLiteral("7"));
    QTest::keyClick(metin, Qt::Key_Return);
    ASSERT_TRUE(Bekle([&] { return !m_messages.All().isEmpty(); }));
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"Alınacak iade miktarı kalan miktardan büyük olamaz."});
    EXPECT_EQ(miktar.data(MemTableModel::ValueRole).toDouble(), 3.0);
}

// Presses Tamam three times: with nothing chosen, after choosing all and clearing it again, and
// with everything chosen. The first two leave the screen open with the same message, the third
// copies and closes it.
TEST_P(QuickReturnScreen, TamamCopiesTheChoiceAndClosesTheScreen)
{
    const Sale satis = IkiSatirliSatis();
    Save(satis);
    bool acildi = false, temizlendi = false;
    // Installed before HizliIadeFisi is called, because that call returns only after the screen
    // has closed. The flags are checked afterwards to prove that the handler really ran.
    AnswerModalOf<TformQuickReturn>([&](TformQuickReturn *f) {
        acildi = true;
        EXPECT_FALSE(Hucre(*f, 0, QStringLiteral("Kalan Miktar")).isValid())
            << "store mode shows no remainder";
        Bul(*f, satis.barcode);
        Tap(f, "lblButtons_Tamam");
        EXPECT_TRUE(f->isVisible()) << "nothing chosen yet";
        Tap(f, "lblButtons_HepsiniSec");
        Tap(f, "lblButtons_HepsiniKaldir");
        Tap(f, "lblButtons_Tamam");
        // Records that the screen survived the second refused Tamam. The name refers to the choice
        // having been cleared just before.
        temizlendi = f->isVisible();
        Tap(f, "lblButtons_HepsiniSec");
        Tap(f, "lblButtons_Tamam");
    });
    EXPECT_TRUE(TformQuickReturn::HizliIadeFisi());
    EXPECT_TRUE(acildi);
    EXPECT_TRUE(temizlendi);
    EXPECT_EQ(m_messages.Texts(), (QStringList{"İade işlemi için malzeme seçilmelidir.",
                                               "İade işlemi için malzeme seçilmelidir."}));
    // Both lines are copied, although the second has its single piece marked as returned: with the
    // sale saved in the store the remainder is neither shown nor applied.
    EXPECT_EQ(m_belge->dxMemSatis.RecordCount(), 2);
    EXPECT_EQ(m_belge->FIadeSekli, isHizliIade);

    // With the return open on the sales screen nothing opens.
    m_messages.Clear();
    // The result is true here too, so it does not tell whether a return was copied. No handler is
    // installed for this call, since no screen may open.
    EXPECT_TRUE(TformQuickReturn::HizliIadeFisi());
    EXPECT_EQ(m_messages.Texts(), QStringList{"Ekranda işlem varken iade işlemi yapılamaz."});
}

TEST_P(QuickReturnScreen, TheReturnDialogAndTheInvoiceListOpenIt)
{
    const Sale satis = IkiSatirliSatis();
    Save(satis);
    // Makes the sales menu's screens known, so that the button in the return dialog has a
    // quick-return screen to open.
    SatisMenusuEkranlariniKaydet();
    // -1 stands for "the handler never ran", which keeps it apart from a screen that opened with 0
    // rows.
    int yuklenen = -1;
    // The inner handler has to be in place before the tap, because the tap opens the second modal
    // screen and does not return until that one closes.
    AnswerModalOf<TformReturnType>([&](TformReturnType *d) {
        AnswerModalOf<TformQuickReturn>([&](TformQuickReturn *f) {
            yuklenen = f->Iade.dxMemSatis.RecordCount();
            f->reject();
        });
        Tap(d, "lblButtons_HizliIadeFisi");
    });
    TformReturnType::IadeTipiSec();
    EXPECT_EQ(yuklenen, 0) << "opened empty";

    // The ERP invoice list opens it with the sale's barcode, looked up at once.
    AnswerModalOf<TformQuickReturn>([&](TformQuickReturn *f) {
        // The screen opens first and looks the barcode up afterwards, so the rows have to be
        // awaited.
        ASSERT_TRUE(Bekle([&] { return !f->Iade.dxMemSatis.IsEmpty(); }));
        yuklenen = f->Iade.dxMemSatis.RecordCount();
        f->reject();
    });
    EXPECT_TRUE(TformQuickReturn::HizliIadeFisiOtomatikDoldur(satis.barcode));
    EXPECT_EQ(yuklenen, 2);
    EXPECT_TRUE(m_belge->dxMemSatis.IsEmpty()) << "Vazgeç copies nothing";
}

// Goes from the quick-return screen to the search and back with a chosen sale, then opens the
// search alone with the solar calendar. Along the way it covers a refused date range, a lost head
// office and empty days.
TEST_P(QuickReturnScreen, TheSearchHandsBackTheChosenSalesBarcode)
{
    Sale eski = IkiSatirliSatis();
    // Every sale needs its own barcode here, as the barcode is what the search hands back and the
    // screen looks up. The third sale is dated one hour before 2026 to test the edge of the range.
    eski.barcode = QStringLiteral("1111111111111111");
    eski.date = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
    Save(eski, true);
    const Sale yeni = IkiSatirliSatis();
    Save(yeni, true);
    Sale onceki = IkiSatirliSatis();
    onceki.barcode = QStringLiteral("2222222222222222");
    onceki.date = QDateTime(QDate(2025, 12, 31), QTime(23, 0));
    Save(onceki, true);

    // The wait panel while the head office is read.
    QStringList bekleme;
    TBeklemePaneliServisi panel;
    panel.Goster = [&bekleme](const QString &metin, bool) { bekleme << metin; };
    panel.Kapat = [&bekleme] { bekleme << QStringLiteral("kapandı"); };
    // The panel service is shared by the whole program. The old one is kept and put back after the
    // modal part, because the replacement writes into a local list.
    const TBeklemePaneliServisi eskiPanel = BeklemePaneliServisiniKur(panel);
    int satirlar = -1;
    AnswerModalOf<TformQuickReturn>([&](TformQuickReturn *f) {
        AnswerModalOf<TformSearchFicheForQuickReturn>([&](TformSearchFicheForQuickReturn *a) {
            EXPECT_EQ(a->dtIlkTarih->date(), QDate(2026, 1, 1));
            EXPECT_EQ(a->dtSonTarih->date(), QDate(2026, 12, 31));
            EXPECT_FALSE(a->dtSolarIlkTarih->isVisible());
            EXPECT_EQ(a->focusWidget(), a->edtKasaKodu);
            EXPECT_FALSE(a->ADQueryList.Active() && !a->ADQueryList.IsEmpty())
                << "nothing listed before Listele";
            // 1 February to 31 January is the wrong way round. The range must be refused before
            // the wait panel appears, which the empty list in bekleme shows.
            a->dtIlkTarih->setDate(QDate(2026, 2, 1));
            a->dtSonTarih->setDate(QDate(2026, 1, 31));
            Tap(a, "lblButtons_Tamam");
            a->dtIlkTarih->setDate(QDate(2026, 1, 1));
            a->dtSonTarih->setDate(QDate(2026, 12, 31));
            EXPECT_TRUE(bekleme.isEmpty()) << "a refused range reads nothing";
            Tap(a, "lblButtons_Tamam");
            // Exactly one pair: the panel is shown once and closed again for one reading.
            EXPECT_EQ(bekleme, (QStringList{"Lütfen bekleyin...", "kapandı"}));
            // Three sales are stored, but the one of 31 December 2025 lies outside the range.
            ASSERT_EQ(a->ADQueryList.RecordCount(), 2) << "the year's sales, newest first";
            const auto gosterilen = [a](int kolon) {
                // The captions come from the column's delegate, not from the model, which holds
                // the raw value. Reading the model alone would miss the translation of the sale
                // type into its name.
                auto *d =
                    qobject_cast<QStyledItemDelegate *>(a->cxGrid1->itemDelegateForColumn(kolon));
                return d ? d->displayText(a->cxGrid1->model()->index(0, kolon).data(), QLocale())
                         : QString();
            };
            EXPECT_EQ(gosterilen(0), QStringLiteral("Seç"));
            EXPECT_EQ(gosterilen(4), QStringLiteral("Perakende Satış Faturası"));
            // The head office gone: the list keeps what it shows.
            const ConnectionSettings merkez = Session().MerkezBaglantiAyarlari;
            // Points the session at a server that does not answer, so that the next listing fails.
            // The setting is put back before a row is chosen, because the look-up that follows
            // needs the head office again.
            Session().MerkezBaglantiAyarlari.server = QStringLiteral("psql:127.0.0.1:1");
            Tap(a, "lblButtons_Tamam");
            Session().MerkezBaglantiAyarlari = merkez;
            EXPECT_EQ(a->ADQueryList.RecordCount(), 2);
            a->Sec(0);
        });
        Tap(f, "lblButtons_Liste");
        satirlar = f->Iade.dxMemSatis.RecordCount();
        // The newest sale stands in row 0. It was saved second, hence reference 2.
        EXPECT_EQ(f->Iade.iStFicheRef, 2);
        f->reject();
    });
    TformQuickReturn::HizliIadeFisi();
    BeklemePaneliServisiniKur(eskiPanel);
    EXPECT_EQ(satirlar, 2) << "the chosen sale is looked up";
    // The first message is the refused range; at least one more comes from the failed listing,
    // whose text is left open.
    ASSERT_GE(m_messages.Texts().size(), 2);
    EXPECT_EQ(m_messages.Texts().first(),
              QStringLiteral("İlk tarih son tarihten küçük veya eşit olmalıdır."));

    // "Kapat" hands back nothing; with the solar calendar both days are today,
    // and a day left empty is named. "Temizle" empties the filters, not the days.
    Session().CALENDARTYPE = 2;
    m_messages.Clear();
    // Starts with a text so that the empty result at the end proves that closing the search clears
    // the variable.
    QString barkod = QStringLiteral("x");
    AnswerModalOf<TformSearchFicheForQuickReturn>([&](TformSearchFicheForQuickReturn *a) {
        EXPECT_TRUE(a->dtSolarIlkTarih->isVisible());
        EXPECT_FALSE(a->dtIlkTarih->isVisible());
        EXPECT_EQ(a->dtSolarSonTarih->ShamsiToGregorian(), QDate(2026, 3, 5));
        // Each day is emptied alone and then filled again, so every tap finds exactly one gap.
        // That gives the two messages at the end in this order.
        for (TSolarDatePicker *gun : {a->dtSolarIlkTarih, a->dtSolarSonTarih}) {
            const QString onceki = gun->text();
            gun->clear();
            Tap(a, "lblButtons_Tamam");
            gun->setText(onceki);
        }
        EXPECT_FALSE(a->ADQueryList.Active() && !a->ADQueryList.IsEmpty());
        for (QLineEdit *kutu :
             {a->edtKasaKodu, a->edtSicilNo, a->edtFisNo, a->edtZno, a->edtMusteriKodu})
            kutu->setText(QStringLiteral("01"));
        Tap(a, "lblButtons_Temizle");
        for (QLineEdit *kutu :
             {a->edtKasaKodu, a->edtSicilNo, a->edtFisNo, a->edtZno, a->edtMusteriKodu})
            EXPECT_TRUE(kutu->text().isEmpty()) << kutu->objectName().toStdString();
        EXPECT_EQ(a->dtSolarIlkTarih->ShamsiToGregorian(), QDate(2026, 3, 5));
        Tap(a, "lblButtons_Vazgec");
    });
    // Blocks until "Kapat" is pressed in the handler above and returns its result through barkod.
    TformSearchFicheForQuickReturn::FisListesi(barkod);
    EXPECT_TRUE(barkod.isEmpty());
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{"İlk tarih girilmelidir.", "Son tarih girilmelidir."}));
}

// One pass without the right and one with it. The character works the other way round than one
// might expect: '0' allows and '1' forbids.
TEST_P(QuickReturnScreen, TheCardKeyOfTheSearchNeedsItsRight)
{
    const struct
    {
        char right;
        QString kart;
        QStringList mesajlar;
    } cases[] = {{'1', QString(), {"Bu işlem için yetkili değilsiniz."}},
                 {'0', QStringLiteral("900000000002"), {}}};
    // Leaves the group set up by the fixture, so that the single rights of the user decide.
    Session().AuthGroup = QStringLiteral("K");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.right);
        // 130 characters, all allowing; only the one at index 127, counted from zero, varies. A
        // refusal can thus come from this right alone.
        QString auth(130, QLatin1Char('0'));
        auth[127] = QLatin1Char(c.right);
        ASSERT_TRUE(EngineTest::Store().Exec(
            QStringLiteral("UPDATE BV_USERS SET AUTH = :A WHERE CODE = '0001'"),
            {{QStringLiteral("A"), auth}}));
        // The rights are held in memory, so a changed AUTH column takes effect only after they are
        // loaded again.
        YetkileriYukle(&EngineTest::Store());
        m_messages.Clear();
        QString kart = QStringLiteral("-");
        AnswerModalOf<TformSearchFicheForQuickReturn>([&](TformSearchFicheForQuickReturn *a) {
            // The customer list opens only when the right is there. Without it there would be no
            // screen for this handler to answer.
            if (c.right == '0')
                AnswerModalOf<TformCustomerList>([](TformCustomerList *l) {
                    ASSERT_TRUE(l->dxMemCustomer.Locate(QStringLiteral("CARDNO"),
                                                        QStringLiteral("900000000002")));
                    Tap(l, "lblButtons_Tamam");
                });
            QTest::mouseClick(a->btnMusteriBrowser, Qt::LeftButton);
            kart = a->edtMusteriKodu->text();
            Tap(a, "lblButtons_Vazgec");
        });
        QString barkod;
        TformSearchFicheForQuickReturn::FisListesi(barkod);
        EXPECT_EQ(kart, c.kart);
        EXPECT_EQ(m_messages.Texts(), c.mesajlar);
    }
    // Takes the test's rights away again and reloads, so the loaded set matches the table once
    // more.
    ASSERT_TRUE(EngineTest::Store().Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = NULL")));
    YetkileriYukle(&EngineTest::Store());
}

// Calls HizliIadeFisleriniListele directly. The rows are numbered from i, so each expected count
// can be worked out from the formulas in the loop below.
TEST_P(QuickReturnScreen, TheSearchListsTheHundredNewestMatchingSales)
{
    Database &merkez = HeadOffice();
    // One transaction for all rows; the commit comes before the first search.
    ASSERT_TRUE(merkez.BeginTransaction());
    for (int i = 0; i < 105; ++i) {
        // Sale types 0 and 5 are mixed so that both must be found. FICHENO is i and ECRFICHENO is
        // 1000 + i, so no number occurs in both columns: "4" and "1004" both lead to B4, each
        // through a different one.
        QVariantMap v{{"TYPE_", i % 4 == 3 ? 5 : 0},
                      {"CANCELLED", 0},
                      {"DATE_", QDateTime(QDate(2026, 3, 1 + i % 3), QTime(12, 0))},
                      {"KSCODE", i % 2 ? QStringLiteral("02") : QStringLiteral("01")},
                      {"ECRREGISTERCODE", QStringLiteral("SIC1")},
                      {"FICHENO", i},
                      {"ECRFICHENO", 1000 + i},
                      {"ECRZNO", i % 5},
                      {"CUSTCARDNO", i == 7 ? QStringLiteral("9'00%_") : QString()},
                      {"FICHEBARCODE", QStringLiteral("B%1").arg(i)}};
        Insert(merkez, QStringLiteral("CLNT_STFICHE"), v);
    }
    for (int tip : {2, 3, 6, 7})
        Insert(merkez, QStringLiteral("CLNT_STFICHE"),
               {{"TYPE_", tip}, {"CANCELLED", 0}, {"DATE_", QDateTime(QDate(2026, 3, 2), {})}});
    for (int iptal : {1, 2})
        Insert(merkez, QStringLiteral("CLNT_STFICHE"),
               {{"TYPE_", 0}, {"CANCELLED", iptal}, {"DATE_", QDateTime(QDate(2026, 3, 2), {})}});
    ASSERT_TRUE(merkez.Commit());

    const struct
    {
        const char *name;
        // Filled by position in the cases: till, register code, receipt number, Z number, customer
        // card, first day, last day. An empty text means no filter.
        THizliIadeFisAramasi arama;
        QStringList barkodlar; // empty: just count
        // Out of 105 sales the list is cut at 100. The till "02" has the odd i, 52 of them, and is
        // found despite the blanks around it. Z number 3 is every fifth i, 21 in all; 3 March is
        // every third, 35. Text in a number field finds nothing but is no error, and the card's
        // quote, % and _ must match as plain characters.
        int sayi;
    } cases[] = {
        {"the hundred newest",
         {{}, {}, {}, {}, {}, QDate(2026, 1, 1), QDate(2026, 12, 31)},
         {},
         100},
        {"a till",
         {QStringLiteral(" 02 "), {}, {}, {}, {}, QDate(2026, 1, 1), QDate(2026, 12, 31)},
         {},
         52},
        {"the fiscal receipt number",
         {{}, {}, QStringLiteral("1004"), {}, {}, QDate(2026, 1, 1), QDate(2026, 12, 31)},
         {QStringLiteral("B4")},
         1},
        {"the receipt's own number",
         {{}, {}, QStringLiteral("4"), {}, {}, QDate(2026, 1, 1), QDate(2026, 12, 31)},
         {QStringLiteral("B4")},
         1},
        {"a Z report",
         {{},
          QStringLiteral("SIC1"),
          {},
          QStringLiteral("3"),
          {},
          QDate(2026, 1, 1),
          QDate(2026, 12, 31)},
         {},
         21},
        {"a number field with text",
         {{}, {}, QStringLiteral("4'"), {}, {}, QDate(2026, 1, 1), QDate(2026, 12, 31)},
         {},
         0},
        {"a card, literally",
         {{}, {}, {}, {}, QStringLiteral("9'00%_"), QDate(2026, 1, 1), QDate(2026, 12, 31)},
         {QStringLiteral("B7")},
         1},
        {"both days included", {{}, {}, {}, {}, {}, QDate(2026, 3, 3), QDate(2026, 3, 3)}, {}, 35},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemTable liste;
        QString hata;
        ASSERT_TRUE(HizliIadeFisleriniListele(merkez, c.arama, liste, hata)) << hata.toStdString();
        EXPECT_EQ(liste.RecordCount(), c.sayi);
        QStringList barkodlar;
        // Barcodes are collected only where a case names them; the others are checked by count
        // alone.
        for (int i = 0; i < liste.RecordCount() && !c.barkodlar.isEmpty(); ++i)
            barkodlar << liste.ValueAt(i, liste.FieldIndex("FICHEBARCODE")).toString();
        if (!c.barkodlar.isEmpty()) {
            EXPECT_EQ(barkodlar, c.barkodlar);
        }
        // Column 0 must fall strictly, so a sale listed twice fails as well. DATE_ repeats every
        // three rows and could not give a clear order by itself.
        for (int i = 1; i < liste.RecordCount(); ++i)
            EXPECT_GT(liste.ValueAt(i - 1, 0).toInt(), liste.ValueAt(i, 0).toInt());
    }
}

// Without this line the tests above would be compiled but not run.
RUVO_ENGINE_TEST_SUITE(QuickReturnScreen);
