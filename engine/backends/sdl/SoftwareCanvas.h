// Drawing into a picture in memory, for the SDL backend's software path: copies of pictures scaled by
// nearest neighbour (each result pixel takes the source pixel under its centre, as SDL's own scaled
// copies do), mirrored, tinted and faded, and blended as SDL_BLENDMODE_BLEND blends; rectangle fills;
// one clip rectangle. Pixels are ARGB8888 (a target may also be XRGB8888: its top byte is ignored).
// Nothing here allocates per pixel or per frame.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine::sdl {

// Colour modulation and opacity applied to a copy (255 everywhere: none).
struct Tint {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return r == 255 && g == 255 && b == 255; }
};

class SoftwareCanvas {
public:
    void setTarget(SDL_Surface* target);
    SDL_Surface* target() const { return target_; }
    // The clip rectangle (intersected with the target); null: the whole target.
    void setClip(const SDL_Rect* clip);
    const SDL_Rect& clip() const { return clip_; }

    // Copies `src` (a rectangle inside `from`, ARGB8888) onto `dst`, scaled to dst's size and mirrored by
    // `flip` (SDL_RendererFlip bits). `opaque`: every pixel of `from` has alpha 255, so that an untinted,
    // unfaded copy needs no blending.
    void copy(const SDL_Surface* from, const SDL_Rect& src, const SDL_Rect& dst, int flip, Tint tint, bool opaque);
    // Fills `dst` with the colour, blended by its alpha.
    void fill(const SDL_Rect& dst, SDL_Color color);

    // `src` of `from` scaled and mirrored into all of `out` (ARGB8888), sampled exactly as copy() samples
    // it, so that drawing `out` unscaled gives the same pixels as drawing `src` scaled.
    static void scale(const SDL_Surface* from, const SDL_Rect& src, SDL_Surface* out, int flip);

private:
    SDL_Surface* target_ = nullptr;
    SDL_Rect clip_{0, 0, 0, 0};
    std::vector<int> columns_;  // source column of each visible destination column
    std::vector<Uint32> row_;   // a row of source pixels gathered (and tinted) before blending
};

}  // namespace engine::sdl
