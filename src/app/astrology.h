// The main window over Qt: the record grid, the buttons that choose and start a reading, the
// drawing underneath them and the dialogs. What the window does is the session's (session/);
// the window builds and places the controls, hands their events to the session, paints its
// drawing and shows what the session asks it to.
#pragma once

#include <QIcon>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/chart.h"
#include "app/program_icon.h"
#include "platform/ports.h"
#include "session/layout.h"
#include "session/session.h"
#include "session/view.h"

class QAction;
class QChildEvent;
class QPainter;
class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QSessionManager;
class QTimer;

namespace revo::platform {
class GradientColumns;
class WindowSurface;
}  // namespace revo::platform

namespace revo::app {

// The outside world as the window uses it. The window keeps the references; whoever builds it
// keeps the objects alive for as long as the window lives.
struct Services {
    Clock& clock;
    Random& random;
    Browser& browser;
    FileManager& fileManager;
    MessageBox& messageBox;
    FileSystem& files;
    TextCodec& codec;
    std::string folder;  // the program folder: the settings, the record file and the documents
    bool ownDataFolder = false;  // the user's data folder, which the program made for itself
    bool japaneseUser = false;   // the user's language is Japanese
};

// Where a window's frame goes so that it lies within the screen's available area: at most as
// large as the area, and moved in where it reaches past an edge. `frame` is the whole window
// with its frame, the result too.
QRect FrameOnScreen(const QRect& frame, const QRect& available);

// `font` at the largest pixel size from its own down to 7 at which `text` fits in `width` pixels
// (7 when none fits).
QFont HeaderFont(QFont font, const QString& text, int width);

// The controls' object names, in the product's terms: tests and tools find the controls by
// them. recordButton0 .. recordButton6; labelBox3, yearBox3, monthBox3, dayBox3, hourBox3,
// minuteBox3; firstPartner and secondPartner.
QString RecordButtonName(int record);
QString BoxName(session::Box box);
QString PartnerName(session::Partner partner);
inline constexpr const char* kCompatibilityButtonName = session::kCompatibilityButtonName;
inline constexpr const char* kReportButtonName = session::kReportButtonName;
inline constexpr const char* kGridHeaderName = session::kGridHeaderName;
inline constexpr const char* kSettingsActionName = "settings";
inline constexpr const char* kDrawingAreaName = "drawing";
// The drawing area's context menu, after the chart's actions: the program folder in the file
// manager.
using session::kOpenFolderText;
inline constexpr const char* kOpenFolderName = "openFolder";

class Astrology : public QWidget, private session::View {
    Q_OBJECT

  public:
    // The controls, the window sized to the screen, and the session's start-up.
    explicit Astrology(const Services& services, QWidget* parent = nullptr);
    ~Astrology() override;

    using QWidget::repaint;

    // The window's behaviour and its state.
    const session::Session& session() const { return *session_; }
    // The whole picture the window shows, drawn afresh at its size and device pixel ratio.
    QImage picture() const;
    // Who asks where to save the chart and which printer to use: the standard dialogs until
    // set. The window keeps the reference.
    void setChartDialogs(ChartDialogs& dialogs) { chartDialogs_ = &dialogs; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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

    void putChangesOnScreen();
    const QRegion& underControls();
    void drawPicture(QPainter& painter, const QRegion& region);

    void createDrawingArea();
    void createHeader();
    void createGrid();
    void createReadingControls();
    void nameControls();
    void createChartActions();
    void runChartAction(session::ChartAction::Kind kind);
    void createSettingsAction();
    void openSettings();
    void coverTheScreen();
    void connectChangeOperations();
    void connectEndOfDesktopSession();
    void fitRestoredFrame();
    void followFocus(QWidget* focused);
    QLineEdit* box(session::Box box) const;
    QComboBox* selector(session::Partner partner) const;

    Services services_;

    // Record r's label box and its five number boxes (year .. minute); r = 0 is the present.
    std::array<QLineEdit*, 7> labelBox_{};
    std::array<std::array<QLineEdit*, 5>, 7> numberBox_{};
    std::array<QPushButton*, 7> recordButton_{};
    QWidget* drawingArea_ = nullptr;  // under the controls: the drawing for a screen reader
    QLabel* header_ = nullptr;
    QPushButton* compatibilityButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QComboBox* firstPartner_ = nullptr;
    QComboBox* secondPartner_ = nullptr;
    QWidget* focusRing_ = nullptr;             // around the control with the keyboard focus
    QMetaObject::Connection focusConnection_;  // the application's focus changes
    QTimer* frameTimer_ = nullptr;
    QTimer* restoreWatch_ = nullptr;  // runs for a moment after the window leaves maximised
    int restoreLooks_ = 0;

    // What the session draws, kept until the next paint puts it on the backing store.
    std::unique_ptr<platform::WindowSurface> surface_;
    std::unique_ptr<platform::GradientColumns> gradients_;
    // The part of the backing store that holds the picture as it was at the last paint: not
    // under a control, and not pending from before it. Empty for a new backing store.
    QRegion heldPicture_;
    QRegion underControls_;
    bool underControlsKnown_ = false;
    QSize paintedSize_;
    qreal paintedRatio_ = 0;
    std::unique_ptr<session::Session> session_;
    bool activationPosted_ = false;
    // The desktop's session manager while it asks the program to save (log-off, shutdown): a
    // question it does not let the program ask is answered はい.
    QSessionManager* endingSession_ = nullptr;

    std::vector<QAction*> chartActions_;  // session::ChartActions(); enabled after a reading
    StandardChartDialogs standardDialogs_;
    ChartDialogs* chartDialogs_ = &standardDialogs_;
};

}  // namespace revo::app
