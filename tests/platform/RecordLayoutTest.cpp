#include "platform/RecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace exo {
namespace {

// Every kind of field, gaps between numbers, and a number as the very last bytes.
struct Sample {
    ShortString<5> Name;
    long double Big = 0;
    double Small = 0;
    std::array<ShortString<2>, 3> Marks;
    std::int32_t Code = 0;

    using Layout = RecordLayout<field::Text<&Sample::Name>,    //  0, 6
                                field::Gap<3>,                 //  6, 3
                                field::Extended<&Sample::Big>, //  9, 10
                                field::Double<&Sample::Small>, // 19, 8
                                field::Texts<&Sample::Marks>,  // 27, 9
                                field::Gap<1>,                 // 36, 1
                                field::Int32<&Sample::Code>>;  // 37, 4
    static constexpr std::size_t kSize = 41;
    static_assert(Layout::kSize == kSize);
};

static_assert(field::Text<&Sample::Name>::kWidth == 6, "the length byte and five characters");
static_assert(field::Texts<&Sample::Marks>::kWidth == 9, "three texts of three bytes");

std::string Encoded(const Sample& s) {
    std::string bytes(Sample::kSize, '#');
    Sample::Layout::encode(s, bytes.data());
    return bytes;
}

TEST(RecordLayout, EncodeWritesEveryByteAtTheSummedOffsets) {
    Sample s;
    s.Name = "abc";
    s.Big = 1.0L;
    s.Small = -2.0;
    s.Marks = {ShortString<2>("x"), ShortString<2>(""), ShortString<2>("yz")};
    s.Code = 0x01020304;
    // One byte past the record must stay as it was.
    std::string bytes(Sample::kSize + 1, '#');
    Sample::Layout::encode(s, bytes.data());
    const std::string expected = std::string("\x03"
                                             "abc\0\0",
                                             6) +                                // name
                                 std::string(3, '\0') +                          // gap
                                 std::string("\0\0\0\0\0\0\0\x80\xff\x3f", 10) + // 1.0 extended
                                 std::string("\0\0\0\0\0\0\0\xc0", 8) +          // -2.0 double
                                 std::string("\x01x\0"
                                             "\0\0\0"
                                             "\x02yz",
                                             9) +       // marks
                                 std::string(1, '\0') + // gap
                                 std::string("\x04\x03\x02\x01", 4) +
                                 "#"; // code, then untouched
    EXPECT_EQ(bytes, expected);
}

TEST(RecordLayout, DecodeIgnoresTheGaps) {
    Sample s;
    s.Name = "q";
    s.Big = 3.5L;
    s.Code = -7;
    std::string bytes = Encoded(s);
    for (std::size_t at : {6u, 7u, 8u, 36u})
        bytes[at] = '\xff';
    const Sample back = Sample::Layout::decode<Sample>(bytes.data());
    EXPECT_EQ(back.Name, "q");
    EXPECT_EQ(back.Big, 3.5L);
    EXPECT_EQ(back.Code, -7);
    EXPECT_EQ(Encoded(back), Encoded(s)) << "the gaps come back as zeros";
}

struct RoundTrip {
    const char* what;
    Sample value;
};

Sample Make(std::string_view name, long double big, double small,
            std::array<std::string_view, 3> marks, std::int32_t code) {
    Sample s;
    s.Name = name;
    s.Big = big;
    s.Small = small;
    for (std::size_t i = 0; i < marks.size(); ++i)
        s.Marks[i] = marks[i];
    s.Code = code;
    return s;
}

TEST(RecordLayout, EveryFieldKindRoundTrips) {
    const std::vector<RoundTrip> table = {
        {"all empty", Make("", 0, 0, {"", "", ""}, 0)},
        {"full texts with high bytes",
         Make("\xe9\xe8\xff\x01z", 1, 1, {"ab", "\xf1\xf1", "zz"}, 1)},
        // A third needs the extended real's 64-bit mantissa; a double would lose it.
        {"extended precision", Make("x", 1.0L / 3.0L, 1.0 / 3.0, {"a", "", ""}, 12345)},
        {"extended range beyond a double", Make("x", -1.0e4000L, -1.0e300, {"", "b", ""}, -1)},
        {"smallest values", Make("x", std::numeric_limits<long double>::min(),
                                 std::numeric_limits<double>::denorm_min(), {"", "", "c"},
                                 std::numeric_limits<std::int32_t>::min())},
        {"largest int32",
         Make("x", 2, -0.5, {"", "", ""}, std::numeric_limits<std::int32_t>::max())},
    };
    for (const RoundTrip& row : table) {
        SCOPED_TRACE(row.what);
        const Sample back = Sample::Layout::decode<Sample>(Encoded(row.value).data());
        EXPECT_EQ(back.Name, row.value.Name);
        EXPECT_EQ(back.Big, row.value.Big);
        EXPECT_EQ(back.Small, row.value.Small);
        EXPECT_EQ(back.Marks, row.value.Marks);
        EXPECT_EQ(back.Code, row.value.Code);
    }
}

} // namespace
} // namespace exo
