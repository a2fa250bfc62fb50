// Line 4 of FileSet\MMVarLas.stt set to the reform option, the display settings around it
// kept byte for byte, and a failed rewrite that leaves the old file whole.
#include "archive/ReformOption.h"

#include "TestFolder.h"
#include "archive/BirthResults.h"
#include "platform/Errors.h"
#include "platform/SafeFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace exo {
namespace {

const char* const kSettingsPath = "FileSet/MMVarLas.stt";

TEST(ReformOption, OnlyTheFourthLineChanges) {
    const test::ScratchFolder folder;
    const struct {
        const char* what;
        std::string before;
        int option;
        std::string after;
    } cases[] = {
        {"the old default to the adoption dates",
         "1\r\n0\r\n0\r\n1\r\n 8.07500000000000E-0001\r\n/media/usb/ExorvexBck\r\n 9.0E-0001\r\n"
         " 1.1E+0000\r\n",
         kReformByCountry,
         "1\r\n0\r\n0\r\n0\r\n 8.07500000000000E-0001\r\n/media/usb/ExorvexBck\r\n 9.0E-0001\r\n"
         " 1.1E+0000\r\n"},
        {"back to 1582, an empty backup line and an accented folder kept",
         "1\r\n1\r\n0\r\n0\r\n1.0\r\n\r\n/home/Jos\xe9\r\n1.0\r\n", kReformFrom1582,
         "1\r\n1\r\n0\r\n1\r\n1.0\r\n\r\n/home/Jos\xe9\r\n1.0\r\n"},
        {"a value the window does not offer, with blanks and lone line feeds", "1\n0\n0\n 2 \n",
         kReformByCountry, "1\r\n0\r\n0\r\n0\r\n"},
        {"lines after the eighth are kept", "1\r\n0\r\n0\r\n1\r\n1\r\n\r\n1\r\n1\r\nnueve\r\n",
         kReformByCountry, "1\r\n0\r\n0\r\n0\r\n1\r\n\r\n1\r\n1\r\nnueve\r\n"},
    };
    // The third case is where bytes do not all stay. Its lone line feeds come back as CR LF pairs
    // and its " 2 " becomes "0", so that file is written back whole with CR LF endings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the file, so no case depends on what the one before left.
        folder.write(kSettingsPath, c.before);
        WriteReformOption(c.option);
        EXPECT_EQ(folder.read(kSettingsPath), c.after);
        EXPECT_EQ(ReadReformOption(), c.option);
    }
}

// Two files must each throw an InOutError whose message names the file, and keep their bytes: an
// empty one and one of three lines. Then a missing file must throw without being created.
TEST(ReformOption, AFileWithoutAFourthLineIsRefusedAndLeftAlone) {
    const test::ScratchFolder folder;
    for (const char* content : {"", "1\r\n0\r\n0\r\n"}) {
        SCOPED_TRACE(content);
        folder.write(kSettingsPath, content);
        try {
            WriteReformOption(kReformByCountry);
            // Reached only when the write returned normally instead of refusing.
            ADD_FAILURE() << "written";
        } catch (const InOutError& error) {
            EXPECT_NE(std::string(error.what()).find("MMVarLas.stt"), std::string::npos)
                << error.what();
        }
        // Outside the try, so the content is checked whether or not the throw came.
        EXPECT_EQ(folder.read(kSettingsPath), content);
    }
    std::filesystem::remove(kSettingsPath);
    EXPECT_THROW(WriteReformOption(kReformByCountry), InOutError);
    EXPECT_FALSE(std::filesystem::exists(kSettingsPath));
}

// The rewrite's steps fail in turn: until the new file has replaced the old one, the old one
// is there whole and nothing is left beside it.
TEST(ReformOption, AFailedRewriteLeavesTheOldFileWhole) {
    const test::ScratchFolder folder;
    const std::string before = "1\r\n0\r\n0\r\n1\r\n1.0\r\nDa definire\r\n1.0\r\n1.0\r\n";
    const std::string after = "1\r\n0\r\n0\r\n0\r\n1.0\r\nDa definire\r\n1.0\r\n1.0\r\n";
    // A clean run, with the seam reset, first counts how many steps the rewrite takes; that count
    // bounds the loop below.
    fault_seam::Reset();
    folder.write(kSettingsPath, before);
    WriteReformOption(kReformByCountry);
    const std::int64_t steps = fault_seam::StepsTaken();
    ASSERT_GT(steps, 0);
    for (std::int64_t step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        folder.write(kSettingsPath, before);
        fault_seam::Reset();
        // Resetting before arming makes the step count start again with this write, so the armed
        // step is a step of this rewrite.
        fault_seam::Arm(step, fault_seam::Action::Fail);
        bool failed = false;
        try {
            WriteReformOption(kReformByCountry);
        } catch (const InOutError&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        const std::string left = folder.read(kSettingsPath);
        // Only a failure after the rename (the folder sync) finds the new file in place.
        EXPECT_TRUE(left == before || (step == steps && left == after)) << left;
        // FileSet must hold one entry, the settings file itself, so a failing step leaves no
        // temporary file beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("FileSet"),
                                std::filesystem::directory_iterator{}),
                  1);
    }
    // Disarms the seam so no armed failure reaches a later test.
    fault_seam::Reset();
}

} // namespace
} // namespace exo
