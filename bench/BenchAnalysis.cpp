// Speed of the analysis window's pages: every page of the nine command buttons (and the base
// page) drawn as the window draws it on a 1920 × 1080 screen, and the planetary-powers run
// of button 8 (the scoring, its first page, the normal chart computed again), for Rossi
// Mario (Milan, 1 January 1960). Targets: at most 30 ms a page, 100 ms the powers run
// (medians); each entry's label names its target.
//
//   build/bin/bench-analysis
//
// Nine repetitions and only the aggregates unless told otherwise; compare the medians. The
// subject lives in a temporary folder into which the program folder's contents are linked
// (the folders the pages and the scoring write into are copied), so the program folder is
// never written.
#include "BenchSubject.h"
#include "analysis/MasterScoring.h"
#include "analysis/OrbSettings.h"
#include "graphics/AnalysisNavigation.h"
#include "graphics/AnalysisPages.h"
#include "graphics/DrawingSurface.h"
#include "graphics/PainterTarget.h"
#include "shell/CurrentChart.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace exo::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kPages = static_cast<int>(AnalysisPage::MastersYear) + 1;

// The subject's normal chart, in the program's own chart state.
ChartState& NormalChart() {
    fs::current_path(SubjectFolder());
    ChartState& chart = GlobalChart();
    ClearChartState(chart);
    LoadOrbSettings(GlobalOrbSettings(), chart);
    ComputeCurrentChartQuiet(chart);
    return chart;
}

bool IsPowersPage(AnalysisPage page) {
    return page == AnalysisPage::PowersLongitudes || page == AnalysisPage::PowersLines ||
           page == AnalysisPage::PowersBands || page == AnalysisPage::PowersBars;
}

// The window's canvas: the whole screen, black, the surface at the screen's scale.
struct Screen {
    Screen() : canvas(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
        DrawingSurface& surface = GlobalDrawingSurface();
        SetScreenScale(kScreenWidth, kScreenHeight, surface);
        surface.OffsetX = surface.OffsetY = 0;
        surface.StretchH = surface.StretchV = 1.0L;
        surface.Printing = surface.MetafileOutput = false;
        surface.AnalysisChartActive = true;
        surface.NatalChartActive = false;
    }
    ~Screen() {
        GlobalDrawingSurface().ActiveChartWindow = nullptr;
        GlobalDrawingSurface().AnalysisChartActive = false;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void draw(AnalysisPage page, ChartState& chart, const PowersRetroMarks& marks) {
        DrawingSurface& surface = GlobalDrawingSurface();
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        PainterTarget target(painter);
        surface.ActiveChartWindow = &target;
        DrawAnalysisPage(surface, target, page, chart, {clicks, marks});
        surface.ActiveChartWindow = nullptr;
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }

    QImage canvas;
    ClickTables clicks;
};

// One page as its button draws it; the powers pages on the chart the powers run leaves.
void BM_AnalysisPage(benchmark::State& state) {
    const auto page = static_cast<AnalysisPage>(state.range(0));
    state.SetLabel(std::string(AnalysisPageName(page)) + ", target 30 ms");
    ChartState& chart = NormalChart();
    PowersRetroMarks marks{};
    if (IsPowersPage(page))
        marks = RunPlanetaryPowersScoring(chart);
    Screen screen;
    for (auto _ : state)
        screen.draw(page, chart, marks);
    ComputeCurrentChartQuiet(chart);
}

// Button 8 pressed: the scoring, the first powers page, the normal chart back.
void BM_PlanetaryPowersRun(benchmark::State& state) {
    state.SetLabel("scoring + powers-longitudes + chart again, target 100 ms");
    ChartState& chart = NormalChart();
    Screen screen;
    for (auto _ : state) {
        const PowersRetroMarks marks = RunPlanetaryPowersScoring(chart);
        screen.draw(AnalysisPage::PowersLongitudes, chart, marks);
        ComputeCurrentChartQuiet(chart);
    }
}

BENCHMARK(BM_AnalysisPage)->DenseRange(0, kPages - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanetaryPowersRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace exo::bench

int main(int argc, char** argv) {
    return exo::bench::RunInSubjectFolder(argc, argv, "analysis",
                                          {"OpzioneT", "FileSet", "FileDum", "FileTmp"}, {});
}
