#pragma once
// The utility search ("Utility Ricerca"): steps through the remedy database or the therapy
// repertory, record by record, to each record whose chosen field holds a phrase (both sides
// compared as a Spanish reader does, through SearchFolded), and writes an edited field back into
// its record.
//
// Record 0 of both files is the header (KnowledgeFiles.h), not a remedy or a therapy: a pass
// starts at record 1, so the header is never shown and never rewritten from here. Every
// other record, the last ones included, can be found; the end of the archive is reported by
// the first press that finds nothing more.
//
// The files are read per operation; a save reads the one record, sets the field (cut into
// its parts as RemedyRecords.h cuts long texts) and writes the whole record back in place
// through the journalled record write, so a failure or a kill leaves the file as before.
// The save writes by record number, so it keeps the rules of the editors' writes by number
// (EditorRules.h): under the folder lock the record must still hold the pair and the field
// text the search found in it, else the save is refused with RecordChangedError.
// Texts are Windows-1252 bytes.
#include "remedies/EditorRules.h"
#include "remedies/RemedyRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exo {

enum class UtilityArchive { Remedies, Repertory };

// The texts the search looks in: a field, or a long text read whole from its parts.
enum class UtilityText {
    // DBmain.rnd
    Name,
    Indication,
    Posology,
    Warnings,
    PrimarySignature,
    SecondarySignature,
    ZodiacSignature,
    Synthesis,
    Notes,
    ExtraNotes,
    // Repertorio.rnd
    TherapyRemedy,
    Pathology,
    TherapyPosology,
    TherapyNotes,
};

// One field choice of the window: its radio button and how many characters the record keeps.
struct UtilityField {
    UtilityArchive archive;
    const char* button;  // object name of the radio button
    const char* caption; // caption of the radio button (UTF-8)
    UtilityText text;
    std::size_t capacity;
};

// The fourteen choices: the remedy database's ten, then the repertory's four; the first of
// each archive is the one chosen when the window opens.
const std::array<UtilityField, 14>& UtilityFields();
const UtilityField& FirstUtilityField(UtilityArchive archive);

// OpzioneH\DBmain.rnd or OpzioneH\Repertorio.rnd.
const char* UtilityArchiveFile(UtilityArchive archive);

// A field's whole text, and the text written into the field, cut to its parts and capacity.
// A text of the other archive's record is a programming error (std::logic_error).
std::string UtilityFieldText(const RemedyRecord& record, UtilityText which);
std::string UtilityFieldText(const RepertoryRecord& record, UtilityText which);
void SetUtilityFieldText(RemedyRecord& record, UtilityText which, std::string_view text);
void SetUtilityFieldText(RepertoryRecord& record, UtilityText which, std::string_view text);

// Where `phrase` (already through SearchFolded) first stands in SearchFolded(text), or npos:
// without regard to letter case and accents. An empty phrase stands nowhere, so an empty
// search finds nothing.
std::size_t PhrasePosition(std::string_view text, std::string_view phrase);

// "8/30": a text's length and the field's capacity, so a text that will be cut shows it.
std::string LengthText(std::size_t length, std::size_t capacity);

// What a save wants its record still to hold: the record's pair (the remedy's name and
// indication, or the therapy's remedy and pathology) and the whole field, as last read or
// written.
struct UtilityIdentity {
    EntryPair pair;
    std::string field;
};

// A record whose field holds the phrase, split where the phrase begins.
struct UtilityMatch {
    std::int64_t record = -1;
    std::string name;       // Name, or the therapy's Remedy
    std::string indication; // the other half of the pair: Indication, or the therapy's Pathology
    std::string before;     // the field's characters before the phrase
    std::string rest;       // the phrase and everything after it
    std::size_t length() const { return before.size() + rest.size(); }
    UtilityIdentity identity() const { return {{name, indication}, before + rest}; }
};

// The first record from `from` (record 1 at the earliest) to `count` − 1 whose field holds
// the phrase; nothing when none does. Reads the archive's file; raises InOutError.
std::optional<UtilityMatch> FindInArchive(const UtilityField& field, std::string_view phrase,
                                          std::int64_t from, std::int64_t count);

// Writes `text` into the field of record n (from 1), which must still hold `loaded`, and
// gives back the field as stored. Raises RecordChangedError when record n holds something
// else (and not already the text), and InOutError; the file is then as before.
std::string SaveUtilityField(const UtilityField& field, std::int64_t n,
                             const UtilityIdentity& loaded, std::string_view text);

// The state of the window between presses of "Cerca"/"Continua": the chosen field, the
// phrase, the record to examine next and the record shown last.
class UtilitySearch {
  public:
    // What one press shows: the next match, or the end of the archive with N − 1.
    struct Step {
        std::optional<UtilityMatch> match;
        std::int64_t endPosition = 0;
    };

    const UtilityField& field() const { return *field_; }
    bool searching() const { return searching_; }
    // The record to examine next: the record shown + 1, 0 when not searching.
    std::int64_t position() const { return position_; }
    // The record a save writes into, or −1 while none is shown.
    std::int64_t shownRecord() const { return shown_; }
    // What the save checks that record still holds; nothing while none is shown.
    const std::optional<UtilityIdentity>& loaded() const { return loaded_; }

    // Another field (or archive): no search, position 0, nothing shown.
    void choose(const UtilityField& field);
    // The phrase changed: the next press starts a new search; the record shown stays.
    void restart();
    // A press of "Cerca" or "Continua". The first press of a search takes the phrase (through
    // SearchFolded) and the record count; a press that finds nothing more ends the search.
    // Raises InOutError; the state is then as before the press.
    Step next(std::string_view typedPhrase);
    // Writes the text into the field of the record shown; gives back the field as stored, or
    // nothing while no record is shown. Raises RecordChangedError when the record changed
    // since it was shown, and InOutError.
    std::optional<std::string> save(std::string_view text);
    // The record shown, found again by its pair after a save was refused: where it stands now
    // (split at the phrase, or wholly before it when the phrase is gone), the search going on
    // after it. Nothing when no record holds the pair any more; nothing is shown then, and the
    // search goes on from the place the record had.
    // Raises InOutError; the state is then as before.
    std::optional<UtilityMatch> reload();
    // What leaving the record shown with the memos holding `edited` asks (another field or
    // archive, "Continua", "Volver"): the editors' leave decision, the edit counting as a
    // change of the record's texts. Nothing shown: leave at once.
    LeaveChoice leaveChoice(std::string_view edited) const;

  private:
    const UtilityField* field_ = &UtilityFields().front();
    bool searching_ = false;
    std::string phrase_;
    std::int64_t count_ = 0;
    std::int64_t position_ = 0;
    std::int64_t shown_ = -1;
    std::optional<UtilityIdentity> loaded_; // of the record shown
};

} // namespace exo
