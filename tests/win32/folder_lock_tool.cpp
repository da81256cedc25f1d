// A start of the Windows program as far as its folder's lock: `folder_lock_tool FOLDER` takes
// the lock of FOLDER, says "held", "taken" or "failed PATH REASON" on standard output, and,
// when held, keeps it until standard input ends. Exit 0 held, 1 taken by another, 2 failed.
// two_starts.sh pairs it with other starts, the Linux program's among them.
#include <cstdio>
#include <string>
#include <vector>

#include "win32/folder_lock.h"
#include "win32/system.h"

int main() {
    const std::vector<std::string> arguments = revo::win32::ArgumentsOfProcess();
    if (arguments.size() != 1) {
        std::fputs("usage: folder_lock_tool FOLDER\n", stderr);
        return 3;
    }
    revo::win32::FolderLock lock(arguments[0]);
    switch (lock.take()) {
        case revo::win32::FolderLock::Result::Held:
            std::puts("held");
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
            return 0;
        case revo::win32::FolderLock::Result::TakenByAnother:
            std::puts("taken");
            return 1;
        case revo::win32::FolderLock::Result::Failed:
            std::printf("failed %s %s\n", lock.failure().path.c_str(),
                        lock.failure().detail.c_str());
            return 2;
    }
    return 3;
}
