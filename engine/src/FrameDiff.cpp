// The frame record (each command's signature and box) and the changed region between two frames.
#include "engine/FrameDiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/FontSystem.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

template <class T>
void put(std::vector<unsigned char>& out, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

ScreenRect FrameRecord::boxOf(const DrawCommand& c, int frameHeight) {
    Vec2 pts[4];
    float margin = 1;
    if (c.kind == DrawCommand::Kind::Text) {
        // Glyph pictures may reach past the layout's box (accents, descenders): a generous margin.
        float w = c.text ? c.text->width : 0, h = c.text ? c.text->height : 0;
        margin = 2 + (c.text ? std::ceil(c.text->fontSize) : 0) * std::max(std::fabs(c.transform.a), std::fabs(c.transform.d));
        pts[0] = c.transform.apply({0, 0});
        pts[1] = c.transform.apply({w, 0});
        pts[2] = c.transform.apply({w, h});
        pts[3] = c.transform.apply({0, h});
    } else {
        for (int i = 0; i < 4; ++i) pts[i] = c.corners[i];
    }
    float minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int x0 = int(std::floor(minX - margin)), x1 = int(std::ceil(maxX + margin));
    int y0 = int(std::floor(float(frameHeight) - maxY - margin)), y1 = int(std::ceil(float(frameHeight) - minY + margin));
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

void FrameRecord::clear() {
    bytes_.clear();
    starts_.clear();
    boxes_.clear();
}

void FrameRecord::record(const DrawList& list, int frameHeight) {
    clear();
    for (const DrawCommand& c : list.commands()) {
        starts_.push_back(bytes_.size());
        boxes_.push_back(c.kind == DrawCommand::Kind::ClipPush || c.kind == DrawCommand::Kind::ClipPop
                             ? ScreenRect{}
                             : boxOf(c, frameHeight));
        std::vector<unsigned char>& b = bytes_;
        put(b, c.kind);
        switch (c.kind) {
        case DrawCommand::Kind::Quad:
            put(b, c.texture);
            if (c.texture) {
                const std::string& path = c.texture->getPath();
                put(b, path.size());
                b.insert(b.end(), path.begin(), path.end());
                put(b, c.src);
            }
            for (const Vec2& p : c.corners) put(b, p);
            put(b, c.color);
            break;
        case DrawCommand::Kind::Gradient:
            for (const Vec2& p : c.corners) put(b, p);
            put(b, c.color);
            put(b, c.endColor);
            put(b, c.vector);
            break;
        case DrawCommand::Kind::Text:
            put(b, c.transform);
            put(b, c.color);
            if (c.text) {
                const TextLayout& t = *c.text;
                put(b, t.fontSize);
                put(b, t.width);
                put(b, t.height);
                put(b, t.ascent);
                put(b, t.lines.size());
                for (const TextLine& line : t.lines) {
                    put(b, line.x);
                    put(b, line.top);
                    put(b, line.glyphs.size());
                    for (const PlacedGlyph& g : line.glyphs) {
                        put(b, g.face);
                        put(b, g.codepoint);
                        put(b, g.x);
                    }
                }
            }
            break;
        case DrawCommand::Kind::ClipPush:
            put(b, c.clip);
            break;
        case DrawCommand::Kind::ClipPop:
            break;
        }
    }
    starts_.push_back(bytes_.size());
}

bool FrameRecord::same(const FrameRecord& o, std::size_t i) const {
    std::size_t n = starts_[i + 1] - starts_[i];
    return n == o.starts_[i + 1] - o.starts_[i] && std::memcmp(&bytes_[starts_[i]], &o.bytes_[o.starts_[i]], n) == 0;
}

ScreenRect changedRegion(const FrameRecord& shown, const FrameRecord& next, int frameWidth, int frameHeight) {
    const ScreenRect whole{0, 0, frameWidth, frameHeight};
    if (shown.empty() || next.size() != shown.size()) return whole;
    ScreenRect region;
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (next.same(shown, i)) continue;
        if (next.boxes()[i].w == 0 && next.boxes()[i].h == 0) return whole;  // a clip command changed
        region = unite(region, unite(next.boxes()[i], shown.boxes()[i]));
    }
    if (region.empty()) return ScreenRect{};
    const int x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
    const int x1 = std::min(region.x + region.w, frameWidth), y1 = std::min(region.y + region.h, frameHeight);
    if (x1 <= x0 || y1 <= y0) return ScreenRect{};
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
