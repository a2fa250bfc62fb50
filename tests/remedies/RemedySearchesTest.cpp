#include "remedies/RemedySearches.h"
#include "remedies/ChartLinks.h"
#include "remedies/PlantClassification.h"

#include "RemedyFixtures.h"
#include "TestFolder.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace exo {
namespace {

using Lines = std::vector<std::string>;
using Numbers = std::vector<std::int64_t>;
using test::Remedies;
using test::Remedy;
using test::Therapies;
using test::Therapy;

RemedyRecord Signed(const std::string& name, const std::string& primary,
                    const std::string& secondary, const std::string& zodiac) {
    RemedyRecord record = Remedy(name, "Tos " + name, primary, zodiac);
    record.SignPlanetSecondary = secondary;
    return record;
}

TEST(BrowserHits, ARemedyByItsNameOrThroughItsAliasLine) {
    const std::vector<RemedyRecord> records = Remedies({
        Remedy("MZA Hypericum", "Heridas"),
        Remedy("Ruda", "Tos"),
        Remedy("MZA Hypericum", "Ánimo decaído"_cp),
    });
    EXPECT_EQ(RemedyRecordsOf(records, "MZA Hypericum").records, (Numbers{1, 3}));
    const std::string alias = "Hypericum (MZA)" + std::string(55, ' ') + "MZA Hypericum";
    const RemedyHits viaAlias = RemedyRecordsOf(records, alias);
    EXPECT_EQ(viaAlias.name, "MZA Hypericum");
    EXPECT_EQ(viaAlias.records, (Numbers{1, 3}));
    EXPECT_TRUE(RemedyRecordsOf(records, "mza hypericum").records.empty());
    EXPECT_EQ(ProductTypeName("MZA Hypericum"), "(Alchemical-Orvexic Macerated of Verdanis)");
    EXPECT_EQ(ProductTypeName("QZRC Rosa"), "(Alchemical-Orvexic Quintessence of Verdanis)");
    EXPECT_EQ(ProductTypeName("Ruda"), "");
    EXPECT_TRUE(MarksSpecificUse("Ruda (2)"));
    EXPECT_FALSE(MarksSpecificUse("Ruda (0) (x)"));
}

TEST(BrowserHits, SymptomsAsTheIndexListsThemAndPathologiesExactly) {
    const std::vector<RemedyRecord> records =
        Remedies({Remedy("Ruda", "Tos, "), Remedy("Malva", "Tos"), Remedy("Abedul", "Tos seca"),
                  Remedy("Ajo", std::string(260, 'a') + "z")});
    EXPECT_EQ(RemediesForSymptom(records, "Tos"), (Numbers{1, 2}))
        << "an indication ending in a comma is listed as \"Tos\" and found by it";
    EXPECT_EQ(RemediesForSymptom(records, std::string(260, 'a') + "z"), Numbers{4})
        << "the whole 300-character indication";
    const std::vector<RepertoryRecord> therapies =
        Therapies({Therapy("Tos", "Ruda"), Therapy("tos", "Malva"), Therapy("Tos", "Ajo")});
    EXPECT_EQ(TherapiesForPathology(therapies, "Tos"), (Numbers{1, 3}));
}

TEST(SignatureSearch, PlanetInEitherSignatureSignInTheZodiacalOneAnyForCualquier) {
    const std::vector<RemedyRecord> records = Remedies({
        Signed("Ruda", "Sol-Marte", "", "Aries"),
        Signed("Malva", "Venus", "Marte", "Libra, Tauro"),
        Signed("Abedul", "Venus", "", "Libra"),
        Signed("Ruda", "Luna", "", "Cáncer"_cp),
        Signed("Espino", "Marte", "", "Aries"),
    });
    const RemedyNameList list = DeriveRemedyNameList(records);
    ASSERT_EQ(list.names, (Lines{"Abedul", "Espino", "Malva", "Ruda"}));
    struct Case {
        const char* planet;
        const char* sign;
        Numbers hits;
    };
    const Case cases[] = {
        {kAnyKey, kAnyKey, {3, 5, 2, 1}},
        {"Marte", kAnyKey, {5, 2, 1}},
        {"Marte", "Libra", {2}},
        {kAnyKey, "Aries", {5, 1}},
        {"Luna", kAnyKey, {}}, // only the first record of each
                               // remedy is tested
        {"Saturno", kAnyKey, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignatureSearch(records, list, {c.planet, c.sign}), c.hits)
            << c.planet << " / " << c.sign;
}

TEST(WeaknessSearch, ThePathologiesOfTheRemediesOfTheOppositeSign) {
    EXPECT_EQ(SearchSignKey(OppositeSign(7)), "Aries") << "Libra weakened searches Aries";
    EXPECT_EQ(SearchSignKey(OppositeSign(1)), "Libra");
    EXPECT_EQ(OppositeSign(12), 6);
    const std::vector<RemedyRecord> remedies = Remedies({
        Signed("Ruda", "Marte", "", "Aries"),
        Signed("Ortiga", "Marte", "", "Aries, Escorpio"),
        Signed("Malva", "Venus", "", "Libra"),
    });
    const std::vector<RepertoryRecord> therapies =
        Therapies({Therapy("Tos", "Malva"), Therapy("Gota", "Ruda"), Therapy("Acné"_cp, "Ortiga"),
                   Therapy("Gota", "Ortiga"), Therapy("Gota", "RUDA")});
    const SignatureKeys aries{"Marte", SearchSignKey(OppositeSign(7))};
    EXPECT_EQ(WeaknessPathologies(remedies, therapies, aries), (Lines{"Acné"_cp, "Gota"}));
    EXPECT_EQ(PathologyRemedies(remedies, therapies, "Gota", aries),
              (Lines{">>> Ortiga <<<", ">>> RUDA <<<", ">>> Ruda <<<"}))
        << "a repertory remedy in capitals is found by the name in capitals";
    EXPECT_EQ(PathologyRemedies(remedies, therapies, "Gota", {"Venus", kAnyKey}),
              (Lines{"Ortiga", "RUDA", "Ruda"}));
}

TEST(TextSearch, RemediesWhoseTextHoldsTheTermShownInCapitals) {
    RemedyRecord hypericum = Remedy("MZA Hypericum", "Heridas");
    hypericum.setNotes("Sumidades de Hypericum perforatum: hipericina.");
    RemedyRecord later = Remedy("Ruda", "Tos");
    RemedyRecord ruda = Remedy("Ruda", "Gota");
    ruda.setNotes("Ruta graveolens");
    ruda.setSynthesis("Marte: coraje");
    const std::vector<RemedyRecord> records = Remedies({hypericum, later, ruda});
    const RemedyNameList list = DeriveRemedyNameList(records);
    EXPECT_EQ(TextSearch(records, list, "hyper", RemedyText::Composition), Lines{"MZA Hypericum"});
    EXPECT_EQ(TextSearch(records, list, "GRAVEOLENS", RemedyText::Composition), Lines{"Ruda"})
        << "a later record of the remedy holds it";
    EXPECT_EQ(TextSearch(records, list, "coraje", RemedyText::Synthesis), Lines{"Ruda"});
    EXPECT_TRUE(TextSearch(records, list, "", RemedyText::Composition).empty());
    EXPECT_TRUE(TextSearch(records, list, "zzz", RemedyText::Synthesis).empty());
    EXPECT_EQ(WithTermInCapitals("Sumidades de Hypericum perforatum", "hyper"),
              "Sumidades de HYPERicum perforatum");
    EXPECT_EQ(WithTermInCapitals("Ruta", "hyper"), "Ruta");
}

// A Spanish reader's search: without regard to letter case and accents either way, and the
// term shown in capitals with its own accents.
TEST(TextSearch, AccentsAndLetterCaseDoNotCount) {
    RemedyRecord hipericum = Remedy("MZA Hipérico"_cp, "Heridas");
    hipericum.setNotes("Hipérico: ácido clorogénico y melancolía."_cp);
    const std::vector<RemedyRecord> records = Remedies({hipericum});
    const RemedyNameList list = DeriveRemedyNameList(records);
    for (const char* typed : {"hiperico", "HIPÉRICO", "acido", "ÁCIDO", "Melancolia"})
        EXPECT_EQ(TextSearch(records, list, Cp1252FromUtf8(typed), RemedyText::Composition),
                  Lines{"MZA Hipérico"_cp})
            << typed;
    EXPECT_EQ(WithTermInCapitals("Hipérico: melancolía."_cp, "melancolia"),
              "Hipérico: MELANCOLÍA."_cp);
    EXPECT_EQ(WithTermInCapitals("Digestión lenta"_cp, "DIGESTION LENTA"), "DIGESTIÓN LENTA"_cp);
}

// Three criteria that each match one record of a remedy put it first with "03"; a remedy
// name longer than 50 characters matches no counter.
TEST(CompoundRanking, HighestCountsFirstEqualCountsInReverseOrder) {
    const std::string longName(60, 'L');
    const std::vector<RemedyRecord> records =
        Remedies({Remedy("Ruda", "Tos"), Remedy("Ruda", "Fiebre"), Remedy("Ruda", "Gota"),
                  Remedy("Malva", "Tos"), Remedy("Malva", "Fiebre,"), Remedy("Abedul", "Gota"),
                  Remedy("Abedul", "Fiebre"), Remedy("Espino", "Gota"),
                  Remedy(longName.substr(0, 50), "x")});
    const Lines counters{"Abedul", "Espino", "Malva", "Ruda"};
    const Lines criteria{"Tos", "Fiebre", "", "Gota"};
    EXPECT_EQ(CompoundRanking(counters, SymptomRows(records), criteria),
              (Lines{"03 Ruda", "02 Malva", "02 Abedul", "01 Espino"}));
    const std::vector<RepertoryRecord> therapies =
        Therapies({Therapy("Tos", longName), Therapy("Tos", "Malva"), Therapy("Gota", "Malva")});
    EXPECT_EQ(CompoundRanking({longName, "Malva"}, TherapyRows(therapies), {"Tos", "Gota"}),
              Lines{"02 Malva"});
    EXPECT_TRUE(CompoundRanking(counters, SymptomRows(records), {"Nada"}).empty());
}

class Links : public ::testing::Test {
  protected:
    void SetUp() override {
        test::MakeKnowledgeFolders();
        WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Ruda  ", "Tos", "Sol, NodoNorte", "Leo"),
                                                   Remedy("Ruda", "Fiebre", "Sol", "Leo"),
                                                   Remedy("ruda", "Gota", "Sol", "Leo"),
                                                   Remedy("Ruda", "Acné"_cp, "Sol", "Leo")}));
        RemedyIndexRebuild();
        const Lines header{"Errore: cabecera", "", "", "", "", "", "#cabecera#", ""};
        Lines text = header;
        for (const char* symptom : {"tosse", "febbre", "gotta"}) {
            const Lines group{"Ruta", "RUT", "sole", "", "leone", "sintesi", symptom, "autori"};
            text.insert(text.end(), group.begin(), group.end());
        }
        WriteTextLines(kPlantSource, text);
        ImportPlantDatabase();
        BuildPlantLists();
    }
    test::ScratchFolder folder_;
};

TEST_F(Links, TheListOfAPlanetOrSignInBothModes) {
    struct Case {
        LinkSelection selection;
        bool served;
        std::string label;
        Lines names;
    };
    const std::vector<Case> cases{
        {{1, 0, false}, true, "Remedies in association con SOL", {"Ruda", "ruda", "Ruda  "}},
        {{1, 0, true}, true, "PIANTE associate con SOL", {"Ruta"}},
        {{8, 0, false}, true, "Remedies in association con NODONORTE", {"Ruda  "}},
        {{8, 0, true}, false, "", {}},
        {{10, 0, false}, false, "REMEDIO asociado", {}},
        {{10, 5, true}, true, "PIANTE associate con LEO", {"Ruta"}},
        {{2, 5, false}, true, "Remedies in association con LEO", {"Ruda", "ruda", "Ruda  "}},
    };
    for (const Case& c : cases) {
        const LinkedItems items = FillLinkedItems(c.selection);
        EXPECT_EQ(items.served, c.served) << c.label;
        EXPECT_EQ(Utf8FromCp1252(items.label), c.label);
        EXPECT_EQ(items.names, c.names) << c.label;
    }
}

TEST_F(Links, ARemedyOrAPlantWithItsSymptomsAndSignatures) {
    const LinkedItem remedy = ShowLinkedItem("Ruda", false);
    EXPECT_EQ(remedy.symptoms,
              (Lines{"SÍNTOMAS TRATABLES con "_cp, "Ruda", "Acné"_cp, "Fiebre", "Tos"}))
        << "a name stored with trailing blanks matches; one in another case does not";
    EXPECT_EQ(remedy.details.front(), "REMEDIO: Ruda  ");
    const LinkedItem plant = ShowLinkedItem("Ruta", true);
    EXPECT_EQ(plant.symptoms,
              (Lines{"SÍNTOMAS TRATABLES con "_cp, "Ruta", "tosse", "febbre", "gotta"}));
    EXPECT_EQ(plant.details.size(), 5u);
    EXPECT_EQ(ShowLinkedItem("Nadie", false).symptoms.size(), 2u);
    EXPECT_TRUE(ShowLinkedItem("Nadie", true).details.empty());
}

// The serious hazard of a plant stands in its panel in both modes: from the flag at the head
// of its remedy's posology, and from the classification's warnings file.
TEST_F(Links, APlantsSeriousHazardStandsInItsPanel) {
    RemedyRecord flagged = Remedy("TZA Ruta", "Tos", "Sol", "Leo");
    flagged.setPosology("ATENCIÓN: tóxica en dosis altas; no en embarazo. Tintura: 10 gotas."_cp);
    WriteAllRecords(kRemedyDatabase, Remedies({Remedy("Malva", "Tos"), flagged}));
    EXPECT_EQ(ShowLinkedItem("TZA Ruta", false).details.back(),
              "ATENCIÓN: tóxica en dosis altas; no en embarazo."_cp);
    EXPECT_EQ(ShowLinkedItem("Malva", false).details.size(), 4u) << "no flag, no line";
    EXPECT_EQ(ShowLinkedItem("Ruta", true).details.size(), 5u) << "no warnings file yet";
    WriteTextLines(kPlantWarnings, {"Malva", "ATTENZIONE: prova.", "Ruta",
                                    "ATTENZIONE: tossica ad alte dosi; non in gravidanza."});
    EXPECT_EQ(ShowLinkedItem("Ruta", true).details.back(),
              "ATTENZIONE: tossica ad alte dosi; non in gravidanza.");
    EXPECT_EQ(PlantWarning("Ruta   "), "ATTENZIONE: tossica ad alte dosi; non in gravidanza.");
    EXPECT_EQ(PlantWarning("Salvia"), "");
}

// A node no source links plants to is said so in words; one with remedies lists them.
TEST_F(Links, ANodeWithoutPlantsIsSaidSoInWords) {
    const LinkedItems south = FillLinkedItems({9, 0, false});
    EXPECT_TRUE(south.served);
    EXPECT_EQ(south.none, Cp1252FromUtf8(kNoNodeSourceText));
    const LinkedItems north = FillLinkedItems({8, 0, false});
    EXPECT_EQ(north.none, "") << "Ruda carries the north node";
    EXPECT_EQ(FillLinkedItems({7, 0, false}).none, "") << "an empty list of a planet says nothing";
}

// An old name of a merged complaint finds its remedies under the name of now.
TEST_F(Links, AnOldNameOfAMergedComplaintStillFindsIt) {
    WriteAllRecords(kRepertory, Therapies({Therapy("Forúnculos"_cp, "Malva")}));
    const RepertoryTable records = RepertoryTable::Read(kRepertory);
    EXPECT_TRUE(TherapiesForPathology(records, "Forúnculos leves"_cp).empty()) << "no synonyms yet";
    WriteTextLines(kPathologySynonyms, {"Forúnculos leves"_cp, "Forúnculos"_cp});
    EXPECT_EQ(TherapiesForPathology(records, "Forúnculos leves"_cp), std::vector<std::int64_t>{1});
    EXPECT_EQ(MergedPathologyStartingWith("FORÚNCULOS L"_cp), "Forúnculos"_cp);
    EXPECT_EQ(MergedPathologyStartingWith("Tos"), std::nullopt);
}

TEST(HazardFlags, TheFirstSentenceOfAFlaggedPosologyOnly) {
    const struct {
        const char* posology;
        const char* flag;
    } cases[] = {
        {"ATENCIÓN: solo uso externo. Tintura: diluida.", "ATENCIÓN: solo uso externo."},
        {"ATENCIÓN: tóxica.", "ATENCIÓN: tóxica."},
        {"Tintura: 20 gotas. ATENCIÓN: no.", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HazardFlag(Cp1252FromUtf8(c.posology)), Cp1252FromUtf8(c.flag)) << c.posology;
}

TEST_F(Links, AMissingListStopsTheFill) {
    std::filesystem::remove(folder_.path() / "OpzioneS" / "Leone.Rnd");
    EXPECT_THROW(FillLinkedItems({0, 5, true}), InOutError);
}

} // namespace
} // namespace exo
