#include "app/astrology.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRawFont>
#include <QResizeEvent>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "app/settings_dialog.h"
#include "platform/image_surface.h"
#include "platform/window_surface.h"
#include "session/layout.h"
#include "sky/precise.h"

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
void Place(QWidget* w, const session::TwipsRect& place) {
    const auto px = [](double twips) {
        return static_cast<int>(std::lround(twips / platform::kTwipsPerPixel));
    };
    w->setGeometry(px(place.left), px(place.top), px(place.width), px(place.height));
}

// The width of `runs` (a text laid out once) with each of its faces at `px` pixels, as their
// glyphs advance there; -1 where a face cannot tell.
int WidthOfRunsAt(const QList<QGlyphRun>& runs, int px) {
    qreal width = 0;
    for (const QGlyphRun& run : runs) {
        QRawFont face = run.rawFont();
        if (!face.isValid()) return -1;
        face.setPixelSize(px);
        for (const QPointF& advance : face.advancesForGlyphIndexes(run.glyphIndexes()))
            width += advance.x();
    }
    return qRound(width);
}

}  // namespace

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

    // Every size measured through a font is a font the system has to find and load, fallbacks
    // included, which costs time at start-up. So the text is laid out once, at the font's own
    // size, and its width at the smaller sizes read from the same faces; only the size chosen is
    // loaded as a font (the header needs it anyway) and measured. Where the faces' widths do
    // not agree with that measurement, the sizes are measured one by one.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = line.isValid() ? layout.glyphRuns() : QList<QGlyphRun>();
    if (!runs.isEmpty() && WidthOfRunsAt(runs, largest) == full) {
        int px = largest - 1;
        int predicted = WidthOfRunsAt(runs, px);
        while (px > kSmallest && predicted > width) predicted = WidthOfRunsAt(runs, --px);
        font.setPixelSize(px);
        const int measured = QFontMetrics(font).horizontalAdvance(text);
        if (measured == predicted && (measured <= width || px == kSmallest)) return font;
    }

    // A text's width grows about in proportion to the size, so one measurement at the font's
    // size gives the answer or its neighbour, and the neighbours decide.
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

namespace {

// The window states in which the window manager, not the window, decides the frame.
constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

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

QRect FrameOnScreen(const QRect& frame, const QRect& available) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (fitted.right() > available.right()) fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left()) fitted.moveLeft(available.left());
    if (fitted.top() < available.top()) fitted.moveTop(available.top());
    return fitted;
}

QString RecordButtonName(int record) {
    return Q(session::RecordButtonControlName(record));
}

QString BoxName(session::Box box) {
    return Q(session::BoxControlName(box));
}

QString PartnerName(session::Partner partner) {
    return Q(session::PartnerControlName(partner));
}

Astrology::Astrology(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName("astrology");
    setWindowTitle(Q(kCaption));
    // The icon of the desktop entry, built in.
    setWindowIcon(ProgramIcon());
    // The drawing is the window's own background: it covers the whole client area, so nothing
    // needs erasing before it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // The size of the window as designed, until it is made to cover the screen.
    Place(this, {0, 0, 11880, 8460});

    createDrawingArea();
    createHeader();
    createGrid();
    createReadingControls();
    nameControls();
    createChartActions();
    createSettingsAction();
    coverTheScreen();

    session::View& view = *this;
    session_ = std::make_unique<session::Session>(
        session::Ports{services_.clock, services_.random, services_.browser, services_.fileManager,
                       services_.files, services_.codec, services_.folder, *surface_,
                       services_.ownDataFolder, services_.japaneseUser},
        view, width() * platform::kTwipsPerPixel, height() * platform::kTwipsPerPixel);
    connectChangeOperations();
    connectEndOfDesktopSession();
}

Astrology::~Astrology() {
    // The controls go with the window, moving the focus on the way; the ring must not follow.
    disconnect(focusConnection_);
}

// The window paints its drawing itself; this child, under every control and as large as the
// client area, stands for it in the accessibility tree as an image with a name and a
// description. It paints nothing and takes no clicks (the window's right-click menu stays the
// drawing's) and no focus.
void Astrology::createDrawingArea() {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (className != QLatin1String("QWidget") || !object || !object->isWidgetType() ||
                    object->objectName() != QLatin1String(kDrawingAreaName))
                    return nullptr;
                return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
            });
        return true;
    }();
    (void)factoryInstalled;
    drawingArea_ = new QWidget(this);
    drawingArea_->setObjectName(kDrawingAreaName);
    drawingArea_->setAttribute(Qt::WA_TransparentForMouseEvents);
    drawingArea_->setFocusPolicy(Qt::NoFocus);
    drawingArea_->setGeometry(rect());
}

// The header of the grid, in the system's grey-text colour over the drawing.
void Astrology::createHeader() {
    const session::Control& header = session::ControlOfKind(session::Control::Kind::Header);
    header_ = new QLabel(Q(header.text), this);
    header_->setObjectName(Q(header.name));
    header_->setAutoFillBackground(false);
    header_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette grey = header_->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    header_->setPalette(grey);
    Place(header_, header.place);
    // The column names stand over their columns: the header's text is set just small enough
    // to fit its width, which the standard font of most systems would overrun.
    header_->setFont(HeaderFont(header_->font(), header_->text(), header_->width()));
}

// The seven records, row by row, so that the keyboard focus follows the grid: the record's
// button, its label box and its five number boxes. Each box first shows its own object name,
// until start-up or the record file replaces it.
void Astrology::createGrid() {
    const auto makeBox = [this](session::Box b) {
        const session::Control& control = session::BoxControl(b);
        auto* box = new QLineEdit(Q(control.text), this);
        box->setObjectName(Q(control.name));
        box->setMaxLength(std::numeric_limits<int>::max());
        Place(box, control.place);
        return box;
    };
    for (int r = 0; r <= 6; ++r) {
        const session::Control& control = session::RecordButtonControl(r);
        auto* button = new QPushButton(Q(control.text), this);
        button->setObjectName(Q(control.name));
        button->setAutoDefault(true);  // Return and Enter press it, as Space does
        Place(button, control.place);
        recordButton_[r] = button;
        connect(button, &QPushButton::clicked, this,
                [this, r] { session_->recordButtonPressed(r); });

        labelBox_[r] = makeBox({r, reading::kLabel});
        for (int f = 0; f < 5; ++f)
            numberBox_[r][f] = makeBox({r, static_cast<reading::Field>(f + 1)});
    }
}

// 相性診断 with its two selectors, and htm文書出力; the frame timer of the start screen; the
// ring of the keyboard focus.
void Astrology::createReadingControls() {
    const session::Control& compatibility =
        session::ControlOfKind(session::Control::Kind::CompatibilityButton);
    compatibilityButton_ = new QPushButton(Q(compatibility.text), this);
    compatibilityButton_->setObjectName(Q(compatibility.name));
    compatibilityButton_->setAutoDefault(true);
    Place(compatibilityButton_, compatibility.place);
    connect(compatibilityButton_, &QPushButton::clicked, this, [this] {
        session_->compatibilityPressed(S(firstPartner_->currentText()),
                                       S(secondPartner_->currentText()));
    });

    const auto makeSelector = [this](session::Partner partner) {
        const session::Control& control = session::PartnerControl(partner);
        auto* combo = new QComboBox(this);
        combo->setObjectName(Q(control.name));
        combo->setEditable(true);
        // What is typed is a choice of this time, not a new entry: the list stays 0 .. 6.
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (int i = 0; i <= 6; ++i) combo->addItem(QString::number(i));
        Place(combo, control.place);
        return combo;
    };
    firstPartner_ = makeSelector(session::Partner::First);
    secondPartner_ = makeSelector(session::Partner::Second);

    const session::Control& report = session::ControlOfKind(session::Control::Kind::ReportButton);
    reportButton_ = new QPushButton(Q(report.text), this);
    reportButton_->setObjectName(Q(report.name));
    reportButton_->setAutoDefault(true);
    Place(reportButton_, report.place);
    connect(reportButton_, &QPushButton::clicked, this, [this] { session_->reportPressed(); });

    // The window manager's frame may change after its last new place or size, without an event
    // of its own: the watch also looks again every 50 ms, twenty times.
    restoreWatch_ = new QTimer(this);
    restoreWatch_->setInterval(50);
    connect(restoreWatch_, &QTimer::timeout, this, [this] {
        fitRestoredFrame();
        if (++restoreLooks_ >= 20) restoreWatch_->stop();
    });

    // The twinkling's frames, one a screen refresh (startFrameTimer).
    frameTimer_ = new QTimer(this);
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, [this] { session_->frame(); });

    focusRing_ = new FocusRing(this);
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { followFocus(now); });
}

// What a screen reader says for each control: its place in the grid or its task.
void Astrology::nameControls() {
    setAccessibleName(Q(kCaption));
    const auto name = [](QWidget* widget, const session::Control& control) {
        widget->setAccessibleName(Q(control.accessibleName));
        if (!control.accessibleDescription.empty())
            widget->setAccessibleDescription(Q(control.accessibleDescription));
    };
    name(header_, session::ControlOfKind(session::Control::Kind::Header));
    for (int r = 0; r <= 6; ++r) {
        name(recordButton_[r], session::RecordButtonControl(r));
        name(labelBox_[r], session::BoxControl({r, reading::kLabel}));
        for (int f = 0; f < 5; ++f)
            name(numberBox_[r][f], session::BoxControl({r, static_cast<reading::Field>(f + 1)}));
    }
    name(compatibilityButton_, session::ControlOfKind(session::Control::Kind::CompatibilityButton));
    // On Linux a screen reader takes a combo box's text as its name; the name is also given to
    // its text field, which is where the reader lands, and said in its description.
    for (const session::Partner partner : {session::Partner::First, session::Partner::Second}) {
        const session::Control& control = session::PartnerControl(partner);
        name(selector(partner), control);
        selector(partner)->lineEdit()->setAccessibleName(Q(control.accessibleName));
    }
    name(reportButton_, session::ControlOfKind(session::Control::Kind::ReportButton));
}

// The ring follows the focus among the window's controls; it hides when the focus leaves them.
void Astrology::followFocus(QWidget* focused) {
    QWidget* control = focused;
    while (control && control->parentWidget() != this) control = control->parentWidget();
    // A message box of this window is a window of its own.
    if (control && (control->isWindow() || control == focusRing_)) control = nullptr;
    static_cast<FocusRing*>(focusRing_)->follow(control);
}

// Every change of a box's text, the program's own included, every edit the user makes and the
// end of each edit go to the session, which knows what each box stores.
void Astrology::connectChangeOperations() {
    for (int r = 0; r <= 6; ++r)
        for (int f = reading::kLabel; f <= reading::kMinute; ++f) {
            const session::Box b{r, static_cast<reading::Field>(f)};
            connect(box(b), &QLineEdit::textChanged, this,
                    [this, b](const QString& text) { session_->boxChanged(b, S(text)); });
            connect(box(b), &QLineEdit::textEdited, this,
                    [this, b](const QString& text) { session_->boxEdited(b, S(text)); });
            // Return, or the focus leaving the box.
            connect(box(b), &QLineEdit::editingFinished, this,
                    [this, b] { session_->boxCommitted(b, S(box(b)->text())); });
        }
}

// The desktop's log-off or shutdown: edited records are saved before it goes on, or the user
// decides to go without them; いいえ cancels it. The window stays: another program may still
// cancel the log-off, and a close that follows asks nothing more.
void Astrology::connectEndOfDesktopSession() {
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        endingSession_ = &manager;
        const bool mayEnd = session_->keepRecordsBeforeLeaving();
        endingSession_ = nullptr;
        if (!mayEnd) manager.cancel();
    });
#endif
}

void Astrology::createChartActions() {
    // The session's table: the actions' order, names, texts and keys.
    for (const session::ChartAction& chartAction : session::ChartActions()) {
        auto* action = new QAction(QString::fromUtf8(chartAction.text), this);
        action->setObjectName(chartAction.name);
        action->setShortcut(QKeySequence(
            QKeyCombination(Qt::CTRL, static_cast<Qt::Key>(Qt::Key_A + (chartAction.key - 'A')))));
        action->setEnabled(false);  // until a reading has drawn a wheel
        connect(action, &QAction::triggered, this,
                [this, kind = chartAction.kind] { runChartAction(kind); });
        addAction(action);
        chartActions_.push_back(action);
    }

    // Where the documents, the record file and the kept charts are: the program folder, which
    // a start from the menu keeps out of sight. Open before any reading too.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    auto* openFolder = new QAction(QString::fromUtf8(kOpenFolderText), this);
    openFolder->setObjectName(kOpenFolderName);
    connect(openFolder, &QAction::triggered, this, [this] { session_->openFolderPressed(); });
    addAction(openFolder);

    // A right click on the drawing offers the window's actions.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Astrology::runChartAction(session::ChartAction::Kind kind) {
    const auto& plan = session_->lastReading();
    if (!plan) return;
    const KeptChart chart{*plan, session_->lastReadingSettings(), [this] { return picture(); },
                          size()};
    switch (kind) {
        case session::ChartAction::Kind::Save:
            SaveChart(this, chart, session_->folder(), *chartDialogs_, services_.messageBox);
            break;
        case session::ChartAction::Kind::Print:
            PrintChart(this, chart, session_->folder(), *chartDialogs_, services_.messageBox);
            break;
        case session::ChartAction::Kind::Copy:
            CopyChart(chart, session_->folder(), services_.messageBox);
            break;
    }
}

// 設定… last, after フォルダーを開く; its keys work anywhere in the window.
void Astrology::createSettingsAction() {
    auto* action = new QAction(QString::fromUtf8(kSettingsText), this);
    action->setObjectName(kSettingsActionName);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, &Astrology::openSettings);
    addAction(action);
}

void Astrology::openSettings() {
    SettingsDialog dialog(
        reading::ChoiceOf(session_->settings()), sky::PreciseSkyAvailable(),
        [this](const reading::SettingsChoice& choice) { return session_->applySettings(choice); },
        this);
    dialog.exec();
}

// The window covers the primary screen. Its client area is made the whole screen, which is what
// it keeps without a window manager. Under one the window is maximised, so that its frame and
// title bar lie on the screen too; the client area is then what is left inside, and the drawing
// follows it when that size arrives (resizeEvent). Restored, the window's frame, not its client
// area, starts at the screen's corner, so the title bar stays on it.
void Astrology::coverTheScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->size());
        move(screen->geometry().topLeft());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    surface_ = std::make_unique<platform::WindowSurface>(size());
    gradients_ = std::make_unique<platform::GradientColumns>();
    // What one turn of the event loop draws (a frame of the twinkling, the activation's start
    // screen) goes to the screen in one paint.
    surface_->setFirstChangeCallback([this] {
        QMetaObject::invokeMethod(
            this, [this] { putChangesOnScreen(); }, Qt::QueuedConnection);
    });
}

QLineEdit* Astrology::box(session::Box b) const {
    const auto r = static_cast<std::size_t>(b.record);
    return b.field == reading::kLabel ? labelBox_.at(r)
                                      : numberBox_.at(r).at(static_cast<std::size_t>(b.field - 1));
}

QComboBox* Astrology::selector(session::Partner partner) const {
    return partner == session::Partner::First ? firstPartner_ : secondPartner_;
}

QImage Astrology::picture() const {
    platform::ImageSurface surface(size(), devicePixelRatioF());
    session_->drawPicture(surface);
    return surface.image();
}

void Astrology::putChangesOnScreen() {
    const QRegion changed = surface_->takeChanged();
    if (!changed.isEmpty()) update(changed);
}

// ---- what the session asks of the window ----

void Astrology::setBoxText(session::Box b, const std::string& text) {
    Show(box(b), Q(text));
}

void Astrology::setPartnerText(session::Partner partner, const std::string& text) {
    QComboBox* combo = selector(partner);
    const int entry = combo->findText(Q(text));
    if (entry >= 0) combo->setCurrentIndex(entry);
    combo->setEditText(Q(text));
}

void Astrology::showNotice(const std::string& text) {
    services_.messageBox.show(text, kCaption);
}

// はい and いいえ are Qt's own words for its buttons, in the system's language.
bool Astrology::askYesNo(const std::string& text) {
#ifndef QT_NO_SESSIONMANAGER
    if (endingSession_ && !endingSession_->allowsInteraction()) return true;
#endif
    QMessageBox question(QMessageBox::Warning, Q(kCaption), Q(text),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    const bool yes = question.exec() == QMessageBox::Yes;
#ifndef QT_NO_SESSIONMANAGER
    if (endingSession_) endingSession_->release();
#endif
    return yes;
}

// Only the window's own painting runs here; no other event is handled in the middle of a
// reading.
void Astrology::repaint(const session::TwipsRect& area) {
    const auto px = [](double twips) { return twips / platform::kTwipsPerPixel; };
    const int left = static_cast<int>(std::floor(px(area.left)));
    const int top = static_cast<int>(std::floor(px(area.top)));
    const int right = static_cast<int>(std::ceil(px(area.left + area.width)));
    const int bottom = static_cast<int>(std::ceil(px(area.top + area.height)));
    putChangesOnScreen();
    QWidget::repaint(QRect(left, top, right - left, bottom - top));
}

// A frame for each picture the screen shows: the interval of its refresh, rounded up, so that
// no two frames fall into one refresh.
void Astrology::startFrameTimer() {
    constexpr double kUsualRefresh = 60;
    const QScreen* on = screen();
    double hertz = on ? on->refreshRate() : kUsualRefresh;
    if (!(hertz >= 20 && hertz <= 500)) hertz = kUsualRefresh;
    frameTimer_->start(static_cast<int>(std::ceil(1000 / hertz)));
}

void Astrology::stopFrameTimer() {
    frameTimer_->stop();
}

void Astrology::enableChartActions() {
    for (QAction* action : chartActions_) action->setEnabled(true);
}

void Astrology::describeDrawing(const std::string& name, const std::string& description) {
    drawingArea_->setAccessibleName(Q(name));
    drawingArea_->setAccessibleDescription(Q(description));
}

// ---- the window's events ----

void Astrology::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The activation runs once, after the window is on screen.
    if (!activationPosted_) {
        activationPosted_ = true;
        QTimer::singleShot(0, this, [this] { session_->activate(); });
    }
}

// The controls that paint over the drawing, as they are placed now (the event filter forgets
// it when one of them moves, changes its size, shows or hides). The drawing area stands for the
// drawing and paints nothing.
const QRegion& Astrology::underControls() {
    if (!underControlsKnown_) {
        underControls_ = QRegion();
        for (QObject* object : children()) {
            if (!object->isWidgetType() || object == drawingArea_) continue;
            const auto* child = static_cast<const QWidget*>(object);
            if (child->isWindow() || child->isHidden()) continue;
            underControls_ += child->geometry();
        }
        underControlsKnown_ = true;
    }
    return underControls_;
}

// The whole picture as the session draws it, where the painter's clip lets it.
void Astrology::drawPicture(QPainter& painter, const QRegion& region) {
    platform::ExactPainterSurface surface(painter, size(), devicePixelRatioF(),
                                          region.boundingRect(), gradients_.get());
    session_->drawPicture(surface);
}

// The backing store keeps what the window painted last. Where it holds the picture, what the
// session drew since then is drawn over it; where it cannot hold it, the whole picture is drawn
// for the region: a new backing store (the first show, a new size or device pixel ratio), and
// under the controls, whose pixels are there (the window is painted under them again whenever
// one of them is, as none of them is opaque). An expose of the window only copies the backing
// store to the screen. A grab or render paints on another device: the whole picture.
void Astrology::paintEvent(QPaintEvent* event) {
    if (!session_) return;
    QPainter painter(this);
    const QRegion region = event->region() & rect();
    QBackingStore* store = backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    if (!store || !engine || engine->paintDevice() != store->paintDevice()) {
        drawPicture(painter, region);
        return;
    }
    if (size() != paintedSize_ || devicePixelRatioF() != paintedRatio_) {
        heldPicture_ = QRegion();
        paintedSize_ = size();
        paintedRatio_ = devicePixelRatioF();
    }
    const QRegion under = underControls() & rect();
    const QRegion pending = surface_->pendingArea();
    QRegion fresh = region - (heldPicture_ - under);
    if (!surface_->pendingKept()) fresh += region & pending;
    if (surface_->hasPending() && surface_->pendingKept() && (region - fresh).intersects(pending)) {
        platform::ExactPainterSurface target(painter, size(), devicePixelRatioF(),
                                             (region & pending).boundingRect(), gradients_.get());
        // On a backing store in memory the stars go straight into its pixels: the painter,
        // cut to the frame's many tiles, is left the texts.
        QPaintDevice* device = store->paintDevice();
        if (device->devType() == QInternal::Image &&
            painter.deviceTransform() ==
                QTransform::fromScale(devicePixelRatioF(), devicePixelRatioF()))
            target.writeStraightInto(*static_cast<QImage*>(device), region);
        surface_->replayPending(target);
    }
    if (!fresh.isEmpty()) {
        painter.save();
        painter.setClipRegion(fresh, Qt::IntersectClip);
        drawPicture(painter, fresh);
        painter.restore();
    }
    // What is pending outside this region is drawn afresh when its own paint comes.
    heldPicture_ = ((heldPicture_ | region) - under) - (pending - region);
    surface_->paintDone();
}

// The drawing area is the client area: a new size (maximised, restored, another screen) gets a
// fresh surface, on which the session draws the last picture again.
void Astrology::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (drawingArea_) drawingArea_->setGeometry(rect());
    if (restoreWatch_ && restoreWatch_->isActive()) fitRestoredFrame();
    if (!session_) return;  // the designed size, before start-up
    if (surface_->logicalSize() == event->size()) return;
    surface_->resize(event->size());
    heldPicture_ = QRegion();
    session_->resized(width() * platform::kTwipsPerPixel, height() * platform::kTwipsPerPixel);
}

void Astrology::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (restoreWatch_ && restoreWatch_->isActive()) fitRestoredFrame();
}

// Restored from maximised, a window manager gives the window back the size it was made at: a
// client area as large as the screen, with the frame around it running off the screen. For a
// second after the window leaves the maximised state, each new place and size it gets (the
// window manager's come in their own time) and the frame as it is drawn then are made to fit
// the screen's available area. After that the user may place the window as they like.
void Astrology::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (!(old & Qt::WindowMaximized) || (windowState() & kNotNormal)) return;
    restoreLooks_ = 0;
    restoreWatch_->start();
    QTimer::singleShot(0, this, [this] { fitRestoredFrame(); });
}

void Astrology::fitRestoredFrame() {
    const QScreen* on = screen();
    const QWindow* window = windowHandle();
    if (!on || !window || (windowState() & kNotNormal)) return;
    // The frame as the window manager draws it now: it may draw another frame around a
    // maximised window, and the widget's own record of the frame lags behind.
    const QMargins margins = window->frameMargins();
    const QRect client = geometry();
    const QRect frame = client.marginsAdded(margins);
    const QRect fitted = FrameOnScreen(frame, on->availableGeometry());
    if (fitted == frame) return;
    // The frame's own width and height stay; the client area takes what is left.
    setGeometry(fitted.marginsRemoved(margins));
}

// The controls are watched for a new place, size or visibility: the backing store there holds
// their pixels, not the picture, until the picture is drawn there afresh.
void Astrology::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
    underControlsKnown_ = false;
}

bool Astrology::eventFilter(QObject* watched, QEvent* event) {
    if (watched->isWidgetType() && watched != drawingArea_ && watched->parent() == this) {
        const auto* child = static_cast<const QWidget*>(watched);
        if (!child->isWindow()) {
            switch (event->type()) {
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::Show:
                case QEvent::Hide:
                    underControlsKnown_ = false;
                    break;
                default:
                    break;
            }
            switch (event->type()) {
                case QEvent::Move:
                    heldPicture_ -= QRect(static_cast<QMoveEvent*>(event)->oldPos(), child->size());
                    heldPicture_ -= child->geometry();
                    break;
                case QEvent::Resize:
                    heldPicture_ -=
                        QRect(child->pos(), static_cast<QResizeEvent*>(event)->oldSize());
                    heldPicture_ -= child->geometry();
                    break;
                case QEvent::Show:
                case QEvent::Hide:
                    heldPicture_ -= child->geometry();
                    break;
                default:
                    break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The close box, the window manager's close, or the end of the desktop's session: edited
// records are saved first, and the window stays when the user chooses to go back to it.
void Astrology::closeEvent(QCloseEvent* event) {
    if (session_->closeRequested()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace revo::app
