/*
 * Maps the binary correction tables read-only, linearly interpolates corrections between
 * neighbouring records, and encodes and decodes records of the planet table. Lookups go through
 * TableOf, which reuses a cached mapping per resolved path and maps the file again when its stat
 * identity changes. While a CorrectionFileScope is alive, each table name is checked against the
 * disk at most once, so one computation reads one consistent set of files. FolderCorrections and
 * ZeroCorrections expose the readers or constant zeros behind the CorrectionSource interface.
 */
#include "astro/CorrectionFiles.h"

#include "platform/Errors.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exo {

namespace {

// CheckedTableOf turns the backslashes into slashes and, when that path is not found, resolves the
// original name through ResolveProgramPath.
constexpr const char* kMoonFile = "FilePosi\\DSEL.rnd";
constexpr const char* kPlanetFile = "FilePosi\\DPR1.rnd";
constexpr const char* kApogeeFile = "FilePosi\\NOJLNE.rnd";

// Results above this many units wrap back by it.
constexpr long double kWrapLimit = 21600.0L;

// A read-only mapping of one table, valid while the file on disk is the same file.
class MappedTable {
  public:
    // The size comes from the caller's stat, not from a second one, so sameFile compares against
    // exactly what was mapped.
    MappedTable(const std::string& path, const struct stat& info) : path_(path), info_(info) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw InOutError(path, "abrir", ErrorNumberText(errno));
        // An empty file is not mapped; data_ stays null and every record() call throws, because
        // offset + recordSize exceeds 0.
        size_ = static_cast<std::size_t>(info.st_size);
        if (size_ > 0) {
            void* data = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
            // errno is saved before close, which may change it.
            const int mapError = errno;
            ::close(fd);
            if (data == MAP_FAILED)
                throw InOutError(path, "leer", ErrorNumberText(mapError));
            data_ = static_cast<const unsigned char*>(data);
        } else {
            ::close(fd);
        }
    }
    ~MappedTable() {
        if (data_)
            ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    // Copies are deleted because two of them would unmap the same region twice.
    MappedTable(const MappedTable&) = delete;
    MappedTable& operator=(const MappedTable&) = delete;

    // Device, inode, size and nanosecond modification time must all match; a replaced or rewritten
    // file differs in at least one of them in the usual case, and it is then mapped again.
    bool sameFile(const struct stat& info) const {
        return info.st_dev == info_.st_dev && info.st_ino == info_.st_ino &&
               info.st_size == info_.st_size && info.st_mtim.tv_sec == info_.st_mtim.tv_sec &&
               info.st_mtim.tv_nsec == info_.st_mtim.tv_nsec;
    }

    // The bytes of record n, or an input/output error when the file is too short.
    const unsigned char* record(std::int64_t n, std::size_t recordSize) const {
        // Example: with 2-byte records in a 10-byte file, record 4 ends at byte 10 and is read,
        // while record 5 throws; a negative n throws as well.
        const auto offset = static_cast<std::uint64_t>(n) * recordSize;
        if (n < 0 || offset + recordSize > size_)
            throw InOutError(path_, "leer", "registro " + std::to_string(n) + " fuera del archivo");
        return data_ + offset;
    }

  private:
    std::string path_;
    struct stat info_ {};
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Keyed by the resolved path; unique_ptr keeps each table at a fixed address, which the Checked
// pointers rely on.
std::map<std::string, std::unique_ptr<MappedTable>>& Tables() {
    static std::map<std::string, std::unique_ptr<MappedTable>> tables;
    return tables;
}

// Inside a computation each table is checked against the disk once; the scope number
// tells which computation the last check belonged to (0: none is running).
std::uint64_t gActiveScope = 0;
// gLastScope only grows, so each outermost scope gets a fresh number and no Checked entry from an
// earlier computation matches it.
std::uint64_t gLastScope = 0;
struct Checked {
    std::uint64_t scope = 0;
    const MappedTable* table = nullptr;
};
std::map<std::string, Checked>& CheckedNames() {
    static std::map<std::string, Checked> names;
    return names;
}

const MappedTable& CheckedTableOf(const std::string& name);

// The table named `name`, mapped again when the file changed since the last lookup.
const MappedTable& TableOf(const std::string& name) {
    // Outside any scope, every lookup stats the file.
    if (gActiveScope == 0)
        return CheckedTableOf(name);
    Checked& checked = CheckedNames()[name];
    if (checked.scope != gActiveScope || !checked.table) {
        // Cleared first so that, when CheckedTableOf throws, no pointer from an earlier scope
        // survives, and the unchanged scope number makes the next call retry.
        checked.table = nullptr;
        checked.table = &CheckedTableOf(name);
        checked.scope = gActiveScope;
    }
    return *checked.table;
}

const MappedTable& CheckedTableOf(const std::string& name) {
    // The slash form is tried first and the program path second; the errno reported is the one
    // from the second stat.
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        path = ResolveProgramPath(name);
        if (::stat(path.c_str(), &info) != 0) {
            Tables().erase(path);
            throw InOutError(path, "abrir", ErrorNumberText(errno));
        }
    }
    if (!S_ISREG(info.st_mode))
        throw InOutError(path, "abrir", "no es un archivo");
    // operator[] creates an empty slot, which is filled when it is new or when the file changed.
    auto& slot = Tables()[path];
    if (!slot || !slot->sameFile(info))
        slot = std::make_unique<MappedTable>(path, info);
    return *slot;
}

// Little-endian two's complement: bytes FE FF give −2.
std::int16_t Int16At(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
std::int32_t Int32At(const unsigned char* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Byte offset and width of DPR1 fields 1 … 17.
struct FieldPlace {
    int offset;
    int width;
};
// Entry 0 is unused so that field numbers index the array directly. Bytes 0–5 hold the record's
// Julian Day as a 6-byte real, byte 13 belongs to no field, and fields 8 and 17 are two bytes
// wide.
constexpr FieldPlace kFieldPlaces[kPlanetFields + 1] = {
    {0, 0},  {6, 1},  {7, 1},  {8, 1},  {9, 1},  {10, 1}, {11, 1}, {12, 1}, {14, 2},
    {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 2},
};

int FieldValue(const unsigned char* record, int field) {
    const FieldPlace place = kFieldPlaces[field];
    const unsigned char* p = record + place.offset;
    // One-byte fields are signed.
    return place.width == 2 ? Int16At(p) : static_cast<signed char>(p[0]);
}

long double Wrapped(long double value) {
    // Example: 21700 becomes 100.
    return value > kWrapLimit ? value - kWrapLimit : value;
}

// Daily tables: record n belongs to start + n.
std::int64_t DailyRecordOf(long double jd, long double start) {
    // For jd − start in [n, n+1), the argument lies in [n − 0.5, n + 0.5) and rounds to n. At
    // start + 3.0 the default round-half-even gives record 2, and the interpolation then returns
    // record 3's value.
    return static_cast<std::int64_t>(std::nearbyint(jd - start - 0.5L));
}

class FolderCorrections final : public CorrectionSource {
  public:
    long double moon(long double jd) const override { return ReadMoonCorrection(jd); }
    long double planet(int field, long double jd) const override {
        return ReadPlanetCorrection(field, jd);
    }
    long double apogee(long double jd) const override { return ReadApogeeCorrection(jd); }
};

class ZeroCorrections final : public CorrectionSource {
  public:
    long double moon(long double) const override { return 0; }
    long double planet(int, long double) const override { return 0; }
    long double apogee(long double) const override { return 0; }
};

} // namespace

std::int64_t MoonRecordOf(long double jd) {
    return DailyRecordOf(jd, kMoonTableStart);
}
std::int64_t ApogeeRecordOf(long double jd) {
    return DailyRecordOf(jd, kApogeeTableStart);
}
std::int64_t PlanetRecordOf(long double jd) {
    // The two half days cancel, leaving whole days since kPlanetTableStart, truncated towards
    // zero, divided by the days per record.
    return static_cast<std::int64_t>(std::trunc(jd - (kPlanetTableStart - 0.5L) - 0.5L)) /
           kPlanetRecordDays;
}

// Byte 0 is the exponent with bias 129 (0 means zero), bytes 1–4 and the low 7 bits of byte 5 hold
// a 39-bit fraction after an implicit leading 1, and the top bit of byte 5 is the sign. Example:
// 129,0,0,0,0,0 gives 1.0.
long double DecodeReal48(const unsigned char* b) {
    if (b[0] == 0)
        return 0;
    std::uint64_t mantissa = 0;
    for (int i = 4; i >= 1; --i)
        mantissa = (mantissa << 8) | b[i];
    mantissa |= static_cast<std::uint64_t>(b[5] & 0x7F) << 32;
    const long double magnitude =
        std::ldexp(1.0L + std::ldexp(static_cast<long double>(mantissa), -39), b[0] - 129);
    return (b[5] & 0x80) ? -magnitude : magnitude;
}

std::array<unsigned char, 6> EncodeReal48(long double value) {
    std::array<unsigned char, 6> bytes{};
    if (value == 0)
        return bytes;
    if (!std::isfinite(value))
        throw std::range_error("6-byte real: value is not finite");
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent); // [0.5, 1)
    // frexp gives |value| = f·2^e with f in [0.5, 1), so 2f − 1 is the stored fraction and e − 1
    // the exponent. For 1.0, f = 0.5 and e = 1, which gives mantissa 0 and exponent byte 129.
    auto mantissa = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(2 * fraction - 1, 39)));
    int biased = exponent - 1 + 129;
    if (mantissa >> 39) { // rounded up to the next power of two
        mantissa = 0;
        ++biased;
    }
    // Exponent byte 0 is reserved for zero, so magnitudes too small for byte 1 are rejected rather
    // than flushed.
    if (biased < 1 || biased > 255)
        throw std::range_error("6-byte real: value out of range");
    bytes[0] = static_cast<unsigned char>(biased);
    for (int i = 1; i <= 4; ++i)
        bytes[i] = static_cast<unsigned char>(mantissa >> (8 * (i - 1)));
    bytes[5] = static_cast<unsigned char>((mantissa >> 32) & 0x7F);
    if (value < 0)
        bytes[5] |= 0x80;
    return bytes;
}

// Fields are clamped to the range of their width, not wrapped, and bytes that no field covers stay
// zero.
std::string EncodePlanetRecord(const PlanetRecord& record) {
    std::string bytes(kPlanetRecordSize, '\0');
    const auto real = EncodeReal48(record.julianDay);
    std::memcpy(bytes.data(), real.data(), real.size());
    for (int field = 1; field <= kPlanetFields; ++field) {
        const FieldPlace place = kFieldPlaces[field];
        if (place.width == 2) {
            const int value = std::clamp(record.field[field], -32768, 32767);
            const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
            bytes[place.offset] = static_cast<char>(u & 0xFF);
            bytes[place.offset + 1] = static_cast<char>(u >> 8);
        } else {
            const int value = std::clamp(record.field[field], -128, 127);
            bytes[place.offset] = static_cast<char>(static_cast<signed char>(value));
        }
    }
    return bytes;
}

// bytes must hold a whole record, through byte 25.
PlanetRecord DecodePlanetRecord(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    PlanetRecord record;
    record.julianDay = DecodeReal48(b);
    for (int field = 1; field <= kPlanetFields; ++field)
        record.field[field] = FieldValue(b, field);
    return record;
}

namespace {
// A daily table: records n and n + 1 around jd, the first belonging to start + n.
template <typename ValueAt>
long double InterpolateDaily(const char* file, long double start, std::size_t recordSize,
                             ValueAt valueAt, long double jd) {
    const MappedTable& table = TableOf(file);
    const std::int64_t n = DailyRecordOf(jd, start);
    const long double v0 = valueAt(table.record(n, recordSize));
    const long double v1 = valueAt(table.record(n + 1, recordSize));
    const long double t0 = static_cast<long double>(n) + start;
    // Example: v0 = 100, v1 = 120 and jd = t0 + 0.25 give 105.
    return v0 + (jd - t0) * (v1 - v0);
}
} // namespace

long double ReadMoonCorrection(long double jd) {
    return Wrapped(InterpolateDaily(kMoonFile, kMoonTableStart, 2, Int16At, jd));
}

long double ReadApogeeCorrection(long double jd) {
    return InterpolateDaily(kApogeeFile, kApogeeTableStart, 4, Int32At, jd);
}

long double ReadPlanetCorrection(int field, long double jd) {
    // The field is checked before any file is touched.
    if (field < 1 || field > kPlanetFields)
        throw std::out_of_range("planet correction field " + std::to_string(field));
    const MappedTable& table = TableOf(kPlanetFile);
    const std::int64_t n = PlanetRecordOf(jd);
    const unsigned char* first = table.record(n, kPlanetRecordSize);
    const unsigned char* second = table.record(n + 1, kPlanetRecordSize);
    const long double v0 = FieldValue(first, field);
    const long double v1 = FieldValue(second, field);
    // The span starts at the Julian Day stored in the first record, not one computed from the
    // index.
    const long double t = DecodeReal48(first);
    return Wrapped(v0 + (jd - t) * (v1 - v0) / kPlanetRecordDays);
}

const CorrectionSource& ProgramFolderCorrections() {
    // Built once on first use and returned by reference for the rest of the program.
    static const FolderCorrections source;
    return source;
}

const CorrectionSource& NoCorrections() {
    static const ZeroCorrections source;
    return source;
}

void ForgetCorrectionFiles() {
    // Names are cleared before tables so that no Checked pointer outlives its mapping.
    CheckedNames().clear();
    Tables().clear();
}

// A nested scope keeps the outer number, so the whole outermost computation shares one check per
// table; scopes must end in reverse order of creation.
CorrectionFileScope::CorrectionFileScope() : outer_(gActiveScope) {
    if (gActiveScope == 0)
        gActiveScope = ++gLastScope;
}

CorrectionFileScope::~CorrectionFileScope() {
    gActiveScope = outer_;
}

} // namespace exo
