// One running program per program folder: `.revororer.lock` held open without sharing and
// removed by the system when its handle closes, however the program ends.
#pragma once

#include <string>

#include "platform/program_files.h"

namespace revo::win32 {

// The lock file in the program folder is kLockFileName (platform/program_files.h), the Linux
// program's.

// The hold of a program folder: the file `.revororer.lock` opened with no sharing at all and
// FILE_FLAG_DELETE_ON_CLOSE, so a second open anywhere fails with a sharing violation for as
// long as this program runs, and the file goes when the handle is closed, by this program or
// by the system when the process ends (a crash, TerminateProcess). What the file holds does not
// matter.
class FolderLock {
  public:
    enum class Result {
        Held,            // this program now holds the folder
        TakenByAnother,  // a running program holds it
        Failed,          // the lock could not be taken for another reason: see failure()
    };
    struct Failure {
        std::string path;    // what could not be used as a lock
        int error = 0;       // the errno value of the system's code; 0 when the path is no file
        std::string detail;  // the system's own text of the failure, empty with error 0
    };

    explicit FolderLock(std::string folder);
    // Lets go of the folder; the system removes the lock file.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held also where no lock file can be made (a full or write-protected disk, a folder this
    // user may not write): then nothing can be checked, and the program runs without a guard.
    Result take();
    const Failure& failure() const { return failure_; }

  private:
    void release();

    std::string folder_;
    void* handle_ = nullptr;  // the open lock file (a HANDLE), or none
    Failure failure_;
};

}  // namespace revo::win32
