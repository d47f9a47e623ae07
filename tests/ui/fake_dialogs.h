#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/dialogs.h"

namespace qm::test {

/// Records every box the window would show; questions and input queries take scripted answers.
class FakeDialogs : public Dialogs {
public:
    void message(const QString& text) override
    {
        messages << text;
        if (onMessage)
            onMessage(text);
    }
    bool question(const QString& text) override
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt, const QString& initial,
                                      int /*maxLength*/) override
    {
        queries << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + initial;
        if (inputs.empty())
            return std::nullopt;
        const bool answered = inputs.front().has_value();
        const QString value = answered ? *inputs.front() : QString();
        inputs.pop_front();
        if (!answered)
            return std::nullopt;
        return value;
    }

    QStringList messages;
    QStringList questions;
    QStringList queries;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs;
    std::function<void(const QString&)> onMessage;
};

} // namespace qm::test
