// Revororer♪ on Windows: one window over the Win32 API; the program ends when it is closed.
#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <commctrl.h>
#include <objbase.h>

#include <string>

#include "app_win32/main_window.h"
#include "session/command_line.h"
#include "session/messages.h"
#include "win32/browser.h"
#include "win32/clock.h"
#include "win32/codec.h"
#include "win32/files.h"
#include "win32/folder_lock.h"
#include "win32/message_box.h"
#include "win32/system.h"

namespace {

// A program of the desktop has no console of its own: what the Linux program prints, this one
// writes where a command prompt shows it, and otherwise shows in a message box, laid out for it.
void ShowText(const revo::session::StartChoice& choice) {
    using revo::win32::Output;
    const Output output =
        choice.kind == revo::session::StartChoice::Kind::kFail ? Output::Error : Output::Standard;
    if (revo::win32::WriteToConsole(choice.text, output)) return;
    revo::win32::DialogMessageBox box;
    box.show(choice.boxText, revo::kCaption);
}

revo::session::StartEnvironment EnvironmentOfProcess() {
    revo::session::StartEnvironment env;
    env.system = revo::session::StartSystem::Windows;
    env.appData = revo::win32::KnownFolderAppData();
    env.japaneseUi = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    return env;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    using revo::session::StartChoice;
    const revo::session::StartEnvironment environment = EnvironmentOfProcess();
    const StartChoice choice = revo::session::ChooseStart(
        revo::win32::ArgumentsOfProcess(), environment, revo::win32::CurrentFolder());
    switch (choice.kind) {
        case StartChoice::Kind::kPrint:
            ShowText(choice);
            return 0;
        case StartChoice::Kind::kFail:
            ShowText(choice);
            return choice.exitCode;
        case StartChoice::Kind::kRun:
            break;
    }
    const std::string& folder = choice.folder;

    // The version 6 controls of the manifest, and the shell's "open" for the browser.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    revo::win32::DialogMessageBox messageBox;
    // One program per folder: a second one would save its own, older records over the first
    // one's. It says so and ends without reading or writing anything.
    revo::win32::FolderLock lock(folder);
    switch (lock.take()) {
        case revo::win32::FolderLock::Result::Held:
            break;
        case revo::win32::FolderLock::Result::TakenByAnother:
            messageBox.show(revo::session::FolderInUseMessage(folder), revo::kCaption);
            return 1;
        case revo::win32::FolderLock::Result::Failed: {
            const auto& failure = lock.failure();
            const std::string text = revo::session::FolderLockFailedMessage(
                folder, failure.path, failure.error, failure.removable, failure.detail);
            messageBox.show(text, revo::kCaption);
            return 1;
        }
    }

    revo::win32::SystemClock clock;
    revo::win32::SystemRandom random;
    revo::win32::ShellBrowser browser;
    revo::win32::ShellFileManager fileManager;
    revo::win32::DiskFileSystem files;
    revo::win32::Cp932Codec codec;

    revo::app_win32::MainWindow window({clock, random, browser, fileManager, messageBox, files,
                                        codec, folder, choice.dataFolder,
                                        revo::session::JapaneseMessages(environment)});
    if (!window.create(instance)) {
        messageBox.show(
            revo::session::WindowNotCreatedMessage(revo::win32::SystemMessageOf(GetLastError())),
            revo::kCaption);
        return 1;
    }
    messageBox.setOwner(window.handle());
    window.show();
    const int status = revo::app_win32::RunMessageLoop(window);
    // The records are saved by now. The system takes the window and its controls away with the
    // process at once; destroying them one by one first would cost a round of messages each.
    window.leaveToProcessEnd();
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
