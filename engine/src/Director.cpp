// The view and the director: frame loop, scenes, drawing.
#include "engine/Director.h"

#include <algorithm>

#include "engine/Application.h"

namespace engine {

// --- GLView --------------------------------------------------------------------------------------

RefPtr<GLView> GLView::create(const std::string& title, Size frameSize) {
    RefPtr<GLView> v(new GLView());
    v->title_ = title;
    v->frame_ = frameSize;
    // The design size starts equal to the frame, which gives a scale of 1 until one of them
    // changes.
    v->design_ = frameSize;
    return v;
}

Vec2 GLView::getScale() const {
    // Guards the divisions below; without a usable design size, drawing is unscaled.
    if (design_.width <= 0 || design_.height <= 0) return {1, 1};
    float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    // For a 1280x720 frame and a 960x640 design, sx is about 1.33 and sy 1.125: NO_BORDER takes
    // 1.33 and fills the frame, SHOW_ALL takes 1.125 and fits the whole design inside it.
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT: return {sx, sy};
        case ResolutionPolicy::NO_BORDER: { float s = std::max(sx, sy); return {s, s}; }
        case ResolutionPolicy::SHOW_ALL: { float s = std::min(sx, sy); return {s, s}; }
        case ResolutionPolicy::FIXED_HEIGHT: return {sy, sy};
        case ResolutionPolicy::FIXED_WIDTH: return {sx, sx};
    }
    return {sx, sy};
}

// --- Director ------------------------------------------------------------------------------------

Director::Director() = default;

Director::~Director() {
    // Scenes go first, while the scheduler and dispatcher they unregister from still exist. No onExit
    // here: the application is half torn down, game code must not run any more.
    next_.reset();
    running_.reset();
    scheduler_.clear();
}

Director* Director::getInstance() {
    Application* app = Application::getInstance();
    return app ? app->getDirector() : nullptr;
}

Size Director::getVisibleSize() const {
    if (!view_) return {};
    Size d = view_->getDesignResolutionSize();
    if (d.width <= 0 || d.height <= 0) return view_->getFrameSize();
    return d;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so a scene that asks for a replacement while entering finds itself
    // running and takes the replaceScene path.
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // During scheduler callbacks the request just waits, so the running scene is not torn down
    // under its own code. A second request in the same frame overwrites the first.
    next_ = scene;
    if (!inLoop_) setNextScene();
}

void Director::setNextScene() {
    if (!next_) return;
    // These local references keep both scenes alive while the members change and the exit and
    // enter calls run.
    RefPtr<Scene> incoming = next_;
    next_.reset();
    RefPtr<Scene> old = running_;
    if (old == incoming) return;
    // Touches are cancelled before the old scene exits, while it still exists to receive that.
    dispatcher_.cancelAllTouches();
    if (old && old->isRunning()) old->onExit();
    if (old) old->cleanupRecursive();
    running_ = incoming;
    old.reset();
    if (!incoming->isRunning()) incoming->onEnter();
}

void Director::mainLoop(float dt) {
    // While paused neither the scheduler nor the frame count advances.
    if (paused_) return;
    inLoop_ = true;
    scheduler_.advance(dt);
    inLoop_ = false;
    setNextScene();
    ++frames_;
}

// The same list is refilled on every call, so the returned reference shows the latest drawing
// only; it is empty without a running scene.
const DrawList& Director::drawScene() {
    drawList_.clear();
    if (running_) running_->visit(drawList_, Affine(), 255, Color3B::WHITE);
    return drawList_;
}

}  // namespace engine
