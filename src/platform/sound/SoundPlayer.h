#pragma once

#include <QString>

// Plays one sound file asynchronously and stops it; the item-found and error
// sounds of the till go through the installed player.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Starts the file and returns at once; false when it cannot be started.
    virtual bool Play(const QString &file) = 0;
    // Stops the sound being played, if any; never fails.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;

    // The installed player; the Qt Multimedia one unless another is installed.
    static SoundPlayer &Current();
    // Installs a player (not owned); nullptr restores the Qt Multimedia one.
    static void Install(SoundPlayer *player);

    // The path of sound `name` in `folder`, or empty when the name is empty
    // or the file is missing (then there is no sound at all).
    static QString SoundFile(const QString &folder, const QString &name);
};
