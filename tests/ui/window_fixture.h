#pragma once

#include <memory>
#include <string>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_dialogs.h"
#include "fake_sound.h"
#include "store/book_settings.h"
#include "ui/book_creator.h"
#include "ui/form1.h"
#include "ui/hints.h"
#include "ui/library_page.h"
#include "ui/memo.h"
#include "ui/properties_panel.h"
#include "ui/save_panel.h"
#include "ui/target_choice.h"
#include "ui/window_language.h"

namespace qm::test {

/// A window started in an empty temporary folder, with recorded message boxes.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The program's own settings (QSettings) live in this test's folder too.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    /// Creates and shows the window (FormCreate runs here).
    void open()
    {
        form = std::make_unique<TForm1>(folder.path(), &dialogs);
        form->savePanel().setSound(&sound); // never the sound system
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    /// Opens the book creator and confirms and saves its settings, so that "formátuj" is enabled.
    void openBookCreatorReadyToFormat()
    {
        click("Button28");
        memo("Memo1")->setText("abc");
        click("Button7");
        click("Button9");
        dialogs.messages.clear();
    }

    /// Saves a settings file into the start folder, as a previous run would have.
    void writeSettingsFile(const SettingsFields& fields = {})
    {
        BookSettings settings;
        ASSERT_TRUE(nacteni(settings, fields).ok());
        ASSERT_TRUE(settings.save(folder.path()).ok());
    }

    QWidget* w(const char* name) const
    {
        QWidget* widget = form->control(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    template <class T> T* c(const char* name) const
    {
        T* widget = form->ctl<T>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    /// The control's own shown flag, whatever its parents show.
    bool shown(const char* name) const { return !w(name)->isHidden(); }
    bool enabled(const char* name) const { return w(name)->isEnabled(); }

    /// Clicks a button the user can see and press.
    void click(const char* name)
    {
        QWidget* widget = w(name);
        ASSERT_TRUE(widget->isVisible()) << name << " is not on screen";
        ASSERT_TRUE(widget->isEnabled()) << name << " is disabled";
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    QString title() const { return c<QLabel>("Label34")->text(); }
    Memo* memo(const char* name) const { return c<Memo>(name); }
    QString text(const char* edit) const { return c<QLineEdit>(edit)->text(); }
    void setText(const char* edit, const QString& value) { c<QLineEdit>(edit)->setText(value); }

    QTemporaryDir folder;
    FakeDialogs dialogs;
    FakeSound sound;
    std::unique_ptr<TForm1> form;
};

/// The book creator open, with its settings confirmed and saved so that "formátuj" is enabled.
class BookCreatorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        writeSettingsFile();
        open();
        openBookCreatorReadyToFormat();
        ASSERT_TRUE(enabled("Button3"));
    }
};

/// A window test run in each language: the translation is installed before the window is made and
/// taken away after it, so that every other test sees the Czech texts.
class LanguageWindowTest : public WindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(applyLanguage(GetParam()));
    }
    void TearDown() override
    {
        form.reset();
        applyLanguage(Language::Czech);
    }
};

inline std::string languageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param == Language::Czech ? "Czech" : "English";
}

} // namespace qm::test
