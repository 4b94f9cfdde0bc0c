// The posting of a sale, on SQLite and (with RUVO_TEST_PG) PostgreSQL.
//
// PostReceipt: a 100-line receipt paid three ways (header, lines, payments,
// numbers, journal delete) in one transaction. The floor, timed in turns with
// it, writes exactly the header, lines and payments it stored by multi-row
// inserts in one transaction, on the engine's own client library. On
// PostgreSQL one more posting goes through a counting relay: post100_rt is its
// round trips.
//
// KaydetOfTenLines: "Kaydet" of a 10-line cash receipt whose lines and payment
// went through the journal as the sales screen rings them up, with the
// screen's gift-cheque promotion after the commit; on PostgreSQL the whole of
// it runs through the counting relay and kaydet_rt is its round trips once the
// connection has prepared its statements (kaydet_rt_first: the first two saves).
#include "BenchStore.h"
#include "RoundTrips.h"

#include <QThread>
#include <QUuid>

#include "Connections.h"
#include "GiftCheques.h"
#include "MessageHelpers.h"
#include "ReceiptJournal.h"
#include "ReceiptSave.h"
#include "SalePosting.h"
#include "SalesDocument.h"
#include "Session.h"
#include "db/Query.h"

namespace {

constexpr int kLines = 100;
constexpr double kPrice = 12.5;

// Remembers the last message instead of showing it.
class QuietMessages : public MessageService
{
public:
    void Notice(const QString &text) override { last = text, ++shown; }
    void Warning(const QString &text) override { last = text, ++shown; }
    int Confirm(const QString &) override { return mrYes; }
    int YesNo(const QString &) override { return mrYes; }
    QString last;
    int shown = 0;
};

// Why a posting or a save said no: its message, or that it gave none.
std::string Refusal(const QuietMessages &messages, int shownBefore)
{
    if (messages.shown == shownBefore)
        return "refused without a message";
    return messages.last.isEmpty() ? "refused with an empty message" : messages.last.toStdString();
}

void PrepareSession(Database &db)
{
    SetLocalConnection(&db);
    SetLocalConnectionSettings(db.Settings());
    SessionValues &s = Session();
    s.KSCODE = QStringLiteral("01");
    s.CashierCode = QStringLiteral("0001");
    s.AuthGroup = QStringLiteral("Z");
    s.FIRMNR = 1;
    s.PERIODNR = 1;
    s.YerelParaBirimiTipi = 160;
    s.YerelParaBirimiKodu = QStringLiteral("TRY");
    PublishSession();
}

void EndSession()
{
    SetLocalConnection(nullptr);
    SetLocalConnectionSettings({});
}

void SetLine(MemTable &t, int itemRef, const QString &barcode)
{
    const auto set = [&](const char *f, const QVariant &v) {
        t.FieldByName(QLatin1String(f)).SetValue(v);
    };
    set("LINETYPE", 0);
    set("TESLIM", 1);
    set("ITEMREF", itemRef);
    set("BARCODE", barcode);
    set("UNITCODE", QStringLiteral("ADET"));
    set("AMOUNT", 1.0);
    set("NETAMOUNT", 1.0);
    set("PRICE", kPrice);
    set("CURRSELLPRICE", kPrice);
    set("RATE", 20.0);
    set("TOTAL", kPrice);
    set("VATMATRAH", 10.42);
    set("VATAMNT", 2.08);
    set("CURRTOTAL", kPrice);
    set("GUID", QUuid::createUuid());
    set("ECRGUID", QUuid::createUuid());
}

void SetTotal(TSatisBelgesi &b, double total)
{
    MemTable &tp = b.dxMemTotals;
    if (tp.IsEmpty())
        tp.Append();
    else {
        tp.First();
        tp.Edit();
    }
    tp.FieldByName(QStringLiteral("Toplamlar_NetTotal")).SetValue(total);
    tp.FieldByName(QStringLiteral("NETTOTAL")).SetValue(total);
    tp.Post();
}

void AddPayment(TSatisBelgesi &b, int type, double amount)
{
    MemTable &o = b.dxMemOdeme;
    o.Append();
    o.FieldByName(QStringLiteral("TYPE_")).SetValue(type);
    o.FieldByName(QStringLiteral("TOTAL")).SetValue(amount);
    o.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(amount);
    o.FieldByName(QStringLiteral("ECRGUID")).SetValue(QUuid::createUuid());
    o.Post();
}

void FillReceipt(TSatisBelgesi &b, Database &db)
{
    b.LokalBaglantiyiAyarla(&db);
    b.tmpCONTROLGUID = QUuid::createUuid();
    b.SatisDurumu = 1;
    for (int i = 1; i <= kLines; ++i) {
        b.dxMemSatis.Append();
        SetLine(b.dxMemSatis, 1001 + i % 20, QString());
        b.dxMemSatis.Post();
    }
    const double total = kLines * kPrice;
    AddPayment(b, 0, 500.0);
    AddPayment(b, 1, 500.0);
    AddPayment(b, 0, total - 1000.0);
    SetTotal(b, total);
}

// The header, lines and payments of one posting, written again by multi-row
// inserts in one transaction on the engine's own client library.
struct PostedRows
{
    explicit PostedRows(Database &db)
        : header(db, QStringLiteral("BV_STFICHE"))
        , lines(db, QStringLiteral("BV_STLINE"))
        , payments(db, QStringLiteral("BV_STPAYMENT"))
    {
    }

    bool Capture(int ref)
    {
        const QString r = QString::number(ref);
        return header.Capture(QStringLiteral("LOGICALREF = ") + r) &&
               lines.Capture(QStringLiteral("STFICHEREF = ") + r) &&
               payments.Capture(QStringLiteral("STFICHEREF = ") + r) && header.Rows() == 1 &&
               lines.Rows() == kLines && payments.Rows() == 3;
    }

    bool Insert(QString &error)
    {
        EngineFloor &engine = header.Engine();
        const auto fail = [&](EngineFloor &e) {
            error = e.LastError();
            engine.Run(QStringLiteral("ROLLBACK"));
            return false;
        };
        if (!engine.Run(QStringLiteral("BEGIN")))
            return fail(engine);
        // A GUID is posted once: the copy takes a new one.
        const qint64 ref =
            header.InsertTogether(QStringLiteral("CONTROLGUID"), QUuid::createUuid().toString());
        if (ref <= 0)
            return fail(header.Engine());
        if (lines.InsertTogether(QStringLiteral("STFICHEREF"), ref) <= 0)
            return fail(lines.Engine());
        if (payments.InsertTogether(QStringLiteral("STFICHEREF"), ref) <= 0)
            return fail(payments.Engine());
        if (!engine.Run(QStringLiteral("COMMIT")))
            return fail(engine);
        return true;
    }

    RowReplay header, lines, payments;
};

void PostReceipt(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    PrepareSession(db);
    QuietMessages messages;
    SetMessageService(&messages);
    TSatisSonlandirmaEkrani screen;
    // The receipt is rung up before the clock starts: only its posting is timed.
    const auto post = [&](TSatisBelgesi &b, int &ref, std::string &why) {
        const int shown = messages.shown;
        if (LokalSatisSonlandir(b, screen, 0, ref, false, false, true, TCihazSonuclari()))
            return true;
        why = Refusal(messages, shown);
        return false;
    };
    // Counted once, on a connection of its own through the relay.
    if (auto counted = CountedConnection::To(db)) {
        SetLocalConnection(counted->db.get());
        int ref = 0;
        std::string why;
        bool posted = false;
        TSatisBelgesi b;
        FillReceipt(b, *counted->db);
        const long rt = counted->Count([&] { posted = post(b, ref, why); });
        SetLocalConnection(&db);
        if (!posted) {
            state.SkipWithError(why.c_str());
            SetMessageService(nullptr);
            EndSession();
            return;
        }
        Goal(state, "post100_rt", double(rt), 4);
    }
    PostedRows rows(db);
    FloorRatio ratio;
    for (auto _ : state) {
        int ref = 0;
        std::string why;
        bool posted = false;
        TSatisBelgesi b;
        FillReceipt(b, db);
        const double s = Seconds([&] { posted = post(b, ref, why); });
        if (!posted) {
            state.SkipWithError(why.c_str());
            break;
        }
        if (!rows.Capture(ref)) {
            state.SkipWithError("the posted rows could not be read back");
            break;
        }
        QString error;
        bool raw = false;
        ratio.Headline(s);
        ratio.Floor(Seconds([&] { raw = rows.Insert(error); }));
        if (!raw) {
            state.SkipWithError(("floor: " + error).toStdString().c_str());
            break;
        }
        state.SetIterationTime(s);
    }
    ratio.Report(state);
    if (db.GetBackend() == Backend::PostgreSQL && ratio.FloorMicros() > 0)
        Goal(state, "ratio", ratio.HeadlineMicros() / ratio.FloorMicros(), 1.5);
    SetMessageService(nullptr);
    EndSession();
}

// Ten item lines of the demo store and a cash payment, written into the
// journal row by row as the sales screen writes them.
bool RingUpTenLines(TSatisBelgesi &b, const QList<QPair<int, QString>> &items)
{
    MemTable &t = b.dxMemSatis;
    double total = 0;
    for (const auto &[itemRef, barcode] : items) {
        t.Last();
        t.Append();
        SetLine(t, itemRef, barcode);
        if (!t.Post()) {
            t.Cancel();
            return false;
        }
        total += kPrice;
    }
    SetTotal(b, total);
    AddPayment(b, 0, total);
    // The payment's display row carries the payment into the journal.
    t.Last();
    t.Append();
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stOdemeBilgiSatiri));
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Nakit"));
    t.FieldByName(QStringLiteral("TOTAL")).SetValue(total);
    t.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(total);
    if (!t.Post()) {
        t.Cancel();
        return false;
    }
    b.FBelgeDurumu = bdKapali;
    return true;
}

// The sales screen's gift-cheque promotion after a committed sale.
void GiftChequesAsTheScreen(TSatisBelgesi &b, int ref, TKaydedilenSatis &satis)
{
    Database *db = b.LokalBaglanti();
    THediyeCekiCiktilari c;
    c.BilgiSatiriEkle = [&b](double adet, double tutar) {
        KazanilanHediyeCekiSatiriEkle(b, adet, tutar);
    };
    c.FooterBarkodunuOku = true;
    const SessionValues &s = Session();
    HediyeCekiPromosyonu(satis, *db, ref, satis.iBranch, satis.iLogoCrmRef, satis.dtTarih, s.KSCODE,
                         s.CashierCode, satis.MusteriKartNo.trimmed(), c);
}

void KaydetOfTenLines(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {true});
    if (SkipWithoutStore(state, store))
        return;
    std::unique_ptr<CountedConnection> counted = CountedConnection::To(*store->db);
    Database &db = counted ? *counted->db : *store->db;
    PrepareSession(db);
    QuietMessages messages;
    SetMessageService(&messages);
    QList<QPair<int, QString>> items;
    {
        Query q(db);
        q.OpenSql(QStringLiteral("SELECT ITEMREF, BARCODE FROM BV_BARCODE WHERE ITEMREF BETWEEN "
                                 "1001 AND 1010 AND VARIANTREF = 0 ORDER BY ITEMREF"));
        for (q.First(); !q.Eof(); q.Next())
            items.append({q.FieldByIndex(0).AsInteger(), q.FieldByIndex(1).AsString()});
    }
    if (items.size() != 10) {
        state.SkipWithError("the demo store's items 1001 to 1010 are missing");
        return;
    }
    // A connection prepares a statement the second time it sees it: the first
    // saves pay for that once, kaydet_rt is what every save after them costs
    // and kaydet_rt_first what the first two cost together.
    constexpr int kWarmSaves = 2;
    long trips = 0, firstTrips = 0;
    int saves = 0;
    for (auto _ : state) {
        TSatisBelgesi b;
        b.LokalBaglantiyiAyarla(&db);
        TFisGunlugu gunluk(b);
        b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
        b.SatisDurumu = 1;
        if (!RingUpTenLines(b, items)) {
            state.SkipWithError("the journal refused a line");
            break;
        }
        TKaydetEkrani screen;
        screen.Sonlandirma.HediyeCekiPromosyonu = [&b](int ref, TKaydedilenSatis &satis) {
            GiftChequesAsTheScreen(b, ref, satis);
        };
        TKaydet kaydet(b, screen);
        // The cashier's pause between the payment key and "Kaydet".
        QThread::msleep(60);
        const int shown = messages.shown;
        bool saved = false;
        const auto save = [&] { saved = kaydet.lblPayment_KaydetClick(); };
        long made = 0;
        const double s = Seconds([&] { made = counted ? counted->Count(save) : (save(), 0); });
        (saves < kWarmSaves ? firstTrips : trips) += made;
        if (!saved) {
            state.SkipWithError(Refusal(messages, shown).c_str());
            break;
        }
        ++saves;
        state.SetIterationTime(s);
    }
    if (counted && saves > kWarmSaves) {
        Goal(state, "kaydet_rt", double(trips) / (saves - kWarmSaves), 8);
        state.counters["kaydet_rt_first"] = double(firstTrips);
    }
    SetMessageService(nullptr);
    EndSession();
}

} // namespace

BENCHMARK(PostReceipt)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KaydetOfTenLines)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
