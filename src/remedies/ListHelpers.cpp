#include "remedies/ListHelpers.h"

#include "platform/Cp1252.h"
#include "platform/SortedStringList.h"
#include "platform/TextFile.h"

#include <set>

namespace exo {

EntryParts SplitEntry(std::string_view entry) {
    EntryParts parts;
    const std::size_t star = entry.find('*');
    parts.head = std::string(entry.substr(0, star));
    if (star == std::string_view::npos)
        return parts;
    for (const char c : entry.substr(star + 1)) {
        if (c != '*')
            parts.tail += c;
    }
    return parts;
}

std::vector<std::string> EachOnce(std::vector<std::string> items) {
    std::set<std::string> taken;
    std::vector<std::string> once;
    for (std::string& item : items) {
        if (taken.insert(item).second)
            once.push_back(std::move(item));
    }
    return once;
}

std::vector<std::vector<std::string>> LineGroups(const std::vector<std::string>& lines,
                                                 std::size_t size) {
    std::vector<std::vector<std::string>> groups;
    for (std::size_t at = 0; at < lines.size(); at += size) {
        std::vector<std::string> group(size);
        bool empty = true;
        for (std::size_t k = 0; k < size && at + k < lines.size(); ++k) {
            group[k] = lines[at + k];
            empty = empty && group[k].empty();
        }
        if (empty && at + size >= lines.size())
            break;
        groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<std::size_t> PrefixSeek(const std::vector<std::string>& sorted,
                                      std::string_view typed, SeekVariant variant) {
    if (sorted.empty())
        return std::nullopt;
    const std::size_t k = typed.size();
    std::size_t lo = 0;
    std::size_t hi = variant == SeekVariant::Base ? sorted.size() : sorted.size() - 1;
    std::size_t a = hi / 2;
    for (int step = 0; step < 100; ++step) {
        // a stays below hi, so below the number of entries.
        // The list's own order: a typed "HYP" meets "Hypericum" as an equal.
        const int c = CollateCompare(std::string_view(sorted[a]).substr(0, k), typed);
        if (c > 0) {
            hi = a;
            a = (a + lo) / 2;
        } else if (c < 0) {
            lo = a;
            a = (a + hi) / 2;
        }
    }
    return a;
}

std::string StoredLineBreaks(std::string_view shown) {
    std::string stored;
    stored.reserve(shown.size());
    for (const char c : shown) {
        if (c == '\n' && (stored.empty() || stored.back() != '\r'))
            stored += '\r';
        stored += c;
    }
    return stored;
}

std::string ShownLineBreaks(std::string_view stored) {
    std::string shown;
    shown.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\r') {
            // CR LF, and a lone CR, are one line break.
            if (i + 1 < stored.size() && stored[i + 1] == '\n')
                ++i;
            shown += '\n';
            continue;
        }
        shown += stored[i];
    }
    return shown;
}

std::vector<std::pair<std::string, std::string>> LinePairs(const std::string& file) {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!TryReadTextLines(file, lines))
        return pairs;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        pairs.emplace_back(std::move(lines[i]), std::move(lines[i + 1]));
    return pairs;
}

} // namespace exo
