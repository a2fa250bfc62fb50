#include "remedies/RemedySearches.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/SortedStringList.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/ListHelpers.h"

#include <cstdio>
#include <map>

namespace exo {

namespace {

bool Holds(std::string_view text, std::string_view key) {
    return text.find(key) != std::string_view::npos;
}

std::vector<std::string> SortedDistinct(std::vector<std::string> items) {
    return EachOnce(InListOrder(std::move(items)));
}

// The name of a record as the remedy list shows it.
std::string ListedName(const RemedyTable& records, std::size_t n) {
    return StripTrailingBlanks(records.text<&RemedyRecord::Name>(n));
}

} // namespace

RemedyHits RemedyRecordsOf(const RemedyTable& records, std::string_view entry) {
    RemedyHits hits{std::string(entry), {}};
    for (int round = 0; round < 2 && hits.records.empty(); ++round) {
        if (round == 1) {
            // An alias line: the full name stands from column 71.
            if (entry.size() <= 70)
                break;
            hits.name = std::string(entry.substr(70, 40));
        }
        for (std::size_t n = 1; n < records.size(); ++n) {
            if (records.text<&RemedyRecord::Name>(n) == hits.name)
                hits.records.push_back(static_cast<std::int64_t>(n));
        }
    }
    return hits;
}

std::vector<std::int64_t> RemediesForSymptom(const RemedyTable& records, std::string_view symptom) {
    const std::string wanted = TrimTail(symptom);
    std::vector<std::int64_t> hits;
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (TrimTail(IndicationOf(records, n)) == wanted)
            hits.push_back(static_cast<std::int64_t>(n));
    }
    return hits;
}

std::string MergedPathology(std::string_view name) {
    for (const auto& [old, merged] : LinePairs(kPathologySynonyms)) {
        if (old == name)
            return merged;
    }
    return std::string(name);
}

std::optional<std::string> MergedPathologyStartingWith(std::string_view typed) {
    if (typed.empty())
        return std::nullopt;
    for (const auto& [old, merged] : LinePairs(kPathologySynonyms)) {
        if (old.size() >= typed.size() &&
            CollateCompare(std::string_view(old).substr(0, typed.size()), typed) == 0)
            return merged;
    }
    return std::nullopt;
}

std::vector<std::int64_t> TherapiesForPathology(const RepertoryTable& records,
                                                std::string_view pathology) {
    std::vector<std::int64_t> hits;
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (records.text<&RepertoryRecord::Pathology>(n) == pathology)
            hits.push_back(static_cast<std::int64_t>(n));
    }
    // An old name of a merged complaint finds the complaint under its name of now.
    if (hits.empty()) {
        if (const std::string merged = MergedPathology(pathology); merged != pathology)
            return TherapiesForPathology(records, merged);
    }
    return hits;
}

std::string ProductTypeName(std::string_view name) {
    std::string type;
    if (Holds(name, "MZA"))
        type = "(Alchemical-Orvexic Macerated of Verdanis)";
    if (Holds(name, "TZA"))
        type = "(Alchemical-Orvexic Tincture of Verdanis)";
    if (Holds(name, "QZRC"))
        type = "(Alchemical-Orvexic Quintessence of Verdanis)";
    return type;
}

std::string PlantOfRemedy(std::string_view name) {
    for (const std::string_view code : {"MZA ", "TZA ", "QZRC "}) {
        if (name.substr(0, code.size()) == code)
            return StripTrailingBlanks(name.substr(code.size()));
    }
    if (name.substr(0, 2) == "JX") {
        std::size_t at = 2;
        while (at < name.size() && name[at] == ' ')
            ++at;
        while (at < name.size() && name[at] >= '0' && name[at] <= '9')
            ++at;
        while (at < name.size() && (name[at] == ' ' || name[at] == '-'))
            ++at;
        return StripTrailingBlanks(name.substr(at));
    }
    return StripTrailingBlanks(name);
}

bool MarksSpecificUse(std::string_view name) {
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (Holds(name, std::string{'(', digit, ')'}))
            return true;
    }
    return false;
}

std::string HazardFlag(std::string_view posology) {
    static const std::string head = "ATENCIÓN: "_cp;
    if (posology.substr(0, head.size()) != head)
        return {};
    const std::size_t end = posology.find(". ");
    return std::string(
        posology.substr(0, end == std::string_view::npos ? posology.size() : end + 1));
}

bool PassesSignature(const RemedyTable& records, std::size_t n, const SignatureKeys& keys) {
    const bool planet = keys.planet == kAnyKey ||
                        Holds(records.text<&RemedyRecord::SignPlanetPrimary>(n), keys.planet) ||
                        Holds(records.text<&RemedyRecord::SignPlanetSecondary>(n), keys.planet);
    const bool sign =
        keys.sign == kAnyKey || Holds(records.text<&RemedyRecord::SignZodiac>(n), keys.sign);
    return planet && sign;
}

const std::vector<std::string>& SearchPlanetKeys() {
    static const std::vector<std::string> keys{"Sol",     "Luna",      "Mercurio",
                                               "Venus",   "Marte",     "Júpiter"_cp,
                                               "Saturno", "NodoNorte", "NodoSur"};
    return keys;
}

std::string SearchSignKey(int sign) {
    return SignatureSigns().at(static_cast<std::size_t>(sign - 1)).key;
}

int OppositeSign(int weakened) {
    return (weakened + 5) % 12 + 1;
}

std::vector<std::int64_t> SignatureSearch(const RemedyTable& records, const RemedyNameList& list,
                                          const SignatureKeys& keys) {
    std::vector<std::int64_t> hits;
    for (std::size_t j = 0; j < list.names.size() && j < list.numbers.size(); ++j) {
        const std::int64_t r = list.numbers[j];
        if (r < 0 || r >= static_cast<std::int64_t>(records.size()))
            continue;
        const auto n = static_cast<std::size_t>(r);
        if (ListedName(records, n) == list.names[j] && PassesSignature(records, n, keys))
            hits.push_back(r);
    }
    return hits;
}

std::vector<std::string> WeaknessPathologies(const RemedyTable& remedies,
                                             const RepertoryTable& therapies,
                                             const SignatureKeys& keys) {
    // From record 1: the headers are no remedy and no therapy, though with any planet and any
    // sign the remedy header would pass and the repertory header names it.
    std::vector<std::string> names;
    for (std::size_t n = 1; n < remedies.size(); ++n) {
        if (PassesSignature(remedies, n, keys))
            names.emplace_back(remedies.text<&RemedyRecord::Name>(n));
    }
    std::map<std::string, std::vector<std::string>> pathologiesOf;
    for (std::size_t n = 1; n < therapies.size(); ++n)
        pathologiesOf[std::string(therapies.text<&RepertoryRecord::Remedy>(n))].emplace_back(
            therapies.text<&RepertoryRecord::Pathology>(n));
    std::vector<std::string> pathologies;
    for (const std::string& name : SortedDistinct(std::move(names))) {
        const auto found = pathologiesOf.find(name);
        if (found != pathologiesOf.end())
            pathologies.insert(pathologies.end(), found->second.begin(), found->second.end());
    }
    return SortedDistinct(std::move(pathologies));
}

std::vector<std::string> PathologyRemedies(const RemedyTable& remedies,
                                           const RepertoryTable& therapies,
                                           std::string_view pathology, const SignatureKeys& keys) {
    std::vector<std::string> listed;
    for (std::size_t n = 1; n < therapies.size(); ++n) {
        if (therapies.text<&RepertoryRecord::Pathology>(n) == pathology)
            listed.emplace_back(therapies.text<&RepertoryRecord::Remedy>(n));
    }
    listed = InListOrder(std::move(listed));
    for (std::string& remedy : listed) {
        for (std::size_t n = 1; n < remedies.size(); ++n) {
            const std::string_view name = remedies.text<&RemedyRecord::Name>(n);
            const bool named = name == remedy || UpperAscii(name) == remedy;
            if (named && PassesSignature(remedies, n, keys)) {
                remedy = ">>> " + remedy + " <<<";
                break;
            }
        }
    }
    return listed;
}

std::string TextOf(const RemedyTable& records, std::size_t n, RemedyText which) {
    return which == RemedyText::Composition ? NotesOf(records, n) : SynthesisOf(records, n);
}

std::vector<std::string> TextSearch(const RemedyTable& records, const RemedyNameList& list,
                                    std::string_view text, RemedyText which) {
    const std::string searched = SearchFolded(text);
    if (searched.empty())
        return {};
    // The names whose records hold the text, found in one pass over the file.
    std::map<std::string, bool> holding;
    for (std::size_t n = 0; n < records.size(); ++n) {
        bool& holds = holding[ListedName(records, n)];
        holds = holds || Holds(SearchFolded(TextOf(records, n, which)), searched);
    }
    std::vector<std::string> found;
    for (const std::string& name : list.names) {
        const auto it = holding.find(name);
        if (it != holding.end() && it->second)
            found.push_back(name);
    }
    return found;
}

std::string WithTermInCapitals(const std::string& text, std::string_view searched) {
    const std::string term = SearchFolded(searched);
    const std::size_t at = term.empty() ? std::string::npos : SearchFolded(text).find(term);
    if (at == std::string::npos)
        return text;
    // The text's own letters in capitals, accents kept: "HIPÉRICO", never "HIPéRICO".
    std::string marked = text;
    marked.replace(at, term.size(), UpperCp1252(std::string_view(text).substr(at, term.size())));
    return marked;
}

std::vector<std::string> CompoundRanking(const std::vector<std::string>& counterNames,
                                         const std::vector<CompoundRow>& rows,
                                         const std::vector<std::string>& criteria) {
    return CompoundRankingOf(counterNames, CompoundCounts(counterNames, rows, criteria));
}

std::vector<int> CompoundCounts(const std::vector<std::string>& counterNames,
                                const std::vector<CompoundRow>& rows,
                                const std::vector<std::string>& criteria) {
    std::vector<int> counts(counterNames.size(), 0);
    std::map<std::string, std::size_t> counterOf;
    for (std::size_t i = 0; i < counterNames.size(); ++i)
        counterOf.emplace(counterNames[i].substr(0, 50), i);
    std::map<std::string, std::vector<const CompoundRow*>> rowsOf;
    for (const CompoundRow& row : rows)
        rowsOf[row.key].push_back(&row);
    for (const std::string& criterion : criteria) {
        if (criterion.empty())
            continue;
        const auto matching = rowsOf.find(criterion);
        if (matching == rowsOf.end())
            continue;
        for (const CompoundRow* row : matching->second) {
            const auto counter = counterOf.find(row->name);
            if (counter != counterOf.end())
                ++counts[counter->second];
        }
    }
    return counts;
}

std::vector<std::string> CompoundRankingOf(const std::vector<std::string>& counterNames,
                                           const std::vector<int>& counts) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < counts.size() && i < counterNames.size(); ++i) {
        if (counts[i] == 0)
            continue;
        char count[16];
        std::snprintf(count, sizeof count, "%02d", counts[i]);
        entries.push_back(std::string(count) + " " + counterNames[i].substr(0, 50));
    }
    entries = InListOrder(std::move(entries));
    return {entries.rbegin(), entries.rend()};
}

std::vector<CompoundRow> SymptomRows(const RemedyTable& records) {
    std::vector<CompoundRow> rows;
    rows.reserve(records.size());
    for (std::size_t n = 0; n < records.size(); ++n)
        rows.push_back(
            {TrimTail(IndicationOf(records, n)), TrimTail(records.text<&RemedyRecord::Name>(n))});
    return rows;
}

std::vector<CompoundRow> TherapyRows(const RepertoryTable& records) {
    std::vector<CompoundRow> rows;
    rows.reserve(records.size());
    for (std::size_t n = 0; n < records.size(); ++n)
        rows.push_back({std::string(records.text<&RepertoryRecord::Pathology>(n)),
                        std::string(records.text<&RepertoryRecord::Remedy>(n))});
    return rows;
}

} // namespace exo
