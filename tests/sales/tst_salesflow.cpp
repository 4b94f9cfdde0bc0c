/*
 * Drives the sales form through whole sales and checks three places after each step: the form's
 * in-memory tables, the journal tables named BV_TMP..., and the posted BV_ST... tables. A scan
 * adds a line to memory and journal, cash adds a payment, and saving moves the receipt to the
 * posted tables and empties the journal. Tests open the form with Ac() after preparing the session
 * settings it needs, and Kapat() followed by Ac() replays an interruption. Failures are provoked
 * by dropping a table or column, and dialogs are replaced by callbacks that return the answer.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "Connections.h"
#include "CustomerOnReceipt.h"
#include "DemoStore.h"
#include "DocumentCodes.h"
#include "LabelButton.h"
#include "OperationButtons.h"
#include "OperatingChecks.h"
#include "ReceiptJournal.h"
#include "RoutinesForms.h"
#include "SalesForms.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SalesScreenFixture.h"
#include "TestFixtures.h"
#include "UnitSalesTransactions.h"
#include "UserRights.h"
#include "db/Query.h"
#include "sound/SilentSoundPlayer.h"

namespace {

const QString kEkmek = QStringLiteral("8691234010013"); // 15,00
const QString kSut = QStringLiteral("8691234010020");   // 42,50

// The sales screen on a demo store, register "01" and its cashier, driven by
// key and mouse events.
class SalesFlow : public SalesScreenTest
{
protected:
    // Yields null when the form did not open or has another type, so tests assert the result
    // before they touch m_form.
    TformSalesTransactions *Ac()
    {
        m_form = qobject_cast<TformSalesTransactions *>(
            FormGoster(QStringLiteral("TformSalesTransactions")));
        return m_form;
    }
    // The screen goes away as a crash would take it: its journal stays.
    void Kapat()
    {
        delete m_form;
        m_form = nullptr;
        QTest::qWait(50); // the connection probe frees itself
    }
    // Checks nothing itself, because several tests scan barcodes that have to be refused.
    void Okut(const QString &barkod)
    {
        QTest::keyClicks(m_form->edtEntrance, barkod);
        QTest::keyClick(m_form->edtEntrance, Qt::Key_Return);
    }
    void Dokun(const char *label)
    {
        auto *button = m_form->findChild<LabelButton *>(QLatin1String(label));
        ASSERT_TRUE(button) << label;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The first column of the first row as a whole number. A result without rows gives -1, which
    // keeps it apart from a COUNT of 0.
    int Say(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        return q.IsEmpty() ? -1 : q.FieldByIndex(0).AsInteger();
    }
    // "LINETYPE ITEMREF NAME TOTAL" of every row of dxMemSatis.
    QStringList Satirlar()
    {
        // Reads by row index and so leaves the table's cursor, and with it the selected line,
        // where it is.
        MemTable &t = m_form->Belge().dxMemSatis;
        QStringList rows;
        for (int row = 0; row < t.RecordCount(); ++row) {
            const auto v = [&](const char *f) { return t.ValueAt(row, t.FieldIndex(f)); };
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(v("LINETYPE").toInt())
                        .arg(v("ITEMREF").toInt())
                        .arg(v("ITEMNAME").toString())
                        .arg(v("TOTAL").toDouble(), 0, 'f', 2);
        }
        return rows;
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_P(SalesFlow, ScanPayCashAndSave)
{
    ASSERT_TRUE(Ac());
    Okut(kEkmek);
    Okut(kSut);
    // Comparing the whole list pins the order and the number of the lines as well as their
    // contents.
    EXPECT_EQ(Satirlar(), (QStringList{QStringLiteral("0 1001 Ekmek 350 g 15.00"),
                                       QStringLiteral("0 1002 Tam Yağlı Süt 1 L 42.50")}));
    // Each scan is journalled at once, before any payment; this is what a later reload works from.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 2);
    EXPECT_EQ(m_form->edtToplam->text(), QStringLiteral("57,50"));
    EXPECT_TRUE(m_form->edtEntrance->text().isEmpty());

    // 100 handed over: the sub-total's tender dialog is not there yet, so its
    // answer is written where it leaves it before cash is touched.
    TSatisBelgesi &b = m_form->Belge();
    // The totals row has to be current and in edit mode before its fields are set, and Post()
    // makes the values count. The change is 100 - 57.50 = 42.50.
    b.dxMemTotals.First();
    b.dxMemTotals.Edit();
    b.dxMemTotals.FieldByName(QStringLiteral("PAIDTOTAL")).SetValue(100.0);
    b.dxMemTotals.FieldByName(QStringLiteral("PAYBACKTOTAL")).SetValue(42.5);
    ASSERT_TRUE(b.dxMemTotals.Post());
    b.ToplamlariDovizeCevir();
    Dokun("lblPayment_Nakit");
    const QStringList satirlar = Satirlar();
    // last() on an empty list is undefined, so the test stops here if there are no rows.
    ASSERT_FALSE(satirlar.isEmpty());
    // The payment row carries the 57.50 that was due, not the 100 handed over; its item reference
    // is 0 because it stands for no item.
    EXPECT_EQ(satirlar.last(),
              QStringLiteral("%1 0 Nakit Ödenen 57.50").arg(int(stOdemeBilgiSatiri)));
    ASSERT_EQ(m_form->Belge().dxMemOdeme.RecordCount(), 1);
    // The editors do show the money handed over and the change, while the posted payment below
    // holds the amount due and the change.
    EXPECT_EQ(m_form->edtOdenen->text(), QStringLiteral("100,00"));
    EXPECT_EQ(m_form->edtParaUstu->text(), QStringLiteral("42,50"));
    // A second cash touch in the payment state adds nothing.
    Dokun("lblPayment_Nakit");
    EXPECT_EQ(m_form->Belge().dxMemOdeme.RecordCount(), 1);

    Dokun("lblPayment_Kaydet");
    EXPECT_TRUE(m_messages.Texts().isEmpty()) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 2);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_STPAYMENT WHERE TOTAL = 57.5 "
                                 "AND CHANGETOTAL = 42.5")),
              1);
    // Saving clears the journal in the same go; a header left behind would bring the posted
    // receipt back as an interrupted one.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE WHERE KSCODE = '01'")), 0);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 0);

    // Ready for the next sale: the posted receipt stays in view until the next scan.
    EXPECT_EQ(m_form->Belge().SatisDurumu, 0);
    EXPECT_TRUE(m_form->edtEntrance->text().isEmpty());
    // The list holds only the new line: the first scan after a save drops the two posted lines and
    // the payment row from view.
    Okut(kSut);
    EXPECT_EQ(Satirlar(), QStringList{QStringLiteral("0 1002 Tam Yağlı Süt 1 L 42.50")});
}

TEST_P(SalesFlow, RefusedEntriesLeaveTheSaleAsItWas)
{
    ASSERT_TRUE(Ac());
    // Payment buttons on an empty sale do nothing.
    for (const char *label :
         {"lblPayment_Nakit", "lblPayment_KrediKarti", "lblPayment_AraToplam", "lblPayment_Kaydet"})
        Dokun(label);
    EXPECT_TRUE(m_form->Belge().dxMemOdeme.IsEmpty());
    EXPECT_TRUE(m_form->Belge().dxMemSatis.IsEmpty());

    Okut(QStringLiteral("4000000000000"));
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Bu barkoda sahip malzeme bulunamadı.")));
    EXPECT_TRUE(m_form->Belge().dxMemSatis.IsEmpty());
    // A refusal must leave the entry field usable, or the cashier could not scan the next item.
    EXPECT_TRUE(m_form->edtEntrance->isEnabled());

    Okut(kEkmek);
    ASSERT_EQ(Satirlar().size(), 1);

    // The journal refuses the next line: memory keeps the one line it has.
    m_messages.Clear();
    // With its table gone the journal write has to fail, while the sale in memory already holds
    // one line.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_TMPSTLINE")));
    Okut(kSut);
    EXPECT_FALSE(m_messages.All().isEmpty());
    // A line that the journal does not hold must not be on the screen either, since an
    // interruption would lose it.
    EXPECT_EQ(Satirlar(), QStringList{QStringLiteral("0 1001 Ekmek 350 g 15.00")});
}

TEST_P(SalesFlow, AnInterruptedReceiptComesBackWhenTheScreenOpens)
{
    ASSERT_TRUE(Ac());
    Okut(kEkmek);
    Okut(kSut);
    // Taken as text before the form and its tables are deleted, so it can be compared with the
    // reloaded rows.
    const QStringList once = Satirlar();
    const QUuid guid = BekleyenFisGuidiniOku(&Store());
    ASSERT_FALSE(guid.isNull());
    Kapat();

    ASSERT_TRUE(Ac());
    EXPECT_EQ(Satirlar(), once);
    // The reload takes up the journal's own GUID instead of a new one, which ties later lines to
    // the same header.
    EXPECT_EQ(m_form->Belge().tmpCONTROLGUID, guid);
    EXPECT_EQ(m_form->edtToplam->text(), QStringLiteral("57,50"));
    // The reloaded receipt goes on: a third line joins the same journal header.
    Okut(kEkmek);
    EXPECT_EQ(Satirlar().size(), 3);
    // Still one header but three lines: the scan extended the journalled receipt and did not open
    // a second one.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")), 1);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 3);
}

TEST_P(SalesFlow, AnEnterThatAddsALinePlaysTheFoundSound)
{
    // Counts the sounds instead of playing them. It is a local object, so it has to be uninstalled
    // before the test ends.
    SilentSoundPlayer player;
    SoundPlayer::Install(&player);
    ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Sounds"))));
    QFile sound(m_folder.File(QStringLiteral("Sounds/bulundu.wav")));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    // The file only has to exist with some content, as the installed player does not need real
    // audio.
    sound.write("RIFF");
    sound.close();
    Session().SoundsFolder = m_folder.File(QStringLiteral("Sounds")) + QLatin1Char('/');
    Session().SOUNDNAME2 = QStringLiteral("bulundu.wav");
    ASSERT_TRUE(Ac());
    // The counts are cumulative: bread brings 1, the unknown barcode leaves it at 1, and milk
    // makes it 2.
    const struct
    {
        QString barkod;
        int played;
    } cases[] = {{kEkmek, 1}, {QStringLiteral("4000000000000"), 1}, {kSut, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.barkod.toStdString());
        Okut(c.barkod);
        // The sound is started from a timer, so the test waits until that timer is idle. Thirty
        // seconds is only the upper limit; if it runs out, the count below decides.
        QDeadlineTimer deadline(30000);
        while (m_form->TimerSesCal->isActive() && !deadline.hasExpired())
            QTest::qWait(5);
        EXPECT_EQ(player.Played().size(), c.played);
    }
    SoundPlayer::Install(nullptr);
}

TEST_P(SalesFlow, AReceiptThatCannotBeReloadedTakesNoNewLines)
{
    ASSERT_TRUE(Ac());
    Okut(kEkmek);
    Okut(kSut);
    Kapat();
    // Dropped between closing and reopening: the header and both lines are still journalled, but
    // the reload as a whole cannot succeed.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_TMPSLTRANS")));

    ASSERT_TRUE(Ac());
    EXPECT_FALSE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_form->Belge().dxMemSatis.IsEmpty());
    // Each scan tries the reload again instead of starting a sale beside it.
    m_messages.Clear();
    Okut(kEkmek);
    EXPECT_TRUE(m_form->Belge().dxMemSatis.IsEmpty());
    EXPECT_FALSE(m_messages.All().isEmpty());
    // One header and two lines, as before the interruption: the failed reloads and the refused
    // scan neither removed nor added anything.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")), 1);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 2);
}

TEST_P(SalesFlow, KaydetAlwaysAnswersAndAFailureAfterTheCommitSaysTheSaleIsSaved)
{
    ASSERT_TRUE(Ac());
    Okut(kEkmek);
    // Before any payment "Kaydet" says what is missing and writes nothing.
    Dokun("lblPayment_Kaydet");
    // Texts() is compared as a whole list, so a second message would fail the test too.
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral(
                                      "Ödeme girilmedi. Fişi kaydetmeden önce ödemeyi giriniz.")});
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 0);

    // The footer barcode settings of the gift cheques are read after the commit.
    ASSERT_TRUE(
        Store().Exec(QStringLiteral("ALTER TABLE BV_PARAMETERS DROP COLUMN FOOTERBARCODEVALUE")));
    m_messages.Clear();
    Dokun("lblPayment_Nakit");
    Dokun("lblPayment_Kaydet");
    const QStringList texts = m_messages.Texts();
    // Exactly one message is expected, and the assertion also protects the calls to first() below.
    ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(
        texts.first().startsWith(QStringLiteral("Fiş kaydedildi; fiş altı barkodu okunamadı.\n")))
        << texts.first().toStdString();
    EXPECT_FALSE(texts.first().startsWith(QStringLiteral("Hata")));
    // The failure comes after the commit, so the receipt is posted, the journal is empty and the
    // document is closed just as after a smooth save.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")), 0);
    EXPECT_EQ(m_form->Belge().SatisDurumu, 0);

    // Nothing is left to post a second time.
    m_messages.Clear();
    Dokun("lblPayment_Kaydet");
    // A count of 2 would mean that the late failure had left the receipt open for posting again.
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1);
}

TEST_P(SalesFlow, CancelModeTakesTheScannedItemBack)
{
    ASSERT_TRUE(Ac());
    Okut(kEkmek);
    Okut(kSut);
    // The cancel key of the operation buttons leaves the screen in this mode.
    m_form->Belge().FGirisTipi = gtIptal;
    Okut(kEkmek);
    const QStringList satirlar = Satirlar();
    // Cancelling adds a row with a negative total and keeps the original: two sales and one
    // cancellation make three rows, in memory and in the journal.
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_TRUE(satirlar.last().endsWith(QStringLiteral(" -15.00")))
        << satirlar.last().toStdString();
    // The mode lasts for one scan; if it stayed, the next item sold would be taken off the
    // receipt.
    EXPECT_EQ(m_form->Belge().FGirisTipi, gtSatis);
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 3);
}

TEST_P(SalesFlow, AMobileOrderOpensUnderTheRealNameOfItsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Session().ELTERMINALDIR = folder.path() + QLatin1Char('/');
    Session().PointInfCntAcik = false;
    // The folder setting has to be in force before the form opens.
    PublishSession();
    {
        QFile f(folder.filePath(QStringLiteral("4711_0.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(";;8691234010013;2;15;;;0;0;0;0;0;0;0;\r\n");
    }
    ASSERT_TRUE(Ac());
    ScriptedMessages mesajlar;
    QString istenen;
    // Takes the place of the dialog that asks for the order. It holds istenen by reference, so a
    // new value there changes the answer to the next touch.
    m_form->IslemButonlari().Ekran().MobilSiparisGirisi = [&istenen](QString &barkod) {
        barkod = istenen;
        return true;
    };
    // The same file name reached through the parent folder, so the refusal concerns the path and
    // not the name.
    istenen = QStringLiteral("../4711_0");
    Dokun("lblOperation_MobilSiparis");
    EXPECT_TRUE(m_form->Belge().dxMemSatis.IsEmpty()) << "a name outside the folder is refused";
    EXPECT_FALSE(mesajlar.All().isEmpty());
    istenen = QStringLiteral("4711_0");
    Dokun("lblOperation_MobilSiparis");
    EXPECT_EQ(m_form->Belge().dxMemSatis.RecordCount(), 1)
        << mesajlar.Texts().join(';').toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("4711_0.TXT"))))
        << "the order file moves to the log folder once read";
}

// googletest expands parameterised tests when it starts up, not at this line, so the tests further
// down belong to the suite as well.
RUVO_ENGINE_TEST_SUITE(SalesFlow);

TEST_P(SalesFlow, KeypadAndQuantityKeysFeedTheEntry)
{
    ASSERT_TRUE(Ac());
    Dokun("lblCalc_11"); // "1"
    Dokun("lblCalc_12"); // "2"
    EXPECT_EQ(m_form->edtEntrance->text(), QStringLiteral("12"));
    Dokun("lblBack_4");
    EXPECT_EQ(m_form->edtEntrance->text(), QStringLiteral("1"));
    // The entry reads 13 after this key; the quantity key then takes that number out of the field
    // and keeps it for the next item.
    Dokun("lblCalc_13"); // "3"
    Dokun("lblCalc_3");  // "Adet"
    EXPECT_EQ(m_form->findChild<QLabel *>(QStringLiteral("lblAmount"))->text(),
              QStringLiteral("13x"));
    EXPECT_TRUE(m_form->edtEntrance->text().isEmpty());

    // The barcode typed on the keypad and "Enter" add the line at that quantity.
    for (const QChar c : kEkmek)
        m_form->IslemButonlari().lblCalcClick(QString(c));
    Dokun("lblEnter_1");
    MemTable &t = m_form->Belge().dxMemSatis;
    // A quantity of 13 makes one line with AMOUNT 13, not thirteen lines.
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(t.ValueAt(0, t.FieldIndex(QStringLiteral("AMOUNT"))).toDouble(), 13);
}

TEST_P(SalesFlow, LastItemCancelAndPaymentDeletionThroughTheButtons)
{
    ASSERT_TRUE(Ac());
    Okut(kEkmek);
    Okut(kSut);
    Dokun("lblOperation_SonUrunIptal");
    QStringList satirlar = Satirlar();
    ASSERT_EQ(satirlar.size(), 3);
    // Type 1 is a cancelled line and 1002 the milk, the item scanned last. The total falls from
    // 57,50 to 15,00.
    EXPECT_TRUE(satirlar.last().startsWith(QStringLiteral("1 1002 ")))
        << satirlar.join('|').toStdString();
    EXPECT_EQ(m_form->edtToplam->text(), QStringLiteral("15,00"));

    Dokun("lblPayment_Nakit");
    ASSERT_EQ(m_form->Belge().dxMemOdeme.RecordCount(), 1);
    // Deleting the payments has to reach three places: the payment table in memory, its journal
    // table and the payment row among the sale lines.
    Dokun("lblOperation_OdemeleriSil");
    EXPECT_TRUE(m_form->Belge().dxMemOdeme.IsEmpty());
    EXPECT_EQ(Say(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")), 0);
    // The space after the type number keeps the prefix from matching a longer number that starts
    // with the same digits.
    for (const QString &satir : Satirlar())
        EXPECT_FALSE(satir.startsWith(QStringLiteral("%1 ").arg(int(stOdemeBilgiSatiri))))
            << satir.toStdString();
}

TEST_P(SalesFlow, ACustomerByCardNumberFillsTheCustomerFields)
{
    ASSERT_TRUE(Ac());
    // Replaces only the card dialog; the lookup by number still runs, and its result tells the
    // screen whether a customer was found.
    m_form->MusteriSecimi().Ekran().KartNoIleMusteri = [](TSecilenMusteri &kart) {
        return MusteriKartNoIleBul(QStringLiteral("900000000002"), kart);
    };
    Dokun("lblOperation_KartNo");
    auto alan = [this](const char *ad) {
        return m_form->findChild<QLineEdit *>(QLatin1String(ad))->text();
    };
    EXPECT_EQ(alan("edtCustCardNo"), QStringLiteral("900000000002"));
    EXPECT_TRUE(alan("edtCustName").contains(QStringLiteral("Mehmet")));
    EXPECT_EQ(alan("edtMusteriTipi"), QStringLiteral("Şahıs"));
    EXPECT_GT(m_form->Belge().iMusteriKartReferansi, 0);

    // A card closed for sale is refused on a sale and the customer stays.
    m_form->MusteriSecimi().Ekran().KartNoIleMusteri = [](TSecilenMusteri &kart) {
        return MusteriKartNoIleBul(QStringLiteral("900000000004"), kart);
    };
    Dokun("lblOperation_KartNo");
    EXPECT_TRUE(m_messages.Saw(
        QStringLiteral("Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez.")));
    // The refusal has to come before the fields are filled, so the first customer's number is
    // still there.
    EXPECT_EQ(alan("edtCustCardNo"), QStringLiteral("900000000002"));
}
