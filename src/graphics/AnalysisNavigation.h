#pragma once
// The navigation of the analysis window, apart from the window: the three banks of step
// counters (per chart point, per sign, per command button), the page cycles of the nine
// command buttons, the view cycles of the symbol clicks, and the hit test of the clickable
// symbol centres recorded while a page is drawn.
#include "graphics/DrawingSurface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace exo {

inline constexpr int kStepCounters = 15;
inline constexpr int kAnalysisButtons = 9;

// The command buttons, numbered as their step counters.
namespace AnalysisButton {
enum : int {
    Coordinates = 1,   // "Coordenadas Planetarias"
    Constitution = 2,  // "Constitución (Tela)"
    Archetypal = 3,    // "Estructura Arquetípica"
    Aspects = 4,       // "Aspectos Planetarios"
    Affinities = 5,    // "Afinidades Energéticas"
    Antiscia = 6,      // "Antiscia y Contrantiscia"
    Dodecatemoria = 7, // "Dodecatemorias"
    Powers = 8,        // "Dominantes Zevururi"
    Masters = 9,       // "Maestros"
};
}

enum class AnalysisPage {
    Base,
    RelativeLongitudes,
    AbsoluteLongitudes,
    Latitudes,
    ElementalWeb,
    HumoralElemental,
    SeasonalWeb,
    HumoralSeasonal,
    Archetypal,
    AspectLines,
    AspectBands,
    AspectGrid,
    SphericalDistances,
    Affinities0,
    Affinities1,
    Affinities2,
    Antiscia0,
    Antiscia1,
    Antiscia2,
    Antiscia3,
    Dodecatemoria,
    PowersLongitudes,
    PowersLines,
    PowersBands,
    PowersBars,
    MastersHours,
    MastersYear,
};

// "aspect-lines" for AnalysisPage::AspectLines: the page's name in the page command.
const char* AnalysisPageName(AnalysisPage page);

// One step of a button's cycle: the page it draws and the section of the message file
// that explains it.
struct ButtonStepView {
    AnalysisPage page = AnalysisPage::Base;
    int message = 0;
};

// The pages of button 1 … 9 in their order; empty for another number.
std::span<const ButtonStepView> ButtonCycle(int button);

// What one click on a point or sign symbol shows.
enum class SymbolStep {
    Attribution, // the attribution texts
    LinkedItems, // the plant panel with the remedies or plants of the symbol
    HidePanel,   // the plant panel closed again
    Antiscia,    // the antiscia of the point or of the sign's midpoint
};

struct SymbolStepView {
    SymbolStep step = SymbolStep::Attribution;
    int message = 0;
};

struct StepCounters {
    std::array<std::uint8_t, kStepCounters> point{};
    std::array<std::uint8_t, kStepCounters> sign{};
    std::array<std::uint8_t, kStepCounters> button{};

    // Every counter of the three banks to 0 except those at index `keep`, which keep their
    // value in all three banks (a click on Venus, point 4, leaves button 4's cycle where it
    // stands, and so does a click on Cancer, sign 4).
    void ResetSteps(int keep);
    void Clear() { ResetSteps(-1); }
};

// The page of the button's present step, and the counter moved on (wrapping after the
// last page). A number outside 1 … 9 gives the base page and changes nothing.
ButtonStepView PressButton(StepCounters& steps, int button);

// The view of point 1 … 11's present step, and the counter moved on. A step that does not
// apply to the point is passed over: the plants for the Ascendant and the Midheaven, the
// antiscia for the nodes and the angles.
SymbolStepView StepPoint(StepCounters& steps, int point);
// The same for sign 1 … 12, whose cycle has all four steps.
SymbolStepView StepSign(StepCounters& steps, int sign);

// The symbol centres of the last drawings, in page units: the chart points 1 … 11 and the
// signs 1 … 12 of the wheels, the planets 1 … 7 of the archetypal structure. An empty entry
// is a symbol not on the page.
struct ClickTables {
    std::array<std::optional<LogicalPoint>, 12> point{};
    std::array<std::optional<LogicalPoint>, 13> sign{};
    std::array<std::optional<LogicalPoint>, 8> structure{};
};

// Whether the pointer at device pixel (x, y) lies on the symbol centred at `centre`: within
// 15 pixels of it across and down before the stretch is taken out, strict on every side.
bool SymbolHit(const DrawingSurface& surface, LogicalPoint centre, int x, int y);

// The last structure planet, point and sign of the tables that the pointer hits; 0 where
// none is hit.
struct SymbolHits {
    int structure = 0;
    int point = 0;
    int sign = 0;
};
SymbolHits HitSymbols(const DrawingSurface& surface, const ClickTables& tables, int x, int y);

} // namespace exo
