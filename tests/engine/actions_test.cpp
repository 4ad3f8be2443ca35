// Actions on nodes: timing and exact landing whatever the step size, overshoot hand-over, composites,
// repeats, stopping, and the property actions' end values.
#include <cmath>
#include <vector>

#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

class ActionsTest : public EngineTest {
protected:
    // Advances `total` seconds in steps of `step` (the last one shortened).
    void run(double total, double step) {
        double done = 0;
        // The small tolerance ends the loop when rounding leaves the sum just under the total,
        // which would otherwise add a tick of almost no length. With a total of 0.74 and a step of
        // 0.07 it makes ten full ticks and one of 0.04.
        while (done < total - 1e-12) {
            double s = std::min(step, total - done);
            harness.tick(s);
            done += s;
        }
    }
    // The scene keeps a reference beside the returned one, so a test may drop its own and the node
    // lives on until it is removed from its parent.
    RefPtr<Node> addNode() {
        auto n = Node::create();
        scene->addChild(n.get());
        return n;
    }
};

// The name becomes the suffix of the test's name, where googletest accepts only letters, digits
// and underscores and needs each one to be unique.
struct StepCase {
    const char* name;
    double step;
};

class SequenceTiming : public ActionsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SequenceTiming, MoveDelayCallbackFiresOnTimeAndLandsExactly) {
    auto node = addNode();
    std::vector<double> firedAt;
    Vec2 positionAtCallback;
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(100, 40)), DelayTime::create(0.25f),
                                     CallFunc::create([&] {
                                         firedAt.push_back(scheduler()->getTime());
                                         positionAtCallback = node->getPosition();
                                     })));
    // Stops just short of 0.5 + 0.25 = 0.75, the moment the callback is due.
    run(0.74, GetParam().step);
    EXPECT_TRUE(firedAt.empty()) << "fired before its time";
    // Goes on from 0.74 to 10.74. With the "large" step this is a single tick that crosses the end
    // of the delay, so the callback has to be run part way through a tick.
    run(10, GetParam().step);
    ASSERT_EQ(firedAt.size(), 1u);
    // The clock read inside the callback must show the moment it was due, not the end of the tick
    // that reached it, which is 10.74 for the largest step.
    EXPECT_NEAR(firedAt[0], 0.75, 1e-5);
    EXPECT_EQ(positionAtCallback, Vec2(100, 40));
    EXPECT_EQ(node->getPosition(), Vec2(100, 40));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(StepSizes, SequenceTiming,
                         ::testing::Values(StepCase{"frames", 1.0 / 60}, StepCase{"fine", 0.001},
                                           StepCase{"odd", 0.07}, StepCase{"large", 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, OvershootCarriesIntoTheNextStep) {
    auto node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(10, 0))));
    // The first move ends at 0.1 with 10 points covered. The 0.05 left over is half of the second
    // move, which adds 5 and gives 15.
    harness.tick(0.15);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    harness.tick(0.05);
    EXPECT_EQ(node->getPosition(), Vec2(20, 0));
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestPart) {
    auto node = addNode();
    double endedAt = -1;
    node->runAction(Sequence::create(Spawn::create(MoveTo::create(0.2f, Vec2(5, 5)), FadeOut::create(0.4f)),
                                     CallFunc::create([&] { endedAt = scheduler()->getTime(); })));
    // At 0.3 the move of 0.2 is over but the fade of 0.4 is not, so the sequence must still be
    // waiting before its callback.
    harness.tick(0.3);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_GT(node->getOpacity(), 0);
    harness.tick(1.0);
    EXPECT_NEAR(endedAt, 0.4, 1e-5);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, RepeatRunsItsActionNTimesAlsoInOneStep) {
    auto node = addNode();
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })), 3));
    // One tick of 5 spans all three rounds of 0.1. Each round moves on from where the one before
    // ended, so the offsets add up to 30, and the count must stop at three although time is left.
    harness.tick(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

TEST_F(ActionsTest, RepeatForeverRunsUntilStopped) {
    auto node = addNode();
    int blinks = 0;
    Action* blink = node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++blinks; }))));
    // 1.05 lies midway between the tenth round, due at 1.0, and the eleventh at 1.1, so rounding
    // of the 0.1 delay cannot change the count.
    harness.tick(1.05);
    EXPECT_EQ(blinks, 10);
    EXPECT_EQ(scheduler()->pendingCount(), 1u);
    EXPECT_EQ(scheduler()->pendingFiniteCount(), 0u) << "an endless repeat is not work in progress";
    // The pointer that runAction returned is the handle for stopping this one action. Stopping it
    // must also take its entry out of the scheduler, as the pending count of zero below shows.
    node->stopAction(blink);
    harness.advance(1);
    EXPECT_EQ(blinks, 10);
    EXPECT_EQ(scheduler()->pendingCount(), 0u);
}

TEST_F(ActionsTest, StoppingAllActionsCancelsPendingCallbacks) {
    auto node = addNode();
    int fired = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })));
    node->runAction(MoveTo::create(1, Vec2(50, 0)));
    harness.advance(0.25);
    node->stopAllActions();
    // A quarter of the way through the move. Stopping must leave the node here, neither sent back
    // nor jumped to the target, even after both actions' end times have passed.
    Vec2 stoppedAt = node->getPosition();
    harness.advance(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemovingANodeCancelsItsAndItsChildrensCallbacksAndTimers) {
    auto parent = addNode();
    auto child = Node::create();
    parent->addChild(child.get());
    int fired = 0;
    parent->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })));
    child->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })));
    child->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    // Both local references still keep the nodes alive, so what cancels the two actions and the
    // timer is leaving the scene, not being destroyed. The child is reached through its parent.
    parent->removeFromParent();
    harness.advance(1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(scheduler()->pendingCount(), 0u);
}

TEST_F(ActionsTest, DestroyingANodeCancelsItsCallbacks) {
    int fired = 0;
    {
        // This node never joins a scene, and the local reference is its only owner, so the closing
        // brace destroys it with its action still pending.
        auto node = Node::create();
        node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })));
        EXPECT_EQ(scheduler()->pendingCount(), 1u);
    }
    EXPECT_EQ(scheduler()->pendingCount(), 0u);
    harness.advance(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(ActionsTest, ACallbackThatStopsItsNodeKeepsLaterCallbacksAtTheSameMomentFromFiring) {
    auto node = addNode();
    std::vector<int> fired;
    // Both sequences fall due at 0.5 within the same tick, and the first one started fires first.
    // Gathering everything due and then calling it all would wrongly run the second.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         fired.push_back(1);
                                         node->stopAllActions();
                                     })));
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { fired.push_back(2); })));
    harness.tick(2);
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(ActionsTest, ACallbackThatRemovesItsOwnNodeIsSafe) {
    auto node = addNode();
    int after = 0;
    // The callback captures a plain pointer because a counted reference held by the action would
    // be one more owner, and removal would then not release the node.
    Node* raw = node.get();
    node->runAction(Sequence::create(CallFunc::create([raw] { raw->removeFromParent(); }),
                                     CallFunc::create([&] { ++after; })));
    node.reset();  // the scene holds the last reference
    // Neither callback takes any time, so both are due in this tick. The first destroys the node
    // that is running the sequence, and the second must then not be called.
    harness.tick(1.0 / 60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, ActionsStartedInACallbackStartAtThatMoment) {
    auto node = addNode();
    double innerAt = -1;
    node->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] {
                                         node->runAction(Sequence::create(
                                             DelayTime::create(0.2f),
                                             CallFunc::create([&] { innerAt = scheduler()->getTime(); })));
                                     })));
    // The inner delay counts from 0.3, when the outer callback fires, and so ends at 0.5 within
    // this same tick. Counted from the end of the tick it would end at 1.2.
    harness.tick(1);
    EXPECT_NEAR(innerAt, 0.5, 1e-5);
}

TEST_F(ActionsTest, CallFuncNReceivesItsNode) {
    auto node = addNode();
    Node* got = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { got = n; }));
    // The action has no duration, so a tick of zero length is enough for it.
    harness.tick(0);
    EXPECT_EQ(got, node.get());
}

TEST_F(ActionsTest, PropertyActionsLandOnTheirTargets) {
    auto node = addNode();
    node->setScale(2);
    node->setOpacity(100);
    // ScaleBy multiplies the current scale, 2 × 1.5 = 3, while ScaleTo further down sets its end
    // values whatever the scale was before.
    node->runAction(ScaleBy::create(0.2f, 1.5f));
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    node->runAction(ScaleTo::create(0.2f, 0.5f, 0.25f));
    node->runAction(FadeIn::create(0.2f));
    harness.advance(0.1);
    EXPECT_GT(node->getOpacity(), 100);
    EXPECT_LT(node->getOpacity(), 255);
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.25f);
    EXPECT_EQ(node->getOpacity(), 255);
    // Visibility and opacity are separate: the fade still runs to its end on a node that is
    // already hidden.
    node->runAction(Sequence::create(Hide::create(), FadeOut::create(0.1f)));
    harness.advance(0.5);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionsTest, OrbitCameraSquashesTheNodeAcross) {
    auto sprite = Sprite::create(png("card.png", 100, 160));
    scene->addChild(sprite.get());
    sprite->setPosition(500, 500);
    // The fourth argument is the starting angle and the fifth the turn added to it, so half the
    // time gives 45 degrees and a width of about 70.7 out of 100.
    sprite->runAction(OrbitCamera::create(0.2f, 1, 0, 0, 90, 0, 0));
    harness.tick(0.1);
    EXPECT_NEAR(sprite->getOrbitSquash(), std::cos(45 * M_PI / 180), 1e-4);
    EXPECT_NEAR(sprite->getBoundingBox().size.width, 100 * std::cos(45 * M_PI / 180), 1e-2);
    harness.tick(0.1);
    EXPECT_FLOAT_EQ(sprite->getOrbitAngle(), 90);
    EXPECT_NEAR(sprite->getOrbitSquash(), 0, 1e-6) << "edge-on at 90 degrees";
    // The squash is about the anchor: the picture collapses onto the node's position.
    const DrawList& list = harness.render();
    ASSERT_EQ(list.size(), 1u);
    for (const Vec2& c : list.commands()[0].corners) EXPECT_NEAR(c.x, 500, 1e-3);
    sprite->runAction(OrbitCamera::create(0.2f, 1, 0, 270, 90, 0, 0));
    harness.advance(1);
    EXPECT_NEAR(sprite->getOrbitSquash(), 1, 1e-5) << "face-on again at 360 degrees";
}

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelayAndEndsOnTheLast) {
    std::string sheet = png("sheet.png", 300, 100);
    std::vector<RefPtr<SpriteFrame>> frames;
    // These pointers own nothing. The vector above keeps the frames alive while the animation is
    // built from them.
    std::vector<SpriteFrame*> raw;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(SpriteFrame::create(sheet, Rect(float(i * 100), 0, 100, 100)));
        raw.push_back(frames.back().get());
    }
    auto anim = Animation::createWithSpriteFrames(raw, 0.1f);
    auto sprite = Sprite::create();
    scene->addChild(sprite.get());
    sprite->runAction(Animate::create(anim.get()));
    // The three ticks end at 0.05, 0.15 and 0.25, the middle of each frame's 0.1, where rounding
    // cannot pick a neighbouring frame.
    harness.tick(0.05);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 0);
    harness.tick(0.1);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 100);
    harness.tick(0.1);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 200);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 100));

    auto other = Sprite::create();
    scene->addChild(other.get());
    // A second sprite plays the same animation object from its own start. One tick far past its
    // 0.3 seconds must leave the last frame showing.
    other->runAction(Animate::create(anim.get()));
    harness.tick(5);
    EXPECT_EQ(other->getTextureRect().origin.x, 200);
    EXPECT_EQ(other->getTexture()->getPixelsWide(), 300);
}

TEST_F(ActionsTest, CloneRunsTheSameStepsOnAnotherNode) {
    auto a = addNode(), b = addNode();
    auto move = Sequence::create(MoveBy::create(0.1f, Vec2(0, 10)), MoveBy::create(0.1f, Vec2(10, 0)));
    a->runAction(move);
    // The original is already running on the first node, so the second needs a copy with progress
    // of its own.
    b->runAction(move->clone());
    harness.advance(1);
    EXPECT_EQ(a->getPosition(), Vec2(10, 10));
    EXPECT_EQ(b->getPosition(), Vec2(10, 10));
}

}  // namespace
}  // namespace enginetest
