#include "app_win32/chart_actions.h"

#include "app_win32/chart_keep.h"
#include "app_win32/chart_svg.h"
#include "app_win32/ui_font.h"
#include "win32/dib_surface.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

ChartToKeep KeptOf(const ChartOfWindow& chart) {
    // The texts GDI has drawn into the picture are in its pixels before anything reads them.
    GdiFlush();
    return {chart.owner,
            ChartPixels{chart.picture.widthPixels(), chart.picture.heightPixels(),
                        chart.picture.bits()},
            chart.plan,
            chart.folder,
            chart.messages,
            [&chart] {
                // In pixels of a window at 96 dots per inch, 15 twips each.
                GdiTextMeasure measure(JapaneseUiFontFamily());
                return ChartSvgOf(chart.plan, chart.settings, chart.picture.widthTwips() / 15,
                                  chart.picture.heightTwips() / 15, measure,
                                  win32::Utf8Of(JapaneseUiFontFamily()));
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
