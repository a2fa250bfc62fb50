#include "remedies/RemedyIndex.h"

#include "astro/TextHelpers.h"
#include "platform/FileJournal.h"
#include "platform/FolderLock.h"
#include "platform/SortedStringList.h"
#include "platform/TextFile.h"
#include "platform/TextImport.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/ListHelpers.h"
#include "remedies/RecordAccess.h"

#include <deque>
#include <map>
#include <utility>

namespace exo {

namespace {

// The items in their order, each once and no empty one.
std::vector<std::string> Distinct(std::vector<std::string> items) {
    std::erase(items, std::string());
    return EachOnce(std::move(items));
}

std::vector<std::string> DistinctSorted(std::vector<std::string> items) {
    return Distinct(InListOrder(std::move(items)));
}

// The sorted entries' heads (up to the first "*") through TrimTail, each written once.
std::vector<std::string> DistinctHeads(std::vector<std::string> entries) {
    std::vector<std::string> heads;
    for (const std::string& entry : InListOrder(std::move(entries)))
        heads.push_back(TrimTail(SplitEntry(entry).head));
    return Distinct(std::move(heads));
}

// The names of the records whose field holds `key`, as a signature list holds them.
template <auto Field>
std::vector<std::string> SignatureList(const RemedyTable& records, const std::string& key) {
    std::vector<std::string> names;
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (records.text<Field>(n).find(key) != std::string_view::npos)
            names.emplace_back(records.text<&RemedyRecord::Name>(n));
    }
    // Names are at most 50 characters, the capacity of a list record.
    return DistinctSorted(std::move(names));
}

std::vector<NameListRecord> NameListRecords(const std::vector<std::string>& names) {
    std::vector<NameListRecord> records(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        records[i].Name = names[i];
    return records;
}

// The text of a Repertorio.txt line without one trailing ",", ".", ":" or ";".
std::string WithoutClosingMark(std::string line) {
    if (!line.empty() && std::string_view(",.:;").find(line.back()) != std::string_view::npos)
        line.pop_back();
    return line;
}

// The pair by which the list-order rewrite finds a record: the entry through TrimTail, split,
// and each part through TrimTail again. A record's pair is made from the entry the editor
// lists for it, so the two sides go through the same steps and always meet.
using PairKey = std::pair<std::string, std::string>;

PairKey PairOf(std::string_view entry) {
    const EntryParts parts = SplitEntry(TrimTail(entry));
    return {TrimTail(parts.head), TrimTail(parts.tail)};
}

// The record numbers in the order of the entries, record 0 first; records no entry takes
// follow in their order.
template <typename Table, typename KeyOf>
std::vector<std::size_t> EntryOrder(const Table& records, const std::vector<std::string>& entries,
                                    KeyOf keyOf) {
    if (records.empty())
        return {};
    // The records of each pair, in file order: an entry takes the first one not yet taken.
    std::map<PairKey, std::deque<std::size_t>> byPair;
    for (std::size_t n = 1; n < records.size(); ++n)
        byPair[keyOf(records, n)].push_back(n);
    std::vector<bool> taken(records.size(), false);
    taken[0] = true;
    std::vector<std::size_t> order{0};
    order.reserve(records.size());
    for (const std::string& entry : entries) {
        const auto found = byPair.find(PairOf(entry));
        if (found == byPair.end() || found->second.empty())
            continue;
        order.push_back(found->second.front());
        taken[found->second.front()] = true;
        found->second.pop_front();
    }
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (!taken[n])
            order.push_back(n);
    }
    return order;
}

PairKey RemedyPair(const RemedyTable& records, std::size_t n) {
    return PairOf(std::string(records.text<&RemedyRecord::Name>(n)) + "**" +
                  IndicationOf(records, n));
}

PairKey TherapyPair(const RepertoryTable& records, std::size_t n) {
    return PairOf(std::string(records.text<&RepertoryRecord::Remedy>(n)) + "**" +
                  std::string(records.text<&RepertoryRecord::Pathology>(n)));
}

template <typename R>
std::vector<R> RecordsInOrder(const RecordTable<R>& records,
                              const std::vector<std::size_t>& order) {
    std::vector<R> ordered;
    ordered.reserve(order.size());
    for (const std::size_t n : order)
        ordered.push_back(records[n]);
    return ordered;
}

// ProdotR.txt and the counters of TerCom.Rnd, inside the caller's change.
void WriteNamesWithCounters(const std::vector<std::string>& names) {
    WriteTextLines(kRepertoryRemedyNames, names);
    WriteAllRecords(kTherapyCounters, CountersOf(names));
}

// Rewrites a record file in the order, whole: the new file is complete before it replaces
// the old one.
template <typename R>
std::int64_t RewriteInOrder(const std::string& name, const RecordTable<R>& records,
                            const std::vector<std::size_t>& order) {
    std::string bytes;
    bytes.reserve(order.size() * R::kSize);
    for (const std::size_t n : order)
        bytes.append(records.at(n), R::kSize);
    ReplaceFileBytes(ResolveProgramPath(name), bytes, "write");
    return static_cast<std::int64_t>(order.size());
}

} // namespace

RemedyIndexes DeriveRemedyIndexes(const RemedyTable& records) {
    RemedyIndexes indexes;
    std::vector<std::string> byIndication;
    std::vector<std::string> byName;
    for (std::size_t n = 1; n < records.size(); ++n) {
        const std::string name(records.text<&RemedyRecord::Name>(n));
        const std::string indication = IndicationOf(records, n);
        byIndication.push_back(indication + "**" + name);
        byName.push_back((name + "**").substr(0, 52) + indication);
    }
    indexes.symptoms = DistinctHeads(std::move(byIndication));
    indexes.remedyNames = DistinctHeads(std::move(byName));
    for (std::size_t i = 0; i < indexes.planetLists.size(); ++i)
        indexes.planetLists[i] =
            SignatureList<&RemedyRecord::SignPlanetPrimary>(records, SignaturePlanets()[i].key);
    for (std::size_t i = 0; i < indexes.signLists.size(); ++i)
        indexes.signLists[i] =
            SignatureList<&RemedyRecord::SignZodiac>(records, SignatureSigns()[i].key);
    std::vector<std::string> browser;
    for (const std::string& name : indexes.remedyNames) {
        for (std::string& line : BrowserLinesOf(name))
            browser.push_back(std::move(line));
    }
    indexes.browserList = InListOrder(std::move(browser));
    return indexes;
}

std::vector<std::string> BrowserLinesOf(const std::string& remedyName) {
    struct AliasRule {
        std::string_view prefix;
        std::size_t codeLength;
        std::size_t plainFrom; // 0-based
        bool capitals;
    };
    static constexpr AliasRule kRules[] = {
        {"JX 8 -", 4, 7, false}, {"JX", 6, 9, false},  {"MZA", 3, 4, false},
        {"QZRC", 4, 5, true},    {"TZA", 3, 4, false},
    };
    std::vector<std::string> lines{remedyName};
    std::string current = remedyName;
    for (const AliasRule& rule : kRules) {
        if (current.compare(0, rule.prefix.size(), rule.prefix) != 0)
            continue;
        const std::string code = current.substr(0, rule.codeLength);
        const std::string plain =
            rule.plainFrom < current.size() ? current.substr(rule.plainFrom, 30) : std::string();
        std::string alias = plain + " (" + code + ")" + std::string(70, ' ');
        if (rule.capitals)
            alias = UpperAscii(alias);
        current = alias.substr(0, 70) + remedyName;
        lines.push_back(current);
    }
    return lines;
}

void WriteRemedyIndexes(const RemedyIndexes& indexes) {
    std::vector<std::pair<std::string, const std::vector<std::string>*>> lists;
    for (std::size_t i = 0; i < indexes.planetLists.size(); ++i)
        lists.emplace_back(RemedyListFile(SignaturePlanets()[i]), &indexes.planetLists[i]);
    for (std::size_t i = 0; i < indexes.signLists.size(); ++i)
        lists.emplace_back(RemedyListFile(SignatureSigns()[i]), &indexes.signLists[i]);

    FileChange change;
    for (const char* name : {kSymptomIndex, kRemedyNames, kRemedyBrowserList})
        change.keepReplaced(name);
    for (const auto& [name, list] : lists)
        change.keepReplaced(name);
    change.begin();
    WriteTextLines(kSymptomIndex, indexes.symptoms);
    WriteTextLines(kRemedyNames, indexes.remedyNames);
    for (const auto& [name, list] : lists)
        WriteAllRecords(name, NameListRecords(*list));
    WriteTextLines(kRemedyBrowserList, indexes.browserList);
    change.commit();
}

RemedyIndexes RemedyIndexRebuild() {
    const FolderLock owned; // the indexes are those of the records read here
    RemedyIndexes indexes = DeriveRemedyIndexes(RemedyTable::Read(kRemedyDatabase));
    WriteRemedyIndexes(indexes);
    return indexes;
}

std::vector<std::string> DerivePathologyIndex(const RepertoryTable& records) {
    std::vector<std::string> pathologies;
    for (std::size_t n = 1; n < records.size(); ++n)
        pathologies.emplace_back(records.text<&RepertoryRecord::Pathology>(n));
    return DistinctSorted(std::move(pathologies));
}

void RepertoryIndexRebuild() {
    const FolderLock owned; // the indexes are those of the records read here
    WriteTextLines(kPathologyIndex, DerivePathologyIndex(RepertoryTable::Read(kRepertory)));
}

std::vector<RepertoryRecord> RepertoryFromText(const std::vector<std::string>& lines) {
    std::vector<RepertoryRecord> records;
    for (const std::vector<std::string>& group : LineGroups(lines, 3)) {
        RepertoryRecord record;
        record.Pathology = WithoutClosingMark(group[0]);
        record.Remedy = WithoutClosingMark(group[1]);
        record.Posology = WithoutClosingMark(group[2]);
        records.push_back(record);
    }
    return records;
}

RepertoryIndexes RebuildRepertoryIndexes() {
    const FolderLock owned; // the indexes are those of the records read here
    const RepertoryTable records = RepertoryTable::Read(kRepertory);
    RepertoryIndexes indexes{DerivePathologyIndex(records), DeriveRepertoryRemedyNames(records)};
    FileChange change;
    change.keepReplaced(kPathologyIndex);
    change.keepReplaced(kRepertoryRemedyNames);
    change.keepReplaced(kTherapyCounters);
    change.begin();
    WriteTextLines(kPathologyIndex, indexes.pathologies);
    WriteNamesWithCounters(indexes.remedyNames);
    change.commit();
    return indexes;
}

std::int64_t ImportRepertory() {
    const FolderLock owned; // from the source read to the last file written
    return ImportRepertoryLines(ReadUserTextLines(kRepertorySource));
}

std::int64_t ImportRepertoryLines(const std::vector<std::string>& lines) {
    const std::vector<RepertoryRecord> records = RepertoryFromText(lines);
    FileChange change;
    change.keepReplaced(kRepertory);
    change.keepReplaced(kPathologyIndex);
    change.begin();
    WriteAllRecords(kRepertory, records);
    WriteTextLines(kPathologyIndex, DerivePathologyIndex(records));
    change.commit();
    return records.empty() ? 0 : static_cast<std::int64_t>(records.size()) - 1;
}

std::vector<std::string> DeriveRepertoryRemedyNames(const RepertoryTable& records) {
    std::vector<std::string> remedies;
    for (std::size_t n = 1; n < records.size(); ++n)
        remedies.emplace_back(records.text<&RepertoryRecord::Remedy>(n));
    return DistinctSorted(std::move(remedies));
}

std::vector<NameCounterRecord> CountersOf(const std::vector<std::string>& lines) {
    std::vector<NameCounterRecord> counters(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        counters[i].Name = lines[i];
    return counters;
}

void WriteRepertoryRemedyNames() {
    const FolderLock owned; // the indexes are those of the records read here
    const std::vector<std::string> names =
        DeriveRepertoryRemedyNames(RepertoryTable::Read(kRepertory));
    FileChange change;
    change.keepReplaced(kRepertoryRemedyNames);
    change.keepReplaced(kTherapyCounters);
    change.begin();
    WriteNamesWithCounters(names);
    change.commit();
}

void WriteSymptomCounters() {
    const FolderLock owned; // the indexes are those of the records read here
    WriteAllRecords(kSymptomCounters, CountersOf(ReadTextLines(kRemedyNames)));
}

RemedyNameList DeriveRemedyNameList(const RemedyTable& records) {
    // Each name's first record, found by the name as the list shows it.
    std::map<std::string, std::int64_t> firstRecord;
    std::vector<std::string> names;
    for (std::size_t n = 0; n < records.size(); ++n) {
        std::string name = StripTrailingBlanks(records.text<&RemedyRecord::Name>(n));
        firstRecord.emplace(name, static_cast<std::int64_t>(n));
        names.push_back(std::move(name));
    }
    RemedyNameList list;
    for (std::string& name : InListOrder(std::move(names))) {
        const auto first = firstRecord.find(name);
        if (name.find("Errore") != std::string::npos || first == firstRecord.end())
            continue;
        list.numbers.push_back(first->second);
        firstRecord.erase(first); // each name is listed once
        list.names.push_back(std::move(name));
    }
    return list;
}

RemedyNameList WriteRemedyNumbers() {
    const FolderLock owned; // the indexes are those of the records read here
    RemedyNameList list = DeriveRemedyNameList(RemedyTable::Read(kRemedyDatabase));
    std::vector<std::string> lines;
    lines.reserve(list.numbers.size());
    for (const std::int64_t number : list.numbers)
        lines.push_back(std::to_string(number));
    WriteTextLines(kRemedyNumbers, lines);
    return list;
}

std::vector<RemedyRecord> RemediesInListOrder(const RemedyTable& records,
                                              const std::vector<std::string>& entries) {
    return RecordsInOrder(records, EntryOrder(records, entries, RemedyPair));
}

std::vector<RepertoryRecord> TherapiesInListOrder(const RepertoryTable& records,
                                                  const std::vector<std::string>& entries) {
    return RecordsInOrder(records, EntryOrder(records, entries, TherapyPair));
}

std::int64_t RewriteRemediesInListOrder(const std::vector<std::string>& entries) {
    const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
    return RewriteInOrder(kRemedyDatabase, records, EntryOrder(records, entries, RemedyPair));
}

std::int64_t RewriteTherapiesInListOrder(const std::vector<std::string>& entries) {
    const RepertoryTable records = RepertoryTable::Read(kRepertory);
    return RewriteInOrder(kRepertory, records, EntryOrder(records, entries, TherapyPair));
}

} // namespace exo
