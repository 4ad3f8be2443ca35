#include "TableSnapshot.h"

#include <algorithm>
#include <cstdio>

#include "cards/Card.h"
#include "players/Player.h"
#include "table/GameDesk.h"

namespace sim {

namespace {

rules::Question question(GameDesk::Question q) {
    switch (q) {
    case GameDesk::Question::None: return rules::Question::None;
    case GameDesk::Question::OutChoice: return rules::Question::OutChoice;
    case GameDesk::Question::OpenChoice: return rules::Question::OpenChoice;
    case GameDesk::Question::September: return rules::Question::September;
    case GameDesk::Question::GoStop: return rules::Question::GoStop;
    }
    return rules::Question::None;
}

}  // namespace

bool mirrors(const GameDesk& d, const rules::State& s) { return d.mirrorsRules(s); }

rules::Question snapshotQuestion(const GameDesk& d) { return question(d.pendingQuestion); }

rules::State snapshot(const GameDesk& d) {
    // The table's own picture of the deal, with the skin owed in this turn and the question it waits on.
    rules::State s = d.rulesState();
    s.skinToTake = d.skinToTake;
    s.question = question(d.pendingQuestion);
    return s;
}

namespace {

template <int N>
std::string codesText(const rules::CardList<N>& list) {
    std::string t = "[";
    char buf[8];
    for (int i = 0; i < list.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02X" : "%02X", list[i]);
        t += buf;
    }
    return t + "]";
}

template <int N>
void sameList(const char* what, int player, const rules::CardList<N>& table, const rules::CardList<N>& core,
              std::vector<std::string>& out) {
    if (std::equal(table.begin(), table.end(), core.begin(), core.end())) return;
    std::string who = player < 0 ? std::string() : " of player " + std::to_string(player);
    out.push_back("mirror: " + std::string(what) + who + " " + codesText(table) + " on the table, " + codesText(core) +
                  " in the core");
}

void sameValue(const char* what, int player, long long table, long long core, std::vector<std::string>& out) {
    if (table == core) return;
    std::string who = player < 0 ? std::string() : " of player " + std::to_string(player);
    out.push_back("mirror: " + std::string(what) + who + " " + std::to_string(table) + " on the table, " +
                  std::to_string(core) + " in the core");
}

}  // namespace

void checkMirror(const rules::State& t, const rules::State& c, std::vector<std::string>& out) {
    sameList("stock", -1, t.stock, c.stock, out);
    sameList("deskCards", -1, t.desk, c.desk, out);
    for (int i = 0; i < 15; ++i) {
        sameValue(("slotMonth[" + std::to_string(i) + "]").c_str(), -1, t.slotMonth[std::size_t(i)],
                  c.slotMonth[std::size_t(i)], out);
        sameValue(("monthDeskCount[" + std::to_string(i) + "]").c_str(), -1, t.monthDeskCount[std::size_t(i)],
                  c.monthDeskCount[std::size_t(i)], out);
    }
    sameValue("doubleBonusOnDesk", -1, t.doubleBonusOnDesk, c.doubleBonusOnDesk, out);
    sameValue("tripleBonusOnDesk", -1, t.tripleBonusOnDesk, c.tripleBonusOnDesk, out);
    sameValue("doubleBonusMonth", -1, t.doubleBonusMonth, c.doubleBonusMonth, out);
    sameValue("tripleBonusMonth", -1, t.tripleBonusMonth, c.tripleBonusMonth, out);
    sameValue("turnPlayer", -1, t.turnPlayer, c.turnPlayer, out);
    sameValue("gameState", -1, t.gameState, c.gameState, out);
    sameValue("asSkin", -1, t.septemberAsSkin, c.septemberAsSkin, out);
    sameValue("playedCard", -1, t.playedCard, c.playedCard, out);
    sameValue("openCard", -1, t.openCard, c.openCard, out);
    sameValue("skinToTake", -1, t.skinToTake, c.skinToTake, out);
    sameValue("nextFirstPlayer", -1, t.nextFirstPlayer, c.nextFirstPlayer, out);
    sameValue("humanWon", -1, t.humanWon, c.humanWon, out);
    sameValue("baseScore", -1, t.baseScore, c.baseScore, out);
    sameValue("doubleCount", -1, t.doubleCount, c.doubleCount, out);
    sameValue("paidAmount", -1, t.paidAmount, c.paidAmount, out);
    for (int i = 0; i < 2; ++i) {
        const rules::PlayerState& a = t.player(i);
        const rules::PlayerState& b = c.player(i);
        sameList("hand", i, a.hand, b.hand, out);
        sameList("lightPile", i, a.lightPile, b.lightPile, out);
        sameList("pointPile", i, a.pointPile, b.pointPile, out);
        sameList("stripPile", i, a.stripPile, b.stripPile, out);
        sameList("skinPile", i, a.skinPile, b.skinPile, out);
        sameValue("goCount", i, a.goCount, b.goCount, out);
        sameValue("goThreshold", i, a.goThreshold, b.goThreshold, out);
        sameValue("bombCount", i, a.bombCount, b.bombCount, out);
        sameValue("shakeCount", i, a.shakeCount, b.shakeCount, out);
        sameValue("pressedCount", i, a.pressedCount, b.pressedCount, out);
        sameValue("mumDecided", i, a.mumDecided, b.mumDecided, out);
        sameValue("score", i, a.score, b.score, out);
        sameValue("firstTurnPressed", i, a.firstTurnPressed, b.firstTurnPressed, out);
        sameValue("secondTurnPressed", i, a.secondTurnPressed, b.secondTurnPressed, out);
        sameValue("firstTurnTtadak", i, a.firstTurnTtadak, b.firstTurnTtadak, out);
        sameValue("firstTurnKiss", i, a.firstTurnKiss, b.firstTurnKiss, out);
    }
}

}  // namespace sim
