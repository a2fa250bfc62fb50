// Speed of the knowledge base on a generated one of 20 000 remedy records, 20 000 repertory
// records and 20 000 plant records, written once into a temporary program folder:
//
//   build/bin/bench-remedies
//
// Each operation reads its files as the program does (each file once, in one read) and is
// reported beside BM_PlainReading: the same remedy file read record by record, a seek and a
// read each, as a reader without the one-read path would. Every benchmark reports the median
// of its repetitions. Targets: the index rebuild 1 s; the repertory derivations 200 ms; a
// remedy lookup, a signature search, a 15-criteria compound count and a composition search
// 50 ms each. BM_ListOrderRewrite is the editors' "Definitivo" on the whole database, the
// list reversed at each run; it stops with an error if a record is lost or doubled.
#include "platform/RecordFile.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyIndex.h"
#include "remedies/RemedySearches.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace exo::bench {
namespace {

namespace fs = std::filesystem;

// With the header at index 0 and n running from 1, each generated file holds kRecords records.
constexpr int kRecords = 20000;
// remedy = n / 10 maps the 19 999 records onto names 0..1999; name 0 gets only nine records (n =
// 1..9).
constexpr int kRemedies = 2000; // ten indications each
// Indications are spread as (n * 37) % kIndications.
constexpr int kIndications = 1500;

const char* const kPlanets[] = {"Sol",   "Luna",    "Mercurio",  "Venus",
                                "Marte", "Saturno", "NodoNorte", "NodoSur"};
const char* const kSigns[] = {"Aries",    "Tauro",     "Leo",         "Virgo",   "Libra",
                              "Escorpio", "Sagitario", "Capricornio", "Acuario", "Piscis"};
// A remedy whose number modulo 4 is 3 gets the empty code and no prefix.
const char* const kCodes[] = {"MZA ", "TZA ", "QZRC ", ""};

// Same hash as a syllable index, offset by 12345; Word(0, 3) takes nibbles 9, 3, 0 of 0x3039 and
// gives "Refeba".
std::string Word(unsigned n, int syllables) {
    static const char* const kSyllables[] = {"ba", "co", "di", "fe", "ga", "li", "mo", "nu",
                                             "pa", "re", "si", "to", "ve", "za", "ru", "che"};
    std::string word;
    unsigned x = n * 2654435761u + 12345u;
    for (int s = 0; s < syllables; ++s, x >>= 4)
        word += kSyllables[x & 15];
    // Every syllable starts with a lowercase letter, so this shift turns the first letter into a
    // capital.
    word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// The same number always gives the same name, so the ten records of a remedy, and the repertory
// rows pointing at it, share one name.
std::string RemedyName(int remedy) {
    return std::string(kCodes[remedy % 4]) + Word(static_cast<unsigned>(remedy), 4) + " " +
           Word(static_cast<unsigned>(remedy) * 7u + 1u, 3);
}

std::string IndicationText(int indication) {
    return "Alivio de " + Word(static_cast<unsigned>(indication), 3) + " " +
           Word(static_cast<unsigned>(indication) + 99u, 4) + " leve";
}

RemedyRecord GeneratedRemedy(int n) {
    const int remedy = n / 10;
    RemedyRecord record;
    record.Name = RemedyName(remedy);
    record.setIndication(IndicationText((n * 37) % kIndications));
    record.setPosology(std::string(400, 'p'));
    record.setSynthesis("Lectura simbólica " + std::string(600, 's'));
    record.SignPlanetPrimary = std::string(kPlanets[remedy % 8]) + "-" + kPlanets[remedy / 8 % 8];
    record.SignPlanetSecondary = kPlanets[remedy / 3 % 8];
    record.SignZodiac = std::string(kSigns[remedy % 10]) + ", " + kSigns[remedy / 10 % 10];
    record.setWarnings(std::string(200, 'w'));
    // The composition word of remedy r is Word(r + 5, 5); BM_CompositionSearch searches the start
    // of remedy 666's word, found in records 6660..6669.
    record.setNotes("Composición: " + Word(static_cast<unsigned>(remedy) + 5u, 5) + " " +
                    std::string(500, 'n'));
    record.setExtraNotes(std::string(300, 'e'));
    return record;
}

// The generated program folder, made once for every benchmark.
class GeneratedFolder {
  public:
    GeneratedFolder() {
        char pattern[] = "/tmp/exorvex-bench-remedies-XXXXXX";
        // mkdtemp fills the XXXXXX of the character array in place.
        folder_ = ::mkdtemp(pattern);
        fs::current_path(folder_);
        for (const char* name : {"OpzioneH", "OpzioneS", "FileDum"})
            MakeFolder(name);
        std::vector<RemedyRecord> remedies{RemedyHeader()};
        std::vector<RepertoryRecord> therapies{RepertoryHeader()};
        std::vector<std::string> plantText = PlantHeaderLines();
        const char* const italianPlanets[] = {"sole",  "luna",  "mercurio", "venere",
                                              "marte", "giove", "saturno"};
        for (int n = 1; n < kRecords; ++n) {
            remedies.push_back(GeneratedRemedy(n));
            RepertoryRecord therapy;
            // Repertory pathologies use only the first 600 indication texts, and each row names
            // remedy n % kRemedies.
            therapy.Pathology = IndicationText((n * 11) % 600);
            therapy.Remedy = RemedyName(n % kRemedies);
            therapy.Posology = std::string(120, 'p');
            therapy.setNotes(std::string(300, 'n'));
            therapies.push_back(therapy);
            // Each plant adds eight text lines to the plant source.
            const std::vector<std::string> plant{Word(static_cast<unsigned>(n % 900), 3),
                                                 "COD",
                                                 italianPlanets[n % 7],
                                                 "",
                                                 "leone, sagittario",
                                                 "sintesi",
                                                 IndicationText(n % 700),
                                                 "Mattioli (1544)"};
            plantText.insert(plantText.end(), plant.begin(), plant.end());
        }
        // The source files are written first; the indexes and the plant database are then derived
        // from them.
        WriteAllRecords(kRemedyDatabase, remedies);
        WriteAllRecords(kRepertory, therapies);
        WriteTextLines(kPlantSource, plantText);
        RemedyIndexRebuild();
        RepertoryIndexRebuild();
        ImportPlantDatabase();
    }
    // As a function-local static, the folder is removed at program exit, after leaving it.
    ~GeneratedFolder() {
        std::error_code ignored;
        fs::current_path("/", ignored);
        fs::remove_all(folder_, ignored);
    }

  private:
    fs::path folder_;
};

// Built by the first benchmark that runs and shared by all the later ones.
void EnsureFolder() {
    static GeneratedFolder folder;
}

// The remedy file read record by record, a seek and a read each.
void BM_PlainReading(benchmark::State& state) {
    EnsureFolder();
    for (auto _ : state) {
        TypedRecordFile<RemedyRecord> file(kRemedyDatabase, RecordFile::Mode::ReadOnly);
        std::size_t named = 0;
        // Starts at 1 to skip the header record, as the table loop below does.
        for (std::int64_t n = 1; n < file.count(); ++n)
            named += file.read(n).Name.size();
        benchmark::DoNotOptimize(named);
    }
}

// The same names read from the mapped file.
void BM_OneRead(benchmark::State& state) {
    EnsureFolder();
    for (auto _ : state) {
        // The table is read inside the loop, so the single read is part of every timed iteration.
        const RemedyTable table = RemedyTable::Read(kRemedyDatabase);
        std::size_t named = 0;
        for (std::size_t n = 1; n < table.size(); ++n)
            named += table.text<&RemedyRecord::Name>(n).size();
        benchmark::DoNotOptimize(named);
    }
}

void BM_IndexRebuild(benchmark::State& state) {
    EnsureFolder();
    for (auto _ : state)
        RemedyIndexRebuild();
}

void BM_RepertoryDerivations(benchmark::State& state) {
    EnsureFolder();
    for (auto _ : state) {
        RepertoryIndexRebuild();
        WriteRepertoryRemedyNames();
    }
}

void BM_RemedyLookup(benchmark::State& state) {
    EnsureFolder();
    // Remedy 1000's name belongs to records 10000..10009; no hit stops the benchmark with an
    // error.
    const std::string name = RemedyName(kRemedies / 2);
    for (auto _ : state) {
        const RemedyHits hits = RemedyRecordsOf(RemedyTable::Read(kRemedyDatabase), name);
        if (hits.records.empty())
            state.SkipWithError("no hit");
    }
}

void BM_SignatureSearch(benchmark::State& state) {
    EnsureFolder();
    // The numbered name list is written once, outside the timing.
    const RemedyNameList list = WriteRemedyNumbers();
    for (auto _ : state) {
        const std::vector<std::int64_t> hits =
            SignatureSearch(RemedyTable::Read(kRemedyDatabase), list, {"Marte", "Libra"});
        if (hits.empty())
            state.SkipWithError("no hit");
    }
}

void BM_CompoundCount(benchmark::State& state) {
    EnsureFolder();
    std::vector<std::string> criteria;
    // Indications 0, 97, ..., 1358, all below kIndications, so each criterion is a generated text.
    for (int k = 0; k < 15; ++k)
        criteria.push_back(IndicationText(k * 97));
    for (auto _ : state) {
        const std::vector<std::string> ranking = CompoundRanking(
            ReadTextLines(kRemedyNames), SymptomRows(RemedyTable::Read(kRemedyDatabase)), criteria);
        if (ranking.empty())
            state.SkipWithError("no hit");
    }
}

void BM_CompositionSearch(benchmark::State& state) {
    EnsureFolder();
    const RemedyNameList list = WriteRemedyNumbers();
    const std::string term = Word(kRemedies / 3 + 5u, 5).substr(0, 6);
    for (auto _ : state) {
        const std::vector<std::string> found =
            TextSearch(RemedyTable::Read(kRemedyDatabase), list, term, RemedyText::Composition);
        if (found.empty())
            state.SkipWithError("no hit");
    }
}

void BM_PlantImportAndLists(benchmark::State& state) {
    EnsureFolder();
    for (auto _ : state) {
        ImportPlantDatabase();
        BuildPlantLists();
    }
}

// The editor's list entries of DBmain.rnd in file order, and every record's bytes sorted, to
// check a rewrite against.
struct ListedDatabase {
    std::vector<std::string> entries;
    std::vector<std::string> records;
};
// Records keep the header and are sorted, so the comparison ignores file order; entries drop it
// and keep file order.
ListedDatabase ListDatabase() {
    ListedDatabase listed;
    for (const RemedyRecord& record : ReadAllRecords<RemedyRecord>(kRemedyDatabase)) {
        listed.entries.push_back(record.Name.str() + "**" + record.indication());
        listed.records.push_back(BytesOf(record));
    }
    listed.entries.erase(listed.entries.begin()); // the header is not listed
    std::sort(listed.records.begin(), listed.records.end());
    return listed;
}

void BM_ListOrderRewrite(benchmark::State& state) {
    EnsureFolder();
    ListedDatabase before = ListDatabase();
    for (auto _ : state) {
        // Reversed on every iteration, so each rewrite changes the order of the whole file.
        std::reverse(before.entries.begin(), before.entries.end());
        if (RewriteRemediesInListOrder(before.entries) != kRecords)
            state.SkipWithError("records written differ");
    }
    // Checked once after all the rewrites, outside the timed loop.
    if (ListDatabase().records != before.records)
        state.SkipWithError("a record was lost or changed");
}

BENCHMARK(BM_PlainReading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepertoryDerivations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemedyLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignatureSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompoundCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositionSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantImportAndLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOrderRewrite)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace exo::bench

int main(int argc, char** argv) {
    // Returns 1 when the options are not accepted.
    if (!exo::bench::InitializeWithMedians(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
