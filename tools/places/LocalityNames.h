#pragma once
// The names of the foreign localities as the list shows them: the Spanish and Italian names
// of well-known places as lines of their own, and the first-level region that tells apart
// the places sharing a name in one country ("GLENDALE *AZ*", laid out like the Italian
// "MILANO *MI*").
#include <cstddef>
#include <string>
#include <vector>

namespace exo::places {

struct ForeignEntry {
    std::string source; // the name as GeoNames gives it (UTF-8)
    std::string iso;    // ISO alpha-2 country code
    std::string region; // GeoNames first-level division code, may be empty
    long population = 0;
    std::string name;        // upper case Windows-1252, as stored in the file
    std::string countryText; // the country as the list line shows it
    long double latitude = 0;
    long double longitude = 0;
    std::string zone; // IANA name
};

struct ExonymRow {
    std::string name;    // the GeoNames name (UTF-8), as the foreign table holds it
    std::string iso;     // its country
    std::string spanish; // empty or "-": none
    std::string italian; // empty or "-": none
};

// Appends a copy of the place each row names (the most populous of that name and country)
// under its Spanish and under its Italian name, unless that name is searched as the place's
// own name already (the same letters once accents are dropped). Raises std::runtime_error
// for a row that names no place, so that the table cannot silently fall out of step.
// Returns the number of lines added.
std::size_t AddExonyms(std::vector<ForeignEntry>& places, const std::vector<ExonymRow>& rows);

// The "*…*" part of each place whose name, as the search compares it, is shared with another
// place of the same country: its region; where the region is shared too (or missing), the
// latitude in whole degrees ("IL 39N"), then in degrees and minutes ("IL 39N48"), then the
// longitude as well ("IL 39N48 089W39"), then a running number, whichever first tells the
// places apart. A unique name keeps no such part. The name is cut so that the whole fits
// `capacity` bytes.
void TellApart(std::vector<ForeignEntry>& places, std::size_t capacity);

// "39N48" / "089W39" (degrees and rounded minutes); without the minutes "39N".
std::string LatitudeText(long double latitude, bool minutes);
std::string LongitudeText(long double longitude);

} // namespace exo::places
