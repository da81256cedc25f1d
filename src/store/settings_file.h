// Finding and reading rovovira.dat in the program folder.
#pragma once

#include <string>

#include "platform/ports.h"
#include "sky/settings.h"

namespace revo::store {

inline constexpr const char* kSettingsFileName = "rovovira.dat";

// The settings of `folder`/rovovira.dat (exact letter case), or the defaults without it.
sky::Settings LoadSettings(const std::string& folder, FileSystem& fs, TextCodec& codec);

}  // namespace revo::store
