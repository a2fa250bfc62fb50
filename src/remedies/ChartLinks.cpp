#include "remedies/ChartLinks.h"

#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/SortedStringList.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedySearches.h"

#include <algorithm>
#include <array>

namespace exo {

namespace {

const std::array<const char*, 9> kPointSuffixes{"con SOL",     "con LUNA",      "con MERCURIO",
                                                "con VENUS",   "con MARTE",     "con JÚPITER",
                                                "con SATURNO", "con NODONORTE", "con NODOSUR"};
const std::array<const char*, 12> kSignSuffixes{
    "con ARIES", "con TAURO",    "con GÉMINIS",   "con CÁNCER",      "con LEO",     "con VIRGO",
    "con LIBRA", "con ESCORPIO", "con SAGITARIO", "con CAPRICORNIO", "con ACUARIO", "con PISCIS"};

const std::string kSymptomsHeading = "SÍNTOMAS TRATABLES con "_cp;

} // namespace

const char* const kNoNodeSourceText =
    "Ninguna de las fuentes consultadas une plantas a los nodos lunares: no hay remedios "
    "asociados a ellos.";

bool IsLunarNodeKey(std::string_view key) {
    // The lists' keys ("NodoNort", "NodoSur") and the searches' ("NodoNorte", "NodoSur").
    return key.substr(0, 4) == "Nodo";
}

LinkedItems FillLinkedItems(const LinkSelection& selection) {
    LinkedItems items;
    const int points = selection.expert ? 7 : 9;
    const ListKey* key = nullptr;
    const char* suffix = nullptr;
    if (selection.sign >= 1 && selection.sign <= 12) {
        const auto q = static_cast<std::size_t>(selection.sign - 1);
        key = selection.expert ? &ClassificationSigns()[q] : &SignatureSigns()[q];
        suffix = kSignSuffixes[q];
    } else if (selection.point >= 1 && selection.point <= points) {
        const auto p = static_cast<std::size_t>(selection.point - 1);
        key = selection.expert ? &ClassificationPlanets()[p] : &SignaturePlanets()[p];
        suffix = kPointSuffixes[p];
    }
    if (key == nullptr) {
        items.label = selection.expert ? "" : "REMEDIO asociado";
        return items;
    }
    items.served = true;
    items.label = (selection.expert ? "PIANTE associate " : "Remedies in association ") +
                  Cp1252FromUtf8(suffix);
    if (selection.expert) {
        items.file = PlantListFile(*key);
        items.names = ReadPlantList(items.file);
    } else {
        items.file = RemedyListFile(*key);
        for (const NameListRecord& record : ReadAllRecords<NameListRecord>(items.file))
            items.names.push_back(record.Name.str());
        const bool anyName = std::any_of(items.names.begin(), items.names.end(),
                                         [](const std::string& name) { return !name.empty(); });
        if (!anyName && IsLunarNodeKey(key->key))
            items.none = Cp1252FromUtf8(kNoNodeSourceText);
    }
    return items;
}

LinkedItem ShowLinkedItem(const std::string& name, bool expert) {
    const std::string wanted = StripTrailingBlanks(name);
    LinkedItem item;
    item.symptoms = {kSymptomsHeading, wanted};
    if (expert) {
        const PlantTable records = PlantTable::Read(kPlantDatabase);
        for (std::size_t n = 1; n < records.size(); ++n) {
            if (StripTrailingBlanks(records.text<&PlantSymptomRecord::Plant>(n)) != wanted)
                continue;
            const PlantSymptomRecord r = records[n];
            item.symptoms.push_back(r.Symptom.str());
            item.details = {"PLANTA: " + r.Plant.str(), "SIGNATURA PRIMARIA: " + r.PrimarySig.str(),
                            "SIGNATURA SECUNDARIA: " + r.SecondarySig.str(),
                            "SIGNATURA ZODIACAL: " + r.ZodiacSig.str(),
                            "SÍNTESIS PSÍQUICA: "_cp + r.Synthesis.str()};
        }
        if (const std::string warning = PlantWarning(wanted); !warning.empty())
            item.details.push_back(warning);
        return item;
    }
    const RemedyTable records = RemedyTable::Read(kRemedyDatabase);
    std::vector<std::string> indications;
    for (std::size_t n = 1; n < records.size(); ++n) {
        if (StripTrailingBlanks(records.text<&RemedyRecord::Name>(n)) != wanted)
            continue;
        const RemedyRecord r = records[n];
        indications.push_back(r.indication());
        if (item.details.empty())
            item.details = {"REMEDIO: " + r.Name.str(),
                            "SIGNATURA PRIMARIA: " + r.SignPlanetPrimary.str(),
                            "SIGNATURA SECUNDARIA: " + r.SignPlanetSecondary.str(),
                            "SIGNATURA ZODIACAL: " + r.SignZodiac.str()};
        // The hazard of the plant stands beside it, as beside each of its doses.
        if (const std::string flag = HazardFlag(r.posology());
            !flag.empty() &&
            std::find(item.details.begin(), item.details.end(), flag) == item.details.end())
            item.details.push_back(flag);
    }
    for (const std::string& indication : InListOrder(std::move(indications)))
        item.symptoms.push_back(indication.substr(0, 80));
    return item;
}

} // namespace exo
