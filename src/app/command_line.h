// The command line of Revororer♪: which program folder a start uses, --help and --version.
//
//   revororer                  the program folder is the current folder (a start from a terminal)
//   revororer --data-folder    the user's data folder for the program, $XDG_DATA_HOME/revororer
//                              (~/.local/share/revororer), made on first start; the menu entry
//                              starts the program this way
//   revororer FOLDER           FOLDER, which must be an existing folder
//
// Standard C++ only, so the choice is made (and --help answered) before any window or display.
#pragma once

#include <string>
#include <vector>

namespace revo::app {

// The option with which the desktop menu starts the program.
inline constexpr const char* kDataFolderOption = "--data-folder";

// What the choice reads of the process's environment.
struct StartEnvironment {
    std::string home;         // HOME
    std::string xdgDataHome;  // XDG_DATA_HOME
    std::string lcAll;        // LC_ALL
    std::string lcMessages;   // LC_MESSAGES
    std::string lang;         // LANG
};

// The environment of this process.
StartEnvironment EnvironmentOfProcess();

// True when the messages are to be Japanese: the first of LC_ALL, LC_MESSAGES and LANG that is
// set decides, and it is Japanese when it begins with "ja".
bool JapaneseMessages(const StartEnvironment& env);

// The user's data folder for the program: $XDG_DATA_HOME/revororer when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/revororer; empty when neither can be used.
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
    int exitCode = 0;
};

inline constexpr int kUsageError = 2;   // an unknown option, a folder that is not there
inline constexpr int kFolderError = 1;  // the data folder could not be made

// The choice for the arguments after the program's name. `currentFolder` is the absolute
// current folder at start, empty when it has none (it was removed). Folders are the system's
// bytes, not necessarily UTF-8, and stay so. With --data-folder the data folder is made when it is
// missing (its new folders readable by the user only).
StartChoice ChooseStart(const std::vector<std::string>& args, const StartEnvironment& env,
                        const std::string& currentFolder);

}  // namespace revo::app
