// Revororer♪: a desktop astrology program. One window; the program ends when it is closed.
#include <QApplication>

#include "app/astrology.h"
#include "platform/font_warm_up.h"
#include "platform/services.h"

int main(int argc, char** argv) {
    // The fonts' configuration is read while the application connects to the display.
    revo::platform::FontWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(revo::app::kCaption));
    fonts.wait();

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
