// The system's own disk and the program's code page for the build: the Qt and POSIX ports and the
// standard codec on Linux, the Win32 ones on Windows. Tests of real folders and real CP932 name
// them through this, so one test source runs on both.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#ifdef _WIN32
#include "win32/codec.h"
#include "win32/files.h"
#else
#include "codepage/cp932.h"
#include "platform/disk_files.h"
#endif

namespace revo::testing {

#ifdef _WIN32
using SystemFiles = win32::DiskFileSystem;
using SystemCodec = win32::Cp932Codec;
inline constexpr bool kWindows = true;
#else
using SystemFiles = platform::DiskFileSystem;
using SystemCodec = codepage::Cp932Codec;  // the Linux program's codec
inline constexpr bool kWindows = false;
#endif

// A path's text in UTF-8 (on Windows, path::string() would give the ANSI code page's).
inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The path of a UTF-8 text (on Windows, a char text would be read in the ANSI code page).
inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A new, empty folder in the system's temporary folder, its name starting with `prefix`.
inline std::string NewTemporaryFolder(const std::string& prefix) {
    static std::mt19937_64 draw{std::random_device{}()};
    for (;;) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(draw() % 1000000000));
        if (std::filesystem::create_directory(folder)) return Utf8Of(folder);
    }
}

}  // namespace revo::testing
