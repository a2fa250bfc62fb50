#include "shell/Personalisation.h"

#include "platform/TextFile.h"
#include "platform/TextPieces.h"

#include <vector>

namespace exo {

namespace {
constexpr const char* kUnsetFirstName = "Nome";
constexpr const char* kUnsetLastName = "Cognome";
} // namespace

Personalisation& GlobalPersonalisation() {
    static Personalisation personalisation;
    return personalisation;
}

void RebuildDisplayName(Personalisation& p) {
    // The words the first start writes stand for no name: nobody is called "Nome Cognome",
    // and neither the main window nor the sheets show them.
    const bool unset =
        p.UserFirstName.view() == kUnsetFirstName && p.UserLastName.view() == kUnsetLastName;
    p.UserDisplayName =
        unset ? std::string() : TrimBlanks(p.UserFirstName.str() + " " + p.UserLastName.str());
}

bool ReadPersonalisation(Personalisation& p) {
    std::vector<std::string> lines;
    if (!TryReadTextLines(kPersonalFile, lines)) {
        WriteTextLines(kPersonalFile, {kUnsetFirstName, kUnsetLastName});
        return false;
    }
    // A line the file does not have reads as empty.
    lines.resize(2);
    p.UserFirstName = lines[0];
    p.UserLastName = lines[1];
    RebuildDisplayName(p);
    return !p.UserDisplayName.empty();
}

void WritePersonalisation(const std::string& firstName, const std::string& lastName,
                          Personalisation& p) {
    p.UserFirstName = firstName;
    p.UserLastName = lastName;
    RebuildDisplayName(p);
    WriteTextLines(kPersonalFile, {p.UserFirstName.str(), p.UserLastName.str()});
}

} // namespace exo
