/*
 * Drives the discount, multiple discount, discount edit and surcharge dialogs as a cashier would:
 * it fills a dialog's input members, shows it, types into its boxes, taps a button by object name,
 * then compares the collected messages and the result members. SetUp builds a one-line document
 * that the tests share, and DovizliSatirEkle adds a USD line where a choice of currency is needed.
 * Cashier limits, rights and compulsory rules live in process-wide state, so they are set before a
 * dialog is used, and rules changed in the store are loaded again. Most checks run from tables in
 * which one row is one dialog opened, used and closed.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "Connections.h"
#include "DiscountCurrency.h"
#include "ModalHelpers.h"
#include "UnitDiscount.h"
#include "UnitEditDiscount.h"
#include "UnitMultipleDiscount.h"
#include "UnitSurcharge.h"
#include "UserRights.h"
#include "ReceiptJournalFixture.h"

namespace {

// The discount and surcharge dialogs on the offscreen platform, over a demo store.
class DiscountDialogs : public JournalTest
{
protected:
    // The base SetUp comes first because the store and the document used here come from the base
    // fixture. The totals are calculated last, once the line exists.
    void SetUp() override
    {
        JournalTest::SetUp();
        SetLocalConnection(&Store());
        m_belge = &*YeniBelge();
        m_kalem = Malzeme(*m_belge, 1001, QStringLiteral("8691234010013"), 50, 1, 20);
        m_belge->GenelToplamHesapla();
    }
    void TearDown() override
    {
        // Runs also after tests that never registered the document, so removal has to accept an
        // unregistered one. It also covers the currency test, which leaves its document
        // registered.
        AcikSatisBelgesiKaydiniSil(m_belge);
        // The cashier's rules and rights are process-wide: none for the next test.
        Store().Exec(QStringLiteral("UPDATE BV_USERS SET COMPULSORY = NULL, AUTH = NULL"));
        // Both reloads read the columns just cleared, so they must stay after the UPDATE and
        // before the connection is dropped and the base fixture torn down.
        ZorunluluklariYukle(&Store());
        YetkileriYukle(&Store());
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    // Types key by key instead of setting the text, so whatever the box does with single keys is
    // part of the test. Clearing first keeps an earlier entry from being joined to the new one.
    void Yaz(QLineEdit *kutu, const char *metin)
    {
        kutu->clear();
        QTest::keyClicks(kutu, QString::fromUtf8(metin));
    }

    // A line in another currency, so that the cashier may choose one.
    void DovizliSatirEkle()
    {
        // Malzeme adds the line and returns its record id; the row is then reopened to change its
        // currency code and type. A failed Post ends only this helper, as a fatal assertion
        // returns from the function it stands in.
        MemTable &t = m_belge->dxMemSatis;
        const int recId = Malzeme(*m_belge, 1002, QStringLiteral("8691234010020"), 10, 1, 20);
        t.GotoRecId(recId);
        t.Edit();
        t.FieldByName(QStringLiteral("SELLCURRCODE")).SetValue(QStringLiteral("USD"));
        t.FieldByName(QStringLiteral("SELLCURRTYPE")).SetValue(1);
        ASSERT_TRUE(t.Post());
        // Puts the cursor back on the first line, which the tests take as the line in TRY.
        t.GotoRecId(m_kalem);
    }

    // Not deleted here; TearDown only takes it out of the open document registration.
    TSatisBelgesi *m_belge = nullptr;
    // Record id of the line added in SetUp, used to find that line again.
    int m_kalem = 0;
};

} // namespace

TEST_P(DiscountDialogs, TheValueIsCheckedAgainstTheKindAndTheCashiersLimits)
{
    struct Case
    {
        const char *dugme;
        const char *deger;
        // A limit of 0 means no limit: 100 percent passes with oranSiniri 0. A limit is inclusive:
        // with 10, the value 10 passes and 15 is refused. In the row with tutarSiniri 100 the line
        // amount is 500, so only the limit can refuse 150.
        double oranSiniri, tutarSiniri, satirTutari, belgeToplami;
        // Also decides whether the document is registered as open. With it set, 60 is accepted on
        // a line amount of 50; without it the same entry is refused.
        bool belgeIndirimiVar;
        const char *mesaj;        // null: accepted
        TIndirimTipleri donenTur; // when accepted
    } cases[] = {
        {"lblMenu_MlzYuzdeIndirim", "15", 10, 0, 50, 50, false,
         "Maksimum indirim oranı girebilme yetkiniz %10,00.", itYok},
        {"lblMenu_MlzYuzdeIndirim", "10", 10, 0, 50, 50, false, nullptr, itMlzYuzdeInd},
        {"lblMenu_MlzYuzdeIndirim", "100", 0, 0, 50, 50, false, nullptr, itMlzYuzdeInd},
        {"lblMenu_MlzYuzdeIndirim", "100,01", 0, 0, 50, 50, false,
         "İndirim oranı 100 den büyük olmamalıdır.", itYok},
        {"lblMenu_MlzYuzdeIndirim", "0", 10, 0, 50, 50, false, nullptr, itYok},
        // No amount at all, an exponent or a pasted run of digits is refused as such.
        {"lblMenu_MlzYuzdeIndirim", "abc", 10, 0, 50, 50, false, "Geçersiz tutar.", itYok},
        {"lblMenu_MlzTutarIndirim", "1e1", 0, 0, 50, 50, false, "Geçersiz tutar.", itYok},
        {"lblMenu_BelgeTutarIndirim", "12345678901234567890", 0, 0, 50, 100, false,
         "Geçersiz tutar.", itYok},
        {"lblMenu_MlzYuzdeIndirimTumSatirlar", "5", 0, 0, 50, 50, false, nullptr,
         itMlzYuzdeIndTumSatirlar},
        {"lblMenu_MlzTutarIndirim", "150", 0, 100, 500, 500, false,
         "Maksimum indirim tutar girebilme yetkiniz 100,00.", itYok},
        {"lblMenu_MlzTutarIndirim", "60", 0, 0, 50, 50, false,
         "İndirim tutarı malzeme tutarından büyük olmamalıdır.", itYok},
        {"lblMenu_MlzTutarIndirim", "60", 0, 0, 50, 50, true, nullptr, itMlzTutarInd},
        {"lblMenu_MlzTutarIndirim", "50", 0, 0, 50, 50, false, nullptr, itMlzTutarInd},
        {"lblMenu_BelgeYuzdeIndirim", "10", 0, 0, 50, 0, false,
         "Belge toplamı sıfır olduğu için indirim yapılamaz.", itYok},
        {"lblMenu_BelgeYuzdeIndirim", "10", 0, 0, 50, 50, false, nullptr, itBelgeYuzdeInd},
        {"lblMenu_BelgeTutarIndirim", "120", 0, 0, 50, 100, false,
         "İndirim tutarı belge toplamından büyük olmamalıdır.", itYok},
        {"lblMenu_BelgeTutarIndirim", "5", 0, 0, 50, 0, false,
         "Belge toplamı sıfır olduğu için indirim yapılamaz.", itYok},
        {"lblMenu_BelgeTutarIndirim", "100", 0, 0, 50, 100, false, nullptr, itBelgeTutarInd},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dugme) + " " + c.deger);
        m_mesajlar.Clear();
        // Set again for each row, so that a limit from the row before cannot decide this one.
        Session().DiscRateLimit = c.oranSiniri;
        Session().DiscTotalLimit = c.tutarSiniri;
        m_belge->boolBelgedeIndirimVar = c.belgeIndirimiVar;
        // No right is checked while no sale screen is open.
        TformDiscount form;
        SatirlariKopyala(form.dxMemSatis, m_belge->dxMemSatis);
        form.strMalzemeDovizKodu = QStringLiteral("TRY");
        form.fltMlzTutar_ = c.satirTutari;
        // Both totals start equal. Choosing another currency changes fltToplamTutar_, as the next
        // test checks.
        form.fltToplamTutar_ = form.fltToplamTutarILK_ = c.belgeToplami;
        // With the sales screen open its flags count, and its rights: group "Z" has all.
        Session().AuthGroup = c.belgeIndirimiVar ? QStringLiteral("Z") : QString();
        if (c.belgeIndirimiVar)
            AcikSatisBelgesiniKaydet(m_belge);
        form.show();
        Yaz(form.edtEntrance, c.deger);
        Tap(&form, c.dugme);
        AcikSatisBelgesiKaydiniSil(m_belge);
        // A refusal must leave the dialog open with an empty entry box, ready for a new value.
        // Acceptance closes it with a result, even for the value 0, which is accepted but returns
        // itYok.
        if (c.mesaj) {
            EXPECT_EQ(m_mesajlar.Texts(), QStringList{QString::fromUtf8(c.mesaj)});
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(form.edtEntrance->text().isEmpty());
        } else {
            EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
            EXPECT_EQ(form.result(), int(QDialog::Accepted));
            EXPECT_EQ(form.fIndirimTipi, c.donenTur);
            EXPECT_EQ(form.strSeciliDovizKodu, QStringLiteral("TRY"));
        }
    }
}

TEST_P(DiscountDialogs, CurrencySpecialCodeAndRights)
{
    // One currency on the lines: the box is fixed on it.
    {
        TformDiscount form;
        SatirlariKopyala(form.dxMemSatis, m_belge->dxMemSatis);
        form.strMalzemeDovizKodu = QStringLiteral("TRY");
        form.show();
        EXPECT_FALSE(form.cmbDoviz->isEnabled());
        EXPECT_EQ(form.cmbDoviz->currentText(), QStringLiteral("TRY"));
        // The disabled box still holds the whole currency list, not just the currency of the
        // lines.
        EXPECT_GT(form.cmbDoviz->count(), 2);
    }
    // Several: the cashier chooses; a currency without a rate is refused.
    ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE, "
                                            "TYPE_) VALUES (17, 'GBP', 2)")));
    DovizliSatirEkle();
    {
        TformDiscount form;
        SatirlariKopyala(form.dxMemSatis, m_belge->dxMemSatis);
        form.strMalzemeDovizKodu = QStringLiteral("TRY");
        form.fltToplamTutar_ = form.fltToplamTutarILK_ = 100;
        form.show();
        EXPECT_TRUE(form.cmbDoviz->isEnabled());
        EXPECT_EQ(form.cmbDoviz->currentText(), QStringLiteral("TRY"));
        form.cmbDoviz->setCurrentIndex(form.cmbDoviz->findText(QStringLiteral("GBP")));
        // Typed once for the three taps that follow; only the currency changes between them.
        Yaz(form.edtEntrance, "5");
        Tap(&form, "lblMenu_BelgeYuzdeIndirim");
        EXPECT_EQ(m_mesajlar.Texts(),
                  QStringList{QStringLiteral("GBP döviz koduna ait kur bulunamadı.")});
        m_mesajlar.Clear();
        // A line discount must stay in the line's currency.
        form.cmbDoviz->setCurrentIndex(form.cmbDoviz->findText(QStringLiteral("USD")));
        // The total of 100 TRY is now expressed in USD. The rate comes from the store, so only the
        // bounds are checked.
        EXPECT_GT(form.fltToplamTutar_, 0);
        EXPECT_LT(form.fltToplamTutar_, 100);
        Tap(&form, "lblMenu_MlzYuzdeIndirim");
        EXPECT_EQ(m_mesajlar.Texts(),
                  QStringList{
                      QStringLiteral("Döviz kodu malzemenin döviz kodundan farklı olmamalıdır.")});
        m_mesajlar.Clear();
        Tap(&form, "lblMenu_BelgeYuzdeIndirim");
        EXPECT_TRUE(m_mesajlar.All().isEmpty());
        EXPECT_EQ(form.strSeciliDovizKodu, QStringLiteral("USD"));
        // The type that DovizliSatirEkle gave the USD line.
        EXPECT_EQ(form.iSeciliDovizReferansi, 1);
        EXPECT_GT(form.fltSeciliDovizKuru, 1);
    }

    // Rule 27 asks for a special code; the cashier's rights count on the sales screen.
    ASSERT_TRUE(Store().Exec(
        QStringLiteral("UPDATE BV_USERS SET COMPULSORY = :C WHERE CODE = '0001' AND TYPE_ = 2"),
        {{QStringLiteral("C"), QStringLiteral("0;").repeated(26) + QStringLiteral("1")}}));
    ZorunluluklariYukle(&Store());
    YetkileriYukle(&Store());
    AcikSatisBelgesiniKaydet(m_belge);
    const QDateTime simdi = QDateTime::currentDateTime();
    // GROUPVALUE 1001 is the first argument SetUp passed for the first line, and the dates run
    // from yesterday to tomorrow so the record is in force now. It blocks a discount on that line
    // but not one on the document.
    ASSERT_TRUE(Store().Exec(
        QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, GROUPTYPE, GROUPVALUE, "
                       "BEGDATE, ENDDATE) VALUES (1, 113, 12, '1001', :B, :E)"),
        {{QStringLiteral("B"), simdi.addDays(-1)}, {QStringLiteral("E"), simdi.addDays(1)}}));
    {
        TformDiscount form;
        SatirlariKopyala(form.dxMemSatis, m_belge->dxMemSatis);
        form.strMalzemeDovizKodu = QStringLiteral("TRY");
        form.fltMlzTutar_ = 50;
        form.fltToplamTutar_ = form.fltToplamTutarILK_ = 100;
        form.show();
        Yaz(form.edtEntrance, "5");
        Tap(&form, "lblMenu_MlzYuzdeIndirim");
        // The special code is missing here too, yet only this message appears, so the product
        // check comes before the special code check.
        EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Bu ürüne indirim uygulanamaz.")});
        m_mesajlar.Clear();
        Tap(&form, "lblMenu_BelgeYuzdeIndirim");
        EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Özelkod girilmelidir.")});
        EXPECT_EQ(form.focusWidget(), form.lkpEdtOzelkod);
        m_mesajlar.Clear();
        form.lkpEdtOzelkod->setCurrentIndex(
            form.lkpEdtOzelkod->findText(QStringLiteral("PERSONEL")));
        // The 5 typed before the two refusals is still in the box: these refusals keep the entry,
        // unlike those for a bad value. With it lost, the type checked below could not be
        // itBelgeYuzdeInd.
        Tap(&form, "lblMenu_BelgeYuzdeIndirim");
        EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
        EXPECT_EQ(form.strIndirimOzelkodu, QStringLiteral("PERSONEL"));
        EXPECT_EQ(form.fIndirimTipi, itBelgeYuzdeInd);
    }
    // A special code given in is preselected.
    {
        TformDiscount form;
        form.strIndirimOzelkodu = QStringLiteral("PERSONEL");
        form.show();
        EXPECT_EQ(form.lkpEdtOzelkod->currentText(), QStringLiteral("PERSONEL"));
    }
}

TEST_P(DiscountDialogs, MultipleRatesMakeOneEquivalentRate)
{
    // Rates apply one after another to what is left: 100 becomes 90, then 81, which makes 19
    // percent. Five times 50 leaves 3.125, hence 96.875. Zero and negative rates are skipped.
    EXPECT_DOUBLE_EQ(TformMultipleDiscount::EsdegerOran({10, 10, 0, 0, 0}), 19);
    EXPECT_DOUBLE_EQ(TformMultipleDiscount::EsdegerOran({50, 50, 50, 50, 50}), 96.875);
    EXPECT_DOUBLE_EQ(TformMultipleDiscount::EsdegerOran({0, -5, 0, 0, 0}), 0);

    TformDiscount form;
    form.show();
    Yaz(form.edtEntrance, "7");
    // The answer is prepared before the tap, because the tap returns only after the modal dialog
    // has closed.
    AnswerModal([](QWidget *d) {
        auto *m = qobject_cast<TformMultipleDiscount *>(d);
        ASSERT_NE(m, nullptr);
        QTest::keyClicks(m->edtEntrance, QStringLiteral("10"));
        QTest::keyClicks(m->edtEntrance2, QStringLiteral("10"));
        // Confirms the inner dialog. It has a button with the same name as the line rate button of
        // the discount dialog, so the widget passed to Tap matters.
        Tap(m, "lblMenu_MlzYuzdeIndirim");
    });
    Tap(&form, "lblMenu_CokluIskonto");
    EXPECT_EQ(form.edtEntrance->text(), QStringLiteral("19"));
    // Cancelling must discard the typed 50 and leave the 19 from the first round.
    AnswerModal([](QWidget *d) {
        QTest::keyClicks(static_cast<TformMultipleDiscount *>(d)->edtEntrance,
                         QStringLiteral("50"));
        Tap(d, "lblMenu_Vazgec");
    });
    Tap(&form, "lblMenu_CokluIskonto");
    EXPECT_EQ(form.edtEntrance->text(), QStringLiteral("19"));
}

TEST_P(DiscountDialogs, TheSurchargeDialogWantsACode)
{
    // The VAT of 18 is what the dialog must hand back in fltKdvOrani once this code is chosen.
    ASSERT_TRUE(Store().Exec(QStringLiteral(
        "INSERT INTO BV_CARDS (TYPE_, CODE, NAME, VAT) VALUES (5, 'NAKLIYE', 'Nakliye', 18)")));
    DovizliSatirEkle();
    // Adding a surcharge needs a code, while the two removal buttons and Vazgec work without one.
    // The rate has no cap at 100, so 150 passes. USD is refused for the line, which is in TRY, but
    // accepted for the document.
    struct Case
    {
        const char *dugme;
        bool kod;
        const char *deger;
        const char *doviz;
        const char *mesaj;
        TMasrafTipleri tur;
    } cases[] = {
        {"lblMenu_MlzTutarMasraf", false, "5", "TRY", "Masraf kodu seçilmelidir.", mtYok},
        {"lblMenu_BelgeYuzdeMasraf", false, "5", "TRY", "Masraf kodu seçilmelidir.", mtYok},
        {"lblMenu_MlzMasrafIptal", false, "", "TRY", nullptr, mtMlzIptal},
        {"lblMenu_BelgeMasrafIptal", false, "", "TRY", nullptr, mtBelgeIptal},
        {"lblMenu_Vazgec", false, "", "TRY", nullptr, mtYok},
        {"lblMenu_MlzYuzdeMasraf", true, "0", "TRY", nullptr, mtYok},
        {"lblMenu_MlzYuzdeMasraf", true, "150", "TRY", nullptr, mtMlzYuzde},
        {"lblMenu_MlzTutarMasraf", true, "5", "USD",
         "Döviz kodu malzemenin döviz kodundan farklı olmamalıdır.", mtYok},
        {"lblMenu_BelgeTutarMasraf", true, "5", "USD", nullptr, mtBelgeTutar},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dugme) + " " + c.deger);
        m_mesajlar.Clear();
        TformSurcharge form;
        SatirlariKopyala(form.dxMemSatis, m_belge->dxMemSatis);
        form.strMalzemeDovizKodu = QStringLiteral("TRY");
        form.show();
        if (c.kod)
            form.lkpEdtMasrafKodu->setCurrentIndex(
                form.lkpEdtMasrafKodu->findText(QStringLiteral("NAKLIYE")));
        form.cmbDoviz->setCurrentIndex(form.cmbDoviz->findText(QString::fromLatin1(c.doviz)));
        Yaz(form.edtEntrance, c.deger);
        Tap(&form, c.dugme);
        if (c.mesaj) {
            EXPECT_EQ(m_mesajlar.Texts(), QStringList{QString::fromUtf8(c.mesaj)});
            EXPECT_TRUE(form.isVisible());
            // A refused dialog has no result to compare and goes away with the end of this pass.
            continue;
        }
        EXPECT_TRUE(m_mesajlar.All().isEmpty());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.fMasrafTipi, c.tur);
        // Holds for the value 0 as well: the type is then mtYok, but the code and its VAT are
        // still filled in.
        if (c.kod) {
            EXPECT_EQ(form.strMasrafKodu, QStringLiteral("NAKLIYE"));
            EXPECT_DOUBLE_EQ(form.fltKdvOrani, 18);
        }
    }
}

TEST_P(DiscountDialogs, TheEditDialogChecksTheValueAgainstItsKind)
{
    // Amounts are checked against the 40 passed to IndirimDuzenleme, rates against 100, both
    // inclusive. A refused value leaves the starting 12 in place. The box drops the sign and the
    // letter, so 1e3 arrives as 13.
    struct Case
    {
        TIndirimTipleri tur;
        const char *deger;
        const char *mesaj;
        double sonuc;
    } cases[] = {
        {itMlzTutarInd, "40", nullptr, 40},
        {itMlzTutarInd, "40,01", "Hatalı indirim tutarı.", 12},
        {itMlzYuzdeInd, "100", nullptr, 100},
        {itMlzYuzdeInd, "100,5", "Hatalı indirim oranı.", 12},
        {itMlzYuzdeInd, "0", nullptr, 0},
        {itMlzYuzdeInd, "-5", nullptr, 5}, // the sign cannot be typed
        {itMlzYuzdeInd, "1e3", nullptr, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deger);
        m_mesajlar.Clear();
        double deger = 12;
        AnswerModal([&c](QWidget *d) {
            auto *e = qobject_cast<TformEditDiscount *>(d);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->currEdtTutar->text(), QStringLiteral("12"));
            e->currEdtTutar->clear();
            QTest::keyClicks(e->currEdtTutar, QString::fromUtf8(c.deger));
            QTest::keyClick(e->currEdtTutar, Qt::Key_Return);
            // A refused value keeps the dialog open, and the call below would not return until it
            // is closed.
            if (e->isVisible())
                Tap(e, "lblButtons_Vazgec");
        });
        // The value goes in and comes back through deger, and the result is false when the dialog
        // was cancelled.
        const bool tamam = TformEditDiscount::IndirimDuzenleme(deger, 40, c.tur);
        EXPECT_EQ(tamam, c.mesaj == nullptr);
        EXPECT_DOUBLE_EQ(deger, c.sonuc);
        EXPECT_EQ(m_mesajlar.Texts(),
                  c.mesaj ? QStringList{QString::fromUtf8(c.mesaj)} : QStringList{});
    }
}

// TEST_P only defines the test bodies; they run once the suite is instantiated with parameters,
// which is left to this macro.
RUVO_ENGINE_TEST_SUITE(DiscountDialogs);
