// The desktop's browser: asked from the event loop, a browser that does not start after all is
// reported with the document's path.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "platform/services.h"

namespace revo::platform {
namespace {

// A PATH whose only xdg-open is there but cannot run (its interpreter is missing), for as long
// as it lives.
class BrokenLauncher {
  public:
    BrokenLauncher() : oldPath_(qgetenv("PATH")) {
        QFile launcher(bin_.filePath("xdg-open"));
        EXPECT_TRUE(launcher.open(QIODevice::WriteOnly));
        launcher.write("#!/nonexistent/interpreter\n");
        launcher.close();
        launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin_.path().toLocal8Bit());
    }
    ~BrokenLauncher() { qputenv("PATH", oldPath_); }

  private:
    QTemporaryDir bin_;
    QByteArray oldPath_;
};

TEST(PlatformDesktopBrowser, ReportsABrowserThatDoesNotStartAfterAll) {
    BrokenLauncher broken;
    DesktopBrowser browser;
    std::vector<std::string> reported;
    browser.onLateFailure([&](const std::string& path) { reported.push_back(path); });
    const std::string document = "/tmp/revororer-test/今日の星回り.htm";
    // Asked: the browser is started from the event loop, so open() cannot know yet.
    EXPECT_TRUE(browser.open(document));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }, 5000));
    EXPECT_EQ(reported, std::vector<std::string>{document});
}

TEST(PlatformDesktopBrowser, AReportWithdrawnOrABrowserGoneHearsNothing) {
    BrokenLauncher broken;
    std::vector<std::string> reported;
    {
        DesktopBrowser browser;
        browser.onLateFailure([&](const std::string& path) { reported.push_back(path); });
        EXPECT_TRUE(browser.open("/tmp/revororer-test/a.htm"));
        browser.onLateFailure({});  // as the window's behaviour does when it ends
        EXPECT_TRUE(browser.open("/tmp/revororer-test/b.htm"));
    }  // the calls in the event loop outlive the browser
    QTest::qWait(200);
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace revo::platform
