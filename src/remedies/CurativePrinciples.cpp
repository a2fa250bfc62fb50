#include "remedies/CurativePrinciples.h"

#include "astro/TextHelpers.h"
#include "platform/TextFile.h"
#include "remedies/RecordAccess.h"

namespace exo {

std::vector<PrincipleRecord> PrinciplesFromText(const std::vector<std::string>& lines) {
    std::vector<PrincipleRecord> records(kPrincipleCount);
    std::size_t next = 0;
    for (PrincipleRecord& record : records) {
        for (ShortString<40>& line : record.Lines) {
            if (next < lines.size())
                line = UpperAscii(lines[next]);
            ++next;
        }
    }
    return records;
}

std::vector<PrincipleRecord> WritePrinciples() {
    std::vector<PrincipleRecord> records = PrinciplesFromText(ReadTextLines(kPrinciplesSource));
    WriteAllRecords(kPrinciplesFile, records);
    return records;
}

} // namespace exo
