#pragma once

#include <QPointer>
#include <QWidget>

#include "compile/target.h"
#include "handles.h"
#include "layout.h"
#include "window_state.h"
#include "window_text.h"

namespace qm {

class AboutBox;
class BookCreator;
class Dialogs;
class Hints;
class LibraryPage;
class MainMenu;
class PropertiesPanel;
class SavePanel;
class ScriptLoader;
class ScrollCreator;
class SettingsPanel;
class TargetChoice;

/// The one window of the program. It builds every region's controls from the layout tables, gives
/// each region its handles and wires the regions together; the regions show, hide, enable and fill
/// their controls and call the compiler and the store for the work.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    /// `startFolder` is where the save panel opens and the sound is looked for; the record files are
    /// read and written in `recordsFolder` (the user's folder, see prepareRecordsFolder).
    TForm1(QString startFolder, QString recordsFolder, Dialogs* dialogs, QWidget* parent = nullptr);
    /// A window whose records lie in its start folder.
    TForm1(const QString& startFolder, Dialogs* dialogs, QWidget* parent = nullptr)
        : TForm1(startFolder, startFolder, dialogs, parent)
    {
    }
    ~TForm1() override;

    /// The control with this designer name, or nullptr. The regions use their typed handles; this is
    /// for finding a control from outside, as the tests do.
    template <class T> T* ctl(const char* name) const
    {
        return qobject_cast<T*>(m_controls.value(QString::fromLatin1(name)));
    }
    QWidget* control(const QString& name) const { return m_controls.value(name); }

    const WindowState& state() const { return *m_state; }
    Hints& hints() { return *m_hints; }
    MainMenu& menu() { return *m_menu; }
    AboutBox& about() { return *m_about; }
    PropertiesPanel& properties() { return *m_properties; }
    SettingsPanel& settings() { return *m_settings; }
    TargetChoice& target() { return *m_target; }
    BookCreator& bookCreator() { return *m_book; }
    ScrollCreator& scrollCreator() { return *m_scroll; }
    SavePanel& savePanel() { return *m_save; }
    ScriptLoader& loader() { return *m_loader; }
    LibraryPage& library() { return *m_library; }

    /// The element that takes a pointer event at a window position: the topmost shown element,
    /// a disabled control passing it on to the region that holds it.
    QWidget* elementAt(const QPoint& windowPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void makeRegions();
    void wireRegions();
    void startRegions();
    void openBookCreator();
    void closeBookCreator();
    void setTitle(const QString& text);
    void pointerMoved(QWidget* element);
    void pointerClicked(QWidget* element);

    ControlMap m_controls;
    Handles m_ui; ///< typed handles to the controls, filled once after the layout is built, handed to the regions
    WindowState* m_state = nullptr;
    Hints* m_hints = nullptr;
    MainMenu* m_menu = nullptr;
    AboutBox* m_about = nullptr;
    PropertiesPanel* m_properties = nullptr;
    SettingsPanel* m_settings = nullptr;
    TargetChoice* m_target = nullptr;
    BookCreator* m_book = nullptr;
    ScrollCreator* m_scroll = nullptr;
    SavePanel* m_save = nullptr;
    ScriptLoader* m_loader = nullptr;
    LibraryPage* m_library = nullptr;

    // Pointer dispatch state.
    QPointer<QWidget> m_pressedElement;
    qint64 m_lastPointerKey[3] = { 0, 0, 0 };
};

} // namespace qm
