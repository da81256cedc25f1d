// The program folder's files on the local disk, and the lock that gives one program a folder.
#pragma once

#include <QLockFile>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace revo::platform {

// Files on the local disk, through the system calls themselves, so that every failure (a full
// disk at write, flush or rename) is seen where it happens.
class DiskFileSystem : public FileSystem {
  public:
    // The name as stored comes from the folder's listing, so a name that reaches an entry of
    // another letter case on a case-insensitive disk is told apart.
    FolderEntry lookup(const std::string& folder, const std::string& name) override;
    std::optional<FileStart> readStart(const std::string& path, std::size_t limit) override;
    WriteOutcome writeBytesAtomic(const std::string& path, std::string_view bytes) override;
    WriteOutcome keepCopy(const std::string& path, const std::string& keptPath) override;
};

// Temporary files of the writes above look like ".revororer-Ab3dE6gH.tmp": hidden, and never
// a name a user gives a file. True for such a name.
bool IsTemporaryName(std::string_view name);

// One running program per program folder. The lock is a small file in the folder (or, where
// the folder cannot be written, in the user's runtime folder); a lock left by a program that
// has ended, a crash included, does not count.
class FolderLock {
  public:
    enum class Result { Held, TakenByAnother };

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held when this program now holds the folder (also when no lock could be made anywhere:
    // then nothing can be checked, and the program runs as it always has).
    Result take();

  private:
    std::string folder_;
    std::unique_ptr<QLockFile> lock_;
};

// The name of the lock file in the program folder.
inline constexpr const char* kLockFileName = ".revororer.lock";

}  // namespace revo::platform
