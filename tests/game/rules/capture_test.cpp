// What a turn captures: the decision table of the played card (the out card) and the flipped card
// (the open card) as one table of cases, each set up on a hand-made state and run through the real
// steps from the play to the September check; then the junk the opponent pays.
#include <gtest/gtest.h>

#include "game/rules/RulesFixture.h"

using namespace rules_test;

namespace {

struct CaptureCase {
    const char* name;
    std::vector<int> desk;           // laid in this order
    int out;                         // the card played (hand index 0)
    std::vector<int> flips;          // the stock from its top
    std::vector<int> captured;       // in capture order
    std::vector<std::string> happenings;
    int owed;                        // skinToTake
    Question question = Question::None;
    std::vector<int> deskAfter = {};  // checked when not empty
    std::vector<int> opponentSkin = {};
    std::vector<int> junk = {};       // moved from the opponent
    bool lastTurn = false;            // both hands empty after the play
};

std::ostream& operator<<(std::ostream& o, const CaptureCase& c) { return o << c.name; }

std::vector<int> codes(const CardList<50>& l) { return {l.begin(), l.end()}; }

class CaptureTable : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureTable, TakesWhatTheTableSays) {
    const CaptureCase& c = GetParam();
    State s = emptyDeal(1);
    for (int code : c.desk) layOnDesk(s, {code});
    s.stock.clear();
    for (auto it = c.flips.rbegin(); it != c.flips.rend(); ++it) s.stock.push(Code(*it));
    // Fillers of months no case uses, so the turn is not the last and nobody shakes or bombs.
    if (c.lastTurn) fill(s.players[1].hand, {c.out});
    else fill(s.players[1].hand, {c.out, 0xA1, 0xA2, 0xA3, 0xA4, 0xC1, 0xC2, 0xC3, 0xC4});
    if (!c.lastTurn) fill(s.players[0].hand, {0x71});
    for (int code : c.opponentSkin) s.players[0].skinPile.push(Code(code));

    Seen seen;
    playTurn(s, 0, seen);

    EXPECT_EQ(seen.captured, c.captured);
    EXPECT_EQ(seen.happenings, c.happenings);
    EXPECT_EQ(s.question, c.question);
    if (c.question == Question::None) {
        EXPECT_EQ(s.skinToTake, c.owed);
        EXPECT_EQ(s.next, Step::GoStopTest);
        EXPECT_EQ(seen.junk, c.junk);
    }
    if (!c.deskAfter.empty()) {
        EXPECT_EQ(codes(s.desk), c.deskAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CaptureTable,
    ::testing::Values(
        CaptureCase{"Kiss", {0x11}, 0x31, {0x32}, {0x31, 0x32}, {"kiss"}, 1, Question::None, {0x11}, {0x13}, {0x13}},
        CaptureCase{"Ppuk", {0x31}, 0x32, {0x33}, {}, {"ppuk"}, 0, Question::None, {0x31, 0x32, 0x33}},
        CaptureCase{"Ttadak", {0x31, 0x32, 0x11}, 0x33, {0x34}, {0x31, 0x32, 0x33, 0x34}, {"ttadak"}, 1},
        CaptureCase{"OutMatchesNothingAndStays", {0x11}, 0x31, {0x12}, {0x11, 0x12}, {}, 0, Question::None, {0x31}},
        CaptureCase{"OutTakesItsMatch", {0x31, 0x11}, 0x32, {0x51}, {0x31, 0x32}, {}, 0, Question::None, {0x11, 0x51}},
        CaptureCase{"OfTwoOfOneKindTheHigherJunk", {0xB3, 0xB2}, 0xB4, {0x51}, {0xB2, 0xB4}, {}, 0, Question::None,
                    {0xB3, 0x51}},
        CaptureCase{"OfTwoOfOneKindAndValueTheEarlier", {0x33, 0x34}, 0x32, {0x51}, {0x33, 0x32}, {}, 0,
                    Question::None, {0x34, 0x51}},
        CaptureCase{"OfTwoKindsTheOutCardAsks", {0x31, 0x33}, 0x32, {0x51}, {}, {}, 0, Question::OutChoice},
        CaptureCase{"OutIsTheFourth", {0x31, 0x32, 0x33, 0x11}, 0x34, {0x51}, {0x31, 0x32, 0x33, 0x34}, {"four"}, 1},
        CaptureCase{"OpenOfTwoOfOneKind", {0x53, 0x54}, 0x11, {0x52}, {0x53, 0x52}, {}, 0, Question::None,
                    {0x54, 0x11}},
        CaptureCase{"OfTwoKindsTheOpenCardAsks", {0x51, 0x53}, 0x11, {0x52}, {}, {}, 0, Question::OpenChoice},
        CaptureCase{"OpenIsTheFourth", {0x51, 0x52, 0x53}, 0x11, {0x54}, {0x51, 0x52, 0x53, 0x54}, {"four"}, 1},
        CaptureCase{"Sweep", {0x31, 0x51}, 0x32, {0x52}, {0x31, 0x32, 0x51, 0x52}, {"sweep"}, 1},
        CaptureCase{"KissAndSweepFromAPileOfOneJunk", {}, 0x31, {0x32}, {0x31, 0x32}, {"kiss", "sweep"}, 2,
                    Question::None, {}, {0x13}, {0x13}},
        CaptureCase{"OwedThreePaidDoubleThenSingle", {0x31, 0x32, 0x33, 0x51, 0x52, 0x53}, 0x34, {0x54},
                    {0x31, 0x32, 0x33, 0x34, 0x51, 0x52, 0x53, 0x54}, {"four", "four", "sweep"}, 3, Question::None,
                    {}, {0xB2, 0x13, 0x14}, {0xB2, 0x14}},
        CaptureCase{"ADebtOfOneIsNotPaidWithATriple", {0x11}, 0x31, {0x32}, {0x31, 0x32}, {"kiss"}, 1,
                    Question::None, {}, {0xE0}, {}},
        CaptureCase{"BonusOnTheOutStackTakenThoughTheOutMatchedNothing", {0x11}, 0x31, {0xD0, 0x12},
                    {0xD0, 0x11, 0x12}, {"bonus"}, 0, Question::None, {0x31}},
        CaptureCase{"BonusOnAPpukStays", {0x31}, 0x32, {0xE0, 0x33}, {}, {"bonus", "ppuk"}, 0, Question::None,
                    {0x31, 0x32, 0xE0, 0x33}},
        CaptureCase{"TheLastTurnTakesNoJunk", {0x11}, 0x31, {0x32}, {0x31, 0x32}, {"kiss"}, 1, Question::None, {},
                    {0x13}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A choice answered: the human's answer takes the chosen card with the played one and puts the
// remaining card back on its slot; the open step follows.
TEST(Choice, TheAnswerTakesTheChosenCardAndTheTurnGoesOn) {
    for (int which : {0, 1}) {
        State s = emptyDeal(1);
        layOnDesk(s, {0x31, 0x33, 0x51});
        fill(s.players[1].hand, {0x32, 0xA1});
        fill(s.players[0].hand, {0x71});
        stockFromTop(s, {0x52});
        Seen seen;
        playTurn(s, 0, seen);
        ASSERT_EQ(s.question, Question::OutChoice);
        EXPECT_EQ(s.choiceA, 0x31);
        EXPECT_EQ(s.choiceB, 0x33);
        Events ev;
        EXPECT_FALSE(answerSeptember(s, true, &ev)) << "a stale answer to another question changes nothing";
        ASSERT_TRUE(choose(s, which, &ev));
        seen.take(ev);
        runUntil(s, seen, Step::GoStopTest);
        int chosen = which == 0 ? 0x31 : 0x33, left = which == 0 ? 0x33 : 0x31;
        EXPECT_EQ(seen.captured, (std::vector<int>{chosen, 0x32, 0x51, 0x52}));
        EXPECT_EQ(codes(s.desk), std::vector<int>{left});
        EXPECT_EQ(s.monthDeskCount[3], 1);
        EXPECT_FALSE(choose(s, 0, &ev)) << "answered once";
    }
}

// Inside a capture a bonus card's record is read (where it lay), then the desk counts updated, then
// the record cleared: a double bonus card on the March stack leaves the March count right.
TEST(Bookkeeping, ABonusCardOnAStackLeavesItsStackCountRight) {
    State s = emptyDeal(1);
    layOnDesk(s, {0x11, 0x51});
    fill(s.players[1].hand, {0x31, 0xA1, 0xA2});
    fill(s.players[0].hand, {0x71});
    stockFromTop(s, {0xD0, 0x12});
    Seen seen;
    playTurn(s, 0, seen);
    EXPECT_EQ(seen.captured, (std::vector<int>{0xD0, 0x11, 0x12}));
    EXPECT_EQ(s.monthDeskCount[3], 1);
    EXPECT_EQ(s.monthDeskCount[13], 0);
    EXPECT_FALSE(s.doubleBonusOnDesk);
    int slots3 = 0;
    for (auto m : s.slotMonth) slots3 += m == 3;
    EXPECT_EQ(slots3, 1);
    EXPECT_EQ(s.players[1].skinPile[0], 0xD0);
}

}  // namespace
