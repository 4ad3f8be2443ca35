// Capture resolution in real first turns of stacked deals: what the played and the flipped card take,
// the special events, the junk owed and taken; the choice of one of two desk cards; junk taken from
// the opponent; the exact pacing of the captures; the ppuk sign.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/table/TableState.h"
#include "panels/SelOnePanel.h"
#include "widgets/Number.h"

using namespace table_state;
using engine::Vec2;

namespace {

// The human leads with nine cards of months 5 to 9 and the card to play; the desk holds cards of
// months 4, 10 and 12 unless a case names others. Flips come from the top of the stock.
const std::vector<int> humanRest = {0x51, 0x52, 0x61, 0x62, 0x71, 0x72, 0x81, 0x82, 0x91};
const std::vector<int> quietDesk = {0xA1, 0xA2, 0xA3, 0xC1, 0xC2, 0xC3, 0x43, 0x44};

std::vector<int> handWith(int card) {
    std::vector<int> h = humanRest;
    h.insert(h.begin(), card);
    return h;
}

// The named desk cards first (slots 0, 1, ...), then quiet cards up to eight.
std::vector<int> deskWith(std::vector<int> named) {
    for (int c : quietDesk)
        if (named.size() < 8) named.push_back(c);
    return named;
}

enum Flag { NoFlag = 0, KissFlag = 1, PressedFlag = 2, TtadakFlag = 4 };

struct CaptureCase {
    const char* name;
    int play;                     // the card the human taps (0xF0: a bomb dummy given before the play)
    std::vector<int> desk;        // named desk cards
    std::vector<int> flips;       // top of the stock
    std::vector<int> captured;    // the human's captures, in order
    int owed;                     // junk owed for the turn
    std::vector<std::string> events;
    std::vector<std::string> heard;   // sounds of the turn that must be there
    std::vector<std::string> silent;  // sounds of the turn that must not
    int flags = NoFlag;               // first-turn flags set
    std::vector<int> computerSkin = {};  // junk the computer holds before the play
    std::vector<int> junkIn = {};        // junk taken from it
    int offDeskAllBut = 0;               // clear the desk down to the named cards (a late-deal desk)
    bool lastTurn = false;               // the hands hold nothing else: this is the deal's last turn
    int pressedBefore = 0;
    bool dealEnds = false;
};

std::ostream& operator<<(std::ostream& o, const CaptureCase& c) { return o << c.name; }

class DecisionTable : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(DecisionTable, CapturesEventsAndJunk) {
    const CaptureCase& c = GetParam();
    RecordedTable r;
    int play = c.play == 0xF0 ? 0x11 : c.play;
    ASSERT_TRUE(r.dealToHuman(stackedDeck(handWith(play), {}, deskWith(c.desk), c.flips)));
    GameDesk* d = r.d();
    Player* human = r.t.human();
    Player* computer = r.t.computer();
    if (c.offDeskAllBut) {
        for (int code : quietDesk)
            if (find(d->deskCards, code)) toStockBottom(d, code);
    }
    if (c.lastTurn) {
        for (int code : codes(human->hand))
            if (code != play) toStockBottom(d, code);
        for (int code : codes(computer->hand)) toStockBottom(d, code);
    }
    give(d, computer, c.computerSkin, &computer->skinPile);
    human->pressedCount = c.pressedBefore;
    if (c.play == 0xF0) {
        toStockBottom(d, 0x11);
        d->addBombCard(1);
        r.t.h.advance(0.1);
        play = 0xF0;
    }
    r.log.clear();
    r.t.h.sounds().clear();
    ASSERT_TRUE(r.play(play));
    r.t.h.advance(0.5);  // the announcements' delayed sounds

    EXPECT_EQ(r.log.captured[1], c.captured);
    EXPECT_EQ(r.log.events, c.events);
    EXPECT_EQ(r.log.junk[1], c.junkIn);
    if (c.dealEnds) {
        EXPECT_EQ(r.log.finished, 1);
        EXPECT_EQ(d->gameState, 2);
        EXPECT_TRUE(d->humanWon);
        EXPECT_EQ(r.log.settled, 0);  // nothing else of the turn runs
    } else {
        EXPECT_EQ(r.log.owedAtSettle, c.owed);
    }
    auto sounds = r.t.sounds();
    for (const std::string& s : c.heard) EXPECT_NE(std::find(sounds.begin(), sounds.end(), s), sounds.end()) << s;
    for (const std::string& s : c.silent) EXPECT_EQ(std::find(sounds.begin(), sounds.end(), s), sounds.end()) << s;
    EXPECT_EQ(human->firstTurnKiss, (c.flags & KissFlag) != 0);
    EXPECT_EQ(human->firstTurnPressed, (c.flags & PressedFlag) != 0);
    EXPECT_EQ(human->firstTurnTtadak, (c.flags & TtadakFlag) != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Capture, DecisionTable,
    ::testing::Values(
        CaptureCase{"Kiss", 0x11, {}, {0x13}, {0x11, 0x13}, 1, {"kiss"}, {"kiss"}, {}, KissFlag, {0x93}, {0x93}},
        CaptureCase{"Ppuk", 0x11, {0x12}, {0x13}, {}, 0, {"ppuk"}, {"sanda"}, {"kiss", "pansl"}, PressedFlag},
        CaptureCase{"ThirdPpukEndsTheDeal", 0x11, {0x12}, {0x13}, {}, 0, {"ppuk"}, {"win"}, {"sanda"}, PressedFlag,
                    {0x93}, {}, 0, false, 2, true},
        CaptureCase{"Ttadak", 0x11, {0x12, 0x13}, {0x14}, {0x12, 0x13, 0x11, 0x14}, 1, {"ttadak"}, {"pansl"}, {},
                    TtadakFlag},
        CaptureCase{"NothingMatches", 0x11, {}, {0x21}, {}, 0, {}, {}, {"pansl", "kiss"}},
        CaptureCase{"BombDummyOutTakesALoneBonus", 0xF0, {}, {0xD0, 0x21}, {0xD0}, 0, {"bonus"}, {}, {}},
        CaptureCase{"OutTwo", 0x11, {0x12}, {0x21}, {0x12, 0x11}, 0, {}, {}, {}},
        CaptureCase{"OutThreeSameKindTieTakesTheEarlier", 0x11, {0x13, 0x14}, {0x21}, {0x13, 0x11}, 0, {}, {}, {}},
        CaptureCase{"OutThreeSameKindTakesTheDoubleJunk", 0xB1, {0xB3, 0xB2}, {0x21}, {0xB2, 0xB1}, 0, {}, {}, {}},
        CaptureCase{"OutFour", 0x11, {0x12, 0x13, 0x14}, {0x21}, {0x12, 0x13, 0x14, 0x11}, 1, {"four"}, {"pansl"}, {}},
        CaptureCase{"OpenTwo", 0x11, {0x22}, {0x21}, {0x22, 0x21}, 0, {}, {}, {}},
        CaptureCase{"OpenThreeSameKind", 0x11, {0x23, 0x24}, {0x21}, {0x23, 0x21}, 0, {}, {}, {}},
        CaptureCase{"OpenFour", 0x11, {0x22, 0x23, 0x24}, {0x21}, {0x22, 0x23, 0x24, 0x21}, 1, {"four"}, {"pansl"},
                    {}},
        CaptureCase{"BonusOnTheUnmatchedOutCardIsTaken", 0x11, {}, {0xD0, 0x21}, {0xD0}, 0, {"bonus"}, {"match"}, {}},
        CaptureCase{"BonusOnAPpukStays", 0x11, {0x12}, {0xE0, 0x13}, {}, 0, {"bonus", "ppuk"}, {"sanda"}, {},
                    PressedFlag},
        CaptureCase{"Sweep", 0x11, {0x12, 0x22}, {0x21}, {0x12, 0x11, 0x22, 0x21}, 1, {"sweep"}, {}, {}, NoFlag,
                    {0x93}, {0x93}, 1},
        CaptureCase{"LastTurnKissTakesNoJunk", 0x11, {}, {0x13}, {0x11, 0x13}, 1, {"kiss"}, {"kiss"}, {}, NoFlag,
                    {0x93, 0x94}, {}, 0, true},
        CaptureCase{"LastTurnFourTakesNoJunk", 0x11, {0x12, 0x13, 0x14}, {0x21}, {0x12, 0x13, 0x14, 0x11}, 1,
                    {"four"}, {"pansl"}, {}, NoFlag, {0x93}, {}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the choice of one of two desk cards ------------------------------------------------------

// January: a strip and a junk card lie on the desk; February: an animal and a junk card. The human
// plays the last January card and flips a February ribbon: a choice in both steps.
std::vector<int> twoChoicesDeck() {
    return stackedDeck(handWith(0x14), {}, deskWith({0x12, 0x13, 0x21, 0x23}), {0x22});
}

TEST(CaptureChoice, TheHumanChoosesInBothStepsOneAfterTheOther) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(twoChoicesDeck()));
    GameDesk* d = r.d();
    r.log.clear();
    ASSERT_NE(find(r.t.human()->hand, 0x14), nullptr);
    r.t.tapCard(find(r.t.human()->hand, 0x14));
    ASSERT_TRUE(r.t.h.advanceUntil([&] { return d->pendingQuestion != GameDesk::Question::None; }, 5));

    ASSERT_EQ(d->pendingQuestion, GameDesk::Question::OutChoice);
    EXPECT_FALSE(d->touchLocked);  // the panel's cards take touches
    EXPECT_TRUE(r.log.captured[1].empty());
    SelOnePanel* out = d->outChoicePanel;
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->isVisible());
    EXPECT_EQ(out->leftCard->id, 0x12);  // the earlier on the desk on the left
    EXPECT_EQ(out->rightCard->id, 0x13);
    r.t.h.advance(1.0);
    EXPECT_TRUE(r.log.captured[1].empty()) << "nothing runs while the panel waits";

    d->chosenOutTarget = out->rightCard;
    d->afterSelOutCard();
    EXPECT_EQ(r.log.captured[1], (std::vector<int>{0x13, 0x14}));
    ASSERT_EQ(d->pendingQuestion, GameDesk::Question::OpenChoice);
    SelOnePanel* open = d->openChoicePanel;
    EXPECT_EQ(open->leftCard->id, 0x21);
    EXPECT_EQ(open->rightCard->id, 0x23);

    d->afterSelOutCard();  // a late second answer to the first question changes nothing
    EXPECT_EQ(r.log.captured[1].size(), 2u);

    d->chosenOpenTarget = open->leftCard;
    d->afterSelOpenCard();
    EXPECT_EQ(r.log.captured[1], (std::vector<int>{0x13, 0x14, 0x21, 0x22}));
    // The panels unlocked touches and the turn leaves them so; the hand stays unplayable.
    EXPECT_FALSE(d->touchLocked);
    EXPECT_FALSE(d->handPlayable);
    ASSERT_TRUE(r.t.h.advanceUntil([&] { return r.log.settled > 0; }, 3));
    // The January strip left alone went back onto its slot, its stacking offset gone.
    Card* strip = find(d->deskCards, 0x12);
    ASSERT_NE(strip, nullptr);
    int slot = d->findMonthDeskPos(1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(strip->getPosition(), d->deskSlotPos[std::size_t(slot)]);
    EXPECT_NE(find(d->deskCards, 0x23), nullptr);
}

TEST(CaptureChoice, TheComputerTakesTheEarlierCardWithoutAPanel) {
    RecordedTable r;
    // The human's play and flip meet nothing; the computer's first card, January junk, meets a strip
    // and a junk card, and its flip (0x64) meets nothing.
    ASSERT_TRUE(r.dealToHuman(
        stackedDeck(handWith(0x92), {0x14, 0x53, 0x63, 0x73, 0x83, 0x93, 0x54, 0x74, 0x84, 0x94},
                    deskWith({0x13, 0x12}), {0x24, 0x64})));
    r.log.clear();
    ASSERT_TRUE(r.play(0x92));
    ASSERT_TRUE(r.t.h.advanceUntil([&] { return r.log.settled >= 2; }, 10));
    EXPECT_EQ(r.log.captured[0], (std::vector<int>{0x13, 0x14}));  // the junk card lay first
    EXPECT_NE(find(r.d()->deskCards, 0x12), nullptr);
}

// --- junk taken from the opponent -------------------------------------------------------------

struct JunkCase {
    const char* name;
    std::vector<int> pile;   // the opponent's skin pile, first gained first
    int owed;
    std::vector<int> moved;  // in the order they move
};

std::ostream& operator<<(std::ostream& o, const JunkCase& c) { return o << c.name; }

class EnemySkin : public ::testing::TestWithParam<JunkCase> {};

// Hands and desk hold none of the junk cards the cases use, so they all lie in the stock.
std::vector<int> junkFreeDeck() {
    return stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0xA1, 0xB1},
                       {0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xA2, 0xC1},
                       {0x82, 0xC2, 0xC3, 0x91, 0x23, 0x24, 0x33, 0x34});
}

TEST_P(EnemySkin, PaysTheDebtByTheRule) {
    const JunkCase& c = GetParam();
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(junkFreeDeck()));
    GameDesk* d = r.d();
    Player* human = r.t.human();
    Player* computer = r.t.computer();
    give(d, computer, c.pile, &computer->skinPile);
    ASSERT_EQ(codes(computer->skinPile), c.pile);
    std::size_t before = human->skinPile.size();

    float t = d->getEnemySkin(1, c.owed, 0.5f);

    EXPECT_EQ(r.log.junk[1], c.moved);
    std::vector<int> all = codes(human->skinPile);
    std::vector<int> gained(all.begin() + long(before), all.end());
    EXPECT_EQ(gained, c.moved);
    for (int code : c.moved) EXPECT_EQ(find(computer->skinPile, code), nullptr);
    EXPECT_EQ(computer->skinPile.size() + c.moved.size(), c.pile.size());
    if (c.moved.empty()) EXPECT_EQ(t, 0.0f);
    else EXPECT_GT(t, 0.08f * float(c.moved.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Capture, EnemySkin,
    ::testing::Values(JunkCase{"NothingOwed", {0x13, 0x14}, 0, {}},
                      JunkCase{"OneOfTwoSingles", {0x13, 0x14}, 1, {0x14}},
                      JunkCase{"OwesTwoHoldsOneSingle", {0x13}, 2, {0x13}},
                      JunkCase{"OwesThreeHoldsADoubleAndASingle", {0x13, 0xB2}, 3, {0xB2, 0x13}},
                      JunkCase{"OwesTwoHoldsASingleAndADouble", {0x13, 0xB2}, 2, {0x13}},
                      JunkCase{"OwesOneHoldsOnlyATriple", {0xE0}, 1, {}},
                      JunkCase{"OwesOneHoldsOnlyADouble", {0xC4}, 1, {0xC4}},
                      JunkCase{"OwesFourTakesTheTripleFirst", {0x13, 0xE0, 0x14}, 4, {0xE0, 0x14}},
                      JunkCase{"TheLastOfItsValue", {0xB2, 0x13, 0xC4, 0x14}, 2, {0x14, 0x13}},
                      JunkCase{"WholePileWhenItIsWorthLess", {0x13, 0xB2}, 4, {0x13, 0xB2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnemySkinMoves, CardsLeaveOneAfterAnotherToTheNextPlacesAboveThePile) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(junkFreeDeck()));
    GameDesk* d = r.d();
    Player* human = r.t.human();
    Player* computer = r.t.computer();
    give(d, human, {0x43}, &human->skinPile);
    give(d, computer, {0x13, 0xE0, 0x14}, &computer->skinPile);
    Card* triple = find(computer->skinPile, 0xE0);
    Card* single = find(computer->skinPile, 0x14);
    Vec2 tripleFrom = triple->getPosition(), singleFrom = single->getPosition();

    float t = d->getEnemySkin(1, 4, 0.5f);

    EXPECT_EQ(triple->getLocalZOrder(), 2 + 162);  // a triple: one above the usual
    EXPECT_EQ(single->getLocalZOrder(), 3 + 161);
    float speed = 6800 * d->scale;
    float tTriple = tripleFrom.distance(d->skinSlotPos[1][1]) / speed;
    float tSingle = singleFrom.distance(d->skinSlotPos[1][2]) / speed;
    EXPECT_NEAR(t, std::max(0.08f + tTriple, 0.16f + tSingle), 1e-4);
    r.t.h.tick(0.5f + 0.08f - 0.005f);
    EXPECT_EQ(triple->getPosition(), tripleFrom);
    r.t.h.tick(0.01f);
    EXPECT_NE(triple->getPosition(), tripleFrom);
    EXPECT_EQ(single->getPosition(), singleFrom);
    r.t.h.tick(0.08f);
    EXPECT_NE(single->getPosition(), singleFrom);
    r.t.h.advance(1.0);
    EXPECT_EQ(triple->getPosition(), d->skinSlotPos[1][1]);
    EXPECT_EQ(single->getPosition(), d->skinSlotPos[1][2]);
    // The payer's pile closes up behind them.
    EXPECT_EQ(find(computer->skinPile, 0x13)->getPosition(), d->skinSlotPos[0][0]);
}

// --- pacing -----------------------------------------------------------------------------------

// The desk holds the March light and a June junk card; the human plays the March ribbon and flips
// the June animal: the four cards leave 0.08 s apart in desk order, and the turn settles 0.02 s after
// the last has landed.
TEST(CapturePacing, TheWorkedExample) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({0x32, 0x51, 0x52, 0x71, 0x72, 0x81, 0x82, 0x91, 0x92, 0x53}, {},
                                          deskWith({0x31, 0x63}), {0x61})));
    GameDesk* d = r.d();
    r.log.clear();
    Card* ribbon = find(r.t.human()->hand, 0x32);
    ASSERT_NE(ribbon, nullptr);
    r.t.tapCard(ribbon);
    // In fine steps, so that the clock stands at the moment of the captures.
    ASSERT_TRUE(r.t.h.advanceUntil([&] { return r.t.human()->hand.size() == 9u; }, 2));
    while (r.log.captured[1].empty() && r.t.h.now() < 20) r.t.h.tick(0.0005f);
    ASSERT_EQ(r.log.captured[1], (std::vector<int>{0x31, 0x32, 0x63, 0x61}));
    double t0 = r.t.h.now();
    std::vector<Card*> cards;
    std::vector<Vec2> from;
    for (int code : r.log.captured[1]) {
        Card* c = nullptr;
        for (Card* a : d->allCards)
            if (a->id == code) c = a;
        cards.push_back(c);
        from.push_back(c->getPosition());
    }
    for (int k = 1; k <= 4; ++k) {
        double leave = t0 + 0.08 * k;
        r.t.h.tick(float(leave - 0.003 - r.t.h.now()));
        EXPECT_EQ(cards[std::size_t(k - 1)]->getPosition(), from[std::size_t(k - 1)]) << "card " << k << " early";
        r.t.h.tick(0.006f);
        EXPECT_NE(cards[std::size_t(k - 1)]->getPosition(), from[std::size_t(k - 1)]) << "card " << k << " late";
    }
    while (r.log.settled == 0 && r.t.h.now() < 20) r.t.h.tick(0.0005f);
    // Every flight had landed when the turn settled, the last no more than 0.02 s (plus a frame) before.
    Player* human = r.t.human();
    double lastLanding = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        Vec2 pos;
        if (cards[i]->isLight()) pos = d->lightPilePos[1];
        else if (cards[i]->isStrip()) pos = d->stripPilePos[1];
        else if (cards[i]->isPoint()) pos = d->pointPilePos[1];
        else pos = d->skinSlotPos[1][0];
        double flight = from[i].distance(pos) / (6800 * d->scale);
        lastLanding = std::max(lastLanding, t0 + 0.08 * double(i + 1) + flight);
    }
    EXPECT_NEAR(r.t.h.now(), lastLanding + 0.02, 1e-3);
    EXPECT_EQ(r.log.owedAtSettle, 0);
    EXPECT_EQ(human->lightPile.size(), 1u);
    EXPECT_EQ(human->skinPile.size(), 1u);
}

// --- the ppuk sign ----------------------------------------------------------------------------

TEST(PpukSign, DropsOntoTheStackAndGoesAfterASecond) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck(handWith(0x11), {}, deskWith({0x12}), {0x13})));
    GameDesk* d = r.d();
    r.log.clear();
    ASSERT_TRUE(r.play(0x11));
    ASSERT_EQ(r.t.human()->pressedCount, 1);
    engine::Sprite* sign = d->pressedSign;
    engine::Sprite* shadow = d->pressedShadow;
    ASSERT_TRUE(sign && shadow);
    EXPECT_TRUE(sign->isVisible());
    EXPECT_TRUE(shadow->isVisible());
    r.t.h.advance(0.25);  // T is 0 (nothing captured): the drop takes 0.2 s
    int slot = d->findMonthDeskPos(1);
    ASSERT_GE(slot, 0);
    Vec2 p = d->deskSlotPos[std::size_t(slot)];
    int hS = sign->getTexture()->getPixelsHigh(), hD = shadow->getTexture()->getPixelsHigh();
    float x = p.x + float(d->deskStackDX), y = p.y - float(d->deskStackDY);
    EXPECT_NEAR(sign->getPositionX(), x, 1e-3);
    EXPECT_NEAR(sign->getPositionY(), y + float(hS / 2 - hD / 2) * d->scale + 15 * d->scale, 1e-3);
    EXPECT_EQ(shadow->getPosition(), Vec2(x, y));
    EXPECT_FLOAT_EQ(shadow->getScale(), d->scale);
    ASSERT_EQ(d->pressedNumbers.size(), 2u);
    EXPECT_EQ(d->pressedNumbers.at(1)->getNumber(), 1);
    r.t.h.advance(1.0);
    EXPECT_FALSE(sign->isVisible());
    EXPECT_FALSE(shadow->isVisible());
}

}  // namespace
