// The settings reader against any text: it never fails, every value it gives is one the
// program can compute with, and the kind of line end (CR LF, LF or CR) never changes what a
// file says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/services.h"
#include "reading/settings.h"
#include "store/settings_file.h"

namespace {

using revo::fuzz::Check;

// The same text with every line end written as LF.
std::string WithLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool Same(const revo::reading::Settings& a, const revo::reading::Settings& b) {
    return a.record0LabelAngle == b.record0LabelAngle &&
           a.record1LabelAngle == b.record1LabelAngle &&
           a.record2LabelNumber == b.record2LabelNumber && a.language == b.language &&
           a.zoneHours == b.zoneHours && a.zoneMinutes == b.zoneMinutes &&
           a.preciseSky == b.preciseSky;
}

void CheckText(std::string_view text) {
    const revo::reading::Settings s = revo::store::ParseSettings(text);
    revo::fuzz::CheckSettingsUsable(s);
    Check(Same(revo::store::ParseSettings(WithLineFeeds(text)), s),
          "the kind of line end changed the settings");
    // What the window shows of them.
    for (const std::string& shown : revo::reading::SettingsBoxTexts(s))
        Check(!shown.empty(), "a settings box text is empty");
    Check(!revo::reading::ZoneSignText(s.zoneHours).empty() &&
              !revo::reading::ZoneMinutesText(s.zoneMinutes).empty(),
          "a zone text is empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = revo::fuzz::AsText(data, size);
    // The text as it comes (any bytes), and as the program reads the file: decoded from CP932.
    CheckText(bytes);
    static revo::platform::Cp932Codec codec;
    CheckText(codec.decode(bytes));
    return 0;
}
