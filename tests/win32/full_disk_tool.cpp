// Saves the records into a folder of a small disk until the disk is full, as the Windows
// program would (tests/win32/full_disk.sh maps a small tmpfs as a Wine drive for it):
//   full_disk_tool FOLDER
// The first save must succeed; after the disk has been filled, a save must fail with the
// system's reason in its message, and astrodata.dat must still hold the first save's bytes.
// Exit 0 when all of that holds; the message and what went wrong go to standard output.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "session/messages.h"
#include "store/record_file.h"
#include "win32/codec.h"
#include "win32/files.h"
#include "win32/system.h"
#include "win32/wide_text.h"

namespace {

int Fail(const std::string& why) {
    std::printf("full_disk_tool: %s\n", why.c_str());
    return 1;
}

// Fills the disk with one file, down to its last byte.
void FillDisk(const std::string& path) {
    const HANDLE h = CreateFileW(revo::win32::WideOf(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    const std::vector<char> block(1 << 16, 'x');
    for (DWORD size = static_cast<DWORD>(block.size()); size > 0; size /= 2) {
        DWORD written = 0;
        while (WriteFile(h, block.data(), size, &written, nullptr) && written == size) {
        }
    }
    FlushFileBuffers(h);
    CloseHandle(h);
}

}  // namespace

int main() {
    const std::vector<std::string> arguments = revo::win32::ArgumentsOfProcess();
    if (arguments.size() != 1) return Fail("usage: full_disk_tool FOLDER");
    const std::string& folder = arguments[0];

    revo::win32::DiskFileSystem disk;
    revo::win32::Cp932Codec codec;
    const revo::ProgramFolder programFolder(folder, disk, codec);
    revo::store::RecordFile file(programFolder);
    revo::reading::RecordStore records;
    records.birthNumbers[1][1] = 1985;
    records.labels[1] = "花子";
    if (const auto saved = file.save(records); !saved)
        return Fail("the first save failed: " + revo::session::RecordFileMessage(saved.failure()));
    const auto first = disk.readStart(programFolder.pathOf("astrodata.dat"), 1 << 20);
    if (!first) return Fail("the first save left no astrodata.dat");

    FillDisk(programFolder.pathOf("filler"));
    for (int i = 0; i < 3; ++i) {
        records.labels[2] = std::string(4000, 'a' + i);
        const auto saved = file.save(records);
        if (saved) return Fail("a save on a full disk reported success");
        const std::string message = revo::session::RecordFileMessage(saved.failure());
        std::printf("message: %s\n", message.c_str());
        const revo::WriteFailure& cause = saved.failure().cause;
        if (cause.detail.empty() || message.find(cause.detail) == std::string::npos)
            return Fail("the message does not carry the system's reason");
        const auto now = disk.readStart(programFolder.pathOf("astrodata.dat"), 1 << 20);
        if (!now || now->bytes != first->bytes) return Fail("astrodata.dat was harmed");
    }
    std::printf("full_disk_tool: the old file stayed whole\n");
    return 0;
}
