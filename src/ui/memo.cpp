#include "memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "store/encoding.h"
#include "store/line_breaks.h"

namespace qm {

QString fromCp1250(std::string_view bytes) { return QString::fromStdString(cp1250ToUtf8(bytes)); }

// A lone surrogate comes out of toUtf8 as U+FFFD, which has no fit either: "?".
std::string toCp1250(const QString& text) { return utf8ToCp1250(text.toUtf8().toStdString()); }

namespace {
// A character the view can keep as it is: Windows-1250, or the view's own paragraph separator.
bool keepsAsIs(char32_t ch)
{
    if (ch < 0x80 || ch == 0x2029)
        return true;
    return unicodeToCp1250(ch).has_value() && cp1250ToUnicode(*unicodeToCp1250(ch)) == ch;
}
} // namespace

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &Memo::convertEntered);
}

std::string Memo::text() const
{
    QString raw = document()->toRawText();
    // Paragraph and line separators are the view's line breaks.
    raw.replace(QChar(0x2029), QLatin1Char('\n'));
    raw.replace(QChar(0x2028), QLatin1Char('\n'));
    return NormalizeLineBreaks(toCp1250(raw));
}

void Memo::setText(std::string_view cp1250)
{
    QString text = fromCp1250(NormalizeLineBreaks(cp1250));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The view's cost grows with its paragraphs far more than with its characters: a script of 1 MB
    // has tens of thousands of short lines. Runs of short lines share one paragraph, joined by line
    // separators, which look, move and copy as line breaks. A paragraph is laid out again on each
    // key typed into it, so it stays short.
    constexpr qsizetype kParagraphChars = 512;
    constexpr int kParagraphLines = 32;
    qsizetype paragraphStart = 0;
    qsizetype lastBreak = -1; // the break that ends the current paragraph so far
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n')
            continue;
        if (lastBreak >= 0 && lines < kParagraphLines && i - paragraphStart <= kParagraphChars) {
            text[lastBreak] = QChar(QChar::LineSeparator);
            ++lines;
        } else {
            paragraphStart = lastBreak + 1;
            lines = 1;
        }
        lastBreak = i;
    }
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

void Memo::convertEntered(int position, int /*charsRemoved*/, int charsAdded)
{
    if (m_settingText || charsAdded <= 0)
        return;
    QTextDocument* doc = document();
    // The document may report more than it holds (the final paragraph separator).
    const int end = std::min(position + charsAdded, doc->characterCount() - 1);
    if (end <= position)
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString added = cursor.selectedText();
    bool needsFit = false;
    for (char32_t ch : added.toUcs4()) {
        if (!keepsAsIs(ch)) {
            needsFit = true;
            break;
        }
    }
    if (!needsFit)
        return;
    QString fitted;
    for (char32_t ch : added.toUcs4()) {
        if (keepsAsIs(ch)) {
            fitted.append(QString::fromUcs4(&ch, 1));
        } else if (ch == 0x2028) {
            fitted.append(QChar(0x2029));
        } else {
            const auto byte = unicodeToCp1250(ch);
            fitted.append(byte ? QChar(static_cast<char16_t>(cp1250ToUnicode(*byte))) : QChar(u'?'));
        }
    }
    // Put the fitted characters in place without reporting them again; the caret stays after them.
    m_settingText = true;
    cursor.insertText(fitted.replace(QChar(0x2029), QLatin1Char('\n')));
    m_settingText = false;
}

} // namespace qm
