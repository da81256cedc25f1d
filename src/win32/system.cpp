#include "win32/system.h"

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>

#include "win32/wide_text.h"

namespace revo::win32 {

// The largest draw, 2^64 - 1, shifts to 2^53 - 1 and gives 1 - 2^-53; a double holds 53 bits
// exactly, so nothing rounds up to 1.
double SystemRandom::next() {
    // The top 53 bits as a fraction: every value is a multiple of 2^-53 below 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

std::string CurrentFolder() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return {};
    std::wstring folder(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, folder.data());
    // The first call counts the terminating null, a successful second one does not: "C:\data"
    // gives 8, then 7. A length of 8 or more means the folder changed to a longer one in between,
    // and the buffer holds no usable path.
    if (length == 0 || length >= needed) return {};
    folder.resize(length);
    // A drive's root keeps its separator: "C:" alone names the drive's current folder.
    const auto isRoot = [](const std::wstring& f) { return f.size() == 3 && f[1] == L':'; };
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/') &&
           !isRoot(folder))
        folder.pop_back();
    return Utf8Of(folder);
}

std::vector<std::string> ArgumentsOfProcess() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    // Word 0 is the program's name.
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8Of(words[i]));
    // The pointers and their strings are one block, so a single LocalFree releases both.
    LocalFree(static_cast<HLOCAL>(words));
    return arguments;
}

std::string EnvironmentValue(const char* name) {
    const std::wstring wideName = WideOf(name);
    DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    // The value may change between the two calls: ask again with the size it gave.
    while (size != 0) {
        std::wstring value(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
        // Success returns the length without the null, so it is below size; a value that has grown
        // returns the larger size it needs, null included, and the loop goes round again. A
        // variable removed in between gives 0 and so an empty text.
        if (length < size) {
            value.resize(length);
            return Utf8Of(value);
        }
        size = length;
    }
    return {};
}

namespace {

// Lines end in CR LF on Windows.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

bool WriteBytes(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool WriteWide(HANDLE console, const std::wstring& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
        if (!WriteConsoleW(console, text.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace

bool WriteToConsole(const std::string& utf8, Output output) {
    const std::string text = WithCrLf(utf8);
    // A file or a pipe that the program's output is redirected to: the bytes as they are.
    HANDLE handle = GetStdHandle(output == Output::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        if (GetConsoleMode(handle, &mode)) return WriteWide(handle, WideOf(text));
        if (GetFileType(handle) != FILE_TYPE_UNKNOWN) return WriteBytes(handle, text);
    }
    // The console of the command prompt that started the program, which does not wait for a
    // program of the desktop: its prompt is there already, so the text begins a line of its own.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
        written = WriteWide(console, WideOf("\r\n" + text));
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

std::string KnownFolderAppData() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)))
        folder = Utf8Of(path);
    CoTaskMemFree(path);  // also when the call failed
    return folder;
}

std::string SystemMessageOf(unsigned long code) {
    LPWSTR text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    LocalFree(static_cast<HLOCAL>(text));
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'\u3000'))
        message.pop_back();
    // No words of the system's own: the code's number, which the messages word.
    if (message.empty()) return std::to_string(code);
    return Utf8Of(message);
}

int ErrnoOf(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_CANNOT_MAKE:
            return EACCES;
        case ERROR_SHARING_VIOLATION:  // another program has the file open
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_DIRECTORY:
            return EINVAL;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return ENOSYS;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        // Code 0 lands here too, so a caller must check for success before asking.
        default:
            return EIO;
    }
}

}  // namespace revo::win32
