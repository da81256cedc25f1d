// The browser on Windows: open() returns at once and the shell is asked from the message loop;
// a document the shell cannot open is reported then, with its path.
#include "win32/browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace revo::win32 {
namespace {

// Runs the thread's messages until `done` or `limit` milliseconds have passed.
template <typename Done>
void RunMessagesUntil(Done done, ULONGLONG limit = 5000) {
    const ULONGLONG end = GetTickCount64() + limit;
    MSG message;
    while (!done() && GetTickCount64() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

TEST(Win32Browser, ADocumentTheShellCannotOpenIsReportedFromTheMessageLoop) {
    ShellBrowser browser;
    std::vector<std::string> reported;
    browser.onLateFailure([&](const std::string& path) { reported.push_back(path); });
    const std::string missing = "C:/revororer-no-such-folder/今日の星回り.htm";
    ASSERT_TRUE(browser.open(missing));
    EXPECT_TRUE(reported.empty()) << "asked only from the message loop";
    RunMessagesUntil([&] { return !reported.empty(); });
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], missing);
    EXPECT_FALSE(ShellBrowser::OpenNow(missing));
}

TEST(Win32Browser, ABrowserGoneBeforeItsTurnAsksNothing) {
    std::vector<std::string> reported;
    {
        ShellBrowser browser;
        browser.onLateFailure([&](const std::string& path) { reported.push_back(path); });
        ASSERT_TRUE(browser.open("C:/revororer-no-such-folder/a.htm"));
    }
    RunMessagesUntil([] { return false; }, 300);
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace revo::win32
