// The remedy knowledge base from the command line: `exorvex kb …` counts the files of
// OpzioneH and OpzioneS, rebuilds and imports them as the editors' buttons do, shows a
// remedy, runs the searches of the browsers, lists the chart links and exports the master
// files as tables. Texts are UTF-8 here and Windows-1252 in the files.
#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"
#include "platform/FolderLock.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"
#include "platform/TextImport.h"
#include "remedies/ChartLinks.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/KnowledgeUpdate.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RecordTable.h"
#include "remedies/RemedyIndex.h"
#include "remedies/RemedySearches.h"
#include "shell/CommandSupport.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace exo {

namespace {

namespace fs = std::filesystem;

const std::string kKbUsage =
    "kb stats|rebuild|rebuild-repertory|import-repertory|classify|remedy|symptom|therapy|"
    "signature|weakness|compound|compound-therapy|composition|synthesis|links|export|pack|"
    "update|undo-update …";

const char* const kNoWarnings = "No hay advertencias para este remedio";
const char* const kNotInDatabase = "No se ha encontrado en la base de datos principal";

// The most criteria a compound search counts, as its window offers.
constexpr std::size_t kMostCriteria = 15;

std::string Utf8(std::string_view cp1252) {
    return Utf8FromCp1252(cp1252);
}

// A text of the files as a terminal shows it: UTF-8, each line end (CR LF, CR or LF) a "\n".
std::string Shown(std::string_view cp1252) {
    std::string text;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        if (cp1252[i] == '\r') {
            text += '\n';
            if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n')
                ++i;
        } else {
            text += cp1252[i];
        }
    }
    return Utf8(text);
}

// A word typed by the user in Windows-1252; a character the files cannot hold is refused,
// since no text of the knowledge base could hold it either.
std::string TextWord(const std::string& utf8, const std::string& what) {
    std::optional<std::string> bytes = ExactCp1252FromUtf8(utf8);
    if (!bytes)
        throw UsageError(what + " tiene caracteres que no caben en Windows-1252: '" + utf8 + "'");
    return *bytes;
}

// A file the command cannot do without, refused by name when the folder lacks it; `how`
// tells what makes it.
void Require(const std::string& name, const std::string& how = {}) {
    if (!FileExists(name))
        throw Refusal("falta " + Utf8(name) + " en la carpeta del programa" +
                      (how.empty() ? "" : " (" + how + ")"));
}

template <typename R> RecordTable<R> RequiredTable(const std::string& name) {
    Require(name);
    return RecordTable<R>::Read(name);
}

// The number of records of a file that may be missing; a missing file counts 0 and is named
// in `missing`.
template <typename R>
std::int64_t OptionalCount(const std::string& name, std::vector<std::string>& missing) {
    if (!FileExists(name)) {
        missing.push_back(Utf8(name));
        return 0;
    }
    return RecordCount<R>(name);
}

// Records after the header record 0 (none for an empty file).
std::int64_t AfterHeader(std::int64_t count) {
    return count > 0 ? count - 1 : 0;
}

// A planet or sign name as the user may type it: any letter case, accents or none.
QString Folded(const std::string& utf8) {
    const QString decomposed = QString::fromUtf8(utf8).normalized(QString::NormalizationForm_D);
    QString folded;
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    }
    return folded.toCaseFolded();
}

// The Spanish names of the signs, Aries to Piscis (UTF-8).
std::vector<std::string> SignNames() {
    std::vector<std::string> names;
    for (int sign = 1; sign <= 12; ++sign)
        names.push_back(Utf8(SearchSignKey(sign)));
    return names;
}

std::string SignChoices() {
    std::string choices;
    for (const std::string& name : SignNames())
        choices += name + ", ";
    return choices;
}

// The planet key of --planet ("Júpiter" in Windows-1252), or "Cualquier".
std::string PlanetArgument(const CommandLine& line) {
    if (!line.has("planet"))
        return kAnyKey;
    const std::string& value = line.option("planet");
    const QString folded = Folded(value);
    if (folded == Folded(kAnyKey))
        return kAnyKey;
    for (const std::string& key : SearchPlanetKeys()) {
        if (folded == Folded(Utf8(key)))
            return key;
    }
    std::string choices;
    for (const std::string& key : SearchPlanetKeys())
        choices += Utf8(key) + ", ";
    throw UsageError("--planet debe ser " + choices + "o Cualquier: '" + value + "'");
}

// The sign of --sign: 1 (Aries) to 12 (Piscis), 0 for "Cualquier" where `any` allows it. A
// number 1-12 is taken as well when `numbers` allows it.
int SignArgument(const CommandLine& line, bool any, bool numbers) {
    if (!line.has("sign"))
        return 0;
    const std::string& value = line.option("sign");
    const QString folded = Folded(value);
    if (any && folded == Folded(kAnyKey))
        return 0;
    const std::vector<std::string> names = SignNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (folded == Folded(names[i]))
            return static_cast<int>(i) + 1;
    }
    if (numbers)
        return IntegerArgument(value, "--sign (un número de 1 a 12 o el nombre del signo)", 1, 12);
    throw UsageError("--sign debe ser " + SignChoices() + "o Cualquier: '" + value + "'");
}

std::string SignKeyOf(int sign) {
    return sign == 0 ? std::string(kAnyKey) : SearchSignKey(sign);
}

// A JSON object of names and counts, in the order given.
std::string CountsJson(const std::vector<std::pair<std::string, std::int64_t>>& counts) {
    JsonObject object;
    for (const auto& [name, count] : counts)
        object.add(name, static_cast<long double>(count));
    return object.text();
}

// "Sol 2, Luna 0, …".
std::string CountsLine(const std::vector<std::pair<std::string, std::int64_t>>& counts) {
    std::string text;
    for (const auto& [name, count] : counts)
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    return text;
}

std::string ObjectsJson(const std::vector<JsonObject>& objects) {
    std::vector<std::string> texts;
    for (const JsonObject& object : objects)
        texts.push_back(object.text());
    return JsonArray(texts);
}

// The planet names of the plant lists (the classification's planets are Sun to Saturn).
std::string PlantPlanetName(std::size_t i) {
    return Utf8(SearchPlanetKeys().at(i));
}

// --- Counts ---------------------------------------------------------------------------

Output StatsCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    // The remedy database is the knowledge base; every other file is made from it or
    // imported, and a file not yet made counts 0.
    const RemedyTable remedies = RequiredTable<RemedyRecord>(kRemedyDatabase);
    const RemedyIndexes indexes = DeriveRemedyIndexes(remedies);
    std::set<std::string> plants;
    for (const std::string& name : indexes.remedyNames) {
        const std::string plain = PlantOfRemedy(name);
        if (!plain.empty())
            plants.insert(UpperAscii(plain));
    }

    std::vector<std::string> missing;
    std::int64_t therapies = 0, pathologies = 0, repertoryRemedies = 0;
    if (FileExists(kRepertory)) {
        const RepertoryTable repertory = RepertoryTable::Read(kRepertory);
        therapies = AfterHeader(static_cast<std::int64_t>(repertory.size()));
        pathologies = static_cast<std::int64_t>(DerivePathologyIndex(repertory).size());
        repertoryRemedies = static_cast<std::int64_t>(DeriveRepertoryRemedyNames(repertory).size());
    } else {
        missing.push_back(Utf8(kRepertory));
    }
    const std::int64_t classified =
        AfterHeader(OptionalCount<PlantSymptomRecord>(kPlantDatabase, missing));
    const std::int64_t classifiedPlants =
        AfterHeader(OptionalCount<PlantNameRecord>(kPlantList, missing));
    const std::int64_t classifiedSymptoms =
        AfterHeader(OptionalCount<SymptomNameRecord>(kPlantSymptomList, missing));

    // The lists as they are on disk, which a rebuild may not have made yet.
    std::vector<std::pair<std::string, std::int64_t>> remedyPlanets, remedySigns, plantPlanets,
        plantSigns;
    for (std::size_t i = 0; i < SignaturePlanets().size(); ++i)
        remedyPlanets.emplace_back(
            Utf8(SearchPlanetKeys()[i]),
            OptionalCount<NameListRecord>(RemedyListFile(SignaturePlanets()[i]), missing));
    for (std::size_t i = 0; i < SignatureSigns().size(); ++i)
        remedySigns.emplace_back(
            Utf8(SignatureSigns()[i].key),
            OptionalCount<NameListRecord>(RemedyListFile(SignatureSigns()[i]), missing));
    for (std::size_t i = 0; i < ClassificationPlanets().size(); ++i)
        plantPlanets.emplace_back(PlantPlanetName(i),
                                  AfterHeader(OptionalCount<PlantNameRecord>(
                                      PlantListFile(ClassificationPlanets()[i]), missing)));
    for (std::size_t i = 0; i < ClassificationSigns().size(); ++i)
        plantSigns.emplace_back(Utf8(SignatureSigns()[i].key),
                                AfterHeader(OptionalCount<PlantNameRecord>(
                                    PlantListFile(ClassificationSigns()[i]), missing)));

    const std::vector<std::pair<std::string, std::int64_t>> totals = {
        {"Registros de remedios", AfterHeader(static_cast<std::int64_t>(remedies.size()))},
        {"Remedios distintos", static_cast<std::int64_t>(indexes.remedyNames.size())},
        {"Plantas distintas", static_cast<std::int64_t>(plants.size())},
        {"Indicaciones distintas", static_cast<std::int64_t>(indexes.symptoms.size())},
        {"Registros del repertorio", therapies},
        {"Patologías del repertorio", pathologies},
        {"Remedios del repertorio", repertoryRemedies},
        {"Registros de la clasificación", classified},
        {"Plantas de la clasificación", classifiedPlants},
        {"Síntomas de la clasificación", classifiedSymptoms},
    };
    const char* const keys[] = {"remedy_records",
                                "remedies",
                                "plants",
                                "indications",
                                "repertory_records",
                                "pathologies",
                                "repertory_remedies",
                                "classification_records",
                                "classification_plants",
                                "classification_symptoms"};
    Output out;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        out.plain += totals[i].first + ": " + std::to_string(totals[i].second) + "\n";
        out.json.add(keys[i], static_cast<long double>(totals[i].second));
    }
    out.plain += "Remedios por planeta: " + CountsLine(remedyPlanets) +
                 "\nRemedios por signo: " + CountsLine(remedySigns) +
                 "\nPlantas por planeta: " + CountsLine(plantPlanets) +
                 "\nPlantas por signo: " + CountsLine(plantSigns);
    if (!missing.empty()) {
        out.plain += "\nFaltan (cuentan 0):";
        for (const std::string& name : missing)
            out.plain += " " + name;
    }
    out.json.addRaw("remedies_by_planet", CountsJson(remedyPlanets))
        .addRaw("remedies_by_sign", CountsJson(remedySigns))
        .addRaw("plants_by_planet", CountsJson(plantPlanets))
        .addRaw("plants_by_sign", CountsJson(plantSigns))
        .add("missing", missing);
    return out;
}

// --- Rebuilds and imports -------------------------------------------------------------

// "FILE: n líneas" for each file written, and the same counts in JSON under `key`.
struct WrittenFiles {
    std::string plain;
    std::vector<std::pair<std::string, std::int64_t>> counts;

    void add(const std::string& file, std::size_t count, const char* what) {
        plain +=
            (plain.empty() ? "" : "\n") + Utf8(file) + ": " + std::to_string(count) + " " + what;
        counts.emplace_back(Utf8(file), static_cast<std::int64_t>(count));
    }
};

Output RebuildCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    Require(kRemedyDatabase);
    const RemedyIndexes indexes = RemedyIndexRebuild();

    WrittenFiles written;
    written.add(kSymptomIndex, indexes.symptoms.size(), "líneas");
    written.add(kRemedyNames, indexes.remedyNames.size(), "líneas");
    written.add(kRemedyBrowserList, indexes.browserList.size(), "líneas");
    std::vector<std::pair<std::string, std::int64_t>> planets, signs;
    for (std::size_t i = 0; i < indexes.planetLists.size(); ++i) {
        written.add(RemedyListFile(SignaturePlanets()[i]), indexes.planetLists[i].size(),
                    "nombres");
        planets.emplace_back(Utf8(SearchPlanetKeys()[i]),
                             static_cast<std::int64_t>(indexes.planetLists[i].size()));
    }
    for (std::size_t i = 0; i < indexes.signLists.size(); ++i) {
        written.add(RemedyListFile(SignatureSigns()[i]), indexes.signLists[i].size(), "nombres");
        signs.emplace_back(Utf8(SignatureSigns()[i].key),
                           static_cast<std::int64_t>(indexes.signLists[i].size()));
    }
    Output out;
    out.plain = written.plain;
    out.json.add("symptoms", static_cast<long double>(indexes.symptoms.size()))
        .add("remedy_names", static_cast<long double>(indexes.remedyNames.size()))
        .add("browser_lines", static_cast<long double>(indexes.browserList.size()))
        .addRaw("planet_lists", CountsJson(planets))
        .addRaw("sign_lists", CountsJson(signs));
    return out;
}

Output RebuildRepertoryCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    Require(kRepertory);
    const RepertoryIndexes indexes = RebuildRepertoryIndexes();
    const std::vector<std::string>& pathologies = indexes.pathologies;
    const std::vector<std::string>& names = indexes.remedyNames;
    WrittenFiles written;
    written.add(kPathologyIndex, pathologies.size(), "líneas");
    written.add(kRepertoryRemedyNames, names.size(), "líneas");
    written.add(kTherapyCounters, names.size(), "contadores");
    Output out;
    out.plain = written.plain;
    out.json.add("pathologies", static_cast<long double>(pathologies.size()))
        .add("remedy_names", static_cast<long double>(names.size()))
        .add("counters", static_cast<long double>(names.size()));
    return out;
}

// The lines of a text file given by the user, in Windows-1252 or in UTF-8 as the platform's
// reader of a user's text takes them; a mix of the two, or a character Windows-1252 cannot
// hold, is refused with its line.
std::vector<std::string> UserTextLines(const std::string& path) {
    return DecodeUserText(ReadFileBytes(path), path);
}

Output ImportRepertoryCommand(const CommandLine& line) {
    ExpectWords(line, 2);
    const std::string& path = line.words[1];
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        throw Refusal("no existe el archivo '" + path + "'");
    if (!FolderExists("OpzioneH"))
        throw Refusal("falta la carpeta OpzioneH en la carpeta del programa");
    const std::vector<std::string> lines = UserTextLines(path);
    if (RepertoryFromText(lines).empty())
        throw Refusal("'" + path + "' no tiene ninguna entrada");
    // As the import of Repertorio.txt, from the user's file.
    const std::int64_t entries = ImportRepertoryLines(lines);
    const std::size_t pathologies = ReadTextLines(kPathologyIndex).size();
    Output out;
    out.plain = std::to_string(entries) + " entradas importadas en " + Utf8(kRepertory) + "\n" +
                Utf8(kPathologyIndex) + ": " + std::to_string(pathologies) + " líneas";
    out.json.add("entries", static_cast<long double>(entries))
        .add("pathologies", static_cast<long double>(pathologies));
    return out;
}

Output ClassifyCommand(const CommandLine& line) {
    const std::string usage = "kb classify import|lists";
    ExpectWords(line, 2, usage);
    Output out;
    if (line.words[1] == "import") {
        Require(kPlantSource, "el texto de la clasificación, ocho líneas por registro");
        const std::int64_t records = ImportPlantDatabase();
        const std::int64_t symptoms =
            AfterHeader(RecordCount<SymptomNameRecord>(kPlantSymptomList));
        out.plain = Utf8(kPlantDatabase) + ": " + std::to_string(records) + " registros\n" +
                    Utf8(kPlantSymptomList) + ": " + std::to_string(symptoms) + " síntomas";
        out.json.add("records", static_cast<long double>(records))
            .add("symptoms", static_cast<long double>(symptoms));
        return out;
    }
    if (line.words[1] != "lists")
        throw UsageError("uso: exorvex " + usage);
    Require(kPlantDatabase, "exorvex kb classify import lo crea");
    const PlantLists lists = BuildPlantLists();
    WrittenFiles written;
    written.add(kPlantList, lists.plants.size(), "plantas");
    std::vector<std::pair<std::string, std::int64_t>> planets, signs;
    for (std::size_t i = 0; i < lists.planets.size(); ++i) {
        written.add(PlantListFile(ClassificationPlanets()[i]), lists.planets[i].size(), "plantas");
        planets.emplace_back(PlantPlanetName(i),
                             static_cast<std::int64_t>(lists.planets[i].size()));
    }
    for (std::size_t i = 0; i < lists.signs.size(); ++i) {
        written.add(PlantListFile(ClassificationSigns()[i]), lists.signs[i].size(), "plantas");
        signs.emplace_back(Utf8(SignatureSigns()[i].key),
                           static_cast<std::int64_t>(lists.signs[i].size()));
    }
    out.plain = written.plain;
    out.json.add("plants", static_cast<long double>(lists.plants.size()))
        .addRaw("planets", CountsJson(planets))
        .addRaw("signs", CountsJson(signs));
    return out;
}

// --- The browsers ---------------------------------------------------------------------

std::string WarningsShown(const RemedyRecord& record) {
    const std::string warnings = record.warnings();
    return warnings.empty() ? kNoWarnings : Shown(warnings);
}

Output RemedyCommand(const CommandLine& line) {
    ExpectWords(line, 2);
    const std::string name = TextWord(line.words[1], "el nombre");
    const RemedyTable records = RequiredTable<RemedyRecord>(kRemedyDatabase);
    const RemedyHits hits = RemedyRecordsOf(records, name);
    if (hits.records.empty())
        throw Refusal("no hay ningún remedio " + line.words[1]);

    Output out;
    std::vector<JsonObject> shown;
    for (const std::int64_t n : hits.records) {
        const RemedyRecord r = records[static_cast<std::size_t>(n)];
        out.plain +=
            std::string(out.plain.empty() ? "" : "\n\n") + "Registro " + std::to_string(n) + ": " +
            Shown(r.Name.view()) + "\nTipo de producto: " + Utf8(ProductTypeName(r.Name.view())) +
            "\nIndicación: " + Shown(r.indication()) + "\nPosología: " + Shown(r.posology()) +
            "\nAdvertencias: " + WarningsShown(r) + "\nSíntesis psíquica: " + Shown(r.synthesis()) +
            "\nSignatura primaria: " + Shown(r.SignPlanetPrimary.view()) +
            "\nSignatura secundaria: " + Shown(r.SignPlanetSecondary.view()) +
            "\nSignatura zodiacal: " + Shown(r.SignZodiac.view()) + "\nNotas: " + Shown(r.notes()) +
            "\nNotas adicionales: " + Shown(r.extraNotes());
        JsonObject record;
        record.add("record", static_cast<long double>(n))
            .add("name", Utf8(r.Name.view()))
            .add("product_type", Utf8(ProductTypeName(r.Name.view())))
            .add("indication", Utf8(r.indication()))
            .add("posology", Utf8(r.posology()))
            .add("warnings", Utf8(r.warnings()))
            .add("synthesis", Utf8(r.synthesis()))
            .add("primary", Utf8(r.SignPlanetPrimary.view()))
            .add("secondary", Utf8(r.SignPlanetSecondary.view()))
            .add("zodiac", Utf8(r.SignZodiac.view()))
            .add("notes", Utf8(r.notes()))
            .add("extra_notes", Utf8(r.extraNotes()));
        shown.push_back(record);
    }
    out.json.add("name", Utf8(hits.name)).addRaw("records", ObjectsJson(shown));
    return out;
}

const char* const kNoResult = "**NINGÚN RESULTADO**";

Output SymptomCommand(const CommandLine& line) {
    ExpectWords(line, 2);
    const std::string symptom = TextWord(line.words[1], "el síntoma");
    const RemedyTable records = RequiredTable<RemedyRecord>(kRemedyDatabase);
    const std::vector<std::int64_t> hits = RemediesForSymptom(records, symptom);
    Output out;
    std::vector<JsonObject> found;
    for (const std::int64_t n : hits) {
        const RemedyRecord r = records[static_cast<std::size_t>(n)];
        out.plain += std::string(out.plain.empty() ? "" : "\n\n") +
                     "Remedio: " + Shown(r.Name.view()) +
                     "\nSignatura primaria: " + Shown(r.SignPlanetPrimary.view()) +
                     "\nSignatura secundaria: " + Shown(r.SignPlanetSecondary.view()) +
                     "\nSignatura zodiacal: " + Shown(r.SignZodiac.view()) +
                     "\nPosología: " + Shown(r.posology());
        JsonObject remedy;
        remedy.add("record", static_cast<long double>(n))
            .add("name", Utf8(r.Name.view()))
            .add("primary", Utf8(r.SignPlanetPrimary.view()))
            .add("secondary", Utf8(r.SignPlanetSecondary.view()))
            .add("zodiac", Utf8(r.SignZodiac.view()))
            .add("posology", Utf8(r.posology()));
        found.push_back(remedy);
    }
    out.plain = hits.empty()
                    ? kNoResult
                    : out.plain + "\n\nRemedios encontrados: " + std::to_string(hits.size());
    out.json.add("symptom", line.words[1])
        .add("count", static_cast<long double>(hits.size()))
        .addRaw("remedies", ObjectsJson(found));
    return out;
}

Output TherapyCommand(const CommandLine& line) {
    ExpectWords(line, 2);
    const std::string pathology = TextWord(line.words[1], "la patología");
    const RepertoryTable therapies = RequiredTable<RepertoryRecord>(kRepertory);
    const RemedyTable remedies = RequiredTable<RemedyRecord>(kRemedyDatabase);
    const std::vector<std::int64_t> hits = TherapiesForPathology(therapies, pathology);
    Output out;
    std::vector<JsonObject> found;
    for (const std::int64_t n : hits) {
        const RepertoryRecord t = therapies[static_cast<std::size_t>(n)];
        const std::int64_t remedy = FindRemedyByName(remedies, t.Remedy.view());
        const std::string warnings =
            remedy < 0 ? kNotInDatabase : WarningsShown(remedies[static_cast<std::size_t>(remedy)]);
        out.plain += std::string(out.plain.empty() ? "" : "\n\n") +
                     "Remedio: " + Shown(t.Remedy.view()) +
                     "\nPosología: " + Shown(t.Posology.view()) + "\nNotas: " + Shown(t.notes()) +
                     "\nAdvertencias: " + warnings;
        JsonObject therapy;
        therapy.add("record", static_cast<long double>(n))
            .add("remedy", Utf8(t.Remedy.view()))
            .add("posology", Utf8(t.Posology.view()))
            .add("notes", Utf8(t.notes()))
            .add("in_database", remedy >= 0)
            .add("warnings", remedy < 0
                                 ? std::string()
                                 : Utf8(remedies[static_cast<std::size_t>(remedy)].warnings()));
        found.push_back(therapy);
    }
    out.plain = hits.empty()
                    ? kNoResult
                    : out.plain + "\n\nRemedios encontrados: " + std::to_string(hits.size());
    out.json.add("pathology", line.words[1])
        .add("count", static_cast<long double>(hits.size()))
        .addRaw("therapies", ObjectsJson(found));
    return out;
}

// --- Signature, weakness and compound searches ----------------------------------------

JsonObject SignatureJson(std::int64_t n, const RemedyRecord& r) {
    JsonObject remedy;
    remedy.add("record", static_cast<long double>(n))
        .add("name", Utf8(r.Name.view()))
        .add("primary", Utf8(r.SignPlanetPrimary.view()))
        .add("secondary", Utf8(r.SignPlanetSecondary.view()))
        .add("zodiac", Utf8(r.SignZodiac.view()));
    return remedy;
}

Output SignatureCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    SignatureKeys keys;
    keys.planet = PlanetArgument(line);
    keys.sign = SignKeyOf(SignArgument(line, true, false));
    const RemedyTable records = RequiredTable<RemedyRecord>(kRemedyDatabase);
    const std::vector<std::int64_t> hits =
        SignatureSearch(records, DeriveRemedyNameList(records), keys);
    Output out;
    std::vector<JsonObject> found;
    for (const std::int64_t n : hits) {
        const RemedyRecord r = records[static_cast<std::size_t>(n)];
        out.plain += Shown(r.Name.view()) + " — primaria: " + Shown(r.SignPlanetPrimary.view()) +
                     "; secundaria: " + Shown(r.SignPlanetSecondary.view()) +
                     "; zodiacal: " + Shown(r.SignZodiac.view()) + "\n";
        found.push_back(SignatureJson(n, r));
    }
    out.plain += "Remedios encontrados: " + std::to_string(hits.size()) + " (planeta " +
                 Utf8(keys.planet) + ", signo " + Utf8(keys.sign) + ")";
    out.json.add("planet", Utf8(keys.planet))
        .add("sign", Utf8(keys.sign))
        .add("count", static_cast<long double>(hits.size()))
        .addRaw("remedies", ObjectsJson(found));
    return out;
}

Output WeaknessCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    SignatureKeys keys;
    keys.planet = PlanetArgument(line);
    const int weakened = SignArgument(line, true, false);
    // A sign is weakened where its opposite is strong: the search looks for the opposite.
    keys.sign = weakened == 0 ? std::string(kAnyKey) : SearchSignKey(OppositeSign(weakened));
    std::string pathology;
    if (line.has("pathology"))
        pathology = TextWord(line.option("pathology"), "--pathology");
    const RemedyTable remedies = RequiredTable<RemedyRecord>(kRemedyDatabase);
    const RepertoryTable therapies = RequiredTable<RepertoryRecord>(kRepertory);
    const std::vector<std::string> pathologies = WeaknessPathologies(remedies, therapies, keys);

    Output out;
    out.plain = "Planeta " + Utf8(keys.planet) + ", signo debilitado " + Utf8(SignKeyOf(weakened)) +
                " (se busca " + Utf8(keys.sign) + ")\n";
    std::vector<std::string> listed;
    for (const std::string& name : pathologies) {
        listed.push_back(Utf8(name));
        out.plain += Shown(name) + "\n";
    }
    out.plain += "Patologías encontradas: " + std::to_string(pathologies.size());
    out.json.add("planet", Utf8(keys.planet))
        .add("weakened", Utf8(SignKeyOf(weakened)))
        .add("searched_sign", Utf8(keys.sign))
        .add("pathologies", listed);
    if (line.has("pathology")) {
        std::vector<std::string> remedyNames;
        out.plain += "\n\nRemedios de " + line.option("pathology") + ":";
        for (const std::string& name : PathologyRemedies(remedies, therapies, pathology, keys)) {
            remedyNames.push_back(Utf8(name));
            out.plain += "\n" + Shown(name);
        }
        if (remedyNames.empty())
            out.plain += "\n" + std::string(kNoResult);
        out.json.add("pathology", line.option("pathology")).add("remedies", remedyNames);
    }
    return out;
}

// The criteria of a compound search: the words after the action, 1 to 15.
std::vector<std::string> Criteria(const CommandLine& line, bool trimmed) {
    if (line.words.size() < 2 || line.words.size() > kMostCriteria + 1)
        throw UsageError(UsageText(line) + " (de 1 a " + std::to_string(kMostCriteria) +
                         " criterios)");
    std::vector<std::string> criteria;
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        const std::string text = TextWord(line.words[i], "el criterio");
        // Symptoms are compared as the symptom index lists the indications.
        criteria.push_back(trimmed ? TrimTail(text) : text);
    }
    return criteria;
}

Output RankingOutput(const std::vector<std::string>& criteria,
                     const std::vector<std::string>& ranking) {
    Output out;
    std::vector<JsonObject> rows;
    for (const std::string& entry : ranking) {
        out.plain += (out.plain.empty() ? "" : "\n") + Shown(entry);
        const std::size_t blank = entry.find(' ');
        JsonObject row;
        row.add("count", static_cast<long double>(std::stoi(entry.substr(0, blank))))
            .add("name", Utf8(blank == std::string::npos ? "" : entry.substr(blank + 1)));
        rows.push_back(row);
    }
    if (ranking.empty())
        out.plain = kNoResult;
    std::vector<std::string> shown;
    for (const std::string& criterion : criteria)
        shown.push_back(Utf8(criterion));
    out.json.add("criteria", shown).addRaw("ranking", ObjectsJson(rows));
    return out;
}

Output CompoundCommand(const CommandLine& line) {
    const std::vector<std::string> criteria = Criteria(line, true);
    const RemedyTable records = RequiredTable<RemedyRecord>(kRemedyDatabase);
    Require(kRemedyNames, "exorvex kb rebuild lo escribe");
    return RankingOutput(
        criteria, CompoundRanking(ReadTextLines(kRemedyNames), SymptomRows(records), criteria));
}

Output CompoundTherapyCommand(const CommandLine& line) {
    const std::vector<std::string> criteria = Criteria(line, false);
    const RepertoryTable records = RequiredTable<RepertoryRecord>(kRepertory);
    return RankingOutput(criteria, CompoundRanking(DeriveRepertoryRemedyNames(records),
                                                   TherapyRows(records), criteria));
}

// --- Composition and synthesis --------------------------------------------------------

Output TextSearchCommand(const CommandLine& line, RemedyText which, const char* none) {
    ExpectWords(line, 2);
    const std::string text = TextWord(line.words[1], "el texto");
    if (StripTrailingBlanks(text).empty())
        throw UsageError("el texto buscado está vacío (" + UsageText(line) + ")");
    const RemedyTable records = RequiredTable<RemedyRecord>(kRemedyDatabase);
    const std::vector<std::string> names =
        TextSearch(records, DeriveRemedyNameList(records), text, which);
    // Each remedy's first record that holds the text, whose text is shown.
    const std::string searched = UpperAscii(text);
    Output out;
    std::vector<JsonObject> found;
    for (const std::string& name : names) {
        for (std::size_t n = 1; n < records.size(); ++n) {
            if (StripTrailingBlanks(records.text<&RemedyRecord::Name>(n)) != name)
                continue;
            const std::string held = TextOf(records, n, which);
            if (UpperAscii(held).find(searched) == std::string::npos)
                continue;
            const std::string marked = WithTermInCapitals(held, text);
            out.plain += (out.plain.empty() ? "" : "\n\n") + Shown(name) + "\n" + Shown(marked);
            JsonObject remedy;
            remedy.add("record", static_cast<long double>(n))
                .add("name", Utf8(name))
                .add("text", Utf8(marked));
            found.push_back(remedy);
            break;
        }
    }
    if (names.empty())
        out.plain = none;
    out.json.add("text", line.words[1])
        .add("count", static_cast<long double>(found.size()))
        .addRaw("remedies", ObjectsJson(found));
    return out;
}

Output CompositionCommand(const CommandLine& line) {
    return TextSearchCommand(line, RemedyText::Composition, kNoResult);
}

Output SynthesisCommand(const CommandLine& line) {
    return TextSearchCommand(line, RemedyText::Synthesis, "**NINGUN RESULTADO**");
}

// --- Chart links ----------------------------------------------------------------------

Output LinksCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    if (line.has("point") == line.has("sign"))
        throw UsageError("falta --point 1…11 o --sign SIGNO, uno de los dos (" + UsageText(line) +
                         ")");
    LinkSelection selection;
    selection.expert = line.flag("expert");
    if (line.has("point"))
        selection.point = IntegerArgument(line.option("point"), "--point", 1, 11);
    else
        selection.sign = SignArgument(line, false, true);
    std::optional<int> item;
    if (line.has("item"))
        item = IntegerArgument(line.option("item"), "--item", 1, 1000000);

    const LinkedItems items = FillLinkedItems(selection);
    Output out;
    out.plain = Utf8(items.label);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < items.names.size(); ++i) {
        names.push_back(Utf8(StripTrailingBlanks(items.names[i])));
        out.plain += "\n" + std::to_string(i + 1) + "  " + names.back();
    }
    if (!items.none.empty())
        out.plain += "\n" + Utf8(items.none);
    if (!items.served)
        out.plain += "\n(nada asociado a esta selección)";
    out.json.add("served", items.served)
        .add("label", Utf8(items.label))
        .add("file", Utf8(items.file))
        .add("names", names);
    if (!items.none.empty())
        out.json.add("none", Utf8(items.none));
    if (item) {
        if (*item > static_cast<int>(items.names.size()))
            throw UsageError("--item debe ser de 1 a " + std::to_string(items.names.size()) +
                             ": '" + line.option("item") + "'");
        const LinkedItem shown =
            ShowLinkedItem(items.names[static_cast<std::size_t>(*item - 1)], selection.expert);
        // The first two lines are the heading and the name; the symptoms follow.
        std::vector<std::string> symptoms, details;
        out.plain += "\n\n" + Shown(shown.symptoms.at(0) + shown.symptoms.at(1));
        for (std::size_t i = 2; i < shown.symptoms.size(); ++i) {
            symptoms.push_back(Utf8(shown.symptoms[i]));
            out.plain += "\n  " + Shown(shown.symptoms[i]);
        }
        for (const std::string& detail : shown.details) {
            details.push_back(Utf8(detail));
            out.plain += "\n" + Shown(detail);
        }
        JsonObject chosen;
        chosen.add("number", static_cast<long double>(*item))
            .add("name", names[static_cast<std::size_t>(*item - 1)])
            .add("symptoms", symptoms)
            .add("details", details);
        out.json.addRaw("item", chosen.text());
    }
    return out;
}

// --- Export ---------------------------------------------------------------------------

// A field of a table: UTF-8, with a backslash, a tab and a line end (CR LF, CR or LF)
// written as "\\", "\t" and "\n", so that every record stays one row of its columns.
std::string TableField(std::string_view cp1252) {
    std::string field;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        const char c = cp1252[i];
        if (c == '\\') {
            field += "\\\\";
        } else if (c == '\t') {
            field += "\\t";
        } else if (c == '\r' || c == '\n') {
            field += "\\n";
            if (c == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n')
                ++i;
        } else {
            field += c;
        }
    }
    return Utf8(field);
}

std::string TableRow(const std::vector<std::string>& cp1252Fields) {
    std::string row;
    for (std::size_t i = 0; i < cp1252Fields.size(); ++i)
        row += (i ? "\t" : "") + TableField(cp1252Fields[i]);
    return row + "\r\n";
}

struct Table {
    std::string file;   // the name in the export folder
    std::string source; // the master file
    std::string text;
    std::int64_t rows = 0;
    bool missing = false;
};

// A table of every record after the header, with the record number first.
template <typename R>
Table MakeTable(const std::string& file, const std::string& source,
                const std::vector<std::string>& columns,
                std::vector<std::string> (*fields)(const R&)) {
    Table table{file, source, TableRow(columns)};
    if (!FileExists(source)) {
        table.missing = true;
        return table;
    }
    const RecordTable<R> records = RecordTable<R>::Read(source);
    for (std::size_t n = 1; n < records.size(); ++n) {
        std::vector<std::string> row{std::to_string(n)};
        for (std::string& field : fields(records[n]))
            row.push_back(std::move(field));
        table.text += TableRow(row);
        ++table.rows;
    }
    return table;
}

std::vector<std::string> RemedyFields(const RemedyRecord& r) {
    return {r.Name.str(),
            r.indication(),
            r.posology(),
            r.warnings(),
            r.synthesis(),
            r.SignPlanetPrimary.str(),
            r.SignPlanetSecondary.str(),
            r.SignZodiac.str(),
            r.notes(),
            r.extraNotes()};
}

std::vector<std::string> TherapyFields(const RepertoryRecord& r) {
    return {r.Pathology.str(), r.Remedy.str(), r.Posology.str(), r.notes()};
}

std::vector<std::string> PlantFields(const PlantSymptomRecord& r) {
    return {r.Plant.str(),      r.Code.str(),         r.Symptom.str(),
            r.PrimarySig.str(), r.SecondarySig.str(), r.ZodiacSig.str(),
            r.Synthesis.str(),  r.Authors.str(),      r.Notes.str()};
}

// Writes the tables one after the other into the folder, each whole by the safe rewrite,
// making the folder first when `create`. When one cannot be written, the tables already
// written get their earlier bytes back (or go, when they are new, and so does a folder made
// for them), so a failed export leaves things as it found them.
void WriteTables(const fs::path& folder, bool create,
                 const std::vector<std::pair<std::string, std::string>>& files) {
    struct Earlier {
        std::string path;
        bool existed = false;
        std::string bytes;
    };
    std::vector<Earlier> earlier;
    for (const auto& [path, text] : files) {
        RefuseSpecialOutput(path);
        std::error_code error;
        const bool existed = fs::exists(path, error);
        earlier.push_back({path, existed, existed ? ReadFileBytes(path) : std::string()});
    }
    std::size_t written = 0;
    try {
        if (create)
            CreateFolder(folder.string());
        for (; written < files.size(); ++written)
            ReplaceFileBytes(files[written].first, files[written].second, "write");
    } catch (const InOutError&) {
        try {
            // The table being written is put back too: a rewrite that fails after its rename
            // (syncing the folder) has already put the new bytes in place.
            for (std::size_t i = std::min(written + 1, files.size()); i-- > 0;) {
                if (earlier[i].existed)
                    ReplaceFileBytes(earlier[i].path, earlier[i].bytes, "rewrite");
                else
                    RemoveFile(earlier[i].path);
            }
        } catch (const InOutError&) {
            // The first failure is the one reported.
        }
        std::error_code ignored;
        if (create)
            fs::remove(folder, ignored); // only when empty again
        throw;
    }
}

Output ExportCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    const std::string& folder = line.option("to");
    if (folder.empty())
        throw UsageError("--to: falta la carpeta (" + UsageText(line) + ")");
    std::error_code error;
    fs::path where = fs::absolute(folder, error).lexically_normal();
    if (!where.has_filename())
        where = where.parent_path();
    // A folder that is not there is made, inside one that is.
    const bool create = !fs::exists(where, error);
    if (!create && !fs::is_directory(where, error))
        throw Refusal("--to: '" + folder + "' no es una carpeta");
    if (create && !fs::is_directory(where.parent_path(), error))
        throw Refusal("--to: no existe la carpeta '" + where.parent_path().string() + "'");
    Require(kRemedyDatabase);
    const std::vector<Table> tables = {
        MakeTable<RemedyRecord>("remedies.tsv", kRemedyDatabase,
                                {"registro", "nombre", "indicación"_cp, "posología"_cp,
                                 "advertencias", "síntesis"_cp, "signatura_primaria",
                                 "signatura_secundaria", "signatura_zodiacal", "notas",
                                 "notas_adicionales"},
                                RemedyFields),
        MakeTable<RepertoryRecord>("repertory.tsv", kRepertory,
                                   {"registro", "patología"_cp, "remedio", "posología"_cp, "notas"},
                                   TherapyFields),
        MakeTable<PlantSymptomRecord>("classification.tsv", kPlantDatabase,
                                      {"registro", "planta", "sigla", "síntoma"_cp,
                                       "signatura_primaria", "signatura_secundaria",
                                       "signatura_zodiacal", "síntesis"_cp, "autores", "notas"},
                                      PlantFields),
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Table& table : tables)
        files.emplace_back((where / table.file).string(), table.text);
    WriteTables(where, create, files);

    Output out;
    std::vector<JsonObject> written;
    std::vector<std::string> missing;
    for (const Table& table : tables) {
        out.plain += (out.plain.empty() ? "" : "\n") + (where / table.file).string() + ": " +
                     std::to_string(table.rows) + " filas";
        if (table.missing) {
            missing.push_back(Utf8(table.source));
            out.plain += " (falta " + Utf8(table.source) + ")";
        }
        JsonObject entry;
        entry.add("file", (where / table.file).string())
            .add("rows", static_cast<long double>(table.rows));
        written.push_back(entry);
    }
    out.json.add("folder", where.string())
        .addRaw("tables", ObjectsJson(written))
        .add("missing", missing);
    return out;
}

// The edition of OpzioneH in the program folder: its date and what is kept for undo.
void AddEdition(Output& out) {
    const std::string date = EditionDateText(InstalledEditionDate());
    out.plain += "\nEdición instalada: " + date;
    out.json.add("edition", date);
    if (PreviousEditionKept()) {
        const std::string previous = EditionDateText(PreviousEditionDate());
        out.plain += "\nEdición guardada para deshacer: " + previous;
        out.json.add("previous", previous);
    }
}

Output PackCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    const std::string& root = line.option("to");
    if (root.empty())
        throw UsageError("--to: falta la carpeta (" + UsageText(line) + ")");
    std::error_code error;
    const fs::path where = fs::absolute(root, error).lexically_normal();
    // A disk's folder that is not there is made, inside one that is.
    if (!fs::exists(where, error)) {
        if (!fs::is_directory(where.parent_path(), error))
            throw Refusal("--to: no existe la carpeta '" + where.parent_path().string() + "'");
        fs::create_directory(where, error);
        if (error)
            throw Refusal("--to: no se puede crear la carpeta '" + root + "'");
    }
    const PackOutcome packed = PackKnowledgeUpdate(root);
    Output out;
    out.plain = packed.folder + ": " + std::to_string(packed.files) + " archivos y su manifiesto " +
                kUpdateManifest;
    out.json.add("folder", packed.folder)
        .add("files", static_cast<long double>(packed.files))
        .add("manifest", kUpdateManifest);
    AddEdition(out);
    return out;
}

Output UpdateCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    const std::string& root = line.option("from");
    if (root.empty())
        throw UsageError("--from: falta la carpeta del disco (" + UsageText(line) + ")");
    const UpdateOutcome outcome = InstallKnowledgeUpdate(root);
    Output out;
    out.plain = "OpzioneH: " + std::to_string(outcome.fromUpdate) + " archivos de " + root + ", " +
                std::to_string(outcome.kept) + " conservados";
    out.json.add("from", root)
        .add("copied", static_cast<long double>(outcome.fromUpdate))
        .add("kept", static_cast<long double>(outcome.kept));
    AddEdition(out);
    // The new edition is installed: a step after the exchange that failed is no failure.
    out.warning = outcome.warning;
    return out;
}

Output UndoUpdateCommand(const CommandLine& line) {
    ExpectWords(line, 1);
    const UndoOutcome outcome = UndoKnowledgeUpdate();
    Output out;
    out.plain = "OpzioneH: edición anterior puesta de nuevo";
    AddEdition(out);
    out.warning = outcome.warning;
    return out;
}

Output KnowledgeCommand(const CommandLine& line) {
    static const std::map<std::string, Output (*)(const CommandLine&)> kActions = {
        {"stats", StatsCommand},
        {"rebuild", RebuildCommand},
        {"rebuild-repertory", RebuildRepertoryCommand},
        {"import-repertory", ImportRepertoryCommand},
        {"classify", ClassifyCommand},
        {"remedy", RemedyCommand},
        {"symptom", SymptomCommand},
        {"therapy", TherapyCommand},
        {"signature", SignatureCommand},
        {"weakness", WeaknessCommand},
        {"compound", CompoundCommand},
        {"compound-therapy", CompoundTherapyCommand},
        {"composition", CompositionCommand},
        {"synthesis", SynthesisCommand},
        {"links", LinksCommand},
        {"export", ExportCommand},
        {"pack", PackCommand},
        {"update", UpdateCommand},
        {"undo-update", UndoUpdateCommand},
    };
    const auto action = line.words.empty() ? kActions.end() : kActions.find(line.words[0]);
    if (action == kActions.end())
        throw UsageError("uso: exorvex " + kKbUsage);
    // The command owns the program folder from its first read to its last write, so that
    // what it reads is one whole state, before or after another process's change; as at the
    // program's start, leftovers go (a change or an update cut short was finished before any
    // command).
    const FolderLock owned;
    CleanProgramFolder();
    return action->second(line);
}

} // namespace

void AddKnowledgeCommands(CommandTable& table) {
    table.emplace("kb", KnowledgeCommand);
}

} // namespace exo
