#pragma once
// The reform option, line 4 of FileSet\MMVarLas.stt: which date turns a birth's calendar from
// Julian to Gregorian when the results are computed (ReadReformOption, ComputeBirthResults).
// The file's other lines are the display settings and are never touched here.
#include <cstddef>
#include <string>
#include <vector>

namespace exo {

// Each zone's own "GREG" record decides: Julian until its country adopted the Gregorian
// calendar (Russia on 14 February 1918), Gregorian at any date where the civil calendar was
// never the Julian one. Every value other than 1 reads the same way.
inline constexpr int kReformByCountry = 0;
// 15 October 1582 decides in every zone, as if every country had adopted the reform at once.
inline constexpr int kReformFrom1582 = 1;
// What set-up installs and what the program writes into a settings file it creates.
inline constexpr int kInstalledReformOption = kReformByCountry;

inline constexpr std::size_t kReformOptionLine = 4;

// The file's lines with line 4 set to `option`, every other line as it was. Raises InOutError
// naming the file when it has fewer than four lines.
std::vector<std::string> WithReformOption(std::vector<std::string> lines, int option);

// Rewrites FileSet\MMVarLas.stt with line 4 set to `option`, all or nothing.
void WriteReformOption(int option);

} // namespace exo
