#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "DataModule.h"
#include "DemoStore.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "StoreCreator.h"
#include "TestFixtures.h"
#include "app/HostInfo.h"
#include "app/ProgramFolder.h"
#include "app/UserRegistry.h"

// Processes events until `done` holds; false when it never did (the caller's
// assertion then fails). The bound only keeps a broken test from hanging.
template <typename Condition> bool OlanaKadarIsle(Condition done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

inline void PaylasilanBayraklariSifirla()
{
    boolAlinanVeriVar = false;
    iBekleyenMesajTipi = 255;
    boolVeriIsleniyor = false;
    boolBekleyenVeriIsleniyor = false;
    boolCariAktarimiSuruyor = false;
    boolProgramKapaniyor = false;
}

// A till set up on the demo store of this test's engine: the program folder
// holds DBConn.cfg, BVSettings.cfg and the task number "0" of this computer.
class DemoTillTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        PaylasilanBayraklariSifirla();
        Session() = SessionValues();
        QString error;
        ASSERT_TRUE(CreateDemoStore(m_folder.Path(), true, error)) << error.toStdString();
        if (GetParam() != QLatin1String("sqlite")) {
            DemoStoreOptions options;
            options.terminalName = HostInfo::ComputerName();
            ASSERT_TRUE(FillDemoStore(Store(), options, error)) << error.toStdString();
            const ConnectionSettings &cs = Store().Settings();
            const QString file = VeritabaniAyarDosyasiYolu();
            const QString section = QStringLiteral("DBSettings");
            AyarDosyasinaMetinYaz(file, section, QStringLiteral("Local_ServerName"), cs.server);
            AyarDosyasinaMetinYaz(file, section, QStringLiteral("Local_DatabaseName"), cs.database);
            AyarDosyasinaMetinYaz(file, section, QStringLiteral("Local_UserName"), cs.user);
            AyarDosyasinaMetinYaz(file, section, QStringLiteral("Local_Password"), cs.password);
        }
    }

    void TearDown() override
    {
        delete TDM::Instance();
        SetMessageService(nullptr);
        PaylasilanBayraklariSifirla();
        Session() = SessionValues();
        PublishSession();
        EngineTest::TearDown();
    }

    ScriptedMessages m_messages;
};
