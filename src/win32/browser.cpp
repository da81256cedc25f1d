/*
 * Opens documents and folders through the Windows shell. A document path is queued and a message
 * posted to a hidden window, so the shell is asked only when the message loop gets there; the
 * window procedure finds its object through GWLP_USERDATA and empties the queue. Without that
 * window, or when posting fails, the shell is asked at once. Folders take no queue.
 */
#include "win32/browser.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>

#include "win32/carried_pointer.h"
#include "win32/wide_text.h"

namespace revo::win32 {

namespace {

constexpr wchar_t kClassName[] = L"RevororerBrowser";
constexpr UINT kOpenPending = WM_APP + 1;

ATOM RegisterOnce(WNDPROC procedure) {
    // The static runs its initializer once, so a second ShellBrowser reuses the class instead of
    // registering a duplicate name, and a failed registration (0) is kept as well.
    static const ATOM atom = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass);
    }();
    return atom;
}

}  // namespace

ShellBrowser::ShellBrowser() {
    if (!RegisterOnce(&ShellBrowser::Procedure)) return;
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ShellBrowser::~ShellBrowser() {
    if (window_) {
        // Cleared before the window goes, so Procedure can't reach a half-destroyed object. Paths
        // still queued are dropped unopened.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool ShellBrowser::OpenNow(const std::string& path) {
    // The program joins its paths with the backslash; any '/' left in one (Windows reads both)
    // becomes one too, as the shell wants it.
    std::wstring file = WideOf(path);
    std::replace(file.begin(), file.end(), L'/', L'\\');
    const auto ask = [&file](const wchar_t* fileClass) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // The program says itself what failed, in Japanese: no message box of the shell's.
        info.fMask = SEE_MASK_FLAG_NO_UI | (fileClass ? SEE_MASK_CLASSNAME : 0);
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.lpClass = fileClass;
        info.nShow = SW_SHOWNORMAL;
        const bool started = ShellExecuteExW(&info) != FALSE;
        // Success is reported as 33, the smallest value that passes the test below; a failure
        // keeps the shell's code. SE_ERR_NOASSOC (31) leads to the second try, while 2 (file not
        // found) returns false directly.
        return started ? std::intptr_t{33} : reinterpret_cast<std::intptr_t>(info.hInstApp);
    };
    std::intptr_t result = ask(nullptr);
    // A system where .htm names no program (a bare Wine prefix) may still know HTML files.
    if (result == SE_ERR_NOASSOC) result = ask(L"htmlfile");
    return result > 32;
}

bool ShellFileManager::showFolder(const std::string& path) {
    std::wstring folder = WideOf(path);
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;  // the program's own message says what failed
    info.lpVerb = L"open";
    info.lpFile = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

bool ShellBrowser::open(const std::string& path) {
    if (!window_) return OpenNow(path);
    pending_.push_back(path);
    if (PostMessageW(window_, kOpenPending, 0, 0)) return true;
    // No message will come for this path, so it leaves the queue; otherwise a later message would
    // open it a second time.
    pending_.pop_back();
    return OpenNow(path);
}

void ShellBrowser::openPending() {
    // One message drains the whole queue, so the messages of later paths may find it empty. Each
    // path is taken out before the shell or the callback runs, which keeps the queue consistent if
    // either leads back here.
    while (!pending_.empty()) {
        const std::string path = std::move(pending_.front());
        pending_.pop_front();
        if (!OpenNow(path) && lateFailure_) lateFailure_(path);
    }
}

LRESULT CALLBACK ShellBrowser::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOpenPending) {
        if (auto* browser = CarriedPointer<ShellBrowser*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            browser->openPending();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace revo::win32
