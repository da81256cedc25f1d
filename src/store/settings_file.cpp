// Finding and reading the settings file rovovira.dat.
#include "store/settings_file.h"

#include <string_view>

namespace revo::store {

sky::Settings LoadSettings(const std::string& folder, FileSystem& fs, TextCodec& codec) {
    // Only the name in exactly this letter case counts; without it, or when it cannot be read,
    // the defaults apply and nothing is reported.
    if (!fs.hasExactName(folder, kSettingsFileName)) return {};
    // Seven numbers need only the start of the file, however large it is.
    const auto start = fs.readStart(InFolder(folder, kSettingsFileName), kSettingsReadLimit);
    if (!start) return {};
    // A file saved by an editor as UTF-8 with a byte-order mark: the mark is skipped and the
    // rest is already UTF-8 (decoding it as CP932 would spoil the first value).
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    const std::string_view bytes(start->bytes);
    if (bytes.starts_with(kUtf8Mark)) return sky::ParseSettings(bytes.substr(kUtf8Mark.size()));
    return sky::ParseSettings(codec.decode(start->bytes));
}

}  // namespace revo::store
