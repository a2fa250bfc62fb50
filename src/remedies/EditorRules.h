#pragma once
// The rules of the two knowledge-base editors that need no window: the remedy database
// editor ("BASE DE DATOS PRINCIPAL", OpzioneH\DBmain.rnd) and the repertory editor
// ("REPERTORIO  DE LAS TERAPIAS", OpzioneH\Repertorio.rnd) are one design, so each rule
// takes the editor it is for.
//
// - The field table of each editor: the control, its placeholder, the capacity that saving
//   keeps, and the length warning its key presses give.
// - The text a key press makes and whether it passes the field's limit.
// - The list entries ("NAME**INDICATION" or "INDICATION**NAME"), the record found for an
//   entry, and the record made from the field texts (each text cut to its field's parts).
// - "trova", the move of an entry in list-edit mode, and what leaving the editor asks.
// - The remedy information the repertory editor shows beside a therapy.
// - Saving, appending, deleting, the list-order rewrite and the index rebuild, each one safe
//   write through RecordAccess.h and RemedyIndex.h: a failure leaves the files as before.
// - The check that a write by record number still finds the record the editor loaded.
// Texts are Windows-1252 bytes; long texts keep their line breaks as CR LF.
#include "platform/Errors.h"
#include "remedies/BrowserRules.h"
#include "remedies/ListHelpers.h"
#include "remedies/RecordTable.h"
#include "remedies/RemedyRecords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

enum class EditorKind {
    Remedies,  // DBmain.rnd: name (EdProd) and indication (MemoIndi)
    Repertory, // Repertorio.rnd: remedy (EdProd) and pathology (EdPato)
};

// ---- Fields -------------------------------------------------------------------------------

struct EditorField {
    const char* component;   // object name of the control ("Ed…" one line, "Memo…" several)
    const char* caption;     // UTF-8 label
    const char* placeholder; // UTF-8; shown in the empty control, never part of its text
    std::size_t capacity;    // characters a record keeps
    std::size_t typingLimit; // a key press that leaves more characters warns
    std::size_t changeLimit; // any change that leaves more characters warns; 0: none
    int warningTop;          // where the warning box stands
};

// The record fields of an editor, in the order of FieldTexts.
const std::vector<EditorField>& EditorFields(EditorKind kind);
// Where the name (remedy) and the indication (pathology) stand in the table.
std::size_t NameField(EditorKind kind);
std::size_t IndicationField(EditorKind kind);
// The field whose key presses also place the list: the name in the database editor, the
// pathology in the repertory editor.
std::size_t SeekField(EditorKind kind);
// The repertory editor's search box warns as a field does (EditCerca, 50, top 0).
std::optional<EditorField> SearchBoxField(EditorKind kind);

// The Backspace key, as a key press reports it.
inline constexpr std::string_view kBackspaceKey = "\b";
// The text after a key: Backspace drops the last character, any other key is appended. The
// key is never refused; a text beyond the capacity is cut on saving.
std::string TextAfterKey(std::string text, std::string_view key);
bool PassesLimit(std::string_view text, std::size_t limit);
// The search text of a key typed into the search box: capitals, or in the database
// editor's list by indication only the first key of an empty text in capitals.
TypedCase SearchCase(EditorKind kind, bool byIndication);

// ---- List entries and records -------------------------------------------------------------

enum class ListOrder {
    ByName,       // "NAME**INDICATION"   (RBprod "Ordenar por remedio")
    ByIndication, // "INDICATION**NAME"   (RBindi / RBpato "Ordenar por Patología")
};

// The two keys of a record: remedy name and indication, or remedy and pathology.
struct EntryPair {
    std::string name;
    std::string indication;
};
std::string EditorEntry(const EntryPair& pair, ListOrder order);
// The pair of an entry: SplitEntry, the parts swapped when the list is by indication.
EntryPair PairOfEntry(std::string_view entry, ListOrder order);

// One entry per record 1 … N−1, in file order or in the sorted lists' order.
std::vector<std::string> EditorEntries(const RemedyTable& records, ListOrder order, bool sorted);
std::vector<std::string> EditorEntries(const RepertoryTable& records, ListOrder order, bool sorted);

// The field texts, in the order of EditorFields.
using FieldTexts = std::vector<std::string>;
FieldTexts TextsOf(const RemedyRecord& record);
FieldTexts TextsOf(const RepertoryRecord& record);
// The record the texts make: each text cut to its field's parts; a missing text is empty.
RemedyRecord RemedyOf(const FieldTexts& texts);
RepertoryRecord TherapyOf(const FieldTexts& texts);

// The pair the record made from the texts holds: the name and indication cut to their fields.
EntryPair StoredPair(EditorKind kind, const FieldTexts& texts);

// ---- Finding and moving entries -----------------------------------------------------------

// "trova": the first press searches from entry 0, the next ones from the entry found last
// + 1; after a press that finds nothing the next one starts again from entry 0. Entries
// and text are compared in capitals (a-z only).
struct FindPosition {
    std::optional<std::size_t> found; // the entry found last, while a find goes on
};
std::optional<std::size_t> FindNext(const std::vector<std::string>& entries, std::string_view text,
                                    FindPosition& position);

// A double click in list-edit mode on entry `at`: with nothing picked it picks the entry;
// on another entry the picked one moves there and the ones between shift one place towards
// its old place; on the picked entry itself it cancels the pick. Nothing is picked after a
// move or a cancel.
enum class ListEditStep { Picked, Moved, Cancelled, Nothing };
ListEditStep PickOrDrop(std::vector<std::string>& entries, std::optional<std::size_t>& picked,
                        std::size_t at);

// ---- Leaving ------------------------------------------------------------------------------

struct LeaveState {
    bool administrator = false;
    EntryPair shown;  // EdProd and the indication (pathology) field as they stand
    EntryPair loaded; // as loaded or last saved
    bool descriptionsChanged = false;
    bool currentRecord = false;
};
// What leaving shows: nothing (the window closes at once) or the save panel with its labels
// and buttons enabled.
struct LeaveChoice {
    bool closeNow = true;
    bool productChanged = false;      // LabProd
    bool indicationChanged = false;   // LabIndi
    bool descriptionsChanged = false; // LabDesc
    bool save = false;                // BBsalva1
    bool saveAsNew = false;           // BBnuovo1
    bool remove = false;              // BBelimina1
};
LeaveChoice LeaveDecision(EditorKind kind, const LeaveState& state);

// ---- Remedy information of the repertory editor -------------------------------------------

// The remedy of a therapy in the remedy database: the first record 1 … N−1 whose name in
// capitals (a-z only) equals the given one in capitals, and its warnings. Record 0: not found.
struct RemedyInformation {
    std::int64_t record = 0;
    std::string warnings; // Warnings1 and 2, or "No hay advertencias para este remedio"
};
RemedyInformation LookUpRemedy(const RemedyTable& remedies, std::string_view name);
// name + " No lo se encuentra en la Base de Datos primaria."
std::string RemedyNotFoundLine(std::string_view name);
// What the information buttons show for record n (0: the texts for nothing recorded).
std::string SignaturesInformation(const RemedyTable& remedies, std::int64_t n);
std::string SynthesisInformation(const RemedyTable& remedies, std::int64_t n);
std::string NotesInformation(const RemedyTable& remedies, std::int64_t n);

// ---- Texts --------------------------------------------------------------------------------

// The instructions memo: what the editor does and the capacity of each field.
std::string InstructionsText(EditorKind kind);
// The question before a record is deleted, naming it.
std::string DeleteQuestion(EditorKind kind, std::int64_t n, const EntryPair& pair);
// The question on leaving after writes that the browsers' indexes do not know yet.
std::string RebuildOffer(EditorKind kind);
// What a save refused for a character that Windows-1252 cannot hold says (UTF-8): the field's
// caption, the character and its code point.
std::string UnheldCharacterMessage(std::string_view caption, std::string_view character,
                                   char32_t codePoint);
// What a window asks after a write refused because its record changed (UTF-8).
extern const char* const kReloadQuestion;
// What a window says when the record it loaded is no longer in the file (UTF-8).
std::string RecordGoneMessage(EditorKind kind, const EntryPair& pair);

// ---- Writes by record number ---------------------------------------------------------------
//
// Saving and deleting write record n, and another process (the exorvex tool, a knowledge-base
// update, another window) may have moved the records since the editor loaded it. So a write
// by record number keeps rule 7 of FolderLock.h:
//  1. It takes the folder lock before it reads record n and holds it to after its last write,
//     so no other change comes between the check and the write.
//  2. Record n must hold the pair the editor loaded (name and indication, remedy and
//     pathology); the utility search's save also wants the field as it read it.
//  3. A save whose record already holds exactly what it would write is let through: it
//     changes nothing (a save tried again after a failure that came after its commit).
//  4. Otherwise the write is refused with RecordChangedError and nothing is written; the
//     window keeps the typed texts and offers to load the record again by its pair.

// The knowledge base changed under an edit: record n no longer holds what was loaded. An
// InOutError, so that a caller that does not offer the reload still shows it in the error box.
class RecordChangedError : public InOutError {
  public:
    // `file` is the program name; `now` says what record n holds instead (UTF-8);
    // `operation` is the refused one ("write", "delete").
    RecordChangedError(const char* file, std::int64_t n, const EntryPair& loaded,
                       const std::string& now, const char* operation = "write");
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// The pair a record holds, as the editors' entries and LoadEditorRecord take it.
EntryPair RecordPair(const RemedyRecord& record);
EntryPair RecordPair(const RepertoryRecord& record);
bool SamePair(const EntryPair& a, const EntryPair& b);
// What RecordChangedError says record n holds now: another pair, or nothing (UTF-8).
std::string NowHolding(const EntryPair& pair);
extern const char* const kRecordPastEnd;

// ---- The editor's file --------------------------------------------------------------------

// The entries of the file, none when it is missing.
std::vector<std::string> ReadEditorEntries(EditorKind kind, ListOrder order, bool sorted);
// Entries in the file (records − 1; 0 when the file is missing or empty).
std::int64_t EditorEntryCount(EditorKind kind);
// The first record 1 … N−1 with this pair: its number (0: none) and texts, and the count.
struct LoadedRecord {
    std::int64_t number = 0;
    FieldTexts texts;
    std::int64_t count = 0;
};
LoadedRecord LoadEditorRecord(EditorKind kind, const EntryPair& pair);

// Whether record n (1 … N−1) holds the pair; false past the end of the file.
bool EditorRecordHolds(EditorKind kind, std::int64_t n, const EntryPair& pair);
// Overwrites record n (1 … N−1; the header is never written), which must hold `loaded`, the
// pair the editor loaded from it (RecordChangedError otherwise).
void SaveEditorRecord(EditorKind kind, std::int64_t n, const EntryPair& loaded,
                      const FieldTexts& texts);
// Appends the record; a missing or empty file gets its header first. Returns the new count,
// which is also the new record's number.
std::int64_t AppendEditorRecord(EditorKind kind, const FieldTexts& texts);
// Deletes record n (1 … N−1), which must hold `loaded`, the later ones moving down. Returns
// the new count.
std::int64_t DeleteEditorRecord(EditorKind kind, std::int64_t n, const EntryPair& loaded);
// "Definitivo": rewrites the file in the order of the entries. The rewrite finds each record
// by its pair, not by its number, so records another process moved meanwhile are still all
// kept. `current` is the record the editor has loaded (0: none) and `loaded` its pair; the
// rewrite says where that record now stands (0: no longer in the file), so that a later
// save writes the same record: the very record at `current` when it still holds the pair,
// else the first record with the pair.
struct OrderRewrite {
    std::int64_t written = 0; // records in the new file, header included
    std::int64_t current = 0;
};
OrderRewrite RewriteEditorOrder(EditorKind kind, const std::vector<std::string>& entries,
                                std::int64_t current, const EntryPair& loaded);
// "Ricostruisci File": the remedy indexes, or Patolog.txt, ProdotR.txt and TerCom.Rnd as
// one change.
void RebuildEditorIndexes(EditorKind kind);

} // namespace exo
