#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "Connections.h"
#include "LabelButton.h"
#include "LineAddFixture.h"
#include "TestFixtures.h"
#include "UnitWaitPanel.h"

namespace {

// A sale whose store server drops during a scan: on SQLite the file goes away,
// on PostgreSQL the session is ended and the database takes no new one.
class TaramaKopma : public SatisGirisiTest
{
protected:
    void SetUp() override
    {
        // "Vazgeç" is offered after the connect time-out, shortened here.
        qputenv("RUVO_TIMEOUT_SCALE", "0.05");
        SatisGirisiTest::SetUp();
        SetLocalConnection(&Store());
        m_pause = ReconnectPauseMs();
        SetReconnectPauseMs(50);
        m_pg = GetParam() != QLatin1String("sqlite");
        if (m_pg) {
            QString error;
            // The server's own database: the store's cannot be closed from inside.
            ConnectionSettings yonetici = Store().Settings();
            yonetici.database = QStringLiteral("postgres");
            m_admin = Database::Connect(yonetici, error);
            ASSERT_TRUE(m_admin) << error.toStdString();
        }
    }
    void TearDown() override
    {
        Gel();
        m_admin.reset();
        SetReconnectPauseMs(m_pause);
        SatisGirisiTest::TearDown();
    }

    QString Dosya()
    {
        ServerAddress a;
        QString error;
        ServerAddress::Parse(Store().Settings().server, Store().Settings().baseFolder, a, error);
        return a.host;
    }
    void Git()
    {
        m_gitti = true;
        if (!m_pg) {
            Store().Handle().close();
            for (const char *ek : {"", "-wal", "-shm"})
                QFile::rename(Dosya() + QLatin1String(ek),
                              Dosya() + QLatin1String(ek) + QStringLiteral(".away"));
            return;
        }
        const QString ad = Store().Settings().database;
        QString error;
        ASSERT_TRUE(m_admin->Exec(
            QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(ad), {}, &error))
            << error.toStdString();
        ASSERT_TRUE(
            m_admin->Exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                         " WHERE datname = :D AND pid <> pg_backend_pid()"),
                          {{QStringLiteral("D"), ad}}));
    }
    void Gel()
    {
        if (!m_gitti)
            return;
        m_gitti = false;
        if (!m_pg) {
            for (const char *ek : {"", "-wal", "-shm"})
                QFile::rename(Dosya() + QLatin1String(ek) + QStringLiteral(".away"),
                              Dosya() + QLatin1String(ek));
            return;
        }
        m_admin->Exec(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true")
                          .arg(Store().Settings().database));
    }

    std::unique_ptr<Database> m_admin;
    bool m_pg = false;
    bool m_gitti = false;
    int m_pause = 0;
};

} // namespace

TEST_P(TaramaKopma, AScanWaitsForTheStoreAndNeverSaysTheItemIsMissing)
{
    // Back a moment later: the scan waits for it and posts its line.
    Git();
    QTimer::singleShot(400, [this] { Gel(); });
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    ASSERT_EQ(Satirlar(), 1);
    EXPECT_EQ(Alan(0, "ITEMREF").toInt(), 1001);
    EXPECT_FALSE(m_mesajlar.Saw(QStringLiteral("Bu barkoda sahip malzeme bulunamadı.")))
        << m_mesajlar.Texts().join('|').toStdString();

    // Gone for good: the cashier leaves the wait with "Vazgeç" and hears of the
    // connection only; the sale keeps its line.
    m_mesajlar.Clear();
    Git();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        TformWaitPanel *panel = AcikBeklemePaneli();
        if (panel && panel->Birakilabilir() && panel->pnlButtons_Vazgec()->isVisible())
            QTest::mouseClick(panel->lblButtons_Vazgec(), Qt::LeftButton);
    });
    watch.start(20);
    EXPECT_FALSE(Ekle(QStringLiteral("8691234010013"), 1));
    watch.stop();
    EXPECT_EQ(Satirlar(), 1);
    EXPECT_FALSE(m_mesajlar.Saw(QStringLiteral("Bu barkoda sahip malzeme bulunamadı.")))
        << m_mesajlar.Texts().join('|').toStdString();
    EXPECT_FALSE(m_mesajlar.All().isEmpty()) << "the failed read is shown";
}

RUVO_ENGINE_TEST_SUITE(TaramaKopma);
