// A start of the Linux program as far as its folder's lock: `folder_lock_tool FOLDER` takes the
// lock of FOLDER (with the runtime folder of XDG_RUNTIME_DIR), says "held", "taken" or
// "failed PATH ERROR" on standard output, and, when held, keeps it until standard input ends.
// Exit 0 held, 1 taken by another, 2 failed. two_starts.sh pairs it with other starts.
#include <cstdio>
#include <cstring>

#include "platform/folder_lock.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: folder_lock_tool FOLDER\n", stderr);
        return 3;
    }
    revo::platform::FolderLock lock(argv[1]);
    switch (lock.take()) {
        case revo::platform::FolderLock::Result::Held:
            std::puts("held");
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
            return 0;
        case revo::platform::FolderLock::Result::TakenByAnother:
            std::puts("taken");
            return 1;
        case revo::platform::FolderLock::Result::Failed:
            std::printf("failed %s %s\n", lock.failure().path.c_str(),
                        std::strerror(lock.failure().error));
            return 2;
    }
    return 3;
}
