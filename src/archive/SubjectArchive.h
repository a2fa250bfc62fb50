#pragma once
// A subject archive of the program folder, NAME.ST1 (sorted keys), NAME.ST2 (subjects) and
// NAME.ST3 (notes): reading it, finding a name, and storing, deleting and rewriting its
// subjects. The texts of a subject are in SubjectEntry.h, its chart codes in ChartCodes.h,
// the files around the archives in SubjectExchange.h and the checks in SubjectVerify.h. A
// file that must exist and cannot be opened, read or written raises InOutError, and so does
// a damaged file (a size that is not whole records, a missing record 0, a key or notes
// number that points outside its file).
//
// The order of every operation that writes several files (store, import, modify, delete,
// archive creation, making a subject current):
//  1. Everything that can be refused is checked and every new record and key built before
//     anything is written.
//  2. One change of the journal (platform/FileJournal.h) declares every file the operation
//     touches and writes the journal.
//  3. Notes and subject records are appended (whole records or none) or overwritten in
//     place, and synced, before the key file that points at them is replaced by a rename.
//  4. The current subject in TMPR and the exchange files follow; removing the journal
//     commits. A failure at any step rolls every file back; a kill leaves the journal, and
//     the next start or change rolls it back. So an operation ends as before or as after:
//     never a key without its subject, an old name with new birth data, or a lost key.
#include "archive/SubjectRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

class RecordFile;

// The subject-record number at the end of a key (its last five characters, the whole key
// when shorter), or nothing when they are not a number or the number is negative.
std::optional<std::int64_t> SubjectNumberOf(std::string_view key);

struct StoredSubject {
    std::string Key;
    std::int64_t Position = 0;
};

// One open archive: the key, subject and (when present) notes files. A file that an
// operation has replaced meanwhile is opened again at the next call, so an open archive
// always reads what is on disk.
class SubjectArchive {
  public:
    // Opens NAME.ST1, NAME.ST2 and, when it exists, NAME.ST3; each must hold record 0.
    explicit SubjectArchive(const std::string& name);
    ~SubjectArchive();
    SubjectArchive(const SubjectArchive&) = delete;
    SubjectArchive& operator=(const SubjectArchive&) = delete;

    const std::string& name() const { return name_; }
    std::int64_t count() const; // records in the key file − 1
    std::int64_t subjectRecords() const;
    bool hasNotes() const;

    // The key at 1 … count.
    SubjectKey readKey(std::int64_t position) const;
    struct Found {
        std::int64_t Position = 0; // 0 only for an archive without subjects
        SubjectKey Key;
    };
    // The last key below the typed text padded with "!" (1 when none is), in exactly 100
    // bisection rounds.
    Found findKeyPosition(std::string_view typed) const;
    // Whether a found key answers the typed text: the key begins with it.
    static bool IsHit(const Found& found, std::string_view typed);
    // The key typed letters lead to, as the search forms and the find command take it: the
    // search stops on the last key below the letters, which is the key before the first
    // one that continues them ("ROS" stops before "ROSSI MARIO"), so the next key is taken
    // when the letters begin it. IsHit tells whether they begin the key found.
    Found findByLetters(std::string_view typed) const;
    struct Read {
        SubjectRecord Record;
        std::optional<SubjectNotes> Notes; // when the notes file is open and the number is not 0
        std::int64_t NotesNumber = 0;
    };
    // The subject record 0 … subjectRecords() − 1 and its notes.
    Read readSubject(std::int64_t number) const;

  private:
    struct OpenFile;
    void refresh() const;
    SubjectKey keyAt(std::int64_t position) const;

    std::string name_;
    mutable std::unique_ptr<OpenFile> keys_, subjects_, notes_;
};

std::unique_ptr<SubjectArchive> OpenArchive(const std::string& name);
// Closes the files; nothing that happens on closing is reported.
void CloseArchive(std::unique_ptr<SubjectArchive>& archive) noexcept;

// Appends the subject, inserts its key in order, makes it the current subject in TMPR and
// stores its notes. The chart codes are computed and every file checked before anything is
// written. Annotaz.dum and StrText.dum then describe the new current subject (its notes and
// text, or nothing), and MMDatArc.dum selects it for the retrieve form: the store form and
// the add command store with this one change. Returns the key and its final position (0 for
// TMPR).
StoredSubject StoreSubject(const std::string& archive, const SubjectEntry& entry);
// The same for many subjects at once, as an import stores them: the files end exactly as
// after storing them one by one in order, but for the selection, which is left as it is; the
// key file is written once. Returns the last subject's key and position.
StoredSubject StoreSubjects(const std::string& archive, const std::vector<SubjectEntry>& entries);
// Removes the key at 1 … count; deletes NAMEtxt\NNNNN.Txt when the text number names one.
void DeleteSubjectKey(const std::string& archive, std::int64_t position,
                      const std::string& textNumber);
// Rewrites the subject record and its notes, and moves the key to its sorted place. The
// correction is written as entered (EnteredCorrectionText of entry.CorrectionText); the
// codes are computed for entry.JulianDay. Notes are written over the subject's notes record
// when it has one (also when every line is now empty), appended when it has none and there
// is something to keep. Returns the new key and its position.
StoredSubject RewriteSubject(const std::string& archive, std::int64_t position, std::int64_t number,
                             std::int64_t notesNumber, const SubjectEntry& entry);

} // namespace exo
