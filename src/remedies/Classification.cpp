#include "remedies/Classification.h"

#include "platform/Cp1252.h"
#include "platform/SortedStringList.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RecordAccess.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace exo {

namespace {

constexpr std::size_t kSynthesisShown = 80;
const std::string kPlantRule(40, '-');
const std::string kPageRule(120, '-');

} // namespace

// ---- The record list of the maintenance window ----------------------------------------------

std::string MaintenanceEntry(std::string_view plant, std::string_view symptom) {
    std::string entry = Stripped(plant);
    if (entry.empty())
        entry = kNoPlantEntry;
    entry.resize(kPlantColumn, ' ');
    return entry + ' ' + Stripped(symptom);
}

MaintenanceList MaintenanceListOf(const PlantTable& records, bool sorted) {
    using P = PlantSymptomRecord;
    MaintenanceList list;
    for (std::size_t n = 1; n < records.size(); ++n) {
        list.entries.push_back(
            MaintenanceEntry(records.text<&P::Plant>(n), records.text<&P::Symptom>(n)));
        list.records.push_back(n);
    }
    if (!sorted)
        return list;
    // Entries that read alike take their records in file order.
    std::map<std::string, std::deque<std::size_t>> recordsOf;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        recordsOf[list.entries[i]].push_back(list.records[i]);
    list.entries = InListOrder(std::move(list.entries));
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        std::deque<std::size_t>& waiting = recordsOf[list.entries[i]];
        list.records[i] = waiting.front();
        waiting.pop_front();
    }
    return list;
}

// ---- The plants of a symptom ----------------------------------------------------------------

std::vector<std::string> ReadSymptomList() {
    std::vector<std::string> names;
    const std::vector<SymptomNameRecord> records =
        ReadAllRecords<SymptomNameRecord>(kPlantSymptomList);
    for (std::size_t n = 1; n < records.size(); ++n)
        names.push_back(records[n].Name.str());
    return names;
}

std::string RecordNumberText(std::size_t record) {
    std::string text = std::to_string(record);
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), '0');
    return text;
}

SymptomLookup LookUpSymptom(const PlantTable& records, std::string_view entry) {
    using P = PlantSymptomRecord;
    SymptomLookup found;
    found.symptom = Stripped(entry);
    std::optional<std::string> authors;
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (Stripped(records.text<&P::Symptom>(n)) != found.symptom)
            continue;
        const std::string plant = Stripped(records.text<&P::Plant>(n));
        if (plant.empty()) {
            authors = std::string(records.text<&P::Authors>(n));
            continue;
        }
        found.plants.push_back(
            {n, plant + kPlantRule,
             std::string(records.text<&P::Synthesis>(n).substr(0, kSynthesisShown)),
             RecordNumberText(n)});
        found.shown = n;
    }
    if (found.plants.empty())
        found.alternative = std::move(authors);
    return found;
}

// ---- The symptoms and authors of a plant ----------------------------------------------------

int PlantPageOf(std::size_t i) {
    const std::size_t page = i == 0 ? 1 : (i - 1) / kLinesPerPlantPage + 1;
    return static_cast<int>(std::min<std::size_t>(page, kPlantPages));
}

PlantLookup LookUpPlant(const PlantTable& records, std::string_view entry) {
    using P = PlantSymptomRecord;
    PlantLookup found;
    found.plant = Stripped(entry);
    std::size_t i = 0;
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (Stripped(records.text<&P::Plant>(n)) != found.plant)
            continue;
        const int page = PlantPageOf(++i);
        PlantPage& lines = found.pages[static_cast<std::size_t>(page - 1)];
        lines.symptoms.push_back(std::string(records.text<&P::Symptom>(n)) + kPageRule);
        lines.authors.push_back(std::string(records.text<&P::Authors>(n)) + kPageRule);
        found.pageCount = std::max(found.pageCount, page);
        found.shown = n;
    }
    return found;
}

std::string PlantPageLabel(int page, int pages) {
    return "Pagina " + std::to_string(page) + "/" + std::to_string(pages);
}

// ---- Reports of the two builders ------------------------------------------------------------

std::string ImportReport(std::int64_t records, std::size_t symptoms) {
    return "Crea Database: " + std::to_string(records) + " registros en DataStf.rnd y " +
           std::to_string(symptoms) + " síntomas en Sintomi.rnd."_cp;
}

std::string ListsReport(const PlantLists& lists) {
    const std::size_t files = 1 + lists.planets.size() + lists.signs.size();
    return "Crea Elenchi: " + std::to_string(files) + " listas escritas, " +
           std::to_string(lists.plants.size()) + " plantas en Piante.rnd, " +
           std::to_string(lists.planets.size()) + " listas de planetas y " +
           std::to_string(lists.signs.size()) + " de signos.";
}

} // namespace exo
