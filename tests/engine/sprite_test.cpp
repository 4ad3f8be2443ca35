// Pictures: sizes from PNG headers, texture rectangles, missing and broken files named once and drawn
// as nothing.
#include <fstream>

#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

using SpriteTest = EngineTest;

// Each test makes sprites from a PNG, a missing name or a file of plain text, then checks their
// size and texture and, in most cases, what one render of the scene yields. Sprites share textures
// through the director's cache, whose key is the name given to create, while the texture itself
// keeps the full path. A sprite must be added to the scene before the render for its draw commands
// to count.
TEST_F(SpriteTest, APictureGivesItsSizeAndIsCachedOnce) {
    auto s = Sprite::create(png("card.png", 120, 190));
    EXPECT_EQ(s->getContentSize(), Size(120, 190));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    TextureCache* cache = director()->getTextureCache();
    EXPECT_EQ(cache->getTextureForKey("card.png"), s->getTexture());
    EXPECT_EQ(Sprite::create("card.png")->getTexture(), s->getTexture());
    EXPECT_TRUE(s->getTexture()->isValid());
    EXPECT_EQ(s->getTexture()->getPath(), resources + "/card.png");

    auto part = Sprite::create("card.png", Rect(10, 20, 30, 40));
    EXPECT_EQ(part->getContentSize(), Size(30, 40));
    scene->addChild(part.get());
    part->setPosition(100, 100);
    const DrawList& list = harness.render();
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.texture, s->getTexture());
    EXPECT_EQ(c.src, Rect(10, 20, 30, 40));
    // The anchor is the middle, so a 30 by 40 part at (100, 100) starts at 100 - 15 = 85 and 100 -
    // 20 = 80; the opposite corner is (115, 120).
    EXPECT_EQ(c.corners[0], Vec2(85, 80));
    EXPECT_EQ(c.corners[2], Vec2(115, 120));

    part->setTexture("card.png");  // a new picture shows all of it
    EXPECT_EQ(part->getContentSize(), Size(120, 190));
}

TEST_F(SpriteTest, AMissingPictureIsNamedOnceAndDrawsNothing) {
    testing::internal::CaptureStderr();
    auto a = Sprite::create("nowhere.png");
    auto b = Sprite::create("nowhere.png");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "missing picture: nowhere.png (looked in " + resources + ")\n");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_FALSE(a->getTexture()->isValid());
    EXPECT_EQ(director()->getTextureCache()->missingFiles().count("nowhere.png"), 1u);
    scene->addChild(a.get());
    EXPECT_EQ(harness.render().size(), 0u);
}

TEST_F(SpriteTest, AFileThatIsNotAPngIsNamedAndDrawsNothing) {
    std::ofstream(resources + "/broken.png") << "not a picture at all, just text";
    testing::internal::CaptureStderr();
    auto s = Sprite::create("broken.png");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.png"), std::string::npos);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    // Adding it to the scene matters: an empty list would prove nothing for a sprite that is not
    // in the tree.
    scene->addChild(s.get());
    EXPECT_EQ(harness.render().size(), 0u);
}

TEST_F(SpriteTest, SpriteFramesSwitchThePictureAndRectangle) {
    std::string sheet = png("sheet.png", 200, 100);
    auto frame = SpriteFrame::create(sheet, Rect(100, 0, 100, 100));
    auto s = Sprite::createWithSpriteFrame(frame.get());
    EXPECT_EQ(s->getTextureRect(), Rect(100, 0, 100, 100));
    // The texture is the whole sheet, 200 wide; the frame only selects its right half, from x =
    // 100.
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 200);
    s->setSpriteFrame(sheet, Rect(0, 0, 50, 50));
    EXPECT_EQ(s->getContentSize(), Size(50, 50));
    auto empty = Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace enginetest
