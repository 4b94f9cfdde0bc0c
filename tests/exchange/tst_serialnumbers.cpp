/*
 * Chooses serial numbers for a sale line, either from the list of the integration service or, when
 * its probe fails, from the store's BV_ITMSERIALS. SeriNoListesiniDoldur fills the list and leaves
 * out serials that are used up or on the open receipt; SeriNoSeciminiOnayla checks the ticked ones
 * and records them in dxMemSLTrans under the line's SatisGuid. TformSerialNoEntrance offers the
 * choice as a dialog, TformViewItemSerial shows what a line has, and TformLineDescription takes a
 * typed text. Tests that answer a dialog hand AnswerModal a function before opening it, since the
 * call returns after the dialog has closed.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "PickerPorts.h"
#include "Connections.h"
#include "DemoStore.h"
#include "FakeIntegrationService.h"
#include "IntegrationServices.h"
#include "ItemServices.h"
#include "ModalHelpers.h"
#include "OperatingChecks.h"
#include "SalesDocument.h"
#include "ScriptedMessages.h"
#include "SerialNumbers.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitLineDescription.h"
#include "UnitSerialNoEntrance.h"
#include "UnitViewItemSerial.h"
#include "db/Query.h"

// The serial-number choice of a sale line against a real store and the
// stand-in of the integration web service.

namespace {

constexpr int kTelefon = 1301; // serial-tracked in the demo store
// Names as the service sends them. The list on screen renames some: SERINOREF becomes SERIALREF,
// and SONKULLANIMTARIHI becomes SONKULLANMATARIHI, with MA in place of IM.
const QStringList kColumns{"SERINO", "SERIACIKLAMA", "SERINOREF", "SONKULLANIMTARIHI"};
// Holds for a promotion that needs 2 serials; the count is part of the text, so the cases below
// use 2.
const QString kPromosyon2 = QStringLiteral(
    "Promosyon verilecek bu malzeme 2 adet hak edildiği için 2 adet seri numarası seçilmelidir.");
const QString kAyniMiktar =
    QStringLiteral("Seçili seri no sayısı, ürünün satış miktarı ile aynı olmalıdır.");

class SerialNumbers : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), DemoStoreOptions{}, error)) << error.toStdString();
        SetLocalConnection(&Store());
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        Session().WEBSERVICEADDR = m_service.Address();
        Session().WHOUSE = 7;
        PublishSession();
        EntegrasyonServisleriniKur();
        // Only the serials each case writes.
        Exec(QStringLiteral("DELETE FROM BV_ITMSERIALS"));
        // The document needs the store's connection and must be registered as the open one,
        // because SeriNoGiris gets no document from its caller.
        m_belge.LokalBaglantiyiAyarla(&Store());
        m_belge.FBelgeTipi = 0;
        AcikSatisBelgesiniKaydet(&m_belge);
    }
    void TearDown() override
    {
        // The registration holds the address of a member, so it goes before the fixture is
        // destroyed.
        AcikSatisBelgesiKaydiniSil(&m_belge);
        MalzemeMerkezServisleriniKur(TMalzemeMerkezServisleri{});
        WebServisProbunuKur(nullptr);
        Session() = SessionValues{};
        PublishSession();
        SetLocalConnection(nullptr);
        EngineTest::TearDown();
    }
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // STATUS 0 is a serial still in stock, 1 one that is gone. These rows carry no reference of
    // the ERP.
    void StoreSerial(const QString &serial, int status, const QString &description = {})
    {
        Exec(QStringLiteral("INSERT INTO BV_ITMSERIALS (TYPE_, STATUS, SERIALNO, ITEMREF, "
                            "DESCRIPTION_) VALUES (0, :ST, :S, :I, :D)"),
             {{QStringLiteral("ST"), status},
              {QStringLiteral("S"), serial},
              {QStringLiteral("I"), kTelefon},
              {QStringLiteral("D"), description}});
    }
    void ErpSerials(const QList<QStringList> &rows)
    {
        m_service.SetDataSet(QStringLiteral("LogodanSeriNoGirisHaretleriGetir"),
                             QStringLiteral("SERINO"), kColumns, rows);
    }
    // A serial already on the open receipt, for another line.
    void OnReceipt(const QString &serial)
    {
        MemTable &sl = m_belge.dxMemSLTrans;
        sl.Append();
        sl.FieldByName(QStringLiteral("ITEMREF")).SetValue(kTelefon);
        sl.FieldByName(QStringLiteral("SERIALNO")).SetValue(serial);
        // A random line id, so no line under test owns this serial.
        sl.FieldByName(QStringLiteral("SatisGuid")).SetValue(QUuid::createUuid());
        ASSERT_TRUE(sl.Post());
    }
    // Walks the table as it stands, so a filter set by the search shortens the result. The cursor
    // ends past the last row.
    static QStringList Listed(MemTable &t)
    {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("SERINO")).AsString();
        return out;
    }
    QStringList Recorded(const QUuid &guid)
    {
        QStringList out;
        MemTable &sl = m_belge.dxMemSLTrans;
        for (sl.First(); !sl.Eof(); sl.Next()) {
            if (sl.FieldByName(QStringLiteral("SatisGuid")).AsGuid() == guid)
                out << sl.FieldByName(QStringLiteral("SERIALNO")).AsString();
        }
        return out;
    }
    // "-" means the store has no row for the serial, which differs from any status number.
    QString Status(const QString &serial)
    {
        Query q(Store());
        EXPECT_TRUE(
            q.OpenSql(QStringLiteral("SELECT STATUS FROM BV_ITMSERIALS WHERE SERIALNO = :S"),
                      {{QStringLiteral("S"), serial}}));
        return q.IsEmpty() ? QStringLiteral("-")
                           : QString::number(q.FieldByName(QStringLiteral("STATUS")).AsInteger());
    }
    // Writes SEC on each row, 0 as well as 1, so ticks from before do not linger.
    static void Tick(MemTable &liste, const QStringList &serials)
    {
        for (liste.First(); !liste.Eof(); liste.Next()) {
            liste.Edit();
            liste.FieldByName(QStringLiteral("SEC"))
                .SetValue(serials.contains(liste.FieldByName(QStringLiteral("SERINO")).AsString())
                              ? 1
                              : 0);
            liste.Post();
        }
    }

    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
    TSatisBelgesi m_belge;
};

TEST_P(SerialNumbers, TheErpListLeavesOutUsedSerialsAndRecordsTheTickedOnes)
{
    // SN-4 went out on a finished receipt the ERP has not taken yet; SN-5 is on
    // another line of this receipt; two rows cannot be read.
    Exec(QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, LOGOFICHEREF, FICHENO) "
                        "VALUES (0, 0, 0, 9001)"));
    // The store assigns LOGICALREF, so it is read back by the receipt number before the line can
    // refer to it.
    Query fis(Store());
    ASSERT_TRUE(
        fis.OpenSql(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE WHERE FICHENO = 9001")));
    Exec(QStringLiteral("INSERT INTO BV_SLTRANS (TYPE_, STFICHEREF, ITEMREF, SERIALNO) "
                        "VALUES (0, :F, 1301, 'SN-4')"),
         {{QStringLiteral("F"), fis.FieldByName(QStringLiteral("LOGICALREF")).Value()}});
    OnReceipt(QStringLiteral("SN-5"));
    // This serial is also known to the store, so its status can be followed, and its quote would
    // break SQL put together from plain text.
    StoreSerial(QStringLiteral("SN'1"), 0);
    // Of seven rows three remain. SN-4 and SN-5 are in use, SN-6 has x where a number belongs and
    // SN-7 a date with dots. SN-2 stays although its date is empty: a serial may have no expiry
    // date.
    ErpSerials({{"SN'1", "Siyah", "11", "2027-06-30T00:00:00"},
                {"SN-2", "Beyaz", "12", ""},
                {"SN-3", "Mavi", "13", "2028-01-15"},
                {"SN-4", "", "14", "2028-01-15"},
                {"SN-5", "", "15", "2028-01-15"},
                {"SN-6", "", "x", "2028-01-15"},
                {"SN-7", "", "17", "30.01.2028"}});
    const QUuid guid = QUuid::createUuid();
    m_belge.dxMemSatis.Append();
    m_belge.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(0);
    m_belge.dxMemSatis.Post();
    QStringList listed, expiry, refs;
    AnswerModal([&](QWidget *w) {
        auto *f = qobject_cast<TformSerialNoEntrance *>(w);
        ASSERT_NE(f, nullptr);
        MemTable &t = f->dxMemSeriNo;
        listed = Listed(t);
        for (t.First(); !t.Eof(); t.Next()) {
            expiry << t.FieldByName(QStringLiteral("SONKULLANMATARIHI"))
                          .AsDateTime()
                          .date()
                          .toString(Qt::ISODate);
            refs << t.FieldByName(QStringLiteral("SERIALREF")).AsString();
        }
        // A touch on any cell ticks the row, a second one unticks it.
        for (int row : {0, 1, 2, 1, 1})
            f->SatiriSec(row);
        // Row 1 was touched three times, so it went on, off and on again, and all three rows are
        // ticked at this point.
        Tap(f, "lblButtons_Tamam");
    });
    // kind starts at 5, a value no check expects, so the 0 below proves that it was set.
    int chosen = 0, kind = 5, required = 0;
    ASSERT_TRUE(TformSerialNoEntrance::SeriNoGiris(kTelefon, guid, chosen, kind, required, false));
    EXPECT_EQ(listed, (QStringList{"SN'1", "SN-2", "SN-3"}));
    EXPECT_EQ(expiry, (QStringList{"2027-06-30", "", "2028-01-15"}));
    EXPECT_EQ(refs, (QStringList{"11", "12", "13"}));
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(Recorded(guid), (QStringList{"SN'1", "SN-2", "SN-3"}));
    MemTable &sl = m_belge.dxMemSLTrans;
    ASSERT_TRUE(sl.Locate(QStringLiteral("SERIALNO"), QStringLiteral("SN-3")));
    EXPECT_EQ(sl.FieldByName(QStringLiteral("SERIALREF")).AsInteger(), 13);
    // SN-3 is the third serial of the line and gets 2, which fits places counted from 0.
    EXPECT_EQ(sl.FieldByName(QStringLiteral("STLINEREF")).AsInteger(), 2);
    EXPECT_EQ(sl.FieldByName(QStringLiteral("StlineSatirNo")).AsInteger(), 2);
    // Recording a serial also takes it out of the store's stock, from STATUS 0 to 1.
    EXPECT_EQ(Status(QStringLiteral("SN'1")), QStringLiteral("1"));
    const auto calls = m_service.RequestsFor(QStringLiteral("LogodanSeriNoGirisHaretleriGetir"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fszItemRef")), QStringLiteral("1301"));
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fszAmbar")), QStringLiteral("7"));
    EXPECT_EQ(calls[0].Parameter(QStringLiteral("fiBelgeTipi")), QStringLiteral("0"));
    EXPECT_TRUE(m_messages.All().isEmpty());

    // Shown again for the line: only its own serials, the receipt's table untouched.
    QStringList shown;
    AnswerModal([&shown](QWidget *w) {
        auto *f = qobject_cast<TformViewItemSerial *>(w);
        ASSERT_NE(f, nullptr);
        for (f->dxMemSLTrans.First(); !f->dxMemSLTrans.Eof(); f->dxMemSLTrans.Next())
            shown << f->dxMemSLTrans.FieldByName(QStringLiteral("SERIALNO")).AsString();
        Tap(f, "lblButtons_Kapat");
    });
    TformViewItemSerial::MalzemeyeGirilenSerileriGoster(guid, m_belge.dxMemSLTrans);
    EXPECT_EQ(shown, (QStringList{"SN'1", "SN-2", "SN-3"}));
    // 4 is SN-5 plus the three serials recorded above.
    EXPECT_EQ(m_belge.dxMemSLTrans.RecordCount(), 4);
    shown.clear();
    AnswerModal([&shown](QWidget *w) {
        auto *f = qobject_cast<TformViewItemSerial *>(w);
        ASSERT_NE(f, nullptr);
        shown << QString::number(f->dxMemSLTrans.RecordCount());
        Tap(f, "lblButtons_Kapat");
    });
    // An id no line has gives an empty view, not the whole table.
    TformViewItemSerial::MalzemeyeGirilenSerileriGoster(QUuid::createUuid(), m_belge.dxMemSLTrans);
    EXPECT_EQ(shown, QStringList{"0"});
}

TEST_P(SerialNumbers, OkKeepsTheDialogOpenUntilTheCountIsWhatTheLineNeeds)
{
    // A failing probe makes the list come from the store, which these rows fill.
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    StoreSerial(QStringLiteral("A1"), 0);
    StoreSerial(QStringLiteral("A2"), 0);
    StoreSerial(QStringLiteral("A3"), 0);
    // kind is compared when the dialog closes: 0 with serials, 1 when the line goes on without
    // them. In a sale, required 0 leaves the number to the cashier.
    struct Case
    {
        const char *name;
        int required;
        bool promotion;
        QStringList ticked;
        QString message; // empty: the dialog closes
        int kind;
        int recorded;
    };
    const QList<Case> cases{
        {"promotion, 3 of 2", 2, true, {"A1", "A2", "A3"}, kPromosyon2, 0, 0},
        {"promotion, none", 2, true, {}, kPromosyon2, 0, 0},
        {"promotion, exactly 2", 2, true, {"A1", "A3"}, {}, 0, 2},
        {"sale, 1 of 2", 2, false, {"A2"}, kAyniMiktar, 0, 0},
        {"sale, any number", 0, false, {"A1", "A2", "A3"}, {}, 0, 3},
        {"sale, none ticked", 0, false, {}, {}, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The serials recorded by the case before would otherwise count as in use and be missing
        // from the list.
        m_belge.dxMemSLTrans.EmptyTable();
        MemTable liste;
        const TSeriNoListesiSonucu dolu = SeriNoListesiniDoldur(Store(), kTelefon, &m_belge, liste);
        ASSERT_TRUE(dolu.Tamam);
        Tick(liste, c.ticked);
        const QUuid guid = QUuid::createUuid();
        // Checked without the dialog: Kapat tells whether it would close, and Mesaj holds the
        // reason when it stays open.
        const TSeriNoOnayi o = SeriNoSeciminiOnayla(&Store(), liste, &m_belge, kTelefon, guid,
                                                    c.required, c.promotion);
        EXPECT_EQ(o.Kapat, c.message.isEmpty());
        EXPECT_EQ(o.Mesaj, c.message);
        if (o.Kapat) {
            EXPECT_TRUE(o.Sonuc);
            EXPECT_EQ(o.iIslemTipi, c.kind);
        }
        EXPECT_EQ(Recorded(guid).size(), c.recorded);
        // Accepted serials were set to STATUS 1; back to 0, or the next case would find fewer than
        // three to tick.
        Exec(QStringLiteral("UPDATE BV_ITMSERIALS SET STATUS = 0"));
    }
    // A promotion with nothing to offer says so and waits.
    Exec(QStringLiteral("DELETE FROM BV_ITMSERIALS"));
    MemTable bos;
    ASSERT_TRUE(SeriNoListesiniDoldur(Store(), kTelefon, &m_belge, bos).Tamam);
    // Nothing is ticked here because there is nothing to tick, and the answer is the same text as
    // for a wrong count.
    EXPECT_EQ(SeriNoSeciminiOnayla(&Store(), bos, &m_belge, kTelefon, {}, 2, true).Mesaj,
              kPromosyon2);
}

TEST_P(SerialNumbers, WithTheHeadOfficeDownTheStoreOffersItsStockToSalesOnly)
{
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    // K-2 is gone by its status and K-3 will be on the receipt, so K-1 and O'Neil are what is left
    // to offer.
    StoreSerial(QStringLiteral("K-1"), 0, QStringLiteral("Kutulu"));
    StoreSerial(QStringLiteral("K-2"), 1);
    StoreSerial(QStringLiteral("K-3"), 0);
    StoreSerial(QStringLiteral("O'Neil"), 0);
    OnReceipt(QStringLiteral("K-3"));
    MemTable liste;
    TSeriNoListesiSonucu r = SeriNoListesiniDoldur(Store(), kTelefon, &m_belge, liste);
    EXPECT_TRUE(r.Tamam);
    // Tamam and BaglantiVar say different things: the list was filled, but without the head
    // office.
    EXPECT_FALSE(r.BaglantiVar);
    EXPECT_EQ(Listed(liste), (QStringList{"K-1", "O'Neil"}));
    ASSERT_TRUE(liste.Locate(QStringLiteral("SERINO"), QStringLiteral("K-1")));
    EXPECT_EQ(liste.FieldByName(QStringLiteral("ACIKLAMA")).AsString(), QStringLiteral("Kutulu"));
    // The store has no ERP reference for this serial, so 0 stands there.
    EXPECT_EQ(liste.FieldByName(QStringLiteral("SERIALREF")).AsInteger(), 0);
    EXPECT_TRUE(
        m_service.RequestsFor(QStringLiteral("LogodanSeriNoGirisHaretleriGetir")).isEmpty());

    // A return document gets an empty list, and OK goes on without serials.
    m_belge.FBelgeTipi = 2;
    bool empty = false;
    AnswerModal([&empty](QWidget *w) {
        auto *f = qobject_cast<TformSerialNoEntrance *>(w);
        ASSERT_NE(f, nullptr);
        empty = f->dxMemSeriNo.IsEmpty();
        Tap(f, "lblButtons_Tamam");
    });
    int chosen = 0, kind = 0, required = 0;
    EXPECT_TRUE(TformSerialNoEntrance::SeriNoGiris(kTelefon, {}, chosen, kind, required, false));
    EXPECT_TRUE(empty);
    EXPECT_EQ(kind, 1);

    // A fault of the operation itself: the caller is told and nothing is added.
    m_belge.FBelgeTipi = 0;
    // The probe succeeds now and just the operation fails. That must not fall back to the store's
    // stock, although K-1 is still there, and no AnswerModal is set because no dialog may open.
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    m_service.SetFault(QStringLiteral("LogodanSeriNoGirisHaretleriGetir"),
                       QStringLiteral("ERP kapalı"));
    EXPECT_FALSE(TformSerialNoEntrance::SeriNoGiris(kTelefon, {}, chosen, kind, required, false));
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_TRUE(m_messages.All()[0].text.startsWith(QStringLiteral("Hata :")));
}

TEST_P(SerialNumbers, TheSearchIsCaseSensitiveAndCancelGivesUp)
{
    ErpSerials({{"ABC-100", "", "1", ""}, {"abc-200", "", "2", ""}, {"XYZ-100", "", "3", ""}});
    QStringList seen;
    AnswerModal([&seen](QWidget *w) {
        auto *f = qobject_cast<TformSerialNoEntrance *>(w);
        ASSERT_NE(f, nullptr);
        // Each text filters at once, anywhere in the serial: 100 finds ABC-100 and XYZ-100, abc
        // finds abc-200 alone, and clearing the box brings back all three.
        for (const char *text : {"100", "abc", "ABC", ""}) {
            f->edtSeriNo->setText(QString::fromUtf8(text));
            seen << Listed(f->dxMemSeriNo).join(QLatin1Char(','));
        }
        // One row is ticked before cancelling, so the empty table at the end shows that cancel
        // drops the choice.
        f->SatiriSec(0);
        Tap(f, "lblButtons_Vazgec");
    });
    int chosen = 0, kind = 0, required = 0;
    EXPECT_FALSE(TformSerialNoEntrance::SeriNoGiris(kTelefon, {}, chosen, kind, required, false));
    EXPECT_EQ(seen,
              (QStringList{"ABC-100,XYZ-100", "abc-200", "ABC-100", "ABC-100,abc-200,XYZ-100"}));
    EXPECT_TRUE(m_belge.dxMemSLTrans.IsEmpty());
}

TEST_P(SerialNumbers, AHandTypedTextIsTrimmedAndBlanksAreRefused)
{
    // "after" is what the caller's text must hold: the trimmed input when accepted, otherwise the
    // old value.
    struct Case
    {
        const char *typed;
        bool ok;
        bool result;
        const char *after;
    };
    for (const Case &c : {Case{"  SN 42  ", true, true, "SN 42"}, Case{"   ", true, false, "eski"},
                          Case{"SN 43", false, false, "eski"}}) {
        SCOPED_TRACE(c.typed);
        AnswerModal([&c](QWidget *w) {
            auto *f = qobject_cast<TformLineDescription *>(w);
            ASSERT_NE(f, nullptr);
            f->edtSeriNo->setText(QString::fromUtf8(c.typed));
            Tap(f, c.ok ? "lblButtons_Tamam" : "lblButtons_Vazgec");
        });
        QString text = QStringLiteral("eski");
        // Blanks trim to nothing, and the result is false even though OK was pressed.
        EXPECT_EQ(TformLineDescription::fnManuelSeriNoGiris(text), c.result);
        EXPECT_EQ(text, QString::fromUtf8(c.after));
    }
}

} // namespace

RUVO_ENGINE_TEST_SUITE(SerialNumbers);
