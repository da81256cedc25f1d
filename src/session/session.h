// The window's behaviour, without a window: start-up, the activation, the boxes' change
// operations, the selection, the compatibility request and its refusals, the reading from its
// plan to the browser, the start screen's timing, the picture drawn again at a new size and the
// close. A window builds its controls, hands their events to a Session and is its View; the
// outside world comes in through the ports.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "drawing/start_screen.h"
#include "platform/ports.h"
#include "reading/reading.h"
#include "reading/settings.h"
#include "session/view.h"
#include "store/record_file.h"

namespace revo::session {

// The outside world as the window's behaviour uses it. The session keeps the references; its
// owner keeps the objects alive for as long as the session lives.
struct Ports {
    Clock& clock;
    Random& random;
    Browser& browser;
    FileManager& fileManager;  // shows the program folder
    FileSystem& files;
    TextCodec& codec;
    std::string folder;  // the program folder: the settings, the record file and the documents
    Surface& surface;    // the window's drawing, which covers its client area
    // The folder is the user's data folder, which the program makes for itself (the menu
    // entry's start): without a record file it starts with six empty records instead.
    bool ownDataFolder = false;
    // The user reads Japanese (the locale's or the system's display language): the data folder
    // the program makes for itself starts with the names in Japanese.
    bool japaneseUser = false;
};

// The settings as this program can follow them: where it has no precise sky
// (sky::PreciseSkyBuiltIn), a settings file that asks for it gets the classic one, and the
// notice that says so.
std::optional<std::string> FollowPreciseSky(reading::Settings& settings, bool preciseSkyBuiltIn);

class Session {
  public:
    // Start-up, before the window is first shown: the settings of the program folder, the
    // partners 1 and 0, the settings shown in the label boxes of records 0, 1 and 2, and the
    // present minute in record 0. The client area is given in twips.
    Session(const Ports& ports, View& view, double clientWidthTwips, double clientHeightTwips);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- the window's events ----

    // Once, when the window is first shown: the record file fills the grid, then the start
    // screen is painted and twinkles. In the program's own data folder a missing record file is
    // first written as six empty records and, for a Japanese user, a settings file with the
    // names in Japanese beside them unless one is there. Later shows (restored, back from the
    // browser) are none.
    void activate();
    // A record button: the record of the next single reading. Nothing else changes.
    void recordButtonPressed(int record);
    // 相性診断, with the texts the two selectors show.
    void compatibilityPressed(const std::string& firstPartner, const std::string& secondPartner);
    // htm文書出力: one whole reading, or a message that says why none can be made.
    void reportPressed();
    // Every change of a box's text, the program's own included.
    void boxChanged(Box box, const std::string& text);
    // A change of a box's text that the user made (typed, pasted, undone).
    void boxEdited(Box box, const std::string& text);
    // The user has finished with a box (Return, or the focus left it), which shows `text`: a
    // number box of records 1..6 then shows the digits, signs and points typed in full width
    // as ASCII ones, and its change operation runs for the new text.
    void boxCommitted(Box box, const std::string& text);
    // フォルダーを開く: the program folder in the file manager, or a message that says where it
    // is when no file manager could be asked.
    void openFolderPressed();
    // One frame of the start screen (the view's frame timer).
    void frame();
    // The client area has a new size and the drawing a fresh surface of that size: the last
    // picture is drawn afresh for it. Nothing is read or written.
    void resized(double clientWidthTwips, double clientHeightTwips);
    // 設定… confirmed: the choice is written into rovovira.dat and holds from the next reading
    // on; the last reading's wheel keeps the settings it was drawn with. False when nothing was
    // written: a message says why, and the settings and the file stay as they were.
    bool applySettings(const reading::SettingsChoice& choice);
    // The window is asked to close (its close box, the window manager, the desktop's log-off
    // or shutdown): true when it may close, and the program then ends at once, also during the
    // start screen. Records of the grid edited since the record file was last read or saved
    // are saved first, as a reading saves them; when that save fails, the message says why and
    // asks whether to close without saving, and いいえ keeps the window (false).
    bool closeRequested();
    // The desktop session is about to end (log-off, shutdown) and may still be cancelled:
    // edited records are saved, or the user agrees to go without them, as for a close; the
    // window stays until the desktop closes it. True when the program may end.
    bool keepRecordsBeforeLeaving();
    // The program ends now, also during the start screen, and saves nothing more: the desktop's
    // session ends after keepRecordsBeforeLeaving() allowed it.
    void close();

    // ---- what the window and its tests see ----

    // Draws the picture that the drawing shows now, whole, onto a surface of the client area's
    // size: the same pixels the session has drawn on the window's own surface. Before the start
    // screen that is a white area; then the start screen as it stands, or the last reading's
    // wheel with the passes it has drawn. A repaint of any part of the window, and a chart saved,
    // printed or copied, come from here, so the window need not keep a picture of its own.
    void drawPicture(Surface& surface) const;

    const reading::Selection& selection() const { return selection_; }
    const reading::RecordStore& records() const { return records_; }
    const reading::Today& today() const { return today_; }
    // Record 0's minute as the wheel's caption shows it ("05"), from the minute box or, after a
    // reading, from the chart the reading drew last.
    const std::string& minuteText() const { return minuteText_; }
    // The settings of the next reading.
    const reading::Settings& settings() const { return settings_; }
    // The settings the last reading was made with (its zone, names and sky): the chart actions
    // and a new size draw its wheel with them.
    const reading::Settings& lastReadingSettings() const { return lastReadingSettings_; }
    double clientWidthTwips() const { return width_; }
    double clientHeightTwips() const { return height_; }
    // The last reading that drew a wheel: a new size draws it again, and the chart actions
    // save, print and copy it.
    const std::optional<reading::ReadingPlan>& lastReading() const { return lastReading_; }
    bool activated() const { return activated_; }
    bool closed() const { return closed_; }
    // A box of records 1..6 holds what the record file does not: the user changed it since
    // the file was last read or saved (or since start-up, without a file).
    bool recordsEdited() const { return records_ != keptRecords_; }
    const drawing::StartScreen& startScreen() const { return startScreen_; }
    const ProgramFolder& folder() const { return folder_; }

  private:
    class Notices;
    // What the drawing shows last: the session draws it again at a new size.
    enum class Picture { Nothing, StartScreen, Wheel };

    void startUp();
    void fillGrid(const reading::RecordStore& loaded);
    void startInJapanese();
    void show(Box box, const std::string& text);
    void drawReading(const reading::ReadingPlan& plan);
    TwipsRect wholeArea() const { return {0, 0, width_, height_}; }

    Ports ports_;
    View& view_;
    std::optional<std::string> settingsNotice_;  // shown when the window is first shown
    std::unique_ptr<Notices> notices_;  // the messages of the record file and the documents
    ProgramFolder folder_;
    store::RecordFile recordFile_;

    double width_, height_;  // the client area in twips
    reading::Settings settings_;
    reading::RecordStore records_;
    // The records as the record file holds them since it was last read or saved (as start-up
    // left them while none was read), or as the user last agreed to close without them.
    reading::RecordStore keptRecords_;
    // The activation has read the record file, or found none: from then on the grid holds
    // the user's records, and a close may save them.
    bool recordFileRead_ = false;
    bool leaving_ = false;  // a close is saving the records, or asking what to do
    reading::Today today_;
    std::string minuteText_;
    reading::Selection selection_;
    std::optional<reading::ReadingPlan> lastReading_;
    reading::Settings lastReadingSettings_;
    int passesDrawn_ = 0;  // of the last reading
    Picture lastPicture_ = Picture::Nothing;

    drawing::StartScreen startScreen_;
    bool activated_ = false;
    bool closed_ = false;
};

}  // namespace revo::session
