// The touch dispatcher: who is asked first (drawing order, not visibility), claims, swallowing, and
// listeners that go away.
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace enginetest {
namespace {

class TouchTest : public EngineTest {
protected:
    struct Probe {
        RefPtr<Node> node;
        RefPtr<EventListenerTouchOneByOne> listener;
    };
    // A node whose listener logs every call and claims when `claims` is set.
    Probe probe(Node* parent, const std::string& name, int z, bool claims, bool swallows) {
        Probe p{Node::create(), EventListenerTouchOneByOne::create()};
        if (parent) parent->addChild(p.node.get(), z);
        p.listener->setSwallowTouches(swallows);
        p.listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ".began");
            return claims;
        };
        p.listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        p.listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        p.listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(p.listener.get(), p.node.get());
        return p;
    }
    void touch() {
        harness.touchBegan(Vec2(10, 10));
        harness.touchMoved(Vec2(20, 20));
        harness.touchEnded(Vec2(20, 20));
    }
    std::vector<std::string> log;
};

TEST_F(TouchTest, TheNodeDrawnLaterIsAskedFirst) {
    auto low = probe(scene.get(), "low", 0, false, false);
    auto high = probe(scene.get(), "high", 0, false, false);  // same z, arrived later
    auto top = probe(scene.get(), "top", 5, false, false);     // arrived first but drawn above
    top.node->setLocalZOrder(5);
    auto inner = probe(low.node.get(), "lowChild", 0, false, false);    // drawn after its parent
    auto behind = probe(low.node.get(), "lowBack", -1, false, false);   // drawn before its parent
    auto second = EventListenerTouchOneByOne::create();  // a node's listeners: in the order they were added
    second->onTouchBegan = [this](Touch*, Event*) { log.push_back("high.second"); return false; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(second.get(), high.node.get());
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "high.began", "high.second", "lowChild.began",
                                             "low.began", "lowBack.began"}));
}

TEST_F(TouchTest, AClaimingListenerGetsTheMovesAndTheEnd) {
    auto a = probe(scene.get(), "a", 0, true, false);
    auto b = probe(scene.get(), "b", 1, false, false);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "a.moved", "a.ended"}));
}

TEST_F(TouchTest, ASwallowingClaimStopsTheTouchThereButANonSwallowingOneDoesNot) {
    auto under = probe(scene.get(), "under", 0, true, false);
    auto sharer = probe(scene.get(), "sharer", 1, true, false);
    auto swallower = probe(scene.get(), "swallower", 2, true, true);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"swallower.began", "swallower.moved", "swallower.ended"}));
    log.clear();
    swallower.listener->setSwallowTouches(false);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"swallower.began", "sharer.began", "under.began", "swallower.moved",
                                             "sharer.moved", "under.moved", "swallower.ended", "sharer.ended",
                                             "under.ended"}));
}

TEST_F(TouchTest, ASwallowingListenerThatDoesNotClaimLetsTheTouchThrough) {
    auto under = probe(scene.get(), "under", 0, true, false);
    auto over = probe(scene.get(), "over", 1, false, true);
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"over.began", "under.began", "under.ended"}));
}

TEST_F(TouchTest, InvisibleNodesAreAskedDetachedOnesAndDisabledListenersAreNot) {
    auto hidden = probe(scene.get(), "hidden", 0, false, false);
    hidden.node->setVisible(false);
    auto parentHidden = Node::create();
    scene->addChild(parentHidden.get(), 1);
    parentHidden->setVisible(false);
    auto inHidden = probe(parentHidden.get(), "inHidden", 0, false, false);
    auto detached = probe(nullptr, "detached", 0, true, true);
    auto disabled = probe(scene.get(), "disabled", 2, true, true);
    disabled.listener->setEnabled(false);
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"inHidden.began", "hidden.began"}));
}

TEST_F(TouchTest, AListenerFollowsItsNodeAroundTheTree) {
    auto later = probe(nullptr, "later", 0, false, false);  // registered before it is attached
    auto box = Node::create(), other = Node::create();
    box->addChild(later.node.get());
    harness.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    scene->addChild(box.get());
    scene->addChild(other.get());
    harness.tap(Vec2(1, 1));
    other->addChild(later.node.get());  // moved to another parent
    harness.tap(Vec2(1, 1));
    other->removeAllChildren();
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"later.began", "later.began"}));
    auto again = probe(box.get(), "again", 0, false, false);
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log.back(), "again.began");
}

TEST_F(TouchTest, CancelAndListenersThatGoAway) {
    auto a = probe(scene.get(), "a", 0, true, false);
    auto b = probe(scene.get(), "b", 1, true, false);
    harness.touchBegan(Vec2(1, 1));
    director()->getEventDispatcher()->cancelAllTouches();
    EXPECT_FALSE(director()->getEventDispatcher()->hasTouchInProgress());
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "b.cancelled", "a.cancelled"}));

    log.clear();
    harness.touchBegan(Vec2(1, 1));
    director()->getEventDispatcher()->removeEventListener(b.listener.get());
    harness.touchEnded(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "a.ended"}));

    // A destroyed node takes its listener with it, even mid-touch.
    log.clear();
    std::size_t before = director()->getEventDispatcher()->listenerCount();
    harness.touchBegan(Vec2(1, 1));
    a.node->removeFromParent();
    a.node.reset();
    EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), before - 1);
    harness.touchEnded(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
}

TEST_F(TouchTest, AListenerRemovedDuringTheBeganDispatchIsNotAsked) {
    auto low = probe(scene.get(), "low", 0, false, false);
    auto high = probe(scene.get(), "high", 1, false, false);
    high.listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("high.began");
        director()->getEventDispatcher()->removeEventListener(low.listener.get());
        return false;
    };
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"high.began"}));
}

TEST_F(TouchTest, TheTouchCarriesItsLocations) {
    auto a = probe(scene.get(), "a", 0, true, true);
    Vec2 start, prev, now;
    a.listener->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        now = t->getLocation();
    };
    harness.touchBegan(Vec2(1, 2));
    harness.touchMoved(Vec2(3, 4));
    harness.touchMoved(Vec2(5, 7));
    harness.touchEnded(Vec2(5, 7));
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(prev, Vec2(3, 4));
    EXPECT_EQ(now, Vec2(5, 7));
}

}  // namespace
}  // namespace enginetest
