#include "archive/SubjectRecords.h"
#include "archive/PlaceRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace exo {
namespace {

// The layouts are shared with files written elsewhere: every field at its byte offset.
TEST(ArchiveRecords, FieldsSitAtTheirOffsets) {
    SubjectRecord record;
    record.Place = "45N28-009E11MILANO";
    record.NotesNumber = "00042";
    std::string bytes(SubjectRecord::kSize, '\x7f');
    record.encode(bytes.data());
    EXPECT_EQ(bytes[21], 18);
    EXPECT_EQ(bytes.substr(22, 12), "45N28-009E11");
    EXPECT_EQ(bytes[379], 5);
    EXPECT_EQ(bytes.substr(380, 5), "00042");
    EXPECT_EQ(SubjectRecord::decode(bytes.data()).Place, record.Place);

    LocalityRecord place;
    place.Name = "MILANO";
    place.Latitude = 1.0L;
    place.Longitude = -9.1895L;
    place.ZoneCode = 100920000;
    place.Country = "*MI*";
    std::string raw(LocalityRecord::kSize, '\x7f');
    place.encode(raw.data());
    // 1.0 as an x87 extended real: explicit integer bit, exponent 0x3FFF.
    EXPECT_EQ(raw.substr(32, 10), std::string("\0\0\0\0\0\0\0\x80\xff\x3f", 10));
    EXPECT_EQ(raw.substr(60, 4), "\xc0\xea\x03\x06"); // 100920000, little-endian
    EXPECT_EQ(raw.substr(42, 6), std::string(6, '\0'));
    const LocalityRecord back = LocalityRecord::decode(raw.data());
    EXPECT_EQ(back.ZoneCode, 100920000);
    EXPECT_EQ(back.Latitude, place.Latitude);
    EXPECT_EQ(back.Longitude, place.Longitude);
    EXPECT_EQ(back.Country, "*MI*");
    EXPECT_EQ(ZoneNameOfCode(back.ZoneCode), "00920000.CAL");
}

// A stored text written by hand into an expected image: the length byte, then the characters;
// the image starts as zeros, which fill the rest of the field.
void PutText(std::string& image, std::size_t at, std::string_view text) {
    image[at] = static_cast<char>(text.size());
    image.replace(at + 1, text.size(), text);
}

void PutBytes(std::string& image, std::size_t at, std::string_view bytes) {
    image.replace(at, bytes.size(), bytes);
}

// A record encoded over a buffer of 0x7F bytes, so a byte no field writes shows.
template <typename Record> std::string Encoded(const Record& record) {
    std::string bytes(Record::kSize, '\x7f');
    record.encode(bytes.data());
    return bytes;
}

struct Image {
    const char* record;
    std::string encoded;   // known values encoded
    std::string expected;  // the same values placed by hand at the documented offsets
    std::string reencoded; // the expected image decoded and encoded again
};

template <typename Record>
Image ImageOf(const char* name, const Record& record, const std::string& expected) {
    return {name, Encoded(record), expected, Encoded(Record::decode(expected.data()))};
}

Image SubjectKeyImage() {
    SubjectKey key;
    const std::string text = "ROSSI MARIO" + std::string(27, ' ') + "00007"; // full capacity
    key.Key = text;
    std::string image(44, '\0');
    PutText(image, 0, text);
    return ImageOf("SubjectKey", key, image);
}

Image SubjectRecordImage() {
    SubjectRecord r;
    r.BirthStamp = "198501021530+01.00";
    r.Place = "45N28-009E11MILANO";
    r.Calendar = "GR";
    r.Country = "ITALIA";
    r.PlanetCodes = "P01";
    r.CuspCodes = "C01";
    r.AspectCodes = "A01";
    r.ReservedA = "RA";
    r.ReservedB = "RB";
    r.NotesNumber = "00042";
    std::string image(385, '\0');
    PutText(image, 0, "198501021530+01.00");
    PutText(image, 21, "45N28-009E11MILANO");
    PutText(image, 61, "GR");
    PutText(image, 64, "ITALIA");
    PutText(image, 85, "P01");
    PutText(image, 158, "C01");
    PutText(image, 219, "A01");
    PutText(image, 344, "RA");
    PutText(image, 366, "RB");
    PutText(image, 379, "00042");
    return ImageOf("SubjectRecord", r, image);
}

Image SubjectNotesImage() {
    SubjectNotes n;
    const std::string last = std::string("quarta") + std::string(58, ' ') + "00012";
    n.Lines = {ShortString<70>("prima"), ShortString<70>("seconda"), ShortString<70>(""),
               ShortString<70>(last)};
    std::string image(284, '\0');
    PutText(image, 0, "prima");
    PutText(image, 71, "seconda");
    PutText(image, 142, "");
    PutText(image, 213, last);
    return ImageOf("SubjectNotes", n, image);
}

Image LocalityImage() {
    LocalityRecord p;
    p.Name = "MILANO";
    p.Latitude = 1.0L;
    p.Longitude = -2.0L;
    p.ZoneCode = 100920000;
    p.Country = "*MI*";
    std::string image(88, '\0');
    PutText(image, 0, "MILANO");
    PutBytes(image, 32, std::string_view("\0\0\0\0\0\0\0\x80\xff\x3f", 10)); // 1.0
    PutBytes(image, 48, std::string_view("\0\0\0\0\0\0\0\x80\x00\xc0", 10)); // -2.0
    PutBytes(image, 60, "\xc0\xea\x03\x06");                                 // 100920000
    PutText(image, 64, "*MI*");
    return ImageOf("LocalityRecord", p, image);
}

Image ZonePeriodImage() {
    ZonePeriodRecord z;
    z.StartValue = 0.5L;
    z.Type = "GREG";
    z.Offset = -1.0;
    std::string image(24, '\0');
    PutBytes(image, 0, std::string_view("\0\0\0\0\0\0\0\x80\xfe\x3f", 10)); // 0.5
    PutText(image, 10, "GREG");
    PutBytes(image, 16, std::string_view("\0\0\0\0\0\0\xf0\xbf", 8)); // -1.0 double
    return ImageOf("ZonePeriodRecord", z, image);
}

// Every record against a byte image written out by hand: a field at a wrong offset or of a
// wrong width, a byte left unwritten, or a decoder reading elsewhere than the encoder writes.
TEST(ArchiveRecords, EncodeGivesTheDocumentedImage) {
    const std::vector<Image> table = {SubjectKeyImage(), SubjectRecordImage(), SubjectNotesImage(),
                                      LocalityImage(), ZonePeriodImage()};
    for (const Image& row : table) {
        SCOPED_TRACE(row.record);
        EXPECT_EQ(row.encoded, row.expected);
        EXPECT_EQ(row.reencoded, row.expected);
    }
}

} // namespace
} // namespace exo
