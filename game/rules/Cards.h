// Card identity and classification as plain functions of the identity code, for the rules core and
// for every widget that shows a card (Card forwards to these).
//
// Codes: 0xMN for month M = 1..12 and number N = 1..4; 0xD0 the double-skin bonus card (pseudo-month
// 13), 0xE0 the triple-skin bonus card (pseudo-month 14), 0xF0 the bomb dummy card (month 0).
// Kinds (cardType): 1 light, 2 strip, 3 skin, 4 point. The September animal (0x91) is a point card
// unless its card counts as skin (the `asSkin` flag of that card, set by the September question).
#pragma once

#include <array>
#include <cstdint>

namespace rules {

using Code = uint8_t;

inline constexpr Code kDoubleBonus = 0xD0;
inline constexpr Code kTripleBonus = 0xE0;
inline constexpr Code kBombDummy = 0xF0;
inline constexpr Code kSeptemberAnimal = 0x91;

constexpr int cardMonth(int code) {
    switch (code) {
    case 0xD0: return 13;
    case 0xE0: return 14;
    case 0xF0: return 0;
    default: return code >> 4;
    }
}

constexpr bool isLight(int c) { return c == 0x11 || c == 0x31 || c == 0x81 || c == 0xB1 || c == 0xC1; }
constexpr bool isRainLight(int c) { return c == 0xC1; }
constexpr bool isStrip(int c) {
    return c == 0x12 || c == 0x22 || c == 0x32 || c == 0x42 || c == 0x52 || c == 0x62 || c == 0x72 || c == 0x92 ||
           c == 0xA2 || c == 0xC3;
}
constexpr bool isRedDay(int c) { return c == 0x12 || c == 0x22 || c == 0x32; }
constexpr bool isGrassDay(int c) { return c == 0x42 || c == 0x52 || c == 0x72; }
constexpr bool isCleanDay(int c) { return c == 0x62 || c == 0x92 || c == 0xA2; }
constexpr bool isPoint(int c, bool asSkin = false) {
    return c == 0x21 || c == 0x41 || c == 0x51 || c == 0x61 || c == 0x71 || c == 0x82 || c == 0xA1 || c == 0xC2 ||
           (c == 0x91 && !asSkin);
}
constexpr bool isBird(int c) { return c == 0x21 || c == 0x41 || c == 0x82; }
constexpr bool isMumTenPoint(int c) { return c == 0x91; }
constexpr bool isSkin(int c, bool asSkin = false) { return !isStrip(c) && !isLight(c) && !isPoint(c, asSkin); }
constexpr bool isDoubleSkin(int c) { return c == 0xD0; }
constexpr bool isTripleSkin(int c) { return c == 0xE0; }
constexpr bool isBonus(int c) { return c == 0xD0 || c == 0xE0; }
constexpr bool isBomb(int c) { return c == 0xF0; }
constexpr bool isSameMonth(int a, int b) {
    auto special = [](int c) { return c == 0xD0 || c == 0xE0 || c == 0xF0; };
    return !special(a) && !special(b) && (a >> 4) == (b >> 4);
}
// The junk value, from the code alone: the September animal is worth 2 whether or not it counts as
// skin (only cards in a skin pile are asked). `asSkin` is accepted for symmetry and changes nothing.
constexpr int GetSkinPoint(int c, bool /*asSkin*/ = false) {
    switch (c) {
    case 0xD0:
    case 0x91:
    case 0xB2:
    case 0xC4: return 2;
    case 0xE0: return 3;
    default: return 1;
    }
}
constexpr int cardType(int c, bool asSkin = false) {
    return isLight(c) ? 1 : isStrip(c) ? 2 : isSkin(c, asSkin) ? 3 : isPoint(c, asSkin) ? 4 : 0;
}

// The same classification as one table lookup per code, for the rules' inner loops: month, kind
// (as when not counted as skin), junk value and set flags.
struct CardInfo {
    uint8_t month = 0, type = 0, skinPoint = 1, flags = 0;
    // The scoring counts of the card as 4-bit fields (light, rain light, strip, red, grass and clean
    // day, point, bird; see kCountShift), so that a pile's counts are the sum of its cards' words.
    uint32_t counts = 0;
};
enum CountField : int { kLights = 0, kRains = 4, kStrips = 8, kRedDays = 12, kGrassDays = 16, kCleanDays = 20,
                        kPoints = 24, kBirds = 28 };
constexpr int countOf(uint32_t sum, CountField f) { return int(sum >> f & 15u); }
enum CardFlag : uint8_t {
    kLightFlag = 1, kRainFlag = 2, kStripFlag = 4, kRedDayFlag = 8, kGrassDayFlag = 16, kCleanDayFlag = 32,
    kPointFlag = 64, kBirdFlag = 128,
};
constexpr std::array<CardInfo, 256> makeCardInfo() {
    std::array<CardInfo, 256> t{};
    for (int c = 0; c < 256; ++c) {
        CardInfo& i = t[std::size_t(c)];
        i.month = uint8_t(cardMonth(c));
        i.type = uint8_t(cardType(c));
        i.skinPoint = uint8_t(GetSkinPoint(c));
        i.flags = uint8_t((isLight(c) ? kLightFlag : 0) | (isRainLight(c) ? kRainFlag : 0) | (isStrip(c) ? kStripFlag : 0) |
                          (isRedDay(c) ? kRedDayFlag : 0) | (isGrassDay(c) ? kGrassDayFlag : 0) |
                          (isCleanDay(c) ? kCleanDayFlag : 0) | (isPoint(c) ? kPointFlag : 0) | (isBird(c) ? kBirdFlag : 0));
        i.counts = uint32_t(isLight(c)) << kLights | uint32_t(isRainLight(c)) << kRains | uint32_t(isStrip(c)) << kStrips |
                   uint32_t(isRedDay(c)) << kRedDays | uint32_t(isGrassDay(c)) << kGrassDays |
                   uint32_t(isCleanDay(c)) << kCleanDays | uint32_t(isPoint(c)) << kPoints | uint32_t(isBird(c)) << kBirds;
    }
    return t;
}
inline constexpr std::array<CardInfo, 256> kCardInfo = makeCardInfo();
constexpr const CardInfo& info(Code c) { return kCardInfo[c]; }

// The 50 codes in the order the table creates its card objects: the two bonus cards, then month by
// month, number by number.
constexpr std::array<Code, 50> deckOrder() {
    std::array<Code, 50> codes{};
    codes[0] = 0xD0;
    codes[1] = 0xE0;
    int i = 2;
    for (int month = 1; month <= 12; ++month)
        for (int number = 1; number <= 4; ++number) codes[std::size_t(i++)] = Code(month * 16 + number);
    return codes;
}

}  // namespace rules
