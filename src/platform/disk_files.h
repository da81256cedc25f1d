// The program folder's files on the local disk (the folder's lock is folder_lock.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ports.h"
#include "platform/program_files.h"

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
    void removeLeftovers(const std::string& folder) override;
};

// Temporary files of the writes above look like ".revororer-Ab3dE6gH.tmp" (IsTemporaryName,
// platform/program_files.h): hidden, and never a name a user gives a file.

}  // namespace revo::platform
