// A stacked table whose observer records the drawing order a captured card gets, the plays and their
// times, and the turns: for the tests that follow cards through a deal.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/table/TableState.h"

namespace stacked_table {

using namespace table_state;
using engine::Vec2;

inline double clockOf(TableFixture& t) { return t.h.director()->getScheduler()->getTime(); }

inline Card* anyCard(GameDesk* d, int code) { return findCard(d->allCards, code); }

inline void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Records the drawing order a captured card gets when it is credited to a pile, and the plays.
struct FlightLog : Recorder {
    TableFixture* t = nullptr;
    std::vector<std::pair<int, int>> capturedZ;  // (code, z-order at the capture)
    std::vector<std::pair<int, int>> played;     // (player, code)
    std::vector<double> playedAt;
    std::vector<int> turns;
    void onCardCaptured(int player, Card* card) override {
        Recorder::onCardCaptured(player, card);
        capturedZ.emplace_back(card->id, card->getLocalZOrder());
    }
    void onCardPlayed(int player, Card* card) override {
        played.emplace_back(player, card->id);
        playedAt.push_back(clockOf(*t));
    }
    void onTurnBegin(int player) override { turns.push_back(player); }
};

struct Table {
    TableFixture t;
    FlightLog log;
    GameDesk* d;
    explicit Table(int leader = 1) {
        d = t.desk;
        log.desk = d;
        log.t = &t;
        d->setObserver(&log);
        d->nextFirstPlayer = leader;
    }
    ~Table() { d->setObserver(nullptr); }
};

}  // namespace stacked_table
