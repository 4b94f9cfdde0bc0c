#pragma once

#include <functional>

#include <QSize>
#include <QTest>

#include "BASICFORM.h"
#include "Connections.h"
#include "DemoStore.h"
#include "OperatingChecks.h"
#include "SalesForms.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitSalesTransactions.h"
#include "UserRights.h"

// The sales screen's world on a demo store: register "01", its cashier of group
// "Z", the store as the session's connection, the head office unreachable and
// the screen at its design size. Only for test programs that link the sales library.
class SalesScreenTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.KSCODE = QStringLiteral("01");
        s.CashierCode = QStringLiteral("0001");
        s.CashierName = QStringLiteral("Elif Şahin");
        s.AuthGroup = QStringLiteral("Z");
        s.FIRMNR = 1;
        s.PERIODNR = 1;
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        PublishSession();
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), DemoStoreOptions{}, error)) << error.toStdString();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        YetkileriYukle();
        ZorunluluklariYukle();
        WebServisProbunuKur([](int) { return false; });
        SatisEkranlariniKaydet();
        m_ekranBoyutu = TfmBasicForm::Services().EkranBoyutu;
        TfmBasicForm::Services().EkranBoyutu = [] { return TfmBasicForm::TasarimBoyutu(); };
    }
    void TearDown() override
    {
        // The screen goes away as a crash would take it: its journal stays.
        delete m_form;
        m_form = nullptr;
        QTest::qWait(50); // the connection probe of the screen frees itself
        TfmBasicForm::Services().EkranBoyutu = m_ekranBoyutu;
        WebServisProbunuKur(nullptr);
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    TformSalesTransactions *m_form = nullptr;

private:
    std::function<QSize()> m_ekranBoyutu;
};
