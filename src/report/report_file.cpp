// The report file: its name, its bytes, and the browser that shows it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "report/report.h"
#include "value/value.h"

namespace revo::report {

namespace {

// A name that cannot leave the folder: not empty, no separator, not "." or "..".
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// The length of the device name that `stem` is (a name without extension and trailing blanks),
// or 0: CON, PRN, AUX, NUL, or COM or LPT with a digit 1..9 or a superscript ¹ ² ³, which
// Windows takes for digits too; in any letter case.
std::size_t DeviceNameLength(std::string_view stem) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    const auto is = [&](std::string_view word) {
        return stem.size() >= word.size() &&
               std::equal(word.begin(), word.end(), stem.begin(),
                          [&](char w, char c) { return upper(c) == w; });
    };
    if (stem.size() == 3 && (is("CON") || is("PRN") || is("AUX") || is("NUL"))) return 3;
    if (!is("COM") && !is("LPT")) return 0;
    const std::string_view digit = stem.substr(3);
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') return 4;
    if (digit == "¹" || digit == "²" || digit == "³") return 3 + digit.size();
    return 0;
}

}  // namespace

std::string WithoutDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    const std::size_t length = DeviceNameLength(stem);
    if (length == 0) return std::string(name);
    std::string out;
    out.reserve(name.size() + 2 * length);
    for (char ch : name.substr(0, length)) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool letterOrDigit = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                   (byte >= '0' && byte <= '9');
        if (letterOrDigit)
            AppendUtf8(out, 0xFF00 + byte - 0x20);  // the full-width form: Ａ for A, １ for 1
        else
            out += ch;  // ¹ ² ³ stay: ＣＯＭ¹ is no device
    }
    out += name.substr(length);
    return out;
}

std::string FileNamePart(std::string_view label) {
    // Full-width forms of the characters that no file name can hold.
    static constexpr std::pair<char, char32_t> kStandIns[] = {
        {'\\', U'＼'}, {'/', U'／'}, {':', U'：'}, {'*', U'＊'}, {'?', U'？'},
        {'"', U'＂'},  {'<', U'＜'}, {'>', U'＞'}, {'|', U'｜'},
    };
    std::string out;
    out.reserve(label.size() + 8);
    for (char ch : label) {
        const auto byte = static_cast<unsigned char>(ch);
        char32_t standIn = 0;
        for (const auto& [plain, wide] : kStandIns)
            if (ch == plain) standIn = wide;
        if (byte < 0x20) standIn = 0x2400 + byte;  // the control pictures ␀ .. ␟
        if (byte == 0x7F) standIn = 0x2421;        // ␡
        if (standIn != 0)
            AppendUtf8(out, standIn);
        else
            out += ch;
    }
    return out;
}

std::string ReportFileName(const reading::ReadingPlan& plan) {
    const double chosen = plan.chosenRecordAfter;
    std::string name;
    if (chosen == 0)
        name = "今日の星回り.htm";
    else if (chosen >= 1 && chosen <= 6)
        name = FileNamePart(plan.firstLabel) + "の運勢.htm";
    if (plan.compatibility)
        name =
            FileNamePart(plan.firstLabel) + "と" + FileNamePart(plan.secondLabel) + "との相性.htm";
    if (kDeviceNamesReserved) name = WithoutDeviceName(name);
    return name;  // empty when no record was chosen: such a reading has no file
}

std::string KeptNameOf(const std::string& storedName) {
    return storedName + ".bak";
}

Outcome<ReportWritten, ReportFailure> WriteReport(const ProgramFolder& folder,
                                                  const std::string& name,
                                                  const std::string& document, Browser& browser) {
    const auto refused = [](ReportCode code, std::string named) {
        ReportFailure failure;
        failure.code = code;
        failure.name = std::move(named);
        return failure;
    };
    if (name.empty()) return refused(ReportCode::NoName, {});
    if (!IsPlainName(name)) return refused(ReportCode::NameNotUsable, name);
    ReportWritten written;
    written.path = folder.pathOf(name);

    std::string bytes;
    const std::string encoded = folder.codec().encode(document);
    bytes.reserve(encoded.size() + 3);
    bytes += '"';
    bytes += encoded;
    bytes += "\"\r\n";

    // On a case-insensitive disk the name may reach a file stored under another letter case,
    // which is not this reading's document: it is kept before it is replaced. A link of the
    // name gives way to the document; what it points to is never written.
    const FolderEntry entry = folder.find(name);
    if (entry.underOtherCase() && entry.kind == EntryKind::File) {
        WriteOutcome kept = folder.keepCopy(entry.storedName, KeptNameOf(entry.storedName));
        if (!kept) {
            ReportFailure failure = refused(ReportCode::KeepFailed, entry.storedName);
            failure.cause = std::move(kept).failure();
            return failure;
        }
        written.foundAs = entry.storedName;
    }

    WriteOutcome file = folder.writeBytes(name, bytes);
    if (!file) {
        ReportFailure failure = refused(ReportCode::NotWritten, name);
        failure.cause = std::move(file).failure();
        return failure;
    }

    written.browserAsked = browser.open(written.path);
    written.linkReplaced = entry.link && entry.listed;
    return written;
}

}  // namespace revo::report
