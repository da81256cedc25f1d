// Revororer♪: a desktop astrology program. One window; the program ends when it is closed.
#include <QApplication>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <string>
#include <vector>

#include "app/astrology.h"
#include "app/qt_language.h"
#include "codepage/cp932.h"
#include "platform/folder_lock.h"
#include "platform/services.h"
#include "platform/surface_style.h"
#include "session/command_line.h"
#include "session/messages.h"

namespace {

// The data folder could not be made: a start from the menu has no terminal to read standard
// error, so the reason is also shown in a message box when there is a display.
void ShowInWindow(const std::string& text, int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        return;
    }
    QApplication app(argc, argv);
    revo::app::InstallQtTranslation(QLocale::system());
    QMessageBox::critical(nullptr, QString::fromUtf8(revo::kCaption),
                          QString::fromStdString(text).trimmed());
}

}  // namespace

int main(int argc, char** argv) {
    using revo::session::StartChoice;
#ifdef __GLIBC__
    // Large buffers stay apart from the heap and go back to the system when freed. Left to
    // itself, glibc raises the bar to the largest buffer freed so far: the clip of a twinkling
    // frame (its rectangles times the rows they span, megabytes that are mostly never touched)
    // would then come from the heap, and every page it touched would stay resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The command line is read before anything of Qt starts, so --help and --version need no
    // display. Qt itself sees only the program's name.
    const revo::session::StartEnvironment environment = revo::session::EnvironmentOfProcess();
    const StartChoice choice =
        revo::session::ChooseStart(std::vector<std::string>(argv + 1, argv + argc), environment,
                                   revo::platform::CurrentFolder());
    int qtArgc = 1;
    switch (choice.kind) {
        case StartChoice::Kind::kPrint:
            std::fputs(choice.text.c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case StartChoice::Kind::kFail:
            std::fputs(choice.text.c_str(), stderr);
            if (choice.exitCode == revo::session::kFolderError)
                ShowInWindow(choice.text, qtArgc, argv);
            return choice.exitCode;
        case StartChoice::Kind::kRun:
            break;
    }

    QApplication app(qtArgc, argv);
    // Before any window or message box (also the refusals below): Qt's own dialogs follow the
    // system's locale, in Japanese under a Japanese one.
    revo::app::InstallQtTranslation(QLocale::system());
    QApplication::setApplicationName(QString::fromUtf8(revo::kCaption));
    // Every text of the window in the family that is there, found once.
    revo::platform::UseInstalledFontFamily();
    // The menu entry's name, by which a desktop matches the window to the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.revororer"));
    // The menu entry's icon, built in, for the window's entry in the task bar.
    QApplication::setWindowIcon(revo::app::ProgramIcon());

    revo::platform::SystemClock clock;
    revo::platform::SystemRandom random;
    revo::platform::DesktopBrowser browser;
    revo::platform::DesktopFileManager fileManager;
    revo::platform::DialogMessageBox messageBox;
    revo::platform::DiskFileSystem files;
    // The same code page tables as the Windows program's, so both write the same bytes.
    revo::codepage::Cp932Codec codec;

    const std::string& folder = choice.folder;

    // One program per folder: a second one would save its own, older records over the first
    // one's. It says so (also on standard error, for a start from a terminal) and ends without
    // reading or writing anything.
    revo::platform::FolderLock lock(folder);
    const auto refuse = [&](const std::string& text) {
        std::fputs(("revororer: " + text + "\n").c_str(), stderr);
        messageBox.show(text, revo::kCaption);
        return 1;
    };
    switch (lock.take()) {
        case revo::platform::FolderLock::Result::Held:
            break;
        case revo::platform::FolderLock::Result::TakenByAnother:
            return refuse(revo::session::FolderInUseMessage(folder));
        case revo::platform::FolderLock::Result::Failed:
            return refuse(revo::session::FolderLockFailedMessage(
                folder, lock.failure().path, lock.failure().error, lock.failure().removable));
    }

    revo::app::Astrology window({clock, random, browser, fileManager, messageBox, files, codec,
                                 folder, choice.dataFolder,
                                 revo::session::JapaneseMessages(environment)});
    window.show();
    return app.exec();
}
