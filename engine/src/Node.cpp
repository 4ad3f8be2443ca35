// Node, Scene and the layers.
//
// Map: tree (add/remove/reorder, drawing order) · properties · transforms and space conversion ·
// actions and timers (forwarded to the scheduler) · life in the running scene · drawing visit ·
// Scene, Layer, LayerRGBA, LayerColor, LayerGradient.
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Adding 127 rounds to the nearest value: 100 by 150 gives 15127 / 255 = 59, where truncation
// would give 58. A factor of 255 is neutral, so full opacity and white can be passed down without
// loss.
uint8_t mulOpacity(uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * unsigned(b) + 127) / 255); }

Color3B mulColor(Color3B a, Color3B b) {
    return {mulOpacity(a.r, b.r), mulOpacity(a.g, b.g), mulOpacity(a.b, b.b)};
}

// Without a director the size is zero, so scenes and layers can still be initialised but have no
// extent.
Size frameSize() {
    if (Director* d = Director::getInstance()) return d->getVisibleSize();
    return {};
}

void warnNoDirector() {
    static bool warned = false;
    if (!warned) {
        warned = true;
        logWarning("no running application; actions and timers are not started");
    }
}

}  // namespace

// --- construction --------------------------------------------------------------------------------

RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::Node() = default;

Node::~Node() {
    ++treeChanges_;  // a root that goes leaves its children's listeners outside any scene
    if (scheduler_) scheduler_->removeAllForTarget(this);
    if (dispatcher_) dispatcher_->removeEventListenersForTarget(this);
    // A child may outlive this node if something else holds a reference to it. Its parent_ is a
    // plain pointer and would be left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

bool Node::init() { return true; }

// --- tree ----------------------------------------------------------------------------------------

void Node::addChild(Node* child) { if (child) addChild(child, child->localZOrder_, child->tag_); }
void Node::addChild(Node* child, int localZOrder) { if (child) addChild(child, localZOrder, child->tag_); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) return;
    // The old parent's list may hold the last reference, so one is taken before the child is
    // removed from it.
    RefPtr<Node> keep(child);
    // No cleanup here: moving a node to another parent keeps its actions and timers.
    if (child->parent_) child->parent_->removeChild(child, false);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++childArrivals_;
    // The mark and the counter must change together, because sortChildrenIfNeeded() chooses its
    // method by the counter.
    child->placeChanged_ = true;
    ++placeChangedChildren_;
    // Appending keeps the list sorted unless the new child's z is below the last one's.
    if (!children_.empty() && !childrenDirty_ && children_.back()->localZOrder_ > localZOrder) childrenDirty_ = true;
    children_.push_back(keep);
    ++treeChanges_;
    if (child->subtreeListeners_) addSubtreeListeners(long(child->subtreeListeners_));
    // Entering comes last because onEnter() may run game code, which has to find the list, the
    // parent and the listener counts already in order.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    RefPtr<Node> keep(child);
    // Exit and cleanup run while the child is still attached, so its onExit() can still reach its
    // parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanupRecursive();
    // Find again: onExit of game code may have changed the list.
    it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end() || child->parent_ != this) return;
    if (child->subtreeListeners_) addSubtreeListeners(-long(child->subtreeListeners_));
    child->parent_ = nullptr;
    // A marked child that leaves takes its mark out of the count, otherwise the count would exceed
    // the marks in the list.
    if (child->placeChanged_) {
        child->placeChanged_ = false;
        --placeChangedChildren_;
    }
    children_.erase(it);
    ++treeChanges_;
}

void Node::addSubtreeListeners(long delta) {
    // The count of this node and of each ancestor changes by the same amount. The sum is made in
    // long so that a negative delta works on the unsigned field.
    for (Node* n = this; n; n = n->parent_) n->subtreeListeners_ = unsigned(long(n->subtreeListeners_) + delta);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
    std::vector<RefPtr<Node>> old;
    // The list is emptied before any onExit() runs, so game code that adds children meanwhile
    // fills a fresh list and does not disturb the loop over the old one.
    old.swap(children_);
    childrenDirty_ = false;
    placeChangedChildren_ = 0;
    ++treeChanges_;
    long listeners = 0;
    for (auto& c : old) {
        listeners += long(c->subtreeListeners_);
        // The counter was reset above, so the marks must go as well; a stale mark would make a
        // later parent skip counting the child on reorder.
        c->placeChanged_ = false;
    }
    if (listeners) addSubtreeListeners(-listeners);
    for (auto& c : old) {
        if (c->running_) c->onExit();
        c->cleanupRecursive();
        c->parent_ = nullptr;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A new arrival number puts the child after siblings of equal z, even if z is unchanged:
    // reordering to the same value brings it to the front of its group.
    child->orderOfArrival_ = ++childArrivals_;
    if (!child->placeChanged_) {
        child->placeChanged_ = true;
        ++placeChangedChildren_;
    }
    childrenDirty_ = true;
    ++treeChanges_;
}

// Sorting is put off until the order is needed, so many additions cost one sort. The result refers
// to the live list; adding or removing children while iterating over it invalidates the iterators.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

namespace {
// A child's place among its siblings as one number: z with its sign bit flipped orders as unsigned the
// way z orders as signed; the arrival breaks ties.
inline uint64_t siblingKey(const Node* c) {
    // For example z = -1 becomes 0x7FFFFFFF and z = 0 becomes 0x80000000, so -1 sorts first. The
    // arrival has to fit the low 32 bits, or it would alter the z half.
    return (uint64_t(uint32_t(c->getLocalZOrder()) ^ 0x80000000u) << 32) | c->getOrderOfArrival();
}

struct SortEntry {
    uint64_t key;
    std::size_t from;  // where the child is found
};

inline bool byKey(const SortEntry& a, const SortEntry& b) { return a.key < b.key; }
}  // namespace

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    // (z-order, arrival) is unique among siblings, so every sort gives the same order. Children not marked
    // (neither added nor reordered since the last sort) are still in order among themselves. When the
    // marked ones are few (a few dozen moved pieces among hundreds) they are taken out, sorted on their own and
    // merged back; otherwise the whole list is sorted.
    const std::size_t n = children_.size();
    const std::size_t marked = placeChangedChildren_;
    placeChangedChildren_ = 0;
    // This happens when the child that made the list dirty was removed again; the unmarked ones
    // are still in order.
    if (marked == 0) return;
    constexpr std::size_t kFew = 64;
    if (marked <= kFew) {
        RefPtr<Node> moved[kFew];
        SortEntry e[kFew];  // key and place in `moved`
        std::size_t kept = 0, m = 0;
        bool tooMany = false;  // never when the count is right; then everything is sorted below
        for (std::size_t i = 0; i < n; ++i) {
            Node* c = children_[i].get();
            if (c->placeChanged_ && m == kFew) tooMany = true;
            if (c->placeChanged_ && !tooMany) {
                c->placeChanged_ = false;
                e[m] = {siblingKey(c), m};
                // The swap leaves an empty slot at i. Unmarked children slide down over such
                // slots, so after the loop they fill the first `kept` places and the last m are
                // empty.
                moved[m++].swap(children_[i]);  // (swaps into empty slots: no counting)
            } else {
                if (kept != i) children_[kept].swap(children_[i]);
                ++kept;
            }
        }
        if (tooMany) {
            // The children taken out go back into the empty tail slots, so the list is whole
            // before the full sort reads it.
            for (std::size_t j = 0; j < m; ++j) children_[kept++].swap(moved[j]);
            sortAllChildren();
            return;
        }
        std::sort(e, e + m, byKey);
        // Merge from the back into the free slots at the end.
        std::size_t w = n, i = kept, j = m;
        uint64_t keptKey = i > 0 ? siblingKey(children_[i - 1].get()) : 0;
        // With kept keys 1, 4, 7 and moved keys 3, 9, the slots fill from the end with 9, 7, 4, 3.
        // The loop then stops because no moved child is left, and 1 is already in its place.
        // Writing from the back never overwrites a kept child not yet moved.
        while (j > 0) {
            if (i > 0 && keptKey > e[j - 1].key) {
                --i;
                children_[--w].swap(children_[i]);
                if (i > 0) keptKey = siblingKey(children_[i - 1].get());
            } else {
                --j;
                children_[--w].swap(moved[e[j].from]);
            }
        }
        return;
    }
    sortAllChildren();
}

// The keys are read once into a compact list, which is sorted in place of the children and then applied
// to them; every mark is cleared.
void Node::sortAllChildren() const {
    const std::size_t n = children_.size();
    constexpr std::size_t kInPlace = 256;
    // Up to 256 children are sorted in this stack array without an allocation; longer lists use
    // the vector.
    SortEntry inPlace[kInPlace];
    std::vector<SortEntry> large;
    SortEntry* e = inPlace;
    if (n > kInPlace) {
        large.resize(n);
        e = large.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        children_[i]->placeChanged_ = false;
        e[i] = {siblingKey(children_[i].get()), i};
    }
    std::sort(e, e + n, byKey);
    // Place the children: slot i takes the child that was at e[i].from, following each cycle of the
    // permutation (a slot done is marked by pointing at itself).
    for (std::size_t i = 0; i < n; ++i) {
        if (e[i].from == i) continue;
        // With `from` = 2, 0, 1, child 0 is lifted out, child 2 goes to slot 0, child 1 to slot 2,
        // and the lifted child closes the cycle in slot 1. Moving references along the cycle needs
        // one spare and no second list.
        RefPtr<Node> first = std::move(children_[i]);
        std::size_t j = i;
        while (e[j].from != i) {
            const std::size_t k = e[j].from;
            children_[j] = std::move(children_[k]);
            e[j].from = j;
            j = k;
        }
        children_[j] = std::move(first);
        e[j].from = j;
    }
}

void Node::setLocalZOrder(int z) {
    // The parent has to know, so that its list is sorted again. Without a parent the value is just
    // kept, and addChild(child) uses it later.
    if (parent_) parent_->reorderChild(this, z);
    else localZOrder_ = z;
}

// --- properties ----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& a) { anchorPoint_ = a; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(const Size& s) { contentSize_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setVisible(bool v) { visible_ = v; }
void Node::setOpacity(uint8_t o) { opacity_ = o; }
void Node::setColor(const Color3B& c) { color_ = c; }

void Node::setOrbitAngle(float degrees) {
    orbitAngle_ = degrees;
    orbitSquash_ = std::fabs(std::cos(degrees * 3.14159265358979323846f / 180.0f));
    // The width factor is |cos|: 60 degrees gives 0.5 and 180 degrees full width, not mirrored. At
    // 90 degrees float rounding leaves a tiny remainder, which is made an exact zero here.
    if (orbitSquash_ < 1e-6f) orbitSquash_ = 0;
}

// The climb stops at the first parent that does not cascade. A node of 128 under a cascading
// parent displayed at 128 gives 64; under one that does not cascade it stays 128.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) return mulOpacity(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) return mulColor(color_, parent_->getDisplayedColor());
    return color_;
}

// --- transforms ----------------------------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
    Vec2 ap = getAnchorPointInPoints();
    float sx = scaleX_ * orbitSquash_, sy = scaleY_;
    // Adding the anchor makes position_ name the node's origin at scale 1, while scaling still
    // works about the anchor. At position 0 with an anchor 50 units in, scale 2 puts the origin at
    // 0 + 50 - 2 * 50 = -50.
    Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
    // T(pos) · S(sx, sy) · T(-ap)
    return {sx, 0, 0, sy, pos.x - sx * ap.x, pos.y - sy * ap.y};
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each parent is multiplied on the left, so the innermost transform is applied to a point
    // first. Reversing the order would give wrong places under scaled parents.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// The box is in the parent's space, not in world space.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().boundsOf(contentSize_);
}

// --- actions and timers --------------------------------------------------------------------------

Director* Node::getDirector() const { return Director::getInstance(); }

void Node::addTouchListenerOnce(EventListenerTouchOneByOne* listener, bool& added) {
    if (added) return;
    if (Director* d = getDirector()) {
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        added = true;
    }
}

namespace {
// The node's own scheduler has precedence over the director's. The result is null when neither
// exists, and callers must check for that.
Scheduler* schedulerFor(Scheduler* own, const Node* node) {
    if (own) return own;
    if (Director* d = node->getDirector()) return d->getScheduler();
    return nullptr;
}
}  // namespace

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) return nullptr;
    Scheduler* s = schedulerFor(scheduler_, this);
    if (!s) {
        warnNoDirector();
        return action.get();
    }
    s->addAction(action.get(), this);
    return action.get();
}

void Node::stopAllActions() {
    // Only scheduler_ is asked here, with no fall-back to the director; without one the call does
    // nothing.
    if (scheduler_) scheduler_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (scheduler_ && action) scheduler_->removeAction(action);
}

std::size_t Node::getNumberOfRunningActions() const {
    return scheduler_ ? scheduler_->getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Scheduler* s = schedulerFor(scheduler_, this);
    if (!s) {
        warnNoDirector();
        return;
    }
    s->scheduleOnce(this, std::move(fn), delay, key);
}

void Node::unschedule(const std::string& key) {
    if (scheduler_) scheduler_->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
}

// Cleanup reaches the whole subtree, so removing a parent also stops the actions and timers of its
// descendants. It leaves the tree itself intact.
void Node::cleanupRecursive() {
    if (scheduler_) scheduler_->removeAllForTarget(this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanupRecursive();
}

// --- life ----------------------------------------------------------------------------------------

void Node::onEnter() {
    // The flag is set before the walk, so a child added by game code during it enters at once
    // through addChild(); the running_ test below then keeps it from entering twice.
    running_ = true;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // The index and the held reference let onEnter() change the list: iterators could become
        // invalid, and a child that removes itself could be destroyed during its own call.
        RefPtr<Node> c = children_[i];
        if (!c->running_) c->onEnter();
    }
}

void Node::onExit() {
    // Children exit before their parent is marked as stopped. The size is read again each round,
    // so a child added meanwhile is also made to exit.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> c = children_[i];
        if (c->running_) c->onExit();
    }
    running_ = false;
}

void Node::setRunningRecursive(bool on) {
    if (on) onEnter();
    else onExit();
}

// One hidden ancestor is enough to hide the node, just as visit() skips the whole subtree of a
// hidden node.
bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- drawing -------------------------------------------------------------------------------------

void Node::visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) {
    if (!visible_) return;
    Affine world = parentToWorld * getNodeToParentTransform();
    uint8_t op = mulOpacity(opacity_, parentOpacity);
    Color3B col = mulColor(color_, parentColor);
    // The node draws with its combined values in either case; the cascade flags decide only what
    // the children get. Without cascading they start again from 255 and white, as in
    // getDisplayedOpacity() and getDisplayedColor().
    uint8_t passOp = cascadeOpacity_ ? op : 255;
    Color3B passCol = cascadeColor_ ? col : Color3B::WHITE;
    sortChildrenIfNeeded();
    std::size_t i = 0, n = children_.size();
    // After the sort the negative z values come first, so these children are drawn behind the node
    // and the rest in front. The count n was read once, so drawing must not add or remove
    // children.
    for (; i < n && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(list, world, passOp, passCol);
    draw(list, world, op, col);
    for (; i < n; ++i) children_[i]->visit(list, world, passOp, passCol);
}

void Node::draw(DrawList&, const Affine&, uint8_t, Color3B) {}

// --- Scene and layers ----------------------------------------------------------------------------

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Position then names the origin, so a scene at (0, 0) covers the frame although its anchor is
    // in the middle.
    setIgnoreAnchorPointForPosition(true);
    setContentSize(frameSize());
    return true;
}

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    setContentSize(frameSize());
    return true;
}

RefPtr<LayerRGBA> LayerRGBA::create() { return makeRef<LayerRGBA>(); }

bool LayerRGBA::init() {
    if (!Layer::init()) return false;
    // With both flags on, fading or tinting this layer affects its children; a plain Layer does
    // not set them.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    RefPtr<LayerColor> p(new LayerColor());
    if (!p->initWithColor(color)) return {};
    return p;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> p(new LayerColor());
    if (!p->initWithColor(color, width, height)) return {};
    return p;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = frameSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // These calls must follow Layer::init(), which sets the frame size and would overwrite the
    // requested one. Alpha is kept as the node's opacity, so a later setOpacity() replaces it.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

namespace {
// The corners go round the rectangle from the origin, along the width first. They are transformed
// one by one, so position and scale are already in them.
void setCorners(DrawCommand& c, const Affine& t, Size s) {
    c.corners[0] = t.apply({0, 0});
    c.corners[1] = t.apply({s.width, 0});
    c.corners[2] = t.apply({s.width, s.height});
    c.corners[3] = t.apply({0, s.height});
}
}  // namespace

void LayerColor::draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) {
    if (opacity == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.texture = nullptr;
    setCorners(c, nodeToWorld, contentSize_);
    // The arguments already include the parents' share from visit(), so the layer's own colour and
    // opacity must not be multiplied in again.
    c.color = Color4B(color, opacity);
    c.transform = nodeToWorld;
    c.node = this;
    list.push(c);
}

RefPtr<LayerGradient> LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    RefPtr<LayerGradient> p(new LayerGradient());
    if (!p->initWithColors(start, end, vector)) return {};
    return p;
}

bool LayerGradient::initWithColors(const Color4B& start, const Color4B& end, const Vec2& vector) {
    // Opacity starts at 255 because draw() multiplies it into both end alphas. Passing start.a
    // would count it twice: 128 would come out as 64.
    if (!LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255))) return false;
    start_ = start;
    end_ = end;
    vector_ = vector;
    return true;
}

void LayerGradient::draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) {
    if (opacity == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    (void)color;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Gradient;
    setCorners(c, nodeToWorld, contentSize_);
    // Both ends fade together with the layer: at opacity 128 an alpha of 200 becomes 100, and an
    // end with alpha 0 stays fully transparent.
    c.color = Color4B(start_.r, start_.g, start_.b, mulOpacity(start_.a, opacity));
    c.endColor = Color4B(end_.r, end_.g, end_.b, mulOpacity(end_.a, opacity));
    c.vector = vector_;
    c.transform = nodeToWorld;
    c.node = this;
    list.push(c);
}

}  // namespace engine
