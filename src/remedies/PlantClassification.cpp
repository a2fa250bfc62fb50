#include "remedies/PlantClassification.h"

#include "astro/TextHelpers.h"
#include "platform/FileJournal.h"
#include "platform/FolderLock.h"
#include "platform/SortedStringList.h"
#include "platform/TextImport.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/ListHelpers.h"
#include "remedies/RecordAccess.h"

#include <set>
#include <utility>

namespace exo {

namespace {

// A list as the classification writes it: the first sorted entry as it is, each later one
// stripped, once (names equal but for letter case may stand apart in the sorted order), and
// no blank name.
std::vector<std::string> ClassificationList(std::vector<std::string> items) {
    std::vector<std::string> list;
    std::set<std::string> taken;
    for (const std::string& item : InListOrder(std::move(items))) {
        if (Stripped(item).empty() || !taken.insert(Stripped(item)).second)
            continue;
        list.push_back(list.empty() ? item : Stripped(item));
    }
    return list;
}

// The records of a list file: an empty record 0, then the names.
template <typename Record> std::vector<Record> ListRecords(const std::vector<std::string>& names) {
    std::vector<Record> records(names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        records[i + 1].Name = names[i];
    return records;
}

} // namespace

std::string Stripped(std::string_view text) {
    return StripTrailingBlanks(text.substr(0, 80));
}

std::vector<PlantSymptomRecord> PlantsFromText(const std::vector<std::string>& lines) {
    std::vector<PlantSymptomRecord> records;
    for (const std::vector<std::string>& group : LineGroups(lines, 8)) {
        PlantSymptomRecord record;
        record.Plant = group[0];
        record.Code = group[1];
        record.PrimarySig = group[2];
        record.SecondarySig = group[3];
        record.ZodiacSig = group[4];
        record.Synthesis = group[5];
        record.Symptom = group[6];
        record.Authors = group[7];
        records.push_back(record);
    }
    return records;
}

std::vector<std::string> DeriveSymptomList(const PlantTable& records) {
    std::vector<std::string> symptoms;
    std::string last;
    for (std::size_t n = 1; n < records.size(); ++n) {
        const std::string symptom(records.text<&PlantSymptomRecord::Symptom>(n));
        if (symptom == last)
            continue;
        last = symptom;
        symptoms.push_back(symptom);
    }
    return ClassificationList(std::move(symptoms));
}

std::string PlantWarning(std::string_view plant) {
    const std::string wanted = Stripped(plant);
    for (const auto& [name, warning] : LinePairs(kPlantWarnings)) {
        if (Stripped(name) == wanted)
            return warning;
    }
    return {};
}

std::int64_t ImportPlantDatabase() {
    const FolderLock owned; // from the source read to the last file written
    const std::vector<PlantSymptomRecord> records = PlantsFromText(ReadUserTextLines(kPlantSource));
    FileChange change;
    change.keepReplaced(kPlantDatabase);
    change.keepReplaced(kPlantSymptomList);
    change.begin();
    WriteAllRecords(kPlantDatabase, records);
    WriteAllRecords(kPlantSymptomList, ListRecords<SymptomNameRecord>(DeriveSymptomList(records)));
    change.commit();
    return records.empty() ? 0 : static_cast<std::int64_t>(records.size()) - 1;
}

PlantLists DerivePlantLists(const PlantTable& records) {
    using P = PlantSymptomRecord;
    PlantLists lists;
    std::vector<std::string> plants;
    for (std::size_t n = 1; n < records.size(); ++n) {
        std::string plant = Stripped(records.text<&P::Plant>(n));
        if (!plant.empty())
            plants.push_back(std::move(plant));
    }
    lists.plants = ClassificationList(std::move(plants));
    for (std::size_t i = 0; i < lists.planets.size(); ++i) {
        std::vector<std::string> ruled;
        for (std::size_t n = 1; n < records.size(); ++n) {
            if (Stripped(records.text<&P::PrimarySig>(n)) == ClassificationPlanets()[i].key)
                ruled.emplace_back(records.text<&P::Plant>(n));
        }
        lists.planets[i] = ClassificationList(std::move(ruled));
    }
    for (std::size_t i = 0; i < lists.signs.size(); ++i) {
        std::vector<std::string> ruled;
        for (std::size_t n = 1; n < records.size(); ++n) {
            if (Stripped(records.text<&P::ZodiacSig>(n)).find(ClassificationSigns()[i].key) !=
                std::string::npos)
                ruled.emplace_back(records.text<&P::Plant>(n));
        }
        lists.signs[i] = ClassificationList(std::move(ruled));
    }
    return lists;
}

PlantLists BuildPlantLists() {
    const FolderLock owned; // the indexes are those of the records read here
    const PlantLists lists = DerivePlantLists(PlantTable::Read(kPlantDatabase));
    std::vector<std::pair<std::string, const std::vector<std::string>*>> files{
        {kPlantList, &lists.plants}};
    for (std::size_t i = 0; i < lists.planets.size(); ++i)
        files.emplace_back(PlantListFile(ClassificationPlanets()[i]), &lists.planets[i]);
    for (std::size_t i = 0; i < lists.signs.size(); ++i)
        files.emplace_back(PlantListFile(ClassificationSigns()[i]), &lists.signs[i]);
    FileChange change;
    for (const auto& [name, list] : files)
        change.keepReplaced(name);
    change.begin();
    for (const auto& [name, list] : files)
        WriteAllRecords(name, ListRecords<PlantNameRecord>(*list));
    change.commit();
    return lists;
}

std::vector<std::string> ReadPlantList(const std::string& name) {
    std::vector<std::string> names;
    const std::vector<PlantNameRecord> records = ReadAllRecords<PlantNameRecord>(name);
    for (std::size_t n = 1; n < records.size(); ++n)
        names.push_back(records[n].Name.str());
    return names;
}

} // namespace exo
