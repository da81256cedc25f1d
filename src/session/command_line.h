// The command line of Revororer♪: which program folder a start uses, --help and --version.
//
//   revororer                  the program folder is the current folder (a start from a terminal)
//   revororer --data-folder    the user's data folder for the program, made on first start: on
//                              Linux $XDG_DATA_HOME/revororer (~/.local/share/revororer), which
//                              the menu entry starts the program with; on Windows
//                              %APPDATA%\Revororer
//   revororer FOLDER           FOLDER, which must be an existing folder
//
// Standard C++ only, so the choice is made (and --help answered) before any window or display,
// and the Linux and the Windows program make it alike.
#pragma once

#include <string>
#include <vector>

namespace revo::session {

// The option with which the desktop menu starts the program.
inline constexpr const char* kDataFolderOption = "--data-folder";

// The system the program runs on: where its data folder lies, how its help names it and how the
// language of the messages is found.
enum class StartSystem { Linux, Windows };

// What the choice reads of the process's environment.
struct StartEnvironment {
    StartSystem system = StartSystem::Linux;
    std::string home;         // HOME
    std::string xdgDataHome;  // XDG_DATA_HOME
    std::string lcAll;        // LC_ALL
    std::string lcMessages;   // LC_MESSAGES
    std::string lang;         // LANG
    std::string appData;      // Windows: the user's roaming application data (%APPDATA%), UTF-8
    bool japaneseUi = false;  // Windows: the user's display language is Japanese
};

// The environment of this process on Linux (the Windows program fills its own).
StartEnvironment EnvironmentOfProcess();

// True when the messages are to be Japanese. On Linux the first of LC_ALL, LC_MESSAGES and LANG
// that is set decides, and it is Japanese when it begins with "ja"; on Windows the user's
// display language.
bool JapaneseMessages(const StartEnvironment& env);

// The user's data folder for the program. Linux: $XDG_DATA_HOME/revororer when XDG_DATA_HOME is
// an absolute path, else $HOME/.local/share/revororer. Windows: %APPDATA%\Revororer when
// APPDATA is an absolute path. Empty when none can be used.
std::string DataFolder(const StartEnvironment& env);

struct StartChoice {
    enum class Kind {
        kRun,    // start the window with `folder` as the program folder
        kPrint,  // print `text` on standard output and end with exit status 0
        kFail,   // print `text` (one line) on standard error and end with `exitCode`
    };
    Kind kind = Kind::kRun;
    std::string folder;  // kRun: absolute, without a trailing separator
    // kRun: `folder` is the user's data folder (--data-folder), which the program makes and
    // fills for itself.
    bool dataFolder = false;
    std::string text;  // kPrint, kFail: ends in a line feed
    // kPrint, kFail: the same for a message box (a start without a console on Windows): no
    // program name before it, no line feed after it; the help in paragraphs without columns,
    // which the box's typeface would not line up.
    std::string boxText;
    int exitCode = 0;
};

inline constexpr int kUsageError = 2;   // an unknown option, a folder that is not there
inline constexpr int kFolderError = 1;  // the data folder could not be made (and, in the
                                        // windows, a folder in use or a lock that failed)

// The choice for the arguments after the program's name. `currentFolder` is the absolute
// current folder at start, empty when it has none (it was removed). Folders are the system's
// bytes on Linux, not necessarily UTF-8, and stay so; on Windows they are UTF-8. With
// --data-folder the data folder is made when it is missing (on Linux its new folders readable by
// the user only; on Windows they take the rights of the folder above, which for %APPDATA% are
// the user's).
StartChoice ChooseStart(const std::vector<std::string>& args, const StartEnvironment& env,
                        const std::string& currentFolder);

}  // namespace revo::session
