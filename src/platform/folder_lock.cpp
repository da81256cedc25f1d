// The lock of the program folder: flock() on `.revororer.lock` in the folder and on a file of
// the user's runtime folder named after the folder's device and inode.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/ports.h"

namespace revo::platform {

namespace {

// Opened without following a link (a link of that name could point anywhere) and without
// blocking (a named pipe of that name must not hang the start).
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
// How often a lock is tried again when the file was replaced between its opening and its lock.
constexpr int kAttempts = 100;

// The disk has no room for the lock file, or cannot be written at all: the lock in the runtime
// folder has to do.
bool NoRoomFor(int error) {
    return error == ENOSPC || error == EROFS
#ifdef EDQUOT
           || error == EDQUOT
#endif
        ;
}

bool WritableFolder(const std::string& folder) {
    struct stat st {};
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string Hex(unsigned long long n) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", n);
    return text;
}

}  // namespace

std::string RuntimeFolder() {
    // The variable's own bytes: a name that is not UTF-8 would not survive the toolkit's text.
    const char* variable = std::getenv("XDG_RUNTIME_DIR");
    if (variable != nullptr && variable[0] == '/') return variable;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? std::string() : QFile::encodeName(folder).toStdString();
}

FolderLock::FolderLock(std::string folder, std::string runtimeFolder)
    : folder_(std::move(folder)), runtimeFolder_(std::move(runtimeFolder)) {}

FolderLock::~FolderLock() {
    release();
}

FolderLock::Result FolderLock::take() {
    release();
    failure_ = {};
    struct stat folder {};
    if (::stat(folder_.c_str(), &folder) != 0) {
        failure_ = {folder_, errno};
        return Result::Failed;
    }
    const auto outcome = [this](Attempt attempt) -> std::optional<Result> {
        if (attempt == Attempt::Busy) {
            release();
            return Result::TakenByAnother;
        }
        if (attempt == Attempt::Failed) {
            release();
            return Result::Failed;
        }
        return std::nullopt;
    };
    // The runtime folder's first, so that a start refused there has not touched the program
    // folder.
    if (WritableFolder(runtimeFolder_)) {
        const std::string name = "revororer-" +
                                 Hex(static_cast<unsigned long long>(folder.st_dev)) + "-" +
                                 Hex(static_cast<unsigned long long>(folder.st_ino)) + ".lock";
        if (auto result = outcome(lockAt(InFolder(runtimeFolder_, name), true))) return *result;
    }
    // The folder's own is made wherever the folder can be written; in a folder that cannot be,
    // a lock file that is there still counts.
    const bool writable = ::access(folder_.c_str(), W_OK) == 0;
    if (auto result = outcome(lockAt(InFolder(folder_, kLockFileName), writable))) return *result;
    return Result::Held;
}

FolderLock::Attempt FolderLock::lockAt(const std::string& path, bool create) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int fd = create ? ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644)
                        : ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0 && create && errno == EACCES) {
            // A lock file that another user left (root's, after a start with sudo): the lock
            // needs no more than reading it.
            fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
            if (fd < 0) errno = EACCES;
        }
        if (fd < 0) {
            const int error = errno;
            if (!create || NoRoomFor(error)) return Attempt::Skipped;
            failure_ = {path, error};
            return Attempt::Failed;
        }
        struct stat opened {};
        const bool seen = ::fstat(fd, &opened) == 0;
        if (!seen || !S_ISREG(opened.st_mode)) {
            const int error = seen ? 0 : errno;
            ::close(fd);
            if (!create) return Attempt::Skipped;
            failure_ = {path, error};
            return Attempt::Failed;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return Attempt::Busy;
            // A disk that keeps no locks (a network disk without its lock service): the other
            // lock has to do.
            return Attempt::Skipped;
        }
        // A program that ended meanwhile removes its lock file: then this one holds a file that
        // no other start can find, and tries again with the name's file.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            holds_.push_back({fd, path, opened.st_dev, opened.st_ino});
            return Attempt::Held;
        }
        ::close(fd);
    }
    failure_ = {path, EAGAIN};
    return Attempt::Failed;
}

void FolderLock::release() {
    // Removed while still held, so that no start can lock the file once it has no name; a start
    // that opened it just before finds the name gone after its lock, and tries again.
    while (!holds_.empty()) {
        const Hold& hold = holds_.back();
        struct stat named {};
        if (::lstat(hold.path.c_str(), &named) == 0 && named.st_dev == hold.device &&
            named.st_ino == hold.inode)
            ::unlink(hold.path.c_str());
        ::close(hold.fd);
        holds_.pop_back();
    }
}

}  // namespace revo::platform
