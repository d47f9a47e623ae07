/*
 * Checks the chunk structure of a WAV file and plays it through QSoundEffect. play() runs the
 * check first, so a malformed or unreadable file gives false before the effect is touched. The
 * check returns a Czech description of the problem, and an empty string means none was found.
 */
#include "sound.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace qm {

namespace {
quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QUrl urlOf(const QString& path)
{
    // QFile reads ":/a.wav" directly, but a URL needs the scheme: "qrc:/a.wav".
    if (path.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}
} // namespace

QString wavProblem(QIODevice& device)
{
    // "RIFF", four bytes of size that are not looked at, then "WAVE".
    const QByteArray head = device.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return QStringLiteral("není to zvuk WAV");
    bool format = false;
    for (;;) {
        // Each chunk starts with a four-byte id and a little-endian size. Running out of chunks
        // here means that no "data" was met.
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8)
            return format ? QStringLiteral("zvuk WAV nemá žádná data") : QStringLiteral("zvuk WAV nemá popis formátu");
        const QByteArray id = chunk.left(4);
        const quint32 size = le32(chunk, 4);
        if (id == "fmt ") {
            if (size < 16)
                return QStringLiteral("zvuk WAV má poškozený popis formátu");
            format = true;
        } else if (id == "data") {
            // The format has to come before the data.
            if (!format)
                return QStringLiteral("zvuk WAV nemá popis formátu");
            if (size == 0 || device.bytesAvailable() <= 0)
                return QStringLiteral("zvuk WAV nemá žádná data");
            return {};
        }
        // Chunks are padded to an even length.
        const qint64 next = device.pos() + size + (size & 1);
        // A chunk of size 5 whose content starts at 20 puts the next one at 26. The size is
        // compared because a file can be positioned past its end.
        if (next > device.size() || !device.seek(next))
            return QStringLiteral("zvuk WAV je zkrácený");
    }
}

QString wavFileProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("zvuk nelze otevřít: %1").arg(file.errorString());
    return wavProblem(file);
}

QtSound::QtSound(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("zvuk"));
}

bool QtSound::play(const QString& wavFile)
{
    if (!wavFileProblem(wavFile).isEmpty())
        return false;
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->stop();
    const QUrl url = urlOf(wavFile);
    if (m_effect->source() != url)
        m_effect->setSource(url);
    m_effect->play(); // waits for the loading by itself and returns at once
    return true;
}

} // namespace qm
