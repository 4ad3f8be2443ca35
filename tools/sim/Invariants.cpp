#include "Invariants.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "cards/Card.h"
#include "players/Player.h"
#include "table/GameDesk.h"

namespace sim {

namespace {

template <class... A>
void report(std::vector<std::string>& out, const char* invariant, const char* format, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    out.push_back(std::string(invariant) + ": " + buf);
}

// Codes of the 50 deck cards: each must be seen exactly once over all places (the shuffle exchanges
// codes between the card objects, so the codes name the objects one to one; bomb dummies are not
// deck cards).
void checkCards(const GameDesk& desk, std::vector<std::string>& out) {
    std::array<int, 256> seen{};
    int total = 0;
    auto count = [&](const engine::RefList<Card>& list) {
        for (Card* c : list) {
            if (c->isBomb()) continue;
            ++seen[std::size_t(c->id & 0xFF)];
            ++total;
        }
    };
    count(desk.stock);
    count(desk.deskCards);
    for (Player* p : desk.players) {
        count(p->hand);
        count(p->lightPile);
        count(p->pointPile);
        count(p->stripPile);
        count(p->skinPile);
    }
    if (total != 50) report(out, "cards", "%d deck cards in stock, desk, hands and piles, not 50", total);
    for (Card* c : desk.allCards) {
        int n = seen[std::size_t(c->id & 0xFF)];
        if (n != 1) report(out, "cards", "card 0x%02X lies in %d places", c->id, n);
    }
}

void checkPiles(const GameDesk& desk, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < desk.players.size(); ++i) {
        Player* p = desk.players[i];
        for (Card* c : p->lightPile)
            if (!c->isLight()) report(out, "piles", "player %zu: 0x%02X in the light pile", i, c->id);
        for (Card* c : p->pointPile)
            if (!c->isPoint()) report(out, "piles", "player %zu: 0x%02X in the point pile", i, c->id);
        for (Card* c : p->stripPile)
            if (!c->isStrip()) report(out, "piles", "player %zu: 0x%02X in the strip pile", i, c->id);
        for (Card* c : p->skinPile)
            if (!c->isSkin() || c->isBomb()) report(out, "piles", "player %zu: 0x%02X in the skin pile", i, c->id);
    }
}

void checkMoney(const GameDesk& desk, const DealProgress& progress, std::vector<std::string>& out) {
    int64_t sum = int64_t(desk.players[0]->score) + desk.players[1]->score;
    if (sum != progress.initialMoney)
        report(out, "money", "totals %d + %d = %lld, not %lld", desk.players[0]->score, desk.players[1]->score,
               (long long)sum, progress.initialMoney);
}

void checkDesk(const GameDesk& desk, std::vector<std::string>& out) {
    std::array<int, 15> cards{};  // desk cards per stack month
    for (Card* c : desk.deskCards) {
        int m = stackMonthOf(desk, c);
        if (m < 1 || m > 14) {
            report(out, "desk", "card 0x%02X on the desk belongs to no stack", c->id);
            continue;
        }
        ++cards[std::size_t(m)];
    }
    std::array<int, 15> slots{};
    for (std::size_t i = 0; i < desk.slotMonth.size(); ++i) {
        int m = desk.slotMonth[i];
        if (m == 0) continue;
        if (m < 1 || m > 14) {
            report(out, "desk", "slot %zu holds month %d", i, m);
            continue;
        }
        if (++slots[std::size_t(m)] == 2) report(out, "desk", "month %d lies in two slots", m);
    }
    int sum = 0;
    for (int m = 1; m <= 14; ++m) {
        int count = desk.monthDeskCount[std::size_t(m)];
        sum += count;
        if (count != cards[std::size_t(m)])
            report(out, "desk", "month %d counted %d, %d cards on the desk", m, count, cards[std::size_t(m)]);
        if ((count > 0) != (slots[std::size_t(m)] > 0))
            report(out, "desk", "month %d counted %d with %d slots", m, count, slots[std::size_t(m)]);
    }
    if (desk.monthDeskCount[0] != 0) report(out, "desk", "month 0 counted %d", desk.monthDeskCount[0]);
    if (sum != int(desk.deskCards.size()))
        report(out, "desk", "counts add up to %d, %zu cards on the desk", sum, desk.deskCards.size());
    bool doubleOnDesk = false, tripleOnDesk = false;
    for (Card* c : desk.deskCards) {
        doubleOnDesk = doubleOnDesk || c->isDoubleSkin();
        tripleOnDesk = tripleOnDesk || c->isTripleSkin();
    }
    // A bonus card on the desk is recorded there (the capture rules read the record).
    if (doubleOnDesk && !desk.doubleBonusOnDesk) report(out, "desk", "double bonus card on the desk, not recorded");
    if (tripleOnDesk && !desk.tripleBonusOnDesk) report(out, "desk", "triple bonus card on the desk, not recorded");
}

int bonusCardsUsed(const GameDesk& desk) {
    int used = 0;
    auto count = [&](const engine::RefList<Card>& list) {
        for (Card* c : list)
            if (c->isDoubleSkin() || c->isTripleSkin()) ++used;
    };
    count(desk.deskCards);
    for (Player* p : desk.players) count(p->skinPile);
    return used;
}

int monthCardsIn(const engine::RefList<Card>& list) {
    int n = 0;
    for (Card* c : list)
        if (!c->isDoubleSkin() && !c->isTripleSkin()) ++n;
    return n;
}

bool holdsFourOfAMonth(const Player* p) {
    for (Card* c : p->hand)
        if (c->getMonth() >= 1 && c->getMonth() <= 12 && p->getSameMonthCount(c->getMonth()) == 4) return true;
    return false;
}

}  // namespace

int stackMonthOf(const GameDesk& desk, const Card* card) {
    if (card->isDoubleSkin()) return desk.doubleBonusOnDesk ? desk.doubleBonusMonth : 13;
    if (card->isTripleSkin()) return desk.tripleBonusOnDesk ? desk.tripleBonusMonth : 14;
    return card->getMonth();
}

void checkTurn(const GameDesk& desk, const DealProgress& progress, std::vector<std::string>& out) {
    checkCards(desk, out);
    checkPiles(desk, out);
    checkDesk(desk, out);
    int played = progress.turns[0] + progress.turns[1];
    int expected = 22 - played - bonusCardsUsed(desk);
    if (int(desk.stock.size()) != expected)
        report(out, "stock", "%zu cards after %d turns, expected %d", desk.stock.size(), played, expected);
    for (int i = 0; i < 2; ++i) {
        int held = int(desk.players[std::size_t(i)]->hand.size());
        if (held != 10 - progress.turns[i])
            report(out, "hands", "player %d holds %d cards after %d turns", i, held, progress.turns[i]);
    }
    checkMoney(desk, progress, out);
    if (desk.gameState != 1) report(out, "state", "game state %d during a turn", desk.gameState);
    if (desk.pendingQuestion != GameDesk::Question::None)
        report(out, "state", "question %d still open", int(desk.pendingQuestion));
}

void checkMoment(const GameDesk& desk, const DealProgress& progress, bool dealing, std::vector<std::string>& out) {
    checkCards(desk, out);
    checkPiles(desk, out);
    if (!dealing) checkDesk(desk, out);
    checkMoney(desk, progress, out);
}

void checkDealEnd(const GameDesk& desk, int result, const DealProgress& progress, std::vector<std::string>& out) {
    checkCards(desk, out);
    checkPiles(desk, out);
    checkMoney(desk, progress, out);
    if (desk.gameState != 2) report(out, "state", "game state %d after the deal", desk.gameState);

    const Player* computer = desk.players[0];
    const Player* human = desk.players[1];
    int winner = desk.humanWon ? 1 : 0;
    if (desk.nextFirstPlayer != winner)
        report(out, "result", "winner %d but %d leads next", winner, desk.nextFirstPlayer);
    switch (result) {
    case -1:
        // A bonus card at the bottom of the stock is never drawn: it may be all that is left there.
        if (!computer->hand.empty() || !human->hand.empty() || monthCardsIn(desk.stock) > 0)
            report(out, "result", "decided on points with %zu/%zu cards in hand, %d month cards in stock",
                   computer->hand.size(), human->hand.size(), monthCardsIn(desk.stock));
        if (winner != (computer->getCardPoints() > human->getCardPoints() ? 0 : 1))
            report(out, "result", "on points %d : %d the winner is %d", computer->getCardPoints(),
                   human->getCardPoints(), winner);
        break;
    case 0:
    case 1: {
        const Player* w = desk.players[std::size_t(result)];
        int points = w->getCardPoints();
        bool stopped = points >= 7 && points == w->goThreshold;
        if (winner != result) report(out, "result", "result %d but winner %d", result, winner);
        if (!stopped && w->pressedCount < 3)
            report(out, "result", "player %d won with %d points (threshold %d) and %d ppuk", result, points,
                   w->goThreshold, w->pressedCount);
        break;
    }
    case 3:
    case -3: {
        int w = result == 3 ? 1 : 0;
        if (winner != w) report(out, "result", "result %d but winner %d", result, winner);
        if (!desk.fourOfMonthEnd || progress.turns[0] + progress.turns[1] != 0 ||
            !holdsFourOfAMonth(desk.players[std::size_t(w)]))
            report(out, "result", "result %d without four of a month dealt to player %d", result, w);
        break;
    }
    default:
        report(out, "result", "unknown result code %d", result);
        break;
    }
    // The payment worked out here from the totals before the deal: 10 × base × 2^doublings, capped so
    // that neither total leaves the int range (beyond 2^40 the cap always takes over).
    const int before[2] = {progress.scoresBefore[0], progress.scoresBefore[1]};
    const int64_t winnerBefore = before[winner], loserBefore = before[1 - winner];
    const int64_t room = std::min<int64_t>(int64_t(INT_MAX) - std::max<int64_t>(winnerBefore, 0), loserBefore - INT_MIN);
    const int doublings = std::max(desk.doubleCount, 0);
    const int64_t full = desk.baseScore <= 0 ? 0
                         : doublings >= 40  ? INT64_MAX
                                            : (int64_t(1) << doublings) * int64_t(desk.baseScore) * 10;
    const int64_t expected = std::clamp<int64_t>(full, 0, room);
    if (desk.paidAmount != expected)
        report(out, "result", "paid %d for base %d and %d doublings", desk.paidAmount, desk.baseScore,
               desk.doubleCount);
    const int64_t rose = int64_t(desk.players[std::size_t(winner)]->score) - winnerBefore;
    if (rose != desk.paidAmount)
        report(out, "result", "the winner's total went from %lld to %d after a payment of %d", (long long)winnerBefore,
               desk.players[std::size_t(winner)]->score, desk.paidAmount);
}

}  // namespace sim
