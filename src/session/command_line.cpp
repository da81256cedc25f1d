/*
 * Turns the arguments, a StartEnvironment and the current folder into one StartChoice: run in a
 * folder, print a text, or fail with a line and an exit code. ChooseStart reads the arguments from
 * left to right, and help, version or an unknown option ends the reading at once; folders are
 * counted and checked only after the last argument. The choice is returned as data, so the caller
 * does the printing and exiting. The one lasting effect is that --data-folder creates missing
 * folders on disk.
 */
#include "session/command_line.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "session/shown_path.h"

#ifndef REVO_VERSION
// Must be a string literal, since kVersion joins it to its neighbours at compile time.
#define REVO_VERSION "unknown"
#endif

namespace revo::session {
namespace {

namespace fs = std::filesystem;

// ChooseStart hands this text out for the console and the message box alike; only the Windows help
// has a separate box form.
const char kHelpJa[] =
    "使い方: revororer [フォルダー]\n"
    "        revororer --data-folder\n"
    "\n"
    "Revororer♪ は星占いのプログラムです。記録ファイル astrodata.dat、設定ファイル\n"
    "rovovira.dat と占いの htm 文書はプログラムフォルダーに置きます。\n"
    "\n"
    "  (引数なし)       今いるフォルダーをプログラムフォルダーにします。\n"
    "  フォルダー       既にあるフォルダーを指定すると、そこをプログラムフォルダーにします。\n"
    "  --data-folder    ユーザーのデータフォルダー $XDG_DATA_HOME/revororer\n"
    "                   （ふつうは ~/.local/share/revororer）を使います。なければ作ります。\n"
    "                   メニューからはこの形で起動します。\n"
    "  -h, --help       この説明を表示して終わります。\n"
    "      --version    バージョンを表示して終わります。\n";

// The options listed here are matched by hand in ChooseStart, so a new one needs a branch there
// and a line in each help text, Japanese and English.
const char kHelpEn[] =
    "Usage: revororer [FOLDER]\n"
    "       revororer --data-folder\n"
    "\n"
    "Revororer♪ is a desktop astrology program. It keeps the record file astrodata.dat,\n"
    "the settings file rovovira.dat and the reading documents in its program folder:\n"
    "\n"
    "  (no argument)    the current folder.\n"
    "  FOLDER           that folder, which must exist.\n"
    "  --data-folder    the user's data folder, $XDG_DATA_HOME/revororer\n"
    "                   (usually ~/.local/share/revororer), made when missing.\n"
    "                   The menu entry starts the program this way.\n"
    "  -h, --help       show this help and exit.\n"
    "      --version    show the version and exit.\n";

const char kWindowsHelpJa[] =
    "使い方: revororer.exe [フォルダー]\n"
    "        revororer.exe --data-folder\n"
    "\n"
    "Revororer♪ は星占いのプログラムです。記録ファイル astrodata.dat、設定ファイル\n"
    "rovovira.dat と占いの htm 文書はプログラムフォルダーに置きます。\n"
    "\n"
    "  (引数なし)       今いるフォルダーをプログラムフォルダーにします。\n"
    "  フォルダー       既にあるフォルダーを指定すると、そこをプログラムフォルダーにします。\n"
    "  --data-folder    ユーザーのデータフォルダー %APPDATA%\\Revororer を使います。\n"
    "                   なければ作ります。スタートメニューからはこの形で起動します。\n"
    "  -h, --help       この説明を表示して終わります。\n"
    "      --version    バージョンを表示して終わります。\n";

// The same for a message box, whose typeface is proportional and which wraps long lines
// itself: paragraphs, no columns.
const char kWindowsHelpBoxJa[] =
    "使い方：revororer.exe [フォルダー]、または revororer.exe --data-folder\n"
    "\n"
    "Revororer♪ は星占いのプログラムです。記録ファイル astrodata.dat、設定ファイル rovovira.dat "
    "と占いの htm 文書はプログラムフォルダーに置きます。\n"
    "\n"
    "引数なし：今いるフォルダーをプログラムフォルダーにします。\n"
    "\n"
    "フォルダー：そのフォルダー（あるフォルダー）をプログラムフォルダーにします。\n"
    "\n"
    "--data-folder：ユーザーのデータフォルダー %APPDATA%\\Revororer を使います。なければ作ります。"
    "スタートメニューからはこの形で起動します。\n"
    "\n"
    "-h、--help：この説明を表示して終わります。\n"
    "\n"
    "--version：版を表示して終わります。";

const char kWindowsHelpEn[] =
    "Usage: revororer.exe [FOLDER]\n"
    "       revororer.exe --data-folder\n"
    "\n"
    "Revororer♪ is a desktop astrology program. It keeps the record file astrodata.dat,\n"
    "the settings file rovovira.dat and the reading documents in its program folder:\n"
    "\n"
    "  (no argument)    the current folder.\n"
    "  FOLDER           that folder, which must exist.\n"
    "  --data-folder    the user's data folder, %APPDATA%\\Revororer, made when missing.\n"
    "                   The Start menu entry starts the program this way.\n"
    "  -h, --help       show this help and exit.\n"
    "      --version    show the version and exit.\n";

// Unlike the console help, this has no line feed at its end, because StartChoice::boxText carries
// none.
const char kWindowsHelpBoxEn[] =
    "Usage: revororer.exe [FOLDER], or revororer.exe --data-folder\n"
    "\n"
    "Revororer♪ is a desktop astrology program. It keeps the record file astrodata.dat, the "
    "settings file rovovira.dat and the reading documents in its program folder.\n"
    "\n"
    "No argument: the current folder.\n"
    "\n"
    "FOLDER: that folder, which must exist.\n"
    "\n"
    "--data-folder: the user's data folder, %APPDATA%\\Revororer, made when missing. The Start "
    "menu entry starts the program this way.\n"
    "\n"
    "-h, --help: show this help and exit.\n"
    "\n"
    "--version: show the version and exit.";

// Ends in a line feed, which the --version branch counts on when it drops the last character for
// the box.
const char kVersion[] =
    "revororer (Revororer♪) " REVO_VERSION
    "\n"
    "License AGPL-3.0-or-later: GNU Affero General Public License, version 3 or later.\n";

// getenv gives null for a variable that is not set, and a std::string must not be built from null.
// Unset and empty therefore look the same to the callers, which test only for empty.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A folder's name as a path, and back. The Windows program's names are UTF-8, which a path
// made of a plain string would read in the system's ANSI code page; on Linux a name is the
// system's bytes and stays so.
fs::path PathOf(const std::string& name) {
#ifdef _WIN32
    // A path made of char8_t text is read as UTF-8, whatever the system's code page.
    return fs::path(std::u8string(name.begin(), name.end()));
#else
    return fs::path(name);
#endif
}

std::string NameOf(const fs::path& path) {
#ifdef _WIN32
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
#else
    return path.string();
#endif
}

// The backslash counts only where it is the system's own separator; on Linux it is an ordinary
// character in a file name and must not be stripped.
bool IsSeparator(char c) {
    return c == '/' || (fs::path::preferred_separator == L'\\' && c == '\\');
}

// A name from the command line or the file system, shown on one line: control characters
// become '?'; a long one is shortened in the middle (ShownPath).
std::string OneLine(const std::string& text) {
    std::string out = ShownPath(text);
    for (char& c : out) {
        // The cast matters where char is signed: the bytes of 星 (E6 98 9F) would be negative,
        // hence below 0x20, and each would turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// `line` comes without the program's name and without a line feed; both are added for the console
// text only, so boxText gets the bare sentence.
StartChoice Fail(int exitCode, const std::string& line) {
    StartChoice choice;
    choice.kind = StartChoice::Kind::kFail;
    choice.exitCode = exitCode;
    choice.text = "revororer: " + line + "\n";
    choice.boxText = line;
    return choice;
}

StartChoice Print(const std::string& text, const std::string& boxText) {
    StartChoice choice;
    choice.kind = StartChoice::Kind::kPrint;
    choice.text = text;
    choice.boxText = boxText;
    return choice;
}

StartChoice Run(const std::string& folder) {
    StartChoice choice;
    choice.kind = StartChoice::Kind::kRun;
    choice.folder = folder;
    return choice;
}

// The absolute, lexically clean form of a folder, without a trailing separator (except a root:
// "/", "C:\\").
std::string CleanFolder(const std::string& folder, const std::string& currentFolder) {
    // Works on the text alone, so links are not followed: "../b/" from "/home/u/a" becomes
    // "/home/u/a/../b/", then "/home/u/b/", and at last "/home/u/b".
    fs::path path = PathOf(folder);
    // On Windows a path such as "\x" has no drive and counts as relative; joining it to the
    // current folder gives it that folder's drive.
    if (path.is_relative()) path = PathOf(currentFolder) / path;
    path = path.lexically_normal();
    std::string text = NameOf(path);
    // The length of the root, 1 for "/" and 3 for "C:\", is where the stripping stops, so that a
    // root keeps its separator.
    const std::size_t root = NameOf(path.root_path()).size();
    while (text.size() > 1 && text.size() > root && IsSeparator(text.back())) text.pop_back();
    return text;
}

// Makes the folder and any missing folder above it, each readable by the user only.
bool MakeFolders(const fs::path& folder, std::error_code& error) {
#ifdef _WIN32
    // The new folders take the rights of the one above them.
    if (fs::is_directory(folder, error)) return true;
    // The return value is left unused because it is also false when the folder was there already;
    // `error` and a second look at the folder decide instead.
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error);
#else
    if (fs::is_directory(folder, error)) return true;
    // Makes the parents first, from the top down. The recursion ends at a folder that exists, at
    // the root, which is its own parent, or at a single relative name, which has none.
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !MakeFolders(folder.parent_path(), error)) {
        return false;
    }
    // The mode is given at creation, so a new folder is at no moment open to others. Folders that
    // exist already keep their rights.
    if (::mkdir(folder.c_str(), S_IRWXU) == 0) return true;
    // Saved first, since the is_directory call below may change errno.
    const int code = errno;
    // Another process may have made the folder since the first look, which counts as success. A
    // plain file under the name also gives EEXIST, but fails the folder test and is reported.
    if (code == EEXIST && fs::is_directory(folder, error)) return true;
    error = std::error_code(code, std::generic_category());
    return false;
#endif
}

// An empty folder name means that no usable variable was found, and the message names the one to
// set. On Linux that is HOME, although an absolute XDG_DATA_HOME would also do.
StartChoice ChooseDataFolder(const StartEnvironment& env, bool ja) {
    const std::string folder = DataFolder(env);
    if (folder.empty()) {
        const char* variable = env.system == StartSystem::Windows ? "APPDATA" : "HOME";
        return Fail(kFolderError,
                    ja ? std::string("データフォルダーが決まりません。") + variable +
                             " を設定してください。"
                       : std::string("cannot find the data folder; set ") + variable + ".");
    }
    std::error_code error;
    if (!MakeFolders(PathOf(folder), error)) {
        const std::string reason = error.message();
        return Fail(kFolderError,
                    ja ? "データフォルダー " + OneLine(folder) + " を作れません（" + reason + "）。"
                       : "cannot make the data folder " + OneLine(folder) + " (" + reason + ").");
    }
    StartChoice choice = Run(folder);
    choice.dataFolder = true;
    return choice;
}

}  // namespace

// `system` keeps its default, Linux, and the two Windows fields stay unset.
StartEnvironment EnvironmentOfProcess() {
    StartEnvironment env;
    env.home = Variable("HOME");
    env.xdgDataHome = Variable("XDG_DATA_HOME");
    env.lcAll = Variable("LC_ALL");
    env.lcMessages = Variable("LC_MESSAGES");
    env.lang = Variable("LANG");
    return env;
}

bool JapaneseMessages(const StartEnvironment& env) {
    if (env.system == StartSystem::Windows) return env.japaneseUi;
    for (const std::string* value : {&env.lcAll, &env.lcMessages, &env.lang}) {
        // The first value that is not empty ends the search, even when it is not Japanese:
        // LC_ALL=C with LANG=ja_JP.UTF-8 gives English. rfind from position 0 tests the beginning
        // only.
        if (!value->empty()) return value->rfind("ja", 0) == 0;
    }
    return false;
}

std::string DataFolder(const StartEnvironment& env) {
    if (env.system == StartSystem::Windows) {
        if (env.appData.empty() || !PathOf(env.appData).is_absolute()) return "";
        return CleanFolder(NameOf(PathOf(env.appData) / "Revororer"), env.appData);
    }
    fs::path base;
    // A relative XDG_DATA_HOME is passed over and HOME is tried, so the result does not depend on
    // where the program was started.
    if (!env.xdgDataHome.empty() && fs::path(env.xdgDataHome).is_absolute()) {
        base = env.xdgDataHome;
    } else if (!env.home.empty() && fs::path(env.home).is_absolute()) {
        base = fs::path(env.home) / ".local" / "share";
    } else {
        return "";
    }
    // The base is absolute here, so the "/" given as current folder is not used; the call only
    // tidies the name.
    return CleanFolder((base / "revororer").string(), "/");
}

StartChoice ChooseStart(const std::vector<std::string>& args, const StartEnvironment& env,
                        const std::string& currentFolder) {
    const bool ja = JapaneseMessages(env);
    bool dataFolder = false;
    std::vector<std::string> folders;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // An empty argument and a lone "-" are taken as folder names, as is everything after the
        // first "--", so a folder called "-x" can be given as "-- -x".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            folders.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Returns before later arguments are looked at: "--help --bogus" prints the help,
            // while "--bogus --help" fails.
            if (env.system == StartSystem::Windows)
                return Print(ja ? kWindowsHelpJa : kWindowsHelpEn,
                             ja ? kWindowsHelpBoxJa : kWindowsHelpBoxEn);
            const char* help = ja ? kHelpJa : kHelpEn;
            return Print(help, help);
        } else if (arg == "--version") {
            std::string box = kVersion;
            box.pop_back();  // the line feed that ends it
            return Print(kVersion, box);
        } else if (arg == kDataFolderOption) {
            dataFolder = true;
        } else {
            return Fail(kUsageError,
                        ja ? "不明なオプション " + OneLine(arg) +
                                 " です。使い方は revororer --help で見られます。"
                           : "unknown option " + OneLine(arg) + "; see revororer --help.");
        }
    }
    // The data folder counts as one folder: "--data-folder /tmp" makes 1 + 1 = 2 and is refused.
    // Repeating --data-folder only sets the flag again and still counts once.
    if (folders.size() + (dataFolder ? 1 : 0) > 1) {
        return Fail(kUsageError, ja ? "プログラムフォルダーは一つだけ指定してください。"
                                    : "give at most one program folder.");
    }
    // Comes before the test of the current folder, which the data folder does not need.
    if (dataFolder) return ChooseDataFolder(env, ja);
    // A current folder that was removed has no name: its files would land in the root folder.
    if (currentFolder.empty() && (folders.empty() || PathOf(folders.front()).is_relative())) {
        return Fail(kUsageError,
                    ja ? "今いるフォルダーがありません。あるフォルダーに移るか、フォルダーを指定し"
                         "てください。"
                       : "the current folder is gone; change to an existing folder or give one.");
    }
    if (folders.empty()) return Run(currentFolder);

    const std::string folder = CleanFolder(folders.front(), currentFolder);
    std::error_code error;
    // The empty argument needs its own test: CleanFolder turns "" into the current folder, which
    // would pass as an existing one.
    if (folders.front().empty() || !fs::is_directory(PathOf(folder), error)) {
        return Fail(kUsageError, ja ? "フォルダー " + OneLine(folders.front()) +
                                          " がありません。あるフォルダーを指定してください。"
                                    : OneLine(folders.front()) +
                                          " is not an existing folder; give an existing folder.");
    }
    return Run(folder);
}

}  // namespace revo::session
