// A user's text taken into Windows-1252: any bytes give lines or a refusal, never a crash.
// Accepted lines are the file's lines, each either its bytes as they are (Windows-1252) or
// the Windows-1252 text of its UTF-8, never a mix of the two; a file that is valid UTF-8 whole
// with only characters Windows-1252 holds, or that has no valid multi-byte sequence, is never
// refused.
#include "FuzzCheck.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/TextImport.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool ValidUtf8(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

bool Ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view content = input;
    const bool marked = content.substr(0, 3) == "\xEF\xBB\xBF";
    if (marked)
        content.remove_prefix(3);
    const std::vector<std::string> given = exo::SplitTextLines(std::string(content));

    bool anyUtf8 = false, anyOther = false;
    for (const std::string& line : given) {
        if (Ascii(line))
            continue;
        (ValidUtf8(line) ? anyUtf8 : anyOther) = true;
    }
    const std::optional<std::string> whole = exo::ExactCp1252FromUtf8(content);

    std::vector<std::string> lines;
    try {
        lines = exo::DecodeUserText(input, "fuzz.txt");
    } catch (const exo::InOutError& error) {
        FUZZ_CHECK(error.fileName() == "fuzz.txt");
        FUZZ_CHECK(!whole);
        FUZZ_CHECK(anyUtf8 || marked);
        return 0;
    }
    FUZZ_CHECK(lines.size() == given.size());
    FUZZ_CHECK(!(anyOther && (anyUtf8 || marked)));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (anyOther || Ascii(given[n]))
            FUZZ_CHECK(lines[n] == given[n]);
        else
            FUZZ_CHECK(exo::Utf8FromCp1252(lines[n]) == given[n]);
    }
    if (!anyOther)
        FUZZ_CHECK(whole && exo::SplitTextLines(*whole) == lines);
    return 0;
}
