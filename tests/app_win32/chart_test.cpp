// Keeping the chart on Windows: the PNG and the clipboard's bitmap hold the window's pixels, the
// printed picture keeps its proportions inside the page's margins, and the save proposes the
// reading's name, asks before it replaces a file and says when it could not write.
#include <gtest/gtest.h>

#include <objbase.h>
#include <wincodec.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app_win32/chart_image.h"
#include "app_win32/chart_keep.h"
#include "app_win32/chart_svg.h"
#include "drawing/drawing.h"
#include "reading/reading.h"
#include "session/messages.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "value/value.h"

namespace revo::app_win32 {
namespace {

// A small picture of distinct pixels: (x, y) is blue x*40, green y*40, red 200.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        std::size_t at = 0;  // row after row
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[at++] = 0xFF000000u | (200u << 16) |
                               (static_cast<std::uint32_t>(y * 40) << 8) |
                               static_cast<std::uint32_t>(x * 40);
    }
    ChartPixels view() const { return {width, height, pixels.data()}; }
};

// A page is given as printable size, paper size, offset of the printable part and resolution, and
// the area counts from the printable corner. In the first case the margin of 236 less the offset
// of 100 starts the area at 136, and 7016 - 2 * 236 leaves 6544 across. An offset of 300 already
// exceeds the margin, so the whole printable part is used, as it is when the paper size is unknown
// or the margins would leave nothing.
TEST(ChartPrintArea, LiesInsideTheMarginsAndWhatThePrinterReaches) {
    struct Case {
        const char* what;
        PageMetrics page;
        PixelRect area;
    };
    // A4 landscape at 600 dpi: 7016 x 4961 pixels of paper, 10 mm are 236 pixels.
    const std::vector<Case> cases = {
        {"printable margins narrower than 10 mm",
         {6816, 4761, 7016, 4961, 100, 100, 600, 600},
         {136, 136, 6544, 4489}},
        {"printable margins wider than 10 mm",
         {6416, 4361, 7016, 4961, 300, 300, 600, 600},
         {0, 0, 6416, 4361}},
        {"no paper size known", {800, 600, 0, 0, 0, 0, 96, 96}, {0, 0, 800, 600}},
        {"paper smaller than its margins", {50, 50, 60, 60, 5, 5, 600, 600}, {0, 0, 50, 50}},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintArea(c.page), c.area) << c.what;
}

// The smaller of the two scales wins, and what is left over is halved. 800 x 400 in 1600 x 1200
// doubles to 1600 x 800; the 400 left over put 200 above it, so y is 20 + 200 = 220. 1000 x 1
// scales to a height of 0.1, which is raised to 1 and centred at 49. A picture without width gives
// an empty rectangle.
TEST(ChartPrintArea, FitsThePictureKeepingItsProportionsCentred) {
    struct Case {
        int width, height;
        PixelRect area, fitted;
    };
    const std::vector<Case> cases = {
        {800, 600, {0, 0, 1600, 1200}, {0, 0, 1600, 1200}},      // same proportions
        {800, 400, {10, 20, 1600, 1200}, {10, 220, 1600, 800}},  // wider: bands above, below
        {400, 800, {0, 0, 1600, 1200}, {500, 0, 600, 1200}},     // higher: bands left, right
        {1000, 1, {0, 0, 100, 100}, {0, 49, 100, 1}},            // never thinner than a pixel
        {0, 600, {0, 0, 100, 100}, {0, 0, 0, 0}},                // nothing drawn
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitInto(c.width, c.height, c.area), c.fitted) << c.width << "x" << c.height;
}

// Decodes a PNG's bytes with WIC into 32-bit BGRX pixels.
std::vector<std::uint32_t> DecodePng(const std::string& png, UINT& width, UINT& height,
                                     double& dpi) {
    // Stays empty when a step fails, so the caller notices by the number of pixels.
    std::vector<std::uint32_t> pixels;
    IWICImagingFactory* factory = nullptr;
    IStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICBitmapSource* converted = nullptr;
    // The stream needs movable memory. Created with TRUE, it takes the block over and frees it on
    // its last release, so there is no GlobalFree here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, png.size());
    std::memcpy(GlobalLock(memory), png.data(), png.size());
    GlobalUnlock(memory);
    double dpiY = 0;
    // Each step uses what the one before it produced; && stops at the first failure, before a
    // pointer that is still null is used.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(CreateStreamOnHGlobal(memory, TRUE, &stream)) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                   &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
        SUCCEEDED(frame->GetResolution(&dpi, &dpiY)) &&
        SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame, &converted))) {
        // Four bytes a pixel without padding, so a row is width * 4 bytes and the vector's size is
        // the number of pixels.
        pixels.resize(static_cast<std::size_t>(width) * height);
        if (FAILED(converted->CopyPixels(nullptr, width * 4, width * height * 4,
                                         reinterpret_cast<BYTE*>(pixels.data()))))
            pixels.clear();
    }
    // The pointers start as null, so whatever was obtained before a failure is released and the
    // rest is skipped.
    if (converted) converted->Release();
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    if (stream) stream->Release();
    if (factory) factory->Release();
    return pixels;
}

class ChartImageTest : public ::testing::Test {
  protected:
    // WIC is reached through COM, which has to be initialised on the thread that uses it. TearDown
    // pairs with this, after DecodePng has released its objects.
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(ChartImageTest, PngHoldsTheWindowsPixelsAtItsResolution) {
    const Picture picture(5, 3);
    std::string reason;
    const std::string png = PngOf(picture.view(), &reason);
    ASSERT_FALSE(png.empty()) << reason;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    UINT width = 0, height = 0;
    double dpi = 0;
    const std::vector<std::uint32_t> decoded = DecodePng(png, width, height, dpi);
    EXPECT_EQ(width, 5u);
    EXPECT_EQ(height, 3u);
    // PNG keeps its resolution in whole pixels per metre, so 96 dpi comes back as 3780 per metre,
    // about 96.01; hence the tolerance.
    EXPECT_NEAR(dpi, 96, 0.1);
    ASSERT_EQ(decoded.size(), picture.pixels.size());
    // The top byte is masked off: the picture has 0xFF there, while the decoded BGR format gives
    // that byte no meaning.
    for (std::size_t i = 0; i < decoded.size(); ++i)
        EXPECT_EQ(decoded[i] & 0xFFFFFFu, picture.pixels[i] & 0xFFFFFFu) << "pixel " << i;
}

// A default ChartPixels has no picture in it. Both functions answer with an empty string, and
// PngOf can be called without a place for the reason.
TEST_F(ChartImageTest, NothingDrawnMakesNoPng) {
    EXPECT_TRUE(PngOf(ChartPixels{}).empty());
    EXPECT_TRUE(PackedDibOf(ChartPixels{}).empty());
}

TEST_F(ChartImageTest, ClipboardsBitmapIsBottomUpTwentyFourBitRowsOfFourBytes) {
    const Picture picture(3, 2);  // rows of 9 bytes, padded to 12
    const std::string dib = PackedDibOf(picture.view());
    BITMAPINFOHEADER header{};
    ASSERT_EQ(dib.size(), sizeof header + std::size_t{2} * 12);
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biSizeImage, 24u);
    const auto* rows = reinterpret_cast<const unsigned char*>(dib.data() + sizeof header);
    for (std::ptrdiff_t y = 0; y < 2; ++y)
        for (std::ptrdiff_t x = 0; x < 3; ++x) {
            // The first row of the DIB is the picture's last.
            const unsigned char* p = rows + y * 12 + x * 3;
            const std::uint32_t want = picture.pixels[static_cast<std::size_t>((1 - y) * 3 + x)];
            EXPECT_EQ(p[0], want & 0xFF);
            EXPECT_EQ(p[1], (want >> 8) & 0xFF);
            EXPECT_EQ(p[2], (want >> 16) & 0xFF);
        }
}

// The program folder's code page does not matter to a chart.
class PlainCodec final : public TextCodec {
  public:
    std::string decode(std::string_view bytes) override { return std::string(bytes); }
    std::string encode(std::string_view utf8) override { return std::string(utf8); }
    bool canEncode(char32_t /*codePoint*/) override { return true; }
};

// Answers the dialogs as the test says, and notes what they were asked.
class AnsweringQuestions final : public ChartQuestions {
  public:
    std::optional<std::string> savePath;                    // nothing: the user cancels
    report::ChartFormat format = report::ChartFormat::Png;  // the type chosen in the dialog
    bool replace = false;
    bool noPrinter = false;
    // Null with `noPrinter` false stands for a user who cancelled the print dialog.
    HDC printer = nullptr;

    std::vector<report::ChartFile> proposals;
    std::vector<std::string> replaceAsked;

    std::optional<report::ChartFile> askSaveFile(HWND /*owner*/,
                                                 const report::ChartFile& proposed) override {
        // Noted before the answer is given, so a cancelled save leaves its proposal to check as
        // well.
        proposals.push_back(proposed);
        if (!savePath) return std::nullopt;
        return report::ChartFile{*savePath, format};
    }
    bool askReplace(HWND /*owner*/, const std::string& name) override {
        replaceAsked.push_back(name);
        return replace;
    }
    ChosenPrinter askPrinter(HWND /*owner*/, bool& failed) override {
        failed = noPrinter;
        // The handle goes into the ChosenPrinter and the member is cleared, so the same device
        // context is not handed out a second time.
        ChosenPrinter chosen(printer);
        printer = nullptr;
        return chosen;
    }
};

class ChartSaveTest : public ChartImageTest {
  protected:
    ChartSaveTest() {
        plan.chosenRecordAfter = 1;
        plan.firstLabel = "花子";
    }
    ChartToKeep chart() {
        return {
            nullptr, [this] { return picture.view(); }, plan, folder, box, [this] { return svg; }};
    }
    bool isPng(const std::string& path) const {
        const auto found = files.files.find(path);
        return found != files.files.end() && found->second.rfind("\x89PNG", 0) == 0;
    }

    Picture picture{4, 4};
    std::string svg = "<svg/>";  // what the drawing as vectors gives
    reading::ReadingPlan plan;
    testing::FakeFiles files;
    PlainCodec codec;
    ProgramFolder folder{"C:\\users\\hanako\\revo", files, codec};
    testing::RecordingMessageBox box;
    AnsweringQuestions questions;
};

// The flows themselves are the session's (tests/session/chart_keeping_test.cpp); here, what the
// window gives them: its picture as the PNG, its drawing as the SVG, the file's name in the
// question.
TEST_F(ChartSaveTest, SavesThePicturesPngOrTheDrawingsSvgUnderTheNameProposed) {
    questions.savePath = "C:/d/c";
    SaveChartWith(chart(), questions);
    ASSERT_EQ(questions.proposals.size(), 1u);
    EXPECT_EQ(questions.proposals[0].path, "C:\\users\\hanako\\revo\\花子の運勢.png");
    EXPECT_TRUE(isPng("C:/d/c.png"));
    questions.format = report::ChartFormat::Svg;
    SaveChartWith(chart(), questions);
    EXPECT_EQ(files.fileAt("C:/d/c.svg"), "<svg/>");
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(ChartSaveTest, TheReplaceQuestionNamesTheFileWhicheverSeparatorTheDialogGave) {
    files.files["C:/d/chart.png"] = "old";
    questions.savePath = "C:/d/chart";  // the name that is there only once .png is added
    SaveChartWith(chart(), questions);
    EXPECT_EQ(questions.replaceAsked, std::vector<std::string>{"chart.png"});
    EXPECT_EQ(files.files["C:/d/chart.png"], "old");
    EXPECT_EQ(NameInPath("C:\\d\\chart.png"), "chart.png");
}

TEST_F(ChartSaveTest, PrintingSaysWhenNoPrinterCouldBeHadOrThePrinterFailed) {
    // Cancelled: nothing to tell.
    PrintChartWith(chart(), questions);
    EXPECT_TRUE(box.messages.empty());
    // No printer to offer.
    questions.noPrinter = true;
    PrintChartWith(chart(), questions);
    // A device that prints no documents (a memory context).
    questions.noPrinter = false;
    // A memory context is a valid handle, so printing gets past the choice of a printer and fails
    // when the document is to start.
    questions.printer = CreateCompatibleDC(nullptr);
    ASSERT_NE(questions.printer, nullptr);
    PrintChartWith(chart(), questions);
    // Neither failure has a system reason to give, so both produce the same text. Two messages in
    // the box after three attempts show that the cancelled one added none.
    const std::string failed = session::ChartNotPrintedMessage("");
    EXPECT_EQ(box.messages, (std::vector<std::pair<std::string, std::string>>{{failed, kCaption},
                                                                              {failed, kCaption}}));
}

TEST(ChartCopy, TellsWhyTheClipboardCouldNotBeHad) {
    EXPECT_EQ(session::ChartNotCopiedMessage("Access denied."),
              "図をクリップボードにコピーできませんでした。\n理由：Access denied.\n"
              "ほかのプログラムがクリップボードを使い終えてから、もう一度試してください。");
    EXPECT_FALSE(SystemReason(ERROR_ACCESS_DENIED).empty());
    EXPECT_NE(SystemReason(ERROR_ACCESS_DENIED).back(), '\n');
}

}  // namespace
}  // namespace revo::app_win32

namespace revo::app_win32 {
namespace {

TEST(ChartCopy, PutsTheBitmapOnTheClipboard) {
    const Picture picture(3, 2);
    std::string reason;
    // This works on the system's real clipboard and replaces what it held. It must have been
    // closed again, or the OpenClipboard that follows would fail.
    ASSERT_TRUE(PutOnClipboard(nullptr, picture.view(), &reason)) << reason;
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_DIB);
    std::string held;
    if (data != nullptr) {
        const void* bytes = GlobalLock(data);
        // The handle belongs to the clipboard, so the bytes are copied while it is locked and
        // before the clipboard is closed, and the handle is not freed.
        held.assign(static_cast<const char*>(bytes), GlobalSize(data));
        GlobalUnlock(data);
    }
    // Offered as a bitmap too, made by the system from the DIB.
    const bool asBitmap = IsClipboardFormatAvailable(CF_BITMAP);
    CloseClipboard();
    const std::string dib = PackedDibOf(picture.view());
    // GlobalSize may report more than was asked for, because the system rounds blocks up; so the
    // DIB is compared with the start of what the clipboard held.
    ASSERT_GE(held.size(), dib.size());
    EXPECT_EQ(held.substr(0, dib.size()), dib);
    EXPECT_TRUE(asBitmap);
}

}  // namespace
}  // namespace revo::app_win32

namespace revo::app_win32 {
namespace {

// A typeface of round figures: 10 pixels to the baseline, 12 to the next line, 5 pixels a
// character, a dot of 2 pixels centred 1.5 pixels right of its cell's start and 1 above the
// baseline.
class FixedMeasure final : public TextMeasure {
  public:
    // The point size is ignored here and below, so the positions expected in the test can be
    // worked out by hand.
    Line line(double /*points*/) override { return {10, 12}; }
    double advance(std::wstring_view text, double /*points*/) override {
        return 5.0 * static_cast<double>(text.size());
    }
    Dot dot(double /*points*/) override { return {1.5, -1, 2}; }
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after the last match, so overlapping matches would count
    // too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ChartSvg, BoxesTextsAndDotsLieWhereTheWindowDrawsThem) {
    FixedMeasure measure;
    // The size is in pixels, while positions are given in units of 15 to the pixel: 150 is pixel
    // 10.
    SvgSurface svg(200, 100, measure, "Noto Sans CJK JP");
    svg.setBackColor({0, 0, 256});  // a component above 255 is drawn as 255
    svg.clear();
    svg.setPenWidth(3);
    // The pen of 3 pixels adds one on each side, so the box covers 9 to 21 across and 9 to 31
    // down, both ends included: 13 by 23.
    svg.fillBox(150, 150, 300, 450, {255, 0, 0});  // pixels 10..20 and 10..30, one out each side
    svg.point(-150, -150, {0, 255, 0});            // outside: nothing
    svg.setForeColor({255, 56, 156});
    svg.setPosition(300, 600);  // pixel (20, 40)
    // The text starts at the top of its line, but SVG places it by the baseline: 40 + 10 = 50.
    // With false the position stays behind the text, at 20 + 6 * 5 = 50.
    svg.drawText("A<&>\"B", false);
    // Drawn as a circle, centred at 50 + 1.5 = 51.5 and 50 - 1 = 49. The true ends the line, so
    // the next text starts at x = 0 with its baseline at 50 + 12 = 62.
    svg.drawText(".", true);  // after six characters: x = 50
    svg.drawText("次", false);
    svg.setPosition(3000, 0);  // beyond the right edge: cut off
    svg.drawText("x", false);
    const std::string doc = svg.document("A&Bとの相性");
    EXPECT_NE(doc.find("<rect x=\"0\" y=\"0\" width=\"200\" height=\"100\" fill=\"#0000ff\"/>"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<rect x=\"9\" y=\"9\" width=\"13\" height=\"23\" fill=\"#ff0000\"/>"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<text x=\"20\" y=\"50\" font-family=\"Noto Sans CJK JP, sans-serif\" "
                       "font-size=\"12\" fill=\"#ff389c\" xml:space=\"preserve\">"
                       "A&lt;&amp;&gt;&quot;B</text>"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<circle cx=\"51.5\" cy=\"49\" r=\"1\" fill=\"#ff389c\"/>"),
              std::string::npos)
        << doc;
    // The line end goes to the left edge, one line lower.
    EXPECT_NE(doc.find("<text x=\"0\" y=\"62\""), std::string::npos) << doc;
    // The quoted text and 次 make two; the dot became a circle and the x at pixel 200 was cut off.
    // The two rectangles are the background and the box, so the point outside left none.
    EXPECT_EQ(Count(doc, "<text"), 2u);
    EXPECT_EQ(Count(doc, "<rect"), 2u);
    EXPECT_NE(doc.find("<title>A&amp;Bとの相性</title>"), std::string::npos);
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
}

TEST(ChartSvg, HoldsEveryTextOfTheWheelInTheWindowsTypeface) {
    reading::Selection selection;
    selection.compatibilityRequested = true;
    selection.firstPartner = Value::number(1);
    selection.secondPartner = 2;
    reading::RecordStore store;
    store.labels[1] = "A<B";
    store.labels[2] = "花子";
    store.birthNumbers[1] = {std::nullopt, 1970, 12, 24, 6, 15};
    store.birthNumbers[2] = {std::nullopt, 2000, 2, 29, 23, 59};
    const auto plan = reading::PlanReading(selection, {"2009", "1", "20", "9", "5"}, store, {});
    ASSERT_TRUE(plan.ok());
    const reading::Settings settings;

    // The texts the wheel draws, as the window's surface receives them.
    testing::RecordingSurface recorded(1280 * 15, 960 * 15);
    drawing::DrawKeptChart(recorded, *plan, settings);
    std::size_t texts = 0, dots = 0;
    for (const auto& call : recorded.calls)
        if (call.op == testing::RecordingSurface::Op::Text && !call.text.empty())
            (call.text == "." ? dots : texts) += 1;

    GdiTextMeasure measure(L"Tahoma");
    const std::string doc = ChartSvgOf(*plan, settings, 1280, 960, measure, "Tahoma");
    EXPECT_EQ(Count(doc, "<text "), texts);
    EXPECT_EQ(Count(doc, "<circle "), dots);
    EXPECT_GT(dots, 100u);
    EXPECT_NE(doc.find("A&lt;B 惑星黄経配置"), std::string::npos);
    // The title is the file's name, whose stand-ins keep it inside its folder.
    EXPECT_NE(doc.find("<title>A＜Bと花子との相性</title>"), std::string::npos)
        << doc.substr(0, 300);
}

}  // namespace
}  // namespace revo::app_win32
