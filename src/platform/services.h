// The program's outside world over Qt: files (disk_files.h) and the folder's lock (folder_lock.h),
// browser, file manager, message box, clock and random numbers.
#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "codepage/cp932.h"
#include "platform/disk_files.h"
#include "platform/folder_lock.h"
#include "platform/ports.h"

class QWidget;

namespace revo::platform {

// Code page 932 of the program's files: the standard codec, the same tables as the Windows
// program's.
using Cp932Codec = codepage::Cp932Codec;

// The user's default browser (xdg-open on Linux), given the file's URL (FileUrlOf); does not
// wait for it. xdg-open is started (StartLauncher) from the event loop after the call returns;
// true when it is there (or the toolkit found another browser). The late failure is reported
// when it then does not start and the toolkit's own search finds no other, or when it ends with
// a status other than 0 (it found no browser, or the browser did not show the document).
class DesktopBrowser : public Browser {
  public:
    bool open(const std::string& path) override;
    void onLateFailure(const LateFailure& report) override { *lateFailure_ = report; }

  private:
    // Shared with the calls left in the event loop, which may run after this browser is gone.
    std::shared_ptr<LateFailure> lateFailure_ = std::make_shared<LateFailure>();
};

// The user's file manager, through xdg-open given the folder's URL (FileUrlOf, StartLauncher),
// else the toolkit's own search; does not wait for it.
class DesktopFileManager : public FileManager {
  public:
    bool showFolder(const std::string& path) override;
};

// A modal QMessageBox without icon and with an OK button only.
class DialogMessageBox : public MessageBox {
  public:
    explicit DialogMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    void show(const std::string& text, const std::string& caption) override;

  private:
    QWidget* parent_;
};

// Local time, and seconds since construction.
class SystemClock : public Clock {
  public:
    SystemClock();
    LocalMinute now() const override;
    double monotonicSeconds() const override;

  private:
    QElapsedTimer timer_;
};

// Mersenne twister (64 bit); next() is always below 1.
class SystemRandom : public Random {
  public:
    explicit SystemRandom(std::uint64_t s = std::mt19937_64::default_seed) : gen_(s) {}
    void seed(std::uint64_t s) override { gen_.seed(s); }
    double next() override;

  private:
    std::mt19937_64 gen_;
};

// The file URL of an absolute path: "file://" and the path's bytes, each percent-encoded but
// the unreserved characters and '/' (a name that is not UTF-8 keeps its bytes as %XX).
std::string FileUrlOf(const std::string& path);

// The process's current working directory as the system's bytes (not necessarily UTF-8):
// absolute, without a trailing separator (the root stays "/"); empty when it cannot be found
// (a folder that was removed).
std::string CurrentFolder();

}  // namespace revo::platform
