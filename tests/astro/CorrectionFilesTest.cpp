/*
 * Checks the correction tables read from binary files under FilePosi. DSEL.rnd is a daily Moon
 * table of 16-bit records, NOJLNE.rnd a daily apogee table of 32-bit records, and DPR1.rnd a
 * planet table of 32-byte records five days apart whose instant is a six-byte real. The helpers
 * build these files little-endian in a scratch folder. Each read turns a Julian day into a record
 * number, fetches the two records around it and interpolates linearly between them. The fixture
 * calls ForgetCorrectionFiles before and after each test so no table opened in one test is seen by
 * the next.
 */
#include "astro/CorrectionFiles.h"

#include "TestFolder.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace exo {
namespace {

// Writes each value as two bytes, low byte first. Negative values go through the unsigned cast as
// two's complement, so -4 becomes 0xFFFC and is written as FC then FF.
std::string Int16Records(const std::vector<std::int16_t>& values) {
    std::string bytes;
    for (std::int16_t v : values) {
        const auto u = static_cast<std::uint16_t>(v);
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// Starts with leadingZeros zero records so the first given value sits at that record number, then
// writes four bytes per value, low byte first.
std::string Int32Records(std::size_t leadingZeros, const std::vector<std::int32_t>& values) {
    std::string bytes(leadingZeros * 4, '\0');
    for (std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Shared by the file tests. Forgetting the tables on both sides keeps each test's files separate
// from the others.
class CorrectionFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { ForgetCorrectionFiles(); }
    void TearDown() override { ForgetCorrectionFiles(); }
    test::ScratchFolder folder;
};

// Decoding the known bytes must give the value back exactly. A value too large for six bytes makes
// EncodeReal48 throw std::range_error.
TEST(Real48Test, KnownBytesAndRoundTrip) {
    struct Case {
        long double value;
        std::array<unsigned char, 6> bytes;
    };
    const Case cases[] = {
        {0.0L, {0, 0, 0, 0, 0, 0}},
        {1.0L, {0x81, 0, 0, 0, 0, 0}},
        {-2.5L, {0x82, 0, 0, 0, 0, 0xA0}},
        {0.75L, {0x80, 0, 0, 0, 0, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(EncodeReal48(c.value), c.bytes);
        EXPECT_EQ(DecodeReal48(c.bytes.data()), c.value);
    }
    // Record instants of the planet table are whole and half days: held exactly.
    for (long double jd : {1721409.0L, 2415020.5L, 2499373.5L, 2451545.0L}) {
        const auto bytes = EncodeReal48(jd);
        EXPECT_EQ(DecodeReal48(bytes.data()), jd);
    }
    EXPECT_THROW(EncodeReal48(1e300L), std::range_error);
}

// In a 32-byte record the instant comes first, then field 1 at byte 6 and field 2 at byte 7, one
// signed byte each. Byte 13 is left zero, field 8 fills bytes 14 and 15 low byte first, and field
// 9 sits at byte 16.
TEST(PlanetRecordTest, FieldsSitAtTheirOffsets) {
    PlanetRecord record;
    record.julianDay = 1721409.0L + 5 * 7;
    for (int field = 1; field <= kPlanetFields; ++field)
        record.field[field] = field * (field % 2 ? 1 : -1);
    record.field[8] = -300;  // Pluto's longitude needs two bytes
    record.field[17] = 1000; // and its latitude
    record.field[1] = 500;   // too large for one byte: held at the limit
    const std::string bytes = EncodePlanetRecord(record);
    ASSERT_EQ(bytes.size(), 32u);
    // 500 is stored as 127, the largest signed byte.
    EXPECT_EQ(static_cast<signed char>(bytes[6]), 127);
    EXPECT_EQ(static_cast<signed char>(bytes[7]), -2);
    EXPECT_EQ(static_cast<unsigned char>(bytes[14]) | (static_cast<unsigned char>(bytes[15]) << 8),
              0x10000 - 300);
    EXPECT_EQ(static_cast<signed char>(bytes[16]), 9);
    EXPECT_EQ(bytes[13], '\0');
    const PlanetRecord back = DecodePlanetRecord(bytes.data());
    EXPECT_EQ(back.julianDay, record.julianDay);
    EXPECT_EQ(back.field[8], -300);
    EXPECT_EQ(back.field[17], 1000);
    EXPECT_EQ(back.field[10], -10);
}

// The Moon record is jd − 1721421 rounded. 2341972.5 gives 620551.5, which rounds to the even
// 620552. The planet record is (jd − 1721409) / 5 cut down, so 1721413.9 gives 0.98 and record 0.
// The apogee record is the Moon record minus 620552.
TEST(RecordNumberTest, RecordsOfTheThreeTables) {
    struct Case {
        long double jd;
        std::int64_t moon, planet, apogee;
    };
    // Daily tables round to the nearest record (halves to even); the planet table truncates.
    const Case cases[] = {
        {1721420.5L, 0, 2, -620552},      {1721421.4L, 0, 2, -620552},
        {1721421.6L, 1, 2, -620551},      {1721414.0L, -7, 1, -620559},
        {1721413.9L, -7, 0, -620559},     {2341972.5L, 620552, 124112, 0},
        {2341973.49L, 620552, 124112, 0}, {2341973.51L, 620553, 124112, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.jd));
        EXPECT_EQ(MoonRecordOf(c.jd), c.moon);
        EXPECT_EQ(PlanetRecordOf(c.jd), c.planet);
        EXPECT_EQ(ApogeeRecordOf(c.jd), c.apogee);
    }
}

// Record n holds the day 1721420.5 + n, so 1721421.75 gives 10 + 0.25 × 10 = 12.5. The wrap is
// applied after interpolating. Halfway between 20 and 21602 gives 10811, unchanged, while 21602
// itself comes back as 2 and halfway between 21602 and 21610 gives 21606, which comes back as 6.
TEST_F(CorrectionFilesTest, MoonTableInterpolatesBetweenDays) {
    folder.write("FilePosi/DSEL.rnd", Int16Records({0, 10, 20, 21602, 21610, -4}));
    struct Case {
        long double jd;
        long double arcseconds;
    };
    const Case cases[] = {
        {1721421.5L, 10},    {1721421.75L, 12.5}, {1721422.5L, 20},
        {1721423.0L, 10811}, {1721423.5L, 2}, // 21602 is above 21600, so it wraps
        {1721424.0L, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.jd));
        EXPECT_NEAR(ReadMoonCorrection(c.jd), c.arcseconds, 1e-9);
    }
}

// t is the instant of the first nonzero record. Half a day later lies halfway between -100000 and
// 100000, giving 0. At t + 1.25 the value is a quarter of the way from 100000 to 7.
TEST_F(CorrectionFilesTest, ApogeeTableInterpolatesBetweenDays) {
    const std::size_t n = static_cast<std::size_t>(ApogeeRecordOf(kApogeeCorrectionFrom));
    folder.write("FilePosi/NOJLNE.rnd", Int32Records(n, {-100000, 100000, 7}));
    const long double t = static_cast<long double>(n) + kApogeeTableStart;
    EXPECT_NEAR(ReadApogeeCorrection(t), -100000, 1e-6);
    EXPECT_NEAR(ReadApogeeCorrection(t + 0.5L), 0, 1e-6);
    EXPECT_NEAR(ReadApogeeCorrection(t + 1.25L), 100000 - 0.25L * 99993, 1e-6);
}

// The reader interpolates using the stored instants, which are five days apart. At start + 6 it
// goes a fifth of the way from 10 to 20, giving 12. Field 8 at start + 12.5 is halfway between
// -600 and -900, giving -750. Field 0 is out of range.
TEST_F(CorrectionFilesTest, PlanetTableUsesTheStoredInstant) {
    std::string bytes;
    for (int n = 0; n < 4; ++n) {
        PlanetRecord record;
        record.julianDay = kPlanetTableStart + 5 * n;
        record.field[1] = 10 * n;
        record.field[8] = -300 * n;
        bytes += EncodePlanetRecord(record);
    }
    folder.write("FilePosi/DPR1.rnd", bytes);
    EXPECT_NEAR(ReadPlanetCorrection(1, kPlanetTableStart + 5), 10, 1e-9);
    EXPECT_NEAR(ReadPlanetCorrection(1, kPlanetTableStart + 6), 12, 1e-9);
    EXPECT_NEAR(ReadPlanetCorrection(8, kPlanetTableStart + 12.5L), -750, 1e-9);
    EXPECT_THROW(ReadPlanetCorrection(0, kPlanetTableStart), std::out_of_range);
}

// A two-record table covers 1721420.7, which uses records 0 and 1, but not 1721421.7. The error
// carries the table's file name so it can be reported.
TEST_F(CorrectionFilesTest, MissingOrShortTablesRaiseTheFileError) {
    EXPECT_THROW(ReadMoonCorrection(1721421.5L), InOutError);
    folder.write("FilePosi/DSEL.rnd", Int16Records({0, 10}));
    EXPECT_NO_THROW(ReadMoonCorrection(1721420.7L));
    try {
        ReadMoonCorrection(1721421.7L); // needs record 2
        FAIL() << "a short table was read";
    } catch (const InOutError& error) {
        EXPECT_NE(error.fileName().find("DSEL.rnd"), std::string::npos);
    }
    EXPECT_THROW(ReadApogeeCorrection(kApogeeCorrectionFrom), InOutError);
    EXPECT_THROW(ReadPlanetCorrection(1, kPlanetCorrectionFrom), InOutError);
}

// Replacing or deleting the file between reads is seen at once, with no call to
// ForgetCorrectionFiles, so no stale copy of the table is served.
TEST_F(CorrectionFilesTest, ReplacedTableIsReadAfresh) {
    folder.write("FilePosi/DSEL.rnd", Int16Records({0, 10, 20}));
    EXPECT_NEAR(ReadMoonCorrection(1721421.5L), 10, 1e-9);
    folder.write("FilePosi/DSEL.rnd", Int16Records({0, -30, 20, 40}));
    EXPECT_NEAR(ReadMoonCorrection(1721421.5L), -30, 1e-9);
    std::filesystem::remove(folder.path() / "FilePosi/DSEL.rnd");
    EXPECT_THROW(ReadMoonCorrection(1721421.5L), InOutError);
}

// The folder and file are found even though their letter case differs from the names the reader
// asks for.
TEST_F(CorrectionFilesTest, FolderNamesAreFoundWithoutRegardToCase) {
    folder.write("filepoSI/dsel.RND", Int16Records({0, 10, 20}));
    EXPECT_NEAR(ReadMoonCorrection(1721421.5L), 10, 1e-9);
}

} // namespace
} // namespace exo
