/*
 * Copies store documents into the CLNT_ tables of a head-office database and checks both sides,
 * with ISSEND in the store recording what is done. Belge, Satir, Odeme and Seri write a document;
 * Gonder runs one copy over m_run with the settings MerkezKur put in the session; Deger, Kopyalar
 * and Say read the outcome. A copy is matched to its document by CONTROLGUID, because the two
 * databases number their rows independently. Several tests disturb a run with a refused line, a
 * stopped server, an open save or a second sender, and expect one copy per document in the end.
 * The last two start the copy through its worker entry and the data module's timer.
 */
#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DataModule.h"
#include "ExchangeWorkers.h"
#include "HeadOfficeCopy.h"
#include "PrivateCluster.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "Startup.h"
#include "StoreCreator.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

// The store runs on each engine; the head office is the PostgreSQL server of
// the test run when there is one (SQLite otherwise), in a database of its own.
class HeadOfficeCopy : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Store();
        m_ho = std::make_unique<TestDatabase>(
            PgVar() ? QStringLiteral("psql") : QStringLiteral("sqlite"), QStringLiteral("ruvo_ho"));
        ASSERT_TRUE(m_ho->Ok()) << m_ho->Error().toStdString();
        QString error;
        ASSERT_TRUE(CreateSchema(m_ho->Db(), SchemaSet::HeadOffice, false, error))
            << error.toStdString();
        // Has to come before any Gonder, which takes no target of its own and goes to the head
        // office the session names.
        MerkezKur(m_ho->Settings());
        // The copy runs on this connection while the tests write through Store(), so it sees just
        // what has been committed.
        m_run = StoreConnection();
        ASSERT_TRUE(m_run);
    }
    void TearDown() override
    {
        // A test's hook may hold references to locals of its body, which are gone by now.
        MerkezKopyasiSonrasiKancaKur(nullptr);
        // The pointer does not own its connection, and the one a test registered may already be
        // destroyed, so it is dropped before anything can use it.
        SetLocalConnection(nullptr);
        // Both flags are global and keep the copy from running, so one left set would silence
        // later tests.
        boolProgramKapaniyor = false;
        boolVeriIsleniyor = false;
        // Closes the extra store connection before the base class takes the store down.
        m_run.reset();
        Session() = SessionValues{};
        PublishSession();
        // Released after the session has stopped naming this database.
        m_ho.reset();
        EngineTest::TearDown();
    }
    // A variable that is set but empty counts as not set, and the head office then falls back to
    // SQLite.
    static bool PgVar() { return !qEnvironmentVariableIsEmpty("RUVO_TEST_PG"); }

    static void MerkezKur(const ConnectionSettings &merkez)
    {
        // Starts from a default session, so each call also wipes fields such as SETINFOTERMINAL.
        // Whatever else a test needs in the session must be set afterwards.
        Session() = SessionValues{};
        // These values need not be a working login, but the password must not be blank: a blank
        // one makes the head office count as not defined.
        Session().MerkezSql = {merkez.server, merkez.database, QStringLiteral("ho user"),
                               QStringLiteral("secret")};
        Session().MerkezBaglantiAyarlari = merkez;
        PublishSession();
    }

    // A store connection of its own, as the worker opens one.
    std::unique_ptr<Database> StoreConnection()
    {
        QString error;
        auto db = Database::Connect(Store().Settings(), error);
        // Returns null after recording the failure, so a caller that goes on to use the connection
        // has to assert on it.
        EXPECT_TRUE(db) << error.toStdString();
        return db;
    }

    Database &Merkez() { return m_ho->Db(); }

    MerkezAktarimSonucu Gonder()
    {
        // The settings are fetched anew for each run, so a MerkezKur between two runs redirects
        // the second one.
        return MerkezeFisleriGonder(*m_run, MerkezAktarimAyarlariniAl());
    }

    qint64 Ekle(Database &db, const QString &sql, const SqlParams &params)
    {
        // Gives the generated key of the new row, or 0 together with a recorded failure when the
        // insert does not succeed.
        Query q(db);
        const std::optional<qint64> key = q.InsertReturningKey(sql, params);
        EXPECT_TRUE(key) << sql.toStdString() << ": " << q.LastError().toStdString();
        return key.value_or(0);
    }

    // A document header as the save writes it: not yet copied.
    qint64 Belge(int tip = 0, int iptal = 0, QString guid = QString())
    {
        // The GUID identifies the document in both databases and is unique at the head office, so
        // each document gets a fresh one unless the caller chooses it.
        if (guid.isEmpty())
            guid = QUuid::createUuid().toString().toUpper();
        // Counts from 1 in every test, which is why the first document is expected with FICHENO 1.
        ++m_fisNo;
        // ISSEND 0 makes the document a candidate for the next run. ADDTAXAMOUNT gets a 9 so that
        // a test can show this column is left out of the copy.
        return Ekle(Store(),
                    QStringLiteral(
                        "INSERT INTO BV_STFICHE (CONTROLGUID, FIRMNR, BRANCH, KSCODE, DATE_, "
                        "FICHENO, CASHIERCODE, TYPE_, CANCELLED, STARTTIME, TOTAL, NETTOTAL, "
                        "VATAMNT, ECRUID, ZNO, ISSEND, CREATEDDATE, ADDTAXAMOUNT) VALUES (:G, 1, "
                        "4, 'K01', :D, :N, '0001', :T, :C, '10:11:12', :TOT, :NET, 1.5, 'U1', 7, "
                        "0, :CR, 9)"),
                    {{QStringLiteral("G"), guid},
                     {QStringLiteral("D"), QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30))},
                     {QStringLiteral("N"), m_fisNo},
                     {QStringLiteral("T"), tip},
                     {QStringLiteral("C"), iptal},
                     {QStringLiteral("TOT"), 120.5},
                     {QStringLiteral("NET"), 100.25},
                     {QStringLiteral("CR"), QDateTime(QDate(2026, 3, 1), QTime(9, 16))}});
    }
    // Writes a line at a unit price of 2.5, so an amount of 3 is stored with a total of 7.5. An
    // ilgili of 0 means no related line. SALEITEMID 123456789012 does not fit in 32 bits, so a
    // copy that narrowed it would be noticed.
    qint64 Satir(qint64 fis, int tip, double miktar, qint64 ilgili = 0)
    {
        return Ekle(Store(),
                    QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, "
                                   "BARCODE, AMOUNT, PRICE, TOTAL, RELATEDLINEREF, SALEITEMID, "
                                   "SHIPDATE) VALUES (:F, :T, 11, '869', :A, 2.5, :TOT, :R, "
                                   "123456789012, :S)"),
                    {{QStringLiteral("F"), fis},
                     {QStringLiteral("T"), tip},
                     {QStringLiteral("A"), miktar},
                     {QStringLiteral("TOT"), miktar * 2.5},
                     {QStringLiteral("R"), ilgili},
                     {QStringLiteral("S"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))}});
    }
    // Without taksit the authorisation code and the instalment count both stay null; with 3 they
    // become "A77" and 3. SLIPDTL always has a text here, so its absence from the copy means
    // something.
    qint64 Odeme(qint64 fis, int tip, double tutar, const QVariant &taksit = QVariant())
    {
        return Ekle(Store(),
                    QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, "
                                   "POSAUTHCODE, POSINSTCNT, TIME_, SLIPDTL) VALUES (:F, :T, "
                                   ":TOT, :AUTH, :INST, '10:12:00', 'slip')"),
                    {{QStringLiteral("F"), fis},
                     {QStringLiteral("T"), tip},
                     {QStringLiteral("TOT"), tutar},
                     {QStringLiteral("AUTH"), taksit.isNull() ? QVariant() : QVariant("A77")},
                     {QStringLiteral("INST"), taksit}});
    }
    // The line key is stored unchecked, which lets a test attach a serial to a line that does not
    // exist.
    void Seri(qint64 fis, qint64 satir, const QString &no)
    {
        Ekle(Store(),
             QStringLiteral("INSERT INTO BV_SLTRANS (TYPE_, STFICHEREF, STLINEREF, ITEMREF, "
                            "SERIALREF, SERIALNO) VALUES (1, :F, :L, 11, 5, :N)"),
             {{QStringLiteral("F"), fis}, {QStringLiteral("L"), satir}, {QStringLiteral("N"), no}});
    }

    // Returns the first cell of the first row, or a null variant when there is no row. The callers
    // turn that null into 0 or an empty text, so a missing row reads the same as a stored 0.
    static QVariant Deger(Database &db, const QString &sql, const SqlParams &params = {})
    {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(sql, params)) << sql.toStdString() << q.LastError().toStdString();
        return q.RecordCount() ? q.FieldByIndex(0).Value() : QVariant();
    }
    int Gonderildi(qint64 fis)
    {
        return Deger(Store(), QStringLiteral("SELECT ISSEND FROM BV_STFICHE WHERE LOGICALREF = :R"),
                     {{QStringLiteral("R"), fis}})
            .toInt();
    }
    QString Guid(qint64 fis)
    {
        return Deger(Store(),
                     QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE LOGICALREF = :R"),
                     {{QStringLiteral("R"), fis}})
            .toString();
    }
    // The head-office copies of a store document: how many headers, and the key of one.
    int Kopyalar(qint64 fis)
    {
        // Counting instead of testing for existence lets a second copy show up as 2.
        return Deger(Merkez(),
                     QStringLiteral("SELECT COUNT(*) FROM CLNT_STFICHE WHERE CONTROLGUID = :G"),
                     {{QStringLiteral("G"), Guid(fis)}})
            .toInt();
    }
    // Gives 0 when the document has no copy, so check Kopyalar first where that difference
    // matters.
    qint64 MerkezAnahtari(qint64 fis)
    {
        return Deger(Merkez(),
                     QStringLiteral("SELECT LOGICALREF FROM CLNT_STFICHE WHERE CONTROLGUID = :G"),
                     {{QStringLiteral("G"), Guid(fis)}})
            .toLongLong();
    }
    // Takes the head office's key, not the store's. The table name is joined into the text because
    // SQL parameters stand for values, not for table names.
    int Say(const QString &table, qint64 merkezFis)
    {
        return Deger(Merkez(),
                     QStringLiteral("SELECT COUNT(*) FROM ") + table +
                         QStringLiteral(" WHERE STFICHEREF = :R"),
                     {{QStringLiteral("R"), merkezFis}})
            .toInt();
    }

    std::unique_ptr<TestDatabase> m_ho;
    std::unique_ptr<Database> m_run;
    int m_fisNo = 0;
};

TEST_P(HeadOfficeCopy, ADocumentReachesTheHeadOfficeWholeAndIsMarked)
{
    const qint64 fis = Belge();
    // A discount line before its sale line, the sale line, a discount after it,
    // and a line pointing at a line of no document of this store.
    const qint64 onceki = Satir(fis, 2, 1);
    const qint64 satis = Satir(fis, 0, 3);
    const qint64 sonraki = Satir(fis, 2, 1, satis);
    // Needs an update, since the discount was stored before the sale line had a key to point at.
    Store().Exec(QStringLiteral("UPDATE BV_STLINE SET RELATEDLINEREF = :S WHERE LOGICALREF = :L"),
                 {{QStringLiteral("S"), satis}, {QStringLiteral("L"), onceki}});
    const qint64 yabanci = Satir(fis, 0, 1, 99999);
    const qint64 seriSatiri = Satir(fis, 0, 1);
    // Belongs to the fifth line stored, so its copy must refer to keys[4].
    Seri(fis, seriSatiri, QStringLiteral("SN-1"));
    Seri(fis, 88888, QStringLiteral("SN-ORPHAN")); // a line that is not the document's
    Odeme(fis, 0, 50);
    Odeme(fis, 1, 70.5, 3);

    const MerkezAktarimSonucu s = Gonder();
    ASSERT_FALSE(s.hataOldu) << s.hata.toStdString();
    // Copying and marking are counted apart because they happen in different databases, and a copy
    // can succeed while its mark has to wait.
    EXPECT_EQ(s.kopyalanan, 1);
    EXPECT_EQ(s.isaretlenen, 1);
    EXPECT_EQ(Gonderildi(fis), 1);
    ASSERT_EQ(Kopyalar(fis), 1);

    // The copy has a key of its own, and every read below goes by it.
    const qint64 ho = MerkezAnahtari(fis);
    Query h(Merkez());
    ASSERT_TRUE(h.OpenSql(QStringLiteral("SELECT * FROM CLNT_STFICHE WHERE LOGICALREF = :R"),
                          {{QStringLiteral("R"), ho}}));
    EXPECT_EQ(h.FieldByName(QStringLiteral("FICHENO")).AsInteger(), 1);
    EXPECT_EQ(h.FieldByName(QStringLiteral("KSCODE")).AsString(), QStringLiteral("K01"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("BRANCH")).AsInteger(), 4);
    EXPECT_DOUBLE_EQ(h.FieldByName(QStringLiteral("NETTOTAL")).AsFloat(), 100.25);
    EXPECT_EQ(h.FieldByName(QStringLiteral("STARTTIME")).AsString(), QStringLiteral("10:11:12"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("ECRUID")).AsString(), QStringLiteral("U1"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("ZNO")).AsInteger(), 7);
    EXPECT_EQ(h.FieldByName(QStringLiteral("DATE_")).Value().toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30)));
    // The copy's own: the till's now, not yet transferred; what the Part does not
    // list stays empty.
    EXPECT_EQ(h.FieldByName(QStringLiteral("CREATEDDATE")).Value().toDateTime(), m_clock.Now());
    // The store's CREATEDDATE was 09:16, so the check above would fail had it been carried over
    // like DATE_.
    EXPECT_EQ(h.FieldByName(QStringLiteral("TRANSFERED")).AsInteger(), 0);
    // Tells a stored 0 from an empty column, which the number alone might not.
    EXPECT_FALSE(h.FieldByName(QStringLiteral("TRANSFERED")).Value().isNull());
    // The store holds 9 and 0 in these two columns, so nulls here mean they were not carried over.
    EXPECT_TRUE(h.FieldByName(QStringLiteral("ADDTAXAMOUNT")).Value().isNull());
    EXPECT_TRUE(h.FieldByName(QStringLiteral("ISSEND")).Value().isNull());

    Query l(Merkez());
    ASSERT_TRUE(l.OpenSql(QStringLiteral("SELECT LOGICALREF, RELATEDLINEREF, LINETYPE, AMOUNT, "
                                         "RETAMOUNT, SALEITEMID, SHIPDATE FROM CLNT_STLINE "
                                         "WHERE STFICHEREF = :R ORDER BY LOGICALREF"),
                          {{QStringLiteral("R"), ho}}));
    // Fatal, because the checks below index the collected keys up to 4.
    ASSERT_EQ(l.RecordCount(), 5);
    QList<qint64> keys;
    QList<qint64> related;
    for (l.First(); !l.Eof(); l.Next()) {
        keys << l.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt();
        related << l.FieldByName(QStringLiteral("RELATEDLINEREF")).AsLargeInt();
        EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("RETAMOUNT")).AsFloat(), 0);
        EXPECT_EQ(l.FieldByName(QStringLiteral("SALEITEMID")).AsLargeInt(), 123456789012LL);
        EXPECT_EQ(l.FieldByName(QStringLiteral("SHIPDATE")).Value().toDateTime(),
                  QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    }
    // Store order; the earlier discount points at a later line (0), the later
    // one at its sale line's copy, the stranger at nothing.
    EXPECT_EQ(related, (QList<qint64>{0, 0, keys[1], 0, 0}));
    // The loop above left the cursor at the end, so it goes back before single rows are read.
    l.First();
    EXPECT_EQ(l.FieldByName(QStringLiteral("LINETYPE")).AsInteger(), 2);
    l.Next();
    EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("AMOUNT")).AsFloat(), 3);
    Q_UNUSED(sonraki);
    Q_UNUSED(yabanci);

    Query p(Merkez());
    ASSERT_TRUE(p.OpenSql(QStringLiteral("SELECT TYPE_, TOTAL, POSAUTHCODE, POSINSTCNT, TIME_, "
                                         "SLIPDTL FROM CLNT_STPAYMENT WHERE STFICHEREF = :R "
                                         "ORDER BY LOGICALREF"),
                          {{QStringLiteral("R"), ho}}));
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_EQ(p.FieldByName(QStringLiteral("TYPE_")).AsInteger(), 0);
    EXPECT_DOUBLE_EQ(p.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 50);
    EXPECT_EQ(p.FieldByName(QStringLiteral("TIME_")).AsString(), QStringLiteral("10:12:00"));
    EXPECT_TRUE(p.FieldByName(QStringLiteral("SLIPDTL")).Value().isNull()) << "not a copied column";
    p.Next();
    EXPECT_EQ(p.FieldByName(QStringLiteral("POSAUTHCODE")).AsString(), QStringLiteral("A77"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("POSINSTCNT")).AsInteger(), 3);

    Query sl(Merkez());
    ASSERT_TRUE(sl.OpenSql(QStringLiteral("SELECT STLINEREF, SERIALNO, SERIALREF FROM CLNT_SLTRANS "
                                          "WHERE STFICHEREF = :R"),
                           {{QStringLiteral("R"), ho}}));
    ASSERT_EQ(sl.RecordCount(), 1) << "only serials of the document's own lines";
    EXPECT_EQ(sl.FieldByName(QStringLiteral("STLINEREF")).AsLargeInt(), keys[4]);
    EXPECT_EQ(sl.FieldByName(QStringLiteral("SERIALNO")).AsString(), QStringLiteral("SN-1"));
    EXPECT_EQ(sl.FieldByName(QStringLiteral("SERIALREF")).AsInteger(), 5);

    // Nothing is left to do: the next run copies nothing.
    const MerkezAktarimSonucu again = Gonder();
    // The found count is 0 as well: a marked document is no longer a candidate, so the head office
    // is not even asked about it.
    EXPECT_EQ(again.kopyalanan + again.bulunan, 0);
    EXPECT_EQ(Kopyalar(fis), 1);
}

TEST_P(HeadOfficeCopy, WhichDocumentsGoAndInWhatOrder)
{
    // The gider column says whether the document should go. CANCELLED 1 goes but 2 stays behind,
    // type 8 stays while 3 and 7 go, and a bare header is sent like any other.
    const struct
    {
        const char *name;
        int tip;
        int iptal;
        bool gider;
    } cases[] = {{"sale", 0, 0, true},
                 {"cancelled sale", 0, 1, true},
                 {"held sale", 0, 2, false},
                 {"return", 3, 0, true},
                 {"type 7", 7, 0, true},
                 {"type 8", 8, 0, false},
                 {"no lines or payments", 1, 0, true}};
    QList<qint64> refs;
    for (const auto &c : cases) {
        refs << Belge(c.tip, c.iptal);
        // The last case keeps its header alone, to show that the copy does not depend on finding
        // lines or payments.
        if (QLatin1String(c.name) != QLatin1String("no lines or payments")) {
            Odeme(refs.last(), 0, 10);
            Satir(refs.last(), 0, 1);
        }
    }
    const MerkezAktarimSonucu s = Gonder();
    ASSERT_FALSE(s.hataOldu) << s.hata.toStdString();
    for (int i = 0; i < refs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Kopyalar(refs[i]), cases[i].gider ? 1 : 0);
        // A document that is left out stays unmarked too, so it can still be sent if its state
        // changes later.
        EXPECT_EQ(Gonderildi(refs[i]), cases[i].gider ? 1 : 0);
    }
    const qint64 bos = MerkezAnahtari(refs.last());
    EXPECT_EQ(Say(QStringLiteral("CLNT_STLINE"), bos), 0);
    EXPECT_EQ(Say(QStringLiteral("CLNT_STPAYMENT"), bos), 0);

    // 120 more documents go in runs of 50, 50 and 20, the oldest first.
    Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE"));
    QList<qint64> many;
    {
        // Puts the 120 inserts into one commit instead of one each.
        Transaction t(Store());
        for (int i = 0; i < 120; ++i)
            many << Belge();
        ASSERT_TRUE(t.Commit());
    }
    // The closing 0 shows that a run with nothing left succeeds without copying.
    for (const int expected : {50, 50, 20, 0}) {
        SCOPED_TRACE(expected);
        const MerkezAktarimSonucu r = Gonder();
        ASSERT_FALSE(r.hataOldu) << r.hata.toStdString();
        EXPECT_EQ(r.kopyalanan, expected);
        EXPECT_EQ(r.isaretlenen, expected);
        const int sent =
            Deger(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE ISSEND = 1"))
                .toInt();
        // The keys rise in the order of insertion, so after 50 sent documents the highest marked
        // key must be many[49]. Together with the count this rules out gaps. With nothing sent the
        // index would be -1, hence the 0.
        const qint64 last = sent ? many[sent - 1] : 0;
        EXPECT_EQ(Deger(Store(),
                        QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE WHERE ISSEND = 1"))
                      .toLongLong(),
                  last)
            << "the oldest keys are sent first";
    }
}

TEST_P(HeadOfficeCopy, ACopyFoundAtTheHeadOfficeIsOnlyMarked)
{
    // The till was killed after the head office had committed the copy.
    const qint64 fis = Belge();
    Satir(fis, 0, 1);
    // A bare header with the document's GUID stands for the earlier copy. The store's line has no
    // counterpart there, so any line added by the run would be seen.
    Ekle(Merkez(),
         QStringLiteral("INSERT INTO CLNT_STFICHE (CONTROLGUID, FICHENO) VALUES (:G, 77)"),
         {{QStringLiteral("G"), Guid(fis)}});
    const MerkezAktarimSonucu s = Gonder();
    ASSERT_FALSE(s.hataOldu) << s.hata.toStdString();
    // The GUID is looked up before anything is inserted; a hit counts as bulunan, and the run goes
    // straight on to the mark.
    EXPECT_EQ(s.kopyalanan, 0);
    EXPECT_EQ(s.bulunan, 1);
    EXPECT_EQ(Gonderildi(fis), 1);
    EXPECT_EQ(Kopyalar(fis), 1);
    EXPECT_EQ(Say(QStringLiteral("CLNT_STLINE"), MerkezAnahtari(fis)), 0) << "nothing added to it";

    // Even a second insert that slipped past the check finds the unique GUID.
    Query q(Merkez());
    EXPECT_FALSE(
        q.InsertReturningKey(QStringLiteral("INSERT INTO CLNT_STFICHE (CONTROLGUID) VALUES (:G)"),
                             {{QStringLiteral("G"), Guid(fis)}}));
}

TEST_P(HeadOfficeCopy, ASaveInProgressDefersTheMarkToTheNextRun)
{
    const qint64 fis = Belge();
    Satir(fis, 0, 2);
    // The session's connection saves a sale at this moment.
    std::unique_ptr<Database> main = StoreConnection();
    // The copy learns about a save from this registered connection, not from the one it runs on.
    SetLocalConnection(main.get());
    {
        // Nothing is written in it; an open transaction on the session's connection is enough to
        // hold the mark back.
        Transaction save(*main);
        ASSERT_TRUE(save.IsActive());
        const MerkezAktarimSonucu s = Gonder();
        ASSERT_FALSE(s.hataOldu) << s.hata.toStdString();
        // The head office has its copy at this point while the store still says unsent. The next
        // run must therefore find the copy instead of making a second one.
        EXPECT_EQ(s.kopyalanan, 1);
        EXPECT_EQ(s.isaretlenen, 0);
        EXPECT_EQ(s.ertelenen, 1);
        EXPECT_EQ(Gonderildi(fis), 0);
        ASSERT_TRUE(save.Commit());
    }
    // The save has ended, so this run finds the GUID, copies nothing and sets the mark left over.
    const MerkezAktarimSonucu s = Gonder();
    ASSERT_FALSE(s.hataOldu) << s.hata.toStdString();
    EXPECT_EQ(s.kopyalanan, 0);
    EXPECT_EQ(s.bulunan, 1);
    EXPECT_EQ(Gonderildi(fis), 1);
    EXPECT_EQ(Kopyalar(fis), 1);
    EXPECT_EQ(Say(QStringLiteral("CLNT_STLINE"), MerkezAnahtari(fis)), 1);
}

TEST_P(HeadOfficeCopy, AnErrorAtTheHeadOfficeEndsTheRunWithoutAHalfCopy)
{
    // The head office refuses a line of 1,000 or more.
    if (Merkez().GetBackend() == Backend::PostgreSQL)
        ASSERT_TRUE(Merkez().Exec(QStringLiteral("ALTER TABLE CLNT_STLINE ADD CONSTRAINT "
                                                 "CK_AMOUNT CHECK (AMOUNT < 1000)")));
    else
        ASSERT_TRUE(Merkez().Exec(QStringLiteral(
            "CREATE TRIGGER CK_AMOUNT BEFORE INSERT ON CLNT_STLINE WHEN NEW.AMOUNT >= 1000 "
            "BEGIN SELECT RAISE(ABORT, 'CK_AMOUNT'); END")));
    // The third document alone breaks the limit, and it does so with its second line. Its header,
    // payment or first line may already be written by then, so the test shows whether the copy is
    // undone as a whole.
    QList<qint64> refs;
    for (int i = 0; i < 5; ++i) {
        refs << Belge();
        Odeme(refs.last(), 0, 10);
        Satir(refs.last(), 0, 1);
        Satir(refs.last(), 0, i == 2 ? 5000 : 2);
    }
    const MerkezAktarimSonucu s = Gonder();
    EXPECT_TRUE(s.hataOldu);
    EXPECT_EQ(s.kopyalanan, 2);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The first two were complete before the error and stay copied and marked. The last two
        // are valid but come after it, so the run does not reach them.
        EXPECT_EQ(Gonderildi(refs[i]), i < 2 ? 1 : 0);
        EXPECT_EQ(Kopyalar(refs[i]), i < 2 ? 1 : 0);
    }
    // Two documents with two lines and one payment each make 4 and 2. Counting whole tables also
    // catches rows of the third document left without a header.
    EXPECT_EQ(Deger(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_STLINE")).toInt(), 4);
    EXPECT_EQ(Deger(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_STPAYMENT")).toInt(), 2);

    // Once the head office takes it, the next run goes on from the third.
    if (Merkez().GetBackend() == Backend::PostgreSQL)
        ASSERT_TRUE(
            Merkez().Exec(QStringLiteral("ALTER TABLE CLNT_STLINE DROP CONSTRAINT CK_AMOUNT")));
    else
        ASSERT_TRUE(Merkez().Exec(QStringLiteral("DROP TRIGGER CK_AMOUNT")));
    const MerkezAktarimSonucu next = Gonder();
    ASSERT_FALSE(next.hataOldu) << next.hata.toStdString();
    // Documents 3, 4 and 5; the first two carry their mark and are not looked at again.
    EXPECT_EQ(next.kopyalanan, 3);
    for (qint64 fis : refs) {
        EXPECT_EQ(Kopyalar(fis), 1);
        EXPECT_EQ(Say(QStringLiteral("CLNT_STLINE"), MerkezAnahtari(fis)), 2);
    }
}

TEST_P(HeadOfficeCopy, AHeadOfficeThatGoesDownMidRunLosesNothing)
{
    if (!PgVar())
        GTEST_SKIP() << "needs the PostgreSQL binaries of RUVO_TEST_PG";
    // A server of its own, because the test stops it and the one shared by the test run has to
    // stay up for the others.
    PrivateCluster cluster;
    ASSERT_TRUE(cluster.Ready());
    ConnectionSettings cs;
    cs.server = cluster.Server();
    cs.user = QStringLiteral("postgres");
    cs.database = QStringLiteral("postgres");
    QString error;
    std::unique_ptr<Database> ho = Database::Connect(cs, error);
    ASSERT_TRUE(ho) << error.toStdString();
    ASSERT_TRUE(CreateSchema(*ho, SchemaSet::HeadOffice, false, error)) << error.toStdString();
    // Points the session away from the database SetUp made and at this server.
    MerkezKur(cs);

    QList<qint64> refs;
    for (int i = 0; i < 5; ++i) {
        refs << Belge();
        Satir(refs.last(), 0, 1);
        Odeme(refs.last(), 0, 10);
    }
    // The server stops once the second document is committed there.
    int commits = 0;
    // The hook is called after a copy has been committed at the head office. Stopping the server
    // on the second call leaves that document committed there but, at that moment, not yet marked
    // in the store.
    MerkezKopyasiSonrasiKancaKur([&](qint64) {
        if (++commits == 2) {
            EXPECT_TRUE(cluster.Stop());
        }
    });
    const MerkezAktarimSonucu s = Gonder();
    EXPECT_TRUE(s.hataOldu);
    EXPECT_EQ(s.kopyalanan, 2);
    // The mark goes to the store, which is still up, so the second document gets it even though
    // the head office is gone.
    EXPECT_EQ(s.isaretlenen, 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Gonderildi(refs[i]), i < 2 ? 1 : 0) << i;

    // While it is down a run does nothing; once it is back the rest go, each once.
    const MerkezAktarimSonucu down = Gonder();
    EXPECT_TRUE(down.hataOldu);
    EXPECT_EQ(down.kopyalanan, 0);
    ASSERT_TRUE(cluster.Start());
    MerkezKopyasiSonrasiKancaKur(nullptr);
    const MerkezAktarimSonucu back = Gonder();
    ASSERT_FALSE(back.hataOldu) << back.hata.toStdString();
    EXPECT_EQ(back.kopyalanan, 3);
    // The old connection was cut when the server stopped, so the checks need a new one.
    ho = Database::Connect(cs, error);
    ASSERT_TRUE(ho) << error.toStdString();
    EXPECT_EQ(Deger(*ho, QStringLiteral("SELECT COUNT(*) FROM CLNT_STFICHE")).toInt(), 5);
    // As many distinct GUIDs as headers means that none was copied twice.
    EXPECT_EQ(
        Deger(*ho, QStringLiteral("SELECT COUNT(DISTINCT CONTROLGUID) FROM CLNT_STFICHE")).toInt(),
        5);
    EXPECT_EQ(Deger(*ho, QStringLiteral("SELECT COUNT(*) FROM CLNT_STLINE")).toInt(), 5);
    for (qint64 fis : refs)
        EXPECT_EQ(Gonderildi(fis), 1);
}

TEST_P(HeadOfficeCopy, TwoSendTillsByMistakeMakeOneCopyOfEachDocument)
{
    if (Merkez().GetBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need a head-office server";
    // Forty is below the 50 a run takes, so both tills start out with the same list and compete
    // for each document.
    QList<qint64> refs;
    {
        Transaction t(Store());
        for (int i = 0; i < 40; ++i) {
            refs << Belge();
            Satir(refs.last(), 0, 1);
        }
        ASSERT_TRUE(t.Commit());
    }
    // Both threads add to it, so it has to be atomic.
    std::atomic<int> copied{0};
    const auto till = [&] {
        QString error;
        // Each thread opens its own connection, since one connection cannot be shared by two
        // threads working at once.
        std::unique_ptr<Database> own = Database::Connect(Store().Settings(), error);
        ASSERT_TRUE(own) << error.toStdString();
        // Repeated so that a till whose run ends early in a clash with the other gets further
        // tries at the rest.
        for (int run = 0; run < 3; ++run)
            copied += MerkezeFisleriGonder(*own, MerkezAktarimAyarlariniAl()).kopyalanan;
    };
    std::thread a(till), b(till);
    a.join();
    b.join();
    // How the documents are split between the tills is left open; the sum is 40 only if a copy
    // made by one is not counted by the other as well.
    EXPECT_EQ(copied.load(), 40);
    EXPECT_EQ(Deger(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_STFICHE")).toInt(), 40);
    EXPECT_EQ(Deger(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_STLINE")).toInt(), 40);
    for (qint64 fis : refs)
        EXPECT_EQ(Gonderildi(fis), 1);
}

TEST_P(HeadOfficeCopy, OnlyTheSendTillCopiesAndOnlyWhenNothingElseRuns)
{
    // The worker entry opens its own store connection from these settings; the fixture's
    // connections are not handed to it.
    SetLocalConnectionSettings(Store().Settings());
    // The copy runs when the configured sender equals this terminal's name. Computer POS1 is
    // "POS1" with task 0 and "POS1.3" with task 3, so a sender of "POS1" does not match task 3,
    // and "pos1" fails on letter case. The last three rows have a matching name and are held back
    // by one other condition each.
    const struct
    {
        const char *name;
        const char *gorev;
        const char *gonderen;
        bool kapaniyor;
        bool isleniyor;
        bool merkezTanimli;
        bool kopyalar;
    } cases[] = {
        {"task 0 names the computer alone", "0", "POS1", false, false, true, true},
        {"task 3 adds it", "3", "POS1.3", false, false, true, true},
        {"task 3, another till sends", "3", "POS1", false, false, true, false},
        {"task 0, the name is exact", "0", "pos1", false, false, true, false},
        {"closing", "0", "POS1", true, false, true, false},
        {"staged data being applied", "0", "POS1", false, true, true, false},
        {"no head office", "0", "POS1", false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 fis = Belge();
        KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                       QLatin1String(c.gorev));
        MerkezKur(m_ho->Settings());
        // Set after MerkezKur, which would wipe it.
        Session().SETINFOTERMINAL = QLatin1String(c.gonderen);
        // A password of blanks alone counts as no head office defined.
        if (!c.merkezTanimli)
            Session().MerkezSql.SQLUSERPWD = QStringLiteral("  ");
        PublishSession();
        boolProgramKapaniyor = c.kapaniyor;
        boolVeriIsleniyor = c.isleniyor;
        // True in every case: having nothing to do here is a normal outcome, and just the copy
        // count tells whether the run went through.
        EXPECT_TRUE(MerkezVeritabaninaAktar(
            TerminalAdiOlustur(QStringLiteral("POS1"), IstemciGorevNumarasi())));
        boolProgramKapaniyor = false;
        boolVeriIsleniyor = false;
        EXPECT_EQ(Kopyalar(fis), c.kopyalar ? 1 : 0);
        EXPECT_EQ(Gonderildi(fis), c.kopyalar ? 1 : 0);
        // Marks whatever this case held back, so the next case does not send it along with its own
        // document.
        Store().Exec(QStringLiteral("UPDATE BV_STFICHE SET ISSEND = 1"));
    }

    // A store that does not answer is the one failure the run reports.
    Session().SETINFOTERMINAL = QStringLiteral("POS1");
    PublishSession();
    ConnectionSettings gone;
    // SQLite creates a missing file but not a missing folder, so this store cannot be opened.
    gone.server = QStringLiteral("sqlite:no/such/folder/store.db");
    gone.baseFolder = m_folder.Path();
    SetLocalConnectionSettings(gone);
    // The session still has the blank password from the last case, which gave true there. False
    // now shows that the store is opened before the head office is considered.
    EXPECT_FALSE(MerkezVeritabaninaAktar(QStringLiteral("POS1")));
    // Undone here, since this fixture's TearDown does not reset these settings.
    SetLocalConnectionSettings({});
}

TEST_P(HeadOfficeCopy, TheDataModuleTimerRunsTheCopyAndSwitchesItselfOnAgain)
{
    SetLocalConnectionSettings(Store().Settings());
    // Written before the terminal's name is read, because the name depends on the task number.
    KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                   QStringLiteral("0"));
    Session().SETINFOTERMINAL = BuTerminalinAdi();
    PublishSession();
    const qint64 fis = Belge();
    Satir(fis, 0, 1);
    // Installs the worker bodies the data module's timers start; the test puts the defaults back
    // at its end.
    VeriAlisverisiIscileriniKur();
    {
        TDM dm;
        dm.GonderimZamanlayicilariniAc();
        ASSERT_TRUE(dm.TimerVeriGonderMerkezDB->isActive());
        // Calls the handler directly instead of waiting for the interval to pass.
        dm.TimerVeriGonderMerkezDBTimer();
        // With the timer off, a second run cannot start on top of one that takes longer than the
        // interval.
        EXPECT_FALSE(dm.TimerVeriGonderMerkezDB->isActive()) << "off while the run goes on";
        QElapsedTimer waited;
        waited.start();
        // Waits for both the worker to end and the timer to come back, as the two need not happen
        // at the same moment. Events are pumped because the end of the run is handled on this
        // thread, and the 30-second limit turns a hang into a failed check.
        while ((dm.CalisanIsciSayisi() > 0 || !dm.TimerVeriGonderMerkezDB->isActive()) &&
               waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(dm.TimerVeriGonderMerkezDB->isActive()) << "on again after the run";
        // The timer is active again at this point; stopping it keeps another run from starting
        // while the module is being destroyed.
        dm.ZamanlayicilariDurdur();
    }
    // Done after the block has destroyed the data module, so no timer can still call a body that
    // was removed.
    VeriAlisverisiGovdeleri() = TVeriAlisverisiGovdeleri();
    EXPECT_EQ(Kopyalar(fis), 1);
    EXPECT_EQ(Gonderildi(fis), 1);
    SetLocalConnectionSettings({});
}

RUVO_ENGINE_TEST_SUITE(HeadOfficeCopy);

} // namespace
