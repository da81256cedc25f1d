// The optional settings file rovovira.dat, found and read in the program folder. It holds up to
// seven numbers, separated by commas or line ends in any mix, in this order:
//   1. the label angle of record 0, in radians (shown in degrees in its label box)
//   2. the label angle of record 1, in radians
//   3. the number shown in record 2's label box
//   4. the language of the names: 0 Japanese, any other value English and Latin
//   5. the hours of the time zone of the dates the user types (signed)
//   6. its minutes
//   7. 1 for the precise sky (optional; any other value, or none, keeps the model)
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
