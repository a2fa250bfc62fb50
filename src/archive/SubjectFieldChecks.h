#pragma once
// The checks of the birth-data fields that a subject passes before it is stored, shared with
// the command-line tool, which takes the same fields as arguments. Texts are Windows-1252.
#include <string_view>

namespace exo {

// The 12-character coordinates text: latitude degrees 00-89, "N" or "S", minutes 00-59,
// "-", longitude degrees 000-179, "E", "W" or "O", minutes 00-59 (45N28-009E11).
bool CoordinatesTextFits(std::string_view text);

// A time correction in hours that a subject can hold: finite and within ±24.
bool CorrectionFits(long double hours);

} // namespace exo
