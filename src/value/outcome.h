// The shape every layer returns: the result, or what went wrong. A failure says what happened
// as a code of the module that failed, with the system's or the library's own words (never
// translated here) and what a message about it has to name: a record and its box, a file. The
// user's texts are made from it in one place, by the window's behaviour (session/messages.h);
// no lower module words a message itself.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace revo {

// A failure that no lower failure led to.
struct NoCause {
    bool operator==(const NoCause&) const = default;
};

// What went wrong. Code is the failing module's own enum: each module names its failures in its
// own terms, and value/, which every module may use, knows none of them. Cause is the failure of
// the lower layer that led to this one (a write of the disk under a failed save), which the
// message goes on to tell.
template <class Code, class Cause = NoCause>
struct Failure {
    Code code{};
    // The system's or the library's words as they gave them (strerror's text, the ephemeris'
    // message); empty when there are none.
    std::string detail;
    int error = 0;     // the errno value of a failed system call, 0 when none failed
    int record = -1;   // the record the message names, -1 when none
    int field = 0;     // its box, 1 year .. 5 minute; 0 when none
    std::string name;  // the file the message names, empty when none
    Cause cause{};

    bool operator==(const Failure&) const = default;
};

// A result that carries nothing but its success.
struct Done {
    bool operator==(const Done&) const = default;
};

// The result, or the failure.
template <class T, class F>
class Outcome {
  public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT
    Outcome(F failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The result; only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // What went wrong; only when !ok().
    const F& failure() const& { return std::get<1>(state_); }
    F&& failure() && { return std::get<1>(std::move(state_)); }

  private:
    std::variant<T, F> state_;
};

}  // namespace revo
