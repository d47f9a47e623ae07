#pragma once

#include <QObject>

#include "handles.h"

namespace qm {

class WindowState;

/// The about box (GroupBox1) with the language choice, the help panel's text and the info link.
class AboutBox : public QObject {
    Q_OBJECT
public:
    AboutBox(const WindowState& state, const AboutHandles& ui, QObject* parent = nullptr);

    /// The notice and the help, in the user's language.
    void fillTexts();
    /// Whether a click at this element is the info link's.
    bool isInfoLink(const QWidget* element) const;

public slots:
    void open();     // "Konec" of the main menu
    void close();    // "zpět"
    void showInfo(); // the info link

signals:
    /// "Konec" of the about box: the program ends.
    void quitRequested();

private:
    const WindowState& m_state;
    AboutHandles m_ui;
};

} // namespace qm
