// What a module returned, in the shape a test compares: the result or the failure, each as an
// optional, and failures printed by their fields, so a test checks the code, the errno and the
// file named, not the words a message makes of them.
#pragma once

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

#include "platform/ports.h"
#include "value/outcome.h"

namespace revo {

template <class Code, class Cause>
void PrintTo(const Failure<Code, Cause>& failure, std::ostream* os) {
    *os << "{code " << static_cast<int>(failure.code);
    if (failure.error != 0) *os << ", errno " << failure.error;
    if (!failure.detail.empty()) *os << ", \"" << failure.detail << '"';
    if (failure.record >= 0) *os << ", record " << failure.record << " box " << failure.field;
    if (!failure.name.empty()) *os << ", names \"" << failure.name << '"';
    if constexpr (!std::is_same_v<Cause, NoCause>) {
        if (failure.cause != Cause{}) {
            *os << ", cause ";
            PrintTo(failure.cause, os);
        }
    }
    *os << '}';
}

namespace testing {

// The result, none when it failed.
template <class T, class F>
std::optional<T> ValueOf(const Outcome<T, F>& outcome) {
    return outcome ? std::optional<T>(outcome.value()) : std::nullopt;
}

// The failure, none when it succeeded.
template <class T, class F>
std::optional<F> FailureOf(const Outcome<T, F>& outcome) {
    return outcome ? std::nullopt : std::optional<F>(outcome.failure());
}

// A step of a write that failed before any system call did: no errno, no system's words.
inline WriteFailure StepFailed(WriteCode code) {
    WriteFailure failure;
    failure.code = code;
    return failure;
}

// A failed system call of a write as the disk layer reports it: the step, errno and
// strerror's text.
inline WriteFailure SystemCallFailed(WriteCode code, int error) {
    WriteFailure failure;
    failure.code = code;
    failure.error = error;
    failure.detail = std::strerror(error);
    return failure;
}

}  // namespace testing
}  // namespace revo
