#pragma once

#include <string>
#include <string_view>

#include <QPlainTextEdit>

namespace qm {

/// A multi-line text view holding Windows-1250 text with CR LF line breaks. Characters typed or
/// pasted that Windows-1250 lacks are replaced at once by their best fit, so the view always shows
/// the text that will be compiled.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);

    /// The whole text: NormalizeLineBreaks form, non-breaking spaces kept.
    std::string text() const;
    /// Replaces the whole text; its line breaks are normalised.
    void setText(std::string_view cp1250);

private:
    void convertEntered(int position, int charsRemoved, int charsAdded);

    bool m_settingText = false;
};

/// The UTF-16 text of Windows-1250 bytes, and back by the best-fit rule.
QString fromCp1250(std::string_view bytes);
std::string toCp1250(const QString& text);

} // namespace qm
