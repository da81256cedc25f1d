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

bool WriteReport(const ProgramFolder& folder, const std::string& name, const std::string& document,
                 Browser& browser, MessageBox& box) {
    if (!IsPlainName(name)) {
        box.show(name.empty() ? std::string("レポートファイルの名前が決まらないため、"
                                            "レポートを書き出せませんでした。")
                              : "レポートファイルの名前「" + name +
                                    "」は使えないため、レポートを書き出せませんでした。",
                 kCaption);
        return false;
    }
    const std::string path = folder.pathOf(name);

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
    std::string keptName;
    if (entry.underOtherCase() && entry.kind == EntryKind::File) {
        keptName = entry.storedName + ".bak";
        const WriteOutcome kept = folder.keepCopy(entry.storedName, keptName);
        if (!kept.ok) {
            box.show("レポートファイル「" + path + "」を書き出せませんでした。\n理由: " +
                         "大文字と小文字だけが違う名前のファイル「" + entry.storedName + "」を「" +
                         keptName + "」として残せませんでした。" + kept.reason,
                     kCaption);
            return false;
        }
    }

    const WriteOutcome written = folder.writeBytes(name, bytes);
    if (!written.ok) {
        std::string text = "レポートファイル「" + path + "」を書き出せませんでした。\n理由: ";
        text += written.reason.empty() ? std::string("不明") : written.reason;
        text += "\n分類を短くするか、フォルダーに書き込めるか、ディスクの空きを確かめてください。";
        box.show(text, kCaption);
        return false;
    }

    const bool shown = browser.open(path);
    if (!keptName.empty()) {
        box.show("「" + name + "」と大文字と小文字だけが違う名前のファイル「" + entry.storedName +
                     "」がありました。そのファイルを「" + keptName +
                     "」として残してから、レポートを書き出しました。",
                 kCaption);
    }
    if (entry.link && entry.listed) {
        box.show("「" + name +
                     "」はほかのファイルを指すリンクでした。リンク先には書き込まず、"
                     "リンクをレポートのファイルに置き換えました。",
                 kCaption);
    }
    if (!shown) box.show(NoBrowserMessage(path), kCaption);
    return true;
}

std::string NoBrowserMessage(const std::string& path) {
    return "レポートを「" + path +
           "」に書き出しましたが、ブラウザーを開けませんでした。"
           "このファイルをブラウザーで開いてください。";
}

}  // namespace revo::report
