// Whole-program figures of Revororer♪, taken from outside the process on a real X display (run
// it under xvfb-run): the time from the start to the first start-screen frame on the screen,
// beside the same figure of the toolkit's floor program measured in the same run; the time from
// a click on the report button to the document written and the wheel on the screen; the peak
// resident memory of both programs; the twinkling's frames per second, as the window updates
// that the X server reports (DAMAGE) and as distinct states of the whole screen.
//
// What is on the screen is read back from the X server: the start screen is there when its blue
// gradient shows at five points of the lower right (stars may hide one), the floor's window when
// its light background shows there, the wheel when the pink of the first chart's caption shows
// at the top. Clicks go through the XTest extension, as a mouse's would.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if REVO_HAVE_XSHM
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

double MsBetween(Steady::time_point a, Steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
double MsSince(Steady::time_point a) {
    return MsBetween(a, Steady::now());
}
void SleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One X connection: pixels of the root window, the top-level windows of a process, clicks and
// the polite close request that a window manager's close box sends.
class XScreen {
  public:
    XScreen() : d_(XOpenDisplay(nullptr)) {
        if (!d_) return;
        root_ = DefaultRootWindow(d_);
        width_ = DisplayWidth(d_, DefaultScreen(d_));
        height_ = DisplayHeight(d_, DefaultScreen(d_));
        const Visual* v = DefaultVisual(d_, DefaultScreen(d_));
        masks_[0] = v->red_mask, masks_[1] = v->green_mask, masks_[2] = v->blue_mask;
        if (void* lib = dlopen("libXtst.so.6", RTLD_NOW)) {
            motion_ = reinterpret_cast<Motion>(dlsym(lib, "XTestFakeMotionEvent"));
            button_ = reinterpret_cast<Button>(dlsym(lib, "XTestFakeButtonEvent"));
        }
        // A black root, so that a window that has not painted yet shows nothing else.
        XSetWindowBackground(d_, root_, BlackPixel(d_, DefaultScreen(d_)));
        XClearWindow(d_, root_);
        XSync(d_, False);
    }
    ~XScreen() {
        if (d_) XCloseDisplay(d_);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool ok() const { return d_ != nullptr; }
    ::Display* x() const { return d_; }
    Window root() const { return root_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasXTest() const { return motion_ && button_; }

    Rgb decode(unsigned long p) const {
        Rgb c;
        int* out[3] = {&c.r, &c.g, &c.b};
        for (int i = 0; i < 3; ++i) {
            unsigned long m = masks_[i];
            int shift = 0;
            while (m && !(m & 1)) m >>= 1, ++shift;
            *out[i] = static_cast<int>(((p >> shift) & m) * 255 / (m ? m : 1));
        }
        return c;
    }
    Rgb pixel(int x, int y) const {
        XImage* img = XGetImage(d_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img) return {};
        Rgb c = decode(XGetPixel(img, 0, 0));
        XDestroyImage(img);
        return c;
    }
    // The pixels of a rectangle, clipped to the screen; empty when nothing is left.
    std::vector<Rgb> region(int x, int y, int w, int h) const {
        x = std::clamp(x, 0, width_ - 1), y = std::clamp(y, 0, height_ - 1);
        w = std::min(w, width_ - x), h = std::min(h, height_ - y);
        std::vector<Rgb> out;
        if (w <= 0 || h <= 0) return out;
        XImage* img = XGetImage(d_, root_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                AllPlanes, ZPixmap);
        if (!img) return out;
        out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) out.push_back(decode(XGetPixel(img, i, j)));
        XDestroyImage(img);
        return out;
    }

    // The largest viewable top-level window whose _NET_WM_PID is `pid`.
    std::optional<Window> windowOf(pid_t pid) const {
        const Atom pidAtom = XInternAtom(d_, "_NET_WM_PID", True);
        if (pidAtom == None) return std::nullopt;
        Window r, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d_, root_, &r, &parent, &children, &n)) return std::nullopt;
        std::optional<Window> best;
        long bestArea = -1;
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d_, children[i], &a) || a.map_state != IsViewable) continue;
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &count, &after, &data) == Success &&
                data && count == 1 && format == 32) {
                const long value = *reinterpret_cast<long*>(data);
                const long area = static_cast<long>(a.width) * a.height;
                if (value == pid && area > bestArea) best = children[i], bestArea = area;
            }
            if (data) XFree(data);
        }
        if (children) XFree(children);
        return best;
    }
    // The client area's top-left corner on the screen.
    std::pair<int, int> origin(Window w) const {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d_, w, root_, 0, 0, &x, &y, &child);
        return {x, y};
    }

    void click(int x, int y) const {
        if (hasXTest()) {
            motion_(d_, -1, x, y, 0);
            button_(d_, 1, True, 0);
            button_(d_, 1, False, 0);
            XSync(d_, False);
        } else {
            const std::string cmd =
                "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
            if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "xdotool failed\n");
        }
    }
    void requestClose(Window w) const {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &ev);
        XSync(d_, False);
    }

  private:
    using Motion = int (*)(::Display*, int, int, int, unsigned long);
    using Button = int (*)(::Display*, unsigned, int, unsigned long);
    ::Display* d_ = nullptr;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    unsigned long masks_[3] = {};
    Motion motion_ = nullptr;
    Button button_ = nullptr;
};

// The whole screen, grabbed again and again, to count how often it changes. Two buffers take
// turns, so each grab is compared with the one before without a copy.
class ScreenGrab {
  public:
    explicit ScreenGrab(const XScreen& x) : x_(x) {
#if REVO_HAVE_XSHM
        if (XShmQueryExtension(x.x())) {
            const int s = DefaultScreen(x.x());
            for (auto& b : buffers_) {
                b.img = XShmCreateImage(x.x(), DefaultVisual(x.x(), s),
                                        static_cast<unsigned>(DefaultDepth(x.x(), s)), ZPixmap,
                                        nullptr, &b.shm, static_cast<unsigned>(x.width()),
                                        static_cast<unsigned>(x.height()));
                if (!b.img) {
                    release();
                    return;
                }
                size_ = static_cast<std::size_t>(b.img->bytes_per_line) *
                        static_cast<std::size_t>(b.img->height);
                b.shm.shmid = shmget(IPC_PRIVATE, size_, IPC_CREAT | 0600);
                b.shm.shmaddr = b.img->data = static_cast<char*>(shmat(b.shm.shmid, nullptr, 0));
                b.shm.readOnly = False;
                XShmAttach(x.x(), &b.shm);
                XSync(x.x(), False);
                shmctl(b.shm.shmid, IPC_RMID, nullptr);
                b.attached = true;
            }
        }
#endif
    }
    ~ScreenGrab() {
        release();
    }
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;

    bool shared() const {
        return size_ != 0;
    }
    // Grabs the screen; true when it differs from the previous grab.
    bool changed() {
        bool differs = false;
#if REVO_HAVE_XSHM
        if (size_) {
            auto& now = buffers_[turn_];
            const auto& before = buffers_[1 - turn_];
            XShmGetImage(x_.x(), x_.root(), now.img, 0, 0, AllPlanes);
            differs = grabs_ > 0 && std::memcmp(now.img->data, before.img->data, size_) != 0;
            turn_ = 1 - turn_;
            ++grabs_;
            return differs;
        }
#endif
        XImage* img = XGetImage(x_.x(), x_.root(), 0, 0, static_cast<unsigned>(x_.width()),
                                static_cast<unsigned>(x_.height()), AllPlanes, ZPixmap);
        if (!img) return false;
        std::string now(img->data, static_cast<std::size_t>(img->bytes_per_line) *
                                       static_cast<std::size_t>(img->height));
        XDestroyImage(img);
        differs = grabs_ > 0 && now != previous_;
        previous_.swap(now);
        ++grabs_;
        return differs;
    }

  private:
    void release() {
#if REVO_HAVE_XSHM
        for (auto& b : buffers_) {
            if (b.attached) {
                XShmDetach(x_.x(), &b.shm);
                shmdt(b.shm.shmaddr);
                b.attached = false;
            }
            if (b.img) {
                b.img->data = nullptr;
                XDestroyImage(b.img);
                b.img = nullptr;
            }
        }
#endif
        size_ = 0;
    }

    const XScreen& x_;
    std::size_t size_ = 0;
    long grabs_ = 0;
    std::string previous_;
#if REVO_HAVE_XSHM
    struct Buffer {
        XImage* img = nullptr;
        XShmSegmentInfo shm{};
        bool attached = false;
    };
    Buffer buffers_[2];
    int turn_ = 0;
#endif
};

// Counts the updates that reach a window: the X server's DAMAGE extension reports each time
// the window's content goes from unchanged to changed, and the report is reset at once, so
// every flush of the program's drawing that arrives after a reset counts once.
class DamageCounter {
  public:
    DamageCounter(const XScreen& x, Window w) : x_(x) {
        void* lib = dlopen("libXdamage.so.1", RTLD_NOW);
        if (!lib) return;
        auto query =
            reinterpret_cast<Bool (*)(::Display*, int*, int*)>(dlsym(lib, "XDamageQueryExtension"));
        auto create =
            reinterpret_cast<XID (*)(::Display*, Drawable, int)>(dlsym(lib, "XDamageCreate"));
        subtract_ =
            reinterpret_cast<void (*)(::Display*, XID, XID, XID)>(dlsym(lib, "XDamageSubtract"));
        destroy_ = reinterpret_cast<void (*)(::Display*, XID)>(dlsym(lib, "XDamageDestroy"));
        auto version =
            reinterpret_cast<Status (*)(::Display*, int*, int*)>(dlsym(lib, "XDamageQueryVersion"));
        int errorBase = 0, major = 1, minor = 1;
        // The server takes the extension's requests only after the version is agreed.
        if (!query || !version || !create || !subtract_ || !destroy_ ||
            !query(x.x(), &eventBase_, &errorBase) || !version(x.x(), &major, &minor))
            return;
        constexpr int kReportNonEmpty = 3;
        damage_ = create(x.x(), w, kReportNonEmpty);
        XSync(x.x(), False);
    }
    ~DamageCounter() {
        if (damage_) destroy_(x_.x(), damage_);
        XSync(x_.x(), False);
        while (XPending(x_.x())) {
            XEvent ev;
            XNextEvent(x_.x(), &ev);
        }
    }
    DamageCounter(const DamageCounter&) = delete;
    DamageCounter& operator=(const DamageCounter&) = delete;

    bool ok() const { return damage_ != 0; }
    // The updates per second over `ms` milliseconds.
    double perSecond(double ms) {
        // Every report is followed by a reset, or the window would stay damaged and report
        // nothing more.
        subtract_(x_.x(), damage_, None, None);
        XFlush(x_.x());
        const auto from = Steady::now();
        long updates = 0;
        pollfd fd{ConnectionNumber(x_.x()), POLLIN, 0};
        while (MsSince(from) < ms) {
            if (!XPending(x_.x())) {
                poll(&fd, 1, 1);
                continue;
            }
            XEvent ev;
            XNextEvent(x_.x(), &ev);
            if (ev.type == eventBase_) {
                ++updates;
                subtract_(x_.x(), damage_, None, None);
                XFlush(x_.x());
            }
        }
        return updates / (MsSince(from) / 1000);
    }

  private:
    const XScreen& x_;
    int eventBase_ = 0;
    XID damage_ = 0;
    void (*subtract_)(::Display*, XID, XID, XID) = nullptr;
    void (*destroy_)(::Display*, XID) = nullptr;
};

// A program folder: the record file in CP932 and a stand-in browser that only notes its calls.
struct Folder {
    std::filesystem::path dir;
    explicit Folder(bool keep) : keep_(keep) {
        char name[] = "/tmp/revo-whole-XXXXXX";
        dir = mkdtemp(name);
        std::ofstream(dir / "astrodata.dat", std::ios::binary)
            << "1985,5,3,14,30,\"\x89\xd4\x8e\x71\"\r\n"    // 花子
               "1990,12,24,8,15,\"\x91\xbe\x98\x59\"\r\n"   // 太郎
               "2000,1,1,0,0,\"\x8e\x52\x93\x63\"\r\n"      // 山田
               "1975,7,7,7,7,\"\x94\x5c\x93\x6f\"\r\n"      // 能登
               "1962,11,30,23,59,\"\x8d\xb2\x93\xa1\"\r\n"  // 佐藤
               ",,,,,\"\"\r\n";
        std::filesystem::create_directory(dir / "bin");
        const auto browser = dir / "bin" / "xdg-open";
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \""
                               << (dir / "browser.log").string() << "\"\n";
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    }
    ~Folder() {
        if (!keep_) std::filesystem::remove_all(dir);
    }
    bool has(const std::string& name) const {
        struct stat st;
        return stat((dir / name).c_str(), &st) == 0 && st.st_size > 0;
    }

  private:
    bool keep_;
};

pid_t Spawn(const std::string& exe, const Folder& folder, const char* arg = nullptr) {
    const std::string path = (folder.dir / "bin").string() + ":" +
                             (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    const std::string log = (folder.dir / "stderr.log").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.dir.c_str()) != 0) _exit(126);
        setenv("PATH", path.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("DESKTOP_SESSION");
        unsetenv("XDG_CURRENT_DESKTOP");
        setenv("XDG_RUNTIME_DIR", folder.dir.c_str(), 1);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) dup2(fd, 1), dup2(fd, 2);
        execl(exe.c_str(), exe.c_str(), arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

struct Ended {
    bool ok = false;
    double ms = 0;      // from the close request to the end of the process
    long maxRssKb = 0;  // peak resident memory of the process
};

Ended WaitEnd(pid_t pid, double timeoutMs) {
    const auto t0 = Steady::now();
    Ended e;
    int status = 0;
    rusage ru{};
    for (;;) {
        if (wait4(pid, &status, WNOHANG, &ru) == pid) {
            e.ok = true;
            break;
        }
        if (MsSince(t0) > timeoutMs) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &ru);
            break;
        }
        SleepMs(0.5);
    }
    e.ms = MsSince(t0);
    e.maxRssKb = ru.ru_maxrss;
    return e;
}

// True while the process runs (it is not reaped here).
bool Running(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// Waits until `seen` holds, polling about every half millisecond; the time in ms from `from`,
// or nothing after the timeout.
template <class F>
std::optional<double> WaitFor(Steady::time_point from, double timeoutMs, F seen) {
    for (;;) {
        if (seen()) return MsSince(from);
        if (MsSince(from) > timeoutMs) return std::nullopt;
        SleepMs(0.5);
    }
}

// The five sample points, as fractions of the client area.
constexpr double kSamples[5][2] = {
    {0.90, 0.90}, {0.80, 0.95}, {0.95, 0.80}, {0.70, 0.92}, {0.60, 0.97}};

int CountSamples(const XScreen& x, int ox, int oy, int w, int h, bool (*test)(Rgb)) {
    int n = 0;
    for (const auto& s : kSamples)
        n += test(x.pixel(ox + static_cast<int>(s[0] * w), oy + static_cast<int>(s[1] * h)));
    return n;
}
bool IsGradient(Rgb c) {
    return c.r <= 20 && c.g <= 20 && c.b >= 45 && c.b <= 155;
}
bool IsLight(Rgb c) {
    return c.r + c.g + c.b > 300;
}
bool IsPink(Rgb c) {
    return c.r >= 235 && c.g >= 36 && c.g <= 76 && c.b >= 136 && c.b <= 176;
}

struct Figures {
    double floorStart = 0, textFloorStart = 0, revoStart = 0;
    double updates = 0, fps = 0, grabsPerSecond = 0;
    double firstDoc = 0, firstWheel = 0, secondDoc = 0, secondWheel = 0;
    long floorRssKb = 0, textFloorRssKb = 0, revoRssKb = 0;
    double floorClose = 0, revoClose = 0;
};

class Bench {
  public:
    Bench(const XScreen& x, std::string floor, bool keep)
        : x_(x), floor_(std::move(floor)), keep_(keep) {}

    // The floor, plain or with one line of text.
    bool floorRun(Figures& f, bool text) {
        Folder folder(keep_);
        const auto t0 = Steady::now();
        const pid_t pid = Spawn(floor_, folder, text ? "--text" : nullptr);
        const auto shown = WaitFor(t0, 30000, [&] {
            return !Running(pid) || CountSamples(x_, 0, 0, x_.width(), x_.height(), IsLight) == 5;
        });
        if (!Running(pid)) return fail(pid, "the floor ended by itself");
        if (!shown) return fail(pid, "the floor's window did not show");
        const auto e = close(pid);
        if (!e.ok) return fail(pid, "the floor did not end when asked to close");
        if (text) {
            f.textFloorStart = *shown, f.textFloorRssKb = e.maxRssKb;
        } else {
            f.floorStart = *shown, f.floorRssKb = e.maxRssKb, f.floorClose = e.ms;
        }
        return true;
    }

    // The program at `program`; its figures go into f beside the same round's floor figures.
    bool programRun(Figures& f, const std::string& program) {
        Folder folder(keep_);
        const auto t0 = Steady::now();
        const pid_t pid = Spawn(program, folder);
        const auto shown = WaitFor(t0, 60000, [&] {
            return !Running(pid) ||
                   CountSamples(x_, 0, 0, x_.width(), x_.height(), IsGradient) >= 4;
        });
        if (!Running(pid)) return fail(pid, "the program ended by itself");
        if (!shown) return fail(pid, "no start screen on the screen");
        f.revoStart = *shown;
        const auto frameAt = Steady::now();
        const auto window = WaitFor(t0, 60000, [&] { return x_.windowOf(pid).has_value(); });
        if (!window) return fail(pid, "no window of the program");
        const Window w = *x_.windowOf(pid);
        const auto [ox, oy] = x_.origin(w);

        // The twinkling, from half a second to 3.5 s after the first frame: the window's
        // updates for 1.5 s, then the screen's changes as whole-screen grabs for 1.5 s.
        while (MsSince(frameAt) < 500) SleepMs(1);
        {
            DamageCounter damage(x_, w);
            f.updates = damage.ok() ? damage.perSecond(1500) : -1;
        }
        {
            ScreenGrab grab(x_);
            const auto from = Steady::now();
            int changes = 0, grabs = 0;
            grab.changed();
            while (MsSince(from) < 1500) changes += grab.changed(), ++grabs;
            const double s = MsSince(from) / 1000;
            f.fps = changes / s, f.grabsPerSecond = grabs / s;
        }
        // The start screen has ended by time.
        while (MsSince(frameAt) < 6000) SleepMs(5);

        const int W = x_.width() - ox, H = x_.height() - oy;
        // The strip of the first chart's caption, grid (3900, 202) onward.
        const int sx = ox + static_cast<int>(3900.0 / 12000 * W);
        const int sy = oy + static_cast<int>(202.0 / 8600 * H) - 2;
        auto strip = [&] { return x_.region(sx, sy, W, 40); };
        auto pinkIn = [&](const std::vector<Rgb>& px) {
            return std::count_if(px.begin(), px.end(), IsPink) >= 3;
        };
        auto differs = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
            if (a.size() != b.size()) return true;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return true;
            return false;
        };
        // Controls are placed in twips, 15 to a pixel, from the client area's corner.
        auto at = [&](double left, double top, double width, double height) {
            return std::pair<int, int>{ox + static_cast<int>((left + width / 2) / 15),
                                       oy + static_cast<int>((top + height / 2) / 15)};
        };
        const auto report = at(0, 2400, 1575, 375);  // the report button
        const auto record1 = at(0, 480, 495, 255);   // record 1's button

        // Reading 1: record 0, the present sky (chosen by the record file's load).
        {
            const std::string doc =
                "\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xae\xe6\x98\x9f\xe5\x9b\x9e"
                "\xe3\x82\x8a.htm";  // 今日の星回り.htm
            x_.click(report.first, report.second);
            const auto t = Steady::now();
            std::optional<double> docAt, wheelAt;
            WaitFor(t, 20000, [&] {
                if (!docAt && folder.has(doc)) docAt = MsSince(t);
                if (!wheelAt && pinkIn(strip())) wheelAt = MsSince(t);
                return docAt && wheelAt;
            });
            if (!docAt || !wheelAt) return fail(pid, "reading 1: no document or no wheel");
            f.firstDoc = *docAt, f.firstWheel = *wheelAt;
        }
        // Reading 2: record 1, 花子; its caption replaces the first one.
        {
            const std::string doc =
                "\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2.htm";  // 花子の運勢.htm
            x_.click(record1.first, record1.second);
            SleepMs(100);
            const auto before = strip();
            x_.click(report.first, report.second);
            const auto t = Steady::now();
            std::optional<double> docAt, wheelAt;
            WaitFor(t, 20000, [&] {
                if (!docAt && folder.has(doc)) docAt = MsSince(t);
                if (!wheelAt) {
                    const auto now = strip();
                    if (differs(now, before) && pinkIn(now)) wheelAt = MsSince(t);
                }
                return docAt && wheelAt;
            });
            if (!docAt || !wheelAt) return fail(pid, "reading 2: no document or no wheel");
            f.secondDoc = *docAt, f.secondWheel = *wheelAt;
        }
        // The wheel may show before the reading has done its last steps; the close is asked for
        // once the reading is surely over, so that it times the close alone.
        SleepMs(300);
        const auto e = close(pid);
        if (!e.ok) return fail(pid, "the program did not end when asked to close");
        f.revoRssKb = e.maxRssKb, f.revoClose = e.ms;
        return true;
    }

  private:
    Ended close(pid_t pid) {
        if (const auto w = x_.windowOf(pid)) x_.requestClose(*w);
        return WaitEnd(pid, 10000);
    }
    bool fail(pid_t pid, const char* why) {
        std::fprintf(stderr, "%s\n", why);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }

    const XScreen& x_;
    std::string floor_;
    bool keep_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The medians of the rounds of one program, with the floor figures of the same rounds.
void PrintMedians(const char* title, const std::vector<Figures>& all) {
    auto med = [&](auto field) {
        std::vector<double> v;
        for (const auto& f : all) v.push_back(field(f));
        return Median(v);
    };
    const double fStart = med([](const Figures& f) { return f.floorStart; });
    const double tStart = med([](const Figures& f) { return f.textFloorStart; });
    const double rStart = med([](const Figures& f) { return f.revoStart; });
    const double fRss = med([](const Figures& f) { return f.floorRssKb / 1024.0; });
    const double tRss = med([](const Figures& f) { return f.textFloorRssKb / 1024.0; });
    const double rRss = med([](const Figures& f) { return f.revoRssKb / 1024.0; });
    std::printf(
        "\n%s: medians of %zu runs (times in ms, memory in MB; ratios are medians of each run's "
        "ratio)\n",
        title, all.size());
    std::printf(
        "start to first frame on screen: floor %.1f, floor with text %.1f, program %.1f; "
        "program/floor %.2f, program/floor with text %.2f\n",
        fStart, tStart, rStart, med([](const Figures& f) { return f.revoStart / f.floorStart; }),
        med([](const Figures& f) { return f.revoStart / f.textFloorStart; }));
    std::printf("report click to document written: first reading %.1f, second %.1f\n",
                med([](const Figures& f) { return f.firstDoc; }),
                med([](const Figures& f) { return f.secondDoc; }));
    std::printf("report click to wheel on screen: first reading %.1f, second %.1f\n",
                med([](const Figures& f) { return f.firstWheel; }),
                med([](const Figures& f) { return f.secondWheel; }));
    std::printf(
        "peak resident memory: floor %.1f, floor with text %.1f, program %.1f; "
        "program/floor %.2f, program/floor with text %.2f (medians of each run's ratio: %.2f, "
        "%.2f)\n",
        fRss, tRss, rRss, rRss / fRss, rRss / tRss,
        med([](const Figures& f) { return double(f.revoRssKb) / f.floorRssKb; }),
        med([](const Figures& f) { return double(f.revoRssKb) / f.textFloorRssKb; }));
    std::printf("twinkling: %.0f window updates/s (DAMAGE)\n",
                med([](const Figures& f) { return f.updates; }));
    std::printf(
        "twinkling: %.0f screen changes/s (the screen grabbed %.0f times/s; a figure close "
        "to that rate is a lower bound)\n",
        med([](const Figures& f) { return f.fps; }),
        med([](const Figures& f) { return f.grabsPerSecond; }));
    std::printf("close request to process end: floor %.1f, program %.1f\n",
                med([](const Figures& f) { return f.floorClose; }),
                med([](const Figures& f) { return f.revoClose; }));
}

void PrintRound(const char* run, const Figures& f) {
    std::printf(
        "%4s %8.1f %8.1f %8.1f %6.2f %6.0f %6.0f %7.0f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f "
        "%7.1f\n",
        run, f.floorStart, f.textFloorStart, f.revoStart, f.revoStart / f.textFloorStart, f.updates,
        f.fps, f.grabsPerSecond, f.firstDoc, f.firstWheel, f.secondDoc, f.secondWheel,
        f.floorRssKb / 1024.0, f.textFloorRssKb / 1024.0, f.revoRssKb / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = REVO_PROGRAM_PATH, floor = REVO_FLOOR_PATH, baseline;
    int runs = 5;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--program" && i + 1 < argc)
            program = argv[++i];
        else if (a == "--baseline" && i + 1 < argc)
            baseline = argv[++i];
        else if (a == "--floor" && i + 1 < argc)
            floor = argv[++i];
        else if (a == "--keep")
            keep = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--program PATH] [--baseline PATH] [--floor PATH] "
                         "[--keep]\n"
                         "Run it on an X display, e.g. under xvfb-run.\n",
                         argv[0]);
            return 2;
        }
    }
    XScreen x;
    if (!x.ok()) {
        std::fprintf(stderr, "no X display: run it under xvfb-run\n");
        return 2;
    }
    std::printf("screen %dx%d, clicks through %s, screen grabs through %s\n", x.width(), x.height(),
                x.hasXTest() ? "XTest" : "xdotool",
                ScreenGrab(x).shared() ? "MIT-SHM" : "XGetImage");
    std::printf("%4s %8s %8s %8s %6s %6s %6s %7s %7s %7s %7s %7s %7s %7s %7s\n", "run", "floor",
                "floor+t", "program", "/fl+t", "upd/s", "fps", "grabs/s", "doc1", "wheel1", "doc2",
                "wheel2", "floorMB", "flr+tMB", "progMB");
    if (!baseline.empty()) std::printf("(rows marked b: the baseline program of the same round)\n");
    Bench bench(x, floor, keep);
    std::vector<Figures> all, base;
    for (int r = 1; r <= runs; ++r) {
        Figures f;
        if (!bench.floorRun(f, false) || !bench.floorRun(f, true)) return 1;
        Figures b = f;
        // With a baseline, the two programs take turns at going first.
        if (!baseline.empty() && r % 2 == 0 && !bench.programRun(b, baseline)) return 1;
        if (!bench.programRun(f, program)) return 1;
        if (!baseline.empty() && r % 2 == 1 && !bench.programRun(b, baseline)) return 1;
        all.push_back(f);
        PrintRound(std::to_string(r).c_str(), f);
        if (!baseline.empty()) {
            base.push_back(b);
            PrintRound((std::to_string(r) + "b").c_str(), b);
        }
    }
    PrintMedians("program", all);
    if (!baseline.empty()) PrintMedians("baseline", base);
    return 0;
}
