#include "platform/TextImport.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <optional>

namespace exo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class LineKind { Ascii, Utf8, Cp1252 };

const char* EncodingName(LineKind kind) {
    return kind == LineKind::Utf8 ? "UTF-8" : "Windows-1252";
}

LineKind KindOf(std::string_view line) {
    LineKind kind = LineKind::Ascii;
    std::size_t i = 0;
    while (i < line.size()) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        if (!NextUtf8(line, i, codePoint))
            return LineKind::Cp1252;
        kind = LineKind::Utf8;
    }
    return kind;
}

std::string AtLine(std::size_t index) {
    return "línea " + std::to_string(index + 1) + ": ";
}

// Rule 6: the first line whose kind is not the file's.
[[noreturn]] void RefuseMixed(const std::string& fileName, const std::vector<LineKind>& kinds,
                              bool marked) {
    std::size_t utf8 = 0, cp1252 = 0;
    std::optional<LineKind> first;
    for (const LineKind kind : kinds) {
        if (kind == LineKind::Ascii)
            continue;
        (kind == LineKind::Utf8 ? utf8 : cp1252) += 1;
        if (!first)
            first = kind;
    }
    LineKind file = utf8 > cp1252 ? LineKind::Utf8 : LineKind::Cp1252;
    if (marked)
        file = LineKind::Utf8;
    else if (utf8 == cp1252)
        file = *first;
    std::size_t odd = 0;
    while (kinds[odd] == LineKind::Ascii || kinds[odd] == file)
        ++odd;
    const std::string rest = marked ? "el archivo en UTF-8 (empieza con la marca de UTF-8)"
                                    : std::string("el resto del archivo en ") + EncodingName(file);
    throw InOutError(fileName, "read",
                     AtLine(odd) + "está en " + EncodingName(kinds[odd]) + " y " + rest +
                         "; guarde el archivo entero en una sola codificación");
}

// Rule 7, for one line.
std::string Cp1252Line(std::string_view line, std::size_t index, const std::string& fileName) {
    std::string bytes;
    bytes.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = i;
        char32_t codePoint = 0;
        NextUtf8(line, i, codePoint); // the line is known to be valid UTF-8
        unsigned char byte = 0;
        if (!Cp1252OfCodePoint(codePoint, byte)) {
            char number[16];
            std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
            throw InOutError(fileName, "read",
                             AtLine(index) + "el carácter «" +
                                 std::string(line.substr(start, i - start)) + "» (" + number +
                                 ") no cabe en Windows-1252");
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

} // namespace

std::vector<std::string> DecodeUserText(std::string_view bytes, const std::string& fileName) {
    const bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked)
        bytes.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> lines = SplitTextLines(std::string(bytes));

    std::vector<LineKind> kinds;
    kinds.reserve(lines.size());
    bool anyUtf8 = false, anyCp1252 = false;
    for (const std::string& line : lines) {
        kinds.push_back(KindOf(line));
        anyUtf8 = anyUtf8 || kinds.back() == LineKind::Utf8;
        anyCp1252 = anyCp1252 || kinds.back() == LineKind::Cp1252;
    }
    if (anyCp1252 && (anyUtf8 || marked))
        RefuseMixed(fileName, kinds, marked);
    if (!anyUtf8)
        return lines; // Windows-1252 or ASCII: the bytes are the program's already
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (kinds[n] == LineKind::Utf8)
            lines[n] = Cp1252Line(lines[n], n, fileName);
    }
    return lines;
}

std::vector<std::string> ReadUserTextLines(const std::string& name) {
    const std::string path = ResolveProgramPath(name);
    return DecodeUserText(ReadFileBytes(path), path);
}

} // namespace exo
