#include "sound/QtSoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::Play(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return false;
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (m_effect->source() != source)
        m_effect->setSource(source);
    else
        m_effect->stop();
    m_effect->setLoopCount(1);
    // Loading is asynchronous; QSoundEffect plays as soon as the file is read.
    m_effect->play();
    return m_effect->status() != QSoundEffect::Error;
}

void QtSoundPlayer::Stop()
{
    if (m_effect)
        m_effect->stop();
}

bool QtSoundPlayer::IsPlaying() const
{
    return m_effect && m_effect->isPlaying();
}
