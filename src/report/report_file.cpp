// The report file: its name, its bytes, and the browser that shows it.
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

}  // namespace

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
