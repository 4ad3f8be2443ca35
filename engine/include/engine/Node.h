// The scene graph: nodes, scenes and layers.
//
// Map: Node (transform, tree, opacity/colour, actions and timers, drawing visit) · Scene · Layer ·
// LayerRGBA (layer with opacity cascade on) · LayerColor · LayerGradient.
//
// Transform. A node's parent-space transform is
//     T(position + (ignoreAnchorPointForPosition ? anchorPx : 0)) · S(scaleX·orbitSquash, scaleY) · T(-anchorPx)
// with anchorPx = anchorPoint × contentSize. So with the anchor honoured the anchor point sits on `position`;
// layers and scenes ignore it for positioning (their origin sits on `position`) but still scale about it.
// orbitSquash is |cos(angle)| of a running camera orbit (1 when none): the node is drawn squashed across.
//
// Drawing order. Children are drawn by ascending local z-order, equal z-orders by order of arrival (the
// order of addChild / reorderChild calls; reorderChild counts as a new arrival). Children with negative z
// are drawn before the node's own content, the rest after. Invisible nodes are skipped with their subtree.
//
// Opacity. displayedOpacity = opacity × (parent cascades ? parent's displayedOpacity / 255 : 1). A node
// whose cascadeOpacity is on passes its displayed opacity down; otherwise its children use their own.
// Colour cascades the same way when cascadeColor is on.
//
// Life. A node is running while it is in the running scene's tree (onEnter/onExit bracket it). Actions and
// timers run whether or not the node is attached, as long as the director's frame loop runs. Removing a
// node from its parent stops and drops its actions and timers and those of its whole subtree; so does
// its destruction. A node keeps its children alive (RefPtr); the parent pointer is plain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Director;
class DrawList;
class EventDispatcher;
class EventListenerTouchOneByOne;
class Scheduler;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Stops the child's (and its subtree's) actions and timers; detaches it (the child may die here).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    // Sets the z-order of a child and counts it as a new arrival.
    void reorderChild(Node* child, int localZOrder);
    Node* getParent() const { return parent_; }
    // Children in drawing order (sorted by z-order, then arrival).
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;

    // --- properties (set* overwrites) ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const { return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height}; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // The uniform scale; scaleX when the two differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Camera-orbit angle about the vertical axis, in degrees; drawn as a horizontal squash by |cos|.
    void setOrbitAngle(float degrees);
    float getOrbitAngle() const { return orbitAngle_; }
    float getOrbitSquash() const { return orbitSquash_; }

    virtual void setVisible(bool v);
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    void setLocalZOrder(int z);  // through the parent's reorderChild when attached
    int getLocalZOrder() const { return localZOrder_; }
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // --- space conversion ---
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Content rectangle (0,0,contentSize) mapped into the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // --- actions and timers ---
    // Starts the action on this node; it gets its first time step from the next scheduler step on.
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;
    // Calls fn(elapsed) once, `delay` seconds from now. A second schedule with the same key replaces it.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // --- life in the running scene ---
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // --- drawing ---
    // Walks the subtree in drawing order and appends its commands to the list.
    virtual void visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor);
    // Emits this node's own content (nothing for a plain node).
    virtual void draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color);

    // The director whose scheduler runs this node's actions: the one of the running application.
    Director* getDirector() const;

protected:
    // Adds the node's `listener` to the running director's touch dispatcher the first time this is asked
    // while there is a director; `added` remembers it, so that a listener removed later stays removed.
    void addTouchListenerOnce(EventListenerTouchOneByOne* listener, bool& added);
    void sortChildrenIfNeeded() const;
    void sortAllChildren() const;
    void setRunningRecursive(bool on);
    void cleanupRecursive();

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;

    Vec2 position_;
    Vec2 anchorPoint_{0, 0};
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float orbitAngle_ = 0, orbitSquash_ = 1;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = -1;
    std::string name_;
    bool running_ = false;

private:
    friend class Scheduler;
    friend class EventDispatcher;
    friend class Director;
    // The scheduler holding this node's actions and timers (null when it holds none), and how many.
    Scheduler* scheduler_ = nullptr;
    unsigned scheduledCount_ = 0;
    // The dispatcher holding listeners of this node (null when none), how many, and the first of them
    // (they chain on in the order they were added).
    EventDispatcher* dispatcher_ = nullptr;
    unsigned listenerCount_ = 0;
    EventListenerTouchOneByOne* firstListener_ = nullptr;
    // Listeners on this node and its whole subtree (the dispatcher's walk skips subtrees without any).
    unsigned subtreeListeners_ = 0;
    void addSubtreeListeners(long delta);  // on this node and every ancestor
    // Arrival counter for this node's children (z-order ties).
    unsigned childArrivals_ = 0;
    // Set when this node was added to its parent or reordered there and the parent has not sorted its
    // children since; the children not marked are always in drawing order among themselves.
    bool placeChanged_ = false;
    // How many of this node's children are so marked.
    mutable unsigned placeChangedChildren_ = 0;
    // Counts every change that can move a listener in the drawing order of any tree: a node destroyed, a
    // child added or removed, a z-order set, a listener added or removed (counted by the dispatcher). The
    // touch dispatcher keeps its order of listeners while this stays put.
    static inline unsigned long treeChanges_ = 0;
};

// A scene: the root of a tree that the director runs. Content size = the frame; anchor ignored.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

// A layer: content size = the frame, anchor (0.5, 0.5) ignored for position.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
};

// A layer whose opacity (and colour) cascade to its children.
class LayerRGBA : public Layer {
public:
    static RefPtr<LayerRGBA> create();
    bool init() override;
};

// A layer filled with one colour and opacity; default size = the frame.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) override;
};

// A layer filled with a linear gradient from start colour/opacity to end colour/opacity along `vector`.
class LayerGradient : public LayerColor {
public:
    static RefPtr<LayerGradient> create(const Color4B& start, const Color4B& end, const Vec2& vector);
    bool initWithColors(const Color4B& start, const Color4B& end, const Vec2& vector);
    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) override;
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }
    Vec2 getVector() const { return vector_; }

private:
    Color4B start_, end_;
    Vec2 vector_{0, -1};
};

}  // namespace engine
