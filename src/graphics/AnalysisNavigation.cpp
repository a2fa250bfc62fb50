/*
 * Maps the analysis toolbar's buttons and the chart's point and sign symbols to the view each
 * click should show, and tests which symbol a click lands on. Each button owns a fixed cycle of
 * pages, and each point or sign owns a four-step cycle. A StepCounters object holds the next step
 * for each one, so repeated presses walk the cycle and ResetSteps restarts every other control.
 * HitSymbols turns a pixel into symbol indices by checking each drawn symbol's box in logical
 * coordinates.
 */
#include "graphics/AnalysisNavigation.h"

#include <iterator>

namespace exo {

namespace {

using P = AnalysisPage;

// Each button's cycle lists its pages in press order, each paired with the number shown for that
// step. A one-entry cycle shows the same page on every press.
constexpr ButtonStepView kCoordinates[] = {
    {P::RelativeLongitudes, 2}, {P::AbsoluteLongitudes, 3}, {P::Latitudes, 4}};
constexpr ButtonStepView kConstitution[] = {
    {P::ElementalWeb, 5}, {P::HumoralElemental, 6}, {P::SeasonalWeb, 7}, {P::HumoralSeasonal, 8}};
constexpr ButtonStepView kArchetypal[] = {{P::Archetypal, 9}};
constexpr ButtonStepView kAspects[] = {
    {P::AspectLines, 10}, {P::AspectBands, 24}, {P::AspectGrid, 25}, {P::SphericalDistances, 26}};
constexpr ButtonStepView kAffinities[] = {
    {P::Affinities0, 11}, {P::Affinities1, 12}, {P::Affinities2, 13}};
constexpr ButtonStepView kAntiscia[] = {
    {P::Antiscia0, 14}, {P::Antiscia1, 15}, {P::Antiscia2, 16}, {P::Antiscia3, 17}};
constexpr ButtonStepView kDodecatemoria[] = {{P::Dodecatemoria, 18}};
constexpr ButtonStepView kPowers[] = {
    {P::PowersLongitudes, 19}, {P::PowersLines, 20}, {P::PowersBands, 27}, {P::PowersBars, 21}};
constexpr ButtonStepView kMasters[] = {{P::MastersHours, 22}, {P::MastersYear, 23}};

// Steps are Attribution, LinkedItems, HidePanel and Antiscia, indexed 0 to 3. In both tables the
// HidePanel step reuses the Attribution number.
constexpr int kSymbolSteps = 4;

// The point and sign cycles: step s shows the view with its message.
constexpr SymbolStepView kPointViews[kSymbolSteps] = {{SymbolStep::Attribution, 28},
                                                      {SymbolStep::LinkedItems, 29},
                                                      {SymbolStep::HidePanel, 28},
                                                      {SymbolStep::Antiscia, 30}};
constexpr SymbolStepView kSignViews[kSymbolSteps] = {{SymbolStep::Attribution, 31},
                                                     {SymbolStep::LinkedItems, 32},
                                                     {SymbolStep::HidePanel, 31},
                                                     {SymbolStep::Antiscia, 33}};

// Steps 0 and 2 are allowed for every point, so the skipping loop in StepPoint always ends.
bool PointHasStep(int point, int step) {
    if (step == 1)
        return point <= 9; // the angles have no linked remedies
    if (step == 3)
        return point <= 7; // the antiscia are drawn for the seven planets
    return true;
}

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

} // namespace

// Indexed by the enum's value, so this list must keep the enum's order. A value past the end gives
// an empty name rather than reading out of bounds.
const char* AnalysisPageName(AnalysisPage page) {
    static constexpr const char* kNames[] = {"base",
                                             "relative-longitudes",
                                             "absolute-longitudes",
                                             "latitudes",
                                             "elemental-web",
                                             "humoral-elemental",
                                             "seasonal-web",
                                             "humoral-seasonal",
                                             "archetypal",
                                             "aspect-lines",
                                             "aspect-bands",
                                             "aspect-grid",
                                             "spherical-distances",
                                             "affinities-0",
                                             "affinities-1",
                                             "affinities-2",
                                             "antiscia-0",
                                             "antiscia-1",
                                             "antiscia-2",
                                             "antiscia-3",
                                             "dodecatemoria",
                                             "powers-longitudes",
                                             "powers-lines",
                                             "powers-bands",
                                             "powers-bars",
                                             "masters-hours",
                                             "masters-year"};
    const auto n = static_cast<std::size_t>(page);
    return n < std::size(kNames) ? kNames[n] : "";
}

// A number that is not a known button gets an empty span, which PressButton treats as a no-op.
std::span<const ButtonStepView> ButtonCycle(int button) {
    switch (button) {
    case AnalysisButton::Coordinates:
        return kCoordinates;
    case AnalysisButton::Constitution:
        return kConstitution;
    case AnalysisButton::Archetypal:
        return kArchetypal;
    case AnalysisButton::Aspects:
        return kAspects;
    case AnalysisButton::Affinities:
        return kAffinities;
    case AnalysisButton::Antiscia:
        return kAntiscia;
    case AnalysisButton::Dodecatemoria:
        return kDodecatemoria;
    case AnalysisButton::Powers:
        return kPowers;
    case AnalysisButton::Masters:
        return kMasters;
    default:
        return {};
    }
}

// The same index clears the point, sign and button counter, so keeping index n spares all three
// kinds of counter with that number.
void StepCounters::ResetSteps(int keep) {
    for (int n = 0; n < kStepCounters; ++n) {
        if (n == keep)
            continue;
        point[At(n)] = sign[At(n)] = button[At(n)] = 0;
    }
}

ButtonStepView PressButton(StepCounters& steps, int button) {
    const std::span<const ButtonStepView> cycle = ButtonCycle(button);
    if (cycle.empty())
        return {};
    std::uint8_t& counter = steps.button[At(button)];
    // Guards against a counter left out of range for this cycle, restarting the cycle at its first
    // page.
    if (counter >= cycle.size())
        counter = 0;
    const ButtonStepView view = cycle[counter];
    // The counter stores the step for the next press, not the one just shown. For Aspects, a
    // counter of 3 returns SphericalDistances and wraps the counter to 0.
    counter = static_cast<std::uint8_t>((counter + 1) % cycle.size());
    return view;
}

// Only points 1 to 11 are stepped. Steps a point lacks are passed over.
SymbolStepView StepPoint(StepCounters& steps, int point) {
    if (point < 1 || point > 11)
        return {};
    std::uint8_t& counter = steps.point[At(point)];
    int step = counter % kSymbolSteps;
    // Example: point 10 with counter 1 skips LinkedItems and shows HidePanel (step 2), storing 3.
    // The next click skips Antiscia and shows Attribution.
    while (!PointHasStep(point, step))
        step = (step + 1) % kSymbolSteps;
    counter = static_cast<std::uint8_t>((step + 1) % kSymbolSteps);
    return kPointViews[step];
}

// Signs 1 to 12 use every step, so their cycle never skips.
SymbolStepView StepSign(StepCounters& steps, int sign) {
    if (sign < 1 || sign > 12)
        return {};
    std::uint8_t& counter = steps.sign[At(sign)];
    const int step = counter % kSymbolSteps;
    counter = static_cast<std::uint8_t>((step + 1) % kSymbolSteps);
    return kSignViews[step];
}

// Scales the symbol's logical centre to pixels and accepts a click strictly inside a box 15 scaled
// units either side, with each side divided by its stretch. Example: scale 2, centre x 10 and
// StretchH 1 give u = 20, so px must lie between 5 and 35.
bool SymbolHit(const DrawingSurface& surface, LogicalPoint centre, int x, int y) {
    const long double scale = surface.PageScale * surface.Zoom;
    const long double px = x - surface.OffsetX;
    const long double py = y - surface.OffsetY;
    const long double u = centre.x * scale;
    const long double v = centre.y * scale;
    return (u - 15) / surface.StretchH < px && px < (u + 15) / surface.StretchH &&
           (v - 15) / surface.StretchV < py && py < (v + 15) / surface.StretchV;
}

SymbolHits HitSymbols(const DrawingSurface& surface, const ClickTables& tables, int x, int y) {
    SymbolHits hits;
    // Index 0 is never tested and empty entries are skipped. Later matches overwrite earlier ones,
    // so the highest matching index wins. A table with no match leaves that field as it was
    // default-built.
    const auto last = [&](const auto& table, int& hit) {
        for (std::size_t n = 1; n < table.size(); ++n)
            if (table[n] && SymbolHit(surface, *table[n], x, y))
                hit = static_cast<int>(n);
    };
    last(tables.structure, hits.structure);
    last(tables.point, hits.point);
    last(tables.sign, hits.sign);
    return hits;
}

} // namespace exo
