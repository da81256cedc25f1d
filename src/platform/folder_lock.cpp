// The lock of the program folder: flock() on the folder itself, on `.revororer.lock` in it
// (with a record lock beside, which Wine's LockFileEx() meets), and on files of the user's
// runtime folder named after the folder.
#include "platform/folder_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/ports.h"

namespace revo::platform {

namespace {

// Opened without following a link (a link of that name could point anywhere) and without
// blocking (a named pipe of that name must not hang the start).
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
// How often a lock is tried again when the file was replaced between its opening and its lock.
constexpr int kAttempts = 100;

// The disk has no room for the lock file, or cannot be written at all: the other locks have
// to do.
bool NoRoomFor(int error) {
    return error == ENOSPC || error == EROFS
#ifdef EDQUOT
           || error == EDQUOT
#endif
        ;
}

// A folder that belongs to this user and that no other user may write into: no one else can
// put a file under a lock's name there.
bool OwnFolder(const std::string& folder) {
    struct stat st {};
    return !folder.empty() && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Makes `folder` and the folders above it that are missing, for this user alone.
void MakeFolders(const std::string& folder) {
    for (std::size_t at = folder.find('/', 1); at != std::string::npos;
         at = folder.find('/', at + 1))
        ::mkdir(folder.substr(0, at).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
}

// Where the runtime folder's locks go: the runtime folder where it is the user's own, else a
// folder of the user's own under it (in a shared /tmp), else the cache folder; empty when none
// of them can be had.
std::string LockFolderOf(const std::string& runtime, const std::string& cache) {
    if (OwnFolder(runtime)) return runtime;
    if (!runtime.empty()) {
        std::string own =
            InFolder(runtime, "revororer-" + std::to_string(static_cast<long>(::geteuid())));
        ::mkdir(own.c_str(), 0700);
        if (OwnFolder(own)) return own;
    }
    if (!cache.empty()) {
        MakeFolders(cache);
        if (OwnFolder(cache)) return cache;
    }
    return {};
}

std::string Hex(unsigned long long n) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", n);
    return text;
}

// FNV-1a of the bytes: a name of fixed length for a path of any length.
std::uint64_t NameHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

QString Decoded(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
std::string Encoded(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// `name` in another letter case (upper, else lower); empty when it has no letter that changes.
std::string OtherCase(const std::string& name) {
    const QString decoded = Decoded(name);
    QString other = decoded.toUpper();
    if (other == decoded) other = decoded.toLower();
    if (other == decoded) return {};
    const std::string bytes = Encoded(other);
    // A name that is not text in the system's encoding does not come back as its bytes.
    return Encoded(decoded) == name ? bytes : std::string();
}

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) names.insert(entry->d_name);
    return names;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The name under which `folder`'s listing holds `name`, and whether `folder` found it
// regardless of letter case: its name in another case leads to an entry that the listing does
// not hold.
std::pair<std::string, bool> StoredName(const std::string& folder, const std::string& name) {
    const std::string other = OtherCase(name);
    if (other.empty() || !Exists(InFolder(folder, other))) return {name, false};
    const std::set<std::string> names = Listing(folder);
    if (names.count(other) != 0) return {name, false};  // two entries: case counts here
    if (names.count(name) != 0) return {name, true};
    const QString folded = Decoded(name).toCaseFolded();
    for (const std::string& entry : names) {
        if (Decoded(entry).toCaseFolded() == folded) return {entry, true};
    }
    return {name, true};
}

// Whether the listing of `folder` finds its entries regardless of letter case (its first entry
// whose name changes with case tells).
bool ListingIgnoresCase(const std::string& folder) {
    const std::set<std::string> names = Listing(folder);
    for (const std::string& name : names) {
        const std::string other = OtherCase(name);
        if (other.empty() || names.count(other) != 0) continue;
        return Exists(InFolder(folder, other));
    }
    return false;
}

// Whether this user may remove the entry at `path`: it may write its folder, and in a folder
// with the sticky bit (a shared /tmp) the entry or the folder is its own.
bool Removable(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat folder {};
    struct stat entry {};
    if (::stat(parent.c_str(), &folder) != 0 || ::lstat(path.c_str(), &entry) != 0) return false;
    if (::access(parent.c_str(), W_OK | X_OK) != 0) return false;
    const uid_t self = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || self == 0 || entry.st_uid == self ||
           folder.st_uid == self;
}

}  // namespace

std::string RuntimeFolder() {
    // The variable's own bytes: a name that is not UTF-8 would not survive the toolkit's text.
    const char* variable = std::getenv("XDG_RUNTIME_DIR");
    if (variable != nullptr && variable[0] == '/') return variable;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? std::string() : QFile::encodeName(folder).toStdString();
}

std::string CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return InFolder(cache, "revororer");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return InFolder(InFolder(home, ".cache"), "revororer");
    return {};
}

std::string DiskSpelling(const std::string& folder, bool* ignoresCase) {
    if (ignoresCase != nullptr) *ignoresCase = false;
    const std::unique_ptr<char, void (*)(void*)> real(::realpath(folder.c_str(), nullptr),
                                                      std::free);
    if (!real) return {};
    const std::string path = real.get();
    std::string resolved;
    bool ignores = false;
    for (std::size_t at = 1; at < path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const auto [name, found] =
            StoredName(resolved.empty() ? std::string("/") : resolved, path.substr(at, end - at));
        resolved += "/" + name;
        ignores = found;
        at = end + 1;
    }
    if (resolved.empty()) resolved.push_back('/');  // the root itself
    if (!ignores) ignores = ListingIgnoresCase(resolved);
    if (ignoresCase != nullptr) *ignoresCase = ignores;
    return resolved;
}

FolderLock::FolderLock(std::string folder, std::string runtimeFolder, std::string cacheFolder)
    : folder_(std::move(folder)),
      runtimeFolder_(std::move(runtimeFolder)),
      cacheFolder_(std::move(cacheFolder)) {}

FolderLock::~FolderLock() {
    release();
}

FolderLock::Result FolderLock::take() {
    release();
    failure_ = {};
    struct stat folder {};
    if (::stat(folder_.c_str(), &folder) != 0) {
        failure_ = {folder_, errno, false};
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
    const std::string locks = runtimeFolder_.empty() && cacheFolder_.empty()
                                  ? std::string()
                                  : LockFolderOf(runtimeFolder_, cacheFolder_);
    if (!locks.empty()) {
        const std::string device = Hex(static_cast<unsigned long long>(folder.st_dev));
        const std::string byInode =
            "revororer-" + device + "-" + Hex(static_cast<unsigned long long>(folder.st_ino));
        if (auto result = outcome(lockAt(InFolder(locks, byInode + ".lock"), true))) return *result;
        bool ignoresCase = false;
        const std::string spelling = DiskSpelling(folder_, &ignoresCase);
        if (ignoresCase && !spelling.empty()) {
            const std::string folded = Encoded(Decoded(spelling).toCaseFolded());
            const std::string byName = "revororer-" + device + "-n" + Hex(NameHash(folded));
            if (auto result = outcome(lockAt(InFolder(locks, byName + ".lock"), true)))
                return *result;
        }
    }
    if (auto result = outcome(lockFolder())) return *result;
    // The folder's own is made wherever the folder can be written; in a folder that cannot be,
    // a lock file that is there still counts.
    const bool writable = ::access(folder_.c_str(), W_OK) == 0;
    if (auto result = outcome(lockAt(InFolder(folder_, kLockFileName), writable))) return *result;
    return Result::Held;
}

FolderLock::Attempt FolderLock::lockFolder() {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    // A folder this user may list but not read: the other locks have to do.
    if (fd < 0) return Attempt::Skipped;
    struct stat opened {};
    int locked = -1;
    if (::fstat(fd, &opened) == 0) {
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
    }
    if (locked != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Attempt::Busy : Attempt::Skipped;
    }
    holds_.push_back({fd, std::string(), opened.st_dev, opened.st_ino});
    return Attempt::Held;
}

FolderLock::Attempt FolderLock::lockAt(const std::string& path, bool create) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool writable = create;
        int fd = create ? ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644)
                        : ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0 && create && errno == EACCES) {
            // A lock file that another user left (root's, after a start with sudo): the lock
            // needs no more than reading it.
            writable = false;
            fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        }
        if (fd < 0) {
            const int error = errno;
            // Not this user's to open (another user's, mode 0600): the other locks keep a
            // second start out, so it stops none.
            if (!create || NoRoomFor(error) || error == EACCES) return Attempt::Skipped;
            failure_ = {path, error, Removable(path)};
            return Attempt::Failed;
        }
        struct stat opened {};
        const bool seen = ::fstat(fd, &opened) == 0;
        if (!seen || !S_ISREG(opened.st_mode)) {
            const int error = seen ? 0 : errno;
            ::close(fd);
            if (!create) return Attempt::Skipped;
            failure_ = {path, error, Removable(path)};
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
            // locks have to do.
            return Attempt::Skipped;
        }
        // The record lock of the whole file, which the Windows program under Wine takes too
        // (Wine's LockFileEx() is one, held by its server); the flock() above never meets it.
        struct flock record {};
        record.l_type = writable ? F_WRLCK : F_RDLCK;
        record.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &record) != 0 && (errno == EAGAIN || errno == EACCES)) {
            ::close(fd);
            return Attempt::Busy;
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
    failure_ = {path, EAGAIN, false};
    return Attempt::Failed;
}

void FolderLock::release() {
    // Removed while still held, so that no start can lock the file once it has no name; a start
    // that opened it just before finds the name gone after its lock, and tries again.
    while (!holds_.empty()) {
        const Hold& hold = holds_.back();
        struct stat named {};
        if (!hold.path.empty() && ::lstat(hold.path.c_str(), &named) == 0 &&
            named.st_dev == hold.device && named.st_ino == hold.inode)
            ::unlink(hold.path.c_str());
        ::close(hold.fd);
        holds_.pop_back();
    }
}

}  // namespace revo::platform
