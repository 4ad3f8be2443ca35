// The sound switch on the real table: when a tap counts, what it stores, its hit area, and the
// effects that follow it, also across a relaunch.
#include <gtest/gtest.h>

#include <functional>

#include "game/TableFixture.h"
#include "panels/ScorePanel.h"
#include "widgets/SoundButton.h"

using engine::Size;
using engine::Vec2;

namespace {

engine::Settings* settings() { return engine::Application::getInstance()->getSettings(); }

Size pictureSize(const std::string& name) {
    return engine::Director::getInstance()->getTextureCache()->addImage(name)->getContentSize();
}

Card* handCard(Player* player, int code) { return findCard(player->hand, code); }

// May (0x51) and the first flip (0x64) meet nothing on the desk.
std::vector<int> quietDeck() {
    return stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1}, {},
                       {0xB1, 0xB2, 0xC1, 0xC2, 0x13, 0x23, 0x33, 0x43}, {0x64});
}

void humanTurn(TableFixture& t) {
    t.deal(quietDeck());
    ASSERT_TRUE(t.waitForHumanTurn());
}

Vec2 buttonPos(TableFixture& t) { return t.screenPos(t.desk->soundButton); }

}  // namespace

TEST(SoundSwitch, FirstLaunchIsOn) {
    TableFixture t;
    SoundButton* b = t.desk->soundButton;
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->soundOn);
    EXPECT_TRUE(b->onPicture->isVisible());
    EXPECT_FALSE(b->offPicture->isVisible());
    EXPECT_EQ(b->onPicture->getTexture()->getName(), "sound_on.png");
    EXPECT_EQ(b->offPicture->getTexture()->getName(), "sound_off.png");
    EXPECT_EQ(b->onPicture->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(settings()->hasKey("is_sound_on"));
}

// Outside the human's move a tap on the switch changes nothing and writes nothing.
TEST(SoundSwitch, TapsOutsideTheHumansMoveDoNothing) {
    struct Case {
        const char* name;
        std::function<void(TableFixture&)> arrange;
    };
    const Case cases[] = {
        {"before the first deal", [](TableFixture&) {}},
        {"a card in flight",
         [](TableFixture& t) {
             humanTurn(t);
             t.tapCard(handCard(t.human(), 0x51));
             ASSERT_TRUE(t.desk->touchLocked);
         }},
        {"the computer's turn",
         [](TableFixture& t) {
             humanTurn(t);
             t.tapCard(handCard(t.human(), 0x51));
             ASSERT_TRUE(t.h.advanceUntil([&] { return t.desk->turnPlayer == 0; }, 10));
             t.desk->touchLocked = false;  // the turn alone must refuse it
         }},
        {"after the deal",
         [](TableFixture& t) {
             t.deal(stackedDeck({0x11, 0x12, 0x13, 0x14}, {}, {}));
             ASSERT_TRUE(t.h.advanceUntil([&] { return t.desk->gameState == 2; }, 10));
             t.desk->scorePanel->unshow();  // its swallowing would hide the question
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture t;
        ASSERT_NO_FATAL_FAILURE(c.arrange(t));
        t.h.tap(buttonPos(t));
        EXPECT_TRUE(t.desk->soundButton->soundOn);
        EXPECT_TRUE(t.desk->soundButton->onPicture->isVisible());
        EXPECT_FALSE(settings()->hasKey("is_sound_on"));
    }
}

TEST(SoundSwitch, OneToggleForEachCompletedTapStoredAtOnce) {
    TableFixture t;
    ASSERT_NO_FATAL_FAILURE(humanTurn(t));
    SoundButton* b = t.desk->soundButton;
    const Vec2 at = buttonPos(t);

    t.h.touchBegan(at);
    EXPECT_TRUE(b->soundOn);  // a press alone does nothing
    t.h.touchEnded(at);
    EXPECT_FALSE(b->soundOn);
    EXPECT_FALSE(b->onPicture->isVisible());
    EXPECT_TRUE(b->offPicture->isVisible());
    EXPECT_FALSE(settings()->getBoolForKey("is_sound_on", true));

    t.h.touchBegan(at);
    t.h.touchEnded(Vec2(621, 1104));  // lifted elsewhere
    EXPECT_FALSE(b->soundOn);

    t.h.tap(at);
    EXPECT_TRUE(b->soundOn);
    EXPECT_TRUE(settings()->getBoolForKey("is_sound_on", false));
}

TEST(SoundSwitch, EffectsFollowTheSwitch) {
    TableFixture t;
    ASSERT_NO_FATAL_FAILURE(humanTurn(t));
    t.h.tap(buttonPos(t));
    ASSERT_FALSE(t.desk->soundButton->soundOn);
    t.h.sounds().clear();
    t.tapCard(handCard(t.human(), 0x51));  // the human's and then the computer's whole turn, in silence
    ASSERT_TRUE(t.waitForHumanTurn());
    EXPECT_TRUE(t.sounds().empty());

    t.h.tap(buttonPos(t));
    ASSERT_TRUE(t.desk->soundButton->soundOn);
    t.tapCard(t.human()->hand.at(0));
    t.h.advance(1.0);
    EXPECT_FALSE(t.sounds().empty());
}

TEST(SoundSwitch, TheChoiceSurvivesARelaunch) {
    std::string folder = engine::headless::Harness::makeTempFolder("gostop-sound-");
    {
        TableFixture first(Size(1242, 2208), 1, engine::LanguageType::ENGLISH, folder);
        ASSERT_NO_FATAL_FAILURE(humanTurn(first));
        first.h.tap(buttonPos(first));
        ASSERT_FALSE(first.desk->soundButton->soundOn);
    }
    {
        TableFixture second(Size(1242, 2208), 1, engine::LanguageType::ENGLISH, folder);
        EXPECT_FALSE(second.desk->soundButton->soundOn);
        EXPECT_TRUE(second.desk->soundButton->offPicture->isVisible());
        EXPECT_FALSE(second.desk->soundButton->onPicture->isVisible());
        second.desk->playSound("btn");
        EXPECT_TRUE(second.sounds().empty());
    }
    engine::headless::Harness::removeFolder(folder);
}

// The hit area is centred on the pictures and twice their size at the height-based scale H / 2208,
// while the pictures are drawn at the width-based scale.
class SoundSwitchHitArea : public ::testing::TestWithParam<Size> {};

TEST_P(SoundSwitchHitArea, TwicePictureSizeAtTheHeightScale) {
    const Size frame = GetParam();
    TableFixture t(frame);
    ASSERT_NO_FATAL_FAILURE(humanTurn(t));
    SoundButton* b = t.desk->soundButton;
    const float s = frame.width / 1242, d = frame.height / 2208;
    const Size picture = pictureSize("sound_on.png");
    ASSERT_GT(picture.width, 0) << "sound_on.png is missing";
    EXPECT_FLOAT_EQ(b->onPicture->getScale(), s);
    EXPECT_EQ(b->getPosition(), Vec2(frame.width - 70 * s, frame.height - 70 * s));
    EXPECT_FLOAT_EQ(b->rect().size.width, 2 * picture.width * d);
    EXPECT_FLOAT_EQ(b->rect().size.height, 2 * picture.height * d);

    const Vec2 at = buttonPos(t);
    t.h.tap(at - Vec2(0, picture.height * d + 1));  // just below the area
    EXPECT_TRUE(b->soundOn);
    t.h.tap(at - Vec2(0, picture.height * d - 1));  // just inside its lower edge
    EXPECT_FALSE(b->soundOn);
    t.h.tap(at + Vec2(picture.width * d + 1, 0));  // just right of it
    EXPECT_FALSE(b->soundOn);
    t.h.tap(at + Vec2(picture.width * d - 1, 0));
    EXPECT_TRUE(b->soundOn);
}

INSTANTIATE_TEST_SUITE_P(Screens, SoundSwitchHitArea, ::testing::Values(Size(1242, 2208), Size(1536, 2048)),
                         [](const auto& info) { return std::to_string(int(info.param.width)); });
