#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "compile/book.h"
#include "compile/target.h"
#include "handles.h"
#include "store/book_settings.h"
#include "text/encoding.h"

class QKeyEvent;
class QLineEdit;
class QRadioButton;

namespace qm {

class PropertiesPanel;
class WindowState;
struct LoadedBook;

/// The book settings panel (Panel2): the settings fields and their gate, the item definition fields,
/// the appearance chooser (GroupBox2), the help panel (Panel9) and the settings status lines. The
/// settings' five row values are the first five property rows' value fields.
class SettingsPanel : public QObject {
    Q_OBJECT
public:
    SettingsPanel(WindowState& state, const SettingsHandles& ui, const ItemHandles& item, PropertiesPanel& properties,
                  QObject* parent = nullptr);

    /// Creation step: the settings file read into the fields; without one the panel is shown.
    void loadAtStart();
    /// The ten settings fields as Windows-1250 text.
    SettingsFields fields() const;
    /// The item-definition fields as the controls hold them now, in an encoding of book texts.
    ItemFields itemFields(TextEncoding encoding = TextEncoding::Windows1250) const;
    QString scriptName() const;
    /// A book read back from a file into the fields, then confirmed; false, with the reason shown, when
    /// the settings refuse it. `unknown`: its property lines the library does not know.
    bool showLoadedBook(const LoadedBook& book, std::vector<std::string>& unknown);
    /// "Nová kniha" of the library: the given script name and no title.
    void startNewBook(const QString& scriptName);
    /// The width and lines made to suit a target the user chose: today's client measures in its own
    /// font, at most kClientWidestLine pixels and kClientPageLines lines.
    void fitToTarget(Target before, Target after);

    /// A key pressed anywhere in the window: the length checks of the three text fields, which run
    /// before the key acts on its field and never swallow it.
    void keyPressed(QObject* watched, QKeyEvent* event);

public slots:
    void open();              // with the book creator; the appearance chooser starts closed
    void close();             // with the book creator
    void showPanel();         // settings that do not allow a run
    void confirm();           // "podtvrdit nast.."
    void save();              // "Uložit nast.."
    void refuseSave();        // confirmed with no text to format
    void showHelp();          // "Jak na to.."
    void hideHelp();          // "Bez nápovědy"
    void closeHelpFromMenu(); // a click on the main menu's surface keeps "Bez nápovědy" as it is
    void openAppearance();    // "Vzhled knihy"
    void closeAppearance();   // "Zpět" of the chooser

signals:
    /// The settings were confirmed and allow a run; the book creator checks its text.
    void confirmed();
    /// The settings were saved: "formátuj" may run.
    void saved();
    /// "vlastní vlastnosti".
    void propertiesRequested();
    /// "Zpět": the book creator closes.
    void backRequested();

private:
    void fillFields(const SettingsFields& fields);
    bool tooLong(QLineEdit* edit, const QString& message, const char* putBack);
    void scriptNameTyped();
    void scriptNameChanged();
    void chooseAppearance(const QRadioButton* radio);
    void userDclickToggled();
    void showStatus();

    WindowState& m_state;
    SettingsHandles m_ui;
    ItemHandles m_item;
    PropertiesPanel& m_properties;
};

} // namespace qm
