// The program folder's files on a Windows disk, through the Win32 calls themselves, so that
// every failure (a full disk at write, flush or rename) is seen where it happens.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ports.h"
#include "platform/program_files.h"

namespace revo::win32 {

// Every guarantee of FileSystem (platform/ports.h). A failed system call gives as the failure's
// error the errno value of the system's code (see ErrnoOf in system.h), so that the messages
// name the cause as on Linux, and as its detail the system's own text (FormatMessageW). Paths
// may use '/' and '\' alike.
//
// Windows folders ignore letter case: lookup() reports the name as the folder stores it (from
// FindFirstFileW), so astrodata.dat reaching ASTRODATA.DAT is `listed = false` with the stored
// name. The safe save writes a temporary file of the folder, flushes it (FlushFileBuffers) and
// moves it over the name (MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
// A kept copy is a second name of the file (CreateHardLinkW), or a copy of its bytes where the
// disk refuses links (FAT, another volume).
class DiskFileSystem final : public FileSystem {
  public:
    FolderEntry lookup(const std::string& folder, const std::string& name) override;
    std::optional<FileStart> readStart(const std::string& path, std::size_t limit) override;
    WriteOutcome writeBytesAtomic(const std::string& path, std::string_view bytes) override;
    WriteOutcome keepCopy(const std::string& path, const std::string& keptPath) override;
};

// Temporary files of the writes above have the names of the Linux program's,
// ".revororer-Ab3dE6gH.tmp" (IsTemporaryName, platform/program_files.h), so that either program
// clears what the other left in a shared folder.

}  // namespace revo::win32
