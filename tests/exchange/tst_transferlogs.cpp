#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QTimeEdit>
#include <QUuid>

#include "Connections.h"
#include "FakeIntegrationService.h"
#include "GridRowPainter.h"
#include "GridView.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "TransferLogs.h"
#include "UnitEArchiveLogViewer.h"
#include "UnitFicheLogViewer.h"
#include "WaitPanel.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

// The transfer report screens: documents, their payments and the cash and
// current-account slips of a period with their ERP transfer state on both
// engines, the error texts from the stand-in of the integration web service,
// and the e-document sending state.

namespace {

// Builds a recognisable GUID from a number, in the text form of the current engine. The number is
// padded to twelve decimal digits, so G(11) ends in 000000000011. Because of the fixed width no
// GUID is a substring of another, which the checks on the request text rely on.
QString G(int n)
{
    return Dialect::GuidText(
        QUuid(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0'))));
}

class TransferLogs : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base setup has to come first, as Store() is handed on here. The service must also be
        // running before its address is put into the session, and PublishSession() follows once
        // the session is filled.
        SetLocalConnection(&Store());
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        Session().WEBSERVICEADDR = m_service.Address();
        PublishSession();
        // The panel callbacks write into m_panel: the text when it opens, the closing word when it
        // closes. The service that was installed before is kept for TearDown.
        m_panelOncesi = BeklemePaneliServisiniKur(
            {[this](const QString &text, bool) { m_panel << text; },
             [this] { m_panel << QStringLiteral("kapandı"); }, nullptr, nullptr});
    }
    void TearDown() override
    {
        // The installed callbacks capture this fixture, so they must be replaced before it is
        // destroyed. The connection and the session are reset as well, so that nothing of this
        // test leaks into the next one.
        BeklemePaneliServisiniKur(m_panelOncesi);
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // Inserts one row and returns its generated key. Column names and placeholders are collected
    // in one pass over the map, so they stay paired whatever order the map gives. A failed insert
    // is reported as a non-fatal failure and yields 0, because GoogleTest allows ASSERT macros
    // only in functions returning void.
    qint64 Insert(const char *table, const QVariantMap &values)
    {
        QStringList columns, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QLatin1Char(':') + it.key();
        }
        Query q(Store());
        const auto key =
            q.InsertReturningKey(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(QLatin1String(table), columns.join(QLatin1Char(',')),
                                          marks.join(QLatin1Char(','))),
                                 values);
        EXPECT_TRUE(key.has_value()) << table << " " << q.LastError().toStdString();
        return key.value_or(0);
    }
    // Defaults to 5 March 2026 at 10:00, inside the day that Filtre() asks for. Passing day 4 puts
    // a record just outside it.
    static QDateTime Gun(int hour = 10, int day = 5)
    {
        return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
    }
    // Adds a document. logoRef carries the ERP state the tests work with: a positive reference is
    // sent, 0 refused, -1 a document without lines, and an empty variant is stored as NULL for
    // never tried. sendEinv and einvError matter only to the e-archive list.
    qint64 Belge(int type, const QVariant &logoRef, int guid, int cancelled = 0, int ficheType = 1,
                 const QDateTime &date = Gun(), const QVariant &sendEinv = 1,
                 const char *einvError = "")
    {
        return Insert("BV_STFICHE", {{"TYPE_", type},
                                     {"FICHETYPE", ficheType},
                                     {"CANCELLED", cancelled},
                                     {"LOGOFICHEREF", logoRef},
                                     {"CONTROLGUID", G(guid)},
                                     {"NETTOTAL", 100.0 + guid},
                                     {"CUSTCARDNO", "C1"},
                                     {"STOPTIME", "10:15:00"},
                                     {"CASHIERCODE", "7"},
                                     {"KSCODE", "12"},
                                     {"RECEIPTNR", QStringLiteral("R%1").arg(guid)},
                                     {"SENDEINV", sendEinv},
                                     {"EINVERRDESC", einvError},
                                     {"DATE_", date}});
    }
    // Adds a payment to the document whose key is given. With sendErp 0 the row must not show up
    // in the report at all, whatever its logoRef.
    void Odeme(qint64 doc, int paymentType, const QVariant &logoRef, int guid, int sendErp = 1)
    {
        Insert("BV_STPAYMENT", {{"STFICHEREF", doc},
                                {"TYPE_", 0},
                                {"PAYMENTTYPE", paymentType},
                                {"SENDERP", sendErp},
                                {"LOGOFICHEREF", logoRef},
                                {"CONTROLGUID", G(guid)},
                                {"TOTAL", 10.0},
                                {"TIME_", "10:16:00"},
                                {"RECEIPTNR", "M1"},
                                {"DATE_", Gun()}});
    }
    // Adds a slip, which has no parent document. It is dated exactly midnight, the first instant
    // of the period, so the lower bound has to be inclusive for it to be found. CLIENTREF 55 leads
    // to the customer with the same LOGOCLREF.
    void Fis(int type, int paymentType, const QVariant &logoRef, int guid, double total = 10,
             double rate = 0)
    {
        Insert("BV_CLFICHE", {{"TYPE_", type},
                              {"PAYMENTTYPE", paymentType},
                              {"LOGOFICHEREF", logoRef},
                              {"CONTROLGUID", G(guid)},
                              {"TOTAL", total},
                              {"TRANSCURRRATE", rate},
                              {"CLIENTREF", 55},
                              {"TIME", "11:00:00"},
                              {"DATE_", QDateTime(QDate(2026, 3, 5), QTime(0, 0))}});
    }

    // A sent sale with its installment plan, a refused return, a document
    // without lines (-1), one never tried; payments and slips of every kind.
    void Donem()
    {
        // The two customers are reached in different ways: C1 by the card number on the documents,
        // C2 by its LOGOCLREF on the slips.
        Insert("BV_CUSTOMER", {{"CARDNO", "C1"}, {"NAME_", "Ali"}, {"SURNAME", "Veli"}});
        Insert("BV_CUSTOMER",
               {{"CARDNO", "C2"}, {"NAME_", "Cari"}, {"SURNAME", "Hesap"}, {"LOGOCLREF", 55}});
        const qint64 sent = Belge(0, 501, 1);
        // Only the CASHTYPE 6 line counts as an installment. The 99 in the next line is there to
        // show that other types are left out, so the report must give 40 and not 139.
        Insert("BV_PAYTRANS", {{"STFICHEREF", sent}, {"CASHTYPE", 6}, {"TOTAL", 40.0}});
        Insert("BV_PAYTRANS", {{"STFICHEREF", sent}, {"CASHTYPE", 1}, {"TOTAL", 99.0}});
        const qint64 refused = Belge(2, 0, 2);
        Belge(0, -1, 3);
        Belge(0, {}, 4);
        Belge(0, 0, 5, 1);                          // cancelled
        Belge(11, 0, 6);                            // a stock slip
        Belge(0, 0, 7, 0, 1, Gun(10, 4));           // the day before
        Odeme(sent, 1, 0, 11);                      // a collection not sent
        Odeme(refused, 2, 7, 12);                   // a payment out, sent
        Odeme(refused, 1, 0, 13, 0);                // not for the ERP
        const qint64 virman = Belge(0, 9, 8, 0, 3); // a transfer document
        Odeme(virman, 1, 10, 14);
        // The only slip with a currency rate: 10 at a rate of 3 has to be reported as 30.
        Fis(1, 1, {}, 21, 10, 3);
        Fis(0, 1, 8, 22);
        Fis(0, 2, 0, 23);
    }

    struct Satir
    {
        int type;
        int issent;
        QString guid;
    };
    // Sorts the table itself and leaves its cursor at the end, so a caller has to locate a row
    // again before reading fields. The type is the second sort key because a document and its
    // payments share one STFICHEREF, and a slip's own key can equal a document's.
    static QList<Satir> Satirlar(MemTable &t)
    {
        QList<Satir> out;
        t.SortBy({QStringLiteral("STFICHEREF"), QStringLiteral("FICHETYPE")});
        for (t.First(); !t.Eof(); t.Next())
            out << Satir{t.FieldByName(QStringLiteral("FICHETYPE")).AsInteger(),
                         t.FieldByName(QStringLiteral("ISSENT")).AsInteger(),
                         t.FieldByName(QStringLiteral("CONTROLGUID")).AsString()};
        return out;
    }
    // Covers the whole of 5 March, both ends included, with all states unless one is given.
    static TAktarimRaporuFiltresi Filtre(TAktarimDurumu durum = TAktarimDurumu::Hepsi)
    {
        return {QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
                QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)), durum};
    }

    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
    QStringList m_panel;
    TBeklemePaneliServisi m_panelOncesi;
};

} // namespace

TEST_P(TransferLogs, DocumentsPaymentsAndSlipsWithTheirTransferState)
{
    Donem();
    // The two filtered lists split the full one without overlap: 5 sent and 6 not sent make 11.
    // Missing from all three are 5 (cancelled), 6 (stock slip), 7 (the day before) and 13 (not for
    // the ERP). A reference of 0, -1 or NULL counts as not sent. The order depends on the keys
    // starting at 1 in each table: key 1 gives document 1, its payment 11 and slip 21.
    const struct
    {
        TAktarimDurumu durum;
        QList<int> guids;
    } cases[] = {
        // Sorted by their key (a slip's is its own), then by type.
        {TAktarimDurumu::Hepsi, {1, 11, 21, 2, 12, 22, 3, 23, 4, 8, 14}},
        {TAktarimDurumu::Aktarilanlar, {1, 12, 22, 8, 14}},
        {TAktarimDurumu::Aktarilamayanlar, {11, 21, 2, 3, 23, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.durum));
        MemTable t;
        AktarimSatirTablosunuKur(t);
        ASSERT_TRUE(ErpAktarimSatirlariniOku(Store(), Filtre(c.durum), t));
        // Turns a GUID back into its number: for 21 the text ends in "21}", the last three
        // characters are taken and the brace dropped. Only two digits survive, so test numbers
        // must stay below 100.
        QList<int> guids;
        for (const Satir &s : Satirlar(t))
            guids << QUuid(s.guid).toString().right(3).left(2).toInt();
        EXPECT_EQ(guids, c.guids);
    }
    MemTable t;
    AktarimSatirTablosunuKur(t);
    ASSERT_TRUE(ErpAktarimSatirlariniOku(Store(), Filtre(), t));
    // Moves the table to the row with this GUID and reads one field. EXPECT is used because the
    // lambda returns a value; after a miss the field comes from whatever row is current.
    const auto f = [&t](int guid, const char *field) {
        EXPECT_TRUE(t.Locate(QStringLiteral("CONTROLGUID"), G(guid))) << guid;
        return t.FieldByName(QString::fromLatin1(field)).Value();
    };
    EXPECT_EQ(f(1, "FICHETYPENAME").toString(), QStringLiteral("Perakende Satış Faturası"));
    EXPECT_EQ(f(1, "ISSENT").toInt(), 1);
    EXPECT_DOUBLE_EQ(f(1, "INSTALLMENTTOTAL").toDouble(), 40);
    EXPECT_EQ(f(1, "CUSTOMERNAMESURNAME").toString(), QStringLiteral("Ali Veli"));
    EXPECT_EQ(f(1, "TIME_").toString(), QStringLiteral("10:15:00"));
    // The document was stored at 10:00, but the report gives the bare day here and the time
    // separately in TIME_.
    EXPECT_EQ(f(1, "DATE_").toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(f(11, "FICHETYPENAME").toString(), QStringLiteral("Tahsilat"));
    // A payment row carries the key of its document, which keeps the two together when sorted.
    EXPECT_EQ(f(11, "STFICHEREF").toInt(), f(1, "STFICHEREF").toInt());
    EXPECT_EQ(f(12, "FICHETYPENAME").toString(), QStringLiteral("Ödeme"));
    EXPECT_EQ(f(14, "FICHETYPENAME").toString(), QStringLiteral("Virman"));
    EXPECT_EQ(f(21, "FICHETYPENAME").toString(), QStringLiteral("Cari Hesap Tahsilat Fişi"));
    EXPECT_DOUBLE_EQ(f(21, "TOTAL").toDouble(), 30);
    EXPECT_EQ(f(21, "CUSTOMERNAMESURNAME").toString(), QStringLiteral("Cari Hesap"));
    EXPECT_EQ(f(22, "FICHETYPENAME").toString(), QStringLiteral("Kasa Fişi Nakit Tahsilat"));
    EXPECT_EQ(f(23, "FICHETYPENAME").toString(), QStringLiteral("Kasa Fişi Nakit Ödeme"));
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A database error: its message, the rows read until then stay.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_CLFICHE")));
    MemTable partial;
    AktarimSatirTablosunuKur(partial);
    EXPECT_FALSE(ErpAktarimSatirlariniOku(Store(), Filtre(), partial));
    // The 8 rows are the documents 1, 2, 3, 4 and 8 with the payments 11, 12 and 14. Only the 3
    // slips are lost with their table.
    EXPECT_EQ(partial.RecordCount(), 8);
    EXPECT_EQ(m_messages.All().size(), 1);
}

// The text up to and including the marker is dropped, and line breaks become spaces. The space
// after the marker's colon is kept, so the first result begins with one. A marker with nothing
// behind it leaves an empty text.
TEST(TransferLogText, LineBreaksAndTheMarker)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"Satır 1\r\nHata Mesaji: Cari bulunamadı\nİkinci", " Cari bulunamadı İkinci"},
        {"Sadece\rmetin", "Sadece metin"},
        {"", ""},
        {"Hata Mesaji:", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogHataMetni(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_P(TransferLogs, TheErrorTextsOfTheRowsNotSentComeFromTheService)
{
    Donem();
    // The answer holds a GUID that matches no row (99), which must be ignored, and two entries for
    // 2, of which the later one has to replace the earlier.
    m_service.SetDataSet(QStringLiteral("LogodanLogBilgisiGetir"), QStringLiteral("Table"),
                         {QStringLiteral("CONTROLGUID"), QStringLiteral("DESCRIPTION")},
                         {{G(2), QStringLiteral("Satır 1\r\nHata Mesaji: Cari bulunamadı")},
                          {G(4), QStringLiteral("Bağlantı\nkesildi")},
                          {G(99), QStringLiteral("kimsenin değil")},
                          {G(2), QStringLiteral("Hata Mesaji: ikinci kayıt")}});
    MemTable t;
    AktarimSatirTablosunuKur(t);
    ASSERT_TRUE(ErpAktarimSatirlariniOku(Store(), Filtre(), t));
    HataMesajlariniGetir(t);
    const auto text = [&t](int guid) {
        EXPECT_TRUE(t.Locate(QStringLiteral("CONTROLGUID"), G(guid))) << guid;
        return t.FieldByName(QStringLiteral("DESCRIPTION")).AsString();
    };
    EXPECT_EQ(text(2), QStringLiteral(" ikinci kayıt")) << "the last log row of a GUID wins";
    EXPECT_EQ(text(4), QStringLiteral("Bağlantı kesildi"));
    EXPECT_EQ(text(1), QString());
    const auto calls = m_service.RequestsFor(QStringLiteral("LogodanLogBilgisiGetir"));
    // All rows go out in a single request, not one call per row.
    ASSERT_EQ(calls.size(), 1);
    const QString sent = calls.first().Parameter(QStringLiteral("fxmlGuid"));
    // These are the six rows not sent, whatever their kind. Document 1 was sent and must not be
    // asked about.
    for (int g : {11, 2, 3, 4, 21, 23})
        EXPECT_TRUE(sent.contains(G(g), Qt::CaseInsensitive)) << g;
    EXPECT_FALSE(sent.contains(G(1), Qt::CaseInsensitive));
    EXPECT_EQ(m_service.RequestsFor(QStringLiteral("WebConnecitonControl")).size(), 1);
    // The request file is gone.
    QDirIterator files(m_folder.Path(), {QStringLiteral("LogDetay.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext());

    // A malformed answer, a fault or a service that is down: the column stays empty.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        if (kind == 0) {
            m_service.SetRawBody(QStringLiteral("LogodanLogBilgisiGetir"), QStringLiteral("<x"));
        } else if (kind == 1) {
            m_service.SetFault(QStringLiteral("LogodanLogBilgisiGetir"), QStringLiteral("boom"));
        } else {
            m_service.Stop();
        }
        MemTable u;
        AktarimSatirTablosunuKur(u);
        ASSERT_TRUE(ErpAktarimSatirlariniOku(Store(), Filtre(), u));
        HataMesajlariniGetir(u);
        for (u.First(); !u.Eof(); u.Next())
            EXPECT_TRUE(u.FieldByName(QStringLiteral("DESCRIPTION")).AsString().isEmpty());
    }
    // Failing to fetch the error texts must not interrupt the user: none of the three cases may
    // raise a message.
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(TransferLogs, TheEArchiveScreenListsTheSendingState)
{
    // All four documents have the ERP reference 0, so the state can come only from SENDEINV: 2 is
    // listed as sent and 0 as not sent. Documents with 1 or NULL are left out even when all states
    // are asked for.
    Belge(0, 0, 31, 0, 1, Gun(), 2);
    Belge(0, 0, 32, 0, 1, Gun(), 0, "Alıcı bulunamadı");
    Belge(0, 0, 33, 0, 1, Gun(), 1);
    Belge(0, 0, 34, 0, 1, Gun(), QVariant());
    const struct
    {
        TAktarimDurumu durum;
        QList<QPair<int, int>> rows; // guid, ISSENT
    } cases[] = {{TAktarimDurumu::Hepsi, {{31, 1}, {32, 0}}},
                 {TAktarimDurumu::Aktarilanlar, {{31, 1}}},
                 {TAktarimDurumu::Aktarilamayanlar, {{32, 0}}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.durum));
        MemTable t;
        AktarimSatirTablosunuKur(t);
        ASSERT_TRUE(EArsivAktarimSatirlariniOku(Store(), Filtre(c.durum), t));
        QList<QPair<int, int>> rows;
        for (const Satir &s : Satirlar(t))
            rows << qMakePair(QUuid(s.guid).toString().right(3).left(2).toInt(), s.issent);
        EXPECT_EQ(rows, c.rows);
        // Row 32 is filtered out when only sent documents are asked for, so its text is checked
        // just where it is present.
        if (t.Locate(QStringLiteral("CONTROLGUID"), G(32))) {
            EXPECT_EQ(t.FieldByName(QStringLiteral("DESCRIPTION")).AsString(),
                      QStringLiteral("Alıcı bulunamadı"));
        }
    }
    // The error text of this list is stored with the document in EINVERRDESC, so the log service
    // is not called.
    EXPECT_TRUE(m_service.RequestsFor(QStringLiteral("LogodanLogBilgisiGetir")).isEmpty());
}

// The screen: a reversed period leaves no wait panel and an empty grid; a run
// marks the rows not sent and counts the rows.
TEST_P(TransferLogs, TheScreenRefusesAReversedPeriodAndMarksTheRowsNotSent)
{
    Donem();
    // No space follows the colon this time, so the expected text has no leading space either.
    m_service.SetDataSet(QStringLiteral("LogodanLogBilgisiGetir"), QStringLiteral("Table"),
                         {QStringLiteral("CONTROLGUID"), QStringLiteral("DESCRIPTION")},
                         {{G(2), QStringLiteral("Hata Mesaji:Cari bulunamadı")}});
    TformFicheLogViewer form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.tmSonSaat->time(), QTime(23, 59, 59));
    EXPECT_EQ(form.cmbAktarimDurumu->currentText(), QStringLiteral("Hepsi"));
    // Only the times are turned round, from 23:59:59 to 10:00; the dates stay as the form opened
    // with them.
    form.tmIlkSaat->setTime(QTime(23, 59, 59));
    form.tmSonSaat->setTime(QTime(10, 0));
    Tap(&form, "lblButtons_RaporAl");
    EXPECT_TRUE(
        m_messages.Saw(QStringLiteral("İlk tarih son tarihten küçük veya eşit olmalıdır.")));
    // The guard is needed because constLast() on an empty list is undefined. The last entry must
    // be the closing word, so that a refused run does not leave the panel open.
    ASSERT_FALSE(m_panel.isEmpty());
    EXPECT_EQ(m_panel.constLast(), QStringLiteral("kapandı"));
    EXPECT_EQ(form.dxMemLogView.RecordCount(), 0);

    form.tmIlkSaat->setTime(QTime(0, 0));
    form.tmSonSaat->setTime(QTime(23, 59, 59));
    // Index 2 selects the rows not sent, which are the six of the reading test.
    form.cmbAktarimDurumu->setCurrentIndex(2);
    // The refused run has left entries behind; without clearing them the exact comparison below
    // would fail.
    m_panel.clear();
    Tap(&form, "lblButtons_RaporAl");
    EXPECT_EQ(m_panel,
              (QStringList{QStringLiteral("Lütfen bekleyin..."), QStringLiteral("kapandı")}));
    EXPECT_EQ(form.dxMemLogView.RecordCount(), 6);
    EXPECT_EQ(form.lblKayitSayisi->text(), QStringLiteral("Kayıt Sayısı: 6"));
    ASSERT_TRUE(form.dxMemLogView.Locate(QStringLiteral("CONTROLGUID"), G(2)));
    EXPECT_EQ(form.dxMemLogView.FieldByName(QStringLiteral("DESCRIPTION")).AsString(),
              QStringLiteral("Cari bulunamadı"));
    // The grid shows it too.
    const QAbstractItemModel *model = form.grdLog->model();
    // The column is looked up by its header, so the check does not depend on the order of the
    // grid's columns.
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Hata Mesajı"))
            column = c;
    }
    ASSERT_GE(column, 0);
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
        shown << model->index(r, column).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Cari bulunamadı")))
        << shown.join(QLatin1Char('|')).toStdString();
    // The cast gives null if the grid has some other delegate, hence the fatal check before the
    // painter is used.
    auto *cizici = qobject_cast<TSatirCizici *>(form.grdLog->itemDelegate());
    ASSERT_NE(cizici, nullptr);
    EXPECT_TRUE(cizici->IsaretliMi(form.dxMemLogView, 0));
}

// GoogleTest runs a TEST_P body only once its suite is instantiated with parameters.
RUVO_ENGINE_TEST_SUITE(TransferLogs);
