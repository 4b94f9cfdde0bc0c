/*
 * Tests adding sale lines without a window: the callbacks of m_ekran read and write plain members
 * of the fixture, so a test enters text, calls Ekle or Tara and then reads the line and total
 * tables of the document. SetUp publishes the session and connects the demo store before it loads
 * rights and rules and gives the document its connection. TearDown drops the document first and
 * then puts the shared session state back to its defaults for the next test.
 */
#pragma once

#include <memory>

#include <QStringList>

#include <gtest/gtest.h>

#include "DemoStoreFixture.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DemoStore.h"
#include "EntryParsing.h"
#include "LineAdd.h"
#include "OperatingChecks.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "db/Query.h"

// A demo store on each engine, one open sale and a screen made of plain
// values: the entry text, the quantity label and the focus count.
class SatisGirisiTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        Session().YerelParaBirimiKodu = QStringLiteral("TRY");
        Session().YerelParaBirimiTipi = 160;
        Session().CashierCode = QStringLiteral("0001");
        Session().AuthGroup = QStringLiteral("Z");
        PublishSession();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        YetkileriYukle();
        ZorunluluklariYukle();
        m_belge = std::make_unique<TSatisBelgesi>();
        m_belge->LokalBaglantiyiAyarla(&Store());
        m_ekran.GirisMetni = [this] { return m_giris; };
        // m_yazilanlar keeps each text the code writes, in order, so a test can also see one that
        // a later write or clear has replaced in m_giris.
        m_ekran.GirisMetniniYaz = [this](const QString &t) {
            m_giris = t;
            m_yazilanlar << t;
        };
        // A clear empties the field without an entry in m_yazilanlar.
        m_ekran.GirisAlaniniTemizle = [this] { m_giris.clear(); };
        m_ekran.GirisAlaninaOdaklan = [this](bool) { ++m_odak; };
        m_ekran.MiktarEtiketiniYaz = [this](const QString &t) { m_miktarEtiketi = t; };
        m_ekran.MusteriKartNo = [this] { return m_kartNo; };
        m_ekran.TeraziTanimlari = TeraziTanimlariniYukle(&Store());
    }

    void TearDown() override
    {
        // The document was given the address of Store(), so it goes before the base TearDown runs.
        m_belge.reset();
        MerkezBakiyeSorgusunuKur(nullptr);
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }

    // The customer of that card on the receipt, as the customer choice leaves it.
    void MusteriSec(const QString &kartNo)
    {
        Query q(Store());
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT LOGICALREF, LOGOCRMTYPE FROM BV_CUSTOMER"
                                             " WHERE CARDNO = :C"),
                              {{QStringLiteral("C"), kartNo}}));
        // A failed ASSERT leaves only this helper, not the calling test. With an unknown card
        // number the document and m_kartNo therefore keep the previous customer.
        ASSERT_FALSE(q.IsEmpty());
        m_belge->iMusteriKartReferansi = q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
        m_belge->iMusteriKartCrmTipi = q.FieldByName(QStringLiteral("LOGOCRMTYPE")).AsInteger();
        m_kartNo = kartNo;
    }

    bool Ekle(const QString &deger, int aramaTipi, double miktar = 0)
    {
        return MalzemeSatiraEkle(*m_belge, m_ekran, deger, miktar, 13, aramaTipi);
    }

    void Tara(const QString &metin)
    {
        // The key handler gets no text of its own; it reads the entry through GirisMetni, so
        // m_giris has to be set first.
        m_giris = metin;
        edtEntranceKeyDown(*m_belge, m_ekran, 13);
    }

    int Satirlar() const { return m_belge->dxMemSatis.RecordCount(); }

    QVariant Alan(int row, const char *field) const
    {
        const MemTable &t = m_belge->dxMemSatis;
        return t.ValueAt(row, t.FieldIndex(QLatin1String(field)));
    }

    double NetToplam() const
    {
        const MemTable &t = m_belge->dxMemTotals;
        return t.ValueAt(0, t.FieldIndex(QStringLiteral("NETTOTAL"))).toDouble();
    }

    ScriptedMessages m_mesajlar;
    std::unique_ptr<TSatisBelgesi> m_belge;
    TSatirEklemeEkrani m_ekran;
    QString m_giris;
    QStringList m_yazilanlar;
    QString m_miktarEtiketi;
    QString m_kartNo;
    int m_odak = 0;
};
