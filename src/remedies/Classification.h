#pragma once
// What the three windows of the plant classification show, computed from DataStf.rnd
// without a window: the record list of the maintenance window, the plants of a symptom, the
// symptoms and authors of a plant on their pages, and the reports of "Crea Database" and
// "Crea Elenchi". Texts are Windows-1252 bytes; records are numbered as in the file, record 0
// being the header that no list shows.
#include "remedies/PlantClassification.h"
#include "remedies/RecordTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

// ---- The record list of the maintenance window ----------------------------------------------

// How a record without a plant is listed.
inline constexpr const char* kNoPlantEntry = "XXXX";
// The width of the plant column of an entry.
inline constexpr std::size_t kPlantColumn = 20;

// A list entry: the plant stripped ("XXXX" when that leaves nothing), padded with spaces or
// cut to exactly 20 characters, one blank, then the symptom stripped. The blank keeps a plant
// of 20 letters from running into its symptom.
std::string MaintenanceEntry(std::string_view plant, std::string_view symptom);

// The entries of records 1 to N−1 and, line for line, the record each one shows. In file
// order entry i is record i + 1; sorted, the entries stand in the order of every sorted
// list of the program and each keeps its own record, so two entries that read alike, and an
// entry listed with "XXXX", still show the record they were made from.
struct MaintenanceList {
    std::vector<std::string> entries;
    std::vector<std::size_t> records;
};
MaintenanceList MaintenanceListOf(const PlantTable& records, bool sorted);

// ---- The plants of a symptom ----------------------------------------------------------------

// The symptoms of Sintomi.rnd from record 1 on, as the file holds them; raises InOutError.
std::vector<std::string> ReadSymptomList();

// A record number as the number list shows it: zero-padded to at least four digits and never
// cut, since the list is how a click finds its record.
std::string RecordNumberText(std::size_t record);

// One line of the plant lists: the plant followed by 40 hyphens, the first 80 characters of
// the synthesis and the record number.
struct SymptomPlant {
    std::size_t record = 0;
    std::string plant;
    std::string synthesis;
    std::string number;
};
struct SymptomLookup {
    std::string symptom; // the chosen entry, stripped
    std::vector<SymptomPlant> plants;
    // The record whose plant, signatures and authors the boxes show: the last with a plant.
    std::optional<std::size_t> shown;
    // The authors of the last record of the symptom, when none of its records names a plant
    // (nothing when no record has the symptom at all).
    std::optional<std::string> alternative;
};
// Every record from 1 on whose stripped symptom equals the entry stripped.
SymptomLookup LookUpSymptom(const PlantTable& records, std::string_view entry);

// ---- The symptoms and authors of a plant ----------------------------------------------------

inline constexpr int kPlantPages = 4;
inline constexpr std::size_t kLinesPerPlantPage = 26;

// The page (1 … 4) of the i-th record of a plant, i from 1: 26 a page, the fourth page
// taking every record after the 78th.
int PlantPageOf(std::size_t i);

struct PlantPage {
    std::vector<std::string> symptoms; // the symptom followed by 120 hyphens
    std::vector<std::string> authors;  // the authors followed by 120 hyphens
};
struct PlantLookup {
    std::string plant; // the chosen entry, stripped
    std::array<PlantPage, kPlantPages> pages;
    int pageCount = 1; // the highest page used, at least 1
    // The record whose signatures and synthesis the boxes show: the last of the plant.
    std::optional<std::size_t> shown;
};
// Every record from 1 on whose stripped plant equals the entry stripped.
PlantLookup LookUpPlant(const PlantTable& records, std::string_view entry);

// The page label: "Pagina 1/2".
std::string PlantPageLabel(int page, int pages);

// ---- Reports of the two builders ------------------------------------------------------------

// What "Crea Database" says once DataStf.rnd and Sintomi.rnd are written.
std::string ImportReport(std::int64_t records, std::size_t symptoms);
// What "Crea Elenchi" says once the 20 lists are written.
std::string ListsReport(const PlantLists& lists);

} // namespace exo
