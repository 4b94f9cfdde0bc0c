/*
 * Stores slip designs and header texts, triggers the card slip and bank end-of-day prints, and
 * checks the text read back from the PDF files. SetUp fills the session and the header table, and
 * a test then stores its designs with Dizayn before it prints, because the print chooses its
 * design from what is stored. Calistir wraps a print that may stop at the modal design list and
 * reports whether that list appeared. The results are read with Basilanlar as files and with
 * BasilanMetinler as texts, and m_messages shows whether the user was told anything.
 */
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "LabelButton.h"
#include "PrintingFixture.h"
#include "UnitUserReportsList.h"
#include "app/FormatSettings.h"
#include "menus/CardSlipForms.h"
#include "menus/EndDayPrint.h"

// The bank terminal's card slips as the till prints them after a card
// payment: the slip form's pipelines under stored designs of types 15 and 17,
// every job read back from its PDF.
class CardSlips : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        GunSonuYazicisiniKur();
        KartSlipiDizaynlariniKur();
        // These three values come back in the detail of an approved slip: till 3, cashier 12 and
        // branch 1 give "RefNo=000123;3;12;1;". Changing one here means changing that expectation
        // too.
        Session().KSCODE = QStringLiteral("3");
        Session().CashierCode = QStringLiteral("12");
        Session().BRANCH = 1;
        // The row of type 0 feeds the header lines, EXP1 being the LINE1 that SlipTasarimi prints.
        // The row of type 2 below feeds the footer line through DESCRIPTION.
        Sql(QStringLiteral("INSERT INTO BV_HEADER (TYPE_, EXP1, EXP2) "
                           "VALUES (0, 'BREVON MAĞAZA', 'Şişli Şubesi')"));
        Sql(QStringLiteral("INSERT INTO BV_HEADER (TYPE_, DESCRIPTION) VALUES (2, 'Teşekkürler')"));
    }
    void TearDown() override
    {
        // Done before the base tear-down, while the base fixture is still whole.
        KartSlipiYaziciKur({});
        PrintingTest::TearDown();
    }

    // An ASSERT inside a helper leaves only the helper. A failing statement therefore marks the
    // test as failed, but the caller runs on to its next line.
    void Sql(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error)) << error.toStdString();
    }

    // A slip design: its own title, the header's first line, the card and
    // the approval, the amount, the response rows and the footer.
    static QByteArray SlipTasarimi(const QString &title)
    {
        // The title replaces %1 as it is, without XML escaping, so it must not hold characters
        // such as & or quotes. Each caption shares its y with the value to its right, which is why
        // the PDF text reads "ONAY= A1B2" with a space between them. The response rows sit in a
        // subreport, so their number can vary, down to none for a declined slip.
        return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="KrediKartSlip">
  <page width="100" height="200" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="title" height="12">
    <label name="lblBaslik" caption="%1" x="0" y="0" width="90" height="5"/>
    <text name="l1" pipeline="Fis_Basligi_Bilgileri" field="LINE1" x="0" y="6" width="90" height="5"/>
  </band>
  <band type="detail" height="32">
    <text name="kart" pipeline="KrediKartSlip" field="CARDOWNER" x="0" y="0" width="90" height="5"/>
    <label name="lblOnay" caption="ONAY=" x="0" y="6" width="20" height="5"/>
    <text name="onay" pipeline="KrediKartSlip" field="AUTHCODE" x="20" y="6" width="60" height="5"/>
    <label name="lblTutar" caption="TUTAR=" x="0" y="12" width="20" height="5"/>
    <text name="tutar" pipeline="KrediKartSlip" field="AMOUNT" format="#,0.00" x="20" y="12" width="60" height="5"/>
    <text name="belge" pipeline="KrediKartSlip" field="DOCTYPE" x="0" y="18" width="90" height="5"/>
    <subreport name="srYanit" pipeline="KrediKartiSlipResponse" x="0" y="24" width="90">
      <band type="detail" height="5">
        <text name="tag" pipeline="KrediKartiSlipResponse" field="TAG" x="0" y="0" width="40" height="5"/>
        <text name="val" pipeline="KrediKartiSlipResponse" field="VALUE" x="42" y="0" width="40" height="5"/>
      </band>
    </subreport>
  </band>
  <band type="summary" height="6">
    <text name="son" pipeline="Fis_Sonu_Bilgileri" field="LINE1" x="0" y="0" width="90" height="5"/>
  </band>
</report>)")
            .arg(title)
            .toUtf8();
    }

    // An approved payment of 1234.50 on the terminal; the slip detail it returned.
    static QString OnayliOdeme()
    {
        QString detay;
        // The call fills detay. The response text is two "tag: value" lines parted by CR LF, and
        // the tags are translated on their way to the paper: "TID" is expected as "Terminal ID"
        // and "Approval Code" as "Təsdiq Kodu".
        KrediKartiSlipiYazdir(detay, 0, QStringLiteral("416973******5678"), QStringLiteral("AYŞE"),
                              QStringLiteral("A0000000031010"), QStringLiteral("12/28"),
                              QStringLiteral("A1B2"), QStringLiteral("000123"),
                              QStringLiteral("00"), QStringLiteral("NBA00017"),
                              QStringLiteral("LIC-1"), QStringLiteral("APPROVED"),
                              QStringLiteral("TID: 12345678\r\nApproval Code: A1B2"),
                              QStringLiteral("VISA"), QDateTime(QDate(2026, 3, 5), QTime(14, 29)),
                              QDateTime(QDate(2026, 3, 5), QTime(14, 29)), 1234.5);
        return detay;
    }
    static void ReddedilenIslem()
    {
        // A declined transaction returns no detail, so there is nothing to hand back. It is given
        // a response line all the same, so that the absence of response rows in the print proves
        // they are left out and not merely empty. The two QDateTime values are invalid on purpose.
        KrediKartiIslemSlipiYazdir(
            0, QStringLiteral("416973******5678"), QStringLiteral("AYŞE"), QString(), QString(),
            QStringLiteral("RED-9"), QStringLiteral("000124"), QStringLiteral("05"),
            QStringLiteral("NBA00017"), QStringLiteral("LIC-1"), QStringLiteral("DECLINED"),
            QStringLiteral("Approval Code: X"), QString(), QDateTime(), QDateTime(), 99);
    }

    // The amount as the till's number format writes it.
    static QString Tutar() { return FormatSettings::FormatFloat(QStringLiteral("#,0.00"), 1234.5); }

    // Runs `print`; a list shown meanwhile is handed to `onList` (without one
    // it is left with "Vazgeç"). True when a list was shown.
    bool Calistir(const std::function<void()> &print,
                  std::function<void(TformUserReportsList *)> onList = {})
    {
        bool shown = false;
        // print() does not return while the modal list is open, so code after it could not answer
        // the list. The timer fires inside the list's own event loop and reaches it from there.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Another modal window, or none, gives a null pointer here and the poll simply tries
            // again 5 ms later. The visibility check keeps the handler from touching a list that
            // is still being built.
            auto *f = qobject_cast<TformUserReportsList *>(QApplication::activeModalWidget());
            if (shown || !f || !f->isVisible())
                return;
            // Set before the handler runs, because a handler that processes events would let the
            // timer fire again and answer the same list twice. It also means that one call answers
            // one list at most.
            shown = true;
            // onList has to close the list itself. Otherwise print() stays blocked, and the timer
            // no longer helps once shown is set.
            if (onList)
                onList(f);
            else
                f->lblButtons_VazgecClick();
        });
        poll.start();
        print();
        poll.stop();
        return shown;
    }
};

TEST_P(CardSlips, TheOneSlipDesignPrintsAtOnceWithTheSlipsData)
{
    Dizayn(15, QStringLiteral("Slip"), SlipTasarimi(QStringLiteral("SLIP TASARIMI")));
    QString detay;
    EXPECT_FALSE(Calistir([&] { detay = OnayliOdeme(); }));
    // The reference number comes first, followed by the till, cashier and branch codes that SetUp
    // put into the session.
    EXPECT_TRUE(detay.startsWith(QStringLiteral("RefNo=000123;3;12;1;"))) << detay.toStdString();

    const QStringList files = Basilanlar();
    ASSERT_EQ(files.size(), 1);
    // The file name carries the design type, so this also proves that a design of type 15 was
    // used.
    EXPECT_TRUE(QFileInfo(files.first()).fileName().startsWith(QStringLiteral("Rapor15_")));
    const QString t = PdfMetni(files.first());
    SCOPED_TRACE(t.toStdString());
    // OnayliOdeme never passes "Perakende Satış Faturası", so finding it shows that the slip code
    // itself fills DOCTYPE. EXPECT is used in the loop so that one run names every missing part.
    for (const QString &part :
         {QStringLiteral("SLIP TASARIMI"), QStringLiteral("BREVON MAĞAZA"), QStringLiteral("AYŞE"),
          QStringLiteral("ONAY= A1B2"), QStringLiteral("TUTAR= ") + Tutar(),
          QStringLiteral("Perakende Satış Faturası"), QStringLiteral("Terminal ID: 12345678"),
          QStringLiteral("Təsdiq Kodu: A1B2"), QStringLiteral("Teşekkürler")})
        EXPECT_TRUE(t.contains(part)) << part.toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// Each slip kind prints from its own design type only; without one nothing
// prints and nothing is said, and the approved slip still returns its detail.
TEST_P(CardSlips, EachSlipKindPrintsFromItsOwnDesignTypeOnly)
{
    // A designType of 0 stores no design at all. The second and third cases offer the other kind's
    // design, so a print that ignored the type would show up as an unexpected file.
    const struct
    {
        const char *what;
        int designType;
        bool declined;
        bool prints;
    } cases[] = {
        {"approved, no design", 0, false, false},
        {"approved, only a declined-slip design", 17, false, false},
        {"declined, only a card slip design", 15, true, false},
        {"declined, its design", 17, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store and one output place, so the leftovers of the previous case
        // have to go. The type 17 design of the second case, for instance, would otherwise make
        // the third, a declined slip that must not print, find a design.
        Sql(QStringLiteral("DELETE FROM BV_DESIGN"));
        for (const QString &f : Basilanlar())
            QFile::remove(f);
        m_messages.Clear();
        if (c.designType)
            Dizayn(c.designType, QStringLiteral("Slip"),
                   SlipTasarimi(QStringLiteral("TIP %1").arg(c.designType)));
        QString detay;
        EXPECT_FALSE(Calistir([&] {
            if (c.declined)
                ReddedilenIslem();
            else
                detay = OnayliOdeme();
        }));
        if (!c.declined) {
            EXPECT_TRUE(detay.startsWith(QStringLiteral("RefNo=000123;")));
        }
        EXPECT_TRUE(m_messages.All().isEmpty());
        const QStringList texts = BasilanMetinler();
        // ASSERT and not EXPECT, because first() below must not be called on an empty list.
        ASSERT_EQ(texts.size(), c.prints ? 1 : 0);
        if (c.prints) {
            SCOPED_TRACE(texts.first().toStdString());
            EXPECT_TRUE(texts.first().contains(QStringLiteral("TIP 17")));
            EXPECT_TRUE(texts.first().contains(QStringLiteral("ONAY= RED-9")));
            // The declined slip has no response rows.
            EXPECT_FALSE(texts.first().contains(QStringLiteral("Təsdiq Kodu:")));
        }
    }
}

TEST_P(CardSlips, TwoDesignsOpenTheChooserAndTheChosenOnePrints)
{
    // Slip A gets an explicit early date, while Slip B takes the default date of Dizayn. The order
    // checked below needs that default to be later than 1 February 2026.
    Dizayn(15, QStringLiteral("Slip A"), SlipTasarimi(QStringLiteral("BIRINCI TASARIM")),
           QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    Dizayn(15, QStringLiteral("Slip B"), SlipTasarimi(QStringLiteral("IKINCI TASARIM")));
    QStringList listed;
    QString info;
    const bool shown = Calistir([] { OnayliOdeme(); },
                                [&](TformUserReportsList *form) {
                                    for (int i = 0; i < form->lvRaporlar->count(); ++i)
                                        listed << form->lvRaporlar->item(i)->text();
                                    // The second row is chosen, because a chooser that printed its
                                    // first entry regardless would go unnoticed with row 0. The
                                    // information label is read after the selection, since it
                                    // describes the selected design.
                                    form->lvRaporlar->item(1)->setSelected(true);
                                    info = form->lblRaporBilgisi->text();
                                    form->lblButtons_TamamClick();
                                });
    EXPECT_TRUE(shown);
    // Newest first.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Slip B"), QStringLiteral("Slip A")}));
    // The label is built from the name in brackets, the design's date and the name once more.
    EXPECT_EQ(info, QStringLiteral("[Slip A] ,") +
                        FormatSettings::FormatDateTime(QStringLiteral("dd/mm/yyyy"),
                                                       QDateTime(QDate(2026, 2, 1), QTime(9, 0))) +
                        QStringLiteral(" ,Slip A"));
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().contains(QStringLiteral("BIRINCI TASARIM")));
    EXPECT_FALSE(texts.first().contains(QStringLiteral("IKINCI TASARIM")));
    EXPECT_TRUE(texts.first().contains(QStringLiteral("ONAY= A1B2")));

    // "Vazgeç" prints nothing.
    EXPECT_TRUE(Calistir([] { OnayliOdeme(); }));
    // The PDF of the first print is still there, so an unchanged count of 1 means that the
    // cancelled print added nothing.
    EXPECT_EQ(Basilanlar().size(), 1);
}

// A design row without a template prints the slip layout the program ships
// (its static labels, as every design's, without Turkish letters).
TEST_P(CardSlips, ADesignWithoutTemplatePrintsTheShippedSlipLayout)
{
    // A null variant that still carries its type, so the template column is bound as a null byte
    // array and not as an empty one.
    Dizayn(15, QStringLiteral("Boş"), QVariant(QMetaType(QMetaType::QByteArray)));
    OnayliOdeme();
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    const QString t = texts.first();
    SCOPED_TRACE(t.toStdString());
    // The second header line "Şişli Şubesi" and the full card number are not in SlipTasarimi, so
    // finding them shows that another layout was used.
    for (const QString &part :
         {QStringLiteral("KREDI KARTI SLIPI"), QStringLiteral("BREVON MAĞAZA"),
          QStringLiteral("Şişli Şubesi"), QStringLiteral("416973******5678"),
          QStringLiteral("A1B2"), QStringLiteral("000123"), QStringLiteral("NBA00017"), Tutar(),
          QStringLiteral("Təsdiq Kodu:"), QStringLiteral("Teşekkürler")})
        EXPECT_TRUE(t.contains(part)) << part.toStdString();
}

// Without Turkish letters on the printer the header and footer lines are
// folded; the slip's own data is printed as it came.
TEST_P(CardSlips, APrinterWithoutTurkishLettersGetsFoldedHeaderAndFooterLines)
{
    // Mind the sense of this flag: true is the setting under which the letters are folded. It has
    // to be set before the print, which reads it while the lines are built.
    Session().PrintTrSupportAcik = true;
    Dizayn(15, QStringLiteral("Slip"), SlipTasarimi(QStringLiteral("SLIP")));
    OnayliOdeme();
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    const QString t = texts.first();
    SCOPED_TRACE(t.toStdString());
    EXPECT_TRUE(t.contains(QStringLiteral("BREVON MAGAZA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Tesekkurler")));
    // "Ş" in the card owner and "ə" in the translated tag stay as they are, so folding is confined
    // to the header and footer lines.
    EXPECT_TRUE(t.contains(QStringLiteral("AYŞE")));
    EXPECT_TRUE(t.contains(QStringLiteral("Təsdiq Kodu: A1B2")));
}

// The bank end of day prints from the designs of type 16 with the terminal's text.
TEST_P(CardSlips, TheBankEndOfDayPrintsTheTerminalsText)
{
    Dizayn(16, QStringLiteral("Günsonu"), QVariant(QMetaType(QMetaType::QByteArray)));
    ASSERT_TRUE(KrediKartiGunSonuYazdir(QStringLiteral("BATCH 0042 TOPLAM 1234.50"), false));
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    SCOPED_TRACE(texts.first().toStdString());
    // The heading can only come from the built-in layout, since the stored design has a null
    // template. The terminal's text and the store's header line are then printed into it.
    EXPECT_TRUE(texts.first().contains(QStringLiteral("BANKA GUNSONU")));
    EXPECT_TRUE(texts.first().contains(QStringLiteral("BATCH 0042 TOPLAM 1234.50")));
    EXPECT_TRUE(texts.first().contains(QStringLiteral("BREVON MAĞAZA")));
}

// Tests written with TEST_P run only once their suite is instantiated, so they need this line.
RUVO_ENGINE_TEST_SUITE(CardSlips);
