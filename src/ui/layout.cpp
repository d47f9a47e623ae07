/*
 * Turns the rows of a layout table into Qt widgets and puts them in stacking order. buildControls
 * takes the rows in turn: make creates the widget for the row's kind, then shared steps give it
 * its name, kind, font, colours, place and state, and the control map records it. Later rows find
 * their parent in that map, so a parent's row has to come before those of its children.
 * stackControls looks the widgets up in the same map, so it has to run after buildControls.
 */
#include "layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "book_preview.h"
#include "memo.h"
#include "platform/window_font.h"

#ifndef QUILLMARK_ASSETS_DIR
#define QUILLMARK_ASSETS_DIR ""
#endif

namespace qm {

namespace {
// Dynamic property in which buildControls stores a widget's Kind as an int, for kindOf to read
// back.
const char kKindProperty[] = "qmKind";

/// Kinds whose text is a caption the user reads. A field's or a view's text is what the script gets,
/// and a picture's is a file name: those never go through the translation.
bool isCaptionKind(Kind kind)
{
    switch (kind) {
    case Kind::Label:
    case Kind::GroupBox:
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::Radio:
    case Kind::Page:
        return true;
    default:
        return false;
    }
}

// Translates only non-empty text of the caption kinds; the rest is decoded from UTF-8 as it
// stands. A carriage return in a table's text becomes a newline.
QString captionOf(const ControlSpec& row)
{
    QString text = row.text[0] && isCaptionKind(row.kind) ? QCoreApplication::translate(kLayoutContext, row.text)
                                                          : QString::fromUtf8(row.text);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Sizes up to 11 take the window font, larger ones the caption face: fontPx 0 gives windowFont, 13
// gives captionFont at 13.
QFont fontOf(const ControlSpec& row)
{
    const bool bold = row.flags & Bold;
    QFont font = row.fontPx > 11 ? captionFont(row.fontPx, bold) : windowFont(bold);
    font.setItalic(row.flags & Italic);
    font.setUnderline(row.flags & Underline);
    return font;
}

// Changes a copy of the widget's palette and sets it back, so the other roles keep their colours.
// A text colour goes into two roles, since labels draw with WindowText and text fields with Text.
void colour(QWidget* w, QPalette::ColorRole role, QRgb rgb)
{
    QPalette pal = w->palette();
    pal.setColor(role, QColor(rgb));
    if (role == QPalette::WindowText)
        pal.setColor(QPalette::Text, QColor(rgb));
    w->setPalette(pal);
}

// Creates the widget and sets only what depends on its kind; buildControls does the rest.
QWidget* make(const ControlSpec& row, QWidget* parent)
{
    const QString text = captionOf(row);
    switch (row.kind) {
    case Kind::Image: {
        auto* label = new QLabel(parent);
        label->setAlignment(row.flags & Centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        const QPixmap picture = loadPicture(text);
        label->setPixmap(picture);
        return label;
    }
    case Kind::Label: {
        auto* label = new QLabel(text, parent);
        // Without this QLabel guesses the format, and a caption that looks like markup would be
        // drawn as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case Kind::Bevel: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return frame;
    }
    case Kind::Panel: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(row.flags & NoFrame ? QFrame::NoFrame : (QFrame::Panel | QFrame::Raised));
        frame->setAutoFillBackground(true);
        return frame;
    }
    case Kind::GroupBox: {
        auto* box = new QGroupBox(text, parent);
        box->setAutoFillBackground(true); // a region hides what lies beneath it
        return box;
    }
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Edit:
        return new QLineEdit(text, parent);
    case Kind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked(row.flags & Checked);
        box->setAutoFillBackground(true); // covers what lies beneath, as a check box of the toolkit does
        return box;
    }
    case Kind::Radio: {
        auto* radio = new QRadioButton(text, parent);
        radio->setChecked(row.flags & Checked);
        return radio;
    }
    case Kind::Memo: {
        auto* memo = new Memo(parent);
        memo->setText(toCp1250(text).c_str());
        memo->setVerticalScrollBarPolicy(row.flags & VScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        memo->setReadOnly(row.flags & ReadOnly);
        return memo;
    }
    case Kind::RichText: {
        auto* view = new QTextEdit(parent);
        view->setReadOnly(true);
        view->setVerticalScrollBarPolicy(row.flags & VScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        if (row.flags & NoFrame)
            view->setFrameStyle(QFrame::NoFrame);
        return view;
    }
    case Kind::Notebook:
        return new QTabWidget(parent);
    case Kind::Page: {
        // Made without a parent because addTab hands the page to the notebook, which then owns it.
        auto* page = new QWidget;
        if (auto* notebook = qobject_cast<QTabWidget*>(parent))
            notebook->addTab(page, text);
        return page;
    }
    case Kind::Gauge: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case Kind::ComboBox: {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        return box;
    }
    case Kind::ListBox:
        return new QListWidget(parent);
    case Kind::BookPreview:
        return new BookPreview(parent);
    case Kind::ScrollPreview:
        return new ScrollPreview(parent);
    case Kind::Table: {
        auto* table = new QTableView(parent);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setWordWrap(false);
        table->verticalHeader()->hide();
        // Rows of one height: the view then lays out thousands of rows without measuring each.
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 4);
        table->horizontalHeader()->setHighlightSections(false);
        return table;
    }
    }
    // Every Kind returns inside the switch, so only a value outside the enum gets here. With no
    // default label, compilers can warn when a new Kind has no case.
    return new QWidget(parent);
}
} // namespace

bool isDrawnKind(Kind kind)
{
    return kind == Kind::Image || kind == Kind::Label || kind == Kind::Bevel;
}

// A widget that buildControls did not make lacks the property, so the QVariant is invalid and the
// answer is Panel.
Kind kindOf(const QWidget* widget)
{
    const QVariant kind = widget->property(kKindProperty);
    return kind.isValid() ? static_cast<Kind>(kind.toInt()) : Kind::Panel;
}

// Tries the built-in resource first, then the artwork folder. An empty name, or one found in
// neither place, gives a null pixmap.
QPixmap loadPicture(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    const QString resource = QStringLiteral(":/images/") + fileName;
    if (QFile::exists(resource))
        return QPixmap(resource);
    // Before the pictures are built into the program: the artwork folder of the source tree.
    const QString file = QStringLiteral(QUILLMARK_ASSETS_DIR "/images/") + fileName;
    if (QFile::exists(file))
        return QPixmap(file);
    return {};
}

void buildControls(QWidget* root, std::span<const ControlSpec> rows, ControlMap& controls)
{
    for (const ControlSpec& row : rows) {
        // value() gives null for a name not in the map, and the widget then goes straight under
        // root.
        QWidget* parent = row.parent[0] ? controls.value(QString::fromLatin1(row.parent)) : root;
        if (!parent)
            parent = root;
        QWidget* w = make(row, parent);
        w->setObjectName(QString::fromLatin1(row.name));
        w->setProperty(kKindProperty, static_cast<int>(row.kind));
        // Has to come before the sizing below, since adjustSize measures the caption in the font
        // set here.
        w->setFont(fontOf(row));
        // Zero means no colour was given. Black can still be asked for: qRgb(0, 0, 0) carries full
        // alpha and is 0xff000000, not 0.
        if (row.color)
            colour(w, QPalette::WindowText, row.color);
        if (row.background) {
            // Text views, fields and lists paint their background from Base, the other widgets
            // from Window.
            colour(w,
                   row.kind == Kind::Memo || row.kind == Kind::RichText || row.kind == Kind::Edit
                           || row.kind == Kind::ListBox
                       ? QPalette::Base
                       : QPalette::Window,
                   row.background);
            w->setAutoFillBackground(true);
        }
        if (row.flags & HandCursor)
            w->setCursor(Qt::PointingHandCursor);
        // The notebook sizes its pages and shows the current one itself, so a page row's geometry
        // and Hidden flag are not applied.
        if (row.kind != Kind::Page) {
            QSize size(row.w, row.h);
            // Only the width decides: a label with width 0 takes both sides from its text,
            // whatever its height says. A picture takes both sides from its pixmap when either one
            // is 0.
            if (row.kind == Kind::Label && row.w == 0) {
                w->adjustSize();
                size = w->size();
            } else if (row.kind == Kind::Image && (row.w == 0 || row.h == 0)) {
                size = qobject_cast<QLabel*>(w)->pixmap().size();
            }
            w->setGeometry(row.x, row.y, size.width(), size.height());
            if (row.flags & Hidden)
                w->hide();
            else
                w->show();
        }
        w->setEnabled(!(row.flags & Disabled));
        // A repeated name replaces the earlier entry, and rows after it attach to the newer
        // widget. The map holds plain pointers and owns nothing.
        controls.insert(w->objectName(), w);
    }
}

void stackControls(std::span<const ControlSpec> rows, const ControlMap& controls)
{
    // raise() puts a widget above its siblings, so the last one raised ends on top. Rows button A,
    // label B, button C are raised as B, A, C, which leaves B at the bottom.
    for (bool drawn : { true, false }) {
        for (const ControlSpec& row : rows) {
            if (row.kind == Kind::Page || isDrawnKind(row.kind) != drawn)
                continue;
            if (QWidget* w = controls.value(QString::fromLatin1(row.name)))
                w->raise();
        }
    }
}

} // namespace qm
