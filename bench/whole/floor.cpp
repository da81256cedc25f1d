// The toolkit's own floor: the least a Qt Widgets program does to put one window on the screen.
// The window is sized to the screen like Revororer♪'s and stays until it is asked to close.
// With --text it also shows one line of Japanese text, so the font machinery is loaded as in
// any program that shows text.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        // "Revororer♪ ---詳細占星術---"
        auto* label = new QLabel(QString::fromUtf8("Revororer\xe2\x99\xaa ---\xe8\xa9\xb3\xe7\xb4"
                                                   "\xb0\xe5\x8d\xa0\xe6\x98\x9f\xe8\xa1\x93---"),
                                 &window);
        label->move(10, 10);
    }
    window.show();
    return app.exec();
}
