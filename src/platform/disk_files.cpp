// The program folder's files on the local disk: lookup of a name as the folder stores it,
// bounded reads, replacement of a name that never writes through a link, kept copies.
#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace revo::platform {

namespace {

constexpr std::size_t kMaxNameBytes = 255;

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

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The step that failed, with the system's reason when a call failed (errno and strerror's
// text, in the locale's code page turned into UTF-8).
WriteFailure Failed(WriteCode code, int error = 0) {
    WriteFailure failure;
    failure.code = code;
    failure.error = error;
    if (error != 0) failure.detail = QString::fromLocal8Bit(std::strerror(error)).toStdString();
    return failure;
}

// The most one write call of Linux takes.
constexpr std::size_t kLargestWrite = 0x7ffff000;

// Writes every byte at the file's offset `at` (or at its position when at < 0), through short
// writes and interruptions, in calls of at most `chunk` bytes. False with errno set on failure.
bool WriteAll(int fd, std::string_view bytes, off_t at = -1, std::size_t chunk = 1 << 20) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t piece = std::min(bytes.size() - done, chunk);
        const ssize_t n =
            at < 0 ? ::write(fd, bytes.data() + done, piece)
                   : ::pwrite(fd, bytes.data() + done, piece, at + static_cast<off_t>(done));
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
    for (std::size_t i = 0; i < kTemporaryRandom; ++i)
        out +=
            kAlphabet[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kAlphabet - 1))];
    return out;
}

// Creates a new temporary file in the folder; its path in `temp`. -1 with errno on failure.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "/" + std::string(kTemporaryPrefix) + RandomPart() +
               std::string(kTemporarySuffix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Rewrites a regular file in place, where its folder cannot be written (so no temporary file
// can be made). At every moment the file holds its old bytes or the new ones, followed by blanks
// up to the old size, never a mix: the reader of the record file stops after its six records
// and the blanks carry nothing, and in a document they are white space. The space is reserved
// first without changing the size, so a full disk is found before a byte of the old content is
// touched; the new bytes and the blanks go in with one write, are made durable, and only then
// is the file cut to its new size. Only the folder's own file is written: never through a link,
// and never a file that has other names (hard links) as well.
WriteOutcome RewriteInPlace(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.ok()) {
        if (errno == ELOOP) return Failed(WriteCode::LinkInUnwritableFolder);
        return Failed(WriteCode::CannotOpen, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Failed(WriteCode::NotARegularFile);
    // Another name of the file (a hard link, wherever it lies) would be rewritten with it.
    if (st.st_nlink > 1) return Failed(WriteCode::HasOtherNames);
    const auto newSize = static_cast<off_t>(bytes.size());
    const bool shrinks = st.st_size > newSize;
    std::string padded(bytes);
    if (shrinks) padded.append(static_cast<std::size_t>(st.st_size - newSize), ' ');

    int reserved;
    while ((reserved = ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0,
                                   static_cast<off_t>(padded.size()))) != 0 &&
           errno == EINTR) {
    }
    // A disk that cannot reserve space is written all the same.
    if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        return Failed(WriteCode::CannotReserveSpace, errno);

    const auto failed = [](int error) { return Failed(WriteCode::RewriteFailed, error); };
    if (!WriteAll(fd.get(), padded, 0, kLargestWrite) || !SyncData(fd.get())) return failed(errno);
    if (shrinks) {
        int cut;
        while ((cut = ::ftruncate(fd.get(), newSize)) != 0 && errno == EINTR) {
        }
        if (cut != 0 || !SyncData(fd.get())) return failed(errno);
    }
    if (!fd.close()) return failed(errno);
    return Done{};
}

// Whether every byte is zero.
bool AllZero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

// Copies every byte from `source` (read from its current position) into a new regular file
// `keptPath`: a temporary file in its folder, made durable and renamed over that name. A piece
// of zeros is not written but left as a hole, so a sparse file takes no more room as a copy.
WriteOutcome CopyInto(int source, mode_t mode, const std::string& keptPath) {
    const std::string folder = FolderOf(keptPath);
    std::string temp;
    Fd copy(CreateTemporary(folder, mode, temp));
    if (!copy.ok()) return Failed(WriteCode::CannotCreateCopy, errno);
    const auto abandon = [&](int error) {
        ::unlink(temp.c_str());
        return Failed(WriteCode::CannotWriteCopy, error);
    };
    std::vector<char> buffer(1 << 16);
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::read(source, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        if (n == 0) break;
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        if (!AllZero(piece) && !WriteAll(copy.get(), piece, size)) return abandon(errno);
        size += n;
    }
    int sized;
    while ((sized = ::ftruncate(copy.get(), size)) != 0 && errno == EINTR) {
    }
    if (sized != 0 || !SyncData(copy.get()) || !copy.close()) return abandon(errno);
    if (::rename(temp.c_str(), keptPath.c_str()) != 0) return abandon(errno);
    SyncFolder(folder);
    return Done{};
}

}  // namespace

// ---- DiskFileSystem ----

namespace {

// What a name opens, through a link: a link that leads nowhere counts as something other than
// a file or a folder.
EntryKind KindAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return EntryKind::Other;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

// The name under which a case-insensitive disk stores the file that `named` (lstat of the path
// of `name`) is, among the other names of the listing: the entry that is the same file (the
// inode number in the listing first, the entries' own lstat where the listing's numbers are
// not the file's), or, where a disk gives each spelling a number of its own (exFAT through
// FUSE), the entry whose name differs only in the letter case of A to Z. The name itself when
// no entry is the file: then only its path is known.
std::string StoredNameOf(const std::string& folder, const std::string& name,
                         const struct stat& named, const std::vector<std::string>& sameNumber,
                         const std::vector<std::string>& others) {
    for (const auto* names : {&sameNumber, &others}) {
        for (const auto& candidate : *names) {
            struct stat other {};
            if (::lstat(InFolder(folder, candidate).c_str(), &other) == 0 &&
                other.st_dev == named.st_dev && other.st_ino == named.st_ino)
                return candidate;
        }
    }
    const auto folded = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    for (const auto* names : {&sameNumber, &others}) {
        for (const auto& candidate : *names) {
            if (folded(candidate) == folded(name)) return candidate;
        }
    }
    return name;
}

}  // namespace

FolderEntry DiskFileSystem::lookup(const std::string& folder, const std::string& name) {
    FolderEntry entry;
    if (!IsPlainName(name)) return entry;
    const std::string path = InFolder(folder, name);
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return entry;
    entry.link = S_ISLNK(named.st_mode);
    entry.kind = KindAt(path);

    // The listing reports every name as stored; the path above ignores letter case on a
    // case-insensitive disk.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return entry;  // not listed: what it is cannot be told
    std::vector<std::string> sameNumber, others;
    while (const dirent* found = ::readdir(dir)) {
        if (name == found->d_name) {
            entry.listed = true;
            break;
        }
        (found->d_ino == named.st_ino ? sameNumber : others).emplace_back(found->d_name);
    }
    ::closedir(dir);
    entry.storedName = entry.listed ? name : StoredNameOf(folder, name, named, sameNumber, others);
    return entry;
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
    const std::string name = NameInPath(path);
    if (name.empty()) return Failed(WriteCode::NoName);
    if (name.size() > kMaxNameBytes) return Failed(WriteCode::NameTooLong);
    const std::string folder = FolderOf(path);

    struct stat dirStat {};
    if (::stat(folder.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode))
        return Failed(WriteCode::NoFolder);

    // The name itself decides, not what a link there points to: the rename below replaces a
    // link, and its target, wherever it lies, is never opened for writing.
    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    const bool regular = exists && S_ISREG(old.st_mode);
    if (exists && S_ISDIR(old.st_mode)) return Failed(WriteCode::FolderOfTheName);
    if (exists && !regular && !S_ISLNK(old.st_mode)) return Failed(WriteCode::OtherOfTheName);
    if (regular && ::access(path.c_str(), W_OK) != 0) return Failed(WriteCode::WriteProtected);

    std::string temp;
    Fd fd(CreateTemporary(folder, regular ? (old.st_mode & 07777) : 0666, temp));
    if (!fd.ok()) {
        const int error = errno;
        // A folder that cannot be written, with the file there writable: rewrite it in place.
        if ((error == EACCES || error == EPERM) && exists) return RewriteInPlace(path, bytes);
        return Failed(WriteCode::CannotCreate, error);
    }
    const auto abandon = [&](int error, WriteCode code) {
        ::unlink(temp.c_str());
        return Failed(code, error);
    };
    // The old file's permission bits, whatever the umask (where that fails, the umask's bits).
    if (regular) (void)::fchmod(fd.get(), old.st_mode & 07777);
    if (!WriteAll(fd.get(), bytes)) return abandon(errno, WriteCode::WriteFailed);
    if (!SyncData(fd.get())) return abandon(errno, WriteCode::NotOnDisk);
    if (!fd.close()) return abandon(errno, WriteCode::NotOnDisk);
    // On a disk that ignores letter case the name may reach an entry spelled otherwise
    // (ASTRODATA.DAT for astrodata.dat), and a rename over it can leave that spelling, under
    // which the next exact lookup would not find the file. That entry goes just before the
    // rename (a caller that must keep it has kept it by now), so the name is as written.
    if (exists) {
        const FolderEntry entry = lookup(folder, name);
        if (entry.underOtherCase() && entry.storedName != name)
            ::unlink(InFolder(folder, entry.storedName).c_str());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(errno, WriteCode::CannotReplace);
    SyncFolder(folder);
    return Done{};
}

WriteOutcome DiskFileSystem::keepCopy(const std::string& path, const std::string& keptPath) {
    // Through a link: what is kept is the bytes of the file it points to. Always a copy of its
    // own, never a second name of the file: a second name would follow every change made to the
    // file in place (by this program where the folder cannot be written, or by an editor), and
    // of a file with names outside the folder it would be one more.
    Fd source(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.ok()) return Failed(WriteCode::CannotOpenOriginal, errno);
    struct stat st {};
    if (::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Failed(WriteCode::OriginalNotARegularFile);
    return CopyInto(source.get(), st.st_mode & 07777, keptPath);
}

// Removes what interrupted writes left in the folder: regular files of the folder only, never
// a link there (nor what it points to). Only one program works in the folder (its lock), so no
// such file belongs to a write still under way.
void DiskFileSystem::removeLeftovers(const std::string& folder) {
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

}  // namespace revo::platform
