/*
 * Tests DrawingSurface, which turns chart coordinates into device pixels, picks the output target
 * from its flags, builds pens, brushes and fonts from numeric codes, and draws circles, dashed and
 * dotted lines, text, symbol pictures, marker glyphs and the page frame. Each test draws onto a
 * RecordingTarget, which keeps every call as an event and tracks the selected and created objects.
 * The checks therefore read coordinates, pens, fonts and colours back from those events and count
 * the objects still alive. The surface's PageScale, Zoom, stretches, offsets and the Printing,
 * MetafileOutput and BlackMode flags shape every result. SurfaceMode and
 * BeginPrintScale/EndPrintScale switch those values for one drawing or print job and put them back
 * afterwards.
 */
#include "graphics/DrawingSurface.h"

#include "RecordingTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace exo {
namespace {

using test::RecordingTarget;

// Builds a surface scaled for a 1920×1080 screen: PageScale is 1080 / 210 ≈ 5.142857 and FontBase
// is PageScale × 3.7 ≈ 19.0286, the values later tests work from.
DrawingSurface ScreenSurface() {
    DrawingSurface surface;
    SetScreenScale(1920, 1080, surface); // PageScale 1080 / 210
    return surface;
}

// Each case is traced through device = RoundHalfEven(coordinate / stretch × PageScale × Zoom) +
// offset. The fourth case gives x: 10 × 4 + 7 = 47 and y: 10 / 4 × 4 − 3 = 7. The last case gives
// 100 × 4 × 1.15 = 460 and 50 × 4 × 1.15 = 230.
TEST(DrawingSurface, TransformDividesByStretchScalesRoundsHalfEvenThenAddsOffset) {
    struct Case {
        long double scale, zoom, stretchH, stretchV;
        int offsetX, offsetY;
        long double x, y;
        int deviceX, deviceY;
    };
    const Case cases[] = {
        {2, 1, 1, 1, 0, 0, 1.25L, 1.75L, 2, 4},     // 2.5 → 2, 3.5 → 4
        {2, 1, 1, 1, 0, 0, -1.25L, -1.75L, -2, -4}, // halves to even below zero too
        {4, 1, 2, 1, 0, 0, 10, 10, 20, 40},         // horizontal stretch halves x only
        {4, 1, 1, 4, 7, -3, 10, 10, 47, 7},         // the offsets are not scaled
        {4, 0.5L, 1, 1, 0, 0, 10, 10, 20, 20},      {4, 1.15L, 1, 1, 0, 0, 100, 50, 460, 230},
    };
    for (const Case& c : cases) {
        DrawingSurface s;
        s.PageScale = c.scale;
        s.Zoom = c.zoom;
        s.StretchH = c.stretchH;
        s.StretchV = c.stretchV;
        s.OffsetX = c.offsetX;
        s.OffsetY = c.offsetY;
        EXPECT_EQ(s.ToDeviceX(c.x), c.deviceX) << double(c.x);
        EXPECT_EQ(s.ToDeviceY(c.y), c.deviceY) << double(c.y);
    }
}

// Values past the int range clamp to its ends, and NaN gives 0 rather than an undefined
// conversion.
TEST(DrawingSurface, RoundingHoldsHugeValuesAtTheLimits) {
    EXPECT_EQ(RoundHalfEven(0.5L), 0);
    EXPECT_EQ(RoundHalfEven(1.5L), 2);
    EXPECT_EQ(RoundHalfEven(1e30L), 2147483647);
    EXPECT_EQ(RoundHalfEven(-1e30L), -2147483647 - 1);
    EXPECT_EQ(RoundHalfEven(std::nanl("")), 0);
}

// MetafileOutput picks the metafile canvas, and Printing picks the printer canvas only once
// PrinterPresent is set. With neither flag, the active chart window is the target.
TEST(DrawingSurface, TargetFollowsTheFlags) {
    RecordingTarget window, printer, metafile;
    DrawingSurface s;
    s.ActiveChartWindow = &window;
    s.PrinterCanvas = &printer;
    s.MetafileCanvas = &metafile;
    EXPECT_EQ(s.Target(), &window);
    s.MetafileOutput = true;
    EXPECT_EQ(s.Target(), &metafile);
    s.MetafileOutput = false;
    s.Printing = true;
    EXPECT_EQ(s.Target(), nullptr) << "no printer answered";
    s.PrinterPresent = true;
    EXPECT_EQ(s.Target(), &printer);
}

// A drawing's mode switches the targets, flags, offset and scale for its time only, and puts
// them back also when the drawing raises; the screen's font base comes back rounded, as the
// end of a print job gives it.
TEST(DrawingSurface, ADrawingsModeEndsWithIt) {
    RecordingTarget window, printer, metafile, earlier;
    DrawingSurface s = ScreenSurface();
    s.PrinterPresent = true;
    s.ActiveChartWindow = &earlier;
    s.OffsetX = 5;
    const long double pageScale = s.PageScale;
    // Each drawing builds a SurfaceMode, applies one switch and then throws, so only the mode's
    // destructor during unwinding can put the surface back.
    const auto drawn = [&](const std::function<void(SurfaceMode&)>& start) {
        try {
            SurfaceMode mode(s);
            start(mode);
            throw std::runtime_error("the drawing fails");
        } catch (const std::runtime_error&) {
        }
    };
    drawn([&](SurfaceMode& mode) {
        // onWindow adds to the offsets rather than replacing them: OffsetX 5 + 3 = 8 and OffsetY 0
        // + 4 = 4.
        mode.onWindow(window, 3, 4);
        EXPECT_EQ(s.Target(), &window);
        EXPECT_EQ(s.OffsetX, 8);
        EXPECT_EQ(s.OffsetY, 4);
    });
    drawn([&](SurfaceMode& mode) {
        mode.onMetafile(metafile);
        EXPECT_EQ(s.Target(), &metafile);
    });
    drawn([&](SurfaceMode& mode) {
        // The printer mode rescales the page for a 4960-pixel device, so PageScale changes while
        // the mode lives.
        mode.onPrinter(printer, 4960);
        EXPECT_EQ(s.Target(), &printer);
        EXPECT_NE(s.PageScale, pageScale);
    });
    EXPECT_EQ(s.Target(), &earlier);
    EXPECT_EQ(s.OffsetX, 5);
    EXPECT_EQ(s.OffsetY, 0);
    EXPECT_FALSE(s.Printing);
    EXPECT_FALSE(s.MetafileOutput);
    EXPECT_EQ(s.PrinterCanvas, nullptr);
    EXPECT_EQ(s.MetafileCanvas, nullptr);
    EXPECT_EQ(s.PageScale, pageScale);
    // After the printer mode the font base is the rounded screen value: 5.142857 × 3.7 ≈ 19.03
    // becomes 19.
    EXPECT_EQ(s.FontBase, std::round(static_cast<double>(pageScale * 3.7L)));
}

// Every code of the pen table, at PageScale 8, Zoom 2 and line factor 1.
TEST(DrawingSurface, PenTable) {
    struct Case {
        int code;
        Colour colour;
        int width;
        PenStyle style = PenStyle::Solid;
    };
    const PenStyle dash = PenStyle::Dash;
    const Case cases[] = {
        {0, 0x000000, 2},        {1, 0xFFFFFF, 2},        {2, 0x0000FF, 2},   {3, 0x00FF00, 2},
        {4, 0xFF0000, 2},        {5, 0xFFFF00, 2},        {6, 0xFF00FF, 2},   {7, 0x00FFFF, 2},
        {8, 0x454545, 2},        {9, 0x808080, 2},        {10, 0x000000, 1},  {11, 0xFF0000, 1},
        {12, 0x0000FF, 1, dash}, {13, 0x0000FF, 1},       {14, 0x00FF00, 1},  {15, 0xFF0000, 1},
        {16, 0xFF00FF, 1},       {17, 0xFFFFFF, 1},       {18, 0x4080FF, 1},  {22, 0x0000FF, 6},
        {25, 0xFFFF00, 1},       {26, 0xFF00FF, 1, dash}, {33, 0xFFFF00, 6},  {58, 0x00FF00, 32},
        {59, 0x00FF00, 16},      {60, 0xFFFF00, 16},      {61, 0xFF0000, 16}, {62, 0xFFFFFF, 16},
        {63, 0x000000, 5},       {64, 0x0000FF, 16},      {71, 0xFF0000, 4},  {74, 0x0000FF, 4},
        {75, 0xFFFF00, 4},       {76, 0x00FFFF, 4},       {77, 0x00FFFF, 6},  {78, 0x24C8C4, 3},
        {79, 0x0000FF, 3},       {80, 0xFFFF00, 3},       {19, 0x000000, 1},  {-1, 0x000000, 1},
        {999, 0x000000, 1},
    };
    // Only some codes scale with Zoom: at PageScale 8, code 0 is 0.25 × 8 = 2 wide whatever the
    // zoom, while code 58 is 2 × 8 × 2 = 32. Codes outside the table, such as 19, −1 and 999, get
    // a black pen one pixel wide.
    DrawingSurface s;
    s.PageScale = 8;
    s.Zoom = 2;
    for (const Case& c : cases) {
        const PenInfo pen = s.PenOfCode(c.code);
        EXPECT_EQ(pen.colour, c.colour) << c.code;
        EXPECT_EQ(pen.width, c.width) << c.code;
        EXPECT_EQ(pen.style, c.style) << c.code;
    }
}

// Width is RoundHalfEven(base × PageScale × LineFactor, times Zoom for the zoomed codes). Code 0
// has base 0.25, so 0.25 × 5.142857 × 2.5 ≈ 3.21 gives 3. Code 58 at zoom 1.5 gives 2 × 5.142857 ×
// 1.5 ≈ 15.43, which becomes 15.
TEST(DrawingSurface, PenWidthIsRoundedAfterTheLineFactor) {
    DrawingSurface s = ScreenSurface(); // PageScale 5.142857
    struct Case {
        long double lineFactor, zoom;
        int code, width;
    };
    const Case cases[] = {
        {1, 1, 0, 1},      // 1.29
        {2.5L, 1, 0, 3},   // 3.21
        {1, 1, 10, 1},     // 0.64
        {0.5L, 1, 10, 0},  // 0.32: the device's one-pixel pen
        {1, 1, 22, 4},     // 4.11
        {1, 1.5L, 58, 15}, // 15.43: the zoomed pens follow the zoom
        {1, 1.5L, 22, 4},  // the others do not
        {3, 1, 63, 10},    // 10.29
    };
    for (const Case& c : cases) {
        s.LineFactor = c.lineFactor;
        s.Zoom = c.zoom;
        EXPECT_EQ(s.PenOfCode(c.code).width, c.width) << c.code << " × " << double(c.lineFactor);
    }
}

// In black mode every drawing colour turns white on the black screen and black on paper or in a
// metafile. A white pen stays white, and brushes follow the same rule.
TEST(DrawingSurface, BlackModeTurnsColoursBlackOnPaperAndWhiteOnScreen) {
    DrawingSurface s = ScreenSurface();
    s.BlackMode = true;
    EXPECT_EQ(s.PenOfCode(79).colour, kWhite) << "red aspect line on screen";
    EXPECT_EQ(s.PenOfCode(1).colour, kWhite);
    s.Printing = true;
    EXPECT_EQ(s.PenOfCode(79).colour, kBlack) << "on paper";
    EXPECT_EQ(s.PenOfCode(1).colour, kWhite) << "a white pen stays white";
    s.Printing = false;
    s.MetafileOutput = true;
    EXPECT_EQ(s.PenOfCode(5).colour, kBlack);

    RecordingTarget dc;
    s.SelectBrush(dc, 0xFFFF00);
    EXPECT_EQ(dc.objects.at(dc.selected[RecordingTarget::Brush]).brush, kBlack);
    s.SelectBrush(dc, kWhite);
    EXPECT_EQ(dc.objects.at(dc.selected[RecordingTarget::Brush]).brush, kWhite);
    s.ReleaseBrush(dc);

    // PenOfCode works the colour out on each call, so clearing BlackMode brings the table colour
    // straight back.
    s.BlackMode = false;
    EXPECT_EQ(s.PenOfCode(79).colour, 0x0000FFu);
}

// The page pen and brush cover with the colour the page is drawn on, which the black mode
// does not turn into the drawing colour; the pen is as wide as pen 0.
TEST(DrawingSurface, PagePenAndBrushTakeThePagesColourInEveryMode) {
    const struct {
        bool printing, metafile, blackMode;
        Colour page;
    } cases[] = {
        {false, false, false, kBlack}, {false, false, true, kBlack}, {true, false, false, kWhite},
        {true, false, true, kWhite},   {false, true, false, kWhite}, {false, true, true, kWhite},
    };
    // The page colour is black on screen and white on paper or in a metafile in each case.
    // LineFactor 2 checks that the page pen widens with the line factor just as pen 0 does.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.printing) + std::to_string(c.metafile) +
                     std::to_string(c.blackMode));
        DrawingSurface s = ScreenSurface();
        s.Printing = c.printing;
        s.MetafileOutput = c.metafile;
        s.BlackMode = c.blackMode;
        s.LineFactor = 2;
        RecordingTarget dc;
        s.SelectPagePen(dc);
        s.SelectPageBrush(dc);
        const PenInfo* pen = dc.selectedPen();
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(pen->colour, c.page);
        EXPECT_EQ(pen->width, s.PenOfCode(0).width);
        EXPECT_EQ(dc.objects.at(dc.selected[RecordingTarget::Brush]).brush, c.page);
        s.ReleaseBrush(dc);
        s.ReleasePen(dc);
        // Releasing both objects must delete each one the surface created.
        EXPECT_EQ(dc.createdAlive(), 0u);
    }
}

TEST(DrawingSurface, RolePensDependOnTheTarget) {
    struct Case {
        int role;
        std::optional<int> screen, paper;
    };
    // Each role maps to one pen code on screen and another on paper; an empty value means the role
    // selects no pen, and role 3 has none on either.
    const Case cases[] = {{0, 1, 0}, {4, 5, 4}, {10, 17, 10}, {2, 7, {}}, {7, 2, {}}, {3, {}, {}}};
    for (const Case& c : cases) {
        DrawingSurface s;
        EXPECT_EQ(s.PenCodeOfRole(c.role), c.screen) << c.role;
        s.Printing = true;
        EXPECT_EQ(s.PenCodeOfRole(c.role), c.paper) << c.role;
    }

    DrawingSurface s = ScreenSurface();
    s.MetafileOutput = true;
    RecordingTarget dc;
    s.SelectPen(dc, 14);
    // With MetafileOutput set, role 7 selects no pen, as on paper, so the green pen 14 stays
    // selected.
    s.SelectRolePen(dc, 7);
    ASSERT_NE(dc.selectedPen(), nullptr);
    EXPECT_EQ(dc.selectedPen()->colour, 0x00FF00u) << "the previous pen stays in use";
}

TEST(DrawingSurface, SelectAndReleaseRestoreTheCallersObjects) {
    DrawingSurface s = ScreenSurface();
    RecordingTarget dc;
    const ObjectHandle callersPen = dc.selected[RecordingTarget::Pen];
    s.SelectPen(dc, 2);
    // Selecting again deletes the surface's own earlier object, so at most one created pen lives
    // at a time.
    s.SelectPen(dc, 3); // the pen 2 is released first
    EXPECT_EQ(dc.createdAlive(), 1u);
    s.ReleasePen(dc);
    EXPECT_EQ(dc.selected[RecordingTarget::Pen], callersPen);
    // A second release finds nothing saved and leaves the caller's pen in place.
    s.ReleasePen(dc); // nothing left to release
    EXPECT_EQ(dc.selected[RecordingTarget::Pen], callersPen);

    const ObjectHandle callersBrush = dc.selected[RecordingTarget::Brush];
    s.SelectBrush(dc, 0x0000FF);
    s.SelectBrush(dc, 0xFF0000);
    s.ReleaseBrush(dc);
    EXPECT_EQ(dc.selected[RecordingTarget::Brush], callersBrush);

    const ObjectHandle callersFont = dc.selected[RecordingTarget::Font];
    s.SelectFont(dc, 1);
    s.SelectFont(dc, 2);
    s.ReleaseFont(dc);
    EXPECT_EQ(dc.selected[RecordingTarget::Font], callersFont);
    EXPECT_EQ(dc.createdAlive(), 0u);
}

TEST(DrawingSurface, APenLeftOnAFinishedPaintIsForgotten) {
    DrawingSurface s = ScreenSurface();
    {
        RecordingTarget finished;
        // The role pen stays selected on a target that is then destroyed. The next target must
        // still get its own pen back, with nothing from the old target restored onto it.
        s.SelectRolePen(finished, 10); // left selected, as the house rings leave it
    }
    RecordingTarget next;
    const ObjectHandle callersPen = next.selected[RecordingTarget::Pen];
    s.SelectPen(next, 2);
    ASSERT_NE(next.selectedPen(), nullptr);
    EXPECT_EQ(next.selectedPen()->colour, 0x0000FFu);
    s.ReleasePen(next);
    EXPECT_EQ(next.selected[RecordingTarget::Pen], callersPen);
}

TEST(DrawingSurface, FontHeightsAndFaces) {
    DrawingSurface s = ScreenSurface(); // FontBase 19.0286
    struct Case {
        int code;
        const char* face;
        int atZoom1, atZoom115; // Round(FontBase × 30 × Zoom) div N: 571 and 656
        bool italic = false;
        int width = 0, orientation = 0;
    };
    // Height is Round(FontBase × 30 × Zoom) div N. For code 5, N is 12, so 571 div 12 = 47 and 656
    // div 12 = 54. For code 0, N is 38, so 571 div 38 = 15 and 656 div 38 = 17.
    const Case cases[] = {
        {0, "Arial", 15, 17},
        {33, "Arial", 17, 19},
        {1, "Arial", 19, 21},
        {15, "Arial", 21, 24},
        {16, "Arial", 21, 24, true, 10},
        {18, "Arial", 27, 31},
        {2, "Arial", 24, 28},
        {21, "Courier", 28, 32, false, 0, 1000},
        {22, "Courier", 25, 29, false, 0, 1000},
        {3, "Arial", 28, 32},
        {4, "Arial", 35, 41},
        {5, "Arial", 47, 54},
    };
    for (const Case& c : cases) {
        s.Zoom = 1;
        const std::optional<FontInfo> font = s.FontOfCode(c.code);
        ASSERT_TRUE(font) << c.code;
        EXPECT_EQ(font->face, c.face);
        EXPECT_EQ(font->height, c.atZoom1) << c.code;
        EXPECT_EQ(font->italic, c.italic);
        EXPECT_EQ(font->width, c.width);
        EXPECT_EQ(font->orientation, c.orientation);
        EXPECT_EQ(font->escapement, 0);
        EXPECT_EQ(font->weight, 10);
        EXPECT_EQ(font->quality, 2);
        s.Zoom = 1.15L;
        EXPECT_EQ(s.FontOfCode(c.code)->height, c.atZoom115) << c.code;
    }
    // Codes 6 and −1 have no font.
    EXPECT_FALSE(s.FontOfCode(6));
    EXPECT_FALSE(s.FontOfCode(-1));
}

TEST(DrawingSurface, TextSelectsItsFontOnlyForTheText) {
    DrawingSurface s = ScreenSurface();
    // Setting PageScale directly leaves FontBase at its screen value, so font 4 is still 35 high
    // while the position scales by 4: 10 → 40 and 20 → 80.
    s.PageScale = 4;
    RecordingTarget dc;
    s.TextCentre(dc, "AS", 4, 10, 20);
    const auto texts = dc.ofKind("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].box.left, 40);
    EXPECT_EQ(texts[0].box.top, 80);
    EXPECT_EQ(texts[0].align, TextAlign::Centre);
    ASSERT_TRUE(texts[0].font);
    EXPECT_EQ(texts[0].font->height, 35);
    EXPECT_EQ(dc.createdAlive(), 0u) << "the font is deleted afterwards";

    // A code outside the table writes in whatever font is selected, and that font stays.
    s.SelectFont(dc, 1);
    // Code 6 has no font, so the text uses the font code 1 already selected, 19 high, which the
    // call leaves alive.
    s.TextRight(dc, "x", 6, 0, 0);
    EXPECT_EQ(dc.ofKind("text").back().font->height, 19);
    EXPECT_EQ(dc.ofKind("text").back().align, TextAlign::Right);
    EXPECT_EQ(dc.createdAlive(), 1u);
    s.ReleaseFont(dc);
}

TEST(DrawingSurface, TextRolesAndBlackModeFonts) {
    DrawingSurface s = ScreenSurface();
    RecordingTarget dc;
    // Role 4 sets the text colour 0xFFFF00, role 0 sets white, and role 3 leaves the colour as it
    // was.
    s.SetTextRole(dc, 4);
    EXPECT_EQ(dc.textColour(), 0xFFFF00u);
    s.SetTextRole(dc, 0);
    EXPECT_EQ(dc.textColour(), kWhite);
    dc.setTextColour(0x0000FF);
    s.SetTextRole(dc, 3); // changes nothing
    EXPECT_EQ(dc.textColour(), 0x0000FFu);
    s.TextLeft(dc, "r", 0, 0, 0);
    EXPECT_EQ(dc.ofKind("text").back().textColour, 0x0000FFu) << "colour mode keeps red";

    s.BlackMode = true;
    // In black mode, writing on screen turns the text white. Once Printing is set, selecting a
    // font turns it black even when the code has no font.
    s.TextLeft(dc, "r", 0, 0, 0);
    EXPECT_EQ(dc.ofKind("text").back().textColour, kWhite);
    s.Printing = true;
    dc.setTextColour(0x0000FF);
    s.SelectFont(dc, 99); // no font, but the role still applies
    EXPECT_EQ(dc.textColour(), kBlack);
    s.SetTextRole(dc, 4);
    EXPECT_EQ(dc.textColour(), 0xFF0000u) << "roles are unchanged in black mode";
}

TEST(DrawingSurface, CircleIsAnArcOnScreenAtZoomOneAndA72GonOtherwise) {
    DrawingSurface s;
    s.PageScale = 10;
    {
        RecordingTarget dc;
        // On screen at zoom 1 the circle is one arc whose box is centre ± radius scaled by
        // PageScale: (20 − 5) × 10 = 150 and (30 − 5) × 10 = 250. Equal start and end points make
        // it a full turn.
        s.DrawCircle(dc, 5, 20, 30);
        ASSERT_EQ(dc.events.size(), 1u);
        const auto& arc = dc.events[0];
        EXPECT_EQ(arc.kind, "arc");
        EXPECT_EQ(arc.box, (DeviceRect{150, 250, 250, 350}));
        EXPECT_EQ(arc.start, arc.end);
    }
    const auto polygonCircle = [&](DrawingSurface& surface) {
        RecordingTarget dc;
        surface.DrawCircle(dc, 5, 20, 30);
        EXPECT_EQ(dc.ofKind("arc").size(), 0u);
        const auto lines = dc.ofKind("line");
        ASSERT_EQ(dc.events.front().kind, "move");
        EXPECT_EQ(dc.events.front().box.left, RoundHalfEven(20 * surface.PageScale * surface.Zoom));
        EXPECT_EQ(dc.events.front().box.top, RoundHalfEven(25 * surface.PageScale * surface.Zoom));
        // The polygon starts at the top point (20, 25) and has 72 sides of 5° each, so the
        // eighteenth line ends a quarter turn on, at the rightmost x of 20 + 5 = 25. The last line
        // closes back on the start.
        ASSERT_EQ(lines.size(), 72u);
        // Clockwise from the top: the first step goes right and down.
        EXPECT_GT(lines[0].box.left, dc.events.front().box.left);
        EXPECT_GT(lines[17].box.top, lines[0].box.top);
        EXPECT_EQ(lines[17].box.left, RoundHalfEven(25 * surface.PageScale * surface.Zoom));
        EXPECT_EQ(lines.back().box.left, dc.events.front().box.left);
        EXPECT_EQ(lines.back().box.top, dc.events.front().box.top);
    };
    s.Zoom = 1.15L;
    polygonCircle(s);
    s.Zoom = 1;
    s.Printing = true;
    polygonCircle(s);
    s.Printing = false;
    s.MetafileOutput = true;
    polygonCircle(s);
}

TEST(DrawingSurface, StretchNarrowsCirclesAndSymbolCentresButNotSymbolSquares) {
    DrawingSurface s;
    s.PageScale = 10;
    s.StretchH = 2;
    RecordingTarget dc;
    s.DrawCircle(dc, 5, 20, 30);
    // StretchH 2 halves the x centre and the radius: 20 / 2 × 10 = 100, ± 2.5 × 10, gives 75..125.
    // The symbol square keeps its full width of 4 units, 80..120 around the narrowed centre 100.
    EXPECT_EQ(dc.events.at(0).box, (DeviceRect{75, 250, 125, 350}));
    EXPECT_EQ(s.SymbolSquare(4, 20, 30), (DeviceRect{80, 280, 120, 320}));
}

TEST(DrawingSurface, DashedLineHasFifteenDashesOverTheWholeLine) {
    DrawingSurface s;
    s.PageScale = 1;
    RecordingTarget dc;
    // Fifteen dashes and fourteen gaps, with each dash twice the gap, fill the line exactly. That
    // gives 15 × 2g + 14 × g = 44g = 440, so g = 10: dashes are 20 long and start every 30.
    s.DrawDashedLine(dc, {0, 0}, {440, 44});
    const auto moves = dc.ofKind("move"), lines = dc.ofKind("line");
    ASSERT_EQ(moves.size(), 15u);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(moves[0].box.left, 0);
    EXPECT_EQ(lines[0].box.left, 20);
    EXPECT_EQ(moves[1].box.left, 30);
    EXPECT_EQ(moves[14].box.left, 420);
    EXPECT_EQ(lines[14].box.left, 440);
    EXPECT_EQ(lines[14].box.top, 44);
}

TEST(DrawingSurface, DottedLinesPlaceRoundedCountsOfDots) {
    DrawingSurface s;
    s.PageScale = 10;
    RecordingTarget dc;
    // In these cases the dot count is the rounded 0.6 × length: 10 → 6, 0.7 → 0.42 → 0 and 500 →
    // 300. Plain dots have radius 0.5 units, 5 pixels at PageScale 10.
    s.DrawDottedLine(dc, {0, 0}, {10, 0}); // 6 dots, 1.76 units apart
    auto dots = dc.ofKind("ellipse");
    ASSERT_EQ(dots.size(), 6u);
    EXPECT_EQ(dots[0].box, (DeviceRect{-5, -5, 5, 5}));
    const long double step = 3.0L / 17 * 10;
    EXPECT_EQ(dots[5].box.left, RoundHalfEven((5 * step - 0.5L) * 10));

    dc.events.clear();
    // Fine dots have radius 0.3 units, 3 pixels here, with the same count rule.
    s.DrawFineDottedLine(dc, {0, 0}, {0, 10});
    dots = dc.ofKind("ellipse");
    ASSERT_EQ(dots.size(), 6u);
    EXPECT_EQ(dots[0].box, (DeviceRect{-3, -3, 3, 3}));

    dc.events.clear();
    s.DrawDottedLine(dc, {0, 0}, {0.7L, 0}); // 0.42 rounds to no dot
    EXPECT_TRUE(dc.events.empty());

    dc.events.clear();
    s.DrawDottedLine(dc, {0, 0}, {500, 0}); // 300 dots: the count is not cut to a byte
    EXPECT_EQ(dc.ofKind("ellipse").size(), 300u);
}

TEST(DrawingSurface, SymbolFileNames) {
    struct Case {
        std::string made, expected;
    };
    // The number in a planet file name is not always the code: 8, 9, 10 and 11 map to 11, 13, 14
    // and 15. When the first flag is set, the second chooses between the B and N variants. Element
    // codes 0 and 8 give no file name.
    const Case cases[] = {
        {PlanetSymbolFile(1, false, true), "Simboli\\PiaX01.emf"},
        {PlanetSymbolFile(7, false, true), "Simboli\\PiaX07.emf"},
        {PlanetSymbolFile(8, false, true), "Simboli\\PiaX11.emf"},
        {PlanetSymbolFile(9, true, true), "Simboli\\PiaXB13.emf"},
        {PlanetSymbolFile(10, true, false), "Simboli\\PiaXN14.emf"},
        {PlanetSymbolFile(11, false, false), "Simboli\\PiaX15.emf"},
        {PlanetSymbolFile(12, false, false), "Simboli\\PiaX12.emf"},
        {SignSymbolFile(1, "A", false, true), "Zodiaco\\SegA01.emf"},
        {SignSymbolFile(12, "A", true, true), "Zodiaco\\SegAB12.emf"},
        {SignSymbolFile(5, "A", true, false), "Zodiaco\\SegAN05.emf"},
        {ElementSymbolFile(1, false, true), "Simboli\\ElFuo1.emf"},
        {ElementSymbolFile(4, true, true), "Simboli\\ElAcq1B.emf"},
        {ElementSymbolFile(7, true, false), "Simboli\\ElMer2N.emf"},
        {ElementSymbolFile(6, false, false), "Simboli\\ElZol2.emf"},
        {ElementSymbolFile(0, false, false), ""},
        {ElementSymbolFile(8, false, false), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.made, c.expected);
}

TEST(DrawingSurface, SymbolsAreSkippedOnHiddenWindowsAndSignsOutsideTheNatalChart) {
    DrawingSurface s;
    s.PageScale = 10;
    RecordingTarget dc;
    // A symbol of size 4 at (10, 10) fills the square from 8 to 12 units, 80..120 pixels.
    s.DrawPlanetSymbol(dc, 2, 4, 10, 10);
    ASSERT_EQ(dc.ofKind("picture").size(), 1u);
    EXPECT_EQ(dc.events.back().text, "Simboli\\PiaX02.emf");
    EXPECT_EQ(dc.events.back().box, (DeviceRect{80, 80, 120, 120}));
    s.DrawSignSymbol(dc, 3, "A", 4, 10, 10);
    EXPECT_EQ(dc.ofKind("picture").size(), 1u) << "not the natal chart window";
    s.NatalChartActive = true;
    s.DrawSignSymbol(dc, 3, "A", 4, 10, 10);
    EXPECT_EQ(dc.ofKind("picture").size(), 2u);
    dc.shown = false;
    s.DrawElementSymbol(dc, 2, 4, 10, 10);
    EXPECT_EQ(dc.ofKind("picture").size(), 2u) << "hidden window";
    // On paper, symbols are drawn even on a hidden target and outside the natal chart. Element 9
    // draws nothing, so the count rises from 2 to 4.
    s.Printing = true;
    s.NatalChartActive = false;
    s.DrawSignSymbol(dc, 3, "A", 4, 10, 10);
    s.DrawElementSymbol(dc, 2, 4, 10, 10);
    s.DrawElementSymbol(dc, 9, 4, 10, 10); // no such element
    EXPECT_EQ(dc.ofKind("picture").size(), 4u);
}

TEST(DrawingSurface, MarkerGlyphsAsStored) {
    struct Case {
        int code, screenPen, paperPen;
        std::vector<std::size_t> polylineLengths;
    };
    const Case cases[] = {
        {1, 3, 3, {10}},    {2, 5, 4, {2, 2, 2}},  {3, 2, 2, {5}},           {4, 5, 4, {4}},
        {5, 2, 2, {18}},    {6, 2, 2, {5, 3}},     {7, 2, 2, {3}},           {8, 5, 5, {2, 3}},
        {9, 5, 4, {3, 2}},  {10, 5, 5, {3, 3, 2}}, {11, 5, 5, {3, 3, 2, 3}}, {12, 5, 5, {8}},
        {13, 3, 3, {2, 2}}, {14, 2, 2, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        const MarkerGlyph glyph = MarkerGlyphOfCode(c.code);
        EXPECT_EQ(glyph.screenPen, c.screenPen) << c.code;
        EXPECT_EQ(glyph.paperPen, c.paperPen) << c.code;
        std::vector<std::size_t> lengths;
        for (const auto& line : glyph.polylines)
            lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.polylineLengths) << c.code;
    }
    EXPECT_TRUE(MarkerGlyphOfCode(0).polylines.empty());
    EXPECT_TRUE(MarkerGlyphOfCode(15).polylines.empty());
    // Point 9 of glyph 5's single polyline is checked by value, not only by count.
    const MarkerGlyph five = MarkerGlyphOfCode(5);
    EXPECT_EQ(five.polylines[0][9].x, 1);
    EXPECT_EQ(five.polylines[0][9].y, -1);
}

TEST(DrawingSurface, MarkerGlyphScalesAroundItsPointWithThePenOfTheTarget) {
    DrawingSurface s;
    s.PageScale = 10;
    RecordingTarget dc;
    // Glyph units become k × PageScale = 90 pixels around the point (500, 500), so offsets of 360
    // and 270 are 4 and 3 glyph units. Glyph 4's four points give one move and three lines.
    s.DrawMarkerGlyph(dc, 4, 20, 50, 50); // k = 9
    ASSERT_EQ(dc.events.size(), 4u);
    EXPECT_EQ(dc.events[0].box.left, 500);
    EXPECT_EQ(dc.events[0].box.top, 500 - 360);
    EXPECT_EQ(dc.events[1].box.left, 500 - 270);
    EXPECT_EQ(dc.events[1].pen.colour, 0xFFFF00u) << "aqua on screen";
    EXPECT_EQ(dc.createdAlive(), 0u) << "the pen is released";
    dc.events.clear();
    s.Printing = true;
    s.DrawMarkerGlyph(dc, 4, 20, 50, 50);
    // The marker pen comes from the glyph's paper pen, code 4, when printing, and from its screen
    // pen, code 5, otherwise.
    EXPECT_EQ(dc.events[1].pen.colour, 0xFF0000u) << "blue on paper";
    dc.events.clear();
    s.DrawMarkerGlyph(dc, 0, 20, 50, 50);
    EXPECT_TRUE(dc.events.empty());
}

TEST(DrawingSurface, PageFrameOnlyOnScreenWithAPrinter) {
    DrawingSurface s;
    s.PageScale = 1;
    RecordingTarget dc;
    s.DrawPageFrame(dc, true);
    EXPECT_TRUE(dc.events.empty());
    s.PrinterPresent = true;
    // The frame is a move and four lines in the colour of pen 7. The flag chooses the frame's
    // height, 202 or 405 units at PageScale 1.
    s.DrawPageFrame(dc, true);
    ASSERT_EQ(dc.events.size(), 5u);
    EXPECT_EQ(dc.events[2].box, (DeviceRect{279, 202, 0, 0}));
    EXPECT_EQ(dc.events[2].pen.colour, 0x00FFFFu);
    dc.events.clear();
    s.DrawPageFrame(dc, false);
    EXPECT_EQ(dc.events[2].box, (DeviceRect{279, 405, 0, 0}));
    dc.events.clear();
    s.Printing = true;
    s.DrawPageFrame(dc, true);
    EXPECT_TRUE(dc.events.empty());
    EXPECT_EQ(dc.createdAlive(), 0u);
}

TEST(DrawingSurface, PrintJobScaleAndBack) {
    DrawingSurface s = ScreenSurface();
    s.StretchH = 1.5L;
    s.StretchV = 0.8L;
    // Starting a print job sets Printing, scales the page to 4961 / 210 × 0.776 and clears both
    // stretches. It returns the screen values that EndPrintScale restores.
    const DrawingSurface::ScreenScale saved = s.BeginPrintScale(4961);
    EXPECT_TRUE(s.Printing);
    EXPECT_DOUBLE_EQ(double(s.PageScale), 4961 / 210.0 * 0.776);
    EXPECT_EQ(s.StretchH, 1.0L);
    EXPECT_EQ(s.StretchV, 1.0L);
    EXPECT_EQ(s.FontBase, 60.0f); // 60.5 rounds to even
    s.EndPrintScale(saved);
    EXPECT_FALSE(s.Printing);
    EXPECT_DOUBLE_EQ(double(s.PageScale), 1080 / 210.0);
    EXPECT_EQ(s.StretchH, 1.5L);
    EXPECT_EQ(s.StretchV, 0.8L);
    // The screen font base comes back rounded, 19.0286 becoming 19.
    EXPECT_EQ(s.FontBase, 19.0f) << "rounded now, unlike at start-up";
}

TEST(DrawingSurface, ClosingTheChartResetsTheView) {
    DrawingSurface s = ScreenSurface();
    s.Zoom = 0.5L;
    s.OffsetX = 100;
    s.OffsetY = -20;
    s.BlackMode = true;
    // Closing the chart puts Zoom, both offsets and BlackMode back to their starting values.
    s.ResetChartView();
    EXPECT_EQ(s.Zoom, 1.0L);
    EXPECT_EQ(s.OffsetX, 0);
    EXPECT_EQ(s.OffsetY, 0);
    EXPECT_FALSE(s.BlackMode);
}

} // namespace
} // namespace exo
