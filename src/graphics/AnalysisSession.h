#pragma once
// The analysis window as a model, without the window: the page on its canvas, what each of
// its panels shows and the state of its navigation, changed by the command buttons, the
// symbol clicks, the plant panel's arrows and the signature search. The window shows what
// this holds; the page command and the tests drive it directly. Texts are Windows-1252.
#include "analysis/MasterScoring.h"
#include "chart/ChartState.h"
#include "graphics/AnalysisNavigation.h"
#include "graphics/DrawingSurface.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace exo {

inline constexpr const char* kAnalysisMessageFile = "Appoggio\\Messaggi.txt";
inline constexpr int kAnalysisMessageSections = 34;

// The lines of section n of the message file: the lines after the n-th line holding a "#",
// up to the next such line. Section 0 and a section beyond the last are empty. Raises
// InOutError when the file is missing.
std::vector<std::string> ReadMessageSection(int n);

// What the panels right of the page show.
struct AnalysisPanels {
    bool attributionShown = true; // PanelBase
    bool listingShown = false;    // Panel3
    bool linksShown = false;      // PanelMirel
    bool glyphShown = false;      // Image1 and Image2
    std::string glyphFile;        // the clicked point's or sign's glyph, in the program folder
    std::string labSpecific;
    std::string labGeneral;
    std::vector<std::string> memoL1;      // specific attribution texts
    std::vector<std::string> memoL2;      // general attribution texts
    std::vector<std::string> listing;     // MemoAspetti: aspects or division texts
    std::vector<std::string> information; // Memo1: the message of the page or step
    // The plant panel.
    std::string linksLabel;
    std::vector<std::string> linkedNames; // the combo's entries
    std::string linksPrompt;              // the combo's text: "REMEDIO", "PIANTE" or an entry
    std::vector<std::string> symptoms;    // Memo3
    std::vector<std::string> details;     // Memo4
    // The subject: name, date line, locality, coordinates, houses, node, Julian Day.
    std::array<std::string, 7> subject{};
    // The signature search.
    bool searchShown = false;
    std::string searchHeading;
    std::vector<std::string> searchRemedies;
    std::vector<std::string> searchPathologies;
    std::vector<std::string> searchInformation;
};

class AnalysisSession {
  public:
    // The normal chart computed again from the current subject, after the planetary-powers
    // pages borrowed the chart state.
    using ChartRecompute = std::function<void(ChartState&)>;

    AnalysisSession(DrawingSurface& surface, ChartState& chart, ChartRecompute recompute);

    void setChartRecompute(ChartRecompute recompute) { recompute_ = std::move(recompute); }
    void setExpertMode(bool expert) { expert_ = expert; }
    bool expertMode() const { return expert_; }

    // Every activation: selections, flags, counters and the linked entry reset, the
    // planetary hour computed for the date line, the first message shown. Raises
    // InOutError for a missing file.
    void Activate();
    // One tick of the first-paint timer: true on the tick that paints (the second tick of
    // the first activation, the first of every later one).
    bool FirstPaintTick();
    // The base page with the subject's fields.
    void DrawFirstPage(DrawingTarget& dc);

    // The command buttons 1 … 9: the next page of the button's cycle.
    void PressButton(DrawingTarget& dc, int button);
    // The mouse button pressed at device pixel (x, y) and released again.
    void MouseDown(DrawingTarget& dc, int x, int y);
    // The same for the symbols the pointer hit (0 where none).
    void Click(DrawingTarget& dc, const SymbolHits& hits);
    void MouseUp(DrawingTarget& dc);

    // The plant panel: an entry chosen in the combo, the down (next) and up (previous)
    // arrows.
    void ChooseLinkedItem(int index);
    void NextLinkedItem();
    void PreviousLinkedItem();

    // The remedies whose signature holds the selected planet and sign ("Cualquier" for
    // none) and the pathologies the repertory gives for them.
    void SearchSignature();
    void CloseSearch(DrawingTarget& dc);
    void CloseListing() { panels_.listingShown = false; }
    void CloseLinks() { panels_.linksShown = false; }
    // The window closes: zoom and pan back, the canvas no longer the active one.
    void Close();

    const AnalysisPanels& panels() const { return panels_; }
    const StepCounters& steps() const { return steps_; }
    const ClickTables& clicks() const { return clicks_; }
    int selectedPoint() const { return selectedPoint_; }
    int selectedSign() const { return selectedSign_; }
    const std::string& selectedPointName() const { return selectedPointName_; }
    const std::string& selectedSignName() const { return selectedSignName_; }
    int linkedItemIndex() const { return linkedItemIndex_; }
    bool powersMode() const { return powersMode_; }
    bool dodecatemoriaShown() const { return dodecaPageShown_; }
    // The page shown last (Base after a symbol view).
    AnalysisPage page() const { return page_; }

  private:
    void showMessage(int section);
    void showSubject();
    // The attribution texts and their labels emptied, as a cleared page empties them.
    void clearAttribution();
    void drawBase(DrawingTarget& dc);
    void fillLinkedItems();
    void showLinkedItem(int index);
    void showGlyph(const std::string& file);
    void runPowers(DrawingTarget& dc, AnalysisPage page);
    void clickPoint(DrawingTarget& dc, int point);
    void clickSign(DrawingTarget& dc, int sign);

    DrawingSurface& surface_;
    ChartState& chart_;
    ChartRecompute recompute_;
    bool expert_ = false;
    AnalysisPanels panels_;
    StepCounters steps_;
    ClickTables clicks_;
    PowersRetroMarks powersMarks_{};
    int selectedPoint_ = 0;
    int selectedSign_ = 0;
    std::string selectedPointName_;
    std::string selectedSignName_;
    int linkedItemIndex_ = -1;
    bool powersMode_ = false;
    bool dodecaPageShown_ = false;
    std::uint16_t firstPaintTicks_ = 0;
    AnalysisPage page_ = AnalysisPage::Base;
    std::vector<LogicalPoint> heldDiscs_;
};

} // namespace exo
