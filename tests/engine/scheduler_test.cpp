// The scheduler's event order: virtual-time order whatever the step, ties in start order, timers and
// actions on one time line, and the pending counts the fast mode relies on.
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace enginetest {
namespace {

class SchedulerTest : public EngineTest {
protected:
    std::vector<std::string> log;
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
    a->scheduleOnce([this](float) { log.push_back("timer@0.3"); }, 0.3f, "t");
    double step = GetParam();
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
    EXPECT_LT(scheduler()->timeToNextEvent(), 0);
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {}))));
    n->runAction(MoveTo::create(0.25f, Vec2(1, 1)));
    n->scheduleOnce([](float) {}, 0.125f, "x");
    EXPECT_EQ(scheduler()->pendingCount(), 3u);
    EXPECT_EQ(scheduler()->pendingFiniteCount(), 2u);
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.125, 1e-6);
    harness.tick(0.125);
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.125, 1e-6);
    harness.tick(0.125);
    EXPECT_EQ(scheduler()->pendingFiniteCount(), 0u);
    EXPECT_EQ(scheduler()->pendingCount(), 1u);
    EXPECT_NEAR(scheduler()->timeToNextEvent(), 0.25, 1e-6);
}

TEST_F(SchedulerTest, ALeadingCallbackOfAnActionStartedInACallbackFiresAtTheSameMoment) {
    auto n = Node::create();
    std::vector<double> times;
    n->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
                                      times.push_back(scheduler()->getTime());
                                      n->runAction(CallFunc::create([&] { times.push_back(scheduler()->getTime()); }));
                                  })));
    harness.tick(1);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.2, 1e-6);
    EXPECT_NEAR(times[1], 0.2, 1e-6);
}

TEST_F(SchedulerTest, TinyStepsAdvanceTheClockExactly) {
    auto n = Node::create();
    int fired = 0;
    n->runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++fired; })));
    for (int i = 0; i < 9; ++i) harness.tick(0.001);
    EXPECT_EQ(fired, 0);
    harness.tick(0.001);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(scheduler()->getTime(), 0.01, 1e-9);
}

}  // namespace
}  // namespace enginetest
