// The four chart sheets of a real current subject drawn by their whole call sequences on a
// recording device, and the render command that writes them to files.
#include "graphics/ChartSheets.h"

#include "CurrentSubject.h"
#include "GuiApplication.h"
#include "ProgramFolderLinks.h"
#include "ToolRun.h"
#include "analysis/OrbSettings.h"
#include "graphics/PainterTarget.h"
#include "graphics/RecordingTarget.h"
#include "graphics/SheetRendering.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "shell/SheetChart.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace exo {
namespace {

using test::RecordingTarget;
using Event = RecordingTarget::Event;

// Boxes are half-open: the right and bottom edges are not part of a box, so two boxes that only
// touch do not intersect. For example, a box with right 10 and another with left 10 give 10 < 10,
// which is false.
bool Intersect(const DeviceRect& a, const DeviceRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Formats a box as "(left,top)-(right,bottom)" so that failure messages show where two colliding
// items lie.
std::string Describe(const DeviceRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// A text as wide as its face writes it and as high as its font's cell.
DeviceRect TextBox(const Event& e) {
    // Measures with the font that PainterTarget maps the recorded font to, so the width is the one
    // a painter device would produce.
    const QFontMetricsF metrics(PainterTarget::ToQFont(*e.font));
    // The text is converted from CP1252 first, since the recorded texts hold that encoding (\xD3
    // for Ó). The width is rounded up so the box is never narrower than the written text.
    const int width =
        static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringFromCp1252(e.text))));
    // box.left is the text's anchor. A right-aligned text ends there and a centred one straddles
    // it. With an anchor of 1323 and a width of 400, Right gives a left edge of 923 and Centre
    // gives 1123.
    int left = e.box.left;
    if (e.align == TextAlign::Right)
        left -= width;
    else if (e.align == TextAlign::Centre)
        left -= width / 2;
    // The height is the font's own height field rather than a measured ascent, taken down from the
    // recorded top.
    return {left, e.box.top, left + width, e.box.top + e.font->height};
}

// One drawn item with its bounding box. The index keeps its place in the event order, so tests can
// pick out the items drawn between two given texts.
struct Drawn {
    std::size_t index; // in the drawing's events
    std::string what;
    DeviceRect box;
};

// What the drawing put on the page, each with its box: texts, pictures, ellipses,
// rectangles and every line segment (from the point before it).
std::vector<Drawn> DrawnBoxes(const RecordingTarget& dc) {
    std::vector<Drawn> drawn;
    // The pen position starts default-constructed and only a "move" or a "line" event changes it.
    DevicePoint at;
    for (std::size_t i = 0; i < dc.events.size(); ++i) {
        const Event& e = dc.events[i];
        const DevicePoint p{e.box.left, e.box.top};
        // A move sets the pen without drawing anything, so it adds no box.
        if (e.kind == "move") {
            at = p;
        } else if (e.kind == "line") {
            // A segment spans from the pen to the new point. The +1 on right and bottom gives even
            // a horizontal or vertical line an area under the half-open Intersect. For example,
            // (10,5) to (3,5) gives (3,5)-(11,6).
            drawn.push_back({i,
                             "line",
                             {std::min(at.x, p.x), std::min(at.y, p.y), std::max(at.x, p.x) + 1,
                              std::max(at.y, p.y) + 1}});
            // The pen moves to the segment's end, so consecutive lines chain into a polyline.
            at = p;
        } else if (e.kind == "text" && e.font) {
            drawn.push_back({i, "text " + e.text, TextBox(e)});
        } else if (e.kind == "picture" || e.kind == "ellipse" || e.kind == "rectangle") {
            // Corners are normalised because a recorded box may give its corners in either order.
            drawn.push_back(
                {i,
                 e.kind + " " + e.text,
                 {std::min(e.box.left, e.box.right), std::min(e.box.top, e.box.bottom),
                  std::max(e.box.left, e.box.right), std::max(e.box.top, e.box.bottom)}});
        }
    }
    return drawn;
}

// Returns the first text event with exactly this text. When there is none, it records a non-fatal
// failure and returns events.size(), which callers stop on with ASSERT_LT.
std::size_t IndexOfText(const RecordingTarget& dc, const std::string& text) {
    for (std::size_t i = 0; i < dc.events.size(); ++i)
        if (dc.events[i].kind == "text" && dc.events[i].text == text)
            return i;
    ADD_FAILURE() << "no text " << text;
    return dc.events.size();
}

// Draws the sheets of a stored subject on recording devices, in a scratch program folder furnished
// from the built program.
class SheetDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // QFontMetricsF in TextBox needs a GUI application to exist.
        test::EnsureGuiApplication();
        test::WriteCurrentSubject(folder_, test::kRossiMilano);
        test::FurnishFromBuiltProgram(folder_.path());
        // Five device pixels a unit: the title's anchor at 230 units becomes 230 × 5 × 1.15 once
        // the sheet's enlargement applies.
        surface_.PageScale = 5;
        surface_.FontBase = 18.5F;
        // By default the sheet is drawn as for a present printer. Tests that want the screen pass
        // a surface with Printing cleared.
        surface_.Printing = true;
        surface_.PrinterPresent = true;
    }

    // The sheet drawn on paper (or on the screen, as the surface says), after `adjust` has
    // had the chart; its texts in order.
    const RecordingTarget& Draw(std::int32_t layout, DrawingSurface& surface,
                                const std::function<void(ChartState&)>& adjust = {}) {
        // PrepareSheetChart fills the global chart for the layout and returns the sheet state.
        // `adjust` runs afterwards so that its change is not overwritten.
        state_ = PrepareSheetChart(layout);
        if (adjust)
            adjust(GlobalChart());
        // Each recording is owned by drawn_ through a unique_ptr, so a returned reference stays
        // valid across later Draw calls in the same test, even when the vector reallocates.
        RecordingTarget& dc = *drawn_.emplace_back(std::make_unique<RecordingTarget>());
        // Only an on-screen surface gets the recorder as its active chart window; the printer
        // canvas gets it in both cases.
        if (surface.OnScreen())
            surface.ActiveChartWindow = &dc;
        surface.PrinterCanvas = &dc;
        DrawCurrentSheet(surface, dc, state_, CurrentSheetInputs(), false);
        // Both pointers are cleared after drawing, so the fixture's surface holds no pointer to a
        // recorder between draws.
        surface.PrinterCanvas = nullptr;
        surface.ActiveChartWindow = nullptr;
        return dc;
    }

    // All recorded texts in drawing order, exactly as written (CP1252).
    static std::vector<std::string> Texts(const RecordingTarget& dc) {
        std::vector<std::string> texts;
        for (const auto& e : dc.ofKind("text"))
            texts.push_back(e.text);
        return texts;
    }
    // Exact whole-text match; a text that merely contains `text` does not count.
    static bool Has(const RecordingTarget& dc, const std::string& text) {
        const auto texts = Texts(dc);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The first text event with this exact text, or nullptr when the drawing has none.
    static const RecordingTarget::Event* TextEvent(const RecordingTarget& dc,
                                                   const std::string& text) {
        for (const auto& e : dc.events)
            if (e.kind == "text" && e.text == text)
                return &e;
        return nullptr;
    }

    test::ScratchFolder folder_;
    DrawingSurface surface_;
    // Kept from the last Draw so a test can redraw the same sheet state without preparing the
    // chart again.
    NatalSheetState state_;
    // Owns every recording made by Draw during one test.
    std::vector<std::unique_ptr<RecordingTarget>> drawn_;
};

TEST_F(SheetDrawing, VerticalOneHeaderNotesAndScale) {
    const RecordingTarget& dc = Draw(SheetLayout::Vertical1, surface_);
    const ChartState& chart = GlobalChart();
    // The name without the record number that follows it in TMPR after a store.
    EXPECT_EQ(chart.SubjectName.str(), "ROSSI MARIO" + std::string(27, ' '));
    EXPECT_TRUE(Has(dc, chart.SubjectName.str()));
    // 1 January 1960 was a Friday; the Gregorian calendar adds no mark.
    const std::string birth =
        "NACIMIENTO Viernes " + chart.BirthDateText.str() + " (GMT" + chart.ZoneText.str() + ")";
    EXPECT_TRUE(Has(dc, birth)) << birth;
    EXPECT_TRUE(Has(dc, "DOMIFICACI\xD3N: " + chart.HouseSystemName.str()));
    EXPECT_TRUE(Has(dc, "NODO: " + chart.NodeKind.str()));
    EXPECT_TRUE(Has(dc, "que implican los nodos lunares"));
    EXPECT_TRUE(Has(dc, "T\xC9RMINOS"));
    EXPECT_TRUE(Has(dc, "DODECATEMORIAS"));
    EXPECT_TRUE(Has(dc, "LATITUDES"));
    EXPECT_TRUE(Has(dc, "LONGITUDES"));
    EXPECT_TRUE(Has(dc, "ESTRUCTURA ARQUETIPAL"));
    // The whole sheet is enlarged by 1.15: the title's right edge at 230 units.
    const auto* title = TextEvent(dc, "TEMA DE NACIMIENTO");
    ASSERT_NE(title, nullptr);
    // 230 × 5 × 1.15 = 1322.5, which rounds half-even to 1322.
    EXPECT_EQ(title->box.left, RoundHalfEven(230 * 5 * 1.15L));
    EXPECT_EQ(title->align, TextAlign::Right);
    EXPECT_EQ(surface_.Zoom, 1.0L) << "the sheet's factor is taken back";
    // The sheet keys were rewritten in their short form.
    EXPECT_EQ(ReadTextLines("OpzioneT\\PosiPian.txt").size(), 18u);
}

// The spherical distances are drawn after the wheel, before the header's first text. Their
// grid stands clear of everything else on the sheet, the wheel's cusp labels included, and
// keeps a margin from the wheel's outer circle.
TEST_F(SheetDrawing, DistanceGridKeepsClearOfTheWheelAndTheOtherBlocks) {
    for (const std::int32_t layout : {SheetLayout::Vertical1, SheetLayout::Horizontal1}) {
        SCOPED_TRACE(layout);
        const RecordingTarget& dc = Draw(layout, surface_);
        // The grid is every event from the "DISTANCIAS" text up to, but not including, the
        // subject's name, which is the header's first text.
        const std::size_t first = IndexOfText(dc, "DISTANCIAS");
        const std::size_t end = IndexOfText(dc, GlobalChart().SubjectName.str());
        ASSERT_LT(first, end);
        std::vector<Drawn> grid, rest;
        for (const Drawn& d : DrawnBoxes(dc))
            (d.index >= first && d.index < end ? grid : rest).push_back(d);
        // More than 100 grid items, so the overlap checks are not passing on an empty grid.
        ASSERT_GT(grid.size(), 100u);
        for (const Drawn& g : grid)
            for (const Drawn& r : rest)
                EXPECT_FALSE(Intersect(g.box, r.box)) << g.what << " " << Describe(g.box) << " and "
                                                      << r.what << " " << Describe(r.box);

        // The sheet begins with the zodiac ring's outer circle, on paper a 72-sided polygon.
        ASSERT_EQ(dc.events.at(0).kind, "move");
        // The ring's bounding box starts at the first move point and grows with the ends of the 72
        // segments that follow.
        DeviceRect ring{dc.events[0].box.left, dc.events[0].box.top, dc.events[0].box.left,
                        dc.events[0].box.top};
        for (std::size_t i = 1; i <= 72; ++i) {
            const Event& e = dc.events.at(i);
            ASSERT_EQ(e.kind, "line");
            ring = {std::min(ring.left, e.box.left), std::min(ring.top, e.box.top),
                    std::max(ring.right, e.box.left), std::max(ring.bottom, e.box.top)};
        }
        // The centre is taken from the ring's bounding box and the radius from its height.
        const double cx = (ring.left + ring.right) / 2.0, cy = (ring.top + ring.bottom) / 2.0;
        const double radius = (ring.bottom - ring.top) / 2.0;
        for (const Drawn& g : grid) {
            // The horizontal gap from the centre to the box is zero when the centre lies within
            // the box's span. With a centre at 500 and a box from 600 to 700, the gap is 100.
            const double dx = std::max({g.box.left - cx, 0.0, cx - g.box.right});
            const double dy = std::max({g.box.top - cy, 0.0, cy - g.box.bottom});
            // The box's nearest point must lie at least 4% beyond the ring: with a radius of 500,
            // at least 520 away.
            EXPECT_GE(std::hypot(dx, dy), radius * 1.04) << g.what << " " << Describe(g.box);
        }
    }
}

// Everything of a sheet lies inside the screen's page frame (279 units wide, 202 or 405
// high) and inside an A4 sheet printed at the printer's scale, which is shorter in units
// (about 191 in landscape) and has smaller fonts.
TEST_F(SheetDrawing, EverythingStaysOnThePageAndOnTheSheetOfPaper) {
    for (const std::int32_t layout : {SheetLayout::Vertical1, SheetLayout::Vertical2,
                                      SheetLayout::Horizontal1, SheetLayout::Horizontal2}) {
        // Landscape sheets swap the page's width and height in both cases below.
        const bool landscape = SheetIsLandscape(layout);
        DrawingSurface paper = surface_;
        // A4 is 210 × 297 mm, so at 10 pixels a millimetre it is 2100 × 2970.
        const int a4Width = landscape ? 2970 : 2100; // 10 pixels a millimetre
        // The print scale is applied to a copy, so surface_ keeps its screen scale for the screen
        // case.
        paper.BeginPrintScale(a4Width);
        const struct {
            const char* name;
            DrawingSurface* surface;
            DeviceRect page;
        } cases[] = {
            {"screen",
             &surface_,
             {0, 0, RoundHalfEven(279 * surface_.PageScale),
              RoundHalfEven((landscape ? 202 : 405) * surface_.PageScale)}},
            {"A4", &paper, {0, 0, a4Width, landscape ? 2100 : 2970}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(layout) + " " + c.name);
            const RecordingTarget& dc = Draw(layout, *c.surface);
            // Edges may touch the page border (inclusive comparisons), but no box may cross it.
            for (const Drawn& d : DrawnBoxes(dc))
                EXPECT_TRUE(d.box.left >= c.page.left && d.box.top >= c.page.top &&
                            d.box.right <= c.page.right && d.box.bottom <= c.page.bottom)
                    << d.what << " " << Describe(d.box);
        }
    }
}

// The title, the houses and the node at the top right stand one under the other, however
// long the house system's name.
TEST_F(SheetDrawing, HeaderLinesAtTheRightNeverOverlap) {
    // Fifteen W's give a house-system name wider than the real ones, to stress the header's
    // layout.
    const std::string names[] = {"CASE_MEDIE", "CASE_UGUALI", std::string(15, 'W')};
    for (const std::int32_t layout : {SheetLayout::Vertical1, SheetLayout::Vertical2,
                                      SheetLayout::Horizontal1, SheetLayout::Horizontal2}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::to_string(layout) + " " + name);
            const RecordingTarget& dc =
                Draw(layout, surface_, [&](ChartState& chart) { chart.HouseSystemName = name; });
            std::vector<Event> lines;
            for (const Event& e : dc.ofKind("text"))
                if (e.text == "TEMA DE NACIMIENTO" || e.text.starts_with("DOMIFICA") ||
                    e.text.starts_with("NODO"))
                    lines.push_back(e);
            // The title, the houses line and the node line, each exactly once.
            ASSERT_EQ(lines.size(), 3u);
            // Every pair of the three lines is checked in both orders.
            for (std::size_t a = 0; a < lines.size(); ++a)
                for (std::size_t b = a + 1; b < lines.size(); ++b)
                    EXPECT_FALSE(Intersect(TextBox(lines[a]), TextBox(lines[b])))
                        << lines[a].text << " " << Describe(TextBox(lines[a])) << " and "
                        << lines[b].text << " " << Describe(TextBox(lines[b]));
        }
    }
}

// The footer's label is written on its box in another colour than the box's, in colour and
// in black, on paper and on the screen; in black it is also not the colour of the page.
TEST_F(SheetDrawing, FooterLabelStaysReadableInColourAndInBlack) {
    // Each mode and place is paired with the colour the page has there: white paper, black screen.
    const struct {
        bool black;
        bool screen;
        Colour page;
    } cases[] = {
        {false, false, kWhite},
        {false, true, kBlack},
        {true, false, kWhite},
        {true, true, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.black ? "black" : "colour") + (c.screen ? " screen" : " paper"));
        DrawingSurface surface = surface_;
        surface.BlackMode = c.black;
        surface.Printing = !c.screen;
        surface.NatalChartActive = true;
        const RecordingTarget& dc = Draw(SheetLayout::Vertical1, surface);
        const std::size_t label = IndexOfText(dc, "Orvexia 3");
        ASSERT_LT(label, dc.events.size());
        const Event& text = dc.events[label];
        // Searches backwards from the event just before the label. With 100 events and the label
        // at 40, rbegin() + 60 is events[39], so the nearest rectangle drawn before the label is
        // its box.
        const auto box =
            std::find_if(dc.events.rbegin() + static_cast<std::ptrdiff_t>(dc.events.size() - label),
                         dc.events.rend(), [](const Event& e) { return e.kind == "rectangle"; });
        ASSERT_NE(box, dc.events.rend());
        EXPECT_TRUE(Intersect(TextBox(text), box->box)) << "the label stands on its box";
        // The label's text colour must differ from the box's fill brush.
        EXPECT_NE(text.textColour, box->brush);
        if (c.black) {
            // In black mode the label must also not take the page's colour.
            EXPECT_NE(text.textColour, c.page);
        }
    }
}

TEST_F(SheetDrawing, HorizontalSheetsNameTheMeanHousesWhateverTheSystem) {
    for (const std::int32_t layout : {SheetLayout::Horizontal1, SheetLayout::Horizontal2}) {
        const RecordingTarget& dc = Draw(layout, surface_);
        // The global chart keeps its own house-system name, while the horizontal sheets print
        // CASAS MEDIANAS whatever it is.
        EXPECT_NE(GlobalChart().HouseSystemName.str(), "CASAS MEDIANAS");
        EXPECT_TRUE(Has(dc, "DOMIFICACI\xD3N: CASAS MEDIANAS")) << layout;
        EXPECT_TRUE(Has(dc, "NODO " + GlobalChart().NodeKind.str())) << layout;
        const std::string birth = "NACIDO el Viernes " + GlobalChart().BirthDateText.str();
        const std::vector<std::string> texts = Texts(dc);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            // rfind at position 0 is a starts-with test: the birth line may carry more after the
            // date.
            return t.rfind(birth, 0) == 0;
        })) << layout;
        EXPECT_EQ(surface_.Zoom, 1.0L);
    }
    // Each horizontal layout also draws its own blocks, checked one sheet at a time.
    const RecordingTarget& h1 = Draw(SheetLayout::Horizontal1, surface_);
    EXPECT_TRUE(Has(h1, "LONGITUDES relativas (entre par\xE9ntesis: Longitudes absolutas)"));
    EXPECT_TRUE(Has(h1, "que implican los Nodos Lunares"));
    const RecordingTarget& h2 = Draw(SheetLayout::Horizontal2, surface_);
    EXPECT_TRUE(Has(h2, "AFINIDADES ESPECULARES"));
    EXPECT_FALSE(Has(h2, "ESTRUCTURA ARQUETIPAL"));
}

TEST_F(SheetDrawing, ReloadedSettingsDoNotRenameTheHousesOfTheChartOnShow) {
    // The settings name Morinus; the sheet's chart is in the mean houses all the same.
    ReplaceOrbSettingsLine(17, "MORINO");
    // Drops every text shaped like dd/mm/yyyy (10 characters, slashes at 2 and 5), so the
    // comparison below leaves such texts out.
    const auto undated = [](const RecordingTarget& dc) {
        std::vector<std::string> texts = Texts(dc);
        std::erase_if(texts, [](const std::string& t) {
            return t.size() == 10 && t[2] == '/' && t[5] == '/';
        });
        return texts;
    };
    const std::vector<std::string> first = undated(Draw(SheetLayout::Vertical1, surface_));
    // The calibration window and the orb dialog read the settings again as they close,
    // while the sheet window can still repaint the chart it was given.
    LoadOrbSettings();
    RecordingTarget dc;
    surface_.PrinterCanvas = &dc;
    // Redraws with state_ from the first Draw, without preparing the chart again, as a window
    // repainting the chart it was given would.
    DrawCurrentSheet(surface_, dc, state_, CurrentSheetInputs(), false);
    surface_.PrinterCanvas = nullptr;
    EXPECT_TRUE(Has(dc, "DOMIFICACI\xD3N: CASE_MEDIE"));
    EXPECT_TRUE(Has(dc, "MC")) << "the wheel marks the mean houses";
    // Apart from the date-shaped texts, the redraw writes exactly the same texts in the same
    // order.
    EXPECT_EQ(undated(dc), first);
}

TEST_F(SheetDrawing, VerticalTwoHasTheCompactWheelsAndWebsButNoKeys) {
    // With the keys file gone, drawing this layout must not write it again.
    std::filesystem::remove("OpzioneT/PosiPian.txt");
    const RecordingTarget& dc = Draw(SheetLayout::Vertical2, surface_);
    EXPECT_TRUE(Has(dc, "AFINIDAD' ENERG\xC9TICA"));
    EXPECT_TRUE(Has(dc, "(por Antiscia y Contrantiscia)"));
    EXPECT_TRUE(Has(dc, "DOMIFICATION: " + GlobalChart().HouseSystemName.str()));
    EXPECT_TRUE(Has(dc, "TELA ELEMENTAL"));
    EXPECT_TRUE(Has(dc, "TELA ESTACIONAL"));
    EXPECT_FALSE(std::filesystem::exists("OpzioneT/PosiPian.txt"));
}

TEST_F(SheetDrawing, JulianCalendarMarksTheBirthLine) {
    test::StoredSubject julian = test::kRossiMilano;
    // The stamp is changed together with the calendar, before the subject is written again.
    julian.stamp = "158201011030-0,61";
    julian.calendar = "GI";
    test::WriteCurrentSubject(folder_, julian);
    const RecordingTarget& dc = Draw(SheetLayout::Vertical1, surface_);
    const auto texts = Texts(dc);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        // The birth line both starts with NACIMIENTO and ends with the Julian calendar's mark.
        return t.rfind("NACIMIENTO ", 0) == 0 && t.ends_with(") Calend. Giuliano");
    }));
}

TEST_F(SheetDrawing, UnknownLayoutDrawsNothingButTheFrame) {
    NatalSheetState state = PrepareSheetChart(SheetLayout::Vertical1);
    // 7 is none of the layouts, so DrawSheet draws nothing.
    state.SummaryLayout = 7;
    RecordingTarget dc;
    DrawSheet(surface_, dc, state, CurrentSheetInputs());
    // Not even a frame is recorded: the event list stays empty.
    EXPECT_TRUE(dc.events.empty());
}

TEST_F(SheetDrawing, MissingTermTextsStopTheDrawingAndTheScaleComesBack) {
    // Without the term texts, DrawSheet throws InOutError partway through.
    std::filesystem::remove("OpzioneT/SpgPianCan.Txt");
    state_ = PrepareSheetChart(SheetLayout::Vertical1);
    RecordingTarget dc;
    EXPECT_THROW(DrawSheet(surface_, dc, state_, CurrentSheetInputs()), InOutError);
    // After the throw the pen is released by hand, and the sheet's zoom must already be back at 1.
    surface_.ReleasePen(dc);
    EXPECT_EQ(surface_.Zoom, 1.0L);
}

TEST_F(SheetDrawing, BlackModeTakesTheBlackSymbolsOnScreenAndTheNeutralOnPaper) {
    // Draws Vertical1 in black mode on screen or on paper and returns the picture file names and
    // the pen colour of every line.
    const auto pictures = [&](bool onScreen) {
        DrawingSurface surface = surface_;
        surface.BlackMode = true;
        surface.Printing = !onScreen;
        surface.NatalChartActive = true;
        state_ = PrepareSheetChart(SheetLayout::Vertical1);
        RecordingTarget dc;
        surface.ActiveChartWindow = surface.PrinterCanvas = &dc;
        DrawSheet(surface, dc, state_, CurrentSheetInputs());
        surface.ReleasePen(dc);
        std::vector<std::string> files;
        for (const auto& e : dc.ofKind("picture"))
            files.push_back(e.text);
        std::vector<Colour> lineColours;
        for (const auto& e : dc.ofKind("line"))
            lineColours.push_back(e.pen.colour);
        return std::pair{files, lineColours};
    };
    const auto [screenFiles, screenLines] = pictures(true);
    const auto [paperFiles, paperLines] = pictures(false);
    ASSERT_FALSE(screenFiles.empty());
    ASSERT_FALSE(paperFiles.empty());
    // The variant letter follows the picture's prefix: Simboli\PiaXB05.emf, Zodiaco\SegMN01.emf.
    const auto allOfVariant = [](const std::vector<std::string>& files, char variant) {
        return std::all_of(files.begin(), files.end(), [&](const std::string& f) {
            // The variant letter is the fifth character after the backslash. In
            // Simboli\PiaXB05.emf the backslash is at 7, so index 12 holds 'B'.
            const std::size_t at = f.find('\\') + 5;
            return at < f.size() && f[at] == variant;
        });
    };
    EXPECT_TRUE(allOfVariant(screenFiles, 'B')) << ::testing::PrintToString(screenFiles);
    EXPECT_TRUE(allOfVariant(paperFiles, 'N')) << ::testing::PrintToString(paperFiles);
    // On the black screen every line is white; on paper every line is black.
    EXPECT_TRUE(
        std::all_of(screenLines.begin(), screenLines.end(), [](Colour c) { return c == kWhite; }));
    EXPECT_TRUE(
        std::all_of(paperLines.begin(), paperLines.end(), [](Colour c) { return c == kBlack; }));
}

TEST_F(SheetDrawing, RenderCommandWritesEachKindOfFile) {
    const struct {
        const char* sheet;
        const char* file;
        // The first four bytes of each format: the PNG signature, "%PDF", and an EMF's first
        // record type 1 in little-endian.
        std::string_view magic;
    } cases[] = {
        {"V1", "v1.png", "\x89PNG"},
        {"H2", "h2.PDF", "%PDF"},
        {"H1", "h1.emf", std::string_view("\x01\x00\x00\x00", 4)},
    };
    for (const auto& c : cases) {
        const test::ToolRun run =
            test::Exorvex({"render", "--sheet", c.sheet, "--out", c.file, "--width", "800"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::ifstream in(c.file, std::ios::binary);
        // The buffer starts as four zero bytes, so a file shorter than four bytes cannot match the
        // signature.
        std::string head(4, '\0');
        in.read(head.data(), 4);
        EXPECT_EQ(head, c.magic) << c.file;
    }
    const QImage png(QStringLiteral("v1.png"));
    EXPECT_EQ(png.width(), 800);
    // 405 units × 800 / 279 = 1161.3, stored as 1161 pixels high.
    EXPECT_EQ(png.height(), 1161); // 405 units at 800 pixels for 279

    // Each of these is refused with status 2: no sheet, an unknown sheet, no output file, a .bmp
    // output, or a width of 0.
    const struct {
        std::vector<std::string> args;
    } refused[] = {
        {{"render", "--out", "x.png"}},
        {{"render", "--sheet", "V3", "--out", "x.png"}},
        {{"render", "--sheet", "V1"}},
        {{"render", "--sheet", "V1", "--out", "x.bmp"}},
        {{"render", "--sheet", "V1", "--out", "x.png", "--width", "0"}},
    };
    for (const auto& r : refused) {
        const test::ToolRun run = test::Exorvex(r.args);
        EXPECT_EQ(run.status, 2) << r.args.back();
        // A refused command writes no file.
        EXPECT_FALSE(std::filesystem::exists("x.png"));
    }
}

// The built tool draws whatever options stand before the command word.
TEST_F(SheetDrawing, BuiltToolDrawsWithOptionsBeforeTheCommand) {
    const std::string folder = folder_.path().string();
    const struct {
        std::vector<std::string> args;
        const char* file;
    } cases[] = {
        {{"--folder", folder, "render", "--sheet", "V1", "--out", "a.png", "--width", "200"},
         "a.png"},
        {{"--json", "render", "--sheet", "H1", "--out", "b.png", "--width", "200"}, "b.png"},
        {{"--folder=" + folder, "--width", "200", "render", "--sheet", "V2", "--out", "c.png"},
         "c.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Runs the built executable rather than the in-process command, so the global option
        // parsing is tested too.
        const test::ToolRun run = test::BuiltExorvex(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Each image is written into the program folder at the 200-pixel width, however the
        // options were ordered.
        EXPECT_EQ(QImage(QString::fromStdString((folder_.path() / c.file).string())).width(), 200);
    }
}

TEST_F(SheetDrawing, DamagedDisplaySettingsAreAFailureNamingTheFile) {
    // The fifth line, "ancho", is not a number, so reading the display settings fails there.
    folder_.write("FileSet/MMVarLas.stt", "1\r\n0\r\n0\r\n1\r\nancho\r\n\r\n1\r\n1\r\n");
    const test::ToolRun run = test::Exorvex({"render", "--sheet", "V1", "--out", "x.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("MMVarLas.stt"), std::string::npos) << run.err;
    // The error names both the file and the line that could not be read.
    EXPECT_NE(run.err.find("línea 5"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("x.png"));
}

} // namespace
} // namespace exo
