/*
 * Builds the names of the foreign localities as the list shows them. AddExonyms appends copies of
 * chosen places under their Spanish and Italian names, and TellApart then gives each name that is
 * shared within one country a " *…*" suffix, adding detail until the places differ. Both compare
 * names through NormalizeLocalityName, the key the search uses, so two names that map to the same
 * key count as one. In the caller TellApart runs after AddExonyms, so the added exonym lines are
 * told apart as well.
 */
#include "LocalityNames.h"

#include "PlaceNames.h"
#include "archive/LocalityFile.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace exo::places {

namespace {

// Degrees and minutes of an angle, the minutes rounded.
std::pair<long long, long long> DegreesMinutes(long double angle) {
    // Rounding is done on the total minutes, so a carry reaches the degrees: 39.999° gives 2400
    // minutes, that is 40 degrees and 0 minutes, never 60 minutes.
    const long long minutes = std::llround(std::fabs(angle) * 60);
    return {minutes / 60, minutes % 60};
}

std::string SearchKey(const std::string& name) {
    return NormalizeLocalityName(name);
}

// The "*…*" text of a place at a level of detail: 0 the region, 1 with the latitude in
// degrees, 2 in degrees and minutes, 3 with the longitude, 4 with a running number.
std::string Label(const ForeignEntry& place, int level, std::size_t number) {
    std::string label = place.region;
    const auto add = [&label](const std::string& part) {
        if (!label.empty())
            label += ' ';
        label += part;
    };
    // A place without a region gets its latitude already at level 0, so its label is never empty.
    if (level >= 1 || place.region.empty())
        add(LatitudeText(place.latitude, level >= 2));
    if (level >= 3)
        add(LongitudeText(place.longitude));
    // The number is the place's position among those still open at this level, counted from 1, so
    // it is unique within the group.
    if (level >= 4)
        add(std::to_string(number));
    return label;
}

} // namespace

std::string LatitudeText(long double latitude, bool minutes) {
    const auto [degrees, rest] = DegreesMinutes(latitude);
    char text[48];
    // For 39.8, with minutes this gives "39N48" and without them "39N". The sign only picks N or
    // S, because the digits come from the absolute value.
    if (minutes)
        std::snprintf(text, sizeof text, "%02lld%c%02lld", degrees, latitude < 0 ? 'S' : 'N', rest);
    else
        std::snprintf(text, sizeof text, "%02lld%c", degrees, latitude < 0 ? 'S' : 'N');
    return text;
}

std::string LongitudeText(long double longitude) {
    const auto [degrees, rest] = DegreesMinutes(longitude);
    char text[48];
    std::snprintf(text, sizeof text, "%03lld%c%02lld", degrees, longitude < 0 ? 'W' : 'E', rest);
    return text;
}

std::size_t AddExonyms(std::vector<ForeignEntry>& places, const std::vector<ExonymRow>& rows) {
    std::map<std::pair<std::string, std::string>, std::size_t> byName; // most populous
    for (std::size_t n = 0; n < places.size(); ++n) {
        // try_emplace keeps the first index it sees. A later place of the same name and country
        // replaces it only when its population is strictly larger, so ties go to the earlier row.
        const auto [at, added] = byName.try_emplace({places[n].source, places[n].iso}, n);
        if (!added && places[n].population > places[at->second].population)
            at->second = n;
    }
    std::vector<ForeignEntry> extra;
    for (const ExonymRow& row : rows) {
        const auto found = byName.find({row.name, row.iso});
        if (found == byName.end())
            throw std::runtime_error("exonyms: no place \"" + row.name + "\" in " + row.iso);
        const ForeignEntry& place = places[found->second];
        // The set starts with the place's own key. An exonym searched like the name adds no line,
        // and neither does an Italian name that is searched like the Spanish one.
        std::set<std::string> searched{SearchKey(place.name)};
        for (const std::string* other : {&row.spanish, &row.italian}) {
            if (other->empty() || *other == "-")
                continue;
            const std::string upper = UpperCp1252(QString::fromStdString(*other));
            if (!searched.insert(SearchKey(upper)).second)
                continue;
            ForeignEntry copy = place;
            copy.source = *other;
            copy.name = upper;
            extra.push_back(std::move(copy));
        }
    }
    // The copies are appended only after the loop, so the indices in byName keep pointing at the
    // original places while the rows are read.
    places.insert(places.end(), extra.begin(), extra.end());
    return extra.size();
}

void TellApart(std::vector<ForeignEntry>& places, std::size_t capacity) {
    // Places by the name as the search compares it (cut as the file stores it) and country.
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> shared;
    for (std::size_t n = 0; n < places.size(); ++n) {
        // Names are cut before grouping, so names that become equal only after the cut are told
        // apart too.
        places[n].name = CutToCapacity(places[n].name, capacity);
        shared[{SearchKey(places[n].name), places[n].countryText}].push_back(n);
    }
    for (const auto& [key, members] : shared) {
        if (members.size() < 2)
            continue;
        // Each place takes the least detail that no other place of its name shares.
        std::map<std::size_t, std::string> labels;
        std::vector<std::size_t> open = members;
        // The loop ends by level 4 at the latest, where every remaining label is accepted and the
        // running number keeps them distinct.
        for (int level = 0; !open.empty(); ++level) {
            std::map<std::string, std::vector<std::size_t>> byLabel;
            for (std::size_t k = 0; k < open.size(); ++k)
                byLabel[Label(places[open[k]], level, k + 1)].push_back(open[k]);
            std::vector<std::size_t> still;
            for (const auto& [label, same] : byLabel) {
                if (same.size() == 1 || level >= 4)
                    for (const std::size_t n : same)
                        labels[n] = label;
                else
                    still.insert(still.end(), same.begin(), same.end());
            }
            open = std::move(still);
        }
        for (const auto& [n, label] : labels) {
            const std::string suffix = " *" + label + "*";
            // The room left for the name is the capacity minus the suffix length, held at 0 so
            // that the unsigned subtraction cannot wrap.
            places[n].name =
                CutToCapacity(places[n].name,
                              capacity > suffix.size() ? capacity - suffix.size() : 0) +
                suffix;
        }
    }
}

} // namespace exo::places
