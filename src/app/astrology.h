// The main window: the record grid, the buttons that choose and start a reading, the drawing
// underneath them, start-up, the activation and the reading itself.
#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "drawing/start_screen.h"
#include "platform/ports.h"
#include "sky/reading.h"
#include "sky/settings.h"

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

inline constexpr const char* kCaption = "Revororer♪";

class Astrology : public QWidget {
    Q_OBJECT

  public:
    // Start-up: the window sized to the screen, the settings, the selectors and the present
    // minute in record 0.
    explicit Astrology(const Services& services, QWidget* parent = nullptr);
    ~Astrology() override;

    const sky::Selection& selection() const { return sel_; }
    const sky::RecordStore& records() const { return store_; }
    const sky::Today& today() const { return today_; }
    const std::string& strMinu() const { return StrMinu_; }
    const sky::Settings& settings() const { return settings_; }
    // The client area that start-up recorded, in twips.
    double ae() const { return ae_; }
    double BB() const { return BB_; }
    // True once the activation (record file, start screen) has run.
    bool activated() const { return activated_; }
    // Idle until the activation paints the start screen.
    drawing::StartScreen::State startScreenState() const;
    const QImage& image() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void connectChangeOperations();
    void startUp();
    void activate();
    void frame();

    void chooseRecord(double ast);
    void requestCompatibility();
    void makeReading();

    void storeNumber(int record, int field, const QString& text);
    void storeToday(int field, const QString& text);

    Services services_;

    // Record r's label box and its five number boxes (year .. minute); r = 0 is the present.
    std::array<QLineEdit*, 7> labelBox_{};
    std::array<std::array<QLineEdit*, 5>, 7> numberBox_{};
    std::array<QPushButton*, 7> recordButton_{};
    QLabel* header_ = nullptr;
    QPushButton* compatibilityButton_ = nullptr;  // Command8
    QPushButton* reportButton_ = nullptr;         // Command7
    QComboBox* firstPartner_ = nullptr;           // Combo1
    QComboBox* secondPartner_ = nullptr;          // Combo2

    std::unique_ptr<platform::ImageSurface> surface_;
    QRect unshown_;  // what the surface changed since the reading's first chart began
    double ae_ = 0, BB_ = 0;
    sky::Settings settings_;
    sky::RecordStore store_;
    sky::Today today_;
    std::string StrMinu_;
    sky::Selection sel_;

    std::unique_ptr<drawing::StartScreen> startScreen_;
    QTimer* frameTimer_ = nullptr;
    bool activationPosted_ = false;
    bool activated_ = false;
    bool closed_ = false;
    bool recordFileUnread_ = false;  // astrodata.dat is there but could not be read
    bool StopAnim_ = false;          // a reading has started
    bool t99_ = false;               // a wheel has been drawn
};

}  // namespace revo::app
