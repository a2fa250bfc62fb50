#include "MessageFile.h"

#include "platform/Cp1252.h"
#include "platform/SafeFiles.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace exo {
namespace {

namespace fs = std::filesystem;

// The lines of the source as the window's reader takes them: ended by LF or CR LF, a final
// ending adding no line.
std::vector<std::string_view> SourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The length of the UTF-8 sequence that begins with `lead`, 0 for a byte no sequence begins
// with.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Why a line that has no exact Windows-1252 text cannot have one: the first character that
// Windows-1252 lacks, or malformed UTF-8.
std::string BadCharacterReason(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || at + length > line.size())
            return "malformed UTF-8";
        const std::string_view piece = line.substr(at, length);
        if (!ExactCp1252FromUtf8(piece)) {
            char32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(piece[k]);
                if ((next & 0xC0) != 0x80)
                    return "malformed UTF-8";
                codePoint = (codePoint << 6) | (next & 0x3F);
            }
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
            return "character " + std::string(name) + " (" + std::string(piece) +
                   ") is not in Windows-1252";
        }
        at += length;
    }
    return "malformed UTF-8";
}

bool IsControlByte(unsigned char byte) {
    // Below the blank, DEL, and the five bytes Windows-1252 leaves undefined.
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
           byte == 0x90 || byte == 0x9D;
}

// The section number a marker line is written with ("# 12 Antiscios"), or nothing.
std::optional<int> MarkerNumber(std::string_view marker) {
    std::size_t at = 1;
    while (at < marker.size() && marker[at] == ' ')
        ++at;
    int number = 0;
    std::size_t digits = 0;
    while (at < marker.size() && marker[at] >= '0' && marker[at] <= '9' && digits < 4) {
        number = number * 10 + (marker[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || (at < marker.size() && marker[at] != ' '))
        return std::nullopt;
    return number;
}

class Refusal {
  public:
    explicit Refusal(const std::string& source) : source_(source) {}
    [[noreturn]] void at(std::size_t line, const std::string& reason) const {
        throw MessageSourceError(source_ + ":" + std::to_string(line) + ": " + reason);
    }

  private:
    const std::string& source_;
};

} // namespace

std::string ComposeMessageFile(std::string_view utf8, const std::string& sourceName) {
    const Refusal refuse(sourceName);
    const std::vector<std::string_view> lines = SourceLines(utf8);
    std::string out;
    int sections = 0;
    std::size_t markerLine = 0; // the line of the marker of the open section
    bool sectionHasText = false;
    const auto closeSection = [&] {
        if (sections > 0 && !sectionHasText)
            refuse.at(markerLine, "section " + std::to_string(sections) + " has no text");
    };

    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::size_t number = index + 1;
        const std::string_view line = lines[index];
        if (!line.empty() && line.front() == '#') {
            closeSection();
            ++sections;
            if (sections > kMessageSections)
                refuse.at(number, "section " + std::to_string(sections) +
                                      " is one too many: the window shows " +
                                      std::to_string(kMessageSections));
            const std::optional<int> written = MarkerNumber(line);
            if (!written)
                refuse.at(number, "marker without its number " + std::to_string(sections) +
                                      " (\"# " + std::to_string(sections) + " title\")");
            if (*written != sections)
                refuse.at(number, "marker numbered " + std::to_string(*written) +
                                      " where section " + std::to_string(sections) + " begins");
            markerLine = number;
            sectionHasText = false;
        } else {
            if (sections == 0)
                refuse.at(number, "text before the first section marker is never shown");
            if (line.find('#') != std::string_view::npos)
                refuse.at(number, "\"#\" in a text line would open a new section");
            if (line.find_first_not_of(' ') != std::string_view::npos)
                sectionHasText = true;
        }
        const std::optional<std::string> bytes = ExactCp1252FromUtf8(line);
        if (!bytes)
            refuse.at(number, BadCharacterReason(line));
        for (const char byte : *bytes) {
            if (IsControlByte(static_cast<unsigned char>(byte))) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(byte));
                refuse.at(number, "control character " + std::string(code));
            }
        }
        if (bytes->size() > kMessageLineWidth)
            refuse.at(number, std::to_string(bytes->size()) + " characters: the memo shows " +
                                  std::to_string(kMessageLineWidth));
        if (!bytes->empty() && bytes->back() == ' ')
            refuse.at(number, "the line ends with a blank: the memo centres its lines");
        out += *bytes;
        out += "\r\n";
    }
    closeSection();
    if (sections < kMessageSections)
        refuse.at(lines.empty() ? 1 : lines.size(),
                  "the file ends after " + std::to_string(sections) +
                      " sections: the window reads " + std::to_string(kMessageSections));
    return out;
}

void InstallMessageFile(const std::string& sourcePath, const std::string& programFolder) {
    const std::string bytes = ComposeMessageFile(ReadFileBytes(sourcePath), sourcePath);
    const fs::path folder = fs::path(programFolder) / "Appoggio";
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path())
        missing.push_back(at);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        CreateFolder(it->string());
    ReplaceFileBytes((folder / "Messaggi.txt").string(), bytes, "install");
}

} // namespace exo
