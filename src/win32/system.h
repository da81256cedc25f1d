// The Windows program's process and system: its random numbers, current folder, command line,
// environment and the user's application data folder, and the system's words for a failure.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/ports.h"

namespace revo::win32 {

// Mersenne twister (64 bit), seeded and drawn as on Linux; next() is always below 1.
class SystemRandom final : public Random {
  public:
    explicit SystemRandom(std::uint64_t s = std::mt19937_64::default_seed) : gen_(s) {}
    void seed(std::uint64_t s) override { gen_.seed(s); }
    double next() override;

  private:
    std::mt19937_64 gen_;
};

// The process's current folder (GetCurrentDirectoryW) in UTF-8, absolute, without a trailing
// separator except a drive's root, which stays "C:\" (as "/" does on Linux: "C:" alone would
// mean the drive's current folder); empty when it cannot be found.
std::string CurrentFolder();

// The process's arguments (GetCommandLineW split by CommandLineToArgvW) in UTF-8, without the
// program's name.
std::vector<std::string> ArgumentsOfProcess();

// The value of an environment variable in UTF-8; empty when it is not set.
std::string EnvironmentValue(const char* name);

// The user's roaming application data folder (%APPDATA%, FOLDERID_RoamingAppData) in UTF-8;
// empty when the system has none.
std::string KnownFolderAppData();

// The system's own text for an error code of GetLastError (FormatMessageW, in the user's
// language), in UTF-8, without the line end it ends with; the code's number when the system
// has no text for it.
std::string SystemMessageOf(unsigned long code);

// Which of the process's outputs a text goes to.
enum class Output { Standard, Error };

// Writes a text of the command line (UTF-8, lines ended by '\n') where a console program's
// output would go: to the file or pipe that the output is redirected to, as UTF-8 with CR LF, or
// to the console of the command prompt that started the program (AttachConsole), as UTF-16.
// False when the program has neither, as when it was started from Explorer or the Start menu;
// nothing is written then.
bool WriteToConsole(const std::string& utf8, Output output);

// The errno value that stands for an error code of GetLastError, so that the program's
// messages, which speak of errno values, name the cause as they do on Linux (ERROR_DISK_FULL
// is ENOSPC, ERROR_ACCESS_DENIED is EACCES). A code the table does not know is EIO: what is left
// to a file operation then is a fault of the disk or the network. Never 0.
int ErrnoOf(unsigned long code);

}  // namespace revo::win32
