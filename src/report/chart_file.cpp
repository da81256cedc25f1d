/*
 * Derives a chart's proposed name from a reading plan, and settles the path and format it is
 * written with. The proposal starts from the reading document's file name, so both share the same
 * replacement of unusable characters. For a chosen path the extension decides first; the chosen
 * format counts only when neither known extension matches.
 */
#include "report/chart_file.h"

#include <algorithm>
#include <string_view>

#include "report/report.h"

namespace revo::report {

namespace {

constexpr std::string_view kDocumentExtension = ".htm";
constexpr std::string_view kPngExtension = ".png";
constexpr std::string_view kSvgExtension = ".svg";
// The name of a reading that has no document name.
constexpr const char* kPlainChartName = "ホロスコープ";

// Compared as bytes, in any letter case: the rest of the name may be any bytes.
bool HasExtension(const std::string& path, std::string_view extension) {
    // For a shorter path the subtraction below would wrap around and substr would throw.
    if (path.size() < extension.size()) return false;
    const std::string_view end = std::string_view(path).substr(path.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        // Only the path's letters are lowered, so the extension passed in must be lower case.
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace

std::string ChartFileName(const reading::ReadingPlan& plan) {
    return ChartTitle(plan) + std::string(kPngExtension);
}

std::string ChartTitle(const reading::ReadingPlan& plan) {
    std::string name = ReportFileName(plan);
    if (name.ends_with(kDocumentExtension)) name.resize(name.size() - kDocumentExtension.size());
    if (name.empty()) name = kPlainChartName;
    return name;
}

ChartFile ChartFileOf(const ChartFile& chosen) {
    if (HasExtension(chosen.path, kPngExtension)) return {chosen.path, ChartFormat::Png};
    if (HasExtension(chosen.path, kSvgExtension)) return {chosen.path, ChartFormat::Svg};
    const std::string_view extension =
        chosen.format == ChartFormat::Svg ? kSvgExtension : kPngExtension;
    // Appended, never substituted: chart.htm with Svg becomes chart.htm.svg.
    return {chosen.path + std::string(extension), chosen.format};
}

}  // namespace revo::report
