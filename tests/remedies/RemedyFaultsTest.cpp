// Every operation of the knowledge base that writes files, made to fail at each of its
// steps and stopped at each of its steps: the files are as before or as after, never
// between.
#include "remedies/EditorRules.h"
#include "remedies/PlantClassification.h"
#include "remedies/RemedyIndex.h"

#include "FaultSeamCheck.h"
#include "RemedyFixtures.h"
#include "platform/Cp1252.h"
#include "platform/TextFile.h"

namespace exo {
namespace {

using test::Remedy;
using test::Therapy;

class RemedyFaults : public test::FaultSeamTest {
  protected:
    void SetUp() override {
        test::MakeKnowledgeFolders();
        WriteAllRecords(kRemedyDatabase, test::Remedies({
                                             Remedy("MZA Ruda", "Tos", "Sol, NodoNorte", "Leo"),
                                             Remedy("Abedul", "Fiebre", "Venus", "Libra"),
                                             Remedy("QZRC Malva", "Tos", "Venus", "Tauro"),
                                         }));
        WriteAllRecords(kRepertory,
                        test::Therapies({Therapy("Tos", "MZA Ruda"), Therapy("Fiebre", "Abedul")}));
        // The files as an earlier rebuild left them, which a failed one must keep.
        RemedyIndexRebuild();
        RepertoryIndexRebuild();
        WriteRepertoryRemedyNames();
        folder_.write("OpzioneH/Repertorio.txt",
                      "Cabecera\r\n-\r\n-\r\nTos.\r\nMalva\r\n5 g\r\nAcné\r\nRuda\r\n1 g\r\n");
        WriteTextLines(kPlantSource, {"Errore: cabecera", "", "", "", "", "", "#cabecera#", "",
                                      "Ruta", "RUT", "marte", "", "ariete", "s", "tosse", "a"});
        ImportPlantDatabase();
        BuildPlantLists();
        // What the next operation changes, so that after differs from before.
        WriteAllRecords(kRemedyDatabase, test::Remedies({Remedy("Zarza", "Tos", "Luna", "Virgo"),
                                                         Remedy("Abedul", "Fiebre")}));
        WriteAllRecords(kRepertory, test::Therapies({Therapy("Gota", "Zarza")}));
        WriteTextLines(kPlantSource, {"Errore: cabecera", "", "", "", "", "", "#cabecera#", "",
                                      "Malva", "MAL", "venere", "", "toro", "s", "tosse", "a"});
    }
};

TEST_F(RemedyFaults, IndexRebuild) {
    Check("remedy index rebuild", [] { RemedyIndexRebuild(); });
}

TEST_F(RemedyFaults, RepertoryImportAndItsIndexes) {
    Check("repertory import", [] { ImportRepertory(); });
    Check("pathology index", [] { RepertoryIndexRebuild(); });
    Check("repertory remedy names", [] { WriteRepertoryRemedyNames(); });
}

TEST_F(RemedyFaults, ListOrderRewrites) {
    Check("remedies in list order", [] { RewriteRemediesInListOrder({"Abedul**Fiebre"}); });
    Check("therapies in list order", [] { RewriteTherapiesInListOrder({"Zarza**Gota"}); });
}

TEST_F(RemedyFaults, RecordChangesAndRemedyNumbers) {
    Check("write in place", [] { WriteRecordAt(kRemedyDatabase, 1, Remedy("Endrino", "Tos")); });
    Check("append", [] { AppendRecord(kRemedyDatabase, Remedy("Endrino", "Tos")); });
    Check("delete", [] { DeleteRecordAt<RemedyRecord>(kRemedyDatabase, 1); });
    Check("remedy numbers", [] { WriteRemedyNumbers(); });
}

// What the two editors write: a record saved, appended (to a missing file too, which gets
// its header), deleted, the list order and the rebuilds they offer.
TEST_F(RemedyFaults, EditorWrites) {
    for (const EditorKind kind : {EditorKind::Remedies, EditorKind::Repertory}) {
        const FieldTexts texts = kind == EditorKind::Remedies ? TextsOf(Remedy("Endrino", "Tos"))
                                                              : TextsOf(Therapy("Gota", "Endrino"));
        const std::vector<std::string> order = kind == EditorKind::Remedies
                                                   ? std::vector<std::string>{"Abedul**Fiebre"}
                                                   : std::vector<std::string>{"Zarza**Gota"};
        // The pair record 1 holds, which the writes by number check first: Zarza's, then the
        // texts saved over it (each check leaves the folder as its operation left it).
        const EntryPair first =
            kind == EditorKind::Remedies ? EntryPair{"Zarza", "Tos"} : EntryPair{"Zarza", "Gota"};
        const EntryPair saved = StoredPair(kind, texts);
        Check("editor save", [&] { SaveEditorRecord(kind, 1, first, texts); });
        Check("editor append", [&] { AppendEditorRecord(kind, texts); });
        Check("editor delete", [&] { DeleteEditorRecord(kind, 1, saved); });
        const EntryPair now = kind == EditorKind::Remedies ? EntryPair{"Abedul", "Fiebre"} : saved;
        Check("editor list order", [&] { RewriteEditorOrder(kind, order, 1, now); });
        Check("editor rebuild", [&] { RebuildEditorIndexes(kind); });
    }
    DeleteFile(kRepertory);
    Check("editor first record",
          [] { AppendEditorRecord(EditorKind::Repertory, TextsOf(Therapy("Gota", "Zarza"))); });
}

TEST_F(RemedyFaults, PlantClassification) {
    Check("crea database", [] { ImportPlantDatabase(); });
    Check("crea elenchi", [] { BuildPlantLists(); });
}

} // namespace
} // namespace exo
