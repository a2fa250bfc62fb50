#pragma once
// The curative principles: the text file Principi.txt turned into the record file
// Principi.sto, both in the program folder.
#include "platform/RecordLayout.h"
#include "platform/ShortString.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace exo {

inline constexpr const char* kPrinciplesSource = "Principi.txt";
inline constexpr const char* kPrinciplesFile = "Principi.sto";
inline constexpr std::size_t kPrincipleCount = 15;

// Principi.sto: 15 records, one principle each, its five lines in capitals.
//
//   offset  bytes  field     capacity
//        0    205  Lines[5]  40 each (41 bytes a line)
//      205         (end)
struct PrincipleRecord {
    static constexpr std::size_t kSize = 205;
    std::array<ShortString<40>, 5> Lines;

    using Layout = RecordLayout<field::Texts<&PrincipleRecord::Lines>>;
    static_assert(Layout::kSize == kSize);
    void encode(char* out) const { Layout::encode(*this, out); }
    static PrincipleRecord decode(const char* in) { return Layout::decode<PrincipleRecord>(in); }
};

// The 15 records of the lines of Principi.txt: five lines a record, in reading order, each
// in capitals (a-z) and cut to 40 characters; lines missing at the end read as empty.
std::vector<PrincipleRecord> PrinciplesFromText(const std::vector<std::string>& lines);
// "Genera archivio": reads Principi.txt as a user's text (platform/TextImport.h: Windows-1252
// or UTF-8) and replaces Principi.sto whole. Raises InOutError when Principi.txt is missing
// or refused; Principi.sto is then left as it was.
std::vector<PrincipleRecord> WritePrinciples();

} // namespace exo
