// The analysis window as a model, on the chart of a real current subject (Rossi Mario,
// Milan 1960) in a program folder furnished from the built one, with a small knowledge base
// and a message file that each test writes itself: the first paint, the planetary-powers
// pages, the archetypal page, the point ring, the plant panel, the signature search, the
// message sections, the clicks, and every use that writes files failed at each write.
#include "graphics/AnalysisSession.h"

#include "FaultSeamCheck.h"
#include "ProgramFolderLinks.h"
#include "TestFolder.h"
#include "analysis/ArchetypalStructure.h"
#include "analysis/Dignities.h"
#include "analysis/MasterScoring.h"
#include "analysis/OrbSettings.h"
#include "analysis/PlacementKeys.h"
#include "astro/CorrectionFiles.h"
#include "graphics/AnalysisPages.h"
#include "graphics/RecordingTarget.h"
#include "graphics/Wheel.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyFixtures.h"
#include "remedies/RemedyIndex.h"
#include "shell/CurrentChart.h"
#include "shell/CurrentSubject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;

using test::RecordingTarget;
using Lines = std::vector<std::string>;
using Event = RecordingTarget::Event;

// Paths relative to the scratch folder, read and written through folder_; the write-failure test
// seeds both with other contents, so any use that writes them shows up as a change.
constexpr const char* kPointKeys = "OpzioneT/PosiPian.txt";
constexpr const char* kSignKeys = "OpzioneT/PosiSegn.txt";

// "mensaje n" is the whole of section n; section 9 has two lines and a marker with the "#"
// in the middle of its line follows it.
std::string MessageFile() {
    // The first line stands before any marker and belongs to no section, so section 1 must not
    // include it; every line ends in CR LF, while Message() expects lines without the CR.
    std::string text = "Cabecera sin secci\xF3n\r\n";
    for (int n = 1; n <= kAnalysisMessageSections; ++n) {
        // Sections are counted by the order of their marker lines. The tenth marker has text
        // before its "#", yet it still opens section 10, which the aspect-lines page expects.
        text += n == 10 ? "secci\xF3n #10\r\n" : "#" + std::to_string(n) + "\r\n";
        text += "mensaje " + std::to_string(n) + "\r\n";
        // Section 9, the archetypal page's message, gets a second line so that a section of
        // several lines is read whole.
        if (n == 9)
            text += "segunda l\xEDnea\r\n";
    }
    return text;
}

// The lines that ReadMessageSection(n) yields for MessageFile(): the body of section n with the
// line ends removed.
Lines Message(int n) {
    Lines lines{"mensaje " + std::to_string(n)};
    if (n == 9)
        lines.push_back("segunda l\xEDnea");
    return lines;
}

// test::Remedy is called with only name, indication, primary signature and zodiac, so the
// secondary signature is set on the record afterwards.
RemedyRecord Signed(const std::string& name, const std::string& indication,
                    const std::string& primary, const std::string& secondary,
                    const std::string& zodiac) {
    RemedyRecord record = test::Remedy(name, indication, primary, zodiac);
    record.SignPlanetSecondary = secondary;
    return record;
}

// Three records of "Ruda" (the first stored with trailing blanks) and one of "ruda"; two
// remedies of the North node.
std::vector<RemedyRecord> PanelRemedies() {
    // Four records share the Sun in their primary signature. The first two carry NodoNorte, so the
    // North node panel lists Espino and "Ruda  " with its blanks. "ruda" differs from "Ruda" only
    // in letter case.
    return {Signed("Ruda  ", "Tos", "Sol, NodoNorte", "Luna", "Leo"),
            Signed("Ruda", "Fiebre", "Sol", "Marte", "Leo"),
            Signed("ruda", "Gota", "Sol", "Venus", "Leo"),
            Signed("Ruda", "Acn\xE9", "Sol", "Saturno", "Leo"),
            Signed("Espino", "Insomnio", "Marte, NodoNorte", "", "Aries")};
}

// A plant of three records, then one of another planet.
Lines PlantSource() {
    // Eight header lines, then groups of eight lines each. From the expected details, a group
    // reads: name, code, primary, secondary and zodiacal signature, synthesis, symptom, authors.
    Lines text{"Errore: cabecera", "", "", "", "", "", "#cabecera#", ""};
    const char* const symptoms[] = {"tosse", "febbre", "gotta"};
    const char* const syntheses[] = {"sintesi uno", "sintesi due", "sintesi tre"};
    // Three groups of Ruta share their signatures and differ in synthesis and symptom. The expert
    // panel therefore shows three symptoms in file order and the synthesis of the last group.
    for (int k = 0; k < 3; ++k) {
        const Lines group{"Ruta",  "RUT",        "sole",      "marte",
                          "leone", syntheses[k], symptoms[k], "autori"};
        text.insert(text.end(), group.begin(), group.end());
    }
    // Malva carries venere, not sole, so the Sun's plant list does not include it.
    const Lines other{"Malva", "MAL", "venere", "", "toro", "dolcezza", "tosse", "autori"};
    text.insert(text.end(), other.begin(), other.end());
    return text;
}

class AnalysisSessionTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Called here and again in TearDown, so each test both starts and ends with it done.
        ForgetCorrectionFiles();
        test::WriteCurrentSubject(folder_, test::kRossiMilano);
        folder_.write("Appoggio/Messaggi.txt", MessageFile());
        // GoverAnno.txt is taken from the built program folder as it is, beside the message file
        // that was just written.
        fs::copy(fs::path(EXORVEX_PROGRAM_DIR) / "Appoggio" / "GoverAnno.txt",
                 folder_.path() / "Appoggio" / "GoverAnno.txt");
        test::FurnishFromBuiltProgram(folder_.path());
        // The panel remedies plus one therapy linking Tos to Ruda. Tests that call WriteKnowledge
        // again replace both.
        WriteKnowledge(PanelRemedies(), {test::Therapy("Tos", "Ruda")});

        // The chart is computed once, quietly, and kept in normal_. ExpectNormalChart compares
        // chart_ against this copy after every page that may alter it.
        ClearChartState(chart_);
        LoadOrbSettings(GlobalOrbSettings(), chart_);
        ComputeCurrentChartQuiet(chart_);
        normal_ = chart_;

        // Clicks turn page coordinates into device ones through surface_, so every device point in
        // the tests depends on these two settings; the point ring test uses the same values.
        surface_.PageScale = 10;
        surface_.FontBase = 37;
        // The session is built only after chart_ holds the subject's chart and surface_ is set.
        session_ = NewSession();
    }
    void TearDown() override {
        // Disarms any fault left armed by a failing test, so it cannot fire in the next one.
        fault_seam::Reset();
        ForgetCorrectionFiles();
    }

    void WriteKnowledge(const std::vector<RemedyRecord>& remedies,
                        const std::vector<RepertoryRecord>& therapies) {
        // Both knowledge folders are removed first, so the records written in SetUp do not survive
        // a rewrite. The remedy index and the plant lists are then rebuilt from the new files.
        fs::remove_all(folder_.path() / "OpzioneH");
        fs::remove_all(folder_.path() / "OpzioneS");
        test::MakeKnowledgeFolders();
        WriteAllRecords(kRemedyDatabase, test::Remedies(remedies));
        WriteAllRecords(kRepertory, test::Therapies(therapies));
        RemedyIndexRebuild();
        WriteTextLines(kPlantSource, PlantSource());
        ImportPlantDatabase();
        BuildPlantLists();
    }

    std::unique_ptr<AnalysisSession> NewSession() {
        // The recompute callback is the same quiet computation used in SetUp, so recomputing gives
        // back the values held in normal_.
        return std::make_unique<AnalysisSession>(
            surface_, chart_, [](ChartState& chart) { ComputeCurrentChartQuiet(chart); });
    }

    // The window opened and its first page drawn.
    void Open(AnalysisSession& session) {
        // DrawFirstPage draws the base page, which records the symbol centres that Click later
        // reads from clicks().
        session.Activate();
        session.DrawFirstPage(dc_);
    }

    // A click on the symbol centred there, pressed and released.
    void Click(AnalysisSession& session, const std::optional<LogicalPoint>& centre) {
        // An ASSERT inside a void helper returns only from the helper; the test goes on and its
        // next expectations fail.
        ASSERT_TRUE(centre) << "the symbol is not on the page";
        // Centres are stored in page coordinates, while the mouse handlers take device
        // coordinates.
        const DevicePoint at = surface_.ToDevice(centre->x, centre->y);
        session.MouseDown(dc_, at.x, at.y);
        session.MouseUp(dc_);
    }
    // Points are indexed by number. In the expected texts below, 1 is SOL, 4 VENUS, 5 MARTE, 7
    // SATURNO and 8 NODONORTE.
    void ClickPoint(int point, int times = 1) {
        for (int k = 0; k < times; ++k)
            Click(*session_, session_->clicks().point[static_cast<std::size_t>(point)]);
    }
    void ClickSign(int sign, int times = 1) {
        for (int k = 0; k < times; ++k)
            Click(*session_, session_->clicks().sign[static_cast<std::size_t>(sign)]);
    }

    // Only points 1 to 11 and cusps 1 to 12 are compared; index 0 of each array is not checked.
    void ExpectNormalChart(const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(chart_.HouseSystemName.str(), "CASE_MEDIE");
        EXPECT_EQ(chart_.JulianDay, normal_.JulianDay);
        EXPECT_EQ(chart_.TimeCorrection, normal_.TimeCorrection);
        for (std::size_t p = 1; p <= 11; ++p) {
            EXPECT_EQ(chart_.ChartLongitude[p], normal_.ChartLongitude[p]) << "point " << p;
            EXPECT_EQ(chart_.RetroMark[p].str(), normal_.RetroMark[p].str()) << "point " << p;
        }
        for (std::size_t h = 1; h <= 12; ++h)
            EXPECT_EQ(chart_.HouseCusp[h], normal_.HouseCusp[h]) << "cusp " << h;
    }

    // The scratch folder in which the tests' relative paths, such as the key and message files,
    // are read and written.
    test::ScratchFolder folder_;
    ChartState chart_;
    ChartState normal_; // as computed once from the subject
    DrawingSurface surface_;
    // Records every drawing call as an event, which the tests inspect by kind, text, box and
    // brush.
    RecordingTarget dc_;
    std::unique_ptr<AnalysisSession> session_;
};

// --- Opening --------------------------------------------------------------------------

TEST_F(AnalysisSessionTest, FirstActivationPaintsOnTheSecondTickLaterOnesOnTheFirst) {
    // The cases run in order on the same session. Only the first activation needs two ticks before
    // it paints, and any later activation paints on the first tick.
    const struct {
        int activation;
        std::vector<bool> ticks;
    } cases[] = {
        {1, {false, true}},
        {2, {true}},
        {3, {true}},
    };
    for (const auto& c : cases) {
        session_->Activate();
        for (std::size_t k = 0; k < c.ticks.size(); ++k)
            EXPECT_EQ(session_->FirstPaintTick(), c.ticks[k])
                << "activation " << c.activation << ", tick " << k + 1;
    }
    // A session of its own counts from the start again.
    const std::unique_ptr<AnalysisSession> other = NewSession();
    // A fresh session needs two ticks again, so the count belongs to the session and is not
    // shared.
    other->Activate();
    EXPECT_FALSE(other->FirstPaintTick());
    EXPECT_TRUE(other->FirstPaintTick());
}

TEST_F(AnalysisSessionTest, EveryActivationStartsTheNavigationAgain) {
    Open(*session_);
    EXPECT_EQ(session_->panels().information, Message(1));
    // Mars is clicked twice, then the aspects page and a linked item are chosen and a sign is
    // clicked, so every piece of state that Activate must reset is set first.
    ClickPoint(5, 2);
    session_->PressButton(dc_, AnalysisButton::Aspects);
    session_->ChooseLinkedItem(0);
    ClickSign(2);
    session_->Activate();
    EXPECT_EQ(session_->panels().information, Message(1));
    EXPECT_EQ(session_->selectedPointName(), "Cualquier");
    EXPECT_EQ(session_->selectedSignName(), "Cualquier");
    EXPECT_EQ(session_->selectedPoint(), 0);
    EXPECT_EQ(session_->selectedSign(), 0);
    EXPECT_EQ(session_->linkedItemIndex(), -1);
    EXPECT_FALSE(session_->panels().linksShown);
    // For each step index, the point, sign and button counters of that index are checked together.
    for (std::size_t n = 0; n < kStepCounters; ++n)
        EXPECT_EQ(
            session_->steps().point[n] + session_->steps().sign[n] + session_->steps().button[n], 0)
            << n;
    // The Mars cycle starts at the attribution again.
    session_->DrawFirstPage(dc_);
    // Mars gives message 28, which is also the first click's message for the Sun in
    // SymbolClicksStepThroughTheirViews, so the counters really started again.
    ClickPoint(5);
    EXPECT_EQ(session_->panels().information, Message(28));
    EXPECT_FALSE(session_->panels().memoL1.empty());
}

// --- Command buttons ------------------------------------------------------------------

TEST_F(AnalysisSessionTest, ButtonPagesShowTheirMessagesAndPanels) {
    Open(*session_);
    // The cases run in order: pressing the same button again moves to the next page of that
    // button. Coordinates gives relative and then absolute longitudes; Aspects gives lines, bands
    // and then the grid.
    const struct {
        int button;
        const char* page;
        int message;
        bool listing;
    } cases[] = {
        {AnalysisButton::Coordinates, "relative-longitudes", 2, true},
        {AnalysisButton::Coordinates, "absolute-longitudes", 3, false},
        {AnalysisButton::Aspects, "aspect-lines", 10, true},
        {AnalysisButton::Aspects, "aspect-bands", 24, true},
        {AnalysisButton::Aspects, "aspect-grid", 25, false},
        {AnalysisButton::Archetypal, "archetypal", 9, false},
        {AnalysisButton::Dodecatemoria, "dodecatemoria", 18, true},
        {AnalysisButton::Masters, "masters-hours", 22, false},
        {AnalysisButton::Masters, "masters-year", 23, false},
        {AnalysisButton::Constitution, "elemental-web", 5, false},
    };
    for (const auto& c : cases) {
        session_->PressButton(dc_, c.button);
        EXPECT_EQ(AnalysisPageName(session_->page()), std::string(c.page));
        EXPECT_EQ(session_->panels().information, Message(c.message)) << c.page;
        EXPECT_EQ(session_->panels().listingShown, c.listing) << c.page;
        if (c.listing) {
            EXPECT_FALSE(session_->panels().listing.empty()) << c.page;
        }
        // The dodecatemoria flag is set only while the page last chosen belongs to that button,
        // and any other button clears it.
        EXPECT_EQ(session_->dodecatemoriaShown(), c.button == AnalysisButton::Dodecatemoria);
    }
}

// The sign keys of points 1 … 11 that the key file starts with, for the chart as given.
Lines SignKeyLinesOf(const ChartState& chart) {
    // The longitude is taken as an absolute value before its sign is found, so a negative stored
    // longitude gives the key of its magnitude.
    Lines lines;
    for (int p = 1; p <= 11; ++p)
        lines.push_back(PointKeyCode4(p) +
                        SignKeyCode4(SignOfLongitude(
                            std::fabs(chart.ChartLongitude[static_cast<std::size_t>(p)]))));
    return lines;
}

Lines FirstLines(const Lines& lines, std::size_t count) {
    // The count is capped at the size, so a file shorter than eleven lines gives all its lines and
    // the comparison fails rather than reading past the end.
    return Lines(lines.begin(),
                 lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())));
}

TEST_F(AnalysisSessionTest, PowersPagesLeaveTheNormalChartAndEphemerisOrderKeys) {
    // The ephemeris-order chart is prepared on a copy, so normal_ stays the reference for the
    // chart that must not change.
    ChartState ephemeris = normal_;
    PreparePowersChart(ephemeris);
    const Lines powersKeys = SignKeyLinesOf(ephemeris);
    const Lines chartKeys = SignKeyLinesOf(normal_);
    // Uranus and Neptune stand in other signs than the nodes, so the files tell them apart.
    ASSERT_NE(powersKeys[7], chartKeys[7]);
    ASSERT_NE(powersKeys[8], chartKeys[8]);

    Open(*session_);
    // Right after the first page, the key file holds the chart order.
    EXPECT_EQ(FirstLines(ReadTextLines(kPointKeyFile), 11), chartKeys);
    // Five presses walk the four powers pages and come back to the first one, each with its own
    // message.
    const char* const pages[] = {"powers-longitudes", "powers-lines", "powers-bands", "powers-bars",
                                 "powers-longitudes"};
    const int messages[] = {19, 20, 27, 21, 19};
    for (int k = 0; k < 5; ++k) {
        session_->PressButton(dc_, AnalysisButton::Powers);
        EXPECT_EQ(AnalysisPageName(session_->page()), std::string(pages[k]));
        EXPECT_EQ(session_->panels().information, Message(messages[k]));
        EXPECT_TRUE(session_->powersMode());
        ExpectNormalChart(pages[k]);
        EXPECT_EQ(FirstLines(ReadTextLines(kPointKeyFile), 11), powersKeys) << pages[k];
    }
    // The powers pages draw no click discs and record no centres: the base page's stay.
    // A click is ignored, and the keys stay those of the ephemeris order.
    ClickPoint(1);
    // Point 1 is clicked at the base page's centre, which is still recorded; the key file is not
    // rewritten.
    EXPECT_EQ(FirstLines(ReadTextLines(kPointKeyFile), 11), powersKeys);
    // The next normal base page writes the chart order again.
    session_->PressButton(dc_, AnalysisButton::Antiscia);
    EXPECT_FALSE(session_->powersMode());
    EXPECT_EQ(FirstLines(ReadTextLines(kPointKeyFile), 11), chartKeys);
    ExpectNormalChart("after the antiscia page");
}

TEST_F(AnalysisSessionTest, PowersRunFailingHalfwayStillRestoresTheNormalChart) {
    Open(*session_);
    // FileDum read-only: the scoring cannot write its result files.
    fs::permissions(folder_.path() / "FileDum", fs::perms::owner_write, fs::perm_options::remove);
    // The permission change alone does not guarantee refusal (a superuser, for instance, may still
    // write), so access() is asked and this part runs only when writes are refused.
    const bool refused = ::access((folder_.path() / "FileDum").c_str(), W_OK) != 0;
    if (refused) {
        EXPECT_THROW(session_->PressButton(dc_, AnalysisButton::Powers), InOutError);
        ExpectNormalChart("FileDum read-only");
    }
    // Write permission is restored before the fault loop, whose runs must otherwise succeed.
    fs::permissions(folder_.path() / "FileDum", fs::perms::owner_write, fs::perm_options::add);
    // The same at every write of the run.
    int failures = 0;
    // Step n makes the n-th write of the run fail, with EIO on odd steps and ENOSPC on even ones.
    // The first step whose fault never fires is beyond the run's last write, and it ends the loop.
    for (int step = 1; step < 1000; ++step) {
        fault_seam::Reset();
        fault_seam::Arm(step, fault_seam::Action::Fail, step % 2 ? EIO : ENOSPC);
        bool failed = false;
        try {
            session_->PressButton(dc_, AnalysisButton::Powers);
        } catch (const InOutError&) {
            failed = true;
        }
        // Triggered is read before the Reset that follows.
        const bool reached = fault_seam::Triggered();
        fault_seam::Reset();
        if (!reached)
            break;
        ++failures;
        EXPECT_TRUE(failed) << "step " << step;
        ExpectNormalChart("a failure at step " + std::to_string(step));
    }
    // Each of the run's writes must give a failing step; the message counts five result files and
    // two key files.
    EXPECT_GT(failures, 4) << "the run writes five files and the two key files";
}

// --- Archetypal page ------------------------------------------------------------------

// The planets in the seven-planet cycle of their rulers, none in dignity or debility:
// Sun in Cancer, Moon in Gemini, Mercury in Taurus, Venus in Sagittarius, Mars in Leo,
// Jupiter in Aquarius, Saturn in Scorpio.
void MakeEveryPlanetPeregrine(ChartState& chart) {
    // Signs are numbered from 1, and each planet is placed at the middle of its sign. For example,
    // the Sun in sign 4 gets 30 × 3 + 15 = 105. Points beyond 7 keep the values from normal_.
    const int signs[] = {4, 3, 2, 9, 5, 11, 8};
    for (std::size_t p = 1; p <= 7; ++p)
        chart.ChartLongitude[p] = 30.0L * (signs[p - 1] - 1) + 15;
}

std::vector<std::string> TextsAfter(const RecordingTarget& dc, const std::string& title) {
    // Collects the non-empty texts drawn after the first text equal to title, excluding the title
    // itself, because seen is set only after the check.
    std::vector<std::string> texts;
    bool seen = false;
    for (const Event& e : dc.events) {
        if (e.kind != "text")
            continue;
        if (seen && !e.text.empty())
            texts.push_back(e.text);
        seen = seen || e.text == title;
    }
    return texts;
}

TEST_F(AnalysisSessionTest, ArchetypalPageOfAChartWithoutDignitiesShowsOnlyTheMessage) {
    const struct {
        const char* chart;
        bool peregrine;
    } cases[] = {{"every planet peregrine", true}, {"Rossi Mario", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        // chart_ is reset in every case, so the peregrine placement does not leak into the second
        // case. A new session then draws from the chart as it now stands.
        chart_ = normal_;
        if (c.peregrine)
            MakeEveryPlanetPeregrine(chart_);
        const std::unique_ptr<AnalysisSession> session = NewSession();
        Open(*session);
        // The events are cleared so that TextsAfter and the later searches see only the archetypal
        // page.
        dc_.events.clear();
        session->PressButton(dc_, AnalysisButton::Archetypal);
        const std::vector<std::string> texts = TextsAfter(dc_, "ESTRUCTURA ARQUETIPAL ");
        int recorded = 0;
        for (const auto& centre : session->clicks().structure)
            recorded += centre ? 1 : 0;
        if (c.peregrine) {
            EXPECT_EQ(texts, std::vector<std::string>{NoStructureMessage()});
            // If the message is drawn more than once, the last drawing is kept.
            std::optional<Event> message;
            for (const Event& e : dc_.ofKind("text"))
                if (e.text == NoStructureMessage())
                    message = e;
            ASSERT_TRUE(message);
            // The message box's top-left corner must fall at the device point of page position
            // (65, 118).
            EXPECT_EQ((DevicePoint{message->box.left, message->box.top}),
                      surface_.ToDevice(65, 118));
            EXPECT_EQ(recorded, 0);
            continue;
        }
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), NoStructureMessage()) == texts.end());
        EXPECT_GT(recorded, 0);
        // Each recorded planet centre is the centre of a glyph drawn on the page.
        for (std::size_t p = 1; p <= 7; ++p) {
            const std::optional<LogicalPoint>& centre = session->clicks().structure[p];
            if (!centre)
                continue;
            const DevicePoint at = surface_.ToDevice(centre->x, centre->y);
            bool drawn = false;
            // A tolerance of one device unit allows for rounding when halving the box bounds.
            for (const Event& e : dc_.ofKind("picture"))
                drawn = drawn || (std::abs((e.box.left + e.box.right) / 2 - at.x) <= 1 &&
                                  std::abs((e.box.top + e.box.bottom) / 2 - at.y) <= 1);
            EXPECT_TRUE(drawn) << "planet " << p;
        }
        // Another button clears them.
        session->PressButton(dc_, AnalysisButton::Coordinates);
        // Changing page clears every recorded structure centre, not only those of the planets that
        // had one.
        for (const auto& centre : session->clicks().structure)
            EXPECT_FALSE(centre);
    }
}

// --- The point ring -------------------------------------------------------------------

// The angle of a page point seen from the wheel's centre, as the wheel counts it.
long double AngleOf(LogicalPoint p) {
    // The angle of the vector from the point to the centre (100, 100), moved into [0, 360). For
    // example, (100, 160) gives atan2(-60, 0), which is -90, so the result is 270.
    const long double degrees = std::atan2(100 - p.y, 100 - p.x) * 180 / std::acos(-1.0L);
    return degrees < 0 ? degrees + 360 : degrees;
}

bool HasLine(const RecordingTarget& dc, DevicePoint from, DevicePoint to) {
    // A pointer is a "move" event followed at once by a "line" event. The from and to points are
    // the top-left corners of their boxes, compared exactly.
    for (std::size_t k = 0; k + 1 < dc.events.size(); ++k) {
        const Event& move = dc.events[k];
        const Event& line = dc.events[k + 1];
        if (move.kind == "move" && line.kind == "line" &&
            (DevicePoint{move.box.left, move.box.top}) == from &&
            (DevicePoint{line.box.left, line.box.top}) == to)
            return true;
    }
    return false;
}

TEST(AnalysisPointRing, TwoGlyphsAtOneLongitudeStandEightDegreesApartBothPointingThere) {
    // A test without the fixture: the ring is drawn straight onto a surface whose active window is
    // the recording target.
    DrawingSurface surface;
    surface.PageScale = 10;
    surface.FontBase = 37;
    RecordingTarget dc;
    surface.ActiveChartWindow = &dc;
    PointRing ring;
    // Two entries share longitude 100; the other two stand alone. The expected angles put 250 at
    // 120 and 40 at 330: 150 degrees past 100, and 60 degrees before it, in the opposite direction
    // from 270.
    ring.longitude = {100, 100, 250, 40};
    ring.mark = {" ", " ", " ", " "};
    ring.symbol = {1, 2, 3, 4};
    ring.size = 7;
    ring.outer = 65;
    ring.inner = 50;
    ring.reference = 10; // the Ascendant: 100° lies at the wheel angle 270°
    // One slot per entry, at 1 to 4; slot 5 must stay empty, since only four entries are drawn.
    std::array<std::optional<LogicalPoint>, 12> centres{};
    DrawPointRing(surface, dc, ring, &centres);

    const LogicalPoint centre{100, 100};
    const std::vector<float> theta = {270, 270, 120, 330};
    // The expected glyph angles come from the same spreading with an 8-degree gap. They are placed
    // at radius 57.5, halfway between the outer 65 and the inner 50.
    const std::vector<float> phi = SpreadAngles(theta, 8);
    ASSERT_TRUE(centres[1] && centres[2] && centres[3] && centres[4]);
    EXPECT_FALSE(centres[5]);
    const long double a1 = AngleOf(*centres[1]);
    const long double a2 = AngleOf(*centres[2]);
    EXPECT_NEAR(static_cast<double>(a2 - a1), 8, 1e-3) << "the second 8° further";
    EXPECT_NEAR(static_cast<double>((a1 + a2) / 2), 270, 1e-3) << "the pair centred on 270°";
    EXPECT_NEAR(static_cast<double>(AngleOf(*centres[3])), 120, 1e-3) << "alone: not moved";
    for (std::size_t i = 0; i < 4; ++i) {
        const LogicalPoint glyph = WheelAnglePoint(phi[i], 57.5L, centre);
        EXPECT_NEAR(static_cast<double>(centres[i + 1]->x), static_cast<double>(glyph.x), 1e-6);
        EXPECT_NEAR(static_cast<double>(centres[i + 1]->y), static_cast<double>(glyph.y), 1e-6);
    }
    // Both pointers of both glyphs start on the true position of 100°, on the outer and on
    // the inner circle, and end beside their own glyph (radii 57.5 ± 4.5).
    const auto device = [&](long double angle, long double radius) {
        const LogicalPoint p = WheelAnglePoint(angle, radius, centre);
        return surface.ToDevice(p.x, p.y);
    };
    for (std::size_t i = 0; i < 2; ++i) {
        // Each pointer starts at the true angle 270 and ends at the glyph's spread angle, at 57.5
        // + 4.5 = 62 outside and 57.5 − 4.5 = 53 inside.
        EXPECT_TRUE(HasLine(dc, device(270, 65), device(phi[i], 62))) << "outer pointer " << i;
        EXPECT_TRUE(HasLine(dc, device(270, 50), device(phi[i], 53))) << "inner pointer " << i;
    }
    // Both glyphs moved off 270, so no pointer may end at the true angle itself.
    EXPECT_FALSE(HasLine(dc, device(270, 65), device(270, 62)));
}

// --- Plant panel ----------------------------------------------------------------------

TEST_F(AnalysisSessionTest, NorthNodeOpensAnEmptyPanelOnlyInExpertMode) {
    // In expert mode the North node has no plants, so the panel opens with no label, no names and
    // no prompt. In remedy mode it lists the two NodoNorte records, Espino before "Ruda  " and not
    // in file order.
    const struct {
        bool expert;
        const char* label;
        Lines names;
        const char* prompt;
    } cases[] = {
        {true, "", {}, ""},
        {false, "Remedies in association con NODONORTE", {"Espino", "Ruda  "}, "REMEDIO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expert ? "expert" : "remedies");
        session_->setExpertMode(c.expert);
        Open(*session_);
        // The first click on a point shows its information without the panel; only the second
        // click opens it.
        ClickPoint(8);
        EXPECT_FALSE(session_->panels().linksShown);
        ClickPoint(8);
        EXPECT_EQ(session_->panels().information, Message(29));
        EXPECT_TRUE(session_->panels().linksShown);
        EXPECT_EQ(session_->panels().linksLabel, c.label);
        EXPECT_EQ(session_->panels().linkedNames, c.names);
        EXPECT_EQ(session_->panels().linksPrompt, c.prompt);
        EXPECT_FALSE(session_->panels().glyphShown) << "the nodes have no glyph in the panel";
        // The down arrow shows the first entry, or nothing on an empty panel.
        session_->NextLinkedItem();
        EXPECT_EQ(session_->linkedItemIndex(), c.names.empty() ? -1 : 0);
    }
}

std::size_t IndexOf(const Lines& lines, const std::string& name) {
    // When the name is absent, the expectation fails but the size is still returned. Choosing that
    // index is then ignored, as choosing entry 200 of 200 is in the arrow test.
    const auto at = std::find(lines.begin(), lines.end(), name);
    EXPECT_NE(at, lines.end()) << name;
    return static_cast<std::size_t>(at - lines.begin());
}

TEST_F(AnalysisSessionTest, PlantAndRemedyWithThreeRecords) {
    // The symptom list starts with a heading and the entry's name, followed by one line per
    // symptom or indication.
    const struct {
        bool expert;
        const char* entry;
        Lines symptoms;
        Lines details;
    } cases[] = {
        // Every matching record's symptom in file order, the last record's details.
        {true,
         "Ruta",
         {"S\xCDNTOMAS TRATABLES con ", "Ruta", "tosse", "febbre", "gotta"},
         {"PLANTA: Ruta", "SIGNATURA PRIMARIA: sole", "SIGNATURA SECUNDARIA: marte",
          "SIGNATURA ZODIACAL: leone", "S\xCDNTESIS PS\xCDQUICA: sintesi tre"}},
        // The indications sorted, the first record's signatures; the name stored with
        // trailing blanks matches, "ruda" does not.
        {false,
         "Ruda",
         {"S\xCDNTOMAS TRATABLES con ", "Ruda", "Acn\xE9", "Fiebre", "Tos"},
         {"REMEDIO: Ruda  ", "SIGNATURA PRIMARIA: Sol, NodoNorte", "SIGNATURA SECUNDARIA: Luna",
          "SIGNATURA ZODIACAL: Leo"}},
        // Letter case is not blanks.
        {false,
         "ruda",
         {"S\xCDNTOMAS TRATABLES con ", "ruda", "Gota"},
         {"REMEDIO: ruda", "SIGNATURA PRIMARIA: Sol", "SIGNATURA SECUNDARIA: Venus",
          "SIGNATURA ZODIACAL: Leo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        session_->setExpertMode(c.expert);
        Open(*session_);
        // Two clicks on the Sun open its panel. Expert mode lists plants; otherwise it lists
        // remedies.
        ClickPoint(1, 2);
        ASSERT_TRUE(session_->panels().linksShown);
        EXPECT_EQ(session_->panels().linksLabel,
                  c.expert ? "PIANTE associate con SOL" : "Remedies in association con SOL");
        EXPECT_EQ(session_->panels().linksPrompt, c.expert ? "PIANTE" : "REMEDIO");
        EXPECT_TRUE(session_->panels().symptoms.empty());
        const std::size_t index = IndexOf(session_->panels().linkedNames, c.entry);
        // Choosing an entry puts its name in the prompt and fills the symptoms and details.
        session_->ChooseLinkedItem(static_cast<int>(index));
        EXPECT_EQ(session_->panels().symptoms, c.symptoms);
        EXPECT_EQ(session_->panels().details, c.details);
        EXPECT_EQ(session_->panels().linksPrompt, c.entry);
        EXPECT_EQ(session_->linkedItemIndex(), static_cast<int>(index));
    }
}

TEST_F(AnalysisSessionTest, ArrowsWalkTwoHundredEntriesWithAWholeIndex) {
    std::vector<RemedyRecord> remedies;
    Lines names;
    // Numbers are padded to three digits so that name order equals number order: 7 gives "Luna
    // 007", 42 gives "Luna 042" and 150 gives "Luna 150".
    for (int k = 0; k < 200; ++k) {
        const std::string name = "Luna " +
                                 std::string(k < 10    ? "00"
                                             : k < 100 ? "0"
                                                       : "") +
                                 std::to_string(k);
        remedies.push_back(Signed(name, "Indicaci\xF3n " + std::to_string(k), "Luna", "", "Leo"));
        names.push_back(name);
    }
    // No therapies at all: the panel's indications come from the remedy records alone.
    WriteKnowledge(remedies, {});
    Open(*session_);
    // Point 2, clicked twice, opens the panel of the 200 remedies with Luna as their primary
    // signature.
    ClickPoint(2, 2);
    ASSERT_EQ(session_->panels().linkedNames, names);
    EXPECT_EQ(session_->panels().linksPrompt, "REMEDIO");

    // Right after the opening the up arrow finds no entry before the first.
    session_->PreviousLinkedItem();
    EXPECT_EQ(session_->linkedItemIndex(), -1);
    EXPECT_EQ(session_->panels().linksPrompt, "REMEDIO");
    EXPECT_TRUE(session_->panels().symptoms.empty());

    // The steps run in order, each starting from the index the previous one left. Down 127 more
    // gives 0 + 127 = 127, one more gives 128, and 71 more gives 199. Beyond either end the index
    // stays put, and an out-of-range choice changes nothing.
    const struct {
        const char* what;
        void (*use)(AnalysisSession&);
        int index;
    } steps[] = {
        {"down from the opening", [](AnalysisSession& s) { s.NextLinkedItem(); }, 0},
        {"down 127 more",
         [](AnalysisSession& s) {
             for (int k = 0; k < 127; ++k)
                 s.NextLinkedItem();
         },
         127},
        {"down past 127", [](AnalysisSession& s) { s.NextLinkedItem(); }, 128},
        {"down to the last",
         [](AnalysisSession& s) {
             for (int k = 0; k < 71; ++k)
                 s.NextLinkedItem();
         },
         199},
        {"down at the last", [](AnalysisSession& s) { s.NextLinkedItem(); }, 199},
        {"entry 150 chosen", [](AnalysisSession& s) { s.ChooseLinkedItem(150); }, 150},
        {"down from 150", [](AnalysisSession& s) { s.NextLinkedItem(); }, 151},
        {"up", [](AnalysisSession& s) { s.PreviousLinkedItem(); }, 150},
        {"up again", [](AnalysisSession& s) { s.PreviousLinkedItem(); }, 149},
        {"no entry 200", [](AnalysisSession& s) { s.ChooseLinkedItem(200); }, 149},
        {"entry 0 chosen", [](AnalysisSession& s) { s.ChooseLinkedItem(0); }, 0},
        {"up at the first", [](AnalysisSession& s) { s.PreviousLinkedItem(); }, 0},
    };
    for (const auto& step : steps) {
        step.use(*session_);
        const auto index = static_cast<std::size_t>(step.index);
        EXPECT_EQ(session_->linkedItemIndex(), step.index) << step.what;
        EXPECT_EQ(session_->panels().linksPrompt, names[index]) << step.what;
        ASSERT_EQ(session_->panels().symptoms.size(), 3u) << step.what;
        EXPECT_EQ(session_->panels().symptoms[2], "Indicaci\xF3n " + std::to_string(step.index))
            << step.what;
    }
}

// --- Signature search -----------------------------------------------------------------

TEST_F(AnalysisSessionTest, SignatureSearchByTheClickedPlanetAndSign) {
    // The repertory maps each remedy to its pathology: Malva to Tos, Ruda to Gota, Espino to
    // Fiebre and Abedul to Acné. "Sol-Marte" must still count as Mars, and Malva's second zodiac
    // sign as Libra.
    WriteKnowledge({Signed("Ruda", "Tos", "Sol-Marte", "", "Aries"),
                    Signed("Malva", "Tos", "Venus", "Marte", "Libra, Tauro"),
                    Signed("Abedul", "Tos", "Venus", "", "Libra"),
                    Signed("Ruda", "Tos", "Luna", "", "C\xE1ncer"),
                    Signed("Espino", "Tos", "Marte", "", "Aries")},
                   {test::Therapy("Tos", "Malva"), test::Therapy("Gota", "Ruda"),
                    test::Therapy("Fiebre", "Espino"), test::Therapy("Acn\xE9", "Abedul")});
    const struct {
        const char* what;
        int point, sign; // clicked in this order; 0 for none
        const char* heading;
        Lines remedies;
        Lines pathologies;
    } cases[] = {
        {"nothing clicked",
         0,
         0,
         "con Signatura Cualquier/Cualquier",
         {"Abedul", "Espino", "Malva", "Ruda"},
         {"Acn\xE9", "Fiebre", "Gota", "Tos"}},
        {"Mars",
         5,
         0,
         "con Signatura MARTE/Cualquier",
         {"Espino", "Malva", "Ruda"},
         {"Fiebre", "Gota", "Tos"}},
        {"Mars, then Aries",
         5,
         1,
         "con Signatura MARTE/ARIES",
         {"Espino", "Ruda"},
         {"Fiebre", "Gota"}},
        {"Libra", 0, 7, "con Signatura Cualquier/LIBRA", {"Abedul", "Malva"}, {"Acn\xE9", "Tos"}},
        {"Venus, then Libra",
         4,
         7,
         "con Signatura VENUS/LIBRA",
         {"Abedul", "Malva"},
         {"Acn\xE9", "Tos"}},
        {"Saturn", 7, 0, "con Signatura SATURNO/Cualquier", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening again resets the selection, so each case's clicks start from
        // "Cualquier/Cualquier".
        Open(*session_);
        if (c.point != 0)
            ClickPoint(c.point);
        if (c.sign != 0)
            ClickSign(c.sign);
        session_->SearchSignature();
        const AnalysisPanels& p = session_->panels();
        EXPECT_TRUE(p.searchShown);
        EXPECT_EQ(p.searchHeading, c.heading);
        EXPECT_EQ(p.searchRemedies, c.remedies);
        EXPECT_EQ(p.searchPathologies, c.pathologies);
        EXPECT_EQ(p.searchInformation, Message(34));
        // Closing the search hides it and also empties its lists.
        session_->CloseSearch(dc_);
        EXPECT_FALSE(session_->panels().searchShown);
        EXPECT_TRUE(session_->panels().searchRemedies.empty());
    }
}

// --- Message sections -----------------------------------------------------------------

TEST(MessageSections, SectionsBetweenTheMarkerLines) {
    test::ScratchFolder folder;
    // The markers are "#1", "fin #", "##" and "#4", so they are sections 1 to 4. Section 1 keeps
    // its inner blank line, and the text before "#1" belongs to none.
    folder.write("Appoggio/Messaggi.txt", "antes\r\n#1\r\nuno\r\n\r\nuno bis\r\nfin #\r\n"
                                          "dos\r\n##\r\n#4\r\ncuatro\r\n");
    const struct {
        int n;
        Lines lines;
    } cases[] = {
        {0, {}},         {1, {"uno", "", "uno bis"}},
        {2, {"dos"}},    // a "#" anywhere makes the line a marker
        {3, {}},         // two markers in a row
        {4, {"cuatro"}}, // up to the end of the file
        {5, {}},         // beyond the last marker
        {34, {}},        //
        {-1, {}},        //
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadMessageSection(c.n), c.lines) << c.n;
}

// The file being absent raises an error both with no Appoggio folder and with an empty one,
// whatever section is asked for.
TEST(MessageSections, AMissingFileRaises) {
    test::ScratchFolder folder;
    EXPECT_THROW(ReadMessageSection(1), InOutError);
    fs::create_directory(folder.path() / "Appoggio");
    EXPECT_THROW(ReadMessageSection(3), InOutError);
}

TEST_F(AnalysisSessionTest, AMissingMessageFileStopsTheButtonButNotTheWindow) {
    Open(*session_);
    fs::remove(folder_.path() / "Appoggio" / "Messaggi.txt");
    // The failing press raises an error. Once the file is back, the next button works in the same
    // session, and Aspects shows its first message.
    EXPECT_THROW(session_->PressButton(dc_, AnalysisButton::Coordinates), InOutError);
    folder_.write("Appoggio/Messaggi.txt", MessageFile());
    session_->PressButton(dc_, AnalysisButton::Aspects);
    EXPECT_EQ(session_->panels().information, Message(10));
}

// --- Clicks ---------------------------------------------------------------------------

TEST_F(AnalysisSessionTest, ClicksWhileThePowersPagesAreShownDoNothing) {
    Open(*session_);
    ClickPoint(1);
    // The powers page records no centres, so the base page's centres are still there; the clicks
    // below hit where the symbols stood.
    session_->PressButton(dc_, AnalysisButton::Powers);
    const AnalysisPanels panels = session_->panels();
    const StepCounters steps = session_->steps();
    const std::string keys = folder_.read(kPointKeys);
    dc_.events.clear();
    for (const int point : {1, 4, 8}) {
        const std::optional<LogicalPoint>& centre =
            session_->clicks().point[static_cast<std::size_t>(point)];
        ASSERT_TRUE(centre);
        const DevicePoint at = surface_.ToDevice(centre->x, centre->y);
        session_->MouseDown(dc_, at.x, at.y);
        session_->MouseUp(dc_);
    }
    ClickSign(6);
    // Nothing is drawn, the selection is still the Sun's, and the panels, counters and key file
    // are all as they were before the clicks.
    EXPECT_TRUE(dc_.events.empty()) << "nothing drawn";
    EXPECT_EQ(session_->selectedPoint(), 1) << "as the Sun's click left it";
    EXPECT_EQ(session_->selectedSign(), 0);
    EXPECT_EQ(session_->selectedPointName(), "SOL");
    EXPECT_EQ(session_->panels().information, panels.information);
    EXPECT_EQ(session_->panels().memoL1, panels.memoL1);
    EXPECT_EQ(session_->panels().linksShown, panels.linksShown);
    EXPECT_EQ(session_->steps().point, steps.point);
    EXPECT_EQ(session_->steps().sign, steps.sign);
    EXPECT_EQ(session_->steps().button, steps.button);
    EXPECT_EQ(folder_.read(kPointKeys), keys);
}

TEST_F(AnalysisSessionTest, AClickOnNothingClearsOnlyTheSpecificTexts) {
    Open(*session_);
    ClickPoint(1);
    ASSERT_FALSE(session_->panels().memoL1.empty());
    ASSERT_FALSE(session_->panels().memoL2.empty());
    const Lines general = session_->panels().memoL2;
    const std::size_t events = dc_.events.size();
    // Device point (1, 1) lies on no symbol.
    session_->MouseDown(dc_, 1, 1);
    session_->MouseUp(dc_);
    // Only the specific memo is cleared: the general memo and the information stay, and the
    // selection goes back to 0.
    EXPECT_TRUE(session_->panels().memoL1.empty());
    EXPECT_EQ(session_->panels().memoL2, general);
    EXPECT_EQ(session_->panels().information, Message(28));
    EXPECT_EQ(session_->selectedPoint(), 0);
    EXPECT_EQ(dc_.events.size(), events) << "no disc drawn";
    // The Sun's cycle goes on: the click on nothing moved no counter.
    ClickPoint(1);
    EXPECT_EQ(session_->panels().information, Message(29));
    EXPECT_TRUE(session_->panels().linksShown);
}

TEST_F(AnalysisSessionTest, SymbolClicksStepThroughTheirViews) {
    Open(*session_);
    // The cases run in order. The Sun's five clicks give 28, 29, 28, 30, 28; Leo gives 31 and then
    // 32. Saturn's first click is 28 again. The Ascendant has no glyph and repeats 28 without
    // opening the panel.
    const struct {
        const char* what;
        bool sign;
        int n;
        int message;
        bool links;
        const char* glyph; // none for no glyph
    } clicks[] = {
        {"the Sun", false, 1, 28, false, "Simboli\\PiaX01.emf"},
        {"the Sun again", false, 1, 29, true, "Simboli\\PiaX01.emf"},
        {"the Sun a third time", false, 1, 28, false, "Simboli\\PiaX01.emf"},
        {"the Sun a fourth time", false, 1, 30, false, "Simboli\\PiaX01.emf"},
        {"the Sun a fifth time", false, 1, 28, false, "Simboli\\PiaX01.emf"},
        {"Leo", true, 5, 31, false, "Zodiaco\\SegM05.emf"},
        {"Leo again", true, 5, 32, true, "Zodiaco\\SegM05.emf"},
        {"Saturn", false, 7, 28, false, "Simboli\\PiaX07.emf"},
        {"the Ascendant", false, 10, 28, false, nullptr},
        {"the Ascendant again", false, 10, 28, false, nullptr},
    };
    for (const auto& c : clicks) {
        if (c.sign)
            ClickSign(c.n);
        else
            ClickPoint(c.n);
        const AnalysisPanels& p = session_->panels();
        EXPECT_EQ(p.information, Message(c.message)) << c.what;
        EXPECT_EQ(p.linksShown, c.links) << c.what;
        EXPECT_EQ(p.glyphShown, c.glyph != nullptr) << c.what;
        if (c.glyph) {
            EXPECT_EQ(p.glyphFile, c.glyph) << c.what;
        }
        EXPECT_EQ(session_->page(), AnalysisPage::Base) << c.what;
        // Choosing a sign clears the point, and choosing a point clears the sign.
        EXPECT_EQ(session_->selectedSign(), c.sign ? c.n : 0) << c.what;
        EXPECT_EQ(session_->selectedPoint(), c.sign ? 0 : c.n) << c.what;
    }
    // The held disc is red while the button is down and back after.
    dc_.events.clear();
    const std::optional<LogicalPoint> sun = session_->clicks().point[1];
    ASSERT_TRUE(sun);
    const DevicePoint at = surface_.ToDevice(sun->x, sun->y);
    // While the button is held, the Sun's disc is drawn with the red brush. The release draws it
    // again with the disc colour, and the check looks at the last ellipse each time.
    session_->MouseDown(dc_, at.x, at.y);
    ASSERT_FALSE(dc_.ofKind("ellipse").empty());
    EXPECT_EQ(dc_.ofKind("ellipse").back().brush, kPageRed);
    session_->MouseUp(dc_);
    EXPECT_EQ(dc_.ofKind("ellipse").back().brush, kDiscColour);
}

// --- Writes that fail -----------------------------------------------------------------

// Every file is as it was before the use or as the use leaves it.
void ExpectEachFileOldOrNew(const test::Snapshot& before, const test::Snapshot& left,
                            const test::Snapshot& after, int step) {
    // Checks every name that appears in any of the three snapshots. An absent file counts as
    // nullopt, so a file absent both before and after must still be absent.
    std::set<std::string> names;
    for (const auto* snapshot : {&before, &left, &after})
        for (const auto& [name, bytes] : *snapshot)
            names.insert(name);
    const auto of = [](const test::Snapshot& s, const std::string& name) {
        const auto at = s.find(name);
        return at == s.end() ? std::optional<std::string>() : at->second;
    };
    for (const std::string& name : names)
        EXPECT_TRUE(of(left, name) == of(before, name) || of(left, name) == of(after, name))
            << name << " is neither old nor new after a failure at step " << step;
}

TEST_F(AnalysisSessionTest, EveryUseThatWritesFilesFailedAtEachWrite) {
    using Use = std::function<void(AnalysisSessionTest&, AnalysisSession&)>;
    // prepare brings the session to the moment of the use, which is the call that is made to fail.
    // page and message describe the result of the use when it runs cleanly.
    const struct {
        const char* what;
        Use prepare;
        Use use;
        AnalysisPage page;
        int message;
    } cases[] = {
        {"the first page", [](AnalysisSessionTest&, AnalysisSession&) {},
         [](AnalysisSessionTest& t, AnalysisSession& s) { s.DrawFirstPage(t.dc_); },
         AnalysisPage::Base, 1},
        {"the coordinates button", [](AnalysisSessionTest&, AnalysisSession&) {},
         [](AnalysisSessionTest& t, AnalysisSession& s) {
             s.PressButton(t.dc_, AnalysisButton::Coordinates);
         },
         AnalysisPage::RelativeLongitudes, 2},
        {"the aspects button a second time",
         [](AnalysisSessionTest& t, AnalysisSession& s) {
             s.PressButton(t.dc_, AnalysisButton::Aspects);
         },
         [](AnalysisSessionTest& t, AnalysisSession& s) {
             s.PressButton(t.dc_, AnalysisButton::Aspects);
         },
         AnalysisPage::AspectBands, 24},
        {"the powers button", [](AnalysisSessionTest&, AnalysisSession&) {},
         [](AnalysisSessionTest& t, AnalysisSession& s) {
             s.PressButton(t.dc_, AnalysisButton::Powers);
         },
         AnalysisPage::PowersLongitudes, 19},
        {"the antiscia of the Sun",
         [](AnalysisSessionTest& t, AnalysisSession& s) {
             // Three prior clicks, so the use is the Sun's fourth click, which gives message 30 as
             // in the click cycle test; Leo's fourth click gives 33.
             for (int k = 0; k < 3; ++k)
                 t.Click(s, s.clicks().point[1]);
         },
         [](AnalysisSessionTest& t, AnalysisSession& s) { t.Click(s, s.clicks().point[1]); },
         AnalysisPage::Base, 30},
        {"the antiscia of Leo",
         [](AnalysisSessionTest& t, AnalysisSession& s) {
             for (int k = 0; k < 3; ++k)
                 t.Click(s, s.clicks().sign[5]);
         },
         [](AnalysisSessionTest& t, AnalysisSession& s) { t.Click(s, s.clicks().sign[5]); },
         AnalysisPage::Base, 33},
        {"the search closed", [](AnalysisSessionTest&, AnalysisSession& s) { s.SearchSignature(); },
         [](AnalysisSessionTest& t, AnalysisSession& s) { s.CloseSearch(t.dc_); },
         AnalysisPage::Base, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A session brought to the use, and key files of some other drawing.
        const auto start = [&] {
            std::unique_ptr<AnalysisSession> session = NewSession();
            Open(*session);
            c.prepare(*this, *session);
            folder_.write(kPointKeys, "SoleAcqu\r\n");
            folder_.write(kSignKeys, "ArAnPes\r\n");
            return session;
        };
        test::Snapshot before, after;
        {
            std::unique_ptr<AnalysisSession> session = start();
            before = test::Take(folder_.path());
            c.use(*this, *session);
            after = test::Take(folder_.path());
        }
        // The use must rewrite the point key file; otherwise the old-or-new check could pass
        // without testing anything.
        ASSERT_NE(before.at(kPointKeys), after.at(kPointKeys));
        int failures = 0;
        for (int step = 1; step < 1000; ++step) {
            // The folder goes back to its state before the use. start() then writes the same key
            // contents as before, so the snapshots still match.
            test::PutBack(folder_.path(), before);
            std::unique_ptr<AnalysisSession> session = start();
            fault_seam::Reset();
            // Step n fails the n-th write, with EIO on odd steps and ENOSPC on even ones.
            fault_seam::Arm(step, fault_seam::Action::Fail, step % 2 ? EIO : ENOSPC);
            bool failed = false;
            try {
                c.use(*this, *session);
            } catch (const InOutError&) {
                failed = true;
            }
            const bool reached = fault_seam::Triggered();
            fault_seam::Reset();
            // A fault that never fired lies beyond the last write, so the use must have succeeded
            // and the loop ends.
            if (!reached) {
                EXPECT_FALSE(failed);
                break;
            }
            ++failures;
            EXPECT_TRUE(failed) << "a failure at step " << step << " reported as success";
            // Each file must be either as it was before the use or as a clean use leaves it. The
            // chart must also be the normal one.
            ExpectEachFileOldOrNew(before, test::Take(folder_.path()), after, step);
            ExpectNormalChart("a failure at step " + std::to_string(step));
            // Used again without a failure, the session does what the use does from the
            // start: the same page and message, the same files.
            EXPECT_NO_THROW(c.use(*this, *session)) << "step " << step;
            EXPECT_EQ(AnalysisPageName(session->page()), std::string(AnalysisPageName(c.page)))
                << "step " << step;
            EXPECT_EQ(session->panels().information, Message(c.message)) << "step " << step;
            const test::Snapshot again = test::Take(folder_.path());
            EXPECT_TRUE(again == after) << "step " << step << ":" << test::Difference(after, again);
        }
        // Each of the two key files gives at least one failing step.
        EXPECT_GE(failures, 2) << "both key files are written";
    }
}

} // namespace
} // namespace exo
