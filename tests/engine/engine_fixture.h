// Shared helpers for the engine tests: a minimal application on the headless backend with a running
// scene, and tiny PNG files for the texture cache.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "headless/Harness.h"

namespace enginetest {

using namespace engine;

// An application whose hooks do what a game's do: background stops the frame loop, foreground restarts it.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        launched = true;
        return true;
    }
    void applicationDidEnterBackground() override { getDirector()->stopAnimation(); }
    void applicationWillEnterForeground() override { getDirector()->startAnimation(); }
    bool launched = false;
};

// Writes a PNG signature and IHDR chunk (enough for the cache to know the picture's size).
inline void writePng(const std::string& path, uint32_t w, uint32_t h) {
    std::ofstream out(path, std::ios::binary);
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.write(reinterpret_cast<const char*>(sig), 8);
    auto be32 = [&](uint32_t v) {
        unsigned char b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    be32(13);
    out.write("IHDR", 4);
    be32(w);
    be32(h);
    const unsigned char rest[5] = {8, 6, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), 5);
    be32(0);  // CRC, not checked
}

// A launched application of the phone's frame size with an empty running scene. Resources come from a
// fresh temporary folder that tests fill with writePng.
class EngineTest : public ::testing::Test {
protected:
    EngineTest()
        : resources(headless::Harness::makeTempFolder("engine-res-")),
          harness(app, Size(1242, 2208), resources) {
        harness.launch();
        scene = Scene::create();
        director()->runWithScene(scene.get());
    }
    ~EngineTest() override { headless::Harness::removeFolder(resources); }

    Director* director() { return app.getDirector(); }
    Scheduler* scheduler() { return director()->getScheduler(); }
    std::string png(const std::string& name, uint32_t w, uint32_t h) {
        writePng(resources + "/" + name, w, h);
        return name;
    }

    std::string resources;
    TestApp app;
    headless::Harness harness;
    RefPtr<Scene> scene;
};

}  // namespace enginetest
