// The three code strings that summarise a stored subject's natal chart: the planets with
// their houses, signs and degrees, the Placidus cusps, and the aspects between the bodies.
#include "archive/ChartCodes.h"
#include "archive/SubjectArchive.h"

#include "astro/Angles.h"
#include "astro/Ephemeris.h"
#include "astro/Houses.h"
#include "astro/TextHelpers.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace exo {

namespace {

// Points 1-14 in the ephemeris order; Aries to Pisces; the aspects.
constexpr const char* kBodyLetters = "elmvagsunpdhxy";
// Indexed by whole degrees divided by 30, so any longitude in [0, 360) picks one of the twelve
// letters.
constexpr const char* kSignLetters = "ATGNLVBSRCQP";
// Planet codes cover points 1-12 at six characters each, which gives the 72 characters of
// ChartCodes::Planets.
constexpr int kCodedBodies = 12;
// Each of points 1-10 is paired with every later point up to 14, so no pair is visited twice.
constexpr int kAspectBodies = 10;
constexpr int kAspectPartners = 14;
// The smaller capacity is the one that takes effect: the aspects are cut to 124 characters, which
// is 31 four-character aspects.
constexpr std::size_t kAspectBuildLimit = 160;
constexpr std::size_t kAspectCapacity = 124;

// Whole degrees of a longitude in [0, 360); a value the engine never gives counts as 0.
int WholeDegrees(long double longitude) {
    if (!std::isfinite(longitude))
        return 0;
    // Taking the absolute value first makes −10 read as 10, not 350; 365.7 gives fmod 5.7 and then
    // 5.
    return static_cast<int>(std::trunc(std::fmod(std::fabs(longitude), 360.0L)));
}

char SignLetter(int wholeDegrees) {
    // The caller must pass 0-359; for example, 245 gives index 8.
    return kSignLetters[wholeDegrees / 30];
}

std::string TwoDigits(int n) {
    return PadLeftZeros(n, 2);
}

// Halves go to the even neighbour, as the program's rounding does.
long double RoundHalfEven(long double x) {
    const long double below = std::floor(x);
    const long double fraction = x - below;
    if (fraction > 0.5L)
        return below + 1;
    if (fraction < 0.5L)
        return below;
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

// A cusp's sign and degree after rounding it to whole arc-minutes; the rounding never
// carries a cusp into the next sign.
struct CuspPosition {
    int sign = 0; // 0 Aries … 11 Pisces
    int degrees = 0;
};
// Only the sign and degree are kept; the minutes serve only to decide whether the degree rounds
// up.
CuspPosition RoundedCusp(long double x) {
    if (!std::isfinite(x) || x < 0 || x >= 360)
        x = std::isfinite(x) ? Normalize360(x) : 0;
    CuspPosition pos;
    // The clamps keep the sign in 0-11 and the degree in 0-29 even if the division lands on a
    // boundary.
    pos.sign = std::clamp(static_cast<int>(std::trunc(x / 30)), 0, 11);
    const long double within = x - 30.0L * pos.sign;
    pos.degrees = std::clamp(static_cast<int>(std::trunc(within)), 0, 29);
    const long double minutesExact = (within - pos.degrees) * 60;
    int minutes = static_cast<int>(std::trunc(minutesExact));
    const long double seconds = (minutesExact - minutes) * 60;
    // Exactly 30 seconds stays down, so only more than half a minute carries.
    if (seconds > 30)
        ++minutes;
    // Example: 44°59'40" has minutes 59 and 40 seconds, which round to 60 minutes, so the degree
    // becomes 15; at 29° the carry is dropped so the sign stays.
    if (minutes == 60) {
        if (pos.degrees == 29)
            minutes = 59;
        else
            ++pos.degrees;
    }
    return pos;
}

} // namespace

// Absolute values with non-finite points set to 0 feed both the house lookup and the degrees, so
// the two always agree.
std::string PlanetCodes(const PointReals& longitude, const std::array<long double, 16>& cusp) {
    PointReals absolute{};
    for (int i = 1; i <= kCodedBodies; ++i)
        absolute[i] = std::isfinite(longitude[i]) ? std::fabs(longitude[i]) : 0;
    PointBytes house{};
    HouseOfPoints(kCodedBodies, absolute, cusp, house);
    std::string codes;
    // For each body: a two-digit house, its letter, the sign letter and the degree within the
    // sign. A body at 245.3 in house 5 gives "05", its letter, kSignLetters[8] and "05".
    for (int i = 1; i <= kCodedBodies; ++i) {
        const int degrees = WholeDegrees(absolute[i]);
        codes += TwoDigits(house[i]);
        codes += kBodyLetters[i - 1];
        codes += SignLetter(degrees);
        codes += TwoDigits(degrees % 30);
    }
    return codes;
}

std::string CuspCodes(const std::array<long double, 16>& cusp) {
    std::string codes;
    // Only cusps 1-12 are read, at five characters each, giving 60.
    for (int h = 1; h <= 12; ++h) {
        const CuspPosition pos = RoundedCusp(cusp[h]);
        codes += TwoDigits(h);
        codes += kSignLetters[pos.sign];
        codes += TwoDigits(pos.degrees);
    }
    return codes;
}

std::string AspectCodes(const PointReals& longitude) {
    // This uses the same absolute, non-finite-to-zero reading as PlanetCodes.
    const auto at = [&](int i) {
        return std::isfinite(longitude[i]) ? std::fabs(longitude[i]) : 0.0L;
    };
    std::string codes;
    for (int i = 1; i <= kAspectBodies; ++i) {
        for (int j = i + 1; j <= kAspectPartners; ++j) {
            if (j == EphemerisOrder::LunarNode || j == EphemerisOrder::BlackMoon)
                continue;
            // This is the shorter arc, in 0-180: longitudes 350 and 10 give 340, which becomes 20.
            long double d = std::fabs(at(i) - at(j));
            if (d > 180)
                d = 360 - d;
            char aspect = 0;
            long double orb = 0;
            // The bands are tested in order with exclusive bounds; distances such as 9-56 or
            // 128-171 produce no aspect.
            if (d > 171) {
                aspect = 'O';
                orb = 180 - d;
            } else if (d > 112 && d < 128) {
                aspect = 'Z';
                orb = std::fabs(d - 120);
            } else if (d > 84 && d < 96) {
                aspect = 'W';
                orb = std::fabs(d - 90);
            } else if (d > 56 && d < 64) {
                aspect = 'J';
                orb = std::fabs(d - 60);
            } else if (d < 9) {
                aspect = 'K';
                orb = d;
            } else {
                continue;
            }
            const std::string orbText = std::to_string(static_cast<long>(RoundHalfEven(orb)));
            codes += kBodyLetters[i - 1];
            codes += aspect;
            codes += kBodyLetters[j - 1];
            // Every band keeps the orb below 9, so its rounded text is a single digit. For
            // example, d 122.4 gives 'Z' with orb 2.4, which is written as '2'.
            codes += orbText.front();
        }
    }
    return codes.substr(0, kAspectBuildLimit).substr(0, kAspectCapacity);
}

ChartCodes ComputeChartCodes(const SubjectEntry& entry, const ChartState& settings) {
    const std::string& place = entry.CoordinatesText;
    // The coordinates text has fixed positions, as in "45N28-009E11": latitude degrees 0-1, its
    // letter at 2, minutes 3-4, longitude degrees 6-8, its letter at 9, minutes 10-11. A short
    // text yields empty fields.
    const auto field = [&](std::size_t from, std::size_t length) {
        return from < place.size() ? place.substr(from, length) : std::string();
    };
    // Reads hh at offset 11 and mm at offset 14 of "DD/MM/YYYY hh:mm".
    const auto clock = [&](std::size_t from) {
        return from < entry.BirthDateText.size() ? entry.BirthDateText.substr(from, 2)
                                                 : std::string();
    };

    HouseInputs in;
    in.mode = 1;
    in.latitudeDegrees = IntegerOrZero(field(0, 2));
    in.latitudeLetter = field(2, 1);
    in.latitudeMinutes = IntegerOrZero(field(3, 2));
    in.longitudeDegrees = IntegerOrZero(field(6, 3));
    in.longitudeLetter = field(9, 1);
    in.longitudeMinutes = IntegerOrZero(field(10, 2));
    in.hour = IntegerOrZero(clock(11));
    in.minute = IntegerOrZero(clock(14));
    in.timeCorrection = entry.Correction;
    in.julianDay = entry.JulianDay;
    const HouseResult houses = ComputeHouses(in, "PLACIDO");

    // A chart of its own: the stored codes never disturb the current subject's chart.
    auto chart = std::make_unique<ChartState>();
    // The node and apogee kinds come from settings, so the codes use the same kinds as the
    // caller's chart.
    chart->NodeKind = settings.NodeKind;
    chart->ApogeeKind = settings.ApogeeKind;
    chart->JulianDay = entry.JulianDay;
    chart->HouseCusp = houses.cusp;
    ComputeBodies(BodyMode::All, false, entry.JulianDay, *chart);
    // Point 14 reaches only AspectCodes, since PlanetCodes stops at 12, and there it counts as
    // longitude 0.
    chart->ChartLongitude[14] = 0;

    ChartCodes codes;
    codes.Planets = PlanetCodes(chart->ChartLongitude, houses.cusp);
    codes.Cusps = CuspCodes(houses.cusp);
    codes.Aspects = AspectCodes(chart->ChartLongitude);
    return codes;
}

} // namespace exo
