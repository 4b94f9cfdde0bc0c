#pragma once

#include <QStringList>

#include "sound/SoundPlayer.h"

// Plays nothing and records what it was asked to do; for tests and for
// tills without a sound device.
class SilentSoundPlayer : public SoundPlayer
{
public:
    bool Play(const QString &file) override;
    void Stop() override;
    bool IsPlaying() const override { return m_playing; }

    const QStringList &Played() const { return m_played; }
    int StopCount() const { return m_stops; }
    void Clear();

private:
    QStringList m_played;
    int m_stops = 0;
    bool m_playing = false;
};
