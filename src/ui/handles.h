// Typed handles to the window's controls: one struct of pointers per region, filled once from the
// controls the layout tables made, so that a handler never looks a control up by a name string and a
// misspelt name fails at start rather than doing nothing.
#pragma once

#include <QStringList>

#include "layout.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QWidget;

namespace qm {

class Memo;

/// Fills handles from the controls by their designer names. A name no control has, or one whose
/// control is of another type, leaves its handle null and is listed in missing().
class HandleBinder {
public:
    explicit HandleBinder(const ControlMap& controls)
        : m_controls(controls)
    {
    }
    template <class T> void operator()(T*& handle, const char* name)
    {
        handle = qobject_cast<T*>(m_controls.value(QString::fromLatin1(name)));
        if (!handle)
            m_missing << QString::fromLatin1(name);
    }
    const QStringList& missing() const { return m_missing; }

private:
    const ControlMap& m_controls;
    QStringList m_missing;
};

/// The four text views of the creators.
struct TextViews {
    Memo* bookText = nullptr;     // Memo1, the book's source
    Memo* bookScript = nullptr;   // Memo2
    Memo* scrollText = nullptr;   // Memo3
    Memo* scrollScript = nullptr; // Memo4
};

/// The book settings fields that handlers outside the settings panel fill.
struct SettingsHandles {
    QLineEdit* scriptName = nullptr; // Edit3
    QLineEdit* bookTitle = nullptr;  // Edit4
};

/// What the window shows outside the regions: the title and the three hint lines.
struct WindowHandles {
    QLabel* title = nullptr; // Label34
    QLabel* hintLines[3] = {};
};

/// One creator's server check: its script view and notebook, the "Kontrola" page and its controls.
struct CheckHandles {
    Memo* view = nullptr;
    QTabWidget* notebook = nullptr;
    QWidget* scriptPage = nullptr;
    QWidget* checkPage = nullptr;
    QListWidget* list = nullptr;
    QLabel* summary = nullptr;
    QPushButton* fix = nullptr;
};

/// The library page.
struct LibraryHandles {
    QLineEdit* folder = nullptr;
    QLineEdit* search = nullptr;
    QLabel* status = nullptr;
    QTableView* table = nullptr;
    QProgressBar* gauge = nullptr;
};

/// The about box's and the help panel's texts and the language choice.
struct AboutHandles {
    QTextEdit* notice = nullptr; // RichEdit1
    QTextEdit* help = nullptr;   // RichEdit2 on the book settings panel
    QComboBox* language = nullptr;
};

/// Every region's handles.
struct Handles {
    TextViews views;
    SettingsHandles settings;
    WindowHandles window;
    CheckHandles bookCheck;
    CheckHandles scrollCheck;
    LibraryHandles library;
    AboutHandles about;
    QComboBox* targetBoxes[2] = {}; // TargetBox, TargetBox2

    /// Fills every handle; the names that were missing or of another type.
    QStringList bind(const ControlMap& controls);
};

} // namespace qm
