#pragma once
// The compound searches: up to 15 symptoms of the remedy database ("SINTOMI MULTIPLI") or
// pathologies of the repertory ("TERAPIE COMPOSITE") collected in boxes, the remedies ranked
// by how many of them each is given for, and the detail of one ranked remedy. One design
// over two files; what differs is the kind:
//
//   kind        criteria list           counters (from)              data scanned
//   Symptoms    Sintomi.txt, as read    RicCom.Rnd (ProdotA.txt)     DBmain.rnd from record 0
//   Therapies   Patolog.txt, sorted     TerCom.Rnd (ProdotR.txt)     Repertorio.rnd from 0
//
// A symptom is compared as Sintomi.txt lists it (the whole indication through TrimTail), a
// pathology as stored. Texts are Windows-1252 bytes; a missing or unreadable file raises
// InOutError naming it.
#include "remedies/RecordTable.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

enum class CompoundKind { Symptoms, Therapies };

inline constexpr std::size_t kCriteriaBoxes = 15;
// The texts of the boxes Ed01 … Ed15, in box order.
using CriteriaBoxes = std::array<std::string, kCriteriaBoxes>;

// The line that closes the detail of one remedy: 12 spaces, 7 "=", 7 "§", 7 "=".
inline constexpr const char* kDetailSeparator =
    "            =======\xA7\xA7\xA7\xA7\xA7\xA7\xA7=======";

// What the window lists on opening. The therapy search first writes ProdotR.txt and the
// counters of TerCom.Rnd from Repertorio.rnd, as one change; a failure leaves both as they
// were and raises.
std::vector<std::string> OpenCompoundSearch(CompoundKind kind);
// The candidate criteria alone: Sintomi.txt in file order, or Patolog.txt sorted.
std::vector<std::string> CompoundCriteriaList(CompoundKind kind);

// The criterion a box's text stands for.
std::string CriterionOf(CompoundKind kind, std::string_view boxText);

// "Avvia Ricerca": every box once, in box order, each non-empty criterion adding 1 to the
// counter of the name of every data record whose key equals it. The counter file is rebuilt
// from its source with the final counts in one atomic rewrite (a count above 255, which the
// one-byte field cannot hold, is kept as 255), so a failure leaves the old file whole and
// raises. Returns the ranking, highest counts first ("03 Ruda").
std::vector<std::string> RunCompoundCount(CompoundKind kind, const CriteriaBoxes& boxes);
// The counter records of the names with their counts.
std::vector<NameCounterRecord> CountedRecords(const std::vector<std::string>& names,
                                              const std::vector<int>& counts);

// The remedy a ranking entry names: what follows the count and its space (from position 4
// for a two-digit count), 60 characters, through TrimTail.
std::string ResultName(std::string_view entry);

// The detail of a clicked ranking entry: for every data record, from 0, of the remedy it
// names (both names through TrimTail), the lines "= " key and "- " posology once for each
// non-empty criterion equal to the record's key, and the boxes holding such a criterion;
// then the separator.
struct CompoundDetail {
    std::vector<std::string> lines;
    std::array<bool, kCriteriaBoxes> highlighted{};
};
CompoundDetail SymptomDetail(const RemedyTable& records, std::string_view entry,
                             const CriteriaBoxes& boxes);
CompoundDetail TherapyDetail(const RepertoryTable& records, std::string_view entry,
                             const CriteriaBoxes& boxes);
// The same from the data file of the kind.
CompoundDetail ReadCompoundDetail(CompoundKind kind, std::string_view entry,
                                  const CriteriaBoxes& boxes);

// The box a chosen criterion goes into: the first empty one; none when all are filled.
std::optional<std::size_t> FirstEmptyBox(const CriteriaBoxes& boxes);
// Whether any box holds text ("Avvia Ricerca" is enabled only then).
bool AnyBoxFilled(const CriteriaBoxes& boxes);

// "Trova": the first entry from `position` on whose text holds the search text, both in
// capitals a-z. Found: that entry, and the position after it for the next "Trova". Not
// found: no entry, and the position unchanged.
struct FindOutcome {
    std::optional<std::size_t> found;
    std::size_t position = 0;
};
FindOutcome FindCriterion(const std::vector<std::string>& entries, std::string_view searchText,
                          std::size_t position);

} // namespace exo
