// Which part of the screen a new frame changes. A backend that keeps the frame on screen between
// frames records each frame's draw list and compares the record with that of the frame it shows: it
// draws nothing when nothing changed, and may redraw only the changed region.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Backend.h"

namespace engine {

// A rectangle of screen pixels, origin top-left, y down (a window's own coordinates).
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

// The smallest rectangle holding both (an empty one holds nothing).
ScreenRect unite(const ScreenRect& a, const ScreenRect& b);

// What a frame draws, command by command: the bytes that decide the command's pixels (two commands with
// equal bytes draw exactly the same pixels) and the screen rectangle it may touch. Clip commands touch
// no rectangle of their own (an empty one).
class FrameRecord {
public:
    // Records `list` drawn on a frame `frameHeight` pixels high. Texture pictures are told apart by the
    // texture and its file path, texts by their whole layout.
    void record(const DrawList& list, int frameHeight);
    void clear();
    bool empty() const { return starts_.empty(); }
    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // Whether command i draws the same here and in `other` (both records hold at least i + 1 commands).
    bool same(const FrameRecord& other, std::size_t i) const;
    const std::vector<ScreenRect>& boxes() const { return boxes_; }
    // The rectangle that a command may touch: its corners (for a text, its layout box with a margin of
    // the font size for glyphs reaching past it) and one pixel of margin, in whole pixels.
    static ScreenRect boxOf(const DrawCommand& c, int frameHeight);

private:
    std::vector<unsigned char> bytes_;
    std::vector<std::size_t> starts_;  // command i is bytes_[starts_[i], starts_[i + 1])
    std::vector<ScreenRect> boxes_;
};

// The region of a frameWidth × frameHeight screen where `next` differs from `shown`, within the
// screen: empty when nothing changed; the whole screen when nothing is shown yet, the lists differ in
// length, or a clip command changed; otherwise the rectangle holding both the old and the new box of
// every command that changed.
ScreenRect changedRegion(const FrameRecord& shown, const FrameRecord& next, int frameWidth, int frameHeight);

}  // namespace engine
