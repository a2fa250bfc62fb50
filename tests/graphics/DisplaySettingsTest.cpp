// FileSet\MMVarLas.stt written from memory and read back, as the settings dialogs and the
// next start of the program use it.
#include "graphics/DisplaySettings.h"

#include "TestFolder.h"
#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace exo {
namespace {

// The stretch divisors are written as the seventh and eighth lines, and each is read back to
// within 1e-15.
TEST(DisplaySettings, StretchDivisorsAreLinesSevenAndEight) {
    test::ScratchFolder folder;
    // The settings file goes into the FileSet folder, so the folder must exist before
    // WriteDisplaySettings runs.
    MakeFolder("FileSet");
    DisplaySettings settings;
    settings.StretchH = 0.9L;
    settings.StretchV = 1.1L;
    WriteDisplaySettings(settings);

    const std::vector<std::string> lines = ReadTextLines(kDisplaySettingsFile);
    // The file holds exactly eight lines. Reals are written with a leading space, fifteen
    // significant digits and a signed four-digit exponent, so 0.9 appears as mantissa 9 with
    // exponent −1.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], " 9.00000000000000E-0001");
    EXPECT_EQ(lines[7], " 1.10000000000000E+0000");
    // The fifth line holds a real the test leaves at its default, written as 1.
    EXPECT_EQ(lines[4], " 1.00000000000000E+0000");

    // The values pass through their text form, so they are compared within 1e-15 rather than
    // exactly.
    const DisplaySettings read = ReadDisplaySettings();
    EXPECT_NEAR(static_cast<double>(read.StretchH), 0.9, 1e-15);
    EXPECT_NEAR(static_cast<double>(read.StretchV), 1.1, 1e-15);
    EXPECT_EQ(read.LineFactor, 1.0L);
}

TEST(DisplaySettings, EveryLineSurvivesTheRoundTrip) {
    test::ScratchFolder folder;
    MakeFolder("FileSet");
    DisplaySettings settings;
    settings.Line1 = 7;
    settings.DummyPrintJob = 1;
    settings.Line3 = 2;
    settings.CalendarReformOption = 0;
    settings.LineFactor = 0.8075L;
    settings.BackupFolder = "/home/usuario/Copias";
    WriteDisplaySettings(settings);

    const DisplaySettings read = ReadDisplaySettings();
    EXPECT_EQ(read.Line1, 7);
    EXPECT_EQ(read.DummyPrintJob, 1);
    EXPECT_EQ(read.Line3, 2);
    EXPECT_EQ(read.CalendarReformOption, 0);
    EXPECT_NEAR(static_cast<double>(read.LineFactor), 0.8075, 1e-15);
    EXPECT_EQ(read.BackupFolder, "/home/usuario/Copias");
}

TEST(DisplaySettings, RealsThatReadAsZeroAreOne) {
    test::ScratchFolder folder;
    // The real lines, the fifth, seventh and eighth, hold 0, " 0.0" and 0. Each real that reads as
    // zero comes back as 1.
    folder.write("FileSet/MMVarLas.stt", "1\r\n0\r\n0\r\n1\r\n0\r\n\r\n 0.0\r\n0\r\n");
    const DisplaySettings read = ReadDisplaySettings();
    EXPECT_EQ(read.LineFactor, 1.0L);
    EXPECT_EQ(read.StretchH, 1.0L);
    EXPECT_EQ(read.StretchV, 1.0L);
}

TEST(DisplaySettings, ANumberLineThatIsNoNumberNamesTheFileAndTheLine) {
    test::ScratchFolder folder;
    const std::vector<std::string> good = {"1", "0",   "0",  "1", " 1.00000000000000E+0000",
                                           "",  "0.9", "1.1"};
    // Every line but the sixth, which the reader takes as text, is replaced in turn by a
    // non-number. The error must name the file, the one-based line and the bad text in quotes.
    for (const std::size_t line : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) {
        // The trace shows the one-based number, the form the message uses.
        SCOPED_TRACE(line + 1);
        std::vector<std::string> lines = good;
        lines[line] = "dos";
        std::string bytes;
        for (const std::string& text : lines)
            bytes += text + "\r\n";
        folder.write("FileSet/MMVarLas.stt", bytes);
        try {
            ReadDisplaySettings();
            // Reaching this line means the bad line was accepted, which counts as a failure.
            ADD_FAILURE() << "read";
        } catch (const InOutError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("MMVarLas.stt"), std::string::npos) << message;
            EXPECT_NE(message.find("línea " + std::to_string(line + 1) + ": 'dos'"),
                      std::string::npos)
                << message;
        }
    }
}

} // namespace
} // namespace exo
