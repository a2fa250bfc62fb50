/*
 * Draws each page of the analysis window into a drawing target from the chart's state.
 * DrawAnalysisPage clears the page, hands the powers, archetypal and dodecatemoria pages to their
 * own builders, and draws every other page as an overlay on the base wheel from RedrawBasePage.
 * While a wheel is drawn, the centres of its sign and point discs go into the ClickTables of the
 * page context, and the archetypal page adds the centres of its planet glyphs; the hit test of the
 * navigation reads these tables later. Some builders also compute the chart's divisions and write
 * its placement keys as they draw.
 */
#include "graphics/AnalysisPages.h"

#include "analysis/ArchetypalStructure.h"
#include "analysis/Aspects.h"
#include "analysis/Dignities.h"
#include "analysis/Divisions.h"
#include "analysis/OrbSettings.h"
#include "analysis/PlacementKeys.h"
#include "analysis/Webs.h"
#include "astro/Angles.h"
#include "astro/PlanetaryHours.h"
#include "astro/TextHelpers.h"
#include "graphics/ChartSheets.h"
#include "graphics/SheetBlocks.h"

#include <cmath>
#include <numbers>

namespace exo {

namespace {

// Every position on these pages is in page units, taken from the analysis wheel geometry; the axes
// and the powers cusp marks sit 5 units outside the zodiac ring.
constexpr WheelGeometry kGeometry = kAnalysisWheelGeometry;
constexpr long double kCx = kGeometry.CentreX;
constexpr long double kCy = kGeometry.CentreY;
constexpr LogicalPoint kCentre{kCx, kCy};
constexpr long double kAxesRadius = kGeometry.ZodiacOuter + 5;
// The least gap, in the degree units of the ring angles, that SpreadAngles keeps between
// neighbouring glyphs of a point ring.
constexpr long double kSymbolSpacing = 8;

// Turns the 1-based chart and sign numbers into array subscripts; callers pass indexes of 0 or
// more.
std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// House cusp 1 is the reference angle from which every wheel position on these pages is measured.
long double AscendantOf(const ChartState& chart) {
    return chart.HouseCusp[1];
}

// Takes the absolute value, so a negative stored longitude is placed and printed by its magnitude.
long double LongitudeOf(const ChartState& chart, int point) {
    return std::fabs(chart.ChartLongitude[At(point)]);
}

// The pen that draws a line in one of the page colours.
int PenOfColour(Colour colour) {
    // Lines take the pen that matches their fill, so a quadrilateral, affinity link or power bar
    // outline matches its colour; kPageBlue gives pen 4, and any colour outside the four listed
    // gives pen 9.
    switch (colour) {
    case kPageRed:
        return 2;
    case kPageBlue:
        return 4;
    case kPageAqua:
        return 5;
    case kPageYellow:
        return 7;
    default:
        return 9;
    }
}

// The text colour is set before every string. Any alignment other than Left or Right is drawn
// centred.
void TextIn(DrawingSurface& surface, DrawingTarget& dc, Colour colour, const std::string& text,
            int font, long double x, long double y, TextAlign align = TextAlign::Left) {
    SetBlockTextColour(surface, dc, colour);
    if (align == TextAlign::Left)
        surface.TextLeft(dc, text, font, x, y);
    else if (align == TextAlign::Right)
        surface.TextRight(dc, text, font, x, y);
    else
        surface.TextCentre(dc, text, font, x, y);
}

// --- Rings ---------------------------------------------------------------------------

void DrawSignDiscs(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                   long double inner, long double outer, ClickTables& clicks) {
    // Sign discs go into clicks.sign at 1 … 12; entry 0 of the 13-entry table is never written
    // here.
    for (int sign = 1; sign <= 12; ++sign) {
        const LogicalPoint centre =
            SignGlyphCentre(sign, inner, outer, kCentre, AscendantOf(chart));
        DrawSymbolDisc(surface, dc, centre, false);
        clicks.sign[At(sign)] = centre;
    }
}

// The midpoint of a sign on a circle, as the sheets place their sign chords.
LogicalPoint SignPoint(const ChartState& chart, int sign, long double radius) {
    // Gives the same spot that the sheets use for their sign chords, so dots, chords and
    // quadrilaterals on a page meet at one point per sign.
    return SignChordPoint(sign, AscendantOf(chart), radius, kCentre);
}

// The dots of the sign midpoints on a circle, whole degrees.
void SignMidpointDots(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                      long double radius) {
    // The circle is drawn with role pen 10, then pen 60 and an aqua brush draw a dot of radius 0.8
    // at each of the twelve sign midpoints.
    surface.SelectRolePen(dc, 10);
    surface.DrawCircle(dc, radius, kCx, kCy);
    surface.SelectPen(dc, 60);
    surface.SelectBrush(dc, kPageAqua);
    for (int sign = 1; sign <= 12; ++sign)
        DrawDot(surface, dc, SignPoint(chart, sign, radius), 0.8L);
    surface.ReleaseBrush(dc);
    surface.ReleasePen(dc);
}

// A link bowed towards the centre, as a run of short lines.
void CurvedLink(DrawingSurface& surface, DrawingTarget& dc, LogicalPoint a, LogicalPoint b) {
    // A quadratic Bézier curve whose control point lies 60% of the way from the chord's midpoint
    // to the wheel centre. At t = 0.5 the curve point is 0.25·a + 0.5·control + 0.25·b, which lies
    // 30% of the way from the midpoint to the centre, so the bow reaches half as far in as the
    // control point.
    const LogicalPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const LogicalPoint control{middle.x + (kCx - middle.x) * 0.6L,
                               middle.y + (kCy - middle.y) * 0.6L};
    // Sixteen straight segments approximate the curve, starting from a at t = 0 and ending exactly
    // on b at t = 1.
    constexpr int kSteps = 16;
    surface.MoveToPoint(dc, a.x, a.y);
    for (int k = 1; k <= kSteps; ++k) {
        const long double t = static_cast<long double>(k) / kSteps;
        const long double u = 1 - t;
        surface.LineToPoint(dc, u * u * a.x + 2 * u * t * control.x + t * t * b.x,
                            u * u * a.y + 2 * u * t * control.y + t * t * b.y);
    }
}

void Quadrilaterals(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                    long double radius) {
    // Each figure is closed: index k joins sign k to sign (k + 1) mod count, so a four-sign figure
    // draws 0→1, 1→2, 2→3 and 3→0.
    for (const AffinityQuadrilateral& figure : AffinityQuadrilaterals(3)) {
        surface.SelectPen(dc, PenOfColour(figure.colour));
        for (std::size_t k = 0; k < figure.signs.size(); ++k)
            surface.DrawLine(dc, SignPoint(chart, figure.signs[k], radius),
                             SignPoint(chart, figure.signs[(k + 1) % figure.signs.size()], radius));
        surface.ReleasePen(dc);
    }
}

// dotAngle is 0-based while the lines name points from 1, so end(point) reads dotAngle[point − 1].
// In band mode each aspect is a filled spindle, blue for soft and red otherwise, shaped by its
// deviation; in line mode soft aspects take pen 15 and the others pen 12.
void DrawWheelAspects(DrawingSurface& surface, DrawingTarget& dc, const WheelAspects& wheel,
                      long double radius, bool bands) {
    surface.SelectRolePen(dc, 10);
    surface.DrawCircle(dc, radius, kCx, kCy);
    const auto end = [&](int point) {
        return RoundedPoint(WheelAnglePoint(wheel.dotAngle[At(point - 1)], radius, kCentre));
    };
    surface.SelectPen(dc, 60);
    surface.SelectBrush(dc, kPageAqua);
    // n runs from 1 so that end(n) maps back to dotAngle[n − 1]; one dot for each angle in the
    // table.
    for (std::size_t n = 1; n <= wheel.dotAngle.size(); ++n)
        DrawDot(surface, dc, end(static_cast<int>(n)), 0.5L);
    surface.ReleaseBrush(dc);
    for (const WheelAspectLine& line : wheel.lines) {
        if (bands) {
            surface.SelectPen(dc, line.soft ? 4 : 2);
            surface.SelectBrush(dc, line.soft ? kPageBlue : kPageRed);
            DrawAspectSpindle(surface, dc, end(line.from), end(line.to), line.deviation);
            surface.ReleaseBrush(dc);
        } else if (line.soft) {
            surface.SelectPen(dc, 15);
            surface.DrawLine(dc, end(line.from), end(line.to));
        } else {
            surface.SelectPen(dc, 12);
            surface.DrawLine(dc, end(line.from), end(line.to));
        }
    }
    surface.ReleasePen(dc);
}

// A black disc over the middle of the wheel, for the tables drawn there.
void CentreDisc(DrawingSurface& surface, DrawingTarget& dc) {
    // Fills a black disc reaching 2.5 units past the outer edge of the house ring, which blanks
    // the middle of the wheel before a table is drawn over it.
    const long double r = kGeometry.HouseOuter + 2.5L;
    surface.SelectRolePen(dc, 10);
    surface.SelectBrush(dc, kBlack);
    DrawDot(surface, dc, kCentre, r);
    surface.ReleaseBrush(dc);
    surface.ReleasePen(dc);
}

// --- Pages ---------------------------------------------------------------------------

void RelativeLongitudes(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    // Rows run 5 units apart from kCy − 21, one row per point 1 … kTraditionalPoints. Each row's
    // text sits 1.5 units above its glyph centre and 4 units to the right of it.
    DrawPageTitles(surface, dc, "LONGITUDES PLANETARIAS", "(Relacionadas con el signo ocupado)  ");
    TextIn(surface, dc, kPageAqua, "[Longitudes relativas]", 15, kCx, kCy - 31, TextAlign::Centre);
    for (int i = 1; i <= kTraditionalPoints; ++i) {
        surface.DrawPlanetSymbol(dc, i, 4, kCx - 13, kCy - 21 + 5 * (i - 1));
        TextIn(surface, dc, kWhite, RetroPositionText(" ", LongitudeOf(chart, i)), 15, kCx - 9,
               kCy - 22.5L + 5 * (i - 1));
    }
}

void AbsoluteLongitudes(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    // The same row layout as the relative page, shifted 4 units right, with the longitude printed
    // by PlainDecimal(8, …) instead of as a sign position.
    DrawPageTitles(surface, dc, "LONGITUDES PLANETARIAS", "(Absolutas, con origen 0 \xB0 Aries)");
    TextIn(surface, dc, kPageAqua, "[Longitudes absolutas]", 15, kCx, kCy - 31, TextAlign::Centre);
    for (int i = 1; i <= kTraditionalPoints; ++i) {
        surface.DrawPlanetSymbol(dc, i, 4, kCx - 9, kCy - 22 + 5 * (i - 1));
        TextIn(surface, dc, kWhite, PlainDecimal(8, LongitudeOf(chart, i)), 15, kCx - 5,
               kCy - 23.5L + 5 * (i - 1));
    }
}

void Latitudes(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    DrawPageTitles(surface, dc, "LATITUDES PLANETARIAS", "");
    TextIn(surface, dc, kPageAqua, "[Latitudes]", 15, kCx, kCy - 31, TextAlign::Centre);
    // Nine rows, for points 1 … 9, whatever the value of kTraditionalPoints.
    for (int i = 1; i <= 9; ++i) {
        surface.DrawPlanetSymbol(dc, i, 4, kCx - 11, kCy - 20 + 5 * (i - 1));
        TextIn(surface, dc, kWhite, LatitudeText(chart.ChartLatitude[At(i)]), 15, kCx - 7,
               kCy - 21.5L + 5 * (i - 1));
    }
}

// The four constitution tables in the middle of the wheel, their titles in the page's
// title lines and the kind of count under them.
void ConstitutionPage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                      AnalysisPage page) {
    using Block = void (*)(DrawingSurface&, DrawingTarget&, const ChartState&, long double,
                           long double, bool);
    // One row per constitution page. dx and dy place the block relative to the wheel centre; for
    // example, the elemental web is drawn at (kCx + 4, kCy − 6).
    struct Table {
        AnalysisPage page;
        const char* title;
        const char* subtitle;
        const char* footer;
        Block draw;
        long double dx, dy; // the block's anchor from the centre
    };
    static const Table kTables[] = {
        {AnalysisPage::ElementalWeb, "TELA ELEMENTAL", "(Nivel Psicosom\xE1tico)", "[Elemental]",
         DrawElementalWebBlock, 4, -6},
        {AnalysisPage::HumoralElemental, "ATRIBUCI\xD3N HUMORAL", "(Elemental)", "[Elemental]",
         DrawElementalHumoralBlock, -18, -14},
        {AnalysisPage::SeasonalWeb, "TELA ESTACIONAL", "(Nivel somatops\xEDquico)", "[Estacional]",
         DrawSeasonalWebBlock, 4, -6},
        {AnalysisPage::HumoralSeasonal, "HUMORAL ATTRIBUTION", "(Estacional)", "[Estacional]",
         DrawSeasonalHumoralBlock, -18, -14},
    };
    // Only the row whose page matches is drawn. A page missing from kTables draws nothing here,
    // not even the centre disc.
    for (const Table& table : kTables) {
        if (table.page != page)
            continue;
        CentreDisc(surface, dc);
        DrawPageTitles(surface, dc, table.title, table.subtitle);
        table.draw(surface, dc, chart, kCx + table.dx, kCy + table.dy, false);
        TextIn(surface, dc, kPageAqua, table.footer, 15, kCx, kCy + 36, TextAlign::Centre);
    }
}

void AspectGridPage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    DrawPageTitles(surface, dc, "ASPECTOS PLANETARIOS", "");
    CentreDisc(surface, dc);
    // The grid is a staircase. left(column) = x0 + 7·(column − 1) and top(row) = y0 + 5.5·row, so
    // row 0, above top(1), holds the column headers. The horizontal line of row r starts at column
    // max(2, r); for example, row 3 starts at x0 + 14. Vertical line c runs down to row min(c − 1,
    // kGridRows) + 1.
    constexpr long double kCellW = 7, kCellH = 5.5L;
    const long double x0 = kCx - 38, y0 = kCy - 27;
    const auto left = [&](int column) { return x0 + kCellW * (column - 1); };
    const auto top = [&](int row) { return y0 + kCellH * row; };
    surface.SelectRolePen(dc, 10);
    for (int row = 1; row <= kGridRows + 1; ++row)
        surface.DrawLine(dc, {left(std::max(2, row)), top(row)},
                         {left(kGridColumns + 1), top(row)});
    for (int column = 2; column <= kGridColumns + 1; ++column)
        surface.DrawLine(dc, {left(column), top(1)},
                         {left(column), top(std::min(column - 1, kGridRows) + 1)});
    surface.ReleasePen(dc);
    // The column headers are planets 2 … kGridColumns in row 0. Each row header, planet r, sits in
    // column r on the diagonal of the staircase, just left of that row's first aspect cell.
    for (int column = 2; column <= kGridColumns; ++column)
        surface.DrawPlanetSymbol(dc, column, 4, left(column) + kCellW / 2, y0 + kCellH / 2);
    for (int row = 1; row <= kGridRows; ++row)
        surface.DrawPlanetSymbol(dc, row, 4, left(row) + kCellW / 2, top(row) + kCellH / 2);
    // Each row of the grid stores only the columns right of the diagonal, so the cell at (row,
    // column) is grid[row − 1][column − row − 1]. Row 1, column 2 reads grid[0][0], and row 2,
    // column 5 reads grid[1][2]. An empty cell means no aspect and is skipped.
    const AspectGrid grid = AspectGridCells(chart, GlobalOrbSettings().ActiveOrbs);
    for (int row = 1; row <= kGridRows; ++row)
        for (int column = row + 1; column <= kGridColumns; ++column) {
            const std::optional<AspectGridCell>& cell = grid[At(row - 1)][At(column - row - 1)];
            if (!cell)
                continue;
            // Each filled cell gets the aspect glyph 1.9 units from its left edge, vertically
            // centred, with the cell text just to the right of it.
            surface.DrawMarkerGlyph(dc, cell->aspect.glyph, 0.8L, left(column) + 1.9L,
                                    top(row) + kCellH / 2);
            TextIn(surface, dc, kWhite, cell->text, 33, left(column) + 3.4L, top(row) + 1);
        }
    TextIn(surface, dc, kPageAqua, "ASPECTOS y \xD3RBITAS", 15, x0, top(7) - 3);
    TextIn(surface, dc, kPageAqua, "en la ecl\xEDptica", 15, x0, top(7) + 1.5L);
}

void SphericalDistancesPage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    DrawPageTitles(surface, dc, "DISTANCIAS ESF\xC9RICAS", "");
    CentreDisc(surface, dc);
    DrawDistancesBlock(surface, dc, chart, GlobalOrbSettings().ActiveOrbs, kCx - 42, kCy - 28);
}

void AffinitiesPage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart, int mode) {
    DrawPageTitles(surface, dc, "AFINIDADES ENERG\xC9TICAS",
                   "(Relaciones Magneticas y Soli-lunares)");
    // Links run between the sign midpoints on the inner house circle, the same circle that
    // SignMidpointDots marks.
    const long double radius = kGeometry.HouseInner;
    SignMidpointDots(surface, dc, chart, radius);
    for (const AffinityLink& link : AffinityLinks(mode)) {
        surface.SelectPen(dc, PenOfColour(link.colour));
        const LogicalPoint a = SignPoint(chart, link.from, radius);
        const LogicalPoint b = SignPoint(chart, link.to, radius);
        // The curved flag chooses between a bowed Bézier link and a straight chord between the
        // same two sign points.
        if (link.curved)
            CurvedLink(surface, dc, a, b);
        else
            surface.DrawLine(dc, a, b);
        surface.ReleasePen(dc);
    }
    // Mode 3 adds the closed sign figures over the links.
    if (mode == 3)
        Quadrilaterals(surface, dc, chart, radius);
    const std::string label = AffinityLabel(mode);
    // An empty label leaves the space under the circle blank.
    if (!label.empty())
        TextIn(surface, dc, kPageAqua, label, 15, kCx, kCy + radius + 1, TextAlign::Centre);
}

void AntisciaPage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart, int mode) {
    // The subtitle is a run of 47 blanks.
    DrawPageTitles(surface, dc, "ANTISCIA & CONTRANTISCIA", std::string(47, ' '));
    const long double radius = kGeometry.HouseInner;
    const long double ascendant = AscendantOf(chart);
    // The two mirror axes: 0° Aries – 0° Libra for the antiscia, 0° Cancer – 0° Capricorn
    // for the contrantiscia.
    surface.SelectPen(dc, 5);
    surface.DrawDottedLine(dc, WholeDegreePoint(0, radius + 3, kCentre, ascendant),
                           WholeDegreePoint(180, radius + 3, kCentre, ascendant));
    surface.SelectPen(dc, 2);
    surface.DrawDottedLine(dc, WholeDegreePoint(90, radius + 3, kCentre, ascendant),
                           WholeDegreePoint(270, radius + 3, kCentre, ascendant));
    surface.ReleasePen(dc);
    SignMidpointDots(surface, dc, chart, radius);
    // For each sign, the sign's midpoint is mirrored and the sign holding the image is found. A
    // chord is drawn only when that sign is numbered higher, so each pair is drawn once; if sign
    // 3's image fell in sign 10, the chord would come from sign 3 only. A sign whose image lands
    // in itself or a lower sign draws nothing.
    const auto chords = [&](int pen, long double (*mirror)(long double)) {
        surface.SelectPen(dc, pen);
        for (int sign = 1; sign <= 12; ++sign) {
            const long double image = mirror(SignMidpoint(sign));
            const int other = SignOfLongitude(image);
            if (other > sign)
                surface.DrawLine(dc, SignPoint(chart, sign, radius),
                                 SignPoint(chart, other, radius));
        }
        surface.ReleasePen(dc);
    };
    // Mode 0 draws antiscia chords with pen 5, mode 1 contrantiscia chords with pen 2, mode 2
    // both, and mode 3 the figures instead of chords.
    if (mode == 0 || mode == 2)
        chords(5, Antiscion);
    if (mode == 1 || mode == 2)
        chords(2, Contrantiscion);
    if (mode == 3)
        Quadrilaterals(surface, dc, chart, radius);
    // The label is picked by kLabels[mode] with no range check, so mode must be 0 … 3. Mode 1
    // prints it in red, the others in aqua.
    static const char* const kLabels[4] = {"Antiscia", "Contrantiscia", "Antiscia y Contrantiscia",
                                           "Figuras especulares"};
    TextIn(surface, dc, mode == 1 ? kPageRed : kPageAqua, kLabels[mode], 15, kCx, kCy + radius + 4,
           TextAlign::Centre);
}

// The wheel of the archetypal and dodecatemoria pages: a narrower zodiac ring with smaller
// glyphs and the points further out, with their discs, leaving room inside.
void DrawNarrowWheel(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                     ClickTables& clicks) {
    // The zodiac ring starts 4 units further out than on the base wheel and uses glyph size 7
    // instead of 9. The point ring is shifted 4 to 5 units outwards, and its disc centres go into
    // clicks.point.
    surface.SetTextRole(dc, 0);
    DrawZodiacRing(surface, dc, chart, "M", 7, kGeometry.ZodiacInner + 4, kGeometry.ZodiacOuter,
                   kCentre, true);
    DrawSignDiscs(surface, dc, chart, kGeometry.ZodiacInner + 4, kGeometry.ZodiacOuter, clicks);
    DrawPointRing(surface, dc,
                  ChartPointRing(chart, kGeometry.PlanetOuter + 4, kGeometry.PlanetInner + 5, 7),
                  &clicks.point);
}

// The planets of the archetypal structure in their framed columns; records the centre of
// every glyph.
void ArchetypalPage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                    ClickTables& clicks) {
    // The structure is built before anything is drawn, and the narrow wheel is drawn before the
    // titles, so the titles' blank box covers whatever the wheel leaves in that corner.
    const ArchetypalStructure& structure = BuildArchetypalStructure(chart);
    DrawNarrowWheel(surface, dc, chart, clicks);
    DrawAxes(surface, dc, chart, kCentre, kAxesRadius, RingVariant::Full);
    DrawFooter(surface, dc, 5, 50);
    DrawPageTitles(surface, dc, "ESTRUCTURA ARQUETIPAL ", "");

    const std::vector<StructureColumnView> columns = StructureColumns(structure);
    // With no columns, only the message is drawn and the function returns before the closing
    // SetTextRole(dc, 0).
    if (columns.empty()) {
        TextIn(surface, dc, kWhite, NoStructureMessage(), 2, kCx - 35, kCy + 18);
        return;
    }
    const long double y = kCy + 18;
    // The columns are centred on the wheel: x starts at kCx + 6.5 − 6·count and advances by 13.
    // With three columns, the glyph centres lie at kCx − 11.5, kCx + 1.5 and kCx + 14.5.
    long double x = kCx + 6.5L - 6 * static_cast<long double>(columns.size());
    for (const StructureColumnView& column : columns) {
        // Domicile and exaltation draw in aqua with pen 5, exile and fall in red with pen 2, and
        // any other dignity in yellow with pen 7.
        const bool strength = column.dignityCode == Domicile || column.dignityCode == Exaltation;
        const bool weakness = column.dignityCode == Exile || column.dignityCode == Fall;
        const Colour colour = strength ? kPageAqua : weakness ? kPageRed : kPageYellow;
        const int filled = static_cast<int>(column.entries.size());
        surface.SelectPen(dc, strength ? 5 : weakness ? 2 : 7);
        // The frame grows 7 units upwards per entry, from y + 4 at the bottom to y − 7·filled + 2
        // at the top; two entries give a top edge at y − 12.
        const long double topEdge = y - 7 * filled + 2;
        surface.MoveToPoint(dc, x - 8, topEdge);
        surface.LineToPoint(dc, x + 4, topEdge);
        surface.LineToPoint(dc, x + 4, y + 4);
        surface.LineToPoint(dc, x - 8, y + 4);
        surface.LineToPoint(dc, x - 8, topEdge);
        // The frame's right edge is at x + 4, and the next column's left edge is at (x + 13) − 8 =
        // x + 5. This one-unit tick bridges that gap to show the join.
        if (column.joinedToNext)
            surface.DrawLine(dc, {x + 4, y}, {x + 5, y});
        surface.ReleasePen(dc);
        for (int t = 1; t <= filled; ++t) {
            const StructureSlotView& slot = column.entries[At(t - 1)];
            // Entries stack upwards 7 units apart, with the first glyph centred on the baseline y.
            const LogicalPoint centre{x, y - 7 * (t - 1)};
            surface.DrawPlanetSymbol(dc, slot.planet, 5.5L, centre.x, centre.y);
            // The centre is stored under the planet's own number, not the slot, so the 8-entry
            // table holds planets 1 … 7 wherever they appear.
            clicks.structure[At(slot.planet)] = centre;
            const std::string level = std::to_string(slot.level);
            // The bottom entry shows only its level, in the larger font 18. Each entry above it
            // shows its level and its parent code in smaller fonts.
            if (t == 1) {
                TextIn(surface, dc, colour, level, 18, x - 6.5L, y - 2.5L);
            } else {
                TextIn(surface, dc, colour, level, 15, x - 6, y - 4 - 7 * (t - 1));
                TextIn(surface, dc, colour, slot.parentCode, 33, x - 7.5L, y - 0.5L - 7 * (t - 1));
            }
        }
        // A Reception label starts 1 unit further left than the other labels.
        TextIn(surface, dc, colour, column.label, 33,
               column.dignityCode == Reception ? x - 8 : x - 7, y + 4);
        x += 13;
    }
    surface.SetTextRole(dc, 0);
}

void DodecatemoriaPage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                       ClickTables& clicks, const PowersRetroMarks& marks) {
    const long double ascendant = AscendantOf(chart);
    // The divisions must be computed before GlobalDivisions is read, because the dodecatemoria
    // longitudes come from that shared state.
    ComputeDivisions(chart);
    const DivisionValues& values = GlobalDivisions();
    DrawNarrowWheel(surface, dc, chart, clicks);
    // The house ring is drawn 7 units further in than on the base wheel, leaving room for the
    // dodecatemoria ring between it and the points.
    DrawMeanHouseRing(surface, dc, chart, kCentre, kGeometry.HouseOuter - 7,
                      kGeometry.HouseInner - 7);
    // The dodecatemoria ring uses size 5 glyphs and passes no click table, so its glyphs get no
    // discs and record no centres.
    PointRing dodeca;
    dodeca.size = 5;
    dodeca.outer = kGeometry.HouseOuter + 8;
    dodeca.inner = kGeometry.PlanetInner - 7;
    dodeca.reference = ascendant;
    for (int i = 1; i <= kTraditionalPoints; ++i) {
        dodeca.longitude.push_back(values.DodecatemoriaLongitude[At(i)]);
        dodeca.mark.push_back(marks[At(i)].str());
        dodeca.symbol.push_back(ChartPointSymbol(i));
    }
    DrawPointRing(surface, dc, dodeca, nullptr);
    DrawAxes(surface, dc, chart, kCentre, kAxesRadius, RingVariant::Full);
    DrawFooter(surface, dc, 5, 50);
    // The table rows are 4.7 units apart here instead of the 5 used on the longitude pages.
    for (int i = 1; i <= kTraditionalPoints; ++i) {
        surface.DrawPlanetSymbol(dc, i, 4, kCx - 15, kCy - 24 + 4.7L * (i - 1));
        TextIn(surface, dc, kPageAqua, RetroPositionText(" ", values.DodecatemoriaLongitude[At(i)]),
               15, kCx - 11, kCy - 25.5L + 4.7L * (i - 1));
    }
    DrawPageTitles(surface, dc, "DODECATEMORIAS", "(En el c\xEDrculo interior)");
}

void MastersPage(DrawingSurface& surface, DrawingTarget& dc, ChartState& chart, bool year) {
    PlanetaryHourState& hours = GlobalPlanetaryHours();
    // The planetary hour must be computed into the shared hour state before the page lines are
    // built from it.
    ComputePlanetaryHour(chart, hours);
    const YearRulerNames rulers = YearRulers(chart);
    const std::vector<PageLine> lines = AnalysisPageLines(chart, hours, rulers);
    CentreDisc(surface, dc);
    DrawPageTitles(surface, dc, "", "");
    TextIn(surface, dc, kPageAqua,
           year ? "MAESTROS del A\xD1O y CICLO" : "MAESTRO \"Asc\", Mc\", Hora Planetaria\"", 15, 5,
           5);
    const std::size_t from = year ? 8 : 0;
    const std::size_t to = std::min(lines.size(), year ? lines.size() : std::size_t{8});
    const std::vector<PageLine> shown(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                      lines.begin() + static_cast<std::ptrdiff_t>(to));
    DrawPlanetaryHoursLines(surface, dc, shown, kCx - 30, year ? kCy - 6 : kCy - 18);
}

void PowersLongitudes(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    static const char* const kNames[12] = {"Sol",     "Luna",       "Mercurio",  "Venus",
                                           "Marte",   "J\xFApiter", "Saturno",   "Urano",
                                           "Neptuno", "Plut\xF3n",  "NodoNorte", "Luna Negra"};
    // Twelve rows 5 units apart. Each name is right-aligned at kCx − 9, just left of the body
    // glyph at kCx − 5, and the position starts at kCx − 1.
    for (int i = 1; i <= 12; ++i) {
        const long double row = kCy - 31.5L + 5 * (i - 1);
        TextIn(surface, dc, kWhite, kNames[i - 1], 15, kCx - 9, row, TextAlign::Right);
        surface.DrawBodySymbol(dc, i, 4, kCx - 5, kCy - 30 + 5 * (i - 1));
        TextIn(surface, dc, kWhite, RetroPositionText(" ", LongitudeOf(chart, i)), 15, kCx - 1,
               row);
    }
}

void PowerBars(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    const PlanetaryPowers powers = LoadPlanetaryPowers(chart);
    const long double x0 = kCx - 32, y0 = kCy - 22;
    // The bars stand on a baseline 42 units below the symbol row. Body k takes a 6-unit column
    // starting at x0 + 6·(k − 1); for k = 3, the bar fills x0 + 12 … x0 + 17 and rises bar.height
    // units from the baseline.
    const long double base = y0 + 42;
    surface.SelectRolePen(dc, 10);
    surface.DrawLine(dc, {x0 - 1, base}, {x0 + 6 * kPowerPlanets, base});
    surface.ReleasePen(dc);
    for (int k = 1; k <= kPowerPlanets; ++k) {
        const PowerBar& bar = powers.bars[At(k)];
        const long double x = x0 + 6 * (k - 1);
        surface.DrawBodySymbol(dc, k, 4, x + 2.5L, y0);
        TextIn(surface, dc, kWhite, bar.text, 33, x + 2.5L, y0 + 3, TextAlign::Centre);
        // The symbol and text of each body are drawn even when no bar is drawn: when the powers
        // hold no bars, or when this bar's height is 0.
        if (!powers.hasBars() || bar.height == 0)
            continue;
        // A bar whose colour is kWebRed is drawn in page red; any other colour is drawn in page
        // blue.
        const Colour colour = bar.colour == kWebRed ? kPageRed : kPageBlue;
        surface.SelectPen(dc, PenOfColour(colour));
        surface.SelectBrush(dc, colour);
        surface.DrawRectangle(dc, x, base - bar.height, x + 5, base);
        surface.ReleaseBrush(dc);
        surface.ReleasePen(dc);
    }
    // The dominant line appears only when powers.master is above 0.
    if (powers.master > 0)
        TextIn(surface, dc, kPageAqua,
               "Dominante: " + StripTrailingBlanks(PointLabel(powers.master)), 15, x0, base + 2);
}

void PowersPage(DrawingSurface& surface, DrawingTarget& dc, AnalysisPage page, ChartState& chart,
                const PowersRetroMarks& marks) {
    // The powers base wheel is drawn with its key files written, and its titles are set before the
    // chosen page's own titles replace them.
    RedrawPowersBasePage(surface, dc, chart, marks);
    DrawPageTitles(surface, dc, "POTENCIAS PLANETARIAS", "(de acuerdo con Zevururi)");
    // The aspect lines and bands of the powers pages lie 4 units outside the inner house circle,
    // where the base pages use the inner house circle itself.
    const long double radius = kGeometry.HouseInner + 4;
    switch (page) {
    case AnalysisPage::PowersLongitudes:
        DrawPageTitles(surface, dc, "LONGITUDES PLANETARIAS",
                       "(Relacionadas con el signo ocupado)       ");
        // The wheel once more under the table; its key files were just written.
        RedrawPowersBasePage(surface, dc, chart, marks, false);
        PowersLongitudes(surface, dc, chart);
        break;
    case AnalysisPage::PowersLines:
    case AnalysisPage::PowersBands:
        DrawPageTitles(surface, dc, "ASPECTOS PLANETARIOS    ",
                       "(s\xF3lo los aspectos principales)           ");
        DrawWheelAspects(surface, dc, PowersWheelAspects(chart, GlobalOrbSettings().ActiveOrbs),
                         radius, page == AnalysisPage::PowersBands);
        break;
    // Every page not named above, PowersBars among them, gets the centre disc and the bar chart.
    default:
        CentreDisc(surface, dc);
        PowerBars(surface, dc, chart);
        break;
    }
}

void PowersAxes(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart) {
    const long double r = kAxesRadius;
    const long double ascendant = AscendantOf(chart);
    // For each of cusps 1 … 6, red dots go at the cusp and at the point opposite it. Only cusps 1
    // and 4, the two axes, also get a 10-unit line outwards. Both ends are labelled with the first
    // six characters of the cusp's own degree text.
    for (int i = 1; i <= 6; ++i) {
        const long double cusp = chart.HouseCusp[At(i)];
        for (const long double at : {cusp, cusp + 180}) {
            surface.SelectPen(dc, 2);
            surface.SelectBrush(dc, kPageRed);
            DrawDot(surface, dc, WheelPoint(at, r, kCentre, ascendant), 1);
            surface.ReleaseBrush(dc);
            if (i == 1 || i == 4)
                surface.DrawLine(dc, WheelPoint(at, r, kCentre, ascendant),
                                 WheelPoint(at, r + 10, kCentre, ascendant));
            surface.ReleasePen(dc);
            const LogicalPoint text = WheelPoint(at, r + 7, kCentre, ascendant);
            TextIn(surface, dc, kWhite, DegreeText(0, cusp).substr(0, 6), 1, text.x, text.y - 2,
                   TextAlign::Centre);
        }
        // The MC label goes at cusp 4 + 180 and the IC label at cusp 4 itself, 12 units outside
        // the axes radius.
        if (i == 4) {
            const LogicalPoint mc = WheelPoint(cusp + 180, r + 12, kCentre, ascendant);
            const LogicalPoint ic = WheelPoint(cusp, r + 12, kCentre, ascendant);
            TextIn(surface, dc, kWhite, "MC", 4, mc.x + 5, mc.y - 2, TextAlign::Centre);
            TextIn(surface, dc, kWhite, "IC", 4, ic.x + 5, ic.y - 2, TextAlign::Centre);
        }
    }
    // AS and DS are placed at fixed spots left and right of the wheel, not computed from the cusp
    // angles.
    TextIn(surface, dc, kWhite, "AS", 4, kCx - r - 7, kCy - 9, TextAlign::Centre);
    TextIn(surface, dc, kWhite, "DS", 4, kCx + r + 7, kCy - 9, TextAlign::Centre);
    surface.SetTextRole(dc, 0);
}

} // namespace

// Maps a chart point number to the number of the glyph that draws it. The north node, the south
// node and the two angles are remapped; every other number is passed through unchanged.
int ChartPointSymbol(int point) {
    switch (point) {
    case ChartOrder::NorthNode:
        return EphemerisOrder::LunarNode;
    case ChartOrder::SouthNode:
        return 13;
    case ChartOrder::Ascendant:
        return 14;
    case ChartOrder::Midheaven:
        return 15;
    default:
        return point;
    }
}

// Blacks out the square from (2, 2) to (kPageRight, kPageRight), using pen 0, before a page is
// drawn.
void ClearAnalysisPage(DrawingSurface& surface, DrawingTarget& dc) {
    surface.SelectPen(dc, 0);
    surface.SelectBrush(dc, kBlack);
    surface.DrawRectangle(dc, 2, 2, kPageRight, kPageRight);
    surface.ReleaseBrush(dc);
    surface.ReleasePen(dc);
}

// The box spans (4, 4) to (96, 15.5). The title goes at y = 5 in font 2 and the subtitle at y = 10
// in font 15, both in aqua.
void DrawPageTitles(DrawingSurface& surface, DrawingTarget& dc, const std::string& title,
                    const std::string& subtitle) {
    // A blank box first, so that a shorter title leaves nothing of a longer one.
    surface.SelectPen(dc, 0);
    surface.SelectBrush(dc, kBlack);
    surface.DrawRectangle(dc, 4, 4, 96, 15.5L);
    surface.ReleaseBrush(dc);
    surface.ReleasePen(dc);
    TextIn(surface, dc, kPageAqua, title, 2, 5, 5);
    TextIn(surface, dc, kPageAqua, subtitle, 15, 5, 10);
    surface.SetTextRole(dc, 0);
}

// A held symbol is drawn with a red disc; any other gets kDiscColour. The disc radius is 1.5.
void DrawSymbolDisc(DrawingSurface& surface, DrawingTarget& dc, LogicalPoint centre, bool held) {
    surface.SelectPen(dc, 2);
    surface.SelectBrush(dc, held ? kPageRed : kDiscColour);
    DrawDot(surface, dc, centre, 1.5L);
    surface.ReleaseBrush(dc);
    surface.ReleasePen(dc);
}

// Each point's true angle is reference − longitude, wrapped into [0, 360), plus rotation;
// reference 100 and longitude 130 give 330 before rotation. SpreadAngles moves crowded angles
// apart, and each glyph is drawn at the mid radius on its spread angle. Two leader lines join the
// true positions on the outer and inner circles to the glyph band. ring.mark and ring.symbol must
// be at least as long as ring.longitude.
void DrawPointRing(DrawingSurface& surface, DrawingTarget& dc, const PointRing& ring,
                   std::array<std::optional<LogicalPoint>, 12>* centres) {
    const std::size_t n = ring.longitude.size();
    std::vector<float> theta(n);
    for (std::size_t i = 0; i < n; ++i) {
        long double a = ring.reference - ring.longitude[i];
        if (a < 0)
            a += 360;
        theta[i] = static_cast<float>(Normalize360(ring.rotation + a));
    }
    const std::vector<float> phi = SpreadAngles(theta, static_cast<float>(kSymbolSpacing));
    // The leaders stop 1 unit beyond half a glyph from the mid radius. With outer 40, inner 30 and
    // size 7, m = 35, below = 30.5 and above = 39.5.
    const long double m = (ring.outer + ring.inner) / 2;
    const long double below = m - ring.size / 2 - 1;
    const long double above = m + ring.size / 2 + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const LogicalPoint glyph = WheelAnglePoint(phi[i], m, kCentre);
        surface.DrawBodySymbol(dc, ring.symbol[i], ring.size, glyph.x, glyph.y);
        // Only glyph indexes 0 … 10 fit the 12-entry click table, and they are stored at 1 … 11;
        // this is also the only case in which a disc is drawn under the glyph.
        if (centres && i + 1 < centres->size()) {
            DrawSymbolDisc(surface, dc, glyph, false);
            (*centres)[i + 1] = glyph;
        }
        const std::string& mark = ring.mark[i];
        // The retrograde R is drawn only for the first nine glyphs, in font 15 for rings of size 7
        // or more and in font 33 for smaller ones.
        if (i + 1 < 10 && (mark == "r" || mark == "R"))
            TextIn(surface, dc, kPageRed, "R", ring.size >= 7 ? 15 : 33, glyph.x + 3, glyph.y - 3);
        surface.SelectRolePen(dc, 10);
        surface.SelectBrush(dc, kWhite);
        const LogicalPoint outerTrue = WheelAnglePoint(theta[i], ring.outer, kCentre);
        const LogicalPoint innerTrue = WheelAnglePoint(theta[i], ring.inner, kCentre);
        surface.DrawLine(dc, outerTrue, WheelAnglePoint(phi[i], above, kCentre));
        surface.DrawLine(dc, innerTrue, WheelAnglePoint(phi[i], below, kCentre));
        DrawDot(surface, dc, outerTrue, 0.2L);
        DrawDot(surface, dc, innerTrue, 0.2L);
        surface.ReleaseBrush(dc);
        surface.ReleasePen(dc);
    }
    surface.SelectRolePen(dc, 10);
    surface.DrawCircle(dc, ring.inner, kCx, kCy);
    surface.ReleasePen(dc);
    surface.SetTextRole(dc, 0);
}

// Builds the ring of points 1 … kTraditionalPoints from the chart's absolute longitudes and
// retrograde marks, using the Ascendant as reference.
PointRing ChartPointRing(const ChartState& chart, long double outer, long double inner,
                         long double size) {
    PointRing ring;
    ring.size = size;
    ring.outer = outer;
    ring.inner = inner;
    ring.reference = AscendantOf(chart);
    for (int i = 1; i <= kTraditionalPoints; ++i) {
        ring.longitude.push_back(LongitudeOf(chart, i));
        ring.mark.push_back(chart.RetroMark[At(i)].str());
        ring.symbol.push_back(ChartPointSymbol(i));
    }
    return ring;
}

// The order of drawing sets the layering: zodiac, sign discs, points with their click centres,
// houses, axes and footer. Both click tables are refilled on every redraw. Each call also computes
// the divisions and writes the placement keys, so every page drawn on this wheel rewrites the key
// files.
void RedrawBasePage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                    ClickTables& clicks) {
    surface.SetTextRole(dc, 0);
    DrawZodiacRing(surface, dc, chart, "M", 9, kGeometry.ZodiacInner, kGeometry.ZodiacOuter,
                   kCentre, true);
    DrawSignDiscs(surface, dc, chart, kGeometry.ZodiacInner, kGeometry.ZodiacOuter, clicks);
    DrawPointRing(surface, dc,
                  ChartPointRing(chart, kGeometry.PlanetOuter, kGeometry.PlanetInner, 7),
                  &clicks.point);
    DrawMeanHouseRing(surface, dc, chart, kCentre, kGeometry.HouseOuter, kGeometry.HouseInner);
    ComputeDivisions(chart);
    DrawAxes(surface, dc, chart, kCentre, kAxesRadius, RingVariant::Full);
    DrawFooter(surface, dc, 5, 50);
    WritePlacementKeys(chart);
}

// Draws twelve bodies whose glyph number equals their index, with the powers' own retrograde marks
// and no click centres, and a cusp ring in place of the mean house ring. With writeKeys false, the
// page is drawn without computing divisions or writing keys.
void RedrawPowersBasePage(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                          const PowersRetroMarks& marks, bool writeKeys) {
    surface.SetTextRole(dc, 0);
    DrawZodiacRing(surface, dc, chart, "M", 9, kGeometry.ZodiacInner, kGeometry.ZodiacOuter,
                   kCentre, true);
    PointRing bodies;
    bodies.outer = kGeometry.PlanetOuter;
    bodies.inner = kGeometry.PlanetInner;
    bodies.reference = AscendantOf(chart);
    for (int i = 1; i <= 12; ++i) {
        bodies.longitude.push_back(LongitudeOf(chart, i));
        bodies.mark.push_back(marks[At(i)].str());
        bodies.symbol.push_back(i);
    }
    DrawPointRing(surface, dc, bodies, nullptr);
    DrawCuspRing(surface, dc, chart, kCentre, kGeometry.HouseOuter + 3, kGeometry.HouseInner + 4);
    PowersAxes(surface, dc, chart);
    DrawFooter(surface, dc, 5, 50);
    if (!writeKeys)
        return;
    ComputeDivisions(chart);
    WritePlacementKeys(chart);
}

void DrawPositionAntiscia(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                          long double longitude, bool dodecatemoriaPage) {
    // On the dodecatemoria page the points go 7 units further in, matching the inner house circle
    // that page draws.
    const long double radius = dodecatemoriaPage ? kGeometry.HouseInner - 7 : kGeometry.HouseInner;
    const long double ascendant = AscendantOf(chart);
    TextIn(surface, dc, kPageAqua, "ANTISCIA y", 15, kCx - 15, kCy + 3);
    TextIn(surface, dc, kPageRed, "CONTRANTISCIA", 15, kCx - 15, kCy + 7);
    // Empty titles blank the title box of the page beneath.
    DrawPageTitles(surface, dc, "", "");
    const LogicalPoint at = WholeDegreePoint(longitude, radius, kCentre, ascendant);
    surface.SelectPen(dc, 60);
    surface.SelectBrush(dc, kPageAqua);
    DrawDot(surface, dc, at, 0.5L);
    surface.ReleaseBrush(dc);
    // The antiscion is 360 − L and the contrantiscion is the point opposite it; L = 30 gives 330
    // and 150. At 0, or at 360 or above, only the dot is drawn. The antiscion line takes pen 5,
    // the contrantiscion line pen 2, and the line joining the two images pen 9.
    if (longitude != 0 && longitude < 360) {
        const long double a = 360 - longitude;
        const long double c = Normalize360(a - 180);
        const LogicalPoint antiscion = WholeDegreePoint(a, radius, kCentre, ascendant);
        const LogicalPoint contrantiscion = WholeDegreePoint(c, radius, kCentre, ascendant);
        surface.SelectPen(dc, 5);
        surface.DrawLine(dc, at, antiscion);
        surface.SelectPen(dc, 2);
        surface.DrawLine(dc, at, contrantiscion);
        surface.SelectPen(dc, 9);
        surface.DrawLine(dc, antiscion, contrantiscion);
    }
    surface.ReleasePen(dc);
    surface.SetTextRole(dc, 0);
}

void DrawAnalysisPage(DrawingSurface& surface, DrawingTarget& dc, AnalysisPage page,
                      ChartState& chart, PageContext context) {
    ClearAnalysisPage(surface, dc);
    using P = AnalysisPage;
    // These pages build their own wheels and return here, so they skip the base wheel and its key
    // writing.
    switch (page) {
    case P::PowersLongitudes:
    case P::PowersLines:
    case P::PowersBands:
    case P::PowersBars:
        PowersPage(surface, dc, page, chart, context.powersMarks);
        return;
    case P::Archetypal:
        ArchetypalPage(surface, dc, chart, context.clicks);
        return;
    case P::Dodecatemoria:
        DodecatemoriaPage(surface, dc, chart, context.clicks, context.powersMarks);
        return;
    default:
        break;
    }
    // Every other page, Base among them, is the base wheel plus the overlay chosen below; Base
    // itself matches no case and shows the wheel alone.
    RedrawBasePage(surface, dc, chart, context.clicks);
    const long double inner = kGeometry.HouseInner;
    switch (page) {
    case P::RelativeLongitudes:
        RelativeLongitudes(surface, dc, chart);
        break;
    case P::AbsoluteLongitudes:
        AbsoluteLongitudes(surface, dc, chart);
        break;
    case P::Latitudes:
        Latitudes(surface, dc, chart);
        break;
    case P::ElementalWeb:
    case P::HumoralElemental:
    case P::SeasonalWeb:
    case P::HumoralSeasonal:
        ConstitutionPage(surface, dc, chart, page);
        break;
    case P::AspectLines:
    case P::AspectBands:
        DrawPageTitles(surface, dc, "ASPECTOS PLANETARIOS",
                       "(S\xF3lo los aspectos principales)          ");
        DrawWheelAspects(surface, dc, ChartWheelAspects(chart, GlobalOrbSettings().ActiveOrbs),
                         inner, page == P::AspectBands);
        break;
    case P::AspectGrid:
        AspectGridPage(surface, dc, chart);
        break;
    case P::SphericalDistances:
        SphericalDistancesPage(surface, dc, chart);
        break;
    case P::Affinities0:
    case P::Affinities1:
    case P::Affinities2:
        // The mode is the page's offset from the first of its group, so Affinities1 gives 1 and
        // Antiscia3 gives 3; the enum order of each group must stay contiguous.
        AffinitiesPage(surface, dc, chart,
                       static_cast<int>(page) - static_cast<int>(P::Affinities0));
        break;
    case P::Antiscia0:
    case P::Antiscia1:
    case P::Antiscia2:
    case P::Antiscia3:
        AntisciaPage(surface, dc, chart, static_cast<int>(page) - static_cast<int>(P::Antiscia0));
        break;
    case P::MastersHours:
    case P::MastersYear:
        MastersPage(surface, dc, chart, page == P::MastersYear);
        break;
    default:
        break;
    }
    surface.SetTextRole(dc, 0);
}

} // namespace exo
