#include "session/chart_keeping.h"

#include "session/messages.h"

namespace revo::session {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of(kPathSeparators);
    if (separator == std::string::npos) return ".";
    return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

// Whether the chart may be written under `path`: nothing is there, in any letter case the disk
// ignores, or the user said to replace it.
bool MayWrite(const KeptChart& chart, ChartQuestions& questions, const std::string& path) {
    const FolderEntry there = chart.folder.files().lookup(FolderOf(path), NameInPath(path));
    return there.kind == EntryKind::None || questions.replace(path);
}

}  // namespace

void SaveChart(const KeptChart& chart, ChartQuestions& questions, ChartMaker& maker) {
    // Proposed in the program folder; the user may save it anywhere.
    const report::ChartFile proposed{chart.folder.pathOf(report::ChartFileName(chart.plan)),
                                     report::ChartFormat::Png};
    const std::optional<report::ChartFile> chosen = questions.fileToSave(proposed);
    if (!chosen) return;
    const report::ChartFile file = report::ChartFileOf(*chosen);
    if (!MayWrite(chart, questions, file.path)) return;

    // The PNG is the window's own picture; the SVG is drawn again as vectors.
    const std::string bytes = file.format == report::ChartFormat::Svg ? maker.svg() : maker.png();
    if (bytes.empty()) {
        chart.messages.show(ChartNotSavedMessage(file.path, std::nullopt), kCaption);
        return;
    }
    const WriteOutcome written = chart.folder.files().writeBytesAtomic(file.path, bytes);
    if (!written) chart.messages.show(ChartNotSavedMessage(file.path, written.failure()), kCaption);
}

void PrintChart(const KeptChart& chart, ChartQuestions& questions, ChartMaker& maker) {
    const PrintTarget target =
        questions.printTarget(chart.folder.pathOf(report::ChartTitle(chart.plan) + kPdfExtension));
    switch (target.kind) {
        case PrintTarget::Kind::Cancelled:
            return;
        case PrintTarget::Kind::NoPrinter:
            chart.messages.show(ChartNotPrintedMessage(""), kCaption);
            return;
        case PrintTarget::Kind::Printer:
            if (!maker.print()) chart.messages.show(ChartNotPrintedMessage(""), kCaption);
            return;
        case PrintTarget::Kind::File:
            break;
    }
    // A PDF file is written as the save writes a chart: the bytes first, then the safe write,
    // which replaces a link under the name and not what it points to.
    if (!MayWrite(chart, questions, target.file)) return;
    const std::string bytes = maker.pdf();
    if (bytes.empty() || !chart.folder.files().writeBytesAtomic(target.file, bytes))
        chart.messages.show(ChartNotPrintedMessage(target.file), kCaption);
}

void CopyChart(const KeptChart& chart, ChartMaker& maker) {
    std::string reason;
    if (!maker.copy(reason)) chart.messages.show(ChartNotCopiedMessage(reason), kCaption);
}

}  // namespace revo::session
