#include "remedies/CompoundSearch.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/FolderLock.h"
#include "platform/SortedStringList.h"
#include "platform/TextFile.h"
#include "remedies/BrowserRules.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyIndex.h"
#include "remedies/RemedySearches.h"

#include <algorithm>
#include <utility>

namespace exo {

namespace {

struct KindFiles {
    const char* criteria;
    const char* counters;
    const char* counterSource;
};

const KindFiles& FilesOf(CompoundKind kind) {
    static const KindFiles symptoms{kSymptomIndex, kSymptomCounters, kRemedyNames};
    static const KindFiles therapies{kPathologyIndex, kTherapyCounters, kRepertoryRemedyNames};
    return kind == CompoundKind::Symptoms ? symptoms : therapies;
}

std::vector<std::string> CriteriaOf(CompoundKind kind, const CriteriaBoxes& boxes) {
    std::vector<std::string> criteria;
    for (const std::string& box : boxes)
        criteria.push_back(CriterionOf(kind, box));
    return criteria;
}

// The detail over the rows of a data file; `linesOf(n)` gives the two lines of record n.
template <typename LinesOf>
CompoundDetail DetailOf(CompoundKind kind, const std::vector<CompoundRow>& rows,
                        std::string_view entry, const CriteriaBoxes& boxes, LinesOf linesOf) {
    const std::string name = ResultName(entry);
    const std::vector<std::string> criteria = CriteriaOf(kind, boxes);
    CompoundDetail detail;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        if (TrimTail(rows[n].name) != name)
            continue;
        for (std::size_t box = 0; box < criteria.size(); ++box) {
            // An empty box is no criterion, even beside a record with an empty key.
            if (criteria[box].empty() || criteria[box] != rows[n].key)
                continue;
            const std::array<std::string, 2> lines = linesOf(n);
            detail.lines.insert(detail.lines.end(), lines.begin(), lines.end());
            detail.highlighted[box] = true;
        }
    }
    detail.lines.emplace_back(kDetailSeparator);
    return detail;
}

} // namespace

std::vector<std::string> CompoundCriteriaList(CompoundKind kind) {
    std::vector<std::string> entries = ReadTextLines(FilesOf(kind).criteria);
    if (kind == CompoundKind::Therapies)
        entries = InListOrder(std::move(entries));
    return entries;
}

std::vector<std::string> OpenCompoundSearch(CompoundKind kind) {
    // The list of remedies is written from the repertory just read: one owner throughout.
    const FolderLock owned;
    if (kind == CompoundKind::Therapies)
        WriteRepertoryRemedyNames();
    return CompoundCriteriaList(kind);
}

std::string CriterionOf(CompoundKind kind, std::string_view boxText) {
    return kind == CompoundKind::Symptoms ? TrimTail(boxText) : std::string(boxText);
}

std::vector<NameCounterRecord> CountedRecords(const std::vector<std::string>& names,
                                              const std::vector<int>& counts) {
    std::vector<NameCounterRecord> records = CountersOf(names);
    for (std::size_t i = 0; i < records.size() && i < counts.size(); ++i)
        records[i].Count = static_cast<std::uint8_t>(std::clamp(counts[i], 0, 255));
    return records;
}

std::vector<std::string> RunCompoundCount(CompoundKind kind, const CriteriaBoxes& boxes) {
    // The counters written are those of the records read: no update may come between.
    const FolderLock owned;
    const KindFiles& files = FilesOf(kind);
    const std::vector<std::string> names = ReadTextLines(files.counterSource);
    const std::vector<CompoundRow> rows = kind == CompoundKind::Symptoms
                                              ? SymptomRows(RemedyTable::Read(kRemedyDatabase))
                                              : TherapyRows(RepertoryTable::Read(kRepertory));
    const std::vector<int> counts = CompoundCounts(names, rows, CriteriaOf(kind, boxes));
    WriteAllRecords(files.counters, CountedRecords(names, counts));
    return CompoundRankingOf(names, counts);
}

std::string ResultName(std::string_view entry) {
    const std::size_t blank = entry.find(' ');
    const std::size_t from = blank == std::string_view::npos ? 3 : blank + 1;
    return TrimTail(entry.substr(std::min(from, entry.size()), 60));
}

CompoundDetail SymptomDetail(const RemedyTable& records, std::string_view entry,
                             const CriteriaBoxes& boxes) {
    return DetailOf(CompoundKind::Symptoms, SymptomRows(records), entry, boxes, [&](std::size_t n) {
        return std::array<std::string, 2>{"= " + IndicationOf(records, n),
                                          "- " + PosologyOf(records, n)};
    });
}

CompoundDetail TherapyDetail(const RepertoryTable& records, std::string_view entry,
                             const CriteriaBoxes& boxes) {
    return DetailOf(CompoundKind::Therapies, TherapyRows(records), entry, boxes,
                    [&](std::size_t n) {
                        return std::array<std::string, 2>{
                            "= " + std::string(records.text<&RepertoryRecord::Pathology>(n)),
                            "- " + std::string(records.text<&RepertoryRecord::Posology>(n))};
                    });
}

CompoundDetail ReadCompoundDetail(CompoundKind kind, std::string_view entry,
                                  const CriteriaBoxes& boxes) {
    if (kind == CompoundKind::Symptoms)
        return SymptomDetail(RemedyTable::Read(kRemedyDatabase), entry, boxes);
    return TherapyDetail(RepertoryTable::Read(kRepertory), entry, boxes);
}

std::optional<std::size_t> FirstEmptyBox(const CriteriaBoxes& boxes) {
    const auto empty = std::find_if(boxes.begin(), boxes.end(),
                                    [](const std::string& box) { return box.empty(); });
    if (empty == boxes.end())
        return std::nullopt;
    return static_cast<std::size_t>(empty - boxes.begin());
}

bool AnyBoxFilled(const CriteriaBoxes& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [](const std::string& box) { return !box.empty(); });
}

FindOutcome FindCriterion(const std::vector<std::string>& entries, std::string_view searchText,
                          std::size_t position) {
    const std::string searched = SearchFolded(searchText);
    for (std::size_t i = position; i < entries.size(); ++i) {
        if (SearchFolded(entries[i]).find(searched) != std::string::npos)
            return {i, i + 1};
    }
    return {std::nullopt, position};
}

} // namespace exo
