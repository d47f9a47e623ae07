#pragma once

#include <QObject>
#include <QString>

#include "compile/target.h"
#include "handles.h"

namespace qm {

class WindowState;

/// The target server: one choice shown on the book settings panel (TargetBox) and on the scroll
/// settings panel (TargetBox2), remembered in the program's settings, and the player's client fonts.
class TargetChoice : public QObject {
    Q_OBJECT
public:
    TargetChoice(WindowState& state, const TargetHandles& ui, QObject* parent = nullptr);

    /// The target and the font folder remembered from the last run.
    void restore();
    /// Makes `target` the window's, without fitting the settings to it.
    void setTarget(Target target);
    /// Reads the fonts of `folder`; false, with the reason shown, when they cannot be used.
    bool useClientFonts(const QString& folder);

public slots:
    void choose(int index);   // either of the two boxes
    void chooseClientFonts(); // "Písma klienta": the player's game folder chosen, its fonts read and remembered
    void forgetClientFonts(); // ×: back to the built-in font

signals:
    /// The user chose a target (the settings fit themselves to it); `box` is the box's name, for its hint.
    void chosen(Target before, Target after, const QString& box);

private:
    WindowState& m_state;
    TargetHandles m_ui;
};

} // namespace qm
