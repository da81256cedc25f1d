// What the end-to-end test needs from the X server beyond xdotool:
//   revo_x_tool close WINDOW-ID
//       asks a top-level window to close the way a window manager's close box does: a
//       WM_DELETE_WINDOW message of the WM_PROTOCOLS kind (xdotool's windowclose destroys the
//       window instead, and without a window manager Alt+F4 means nothing);
//   revo_x_tool count X Y WIDTH HEIGHT RED GREEN BLUE TOLERANCE
//       prints how many pixels of that rectangle of the screen have the colour, each component
//       within the tolerance.
// Window ids are decimal or 0x hex.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool count = argc == 10 && std::strcmp(argv[1], "count") == 0;
    if (!close && !count) {
        std::fprintf(stderr,
                     "usage: %s close WINDOW-ID\n"
                     "       %s count X Y WIDTH HEIGHT RED GREEN BLUE TOLERANCE\n",
                     argv[0], argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const int rc = close ? Close(d, std::strtoul(argv[2], nullptr, 0)) : Count(d, argv + 2);
    XCloseDisplay(d);
    return rc;
}
