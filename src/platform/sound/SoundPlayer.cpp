#include "sound/SoundPlayer.h"

#include <atomic>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "sound/QtSoundPlayer.h"

namespace {
std::atomic<SoundPlayer *> g_player{nullptr};

QtSoundPlayer *g_default = nullptr;

void FreeDefaultPlayer()
{
    delete g_default;
    g_default = nullptr;
}

// Made on first use, on the UI thread that plays the sounds, and freed while
// the application object still exists (QSoundEffect needs it).
SoundPlayer &DefaultPlayer()
{
    if (!g_default) {
        g_default = new QtSoundPlayer;
        qAddPostRoutine(FreeDefaultPlayer);
    }
    return *g_default;
}
} // namespace

SoundPlayer &SoundPlayer::Current()
{
    SoundPlayer *p = g_player.load();
    return p ? *p : DefaultPlayer();
}

void SoundPlayer::Install(SoundPlayer *player)
{
    g_player.store(player);
}

QString SoundPlayer::SoundFile(const QString &folder, const QString &name)
{
    if (name.trimmed().isEmpty())
        return {};
    const QString path = folder.isEmpty() ? name : QDir(folder).filePath(name);
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return info.absoluteFilePath();
}
