// The program folder's files on the local disk: exact-case lookup, bounded reads, safe
// replacement, kept copies; and the lock of the folder.
#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace revo::platform {

namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::string_view kTempPrefix = ".revororer-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandom = 8;

// A file descriptor that is closed when it goes out of scope (unless released).
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (a network disk may report a failed
    // write only here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR;
    }

  private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

WriteOutcome Failed(const std::string& cause, int error = 0) {
    std::string reason = cause;
    if (error != 0) {
        const QString detail = QString::fromLocal8Bit(std::strerror(error));
        reason += "（" + detail.toStdString() + "）";
    }
    return {false, reason};
}

// The user's words for a failed system call.
std::string CauseOf(int error, const char* fallback) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "フォルダーに書き込めません";
        case EROFS:
            return "読み取り専用のディスクです";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "ディスクがいっぱいです";
        case EIO:
            return "ディスクの読み書きに失敗しました";
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return "ファイル名が長すぎるか、使えない文字が含まれています";
        default:
            return fallback;
    }
}

WriteOutcome FailedBy(int error, const char* fallback) {
    return Failed(CauseOf(error, fallback), error);
}

// Writes every byte at the file's offset `at` (or at its position when at < 0), through short
// writes and interruptions. False with errno set on failure.
bool WriteAll(int fd, std::string_view bytes, off_t at = -1) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1 << 20);
        const ssize_t n =
            at < 0 ? ::write(fd, bytes.data() + done, chunk)
                   : ::pwrite(fd, bytes.data() + done, chunk, at + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // nothing written and no error: treat as a full disk
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncData(int fd) {
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Makes the folder's new entries durable. A folder that cannot be synced (some network disks)
// has its entries written by the system in its own time; the file's bytes are on the disk.
void SyncFolder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok()) ::fsync(dir.get());
}

std::string RandomPart() {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (std::size_t i = 0; i < kTempRandom; ++i)
        out +=
            kAlphabet[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kAlphabet - 1))];
    return out;
}

// Creates a new temporary file in the folder; its path in `temp`. -1 with errno on failure.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "/" + std::string(kTempPrefix) + RandomPart() + std::string(kTempSuffix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes what interrupted writes left in the folder. Only one program works in a folder at a
// time (FolderLock), so no such file belongs to a write still under way.
void RemoveLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryName(entry->d_name)) leftovers.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const auto& name : leftovers) {
        const std::string path = InFolder(folder, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}

// The file that a write of `path` replaces: `path` itself, or the file a link there points to
// (so the link stays a link). Empty with `error` set when the link points nowhere.
std::string WriteTarget(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        error = "リンク先のファイルがありません";
        return {};
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// Rewrites a file in place: its space is reserved first, so a full disk is found before a
// byte of the old content is touched.
WriteOutcome RewriteInPlace(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.ok()) return FailedBy(errno, "ファイルを開けません");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Failed("通常のファイルではありません");
    const auto size = static_cast<off_t>(bytes.size());
    if (size > st.st_size) {
        const int error = ::posix_fallocate(fd.get(), 0, size);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
            return FailedBy(error, "ディスクの空きを確保できません");
    }
    if (!WriteAll(fd.get(), bytes, 0) || ::ftruncate(fd.get(), size) != 0 || !SyncData(fd.get()) ||
        !fd.close()) {
        const int error = errno;
        return Failed(CauseOf(error, "書き込みに失敗しました") +
                          "。ファイルの中身が壊れているおそれがあります",
                      error);
    }
    return {true, {}};
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempRandom + kTempSuffix.size()) return false;
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
    if (name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) return false;
    for (const char c : name.substr(kTempPrefix.size(), kTempRandom)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// ---- DiskFileSystem ----

EntryKind DiskFileSystem::exactEntry(const std::string& folder, const std::string& name) {
    if (!IsPlainName(name)) return EntryKind::None;
    // The listing reports every name as stored; a lookup by path would ignore letter case on
    // a case-insensitive disk.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return EntryKind::None;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (name == entry->d_name) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    if (!found) return EntryKind::None;
    struct stat st {};
    if (::stat(InFolder(folder, name).c_str(), &st) != 0) return EntryKind::Other;  // a broken link
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

std::optional<FileStart> DiskFileSystem::readStart(const std::string& path, std::size_t limit) {
    // Not blocking: a pipe of this name must not hang the program; it is refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.ok()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

    // Read in pieces up to the limit or the end, whatever fstat said: the file may change
    // meanwhile.
    FileStart start;
    const auto statSize = static_cast<std::uint64_t>(st.st_size);
    start.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(statSize, limit)));
    std::vector<char> buffer(1 << 16);
    bool ended = false;
    while (start.bytes.size() < limit) {
        const std::size_t want = std::min(buffer.size(), limit - start.bytes.size());
        const ssize_t n = ::read(fd.get(), buffer.data(), want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) {
            ended = true;
            break;
        }
        start.bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    start.size = start.bytes.size();
    if (!ended) {
        // At the limit: one more byte tells whether the file goes on.
        ssize_t n;
        while ((n = ::read(fd.get(), buffer.data(), 1)) < 0 && errno == EINTR) {
        }
        if (n < 0) return std::nullopt;
        if (n > 0) start.size = std::max<std::uint64_t>(statSize, start.bytes.size() + 1);
    }
    return start;
}

WriteOutcome DiskFileSystem::writeBytesAtomic(const std::string& path, std::string_view bytes) {
    const std::string name = NameOf(path);
    if (name.empty()) return Failed("ファイル名がありません");
    if (name.size() > kMaxNameBytes) return Failed("ファイル名が長すぎます");

    std::string linkError;
    const std::string target = WriteTarget(path, linkError);
    if (target.empty()) return Failed(linkError);
    const std::string folder = FolderOf(target);

    struct stat dirStat {};
    if (::stat(folder.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode))
        return Failed("保存先のフォルダーがありません");

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Failed("同じ名前のフォルダーがあります");
    if (exists && !S_ISREG(old.st_mode))
        return Failed("同じ名前の、通常のファイルではないもの（名前付きパイプなど）があります");
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return Failed("ファイルが書き込み禁止になっています");

    std::string temp;
    Fd fd(CreateTemporary(folder, exists ? (old.st_mode & 07777) : 0666, temp));
    if (!fd.ok()) {
        const int error = errno;
        // A folder that cannot be written, with the file there writable: rewrite it in place.
        if ((error == EACCES || error == EPERM) && exists) return RewriteInPlace(target, bytes);
        return FailedBy(error, "ファイルを作れません");
    }
    const auto abandon = [&](int error, const char* fallback) {
        ::unlink(temp.c_str());
        return FailedBy(error, fallback);
    };
    // The old file's permission bits, whatever the umask (where that fails, the umask's bits).
    if (exists) (void)::fchmod(fd.get(), old.st_mode & 07777);
    if (!WriteAll(fd.get(), bytes)) return abandon(errno, "書き込みに失敗しました");
    if (!SyncData(fd.get())) return abandon(errno, "ディスクに書き込めませんでした");
    if (!fd.close()) return abandon(errno, "ディスクに書き込めませんでした");
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return abandon(errno, "ファイルを置き換えられません");
    SyncFolder(folder);
    RemoveLeftovers(folder);
    return {true, {}};
}

WriteOutcome DiskFileSystem::keepCopy(const std::string& path, const std::string& keptPath) {
    const std::string folder = FolderOf(keptPath);
    Fd source(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.ok()) return FailedBy(errno, "元のファイルを開けません");
    struct stat st {};
    if (::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Failed("元のファイルは通常のファイルではありません");

    // A second name for the same file costs nothing, whatever its size; the file itself is
    // only ever replaced by a rename, never changed in place, so the kept name keeps its bytes.
    std::string temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "/" + std::string(kTempPrefix) + RandomPart() + std::string(kTempSuffix);
        if (::link(path.c_str(), temp.c_str()) == 0) {
            if (::rename(temp.c_str(), keptPath.c_str()) != 0) {
                const int error = errno;
                ::unlink(temp.c_str());
                return FailedBy(error, "控えのファイルを作れません");
            }
            SyncFolder(folder);
            return {true, {}};
        }
        if (errno != EEXIST) break;
    }
    const int linkError = errno;
    if (linkError == EACCES || linkError == EROFS || linkError == ENOSPC)
        return FailedBy(linkError, "控えのファイルを作れません");

    // A disk without links: copy the bytes, a piece at a time.
    Fd copy(CreateTemporary(folder, st.st_mode & 07777, temp));
    if (!copy.ok()) return FailedBy(errno, "控えのファイルを作れません");
    const auto abandon = [&](int error) {
        ::unlink(temp.c_str());
        return FailedBy(error, "控えのファイルを書けません");
    };
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(source.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        if (n == 0) break;
        if (!WriteAll(copy.get(), std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return abandon(errno);
    }
    if (!SyncData(copy.get()) || !copy.close()) return abandon(errno);
    if (::rename(temp.c_str(), keptPath.c_str()) != 0) return abandon(errno);
    SyncFolder(folder);
    return {true, {}};
}

}  // namespace revo::platform
