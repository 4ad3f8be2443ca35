// The rules help's background cut on screens of exactly the picture's shape, with a background picture
// whose size differs from the design screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "headless/Harness.h"
#include "panels/HelpPanel.h"

using namespace engine;

namespace {

struct BareApp : Application {
    bool applicationDidFinishLaunching() override { return true; }
};

// Only the header of a PNG: the texture cache reads its size from it.
void writePngHeader(const std::filesystem::path& path, uint32_t width, uint32_t height) {
    unsigned char h[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        h[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        h[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(h), sizeof h);
}

// The game's pictures, with background.png replaced by a picture of another size.
struct OddBackgroundFolder {
    std::string path = headless::Harness::makeTempFolder("gostop-help-bg-");
    OddBackgroundFolder(uint32_t tw, uint32_t th) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(headless::Harness::defaultResourcesDir()))
            if (entry.path().extension() == ".png")
                fs::copy_file(entry.path(), fs::path(path) / entry.path().filename());
        writePngHeader(fs::path(path) / "background.png", tw, th);
    }
    ~OddBackgroundFolder() { headless::Harness::removeFolder(path); }
};

}  // namespace

// The picture covers the screen: its full width when W/H > 0.6064453, its full height otherwise. A
// screen of exactly 1242:2048 (0.6064453125) is on the wide side.
TEST(HelpBackground, BackgroundCutFollowsTheScreenShape) {
    const float tw = 1500, th = 2600;
    OddBackgroundFolder folder(1500, 2600);
    const struct {
        Size frame;
        bool wide;
    } cases[] = {{Size(1242, 2048), true}, {Size(621, 1024), true}, {Size(1536, 2048), true},
                 {Size(1242, 2208), false}};
    for (const auto& c : cases) {
        BareApp app;
        headless::Harness h(app, c.frame, folder.path);
        ASSERT_TRUE(h.launch());
        auto panel = HelpPanel::create();
        ASSERT_TRUE(panel);
        auto* background = dynamic_cast<Sprite*>(panel->content->getChildren().front().get());
        ASSERT_NE(background, nullptr);
        const float W = c.frame.width, H = c.frame.height;
        const float k = c.wide ? W / 1242 : H / 2048;
        const Rect expected = c.wide ? Rect(0, th / 2 - H / (2 * k), tw, H / k) : Rect(tw / 2 - W / (2 * k), 0, W / k, th);
        const Rect got = background->getTextureRect();
        SCOPED_TRACE(testing::Message() << W << " x " << H);
        EXPECT_NEAR(got.origin.x, expected.origin.x, 1e-3);
        EXPECT_NEAR(got.origin.y, expected.origin.y, 1e-3);
        EXPECT_NEAR(got.size.width, expected.size.width, 1e-3);
        EXPECT_NEAR(got.size.height, expected.size.height, 1e-3);
        EXPECT_FLOAT_EQ(background->getScale(), k);
        EXPECT_FLOAT_EQ(background->getPositionX(), W / 2);
        EXPECT_FLOAT_EQ(background->getPositionY(), H / 2);
    }
}
