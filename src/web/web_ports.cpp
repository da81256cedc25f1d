/*
 * Most calls here hand their work to the page's script object Revo and turn its bare numbers and
 * strings back into the program's types. A drawing takes a longer path: PixelSurface turns twips
 * into boxes and text positions in CSS pixels, and its two subclasses either send them to the
 * canvas or append them as SVG elements, so both share one geometry. The file calls wait for the
 * browser and return a number. The bytes and size of a read and the words of an error stay in the
 * script until a further call fetches them, so such calls must follow directly.
 */
#include "web/web_ports.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "drawing/svg_text.h"
#include "session/messages.h"

// The page's side of each port (page/revororer-page.js). A call that waits for a promise is an
// EM_ASYNC_JS: Asyncify keeps the C++ stack while the browser works.

// clang-format off
EM_JS(void, revo_now, (int* out), {
    const d = new Date();
    HEAP32[out >> 2] = d.getFullYear(); HEAP32[(out >> 2) + 1] = d.getMonth() + 1;
    HEAP32[(out >> 2) + 2] = d.getDate(); HEAP32[(out >> 2) + 3] = d.getHours();
    HEAP32[(out >> 2) + 4] = d.getMinutes();
});
EM_JS(double, revo_monotonic_seconds, (), { return performance.now() / 1000; });
EM_JS(void, revo_canvas_size, (double w, double h), { Revo.canvas.size(w, h); });
EM_JS(void, revo_canvas_fill, (double x, double y, double w, double h, int r, int g, int b), {
    Revo.canvas.fill(x, y, w, h, r, g, b);
});
EM_JS(double, revo_canvas_text, (const char* text, double x, double y, double px, int r, int g,
                                 int b, int dot), {
    return Revo.canvas.text(UTF8ToString(text), x, y, px, r, g, b, dot);
});
EM_JS(double, revo_text_advance, (const char* text, double px), {
    return Revo.canvas.advance(UTF8ToString(text), px);
});
EM_JS(double, revo_text_ascent, (double px), { return Revo.canvas.ascent(px); });
// The shift by 3 turns a byte address into an index of 8-byte doubles, so `out` must be aligned
// for a double and have room for every value the script's array holds.
EM_JS(void, revo_dot_box, (double px, double* out), {
    HEAPF64.set(Revo.canvas.dotBox(px), out >> 3);
});
// The string is allocated for the caller, who has to free it; TakeString does both the copy and
// the free.
EM_JS(char*, revo_font_family, (), { return Revo.newString(Revo.canvas.family()); });
EM_JS(double, revo_canvas_line_height, (double px), { return Revo.canvas.lineHeight(px); });
// While such a call is suspended the browser still delivers events, but Asyncify cannot hold a
// second suspended call beside the first. The script therefore has to hold back further events
// until this one has returned.
EM_ASYNC_JS(int, revo_files_lookup, (const char* folder, const char* name), {
    return await Revo.files.lookup(UTF8ToString(folder), UTF8ToString(name));
});
EM_ASYNC_JS(double, revo_files_read, (const char* path, double limit), {
    return await Revo.files.read(UTF8ToString(path), limit);
});
EM_JS(double, revo_files_read_size, (), { return Revo.files.readSize; });
// Nothing here checks the length: `to` must already have room for the bytes of the last read.
EM_JS(void, revo_files_take_read, (char* to), { HEAPU8.set(Revo.files.taken(), to); });
// slice copies the bytes out of the program's memory before the wait, so the write does not depend
// on that memory staying unchanged or in place. The length travels as a number, so zero bytes in
// the content are kept.
EM_ASYNC_JS(int, revo_files_write, (const char* path, const char* bytes, double length), {
    return await Revo.files.write(UTF8ToString(path), HEAPU8.slice(bytes, bytes + length));
});
EM_ASYNC_JS(int, revo_files_copy, (const char* path, const char* kept), {
    return await Revo.files.copy(UTF8ToString(path), UTF8ToString(kept));
});
EM_ASYNC_JS(void, revo_files_remove_leftovers, (const char* folder), {
    await Revo.files.removeLeftovers(UTF8ToString(folder));
});
EM_JS(char*, revo_files_last_error, (), { return Revo.newString(Revo.files.lastError); });
EM_ASYNC_JS(int, revo_open_document, (const char* path, const char* blocked, const char* link,
                                      const char* ok), {
    return await Revo.openDocument(UTF8ToString(path), UTF8ToString(blocked), UTF8ToString(link),
                                   UTF8ToString(ok));
});
EM_ASYNC_JS(int, revo_choose_folder, (), { return await Revo.chooseFolder(); });
// clang-format on

namespace revo::web {

namespace {

// CSS pixels of a position in twips, kept far outside the canvas when it lies far outside it.
double Css(double twips) {
    const double v = twips / kTwipsPerCssPixel;
    // The negated comparison is what catches NaN, for which every ordering comparison is false; `v
    // <= -1e7` would let it through. An ordinary position of 150 twips gives 10.
    if (!(v > -1e7)) return -1e7;  // also NaN
    return std::min(v, 1e7);
}

// A colour component as drawn.
int Component(int c) {
    return std::clamp(c, 0, 255);
}

// Half a pen of whole pixels, rounded down (a pen of 3 reaches one pixel to each side).
double WholeHalf(int pen) {
    return std::floor(pen * 0.5);
}

// CSS pixels of a font size in points, at the 96 dots per inch of a CSS pixel.
double FontPixels(double points) {
    return points * 96.0 / 72.0;
}

// Takes over a string made by the script: it is copied and then freed, so the pointer must not be
// used again. Null gives an empty text, and free accepts null.
std::string TakeString(char* text) {
    std::string s = text ? text : "";
    std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): the page's string, made by malloc
    return s;
}

// The script holds a single last error, so this has to run before another file call can replace
// it.
WriteFailure Failed(WriteCode code) {
    WriteFailure failure;
    failure.code = code;
    failure.detail = TakeString(revo_files_last_error());
    return failure;
}

// The page's answer to a write as the step that failed (0 is done).
WriteOutcome WriteResult(int answer) {
    // These numbers are an agreement with the script, shared by writes and copies; a change on one
    // side needs the same change on the other. Any number not listed counts as NotOnDisk.
    switch (answer) {
        case 0:
            return Done{};
        case 1:
            return Failed(WriteCode::NoFolder);
        case 2:
            return Failed(WriteCode::FolderOfTheName);
        case 3:
            return Failed(WriteCode::CannotCreate);
        case 4:
            return Failed(WriteCode::WriteFailed);
        case 5:
            return Failed(WriteCode::CannotOpenOriginal);
        case 6:
            return Failed(WriteCode::WriteProtected);
        default:
            return Failed(WriteCode::NotOnDisk);
    }
}

}  // namespace

LocalMinute PageClock::now() const {
    int parts[5] = {};
    // The script fills the five ints in the order year, month, day, hours, minutes, in the
    // browser's local time. It has already raised the month by one, since JavaScript counts months
    // from 0.
    revo_now(parts);
    return {parts[0], parts[1], parts[2], parts[3], parts[4]};
}

double PageClock::monotonicSeconds() const {
    return revo_monotonic_seconds();
}

double PageRandom::next() {
    // One 64-bit draw of the generator is enough for the 53 bits of a double's precision, and the
    // sequence depends only on the seed.
    return std::generate_canonical<double, 53>(gen_);
}

void PixelSurface::clear() {
    fill(0, 0, width_, height_, back_);
}

void PixelSurface::setFontSize(double points) {
    // Zero, negative, infinite and NaN sizes are ignored, and the size set before stays in force.
    if (points > 0 && std::isfinite(points)) fontPoints_ = points;
}

void PixelSurface::setPenWidth(int pixels) {
    pen_ = std::clamp(pixels, 1, 100000);
}

void PixelSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    // From the first corner's pixel to the end of the second corner's, and half the pen more on
    // every side, as the other windows' images cover it.
    const double half = WholeHalf(pen_);
    // The corners may come in any order. With a pen of 1, x from 0 to 150 twips gives left 0 and
    // right 11, a width of 11, because the pixel of the far corner belongs to the box. A pen of 3
    // widens this to -1 and 12, a width of 13.
    const double left = std::floor(std::min(Css(x1), Css(x2))) - half;
    const double top = std::floor(std::min(Css(y1), Css(y2))) - half;
    const double right = std::floor(std::max(Css(x1), Css(x2))) + half + 1;
    const double bottom = std::floor(std::max(Css(y1), Css(y2))) + half + 1;
    fill(left, top, right - left, bottom - top, c);
}

void PixelSurface::point(double x, double y, Rgb c) {
    // A pen of 3 at 150 twips covers pixels 9 to 11, centred on pixel 10. An even pen has no
    // centre pixel: a pen of 2 covers 9 and 10.
    const double left = std::floor(Css(x)) - WholeHalf(pen_);
    const double top = std::floor(Css(y)) - WholeHalf(pen_);
    fill(left, top, pen_, pen_, c);
}

void PixelSurface::drawText(std::string_view utf8, bool lineEnd) {
    // The copy gives the text the closing zero byte that a string_view need not have and that the
    // script's string reading relies on.
    const std::string shown(utf8);
    const double px = FontPixels(fontPoints_);
    // Only a text that is exactly "." becomes a round dot; a full stop inside a longer text is
    // drawn as a character.
    const double advance = text(shown, Css(posX_), Css(posY_), px, fore_, shown == ".");
    if (lineEnd) {
        // A line end returns to the left edge of the surface, not to the x where the text began.
        posX_ = 0;
        posY_ += revo_canvas_line_height(px) * kTwipsPerCssPixel;
    } else {
        posX_ += advance * kTwipsPerCssPixel;
    }
}

void CanvasSurface::resize(double widthCss, double heightCss) {
    width_ = widthCss;
    height_ = heightCss;
    // The new size is stored as well as sent, since widthTwips, heightTwips and clear work from
    // the stored values.
    revo_canvas_size(width_, height_);
}

void CanvasSurface::fill(double left, double top, double width, double height, Rgb c) {
    revo_canvas_fill(left, top, width, height, Component(c.r), Component(c.g), Component(c.b));
}

double CanvasSurface::text(const std::string& utf8, double x, double y, double px, Rgb c,
                           bool dot) {
    return revo_canvas_text(utf8.c_str(), x, y, px, Component(c.r), Component(c.g), Component(c.b),
                            dot ? 1 : 0);
}

namespace {

// Shortest form with at most two decimals: 12.50 becomes 12.5 and 3.00 becomes 3. The point that
// "%.2f" writes stops the loop, so 100.00 keeps its zeros. A tiny negative such as -0.001 comes
// out as -0.00 and ends as 0.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Seven characters and the closing zero fill the buffer exactly; this holds because Component
// keeps each part within two hexadecimal digits.
std::string Colour(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Component(c.r), Component(c.g),
                  Component(c.b));
    return text;
}

}  // namespace

// Writes the head of the document and leaves the svg element open. fill and text append to it in
// drawing order, later elements covering earlier ones, and document() adds the closing tag.
SvgSurface::SvgSurface(double widthCss, double heightCss, const std::string& title)
    : PixelSurface(widthCss, heightCss) {
    const std::string w = Number(widthCss), h = Number(heightCss);
    svg_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"" +
        drawing::SvgEscaped(TakeString(revo_font_family())) +
        "\" shape-rendering=\"crispEdges\">\n<title>" + drawing::SvgEscaped(title) + "</title>\n";
}

void SvgSurface::fill(double left, double top, double width, double height, Rgb c) {
    // What lies outside the picture is left out, as on the canvas.
    const double right = std::min(left + width, width_), bottom = std::min(top + height, height_);
    // The right and bottom edges are worked out before left and top are raised. A box at -5 with
    // width 10 ends at 5 and keeps a width of 5; raising left first would move its end to 10.
    left = std::max(left, 0.0);
    top = std::max(top, 0.0);
    if (right <= left || bottom <= top) return;
    svg_ += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
            Number(right - left) + "\" height=\"" + Number(bottom - top) + "\" fill=\"" +
            Colour(c) + "\"/>\n";
}

double SvgSurface::text(const std::string& utf8, double x, double y, double px, Rgb c, bool dot) {
    const double advance = utf8.empty() ? 0 : revo_text_advance(utf8.c_str(), px);
    // The caller gives the top of the text, while SVG places text by its baseline.
    const double baseline = y + revo_text_ascent(px);
    if (dot) {
        // The dot box: its centre's offsets from the start and the baseline, and its diameter.
        double box[3] = {};
        revo_dot_box(px, box);
        svg_ += "<circle cx=\"" + Number(x + box[0]) + "\" cy=\"" + Number(baseline + box[1]) +
                "\" r=\"" + Number(box[2] / 2) + "\" fill=\"" + Colour(c) + "\"/>\n";
    } else if (!utf8.empty()) {
        // Without xml:space="preserve" the blanks at the ends of a text such as " 9 " would be
        // dropped, and the text would shift against its measured advance.
        svg_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(baseline) + "\" font-size=\"" +
                Number(px) + "\" fill=\"" + Colour(c) + "\" xml:space=\"preserve\">" +
                drawing::SvgEscaped(utf8) + "</text>\n";
    }
    // A dot advances by the width of the text it stands for, so the position moves on as if the
    // character had been drawn.
    return advance;
}

FolderEntry PageFileSystem::lookup(const std::string& folder, const std::string& name) {
    FolderEntry entry;
    // Only a plain name inside the folder reaches the script; an empty name, a dot name or one
    // with a path separator gets the unlisted default entry.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(kPathSeparators) != std::string::npos)
        return entry;
    switch (revo_files_lookup(folder.c_str(), name.c_str())) {
        case 1:
            entry.kind = EntryKind::File;
            break;
        case 2:
            entry.kind = EntryKind::Folder;
            break;
        default:
            return entry;
    }
    entry.listed = true;
    // The stored name is the name asked for, so a caller comparing the two sees no difference in
    // letter case.
    entry.storedName = name;
    return entry;
}

std::optional<FileStart> PageFileSystem::readStart(const std::string& path, std::size_t limit) {
    const double got = revo_files_read(path.c_str(), static_cast<double>(limit));
    // A negative count means the read failed; a count of 0 is an empty file start and still a
    // success.
    if (got < 0) return std::nullopt;
    FileStart start;
    start.size = static_cast<std::uint64_t>(revo_files_read_size());
    // The buffer gets its size before the script copies into it.
    start.bytes.resize(static_cast<std::size_t>(got));
    if (!start.bytes.empty()) revo_files_take_read(start.bytes.data());
    return start;
}

WriteOutcome PageFileSystem::writeBytesAtomic(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.back() == kPathSeparator) return Failed(WriteCode::NoName);
    return WriteResult(
        revo_files_write(path.c_str(), bytes.data(), static_cast<double>(bytes.size())));
}

WriteOutcome PageFileSystem::keepCopy(const std::string& path, const std::string& keptPath) {
    return WriteResult(revo_files_copy(path.c_str(), keptPath.c_str()));
}

void PageFileSystem::removeLeftovers(const std::string& folder) {
    revo_files_remove_leftovers(folder.c_str());
}

bool PageBrowser::open(const std::string& path) {
    // The notice is composed beforehand because the script shows it itself, while this call is
    // still waiting.
    const std::string blocked = session::PopUpBlockedMessage(path);
    return revo_open_document(path.c_str(), blocked.c_str(), session::kOpenDocumentText,
                              session::kOkText) != 0;
}

bool PageFolderChooser::showFolder(const std::string& /*path*/) {
    return revo_choose_folder() != 0;
}

}  // namespace revo::web
