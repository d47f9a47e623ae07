#pragma once

#include <QString>
#include <QStringList>

#include "platform/sound.h"

namespace qm::test {

/// Records the sounds the window would play; `playable` false plays as a file that cannot be opened.
class FakeSound : public Sound {
public:
    bool play(const QString& wavFile) override
    {
        played << wavFile;
        return playable;
    }

    QStringList played;
    bool playable = true;
};

} // namespace qm::test
