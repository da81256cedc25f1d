// A small program that does one thing to a program folder, as the real program would, so that
// scripts can run it under fault injection, as another user, or kill it half-way:
//   save_tool save FOLDER        loads astrodata.dat, changes record 1, saves; exit 0 if saved
//   save_tool lock FOLDER        takes the folder's lock; prints "held" or "taken"
//   save_tool lock-and-die FOLDER  takes the lock and ends without letting it go, as in a crash
// Messages for the user go to standard output, one line each.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "codepage/cp932.h"
#include "platform/services.h"
#include "session/messages.h"
#include "store/record_file.h"

namespace {

// A message as the window would show it.
void Print(const std::string& text) {
    std::printf("message: %s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_tool save|lock|lock-and-die FOLDER\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::string mode = argv[1];
    const std::string folder = argv[2];

    if (mode == "lock" || mode == "lock-and-die") {
        revo::platform::FolderLock lock(folder);
        const bool held = lock.take() == revo::platform::FolderLock::Result::Held;
        std::printf("%s\n", held ? "held" : "taken");
        std::fflush(stdout);
        if (mode == "lock-and-die") _exit(0);  // the lock file stays, as after a crash
        return held ? 0 : 1;
    }
    if (mode != "save") return 2;

    revo::platform::DiskFileSystem disk;
    revo::codepage::Cp932Codec codec;
    const revo::ProgramFolder programFolder(folder, disk, codec);
    revo::store::RecordFile file(programFolder);
    revo::reading::RecordStore records;
    if (auto loaded = file.load()) {
        records = *loaded;
    } else {
        Print(revo::session::RecordFileMessage(loaded.failure()));
    }
    records.birthNumbers[1][1] = 2024;
    records.labels[1] = "新しい記録";
    const auto saved = file.save(records);
    if (!saved) {
        Print(revo::session::RecordFileMessage(saved.failure()));
        return 1;
    }
    if (const auto notice = revo::session::RecordFileNotice(*saved)) Print(*notice);
    return 0;
}
