// The invariants every reader of an archive relies on, checked on the files' bytes.
#include "archive/SubjectVerify.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"

#include "archive/SubjectFiles.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"

#include <algorithm>

namespace exo {

using namespace subject_files;

namespace {

// Quotes a Windows-1252 field as UTF-8 text, since every fault message returned from this file is
// UTF-8.
std::string Shown(std::string_view cp1252) {
    return "'" + Utf8FromCp1252(cp1252) + "'";
}

// True only for a non-empty run of ASCII digits, so an empty stamp or notes number fails here
// instead of passing as an all-digit string.
bool Digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stored length bytes of a record's fields, each against its capacity.
struct Field {
    std::size_t offset;
    std::size_t capacity;
    const char* name;
};
// Each entry matches one SubjectRecord field. The byte at the offset is its stored length and the
// text follows it, so each field spans capacity plus one bytes. These offsets must move with the
// record layout.
constexpr Field kSubjectFields[] = {
    {0, 20, "fecha"},         {21, 39, "lugar"},
    {61, 2, "calendario"},    {64, 20, "país"},
    {85, 72, "planetas"},     {158, 60, "cúspides"},
    {219, 124, "aspectos"},   {344, 21, "reservado A"},
    {366, 12, "reservado B"}, {379, 5, "número de notas"},
};

// The length byte is read unsigned, so a byte of 200 in the two-character calendar field is
// reported as 200 rather than as a negative count. A length equal to the capacity passes.
std::optional<std::string> LengthFault(std::string_view record, const Field& field) {
    const auto length = static_cast<unsigned char>(record[field.offset]);
    if (length <= field.capacity)
        return std::nullopt;
    return "el campo " + std::string(field.name) + " declara " + std::to_string(length) +
           " caracteres de " + std::to_string(field.capacity);
}

// Checks stop at the first fault. Lengths come first because decoding relies on them. Then the
// stamp must have twelve digits and a correction of at most five characters that ParseTypedReal
// accepts. Last comes the notes number.
std::optional<std::string> SubjectFault(std::string_view bytes, std::int64_t notesCount,
                                        bool hasNotes) {
    for (const Field& field : kSubjectFields) {
        if (auto fault = LengthFault(bytes, field))
            return fault;
    }
    const SubjectRecord record = SubjectRecord::decode(bytes.data());
    const std::string_view stamp = record.BirthStamp.view();
    if (stamp.size() < 13 || !Digits(stamp.substr(0, 12)))
        return "la fecha " + Shown(stamp) + " no empieza por doce cifras";
    long double correction = 0;
    if (!ParseTypedReal(stamp.substr(12, 5), correction))
        return "la corrección " + Shown(stamp.substr(12)) + " no es un número";
    const std::string_view notes = record.NotesNumber.view();
    if (notes.size() != 5 || !Digits(notes))
        return "el número de notas " + Shown(notes) + " no tiene cinco cifras";
    // Five digits are already proven, so stoll cannot fail. "00000" gives 0, meaning no notes.
    const std::int64_t number = std::stoll(std::string(notes));
    if (number != 0 && !hasNotes)
        return "el número de notas " + std::string(notes) + " sin archivo de notas";
    // Record 0 of the notes file is never a note. With 3 notes records, numbers 1 and 2 pass and 3
    // fails.
    if (number != 0 && number >= notesCount)
        return "las notas " + std::string(notes) + " no están en el archivo de notas (" +
               std::to_string(notesCount) + " registros)";
    return std::nullopt;
}

// The four lines sit at 0, 71, 142 and 213 with 70 characters each. Only their length bytes are
// checked.
std::optional<std::string> NotesFault(std::string_view bytes) {
    for (std::size_t line = 0; line < 4; ++line) {
        if (auto fault = LengthFault(bytes, {71 * line, 70, "de nota"}))
            return fault;
    }
    return std::nullopt;
}

} // namespace

// Record sizes are checked for every file before any record is read, because the counts below come
// from integer division. After that come the keys, the subjects and the notes, and the first fault
// is returned prefixed by its file name.
std::optional<std::string> VerifyArchiveBytes(const std::string& name, std::string_view keys,
                                              std::string_view subjects,
                                              const std::string_view* notes) {
    const std::string keyFile = KeyFileName(name);
    const std::string subjectFile = SubjectFileName(name);
    const std::string notesFile = NotesFileName(name);
    const auto whole = [](const std::string& file, std::string_view bytes,
                          std::size_t size) -> std::optional<std::string> {
        // A subject file of 1000 bytes leaves 1000 % 385 = 230 and fails. One of 1155 bytes holds
        // 3 records.
        if (bytes.size() % size != 0)
            return file + ": el tamaño " + std::to_string(bytes.size()) +
                   " no es un número entero de registros de " + std::to_string(size) + " bytes";
        // An empty file divides evenly, so record 0 needs its own check. Every loop below starts
        // at 1 and leaves record 0 unexamined.
        if (bytes.empty())
            return file + ": falta el registro 0";
        return std::nullopt;
    };
    if (auto fault = whole(keyFile, keys, SubjectKey::kSize))
        return fault;
    if (auto fault = whole(subjectFile, subjects, SubjectRecord::kSize))
        return fault;
    if (notes) {
        if (auto fault = whole(notesFile, *notes, SubjectNotes::kSize))
            return fault;
    }

    const auto keyCount = static_cast<std::int64_t>(keys.size() / SubjectKey::kSize);
    const auto subjectCount = static_cast<std::int64_t>(subjects.size() / SubjectRecord::kSize);
    // Without a notes file the count is 0 and SubjectFault is told there is no file, so any
    // nonzero notes number is a fault.
    const std::int64_t notesCount =
        notes ? static_cast<std::int64_t>(notes->size() / SubjectNotes::kSize) : 0;
    const auto keyRecord = [&](std::int64_t n) {
        return keys.substr(static_cast<std::size_t>(n) * SubjectKey::kSize, SubjectKey::kSize);
    };
    for (std::int64_t k = 1; k < keyCount; ++k) {
        const std::string at = keyFile + ": la clave " + std::to_string(k);
        const std::string_view record = keyRecord(k);
        // The key text holds at most 43 characters, one less than the 44-byte record.
        if (static_cast<unsigned char>(record[0]) > SubjectKey::kSize - 1)
            return at + " declara " + std::to_string(static_cast<unsigned char>(record[0])) +
                   " caracteres de 43";
        const std::string_view key = KeyText(record);
        // The comparison is strict, so a duplicate key fails as well as one out of order. The
        // first key, record 1, has nothing before it to compare.
        if (k > 1 && CompareBytes(KeyText(keyRecord(k - 1)), key) >= 0)
            return at + " " + Shown(key) + " no sigue a la anterior " +
                   Shown(KeyText(keyRecord(k - 1)));
        const std::optional<std::int64_t> number = SubjectNumberOf(key);
        if (!number)
            return at + " " + Shown(key) + " no termina en un número de sujeto";
        // Subject record 0 is excluded, so with 3 subject records a key may point only to 1 or 2.
        if (*number < 1 || *number >= subjectCount)
            return at + " " + Shown(key) + " apunta fuera del archivo de sujetos (" +
                   std::to_string(subjectCount) + " registros)";
    }
    for (std::int64_t s = 1; s < subjectCount; ++s) {
        const std::string_view record = subjects.substr(
            static_cast<std::size_t>(s) * SubjectRecord::kSize, SubjectRecord::kSize);
        if (auto fault = SubjectFault(record, notesCount, notes != nullptr))
            return subjectFile + ": el sujeto " + std::to_string(s) + ": " + *fault;
    }
    for (std::int64_t n = 1; n < notesCount; ++n) {
        const std::string_view record =
            notes->substr(static_cast<std::size_t>(n) * SubjectNotes::kSize, SubjectNotes::kSize);
        if (auto fault = NotesFault(record))
            return notesFile + ": las notas " + std::to_string(n) + ": " + *fault;
    }
    return std::nullopt;
}

// The name is checked before any file is touched. A missing key or subject file is a fault, but a
// missing notes file is not. Read errors thrown as InOutError come back as the message.
std::optional<std::string> VerifyArchive(const std::string& name) {
    if (!IsArchiveName(name))
        return "'" + Utf8FromCp1252(name) + "' no es un nombre de archivo de cuatro letras";
    try {
        for (const std::string& file : {KeyFileName(name), SubjectFileName(name)}) {
            if (!FileExists(file))
                return "falta " + Utf8FromCp1252(file);
        }
        const std::string keys = ReadWholeFile(KeyFileName(name));
        const std::string subjects = ReadWholeFile(SubjectFileName(name));
        std::string notes;
        const bool hasNotes = FileExists(NotesFileName(name));
        if (hasNotes)
            notes = ReadWholeFile(NotesFileName(name));
        // The view refers to notes, which lives until VerifyArchiveBytes returns.
        const std::string_view notesView = notes;
        return VerifyArchiveBytes(name, keys, subjects, hasNotes ? &notesView : nullptr);
    } catch (const InOutError& error) {
        return std::string(error.what());
    }
}

} // namespace exo
