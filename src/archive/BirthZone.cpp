/*
 * Loads one zone's run of period records into memory and also writes them as a working copy in the
 * program folder, named after the zone. The copy's lifetime follows the ZoneWorkingCopy object:
 * the constructor writes it and the destructor deletes it. For the Italian source the run starts
 * at record 0 of the zone's own file; otherwise the index gives its first record in the shared
 * database. Every record handed out by read has its start day checked, and its offset too unless
 * it is a "GREG" or "RICH" record.
 */
#include "archive/BirthZone.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FileDescriptor.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"
#include "platform/TextPieces.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exo {

namespace {

// Start days beyond this are no dates the calendar helpers can write.
constexpr long double kLargestStartDay = 1e8L;
// No clock in the world is a day away from universal time.
constexpr double kLargestOffset = 24;

[[noreturn]] void DamagedZone(const std::string& file, const std::string& zoneName,
                              const std::string& detail) {
    throw InOutError(Utf8FromCp1252(file), "read",
                     "zone " + Utf8FromCp1252(zoneName) + ": " + detail);
}

[[noreturn]] void FileFailure(const std::string& path, const std::string& operation,
                              const std::string& detail) {
    throw InOutError(path, operation, detail);
}

// The zone's records of a period file from record `first` up to, not including, a "****"
// record or the end of the file, read in blocks. A size that is no whole number of records
// marks a damaged file.
std::string ReadZoneRun(const std::string& name, std::int64_t first) {
    constexpr std::size_t kSize = ZonePeriodRecord::kSize;
    // Reads 256 records per pread, so a long database costs few calls.
    constexpr std::size_t kBlock = 256 * kSize;
    const std::string path = ResolveProgramPath(name);
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        FileFailure(path, "open", ErrorNumberText(errno));
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        FileFailure(path, "size", ErrorNumberText(errno));
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size % kSize != 0)
        FileFailure(path, "size",
                    "the size " + std::to_string(size) + " is not a multiple of the record size " +
                        std::to_string(kSize));
    std::string run;
    std::string block(kBlock, '\0');
    // A `first` at or past the end of the file skips the loop and yields an empty run, which the
    // caller sees as a zone with no records.
    for (std::uint64_t at = static_cast<std::uint64_t>(first) * kSize; at < size;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - at));
        const ssize_t got = ::pread(file.get(), block.data(), want, static_cast<off_t>(at));
        // An interrupted read is retried at the same offset.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            FileFailure(path, "read",
                        got < 0 ? ErrorNumberText(errno) : "el archivo termina antes de tiempo");
        // Only whole records are consumed; a partial tail is read again next pass because `at`
        // advances by `whole` alone. If not even one record came back, that is treated as damage
        // rather than looping forever.
        const std::size_t whole = static_cast<std::size_t>(got) / kSize * kSize;
        if (whole == 0)
            FileFailure(path, "read", "a record cut short");
        for (std::size_t r = 0; r < whole; r += kSize) {
            // The "****" marker ends the zone and is left out of the run.
            if (ZonePeriodRecord::decode(block.data() + r).Type == "****")
                return run;
            run.append(block, r, kSize);
        }
        at += whole;
    }
    return run;
}

// Creates the file anew with exactly these bytes.
void WriteWholeFile(const std::string& name, const std::string& bytes) {
    ReplaceFileBytes(ResolveProgramPath(name), bytes, "write");
}

} // namespace

// The first index line whose first 12 characters equal the zone name wins. Its record number sits
// in columns 15 to 20 and must be a non-negative integer, otherwise the index counts as damaged.
std::int64_t ZoneStartRecord(const std::string& zoneName) {
    const std::vector<std::string> lines = ReadTextLines(kZoneIndexName);
    for (const std::string& line : lines) {
        if (line.size() < 12 || line.compare(0, 12, zoneName) != 0)
            continue;
        std::int32_t start = -1;
        if (line.size() < 15 || !ParseInteger(TrimBlanks(line.substr(14, 6)), start) || start < 0)
            DamagedZone(kZoneIndexName, zoneName,
                        "the index line gives no record number: \"" + Utf8FromCp1252(line) + "\"");
        return start;
    }
    DamagedZone(kZoneIndexName, zoneName, "the zone is not listed in the index");
}

std::string ZoneSourceName(LocalitySource source, const std::string& zoneName) {
    // Italian zones each have their own file under Calendar; other sources share one database
    // file.
    return source == LocalitySource::Italian ? "Calendar\\" + zoneName : kZoneDatabaseName;
}

std::string ContinuationZoneName(const ZonePeriodRecord& record, const std::string& file) {
    // The start value is rounded and must fit in 8 digits; it is then zero-padded, so 392 gives
    // "00000392.CAL".
    const long double number = std::nearbyint(record.StartValue);
    if (!std::isfinite(number) || number < 0 || number > 99999999)
        throw InOutError(Utf8FromCp1252(file), "read",
                         "a \"RICH\" record names no zone (start value " +
                             GeneralText(record.StartValue, '.') + ")");
    std::string digits = std::to_string(static_cast<std::int64_t>(number));
    digits.insert(0, 8 - digits.size(), '0');
    return digits + ".CAL";
}

ZoneWorkingCopy::ZoneWorkingCopy(LocalitySource source, const std::string& zoneName)
    : zoneName_(zoneName), sourceName_(ZoneSourceName(source, zoneName)) {
    const std::int64_t first = source == LocalitySource::Italian ? 0 : ZoneStartRecord(zoneName);
    records_ = ReadZoneRun(sourceName_, first);
    // If writing fails, the partly written copy is removed here, because a constructor that throws
    // never runs the destructor.
    try {
        WriteWholeFile(zoneName_, records_);
    } catch (...) {
        remove();
        throw;
    }
}

ZoneWorkingCopy::~ZoneWorkingCopy() {
    remove();
}

void ZoneWorkingCopy::remove() noexcept {
    // Errors are swallowed so that the destructor, which calls this, never throws.
    try {
        DeleteFile(zoneName_);
    } catch (...) {
        // A copy left behind is replaced by the next computation of the zone.
    }
}

std::int64_t ZoneWorkingCopy::count() const {
    return static_cast<std::int64_t>(records_.size() / ZonePeriodRecord::kSize);
}

ZonePeriodRecord ZoneWorkingCopy::read(std::int64_t n) const {
    // n counts records within the zone's run, not within the source file.
    if (n < 0 || n >= count())
        throw InOutError(ResolveProgramPath(zoneName_), "read",
                         "record " + std::to_string(n) + " of " + std::to_string(count()));
    const ZonePeriodRecord record = ZonePeriodRecord::decode(
        records_.data() + static_cast<std::size_t>(n) * ZonePeriodRecord::kSize);
    const std::string where = "record " + std::to_string(n) + " of the zone";
    if (!std::isfinite(record.StartValue) || std::fabs(record.startDay()) > kLargestStartDay)
        DamagedZone(sourceName_, zoneName_, where + " has no usable start value");
    const bool period = !(record.Type == "GREG") && !(record.Type == "RICH");
    if (period && !(std::fabs(record.Offset) <= kLargestOffset)) // also NaN
        DamagedZone(sourceName_, zoneName_, where + " has no usable offset");
    return record;
}

} // namespace exo
