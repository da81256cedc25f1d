// The user's browser on Windows: the document opened with the shell's "open" verb (the program
// that shows .htm files), from the message loop, so that the reading's drawing is on the screen
// before the browser starts.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <deque>
#include <string>

#include "platform/ports.h"

namespace revo::win32 {

// open() posts the path to a message-only window of its own and returns at once; the message
// loop then asks the shell (ShellExecuteExW "open", and where the file's type names no program,
// as an HTML file), and a failure there (a result of 32 or less: no program for HTML files, the
// file gone) is reported through onLateFailure, as the Linux browser reports a browser that did
// not start. Where no window can be made, open() asks the shell at once and returns whether it
// succeeded.
class ShellBrowser final : public Browser {
  public:
    ShellBrowser();
    ~ShellBrowser() override;
    ShellBrowser(const ShellBrowser&) = delete;
    ShellBrowser& operator=(const ShellBrowser&) = delete;

    bool open(const std::string& path) override;
    void onLateFailure(const LateFailure& report) override { lateFailure_ = report; }

    // Asks the shell to open the path, as above: true when it started a program.
    static bool OpenNow(const std::string& path);

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void openPending();

    HWND window_ = nullptr;
    std::deque<std::string> pending_;
    LateFailure lateFailure_;
};

// The folder shown by the shell (Explorer), its "open" verb on the folder.
class ShellFileManager final : public FileManager {
  public:
    bool showFolder(const std::string& path) override;
};

}  // namespace revo::win32
