// `exorvex page`: one page of the analysis window for Rossi Mario drawn into a file, with the
// texts of its panels, in a program folder furnished from the built one with a message file
// and a small knowledge base the test writes itself.
#include "shell/ExorvexCommands.h"

#include "CurrentSubject.h"
#include "GuiApplication.h"
#include "ProgramFolderLinks.h"
#include "TestFolder.h"
#include "ToolRun.h"
#include "astro/CorrectionFiles.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/PlantClassification.h"
#include "remedies/RecordAccess.h"
#include "remedies/RemedyFixtures.h"
#include "remedies/RemedyIndex.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <string>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// Section n of the message file is the one line "mensaje n".
std::string MessageFile() {
    // Builds sections 1 to 34, each a "#n" line and a "mensaje n" line ended by CRLF, e.g.
    // "#2\r\nmensaje 2\r\n". A page's message thus names the section it came from, and 34 covers
    // the highest one expected (32).
    std::string text;
    for (int n = 1; n <= 34; ++n)
        text += "#" + std::to_string(n) + "\r\nmensaje " + std::to_string(n) + "\r\n";
    return text;
}

// Name, indication, primary and zodiac are passed straight on. Several records may share a name,
// each with its own indication.
RemedyRecord Signed(const std::string& name, const std::string& indication,
                    const std::string& primary, const std::string& zodiac) {
    return test::Remedy(name, indication, primary, zodiac);
}

// SetUp builds the whole folder anew for every test: subject, messages, year file, program files
// and a five-record knowledge base.
class PageCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureGuiApplication();
        // Called in both SetUp and TearDown, so whatever it holds cannot pass from one test to
        // another.
        ForgetCorrectionFiles();
        test::WriteCurrentSubject(folder_, test::kRossiMilano);
        // Every expected "mensaje n" text comes from this file.
        folder_.write("Appoggio/Messaggi.txt", MessageFile());
        fs::copy(fs::path(EXORVEX_PROGRAM_DIR) / "Appoggio" / "GoverAnno.txt",
                 folder_.path() / "Appoggio" / "GoverAnno.txt");
        test::FurnishFromBuiltProgram(folder_.path());
        // Removed after furnishing, so the pages run without these two folders.
        fs::remove_all(folder_.path() / "OpzioneH");
        fs::remove_all(folder_.path() / "OpzioneS");
        test::MakeKnowledgeFolders();
        // Four records spell one name differently: "Ruda" twice, "Ruda  " with trailing spaces and
        // lower-case "ruda". "Acn\xE9" is "Acné" in CP1252. The expectations show the linked list
        // keeping three spellings, while the symptoms of "Ruda" take in the trailing-space record
        // (Tos) but not "ruda" (Gota).
        WriteAllRecords(kRemedyDatabase,
                        test::Remedies({Signed("Ruda  ", "Tos", "Sol", "Leo"),
                                        Signed("Ruda", "Fiebre", "Sol", "Leo"),
                                        Signed("ruda", "Gota", "Sol", "Leo"),
                                        Signed("Ruda", "Acn\xE9", "Sol", "Leo"),
                                        Signed("Malva", "Tos", "Venus", "Tauro")}));
        // One therapy links Tos to Malva; Tos is the only pathology the search reports.
        WriteAllRecords(kRepertory, test::Therapies({test::Therapy("Tos", "Malva")}));
        // Rebuilt after the records are written, so the index holds all five.
        RemedyIndexRebuild();
        // Plant source imported, then the plant lists are built from the import. With --expert,
        // the Sol link lists only "Ruta" from here.
        WriteTextLines(kPlantSource,
                       {"Errore: cabecera", "", "", "", "", "", "#cabecera#", "", "Ruta", "RUT",
                        "sole", "", "leone", "sintesi", "tosse", "autori"});
        ImportPlantDatabase();
        BuildPlantLists();
    }
    void TearDown() override { ForgetCorrectionFiles(); }

    // The command's JSON object; an empty one (and a failure) when it did not run.
    QJsonObject Json(const std::vector<std::string>& args) {
        std::vector<std::string> line = args;
        line.push_back("--json");
        const test::ToolRun run = test::Exorvex(line);
        EXPECT_EQ(run.status, 0) << test::CommandText(line) << run.err;
        EXPECT_EQ(run.err, "");
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
        return document.object();
    }

    test::ScratchFolder folder_;
};

// A value that is not an array, including a missing key, gives an empty list; the tests use this
// to check that a field is absent or empty.
Lines Strings(const QJsonValue& value) {
    Lines lines;
    for (const QJsonValue& item : value.toArray())
        lines.push_back(item.toString().toStdString());
    return lines;
}

// A missing or non-string key gives "".
std::string Text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString().toStdString();
}

// Each case presses a button a given number of times and names the page it must land on, the
// message section shown and whether a listing appears. Width 300 must give a 300 × 300 image.
TEST_F(PageCommand, ButtonPagesWithTheirMessageAndListing) {
    const struct {
        const char* button;
        const char* presses;
        const char* page;
        const char* message;
        bool listing;
    } cases[] = {
        {"1", "1", "relative-longitudes", "mensaje 2", true},
        {"4", "2", "aspect-bands", "mensaje 24", true},
        {"4", "5", "aspect-lines", "mensaje 10", true},
        {"3", "1", "archetypal", "mensaje 9", false},
        {"8", "3", "powers-bands", "mensaje 27", false},
        {"9", "2", "masters-year", "mensaje 23", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string file = std::string(c.page) + ".png";
        const QJsonObject json = Json(
            {"page", "--button", c.button, "--press", c.presses, "--width", "300", "--out", file});
        EXPECT_EQ(Text(json, "page"), c.page);
        EXPECT_EQ(Text(json, "file"), (folder_.path() / file).string());
        // The defaults are the opposite of the expected value (true for a bool, −1 for a number),
        // so a missing key fails instead of passing.
        EXPECT_FALSE(json.value("expert").toBool(true));
        EXPECT_EQ(json.value("selected_point").toDouble(-1), 0);
        EXPECT_EQ(json.value("selected_sign").toDouble(-1), 0);
        EXPECT_EQ(Strings(json.value("message")), Lines{c.message});
        // A page without a listing must give an empty or absent array.
        EXPECT_EQ(Strings(json.value("listing")).empty(), !c.listing);
        EXPECT_FALSE(json.value("links_shown").toBool(true));
        EXPECT_TRUE(Strings(json.value("linked")).empty());
        // Loaded by its relative name, while the JSON reports the same name under the scratch
        // folder's path.
        const QImage image(QString::fromStdString(file));
        EXPECT_EQ(image.width(), 300);
        EXPECT_EQ(image.height(), 300);
    }
}

// On Sol (point 1), click 2 lists the linked remedies with mensaje 29, and --item 1 adds that
// entry's symptoms. Clicks 3 and 4 give other messages and no list. Point 10 with click 2 shows no
// list. Sign 2 links Malva through Tauro.
TEST_F(PageCommand, SymbolClicksAndTheLinkedRemedies) {
    // The symptom list of entry 1 is the heading, the remedy name, then its symptoms in
    // alphabetical order: Acné, Fiebre, Tos.
    const Lines remedyHeading = {"SÍNTOMAS TRATABLES con ", "Ruda", "Acné", "Fiebre", "Tos"};
    const struct {
        std::vector<std::string> args;
        const char* message;
        int point, sign;
        bool links;
        const char* label;
        Lines linked;
        Lines symptoms;
    } cases[] = {
        {{"--point", "1"}, "mensaje 28", 1, 0, false, "", {}, {}},
        {{"--point", "1", "--click", "2"},
         "mensaje 29",
         1,
         0,
         true,
         "Remedies in association con SOL",
         {"Ruda", "ruda", "Ruda  "},
         {}},
        {{"--point", "1", "--click", "2", "--item", "1"},
         "mensaje 29",
         1,
         0,
         true,
         "Remedies in association con SOL",
         {"Ruda", "ruda", "Ruda  "},
         remedyHeading},
        {{"--point", "1", "--click", "2", "--expert"},
         "mensaje 29",
         1,
         0,
         true,
         "PIANTE associate con SOL",
         {"Ruta"},
         {}},
        {{"--point", "1", "--click", "3"}, "mensaje 28", 1, 0, false, "", {}, {}},
        {{"--point", "1", "--click", "4"}, "mensaje 30", 1, 0, false, "", {}, {}},
        {{"--point", "10", "--click", "2"}, "mensaje 28", 10, 0, false, "", {}, {}},
        {{"--sign", "2", "--click", "2"},
         "mensaje 32",
         0,
         2,
         true,
         "Remedies in association con TAURO",
         {"Malva"},
         {}},
    };
    for (const auto& c : cases) {
        // At the default width, 1200 pixels, the 15 pixels round a symbol's centre that a
        // click hits reach no neighbouring symbol.
        std::vector<std::string> args = {"page", "--out", "p.png"};
        // Each case's options follow the output file, so every case runs on the same base command.
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(test::CommandText(args));
        const QJsonObject json = Json(args);
        // The symbol options never change the page; every case stays on the base page.
        EXPECT_EQ(Text(json, "page"), "base");
        EXPECT_EQ(Strings(json.value("message")), Lines{c.message});
        EXPECT_EQ(json.value("selected_point").toDouble(-1), c.point);
        EXPECT_EQ(json.value("selected_sign").toDouble(-1), c.sign);
        EXPECT_EQ(json.value("links_shown").toBool(), c.links);
        if (c.links) {
            EXPECT_EQ(Text(json, "links_label"), c.label);
            EXPECT_EQ(Strings(json.value("linked")), c.linked);
        }
        // Checked in every case, so the symptoms must be empty unless --item is given.
        EXPECT_EQ(Strings(json.value("symptoms")), c.symptoms);
    }
}

// Without --point, the search lists Malva, Ruda and ruda, sorted, with "Ruda  " not listed apart.
// With point 4, only Malva, signed Venus, remains.
TEST_F(PageCommand, TheSignatureSearchOfTheClickedPlanet) {
    const QJsonObject any = Json({"page", "--search", "--out", "s.png", "--width", "200"});
    EXPECT_EQ(Strings(any.value("search_remedies")), (Lines{"Malva", "Ruda", "ruda"}));
    EXPECT_EQ(Strings(any.value("search_pathologies")), Lines{"Tos"});
    const QJsonObject venus = Json({"page", "--point", "4", "--search", "--out", "s.png"});
    EXPECT_EQ(Strings(venus.value("search_remedies")), Lines{"Malva"});
}

// Each line is a usage error and must write neither x.png nor x.txt. The lines cover: a point and
// a sign at once; a non-PNG, missing or empty output; a button outside 1–9; 21 presses; point 12;
// sign 13; click 9; width 99; and a stray argument.
TEST_F(PageCommand, BadOptionsAreRefusedAndNothingIsWritten) {
    const std::vector<std::vector<std::string>> refused = {
        {"page", "--point", "1", "--sign", "2", "--out", "x.png"},
        {"page", "--button", "4", "--out", "x.txt"},
        {"page", "--button", "4"},
        {"page", "--button", "4", "--out", ""},
        {"page", "--button", "0", "--out", "x.png"},
        {"page", "--button", "10", "--out", "x.png"},
        {"page", "--button", "4", "--press", "21", "--out", "x.png"},
        {"page", "--point", "12", "--out", "x.png"},
        {"page", "--sign", "13", "--out", "x.png"},
        {"page", "--point", "1", "--click", "9", "--out", "x.png"},
        {"page", "--width", "99", "--out", "x.png"},
        {"page", "extra", "--out", "x.png"},
    };
    for (const auto& args : refused) {
        // ExpectUsageError runs the command itself; the two file checks then catch any output
        // written despite the refusal.
        test::ExpectUsageError(args);
        EXPECT_FALSE(fs::exists("x.png")) << test::CommandText(args);
        EXPECT_FALSE(fs::exists("x.txt")) << test::CommandText(args);
    }
    // An entry the panel does not have: the command fails and writes no file.
    const test::ToolRun run =
        test::Exorvex({"page", "--point", "1", "--click", "2", "--item", "4", "--out", "x.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("3 entradas"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists("x.png"));
}

} // namespace
} // namespace exo
