// Pieces of texts: characters counted from 1 and blanks taken off.
#include "platform/TextPieces.h"

#include <gtest/gtest.h>

namespace exo {
namespace {

TEST(TextPieces, CharactersCountFromOneAndStopAtTheEnd) {
    struct Case {
        const char* text;
        std::size_t from;
        std::size_t count;
        const char* piece;
    };
    for (const Case& c : {Case{"198001011200+1", 1, 4, "1980"}, Case{"198001011200+1", 13, 5, "+1"},
                          Case{"abc", 3, 1, "c"}, Case{"abc", 4, 1, ""}, Case{"abc", 0, 2, ""},
                          Case{"", 1, 1, ""}, Case{"abc", 2, 0, ""}}) {
        EXPECT_EQ(Characters(c.text, c.from, c.count), c.piece) << c.text << " " << c.from;
    }
}

TEST(TextPieces, BlanksComeOffTheEnds) {
    EXPECT_EQ(TrimBlanks("  -5,5  "), "-5,5");
    EXPECT_EQ(TrimBlanks("    "), "");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(TrimBlanks("\ta "), "\ta"); // only blanks
    EXPECT_EQ(WithoutTrailingBlanks("  ROSSI   "), "  ROSSI");
    EXPECT_EQ(WithoutTrailingBlanks("   "), "");
}

} // namespace
} // namespace exo
