// The table's screen: the title face and the playing face as built, the flip from one to the other,
// pictures in the interface language, the play-again button and sound effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "game/table/SceneQueries.h"
#include "panels/GoStopPanel.h"
#include "panels/HelpPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/ShowCardPanel.h"
#include "panels/UsePiPanel.h"
#include "widgets/Number.h"
#include "widgets/SoundButton.h"

using namespace engine;
using namespace scene_queries;

namespace {

// Compares world positions, so it does not matter which layer or menu the node hangs on. ASSERT_NE
// leaves only this helper when the node is null; the calling test records the failure and goes on
// with its next line.
void expectAt(Node* n, Vec2 at) {
    ASSERT_NE(n, nullptr);
    Vec2 p = worldPos(n);
    EXPECT_NEAR(p.x, at.x, 0.01f);
    EXPECT_NEAR(p.y, at.y, 0.01f);
}

std::size_t count(const std::vector<std::string>& names, const std::string& name) {
    return std::size_t(std::count(names.begin(), names.end(), name));
}

}  // namespace

TEST(TableScene, TitleFaceOnTallScreen) {
    TableFixture t(Size(1242, 2208));
    GameDesk* d = t.desk;
    ASSERT_NE(d->menuLayer, nullptr);
    EXPECT_TRUE(d->menuLayer->isVisible());
    EXPECT_FALSE(d->cardLayer->isVisible());
    // The title face is drawn first, the playing face over it.
    const auto& layers = d->getChildren();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].get(), d->menuLayer);
    EXPECT_EQ(layers[1].get(), d->cardLayer);

    ASSERT_NE(d->background, nullptr);
    // At this size the scale is 1, so the distances below are plain. The background is stretched
    // in height alone, from 2048 to 2208.
    EXPECT_FLOAT_EQ(d->background->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(d->background->getScaleY(), 2208.0f / 2048);
    expectAt(d->background, Vec2(621, 1104));
    expectAt(spriteOf(d->menuLayer, "title.png"), Vec2(621, 1628));
    Menu* menu = menuOf(d->menuLayer);
    ASSERT_NE(menu, nullptr);
    // The buttons are placed from the middle of the screen, 1104: start 100 below it, help 500
    // below.
    expectAt(itemOf(menu, "start_btn_off.png"), Vec2(621, 1004));
    expectAt(itemOf(menu, "help_btn_off.png"), Vec2(621, 604));
    // The size is read from the picture, so the check holds if the art changes: the centre sits
    // half a width in from the right, which puts the bird flush with the screen edge.
    Size bird = t.h.director()->getTextureCache()->addImage("back_bird.png")->getContentSize();
    expectAt(spriteOf(d->menuLayer, "back_bird.png"), Vec2(1242 - bird.width / 2, 2208 - 298));
    // The background first, the decorations over it, then the title and the menu.
    const auto& faces = d->menuLayer->getChildren();
    EXPECT_EQ(faces.front().get(), d->background);
    EXPECT_EQ(d->titleHelpPanel->getParent(), d->menuLayer);
    EXPECT_EQ(d->titleHelpPanel->getLocalZOrder(), 300);
}

TEST(TableScene, PlayingFaceAsBuilt) {
    TableFixture t(Size(1242, 2208));
    GameDesk* d = t.desk;
    Node* L = d->cardLayer;
    // 70 in from the right and the top edge: 1242 - 70 and 2208 - 70. The question button is 130
    // further left at the same height.
    expectAt(d->soundButton, Vec2(1172, 2138));
    expectAt(itemOf(d->gameMenu, "btn_question_off.png"), Vec2(1042, 2138));
    EXPECT_EQ(d->gameMenu->getLocalZOrder(), 290);

    auto infos = spritesOf(L, "score_info.png");
    ASSERT_EQ(infos.size(), 2u);
    Size info = t.h.director()->getTextureCache()->addImage("score_info.png")->getContentSize();
    // Both frames start 10 from the left edge. The human's centre is 485 up from the bottom, the
    // computer's 432 down from the top. The search returns the human's frame first, and the checks
    // below rely on that order.
    Vec2 human(info.width / 2 + 10, 485), computer(info.width / 2 + 10, 2208 - 432);
    expectAt(infos[0], human);
    expectAt(infos[1], computer);
    // The numbers are placed from the centre of their frame, with the same offsets for both
    // players.
    expectAt(d->scoreNumbers.at(1), human + Vec2(-77, -52));
    expectAt(d->scoreNumbers.at(0), computer + Vec2(-77, -52));
    expectAt(d->pointNumbers.at(1), human + Vec2(57, -8));
    expectAt(d->bombShakeNumbers.at(0), computer + Vec2(-67, 45));
    EXPECT_EQ(d->scoreNumbers.at(1)->getNumber(), t.human()->score);

    // The desk area is exactly the height left for the desk.
    Sprite* desk = spriteOf(L, "backcenter.png");
    ASSERT_NE(desk, nullptr);
    float h = float(desk->getTexture()->getPixelsHigh());
    // Scale times picture height gives the height on screen, 2208 - 1115 = 1093, whatever the
    // height of the picture.
    EXPECT_NEAR(desk->getScaleY() * h, 2208 - 1115, 0.01f);
    expectAt(desk, Vec2(621, 1128));

    // The turn lights just outside the desk area, hidden.
    Size down = t.h.director()->getTextureCache()->addImage("down_light.png")->getContentSize();
    // From the desk's centre, half the desk (546.5) and half the light's own height down, so the
    // light's upper edge touches the desk's lower edge.
    expectAt(d->humanTurnLight, Vec2(621, 1128 - 1093.0f / 2 - down.height / 2));
    EXPECT_FALSE(d->humanTurnLight->isVisible());
    EXPECT_FALSE(d->computerTurnLight->isVisible());

    struct Z {
        Node* node;
        int z;
        bool visible;
    };
    // Drawing order on the playing face: junk counters at 280, signs and the game menu at 290,
    // panels at 300, and the help panel at 301 so that it covers the other panels.
    const Z zs[] = {
        {d->outChoicePanel, 300, true},  {d->openChoicePanel, 300, true}, {d->showCardPanel, 300, true},
        {d->usePiPanel, 300, true},      {d->goStopPanel, 300, true},     {d->scorePanel, 300, true},
        {d->gameHelpPanel, 301, true},   {d->goSign, 290, false},         {d->grassDaySign, 290, false},
        {d->cleanDaySign, 290, false},   {d->redDaySign, 290, false},     {d->birdSign, 290, false},
        {d->pressedSign, 290, false},    {d->pressedShadow, 290, false},  {d->skinCountFrame[0], 280, false},
        {d->skinCountLabel[1], 280, false},
    };
    for (const Z& z : zs) {
        ASSERT_NE(z.node, nullptr);
        EXPECT_EQ(z.node->getParent(), L);
        EXPECT_EQ(z.node->getLocalZOrder(), z.z);
        // Only nodes listed with false are checked, and they must be hidden. A true in the table
        // asks nothing about visibility.
        if (!z.visible) {
            EXPECT_FALSE(z.node->isVisible());
        }
    }
    // The two choice panels differ in this flag: one is for a card being played out, the other is
    // not.
    EXPECT_TRUE(d->outChoicePanel->forOutCard);
    EXPECT_FALSE(d->openChoicePanel->forOutCard);
    // These three signs are kept out of sight by zero opacity and not by the visible flag, so the
    // opacity is what has to be checked.
    for (Sprite* sign : {d->threeLightSign, d->fourLightSign, d->fiveLightSign}) {
        EXPECT_EQ(sign->getOpacity(), 0);
        EXPECT_EQ(sign->getLocalZOrder(), 290);
    }
    EXPECT_EQ(d->grassDayFrames.size(), 4u);
    EXPECT_EQ(d->birdFrames.size(), 2u);
    EXPECT_EQ(d->skinCountLabel[0]->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(d->skinCountLabel[0]->getSystemFontSize(), 40);
    EXPECT_FALSE(d->againButton->isVisible());
    EXPECT_FALSE(d->againButton->isEnabled());
    // Twelve months of four cards and the two bonus cards make 50. They hang on the playing face
    // from the start, before a deal has begun.
    EXPECT_EQ(d->allCards.size(), 50u);
    for (Card* c : d->allCards) EXPECT_EQ(c->getParent(), L);
    EXPECT_EQ(d->gameState, 0);
}

TEST(TableScene, StartButtonFlipsToThePlayingFaceAndDeals) {
    // One screen with three desk rows and one with two: the flip and its timing must be the same
    // on both.
    for (Size frame : {Size(1242, 2208), Size(1536, 2048)}) {
        SCOPED_TRACE(frame.width);
        TableFixture t(frame);
        GameDesk* d = t.desk;
        Menu* menu = menuOf(d->menuLayer);
        t.h.sounds().clear();
        double pressed = t.h.now();
        t.h.tap(worldPos(itemOf(menu, "start_btn_off.png")));
        EXPECT_TRUE(d->startPressed);
        EXPECT_EQ(t.sounds(), std::vector<std::string>{"btn"});
        d->menuStartBtnCallback(nullptr);  // a second press during the flip is ignored
        EXPECT_EQ(t.sounds().size(), 1u);

        // The title face turns edge-on in 0.2 s, then the playing face turns back from edge-on.
        t.h.advance(0.1);
        EXPECT_TRUE(d->menuLayer->isVisible());
        // Halfway through the 0.2 s the quarter turn stands at about -45 degrees. The tolerance of
        // 5 allows for the steps between frames.
        EXPECT_NEAR(d->menuLayer->getOrbitAngle(), -45, 5);
        // Now 0.22 s after the press, just past the change of faces. The playing face comes in
        // from the other side, so its angle is positive and falls to 0.
        t.h.advance(0.12);
        EXPECT_FALSE(d->menuLayer->isVisible());
        EXPECT_TRUE(d->cardLayer->isVisible());
        EXPECT_GT(d->cardLayer->getOrbitAngle(), 0);
        EXPECT_EQ(d->gameState, 0);
        t.h.advance(0.2);
        EXPECT_NEAR(d->cardLayer->getOrbitAngle(), 0, 0.01);
        EXPECT_EQ(d->gameState, 0);  // the first deal waits 0.4 s after the flip
        ASSERT_TRUE(t.h.advanceUntil([&] { return d->gameState == 1; }, 1.0));
        const auto& log = t.h.sounds().entries();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(t.sounds()[1], "start");
        // 0.2 s for each half of the flip and the wait of 0.4 s make 0.8 s from the press to the
        // deal's sound.
        EXPECT_NEAR(log[1].time - pressed, 0.8, 0.02);
        EXPECT_EQ(d->turnPlayer, 1);  // the human leads the first deal after launch
        // The start button is gone with the title face: a tap where it was does nothing.
        t.h.tap(worldPos(itemOf(menu, "start_btn_off.png")));
        // The count covers the whole log since the press, so 1 means that only the first tap made
        // a sound.
        EXPECT_EQ(t.h.sounds().count("btn"), 1u);
    }
}

TEST(TableScene, TitleOnTwoRowScreenSitsHigher) {
    TableFixture t(Size(1536, 2048));
    float s = 1536.0f / 1242;
    ASSERT_TRUE(t.desk->twoRowDesk);
    // On the tall screen the title is 580 below the top edge, here 480 times the scale: 2048 -
    // 593.6 = 1454.4. The start button keeps its 100 below the middle, scaled as well.
    expectAt(spriteOf(t.desk->menuLayer, "title.png"), Vec2(768, 2048 - 480 * s));
    expectAt(itemOf(menuOf(t.desk->menuLayer), "start_btn_off.png"), Vec2(768, 1024 - 100 * s));
}

TEST(TableScene, PicturesInTheInterfaceLanguage) {
    struct Case {
        LanguageType language;
        const char* suffix;
    };
    // English and Korean share the pictures without a suffix; the other three languages have sets
    // of their own.
    const Case cases[] = {{LanguageType::ENGLISH, ""},
                          {LanguageType::CHINESE, "_cn"},
                          {LanguageType::CHINESE_TRADITIONAL, "_cnt"},
                          {LanguageType::JAPANESE, "_jp"},
                          {LanguageType::KOREAN, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        TableFixture t(Size(1242, 2208), 1, c.language);
        std::string suffix = c.suffix;
        EXPECT_EQ(t.desk->localizedImage("title.png"), "title" + suffix + ".png");
        EXPECT_NE(spriteOf(t.desk->menuLayer, "title" + suffix + ".png"), nullptr);
        Menu* menu = menuOf(t.desk->menuLayer);
        EXPECT_NE(itemOf(menu, "start_btn_off" + suffix + ".png"), nullptr);
        EXPECT_NE(itemOf(menu, "help_btn_off" + suffix + ".png"), nullptr);
        // The button holds a picture for each of its two states, and both must follow the
        // language.
        EXPECT_EQ(t.desk->againButton->getNormalImage()->getTexture()->getName(), "btn_again_off" + suffix + ".png");
        EXPECT_EQ(t.desk->againButton->getSelectedImage()->getTexture()->getName(), "btn_again_on" + suffix + ".png");
    }
    EXPECT_EQ(GameDesk::languageSuffix(0), "");
    EXPECT_EQ(GameDesk::languageSuffix(1), "_cn");
    EXPECT_EQ(GameDesk::languageSuffix(2), "_cnt");
    EXPECT_EQ(GameDesk::languageSuffix(3), "_jp");
    EXPECT_EQ(GameDesk::languageSuffix(4), "");
    // A number outside the known languages falls back to the pictures without a suffix.
    EXPECT_EQ(GameDesk::languageSuffix(-1), "");
}

TEST(TableScene, TurnLightsStretchOnlyOnShortScreens) {
    struct Case {
        Size frame;
        bool stretched;
    };
    // 720 x 1280 has the same proportions as 1242 x 2208, so its lights keep their shape. 700 x
    // 1200 is shorter for its width.
    for (Case c : {Case{Size(720, 1280), false}, Case{Size(700, 1200), true}}) {
        SCOPED_TRACE(c.frame.height);
        TableFixture t(c.frame);
        float s = c.frame.width / 1242;
        for (Sprite* light : {t.desk->humanTurnLight, t.desk->computerTurnLight}) {
            float w = float(light->getTexture()->getPixelsWide());
            EXPECT_FLOAT_EQ(light->getScaleY(), s);
            // A stretched light is exactly as wide as the screen, since its scale times the
            // picture width gives the frame width. Its height keeps the ordinary scale in both
            // cases.
            EXPECT_FLOAT_EQ(light->getScaleX(), c.stretched ? c.frame.width / w : s);
        }
    }
}

// The again button starts a deal only once the deal is finished.
TEST(TableScene, AgainButtonOnlyAfterADeal) {
    TableFixture t;
    GameDesk* d = t.desk;
    MenuItemImage* again = d->againButton;
    // A deal that ends at once: the human holds the four cards of March.
    t.deal(stackedDeck({0x31, 0x32, 0x33, 0x34}, {}, {}));
    t.h.advance(1.5);
    ASSERT_EQ(d->gameState, 1);
    // Pressing it while the deal is in play does nothing, even if it were shown.
    again->setVisible(true);
    again->setEnabled(true);
    // The callback is called directly on a button forced visible and enabled, so only its own
    // check of the game state can hold it back. The button staying visible shows that it returned
    // without doing anything.
    d->menuAgainBtnCallback(again);
    EXPECT_EQ(d->gameState, 1);
    EXPECT_TRUE(again->isVisible());
    // Hidden again by hand, or the check after the deal ends would find the button in the state
    // set here.
    again->setVisible(false);
    again->setEnabled(false);

    ASSERT_TRUE(t.h.advanceUntil([&] { return d->gameState == 2; }, 5));
    // The end of the deal alone does not bring the button up. It appears after the score panel is
    // closed.
    EXPECT_FALSE(again->isVisible());
    d->scorePanel->onBtnClose(nullptr);
    t.h.advance(1.0);
    ASSERT_TRUE(again->isVisible());
    ASSERT_TRUE(again->isEnabled());
    t.h.sounds().clear();
    t.h.tap(worldPos(again));
    EXPECT_EQ(d->gameState, 1);
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(again->isEnabled());
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"start"});  // the button itself is silent
}

TEST(TableScene, NoSoundWhileTheSwitchIsOff) {
    TableFixture t;
    GameDesk* d = t.desk;
    t.h.sounds().clear();
    d->soundButton->soundOn = false;
    d->playSound("match");
    d->menuRulesGameBtnCallback(nullptr);
    // The sender makes no difference: the callback is silent with the desk as sender here, and
    // plays with a null sender once the switch is on.
    d->playSoundCallback(d, "kiss");
    EXPECT_TRUE(t.sounds().empty());
    d->soundButton->soundOn = true;
    d->playSound("match");
    d->playSoundCallback(nullptr, "kiss");
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"match", "kiss"}));
    const auto& e = t.h.sounds().entries().front();
    // A sound's name becomes a path: "match" is played from ogg/match.ogg, once, at normal pitch
    // and full gain, from the centre.
    EXPECT_EQ(e.file, "ogg/match.ogg");
    EXPECT_FALSE(e.loop);
    EXPECT_FLOAT_EQ(e.pitch, 1.0f);
    EXPECT_FLOAT_EQ(e.pan, 0.0f);
    EXPECT_FLOAT_EQ(e.gain, 1.0f);
    // The help button pressed while the switch was off is not made up for later: a muted sound is
    // dropped, not kept waiting.
    EXPECT_EQ(count(t.sounds(), "btn"), 0u);
}

TEST(TableScene, HelpButtonsShowTheirPanels) {
    TableFixture t;
    GameDesk* d = t.desk;
    t.h.sounds().clear();
    d->menuRulesBtnCallback(nullptr);
    t.h.advance(1.0);
    EXPECT_TRUE(d->titleHelpPanel->isVisible());
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"btn"});
}

// The title face can still be tapped while it turns away after the start button: its help must not
// stay open behind the playing face, where it would take the player's taps.
TEST(TableScene, TitleHelpTappedDuringTheFlipDoesNotStayOpen) {
    TableFixture t;
    GameDesk* d = t.desk;
    // The places of the two title buttons as checked on the tall screen. Fixed points are used
    // because the tap on help comes while the face is turning.
    const engine::Vec2 start(621, 1004), help(621, 604);
    t.h.tap(start);
    // Half of the 0.2 s in which the title face turns away, so it is still visible and takes the
    // tap.
    t.h.advance(0.1);
    t.h.tap(help);
    ASSERT_TRUE(t.waitForHumanTurn());
    EXPECT_FALSE(d->titleHelpPanel->isVisible());
    const std::size_t before = t.human()->hand.size();
    // A visible flag alone would not prove that taps get through, so a card is really played. If
    // the help panel took the tap, the hand would keep its size.
    t.tapCard(t.human()->hand.at(0));
    EXPECT_EQ(t.human()->hand.size(), before - 1) << "the human's tap reaches the hand";
}
