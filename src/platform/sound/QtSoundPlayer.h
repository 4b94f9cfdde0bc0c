#pragma once

#include <memory>

#include "sound/SoundPlayer.h"

class QSoundEffect;

// Plays through Qt Multimedia's QSoundEffect (WAV files); lives on the UI thread.
class QtSoundPlayer : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    bool Play(const QString &file) override;
    void Stop() override;
    bool IsPlaying() const override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
