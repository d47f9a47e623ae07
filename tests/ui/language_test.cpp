// The window in Czech and in English: the translation file, the choice of the language, and the
// scripts and records, which must not depend on it.
#include <map>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTabWidget>
#include <QXmlStreamReader>

#include "store/book_settings.h"
#include "store/script_file.h"
#include "window_fixture.h"

namespace qm::test {
namespace {

/// The placeholders of a text (%1 … %99, %n), sorted, each once.
QStringList placeholders(const QString& text)
{
    // Static, so the pattern is compiled once for all texts. \d+ takes a whole number, so "%12" is
    // one placeholder and not "%1" followed by a 2.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        if (!found.contains(match.captured()))
            found << match.captured();
    // Sorted because a translation may change the word order: "%2 in %1" and "%1: %2" both give
    // {%1, %2} and count as equal.
    found.sort();
    return found;
}

// Every text has its English form, and that form takes the same arguments: a lost "%2" would drop a
// file name from a message, an extra one would show as "%2".
TEST(TranslationFile, EveryTextIsTranslatedWithTheSameArguments)
{
    QFile file(QStringLiteral(QUILLMARK_TRANSLATION));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << QUILLMARK_TRANSLATION;
    QXmlStreamReader xml(&file);
    // Faults are collected instead of failing at the first one, so a single run names every text
    // that needs work.
    QStringList faults;
    QString context, source;
    int messages = 0;
    // The context and source read last are kept until the translation that follows them, which
    // relies on the file's order: name, then source, then translation.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements); // <byte> is a CR
            ++messages;
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Starts with one empty form, so a plain translation needs no case of its own. The
            // first numerusform reuses that entry and each later one adds another.
            QStringList forms { QString() };
            bool numerus = false;
            // Read by hand because a translation holds either plain text or numerusform children.
            // Depth counts open elements: 1 inside translation, 2 inside a form, and 0 once
            // translation is closed. The atEnd() check stops the loop in a file that breaks off.
            for (int depth = 1; depth > 0 && !xml.atEnd();) {
                xml.readNext();
                if (xml.isStartElement()) {
                    ++depth;
                    if (xml.name() == QLatin1String("numerusform")) {
                        if (numerus)
                            forms << QString();
                        forms.last().clear(); // the blanks before the first form
                        numerus = true;
                    }
                } else if (xml.isEndElement()) {
                    --depth;
                } else if (xml.isCharacters()) {
                    // Blanks between two forms are added to the form before them. That does no
                    // harm: the checks below trim the text or look only at its placeholders.
                    forms.last() += xml.text();
                }
            }
            const QString where = context + QStringLiteral(": ") + source.left(40);
            // Qt's tools mark entries as unfinished, vanished or obsolete through this attribute;
            // a finished one has none, so any value is a fault.
            if (!type.isEmpty())
                faults << where + QStringLiteral(" is ") + type;
            for (const QString& form : forms) {
                if (form.trimmed().isEmpty() && !source.trimmed().isEmpty())
                    faults << where + QStringLiteral(" has no English text");
                else if (placeholders(form) != placeholders(source))
                    faults << where + QStringLiteral(" takes ") + placeholders(form).join(',') + QStringLiteral(" for ")
                            + placeholders(source).join(',');
            }
        }
    }
    // A parse error also makes atEnd() true and ends the loop, so without this check a broken file
    // would pass on the part read before the error. The count below does the same for a file with
    // no texts at all.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST(WindowLanguage, CzechForACzechLocaleEnglishForAnyOther)
{
    // The language alone decides, with or without a country: "cs" and "cs_CZ" both give Czech,
    // while Slovak gets English like the rest.
    const std::pair<const char*, Language> cases[] = {
        { "cs_CZ", Language::Czech },   { "cs", Language::Czech },      { "en_US", Language::English },
        { "en_GB", Language::English }, { "de_DE", Language::English }, { "sk_SK", Language::English },
        { "C", Language::English },
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(languageOfLocale(QLocale(QString::fromLatin1(name))), language) << name;
}

TEST(WindowLanguage, TheChoiceIsRememberedAndAnUnknownOneFollowsTheSystem)
{
    QTemporaryDir folder;
    // Sends the settings to a temporary folder. It has to come before any QSettings is made, as
    // setPath does not affect objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    EXPECT_EQ(chosenLanguage(), languageOfLocale(QLocale::system())) << "nothing chosen yet";
    for (Language language : { Language::English, Language::Czech }) {
        rememberLanguage(language);
        EXPECT_EQ(chosenLanguage(), language);
    }
    // Neither of the stored codes, "cs" and "en", so it must count as no choice at all.
    QSettings().setValue(QStringLiteral("language"), QStringLiteral("../../etc/passwd"));
    EXPECT_EQ(chosenLanguage(), languageOfLocale(QLocale::system()));
}

// The store's texts and the shared refusals are shown through the window's translation too.
TEST(WindowLanguage, TextsMadeOutsideTheWindowAreTranslated)
{
    ASSERT_TRUE(applyLanguage(Language::English));
    EXPECT_EQ(messageLanguage(), Language::English);
    for (const char* text : { kSettingsNotSetMessage, kNoTextMessage, kNoFileSelectedMessage, kSettingsMissingMessage })
        EXPECT_NE(windowText(text), QString::fromUtf8(text)) << text;
    // Asks for Czech while English is applied. The source texts are Czech themselves, so the
    // result must equal the source.
    EXPECT_EQ(textIn(Language::Czech, kWindowContext, kNoTextMessage), QString::fromUtf8(kNoTextMessage));
    // The applied language outlasts the test, so it is set back to Czech for the tests that
    // follow.
    applyLanguage(Language::Czech);
    EXPECT_EQ(messageLanguage(), Language::Czech);
    EXPECT_EQ(windowText(kNoTextMessage), QString::fromUtf8(kNoTextMessage));
}

using LanguageTest = LanguageWindowTest;

TEST_P(LanguageTest, CaptionsHintsAndMessagesSpeakTheLanguage)
{
    const bool english = GetParam() == Language::English;
    open();
    EXPECT_EQ(c<QAbstractButton>("Button28")->text(), english ? "New Book" : "Vytvoř Knihu");
    EXPECT_EQ(c<QTabWidget>("book")->tabText(3), english ? "Check" : "Kontrola");
    // Script keywords are captions that the script takes: they stay as written.
    EXPECT_EQ(c<QAbstractButton>("RadioButton4")->text(), "ID=i_book_lg");
    EXPECT_EQ(c<QLabel>("Label39")->text(), "ON=@Create");
    // The book's own data, not a caption: it is the same in both languages.
    EXPECT_EQ(text("Edit4"), "Bezejmeny");
    // Called directly, since Button3 is still disabled here and a pointer move would not show its
    // row.
    form->hints().showFor(QStringLiteral("Button3"));
    EXPECT_EQ(c<QLabel>("label18")->text(),
              english ? "Turns the texts into a script." : QStringLiteral("Převede vložené texty do podoby skriptu."));
    // Drops any message from opening, so the comparison below sees only what the two clicks
    // caused.
    dialogs.messages.clear();
    click("Button28");
    click("Button7");
    EXPECT_EQ(dialogs.messages,
              QStringList { english ? "There is no text to format" : "Neni vlozen zadny text k formatovani" });
}

// The language box remembers the choice for the next start and says so in the language chosen; the
// window keeps its texts until then.
TEST_P(LanguageTest, TheLanguageBoxTakesEffectAtTheNextStart)
{
    open();
    click("Button2");
    auto* box = c<QComboBox>("languageBox");
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->count(), 2);
    const QString before = c<QAbstractButton>("Button24")->text();
    for (const auto& [index, code, notice] :
         { std::tuple { 1, "en", "The program will be in English after it starts again." },
           std::tuple { 0, "cs", "Program bude česky po novém spuštění." } }) {
        dialogs.messages.clear();
        // setCurrentIndex does not emit activated(), which Qt keeps for a choice made by the user,
        // so the signal is emitted by hand.
        box->setCurrentIndex(index);
        emit box->activated(index);
        EXPECT_EQ(QSettings().value(QStringLiteral("language")).toString(), code);
        EXPECT_EQ(dialogs.messages, QStringList { QString::fromUtf8(notice) });
        EXPECT_EQ(c<QAbstractButton>("Button24")->text(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(, LanguageTest, ::testing::Values(Language::Czech, Language::English), languageName);

/// Every file a session writes in `language`, by name: the records, and a book and a scroll saved as
/// new script files. The session types the same texts whatever the language.
std::map<QString, QByteArray> filesWrittenIn(Language language)
{
    std::map<QString, QByteArray> files;
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function
    // returning a map cannot do.
    EXPECT_TRUE(applyLanguage(language));
    {
        // The window gets pointers to both fakes, so they are declared first and destroyed after
        // it. The block closes the window before the files are read and before the language
        // changes back.
        FakeDialogs dialogs;
        FakeSound sound;
        TForm1 form(folder.path(), &dialogs);
        form.savePanel().setSound(&sound);
        form.show();
        const auto click = [&form](const char* name) {
            QWidget* button = form.control(QString::fromLatin1(name));
            EXPECT_TRUE(button && button->isVisible() && button->isEnabled()) << name;
            // EXPECT does not stop the session, so a control that was not found must not be
            // clicked.
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
        };
        click("Button28");
        form.ctl<QAbstractButton>("CheckBox2")->setChecked(true);
        form.ctl<Memo>("Memo1")->setText("Kniha o [zkousce], ktera ma dost dlouhy text, aby se zalomil na vic "
                                         "radek a stranek.\r\n\r\nDruhy odstavec.");
        click("Button7");
        click("Button9"); // the settings record
        click("Button3");
        click("Button6");
        // Replies are queued before the click because FakeDialogs answers during it; with an empty
        // queue the query would be cancelled and the question answered with false.
        dialogs.inputs.push_back(QStringLiteral("kniha"));
        dialogs.answers.push_back(true); // fix and save
        click("Button11");
        click("Button1");
        click("Button8");
        click("Button32");
        form.ctl<Memo>("Memo3")->setText("Svitek s textem.");
        click("Button34");
        click("Button36");
        click("Button47");
        dialogs.inputs.push_back(QStringLiteral("svitek"));
        click("Button45");
    }
    // Set back before returning, so that neither the second session nor a later test inherits this
    // one's language.
    applyLanguage(Language::Czech);
    QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".conf")))
            continue; // the program's own settings hold the language itself
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Each session has its own temporary folder, so only paths relative to it can be matched
        // between the two.
        files[QDir(folder.path()).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

TEST(WindowLanguage, ScriptsAndRecordsAreTheSameInBothLanguages)
{
    const std::map<QString, QByteArray> czech = filesWrittenIn(Language::Czech);
    const std::map<QString, QByteArray> english = filesWrittenIn(Language::English);
    // These three names prove that the session really saved something; two empty maps would also
    // be equal.
    EXPECT_TRUE(czech.contains(QStringLiteral("kniha.scp")));
    EXPECT_TRUE(czech.contains(QStringLiteral("svitek.scp")));
    EXPECT_TRUE(czech.contains(QString::fromLatin1(kSettingsFileName)));
    // With equal sizes, finding each Czech name among the English files is enough to show that
    // both sets of names are the same.
    ASSERT_EQ(czech.size(), english.size());
    for (const auto& [name, bytes] : czech) {
        ASSERT_TRUE(english.contains(name)) << name.toStdString();
        EXPECT_EQ(english.at(name), bytes) << name.toStdString();
    }
}

} // namespace
} // namespace qm::test
