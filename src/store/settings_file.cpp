// Finding and reading the settings file rovovira.dat.
#include "store/settings_file.h"

namespace revo::store {

sky::Settings LoadSettings(const std::string& folder, FileSystem& fs, TextCodec& codec) {
    // Only the name in exactly this letter case counts; without it, or when it cannot be read,
    // the defaults apply and nothing is reported.
    if (!fs.hasExactName(folder, kSettingsFileName)) return {};
    // Seven numbers need only the start of the file, however large it is.
    const auto start = fs.readStart(InFolder(folder, kSettingsFileName), kSettingsReadLimit);
    if (!start) return {};
    return sky::ParseSettings(codec.decode(start->bytes));
}

}  // namespace revo::store
