// The include graph of game/ runs one way: rules ← cards ← players ← widgets and panels ← table ← app
// (util, the random source and the thinker, sits at the bottom beside rules; the strong computer's
// look-ahead, on the rules alone, beside cards). A file may include its own folder, the
// engine's core and any folder below its own; never a folder above or beside it, nor a backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer of each folder of game/; a folder not listed here is itself a fault.
// The controls (where a person would tap) sit on top: they read the table for the desktop, the page,
// the simulator and the benchmarks, and nothing in the game includes them.
const std::map<std::string, int> kLayers = {{"rules", 0},   {"util", 0},    {"cards", 1}, {"strong", 1},
                                            {"players", 2}, {"widgets", 3}, {"panels", 3}, {"table", 4},
                                            {"app", 5},     {"controls", 6}};

// The faults of one file: `folder` is its folder under game/, `text` its contents.
std::vector<std::string> faults(const std::string& file, const std::string& folder, const std::string& text) {
    std::vector<std::string> out;
    auto own = kLayers.find(folder);
    if (own == kLayers.end()) {
        out.push_back(file + ": the folder '" + folder + "' has no place in the layers");
        return out;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, 8, "#include") != 0) continue;
        std::size_t open = line.find_first_of("\"<", at + 8);
        if (open == std::string::npos) continue;
        std::size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
        std::string target = line.substr(open + 1, close - open - 1);
        std::string top = target.substr(0, target.find('/'));
        if (top == "SDL2" || top.rfind("SDL", 0) == 0 || top == "headless" || top == "sdl" || top == "web" ||
            target.rfind("emscripten", 0) == 0) {
            out.push_back(file + ": includes the backend header " + target);
            continue;
        }
        if (line[open] == '<' || top == "engine" || target.find('/') == std::string::npos) continue;
        auto layer = kLayers.find(top);
        if (layer == kLayers.end()) {
            out.push_back(file + ": includes " + target + " from outside the game's layers");
        } else if (top != folder && layer->second >= own->second) {
            out.push_back(file + ": " + folder + " includes " + target + ", against the layers");
        }
    }
    return out;
}

}  // namespace

TEST(IncludeGraph, TheCheckFindsEdgesAgainstTheLayers) {
    struct Case {
        const char* folder;
        const char* text;
        bool fault;
    };
    const Case cases[] = {
        {"cards", "#include \"cards/Card.h\"\n#include \"engine/engine.h\"\n#include <vector>\n", false},
        {"table", "#include \"players/Player.h\"\n#include \"rules/State.h\"\n", false},
        {"cards", "#include \"table/GameDesk.h\"\n", true},
        {"players", "  #include \"app/GameApp.h\"\n", true},
        {"panels", "#include \"widgets/Number.h\"\n", true},  // beside, not below
        {"widgets", "#include \"headless/Harness.h\"\n", true},
        {"app", "#include <SDL2/SDL.h>\n", true},
        {"extras", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(!faults("f.cpp", c.folder, c.text).empty(), c.fault) << c.folder << ": " << c.text;
}

TEST(IncludeGraph, TheGameIncludesOneWay) {
    const fs::path root = fs::path(GOSTOP_SOURCE_DIR) / "game";
    std::vector<std::string> all;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        fs::path rel = fs::relative(entry.path(), root);
        std::string folder = rel.begin()->string();
        if (rel.has_parent_path() == false) folder = "";
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (std::string& f : faults(rel.string(), folder, text.str())) all.push_back(std::move(f));
        ++files;
    }
    EXPECT_GT(files, 30);
    for (const std::string& f : all) ADD_FAILURE() << f;
}
