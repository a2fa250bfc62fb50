/*
 * Draws the four chart sheets. DrawSheet picks one layout function from state.SummaryLayout. Each
 * layout scales the zoom through a SheetFrame, moves a copy of the wheel geometry with
 * MovedCentre, fills a SheetHeader for DrawSheetHeader, and draws its blocks at fixed page
 * coordinates. PrepareSheet sets the layout, orientation, geometry and saved latitude that
 * DrawCurrentSheet later reads and restores before it draws, frames and releases the target. The
 * compact wheels draw affinity figures from constant tables of sign chords, each drawn by
 * DrawSignChord.
 */
#include "graphics/ChartSheets.h"

#include "astro/PlanetaryHours.h"
#include "graphics/SheetBlocks.h"
#include "graphics/SheetPlacementKeys.h"

#include <array>

namespace exo {
namespace {

// A sheet scales the whole drawing by its own factor and moves the wheel centre; both come
// back when the sheet is done, whatever happens in between. A block drawn at another size
// scales by a factor of its own the same way.
class SheetFrame {
  public:
    // Keeps the current Zoom and multiplies it by factor, so nested frames compound: 1/1.22 and
    // then 0.84 gives about 0.689 of the outer zoom.
    SheetFrame(DrawingSurface& surface, long double factor)
        : surface_(surface), zoom_(surface.Zoom) {
        surface_.Zoom = zoom_ * factor;
    }
    // Putting the saved zoom back in the destructor undoes the scaling on any scope exit,
    // including an exception; copying is deleted so the restore happens only once.
    ~SheetFrame() { surface_.Zoom = zoom_; }
    SheetFrame(const SheetFrame&) = delete;
    SheetFrame& operator=(const SheetFrame&) = delete;

  private:
    // The surface must outlive the frame, because the destructor writes to it.
    DrawingSurface& surface_;
    long double zoom_;
};

// The geometry is taken by value, so state.Geometry is left alone; for example Vertical1 shifts
// the centre by -25 in x and +18 in y.
WheelGeometry MovedCentre(WheelGeometry geometry, std::int32_t dx, std::int32_t dy) {
    geometry.CentreX += dx;
    geometry.CentreY += dy;
    return geometry;
}

std::string WeekdayOfBirth(const ChartState& chart) {
    PlanetaryHourState scratch;
    // TimeCorrection divided by 24 is taken off the Julian Day before the weekday is found; the
    // scratch planetary-hour state only serves this call.
    return WeekdayName(WeekdayOf(chart.JulianDay - chart.TimeCorrection / 24, scratch));
}

// " Calend. Giuliano" after the birth line of a Julian-calendar date.
std::string CalendarMark(const ChartState& chart) {
    return chart.GregorianCalendar ? std::string() : std::string(" Calend. Giuliano");
}

// Builds the line as prefix, weekday, date text, the zone inside "(GMT…)", and the calendar mark,
// which is empty for Gregorian dates.
std::string BirthLine(const ChartState& chart, const std::string& prefix) {
    return prefix + WeekdayOfBirth(chart) + " " + chart.BirthDateText.str() + " (GMT" +
           chart.ZoneText.str() + ")" + CalendarMark(chart);
}

std::string LocalityLine(const ChartState& chart) {
    return chart.LocalityText.str() + " - " + chart.NationalityText.str();
}

// The header every sheet draws in one run: name, title, birth line, locality, coordinates,
// houses and node, the footer, the Julian Day and the date stamp.
struct SheetHeader {
    // Only Vertical2 and Horizontal2 set this; they draw the header before anything else.
    bool plainTextFirst = false; // text role 0 before the name
    const char* birthPrefix = "NACIMIENTO ";
    // The horizontal sheets replace this with an offset from the moved wheel centre.
    long double right = 230; // right edge of the title, houses and node
    // The three lines at the right stand one under the other, each clear of the one above
    // (a line of font 15 is about 4.1 units high, the title about 5.6), since a longer
    // house system name only widens its line to the left.
    std::string houses;
    long double housesY = 21;
    std::string node;
    long double nodeY = 25.5L;
    // Neither point has a default, and every sheet here sets both.
    LogicalPoint footer;
    LogicalPoint stamp;
};

// The left column stands at x 15: name at y 15, birth line at 25, locality at 30, coordinates at
// 35, Julian Day at 40. The title sits at the right edge at y 15.
void DrawSheetHeader(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                     const NatalSheetState& state, const SheetHeader& h) {
    if (h.plainTextFirst)
        surface.SetTextRole(dc, 0);
    surface.TextLeft(dc, chart.SubjectName.str(), 4, 15, 15);
    surface.TextRight(dc, "TEMA DE NACIMIENTO", 3, h.right, 15);
    surface.TextLeft(dc, BirthLine(chart, h.birthPrefix), 2, 15, 25);
    surface.TextLeft(dc, LocalityLine(chart), 2, 15, 30);
    surface.TextLeft(dc, chart.CoordinatesText.str(), 2, 15, 35);
    // Role 4 stays in force for the houses, node, footer and Julian Day line, until role 0 is set
    // before the date stamp.
    surface.SetTextRole(dc, 4);
    surface.TextRight(dc, h.houses, 15, h.right, h.housesY);
    surface.TextRight(dc, h.node, 15, h.right, h.nodeY);
    DrawFooter(surface, dc, h.footer.x, h.footer.y);
    surface.TextLeft(dc, chart.JulianDayText.str(), 2, 15, 40);
    surface.SetTextRole(dc, 0);
    DrawDateStamp(surface, dc, state.UserDisplayName, h.stamp.x, h.stamp.y);
}

// Both horizontal sheets print this fixed house label in place of chart.HouseSystemName.
const char* const kMeanHouses = "DOMIFICACI\xD3N: CASAS MEDIANAS";

// Zodiac ring, planet ring, mean houses, aspect figures and axes of the first sheets.
void DrawFullWheel(DrawingSurface& surface, DrawingTarget& dc, const NatalSheetState& state,
                   const SheetInputs& in, const WheelGeometry& g) {
    // The house rings sit 3 units inside the geometry's house radii, and the aspect figures fill
    // that same inner radius. The axes reach 5 units past the zodiac's outer circle.
    const LogicalPoint centre = g.Centre();
    DrawZodiacRing(surface, dc, in.chart, "M", 7, g.ZodiacInner, g.ZodiacOuter, centre, true);
    DrawPlanetRing(surface, dc, in.chart, 9, centre, g.PlanetOuter, g.PlanetInner,
                   RingVariant::Full);
    DrawMeanHouseRing(surface, dc, in.chart, centre, g.HouseOuter - 3, g.HouseInner - 3);
    DrawAspectFigures(surface, dc, in.chart, in.orbs, state.AspectStyle, g.HouseInner - 3, centre);
    DrawAxes(surface, dc, in.chart, centre, g.ZodiacOuter + 5, RingVariant::Full);
}

void DrawVertical1(DrawingSurface& surface, DrawingTarget& dc, const NatalSheetState& state,
                   const SheetInputs& in) {
    const ChartState& chart = in.chart;
    // The placement keys are written before any drawing; only the two first sheets do this.
    WriteSheetPlacementKeys(chart);
    // The frame lasts to the end of the function, so the wheel, the blocks, the header and the
    // note are all drawn at 1.15 times the incoming zoom.
    const SheetFrame frame(surface, 1.15L);
    const WheelGeometry g = MovedCentre(state.Geometry, -25, 18);
    DrawFullWheel(surface, dc, state, in, g);
    // The distances grid is anchored at (15, 202) in the zoomed units.
    DrawDistancesBlock(surface, dc, chart, in.orbs, 15, 202);
    SheetHeader header;
    header.houses = "DOMIFICACI\xD3N: " + chart.HouseSystemName.str();
    header.node = "NODO: " + chart.NodeKind.str();
    header.footer = {190, 170};
    header.stamp = {225, 316};
    DrawSheetHeader(surface, dc, chart, state, header);
    DrawTermsBlock(surface, dc, 115, 220);
    DrawDodecatemoriaBlock(surface, dc, chart, 115, 275);
    DrawLatitudesBlock(surface, dc, chart, 205, 219);
    DrawLongitudesBlock(surface, dc, chart, 18, 115);
    DrawPlanetaryHoursBlock(surface, dc, in.chart, 16, 55);
    DrawStructureBlock(surface, dc, chart, in.structure, 25, 315);
    // The note's three lines are left-aligned at x 165, 5 units apart.
    surface.SetTextRole(dc, 0);
    surface.TextLeft(dc,
                     "NOTA: en el gr\xE1"
                     "fico zodiacales no",
                     2, 165, 267.5L);
    surface.TextLeft(dc, "no son trazados los aspectos", 2, 165, 272.5L);
    surface.TextLeft(dc, "que implican los nodos lunares", 2, 165, 277.5L);
}

// Shrinks only the distances grid on the Horizontal1 sheet.
constexpr long double kH1DistancesScale = 0.84L;

void DrawHorizontal1(DrawingSurface& surface, DrawingTarget& dc, const NatalSheetState& state,
                     const SheetInputs& in) {
    const ChartState& chart = in.chart;
    WriteSheetPlacementKeys(chart);
    // 1/1.22 draws the whole sheet at about 0.82 of the incoming zoom.
    const SheetFrame frame(surface, 1 / 1.22L);
    const WheelGeometry g = MovedCentre(state.Geometry, -5, -7);
    // The moved centre anchors the title edge, footer and stamp, so they follow the wheel.
    const long double c = g.CentreX;
    const long double d = g.CentreY;
    DrawFullWheel(surface, dc, state, in, g);
    {
        // At full size the grid's last column would run into the wheel's outer circle and
        // under the cusp label below the Ascendant, and the printed page has no room to set
        // the grid lower: it is drawn smaller from the same corner.
        const SheetFrame smaller(surface, kH1DistancesScale);
        // Dividing the corner by the scale keeps it where it was: 15/0.84 is about 17.86 units,
        // and drawn at zoom 0.84 that lands back at 15 in the sheet's units.
        DrawDistancesBlock(surface, dc, chart, in.orbs, 15 / kH1DistancesScale,
                           105 / kH1DistancesScale);
    }
    SheetHeader header;
    header.birthPrefix = "NACIDO el ";
    // With the moved centre this puts the title's right edge 145 units right of the wheel centre.
    header.right = c + 145;
    header.houses = kMeanHouses;
    header.housesY = 20.5L;
    header.node = "NODO " + chart.NodeKind.str();
    header.nodeY = 25;
    // The footer sits 60 left of and 21 above the centre's y value, and the stamp 10 left and 120
    // past it.
    header.footer = {c - 60, d - 21};
    header.stamp = {c - 10, d + 120};
    DrawSheetHeader(surface, dc, chart, state, header);
    DrawDodecatemoriaBlock(surface, dc, chart, 265, 90);
    DrawTermsBlock(surface, dc, 243, 150);
    DrawLatitudesBlock(surface, dc, chart, 18, 65);
    DrawRelativeLongitudesBlock(surface, dc, chart, 165, 210);
    DrawStructureBlock(surface, dc, chart, in.structure, 25, 218);
    DrawPlanetaryHoursBlock(surface, dc, in.chart, 263, 35);
    surface.SetTextRole(dc, 0);
    // The note is centred on x 170 over two lines, at y 185 and 190.
    surface.TextCentre(dc,
                       "NOTA: en el gr\xE1"
                       "fico zodiacales no son trazados los aspectos",
                       15, 170, 185);
    surface.TextCentre(dc, "que implican los Nodos Lunares", 15, 170, 190);
}

struct WebAnchors {
    // The indices are fixed: 0 and 2 are the webs, 1 and 3 their humoral blocks.
    std::array<LogicalPoint, 4> at; // elemental web, its humours, seasonal web, its humours
};

// The four blocks are drawn in index order, each at its own anchor.
void DrawWebs(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
              const WebAnchors& anchors) {
    DrawElementalWebBlock(surface, dc, chart, anchors.at[0].x, anchors.at[0].y);
    DrawElementalHumoralBlock(surface, dc, chart, anchors.at[1].x, anchors.at[1].y);
    DrawSeasonalWebBlock(surface, dc, chart, anchors.at[2].x, anchors.at[2].y);
    DrawSeasonalHumoralBlock(surface, dc, chart, anchors.at[3].x, anchors.at[3].y);
}

// The compact wheels stand so far right that their Ascendant marks at full length would
// end about a millimetre past the right edge of a portrait A4 sheet; shorter, they end
// about a millimetre inside it and still cross the Ascendant's labels.
constexpr long double kVertical2MarkLength = 8;

// Draws no placement keys and no full wheel. The header comes first, then two compact wheels 150
// apart in y, each labelled, then the four webs down the left.
void DrawVertical2(DrawingSurface& surface, DrawingTarget& dc, const NatalSheetState& state,
                   const SheetInputs& in) {
    const ChartState& chart = in.chart;
    const SheetFrame frame(surface, 1.15L);
    SheetHeader header;
    header.plainTextFirst = true;
    header.houses = "DOMIFICATION: " + chart.HouseSystemName.str();
    header.node = "NODO: " + chart.NodeKind.str();
    header.footer = {190, 35};
    header.stamp = {225, 181};
    DrawSheetHeader(surface, dc, chart, state, header);
    // Figure 1 is the energetic chords and figure 2 the specular quadrilaterals.
    DrawCompactWheel(surface, dc, chart, MovedCentre(state.Geometry, -12, 0), 1,
                     kVertical2MarkLength);
    surface.SetTextRole(dc, 0);
    surface.TextRight(dc, "AFINIDAD' ENERG\xC9TICA", 15, 113, 52);
    surface.TextRight(dc, "(Magn\xE9ticas y Soli-lunares)", 15, 111, 57);
    DrawCompactWheel(surface, dc, chart, MovedCentre(state.Geometry, -12, 150), 2,
                     kVertical2MarkLength);
    surface.TextRight(dc, "AFINIDADES' ESPECULARES", 15, 113, 202);
    surface.TextRight(dc, "(por Antiscia y Contrantiscia)", 15, 111, 207);
    // The outer braces build WebAnchors, the next ones its std::array, and the innermost the
    // array's element list.
    DrawWebs(surface, dc, chart, {{{{46, 95}, {50, 160}, {46, 233}, {50, 300}}}});
}

void DrawHorizontal2(DrawingSurface& surface, DrawingTarget& dc, const NatalSheetState& state,
                     const SheetInputs& in) {
    const ChartState& chart = in.chart;
    // 1/1.32 draws this sheet at about 0.76 of the incoming zoom, smaller than Horizontal1.
    const SheetFrame frame(surface, 1 / 1.32L);
    // This is a reference to the shared geometry; MovedCentre makes the copies each wheel draws
    // from.
    const WheelGeometry& g = state.Geometry;
    const long double c = g.CentreX;
    const long double d = g.CentreY;
    SheetHeader header;
    header.plainTextFirst = true;
    header.birthPrefix = "NACIDO el ";
    header.right = c + 165;
    header.houses = kMeanHouses;
    header.housesY = 20.5L;
    header.node = "NODO " + chart.NodeKind.str();
    header.nodeY = 25;
    header.footer = {c - 10, d - 220};
    header.stamp = {c + 40, d - 75};
    DrawSheetHeader(surface, dc, chart, state, header);
    // The two wheels stand 160 apart in x (-60 and +100) and keep the default mark length.
    DrawCompactWheel(surface, dc, chart, MovedCentre(g, -60, 5), 1);
    surface.SetTextRole(dc, 0);
    surface.TextLeft(dc, "AFINIDADES ENERG\xC9TICAS", 15, 15, 60);
    surface.TextLeft(dc, "(Magn\xE9ticas y Soli-lunares)", 15, 15, 65);
    DrawCompactWheel(surface, dc, chart, MovedCentre(g, 100, 5), 2);
    surface.TextLeft(dc, "AFINIDADES ESPECULARES", 15, 175, 60);
    surface.TextLeft(dc, "(por antiscia y Contrantiscia)", 15, 175, 65);
    DrawWebs(surface, dc, chart, {{{{50, 215}, {130, 215}, {230, 210}, {305, 215}}}});
}

enum class ChordKind { Solid, Dotted };

// from and to are sign numbers from the Sign enum below.
struct SignChord {
    int pen;
    ChordKind kind;
    int from, to;
};

namespace Sign {
// Numbering starts at 1 because SignChordPoint places sign n at 30n - 15 degrees: Aries lands at
// 15 and Pisces at 345, the middle of each sign.
enum : int {
    Aries = 1,
    Taurus,
    Gemini,
    Cancer,
    Leo,
    Virgo,
    Libra,
    Scorpio,
    Sagittarius,
    Capricorn,
    Aquarius,
    Pisces
};
}

// The energetic affinities: magnetic pairs solid, soli-lunar pairs dotted.
constexpr std::array<SignChord, 12> kEnergeticChords = {{
    {78, ChordKind::Solid, Sign::Aries, Sign::Libra},
    {78, ChordKind::Solid, Sign::Taurus, Sign::Scorpio},
    {79, ChordKind::Solid, Sign::Virgo, Sign::Pisces},
    {79, ChordKind::Solid, Sign::Gemini, Sign::Leo},
    {80, ChordKind::Solid, Sign::Sagittarius, Sign::Aquarius},
    {80, ChordKind::Solid, Sign::Cancer, Sign::Capricorn},
    {80, ChordKind::Dotted, Sign::Cancer, Sign::Aquarius},
    {80, ChordKind::Dotted, Sign::Sagittarius, Sign::Capricorn},
    {79, ChordKind::Dotted, Sign::Gemini, Sign::Pisces},
    {79, ChordKind::Dotted, Sign::Leo, Sign::Virgo},
    {78, ChordKind::Dotted, Sign::Aries, Sign::Taurus},
    {78, ChordKind::Dotted, Sign::Libra, Sign::Scorpio},
}};

// The four signs are joined in order, and the last is joined back to the first.
struct SignQuadrilateral {
    int pen;
    std::array<int, 4> signs;
};

// The specular affinities by antiscia and contrantiscia, each closed on its first sign.
constexpr std::array<SignQuadrilateral, 3> kSpecularFigures = {{
    {78, {Sign::Aries, Sign::Pisces, Sign::Libra, Sign::Virgo}},
    {80, {Sign::Gemini, Sign::Cancer, Sign::Sagittarius, Sign::Capricorn}},
    {79, {Sign::Leo, Sign::Scorpio, Sign::Aquarius, Sign::Taurus}},
}};

// Finds both ends on the same radius, selects the chord's pen, draws a solid or fine dotted line,
// and releases the pen so the next chord starts with none selected.
void DrawSignChord(DrawingSurface& surface, DrawingTarget& dc, const SignChord& chord,
                   long double ascendant, long double radius, LogicalPoint centre) {
    const LogicalPoint a = SignChordPoint(chord.from, ascendant, radius, centre);
    const LogicalPoint b = SignChordPoint(chord.to, ascendant, radius, centre);
    surface.SelectPen(dc, chord.pen);
    if (chord.kind == ChordKind::Solid) {
        surface.DrawLine(dc, a, b);
    } else {
        surface.DrawFineDottedLine(dc, a, b);
    }
    surface.ReleasePen(dc);
}

} // namespace

// The function-local static is built on first call and shared by every caller for the rest of the
// process.
NatalSheetState& GlobalNatalSheet() {
    static NatalSheetState state;
    return state;
}

// Matches are exact and case-sensitive, so "v1" or " V1" gives Calibration.
std::int32_t SheetLayoutOfName(const std::string& name) {
    if (name == "V1")
        return SheetLayout::Vertical1;
    if (name == "V2")
        return SheetLayout::Vertical2;
    if (name == "H1")
        return SheetLayout::Horizontal1;
    if (name == "H2")
        return SheetLayout::Horizontal2;
    return SheetLayout::Calibration;
}

std::string SheetOrientationOf(std::int32_t layout) {
    // Every other value, Calibration included, gives "L".
    return layout == SheetLayout::Vertical1 || layout == SheetLayout::Vertical2 ? "P" : "L";
}

// Horizontal2 is left out because it never calls DrawStructureBlock.
bool SheetPrintsStructure(std::int32_t layout) {
    return layout == SheetLayout::Vertical1 || layout == SheetLayout::Horizontal1 ||
           layout == SheetLayout::Vertical2;
}

LogicalPoint SignChordPoint(int sign, long double ascendant, long double radius,
                            LogicalPoint centre) {
    // Sign 4 gives 30·4 - 15 = 105 whole degrees, which are then placed relative to the ascendant.
    return WholeDegreePoint(30.0L * sign - 15, radius, centre, ascendant);
}

void DrawAffinityFigure(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                        int figure, long double radius, LogicalPoint centre) {
    // The ascendant is read from HouseCusp[1], the first cusp.
    const long double ascendant = chart.HouseCusp[1];
    // Any figure other than 1 or 2 draws nothing.
    if (figure == 1) {
        for (const SignChord& chord : kEnergeticChords)
            DrawSignChord(surface, dc, chord, ascendant, radius, centre);
    } else if (figure == 2) {
        // The modulo closes each quadrilateral: at i = 3, (3+1) % 4 = 0 joins the fourth sign to
        // the first. All 12 sides are solid, in the quadrilateral's pen.
        for (const SignQuadrilateral& figureSides : kSpecularFigures)
            for (std::size_t i = 0; i < figureSides.signs.size(); ++i)
                DrawSignChord(surface, dc,
                              {figureSides.pen, ChordKind::Solid, figureSides.signs[i],
                               figureSides.signs[(i + 1) % figureSides.signs.size()]},
                              ascendant, radius, centre);
    }
}

void DrawCompactWheel(DrawingSurface& surface, DrawingTarget& dc, const ChartState& chart,
                      const WheelGeometry& g, int figure, long double markLength) {
    const LogicalPoint centre = g.Centre();
    DrawZodiacRing(surface, dc, chart, "M", 7, g.ZodiacInner - 2, g.ZodiacOuter - 2, centre, false,
                   markLength);
    DrawPlanetRing(surface, dc, chart, 9, centre, g.PlanetOuter - 2, g.PlanetInner,
                   RingVariant::Compact);
    DrawMeanHouseRing(surface, dc, chart, centre, g.HouseOuter - 3, g.HouseInner - 3);
    DrawAxes(surface, dc, chart, centre, g.ZodiacOuter - 2, RingVariant::Compact, markLength);
    DrawAffinityFigure(surface, dc, chart, figure, g.HouseInner - 3.5L, centre);
}

void DrawSheet(DrawingSurface& surface, DrawingTarget& dc, const NatalSheetState& state,
               const SheetInputs& inputs) {
    // Calibration and any unknown code fall to default and draw nothing.
    switch (state.SummaryLayout) {
    case SheetLayout::Vertical1:
        DrawVertical1(surface, dc, state, inputs);
        break;
    case SheetLayout::Vertical2:
        DrawVertical2(surface, dc, state, inputs);
        break;
    case SheetLayout::Horizontal1:
        DrawHorizontal1(surface, dc, state, inputs);
        break;
    case SheetLayout::Horizontal2:
        DrawHorizontal2(surface, dc, state, inputs);
        break;
    default:
        break;
    }
}

SheetInputs CurrentSheetInputs() {
    // SheetInputs holds references, so the sheet reads the live globals rather than copies of
    // them.
    return {GlobalChart(), GlobalOrbSettings().ActiveOrbs, GlobalArchetypalStructure()};
}

void PrepareSheet(NatalSheetState& state, std::int32_t layout, ChartState& chart,
                  const std::string& userDisplayName) {
    // The structure is built only for layouts that print it, before anything draws.
    if (SheetPrintsStructure(layout))
        BuildArchetypalStructure(chart);
    // This copy is what DrawCurrentSheet restores before each draw.
    chart.SavedLatitude = chart.ChartLatitude;
    state.SummaryLayout = layout;
    state.SummaryOrientation = SheetOrientationOf(layout);
    // Resetting to the natal wheel drops any earlier geometry change; the other state fields are
    // kept.
    state.Geometry = kNatalWheelGeometry;
    state.UserDisplayName = userDisplayName;
}

void DrawCurrentSheet(DrawingSurface& surface, DrawingTarget& dc, const NatalSheetState& state,
                      const SheetInputs& inputs, bool printerLandscape) {
    // This writes through SheetInputs' non-const chart reference even though inputs is const. Each
    // redraw starts from the latitude saved in PrepareSheet.
    inputs.chart.ChartLatitude = inputs.chart.SavedLatitude;
    DrawSheet(surface, dc, state, inputs);
    // The frame comes after the sheet, so it is drawn over the sheet's contents.
    surface.DrawPageFrame(dc, printerLandscape);
    // The target is gone once the caller's drawing ends.
    surface.ReleasePen(dc);
    surface.ReleaseBrush(dc);
    surface.ReleaseFont(dc);
}

} // namespace exo
