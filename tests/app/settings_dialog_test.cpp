// 設定…: the dialog shows the settings and gives the user's choice; from the window, Ctrl+, and
// OK write rovovira.dat, which the program reads back as any rovovira.dat, and the next reading
// uses it. On a temporary program folder, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/astrology.h"
#include "app/settings_dialog.h"
#include "codepage/cp932.h"
#include "platform/services.h"
#include "session/messages.h"
#include "store/settings_file.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "support/when_shown.h"

namespace revo::app {
namespace {

using reading::SettingsChoice;

// The language button, sign and offset read from the dialog's widgets, kept apart from
// SettingsChoice so that a test can check the display and the returned choice separately.
struct Shown {
    bool japanese;
    // Points at a string literal, "+" or "-", so it stays valid after the dialog is gone; tests
    // compare it by content with EXPECT_STREQ, not by address.
    const char* sign;
    int hours, minutes;
};

// Finds the widgets by object name, so renaming one in the dialog breaks this helper. The sign
// box's text is reduced to its first character: "-" counts as west and anything else as "+".
Shown ShownBy(const SettingsDialog& d) {
    return {d.findChild<QRadioButton*>("japaneseNames")->isChecked(),
            d.findChild<QComboBox*>("zoneSign")->currentText().toStdString().c_str()[0] == '-'
                ? "-"
                : "+",
            d.findChild<QSpinBox*>("zoneHours")->value(),
            d.findChild<QSpinBox*>("zoneMinutes")->value()};
}

// The settings as the dialog shows them (the zone as it reads: GMT+9:00) and the choice it
// gives back untouched; a zone in another form of the file comes back as the same offset.
TEST(SettingsDialog, ShowsTheSettingsAndGivesThemBack) {
    // One round trip: `current` goes into the dialog, `shown` is what its widgets must display,
    // and `back` is what choice() must return with nothing touched. `back` differs from `current`
    // where the dialog normalizes the zone.
    struct Case {
        const char* name;
        SettingsChoice current;
        Shown shown;
        SettingsChoice back;
    };
    // Nonzero hours carry the sign of the whole offset: -3 and 30 read as - 3:30. With zero hours
    // the minutes decide, and the other way round: 30 shows as - 0:30, -30 as + 0:30. A fraction
    // of an hour moves into the minutes, 5.5 becoming 5 and 30, and 30 hours are held to 23:59.
    const Case cases[] = {
        {"defaults", {1, 9, 0, false}, {false, "+", 9, 0}, {1, 9, 0, false}},
        {"west with minutes", {0, -3, 30, true}, {true, "-", 3, 30}, {0, -3, 30, true}},
        {"no hours: the minutes lie west",
         {0, 0, 30, false},
         {true, "-", 0, 30},
         {0, 0, 30, false}},
        {"no hours, minutes east", {1, 0, -30, false}, {false, "+", 0, 30}, {1, 0, -30, false}},
        {"hours with a fraction", {1, 5.5, 0, false}, {false, "+", 5, 30}, {1, 5, 30, false}},
        {"Greenwich", {1, 0, 0, false}, {false, "+", 0, 0}, {1, 0, 0, false}},
        {"beyond a day", {1, 30, 0, false}, {false, "+", 23, 59}, {1, 23, 59, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsDialog dialog(c.current, true, {});
        const Shown shown = ShownBy(dialog);
        EXPECT_EQ(shown.japanese, c.shown.japanese);
        EXPECT_STREQ(shown.sign, c.shown.sign);
        EXPECT_EQ(shown.hours, c.shown.hours);
        EXPECT_EQ(shown.minutes, c.shown.minutes);
        // choice() is read without OK having been pressed, so it reflects the widgets as they
        // stand; 5.5 hours must come back as 5 and 30, not as the fraction.
        EXPECT_EQ(dialog.choice(), c.back);
        // The minutes are padded to two digits, so 0 reads "00", as in GMT+9:00.
        EXPECT_EQ(dialog.findChild<QSpinBox*>("zoneMinutes")->text(),
                  QStringLiteral("%1").arg(c.shown.minutes, 2, 10, QLatin1Char('0')));
    }
}

// The second constructor argument tells whether the ephemeris is there. The settings passed in ask
// for the precise sky both times, so only that argument accounts for the difference.
TEST(SettingsDialog, WithoutTheEphemerisThePreciseSkyIsOffAndSaysWhy) {
    SettingsDialog dialog({1, 9, 0, true}, false, {});
    auto* precise = dialog.findChild<QCheckBox*>("preciseSky");
    EXPECT_FALSE(precise->isEnabled());
    EXPECT_FALSE(precise->isChecked());
    auto* reason = dialog.findChild<QLabel*>("preciseSkyReason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->text(), QString::fromUtf8(kNoEphemerisText));
    // The choice follows the cleared box, not the setting passed in: true goes in and false comes
    // back.
    EXPECT_FALSE(dialog.choice().preciseSky);

    SettingsDialog available({1, 9, 0, true}, true, {});
    EXPECT_TRUE(available.findChild<QCheckBox*>("preciseSky")->isChecked());
    // The label with the reason exists only when there is something to explain, so a lookup must
    // allow for null.
    EXPECT_EQ(available.findChild<QLabel*>("preciseSkyReason"), nullptr);
}

// The keyboard starts on the chosen language; an arrow key chooses the other, Return confirms.
TEST(SettingsDialog, ArrowKeyChoosesJapaneseAndReturnConfirms) {
    // Stays empty until the dialog calls back, so the comparison further down also fails if Return
    // never reached the callback.
    std::optional<SettingsChoice> applied;
    SettingsDialog dialog({1, 9, 0, false}, true, [&](const SettingsChoice& c) {
        applied = c;
        // Returning true tells the dialog that the choice was taken, which lets it close as
        // accepted.
        return true;
    });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // Focus belongs to the active window, so focusWidget() can be relied on only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QRadioButton*>("englishNames"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("japaneseNames")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(applied, (SettingsChoice{0, 9, 0, false}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// The callback's false stands for a failed write: OK must then leave the dialog visible with its
// choice, and Cancel must still close it without calling back again.
TEST(SettingsDialog, ChoiceThatWasNotWrittenKeepsTheDialogOpen) {
    int tries = 0;
    SettingsDialog dialog({1, 9, 0, false}, true, [&](const SettingsChoice&) {
        ++tries;
        return false;
    });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* buttons = dialog.findChild<QDialogButtonBox*>("settingsButtons");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Runs the real window on a temporary folder, with the clock, random numbers, browser, file
// manager and message box replaced by fakes that the tests can set or inspect.
class SettingsFromTheWindow : public ::testing::Test {
  public:
    std::string folder() const { return dir.path().toStdString(); }
    // A missing file gives nullopt, an empty one an empty string. The file is opened without text
    // translation, so "\r\n" can be compared byte for byte.
    std::optional<std::string> readFile(const QString& name) const {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        return f.readAll().toStdString();
    }
    // The file system is a parameter so that a test can put a failing one in its place. The checks
    // here are EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
    Astrology& show(FileSystem& fileSystem) {
        window = std::make_unique<Astrology>(
            Services{clock, random, browser, fileManager, box, fileSystem, codec, folder()});
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->session().activated(); }));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // Ctrl+, and, in the dialog, `answer`.
    void openSettings(std::function<void(SettingsDialog*)> answer) {
        // The window is active again once an earlier dialog has gone.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Must exist before the key press, because whether the dialog was answered is asked
        // straight after it.
        const testing::WhenShown<SettingsDialog> shown(std::move(answer));
        QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
        EXPECT_TRUE(shown.answered()) << "Ctrl+, brought up no settings dialog";
    }
    // Static, so that lambdas without a capture can call it.
    static void press(SettingsDialog* d, QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(d->findChild<QDialogButtonBox*>("settingsButtons")->button(which),
                          Qt::LeftButton);
    }

    QTemporaryDir dir;
    testing::FixedClock clock{{2009, 1, 20, 9, 5}};
    testing::SequenceRandom random{{0.5}};
    testing::RecordingBrowser browser;
    testing::RecordingFileManager fileManager;
    testing::RecordingMessageBox box;
    platform::DiskFileSystem files;
    codepage::Cp932Codec codec;
    // Declared last and so destroyed first, while the fixture's folder and fakes still exist.
    std::unique_ptr<Astrology> window;
};

TEST_F(SettingsFromTheWindow, CtrlCommaAndOkWriteRovoviraDatForTheNextReading) {
    show(files);
    QAction* action = window->findChild<QAction*>(kSettingsActionName);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8("設定…"));
    EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+,"));
    EXPECT_TRUE(window->actions().contains(action));  // in the drawing's right-click menu

    openSettings([](SettingsDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("設定"));
        d->findChild<QRadioButton*>("japaneseNames")->setChecked(true);
        d->findChild<QComboBox*>("zoneSign")->setCurrentIndex(1);  // -
        d->findChild<QSpinBox*>("zoneHours")->setValue(3);
        d->findChild<QSpinBox*>("zoneMinutes")->setValue(30);
        d->findChild<QCheckBox*>("preciseSky")->setChecked(true);
        press(d, QDialogButtonBox::Ok);
    });
    // The sign box and the 3 hours are joined into -3, followed by the minutes and 1 for the
    // checked precise sky.
    EXPECT_EQ(readFile("rovovira.dat"), "1.570796326795,0,20,0,-3,30,1\r\n");
    const reading::Settings read = store::LoadSettings(ProgramFolder(folder(), files, codec));
    EXPECT_EQ(reading::ChoiceOf(read), (SettingsChoice{0, -3, 30, true}));
    // The running session must hold the new settings too, without the window being opened again.
    EXPECT_EQ(reading::ChoiceOf(window->session().settings()), (SettingsChoice{0, -3, 30, true}));
    // Only the missing record file was told.
    EXPECT_EQ(box.messages.size(), 1u);

    // The next reading has the names in Japanese: 2009-01-20 is a Tuesday, (火) in CP932.
    QTest::mouseClick(window->findChild<QPushButton*>("recordButton0"), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton*>(kReportButtonName), Qt::LeftButton);
    const auto document = readFile("今日の星回り.htm");
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("(\x89\xce)"), std::string::npos);
    // The English day name must be gone, which shows that the Japanese one replaced it.
    EXPECT_EQ(document->find("(Tue)"), std::string::npos);
    EXPECT_EQ(window->session().lastReadingSettings().language, 0);

    // Cancel changes nothing.
    openSettings([](SettingsDialog* d) {
        // The reopened dialog starts from the saved choice, not from the defaults.
        EXPECT_TRUE(d->findChild<QRadioButton*>("japaneseNames")->isChecked());
        d->findChild<QRadioButton*>("englishNames")->setChecked(true);
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(readFile("rovovira.dat"), "1.570796326795,0,20,0,-3,30,1\r\n");
    EXPECT_EQ(window->session().settings().language, 0);
}

TEST_F(SettingsFromTheWindow, WriteThatFailsSaysSoAndChangesNothing) {
    testing::FakeFiles full(&files);
    show(full);
    // Set only after the window is up, so that the settings write meets the full disk and starting
    // does not.
    full.diskFull = true;
    openSettings([&](SettingsDialog* d) {
        d->findChild<QRadioButton*>("japaneseNames")->setChecked(true);
        press(d, QDialogButtonBox::Ok);
        EXPECT_TRUE(d->isVisible());  // the choice stays, to try again or cancel
        press(d, QDialogButtonBox::Cancel);
    });
    // ASSERT, because the second message is indexed next.
    ASSERT_EQ(box.messages.size(), 2u);  // the missing record file, the failed write
    // rfind with position 0 matches only at the start, so this checks the message's opening words.
    EXPECT_EQ(box.messages[1].first.rfind("設定をrovovira.datに保存できませんでした。", 0), 0u)
        << box.messages[1].first;
    EXPECT_NE(box.messages[1].first.find("ディスクがいっぱいです"), std::string::npos);
    // Not even an empty or partial file may be left behind.
    EXPECT_FALSE(readFile("rovovira.dat"));
    EXPECT_EQ(window->session().settings().language, 1);
}

}  // namespace
}  // namespace revo::app
