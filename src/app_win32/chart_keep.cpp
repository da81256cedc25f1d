/*
 * Connects the chart of a window to the session's saving, printing and copying. Each of the three
 * functions at the end wraps the chart and its questions in a WindowChart for the length of one
 * call; the session asks it where to save or print and has it make the file's bytes, the page or
 * the clipboard's picture. StandardChartQuestions answers with the system's dialogs. printTarget()
 * keeps the chosen printer in the WindowChart and print() draws on it, so the question must come
 * first.
 */
#include "app_win32/chart_keep.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "session/chart_keeping.h"
#include "session/messages.h"
#include "win32/on_demand.h"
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

// Either separator ends the folder: C:/charts\a.png gives C:/charts, and a bare a.png gives the
// current folder.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

}  // namespace

ChosenPrinter::~ChosenPrinter() {
    if (dc_ != nullptr) DeleteDC(dc_);
}

// Lets go of the device context held so far, then takes the other's and leaves the other empty, so
// that each context is deleted once. Without the test for itself, a self-move would delete the
// context and lose it.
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
    // The dialog reads the proposed name from this buffer and writes the chosen path over it. At
    // most kPathChars - 1 characters are copied in, so a NUL is left to end the text.
    std::vector<wchar_t> file(kPathChars, L'\0');
    const std::wstring name = win32::WideOf(NameInPath(proposed.path));
    std::copy_n(name.begin(), std::min(name.size(), kPathChars - 1), file.begin());
    const std::wstring folder = WindowsPath(FolderOf(proposed.path));
    // The filter's parts end in a NUL each, the list in two.
    std::wstring filter = win32::WideOf(session::kPngFileType);
    // The NUL is a string of its own because text taken from a literal ends at its first NUL. The
    // last part's NUL and the one c_str() adds are the two that end the list.
    filter += std::wstring(1, L'\0') + L"*.png" + L'\0';
    filter += win32::WideOf(session::kSvgFileType);
    filter += std::wstring(1, L'\0') + L"*.svg" + L'\0';
    const std::wstring title = win32::WideOf(session::kSaveChartTitle);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    // The index counts from 1, in the order of the filter above: PNG is 1, SVG is 2.
    dialog.nFilterIndex = proposed.format == report::ChartFormat::Svg ? 2 : 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // No extension added and no question about a file that is there: the save adds the
    // extension, then asks itself.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    static auto* const saveDialog =
        win32::SystemFunctionOf<decltype(GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    // Without the dialog (a system without its library) nothing is chosen, as when cancelled.
    if (!saveDialog || !saveDialog(&dialog)) return std::nullopt;
    // The format is the file type picked in the dialog, whatever extension was typed with the
    // name.
    return report::ChartFile{win32::Utf8Of(file.data()), dialog.nFilterIndex == 2
                                                             ? report::ChartFormat::Svg
                                                             : report::ChartFormat::Png};
}

bool StandardChartQuestions::askReplace(HWND owner, const std::string& name) {
    const std::wstring text = win32::WideOf(session::ReplaceQuestion(name));
    const std::wstring caption = win32::WideOf(kCaption);
    // No is the default button, so Return alone replaces nothing.
    return MessageBoxW(owner, text.c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

ChosenPrinter StandardChartQuestions::askPrinter(HWND owner, bool& failed) {
    failed = false;
    // A landscape page until the user sets another, as the wheel is wider than high.
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    // If the memory could not be had, the handle stays null and the dialog starts from the
    // printer's own settings.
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
    // PD_RETURNDC has the dialog hand back a device context for the chosen printer in hDC. Page
    // numbers and a selection are not offered, as the chart is a single page.
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    static auto* const printDialog =
        win32::SystemFunctionOf<decltype(PrintDlgW)>(L"comdlg32.dll", "PrintDlgW");
    static auto* const dialogError = win32::SystemFunctionOf<decltype(CommDlgExtendedError)>(
        L"comdlg32.dll", "CommDlgExtendedError");
    // PrintDlgW returns FALSE both for a cancel and for an error; CommDlgExtendedError tells them
    // apart, 0 meaning that the user cancelled.
    const BOOL chosen = printDialog && printDialog(&dialog);
    // Without the dialog the print fails, as with a dialog that could not start.
    failed = !chosen && (!printDialog || !dialogError || dialogError() != 0);
    // The dialog may have replaced hDevMode and made hDevNames, and both are the caller's to free.
    // They are taken from the structure because `mode` may no longer be the handle in use.
    if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    if (!chosen) {
        if (dialog.hDC != nullptr) DeleteDC(dialog.hDC);
        return {};
    }
    // A printer chosen but without a device context is a failure, not a cancel.
    failed = dialog.hDC == nullptr;
    return ChosenPrinter(dialog.hDC);
}

namespace {

// The window's answers to keeping the chart: its dialogs, its picture and the printer chosen.
class WindowChart final : public session::ChartQuestions, public session::ChartMaker {
  public:
    WindowChart(const ChartToKeep& chart, app_win32::ChartQuestions& dialogs)
        : chart_(chart), dialogs_(dialogs) {}

    std::optional<report::ChartFile> fileToSave(const report::ChartFile& proposed) override {
        return dialogs_.askSaveFile(chart_.owner, proposed);
    }
    bool replace(const std::string& path) override {
        return dialogs_.askReplace(chart_.owner, NameInPath(path));
    }
    // The print dialog offers the system's printers; a PDF needs a PDF printer.
    session::PrintTarget printTarget(const std::string& /*proposedPdf*/) override {
        bool failed = false;
        printer_ = dialogs_.askPrinter(chart_.owner, failed);
        if (printer_.dc() != nullptr) return {session::PrintTarget::Kind::Printer, {}};
        return {
            failed ? session::PrintTarget::Kind::NoPrinter : session::PrintTarget::Kind::Cancelled,
            {}};
    }

    std::string png() override { return PngOf(picture()); }
    std::string svg() override { return chart_.svg ? chart_.svg() : std::string(); }
    bool print() override {
        return printer_.dc() != nullptr &&
               PrintOn(printer_.dc(), picture(), win32::WideOf(report::ChartTitle(chart_.plan)));
    }
    // printTarget() never answers with a PDF, so there are no bytes to make here.
    std::string pdf() override { return {}; }
    bool copy(std::string& reason) override {
        return PutOnClipboard(chart_.owner, picture(), &reason);
    }

  private:
    ChartPixels picture() const { return chart_.picture ? chart_.picture() : ChartPixels{}; }

    // References only: the chart and the dialogs must outlive this object, which the functions
    // below see to by keeping it local.
    const ChartToKeep& chart_;
    app_win32::ChartQuestions& dialogs_;
    ChosenPrinter printer_;
};

}  // namespace

void SaveChartWith(const ChartToKeep& chart, ChartQuestions& questions) {
    WindowChart window(chart, questions);
    // The same object goes in twice, once to answer the questions and once to make the file.
    session::SaveChart({chart.plan, chart.folder, chart.messages}, window, window);
}

void PrintChartWith(const ChartToKeep& chart, ChartQuestions& questions) {
    WindowChart window(chart, questions);
    session::PrintChart({chart.plan, chart.folder, chart.messages}, window, window);
}

void CopyChartOf(const ChartToKeep& chart) {
    // Copying opens no dialog; this only fills the constructor's parameter.
    StandardChartQuestions none;
    WindowChart window(chart, none);
    session::CopyChart({chart.plan, chart.folder, chart.messages}, window);
}

}  // namespace revo::app_win32
