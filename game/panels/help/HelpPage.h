// Writing a rules page in reading order.
//
// A page is written from its top to its bottom, as it reads, and laid out the other way round: build()
// starts at the bottom of the scroll content (curY = 0) and adds the items from the last one to the
// first, each above everything added before it. Every section title after the first is preceded by a
// gap of 50·s, and the page ends with a gap of 50·s above its first title.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "panels/HelpPanel.h"

namespace help {

// The table of the 48 cards: one row per month, one column per kind (two for junk).
struct CardTableStyle {
    std::array<std::string, 4> titles;  // lights, animals, ribbons, junk
    std::array<float, 4> titleX;        // left edges, in units of s
    std::array<float, 5> cardX;         // card centres: light, animal, ribbon, junk, second junk
    std::array<std::string, 12> months; // January first
};

// Where each card sits in the card table: its column (0 light, 1 animal, 2 ribbon, 3 and 4 junk) and
// whether it takes the extra row below its month (the third junk card of November).
struct CardCell {
    int id;
    int column;
    bool lowerRow;
};
const std::vector<CardCell>& cardTableCells(int month);

// One row of the combination table (Chinese and Japanese pages).
struct ComboRow {
    std::string name;         // name, then its points on a second line
    std::string description;  // short lines broken by hand ("\n")
    std::vector<int> cards;   // example cards, left to right (the lower line for two lines)
    bool oneExample = false;  // the cards are one example among many: captioned "（1例）"
    std::vector<int> upperCards = {};  // a second, upper line of cards 182·s above the first
};

class Page {
public:
    explicit Page(HelpPanel& panel, std::string font = "Arial");

    // Section title on a red band (size 70, x 30, gap 50).
    void title(const std::string& text);
    // Sub-title without band (size 70, x 30, gap 50).
    void subTitle(const std::string& text);
    // Paragraph or sub-heading (size 50, x 90, gap 30).
    void para(const std::string& text);
    // Indented paragraph (size 50, x 180, gap 30).
    void indented(const std::string& text);
    // Bullets with "•  " (x 180 by default) and "◦  " (x 270 by default).
    void bullet(const std::string& text, float x = 180);
    void bullet2(const std::string& text, float x = 270);
    // Numbered step "n." (x 180).
    void step(int n, const std::string& text);
    // Cards side by side, centred on the page centre at the given distances (units of s) from it, then
    // a caption under them (size 45, centred on the page, gap 30); 111·s above and below the cards.
    void cardGroup(const std::vector<std::vector<std::pair<int, float>>>& rowsTopDown, const std::string& caption);
    // The 48 cards by month and kind.
    void cardTable(const CardTableStyle& style);
    // The scoring combinations with example cards.
    void comboTable(const std::vector<ComboRow>& rowsTopDown);

    // Lays the page out: curY = 0, then every item from the last to the first.
    void build();

private:
    void add(std::function<void()> item) { items_.push_back(std::move(item)); }
    HelpPanel& panel_;
    std::string font_;
    float s_;
    std::vector<std::function<void()>> items_;
};

}  // namespace help
