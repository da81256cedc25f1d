// The drawing in words, for a screen reader: the window's drawing is a picture, and what it
// shows is told by its accessible name and description, which any window toolkit can give it.
#pragma once

#include <string>

#include "reading/reading.h"
#include "reading/settings.h"

namespace revo::drawing {

struct SpokenDrawing {
    std::string name;
    std::string description;  // lines separated by "\n"
    bool operator==(const SpokenDrawing&) const = default;
};

inline constexpr const char* kSpokenWheelName = "ホロスコープ";
inline constexpr const char* kSpokenStartScreenName = "スタート画面";

// The wheel of a reading: for each chart (one in a single reading, two in a compatibility
// reading) its caption as drawn, then its ten bodies in the order of the wheel's list, each as
// "name sign longitude度": the names in the language the wheel uses, without the blanks that
// line them up on the window, and the longitude cut to one decimal as the list shows it.
SpokenDrawing SpokenWheel(const reading::ReadingPlan& plan, const reading::Settings& settings);

// The start screen: the program's name, its subtitle and the instructions.
SpokenDrawing SpokenStartScreen();

}  // namespace revo::drawing
