// Whole-program figures of Revororer♪ beside a floor program, taken from outside the processes on
// an X display of their own (bench/whole/run starts one): in every round the floor (a window of
// the same toolkit with three Japanese texts and a button) and then the program run on the same
// display, and each figure is printed for both with the program's ratio to the same round's
// floor: the time from the start to the first frame on the screen, the peak resident memory, the
// CPU time of the process, the X server and (under Wine) wineserver over the five seconds of the
// twinkling and over ten idle seconds after it, the window updates that reach the screen during
// the twinkling (the X server's DAMAGE), the time from a close request to the end of the process,
// and, for the program, the time from a click on the report button to the document written and
// to the wheel on the screen.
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

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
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

    // The largest viewable top-level window whose _NET_WM_PID is `pid` (under a window
    // manager, a child of its frame).
    std::optional<Window> windowOf(pid_t pid) const {
        const Atom pidAtom = XInternAtom(d_, "_NET_WM_PID", True);
        if (pidAtom == None) return std::nullopt;
        std::optional<Window> best;
        long bestArea = -1;
        search(root_, pid, pidAtom, 2, best, bestArea);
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
    void search(Window parent, pid_t pid, Atom pidAtom, int depth, std::optional<Window>& best,
                long& bestArea) const {
        Window r, up, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d_, parent, &r, &up, &children, &n)) return;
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
            } else if (depth > 1) {
                search(children[i], pid, pidAtom, depth - 1, best, bestArea);
            }
            if (data) XFree(data);
        }
        if (children) XFree(children);
    }

    using Motion = int (*)(::Display*, int, int, int, unsigned long);
    using Button = int (*)(::Display*, unsigned, int, unsigned long);
    ::Display* d_ = nullptr;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    unsigned long masks_[3] = {};
    Motion motion_ = nullptr;
    Button button_ = nullptr;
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
    // The updates that reach the window until `until`.
    long count(Steady::time_point until) {
        // Every report is followed by a reset, or the window would stay damaged and report
        // nothing more.
        subtract_(x_.x(), damage_, None, None);
        XFlush(x_.x());
        long updates = 0;
        pollfd fd{ConnectionNumber(x_.x()), POLLIN, 0};
        while (Steady::now() < until) {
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
        return updates;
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

// The five sample points, as fractions of the screen.
constexpr double kSamples[5][2] = {
    {0.90, 0.90}, {0.80, 0.95}, {0.95, 0.80}, {0.70, 0.92}, {0.60, 0.97}};

int CountSamples(const XScreen& x, bool (*test)(Rgb)) {
    int n = 0;
    for (const auto& s : kSamples)
        n += test(x.pixel(static_cast<int>(s[0] * x.width()), static_cast<int>(s[1] * x.height())));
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

// The CPU time (user and system, all threads) a process has used so far, in seconds; nothing
// when it cannot be read.
std::optional<double> CpuSeconds(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name, in parentheses, may hold spaces: the fields are counted after it.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    if (!fields) return std::nullopt;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of a core that the watched processes use between start() and stop(), in percent.
class CpuShare {
  public:
    CpuShare(pid_t program, pid_t server, pid_t wineserver) : pids_{program, server, wineserver} {}
    void start() {
        for (int i = 0; i < 3; ++i) from_[i] = CpuSeconds(pids_[i]);
        t0_ = Steady::now();
    }
    // Program, X server and wineserver; NAN where a process is not watched.
    std::array<double, 3> stop() const {
        const double s = MsSince(t0_) / 1000;
        std::array<double, 3> out{NAN, NAN, NAN};
        for (int i = 0; i < 3; ++i) {
            const auto now = CpuSeconds(pids_[i]);
            if (from_[i] && now) out[i] = (*now - *from_[i]) / s * 100;
        }
        return out;
    }

  private:
    std::array<pid_t, 3> pids_;
    std::array<std::optional<double>, 3> from_;
    Steady::time_point t0_;
};

// One figure of one run; NAN where it does not apply.
enum Figure {
    kStart,
    kRss,
    kTwinkleCpu,
    kTwinkleServer,
    kTwinkleWine,
    kFrames,
    kIdleCpu,
    kIdleServer,
    kIdleWine,
    kClose,
    kFirstWheel,
    kFirstDocument,
    kSecondWheel,
    kSecondDocument,
    kFigures
};
struct FigureName {
    const char* name;
    const char* unit;
    bool ratio;  // the program's figure over the floor's is meaningful
};
constexpr FigureName kNames[kFigures] = {
    {"exec -> first frame on screen", "ms", true},
    {"peak RSS", "MB", true},
    {"CPU while twinkling (5 s): the process", "% of a core", false},
    {"CPU while twinkling: X server", "% of a core", false},
    {"CPU while twinkling: wineserver", "% of a core", false},
    {"frames that reach the screen while twinkling (DAMAGE)", "in 5 s", false},
    {"idle CPU (10 s after the start screen): the process", "% of a core", false},
    {"idle CPU: X server", "% of a core", false},
    {"idle CPU: wineserver", "% of a core", false},
    {"close request -> process end", "ms", true},
    {"click -> wheel on screen (first reading)", "ms", false},
    {"click -> document written (first reading)", "ms", false},
    {"click -> wheel on screen (second reading)", "ms", false},
    {"click -> document written (second reading)", "ms", false},
};
using Figures = std::array<double, kFigures>;
Figures NoFigures() {
    Figures f;
    f.fill(NAN);
    return f;
}

struct Watched {
    pid_t server = 0, wineserver = 0;
    double twinkleMs = 5000, idleMs = 10000;
};

class Bench {
  public:
    Bench(const XScreen& x, Watched watched, bool keep) : x_(x), watched_(watched), keep_(keep) {}

    // One run of the floor (its window with light background) or of the program (its start
    // screen, then two readings), started with `arg` when it is given: the figures, or nothing
    // when the run failed.
    std::optional<Figures> run(const std::string& exe, bool program, const char* arg = nullptr) {
        Figures f = NoFigures();
        Folder folder(keep_);
        const auto t0 = Steady::now();
        const pid_t pid = Spawn(exe, folder, arg);
        const auto shown = WaitFor(t0, 60000, [&] {
            return !Running(pid) ||
                   (program ? CountSamples(x_, IsGradient) >= 4 : CountSamples(x_, IsLight) == 5);
        });
        if (!Running(pid)) {
            siginfo_t info{};
            waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            return fail(pid, folder,
                        info.si_code == CLD_EXITED && info.si_status == 127
                            ? "could not be started (not found or not a program)"
                            : "ended by itself");
        }
        if (!shown) return fail(pid, folder, "showed no first frame within 60 s");
        f[kStart] = *shown;
        const auto frameAt = Steady::now();
        if (!WaitFor(t0, 60000, [&] { return x_.windowOf(pid).has_value(); }))
            return fail(pid, folder, "has no window with its process id");
        const Window w = *x_.windowOf(pid);

        // The twinkling: from the first frame on, the five seconds of the start screen (the
        // floor: the same seconds after its first frame).
        CpuShare cpu(pid, watched_.server, watched_.wineserver);
        {
            cpu.start();
            DamageCounter damage(x_, w);
            const auto until =
                frameAt + std::chrono::duration_cast<Steady::duration>(
                              std::chrono::duration<double, std::milli>(watched_.twinkleMs));
            const long frames = damage.ok() ? damage.count(until) : -1;
            while (Steady::now() < until) SleepMs(1);
            const auto share = cpu.stop();
            f[kTwinkleCpu] = share[0], f[kTwinkleServer] = share[1], f[kTwinkleWine] = share[2];
            f[kFrames] = frames < 0 ? NAN : static_cast<double>(frames);
        }
        // Idle: half a second after the twinkling, for ten seconds, nothing asked of it.
        while (MsSince(frameAt) < watched_.twinkleMs + 500) SleepMs(5);
        cpu.start();
        SleepMs(watched_.idleMs);
        {
            const auto share = cpu.stop();
            f[kIdleCpu] = share[0], f[kIdleServer] = share[1], f[kIdleWine] = share[2];
        }
        if (program && !readings(pid, w, folder, f)) return std::nullopt;
        if (const auto window = x_.windowOf(pid)) x_.requestClose(*window);
        const auto e = WaitEnd(pid, 20000);
        if (!e.ok) return fail(pid, folder, "did not end within 20 s of a close request");
        f[kClose] = e.ms;
        f[kRss] = static_cast<double>(e.maxRssKb) / 1024;
        return f;
    }

  private:
    bool readings(pid_t pid, Window w, const Folder& folder, Figures& f) {
        const auto origin = x_.origin(w);
        const int ox = origin.first, oy = origin.second;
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

        // Reading 1: record 0, the present sky (chosen by the record file's load); reading 2:
        // record 1, 花子, whose caption replaces the first one.
        const std::string docs[2] = {
            "\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xae\xe6\x98\x9f\xe5\x9b\x9e\xe3\x82\x8a."
            "htm",  // 今日の星回り
            "\xe8\x8a\xb1\xe5\xad\x90\xe3\x81\xae\xe9\x81\x8b\xe5\x8b\xa2.htm"};  // 花子の運勢
        for (int reading = 0; reading < 2; ++reading) {
            if (reading == 1) {
                x_.click(record1.first, record1.second);
                SleepMs(100);
            }
            const auto before = strip();
            x_.click(report.first, report.second);
            const auto t = Steady::now();
            std::optional<double> docAt, wheelAt;
            WaitFor(t, 20000, [&] {
                if (!docAt && folder.has(docs[reading])) docAt = MsSince(t);
                if (!wheelAt) {
                    const auto now = strip();
                    if ((reading == 0 || differs(now, before)) && pinkIn(now)) wheelAt = MsSince(t);
                }
                return docAt && wheelAt;
            });
            if (!docAt || !wheelAt) {
                fail(pid, folder,
                     reading == 0 ? "reading 1: no document or no wheel"
                                  : "reading 2: no document or no wheel");
                return false;
            }
            f[reading == 0 ? kFirstWheel : kSecondWheel] = *wheelAt;
            f[reading == 0 ? kFirstDocument : kSecondDocument] = *docAt;
        }
        // The wheel may show before the reading has done its last steps; the close is asked for
        // once the reading is surely over, so that it times the close alone.
        SleepMs(300);
        return true;
    }

    std::nullopt_t fail(pid_t pid, const Folder& folder, const char* why) {
        std::fprintf(stderr, "the run failed: the process %s (its output: %s)\n", why,
                     (folder.dir / "stderr.log").c_str());
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }

    const XScreen& x_;
    Watched watched_;
    bool keep_;
};

struct Spread {
    double median = NAN, low = NAN, high = NAN;
    std::size_t n = 0;
};
Spread SpreadOf(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double d) { return std::isnan(d); }), v.end());
    Spread s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.low = v.front(), s.high = v.back();
    return s;
}
std::string Show(const Spread& s, int digits) {
    if (s.n == 0) return "-";
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", digits, s.median, digits, s.low, digits,
                  s.high);
    return text;
}

// Every figure: the floor's, the program's and, where it means something, the program's over
// the same round's floor, each as median (lowest-highest), with the number of rounds.
void PrintTable(const char* program, const std::vector<Figures>& floors,
                const std::vector<Figures>& programs) {
    std::printf("\n| figure | unit | floor | %s | ratio | n |\n|---|---|---|---|---|---|\n",
                program);
    for (int i = 0; i < kFigures; ++i) {
        std::vector<double> fl, pr, ratio;
        for (std::size_t r = 0; r < programs.size(); ++r) {
            fl.push_back(floors[r][i]), pr.push_back(programs[r][i]);
            if (kNames[i].ratio) ratio.push_back(programs[r][i] / floors[r][i]);
        }
        const Spread f = SpreadOf(fl), p = SpreadOf(pr), q = SpreadOf(ratio);
        if (f.n == 0 && p.n == 0) continue;  // e.g. wineserver on Linux
        const int digits = i == kFrames ? 0 : 1;
        std::printf("| %s | %s | %s | %s | %s | %zu |\n", kNames[i].name, kNames[i].unit,
                    Show(f, digits).c_str(), Show(p, digits).c_str(),
                    kNames[i].ratio ? Show(q, 2).c_str() : "", std::max(f.n, p.n));
    }
    std::fflush(stdout);
}

void PrintRun(const char* what, int round, const Figures& f) {
    std::printf("%-8s %2d:", what, round);
    for (int i = 0; i < kFigures; ++i) {
        if (std::isnan(f[i])) continue;
        std::printf(" %s %.1f;", kNames[i].name, f[i]);
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = REVO_PROGRAM_PATH, floor = REVO_FLOOR_PATH, baseline, floorArgument;
    int runs = 10, warmup = 1;
    bool keep = false;
    Watched watched;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--runs" && value)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--warmup" && value)
            warmup = std::max(0, std::atoi(argv[++i]));
        else if (a == "--program" && value)
            program = argv[++i];
        else if (a == "--baseline" && value)
            baseline = argv[++i];
        else if (a == "--floor" && value)
            floor = argv[++i];
        else if (a == "--floor-argument" && value)
            floorArgument = argv[++i];
        else if (a == "--server-pid" && value)
            watched.server = static_cast<pid_t>(std::atol(argv[++i]));
        else if (a == "--wineserver-pid" && value)
            watched.wineserver = static_cast<pid_t>(std::atol(argv[++i]));
        else if (a == "--idle-seconds" && value)
            watched.idleMs = std::max(1.0, std::atof(argv[++i])) * 1000;
        else if (a == "--keep")
            keep = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--warmup N] [--program PATH] [--baseline PATH] "
                         "[--floor PATH] [--floor-argument ARG] [--server-pid PID] "
                         "[--wineserver-pid PID] [--idle-seconds S] [--keep]\n"
                         "Run it on an X display of its own: bench/whole/run starts one.\n",
                         argv[0]);
            return 2;
        }
    }
    XScreen x;
    if (!x.ok()) {
        std::fprintf(stderr, "bench_whole: no X display (DISPLAY=%s): bench/whole/run starts one\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    if (!x.hasXTest()) std::fprintf(stderr, "bench_whole: no XTest, clicks go through xdotool\n");
    std::printf("screen %dx%d; floor %s%s%s; program %s%s%s\n", x.width(), x.height(),
                floor.c_str(), floorArgument.empty() ? "" : " ", floorArgument.c_str(),
                program.c_str(), baseline.empty() ? "" : "; baseline ", baseline.c_str());
    Bench bench(x, watched, keep);
    std::vector<Figures> floors, programs, baselines;
    for (int r = 1 - warmup; r <= runs; ++r) {
        const bool counted = r >= 1;
        const char* tag = counted ? "" : " (warm-up, not counted)";
        const auto f =
            bench.run(floor, false, floorArgument.empty() ? nullptr : floorArgument.c_str());
        if (!f) return 1;
        PrintRun("floor", r, *f);
        // With a baseline, the two programs take turns at going first.
        std::optional<Figures> p, b;
        const bool baselineFirst = !baseline.empty() && r % 2 == 0;
        if (baselineFirst && !(b = bench.run(baseline, true))) return 1;
        if (!(p = bench.run(program, true))) return 1;
        if (!baseline.empty() && !baselineFirst && !(b = bench.run(baseline, true))) return 1;
        PrintRun("program", r, *p);
        if (b) PrintRun("baseline", r, *b);
        if (!counted) {
            std::printf("round %d%s\n", r, tag);
            continue;
        }
        floors.push_back(*f), programs.push_back(*p);
        if (b) baselines.push_back(*b);
    }
    std::printf("\nscreen %dx%d, %d rounds, median (lowest-highest)\n", x.width(), x.height(),
                runs);
    PrintTable("program", floors, programs);
    if (!baselines.empty()) PrintTable("baseline", floors, baselines);
    return 0;
}
