// One running program per program folder: kernel locks on open files, which end with the
// process that holds them, so they never go stale.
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
// The user's cache folder for the program: $XDG_CACHE_HOME/revororer, else
// $HOME/.cache/revororer (not made here); empty without either variable.
std::string CacheFolder();

// The folder as its disk spells it: every name of `folder` that the disk found regardless of
// letter case (exFAT, FAT, a case-insensitive FUSE disk) turned into the name the folder's
// listing holds. `ignoresCase` tells whether the folder's own disk looks names up regardless
// of case. Empty when the folder cannot be resolved.
std::string DiskSpelling(const std::string& folder, bool* ignoresCase = nullptr);

// The hold of a program folder. These locks are taken, and every start meets each of them:
//  - in the user's runtime folder, `revororer-DEV-INODE.lock`, named after the folder's device
//    and inode, so that every name of one folder (a link, a bind mount) meets the same lock;
//    on a disk that looks names up regardless of case also `revororer-DEV-N-NAME.lock`, named
//    after the folder's name as the disk spells it (folded for case), since such a disk may
//    give each spelling of one folder an inode number of its own. Where the runtime folder is
//    not the user's own (a shared /tmp), they live in `revororer-UID` under it, else in the
//    user's cache folder;
//  - the folder itself, so that a folder that no lock file can be made in is held for every
//    user and every runtime folder;
//  - the file `.revororer.lock` in the folder (made whenever the folder can be written), with
//    flock() for the Linux program and a record lock, which the Windows program under Wine
//    meets through its LockFileEx().
// What a lock file holds and who made it do not matter; only a running program that holds it
// does. A lock file that this user may not open, or that is another user's, never refuses a
// start by itself.
class FolderLock {
  public:
    enum class Result {
        Held,            // this program now holds the folder
        TakenByAnother,  // a running program holds it
        Failed,          // a lock could not be taken for another reason: see failure()
    };
    struct Failure {
        std::string path;        // what could not be used as a lock
        int error = 0;           // the system's error number; 0 when the path is no regular file
        bool removable = false;  // this user may remove what stands at `path`
    };

    // `cacheFolder`: where the runtime folder's locks go when the runtime folder is empty or not
    // the user's own; both empty: no such locks.
    explicit FolderLock(std::string folder, std::string runtimeFolder = RuntimeFolder(),
                        std::string cacheFolder = CacheFolder());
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
        std::string path;  // removed at the end; empty: a lock on the folder itself
        dev_t device;
        ino_t inode;
    };
    enum class Attempt { Held, Busy, Skipped, Failed };
    Attempt lockAt(const std::string& path, bool create);
    Attempt lockFolder();
    void release();

    std::string folder_;
    std::string runtimeFolder_;
    std::string cacheFolder_;
    std::vector<Hold> holds_;
    Failure failure_;
};

}  // namespace revo::platform
