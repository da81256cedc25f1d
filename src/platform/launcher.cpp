#include "platform/launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <utility>

extern char** environ;

namespace revo::platform {

namespace {

int endsSeen = 0;

// Polling: the first look soon (a launcher that fails, fails at once), then more seldom.
constexpr int kFirstLookMs = 50;
constexpr int kLongestLookMs = 1000;

// A descriptor that becomes readable when the process ends (close-on-exec by itself); -1 where
// the system has none (a kernel before 5.3, a sandbox that forbids it).
int EndDescriptorOf(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? static_cast<int>(fd) : -1;
#else
    (void)pid;
    return -1;
#endif
}

// Watches one launcher from the event loop until it has ended and been reaped, then tells and
// goes. A child of the application: one still running when the application goes is left running.
class EndWatcher final : public QObject {
  public:
    EndWatcher(pid_t pid, LauncherEnded ended, EndWatch watch)
        : QObject(QCoreApplication::instance()), pid_(pid), ended_(std::move(ended)) {
        if (watch == EndWatch::Descriptor) descriptor_ = EndDescriptorOf(pid);
        if (descriptor_ >= 0) {
            notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, &EndWatcher::look);
        } else {
            timer_ = new QTimer(this);
            timer_->setInterval(kFirstLookMs);
            connect(timer_, &QTimer::timeout, this, [this] {
                timer_->setInterval(std::min(timer_->interval() * 2, kLongestLookMs));
                look();
            });
            timer_->start();
        }
    }
    ~EndWatcher() override {
        delete notifier_;  // before its descriptor is closed
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    EndWatcher(const EndWatcher&) = delete;
    EndWatcher& operator=(const EndWatcher&) = delete;

  private:
    void look() {
        if (done_) return;
        int status = 0;
        pid_t reaped = 0;
        do {
            reaped = ::waitpid(pid_, &status, WNOHANG);
        } while (reaped < 0 && errno == EINTR);
        if (reaped == 0) return;  // still running
        // Reaped here, or (ECHILD) by no one who could say how: the children of a process that
        // ignores SIGCHLD are reaped by the system.
        const bool failed = reaped == pid_ && WIFEXITED(status) && WEXITSTATUS(status) != 0;
        done_ = true;
        if (notifier_) notifier_->setEnabled(false);
        if (timer_) timer_->stop();
        ++endsSeen;
        deleteLater();
        // Last: what it is told may run an event loop of its own (a message box).
        if (ended_) LauncherEnded(std::move(ended_))(failed);
    }

    pid_t pid_;
    LauncherEnded ended_;
    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* timer_ = nullptr;
    bool done_ = false;
};

// The attributes and descriptor actions of one start, released when it is over.
struct SpawnSetup {
    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};
    bool made = false;
    bool ready = false;

    SpawnSetup() {
        if (::posix_spawnattr_init(&attributes) != 0) return;
        if (::posix_spawn_file_actions_init(&actions) != 0) {
            ::posix_spawnattr_destroy(&attributes);
            return;
        }
        made = true;
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
        flags |= POSIX_SPAWN_SETSID;
#endif
        // What the toolkit ignores for itself (SIGPIPE) is no business of the launcher's.
        ready = ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                ::posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
                ::posix_spawnattr_setflags(&attributes, flags) == 0;
#if defined(__GLIBC__)
#if __GLIBC_PREREQ(2, 34)
        // Every descriptor of this process but standard input, output and error stays here,
        // also one that some library opened without close-on-exec.
        ready = ready && ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#endif
#endif
    }
    ~SpawnSetup() {
        if (!made) return;
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

bool StartLauncher(const std::string& program, const std::vector<std::string>& arguments,
                   LauncherEnded ended, EndWatch watch) {
    if (!QCoreApplication::instance()) return false;
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!setup.ready) return false;
    pid_t pid = 0;
    // The C library starts the child without copying this process (vfork's way) and returns
    // once it has replaced itself with the program, or with the reason it could not.
    if (::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                      environ) != 0)
        return false;
    new EndWatcher(pid, std::move(ended), watch);  // owned by the application, goes by itself
    return true;
}

int LauncherEndsSeen() {
    return endsSeen;
}

}  // namespace revo::platform
