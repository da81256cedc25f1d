#include "app_win32/chart_actions.h"

#include "app_win32/chart_keep.h"
#include "app_win32/chart_svg.h"
#include "win32/dib_surface.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

ChartToKeep KeptOf(const ChartOfWindow& chart) {
    // bits() has GDI finish its texts in the picture before anything reads them.
    return {chart.owner,
            ChartPixels{chart.picture.widthPixels(), chart.picture.heightPixels(),
                        chart.picture.bits()},
            chart.plan,
            chart.folder,
            chart.messages,
            [&chart] {
                // In pixels of a window at 96 dots per inch, 15 twips each.
                GdiTextMeasure measure(chart.fontFamily);
                return ChartSvgOf(chart.plan, chart.settings, chart.picture.widthTwips() / 15,
                                  chart.picture.heightTwips() / 15, measure,
                                  win32::Utf8Of(chart.fontFamily));
            }};
}

}  // namespace

void SaveChart(const ChartOfWindow& chart) {
    StandardChartQuestions questions;
    SaveChartWith(KeptOf(chart), questions);
}

void PrintChart(const ChartOfWindow& chart) {
    StandardChartQuestions questions;
    PrintChartWith(KeptOf(chart), questions);
}

void CopyChart(const ChartOfWindow& chart) {
    CopyChartOf(KeptOf(chart));
}

}  // namespace revo::app_win32
