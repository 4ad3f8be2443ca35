// The scheduler's event order: virtual-time order whatever the step, ties in start order, timers and
// actions on one time line, and the pending counts the fast mode relies on.
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

// Drives the engine's scheduler on a virtual clock and checks when and in what order callbacks
// fire. The tests start actions and timers on nodes, move time with the harness, then compare a
// log, counters or the scheduler's own answers with values worked out by hand. Expected order
// depends on the order of the start calls, so moving these lines changes the result. The later
// part runs one set of actions twice, through engine classes and through plain subclasses, and
// requires equal state after each step.
class SchedulerTest : public EngineTest {
protected:
    std::vector<std::string> log;
    // Logs the name once the delay has run out. The name is captured by value because the callback
    // runs long after this call has returned.
    void at(Node* n, float delay, std::string name) {
        n->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, name] { log.push_back(name); })));
    }
};

class EventOrder : public SchedulerTest, public ::testing::WithParamInterface<double> {};

TEST_P(EventOrder, CallbacksFireInVirtualTimeOrderTiesInStartOrder) {
    auto a = Node::create(), b = Node::create();
    at(a.get(), 0.3f, "a@0.3");
    at(b.get(), 0.1f, "b@0.1");
    b->scheduleOnce([this](float) { log.push_back("timer@0.2"); }, 0.2f, "t");
    at(b.get(), 0.3f, "b@0.3");  // same moment as a@0.3, started later
    // Due at 0.3 like the two actions, but started last, so it must be logged last although it is
    // a timer and not an action.
    a->scheduleOnce([this](float) { log.push_back("timer@0.3"); }, 0.3f, "t");
    double step = GetParam();
    // Steps until at least 0.5 has passed, beyond the last event at 0.3. A step of 1.0 gives a
    // single tick holding all five events, so the order cannot come from the frames; 0.0005 puts
    // different moments in different ticks.
    for (double t = 0; t < 0.5; t += step) harness.tick(step);
    EXPECT_EQ(log, (std::vector<std::string>{"b@0.1", "timer@0.2", "a@0.3", "b@0.3", "timer@0.3"}));
}

INSTANTIATE_TEST_SUITE_P(StepSizes, EventOrder, ::testing::Values(1.0 / 60, 0.0005, 0.25, 1.0));

TEST_F(SchedulerTest, ATimerWithTheSameKeyReplacesTheOldOne) {
    auto n = Node::create();
    int first = 0, second = 0;
    n->scheduleOnce([&](float) { ++first; }, 0.2f, "k");
    n->scheduleOnce([&](float) { ++second; }, 0.4f, "k");
    harness.advance(0.3);
    // At 0.3 the first timer would have fired at 0.2 had it survived, and the second is not due
    // until 0.4.
    EXPECT_EQ(first + second, 0);
    harness.advance(0.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    n->scheduleOnce([&](float) { ++first; }, 0.1f, "gone");
    n->unschedule("gone");
    harness.advance(1);
    EXPECT_EQ(first, 0);
}

TEST_F(SchedulerTest, TimeToNextEventAndPendingCounts) {
    auto n = Node::create();
    // A negative time means that nothing is pending, so callers must test the sign before using it
    // as a step.
    EXPECT_LT(scheduler()->timeToNextEvent(), 0);
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {}))));
    n->runAction(MoveTo::create(0.25f, Vec2(1, 1)));
    n->scheduleOnce([](float) {}, 0.125f, "x");
    EXPECT_EQ(scheduler()->pendingCount(), 3u);
    // The endless repeat counts as pending but not as finite; the move and the timer make up the
    // two.
    EXPECT_EQ(scheduler()->pendingFiniteCount(), 2u);
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.125, 1e-6);
    harness.tick(0.125);
    // The timer is gone and the move, due at 0.25, is next: 0.25 - 0.125 = 0.125.
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.125, 1e-6);
    harness.tick(0.125);
    EXPECT_EQ(scheduler()->pendingFiniteCount(), 0u);
    EXPECT_EQ(scheduler()->pendingCount(), 1u);
    // Only the repeat is left. Its callback is due at 0.5 and the clock stands at 0.25.
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.25, 1e-6);
}

TEST_F(SchedulerTest, ALeadingCallbackOfAnActionStartedInACallbackFiresAtTheSameMoment) {
    auto n = Node::create();
    std::vector<double> times;
    n->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
                                      times.push_back(scheduler()->getTime());
                                      n->runAction(CallFunc::create([&] { times.push_back(scheduler()->getTime()); }));
                                  })));
    // One tick passes far beyond 0.2, yet both callbacks must read 0.2: the clock shows the
    // event's moment while a callback runs, not the end of the tick, and the inner action must not
    // wait for the next tick.
    harness.tick(1);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.2, 1e-6);
    EXPECT_NEAR(times[1], 0.2, 1e-6);
}

TEST_F(SchedulerTest, TinyStepsAdvanceTheClockExactly) {
    auto n = Node::create();
    int fired = 0;
    n->runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++fired; })));
    // Nine ticks reach 0.009, just short of the delay; the tenth must fire it. The float 0.01f
    // lies slightly below 0.01, so tiny rounding in the summed steps does not hold the callback
    // back.
    for (int i = 0; i < 9; ++i) harness.tick(0.001);
    EXPECT_EQ(fired, 0);
    harness.tick(0.001);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(scheduler()->getTime(), 0.01, 1e-9);
}

// Subclasses that change nothing: the scheduler does not take them for the classes it steps itself, so
// they go through their virtual functions. They are the reference its own stepping must match exactly.
struct PlainDelay : DelayTime {
    static RefPtr<Action> make(float d) {
        RefPtr<PlainDelay> a(new PlainDelay());
        a->initWithDuration(d);
        return a;
    }
};
struct PlainMove : MoveTo {
    static RefPtr<Action> make(float d, Vec2 to) {
        RefPtr<PlainMove> a(new PlainMove());
        a->initWithDuration(d);
        a->end_ = to;
        return a;
    }
};
struct PlainScale : ScaleTo {
    static RefPtr<Action> make(float d, float s) {
        RefPtr<PlainScale> a(new PlainScale());
        a->initWithDuration(d);
        // Both axes get the same factor, as in the one-factor create call it is compared with.
        a->endX_ = a->endY_ = s;
        return a;
    }
};
struct PlainFade : FadeTo {
    static RefPtr<Action> make(float d, uint8_t to) {
        RefPtr<PlainFade> a(new PlainFade());
        a->initWithDuration(d);
        a->to_ = to;
        return a;
    }
};
struct PlainMoveBy : MoveBy {
    static RefPtr<Action> make(float d, Vec2 by) {
        RefPtr<PlainMoveBy> a(new PlainMoveBy());
        a->initWithDuration(d);
        a->delta_ = by;
        return a;
    }
};
struct PlainOrbit : OrbitCamera {
    static RefPtr<Action> make(float d, float from, float by) {
        RefPtr<PlainOrbit> a(new PlainOrbit());
        a->initWithDuration(d);
        // Only the z angle and its change are set, which is what the comparison reads back through
        // getOrbitAngle.
        a->angleZ_ = from;
        a->deltaAngleZ_ = by;
        return a;
    }
};
struct PlainSequence : Sequence {
    static RefPtr<Action> make(std::vector<RefPtr<Action>> parts) {
        return ActionGroup::make<PlainSequence>(std::move(parts));
    }
};
struct PlainForever : RepeatForever {
    static RefPtr<Action> make(RefPtr<Action> inner) {
        RefPtr<PlainForever> a(new PlainForever());
        a->inner_ = std::move(inner);
        // A finite duration that the test, with ticks of about 0.1 at most, never comes near.
        a->initWithDuration(1e30f);
        return a;
    }
};

// The same actions built from the engine's classes or from the plain subclasses above.
struct ActionBuilder {
    bool plain;
    // The explicit RefPtr<Action> gives both arms of the conditional one type; the other builders
    // do the same.
    RefPtr<Action> delay(float d) const { return plain ? PlainDelay::make(d) : RefPtr<Action>(DelayTime::create(d)); }
    RefPtr<Action> move(float d, Vec2 to) const {
        return plain ? PlainMove::make(d, to) : RefPtr<Action>(MoveTo::create(d, to));
    }
    RefPtr<Action> moveBy(float d, Vec2 by) const {
        return plain ? PlainMoveBy::make(d, by) : RefPtr<Action>(MoveBy::create(d, by));
    }
    RefPtr<Action> scale(float d, float s) const {
        return plain ? PlainScale::make(d, s) : RefPtr<Action>(ScaleTo::create(d, s));
    }
    RefPtr<Action> fade(float d, uint8_t to) const {
        return plain ? PlainFade::make(d, to) : RefPtr<Action>(FadeTo::create(d, to));
    }
    RefPtr<Action> orbit(float d, float from, float by) const {
        return plain ? PlainOrbit::make(d, from, by) : RefPtr<Action>(OrbitCamera::create(d, 1, 0, from, by, 0, 0));
    }
    RefPtr<Action> sequence(std::vector<RefPtr<Action>> parts) const {
        // Only the chosen arm is evaluated, so parts is moved from once.
        return plain ? PlainSequence::make(std::move(parts)) : RefPtr<Action>(Sequence::create(std::move(parts)));
    }
    RefPtr<Action> forever(RefPtr<Action> inner) const {
        return plain ? PlainForever::make(std::move(inner)) : RefPtr<Action>(RepeatForever::create(std::move(inner)));
    }
};

// The scheduler steps the engine's common actions itself (alone, in a sequence, in a sequence repeated
// forever); every value must come out exactly as through their virtual functions, at every step and
// whatever the steps: the positions, scales, opacities and turns, and the moments the call-backs fire.
TEST_F(SchedulerTest, ItsOwnSteppingOfTheCommonActionsMatchesTheirVirtualStepsExactly) {
    struct Run {
        RefPtr<Node> node;
        std::vector<double> fired;
    } runs[2];
    for (int k = 0; k < 2; ++k) {
        // Run 0 uses the engine's classes, run 1 the plain ones.
        const ActionBuilder b{k == 1};
        Run& r = runs[k];
        r.node = Node::create();
        scene->addChild(r.node.get());
        Node* n = r.node.get();
        // The callback refers to the element of runs, which outlives this loop pass. Its CallFunc
        // is the engine's own in both runs.
        auto mark = [this, &r] { return RefPtr<Action>(CallFunc::create([this, &r] { r.fired.push_back(scheduler()->getTime()); })); };
        // The marks fall at 0.78, 1.32, 1.8 and 1.813, the running sums of the durations before
        // them.
        n->runAction(b.sequence({b.delay(0.37f), b.move(0.41f, Vec2(300.5f, -120.25f)), mark(), b.scale(0.23f, 1.7f),
                                 b.fade(0.31f, 40), mark(), b.orbit(0.29f, 0, 90), b.moveBy(0.19f, Vec2(-7, 3)), mark(),
                                 b.delay(0.013f), mark()}));
        n->runAction(b.forever(b.sequence({b.fade(0.5f, 255), b.fade(0.5f, 0), mark()})));
        // Overlaps the move and moveBy of the first sequence on the same node, so the order in
        // which actions write the position matters too.
        n->runAction(b.move(1.7f, Vec2(-40, 900)));
        n->runAction(b.sequence({b.delay(0.9f), mark(), b.scale(0.6f, 0.25f), mark()}));
    }
    // Uneven steps, and jumps from one event to the next as the simulator's fast mode makes them.
    uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        // Unsigned arithmetic wraps by definition, so the fixed seed gives the same steps in each
        // run and a failing step number can be reproduced.
        seed = seed * 1664525u + 1013904223u;
        // The top bit picks the kind of step; otherwise the tick lies between 0.0005 and 0.1004.
        if (seed >> 31) harness.stepToNextEvent();
        else harness.tick(0.0005 + double(seed % 1000) * 0.0001);
        const Node* a = runs[0].node.get();
        const Node* p = runs[1].node.get();
        // Compared without tolerance, and with ASSERT so that the first differing step is the one
        // reported.
        ASSERT_EQ(a->getPosition(), p->getPosition()) << "step " << i;
        ASSERT_EQ(a->getScaleX(), p->getScaleX()) << "step " << i;
        ASSERT_EQ(a->getScaleY(), p->getScaleY()) << "step " << i;
        ASSERT_EQ(a->getOpacity(), p->getOpacity()) << "step " << i;
        ASSERT_EQ(a->getOrbitAngle(), p->getOrbitAngle()) << "step " << i;
        ASSERT_EQ(runs[0].fired, runs[1].fired) << "step " << i;
    }
    // The one-time sequences give 4 + 2 = 6 marks, so 12 needs at least six rounds of the
    // one-second repeat.
    EXPECT_GE(runs[0].fired.size(), 12u) << "every call-back fired, the repeated one several times";
}

// The earliest due time is remembered between advances; stopping or adding actions in between must
// show in timeToNextEvent at once.
TEST_F(SchedulerTest, TimeToNextEventFollowsActionsStoppedAndAddedBetweenFrames) {
    auto early = Node::create(), late = Node::create();
    early->runAction(MoveTo::create(0.1f, Vec2(1, 0)));
    late->runAction(MoveTo::create(0.4f, Vec2(1, 0)));
    harness.tick(0.05);
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.05, 1e-6);
    early->stopAllActions();
    // With the early move stopped, the late one is next: 0.4 - 0.05 = 0.35.
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.35, 1e-6);
    early->runAction(DelayTime::create(0.02f));
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.02, 1e-6);
    harness.stepToNextEvent();
    // The jump took 0.02, to 0.07 on the clock, leaving 0.4 - 0.07 = 0.33.
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.33, 1e-6);
    late->stopAllActions();
    EXPECT_LT(scheduler()->timeToNextEvent(), 0);
}

}  // namespace
}  // namespace enginetest
