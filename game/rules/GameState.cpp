// Map: names · points · event helpers · reset, shuffle and the deal · the flip · start checks · the
// turn (play, bomb dummies, landings) · capture resolution (captures, steps, choice, hand-over, junk)
// · September and Go/Stop · payment and the end · advance · hints and the computer's card rule.
#include "rules/GameState.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace rules {

// A state is copied as bytes (the look-ahead copies it at every node).
static_assert(std::is_trivially_copyable_v<State>);

namespace {
// getMonth by table lookup.
inline int monthOf(Code c) { return info(c).month; }
}  // namespace

// --- names ----------------------------------------------------------------------------------------

const char* happeningName(Happening h) {
    switch (h) {
    case Happening::Shake: return "shake";
    case Happening::Bomb: return "bomb";
    case Happening::Bonus: return "bonus";
    case Happening::Kiss: return "kiss";
    case Happening::Ppuk: return "ppuk";
    case Happening::Ttadak: return "ttadak";
    case Happening::Four: return "four";
    case Happening::Sweep: return "sweep";
    case Happening::September: return "september";
    }
    return "";
}

const char* soundName(Sound s, int arg) {
    switch (s) {
    case Sound::Start: return "start";
    case Sound::Match: return "match";
    case Sound::Mismatch: return "mismatch";
    case Sound::Shake: return "shake";
    case Sound::Bomb: return "bomb";
    case Sound::Guang3: return "guang3";
    case Sound::Guang4: return "guang4";
    case Sound::Guang5: return "guang5";
    case Sound::Go: {
        static char name[16];
        std::snprintf(name, sizeof name, "go%d", arg);
        return name;
    }
    case Sound::Stop: return "stop";
    case Sound::Win: return "win";
    case Sound::Lose: return "lose";
    }
    return "";
}

// --- points ---------------------------------------------------------------------------------------

int PlayerState::sameMonthCount(int month) const {
    int n = 0;
    for (Code c : hand) n += info(c).month == month;
    return n;
}

namespace {

// The sum of the count words of a pile's cards (a pile never holds more than 15 of one count).
template <int N>
uint32_t countsOf(const CardList<N>& pile) {
    uint32_t sum = 0;
    for (Code c : pile) sum += info(c).counts;
    return sum;
}

int lightPointsOf(uint32_t lights) {
    switch (countOf(lights, kLights)) {
    case 3: return countOf(lights, kRains) ? 2 : 3;
    case 4: return 5;
    case 5: return 15;
    default: return 0;
    }
}

int stripPointsOf(uint32_t strips) {
    int n = countOf(strips, kStrips);
    int points = n >= 5 ? n - 4 : 0;
    if (countOf(strips, kCleanDays) == 3) points += 3;
    if (countOf(strips, kGrassDays) == 3) points += 3;
    if (countOf(strips, kRedDays) == 3) points += 3;
    return points;
}

int pointPointsOf(const PlayerState& p, bool septemberAsSkin, uint32_t sum) {
    int n = countOf(sum, kPoints);
    // The September animal counts as a point card only while it is not counted as skin.
    if (septemberAsSkin && p.pointPile.contains(kSeptemberAnimal)) --n;
    return (countOf(sum, kBirds) == 3 ? 5 : 0) + std::max(0, n - 4);
}

}  // namespace

void PlayerState::recountPiles() {
    lightCounts = countsOf(lightPile);
    pointCounts = countsOf(pointPile);
    stripCounts = countsOf(stripPile);
    skinValueSum = 0;
    for (Code c : skinPile) skinValueSum += info(c).skinPoint;
}

int lightPoints(const PlayerState& p) { return lightPointsOf(countsOf(p.lightPile)); }

int stripPoints(const PlayerState& p) { return stripPointsOf(countsOf(p.stripPile)); }

int pointPoints(const PlayerState& p, bool septemberAsSkin) {
    return pointPointsOf(p, septemberAsSkin, countsOf(p.pointPile));
}

int skinValue(const PlayerState& p) {
    int v = 0;
    for (Code c : p.skinPile) v += info(c).skinPoint;
    return v;
}

int skinPoints(const PlayerState& p) { return std::max(0, skinValue(p) - 9); }

namespace {
// The points from the kept sums (the steps keep them; the checker compares them with the piles).
int keptPoints(const State& s, int player) {
    const PlayerState& p = s.player(player);
    return pointPointsOf(p, s.septemberAsSkin, p.pointCounts) + std::max(0, p.skinValueSum - 9) +
           stripPointsOf(p.stripCounts) + lightPointsOf(p.lightCounts) + (p.firstTurnPressed ? 3 : 0) +
           (p.secondTurnPressed ? 5 : 0) + (p.firstTurnTtadak ? 3 : 0) + (p.firstTurnKiss ? 3 : 0);
}
}  // namespace

int cardPoints(const PlayerState& p, bool septemberAsSkin) {
    return pointPoints(p, septemberAsSkin) + skinPoints(p) + stripPoints(p) + lightPoints(p) +
           (p.firstTurnPressed ? 3 : 0) + (p.secondTurnPressed ? 5 : 0) + (p.firstTurnTtadak ? 3 : 0) +
           (p.firstTurnKiss ? 3 : 0);
}

// --- state questions and event helpers ------------------------------------------------------------

int State::stackMonth(Code code) const {
    if (isDoubleSkin(code)) return doubleBonusOnDesk ? doubleBonusMonth : 13;
    if (isTripleSkin(code)) return tripleBonusOnDesk ? tripleBonusMonth : 14;
    return monthOf(code);
}

void State::recountDesk() {
    deskMonths.fill(0);
    deskMonthMask = 0;
    for (Code c : desk) {
        ++deskMonths[info(c).month];
        deskMonthMask = uint16_t(deskMonthMask | 1u << info(c).month);
    }
}

namespace {

// The piles' changes, with their kept sums.
void toLightPile(PlayerState& p, Code c) {
    p.lightPile.push(c);
    p.lightCounts += info(c).counts;
}
void toPointPile(PlayerState& p, Code c) {
    p.pointPile.push(c);
    p.pointCounts += info(c).counts;
}
void toStripPile(PlayerState& p, Code c) {
    p.stripPile.push(c);
    p.stripCounts += info(c).counts;
}
void toSkinPile(PlayerState& p, Code c) {
    p.skinPile.push(c);
    p.skinValueSum += info(c).skinPoint;
}
Code outOfSkinPile(PlayerState& p, int i) {
    Code c = p.skinPile[i];
    p.skinPile.eraseAt(i);
    p.skinValueSum -= info(c).skinPoint;
    return c;
}
Code outOfPointPile(PlayerState& p, int i) {
    Code c = p.pointPile[i];
    p.pointPile.eraseAt(i);
    p.pointCounts -= info(c).counts;
    return c;
}

void putOnDesk(State& s, Code c) {
    s.desk.push(c);
    int m = info(c).month;
    ++s.deskMonths[std::size_t(m)];
    s.deskMonthMask = uint16_t(s.deskMonthMask | 1u << m);
}

void takeOffDesk(State& s, int index) {
    int m = info(s.desk[index]).month;
    if (--s.deskMonths[std::size_t(m)] == 0) s.deskMonthMask = uint16_t(s.deskMonthMask & ~(1u << m));
    // A desk of up to 24 cards closes up by one copy of 24 bytes, whatever the index (the bytes past
    // the last card are not part of the desk).
    static_assert(sizeof(s.desk.c) >= 49);
    if (s.desk.n <= 24 && index >= 0 && index < s.desk.n) {
        unsigned char rest[24];
        std::memcpy(rest, s.desk.c.data() + index + 1, 24);
        std::memcpy(s.desk.c.data() + index, rest, 24);
        --s.desk.n;
        return;
    }
    s.desk.eraseAt(index);
}

void emitTo(Events* ev, EventKind kind, int what, int player, Code code, int arg, int order) {
    Event e;
    e.kind = kind;
    e.what = uint8_t(what);
    e.player = uint8_t(player);
    e.code = code;
    e.arg = int8_t(arg);
    e.order = uint8_t(order);
    ev->add(e);
}

// Nothing is made when nobody keeps the events.
inline void emit(Events* ev, EventKind kind, int what, int player, Code code = 0, int arg = 0, int order = 0) {
    if (ev) emitTo(ev, kind, what, player, code, arg, order);
}

void movedTo(Events* ev, Move how, int player, Code code, Place from, int fromIndex, Place to, int toIndex,
             int stack, int order) {
    Event e;
    e.kind = EventKind::Move;
    e.what = uint8_t(how);
    e.player = uint8_t(player);
    e.code = code;
    e.from = from;
    e.fromIndex = uint8_t(fromIndex);
    e.to = to;
    e.toIndex = uint8_t(toIndex);
    e.stack = uint8_t(stack);
    e.order = uint8_t(order);
    ev->add(e);
}

inline void moved(Events* ev, Move how, int player, Code code, Place from, int fromIndex, Place to, int toIndex,
                  int stack = 0, int order = 0) {
    if (ev) movedTo(ev, how, player, code, from, fromIndex, to, toIndex, stack, order);
}

void sound(Events* ev, Sound s, int arg = 0) { emit(ev, EventKind::Sound, int(s), 0, 0, arg); }
void happening(Events* ev, const State& s, Happening h) { emit(ev, EventKind::Happening, int(h), s.turnPlayer); }
void announce(Events* ev, int player, Announce a, int arg = 0, int order = 0) {
    emit(ev, EventKind::Announce, int(a), player, 0, arg, order);
}

// The high bit of each byte of v that equals `value` (exact: no carry runs between bytes).
uint64_t bytesEqual(uint64_t v, uint8_t value) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull;
    uint64_t x = v ^ (0x0101010101010101ull * value);
    return ~((((x & low7) + low7) | x)) & high;
}

// The first slot holding `month`, or −1: the fifteen slots compared eight at a time.
int firstSlotOf(const State& s, int month) {
    static_assert(sizeof(s.slotMonth) == 15 && std::endian::native == std::endian::little);
    if (month < -128 || month > 127) return -1;
    uint64_t a = 0, b = 0;
    std::memcpy(&a, s.slotMonth.data(), 8);
    std::memcpy(&b, s.slotMonth.data() + 8, 7);
    const uint8_t value = uint8_t(int8_t(month));
    const uint64_t inA = bytesEqual(a, value), inB = bytesEqual(b, value) & 0x00FFFFFFFFFFFFFFull;
    if (inA) return std::countr_zero(inA) >> 3;
    if (inB) return 8 + (std::countr_zero(inB) >> 3);
    return -1;
}

int findMonthSlot(const State& s, int month) { return firstSlotOf(s, month); }

int lowestFreeSlot(const State& s) { return std::max(firstSlotOf(s, 0), 0); }

// Every slot holding `month` freed: eight slots at a time, each byte equal to the month cleared.
uint64_t clearBytesEqual(uint64_t v, uint8_t month) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull;
    uint64_t x = v ^ (0x0101010101010101ull * month);      // zero bytes where v holds the month
    uint64_t nonzero = (((x & low7) + low7) | x) & high;   // the high bit of each other byte
    return v & ((nonzero >> 7) * 0xFF);
}

void freeSlotsOf(State& s, int month) {
    static_assert(sizeof(s.slotMonth) == 15);
    uint64_t a = 0, b = 0;
    std::memcpy(&a, s.slotMonth.data(), 8);
    std::memcpy(&b, s.slotMonth.data() + 8, 7);
    a = clearBytesEqual(a, uint8_t(month));
    b = clearBytesEqual(b, uint8_t(month));
    std::memcpy(s.slotMonth.data(), &a, 8);
    std::memcpy(s.slotMonth.data() + 8, &b, 7);
}

// One less card of `month` on the desk; its slot is freed with the last one.
void takeFromMonth(State& s, int month) {
    if (month < 0 || month > 14) return;
    auto& n = s.monthDeskCount[std::size_t(month)];
    n = int8_t(std::max(0, n - 1));
    if (n == 0) freeSlotsOf(s, month);
}

bool bonusOnDesk(const State& s, Code c) {
    if (isDoubleSkin(c)) return s.doubleBonusOnDesk && s.desk.contains(c);
    if (isTripleSkin(c)) return s.tripleBonusOnDesk && s.desk.contains(c);
    return false;
}

}  // namespace

// --- reset, shuffle and the deal ------------------------------------------------------------------

void resetDeal(State& s) {
    s.fourOfMonthEnd = false;
    for (PlayerState& p : s.players) {
        int score = p.score;
        p = PlayerState{};
        p.score = score;
    }
    s.monthDeskCount.fill(0);
    s.slotMonth.fill(0);
    s.playedCard = s.openCard = 0;
    s.doubleBonusOnDesk = s.tripleBonusOnDesk = false;
    s.doubleBonusMonth = s.tripleBonusMonth = 0;
    s.skinToTake = 0;
    s.gameState = kNoDeal;
    s.baseScore = s.doubleCount = 0;
    s.meoungDda = s.piBak = s.guangBak = s.goBak = false;
    s.bonusDealtCount = 0;
    s.question = Question::None;
    s.next = Step::None;
    s.bombDummiesFor = -1;
    s.captureK = 1;
    s.stock.clear();
    s.desk.clear();
    s.deskMonths.fill(0);
    s.deskMonthMask = 0;
    s.septemberAsSkin = false;  // the flag of the card, cleared for every card at reset
}

void shuffle(State& s, RandomDraw draw) {
    if (s.stacked) {
        s.stacked = false;
        // A stacked deck names every card of the deck once; any other is ignored and the deck shuffled.
        std::array<Code, 50> sorted = s.stackedDeck, deck = deckOrder();
        std::sort(sorted.begin(), sorted.end());
        std::sort(deck.begin(), deck.end());
        if (sorted == deck) {
            for (int i = 0; i < 50; ++i) s.cardCodes[std::size_t(49 - i)] = s.stackedDeck[std::size_t(i)];
            s.stock.clear();
            for (Code c : s.cardCodes) s.stock.push(c);
            return;
        }
    }
    // R mod d by multiplication (exact for every 32-bit R): M = 2^64 / d rounded up, and the
    // remainder is the high word of (M·R mod 2^64)·d. No division in the loop.
    static constexpr auto kInverse = [] {
        std::array<uint64_t, 51> m{};
        for (int d = 1; d <= 50; ++d) m[std::size_t(d)] = ~uint64_t(0) / uint64_t(d) + 1;
        return m;
    }();
    for (int i = 0; i < 50; ++i) {
        int last = 49 - i;
        const uint32_t d = uint32_t(50 - i);
        const uint64_t low = kInverse[d] * draw();
        int r = int(((low >> 32) * d + ((low & 0xFFFFFFFFu) * d >> 32)) >> 32);
        std::swap(s.cardCodes[std::size_t(r)], s.cardCodes[std::size_t(last)]);
    }
    static_assert(sizeof(s.stock.c) >= sizeof(s.cardCodes));
    std::memcpy(s.stock.c.data(), s.cardCodes.data(), sizeof(s.cardCodes));
    s.stock.n = uint8_t(s.cardCodes.size());
}

void newDeal(State& s, RandomDraw draw, Events* ev) {
    resetDeal(s);
    s.gameState = kDealPlaying;
    s.turnPlayer = s.nextFirstPlayer;
    shuffle(s, draw);
    sound(ev, Sound::Start);
    // The hands: the human's ten face up and sorted by code, the computer's ten in stock order.
    std::array<Code, 10> human{};
    for (int i = 0; i < 10; ++i) human[std::size_t(i)] = s.stock.pop();
    std::array<uint8_t, 10> from{};
    for (int i = 0; i < 10; ++i) from[std::size_t(i)] = uint8_t(49 - i);
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 10; ++j)
            if (human[std::size_t(i)] > human[std::size_t(j)]) {
                std::swap(human[std::size_t(i)], human[std::size_t(j)]);
                std::swap(from[std::size_t(i)], from[std::size_t(j)]);
            }
    for (int i = 0; i < 10; ++i) {
        s.players[kHuman].hand.push(human[std::size_t(i)]);
        moved(ev, Move::Deal, 1, human[std::size_t(i)], Place::Stock, from[std::size_t(i)], Place::Hand, i);
    }
    for (int i = 0; i < 10; ++i) {
        Code c = s.stock.pop();
        s.players[kComputer].hand.push(c);
        moved(ev, Move::Deal, 0, c, Place::Stock, s.stock.size(), Place::Hand, i);
    }
    s.next = Step::DealDesk;
}

void dealDesk(State& s, Events* ev) {
    if (s.next != Step::DealDesk) return;
    for (int slot = 0; slot < 8 && !s.stock.empty(); ++slot) {
        Code c = s.stock.pop();
        putOnDesk(s, c);
        int m = monthOf(c);
        s.monthDeskCount[std::size_t(m)] += 1;
        s.slotMonth[std::size_t(slot)] = int8_t(m);
        moved(ev, Move::Deal, s.turnPlayer, c, Place::Stock, s.stock.size(), Place::Desk, slot);
    }
    s.next = Step::StackDesk;
}

namespace {

// A bonus card lying on the desk during the deal goes to the leader's skin pile.
void dealtBonusToLeader(State& s, int deskIndex, Events* ev) {
    PlayerState& leader = s.player(s.turnPlayer);
    Code c = s.desk[deskIndex];
    int n = leader.skinPile.size();
    int slot = findMonthSlot(s, s.stackMonth(c));
    toSkinPile(leader, c);
    takeOffDesk(s, deskIndex);
    moved(ev, Move::DealtBonus, s.turnPlayer, c, Place::Desk, std::max(slot, 0), Place::SkinPile, n);
    takeFromMonth(s, monthOf(c));
    if (isDoubleSkin(c)) {
        s.doubleBonusOnDesk = false;
        s.doubleBonusMonth = 0;
    } else {
        s.tripleBonusOnDesk = false;
        s.tripleBonusMonth = 0;
    }
    s.bonusDealtCount += 1;
}

// Every bonus card on the desk to the leader, in desk order.
void dealtBonusesToLeader(State& s, Events* ev) {
    for (int i = 0; i < s.desk.size();) {
        if (isBonus(s.desk[i])) dealtBonusToLeader(s, i, ev);
        else ++i;
    }
}

}  // namespace

void stackDesk(State& s, Events* ev) {
    if (s.next != Step::StackDesk) return;
    // Desk index i is desk slot i here.
    for (int month = 1; month <= 12; ++month) {
        int first = -1, k = 0;
        for (int i = 0; i < s.desk.size(); ++i) {
            Code c = s.desk[i];
            if (monthOf(c) != month) continue;
            if (first < 0) {
                first = i;
                continue;
            }
            ++k;
            moved(ev, Move::Stack, s.turnPlayer, c, Place::Desk, i, Place::Desk, first, k);
            if (i < 15) s.slotMonth[std::size_t(i)] = 0;
        }
    }
    s.bonusDealtCount = 0;
    dealtBonusesToLeader(s, ev);
    s.next = s.bonusDealtCount > 0 ? Step::ReplacementFlip : Step::Start;
}

// --- the flip -------------------------------------------------------------------------------------

namespace {

Code flipCard(State& s, Events* ev) {
    if (s.stock.empty()) {
        s.openCard = 0;
        return 0;
    }
    Code c = s.stock.pop();
    putOnDesk(s, c);
    s.openCard = c;
    if (isBonus(c)) happening(ev, s, Happening::Bonus);
    int month = monthOf(c);
    int slot, stack;
    if (isBonus(c)) {
        // A flipped bonus card joins the stack of the card just played, or lies alone without one.
        bool& onDesk = month == 13 ? s.doubleBonusOnDesk : s.tripleBonusOnDesk;
        int8_t& lies = month == 13 ? s.doubleBonusMonth : s.tripleBonusMonth;
        onDesk = true;
        int outMonth = s.playedCard && !isBomb(s.playedCard) ? monthOf(s.playedCard) : 0;
        slot = outMonth >= 1 && outMonth <= 12 ? findMonthSlot(s, outMonth) : -1;
        if (slot >= 0) {
            lies = int8_t(outMonth);
            stack = s.monthDeskCount[std::size_t(outMonth)]++;
        } else {
            slot = lowestFreeSlot(s);
            s.slotMonth[std::size_t(slot)] = int8_t(month);
            lies = int8_t(month);
            stack = s.monthDeskCount[std::size_t(month)]++;
        }
    } else {
        slot = s.monthDeskCount[std::size_t(month)] >= 1 ? findMonthSlot(s, month) : -1;
        if (slot < 0) {
            slot = lowestFreeSlot(s);
            s.slotMonth[std::size_t(slot)] = int8_t(month);
        }
        stack = s.monthDeskCount[std::size_t(month)]++;
    }
    moved(ev, Move::Flip, s.turnPlayer, c, Place::Stock, s.stock.size(), Place::Desk, slot, stack);

    if (s.bonusDealtCount > 0) {
        // The deal's replacement flips go on; after the last, bonus cards they turned up go to the
        // leader as well, and each of those is replaced in turn.
        s.bonusDealtCount -= 1;
        if (s.bonusDealtCount > 0) {
            s.next = Step::ReplacementFlip;
        } else {
            dealtBonusesToLeader(s, ev);
            s.next = s.bonusDealtCount == 0 ? Step::Start : Step::ReplacementFlip;
        }
    }
    return c;
}

}  // namespace

Code flip(State& s, Events* ev) {
    if (s.next != Step::ReplacementFlip) return 0;
    s.next = Step::None;
    return flipCard(s, ev);
}

// --- before the first turn ------------------------------------------------------------------------

namespace {

// Cards of each month 0..14 in a list.
template <int N>
std::array<uint8_t, 16> monthHistogram(const CardList<N>& list) {
    std::array<uint8_t, 16> n{};
    for (Code c : list) ++n[info(c).month];
    return n;
}

// Some month 1..12 held four times.
bool holdsFourOfAMonth(const PlayerState& p) {
    auto n = monthHistogram(p.hand);
    for (int m = 1; m <= 12; ++m)
        if (n[std::size_t(m)] == 4) return true;
    return false;
}

}  // namespace

void startChecks(State& s, Events* ev) {
    if (s.next != Step::Start) return;
    for (int who : {kHuman, kComputer}) {
        if (!holdsFourOfAMonth(s.player(who))) continue;
        s.fourOfMonthEnd = true;
        sound(ev, Sound::Shake);
        s.pendingResult = who == kHuman ? kEndHumanDealtFour : kEndComputerDealtFour;
        s.next = Step::Finish;
        return;
    }
    // Four desk cards of one month (some card with three more of its month after it).
    auto onDesk = monthHistogram(s.desk);
    for (int m = 0; m < 16; ++m) {
        if (onDesk[std::size_t(m)] >= 4) {
            emit(ev, EventKind::Redeal, 0, s.turnPlayer);
            s.next = Step::Redeal;
            return;
        }
    }
    s.nextPlayer = s.turnPlayer;
    s.next = Step::Turn;
}

// --- the turn -------------------------------------------------------------------------------------

void beginTurn(State& s, int player, Events* ev) {
    if (s.gameState != kDealPlaying || (player != kComputer && player != kHuman)) return;
    s.next = Step::None;
    s.turnPlayer = player;
    emit(ev, EventKind::TurnBegin, 0, player);
    s.question = Question::Card;
}

namespace {

// Cards of month 1..12 in a hand (as PlayerState::sameMonthCount): a code holds such a month in its
// high four bits, which no bonus card or dummy shares, so the twelve codes are compared eight at a
// time, and only the first n count.
int handMonthCount(const CardList<12>& hand, int month) {
    static_assert(sizeof(hand.c) == 12);
    uint64_t a = 0, b = 0;
    std::memcpy(&a, hand.c.data(), 8);
    std::memcpy(&b, hand.c.data() + 8, 4);
    constexpr uint64_t nibbles = 0x0F0F0F0F0F0F0F0Full, low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull;
    const uint64_t m = 0x0101010101010101ull * uint64_t(month);
    const int n = hand.n;
    const uint64_t keepA = n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1;
    const uint64_t keepB = n <= 8 ? 0 : (uint64_t(1) << (8 * (n - 8))) - 1;
    // A byte of x is 0..15 and zero where the month matches; adding 0x7F sets its high bit otherwise.
    const uint64_t xa = ((a >> 4) & nibbles) ^ m, xb = ((b >> 4) & nibbles) ^ m;
    const uint64_t za = ~(xa + low7) & high & keepA, zb = ~(xb + low7) & high & keepB;
    return int((((za >> 7) + (zb >> 7)) * 0x0101010101010101ull) >> 56);
}

}  // namespace

namespace {

// hand.eraseAt(index) for 0 <= index < n, as shifts of the twelve codes held as two words: the codes
// from `index` on move down one place (the byte past the last code is not part of the hand).
void closeUpHand(CardList<12>& hand, int index) {
    static_assert(sizeof(hand.c) == 12 && std::endian::native == std::endian::little);
    uint64_t a = 0, b = 0;
    std::memcpy(&a, hand.c.data(), 8);
    std::memcpy(&b, hand.c.data() + 8, 4);
    const uint64_t keepA = index >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * index)) - 1;
    const uint64_t keepB = index <= 8 ? 0 : (uint64_t(1) << (8 * (index - 8))) - 1;
    const uint64_t shiftedA = a >> 8 | b << 56, shiftedB = b >> 8;
    a = (a & keepA) | (shiftedA & ~keepA);
    b = (b & keepB) | (shiftedB & ~keepB);
    std::memcpy(hand.c.data(), &a, 8);
    std::memcpy(hand.c.data() + 8, &b, 4);
    --hand.n;
}

}  // namespace

bool playCard(State& s, int index, Events* ev) {
    if (s.question != Question::Card || s.gameState != kDealPlaying) return false;
    const int t = s.turnPlayer;
    PlayerState& p = s.player(t);
    if (index < 0 || index >= p.hand.size()) return false;
    s.question = Question::None;
    Code card = p.hand[index];
    s.playedCard = card;
    s.openCard = 0;  // a card flipped or drawn earlier is no longer this turn's open card
    closeUpHand(p.hand, index);
    int month = monthOf(card);

    if (month == 0) {
        // A bomb dummy: nothing goes to the desk; the stock card is flipped at once.
        moved(ev, Move::Play, t, card, Place::Hand, index, Place::None, 0);
        s.next = Step::OutLanded;
        return true;
    }

    if (month == 13 || month == 14) {
        // A bonus card: to the skin pile; the top stock card is drawn into the hand and the same
        // player plays again.
        moved(ev, Move::Play, t, card, Place::Hand, index, Place::None, 0);
        happening(ev, s, Happening::Bonus);
        Code drawn = 0;
        int drawnFrom = 0;
        if (!s.stock.empty()) {
            drawn = s.stock.pop();
            drawnFrom = s.stock.size();
            s.openCard = drawn;
        }
        toSkinPile(p, card);
        moved(ev, Move::BonusPlayed, t, card, Place::Hand, index, Place::SkinPile, p.skinPile.size() - 1);
        // A bonus card that never lay on the desk leaves the desk's counts alone.
        bool recorded = month == 13 ? s.doubleBonusOnDesk : s.tripleBonusOnDesk;
        if (recorded || s.desk.contains(card)) {
            int lies = month == 13 ? s.doubleBonusMonth : s.tripleBonusMonth;
            if (!recorded || lies == month) {
                s.monthDeskCount[std::size_t(month)] = 0;
                freeSlotsOf(s, month);
            } else {
                takeFromMonth(s, lies);
            }
        }
        if (drawn) {
            p.hand.push(drawn);
            moved(ev, Move::Draw, t, drawn, Place::Stock, drawnFrom, Place::Hand, p.hand.size() - 1);
        }
        if (t == kHuman) s.question = Question::Card;
        else s.next = Step::OutLanded;
        return true;
    }

    putOnDesk(s, card);
    if (s.monthDeskCount[std::size_t(month)] == 0) {
        if (handMonthCount(p.hand, month) == 2) {
            // Shake: the three cards of the month are shown before the card goes down.
            p.shakeCount += 1;
            sound(ev, Sound::Shake);
            happening(ev, s, Happening::Shake);
        }
        int slot = lowestFreeSlot(s);
        s.slotMonth[std::size_t(slot)] = int8_t(month);
        s.monthDeskCount[std::size_t(month)] += 1;
        moved(ev, Move::Play, t, card, Place::Hand, index, Place::Desk, slot, 0);
        s.next = Step::OutLanded;
        return true;
    }

    int slot = findMonthSlot(s, month);
    if (slot < 0) {
        slot = lowestFreeSlot(s);
        s.slotMonth[std::size_t(slot)] = int8_t(month);
    }
    moved(ev, Move::Play, t, card, Place::Hand, index, Place::Desk, slot, s.monthDeskCount[std::size_t(month)]);
    s.monthDeskCount[std::size_t(month)] += 1;
    s.next = Step::OutLanded;
    if (handMonthCount(p.hand, month) == 2) {
        // Bomb: the two month-mates follow; two dummy cards make up for the turns taken.
        p.bombCount += 1;
        sound(ev, Sound::Bomb);
        happening(ev, s, Happening::Bomb);
        for (int i = 0; i < p.hand.size();) {
            Code mate = p.hand[i];
            if (monthOf(mate) != month) {
                ++i;
                continue;
            }
            putOnDesk(s, mate);
            p.hand.eraseAt(i);
            moved(ev, Move::BombMate, t, mate, Place::Hand, i, Place::Desk, slot,
                  s.monthDeskCount[std::size_t(month)]);
            s.monthDeskCount[std::size_t(month)] += 1;
        }
        s.bombDummiesFor = t;
        s.next = Step::BombDummies;
    }
    return true;
}

void addBombDummies(State& s, Events* ev) {
    if (s.bombDummiesFor < 0) return;
    PlayerState& p = s.player(s.bombDummiesFor);
    for (int i = 0; i < 2; ++i) {
        p.hand.push(kBombDummy);
        moved(ev, Move::Dummy, s.bombDummiesFor, kBombDummy, Place::None, 0, Place::Hand, p.hand.size() - 1);
    }
    s.bombDummiesFor = -1;
    if (s.next == Step::BombDummies) s.next = Step::OutLanded;
}

void outCardLanded(State& s, Events* ev) {
    if (s.gameState != kDealPlaying || s.next != Step::OutLanded) return;
    s.next = Step::None;
    if (s.bombDummiesFor >= 0) addBombDummies(s, ev);  // they join the hand before the flip
    // The landing sound: of a bonus card just flipped, else of the out card.
    if (bonusOnDesk(s, s.openCard)) {
        int alone = isDoubleSkin(s.openCard) ? 13 : 14;
        int lies = isDoubleSkin(s.openCard) ? s.doubleBonusMonth : s.tripleBonusMonth;
        sound(ev, lies == alone ? Sound::Mismatch : Sound::Match);
    } else if (s.playedCard && monthOf(s.playedCard) >= 1 && monthOf(s.playedCard) <= 12) {
        sound(ev, s.deskMonthCount(monthOf(s.playedCard)) > 1 ? Sound::Match : Sound::Mismatch);
    }
    int outMonth = monthOf(s.playedCard);
    if (outMonth == 13 || outMonth == 14) {
        // After a bonus card the computer plays again (the human was given the hand at once).
        if (s.turnPlayer == kComputer && !s.players[kComputer].hand.empty()) s.question = Question::Card;
        return;
    }
    flipCard(s, ev);
    if (!s.openCard) return;  // nothing left to flip
    s.next = bonusOnDesk(s, s.openCard) ? Step::OutLanded : Step::OpenLanded;
}

void openCardLanded(State& s, Events* ev) {
    if (s.next != Step::OpenLanded) return;
    s.next = Step::None;
    if (!s.openCard) return;
    sound(ev, s.deskMonthCount(monthOf(s.openCard)) > 1 ? Sound::Match : Sound::Mismatch);
    s.next = Step::Resolve;
}

// --- capture resolution ---------------------------------------------------------------------------

namespace {

// Desk cards of one step, gathered (with their desk indices, in desk order) before any is captured.
struct Batch {
    std::array<Code, 16> c{};
    std::array<uint8_t, 16> at{};
    int n = 0;
    void add(Code code, int index) {
        if (n < 16) {
            c[std::size_t(n)] = code;
            at[std::size_t(n++)] = uint8_t(index);
        }
    }
};

bool bonusByOutRule(const State& s, Code c, int outMonth) {
    if (isDoubleSkin(c)) return s.doubleBonusOnDesk && (s.doubleBonusMonth == outMonth || s.doubleBonusMonth == 13);
    if (isTripleSkin(c)) return s.tripleBonusOnDesk && (s.tripleBonusMonth == outMonth || s.tripleBonusMonth == 14);
    return false;
}

bool bonusOnMonth(const State& s, Code c, int month) {
    if (isDoubleSkin(c)) return s.doubleBonusOnDesk && s.doubleBonusMonth == month;
    if (isTripleSkin(c)) return s.tripleBonusOnDesk && s.tripleBonusMonth == month;
    return false;
}

// The month a desk card counts in for the drawing order of a capture (a recorded bonus card counts in
// the month of its stack).
int deskMonthForOrder(const State& s, Code c) {
    if (isDoubleSkin(c) && s.doubleBonusOnDesk) return s.doubleBonusMonth;
    if (isTripleSkin(c) && s.tripleBonusOnDesk) return s.tripleBonusMonth;
    return monthOf(c);
}

// playerGetCard and the pile move: the card to the pile of its kind with the announcement of a set it
// completes; then the desk bookkeeping (a bonus card's record is read first, then the counts are
// updated, then the record cleared), and the card leaves the desk.
void captureCard(State& s, Code card, int deskIndex, Events* ev) {
    if (deskIndex < 0 || deskIndex >= s.desk.size() || s.desk[deskIndex] != card) deskIndex = s.desk.find(card);
    const int t = s.turnPlayer;
    PlayerState& p = s.player(t);
    const int k = s.captureK;
    const bool bonus = isBonus(card);
    const bool recorded = isDoubleSkin(card) ? s.doubleBonusOnDesk : isTripleSkin(card) ? s.tripleBonusOnDesk : false;
    const int recordedMonth = isDoubleSkin(card) ? s.doubleBonusMonth : isTripleSkin(card) ? s.tripleBonusMonth : 0;
    int stack = 0, slot = 0;
    if (ev && ev->places) {  // where it leaves from, for the table's flight and drawing order
        for (int i = 0; i < deskIndex; ++i)
            if (deskMonthForOrder(s, s.desk[i]) == monthOf(card)) ++stack;
        slot = std::max(0, findMonthSlot(s, bonus && recorded ? recordedMonth : monthOf(card)));
    }

    Place to;
    int toIndex;
    int type = card == kSeptemberAnimal && s.septemberAsSkin ? 3 : info(card).type;
    switch (type) {
    case 1: {
        toLightPile(p, card);
        to = Place::LightPile;
        toIndex = p.lightPile.size() - 1;
        int n = p.lightPile.size();
        if (n >= 3 && n <= 5) {
            sound(ev, n == 3 ? Sound::Guang3 : n == 4 ? Sound::Guang4 : Sound::Guang5);
            announce(ev, t, Announce::Lights, n, k);
        }
        break;
    }
    case 2: {
        toStripPile(p, card);
        to = Place::StripPile;
        toIndex = p.stripPile.size() - 1;
        const uint32_t sets = p.stripCounts;
        const int red = countOf(sets, kRedDays), grass = countOf(sets, kGrassDays), clean = countOf(sets, kCleanDays);
        if (isRedDay(card) && red == 3) announce(ev, t, Announce::RedDay, 0, k);
        else if (isGrassDay(card) && grass == 3) announce(ev, t, Announce::GrassDay, 0, k);
        else if (isCleanDay(card) && clean == 3) announce(ev, t, Announce::CleanDay, 0, k);
        break;
    }
    case 4: {
        toPointPile(p, card);
        to = Place::PointPile;
        toIndex = p.pointPile.size() - 1;
        if (isBird(card) && countOf(p.pointCounts, kBirds) == 3) announce(ev, t, Announce::Bird, 0, k);
        break;
    }
    default:
        toSkinPile(p, card);
        to = Place::SkinPile;
        toIndex = p.skinPile.size() - 1;
        break;
    }
    moved(ev, Move::Capture, t, card, Place::Desk, slot, to, toIndex, stack, k);

    const bool onDesk = deskIndex >= 0;
    if (!bonus) {
        if (onDesk) takeFromMonth(s, monthOf(card));
    } else if (recorded || onDesk) {
        int own = monthOf(card);
        if (!recorded || recordedMonth == own) {
            s.monthDeskCount[std::size_t(own)] = 0;
            freeSlotsOf(s, own);
        } else {
            takeFromMonth(s, recordedMonth);
        }
    }
    if (isDoubleSkin(card)) s.doubleBonusOnDesk = false;
    if (isTripleSkin(card)) s.tripleBonusOnDesk = false;
    if (onDesk) takeOffDesk(s, deskIndex);
    ++s.captureK;
}

// Each capture takes one card that lay before the next one: its index is its gathered one less the
// captures before it.
void captureBatch(State& s, const Batch& b, Events* ev) {
    for (int i = 0; i < b.n; ++i) captureCard(s, b.c[std::size_t(i)], int(b.at[std::size_t(i)]) - i, ev);
}

// The one card of `month` left on the desk after a choice goes back onto its slot.
void reseatRemaining(const State& s, int month, Events* ev) {
    for (Code c : s.desk) {
        if (monthOf(c) != month) continue;
        int slot = findMonthSlot(s, month);
        if (slot < 0) slot = 0;
        moved(ev, Move::Reseat, s.turnPlayer, c, Place::Desk, slot, Place::Desk, slot, 0);
        return;
    }
}

// The two desk cards of `month` other than `self`, in desk order.
void otherTwo(const State& s, int month, Code self, Code& a, Code& b) {
    a = b = 0;
    for (Code c : s.desk) {
        if (c == self || monthOf(c) != month) continue;
        if (!a) a = c;
        else if (!b) b = c;
    }
}

// Three cards of the month on the desk: `self` and A (earlier) and B. Of one kind, the higher junk
// value (A on a tie) is taken at once; of different kinds the turn player is asked (0: asked).
Code chooseOneOfTwo(State& s, Code self, int month, bool forOut) {
    Code a, b;
    otherTwo(s, month, self, a, b);
    if (cardType(a) == cardType(b)) return GetSkinPoint(b) > GetSkinPoint(a) ? b : a;
    s.choiceA = a;
    s.choiceB = b;
    s.question = forOut ? Question::OutChoice : Question::OpenChoice;
    return 0;
}

void fourOfMonthTaken(State& s, Events* ev) {
    ++s.skinToTake;
    announce(ev, s.turnPlayer, Announce::Pansl, 0, s.captureK);
    happening(ev, s, Happening::Four);
}

// The out card's step for different months; false when it stopped for a choice.
bool outStep(State& s, Events* ev) {
    Code out = s.playedCard;
    int month = monthOf(out);
    int n = month >= 1 && month <= 12 ? s.deskMonthCount(month) : 0;
    Code chosen = 0;
    if (n == 3 && !(chosen = chooseOneOfTwo(s, out, month, true))) return false;
    if (n < 2 && !s.doubleBonusOnDesk && !s.tripleBonusOnDesk) return true;  // nothing to take
    Batch batch;
    for (int i = 0; i < s.desk.size(); ++i) {
        Code c = s.desk[i];
        bool take = n >= 2 && monthOf(c) == month && (n != 3 || c == out || c == chosen);
        if (take || bonusByOutRule(s, c, month)) batch.add(c, i);
    }
    captureBatch(s, batch, ev);
    if (n == 3) reseatRemaining(s, month, ev);
    if (n == 4) fourOfMonthTaken(s, ev);
    return true;
}

// The open card's step for different months; false when it stopped for a choice.
bool openStep(State& s, Events* ev) {
    Code open = s.openCard;
    int month = monthOf(open);
    int n = s.deskMonthCount(month);
    if (n < 2) return true;
    Code chosen = 0;
    if (n == 3 && !(chosen = chooseOneOfTwo(s, open, month, false))) return false;
    Batch batch;
    for (int i = 0; i < s.desk.size(); ++i) {
        Code c = s.desk[i];
        if (monthOf(c) == month) {
            if (n != 3 || c == open || c == chosen) batch.add(c, i);
        } else if (n == 4 && bonusOnMonth(s, c, month)) {
            batch.add(c, i);
        }
    }
    captureBatch(s, batch, ev);
    if (n == 3) reseatRemaining(s, month, ev);
    if (n == 4) fourOfMonthTaken(s, ev);
    return true;
}

// The card nearest the end of the pile whose junk value is `value`, or −1.
int lastOfValue(const CardList<28>& pile, int value) {
    for (int i = pile.size(); i-- > 0;)
        if (GetSkinPoint(pile[i]) == value) return i;
    return -1;
}

void takeJunk(State& s, int player, int count, Events* ev) {
    if (count <= 0) return;
    PlayerState& taker = s.player(player);
    PlayerState& payer = s.player(1 - player);
    int moves = 0;
    auto moveCard = [&](int index) {
        Code c = outOfSkinPile(payer, index);
        toSkinPile(taker, c);
        moved(ev, Move::Junk, player, c, Place::SkinPile, index, Place::SkinPile, taker.skinPile.size() - 1, 0,
              ++moves);
    };
    if (payer.skinValueSum < count) {
        while (!payer.skinPile.empty()) moveCard(0);
        return;
    }
    // Counted once, before anything moves.
    int triples = 0, doubles = 0, singles = 0;
    for (Code c : payer.skinPile) {
        int v = GetSkinPoint(c);
        triples += v == 3;
        doubles += v == 2;
        singles += v == 1;
    }
    int r = count;
    while (r > 0) {
        int value;
        if (r >= 4 && triples >= 1) value = 3;
        else if ((r > 2 && doubles > 0) || (r == 1 && doubles > 0 && singles == 0)) value = 2;
        else value = 1;
        r -= value;
        // A value no longer in the pile pays nothing; the debt still shrinks.
        int i = lastOfValue(payer.skinPile, value);
        if (i >= 0) moveCard(i);
    }
}

void handOver(State& s, Events* ev) {
    if (s.desk.empty()) {
        ++s.skinToTake;  // sweep
        happening(ev, s, Happening::Sweep);
    }
    // On the last turn of the deal nothing is taken from the opponent, whatever was owed.
    if (!s.bothHandsEmpty()) takeJunk(s, s.turnPlayer, s.skinToTake, ev);
    s.next = Step::September;
}

}  // namespace

void resolveCaptures(State& s, Events* ev) {
    if (s.next != Step::Resolve) return;
    s.next = Step::None;
    s.skinToTake = 0;
    s.captureK = 1;
    s.question = Question::None;
    if (!s.openCard) return;  // nothing was flipped: there is no turn to resolve

    PlayerState& p = s.player(s.turnPlayer);
    int outMonth = monthOf(s.playedCard);
    bool outIsMonthCard = s.playedCard && outMonth >= 1 && outMonth <= 12;

    if (outIsMonthCard && monthOf(s.openCard) == outMonth) {
        int n = s.deskMonthCount(outMonth);
        bool firstTurn = p.hand.size() == 9;
        if (n == 3) {
            // Ppuk: the flip is the third card of the month; all three stay on the desk.
            ++p.pressedCount;
            if (firstTurn) p.firstTurnPressed = true;
            else if (p.hand.size() == 8 && p.firstTurnPressed) p.secondTurnPressed = true;
            happening(ev, s, Happening::Ppuk);
            if (p.pressedCount >= 3) {
                s.pendingResult = s.turnPlayer;
                s.next = Step::Finish;  // the deal ends at once
                return;
            }
            announce(ev, s.turnPlayer, Announce::Pressed, outMonth);
        } else if (n == 2 || n == 4) {
            // Kiss (the flip took the out card that matched nothing) or ttadak (both took the two lying).
            Batch batch;
            for (int i = 0; i < s.desk.size(); ++i) {
                Code c = s.desk[i];
                if (monthOf(c) == outMonth || bonusByOutRule(s, c, outMonth)) batch.add(c, i);
            }
            captureBatch(s, batch, ev);
            ++s.skinToTake;
            if (n == 2) {
                announce(ev, s.turnPlayer, Announce::Kiss);
                if (firstTurn) p.firstTurnKiss = true;
                happening(ev, s, Happening::Kiss);
            } else {
                announce(ev, s.turnPlayer, Announce::Pansl, 0, s.captureK);
                if (firstTurn) p.firstTurnTtadak = true;
                happening(ev, s, Happening::Ttadak);
            }
        }
    } else {
        if (!outStep(s, ev)) return;
        if (!openStep(s, ev)) return;
    }
    handOver(s, ev);
}

bool choose(State& s, int which, Events* ev) {
    if ((s.question != Question::OutChoice && s.question != Question::OpenChoice) || s.gameState != kDealPlaying)
        return false;
    const bool forOut = s.question == Question::OutChoice;
    s.question = Question::None;
    const bool viaPanel = s.turnPlayer == kHuman;  // the human's answer continues the turn afresh
    if (viaPanel) s.captureK = 1;
    Code self = forOut ? s.playedCard : s.openCard;
    int month = monthOf(self);
    Code a, b;
    otherTwo(s, month, self, a, b);
    Code chosen = which == 1 && b ? b : a;
    Batch batch;
    for (int i = 0; i < s.desk.size(); ++i) {
        Code c = s.desk[i];
        if (c == self || c == chosen || (forOut && bonusByOutRule(s, c, month))) batch.add(c, i);
    }
    captureBatch(s, batch, ev);
    reseatRemaining(s, month, ev);
    if (forOut) {
        if (viaPanel) s.captureK = 1;
        if (!openStep(s, ev)) return true;
    }
    handOver(s, ev);
    return true;
}

// --- September and Go/Stop ------------------------------------------------------------------------

void checkSeptember(State& s, Events*) {
    if (s.next != Step::September) return;
    s.next = Step::None;
    const PlayerState& p = s.player(s.turnPlayer);
    if (!p.mumDecided && p.pointPile.contains(kSeptemberAnimal) && p.skinValueSum >= 8) {
        s.question = Question::September;
        return;
    }
    s.next = Step::GoStopTest;
}

bool answerSeptember(State& s, bool yes, Events* ev) {
    if (s.question != Question::September || s.gameState != kDealPlaying) return false;
    s.question = Question::None;
    PlayerState& p = s.player(s.turnPlayer);
    p.mumDecided = true;
    if (yes) {
        int i = p.pointPile.find(kSeptemberAnimal);
        if (i >= 0) {
            outOfPointPile(p, i);
            toSkinPile(p, kSeptemberAnimal);
            s.septemberAsSkin = true;
            moved(ev, Move::September, s.turnPlayer, kSeptemberAnimal, Place::PointPile, i, Place::SkinPile,
                  p.skinPile.size() - 1);
            happening(ev, s, Happening::September);
        }
    }
    s.next = Step::GoStopTest;
    return true;
}

void goStopTest(State& s, Events* ev) {
    if (s.next != Step::GoStopTest) return;
    s.next = Step::None;
    const int t = s.turnPlayer;
    emit(ev, EventKind::TurnSettled, 0, t);
    PlayerState& p = s.player(t);
    int points = keptPoints(s, t);
    if (points > p.goThreshold) {
        p.goThreshold = points;
        if (s.bothHandsEmpty()) {
            sound(ev, Sound::Stop);  // the last turn: whoever rises stops, the human too
            s.pendingResult = t;
            s.next = Step::Finish;
            return;
        }
        s.question = Question::GoStop;
        return;
    }
    if (s.bothHandsEmpty()) {
        s.pendingResult = kEndOnPoints;
        s.next = Step::Finish;
        return;
    }
    s.nextPlayer = 1 - t;
    s.next = Step::Turn;
}

bool answerGoStop(State& s, bool go, Events* ev) {
    if (s.question != Question::GoStop || s.gameState != kDealPlaying) return false;
    s.question = Question::None;
    const int t = s.turnPlayer;
    if (!go) {
        sound(ev, Sound::Stop);
        s.pendingResult = t;
        s.next = Step::Finish;
        return true;
    }
    PlayerState& p = s.player(t);
    ++p.goCount;
    sound(ev, Sound::Go, p.goCount);
    announce(ev, t, Announce::Go, p.goCount);
    s.nextPlayer = 1 - t;
    s.next = Step::Turn;
    return true;
}

// --- payment and the end --------------------------------------------------------------------------

Payment payment(const State& s, int result) {
    Payment pay;
    const PlayerState& computer = s.players[kComputer];
    const PlayerState& human = s.players[kHuman];
    bool goAdjustment = true;
    switch (result) {
    case kEndOnPoints:
        pay.winner = cardPoints(s, kComputer) > cardPoints(s, kHuman) ? kComputer : kHuman;
        pay.points = cardPoints(s, pay.winner);
        break;
    case kEndComputerWins:
        pay.winner = kComputer;
        pay.points = cardPoints(s, kComputer);
        if (computer.pressedCount >= 3 && pay.points == 0) pay.points = 5;
        break;
    case kEndHumanDealtFour:
    case kEndComputerDealtFour:
        pay.winner = result == kEndHumanDealtFour ? kHuman : kComputer;
        pay.points = 5;
        pay.fourOfMonth = true;
        goAdjustment = false;
        break;
    default:  // kEndHumanWins
        pay.winner = kHuman;
        pay.points = cardPoints(s, kHuman);
        if (human.pressedCount >= 3 && pay.points == 0) pay.points = 5;
        break;
    }
    const PlayerState& w = s.player(pay.winner);
    const PlayerState& l = s.player(1 - pay.winner);
    pay.goCount = w.goCount;
    if (goAdjustment) {
        if (w.goCount > 2) pay.goDoubles = w.goCount - 2;
        else pay.goPoints = w.goCount;
    }
    pay.baseScore = pay.points + pay.goPoints;
    pay.meoungDda = w.pointPile.size() > 6;
    pay.piBak = w.skinPile.size() > 9 && l.skinPile.size() >= 1 && l.skinPile.size() <= 5;
    pay.guangBak = w.lightPile.size() > 2 && l.lightPile.empty();
    pay.goBak = l.goCount > 0;
    pay.bombs = w.bombCount;
    pay.shakes = w.shakeCount;
    pay.doubleCount = pay.goDoubles + int(pay.meoungDda) + int(pay.piBak) + int(pay.guangBak) + int(pay.goBak) +
                      pay.bombs + pay.shakes;
    // Beyond 2^40 no total could take the payment anyway; the bound below takes over.
    pay.fullAmount = (int64_t(1) << std::min(pay.doubleCount, 40)) * pay.baseScore * 10;
    // The payment, kept inside what both totals can hold: a total never wraps around.
    int64_t room = std::min<int64_t>(int64_t(INT_MAX) - std::max(w.score, 0), int64_t(l.score) - INT_MIN);
    pay.amount = int(std::min(pay.fullAmount, room));
    pay.capped = pay.amount < pay.fullAmount;
    return pay;
}

Payment finishDeal(State& s, int result, Events* ev) {
    if (s.gameState == kDealFinished) return Payment{};
    Payment pay = payment(s, result);
    s.gameState = kDealFinished;
    s.result = result;
    s.question = Question::None;
    s.next = Step::None;
    s.baseScore = pay.baseScore;
    s.doubleCount = pay.doubleCount;
    s.meoungDda = pay.meoungDda;
    s.piBak = pay.piBak;
    s.guangBak = pay.guangBak;
    s.goBak = pay.goBak;
    s.humanWon = pay.winner == kHuman;
    s.nextFirstPlayer = pay.winner;
    sound(ev, s.humanWon ? Sound::Win : Sound::Lose);
    s.paidAmount = pay.amount;
    s.paymentCapped = pay.capped;
    s.player(pay.winner).score += pay.amount;
    s.player(1 - pay.winner).score -= pay.amount;
    emit(ev, EventKind::DealFinished, 0, pay.winner, 0, result + 8);
    return pay;
}

bool advance(State& s, RandomDraw draw, Events* ev) {
    switch (s.next) {
    case Step::None: return false;
    case Step::DealDesk: dealDesk(s, ev); break;
    case Step::StackDesk: stackDesk(s, ev); break;
    case Step::ReplacementFlip: flip(s, ev); break;
    case Step::Start: startChecks(s, ev); break;
    case Step::Redeal: newDeal(s, draw, ev); break;
    case Step::Turn: beginTurn(s, s.nextPlayer, ev); break;
    case Step::BombDummies: addBombDummies(s, ev); break;
    case Step::OutLanded: outCardLanded(s, ev); break;
    case Step::OpenLanded: openCardLanded(s, ev); break;
    case Step::Resolve: resolveCaptures(s, ev); break;
    case Step::September: checkSeptember(s, ev); break;
    case Step::GoStopTest: goStopTest(s, ev); break;
    case Step::Finish: finishDeal(s, s.pendingResult, ev); break;
    }
    return true;
}

// --- hints and the computer's card rule ------------------------------------------------------------

int hintType(const State& s, int index) {
    const PlayerState& human = s.players[kHuman];
    if (index < 0 || index >= human.hand.size()) return 0;
    int month = monthOf(human.hand[index]);
    if (month < 0 || month > 14) return 0;
    switch (s.monthDeskCount[std::size_t(month)]) {
    case 1: return human.sameMonthCount(month) == 3 ? 3 : 1;
    case 2: return 2;
    case 3: return 3;
    default: return 0;
    }
}

int classicCardIndex(const State& s, int player) {
    const PlayerState& p = s.player(player);
    if (p.hand.empty()) return -1;
    // The months 1..12 lying on the desk (bonus cards and dummies match nothing).
    // months 1..12: not the dummies' 0 nor the bonus cards' 13 and 14
    const unsigned onDesk = s.deskMonthMask & 0x1FFEu;
    int triple = -1, dbl = -1;
    for (int i = 0; i < p.hand.size(); ++i) {
        Code card = p.hand[i];
        if (isTripleSkin(card)) {
            if (triple < 0) triple = i;
            continue;
        }
        if (isDoubleSkin(card)) {
            if (dbl < 0) dbl = i;
            continue;
        }
        if (!isBomb(card) && (onDesk >> info(card).month & 1u)) return i;
    }
    if (triple >= 0) return triple;
    if (dbl >= 0) return dbl;
    return p.hand.size() - 1;
}

void takeJunkOwed(State& s, int player, int count, Events* ev) {
    if (player == 0 || player == 1) takeJunk(s, player, count, ev);
}

bool completedBy(const PlayerState& p, Code card, bool septemberAsSkin, Announce& what, int& count) {
    count = 0;
    switch (card == kSeptemberAnimal && septemberAsSkin ? 3 : info(card).type) {
    case 1:
        count = p.lightPile.size();
        what = Announce::Lights;
        return count >= 3 && count <= 5;
    case 2: {
        const uint32_t sets = countsOf(p.stripPile);
        if (isRedDay(card) && countOf(sets, kRedDays) == 3) what = Announce::RedDay;
        else if (isGrassDay(card) && countOf(sets, kGrassDays) == 3) what = Announce::GrassDay;
        else if (isCleanDay(card) && countOf(sets, kCleanDays) == 3) what = Announce::CleanDay;
        else return false;
        return true;
    }
    case 4:
        what = Announce::Bird;
        return isBird(card) && countOf(countsOf(p.pointPile), kBirds) == 3;
    default: return false;
    }
}

}  // namespace rules
