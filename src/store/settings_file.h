// Finding and reading rovovira.dat in the program folder.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ports.h"
#include "sky/settings.h"

namespace revo::store {

inline constexpr const char* kSettingsFileName = "rovovira.dat";
// Only this much of the start of rovovira.dat is read; its seven values lie far within it.
inline constexpr std::size_t kSettingsReadLimit = 64 * 1024;

// The settings of `folder`/rovovira.dat (exact letter case), or the defaults without it.
sky::Settings LoadSettings(const std::string& folder, FileSystem& fs, TextCodec& codec);

}  // namespace revo::store
