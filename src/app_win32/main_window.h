// The main window over Win32: the record grid, the buttons that choose and start a reading,
// the drawing underneath them and the chart's menu. What the window does is the session's
// (session/); the window builds and places the controls (session/layout.h), hands their events
// to the session, paints its drawing and shows what the session asks it to.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app_win32/screen_reader_names.h"
#include "platform/ports.h"
#include "session/layout.h"
#include "session/session.h"
#include "session/view.h"
#include "win32/gdi_surface.h"

namespace revo::app_win32 {

// The outside world as the window uses it. The window keeps the references; whoever builds it
// keeps the objects alive for as long as the window lives.
struct Services {
    Clock& clock;
    Random& random;
    Browser& browser;
    FileManager& fileManager;
    MessageBox& messageBox;  // shows its messages over the window (see main.cpp)
    FileSystem& files;
    TextCodec& codec;
    std::string folder;  // the program folder: the settings, the record file and the documents
    bool ownDataFolder = false;  // the user's data folder, which the program made for itself
    bool japaneseUser = false;   // the user's language is Japanese
};

class MainWindow final : private session::View {
  public:
    explicit MainWindow(const Services& services);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The window at the size of the screen's work area, its controls and the session's
    // start-up. False when the system could not make the window.
    bool create(HINSTANCE instance);
    // Maximised, with its frame on the screen; the activation follows from the message loop.
    void show();
    // Once the loop has nothing to do, the first time: the window is painted and on the screen.
    // What the first frame does not need follows then (the screen reader's names).
    bool waitsForIdle() const { return !names_; }
    void idle();
    // After the loop, before COM ends on the thread: the window and its controls are left to
    // the end of the process, which takes them away at once (the destructor no longer destroys
    // them one by one), and the screen reader's annotation object is let go of.
    void leaveToProcessEnd() {
        leftToProcessEnd_ = true;
        names_.reset();
    }

    HWND handle() const { return window_; }
    // One message of the loop: the window's own keys (Ctrl+S, Ctrl+P, Ctrl+C, Ctrl+, Enter on a
    // button), the dialog keys (Tab), then the window procedure.
    void dispatch(MSG& message);
    // While the start screen twinkles, the frame timer calls frame() once a screen refresh.
    bool framing() const { return framing_; }
    void frame();

    const session::Session& session() const { return *session_; }

  private:
    // ---- session::View ----
    void setBoxText(session::Box box, const std::string& text) override;
    void setPartnerText(session::Partner partner, const std::string& text) override;
    void showNotice(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    void repaint(const session::TwipsRect& area) override;
    void startFrameTimer() override;
    void stopFrameTimer() override;
    void enableChartActions() override;
    void describeDrawing(const std::string& name, const std::string& description) override;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layOut();  // places the controls and sets their fonts at a new resolution
    void fitHeaderFont();
    RECT placeOf(const session::Control& control) const;
    static int selectorHeight(HWND combo, const RECT& place);
    void followClientArea();
    void command(int id, int code, HWND control);
    void paint();
    void drawStrokes();
    void paintPicture(HDC dc, POINT origin);
    void drawHeader(const DRAWITEMSTRUCT& item);
    void showChartMenu(LPARAM at);
    void runChartAction(int command);
    void openSettings();
    bool pressFocusedButton();
    void followFocus();
    void giveName(HWND window, const std::string& name, const std::string& description);
    RECT ringOf(HWND control) const;
    HWND controlOf(HWND focused) const;
    int pixels(double twips) const;

    HWND box(session::Box box) const;
    std::string textOf(HWND control) const;
    void commitBox(HWND control);

    Services services_;
    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    int dpi_ = 96;
    std::wstring fontFamily_;
    HFONT controlFont_ = nullptr;
    HFONT headerFont_ = nullptr;

    HWND header_ = nullptr;
    std::array<HWND, 7> recordButton_{};
    std::array<std::array<HWND, 6>, 7> boxes_{};  // by record, then label and the five numbers
    std::array<HWND, 2> partner_{};
    HWND compatibilityButton_ = nullptr;
    HWND reportButton_ = nullptr;
    HWND focusRing_ = nullptr;
    HWND lastFocus_ = nullptr;  // the control the focus ring stands around, and where
    RECT lastRing_{};
    HWND focusBeforeLeaving_ = nullptr;  // given back when the window is active again

    // What the session draws, kept until the window's events have run (a frame, a click) and
    // then drawn onto the window; and the surface a paint draws the whole picture on
    // (session::Session::drawPicture).
    std::unique_ptr<win32::GdiSurface> surface_;
    std::unique_ptr<win32::GdiSurface> pictureSurface_;
    std::unique_ptr<session::Session> session_;
    bool settingText_ = false;  // a box's text is the program's, not the user's
    bool framing_ = false;
    bool inFrame_ = false;
    bool chartActionsEnabled_ = false;
    bool leftToProcessEnd_ = false;

    // The names for the screen reader wait for the loop's first idle moment; from then on they
    // are given at once.
    struct Name {
        HWND window;
        std::string name, description;
    };
    std::vector<Name> pendingNames_;
    std::unique_ptr<ScreenReaderNames> names_;
};

// Runs the window's messages until it is closed; the exit code of the program.
int RunMessageLoop(MainWindow& window);

}  // namespace revo::app_win32
