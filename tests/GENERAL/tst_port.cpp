#include <thread>

#include <gtest/gtest.h>

#include "Port.h"
#include "ScriptedMessages.h"

// An empty port answers its fallback and says so once per port, on the UI
// thread; a worker's use is only logged, and the cashier hears of it at the
// first use on the UI thread. A filled port calls what it was filled with.
TEST(PortTest, AnEmptyPortIsNamedOnceAndAnswersItsFallback)
{
    ScriptedMessages messages;
    Port<int(int)> port("TestPortA", -1);
    EXPECT_FALSE(port.IsFilled());
    EXPECT_TRUE(messages.All().isEmpty()) << "asking whether it is filled is no use";

    int fromWorker = 0;
    std::thread worker([&] { fromWorker = port(5); });
    worker.join();
    EXPECT_EQ(fromWorker, -1);
    EXPECT_TRUE(messages.All().isEmpty());

    EXPECT_EQ(port(5), -1);
    EXPECT_FALSE(bool(port));
    EXPECT_EQ(port(6), -1);
    EXPECT_EQ(messages.Texts(), QStringList{"Bu işlem bu kurulumda bağlanmamış: TestPortA"});

    port.Fill([](int v) { return v * 2; });
    messages.Clear();
    EXPECT_TRUE(bool(port));
    EXPECT_EQ(port(5), 10);
    EXPECT_TRUE(messages.All().isEmpty());

    Port<void()> empty("TestPortB");
    empty();
    EXPECT_EQ(messages.Texts(), QStringList{"Bu işlem bu kurulumda bağlanmamış: TestPortB"});
}
