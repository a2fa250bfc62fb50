#include "platform/TextPieces.h"

namespace exo {

std::string Characters(std::string_view text, std::size_t from, std::size_t count) {
    if (from < 1 || from > text.size())
        return {};
    return std::string(text.substr(from - 1, count));
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string WithoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

} // namespace exo
