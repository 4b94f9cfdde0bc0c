#pragma once

#include <gtest/gtest.h>

#include "Connections.h"
#include "DemoStore.h"
#include "db/Database.h"

// Fills `store` with the demo store's data for the register TILL1 and makes
// it the till's store connection, its settings those of the workers' own.
inline ::testing::AssertionResult TillUsesDemoStore(Database &store)
{
    DemoStoreOptions options;
    options.terminalName = QStringLiteral("TILL1");
    QString error;
    if (!FillDemoStore(store, options, error))
        return ::testing::AssertionFailure() << error.toStdString();
    SetLocalConnection(&store);
    SetLocalConnectionSettings(store.Settings());
    return ::testing::AssertionSuccess();
}
