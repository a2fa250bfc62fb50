#pragma once
// New editions of the remedy knowledge base from an update disk: a volume (a stick, a second
// disk, any folder) whose root holds the folder OpzioneH. An edition is installed whole or
// not at all, and the edition it replaces is kept for one undo.
//
// What an update disk may hold, checked before anything is copied:
//  - OpzioneH on the disk is a folder of its own, not a symbolic link to one.
//  - Every entry in it is a regular file with a plain name. A symbolic link (even to a file
//    of the same bytes), a device, a pipe or a socket is refused, never followed or read; so
//    is a name with a part of a path ("/", "\", "." or ".."), a control character or a NUL.
//  - A folder inside it is refused too: the installed edition is flat, and what such a
//    folder held would silently not be installed. (Leftovers of interrupted writes, NAME.tmp-…,
//    NAME.nuevo, NAME.previo, are left out as everywhere else.)
//  - With a manifest (Manifesto.agg, see KnowledgeUpdate.cpp) every file is there with the
//    size and SHA-256 the manifest gives and with no other file, and each is dated as the
//    manifest says. Without one, the disk says nothing of its content: each record file is
//    checked to hold whole records, and the other files are taken as they are, byte for byte.
//  - A date to be installed (the manifest's, or without one the file's own write time) lies
//    between 1980-01-01 and one day after this computer's clock: a disk from a computer whose
//    clock was wrong would date the installed edition in a future that no later update could
//    reach.
//
// The install, in order (each step checked; KnowledgeUpdate.cpp gives the rules it keeps):
//  1. Every file of the update's OpzioneH is read through the disk's folder without following
//     a link, checked as above and copied into the staging folder OpzioneH.nuevo beside the
//     installed OpzioneH, with its write time; each copy is read back and compared. The
//     installed files the update does not carry are copied there too, as the update copies its
//     files over the installed folder and leaves the others.
//  2. The staged folder becomes OpzioneH.entrante and the journal Aggiorna.jnl names it.
//  3. The previous edition kept for undo (OpzioneH.anterior) becomes OpzioneH.descarte.
//  4. Every staged file is read again and must still have the size and SHA-256 that were
//     checked (the manifest's, or the digest taken when it was staged); any difference refuses
//     the install.
//  5. OpzioneH.entrante and OpzioneH change places in one atomic exchange: the commit.
//  6. The folder is synced, the edition that was installed becomes OpzioneH.anterior, and
//     OpzioneH.descarte and the journal are removed.
// A failure or a kill before 5 leaves the installed edition as it was and the install fails.
// After 5 the new edition is installed whatever happens: a failure in 6 is no failed install
// but a warning in the outcome, and what it leaves (named there) goes at the next start,
// when FinishInterruptedUpdate ends the change.
//
// Paths of volumes are native UTF-8 paths; the program folder is the current folder.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace exo {

// The installed knowledge base and the names the install uses beside it.
inline constexpr const char* kKnowledgeFolder = "OpzioneH";
inline constexpr const char* kStagedEdition = "OpzioneH.nuevo";
inline constexpr const char* kIncomingEdition = "OpzioneH.entrante";
inline constexpr const char* kPreviousEdition = "OpzioneH.anterior";
inline constexpr const char* kDiscardedEdition = "OpzioneH.descarte";
inline constexpr const char* kUpdateJournal = "Aggiorna.jnl";
// In the OpzioneH folder of an update disk: the list of its files (see KnowledgeUpdate.cpp).
// It is never installed.
inline constexpr const char* kUpdateManifest = "Manifesto.agg";

// When it exists in the installed OpzioneH, the knowledge base is edited on this computer
// and the update window shows the second help text.
inline constexpr const char* kAutoSetMarker = "OpzioneH\\AutoSet";
inline constexpr const char* kUpdateHelp = "Appoggio\\Aggiorna1.txt";
inline constexpr const char* kEditedBaseUpdateHelp = "Appoggio\\Aggiorna2.txt";

// A write time: seconds since 1970-01-01 UTC and nanoseconds.
struct WriteTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    auto operator<=>(const WriteTime&) const = default;
};

// The date of an edition: the later write time of its DBmain.rnd and Repertorio.rnd, or
// nothing when it has neither.
using EditionDate = std::optional<WriteTime>;

// The date as the update window shows it: local "DD/MM/YYYY hh:mm" rounded to the nearest
// minute, as FileDateText shows a file's date; "Non Valida" for none.
std::string EditionDateText(const EditionDate& date);

// The date of the installed edition.
EditionDate InstalledEditionDate();

// An update disk found on a volume.
struct UpdateSource {
    std::string root; // the volume's root folder
    EditionDate date; // from its manifest when it has one, else from its files
    bool manifest = false;
};

// The update disks among the volumes, in their order, at most `most`: each volume whose
// root holds a folder OpzioneH (in any letter case) that is not the installed one. An
// OpzioneH that is a symbolic link is listed undated and not followed: the install says why
// it refuses it.
std::vector<UpdateSource> FindUpdateSources(const std::vector<std::string>& roots,
                                            std::size_t most = 3);

// Whether the update is at least as new as the installed edition (no date is the oldest).
bool IsNewerOrSame(const EditionDate& update, const EditionDate& installed);

// The record size of a knowledge-base file by its name (any letter case), or nothing for a
// file that does not hold fixed-size records.
std::optional<std::size_t> KnowledgeRecordSize(const std::string& fileName);

// Called after each file staged: files done and files in all.
using UpdateProgress = std::function<void(int done, int total)>;

struct UpdateOutcome {
    int fromUpdate = 0; // files the update carried
    int kept = 0;       // installed files it did not carry, kept
    EditionDate date;   // of the edition now installed
    // Empty, or (Spanish) that the new edition is installed but a step after the commit
    // failed, with the error and what it left for the next start.
    std::string warning;
};

// Installs the update of ROOT as described above. A damaged update is refused with the file
// and the reason; any failure before the commit raises InOutError and leaves the installed
// edition as it was. After the commit nothing is raised: the outcome's warning tells what
// failed.
UpdateOutcome InstallKnowledgeUpdate(const std::string& root, const UpdateProgress& progress = {});

// Whether an edition is kept for undo, and its date.
bool PreviousEditionKept();
EditionDate PreviousEditionDate();
struct UndoOutcome {
    // Empty, or (Spanish) that the kept edition is back but the folder could not be synced.
    std::string warning;
};
// Puts the kept edition back in one atomic exchange; the edition it replaces is kept in its
// place, so a second undo goes forward again. Raises InOutError when none is kept or the
// exchange fails; a failure after the exchange is the outcome's warning.
UndoOutcome UndoKnowledgeUpdate();

// Ends an install cut short by a kill: rolled back before its commit, finished after it;
// removes what an interrupted staging left. Every install and undo does this first.
void FinishInterruptedUpdate();

struct PackOutcome {
    int files = 0;
    std::string folder; // ROOT/OpzioneH
};

// Writes the installed OpzioneH, with its write times and a manifest, to ROOT/OpzioneH:
// staged in ROOT/OpzioneH.nuevo and put in place (replacing an earlier pack) only once whole.
// A knowledge base that an install would refuse (a record file cut short, a date out of
// bounds) is not packed; ROOT may not be the program folder.
PackOutcome PackKnowledgeUpdate(const std::string& root);
// Removes what an interrupted pack left on ROOT.
void FinishInterruptedPack(const std::string& root);

// The copy every install and pack goes through. Tests put a failing or damaging copy in its
// place; an empty function restores the safe copy. Whatever it does, its result is read back
// and compared with the original bytes.
using UpdateFileCopy = std::function<void(const std::string& from, const std::string& to)>;
void SetUpdateFileCopy(UpdateFileCopy copy);

} // namespace exo
