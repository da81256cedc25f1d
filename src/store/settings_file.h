// The optional settings file rovovira.dat: six values b1, b2, b3, je, Dho, Dmi (and a seventh
// that chooses the precise sky), separated by commas or line ends in any mix; found and read in
// the program folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ports.h"
#include "reading/settings.h"

namespace revo::store {

inline constexpr const char* kSettingsFileName = "rovovira.dat";
// Only this much of the start of rovovira.dat is read; its seven values lie far within it.
inline constexpr std::size_t kSettingsReadLimit = std::size_t{64} * 1024;

// Reads the values of the file's text (already decoded). A file that ends early keeps the
// defaults of the missing values; a value that is not a number keeps its default.
reading::Settings ParseSettings(std::string_view utf8);

// The settings of `folder`/rovovira.dat (exact letter case), or the defaults without it.
reading::Settings LoadSettings(const ProgramFolder& folder);

}  // namespace revo::store
