/*
 * Drives the customer and sales-document dialogs through their widgets and click handlers, then
 * checks what they show, what they hand back and what they write to a demo store filled for the
 * test. Some dialogs are built and shown directly; those opened by a static call block until
 * closed, so their answer is queued with AnswerModal before the call. Message boxes are answered
 * and recorded by the fixture's scripted messages. The session, the local connection, the loaded
 * rights and the table of central services are reached through free functions and outlive a test,
 * so the fixture sets or resets them around it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "PickerPorts.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "BASICFORM.h"
#include "Connections.h"
#include "CustomerSearch.h"
#include "DemoStore.h"
#include "DocumentCodes.h"
#include "GridFilterRow.h"
#include "GridView.h"
#include "SalesDocument.h"
#include "SolarDatePicker.h"
#include "Session.h"
#include "UnitCustomer.h"
#include "LabelButton.h"
#include "UnitCustomerBrowser.h"
#include "UnitCustomerCardNum.h"
#include "TestPaths.h"
#include "localizer/Localizer.h"
#include "UnitCustomerList.h"
#include "UnitDocState.h"
#include "UnitDocTypes.h"
#include "UnitFindInvoice.h"
#include "UnitInvoiceType.h"
#include "UnitPriceCheck.h"
#include "UnitRefundSpecialCodeList.h"
#include "UnitSalesWaiting.h"
#include "UnitTCNoDialog.h"
#include "UnitUpdateInvoiceNumber.h"
#include "UserRights.h"
#include "db/Query.h"

// The customer dialogs on the offscreen platform, over a real store.

namespace {

// A service reply with two accounts, shared by the national id test and the ERP account test. The
// second account carries a CODE but no LOGICALREF or TAXNR, so it shows whether incomplete records
// are dropped.
const QByteArray kAccounts = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">
<s:Body><a:LogodanCariListesiGetirResponse xmlns:a="http://tempuri.org/">
<a:LogodanCariListesiGetirResult><d:NewDataSet xmlns:d="urn:x">
<d:CARILISTESI><d:LOGICALREF>77</d:LOGICALREF><d:CODE>120.77</d:CODE>
<d:DEFINITION_>Deniz Ticaret</d:DEFINITION_><d:TAXNR>1234567890</d:TAXNR>
<d:ACCEPTEINV>0</d:ACCEPTEINV></d:CARILISTESI>
<d:CARILISTESI><d:CODE>120.78</d:CODE></d:CARILISTESI>
</d:NewDataSet></a:LogodanCariListesiGetirResult></a:LogodanCariListesiGetirResponse>
</s:Body></s:Envelope>)";

// Gives a test a filled store and a logged-in cashier. The helpers read and write the store behind
// the dialogs' backs, so that a check does not depend on the dialog it is checking.
class CustomerDialogs : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the filling below already uses Store(). A fatal failure
        // here makes GoogleTest skip the test body, while TearDown still runs.
        EngineTest::SetUp();
        DemoStoreOptions options;
        options.terminalName = QStringLiteral("TILL1");
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), options, error)) << error.toStdString();
        SetLocalConnection(&Store());
        // Starts from default values so that a flag switched on by an earlier test, such as
        // AskDocTypeAcik, cannot leak in. A test that needs a flag sets it before it opens its
        // dialog.
        Session() = SessionValues();
        Session().KSCODE = QStringLiteral("01");
        Session().CashierCode = QStringLiteral("0001");
        // The test on right 36 clears this group before it loads the cashier's own AUTH string.
        Session().AuthGroup = QStringLiteral("Z");
    }
    void TearDown() override
    {
        // Tests install lambdas that capture their local variables by reference. Those locals are
        // gone by now, so the table is replaced before any later code can call into them.
        MusteriMerkezServisleri() = TMusteriMerkezServisleri{};
        SetLocalConnection(nullptr);
        Session() = SessionValues();
        // Tests may have loaded changed rights and compulsory fields. Both are loaded again here
        // after the session is reset, and before the base teardown because they are given the
        // store.
        YetkileriYukle(&Store());
        ZorunluluklariYukle(&Store());
        EngineTest::TearDown();
    }
    // The assertion is fatal only to this helper: on a failed statement it returns and the calling
    // test carries on, with the failure recorded.
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // Gives the first column of the first row, or an invalid QVariant when there is no row, which
    // toInt() turns into 0. It uses EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    QVariant Scalar(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        return q.Eof() ? QVariant() : q.FieldByIndex(0).Value();
    }
    // Turns a card number into the customer's LOGICALREF, the key the dialogs hand back. An
    // unknown card number gives 0.
    int Ref(const char *cardNo)
    {
        return Scalar(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER WHERE CARDNO = '%1'")
                          .arg(QLatin1String(cardNo)))
            .toInt();
    }
    // Adds n customers in one transaction. Card numbers are padded to four digits and names repeat
    // every ten, so i = 60 gives T0060 with the name "Müşteri 0". With 120 customers, twelve share
    // each name, which gives the sorting test ties to deal with.
    void ManyCustomers(int n)
    {
        Transaction tx(Store());
        for (int i = 1; i <= n; ++i)
            Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, SURNAME, TAXNR, "
                                "SALESTATUS) VALUES (1, :C, :N, 'Test', '', 0)"),
                 {{QStringLiteral("C"), QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'))},
                  {QStringLiteral("N"), QStringLiteral("Müşteri %1").arg(i % 10)}});
        ASSERT_TRUE(tx.Commit());
    }
    // Identifies the row under the dataset's cursor by its key, so a check still holds when rows
    // are loaded, sorted or renumbered around it.
    static qint64 Current(TformCustomerList &f)
    {
        return f.dxMemCustomer.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt();
    }
    // Sends just the key press, straight to the widget. sendEvent returns after the handler has
    // run, so the result can be checked on the next line without running the event loop.
    static void Key(QWidget *w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, m);
        QApplication::sendEvent(w, &press);
    }

    // Recorded texts pile up through a test until Clear() is called. Checks on the whole list or
    // its size therefore count from the start of the test or from the last Clear().
    ScriptedMessages m_messages;
};

// "Ara" and "Belge No Düzelt" are keys of the screen's button role: the role's
// picture beneath them, the same as "Tamam" wears.
TEST_P(CustomerDialogs, TheSearchAndNumberKeysWearTheButtonRole)
{
    // The program's own pictures, written into the test's program folder.
    ButonResimleriniBosalt();
    ButonResimleriniCikar();
    ButonResimleriniYukle();
    TformCustomerList list;
    TformCustomerBrowser browser;
    TformPriceCheck priceCheck;
    const struct
    {
        QWidget *form;
        const char *key;
        const char *text;
    } cases[] = {{&list, "FatNoBul", "Ara"},
                 {&list, "FaturaNoDuzelt", "Belge No Düzelt"},
                 {&browser, "FatNoBul", "Ara"},
                 {&browser, "FaturaNoDuzelt", "Belge No Düzelt"},
                 {&priceCheck, "MusteriBrowser", "..."}};
    for (const auto &c : cases) {
        // Names the key in a failure, since the same checks run for all the cases.
        SCOPED_TRACE(c.key);
        c.form->show();
        QApplication::processEvents();
        auto *key =
            c.form->findChild<LabelButton *>(QStringLiteral("lblButtons_") + QLatin1String(c.key));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text(), QString::fromUtf8(c.text));
        const auto *image =
            c.form->findChild<QLabel *>(QStringLiteral("imgButtons_") + QLatin1String(c.key));
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->pixmap().isNull()) << "a plain box";
        // The picture is a separate label, so it must cover exactly the same rectangle as the
        // key's text.
        EXPECT_EQ(image->geometry(), key->geometry());
        EXPECT_TRUE(image->isVisible());
        const auto *tamam = c.form->findChild<QLabel *>(QStringLiteral("imgButtons_Tamam"));
        // The comparison is made where the form has a "Tamam" picture; the checks above hold
        // without one.
        if (tamam) {
            // Keys may differ in size, so both pictures are scaled to 8 by 8 before their pixels
            // are compared.
            EXPECT_EQ(image->pixmap().toImage().scaled(8, 8),
                      tamam->pixmap().toImage().scaled(8, 8));
        }
    }
}

// Checks that the picker, which holds a limited block of customers, keeps its place by customer
// and not by row number while blocks are loaded, replaced, sorted and searched.
TEST_P(CustomerDialogs, ThePickerPagesSearchesAndSortsAroundTheCustomer)
{
    // More customers than one block of 50 holds, so there are older ones left to load.
    ManyCustomers(120);
    const qint64 newest =
        Scalar(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_CUSTOMER")).toLongLong();
    TformCustomerList f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.dxMemCustomer.RecordCount(), 50);
    EXPECT_EQ(Current(f), newest) << "the newest customer, on the last row";

    // Up on the first row loads up to 49 older customers and stays on that row.
    f.dxMemCustomer.First();
    const qint64 top = Current(f);
    Key(f.grdCustomer, Qt::Key_Up);
    // The 50 rows already there plus 49 older ones make 99. The cursor stays on the customer that
    // was at the top, which is no longer the first row.
    EXPECT_EQ(f.dxMemCustomer.RecordCount(), 99);
    EXPECT_EQ(Current(f), top);
    // Ctrl+Home: the oldest customers; Ctrl+End: the newest again.
    Key(f.grdCustomer, Qt::Key_Home, Qt::ControlModifier);
    // Back from 99 to 50: the jump to an end replaces the loaded rows and does not add to them.
    EXPECT_EQ(f.dxMemCustomer.RecordCount(), 50);
    EXPECT_EQ(Current(f),
              Scalar(QStringLiteral("SELECT MIN(LOGICALREF) FROM BV_CUSTOMER")).toLongLong());
    Key(f.grdCustomer, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Current(f), newest);

    // Sorting by name keeps the current customer.
    f.dxMemCustomer.Prior();
    f.dxMemCustomer.Prior();
    // Two rows above the newest, so the checks below cannot pass just because the cursor was left
    // on the last row.
    const qint64 chosen = Current(f);
    f.KolonaGoreSirala(QStringLiteral("NAME_"));
    // Compared by key and not by name, because twelve of the added customers share a name and
    // landing on a namesake would be wrong.
    EXPECT_EQ(Current(f), chosen);
    EXPECT_FALSE(f.Azalan());
    f.KolonaGoreSirala(QStringLiteral("NAME_"));
    EXPECT_TRUE(f.Azalan()) << "a second click sorts descending";
    EXPECT_EQ(Current(f), chosen);

    // Typing starts the search a second after the last key; "*" is the wildcard.
    QTest::keyClicks(f.edtMusteriAdi, QStringLiteral("Ay*"));
    // The text is typed key by key above, and the timer must now be waiting. The test does not sit
    // out the second but calls the search itself below.
    EXPECT_TRUE(f.tmrArama.isActive());
    EXPECT_EQ(f.tmrArama.interval(), 1000);
    f.AramaYap();
    // "Ay*" means names that begin with "Ay". None of the added "Müşteri" names does, so one demo
    // customer is left.
    ASSERT_EQ(f.dxMemCustomer.RecordCount(), 1);
    EXPECT_EQ(f.dxMemCustomer.FieldByName(QStringLiteral("NAME_")).AsString(),
              QStringLiteral("Ayşe"));
    // "Temizle" empties the boxes but leaves the rows.
    Tap(&f, "lblButtons_Temizle");
    EXPECT_TRUE(f.edtMusteriAdi->text().isEmpty());
    EXPECT_EQ(f.dxMemCustomer.RecordCount(), 1);
}

// The question must depend on the number last asked about, not on a flag that is set once. The
// same number twice gives one question, a different number gives a second.
TEST_P(CustomerDialogs, AnUnknownTaxNumberOffersANewCustomerOncePerNumber)
{
    // Set before the picker is built, so that the setting is in place whenever the picker reads
    // it.
    Exec(QStringLiteral("UPDATE BV_PARAMETERS SET CHECKTAXNRFROMWEBSERVICE = '1'"));
    TformCustomerList f;
    f.show();
    QApplication::processEvents();
    const QString question = QStringLiteral("Girilen Vergi NO/TC No ile Cari bulunmamaktadır \n"
                                            "Yeni Cari oluşturulsun mu ? ");
    // The answer is queued before the search, because the question comes up inside AramaYap().
    m_messages.Answer(mrNo);
    f.edtVergiNo->setText(QStringLiteral("1111111111"));
    f.AramaYap();
    EXPECT_EQ(m_messages.Texts(), QStringList{question});
    // No answer is queued this time, as no question is expected for the same number.
    f.AramaYap();
    EXPECT_EQ(m_messages.Texts().size(), 1) << "asked once for one number";
    m_messages.Answer(mrNo);
    f.edtVergiNo->setText(QStringLiteral("2222222222"));
    f.AramaYap();
    EXPECT_EQ(m_messages.Texts().size(), 2) << "another number asks again";
    // A number that a customer has finds it without a question.
    f.edtVergiNo->setText(QStringLiteral("4560123456"));
    f.AramaYap();
    // The row count proves that the search ran and found the customer, so the missing question is
    // not simply a search that never happened.
    EXPECT_EQ(f.dxMemCustomer.RecordCount(), 1);
    EXPECT_EQ(m_messages.Texts().size(), 2);
}

TEST_P(CustomerDialogs, ThePickerOpensOnItsCustomerAndHandsItBack)
{
    ManyCustomers(120);
    const int ref = Ref("T0060");
    // Queued first, because MusteriKartiGetir() returns only when its dialog has closed. The
    // checks in here run while the dialog is open.
    AnswerModal([&](QWidget *d) {
        auto *f = qobject_cast<TformCustomerList *>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Current(*f), ref);
        // 49 older customers, T0060 itself and 49 newer ones make 99. Both sides are full, since
        // T0001 to T0059 lie before it and T0061 to T0120 after it.
        EXPECT_EQ(f->dxMemCustomer.RecordCount(), 99) << "49 on each side";
        Tap(d, "lblButtons_Tamam");
    });
    int erp = 0, crm = 0, chosen = 0, kind = 0, status = 0;
    QString cardNo, name, surname;
    bool removed = false;
    // The last three arguments are view mode, the customer to open on, and a flag that these tests
    // leave true. The variables before them are filled by the call.
    EXPECT_TRUE(TformCustomerList::MusteriKartiGetir(erp, crm, chosen, kind, status, cardNo, name,
                                                     surname, removed, true, ref, true));
    EXPECT_EQ(chosen, ref);
    EXPECT_EQ(cardNo, QStringLiteral("T0060"));
    EXPECT_EQ(surname, QStringLiteral("Test"));
    EXPECT_TRUE(m_messages.All().isEmpty()) << "view mode asks nothing";

    AnswerModal([](QWidget *d) { Tap(d, "lblButtons_CariIptal"); });
    // Removing the customer also returns true, so a caller has to look at the removed flag as well
    // as the result. The variable still held the customer from the first call, so the 0 below
    // shows that it was overwritten.
    EXPECT_TRUE(TformCustomerList::MusteriKartiGetir(erp, crm, chosen, kind, status, cardNo, name,
                                                     surname, removed, false, ref, true));
    EXPECT_TRUE(removed);
    EXPECT_EQ(chosen, 0);

    AnswerModal([](QWidget *d) { Tap(d, "lblButtons_Vazgec"); });
    // Cancelling is the one outcome here that returns false. The reference 0 opens the picker on
    // no particular customer.
    EXPECT_FALSE(TformCustomerList::MusteriKartiGetir(erp, crm, chosen, kind, status, cardNo, name,
                                                      surname, removed, false, 0, true));
}

// Follows the open sale's document kind through three choices: one where the cashier is asked, one
// settled by the e-invoice list, and one refused for lack of a right.
TEST_P(CustomerDialogs, ChoosingOnASaleDecidesTheDocumentKind)
{
    TSatisBelgesi sale;
    // Registers a pointer to a local variable as the open sale. It is unregistered at the end of
    // the test, before the variable goes out of scope.
    AcikSatisBelgesiniKaydet(&sale);
    Session().AskDocTypeAcik = true;
    // Opens the picker, moves to the given customer and presses "Tamam". With answerInvoice set it
    // also answers the question about the document kind.
    const auto choose = [&](int ref, bool answerInvoice) {
        AnswerModal([&, ref, answerInvoice](QWidget *d) {
            auto *f = qobject_cast<TformCustomerList *>(d);
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->dxMemCustomer.Locate(QStringLiteral("LOGICALREF"), ref));
            // The second dialog opens from within the "Tamam" click, so its answer has to be
            // queued before that tap.
            if (answerInvoice)
                AnswerModal([](QWidget *kind) { Tap(kind, "lblButtons_Fatura"); });
            Tap(d, "lblButtons_Tamam");
        });
        int erp = 0, crm = 0, chosen = 0, kind = 0, status = 0;
        QString cardNo, name, surname;
        bool removed = false;
        return TformCustomerList::MusteriKartiGetir(erp, crm, chosen, kind, status, cardNo, name,
                                                    surname, removed, false, 0, true);
    };
    // Not an e-invoice user on a retail sale: the cashier is asked.
    sale.FBelgeTipi = btPerakendeSatisFaturasi;
    // Starts from the plain receipt so that a change to invoice can be seen.
    sale.FEvrakTipi = evFis;
    ASSERT_TRUE(choose(Ref("900000000001"), true));
    EXPECT_EQ(sale.FEvrakTipi, evFatura);
    // A registered e-invoice taxpayer: the e-invoice kind without a question.
    Exec(QStringLiteral("INSERT INTO BV_EINVUSERS (TYPE_, TAXNR) VALUES (1, '4560123456')"));
    // The choice before left evFatura here; without the reset the next check would not start from
    // a known kind.
    sale.FEvrakTipi = evFis;
    Session().EInvCustFicheTypeAcik = true;
    // No answer for the kind dialog is queued, as the customer's tax number is in the list of
    // e-invoice users.
    ASSERT_TRUE(choose(Ref("900000000003"), false));
    EXPECT_EQ(sale.FEvrakTipi, evEFatura);

    // Without right 36 nothing is chosen.
    Session().AuthGroup.clear();
    // The string is 35 zeros followed by a 1, so the mark stands in place 36, that of right 36. A
    // 1 therefore takes the right away and a 0 leaves it.
    Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = :A WHERE CODE = '0001'"),
         {{QStringLiteral("A"), QString(35, QLatin1Char('0')) + QStringLiteral("1")}});
    // The update changed only the table; the rights in use are those loaded here.
    YetkileriYukle(&Store());
    // The refused "Tamam" must leave the picker open, which is why "Vazgeç" is then needed to
    // close it and let the call return.
    AnswerModal([](QWidget *d) {
        Tap(d, "lblButtons_Tamam");
        EXPECT_TRUE(d->isVisible());
        Tap(d, "lblButtons_Vazgec");
    });
    int erp = 0, crm = 0, chosen = 0, kind = 0, status = 0;
    QString cardNo, name, surname;
    bool removed = false;
    EXPECT_FALSE(TformCustomerList::MusteriKartiGetir(erp, crm, chosen, kind, status, cardNo, name,
                                                      surname, removed, false, 0, true));
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Bu işlem için yetkili değilsiniz.")));
    AcikSatisBelgesiKaydiniSil(&sale);
}

TEST_P(CustomerDialogs, ACardReadWithItsPrefixAndSuffixFindsItsCustomer)
{
    // One character is cut from each end, so ";900000000002?" is looked up as 900000000002.
    Session().CUSTCARDCUTFIRST = 1;
    Session().CUSTCARDCUTLAST = 1;
    TformCustomerCardNum f;
    f.show();
    f.edtKartNo->setText(QStringLiteral(";900000000002?"));
    Key(f.edtKartNo, Qt::Key_Return);
    EXPECT_EQ(f.iMusteriReferansi, Ref("900000000002"));
    EXPECT_EQ(f.strMusteriAdi, QStringLiteral("Mehmet"));
    // The customer's reference in the ERP, which differs from the local LOGICALREF checked above.
    EXPECT_EQ(f.iMusteriLogoReferansi, 2002);

    // A second dialog, so that an empty result is not mistaken for values left by the successful
    // read.
    TformCustomerCardNum g;
    g.show();
    g.edtKartNo->setText(QStringLiteral(";123?"));
    g.lblButtons_TamamClick();
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Müşteri kart no bulunamadı.")));
    // The box is emptied after a failed read so that the next card does not add to the old digits.
    EXPECT_TRUE(g.edtKartNo->text().isEmpty());
    EXPECT_EQ(g.iMusteriReferansi, 0);
    // A key starts the clearing timer; an Enter in time stops it.
    Key(g.edtKartNo, Qt::Key_5);
    EXPECT_TRUE(g.tmrTemizle.isActive());
    EXPECT_EQ(g.tmrTemizle.interval(), 2000);
}

// Bad input must be stopped before the service is called, so the stub records the numbers it is
// asked for and the list has to stay empty through the refused cases.
TEST_P(CustomerDialogs, TheNationalIdDialogAsksTheErpOnlyForAValidNumber)
{
    QStringList asked;
    // The stub captures this variable by reference, so later assignments change its outcome
    // without installing it again.
    TMerkezCagriSonucu result = TMerkezCagriSonucu::Tamam;
    TMusteriMerkezServisleri s;
    s.LogodanCariListesiGetir = [&](const QString &no, QByteArray &reply) {
        asked << no;
        reply = result == TMerkezCagriSonucu::Tamam ? kAccounts : QByteArray();
        return result;
    };
    MusteriMerkezServisleri() = s;
    // 12345678901 has the right length but fails the check digits: the digits in odd places sum to
    // 25, those in even places to 20, and 25 * 7 - 20 = 155 asks for a 5 in tenth place where
    // there is a 0. The nine digits fit neither kind of number.
    const struct
    {
        const char *typed;
        const char *message;
    } refused[] = {{"12345678901", "Geçersiz TC Kimlik No."},
                   {"123456789", "10 haneli Vergi No veya 11 haneli TC No giriniz."}};
    for (const auto &c : refused) {
        TformTCNoDialog d;
        d.edtCariVknTCKN->setText(QString::fromLatin1(c.typed));
        d.lblButtons_TamamClick();
        EXPECT_TRUE(m_messages.Saw(QString::fromUtf8(c.message)));
    }
    EXPECT_TRUE(asked.isEmpty());

    TformTCNoDialog d;
    d.edtCariVknTCKN->setText(QStringLiteral("1234567890"));
    d.lblButtons_TamamClick();
    EXPECT_EQ(asked, QStringList{QStringLiteral("1234567890")});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The code of the first account in kAccounts, which the customer card later uses to find that
    // account again.
    EXPECT_EQ(d.strCariKoduLokal, QStringLiteral("120.77"));
    EXPECT_EQ(d.strTaxTCNo, QStringLiteral("1234567890"));
    EXPECT_EQ(d.dxMemCariList.size(), 1) << "an account without numbers is skipped";
    // The reply must not be left behind as a file in the Cursor folder.
    EXPECT_FALSE(
        QDir(m_folder.Path() + QStringLiteral("Cursor")).exists(QStringLiteral("CARILISTESI.XML")));

    // A centre that cannot be reached and a centre that gives no reply have to be told apart by
    // their messages.
    const struct
    {
        TMerkezCagriSonucu result;
        const char *message;
    } failures[] = {{TMerkezCagriSonucu::Ulasilamadi, "Merkeze bağlantı kurulamadı."},
                    {TMerkezCagriSonucu::YanitYok, "Hata :XML yanıtı yakalanmadı."}};
    for (const auto &c : failures) {
        // Changes the variable the stub reads, so the next call fails in this way.
        result = c.result;
        m_messages.Clear();
        TformTCNoDialog e;
        // A valid number, so that the dialog gets as far as the call: odd places sum to 2, even
        // places to 0, 2 * 7 - 0 = 14 gives the tenth digit 4, and the first ten digits sum to 6,
        // the last digit.
        e.edtCariVknTCKN->setText(QStringLiteral("10000000146"));
        e.lblButtons_TamamClick();
        EXPECT_EQ(m_messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(e.strCariKoduLokal.isEmpty());
    }
    // "Vazgeç" gives the typed number back with OK.
    TformTCNoDialog v;
    v.edtCariVknTCKN->setText(QStringLiteral("12"));
    v.lblButtons_VazgecClick();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // The number is not validated on this path: two digits come back as typed.
    EXPECT_EQ(v.strTaxTCNo, QStringLiteral("12"));
}

// Goes through one card's life: refused saves that must leave no row, a good save that draws a
// card number, and an edit that must keep that number.
TEST_P(CustomerDialogs, TheCustomerCardRefusesBadNumbersAndSavesAGoodOne)
{
    Exec(QStringLiteral("DELETE FROM BV_DESIGN WHERE TYPE_ = 10"));
    // The pattern for new card numbers: the fixed text YC of length 2, then a counter five digits
    // wide. The first card saved below therefore becomes YC00001.
    Exec(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, LINETYPE, TEXTLEN, VALUE_) "
                        "VALUES (10, 1, 2, 'YC'), (10, 8, 5, NULL)"));
    TformCustomer card;
    // The mode is set before show(), and the title and the state of the number box are checked
    // after it.
    card.boolInsertMode = true;
    card.show();
    QApplication::processEvents();
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Yeni Cari"));
    EXPECT_EQ(card.pgcCustomer->count(), 7);
    EXPECT_TRUE(card.Secim(QStringLiteral("OtomatikKartNo"))->isChecked());
    // With automatic numbering ticked the box is locked, since the number is drawn on saving.
    EXPECT_FALSE(card.Kutu(QStringLiteral("CARDNO"))->isEnabled());

    card.Kutu(QStringLiteral("NAME_"))->setText(QStringLiteral("Deniz"));
    card.Kutu(QStringLiteral("TAXNR"))->setText(QStringLiteral("12345678901"));
    // Stands in for leaving the box: the number is checked at that point, before any save.
    card.edtTAXNRExit();
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Girilen TC Kimlik Numarası geçersizdir.")));

    // Type 1 takes a tax number of 10 digits, type 0 a national id of 11. The first case is a
    // valid id under the wrong type; the last has the right length but ends in a letter, so it
    // gets past the length check.
    const struct
    {
        int kind;
        const char *taxNr;
        const char *message;
    } cases[] = {
        {1, "10000000146", "Vergi No / T.C. No 10 karakter olmalıdır."},
        {0, "1234567890", "Vergi No / T.C. No 11 karakter olmalıdır."},
        {0, "1000000014a", "Vergi No / T.C. No sayısal olmalıdır."},
    };
    for (const auto &c : cases) {
        // Without this, a message from the case before could satisfy the check.
        m_messages.Clear();
        card.Liste(QStringLiteral("LOGOCRMTYPE"))->setCurrentIndex(c.kind);
        card.Kutu(QStringLiteral("TAXNR"))->setText(QString::fromLatin1(c.taxNr));
        card.lblButtons_KaydetClick();
        EXPECT_TRUE(m_messages.Saw(QString::fromUtf8(c.message))) << c.taxNr;
        EXPECT_TRUE(card.isVisible());
    }
    // Read from the table, because a refused save that still wrote a row would not show on the
    // card.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSTOMER WHERE NAME_ = 'Deniz'")).toInt(),
        0);

    card.Liste(QStringLiteral("LOGOCRMTYPE"))->setCurrentIndex(0);
    card.Kutu(QStringLiteral("TAXNR"))->setText(QStringLiteral("10000000146"));
    card.Kutu(QStringLiteral("FATHERNAME"))->setText(QStringLiteral("Ali"));
    card.Kutu(QStringLiteral("Ref2NAME"))->setText(QStringLiteral("Veli"));
    card.lblButtons_KaydetClick();
    // This reference is above 0 only after a successful save. The recorded messages are printed on
    // failure because they name the reason for a refusal.
    ASSERT_GT(card.pbl_iEklenenMusteriReferansi, 0) << m_messages.Texts().join('|').toStdString();
    const int ref = card.pbl_iEklenenMusteriReferansi;
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT CARDNO FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toString(),
        QStringLiteral("YC00001"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT FATHERNAME FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toString(),
        QStringLiteral("Ali"));
    // The second reference person is not a column of the customer but a row in BV_CUSREFERENCE,
    // with line number 2.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSREFERENCE WHERE CUSTOMERREF = %1 "
                                    "AND TYPE_ = 1 AND LINENR = 2")
                         .arg(ref))
                  .toInt(),
              1);

    // Edited, the card never changes its number.
    TformCustomer edit;
    // The customer and the mode are both set before show(), so that the card can load the stored
    // values.
    edit.iCustomerRef = ref;
    edit.boolInsertMode = false;
    edit.show();
    QApplication::processEvents();
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("Cari Kartı Güncelle"));
    EXPECT_FALSE(edit.Kutu(QStringLiteral("CARDNO"))->isEnabled());
    EXPECT_FALSE(edit.Secim(QStringLiteral("OtomatikKartNo"))->isEnabled());
    EXPECT_EQ(edit.Kutu(QStringLiteral("NAME_"))->text(), QStringLiteral("Deniz"));
    EXPECT_EQ(edit.Kutu(QStringLiteral("Ref2NAME"))->text(), QStringLiteral("Veli"));
    edit.Kutu(QStringLiteral("SURNAME"))->setText(QStringLiteral("Kaya"));
    edit.lblButtons_KaydetClick();
    // After an edit the field holds the edited customer's own reference, so a caller can read it
    // in the same way after both kinds of save.
    EXPECT_EQ(edit.pbl_iEklenenMusteriReferansi, ref);
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT SURNAME FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toString(),
        QStringLiteral("Kaya"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT CARDNO FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toString(),
        QStringLiteral("YC00001"));
}

// With the solar calendar the card swaps its date boxes for other pickers. A date must survive the
// way there and back, and a picker showing a date nobody chose must not cause one to be stored.
TEST_P(CustomerDialogs, TheSolarCalendarKeepsOnlyTheBirthDate)
{
    const int ref = Ref("900000000001");
    Exec(QStringLiteral("UPDATE BV_CUSTOMER SET BIRTHDATE = :D WHERE LOGICALREF = :R"),
         {{QStringLiteral("D"), QDateTime(QDate(1990, 5, 17), QTime(0, 0))},
          {QStringLiteral("R"), ref}});
    // Set before the card is built, so that the card comes up with the solar pickers.
    Session().CALENDARTYPE = 2;
    TformCustomer card;
    card.iCustomerRef = ref;
    card.boolInsertMode = false;
    card.show();
    QApplication::processEvents();
    auto *birth = card.findChild<TSolarDatePicker *>(QStringLiteral("dtSolarBIRTHDATE"));
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->ShamsiToGregorian(), QDate(1990, 5, 17));
    ASSERT_NE(card.findChild<TSolarDatePicker *>(QStringLiteral("dtSolarEMPDATE")), nullptr);
    // The ordinary date box still exists on the card but is hidden behind the solar one.
    EXPECT_FALSE(card.Tarih(QStringLiteral("BIRTHDATE"))->isVisible());
    // The first day of the solar year 1370, so a conversion that is one day out would fall into
    // the year before.
    birth->SetShamsiDateFromGregorian(QDate(1991, 3, 21));
    card.lblButtons_KaydetClick();
    ASSERT_EQ(card.pbl_iEklenenMusteriReferansi, ref) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT BIRTHDATE FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toDateTime()
            .date(),
        QDate(1991, 3, 21));
    // The column was empty before the save and must still be empty after it.
    EXPECT_TRUE(
        Scalar(QStringLiteral("SELECT EMPDATE FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .isNull())
        << "the other solar pickers show today and are not stored";
}

TEST_P(CustomerDialogs, AnErpAccountKnownToTheRegistryIsAnEInvoiceUser)
{
    TMusteriMerkezServisleri s;
    // The registry's answer for the tax number in kAccounts. Its elements use another namespace
    // prefix than the accounts do, so the reader cannot rely on fixed prefixes.
    s.TarvoEInvUsersGetir = [](const QString &, QByteArray &reply) {
        reply = R"(<Envelope><Body><TarvoEInvUsersGetirResponse><q:TarvoEInvUsersGetirResult
 xmlns:q="urn:q"><q:TaxNumber>1234567890</q:TaxNumber><q:Definition>Deniz A.Ş.</q:Definition>
</q:TarvoEInvUsersGetirResult></TarvoEInvUsersGetirResponse></Body></Envelope>)";
        return TMerkezCagriSonucu::Tamam;
    };
    MusteriMerkezServisleri() = s;
    TformCustomer card;
    card.boolInsertMode = true;
    // The code picks the account out of the list given on the next line; both are needed before
    // show() so that the card can fill itself from them.
    card.strCariKoduLokal = QStringLiteral("120.77");
    card.dxMemCariList = CariListesiYanitiniOku(kAccounts);
    card.show();
    QApplication::processEvents();
    EXPECT_EQ(card.Kutu(QStringLiteral("NAME_"))->text(), QStringLiteral("Deniz Ticaret"));
    EXPECT_EQ(card.Kutu(QStringLiteral("TAXNR"))->text(), QStringLiteral("1234567890"));
    // ACCEPTEINV is 0 in the account itself, so the tick has to come from the registry's reply.
    EXPECT_TRUE(card.Secim(QStringLiteral("EINVUSER"))->isChecked());
    // The tax number has ten digits, which goes with type 1.
    EXPECT_EQ(card.Liste(QStringLiteral("LOGOCRMTYPE"))->currentIndex(), 1);
}

TEST_P(CustomerDialogs, TheNumberCorrectionWritesOnlyWhatFits)
{
    // The limit of 16 counts series and number together: ABC with 14 digits makes 17 and is
    // refused, while "AB " with 13 digits fits. An empty message marks the case that must be
    // saved.
    const struct
    {
        const char *series;
        const char *number;
        const char *message;
    } cases[] = {
        {" ", "1", "Belge seri boş olamaz."},
        {"ABC", "", "Belge no boş olamaz."},
        {"ABC", "12345678901234", "Belge no 16 karakterden uzun olamaz."},
        {"AB ", "1234567890123", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        m_messages.Clear();
        TformUpdateInvoiceNumber f;
        // These two values select the receipt counter, as the title and label below confirm.
        f.FBelgeTipi = 0;
        f.FEvrakTipi = 1;
        f.show();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiş No Düzelt"));
        EXPECT_EQ(f.lblSonFaturaSeriNo->text(), QStringLiteral("Son Fiş Seri / No"));
        f.edtFaturaSeri->setText(QString::fromLatin1(c.series));
        f.edtFaturaNo->setText(QString::fromLatin1(c.number));
        f.lblButtons_TamamClick();
        // The texts are joined so that the accepted case, with no message expected, also fails on
        // any unexpected one.
        EXPECT_EQ(m_messages.Texts().join(QString()), QString::fromUtf8(c.message));
    }
    // The values of the last case, the one accepted. The series is stored without its trailing
    // blank.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LASTFICHESERIES FROM BV_PARAMETERS")).toString(),
              QStringLiteral("AB"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LASTFICHENR FROM BV_PARAMETERS")).toString(),
              QStringLiteral("1234567890123"));
    TformUpdateInvoiceNumber digits;
    digits.edtFaturaNo->setText(QString());
    // Typed and not set, because setText() bypasses a validator on the box. The letter is dropped
    // and the digits around it stay.
    QTest::keyClicks(digits.edtFaturaNo, QStringLiteral("12a3"));
    EXPECT_EQ(digits.edtFaturaNo->text(), QStringLiteral("123"));
}

TEST_P(CustomerDialogs, AnEmptyInvoiceNumberFindsNothing)
{
    int calls = 0;
    TMusteriMerkezServisleri s;
    // Counts its calls, so that the test can tell a search that found nothing from one that was
    // never sent.
    s.FaturaNoyaGoreCariReferansiGetir = [&](const QString &, QString &cevap) {
        ++calls;
        cevap = QStringLiteral("2001");
        return TMerkezCagriSonucu::Tamam;
    };
    MusteriMerkezServisleri() = s;
    TformFindInvoice f;
    f.show();
    // Blanks count as empty: the dialog reports no record without asking the centre, and stays
    // open.
    f.edtFaturaNo->setText(QStringLiteral("   "));
    f.lblButtons_TamamClick();
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Kayıt bulunamadı.")));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(f.isVisible());
    f.edtFaturaNo->setText(QStringLiteral("FAT-9"));
    f.lblButtons_TamamClick();
    // The centre answered with 2001, the ERP's reference, and the dialog has turned it into the
    // local key of that customer.
    EXPECT_EQ(f.iMusteriKartReferansi, Ref("900000000001"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// Covers what the small pickers return when they are closed without a choice, and how the type and
// code pickers depend on the open sale.
TEST_P(CustomerDialogs, TheSmallPickersAnswerTheirDefaults)
{
    // Closing the dialog without a choice counts as closed here, and as the plain receipt in the
    // invoice picker below.
    AnswerModal([](QWidget *d) { qobject_cast<QDialog *>(d)->reject(); });
    EXPECT_EQ(TformDocState::BelgeAcikKapaliSec(), bdKapali);
    AnswerModal([](QWidget *d) { Tap(d, "lblButtons_Acik"); });
    EXPECT_EQ(TformDocState::BelgeAcikKapaliSec(), bdAcik);
    AnswerModal([](QWidget *d) { qobject_cast<QDialog *>(d)->reject(); });
    EXPECT_EQ(TformInvoiceType::FisFaturaSec(), int(evFis));

    // A sale type needs a customer open for sale; a return keeps the normal kind.
    TSatisBelgesi sale;
    AcikSatisBelgesiniKaydet(&sale);
    sale.iMusteriKartReferansi = Ref("900000000004"); // closed for sale
    sale.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    // The sale type is refused for this customer and the picker stays open; the return type is
    // then accepted in the same dialog, which closes it.
    AnswerModal([](QWidget *d) {
        Tap(d, "lblMenu_PerSatFat");
        EXPECT_TRUE(d->isVisible());
        Tap(d, "lblMenu_TopSatIadeIrs");
    });
    EXPECT_TRUE(TformDocTypes::BelgeTipiSec());
    EXPECT_EQ(sale.FBelgeTipi, btToptanSatisIadeIrsaliyesi);
    EXPECT_TRUE(m_messages.Saw(
        QStringLiteral("Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez.")));

    // The movement codes: compulsory on a return, so no "Vazgeç".
    Exec(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, NAME) VALUES (1, 'AB1', 'Hasarlı Xx'), "
                        "(1, 'ab2', 'Diğer'), (1, 'CD3', 'Kusurlu x')"));
    Exec(QStringLiteral("UPDATE BV_USERS SET COMPULSORY = '0;1' WHERE CODE = '0001'"));
    // The compulsory fields are held in memory, so the changed column has no effect until it is
    // loaded again.
    ZorunluluklariYukle(&Store());
    TformRefundSpecodeList codes;
    codes.show();
    QApplication::processEvents();
    // The open sale still has the return type chosen above, which is what makes the code
    // compulsory.
    EXPECT_FALSE(codes.findChild<QWidget *>(QStringLiteral("pnlButtons_Vazgec"))->isVisible());
    codes.edtOzelKodu->setText(QStringLiteral("ab"));
    codes.edtOzelkodAciklamasi->setText(QStringLiteral("x"));
    // Both boxes must match. "ab" fits AB1 and ab2 whatever the case, "x" fits the names of AB1
    // and CD3, and only AB1 satisfies both.
    EXPECT_EQ(codes.dxMemOzelkod.RecordCount(), 1);
    codes.lblButtons_TamamClick();
    EXPECT_EQ(codes.strOzelkodu, QStringLiteral("AB1"));
    AcikSatisBelgesiKaydiniSil(&sale);
}

TEST_P(CustomerDialogs, HeldDocumentsOfOneOperationType)
{
    // CANCELLED = 2 marks a held document. The first belongs to another operation type, the second
    // is the one to be listed, and the third is not held at all.
    Exec(QStringLiteral("INSERT INTO BV_STFICHE (CANCELLED, OPERATIONTYPE, CUSTCARDNO, NETTOTAL, "
                        "APPROVETYPE) VALUES (2, 2, '', 10, 0), (2, 1, '900000000001', 20, 1), "
                        "(0, 1, '', 30, 0)"));
    TformSalesWaiting f;
    f.iOperationType = 1;
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.dxMemBekleyenBelgeler.RecordCount(), 1);
    // Line numbers are given over all the held documents before the operation type is filtered, so
    // the single row shown has number 2.
    EXPECT_EQ(f.dxMemBekleyenBelgeler.FieldByName(QStringLiteral("LINENR")).AsInteger(), 2)
        << "the other operation's held document still counts";
    EXPECT_EQ(f.dxMemBekleyenBelgeler.FieldByName(QStringLiteral("NAME_")).AsString(),
              QStringLiteral("Ayşe"));
    // The text for APPROVETYPE 1, which the second document carries.
    EXPECT_EQ(f.dxMemBekleyenBelgeler.FieldByName(QStringLiteral("ONAYDURUMU")).AsString(),
              QStringLiteral("Onay Bekliyor"));
    EXPECT_DOUBLE_EQ(
        f.dxMemBekleyenBelgeler.FieldByName(QStringLiteral("NETTOTAL_DISPLAY")).AsFloat(), 20);
}

TEST_P(CustomerDialogs, TheHeldDocumentListFiltersByAnyShownColumnIgnoringCase)
{
    // Two held documents of the same type: one with a customer and cashier 0001, the other with no
    // customer and cashier 0002. A filter on either column can therefore tell them apart.
    Exec(QStringLiteral("INSERT INTO BV_STFICHE (CANCELLED, OPERATIONTYPE, CUSTCARDNO, NETTOTAL, "
                        "CASHIERCODE, EXPLANATION) VALUES (2, 1, '900000000001', 20, '0001', "
                        "'Akşam gelecek'), (2, 1, '', 40, '0002', '')"));
    TformSalesWaiting f;
    f.iOperationType = 1;
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.dxMemBekleyenBelgeler.RecordCount(), 2);
    GridView *grid = f.grdBekleyenBelgeler;
    EXPECT_TRUE(grid->isColumnHidden(grid->ColumnOfField(QStringLiteral("EXPLANATION"))))
        << "the description is hidden until asked for";
    ASSERT_NE(f.filtreSatiri, nullptr);
    // A hidden column has no filter box, so looking one up gives null.
    EXPECT_EQ(f.filtreSatiri->Kutu(QStringLiteral("EXPLANATION")), nullptr);
    QLineEdit *ad = f.filtreSatiri->Kutu(QStringLiteral("NAME_"));
    ASSERT_NE(ad, nullptr);
    // The box lies above its own column.
    const QHeaderView *baslik = grid->horizontalHeader();
    // The header gives the position within its viewport, so the viewport's own offset in the grid
    // is added to compare it with the box.
    EXPECT_EQ(ad->x(), grid->viewport()->x() + baslik->sectionViewportPosition(
                                                   grid->ColumnOfField(QStringLiteral("NAME_"))));
    // Capitals against the stored "Ayşe", including the Turkish letter, to show that case is
    // ignored.
    ad->setText(QStringLiteral("AYŞ"));
    EXPECT_EQ(f.dxMemBekleyenBelgeler.RecordCount(), 2) << "applied a moment after the last key";
    // Runs the event loop until the delayed filter has been applied, for at most three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(f.dxMemBekleyenBelgeler.RecordCount(), 1, 3000);
    EXPECT_EQ(f.dxMemBekleyenBelgeler.FieldByName(QStringLiteral("CASHIERCODE")).AsString(),
              QStringLiteral("0001"));
    f.filtreSatiri->Kutu(QStringLiteral("CASHIERCODE"))->setText(QStringLiteral("2"));
    // Applies the filter at once, so the test need not wait for the delay again.
    f.filtreSatiri->Uygula();
    // The name fits only the document of cashier 0001 and the "2" only that of 0002, so together
    // they leave nothing.
    EXPECT_EQ(f.dxMemBekleyenBelgeler.RecordCount(), 0) << "every filled box must match";
    ad->clear();
    f.filtreSatiri->Uygula();
    // With the name box cleared the cashier filter stands alone and leaves the document of 0002.
    ASSERT_EQ(f.dxMemBekleyenBelgeler.RecordCount(), 1);
    f.lblButtons_TamamClick();
    EXPECT_GT(f.iSTFicheRef, 0);
    // The reference must be that of the row left by the filter, not of a row at the same place in
    // the full list.
    EXPECT_EQ(f.iSTFicheRef,
              f.dxMemBekleyenBelgeler.FieldByName(QStringLiteral("LOGICALREF")).AsInteger());
}

// The captions of a form come from the shipped language files, for a form
// made after the choice as for one already open.
TEST_P(CustomerDialogs, AFormShowsItsCaptionsInTheChosenLanguage)
{
    Localizer::SetFolder(TestSourcePath(QStringLiteral("resources/Resource")));
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("EN")));
    TformCustomerCardNum f;
    f.show();
    auto *label = f.findChild<QLabel *>(QStringLiteral("lblKartNo"));
    auto *ok = f.findChild<QLabel *>(QStringLiteral("lblButtons_Tamam"));
    ASSERT_TRUE(label && ok);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Customer Card No"));
    EXPECT_EQ(label->text(), QStringLiteral("Customer Card No"));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));

    // The form is already open and is not built again, so its captions must change in place.
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("RUS")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Номер карты клиента"));
    // Written with Cyrillic letters, so it is not equal to the English caption although it looks
    // the same.
    EXPECT_EQ(ok->text(), QStringLiteral("ОК"));
    f.edtKartNo->setText(QStringLiteral(";123?"));
    f.lblButtons_TamamClick();
    // Messages raised later by the form follow the language too, not just its captions.
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Номер карты клиента не найден.")));

    // The language and folder are set through static calls and the fixture's TearDown does not
    // touch them, so the test puts them back itself; otherwise later tests would look for Turkish
    // texts in vain.
    ASSERT_TRUE(Localizer::SetLanguage(Localizer::NativeLanguage()));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Müşteri Kart No"));
    EXPECT_EQ(label->text(), QStringLiteral("Müşteri Kart No"));
    EXPECT_EQ(ok->text(), QStringLiteral("Tamam"));
    Localizer::SetFolder(QString());
}

// The cases above are parameterised, so GoogleTest runs them only for a suite that has been
// instantiated.
RUVO_ENGINE_TEST_SUITE(CustomerDialogs);

} // namespace
