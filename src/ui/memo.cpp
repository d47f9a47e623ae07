#include "memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "compile/source_text.h"
#include "text/cp1252.h"
#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/unicode_text.h"

namespace qm {

QString fromCp1250(std::string_view bytes)
{
    return QString::fromStdString(cp1250ToUtf8(bytes));
}

// A lone surrogate comes out of toUtf8 as U+FFFD, which has no fit either: "?".
std::string toCp1250(const QString& text)
{
    return utf8ToCp1250(text.toUtf8().toStdString());
}

QString fromEncoding(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1250)
        return fromCp1250(bytes);
    return QString::fromStdString(convertText(bytes, encoding, TextEncoding::Utf8));
}

std::string toEncoding(const QString& text, TextEncoding encoding)
{
    return textForTarget(text.toUtf8().toStdString(), TextEncoding::Utf8, encoding);
}

namespace {
// The character that stands for `ch` in the encoding: itself, its best fit, or "?".
char32_t fitted(char32_t ch, TextEncoding encoding)
{
    if (ch < 0x80 || ch == 0x2029 || encoding == TextEncoding::Utf8)
        return ch;
    if (encoding == TextEncoding::Windows1252) {
        const auto byte = unicodeToCp1252(ch);
        return byte ? cp1252ToUnicode(*byte) : U'?';
    }
    const auto byte = unicodeToCp1250(ch);
    return byte ? cp1250ToUnicode(*byte) : U'?';
}
} // namespace

Memo::Memo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &Memo::convertEntered);
}

QString Memo::shownText() const
{
    QString raw = document()->toRawText();
    // Paragraph and line separators are the view's line breaks.
    raw.replace(QChar(0x2029), QLatin1Char('\n'));
    raw.replace(QChar(0x2028), QLatin1Char('\n'));
    return raw;
}

std::string Memo::text() const
{
    return NormalizeLineBreaks(toEncoding(shownText(), m_encoding));
}

void Memo::setEncoding(TextEncoding encoding)
{
    if (encoding == m_encoding)
        return;
    const QString shown = shownText();
    m_encoding = encoding;
    Unfitted unfitted = m_unfitted;
    for (const char32_t ch : shown.toUcs4())
        if (ch != U'?' && fitted(ch, encoding) == U'?')
            unfitted.add(ch);
    const std::string bytes = toEncoding(shown, encoding);
    if (fromEncoding(bytes, encoding) != shown)
        setText(bytes);
    m_unfitted = unfitted;
}

void Memo::setText(std::string_view bytes)
{
    QString text = fromEncoding(NormalizeLineBreaks(bytes), m_encoding);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_unfitted = Unfitted();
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
        if (ch == 0x2028 || fitted(ch, m_encoding) != ch) {
            needsFit = true;
            break;
        }
    }
    if (!needsFit)
        return;
    QString fitted;
    for (char32_t ch : added.toUcs4()) {
        const char32_t fit = ch == 0x2028 ? char32_t { 0x2029 } : qm::fitted(ch, m_encoding);
        if (fit == U'?' && ch != U'?')
            m_unfitted.add(ch);
        fitted.append(QString::fromUcs4(&fit, 1));
    }
    // Put the fitted characters in place without reporting them again; the caret stays after them.
    m_settingText = true;
    cursor.insertText(fitted.replace(QChar(0x2029), QLatin1Char('\n')));
    m_settingText = false;
}

} // namespace qm
