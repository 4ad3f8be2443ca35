// The headless harness: frames of the animation interval, fast mode making the same decisions as
// frame-by-frame play, the sound log's virtual times, two applications in one process, temp folders.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

// A little self-driving "game": call-backs that start further steps with pseudo-random delays, fan out
// to several nodes, stop each other and play sounds. Records (name, virtual time) of every call-back.
struct Chain {
    // Six nodes hang under the scene and stay referenced from the nodes vector, so the raw
    // pointers that the call-backs capture remain valid while the Chain lives. The call-backs also
    // capture the Chain itself, so it must outlive the actions it started.
    explicit Chain(Scene* scene, unsigned seed) : rng(seed) {
        for (int i = 0; i < 6; ++i) {
            auto n = Node::create();
            scene->addChild(n.get());
            nodes.push_back(n);
        }
    }
    // The director has to be stored before the first step is queued, because record and the
    // call-backs read it later.
    void start(Director* d) {
        director = d;
        for (int i = 0; i < 6; ++i) next(i, 0);
    }
    // Queues one step on node i: move, wait, call back. The call-back draws from the same
    // generator and queues further steps, so one call-back out of order shifts the later draws and
    // makes two runs diverge. Depth grows by 1 along a chain and by 2 on a branch, and steps past
    // 12 are dropped, so the game comes to an end.
    void next(int i, int depth) {
        if (depth > 12) return;
        // Delays run from 0 to 0.5 s in steps of 0.0125 s, finer than a 1/60 s frame, so several
        // call-backs can fall due within one frame and their order matters.
        float delay = float(std::uniform_int_distribution<int>(0, 40)(rng)) * 0.0125f;
        float move = float(std::uniform_int_distribution<int>(1, 30)(rng)) * 0.01f;
        Node* n = nodes[std::size_t(i)].get();
        n->runAction(Sequence::create(
            MoveBy::create(move, Vec2(1, 0)), DelayTime::create(delay), CallFunc::create([this, i, depth, n] {
                record("n" + std::to_string(i) + "." + std::to_string(depth), n->getPositionX());
                director->getSoundPlayer()->playEffect("ogg/step.ogg");
                int other = int(rng() % 6);
                // The stop comes before the next step is queued: other may equal i, and stopping
                // afterwards would kill the step just started.
                if (rng() % 5 == 0) nodes[std::size_t(other)]->stopAllActions();
                next(i, depth + 1);
                // A branch runs beside the actions the other node still has, so one node can carry
                // several sequences at once.
                if (rng() % 3 == 0) next(other, depth + 2);
            })));
    }
    // The three vectors grow together, so one index describes the same call-back in each of them.
    void record(std::string name, float x) {
        events.push_back(name);
        times.push_back(director->getScheduler()->getTime());
        xs.push_back(x);
    }
    std::mt19937 rng;
    std::vector<RefPtr<Node>> nodes;
    Director* director = nullptr;
    std::vector<std::string> events;
    std::vector<double> times;
    std::vector<float> xs;
};

TEST(HarnessTest, FastModeFiresTheSameCallbacksInTheSameOrderAsFrames) {
    for (unsigned seed : {1u, 7u, 42u}) {
        TestApp framesApp, fastApp;
        headless::Harness frames(framesApp, Size(1242, 2208)), fast(fastApp, Size(1242, 2208));

        // Launching makes an application the current one, so this side launches, builds its scene
        // and plays to the end before the second application launches.
        frames.launch();
        auto s1 = Scene::create();
        framesApp.getDirector()->runWithScene(s1.get());
        Chain c1(s1.get(), seed);
        c1.start(framesApp.getDirector());
        while (framesApp.getDirector()->getScheduler()->pendingFiniteCount() > 0) frames.advance(1.0 / 60);

        fast.launch();
        auto s2 = Scene::create();
        fastApp.getDirector()->runWithScene(s2.get());
        Chain c2(s2.get(), seed);
        c2.start(fastApp.getDirector());
        fast.runUntilIdle();

        // Two empty logs would compare equal, so this first makes sure that something ran.
        ASSERT_FALSE(c1.events.empty());
        EXPECT_EQ(c1.events, c2.events) << "seed " << seed;
        ASSERT_EQ(c1.times.size(), c2.times.size());
        for (std::size_t i = 0; i < c1.times.size(); ++i) {
            // One run adds up many frame steps and the other takes larger jumps, so equal moments
            // may differ by rounding.
            EXPECT_NEAR(c1.times[i], c2.times[i], 1e-4) << c1.events[i];
            EXPECT_NEAR(c1.xs[i], c2.xs[i], 1e-3) << c1.events[i];
        }
        // The sound log holds the call-backs' own moments in both modes.
        ASSERT_EQ(frames.sounds().entries().size(), fast.sounds().entries().size());
        for (std::size_t i = 0; i < frames.sounds().entries().size(); ++i)
            EXPECT_NEAR(frames.sounds().entries()[i].time, fast.sounds().entries()[i].time, 1e-4);
    }
}

TEST(HarnessTest, AdvanceRunsWholeFramesOfTheAnimationInterval) {
    TestApp app;
    headless::Harness h(app, Size(1536, 2048));
    ASSERT_TRUE(h.launch());
    EXPECT_TRUE(app.launched);
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(app.getDirector()->getOpenGLView()->getViewName(), "headless");
    EXPECT_EQ(app.getDirector()->getVisibleSize(), Size(1536, 2048));
    // At 60 frames a second, 0.1 s is 6 frames.
    h.advance(0.1);
    EXPECT_EQ(app.getDirector()->getFrameCount(), 6u);
    h.advance(0.001);  // rounds to no frames, but a positive time runs at least one
    EXPECT_EQ(app.getDirector()->getFrameCount(), 7u);
    // The clock moved by whole frames: 7/60 s is about 0.1167 s, not the 0.101 s asked for.
    EXPECT_NEAR(h.now(), 7.0 / 60, 1e-6);
    // Unlike advance, tick takes its time as given and does not round it to frames.
    h.tick(0.003);
    EXPECT_NEAR(h.now(), 7.0 / 60 + 0.003, 1e-6);
}

TEST(HarnessTest, TheClockRunsInTheBackgroundButNothingAdvances) {
    TestApp app;
    headless::Harness h(app, Size(1242, 2208));
    h.launch();
    auto scene = Scene::create();
    app.getDirector()->runWithScene(scene.get());
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "x");
    h.enterBackground();
    // Two seconds are four times the delay, but TestApp's background hook has stopped the
    // animation, so only the clock moves.
    h.advance(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(h.runUntilIdle(), 0) << "fast mode does not jump while stopped";
    EXPECT_FALSE(h.stepToNextEvent());
    h.enterForeground();
    EXPECT_TRUE(h.stepToNextEvent());
    EXPECT_EQ(fired, 1);
    // The 2 s in the background plus the full 0.5 s delay, which did not run down while the
    // application was stopped.
    EXPECT_NEAR(h.now(), 2.5, 1e-6);
}

TEST(HarnessTest, RunUntilIdleIgnoresEndlessRepeatsAndStopsAtItsLimit) {
    TestApp app;
    headless::Harness h(app, Size(1242, 2208));
    h.launch();
    auto scene = Scene::create();
    app.getDirector()->runWithScene(scene.get());
    // This repeat has no end, so waiting for it would never finish.
    scene->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {}))));
    scene->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([] {})));
    // The result is the virtual time that passed, here up to the end of the finite sequence.
    EXPECT_NEAR(h.runUntilIdle(), 2.0, 1e-5);
    // What remains is the endless repeat: pendingCount includes it although runUntilIdle does not
    // wait for it.
    EXPECT_EQ(app.getDirector()->getScheduler()->pendingCount(), 1u);
    scene->runAction(Sequence::create(DelayTime::create(100.0f), CallFunc::create([] {})));
    // The 100 s sequence is finite and would be waited for, so here the limit of 10 s ends the
    // call.
    EXPECT_NEAR(h.runUntilIdle(10), 10.0, 1e-5);
}

TEST(HarnessTest, SoundLogKeepsNamesAndMissingSoundsAreNamedOnce) {
    std::string res = headless::Harness::makeTempFolder("engine-res-");
    std::filesystem::create_directories(res + "/ogg");
    writePng(res + "/ogg/match.ogg", 1, 1);  // any file will do for the player
    {
        TestApp app;
        headless::Harness h(app, Size(1242, 2208), res);
        h.launch();
        SoundPlayer* player = app.getDirector()->getSoundPlayer();
        testing::internal::CaptureStderr();
        player->playEffect("ogg/start.ogg");
        player->playEffect("ogg/match.ogg", false, 1.5f, -0.5f, 0.8f);
        player->playEffect("ogg/start.ogg");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(h.sounds().files(), (std::vector<std::string>{"ogg/start.ogg", "ogg/match.ogg", "ogg/start.ogg"}));
        EXPECT_EQ(h.sounds().names(), (std::vector<std::string>{"start", "match", "start"}));
        EXPECT_EQ(h.sounds().count("start"), 2u);
        EXPECT_FLOAT_EQ(h.sounds().entries()[1].pitch, 1.5f);
        EXPECT_FLOAT_EQ(h.sounds().entries()[1].pan, -0.5f);
        EXPECT_FLOAT_EQ(h.sounds().entries()[1].gain, 0.8f);
        EXPECT_NE(err.find("ogg/start.ogg"), std::string::npos);
        EXPECT_EQ(err.find("ogg/start.ogg"), err.rfind("ogg/start.ogg")) << "named once: " << err;
        EXPECT_EQ(err.find("match"), std::string::npos);
    }
    headless::Harness::removeFolder(res);
}

TEST(HarnessTest, ATemporarySettingsFolderLivesAsLongAsTheHarness) {
    TestApp app;
    std::string folder;
    {
        headless::Harness h(app, Size(1242, 2208));
        folder = h.settingsFolder();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(folder.rfind("/tmp/", 0), 0u);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(HarnessTest, TwoApplicationsKeepTheirOwnClocksAndScenes) {
    TestApp a, b;
    headless::Harness ha(a, Size(1242, 2208)), hb(b, Size(1536, 2048));
    ha.launch();
    auto sa = Scene::create();
    a.getDirector()->runWithScene(sa.get());
    auto na = Node::create();
    sa->addChild(na.get());
    na->runAction(MoveTo::create(1, Vec2(10, 0)));

    hb.launch();  // b is now current
    auto sb = Scene::create();
    b.getDirector()->runWithScene(sb.get());
    // Each scene took the frame size of the application that was current when it was created.
    EXPECT_EQ(sb->getContentSize(), Size(1536, 2048));
    EXPECT_EQ(sa->getContentSize(), Size(1242, 2208));

    // Twice the length of the move, so a clock shared by both applications would have finished it.
    hb.advance(2);
    EXPECT_EQ(na->getPosition(), Vec2(0, 0)) << "a's actions run on a's clock only";
    ha.advance(2);
    EXPECT_EQ(na->getPosition(), Vec2(10, 0));
}

}  // namespace
}  // namespace enginetest
