#pragma once
// The lookups and searches of the knowledge base, as pure functions of the records they
// read: the browsers' hits, the signature and weakness searches, the composition and
// synthesis searches and the compound counts. The windows and the exorvex tool read each
// file once per operation and pass the records here. Record 0 of each master file is the
// header; it never matches (its name holds "Errore" and its texts are no entry's).
#include "remedies/RecordTable.h"
#include "remedies/RemedyIndex.h"
#include "remedies/RemedyRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

// The records of one remedy as the remedy browser finds them from an entry of ProdotB.txt:
// the records (from 1) whose Name equals the entry; when none does, the entry is an alias
// line and the 40 characters from column 71 name the remedy.
struct RemedyHits {
    std::string name;
    std::vector<std::int64_t> records;
};
RemedyHits RemedyRecordsOf(const RemedyTable& records, std::string_view entry);

// The name a complaint of the repertory has now: the merged name of an old one (from the
// synonyms file of the knowledge base), else the name itself.
std::string MergedPathology(std::string_view name);
// The merged complaint of the first old name that begins with `typed` (letter case and
// accents as the lists compare them), or nothing.
std::optional<std::string> MergedPathologyStartingWith(std::string_view typed);

// The records (from 1) whose indication is the symptom: both through TrimTail, as the
// symptom index lists indications.
std::vector<std::int64_t> RemediesForSymptom(const RemedyTable& records, std::string_view symptom);
// The repertory records (from 1) whose Pathology equals the pathology.
std::vector<std::int64_t> TherapiesForPathology(const RepertoryTable& records,
                                                std::string_view pathology);

// The long name of a remedy's product type: the last of "MZA", "TZA", "QZRC" the name holds;
// empty when it holds none.
std::string ProductTypeName(std::string_view name);
// The plant a remedy name names: the name without its product-type code and trailing
// blanks. "MZA Ruda", "TZA Ruda", "QZRC Ruda", "JX 8 - Ruda" and "JX 123 - Ruda" all name
// "Ruda".
std::string PlantOfRemedy(std::string_view name);
// Whether a name marks a specific use of the remedy with "(1)" … "(9)".
bool MarksSpecificUse(std::string_view name);

// The flag of a serious hazard that heads a posology of the knowledge base ("ATENCIÓN: …",
// one sentence up to its full stop), or nothing when the posology carries none.
std::string HazardFlag(std::string_view posology);

// A planet key ("Sol" … "Saturno", "NodoNorte", "NodoSur") and a sign key ("Aries" …
// "Piscis"); "Cualquier" stands for any.
inline constexpr const char* kAnyKey = "Cualquier";
struct SignatureKeys {
    std::string planet = kAnyKey;
    std::string sign = kAnyKey;
};
// The planet in the primary or the secondary signature, and the sign in the zodiacal one
// (case-sensitive substrings).
bool PassesSignature(const RemedyTable& records, std::size_t n, const SignatureKeys& keys);
// The planet keys of the searches in their order (the nodes spelled whole) and the sign
// keys; planet and sign numbers count from 1.
const std::vector<std::string>& SearchPlanetKeys();
std::string SearchSignKey(int sign);
// The sign searched when `weakened` is weakened: the opposite one.
int OppositeSign(int weakened);

// The signature search: the first record of each remedy of the list that passes, in list
// order.
std::vector<std::int64_t> SignatureSearch(const RemedyTable& records, const RemedyNameList& list,
                                          const SignatureKeys& keys);

// The weakness search: the distinct pathologies, sorted, that the repertory gives for the
// remedies passing the signature test (records from 1 in both files).
std::vector<std::string> WeaknessPathologies(const RemedyTable& remedies,
                                             const RepertoryTable& therapies,
                                             const SignatureKeys& keys);
// The remedies of a pathology, sorted; a remedy whose record (same name, or the same in
// capitals) passes the signature test reads ">>> NAME <<<".
std::vector<std::string> PathologyRemedies(const RemedyTable& remedies,
                                           const RepertoryTable& therapies,
                                           std::string_view pathology, const SignatureKeys& keys);

// The composition (the notes) and the psychic synthesis of a record, as the text searches
// read them.
enum class RemedyText { Composition, Synthesis };
std::string TextOf(const RemedyTable& records, std::size_t n, RemedyText which);
// The remedies of the list whose first record holding the text (compared in capitals a-z)
// exists, in list order; nothing for an empty text.
std::vector<std::string> TextSearch(const RemedyTable& records, const RemedyNameList& list,
                                    std::string_view text, RemedyText which);
// The text with the first occurrence of `searched` (found in capitals) written in capitals,
// so the term stands out; unchanged when it does not occur.
std::string WithTermInCapitals(const std::string& text, std::string_view searched);

// A compound search: the counter names (lines of ProdotA.txt or ProdotR.txt, cut to 50),
// the (key, name) pair of every data record from 0, and up to 15 criteria. Each criterion
// adds 1 to the counter of the name of every record whose key equals it. The result: "07"
// and the name for each counter above 0, highest counts first, equal counts in reverse list
// order.
struct CompoundRow {
    std::string key;
    std::string name;
};
std::vector<std::string> CompoundRanking(const std::vector<std::string>& counterNames,
                                         const std::vector<CompoundRow>& rows,
                                         const std::vector<std::string>& criteria);
// The two halves of the ranking: the count of each counter, in counter order, and the
// entries of the counts above 0, highest first.
std::vector<int> CompoundCounts(const std::vector<std::string>& counterNames,
                                const std::vector<CompoundRow>& rows,
                                const std::vector<std::string>& criteria);
std::vector<std::string> CompoundRankingOf(const std::vector<std::string>& counterNames,
                                           const std::vector<int>& counts);
// The rows of the symptom search: the whole indication and the name, both through TrimTail
// as Sintomi.txt and ProdotA.txt list them, so every record meets its criterion and its
// counter.
std::vector<CompoundRow> SymptomRows(const RemedyTable& records);
// The rows of the therapy search: Pathology and Remedy as stored, as Patolog.txt and
// ProdotR.txt list them.
std::vector<CompoundRow> TherapyRows(const RepertoryTable& records);

} // namespace exo
