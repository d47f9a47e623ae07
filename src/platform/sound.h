#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;
class QSoundEffect;

namespace qm {

/// Why the WAV data of `device` cannot be played: "RIFF" ... "WAVE", a "fmt " chunk and a non-empty
/// "data" chunk are required. Empty when it can. Reads from the device's current position.
QString wavProblem(QIODevice& device);

/// The same for a file; ":/" resource paths are accepted.
QString wavFileProblem(const QString& path);

/// The notification sound: opens a WAV file and starts it without waiting for its end.
class Sound {
public:
    virtual ~Sound() = default;

    /// Stops a sound still playing, opens `wavFile` and plays it from its start. False when the file
    /// cannot be opened; nothing plays then.
    virtual bool play(const QString& wavFile) = 0;
};

/// The real player. The sound system opens files asynchronously and reports a bad file late or not
/// at all, so the file is checked here first; a device that cannot play is simply silent.
class QtSound : public QObject, public Sound {
public:
    explicit QtSound(QObject* parent = nullptr);

    bool play(const QString& wavFile) override;

private:
    QSoundEffect* m_effect = nullptr; // made on the first sound, so a run without saving opens no device
};

} // namespace qm
