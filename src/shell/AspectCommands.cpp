// exorvex aspects: the aspect pages of the analysis window for the current subject under the
// active orb set of the program folder — the listing, the aspect key lines, the aspect grid
// and the spherical distances.
#include "analysis/Aspects.h"
#include "analysis/OrbSettings.h"
#include "platform/Cp1252.h"
#include "shell/CommandSupport.h"
#include "shell/CurrentChart.h"
#include "shell/JsonText.h"

#include <array>
#include <vector>

namespace exo {

namespace {

// The label order must match the aspect kind numbering. `at` throws std::out_of_range for a kind
// outside 0 … kAspectKinds − 1 rather than reading past the table.
const std::string& AspectName(int kind) {
    static const std::array<std::string, kAspectKinds> names = {
        "Cong", "Sest", "Quad", "Trig", "Oppo", "SmSt", "Deci",
        "Novi", "SmQd", "Sett", "Quin", "SsQd", "BiQn", "Qunc"};
    return names.at(static_cast<std::size_t>(kind));
}

// An empty cell becomes the literal null, so every row keeps its cell positions. A filled cell
// becomes an object with the kind label, the glyph as a number, the exact angle and the cell text.
std::string GridJson(const AspectGrid& grid) {
    std::vector<std::string> rows;
    for (const auto& row : grid) {
        std::vector<std::string> cells;
        for (const auto& cell : row) {
            if (!cell) {
                cells.push_back("null");
                continue;
            }
            JsonObject object;
            object.add("kind", AspectName(cell->aspect.kind))
                .add("glyph", static_cast<long double>(cell->aspect.glyph))
                .add("angle", cell->aspect.exactAngle)
                .add("text", cell->text);
            cells.push_back(object.text());
        }
        rows.push_back(JsonArray(cells));
    }
    return JsonArray(rows);
}

// Every distance cell is filled, so unlike the aspect grid no nulls appear. The hard, soft and
// conjunction flags go out separately, so a cell may carry more than one of them.
std::string DistancesJson(const DistanceGrid& grid) {
    std::vector<std::string> rows;
    for (const auto& row : grid) {
        std::vector<std::string> cells;
        for (const DistanceCell& cell : row) {
            JsonObject object;
            object.add("distance", cell.distance)
                .add("text", cell.text)
                .add("hard", cell.hard)
                .add("soft", cell.soft)
                .add("conjunction", cell.conjunction)
                .add("colour", static_cast<long double>(cell.colour));
            cells.push_back(object.text());
        }
        rows.push_back(JsonArray(cells));
    }
    return JsonArray(rows);
}

// A triangular table: the codes of the later points across, one row per point 1 … 9.
template <typename Grid, typename CellText>
std::string TriangleText(const Grid& grid, std::size_t width, CellText cellText) {
    // Three blanks stand over the column of row codes. The header then names points 2 …
    // kGridColumns, one column per later point.
    std::string text = "   ";
    for (int j = 2; j <= kGridColumns; ++j)
        text += " " + PaddedRight(AspectPointCode(j), width);
    text.erase(text.find_last_not_of(' ') + 1);
    for (int i = 1; i <= kGridRows; ++i) {
        // Row i is indented by one blank column per earlier point, (width + 1) × (i − 1) blanks,
        // so its first cell sits under point i + 1. With width 6, row 3 gets 14 blanks after its
        // code.
        text += '\n' + AspectPointCode(i) + std::string((width + 1) * (i - 1), ' ');
        for (const auto& cell : grid[static_cast<std::size_t>(i - 1)])
            text += " " + PaddedRight(cellText(cell), width);
        // Trailing padding from the last cell is cut, so no line ends in blanks.
        text.erase(text.find_last_not_of(' ') + 1);
    }
    return text;
}

std::string GridText(const AspectGrid& grid) {
    return TriangleText(grid, 6, [](const std::optional<AspectGridCell>& cell) {
        // An empty cell shows as blank padding. A filled one shows the four-letter label followed
        // by the cell text, such as "Trig" plus its orb text.
        return cell ? AspectName(cell->aspect.kind) + cell->text : std::string();
    });
}

// The distance and its class: "+" hard, "~" soft, "=" conjunction.
std::string DistancesText(const DistanceGrid& grid) {
    return TriangleText(grid, 6, [](const DistanceCell& cell) {
        // The first true flag wins, tested in the order hard, soft, conjunction. A cell flagged
        // both hard and soft shows "+", and a cell with no flag gets no mark.
        return cell.text + (cell.hard ? "+" : cell.soft ? "~" : cell.conjunction ? "=" : "");
    });
}

Output AspectsCommand(const CommandLine& line) {
    ExpectWords(line, 0);
    ChartState& chart = GlobalChart();
    // Chart state is cleared first, so nothing from an earlier computation reaches the orb
    // settings or the chart.
    ClearChartState(chart);
    OrbSettings& settings = GlobalOrbSettings();
    // The orb settings are loaded before the chart is computed, so the active orb set is known
    // when the four aspect tables below are built.
    LoadOrbSettings(settings, chart);
    // The quiet computation is used; its panel result is not needed, since this command only reads
    // the chart.
    ComputeCurrentChartQuiet(chart);

    // The listing and key lines are converted from Windows-1252 to UTF-8 once, then used for both
    // the JSON and the plain text.
    const std::vector<std::string> listing =
        Utf8Lines(AspectListingLines(chart, settings.ActiveOrbs));
    const std::vector<std::string> keys = Utf8Lines(AspectKeyLines(chart, settings.ActiveOrbs));
    const AspectGrid grid = AspectGridCells(chart, settings.ActiveOrbs);
    const DistanceGrid distances = SphericalDistanceCells(chart, settings.ActiveOrbs);

    Output out;
    // The grid and distances go in through addRaw because they are already JSON text, built by
    // GridJson and DistancesJson.
    out.json.add("orb_set", Utf8FromCp1252(settings.OrbSetLetter.str()))
        .add("listing", listing)
        .add("keys", keys)
        .addRaw("grid", GridJson(grid))
        .addRaw("distances", DistancesJson(distances));

    for (const std::string& text : listing)
        out.plain += text + '\n';
    out.plain += "\nClaves de los aspectos\n";
    for (const std::string& key : keys)
        out.plain += key + '\n';
    // Plain output keeps the window's order: listing, key lines, aspect grid, then spherical
    // distances, each section after a blank line.
    out.plain += "\nASPECTOS y ÓRBITAS en la eclíptica\n" + GridText(grid) + '\n';
    out.plain +=
        "\nDISTANCIAS ESFÉRICAS (+ duro, ~ suave, = conjunción)\n" + DistancesText(distances);
    return out;
}

} // namespace

void AddAspectCommands(CommandTable& table) {
    table.emplace("aspects", AspectsCommand);
}

} // namespace exo
