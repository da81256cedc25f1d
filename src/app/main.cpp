// Revororer♪: a desktop astrology program. One window; the program ends when it is closed.
#include <QApplication>

#include "app/astrology.h"
#include "platform/services.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(revo::app::kCaption));

    revo::platform::SystemClock clock;
    revo::platform::SystemRandom random;
    revo::platform::DesktopBrowser browser;
    revo::platform::DialogMessageBox messageBox;
    revo::platform::DiskFileSystem files;
    revo::platform::Cp932Codec codec;

    revo::app::Astrology window(
        {clock, random, browser, messageBox, files, codec, revo::platform::CurrentFolder()});
    window.show();
    return app.exec();
}
