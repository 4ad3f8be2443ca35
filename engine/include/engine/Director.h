// The director: the frame loop, the running scene, the view and the per-application services
// (scheduler, touch dispatcher, texture cache, sound player).
//
// Frame loop. mainLoop(dt) is called by the backend once per frame; while the loop is stopped
// (stopAnimation, the app in the background) it does nothing at all: no action, timer or scene change
// advances, so every pending step of the game simply waits; startAnimation resumes them where they were.
// When the loop runs, mainLoop advances the scheduler by dt and then performs a pending scene
// replacement. Scenes are replaced with no transition: the old scene leaves (onExit) and is released,
// the new one enters (onEnter). replaceScene called outside a frame does this at once; called from a
// call-back during a frame, at the end of that frame (so the call-back's own scene is still alive while
// it runs). When the director is destroyed the running scene is released without onExit.
#pragma once

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

// The view: the frame (window or screen) size in pixels, the design resolution and the window title.
class GLView : public Ref {
public:
    static RefPtr<GLView> create(const std::string& title, Size frameSize = Size(1242, 2208));
    const std::string& getViewName() const { return title_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(float w, float h) { frame_ = Size(w, h); }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy) { design_ = Size(w, h); policy_ = policy; }
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Scale from design units to frame pixels (EXACT_FIT stretches each axis).
    Vec2 getScale() const;

private:
    std::string title_;
    Size frame_, design_;
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
};

class Director {
public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The director of the running application (Application::getInstance()).
    static Director* getInstance();

    void setOpenGLView(GLView* view) { view_ = view; }
    GLView* getOpenGLView() const { return view_.get(); }
    // The design resolution size (the frame size before a view is set).
    Size getVisibleSize() const;
    Size getWinSize() const { return getVisibleSize(); }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }

    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }
    void stopAnimation() { paused_ = true; }
    void startAnimation() { paused_ = false; }
    bool isAnimationRunning() const { return !paused_; }

    // One frame: advance the scheduler by dt (unless stopped) and apply a pending scene change.
    void mainLoop(float dt);
    // Visits the running scene and returns its draw list (valid until the next call).
    const DrawList& drawScene();
    unsigned long getFrameCount() const { return frames_; }

    Scheduler* getScheduler() { return &scheduler_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }
    TextureCache* getTextureCache() { return &textures_; }
    SoundPlayer* getSoundPlayer() { return &sound_; }

private:
    void setNextScene();
    RefPtr<GLView> view_;
    RefPtr<Scene> running_, next_;
    float interval_ = 1.0f / 60;
    bool stats_ = false, paused_ = false, inLoop_ = false;
    unsigned long frames_ = 0;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    TextureCache textures_;
    SoundPlayer sound_;
    DrawList drawList_;
};

}  // namespace engine
