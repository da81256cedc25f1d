#include "app/astrology.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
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

const char* const kRecordFileKeptMessage =
    "astrodata.datを読み込めなかったため、上書きしないよう記録は保存していません。"
    "ファイルを確かめてから、プログラムを起動し直してください。";

const char* const kSecondPartnerMessage = "相性診断の2人目の番号に数値を入力してください。";

}  // namespace

Astrology::Astrology(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName("astrology");
    setWindowTitle(Q(kCaption));
    // The drawing is the window's own background: the image covers the whole client area, so
    // nothing needs erasing before it is copied.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // The size of the window as designed, until start-up sizes it to the screen.
    Place(this, 0, 0, 11880, 8460);

    createControls();
    connectChangeOperations();
    startUp();
}

Astrology::~Astrology() = default;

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
        Place(button, 0, RowTop(r), 495, 255);
        recordButton_[r] = button;
        connect(button, &QPushButton::clicked, this, [this, r] { chooseRecord(r + 1); });

        labelBox_[r] = makeBox(kLabelBoxNumber[r], 480, RowTop(r), 1095);
        for (int f = 0; f < 5; ++f)
            numberBox_[r][f] = makeBox(kFirstNumberBox[r] + f, kNumberColumnLeft[f], RowTop(r),
                                       f == 0 ? 615 : 375);
    }

    compatibilityButton_ = new QPushButton(QString::fromUtf8("相性診断"), this);
    compatibilityButton_->setObjectName("Command8");
    Place(compatibilityButton_, 0, 2040, 975, 255);
    connect(compatibilityButton_, &QPushButton::clicked, this, &Astrology::requestCompatibility);

    const auto makeSelector = [this](const char* name, int left) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setEditable(true);
        combo->setEditText(name);
        Place(combo, left, 2040, 615, 300);
        return combo;
    };
    firstPartner_ = makeSelector("Combo1", 1080);
    secondPartner_ = makeSelector("Combo2", 1800);

    reportButton_ = new QPushButton(QString::fromUtf8("htm文書出力"), this);
    reportButton_->setObjectName("Command7");
    Place(reportButton_, 0, 2400, 1575, 375);
    connect(reportButton_, &QPushButton::clicked, this, &Astrology::makeReading);

    frameTimer_ = new QTimer(this);
    frameTimer_->setInterval(0);
    connect(frameTimer_, &QTimer::timeout, this, &Astrology::frame);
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
            [this](const QString& text) { store_.RecordLabel[1] = S(text); });
    for (int r = 2; r <= 6; ++r)
        connect(labelBox_[r], &QLineEdit::textChanged, this,
                [this, r](const QString& text) { store_.RecordLabel[r] = S(text); });

    for (int f = 1; f <= 5; ++f)
        connect(numberBox_[0][f - 1], &QLineEdit::textChanged, this,
                [this, f](const QString& text) { storeToday(f, text); });
}

void Astrology::storeNumber(int record, int field, const QString& text) {
    store_.BirthData[record][field] = LeadingNumber(S(text));
}

void Astrology::storeToday(int field, const QString& text) {
    today_[field - 1] = S(text);
    if (field == 5) StrMinu_ = drawing::MinuteText(Value::text(today_[4]));
}

void Astrology::startUp() {
    // The window covers the primary screen; its client area is the drawing area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
    ae_ = width() * platform::kTwipsPerPixel;
    BB_ = height() * platform::kTwipsPerPixel;
    surface_ = std::make_unique<platform::ImageSurface>(size(), devicePixelRatioF());
    surface_->setChangedCallback([this](const QRect& rect) {
        unshown_ |= rect;
        update(rect);
    });

    settings_ = store::LoadSettings(services_.folder, services_.files, services_.codec);

    for (QComboBox* combo : {firstPartner_, secondPartner_}) {
        for (int i = 0; i <= 6; ++i) combo->addItem(QString::number(i));
    }
    firstPartner_->setCurrentIndex(1);
    secondPartner_->setCurrentIndex(0);
    sel_.ast1 = Value::number(LeadingNumber(S(firstPartner_->currentText())));
    sel_.ast2 = static_cast<float>(LeadingNumber(S(secondPartner_->currentText())));

    const auto shown = sky::SettingsBoxTexts(settings_);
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

    auto loaded = store::LoadRecords(services_.folder, services_.files, services_.codec,
                                     services_.messageBox);
    if (!loaded) {
        // A record file that is there but could not be read must not be replaced by the
        // grid's records at the next reading: that would lose every record it holds.
        recordFileUnread_ = services_.files.hasExactName(services_.folder, store::kRecordFileName);
    } else {
        // The labels, record 1's included, come with the store; the boxes show them.
        store_ = *loaded;
        sel_.ast = 1;
        Show(labelBox_[0], Q(sky::kTodayLabel));
        for (int r = 1; r <= 6; ++r) {
            Show(labelBox_[r], Q(loaded->RecordLabel[r]));
            for (int f = 1; f <= 5; ++f) {
                Show(numberBox_[r][f - 1], Q(SignedNumber(loaded->BirthData[r][f].value_or(0))));
                // The box may already have shown this text; the cell follows the box either way.
                storeNumber(r, f, numberBox_[r][f - 1]->text());
            }
        }
    }
    // The window may have been closed while the missing-file message was up.
    if (closed_) return;

    startScreen_ = std::make_unique<drawing::StartScreen>(*surface_, services_.clock,
                                                          services_.random, ae_, BB_, settings_);
    if (t99_) startScreen_->wheelDrawn();
    startScreen_->paint();
    if (StopAnim_) startScreen_->stop();
    if (startScreen_->state() != drawing::StartScreen::State::Ended) frameTimer_->start();
}

void Astrology::frame() {
    if (!startScreen_ || closed_) {
        frameTimer_->stop();
        return;
    }
    startScreen_->frame();
    if (startScreen_->state() == drawing::StartScreen::State::Ended) frameTimer_->stop();
}

drawing::StartScreen::State Astrology::startScreenState() const {
    return startScreen_ ? startScreen_->state() : drawing::StartScreen::State::Idle;
}

const QImage& Astrology::image() const {
    return surface_->image();
}

void Astrology::chooseRecord(double ast) {
    sel_.ast = ast;
}

void Astrology::requestCompatibility() {
    const std::string second = S(secondPartner_->currentText());
    const std::optional<double> n = WholeNumber(second);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > FLT_MAX) {
        services_.messageBox.show(kSecondPartnerMessage, kCaption);
        return;
    }
    sel_.ast0 = 1;
    sel_.ast1 = Value::text(S(firstPartner_->currentText()));
    sel_.ast2 = static_cast<float>(*n);
}

void Astrology::makeReading() {
    const sky::SkyKind kind = settings_.precise ? sky::SkyKind::Precise : sky::SkyKind::Model;
    const sky::PlanOutcome outcome = sky::PlanReading(sel_, today_, store_, settings_.zone(), kind);
    if (const auto* refusal = std::get_if<sky::Refusal>(&outcome)) {
        // Nothing was read: the state stays as it was, and the start screen goes on.
        services_.messageBox.show(refusal->message, kCaption);
        return;
    }
    const sky::ReadingPlan& plan = std::get<sky::ReadingPlan>(outcome);

    StopAnim_ = true;
    if (startScreen_) startScreen_->stop();

    // Pass 1: the first chart.
    unshown_ = QRect();
    StrMinu_ = drawing::DrawWheel(*surface_, 1, plan, settings_);
    t99_ = true;
    if (startScreen_) startScreen_->wheelDrawn();
    // The first chart goes to the screen now, not after the document, the browser and the
    // save: the user sees the wheel within a frame of the click. Only the window's own painting
    // runs here; no other event is handled in the middle of the reading.
    repaint(unshown_);

    // Pass 2: the document, its file and the browser, the record file, the second chart. A
    // document that could not be written has been reported; the reading goes on.
    const std::string document = report::ComposeDocument(plan, settings_.je);
    const std::string name = report::ReportFileName(plan);
    report::WriteReport(services_.folder, name, document, services_.files, services_.codec,
                        services_.browser, services_.messageBox);
    if (recordFileUnread_)
        services_.messageBox.show(kRecordFileKeptMessage, kCaption);
    else
        store::SaveRecords(services_.folder, store_, services_.files, services_.codec,
                           services_.messageBox);
    StrMinu_ = drawing::DrawWheel(*surface_, 2, plan, settings_);

    sel_.ast = plan.astAfter;
    sel_.ast0 = 0;
}

void Astrology::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    surface_->paint(painter, event->rect());
}

void Astrology::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (surface_ && surface_->logicalSize() != event->size())
        surface_->resize(event->size(), devicePixelRatioF());
}

void Astrology::closeEvent(QCloseEvent* event) {
    // The program ends at once, also during the start screen; nothing is saved.
    closed_ = true;
    frameTimer_->stop();
    event->accept();
}

}  // namespace revo::app
