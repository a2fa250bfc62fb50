#pragma once
// The plant classification in OpzioneS: the import of DataStf.rnd from DbTesto.Txt ("Crea
// Database") with its symptom list, and the plant lists by planet and sign ("Crea
// Elenchi"). Each derivation is a pure function of the records; each writer puts all its
// files in place as one change (as before on failure, as after on success).
#include "remedies/PlantRecords.h"
#include "remedies/RecordTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

// A text as the classification compares it: its first 80 characters without trailing
// blanks.
std::string Stripped(std::string_view text);

// The records of a DbTesto.Txt: eight lines per record (plant, code, primary signature,
// secondary signature, zodiacal signature, synthesis, symptom, authors), each cut to its
// field; the first group is header record 0. Lines missing at the end read as empty; a last
// group of empty lines is no record.
std::vector<PlantSymptomRecord> PlantsFromText(const std::vector<std::string>& lines);

// Sintomi.rnd without its empty record 0: the distinct symptoms of records 1 onwards,
// sorted.
std::vector<std::string> DeriveSymptomList(const PlantTable& records);

// The "ATTENZIONE: …" line of a plant of the classification (compared as Stripped does), or
// nothing for a plant without a serious hazard or a folder without the warnings file.
std::string PlantWarning(std::string_view plant);

// The notice the classification shows beside every plant.
inline constexpr const char* kStudySampleNoticeIt =
    "Campione di studio del programma: non è un consiglio medico.";

// "Crea Database": rewrites DataStf.rnd and Sintomi.rnd from DbTesto.Txt, read as a user's
// text (platform/TextImport.h: Windows-1252 or UTF-8, a mix refused). Returns the number of
// plant records (after the header).
std::int64_t ImportPlantDatabase();

// What "Crea Elenchi" writes; each list without its empty record 0.
struct PlantLists {
    std::vector<std::string> plants;                 // Piante.rnd
    std::array<std::vector<std::string>, 7> planets; // SolePri.Rnd … SatuPri.Rnd
    std::array<std::vector<std::string>, 12> signs;  // Ariete.Rnd … Pesci.Rnd
};
PlantLists DerivePlantLists(const PlantTable& records);
// "Crea Elenchi": reads DataStf.rnd once and writes the 20 lists.
PlantLists BuildPlantLists();

// Reads a list file of the classification (record 0 empty, names from record 1).
std::vector<std::string> ReadPlantList(const std::string& name);

} // namespace exo
