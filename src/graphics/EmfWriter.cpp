/*
 * Builds an Enhanced Metafile as a little-endian byte buffer in memory. The constructor writes the
 * header record with placeholder fields, and each drawing or state call appends one record through
 * begin, which writes the type and size and counts the record. Alongside the bytes, the writer
 * mirrors the mapping mode, the window and viewport settings, the object table and the selected
 * pen's half-width, so each shape can widen a running device-space bounding box. finish appends
 * the end-of-file record and patches the bounds, byte total, record count and handle count into
 * the header; after that, any call that writes a record throws, and save writes the finished
 * buffer to a file.
 */
#include "graphics/EmfWriter.h"

#include "platform/Errors.h"
#include "platform/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace exo {

namespace {

// True when every coordinate fits a signed 16-bit value, which lets poly pick the compact record
// form; an empty vector yields true.
bool Fits16(const std::vector<EmfPoint>& points) {
    constexpr auto low = std::numeric_limits<std::int16_t>::min();
    constexpr auto high = std::numeric_limits<std::int16_t>::max();
    return std::all_of(points.begin(), points.end(), [](EmfPoint p) {
        return p.x >= low && p.x <= high && p.y >= low && p.y <= high;
    });
}

// The first point seeds the rectangle, so points must not be empty; poly returns early on empty
// input before calling this.
EmfRect BoundsOf(const std::vector<EmfPoint>& points) {
    EmfRect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const EmfPoint p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Rounds to nearest and clamps to half the int32 range, so include can add or subtract a pen
// margin without overflow: the largest margin, from width INT32_MAX, is 1073741824, and 1073741823
// + 1073741824 is exactly INT32_MAX while -1073741824 - 1073741824 is exactly INT32_MIN.
std::int32_t Clamp32(long double v) {
    return static_cast<std::int32_t>(
        std::clamp<long double>(std::lround(v), std::numeric_limits<std::int32_t>::min() / 2,
                                std::numeric_limits<std::int32_t>::max() / 2));
}

} // namespace

EmfWriter::EmfWriter(std::int32_t deviceWidth, std::int32_t deviceHeight, std::int32_t widthMm,
                     std::int32_t heightMm)
    : deviceWidth_(deviceWidth), deviceHeight_(deviceHeight) {
    if (deviceWidth <= 0 || deviceHeight <= 0 || widthMm <= 0 || heightMm <= 0)
        throw std::invalid_argument("metafile device size must be positive");
    // finish patches fields at fixed offsets: bounds at 8, total bytes at 48, record count at 52
    // and handle count at 56. Reordering these puts would make those patches land on the wrong
    // fields.
    begin(emf::Header, emf::HeaderSize);
    putRect({0, 0, -1, -1}); // bounds, filled in by finish()
    // Frame is in hundredths of a millimetre, so a 210 mm wide device gives a right edge of 21000.
    putRect({0, 0, widthMm * 100, heightMm * 100});
    put32(emf::Signature);
    put32(0x10000); // version
    put32(0);       // total bytes
    put32(0);       // records
    put16(0);       // handles
    put16(0);       // reserved
    put32(0);       // description length and offset
    put32(0);
    put32(0); // palette entries
    putI32(deviceWidth);
    putI32(deviceHeight);
    putI32(widthMm);
    putI32(heightMm);
    put32(0); // pixel format size and offset
    put32(0);
    put32(0); // no OpenGL
    // Device size again, in micrometres: 210 mm becomes 210000.
    putI32(widthMm * 1000);
    putI32(heightMm * 1000);
}

// Every record passes through here, so records_ counts the header and the end-of-file record too.
// The size given must equal the bytes the caller then appends, because readers step from record to
// record by it.
void EmfWriter::begin(std::uint32_t type, std::uint32_t size) {
    if (finished_)
        throw std::logic_error("metafile already finished");
    put32(type);
    put32(size);
    ++records_;
}

// Least significant byte first, so 0x10000 is written as 00 00 01 00.
void EmfWriter::put32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void EmfWriter::put16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void EmfWriter::putRect(const EmfRect& r) {
    putI32(r.left);
    putI32(r.top);
    putI32(r.right);
    putI32(r.bottom);
}

// Overwrites bytes already written; offset + 3 must lie inside bytes_, which holds for the header
// offsets finish uses.
void EmfWriter::patch32(std::size_t offset, std::uint32_t value) {
    for (int n = 0; n < 4; ++n)
        bytes_[offset + n] = static_cast<std::uint8_t>(value >> (8 * n));
}

void EmfWriter::single(std::uint32_t type, std::uint32_t value) {
    begin(type, 12);
    put32(value);
}

void EmfWriter::pair(std::uint32_t type, std::int32_t a, std::int32_t b) {
    begin(type, 16);
    putI32(a);
    putI32(b);
}

// The mirrored mode and extents feed toDevice, so the bounds of later shapes are mapped with these
// settings.
void EmfWriter::setMapMode(std::uint32_t mode) {
    mapMode_ = mode;
    single(emf::SetMapMode, mode);
}

void EmfWriter::setWindowExt(std::int32_t cx, std::int32_t cy) {
    windowExt_ = {cx, cy};
    pair(emf::SetWindowExtEx, cx, cy);
}

void EmfWriter::setWindowOrg(std::int32_t x, std::int32_t y) {
    windowOrg_ = {x, y};
    pair(emf::SetWindowOrgEx, x, y);
}

void EmfWriter::setViewportExt(std::int32_t cx, std::int32_t cy) {
    viewportExt_ = {cx, cy};
    pair(emf::SetViewportExtEx, cx, cy);
}

void EmfWriter::setViewportOrg(std::int32_t x, std::int32_t y) {
    viewportOrg_ = {x, y};
    pair(emf::SetViewportOrgEx, x, y);
}

std::uint32_t EmfWriter::newHandle() {
    const auto free = std::find(handles_.begin() + 1, handles_.end(), false);
    const auto index = static_cast<std::uint32_t>(free - handles_.begin());
    if (free == handles_.end()) {
        // The header counts the table in 16 bits.
        if (handles_.size() > 0xFFFE)
            throw std::length_error("metafile object table full");
        // After this push, the table holds at most 0xFFFF entries, the largest count finish can
        // store in 16 bits.
        handles_.push_back(true);
        penHalfWidths_.push_back(-1);
    } else {
        *free = true;
    }
    penHalfWidths_[index] = -1;
    return index;
}

std::uint32_t EmfWriter::createPen(std::uint32_t style, std::int32_t width, std::uint32_t colour) {
    const std::uint32_t handle = newHandle();
    // The null pen adds no margin; any other pen adds half its width rounded down plus one, e.g.
    // width 5 gives 3 and width 0 gives 1.
    penHalfWidths_[handle] = style == emf::PenNull ? 0 : std::max(width, 1) / 2 + 1;
    // 28 bytes: type, size, handle, style, the width as an x/y pair whose y is 0, and the colour.
    begin(emf::CreatePen, 28);
    put32(handle);
    put32(style);
    putI32(width);
    putI32(0);
    put32(colour);
    return handle;
}

std::uint32_t EmfWriter::createBrush(std::uint32_t style, std::uint32_t colour) {
    const std::uint32_t handle = newHandle();
    // A brush keeps the -1 margin from newHandle, so selecting it leaves the current pen margin in
    // place.
    begin(emf::CreateBrushIndirect, 24);
    put32(handle);
    put32(style);
    put32(colour);
    put32(0); // hatch
    return handle;
}

std::uint32_t EmfWriter::createFont(const EmfFont& font) {
    const std::uint32_t handle = newHandle();
    begin(emf::ExtCreateFontIndirectW, emf::FontRecordSize);
    put32(handle);
    putI32(font.height);
    putI32(font.width);
    putI32(font.escapement);
    putI32(font.orientation);
    putI32(font.weight);
    bytes_.push_back(font.italic ? 1 : 0);
    bytes_.push_back(font.underline ? 1 : 0);
    bytes_.push_back(0); // strike-out
    bytes_.push_back(1); // default character set
    bytes_.push_back(0); // precisions, quality, pitch and family: defaults
    bytes_.push_back(0);
    bytes_.push_back(0);
    bytes_.push_back(0);
    // The face name takes 32 UTF-16 units. At most 31 are copied, so the last unit is always a
    // terminating zero and longer names are cut.
    for (std::size_t n = 0; n < 32; ++n)
        put16(n < 31 && n < font.faceName.size() ? font.faceName[n] : 0);
    bytes_.resize(bytes_.size() + emf::FontRecordSize - 12 - emf::LogFontSize, 0);
    return handle;
}

// Only pens change penHalfWidth_: the stock null pen sets 0, the stock black or white pen sets 1,
// and a created pen sets its stored margin. Other stock objects, brushes and fonts leave it
// unchanged; a created handle must still be live.
void EmfWriter::selectObject(std::uint32_t handle) {
    if (handle & emf::StockObject) {
        if (handle == emf::NullPen)
            penHalfWidth_ = 0;
        else if (handle == emf::BlackPen || handle == emf::WhitePen)
            penHalfWidth_ = 1;
    } else if (handle >= handles_.size() || !handles_[handle]) {
        throw std::invalid_argument("metafile object not created");
    } else if (penHalfWidths_[handle] >= 0) {
        penHalfWidth_ = penHalfWidths_[handle];
    }
    single(emf::SelectObject, handle);
}

// Stock objects are ignored and write no record. Freeing the slot lets newHandle reuse it, while
// penHalfWidth_ keeps the deleted pen's margin until another pen is selected.
void EmfWriter::deleteObject(std::uint32_t handle) {
    if (handle & emf::StockObject)
        return;
    if (handle == 0 || handle >= handles_.size() || !handles_[handle])
        throw std::invalid_argument("metafile object not created");
    handles_[handle] = false;
    single(emf::DeleteObject, handle);
}

void EmfWriter::setTextColour(std::uint32_t colour) {
    single(emf::SetTextColor, colour);
}
void EmfWriter::setBackgroundMode(std::uint32_t mode) {
    single(emf::SetBkMode, mode);
}
void EmfWriter::setTextAlign(std::uint32_t align) {
    single(emf::SetTextAlign, align);
}
void EmfWriter::setPolyFillMode(std::uint32_t mode) {
    single(emf::SetPolyFillMode, mode);
}

// Outside the isotropic and anisotropic modes, only the origins shift the point. In those two
// modes each axis maps as (v - window origin) * viewport extent / window extent + viewport origin,
// worked in long double; e.g. x 100, window origin 0, extents 50 and 200, viewport origin 10 gives
// 35. A zero window extent counts as 1.
EmfPoint EmfWriter::toDevice(EmfPoint p) const {
    if (mapMode_ != emf::MapIsotropic && mapMode_ != emf::MapAnisotropic)
        return {Clamp32(static_cast<long double>(p.x) - windowOrg_.x + viewportOrg_.x),
                Clamp32(static_cast<long double>(p.y) - windowOrg_.y + viewportOrg_.y)};
    const auto scale = [](std::int32_t v, std::int32_t org, std::int32_t vExt, std::int32_t wExt,
                          std::int32_t vOrg) {
        return Clamp32((static_cast<long double>(v) - org) * vExt / (wExt == 0 ? 1 : wExt) + vOrg);
    };
    return {scale(p.x, windowOrg_.x, viewportExt_.x, windowExt_.x, viewportOrg_.x),
            scale(p.y, windowOrg_.y, viewportExt_.y, windowExt_.y, viewportOrg_.y)};
}

// Grows bounds_ by a square of half-side margin around the device position. The first call sets
// bounds_ outright, since there is nothing yet to merge with.
void EmfWriter::include(EmfPoint logical, std::int32_t margin) {
    const EmfPoint p = toDevice(logical);
    const EmfRect r{p.x - margin, p.y - margin, p.x + margin, p.y + margin};
    if (!haveBounds_) {
        bounds_ = r;
        haveBounds_ = true;
        return;
    }
    bounds_.left = std::min(bounds_.left, r.left);
    bounds_.top = std::min(bounds_.top, r.top);
    bounds_.right = std::max(bounds_.right, r.right);
    bounds_.bottom = std::max(bounds_.bottom, r.bottom);
}

void EmfWriter::includeBox(const EmfRect& box) {
    include({box.left, box.top}, penHalfWidth_);
    include({box.right, box.bottom}, penHalfWidth_);
}

void EmfWriter::moveTo(std::int32_t x, std::int32_t y) {
    current_ = {x, y};
    pair(emf::MoveToEx, x, y);
}

// Both ends count, since the start may come from moveTo, which adds nothing to the bounds.
void EmfWriter::lineTo(std::int32_t x, std::int32_t y) {
    include(current_, penHalfWidth_);
    include({x, y}, penHalfWidth_);
    current_ = {x, y};
    pair(emf::LineTo, x, y);
}

// Bounds take the whole ellipse box rather than just the swept arc, so they can exceed the
// drawing. 40 bytes: 8 of header, 16 of box and 16 for the two points.
void EmfWriter::arc(const EmfRect& box, EmfPoint start, EmfPoint end) {
    includeBox(box);
    begin(emf::Arc, 40);
    putRect(box);
    putI32(start.x);
    putI32(start.y);
    putI32(end.x);
    putI32(end.y);
}

void EmfWriter::ellipse(const EmfRect& box) {
    includeBox(box);
    begin(emf::Ellipse, 24);
    putRect(box);
}

void EmfWriter::rectangle(const EmfRect& box) {
    includeBox(box);
    begin(emf::Rectangle, 24);
    putRect(box);
}

// Empty input writes nothing. The 28 fixed bytes are type, size, a 16-byte box and the count; each
// point then takes 4 bytes in the 16-bit form or 8 in the 32-bit one, so 3 points give 40 or 52.
// The stored box is logical, while bounds_ grows by its device mapping.
void EmfWriter::poly(std::uint32_t type16, std::uint32_t type32,
                     const std::vector<EmfPoint>& points) {
    if (points.empty())
        return;
    const EmfRect box = BoundsOf(points);
    includeBox(box);
    const auto count = static_cast<std::uint32_t>(points.size());
    if (Fits16(points)) {
        begin(type16, 28 + 4 * count);
        putRect(box);
        put32(count);
        for (const EmfPoint p : points) {
            // The cast keeps the two's complement bits, so -1 is written as 0xFFFF.
            put16(static_cast<std::uint16_t>(p.x));
            put16(static_cast<std::uint16_t>(p.y));
        }
    } else {
        begin(type32, 28 + 8 * count);
        putRect(box);
        put32(count);
        for (const EmfPoint p : points) {
            putI32(p.x);
            putI32(p.y);
        }
    }
}

void EmfWriter::polygon(const std::vector<EmfPoint>& points) {
    poly(emf::Polygon16, emf::Polygon, points);
}

void EmfWriter::polyline(const std::vector<EmfPoint>& points) {
    poly(emf::Polyline16, emf::Polyline, points);
}

void EmfWriter::textOut(std::int32_t x, std::int32_t y, std::u16string_view text) {
    const auto count = static_cast<std::uint32_t>(text.size());
    // 76 bytes precede the text: 8 for type and size, 16 for bounds, 4 for the mode and 8 for the
    // scales, then the reference point, count, string offset, options, clip rectangle and spacing
    // offset.
    const std::uint32_t stringOffset = 76;
    const std::uint32_t stringBytes = (2 * count + 3) / 4 * 4;
    // The text's extent depends on the reader's fonts: the reference point stands for it.
    include({x, y});
    begin(emf::ExtTextOutW, stringOffset + stringBytes);
    putRect({0, 0, -1, -1});
    put32(1); // compatible graphics mode
    put32(0); // scales, unused in that mode
    put32(0);
    putI32(x);
    putI32(y);
    put32(count);
    put32(stringOffset);
    put32(0); // options
    putRect({0, 0, -1, -1});
    put32(0); // no spacing array: the reader's font spaces the characters
    for (const char16_t c : text)
        put16(c);
    if (count % 2 != 0)
        put16(0);
}

// Repeat calls return the same buffer without a second end-of-file record. begin runs before
// finished_ is set, so this record still passes its check. If nothing was drawn, the empty
// rectangle from the header is written back.
const std::vector<std::uint8_t>& EmfWriter::finish() {
    if (finished_)
        return bytes_;
    begin(emf::Eof, 20);
    put32(0);  // palette entries
    put32(16); // palette offset
    put32(20); // this record's size
    finished_ = true;
    const EmfRect b = haveBounds_ ? bounds_ : EmfRect{0, 0, -1, -1};
    patch32(8, static_cast<std::uint32_t>(b.left));
    patch32(12, static_cast<std::uint32_t>(b.top));
    patch32(16, static_cast<std::uint32_t>(b.right));
    patch32(20, static_cast<std::uint32_t>(b.bottom));
    // The total includes the end-of-file record just appended.
    patch32(48, static_cast<std::uint32_t>(bytes_.size()));
    patch32(52, records_);
    const auto handles = static_cast<std::uint16_t>(handles_.size());
    bytes_[56] = static_cast<std::uint8_t>(handles);
    bytes_[57] = static_cast<std::uint8_t>(handles >> 8);
    return bytes_;
}

// Finishes first, so the saved bytes are complete and the writer takes no further records.
void EmfWriter::save(const std::string& path) {
    finish();
    ReplaceFileBytes(path,
                     std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()),
                     "rewrite");
}

} // namespace exo
