/*
 * Composites 32-bit pixels on the CPU one row at a time. copy() and fill() cut their destination
 * to clip_ and touch only what remains; copy() then picks source pixels through a column table,
 * tints them if asked, and stores or blends the row. setTarget() resets the clip, so a clip has to
 * be set after the target. columns_ and row_ are scratch buffers that copy() overwrites on each
 * draw, so one canvas must not copy from two threads at once. scale() uses none of this state.
 */
#include "sdl/SoftwareCanvas.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {

namespace {

// The pitch counts bytes and may include padding, so the row offset is added before the cast to
// 32-bit pixels.
inline Uint32* row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }
inline const Uint32* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
}

// v / 255 rounded to nearest, for two values in the 16-bit halves of v (each at most 255 · 255).
inline Uint32 div255x2(Uint32 v) {
    // Adding 128 gives the rounding: 255 · 128 = 32640 becomes 32768, and (32768 + 128) >> 8 =
    // 128. The largest half reaches 65407, so nothing carries into its neighbour.
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// s over d with s's own alpha (straight, not premultiplied), as SDL_BLENDMODE_BLEND does:
// colour = s·a + d·(1 − a), alpha = a + d_alpha·(1 − a).
inline Uint32 blend(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const Uint32 na = 255 - a;
    const Uint32 rb = div255x2((s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * na);
    // Green sits in the low half and the target's alpha share in the high half. Adding a
    // afterwards cannot pass 255, as that share is at most 255 − a: a = 128 over an opaque pixel
    // gives 128 + 127 = 255.
    const Uint32 ga = div255x2(((s >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * na + (((d >> 24) * na) << 16));
    return ((a + (ga >> 16)) << 24) | ((ga & 0xffu) << 8) | rb;
}

// blend() over a row: out[i] = blend(in[i], out[i]). With SSE2 four pixels at a time, with the same
// arithmetic (the alpha lane computes a + d_alpha·(1 − a) as (255·a + d_alpha·(255 − a)) / 255, which
// rounds the same way).
void blendRow(const Uint32* in, Uint32* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(int(0xff000000u));
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    auto blend2 = [&](__m128i s, __m128i d) {  // two pixels in 16-bit lanes
        // Spreads each pixel's alpha over its four lanes; this must precede the next line, which
        // overwrites the alpha lane.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
        s = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));  // the alpha lane's value: 255
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
        x = _mm_add_epi16(x, c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i alpha = _mm_and_si128(s, full);
        int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, full));
        if (opaque == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        // Four fully transparent pixels leave the target as it is, so it is not even read.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Finishes the one to three pixels left over, or the whole row without SSE2.
    for (; i < n; ++i) out[i] = blend(in[i], out[i]);
}

// s with its colour modulated and its alpha scaled by the tint.
inline Uint32 tinted(Uint32 s, const Tint& t) {
    const Uint32 rb = div255x2((((s >> 16) & 0xffu) * t.r) << 16 | (s & 0xffu) * t.b);
    const Uint32 ga = div255x2(((s >> 8) & 0xffu) * t.g | ((s >> 24) * t.a) << 16);
    return ((ga >> 16) << 24) | ((ga & 0xffu) << 8) | rb;
}

// Source coordinate of destination coordinate i (0-based within the destination's size) when a span of
// `from` pixels starting at `origin` is scaled to `to` pixels.
inline int sample(int origin, int from, int to, int i) {
    if (from == to) return origin + i;
    // A 16.16 fixed-point step, sampled at its middle. Scaling 3 to 6 gives offsets 0, 0, 1, 1, 2,
    // 2; scaling 4 to 2 gives 1 and 3. The step is rounded down, so the last offset stays below
    // `from`.
    const uint64_t inc = (uint64_t(from) << 16) / uint64_t(to);
    return origin + int((uint64_t(i) * inc + inc / 2) >> 16);
}

// The drawing loops read source pixels with no further bounds check, so they depend on this test.
// Empty rectangles fail it too.
bool inside(const SDL_Surface* s, const SDL_Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= s->w && r.y + r.h <= s->h;
}

}  // namespace

void SoftwareCanvas::setTarget(SDL_Surface* target) {
    target_ = target;
    setClip(nullptr);
}

void SoftwareCanvas::setClip(const SDL_Rect* clip) {
    SDL_Rect whole{0, 0, target_ ? target_->w : 0, target_ ? target_->h : 0};
    // A clip that misses the target becomes an empty rectangle, so nothing is drawn; only a null
    // clip means the whole target.
    if (!clip || !SDL_IntersectRect(clip, &whole, &clip_)) clip_ = clip ? SDL_Rect{0, 0, 0, 0} : whole;
}

void SoftwareCanvas::copy(const SDL_Surface* from, const SDL_Rect& src, const SDL_Rect& dst, int flip, Tint tint,
                          bool opaque) {
    if (!target_ || !from || !inside(from, src) || dst.w <= 0 || dst.h <= 0) return;
    SDL_Rect vis;
    if (!SDL_IntersectRect(&dst, &clip_, &vis)) return;
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    columns_.resize(std::size_t(vis.w));
    for (int i = 0; i < vis.w; ++i) {
        // Counted from dst's own left edge, not the visible one, so a partly clipped copy picks
        // the same source pixels as a full one. With dst.x = −10, the first visible column is 10.
        int x = vis.x - dst.x + i;
        columns_[std::size_t(i)] = sample(src.x, src.w, dst.w, flipX ? dst.w - 1 - x : x);
    }
    // Source columns then run on one by one, so a row can be read straight from col[0]. Vertical
    // scaling or mirroring doesn't matter, since each row is looked up separately.
    const bool contiguous = src.w == dst.w && !flipX;
    enum class Mode { Copy, Blend, Tinted };
    // Fading alone also selects Tinted, and `opaque` then has no effect because the scaled alpha
    // needs blending.
    const Mode mode = tint.plain() && tint.a == 255 ? (opaque ? Mode::Copy : Mode::Blend) : Mode::Tinted;
    const int* col = columns_.data();
    const int n = vis.w;
    if (mode != Mode::Copy || !contiguous) row_.resize(std::size_t(n));
    // Taken after the resize, which may move the buffer.
    Uint32* scratch = row_.data();
    for (int y = vis.y; y < vis.y + vis.h; ++y) {
        int j = y - dst.y;
        const Uint32* in = row(from, sample(src.y, src.h, dst.h, flipY ? dst.h - 1 - j : j));
        Uint32* out = row(target_, y) + vis.x;
        switch (mode) {
        case Mode::Copy:
            if (contiguous) {
                std::memcpy(out, in + col[0], std::size_t(n) * 4);
            } else {
                for (int i = 0; i < n; ++i) out[i] = in[col[i]];
            }
            break;
        case Mode::Blend:
            if (contiguous) {
                blendRow(in + col[0], out, n);
            } else {
                for (int i = 0; i < n; ++i) scratch[i] = in[col[i]];
                blendRow(scratch, out, n);
            }
            break;
        case Mode::Tinted:
            // Tinting goes into the scratch row, leaving the source picture unchanged for later
            // draws.
            for (int i = 0; i < n; ++i) scratch[i] = tinted(in[col[i]], tint);
            blendRow(scratch, out, n);
            break;
        }
    }
}

void SoftwareCanvas::fill(const SDL_Rect& dst, SDL_Color color) {
    if (!target_ || color.a == 0) return;
    SDL_Rect vis;
    if (!SDL_IntersectRect(&dst, &clip_, &vis)) return;
    // Packed in the surfaces' ARGB order, with straight colour as blend() expects:
    // half-transparent red (alpha 128) is 0x80ff0000.
    const Uint32 c = (Uint32(color.a) << 24) | (Uint32(color.r) << 16) | (Uint32(color.g) << 8) | color.b;
    for (int y = vis.y; y < vis.y + vis.h; ++y) {
        Uint32* out = row(target_, y) + vis.x;
        if (color.a == 255) {
            for (int i = 0; i < vis.w; ++i) out[i] = c;
        } else {
            for (int i = 0; i < vis.w; ++i) out[i] = blend(c, out[i]);
        }
    }
}

// Overwrites every pixel of `out`, alpha included, without blending; that is left to the later
// draw of `out`. Nothing is written when `src` reaches outside `from`.
void SoftwareCanvas::scale(const SDL_Surface* from, const SDL_Rect& src, SDL_Surface* out, int flip) {
    if (!from || !out || !inside(from, src) || out->w <= 0 || out->h <= 0) return;
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    std::vector<int> columns(static_cast<std::size_t>(out->w), 0);
    // out->w stands where copy() uses dst.w, which keeps the two samplings equal for a destination
    // of that size.
    for (int x = 0; x < out->w; ++x) columns[std::size_t(x)] = sample(src.x, src.w, out->w, flipX ? out->w - 1 - x : x);
    for (int y = 0; y < out->h; ++y) {
        const Uint32* in = row(from, sample(src.y, src.h, out->h, flipY ? out->h - 1 - y : y));
        Uint32* o = row(out, y);
        for (int x = 0; x < out->w; ++x) o[x] = in[columns[std::size_t(x)]];
    }
}

}  // namespace engine::sdl
