// The window as a page: the controls of the session's layout as HTML controls over the drawing's
// canvas, the notices and questions as modal dialogs, the twinkling on the browser's animation
// frames. The page's script (page/revororer-page.js) makes the elements and hands their events
// to the functions below, one at a time: a call that waits for a dialog or a file holds the next
// event until it has returned.
#include <emscripten.h>

#include <memory>
#include <string>

#include <cstdlib>

#include "codepage/cp932.h"
#include "drawing/start_screen.h"
#include "report/chart_file.h"
#include "session/layout.h"
#include "session/messages.h"
#include "session/session.h"
#include "session/settings_form.h"
#include "web/web_ports.h"

// clang-format off
EM_JS(void, revo_page_control, (int kind, const char* name, double left, double top, double width,
                                double height, const char* text, const char* accessibleName,
                                const char* accessibleDescription, int record, int field,
                                int partner), {
    Revo.page.control(kind, UTF8ToString(name), left, top, width, height, UTF8ToString(text),
                      UTF8ToString(accessibleName), UTF8ToString(accessibleDescription), record,
                      field, partner);
});
EM_JS(void, revo_page_text, (const char* key, const char* text), {
    Revo.page.texts[UTF8ToString(key)] = UTF8ToString(text);
});
EM_JS(void, revo_page_box_text, (int record, int field, const char* text), {
    Revo.page.setBoxText(record, field, UTF8ToString(text));
});
EM_JS(void, revo_page_partner_text, (int partner, const char* text), {
    Revo.page.setPartnerText(partner, UTF8ToString(text));
});
EM_ASYNC_JS(int, revo_page_dialog, (const char* text, int question), {
    return await Revo.page.dialog(UTF8ToString(text), question !== 0);
});
EM_JS(void, revo_page_frames, (int on), { Revo.page.frames(on !== 0); });
EM_JS(void, revo_page_chart_actions, (), { Revo.page.chartActions(); });
EM_JS(void, revo_page_repainted, (), { Revo.page.repainted(); });
EM_JS(void, revo_page_describe, (const char* name, const char* description), {
    Revo.page.describe(UTF8ToString(name), UTF8ToString(description));
});
EM_JS(void, revo_page_ended, (), { Revo.page.ended(); });
EM_JS(void, revo_page_restart, (), { Revo.page.restart(); });
EM_ASYNC_JS(int, revo_page_settings, (int japanese, int west, int hours, int minutes, int precise,
                                      int preciseEnabled, const char* preciseReason), {
    return await Revo.page.settings(japanese !== 0, west !== 0, hours, minutes, precise !== 0,
                                    preciseEnabled !== 0, UTF8ToString(preciseReason));
});
EM_ASYNC_JS(int, revo_page_download_canvas, (const char* name), {
    return await Revo.page.downloadCanvas(UTF8ToString(name));
});
EM_JS(void, revo_page_download, (const char* name, const char* text, const char* type), {
    Revo.page.download(UTF8ToString(name), UTF8ToString(text), UTF8ToString(type));
});
EM_JS(void, revo_page_print, (const char* title), { Revo.page.print(UTF8ToString(title)); });
EM_ASYNC_JS(char*, revo_page_copy_canvas, (), {
    return Revo.newString(await Revo.page.copyCanvas());
});
// clang-format on

namespace revo::web {

namespace {

class PageView : public session::View {
  public:
    void setBoxText(session::Box box, const std::string& text) override {
        revo_page_box_text(box.record, static_cast<int>(box.field), text.c_str());
    }
    void setPartnerText(session::Partner partner, const std::string& text) override {
        revo_page_partner_text(partner == session::Partner::First ? 0 : 1, text.c_str());
    }
    void showNotice(const std::string& text) override { revo_page_dialog(text.c_str(), 0); }
    bool askYesNo(const std::string& text) override {
        return revo_page_dialog(text.c_str(), 1) != 0;
    }
    // The canvas shows what is drawn on it as soon as the script gives the browser its turn.
    void repaint(const session::TwipsRect& /*area*/) override { revo_page_repainted(); }
    void startFrameTimer() override { revo_page_frames(1); }
    void stopFrameTimer() override { revo_page_frames(0); }
    void enableChartActions() override { revo_page_chart_actions(); }
    void describeDrawing(const std::string& name, const std::string& description) override {
        revo_page_describe(name.c_str(), description.c_str());
    }
};

// The page's program: its ports, its view and its session.
struct Program {
    PageClock clock;
    PageRandom random;
    PageBrowser browser;
    PageFolderChooser folderChooser;
    PageFileSystem files;
    codepage::Cp932Codec codec;
    CanvasSurface surface;
    PageView view;
    std::unique_ptr<session::Session> session;

    Program(double widthCss, double heightCss) : surface(widthCss, heightCss) {}
};

std::unique_ptr<Program> program;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

session::Box BoxOf(int record, int field) {
    return {record, static_cast<reading::Field>(field)};
}

bool Running() {
    return program && program->session && !program->session->closed();
}

// The texts the page's own elements show, from the session: the script holds none of its own.
void GiveTexts() {
    revo_page_text("caption", kCaption);
    revo_page_text("ok", session::kOkText);
    revo_page_text("yes", session::kYesText);
    revo_page_text("no", session::kNoText);
    revo_page_text("openFolder", session::kOpenFolderText);
    revo_page_text("settings", session::kSettingsText);
    revo_page_text("saveTitle", session::kSaveChartTitle);
    revo_page_text("pngType", session::kPngFileType);
    revo_page_text("svgType", session::kSvgFileType);
    revo_page_text("cancel", session::kCancelText);
    revo_page_text("recordsInBrowser", session::kRecordsInBrowserText);
    revo_page_text("settingsTitle", session::kSettingsTitle);
    revo_page_text("namesGroup", session::kNamesGroupText);
    revo_page_text("japaneseNames", session::kJapaneseNamesText);
    revo_page_text("englishNames", session::kEnglishNamesText);
    revo_page_text("zoneGroup", session::kZoneGroupText);
    revo_page_text("zoneSign", session::kZoneSignName);
    revo_page_text("zoneHours", session::kZoneHoursName);
    revo_page_text("zoneMinutes", session::kZoneMinutesName);
    revo_page_text("preciseSky", session::kPreciseSkyText);
    revo_page_text("settingsNote", session::kSettingsNote);
    revo_page_text("exportRecords", session::kExportRecordsText);
    revo_page_text("importRecords", session::kImportRecordsText);
    for (const session::ChartAction& action : session::ChartActions())
        revo_page_text(action.name, action.text);
}

}  // namespace

}  // namespace revo::web

using revo::web::program;

extern "C" {

// The page's texts and controls, before the program starts.
EMSCRIPTEN_KEEPALIVE void revo_build_page() {
    revo::web::GiveTexts();
    for (const revo::session::Control& c : revo::session::WindowControls()) {
        revo_page_control(static_cast<int>(c.kind), c.name.c_str(), c.place.left, c.place.top,
                          c.place.width, c.place.height, c.text.c_str(), c.accessibleName.c_str(),
                          c.accessibleDescription.c_str(), c.record, static_cast<int>(c.box.field),
                          c.partner == revo::session::Partner::First ? 0 : 1);
    }
}

// The program folder is held (the tab's lock): the session starts on it, at the page's size.
EMSCRIPTEN_KEEPALIVE void revo_start(double widthCss, double heightCss, const char* folder,
                                     int ownDataFolder, int japaneseUser) {
    program = std::make_unique<revo::web::Program>(widthCss, heightCss);
    revo::web::Program& p = *program;
    p.surface.resize(widthCss, heightCss);
    const revo::session::Ports ports{
        p.clock, p.random, p.browser, p.folderChooser,    p.files,
        p.codec, folder,   p.surface, ownDataFolder != 0, japaneseUser != 0};
    p.session = std::make_unique<revo::session::Session>(ports, p.view, p.surface.widthTwips(),
                                                         p.surface.heightTwips());
}

// The page is shown: the records fill the grid and the start screen twinkles.
EMSCRIPTEN_KEEPALIVE void revo_activate() {
    if (revo::web::Running()) program->session->activate();
}

// Another tab works in the program folder: said as a second program is told, and nothing starts.
EMSCRIPTEN_KEEPALIVE void revo_folder_in_use(const char* folder) {
    revo::web::PageView view;
    view.showNotice(revo::session::FolderInUseMessage(folder));
}

// The browser gave the page no folder: told once, and nothing starts.
EMSCRIPTEN_KEEPALIVE void revo_no_folder() {
    revo::web::PageView view;
    view.showNotice(revo::session::kNoBrowserFolderText);
}

EMSCRIPTEN_KEEPALIVE void revo_record_button(int record) {
    if (revo::web::Running()) program->session->recordButtonPressed(record);
}

EMSCRIPTEN_KEEPALIVE void revo_compatibility(const char* first, const char* second) {
    if (revo::web::Running()) program->session->compatibilityPressed(first, second);
}

EMSCRIPTEN_KEEPALIVE void revo_report() {
    if (revo::web::Running()) program->session->reportPressed();
}

// A box's text changed; `edited` when the user changed it.
EMSCRIPTEN_KEEPALIVE void revo_box_changed(int record, int field, const char* text, int edited) {
    if (!revo::web::Running()) return;
    program->session->boxChanged(revo::web::BoxOf(record, field), text);
    if (edited) program->session->boxEdited(revo::web::BoxOf(record, field), text);
}

EMSCRIPTEN_KEEPALIVE void revo_box_committed(int record, int field, const char* text) {
    if (revo::web::Running()) program->session->boxCommitted(revo::web::BoxOf(record, field), text);
}

EMSCRIPTEN_KEEPALIVE void revo_open_folder() {
    if (revo::web::Running()) program->session->openFolderPressed();
}

// One animation frame of the start screen.
EMSCRIPTEN_KEEPALIVE void revo_frame() {
    if (revo::web::Running()) program->session->frame();
}

// The page has a new size: the canvas takes it and the picture is drawn afresh.
EMSCRIPTEN_KEEPALIVE void revo_resized(double widthCss, double heightCss) {
    if (!revo::web::Running()) return;
    program->surface.resize(widthCss, heightCss);
    program->session->resized(program->surface.widthTwips(), program->surface.heightTwips());
}

// The tab is hidden, which it is before it is closed: the records edited since the last save
// are saved as at a close (the browser closes a tab without asking the page), and the page goes
// on.
EMSCRIPTEN_KEEPALIVE void revo_keep_records() {
    if (revo::web::Running()) program->session->keepRecordsBeforeLeaving();
}

// The page starts again (on another folder): the records edited since the last save are saved,
// as at a close.
EMSCRIPTEN_KEEPALIVE void revo_leave() {
    if (!revo::web::Running()) return;
    if (program->session->closeRequested()) revo_page_ended();
}

// 図を保存… with the type chosen: the picture as a PNG file, or drawn again as an SVG, offered as a
// download under the reading's name.
EMSCRIPTEN_KEEPALIVE void revo_save_chart(int svg) {
    if (!revo::web::Running() || !program->session->lastReading()) return;
    const revo::session::Session& session = *program->session;
    std::string name = revo::report::ChartFileName(*session.lastReading());
    if (!svg) {
        if (!revo_page_download_canvas(name.c_str()))
            program->view.showNotice(revo::session::ChartNotSavedMessage(name, std::nullopt));
        return;
    }
    name =
        revo::report::ChartFileOf({name.substr(0, name.size() - 4), revo::report::ChartFormat::Svg})
            .path;
    revo::web::SvgSurface surface(program->surface.widthTwips() / revo::web::kTwipsPerCssPixel,
                                  program->surface.heightTwips() / revo::web::kTwipsPerCssPixel,
                                  revo::report::ChartTitle(*session.lastReading()));
    session.drawPicture(surface);
    revo_page_download(name.c_str(), surface.document().c_str(), "image/svg+xml");
}

// 印刷…: the browser prints the picture, under the reading's name.
EMSCRIPTEN_KEEPALIVE void revo_print_chart() {
    if (!revo::web::Running() || !program->session->lastReading()) return;
    revo_page_print(revo::report::ChartTitle(*program->session->lastReading()).c_str());
}

// 図をコピー: the picture on the clipboard as a PNG image, or the reason it is not there.
EMSCRIPTEN_KEEPALIVE void revo_copy_chart() {
    if (!revo::web::Running() || !program->session->lastReading()) return;
    char* failed = revo_page_copy_canvas();
    const std::string reason = failed ? failed : "";
    std::free(failed);  // NOLINT(cppcoreguidelines-no-malloc): the page's string, made by malloc
    if (!reason.empty()) program->view.showNotice(revo::session::ChartNotCopiedMessage(reason));
}

// 設定…: the dialog shows the settings of the next reading; its OK writes the choice into
// rovovira.dat (or a message says why not), キャンセル and Escape change nothing.
EMSCRIPTEN_KEEPALIVE void revo_open_settings() {
    if (!revo::web::Running()) return;
    const revo::session::SettingsForm form =
        revo::session::FormOf(revo::reading::ChoiceOf(program->session->settings()),
                              revo::session::ThisProgramsPreciseSky());
    // The answer: -1 for none, else the choices' bits and the zone's hours and minutes.
    const int answer = revo_page_settings(
        form.japanese ? 1 : 0, form.west ? 1 : 0, form.hours, form.minutes, form.preciseSky ? 1 : 0,
        form.preciseSkyEnabled ? 1 : 0, form.preciseSkyReason.c_str());
    if (answer < 0 || !revo::web::Running()) return;
    revo::session::SettingsForm chosen = form;
    chosen.japanese = (answer & 1) != 0;
    chosen.west = (answer & 2) != 0;
    chosen.preciseSky = (answer & 4) != 0;
    chosen.hours = (answer >> 3) & 31;
    chosen.minutes = (answer >> 8) & 63;
    program->session->applySettings(revo::session::ChoiceOf(chosen));
}

// astrodata.datを読み込む: the chosen file's bytes become the record file, the one there kept
// first as astrodata.dat.bak, and the page starts again on it.
EMSCRIPTEN_KEEPALIVE void revo_import_records(char* bytes, double length) {
    const std::string imported(bytes, static_cast<std::size_t>(length));
    std::free(bytes);  // NOLINT(cppcoreguidelines-no-malloc): the page's copy, made by malloc
    if (!revo::web::Running()) return;
    const revo::ProgramFolder& folder = program->session->folder();
    if (folder.find(revo::store::kRecordFileName).kind == revo::EntryKind::File) {
        const revo::WriteOutcome kept =
            folder.keepCopy(revo::store::kRecordFileName, revo::store::kKeptFileName);
        if (!kept) {
            program->view.showNotice(revo::session::ImportFailedMessage(kept.failure()));
            return;
        }
    }
    const revo::WriteOutcome written = folder.writeBytes(revo::store::kRecordFileName, imported);
    if (!written) {
        program->view.showNotice(revo::session::ImportFailedMessage(written.failure()));
        return;
    }
    program->session->close();
    revo_page_restart();
}

}  // extern "C"

int main() {
    return 0;
}
