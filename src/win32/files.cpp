// The program folder's files on a Windows disk: lookup of a name as the folder stores it,
// bounded reads, a replacement that never leaves a broken file, kept copies.
#include "win32/files.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "win32/system.h"
#include "win32/wide_text.h"

namespace revo::win32 {

namespace {

constexpr std::size_t kMaxNameUnits = 255;  // UTF-16 units of one name (NTFS, FAT's long names)
constexpr DWORD kLargestWrite = 1 << 20;    // bytes of one WriteFile call
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file handle that is closed when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() {
        if (ok()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    // Closes now and tells whether the close succeeded (a network disk may report a failed
    // write only here).
    bool close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

  private:
    HANDLE h_;
};

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::size_t LastSeparator(const std::string& path) {
    const std::size_t at = path.find_last_of("/\\");
    return at;
}

std::string FolderOf(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    if (at == std::string::npos) return ".";
    // "C:\name": the folder is the drive's root, with its separator.
    if (at == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, at);
}

std::wstring Wide(const std::string& path) {
    return WideOf(path);
}

// A name of one entry: no separator, no "." or "..", and none of the characters that Windows
// reads as a pattern or a stream (FindFirstFileW would take * and ? as wildcards).
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:*?\"<>|") == std::string_view::npos;
}

// The step that failed, with the system's reason when a call failed.
WriteFailure Failed(WriteCode code, DWORD error = ERROR_SUCCESS) {
    WriteFailure failure;
    failure.code = code;
    if (error != ERROR_SUCCESS) {
        failure.error = ErrnoOf(error);
        failure.detail = SystemMessageOf(error);
    }
    return failure;
}

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

bool IsLinkAttribute(DWORD attributes) {
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
bool IsFolderAttribute(DWORD attributes) {
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Writes every byte, through short writes, in calls of at most kLargestWrite bytes. False with
// the system's error on failure; a write that takes nothing and reports no error is a full disk.
bool WriteAll(HANDLE file, std::string_view bytes, DWORD& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto piece =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kLargestWrite));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (written == 0) {
            error = ERROR_DISK_FULL;
            return false;
        }
        done += written;
    }
    return true;
}

std::string RandomPart() {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once from the clock's counter and the process: two programs never draw alike, and
    // a name that is taken all the same is drawn again (CREATE_NEW).
    static std::mt19937_64 generator = [] {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        return std::mt19937_64(static_cast<std::uint64_t>(counter.QuadPart) ^
                               (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32));
    }();
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string out;
    for (std::size_t i = 0; i < kTemporaryRandom; ++i) out += kAlphabet[pick(generator)];
    return out;
}

std::string TemporaryPathIn(const std::string& folder) {
    const bool endsInSeparator = !folder.empty() && IsSeparator(folder.back());
    return folder + (endsInSeparator ? "" : "\\") + std::string(kTemporaryPrefix) + RandomPart() +
           std::string(kTemporarySuffix);
}

// Creates a new temporary file in the folder, for writing; its path in `temp`. An invalid
// handle with `error` set on failure.
HANDLE CreateTemporary(const std::string& folder, std::string& temp, DWORD& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryPathIn(folder);
        const HANDLE h = CreateFileW(Wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// The names of a folder's entries that match a pattern of FindFirstFileW, with their
// attributes.
struct Listed {
    std::string name;
    DWORD attributes = 0;
};
std::vector<Listed> ListFolder(const std::string& folder, const std::string& pattern) {
    std::vector<Listed> found;
    WIN32_FIND_DATAW data;
    const std::wstring query = Wide(folder + (IsSeparator(folder.back()) ? "" : "\\") + pattern);
    const HANDLE find = FindFirstFileW(query.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        found.push_back({Utf8Of(data.cFileName), data.dwFileAttributes});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

// Removes what interrupted writes left in the folder. Only one program works in a folder at a
// time (FolderLock), so no such file belongs to a write still under way.
void RemoveLeftovers(const std::string& folder) {
    for (const Listed& entry : ListFolder(folder, ".revororer-*.tmp")) {
        if (!IsTemporaryName(entry.name) || IsFolderAttribute(entry.attributes) ||
            IsLinkAttribute(entry.attributes))
            continue;
        DeleteFileW(Wide(InFolder(folder, entry.name)).c_str());
    }
}

// The file behind an open handle: a regular file of a disk (no folder, no device or pipe).
bool IsRegularFile(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(file, &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Rewrites a regular file in place, where its folder may not be written (so no temporary file
// can be made). At every moment the file holds its old bytes or the new ones, followed by blanks
// up to the old size, never a mix: the reader of the record file stops after its six records
// and the blanks carry nothing, and in a document they are white space. The space is reserved
// first without changing the size, so a full disk is found before a byte of the old content is
// touched; the new bytes and the blanks go in, are flushed, and only then is the file cut to its
// new size. A link is never written through.
WriteOutcome RewriteInPlace(const std::string& path, std::string_view bytes) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (IsLinkAttribute(attributes)) return Failed(WriteCode::LinkInUnwritableFolder);
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr));
    if (!file.ok()) return Failed(WriteCode::CannotOpen, GetLastError());
    if (!IsRegularFile(file.get())) return Failed(WriteCode::NotARegularFile);
    LARGE_INTEGER oldSize;
    if (!GetFileSizeEx(file.get(), &oldSize)) return Failed(WriteCode::CannotOpen, GetLastError());
    const auto newSize = static_cast<LONGLONG>(bytes.size());
    const bool shrinks = oldSize.QuadPart > newSize;
    std::string padded(bytes);
    if (shrinks) padded.append(static_cast<std::size_t>(oldSize.QuadPart - newSize), ' ');

    FILE_ALLOCATION_INFO reserve;
    reserve.AllocationSize.QuadPart = static_cast<LONGLONG>(padded.size());
    if (!SetFileInformationByHandle(file.get(), FileAllocationInfo, &reserve, sizeof reserve)) {
        const DWORD error = GetLastError();
        // A disk that cannot reserve space is written all the same.
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED &&
            error != ERROR_INVALID_PARAMETER && error != ERROR_CALL_NOT_IMPLEMENTED)
            return Failed(WriteCode::CannotReserveSpace, error);
    }
    DWORD error = ERROR_SUCCESS;
    if (!WriteAll(file.get(), padded, error)) return Failed(WriteCode::RewriteFailed, error);
    if (!FlushFileBuffers(file.get())) return Failed(WriteCode::RewriteFailed, GetLastError());
    if (shrinks) {
        LARGE_INTEGER at;
        at.QuadPart = newSize;
        if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()) ||
            !FlushFileBuffers(file.get()))
            return Failed(WriteCode::RewriteFailed, GetLastError());
    }
    if (!file.close()) return Failed(WriteCode::RewriteFailed, GetLastError());
    return Done{};
}

// Copies every byte from `source` (read from its current position) into a new regular file
// `keptPath`: a temporary file in its folder, flushed and moved over that name.
WriteOutcome CopyInto(HANDLE source, const std::string& keptPath) {
    std::string temp;
    DWORD error = ERROR_SUCCESS;
    Handle copy(CreateTemporary(FolderOf(keptPath), temp, error));
    if (!copy.ok()) return Failed(WriteCode::CannotCreateCopy, error);
    const auto abandon = [&](DWORD why) {
        copy.close();
        DeleteFileW(Wide(temp).c_str());
        return Failed(WriteCode::CannotWriteCopy, why);
    };
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            return abandon(GetLastError());
        if (n == 0) break;
        if (!WriteAll(copy.get(), std::string_view(buffer.data(), n), error)) return abandon(error);
    }
    if (!FlushFileBuffers(copy.get())) return abandon(GetLastError());
    if (!copy.close()) {
        const DWORD why = GetLastError();
        DeleteFileW(Wide(temp).c_str());
        return Failed(WriteCode::CannotWriteCopy, why);
    }
    if (!MoveFileExW(Wide(temp).c_str(), Wide(keptPath).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD why = GetLastError();
        DeleteFileW(Wide(temp).c_str());
        return Failed(WriteCode::CannotWriteCopy, why);
    }
    return Done{};
}

// A link or junction that cannot be opened (it leads nowhere) counts as something other than
// a file or a folder.
EntryKind KindThrough(const std::string& path) {
    Handle target(CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.ok()) return EntryKind::Other;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(target.get(), &info)) return EntryKind::Other;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
    return GetFileType(target.get()) == FILE_TYPE_DISK ? EntryKind::File : EntryKind::Other;
}

}  // namespace

// ---- DiskFileSystem ----

FolderEntry DiskFileSystem::lookup(const std::string& folder, const std::string& name) {
    FolderEntry entry;
    if (!IsPlainName(name) || folder.empty()) return entry;
    const std::string path = InFolder(folder, name);
    // The listing gives the entry that the name reaches, letter case ignored, under the name
    // the folder stores (also for a short 8.3 name that reaches a long one).
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(Wide(path).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return entry;
    FindClose(find);
    const DWORD attributes = found.dwFileAttributes;
    entry.storedName = Utf8Of(found.cFileName);
    entry.listed = entry.storedName == name;
    entry.link = IsLinkAttribute(attributes);
    if (entry.link) {
        entry.kind = KindThrough(path);
    } else {
        entry.kind = IsFolderAttribute(attributes) ? EntryKind::Folder : EntryKind::File;
    }
    return entry;
}

std::optional<FileStart> DiskFileSystem::readStart(const std::string& path, std::size_t limit) {
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok() || !IsRegularFile(file.get())) return std::nullopt;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;

    // Read in pieces up to the limit or the end, whatever the size said: the file may change
    // meanwhile.
    FileStart start;
    const auto statSize = static_cast<std::uint64_t>(size.QuadPart);
    start.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(statSize, limit)));
    std::vector<char> buffer(1 << 16);
    bool ended = false;
    while (start.bytes.size() < limit) {
        const auto want = static_cast<DWORD>(std::min(buffer.size(), limit - start.bytes.size()));
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer.data(), want, &n, nullptr)) return std::nullopt;
        if (n == 0) {
            ended = true;
            break;
        }
        start.bytes.append(buffer.data(), n);
    }
    start.size = start.bytes.size();
    if (!ended) {
        // At the limit: one more byte tells whether the file goes on.
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer.data(), 1, &n, nullptr)) return std::nullopt;
        if (n > 0) start.size = std::max<std::uint64_t>(statSize, start.bytes.size() + 1);
    }
    return start;
}

WriteOutcome DiskFileSystem::writeBytesAtomic(const std::string& path, std::string_view bytes) {
    const std::string name = NameInPath(path);
    if (name.empty()) return Failed(WriteCode::NoName);
    if (Wide(name).size() > kMaxNameUnits) return Failed(WriteCode::NameTooLong);
    const std::string folder = FolderOf(path);
    if (!IsFolderAttribute(GetFileAttributesW(Wide(folder).c_str())))
        return Failed(WriteCode::NoFolder);

    // The name itself decides, not what a link there points to: the move below replaces a
    // link, and its target, wherever it lies, is never opened for writing.
    const DWORD old = GetFileAttributesW(Wide(path).c_str());
    const bool exists = old != kNoAttributes;
    const bool link = IsLinkAttribute(old);
    if (exists && !link && IsFolderAttribute(old)) return Failed(WriteCode::FolderOfTheName);
    if (exists && !link && (old & FILE_ATTRIBUTE_READONLY) != 0)
        return Failed(WriteCode::WriteProtected);
    if (exists && !link) {
        // A device name (NUL, CON) reaches no file of the folder.
        Handle probe(CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (probe.ok() && GetFileType(probe.get()) != FILE_TYPE_DISK)
            return Failed(WriteCode::OtherOfTheName);
    }

    std::string temp;
    DWORD error = ERROR_SUCCESS;
    Handle file(CreateTemporary(folder, temp, error));
    if (!file.ok()) {
        // A folder this user may not write, with the file there writable: rewrite it in place.
        if (error == ERROR_ACCESS_DENIED && exists) return RewriteInPlace(path, bytes);
        return Failed(WriteCode::CannotCreate, error);
    }
    const auto abandon = [&](DWORD why, WriteCode code) {
        file.close();
        DeleteFileW(Wide(temp).c_str());
        return Failed(code, why);
    };
    if (!WriteAll(file.get(), bytes, error)) return abandon(error, WriteCode::WriteFailed);
    if (!FlushFileBuffers(file.get())) return abandon(GetLastError(), WriteCode::NotOnDisk);
    if (!file.close()) {
        const DWORD why = GetLastError();
        DeleteFileW(Wide(temp).c_str());
        return Failed(WriteCode::NotOnDisk, why);
    }
    // The folder ignores letter case, and a move over an entry spelled otherwise (ASTRODATA.DAT
    // for astrodata.dat) may leave that spelling, under which the next exact lookup would not
    // find the file. That entry goes just before the move (a caller that must keep it has kept
    // it by now), so the name is as written.
    if (exists) {
        const FolderEntry entry = lookup(folder, name);
        if (entry.underOtherCase() && entry.storedName != name)
            DeleteFileW(Wide(InFolder(folder, entry.storedName)).c_str());
    }
    if (!MoveFileExW(Wide(temp).c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD why = GetLastError();
        DeleteFileW(Wide(temp).c_str());
        return Failed(WriteCode::CannotReplace, why);
    }
    RemoveLeftovers(folder);
    return Done{};
}

WriteOutcome DiskFileSystem::keepCopy(const std::string& path, const std::string& keptPath) {
    const DWORD named = GetFileAttributesW(Wide(path).c_str());
    if (named == kNoAttributes) return Failed(WriteCode::CannotOpenOriginal, GetLastError());
    // Through a link: what is kept is the bytes of the file it points to.
    Handle source(CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.ok()) return Failed(WriteCode::CannotOpenOriginal, GetLastError());
    if (!IsRegularFile(source.get())) return Failed(WriteCode::OriginalNotARegularFile);
    if (IsLinkAttribute(named)) return CopyInto(source.get(), keptPath);

    // A regular file gets a second name, which costs nothing whatever its size: the file itself
    // is only ever replaced by a move, so the kept name keeps its bytes. A link is never given a
    // second name: that would keep the link, not the bytes.
    std::string temp;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryPathIn(FolderOf(keptPath));
        if (CreateHardLinkW(Wide(temp).c_str(), Wide(path).c_str(), nullptr)) {
            if (!MoveFileExW(Wide(temp).c_str(), Wide(keptPath).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                const DWORD why = GetLastError();
                DeleteFileW(Wide(temp).c_str());
                return Failed(WriteCode::CannotCreateCopy, why);
            }
            return Done{};
        }
        error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
    }
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_DISK_FULL ||
        error == ERROR_HANDLE_DISK_FULL)
        return Failed(WriteCode::CannotCreateCopy, error);
    // A disk without links (FAT), another volume, a file with the most names it may have: copy
    // the bytes, a piece at a time.
    return CopyInto(source.get(), keptPath);
}

}  // namespace revo::win32
