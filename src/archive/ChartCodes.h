#pragma once
// The chart codes of a stored subject: its bodies, cusps and aspects in short letters.
#include "archive/SubjectRecords.h"
#include "chart/ChartState.h"

#include <array>
#include <string>

namespace exo {

struct ChartCodes {
    std::string Planets; // 72 characters
    std::string Cusps;   // 60 characters
    std::string Aspects; // up to 124 characters
};
// The codes of a subject: bodies at its universal-time Julian Day (ephemeris order, node
// and Black Moon of the kinds `settings` holds), Placidus cusps from its clock time,
// correction and coordinates. Reads the correction tables of the program folder.
ChartCodes ComputeChartCodes(const SubjectEntry& entry, const ChartState& settings = GlobalChart());
// The codes of given longitudes (points 1-14, ephemeris order) and cusps (1-12).
std::string PlanetCodes(const PointReals& longitude, const std::array<long double, 16>& cusp);
std::string CuspCodes(const std::array<long double, 16>& cusp);
std::string AspectCodes(const PointReals& longitude);

} // namespace exo
