/*
 * Gives the local time to the minute, and the seconds since construction from the performance
 * counter, which changes to the system time do not move.
 */
#include "win32/clock.h"

#include <windows.h>

namespace revo::win32 {

namespace {

std::int64_t Counter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);  // never fails on Windows XP and later
    return now.QuadPart;
}

}  // namespace

SystemClock::SystemClock() : start_(Counter()) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    secondsPerTick_ = 1.0 / static_cast<double>(frequency.QuadPart);
}

LocalMinute SystemClock::now() const {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

double SystemClock::monotonicSeconds() const {
    // Subtracting whole ticks before the conversion keeps precision when the counter is large.
    return static_cast<double>(Counter() - start_) * secondsPerTick_;
}

}  // namespace revo::win32
