// Checks the committed game resources against their manifest and against the names
// the game looks up: every picture is a PNG of the stated size that cuts evenly into
// its grid, every sound is an Ogg Vorbis stream shorter than three seconds.
//
// The PNG header and the Ogg pages are read here directly, so the test needs no
// image or audio library.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef GOSTOP_RESOURCES_DIR
#error "GOSTOP_RESOURCES_DIR must name the resources folder"
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kResources{GOSTOP_RESOURCES_DIR};

// A file that cannot be opened gives an empty vector, which the callers report as missing.
std::vector<unsigned char> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian, as PNG stores its numbers: 00 00 03 B0 gives 944. The caller must make sure that
// four bytes can be read.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Little-endian, as Ogg and Vorbis store theirs: 44 AC 00 00 gives 44100.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The low word comes first, so eight bytes must be readable.
uint64_t le64(const unsigned char* p) { return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32); }

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Width and height from the IHDR chunk, which a valid PNG carries first.
std::optional<PngSize> pngSize(const std::vector<unsigned char>& data) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 for the length, 4 for the type,
    // 13 of data and 4 of checksum. Passing this test keeps every fixed offset below in range.
    if (data.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin())) {
        return std::nullopt;
    }
    // The chunk length sits at byte 8 and its type at byte 12; IHDR data is 13 bytes long.
    if (be32(&data[8]) != 13 || std::string(data.begin() + 12, data.begin() + 16) != "IHDR") {
        return std::nullopt;
    }
    return PngSize{be32(&data[16]), be32(&data[20])};
}

// The Ogg page checksum: a CRC-32 that takes the highest bit first, starts at 0 and has no final
// inversion. The CRC-32 used by zlib and PNG gives other values for the same bytes, so it cannot
// stand in here.
uint32_t oggCrc(const unsigned char* p, size_t n) {
    // Built once, on the first call. Entry i is what byte i leaves behind after its eight bits
    // have been shifted out.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    // The top byte of the running value, mixed with the next input byte, picks the table entry,
    // which replaces eight single-bit steps.
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xff];
    return crc;
}

// The result of readOgg. After an error the other fields hold only what was gathered before the
// walk stopped, so error must be looked at first.
struct OggInfo {
    std::string error;  // empty when the stream is good
    uint32_t sampleRate = 0;
    int channels = 0;
    // For Vorbis this is the count of samples per channel up to the end of the page.
    uint64_t lastGranule = 0;
    int pages = 0;
    // 66150 samples at 44100 Hz give 1.5 seconds. An unread rate of 0 gives 0 instead of a
    // division by zero.
    double seconds() const { return sampleRate ? double(lastGranule) / sampleRate : 0.0; }
};

// Walks every page: capture pattern, checksum, one logical stream, a Vorbis
// identification header in the first packet, and an end-of-stream flag on the last page.
OggInfo readOgg(const std::vector<unsigned char>& data) {
    OggInfo info;
    size_t pos = 0;
    uint32_t serial = 0;
    bool sawEos = false;
    while (pos < data.size()) {
        // 27 bytes is the fixed part of a page header. The size is tested first so that reading
        // the four letters stays inside the data.
        if (data.size() - pos < 27 || std::string(data.begin() + pos, data.begin() + pos + 4) != "OggS") {
            info.error = "no Ogg page at byte " + std::to_string(pos);
            return info;
        }
        const unsigned char* h = &data[pos];
        // The number of entries, 0 to 255, in the table that follows the fixed header.
        const int segments = h[26];
        if (data.size() - pos < size_t(27 + segments)) {
            info.error = "truncated page header";
            return info;
        }
        size_t body = 0;
        // Each table entry is the length of one segment. Entries 255 and 40 give a body of 295
        // bytes and a page of 27 + 2 + 295 = 324.
        for (int i = 0; i < segments; ++i) body += h[27 + i];
        const size_t pageLen = 27 + segments + body;
        if (data.size() - pos < pageLen) {
            info.error = "truncated page";
            return info;
        }
        // The checksum is defined over the page with its own four bytes set to zero, so they are
        // cleared in a copy and the input stays as it was.
        std::vector<unsigned char> page(data.begin() + pos, data.begin() + pos + pageLen);
        const uint32_t stored = le32(&page[22]);
        std::fill(page.begin() + 22, page.begin() + 26, 0);
        if (oggCrc(page.data(), page.size()) != stored) {
            info.error = "bad checksum on page " + std::to_string(info.pages);
            return info;
        }
        // The first page fixes the serial number that later pages must repeat, and its body must
        // open with the identification header.
        if (info.pages == 0) {
            serial = le32(h + 14);
            const unsigned char* packet = h + 27 + segments;
            // That header is 30 bytes long: type 1, the word "vorbis", a four-byte version, then
            // the channel count at byte 11 and the sample rate at byte 12. The length test comes
            // first because these offsets are read directly.
            if (body < 30 || packet[0] != 1 || std::string(packet + 1, packet + 7) != "vorbis") {
                info.error = "first packet is not a Vorbis identification header";
                return info;
            }
            info.channels = packet[11];
            info.sampleRate = le32(packet + 12);
        } else if (le32(h + 14) != serial) {
            info.error = "more than one logical stream";
            return info;
        }
        // Tested before the flag is renewed, so it speaks of the page before this one: a page
        // marked as last may have no successor.
        if (sawEos) {
            info.error = "pages after the end of the stream";
            return info;
        }
        sawEos = (h[5] & 0x04) != 0;
        // Overwritten by each page, so the last one decides the length of the sound.
        info.lastGranule = le64(h + 6);
        ++info.pages;
        pos += pageLen;
    }
    // Empty input never enters the loop and is rejected here too.
    if (!sawEos) info.error = "stream has no end-of-stream page";
    return info;
}

// One manifest picture: its size in pixels and the number of equal cells across and down.
struct ImageEntry {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t cols = 1;
    uint32_t rows = 1;
};

// Reads the manifest once for the whole suite into static containers that the tests share and only
// read. Tests that need no manifest use plain TEST instead.
class ArtAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto text = readFile(kResources / "manifest.json");
        // Stops before the parser, which would throw on empty text.
        ASSERT_FALSE(text.empty()) << "missing " << (kResources / "manifest.json");
        const auto json = nlohmann::json::parse(text.begin(), text.end());
        images().clear();
        sounds().clear();
        // at() throws when a key is absent, so an incomplete entry fails the set-up and does not
        // slip through with default values.
        for (const auto& e : json.at("images")) {
            ImageEntry entry{e.at("name").get<std::string>(), e.at("width").get<uint32_t>(),
                             e.at("height").get<uint32_t>(), e.at("grid").at(0).get<uint32_t>(),
                             e.at("grid").at(1).get<uint32_t>()};
            // Keyed by name, so if a name is listed twice the later entry wins.
            images()[entry.name] = entry;
        }
        for (const auto& s : json.at("sounds")) sounds().push_back(s.get<std::string>());
    }

    static std::map<std::string, ImageEntry>& images() {
        static std::map<std::string, ImageEntry> m;
        return m;
    }
    static std::vector<std::string>& sounds() {
        static std::vector<std::string> v;
        return v;
    }

    // Null when the manifest does not list the name. The pointer stays good through the tests
    // because the map is filled only during set-up.
    static const ImageEntry* image(const std::string& name) {
        auto it = images().find(name);
        return it == images().end() ? nullptr : &it->second;
    }
};

// The names the game asks for; a renamed or forgotten file fails here.
std::vector<std::string> expectedImageNames() {
    std::vector<std::string> names = {
        "card_s.png", "arrow.png", "shadow.png", "main_bk.png", "back_moon.png", "back_bird.png",
        "back_flower.png", "back_light.png", "background.png", "backcenter.png", "backcenter_top.png",
        "backcenter_bottom.png", "self_card_frame.png", "other_card_frame.png", "score_info.png", "num5.png",
        "num_minus.png", "down_light.png", "up_light.png", "cao_dan.png", "qing_dan.png", "hong_dan.png",
        "bird.png", "three_light.png", "four_light.png", "five_light.png", "skin_num_frame.png", "feces.png",
        "feces_shadow.png", "sound_on.png", "sound_off.png", "btn_question_off.png", "btn_question_on.png",
        "btn_close.png", "sel_one.png", "sel_one_cn.png", "sel_one_cnt.png", "gostop.png", "show_card.png",
        "btn_go_off.png", "btn_go_on.png", "btn_stop_off.png", "btn_stop_on.png", "yes_btn_off.png",
        "yes_btn_on.png", "no_btn_off.png", "no_btn_on.png", "score_panel_blue.png", "win.png", "win_cn.png",
        "win_jp.png", "lose.png", "lose_cn.png", "lose_cnt.png", "lose_jp.png", "help_frame.png",
        "flash_bk.png"};
    for (int n = 1; n <= 9; ++n) names.push_back("go" + std::to_string(n) + ".png");
    // Each suffix adds eight names, 32 in all. It follows the button state, as in
    // "start_btn_off_cn.png".
    for (const std::string suffix : {"", "_cn", "_cnt", "_jp"}) {
        names.push_back("title" + suffix + ".png");
        names.push_back("dhk_03" + suffix + ".png");
        for (const std::string base : {"start_btn", "help_btn", "btn_again"}) {
            names.push_back(base + "_off" + suffix + ".png");
            names.push_back(base + "_on" + suffix + ".png");
        }
    }
    return names;
}

// Bare names; the manifest lists them with folder and extension, so "btn" is looked up as
// "ogg/btn.ogg".
std::vector<std::string> expectedSoundNames() {
    std::vector<std::string> names = {"btn",    "start",   "shake",  "bomb",   "match",    "mismatch",
                                      "kiss",   "sanda",   "pansl",  "guang3", "guang4",   "guang5",
                                      "godori", "hongdan", "chodan", "chungdan", "stop", "win", "lose"};
    for (int n = 1; n <= 9; ++n) names.push_back("go" + std::to_string(n));
    return names;
}

// Works in one direction only: a listed file that is not expected here passes. EXPECT lets one run
// report all the absent names.
TEST_F(ArtAssets, ManifestCoversEveryNameTheGameLooksUp) {
    for (const auto& name : expectedImageNames()) EXPECT_NE(image(name), nullptr) << name;
    const std::set<std::string> listed(sounds().begin(), sounds().end());
    for (const auto& name : expectedSoundNames()) EXPECT_EQ(listed.count("ogg/" + name + ".ogg"), 1u) << name;
}

TEST_F(ArtAssets, EveryPictureIsAPngOfItsStatedSizeAndCutsEvenlyIntoItsGrid) {
    // With no entries the loop would check nothing and the test would pass.
    ASSERT_FALSE(images().empty());
    for (const auto& [name, e] : images()) {
        SCOPED_TRACE(name);
        const auto data = readFile(kResources / name);
        ASSERT_FALSE(data.empty()) << "missing " << (kResources / name);
        const auto size = pngSize(data);
        ASSERT_TRUE(size.has_value()) << "not a PNG";
        EXPECT_EQ(size->width, e.width);
        EXPECT_EQ(size->height, e.height);
        // Fatal, because a zero here would make the remainders below divide by zero.
        ASSERT_GT(e.cols, 0u);
        ASSERT_GT(e.rows, 0u);
        EXPECT_EQ(e.width % e.cols, 0u);
        EXPECT_EQ(e.height % e.rows, 0u);
    }
}

TEST_F(ArtAssets, SheetsHaveTheGridsTheGameCuts) {
    struct Sheet {
        const char* name;
        uint32_t cols, rows;
    };
    for (const Sheet s : {Sheet{"card_s.png", 8, 7}, Sheet{"arrow.png", 4, 3}, Sheet{"num5.png", 10, 1},
                          Sheet{"bird.png", 2, 1}, Sheet{"cao_dan.png", 4, 1}, Sheet{"qing_dan.png", 4, 1},
                          Sheet{"hong_dan.png", 4, 1}}) {
        SCOPED_TRACE(s.name);
        const auto* e = image(s.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->cols, s.cols);
        EXPECT_EQ(e->rows, s.rows);
    }
    const auto* cards = image("card_s.png");
    ASSERT_NE(cards, nullptr);
    // Cells of 118 × 182 in an 8 × 7 grid make a sheet of 944 × 1274.
    EXPECT_EQ(cards->width, 8u * 118u);
    EXPECT_EQ(cards->height, 7u * 182u);
    const auto* flash = image("flash_bk.png");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->width, 1152u);
    EXPECT_EQ(flash->height, 2048u);
}

// Number puts this picture in a digit's place at the digits' scale, so another size would not fit
// the row.
TEST_F(ArtAssets, MinusSignIsOneDigitCell) {
    const auto* digits = image("num5.png");
    const auto* minus = image("num_minus.png");
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->width, digits->width / 10);
    EXPECT_EQ(minus->height, digits->height);
}

TEST_F(ArtAssets, HandFramesHoldTenCardsAtTheirPitch) {
    // the human's ten full-size cards 124 apart, the computer's small ones 87 apart from x = 46
    const auto* self = image("self_card_frame.png");
    const auto* other = image("other_card_frame.png");
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_GE(self->width, 10u * 124u);
    EXPECT_GE(self->height, 182u);
    // Ten cards have nine steps between them: 46 + 783 + 44 = 873.
    EXPECT_GE(other->width, 46u + 9u * 87u + 44u);
    EXPECT_GE(other->height, 134u);
}

TEST_F(ArtAssets, LanguageVariantsShareTheirSize) {
    // a translated picture must not move the layout
    const std::vector<std::vector<std::string>> groups = {
        {"title", "title_cn", "title_cnt", "title_jp"},
        {"dhk_03", "dhk_03_cn", "dhk_03_cnt", "dhk_03_jp"},
        {"sel_one", "sel_one_cn", "sel_one_cnt"},
        {"win", "win_cn", "win_jp", "lose", "lose_cn", "lose_cnt", "lose_jp"},
        {"start_btn_off", "start_btn_on", "start_btn_off_cn", "start_btn_on_cn", "start_btn_off_cnt",
         "start_btn_on_cnt", "start_btn_off_jp", "start_btn_on_jp"},
        {"help_btn_off", "help_btn_on", "help_btn_off_cn", "help_btn_on_cn", "help_btn_off_cnt",
         "help_btn_on_cnt", "help_btn_off_jp", "help_btn_on_jp"},
        {"btn_again_off", "btn_again_on", "btn_again_off_cn", "btn_again_on_cn", "btn_again_off_cnt",
         "btn_again_on_cnt", "btn_again_off_jp", "btn_again_on_jp"},
        {"btn_go_off", "btn_go_on", "btn_stop_off", "btn_stop_on"},
        {"yes_btn_off", "yes_btn_on", "no_btn_off", "no_btn_on"},
        {"btn_question_off", "btn_question_on"},
        {"sound_on", "sound_off"},
    };
    // The first name of each group sets the size for the rest. Pressed and released pictures share
    // a group, so a button keeps its size when touched.
    for (const auto& group : groups) {
        const auto* first = image(group.front() + ".png");
        ASSERT_NE(first, nullptr) << group.front();
        for (const auto& name : group) {
            const auto* e = image(name + ".png");
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->width, first->width) << name;
            EXPECT_EQ(e->height, first->height) << name;
        }
    }
}

TEST_F(ArtAssets, EverySoundIsAnOggVorbisStreamShorterThanThreeSeconds) {
    ASSERT_FALSE(sounds().empty());
    for (const auto& name : sounds()) {
        SCOPED_TRACE(name);
        const auto data = readFile(kResources / name);
        ASSERT_FALSE(data.empty()) << "missing " << (kResources / name);
        const auto info = readOgg(data);
        // Fatal, since after an error the rate, channels and length may be incomplete.
        ASSERT_TRUE(info.error.empty()) << info.error;
        EXPECT_GT(info.sampleRate, 0u);
        EXPECT_GE(info.channels, 1);
        EXPECT_GT(info.seconds(), 0.0);
        EXPECT_LT(info.seconds(), 3.0);
    }
}

TEST(OggReader, RejectsDamagedStreams) {
    const auto good = readFile(kResources / "ogg" / "btn.ogg");
    ASSERT_FALSE(good.empty());
    // The undamaged file must pass first; otherwise the rejections below would prove nothing.
    ASSERT_TRUE(readOgg(good).error.empty());

    auto flipped = good;
    // Changes a single bit and keeps the length.
    flipped[flipped.size() / 2] ^= 0x40;
    EXPECT_FALSE(readOgg(flipped).error.empty()) << "a flipped byte must break the page checksum";

    // Ten bytes short, the last page promises more than is left.
    const std::vector<unsigned char> cut(good.begin(), good.begin() + long(good.size() - 10));
    EXPECT_FALSE(readOgg(cut).error.empty()) << "a truncated stream must be noticed";

    // Eight bytes are fewer than a page header, so the walk stops at once.
    const std::vector<unsigned char> notOgg = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    EXPECT_FALSE(readOgg(notOgg).error.empty());
}

TEST(PngReader, ReadsTheHeaderAndRejectsOtherFiles) {
    const auto data = readFile(kResources / "card_s.png");
    const auto size = pngSize(data);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 944u);
    EXPECT_EQ(size->height, 1274u);
    // The sound fails on the signature, the empty input on its length.
    EXPECT_FALSE(pngSize(readFile(kResources / "ogg" / "btn.ogg")).has_value());
    EXPECT_FALSE(pngSize({}).has_value());
}

}  // namespace
