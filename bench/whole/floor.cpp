// The toolkit's floor: the least a Qt Widgets program does to put a window with Japanese text on
// the screen, three texts and a button, so that the font machinery and one control are loaded as
// in any program that shows text. The window is sized to the screen like Revororer♪'s and stays
// until it is asked to close.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    // "Revororer♪ ---詳細占星術---", "今日の星回り", "花子の運勢"
    const char* const texts[] = {
        "Revororer\xe2\x99\xaa ---\xe8\xa9\xb3\xe7\xb4\xb0\xe5\x8d\xa0\xe6\x98\x9f\xe8\xa1\x93---",
        "\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xae\xe6\x98\x9f\xe5\x9b\x9e\xe3\x82\x8a",
        "\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2"};
    int y = 10;
    for (const char* text : texts) {
        auto* label = new QLabel(QString::fromUtf8(text), &window);
        label->move(10, y);
        y += 30;
    }
    auto* button = new QPushButton(QString::fromUtf8("\xe9\x91\x91\xe5\xae\x9a"), &window);  // 鑑定
    button->move(10, y);
    window.show();
    return app.exec();
}
