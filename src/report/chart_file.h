// The file a chart of a reading is saved to: the name proposed for it and the type its name
// gives. Shared by the windows of every toolkit.
#pragma once

#include <string>

#include "reading/reading.h"

namespace revo::report {

enum class ChartFormat { Png, Svg };

struct ChartFile {
    std::string path;  // as the system names it (not necessarily UTF-8)
    ChartFormat format = ChartFormat::Png;
    bool operator==(const ChartFile&) const = default;
};

// The name proposed for the chart: the reading document's own name with .png for .htm
// (花子の運勢.png, AとBとの相性.png), made safe like it; ホロスコープ.png for a reading
// without a document name.
std::string ChartFileName(const reading::ReadingPlan& plan);

// The chart's name without extension, as a title of the chart (an SVG's title, a print job).
std::string ChartTitle(const reading::ReadingPlan& plan);

// The file as it is written: a name ending in .png or .svg (in any letter case) is of that
// type; any other name gets the extension of the type chosen.
ChartFile ChartFileOf(const ChartFile& chosen);

}  // namespace revo::report
