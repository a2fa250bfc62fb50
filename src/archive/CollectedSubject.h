#pragma once
// What the birth-data form collects on "Continuar" and hands to the store form, and the
// checks and texts on the way: the coordinates text, the manual coordinates panel, the
// correction as the store form takes it, the chart the collected subject shows and the
// entry the store form stores. No window is involved; texts are Windows-1252 bytes.
#include "archive/BirthResults.h"
#include "archive/SubjectRecords.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace exo {

struct ChartState;

// What the birth-data form hands over.
struct CollectedSubject {
    std::string Name;     // upper case, up to 38 characters
    long double Year = 0; // local civil date and time of birth
    long double Month = 0;
    long double Day = 0;
    long double Hour = 0;
    long double Minute = 0;
    std::string BirthDateText; // "DD/MM/YYYY hh:mm" of the same moment
    std::string Locality;      // as entered
    std::string CoordinatesText;
    // The correction with its sign inverted and a decimal comma: "+1" for a birth one hour
    // east of Greenwich (correction −1); "+" or "-" alone mean zero.
    std::string GmtText;
    std::string Country;
    bool Gregorian = true;
    long double JulianDay = 0; // universal time, as the birth-data form showed it
};

// ---- Coordinates ------------------------------------------------------------------------

// The longitude (degrees, east positive) of a coordinates text such as "45N28-009E11" that
// passes the checks of "Continuar": latitude 0-89 N/S with minutes 0-60, longitude 0-179
// E/W with minutes 0-60; characters after the twelfth are not looked at.
std::optional<long double> CheckedLongitude(std::string_view text);

// The manual coordinates panel: the latitude, and the longitude either in degrees and
// minutes or in hours, minutes and seconds of time. The numbers are those its edits passed
// (degrees 0-90 and 0-180, minutes and seconds 0-59, hours 0-12).
struct ManualCoordinates {
    int latitudeDegrees = 0;
    int latitudeMinutes = 0;
    char northSouth = 'N';
    bool longitudeInDegrees = true; // which longitude row was entered
    int longitudeDegrees = 0;
    int longitudeMinutes = 0;
    int timeHours = 0;
    int timeMinutes = 0;
    int timeSeconds = 0;
    char eastWest = 'E';
};
// What a panel gives: both longitude rows and the coordinates text.
struct ManualCoordinatesResult {
    std::string coordinatesText; // "45N28-009E11"
    long longitudeDegrees = 0;   // the degree row, minutes rounded
    long longitudeMinutes = 0;
    long timeHours = 0; // the time row, seconds cut
    long timeMinutes = 0;
    long timeSeconds = 0;
};
// Nothing when the latitude passes 90° or the longitude 180°.
std::optional<ManualCoordinatesResult> ManualCoordinatesOf(const ManualCoordinates& panel);

// ---- The correction ---------------------------------------------------------------------

// The correction with its sign inverted, as the store form takes it: "-" before a
// correction starting with "+", "+" before one starting with "-", and a correction without
// a sign counts as positive; up to four characters follow the sign, points become commas.
// Empty when no number follows the sign.
std::string GmtTextOf(std::string_view typedCorrection);
// The zone as the store form shows it: a lone sign reads as zero ("+" gives "+0").
std::string ZoneTextOf(const std::string& gmtText);
// The correction the store form stores (hours added to local time): the zone text read with
// its sign turned round; nothing when the zone text is no number.
std::optional<long double> StoreCorrectionOf(const CollectedSubject& subject);

// ---- Collecting -------------------------------------------------------------------------

// The edits of the birth-data form once its name, calendar and date have passed.
struct TypedBirthData {
    std::string Name; // trimmed, up to 38 characters, not empty
    bool Gregorian = true;
    BirthDateTime Date;
    std::string Locality;      // the locality edit
    std::string Coordinates;   // the coordinates edit
    std::string Correction;    // the correction edit
    std::string Country;       // the country edit
    std::string JulianDayText; // the Julian day edit
    // The results are those of a locality whose choice typing in the locality edit undid,
    // and none has been chosen since.
    bool LocalityUndone = false;
};
// The subject, or the warning (UTF-8, the system's text) of the first check that fails:
// locality, locality chosen, coordinates, correction.
struct Collected {
    std::optional<CollectedSubject> subject;
    std::string warning;
};
// Raises ConvertError when the date has no text in its calendar. The Julian Day is the day
// edit's when it holds a number, otherwise that of the date and the correction.
Collected CollectSubject(const TypedBirthData& typed);

// Puts the collected subject into the chart as the birth data to draw.
void EnterCollectedSubject(const CollectedSubject& subject, ChartState& chart);

// The Julian Day of the local date and time in the collected calendar.
long double LocalJulianDay(const CollectedSubject& subject);
// The entry the store form stores: the collected subject with the correction, the note
// lines and the text number. Its Julian Day is that of the date parts and the correction,
// whatever the Julian day edit of the birth-data form held.
SubjectEntry EntryOfCollected(const CollectedSubject& subject, long double correction,
                              const std::array<std::string, 4>& noteLines,
                              const std::string& textNumber);

} // namespace exo
