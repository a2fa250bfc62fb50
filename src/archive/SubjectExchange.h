#pragma once
// The files around the archives: creating an archive, the text folders and their counter,
// the current subject in TMPR, the exchange files of FileDum, and the repair of an archive
// left with a partial record.
#include "archive/SubjectRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

// Creates BASE.ST1, BASE.ST2 and BASE.ST3 with their placeholder records when "BASE.st1"
// is missing. A subject or notes file already there is kept as it is.
void EnsureBaseArchive();
// Creates an archive the same way; raises InOutError when NAME.ST1 exists.
void CreateArchive(const std::string& name);

// Reserves the next text number of an archive (five digits), creating the text folder and
// its counter when the folder is missing.
std::string NextTextNumber(const std::string& archive);
// "BASEtxt\00001.txt": the text file of a text number.
std::string TextFileName(const std::string& archive, const std::string& textNumber);
// FileDum\DatModif.dum: the text file the editor opens next.
void WriteTextToEdit(const std::string& textFileName);
// Creates (or replaces) the text file with one line, the first 38 characters of the name,
// and names it in FileDum\DatModif.dum. Returns the file's name.
std::string CreateSubjectText(const std::string& archive, const std::string& textNumber,
                              std::string_view nameOrKey);

// Lists the archive in FileDum\MMordina.dum unless it is already there. The list holds at
// most 12 names: once full, it is left as it is.
void NoteArchiveUse(const std::string& archive);
// A subject of an archive as it becomes the current one.
struct CurrentSubject {
    std::string Name;       // up to 43 characters; padded to 38 when shorter
    SubjectRecord Record;   // its place holds the locality as displayed
    std::string NotesLine;  // empty when the archive keeps no notes
    std::string Archive;    // where its text lives
    std::string TextNumber; // empty when the archive keeps no notes
};
// The subject at `key` as the retrieve form shows it and the retrieve command takes it: the
// name before any "(", the locality as displayed, the notes line and text number when the
// archive keeps notes.
CurrentSubject CurrentOfRetrieved(const std::string& archive, const std::string& key,
                                  const SubjectRecord& record, const SubjectNotes* notes,
                                  bool archiveHasNotes);
// Makes the subject current as one change: TMPR.ST1 (the name padded to 38 characters, cut
// to 43) and TMPR.ST2 (the record), FileDum\Annotaz.dum and
// FileDum\StrText.dum end all new or all as they were, so that the main window never shows
// the notes or the text of the subject that was current before.
void MakeSubjectCurrent(const CurrentSubject& subject);

// FileDum\Annotaz.dum: the current subject's notes line.
void WriteNotesLine(const std::string& line);
// FileDum\StrText.dum: the archive and text number of the current subject's text.
void WriteTextPointer(const std::string& archive, const std::string& textNumber);
// FileDum\MMDatArc.dum: archive, key, its position and the name as last held.
void WriteArchiveSelection(const std::string& archive, const std::string& key,
                           std::int64_t position, const std::string& lastHeld);
// FileDum\PointGlo.dum: the five characters of the subject-record number and the archive.
void WriteSelectedNumber(const std::string& numberText, const std::string& archive);

// ---- Repair ---------------------------------------------------------------------------

// What RepairArchive did and found (UTF-8 lines).
struct ArchiveRepair {
    std::vector<std::string> Done;        // the files cut back to whole records
    std::vector<std::string> StrayKeys;   // keys whose subject record is not in the file
    std::optional<std::string> Remaining; // the first fault left, as VerifyArchive gives it
};
// Cuts a trailing partial record from the key, subject and notes files (what a full disk
// or a kill in an earlier version left), puts back a missing record 0, and reports keys that
// point nowhere. Nothing whole is changed; an interrupted change is rolled back first.
ArchiveRepair RepairArchive(const std::string& name);
// Whether RepairArchive has something to cut or put back: a key, subject or notes file that
// ends in a partial record or holds no record 0.
bool ArchiveNeedsRepair(const std::string& name);

} // namespace exo
