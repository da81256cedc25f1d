// The clock of the Windows program: the system's local time and its performance counter.
#pragma once

#include <cstdint>

#include "platform/ports.h"

namespace revo::win32 {

class SystemClock : public Clock {
  public:
    SystemClock();
    LocalMinute now() const override;
    double monotonicSeconds() const override;

  private:
    std::int64_t start_ = 0;     // the counter at construction
    double secondsPerTick_ = 0;  // the counter's period
};

}  // namespace revo::win32
