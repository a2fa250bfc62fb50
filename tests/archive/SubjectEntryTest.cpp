// A subject in memory and in its records: the birth stamp, the place, the notes, the texts of
// a key and the checks before a store.
#include "archive/SubjectEntry.h"
#include "archive/ChartCodes.h"
#include "archive/SubjectArchive.h"

#include "astro/Calendar.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace exo {
namespace {

// A Milan subject that SubjectEntryFault accepts, so each fault case below can change one field
// and blame that field alone. The Julian day is the local day plus the correction over 24: a
// correction of −1 gives JulianDayOf(…) − 1/24, the same relation that RecordReadsBackAsTheSubject
// checks EntryOfRecord against.
SubjectEntry MilanSubject() {
    SubjectEntry entry;
    entry.Name = "ROSSI MARIO";
    entry.BirthDateText = "01/01/1960 10:30";
    entry.Correction = -1;
    entry.CorrectionText = "-1";
    entry.CoordinatesText = "45N28-009E11";
    entry.Locality = "MILANO*MI*";
    entry.Country = " ITALIA";
    entry.Gregorian = true;
    entry.JulianDay = JulianDayOf(1, 30, 10, 1960, 1, 1) - 1.0L / 24;
    return entry;
}

// The birth stamp is the date and time as twelve digits, year first, then the correction text:
// 01/01/1960 10:30 with −1 gives "196001011030-1". A Julian subject stores calendar "GI". A
// subject without a text number stores notes number "00000", and the planet and reserved fields
// stay empty.
TEST(SubjectEntry, RecordFieldsFollowTheStoredLayout) {
    SubjectEntry entry = MilanSubject();
    entry.Gregorian = false;
    entry.Locality = "A LOCALITY NAME LONGER THAN 27 CHARS";
    const SubjectRecord record = RecordOfEntry(entry);
    EXPECT_EQ(record.BirthStamp, "196001011030-1");
    // Coordinates and locality share 39 characters; a longer locality is cut.
    EXPECT_EQ(record.Place, "45N28-009E11A LOCALITY NAME LONGER THAN");
    EXPECT_EQ(record.Calendar, "GI");
    EXPECT_EQ(record.NotesNumber, "00000");
    EXPECT_TRUE(record.PlanetCodes.empty() && record.ReservedA.empty() && record.ReservedB.empty());
}

// The reverse path splits the stamp back into "dd/mm/yyyy hh:mm" and the correction text, reading
// its comma as the decimal point (−5,5 becomes −5.5). The place loses its trailing blanks, "GR"
// marks the Gregorian calendar, and the name is the key without its blank padding and five-digit
// number.
TEST(SubjectEntry, RecordReadsBackAsTheSubject) {
    SubjectRecord record;
    record.BirthStamp = "196001011030-5,5";
    record.Place = "45N28-009E11MILANO*MI*     ";
    record.Calendar = "GR";
    record.Country = " ITALIA";
    SubjectNotes notes;
    notes.Lines[0] = "PRIMERA";
    notes.Lines[1] = "SEGUNDA ";
    // Line four holds 64 characters of note, then the five-character text number. Here that is 60
    // N's and four blanks, so the note reads back as the 60 N's alone and the text number as
    // "00042". The other lines keep their trailing blanks as stored ("SEGUNDA ").
    const std::string fourth = std::string(60, 'N') + "    00042";
    notes.Lines[3] = fourth;
    const SubjectEntry entry =
        EntryOfRecord(record, &notes, "ROSSI MARIO" + std::string(27, ' ') + "00007");
    EXPECT_EQ(entry.Name, "ROSSI MARIO");
    EXPECT_EQ(entry.BirthDateText, "01/01/1960 10:30");
    EXPECT_EQ(entry.CorrectionText, "-5,5");
    EXPECT_EQ(entry.Correction, -5.5L);
    EXPECT_EQ(entry.CoordinatesText, "45N28-009E11");
    EXPECT_EQ(entry.Locality, "MILANO*MI*");
    // DisplayedLocality shows the stored asterisks as parentheses: "MILANO*MI*" becomes
    // "MILANO(MI)".
    EXPECT_EQ(DisplayedLocality(entry.Locality), "MILANO(MI)");
    EXPECT_TRUE(entry.Gregorian);
    EXPECT_EQ(entry.JulianDay, JulianDayOf(1, 30, 10, 1960, 1, 1) - 5.5L / 24);
    EXPECT_EQ(entry.NoteLines[0], "PRIMERA");
    EXPECT_EQ(entry.NoteLines[1], "SEGUNDA ");
    EXPECT_EQ(entry.NoteLines[3], std::string(60, 'N'));
    EXPECT_EQ(entry.TextNumber, "00042");
}

// A stored correction always carries a sign, even zero ("+0"), and uses a comma for the decimal
// point. ParseTypedReal must read each one back to the same hours within 1e-15.
TEST(SubjectEntry, CorrectionTexts) {
    struct Case {
        long double hours;
        const char* stored;
    };
    const Case cases[] = {
        {-5.5L, "-5,5"}, {-1, "-1"}, {0, "+0"}, {5.5L, "+5,5"}, {-0.6656L, "-0,6656"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(StoredCorrectionText(c.hours), c.stored);
        // No case has the value 99, so a parse that left the variable untouched would fail the
        // comparison.
        long double back = 99;
        ASSERT_TRUE(ParseTypedReal(c.stored, back));
        EXPECT_NEAR(back, c.hours, 1e-15L);
    }
    // Typed input is trimmed and its point turned into a comma: "  +5.5 " is stored as "+5,5".
    EXPECT_EQ(EnteredCorrectionText("  +5.5 "), "+5,5");
}

// The locality files put a blank before a country; every record stores and reads it
// without, so a record written by the store form and one rewritten by the modify form agree.
TEST(SubjectEntry, TheCountryWithoutTheLocalityFilesBlank) {
    for (const char* country : {" ITALIA", "ITALIA", "ITALIA  ", "  ITALIA "}) {
        SubjectEntry entry;
        entry.BirthDateText = "01/01/1960 10:30";
        entry.CorrectionText = "-1";
        entry.Country = country;
        EXPECT_EQ(RecordOfEntry(entry).Country.str(), "ITALIA") << '"' << country << '"';
        // The read side trims as well, so a record holding a blank-led country still reads as
        // "ITALIA".
        SubjectRecord stored;
        stored.BirthStamp = "196001011030-1";
        stored.Country = country; // as an earlier version stored it
        EXPECT_EQ(EntryOfRecord(stored).Country, "ITALIA") << '"' << country << '"';
    }
}

// After the twelve date digits the stamp must hold a number. "ABC" makes EntryOfRecord throw
// ConvertError instead of returning an entry.
TEST(SubjectEntry, AnUnreadableCorrectionIsAConversionError) {
    SubjectRecord record;
    record.BirthStamp = "196001011030ABC";
    EXPECT_THROW(EntryOfRecord(record), ConvertError);
}

TEST(SubjectEntry, NotesLineFourHoldsTheTextNumberAfterSixtyFourCharacters) {
    SubjectEntry entry = MilanSubject();
    entry.NoteLines = {"UNO  ", "DOS", "", "CUATRO"};
    entry.TextNumber = "00003";
    // "CUATRO" is padded with 58 blanks to 64 characters before the text number. The stored line
    // drops the trailing blanks of each line and joins the lines with one blank, so "UNO  ",
    // "DOS", "" give "UNO DOS " and the empty third line adds a second blank before CUATRO. The
    // shown line puts one more blank in front.
    const SubjectNotes notes = NotesOfEntry(entry);
    EXPECT_EQ(notes.Lines[3], "CUATRO" + std::string(58, ' ') + "00003");
    EXPECT_EQ(StoredNotesLine(notes), "UNO DOS  CUATRO" + std::string(58, ' ') + "00003");
    EXPECT_EQ(ShownNotesLine(&notes), " UNO DOS  CUATRO" + std::string(58, ' ') + "00003");
    EXPECT_EQ(TextNumberOf(&notes), "00003");
    // A fourth line longer than 64 characters loses its end, never the text number's place.
    entry.NoteLines[3] = std::string(70, 'X');
    EXPECT_EQ(NotesOfEntry(entry).Lines[3], std::string(64, 'X') + "00003");
    // With all four lines and the text number empty there are no notes. A line holding one blank
    // is enough to count as notes.
    entry.NoteLines = {};
    entry.TextNumber.clear();
    EXPECT_FALSE(HasNotes(entry));
    entry.NoteLines[2] = " ";
    EXPECT_TRUE(HasNotes(entry));
}

TEST(SubjectEntry, KeysAndNames) {
    // KeyOf pads the name with blanks to 38 characters and appends the number as five digits. A
    // longer name is cut to 38, so the number keeps its place. NameOfKey takes the padding and the
    // number off again.
    EXPECT_EQ(KeyOf("ROSSI", 7), "ROSSI" + std::string(33, ' ') + "00007");
    const std::string full(38, 'Z');
    EXPECT_EQ(KeyOf(full, 12345), full + "12345");
    EXPECT_EQ(KeyOf(full + "MORE", 1), full + "00001");
    EXPECT_EQ(NameOfKey(KeyOf("ROSSI MARIO", 3)), "ROSSI MARIO");
    // Upper-casing works on Windows-1252 text: ü, é, ñ, œ and ÿ get their capitals, ß stays as it
    // is, and punctuation and digits are untouched.
    EXPECT_EQ(UpperSubjectText("rossi müller, josé ñ ß œ ÿ 1"_cp),
              "ROSSI MÜLLER, JOSÉ Ñ ß Œ Ÿ 1"_cp);
}

// Only the last five characters count, and they must all be digits. A key shorter than five, such
// as "123", is read whole. "X-0001" fails on its dash, and an empty key gives no number.
TEST(SubjectEntry, SubjectNumberOfTakesTheLastFiveCharacters) {
    struct Case {
        std::string key;
        std::optional<std::int64_t> number;
    };
    const Case cases[] = {
        {KeyOf("ROSSI", 42), 42},
        {KeyOf("ROSSI", 99999), 99999},
        {"0 Registro vuoto" + std::string(22, '.') + "00000", 0},
        {std::string(38, 'A'), std::nullopt}, // a current subject holds only its name
        {"ROSSI" + std::string(33, ' ') + "0004X", std::nullopt},
        {"X-0001", std::nullopt},
        {"123", 123},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SubjectNumberOf(c.key), c.number);
    }
}

// Each case changes one field of the accepted Milan subject, and each must draw a fault text. The
// cases cover: the name length (1 to 38 characters); a line end, tab or delete byte; the date and
// time; the coordinates; the locality, country and note lengths; a short text number; and the
// correction.
TEST(SubjectEntry, FaultsBeforeAStore) {
    struct Case {
        const char* what;
        void (*change)(SubjectEntry&);
    };
    const Case cases[] = {
        {"empty name", [](SubjectEntry& e) { e.Name.clear(); }},
        {"39 characters", [](SubjectEntry& e) { e.Name = std::string(39, 'A'); }},
        {"line end in the name", [](SubjectEntry& e) { e.Name = "ROSSI\r\nMARIO"; }},
        {"tab in a note", [](SubjectEntry& e) { e.NoteLines[2] = "a\tb"; }},
        {"delete byte in the place", [](SubjectEntry& e) { e.Locality = "MILANO\x7F"; }},
        {"date without time", [](SubjectEntry& e) { e.BirthDateText = "01/01/1960"; }},
        {"month 13", [](SubjectEntry& e) { e.BirthDateText = "01/13/1960 10:30"; }},
        {"day 0", [](SubjectEntry& e) { e.BirthDateText = "00/01/1990 10:30"; }},
        {"minute 60", [](SubjectEntry& e) { e.BirthDateText = "01/01/1960 10:60"; }},
        {"31 February", [](SubjectEntry& e) { e.BirthDateText = "31/02/1990 10:30"; }},
        {"31 April", [](SubjectEntry& e) { e.BirthDateText = "31/04/2001 10:30"; }},
        {"Gregorian 29 February 1900",
         [](SubjectEntry& e) { e.BirthDateText = "29/02/1900 10:30"; }},
        {"Gregorian reform's gap", [](SubjectEntry& e) { e.BirthDateText = "10/10/1582 10:30"; }},
        {"Julian 29 February 1901",
         [](SubjectEntry& e) {
             e.BirthDateText = "29/02/1901 10:30";
             e.Gregorian = false;
         }},
        {"latitude 90", [](SubjectEntry& e) { e.CoordinatesText = "90N00-009E11"; }},
        {"letter X", [](SubjectEntry& e) { e.CoordinatesText = "45X28-009E11"; }},
        {"short coordinates", [](SubjectEntry& e) { e.CoordinatesText = "45N28-9E11"; }},
        {"blank separator", [](SubjectEntry& e) { e.CoordinatesText = "45N28 009E11"; }},
        {"minutes 60", [](SubjectEntry& e) { e.CoordinatesText = "45N60-009E11"; }},
        {"longitude 180", [](SubjectEntry& e) { e.CoordinatesText = "45N28-180E00"; }},
        {"sign in the degrees", [](SubjectEntry& e) { e.CoordinatesText = "+5N28-009E11"; }},
        {"infinite correction", [](SubjectEntry& e) { e.Correction = INFINITY; }},
        {"long locality", [](SubjectEntry& e) { e.Locality = std::string(28, 'L'); }},
        {"long country", [](SubjectEntry& e) { e.Country = std::string(21, 'C'); }},
        {"long note 4", [](SubjectEntry& e) { e.NoteLines[3] = std::string(65, 'N'); }},
        {"text number", [](SubjectEntry& e) { e.TextNumber = "12"; }},
        {"correction", [](SubjectEntry& e) { e.Correction = -24.01L; }},
        {"Julian day", [](SubjectEntry& e) { e.JulianDay = NAN; }},
    };
    // The base subject passes, so every refusal in the loop comes from its one change.
    EXPECT_EQ(SubjectEntryFault(MilanSubject()), std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubjectEntry entry = MilanSubject();
        c.change(entry);
        EXPECT_NE(SubjectEntryFault(entry), std::nullopt);
    }
    // A day refused is named with its calendar; the Julian calendar has the days the
    // Gregorian one lacks. "O" is a west longitude.
    SubjectEntry entry = MilanSubject();
    entry.BirthDateText = "29/02/1900 00:00";
    EXPECT_EQ(SubjectEntryFault(entry),
              "la fecha 29/02/1900 no existe en el calendario gregoriano");
    entry.Gregorian = false;
    entry.CoordinatesText = "45S28-009O11";
    EXPECT_EQ(SubjectEntryFault(entry), std::nullopt);
    entry.BirthDateText = "10/10/1582 00:00";
    EXPECT_EQ(SubjectEntryFault(entry), std::nullopt);
    // 31 April is missing from both calendars, so the Julian one refuses it too, and the message
    // names "juliano".
    entry.BirthDateText = "31/04/1500 00:00";
    EXPECT_EQ(SubjectEntryFault(entry), "la fecha 31/04/1500 no existe en el calendario juliano");
    entry.BirthDateText = "29/02/1900 00:00";
    // The widest values each field takes.
    entry.CoordinatesText = "89N59-179W59";
    // −24 hours is accepted while −24.01 is refused, so this bound is inclusive.
    entry.Correction = -24;
    EXPECT_EQ(SubjectEntryFault(entry), std::nullopt);
}

} // namespace
} // namespace exo
