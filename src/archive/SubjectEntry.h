#pragma once
// A subject's texts and records: the key of a name, the correction texts, the conversions
// between a subject's values and its stored records, and the check before a store.
#include "archive/SubjectRecords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exo {

// Characters of the name in a key; record numbers are five digits.
inline constexpr std::size_t kKeyNameLength = 38;
inline constexpr std::int64_t kLastRecordNumber = 99999;

// The archive that holds the current subject.
inline constexpr const char* kTemporaryArchive = "TMPR";

// Four characters that can name the archive's files (no folder separators, no dots).
bool IsArchiveName(std::string_view name);

// ---- Texts of a subject ---------------------------------------------------------------

// The name cut or padded with blanks to 38 characters.
std::string PaddedName(std::string_view name);
// The padded name followed by the five-digit subject-record number.
std::string KeyOf(std::string_view name, std::int64_t number);
// The first 38 characters of a key without their trailing blanks.
std::string NameOfKey(std::string_view key);
// Upper case as the program's name boxes write it (Windows-1252 letters, ß and µ kept).
std::string UpperSubjectText(std::string_view text);

// The correction as StoreSubject writes it: the shortest decimal text with the decimal
// comma, "+" in front when zero or positive ("+1", "-5,5").
std::string StoredCorrectionText(long double correction);
// The correction as the modify form writes it: blanks removed at both ends, a decimal point
// turned into a comma, no sign added.
std::string EnteredCorrectionText(std::string_view typed);
// Characters 13 onwards of the birth stamp: the whole correction as stored (readers take
// only its first five characters).
std::string CorrectionTailOf(const SubjectRecord& record);

// ---- Conversions ----------------------------------------------------------------------

// The record of a subject: birth stamp from BirthDateText and CorrectionText as given,
// place, calendar, country; codes and reserved texts empty; notes number "00000".
SubjectRecord RecordOfEntry(const SubjectEntry& entry);
// The subject of a record (and of its notes record, and of its key for the name).
// JulianDay is computed from the date, the calendar and the correction. Raises
// ConvertError when the correction text is no number.
SubjectEntry EntryOfRecord(const SubjectRecord& record, const SubjectNotes* notes = nullptr,
                           std::string_view key = {});
// True when a note line or the text number is not empty.
bool HasNotes(const SubjectEntry& entry);
// Lines 1-3 as given, line 4 padded to 70, cut to 64 and followed by the text number.
SubjectNotes NotesOfEntry(const SubjectEntry& entry);
// The Annotaz.dum line of a store: lines 1-3 without trailing blanks and line 4 as stored,
// joined by blanks.
std::string StoredNotesLine(const SubjectNotes& notes);
// The Annotaz.dum line of a retrieval: each line without blanks at both ends, after one blank.
std::string ShownNotesLine(const SubjectNotes* notes);
// Characters 65-69 of note line 4 without blanks: the subject's text number, or empty.
std::string TextNumberOf(const SubjectNotes* notes);
// The locality as displayed: asterisks turned into parentheses, runs of blanks shrunk.
std::string DisplayedLocality(std::string_view storedLocality);

// The first problem of a subject about to be stored (UTF-8 text), or nothing: name 1-38
// characters, "DD/MM/YYYY hh:mm" in range and a day of its calendar, coordinates as 45N28-009E11,
// locality up to 27 and country up to 20 characters, note lines up to 70, 70, 70, 64, text number
// empty or five digits, a finite correction within ±24 hours and a finite Julian Day.
std::optional<std::string> SubjectEntryFault(const SubjectEntry& entry);

} // namespace exo
