#pragma once
// The chart-to-remedy links behind the analysis window's plant panel: the remedies (or, in
// expert mode, the plants) whose signature names a chosen planet, node or sign, and what
// the panel shows for one of them. Each operation reads its files once.
#include <string>
#include <string_view>
#include <vector>

namespace exo {

// The selection of the analysis window: a chart point 1-11 in chart order (1 Sun … 7
// Saturn, 8 North node, 9 South node, 10 Ascendant, 11 Midheaven) or a sign 1-12; 0 for
// none. A sign wins over a point.
struct LinkSelection {
    int point = 0;
    int sign = 0;
    bool expert = false;
};

struct LinkedItems {
    bool served = false; // false: nothing is linked to this selection (the panel stays empty)
    std::string file;    // the list read
    std::string label;   // "Remedies in association con SOL", "PIANTE associate con LEONE"
    std::vector<std::string> names;
    std::string none; // said instead of an empty list when no source links plants to it
};

// Said where the lunar nodes have no plants: no source the knowledge base follows links a
// plant to them.
extern const char* const kNoNodeSourceText;
// Whether a planet key of the signatures is one of the lunar nodes.
bool IsLunarNodeKey(std::string_view key);
// Expert mode lists the plants of OpzioneS (records 1 onwards) for the planets Sun to Saturn
// and the signs; otherwise the remedies of OpzioneH (records 0 onwards) for the Sun to the
// South node and the signs. The sign lists of OpzioneS carry the Italian stems their
// builder writes ("Ariete" … "Pesci"). Raises InOutError when the list is missing.
LinkedItems FillLinkedItems(const LinkSelection& selection);

struct LinkedItem {
    std::vector<std::string> symptoms; // "SÍNTOMAS TRATABLES con ", the name, the symptoms
    std::vector<std::string> details;  // the signatures (and, for a plant, the synthesis)
};
// A plant: the symptoms of every record of DataStf.rnd whose plant (without trailing blanks)
// is the name, in file order, and the last such record's details. A remedy: the indications
// of every record of DBmain.rnd with the name (cut to 80, trailing blanks removed), sorted
// and each cut to 80 characters, and the first such record's signatures.
LinkedItem ShowLinkedItem(const std::string& name, bool expert);

} // namespace exo
