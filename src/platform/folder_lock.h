// One running program per program folder: a kernel lock on an open file, which ends with the
// process that holds it, so it never goes stale.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/program_files.h"

namespace revo::platform {

// The lock file in the program folder is kLockFileName (platform/program_files.h).

// The user's runtime folder: $XDG_RUNTIME_DIR (as its bytes), else the toolkit's choice; empty
// when there is none.
std::string RuntimeFolder();

// The hold of a program folder. Two locks are taken: the file `.revororer.lock` in the folder
// (whenever the folder can be written), and `revororer-DEV-INODE.lock` in the user's runtime
// folder, named after the folder's device and inode, so that every name of one folder (a link,
// a bind mount) meets the same lock, also when the folder's own lock could not be made. What a
// lock file holds and who made it do not matter; only a running program that holds it does.
class FolderLock {
  public:
    enum class Result {
        Held,            // this program now holds the folder
        TakenByAnother,  // a running program holds it
        Failed,          // a lock could not be taken for another reason: see failure()
    };
    struct Failure {
        std::string path;  // what could not be used as a lock
        int error = 0;     // the system's error number; 0 when the path is no regular file
    };

    // `runtimeFolder` empty: only the folder's own lock.
    explicit FolderLock(std::string folder, std::string runtimeFolder = RuntimeFolder());
    // Lets go of the folder and removes the lock files it holds.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held also when no lock can be made anywhere (a full disk and no runtime folder): then
    // nothing can be checked, and the program runs without a guard.
    Result take();
    const Failure& failure() const { return failure_; }

  private:
    struct Hold {
        int fd;
        std::string path;
        dev_t device;
        ino_t inode;
    };
    enum class Attempt { Held, Busy, Skipped, Failed };
    Attempt lockAt(const std::string& path, bool create);
    void release();

    std::string folder_;
    std::string runtimeFolder_;
    std::vector<Hold> holds_;
    Failure failure_;
};

}  // namespace revo::platform
