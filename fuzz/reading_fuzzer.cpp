// A whole reading from a fuzzed record file, settings file and choice: the records and settings
// are read as the program reads its files, a single and a compatibility reading are planned,
// and each reading that is not refused composes its document and file name and draws both
// wheels on an offscreen surface. Nothing may fail, the document's markup never comes from what
// the user typed, and the file name always stays inside the program folder.
//
// The input is three parts separated by NUL bytes: astrodata.dat's bytes, rovovira.dat's bytes,
// and the choice, one line each: the record button (its record number plus one), the text of the
// first partner's selector, the text of the second's, and the five boxes of record 0 (year ..
// minute). Missing parts and lines take the values of a fresh start.
#include <QApplication>
#include <QByteArray>
#include <QSize>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "drawing/drawing.h"
#include "fuzz_support.h"
#include "platform/image_surface.h"
#include "platform/services.h"
#include "reading/reading.h"
#include "reading/settings.h"
#include "report/report.h"
#include "store/record_file.h"
#include "store/settings_file.h"
#include "value/value.h"

namespace {

using revo::fuzz::Check;
namespace sky = revo::sky;
namespace reading = revo::reading;
namespace store = revo::store;

revo::platform::Cp932Codec& Codec() {
    static revo::platform::Cp932Codec codec;
    return codec;
}

// The input cut at each NUL (parts) or line feed (lines); never more than `most` pieces, the
// last one taking the rest.
std::vector<std::string_view> Split(std::string_view text, char at, std::size_t most) {
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < most) {
        const std::size_t end = text.find(at);
        if (end == std::string_view::npos) break;
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::string Line(const std::vector<std::string_view>& lines, std::size_t i, const char* missing) {
    return i < lines.size() ? std::string(lines[i]) : std::string(missing);
}

std::size_t Count(std::string_view text, char c) {
    std::size_t n = 0;
    for (char x : text) n += x == c;
    return n;
}

// The same reading with every text that the user typed replaced by a plain one.
reading::ReadingPlan Neutral(reading::ReadingPlan plan) {
    plan.firstLabel = plan.firstLabel.empty() ? "" : "L";
    plan.secondLabel = plan.secondLabel.empty() ? "" : "L";
    for (reading::PassPlan& p : plan.passes) {
        // In place: GCC 12 at -O3 takes an assignment of "L" here for an overlapping copy.
        if (p.label) p.label->assign(1, 'L');
        for (revo::Value& v : p.values)
            if (v.isText()) v = revo::Value::text("0");
    }
    return plan;
}

void CheckReading(const reading::ReadingPlan& plan, const reading::Settings& settings) {
    const std::string document = revo::report::ComposeDocument(plan, settings.language);
    Check(!document.empty(), "the document is empty");
    Check(revo::fuzz::IsUtf8(document), "the document is not well-formed text");
    // Labels and record 0's texts are escaped: the markup is that of a reading without them.
    const std::string plain = revo::report::ComposeDocument(Neutral(plan), settings.language);
    Check(Count(document, '<') == Count(plain, '<') && Count(document, '>') == Count(plain, '>'),
          "a text that the user typed became markup in the document");
    // The document's CP932 form is left to the record-file target, which fuzzes the same codec:
    // a text with one character that CP932 cannot hold is encoded a character at a time, which
    // makes each input here some twenty times slower.

    const std::string name = revo::report::ReportFileName(plan);
    Check(!name.empty() && name != "." && name != ".." &&
              name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos,
          "the document's file name leaves the program folder", name);
    Check(revo::fuzz::IsUtf8(name), "the document's file name is not well-formed text", name);
    Check(name.size() >= 4 && name.compare(name.size() - 4, 4, ".htm") == 0,
          "the document's file name does not end in .htm", name);

    // Both wheels on a small surface, as the window draws them (on the surface it keeps).
    static revo::platform::ImageSurface surface(QSize(320, 240));
    for (int pass = 1; pass <= 2; ++pass) {
        const std::string minuteText = revo::drawing::DrawWheel(surface, pass, plan, settings);
        Check(!minuteText.empty(), "the minute text of a wheel is empty");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The surface measures and draws its texts with the fonts of a Qt application; no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    static QApplication* app = new QApplication(qtArgc, qtArgv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = Split(revo::fuzz::AsText(data, size), '\0', 3);
    auto& codec = Codec();

    const reading::RecordStore store =
        revo::store::ParseRecordFile(revo::store::DecodeRecordFile(parts[0], codec), codec);
    const reading::Settings settings =
        parts.size() > 1 ? store::ParseSettings(codec.decode(parts[1])) : reading::Settings{};
    revo::fuzz::CheckSettingsUsable(settings);

    const auto lines =
        parts.size() > 2 ? Split(parts[2], '\n', 8) : std::vector<std::string_view>{};
    const std::string button = Line(lines, 0, "2");
    const std::string first = Line(lines, 1, "1");
    const std::string second = Line(lines, 2, "0");
    reading::Today today;
    const char* fresh[5] = {"2009", "1", "20", "9", "5"};
    for (int f = 0; f < 5; ++f) today[f] = codec.decode(Line(lines, 3 + f, fresh[f]));

    const sky::SkyKind kind = settings.preciseSky ? sky::SkyKind::Precise : sky::SkyKind::Model;
    // The window takes a second partner only when it is a number that fits its selector.
    const std::optional<double> partner = revo::WholeNumber(second);
    const bool pairTaken = partner && std::isfinite(*partner) && std::fabs(*partner) <= FLT_MAX;

    // A single reading of the chosen record.
    reading::Selection single;
    single.chosenRecord = revo::LeadingNumber(button) - 1;  // the button of that record
    single.firstPartner = revo::Value::number(revo::LeadingNumber(first));
    single.secondPartner = pairTaken ? static_cast<float>(*partner) : 0.0f;
    const reading::PlanOutcome one =
        reading::PlanReading(single, today, store, settings.zone(), kind);
    if (one) CheckReading(*one, settings);

    // A compatibility reading of the two partners.
    if (pairTaken) {
        reading::Selection pair = single;
        pair.compatibilityRequested = true;
        pair.firstPartner = revo::Value::text(first);
        const reading::PlanOutcome two =
            reading::PlanReading(pair, today, store, settings.zone(), kind);
        if (two) CheckReading(*two, settings);
    }
    return 0;
}
