/*
 * Asks the user through modal Qt dialogs and hands the answer back as a plain value. Each method
 * blocks until its dialog is closed, and those with an answer turn a dismissed dialog into a value
 * of its own: false, Choice::Cancel or an empty optional. Messages and prompts pass through
 * displayText and are set as plain text.
 */
#include "dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QString kTitle = QStringLiteral("Quillmark");

// The program's texts break lines with a lone CR.
QString displayText(QString text)
{
    // The pairs must go first. If lone CRs were replaced before them, "a\r\nb" would become two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

void QtDialogs::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kTitle, displayText(text), QMessageBox::Ok, m_parent);
    // By default the box guesses the format, and a text that looks like HTML would be rendered as
    // such.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Enter answers yes; Escape or closing the window answers no.
bool QtDialogs::question(const QString& text)
{
    QMessageBox box(QMessageBox::Question, kTitle, displayText(text), QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QCoreApplication::translate("Dialogs", "Ano"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("Dialogs", "Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // The buttons are added by hand for their labels, so the answer is found by comparing
    // pointers, not by a standard button code.
    return box.clickedButton() == yes;
}

// An empty optional means cancelled; an empty string means the user confirmed an empty field.
std::optional<QString> QtDialogs::inputQuery(const QString& caption, const QString& prompt, const QString& initial,
                                             int maxLength)
{
    // The dialog lives on the stack and owns the widgets made with new, so they go with it on
    // every return.
    QDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(displayText(prompt), &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(initial, &dialog);
    // Zero or less keeps Qt's own limit. A longer initial text is cut to maxLength.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("Dialogs", "Zrušit"), QDialogButtonBox::RejectRole);
    // The box emits accepted and rejected by the role of the button pressed, whatever its label.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

Choice QtDialogs::questionWithCancel(const QString& text, const QString& yesText, const QString& noText)
{
    QMessageBox box(QMessageBox::Question, kTitle, displayText(text), QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton* no = box.addButton(noText, QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("Dialogs", "Zrušit"), QMessageBox::RejectRole);
    // Unlike in question, Enter cancels here, as Escape does, so yes or no must be chosen on
    // purpose.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Choice::Yes;
    return box.clickedButton() == no ? Choice::No : Choice::Cancel;
}

// Returns the position in items, counted from 0.
std::optional<int> QtDialogs::chooseItem(const QString& caption, const QString& prompt, const QStringList& items)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(displayText(prompt), &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* list = new QListWidget(&dialog);
    list->addItems(items);
    // OK pressed at once thus returns 0. An empty list has no row to select: currentRow stays -1,
    // and the check below turns OK into no choice.
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("Dialogs", "Zrušit"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating an entry, by a double click for example, confirms it like OK.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(420, 300);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}

std::optional<QString> QtDialogs::chooseFolder(const QString& caption, const QString& start)
{
    const QString folder = QFileDialog::getExistingDirectory(m_parent, caption, start, QFileDialog::ShowDirsOnly);
    // Qt returns an empty path when the user cancels.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace qm
