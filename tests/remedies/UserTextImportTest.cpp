// The knowledge base's imports of texts a user edits (Repertorio.txt, DbTesto.Txt,
// Principi.txt): each takes Windows-1252 and UTF-8 alike into the same records, and refuses
// a file that mixes the two, or holds a character Windows-1252 cannot hold, leaving the
// installed files as they were.
#include "remedies/CurativePrinciples.h"
#include "remedies/PlantClassification.h"
#include "remedies/RemedyIndex.h"

#include "FaultSeamCheck.h"
#include "RemedyFixtures.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"
#include "remedies/KnowledgeFiles.h"
#include "remedies/RecordAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// One import: its source text (UTF-8 here, with characters of Windows-1252's 0x80-0x9F and
// 0xA0-0xFF on two lines, so that either line in the other encoding makes a mix), what it
// runs, and the texts of its records made from those lines.
struct Door {
    const char* what;
    const char* source; // the program-folder name of the text
    Lines text;
    std::function<void()> import;
    std::function<Lines()> stored;
    Lines expected; // UTF-8
};

std::vector<Door> Doors() {
    Lines plants = PlantHeaderLines();
    plants.insert(plants.end(), {"Bardana", "BAR", "saturno", "", "capricorno", "depurativa",
                                 "Acné giovanile", "Bock – Müller"});
    return {
        {"Repertorio.txt",
         kRepertorySource,
         {"Cabecera", "-", "-", "Acné juvenil.", "Bardana – raíz", "5 g"},
         [] { ImportRepertory(); },
         [] {
             const auto records = ReadAllRecords<RepertoryRecord>(kRepertory);
             return Lines{records.at(1).Pathology.str(), records.at(1).Remedy.str()};
         },
         {"Acné juvenil", "Bardana – raíz"}},
        {"DbTesto.Txt",
         kPlantSource,
         plants,
         [] { ImportPlantDatabase(); },
         [] {
             const auto records = ReadAllRecords<PlantSymptomRecord>(kPlantDatabase);
             return Lines{records.at(1).Symptom.str(), records.at(1).Authors.str()};
         },
         {"Acné giovanile", "Bock – Müller"}},
        {"Principi.txt",
         kPrinciplesSource,
         {"Similia – ÁRNICA", "Contraria – ÑANDÚ"},
         [] { WritePrinciples(); },
         [] {
             const auto records = ReadAllRecords<PrincipleRecord>(kPrinciplesFile);
             return Lines{records.at(0).Lines[0].str(), records.at(0).Lines[1].str()};
         },
         {"SIMILIA – ÁRNICA", "CONTRARIA – ÑANDÚ"}},
    };
}

std::string Joined(const Lines& lines, const char* end) {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// The index of the last line that is not ASCII.
std::size_t LastAccented(const Lines& lines) {
    std::size_t last = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        for (const char c : lines[n]) {
            if (static_cast<unsigned char>(c) >= 0x80)
                last = n;
        }
    }
    return last;
}

class UserTextImports : public test::FaultSeamTest {
  protected:
    void SetUp() override { test::MakeKnowledgeFolders(); }
};

TEST_F(UserTextImports, Windows1252AndUtf8GiveTheSameRecords) {
    for (const Door& door : Doors()) {
        SCOPED_TRACE(door.what);
        struct Encoding {
            const char* what;
            std::string bytes;
        };
        const Encoding encodings[] = {
            {"windows-1252", Cp1252FromUtf8(Joined(door.text, "\r\n"))},
            {"utf-8", Joined(door.text, "\r\n")},
            {"utf-8 with a byte order mark and lf", "\xEF\xBB\xBF" + Joined(door.text, "\n")},
        };
        test::Snapshot first;
        for (const Encoding& encoding : encodings) {
            SCOPED_TRACE(encoding.what);
            folder_.write(ResolveProgramPath(door.source), encoding.bytes);
            door.import();
            Lines expected;
            for (const std::string& text : door.expected)
                expected.push_back(Cp1252FromUtf8(text));
            EXPECT_EQ(door.stored(), expected);
            // The whole of what it wrote, the source aside, is the same whatever the encoding.
            fs::remove(ResolveProgramPath(door.source));
            const test::Snapshot written = test::Take(folder_.path());
            if (first.empty())
                first = written;
            EXPECT_EQ(written, first) << test::Difference(written, first);
        }
    }
}

TEST_F(UserTextImports, AMixedTextIsRefusedWithItsLineAndNothingChanges) {
    for (const Door& door : Doors()) {
        SCOPED_TRACE(door.what);
        // What an earlier import installed, which a refused one must leave.
        WriteTextLines(door.source, {"Vis medicatrix naturae", "-", "-", "-", "-", "-", "-", "-"});
        door.import();
        const std::size_t last = LastAccented(door.text);
        Lines mixed = door.text;
        mixed[last] = Cp1252FromUtf8(mixed[last]);
        Lines foreign = door.text;
        foreign[last] += " → Ω";
        struct Refused {
            const char* what;
            std::string bytes;
            std::string says;
        };
        const Refused cases[] = {
            {"a windows-1252 line in utf-8", Joined(mixed, "\r\n"),
             "línea " + std::to_string(last + 1) +
                 ": está en Windows-1252 y el resto del archivo en UTF-8"},
            {"a character outside windows-1252", Joined(foreign, "\n"),
             "línea " + std::to_string(last + 1) + ": el carácter «→» (U+2192) no cabe"},
        };
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.what);
            folder_.write(ResolveProgramPath(door.source), c.bytes);
            const test::Snapshot before = test::Take(folder_.path());
            try {
                door.import();
                ADD_FAILURE() << "accepted";
            } catch (const InOutError& error) {
                const std::string message = error.what();
                EXPECT_NE(message.find(ResolveProgramPath(door.source)), std::string::npos)
                    << message;
                EXPECT_NE(message.find(c.says), std::string::npos) << message;
            }
            EXPECT_EQ(test::Take(folder_.path()), before)
                << test::Difference(test::Take(folder_.path()), before);
        }
    }
}

} // namespace
} // namespace exo
