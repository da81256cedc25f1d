// The desktop's browser and the launcher behind it: xdg-open is started from the event loop and
// watched from there. A browser that does not start, or an xdg-open that ends with a status
// other than 0 (no browser found, the document not shown), is reported with the document's
// path; the launcher is reaped, whether it ends at once or lives as long as the browser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/services.h"

namespace revo::platform {
namespace {

// Runs the event loop until `done`; false after 20 s (a launcher that never ends is a failure,
// the time is no part of the test).
bool RunEventsUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 20000);
}

// No child of this process is left, running or unreaped (a zombie).
bool NoChildLeft() {
    errno = 0;
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// A folder of stand-in programs that is the whole PATH (no real xdg-open or browser is found),
// without BROWSER, for as long as it lives. A program's first line names its shell, and it
// finds the system's commands itself.
class StandInPrograms {
  public:
    StandInPrograms() : oldPath_(qgetenv("PATH")), oldBrowser_(qgetenv("BROWSER")) {
        qputenv("PATH", bin_.path().toLocal8Bit());
        qunsetenv("BROWSER");
    }
    ~StandInPrograms() {
        qputenv("PATH", oldPath_);
        if (!oldBrowser_.isEmpty()) qputenv("BROWSER", oldBrowser_);
    }
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    std::string folder() const { return bin_.path().toStdString(); }
    std::string pathOf(const char* name) const { return folder() + "/" + name; }
    // An executable `name` whose text is `script`; its path.
    std::string put(const char* name, const QByteArray& script) const {
        QFile file(QString::fromStdString(pathOf(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return pathOf(name);
    }
    void remove(const char* name) const { QFile::remove(QString::fromStdString(pathOf(name))); }
    // The text of a file of the folder; empty when there is none.
    QByteArray read(const char* name) const {
        QFile file(QString::fromStdString(pathOf(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes a file in one step (a stand-in that waits for it never reads half of it).
    void tell(const char* name, const QByteArray& text) const {
        put("telling", text);
        ::rename(pathOf("telling").c_str(), pathOf(name).c_str());
    }

  private:
    QTemporaryDir bin_;
    QByteArray oldPath_, oldBrowser_;
};

// ---- DesktopBrowser ----

struct BrowserCase {
    const char* what;
    const char* launcher;    // the text of xdg-open
    bool goneBeforeItsTurn;  // removed after open() found it, before the event loop ran
    bool reported;
};

const BrowserCase kBrowserCases[] = {
    {"exits 4: the browser did not show the document", "#!/bin/sh\nexit 4\n", false, true},
    {"exits 3: no browser found", "#!/bin/sh\nexit 3\n", false, true},
    {"exits 0: shown", "#!/bin/sh\nexit 0\n", false, false},
    {"cannot run: its interpreter is missing", "#!/nonexistent/interpreter\n", false, true},
    {"gone before its turn", "#!/bin/sh\nexit 0\n", true, true},
};

TEST(PlatformDesktopBrowser, ABrowserThatDoesNotShowTheDocumentIsReportedAfterOpenReturns) {
    const std::string document = "/tmp/revororer-test/今日の星回り.htm";
    for (const BrowserCase& c : kBrowserCases) {
        SCOPED_TRACE(c.what);
        StandInPrograms programs;
        programs.put("xdg-open", c.launcher);
        DesktopBrowser browser;
        std::vector<std::string> reported;
        browser.onLateFailure([&](const std::string& path) { reported.push_back(path); });
        const int endsBefore = LauncherEndsSeen();

        EXPECT_TRUE(browser.open(document));
        if (c.goneBeforeItsTurn) programs.remove("xdg-open");
        EXPECT_TRUE(reported.empty()) << "known only from the event loop";
        // A launcher's report comes with its end.
        ASSERT_TRUE(
            RunEventsUntil([&] { return !reported.empty() || LauncherEndsSeen() > endsBefore; }));
        EXPECT_EQ(reported,
                  c.reported ? std::vector<std::string>{document} : std::vector<std::string>{});
        EXPECT_TRUE(NoChildLeft());
    }
}

TEST(PlatformDesktopBrowser, AReportWithdrawnOrABrowserGoneHearsNothing) {
    StandInPrograms programs;
    programs.put("xdg-open", "#!/bin/sh\nexit 4\n");
    std::vector<std::string> reported;
    const int endsBefore = LauncherEndsSeen();
    {
        DesktopBrowser browser;
        browser.onLateFailure([&](const std::string& path) { reported.push_back(path); });
        EXPECT_TRUE(browser.open("/tmp/revororer-test/a.htm"));
        browser.onLateFailure({});  // as the window's behaviour does when it ends
        EXPECT_TRUE(browser.open("/tmp/revororer-test/b.htm"));
    }  // the launchers outlive the browser
    ASSERT_TRUE(RunEventsUntil([&] { return LauncherEndsSeen() == endsBefore + 2; }));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(NoChildLeft());
}

TEST(PlatformDesktopFileManager, AsksXdgOpenForTheFolderAndReapsIt) {
    StandInPrograms programs;
    programs.put("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" >\"${0%/*}/asked\"\nexit 4\n");
    const int endsBefore = LauncherEndsSeen();
    DesktopFileManager fileManager;
    EXPECT_TRUE(fileManager.showFolder("/tmp/revororer test"));
    ASSERT_TRUE(RunEventsUntil([&] { return LauncherEndsSeen() > endsBefore; }));
    EXPECT_EQ(programs.read("asked"), "file:///tmp/revororer%20test");
    EXPECT_TRUE(NoChildLeft());

    programs.remove("xdg-open");
    EXPECT_FALSE(fileManager.showFolder("/tmp"));
}

// ---- StartLauncher ----

// A launcher that notes its process number and runs until told how to end: with the status in
// the file "end", or by a signal.
constexpr const char* kWaitingLauncher =
    "#!/bin/sh\n"
    "PATH=/usr/bin:/bin\n"
    "here=${0%/*}\n"
    "echo $$ >\"$here/pid.tmp\" && mv \"$here/pid.tmp\" \"$here/pid\"\n"
    "while [ ! -e \"$here/end\" ]; do sleep 0.02; done\n"
    "exit \"$(cat \"$here/end\")\"\n";

struct EndCase {
    const char* what;
    EndWatch watch;
    const char* status;  // the status it is told to end with; none: ended by SIGTERM
    bool failed;
};

const EndCase kEndCases[] = {
    {"pidfd, exits 4", EndWatch::Descriptor, "4", true},
    {"polled, exits 3", EndWatch::Poll, "3", true},
    {"polled, exits 0", EndWatch::Poll, "0", false},
    {"pidfd, ended by a signal", EndWatch::Descriptor, nullptr, false},
};

TEST(PlatformLauncher, ALongLivedLauncherIsWatchedWithoutBlockingAndReapedWhenItEnds) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.what);
        StandInPrograms programs;
        const std::string launcher = programs.put("launcher", kWaitingLauncher);
        int ends = 0;
        bool failed = false;
        ASSERT_TRUE(StartLauncher(
            launcher, {},
            [&](bool f) {
                ++ends;
                failed = f;
            },
            c.watch));
        ASSERT_TRUE(RunEventsUntil([&] { return !programs.read("pid").isEmpty(); }));
        const pid_t pid = programs.read("pid").trimmed().toInt();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(::getsid(pid), pid) << "a session of its own";

        // QProcess beside it collects its own child only, and the launcher lives on.
        QProcess process;
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 7);
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(::kill(pid, 0), 0);

        if (c.status) {
            programs.tell("end", c.status);
        } else {
            ::kill(pid, SIGTERM);
        }
        ASSERT_TRUE(RunEventsUntil([&] { return ends > 0; }));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(failed, c.failed);
        EXPECT_TRUE(NoChildLeft());
    }
}

TEST(PlatformLauncher, GetsTheEnvironmentButNoOtherDescriptorAndNoIgnoredSignal) {
    StandInPrograms programs;
    const std::string launcher =
        programs.put("launcher",
                     "#!/bin/sh\n"
                     "here=${0%/*}\n"
                     "{ printf 'probe=%s\\n' \"$REVO_LAUNCHER_PROBE\"\n"
                     "  if [ -e /proc/$$/fd/37 ]; then echo 'descriptor 37 open'; fi\n"
                     "  while read -r name value; do\n"
                     "    if [ \"$name\" = SigIgn: ]; then echo \"ignored $value\"; fi\n"
                     "  done </proc/$$/status\n"
                     "} >\"$here/seen\"\n");
    qputenv("REVO_LAUNCHER_PROBE", "as given");
    // A descriptor that some library left open without close-on-exec, and a signal that the
    // process ignores for itself.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);
    ASSERT_EQ(::dup2(leaked, 37), 37);
    ::close(leaked);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ::sigaction(SIGPIPE, &ignore, &before);

    bool ended = false;
    ASSERT_TRUE(StartLauncher(launcher, {}, [&](bool) { ended = true; }));
    ASSERT_TRUE(RunEventsUntil([&] { return ended; }));
    ::sigaction(SIGPIPE, &before, nullptr);
    ::close(37);
    qunsetenv("REVO_LAUNCHER_PROBE");

    const QList<QByteArray> seen = programs.read("seen").split('\n');
    ASSERT_EQ(seen.size(), 3) << programs.read("seen").toStdString();
    EXPECT_EQ(seen[0], "probe=as given");
    ASSERT_TRUE(seen[1].startsWith("ignored ")) << seen[1].toStdString();
    // The C library's child leaves its own two signals (32 and 33, which it takes back when it
    // needs them) ignored; none of the program's.
    constexpr unsigned long long kLibraryOwn = (1ULL << 31) | (1ULL << 32);
    bool hex = false;
    const unsigned long long ignored = seen[1].mid(8).toULongLong(&hex, 16);
    ASSERT_TRUE(hex);
    EXPECT_EQ(ignored & ~kLibraryOwn, 0ULL) << seen[1].toStdString();
}

TEST(PlatformLauncher, AProgramThatCannotBeStartedIsToldAtOnceAndNeverEnds) {
    const int endsBefore = LauncherEndsSeen();
    bool ended = false;
    EXPECT_FALSE(
        StartLauncher("/nonexistent/xdg-open", {"file:///tmp"}, [&](bool) { ended = true; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ended);
    EXPECT_EQ(LauncherEndsSeen(), endsBefore);
    EXPECT_TRUE(NoChildLeft());
}

}  // namespace
}  // namespace revo::platform
