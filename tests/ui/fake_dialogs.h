/*
 * Answers the window's dialogs in tests without showing any: each call is logged first, then,
 * where a reply is due, answered at once from a queue the test filled beforehand. Each kind of
 * question has its own queue, read from the front, one entry a call, so entries go in the order
 * the boxes will come. An empty queue gives the declining answer: false, Cancel or no value. Logs
 * and queues are public and not reset here, so a test that wants only the latest calls clears them
 * itself.
 */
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
        // Calling an empty std::function throws, so the hook is optional. It runs after the text
        // is logged.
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
        // The entry is copied out before pop_front destroys it. A queued nullopt is a scripted
        // cancel that uses up its turn: with {nullopt, "a"} the first query is cancelled and the
        // second gets "a".
        const bool answered = inputs.front().has_value();
        const QString value = answered ? *inputs.front() : QString();
        inputs.pop_front();
        if (!answered)
            return std::nullopt;
        return value;
    }

    Choice questionWithCancel(const QString& text, const QString& yes, const QString& no) override
    {
        // Shares this log with question(), but only this call adds to buttons, so the two lists
        // match by index only while no plain question was asked.
        questions << text;
        buttons << yes + QLatin1Char('|') + no;
        if (choices.empty())
            return Choice::Cancel;
        const Choice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    std::optional<int> chooseItem(const QString& caption, const QString& prompt, const QStringList& items) override
    {
        lists << caption + QLatin1Char('|') + prompt;
        listItems << items;
        if (picks.empty())
            return std::nullopt;
        const std::optional<int> pick = picks.front();
        picks.pop_front();
        return pick;
    }
    std::optional<QString> chooseFolder(const QString& caption, const QString& start) override
    {
        folderQueries << caption + QLatin1Char('|') + start;
        if (folders.empty())
            return std::nullopt;
        const std::optional<QString> folder = folders.front();
        folders.pop_front();
        return folder;
    }

    QStringList messages;
    QStringList questions;
    QStringList queries;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<Choice> choices;                 ///< for questionWithCancel; Zrušit when none is left
    QStringList buttons;                        ///< questionWithCancel: its yes|no buttons' words
    QStringList lists;                          ///< chooseItem: caption|prompt
    QList<QStringList> listItems;               ///< chooseItem: the items offered
    std::deque<std::optional<int>> picks;       ///< for chooseItem; cancelled when none is left
    QStringList folderQueries;                  ///< chooseFolder: caption|start
    std::deque<std::optional<QString>> folders; ///< for chooseFolder; cancelled when none is left
    std::function<void(const QString&)> onMessage;
};

} // namespace qm::test
