// A pictures-and-sounds folder that is empty, damaged or half missing: the program names what it
// cannot use, once each, and plays on (here offscreen, through a screenshot of the dealt table).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Desktop.h"
#include "headless/Harness.h"

namespace fs = std::filesystem;
using engine::headless::Harness;

namespace {

std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// Copies the game's resources into `to`, each file passed through `change` (which may drop it).
void copyResources(const fs::path& to, const std::function<bool(const fs::path& name, std::string& bytes)>& change) {
    const fs::path from = GOSTOP_RESOURCES_DIR;
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), from);
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!change(rel, bytes)) continue;
        fs::create_directories((to / rel).parent_path());
        std::ofstream(to / rel, std::ios::binary) << bytes;
    }
}

}  // namespace

TEST(Resources, UnusableFilesAreNamedOnceAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&, std::string&)> change;  // null: an empty folder
        std::vector<std::pair<std::string, std::size_t>> said;        // piece of stderr → times
    };
    const Case cases[] = {
        {"an empty folder", nullptr, {{"holds no game pictures", 1}}},
        // Every picture cut to a third (a PNG whose data ends early), decoded on the worker threads.
        {"damaged pictures",
         [](const fs::path& rel, std::string& bytes) {
             if (rel.extension() == ".png") bytes.resize(bytes.size() / 3);
             return true;
         },
         {{"cannot draw picture background.png", 1}, {"cannot draw picture card_s.png", 1}}},
        {"missing pictures",
         [](const fs::path& rel, std::string&) { return rel != "background.png" && rel != "main_bk.png"; },
         {{"missing picture: background.png", 1}, {"missing picture: main_bk.png", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = Harness::makeTempFolder("gostop-resources-");
        const fs::path res = fs::path(work) / "res";
        fs::create_directories(res);
        if (c.change) copyResources(res, c.change);
        setenv("GOSTOP_RESOURCES", res.c_str(), 1);
        testing::internal::CaptureStderr();
        const int code = desktop::runDesktop("gostop", {"--screenshot", work + "/shot.png", "--at", "6", "--autoplay",
                                                        "--seed", "3", "--size", "310x552", "--data-dir", work + "/data"});
        const std::string err = testing::internal::GetCapturedStderr();
        unsetenv("GOSTOP_RESOURCES");
        EXPECT_EQ(code, 0) << err;
        EXPECT_TRUE(fs::is_regular_file(work + "/shot.png"));
        for (const auto& [piece, times] : c.said) EXPECT_EQ(count(err, piece), times) << piece << " in:\n" << err;
        Harness::removeFolder(work);
    }
}
