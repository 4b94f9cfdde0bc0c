/*
 * Builds receipt lines in memory and compares them with what the database holds. YeniBelge ties a
 * document to a journal object that is asked before a line is posted, so Malzeme and Bagli return
 * the RecId of an accepted line and 0 for a refused one. Satir shows a row in memory and Rows one
 * in the store, both as joined text. SatirTipiniReddet makes the database itself refuse a line
 * type, to test the failure path.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QStringList>

#include "DemoStore.h"
#include "Hesaplamalar.h"
#include "ReceiptJournal.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Query.h"

// An item line priced by the calculator; the RecId it got (0 when refused).
inline int Malzeme(TSatisBelgesi &b, int itemRef, const QString &barkod, double fiyat,
                   double miktar, double kdv, int indirimTipi = 0)
{
    THesaplamalar h;
    h.fltBirimFiyat = fiyat;
    // Both prices are the same because the line is sold in TRY at a rate of 1.0.
    h.fltDovizliBirimFiyat = fiyat;
    h.fltMiktar = miktar;
    h.fltKdvOrani = kdv;
    // The document type decides whether fiyat already contains VAT, so the same arguments can give
    // other amounts on another type of document.
    h.boolKdvDahil = KdvDahilBelgeTipiMi(b.FBelgeTipi);
    // The inputs must be complete before this call and the results are read only after it. TOTAL,
    // CURRTOTAL, VATAMNT and VATMATRAH take them through RoundAmount; the NOROUND fields take the
    // calculator's values as they are.
    h.Hesapla();
    MemTable &t = b.dxMemSatis;
    t.Append();
    const auto set = [&t](const char *f, const QVariant &v) {
        t.FieldByName(QString::fromLatin1(f)).SetValue(v);
    };
    set("LINETYPE", 0);
    set("ITEMREF", itemRef);
    set("VARIANTREF", 0);
    set("BARCODE", barkod);
    set("UNITCODE", QStringLiteral("ADET"));
    set("AMOUNT", miktar);
    set("NETAMOUNT", miktar);
    set("PRICE", fiyat);
    set("CURRSELLPRICE", fiyat);
    set("RATE", kdv);
    set("TOTAL", RoundAmount(-2, h.fltToplamTutar));
    set("CURRTOTAL", RoundAmount(-2, h.fltDovizliToplamTutar));
    set("VATAMNT", RoundAmount(-2, h.fltKdvTutari));
    set("VATMATRAH", RoundAmount(-2, h.fltKdvsizTutar));
    set("VATAMNT_NOROUND", h.fltKdvTutari);
    set("VATMATRAH_NOROUND", h.fltKdvsizTutar);
    set("VATAMNT_NOROUNDDVZ", h.fltKdvTutariNoRound);
    set("VATMATRAH_NOROUNDDVZ", h.fltKdvsizTutarNoRound);
    set("TOTALDISCOUNTS", 0.0);
    set("ADDTAXRATE", 0.0);
    set("ADDTAXAMOUNT", 0.0);
    set("TESLIM", 1);
    set("DISCTYPE", indirimTipi);
    set("SELLCURRCODE", QStringLiteral("TRY"));
    set("SELLCURRTYPE", 160);
    set("SELLCURRRATE", 1.0);
    set("GUID", QUuid::createUuid());
    set("ECRGUID", QUuid::createUuid());
    // Read while the new row is still the current one, before Post is tried.
    const int recId = t.RecId();
    if (t.Post())
        return recId;
    // The refused row is given up, so it does not stay pending when the test adds the next line.
    t.Cancel();
    return 0;
}

// A related line (discount 2 or 16, surcharge 4) of `tutar` on item line `bagli`.
inline int Bagli(TSatisBelgesi &b, int satirTipi, int bagli, double oran, double tutar)
{
    // No calculator here: the amount goes in as given, sign included. Bagli(b, 2, id, 10, 5)
    // stores RATE 10 and puts 5 into TOTAL, CURRTOTAL and VATMATRAH, with VATAMNT 0. A type other
    // than stSatirMasrafi is named as a discount.
    MemTable &t = b.dxMemSatis;
    t.Append();
    const auto set = [&t](const char *f, const QVariant &v) {
        t.FieldByName(QString::fromLatin1(f)).SetValue(v);
    };
    set("LINETYPE", satirTipi);
    set("ITEMNAME",
        satirTipi == stSatirMasrafi ? QStringLiteral("MASRAF") : QStringLiteral("Satır indirimi"));
    set("RELATEDLINENR", bagli);
    set("RATE", oran);
    set("NETAMOUNT", 1.0);
    set("TESLIM", 1);
    set("TOTAL", tutar);
    set("CURRTOTAL", tutar);
    set("VATAMNT", 0.0);
    set("VATMATRAH", tutar);
    set("DISC1CODE", QStringLiteral("IND"));
    set("GUID", QUuid::createUuid());
    const int recId = t.RecId();
    if (t.Post())
        return recId;
    t.Cancel();
    return 0;
}

// A demo store, register "01", and sale documents whose line table is
// mirrored into the journal. The store is the documents' connection only, so a
// test may break it without the session reconnecting.
class JournalTest : public EngineTest
{
protected:
    // gunluk is built on *belge and declared after it, so it is destroyed first.
    struct Belge
    {
        std::unique_ptr<TSatisBelgesi> belge;
        std::unique_ptr<TFisGunlugu> gunluk;
        QString kartNo; // the screen's card number field
        TSatisBelgesi &operator*() { return *belge; }
        TSatisBelgesi *operator->() { return belge.get(); }
    };

    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.KSCODE = QStringLiteral("01");
        s.CashierCode = QStringLiteral("0001");
        s.FIRMNR = 1;
        s.PERIODNR = 1;
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        PublishSession();
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), DemoStoreOptions{}, error)) << error.toStdString();
    }

    void TearDown() override
    {
        // The documents hold the address of Store(), so they go before the base TearDown.
        m_belgeler.clear();
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // The reference stays good while more documents are made: the vector holds pointers, so its
    // growth moves those and not the Belge objects. It ends with the clear in TearDown.
    Belge &YeniBelge()
    {
        auto b = std::make_unique<Belge>();
        b->belge = std::make_unique<TSatisBelgesi>();
        b->belge->LokalBaglantiyiAyarla(&Store());
        b->belge->SatisDurumu = 1;
        TFisGunluguEkrani ekran;
        // The callbacks keep this plain pointer, which works because the Belge stays at its heap
        // address. They look at kartNo when called, so a test may change it after the journal is
        // built.
        Belge *p = b.get();
        ekran.MusteriKartNo = [p] { return p->kartNo; };
        ekran.MusteriAlanlariniYaz = [p](const QString &, const QString &kartNo, const QString &) {
            p->kartNo = kartNo;
        };
        b->gunluk = std::make_unique<TFisGunlugu>(*b->belge, ekran);
        TFisGunlugu *gunluk = b->gunluk.get();
        // The answer of the journal becomes the answer of the hook, so a line is offered to the
        // journal before it counts as posted. Only the line table gets the hook here; payments and
        // totals do not.
        b->belge->dxMemSatis.BeforePost = [gunluk](MemTable &t) {
            return gunluk->dxMemSatisBeforePost(t);
        };
        m_belgeler.push_back(std::move(b));
        return *m_belgeler.back();
    }

    // Rows of a query as "a|b|c" texts.
    QStringList Rows(const QString &sql, const SqlParams &params = {})
    {
        Query q(Store());
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A failed query
        // marks the test as failed and the code goes on.
        EXPECT_TRUE(q.OpenSql(sql, params)) << q.LastError().toStdString();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QVariant v = q.FieldByIndex(i).Value();
                // Floating values are cut to 12 significant digits, which hides binary noise and
                // makes the engines agree: 16.670000000000002 becomes "16.67" and 48.0 becomes
                // "48". A row of 1, NULL and 48.0 reads "1|-|48"; an empty text gives an empty
                // cell and so differs from NULL.
                const bool sayi =
                    v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
                cells << (v.isNull() ? QStringLiteral("-")
                          : sayi     ? QString::number(v.toDouble(), 'g', 12)
                                     : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    int Count(const QString &table, const QString &where = QString())
    {
        const QStringList r =
            Rows(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                 (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        // -1 means the query gave no row, which keeps a failure apart from a count of 0.
        return r.isEmpty() ? -1 : r.first().toInt();
    }

    // The values of one memory row, by field names, as "a|b|c".
    static QString Satir(MemTable &t, int recId, const QStringList &alanlar)
    {
        // Moves the table to that row and leaves it there, so a test that relies on the current
        // row must go back itself.
        if (!t.GotoRecId(recId))
            return QStringLiteral("(none)");
        QStringList cells;
        for (const QString &a : alanlar) {
            const QVariant v = t.FieldByName(a).Value();
            cells << (v.isNull() ? QStringLiteral("-")
                      : v.metaType().id() == QMetaType::Double
                          ? QString::number(v.toDouble(), 'g', 12)
                          : v.toString());
        }
        return cells.join(QLatin1Char('|'));
    }

    // Makes journal inserts of `lineType` fail from now on (a database refusing them).
    void SatirTipiniReddet(int lineType)
    {
        QString error;
        // The type is part of the trigger's name, so several types can be refused at once, but a
        // second call for the same type fails until SatirTipiniKabulEt has removed the first. With
        // 2, both the name REDDET2 and the condition LINETYPE = 2 come from the one argument.
        if (GetParam() == QLatin1String("sqlite")) {
            ASSERT_TRUE(Store().Exec(QStringLiteral("CREATE TRIGGER REDDET%1 BEFORE INSERT ON "
                                                    "BV_TMPSTLINE WHEN NEW.LINETYPE = %1 BEGIN "
                                                    "SELECT RAISE(ABORT, 'refused'); END")
                                         .arg(lineType),
                                     {}, &error))
                << error.toStdString();
        } else {
            // A PostgreSQL trigger calls a function, which must exist before the trigger names it.
            // RETURN NEW lets the other line types through unchanged.
            ASSERT_TRUE(Store().Exec(QStringLiteral("CREATE FUNCTION reddet%1() RETURNS trigger AS "
                                                    "$$ BEGIN IF NEW.LINETYPE = %1 THEN RAISE "
                                                    "EXCEPTION 'refused'; END IF; RETURN NEW; "
                                                    "END $$ LANGUAGE plpgsql")
                                         .arg(lineType),
                                     {}, &error))
                << error.toStdString();
            ASSERT_TRUE(Store().Exec(QStringLiteral("CREATE TRIGGER reddet%1 BEFORE INSERT ON "
                                                    "BV_TMPSTLINE FOR EACH ROW EXECUTE FUNCTION "
                                                    "reddet%1()")
                                         .arg(lineType),
                                     {}, &error))
                << error.toStdString();
        }
    }

    // Takes the refusal of SatirTipiniReddet(`lineType`) away again.
    void SatirTipiniKabulEt(int lineType)
    {
        if (GetParam() == QLatin1String("sqlite")) {
            ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TRIGGER REDDET%1").arg(lineType)));
        } else {
            // The trigger goes first, because PostgreSQL does not drop a function that a trigger
            // still uses.
            ASSERT_TRUE(Store().Exec(
                QStringLiteral("DROP TRIGGER reddet%1 ON BV_TMPSTLINE").arg(lineType)));
            ASSERT_TRUE(Store().Exec(QStringLiteral("DROP FUNCTION reddet%1()").arg(lineType)));
        }
    }

    ScriptedMessages m_mesajlar;
    std::vector<std::unique_ptr<Belge>> m_belgeler;
};
