#pragma once
// The files of the knowledge base, the planets and signs its lists are kept for, and the
// lookups by name and by pair that every window and search shares. Names are
// program-folder names; texts are Windows-1252 bytes.
#include "remedies/PlantRecords.h"
#include "remedies/RecordTable.h"
#include "remedies/RemedyRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

inline constexpr const char* kRemedyDatabase = "OpzioneH\\DBmain.rnd";
inline constexpr const char* kRepertory = "OpzioneH\\Repertorio.rnd";
inline constexpr const char* kRepertorySource = "OpzioneH\\Repertorio.txt";
inline constexpr const char* kSymptomIndex = "OpzioneH\\Sintomi.txt";
inline constexpr const char* kRemedyNames = "OpzioneH\\ProdotA.txt";
inline constexpr const char* kRemedyBrowserList = "OpzioneH\\ProdotB.txt";
inline constexpr const char* kPathologyIndex = "OpzioneH\\Patolog.txt";
inline constexpr const char* kRepertoryRemedyNames = "OpzioneH\\ProdotR.txt";
inline constexpr const char* kSymptomCounters = "OpzioneH\\RicCom.Rnd";
inline constexpr const char* kTherapyCounters = "OpzioneH\\TerCom.Rnd";
inline constexpr const char* kRemedyNumbers = "FileDum\\Prdts.dum";
inline constexpr const char* kSignatureHits = "FileDum\\Segnat.dum";

inline constexpr const char* kPlantDatabase = "OpzioneS\\DataStf.rnd";
inline constexpr const char* kPlantSource = "OpzioneS\\DbTesto.Txt";
inline constexpr const char* kPlantList = "OpzioneS\\Piante.rnd";
inline constexpr const char* kPlantSymptomList = "OpzioneS\\Sintomi.rnd";
// The plants of the classification that carry a serious hazard: two lines each, the plant's
// name as the classification writes it and its "ATTENZIONE: …" line. Written with the
// knowledge base; a folder without it shows no warning lines.
inline constexpr const char* kPlantWarnings = "OpzioneS\\Avvisi.txt";
// The old names of merged complaints of the repertory: two lines each, the old name and the
// name the repertory uses now. Written with the knowledge base; a search for an old name
// finds the complaint.
inline constexpr const char* kPathologySynonyms = "OpzioneH\\Sinonimi.txt";

// What header record 0 of DBmain.rnd, Repertorio.rnd and DataStf.rnd holds. Its name holds
// "Errore", which keeps it out of the remedy lists that scan from record 0, and its
// indication and pair are texts no entry uses.
inline constexpr const char* kHeaderName = "Errore: registro de cabecera, no es un remedio";
inline constexpr const char* kPlantHeaderName = "Errore: cabecera";
inline constexpr const char* kHeaderText = "#cabecera#";
RemedyRecord RemedyHeader();
RepertoryRecord RepertoryHeader();
// The first eight lines of DbTesto.Txt, which "Crea Database" makes header record 0 of
// DataStf.rnd: plant kPlantHeaderName, symptom kHeaderText.
std::vector<std::string> PlantHeaderLines();

// A planet or sign and the stem of its list file (folder and extension added by the user).
struct ListKey {
    std::string key;  // searched in the signature (Windows-1252)
    std::string stem; // list-file stem (Windows-1252)
};

// The nine signature planets of the remedy database, searched in SignPlanetPrimary. The
// North node's key is "NodoNort": it is found inside signatures that spell "NodoNorte".
const std::array<ListKey, 9>& SignaturePlanets();
// The twelve signs, searched in SignZodiac; each key is also its list-file stem.
const std::array<ListKey, 12>& SignatureSigns();
// The seven planets of the plant classification, compared with PrimarySig.
const std::array<ListKey, 7>& ClassificationPlanets();
// The twelve signs of the plant classification, searched in ZodiacSig. These Italian stems
// name the sign plant lists in OpzioneS for the list builder and for the chart links alike.
const std::array<ListKey, 12>& ClassificationSigns();

// "OpzioneH\SolePri.rnd": a remedy signature list.
std::string RemedyListFile(const ListKey& entry);
// "OpzioneS\SolePri.Rnd": a plant list.
std::string PlantListFile(const ListKey& entry);

// The first record from 1 on whose Name equals `name` byte for byte, or −1. Record 0 of the
// table is the header.
std::int64_t FindRemedyByName(const RemedyTable& records, std::string_view name);
// The first record from 1 on with this name and this whole indication, or −1.
std::int64_t FindRemedyByPair(const RemedyTable& records, std::string_view name,
                              std::string_view indication);
// The first repertory record from 1 on with this remedy and this pathology, or −1.
std::int64_t FindTherapyByPair(const RepertoryTable& records, std::string_view remedy,
                               std::string_view pathology);

} // namespace exo
