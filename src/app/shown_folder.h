// A folder as the file and print dialogs are shown it.
#pragma once

#include <string>

namespace revo::app {

// The dialogs name folders as text, and a folder name that is not UTF-8 has no text of its own:
// its bad bytes read as U+FFFD, the dialog finds no such folder and goes elsewhere. Such a
// folder is shown under the name the system gives it while it is open, /proc/self/fd/N, and a
// file chosen there is written with the folder's real bytes.
class ShownFolder {
  public:
    explicit ShownFolder(const std::string& folder);
    ~ShownFolder();
    ShownFolder(const ShownFolder&) = delete;
    ShownFolder& operator=(const ShownFolder&) = delete;

    const std::string& shown() const { return shown_; }
    // A path the dialog gave, with the real folder's bytes where it lies in the shown folder.
    std::string real(const std::string& chosen) const;

  private:
    std::string real_;
    std::string shown_;
    int fd_ = -1;
};

}  // namespace revo::app
