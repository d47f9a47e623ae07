#pragma once

#include <QObject>
#include <QString>

#include "handles.h"

class QLabel;

namespace qm {

class WindowState;

/// The three hint lines at the bottom left, and the table of what they say for each control.
class Hints : public QObject {
    Q_OBJECT
public:
    Hints(const WindowState& state, const Handles& ui, QObject* parent = nullptr);

    /// Shows the hint row of a control; false when it has none. The target boxes and the two number
    /// fields have a row for each target.
    bool showFor(const QString& element);
    void setLines(const QString& line1, const QString& line2, const QString& line3);
    void clear();
    QString firstLine() const;

private:
    const WindowState& m_state;
    QLabel* m_lines[3] = {};
    QString m_targetBoxes[2];
    QString m_lineWidth;
    QString m_linesPerPage;
};

} // namespace qm
