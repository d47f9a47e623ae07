#pragma once

#include <QObject>

#include "handles.h"

class QWidget;

namespace qm {

class Hints;

/// The main menu (Panel1): the creators, the library and the about box, the pictures shown while
/// the pointer is on a creator's button, and the promotional picture behind the logo.
class MainMenu : public QObject {
    Q_OBJECT
public:
    MainMenu(const MenuHandles& ui, Hints& hints, QObject* parent = nullptr);

    /// A pointer move over `element`; false when it is none of the menu's.
    bool pointerMoved(const QWidget* element);
    /// A click on `element`; false when it is none of the menu's.
    bool clicked(const QWidget* element);

public slots:
    void hideForSaving();   // the save panel opens: the menu and its "Konec" go
    void showAfterSaving(); // and come back
    void hideForPage();     // the library page opens over it
    void showAfterPage();

signals:
    void bookRequested();
    void scrollRequested();
    void libraryRequested();
    void aboutRequested();
    /// A click on the menu's bare surface.
    void surfaceClicked();

private:
    MenuHandles m_ui;
    Hints& m_hints;
};

} // namespace qm
