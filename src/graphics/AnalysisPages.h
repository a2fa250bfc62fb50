#pragma once
// The pages of the analysis window: the base page (the chart wheel with its clickable
// symbols), the page of each command button's step drawn over it, and the antiscia of one
// point or sign. Every page is drawn in logical units on the left part of the window's
// canvas through the drawing surface, so the window, the page command and the benchmarks
// draw the same page.
#include "analysis/MasterScoring.h"
#include "chart/ChartState.h"
#include "graphics/AnalysisNavigation.h"
#include "graphics/DrawingSurface.h"
#include "graphics/Wheel.h"

#include <string>
#include <vector>

namespace exo {

// Colours of the pages, in the platform's blue-green-red order.
inline constexpr Colour kPageAqua = 0xFFFF00;
inline constexpr Colour kPageYellow = 0x00FFFF;
inline constexpr Colour kPageRed = 0x0000FF;
inline constexpr Colour kPageBlue = 0xFF0000;
// The brush of a symbol's click disc; the held disc is red.
inline constexpr Colour kDiscColour = 0x000001;

// The drawing area: the black square from (2, 2) to (195, 195), the column of panels right
// of it.
inline constexpr long double kPageRight = 195;
inline constexpr long double kPageWidthUnits = 279;

// The ring of chart points of the analysis pages: each glyph at its spread display angle
// halfway between the radii, with pointers to its true place on both circles.
struct PointRing {
    std::vector<long double> longitude; // [i − 1] for point i
    std::vector<std::string> mark;      // retrograde marks ("r", "R", " ")
    std::vector<int> symbol;            // glyph numbers in ephemeris order (PiaX + number)
    long double size = 7;
    long double rotation = 0;
    long double outer = 0;
    long double inner = 0;
    long double reference = 0; // the angle placed at the left, the Ascendant
};

// The glyph number of chart point 1 … 11 in ephemeris numbering (8 the node 11, 9 the South
// node 13, 10 the Ascendant 14, 11 the Midheaven 15).
int ChartPointSymbol(int point);

// The page cleared to black.
void ClearAnalysisPage(DrawingSurface& surface, DrawingTarget& dc);

// Title in aqua (font 2) at (5, 5), subtitle (font 15) at (5, 10), each on its own black
// box so that a shorter text covers what a longer one left.
void DrawPageTitles(DrawingSurface& surface, DrawingTarget& dc, const std::string& title,
                    const std::string& subtitle);

// The ring; with `centres` each glyph gets its click disc and its centre recorded there.
void DrawPointRing(DrawingSurface& surface, DrawingTarget& dc, const PointRing& ring,
                   std::array<std::optional<LogicalPoint>, 12>* centres);

// The click disc of a symbol: red while the mouse button is held on it.
void DrawSymbolDisc(DrawingSurface& surface, DrawingTarget& dc, LogicalPoint centre, bool held);

// The ring of the 11 chart points in chart order with their retrograde marks.
PointRing ChartPointRing(const ChartState& chart, long double outer, long double inner,
                         long double size);

// The base page: zodiac ring with decans and sign discs, the point ring with discs, the
// mean houses, the axes and the footer; then the divisions computed and the placement key
// files rewritten from the chart. Records the point and sign centres.
void RedrawBasePage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                    ClickTables& clicks);

// The base page of the planetary-powers pages: the 12 bodies in ephemeris order with the
// run's retrograde marks, the cusps and the powers axes, no discs; the key files are
// written from the ephemeris order unless `writeKeys` is false.
void RedrawPowersBasePage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                          const PowersRetroMarks& marks, bool writeKeys = true);

// The antiscia of one position: the labels, the dot and the three chords; on the radius
// HouseInner, or 7 units inside it while the dodecatemoria page is shown.
void DrawPositionAntiscia(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                          long double longitude, bool dodecatemoriaPage);

// What a page needs besides the chart.
struct PageContext {
    ClickTables& clicks;
    const PowersRetroMarks& powersMarks; // of the last planetary-powers run
};

// One page of a button's cycle, from a cleared page: the base page (or, for the powers
// pages, the powers base page) and the page's drawing over it. The powers pages expect the
// chart as the planetary-powers run leaves it. Raises InOutError for a missing file.
void DrawAnalysisPage(DrawingSurface& surface, DrawingTarget& dc, AnalysisPage page,
                      ChartState& chart, PageContext context);

} // namespace exo
