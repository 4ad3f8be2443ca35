// Captured cards to their piles with the combination announcements; the September animal; the
// Go/Stop test with the computer's rule and the last turn; the Go announcement.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/table/TableState.h"
#include "rules/GameState.h"
#include "strong/StrongSeat.h"
#include "panels/GoStopPanel.h"
#include "panels/UsePiPanel.h"
#include "widgets/Number.h"

using namespace table_state;
using engine::Vec2;

namespace {

// Searches the sounds played since the list was last cleared, so a test must clear it just before
// the action it judges. The local copy keeps both iterators in one container.
bool heard(TableFixture& t, const std::string& name) {
    auto s = t.sounds();
    return std::find(s.begin(), s.end(), name) != s.end();
}

// --- announcements at the moment of completion ------------------------------------------------

struct ComboCase {
    // Used as the test's name suffix, so it must be unique within the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<int> before;  // the human's piles before the capture
    int captured;             // lies on the desk and is captured with a delay of 0.2 s
    // When this is nullptr the sign is null too, and the test must return before it reads either.
    const char* sound;        // nullptr: nothing is announced
    bool atOnce;              // the sound comes with the capture, not with the sign
    engine::Sprite* GameDesk::*sign;
    // Sounds of sets that were already complete before the capture; the new card must not set them
    // off again.
    std::vector<std::string> notHeard = {};
};

// Lets gtest print the case name in a failure message instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& o, const ComboCase& c) { return o << c.name; }

class Announcement : public ::testing::TestWithParam<ComboCase> {};

// Captures one card outside a turn, then steps the clock to just before and just after each
// expected moment. The time returned by playerGetCard is the base for all of them.
TEST_P(Announcement, SoundsAndShowsItsSign) {
    const ComboCase& c = GetParam();
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({}, {}, {c.captured})));
    GameDesk* d = r.d();
    Player* human = r.t.human();
    // The earlier cards go in before the sounds are cleared, so what is heard below belongs to the
    // capture alone.
    give(d, human, c.before);
    Card* card = find(d->deskCards, c.captured);
    ASSERT_NE(card, nullptr);
    r.t.h.sounds().clear();

    float arrival = d->playerGetCard(1, card, 0.2f);
    // No turn is running to tidy the desk, so the test takes the captured card off it itself.
    d->deskCards.eraseObject(card);

    std::vector<std::string> all = {"guang3", "guang4", "guang5", "hongdan", "chodan", "chungdan", "godori"};
    // The wait of arrival + 3 s outlasts the latest start of an announcement, arrival + 0.1 s, so
    // a late sound would be caught too. Returning here also keeps the null sound and sign from
    // being used below.
    if (!c.sound) {
        r.t.h.advance(arrival + 3);
        for (const std::string& s : all) EXPECT_FALSE(heard(r.t, s)) << s;
        return;
    }
    // Light sounds must already be in the list with no tick since the capture; ribbon and bird
    // sounds must still be missing.
    EXPECT_EQ(heard(r.t, c.sound), c.atOnce);
    engine::Sprite* sign = d->*c.sign;
    ASSERT_NE(sign, nullptr);
    // The three light signs fade and rise, while the others are simply shown and hidden, so the
    // two kinds are checked differently from here on.
    bool lights = std::string(c.sound).rfind("guang", 0) == 0;
    float w = float(sign->getTexture()->getPixelsWide());
    float s = d->scale;
    if (lights) {
        Vec2 l = d->lightPilePos[1];
        // A light sign starts fully transparent and 50 scaled units below its resting height,
        // which it reaches during the fade checked further down.
        EXPECT_EQ(sign->getOpacity(), 0);
        EXPECT_NEAR(sign->getPositionX(), l.x + (w / 2) * s - 59 * s, 1e-3);
        EXPECT_NEAR(sign->getPositionY(), l.y - 50 * s, 1e-3);
    } else {
        Vec2 p = c.sign == &GameDesk::birdSign ? d->pointPilePos[1] : d->stripPilePos[1];
        // Ribbon signs count a quarter of the texture width and the bird sign half, and the
        // position then uses half of that. With a texture 160 wide at scale 1, a ribbon sign
        // stands at 20 - 59 = -39 from its pile and the bird sign at 40 - 59 = -19.
        float f = c.sign == &GameDesk::birdSign ? w / 2 : w / 4;
        EXPECT_TRUE(sign->isVisible());  // shown at once, animated later
        EXPECT_NEAR(sign->getPositionX(), p.x + (f / 2) * s - 59 * s, 1e-3);
        EXPECT_NEAR(sign->getPositionY(), p.y, 1e-3);
    }
    // The visual part begins 0.1 s after the card has landed.
    r.t.h.tick(arrival + 0.1f - 0.01f);
    // This is 0.01 s before the visual part begins, so a sound tied to the sign must not have come
    // yet.
    EXPECT_TRUE(heard(r.t, c.sound) == c.atOnce);
    r.t.h.tick(0.02f);
    EXPECT_TRUE(heard(r.t, c.sound));
    for (const std::string& n : c.notHeard) EXPECT_FALSE(heard(r.t, n)) << n;
    if (lights) {
        // Now 0.36 s into the visual part: the fade-in is complete and the sign has risen to
        // within one unit of the pile's height.
        r.t.h.tick(0.35f);
        EXPECT_EQ(sign->getOpacity(), 255);
        EXPECT_NEAR(sign->getPositionY(), d->lightPilePos[1].y, 1);
        r.t.h.advance(1.5);
        EXPECT_EQ(sign->getOpacity(), 0);
    } else {
        // The sign lasts 2.4 s from the start of the visual part. The clock already stands 0.01 s
        // into it, so this stops at 2.39 s with the sign still up, and the next tick reaches 2.42
        // s.
        r.t.h.tick(2.4f - 0.02f);
        EXPECT_TRUE(sign->isVisible());
        r.t.h.tick(0.03f);
        EXPECT_FALSE(sign->isVisible());
    }
}

// The silent cases mark the limits: a second light, a fourth ribbon after a finished set, a
// non-bird after two birds, and plain junk. In the case with the grass ribbons already held, only
// the red set may sound.
INSTANTIATE_TEST_SUITE_P(
    Combos, Announcement,
    ::testing::Values(
        ComboCase{"SecondLight", {0x11}, 0x31, nullptr, false, nullptr},
        ComboCase{"ThirdLight", {0x11, 0x31}, 0x81, "guang3", true, &GameDesk::threeLightSign},
        ComboCase{"FourthLight", {0x11, 0x31, 0x81}, 0xB1, "guang4", true, &GameDesk::fourLightSign},
        ComboCase{"FifthLight", {0x11, 0x31, 0x81, 0xB1}, 0xC1, "guang5", true, &GameDesk::fiveLightSign},
        ComboCase{"RedDay", {0x12, 0x22}, 0x32, "hongdan", false, &GameDesk::redDaySign},
        ComboCase{"RedDayWithTheGrassDayDone", {0x42, 0x52, 0x72, 0x12, 0x22}, 0x32, "hongdan", false,
                  &GameDesk::redDaySign, {"chodan"}},
        ComboCase{"GrassDay", {0x42, 0x52}, 0x72, "chodan", false, &GameDesk::grassDaySign},
        ComboCase{"CleanDay", {0x62, 0x92}, 0xA2, "chungdan", false, &GameDesk::cleanDaySign},
        ComboCase{"AStripAfterTheSet", {0x12, 0x22, 0x32}, 0x42, nullptr, false, nullptr},
        ComboCase{"Birds", {0x21, 0x41}, 0x82, "godori", false, &GameDesk::birdSign},
        ComboCase{"AnAnimalThatIsNoBird", {0x21, 0x41}, 0x51, nullptr, false, nullptr},
        ComboCase{"Junk", {0x13, 0x14}, 0x23, nullptr, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Two lights taken in one turn: the third and the fourth are each announced with their own sign.
TEST(AnnouncementInPlay, ThirdAndFourthLightInOneTurn) {
    RecordedTable r;
    // The played 0x81 meets only 0x83 and the flipped 0xB1 only 0xB3, so neither step stops for a
    // choice and both lights are captured.
    ASSERT_TRUE(r.dealToHuman(stackedDeck({0x81, 0x51, 0x52, 0x61, 0x62, 0x71, 0x72, 0x91, 0x92, 0xA1},
                                          {}, {0x83, 0xB3, 0x43, 0x44, 0xC2, 0xC3, 0xA3, 0x24}, {0xB1})));
    GameDesk* d = r.d();
    give(d, r.t.human(), {0x11, 0x31});
    r.t.h.sounds().clear();
    ASSERT_TRUE(r.play(0x81));
    auto sounds = r.t.sounds();
    // Exactly one of each: the fourth light must not repeat the announcement of the third.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "guang3"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "guang4"), 1);
    // Two lights given beforehand plus the two captured in the turn.
    EXPECT_EQ(r.t.human()->lightPile.size(), 4u);
    r.t.h.advance(0.5);
    EXPECT_GT(d->threeLightSign->getOpacity(), 0);
    // Both signs are showing at the same moment, so the second announcement does not cut off the
    // first.
    EXPECT_GT(d->fourLightSign->getOpacity(), 0);
}

// --- the September animal ---------------------------------------------------------------------

// A table waiting for the human's first play, with the September animal in one player's point pile
// and the given junk in his skin pile. Neither side has points enough for Go.
struct SeptemberTable : RecordedTable {
    Card* animal = nullptr;
    // The assertions here only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
    // otherwise a test would go on with a null animal.
    void setUp(int player, std::vector<int> junk) {
        ASSERT_TRUE(dealToHuman(stackedDeck({}, {}, {})));
        Player* p = d()->players.at(std::size_t(player));
        give(d(), p, {0x91});
        // Naming the pile puts the junk straight into the skin pile; the animal above goes in
        // without one and is then looked up in the point pile.
        give(d(), p, junk, &p->skinPile);
        animal = find(p->pointPile, 0x91);
        ASSERT_NE(animal, nullptr);
        // checkJunJu is called directly, without a played turn before it, so the player whose turn
        // it is must be set by hand.
        d()->turnPlayer = player;
        log.clear();
        t.h.sounds().clear();
    }
};

// Eight junk cards are the fewest in these tests that bring the animal's decision up; the list
// below is one card short.
const std::vector<int> eightJunk = {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44};
const std::vector<int> sevenJunk = {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43};

TEST(September, TheComputerCountsTheAnimalAsJunkWithoutAQuestion) {
    SeptemberTable s;
    ASSERT_NO_FATAL_FAILURE(s.setUp(0, eightJunk));
    GameDesk* d = s.d();
    Player* computer = s.t.computer();
    Vec2 from = s.animal->getPosition();
    d->checkJunJu();
    EXPECT_TRUE(computer->mumDecided);
    EXPECT_TRUE(s.animal->asSkin);
    EXPECT_EQ(find(computer->pointPile, 0x91), nullptr);
    EXPECT_EQ(computer->skinPile.back(), s.animal);
    EXPECT_EQ(s.animal->getLocalZOrder(), 108);
    EXPECT_EQ(d->pendingQuestion, GameDesk::Question::None);
    EXPECT_EQ(s.log.events, std::vector<std::string>{"september"});
    // The piles change within the call itself, but the turn settles only after the card has moved.
    EXPECT_EQ(s.log.settled, 0);  // the Go/Stop test waits for the move
    s.t.h.tick(0.09f);
    EXPECT_EQ(s.animal->getPosition(), from);  // the move starts 0.1 s later
    s.t.h.tick(0.02f);
    EXPECT_NE(s.animal->getPosition(), from);
    ASSERT_TRUE(s.t.h.advanceUntil([&] { return s.log.settled > 0; }, 2));
    EXPECT_EQ(d->turnPlayer, 1);
    s.t.h.advance(0.5);
    // The eight junk cards fill places 0 to 7, so the animal lands at index 8.
    EXPECT_EQ(s.animal->getPosition(), d->skinSlotPos[0][8]);
}

TEST(September, SevenJunkIsNotEnoughButTheQuestionComesBackAtEight) {
    SeptemberTable s;
    ASSERT_NO_FATAL_FAILURE(s.setUp(0, sevenJunk));
    GameDesk* d = s.d();
    Player* computer = s.t.computer();
    d->checkJunJu();
    // The decision stays open here, which is what allows it to be taken at the next check.
    EXPECT_FALSE(computer->mumDecided);
    EXPECT_EQ(s.log.settled, 1);  // settled at once, the turn passes
    EXPECT_EQ(d->turnPlayer, 1);
    EXPECT_NE(find(computer->pointPile, 0x91), nullptr);

    give(d, computer, {0x53}, &computer->skinPile);
    // The first check passed the turn to the human, so it is handed back before the computer is
    // checked again with eight junk cards.
    d->turnPlayer = 0;
    d->checkJunJu();
    EXPECT_TRUE(computer->mumDecided);
    EXPECT_EQ(find(computer->pointPile, 0x91), nullptr);
}

TEST(September, TheHumanIsAskedAndYesMovesTheAnimalAtOnce) {
    SeptemberTable s;
    ASSERT_NO_FATAL_FAILURE(s.setUp(1, eightJunk));
    GameDesk* d = s.d();
    Player* human = s.t.human();
    d->checkJunJu();
    ASSERT_EQ(d->pendingQuestion, GameDesk::Question::September);
    ASSERT_NE(d->usePiPanel, nullptr);
    EXPECT_TRUE(d->usePiPanel->isVisible());
    s.t.h.advance(1.0);
    EXPECT_EQ(s.log.settled, 0);  // the game waits for the answer
    EXPECT_NE(find(human->pointPile, 0x91), nullptr);

    Vec2 from = s.animal->getPosition();
    d->onYes();
    EXPECT_EQ(s.t.sounds(), std::vector<std::string>{"btn"});
    EXPECT_TRUE(human->mumDecided);
    EXPECT_TRUE(s.animal->asSkin);
    EXPECT_EQ(human->skinPile.back(), s.animal);
    // One frame is enough to see movement: after Yes there is no 0.1 s pause like the one before
    // the computer's move.
    s.t.h.tick(1.0f / 60);
    EXPECT_NE(s.animal->getPosition(), from);
    // Late answers must be ignored. If either were acted on, the turn could settle twice or the
    // animal join the pile twice; the count of one settlement and nine junk cards below rules that
    // out.
    d->onYes();  // a second tap while the panel leaves
    d->onNo();
    ASSERT_TRUE(s.t.h.advanceUntil([&] { return s.log.settled > 0; }, 2));
    s.t.h.advance(1.0);
    EXPECT_EQ(s.log.settled, 1);
    EXPECT_EQ(d->turnPlayer, 0);
    EXPECT_EQ(human->skinPile.size(), 9u);
}

TEST(September, NoKeepsTheAnimalAndTheQuestionIsNotAskedAgain) {
    SeptemberTable s;
    ASSERT_NO_FATAL_FAILURE(s.setUp(1, eightJunk));
    GameDesk* d = s.d();
    Player* human = s.t.human();
    d->checkJunJu();
    ASSERT_EQ(d->pendingQuestion, GameDesk::Question::September);
    d->onNo();
    EXPECT_EQ(s.t.sounds(), std::vector<std::string>{"btn"});
    // No also counts as a decision, unlike having too little junk, so later checks go straight on.
    EXPECT_TRUE(human->mumDecided);
    EXPECT_FALSE(s.animal->asSkin);
    EXPECT_NE(find(human->pointPile, 0x91), nullptr);
    EXPECT_EQ(s.log.settled, 1);
    EXPECT_EQ(d->turnPlayer, 0);

    // With the turn handed back and a ninth junk card, the pile is still large enough for the
    // question; only the earlier decision keeps it away.
    d->turnPlayer = 1;
    give(d, human, {0x53}, &human->skinPile);
    d->checkJunJu();
    EXPECT_EQ(d->pendingQuestion, GameDesk::Question::None);
    EXPECT_EQ(s.log.settled, 2);
}

// The strong computer may keep the animal (here for the doubling of a pile of seven animals, three turns
// before the end, where the two junk points would add little): settled as the human's No is — no move, no sound — and the Go/Stop test follows at once.
TEST(September, TheStrongComputerMayKeepTheAnimal) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({0x11, 0x12, 0x31, 0x32, 0x52, 0x53, 0x62, 0x63, 0x72, 0x73},
                                          {0x81, 0x83, 0x92, 0x93, 0x41, 0xA2, 0xB1, 0xB2, 0xC1, 0x82},
                                          {0x22, 0x42, 0x54, 0x64, 0x74, 0x84, 0x94, 0xA3})));
    GameDesk* d = r.d();
    Player* computer = r.t.computer();
    give(d, computer, {0x21, 0x51, 0x61, 0x71, 0xA1, 0xC2, 0x91});
    give(d, computer, {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44}, &computer->skinPile);
    // Three cards left in each hand, the stock enough for their turns.
    for (int code : {0x11, 0x12, 0x31, 0x32, 0x52, 0x53, 0x62, 0x81, 0x83, 0x92, 0x93, 0x41, 0xA2, 0x82})
        toStockBottom(d, code);
    Card* animal = find(computer->pointPile, 0x91);
    ASSERT_NE(animal, nullptr);
    d->turnPlayer = 0;
    d->level = ComputerLevel::Strong;
    d->strongSeat = std::make_unique<strong::StrongSeat>(0, 7, Thinker::Mode::Slices);
    rules::State asked = d->rulesState();
    asked.question = rules::Question::September;
    strong::StrongPlayer same(0, 7);
    ASSERT_EQ(same.decide(asked, {}), 0) << "the look-ahead keeps the animal here";
    d->strongSeat->asked(asked, {});
    r.log.clear();
    r.t.h.sounds().clear();
    d->checkJunJu();
    EXPECT_TRUE(computer->mumDecided);
    EXPECT_FALSE(animal->asSkin);
    EXPECT_NE(find(computer->pointPile, 0x91), nullptr);
    EXPECT_TRUE(r.log.events.empty()) << "no September event";
    EXPECT_EQ(r.log.settled, 1) << "the Go/Stop test ran at once";
    EXPECT_EQ(d->strongFallbacks(), 0u);
    EXPECT_EQ(d->turnPlayer, 1);
    r.t.h.advance(0.5);
    EXPECT_TRUE(r.t.sounds().empty());
    EXPECT_NE(find(computer->pointPile, 0x91), nullptr);
}

// Should the animal be gone when Yes comes, the question is settled and the turn still goes on.
TEST(September, YesWithoutTheAnimalStillEndsTheTurn) {
    SeptemberTable s;
    ASSERT_NO_FATAL_FAILURE(s.setUp(1, eightJunk));
    GameDesk* d = s.d();
    d->checkJunJu();
    ASSERT_EQ(d->pendingQuestion, GameDesk::Question::September);
    toStockBottom(d, 0x91);
    d->onYes();
    EXPECT_TRUE(s.t.human()->mumDecided);
    // With no card to move there is nothing to wait for, so the turn settles inside onYes.
    EXPECT_EQ(s.log.settled, 1);
    EXPECT_EQ(d->turnPlayer, 0);
}

// --- Go or Stop -------------------------------------------------------------------------------

// Points by the piles: three plain lights 3, the three red ribbons 3, junk worth v gives v - 9; three
// birds 5 and each point card beyond four 1.
const std::vector<int> humanSeven = {0x11, 0x31, 0x81, 0x12, 0x22, 0x32, 0x13, 0x14, 0x23, 0x24, 0x33,
                                     0x34, 0x43, 0x44, 0x53, 0x54};
// Three birds give 5, and six point cards are two beyond four, giving 2 more: 7 in all.
const std::vector<int> computerSeven = {0x21, 0x41, 0x82, 0x51, 0x61, 0x71};

struct GoStopTable : RecordedTable {
    void setUp() {
        ASSERT_TRUE(dealToHuman(stackedDeck({}, {}, {})));
        log.clear();
        t.h.sounds().clear();
    }
    // Makes the current turn the last of the deal. It walks a list of codes rather than the hand
    // itself, because toStockBottom takes cards out of the hand during the loop.
    void emptyHands() {
        for (Player* p : d()->players)
            for (int code : codes(p->hand)) toStockBottom(d(), code);
    }
};

// goThreshold holds the score at which the player was last asked, and a new question needs more
// than that. The test follows it from 7 to 8.
TEST(GoStop, TheHumanAtSevenIsAskedAndAgainOnlyAboveSeven) {
    GoStopTable g;
    ASSERT_NO_FATAL_FAILURE(g.setUp());
    GameDesk* d = g.d();
    Player* human = g.t.human();
    // Three lights give 3, three red ribbons 3 and ten junk cards 10 - 9 = 1, so 7 in all.
    give(d, human, humanSeven);
    ASSERT_EQ(human->getCardPoints(), 7);
    d->turnPlayer = 1;
    d->afterCheckJunJu();
    ASSERT_EQ(d->pendingQuestion, GameDesk::Question::GoStop);
    EXPECT_TRUE(d->goStopPanel->isVisible());
    EXPECT_EQ(human->goThreshold, 7);
    EXPECT_EQ(d->turnPlayer, 1);

    d->onGo();
    EXPECT_EQ(g.t.sounds(), (std::vector<std::string>{"btn", "go1"}));
    EXPECT_EQ(human->goCount, 1);
    EXPECT_EQ(d->turnPlayer, 0);
    // The question was already answered, so a second tap must not add another Go or pass the turn
    // again.
    d->onGo();  // once only
    EXPECT_EQ(human->goCount, 1);

    d->turnPlayer = 1;
    d->afterCheckJunJu();  // still 7: no question
    EXPECT_EQ(d->pendingQuestion, GameDesk::Question::None);
    EXPECT_EQ(d->turnPlayer, 0);

    // An eleventh junk card raises the junk points from 1 to 2 and the score from 7 to 8, just
    // above the threshold.
    give(d, human, {0x63}, &human->skinPile);
    d->turnPlayer = 1;
    d->afterCheckJunJu();
    EXPECT_EQ(d->pendingQuestion, GameDesk::Question::GoStop);
    EXPECT_EQ(human->goThreshold, 8);
    g.t.h.sounds().clear();
    d->onStop();
    EXPECT_EQ(g.t.sounds().at(0), "btn");
    EXPECT_EQ(g.t.sounds().at(1), "stop");
    EXPECT_EQ(d->gameState, 2);
    EXPECT_TRUE(d->humanWon);
    EXPECT_EQ(g.log.finished, 1);
    EXPECT_EQ(d->baseScore, 8 + 1);  // one Go adds one point
}

TEST(GoStop, TheGoSignCrossesTheScreenInEightTenths) {
    GoStopTable g;
    ASSERT_NO_FATAL_FAILURE(g.setUp());
    GameDesk* d = g.d();
    give(d, g.t.human(), humanSeven);
    d->turnPlayer = 1;
    d->afterCheckJunJu();
    d->onGo();
    engine::Sprite* sign = d->goSign;
    ASSERT_TRUE(sign->isVisible());
    EXPECT_EQ(sign->getTexture()->getName(), "go1.png");
    float tw = float(sign->getTexture()->getPixelsWide());
    engine::Size f = d->getFrameSize();
    // The sign starts half its width beyond the right edge and ends half its width beyond the
    // left. With a frame 1000 wide and a texture 400 wide, x runs from 1200 to -200.
    EXPECT_EQ(sign->getPosition(), Vec2(f.width + tw / 2, f.height / 2));
    g.t.h.tick(0.79f);
    EXPECT_TRUE(sign->isVisible());
    g.t.h.tick(0.02f);
    EXPECT_FALSE(sign->isVisible());
    EXPECT_EQ(sign->getPosition(), Vec2(-tw / 2, f.height / 2));
    EXPECT_EQ(d->goNumbers.at(1)->getNumber(), 1);
}

struct ComputerRuleCase {
    const char* name;
    std::vector<int> humanCards;
    bool goes;
};

std::ostream& operator<<(std::ostream& o, const ComputerRuleCase& c) { return o << c.name; }

class ComputerGoStop : public ::testing::TestWithParam<ComputerRuleCase> {};

// The computer decides within the call, with no panel: Go leaves the deal running and passes the
// turn, Stop ends the deal at once.
TEST_P(ComputerGoStop, GoesWhileTheHumanHasFourPointsOrFewer) {
    const ComputerRuleCase& c = GetParam();
    GoStopTable g;
    ASSERT_NO_FATAL_FAILURE(g.setUp());
    GameDesk* d = g.d();
    Player* computer = g.t.computer();
    give(d, computer, computerSeven);
    give(d, g.t.human(), c.humanCards);
    ASSERT_EQ(computer->getCardPoints(), 7);
    d->turnPlayer = 0;
    d->afterCheckJunJu();
    EXPECT_EQ(d->pendingQuestion, GameDesk::Question::None);
    EXPECT_EQ(computer->goThreshold, 7);
    if (c.goes) {
        EXPECT_EQ(computer->goCount, 1);
        EXPECT_EQ(g.t.sounds(), std::vector<std::string>{"go1"});
        EXPECT_EQ(d->gameState, 1);
        EXPECT_EQ(d->turnPlayer, 1);
    } else {
        EXPECT_EQ(computer->goCount, 0);
        EXPECT_EQ(g.t.sounds().at(0), "stop");
        EXPECT_EQ(d->gameState, 2);
        EXPECT_FALSE(d->humanWon);
        // The value is the index of the winning player, so 0 means the computer won, not that
        // nothing finished.
        EXPECT_EQ(g.log.finished, 0);
    }
}

// Three lights and ten junk cards give 3 + 1 = 4, and one more junk card makes 5, so the two cases
// stand on either side of the rule's limit.
INSTANTIATE_TEST_SUITE_P(
    Combos, ComputerGoStop,
    ::testing::Values(
        ComputerRuleCase{"HumanAtFour", {0x11, 0x31, 0xB1, 0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0x53, 0x54},
                         true},
        ComputerRuleCase{"HumanAtFive",
                         {0x11, 0x31, 0xB1, 0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0x53, 0x54, 0x63}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The computer must stop here although the human was given no scoring cards, a position in which
// it would otherwise say Go: with empty hands no later turn could raise the score.
TEST(GoStop, OnTheLastTurnANewHighStopsWithoutAQuestion) {
    for (int player : {0, 1}) {
        GoStopTable g;
        ASSERT_NO_FATAL_FAILURE(g.setUp());
        GameDesk* d = g.d();
        give(d, d->players.at(std::size_t(player)), player == 1 ? humanSeven : computerSeven);
        g.emptyHands();
        d->turnPlayer = player;
        d->afterCheckJunJu();
        EXPECT_EQ(d->pendingQuestion, GameDesk::Question::None) << player;
        EXPECT_EQ(g.t.sounds().at(0), "stop") << player;
        EXPECT_EQ(g.log.finished, player) << player;
        EXPECT_EQ(d->humanWon, player == 1);
    }
}

TEST(GoStop, OnTheLastTurnWithoutANewHighTheDealIsDecidedOnPoints) {
    GoStopTable g;
    ASSERT_NO_FATAL_FAILURE(g.setUp());
    GameDesk* d = g.d();
    // Three points are below the 7 that brings up Go or Stop, so neither player has stopped when
    // the cards run out.
    give(d, g.t.computer(), {0x11, 0x31, 0x81});  // 3 points
    g.emptyHands();
    d->turnPlayer = 0;
    d->afterCheckJunJu();
    // Here -1 stands for a deal that ended without a Stop; the winner and the score are read from
    // the desk instead.
    EXPECT_EQ(g.log.finished, -1);
    EXPECT_FALSE(d->humanWon);
    EXPECT_EQ(d->baseScore, 3);
}

}  // namespace
