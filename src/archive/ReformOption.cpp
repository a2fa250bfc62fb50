#include "archive/ReformOption.h"

#include "archive/BirthResults.h"
#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"

namespace exo {

std::vector<std::string> WithReformOption(std::vector<std::string> lines, int option) {
    // A shorter file is damaged: padding it would invent display settings.
    if (lines.size() < kReformOptionLine)
        throw InOutError(ResolveProgramPath(kReformSettingsName), "read",
                         "faltan líneas de ajustes");
    lines[kReformOptionLine - 1] = std::to_string(option);
    return lines;
}

void WriteReformOption(int option) {
    WriteTextLines(kReformSettingsName,
                   WithReformOption(ReadTextLines(kReformSettingsName), option));
}

} // namespace exo
