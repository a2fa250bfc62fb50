// `exorvex kb …` on a small knowledge base each test writes through the library's own
// writers: six remedy records, four repertory entries and three plant records, with the
// indexes and lists a rebuild makes from them.
#include "shell/ExorvexCommands.h"

#include "FaultSeamCheck.h"
#include "ToolRun.h"
#include "platform/Cp1252.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/KnowledgeUpdate.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyFixtures.h"
#include "remedies/RemedyIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;

using test::CommandText;
using test::Difference;
using test::Exorvex;
using test::ExpectUsageError;
using test::PutBack;
using test::Snapshot;
using test::Take;
using test::ToolRun;

// A remedy record with the fields the commands show (texts in UTF-8 here).
struct RemedyFields {
    const char* name;
    const char* indication;
    const char* primary;
    const char* secondary;
    const char* zodiac;
    const char* posology;
    const char* warnings;
    const char* synthesis;
    const char* notes;
    const char* extraNotes;
};

RemedyRecord MakeRemedy(const RemedyFields& f) {
    RemedyRecord record;
    record.Name = Cp1252FromUtf8(f.name);
    record.setIndication(Cp1252FromUtf8(f.indication));
    record.SignPlanetPrimary = Cp1252FromUtf8(f.primary);
    record.SignPlanetSecondary = Cp1252FromUtf8(f.secondary);
    record.SignZodiac = Cp1252FromUtf8(f.zodiac);
    record.setPosology(Cp1252FromUtf8(f.posology));
    record.setWarnings(Cp1252FromUtf8(f.warnings));
    record.setSynthesis(Cp1252FromUtf8(f.synthesis));
    record.setNotes(Cp1252FromUtf8(f.notes));
    record.setExtraNotes(Cp1252FromUtf8(f.extraNotes));
    return record;
}

std::vector<RemedyRecord> SampleRemedies() {
    const RemedyFields fields[] = {
        {"MZA Hypericum", "Heridas", "Sol-Marte", "Luna", "Leo, Aries", "20 gotas",
         "Fotosensibilidad", "Alegría ante la oscuridad", "Hierro y flores de hipérico",
         "Macerado en luna llena"},
        {"MZA Hypericum", "Tristeza", "Sol-Marte", "Luna", "Leo, Aries", "15 gotas",
         "Fotosensibilidad", "Luz interior", "Flores", ""},
        {"QZRC Malva", "Tos", "Venus", "", "Tauro", "5 gotas", "", "Dulzura y miedo al cambio",
         "Mucílagos\r\nde malva", ""},
        {"TZA Hypericum", "Tos", "Sol", "", "Géminis", "30 gotas", "Alcohol", "Claridad", "Tintura",
         ""},
        {"Abedul", "Fiebre", "Júpiter", "", "Acuario", "10\tgotas", "No en embarazo",
         "Desprendimiento", "Hojas", ""},
        {"JX 8 - Ruda", "Tos", "Saturno, NodoNorte", "", "Capricornio", "1 g", "Tóxica",
         "Miedo a la soledad", "Ruta", ""},
    };
    std::vector<RemedyRecord> records;
    for (const RemedyFields& f : fields)
        records.push_back(MakeRemedy(f));
    return test::Remedies(records);
}

RepertoryRecord MakeTherapy(const char* pathology, const char* remedy, const char* posology,
                            const char* notes = "") {
    RepertoryRecord record =
        test::Therapy(Cp1252FromUtf8(pathology), Cp1252FromUtf8(remedy), Cp1252FromUtf8(posology));
    record.setNotes(Cp1252FromUtf8(notes));
    return record;
}

// Eight lines per plant record: plant, code, primary, secondary and zodiacal signatures,
// synthesis, symptom, authors; the first group is the header.
const std::vector<std::string> kPlantText = {
    "Errore: cabecera",
    "",
    "",
    "",
    "",
    "",
    "#cabecera#",
    "",
    "Hypericum",
    "HYP",
    "sole",
    "marte",
    "leone, ariete",
    "Luz",
    "ferite",
    "Mattioli",
    "Hypericum",
    "HYP",
    "sole",
    "",
    "leone",
    "Luz",
    "tristezza",
    "Dioscoride",
    "Malva",
    "MAL",
    "venere",
    "",
    "toro",
    "Calma",
    "tosse",
    "Plinio",
};

// The knowledge base of every test, written and derived through the library.
void WriteKnowledgeBase() {
    test::MakeKnowledgeFolders();
    WriteAllRecords(kRemedyDatabase, SampleRemedies());
    WriteAllRecords(kRepertory, test::Therapies({
                                    MakeTherapy("Tos", "QZRC Malva", "5 g", "Con miel"),
                                    MakeTherapy("Tos", "MZA Hypericum", "10 gotas"),
                                    MakeTherapy("Fiebre", "Abedul", "2 tazas"),
                                    MakeTherapy("Gota", "Sauce", "1 taza"),
                                }));
    RemedyIndexRebuild();
    RepertoryIndexRebuild();
    WriteRepertoryRemedyNames();
    WriteTextLines(kPlantSource, kPlantText);
    ImportPlantDatabase();
    BuildPlantLists();
}

class KnowledgeCommands : public test::FaultSeamTest {
  protected:
    void SetUp() override { WriteKnowledgeBase(); }
};

struct OutputCase {
    std::vector<std::string> args;
    std::vector<std::string> shown;  // fragments the output holds (UTF-8)
    std::vector<std::string> absent; // fragments it must not hold
};

void ExpectOutputs(const std::vector<OutputCase>& cases) {
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(CommandText(c.args));
        const ToolRun run = Exorvex(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const std::string& fragment : c.shown)
            EXPECT_NE(run.out.find(fragment), std::string::npos)
                << "missing «" << fragment << "» in:\n"
                << run.out;
        for (const std::string& fragment : c.absent)
            EXPECT_EQ(run.out.find(fragment), std::string::npos)
                << "unexpected «" << fragment << "» in:\n"
                << run.out;
    }
}

TEST_F(KnowledgeCommands, StatsCountTheBaseAndItsLists) {
    ExpectOutputs({
        {{"kb", "stats"},
         {"Registros de remedios: 6\n", "Remedios distintos: 5\n",
          // Hypericum (MZA and TZA), Malva (QZRC), Abedul, Ruda (JX 8 -).
          "Plantas distintas: 4\n", "Indicaciones distintas: 4\n", "Registros del repertorio: 4\n",
          "Patologías del repertorio: 3\n", "Remedios del repertorio: 4\n",
          "Registros de la clasificación: 3\n", "Plantas de la clasificación: 2\n",
          "Síntomas de la clasificación: 3\n",
          "Remedios por planeta: Sol 2, Luna 0, Mercurio 0, Venus 1, Marte 1, Júpiter 1, "
          "Saturno 1, NodoNorte 1, NodoSur 0\n",
          "Remedios por signo: Aries 1, Tauro 1, Géminis 1, Cáncer 0, Leo 1, Virgo 0, Libra 0, "
          "Escorpio 0, Sagitario 0, Capricornio 1, Acuario 1, Piscis 0\n",
          "Plantas por planeta: Sol 1, Luna 0, Mercurio 0, Venus 1, Marte 0, Júpiter 0, "
          "Saturno 0\n",
          "Plantas por signo: Aries 1, Tauro 1, Géminis 0, Cáncer 0, Leo 1, Virgo 0"},
         {"Faltan"}},
        {{"kb", "stats", "--json"},
         {"{\"remedy_records\":6,\"remedies\":5,\"plants\":4,\"indications\":4,"
          "\"repertory_records\":4,\"pathologies\":3,\"repertory_remedies\":4,"
          "\"classification_records\":3,\"classification_plants\":2,"
          "\"classification_symptoms\":3,",
          "\"remedies_by_planet\":{\"Sol\":2,\"Luna\":0,", "\"plants_by_sign\":{\"Aries\":1,",
          "\"missing\":[]}"},
         {}},
    });
}

// A list not yet built counts 0 and is named; the remedy database itself is required.
TEST_F(KnowledgeCommands, StatsNameTheFilesThatAreMissing) {
    fs::remove(folder_.path() / "OpzioneS" / "Piante.rnd");
    fs::remove(folder_.path() / "OpzioneH" / "Repertorio.rnd");
    fs::remove(folder_.path() / "OpzioneH" / "NodSPri.rnd");
    ExpectOutputs({
        {{"kb", "stats"},
         {"Registros de remedios: 6\n", "Registros del repertorio: 0\n",
          "Patologías del repertorio: 0\n", "Plantas de la clasificación: 0\n",
          "Faltan (cuentan 0): OpzioneH\\Repertorio.rnd OpzioneS\\Piante.rnd "
          "OpzioneH\\NodSPri.rnd"},
         {}},
        {{"kb", "stats", "--json"},
         {"\"missing\":[\"OpzioneH\\\\Repertorio.rnd\",\"OpzioneS\\\\Piante.rnd\","
          "\"OpzioneH\\\\NodSPri.rnd\"]"},
         {}},
    });
    fs::remove(folder_.path() / "OpzioneH" / "DBmain.rnd");
    const ToolRun run = Exorvex({"kb", "stats"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "exorvex: falta OpzioneH\\DBmain.rnd en la carpeta del programa\n");
}

TEST_F(KnowledgeCommands, RemedyShowsEveryRecordOfTheName) {
    ExpectOutputs({
        {{"kb", "remedy", "MZA Hypericum"},
         {"Registro 1: MZA Hypericum\nTipo de producto: (Alchemical-Orvexic Macerated of "
          "Verdanis)\nIndicación: Heridas\nPosología: 20 gotas\nAdvertencias: "
          "Fotosensibilidad\nSíntesis psíquica: Alegría ante la oscuridad\nSignatura primaria: "
          "Sol-Marte\nSignatura secundaria: Luna\nSignatura zodiacal: Leo, Aries\nNotas: Hierro "
          "y flores de hipérico\nNotas adicionales: Macerado en luna llena",
          "\n\nRegistro 2: MZA Hypericum\n", "Indicación: Tristeza\n"},
         {"Registro 3"}},
        {{"kb", "remedy", "QZRC Malva"},
         {"Registro 3: QZRC Malva\nTipo de producto: (Alchemical-Orvexic Quintessence of "
          "Verdanis)\n",
          "Advertencias: No hay advertencias para este remedio\n",
          // A line end inside a text is printed as one.
          "Notas: Mucílagos\nde malva\n"},
         {"\r"}},
        {{"kb", "remedy", "QZRC Malva", "--json"},
         {"{\"name\":\"QZRC Malva\",\"records\":[{\"record\":3,\"name\":\"QZRC Malva\","
          "\"product_type\":\"(Alchemical-Orvexic Quintessence of Verdanis)\","
          "\"indication\":\"Tos\",\"posology\":\"5 gotas\",\"warnings\":\"\",",
          "\"notes\":\"Mucílagos\\r\\nde malva\""},
         {}},
    });
    const ToolRun unknown = Exorvex({"kb", "remedy", "Sauce"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "exorvex: no hay ningún remedio Sauce\n");
}

TEST_F(KnowledgeCommands, BrowsersFindBySymptomAndPathology) {
    ExpectOutputs({
        {{"kb", "symptom", "Tos"},
         {"Remedio: QZRC Malva\nSignatura primaria: Venus\nSignatura secundaria: \nSignatura "
          "zodiacal: Tauro\nPosología: 5 gotas",
          "Remedio: TZA Hypericum\n", "Remedio: JX 8 - Ruda\n", "Remedios encontrados: 3"},
         {"Abedul"}},
        {{"kb", "symptom", "Tos", "--json"},
         {"{\"symptom\":\"Tos\",\"count\":3,\"remedies\":[{\"record\":3,\"name\":\"QZRC "
          "Malva\",\"primary\":\"Venus\",\"secondary\":\"\",\"zodiac\":\"Tauro\","
          "\"posology\":\"5 gotas\"},"},
         {}},
        {{"kb", "symptom", "Insomnio"}, {"**NINGÚN RESULTADO**"}, {"Remedio:"}},
        {{"kb", "therapy", "Tos"},
         {"Remedio: QZRC Malva\nPosología: 5 g\nNotas: Con miel\nAdvertencias: No hay "
          "advertencias para este remedio",
          "Remedio: MZA Hypericum\nPosología: 10 gotas\nNotas: \nAdvertencias: "
          "Fotosensibilidad",
          "Remedios encontrados: 2"},
         {}},
        {{"kb", "therapy", "Gota"},
         {"Remedio: Sauce\nPosología: 1 taza\nNotas: \nAdvertencias: No se ha encontrado en la "
          "base de datos principal"},
         {}},
        {{"kb", "therapy", "Gota", "--json"},
         {"\"therapies\":[{\"record\":4,\"remedy\":\"Sauce\",\"posology\":\"1 taza\","
          "\"notes\":\"\",\"in_database\":false,\"warnings\":\"\"}]"},
         {}},
    });
}

TEST_F(KnowledgeCommands, SignatureAndWeaknessSearches) {
    ExpectOutputs({
        {{"kb", "signature", "--planet", "sol", "--sign", "LEO"},
         {"MZA Hypericum — primaria: Sol-Marte; secundaria: Luna; zodiacal: Leo, Aries\n"
          "Remedios encontrados: 1 (planeta Sol, signo Leo)"},
         {"TZA"}},
        // Any letter case, with or without the accent; the secondary signature counts.
        {{"kb", "signature", "--planet", "JUPITER"}, {"Abedul — ", "encontrados: 1"}, {}},
        {{"kb", "signature", "--planet", "luna"}, {"MZA Hypericum — ", "encontrados: 1"}, {}},
        {{"kb", "signature", "--planet", "nodonorte", "--sign", "capricornio"},
         {"JX 8 - Ruda — ", "encontrados: 1"},
         {}},
        {{"kb", "signature", "--sign", "géminis"}, {"TZA Hypericum — ", "encontrados: 1"}, {}},
        {{"kb", "signature"}, {"Remedios encontrados: 5 (planeta Cualquier, signo Cualquier)"}, {}},
        {{"kb", "signature", "--planet", "Sol", "--sign", "Piscis", "--json"},
         {"{\"planet\":\"Sol\",\"sign\":\"Piscis\",\"count\":0,\"remedies\":[]}"},
         {}},
        // Aquarius weakened: the remedies of the Sun in Leo, the opposite sign.
        {{"kb", "weakness", "--planet", "Sol", "--sign", "Acuario"},
         {"Planeta Sol, signo debilitado Acuario (se busca Leo)\nTos\nPatologías encontradas: 1"},
         {"Fiebre"}},
        {{"kb", "weakness", "--planet", "Sol", "--sign", "Acuario", "--pathology", "Tos"},
         {"Remedios de Tos:\n>>> MZA Hypericum <<<\nQZRC Malva"},
         {}},
        {{"kb", "weakness", "--planet", "Sol", "--sign", "Acuario", "--pathology", "Tos", "--json"},
         {"{\"planet\":\"Sol\",\"weakened\":\"Acuario\",\"searched_sign\":\"Leo\","
          "\"pathologies\":[\"Tos\"],\"pathology\":\"Tos\",\"remedies\":[\">>> MZA Hypericum "
          "<<<\",\"QZRC Malva\"]}"},
         {}},
        // Any planet in any sign: every pathology of a remedy of the database, and never the
        // header records' texts.
        {{"kb", "weakness"}, {"\nFiebre\nTos\nPatologías encontradas: 2"}, {"#cabecera#", "Gota"}},
    });
}

TEST_F(KnowledgeCommands, CompoundRankingsCountTheCriteria) {
    ExpectOutputs({
        {{"kb", "compound", "Tos", "Tristeza", "Heridas"},
         {"02 MZA Hypericum\n", "01 TZA Hypericum", "01 QZRC Malva", "01 JX 8 - Ruda"},
         {"Abedul"}},
        {{"kb", "compound", "Fiebre", "--json"},
         {"{\"criteria\":[\"Fiebre\"],\"ranking\":[{\"count\":1,\"name\":\"Abedul\"}]}"},
         {}},
        {{"kb", "compound", "Insomnio"}, {"**NINGÚN RESULTADO**"}, {}},
        {{"kb", "compound-therapy", "Tos", "Gota"},
         {"01 Sauce", "01 QZRC Malva", "01 MZA Hypericum"},
         {"Abedul"}},
        {{"kb", "compound-therapy", "Tos", "Fiebre", "--json"},
         {"\"criteria\":[\"Tos\",\"Fiebre\"]", "{\"count\":1,\"name\":\"Abedul\"}"},
         {"Sauce"}},
    });
    // Fifteen criteria are the most a search counts.
    std::vector<std::string> fifteen = {"kb", "compound"};
    fifteen.resize(17, "Tos");
    ExpectOutputs({{fifteen, {"15 QZRC Malva"}, {}}});
}

TEST_F(KnowledgeCommands, CompositionAndSynthesisSearches) {
    ExpectOutputs({
        {{"kb", "composition", "hierro"},
         {"MZA Hypericum\nHIERRO y flores de hipérico"},
         {"Malva", "NINGÚN"}},
        {{"kb", "composition", "MALVA", "--json"},
         {"{\"text\":\"MALVA\",\"count\":1,\"remedies\":[{\"record\":3,\"name\":\"QZRC Malva\","
          "\"text\":\"Mucílagos\\r\\nde MALVA\"}]}"},
         {}},
        {{"kb", "composition", "platino"}, {"**NINGÚN RESULTADO**"}, {}},
        {{"kb", "synthesis", "miedo"},
         {"JX 8 - Ruda\nMIEDO a la soledad\n\nQZRC Malva\nDulzura y MIEDO al cambio"},
         {}},
        {{"kb", "synthesis", "platino"}, {"**NINGUN RESULTADO**"}, {}},
    });
}

TEST_F(KnowledgeCommands, LinksListTheNamesAndShowAnItem) {
    ExpectOutputs({
        {{"kb", "links", "--point", "1"},
         {"Remedies in association con SOL\n1  MZA Hypericum\n2  TZA Hypericum"},
         {"SÍNTOMAS"}},
        {{"kb", "links", "--point", "1", "--item", "2"},
         {"2  TZA Hypericum\n\nSÍNTOMAS TRATABLES con TZA Hypericum\n  Tos\nREMEDIO: TZA "
          "Hypericum\nSIGNATURA PRIMARIA: Sol\nSIGNATURA SECUNDARIA: \nSIGNATURA ZODIACAL: "
          "Géminis"},
         {}},
        {{"kb", "links", "--sign", "leo"},
         {"Remedies in association con LEO\n1  MZA Hypericum"},
         {}},
        {{"kb", "links", "--sign", "5", "--expert", "--item", "1"},
         {"PIANTE associate con LEO\n1  Hypericum\n\nSÍNTOMAS TRATABLES con Hypericum\n  "
          "ferite\n  tristezza\nPLANTA: Hypericum"},
         {}},
        {{"kb", "links", "--point", "10"},
         {"REMEDIO asociado\n(nada asociado a esta selección)"},
         {}},
        {{"kb", "links", "--point", "1", "--item", "1", "--json"},
         {"{\"served\":true,\"label\":\"Remedies in association con SOL\","
          "\"file\":\"OpzioneH\\\\SolePri.rnd\",\"names\":[\"MZA Hypericum\",\"TZA Hypericum\"],"
          "\"item\":{\"number\":1,\"name\":\"MZA Hypericum\",\"symptoms\":[\"Heridas\","
          "\"Tristeza\"],\"details\":[\"REMEDIO: MZA Hypericum\","},
         {}},
    });
}

TEST_F(KnowledgeCommands, RebuildsSayWhatTheyWrote) {
    // The files a rebuild makes, taken away: the rebuilds make them again.
    for (const char* file : {"Sintomi.txt", "ProdotA.txt", "ProdotB.txt", "SolePri.rnd",
                             "Patolog.txt", "ProdotR.txt", "TerCom.Rnd"})
        fs::remove(folder_.path() / "OpzioneH" / file);
    ExpectOutputs({
        {{"kb", "rebuild"},
         {"OpzioneH\\Sintomi.txt: 4 líneas\nOpzioneH\\ProdotA.txt: 5 líneas\n"
          "OpzioneH\\ProdotB.txt: 9 líneas\nOpzioneH\\SolePri.rnd: 2 nombres\n",
          "OpzioneH\\Piscis.rnd: 0 nombres"},
         {}},
        {{"kb", "rebuild-repertory"},
         {"OpzioneH\\Patolog.txt: 3 líneas\nOpzioneH\\ProdotR.txt: 4 líneas\n"
          "OpzioneH\\TerCom.Rnd: 4 contadores"},
         {}},
        {{"kb", "rebuild-repertory", "--json"},
         {"{\"pathologies\":3,\"remedy_names\":4,\"counters\":4}"},
         {}},
    });
    EXPECT_EQ(ReadTextLines(kRemedyNames),
              (std::vector<std::string>{"Abedul", "JX 8 - Ruda", "MZA Hypericum", "QZRC Malva",
                                        "TZA Hypericum"}));
    EXPECT_EQ(ReadTextLines(kPathologyIndex), (std::vector<std::string>{"Fiebre", "Gota", "Tos"}));
    EXPECT_EQ(RecordCount<NameCounterRecord>(kTherapyCounters), 4);
    EXPECT_EQ(RecordCount<NameListRecord>("OpzioneH\\SolePri.rnd"), 2);
}

TEST_F(KnowledgeCommands, ImportRepertoryTakesWindows1252AndUtf8Files) {
    const std::string entries =
        "Cabecera\r\n-\r\n-\r\nTos.\r\nMalva\r\n5 g\r\nAcné\r\nRuda\r\n1 g\r\n";
    for (const auto& [what, bytes] : {std::pair<std::string, std::string>{"utf-8", entries},
                                      {"utf-8 with a byte order mark", "\xEF\xBB\xBF" + entries},
                                      {"windows-1252", Cp1252FromUtf8(entries)}}) {
        SCOPED_TRACE(what);
        folder_.write("nuevo.txt", bytes);
        ExpectOutputs({
            {{"kb", "import-repertory", "nuevo.txt"},
             {"2 entradas importadas en OpzioneH\\Repertorio.rnd\nOpzioneH\\Patolog.txt: 2 "
              "líneas"},
             {}},
            {{"kb", "therapy", "Acné"}, {"Remedio: Ruda\nPosología: 1 g\n"}, {}},
        });
        EXPECT_EQ(ReadTextLines(kPathologyIndex), (std::vector<std::string>{"Acné"_cp, "Tos"}));
        EXPECT_EQ(RecordCount<RepertoryRecord>(kRepertory), 3);
        // The program's own source text is not touched.
        EXPECT_FALSE(fs::exists(folder_.path() / "OpzioneH" / "Repertorio.txt"));
    }
}

// A user's text that mixes UTF-8 and Windows-1252, or holds a character Windows-1252 cannot
// hold, is refused naming the file and the line (exit 1), and nothing is written.
TEST_F(KnowledgeCommands, UserTextsThatMixEncodingsAreRefusedWithTheirLine) {
    const std::string utf8Lines = "Errore: cabecera\n\n\n\n\n\n#cabecera#\n\n"
                                  "Ruta\nRUT\nsaturno\n\ncapricorno\nsíntesis\nAcné\n";
    const std::string lastLine =
        std::to_string(std::count(utf8Lines.begin(), utf8Lines.end(), '\n') + 1);
    struct Case {
        std::vector<std::string> args;
        const char* file;
        std::string bytes;
        std::string says;
    };
    const Case cases[] = {
        {{"kb", "import-repertory", "roto.txt"},
         "roto.txt",
         "Cabecera\n-\n-\nTos\n→ Malva\n5 g\n",
         "\"roto.txt\" (línea 5: el carácter «→» (U+2192) no cabe en Windows-1252)"},
        {{"kb", "import-repertory", "roto.txt"},
         "roto.txt",
         "Cabecera\r\n-\r\n-\r\nAcné\r\nRuda\r\n1 g\r\nTos\r\n" + Cp1252FromUtf8("Malva ñ") +
             "\r\n5 g\r\n",
         "\"roto.txt\" (línea 8: está en Windows-1252 y el resto del archivo en UTF-8"},
        {{"kb", "classify", "import"},
         "OpzioneS/DbTesto.Txt",
         utf8Lines + Cp1252FromUtf8("Müller") + "\n",
         "DbTesto.Txt\" (línea " + lastLine +
             ": está en Windows-1252 y el resto del archivo en UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        folder_.write(c.file, c.bytes);
        const Snapshot before = Take(folder_.path());
        const ToolRun refused = Exorvex(c.args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
        EXPECT_EQ(Take(folder_.path()), before) << Difference(Take(folder_.path()), before);
    }
    // The same classification whole in UTF-8 is taken into Windows-1252.
    folder_.write("OpzioneS/DbTesto.Txt", utf8Lines + "Müller\n");
    const ToolRun run = Exorvex({"kb", "classify", "import"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<PlantSymptomRecord> records =
        ReadAllRecords<PlantSymptomRecord>(kPlantDatabase);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Synthesis.str(), "síntesis"_cp);
    EXPECT_EQ(records[1].Symptom.str(), "Acné"_cp);
    EXPECT_EQ(records[1].Authors.str(), "Müller"_cp);
}

TEST_F(KnowledgeCommands, ClassificationImportAndLists) {
    WriteTextLines(kPlantSource, {"Errore: cabecera", "", "", "", "", "", "#cabecera#", "", "Ruta",
                                  "RUT", "saturno", "", "capricorno", "s", "veleno", "a"});
    ExpectOutputs({
        {{"kb", "classify", "import"},
         {"OpzioneS\\DataStf.rnd: 1 registros\nOpzioneS\\Sintomi.rnd: 1 síntomas"},
         {}},
        {{"kb", "classify", "lists"},
         {"OpzioneS\\Piante.rnd: 1 plantas\n", "OpzioneS\\SatuPri.Rnd: 1 plantas\n",
          "OpzioneS\\SolePri.Rnd: 0 plantas\n", "OpzioneS\\Capricorno.Rnd: 1 plantas"},
         {}},
        {{"kb", "classify", "lists", "--json"},
         {"{\"plants\":1,\"planets\":{\"Sol\":0,", "\"Saturno\":1}", "\"Capricornio\":1,"},
         {}},
    });
    EXPECT_EQ(ReadPlantList(kPlantList), std::vector<std::string>{"Ruta"});
}

// The tables: UTF-8, tab-separated, a header row, one row per record after the header; a
// tab, a line end and a backslash inside a text are written \t, \n and \\.
TEST_F(KnowledgeCommands, ExportWritesThreeTables) {
    const ToolRun run = Exorvex({"kb", "export", "--to", "tablas"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string folder = (folder_.path() / "tablas").string();
    EXPECT_EQ(run.out, folder + "/remedies.tsv: 6 filas\n" + folder + "/repertory.tsv: 4 filas\n" +
                           folder + "/classification.tsv: 3 filas\n");
    const std::vector<std::string> remedies = SplitTextLines(folder_.read("tablas/remedies.tsv"));
    ASSERT_EQ(remedies.size(), 7u);
    EXPECT_EQ(remedies[0], "registro\tnombre\tindicación\tposología\tadvertencias\tsíntesis\t"
                           "signatura_primaria\tsignatura_secundaria\tsignatura_zodiacal\tnotas\t"
                           "notas_adicionales");
    EXPECT_EQ(remedies[3], "3\tQZRC Malva\tTos\t5 gotas\t\tDulzura y miedo al cambio\tVenus\t\t"
                           "Tauro\tMucílagos\\nde malva\t");
    EXPECT_EQ(remedies[5], "5\tAbedul\tFiebre\t10\\tgotas\tNo en embarazo\tDesprendimiento\t"
                           "Júpiter\t\tAcuario\tHojas\t");
    const std::vector<std::string> therapies = SplitTextLines(folder_.read("tablas/repertory.tsv"));
    ASSERT_EQ(therapies.size(), 5u);
    EXPECT_EQ(therapies[0], "registro\tpatología\tremedio\tposología\tnotas");
    EXPECT_EQ(therapies[1], "1\tTos\tQZRC Malva\t5 g\tCon miel");
    const std::vector<std::string> plants =
        SplitTextLines(folder_.read("tablas/classification.tsv"));
    ASSERT_EQ(plants.size(), 4u);
    EXPECT_EQ(plants[1], "1\tHypericum\tHYP\tferite\tsole\tmarte\tleone, ariete\tLuz\tMattioli\t");

    // A backslash of a text stays apart from the escapes; a missing master file gives a table
    // of its header row alone, named in the output.
    RemedyRecord slashed =
        MakeRemedy({"Abedul", "Fiebre", "", "", "", "1\\2 taza", "", "", "", ""});
    WriteAllRecords(kRemedyDatabase, test::Remedies({slashed}));
    fs::remove(folder_.path() / "OpzioneS" / "DataStf.rnd");
    const ToolRun again = Exorvex({"kb", "export", "--to", "tablas", "--json"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "{\"folder\":\"" + folder + "\",\"tables\":[{\"file\":\"" + folder +
                             "/remedies.tsv\",\"rows\":1},{\"file\":\"" + folder +
                             "/repertory.tsv\",\"rows\":4},{\"file\":\"" + folder +
                             "/classification.tsv\",\"rows\":0}],\"missing\":[\"OpzioneS\\\\"
                             "DataStf.rnd\"]}\n");
    EXPECT_EQ(SplitTextLines(folder_.read("tablas/remedies.tsv")).at(1),
              "1\tAbedul\tFiebre\t1\\\\2 taza\t\t\t\t\t\t\t");
    EXPECT_EQ(SplitTextLines(folder_.read("tablas/classification.tsv")).size(), 1u);
}

TEST_F(KnowledgeCommands, BadArgumentsExitTwo) {
    std::vector<std::string> sixteen = {"kb", "compound"};
    sixteen.resize(18, "Tos");
    const std::vector<std::vector<std::string>> cases = {
        {"kb"},
        {"kb", "nada"},
        {"kb", "stats", "extra"},
        {"kb", "rebuild", "extra"},
        {"kb", "rebuild-repertory", "extra"},
        {"kb", "import-repertory"},
        {"kb", "import-repertory", "a.txt", "b.txt"},
        {"kb", "classify"},
        {"kb", "classify", "nada"},
        {"kb", "classify", "import", "extra"},
        {"kb", "remedy"},
        {"kb", "remedy", "MZA", "Hypericum"},
        {"kb", "remedy", "Ωmega"},
        {"kb", "symptom"},
        {"kb", "therapy"},
        {"kb", "signature", "extra"},
        {"kb", "signature", "--planet", "Plutón"},
        {"kb", "signature", "--planet", "Ascendente"},
        {"kb", "signature", "--sign", "Ofiuco"},
        {"kb", "signature", "--sign", "5"},
        {"kb", "signature", "--planet"},
        {"kb", "signature", "--planet", "Sol", "--planet", "Luna"},
        {"kb", "weakness", "--sign", "Leon"},
        {"kb", "weakness", "--planet", "Sol", "--pathology"},
        {"kb", "compound"},
        sixteen,
        {"kb", "compound-therapy"},
        {"kb", "composition"},
        {"kb", "composition", ""},
        {"kb", "synthesis", "   "},
        {"kb", "synthesis", "a", "b"},
        {"kb", "links"},
        {"kb", "links", "--point", "1", "--sign", "2"},
        {"kb", "links", "--point", "0"},
        {"kb", "links", "--point", "12"},
        {"kb", "links", "--sign", "13"},
        {"kb", "links", "--sign", "Cualquier"},
        {"kb", "links", "--point", "1", "--item", "0"},
        {"kb", "links", "--point", "1", "--item", "3"},
        {"kb", "links", "--point", "1", "--item", "uno"},
        {"kb", "export"},
        {"kb", "export", "--to", ""},
        {"kb", "export", "--to", "tablas", "extra"},
    };
    for (const auto& args : cases)
        ExpectUsageError(args);
    const ToolRun missing = Exorvex({"kb", "export"});
    EXPECT_EQ(missing.err, "exorvex: falta la opción --to (uso: exorvex kb export --to CARPETA)\n");
    const ToolRun many = Exorvex(sixteen);
    EXPECT_NE(many.err.find("de 1 a 15 criterios"), std::string::npos) << many.err;
}

TEST_F(KnowledgeCommands, MissingFilesExitOneAndNameTheFile) {
    folder_.write("un-archivo", "x");
    struct Case {
        std::vector<std::string> args;
        const char* remove; // a file of the folder taken away first, or nullptr
        const char* says;
    };
    const Case cases[] = {
        {{"kb", "remedy", "Abedul"}, "OpzioneH/DBmain.rnd", "falta OpzioneH\\DBmain.rnd"},
        {{"kb", "rebuild"}, "OpzioneH/DBmain.rnd", "falta OpzioneH\\DBmain.rnd"},
        {{"kb", "export", "--to", "tablas"}, "OpzioneH/DBmain.rnd", "falta OpzioneH\\DBmain.rnd"},
        {{"kb", "therapy", "Tos"}, "OpzioneH/Repertorio.rnd", "falta OpzioneH\\Repertorio.rnd"},
        {{"kb", "rebuild-repertory"}, "OpzioneH/Repertorio.rnd", "falta OpzioneH\\Repertorio.rnd"},
        {{"kb", "weakness"}, "OpzioneH/Repertorio.rnd", "falta OpzioneH\\Repertorio.rnd"},
        {{"kb", "compound-therapy", "Tos"},
         "OpzioneH/Repertorio.rnd",
         "falta OpzioneH\\Repertorio.rnd"},
        {{"kb", "compound", "Tos"}, "OpzioneH/ProdotA.txt", "falta OpzioneH\\ProdotA.txt"},
        {{"kb", "classify", "import"}, "OpzioneS/DbTesto.Txt", "falta OpzioneS\\DbTesto.Txt"},
        {{"kb", "classify", "lists"}, "OpzioneS/DataStf.rnd", "falta OpzioneS\\DataStf.rnd"},
        {{"kb", "links", "--point", "2"}, "OpzioneH/LunaPri.rnd", "LunaPri.rnd"},
        {{"kb", "links", "--sign", "2", "--expert"}, "OpzioneS/Toro.Rnd", "Toro.Rnd"},
        {{"kb", "import-repertory", "no-existe.txt"},
         nullptr,
         "no existe el archivo 'no-existe.txt'"},
        {{"kb", "remedy", "Sauce"}, nullptr, "no hay ningún remedio Sauce"},
        {{"kb", "export", "--to", "un-archivo"}, nullptr, "'un-archivo' no es una carpeta"},
        {{"kb", "export", "--to", "no/hay/tal"}, nullptr, "no existe la carpeta"},
    };
    const Snapshot whole = Take(folder_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandText(c.args));
        PutBack(folder_.path(), whole);
        Snapshot expected = whole;
        if (c.remove != nullptr) {
            ASSERT_TRUE(fs::remove(folder_.path() / c.remove));
            expected.erase(c.remove);
        }
        const ToolRun run = Exorvex(c.args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(kInternalErrorText), std::string::npos) << run.err;
        // Nothing was written.
        EXPECT_EQ(Take(folder_.path()), expected) << Difference(Take(folder_.path()), expected);
    }
}

// --- Failures and stops at every write --------------------------------------------------

// A command run as the fault seam's operation: a failure of the files (exit status 1) is
// raised as one, anything else but success is a fault of the test.
void RaiseFailure(const std::vector<std::string>& args, const ToolRun& run) {
    if (run.status == 1 && run.err.find(kInternalErrorText) == std::string::npos)
        throw InOutError("exorvex", "run", run.err);
    if (run.status != 0)
        throw std::runtime_error(CommandText(args) + "exited " + std::to_string(run.status) + ": " +
                                 run.err);
}

std::function<void()> Operation(const std::vector<std::string>& args) {
    return [args] { RaiseFailure(args, Exorvex(args)); };
}

// A command whose change is made at an exchange of folders: a failure after it is no failure
// (exit 0, the result printed) but one warning line on standard error, which is returned.
std::function<std::string()> WarnedOperation(const std::vector<std::string>& args) {
    return [args] {
        const ToolRun run = Exorvex(args);
        RaiseFailure(args, run);
        EXPECT_NE(run.out.find("OpzioneH: "), std::string::npos) << run.out;
        if (!run.err.empty()) {
            EXPECT_EQ(run.err.rfind("exorvex: aviso: ", 0), 0u) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        }
        return run.err;
    };
}

class KnowledgeFaults : public KnowledgeCommands {
  protected:
    void SetUp() override {
        KnowledgeCommands::SetUp();
        // The master files changed since the derived files were made, so that every writing
        // command has something to change.
        WriteAllRecords(kRemedyDatabase,
                        test::Remedies({test::Remedy("Zarza", "Tos", "Luna", "Virgo"),
                                        test::Remedy("Abedul", "Fiebre")}));
        WriteAllRecords(kRepertory, test::Therapies({test::Therapy("Gota", "Zarza")}));
        WriteTextLines(kPlantSource,
                       {"Errore: cabecera", "", "", "", "", "", "#cabecera#", "", "Ruta", "RUT",
                        "saturno", "", "capricorno", "s", "veleno", "a"});
        WriteAllRecords(kPlantDatabase,
                        PlantsFromText({"Errore: cabecera", "", "", "", "", "", "#cabecera#", "",
                                        "Malva", "MAL", "venere", "", "toro", "s", "tosse", "a"}));
        folder_.write("nuevo.txt", "Cabecera\r\n-\r\n-\r\nAcné\r\nRuda\r\n1 g\r\n");
    }
};

TEST_F(KnowledgeFaults, WritingCommandsEndAsBeforeOrAsAfter) {
    Check("kb rebuild", Operation({"kb", "rebuild"}));
    Check("kb rebuild-repertory", Operation({"kb", "rebuild-repertory"}));
    Check("kb import-repertory", Operation({"kb", "import-repertory", "nuevo.txt"}));
    Check("kb classify import", Operation({"kb", "classify", "import"}));
    Check("kb classify lists", Operation({"kb", "classify", "lists"}));
}

// An export fails at each of its writes in turn, into a new folder and over earlier
// tables: the failure is reported and the folder is left as it was.
TEST_F(KnowledgeFaults, AFailedExportLeavesTheFolderAsItWas) {
    const Snapshot before = Take(folder_.path());
    EXPECT_GT(FailEveryStep(before, Operation({"kb", "export", "--to", "tablas"})), 3);
    PutBack(folder_.path(), before);
    folder_.write("tablas/remedies.tsv", "antigua\r\n");
    folder_.write("tablas/repertory.tsv", "antigua\r\n");
    EXPECT_GT(FailEveryStep(Take(folder_.path()), Operation({"kb", "export", "--to", "tablas"})),
              3);
}

// An export stopped at any of its writes leaves each table whole: its earlier bytes or the
// new ones, never a table cut short.
TEST_F(KnowledgeFaults, AnExportStoppedLeavesEveryTableWhole) {
    folder_.write("tablas/remedies.tsv", "antigua\r\n");
    const Snapshot before = Take(folder_.path());
    const Snapshot after = After(before, Operation({"kb", "export", "--to", "tablas"}));
    ASSERT_NE(after.at("tablas/remedies.tsv"), before.at("tablas/remedies.tsv"));
    const auto eachTableWhole = [](const Snapshot& before, const Snapshot& left,
                                   const Snapshot& after) {
        bool whole = true;
        for (const char* table :
             {"tablas/remedies.tsv", "tablas/repertory.tsv", "tablas/classification.tsv"}) {
            const auto found = left.find(table);
            const bool kept =
                found == left.end()
                    ? before.count(table) == 0
                    : (found->second == after.at(table) ||
                       (before.count(table) != 0 && found->second == before.at(table)));
            EXPECT_TRUE(kept) << table;
            whole = whole && kept;
        }
        return whole;
    };
    EXPECT_GT(StopAtEveryStep(
                  before, Operation({"kb", "export", "--to", "tablas"}), [] {}, eachTableWhole),
              0);
}

// --- Update disks -------------------------------------------------------------------------

// The files of the installed knowledge base.
Snapshot KnowledgeFolder() {
    return Take("OpzioneH");
}

// What one program folder packs, another edition installs byte for byte; undo puts that
// edition back.
TEST_F(KnowledgeCommands, PackUpdateAndUndoRoundTrip) {
    const Snapshot packed = KnowledgeFolder();
    ExpectOutputs({{{"kb", "pack", "--to", "disco"},
                    {"disco/OpzioneH: " + std::to_string(packed.size()) + " archivos",
                     "Manifesto.agg", "Edición instalada: "},
                    {"deshacer"}}});
    EXPECT_TRUE(fs::exists("disco/OpzioneH/Manifesto.agg"));
    // This folder's own edition changes; the disk brings the packed one back.
    WriteAllRecords(kRemedyDatabase, test::Remedies({test::Remedy("Zarza", "Tos")}));
    folder_.write("OpzioneH/Propio.txt", "solo aquí\r\n");
    const Snapshot own = KnowledgeFolder();
    ExpectOutputs({{{"kb", "update", "--from", "disco"},
                    {"OpzioneH: " + std::to_string(packed.size()) + " archivos de disco",
                     "1 conservados", "Edición guardada para deshacer: "},
                    {}}});
    Snapshot expected = packed;
    expected["Propio.txt"] = own.at("Propio.txt");
    EXPECT_EQ(KnowledgeFolder(), expected);
    ExpectOutputs({{{"kb", "undo-update"}, {"edición anterior puesta de nuevo"}, {}}});
    EXPECT_EQ(KnowledgeFolder(), own);
}

TEST_F(KnowledgeCommands, DamagedDisksAndBadUpdateLinesAreRefused) {
    ExpectUsageError({"kb", "update"});
    ExpectUsageError({"kb", "pack"});
    ExpectUsageError({"kb", "update", "--from", "disco", "otra"});
    ExpectUsageError({"kb", "undo-update", "ya"});
    ASSERT_EQ(Exorvex({"kb", "pack", "--to", "disco"}).status, 0);
    fs::resize_file("disco/OpzioneH/DBmain.rnd", RemedyRecord::kSize + 1);
    folder_.write("vacio/OpzioneH/Leeme.txt", "");
    fs::create_directories("enlace");
    fs::create_directory_symlink(folder_.path() / "disco/OpzioneH", "enlace/OpzioneH");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"kb", "update", "--from", "nada"}, "no tiene la carpeta OpzioneH"},
        {{"kb", "update", "--from", "disco"}, "no son registros completos de 4814 bytes"},
        {{"kb", "update", "--from", "."}, "es la carpeta instalada"},
        {{"kb", "update", "--from", "enlace"}, "enlace/OpzioneH"},
        {{"kb", "update", "--from", "enlace"}, "es un enlace simbólico"},
        {{"kb", "undo-update"}, "no hay ninguna edición anterior guardada"},
        {{"kb", "pack", "--to", "no/existe"}, "no existe la carpeta"},
    };
    const Snapshot before = Take(folder_.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(CommandText(c.args));
        const ToolRun run = Exorvex(c.args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(Take(folder_.path()), before);
    }
}

TEST_F(KnowledgeFaults, UpdateUndoAndPackEndAsBeforeOrAsAfter) {
    const auto nextStart = [] {
        CleanProgramFolder();
        FinishInterruptedUpdate();
        FinishInterruptedPack("disco");
    };
    fs::create_directories("disco");
    // The manifest holds the files' dates, which each new start of the check resets to one
    // an update may install.
    const auto pack = [] {
        const timespec dated[2] = {{1700000000, 0}, {1700000000, 0}};
        for (const auto& entry : fs::directory_iterator("OpzioneH"))
            ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), dated, 0), 0);
        Operation({"kb", "pack", "--to", "disco"})();
    };
    Check("kb pack", pack, nextStart);
    ASSERT_EQ(Exorvex({"kb", "pack", "--to", "disco"}).status, 0);
    // An earlier edition installed, so that the disk's is new to this folder.
    WriteAllRecords(kRemedyDatabase, test::Remedies({test::Remedy("Zarza", "Tos")}));
    CheckPastCommit("kb update", WarnedOperation({"kb", "update", "--from", "disco"}), "OpzioneH",
                    nextStart);
    ASSERT_EQ(Exorvex({"kb", "update", "--from", "disco"}).status, 0);
    CheckPastCommit("kb undo-update", WarnedOperation({"kb", "undo-update"}), "OpzioneH",
                    nextStart);
}

} // namespace
} // namespace exo
