#pragma once
// Pieces of a text as the program cuts them: characters counted from 1, as the stored
// fields number them, and blanks taken off.
#include <cstddef>
#include <string>
#include <string_view>

namespace exo {

// Characters from … from + count − 1 of the text (the first is 1), as far as the text
// reaches; empty when `from` is 0 or past the end.
std::string Characters(std::string_view text, std::size_t from, std::size_t count);

// The text without blanks at either end.
std::string TrimBlanks(std::string_view text);

// The text without blanks at its end.
std::string WithoutTrailingBlanks(std::string_view text);

} // namespace exo
