// The touch dispatcher: who is asked first (drawing order, not visibility), claims, swallowing, and
// listeners that go away.
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

// Probes are nodes whose listeners write "name.event" into one shared log, so comparing the log
// with a list checks both who was called and in what order. A test builds a small tree under the
// scene, sends touches through the harness and reads the log, clearing it between phases where old
// entries would get in the way. The expected order is the reverse of drawing: higher z first, then
// later siblings, with children at z 0 or more before their parent and those below 0 after it.
class TouchTest : public EngineTest {
protected:
    struct Probe {
        RefPtr<Node> node;
        RefPtr<EventListenerTouchOneByOne> listener;
    };
    // A node whose listener logs every call and claims when `claims` is set.
    Probe probe(Node* parent, const std::string& name, int z, bool claims, bool swallows) {
        // The probe holds its own references to node and listener, so a test can take the node out
        // of the tree and still use both.
        Probe p{Node::create(), EventListenerTouchOneByOne::create()};
        // Without a parent the node stays detached, yet its listener is registered all the same.
        if (parent) parent->addChild(p.node.get(), z);
        p.listener->setSwallowTouches(swallows);
        // Name and claim are copied into the call-back, so they outlive this call; the log is
        // reached through the fixture.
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
    // Sends a full touch with one move. harness.tap gives no moved entries, so tests that check
    // moves use this instead.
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
    // Only the order of nodes is reversed. Two listeners on one node keep their own order, so
    // high.second comes after high.began although it was added later.
    auto second = EventListenerTouchOneByOne::create();  // a node's listeners: in the order they were added
    second->onTouchBegan = [this](Touch*, Event*) { log.push_back("high.second"); return false; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(second.get(), high.node.get());
    harness.tap(Vec2(1, 1));
    // Drawing goes lowBack, low, lowChild, high, top; read backwards, that is the order here, with
    // the second listener of high put right after its first.
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "high.began", "high.second", "lowChild.began",
                                             "low.began", "lowBack.began"}));
}

TEST_F(TouchTest, AClaimingListenerGetsTheMovesAndTheEnd) {
    auto a = probe(scene.get(), "a", 0, true, false);
    auto b = probe(scene.get(), "b", 1, false, false);
    touch();
    // b is asked first but does not claim, so it hears nothing more of this touch. Being asked and
    // being followed are separate things.
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "a.moved", "a.ended"}));
}

TEST_F(TouchTest, ASwallowingClaimStopsTheTouchThereButANonSwallowingOneDoesNot) {
    auto under = probe(scene.get(), "under", 0, true, false);
    auto sharer = probe(scene.get(), "sharer", 1, true, false);
    auto swallower = probe(scene.get(), "swallower", 2, true, true);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"swallower.began", "swallower.moved", "swallower.ended"}));
    log.clear();
    // The flag is changed on a listener that is already registered, and the next touch must obey
    // it without a new registration.
    swallower.listener->setSwallowTouches(false);
    touch();
    // With nobody swallowing, all three claim. Each phase then runs through every claimer, in the
    // order they were asked, before the next phase starts.
    EXPECT_EQ(log, (std::vector<std::string>{"swallower.began", "sharer.began", "under.began", "swallower.moved",
                                             "sharer.moved", "under.moved", "swallower.ended", "sharer.ended",
                                             "under.ended"}));
}

TEST_F(TouchTest, ASwallowingListenerThatDoesNotClaimLetsTheTouchThrough) {
    auto under = probe(scene.get(), "under", 0, true, false);
    auto over = probe(scene.get(), "over", 1, false, true);
    harness.tap(Vec2(1, 1));
    // Swallowing counts only together with a claim: over returns false, so under is still asked,
    // and over gets no end.
    EXPECT_EQ(log, (std::vector<std::string>{"over.began", "under.began", "under.ended"}));
}

TEST_F(TouchTest, InvisibleNodesAreAskedDetachedOnesAndDisabledListenersAreNot) {
    auto hidden = probe(scene.get(), "hidden", 0, false, false);
    hidden.node->setVisible(false);
    auto parentHidden = Node::create();
    scene->addChild(parentHidden.get(), 1);
    parentHidden->setVisible(false);
    auto inHidden = probe(parentHidden.get(), "inHidden", 0, false, false);
    // This probe and the disabled one would claim and swallow, so asking either by mistake would
    // leave its own entry in the log.
    auto detached = probe(nullptr, "detached", 0, true, true);
    auto disabled = probe(scene.get(), "disabled", 2, true, true);
    disabled.listener->setEnabled(false);
    harness.tap(Vec2(1, 1));
    // The disabled node has z 2 and would come first, but is skipped. Then comes z 1, whose child
    // is asked although its parent is hidden, then z 0.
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
    // The node is still a child of box here; adding it elsewhere must move it, and the listener
    // must answer once, not once for each place.
    other->addChild(later.node.get());  // moved to another parent
    harness.tap(Vec2(1, 1));
    other->removeAllChildren();
    harness.tap(Vec2(1, 1));
    // Four taps give two entries: the first finds the node outside the scene, the second and third
    // find it under box and other, and the fourth comes after it was removed again.
    EXPECT_EQ(log, (std::vector<std::string>{"later.began", "later.began"}));
    auto again = probe(box.get(), "again", 0, false, false);
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log.back(), "again.began");
}

TEST_F(TouchTest, CancelAndListenersThatGoAway) {
    auto a = probe(scene.get(), "a", 0, true, false);
    auto b = probe(scene.get(), "b", 1, true, false);
    harness.touchBegan(Vec2(1, 1));
    // Both probes claimed without swallowing, so both must hear the cancel, in the order they were
    // asked, and the touch is then over.
    director()->getEventDispatcher()->cancelAllTouches();
    EXPECT_FALSE(director()->getEventDispatcher()->hasTouchInProgress());
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "b.cancelled", "a.cancelled"}));

    log.clear();
    harness.touchBegan(Vec2(1, 1));
    director()->getEventDispatcher()->removeEventListener(b.listener.get());
    harness.touchEnded(Vec2(1, 1));
    // b was removed between begin and end, so it gets neither an end nor a cancel, while a still
    // gets its end.
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began", "a.ended"}));

    // A destroyed node takes its listener with it, even mid-touch.
    log.clear();
    // Counted after b's listener has gone, so the difference below comes from a alone.
    std::size_t before = director()->getEventDispatcher()->listenerCount();
    harness.touchBegan(Vec2(1, 1));
    a.node->removeFromParent();
    // The scene's reference went in the line before and this drops the probe's, so the node is
    // destroyed here. The probe still holds the listener, which shows that the dispatcher lets go
    // of it because of the node.
    a.node.reset();
    EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), before - 1);
    harness.touchEnded(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
}

TEST_F(TouchTest, AListenerRemovedDuringTheBeganDispatchIsNotAsked) {
    auto low = probe(scene.get(), "low", 0, false, false);
    auto high = probe(scene.get(), "high", 1, false, false);
    // Replaces the call-back of a registered listener. It runs before low's turn in the same
    // dispatch, so the dispatcher must notice a removal while it is still going through its
    // listeners.
    high.listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("high.began");
        director()->getEventDispatcher()->removeEventListener(low.listener.get());
        return false;
    };
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"high.began"}));
}

// The order found for one touch is used again for the next ones only while nothing moved: every kind of
// change between two taps shows in the second.
TEST_F(TouchTest, EachChangeBetweenTapsShowsInTheNextTap) {
    auto* dispatcher = director()->getEventDispatcher();
    // At the start the scene holds a at z 0, b at 1 and box at 2 with c inside, so the first tap
    // asks c, b, a.
    auto a = probe(scene.get(), "a", 0, false, false);
    auto b = probe(scene.get(), "b", 1, false, false);
    auto box = Node::create();
    scene->addChild(box.get(), 2);
    auto c = probe(box.get(), "c", 0, false, false);
    // Filled by later steps but declared out here, so that the nodes and listeners stay held after
    // the step that makes them.
    Probe d, e;
    auto extra = EventListenerTouchOneByOne::create();
    extra->onTouchBegan = [this](Touch*, Event*) { log.push_back("a.extra"); return false; };
    auto other = Scene::create();
    auto x = probe(other.get(), "x", 0, false, false);
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> asked;
    };
    // The steps build on each other and must keep their order. For example, a at z 5 stays above b
    // from the third step on; box then moves under a at z -1, giving a, d, b, and at z 1 its child
    // d comes before a.
    const Step steps[] = {
        {"nothing", [] {}, {"c", "b", "a"}},
        {"nothing again", [] {}, {"c", "b", "a"}},
        {"z-order set", [&] { a.node->setLocalZOrder(5); }, {"a", "c", "b"}},
        {"reordered to the same z", [&] { scene->reorderChild(b.node.get(), 1); }, {"a", "c", "b"}},
        {"child added", [&] { d = probe(box.get(), "d", -1, false, false); }, {"a", "c", "d", "b"}},
        {"child removed", [&] { c.node->removeFromParent(); }, {"a", "d", "b"}},
        {"subtree moved", [&] { a.node->addChild(box.get(), -1); }, {"a", "d", "b"}},
        {"subtree moved above", [&] { a.node->reorderChild(box.get(), 1); }, {"d", "a", "b"}},
        {"listener added", [&] { dispatcher->addEventListenerWithSceneGraphPriority(extra.get(), a.node.get()); },
         {"d", "a", "a.extra", "b"}},
        {"listener removed", [&] { dispatcher->removeEventListener(a.listener.get()); }, {"d", "a.extra", "b"}},
        {"listener disabled", [&] { b.listener->setEnabled(false); }, {"d", "a.extra"}},
        {"listener enabled", [&] { b.listener->setEnabled(true); }, {"d", "a.extra", "b"}},
        {"children cleared", [&] { a.node->removeAllChildren(); }, {"a.extra", "b"}},
        {"node with a listener destroyed", [&] {
             // Both references to b are dropped before e is made. One listener goes and one comes,
             // so their number ends up the same and could not by itself reveal the change.
             b.node->removeFromParent();
             b.node.reset();
             e = probe(scene.get(), "e", -2, false, false);
         }, {"a.extra", "e"}},
    };
    // Returns the log as bare names and empties it, so each step is compared only with its own
    // tap.
    auto asked = [&] {
        std::vector<std::string> names;
        // Cuts the six characters of ".began", so "c.began" becomes "c". Other entries stay whole:
        // "a.extra" is expected as it is, and an unwanted "a.ended" would show up as a mismatch.
        for (auto& entry : log)
            names.push_back(entry.size() > 6 && entry.substr(entry.size() - 6) == ".began"
                                ? entry.substr(0, entry.size() - 6) : entry);
        log.clear();
        return names;
    };
    for (const Step& step : steps) {
        step.apply();
        harness.tap(Vec2(1, 1));
        EXPECT_EQ(asked(), step.asked) << "after: " << step.change;
    }
    // Another root: its own listeners only, and back.
    dispatcher->touchBegan(other.get(), 7, Vec2(1, 1));
    // The end names only the touch id, 7, which must match the begin on the other scene; left
    // open, that touch would still be in progress at the next tap.
    dispatcher->touchEnded(7, Vec2(1, 1));
    EXPECT_EQ(asked(), (std::vector<std::string>{"x"}));
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(asked(), (std::vector<std::string>{"a.extra", "e"}));
}

// Which listeners are enabled counts when the touch begins: one enabled by a call-back of that touch is
// asked from the next touch on.
TEST_F(TouchTest, AListenerEnabledDuringTheBeganDispatchIsAskedFromTheNextTouch) {
    auto low = probe(scene.get(), "low", 0, false, false);
    auto high = probe(scene.get(), "high", 1, false, false);
    low.listener->setEnabled(false);
    high.listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("high.began");
        // Low was disabled when this touch began, so enabling it now is too late for the first
        // tap. The second tap asks both, which makes three entries in all.
        low.listener->setEnabled(true);
        return false;
    };
    harness.tap(Vec2(1, 1));
    harness.tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"high.began", "high.began", "low.began"}));
}

TEST_F(TouchTest, TheTouchCarriesItsLocations) {
    // The probe has to claim, or no moves would reach it and the three points would keep their
    // initial values.
    auto a = probe(scene.get(), "a", 0, true, true);
    Vec2 start, prev, now;
    // Every move overwrites the points, so the checks see the last one: the previous location is
    // (3, 4) from the move before, while the start stays at (1, 2).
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
