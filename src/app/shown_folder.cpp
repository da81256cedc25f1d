/*
 * Finds a name the dialogs can show for a folder and turns paths chosen under it back into the
 * real one; the descriptor stays open as long as the object, since the /proc name leads nowhere
 * without it.
 */
#include "app/shown_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QString>

namespace revo::app {

ShownFolder::ShownFolder(const std::string& folder)
    : real_(folder), shown_(QString::fromStdString(folder).toStdString()) {
    if (shown_ == real_) return;
    fd_ = ::open(real_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const std::string open = "/proc/self/fd/" + std::to_string(fd_);
    struct stat byFd {};
    struct stat byName {};
    if (::fstat(fd_, &byFd) == 0 && ::stat(open.c_str(), &byName) == 0 &&
        byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino)
        shown_ = open;
}

ShownFolder::~ShownFolder() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ShownFolder::real(const std::string& chosen) const {
    // The slash must follow, or /proc/self/fd/7 would also match /proc/self/fd/71/a.png.
    if (shown_ == real_ || chosen.size() <= shown_.size() ||
        chosen.compare(0, shown_.size(), shown_) != 0 || chosen[shown_.size()] != '/')
        return chosen;
    return real_ + chosen.substr(shown_.size());
}

}  // namespace revo::app
