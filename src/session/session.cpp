#include "session/session.h"

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/spoken.h"
#include "report/report.h"
#include "session/messages.h"
#include "sky/precise.h"
#include "store/settings_file.h"
#include "value/value.h"

namespace revo::session {

// The messages about the record file, the documents and the browser, as the view's notices. A
// reading holds them back until its second chart is on the screen: a message box is modal, and
// the chart would wait behind it.
class Session::Notices final {
  public:
    explicit Notices(View& view) : view_(view) {}
    // Every message of this program has the program's caption, which the view gives it.
    void show(const std::string& text) {
        if (holding_) {
            held_.push_back(text);
        } else {
            view_.showNotice(text);
        }
    }
    void hold() { holding_ = true; }
    // Shows what was held, in the order it came. `closed` is the session's own flag, read
    // before each: the window may be closed while a notice is up, and then the rest is dropped.
    void release(const bool& closed) {
        holding_ = false;
        std::vector<std::string> held = std::move(held_);
        held_.clear();
        for (const std::string& text : held) {
            if (closed) break;
            view_.showNotice(text);
        }
    }

  private:
    View& view_;
    bool holding_ = false;
    std::vector<std::string> held_;
};

Session::Session(const Ports& ports, View& view, double clientWidthTwips, double clientHeightTwips)
    : ports_(ports),
      view_(view),
      notices_(std::make_unique<Notices>(view)),
      folder_(ports.folder, ports.files, ports.codec),
      recordFile_(folder_),
      width_(clientWidthTwips),
      height_(clientHeightTwips),
      startScreen_(ports.surface, ports.clock, ports.random, clientWidthTwips, clientHeightTwips) {
    // A browser that did not start after all is told as one that could not be asked.
    ports_.browser.onLateFailure(
        [this](const std::string& path) { notices_->show(NoBrowserMessage(path)); });
    startUp();
}

Session::~Session() {
    ports_.browser.onLateFailure({});
}

std::optional<std::string> FollowPreciseSky(reading::Settings& settings, bool preciseSkyBuiltIn) {
    if (!settings.preciseSky || preciseSkyBuiltIn) return std::nullopt;
    settings.preciseSky = false;
    return std::string(kPreciseSkyNotBuiltIn);
}

void Session::startUp() {
    settings_ = store::LoadSettings(folder_);
    settingsNotice_ = FollowPreciseSky(settings_, sky::PreciseSkyBuiltIn());

    // The partners the selection starts with.
    view_.setPartnerText(Partner::First, "1");
    view_.setPartnerText(Partner::Second, "0");

    // Until the record file fills the grid; record 2's box stores its text as its label.
    const auto shown = reading::SettingsBoxTexts(settings_);
    for (int r = 0; r < 3; ++r) show({r, reading::kLabel}, shown[r]);

    // The start screen is the drawing's first picture.
    const drawing::SpokenDrawing start = drawing::SpokenStartScreen();
    view_.describeDrawing(start.name, start.description);

    const LocalMinute now = ports_.clock.now();
    const int parts[5] = {now.year, now.month, now.day, now.hour, now.minute};
    for (int f = reading::kYear; f <= reading::kMinute; ++f)
        show({0, static_cast<reading::Field>(f)}, PlainNumber(parts[f - 1]));
    keptRecords_ = records_;
}

// The box shows the text, and its change operation runs as for any other change of it: the
// view may not report a text the box already showed.
void Session::show(Box box, const std::string& text) {
    view_.setBoxText(box, text);
    boxChanged(box, text);
}

void Session::boxChanged(Box box, const std::string& text) {
    if (box.record < 0 || box.record > 6) return;
    if (box.field == reading::kLabel) {
        // Record 0's label box only displays. Record 1's shows a setting at start-up; only
        // what the user types there, and the record file's label, are record 1's label.
        if (box.record >= 2) records_.labels[box.record] = text;
        return;
    }
    if (box.record == 0) {
        today_[box.field - 1] = text;
        if (box.field == reading::kMinute)
            minuteText_ = drawing::MinuteText(Value::text(today_[4]));
        return;
    }
    records_.birthNumbers[box.record][box.field] = LeadingNumber(text);
}

void Session::boxEdited(Box box, const std::string& text) {
    if (box == Box{1, reading::kLabel}) records_.labels[1] = text;
}

// What an input method typed in full width is shown in ASCII once the user is done with the
// box, so that a year fits its box; the number stored is the same either way. Labels keep what
// was typed, and so do record 0's boxes, whose texts the reading's document and wheel show as
// they stand.
void Session::boxCommitted(Box box, const std::string& text) {
    if (box.record < 1 || box.record > 6 || box.field == reading::kLabel) return;
    std::string ascii = AsciiDigits(text);
    if (ascii != text) show(box, ascii);
}

void Session::activate() {
    if (activated_ || closed_) return;
    activated_ = true;

    // Said once the window is there to own the message, before anything of the record file.
    if (settingsNotice_) {
        notices_->show(*settingsNotice_);
        settingsNotice_.reset();
        if (closed_) return;
    }

    // The data folder the program made for itself holds nothing the user knows of: rather than
    // a message about a file they never heard of and a grid of placeholders, it starts with
    // six empty records, as a first save would write them. A write that fails is told, and the
    // start goes on without the file.
    if (ports_.ownDataFolder) {
        if (auto made = recordFile_.createEmpty(); !made) {
            notices_->show(RecordFileMessage(made.failure()));
        } else if (*made && ports_.japaneseUser) {
            startInJapanese();
        }
        if (closed_) return;
    }

    // A record file that is there but could not be read is never replaced by the grid's
    // records: the record file itself refuses every save then.
    auto loaded = recordFile_.load();
    // From here on the grid's records are the user's: the file's, or start-up's without one.
    recordFileRead_ = true;
    if (loaded) {
        fillGrid(*loaded);
    } else {
        notices_->show(RecordFileMessage(loaded.failure()));
    }
    // The window may have been closed while the missing-file message was up.
    if (closed_) return;

    startScreen_.paint();
    lastPicture_ = Picture::StartScreen;
    if (startScreen_.twinkling()) view_.startFrameTimer();
}

// A Japanese user's new data folder: the settings file the dialog would write for 日本語 and the
// default zone, so the names are Japanese from the first reading on. A settings file already
// there is the user's and stays; a write that fails is told, and the names stay as they were.
void Session::startInJapanese() {
    if (folder_.find(store::kSettingsFileName).kind != EntryKind::None) return;
    reading::SettingsChoice choice = reading::ChoiceOf(settings_);
    choice.language = 0;
    const auto saved = store::SaveSettings(folder_, choice);
    if (!saved) {
        notices_->show(SettingsFileMessage(saved.failure()));
        return;
    }
    settings_ = reading::WithChoice(settings_, choice);
}

// The records of the file, record 1's label included, with the present moment chosen; every
// number box shows its number with a blank before it when it is not negative (an empty cell
// as 0), and stores it back, so every cell holds a number from now on.
void Session::fillGrid(const reading::RecordStore& loaded) {
    records_ = loaded;
    selection_.chosenRecord = 0;
    show({0, reading::kLabel}, reading::kTodayLabel);
    for (int r = 1; r <= 6; ++r) {
        show({r, reading::kLabel}, loaded.labels[r]);
        for (int f = reading::kYear; f <= reading::kMinute; ++f)
            show({r, static_cast<reading::Field>(f)},
                 SignedNumber(loaded.birthNumbers[r][f].value_or(0)));
    }
    // Empty cells now hold 0: the records as shown, not yet as the file holds them, which is
    // no edit of the user's.
    keptRecords_ = records_;
}

void Session::frame() {
    if (closed_) {
        view_.stopFrameTimer();
        return;
    }
    startScreen_.frame();
    if (!startScreen_.twinkling()) view_.stopFrameTimer();
}

void Session::recordButtonPressed(int record) {
    selection_.chosenRecord = record;
}

// Both partners are checked now, so that the request the report button finds can always be
// read. A partner that is not a number requests nothing and says so; it also withdraws an
// earlier request, since the user meant this pair and not the one before: after the message
// the report button reads the chosen record alone.
void Session::compatibilityPressed(const std::string& firstPartner,
                                   const std::string& secondPartner) {
    if (!WholeNumber(firstPartner)) {
        selection_.compatibilityRequested = false;
        view_.showNotice(kFirstPartnerNotANumber);
        return;
    }
    // The second partner is kept in single precision: a number beyond it is no number.
    const std::optional<double> second = WholeNumber(secondPartner);
    if (!second || !std::isfinite(*second) || std::fabs(*second) > FLT_MAX) {
        selection_.compatibilityRequested = false;
        view_.showNotice(kSecondPartnerNotANumber);
        return;
    }
    selection_.compatibilityRequested = true;
    selection_.firstPartner = Value::text(firstPartner);
    selection_.secondPartner = static_cast<float>(*second);
}

void Session::reportPressed() {
    const sky::SkyKind kind = settings_.preciseSky ? sky::SkyKind::Precise : sky::SkyKind::Model;
    reading::PlanOutcome outcome =
        reading::PlanReading(selection_, today_, records_, settings_.zone(), kind);
    if (!outcome) {
        // Nothing was read: the state stays as it was, and the start screen goes on.
        view_.showNotice(RefusalMessage(outcome.failure()));
        return;
    }
    lastReading_ = std::move(outcome).value();
    lastReadingSettings_ = settings_;
    startScreen_.readingStarted();
    notices_->hold();
    drawReading(*lastReading_);
    selection_.chosenRecord = lastReading_->chosenRecordAfter;
    selection_.compatibilityRequested = false;
    // The whole wheel on the screen, then what the reading has to say.
    view_.repaint(wholeArea());
    notices_->release(closed_);
}

// The first chart, the document with its file and the browser, the record file, the second
// chart.
void Session::drawReading(const reading::ReadingPlan& plan) {
    minuteText_ = drawing::DrawWheel(ports_.surface, 1, plan, settings_);
    startScreen_.wheelDrawn();
    lastPicture_ = Picture::Wheel;
    passesDrawn_ = 1;
    // The first chart goes to the screen now, not after the document, the browser and the
    // save: the user sees the wheel within a frame of the click.
    view_.repaint(wholeArea());

    // A document that could not be written is told after the second chart; the reading goes
    // on.
    const std::string document = report::ComposeDocument(plan, settings_.language);
    const std::string name = report::ReportFileName(plan);
    const auto written = report::WriteReport(folder_, name, document, ports_.browser);
    if (written) {
        for (const std::string& notice : ReportNotices(*written)) notices_->show(notice);
    } else {
        notices_->show(ReportFailedMessage(folder_.pathOf(name), written.failure()));
    }
    if (const auto saved = recordFile_.save(records_)) {
        keptRecords_ = records_;
        if (auto notice = RecordFileNotice(*saved)) notices_->show(*notice);
    } else {
        notices_->show(RecordFileMessage(saved.failure()));
    }

    minuteText_ = drawing::DrawWheel(ports_.surface, 2, plan, settings_);
    passesDrawn_ = 2;
    const drawing::SpokenDrawing wheel = drawing::SpokenWheel(plan, settings_);
    view_.describeDrawing(wheel.name, wheel.description);
    view_.enableChartActions();
}

void Session::resized(double clientWidthTwips, double clientHeightTwips) {
    width_ = clientWidthTwips;
    height_ = clientHeightTwips;
    switch (lastPicture_) {
        case Picture::Wheel:
            // The passes the reading has drawn, as it drew them; the minute text stays as the
            // reading left it.
            for (int pass = 1; pass <= passesDrawn_; ++pass)
                drawing::DrawWheel(ports_.surface, pass, *lastReading_, lastReadingSettings_);
            break;
        case Picture::StartScreen:
        case Picture::Nothing:  // kept for its paint at the activation
            startScreen_.resize(width_, height_);
            break;
    }
}

void Session::drawPicture(Surface& surface) const {
    switch (lastPicture_) {
        case Picture::Nothing:
            surface.setBackColor(Rgb{255, 255, 255});
            surface.clear();
            break;
        case Picture::StartScreen:
            startScreen_.drawCurrent(surface);
            break;
        case Picture::Wheel:
            // The reading's pen: the start screen leaves it at one pixel.
            surface.setPenWidth(1);
            for (int pass = 1; pass <= passesDrawn_; ++pass)
                drawing::DrawWheel(surface, pass, *lastReading_, lastReadingSettings_);
            break;
    }
}

// The settings are read once at start-up and otherwise fixed; a choice made in the dialog is a
// new start of the settings for the readings that follow, while the wheel on the window stays
// that of its own reading.
bool Session::applySettings(const reading::SettingsChoice& choice) {
    const auto saved = store::SaveSettings(folder_, choice);
    if (!saved) {
        view_.showNotice(SettingsFileMessage(saved.failure()));
        return false;
    }
    settings_ = reading::WithChoice(settings_, choice);
    if (auto notice = SettingsFileNotice(*saved)) view_.showNotice(*notice);
    return true;
}

void Session::openFolderPressed() {
    if (!ports_.fileManager.showFolder(folder_.path()))
        notices_->show(NoFileManagerMessage(folder_.path()));
}

bool Session::closeRequested() {
    if (!keepRecordsBeforeLeaving()) return false;
    close();
    return true;
}

// The start screen promises that the records are kept: what the user typed since the last
// save goes into the record file before the program ends, by the same safe save as a
// reading's. Nothing is written when nothing was edited; nor before the activation has read
// the file (the grid holds its placeholders then) or when the file could not be read, which
// is never replaced.
bool Session::keepRecordsBeforeLeaving() {
    if (closed_) return true;
    // A second request while the first one's message or question is up waits for its answer.
    if (leaving_) return false;
    if (!recordFileRead_ || recordFile_.refused() || !recordsEdited()) return true;
    leaving_ = true;
    bool mayLeave = true;
    if (const auto saved = recordFile_.save(records_)) {
        keptRecords_ = records_;
        if (auto notice = RecordFileNotice(*saved)) notices_->show(*notice);
    } else {
        mayLeave = view_.askYesNo(CloseWithoutSavingQuestion(saved.failure()));
        // The user agreed to go without these records: a close that follows does not ask
        // again for them.
        if (mayLeave) keptRecords_ = records_;
    }
    leaving_ = false;
    return mayLeave;
}

void Session::close() {
    closed_ = true;
    view_.stopFrameTimer();
}

}  // namespace revo::session
