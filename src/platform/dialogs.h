#pragma once

#include <optional>

#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace qm {

/// The answer to a question that can also be called off.
enum class Choice { Yes, No, Cancel };

/// The window's modal boxes. The window never opens a box itself, so tests replace this.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// A modal box titled "Quillmark" with one "OK" button.
    virtual void message(const QString& text) = 0;

    /// A modal yes/no question ("Ano" / "Ne"); true for "Ano".
    virtual bool question(const QString& text) = 0;

    /// A modal one-line input; nothing when cancelled.
    virtual std::optional<QString> inputQuery(const QString& caption, const QString& prompt, const QString& initial,
                                              int maxLength)
        = 0;

    /// A modal question with three buttons: `yes` and `no` say what each does ("Nahradit"), the
    /// third is "Zrušit", which closing the box chooses too.
    virtual Choice questionWithCancel(const QString& text, const QString& yes, const QString& no) = 0;

    /// A modal list to pick one of `items` from; the index picked, nothing when cancelled.
    virtual std::optional<int> chooseItem(const QString& caption, const QString& prompt, const QStringList& items) = 0;

    /// A modal folder chooser opening at `start`; the folder chosen, nothing when cancelled.
    virtual std::optional<QString> chooseFolder(const QString& caption, const QString& start) = 0;
};

/// The real boxes, owned by the window given as parent.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt, const QString& initial,
                                      int maxLength) override;
    Choice questionWithCancel(const QString& text, const QString& yes, const QString& no) override;
    std::optional<int> chooseItem(const QString& caption, const QString& prompt, const QStringList& items) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& start) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace qm
