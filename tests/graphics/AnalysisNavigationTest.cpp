// The navigation of the analysis window without the window: the page cycles of the nine
// command buttons, the three banks of step counters, the view cycles of the point and sign
// symbols, and the hit test of the recorded symbol centres.
#include "graphics/AnalysisNavigation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace exo {
namespace {

// What the window does with the counters for one button, point or sign: the counters of
// every other index go back to 0 first.
ButtonStepView Press(StepCounters& steps, int button) {
    // Resetting before stepping keeps this index's counter in all three banks, so a button and a
    // point or sign with the same number go on from where they stand; every other index restarts
    // at 0, as in the window.
    steps.ResetSteps(button);
    return PressButton(steps, button);
}

// As with Press, the reset comes first, so only index `point` keeps its counters in the point,
// sign and button banks before the point's next view is taken.
SymbolStepView ClickPoint(StepCounters& steps, int point) {
    steps.ResetSteps(point);
    return StepPoint(steps, point);
}

SymbolStepView ClickSign(StepCounters& steps, int sign) {
    steps.ResetSteps(sign);
    return StepSign(steps, sign);
}

// Turns a step into the short label used in the expected strings; LinkedItems reads "plants", and
// a value outside the four cases gives "?".
std::string Name(SymbolStep step) {
    switch (step) {
    case SymbolStep::Attribution:
        return "attribution";
    case SymbolStep::LinkedItems:
        return "plants";
    case SymbolStep::HidePanel:
        return "hide";
    case SymbolStep::Antiscia:
        return "antiscia";
    }
    return "?";
}

using PageSteps = std::vector<std::pair<std::string, int>>; // page name, message

// Each button's expected list holds its pages in press order with the message each one shows;
// message numbers do not follow page order (the aspects go 10, 24, 25, 26).
TEST(ButtonCycles, EveryButtonShowsItsPagesInOrderAndWrapsAfterTheLast) {
    const struct {
        int button;
        PageSteps steps;
    } cases[] = {
        {AnalysisButton::Coordinates,
         {{"relative-longitudes", 2}, {"absolute-longitudes", 3}, {"latitudes", 4}}},
        {AnalysisButton::Constitution,
         {{"elemental-web", 5},
          {"humoral-elemental", 6},
          {"seasonal-web", 7},
          {"humoral-seasonal", 8}}},
        {AnalysisButton::Archetypal, {{"archetypal", 9}}},
        {AnalysisButton::Aspects,
         {{"aspect-lines", 10},
          {"aspect-bands", 24},
          {"aspect-grid", 25},
          {"spherical-distances", 26}}},
        {AnalysisButton::Affinities,
         {{"affinities-0", 11}, {"affinities-1", 12}, {"affinities-2", 13}}},
        {AnalysisButton::Antiscia,
         {{"antiscia-0", 14}, {"antiscia-1", 15}, {"antiscia-2", 16}, {"antiscia-3", 17}}},
        {AnalysisButton::Dodecatemoria, {{"dodecatemoria", 18}}},
        {AnalysisButton::Powers,
         {{"powers-longitudes", 19},
          {"powers-lines", 20},
          {"powers-bands", 27},
          {"powers-bars", 21}}},
        {AnalysisButton::Masters, {{"masters-hours", 22}, {"masters-year", 23}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        // The cycle length must match before the loop, since `k % c.steps.size()` indexes the
        // expected list and a longer real cycle would fail at the wrong press.
        ASSERT_EQ(ButtonCycle(c.button).size(), c.steps.size());
        StepCounters steps;
        // Twice round and once more: the first page comes back after the last.
        const std::size_t presses = 2 * c.steps.size() + 1;
        // With Coordinates' 3 pages there are 7 presses: press 4 (k = 3) expects index 0,
        // "relative-longitudes", and press 7 does so again.
        for (std::size_t k = 0; k < presses; ++k) {
            // PressButton is called directly, with no reset, so the bank check below shows that
            // stepping alone touches no other counter.
            const ButtonStepView view = PressButton(steps, c.button);
            const auto& expected = c.steps[k % c.steps.size()];
            EXPECT_EQ(AnalysisPageName(view.page), expected.first) << "press " << k + 1;
            EXPECT_EQ(view.message, expected.second) << "press " << k + 1;
        }
        // Only the button's own counter moved.
        for (int n = 0; n < kStepCounters; ++n) {
            const auto at = static_cast<std::size_t>(n);
            EXPECT_EQ(steps.point[at], 0) << n;
            EXPECT_EQ(steps.sign[at], 0) << n;
            // The pressed button's own counter is left unchecked, since it has moved with every
            // press.
            if (n != c.button) {
                EXPECT_EQ(steps.button[at], 0) << n;
            }
        }
    }
}

// Aspects has four pages, so the fifth press wraps to the first.
TEST(ButtonCycles, AspectsPressedFiveTimes) {
    StepCounters steps;
    std::vector<std::string> pages;
    for (int k = 0; k < 5; ++k)
        pages.push_back(AnalysisPageName(Press(steps, AnalysisButton::Aspects).page));
    EXPECT_EQ(pages, (std::vector<std::string>{"aspect-lines", "aspect-bands", "aspect-grid",
                                               "spherical-distances", "aspect-lines"}));
}

// Valid buttons run 1 to 9, so 0, -1 and 10 to 15 all miss; the counter preset at index 4 checks
// that such a press neither steps nor resets any counter.
TEST(ButtonCycles, NumbersOutsideTheNineShowTheBasePageAndMoveNothing) {
    for (const int button : {-1, 0, 10, 14, 15}) {
        StepCounters steps;
        steps.button[4] = 2;
        EXPECT_TRUE(ButtonCycle(button).empty()) << button;
        const ButtonStepView view = PressButton(steps, button);
        EXPECT_EQ(view.page, AnalysisPage::Base) << button;
        EXPECT_EQ(view.message, 0) << button;
        EXPECT_EQ(steps.button[4], 2) << button;
    }
}

// A counter far past the two-page Masters cycle gives the first page on the next press and the
// second after it, so stepping goes on normally from there.
TEST(ButtonCycles, ACounterLeftBeyondTheCycleStartsItAgain) {
    StepCounters steps;
    steps.button[AnalysisButton::Masters] = 200;
    EXPECT_EQ(PressButton(steps, AnalysisButton::Masters).page, AnalysisPage::MastersHours);
    EXPECT_EQ(PressButton(steps, AnalysisButton::Masters).page, AnalysisPage::MastersYear);
}

// Each bank gets distinct values (n+1, n+21, n+41), so a counter kept in the wrong bank or at the
// wrong index shows up; keep = -1 matches no index and clears everything.
TEST(StepCounterBanks, ResetKeepsTheIndexInAllThreeBanks) {
    for (const int keep : {-1, 0, 1, 4, 9, 12, 14}) {
        StepCounters steps;
        for (int n = 0; n < kStepCounters; ++n) {
            const auto at = static_cast<std::size_t>(n);
            steps.point[at] = static_cast<std::uint8_t>(n + 1);
            steps.sign[at] = static_cast<std::uint8_t>(n + 21);
            steps.button[at] = static_cast<std::uint8_t>(n + 41);
        }
        steps.ResetSteps(keep);
        for (int n = 0; n < kStepCounters; ++n) {
            const auto at = static_cast<std::size_t>(n);
            const bool kept = n == keep;
            EXPECT_EQ(steps.point[at], kept ? n + 1 : 0) << keep << " at " << n;
            EXPECT_EQ(steps.sign[at], kept ? n + 21 : 0) << keep << " at " << n;
            EXPECT_EQ(steps.button[at], kept ? n + 41 : 0) << keep << " at " << n;
        }
    }
    // Clear, unlike ResetSteps, keeps no index: counters set in each of the three banks all drop
    // to 0.
    StepCounters steps;
    steps.point[3] = steps.sign[7] = steps.button[9] = 1;
    steps.Clear();
    EXPECT_EQ(steps.point[3] + steps.sign[7] + steps.button[9], 0);
}

// What "Aspectos Planetarios" shows after two presses and one other use in between.
TEST(StepCounterBanks, OnlyVenusAndCancerLeaveTheAspectCycleWhereItStands) {
    // The expected pages show that the aspects button shares index 4 with point 4 and sign 4, so
    // only those clicks keep its counter; any other index, including a one-page button, resets it
    // to the first page.
    const struct {
        const char* between;
        void (*use)(StepCounters&);
        const char* next;
    } cases[] = {
        {"nothing", [](StepCounters&) {}, "aspect-grid"},
        {"Venus (point 4)", [](StepCounters& s) { ClickPoint(s, 4); }, "aspect-grid"},
        {"Cancer (sign 4)", [](StepCounters& s) { ClickSign(s, 4); }, "aspect-grid"},
        {"the Sun (point 1)", [](StepCounters& s) { ClickPoint(s, 1); }, "aspect-lines"},
        {"Aries (sign 1)", [](StepCounters& s) { ClickSign(s, 1); }, "aspect-lines"},
        {"Mars (point 5)", [](StepCounters& s) { ClickPoint(s, 5); }, "aspect-lines"},
        {"the Midheaven (point 11)", [](StepCounters& s) { ClickPoint(s, 11); }, "aspect-lines"},
        {"another button", [](StepCounters& s) { Press(s, AnalysisButton::Coordinates); },
         "aspect-lines"},
        {"the archetypal button", [](StepCounters& s) { Press(s, AnalysisButton::Archetypal); },
         "aspect-lines"},
    };
    for (const auto& c : cases) {
        StepCounters steps;
        // Two presses leave the counter pointing at the third page, so "aspect-grid" means the use
        // in between kept it and "aspect-lines" means it was reset.
        Press(steps, AnalysisButton::Aspects);
        Press(steps, AnalysisButton::Aspects);
        c.use(steps);
        EXPECT_EQ(AnalysisPageName(Press(steps, AnalysisButton::Aspects).page), std::string(c.next))
            << c.between;
    }
}

// The same index kept in the three banks: Venus goes on with her cycle across a click on
// Cancer or a press of the aspects, the Sun starts again after Leo or the second button.
TEST(StepCounterBanks, ASymbolCycleSurvivesOnlyUsesOfItsOwnIndex) {
    // `second` is the view expected on the second click of `point` after the use in between:
    // LinkedItems if the counter survived, Attribution if it was reset.
    const struct {
        int point;
        void (*use)(StepCounters&);
        SymbolStep second;
    } cases[] = {
        {4, [](StepCounters& s) { ClickSign(s, 4); }, SymbolStep::LinkedItems},
        {4, [](StepCounters& s) { Press(s, AnalysisButton::Aspects); }, SymbolStep::LinkedItems},
        {1, [](StepCounters& s) { ClickSign(s, 5); }, SymbolStep::Attribution},
        {1, [](StepCounters& s) { Press(s, AnalysisButton::Constitution); },
         SymbolStep::Attribution},
        // Button 1 shares index 1 with the Sun.
        {1, [](StepCounters& s) { Press(s, AnalysisButton::Coordinates); },
         SymbolStep::LinkedItems},
        {5, [](StepCounters& s) { ClickSign(s, 5); }, SymbolStep::LinkedItems},
    };
    for (const auto& c : cases) {
        StepCounters steps;
        // From fresh counters a point's first click is always the attribution view.
        EXPECT_EQ(ClickPoint(steps, c.point).step, SymbolStep::Attribution);
        c.use(steps);
        // Steps are compared as names so a failure prints a readable label instead of an enum
        // value.
        EXPECT_EQ(Name(ClickPoint(steps, c.point).step), Name(c.second)) << "point " << c.point;
    }
}

// Clicks one point `clicks` times from fresh counters and records each view as "step message",
// e.g. "attribution 28".
std::vector<std::string> PointCycle(int point, int clicks) {
    StepCounters steps;
    std::vector<std::string> views;
    for (int k = 0; k < clicks; ++k) {
        const SymbolStepView view = ClickPoint(steps, point);
        views.push_back(Name(view.step) + " " + std::to_string(view.message));
    }
    return views;
}

// The hide view shows the same message as attribution (28), and the fifth click wraps to
// attribution.
TEST(SymbolCycles, TheSunClickedFourAndFiveTimes) {
    EXPECT_EQ(PointCycle(1, 4),
              (std::vector<std::string>{"attribution 28", "plants 29", "hide 28", "antiscia 30"}));
    EXPECT_EQ(PointCycle(1, 5).back(), "attribution 28");
}

// Nine clicks go twice round the longest four-step cycle and once more, so each point's skipping
// is seen through more than one wrap.
TEST(SymbolCycles, PointsPassOverTheStepsThatDoNotApply) {
    using Views = std::vector<std::string>;
    const Views full = {"attribution 28", "plants 29",      "hide 28",
                        "antiscia 30",    "attribution 28", "plants 29",
                        "hide 28",        "antiscia 30",    "attribution 28"};
    // The nodes have linked remedies but no antiscia drawn.
    const Views nodes = {"attribution 28", "plants 29", "hide 28",
                         "attribution 28", "plants 29", "hide 28",
                         "attribution 28", "plants 29", "hide 28"};
    // The angles have neither: they never stand still on the plants.
    const Views angles = {"attribution 28", "hide 28",        "attribution 28",
                          "hide 28",        "attribution 28", "hide 28",
                          "attribution 28", "hide 28",        "attribution 28"};
    for (int point = 1; point <= 11; ++point) {
        // Points 1 to 7 expect all four views, points 8 and 9 drop antiscia, and points 10 and 11
        // drop both plants and antiscia.
        const Views& expected = point <= 7 ? full : point <= 9 ? nodes : angles;
        EXPECT_EQ(PointCycle(point, 9), expected) << "point " << point;
    }
}

// Signs show messages 31, 32, 31, 33, separate from the points' 28 to 30, and all twelve share one
// cycle.
TEST(SymbolCycles, EverySignHasAllFourViews) {
    for (int sign = 1; sign <= 12; ++sign) {
        StepCounters steps;
        std::vector<std::string> views;
        for (int k = 0; k < 5; ++k) {
            const SymbolStepView view = ClickSign(steps, sign);
            views.push_back(Name(view.step) + " " + std::to_string(view.message));
        }
        EXPECT_EQ(views, (std::vector<std::string>{"attribution 31", "plants 32", "hide 31",
                                                   "antiscia 33", "attribution 31"}))
            << "sign " << sign;
    }
}

// Three clicks on sign 3 reach the hide view; a click on point 2 then resets index 3, so sign 3
// starts over at attribution.
TEST(SymbolCycles, AnotherSymbolStartsTheCycleAgain) {
    StepCounters steps;
    ClickSign(steps, 3);
    ClickSign(steps, 3);
    EXPECT_EQ(ClickSign(steps, 3).step, SymbolStep::HidePanel);
    ClickPoint(steps, 2);
    EXPECT_EQ(ClickSign(steps, 3).step, SymbolStep::Attribution);
    // A stale counter from a point without the step goes on to the next one that applies.
    steps.point[10] = 1;
    EXPECT_EQ(StepPoint(steps, 10).step, SymbolStep::HidePanel);
    steps.point[8] = 3;
    EXPECT_EQ(StepPoint(steps, 8).step, SymbolStep::Attribution);
}

// Points run 1 to 11 and signs 1 to 12, so 12 is checked only as a point; every counter starts at
// 1 so any step or reset would show.
TEST(SymbolCycles, NumbersOutsideThePointsAndSignsMoveNothing) {
    for (const int n : {-1, 0, 12, 13, 14}) {
        StepCounters steps;
        for (std::size_t k = 0; k < steps.point.size(); ++k)
            steps.point[k] = steps.sign[k] = 1;
        const SymbolStepView point = StepPoint(steps, n);
        EXPECT_EQ(point.message, 0) << n;
        if (n != 12) {
            const SymbolStepView sign = StepSign(steps, n);
            EXPECT_EQ(sign.message, 0) << n;
        }
        for (std::size_t k = 0; k < steps.point.size(); ++k) {
            EXPECT_EQ(steps.point[k], 1) << n;
            EXPECT_EQ(steps.sign[k], 1) << n;
        }
    }
}

// --- Hit test ---------------------------------------------------------------------------

// 4 pixels to the unit, halved across and quartered down by the stretch, shifted.
DrawingSurface StretchedSurface(long double zoom) {
    // OffsetX and OffsetY shift the drawn position after scaling, zoom and stretch, as the centres
    // traced in the tests below show.
    DrawingSurface surface;
    surface.PageScale = 4;
    surface.Zoom = zoom;
    surface.StretchH = 0.5L;
    surface.StretchV = 0.25L;
    surface.OffsetX = 100;
    surface.OffsetY = -20;
    return surface;
}

TEST(SymbolHitTest, FifteenPixelsOffBeforeTheStretchIsAMissFourteenAHit) {
    // The centre (10, 20) lies at 40 × 60 pixels unstretched (80 at zoom 2), drawn at
    // (180, 300); across, 15 pixels become 30 after the stretch of 0.5, down 60 after 0.25.
    const LogicalPoint centre{10, 20};
    // Both axes must lie within the 15-pixel limit, and each is checked on its own: (151, 241) is
    // 29 across and 59 down and still hits, so the test is a box, not a circle.
    const struct {
        long double zoom;
        int x, y;
        bool hit;
    } cases[] = {
        {1, 180, 300, true},
        {1, 150, 300, false},
        {1, 151, 300, true},
        {1, 152, 300, true},
        {1, 208, 300, true},
        {1, 209, 300, true},
        {1, 210, 300, false},
        {1, 180, 240, false},
        {1, 180, 241, true},
        {1, 180, 244, true},
        {1, 180, 356, true},
        {1, 180, 359, true},
        {1, 180, 360, false},
        {1, 151, 241, true},
        {1, 150, 241, false},
        {1, 151, 240, false},
        {1, 60, 300, false},
        {1, 180, 80, false},
        // Zoom 2: the centre at (260, 620).
        {2, 260, 620, true},
        {2, 230, 620, false},
        {2, 231, 620, true},
        {2, 289, 620, true},
        {2, 290, 620, false},
        {2, 260, 560, false},
        {2, 260, 561, true},
        {2, 260, 679, true},
        {2, 260, 680, false},
    };
    // At zoom 2 the hit widths stay 30 across and 60 down: the 15-pixel limit is measured on the
    // screen before the stretch, not scaled by zoom.
    for (const auto& c : cases) {
        const DrawingSurface surface = StretchedSurface(c.zoom);
        EXPECT_EQ(SymbolHit(surface, centre, c.x, c.y), c.hit)
            << "zoom " << static_cast<double>(c.zoom) << " at (" << c.x << ", " << c.y << ")";
    }
}

// The stretch pairs (1, 1), (0.8, 1.2) and (1.25, 0.75) cover both directions; even after ToDevice
// rounds to whole pixels, a click on the drawn centre must still hit.
TEST(SymbolHitTest, TheDrawnCentreOfASymbolIsAlwaysOnIt) {
    const LogicalPoint centres[] = {{0, 0}, {10, 20}, {100.5L, 57.25L}, {194, 3}};
    for (const long double zoom : {1.0L, 0.5L, 2.0L}) {
        for (const long double stretch : {1.0L, 0.8L, 1.25L}) {
            DrawingSurface surface = StretchedSurface(zoom);
            surface.StretchH = stretch;
            surface.StretchV = 2 - stretch;
            for (const LogicalPoint& centre : centres) {
                const DevicePoint at = surface.ToDevice(centre.x, centre.y);
                EXPECT_TRUE(SymbolHit(surface, centre, at.x, at.y))
                    << static_cast<double>(centre.x) << ", " << static_cast<double>(centre.y);
            }
        }
    }
}

TEST(SymbolHitTest, TheLastHitOfEachTableWinsAndEmptyEntriesAreNoSymbols) {
    // Only PageScale is set, and the cases treat logical (50, 50) as pixel (500, 500): ten pixels
    // to the unit with no offset.
    DrawingSurface surface;
    surface.PageScale = 10;
    ClickTables tables;
    // Entry 0 is set to show that index 0 is never taken as a point, even though it lies under the
    // first click.
    tables.point[0] = LogicalPoint{50, 50}; // no point 0
    tables.point[2] = LogicalPoint{50, 50};
    tables.point[7] = LogicalPoint{51, 50}; // overlaps point 2 by half
    tables.point[9] = LogicalPoint{80, 80};
    tables.sign[3] = LogicalPoint{50.5L, 50};
    tables.sign[12] = LogicalPoint{20, 20};
    tables.structure[6] = LogicalPoint{49, 50};
    // Structure 6 comes after structure 2 in index order, so where both are hit the result is 6
    // even though 2 is nearer.
    tables.structure[2] = LogicalPoint{49.5L, 50};
    const struct {
        int x, y;
        // A 0 in any field means nothing in that table was hit.
        SymbolHits hits; // structure, point, sign
    } cases[] = {
        {500, 500, {6, 7, 3}},   // everything near (50, 50) hit: the last of each
        {490, 500, {6, 2, 0}},   // point 7 lies 20 pixels away, sign 3 exactly 15
        {520, 500, {0, 7, 0}},   // only point 7 reaches that far
        {535, 500, {0, 0, 0}},   //
        {800, 800, {0, 9, 0}},   //
        {200, 200, {0, 0, 12}},  //
        {486, 514, {6, 2, 0}},   // 14 down of all, 14 across from point 2
        {500, 515, {0, 0, 0}},   // 15 down of all
        {0, 0, {0, 0, 0}},       //
        {-500, -500, {0, 0, 0}}, //
    };
    // Each table is searched on its own, so one click can report a structure, a point and a sign
    // at once.
    for (const auto& c : cases) {
        const SymbolHits hits = HitSymbols(surface, tables, c.x, c.y);
        EXPECT_EQ(hits.structure, c.hits.structure) << c.x << ", " << c.y;
        EXPECT_EQ(hits.point, c.hits.point) << c.x << ", " << c.y;
        EXPECT_EQ(hits.sign, c.hits.sign) << c.x << ", " << c.y;
    }
}

} // namespace
} // namespace exo
