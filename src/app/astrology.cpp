#include "app/astrology.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

#include "drawing/drawing.h"
#include "platform/image_surface.h"
#include "report/report.h"
#include "store/record_file.h"
#include "store/settings_file.h"
#include "value/value.h"

namespace revo::app {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
std::string S(const QString& text) {
    return text.toStdString();
}

// Sets a box's text as the program does, showing the text from its beginning (a label wider
// than its box shows its first characters, as the user would read it).
void Show(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

// Places a control at a rectangle given in twips.
void Place(QWidget* w, int left, int top, int width, int height) {
    const auto px = [](int twips) {
        return static_cast<int>(std::lround(twips / platform::kTwipsPerPixel));
    };
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// The header of the grid: the column names 番号, 分類, 年, 月, 日, 時, 分.
const char* const kHeaderText =
    "番号\u3000\u3000分類\u3000\u3000\u3000\u3000\u3000\u3000年\u3000\u3000\u3000月\u3000\u3000日"
    "\u3000\u3000時\u3000分";

// The record buttons of records 0..6 with their captions; each sets ast = record + 1.
constexpr std::array<int, 7> kRecordButtonNumber = {10, 2, 3, 4, 5, 1, 6};
// The label boxes of records 0..6.
constexpr std::array<int, 7> kLabelBoxNumber = {1, 2, 3, 9, 10, 41, 42};
// The first of the five number boxes (year .. minute) of records 0..6.
constexpr std::array<int, 7> kFirstNumberBox = {4, 11, 16, 21, 26, 31, 36};
// The left edges of the year, month, day, hour and minute columns.
constexpr std::array<int, 5> kNumberColumnLeft = {1560, 2160, 2520, 2880, 3240};

// The largest pixel size from the font's own down to 7 at which `text` fits in `width` pixels
// (7 when none fits). A text's width grows about in proportion to the size, so one measurement
// at the font's size gives the answer or its neighbour, and the neighbours decide: each size
// measured is a font the system has to load, which costs time at start-up.
QFont HeaderFont(QFont font, const QString& text, int width) {
    constexpr int kSmallest = 7;
    const int largest = QFontInfo(font).pixelSize();
    if (largest < kSmallest) return font;
    const auto fits = [&](int px) {
        font.setPixelSize(px);
        return QFontMetrics(font).horizontalAdvance(text) <= width;
    };
    font.setPixelSize(largest);
    const int full = QFontMetrics(font).horizontalAdvance(text);
    if (full <= width) return font;
    int px =
        std::clamp(static_cast<int>(static_cast<long long>(largest) * width / std::max(full, 1)),
                   kSmallest, largest - 1);
    if (fits(px)) {
        while (px + 1 < largest && fits(px + 1)) ++px;
    } else {
        while (px > kSmallest && !fits(--px)) {
        }
    }
    font.setPixelSize(px);
    return font;
}

constexpr int RowTop(int record) {
    return 240 + 240 * record;
}

// The partners are checked when 相性診断 is pressed; a refused request must be made again.
const char* const kFirstPartnerMessage =
    "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";
const char* const kSecondPartnerMessage =
    "相性診断の2人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";

// The names a screen reader says for the record grid's columns (fields 1..5 after the label).
constexpr std::array<const char*, 5> kFieldNames = {"年", "月", "日", "時", "分"};

// A ring around the control that has the keyboard focus, in a colour that stands out on the
// dark drawing; the platform's own focus mark, inside the control, is hard to find there. It
// lies above the controls but takes no clicks, and paints only the band outside the control.
class FocusRing : public QWidget {
  public:
    static constexpr int kWidth = 2;  // pixels

    explicit FocusRing(QWidget* window) : QWidget(window) {
        setObjectName("FocusRing");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void follow(const QWidget* control) {
        if (!control) {
            hide();
            return;
        }
        setGeometry(control->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
        raise();
        show();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor amber(255, 200, 0);
        const int w = width(), h = height();
        p.fillRect(0, 0, w, kWidth, amber);
        p.fillRect(0, h - kWidth, w, kWidth, amber);
        p.fillRect(0, 0, kWidth, h, amber);
        p.fillRect(w - kWidth, 0, kWidth, h, amber);
    }
};

}  // namespace

Astrology::Astrology(const Services& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      folder_(services.folder, services.files, services.codec),
      recordFile_(folder_, services.messageBox) {
    setObjectName("astrology");
    setWindowTitle(Q(kCaption));
    // The icon of the desktop entry: the installed theme's, else the one built in.
    setWindowIcon(QIcon::fromTheme("revororer", QIcon(":/revororer.svg")));
    // The drawing is the window's own background: the image covers the whole client area, so
    // nothing needs erasing before it is copied.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // The size of the window as designed, until start-up sizes it to the screen.
    Place(this, 0, 0, 11880, 8460);

    createControls();
    nameControls();
    createChartActions();
    connectChangeOperations();
    startUp();
}

Astrology::~Astrology() {
    // The controls go with the window, moving the focus on the way; the ring must not follow.
    disconnect(focusConnection_);
}

void Astrology::createControls() {
    header_ = new QLabel(Q(kHeaderText), this);
    header_->setObjectName("Label1");
    header_->setAutoFillBackground(false);
    header_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette grey = header_->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    header_->setPalette(grey);
    Place(header_, 0, 0, 3615, 255);
    // The column names stand over their columns: the header's text is set just small enough
    // to fit its width, which the standard font of most systems would overrun.
    header_->setFont(HeaderFont(header_->font(), header_->text(), header_->width()));

    const auto makeBox = [this](int number, int left, int top, int width) {
        auto* box = new QLineEdit(QString("Text%1").arg(number), this);
        box->setObjectName(QString("Text%1").arg(number));
        box->setMaxLength(std::numeric_limits<int>::max());
        Place(box, left, top, width, 270);
        return box;
    };

    // Row by row, so that the keyboard focus follows the grid.
    for (int r = 0; r <= 6; ++r) {
        auto* button = new QPushButton(QString::number(r), this);
        button->setObjectName(QString("Command%1").arg(kRecordButtonNumber[r]));
        button->setAutoDefault(true);  // Return and Enter press it, as Space does
        Place(button, 0, RowTop(r), 495, 255);
        recordButton_[r] = button;
        connect(button, &QPushButton::clicked, this, [this, r] { chooseRecord(r); });

        labelBox_[r] = makeBox(kLabelBoxNumber[r], 480, RowTop(r), 1095);
        for (int f = 0; f < 5; ++f)
            numberBox_[r][f] = makeBox(kFirstNumberBox[r] + f, kNumberColumnLeft[f], RowTop(r),
                                       f == 0 ? 615 : 375);
    }

    compatibilityButton_ = new QPushButton(QString::fromUtf8("相性診断"), this);
    compatibilityButton_->setObjectName("Command8");
    compatibilityButton_->setAutoDefault(true);
    Place(compatibilityButton_, 0, 2040, 975, 255);
    connect(compatibilityButton_, &QPushButton::clicked, this, &Astrology::requestCompatibility);

    const auto makeSelector = [this](const char* name, int left) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setEditable(true);
        // What is typed is a choice of this time, not a new entry: the list stays 0 .. 6.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(name);
        Place(combo, left, 2040, 615, 300);
        return combo;
    };
    firstPartner_ = makeSelector("Combo1", 1080);
    secondPartner_ = makeSelector("Combo2", 1800);

    reportButton_ = new QPushButton(QString::fromUtf8("htm文書出力"), this);
    reportButton_->setObjectName("Command7");
    reportButton_->setAutoDefault(true);
    Place(reportButton_, 0, 2400, 1575, 375);
    connect(reportButton_, &QPushButton::clicked, this, &Astrology::makeReading);

    frameTimer_ = new QTimer(this);
    frameTimer_->setInterval(0);
    connect(frameTimer_, &QTimer::timeout, this, &Astrology::frame);

    focusRing_ = new FocusRing(this);
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { followFocus(now); });
}

// What a screen reader says for each control: its place in the grid or its task.
void Astrology::nameControls() {
    setAccessibleName(Q(kCaption));
    header_->setAccessibleName(QString::fromUtf8("記録の見出し"));
    for (int r = 0; r <= 6; ++r) {
        const QString record = QString::fromUtf8("記録 %1").arg(r);
        recordButton_[r]->setAccessibleName(r == 0
                                                ? QString::fromUtf8("記録 0（今日の星回り）を選ぶ")
                                                : record + QString::fromUtf8(" を選ぶ"));
        labelBox_[r]->setAccessibleName(record + QString::fromUtf8(" の分類"));
        for (int f = 0; f < 5; ++f)
            numberBox_[r][f]->setAccessibleName(record + QString::fromUtf8(" の") +
                                                QString::fromUtf8(kFieldNames[f]));
    }
    compatibilityButton_->setAccessibleName(QString::fromUtf8("相性診断"));
    compatibilityButton_->setAccessibleDescription(
        QString::fromUtf8("1人目と2人目の記録を、次のhtm文書出力で比べます"));
    // On Linux a screen reader takes a combo box's text as its name; the name is also given to
    // its text field, which is where the reader lands, and said in its description.
    const auto nameSelector = [](QComboBox* combo, const QString& name) {
        combo->setAccessibleName(name);
        combo->setAccessibleDescription(name + QString::fromUtf8("の記録の番号（0から6）"));
        combo->lineEdit()->setAccessibleName(name);
    };
    nameSelector(firstPartner_, QString::fromUtf8("相性診断の1人目"));
    nameSelector(secondPartner_, QString::fromUtf8("相性診断の2人目"));
    reportButton_->setAccessibleName(QString::fromUtf8("htm文書出力"));
    reportButton_->setAccessibleDescription(
        QString::fromUtf8("占いの結果をhtm文書に書き、ブラウザーで開きます"));
}

// The ring follows the focus among the window's controls; it hides when the focus leaves them.
void Astrology::followFocus(QWidget* focused) {
    QWidget* control = focused;
    while (control && control->parentWidget() != this) control = control->parentWidget();
    // A message box of this window is a window of its own.
    if (control && (control->isWindow() || control == focusRing_)) control = nullptr;
    static_cast<FocusRing*>(focusRing_)->follow(control);
}

// Every change of a box's text, the program's own included, runs the box's operation. The
// boxes' initial texts (their names) are set before this, so they store nothing.
void Astrology::connectChangeOperations() {
    for (int r = 1; r <= 6; ++r)
        for (int f = 1; f <= 5; ++f)
            connect(numberBox_[r][f - 1], &QLineEdit::textChanged, this,
                    [this, r, f](const QString& text) { storeNumber(r, f, text); });

    // Record 1's label box shows a setting at start-up; only what the user types there, and
    // the record file's label, become the label of record 1.
    connect(labelBox_[1], &QLineEdit::textEdited, this,
            [this](const QString& text) { store_.labels[1] = S(text); });
    for (int r = 2; r <= 6; ++r)
        connect(labelBox_[r], &QLineEdit::textChanged, this,
                [this, r](const QString& text) { store_.labels[r] = S(text); });

    for (int f = 1; f <= 5; ++f)
        connect(numberBox_[0][f - 1], &QLineEdit::textChanged, this,
                [this, f](const QString& text) { storeToday(f, text); });
}

void Astrology::createChartActions() {
    const auto add = [this](const char* name, const char* text, QKeyCombination keys,
                            std::function<void(const KeptChart&)> run) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(keys));
        action->setEnabled(false);  // until a reading has drawn a wheel
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            if (lastPlan_) run({*lastPlan_, settings_, surface_->image(), surface_->logicalSize()});
        });
        addAction(action);
        return action;
    };
    chartActions_ = {
        add("saveChart", kSaveChartText, Qt::CTRL | Qt::Key_S,
            [this](const KeptChart& chart) {
                SaveChart(this, chart, folder_, *chartDialogs_, services_.messageBox);
            }),
        add("printChart", kPrintChartText, Qt::CTRL | Qt::Key_P,
            [this](const KeptChart& chart) {
                PrintChart(this, chart, *chartDialogs_, services_.messageBox);
            }),
        add("copyChart", kCopyChartText, Qt::CTRL | Qt::Key_C, CopyChart),
    };
    // A right click on the drawing offers the window's actions.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Astrology::storeNumber(int record, int field, const QString& text) {
    store_.birthNumbers[record][field] = LeadingNumber(S(text));
}

void Astrology::storeToday(int field, const QString& text) {
    today_[field - 1] = S(text);
    if (field == 5) StrMinu_ = drawing::MinuteText(Value::text(today_[4]));
}

void Astrology::startUp() {
    // The window covers the primary screen. Its client area is made the whole screen, which is
    // what it keeps without a window manager. Under one the window is maximised, so that its
    // frame and title bar lie on the screen too; the client area is then what is left inside,
    // and the drawing follows it when that size arrives (resizeEvent). Restored, the window's
    // frame, not its client area, starts at the screen's corner, so the title bar stays on it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->size());
        move(screen->geometry().topLeft());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    ae_ = width() * platform::kTwipsPerPixel;
    BB_ = height() * platform::kTwipsPerPixel;
    surface_ = std::make_unique<platform::ImageSurface>(size(), devicePixelRatioF());
    surface_->setChangedCallback([this](const QRect& rect) {
        unshown_ |= rect;
        update(rect);
    });
    startScreen_ = std::make_unique<drawing::StartScreen>(*surface_, services_.clock,
                                                          services_.random, ae_, BB_);

    settings_ = store::LoadSettings(folder_);

    for (QComboBox* combo : {firstPartner_, secondPartner_}) {
        for (int i = 0; i <= 6; ++i) combo->addItem(QString::number(i));
    }
    firstPartner_->setCurrentIndex(1);
    secondPartner_->setCurrentIndex(0);
    sel_.firstPartner = Value::number(LeadingNumber(S(firstPartner_->currentText())));
    sel_.secondPartner = static_cast<float>(LeadingNumber(S(secondPartner_->currentText())));

    const auto shown = reading::SettingsBoxTexts(settings_);
    for (int r = 0; r < 3; ++r) Show(labelBox_[r], Q(shown[r]));

    const LocalMinute now = services_.clock.now();
    const std::array<int, 5> parts = {now.year, now.month, now.day, now.hour, now.minute};
    for (int f = 0; f < 5; ++f) Show(numberBox_[0][f], Q(PlainNumber(parts[f])));
}

void Astrology::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The activation runs once, after the window is on screen; later shows (restoring it,
    // coming back from the browser) are none.
    if (!activationPosted_) {
        activationPosted_ = true;
        QTimer::singleShot(0, this, &Astrology::activate);
    }
}

void Astrology::activate() {
    if (activated_ || closed_) return;
    activated_ = true;

    // A record file that is there but could not be read is never replaced by the grid's
    // records: the record file itself refuses every save then.
    if (auto loaded = recordFile_.load()) {
        // The labels, record 1's included, come with the store; the boxes show them.
        store_ = *loaded;
        sel_.chosenRecord = 0;
        Show(labelBox_[0], Q(reading::kTodayLabel));
        for (int r = 1; r <= 6; ++r) {
            Show(labelBox_[r], Q(loaded->labels[r]));
            for (int f = 1; f <= 5; ++f) {
                Show(numberBox_[r][f - 1], Q(SignedNumber(loaded->birthNumbers[r][f].value_or(0))));
                // The box may already have shown this text; the cell follows the box either way.
                storeNumber(r, f, numberBox_[r][f - 1]->text());
            }
        }
    }
    // The window may have been closed while the missing-file message was up.
    if (closed_) return;

    startScreen_->paint();
    lastPicture_ = Picture::StartScreen;
    if (startScreen_->twinkling()) frameTimer_->start();
}

void Astrology::frame() {
    if (closed_) {
        frameTimer_->stop();
        return;
    }
    startScreen_->frame();
    if (!startScreen_->twinkling()) frameTimer_->stop();
}

const QImage& Astrology::image() const {
    return surface_->image();
}

void Astrology::chooseRecord(double record) {
    sel_.chosenRecord = record;
}

// Both partners are checked now, so that the request the report button finds can always be
// read; a partner that is not a number requests nothing and says so.
void Astrology::requestCompatibility() {
    const std::string first = S(firstPartner_->currentText());
    if (!WholeNumber(first)) {
        services_.messageBox.show(kFirstPartnerMessage, kCaption);
        return;
    }
    const std::string second = S(secondPartner_->currentText());
    const std::optional<double> n = WholeNumber(second);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > FLT_MAX) {
        services_.messageBox.show(kSecondPartnerMessage, kCaption);
        return;
    }
    sel_.compatibilityRequested = true;
    sel_.firstPartner = Value::text(first);
    sel_.secondPartner = static_cast<float>(*n);
}

void Astrology::makeReading() {
    const sky::SkyKind kind = settings_.preciseSky ? sky::SkyKind::Precise : sky::SkyKind::Model;
    reading::PlanOutcome outcome =
        reading::PlanReading(sel_, today_, store_, settings_.zone(), kind);
    if (const auto* refusal = std::get_if<reading::Refusal>(&outcome)) {
        // Nothing was read: the state stays as it was, and the start screen goes on.
        services_.messageBox.show(refusal->message, kCaption);
        return;
    }
    lastPlan_ = std::get<reading::ReadingPlan>(std::move(outcome));
    const reading::ReadingPlan& plan = *lastPlan_;

    startScreen_->readingStarted();

    // Pass 1: the first chart.
    unshown_ = QRect();
    StrMinu_ = drawing::DrawWheel(*surface_, 1, plan, settings_);
    startScreen_->wheelDrawn();
    lastPicture_ = Picture::Wheel;
    lastPlanPasses_ = 1;
    // The first chart goes to the screen now, not after the document, the browser and the
    // save: the user sees the wheel within a frame of the click. Only the window's own painting
    // runs here; no other event is handled in the middle of the reading.
    repaint(unshown_);

    // Pass 2: the document, its file and the browser, the record file, the second chart. A
    // document that could not be written has been reported; the reading goes on.
    const std::string document = report::ComposeDocument(plan, settings_.language);
    const std::string name = report::ReportFileName(plan);
    report::WriteReport(folder_, name, document, services_.browser, services_.messageBox);
    recordFile_.save(store_);
    StrMinu_ = drawing::DrawWheel(*surface_, 2, plan, settings_);
    lastPlanPasses_ = 2;
    for (QAction* action : chartActions_) action->setEnabled(true);

    sel_.chosenRecord = plan.chosenRecordAfter;
    sel_.compatibilityRequested = false;
}

void Astrology::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    surface_->paint(painter, event->rect());
}

// The drawing area is the client area: a new size (maximised, restored, another screen) gets
// the last picture drawn afresh for it. Nothing is read or written.
void Astrology::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!surface_) return;  // the designed size, before start-up
    ae_ = width() * platform::kTwipsPerPixel;
    BB_ = height() * platform::kTwipsPerPixel;
    if (surface_->logicalSize() == event->size() &&
        surface_->devicePixelRatio() == devicePixelRatioF())
        return;
    surface_->resize(event->size(), devicePixelRatioF());
    drawLastPicture();
}

void Astrology::drawLastPicture() {
    switch (lastPicture_) {
        case Picture::Wheel:
            // The passes the reading has drawn so far, as it drew them; StrMinu stays as the
            // reading left it.
            for (int pass = 1; pass <= lastPlanPasses_; ++pass)
                drawing::DrawWheel(*surface_, pass, *lastPlan_, settings_);
            break;
        case Picture::StartScreen:
            startScreen_->resize(ae_, BB_);
            break;
        case Picture::Nothing:
            startScreen_->resize(ae_, BB_);  // kept for its paint at the activation
            break;
    }
}

void Astrology::closeEvent(QCloseEvent* event) {
    // The program ends at once, also during the start screen; nothing is saved.
    closed_ = true;
    frameTimer_->stop();
    event->accept();
}

}  // namespace revo::app
