// The lock of the program folder on real folders: other processes hold it, crash with it, and
// leave lock files of every kind behind.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace revo::platform {
namespace {

using Result = FolderLock::Result;

class FolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(runtimeDir.isValid());
    }
    std::string folder() const { return dir.path().toStdString(); }
    std::string runtime() const { return runtimeDir.path().toStdString(); }
    std::string lockFile() const { return folder() + "/" + kLockFileName; }
    void put(const std::string& path, const QByteArray& bytes) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList runtimeEntries() const {
        return QDir(runtimeDir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QTemporaryDir runtimeDir;
};

// Another process that takes the folder's lock and holds it until it is told to end (it then
// lets go as the program does) or is killed (as in a crash).
class OtherProgram {
  public:
    OtherProgram(const std::string& folder, const std::string& runtime) {
        if (::pipe(told_) != 0 || ::pipe(answer_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(told_[1]);
            ::close(answer_[0]);
            {
                FolderLock lock(folder, runtime);
                const char result = lock.take() == Result::Held ? 'h' : 'r';
                (void)!::write(answer_[1], &result, 1);
                char ignored;
                (void)!::read(told_[0], &ignored, 1);  // until told, or its parent is gone
            }
            ::_exit(0);
        }
        ::close(told_[0]);
        ::close(answer_[1]);
        char result = 0;
        if (pid_ > 0 && ::read(answer_[0], &result, 1) == 1) held_ = result == 'h';
    }
    ~OtherProgram() {
        if (pid_ > 0) end();
    }
    bool held() const { return held_; }
    void end() {
        ::close(told_[1]);
        wait();
    }
    void crash() {
        ::kill(pid_, SIGKILL);
        wait();
    }

  private:
    void wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(answer_[0]);
        pid_ = -1;
    }
    int told_[2] = {-1, -1};
    int answer_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST_F(FolderLockTest, AnotherProgramHoldsTheFolderUntilItEndsOrCrashes) {
    for (const bool crashes : {false, true}) {
        SCOPED_TRACE(crashes ? "crashes" : "ends");
        OtherProgram other(folder(), runtime());
        ASSERT_TRUE(other.held());
        FolderLock refused(folder(), runtime());
        EXPECT_EQ(refused.take(), Result::TakenByAnother);
        crashes ? other.crash() : other.end();
        // A crash leaves the lock files behind; they hold no lock any more.
        EXPECT_EQ(QFile::exists(QString::fromStdString(lockFile())), crashes);
        FolderLock next(folder(), runtime());
        EXPECT_EQ(next.take(), Result::Held);
    }
}

TEST_F(FolderLockTest, ASecondHolderInTheSameProgramIsRefusedUntilTheFirstLetsGo) {
    {
        FolderLock first(folder(), runtime());
        ASSERT_EQ(first.take(), Result::Held);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(lockFile())));
        EXPECT_EQ(runtimeEntries().size(), 1);
        FolderLock second(folder(), runtime());
        EXPECT_EQ(second.take(), Result::TakenByAnother);
    }
    // A clean end removes both lock files.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile())));
    EXPECT_TRUE(runtimeEntries().isEmpty());
    FolderLock third(folder(), runtime());
    EXPECT_EQ(third.take(), Result::Held);
}

TEST_F(FolderLockTest, WhatALockFileHoldsDoesNotMatter) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"garbage", QByteArray("\xff\xfe\x00\x01 not a lock\n", 17)},
        {"another host's lock", "4242\nrevororer\nsomewhere-else.example\n"},
        {"a program that ended", "999999\nrevororer\nlocalhost\n"},
        {"a live process of this host",
         QByteArray::number(::getppid()) + "\nrevororer\n" + QByteArray(200000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(lockFile(), c.bytes);
        {
            FolderLock lock(folder(), runtime());
            EXPECT_EQ(lock.take(), Result::Held);
            // The file is used as it is, never read nor written.
            QFile f(QString::fromStdString(lockFile()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.bytes);
        }
        EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile())));
    }
}

TEST_F(FolderLockTest, AnythingButAFileUnderTheLocksNameIsReportedWithoutHanging) {
    put(folder() + "/target", "x");
    struct Case {
        const char* what;
        std::function<int(const std::string&)> make;
        int error;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755); }, EISDIR},
        {"a link that points nowhere",
         [](const std::string& p) { return ::symlink("nowhere", p.c_str()); }, ELOOP},
        {"a link to a file", [](const std::string& p) { return ::symlink("target", p.c_str()); },
         ELOOP},
        {"a named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.make(lockFile()), 0);
        FolderLock lock(folder(), runtime());
        EXPECT_EQ(lock.take(), Result::Failed);
        EXPECT_EQ(lock.failure().path, lockFile());
        EXPECT_EQ(lock.failure().error, c.error);
        EXPECT_TRUE(lock.failure().removable);  // the user's own folder: it may remove them
        // Nothing is held: the runtime folder's lock was let go again.
        EXPECT_TRUE(runtimeEntries().isEmpty());
        QDir(QString::fromStdString(lockFile())).removeRecursively();
        ::unlink(lockFile().c_str());
    }
}

TEST_F(FolderLockTest, TheRuntimeLockHoldsTheFolderUnderAnyNameWhereItsOwnIsLost) {
    // Another name of the same folder.
    QTemporaryDir names;
    const std::string link = names.path().toStdString() + "/another name";
    ASSERT_EQ(::symlink(folder().c_str(), link.c_str()), 0);
    FolderLock first(folder(), runtime());
    ASSERT_EQ(first.take(), Result::Held);
    struct stat st {};
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    char name[80];
    std::snprintf(name, sizeof name, "revororer-%llx-%llx.lock",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    EXPECT_EQ(runtimeEntries(), QStringList{QString::fromLatin1(name)});

    // As if the first start could not make the folder's own lock: the next start makes it,
    // and still finds the folder held.
    ASSERT_EQ(::unlink(lockFile().c_str()), 0);
    FolderLock second(link, runtime());
    EXPECT_EQ(second.take(), Result::TakenByAnother);
    // Refused in the runtime folder before it touched the program folder.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile())));
}

TEST_F(FolderLockTest, WithoutARuntimeFolderTheFoldersOwnLockDecides) {
    for (const std::string& runtimeFolder : {std::string(), runtime() + "/missing"}) {
        SCOPED_TRACE(runtimeFolder);
        FolderLock first(folder(), runtimeFolder, "");
        ASSERT_EQ(first.take(), Result::Held);
        FolderLock second(folder(), runtimeFolder, "");
        EXPECT_EQ(second.take(), Result::TakenByAnother);
    }
}

// Runs `check` in a child process as the user nobody; its exit code.
int AsNobody(const std::function<int()>& check) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FolderLockTest, LockFilesOfAnotherUserNeverRefuseAStart) {
    if (::geteuid() != 0 || ::getpwnam("nobody") == nullptr)
        GTEST_SKIP() << "needs root, to make files of another user and run as the user nobody";
    const passwd* nobody = ::getpwnam("nobody");
    // The program folder belongs to nobody; the lock files that root leaves in it (a start with
    // sudo that was killed) belong to root.
    ASSERT_EQ(::chown(folder().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chown(runtime().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // Two starts as nobody: 0 when the first holds the folder and the second is refused.
    const auto twoStarts = [&](const std::string& inFolder, const std::string& runtimeFolder) {
        return AsNobody([&] {
            FolderLock first(inFolder, runtimeFolder, "");
            if (first.take() != Result::Held) return 1;
            FolderLock second(inFolder, runtimeFolder, "");
            return second.take() == Result::TakenByAnother ? 0 : 2;
        });
    };
    for (const mode_t mode : {0644, 0600}) {
        SCOPED_TRACE(mode);
        put(lockFile(), "");
        ASSERT_EQ(::chmod(lockFile().c_str(), mode), 0);
        EXPECT_EQ(twoStarts(folder(), runtime()), 0);
        ::unlink(lockFile().c_str());
    }

    // A folder that nobody may not write, held by root's program: its lock file still counts.
    QTemporaryDir rootsOwn;
    ASSERT_EQ(::chmod(rootsOwn.path().toUtf8().constData(), 0755), 0);
    FolderLock roots(rootsOwn.path().toStdString(), "", "");
    ASSERT_EQ(roots.take(), Result::Held);
    EXPECT_EQ(AsNobody([&] {
                  FolderLock lock(rootsOwn.path().toStdString(), runtime(), "");
                  return lock.take() == Result::TakenByAnother ? 0 : 1;
              }),
              0);
}

// A folder of root's with the sticky bit that every user may write into, like /tmp: root's
// folder under the lock's name is not nobody's to remove, and the failure says so.
TEST_F(FolderLockTest, WhatStandsInTheWayIsRemovableOnlyWhereTheUserMayRemoveIt) {
    if (::geteuid() != 0 || ::getpwnam("nobody") == nullptr)
        GTEST_SKIP() << "needs root, to make files of another user and run as the user nobody";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_EQ(::chown(runtime().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::mkdir(lockFile().c_str(), 0755), 0);
    for (const mode_t mode : {01777, 0777}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(folder().c_str(), mode), 0);
        // 0 when the start failed on the folder in the way, then 1 when it may remove it.
        const int removable = AsNobody([&] {
            FolderLock lock(folder(), runtime(), "");
            if (lock.take() != Result::Failed || lock.failure().path != lockFile() ||
                lock.failure().error != EISDIR)
                return 10;
            return lock.failure().removable ? 1 : 0;
        });
        EXPECT_EQ(removable, mode == 0777 ? 1 : 0);
    }
}

// A runtime folder shared by every user, such as /tmp: another user's lock file of the same
// name is not this user's to open. The locks then go into a folder of the user's own under it,
// or, where another user took that name too, into the user's cache folder.
TEST_F(FolderLockTest, ASharedRuntimeFolderHoldsOnlyTheUsersOwnLocks) {
    if (::geteuid() != 0 || ::getpwnam("nobody") == nullptr)
        GTEST_SKIP() << "needs root, to make files of another user and run as the user nobody";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_EQ(::chown(folder().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(runtime().c_str(), 01777), 0);
    QTemporaryDir cache;
    ASSERT_EQ(::chown(cache.path().toUtf8().constData(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::string cacheFolder = cache.path().toStdString() + "/revororer";
    struct stat st {};
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    char name[80];
    std::snprintf(name, sizeof name, "revororer-%llx-%llx.lock",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    // Root's lock file of this folder's name, which nobody may not open.
    put(runtime() + "/" + name, "");
    ASSERT_EQ(::chmod((runtime() + "/" + name).c_str(), 0600), 0);
    const std::string own = runtime() + "/revororer-" + std::to_string(nobody->pw_uid);
    // Where the locks went: 1 the runtime folder's own folder, 2 the cache folder.
    const auto start = [&] {
        return AsNobody([&] {
            FolderLock first(folder(), runtime(), cacheFolder);
            if (first.take() != Result::Held) return 10;
            FolderLock second(folder(), runtime(), cacheFolder);
            if (second.take() != Result::TakenByAnother) return 11;
            if (::access((own + "/" + name).c_str(), F_OK) == 0) return 1;
            if (::access((cacheFolder + "/" + name).c_str(), F_OK) == 0) return 2;
            return 12;
        });
    };
    EXPECT_EQ(start(), 1);
    QDir(QString::fromStdString(own)).removeRecursively();
    // Another user made the folder of nobody's name first.
    ASSERT_EQ(::mkdir(own.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
    EXPECT_EQ(start(), 2);
}

}  // namespace
}  // namespace revo::platform
