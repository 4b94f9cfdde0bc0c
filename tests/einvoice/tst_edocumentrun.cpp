/*
 * Exercises the send run on a real store with a scripted sender in place of the network: which
 * documents are picked, who receives them and what is written back. The fixture installs
 * TestSender, a test adds BV_STFICHE rows that wait with SENDEINV 0, and Run builds the XML, hands
 * it over and marks accepted ones with 2. Sends without a recorded outcome are kept in the ledger
 * folder Defter and go again with the same key and bytes, which several tests provoke in different
 * ways. The later tests reach the run through TDM's timer handler, the last from a demo store's
 * own settings.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "Connections.h"
#include "DataModule.h"
#include "EDocumentFixture.h"
#include "EDocumentFolder.h"
#include "EDocumentLedger.h"
#include "ExchangeWorkers.h"
#include "Logs.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "Startup.h"
#include "UblValues.h"
#include "app/HostInfo.h"

// The send run against a real store on each engine, with a test sender in
// place of the integrators' clients.

namespace {

// Stands in for every client: records each call, answers from a script
// (Kabul when the script is empty).
struct TestSender
{
    // A copy of what one call got. The bytes are read during the call because a later document
    // with the same number overwrites the file.
    struct Call
    {
        QString sender;
        TGonderimGirdisi input;
        QByteArray fileBytes; // the file at the moment of the call
    };
    QList<Call> calls;
    // Answers are taken from the front, one per call; the text goes out through the error
    // parameter whatever the result is.
    QList<std::pair<TGonderimSonucu, QString>> script;
    std::function<void()> during; // runs inside the call (a lost answer, a stop)

    // The returned function keeps a pointer to this object, so the object has to stay alive for as
    // long as the sender may be called.
    TEBelgeGondericisi As(const char *name)
    {
        return [this, name](const TGonderimGirdisi &in, QString &error) {
            // The run has to hand in an empty error, so a text from the document before can't be
            // mistaken for this one's.
            EXPECT_TRUE(error.isEmpty());
            Call c{QLatin1String(name), in, {}};
            // Senders that take the document as text get no path; for them fileBytes stays empty.
            if (!in.DosyaYolu.isEmpty()) {
                QFile f(in.DosyaYolu);
                if (f.open(QIODevice::ReadOnly))
                    c.fileBytes = f.readAll();
            }
            // Recorded before the hook runs, so the call counts even when the hook breaks
            // something.
            calls << c;
            // This is the moment at which the integrator has the document and the run doesn't know
            // it yet; the tests for lost answers and for closing act here.
            if (during)
                during();
            if (script.isEmpty())
                return TGonderimSonucu::Kabul;
            const auto [result, text] = script.takeFirst();
            error = text;
            return result;
        };
    }

    // Each sender records its own name, so a test can see which one was chosen. The Izibiz session
    // hooks are left unset; the test that needs them adds its own.
    TEBelgeGondericileri All()
    {
        TEBelgeGondericileri g;
        g.KolaySoftEFaturaGonder = As("KolaySoftEFaturaGonder");
        g.PostaKutusuEFaturaGonder = As("PostaKutusuEFaturaGonder");
        g.EdmEFaturaGonder = As("EdmEFaturaGonder");
        g.IzibizEArsivGonder = As("IzibizEArsivGonder");
        g.KolaySoftEArsivGonder = As("KolaySoftEArsivGonder");
        g.VeribanEArsivGonder = As("VeribanEArsivGonder");
        g.PostaKutusuEArsivGonder = As("PostaKutusuEArsivGonder");
        g.EdmEArsivGonder = As("EdmEArsivGonder");
        return g;
    }

    // Reads the number from the file name, so BRA0000000000009.xml gives BRA0000000000009. A
    // sender that got text instead of a path would show up as an empty entry.
    QStringList Numbers() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << QFileInfo(c.input.DosyaYolu).completeBaseName();
        return out;
    }
};

// Waits up to 30 seconds for a condition while the event loop keeps turning, which a plain sleep
// would not do: signals queued to this thread would stay undelivered. The condition is tried
// first, so one already met returns at once.
template <typename Condition> bool Until(Condition done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

class EDocumentRunTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_store = std::make_unique<EDocumentStore>(GetParam());
        // Needed even by tests that don't look at the style sheet, because the run ends when it
        // can't embed one.
        EDocumentStore::WriteStyleSheets();
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(Session().LogFolder);
        PublishSession();
        EBelgeGondericileriniKur(m_sender.All());
    }
    void TearDown() override
    {
        // What is undone here is shared by the whole process. The senders go first because they
        // point into m_sender, which dies with the fixture.
        EBelgeGondericileriniKur({});
        VeriAlisverisiGovdeleri() = TVeriAlisverisiGovdeleri();
        HostInfo::SetComputerNameForTesting(QString());
        Session() = SessionValues();
        PublishSession();
        m_store.reset();
        EngineTest::TearDown();
    }

    // Integrator 4 is the default because it has a sender for both kinds of document.
    TEBelgeCalismasi Run(int integrator = 4)
    {
        TEBelgeAyarlari a = m_store->Ayarlar();
        a.EntegratorTipi = integrator;
        return EBelgeleriGonder(m_store->Db(), a);
    }

    int Add(const QString &receiptNr, int ficheType = 2)
    {
        return m_store->AddDocument(EDocumentStore::Simple(receiptNr, ficheType));
    }

    int SendEinv(int ref)
    {
        return m_store
            ->Value(QStringLiteral("SELECT SENDEINV FROM BV_STFICHE WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), ref}})
            .toInt();
    }
    QString ErrDesc(int ref)
    {
        return m_store
            ->Value(QStringLiteral("SELECT EINVERRDESC FROM BV_STFICHE WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), ref}})
            .toString();
    }
    // Plants an older refusal text, so a test can tell a row the run left alone from one it
    // cleared or overwrote.
    void SetErrDesc(int ref, const QString &text)
    {
        ASSERT_TRUE(m_store->Db().Exec(
            QStringLiteral("UPDATE BV_STFICHE SET EINVERRDESC = :T WHERE LOGICALREF = :R"),
            {{QStringLiteral("T"), text}, {QStringLiteral("R"), ref}}));
    }

    static QString File(const QString &receiptNr)
    {
        return QDir(EBelgeKlasoru()).filePath(receiptNr + QStringLiteral(".xml"));
    }
    // Reads the EcrLog of the program clock's day, as the run names it by the same clock; no file
    // gives an empty text.
    QString Log() const
    {
        QFile f(GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("EcrLog"),
                                    Clock::CurrentNow().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<EDocumentStore> m_store;
    TestSender m_sender;
};

} // namespace

TEST_P(EDocumentRunTest, OnlyWaitingSalesGoInTheOrderTheyWereSaved)
{
    struct Doc
    {
        const char *nr;
        int type, ficheType, cancelled, sendEinv;
        bool selected;
    };
    // The first document saved has the number ending in 9, so sorting by number would give a
    // different order. The rows left out differ from a selected one in a single respect each: type
    // 2, cancelled 1 or 2, or SENDEINV already 1 or 2. Five remain.
    const Doc docs[] = {
        {"BRA0000000000009", 0, 2, 0, 0, true},  {"BRA0000000000001", 1, 2, 0, 0, true},
        {"BRE0000000000002", 3, 4, 0, 0, true},  {"BRA0000000000003", 4, 2, 0, 0, true},
        {"BRA0000000000004", 2, 2, 0, 0, false}, {"BRA0000000000005", 0, 2, 1, 0, false},
        {"BRA0000000000006", 0, 2, 2, 0, false}, {"BRA0000000000007", 0, 2, 0, 1, false},
        {"BRA0000000000008", 0, 2, 0, 2, false}, {"BRE0000000000010", 0, 4, 0, 0, true},
    };
    QStringList expected;
    QList<int> refs;
    for (const Doc &d : docs) {
        EDocumentStore::Document doc = EDocumentStore::Simple(QLatin1String(d.nr), d.ficheType);
        doc.type = d.type;
        doc.cancelled = d.cancelled;
        doc.sendEinv = d.sendEinv;
        // The references line up with docs, so index i serves both below.
        refs << m_store->AddDocument(doc);
        if (d.selected)
            expected << QLatin1String(d.nr);
    }
    const TEBelgeCalismasi c = Run();
    EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
    EXPECT_EQ(m_sender.Numbers(), expected) << "by LOGICALREF, not by number";
    EXPECT_EQ(c.Kabul, 5);

    for (int i = 0; i < int(std::size(docs)); ++i) {
        const Doc &d = docs[i];
        SCOPED_TRACE(d.nr);
        EXPECT_EQ(QFile::exists(File(QLatin1String(d.nr))), d.selected);
        // Rows that weren't selected keep their value: the one with SENDEINV 1 must still hold 1,
        // not be reset to 0 or raised to 2.
        EXPECT_EQ(SendEinv(refs[i]), d.selected ? 2 : d.sendEinv);
        if (!d.selected)
            continue;
        // Selected documents are looked up through expected, whose positions match the calls since
        // the number lists were found equal.
        EXPECT_TRUE(ErrDesc(refs[i]).isEmpty());
        // The kind chooses the sender and the profile.
        const TestSender::Call &call = m_sender.calls[int(expected.indexOf(QLatin1String(d.nr)))];
        EXPECT_EQ(call.sender, d.ficheType == 4 ? QStringLiteral("PostaKutusuEFaturaGonder")
                                                : QStringLiteral("PostaKutusuEArsivGonder"));
        EXPECT_TRUE(call.fileBytes.contains(d.ficheType == 4 ? "TEMELFATURA" : "EARSIVFATURA"));
        EXPECT_FALSE(call.input.Tekrar);
    }

    // The file: UTF-8 with the byte-order mark, CR LF, the invoice first; it stays.
    QFile f(File(QStringLiteral("BRA0000000000009")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<Invoice"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The file on the disk is still what the sender saw; nothing was changed after the answer.
    EXPECT_EQ(m_sender.calls.first().fileBytes, bytes);
    EXPECT_VALID_UBL(f.fileName());
    // In the program's own folder, the user's alone.
    EXPECT_TRUE(EBelgeKlasoru().startsWith(m_folder.Path()));
    // The mask 0x0077 covers the group and other bits of QFileDevice's permissions, so the result
    // must be empty while the owner's bits are free.
    EXPECT_EQ(QFileInfo(EBelgeKlasoru()).permissions() & 0x0077, QFileDevice::Permissions());
    // Every outcome was written back: the ledger holds nothing.
    EXPECT_TRUE(QDir(EBelgeKlasoru() + QStringLiteral("/Defter")).entryList(QDir::Files).isEmpty());

    // Sent documents never go again; the key is the GUID without braces.
    EXPECT_TRUE(BelgeAnahtariGecerliMi(m_sender.calls.first().input.BelgeAnahtari));
    m_sender.calls.clear();
    // Secilen counts what the query picked, so 0 shows that the sent rows were not even selected.
    EXPECT_EQ(Run().Secilen, 0);
    EXPECT_TRUE(m_sender.calls.isEmpty());

    // A second document of the same number replaces the first one's file.
    Add(QStringLiteral("BRA0000000000099"));
    Add(QStringLiteral("BRA0000000000099"));
    Run();
    // Both went in one run, and the first one's bytes survive only in its recorded call.
    ASSERT_EQ(m_sender.calls.size(), 2);
    QFile same(File(QStringLiteral("BRA0000000000099")));
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), m_sender.calls.at(1).fileBytes);
    // Same number and same contents, yet two different documents; without this check the
    // comparison above would prove nothing.
    EXPECT_NE(m_sender.calls.at(0).fileBytes, m_sender.calls.at(1).fileBytes);
}

TEST_P(EDocumentRunTest, RefusalsAreKeptCutAndClearedOnAcceptance)
{
    const int ref = Add(QStringLiteral("BRA2026000000001"));
    // One piece is 11 characters, the five of 'red', a space, the four of "00" and a space, so 60
    // pieces give 660, enough to be cut. The quotes would break a statement into which the text
    // was pasted instead of bound.
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("'red' \"%1\" ").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_GE(longText.size(), 600);
    // The acceptance carries a text too, and it must not end up in the row.
    m_sender.script = {{TGonderimSonucu::Red, longText},
                       {TGonderimSonucu::Red, QStringLiteral("Alıcı bulunamadı.")},
                       {TGonderimSonucu::Kabul, QStringLiteral("ignored")}};

    TEBelgeCalismasi c = Run();
    EXPECT_EQ(c.Red, 1);
    EXPECT_EQ(SendEinv(ref), 0);
    // A text of 660 characters is cut to its first 499.
    EXPECT_EQ(ErrDesc(ref), longText.left(499)) << "quotes stored as they are";

    // The document was refused, so it still waits and is picked again; the new text replaces the
    // old one.
    c = Run();
    EXPECT_EQ(ErrDesc(ref), QStringLiteral("Alıcı bulunamadı."));
    EXPECT_EQ(SendEinv(ref), 0);

    c = Run();
    EXPECT_EQ(c.Kabul, 1);
    EXPECT_EQ(SendEinv(ref), 2);
    // Acceptance clears the refusal text of the run before.
    EXPECT_TRUE(ErrDesc(ref).isEmpty());
    ASSERT_EQ(m_sender.calls.size(), 3);
    // A refusal is no booking: the next attempt is an ordinary one.
    for (const TestSender::Call &call : m_sender.calls)
        EXPECT_FALSE(call.input.Tekrar);
}

TEST_P(EDocumentRunTest, TheDispatchTableChoosesTheSenderAndItsInputs)
{
    // The inputs after the document depend on the integrator: 2 takes the receipt number and the
    // date, 6 the number and the customer's tax number. For e-invoices both take a third, the
    // postbox label, empty for this customer. Integrators 1 and 3 have no sender for e-invoices,
    // and 0, 5 and 7 have none at all.
    const struct
    {
        int integrator;
        int ficheType;
        const char *sender; // null: no sender
        bool text;
        QStringList inputs;
    } cases[] = {
        {1, 2, "IzibizEArsivGonder", false, {}},
        {1, 4, nullptr, false, {}},
        {2, 2, "KolaySoftEArsivGonder", true, {"BRA2026000000001", "2026-03-05"}},
        {2, 4, "KolaySoftEFaturaGonder", true, {"BRA2026000000001", "2026-03-05", ""}},
        {3, 2, "VeribanEArsivGonder", false, {}},
        {3, 4, nullptr, false, {}},
        {4, 2, "PostaKutusuEArsivGonder", false, {}},
        {4, 4, "PostaKutusuEFaturaGonder", false, {}},
        {6, 2, "EdmEArsivGonder", false, {"BRA2026000000001", "12345678901"}},
        {6, 4, "EdmEFaturaGonder", false, {"BRA2026000000001", "12345678901", ""}},
        {0, 2, nullptr, false, {}},
        {5, 2, nullptr, false, {}},
        {7, 4, nullptr, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.integrator) + "/" + std::to_string(c.ficheType));
        // The cases share one receipt number, so the old file has to go for the check below to
        // show that this case built it.
        QFile::remove(File(QStringLiteral("BRA2026000000001")));
        const int ref = Add(QStringLiteral("BRA2026000000001"), c.ficheType);
        // A mark in the row: it must survive when there is no sender.
        SetErrDesc(ref, QStringLiteral("önceki"));
        m_sender.calls.clear();
        const TEBelgeCalismasi run = Run(c.integrator);
        EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
        // The file is built even where nobody takes it.
        EXPECT_TRUE(QFile::exists(File(QStringLiteral("BRA2026000000001"))));
        if (!c.sender) {
            EXPECT_TRUE(m_sender.calls.isEmpty());
            EXPECT_EQ(SendEinv(ref), 0);
            EXPECT_EQ(ErrDesc(ref), QStringLiteral("önceki")) << "nothing is written back";
        } else {
            ASSERT_EQ(m_sender.calls.size(), 1);
            const TestSender::Call &call = m_sender.calls.first();
            EXPECT_EQ(call.sender, QLatin1String(c.sender));
            EXPECT_EQ(call.input.EkGirdiler, c.inputs);
            QFile f(File(QStringLiteral("BRA2026000000001")));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Text senders get the document itself and no path, the others the path and no text.
            // Handing over both would leave open which one counts.
            if (c.text) {
                EXPECT_TRUE(call.input.DosyaYolu.isEmpty());
                // The file starts with the three bytes of the byte-order mark; mid(3) skips them.
                EXPECT_EQ(call.input.BelgeMetni.toUtf8(), bytes.mid(3)) << "without the mark";
            } else {
                EXPECT_EQ(call.input.DosyaYolu, f.fileName());
                EXPECT_TRUE(call.input.BelgeMetni.isEmpty());
            }
            // The folder is passed with its closing slash.
            EXPECT_EQ(call.input.Klasor, EBelgeKlasoru() + QLatin1Char('/'));
            EXPECT_EQ(SendEinv(ref), 2);
        }
        // This case's document leaves the next case alone.
        ASSERT_TRUE(m_store->Db().Exec(QStringLiteral("UPDATE BV_STFICHE SET SENDEINV = 2")));
    }

    // The postbox label and the tax number as written reach the senders.
    const int ref = m_store->AddDocument([] {
        // This customer has a postbox label and a ten-digit tax number, where the customer in the
        // table has eleven digits and no label.
        EDocumentStore::Document d = EDocumentStore::Simple(QStringLiteral("BRE2026000000002"), 4);
        d.customer = QStringLiteral("900000000003");
        return d;
    }());
    m_sender.calls.clear();
    Run(6);
    ASSERT_EQ(m_sender.calls.size(), 1);
    EXPECT_EQ(m_sender.calls.first().input.EkGirdiler,
              (QStringList{QStringLiteral("BRE2026000000002"), QStringLiteral("1234567891"),
                           QStringLiteral("urn:mail:defaultpk@gunes.example")}));
    EXPECT_EQ(SendEinv(ref), 2);
}

TEST_P(EDocumentRunTest, ATransportErrorEndsTheRunAndTheDocumentGoesAgainAsARepeat)
{
    const int a = Add(QStringLiteral("BRA2026000000001"));
    const int b = Add(QStringLiteral("BRA2026000000002"));
    const int c = Add(QStringLiteral("BRA2026000000003"));
    SetErrDesc(b, QStringLiteral("önceki ret"));
    // The first document is accepted, the second breaks off and the third must not be reached.
    m_sender.script = {{TGonderimSonucu::Kabul, QString()},
                       {TGonderimSonucu::AktarimHatasi, QStringLiteral("connection reset")}};

    TEBelgeCalismasi run = Run();
    EXPECT_FALSE(run.Bitti);
    EXPECT_EQ(m_sender.Numbers(), (QStringList{QStringLiteral("BRA2026000000001"),
                                               QStringLiteral("BRA2026000000002")}));
    EXPECT_EQ(SendEinv(a), 2);
    EXPECT_EQ(SendEinv(b), 0);
    // An unknown outcome is no refusal, so the older text stays in place.
    EXPECT_EQ(ErrDesc(b), QStringLiteral("önceki ret"));
    EXPECT_EQ(SendEinv(c), 0);
    // Documents are built one at a time just before they go, so the third has no file yet.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("BRA2026000000003"))));
    EXPECT_TRUE(Log().contains(QLatin1String("connection reset"))) << Log().toStdString();
    // Copied, because the list is cleared before the next run and the comparison needs both
    // attempts.
    const TestSender::Call first = m_sender.calls.at(1);

    // The integrator may hold it: the next run hands over the same key and
    // bytes, marked as a repeat, though the customer changed meanwhile.
    ASSERT_TRUE(m_store->Db().Exec(QStringLiteral(
        "UPDATE BV_CUSTOMER SET ADDR = 'Yeni Adres' WHERE CARDNO = '900000000001'")));
    m_sender.calls.clear();
    run = Run();
    EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
    EXPECT_EQ(run.Tekrar, 1);
    // The open document goes first as a repeat, then the one that was never reached goes in the
    // ordinary way.
    ASSERT_EQ(m_sender.calls.size(), 2);
    EXPECT_TRUE(m_sender.calls.at(0).input.Tekrar);
    EXPECT_EQ(m_sender.calls.at(0).input.BelgeAnahtari, first.input.BelgeAnahtari);
    // A document built anew would carry the changed address; equal bytes show that the stored ones
    // were used.
    EXPECT_EQ(m_sender.calls.at(0).fileBytes, first.fileBytes);
    EXPECT_FALSE(m_sender.calls.at(1).input.Tekrar);
    EXPECT_EQ(SendEinv(b), 2);
    EXPECT_EQ(SendEinv(c), 2);
    EXPECT_TRUE(Log().contains(QLatin1String("goes to PostaKutusuEArsivGonder again")));
    EXPECT_TRUE(QDir(EBelgeKlasoru() + QStringLiteral("/Defter")).entryList(QDir::Files).isEmpty());
}

TEST_P(EDocumentRunTest, AFailedWriteBackIsLoggedAndTheAcceptedDocumentGoesAsARepeat)
{
    const int ref = Add(QStringLiteral("BRA2026000000001"));
    // The answer arrives, but the statement that marks the document fails.
    m_sender.during = [this] { m_store->Db().FailStatementForTesting(1); };
    // The hook fires inside the call, so the failure it arms meets the run's own write after the
    // answer.
    TEBelgeCalismasi run = Run();
    // Unlike a transport error, a failed write-back doesn't end the run; it is counted and the run
    // goes on.
    EXPECT_TRUE(run.Bitti);
    EXPECT_EQ(run.GeriYazmaHatasi, 1);
    EXPECT_EQ(SendEinv(ref), 0);
    EXPECT_TRUE(Log().contains(QLatin1String("could not be written back"))) << Log().toStdString();

    // Whatever happens to the program meanwhile, the record is on the disk.
    TGonderimDefteri ledger(EBelgeKlasoru());
    QString error;
    // A second ledger object on the same folder reads the records from the disk, not from the
    // run's memory.
    ASSERT_TRUE(ledger.Ac(error)) << error.toStdString();
    ASSERT_EQ(ledger.Kayitlar().size(), 1);
    EXPECT_EQ(ledger.Kayitlar().first().LogicalRef, ref);
    // One attempt so far; the count is what a record keeps besides its key, its row and its bytes.
    EXPECT_EQ(ledger.Kayitlar().first().Deneme, 1);

    // Left in place, the hook would make the next write-back fail too.
    m_sender.during = nullptr;
    run = Run();
    ASSERT_EQ(m_sender.calls.size(), 2);
    EXPECT_TRUE(m_sender.calls.at(1).input.Tekrar);
    EXPECT_EQ(m_sender.calls.at(1).fileBytes, m_sender.calls.at(0).fileBytes);
    EXPECT_EQ(SendEinv(ref), 2);

    // A record whose document was marked while its removal was lost goes at the next run.
    TGonderimKaydi stale;
    // A well-formed key that belongs to no call here. The record points at a row already marked 2,
    // so the next run has nothing to send for it and has to drop it.
    stale.BelgeAnahtari = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    stale.LogicalRef = ref;
    stale.Baytlar = "x";
    ASSERT_TRUE(ledger.Kaydet(stale, error)) << error.toStdString();
    Run();
    // Read again, since the object still holds what it knew before the run.
    ASSERT_TRUE(ledger.Ac(error));
    EXPECT_TRUE(ledger.Kayitlar().isEmpty());
}

TEST_P(EDocumentRunTest, ATillKilledWhileTheIntegratorHoldsTheDocumentSendsItAgainAsARepeat)
{
    const int ref = Add(QStringLiteral("BRA2026000000001"));
    const ConnectionSettings &db = m_store->Settings();
    // A process of its own is used because only its sudden end loses everything held in memory;
    // the ledger on the disk is what remains.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment, so it doesn't stand among the arguments.
    env.insert(QStringLiteral("RUVO_CHILD_PASSWORD"), db.password);
    child.setProcessEnvironment(env);
    // Errors of the child appear in the test's output, while its standard output stays free for
    // the line read below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child gets this test's folder and store, so its document file and ledger are the ones
    // the next run finds.
    child.start(QDir(QCoreApplication::applicationDirPath())
                    .absoluteFilePath(QStringLiteral("edocument_child")),
                {m_folder.Path(), db.server, db.database, db.user, db.baseFolder});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    // Output may arrive in pieces, so it is gathered until a line is complete. The state is
    // checked as well, or a child that ended early would keep the loop going.
    while (!out.contains("\n") && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        out += child.readAllStandardOutput();
    }
    ASSERT_TRUE(out.startsWith("SENT ")) << out.toStdString();
    // The line is SENT, a space and the key; mid(5) skips the first five characters and trimmed
    // drops the line end.
    const QString key = QString::fromLatin1(out.mid(5).trimmed());
    child.kill(); // the integrator has it; the till dies before its answer
    // The child has to be gone before the row and the file are read, or it might still change
    // them.
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(SendEinv(ref), 0);
    QFile f(File(QStringLiteral("BRA2026000000001")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sent = f.readAll();

    // The next run hands the same key and bytes over as a repeat, once.
    const TEBelgeCalismasi run = Run();
    EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
    ASSERT_EQ(m_sender.calls.size(), 1);
    EXPECT_TRUE(m_sender.calls.first().input.Tekrar);
    EXPECT_EQ(m_sender.calls.first().input.BelgeAnahtari, key);
    EXPECT_EQ(m_sender.calls.first().fileBytes, sent);
    EXPECT_EQ(SendEinv(ref), 2);
    EXPECT_TRUE(QDir(EBelgeKlasoru() + QStringLiteral("/Defter")).entryList(QDir::Files).isEmpty());
    // Once the repeat has been accepted, a further run finds nothing to send.
    Run();
    EXPECT_EQ(m_sender.calls.size(), 1);
}

TEST_P(EDocumentRunTest, AClosingProgramLeavesTheRestForTheNextStart)
{
    const int a = Add(QStringLiteral("BRA2026000000001"));
    const int b = Add(QStringLiteral("BRA2026000000002"));
    // The flag goes up while the first document is with the sender, so the run can notice it only
    // between two documents.
    m_sender.during = [] { boolProgramKapaniyor = true; };
    const TEBelgeCalismasi run = Run();
    // The flag is global and would stop the next run, in this test or a later one.
    boolProgramKapaniyor = false;
    // Stopping for the program's end counts as a normal end of the run, not as an error.
    EXPECT_TRUE(run.Bitti);
    EXPECT_EQ(m_sender.calls.size(), 1);
    EXPECT_EQ(SendEinv(a), 2) << "the answer that came is written back";
    EXPECT_EQ(SendEinv(b), 0);
    // The hook would raise the flag again during the second run and leave it up after the test.
    m_sender.during = nullptr;
    Run();
    EXPECT_EQ(SendEinv(b), 2);
}

TEST_P(EDocumentRunTest, BadDocumentsAreLeftAsTheyAreAndNothingIsLost)
{
    EDocumentStore::Document noCustomer =
        EDocumentStore::Simple(QStringLiteral("BRA2026000000001"));
    // No customer card has this number, so the document can't be built.
    noCustomer.customer = QStringLiteral("999");
    const int a = m_store->AddDocument(noCustomer);
    SetErrDesc(a, QStringLiteral("önceki"));
    // Used as a file name, this number would lead out of the document folder.
    const int b = Add(QStringLiteral("../../BRA2"));
    const int c = Add(QStringLiteral("BRA2026000000003"));

    const TEBelgeCalismasi run = Run();
    EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
    // Both bad documents are passed over and the good one saved after them still goes.
    EXPECT_EQ(run.Atlanan, 2);
    EXPECT_EQ(m_sender.Numbers(), QStringList{QStringLiteral("BRA2026000000003")});
    EXPECT_EQ(SendEinv(a), 0);
    EXPECT_EQ(ErrDesc(a), QStringLiteral("önceki"));
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("BRA2026000000001"))));
    EXPECT_TRUE(Log().contains(QStringLiteral("document %1 has no customer card").arg(a)));
    EXPECT_EQ(SendEinv(b), 0);
    // The two cases differ in the row: the unusable number gets a text the user can read, while
    // the document without a customer keeps its old text and is reported in the log.
    EXPECT_EQ(ErrDesc(b), QStringLiteral("Belge numarası dosya adı olarak kullanılamaz."));
    EXPECT_EQ(QDir(EBelgeKlasoru()).entryList({QStringLiteral("*.xml")}, QDir::Files),
              QStringList{QStringLiteral("BRA2026000000003.xml")});
    EXPECT_EQ(SendEinv(c), 2);
}

TEST_P(EDocumentRunTest, AStyleSheetThatCannotBeEmbeddedEndsTheRun)
{
    const int a = Add(QStringLiteral("BRA2026000000001"));
    const int b = Add(QStringLiteral("BRA2026000000002"));
    TEBelgeAyarlari settings = m_store->Ayarlar();
    // Three ways to fail: no path, a file that doesn't exist and a file that can be read but holds
    // no style sheet.
    for (const QString &path :
         {QString(), QStringLiteral("yok.xslt"), QStringLiteral("/etc/hosts")}) {
        SCOPED_TRACE(path.toStdString());
        // The local copy of the settings is changed, so the store's own path stays as it was.
        settings.EInv.EARCHIVEXSLT = path;
        const TEBelgeCalismasi run = EBelgeleriGonder(m_store->Db(), settings);
        EXPECT_FALSE(run.Bitti);
        // The failure comes before the first document is handed over. It would meet the others in
        // the same way, so the run ends and both keep waiting.
        EXPECT_TRUE(m_sender.calls.isEmpty());
        EXPECT_FALSE(QFile::exists(File(QStringLiteral("BRA2026000000001"))));
        EXPECT_EQ(SendEinv(a), 0);
        EXPECT_EQ(SendEinv(b), 0);
        // The log has to name the cause: the path itself, or the words for an empty one.
        EXPECT_TRUE(Log().contains(path.isEmpty() ? QStringLiteral("path is empty") : path))
            << Log().toStdString();
    }
}

TEST_P(EDocumentRunTest, IzibizOpensItsSessionOnEveryRunAndClosesItWhateverHappens)
{
    // The hooks below count into these locals by reference, so the hooks are good only while this
    // test runs.
    int opened = 0, closed = 0;
    bool loginFails = false;
    TEBelgeGondericileri g = m_sender.All();
    // A failed opening is still counted, which is why opened and closed drift apart further down.
    g.IzibizOturumuAc = [&](QString &error) {
        ++opened;
        if (loginFails)
            error = QStringLiteral("wrong password");
        return !loginFails;
    };
    g.IzibizOturumuKapat = [&] { ++closed; };
    EBelgeGondericileriniKur(g);

    EXPECT_TRUE(Run(1).Bitti); // nothing waits: a session all the same
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    Add(QStringLiteral("BRA2026000000001"));
    // The send breaks off in the middle, the case in which a close at the end of the ordinary path
    // would be missed.
    m_sender.script = {{TGonderimSonucu::AktarimHatasi, QStringLiteral("timeout")}};
    EXPECT_FALSE(Run(1).Bitti);
    EXPECT_EQ(closed, 2) << "closed after the run ended early too";

    // The document from the broken run still waits, so an empty call list shows that the failed
    // login kept it back.
    loginFails = true;
    m_sender.calls.clear();
    const TEBelgeCalismasi run = Run(1);
    EXPECT_FALSE(run.Bitti);
    EXPECT_TRUE(run.Hata.contains(QLatin1String("wrong password")));
    // Three openings: the run with nothing waiting, the one that broke off and the failed login.
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 2) << "a failed login has no logout";
    EXPECT_TRUE(m_sender.calls.isEmpty());

    // Other integrators open no Izibiz session.
    loginFails = false;
    // The waiting document goes out through integrator 4 without another opening.
    Run(4);
    EXPECT_EQ(opened, 3);
}

TEST_P(EDocumentRunTest, TheTimerRunsTheGateThenTheRunOnItsOwnConnection)
{
    // The worker connects by itself with these settings and doesn't use the test's connection.
    SetLocalConnectionSettings(m_store->Settings());
    // The gate compares the computer's name with a setting, so the name is fixed instead of taken
    // from the machine.
    HostInfo::SetComputerNameForTesting(QStringLiteral("KASA1"));
    VeriAlisverisiIscileriniKur();
    SessionValues &s = Session();
    const TEBelgeAyarlari a = m_store->Ayarlar();
    s.EInv = a.EInv;
    s.EntegratorTipi = 4;
    s.KSCODE = QStringLiteral("01");
    // Marks the stored password as readable, which should bring the warning checked at the end;
    // the value itself is set to a text that is easy to search for.
    s.EInvSifresiAcikMetin = true;
    s.EInv.USERPWD = QStringLiteral("gizliSifre42");

    // The till's name is the computer's name, followed by a dot and the task number unless that is
    // 0. With blanks trimmed, task 3 gives KASA1.3 and task 0 gives KASA1. Only the till named as
    // sending terminal runs, and staged data being applied or a closing program holds it back too.
    const struct
    {
        const char *name;
        const char *task;
        const char *sendingTerminal;
        bool closing;
        bool applying;
        bool runs;
    } cases[] = {
        {"task 3 with blanks", " 3 ", "KASA1.3", false, false, true},
        {"task 3, plain name set", " 3 ", "KASA1", false, false, false},
        {"task 0", "0", "KASA1", false, false, true},
        {"task 0, dotted name set", "0", "KASA1.0", false, false, false},
        {"another till", "0", "KASA2", false, false, false},
        {"applying staged data", "0", "KASA1", false, true, false},
        {"closing", "0", "KASA1", true, false, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new number for each case, from 01 to 07, so an existing file can only come from that
        // case.
        const QString nr = QStringLiteral("BRA20260000000%1").arg(++n, 2, 10, QLatin1Char('0'));
        const int ref = Add(nr);
        KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                       QLatin1String(c.task));
        s.SETINFOTERMINAL = QLatin1String(c.sendingTerminal);
        PublishSession();
        // Raised just before the tick and lowered right after it, because both flags are global.
        boolVeriIsleniyor = c.applying;
        boolProgramKapaniyor = c.closing;
        {
            // The module lives in an inner block, so it is gone before the flags are lowered and
            // the next case begins.
            TDM dm;
            dm.TimerVeriGonderEArsivTimer();
            // The run happens in a worker, so the row and the file may be read only once the
            // worker count is back to 0.
            ASSERT_TRUE(Until([&] { return dm.CalisanIsciSayisi() == 0; }));
            QCoreApplication::processEvents();
            // The timer comes on again even when the gate refused the run; otherwise one refusal
            // would end sending for good. A closing program leaves it off.
            EXPECT_EQ(dm.TimerVeriGonderEArsiv->isActive(), !c.closing) << "switched on again";
        }
        boolVeriIsleniyor = false;
        boolProgramKapaniyor = false;
        EXPECT_EQ(QFile::exists(File(nr)), c.runs);
        EXPECT_EQ(SendEinv(ref), c.runs ? 2 : 0);
        // Documents of refused cases still wait and would be sent by the next case that runs.
        ASSERT_TRUE(m_store->Db().Exec(QStringLiteral("UPDATE BV_STFICHE SET SENDEINV = 2")));
    }
    // The stored password is in the clear: the log says so, without it.
    EXPECT_GE(Log().count(QLatin1String("stored unciphered")), 1) << Log().toStdString();
    // The warning has to do without the value it warns about.
    EXPECT_FALSE(Log().contains(QLatin1String("gizliSifre42")));
}

TEST(EDocumentTimer, OnlyTheEArchiveFlagSwitchesTheTimerOn)
{
    TempProgramFolder folder;
    SessionValues &s = Session();
    // The mode and the integrator are the same in all four cases, so the two flags alone make the
    // difference.
    s.EFaturaGonderimModu = QStringLiteral("KAGIT");
    s.EntegratorTipi = 4;
    const struct
    {
        bool archive, invoice, on;
    } cases[] = {
        {false, true, false}, {true, false, true}, {true, true, true}, {false, false, false}};
    for (const auto &c : cases) {
        s.EArsivGonderimAcik = c.archive;
        s.EFaturaGonderimAcik = c.invoice;
        // A new module per case, so a timer switched on before can't carry over.
        TDM dm;
        dm.GonderimZamanlayicilariniAc();
        // The invoice flag alone leaves the timer off, and beside the archive flag it changes
        // nothing.
        EXPECT_EQ(dm.TimerVeriGonderEArsiv->isActive(), c.on) << c.archive << c.invoice;
    }
    s = SessionValues();
}

RUVO_ENGINE_TEST_SUITE(EDocumentRunTest);

// The demo till made for e-archive sending, started as the program starts it:
// the settings of BV_EINVPARAMS switch the timer on, and its tick builds the
// sale the save left waiting.
TEST(EDocumentDemoTill, TheLoadedSettingsSwitchTheTimerOnAndItsTickBuildsTheSale)
{
    TempProgramFolder folder;
    ScriptedMessages messages;
    Session() = SessionValues();
    QString error;
    // The store is made on the disk first and the program is started from it afterwards, so the
    // settings really come from the database.
    ASSERT_TRUE(CreateDemoStore(folder.Path(), true, error)) << error.toStdString();
    ASSERT_TRUE(AddEArchiveSettings(folder.Path(), error)) << error.toStdString();
    {
        // The block closes this connection before the program opens its own.
        ConnectionSettings cs;
        cs.server = QStringLiteral("sqlite:Store.db");
        cs.baseFolder = folder.Path();
        std::unique_ptr<Database> db = Database::Connect(cs, error);
        ASSERT_TRUE(db) << error.toStdString();
        // Receives the key of the new head row, which the line below it needs as STFICHEREF.
        QList<qint64> keys;
        // An uncancelled sale of kind 2 with SENDEINV 0, so it waits as an e-archive document. The
        // total of 15 includes 8 percent VAT: 15 / 1.08 is 13.89, and 1.11 makes up the rest.
        const QVariantMap head{{"TYPE_", 0},
                               {"FICHETYPE", 2},
                               {"CANCELLED", 0},
                               {"SENDEINV", 0},
                               {"CUSTCARDNO", "900000000002"},
                               {"RECEIPTNR", "BRA2026000000001"},
                               {"CONTROLGUID", QUuid::createUuid().toString().toUpper()},
                               {"DATE_", QDateTime(QDate(2026, 3, 5), QTime(10, 0))},
                               {"VATAMNT", 1.11},
                               {"VATMATRAH", 13.89},
                               {"NETTOTAL", 15}};
        ASSERT_TRUE(InsertRows(*db, QStringLiteral("BV_STFICHE"), head.keys(), {head.values()},
                               error, &keys))
            << error.toStdString();
        // One piece at 15 with the same VAT figures as the head, so the line adds up to the
        // document's totals.
        const QVariantMap line{{"STFICHEREF", keys.value(0)},
                               {"LINETYPE", 0},
                               {"ITEMREF", 1},
                               {"UNITCODE", "ADET"},
                               {"VAT", 8},
                               {"NETAMOUNT", 1},
                               {"PRICE", 15},
                               {"TOTAL", 15},
                               {"VATAMNT", 1.11},
                               {"VATMATRAH", 13.89}};
        ASSERT_TRUE(
            InsertRows(*db, QStringLiteral("BV_STLINE"), line.keys(), {line.values()}, error))
            << error.toStdString();
    }

    ASSERT_TRUE(LoadDbConnSettings()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    // Runs on every way out from here on, a failed ASSERT included. The module is deleted first,
    // before the worker bodies, senders and session it relies on are reset.
    const auto release = qScopeGuard([] {
        delete TDM::Instance();
        VeriAlisverisiGovdeleri() = TVeriAlisverisiGovdeleri();
        EBelgeGondericileriniKur({});
        Session() = SessionValues();
        PublishSession();
    });
    TDM *dm = TDM::Instance();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(Session().EArsivGonderimAcik);
    EXPECT_EQ(Session().EntegratorTipi, 4);
    EXPECT_TRUE(dm->TimerVeriGonderEArsiv->isActive());
    VeriAlisverisiIscileriniKur();

    // Calls the timer's handler directly instead of waiting for its interval, then waits until the
    // worker is done; false means that took longer than 30 seconds.
    const auto tick = [dm] {
        dm->TimerVeriGonderEArsivTimer();
        return Until([dm] { return dm->CalisanIsciSayisi() == 0; });
    };
    // Reads over the program's own connection. The sale added above is the row expected, so the
    // query names no document.
    const auto sendEinv = [] {
        Query q(*LocalConnection());
        q.OpenSql(QStringLiteral("SELECT SENDEINV FROM BV_STFICHE"));
        return q.FieldByName(QStringLiteral("SENDEINV")).AsInteger();
    };
    // The first tick comes before any sender is installed: the file gets built, but the sale keeps
    // waiting.
    ASSERT_TRUE(tick());
    const QString file = folder.File(QStringLiteral("EBelge/BRA2026000000001.xml"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_VALID_UBL(file);
    EXPECT_EQ(sendEinv(), 0) << "no client of the postbox service yet";

    // With a sender in place, the next tick finds the same sale again and completes it.
    TestSender sender;
    EBelgeGondericileriniKur(sender.All());
    ASSERT_TRUE(tick());
    ASSERT_EQ(sender.calls.size(), 1);
    EXPECT_EQ(sender.calls.first().sender, QStringLiteral("PostaKutusuEArsivGonder"));
    EXPECT_EQ(sendEinv(), 2);
}
