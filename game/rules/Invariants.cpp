#include "rules/Invariants.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace rules {

namespace {

template <class... A>
void report(std::vector<std::string>& out, const char* invariant, const char* format, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    out.push_back(std::string(invariant) + ": " + buf);
}

template <class F>
void eachPlaced(const State& s, F f) {
    for (Code c : s.stock) f(c);
    for (Code c : s.desk) f(c);
    for (const PlayerState& p : s.players) {
        for (Code c : p.hand) f(c);
        for (Code c : p.lightPile) f(c);
        for (Code c : p.pointPile) f(c);
        for (Code c : p.stripPile) f(c);
        for (Code c : p.skinPile) f(c);
    }
}

// Each of the 50 codes must be seen exactly once over all places (bomb dummies are not deck cards).
void checkCards(const State& s, std::vector<std::string>& out) {
    std::array<int, 256> seen{};
    int total = 0;
    eachPlaced(s, [&](Code c) {
        if (isBomb(c)) return;
        ++seen[c];
        ++total;
    });
    if (total != 50) report(out, "cards", "%d deck cards in stock, desk, hands and piles, not 50", total);
    for (Code c : s.cardCodes)
        if (seen[c] != 1) report(out, "cards", "card 0x%02X lies in %d places", c, seen[c]);
}

void checkPiles(const State& s, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < 2; ++i) {
        const PlayerState& p = s.players[i];
        for (Code c : p.lightPile)
            if (!isLight(c)) report(out, "piles", "player %zu: 0x%02X in the light pile", i, c);
        for (Code c : p.pointPile)
            if (!isPoint(c, c == kSeptemberAnimal && s.septemberAsSkin))
                report(out, "piles", "player %zu: 0x%02X in the point pile", i, c);
        for (Code c : p.stripPile)
            if (!isStrip(c)) report(out, "piles", "player %zu: 0x%02X in the strip pile", i, c);
        for (Code c : p.skinPile)
            if (!isSkin(c, c == kSeptemberAnimal && s.septemberAsSkin) || isBomb(c))
                report(out, "piles", "player %zu: 0x%02X in the skin pile", i, c);
    }
}

void checkMoney(const State& s, const DealProgress& progress, std::vector<std::string>& out) {
    int64_t sum = int64_t(s.players[0].score) + s.players[1].score;
    if (sum != progress.initialMoney)
        report(out, "money", "totals %d + %d = %lld, not %lld", s.players[0].score, s.players[1].score,
               (long long)sum, (long long)progress.initialMoney);
}

void checkDesk(const State& s, std::vector<std::string>& out) {
    std::array<int, 15> cards{};  // desk cards per stack month
    for (Code c : s.desk) {
        int m = s.stackMonth(c);
        if (m < 1 || m > 14) {
            report(out, "desk", "card 0x%02X on the desk belongs to no stack", c);
            continue;
        }
        ++cards[std::size_t(m)];
    }
    std::array<int, 15> slots{};
    for (std::size_t i = 0; i < s.slotMonth.size(); ++i) {
        int m = s.slotMonth[i];
        if (m == 0) continue;
        if (m < 1 || m > 14) {
            report(out, "desk", "slot %zu holds month %d", i, m);
            continue;
        }
        if (++slots[std::size_t(m)] == 2) report(out, "desk", "month %d lies in two slots", m);
    }
    int sum = 0;
    for (int m = 1; m <= 14; ++m) {
        int count = s.monthDeskCount[std::size_t(m)];
        sum += count;
        if (count != cards[std::size_t(m)])
            report(out, "desk", "month %d counted %d, %d cards on the desk", m, count, cards[std::size_t(m)]);
        if ((count > 0) != (slots[std::size_t(m)] > 0))
            report(out, "desk", "month %d counted %d with %d slots", m, count, slots[std::size_t(m)]);
    }
    if (s.monthDeskCount[0] != 0) report(out, "desk", "month 0 counted %d", int(s.monthDeskCount[0]));
    if (sum != s.desk.size()) report(out, "desk", "counts add up to %d, %d cards on the desk", sum, s.desk.size());
    // A bonus card on the desk is recorded there (the capture rules read the record).
    if (s.desk.contains(kDoubleBonus) && !s.doubleBonusOnDesk)
        report(out, "desk", "double bonus card on the desk, not recorded");
    if (s.desk.contains(kTripleBonus) && !s.tripleBonusOnDesk)
        report(out, "desk", "triple bonus card on the desk, not recorded");
}

int bonusCardsUsed(const State& s) {
    int used = 0;
    for (Code c : s.desk) used += isBonus(c);
    for (const PlayerState& p : s.players)
        for (Code c : p.skinPile) used += isBonus(c);
    return used;
}

int monthCardsInStock(const State& s) {
    int n = 0;
    for (Code c : s.stock) n += !isBonus(c);
    return n;
}

bool holdsFourOfAMonth(const PlayerState& p) {
    for (Code c : p.hand) {
        int m = cardMonth(c);
        if (m >= 1 && m <= 12 && p.sameMonthCount(m) == 4) return true;
    }
    return false;
}

// The table's numbers of the questions a player answers in a panel.
int questionNumber(Question q) {
    switch (q) {
    case Question::None: return 0;
    case Question::OutChoice: return 1;
    case Question::OpenChoice: return 2;
    case Question::September: return 3;
    case Question::GoStop: return 4;
    case Question::Card: return 5;
    }
    return -1;
}

}  // namespace

void checkTurn(const State& s, const DealProgress& progress, std::vector<std::string>& out) {
    checkCards(s, out);
    checkPiles(s, out);
    checkDesk(s, out);
    int played = progress.turns[0] + progress.turns[1];
    int expected = 22 - played - bonusCardsUsed(s);
    if (s.stock.size() != expected)
        report(out, "stock", "%d cards after %d turns, expected %d", s.stock.size(), played, expected);
    for (int i = 0; i < 2; ++i) {
        int held = s.players[std::size_t(i)].hand.size();
        if (held != 10 - progress.turns[i])
            report(out, "hands", "player %d holds %d cards after %d turns", i, held, progress.turns[i]);
    }
    checkMoney(s, progress, out);
    if (s.gameState != 1) report(out, "state", "game state %d during a turn", s.gameState);
    if (s.question != Question::None) report(out, "state", "question %d still open", questionNumber(s.question));
}

void checkMoment(const State& s, const DealProgress& progress, bool dealing, std::vector<std::string>& out) {
    checkCards(s, out);
    checkPiles(s, out);
    if (!dealing) checkDesk(s, out);
    checkMoney(s, progress, out);
}

void checkDealEnd(const State& s, int result, const DealProgress& progress, std::vector<std::string>& out) {
    checkCards(s, out);
    checkPiles(s, out);
    checkMoney(s, progress, out);
    if (s.gameState != 2) report(out, "state", "game state %d after the deal", s.gameState);

    const PlayerState& computer = s.players[0];
    const PlayerState& human = s.players[1];
    int winner = s.humanWon ? 1 : 0;
    if (s.nextFirstPlayer != winner) report(out, "result", "winner %d but %d leads next", winner, s.nextFirstPlayer);
    int pc = cardPoints(s, 0), ph = cardPoints(s, 1);
    switch (result) {
    case -1:
        // A bonus card at the bottom of the stock is never drawn: it may be all that is left there.
        if (!computer.hand.empty() || !human.hand.empty() || monthCardsInStock(s) > 0)
            report(out, "result", "decided on points with %d/%d cards in hand, %d month cards in stock",
                   computer.hand.size(), human.hand.size(), monthCardsInStock(s));
        if (winner != (pc > ph ? 0 : 1))
            report(out, "result", "on points %d : %d the winner is %d", pc, ph, winner);
        break;
    case 0:
    case 1: {
        const PlayerState& w = s.player(result);
        int points = cardPoints(s, result);
        bool stopped = points >= 7 && points == w.goThreshold;
        if (winner != result) report(out, "result", "result %d but winner %d", result, winner);
        if (!stopped && w.pressedCount < 3)
            report(out, "result", "player %d won with %d points (threshold %d) and %d ppuk", result, points,
                   w.goThreshold, w.pressedCount);
        break;
    }
    case 3:
    case -3: {
        int w = result == 3 ? 1 : 0;
        if (winner != w) report(out, "result", "result %d but winner %d", result, winner);
        if (!s.fourOfMonthEnd || progress.turns[0] + progress.turns[1] != 0 || !holdsFourOfAMonth(s.player(w)))
            report(out, "result", "result %d without four of a month dealt to player %d", result, w);
        break;
    }
    default: report(out, "result", "unknown result code %d", result); break;
    }
    // The payment: the formula, cut only to what the winner's total can take and the loser's can give
    // as they stood before the deal.
    int64_t full = (int64_t(1) << std::clamp(s.doubleCount, 0, 40)) * s.baseScore * 10;
    int w0 = progress.totalsBefore[winner], l0 = progress.totalsBefore[1 - winner];
    int64_t room = std::min<int64_t>(int64_t(INT_MAX) - std::max(w0, 0), int64_t(l0) - INT_MIN);
    int64_t expected = std::max<int64_t>(0, std::min(full, room));
    if (s.paidAmount != expected)
        report(out, "result", "paid %d for base %d and %d doublings (expected %lld)", s.paidAmount, s.baseScore,
               s.doubleCount, (long long)expected);
    else if (s.paymentCapped != (expected < full))
        report(out, "result", "payment of %d %s capped", s.paidAmount, s.paymentCapped ? "marked" : "not marked");
}

// --- the table mirrors the rules' state ------------------------------------------------------------

namespace {

template <int N>
void mirrorList(const char* what, int player, const CardList<N>& shown, const CardList<N>& core,
                std::vector<std::string>& out) {
    bool same = shown.size() == core.size();
    for (int i = 0; same && i < shown.size(); ++i) same = shown[i] == core[i];
    if (same) return;
    std::string a, b;
    char code[8];
    for (Code c : shown) std::snprintf(code, sizeof code, " %02x", c), a += code;
    for (Code c : core) std::snprintf(code, sizeof code, " %02x", c), b += code;
    if (player >= 0) report(out, "mirror", "player %d's %s is [%s ] on the table, [%s ] in the rules", player, what, a.c_str(), b.c_str());
    else report(out, "mirror", "the %s is [%s ] on the table, [%s ] in the rules", what, a.c_str(), b.c_str());
}

void mirrorValue(const char* what, int player, long long shown, long long core, std::vector<std::string>& out) {
    if (shown == core) return;
    if (player >= 0) report(out, "mirror", "player %d's %s is %lld on the table, %lld in the rules", player, what, shown, core);
    else report(out, "mirror", "%s is %lld on the table, %lld in the rules", what, shown, core);
}

}  // namespace

void checkMirror(const State& shown, const State& core, std::vector<std::string>& out) {
    mirrorList("stock", -1, shown.stock, core.stock, out);
    mirrorList("desk", -1, shown.desk, core.desk, out);
    for (int i = 0; i < 15; ++i) {
        if (shown.slotMonth[std::size_t(i)] != core.slotMonth[std::size_t(i)])
            report(out, "mirror", "slot %d holds month %d on the table, %d in the rules", i, shown.slotMonth[std::size_t(i)],
                   core.slotMonth[std::size_t(i)]);
        if (shown.monthDeskCount[std::size_t(i)] != core.monthDeskCount[std::size_t(i)])
            report(out, "mirror", "month %d has %d desk cards on the table, %d in the rules", i,
                   shown.monthDeskCount[std::size_t(i)], core.monthDeskCount[std::size_t(i)]);
    }
    for (int p = 0; p < 2; ++p) {
        const PlayerState& a = shown.player(p);
        const PlayerState& b = core.player(p);
        mirrorList("hand", p, a.hand, b.hand, out);
        mirrorList("light pile", p, a.lightPile, b.lightPile, out);
        mirrorList("point pile", p, a.pointPile, b.pointPile, out);
        mirrorList("strip pile", p, a.stripPile, b.stripPile, out);
        mirrorList("skin pile", p, a.skinPile, b.skinPile, out);
        mirrorValue("go count", p, a.goCount, b.goCount, out);
        mirrorValue("go threshold", p, a.goThreshold, b.goThreshold, out);
        mirrorValue("bomb count", p, a.bombCount, b.bombCount, out);
        mirrorValue("September decision", p, a.mumDecided, b.mumDecided, out);
        mirrorValue("total", p, a.score, b.score, out);
        mirrorValue("ppuk count", p, a.pressedCount, b.pressedCount, out);
        mirrorValue("shake count", p, a.shakeCount, b.shakeCount, out);
        mirrorValue("first-turn ppuk", p, a.firstTurnPressed, b.firstTurnPressed, out);
        mirrorValue("second-turn ppuk", p, a.secondTurnPressed, b.secondTurnPressed, out);
        mirrorValue("first-turn ttadak", p, a.firstTurnTtadak, b.firstTurnTtadak, out);
        mirrorValue("first-turn kiss", p, a.firstTurnKiss, b.firstTurnKiss, out);
    }
    mirrorValue("the turn player", -1, shown.turnPlayer, core.turnPlayer, out);
    mirrorValue("the deal's state", -1, shown.gameState, core.gameState, out);
    mirrorValue("the next leader", -1, shown.nextFirstPlayer, core.nextFirstPlayer, out);
    mirrorValue("the out card", -1, shown.playedCard, core.playedCard, out);
    mirrorValue("the open card", -1, shown.openCard, core.openCard, out);
    mirrorValue("the double bonus card's record", -1, shown.doubleBonusOnDesk * 100 + shown.doubleBonusMonth,
                core.doubleBonusOnDesk * 100 + core.doubleBonusMonth, out);
    mirrorValue("the triple bonus card's record", -1, shown.tripleBonusOnDesk * 100 + shown.tripleBonusMonth,
                core.tripleBonusOnDesk * 100 + core.tripleBonusMonth, out);
    mirrorValue("the junk owed", -1, shown.skinToTake, core.skinToTake, out);
    mirrorValue("the September animal's flag", -1, shown.septemberAsSkin, core.septemberAsSkin, out);
    mirrorValue("the human's win", -1, shown.humanWon, core.humanWon, out);
    mirrorValue("the base score", -1, shown.baseScore, core.baseScore, out);
    mirrorValue("the doublings", -1, shown.doubleCount, core.doubleCount, out);
    mirrorValue("the amount paid", -1, shown.paidAmount, core.paidAmount, out);
}

}  // namespace rules
