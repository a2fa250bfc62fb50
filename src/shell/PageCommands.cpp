// exorvex page: one page of the analysis window for the current subject, drawn into a file
// by the steps the window takes (command buttons pressed, symbols clicked), with the texts
// its panels show then.
#include "analysis/OrbSettings.h"
#include "graphics/AnalysisPages.h"
#include "graphics/AnalysisRendering.h"
#include "graphics/AnalysisSession.h"
#include "platform/Cp1252.h"
#include "shell/CommandSupport.h"
#include "shell/CurrentChart.h"
#include "shell/JsonText.h"

#include <QFileInfo>

#include <stdexcept>

namespace exo {

namespace {

// A titled block of Windows-1252 lines under a UTF-8 title.
void AddBlock(std::string& plain, const std::string& title, const std::vector<std::string>& lines) {
    // An empty panel adds nothing to the plain text, not even its heading.
    if (lines.empty())
        return;
    // Only the lines are converted from Windows-1252; the title is appended as given, so callers
    // must pass it already in UTF-8.
    plain += "== " + title + '\n';
    for (const std::string& line : lines)
        plain += Utf8FromCp1252(line) + '\n';
}

// A click on the symbol as the window's pointer would make it, whatever the picture's size.
void ClickSymbol(AnalysisSession& session, DrawingTarget& dc, int point, int sign) {
    // With point 0 the sign's entry is checked instead; PageCommand refuses --point with --sign,
    // so only one of them is nonzero here.
    const ClickTables& tables = session.clicks();
    const bool shown = point ? tables.point[static_cast<std::size_t>(point)].has_value()
                             : tables.sign[static_cast<std::size_t>(sign)].has_value();
    if (!shown)
        throw Refusal("el símbolo no está en la página");
    // Every click is followed by a mouse-up, so each pass of the --click loop is one whole press
    // and release.
    session.Click(dc, {0, point, sign});
    session.MouseUp(dc);
}

Output PageCommand(const CommandLine& line) {
    // The command takes no positional words; everything comes as options.
    ExpectWords(line, 0);
    if (!line.has("out") || line.option("out").empty())
        throw UsageError("falta --out ARCHIVO");
    // For button, point, sign and item, 0 means the option was not given. Presses and clicks
    // default to 1, but they count only when their button or symbol is named.
    const int button =
        line.has("button") ? IntegerArgument(line.option("button"), "--button", 1, 9) : 0;
    const int presses =
        line.has("press") ? IntegerArgument(line.option("press"), "--press", 1, 20) : 1;
    const int point =
        line.has("point") ? IntegerArgument(line.option("point"), "--point", 1, 11) : 0;
    const int sign = line.has("sign") ? IntegerArgument(line.option("sign"), "--sign", 1, 12) : 0;
    const int clicks =
        line.has("click") ? IntegerArgument(line.option("click"), "--click", 1, 8) : 1;
    const int item =
        line.has("item") ? IntegerArgument(line.option("item"), "--item", 1, 100000) : 0;
    const int width =
        line.has("width") ? IntegerArgument(line.option("width"), "--width", 100, 12000) : 1200;
    if (point != 0 && sign != 0)
        throw UsageError("--point y --sign no van juntos");

    // The chart is cleared, given the saved orb settings and recomputed before drawing, so the
    // page does not depend on what an earlier command left in the global chart.
    ChartState& chart = GlobalChart();
    ClearChartState(chart);
    LoadOrbSettings(GlobalOrbSettings(), chart);
    ComputeCurrentChartQuiet(chart);
    DrawingSurface& surface = GlobalDrawingSurface();
    // The session gets this callback so it can recompute the chart when the page changes it.
    AnalysisSession session(surface, chart, [](ChartState& c) { ComputeCurrentChartQuiet(c); });
    session.setExpertMode(line.flag("expert"));

    // The absolute path is what gets drawn to and what both outputs report.
    const std::string path =
        QFileInfo(QString::fromStdString(line.option("out"))).absoluteFilePath().toStdString();
    try {
        RenderAnalysisFile(path, surface, width, [&](DrawingTarget& dc) {
            session.Activate();
            session.DrawFirstPage(dc);
            // With no --button the loop runs zero times, e.g. --press 3 alone presses nothing.
            for (int k = 0; k < (button ? presses : 0); ++k)
                session.PressButton(dc, button);
            for (int k = 0; k < (point || sign ? clicks : 0); ++k)
                ClickSymbol(session, dc, point, sign);
            if (item != 0) {
                // --item is 1-based and is checked against the linked list as it stands after the
                // presses and clicks. With 4 entries, --item 5 is refused; --item 4 chooses index
                // 3.
                if (item > static_cast<int>(session.panels().linkedNames.size()))
                    throw Refusal("--item: el panel tiene " +
                                  std::to_string(session.panels().linkedNames.size()) +
                                  " entradas");
                session.ChooseLinkedItem(item - 1);
            }
            if (line.flag("search"))
                session.SearchSignature();
        });
    } catch (const std::invalid_argument&) {
        throw UsageError("--out: el archivo debe terminar en .png, .pdf o .emf");
    }

    // The panels are read after rendering, so they hold the texts left by the last press, click,
    // choice or search.
    const AnalysisPanels& p = session.panels();
    Output out;
    out.json.add("page", AnalysisPageName(session.page()))
        .add("file", path)
        .add("expert", session.expertMode())
        .add("selected_point", static_cast<long double>(session.selectedPoint()))
        .add("selected_sign", static_cast<long double>(session.selectedSign()))
        .add("message", Utf8Lines(p.information))
        .add("listing", p.listingShown ? Utf8Lines(p.listing) : std::vector<std::string>{})
        .add("specific_label", Utf8FromCp1252(p.labSpecific))
        .add("specific", Utf8Lines(p.memoL1))
        .add("general_label", Utf8FromCp1252(p.labGeneral))
        .add("general", Utf8Lines(p.memoL2))
        .add("links_shown", p.linksShown)
        .add("links_label", Utf8FromCp1252(p.linksLabel))
        .add("linked", Utf8Lines(p.linkedNames))
        .add("symptoms", Utf8Lines(p.symptoms))
        .add("details", Utf8Lines(p.details))
        .add("search_remedies", Utf8Lines(p.searchRemedies))
        .add("search_pathologies", Utf8Lines(p.searchPathologies));

    out.plain = std::string(AnalysisPageName(session.page())) + " -> " + path + '\n';
    AddBlock(out.plain, "Información", p.information);
    if (p.listingShown)
        AddBlock(out.plain, "Listado", p.listing);
    // When the panel has no label, a fixed heading takes its place.
    AddBlock(out.plain, p.labSpecific.empty() ? "Atribuciones específicas" : p.labSpecific,
             p.memoL1);
    AddBlock(out.plain, p.labGeneral.empty() ? "Atribuciones generales" : p.labGeneral, p.memoL2);
    // Symptoms and details appear in the plain text only with the links panel, while the JSON
    // always carries them.
    if (p.linksShown) {
        AddBlock(out.plain,
                 p.linksLabel.empty() ? std::string("Panel de plantas")
                                      : Utf8FromCp1252(p.linksLabel),
                 p.linkedNames);
        AddBlock(out.plain, "Síntomas", p.symptoms);
        AddBlock(out.plain, "Ficha", p.details);
    }
    if (p.searchShown) {
        const std::string heading = Utf8FromCp1252(p.searchHeading);
        AddBlock(out.plain, "REMEDIOS " + heading, p.searchRemedies);
        AddBlock(out.plain, "PATOLOGÍAS " + heading, p.searchPathologies);
    }
    // Each block ends in a newline; the trailing ones are dropped so the text ends on its last
    // line.
    while (!out.plain.empty() && out.plain.back() == '\n')
        out.plain.pop_back();
    return out;
}

} // namespace

void AddPageCommands(CommandTable& table) {
    // Registers the command under the word "page".
    table.emplace("page", PageCommand);
}

} // namespace exo
