// The computer's level on the table: the title face's level button (its place on screens of every
// shape, its taps, when it does not answer) and the "level" setting (read, stored, defaulted).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/TableFixture.h"
#include "game/table/SceneQueries.h"
#include "panels/HelpPanel.h"

using namespace engine;
using namespace scene_queries;

namespace {

// A node's box on the screen (its content size, scaled, around its anchor).
Rect screenBox(Node* n) {
    Vec2 p = worldPos(n);
    Size s = n->getContentSize();
    float w = s.width * n->getScaleX(), h = s.height * n->getScaleY();
    Vec2 a = n->getAnchorPoint();
    return Rect(p.x - a.x * w, p.y - a.y * h, w, h);
}

bool overlap(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

std::string writeSettings(const std::string& text) {
    std::string folder = headless::Harness::makeTempFolder("gostop-level-");
    std::ofstream(folder + "/settings.json") << text;
    return folder;
}

struct Folder {
    std::string path;
    ~Folder() { headless::Harness::removeFolder(path); }
};

}  // namespace

// On every screen shape the button sits at (W/2, H/2 − 300·scale), at most 480 × 120 design units,
// covering neither button nor the title; on three-row screens it keeps clear of every decoration, on
// two-row screens of the upper ones (the lower ones may be touched there, as the rules button does).
TEST(TableLevel, TitleButtonPlaceOnEveryScreenShape) {
    for (Size frame : {Size(1242, 2208), Size(1536, 2048), Size(720, 1280), Size(1080, 2400), Size(1440, 2960),
                       Size(768, 1024), Size(1242, 1800), Size(600, 1000)}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        TableFixture t(frame);
        GameDesk* d = t.desk;
        float s = frame.width / 1242;
        Menu* menu = menuOf(d->menuLayer);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getChildren().size(), 3u);
        MenuItemImage* button = itemOf(menu, "level_classic_off.png");
        ASSERT_EQ(button, d->levelButton);
        EXPECT_EQ(menu->getChildren()[2].get(), button) << "added after the start and rules buttons";
        Vec2 at = worldPos(button);
        EXPECT_NEAR(at.x, frame.width / 2, 0.01f);
        EXPECT_NEAR(at.y, frame.height / 2 - 300 * s, 0.01f);
        Rect box = screenBox(button);
        EXPECT_LE(box.size.width, 480 * s + 0.01f);
        EXPECT_LE(box.size.height, 120 * s + 0.01f);
        EXPECT_FALSE(overlap(box, screenBox(itemOf(menu, "start_btn_off.png"))));
        EXPECT_FALSE(overlap(box, screenBox(itemOf(menu, "help_btn_off.png"))));
        EXPECT_FALSE(overlap(box, screenBox(spriteOf(d->menuLayer, "title.png"))));
        for (const char* upper : {"back_moon.png", "back_bird.png"})
            EXPECT_FALSE(overlap(box, screenBox(spriteOf(d->menuLayer, upper)))) << upper;
        if (!d->twoRowDesk) {
            for (const char* lower : {"back_flower.png", "back_light.png"})
                EXPECT_FALSE(overlap(box, screenBox(spriteOf(d->menuLayer, lower)))) << lower;
        }
    }
}

// A tap switches the level, stores it and shows it; a second tap switches back.
TEST(TableLevel, TapSwitchesStoresAndShows) {
    for (Size frame : {Size(1242, 2208), Size(1536, 2048)}) {
        TableFixture t(frame);
        GameDesk* d = t.desk;
        Vec2 at = worldPos(d->levelButton);
        EXPECT_EQ(d->level, ComputerLevel::Classic);
        EXPECT_FALSE(t.app.getSettings()->hasKey("level")) << "nothing is stored before the player chooses";
        t.h.sounds().clear();
        t.h.tap(at);
        EXPECT_EQ(d->level, ComputerLevel::Strong);
        EXPECT_EQ(t.app.getSettings()->getIntegerForKey("level", -1), 1);
        EXPECT_EQ(d->levelButton->getNormalImage()->getTexture()->getName(), "level_strong_off.png");
        EXPECT_EQ(d->levelButton->getSelectedImage()->getTexture()->getName(), "level_strong_on.png");
        EXPECT_EQ(t.sounds(), std::vector<std::string>{"btn"});
        t.h.tap(at);
        EXPECT_EQ(d->level, ComputerLevel::Classic);
        EXPECT_EQ(t.app.getSettings()->getIntegerForKey("level", -1), 0);
        EXPECT_EQ(d->levelButton->getNormalImage()->getTexture()->getName(), "level_classic_off.png");
    }
}

TEST(TableLevel, NoTapWhileTheHelpIsUpOrAfterStart) {
    TableFixture t;
    GameDesk* d = t.desk;
    Vec2 at = worldPos(d->levelButton);
    d->menuRulesBtnCallback(nullptr);
    t.h.advance(1.0);
    ASSERT_TRUE(d->titleHelpPanel->isVisible());
    t.h.tap(at);
    EXPECT_EQ(d->level, ComputerLevel::Classic);
    d->titleHelpPanel->unshow();
    t.h.advance(1.0);

    t.h.tap(Vec2(621, 1004));  // start
    t.h.advance(0.05);
    t.h.tap(at);  // the title face is still turning away
    EXPECT_EQ(d->level, ComputerLevel::Classic);
    EXPECT_FALSE(t.app.getSettings()->hasKey("level"));
}

// The button's pictures follow the interface language.
TEST(TableLevel, PicturesInTheInterfaceLanguage) {
    TableFixture t(Size(1242, 2208), 1, LanguageType::JAPANESE);
    EXPECT_EQ(t.desk->levelButton->getNormalImage()->getTexture()->getName(), "level_classic_off_jp.png");
    t.desk->setLevel(ComputerLevel::Strong);
    EXPECT_EQ(t.desk->levelButton->getNormalImage()->getTexture()->getName(), "level_strong_off_jp.png");
    EXPECT_EQ(t.desk->levelButton->getSelectedImage()->getTexture()->getName(), "level_strong_on_jp.png");
}

// The stored value: 1 is strong; missing, any other number or a value of the wrong type is classic.
TEST(TableLevel, TheStoredLevelIsReadAndDefaulted) {
    struct Case {
        const char* file;
        ComputerLevel want;
    };
    for (Case c : {Case{"{\"level\": 1}", ComputerLevel::Strong}, Case{"{\"level\": 0}", ComputerLevel::Classic},
                   Case{"{}", ComputerLevel::Classic}, Case{"{\"level\": 7}", ComputerLevel::Classic},
                   Case{"{\"level\": -1}", ComputerLevel::Classic}, Case{"{\"level\": \"strong\"}", ComputerLevel::Classic},
                   Case{"{\"level\": 1.5}", ComputerLevel::Classic}, Case{"not json", ComputerLevel::Classic}}) {
        SCOPED_TRACE(c.file);
        Folder folder{writeSettings(c.file)};
        TableFixture t(Size(1242, 2208), 1, LanguageType::ENGLISH, folder.path);
        EXPECT_EQ(t.desk->level, c.want);
        EXPECT_EQ(t.desk->levelButton->getNormalImage()->getTexture()->getName(),
                  std::string("level_") + levelName(c.want) + "_off.png");
    }
}

// The choice is kept from launch to launch; a level given for a launch is stored as the button stores it.
TEST(TableLevel, TheChoiceIsKeptAcrossLaunches) {
    Folder folder{headless::Harness::makeTempFolder("gostop-level-")};
    {
        TableFixture t(Size(1242, 2208), 1, LanguageType::ENGLISH, folder.path);
        t.h.tap(worldPos(t.desk->levelButton));
    }
    {
        TableFixture t(Size(1242, 2208), 1, LanguageType::ENGLISH, folder.path);
        EXPECT_EQ(t.desk->level, ComputerLevel::Strong);
    }
    {
        GameApp app;
        headless::Harness h(app, Size(1242, 2208), {}, folder.path);
        app.levelChoice = ComputerLevel::Classic;
        h.launch();
        h.advance(1.1);
        ASSERT_NE(GameApp::desk(), nullptr);
        EXPECT_EQ(GameApp::desk()->level, ComputerLevel::Classic);
        EXPECT_EQ(app.getSettings()->getIntegerForKey("level", -1), 0);
    }
    {
        TableFixture t(Size(1242, 2208), 1, LanguageType::ENGLISH, folder.path);
        EXPECT_EQ(t.desk->level, ComputerLevel::Classic);
    }
}
