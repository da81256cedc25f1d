// One running program per program folder: a lock of the user's own on the folder, and
// `.revororer.lock` held open without sharing and removed by the system when its handle
// closes, however the program ends.
#pragma once

#include <string>

#include "platform/program_files.h"

namespace revo::win32 {

// The lock file in the program folder is kLockFileName (platform/program_files.h), the Linux
// program's.

// The hold of a program folder, two locks that every start meets:
//  - a named mutex of the user's session, named after the folder's volume and file index, so
//    that every name of one folder meets it, also where no lock file can be made (a
//    write-protected disk, a folder this user may not write);
//  - the file `.revororer.lock`, opened with no sharing at all, so that a second open anywhere
//    fails with a sharing violation for as long as this program runs, and locked with
//    LockFileEx(), which under Wine is the record lock that the Linux program meets. A file
//    that this program made, or that is the folder's own plain file with one name, is marked
//    for deletion once held, so it goes when the handle is closed, by this program or by the
//    system when the process ends (a crash, TerminateProcess). A link under the lock's name is
//    never followed: it refuses the start, and nothing it points to is opened or deleted.
// What the file holds does not matter.
class FolderLock {
  public:
    enum class Result {
        Held,            // this program now holds the folder
        TakenByAnother,  // a running program holds it
        Failed,          // the lock could not be taken for another reason: see failure()
    };
    struct Failure {
        std::string path;        // what could not be used as a lock
        int error = 0;           // the errno value of the system's code; 0 when the path is no file
        std::string detail;      // the system's own text of the failure, empty with error 0
        bool removable = false;  // this user may remove what stands at `path`
    };

    explicit FolderLock(std::string folder);
    // Lets go of the folder; the system removes the lock file.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held also where no lock file can be made (a full or write-protected disk, a folder this
    // user may not write): then the user's own lock alone keeps a second start out.
    Result take();
    const Failure& failure() const { return failure_; }

  private:
    void release();

    std::string folder_;
    void* handle_ = nullptr;  // the open lock file (a HANDLE), or none
    void* mutex_ = nullptr;   // the user's own lock (a HANDLE), or none
    Failure failure_;
};

}  // namespace revo::win32
