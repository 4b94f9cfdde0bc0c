#pragma once
// What the child tills of the process tests share: the store connection from
// the command line (HOME SERVER DATABASE USER BASEFOLDER, the password in
// RUVO_CHILD_PASSWORD) and the sales screen opened for one register.
#include <QStringList>

#include "Connections.h"
#include "OperatingChecks.h"
#include "RoutinesForms.h"
#include "SalesForms.h"
#include "Session.h"
#include "TillSession.h"
#include "UnitSalesTransactions.h"
#include "UserRights.h"
#include "app/ProgramFolder.h"
#include "db/Database.h"

inline ConnectionSettings ChildConnectionSettings(const QStringList &args)
{
    ProgramFolder::Set(args[1]);
    ConnectionSettings settings;
    settings.server = args[2];
    settings.database = args[3];
    settings.user = args[4];
    settings.baseFolder = args[5];
    settings.password = qEnvironmentVariable("RUVO_CHILD_PASSWORD");
    return settings;
}

// The cashier session of register `ks`; the caller may add to it before the screen opens.
inline SessionValues &ChildSession(const QString &ks)
{
    SessionValues &s = Session();
    s.KSCODE = ks;
    s.CashierCode = QStringLiteral("0001");
    s.CashierName = QStringLiteral("Elif Şahin");
    s.AuthGroup = QStringLiteral("Z");
    s.FIRMNR = 1;
    s.PERIODNR = 1;
    s.YerelParaBirimiTipi = 160;
    s.YerelParaBirimiKodu = QStringLiteral("TRY");
    return s;
}

// Publishes the session, takes the till's session lock as the program's
// connect does, loads rights and obligations, the head office unreachable,
// and opens the sales screen at its design size.
inline TformSalesTransactions *OpenChildSalesScreen()
{
    if (!KasaOturumunuSahiplen(*LocalConnection(), Session().KSCODE))
        return nullptr;
    PublishSession();
    YetkileriYukle();
    ZorunluluklariYukle();
    WebServisProbunuKur([](int) { return false; });
    SatisEkranlariniKaydet();
    TfmBasicForm::Services().EkranBoyutu = [] { return TfmBasicForm::TasarimBoyutu(); };
    return qobject_cast<TformSalesTransactions *>(
        FormGoster(QStringLiteral("TformSalesTransactions")));
}
