// The automatic receipt file, on SQLite and (with RUVO_TEST_PG) PostgreSQL.
//
// OtoFisOfHundredLines: the file of a stored 100-line receipt with a customer,
// line discounts and a card payment, written on its worker thread from the
// store to the hand-terminal folder (otofis_ms, goal 50 ms).
//
// KaydetWithTheFile: "Kaydet" of a 10-line cash receipt, in turns with the
// daily file switched on (TEMLIK 1) and off; the save starts the file's
// thread and never waits for it, so the two cost the same (ratio of the
// medians, goal 1.05). The threads are waited for outside the timed part.
#include "BenchStore.h"
#include "SilentMessages.h"

#include <algorithm>

#include <QDir>
#include <QUuid>

#include "AutoReceiptFile.h"
#include "Connections.h"
#include "ReceiptSave.h"
#include "SalesDocument.h"
#include "Session.h"
#include "db/Query.h"

namespace {

struct Folders
{
    QTemporaryDir work, terminal;
};

void StartSession(Database &db, Folders &folders)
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
    s.CursorFolder = folders.work.path() + QLatin1Char('/');
    s.ELTERMINALDIR = folders.terminal.path() + QLatin1Char('/');
    PublishSession();
}

void EndSession()
{
    SetLocalConnection(nullptr);
    SetLocalConnectionSettings({});
    Session().TemlikAcik = false;
}

// A stored receipt of register 01: 100 item lines, every other one with a
// line discount, a document discount and two payments, card first.
int StoreHundredLineReceipt(Database &db, QString &error)
{
    Query q(db);
    const auto header = q.InsertReturningKey(
        QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, CANCELLED, TYPE_, DATE_, STARTTIME, "
                       "CUSTCARDNO, NETTOTAL) VALUES ('01', 0, 0, :D, '10:00:00', "
                       "'900000000002', 1250)"),
        {{QStringLiteral("D"), QDate::currentDate().startOfDay().addSecs(36000)}});
    if (!header) {
        error = q.LastError();
        return 0;
    }
    const QStringList columns{QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                              QStringLiteral("ITEMREF"),    QStringLiteral("BARCODE"),
                              QStringLiteral("VATDEPCODE"), QStringLiteral("NETAMOUNT"),
                              QStringLiteral("PRICE"),      QStringLiteral("TOTAL"),
                              QStringLiteral("DISC1"),      QStringLiteral("RELATEDLINEREF")};
    QList<QVariantList> items;
    for (int i = 0; i < 100; ++i)
        items.append({*header, 0, 1001 + i % 14,
                      QStringLiteral("869123401%1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("2"), 1.0 + i % 3, 12.5, 12.5 * (1 + i % 3), 0, 0});
    QList<qint64> keys;
    if (!InsertRows(db, QStringLiteral("BV_STLINE"), columns, items, error, &keys))
        return 0;
    QList<QVariantList> discounts;
    for (int i = 0; i < keys.size(); i += 2)
        discounts.append({*header, 2, 0, QString(), QString(), 0, 0, -1.25, 10, keys.at(i)});
    discounts.append({*header, 10, 0, QString(), QString(), 0, 0, 20, 0, 0});
    if (!InsertRows(db, QStringLiteral("BV_STLINE"), columns, discounts, error))
        return 0;
    if (!InsertRows(
            db, QStringLiteral("BV_STPAYMENT"),
            {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"), QStringLiteral("TOTAL")},
            {{*header, 1, 1000}, {*header, 0, 250}}, error))
        return 0;
    return int(*header);
}

void OtoFisOfHundredLines(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Folders folders;
    StartSession(db, folders);
    QString error;
    const int ref = StoreHundredLineReceipt(db, error);
    if (ref <= 0) {
        state.SkipWithError(error.toStdString().c_str());
        EndSession();
        return;
    }
    const QDate today = QDate::currentDate();
    const TOtoFisAyarlari settings = OtoFisAyarlariniAl();
    const QString name = OtoFisDosyaAdi(today, ref, settings.KSCODE);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        TOtoFisOlusturThread thread(ref, today, today, settings);
        const double s = Seconds([&] {
            thread.start();
            thread.wait();
        });
        if (thread.boolHataOlustu || !QFile::exists(QDir(folders.terminal.path()).filePath(name))) {
            state.SkipWithError(("no file: " + thread.strHataMesaji).toStdString().c_str());
            break;
        }
        total += s, ++runs;
        state.SetIterationTime(s);
    }
    if (runs > 0)
        Goal(state, "otofis_ms", total / runs * 1000, 50);
    EndSession();
}

// Ten demo items and their cash payment on an open sale, straight into memory.
void RingUp(TSatisBelgesi &b, Database &db)
{
    b.LokalBaglantiyiAyarla(&db);
    b.tmpCONTROLGUID = QUuid::createUuid();
    b.SatisDurumu = 1;
    b.FBelgeDurumu = bdKapali;
    MemTable &t = b.dxMemSatis;
    for (int i = 0; i < 10; ++i) {
        t.Append();
        for (const auto &[field, value] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"LINETYPE", 0},
                 {"TESLIM", 1},
                 {"ITEMREF", 1001 + i},
                 {"UNITCODE", QStringLiteral("ADET")},
                 {"AMOUNT", 1.0},
                 {"NETAMOUNT", 1.0},
                 {"PRICE", 15.0},
                 {"CURRSELLPRICE", 15.0},
                 {"RATE", 1.0},
                 {"TOTAL", 15.0},
                 {"VATMATRAH", 14.85},
                 {"VATAMNT", 0.15},
                 {"CURRTOTAL", 15.0},
                 {"GUID", QUuid::createUuid()}})
            t.FieldByName(QLatin1String(field)).SetValue(value);
        t.Post();
    }
    // The payment's display row tells the save that the receipt is paid.
    t.Append();
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stOdemeBilgiSatiri));
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Nakit"));
    t.FieldByName(QStringLiteral("TOTAL")).SetValue(150.0);
    t.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(150.0);
    t.Post();
    MemTable &o = b.dxMemOdeme;
    o.Append();
    o.FieldByName(QStringLiteral("TYPE_")).SetValue(0);
    o.FieldByName(QStringLiteral("TOTAL")).SetValue(150.0);
    o.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(150.0);
    o.Post();
    MemTable &tp = b.dxMemTotals;
    if (tp.IsEmpty())
        tp.Append();
    else {
        tp.First();
        tp.Edit();
    }
    tp.FieldByName(QStringLiteral("Toplamlar_NetTotal")).SetValue(150.0);
    tp.FieldByName(QStringLiteral("NETTOTAL")).SetValue(150.0);
    tp.Post();
}

void KaydetWithTheFile(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Folders folders;
    StartSession(db, folders);
    SilentMessages messages;
    SetMessageService(&messages);
    // Medians: a commit's flush on a busy disk now and then takes many times
    // its usual time, in either turn.
    QList<double> with, without;
    int turn = 0;
    for (auto _ : state) {
        // Turns without, with, with, without the file, so that neither kind
        // always follows the other; those without it are the floor.
        const int place = turn++ % 4;
        const bool withFile = place == 1 || place == 2;
        Session().TemlikAcik = withFile;
        TSatisBelgesi b;
        RingUp(b, db);
        TKaydetEkrani screen;
        screen.OtoFisDosyasiOlustur = [](int ref, const QDate &last, const QDate &first) {
            OtoFisDosyasiOlustur(ref, first, last);
        };
        TKaydet kaydet(b, screen);
        bool saved = false;
        const double s = Seconds([&] { saved = kaydet.lblPayment_KaydetClick(); });
        if (!saved) {
            messages.Skip(state, "not saved: ");
            break;
        }
        state.PauseTiming();
        OtoFisIsleriniBekle();
        state.ResumeTiming();
        (withFile ? with : without).append(s);
        state.SetIterationTime(s);
    }
    const auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
    };
    if (!without.isEmpty() && median(without) > 0) {
        state.counters["floor_us"] = median(without) * 1e6;
        Goal(state, "ratio", median(with) / median(without), 1.05);
    }
    state.counters["files"] = double(QDir(folders.terminal.path()).entryList(QDir::Files).size());
    SetMessageService(nullptr);
    EndSession();
}

} // namespace

BENCHMARK(OtoFisOfHundredLines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KaydetWithTheFile)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
