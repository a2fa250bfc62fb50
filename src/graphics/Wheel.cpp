/*
 * Draws the rings of a chart wheel (zodiac, planets, mean houses, cusps, axes and aspect figures),
 * plus a footer badge and a date stamp, through a DrawingSurface onto a DrawingTarget. Each ring
 * position comes from WheelPoint or WheelAnglePoint, which turn a longitude into a point around a
 * centre with the Ascendant, HouseCusp[1], fixed at angle 0 on the left. The routines share the
 * surface's selected pen, brush, fill mode and text role: each one selects what it needs before
 * drawing, and brush selections are paired with a release. SpreadAngles keeps planet glyphs apart.
 * The aspect spindles and the footer compute their own device points from PageScale, Zoom, the
 * offsets and the stretch factors.
 */
#include "graphics/Wheel.h"

#include "astro/TextHelpers.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace exo {
namespace {

// Radians per degree.
constexpr long double kDegree = std::numbers::pi_v<long double> / 180;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kAqua = 0xFFFF00;
constexpr Colour kYellow = 0x00FFFF;

long double Ascendant(const ChartState& chart) {
    // The first house cusp serves as the Ascendant in every ring here; HouseCusp is 1-based.
    return chart.HouseCusp[1];
}

void ColouredDot(DrawingSurface& surface, DrawingTarget& dc, LogicalPoint at, long double radius,
                 Colour colour) {
    // The brush is released right after the dot, so its colour does not carry into later fills.
    surface.SelectBrush(dc, colour);
    DrawDot(surface, dc, at, radius);
    surface.ReleaseBrush(dc);
}

std::string Cut(std::string text, std::size_t length) {
    // Truncates to at most `length` chars; shorter text comes back unchanged.
    if (text.size() > length)
        text.resize(length);
    return text;
}

// Index 0 is empty so that house numbers 1 to 12 index the table directly.
const std::array<const char*, 13> kRoman = {"",    "I",    "II", "III", "IV", "V",  "VI",
                                            "VII", "VIII", "IX", "X",   "XI", "XII"};

// The labels and division lines of both house rings; `offset` is where a house begins
// relative to its cusp.
void HouseDivisions(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                    LogicalPoint centre, long double outer, long double inner, long double offset) {
    const long double ascendant = Ascendant(chart);
    const long double middle = (outer + inner) / 2;
    // Only cusps 1 to 6 are read: each one also places house i+6, 180 degrees further round.
    for (int i = 1; i <= 6; ++i) {
        const long double boundary = chart.HouseCusp[static_cast<std::size_t>(i)] + offset;
        surface.SetTextRole(dc, 0);
        const LogicalPoint first =
            RoundedPoint(WheelPoint(boundary + 5, middle, centre, ascendant));
        // Labels sit 5 degrees past the house's start, on the middle radius of the ring; house i+6
        // is labelled 185 degrees past, on the opposite side.
        surface.TextCentre(dc, kRoman[static_cast<std::size_t>(i)], 2, first.x, first.y - 2);
        const LogicalPoint second =
            RoundedPoint(WheelPoint(boundary + 185, middle, centre, ascendant));
        surface.TextCentre(dc, kRoman[static_cast<std::size_t>(i + 6)], 2, second.x, second.y - 2);
        // The lines of houses I/VII and IV/X use role pen 0, the other four lines role pen 10.
        surface.SelectRolePen(dc, i == 1 || i == 4 ? 0 : 10);
        for (const long double at : {boundary, boundary + 180})
            surface.DrawLine(dc, WheelPoint(at, outer, centre, ascendant),
                             WheelPoint(at, inner, centre, ascendant));
    }
    // Leaves role pen 10 selected for the caller.
    surface.SelectRolePen(dc, 10);
}

} // namespace

void DrawDot(DrawingSurface& surface, DrawingTarget& dc, LogicalPoint at, long double radius) {
    // The ellipse's bounding box is the square of side 2 × radius around the point.
    surface.DrawEllipse(dc, at.x - radius, at.y - radius, at.x + radius, at.y + radius);
}

LogicalPoint RoundedPoint(LogicalPoint point) {
    return {static_cast<long double>(RoundHalfEven(point.x)),
            static_cast<long double>(RoundHalfEven(point.y))};
}

LogicalPoint WholeDegreePoint(long double longitude, long double radius, LogicalPoint centre,
                              long double ascendant) {
    // Both values are rounded before subtracting, and 360 keeps the angle positive: ascendant 12
    // and longitude 100 give 272.
    const long double angle = RoundHalfEven(ascendant) - RoundHalfEven(longitude) + 360;
    return RoundedPoint(WheelAnglePoint(angle, radius, centre));
}

LogicalPoint WheelAnglePoint(long double angle, long double radius, LogicalPoint centre) {
    // Angle 0 lies at `radius` to the left of the centre and angle 90 at `radius` toward smaller
    // y; angles outside 0..360 work because cos and sin take any value.
    return {centre.x - radius * std::cos(angle * kDegree),
            centre.y - radius * std::sin(angle * kDegree)};
}

LogicalPoint WheelPoint(long double longitude, long double radius, LogicalPoint centre,
                        long double ascendant) {
    // The Ascendant lands at angle 0; a longitude 90 degrees past it gives angle −90, toward
    // larger y.
    return WheelAnglePoint(ascendant - longitude, radius, centre);
}

std::vector<float> SpreadAngles(std::span<const float> angles, float spacing) {
    // Returns one angle per input, in input order; an empty input gives an empty result.
    const int n = static_cast<int>(angles.size());
    if (n == 0)
        return {};
    // Sorted angles and the point each came from, 1-based.
    std::vector<float> theta(static_cast<std::size_t>(n + 1));
    std::vector<int> point(static_cast<std::size_t>(n + 1));
    for (int k = 1; k <= n; ++k) {
        theta[static_cast<std::size_t>(k)] = angles[static_cast<std::size_t>(k - 1)];
        point[static_cast<std::size_t>(k)] = k - 1;
    }
    // Bubble sort that swaps only on strict order, so equal angles keep their input order; point
    // is swapped along with theta.
    for (int pass = 1; pass < n; ++pass)
        for (int k = 1; k < n; ++k)
            if (theta[static_cast<std::size_t>(k + 1)] < theta[static_cast<std::size_t>(k)]) {
                std::swap(theta[static_cast<std::size_t>(k)],
                          theta[static_cast<std::size_t>(k + 1)]);
                std::swap(point[static_cast<std::size_t>(k)],
                          point[static_cast<std::size_t>(k + 1)]);
            }
    const auto at = [](auto& v, int i) -> auto& {
        return v[static_cast<std::size_t>(i)];
    };

    // The run starts after the widest gap, so that no crowd straddles the cut.
    int widest = 1;
    float widestGap = -1;
    for (int k = 1; k <= n; ++k) {
        // Gap k is the distance up to theta[k]; for k = 1 it wraps from the last angle, plus 360.
        // On a tie the first widest gap wins.
        float gap = k == 1 ? at(theta, 1) - at(theta, n) : at(theta, k) - at(theta, k - 1);
        if (gap < 0)
            gap += 360;
        if (gap > widestGap) {
            widestGap = gap;
            widest = k;
        }
    }
    // u[1..n] runs upward from the angle after the widest gap, with the angles before it raised by
    // 360. u[0] and u[n+1] are wrapped copies of the run's ends, so the first and last points see
    // their neighbours across the cut.
    std::vector<float> u(static_cast<std::size_t>(n + 2));
    for (int i = 1; i <= n; ++i) {
        const int k = widest + i - 1;
        at(u, i) = k <= n ? at(theta, k) : at(theta, k - n) + 360;
    }
    at(u, 0) = at(u, n) - 360;
    at(u, n + 1) = at(u, 1) + 360;
    const std::vector<float> original = u;

    int pushed = 0;
    // One forward pass. A point no more than spacing past the previous one is pushed to exactly
    // spacing past it, and the run grows; at the first open gap the run moves back. With spacing
    // 10 and {10, 12, 200}: the run is 200, 370, 372; 372 is pushed to 380, then 370 and 380 move
    // back by 4 to 366 and 376, and the result is {6, 16, 200}.
    for (int j = 2; j <= n + 1; ++j) {
        if (at(u, j) - at(u, j - 1) <= spacing) {
            at(u, j) = at(u, j - 1) + spacing;
            ++pushed;
            continue;
        }
        const float half = (at(u, j - 1) - at(original, j - 1)) / 2;
        // room is the gap before the run's first point, the space the run can move back into.
        const float room = at(u, j - 1 - pushed) - at(u, j - 2 - pushed);
        float back = 0;
        // The run moves back by half its last point's push if that fits; otherwise a run of three
        // or more points moves back as far as keeps spacing before it, and a shorter run stays.
        if (room >= spacing + half)
            back = half;
        else if (room > spacing && pushed > 1)
            back = room - spacing;
        for (int i = j - 1 - pushed; i <= j - 1; ++i)
            at(u, i) -= back;
        pushed = 0;
    }

    std::vector<float> result(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const int k = widest + i - 1;
        const int sorted = k <= n ? k : k - n;
        // Each value goes back to its input's slot, and values raised past the cut lose their 360;
        // pushed values are not reduced into 0..360.
        at(result, at(point, sorted)) = k <= n ? at(u, i) : at(u, i) - 360;
    }
    return result;
}

LogicalPoint SignGlyphCentre(int sign, long double inner, long double outer, LogicalPoint centre,
                             long double ascendant) {
    // Sign 1 starts at longitude 0; its glyph sits mid-sign (sign 3 at 75 degrees), halfway
    // between the two radii.
    return WheelPoint(30.0L * (sign - 1) + 15, (inner + outer) / 2, centre, ascendant);
}

int DecanRuler(int decan) {
    static constexpr std::array<int, 7> kRulers = {
        ChartOrder::Mars, ChartOrder::Sun,    ChartOrder::Venus,  ChartOrder::Mercury,
        ChartOrder::Moon, ChartOrder::Saturn, ChartOrder::Jupiter};
    // Cycles through seven rulers from Mars: decan 1 gives Mars, 7 gives Jupiter, 8 gives Mars
    // again, so all 36 decans share one table.
    return kRulers[static_cast<std::size_t>((decan - 1) % 7)];
}

void DrawZodiacRing(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                    const std::string& prefix, long double glyphSize, long double inner,
                    long double outer, LogicalPoint centre, bool decans, long double markLength) {
    const long double ascendant = Ascendant(chart);
    // With decans the ring gains a 5-unit band outside `outer`, and edge is the outermost circle.
    const long double width = decans ? 5 : 0;
    const long double edge = outer + width;
    surface.SelectRolePen(dc, 0);
    for (const long double radius : {edge, outer, inner})
        surface.DrawCircle(dc, radius, centre.x, centre.y);
    // Two horizontal marks at centre height extend the ring past its edge on the Ascendant's side
    // (left) and on the opposite side.
    surface.DrawLine(dc, {centre.x - edge, centre.y}, {centre.x - edge - markLength, centre.y});
    surface.DrawLine(dc, {centre.x + edge, centre.y}, {centre.x + edge + markLength, centre.y});

    surface.SelectRolePen(dc, 10);
    // Ticks every 10 degrees of longitude, from the edge in to 3 units inside the outer circle.
    for (int longitude = 0; longitude < 360; longitude += 10)
        surface.DrawLine(dc, WheelPoint(longitude, edge, centre, ascendant),
                         WheelPoint(longitude, outer - 3, centre, ascendant));

    for (int sign = 1; sign <= 12; ++sign) {
        const long double boundary = 30.0L * (sign - 1);
        surface.SelectRolePen(dc, 0);
        // Sign boundaries cross the whole ring, the decan band included.
        surface.DrawLine(dc, WheelPoint(boundary, edge, centre, ascendant),
                         WheelPoint(boundary, inner, centre, ascendant));
        const LogicalPoint glyph = SignGlyphCentre(sign, inner, outer, centre, ascendant);
        surface.DrawSignSymbol(dc, sign, prefix, glyphSize, glyph.x, glyph.y);
    }

    if (decans)
        for (int decan = 1; decan <= 36; ++decan) {
            // Each decan symbol sits at its middle (5, 15, … 355 degrees), centred in the 5-unit
            // band.
            const LogicalPoint at = WheelPoint(10.0L * decan - 5, outer + 2.5L, centre, ascendant);
            surface.DrawPlanetSymbol(dc, DecanRuler(decan), 3.5L, at.x, at.y);
        }
}

void DrawPlanetRing(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart, int count,
                    LogicalPoint centre, long double outer, long double inner,
                    RingVariant variant) {
    const bool full = variant == RingVariant::Full;
    // The full ring keeps glyphs at least 10 degrees apart, the compact one 8; pointer is how far
    // from the middle radius the leader lines stop.
    const float spacing = full ? 10.0F : 8.0F;
    const long double pointer = full ? 4.3L : 3.5L;
    const long double middle = (outer + inner) / 2;
    const long double ascendant = Ascendant(chart);
    // Clamped to 0..kPointSlots-1 because planets are read from ChartLongitude[1..count].
    count = std::clamp(count, 0, kPointSlots - 1);

    std::vector<float> angles;
    for (int k = 1; k <= count; ++k) {
        // Uses the same angle as WheelPoint, ascendant − longitude, lifted by 360 once if negative
        // before spreading.
        float angle =
            static_cast<float>(ascendant - chart.ChartLongitude[static_cast<std::size_t>(k)]);
        if (angle < 0)
            angle += 360;
        angles.push_back(angle);
    }
    const std::vector<float> shown = SpreadAngles(angles, spacing);

    for (int k = 1; k <= count; ++k) {
        const long double longitude = chart.ChartLongitude[static_cast<std::size_t>(k)];
        // shown[k−1] belongs to planet k because SpreadAngles returns its results in input order.
        const long double angle = shown[static_cast<std::size_t>(k - 1)];
        const LogicalPoint at = WheelAnglePoint(angle, middle, centre);
        // The full variant circles the glyph, draws it 1.5 units higher and writes the degree text
        // under it; the compact variant draws a larger glyph alone.
        if (full) {
            surface.SelectPen(dc, 14);
            surface.DrawCircle(dc, 4.5L, at.x, at.y);
            surface.DrawPlanetSymbol(dc, k, 4, at.x, at.y - 1.5L);
            surface.SetTextRole(dc, 0);
            surface.TextLeft(dc, DegreeText(0, longitude), 0, at.x - 3, at.y + 0.8L);
        } else {
            surface.DrawPlanetSymbol(dc, k, 5, at.x, at.y);
        }
        dc.setTextColour(kRed);
        const std::string mark = chart.RetroMark[static_cast<std::size_t>(k)].str();
        // Either case of the retrograde mark draws a small r up and to the right of the glyph.
        if (mark == "r" || mark == "R")
            surface.TextLeft(dc, "r", 0, at.x + 2, at.y - 4);

        surface.SelectRolePen(dc, 10);
        // The dots are filled white on screen and black otherwise.
        surface.SelectBrush(dc, surface.OnScreen() ? kWhite : kBlack);
        // Leader lines run from the planet's true longitude on the outer and inner circles to just
        // outside and inside the displaced glyph, each with a tiny dot at the true point, so a
        // moved glyph still points at its degree.
        const LogicalPoint outerTrue = WheelPoint(longitude, outer, centre, ascendant);
        const LogicalPoint innerTrue = WheelPoint(longitude, inner, centre, ascendant);
        surface.DrawLine(dc, outerTrue, WheelAnglePoint(angle, middle + pointer, centre));
        DrawDot(surface, dc, outerTrue, 0.2L);
        surface.DrawLine(dc, innerTrue, WheelAnglePoint(angle, middle - pointer, centre));
        DrawDot(surface, dc, innerTrue, 0.2L);
        surface.ReleaseBrush(dc);
    }
    surface.SelectRolePen(dc, 10);
    surface.DrawCircle(dc, inner, centre.x, centre.y);
    surface.SetTextRole(dc, 0);
}

void DrawMeanHouseRing(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                       LogicalPoint centre, long double outer, long double inner) {
    const long double ascendant = Ascendant(chart);
    // Below outer radius 70 the ring draws its own circles, including one 3 units out for the tick
    // band; from 70 up it draws only ticks and divisions.
    if (outer < 70) {
        surface.SelectRolePen(dc, 10);
        for (const long double radius : {outer, inner, outer + 3})
            surface.DrawCircle(dc, radius, centre.x, centre.y);
    }
    surface.SelectPen(dc, 5);
    // 60 ticks, one every 6 degrees, starting 15 degrees before the Ascendant, where the first
    // house starts.
    for (int k = 0; k < 60; ++k) {
        const long double at = ascendant - 15 + 6.0L * k;
        surface.DrawLine(dc, WheelPoint(at, outer, centre, ascendant),
                         WheelPoint(at, outer + 3, centre, ascendant));
    }
    // Mean houses start 15 degrees before their cusps, so the divisions are shifted by −15.
    HouseDivisions(surface, dc, chart, centre, outer, inner, -15);
}

void DrawCuspRing(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                  LogicalPoint centre, long double outer, long double inner) {
    if (outer < 70) {
        surface.SelectRolePen(dc, 10);
        for (const long double radius : {outer, inner})
            surface.DrawCircle(dc, radius, centre.x, centre.y);
    }
    // Here houses start on their cusps.
    HouseDivisions(surface, dc, chart, centre, outer, inner, 0);
}

void DrawAxes(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
              LogicalPoint centre, long double radius, RingVariant variant,
              long double markLength) {
    const bool full = variant == RingVariant::Full;
    const long double ascendant = Ascendant(chart);
    const auto point = [&](long double longitude, long double r) {
        return WheelPoint(longitude, r, centre, ascendant);
    };
    surface.SetTextRole(dc, 0);
    surface.SelectPen(dc, 2);
    // Marks at the Ascendant and opposite it run outward from the ring by markLength.
    surface.DrawLine(dc, point(ascendant + 180, radius),
                     point(ascendant + 180, radius + markLength));
    surface.DrawLine(dc, point(ascendant, radius), point(ascendant, radius + markLength));
    ColouredDot(surface, dc, point(ascendant, radius), 1.5L, kAqua);
    surface.ReleasePen(dc);

    // The Ascendant's degree text, cut to 6 chars; the full variant writes the same text at the
    // opposite point as well.
    const std::string degrees = Cut(DegreeText(0, ascendant), 6);
    if (full) {
        const LogicalPoint descendant = point(ascendant + 180, radius + 7);
        surface.TextCentre(dc, degrees, 1, descendant.x, descendant.y + 1);
    }
    const LogicalPoint ascendantText = point(ascendant, radius + 7);
    surface.TextCentre(dc, degrees, 1, ascendantText.x, ascendantText.y + 1);
    // "AS" is placed from the centre rather than by angle, since the Ascendant always lies left of
    // the centre at centre height.
    surface.TextCentre(dc, "AS", 4, centre.x - radius - 7, centre.y - 9);

    // Only this house system gets the Midheaven and the red house dots; any other returns here.
    if (chart.HouseSystemName.str() != "CASE_MEDIE")
        return;
    // MidheavenRad is in radians; dividing by kDegree gives degrees.
    const long double midheaven = chart.MidheavenRad / kDegree;
    ColouredDot(surface, dc, point(midheaven, radius), 1.5L, kAqua);
    const LogicalPoint label = point(midheaven, radius + 7);
    surface.TextCentre(dc, "MC", 4, label.x - 11, label.y - 5);
    surface.TextCentre(dc, Cut(DegreeText(0, midheaven), 6), 1, label.x, label.y - 4);
    if (full)
        ColouredDot(surface, dc, point(midheaven + 180, radius), 1.5L, kAqua);

    for (int i = 1; i <= 6; ++i) {
        const long double cusp = chart.HouseCusp[static_cast<std::size_t>(i)];
        // Red dots 15 degrees past each of cusps 1 to 6 and past their opposite points.
        ColouredDot(surface, dc, point(cusp + 195, radius), 1, kRed);
        ColouredDot(surface, dc, point(cusp + 15, radius), 1, kRed);
        if (!full)
            continue;
        const std::string text = Cut(DegreeText(0, cusp - 15), 6);
        const LogicalPoint first = point(cusp + 15, radius + 7);
        surface.TextCentre(dc, text, 1, first.x, first.y - 2);
        // The two marks beside the Midheaven stay free for its label.
        if (i == 3 || i == 4)
            continue;
        const LogicalPoint second = point(cusp + 195, radius + 7);
        surface.TextCentre(dc, text, 1, second.x, second.y - 2);
    }
}

WheelAspects WheelAspectFigures(const ChartState& chart, const OrbTable& orbs) {
    constexpr int kFigurePoints = 9; // seven planets, Ascendant, Midheaven
    constexpr int kAscendantPoint = 8;
    // Slots 1 to 9 are used and slot 0 stays zero; slot 8 holds the Ascendant and slot 9 the
    // Midheaven, both in degrees.
    std::array<long double, kFigurePoints + 1> longitude{};
    for (int k = ChartOrder::Sun; k <= ChartOrder::Saturn; ++k)
        longitude[static_cast<std::size_t>(k)] = chart.ChartLongitude[static_cast<std::size_t>(k)];
    longitude[kAscendantPoint] = Ascendant(chart);
    longitude[kFigurePoints] = chart.MidheavenRad / kDegree;
    WheelAspects wheel = WheelAspectLines(longitude, kFigurePoints, kAscendantPoint, orbs);
    // The angles are no planets: the pair of them draws nothing.
    std::erase_if(wheel.lines,
                  [](const WheelAspectLine& line) { return line.from > ChartOrder::Saturn; });
    return wheel;
}

std::vector<DevicePoint> AspectSpindlePolygon(const DrawingSurface& surface, LogicalPoint first,
                                              LogicalPoint second, int exactness) {
    // Spindle half-width shrinks as exactness grows: 1 gives w ≈ 0.833 and 4 gives ≈ 0.417;
    // anything under 0.2, zero and negatives included, counts as 0.2, giving w ≈ 1.86.
    const long double w =
        1 / (1.2L * std::sqrt(std::max(static_cast<long double>(exactness), 0.2L)));
    // The ends are taken out of the stretch before the shape is built.
    LogicalPoint p1{first.x / surface.StretchH, first.y / surface.StretchV};
    LogicalPoint p2{second.x / surface.StretchH, second.y / surface.StretchV};
    // Ends are ordered left to right, and a vertical line gets 1 unit of x so the slope never
    // divides by zero.
    if (p2.x < p1.x)
        std::swap(p1, p2);
    if (p1.x == p2.x)
        p2.x += 1;
    // q is the line's angle with y pointing up. Each side point lies s = √(w² + 64) from an end at
    // q ± r, which is 8 units along the line and w to one side.
    const long double q = std::atan((p1.y - p2.y) / (p2.x - p1.x));
    const long double r = std::atan(w / 8);
    const long double s = std::sqrt(w * w + 64);
    const auto offset = [&](LogicalPoint from, long double sign, long double angle) {
        return LogicalPoint{from.x + sign * s * std::cos(angle),
                            from.y - sign * s * std::sin(angle)};
    };
    // The order tip, side, side, tip, side, side traces the outline once: from p1 along one flank
    // to p2, then back along the other.
    const std::array<LogicalPoint, 6> hexagon = {p1, offset(p1, 1, q - r),  offset(p2, -1, q + r),
                                                 p2, offset(p2, -1, q - r), offset(p1, 1, q + r)};
    std::vector<DevicePoint> device;
    // Device point = logical × PageScale × Zoom, rounded, plus the pan offset.
    const long double scale = surface.PageScale * surface.Zoom;
    for (const LogicalPoint& point : hexagon)
        device.push_back({RoundHalfEven(point.x * scale) + surface.OffsetX,
                          RoundHalfEven(point.y * scale) + surface.OffsetY});
    return device;
}

void DrawAspectSpindle(DrawingSurface& surface, DrawingTarget& dc, LogicalPoint first,
                       LogicalPoint second, int exactness) {
    dc.setFillMode(FillMode::Winding);
    dc.polygon(AspectSpindlePolygon(surface, first, second, exactness));
}

void DrawAspectFigures(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                       const OrbTable& orbs, int style, long double radius, LogicalPoint centre) {
    surface.SelectRolePen(dc, 10);
    surface.DrawCircle(dc, radius, centre.x, centre.y);
    surface.SelectPen(dc, 10);
    const WheelAspects wheel = WheelAspectFigures(chart, orbs);
    // Point numbers are 1-based and dotAngle is 0-based, hence point − 1; the ends lie on the
    // circle at `radius`.
    const auto end = [&](int point) {
        return RoundedPoint(
            WheelAnglePoint(wheel.dotAngle[static_cast<std::size_t>(point - 1)], radius, centre));
    };
    for (const WheelAspectLine& line : wheel.lines) {
        const LogicalPoint from = end(line.from);
        const LogicalPoint to = end(line.to);
        // Style 1 draws plain lines, solid for soft aspects and finely dotted otherwise; any other
        // style draws spindles filled kBlue for soft and kRed otherwise, narrower as the deviation
        // grows.
        if (style == 1) {
            surface.SelectPen(dc, line.soft ? 80 : 79);
            if (line.soft)
                surface.DrawLine(dc, from, to);
            else
                surface.DrawFineDottedLine(dc, from, to);
        } else {
            surface.SelectPen(dc, line.soft ? 25 : 7);
            surface.SelectBrush(dc, line.soft ? kBlue : kRed);
            DrawAspectSpindle(surface, dc, from, to, line.deviation);
            surface.ReleaseBrush(dc);
        }
    }
}

void DrawFooter(DrawingSurface& surface, DrawingTarget& dc, long double x, long double y) {
    // The footer keeps its shape under stretch: only its reference point is stretched.
    const long double x0 = (x + 5) / surface.StretchH;
    const long double y0 = (y + 130) / surface.StretchV;
    const long double scale = surface.PageScale * surface.Zoom;
    const auto device = [&](long double dx, long double dy) {
        return DevicePoint{RoundHalfEven((x0 + dx) * scale) + surface.OffsetX,
                           RoundHalfEven((y0 + dy) * scale) + surface.OffsetY};
    };
    // Text is placed in logical coordinates, so its offsets are multiplied back by the stretch to
    // land where device() puts the shapes.
    const auto logicalX = [&](long double dx) { return (x0 + dx) * surface.StretchH; };
    const auto logicalY = [&](long double dy) { return (y0 + dy) * surface.StretchV; };
    const bool colour = !surface.BlackMode;

    // In black the star is filled in the drawing colour and the label box in the page's,
    // so that the label's text (in the drawing colour) shows on it.
    surface.SelectPen(dc, 2);
    surface.SelectBrush(dc, kYellow);
    dc.setFillMode(FillMode::Winding);
    // Six vertices, the last repeating the first, whose edges cross; winding fill fills the
    // crossings so the star is solid.
    dc.polygon({device(10, -2), device(25, 7), device(10, 12), device(20, -2), device(20, 13),
                device(10, -2)});
    surface.ReleaseBrush(dc);
    if (colour)
        surface.SelectBrush(dc, kRed);
    else
        surface.SelectPageBrush(dc);
    // Label box from 1 unit left of the reference point to 30 units right and 5 down.
    const DevicePoint topLeft = device(-1, 0);
    const DevicePoint bottomRight = device(30, 5);
    dc.rectangle({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    surface.ReleaseBrush(dc);
    if (colour) {
        // The text background is switched to the box's colour and then restored, so later text
        // keeps its own background.
        const Colour background = dc.backgroundColour();
        dc.setBackgroundColour(kRed);
        dc.setTextColour(kWhite);
        surface.TextLeft(dc, "Orvexia 3", 15, logicalX(1), logicalY(0.5L));
        dc.setBackgroundColour(background);
    } else {
        // Black mode writes the label 1 unit further left.
        surface.TextLeft(dc, "Orvexia 3", 15, logicalX(0), logicalY(0.5L));
    }
    surface.ReleasePen(dc);
    surface.SetTextRole(dc, 0);
}

void DrawDateStamp(DrawingSurface& surface, DrawingTarget& dc, const std::string& userName,
                   long double x, long double y) {
    surface.SetTextRole(dc, 0);
    // Uses today's date from the clock, so sheets rendered on different days differ here; the user
    // name goes 4 units below it.
    const QDate today = QDate::currentDate();
    surface.TextRight(dc, today.toString(QStringLiteral("dd/MM/yyyy")).toStdString(), 1, x, y);
    surface.TextRight(dc, userName, 15, x, y + 4);
}

} // namespace exo
