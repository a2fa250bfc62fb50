#pragma once
// The list helpers every window of the knowledge base shares: splitting an editor's list
// entry into its two keys, placing a sorted list on the text the user types, and the line
// breaks of the texts the memos show.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exo {

// An entry "NAME**INDICATION" as the editors list it.
struct EntryParts {
    std::string head; // every character before the first "*"
    std::string tail; // every later character, the "*" characters left out
};
EntryParts SplitEntry(std::string_view entry);

// The lines of an import source in groups of `size` lines, one group a record. Lines missing
// from the last group read as empty; a last group of empty lines is no record (the empty
// line an editor leaves at the end of a file).
std::vector<std::vector<std::string>> LineGroups(const std::vector<std::string>& lines,
                                                 std::size_t size);

// The items in their order, each once (byte for byte). The collation sorts names that differ
// only in letter case as equals, in any order among themselves ("Ruda", "ruda", "Ruda"), so
// a sorted list cannot be made distinct by comparing neighbours.
std::vector<std::string> EachOnce(std::vector<std::string> items);

enum class SeekVariant {
    Base,    // the bisection starts with hi = the number of entries
    LastTop, // it starts with hi = the number of entries − 1
};

// The entry a search-as-you-type selects for `typed`: exactly 100 bisection steps comparing
// the first length(typed) characters of an entry with `typed` in the collation the lists
// are sorted by (so letter case does not count: the browsers type in capitals into lists
// of mixed case). The entry it lands on is where the typed text would stand, on a match
// when there is one but not necessarily the first. Nothing for an empty list.
std::optional<std::size_t> PrefixSeek(const std::vector<std::string>& sorted,
                                      std::string_view typed,
                                      SeekVariant variant = SeekVariant::Base);

// The lines of a text file of the knowledge base taken two by two (a name and what goes with
// it), in the file's order; none when the file cannot be read. A last odd line is no pair.
std::vector<std::pair<std::string, std::string>> LinePairs(const std::string& file);

// A memo shows line breaks as LF; records keep them as CR LF. A "\n" already after "\r"
// stays as it is, and a lone CR shows as a line break.
std::string StoredLineBreaks(std::string_view shown);
std::string ShownLineBreaks(std::string_view stored);

} // namespace exo
