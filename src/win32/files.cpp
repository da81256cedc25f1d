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

// Under Wine, which runs the program on Linux and shows a Unix symbolic link to a file as the
// file itself: no reparse point, and the handle that any open gives is the target's (it follows
// the link whatever the flags). Wine tells itself by a function of its own; on Windows there is
// none, and nothing changes.
bool UnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

// The path of the file behind an open handle as the system resolves it, every link followed
// (Wine gives the real path of the Unix file it opened); empty when it cannot be had.
std::wstring FinalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n);  // too small: n is the size it needs
    }
}

// The path that a file of the folder named `name` has when the system resolves it: the
// folder's own resolved path and the name. Empty when it cannot be had.
std::wstring FinalPathIn(const std::string& folder, const std::string& name) {
    const Handle handle(CreateFileW(Wide(folder).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.ok()) return {};
    std::wstring path = FinalPathOf(handle.get());
    if (path.empty()) return {};
    if (path.back() != L'\\') path += L'\\';
    return path + Wide(name);
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// What an open handle of the name `name` in `folder` turned out to be.
enum class Opened {
    OwnFile,     // a regular file of the folder under that name, with no other name
    OtherNames,  // the same, but the file has other names too (hard links)
    Link,        // a link (a reparse point, or under Wine the file a Unix link points to)
    NoFile,      // a folder, a device
    Unknown      // what it is cannot be told (the system's error in `error`)
};

// Checks the handle itself, so that what is written or deleted next is what was checked: no
// reparse point, no folder or device, the file that the folder holds under the name (its
// resolved path is the folder's and the name: not so for a Unix link under Wine), and how many
// names it has.
Opened WhatIsOpen(HANDLE handle, const std::string& folder, const std::string& name, DWORD& error) {
    error = ERROR_SUCCESS;
    if (GetFileType(handle) != FILE_TYPE_DISK) return Opened::NoFile;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
        error = GetLastError();
        return Opened::Unknown;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Opened::Link;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Opened::NoFile;
    const std::wstring opened = FinalPathOf(handle);
    const std::wstring expected = opened.empty() ? std::wstring() : FinalPathIn(folder, name);
    if (expected.empty()) {
        error = GetLastError();
        if (error == ERROR_SUCCESS) error = ERROR_INVALID_FUNCTION;
        return Opened::Unknown;
    }
    if (!SameIgnoringCase(opened, expected)) return Opened::Link;
    return info.nNumberOfLinks > 1 ? Opened::OtherNames : Opened::OwnFile;
}

// Whether the name of the folder is a link that the attributes do not show: under Wine, a Unix
// link to a file.
bool HiddenLink(const std::string& folder, const std::string& name) {
    const Handle handle(CreateFileW(
        Wide(InFolder(folder, name)).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.ok()) return false;
    DWORD error = ERROR_SUCCESS;
    return WhatIsOpen(handle.get(), folder, name, error) == Opened::Link;
}

// Deletes the file behind the handle (opened with DELETE access), and only that file.
bool DeleteThrough(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// Deletes `name` of the folder when it is a regular file of the folder itself, checked on the
// handle that deletes it. A link is left, and so is what it points to: under Wine, a delete by
// the name of a Unix link (DeleteFileW) removes its target instead.
bool DeleteOwnFile(const std::string& folder, const std::string& name) {
    const Handle handle(CreateFileW(Wide(InFolder(folder, name)).c_str(),
                                    DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.ok()) return false;
    DWORD error = ERROR_SUCCESS;
    const Opened what = WhatIsOpen(handle.get(), folder, name, error);
    return (what == Opened::OwnFile || what == Opened::OtherNames) && DeleteThrough(handle.get());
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

// Creates a new temporary file in the folder, for writing (and for deleting through its
// handle); its path in `temp`. An invalid handle with `error` set on failure.
HANDLE CreateTemporary(const std::string& folder, std::string& temp, DWORD& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryPathIn(folder);
        const HANDLE h =
            CreateFileW(Wide(temp).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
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
// new size. Only the folder's own file is written, as the handle shows it before the first
// byte: never through a link, never a file with other names (hard links) as well, and nothing
// whose resolved path cannot be had (where a Unix link under Wine could not be told).
WriteOutcome RewriteInPlace(const std::string& path, std::string_view bytes) {
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr));
    if (!file.ok()) return Failed(WriteCode::CannotOpen, GetLastError());
    DWORD why = ERROR_SUCCESS;
    switch (WhatIsOpen(file.get(), FolderOf(path), NameInPath(path), why)) {
        case Opened::OwnFile:
            break;
        case Opened::OtherNames:
            return Failed(WriteCode::HasOtherNames);
        case Opened::Link:
            return Failed(WriteCode::LinkInUnwritableFolder);
        case Opened::NoFile:
            return Failed(WriteCode::NotARegularFile);
        case Opened::Unknown:
            return Failed(WriteCode::CannotOpen, why);
    }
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
// `keptPath`: a temporary file in its folder, flushed and moved over that name. A piece of
// zeros is passed over rather than written, so a sparse file takes no more room as a copy (the
// system gives zeros wherever nothing was written).
WriteOutcome CopyInto(HANDLE source, const std::string& keptPath) {
    const std::string folder = FolderOf(keptPath);
    std::string temp;
    DWORD error = ERROR_SUCCESS;
    Handle copy(CreateTemporary(folder, temp, error));
    if (!copy.ok()) return Failed(WriteCode::CannotCreateCopy, error);
    const auto abandon = [&](DWORD why) {
        DeleteThrough(copy.get());
        copy.close();
        return Failed(WriteCode::CannotWriteCopy, why);
    };
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            return abandon(GetLastError());
        if (n == 0) break;
        const std::string_view piece(buffer.data(), n);
        if (std::all_of(piece.begin(), piece.end(), [](char c) { return c == 0; })) {
            LARGE_INTEGER skip;
            skip.QuadPart = n;
            if (!SetFilePointerEx(copy.get(), skip, nullptr, FILE_CURRENT))
                return abandon(GetLastError());
        } else if (!WriteAll(copy.get(), piece, error)) {
            return abandon(error);
        }
    }
    if (!SetEndOfFile(copy.get()) || !FlushFileBuffers(copy.get())) return abandon(GetLastError());
    if (!copy.close()) {
        const DWORD why = GetLastError();
        DeleteOwnFile(folder, NameInPath(temp));
        return Failed(WriteCode::CannotWriteCopy, why);
    }
    if (!MoveFileExW(Wide(temp).c_str(), Wide(keptPath).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD why = GetLastError();
        DeleteOwnFile(folder, NameInPath(temp));
        return Failed(WriteCode::CannotWriteCopy, why);
    }
    return Done{};
}

// Removes the entry `name` of the folder, whatever it is, and nothing else: never what a link
// there points to. A Unix link under Wine cannot be deleted by its name without losing its
// target, so it is first replaced by an empty file of the program's own (a move replaces the
// name itself), which then goes. False when the entry stays.
bool RemoveEntry(const std::string& folder, const std::string& name) {
    const std::string path = InFolder(folder, name);
    {
        const Handle handle(CreateFileW(
            Wide(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle.ok()) return false;
        const std::wstring opened = FinalPathOf(handle.get());
        // The handle is the entry itself (on Windows a link opened as a reparse point is).
        if (!opened.empty() && SameIgnoringCase(opened, FinalPathIn(folder, name)))
            return DeleteThrough(handle.get());
    }
    std::string temp;
    DWORD error = ERROR_SUCCESS;
    Handle empty(CreateTemporary(folder, temp, error));
    if (!empty.ok()) return false;
    empty.close();
    if (!MoveFileExW(Wide(temp).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteOwnFile(folder, NameInPath(temp));
        return false;
    }
    return DeleteOwnFile(folder, name);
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

// Under Wine a Unix link that leads nowhere is in no listing and has no attributes, yet it holds
// its name: only a new file of that name is refused. The name is told so, as a link that leads
// nowhere (as the Linux program sees it); a probe made where there is nothing goes again when
// its handle closes.
FolderEntry NameHeldOutOfSight(const std::string& path, const std::string& name) {
    const HANDLE probe = CreateFileW(
        Wide(path).c_str(), GENERIC_READ | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return {};
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return {};
    return {EntryKind::Other, true, true, name};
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
    if (find == INVALID_HANDLE_VALUE) return UnderWine() ? NameHeldOutOfSight(path, name) : entry;
    FindClose(find);
    const DWORD attributes = found.dwFileAttributes;
    entry.storedName = Utf8Of(found.cFileName);
    entry.listed = entry.storedName == name;
    entry.link = IsLinkAttribute(attributes) ||
                 (!IsFolderAttribute(attributes) && HiddenLink(folder, entry.storedName));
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
    // link, and its target, wherever it lies, is never opened for writing. (The attributes are
    // a link's own on Windows, but under Wine those of the file a Unix link points to.)
    const DWORD old = GetFileAttributesW(Wide(path).c_str());
    const bool exists = old != kNoAttributes;
    const bool link =
        IsLinkAttribute(old) || (exists && !IsFolderAttribute(old) && HiddenLink(folder, name));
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
        DeleteThrough(file.get());
        file.close();
        return Failed(code, why);
    };
    if (!WriteAll(file.get(), bytes, error)) return abandon(error, WriteCode::WriteFailed);
    if (!FlushFileBuffers(file.get())) return abandon(GetLastError(), WriteCode::NotOnDisk);
    if (!file.close()) {
        const DWORD why = GetLastError();
        DeleteOwnFile(folder, NameInPath(temp));
        return Failed(WriteCode::NotOnDisk, why);
    }
    // The folder ignores letter case, and a move over an entry spelled otherwise (ASTRODATA.DAT
    // for astrodata.dat) may leave that spelling, under which the next exact lookup would not
    // find the file. That entry goes just before the move (a caller that must keep it has kept
    // it by now), so the name is as written; a link there goes itself, never its target.
    if (exists) {
        const FolderEntry entry = lookup(folder, name);
        if (entry.underOtherCase() && entry.storedName != name)
            RemoveEntry(folder, entry.storedName);
    }
    if (!MoveFileExW(Wide(temp).c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD why = GetLastError();
        DeleteOwnFile(folder, NameInPath(temp));
        return Failed(WriteCode::CannotReplace, why);
    }
    return Done{};
}

WriteOutcome DiskFileSystem::keepCopy(const std::string& path, const std::string& keptPath) {
    // Through a link: what is kept is the bytes of the file it points to. Always a copy of its
    // own, never a second name of the file: a second name would follow every change made to the
    // file in place (by this program where the folder cannot be written, or by an editor), and
    // of a file with names outside the folder it would be one more (under Wine a second name of
    // a Unix link is one of the file it points to).
    Handle source(CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.ok()) return Failed(WriteCode::CannotOpenOriginal, GetLastError());
    if (!IsRegularFile(source.get())) return Failed(WriteCode::OriginalNotARegularFile);
    return CopyInto(source.get(), keptPath);
}

// Removes what interrupted writes left in the folder: regular files of the folder only, each
// checked on the handle that deletes it, never a link there (nor what it points to). Only one
// program works in the folder (its lock), so no such file belongs to a write still under way.
void DiskFileSystem::removeLeftovers(const std::string& folder) {
    for (const Listed& entry : ListFolder(folder, ".revororer-*.tmp")) {
        if (!IsTemporaryName(entry.name) || IsFolderAttribute(entry.attributes) ||
            IsLinkAttribute(entry.attributes))
            continue;
        DeleteOwnFile(folder, entry.name);
    }
}

}  // namespace revo::win32
