// The lock of the program folder: `.revororer.lock` open without sharing, deleted on close.
#include "win32/folder_lock.h"

#include <windows.h>

#include <cerrno>
#include <utility>

#include "platform/ports.h"
#include "win32/system.h"
#include "win32/wide_text.h"

namespace revo::win32 {

namespace {

// The disk has no room for the lock file, or cannot be written at all: nothing can be checked.
bool NoRoomFor(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ||
           error == ERROR_WRITE_PROTECT;
}

FolderLock::Failure FailureOf(const std::string& path, DWORD error) {
    return {path, ErrnoOf(error), SystemMessageOf(error)};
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

    // No sharing at all: every other open of the file, by any program, fails for as long as
    // this handle is open. The system deletes the file when the handle closes, also when the
    // process is killed, so no lock is ever left behind.
    const std::string path = InFolder(folder_, kLockFileName);
    const std::wstring widePath = WideOf(path);
    HANDLE h = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        handle_ = h;
        return Result::Held;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return Result::TakenByAnother;
    if (NoRoomFor(error)) return Result::Held;
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            // A folder or a link under the lock's name: it has to go.
            failure_ = {path, 0, {}};
            return Result::Failed;
        }
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // A folder this user may not write: like a full disk, nothing can be checked.
            return Result::Held;
        }
        // A lock file that may not be deleted (read-only, or another user's): held open without
        // sharing all the same, it still keeps every other start out; it stays when this one
        // ends.
        h = CreateFileW(widePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = h;
            return Result::Held;
        }
        const DWORD again = GetLastError();
        if (again == ERROR_SHARING_VIOLATION || again == ERROR_LOCK_VIOLATION)
            return Result::TakenByAnother;
        failure_ = FailureOf(path, again);
        return Result::Failed;
    }
    failure_ = FailureOf(path, error);
    return Result::Failed;
}

void FolderLock::release() {
    if (handle_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}

}  // namespace revo::win32
