// A real table on the headless backend, for game tests.
//
//   TableFixture t;                       // 1242 × 2208, seed 1, launched, splash over, title face up
//   t.deal({0x11, 0x12, ...});            // a stacked deal (codes in draw order) started directly
//   t.h.advance(2.0);                     // virtual time
//   t.tapCard(card);                      // a real touch at the card's screen position
#pragma once

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/MainScene.h"
#include "headless/Harness.h"
#include "cards/Card.h"
#include "players/Player.h"
#include "table/GameDesk.h"

struct TableFixture {
    GameApp app;
    engine::headless::Harness h;
    GameDesk* desk = nullptr;

    explicit TableFixture(engine::Size frame = engine::Size(1242, 2208), uint64_t seed = 1,
                          engine::LanguageType language = engine::LanguageType::ENGLISH,
                          std::string settingsFolder = {})
        : h(app, frame, {}, std::move(settingsFolder)) {
        app.randomSource = seededRandom(seed);
        app.setCurrentLanguage(language);
        h.launch();
        h.advance(1.0 + 2 * h.frameInterval());  // the splash gives way to the table
        desk = GameApp::desk();
    }

    Player* human() const { return desk->players.at(1); }
    Player* computer() const { return desk->players.at(0); }

    // Shows the playing face and starts a deal at once (no title flip), stacked when codes are given
    // (the 50 codes in draw order: human hand, computer hand, desk slots 0..7, then the stock top first).
    void deal(std::vector<int> codes = {}) {
        h.makeCurrent();
        if (!codes.empty()) desk->stackDeck(std::move(codes));
        desk->menuLayer->setVisible(false);
        desk->cardLayer->setVisible(true);
        desk->startPressed = true;
        desk->gameBegin();
    }

    // Runs until the human may tap a hand card (or the time runs out).
    bool waitForHumanTurn(double seconds = 10) {
        return h.advanceUntil([&] { return desk->gameState == 1 && desk->turnPlayer == 1 && desk->handPlayable &&
                                           !desk->touchLocked; },
                              seconds);
    }

    // The card's centre on the screen.
    engine::Vec2 screenPos(engine::Node* node) const {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    void tapCard(Card* card) { h.tap(screenPos(card)); }

    std::vector<std::string> sounds() const { return const_cast<TableFixture*>(this)->h.sounds().names(); }
};

// The card with this code in a list of cards (a hand, a pile, the table's cards), or null.
inline Card* findCard(const engine::RefList<Card>& list, int code) {
    for (Card* c : list)
        if (c->id == code) return c;
    return nullptr;
}

// A full deck in draw order built from the parts a test cares about: the given human hand, computer
// hand, desk (slots 0..7) and stock top, each filled up (to 10, 10, 8 and the rest) with codes no part
// names. Fillers go by number, then month (0x11, 0x21, … 0xC1, 0x12, …), the bonus cards last, so a
// filled hand holds no four of a month and the bonus cards lie at the bottom of the stock.
inline std::vector<int> stackedDeck(std::vector<int> humanHand, std::vector<int> computerHand, std::vector<int> desk,
                                    std::vector<int> stockTop = {}) {
    std::vector<int> fillers;
    for (int n = 1; n <= 4; ++n)
        for (int m = 1; m <= 12; ++m) fillers.push_back(m * 16 + n);
    fillers.push_back(0xD0);
    fillers.push_back(0xE0);
    auto named = [&](int code) {
        for (auto* part : {&humanHand, &computerHand, &desk, &stockTop})
            for (int c : *part)
                if (c == code) return true;
        return false;
    };
    std::size_t next = 0;
    std::vector<int> all;
    for (auto [part, want] : std::vector<std::pair<std::vector<int>*, std::size_t>>{
             {&humanHand, 10}, {&computerHand, 10}, {&desk, 8}, {&stockTop, 50}}) {
        std::vector<int> got = *part;
        while (got.size() < want && next < fillers.size()) {
            int code = fillers[next++];
            if (!named(code)) got.push_back(code);
        }
        all.insert(all.end(), got.begin(), got.end());
    }
    return all;
}
