/*
 * Checks how a folder and a name become a sound file path, how an installed player takes over from
 * the default one, and how the Qt player treats a file that is not there. Install changes state
 * behind the static Current(), so the test that swaps the player also restores the default before
 * it ends.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sound/QtSoundPlayer.h"
#include "sound/SilentSoundPlayer.h"
#include "sound/SoundPlayer.h"

TEST(SoundPlayer, ASoundNeedsANameAndItsFile)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("bip.wav")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A folder with a .wav name exists on disk but is not a file, so a bare existence test would
    // wrongly accept it.
    QDir().mkpath(dir.filePath(QStringLiteral("klasor.wav")));
    const QString file = QFileInfo(f).absoluteFilePath();

    struct Case
    {
        QString folder;
        QString name;
        QString expected;
    };
    // A null and an empty QString compare equal, so the refused cases accept either one.
    const QList<Case> cases{
        {dir.path(), QStringLiteral("bip.wav"), file},
        {dir.path() + QLatin1Char('/'), QStringLiteral("bip.wav"), file},
        {dir.path(), QString(), QString()},
        {dir.path(), QStringLiteral("  "), QString()},
        {dir.path(), QStringLiteral("yok.wav"), QString()},
        {dir.path(), QStringLiteral("klasor.wav"), QString()},
        {dir.filePath(QStringLiteral("Sounds")), QStringLiteral("bip.wav"), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SoundPlayer::SoundFile(c.folder, c.name), c.expected)
            << c.folder.toStdString() << " | " << c.name.toStdString();
}

TEST(SoundPlayer, InstalledPlayerAndTheQtDefault)
{
    SilentSoundPlayer silent;
    SoundPlayer::Install(&silent);
    EXPECT_EQ(&SoundPlayer::Current(), &silent);
    EXPECT_TRUE(SoundPlayer::Current().Play(QStringLiteral("/x/hata.wav")));
    EXPECT_TRUE(silent.IsPlaying());
    SoundPlayer::Current().Stop();
    EXPECT_FALSE(silent.IsPlaying());
    EXPECT_EQ(silent.Played(), QStringList{QStringLiteral("/x/hata.wav")});
    EXPECT_EQ(silent.StopCount(), 1);
    // Null brings the Qt player back; without it Current() would still refer to `silent` after
    // that local is gone.
    SoundPlayer::Install(nullptr);
    EXPECT_NE(dynamic_cast<QtSoundPlayer *>(&SoundPlayer::Current()), nullptr);
}

TEST(SoundPlayer, QtPlayerRefusesAMissingFileAndStopsQuietly)
{
    QtSoundPlayer player;
    player.Stop();
    EXPECT_FALSE(player.Play(QStringLiteral("/nonexistent/hata.wav")));
    EXPECT_FALSE(player.IsPlaying());
    player.Stop();
}
