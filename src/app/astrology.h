// The main window: the record grid, the buttons that choose and start a reading, the drawing
// underneath them, start-up, the activation and the reading itself.
#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/chart.h"
#include "drawing/start_screen.h"
#include "platform/ports.h"
#include "reading/reading.h"
#include "reading/settings.h"
#include "store/record_file.h"

class QAction;
class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace revo::platform {
class ImageSurface;
}

namespace revo::app {

// The outside world as the window uses it. The window keeps the references; whoever builds it
// keeps the objects alive for as long as the window lives.
struct Services {
    Clock& clock;
    Random& random;
    Browser& browser;
    MessageBox& messageBox;
    FileSystem& files;
    TextCodec& codec;
    std::string folder;  // strParent: where the settings, the record file and the documents lie
};

// Shown when another Revororer♪ window already works in the program folder.
inline std::string FolderInUseMessage(const std::string& folder) {
    return "このフォルダー（" + folder +
           "）は、ほかのRevororer♪のウィンドウが使っています。"
           "そのウィンドウで続けるか、閉じてから起動し直してください。";
}

class Astrology : public QWidget {
    Q_OBJECT

  public:
    // Start-up: the window sized to the screen, the settings, the selectors and the present
    // minute in record 0.
    explicit Astrology(const Services& services, QWidget* parent = nullptr);
    ~Astrology() override;

    const reading::Selection& selection() const { return sel_; }
    const reading::RecordStore& records() const { return store_; }
    const reading::Today& today() const { return today_; }
    const std::string& strMinu() const { return StrMinu_; }
    const reading::Settings& settings() const { return settings_; }
    // The client area in twips: recorded by start-up and followed on every change of the
    // window's size (a window manager maximises the window after start-up).
    double ae() const { return ae_; }
    double BB() const { return BB_; }
    // The last reading that drew a wheel: a new size of the window draws it again, and the chart
    // actions save, print and copy it.
    const std::optional<reading::ReadingPlan>& lastPlan() const { return lastPlan_; }
    // True once the activation (record file, start screen) has run.
    bool activated() const { return activated_; }
    // The start screen, Idle until the activation paints it.
    const drawing::StartScreen& startScreen() const { return *startScreen_; }
    const QImage& image() const;
    // Who asks where to save the chart and which printer to use: the standard dialogs until
    // set. The window keeps the reference.
    void setChartDialogs(ChartDialogs& dialogs) { chartDialogs_ = &dialogs; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // What the drawing shows last: the window draws it again at a new size.
    enum class Picture { Nothing, StartScreen, Wheel };

    void createControls();
    void nameControls();
    void connectChangeOperations();
    void startUp();
    void activate();
    void frame();

    void chooseRecord(double record);
    void requestCompatibility();
    void makeReading();
    void drawLastPicture();
    void followFocus(QWidget* focused);

    // The chart actions: save, print and copy the last reading's wheel.
    void createChartActions();

    void storeNumber(int record, int field, const QString& text);
    void storeToday(int field, const QString& text);

    Services services_;
    ProgramFolder folder_;  // strParent, and its files
    store::RecordFile recordFile_;

    // Record r's label box and its five number boxes (year .. minute); r = 0 is the present.
    std::array<QLineEdit*, 7> labelBox_{};
    std::array<std::array<QLineEdit*, 5>, 7> numberBox_{};
    std::array<QPushButton*, 7> recordButton_{};
    QLabel* header_ = nullptr;
    QPushButton* compatibilityButton_ = nullptr;  // Command8
    QPushButton* reportButton_ = nullptr;         // Command7
    QComboBox* firstPartner_ = nullptr;           // Combo1
    QComboBox* secondPartner_ = nullptr;          // Combo2
    QWidget* focusRing_ = nullptr;                // around the control with the keyboard focus
    QMetaObject::Connection focusConnection_;     // the application's focus changes

    std::unique_ptr<platform::ImageSurface> surface_;
    QRect unshown_;  // what the surface changed since the reading's first chart began
    double ae_ = 0, BB_ = 0;
    reading::Settings settings_;
    reading::RecordStore store_;
    reading::Today today_;
    std::string StrMinu_;
    reading::Selection sel_;
    std::optional<reading::ReadingPlan> lastPlan_;
    int lastPlanPasses_ = 0;  // the passes of lastPlan_ drawn so far
    Picture lastPicture_ = Picture::Nothing;

    std::unique_ptr<drawing::StartScreen> startScreen_;  // from start-up on
    QTimer* frameTimer_ = nullptr;
    bool activationPosted_ = false;
    bool activated_ = false;
    bool closed_ = false;

    std::array<QAction*, 3> chartActions_{};  // save, print, copy; enabled after a reading
    StandardChartDialogs standardDialogs_;
    ChartDialogs* chartDialogs_ = &standardDialogs_;
};

}  // namespace revo::app
