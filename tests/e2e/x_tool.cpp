// What the end-to-end test needs from the X server beyond xdotool:
//   revo_x_tool close WINDOW-ID
//       asks a top-level window to close the way a window manager's close box does: a
//       WM_DELETE_WINDOW message of the WM_PROTOCOLS kind (xdotool's windowclose destroys the
//       window instead, and without a window manager Alt+F4 means nothing);
//   revo_x_tool count X Y WIDTH HEIGHT RED GREEN BLUE TOLERANCE
//       prints how many pixels of that rectangle of the screen have the colour, each component
//       within the tolerance;
//   revo_x_tool geometry WINDOW-ID
//       prints, as shell assignments, the window's client area on the screen (CX CY CW CH),
//       the frame a window manager put around it (_NET_FRAME_EXTENTS: FL FR FT FB, 0 without
//       one), whether it is maximised (MAXIMIZED=1) and whether a window manager runs (WM=1);
//   revo_x_tool maximize WINDOW-ID 1|0
//       asks the window manager to maximise the window or to restore it (_NET_WM_STATE), as
//       its title bar's button does;
//   revo_x_tool keys KEYSYM...
//       puts each keysym (U7530 for 田) on a key that has none, for as long as the X server
//       runs: xdotool then types the character with that key, instead of a key it maps just
//       before and takes back just after, which a program that reads the keyboard's map only
//       when it handles the key may find taken back already.
// Window ids are decimal or 0x hex.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Close(Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(d, w, False, NoEventMask, &ev);
    XSync(d, False);
    return sent ? 0 : 1;
}

// One colour component of a pixel, scaled to 0..255.
int Component(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return mask ? static_cast<int>(((pixel >> shift) & mask) * 255 / mask) : 0;
}

// A property of 32-bit items of a window, or an empty list.
std::vector<unsigned long> Property(Display* d, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, type, &actual, &format,
                           &n, &after, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        items.assign(longs, longs + n);
    }
    if (data) XFree(data);
    return items;
}

int Geometry(Display* d, Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) return 1;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    const auto extents = Property(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    const auto states = Property(d, w, "_NET_WM_STATE", XA_ATOM);
    const Atom vert = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False),
               horz = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const bool maximized = std::count(states.begin(), states.end(), vert) &&
                           std::count(states.begin(), states.end(), horz);
    const bool wm =
        !Property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
    const auto extent = [&](std::size_t i) { return extents.size() == 4 ? extents[i] : 0ul; };
    std::printf("CX=%d CY=%d CW=%d CH=%d FL=%lu FR=%lu FT=%lu FB=%lu MAXIMIZED=%d WM=%d\n", x, y,
                attributes.width, attributes.height, extent(0), extent(1), extent(2), extent(3),
                maximized ? 1 : 0, wm ? 1 : 0);
    return 0;
}

int Maximize(Display* d, Window w, bool on) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    ev.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    ev.xclient.data.l[3] = 1;  // a normal application
    const Status sent = XSendEvent(d, DefaultRootWindow(d), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(d, False);
    return sent ? 0 : 1;
}

int Count(Display* d, char** a) {
    const int screen = DefaultScreen(d);
    const int sw = DisplayWidth(d, screen), sh = DisplayHeight(d, screen);
    const int x = std::clamp(std::atoi(a[0]), 0, sw - 1),
              y = std::clamp(std::atoi(a[1]), 0, sh - 1);
    const int w = std::min(std::atoi(a[2]), sw - x), h = std::min(std::atoi(a[3]), sh - y);
    const int want[3] = {std::atoi(a[4]), std::atoi(a[5]), std::atoi(a[6])};
    const int tolerance = std::atoi(a[7]);
    long n = 0;
    if (w > 0 && h > 0) {
        XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                                static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!img) return 1;
        const Visual* v = DefaultVisual(d, screen);
        const unsigned long masks[3] = {v->red_mask, v->green_mask, v->blue_mask};
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const unsigned long p = XGetPixel(img, i, j);
                bool close = true;
                for (int c = 0; c < 3; ++c)
                    close = close && std::abs(Component(p, masks[c]) - want[c]) <= tolerance;
                n += close;
            }
        XDestroyImage(img);
    }
    std::printf("%ld\n", n);
    return 0;
}

int Keys(Display* d, char** names, int n) {
    int first = 0, last = 0;
    XDisplayKeycodes(d, &first, &last);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(first), last - first + 1, &perKey);
    if (!map) return 1;
    const auto at = [&](int code) {
        return static_cast<std::size_t>(code - first) * static_cast<std::size_t>(perKey);
    };
    const auto unused = [&](int code) {
        for (int k = 0; k < perKey; ++k)
            if (map[at(code) + static_cast<std::size_t>(k)] != NoSymbol) return false;
        return true;
    };
    int code = last;
    int rc = 0;
    for (int i = 0; i < n && rc == 0; ++i) {
        KeySym sym = XStringToKeysym(names[i]);
        while (code >= first && !unused(code)) --code;
        if (sym == NoSymbol || code < first) {
            std::fprintf(stderr, "no key for %s\n", names[i]);
            rc = 1;
            break;
        }
        XChangeKeyboardMapping(d, code, 1, &sym, 1);
        map[at(code)] = sym;
    }
    XFree(map);
    XSync(d, False);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    const auto is = [&](const char* command, int args) {
        return argc == args + 2 && std::strcmp(argv[1], command) == 0;
    };
    const bool close = is("close", 1), count = is("count", 8), geometry = is("geometry", 1),
               maximize = is("maximize", 2);
    const bool keys = argc >= 3 && std::strcmp(argv[1], "keys") == 0;
    if (!close && !count && !geometry && !maximize && !keys) {
        std::fprintf(stderr,
                     "usage: %s close WINDOW-ID\n"
                     "       %s count X Y WIDTH HEIGHT RED GREEN BLUE TOLERANCE\n"
                     "       %s geometry WINDOW-ID\n"
                     "       %s maximize WINDOW-ID 1|0\n"
                     "       %s keys KEYSYM...\n",
                     argv[0], argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // Window 0 stands for the screen's root window (geometry 0: is there a window manager).
    Window w = count || keys ? 0 : std::strtoul(argv[2], nullptr, 0);
    if (!count && w == 0) w = DefaultRootWindow(d);
    int rc = 0;
    if (close) rc = Close(d, w);
    if (count) rc = Count(d, argv + 2);
    if (geometry) rc = Geometry(d, w);
    if (maximize) rc = Maximize(d, w, std::strcmp(argv[3], "0") != 0);
    if (keys) rc = Keys(d, argv + 2, argc - 2);
    XCloseDisplay(d);
    return rc;
}
