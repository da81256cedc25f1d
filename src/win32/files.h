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
// A kept copy is always a copy of the bytes.
//
// Nothing is written or deleted through a link: a file rewritten in place and a file deleted are
// opened with FILE_FLAG_OPEN_REPARSE_POINT and checked on that handle first (no reparse point,
// one name only for a rewrite, and a resolved path that is the folder's and the name). Under
// Wine, which shows a Unix symbolic link to a file as the file itself (no reparse point, and
// every open follows it), the resolved path (GetFinalPathNameByHandleW) is what tells the link;
// a Unix link that leads nowhere is in no listing, and lookup() tells it by a new file of that
// name being refused, as a link that leads nowhere (EntryKind::Other, link).
class DiskFileSystem final : public FileSystem {
  public:
    FolderEntry lookup(const std::string& folder, const std::string& name) override;
    std::optional<FileStart> readStart(const std::string& path, std::size_t limit) override;
    WriteOutcome writeBytesAtomic(const std::string& path, std::string_view bytes) override;
    WriteOutcome keepCopy(const std::string& path, const std::string& keptPath) override;
    void removeLeftovers(const std::string& folder) override;
};

// Temporary files of the writes above have the names of the Linux program's,
// ".revororer-Ab3dE6gH.tmp" (IsTemporaryName, platform/program_files.h), so that either program
// clears what the other left in a shared folder.

}  // namespace revo::win32
