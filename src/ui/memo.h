#pragma once

#include <string>
#include <string_view>

#include <QPlainTextEdit>

#include "compile/target.h"
#include "text/encoding.h"

namespace qm {

/// A multi-line text view holding text in one byte encoding (Windows-1250 unless set otherwise)
/// with CR LF line breaks. Characters typed or pasted that the encoding lacks are replaced at once
/// by their best fit, so the view always shows the text that will be compiled; a UTF-8 view keeps
/// every character.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);

    /// The whole text in the view's encoding: NormalizeLineBreaks form, non-breaking spaces kept.
    std::string text() const;
    /// Replaces the whole text (bytes in the view's encoding); its line breaks are normalised.
    void setText(std::string_view bytes);

    TextEncoding encoding() const { return m_encoding; }
    /// Switches the encoding; what is shown takes the best fit of the new one where it must.
    void setEncoding(TextEncoding encoding);

    /// The characters typed, pasted or kept through a change of encoding that the encoding lacks,
    /// which the view holds as "?": since its text was last set whole.
    const Unfitted& unfitted() const { return m_unfitted; }

private:
    void convertEntered(int position, int charsRemoved, int charsAdded);
    QString shownText() const;

    bool m_settingText = false;
    TextEncoding m_encoding = TextEncoding::Windows1250;
    Unfitted m_unfitted;
};

/// The UTF-16 text of bytes in an encoding, and back (by the best fit where the encoding lacks a character).
QString fromEncoding(std::string_view bytes, TextEncoding encoding);
std::string toEncoding(const QString& text, TextEncoding encoding);

/// The UTF-16 text of Windows-1250 bytes, and back by the best-fit rule.
QString fromCp1250(std::string_view bytes);
std::string toCp1250(const QString& text);

} // namespace qm
