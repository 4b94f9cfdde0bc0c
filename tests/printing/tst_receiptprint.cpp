/*
 * Prints stored receipts and cancel slips through the calls the till uses, and checks the PDFs,
 * the messages, the wait panel, the chooser and the log they leave. The fixture points the print
 * code at the test database and a PDF folder, and puts recorders in place of the design chooser
 * and the wait panel. A background print is queued and runs in the event loop, so a case calls
 * Bekle before it looks at the results; the synchronous calls are done when they return. Two cases
 * empty the PDF folder setting to go through a print server or a printer function of their own.
 * The QR texts, the kinds of receipt and the cancel form are also checked directly, without a
 * print.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "CancelSlip.h"
#include "Connections.h"
#include "PrintedPdfs.h"
#include "DesignChooser.h"
#include "Logs.h"
#include "ModalHelpers.h"
#include "PrintingPorts.h"
#include "PrivatePrintServer.h"
#include "ReceiptFormFixture.h"
#include "ReceiptPrint.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "UnitUserReportsList.h"
#include "WaitPanel.h"
#include "app/Deployment.h"

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

// A stored receipt printed into the PDF folder, the chooser replaced by a
// recorder, the wait panel's texts and the debug log kept.
class ReceiptPrint : public ReceiptFormTest
{
protected:
    // The base set-up comes first, as the lines after it use its database and folder. The session
    // is then set to its defaults, so values left by an earlier test do not reach this one.
    void SetUp() override
    {
        ReceiptFormTest::SetUp();
        Session() = SessionValues{};
        Session().DebugLogAcik = true;
        Session().PrintTrSupportAcik = false;
        Session().LogFolder = m_folder.File(QStringLiteral("Log")) + QLatin1Char('/');
        QDir().mkpath(Session().LogFolder);
        // The print calls are not handed a database; the local connection set here is how they
        // reach the test's store.
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        // A relative folder name; Klasor() expects the PDFs in the folder of that name inside the
        // test's own.
        Deployment::SetValue(QStringLiteral("PrintPdfFolder"), QStringLiteral("Prints"));
        // The recorder writes each shown text, with "büyük:" in front for the large panel, and
        // "kapandı" when the panel closes, so the order of calls can be compared as one list. The
        // service that was there before is kept for TearDown.
        m_panelOncesi = BeklemePaneliServisiniKur(
            {[this](const QString &text, bool buyuk) {
                 m_panel << (buyuk ? QStringLiteral("büyük:") : QString()) + text;
             },
             [this] { m_panel << QStringLiteral("kapandı"); }, nullptr, nullptr});
        // Answers true without printing anything. A print that goes to the chooser therefore
        // leaves an entry in both lists and no PDF.
        DizaynSecici().Fill([this](TRaporTasarimi rapor, const TDizaynSecimAyarlari &a) {
            m_secimler << a;
            m_secilenRaporlar << rapor;
            return true;
        });
        // Fixes the state of the Ctrl key, so a key held down on the test machine cannot change
        // what is printed.
        CtrlDurumunuSabitle(false);
    }
    void TearDown() override
    {
        // Prints still in the queue run first, while the connection, the session and the recorders
        // are in place. The recorders point to this fixture and must be replaced before it is
        // gone.
        Bekle();
        BaskiEkranlariniKaydet();
        CtrlDurumunuSabitle(std::nullopt);
        BeklemePaneliServisiniKur(m_panelOncesi);
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        ReceiptFormTest::TearDown();
    }

    // Returns the new row's reference, which is the number a default design setting takes. Unless
    // a template is given, the column gets a null of the byte array type and the design prints
    // with the built-in layout.
    int Dizayn(int type, const QString &name,
               const QVariant &tmpl = QVariant(QMetaType(QMetaType::QByteArray)))
    {
        return int(Insert(QStringLiteral("BV_DESIGN"), {{QStringLiteral("TYPE_"), type},
                                                        {QStringLiteral("NAME_"), name},
                                                        {QStringLiteral("TEMPLATE"), tmpl}}));
    }

    void Ayar(const QString &key, const QString &value)
    {
        // An ASSERT in a helper leaves the helper and not the test: a failed write is reported,
        // but the case goes on.
        ASSERT_TRUE(AyarDosyasinaMetinYaz(AyarDosyasiYolu(), QStringLiteral("OndegerDizaynlar"),
                                          key, value));
    }

    // Lets the queued prints run.
    static void Bekle()
    {
        // Stops after 200 turns, so a print that never finishes ends in a failed check instead of
        // a hanging test. It handles waiting events without pausing; a case that depends on
        // elapsed time has to use qWait.
        for (int i = 0; i < 200 && BekleyenFisBaskiSayisi() > 0; ++i)
            QCoreApplication::processEvents();
    }

    QString Klasor() const { return m_folder.File(QStringLiteral("Prints")); }

    QStringList Basilanlar() const { return PdfDosyalari(Klasor()); }
    QStringList BasilanMetinler() const { return PdfMetinleri(Klasor()); }
    // The leading colons reach the function outside the class. Without them the member would call
    // itself without end.
    static QString PdfMetni(const QString &path) { return ::PdfMetni(path); }

    // The receipt's markers of today's debug log, in order.
    QStringList Isaretler() const
    {
        // The file's name is built from the test clock's date and not from the computer's, the
        // same date the log is expected to use.
        QFile f(GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("DebugLog"),
                                    m_clock.Now().date()));
        // A log that was never written counts as having no markers.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const int at = line.indexOf(QLatin1String("TFisYazdirThread"));
            // What stands before the marker on the line is cut off, so the lists can be compared
            // with fixed texts.
            if (at >= 0)
                lines << line.mid(at).trimmed();
        }
        return lines;
    }

    // With the flag on, the print may take the default design, as after a save; off means a
    // reprint, which asks.
    TFisYazdirmaBilgisi Bilgi(qint64 ref, bool varsayilan = true)
    {
        TFisYazdirmaBilgisi b;
        b.iFisReferansi = int(ref);
        b.boolVarsayilanDizaynKontrolu = varsayilan;
        return b;
    }

    void FisTipi(qint64 ref, int type, int ficheType)
    {
        Query q(Store());
        ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE BV_STFICHE SET TYPE_ = :T, FICHETYPE = :F "
                                             "WHERE LOGICALREF = :R"),
                              {{QStringLiteral("T"), type},
                               {QStringLiteral("F"), ficheType},
                               {QStringLiteral("R"), ref}}))
            << S(q.LastError());
    }

    ScriptedMessages m_messages;
    QStringList m_panel;
    // What was installed before SetUp; without it later tests would call a recorder whose fixture
    // no longer exists.
    TBeklemePaneliServisi m_panelOncesi;
    // Filled together with m_secilenRaporlar, one entry in each per call of the chooser, so the
    // same index belongs to the same call.
    QList<TDizaynSecimAyarlari> m_secimler;
    QList<TRaporTasarimi> m_secilenRaporlar;
};

// The save goes on at once; the receipt prints at the next turn of the loop,
// the built-in layout of a design without template, on one PDF.
TEST_P(ReceiptPrint, TheSavedReceiptPrintsLaterOnOnePdf)
{
    const qint64 ref = StoredReceipt();
    Dizayn(0, QStringLiteral("Fiş"));
    ArkaPlandaFisYazdir(Bilgi(ref));
    // The call has returned with the receipt in the queue and no PDF yet: nothing is printed until
    // the event loop runs.
    EXPECT_EQ(BekleyenFisBaskiSayisi(), 1);
    EXPECT_TRUE(Basilanlar().isEmpty()) << "printed inside the caller";
    Bekle();
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    const QString &t = texts[0];
    for (const char *part :
         {"BREVON MARKET", "ELMA", "TOPLAM", "145", "Nakit", "K1", "Ayşe Kasiyer"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(part))) << part << " in " << S(t);
    EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));
    EXPECT_TRUE(m_panel.isEmpty()) << S(m_panel.join(QLatin1Char('|')));
    // The full list is compared, so a marker that is added, lost or out of order fails. The first
    // five belong to the design that was found; the last one also comes when there is none.
    EXPECT_EQ(Isaretler(), (QStringList{QStringLiteral("TFisYazdirThread FisYazdir design found"),
                                        QStringLiteral("TFisYazdirThread DirektYazdir begin"),
                                        QStringLiteral("TFisYazdirThread DirektYazdir end"),
                                        QStringLiteral("TFisYazdirThread Design finally Begin"),
                                        QStringLiteral("TFisYazdirThread Design finally End"),
                                        QStringLiteral("TFisYazdirThread finally Begin")}));
}

TEST_P(ReceiptPrint, WithoutAReceiptDesignNothingHappens)
{
    const qint64 ref = StoredReceipt();
    // A design of type 24 belongs to cancel slips. Receipts look for type 0 and must not fall back
    // to it.
    Dizayn(24, QStringLiteral("İptal"));
    ArkaPlandaFisYazdir(Bilgi(ref));
    Bekle();
    FisDizayniYazdir(Bilgi(ref));
    EXPECT_TRUE(Basilanlar().isEmpty());
    EXPECT_TRUE(m_secimler.isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_panel.isEmpty());
    // Two prints were asked for but one marker is left: the queued print writes it even when it
    // finds no design, the synchronous one does not.
    EXPECT_EQ(Isaretler(), QStringList{QStringLiteral("TFisYazdirThread finally Begin")});
}

// Two saves in quick succession: two receipts, the first one first.
TEST_P(ReceiptPrint, QueuedReceiptsPrintOneAfterTheOtherInOrder)
{
    const qint64 first = StoredReceipt();
    // This receipt gets no lines, so the absence of ELMA tells its page from the other one.
    const qint64 second =
        Insert(QStringLiteral("BV_STFICHE"), {{"DATE_", QDateTime(QDate(2026, 3, 5), QTime(15, 0))},
                                              {"FICHENO", 43},
                                              {"TYPE_", 0},
                                              {"FICHETYPE", 1},
                                              {"CASHIERCODE", "K1"},
                                              {"NETTOTAL", 30}});
    Dizayn(0, QStringLiteral("Fiş"));
    // The receipt stored later is queued first. The pages must follow the order of the calls and
    // not the order of the references.
    ArkaPlandaFisYazdir(Bilgi(second));
    ArkaPlandaFisYazdir(Bilgi(first));
    EXPECT_EQ(BekleyenFisBaskiSayisi(), 2);
    Bekle();
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_FALSE(texts[0].contains(QStringLiteral("ELMA"))) << S(texts[0]);
    EXPECT_TRUE(texts[1].contains(QStringLiteral("ELMA"))) << S(texts[1]);
}

// The default design prints for a save; a reprint (flag off), or no default,
// asks through the chooser without its wait panel in the background.
TEST_P(ReceiptPrint, TheDefaultDesignOrTheChooser)
{
    const qint64 ref = StoredReceipt();
    // Two designs are needed, because a single one prints without asking even when no default is
    // set.
    Dizayn(0, QStringLiteral("Birinci"));
    const int ikinci = Dizayn(0, QStringLiteral("İkinci"));
    // The last two fields are the expected number of PDFs and of chooser calls. In the table below
    // a default together with the flag prints; when either is absent the chooser is called.
    struct Case
    {
        const char *name;
        bool defaultSet, flag, sync;
        int prints, choosers;
    };
    const Case cases[] = {
        {"no default", false, true, false, 0, 1},
        {"default, save", true, true, false, 1, 0},
        {"default, reprint", true, false, false, 0, 1},
        {"default, synchronous save", true, true, true, 1, 0},
        {"no default, synchronous", false, true, true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are for one case alone, so the folder and both recorders are emptied
        // each time round.
        QDir(Klasor()).removeRecursively();
        m_secimler.clear();
        m_panel.clear();
        // Writing 0 takes the default away again after a case that set one.
        Ayar(QStringLiteral("FICHEDEFDSGN"),
             c.defaultSet ? QString::number(ikinci) : QStringLiteral("0"));
        if (c.sync) {
            FisDizayniYazdir(Bilgi(ref, c.flag));
        } else {
            ArkaPlandaFisYazdir(Bilgi(ref, c.flag));
            Bekle();
        }
        EXPECT_EQ(Basilanlar().size(), c.prints);
        // Stops the case when the chooser was not called as expected, since the first entry is
        // read next.
        ASSERT_EQ(m_secimler.size(), c.choosers);
        if (c.choosers) {
            const TDizaynSecimAyarlari &a = m_secimler[0];
            EXPECT_EQ(a.xReportType, 0);
            EXPECT_EQ(a.xOwnerForm, QStringLiteral("TFormFICHEDESIGN"));
            EXPECT_EQ(a.FBelgeTipi, 0);
            EXPECT_EQ(a.FEvrakTipi, 1);
            EXPECT_TRUE(a.boolMusteriKartliSatis);
            EXPECT_EQ(a.boolVarsayilanDizaynKontrolu, c.flag);
            EXPECT_EQ(a.boolShowWaitWindow, c.sync);
            // The chooser is handed a report that is already filled, so it can print the chosen
            // design without reading the receipt again.
            EXPECT_EQ(
                m_secilenRaporlar.last().Veri.Find(QStringLiteral("Fis_Satirlari"))->rows.size() >
                    0,
                true);
        }
        // The panel shows for a synchronous print that goes straight to paper. When the chooser
        // takes over, the print shows no panel itself and passes the wish on in
        // boolShowWaitWindow.
        const QStringList panel =
            c.sync && c.prints
                ? QStringList{QStringLiteral("büyük:Belge yazdırılıyor. Lütfen bekleyin..."),
                              QStringLiteral("kapandı")}
                : QStringList{};
        EXPECT_EQ(m_panel, panel);
    }
}

// A receipt queued while another print's chooser is open waits for it to close.
TEST_P(ReceiptPrint, AQueuedReceiptWaitsForAnOpenChooser)
{
    const qint64 ref = StoredReceipt();
    Dizayn(0, QStringLiteral("Fiş"));
    Dizayn(19, QStringLiteral("Sayım 1"));
    Dizayn(19, QStringLiteral("Sayım 2"));
    // Puts the real chooser back in place of the fixture's recorder, because this case needs a
    // window that stays open.
    BaskiEkranlariniKaydet();
    TDizaynSecimAyarlari sayim;
    sayim.xReportType = 19;
    // Starts at -1, so an answer that never ran cannot pass for a count of 0.
    int duringChooser = -1;
    // Has to be set up before the chooser is called, because that call does not return until the
    // window closes. The receipt is queued inside the window, and the 300 ms of running events
    // give it every chance to print too early.
    AnswerModalOf<TformUserReportsList>([&](TformUserReportsList *f) {
        ArkaPlandaFisYazdir(Bilgi(ref));
        QTest::qWait(300);
        duringChooser = int(Basilanlar().size());
        Tap(f, "lblButtons_Vazgec");
    });
    TRaporTasarimi rapor;
    rapor.FormAdi = QStringLiteral("TFormTESTDESIGN");
    DizaynSecici()(rapor, sayim);
    EXPECT_EQ(duringChooser, 0);
    // Waits up to 100 times 20 ms, about two seconds. Bekle would not do here, as it runs through
    // its turns without letting time pass.
    for (int i = 0; i < 100 && BekleyenFisBaskiSayisi() > 0; ++i)
        QTest::qWait(20);
    EXPECT_EQ(BekleyenFisBaskiSayisi(), 0);
    EXPECT_EQ(Basilanlar().size(), 1);
}

// The kind the default and the chooser go by; 3 and unknown kinds as invoices.
TEST(ReceiptPrintKinds, FromTheStoredFicheType)
{
    // Pairs of the stored type and the expected kind. 1 and 4 keep their own number; the others,
    // even -1, give 2.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 2}, {-1, 2}};
    for (const auto &[ficheType, kind] : cases)
        EXPECT_EQ(EvrakTipiGetir(ficheType), kind) << ficheType;
    // Either a first argument of 1 or a card code that is more than blanks makes a card sale.
    // Three blanks count as no code, while " C1 " counts as one.
    EXPECT_FALSE(MusteriKartliSatisMi(0, QStringLiteral("   ")));
    EXPECT_TRUE(MusteriKartliSatisMi(1, QString()));
    EXPECT_TRUE(MusteriKartliSatisMi(0, QStringLiteral(" C1 ")));
}

TEST_P(ReceiptPrint, AStoredFicheTypeThreeChoosesAsAnInvoice)
{
    const qint64 ref = StoredReceipt();
    // The document type stays 0, so the stored fiche type of 3 is what makes this receipt an
    // invoice.
    FisTipi(ref, 0, 3);
    Dizayn(0, QStringLiteral("Birinci"));
    Dizayn(0, QStringLiteral("İkinci"));
    const int fatura = Dizayn(0, QStringLiteral("Fatura"));
    Ayar(QStringLiteral("RTLINVDEFDSGN"), QString::number(fatura));
    // With no default for receipts, a print that looked under the receipt's setting would call the
    // chooser. A PDF without a chooser call shows that the invoice setting was read.
    Ayar(QStringLiteral("FICHEDEFDSGN"), QStringLiteral("0"));
    ArkaPlandaFisYazdir(Bilgi(ref));
    Bekle();
    EXPECT_TRUE(m_secimler.isEmpty());
    EXPECT_EQ(Basilanlar().size(), 1);
    ArkaPlandaFisYazdir(Bilgi(ref, false));
    Bekle();
    ASSERT_EQ(m_secimler.size(), 1);
    // The chooser gets the mapped kind 2 and not the stored 3.
    EXPECT_EQ(m_secimler[0].FEvrakTipi, 2);
}

TEST(ReceiptPrintQr, TheCashBoxText)
{
    // For tetToken3 the address gets a path with both the cash box number and the receipt's id.
    // The other types add just the id to the end of the address, and with an empty address the id
    // stands alone.
    EXPECT_EQ(TokenQrMetni(QStringLiteral("https://q.kz/"), tetToken3, QStringLiteral("T77"),
                           QStringLiteral("U-1")),
              QStringLiteral("https://q.kz/Ticket?chb=T77&extnum=U-1"));
    for (TTokenEntegratorTipi t : {tetToken1, tetToken2, tetToken4})
        EXPECT_EQ(TokenQrMetni(QStringLiteral("https://q.kz/c?i="), t, QStringLiteral("T77"),
                               QStringLiteral("U-1")),
                  QStringLiteral("https://q.kz/c?i=U-1"));
    EXPECT_EQ(TokenQrMetni(QString(), tetToken1, QString(), QStringLiteral("U-1")),
              QStringLiteral("U-1"));
}

TEST(ReceiptPrintQr, TheEArchiveTextMembersInOrder)
{
    TGibQrBilgisi b;
    b.firmaVkn = QStringLiteral("9990001112");
    b.ficheType = 4;
    b.belgeTipi = 2;
    b.tarih = QDate(2026, 1, 9);
    // A quote inside the number has to come out escaped, or it would end the JSON text early.
    b.no = QStringLiteral("A\"1");
    b.ettn = QStringLiteral("{AB-CD}");
    // The braces go from the GUID in any case here; this flag asks for lower case as well, so
    // "{AB-CD}" becomes "ab-cd".
    b.ettnKucukHarf = true;
    b.malHizmetToplam = 150;
    // The groups are given with 18 before 1 and must be written in order of rate. Amounts are
    // rounded to two places without trailing zeros: 100.004 becomes 100, 18.005 becomes 18.01 and
    // 0.495 becomes 0.5.
    b.kdvGruplari = {{18, 100.004, 18.005}, {1, 49.5, 0.495}};
    b.netToplam = 168.5;
    // No customer number was set, so eleven ones stand in for it. The fiche type 4 gives
    // TEMELFATURA, and the net total fills both of the last two members.
    EXPECT_EQ(GibQrMetni(b),
              QStringLiteral(
                  R"J({"vkntckn":"9990001112","avkntckn":"11111111111","senaryo":"TEMELFATURA",)J"
                  R"J("tip":"IADE","tarih":"2026-01-09","no":"A\"1","ettn":"ab-cd",)J"
                  R"J("parabirimi":"TRY","malhizmettoplam":"150","kdvmatrah(1)":"49.5",)J"
                  R"J("hesaplanankdv(1)":"0.5","kdvmatrah(18)":"100","hesaplanankdv(18)":"18.01",)J"
                  R"J("vergidahil":"168.5","odenecek":"168.5"})J"));
    // Document types 2, 3, 6 and 8 are returns; 0, 1, 4 and 5 are sales. The fiche type is 1
    // throughout, which gives EARSIVFATURA.
    const std::pair<int, const char *> tips[] = {{0, "SATIS"}, {1, "SATIS"}, {4, "SATIS"},
                                                 {5, "SATIS"}, {2, "IADE"},  {3, "IADE"},
                                                 {6, "IADE"},  {8, "IADE"}};
    for (const auto &[type, tip] : tips) {
        b.belgeTipi = type;
        b.ficheType = 1;
        const QString t = GibQrMetni(b);
        EXPECT_TRUE(t.contains(QStringLiteral("\"tip\":\"%1\"").arg(QLatin1String(tip)))) << type;
        EXPECT_TRUE(t.contains(QStringLiteral("\"senaryo\":\"EARSIVFATURA\""))) << type;
    }
}

// Needs the fixture although no receipt is stored: the cut is written to the debug log, which
// SetUp turns on. The 900 digits alone are over the limit of 800.
TEST_P(ReceiptPrint, ALongEArchiveTextIsCutAndTheCutLogged)
{
    TGibQrBilgisi b;
    b.no = QString(900, QLatin1Char('9'));
    EXPECT_EQ(GibQrMetni(b).size(), 800);
    QFile f(
        GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("DebugLog"), m_clock.Now().date()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("GIBQRCODE")));
}

// The two variants read the e-archive amounts and the GUID differently.
TEST_P(ReceiptPrint, TheStoredReceiptsEArchiveTextByVariant)
{
    const qint64 ref = StoredReceipt();
    Session().EInv.TAXNR = QStringLiteral("9990001112");
    // The part both variants share, up to the GUID. The customer's number comes from the stored
    // receipt here, not from the eleven ones used when there is none.
    const QString head = QStringLiteral(
        R"J({"vkntckn":"9990001112","avkntckn":"1234567890","senaryo":"EARSIVFATURA",)J"
        R"J("tip":"SATIS","tarih":"2026-03-05","no":"R2026","ettn":")J");
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synchronous" : "thread");
        TFisBelgeBilgileri b;
        QString error;
        ASSERT_TRUE(FisBelgeBilgileriniOku(Store(), int(ref), sync, true, b, error)) << S(error);
        EXPECT_EQ(b.belgeTipi, 0);
        EXPECT_EQ(b.evrakTipi, 1);
        EXPECT_TRUE(b.musteriKartliSatis);
        EXPECT_EQ(b.tokenQr, QStringLiteral("UID-1"));
        ASSERT_TRUE(b.gibQr.startsWith(head)) << S(b.gibQr);
        // A GUID without braces is 36 characters long; the text is split there so that the amounts
        // after it can be compared on their own.
        const QString ettn = b.gibQr.mid(head.size(), 36);
        // The letters' case is ignored for both variants; the check after this one asks for lower
        // case in the background variant.
        EXPECT_EQ(ettn.compare(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"),
                               Qt::CaseInsensitive),
                  0)
            << S(ettn);
        if (!sync) {
            EXPECT_EQ(ettn, ettn.toLower());
        }
        const QString tail = b.gibQr.mid(head.size() + 36);
        // The variants differ in the 1 percent group: 89.1 and 0.9 for the synchronous one, 89.11
        // and 0.89 for the other. Both pairs add up to 90, and the remaining amounts are the same.
        EXPECT_EQ(
            tail,
            sync
                ? QStringLiteral(
                      R"J(","parabirimi":"TRY","malhizmettoplam":"141.5","kdvmatrah(1)":"89.1",)J"
                      R"J("hesaplanankdv(1)":"0.9","kdvmatrah(20)":"54.17","hesaplanankdv(20)":"10.83",)J"
                      R"J("vergidahil":"145","odenecek":"145"})J")
                : QStringLiteral(
                      R"J(","parabirimi":"TRY","malhizmettoplam":"141.5","kdvmatrah(1)":"89.11",)J"
                      R"J("hesaplanankdv(1)":"0.89","kdvmatrah(20)":"54.17","hesaplanankdv(20)":"10.83",)J"
                      R"J("vergidahil":"145","odenecek":"145"})J"));
    }
}

// A failing fill query warns and the print goes on; a failing print shows its
// error, and the next queued receipt still prints.
TEST_P(ReceiptPrint, FailuresWarnAndTheQueueGoesOn)
{
    const qint64 ref = StoredReceipt();
    Dizayn(0, QStringLiteral("Fiş"));
    {
        Query q(Store());
        ASSERT_TRUE(q.ExecSql(QStringLiteral("DROP TABLE BV_HEADER"))) << S(q.LastError());
    }
    ArkaPlandaFisYazdir(Bilgi(ref));
    Bekle();
    // The page is printed although part of the form stayed empty, and the first message is a
    // warning and not an error.
    EXPECT_EQ(Basilanlar().size(), 1);
    ASSERT_FALSE(m_messages.All().isEmpty());
    EXPECT_EQ(m_messages.All()[0].kind, QStringLiteral("warning"));
    m_messages.Clear();

    // The folder cannot be made: the print fails.
    QDir(Klasor()).removeRecursively();
    {
        // A file with the folder's name stands in its place, so the folder cannot be created until
        // the file is removed.
        QFile block(Klasor());
        ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    }
    ArkaPlandaFisYazdir(Bilgi(ref));
    ArkaPlandaFisYazdir(Bilgi(ref));
    // One turn of the loop takes one receipt from the queue: the first has failed and the second
    // still waits, which leaves time to clear the way for it.
    QCoreApplication::processEvents();
    ASSERT_EQ(BekleyenFisBaskiSayisi(), 1) << "the second print runs at a later turn";
    // The header table is still gone, so each fill warns too; the print error is picked out by how
    // its text begins.
    QStringList errors;
    for (const auto &m : m_messages.All())
        if (m.text.startsWith(QStringLiteral("Hata :")))
            errors << m.text;
    EXPECT_EQ(errors.size(), 1) << S(m_messages.Texts().join(QLatin1Char('|')));
    // Must happen before Bekle, or the second receipt would fail like the first.
    QFile::remove(Klasor());
    Bekle();
    EXPECT_EQ(Basilanlar().size(), 1);
    // Three receipts went through so far: one printed, one failed, one printed. The closing marker
    // is written for the failed one too.
    EXPECT_EQ(Isaretler().count(QStringLiteral("TFisYazdirThread Design finally End")), 3);

    // The designs cannot be read: one warning, nothing printed.
    m_messages.Clear();
    {
        Query q(Store());
        ASSERT_TRUE(q.ExecSql(QStringLiteral("DROP TABLE BV_DESIGN"))) << S(q.LastError());
    }
    ArkaPlandaFisYazdir(Bilgi(ref));
    Bekle();
    // A single message means the receipt was not even filled, since the dropped header table would
    // have added warnings of its own.
    EXPECT_EQ(m_messages.All().size(), 1) << S(m_messages.Texts().join(QLatin1Char('|')));
    EXPECT_EQ(Basilanlar().size(), 1);
}

// The cancelled slip's form: the receipt form's pipelines less the fields it
// does not carry.
TEST(CancelSlipForm, LeavesOutTheReceiptOnlyFields)
{
    const TFormFicheCancelDesign cancel;
    const TFormFICHEDESIGN receipt;
    // The counts are fixed by hand: a field lost from both forms at once would pass the comparison
    // further down but not this one. A change to either form's fields means a change here.
    const std::pair<const char *, int> counts[] = {{"Fisler", 67},
                                                   {"Odemeler", 11},
                                                   {"KDV_Toplam_Bilgileri", 10},
                                                   {"Fis_Satirlari", 42},
                                                   {"Fis_Satirlari_Ind_Masraf_Haric", 41},
                                                   {"Musteri_Bilgileri", 22},
                                                   {"Token_FiscalBox", 12}};
    for (const auto &[name, n] : counts) {
        SCOPED_TRACE(name);
        const report::Pipeline *p = cancel.Data().Find(QLatin1String(name));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->fields.size(), n);
        QStringList names;
        for (const auto &f : p->fields)
            names << f.name;
        for (const QString &gone : TFormFicheCancelDesign::EksikAlanlar(QLatin1String(name)))
            EXPECT_FALSE(names.contains(gone)) << S(gone);
        // The others keep the receipt form's order.
        QStringList kept;
        for (const auto &f : receipt.Data().Find(QLatin1String(name))->fields)
            if (!TFormFicheCancelDesign::EksikAlanlar(QLatin1String(name)).contains(f.name))
                kept << f.name;
        // The receipt's fields, less those listed as left out, must equal the slip's list in the
        // same order. That also finds a field dropped without being listed.
        EXPECT_EQ(names, kept);
    }
    // Whole pipelines are never left out, only fields, so a design made for receipts still finds
    // its pipelines.
    EXPECT_EQ(cancel.Data().Pipelines().size(), receipt.Data().Pipelines().size());
}

// One cancel design prints; several go by CANCELDEFDSGN or the chooser; a
// receipt design's receipt-only fields print blank.
TEST_P(ReceiptPrint, TheCancelledReceiptSlip)
{
    const qint64 ref = StoredReceipt();
    Dizayn(0, QStringLiteral("Fiş"));
    // The design asks for GIBQRCODE, which the cancel form does not carry. The label in front of
    // it prints and the field stays blank, so no part of the QR text may show on the page.
    const QByteArray xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Fisler">
  <page width="150" height="100" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="40">
    <label name="l1" caption="IPTAL FISI" x="0" y="0" width="100" height="6"/>
    <text name="t1" pipeline="Fisler" field="FICHENO" x="0" y="8" width="60" height="6"/>
    <label name="l2" caption="QR:" x="0" y="16" width="20" height="6"/>
    <text name="t2" pipeline="Fisler" field="GIBQRCODE" x="22" y="16" width="120" height="6"/>
    <label name="l3" caption="KASIYER:" x="0" y="24" width="30" height="6"/>
    <text name="t3" pipeline="Fisler" field="CASHIERNAME" x="32" y="24" width="80" height="6"/>
  </band>
</report>)")
                               .toUtf8();
    // Templates are stored compressed. This is the one cancel design so far, and it prints without
    // a default or the chooser.
    const int birinci = Dizayn(24, QStringLiteral("İptal 1"), report::CompressTemplate(xml));
    // The slip is printed when the call returns, so no Bekle is needed before the PDFs are read.
    IptalFisiYazdir(Bilgi(ref));
    QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("IPTAL FISI 42"))) << S(texts[0]);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Ayşe Kasiyer"))) << S(texts[0]);
    EXPECT_FALSE(texts[0].contains(QStringLiteral("vkntckn"))) << S(texts[0]);
    EXPECT_TRUE(m_panel.isEmpty());

    // The same slip with the wait panel: one more PDF, and the panel is shown once and closed
    // once.
    IptalFisiYazdirBeklemeli(Bilgi(ref));
    EXPECT_EQ(Basilanlar().size(), 2);
    EXPECT_EQ(m_panel, (QStringList{QStringLiteral("büyük:Belge yazdırılıyor. Lütfen bekleyin..."),
                                    QStringLiteral("kapandı")}));

    // From the second cancel design on, the setting decides which one prints.
    Dizayn(24, QStringLiteral("İptal 2"));
    Ayar(QStringLiteral("CANCELDEFDSGN"), QString::number(birinci));
    IptalFisiYazdir(Bilgi(ref));
    EXPECT_EQ(Basilanlar().size(), 3);
    EXPECT_TRUE(m_secimler.isEmpty());
    // Without a default both calls go to the chooser. The recorder prints nothing, so the count
    // stays at three PDFs to the end.
    Ayar(QStringLiteral("CANCELDEFDSGN"), QStringLiteral("0"));
    IptalFisiYazdirBeklemeli(Bilgi(ref));
    ASSERT_EQ(m_secimler.size(), 1);
    EXPECT_EQ(m_secimler[0].xReportType, 24);
    EXPECT_EQ(m_secimler[0].xOwnerForm, QStringLiteral("TFormFicheCancelDesign"));
    EXPECT_TRUE(m_secimler[0].boolShowWaitWindow);
    // This variant shows no panel of its own and tells the chooser not to show one either.
    IptalFisiYazdir(Bilgi(ref));
    ASSERT_EQ(m_secimler.size(), 2);
    EXPECT_FALSE(m_secimler[1].boolShowWaitWindow);
    EXPECT_EQ(Basilanlar().size(), 3);
}

// A design with the e-archive QR code: the code read from the page is the
// text the fill built.
QByteArray QrDesign()
{
    return report::CompressTemplate(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Fisler">
  <page width="120" height="130" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="115">
    <label name="l1" caption="E-ARSIV" x="0" y="0" width="60" height="6"/>
    <text name="t1" pipeline="Fisler" field="FICHENO" x="62" y="0" width="40" height="6"/>
    <barcode name="qr" kind="qr" pipeline="Fisler" field="GIBQRCODE" x="5" y="10" width="100" height="100"/>
  </band>
</report>)")
                                        .toUtf8());
}

// Reads the expected text from the database again. The sync flag has to match the way the receipt
// was printed, as the two variants round differently. TAXNR must be set before both the print and
// this call.
QString GibQr(Database &db, qint64 ref, bool sync)
{
    TFisBelgeBilgileri b;
    QString error;
    EXPECT_TRUE(FisBelgeBilgileriniOku(db, int(ref), sync, true, b, error)) << S(error);
    return b.gibQr;
}

TEST_P(ReceiptPrint, TheQrCodeOnThePageIsTheEArchiveText)
{
    const qint64 ref = StoredReceipt();
    Session().EInv.TAXNR = QStringLiteral("9990001112");
    Dizayn(0, QStringLiteral("QR"), QrDesign());
    ArkaPlandaFisYazdir(Bilgi(ref));
    Bekle();
    const QStringList files = Basilanlar();
    ASSERT_EQ(files.size(), 1);
    QTemporaryDir dir;
    // The receipt went through the queue, so the text of the background variant is expected.
    EXPECT_EQ(ReadBarcodes(dir, files[0], 1), QStringList{GibQr(Store(), ref, false)});
}

// Through a print server of the test's own: the receipt reaches the queue; a
// stopped queue holds the job and the till goes on.
TEST_P(ReceiptPrint, ThroughAPrintServerQueue)
{
    PrintServer &server = PrintServer::Get();
    // A machine without a print server skips the case; a server that is there but does not start
    // fails it.
    if (const QString problem = server.Start(); !problem.isEmpty()) {
        if (server.Absent())
            GTEST_SKIP() << S(problem);
        FAIL() << S(problem);
    }
    const qint64 ref = StoredReceipt();
    Session().EInv.TAXNR = QStringLiteral("9990001112");
    Dizayn(0, QStringLiteral("QR"), QrDesign());
    // As long as a PDF folder is set the prints go there, so it is emptied to send them to the
    // printer.
    Deployment::SetValue(QStringLiteral("PrintPdfFolder"), QString());
    BaskiEkranlariniKaydet();
    // Counted before the print because the server may already hold jobs; the jobs of this case are
    // numbered from here.
    const int jobs = server.JobCount();
    FisDizayniYazdir(Bilgi(ref));
    EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));
    const QString pdf = server.WaitForJob(jobs + 1);
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no PDF";
    EXPECT_TRUE(PdfMetni(pdf).contains(QStringLiteral("E-ARSIV 42"))) << S(PdfMetni(pdf));
    QTemporaryDir dir;
    EXPECT_EQ(ReadBarcodes(dir, pdf, 1), QStringList{GibQr(Store(), ref, true)});

    // Stops the queue from printing while it goes on taking jobs. The print must count as done for
    // the till, with no message and nothing left waiting.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cupsdisable"), {server.Queue()}), 0);
    ArkaPlandaFisYazdir(Bilgi(ref));
    Bekle();
    EXPECT_EQ(BekleyenFisBaskiSayisi(), 0);
    EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));
    // The second job has arrived at the server, but no PDF for it exists as long as the queue is
    // stopped.
    EXPECT_EQ(server.JobCount(), jobs + 2);
    EXPECT_FALSE(
        QFile::exists(QDir(server.Out()).filePath(QStringLiteral("job-%1.pdf").arg(jobs + 2))));
    // The queue has to be started again, both to let the held job out and to leave the server
    // usable for whatever runs next.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cupsenable"), {server.Queue()}), 0);
    EXPECT_FALSE(server.WaitForJob(jobs + 2).isEmpty()) << "the held job did not print";
}

// A till with neither a print folder nor any printer: the prints after a save
// or a cancel leave the sales screen alone; the cashier's own prints, a till
// that asks for the printer and a printer that fails still say why.
TEST_P(ReceiptPrint, WithoutAnyPrinterThePrintsAfterASaveStayQuiet)
{
    const qint64 ref = StoredReceipt();
    Dizayn(0, QStringLiteral("Fiş"));
    Dizayn(24, QStringLiteral("İptal"));
    Deployment::SetValue(QStringLiteral("PrintPdfFolder"), QString());
    bool printers = false;
    int sent = 0;
    // Takes the place of the system printer: it counts the calls and fails each time with the same
    // text, so a case can tell a print that was never sent from one that was sent and failed.
    SistemYazicisi() = [&](const report::LayoutDocument &, const TYazdirmaIstegi &,
                           QString &error) {
        ++sent;
        error = QStringLiteral("Varsayılan yazıcı tanımlı değil.");
        return false;
    };
    // Read at the time of the call, so changing the variable between the cases changes whether the
    // till has a printer.
    SistemYazicisiVar() = [&] { return printers; };
    // printerKnown and askPrinter set up the till; quiet says whether the print must end without a
    // message. Quiet needs three things together: a print that follows a save or a cancel, no
    // known printer, and a till that does not ask for one.
    struct Durum
    {
        const char *name;
        std::function<void()> print;
        bool printerKnown, askPrinter, quiet;
    };
    const Durum cases[] = {
        {"the receipt after a save", [&] { ArkaPlandaFisYazdir(Bilgi(ref)); }, false, false, true},
        {"the slip after a cancel", [&] { IptalFisiYazdir(Bilgi(ref)); }, false, false, true},
        {"the cashier's reprint", [&] { FisDizayniYazdir(Bilgi(ref)); }, false, false, false},
        {"the slip with the wait panel", [&] { IptalFisiYazdirBeklemeli(Bilgi(ref)); }, false,
         false, false},
        {"a till that asks for the printer", [&] { ArkaPlandaFisYazdir(Bilgi(ref)); }, false, true,
         false},
        {"a known printer that fails", [&] { ArkaPlandaFisYazdir(Bilgi(ref)); }, true, false,
         false},
    };
    for (const Durum &c : cases) {
        SCOPED_TRACE(c.name);
        printers = c.printerKnown;
        Session().AskPrinterAcik = c.askPrinter;
        sent = 0;
        m_messages.Clear();
        c.print();
        // Also needed for the synchronous cases, so that no print is left over that would use this
        // test's local variables later.
        Bekle();
        EXPECT_EQ(BekleyenFisBaskiSayisi(), 0);
        // A quiet print does not reach the printer at all. The others are sent once and fail.
        EXPECT_EQ(sent, c.quiet ? 0 : 1);
        if (c.quiet) {
            EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));
        } else {
            const QStringList texts = m_messages.Texts();
            // Looks through the list for the error, since its place among the messages does not
            // matter.
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &t) {
                return t.startsWith(QStringLiteral("Hata :")) &&
                       t.contains(QStringLiteral("Varsayılan yazıcı tanımlı değil."));
            })) << S(texts.join(QLatin1Char('|')));
        }
    }
    // The print that was left out quietly still leaves its reason in the debug log, which is where
    // to look when a receipt does not come out.
    EXPECT_TRUE(
        Isaretler().contains(QStringLiteral("TFisYazdirThread FisYazdir no printer; not printed")));
}

RUVO_ENGINE_TEST_SUITE(ReceiptPrint);

} // namespace
