#include "remedies/Classification.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "remedies/KnowledgeFiles.h"

#include <gtest/gtest.h>

namespace exo {
namespace {

using Lines = std::vector<std::string>;

PlantSymptomRecord Record(const std::string& plant, const std::string& symptom,
                          const std::string& authors = "Mattioli",
                          const std::string& synthesis = "sintesi") {
    PlantSymptomRecord record;
    record.Plant = plant;
    record.Symptom = symptom;
    record.Authors = authors;
    record.Synthesis = synthesis;
    record.PrimarySig = "sole";
    return record;
}

// Header record 0 followed by the records.
PlantTable Table(const std::vector<PlantSymptomRecord>& records) {
    std::vector<PlantSymptomRecord> all{Record(kPlantHeaderName, kHeaderText)};
    all.insert(all.end(), records.begin(), records.end());
    return PlantTable(all);
}

std::string Padded(const std::string& plant) {
    return plant + std::string(kPlantColumn + 1 - plant.size(), ' ');
}

TEST(MaintenanceList, EntriesArePlantInTwentyColumnsThenSymptom) {
    const struct {
        const char* name;
        std::string plant, symptom, entry;
    } cases[] = {
        {"plain", "Ruta", "tosse", Padded("Ruta") + "tosse"},
        {"empty plant", "", "tosse", Padded("XXXX") + "tosse"},
        {"blank plant", "    ", "tosse", Padded("XXXX") + "tosse"},
        {"trailing blanks", "Ruta   ", "tosse   ", Padded("Ruta") + "tosse"},
        {"twenty letters", std::string(20, 'p'), "a", std::string(20, 'p') + " a"},
        {"cut to twenty", std::string(20, 'p') + "q", "a", std::string(20, 'p') + " a"},
        {"symptom past 80", "Ruta", std::string(90, 's'), Padded("Ruta") + std::string(80, 's')},
        {"empty symptom", "Ruta", "", Padded("Ruta")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaintenanceEntry(c.plant, c.symptom), c.entry) << c.name;
}

TEST(MaintenanceList, SortedEntriesKeepTheirOwnRecords) {
    const PlantTable table = Table({
        Record("Salvia", "tosse", "A"),
        Record("", "febbre", "B"),
        Record("Malva", "tosse", "C"),
        Record("Salvia", "tosse", "D"), // reads as record 1 does
        Record("aglio", "ansia", "E"),
    });
    const MaintenanceList inFile = MaintenanceListOf(table, false);
    EXPECT_EQ(inFile.records, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(inFile.entries[1], Padded("XXXX") + "febbre");

    const MaintenanceList sorted = MaintenanceListOf(table, true);
    EXPECT_EQ(sorted.entries, (Lines{Padded("aglio") + "ansia", Padded("Malva") + "tosse",
                                     Padded("Salvia") + "tosse", Padded("Salvia") + "tosse",
                                     Padded("XXXX") + "febbre"}));
    EXPECT_EQ(sorted.records, (std::vector<std::size_t>{5, 3, 1, 4, 2}));
}

TEST(MaintenanceList, OnlyTheHeaderGivesNoEntry) {
    for (const bool sorted : {false, true}) {
        EXPECT_TRUE(MaintenanceListOf(Table({}), sorted).entries.empty());
        EXPECT_TRUE(MaintenanceListOf(PlantTable(), sorted).records.empty());
    }
}

TEST(SymptomLookup, RecordNumbersArePaddedAndNeverCut) {
    const struct {
        std::size_t record;
        const char* text;
    } cases[] = {{1, "0001"}, {42, "0042"}, {9999, "9999"}, {12345, "12345"}, {123456, "123456"}};
    for (const auto& c : cases)
        EXPECT_EQ(RecordNumberText(c.record), c.text) << c.record;
}

TEST(SymptomLookup, PlantsOfASymptomOrTheAuthorsWhenNoneIsNamed) {
    const PlantTable table = Table({
        Record("Salvia", "tosse", "Mattioli", std::string(90, 'x')), // 1
        Record("", "febbre", "Dioscoride"),                          // 2
        Record("Malva", "tosse   ", "Fuchs", "emolliente"),          // 3
        Record("", "febbre", "Plinio"),                              // 4
        Record("", "ansia", "Galeno"),                               // 5
        Record("Melissa", "ansia", "Hildegard"),                     // 6
        Record("Iperico", "Tosse", "Gerard"),                        // 7
    });
    const struct {
        const char* entry;
        Lines plants;
        std::vector<std::size_t> records;
        std::optional<std::size_t> shown;
        std::optional<std::string> alternative;
    } cases[] = {
        {"tosse", {"Salvia", "Malva"}, {1, 3}, 3, std::nullopt},
        {"tosse     ", {"Salvia", "Malva"}, {1, 3}, 3, std::nullopt},
        {"Tosse", {"Iperico"}, {7}, 7, std::nullopt},
        {"febbre", {}, {}, std::nullopt, "Plinio"},
        {"ansia", {"Melissa"}, {6}, 6, std::nullopt},
        {"XXXX", {}, {}, std::nullopt, std::nullopt},
        {"", {}, {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const SymptomLookup found = LookUpSymptom(table, c.entry);
        EXPECT_EQ(found.symptom, StripTrailingBlanks(c.entry)) << c.entry;
        Lines plants;
        std::vector<std::size_t> records;
        for (const SymptomPlant& line : found.plants) {
            plants.push_back(line.plant.substr(0, line.plant.size() - 40));
            EXPECT_EQ(line.plant.substr(line.plant.size() - 40), std::string(40, '-'));
            EXPECT_EQ(line.number, RecordNumberText(line.record));
            records.push_back(line.record);
        }
        EXPECT_EQ(plants, c.plants) << c.entry;
        EXPECT_EQ(records, c.records) << c.entry;
        EXPECT_EQ(found.shown, c.shown) << c.entry;
        EXPECT_EQ(found.alternative, c.alternative) << c.entry;
    }
    EXPECT_EQ(LookUpSymptom(table, "tosse").plants[0].synthesis, std::string(80, 'x'));
}

TEST(PlantLookup, TwentySixLinesAPageAndTheFourthTakesTheRest) {
    const struct {
        std::size_t i;
        int page;
    } cases[] = {{1, 1}, {26, 1}, {27, 2}, {52, 2}, {53, 3}, {78, 3}, {79, 4}, {104, 4}, {500, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(PlantPageOf(c.i), c.page) << c.i;
}

TEST(PlantLookup, TheRecordsOfAPlantOnTheirPages) {
    const struct {
        int records;
        std::array<std::size_t, kPlantPages> lines;
        int pageCount;
    } cases[] = {
        {0, {0, 0, 0, 0}, 1},       {1, {1, 0, 0, 0}, 1},    {26, {26, 0, 0, 0}, 1},
        {30, {26, 4, 0, 0}, 2},     {52, {26, 26, 0, 0}, 2}, {53, {26, 26, 1, 0}, 3},
        {100, {26, 26, 26, 22}, 4},
    };
    for (const auto& c : cases) {
        std::vector<PlantSymptomRecord> records{Record("Malva", "other")};
        for (int i = 1; i <= c.records; ++i)
            records.push_back(Record(i % 2 ? "Ruta" : "Ruta    ", "s" + std::to_string(i),
                                     "a" + std::to_string(i)));
        records.push_back(Record("Rutaceae", "other"));
        const PlantLookup found = LookUpPlant(Table(records), "Ruta  ");
        EXPECT_EQ(found.plant, "Ruta");
        EXPECT_EQ(found.pageCount, c.pageCount) << c.records;
        for (int page = 0; page < kPlantPages; ++page) {
            const PlantPage& lines = found.pages[static_cast<std::size_t>(page)];
            EXPECT_EQ(lines.symptoms.size(), c.lines[static_cast<std::size_t>(page)])
                << c.records << " page " << page + 1;
            EXPECT_EQ(lines.authors.size(), lines.symptoms.size());
        }
        if (c.records == 0) {
            EXPECT_FALSE(found.shown);
            continue;
        }
        EXPECT_EQ(found.shown, std::size_t(c.records) + 1) << "the last record of the plant";
        EXPECT_EQ(found.pages[0].symptoms[0], "s1" + std::string(120, '-'));
        EXPECT_EQ(found.pages[0].authors[0], "a1" + std::string(120, '-'));
    }
}

TEST(PlantLookup, PageLabel) {
    EXPECT_EQ(PlantPageLabel(1, 2), "Pagina 1/2");
    EXPECT_EQ(PlantPageLabel(4, 4), "Pagina 4/4");
}

TEST(ClassificationReports, CountWhatWasWritten) {
    EXPECT_EQ(ImportReport(245, 120),
              "Crea Database: 245 registros en DataStf.rnd y 120 síntomas en Sintomi.rnd."_cp);
    PlantLists lists;
    lists.plants = {"Malva", "Ruta", "Salvia"};
    EXPECT_EQ(ListsReport(lists), "Crea Elenchi: 20 listas escritas, 3 plantas en Piante.rnd, 7 "
                                  "listas de planetas y 12 de signos.");
}

} // namespace
} // namespace exo
