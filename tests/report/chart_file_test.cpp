// The file a chart is saved to: the name proposed for each kind of reading and the type the
// name the user gives decides.
#include "report/chart_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report.h"

namespace revo::report {
namespace {

reading::ReadingPlan Plan(double chosen, bool compatibility, std::string first,
                          std::string second) {
    reading::ReadingPlan plan;
    plan.chosenRecordAfter = chosen;
    plan.compatibility = compatibility;
    plan.firstLabel = std::move(first);
    plan.secondLabel = std::move(second);
    return plan;
}

TEST(ChartFileName, IsTheDocumentsNameWithPng) {
    struct Case {
        reading::ReadingPlan plan;
        const char* name;
        const char* title;
    };
    const std::vector<Case> cases = {
        {Plan(0, false, "今日の星回り", ""), "今日の星回り.png", "今日の星回り"},
        {Plan(1, false, "花子", ""), "花子の運勢.png", "花子の運勢"},
        {Plan(5, true, "A", "B"), "AとBとの相性.png", "AとBとの相性"},
        // The stand-ins of the document's name keep the chart inside the folder too.
        {Plan(3, false, "../x:y", ""), "..／x：yの運勢.png", "..／x：yの運勢"},
        // A device name of Windows is changed there as in the document's name.
        {Plan(2, false, "AUX.", ""), kDeviceNamesReserved ? "ＡＵＸ.の運勢.png" : "AUX.の運勢.png",
         kDeviceNamesReserved ? "ＡＵＸ.の運勢" : "AUX.の運勢"},
        // A reading without a document name still gets a chart name.
        {Plan(reading::kNoRecord, false, "", ""), "ホロスコープ.png", "ホロスコープ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChartFileName(c.plan), c.name);
        EXPECT_EQ(ChartTitle(c.plan), c.title);
    }
}

TEST(ChartFileOf, TheNameDecidesTheTypeAndGetsTheChosenTypesExtension) {
    struct Case {
        ChartFile chosen;
        ChartFile written;
    };
    const std::vector<Case> cases = {
        {{"/f/a.png", ChartFormat::Png}, {"/f/a.png", ChartFormat::Png}},
        {{"/f/a.svg", ChartFormat::Png}, {"/f/a.svg", ChartFormat::Svg}},
        {{"/f/a.SVG", ChartFormat::Png}, {"/f/a.SVG", ChartFormat::Svg}},
        {{"/f/a.Png", ChartFormat::Svg}, {"/f/a.Png", ChartFormat::Png}},
        {{"/f/a", ChartFormat::Svg}, {"/f/a.svg", ChartFormat::Svg}},
        {{"/f/a.htm", ChartFormat::Png}, {"/f/a.htm.png", ChartFormat::Png}},
        {{"/f/svg", ChartFormat::Png}, {"/f/svg.png", ChartFormat::Png}},
        {{"C:\\f\\a.PNG", ChartFormat::Svg}, {"C:\\f\\a.PNG", ChartFormat::Png}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChartFileOf(c.chosen), c.written) << c.chosen.path;
}

}  // namespace
}  // namespace revo::report
