/*
 * Collects the blocks of the rules page in reading order and draws them on the panel from the
 * bottom up. The methods that add content store a closure in items_; nothing is drawn until build
 * runs the closures from last to first. They share the panel's curY, which addLine moves, so
 * inside a block the lowest element has to be drawn first. Design units are multiplied by the
 * panel's scale as a closure runs, except for font sizes, which are passed on as they are.
 */
#include "panels/help/HelpPage.h"

using engine::Vec2;

namespace help {

namespace {
constexpr float kCardRow = 202;   // distance between card rows
constexpr float kComboCardX = 670; // centre of the first example card of a combination
constexpr float kComboCardDX = 118;
}  // namespace

// An id holds the month in its upper hex digit and the card in the lower one: 0xB2 is the second
// card of month 11. The second value is an index into the style's cardX and the third asks for the
// lower row. A month outside 1 to 12 gives an empty list.
const std::vector<CardCell>& cardTableCells(int month) {
    static const std::vector<CardCell> cells[12] = {
        {{0x11, 0, false}, {0x12, 2, false}, {0x13, 3, false}, {0x14, 4, false}},
        {{0x21, 1, false}, {0x22, 2, false}, {0x23, 3, false}, {0x24, 4, false}},
        {{0x31, 0, false}, {0x32, 2, false}, {0x33, 3, false}, {0x34, 4, false}},
        {{0x41, 1, false}, {0x42, 2, false}, {0x43, 3, false}, {0x44, 4, false}},
        {{0x51, 1, false}, {0x52, 2, false}, {0x53, 3, false}, {0x54, 4, false}},
        {{0x61, 1, false}, {0x62, 2, false}, {0x63, 3, false}, {0x64, 4, false}},
        {{0x71, 1, false}, {0x72, 2, false}, {0x73, 3, false}, {0x74, 4, false}},
        {{0x81, 0, false}, {0x82, 1, false}, {0x83, 3, false}, {0x84, 4, false}},
        {{0x91, 1, false}, {0x92, 2, false}, {0x93, 3, false}, {0x94, 4, false}},
        {{0xA1, 1, false}, {0xA2, 2, false}, {0xA3, 3, false}, {0xA4, 4, false}},
        // November has three junk cards: the double junk takes the second junk place one row lower.
        {{0xB1, 0, false}, {0xB2, 4, true}, {0xB3, 3, false}, {0xB4, 4, false}},
        {{0xC1, 0, false}, {0xC2, 1, false}, {0xC3, 2, false}, {0xC4, 3, false}},
    };
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::vector<CardCell> none;
    return month >= 1 && month <= 12 ? cells[month - 1] : none;
}

// Copies the scale, so the panel must be initialised before a Page is made for it. The panel is
// held by reference and has to outlive the Page.
Page::Page(HelpPanel& panel, std::string font) : panel_(panel), font_(std::move(font)), s_(panel.scale) {}

void Page::title(const std::string& text) {
    // Queued before the title and therefore run after it, which puts the gap above the title. The
    // first title needs none, since build ends with a gap of its own.
    if (!items_.empty()) add([this] { panel_.addLine(50 * s_); });
    // Text is captured by value because the closure runs in build, when the caller's string may be
    // gone.
    add([this, text] { panel_.addTitle(text, 70, font_, Vec2(30 * s_, 50 * s_)); });
}

void Page::subTitle(const std::string& text) {
    add([this, text] { panel_.addText(text, 70, font_, Vec2(30 * s_, 50 * s_)); });
}

void Page::para(const std::string& text) {
    add([this, text] { panel_.addText(text, 50, font_, Vec2(90 * s_, 30 * s_)); });
}

void Page::indented(const std::string& text) {
    add([this, text] { panel_.addText(text, 50, font_, Vec2(180 * s_, 30 * s_)); });
}

void Page::bullet(const std::string& text, float x) {
    add([this, text, x] { panel_.addTextWithMark("•  ", text, 50, font_, Vec2(x * s_, 30 * s_)); });
}

void Page::bullet2(const std::string& text, float x) {
    add([this, text, x] { panel_.addTextWithMark("◦  ", text, 50, font_, Vec2(x * s_, 30 * s_)); });
}

void Page::step(int n, const std::string& text) {
    add([this, n, text] {
        panel_.addTextWithMark(std::to_string(n) + ".", text, 50, font_, Vec2(180 * s_, 30 * s_));
    });
}

void Page::cardGroup(const std::vector<std::vector<std::pair<int, float>>>& rowsTopDown, const std::string& caption) {
    add([this, rowsTopDown, caption] {
        const float centre = float(panel_.getScrollWidth() / 2);
        // The caption comes first because it stands below the cards.
        panel_.addTextCenter(caption, 45, font_, Vec2(centre, 30 * s_));
        panel_.addLine(111 * s_);
        // Testing before the decrement lets the unsigned index stop after row 0, and an empty list
        // runs no pass.
        for (std::size_t r = rowsTopDown.size(); r-- > 0;) {
            // Skipped for the bottom row, which already has the 111 gap above the caption; with
            // two rows the step of 202 is taken once.
            if (r + 1 < rowsTopDown.size()) panel_.addLine(kCardRow * s_);
            for (auto [id, dx] : rowsTopDown[r]) panel_.addCard(id, Vec2(centre + dx * s_, panel_.curY));
        }
        panel_.addLine(111 * s_);
    });
}

void Page::cardTable(const CardTableStyle& style) {
    add([this, style] {
        // Runs from December down so that January ends up at the top.
        for (int month = 12; month >= 1; --month) {
            // November gets 404 instead of 202. Its card 0xB2 is drawn 202 below the others and
            // still lies within the month's own space.
            panel_.addLine((month == 11 ? 2 * kCardRow : kCardRow) * s_);
            for (const CardCell& cell : cardTableCells(month)) {
                const float y = panel_.curY - (cell.lowerRow ? kCardRow * s_ : 0);
                panel_.addCard(cell.id, Vec2(style.cardX[cell.column] * s_, y));
            }
            panel_.addLine(30 * s_);
            panel_.addTextAtLine(style.months[month - 1], 60, font_, Vec2(10 * s_, panel_.curY));
        }
        // The column headings are drawn last and so stand above January.
        panel_.addLine(kCardRow * s_);
        panel_.addLine(60 * s_);
        for (int i = 0; i < 4; ++i)
            panel_.addTextAtLine(style.titles[i], 60, font_, Vec2(style.titleX[i] * s_, panel_.curY));
    });
}

void Page::comboTable(const std::vector<ComboRow>& rowsTopDown) {
    add([this, rowsTopDown] {
        for (std::size_t r = rowsTopDown.size(); r-- > 0;) {
            const ComboRow& row = rowsTopDown[r];
            if (row.oneExample) {
                // The caption sits under the middle of the (lower) line of cards.
                const float middle = kComboCardDX * float(row.cards.size() - 1) / 2;
                // The two gaps, 91 here and 111 after the caption, add up to the 202 of a row
                // without a caption. For three cards the middle is 118, so the caption is centred
                // at 788, under the second card.
                panel_.addLine(91 * s_);
                panel_.addTextCenter("（1例）", 40, font_, Vec2((kComboCardX + middle) * s_, 10 * s_));
                panel_.addLine(111 * s_);
            } else {
                panel_.addLine(kCardRow * s_);
            }
            for (std::size_t k = 0; k < row.cards.size(); ++k)
                panel_.addCard(row.cards[k], Vec2((kComboCardX + kComboCardDX * float(k)) * s_, panel_.curY));
            if (!row.upperCards.empty()) {
                // The second line of cards goes above the first, and curY stays there, so the name
                // and description end up 50 above the topmost line.
                panel_.addLine(182 * s_);
                for (std::size_t k = 0; k < row.upperCards.size(); ++k)
                    panel_.addCard(row.upperCards[k],
                                   Vec2((kComboCardX + kComboCardDX * float(k)) * s_, panel_.curY));
            }
            panel_.addLine(50 * s_);
            panel_.addTextAtLine(row.description, 50, font_, Vec2(200 * s_, panel_.curY));
            panel_.addTextAtLine(row.name, 50, font_, Vec2(30 * s_, panel_.curY));
        }
    });
}

void Page::build() {
    panel_.curY = 0;
    // Reverse order puts the block added first at the top. The closures are kept, so a second
    // build would draw them all again.
    for (std::size_t i = items_.size(); i-- > 0;) items_[i]();
    // Leaves a margin above the first block.
    panel_.addLine(50 * s_);
}

}  // namespace help
