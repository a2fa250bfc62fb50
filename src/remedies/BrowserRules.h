#pragma once
// The rules of the knowledge base's browsers and search windows that need no window: the
// pages of a result grid, the notes a row button cycles through, the word list of a
// signature box, the text a search box keeps as keys are typed, the rows of the signature
// grid and the scratch file of the signature search. Texts are Windows-1252 bytes.
#include "remedies/RecordTable.h"
#include "remedies/RemedyIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exo {

// ---- Pages of a result grid ---------------------------------------------------------------

// Rows of every result grid.
inline constexpr int kResultRows = 14;

// Pages needed for `hits` hits, at least one.
int PageCount(std::size_t hits);
// The hits (numbered from 0) that page `page` (from 1) shows: [first, end).
struct PageSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};
PageSpan HitsOnPage(std::size_t hits, int page);
// The page after or before `page`, staying within 1 … pages.
int NextPage(int page, int pages);
int PreviousPage(int page);
// The page box: page, "/", page count, without spaces ("1/2").
std::string PageBoxText(int page, int pages);
// Colour of the page box once a selection is shown: nothing for no hit (the box stays
// empty), aqua when every hit stands on the first page, red when further pages exist.
enum class PageBoxColour { None, Aqua, Red };
PageBoxColour PageBoxColourOf(std::size_t hits);

// ---- Row notes ----------------------------------------------------------------------------

// What a row button shows in the note area: the label above it and the text.
struct BrowserNote {
    std::string label;
    std::string text;
};
enum class NoteCycle {
    Remedies, // posology, synthesis, notes, additional notes
    Symptoms, // warnings, synthesis, notes, additional notes
};
// The number of states of a cycle and the state after `state`.
inline constexpr int kRemedyNoteStates = 4;
inline constexpr int kTherapyNoteStates = 2;
int NextNoteState(int state, int states);

// Record n's note in state 0 … 3: the remedy name, " - ", the section title; the section's
// parts joined and through TrimTail, or the section's message when that leaves nothing.
BrowserNote RowNote(const RemedyTable& records, std::size_t n, NoteCycle cycle, int state);
// A therapy row's note in state 0 (the repertory notes of the remedy-pathology pair) or 1
// (the warnings of the remedy's first record).
BrowserNote TherapyRowNote(const RemedyTable& remedies, const RepertoryTable& therapies,
                           std::string_view remedy, std::string_view pathology, int state);

// A record's warnings, or "No hay advertencias para este remedio".
std::string WarningsText(const RemedyTable& records, std::size_t n);
// What the planet box of a row shows: the primary signature, one space, the secondary.
std::string PlanetsText(const RemedyTable& records, std::size_t n);
// The whole posology (900 characters).
std::string PosologyOf(const RemedyTable& records, std::size_t n);
// The note shown when a remedy's name holds "(1)" … "(9)".
std::string SpecificUseNote();

// ---- Word list of a signature box -----------------------------------------------------

// The words of a planet or sign box split at every space and every hyphen (two separators
// in a row give an empty word), each cut to 15 characters, at most 12. In a planet box the
// first words, one more than the hyphens of the text, are the primary planets and carry the
// prefix "§ ".
std::vector<std::string> SignatureWords(std::string_view text, bool planetBox);

// ---- Search as you type -------------------------------------------------------------------

enum class TypedCase {
    Capitals,     // every key in capitals (a-z only)
    FirstCapital, // the first key of an empty text in capitals, later ones as typed
};
// The search text after a key (its Windows-1252 text) is typed.
std::string WithTypedKey(std::string typed, std::string_view key, TypedCase rule);
// The search text after Backspace: the last character dropped.
std::string WithoutLastKey(std::string typed);

// ---- The signature grid -------------------------------------------------------------------

// Row marks of the signature grid: each remedy clicked takes the first free row; when
// every row is taken the grid is cleared and the remedy takes row 0.
struct RowPlacement {
    int row = 0;
    bool gridCleared = false;
};
RowPlacement TakeFreeRow(std::array<bool, kResultRows>& marks);

// The four texts of a signature row: name, primary, secondary and zodiacal signature.
using SignatureRow = std::array<std::string, 4>;
SignatureRow SignatureRowOf(const RemedyTable& records, std::size_t n);
// The lines of FileDum\Segnat.dum for the hits: four per hit.
std::vector<std::string> SignatureHitLines(const RemedyTable& records,
                                           const std::vector<std::int64_t>& hits);
// The rows of page `page` of those lines: (page−1)·56 lines skipped, then 14 rows of four;
// lines past the end read as empty.
std::array<SignatureRow, kResultRows> SignatureHitPage(const std::vector<std::string>& lines,
                                                       int page);
// Writes Segnat.dum through the safe write path.
void WriteSignatureHits(const std::vector<std::string>& lines);

// The remedy list of a search window with the record numbers read back from Prdts.dum,
// line for line; raises InOutError when the file is missing, ConvertError for a line that
// is no number.
RemedyNameList ReadRemedyNumbers(const std::vector<std::string>& names);

} // namespace exo
