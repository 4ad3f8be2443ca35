// The card pictures read at a glance in the piles and on the desk stacks, where only a card's left
// edge and top show: the month number and the kind mark of the corner index, and the hint arrows
// that must leave them uncovered. Read from the committed pictures through SDL_image.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kCardW = 118, kCardH = 182;
// The part of a card that the next desk card of its month, 30 px further right, leaves in view.
constexpr int kIndexW = 32;

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& name) {
        if (SDL_Surface* raw = IMG_Load((std::string(GOSTOP_RESOURCES_DIR) + "/" + name).c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    const Uint8* at(int x, int y) const { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; }
};

// Top-left corner of a month card's cell in "card_s.png": two months a row, four cards each.
SDL_Point cellOf(int id) {
    int m = id >> 4, n = id & 0xF;
    return {(((m - 1) % 2) * 4 + n - 1) * kCardW, ((m - 1) / 2) * kCardH};
}

// Mean difference per colour channel between the kind marks of two cards.
double markDifference(const Picture& sheet, int a, int b) {
    SDL_Point pa = cellOf(a), pb = cellOf(b);
    long sum = 0, n = 0;
    for (int y = 37; y < 66; ++y)
        for (int x = 6; x < 29; ++x)
            for (int c = 0; c < 3; ++c, ++n)
                sum += std::abs(int(sheet.at(pa.x + x, pa.y + y)[c]) - int(sheet.at(pb.x + x, pb.y + y)[c]));
    return double(sum) / double(n);
}

}  // namespace

TEST(CardPictures, MonthNumberIsTallAndInsideTheVisibleEdge) {
    Picture sheet("card_s.png");
    ASSERT_TRUE(sheet.s);
    for (int m = 1; m <= 12; ++m) {
        for (int n = 1; n <= 4; ++n) {
            int id = m * 16 + n;
            SDL_Point p = cellOf(id);
            // dark ink of the number at the top of the index
            int top = kCardH, bottom = -1;
            for (int y = 3; y < 38; ++y)
                for (int x = 3; x < kIndexW; ++x) {
                    const Uint8* px = sheet.at(p.x + x, p.y + y);
                    if (std::max({px[0], px[1], px[2]}) < 90) top = std::min(top, y), bottom = std::max(bottom, y);
                }
            EXPECT_GE(bottom - top + 1, 24) << std::hex << "card 0x" << id;
        }
    }
}

TEST(CardPictures, KindMarksTellTheKindsApart) {
    Picture sheet("card_s.png");
    ASSERT_TRUE(sheet.s);
    struct Pair {
        int a, b;
        const char* what;
    };
    const Pair same[] = {{0x93, 0x44, "junk"},         {0x11, 0xB1, "lights"},       {0x51, 0xA1, "animals"},
                         {0xB2, 0xC4, "double junk"},  {0x12, 0x32, "poem ribbons"}, {0x62, 0xA2, "blue ribbons"},
                         {0x21, 0x82, "godori birds"}};
    for (const Pair& p : same) EXPECT_LT(markDifference(sheet, p.a, p.b), 10) << p.what;
    const Pair different[] = {{0x93, 0x92, "September junk / ribbon"}, {0x94, 0x91, "junk / animal"},
                              {0x13, 0x11, "junk / light"},            {0xB3, 0xB2, "junk / double junk"},
                              {0x53, 0x52, "junk / grass ribbon"},     {0x62, 0x12, "blue / poem ribbon"},
                              {0x12, 0x11, "ribbon / light"},          {0x21, 0x11, "animal / light"}};
    for (const Pair& p : different) EXPECT_GT(markDifference(sheet, p.a, p.b), 30) << p.what;
}

TEST(CardPictures, HintArrowsLeaveTheCornerIndexUncovered) {
    // "arrow.png" is 4 × 3 cells drawn with their top-left corner on the card's.
    Picture arrows("arrow.png");
    ASSERT_TRUE(arrows.s);
    int cw = arrows.s->w / 4, ch = arrows.s->h / 3;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            int covered = 0, drawn = 0;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    bool ink = arrows.at(col * cw + x, row * ch + y)[3] != 0;
                    drawn += ink;
                    covered += ink && x <= kIndexW;
                }
            EXPECT_GT(drawn, 100) << "frame " << col << " of hint " << row + 1 << " is empty";
            EXPECT_EQ(covered, 0) << "frame " << col << " of hint " << row + 1;
        }
}
