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

    const std::string folder = revo::platform::CurrentFolder();

    // One program per folder: a second one would save its own, older records over the first
    // one's. It says so and ends without reading or writing anything.
    revo::platform::FolderLock lock(folder);
    if (lock.take() == revo::platform::FolderLock::Result::TakenByAnother) {
        messageBox.show(revo::app::FolderInUseMessage(folder), revo::app::kCaption);
        return 1;
    }

    revo::app::Astrology window({clock, random, browser, messageBox, files, codec, folder});
    window.show();
    return app.exec();
}
