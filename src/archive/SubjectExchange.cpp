// The files around the archives: creating an archive, the text folders and their counter,
// the current subject in TMPR, and the one-line exchange files of FileDum through which the
// archive operations hand the chosen subject to the main window and the text editor.
#include "archive/SubjectExchange.h"
#include "archive/ChartCodes.h"
#include "archive/SubjectArchive.h"
#include "archive/SubjectEntry.h"
#include "archive/SubjectVerify.h"

#include "archive/SubjectFiles.h"
#include "astro/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"
#include "platform/FolderLock.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "platform/SafeFiles.h"
#include "platform/TextFile.h"
#include "platform/TextPieces.h"

#include <algorithm>
#include <filesystem>

namespace exo {

using namespace subject_files;

namespace {

constexpr const char* kArchiveList = kArchiveListFile;
constexpr const char* kSelection = kSelectionFile;
constexpr const char* kSelectedNumber = "FileDum\\PointGlo.dum";
constexpr const char* kNotesLine = kNotesLineFile;
constexpr const char* kTextPointer = kTextPointerFile;
constexpr const char* kTextToEdit = "FileDum\\DatModif.dum";
constexpr const char* kTextCounter = "FlagTxt.set";
constexpr std::size_t kListedArchives = 12;
constexpr std::size_t kListedNameLength = 6;

std::string PlaceholderKey() {
    return KeyRecordOf("0 Registro vuoto" + std::string(22, '.') + "00000");
}

// Nine text fields of one blank and a notes number of five blanks.
std::string PlaceholderSubject() {
    SubjectRecord record;
    record.BirthStamp = record.Place = record.Calendar = record.Country = " ";
    record.PlanetCodes = record.CuspCodes = record.AspectCodes = " ";
    record.ReservedA = record.ReservedB = " ";
    record.NotesNumber = "     ";
    return BytesOf(record);
}

std::string PlaceholderNotes() {
    SubjectNotes notes;
    for (auto& line : notes.Lines)
        line = " ";
    return BytesOf(notes);
}

std::string TextFolderOf(const std::string& archive) {
    return archive + "txt";
}

// Whether a subject or notes file can stay as it is: it holds at least its record 0. An empty
// file (left by an earlier failed start) gets its placeholder.
bool HoldsRecordZero(const std::string& name) {
    return FileExists(name) && FileByteSize(ResolveProgramPath(name)) > 0;
}

// One change: the subject and notes files first, the key file last, since the key file's
// presence is what makes the archive exist. Files that hold records are kept, so nothing
// stored is ever lost; a failure or a kill leaves no archive and no new file.
void CreateArchiveFiles(const std::string& name) {
    const bool keepSubjects = HoldsRecordZero(SubjectFileName(name));
    const bool keepNotes = HoldsRecordZero(NotesFileName(name));
    FileChange change;
    change.keepWhole(SubjectFileName(name));
    change.keepWhole(NotesFileName(name));
    change.keepWhole(KeyFileName(name));
    change.begin();
    if (!keepSubjects)
        ReplaceFile(SubjectFileName(name), PlaceholderSubject());
    if (!keepNotes)
        ReplaceFile(NotesFileName(name), PlaceholderNotes());
    ReplaceFile(KeyFileName(name), PlaceholderKey());
    change.commit();
}

} // namespace

void EnsureBaseArchive() {
    const FolderLock owned; // from the check that it is missing to its creation
    FinishInterruptedChange();
    if (FileExists("BASE.st1"))
        return;
    // Subjects without their key file are damage, not a first start: the names live only in
    // the keys, and an empty key file would hide every subject for good.
    if (FileExists("BASE.ST2")) {
        const std::int64_t size = FileByteSize(ResolveProgramPath("BASE.ST2"));
        if (size > static_cast<std::int64_t>(SubjectRecord::kSize))
            throw InOutError(ResolveProgramPath("BASE.ST1"), "open",
                             "falta el archivo de claves y BASE.ST2 tiene sujetos; "
                             "restablezca una copia de seguridad");
    }
    CreateArchiveFiles("BASE");
}

void CreateArchive(const std::string& name) {
    const FolderLock owned; // from the check that it is missing to its creation
    CheckArchiveName(name);
    if (FileExists(KeyFileName(name)))
        throw InOutError(ResolveProgramPath(KeyFileName(name)), "crear", "el archivo ya existe");
    CreateArchiveFiles(name);
}

std::string NextTextNumber(const std::string& archive) {
    CheckArchiveName(archive);
    const std::string folder = TextFolderOf(archive);
    const std::string counter = folder + "\\" + kTextCounter;
    if (!FolderExists(folder)) {
        // The first number of a new folder: the folder is made whole beside its place, its
        // counter already past number 1, and renamed into place, so it never exists without
        // its counter and number 1 is reserved by the rename.
        const std::string path = ResolveProgramPath(folder);
        const std::string staged = path + kStagedSuffix;
        std::error_code ignored;
        std::filesystem::remove_all(staged, ignored);
        try {
            CreateFolder(staged);
            ReplaceFileBytes(staged + "/" + kTextCounter, "2\r\n", "write");
            RenameFile(staged, path);
        } catch (...) {
            std::filesystem::remove_all(staged, ignored);
            throw;
        }
        return PadLeftZeros(1, 5);
    }
    const std::vector<std::string> lines = ReadTextLines(counter);
    std::int32_t next = 0;
    if (lines.empty() || !ParseInteger(lines.front(), next) || next < 0)
        throw InOutError(ResolveProgramPath(counter), "read",
                         "el contador de textos no es un número");
    if (next > kLastRecordNumber)
        throw InOutError(ResolveProgramPath(counter), "read",
                         "no quedan números de texto de cinco cifras");
    WriteTextLines(counter, {std::to_string(next + 1)});
    return PadLeftZeros(next, 5);
}

std::string TextFileName(const std::string& archive, const std::string& textNumber) {
    return TextFolderOf(archive) + "\\" + textNumber + ".txt";
}

std::string CreateSubjectText(const std::string& archive, const std::string& textNumber,
                              std::string_view nameOrKey) {
    CheckArchiveName(archive);
    const std::string name = TextFileName(archive, textNumber);
    WriteTextLines(name, {std::string(nameOrKey.substr(0, kKeyNameLength))});
    WriteTextToEdit(name);
    return name;
}

void WriteTextToEdit(const std::string& textFileName) {
    WriteTextLines(kTextToEdit, {textFileName});
}

void NoteArchiveUse(const std::string& archive) {
    const FolderLock owned; // the list read is the list rewritten
    const std::vector<std::string> lines = ReadTextLines(kArchiveList);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size() && i < kListedArchives; ++i)
        names.push_back(lines[i].substr(0, kListedNameLength));
    const std::string listed = archive.substr(0, kListedNameLength);
    if (std::find(names.begin(), names.end(), listed) != names.end())
        return;
    // A full list stays as it is: readers take twelve lines, so a thirteenth name would
    // never be seen, and writing the list anew would drop it.
    if (names.size() >= kListedArchives)
        return;
    names.push_back(listed);
    WriteTextLines(kArchiveList, names);
}

CurrentSubject CurrentOfRetrieved(const std::string& archive, const std::string& key,
                                  const SubjectRecord& record, const SubjectNotes* notes,
                                  bool archiveHasNotes) {
    const SubjectEntry entry = EntryOfRecord(record, notes, key);
    const std::string name = key.substr(0, kKeyNameLength);
    CurrentSubject current;
    current.Name = WithoutTrailingBlanks(name.substr(0, name.find('(')));
    current.Record = record;
    current.Record.Place = entry.CoordinatesText + DisplayedLocality(entry.Locality);
    current.Archive = archive;
    if (archiveHasNotes) {
        current.NotesLine = ShownNotesLine(notes);
        current.TextNumber = TextNumberOf(notes);
    }
    return current;
}

void MakeSubjectCurrent(const CurrentSubject& subject) {
    const std::string name = subject.Name.substr(0, 43);
    FileChange change;
    change.keepReplaced(SubjectFileName(kTemporaryArchive));
    change.keepReplaced(KeyFileName(kTemporaryArchive));
    change.keepReplaced(kNotesLine);
    change.keepReplaced(kTextPointer);
    change.begin();
    ReplaceFile(SubjectFileName(kTemporaryArchive), BytesOf(subject.Record));
    ReplaceFile(KeyFileName(kTemporaryArchive),
                KeyRecordOf(name.size() < kKeyNameLength ? PaddedName(name) : name));
    WriteNotesLine(subject.NotesLine);
    WriteTextPointer(subject.Archive, subject.TextNumber);
    change.commit();
}

void WriteNotesLine(const std::string& line) {
    WriteTextLines(kNotesLine, {line});
}

void WriteTextPointer(const std::string& archive, const std::string& textNumber) {
    WriteTextLines(kTextPointer, {archive, textNumber});
}

void WriteArchiveSelection(const std::string& archive, const std::string& key,
                           std::int64_t position, const std::string& lastHeld) {
    WriteTextLines(kSelection, {archive, key, std::to_string(position), lastHeld});
}

void WriteSelectedNumber(const std::string& numberText, const std::string& archive) {
    WriteTextLines(kSelectedNumber, {numberText, archive});
}

// ---- Repair ---------------------------------------------------------------------------

namespace {

// What a record file holds beyond its whole records, and whether it lacks record 0.
struct RecordTail {
    std::string name;
    std::size_t recordSize;
    std::int64_t size = 0;
    std::int64_t whole = 0; // bytes of whole records
};

RecordTail TailOf(const std::string& name, std::size_t recordSize) {
    RecordTail tail{name, recordSize};
    tail.size = FileByteSize(ResolveProgramPath(name));
    tail.whole = tail.size - tail.size % static_cast<std::int64_t>(recordSize);
    return tail;
}

} // namespace

bool ArchiveNeedsRepair(const std::string& name) {
    CheckArchiveName(name);
    const std::pair<std::string, std::size_t> files[] = {
        {KeyFileName(name), SubjectKey::kSize},
        {SubjectFileName(name), SubjectRecord::kSize},
        {NotesFileName(name), SubjectNotes::kSize}};
    for (const auto& [file, size] : files) {
        if (!FileExists(file))
            continue;
        const RecordTail tail = TailOf(file, size);
        if (tail.whole != tail.size || tail.whole == 0)
            return true;
    }
    return false;
}

ArchiveRepair RepairArchive(const std::string& name) {
    const FolderLock owned; // from the tails measured to the files cut
    CheckArchiveName(name);
    FinishInterruptedChange();
    for (const std::string& file : {KeyFileName(name), SubjectFileName(name)}) {
        if (!FileExists(file))
            throw InOutError(ResolveProgramPath(file), "open", "no existe");
    }
    std::vector<RecordTail> tails = {TailOf(KeyFileName(name), SubjectKey::kSize),
                                     TailOf(SubjectFileName(name), SubjectRecord::kSize)};
    if (FileExists(NotesFileName(name)))
        tails.push_back(TailOf(NotesFileName(name), SubjectNotes::kSize));
    const std::string placeholders[] = {PlaceholderKey(), PlaceholderSubject(), PlaceholderNotes()};

    // One change: each file is cut back to its whole records, and one that has no record 0
    // left gets its placeholder. Whole records are never touched.
    ArchiveRepair repair;
    FileChange change;
    bool changes = false;
    for (const RecordTail& tail : tails) {
        if (tail.whole == tail.size && tail.whole > 0)
            continue;
        change.keepRecords(tail.name, {{tail.whole, tail.size - tail.whole}});
        changes = true;
    }
    if (changes)
        change.begin();
    for (std::size_t i = 0; i < tails.size(); ++i) {
        const RecordTail& tail = tails[i];
        const std::string path = ResolveProgramPath(tail.name);
        if (tail.whole != tail.size) {
            TruncateFile(path, tail.whole);
            repair.Done.push_back(Utf8FromCp1252(tail.name) + ": " +
                                  std::to_string(tail.size - tail.whole) +
                                  " bytes de un registro incompleto cortados");
        }
        if (tail.whole == 0) {
            AppendRecordBytes(path, placeholders[i], tail.recordSize);
            repair.Done.push_back(Utf8FromCp1252(tail.name) + ": registro 0 repuesto");
        }
    }
    if (changes)
        change.commit();

    // Keys whose subject is not in the subject file are reported, never removed: the name
    // they hold is the only copy of it.
    const KeyRecords keys = KeyRecords::Load(KeyFileName(name));
    const std::int64_t subjects = FileByteSize(ResolveProgramPath(SubjectFileName(name))) /
                                  static_cast<std::int64_t>(SubjectRecord::kSize);
    for (std::int64_t position = 1; position < keys.size(); ++position) {
        const std::optional<std::int64_t> number = SubjectNumberOf(keys.key(position));
        if (!number || *number < 1 || *number >= subjects)
            repair.StrayKeys.push_back("clave " + std::to_string(position) + " '" +
                                       Utf8FromCp1252(keys.key(position)) + "' sin sujeto en " +
                                       Utf8FromCp1252(SubjectFileName(name)));
    }
    repair.Remaining = VerifyArchive(name);
    return repair;
}

} // namespace exo
