// The target server: one choice shown on the book settings panel (TargetBox) and on the scroll
// settings panel (TargetBox2), remembered in the program's settings (not in the record files, whose
// bytes stay as they were). It sets the encodings of the four text views.
#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "form1.h"
#include "memo.h"
#include "platform/dialogs.h"
#include "server/client_layout.h"
#include "store/client_font_folder.h"
#include "store/number.h"
#include "store/unicode_text.h"
#include "store/window_paths.h"

namespace qm {

namespace {
const char kTargetKey[] = "target";
const char kClientFontsKey[] = "clientFonts";

QString translateLayout(const char* source)
{
    return QCoreApplication::translate("Layout", source);
}
// In the order of Target.
const char* const kChoices[] = { "Sphere 0.55–1.00", "Sphere X" };
} // namespace

void TForm1::connectTarget()
{
    for (QComboBox* box : m_ui.targetBoxes) {
        box->setEditable(false);
        for (const char* choice : kChoices)
            box->addItem(QString::fromUtf8(choice));
        connect(box, &QComboBox::activated, this, &TForm1::TargetBoxChange);
    }
    const auto stored = targetFromName(QSettings().value(QLatin1String(kTargetKey)).toString().toStdString());
    setTarget(stored.value_or(Target::Sphere055));

    onClick(m_ui.settings.clientFonts, &TForm1::clientFontsClick);
    onClick(m_ui.settings.clientFontsClear, &TForm1::clientFontsClearClick);
    const QString fonts = QSettings().value(QLatin1String(kClientFontsKey)).toString();
    if (!fonts.isEmpty() && !useClientFonts(fonts))
        QSettings().remove(QLatin1String(kClientFontsKey)); // moved or broken since: the built-in font again
}

void TForm1::clientFontsClick()
{
    const QString current = QSettings().value(QLatin1String(kClientFontsKey)).toString();
    const std::optional<QString> folder
        = m_dialogs->chooseFolder(tr("Herní složka s písmy klienta"), current.isEmpty() ? m_startFolder : current);
    if (folder && useClientFonts(*folder))
        QSettings().setValue(QLatin1String(kClientFontsKey), *folder);
}

void TForm1::clientFontsClearClick()
{
    m_clientFont.reset();
    QSettings().remove(QLatin1String(kClientFontsKey));
    m_ui.settings.clientFonts->setText(translateLayout("vestavěná"));
}

bool TForm1::useClientFonts(const QString& folder)
{
    ClientFontFiles files;
    if (const Result read = readClientFonts(nativePath(folder), files); !read) {
        showError(read.message);
        return false;
    }
    m_clientFont = files.unicode;
    // The folder's own name: the whole path would not fit on the button.
    m_ui.settings.clientFonts->setText(QDir(folder).dirName());
    return true;
}

void TForm1::TargetBoxChange(int index)
{
    const Target before = m_target;
    setTarget(index == 1 ? Target::SphereX : Target::Sphere055);
    fitSettingsToTarget(before, m_target);
    QSettings().setValue(QLatin1String(kTargetKey),
                         QString::fromLatin1(targetName(m_target).data(), qsizetype(targetName(m_target).size())));
    showHintFor(m_ui.targetBoxes[0]->objectName());
}

void TForm1::setTarget(Target target)
{
    // The stored source follows the book text view into its new encoding.
    const TextEncoding before = bookEncoding(m_target);
    m_backup.text = convertText(m_backup.text, before, bookEncoding(target));
    m_target = target;
    for (QComboBox* box : m_ui.targetBoxes)
        box->setCurrentIndex(target == Target::SphereX ? 1 : 0);
    for (Memo* view : { m_ui.views.bookText, m_ui.views.bookScript })
        view->setEncoding(bookEncoding(target));
    for (Memo* view : { m_ui.views.scrollText, m_ui.views.scrollScript })
        view->setEncoding(scrollEncoding(target));
}

void TForm1::fitSettingsToTarget(Target before, Target after)
{
    if (before == after)
        return;
    constexpr std::int32_t kWindowFontWidth = 110; // the default target's default
    const auto fit = [after](std::int32_t& width, std::int32_t& lines) {
        if (after == Target::SphereX) {
            // The window font's default means nothing in the client's pixels: the widest safe line does.
            if (width == kWindowFontWidth || width > kClientWidestLine)
                width = kClientWidestLine;
            lines = std::min<std::int32_t>(lines, static_cast<std::int32_t>(kClientPageLines));
        } else if (width == kClientWidestLine) {
            width = kWindowFontWidth;
        }
    };
    // The fields as the user sees them, and the confirmed settings when there are any; a field that
    // holds no number stays as it is.
    const auto number = [](const QLineEdit* field) { return parseInt32(fieldText(field)); };
    const std::optional<std::int32_t> shownWidth = number(m_ui.settings.lineWidth);
    const std::optional<std::int32_t> shownLines = number(m_ui.settings.linesPerPage);
    if (shownWidth && shownLines && *shownLines > 0) {
        std::int32_t width = *shownWidth, lines = *shownLines;
        fit(width, lines);
        setFieldText(m_ui.settings.lineWidth, std::to_string(width));
        setFieldText(m_ui.settings.linesPerPage, std::to_string(lines));
    }
    if (!m_settings.notSet()) {
        std::int32_t width = m_settings.lineWidth(), lines = m_settings.linesPerPage();
        fit(width, lines);
        m_settings.setLineWidth(width);
        m_settings.setLinesPerPage(lines);
        showSettingsStatus();
    }
}

std::shared_ptr<const ClientFont> TForm1::clientFont() const
{
    return m_clientFont ? m_clientFont : ClientFont::builtIn();
}

} // namespace qm
