#include "platform/services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QUrl>
#include <cerrno>

namespace revo::platform {

namespace {

// ICU's name for code page 932; plain Shift_JIS lacks the NEC and IBM extensions.
constexpr const char* kCp932 = "windows-31j";
constexpr auto kStateless = QStringConverter::Flag::Stateless;

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string ToStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// ---- Cp932Codec ----

std::string Cp932Codec::decode(std::string_view cp932) {
    // The decoder keeps a lead byte at the very end waiting for its trail byte, even when told
    // to be stateless; a line feed (never a trail byte) after the text makes it give that byte
    // back as a bad character instead of dropping it.
    QByteArray bytes(cp932.data(), static_cast<qsizetype>(cp932.size()));
    bytes.append('\n');
    QStringDecoder decoder(kCp932, kStateless);
    QString text = decoder.decode(bytes);
    if (text.endsWith(u'\n')) text.chop(1);
    return ToStd(text.toUtf8());
}

std::string Cp932Codec::encode(std::string_view utf8) {
    const QString text = FromUtf8(utf8);
    QStringEncoder encoder(kCp932, kStateless);
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError()) return ToStd(whole);

    // Some character has no CP932 form: go character by character (a surrogate pair is one
    // character) and write those as numeric character references.
    std::string out;
    out.reserve(static_cast<std::size_t>(whole.size()) + 16);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        char32_t codePoint = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        // A new encoder for each: resetState() does not clear the error.
        QStringEncoder one(kCp932, kStateless);
        const QByteArray bytes = one.encode(QStringView(text).sliced(i, length));
        if (one.hasError()) {
            out += "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
        } else {
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        i += length;
    }
    return out;
}

bool Cp932Codec::canEncode(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    const QString text = QString::fromUcs4(&codePoint, 1);
    QStringEncoder encoder(kCp932, kStateless);
    const QByteArray bytes = encoder.encode(text);  // encodes only when converted
    return !encoder.hasError() && !bytes.isEmpty();
}

// ---- DiskFileSystem ----

bool DiskFileSystem::hasExactName(const std::string& folder, const std::string& name) {
    const QString wanted = FromUtf8(name);
    if (wanted.isEmpty() || wanted.contains(u'/') || wanted == u"." || wanted == u"..") {
        return false;
    }
    // The listing reports every name as stored; a lookup by path would ignore letter case
    // on a case-insensitive disk.
    QDirIterator it(FromUtf8(folder), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() == wanted && it.fileInfo().isFile()) return true;
    }
    return false;
}

std::optional<std::string> DiskFileSystem::readBytes(const std::string& path) {
    QFile file(FromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;  // also refuses a folder
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return ToStd(bytes);
}

namespace {

constexpr qsizetype kMaxNameBytes = 255;

WriteOutcome Failed(const char* cause, const QString& detail = {}) {
    QString reason = QString::fromUtf8(cause);
    if (!detail.isEmpty()) reason += u'（' + detail + u'）';
    return {false, ToStd(reason.toUtf8())};
}

// The cause of a failed system call, told by its errno; `fallback` when it tells nothing.
const char* CauseOf(int error, const QFileInfo& folder, const char* fallback) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return "フォルダーに書き込めません";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "ディスクの空きが足りません";
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return "ファイル名が長すぎるか、使えない文字が含まれています";
        default:
            break;
    }
    if (!folder.isWritable()) return "フォルダーに書き込めません";
    return fallback;
}

}  // namespace

WriteOutcome DiskFileSystem::writeBytesAtomic(const std::string& path, std::string_view bytes) {
    const QString target = FromUtf8(path);
    const QFileInfo info(target);
    const QString name = info.fileName();
    if (name.isEmpty()) return Failed("ファイル名がありません");
    if (name.toUtf8().size() > kMaxNameBytes) return Failed("ファイル名が長すぎます");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) return Failed("保存先のフォルダーがありません");
    if (info.isDir()) return Failed("同じ名前のフォルダーがあります");

    // QSaveFile writes a temporary file in the same folder and renames it over the target on
    // commit; until then, and on any failure, the old file is untouched.
    QSaveFile file(target);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        if (info.exists() && !info.isWritable()) {
            return Failed("ファイルが書き込み禁止になっています", file.errorString());
        }
        return Failed(CauseOf(error, folder, "ファイルを作れません"), file.errorString());
    }
    errno = 0;
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        const int error = errno;
        const QString detail = file.errorString();
        file.cancelWriting();
        return Failed(CauseOf(error, folder, "書き込みに失敗しました"), detail);
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        return Failed(CauseOf(error, folder, "ファイルを置き換えられません"), file.errorString());
    }
    return {true, {}};
}

// ---- DesktopBrowser, DialogMessageBox ----

bool DesktopBrowser::open(const std::string& path) {
    const QUrl url = QUrl::fromLocalFile(FromUtf8(path));
    // The desktop's xdg-open is what the toolkit would start, with the same argument. Starting
    // a process waits until it runs, so it is started from the event loop, once the window
    // has shown the reading's drawing. Without an xdg-open the toolkit's own search for a
    // browser decides at once.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty() || !QCoreApplication::instance()) return QDesktopServices::openUrl(url);
    const QString argument = QString::fromLatin1(url.toEncoded());
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [launcher, argument] { QProcess::startDetached(launcher, {argument}); });
    return true;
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
    return ToStd(QDir::cleanPath(QDir::currentPath()).toUtf8());
}

}  // namespace revo::platform
