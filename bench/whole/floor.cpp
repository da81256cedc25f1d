// The toolkit's floor: the least a Qt Widgets program does to put a window with Japanese text on
// the screen, three texts and a button, so that the font machinery and one control are loaded as
// in any program that shows text. The window is sized to the screen like Revororer♪'s and stays
// until it is asked to close.
//   bench_whole_floor [--controls]
// --controls adds the controls of Revororer♪'s window, plain, at their places and with the texts
// they first show (the grid's header, record buttons and boxes, 相性診断, the two partner
// selectors with their entries, htm文書出力): what the toolkit costs for the window's controls
// alone, without the program's drawing, records or readings.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <cstring>

#include "session/layout.h"

namespace {

using revo::session::Control;

QRect PixelsOf(const revo::session::TwipsRect& twips) {
    constexpr double kTwipsPerPixel = 15;
    return QRect(qRound(twips.left / kTwipsPerPixel), qRound(twips.top / kTwipsPerPixel),
                 qRound(twips.width / kTwipsPerPixel), qRound(twips.height / kTwipsPerPixel));
}

void AddTheProgramsControls(QWidget& window) {
    for (const Control& control : revo::session::WindowControls()) {
        const QString text = QString::fromStdString(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
            case Control::Kind::Header:
                widget = new QLabel(text, &window);
                break;
            case Control::Kind::Box:
                widget = new QLineEdit(text, &window);
                break;
            case Control::Kind::Partner: {
                auto* selector = new QComboBox(&window);
                selector->setEditable(true);
                for (int entry = 0; entry <= 6; ++entry) selector->addItem(QString::number(entry));
                selector->setEditText(text);
                widget = selector;
                break;
            }
            case Control::Kind::RecordButton:
            case Control::Kind::CompatibilityButton:
            case Control::Kind::ReportButton:
                widget = new QPushButton(text, &window);
                break;
        }
        widget->setGeometry(PixelsOf(control.place));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    // "Revororer♪ ---詳細占星術---", "今日の星回り", "花子の運勢"
    const char* const texts[] = {
        "Revororer\xe2\x99\xaa ---\xe8\xa9\xb3\xe7\xb4\xb0\xe5\x8d\xa0\xe6\x98\x9f\xe8\xa1\x93---",
        "\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xae\xe6\x98\x9f\xe5\x9b\x9e\xe3\x82\x8a",
        "\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2"};
    // Beside the controls' grid when they are there; the lower right stays the window's own.
    const int left = controls ? 400 : 10;
    int y = 10;
    for (const char* text : texts) {
        auto* label = new QLabel(QString::fromUtf8(text), &window);
        label->move(left, y);
        y += 30;
    }
    auto* button = new QPushButton(QString::fromUtf8("\xe9\x91\x91\xe5\xae\x9a"), &window);  // 鑑定
    button->move(left, y);
    if (controls) AddTheProgramsControls(window);
    window.show();
    return app.exec();
}
