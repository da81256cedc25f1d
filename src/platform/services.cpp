#include "platform/services.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <cstdlib>

#include "platform/launcher.h"

namespace revo::platform {

namespace {

// Every character of the text, a byte order mark at its start included (QString::fromUtf8
// drops that one).
QString FromUtf8(std::string_view s) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

std::string ToStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// ---- DesktopBrowser, DesktopFileManager, DialogMessageBox ----

std::string FileUrlOf(const std::string& path) {
    // Every byte but the unreserved characters and the separators is percent-encoded, so that a
    // name that is not UTF-8 keeps its bytes (the toolkit's own conversion would replace them).
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + path.size() * 3);
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~' || byte == '/') {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

namespace {

// The desktop's xdg-open as a path of the system's bytes; empty when PATH holds none.
std::string XdgOpen() {
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return launcher.isEmpty() ? std::string() : ToStd(QFile::encodeName(launcher));
}

}  // namespace

bool DesktopBrowser::open(const std::string& path) {
    const std::string encoded = FileUrlOf(path);
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(encoded), QUrl::StrictMode);
    // The desktop's xdg-open is what the toolkit would start, with the same argument. It is
    // started from the event loop, once the window has shown the reading's drawing. Without an
    // xdg-open the toolkit's own search for a browser decides at once.
    const std::string launcher = XdgOpen();
    if (launcher.empty() || !QCoreApplication::instance()) return QDesktopServices::openUrl(url);
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [launcher, encoded, url, path, report = lateFailure_] {
                           const auto tell = [path, report] {
                               if (*report) (*report)(path);
                           };
                           // xdg-open ends with a status other than 0 when it found no browser
                           // or the browser did not show the document; one that shows it may
                           // run as long as the browser's window.
                           const auto ended = [tell](bool failed) {
                               if (failed) tell();
                           };
                           if (StartLauncher(launcher, {encoded}, ended)) return;
                           // Should it not start after all, the toolkit's own search gets its
                           // turn; should that find none either, the failure is reported.
                           if (QDesktopServices::openUrl(url)) return;
                           tell();
                       });
    return true;
}

bool DesktopFileManager::showFolder(const std::string& path) {
    // The user asked for it from a menu, outside any reading: the launcher is started at once,
    // and whether it started is known when the call returns.
    const std::string encoded = FileUrlOf(path);
    const std::string launcher = XdgOpen();
    if (!launcher.empty() && StartLauncher(launcher, {encoded}, {})) return true;
    return QDesktopServices::openUrl(
        QUrl::fromEncoded(QByteArray::fromStdString(encoded), QUrl::StrictMode));
}

void DialogMessageBox::show(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok,
                    parent_);
    box.exec();
}

// ---- SystemClock, SystemRandom ----

SystemClock::SystemClock() {
    timer_.start();
}

LocalMinute SystemClock::now() const {
    const QDateTime at = QDateTime::currentDateTime();
    const QDate d = at.date();
    const QTime t = at.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute()};
}

double SystemClock::monotonicSeconds() const {
    return static_cast<double>(timer_.nsecsElapsed()) * 1e-9;
}

double SystemRandom::next() {
    // The top 53 bits as a fraction: every value is a multiple of 2^-53 below 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

// ---- CurrentFolder ----

std::string CurrentFolder() {
    // The system's own bytes: a folder whose name is not UTF-8 would not survive the toolkit's
    // text.
    std::string folder;
    if (char* cwd = ::getcwd(nullptr, 0)) {
        folder = cwd;
        std::free(cwd);
    }
    if (folder.empty() || folder.front() != '/') return {};
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace revo::platform
