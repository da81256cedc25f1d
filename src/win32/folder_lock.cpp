// The lock of the program folder: a named mutex of the user's session, and `.revororer.lock`
// open without sharing, record-locked, deleted on close.
#include "win32/folder_lock.h"

#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <utility>

#include "platform/ports.h"
#include "win32/system.h"
#include "win32/wide_text.h"

namespace revo::win32 {

namespace {

// The disk has no room for the lock file, or cannot be written at all: the user's own lock
// has to do.
bool NoRoomFor(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ||
           error == ERROR_WRITE_PROTECT;
}

FolderLock::Failure FailureOf(const std::string& path, DWORD error) {
    return {path, ErrnoOf(error), SystemMessageOf(error), false};
}

std::wstring Hex(unsigned long long n) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%llx", n);
    return text;
}

// The path that the system reached through `handle`, with every link resolved; empty when it
// cannot tell. (Wine, which shows a Unix link as a plain file, names the link's target here.)
std::wstring FinalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.assign(length + 1, L'\0');
    }
    return {};
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether this user may remove what stands at `path`: it opens for deletion, or it is a name
// that leads nowhere (a link to nothing).
bool Removable(const std::wstring& path) {
    const HANDLE h = CreateFileW(
        path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_ACCESS_DENIED;
    CloseHandle(h);
    return true;
}

}  // namespace

FolderLock::FolderLock(std::string folder) : folder_(std::move(folder)) {}

FolderLock::~FolderLock() {
    release();
}

FolderLock::Result FolderLock::take() {
    release();
    failure_ = {};
    const std::wstring folder = WideOf(folder_);
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
        failure_ = FailureOf(folder_, GetLastError());
        return Result::Failed;
    }
    if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        failure_ = FailureOf(folder_, ERROR_DIRECTORY);
        return Result::Failed;
    }

    // The user's own lock, named after the folder's identity: every name of the folder meets
    // it, whether or not a lock file can be made.
    std::wstring folderPath;
    const HANDLE folderHandle =
        CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folderHandle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(folderHandle, &info)) {
            const unsigned long long index =
                (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
            const std::wstring name =
                L"Local\\revororer-" + Hex(info.dwVolumeSerialNumber) + L"-" + Hex(index);
            const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
            if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
                CloseHandle(mutex);
                CloseHandle(folderHandle);
                return Result::TakenByAnother;
            }
            mutex_ = mutex;
        }
        folderPath = FinalPathOf(folderHandle);
        CloseHandle(folderHandle);
    }

    // No sharing at all: every other open of the file, by any program, fails for as long as
    // this handle is open. A link under the name is opened as itself, never followed; and a
    // new file is made only where no name is (CREATE_NEW does not follow a link that points
    // nowhere, as OPEN_ALWAYS would, making its target).
    const std::string path = InFolder(folder_, kLockFileName);
    const std::wstring widePath = WideOf(path);
    const DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    bool deletable = true;
    HANDLE h = CreateFileW(widePath.c_str(), access, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        h = CreateFileW(widePath.c_str(), access, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (error == ERROR_ACCESS_DENIED) {
            // A lock file that may not be deleted (read-only, or another user's): held open
            // without sharing all the same, it still keeps every other start out; it stays
            // when this one ends.
            deletable = false;
            h = CreateFileW(widePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        }
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            // The name is there, and nothing opens under it: a link that points nowhere (under
            // Wine, which follows it all the same).
            release();
            failure_ = {path, 0, {}, Removable(widePath)};
            return Result::Failed;
        }
    }
    if (h == INVALID_HANDLE_VALUE) {
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
            release();
            return Result::TakenByAnother;
        }
        // A full or write-protected disk, a folder this user may not write, a lock file it
        // may not open: the user's own lock keeps a second start out.
        if (NoRoomFor(error)) return Result::Held;
        if (error == ERROR_ACCESS_DENIED) {
            const DWORD attributes = GetFileAttributesW(widePath.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0)
                return Result::Held;
            error = ERROR_SUCCESS;  // a folder or a link under the lock's name: reported below
        } else {
            release();
            failure_ = FailureOf(path, error);
            return Result::Failed;
        }
    }

    // Only the folder's own plain file is a lock: not a folder, not a link (which Windows shows
    // as a reparse point, and Wine only by the path that its handle reached).
    BY_HANDLE_FILE_INFORMATION info{};
    const bool seen = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
    const bool plain = seen && (info.dwFileAttributes &
                                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    const std::wstring reached = seen ? FinalPathOf(h) : std::wstring();
    const bool own = folderPath.empty() || reached.empty() ||
                     SameName(reached, folderPath + L"\\" + WideOf(kLockFileName));
    if (!plain || !own) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);  // never marked: nothing is deleted
        release();
        failure_ = {path, 0, {}, Removable(widePath)};
        return Result::Failed;
    }
    // Where the handle's path cannot be told, or the file has other names, it is only held.
    if (folderPath.empty() || reached.empty() || info.nNumberOfLinks != 1) deletable = false;

    // The record lock: the Linux program's lock under Wine, and another Wine's (another prefix,
    // whose sharing this one never sees).
    OVERLAPPED start{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start) &&
        GetLastError() == ERROR_LOCK_VIOLATION) {
        CloseHandle(h);
        release();
        return Result::TakenByAnother;
    }
    if (deletable) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
    }
    handle_ = h;
    return Result::Held;
}

void FolderLock::release() {
    if (handle_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
    if (mutex_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(mutex_));
        mutex_ = nullptr;
    }
}

}  // namespace revo::win32
