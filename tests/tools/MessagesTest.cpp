// The information texts of the analysis window: the installed file is exactly what the
// builder writes from the repository's source and reads as the window reads it (34 sections
// of short Windows-1252 lines); the builder converts exactly, refuses a source the window
// could not show as written, naming the file, the line and the reason, without touching the
// installed file; and its write ends as before or as after when it fails or is stopped.
#include "MessageFile.h"

#include "FaultSeamCheck.h"
#include "TestFolder.h"
#include "platform/Cp1252.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = EXORVEX_PROGRAM_DIR;
const fs::path kInstalled = kProgramFolder / "Appoggio" / "Messaggi.txt";

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BuilderRun {
    int status = -1;
    std::string err;
};

BuilderRun RunBuilder(const fs::path& source, const fs::path& programFolder) {
    QProcess process;
    process.start(
        QString::fromUtf8(EXORVEX_MESSAGES_BUILDER),
        {QString::fromStdString(source.string()), QString::fromStdString(programFolder.string())});
    process.waitForFinished(-1);
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, process.readAllStandardError().toStdString()};
}

// One line of a fixture, as written in the source and as the installed file must hold it.
struct FixtureLine {
    std::string utf8;
    std::string cp1252;
};

// 38 characters, 44 bytes in UTF-8: the width is counted in characters.
const FixtureLine kWidestLine = {"Línea de treinta y ocho letras: ñáéíóú",
                                 "L\xEDnea de treinta y ocho letras: \xF1\xE1\xE9\xED\xF3\xFA"};

// A valid source of `sections` sections of four lines each: the marker "# n Sección n" at
// line 4n − 3, then a line of characters beyond ASCII, the widest line, and a blank line.
std::vector<FixtureLine> Fixture(int sections) {
    std::vector<FixtureLine> lines;
    for (int n = 1; n <= sections; ++n) {
        const std::string number = std::to_string(n);
        lines.push_back(
            {"# " + number + " Sección " + number, "# " + number + " Secci\xF3n " + number});
        lines.push_back({"Año " + number + ": señal – 5 € … «sí»",
                         "A\xF1o " + number + ": se\xF1" + "al \x96 5 \x80 \x85 \xABs\xED\xBB"});
        lines.push_back(kWidestLine);
        lines.push_back({"", ""});
    }
    return lines;
}

std::string Utf8Source(const std::vector<FixtureLine>& lines, const char* ending = "\n") {
    std::string text;
    for (const FixtureLine& line : lines)
        text += line.utf8 + ending;
    return text;
}

std::string ExpectedFile(const std::vector<FixtureLine>& lines) {
    std::string bytes;
    for (const FixtureLine& line : lines)
        bytes += line.cp1252 + "\r\n";
    return bytes;
}

// The sections of an installed file as the window reads them: a line holding "#" is a
// marker; the text of section n is the lines after the n-th marker up to the next one.
std::vector<std::vector<std::string>> WindowSections(const std::string& bytes) {
    std::vector<std::vector<std::string>> sections;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('#') != std::string::npos)
            sections.emplace_back();
        else if (!sections.empty())
            sections.back().push_back(line);
        start = end + 1;
    }
    return sections;
}

TEST(MessagesBuilder, ConvertsExactlyWithCrLfLinesFromLfOrCrLfSources) {
    const std::vector<FixtureLine> lines = Fixture(kMessageSections);
    ASSERT_EQ(kWidestLine.cp1252.size(), kMessageLineWidth);
    ASSERT_GT(kWidestLine.utf8.size(), kMessageLineWidth);
    test::ScratchFolder scratch;
    const std::pair<const char*, const char*> sources[] = {{"lf.txt", "\n"}, {"crlf.txt", "\r\n"}};
    for (const auto& [name, ending] : sources) {
        SCOPED_TRACE(name);
        scratch.write(name, Utf8Source(lines, ending));
        const fs::path program = scratch.path() / (std::string(name) + ".program");
        const BuilderRun run = RunBuilder(scratch.path() / name, program);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadWhole(program / "Appoggio" / "Messaggi.txt"), ExpectedFile(lines));
    }
}

// Each damage breaks a source that is otherwise valid; the builder stops with the line and
// the reason and leaves the installed file as it was.
TEST(MessagesBuilder, RefusesASourceTheWindowCouldNotShow) {
    using Lines = std::vector<FixtureLine>;
    struct Damage {
        const char* what;
        std::function<void(Lines&)> edit;
        int line;
        const char* reason;
    };
    const auto text = [](const std::string& utf8) { return FixtureLine{utf8, ""}; };
    const Damage damages[] = {
        {"33 sections", [](Lines& l) { l.resize(l.size() - 4); }, 132, "ends after 33 sections"},
        {"35 sections",
         [&](Lines& l) {
             l.push_back(text("# 35 Otra"));
             l.push_back(text("texto"));
         },
         137, "section 35 is one too many"},
        {"# in a text line", [&](Lines& l) { l[17] = text("Casa #3"); }, 18,
         "\"#\" in a text line"},
        {"39 characters", [&](Lines& l) { l[9] = text(kWidestLine.utf8 + "s"); }, 10,
         "39 characters"},
        {"39 plain characters", [&](Lines& l) { l[9] = text(std::string(39, 'a')); }, 10,
         "39 characters"},
        {"a three-byte character Windows-1252 lacks",
         [&](Lines& l) { l[6] = text("Flecha → aquí"); }, 7, "U+2192"},
        {"a two-byte character Windows-1252 lacks", [&](Lines& l) { l[5] = text("Longitud λ"); }, 6,
         "U+03BB"},
        {"a four-byte character", [&](Lines& l) { l[5] = text("Estrella \xF0\x9F\x8C\x9F"); }, 6,
         "U+1F31F"},
        {"malformed UTF-8", [&](Lines& l) { l[5] = text("Mal \xC3( hecho"); }, 6,
         "malformed UTF-8"},
        {"a marker out of order", [&](Lines& l) { l[20] = text("# 7 Sección"); }, 21,
         "marker numbered 7 where section 6 begins"},
        {"a marker without its number", [&](Lines& l) { l[20] = text("# Sección"); }, 21,
         "marker without its number 6"},
        {"text before the first marker", [&](Lines& l) { l.insert(l.begin(), text("Prólogo")); }, 1,
         "before the first section marker"},
        {"a section without text",
         [&](Lines& l) {
             l[33] = text("");
             l[34] = text("");
         },
         33, "section 9 has no text"},
        {"a blank at the end of a line", [&](Lines& l) { l[1] = text("Año 1 "); }, 2,
         "ends with a blank"},
        {"a tab", [&](Lines& l) { l[1] = text("Año\t1"); }, 2, "control character 0x09"},
    };
    const std::string previous = "# 1 anterior\r\nTexto anterior\r\n";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        test::ScratchFolder scratch;
        Lines lines = Fixture(kMessageSections);
        damage.edit(lines);
        scratch.write("fuente.txt", Utf8Source(lines));
        scratch.write("program/Appoggio/Messaggi.txt", previous);
        const BuilderRun run = RunBuilder("fuente.txt", scratch.path() / "program");
        EXPECT_EQ(run.status, 1);
        const std::string where = "fuente.txt:" + std::to_string(damage.line) + ": ";
        EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(damage.reason), std::string::npos) << run.err;
        EXPECT_EQ(scratch.read("program/Appoggio/Messaggi.txt"), previous);
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() / "program" / "Appoggio"),
                                fs::directory_iterator()),
                  1);
    }
}

TEST(Messages, TheInstalledFileIsAFreshBuildOfTheSource) {
    test::ScratchFolder scratch;
    const fs::path program = scratch.path() / "nueva" / "programa";
    const BuilderRun run = RunBuilder(EXORVEX_MESSAGES_SOURCE, program);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string fresh = ReadWhole(program / "Appoggio" / "Messaggi.txt");
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(ReadWhole(kInstalled), fresh) << "the installed file is stale";
}

TEST(Messages, TheInstalledFileReadsAsTheWindowReadsIt) {
    const std::string installed = ReadWhole(kInstalled);
    ASSERT_FALSE(installed.empty());

    // Every line ends with CR LF, and the bytes are the source's text in Windows-1252.
    for (std::size_t at = installed.find('\n'); at != std::string::npos;
         at = installed.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && installed[at - 1] == '\r') << "byte " << at;
    ASSERT_EQ(installed.substr(installed.size() - 2), "\r\n");
    std::string source = ReadWhole(EXORVEX_MESSAGES_SOURCE);
    std::string crlf;
    for (const char c : source) {
        if (c == '\r')
            continue;
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(Utf8FromCp1252(installed), crlf);

    ASSERT_EQ(installed.rfind("#", 0), 0u) << "text before the first marker is never shown";
    const auto sections = WindowSections(installed);
    ASSERT_EQ(sections.size(), static_cast<std::size_t>(kMessageSections));
    for (std::size_t n = 0; n < sections.size(); ++n) {
        SCOPED_TRACE("section " + std::to_string(n + 1));
        EXPECT_GE(sections[n].size(), 4u);
        EXPECT_LE(sections[n].size(), 12u);
        for (const std::string& line : sections[n]) {
            EXPECT_LE(line.size(), kMessageLineWidth) << Utf8FromCp1252(line);
            EXPECT_TRUE(line.empty() || line.back() != ' ') << Utf8FromCp1252(line);
        }
    }

    // The remedy links are a study sample: every section that shows them says so.
    for (const int n : {29, 32, 34}) {
        std::string joined;
        for (const std::string& line : sections[static_cast<std::size_t>(n - 1)])
            joined += line + " ";
        EXPECT_NE(joined.find("no es consejo médico"_cp), std::string::npos) << "section " << n;
        EXPECT_NE(joined.find("muestra de estudio"), std::string::npos) << "section " << n;
    }
}

class MessagesFaults : public test::FaultSeamTest {
  protected:
    void SetUp() override {
        fs::create_directory(folder_.path() / "FileDum");
        folder_.write("Appoggio/Messaggi.txt", "# 1 anterior\r\nTexto anterior\r\n");
        folder_.write("fuente.txt", Utf8Source(Fixture(kMessageSections)));
    }
};

TEST_F(MessagesFaults, Install) {
    Check("install the information texts", [] { InstallMessageFile("fuente.txt", "."); });
    EXPECT_EQ(folder_.read("Appoggio/Messaggi.txt"), ExpectedFile(Fixture(kMessageSections)));
}

} // namespace
} // namespace exo
