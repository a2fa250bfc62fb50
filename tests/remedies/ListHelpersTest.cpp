#include "remedies/ListHelpers.h"

#include <gtest/gtest.h>

namespace exo {
namespace {

TEST(SplitEntry, HeadBeforeTheFirstStarAndTheRestWithoutStars) {
    struct Case {
        const char* entry;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        {"Ajo**Tos seca", "Ajo", "Tos seca"},
        {"Tos seca**Ajo", "Tos seca", "Ajo"},
        {"a*b*c**d", "a", "bcd"},
        {"Ajo", "Ajo", ""},
        {"**Tos", "", "Tos"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const EntryParts parts = SplitEntry(c.entry);
        EXPECT_EQ(parts.head, c.head) << c.entry;
        EXPECT_EQ(parts.tail, c.tail) << c.entry;
    }
}

// A bisection of exactly 100 steps on the first characters: it lands where the typed text
// would stand, on a matching entry but not necessarily the first one, and the variant that
// starts below the last entry never reaches it.
TEST(PrefixSeek, LandsWhereTheTypedTextWouldStandInBothVariants) {
    const std::vector<std::string> list{"ABETO", "AJO", "MALVA", "ROSA", "SALVIA"};
    struct Case {
        const char* typed;
        std::size_t base;
        std::size_t lastTop;
    };
    const Case cases[] = {
        {"M", 2, 2},   {"R", 3, 3},  {"A", 1, 1}, {"AB", 0, 0},
        {"Z", 4, 3},   {"", 2, 2},   {"0", 0, 0}, {"SALVIA Y MAS", 4, 3},
        {"AJO", 1, 1}, {"MB", 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrefixSeek(list, c.typed, SeekVariant::Base), c.base) << c.typed;
        EXPECT_EQ(PrefixSeek(list, c.typed, SeekVariant::LastTop), c.lastTop) << c.typed;
    }
    EXPECT_EQ(PrefixSeek({}, "A"), std::nullopt);
    // Typed in capitals into names of mixed case, sorted without regard to case.
    const std::vector<std::string> names{"Glycyrrhiza", "Hamamelis", "Hypericum", "Melissa"};
    for (const SeekVariant variant : {SeekVariant::Base, SeekVariant::LastTop}) {
        EXPECT_EQ(PrefixSeek(names, "HYP", variant), 2u);
        EXPECT_EQ(PrefixSeek(names, "HA", variant), 1u);
        EXPECT_EQ(PrefixSeek(names, "GLY", variant), 0u);
    }
    EXPECT_EQ(PrefixSeek({"AJO"}, "Z", SeekVariant::LastTop), 0u);
    EXPECT_EQ(PrefixSeek({"AJO"}, "Z", SeekVariant::Base), 0u);
}

} // namespace
TEST(MemoLineBreaks, StoredAsCrLfShownAsLf) {
    const struct {
        std::string shown, stored;
    } stored[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {"a\rb", "a\rb"},
        {"", ""},
    };
    for (const auto& c : stored)
        EXPECT_EQ(StoredLineBreaks(c.shown), c.stored) << c.shown;
    EXPECT_EQ(ShownLineBreaks("a\r\nb\rc\nd"), "a\nb\nc\nd");
    const std::string text = "uno\r\ndos\r\n\r\ntres";
    EXPECT_EQ(StoredLineBreaks(ShownLineBreaks(text)), text);
}

} // namespace exo
