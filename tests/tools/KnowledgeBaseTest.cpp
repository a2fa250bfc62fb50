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

#include <filesystem>
#include <fstream>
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
    EXPECT_GE(pathologies.size(), 300u);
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

TEST(KnowledgeBaseBuilder, ABadTableStopsItBeforeAnyFileIsWritten) {
    test::ScratchFolder folder;
    const fs::path data = folder.path() / "data";
    fs::copy(EXORVEX_REMEDIES_DATA_DIR, data);
    {
        std::ofstream broken(data / "indications-9.tsv", std::ios::binary);
        broken << "plant\tindication\tpathology\tsymptom_it\tauthors\tsource\tnote\n"
               << "nadie\tUna indicación\tTos\tTosse\tCulpeper (1652)\tCulpeper\t\n";
    }
    QProcess builder;
    builder.start(EXORVEX_KNOWLEDGE_BUILDER,
                  {QString::fromStdString(data.string()), QStringLiteral("out")});
    ASSERT_TRUE(builder.waitForFinished(60000));
    EXPECT_EQ(builder.exitCode(), 1);
    EXPECT_NE(builder.readAllStandardError().indexOf("unknown plant nadie"), -1);
    EXPECT_FALSE(fs::exists(folder.path() / "out" / "OpzioneH"));
}

} // namespace
} // namespace exo
