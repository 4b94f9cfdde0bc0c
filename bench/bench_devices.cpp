// What writing a device request down costs a card payment: the attempt record
// before the request goes out (flushed to disk) and its close with the answer
// (committed without a flush), beside the floor of the same two writes through
// statements prepared once.
#include "BenchStore.h"

#include <QSqlQuery>

#include "Connections.h"
#include "DeviceAttempts.h"

namespace {

BenchStore *Store(int engine)
{
    return SharedBenchStore(engine, 0, BenchStoreKind{});
}

// The record is flushed to disk; its close is committed without a flush.
bool Commit(Database &db, QSqlQuery &q, bool flush)
{
    const bool sqlite = db.GetBackend() == Backend::SQLite;
    if (!flush && sqlite)
        db.Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (!db.BeginTransaction())
        return false;
    if (!flush && !sqlite)
        db.Exec(QStringLiteral("SET LOCAL synchronous_commit TO OFF"));
    const bool ok = q.exec();
    q.finish();
    const bool done = db.Commit() && ok;
    if (!flush && sqlite)
        db.Exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return done;
}

void AttemptRecordAndClose(benchmark::State &state)
{
    BenchStore *store = Store(int(state.range(0)));
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    SetLocalConnection(&db);
    SetLocalConnectionSettings(db.Settings());
    QSqlQuery insert(db.Handle()), update(db.Handle());
    insert.prepare(QStringLiteral(
        "INSERT INTO BV_DEVICEATTEMPT (GUID, DOCGUID, KSCODE, DEVICE, OPERATION, REQUESTNO, "
        "AMOUNT, STATE, CREATEDDATE) VALUES (?, ?, 'K1', 'ASHBURN', 'SALE', ?, 12.5, 0, ?)"));
    update.prepare(QStringLiteral(
        "UPDATE BV_DEVICEATTEMPT SET STATE = 1, ANSWER = ?, CLOSEDDATE = ? WHERE GUID = ?"));
    FloorRatio ratio;
    static int n = 0; // keys stay unique over the runs of one store
    for (auto _ : state) {
        const QString doc = QStringLiteral("{DOC-%1}").arg(++n);
        const double headline = Seconds([&] {
            TCihazDenemesi d;
            d.BelgeGuid = doc;
            d.KasaKodu = QStringLiteral("K1");
            d.Cihaz = QStringLiteral("ASHBURN");
            d.Islem = QStringLiteral("SALE");
            d.IstekNo = QString::number(n);
            d.Tutar = 12.5;
            QString error;
            if (!DenemeyiKaydet(d, error, &db) ||
                !DenemeyiKapat(d, TDenemeDurumu::Tamamlandi, QStringLiteral("approved"), &error,
                               &db))
                state.SkipWithError(qPrintable(error));
        });
        state.SetIterationTime(headline);
        ratio.Headline(headline);
        ratio.Floor(Seconds([&] {
            const QString guid = QStringLiteral("{FLOOR-%1}").arg(n);
            insert.addBindValue(guid);
            insert.addBindValue(doc);
            insert.addBindValue(QString::number(n));
            insert.addBindValue(QDateTime::currentDateTime());
            update.addBindValue(QStringLiteral("approved"));
            update.addBindValue(QDateTime::currentDateTime());
            update.addBindValue(guid);
            if (!Commit(db, insert, true) || !Commit(db, update, false))
                state.SkipWithError(qPrintable(insert.lastError().text() + QLatin1Char(' ') +
                                               update.lastError().text()));
        }));
    }
    ratio.Report(state);
    SetLocalConnection(nullptr);
    SetLocalConnectionSettings({});
}

} // namespace

BENCHMARK(AttemptRecordAndClose)
    ->ArgName("engine")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
