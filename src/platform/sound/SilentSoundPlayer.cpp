#include "sound/SilentSoundPlayer.h"

bool SilentSoundPlayer::Play(const QString &file)
{
    m_played.append(file);
    m_playing = true;
    return true;
}

void SilentSoundPlayer::Stop()
{
    ++m_stops;
    m_playing = false;
}

void SilentSoundPlayer::Clear()
{
    m_played.clear();
    m_stops = 0;
    m_playing = false;
}
