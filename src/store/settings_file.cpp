// The settings file rovovira.dat: its format, and finding and reading it.
#include "store/settings_file.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "value/value.h"

namespace revo::store {

namespace {

// The values the format holds; anything after them is ignored.
constexpr size_t kSettingsValues = 7;

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanksAndTabs(std::string_view s) {
    while (!s.empty() && IsBlankOrTab(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrTab(s.back())) s.remove_suffix(1);
    return s;
}

// The values of the file in order. Values are separated by commas or line ends (CR LF, LF or
// CR) in any mix. A line holding nothing gives no value, and a comma that ends a line does not
// start another one; an empty field between two commas is a value that is not a number.
std::vector<std::string_view> SplitValues(std::string_view text) {
    std::vector<std::string_view> values;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = TrimBlanksAndTabs(text.substr(0, end));
        if (end == std::string_view::npos) {
            text = {};
        } else {
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        if (line.empty()) continue;
        if (line.back() == ',') line.remove_suffix(1);
        while (true) {
            const size_t comma = line.find(',');
            values.push_back(TrimBlanksAndTabs(line.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            line.remove_prefix(comma + 1);
        }
    }
    return values;
}

// A value that is a finite number; anything else keeps the default.
std::optional<double> NumberAt(const std::vector<std::string_view>& values, size_t index) {
    if (index >= values.size()) return std::nullopt;
    const std::optional<double> n = WholeNumber(values[index]);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return n;
}

}  // namespace

reading::Settings ParseSettings(std::string_view utf8) {
    reading::Settings s;
    const std::vector<std::string_view> values = SplitValues(utf8);
    if (auto n = NumberAt(values, 0)) s.record0LabelAngle = *n;
    if (auto n = NumberAt(values, 1)) s.record1LabelAngle = *n;
    if (auto n = NumberAt(values, 2)) s.record2LabelNumber = *n;
    if (auto n = NumberAt(values, 3)) {
        // Only the Japanese (0) and English (1) columns exist; any other value counts as 1.
        s.language = RoundHalfEven(*n) == 0 ? 0 : 1;
    }
    if (auto n = NumberAt(values, 4)) s.zoneHours = *n;
    if (auto n = NumberAt(values, 5)) s.zoneMinutes = *n;
    if (auto n = NumberAt(values, 6)) s.preciseSky = *n == 1;
    return s;
}

std::string DecodeSettingsFile(std::string_view bytes, TextCodec& codec) {
    // A file saved by an editor as UTF-8 with a byte-order mark: the mark is skipped and the
    // rest is already UTF-8 (decoding it as CP932 would spoil the first value).
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
    return codec.decode(bytes);
}

bool SettingsTextInFormat(std::string_view utf8) {
    // What the code page gives for bytes that are no character (U+FFFD).
    if (utf8.find("\xEF\xBF\xBD") != std::string_view::npos) return false;
    const std::vector<std::string_view> values = SplitValues(utf8);
    if (values.size() > kSettingsValues) return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (!NumberAt(values, i)) return false;
    return true;
}

std::string ComposeSettingsFile(std::string_view presentUtf8,
                                const reading::SettingsChoice& choice) {
    const std::vector<std::string_view> present = SplitValues(presentUtf8);
    const reading::Settings defaults;
    const double defaultValues[3] = {defaults.record0LabelAngle, defaults.record1LabelAngle,
                                     defaults.record2LabelNumber};
    std::string text;
    // The label boxes' values as the file wrote them, so that a rewrite never rounds them.
    for (size_t i = 0; i < 3; ++i) {
        text += i < present.size() ? std::string(present[i]) : PlainNumber(defaultValues[i]);
        text += ',';
    }
    text += choice.language == 0 ? "0" : "1";
    text += ',' + PlainNumber(choice.zoneHours);
    text += ',' + PlainNumber(choice.zoneMinutes);
    if (choice.preciseSky) text += ",1";
    text += "\r\n";
    return text;
}

namespace {

SettingsFileFailure NotSaved(SettingsFileCode code, WriteFailure cause = {}) {
    SettingsFileFailure failure;
    failure.code = code;
    failure.cause = std::move(cause);
    return failure;
}

}  // namespace

Outcome<SettingsSaved, SettingsFileFailure> SaveSettings(const ProgramFolder& folder,
                                                         const reading::SettingsChoice& choice) {
    const FolderEntry entry = folder.find(kSettingsFileName);
    std::string present;
    SettingsSaved saved;
    switch (entry.kind) {
        case EntryKind::None:
            break;
        case EntryKind::Folder:
        case EntryKind::Other:
            return NotSaved(SettingsFileCode::NotAFile);
        case EntryKind::File: {
            const auto start = folder.readStart(kSettingsFileName, kSettingsReadLimit);
            if (!start) return NotSaved(SettingsFileCode::Unreadable);
            if (!entry.listed) {
                // ROVOVIRA.DAT on a disk that ignores letter case: never read as the settings,
                // but the write removes it.
                saved = {true, entry.storedName};
                break;
            }
            present = DecodeSettingsFile(start->bytes, folder.codec());
            saved.kept = !start->whole() || !SettingsTextInFormat(present);
            break;
        }
    }
    if (saved.kept) {
        WriteOutcome kept = folder.keepCopy(kSettingsFileName, kKeptSettingsFileName);
        if (!kept) return NotSaved(SettingsFileCode::KeepFailed, std::move(kept).failure());
    }
    const std::string bytes = folder.codec().encode(ComposeSettingsFile(present, choice));
    WriteOutcome written = folder.writeBytes(kSettingsFileName, bytes);
    if (!written) return NotSaved(SettingsFileCode::SaveFailed, std::move(written).failure());
    return saved;
}

reading::Settings LoadSettings(const ProgramFolder& folder) {
    // Only the name in exactly this letter case counts; without it, or when it cannot be read,
    // the defaults apply and nothing is reported.
    const FolderEntry entry = folder.find(kSettingsFileName);
    if (!entry.listed || entry.kind != EntryKind::File) return {};
    // Seven numbers need only the start of the file, however large it is.
    const auto start = folder.readStart(kSettingsFileName, kSettingsReadLimit);
    if (!start) return {};
    return ParseSettings(DecodeSettingsFile(start->bytes, folder.codec()));
}

}  // namespace revo::store
