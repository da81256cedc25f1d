// Names of the program's own files in a program folder, which the Linux and the Windows program
// share: either one clears the temporary files the other left, and each meets the other's lock
// (under Wine: the record lock on kLockFileName, which Wine's LockFileEx() takes and the Linux
// program's fcntl() lock meets; Wine's sharing modes and flock() never meet).
// Standard C++ only.
#pragma once

#include <cstddef>
#include <string_view>

namespace revo {

// A safe save's temporary file: the prefix, kTemporaryRandom letters or digits, the suffix.
inline constexpr std::string_view kTemporaryPrefix = ".revororer-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::size_t kTemporaryRandom = 8;

// Whether `name` is a name that a safe save gives its temporary file.
inline bool IsTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandom + kTemporarySuffix.size())
        return false;
    if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return false;
    if (name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) return false;
    for (const char c : name.substr(kTemporaryPrefix.size(), kTemporaryRandom)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The lock of one program per folder, in the folder itself.
inline constexpr const char* kLockFileName = ".revororer.lock";

}  // namespace revo
