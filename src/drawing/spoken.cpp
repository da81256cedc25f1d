/*
 * Builds the texts that stand for the picture, from the same captions, name tables and title
 * strings the drawing uses. SpokenWheel() appends one block per chart through AddChart(), and
 * SpokenStartScreen() joins the title lines. Nothing is drawn and no state is kept.
 */
#include "drawing/spoken.h"

#include "drawing/drawing.h"
#include "drawing/start_screen.h"
#include "sky/tables.h"
#include "value/value.h"

namespace revo::drawing {

namespace {

// A name without the blanks and ideographic spaces that line the names up on the window
// ("水　星" is read as 水星, the Moon's "月　　 " as 月).
std::string Word(std::string_view name) {
    std::string word;
    constexpr std::string_view kIdeographicSpace = "\u3000";
    // Walks bytes, not characters: the ideographic space is matched as its whole UTF-8 sequence,
    // and other characters pass through byte by byte unharmed.
    for (std::size_t i = 0; i < name.size();) {
        if (name.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) {
            i += kIdeographicSpace.size();
        } else if (name[i] == ' ') {
            ++i;
        } else {
            word += name[i++];
        }
    }
    return word;
}

void AddChart(std::string& text, const std::string& label, const reading::PassPlan& p,
              const reading::Settings& settings) {
    const sky::Language language = sky::NameLanguage(settings.language);
    // Separates a second chart from the first without a leading empty line.
    if (!text.empty()) text += "\n";
    text += WheelCaption(label, p.values, p.chart.weekday, MinuteText(p.values[4]), settings);
    for (int n = 1; n <= 10; ++n) {
        // The loop counts list places from 1; the table turns a place into the body's index.
        const int b = sky::kReadingOrder[n];
        const double longitude = p.chart.longitudes[b];
        text += "\n";
        text += Word(sky::BodyName(language, b));
        text += " ";
        text += sky::SignName(language, sky::SignOf(longitude));
        text += " ";
        // Cuts instead of rounding: 123.47 becomes 1234.7, then 1234, then 123.4. The sign above
        // uses the uncut longitude.
        text += Trim(WindowNumber(Floor(10 * longitude) / 10));
        text += "度";
    }
}

}  // namespace

SpokenDrawing SpokenWheel(const reading::ReadingPlan& plan, const reading::Settings& settings) {
    SpokenDrawing spoken{kSpokenWheelName, {}};
    AddChart(spoken.description, plan.firstLabel, plan.passes[0], settings);
    // The second pass is read for a compatibility reading only.
    if (plan.compatibility)
        AddChart(spoken.description, plan.secondLabel, plan.passes[1], settings);
    return spoken;
}

SpokenDrawing SpokenStartScreen() {
    SpokenDrawing spoken{kSpokenStartScreenName, {}};
    spoken.description = Trim(kStartTitle) + "\n" + Trim(kStartSubtitle);
    for (const char* line : kStartInstructions) spoken.description += std::string("\n") + line;
    return spoken;
}

}  // namespace revo::drawing
