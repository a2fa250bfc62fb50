// The knowledge base of the prepared program folder: what ships is exactly what the
// program's own rebuilds write from its master files, the builder refuses a bad table
// before writing anything, and the content is the sample the handbook describes: enough
// plants, remedies, pathologies and classification records, each record complete, the
// well-known interactions warned of, and every record marked as a study sample.
#include "remedies/KnowledgeFiles.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyIndex.h"
#include "remedies/RemedySearches.h"

#include "TestFolder.h"
#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/TextFile.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace exo {
namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = EXORVEX_PROGRAM_DIR;

// Every file of a folder with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return files;
}

// The counter files of the compound searches keep the counts of the last search made in the
// folder; what ships is their names, each counted 0 by a rebuild. Their counts are cleared
// before the folders are compared, so using the program does not fail this test.
std::map<std::string, std::string> WithoutCounts(std::map<std::string, std::string> files) {
    for (const char* name : {"RicCom.Rnd", "TerCom.Rnd"}) {
        const auto counters = files.find(name);
        if (counters == files.end())
            continue;
        std::string& bytes = counters->second;
        for (std::size_t at = 0; at + NameCounterRecord::kSize <= bytes.size();
             at += NameCounterRecord::kSize)
            bytes[at + NameCounterRecord::kSize - 1] = 0;
    }
    return files;
}

TEST(KnowledgeBase, WhatShipsIsWhatTheProgramsRebuildsWrite) {
    test::ScratchFolder folder;
    for (const char* name : {"OpzioneH", "OpzioneS", "FileDum"})
        fs::copy(kProgramFolder / name, folder.path() / name, fs::copy_options::recursive);
    RemedyIndexRebuild();
    RepertoryIndexRebuild();
    WriteRepertoryRemedyNames();
    WriteSymptomCounters();
    WriteRemedyNumbers();
    ImportPlantDatabase();
    BuildPlantLists();
    for (const char* name : {"OpzioneH", "OpzioneS", "FileDum"})
        EXPECT_EQ(FilesOf(folder.path() / name), WithoutCounts(FilesOf(kProgramFolder / name)))
            << name;
}

TEST(KnowledgeBase, TheSampleIsLargeAndEveryRecordComplete) {
    test::ScratchFolder folder;
    fs::current_path(kProgramFolder);
    const std::vector<RemedyRecord> remedies = ReadAllRecords<RemedyRecord>(kRemedyDatabase);
    const std::vector<RepertoryRecord> therapies = ReadAllRecords<RepertoryRecord>(kRepertory);
    const std::vector<PlantSymptomRecord> plants =
        ReadAllRecords<PlantSymptomRecord>(kPlantDatabase);
    std::set<std::string> plantNames, withAllThree;
    std::map<std::string, std::set<std::string>> preparations;
    const std::string notice = "no es consejo médico"_cp;
    for (std::size_t n = 1; n < remedies.size(); ++n) {
        const RemedyRecord& r = remedies[n];
        const std::string plain = PlantOfRemedy(r.Name.str());
        plantNames.insert(plain);
        preparations[plain].insert(r.Name.str().substr(0, r.Name.str().find(' ')));
        EXPECT_FALSE(r.indication().empty()) << r.Name.str();
        EXPECT_FALSE(r.posology().empty()) << r.Name.str();
        EXPECT_FALSE(r.synthesis().empty()) << r.Name.str();
        EXPECT_FALSE(r.notes().empty()) << r.Name.str();
        EXPECT_NE(r.extraNotes().find(notice), std::string::npos) << r.Name.str();
        EXPECT_NE(r.notes().find(plain.substr(0, plain.find(' '))), std::string::npos)
            << "the composition names the plant, so the plant search finds it";
    }
    std::size_t typed = 0;
    for (const auto& [plain, codes] : preparations)
        typed += codes.count("MZA") + codes.count("TZA") + codes.count("QZRC") > 0;
    std::set<std::string> pathologies;
    for (std::size_t n = 1; n < therapies.size(); ++n) {
        pathologies.insert(therapies[n].Pathology.str());
        EXPECT_FALSE(therapies[n].Posology.empty());
        EXPECT_FALSE(therapies[n].notes().empty());
    }
    EXPECT_GE(plantNames.size(), 150u);
    EXPECT_GT(typed * 2, plantNames.size()) << "most plants come in the three preparations";
    EXPECT_GE(remedies.size() - 1, 1000u);
    EXPECT_GE(pathologies.size(), 250u) << "after the near-duplicates were merged";
    EXPECT_GE(therapies.size() - 1, 1500u);
    EXPECT_GE(plants.size() - 1, 600u);
    EXPECT_EQ(ReadTextLines("Principi.txt").size(), 75u);
}

// The interactions every herbal reference warns of stand in the remedies' warnings.
TEST(KnowledgeBase, TheWellKnownInteractionsAreWarnedOf) {
    test::ScratchFolder folder;
    fs::current_path(kProgramFolder);
    const std::vector<RemedyRecord> remedies = ReadAllRecords<RemedyRecord>(kRemedyDatabase);
    struct Case {
        const char* plant;
        std::vector<const char*> words; // in capitals a-z
    };
    const Case cases[] = {
        {"Hypericum perforatum", {"ANTICONCEPTIVOS", "ANTICOAGULANTES", "ANTIDEPRESIVOS"}},
        {"Glycyrrhiza glabra", {"HIPERTENSI"}},
        {"Ginkgo biloba", {"ANTICOAGULANTES"}},
        {"Allium sativum", {"ANTICOAGULANTES"}},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (std::size_t n = 1; n < remedies.size(); ++n) {
            if (PlantOfRemedy(remedies[n].Name.str()) != c.plant)
                continue;
            found = true;
            const std::string warnings = UpperAscii(remedies[n].warnings());
            for (const char* word : c.words)
                EXPECT_NE(warnings.find(word), std::string::npos) << c.plant << ": " << word;
        }
        EXPECT_TRUE(found) << c.plant;
    }
}

// The longest course a posology names ("como máximo N días"), or 0 when it names none.
int CourseDays(const std::string& posology) {
    const std::string mark = "como máximo "_cp;
    const std::size_t at = posology.find(mark);
    if (at == std::string::npos)
        return 0;
    return std::atoi(posology.c_str() + at + mark.size());
}

// What the shipped base shows keeps the plants' own rules: no oral dose beside a warning that
// forbids it, no home preparation of a plant for controlled products only, no course past the
// plant's limit, no amount for a grave complaint, and the hazard at the head of each dose.
TEST(KnowledgeBase, NoDoseStandsAgainstThePlantsOwnWarning) {
    test::ScratchFolder folder;
    fs::current_path(kProgramFolder);
    const std::vector<RemedyRecord> remedies = ReadAllRecords<RemedyRecord>(kRemedyDatabase);
    const std::vector<RepertoryRecord> therapies = ReadAllRecords<RepertoryRecord>(kRepertory);
    const std::string historical = "Referencia histórica, sin dosis."_cp;
    const std::string flag = "ATENCIÓN: "_cp;
    const struct {
        const char* plant;
        int longestCourse;
        bool externalOnly;
        bool controlledOnly;
    } rules[] = {
        {"Arnica montana", 14, true, false},      {"Echinacea purpurea", 10, false, false},
        {"Symphytum officinale", 0, true, true},  {"Tussilago farfara", 0, false, true},
        {"Glycyrrhiza glabra", 28, false, false}, {"Salvia officinalis", 14, false, false},
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.plant);
        int records = 0;
        for (std::size_t n = 1; n < remedies.size(); ++n) {
            const RemedyRecord& r = remedies[n];
            if (PlantOfRemedy(r.Name.str()) != rule.plant)
                continue;
            ++records;
            const std::string posology = r.posology();
            if (posology.rfind(historical, 0) == 0)
                continue;
            if (rule.externalOnly || rule.controlledOnly) {
                EXPECT_EQ(posology.rfind(flag, 0), 0u) << posology;
            }
            EXPECT_LE(CourseDays(posology), rule.longestCourse) << posology;
            if (rule.externalOnly && !rule.controlledOnly) {
                EXPECT_NE(posology.find("No ingerir"), std::string::npos) << posology;
            }
            if (rule.controlledOnly) {
                EXPECT_EQ(r.Name.str(), rule.plant) << "a home preparation";
                EXPECT_EQ(posology.find("gotas"), std::string::npos) << posology;
            }
        }
        EXPECT_GT(records, 0);
    }
    int flagged = 0, undosed = 0;
    for (std::size_t n = 1; n < remedies.size(); ++n) {
        const std::string posology = remedies[n].posology();
        EXPECT_LE(CourseDays(posology), 42) << remedies[n].Name.str();
        if (remedies[n].Name.str().rfind("MZA ", 0) == 0 && posology.rfind(historical, 0) != 0) {
            EXPECT_NE(posology.find("Contiene alcohol"), std::string::npos) << posology;
        }
        flagged += posology.rfind(flag, 0) == 0;
    }
    for (std::size_t n = 1; n < therapies.size(); ++n) {
        const std::string posology = therapies[n].Posology.str();
        if (posology.rfind(historical, 0) != 0)
            continue;
        ++undosed;
        EXPECT_EQ(std::count_if(posology.begin(), posology.end(),
                                [](char c) { return c >= '0' && c <= '9'; }),
                  0)
            << "a historical use with an amount: " << posology;
    }
    EXPECT_GT(flagged, 100);
    EXPECT_GT(undosed, 100);
}

TEST(KnowledgeBaseBuilder, ABadTableStopsItBeforeAnyFileIsWritten) {
    test::ScratchFolder folder;
    const fs::path data = folder.path() / "data";
    fs::copy(EXORVEX_REMEDIES_DATA_DIR, data);
    {
        std::ofstream broken(data / "indications-9.tsv", std::ios::binary);
        broken << "plant\tindication\tpathology\tsymptom_it\tauthors\tsource\tnote\troute\n"
               << "nadie\tUna indicación\tTos\tTosse\tCulpeper (1652)\tCulpeper\t\toral\n";
    }
    QProcess builder;
    builder.start(EXORVEX_KNOWLEDGE_BUILDER,
                  {QString::fromStdString(data.string()), QStringLiteral("out")});
    ASSERT_TRUE(builder.waitForFinished(60000));
    EXPECT_EQ(builder.exitCode(), 1);
    EXPECT_NE(builder.readAllStandardError().indexOf("unknown plant nadie"), -1);
    EXPECT_FALSE(fs::exists(folder.path() / "out" / "OpzioneH"));
}

// A small plant of the builder's tests, added to a copy of the shipped tables, with its own
// safety rule and one use; each unsafe table changes one thing of it.
struct TestPlant {
    std::string preparations = "MZA TZA PLANTA";
    std::string routes = "ambos", days = "21", home = "si", contraindications = "-";
    std::string flag = "-", flagIt = "-";
    std::string pathology = "Molestia de prueba";
    std::string useRoute = "oral";
    bool withRule = true;
    std::string condition;   // a condition of its complaint, for conditions.tsv
    std::string graveReason; // makes its complaint grave
    std::function<void(std::string&)> editPreparations;
};

struct BuilderRun {
    int status = 0;
    std::string err;
};

void Append(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

BuilderRun BuildWith(const fs::path& root, const TestPlant& plant) {
    const fs::path data = root / "data";
    fs::remove_all(data);
    fs::remove_all(root / "out");
    fs::copy(EXORVEX_REMEDIES_DATA_DIR, data);
    std::ofstream(data / "plants-9.tsv", std::ios::binary)
        << "id\tlatin\tname_es\tname_it\tcode\tplanet\tsecondary\tsigns\tsignature_source\t"
           "preparations\tcomposition\twarnings\twarnings_source\tsynthesis\tsynthesis_it\n"
        << "prueba\tPlanta probatoria\tPrueba\tProva\tPRB\tSaturno\t\tCapricornio\t"
           "Culpeper (1652)\t"
        << plant.preparations
        << "\tTaninos\tAdvertencia de prueba.\tFuente de prueba\tSíntesis.\tSintesi.\n";
    if (plant.withRule) {
        std::ofstream(data / "safety-9.tsv", std::ios::binary)
            << "plant\troutes\tmax_days\thome\tcontraindications\tflag\tflag_it\n"
            << "prueba\t" << plant.routes << "\t" << plant.days << "\t" << plant.home << "\t"
            << plant.contraindications << "\t" << plant.flag << "\t" << plant.flagIt << "\n";
    }
    std::ofstream(data / "indications-9.tsv", std::ios::binary)
        << "plant\tindication\tpathology\tsymptom_it\tauthors\tsource\tnote\troute\n"
        << "prueba\tUso de prueba.\t" << plant.pathology
        << "\tSintomo di prova\tCulpeper (1652)\tCulpeper\t\t" << plant.useRoute << "\n";
    if (!plant.condition.empty())
        Append(data / "conditions.tsv", plant.pathology + "\t" + plant.condition + "\n");
    if (!plant.graveReason.empty())
        Append(data / "grave.tsv", plant.pathology + "\t" + plant.graveReason + "\n");
    if (plant.editPreparations) {
        std::ifstream in(data / "preparations.tsv", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        plant.editPreparations(text);
        std::ofstream(data / "preparations.tsv", std::ios::binary | std::ios::trunc) << text;
    }
    QProcess builder;
    builder.start(EXORVEX_KNOWLEDGE_BUILDER, {QString::fromStdString(data.string()),
                                              QString::fromStdString((root / "out").string())});
    EXPECT_TRUE(builder.waitForFinished(120000));
    return {builder.exitCode(), builder.readAllStandardError().toStdString()};
}

// Each unsafe table is refused before anything is written, with a message that names the
// plant, the rule and the row; the same plant with a safe rule is built, its dose written
// for its route and its course.
TEST(KnowledgeBaseBuilder, EveryUnsafeTableIsRefusedWithThePlantTheRuleAndTheRow) {
    test::ScratchFolder folder;
    const BuilderRun safe = BuildWith(folder.path(), {});
    ASSERT_EQ(safe.status, 0) << safe.err;
    // An old name of a merged complaint is read as the name of now.
    TestPlant oldName;
    oldName.pathology = "Forúnculos leves";
    const BuilderRun merged = BuildWith(folder.path(), oldName);
    EXPECT_NE(merged.err.find("pathology Forúnculos has the Italian symptom"), std::string::npos)
        << merged.err;

    TestPlant external;
    external.routes = "externo";
    external.useRoute = "externo";
    external.preparations = "MZA TZA";
    external.flag = "ATENCIÓN: tóxica por vía oral; solo uso externo.";
    external.flagIt = "ATTENZIONE: tossica per via orale; solo uso esterno.";
    TestPlant controlled = external;
    controlled.routes = "ambos";
    controlled.home = "no";
    controlled.preparations = "TZA PLANTA";
    TestPlant unflagged = external;
    unflagged.preparations = "TZA";
    unflagged.flag = unflagged.flagIt = "-";
    TestPlant longCourse;
    longCourse.days = "60";
    TestPlant pregnancy;
    pregnancy.contraindications = "embarazo,niños";
    pregnancy.condition = "embarazo";
    TestPlant graveWithAmount;
    graveWithAmount.graveReason = "Tomar 2 cucharadas no basta: requiere atención médica.";
    TestPlant ownCourse;
    ownCourse.editPreparations = [](std::string& text) {
        const std::size_t at = text.find("Macerado: de 30 a 50 gotas");
        text.insert(at, "Durante 30 días. ");
    };
    TestPlant withoutAlcohol;
    withoutAlcohol.editPreparations = [](std::string& text) {
        const std::size_t at = text.find("Contiene alcohol: no en embarazo");
        text.replace(at, 16, "Lleva glicerina");
    };
    TestPlant withoutRule;
    withoutRule.withRule = false;
    TestPlant swallowed = external;
    swallowed.preparations = "TZA";
    swallowed.useRoute = "oral";
    TestPlant otherItalian;
    otherItalian.pathology = "Tos seca";
    TestPlant rubbedIn;
    rubbedIn.routes = "oral";
    rubbedIn.useRoute = "externo";

    const struct {
        const char* what;
        const TestPlant& plant;
        std::vector<std::string> says;
    } cases[] = {
        {"an oral preparation on a plant for external use only",
         external,
         {"plant prueba (route rule externo", "lists MZA", "plants-9.tsv:2"}},
        {"a home tincture of a plant for controlled products only",
         controlled,
         {"plant prueba (home rule no", "safety-9.tsv:2", "home preparation TZA",
          "plants-9.tsv:2"}},
        {"an external-only plant without its flag",
         unflagged,
         {"plant prueba (route rule externo", "needs a flag", "safety-9.tsv:2"}},
        {"a course past the longest allowed", longCourse, {"1 to 42 days", "safety-9.tsv:2"}},
        {"a plant listed for a complaint its warning rules out",
         pregnancy,
         {"plant prueba is ruled out in embarazo", "safety-9.tsv:2", "indications-9.tsv:2"}},
        {"a grave complaint with an amount", graveWithAmount, {"carries a number", "grave.tsv"}},
        {"a posology with a course of its own",
         ownCourse,
         {"states a course of its own", "preparations.tsv"}},
        {"an alcoholic preparation that does not say so",
         withoutAlcohol,
         {"Contiene alcohol", "preparations.tsv"}},
        {"a plant without a safety rule",
         withoutRule,
         {"plant prueba has no safety rule", "plants-9.tsv:2"}},
        {"an oral use of a plant for external use only",
         swallowed,
         {"plant prueba (route rule externo", "safety-9.tsv:2", "is given an oral use",
          "indications-9.tsv:2"}},
        {"an external use of a plant taken by mouth only",
         rubbedIn,
         {"plant prueba (route rule oral", "is given an external use", "indications-9.tsv:2"}},
        {"a complaint with a second Italian symptom",
         otherItalian,
         {"one Italian symptom per pathology", "indications-9.tsv:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BuilderRun run = BuildWith(folder.path(), c.plant);
        EXPECT_EQ(run.status, 1);
        for (const std::string& fragment : c.says)
            EXPECT_NE(run.err.find(fragment), std::string::npos)
                << "missing «" << fragment << "» in " << run.err;
        EXPECT_FALSE(fs::exists(folder.path() / "out" / "OpzioneH"));
    }
}

} // namespace
} // namespace exo
