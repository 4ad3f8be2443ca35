// Menus of image buttons: the touch rule (claim only on a visible, enabled item of a visible menu; fire
// only when released on the item that is selected), pictures shown while pressed and disabled.
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

// The menu sits at the screen centre (621, 1104); item a at (-200, 0), b at (200, 0) from it.
constexpr Vec2 onA{421, 1104}, onB{821, 1104}, offAll{621, 1104};

// The base fixture has already launched the application and started the scene, so the menu joins a
// running scene and can take touches at once.
class MenuTest : public EngineTest {
protected:
    MenuTest() {
        // The pictures have to exist before the items are created, since the items take their 100
        // by 60 size from them.
        png("btn.png", 100, 60);
        png("btn_down.png", 100, 60);
        png("btn_off.png", 100, 60);
        a = MenuItemImage::create("btn.png", "btn_down.png", "btn_off.png", [this](Ref*) { fired.push_back("a"); });
        // This item gets no disabled picture, so both forms of create are in use.
        b = MenuItemImage::create("btn.png", "btn_down.png", [this](Ref*) { fired.push_back("b"); });
        a->setPosition(-200, 0);
        b->setPosition(200, 0);
        menu = Menu::create(a.get(), b.get());
        scene->addChild(menu.get());
    }
    RefPtr<MenuItemImage> a, b;
    RefPtr<Menu> menu;
    // The items' call-backs add their names here, so it shows which fired, how often and in what
    // order.
    std::vector<std::string> fired;
};

struct Gesture {
    const char* name;
    // Needs at least two points, as the first and the last are always used for the press and the
    // release.
    std::vector<Vec2> path;  // began, moves…, ended
    std::vector<std::string> fires;
};

class MenuGesture : public MenuTest, public ::testing::WithParamInterface<Gesture> {};

// At the centre line, item a spans x from 371 to 471 and b from 771 to 871, so offAll at 621
// misses both. A touch that began on an item may end on the other one and fire it, but a touch
// that began beside them is not claimed and its later moves count for nothing.
TEST_P(MenuGesture, FiresOnlyWhenReleasedOnTheSelectedItem) {
    const auto& path = GetParam().path;
    harness.touchBegan(path.front());
    // Only the inner points are moves: a path of two points has none, a path of four has two.
    for (std::size_t i = 1; i + 1 < path.size(); ++i) harness.touchMoved(path[i]);
    harness.touchEnded(path.back());
    EXPECT_EQ(fired, GetParam().fires);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, MenuGesture,
    ::testing::Values(Gesture{"tap", {onA, onA}, {"a"}},
                      Gesture{"slideOffAndRelease", {onA, offAll, offAll}, {}},
                      Gesture{"slideOffAndBack", {onA, offAll, onA, onA}, {"a"}},
                      Gesture{"slideToOtherItem", {onA, onB, onB}, {"b"}},
                      Gesture{"beginOffItems", {offAll, onA, onA}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ShowsThePressedPictureWhileTheFingerIsOnTheItem) {
    harness.touchBegan(onA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    harness.touchMoved(offAll);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    // Cancelling ends the touch without a release, so nothing may fire.
    harness.touchCancelled(offAll);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, DisabledItemsAndHiddenMenusDoNotClaim) {
    int below = 0;
    auto under = Node::create();
    // The order of -1 puts this node below the menu, so its listener gets only the touches the
    // menu let pass.
    scene->addChild(under.get(), -1);
    auto l = EventListenerTouchOneByOne::create();
    // Returning false counts the touch without claiming it.
    l->onTouchBegan = [&](Touch*, Event*) { ++below; return false; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l.get(), under.get());

    a->setEnabled(false);
    EXPECT_TRUE(a->getDisabledImage()->isVisible());
    harness.tap(onA);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(below, 1) << "a touch the menu does not claim goes on";

    a->setEnabled(true);
    harness.tap(onA);
    EXPECT_EQ(below, 1) << "the menu swallows what it claims";

    auto holder = Node::create();
    scene->addChild(holder.get());
    RefPtr<Menu> keep = menu;
    // Moving the menu under a holder lets the test hide an ancestor while the menu's own visible
    // flag stays true.
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu.get());
    holder->setVisible(false);
    harness.tap(onA);
    EXPECT_EQ(below, 2) << "an ancestor is hidden";
    holder->setVisible(true);
    b->setVisible(false);
    harness.tap(onB);
    menu->setEnabled(false);
    harness.tap(onA);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    // Two more touches went through: one on the hidden item b and one on the disabled menu.
    EXPECT_EQ(below, 4);
}

// The enabled state matters at the release too, not just when the touch is claimed.
TEST_F(MenuTest, ADisabledItemFiresNothingEvenIfDisabledWhilePressed) {
    harness.touchBegan(onA);
    a->setEnabled(false);
    harness.touchEnded(onA);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    // The call-back drops the fixture's references while the menu is still handling the touch. It
    // goes on using its captured pointer after a is released, so the item has to stay alive until
    // the call-back returns.
    a->setCallback([this](Ref*) {
        fired.push_back("a");
        menu->removeFromParent();
        menu.reset();
        a.reset();
        b.reset();
    });
    harness.tap(onA);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, HandlersCanBeDrivenByHand) {
    menu->setVisible(true);
    // Calling the handlers directly bypasses the dispatcher; the touch is given in world
    // coordinates and the event may be null here.
    Touch t(0, onB);
    EXPECT_TRUE(menu->onTouchBegan(&t, nullptr));
    EXPECT_EQ(menu->getSelectedItem(), b.get());
    menu->onTouchEnded(&t, nullptr);
    EXPECT_EQ(fired, std::vector<std::string>{"b"});
    // The item is centred on its position (200, 0), so its corner is at 200 - 50 and 0 - 30.
    EXPECT_EQ(b->rect(), Rect(150, -30, 100, 60)) << "in the menu's space";
}

}  // namespace
}  // namespace enginetest
