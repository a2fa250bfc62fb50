#include "graphics/AnalysisSession.h"

#include "analysis/Aspects.h"
#include "analysis/Dignities.h"
#include "analysis/Divisions.h"
#include "analysis/PlacementKeys.h"
#include "astro/PlanetaryHours.h"
#include "astro/TextHelpers.h"
#include "graphics/AnalysisPages.h"
#include "platform/TextFile.h"
#include "remedies/ChartLinks.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RecordTable.h"
#include "remedies/RemedyIndex.h"
#include "remedies/RemedySearches.h"

#include <cmath>

namespace exo {

namespace {

constexpr const char* kAnyName = "Cualquier";

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// The canvas is the active chart window while a page is drawn on it.
class AnalysisCanvas {
  public:
    AnalysisCanvas(DrawingSurface& surface, DrawingTarget& dc)
        : surface_(surface), window_(surface.ActiveChartWindow),
          analysis_(surface.AnalysisChartActive), natal_(surface.NatalChartActive) {
        surface.ActiveChartWindow = &dc;
        surface.AnalysisChartActive = true;
        surface.NatalChartActive = false;
    }
    ~AnalysisCanvas() {
        surface_.ActiveChartWindow = window_;
        surface_.AnalysisChartActive = analysis_;
        surface_.NatalChartActive = natal_;
    }
    AnalysisCanvas(const AnalysisCanvas&) = delete;
    AnalysisCanvas& operator=(const AnalysisCanvas&) = delete;

  private:
    DrawingSurface& surface_;
    DrawingTarget* window_;
    bool analysis_;
    bool natal_;
};

} // namespace

std::vector<std::string> ReadMessageSection(int n) {
    const std::vector<std::string> lines = ReadTextLines(kAnalysisMessageFile);
    std::vector<std::string> section;
    if (n <= 0)
        return section;
    int markers = 0;
    for (const std::string& line : lines) {
        if (line.find('#') != std::string::npos) {
            if (markers == n)
                break;
            ++markers;
            continue;
        }
        if (markers == n)
            section.push_back(line);
    }
    return section;
}

AnalysisSession::AnalysisSession(DrawingSurface& surface, ChartState& chart,
                                 ChartRecompute recompute)
    : surface_(surface), chart_(chart), recompute_(std::move(recompute)),
      selectedPointName_(kAnyName), selectedSignName_(kAnyName) {}

void AnalysisSession::Activate() {
    surface_.Zoom = 1.0L;
    surface_.OffsetX = surface_.OffsetY = 0;
    selectedPoint_ = selectedSign_ = 0;
    selectedPointName_ = selectedSignName_ = kAnyName;
    panels_ = AnalysisPanels{};
    dodecaPageShown_ = false;
    powersMode_ = false;
    linkedItemIndex_ = -1;
    steps_.Clear();
    page_ = AnalysisPage::Base;
    ComputePlanetaryHour(chart_);
    showMessage(1);
}

bool AnalysisSession::FirstPaintTick() {
    if (firstPaintTicks_ == 1)
        return true;
    ++firstPaintTicks_;
    return false;
}

void AnalysisSession::showMessage(int section) {
    panels_.information = ReadMessageSection(section);
}

void AnalysisSession::showSubject() {
    const ChartState& c = chart_;
    std::string name = "  " + c.SubjectName.str();
    if (name.size() > 82)
        name.resize(82);
    std::string date = GlobalPlanetaryHours().PlanetaryDayName + " " + c.BirthDateText.str() +
                       " (GMT" + c.ZoneText.str() + ")";
    if (!c.GregorianCalendar)
        date += " Calend. Giuliano";
    panels_.subject = {name,
                       date,
                       c.LocalityText.str() + " - " + c.NationalityText.str(),
                       c.CoordinatesText.str(),
                       c.HouseSystemName.str(),
                       c.NodeKind.str(),
                       PlainDecimal(12, c.JulianDay)};
}

void AnalysisSession::clearAttribution() {
    panels_.memoL1.clear();
    panels_.memoL2.clear();
    panels_.labSpecific.clear();
    panels_.labGeneral.clear();
}

void AnalysisSession::drawBase(DrawingTarget& dc) {
    ClearAnalysisPage(surface_, dc);
    clearAttribution();
    RedrawBasePage(surface_, dc, chart_, clicks_);
}

void AnalysisSession::DrawFirstPage(DrawingTarget& dc) {
    const AnalysisCanvas canvas(surface_, dc);
    drawBase(dc);
    page_ = AnalysisPage::Base;
    showSubject();
}

void AnalysisSession::runPowers(DrawingTarget& dc, AnalysisPage page) {
    // The chart state borrowed by the planetary-powers run goes back to the normal chart when
    // the run ends, also when it fails halfway: the other windows read the same chart. A
    // failure of that restoring is reported only when the run itself went well.
    try {
        powersMarks_ = RunPlanetaryPowersScoring(chart_);
        DrawAnalysisPage(surface_, dc, page, chart_, {clicks_, powersMarks_});
    } catch (...) {
        try {
            if (recompute_)
                recompute_(chart_);
        } catch (...) {
            // The first error is the one reported.
        }
        throw;
    }
    if (recompute_)
        recompute_(chart_);
}

void AnalysisSession::PressButton(DrawingTarget& dc, int button) {
    if (ButtonCycle(button).empty())
        return;
    const AnalysisCanvas canvas(surface_, dc);
    if (button != AnalysisButton::Archetypal)
        clicks_.structure = {};
    steps_.ResetSteps(button);
    powersMode_ = button == AnalysisButton::Powers;
    panels_.linksShown = false;
    panels_.glyphShown = false;
    if (button == AnalysisButton::Dodecatemoria)
        panels_.listingShown = true;
    else if (button != AnalysisButton::Aspects)
        panels_.listingShown = false;
    dodecaPageShown_ = button == AnalysisButton::Dodecatemoria;
    // The page is cleared by its drawing; its attribution texts go with it.
    clearAttribution();

    // The cycle moves on once the page and its message are shown, so that a press that
    // fails on a file shows the same page again the next time.
    StepCounters advanced = steps_;
    const ButtonStepView view = exo::PressButton(advanced, button);
    page_ = view.page;
    using P = AnalysisPage;
    switch (button) {
    case AnalysisButton::Archetypal:
    case AnalysisButton::Affinities:
    case AnalysisButton::Antiscia:
        panels_.information.clear();
        break;
    default:
        break;
    }
    if (button == AnalysisButton::Powers)
        runPowers(dc, view.page);
    else
        DrawAnalysisPage(surface_, dc, view.page, chart_, {clicks_, powersMarks_});

    switch (view.page) {
    case P::RelativeLongitudes:
        panels_.listingShown = true;
        panels_.listing = ListDivisionTexts();
        break;
    case P::AspectLines:
    case P::AspectBands:
        panels_.listingShown = true;
        panels_.listing = AspectListingLines(chart_);
        break;
    case P::AspectGrid:
    case P::SphericalDistances:
        panels_.listingShown = false;
        break;
    case P::Dodecatemoria:
        panels_.listing = ListDodecaDivisionTexts();
        panels_.attributionShown = true;
        break;
    default:
        break;
    }
    if (button == AnalysisButton::Coordinates)
        panels_.attributionShown = true;
    showMessage(view.message);
    steps_ = advanced;
}

void AnalysisSession::showGlyph(const std::string& file) {
    panels_.glyphShown = true;
    panels_.glyphFile = file;
}

void AnalysisSession::MouseDown(DrawingTarget& dc, int x, int y) {
    if (powersMode_)
        return;
    Click(dc, HitSymbols(surface_, clicks_, x, y));
}

void AnalysisSession::Click(DrawingTarget& dc, const SymbolHits& hits) {
    if (powersMode_)
        return;
    const AnalysisCanvas canvas(surface_, dc);
    selectedPoint_ = selectedSign_ = 0;
    heldDiscs_.clear();

    if (hits.structure != 0) {
        panels_.listingShown = false;
        selectedPoint_ = hits.structure;
        selectedPointName_ = ChartPointLabel(hits.structure);
        fillLinkedItems();
        showGlyph(BodySymbolFile(hits.structure, false, true));
        // A planet of the structure starts no step cycle.
        selectedPoint_ = 0;
    }
    if (hits.point != 0)
        clickPoint(dc, hits.point);
    if (hits.sign != 0)
        clickSign(dc, hits.sign);
    if (hits.point == 0 && hits.sign == 0)
        panels_.memoL1.clear();
}

void AnalysisSession::clickPoint(DrawingTarget& dc, int p) {
    panels_.attributionShown = true;
    panels_.linksShown = false;
    panels_.listingShown = false;
    selectedPoint_ = p;
    selectedPointName_ = ChartPointLabel(p);
    if (const std::optional<LogicalPoint>& centre = clicks_.point[At(p)]) {
        DrawSymbolDisc(surface_, dc, *centre, true);
        heldDiscs_.push_back(*centre);
    }
    steps_.ResetSteps(p);
    panels_.information.clear();
    if (p <= 7)
        showGlyph(BodySymbolFile(p, false, true));
    else
        panels_.glyphShown = false;

    // As for the buttons: the step is counted once it is done.
    StepCounters advanced = steps_;
    const SymbolStepView view = StepPoint(advanced, p);
    switch (view.step) {
    case SymbolStep::Attribution: {
        const Attribution a = ShowPointAttribution(p, chart_);
        panels_.memoL1 = a.MemoL1;
        panels_.memoL2 = a.MemoL2;
        panels_.labSpecific = a.LabSpecific;
        panels_.labGeneral = a.LabGeneral;
        showMessage(view.message);
        break;
    }
    case SymbolStep::LinkedItems:
        fillLinkedItems();
        showMessage(view.message);
        break;
    case SymbolStep::HidePanel:
        showMessage(view.message);
        panels_.linksShown = false;
        break;
    case SymbolStep::Antiscia:
        drawBase(dc);
        page_ = AnalysisPage::Base;
        showMessage(view.message);
        DrawPositionAntiscia(surface_, dc, chart_, std::fabs(chart_.ChartLongitude[At(p)]),
                             dodecaPageShown_);
        heldDiscs_.clear();
        break;
    }
    steps_ = advanced;
}

void AnalysisSession::clickSign(DrawingTarget& dc, int q) {
    panels_.attributionShown = true;
    panels_.listingShown = false;
    panels_.linksShown = false;
    selectedSign_ = q;
    selectedPoint_ = 0;
    if (const std::optional<LogicalPoint>& centre = clicks_.sign[At(q)]) {
        DrawSymbolDisc(surface_, dc, *centre, true);
        heldDiscs_.push_back(*centre);
    }
    selectedSignName_ = SignLabel(q);
    panels_.information.clear();
    showGlyph(SignSymbolFile(q, "M", false, true));
    steps_.ResetSteps(q);

    StepCounters advanced = steps_;
    const SymbolStepView view = StepSign(advanced, q);
    switch (view.step) {
    case SymbolStep::Attribution: {
        showMessage(view.message);
        const Attribution a = ShowSignAttribution(q);
        panels_.memoL1 = a.MemoL1;
        panels_.memoL2 = a.MemoL2;
        panels_.labSpecific = a.LabSpecific;
        panels_.labGeneral = a.LabGeneral;
        break;
    }
    case SymbolStep::LinkedItems:
        showMessage(view.message);
        fillLinkedItems();
        break;
    case SymbolStep::HidePanel:
        showMessage(view.message);
        panels_.linksShown = false;
        break;
    case SymbolStep::Antiscia:
        showMessage(view.message);
        drawBase(dc);
        page_ = AnalysisPage::Base;
        DrawPositionAntiscia(surface_, dc, chart_, SignMidpoint(q), dodecaPageShown_);
        heldDiscs_.clear();
        break;
    }
    steps_ = advanced;
}

void AnalysisSession::MouseUp(DrawingTarget& dc) {
    if (powersMode_)
        return;
    const AnalysisCanvas canvas(surface_, dc);
    for (const LogicalPoint& centre : heldDiscs_)
        DrawSymbolDisc(surface_, dc, centre, false);
    heldDiscs_.clear();
}

void AnalysisSession::fillLinkedItems() {
    panels_.linksShown = true;
    panels_.linkedNames.clear();
    panels_.symptoms.clear();
    panels_.details.clear();
    const LinkedItems items = FillLinkedItems({selectedPoint_, selectedSign_, expert_});
    panels_.linksLabel = items.label;
    if (!items.served) {
        panels_.linksPrompt.clear();
        return;
    }
    panels_.linkedNames = items.names;
    panels_.linksPrompt = expert_ ? "PIANTE" : "REMEDIO";
    if (!items.none.empty()) {
        panels_.symptoms = {items.none};
        panels_.details.clear();
    }
}

void AnalysisSession::showLinkedItem(int index) {
    if (index < 0 || index >= static_cast<int>(panels_.linkedNames.size()))
        return;
    std::string name = panels_.linkedNames[At(index)];
    if (name.size() > 80)
        name.resize(80);
    const LinkedItem item = ShowLinkedItem(name, expert_);
    panels_.symptoms = item.symptoms;
    panels_.details = item.details;
}

void AnalysisSession::ChooseLinkedItem(int index) {
    if (index < 0 || index >= static_cast<int>(panels_.linkedNames.size()))
        return;
    showLinkedItem(index);
    panels_.linksPrompt = panels_.linkedNames[At(index)];
    linkedItemIndex_ = index;
}

void AnalysisSession::NextLinkedItem() {
    ChooseLinkedItem(linkedItemIndex_ + 1);
}

void AnalysisSession::PreviousLinkedItem() {
    ChooseLinkedItem(linkedItemIndex_ - 1);
}

void AnalysisSession::SearchSignature() {
    SignatureKeys keys;
    if (selectedPointName_ != kAnyName) {
        const auto& planets = SearchPlanetKeys();
        for (int p = 1; p <= static_cast<int>(planets.size()); ++p)
            if (ChartPointLabel(p) == selectedPointName_)
                keys.planet = planets[At(p - 1)];
    }
    if (selectedSignName_ != kAnyName)
        for (int q = 1; q <= 12; ++q)
            if (SignLabel(q) == selectedSignName_)
                keys.sign = SearchSignKey(q);
    const RemedyTable remedies = RemedyTable::Read(kRemedyDatabase);
    const RepertoryTable therapies = RepertoryTable::Read(kRepertory);
    const RemedyNameList list = DeriveRemedyNameList(remedies);
    panels_.searchRemedies.clear();
    for (const std::int64_t record : SignatureSearch(remedies, list, keys))
        panels_.searchRemedies.push_back(StripTrailingBlanks(
            remedies.text<&RemedyRecord::Name>(static_cast<std::size_t>(record))));
    panels_.searchPathologies = WeaknessPathologies(remedies, therapies, keys);
    panels_.searchHeading = "con Signatura " + StripTrailingBlanks(selectedPointName_) + "/" +
                            StripTrailingBlanks(selectedSignName_);
    panels_.searchInformation = ReadMessageSection(34);
    panels_.searchShown = true;
}

void AnalysisSession::CloseSearch(DrawingTarget& dc) {
    panels_.searchShown = false;
    panels_.searchRemedies.clear();
    panels_.searchPathologies.clear();
    const AnalysisCanvas canvas(surface_, dc);
    drawBase(dc);
    page_ = AnalysisPage::Base;
}

void AnalysisSession::Close() {
    surface_.Zoom = 1.0L;
    surface_.OffsetX = surface_.OffsetY = 0;
    surface_.AnalysisChartActive = false;
}

} // namespace exo
