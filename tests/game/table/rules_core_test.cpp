// The table and the rules' state it keeps: after a turn the table's cards and counters are the rules'
// (mirrorsRules), also when the table was set up by hand before the human's tap (the play takes the
// table as it stands), and through the computer's turn that follows.
#include <gtest/gtest.h>

#include <functional>

#include "game/table/TableState.h"

using namespace table_state;

namespace {

struct SetUp {
    const char* name;
    std::function<void(GameDesk*)> arrange;  // while the human's first turn waits
};

std::ostream& operator<<(std::ostream& o, const SetUp& s) { return o << s.name; }

class RulesCore : public ::testing::TestWithParam<SetUp> {};

}  // namespace

TEST_P(RulesCore, TheTableMirrorsItsRulesStateAfterEachTurn) {
    RecordedTable r;
    // The human holds 0x11 with 0x12, the only January card, on the desk; the first flip is 0x53.
    ASSERT_TRUE(r.dealToHuman(stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1},
                                          {0xB1, 0xC1, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x82, 0x92},
                                          {0x12, 0xA2, 0xB2, 0xC2, 0x23, 0x33, 0x43, 0x63}, {0x53})));
    GameDesk* d = r.d();
    EXPECT_TRUE(d->mirrorsRules(d->rulesCore()));
    GetParam().arrange(d);
    ASSERT_TRUE(r.play(0x11));
    EXPECT_TRUE(d->mirrorsRules(d->rulesCore())) << "after the human's turn";
    EXPECT_EQ(codes(r.t.human()->lightPile), (std::vector<int>{0x11}));
    // The computer's turn, stepped by the table's own call-backs.
    r.log.clear();
    ASSERT_TRUE(r.t.h.advanceUntil([&] { return r.log.settled > 0 || r.log.finished != INT_MIN; }, 10));
    EXPECT_TRUE(d->mirrorsRules(d->rulesCore())) << "after the computer's turn";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RulesCore,
    ::testing::Values(SetUp{"AsDealt", [](GameDesk*) {}},
                      SetUp{"CardsMovedByHand",
                            [](GameDesk* d) {
                                give(d, d->players.at(1), {0x21, 0x41});        // two birds already taken
                                give(d, d->players.at(0), {0x13}, &d->players.at(0)->skinPile);
                                toStockBottom(d, 0x53);                         // another flip comes first
                            }},
                      SetUp{"CountersSetByHand", [](GameDesk* d) {
                                d->players.at(1)->pressedCount = 1;
                                d->players.at(0)->goThreshold = 9;
                            }}),
    [](const ::testing::TestParamInfo<SetUp>& info) { return std::string(info.param.name); });
