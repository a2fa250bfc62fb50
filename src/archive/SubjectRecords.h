#pragma once
// The record layouts of an archive: the sorted key file NAME.ST1, the subject file NAME.ST2
// and the notes file NAME.ST3, and the subject as the program holds it in memory.
#include "platform/RecordLayout.h"
#include "platform/ShortString.h"

#include <array>
#include <cstddef>
#include <string>

namespace exo {

// NAME.ST1: the 38-character padded name followed by the five-digit subject-record number.
struct SubjectKey {
    static constexpr std::size_t kSize = 44;
    ShortString<43> Key;

    using Layout = RecordLayout<field::Text<&SubjectKey::Key>>; // offset 0, 44 bytes
    static_assert(Layout::kSize == kSize);
    void encode(char* out) const { Layout::encode(*this, out); }
    static SubjectKey decode(const char* in) { return Layout::decode<SubjectKey>(in); }
};

// NAME.ST2, in order of arrival; never moved.
struct SubjectRecord {
    static constexpr std::size_t kSize = 385;

    ShortString<20> BirthStamp;   // YYYYMMDDhhmm followed by the signed correction
    ShortString<39> Place;        // coordinates text (12) and the locality
    ShortString<2> Calendar;      // "GR" Gregorian, anything else Julian
    ShortString<20> Country;      // country or province
    ShortString<72> PlanetCodes;  // bodies 1-12
    ShortString<60> CuspCodes;    // cusps 1-12
    ShortString<124> AspectCodes; // aspects between bodies
    ShortString<21> ReservedA;
    ShortString<12> ReservedB;
    ShortString<5> NotesNumber; // five digits in NAME.ST3, "00000" for none

    // Offset and width in bytes beside each field.
    using Layout = RecordLayout<field::Text<&SubjectRecord::BirthStamp>,  //   0,  21
                                field::Text<&SubjectRecord::Place>,       //  21,  40
                                field::Text<&SubjectRecord::Calendar>,    //  61,   3
                                field::Text<&SubjectRecord::Country>,     //  64,  21
                                field::Text<&SubjectRecord::PlanetCodes>, //  85,  73
                                field::Text<&SubjectRecord::CuspCodes>,   // 158,  61
                                field::Text<&SubjectRecord::AspectCodes>, // 219, 125
                                field::Text<&SubjectRecord::ReservedA>,   // 344,  22
                                field::Text<&SubjectRecord::ReservedB>,   // 366,  13
                                field::Text<&SubjectRecord::NotesNumber>  // 379,   6
                                >;
    static_assert(Layout::kSize == kSize);
    void encode(char* out) const { Layout::encode(*this, out); }
    static SubjectRecord decode(const char* in) { return Layout::decode<SubjectRecord>(in); }
};

// NAME.ST3, in order of arrival; never moved. Line 4 holds the fourth note padded to 64
// characters and then the five-digit text number.
struct SubjectNotes {
    static constexpr std::size_t kSize = 284;
    std::array<ShortString<70>, 4> Lines;

    // The four lines at offsets 0, 71, 142 and 213, 71 bytes each.
    using Layout = RecordLayout<field::Texts<&SubjectNotes::Lines>>;
    static_assert(Layout::kSize == kSize);
    void encode(char* out) const { Layout::encode(*this, out); }
    static SubjectNotes decode(const char* in) { return Layout::decode<SubjectNotes>(in); }
};

// A subject as the archive operations exchange it. Texts are Windows-1252 bytes.
struct SubjectEntry {
    std::string Name;            // up to 38 characters, upper case
    std::string BirthDateText;   // DD/MM/YYYY hh:mm, local civil time
    long double Correction = 0;  // hours: universal time = local time + Correction
    std::string CorrectionText;  // as read from or written to the birth stamp
    std::string CoordinatesText; // 45N28-009E11
    std::string Locality;        // up to 27 characters
    std::string Country;         // up to 20 characters
    bool Gregorian = true;
    long double JulianDay = 0; // universal time
    std::array<std::string, 4> NoteLines;
    std::string TextNumber; // five digits or empty
};

} // namespace exo
