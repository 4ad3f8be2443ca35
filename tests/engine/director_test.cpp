// The director: stopping the frame loop pauses every action and timer and starting it resumes them
// where they were; scenes are replaced with no transition.
#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

using DirectorTest = EngineTest;

TEST_F(DirectorTest, StoppingTheLoopPausesTimersAndActionsAndStartingResumesThem) {
    auto n = Node::create();
    scene->addChild(n.get());
    int timerFired = 0, callbackFired = 0;
    n->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    n->runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([&] { ++callbackFired; })));
    n->scheduleOnce([&](float) { ++timerFired; }, 0.7f, "t");
    // Half of the move is done, and the timer at 0.7 and the callback at 0.8 are both still to
    // come.
    harness.advance(0.5);
    Vec2 at = n->getPosition();
    EXPECT_NEAR(at.x, 50, 1e-3);

    harness.enterBackground();
    EXPECT_FALSE(director()->isAnimationRunning());
    harness.advance(10);
    // Must return although three things are still pending, since none of them can advance while
    // the loop is stopped.
    harness.runUntilIdle();
    EXPECT_EQ(n->getPosition(), at);
    EXPECT_EQ(timerFired + callbackFired, 0);

    harness.enterForeground();
    // The ten seconds in the background do not count, so the nodes' time is now 0.75: past the
    // timer, short of the callback, with three quarters of the move done.
    harness.advance(0.25);
    EXPECT_EQ(timerFired, 1);
    EXPECT_EQ(callbackFired, 0);
    EXPECT_NEAR(n->getPositionX(), 75, 1e-3);
    harness.advance(0.5);
    EXPECT_EQ(callbackFired, 1);
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
}

class LoggingScene : public Scene {
public:
    // The log is only pointed to and the destructor writes to it too, so it must outlive the
    // scene.
    static RefPtr<LoggingScene> create(std::vector<std::string>* log, std::string name) {
        auto s = makeRef<LoggingScene>();
        s->log_ = log;
        s->name_ = std::move(name);
        return s;
    }
    void onEnter() override { Scene::onEnter(); log_->push_back(name_ + ".enter"); }
    void onExit() override { log_->push_back(name_ + ".exit"); Scene::onExit(); }
    ~LoggingScene() override { log_->push_back(name_ + ".gone"); }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(DirectorTest, ReplaceSceneSwapsAtOnceOutsideAFrameAndAtTheFrameEndInside) {
    std::vector<std::string> log;
    director()->replaceScene(LoggingScene::create(&log, "first").get());
    // Drops the fixture's reference to the scene just replaced.
    scene.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"first.enter"}));

    // A plain pointer, so that the director remains the scene's only owner and the replacement can
    // destroy it.
    Scene* first = director()->getRunningScene();
    bool stillFirstInCallback = false;
    first->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                          // The new scene's only other reference ends with this
                                          // statement, so the director has to hold it until the
                                          // frame is over.
                                          director()->replaceScene(LoggingScene::create(&log, "second").get());
                                          stillFirstInCallback = director()->getRunningScene() == first;
                                      })));
    harness.advance(0.2);
    EXPECT_TRUE(stillFirstInCallback);
    // The old scene has left and been destroyed before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"first.enter", "first.exit", "first.gone", "second.enter"}));
    // Makes the second scene go while the log it writes to still exists.
    director()->replaceScene(Scene::create().get());
    EXPECT_EQ(log.back(), "second.gone");
}

TEST_F(DirectorTest, TheViewKeepsFrameDesignSizeAndTitle) {
    auto view = GLView::create("GoStop", Size(1536, 2048));
    EXPECT_EQ(view->getViewName(), "GoStop");
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1536, 2048));
    // Each axis is scaled by itself: 1536 / 768 = 2 and 2048 / 1024 = 2.
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(view->getScale(), Vec2(2, 2));
    director()->setOpenGLView(view.get());
    EXPECT_EQ(director()->getVisibleSize(), Size(768, 1024));
    EXPECT_EQ(Director::getInstance(), director());
}

}  // namespace
}  // namespace enginetest
