// Saves into a program folder under a real fault, as the Windows program would; the scripts
// beside it make the fault:
//   save_faults_tool full-disk FOLDER   (full_disk.sh: a small tmpfs mapped as a Wine drive)
//     The first save must succeed; after the disk has been filled, a save must fail with the
//     system's reason in its message, and astrodata.dat must still hold the first save's bytes.
//   save_faults_tool read-only-folder FOLDER   (read_only_folder.sh: a folder this user may not
//     write, holding an astrodata.dat that it may)
//     The records are saved by rewriting the file in place, longer and then shorter, and a new
//     document cannot be made, with the system's reason.
// Exit 0 when all of that holds; the messages and what went wrong go to standard output.
#include <windows.h>

#include <cstdio>
#include <exception>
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
    std::printf("save_faults_tool: %s\n", why.c_str());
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

int FullDisk(const std::string& folder) {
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
        records.labels[2] = std::string(4000, static_cast<char>('a' + i));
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
    std::printf("save_faults_tool: the old file stayed whole\n");
    return 0;
}

int ReadOnlyFolder(const std::string& folder) {
    revo::win32::DiskFileSystem disk;
    revo::win32::Cp932Codec codec;
    const revo::ProgramFolder programFolder(folder, disk, codec);
    const std::string path = programFolder.pathOf("astrodata.dat");
    // Longer, then shorter than before (the second one records again).
    const std::string recordLines =
        "1985,5,3,14,30,\"A\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n"
        ",,,,,\"\"\r\n,,,,,\"\"\r\n";
    for (const std::string& bytes : {std::string(3000, 'l'), recordLines}) {
        const auto written = disk.writeBytesAtomic(path, bytes);
        if (!written)
            return Fail("not rewritten in place: " +
                        revo::session::WriteFailureReason(written.failure()));
        const auto now = disk.readStart(path, 1 << 20);
        if (!now || now->bytes != bytes) return Fail("the file does not hold what was written");
    }
    revo::store::RecordFile file(programFolder);
    const auto loaded = file.load();
    if (!loaded) return Fail("the record file was not read");
    revo::reading::RecordStore records = *loaded;
    records.labels[1] = "花子";
    if (const auto saved = file.save(records); !saved)
        return Fail("the records were not saved: " +
                    revo::session::RecordFileMessage(saved.failure()));
    const auto document = disk.writeBytesAtomic(programFolder.pathOf("花子の運勢.htm"), "doc");
    if (document) return Fail("a new file was made in a folder that may not be written");
    const revo::WriteFailure& cause = document.failure();
    std::printf("message: %s\n", revo::session::WriteFailureReason(cause).c_str());
    if (cause.code != revo::WriteCode::CannotCreate || cause.detail.empty())
        return Fail("a new file's failure is not said with the system's reason");
    std::printf("save_faults_tool: rewritten in place\n");
    return 0;
}

}  // namespace

int main() {
    try {
        const std::vector<std::string> arguments = revo::win32::ArgumentsOfProcess();
        if (arguments.size() == 2 && arguments[0] == "full-disk") return FullDisk(arguments[1]);
        if (arguments.size() == 2 && arguments[0] == "read-only-folder")
            return ReadOnlyFolder(arguments[1]);
        return Fail("usage: save_faults_tool full-disk|read-only-folder FOLDER");
    } catch (const std::exception& e) {
        std::printf("save_faults_tool: %s\n", e.what());
        return 1;
    }
}
