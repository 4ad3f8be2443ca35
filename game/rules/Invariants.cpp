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

// Bit i of a deck mask: the card of deck index i (deckOrder), for the quick test that all is well.
constexpr std::array<int8_t, 256> makeDeckIndex() {
    std::array<int8_t, 256> index{};
    index.fill(-1);
    auto deck = deckOrder();
    for (int i = 0; i < 50; ++i) index[deck[std::size_t(i)]] = int8_t(i);
    return index;
}
constexpr std::array<int8_t, 256> kDeckIndex = makeDeckIndex();
constexpr uint64_t kWholeDeck = (uint64_t(1) << 50) - 1;
constexpr uint64_t kStrangerBit = uint64_t(1) << 63;
// A placed code's bit: its deck bit, none for a bomb dummy, the stranger bit for anything else.
constexpr std::array<uint64_t, 256> makePlaceBit() {
    std::array<uint64_t, 256> bit{};
    for (int c = 0; c < 256; ++c)
        bit[std::size_t(c)] = kDeckIndex[std::size_t(c)] >= 0 ? uint64_t(1) << kDeckIndex[std::size_t(c)]
                              : c == kBombDummy                 ? 0
                                                                : kStrangerBit;
    return bit;
}
constexpr std::array<uint64_t, 256> kPlaceBit = makePlaceBit();

// The usual case in one pass, before any message is made: every deck card once over all places, the
// card objects carrying deck codes, and every pile holding only its kind. True only when checkCards and
// checkPiles would find nothing; otherwise they run and say what is wrong.
bool cardsAndPilesHold(const State& s) {
    // 50 deck cards placed whose bits cover the whole deck are 50 different cards; a code that is
    // neither a deck card nor a dummy sets the stranger bit.
    uint64_t seen = 0;
    int total = 0;
    unsigned bad = 0;
    auto place = [&](Code c) {
        uint64_t bit = kPlaceBit[c];
        seen |= bit;
        total += bit != 0;
    };
    for (Code c : s.stock) place(c);
    for (Code c : s.desk) place(c);
    const unsigned septemberIsSkin = s.septemberAsSkin;
    for (const PlayerState& p : s.players) {
        for (Code c : p.hand) place(c);
        for (Code c : p.lightPile) {
            place(c);
            bad |= (info(c).flags & kLightFlag) ^ kLightFlag;
        }
        for (Code c : p.pointPile) {
            place(c);
            bad |= ((info(c).flags & kPointFlag) ^ kPointFlag) | ((c == kSeptemberAnimal) & septemberIsSkin);
        }
        for (Code c : p.stripPile) {
            place(c);
            bad |= (info(c).flags & kStripFlag) ^ kStripFlag;
        }
        for (Code c : p.skinPile) {
            place(c);
            unsigned skin = c == kSeptemberAnimal ? septemberIsSkin : unsigned(info(c).type == 3 && c != kBombDummy);
            bad |= skin ^ 1u;
        }
    }
    if (bad || total != 50 || seen != kWholeDeck) return false;
    uint64_t carried = 0;
    for (Code c : s.cardCodes) carried |= kPlaceBit[c];
    return carried == kWholeDeck;  // (a stranger's bit is outside the deck's)
}

// Each of the 50 codes must be seen exactly once over all places (bomb dummies are not deck cards).
void checkCards(const State& s, std::vector<std::string>& out) {
    std::array<int, 256> count{};
    int total = 0;
    eachPlaced(s, [&](Code c) {
        if (isBomb(c)) return;
        ++count[c];
        ++total;
    });
    if (total != 50) report(out, "cards", "%d deck cards in stock, desk, hands and piles, not 50", total);
    for (Code c : s.cardCodes)
        if (count[c] != 1) report(out, "cards", "card 0x%02X lies in %d places", c, count[c]);
}

void checkPiles(const State& s, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < 2; ++i) {
        const PlayerState& p = s.players[i];
        for (Code c : p.lightPile)
            if (!(info(c).flags & kLightFlag)) report(out, "piles", "player %zu: 0x%02X in the light pile", i, c);
        for (Code c : p.pointPile)
            if (!isPoint(c, c == kSeptemberAnimal && s.septemberAsSkin))
                report(out, "piles", "player %zu: 0x%02X in the point pile", i, c);
        for (Code c : p.stripPile)
            if (!(info(c).flags & kStripFlag)) report(out, "piles", "player %zu: 0x%02X in the strip pile", i, c);
        for (Code c : p.skinPile) {
            bool skin = c == kSeptemberAnimal ? s.septemberAsSkin : info(c).type == 3;
            if (!skin || isBomb(c)) report(out, "piles", "player %zu: 0x%02X in the skin pile", i, c);
        }
    }
}

// The sums the steps keep for the piles are the piles' own.
void checkKeptSums(const State& s, std::vector<std::string>& out) {
    for (int i = 0; i < 2; ++i) {
        PlayerState again = s.players[std::size_t(i)];
        again.recountPiles();
        const PlayerState& kept = s.players[std::size_t(i)];
        if (again.lightCounts != kept.lightCounts || again.pointCounts != kept.pointCounts ||
            again.stripCounts != kept.stripCounts || again.skinValueSum != kept.skinValueSum)
            report(out, "piles", "player %d: the sums kept (%08X %08X %08X, junk %d) are not the piles' (%08X %08X %08X, junk %d)",
                   i, kept.lightCounts, kept.pointCounts, kept.stripCounts, kept.skinValueSum, again.lightCounts,
                   again.pointCounts, again.stripCounts, again.skinValueSum);
    }
}

void checkMoney(const State& s, const DealProgress& progress, std::vector<std::string>& out) {
    int64_t sum = int64_t(s.players[0].score) + s.players[1].score;
    if (sum != progress.initialMoney)
        report(out, "money", "totals %d + %d = %lld, not %lld", s.players[0].score, s.players[1].score,
               (long long)sum, (long long)progress.initialMoney);
}

void checkDesk(const State& s, std::vector<std::string>& out) {
    std::array<int, 16> cards{};  // desk cards per stack month
    for (Code c : s.desk) {
        int m = s.stackMonth(c);
        if (m < 1 || m > 14) {
            report(out, "desk", "card 0x%02X on the desk belongs to no stack", c);
            continue;
        }
        ++cards[std::size_t(m)];
    }
    std::array<int, 16> slots{};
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
    if (!cardsAndPilesHold(s)) {
        checkCards(s, out);
        checkPiles(s, out);
    }
    checkKeptSums(s, out);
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
    if (s.gameState != kDealPlaying) report(out, "state", "game state %d during a turn", s.gameState);
    if (s.question != Question::None) report(out, "state", "question %d still open", questionNumber(s.question));
}

void checkMoment(const State& s, const DealProgress& progress, bool dealing, std::vector<std::string>& out) {
    if (!cardsAndPilesHold(s)) {
        checkCards(s, out);
        checkPiles(s, out);
    }
    checkKeptSums(s, out);
    if (!dealing) checkDesk(s, out);
    checkMoney(s, progress, out);
}

void checkDealEnd(const State& s, int result, const DealProgress& progress, std::vector<std::string>& out) {
    if (!cardsAndPilesHold(s)) {
        checkCards(s, out);
        checkPiles(s, out);
    }
    checkKeptSums(s, out);
    checkMoney(s, progress, out);
    if (s.gameState != kDealFinished) report(out, "state", "game state %d after the deal", s.gameState);

    const PlayerState& computer = s.players[kComputer];
    const PlayerState& human = s.players[kHuman];
    int winner = s.humanWon ? kHuman : kComputer;
    if (s.nextFirstPlayer != winner) report(out, "result", "winner %d but %d leads next", winner, s.nextFirstPlayer);
    int pc = cardPoints(s, kComputer), ph = cardPoints(s, kHuman);
    switch (result) {
    case kEndOnPoints:
        // A bonus card at the bottom of the stock is never drawn: it may be all that is left there.
        if (!computer.hand.empty() || !human.hand.empty() || monthCardsInStock(s) > 0)
            report(out, "result", "decided on points with %d/%d cards in hand, %d month cards in stock",
                   computer.hand.size(), human.hand.size(), monthCardsInStock(s));
        if (winner != (pc > ph ? kComputer : kHuman))
            report(out, "result", "on points %d : %d the winner is %d", pc, ph, winner);
        break;
    case kEndComputerWins:
    case kEndHumanWins: {
        const PlayerState& w = s.player(result);
        int points = cardPoints(s, result);
        bool stopped = points >= 7 && points == w.goThreshold;
        if (winner != result) report(out, "result", "result %d but winner %d", result, winner);
        if (!stopped && w.pressedCount < 3)
            report(out, "result", "player %d won with %d points (threshold %d) and %d ppuk", result, points,
                   w.goThreshold, w.pressedCount);
        break;
    }
    case kEndHumanDealtFour:
    case kEndComputerDealtFour: {
        int w = result == kEndHumanDealtFour ? kHuman : kComputer;
        if (winner != w) report(out, "result", "result %d but winner %d", result, winner);
        if (!s.fourOfMonthEnd || progress.turns[0] + progress.turns[1] != 0 || !holdsFourOfAMonth(s.player(w)))
            report(out, "result", "result %d without four of a month dealt to player %d", result, w);
        break;
    }
    default: report(out, "result", "unknown result code %d", result); break;
    }
    // The payment worked out here from the totals before the deal: 10 × base × 2^doublings, capped so
    // that neither total leaves the int range (beyond 2^40 the cap always takes over).
    const int64_t winnerBefore = progress.scoresBefore[winner], loserBefore = progress.scoresBefore[1 - winner];
    const int64_t room =
        std::min<int64_t>(int64_t(INT_MAX) - std::max<int64_t>(winnerBefore, 0), loserBefore - INT_MIN);
    const int doublings = std::max(s.doubleCount, 0);
    const int64_t full = s.baseScore <= 0 ? 0
                         : doublings >= 40 ? INT64_MAX
                                           : (int64_t(1) << doublings) * int64_t(s.baseScore) * 10;
    const int64_t expected = std::clamp<int64_t>(full, 0, room);
    if (s.paidAmount != expected)
        report(out, "result", "paid %d for base %d and %d doublings", s.paidAmount, s.baseScore, s.doubleCount);
    else if (s.paymentCapped != (expected < full))
        report(out, "result", "payment of %d %s capped", s.paidAmount, s.paymentCapped ? "marked" : "not marked");
    const int64_t rose = int64_t(s.player(winner).score) - winnerBefore;
    if (rose != s.paidAmount)
        report(out, "result", "the winner's total went from %lld to %d after a payment of %d", (long long)winnerBefore,
               s.player(winner).score, s.paidAmount);
}

}  // namespace rules
