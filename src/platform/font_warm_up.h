// The system's font configuration, read on a thread of its own while the toolkit connects to
// the display, so that the window's first text does not wait for it.
#pragma once

#include <thread>

namespace revo::platform {

// Construct it first thing in main(), and call wait() once the application object exists and
// before the first window: the toolkit reads the configuration only at its first font, and a
// second reader at the same time would do the whole work twice.
class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once the configuration has been read.
    void wait();

  private:
    std::thread reader_;
};

}  // namespace revo::platform
