/*
 * Fakes a DrawingTarget for tests by keeping pens, brushes and fonts in a map under handles from a
 * counter that starts at 1. The constructor uses the first three handles for stock pen, brush and
 * font objects and selects them at once, so handle 1 is the stock pen that stockPen returns.
 * Creating, selecting and deleting only change the objects and selected maps. Each drawing call
 * goes through record, which appends an Event stamped with the pen and brush selected at that
 * moment, so later selections never change what earlier events report. Tests filter events with
 * ofKind and use createdAlive to see whether every created object was deleted.
 */
#pragma once
// A device that keeps what it was asked to do: the drawing tests read back texts, lines,
// pictures and the pen each was drawn with.
#include "graphics/DrawingTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace exo::test {

class RecordingTarget final : public DrawingTarget {
  public:
    // One recorded call. Only the fields its kind sets carry meaning, except pen and brush, which
    // record fills for every kind; pen stays default while the stock pen is selected.
    struct Event {
        std::string kind; // "move", "line", "arc", "ellipse", "rectangle", "text", "picture"
        DeviceRect box;   // points in left/top
        // Set only by arc; every other kind leaves both at their defaults.
        DevicePoint start, end;
        // Holds the written string for text events and the file path for picture events.
        std::string text;
        TextAlign align = TextAlign::Left;
        std::optional<FontInfo> font; // selected when the text was written
        Colour textColour = 0;
        PenInfo pen;
        Colour brush = kWhite; // the brush selected when it was drawn
    };
    enum Kind { Pen, Brush, Font };
    // Entry of the objects map, where only the member matching kind means anything. stock marks
    // the three constructor objects, which createdAlive skips and which selectedPen and text treat
    // as nothing selected.
    struct Object {
        Kind kind;
        PenInfo pen;
        Colour brush = 0;
        FontInfo font;
        bool stock = false;
    };

    // Handles are handed out in order 1, 2, 3, so the stock pen gets 1, matching stockPen. The
    // stock brush is white, the same as Event's default brush.
    RecordingTarget() {
        selected[Pen] = add({Pen, {}, 0, {}, true});
        selected[Brush] = add({Brush, {}, kWhite, {}, true});
        selected[Font] = add({Font, {}, 0, {}, true});
    }

    ObjectHandle createPen(const PenInfo& pen) override { return add({Pen, pen, 0, {}, false}); }
    ObjectHandle createBrush(Colour colour) override { return add({Brush, {}, colour, {}, false}); }
    ObjectHandle createFont(const FontInfo& font) override {
        return add({Font, {}, 0, font, false});
    }
    // Puts the handle in place for its kind and returns the one it replaced, so the code under
    // test can select the old one back. If the expectation fails, objects.at still runs and throws
    // std::out_of_range for the missing handle.
    ObjectHandle selectObject(ObjectHandle handle) override {
        EXPECT_TRUE(objects.count(handle)) << "selecting a deleted object";
        const Kind kind = objects.at(handle).kind;
        const ObjectHandle previous = selected[kind];
        selected[kind] = handle;
        return previous;
    }
    // ASSERT_TRUE returns from this void method on an unknown handle, so erase never sees one.
    // Deleting a selected object is reported but still erased.
    void deleteObject(ObjectHandle handle) override {
        ASSERT_TRUE(objects.count(handle)) << "deleting an unknown object";
        EXPECT_NE(selected[objects.at(handle).kind], handle) << "deleting the selected object";
        objects.erase(handle);
    }
    // Only the text colour reaches events; the background colour is kept just for its getter, and
    // both modes are dropped.
    void setTextColour(Colour colour) override { textColour_ = colour; }
    Colour textColour() const override { return textColour_; }
    void setBackgroundColour(Colour colour) override { background_ = colour; }
    Colour backgroundColour() const override { return background_; }
    void setBackgroundMode(BackgroundMode) override {}
    void setFillMode(FillMode) override {}

    // Move and line keep their point in box.left and box.top with zero right and bottom, which the
    // tests read back through PointOf.
    void moveTo(DevicePoint p) override { record("move", {p.x, p.y, 0, 0}); }
    void lineTo(DevicePoint p) override { record("line", {p.x, p.y, 0, 0}); }
    void arc(const DeviceRect& box, DevicePoint start, DevicePoint end) override {
        Event& e = record("arc", box);
        e.start = start;
        e.end = end;
    }
    void ellipse(const DeviceRect& box) override { record("ellipse", box); }
    void rectangle(const DeviceRect& box) override { record("rectangle", box); }
    // The points are dropped; only the fact that a polygon was drawn, with its pen and brush, is
    // kept.
    void polygon(const std::vector<DevicePoint>&) override { record("polygon", {}); }
    void text(DevicePoint p, TextAlign align, std::string_view text) override {
        Event& e = record("text", {p.x, p.y, 0, 0});
        e.align = align;
        e.text = std::string(text);
        // While the stock font is selected, font stays empty, so tests can tell default-font text
        // from text written under a created font.
        if (!objects.at(selected[Font]).stock)
            e.font = objects.at(selected[Font]).font;
        e.textColour = textColour_;
    }
    void picture(const std::string& path, const DeviceRect& box) override {
        record("picture", box).text = path;
    }
    // Reports the public shown flag, so a test can make the device look hidden.
    bool visible() const override { return shown; }

    // Returns null while the stock pen is selected. Otherwise it returns a pointer into the
    // objects map, which stays valid until that pen is erased.
    const PenInfo* selectedPen() const {
        const Object& pen = objects.at(selected.at(Pen));
        return pen.stock ? nullptr : &pen.pen;
    }
    // Counts pens, brushes and fonts made by the create methods and not yet deleted. A result of 0
    // after drawing means every created object was released.
    std::size_t createdAlive() const {
        std::size_t count = 0;
        for (const auto& [handle, object] : objects)
            count += object.stock ? 0 : 1;
        return count;
    }
    // Copies the matching events in the order they were drawn.
    std::vector<Event> ofKind(const std::string& kind) const {
        std::vector<Event> found;
        for (const Event& e : events)
            if (e.kind == kind)
                found.push_back(e);
        return found;
    }

    // Public so tests can index events in call order and look into the maps directly.
    std::vector<Event> events;
    std::map<ObjectHandle, Object> objects;
    std::map<Kind, ObjectHandle> selected;
    // Fixed by the constructor's first add.
    ObjectHandle stockPen() const { return 1; }
    bool shown = true;

  private:
    // Stores the object under the current counter and then advances it, so handles are never
    // reused, even after deleteObject.
    ObjectHandle add(Object object) {
        objects.emplace(next_, object);
        return next_++;
    }
    // Returns a reference to the stored event so callers can fill kind-specific fields. The
    // reference may dangle once a later push_back reallocates events.
    Event& record(const std::string& kind, DeviceRect box) {
        Event e;
        e.kind = kind;
        e.box = box;
        if (const PenInfo* pen = selectedPen())
            e.pen = *pen;
        // The brush is copied even when the stock one is selected, so events drawn before any
        // brush selection report white.
        e.brush = objects.at(selected.at(Brush)).brush;
        events.push_back(e);
        return events.back();
    }
    ObjectHandle next_ = 1;
    Colour textColour_ = kBlack;
    Colour background_ = kWhite;
};

} // namespace exo::test
