// The node tree: drawing order by z-order and arrival, transforms and space conversion, opacity and
// colour cascade, layers' sizes and what they draw.
#include <algorithm>
#include <climits>
#include <iterator>
#include <random>
#include <vector>

#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

class NodeTest : public EngineTest {
protected:
    // A coloured layer issues a draw command, which a plain node does not, so the name given here
    // shows up in drawn.
    RefPtr<LayerColor> box(const char* name) {
        auto l = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
        l->setName(name);
        return l;
    }
    // Names of the nodes that drew something, in drawing order.
    std::vector<std::string> drawn() {
        // Each call renders the tree afresh, so changes made since the last call are included.
        std::vector<std::string> out;
        for (auto& c : harness.render().commands())
            out.push_back(static_cast<const Node*>(c.node)->getName());
        return out;
    }
};

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrival) {
    auto parent = box("parent");
    scene->addChild(parent.get());
    auto a = box("a"), b = box("b"), c = box("c"), back = box("back");
    parent->addChild(a.get(), 5);
    parent->addChild(b.get(), 1);
    parent->addChild(c.get(), 5);
    parent->addChild(back.get(), -1);
    // A negative z-order draws before the parent itself. After the parent come b with 1, then a
    // and c, which share 5 and keep the order in which they were added.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"back", "parent", "b", "a", "c"}));

    parent->reorderChild(a.get(), 5);  // same z, but a new arrival: now after c
    EXPECT_EQ(drawn(), (std::vector<std::string>{"back", "parent", "b", "c", "a"}));
    b->setLocalZOrder(9);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"back", "parent", "c", "a", "b"}));
    // The list of children is kept in drawing order as well, so the highest z-order is at its
    // back.
    EXPECT_EQ(parent->getChildren().back().get(), b.get());

    c->setVisible(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"back", "parent", "a", "b"}));
    parent->setVisible(false);
    EXPECT_TRUE(drawn().empty()) << "an invisible node hides its subtree";
}

// Any mix of additions, reorders, moves and removals leaves the children in (z-order, arrival) order,
// whether a few of them changed place since the last sort or most of them did. The model keeps its own
// arrival count; z-orders span the whole int range.
TEST_F(NodeTest, ChildrenStayInOrderThroughAnyMixOfChanges) {
    // What the test expects of one child. Arrival numbers are not reused, so two entries never
    // compare equal.
    struct Model {
        Node* node;
        int z;
        unsigned arrival;
    };
    auto parent = Node::create(), elsewhere = Node::create();
    // The pool keeps a reference to each node, so those removed from the parent survive and can be
    // picked again.
    std::vector<RefPtr<Node>> pool;
    for (int i = 0; i < 150; ++i) pool.push_back(Node::create());
    std::vector<Model> model;
    unsigned arrivals = 0;
    // A fixed seed makes a failing run repeatable.
    std::mt19937 rng(12345);
    // The repeated zeros make ties frequent, so arrival often decides. The extreme values would
    // overflow if two z-orders were compared by subtracting them.
    const int zs[] = {INT_MIN, -3, -1, 0, 0, 0, 1, 2, 7, INT_MAX};
    auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    // Gives the end of the model for a node that is not a child of parent at the moment.
    auto find = [&](Node* n) {
        return std::find_if(model.begin(), model.end(), [&](const Model& m) { return m.node == n; });
    };
    struct Batch {
        int changes;
        bool clearFirst;
    };
    // Batches of a few changes, of more than a sort takes apart from the rest, and restarts from empty.
    const Batch batches[] = {{120, false}, {3, false}, {20, false}, {1, false},  {90, false},
                             {40, false},  {0, false}, {64, false}, {65, false}, {30, true}, {8, false}};
    for (const Batch& batch : batches) {
        if (batch.clearFirst) {
            parent->removeAllChildren();
            model.clear();
        }
        for (int k = 0; k < batch.changes; ++k) {
            Node* n = pool[pick(pool.size())].get();
            const int z = zs[pick(std::size(zs))];
            auto it = find(n);
            // Two of the five outcomes add a node, while the others do nothing for a node that is
            // not a child, so the parent fills up from empty.
            switch (pick(5)) {
                case 0:
                case 1:  // added (or added again: a new arrival)
                    parent->addChild(n, z);
                    // The old entry is erased before the new one is appended, because appending
                    // may move the vector's storage and leave the iterator invalid.
                    if (it != model.end()) model.erase(it);
                    model.push_back({n, z, ++arrivals});
                    break;
                case 2:  // reordered, through either call
                    if (it == model.end()) break;
                    // Both calls must count as a new arrival, even when the z-order stays the
                    // same.
                    if (k % 2) parent->reorderChild(n, z);
                    else n->setLocalZOrder(z);
                    it->z = z;
                    it->arrival = ++arrivals;
                    break;
                case 3:  // taken to another parent
                    if (it == model.end()) break;
                    // Adding the node elsewhere must take it out of parent by itself; there is no
                    // explicit removal here.
                    elsewhere->addChild(n);
                    model.erase(it);
                    break;
                default:  // removed
                    if (it == model.end()) break;
                    n->removeFromParent();
                    model.erase(it);
                    break;
            }
        }
        std::sort(model.begin(), model.end(), [](const Model& a, const Model& b) {
            // Compares the values directly, and since arrivals differ, the result does not depend
            // on the sort being stable.
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
        std::vector<Node*> want, got;
        for (auto& m : model) want.push_back(m.node);
        // The children are read only after the whole batch, so its changes pile up before the
        // order is checked. A batch of 0 checks that an order already settled stays as it was.
        for (auto& c : parent->getChildren()) got.push_back(c.get());
        ASSERT_EQ(got, want) << "after a batch of " << batch.changes;
    }
}

TEST_F(NodeTest, AnchorPositionAndScaleMakeTheTransform) {
    auto n = Node::create();
    scene->addChild(n.get());
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    n->setScale(2, 3);
    EXPECT_EQ(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 300)) << "the anchor sits on the position";
    // The anchor is 50 by 25 inside the node, scaled to 100 by 75, so the origin is at 200 - 100
    // and 300 - 75.
    EXPECT_EQ(n->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 225));
    EXPECT_EQ(n->getBoundingBox(), Rect(100, 225, 200, 150));
    // A trip to node space and back must return the same point, apart from rounding in the inverse
    // transform.
    Vec2 back = n->convertToNodeSpace(Vec2(123, 456));
    Vec2 again = n->convertToWorldSpace(back);
    EXPECT_NEAR(again.x, 123, 1e-3);
    EXPECT_NEAR(again.y, 456, 1e-3);

    auto child = Node::create();
    n->addChild(child.get());
    child->setPosition(10, 10);
    // The parent's scale applies to the child's position: 100 + 10 * 2 and 225 + 10 * 3.
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(120, 255));

    auto layer = Layer::create();  // anchor ignored for position: its origin sits on the position
    scene->addChild(layer.get());
    layer->setPosition(7, 8);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(7, 8));
    EXPECT_EQ(layer->getContentSize(), Size(1242, 2208));
}

TEST_F(NodeTest, OpacityCascadesOnlyThroughCascadingParents) {
    auto rgba = LayerRGBA::create();
    auto plain = Layer::create();
    scene->addChild(rgba.get());
    scene->addChild(plain.get());
    auto inRgba = box("inRgba"), inPlain = box("inPlain");
    rgba->addChild(inRgba.get());
    plain->addChild(inPlain.get());
    inRgba->setOpacity(128);
    rgba->setOpacity(128);
    plain->setOpacity(128);
    // 128 * 128 / 255 is about 64.
    EXPECT_EQ(inRgba->getDisplayedOpacity(), 64);
    // The plain layer keeps its opacity of 128 to itself, so its child stays fully opaque.
    EXPECT_EQ(inPlain->getDisplayedOpacity(), 255);

    const DrawList& list = harness.render();
    // The two parents draw nothing themselves, so the commands are those of the boxes, in the
    // order their parents were added.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.commands()[0].color.a, 64);
    EXPECT_EQ(list.commands()[1].color.a, 255);

    // Through two levels, and fading the parent fades the picture.
    auto deeper = box("deeper");
    // The middle layer has to cascade too, so that the zero set on rgba can reach the box below
    // it.
    inRgba->setCascadeOpacityEnabled(true);
    inRgba->addChild(deeper.get());
    rgba->setOpacity(0);
    EXPECT_EQ(deeper->getDisplayedOpacity(), 0);
    rgba->setColor(Color3B(255, 0, 0));
    // Colour passes down in the same way: white times red gives red.
    EXPECT_EQ(inRgba->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(NodeTest, ColourLayersFillTheFrameAndGradientsKeepTheirColours) {
    // Created without a size, the layer takes that of the frame.
    auto fill = LayerColor::create(Color4B(10, 20, 30, 200));
    EXPECT_EQ(fill->getContentSize(), Size(1242, 2208));
    // The alpha of the colour becomes the layer's opacity, and the draw command gets it back as
    // its alpha.
    EXPECT_EQ(fill->getOpacity(), 200);
    scene->addChild(fill.get());
    // The vector (1, 0) runs the gradient along x, from an alpha of 163 to 0.
    auto band = LayerGradient::create(Color4B(255, 0, 0, 163), Color4B(255, 0, 0, 0), Vec2(1, 0));
    band->setContentSize(Size(300, 80));
    band->setPosition(5, 6);
    scene->addChild(band.get());
    const DrawList& list = harness.render();
    ASSERT_EQ(list.size(), 2u);
    const DrawCommand& q = list.commands()[0];
    EXPECT_EQ(q.kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(q.texture, nullptr);
    EXPECT_EQ(q.color, Color4B(10, 20, 30, 200));
    EXPECT_EQ(q.corners[2], Vec2(1242, 2208));
    const DrawCommand& g = list.commands()[1];
    EXPECT_EQ(g.kind, DrawCommand::Kind::Gradient);
    EXPECT_EQ(g.color, Color4B(255, 0, 0, 163));
    EXPECT_EQ(g.endColor, Color4B(255, 0, 0, 0));
    EXPECT_EQ(g.vector, Vec2(1, 0));
    EXPECT_EQ(g.corners[0], Vec2(5, 6));
    // The opposite corner is the position plus the size: 5 + 300 and 6 + 80.
    EXPECT_EQ(g.corners[2], Vec2(305, 86));
}

TEST_F(NodeTest, ATreeEntersAndLeavesTheRunningScene) {
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child.get());
    // Having a parent is not enough to run; the top of the tree must be in the running scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent.get());
    EXPECT_TRUE(child->isRunning());
    RefPtr<Node> keep = parent;
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
    // Removing the parent stops the whole subtree but leaves the links inside it intact.
    EXPECT_EQ(child->getParent(), parent.get());
    auto other = Node::create();
    scene->addChild(other.get());
    other->addChild(child.get());  // moves from its old parent
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The child runs again because its new parent is already in the running scene.
    EXPECT_TRUE(child->isRunning());
    other->setTag(3);
    EXPECT_EQ(scene->getChildByTag(3), other.get());
}

}  // namespace
}  // namespace enginetest
