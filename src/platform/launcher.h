// A desktop program started for the user and left to run (xdg-open, which shows a document or a
// folder): started without copying this process, its end watched from the event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace revo::platform {

// How the end of a launcher is noticed.
enum class EndWatch {
    Descriptor,  // a descriptor of the process that becomes readable when it ends (pidfd), and
                 // polling where the system has none
    Poll,        // polling only: a look at the process from a timer, more seldom as it lives on
};

// Told once, from the event loop, that the launcher has ended: `failed` when it exited with a
// status other than 0. A launcher ended by a signal, or one whose status another part of the
// process collected first, did not fail.
using LauncherEnded = std::function<void(bool failed)>;

// Starts `program` (a path) with `arguments` and returns at once; false when it cannot be
// started (the file is gone or cannot be run), or when there is no event loop to watch its end.
// Started with posix_spawn (this process, large as it is, is not copied), in a session of its
// own (the terminal's hang-up or Ctrl+C does not reach it), with this process's environment and
// standard input, output and error, but no other descriptor of this process, and every signal
// at its default action. Its end is watched from the event loop, where the process is reaped
// (no zombie is left) and `ended` is told (an empty one is not). Nothing waits for it and
// nothing stops it: one that outlives the program, a browser run in the foreground, is left to
// the system. QProcess goes on working beside it.
bool StartLauncher(const std::string& program, const std::vector<std::string>& arguments,
                   LauncherEnded ended, EndWatch watch = EndWatch::Descriptor);

// How many launchers have been seen to end since the program started.
int LauncherEndsSeen();

}  // namespace revo::platform
