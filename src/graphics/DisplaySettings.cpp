#include "graphics/DisplaySettings.h"

#include "graphics/DrawingSurface.h"

#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"

namespace exo {

namespace {

constexpr std::size_t kLines = 8;

// Trims only spaces, not tabs, from both ends; "  12 " gives "12", and an empty or all-space line
// gives an empty string.
std::string Blank(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::int32_t IntegerLine(const std::string& line) {
    return IntegerOf(Blank(line));
}

std::uint8_t ByteLine(const std::string& line) {
    // The cast keeps the low 8 bits, so 300 becomes 44.
    return static_cast<std::uint8_t>(IntegerLine(line));
}

// The line is parsed untrimmed. A zero becomes 1.0, so it never reaches the pen width factor or
// the stretch divisors.
long double RealLine(const std::string& line) {
    long double x = 0;
    if (!ParseLeadingReal(line, x))
        throw ConvertError(line);
    return x == 0 ? 1.0L : x;
}

} // namespace

DisplaySettings& GlobalDisplaySettings() {
    static DisplaySettings settings;
    return settings;
}

// The order must match the indices ReadDisplaySettings reads.
std::vector<std::string> DisplaySettingsLines(const DisplaySettings& s) {
    return {std::to_string(s.Line1),      std::to_string(s.DummyPrintJob),
            std::to_string(s.Line3),      std::to_string(s.CalendarReformOption),
            ScientificText(s.LineFactor), s.BackupFolder,
            ScientificText(s.StretchH),   ScientificText(s.StretchV)};
}

DisplaySettings ReadDisplaySettings() {
    const std::vector<std::string> lines = ReadTextLines(kDisplaySettingsFile);
    // Lines past the eighth are ignored.
    if (lines.size() < kLines)
        throw InOutError(kDisplaySettingsFile, "read");
    // A line that should be a number and is not makes the file damaged: the error names the
    // file and the line.
    const auto number = [&](auto read, std::size_t index) {
        try {
            return read(lines[index]);
        } catch (const ConvertError& error) {
            throw InOutError(kDisplaySettingsFile, "read",
                             "línea " + std::to_string(index + 1) + ": " + error.what());
        }
    };
    DisplaySettings s;
    s.Line1 = number(IntegerLine, 0);
    s.DummyPrintJob = number(ByteLine, 1);
    s.Line3 = number(ByteLine, 2);
    s.CalendarReformOption = number(ByteLine, 3);
    s.LineFactor = number(RealLine, 4);
    // The folder line is taken as it stands, without trimming.
    s.BackupFolder = lines[5];
    s.StretchH = number(RealLine, 6);
    s.StretchV = number(RealLine, 7);
    return s;
}

void WriteDisplaySettings(const DisplaySettings& settings) {
    WriteTextLines(kDisplaySettingsFile, DisplaySettingsLines(settings));
}

bool ReplaceOldBackupFolder() {
    std::vector<std::string> lines;
    // Needs at least six lines; resize then pads to eight with empty lines, or drops extra lines.
    if (!TryReadTextLines(kDisplaySettingsFile, lines) || lines.size() < 6 ||
        lines[5].find("Ex6Backup") == std::string::npos)
        return false;
    lines[5] = "Da definire";
    lines.resize(kLines);
    WriteTextLines(kDisplaySettingsFile, lines);
    return true;
}

DisplaySettings LoadOrCreateDisplaySettings(const std::string& backupFolder) {
    if (FileExists(kDisplaySettingsFile))
        return ReadDisplaySettings();
    DisplaySettings defaults;
    defaults.BackupFolder = backupFolder;
    WriteDisplaySettings(defaults);
    return defaults;
}

void ApplyDisplaySettings(const DisplaySettings& settings, DrawingSurface& surface) {
    // Only these three fields reach the surface.
    surface.LineFactor = settings.LineFactor;
    surface.StretchH = settings.StretchH;
    surface.StretchV = settings.StretchV;
}

} // namespace exo
