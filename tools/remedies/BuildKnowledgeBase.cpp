// Writes the knowledge base of the program folder:
//
//   build_knowledge_base <data/remedies folder> <program folder> [--stats]
//
// from the authored tables of data/remedies (UTF-8, tab-separated, a header row each):
//   plants-*.tsv        one row per plant: Latin name, common names, code, ruling planet(s)
//                       and signs with their source, preparations, composition, warnings
//                       with their source, psychic synthesis (Spanish and Italian)
//   indications-*.tsv   one row per plant and traditional use: the indication, the
//                       repertory's pathology, the Italian symptom, the herbals that report
//                       it, its source and a note
//   preparations.tsv    the product-type codes and, for each route, the dosage typical of
//                       each preparation and its longest course
//   safety-*.tsv        one row per plant: the rules of its own warnings (routes, longest
//                       course, home preparation, the conditions it rules out, a flag)
//   grave.tsv           the grave and emergency complaints kept only as history
//   conditions.tsv      the complaints that belong to a condition a warning may rule out
//   principles.tsv      the fifteen curative principles, five lines each
// into
//   OpzioneH  DBmain.rnd (a record per remedy and indication: the plant in each of its
//             preparations), Repertorio.rnd (a record per pathology and remedy), and every
//             index a rebuild writes from them (Sintomi.txt, ProdotA.txt, ProdotB.txt, the
//             21 signature lists, Patolog.txt, ProdotR.txt, RicCom.Rnd, TerCom.Rnd)
//   OpzioneS  DbTesto.Txt (a record per plant and symptom, in Italian) and what "Crea
//             Database" and "Crea Elenchi" write from it; Avvisi.txt, the serious hazards
//             of its plants
//   FileDum   Prdts.dum
//   Principi.txt
// The indexes and lists are written by the library routines the program's own rebuilds
// use, so what ships is what a rebuild would write. A table with a wrong column, an unknown
// plant, planet or sign, a doubled key or a text longer than its field stops the builder
// before it writes anything. --stats prints the counts.
//
// The safety rules the builder keeps (a table that breaks one is refused with the plant, the
// rule and the row):
//  1. Every plant has one safety row. A plant whose rule is "externo" is given only the
//     external posology of its preparations; a preparation without one is refused for it.
//  2. A plant whose rule forbids a home preparation lists only PLANTA, and its records say
//     that it is for controlled products only, without any dose.
//  3. A posology names no course of its own: the builder writes the course that applies, the
//     shorter of the preparation's and the plant's limit. A preparation made with alcohol
//     says so.
//  4. A use for a grave or emergency complaint is a historical reference: no dose, no amount,
//     and the sentence that it needs urgent medical care.
//  5. A plant is never listed, with a dose, for a complaint of a condition its own warning
//     rules out.
//  6. A plant with a serious hazard carries its flag ("ATENCIÓN: …") at the head of every
//     posology, so that it stands wherever a dose is shown.
#include "AuthoredTables.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyIndex.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace exo;
namespace fs = std::filesystem;

const std::vector<std::string> kPlantColumns{
    "id",          "latin",     "name_es",         "name_it",          "code",
    "planet",      "secondary", "signs",           "signature_source", "preparations",
    "composition", "warnings",  "warnings_source", "synthesis",        "synthesis_it"};
const std::vector<std::string> kIndicationColumns{
    "plant", "indication", "pathology", "symptom_it", "authors", "source", "note", "route"};
const std::vector<std::string> kPreparationColumns{"code",     "route",    "preparation",
                                                   "max_days", "posology", "short_posology"};
const std::vector<std::string> kSafetyColumns{
    "plant", "routes", "max_days", "home", "contraindications", "flag", "flag_it"};
const std::vector<std::string> kGraveColumns{"pathology", "reason"};
const std::vector<std::string> kConditionColumns{"pathology", "condition"};
const std::vector<std::string> kSynonymColumns{"old", "pathology"};
const std::vector<std::string> kNameColumns{"plant", "names", "source"};

// The conditions a plant's warning may rule out, as the safety and condition tables name them.
const std::set<std::string> kConditions = [] {
    std::set<std::string> names;
    for (const char* name :
         {"embarazo", "lactancia", "niños", "epilepsia", "hígado", "riñón", "corazón",
          "hipertensión", "úlcera", "vesícula", "sangrado", "tiroides", "diabetes"})
        names.insert(Cp1252FromUtf8(name));
    return names;
}();
// The longest course any rule may allow, in days.
constexpr int kLongestCourse = 42;
const std::vector<std::string> kPrincipleColumns{"n", "line1", "line2", "line3", "line4", "line5"};

// The planets and signs of the signatures, Spanish as the remedy database writes them and
// Italian as the classification does.
const std::map<std::string, std::string> kItalianPlanets{
    {"Sol", "sole"},    {"Luna", "luna"},     {"Mercurio", "mercurio"}, {"Venus", "venere"},
    {"Marte", "marte"}, {"Júpiter", "giove"}, {"Saturno", "saturno"}};
const std::map<std::string, std::string> kItalianSigns{
    {"Aries", "ariete"},           {"Tauro", "toro"},         {"Géminis", "gemelli"},
    {"Cáncer", "cancro"},          {"Leo", "leone"},          {"Virgo", "vergine"},
    {"Libra", "bilancia"},         {"Escorpio", "scorpione"}, {"Sagitario", "sagittario"},
    {"Capricornio", "capricorno"}, {"Acuario", "acquario"},   {"Piscis", "pesci"}};

const std::string kStudyNotice =
    "Muestra de estudio del programa: no es consejo médico ni sustituye la consulta con un "
    "profesional sanitario."_cp;

struct Plant {
    std::string where;
    std::string id;
    std::string latin, nameEs, nameIt, code;
    std::vector<std::string> planets, secondary, signs;
    std::string signatureSource;
    std::vector<std::string> preparations;
    std::string composition, warnings, warningsSource, synthesis, synthesisIt;
    std::string otherNames; // older or accepted Latin names, with their source
};

struct Indication {
    std::string where;
    std::string plant, indication, pathology, symptomIt, authors, source, note;
    std::string route; // "oral", "externo", "ambos" or "historia" (a reference without dose)
};

struct Preparation {
    std::string description;
    int maxDays = 0;
    std::string posology, shortPosology;
};

// The rules of a plant's own warnings.
struct SafetyRule {
    std::string where;
    std::string routes; // "oral", "externo" or "ambos"
    int maxDays = 0;
    bool home = true;
    std::set<std::string> contraindications;
    std::string flag, flagIt; // empty for none
};

const std::string kCoursePlace = Cp1252FromUtf8("{días}");
const std::string kHistoricalOnly = "Referencia histórica, sin dosis. "_cp;
const std::string kNotAllowed =
    "La advertencia de la planta no permite este uso: se conserva solo como historia."_cp;
const std::string kControlledOnly =
    "Sin preparación casera ni dosis en esta muestra: solo productos de contenido controlado, "
    "según su prospecto."_cp;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + separator.size();
    }
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// A text that must fit its field whole.
const std::string& Fitting(const std::string& text, std::size_t capacity, const std::string& where,
                           const char* what) {
    if (text.size() > capacity)
        throw TableError(where, std::string(what) + " of " + std::to_string(text.size()) +
                                    " characters, more than " + std::to_string(capacity));
    return text;
}

// The Italian of a Spanish planet or sign name of a table (Windows-1252).
std::string Italian(const std::map<std::string, std::string>& names, const std::string& name,
                    const std::string& where) {
    for (const auto& [spanish, italian] : names) {
        if (Cp1252FromUtf8(spanish) == name)
            return italian;
    }
    throw TableError(where, "unknown planet or sign: " + Utf8FromCp1252(name));
}

class KnowledgeTables {
  public:
    explicit KnowledgeTables(const fs::path& folder) {
        for (const TableRow& row :
             ReadAuthoredTable(folder / "preparations.tsv", {6, false, kPreparationColumns}))
            addPreparation(row);
        for (const fs::path& file : TablesNamed(folder, "plants-"))
            for (const TableRow& row : ReadAuthoredTable(file, {15, true, kPlantColumns}))
                addPlant(row);
        for (const fs::path& file : TablesNamed(folder, "safety-"))
            for (const TableRow& row : ReadAuthoredTable(file, {7, false, kSafetyColumns}))
                addSafetyRule(row);
        for (const Plant& plant : plants_)
            checkPlantRule(plant);
        for (const TableRow& row :
             ReadAuthoredTable(folder / "grave.tsv", {2, false, kGraveColumns})) {
            if (!grave_.emplace(row.fields[0], Fitting(row.fields[1], 150, row.where, "a reason"))
                     .second)
                throw TableError(row.where, "grave complaint given twice");
            if (std::any_of(row.fields[1].begin(), row.fields[1].end(),
                            [](char c) { return c >= '0' && c <= '9'; }))
                throw TableError(row.where, "the reason of a grave complaint carries a number: "
                                            "a historical use shows no amount");
        }
        for (const TableRow& row :
             ReadAuthoredTable(folder / "conditions.tsv", {2, false, kConditionColumns})) {
            if (kConditions.count(row.fields[1]) == 0)
                throw TableError(row.where, "unknown condition " + Utf8FromCp1252(row.fields[1]));
            conditions_[row.fields[0]].insert(row.fields[1]);
        }
        for (const TableRow& row :
             ReadAuthoredTable(folder / "names.tsv", {3, false, kNameColumns})) {
            const auto plant = plantIndex_.find(row.fields[0]);
            if (plant == plantIndex_.end())
                throw TableError(row.where, "other names for unknown plant " + row.fields[0]);
            plants_[plant->second].otherNames = row.fields[1] + " (" + row.fields[2] + ")";
        }
        for (const TableRow& row :
             ReadAuthoredTable(folder / "synonyms.tsv", {2, false, kSynonymColumns})) {
            if (row.fields[0] == row.fields[1] ||
                !synonyms_.emplace(row.fields[0], row.fields[1]).second)
                throw TableError(row.where, "a synonym names another complaint, once");
        }
        for (const fs::path& file : TablesNamed(folder, "indications-"))
            for (TableRow& row : ReadAuthoredTable(file, {8, true, kIndicationColumns})) {
                // An old name of a merged complaint is read as the name it has now.
                if (const auto merged = synonyms_.find(row.fields[2]); merged != synonyms_.end())
                    row.fields[2] = merged->second;
                addIndication(row);
            }
        for (const auto& [old, pathology] : synonyms_) {
            if (!pathologies_.count(pathology))
                throw TableError("synonyms.tsv",
                                 "no use is given for the complaint " + Utf8FromCp1252(pathology));
            if (synonyms_.count(pathology))
                throw TableError("synonyms.tsv", "the merged complaint " +
                                                     Utf8FromCp1252(pathology) +
                                                     " is itself an old name");
        }
        for (const auto& [pathology, reason] : grave_) {
            if (!pathologies_.count(pathology))
                throw TableError("grave.tsv", "no use is given for the grave complaint " +
                                                  Utf8FromCp1252(pathology));
        }
        for (const auto& [pathology, conditions] : conditions_) {
            if (!pathologies_.count(pathology))
                throw TableError("conditions.tsv",
                                 "no use is given for the complaint " + Utf8FromCp1252(pathology));
        }
        for (const TableRow& row :
             ReadAuthoredTable(folder / "principles.tsv", {6, false, kPrincipleColumns})) {
            for (std::size_t k = 1; k < row.fields.size(); ++k)
                principles_.push_back(Fitting(row.fields[k], 40, row.where, "a principle line"));
        }
        if (principles_.size() != 15 * 5)
            throw TableError("principles.tsv", "fifteen principles of five lines expected");
    }

    const std::vector<Plant>& plants() const { return plants_; }
    const std::vector<Indication>& indications() const { return indications_; }
    const std::vector<std::string>& principles() const { return principles_; }
    const Plant& plant(const std::string& id) const { return plants_[plantIndex_.at(id)]; }
    const SafetyRule& rule(const std::string& id) const { return rules_.at(id); }
    // The description of a preparation, as the remedy notes give it.
    const std::string& description(const std::string& code) const {
        return anyRoute(code)->description;
    }
    // The grave complaint's reason, or nothing for a complaint that may be self-treated.
    const std::string* graveReason(const std::string& pathology) const {
        const auto found = grave_.find(pathology);
        return found == grave_.end() ? nullptr : &found->second;
    }
    std::size_t graveCount() const { return grave_.size(); }
    const std::map<std::string, std::string>& synonyms() const { return synonyms_; }

    // The posology of one preparation of a plant for one use: the long text of the remedy
    // database, or the short one of the repertory (rules 1 to 6 above).
    // Whether a use is kept as a reference without any dose (rule 4, and the historical uses
    // of a plant whose own warning forbids them).
    bool historicalOnly(const Indication& use) const {
        return use.route == "historia" || graveReason(use.pathology) != nullptr;
    }

    // The preparations a use is given: the plain plant alone for a reference without dose,
    // those with an external posology for an external use, else all of the plant's.
    std::vector<std::string> codesFor(const Indication& use) const {
        const Plant& plant = this->plant(use.plant);
        if (historicalOnly(use) || !rules_.at(use.plant).home)
            return {"PLANTA"};
        if (use.route != "externo")
            return plant.preparations;
        std::vector<std::string> codes;
        for (const std::string& code : plant.preparations) {
            if (preparations_.count({code, "externo"}))
                codes.push_back(code);
        }
        if (codes.empty())
            throw TableError(use.where, "the external use of plant " + use.plant +
                                            " has none of its preparations with an external "
                                            "posology (" +
                                            plant.where + ")");
        return codes;
    }

    // The posology of one preparation of a plant for one use: the long text of the remedy
    // database, or the short one of the repertory (rules 1 to 6 above).
    std::string posology(const Indication& use, const std::string& code, bool shortText) const {
        const SafetyRule& rule = rules_.at(use.plant);
        if (const std::string* reason = graveReason(use.pathology))
            return kHistoricalOnly + *reason;
        if (use.route == "historia")
            return kHistoricalOnly + kNotAllowed;
        const std::string flagged = rule.flag.empty() ? "" : rule.flag + " ";
        if (!rule.home)
            return flagged + kControlledOnly;
        const std::string route = use.route == "externo" ? "externo" : "oral";
        const Preparation& preparation = preparations_.at({code, route});
        const int days = std::min(preparation.maxDays, rule.maxDays);
        std::string text = shortText ? preparation.shortPosology : preparation.posology;
        text.replace(text.find(kCoursePlace), kCoursePlace.size(),
                     std::to_string(days) + " días"_cp);
        return flagged + text;
    }

  private:
    // A preparation of this code for any route (its description is the same), or nothing.
    const Preparation* anyRoute(const std::string& code) const {
        const auto found = preparations_.lower_bound({code, ""});
        return found != preparations_.end() && found->first.first == code ? &found->second
                                                                          : nullptr;
    }

    static std::vector<fs::path> TablesNamed(const fs::path& folder, const std::string& prefix) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".tsv")
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static int Days(const std::string& text, const std::string& where) {
        int days = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
        if (error != std::errc() || end != text.data() + text.size() || days < 1 ||
            days > kLongestCourse)
            throw TableError(where, "a course of 1 to " + std::to_string(kLongestCourse) +
                                        " days expected, not " + text);
        return days;
    }

    void addPreparation(const TableRow& row) {
        const auto& f = row.fields;
        if (f[1] != "oral" && f[1] != "externo")
            throw TableError(row.where, "route oral or externo expected, not " + f[1]);
        Preparation preparation{f[2], Days(f[3], row.where), f[4], f[5]};
        for (const std::string* text : {&preparation.posology, &preparation.shortPosology}) {
            const std::size_t at = text->find(kCoursePlace);
            if (at == std::string::npos || text->find(kCoursePlace, at + 1) != std::string::npos)
                throw TableError(row.where, "a posology names its course once, as {días}");
            if (StatesACourse(*text))
                throw TableError(row.where, "a posology states a course of its own; the "
                                            "builder writes the one that applies at {días}");
            const bool alcohol = preparation.description.find("alcoh") != std::string::npos;
            if (alcohol && text->find("Contiene alcohol") == std::string::npos)
                throw TableError(row.where, "a preparation made with alcohol says "
                                            "\"Contiene alcohol\" in each posology");
        }
        Fitting(preparation.posology, 900, row.where, "a posology");
        if (!preparations_.emplace(std::pair{f[0], f[1]}, std::move(preparation)).second)
            throw TableError(row.where, "preparation " + f[0] + " given twice for " + f[1]);
    }

    // Whether a text names a number of days, weeks or months.
    static bool StatesACourse(const std::string& text) {
        static const std::vector<std::string> units = {" día"_cp, " semana", " mes"};
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] < '0' || text[at] > '9')
                continue;
            std::size_t end = at;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            for (const std::string& unit : units) {
                if (text.compare(end, unit.size(), unit) == 0)
                    return true;
            }
            at = end;
        }
        for (const char* words : {"tres semanas", "dos semanas", "una semana de tratamiento"}) {
            if (text.find(words) != std::string::npos)
                return true;
        }
        return false;
    }

    void addSafetyRule(const TableRow& row) {
        const auto& f = row.fields;
        if (plantIndex_.count(f[0]) == 0)
            throw TableError(row.where, "safety rule for unknown plant " + f[0]);
        SafetyRule rule;
        rule.where = row.where;
        if (f[1] != "oral" && f[1] != "externo" && f[1] != "ambos")
            throw TableError(row.where, "routes oral, externo or ambos expected, not " + f[1]);
        rule.routes = f[1];
        rule.maxDays = Days(f[2], row.where);
        if (f[3] != "si" && f[3] != "no")
            throw TableError(row.where, "home si or no expected, not " + f[3]);
        rule.home = f[3] == "si";
        if (f[4] != "-") {
            for (const std::string& condition : Split(f[4], ",")) {
                if (kConditions.count(condition) == 0)
                    throw TableError(row.where, "unknown condition " + Utf8FromCp1252(condition));
                rule.contraindications.insert(condition);
            }
        }
        rule.flag = f[5] == "-" ? "" : Fitting(f[5], 110, row.where, "a flag");
        rule.flagIt = f[6] == "-" ? "" : Fitting(f[6], 110, row.where, "an Italian flag");
        if (!rule.flag.empty() && rule.flag.rfind("ATENCIÓN: "_cp, 0) != 0)
            throw TableError(row.where, "a flag begins with \"ATENCIÓN: \"");
        for (const std::string* flag : {&rule.flag, &rule.flagIt}) {
            if (!flag->empty() && (flag->back() != '.' || flag->find(". ") != std::string::npos))
                throw TableError(row.where, "a flag is one sentence ending in a full stop");
        }
        if (rule.flag.empty() != rule.flagIt.empty() ||
            (!rule.flagIt.empty() && rule.flagIt.rfind("ATTENZIONE: ", 0) != 0))
            throw TableError(row.where, "an Italian flag, beginning with \"ATTENZIONE: \", "
                                        "stands beside every flag");
        if (rule.flag.empty() && (rule.routes == "externo" || !rule.home))
            throw TableError(row.where, "plant " + f[0] + " (route rule " + rule.routes +
                                            (rule.home ? "" : ", no home preparation") +
                                            ") needs a flag");
        if (!rules_.emplace(f[0], std::move(rule)).second)
            throw TableError(row.where, "safety rule for " + f[0] + " given twice");
    }

    // A plant's preparations against its own rule.
    void checkPlantRule(const Plant& plant) {
        const std::string& id = plant.id;
        const auto found = rules_.find(id);
        if (found == rules_.end())
            throw TableError(plant.where, "plant " + id + " has no safety rule");
        const SafetyRule& rule = found->second;
        for (const std::string& code : plant.preparations) {
            if (!rule.home && code != "PLANTA")
                throw TableError(plant.where, "plant " + id + " (home rule no, " + rule.where +
                                                  ") lists the home preparation " + code);
            const std::string route = rule.routes == "externo" ? "externo" : "oral";
            if (rule.home && code != "PLANTA" && preparations_.count({code, route}) == 0)
                throw TableError(plant.where, "plant " + id + " (route rule " + rule.routes + ", " +
                                                  rule.where + ") lists " + code +
                                                  ", which has no " + route + " posology");
        }
    }
    void addPlant(const TableRow& row) {
        const auto& f = row.fields;
        const auto required = [&](std::size_t k) -> const std::string& {
            if (f[k].empty())
                throw TableError(row.where, "empty " + kPlantColumns[k]);
            return f[k];
        };
        Plant plant;
        plant.where = row.where;
        plant.id = f[0];
        plant.latin = Fitting(required(1), 44, row.where, "a Latin name");
        plant.nameEs = required(2);
        plant.nameIt = Fitting(required(3), 20, row.where, "an Italian name");
        plant.code = Fitting(required(4), 15, row.where, "a code");
        plant.planets = Split(Fitting(f[5], 30, row.where, "a planetary signature"), "-");
        plant.secondary = Split(Fitting(f[6], 40, row.where, "a secondary signature"), " ");
        plant.signs = Split(Fitting(f[7], 70, row.where, "a zodiacal signature"), ", ");
        for (const std::string& planet : plant.planets)
            Italian(kItalianPlanets, planet, row.where);
        for (const std::string& planet : plant.secondary)
            Italian(kItalianPlanets, planet, row.where);
        for (const std::string& sign : plant.signs)
            Italian(kItalianSigns, sign, row.where);
        plant.signatureSource = required(8);
        plant.preparations = Split(required(9), " ");
        for (const std::string& code : plant.preparations) {
            if (!anyRoute(code))
                throw TableError(row.where, "unknown preparation " + code);
        }
        plant.composition = required(10);
        plant.warnings = required(11) == "-" ? std::string() : f[11];
        Fitting(plant.warnings, 400, row.where, "warnings");
        plant.warningsSource = required(12);
        plant.synthesis = Fitting(required(13), 1500, row.where, "a synthesis");
        plant.synthesisIt = Fitting(required(14), 100, row.where, "an Italian synthesis");
        if (!plantIndex_.emplace(f[0], plants_.size()).second)
            throw TableError(row.where, "plant " + f[0] + " given twice");
        plants_.push_back(std::move(plant));
    }

    void addIndication(const TableRow& row) {
        const auto& f = row.fields;
        if (plantIndex_.count(f[0]) == 0)
            throw TableError(row.where, "unknown plant " + f[0]);
        for (std::size_t k = 1; k <= 5; ++k) {
            if (f[k].empty())
                throw TableError(row.where, "empty " + kIndicationColumns[k]);
        }
        if (!pairs_.insert({f[0], f[1]}).second)
            throw TableError(row.where, "indication given twice for " + f[0]);
        if (!complaints_.insert({f[0], f[2]}).second)
            throw TableError(row.where, "pathology " + Utf8FromCp1252(f[2]) + " given twice for " +
                                            f[0] + ": one use per plant and complaint");
        // Rule 1: the route of a use against the plant's own rule.
        const SafetyRule& plantRule = rules_.at(f[0]);
        if (f[7] != "oral" && f[7] != "externo" && f[7] != "ambos" && f[7] != "historia")
            throw TableError(row.where,
                             "route oral, externo, ambos or historia expected, not " + f[7]);
        if (plantRule.routes == "externo" && (f[7] == "oral" || f[7] == "ambos"))
            throw TableError(row.where, "plant " + f[0] + " (route rule externo, " +
                                            plantRule.where +
                                            ") is given an oral use; keep it "
                                            "as historia, without dose");
        if (plantRule.routes == "oral" && (f[7] == "externo" || f[7] == "ambos"))
            throw TableError(row.where, "plant " + f[0] + " (route rule oral, " + plantRule.where +
                                            ") is given an external use");
        // Rule 5: a grave complaint shows no dose, so only a complaint that may be treated is
        // checked against the plant's own contraindications.
        const auto conditions = conditions_.find(f[2]);
        if (conditions != conditions_.end() && grave_.count(f[2]) == 0 && f[7] != "historia") {
            const SafetyRule& rule = rules_.at(f[0]);
            for (const std::string& condition : conditions->second) {
                if (rule.contraindications.count(condition))
                    throw TableError(row.where, "plant " + f[0] + " is ruled out in " +
                                                    Utf8FromCp1252(condition) + " (" + rule.where +
                                                    "), and " + Utf8FromCp1252(f[2]) +
                                                    " is a complaint of it");
            }
        }
        pathologies_.insert(f[2]);
        if (const auto [at, added] = italianOf_.emplace(f[2], f[3]); !added && at->second != f[3])
            throw TableError(row.where, "pathology " + Utf8FromCp1252(f[2]) +
                                            " has the Italian "
                                            "symptom " +
                                            Utf8FromCp1252(at->second) +
                                            " elsewhere: one Italian symptom per pathology");
        indications_.push_back({row.where, f[0], Fitting(f[1], 300, row.where, "an indication"),
                                Fitting(f[2], 100, row.where, "a pathology"),
                                Fitting(f[3], 100, row.where, "an Italian symptom"),
                                Fitting(f[4], 100, row.where, "an authors line"), f[5], f[6],
                                f[7]});
    }

    std::map<std::pair<std::string, std::string>, Preparation> preparations_; // code, route
    std::map<std::string, SafetyRule> rules_;
    std::map<std::string, std::string> grave_;
    std::map<std::string, std::set<std::string>> conditions_;
    std::set<std::string> pathologies_;
    std::vector<Plant> plants_;
    std::map<std::string, std::size_t> plantIndex_;
    std::vector<Indication> indications_;
    std::set<std::pair<std::string, std::string>> pairs_;
    std::set<std::pair<std::string, std::string>> complaints_; // plant, pathology
    std::map<std::string, std::string> synonyms_;              // old name, merged name
    std::map<std::string, std::string> italianOf_;             // pathology, Italian symptom
    std::vector<std::string> principles_;
};

std::string RemedyName(const Plant& plant, const std::string& code) {
    return code == "PLANTA" ? plant.latin : code + " " + plant.latin;
}

// The remedy database: each plant in each of its preparations, once per indication.
std::vector<RemedyRecord> RemedyRecords(const KnowledgeTables& tables) {
    std::vector<RemedyRecord> records{RemedyHeader()};
    for (const Indication& use : tables.indications()) {
        const Plant& plant = tables.plant(use.plant);
        for (const std::string& code : tables.codesFor(use)) {
            RemedyRecord record;
            record.Name = RemedyName(plant, code);
            // The indication is the complaint, a phrase every plant used for it shares, so
            // that the searches over several symptoms can rank; the use itself goes to the
            // additional notes.
            record.setIndication(use.pathology);
            record.setPosology(
                Fitting(tables.posology(use, code, false), 900, use.where, "a posology"));
            record.setWarnings(plant.warnings);
            record.setSynthesis(plant.synthesis);
            record.SignPlanetPrimary = Joined(plant.planets, "-");
            record.SignPlanetSecondary = Joined(plant.secondary, " ");
            record.SignZodiac = Joined(plant.signs, ", ");
            std::string notes = plant.latin + " (" + plant.nameEs + "). ";
            if (!plant.otherNames.empty())
                notes += "Otros nombres latinos: " + plant.otherNames + ". ";
            notes += tables.description(code) + ". " + plant.composition;
            record.setNotes(Fitting(notes, 750, plant.where, "notes"));
            const std::string extra = "Uso: " + use.indication + " Signatura. " +
                                      plant.signatureSource +
                                      " Advertencias: " + plant.warningsSource +
                                      ". Indicación: "_cp + use.source + ". " + kStudyNotice;
            record.setExtraNotes(Fitting(extra, 750, use.where, "additional notes"));
            records.push_back(record);
        }
    }
    return records;
}

// The repertory: each pathology with every remedy of the plants used for it.
std::vector<RepertoryRecord> RepertoryRecords(const KnowledgeTables& tables) {
    std::vector<RepertoryRecord> records{RepertoryHeader()};
    std::set<std::pair<std::string, std::string>> pairs;
    for (const Indication& use : tables.indications()) {
        const Plant& plant = tables.plant(use.plant);
        for (const std::string& code : tables.codesFor(use)) {
            const std::string remedy = RemedyName(plant, code);
            if (!pairs.insert({use.pathology, remedy}).second)
                continue;
            RepertoryRecord record;
            record.Pathology = use.pathology;
            record.Remedy = remedy;
            record.Posology =
                Fitting(tables.posology(use, code, true), 250, use.where, "a short posology");
            std::string notes = use.indication + " Fuente: " + use.source + ".";
            if (!use.note.empty())
                notes += " " + use.note;
            record.setNotes(Fitting(notes, 750, use.where, "repertory notes"));
            records.push_back(record);
        }
    }
    return records;
}

// The herbals of a use as the Italian classification names them.
std::string ItalianAuthors(std::string authors) {
    static const std::pair<std::string, std::string> names[] = {
        {"Sin herbario antiguo conocido: uso moderno"_cp,
         "Nessun erbario antico noto: uso moderno"},
        {"Dioscórides"_cp, "Dioscoride"},
        {"Hildegarda", "Ildegarda"},
        {"ed. ampliada", "ed. ampliata"},
        {"el género"_cp, "il genere"},
        {"(s. VII)", "(sec. VII)"},
    };
    for (const auto& [spanish, italian] : names) {
        for (std::size_t at = authors.find(spanish); at != std::string::npos;
             at = authors.find(spanish, at + italian.size()))
            authors.replace(at, spanish.size(), italian);
    }
    return authors;
}

// DbTesto.Txt: a header group, then eight lines per plant and symptom.
std::vector<std::string> ClassificationText(const KnowledgeTables& tables) {
    std::vector<std::string> lines = PlantHeaderLines();
    for (const Indication& use : tables.indications()) {
        const Plant& plant = tables.plant(use.plant);
        std::vector<std::string> secondary;
        for (std::size_t k = 1; k < plant.planets.size(); ++k)
            secondary.push_back(Italian(kItalianPlanets, plant.planets[k], plant.where));
        for (const std::string& planet : plant.secondary)
            secondary.push_back(Italian(kItalianPlanets, planet, plant.where));
        std::vector<std::string> signs;
        for (const std::string& sign : plant.signs)
            signs.push_back(Italian(kItalianSigns, sign, plant.where));
        const std::string primary =
            plant.planets.empty() ? "" : Italian(kItalianPlanets, plant.planets[0], plant.where);
        const std::vector<std::string> group{
            plant.nameIt,        plant.code,        primary,       Joined(secondary, ", "),
            Joined(signs, ", "), plant.synthesisIt, use.symptomIt, ItalianAuthors(use.authors)};
        lines.insert(lines.end(), group.begin(), group.end());
    }
    return lines;
}

// Avvisi.txt: each flagged plant's Italian name and its "ATTENZIONE: …" line (rule 6 for the
// classification, which holds no posology).
std::vector<std::string> PlantWarningLines(const KnowledgeTables& tables) {
    std::vector<std::string> lines;
    for (const Plant& plant : tables.plants()) {
        const SafetyRule& rule = tables.rule(plant.id);
        if (rule.flagIt.empty())
            continue;
        lines.push_back(plant.nameIt);
        lines.push_back(rule.flagIt);
    }
    return lines;
}

int Run(const fs::path& dataFolder, const fs::path& programFolder, bool stats) {
    const KnowledgeTables tables(dataFolder);
    const std::vector<RemedyRecord> remedies = RemedyRecords(tables);
    const std::vector<RepertoryRecord> therapies = RepertoryRecords(tables);
    const std::vector<std::string> classification = ClassificationText(tables);

    fs::create_directories(programFolder);
    fs::current_path(programFolder);
    for (const char* folder : {"OpzioneH", "OpzioneS", "FileDum"})
        MakeFolder(folder);
    WriteAllRecords(kRemedyDatabase, remedies);
    WriteAllRecords(kRepertory, therapies);
    RemedyIndexRebuild();
    RepertoryIndexRebuild();
    WriteRepertoryRemedyNames();
    WriteSymptomCounters();
    WriteRemedyNumbers();
    WriteTextLines(kPlantSource, classification);
    WriteTextLines(kPlantWarnings, PlantWarningLines(tables));
    std::vector<std::string> synonymLines;
    for (const auto& [old, pathology] : tables.synonyms()) {
        synonymLines.push_back(old);
        synonymLines.push_back(pathology);
    }
    WriteTextLines(kPathologySynonyms, synonymLines);
    ImportPlantDatabase();
    BuildPlantLists();
    WriteTextLines("Principi.txt", tables.principles());

    if (stats) {
        std::set<std::string> pathologies;
        for (const Indication& use : tables.indications())
            pathologies.insert(use.pathology);
        std::printf("plants %zu, indications %zu, remedy records %zu, repertory records %zu, "
                    "pathologies %zu, classification records %zu\n",
                    tables.plants().size(), tables.indications().size(), remedies.size() - 1,
                    therapies.size() - 1, pathologies.size(), classification.size() / 8 - 1);
        std::map<std::string, int> routes;
        int controlled = 0, graveUses = 0;
        for (const Plant& plant : tables.plants()) {
            const SafetyRule& rule = tables.rule(plant.id);
            ++routes[rule.routes];
            controlled += rule.home ? 0 : 1;
        }
        for (const Indication& use : tables.indications())
            graveUses += tables.graveReason(use.pathology) ? 1 : 0;
        const auto flagged = [](const std::string& posology) {
            return posology.rfind("ATENCIÓN: "_cp, 0) == 0;
        };
        int flaggedRemedies = 0, flaggedTherapies = 0, undosed = 0;
        for (std::size_t n = 1; n < remedies.size(); ++n)
            flaggedRemedies += flagged(remedies[n].posology()) ? 1 : 0;
        for (std::size_t n = 1; n < therapies.size(); ++n) {
            flaggedTherapies += flagged(therapies[n].Posology.str()) ? 1 : 0;
            undosed += therapies[n].Posology.str().rfind(kHistoricalOnly, 0) == 0 ? 1 : 0;
        }
        std::map<std::string, std::set<std::string>> plantsOf;
        for (const Indication& use : tables.indications())
            plantsOf[use.pathology].insert(use.plant);
        std::vector<std::size_t> counts;
        std::size_t shared = 0;
        for (const auto& [indication, plants] : plantsOf) {
            counts.push_back(plants.size());
            shared += plants.size() >= 2 ? 1 : 0;
        }
        std::sort(counts.begin(), counts.end());
        const double median =
            counts.empty()      ? 0
            : counts.size() % 2 ? double(counts[counts.size() / 2])
                                : (counts[counts.size() / 2 - 1] + counts[counts.size() / 2]) / 2.0;
        std::printf("indications %zu, plants per indication: median %.1f, largest %zu, shared by "
                    "two or more %zu (%.0f %%)\n",
                    counts.size(), median, counts.empty() ? 0 : counts.back(), shared,
                    counts.empty() ? 0.0 : 100.0 * double(shared) / double(counts.size()));
        std::printf("route rules: oral %d, externo %d, ambos %d; controlled products only %d; "
                    "grave complaints %zu, grave uses %d, repertory rows without dose %d; "
                    "flagged remedy records %d, flagged repertory rows %d\n",
                    routes["oral"], routes["externo"], routes["ambos"], controlled,
                    tables.graveCount(), graveUses, undosed, flaggedRemedies, flaggedTherapies);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--stats")) {
        std::fprintf(stderr, "usage: build_knowledge_base <data/remedies folder> <program folder> "
                             "[--stats]\n");
        return 2;
    }
    try {
        return Run(fs::absolute(argv[1]), fs::absolute(argv[2]), argc == 4);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "build_knowledge_base: %s\n", error.what());
        return 1;
    }
}
