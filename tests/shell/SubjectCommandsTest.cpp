// `exorvex subject …` and `exorvex archive …` on a scratch program folder. The subjects are
// born after 2131, where the engine reads no correction table.
#include "shell/ExorvexCommands.h"

#include "TestFolder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace exo {
namespace {

namespace fs = std::filesystem;

using test::Exorvex;
using test::ToolRun;

// Appends `--json`, runs the tool in-process, records a failed check when the status is not 0, and
// drops the output's final character so callers compare bare JSON text. Empty output comes back
// unchanged.
std::string Json(std::vector<std::string> args) {
    args.push_back("--json");
    const ToolRun run = Exorvex(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.empty() ? run.out : run.out.substr(0, run.out.size() - 1);
}

// A key as UTF-8: the name padded to 38 characters, then the number.
std::string Padded(const std::string& name, const std::string& number) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (top bits 10). "NÚÑEZ
    // ANA" is 11 bytes but 9 characters, so 29 blanks follow it.
    std::size_t characters = 0;
    for (const char c : name)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The name must be at most 38 characters, as the tool's own name limit also requires.
    return name + std::string(38 - characters, ' ') + number;
}

// `subject add` into BASE; `more` adds options or flags, or replaces the value of one given.
std::vector<std::string> Add(const std::string& name, const std::string& date,
                             const std::vector<std::string>& more = {}) {
    // Defaults give every added subject the same time, correction, place and calendar, so a test
    // states only the name and date. The country's leading blank is expected back trimmed in
    // `show`.
    std::vector<std::string> args = {"subject",   "add",          "--archive",  "BASE",
                                     "--name",    name,           "--date",     date,
                                     "--time",    "10:30",        "--corr",     "-1",
                                     "--coords",  "45N28-009E11", "--locality", "MILANO*MI*",
                                     "--country", " ITALIA",      "--calendar", "GR"};
    for (std::size_t i = 0; i < more.size(); ++i) {
        // An item is a flag when it is last or the next item starts with "--". So {"--text"} is
        // pushed alone, and {"--corr", "+5.5"} is an option with a value.
        const bool flag = i + 1 == more.size() || more[i + 1].rfind("--", 0) == 0;
        // The search runs over values too, but in these tests no value equals an option name.
        const auto given = std::find(args.begin(), args.end(), more[i]);
        if (flag)
            args.push_back(more[i]);
        else if (given != args.end())
            *(given + 1) = more[++i];
        else {
            // An option not among the defaults, such as "--note1", is appended with its value.
            args.push_back(more[i]);
            args.push_back(more[++i]);
        }
    }
    return args;
}

class SubjectCommands : public ::testing::Test {
  protected:
    // Writes an empty `FileDum/MMordina.dum` before any command runs, then creates both archives.
    // "tmpr" comes back as "TMPR", showing that archive names are upper-cased.
    void SetUp() override {
        folder_.write("FileDum/MMordina.dum", "");
        EXPECT_EQ(Json({"archive", "create", "tmpr"}), "{\"created\":\"TMPR\"}");
        EXPECT_EQ(Json({"archive", "create", "BASE"}), "{\"created\":\"BASE\"}");
    }
    test::ScratchFolder folder_;
};

TEST_F(SubjectCommands, AddFindListShow) {
    // Names are upper-cased, and subject numbers count up in the order of adding.
    EXPECT_EQ(Json(Add("rossi mario", "01/01/2150", {"--note1", "Nota ñ"})),
              "{\"key\":\"" + Padded("ROSSI MARIO", "00001") + "\",\"position\":1}");
    // Both adds report position 1 because "NÚÑEZ ANA" sorts before "ROSSI MARIO" and takes the
    // first place.
    EXPECT_EQ(Json(Add("Núñez Ana", "02/01/2150")),
              "{\"key\":\"" + Padded("NÚÑEZ ANA", "00002") + "\",\"position\":1}");
    // Keys are listed in sorted order, not in the order of their numbers.
    EXPECT_EQ(Json({"subject", "list", "--archive", "BASE"}),
              "{\"keys\":[\"" + Padded("NÚÑEZ ANA", "00002") + "\",\"" +
                  Padded("ROSSI MARIO", "00001") + "\"]}");
    EXPECT_EQ(Json({"subject", "find", "--archive", "BASE", "rossi"}),
              "{\"position\":2,\"key\":\"" + Padded("ROSSI MARIO", "00001") + "\",\"hit\":true}");
    // The first letters of a name find it as the retrieve form does.
    EXPECT_EQ(Json({"subject", "find", "--archive", "BASE", "ROSSI M"}),
              "{\"position\":2,\"key\":\"" + Padded("ROSSI MARIO", "00001") + "\",\"hit\":true}");
    // With no match, the position where the search stopped is still reported, with `hit` false.
    EXPECT_EQ(Json({"subject", "find", "--archive", "BASE", "ROSSO"}),
              "{\"position\":2,\"key\":\"" + Padded("ROSSI MARIO", "00001") + "\",\"hit\":false}");

    // Each field is searched for inside the JSON rather than compared whole, so fields this test
    // does not name may appear in any order.
    const std::string shown = Json({"subject", "show", "--archive", "BASE", "--position", "2"});
    for (const char* expected :
         {"\"number\":1,", "\"name\":\"ROSSI MARIO\"", "\"birth_date\":\"01/01/2150 10:30\"",
          "\"correction\":\"-1\"", "\"correction_hours\":-1,", "\"coordinates\":\"45N28-009E11\"",
          "\"locality\":\"MILANO*MI*\"", "\"locality_shown\":\"MILANO(MI)\"",
          "\"country\":\"ITALIA\"", "\"calendar\":\"GR\"", "\"notes_number\":1,",
          "\"notes\":[\"Nota ñ\",\"\",\"\",\"\"]", "\"text_number\":\"\""})
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << " in " << shown;
    // The last-used file stores the name as one byte per letter (Ú and Ñ as single bytes).
    // `Padded` counts each of those bytes as a character, so the padding is again 29 blanks.
    EXPECT_EQ(folder_.read("FileDum/MMDatArc.dum"), "BASE\r\n" +
                                                        Padded("N\xDA\xD1"
                                                               "EZ ANA",
                                                               "00002") +
                                                        "\r\n1\r\nN\xDA\xD1"
                                                        "EZ ANA\r\n");
}

TEST_F(SubjectCommands, AddWithATextFile) {
    // JSON doubles the backslash, and the text path uses the subject number as its file name.
    EXPECT_EQ(Json(Add("ROSSI MARIO", "01/01/2150", {"--text"})),
              "{\"key\":\"" + Padded("ROSSI MARIO", "00001") +
                  "\",\"position\":1,\"text\":\"BASEtxt\\\\00001.txt\"}");
    // The new text file starts with the subject's name.
    EXPECT_EQ(folder_.read("BASEtxt/00001.txt"), "ROSSI MARIO\r\n");
    EXPECT_EQ(folder_.read("BASEtxt/FlagTxt.set"), "2\r\n");
    EXPECT_EQ(folder_.read("FileDum/DatModif.dum"), "BASEtxt\\00001.txt\r\n");
    EXPECT_EQ(folder_.read("FileDum/StrText.dum"), "BASE\r\n00001\r\n");
}

// The key keeps the full name, but the retrieved `name` drops the bracketed part and keeps the
// blank before it, padded to 38.
TEST_F(SubjectCommands, RetrieveMakesTheSubjectCurrent) {
    Json(Add("ROSSI MARIO (NONNO)", "01/01/2150", {"--note1", " uno ", "--note4", "cuatro"}));
    EXPECT_EQ(Json({"subject", "retrieve", "--archive", "BASE", "--position", "1"}),
              "{\"key\":\"" + Padded("ROSSI MARIO (NONNO)", "00001") +
                  "\",\"position\":1,\"number\":1,\"name\":\"" + Padded("ROSSI MARIO ", "") +
                  "\"}");
    const std::string current = folder_.read("TMPR.ST1");
    // `TMPR.ST1` begins with one `\x26` byte, then the 38-character name with no trailing blank
    // and no bracket.
    EXPECT_EQ(current.substr(0, 39), "\x26" + Padded("ROSSI MARIO", ""));
    // At offset 22 of `TMPR.ST2`, the coordinates sit directly before the locality in its shown
    // form.
    EXPECT_EQ(folder_.read("TMPR.ST2").substr(22, 22), "45N28-009E11MILANO(MI)");
    // All notes are written on one line, and note1's leading blank is kept.
    EXPECT_EQ(folder_.read("FileDum/Annotaz.dum"), " uno   cuatro\r\n");
    // With no `--text` given, the text-number line is empty.
    EXPECT_EQ(folder_.read("FileDum/StrText.dum"), "BASE\r\n\r\n");
    EXPECT_EQ(folder_.read("FileDum/PointGlo.dum"), "00001\r\nBASE\r\n");
    EXPECT_EQ(folder_.read("FileDum/MMDatArc.dum"),
              "BASE\r\n" + Padded("ROSSI MARIO (NONNO)", "00001") + "\r\n1\r\n" +
                  Padded("ROSSI MARIO ", "") + "\r\n");
}

// Renaming moves ANNA ("ZENO") after BRUNO, so the modify reports position 2 while the number
// stays 00001.
TEST_F(SubjectCommands, ModifyKeepsWhatIsNotGiven) {
    Json(Add("ANNA", "01/01/2150", {"--corr", "+5.5"}));
    Json(Add("BRUNO", "02/01/2150"));
    EXPECT_EQ(Json({"subject", "modify", "--archive", "BASE", "--position", "1", "--name", "zeno",
                    "--note2", "nueva"}),
              "{\"key\":\"" + Padded("ZENO", "00001") + "\",\"position\":2}");
    const std::string shown = Json({"subject", "show", "--archive", "BASE", "--position", "2"});
    // The date, locality and correction carry over unchanged. The correction "+5.5" is shown with
    // a decimal comma.
    for (const char* expected :
         {"\"birth_date\":\"01/01/2150 10:30\"", "\"correction\":\"+5,5\"",
          "\"locality\":\"MILANO*MI*\"", "\"notes\":[\"\",\"nueva\",\"\",\"\"]"})
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << " in " << shown;
    // A text that exists is used again.
    const std::string made =
        Json({"subject", "modify", "--archive", "BASE", "--position", "2", "--text"});
    EXPECT_NE(made.find("\"text\":\"BASEtxt\\\\00001.txt\""), std::string::npos) << made;
    // Running `--text` a second time on the same subject returns the same file. `FlagTxt.set`
    // still reads "2".
    const std::string again = Json(
        {"subject", "modify", "--archive", "BASE", "--position", "2", "--time", "11:00", "--text"});
    EXPECT_NE(again.find("\"text\":\"BASEtxt\\\\00001.txt\""), std::string::npos) << again;
    EXPECT_EQ(folder_.read("BASEtxt/FlagTxt.set"), "2\r\n");
}

TEST_F(SubjectCommands, DeleteRemovesTheKeyAndItsText) {
    Json(Add("ANNA", "01/01/2150", {"--text"}));
    Json(Add("BRUNO", "02/01/2150"));
    // The delete reports the removed key, the count of subjects left and the text number it
    // removed with it.
    EXPECT_EQ(Json({"subject", "delete", "--archive", "BASE", "--position", "1"}),
              "{\"deleted\":\"" + Padded("ANNA", "00001") +
                  "\",\"count\":1,\"text_number\":\"00001\"}");
    EXPECT_FALSE(fs::exists(folder_.path() / "BASEtxt/00001.txt"));
    EXPECT_EQ(Json({"subject", "list", "--archive", "BASE"}),
              "{\"keys\":[\"" + Padded("BRUNO", "00002") + "\"]}");
}

TEST_F(SubjectCommands, ExportAndImport) {
    Json(Add("ANNA", "01/01/2150", {"--note3", "a, \"b\""}));
    // The correction is given here with a decimal comma, and the calendar is Julian, so both forms
    // go through the export.
    Json(Add("BRUNO", "02/01/2150", {"--corr", "-0,75", "--calendar", "GIUL"}));
    const std::string csv = (folder_.path() / "out.csv").string();
    EXPECT_EQ(Json({"subject", "export", "--archive", "BASE", csv}),
              "{\"exported\":2,\"file\":\"" + csv + "\"}");
    EXPECT_EQ(Json({"archive", "create", "BANK"}), "{\"created\":\"BANK\"}");
    // The import reports how many rows it stored and the last one's key and position. The key
    // number 00002 shows that numbers come from the file, not from the new archive.
    EXPECT_EQ(Json({"subject", "import", "--archive", "BANK", csv}),
              "{\"imported\":2,\"key\":\"" + Padded("BRUNO", "00002") + "\",\"position\":2}");
    EXPECT_EQ(Json({"subject", "list", "--archive", "BANK"}),
              Json({"subject", "list", "--archive", "BASE"}));
    const std::string again = (folder_.path() / "again.csv").string();
    Json({"subject", "export", "--archive", "BANK", again});
    // Exporting the imported archive gives identical bytes, so the round trip loses nothing.
    EXPECT_EQ(folder_.read("again.csv"), folder_.read("out.csv"));
    // A note with a comma and quotes is quoted, with each inner quote doubled.
    EXPECT_NE(folder_.read("out.csv").find(",\"a, \"\"b\"\"\","), std::string::npos);
}

TEST_F(SubjectCommands, VerifyReportsTheFirstFault) {
    Json(Add("ANNA", "01/01/2150"));
    EXPECT_EQ(Json({"archive", "verify", "BASE"}),
              "{\"archive\":\"BASE\",\"subjects\":1,\"ok\":true}");
    std::string keys = folder_.read("BASE.ST1");
    // Replacing the five bytes at 44+39 with "00009" makes the stored key point past the subjects
    // file.
    keys.replace(44 + 39, 5, "00009");
    folder_.write("BASE.ST1", keys);
    const ToolRun run = Exorvex({"archive", "verify", "BASE"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("apunta fuera del archivo de sujetos"), std::string::npos) << run.err;
    // Reading commands fail with status 1 on the same damage, not only `verify`.
    EXPECT_EQ(Exorvex({"subject", "show", "--archive", "BASE", "--position", "1"}).status, 1);
    // A truncated `BASE.ST2` is also caught by both `verify` and `list`.
    folder_.write("BASE.ST2", "short");
    EXPECT_EQ(Exorvex({"archive", "verify", "BASE"}).status, 1);
    EXPECT_EQ(Exorvex({"subject", "list", "--archive", "BASE"}).status, 1);
}

TEST_F(SubjectCommands, RefusalsAndFailures) {
    Json(Add("ANNA", "01/01/2150"));
    for (const char* action : {"retrieve", "delete", "modify"}) {
        // TMPR is the current-subject archive, and these three actions on it are refused with
        // status 1, not as usage errors.
        const ToolRun run = Exorvex({"subject", action, "--archive", "TMPR", "--position", "1"});
        EXPECT_EQ(run.status, 1) << action;
        EXPECT_EQ(run.err, "exorvex: Nombre de archivo no admitido\n") << action;
    }
    EXPECT_EQ(Exorvex({"archive", "create", "BASE"}).status, 1);
    EXPECT_EQ(Exorvex({"subject", "list", "--archive", "RICE"}).status, 1);
    // Inside the tables' range a missing table stops the store before anything is written.
    const std::string before = folder_.read("BASE.ST1") + folder_.read("BASE.ST2");
    // A 1990 birth falls inside the correction tables' range. This folder has no FilePosi table,
    // so the add fails and names it, and the archive bytes must be unchanged.
    const ToolRun run = Exorvex(Add("BRUNO", "02/01/1990"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("FilePosi"), std::string::npos) << run.err;
    EXPECT_EQ(folder_.read("BASE.ST1") + folder_.read("BASE.ST2"), before);
}

TEST_F(SubjectCommands, BadArgumentsExitTwo) {
    // Every case must exit 2 with empty output. The bad names: 39 letters exceeds 38; "1/1" lacks
    // two digits; 2200 is not a Gregorian leap year (a century not divisible by 400); 2201 is no
    // leap year in either calendar; note4 allows at most 64 characters; ☃ is refused where Ñ and Ú
    // pass.
    const std::vector<std::vector<std::string>> cases = {
        {"subject"},
        {"subject", "nothing", "--archive", "BASE"},
        {"subject", "list"},
        {"subject", "list", "--archive", "BAS"},
        {"subject", "list", "--archive", "BASE", "extra"},
        {"subject", "show", "--archive", "BASE", "--position", "0"},
        {"subject", "find", "--archive", "BASE"},
        {"subject", "export", "--archive", "BASE"},
        {"archive", "create"},
        {"archive", "remove", "BASE"},
        Add(std::string(39, 'A'), "01/01/2150"),
        Add("ANNA", "1/1/2150"),
        Add("ANNA", "32/01/2150"),
        Add("ANNA", "31/04/2150"),
        Add("ANNA", "29/02/2200"), // a Julian leap day, not a Gregorian one
        Add("ANNA", "29/02/2201", {"--calendar", "GIUL"}),
        Add("ANNA", "01/01/2150", {"--note4", std::string(65, 'n')}),
        Add("ANNA ☃", "01/01/2150"),
        {"subject", "add", "--archive", "BASE", "--name", "ANNA"},
        {"subject", "modify", "--archive", "BASE", "--position", "1", "--calendar", "XX"},
        {"subject", "modify", "--archive", "BASE", "--position", "1", "--coords", "45N28009E11"},
        {"subject", "modify", "--archive", "BASE", "--position", "1", "--corr", "uno"},
        {"subject", "modify", "--archive", "BASE", "--position", "1", "--date", "31/02/2150"},
    };
    // ANNA is added only now, after the case list is built. The `modify` cases then address a real
    // subject and fail only on their values.
    Json(Add("ANNA", "01/01/2150"));
    for (const auto& args : cases) {
        const ToolRun run = Exorvex(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": "
                                 << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The refusal of a day names it; the Julian calendar has the day the Gregorian one lacks.
    EXPECT_NE(Exorvex(Add("BEA", "29/02/2200")).err.find("29/02/2200 no existe en el calendario"),
              std::string::npos);
    // The Julian calendar needs only divisibility by 4, so 29/02/2200 is stored.
    Json(Add("BEA", "29/02/2200", {"--calendar", "GIUL"}));
}

TEST_F(SubjectCommands, ControlCharactersAreRefusedNamingTheOption) {
    Json(Add("ANNA", "01/01/2150"));
    // Snapshot of all three archive files. No refused value may change them.
    const std::string before =
        folder_.read("BASE.ST1") + folder_.read("BASE.ST2") + folder_.read("BASE.ST3");
    const struct {
        const char* option;
        std::string value;
    } cases[] = {
        {"--name", "ANNA\nBRUNO"},  {"--name", "ANNA\r"},           {"--note1", "uno\r\ndos"},
        {"--note4", "fin\x1B[0m"},  {"--locality", "MILANO\t"},     {"--country", "ITALIA\x7F"},
        {"--date", "01/01/2150\n"}, {"--coords", "45N28-009E11\v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Each value is tried through both `add` and `modify`, since each parses options on its
        // own.
        for (const ToolRun& run : {Exorvex(Add("BRUNO", "02/01/2150", {c.option, c.value})),
                                   Exorvex({"subject", "modify", "--archive", "BASE", "--position",
                                            "1", c.option, c.value})}) {
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_EQ(run.out, "");
            // The message must name the offending option.
            EXPECT_NE(run.err.find(c.option), std::string::npos) << run.err;
            // The only newline allowed is the final one, so a control character in a value is
            // never echoed raw onto a new line.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        }
    }
    EXPECT_EQ(folder_.read("BASE.ST1") + folder_.read("BASE.ST2") + folder_.read("BASE.ST3"),
              before);
}

TEST_F(SubjectCommands, ImportingAFolderNamesIt) {
    // Passing the scratch folder itself as the CSV path must fail with status 1, not as a usage
    // error.
    const ToolRun run =
        Exorvex({"subject", "import", "--archive", "BASE", folder_.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The folder is named between quotes.
    EXPECT_NE(run.err.find("\"" + folder_.path().string() + "\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("es una carpeta"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

TEST_F(SubjectCommands, ImportRefusesAJulianDayThatIsNotTheDates) {
    const std::string header = "name,birth_date,correction,coordinates,locality,country,calendar,"
                               "julian_day,note1,note2,note3,note4,text_number\r\n";
    // 1 January 2150 10:30, correction −1, is JD 2506331.895833…: half a minute off passes,
    // the day after does not.
    folder_.write("in.csv", header + "ANNA,01/01/2150 10:30,-1,45N28-009E11,MILANO,ITALIA,GR,"
                                     "2506331.8962,,,,,\r\n"
                                     "BRUNO,02/01/2150 10:30,-1,45N28-009E11,MILANO,ITALIA,GR,"
                                     "2506331.8962,,,,,\r\n");
    const ToolRun run = Exorvex({"subject", "import", "--archive", "BASE", "in.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("línea 3: el día juliano 2506331.8962 no corresponde"),
              std::string::npos)
        << run.err;
    // The message also gives the Julian day the date really has, one day after ANNA's.
    EXPECT_NE(run.err.find("2506332.89583"), std::string::npos) << run.err;
    EXPECT_EQ(Json({"subject", "list", "--archive", "BASE"}), "{\"keys\":[]}");
}

} // namespace
} // namespace exo

namespace exo {
namespace {

// A program folder as installed has no personal archive until the program first starts;
// the tool makes it before its first use, as the program does.
TEST(SubjectCommandsOnAFreshFolder, MakeThePersonalArchiveFirst) {
    // No fixture here, so only TMPR exists. The checks below show the first `add` creates BASE
    // itself.
    const test::ScratchFolder folder;
    folder.write("FileDum/MMordina.dum", "");
    ASSERT_EQ(Json({"archive", "create", "TMPR"}), "{\"created\":\"TMPR\"}");
    ASSERT_FALSE(fs::exists("BASE.ST1"));
    EXPECT_EQ(Json(Add("ROSSI MARIO", "01/01/2150")),
              "{\"key\":\"" + Padded("ROSSI MARIO", "00001") + "\",\"position\":1}");
    EXPECT_EQ(Json({"subject", "list", "--archive", "BASE"}),
              "{\"keys\":[\"" + Padded("ROSSI MARIO", "00001") + "\"]}");
}

} // namespace
} // namespace exo
