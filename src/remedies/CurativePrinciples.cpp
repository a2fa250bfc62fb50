#include "remedies/CurativePrinciples.h"

#include "astro/TextHelpers.h"
#include "platform/FolderLock.h"
#include "platform/TextImport.h"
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
    const FolderLock owned; // from the source read to the last file written
    std::vector<PrincipleRecord> records = PrinciplesFromText(ReadUserTextLines(kPrinciplesSource));
    WriteAllRecords(kPrinciplesFile, records);
    return records;
}

} // namespace exo
