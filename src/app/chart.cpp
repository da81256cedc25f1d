/*
 * Answers the session's chart keeping with Qt: its questions through dialogs, its output as PNG
 * bytes, a clipboard image, or an SVG or print from a module loaded on demand. SaveChart,
 * PrintChart and CopyChart each build a WindowChart for one action and hand it to the session
 * function of the same name, which calls back into it. The result of loading the module sits in
 * one static state, shared by LoadChartOutput and UseChartOutputModule. In a print, printTarget
 * has to come before print or pdf, because it creates the ChartPrint they work on.
 */
#include "app/chart.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QMessageBox>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "app/astrology.h"
#include "app/chart_output.h"
#include "app/shown_folder.h"
#include "report/chart_file.h"
#include "session/chart_keeping.h"
#include "session/messages.h"

#ifndef REVO_CHART_OUTPUT_NAME
#define REVO_CHART_OUTPUT_NAME "revororer-chart-output.so"
#endif
#ifndef REVO_CHART_OUTPUT_FOLDER
// Relative to the executable's folder: a program in /usr/bin looks in /usr/lib/revororer, unless
// the build defines another folder.
#define REVO_CHART_OUTPUT_FOLDER "../lib/revororer"
#endif

namespace revo::app {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Encodes in memory; an empty string means the encoding failed, as it does for a null image.
std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes.toStdString();
}

}  // namespace

std::optional<ChartFile> StandardChartDialogs::askSaveFile(QWidget* parent,
                                                           const ChartFile& proposed) {
    const QString png = QString::fromUtf8(session::kPngFileType),
                  svg = QString::fromUtf8(session::kSvgFileType);
    // Goes in as the filter shown first and comes back as the one the user picked. The comparison
    // at the end works because the dialog gets these same strings in its filter list.
    QString selected = proposed.format == ChartFormat::Svg ? svg : png;
    // "/home/a/chart.png" gives the folder "/home/a"; a bare "chart.png" gives ".".
    const std::size_t slash = proposed.path.rfind('/');
    const ShownFolder folder(slash == std::string::npos ? "." : proposed.path.substr(0, slash));
    // The save asks itself, once the extension is added to the name.
    const QString path = QFileDialog::getSaveFileName(
        parent, QString::fromUtf8(session::kSaveChartTitle),
        Q(folder.shown() + "/" + NameInPath(proposed.path)), png + ";;" + svg, &selected,
        QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    // The dialog's path is in terms of the shown folder, so `folder` must still exist here to turn
    // it back into the real one.
    return ChartFile{folder.real(path.toStdString()),
                     selected == svg ? ChartFormat::Svg : ChartFormat::Png};
}

bool StandardChartDialogs::askReplace(QWidget* parent, const std::string& path) {
    // No is the default button, so pressing Enter at once keeps the existing file.
    const auto answer = QMessageBox::question(parent, QString::fromUtf8(kCaption),
                                              Q(session::ReplaceQuestion(path)),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

// Print::ask in the module calls back through here, so by then the module is normally loaded and
// the lookup returns at once. Without a module the answer is the same false as a cancel.
bool StandardChartDialogs::askPrinter(QWidget* parent, QPrinter& printer) {
    const ChartOutputLoad& module = LoadChartOutput();
    return module.output != nullptr && module.output->askPrinter(parent, printer);
}

namespace {

struct ChartOutputState {
    std::string chosenFile;  // UseChartOutputModule's
    ChartOutputLoad load;
};

ChartOutputState& TheChartOutput() {
    static ChartOutputState state;
    return state;
}

// Where the module may be: where the package installs it beside the program's folder, then the
// program's own folder (a build), unless a file was chosen.
std::vector<std::string> ChartOutputPlaces() {
    const std::string& chosen = TheChartOutput().chosenFile;
    if (!chosen.empty()) return {chosen};
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(REVO_CHART_OUTPUT_NAME);
    return {QFileInfo(folder + QStringLiteral("/" REVO_CHART_OUTPUT_FOLDER "/") + name)
                .absoluteFilePath()
                .toStdString(),
            (folder + "/" + name).toStdString()};
}

// Loads the module from `file`; nothing, with the reason, when it cannot be.
ChartOutputLoad LoadChartOutputFrom(const std::string& file) {
    ChartOutputLoad load;
    load.file = file;
    // The module is never unloaded: the window holds its objects until the end of the run.
    QLibrary library(QString::fromStdString(file));
    if (!library.load()) {
        load.reason = library.errorString().toStdString();
        return load;
    }
    // The cast holds only while the module exports this name as extern "C" with exactly the
    // signature of ChartOutputEntry; neither compiler nor linker checks it.
    const auto entry = reinterpret_cast<ChartOutputEntry>(library.resolve(kChartOutputEntryName));
    if (entry == nullptr) {
        load.reason = library.errorString().toStdString();
        return load;
    }
    // Points to a static object inside the module, so nobody here may delete it.
    load.output = entry();
    return load;
}

}  // namespace

const ChartOutputLoad& LoadChartOutput() {
    ChartOutputState& state = TheChartOutput();
    // Only a success is final. After a failure the search runs again, and the new result
    // overwrites the one that earlier callers hold by reference.
    if (state.load.output != nullptr) return state.load;
    const std::vector<std::string> places = ChartOutputPlaces();
    for (const std::string& place : places) {
        // The first file that exists decides: if it fails to load, the second place is not tried
        // and the reason reported is the first one's.
        if (!QFileInfo::exists(QString::fromStdString(place))) continue;
        state.load = LoadChartOutputFrom(place);
        return state.load;
    }
    // Nowhere: the system's reason for the first place, where the program looks first.
    state.load = LoadChartOutputFrom(places.front());
    return state.load;
}

void UseChartOutputModule(const std::string& file) {
    ChartOutputState& state = TheChartOutput();
    state.chosenFile = file;
    // Forgets the result, not the library: the next LoadChartOutput searches again, while a module
    // loaded earlier stays in memory.
    state.load = {};
}

namespace {

// The window's answers to keeping the chart: its dialogs, its picture and its printer. The
// printer and the SVG come from the chart's output module, loaded when they are first needed:
// where it cannot be loaded, the action says so and does nothing.
class WindowChart final : public session::ChartQuestions, public session::ChartMaker {
  public:
    WindowChart(QWidget* parent, const KeptChart& chart, ChartDialogs& dialogs, MessageBox& box)
        : parent_(parent), chart_(chart), dialogs_(dialogs), box_(box) {}

    std::optional<ChartFile> fileToSave(const ChartFile& proposed) override {
        std::optional<ChartFile> chosen = dialogs_.askSaveFile(parent_, proposed);
        // Goes by the format ChartFileOf settles on, not by the type picked in the dialog. Loading
        // the module now ends the save, as if cancelled, before anything is made for the file.
        if (chosen && report::ChartFileOf(*chosen).format == ChartFormat::Svg &&
            !output(session::ChartOutputUse::Svg))
            return std::nullopt;
        return chosen;
    }
    bool replace(const std::string& path) override { return dialogs_.askReplace(parent_, path); }

    session::PrintTarget printTarget(const std::string& proposedPdf) override {
        ChartOutput* module = output(session::ChartOutputUse::Print);
        if (module == nullptr) return {};
        // Kept as a member because the printer set up in ask() is the one print() and pdf() use
        // later.
        print_ = module->print(chart_);
        return print_->ask(parent_, dialogs_, proposedPdf);
    }

    std::string png() override { return PngBytes(chart_.picture()); }
    std::string svg() override {
        // Asks LoadChartOutput directly, not output(), so that a missing module brings no second
        // message after fileToSave.
        ChartOutput* module = LoadChartOutput().output;
        return module != nullptr ? module->svg(chart_) : std::string();
    }
    bool print() override { return print_ && print_->print(); }
    std::string pdf() override { return print_ ? print_->pdf() : std::string(); }

    bool copy(std::string& /*reason*/) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return false;
        clipboard->setImage(chart_.picture());
        return true;
    }

  private:
    // The module; nothing, once the user is told why, when it cannot be loaded.
    ChartOutput* output(session::ChartOutputUse use) {
        const ChartOutputLoad& module = LoadChartOutput();
        if (module.output == nullptr)
            box_.show(session::ChartOutputMissingMessage(use, module.file, module.reason),
                      kCaption);
        return module.output;
    }

    QWidget* parent_;
    const KeptChart& chart_;
    ChartDialogs& dialogs_;
    MessageBox& box_;
    // Refers to the KeptChart, which must outlive it.
    std::unique_ptr<ChartPrint> print_;
};

}  // namespace

void SaveChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
               ChartDialogs& dialogs, MessageBox& box) {
    WindowChart window(parent, chart, dialogs, box);
    // The same object is passed twice, once to answer the questions and once to make the output.
    session::SaveChart({chart.plan, folder, box}, window, window);
}

void PrintChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
                ChartDialogs& dialogs, MessageBox& box) {
    WindowChart window(parent, chart, dialogs, box);
    session::PrintChart({chart.plan, folder, box}, window, window);
}

void CopyChart(const KeptChart& chart, const ProgramFolder& folder, MessageBox& box) {
    // Only fills the constructor's reference: copy() uses neither dialogs nor a parent, hence the
    // null parent too.
    StandardChartDialogs none;
    WindowChart window(nullptr, chart, none, box);
    session::CopyChart({chart.plan, folder, box}, window);
}

}  // namespace revo::app
