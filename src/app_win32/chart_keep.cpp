#include "app_win32/chart_keep.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "session/messages.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

// Long enough for any path the file dialog gives back.
constexpr std::size_t kPathChars = 32768;

// The separator the dialogs show; the program folder's paths may use either.
std::wstring WindowsPath(const std::string& path) {
    std::wstring wide = win32::WideOf(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

}  // namespace

ChosenPrinter::~ChosenPrinter() {
    if (dc_ != nullptr) DeleteDC(dc_);
}

ChosenPrinter& ChosenPrinter::operator=(ChosenPrinter&& other) noexcept {
    if (this != &other) {
        if (dc_ != nullptr) DeleteDC(dc_);
        dc_ = other.dc_;
        other.dc_ = nullptr;
    }
    return *this;
}

std::optional<report::ChartFile> StandardChartQuestions::askSaveFile(
    HWND owner, const report::ChartFile& proposed) {
    std::vector<wchar_t> file(kPathChars, L'\0');
    const std::wstring name = win32::WideOf(NameInPath(proposed.path));
    std::copy_n(name.begin(), std::min(name.size(), kPathChars - 1), file.begin());
    const std::wstring folder = WindowsPath(FolderOf(proposed.path));
    // The filter's parts end in a NUL each, the list in two.
    std::wstring filter = win32::WideOf(session::kPngFileType);
    filter += std::wstring(1, L'\0') + L"*.png" + L'\0';
    filter += win32::WideOf(session::kSvgFileType);
    filter += std::wstring(1, L'\0') + L"*.svg" + L'\0';
    const std::wstring title = win32::WideOf(session::kSaveChartTitle);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = proposed.format == report::ChartFormat::Svg ? 2 : 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // No extension added and no question about a file that is there: the save adds the
    // extension, then asks itself.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return report::ChartFile{win32::Utf8Of(file.data()), dialog.nFilterIndex == 2
                                                             ? report::ChartFormat::Svg
                                                             : report::ChartFormat::Png};
}

bool StandardChartQuestions::askReplace(HWND owner, const std::string& name) {
    const std::wstring text = win32::WideOf(session::ReplaceQuestion(name));
    const std::wstring caption = win32::WideOf(kCaption);
    return MessageBoxW(owner, text.c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

ChosenPrinter StandardChartQuestions::askPrinter(HWND owner, bool& failed) {
    failed = false;
    // A landscape page until the user sets another, as the wheel is wider than high.
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    if (mode != nullptr) {
        if (auto* settings = static_cast<DEVMODEW*>(GlobalLock(mode))) {
            settings->dmSize = sizeof(DEVMODEW);
            settings->dmFields = DM_ORIENTATION;
            settings->dmOrientation = DMORIENT_LANDSCAPE;
            GlobalUnlock(mode);
        }
    }
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hDevMode = mode;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    const BOOL chosen = PrintDlgW(&dialog);
    failed = !chosen && CommDlgExtendedError() != 0;
    if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    if (!chosen) {
        if (dialog.hDC != nullptr) DeleteDC(dialog.hDC);
        return {};
    }
    failed = dialog.hDC == nullptr;
    return ChosenPrinter(dialog.hDC);
}

void SaveChartWith(const ChartToKeep& chart, ChartQuestions& questions) {
    // Proposed in the program folder; the user may save it anywhere.
    const report::ChartFile proposed{chart.folder.pathOf(report::ChartFileName(chart.plan)),
                                     report::ChartFormat::Png};
    const std::optional<report::ChartFile> chosen = questions.askSaveFile(chart.owner, proposed);
    if (!chosen) return;
    const report::ChartFile file = report::ChartFileOf(*chosen);

    // Anything under the final name, in any letter case (the disk ignores it).
    const FolderEntry there =
        chart.folder.files().lookup(FolderOf(file.path), NameInPath(file.path));
    if (there.kind != EntryKind::None && !questions.askReplace(chart.owner, NameInPath(file.path)))
        return;

    // The PNG is the window's own picture; the SVG is drawn again as vectors.
    const std::string bytes = file.format == report::ChartFormat::Svg
                                  ? (chart.svg ? chart.svg() : std::string())
                                  : PngOf(chart.picture);
    if (bytes.empty()) {
        chart.messages.show(session::ChartNotSavedMessage(file.path, std::nullopt), kCaption);
        return;
    }
    const WriteOutcome written = chart.folder.files().writeBytesAtomic(file.path, bytes);
    if (!written)
        chart.messages.show(session::ChartNotSavedMessage(file.path, written.failure()), kCaption);
}

void PrintChartWith(const ChartToKeep& chart, ChartQuestions& questions) {
    bool failed = false;
    const ChosenPrinter printer = questions.askPrinter(chart.owner, failed);
    if (printer.dc() != nullptr &&
        PrintOn(printer.dc(), chart.picture, win32::WideOf(report::ChartTitle(chart.plan))))
        return;
    if (printer.dc() != nullptr || failed)
        chart.messages.show(session::ChartNotPrintedMessage(""), kCaption);
}

void CopyChartOf(const ChartToKeep& chart) {
    std::string reason;
    if (!PutOnClipboard(chart.owner, chart.picture, &reason))
        chart.messages.show(session::ChartNotCopiedMessage(reason), kCaption);
}

}  // namespace revo::app_win32
