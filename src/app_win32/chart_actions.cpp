#include "app_win32/chart_actions.h"

#include <memory>

#include "app_win32/chart_keep.h"
#include "app_win32/chart_svg.h"
#include "win32/dib_surface.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

ChartToKeep KeptOf(const ChartOfWindow& chart) {
    // The picture in a DIB of its own, drawn the first time it is asked for and kept for as long
    // as the chart.
    auto kept = std::make_shared<std::unique_ptr<win32::DibSurface>>();
    const double twipsPerPixel = 1440.0 / chart.dpi;
    return {
        chart.owner,
        [&chart, kept] {
            if (!*kept) {
                *kept = std::make_unique<win32::DibSurface>(chart.widthPixels, chart.heightPixels,
                                                            chart.dpi, chart.fontFamily);
                chart.drawPicture(**kept);
            }
            // bits() has GDI finish its texts in the picture before anything reads them.
            return ChartPixels{(*kept)->widthPixels(), (*kept)->heightPixels(), (*kept)->bits()};
        },
        chart.plan,
        chart.folder,
        chart.messages,
        [&chart, twipsPerPixel] {
            // In pixels of a window at 96 dots per inch, 15 twips each.
            GdiTextMeasure measure(chart.fontFamily);
            return ChartSvgOf(chart.plan, chart.settings, chart.widthPixels * twipsPerPixel / 15,
                              chart.heightPixels * twipsPerPixel / 15, measure,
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
