// The rules of a deal as a plain value: card codes in fixed arrays, every counter and flag, whose turn
// it is and what the game waits for; and the steps that move a deal on, each at one of the game's own
// step boundaries (the moments the table's timed call-backs run). A step changes the state at once and
// appends what happened to an event list; it reads no clock, knows no position or delay, and allocates
// nothing. The table shows the events; the simulator, the computer's look-ahead and the rules tests
// run the steps directly.
//
// Map: card lists · one player's side · events · the state · the steps (deal, turn, captures,
// questions, end) · payment · questions of the state (points, hints, the classic decisions).
//
// Order of steps in a deal (`next` says which automatic step is due; `question` which decision):
//   newDeal → dealDesk → stackDesk → [flip ... while replacement flips are due] → startChecks
//   → beginTurn(p) → question Card: playCard(index) → [addBombDummies] → outCardLanded (the flip;
//   again while a bonus card was flipped) → openCardLanded → resolveCaptures → [question OutChoice /
//   OpenChoice: choose] → checkSeptember → [question September: answerSeptember] → goStopTest →
//   [question GoStop: answerGoStop] → beginTurn(other) ... → finishDeal(result).
// advance() runs whichever automatic step is due; playDeal (Deciders.h) runs a whole deal.
//
// The table's call-back moments, step by step: gameBegin newDeal (and Step::Redeal) · sendDeskCard
// dealDesk · moveDeskCard stackDesk · a replacement openOneCard flip · start startChecks · playerActive
// beginTurn · playerOutCard playCard (the computer's card from its decider at otherOutCard and after
// its bonus card) · addBombCard addBombDummies · afterOutCard outCardLanded · afterOpenCard
// openCardLanded · calGainCard resolveCaptures · afterSelOutCard / afterSelOpenCard choose (the
// computer's answer at once, inside the resolution) · checkJunJu checkSeptember (the computer's yes at
// once) · onYes / onNo answerSeptember · afterCheckJunJu goStopTest (the computer's answer at once) ·
// onGo / onStop answerGoStop · gameFinish finishDeal. The third ppuk and a stop leave next = Finish:
// the table finishes at once (gameFinish), four of a month in a hand 3 s later.
//
// Identity: codes are unique in a deal except the bomb dummies (0xF0), so a hand card is named by its
// index. The September animal's flag (septemberAsSkin) is the flag of the card carrying 0x91, set by a
// yes and cleared at every reset.
#pragma once

#include <array>
#include <cstdint>

#include "rules/Cards.h"
#include "rules/Codes.h"

namespace rules {

// --- card lists -----------------------------------------------------------------------------------

// An ordered list of at most N codes (a hand, a pile, the desk in arrival order, the stock with its
// top card last).
template <int N>
struct CardList {
    std::array<Code, N> c{};
    uint8_t n = 0;

    int size() const { return n; }
    bool empty() const { return n == 0; }
    Code operator[](int i) const { return c[std::size_t(i)]; }
    Code back() const { return c[std::size_t(n - 1)]; }
    const Code* begin() const { return c.data(); }
    const Code* end() const { return c.data() + n; }
    void clear() { n = 0; }
    // A full list drops the code (cannot happen in a deal: the sizes are the game's maxima).
    void push(Code code) {
        if (n < N) c[n++] = code;
    }
    Code pop() { return c[--n]; }
    void eraseAt(int i) {
        for (int j = i + 1; j < n; ++j) c[std::size_t(j - 1)] = c[std::size_t(j)];
        --n;
    }
    int find(Code code) const {
        for (int i = 0; i < n; ++i)
            if (c[std::size_t(i)] == code) return i;
        return -1;
    }
    bool contains(Code code) const { return find(code) >= 0; }
    // Removes the first occurrence; false when the code is not there.
    bool erase(Code code) {
        int i = find(code);
        if (i < 0) return false;
        eraseAt(i);
        return true;
    }
};

// --- one player's side ----------------------------------------------------------------------------

struct PlayerState {
    CardList<12> hand;  // in arrival order: dealt cards, then draws after a bonus card and bomb dummies
    CardList<6> lightPile;
    CardList<10> pointPile;
    CardList<10> stripPile;
    CardList<28> skinPile;
    int goCount = 0;
    int goThreshold = 6;  // a Go/Stop offer needs more points than this
    int bombCount = 0;
    bool mumDecided = false;  // the September question is settled for this deal
    int score = 100000;       // the running money total, kept across deals
    int pressedCount = 0;     // ppuk made in this deal
    int shakeCount = 0;
    bool firstTurnPressed = false, secondTurnPressed = false, firstTurnTtadak = false, firstTurnKiss = false;

    // Kept by the steps as they change the piles (State::recount after editing piles by hand): the
    // sums of the light, point and strip piles' count words (rules/Cards.h) and the skin pile's junk
    // value, so that the Go/Stop test counts points without walking the piles.
    uint32_t lightCounts = 0, pointCounts = 0, stripCounts = 0;
    int skinValueSum = 0;

    // Cards in hand of this month (getMonth: bonus cards 13 and 14, bomb dummies 0).
    int sameMonthCount(int month) const;
    // The kept sums worked out from the piles again.
    void recountPiles();
};

// --- events ---------------------------------------------------------------------------------------

// Where a card is.
enum class Place : uint8_t { None, Stock, Desk, Hand, LightPile, PointPile, StripPile, SkinPile };

// Why a card moved.
enum class Move : uint8_t {
    Deal,         // stock → hand (the hands) or stock → desk slot (the eight desk cards)
    Stack,        // desk → desk: a dealt card joins the first card of its month
    DealtBonus,   // desk → the leader's skin pile: a bonus card lying on the desk during the deal
    Play,         // the card played from the hand: a month card hand → desk; a bomb dummy hand → None (it
                  // fades where it is); a bonus card hand → None, followed by its BonusPlayed move
    BombMate,     // hand → desk: the two month-mates that follow a bomb's first card
    BonusPlayed,  // hand → skin pile: a bonus card played from the hand
    Draw,         // stock → hand: the card drawn for a played bonus card
    Flip,         // stock → desk: the flipped card (also a replacement flip during the deal)
    Capture,      // desk → a pile of the turn player, `order` = the capture number k
    Junk,         // opponent's skin pile → player's skin pile, `order` = m (1, 2, ...)
    September,    // point pile → skin pile: the September animal counted as double junk
    Reseat,       // desk → desk: the one card left of a month after a choice goes back to its slot
    Dummy,        // None → hand: a bomb dummy card joins the hand
};

// The named happenings of a turn (the simulator's event names, in happeningName).
enum class Happening : uint8_t { Shake, Bomb, Bonus, Kiss, Ppuk, Ttadak, Four, Sweep, September };

// Announcements whose sound (and sign) follow a delay the table chooses: kiss after the turn's last
// arrival, ppuk ("sanda" and the sign over month `arg`), "pansl" after the captures (four of a month,
// ttadak; `order` = the next capture number), the bird and ribbon sets and the light signs (`arg` = 3,
// 4 or 5; their sound is a Sound event at once) 0.1 s after the completing card (capture `order`)
// lands; and the Go sign (`arg` = the Go count), whose sound is a Sound event.
enum class Announce : uint8_t { Kiss, Pressed, Pansl, Bird, RedDay, GrassDay, CleanDay, Lights, Go };

// Sounds the table plays at once when the step runs (soundName gives the file's name).
enum class Sound : uint8_t { Start, Match, Mismatch, Shake, Bomb, Guang3, Guang4, Guang5, Go, Stop, Win, Lose };

enum class EventKind : uint8_t {
    Move,          // code moved from (from, fromIndex) to (to, toIndex) of `player`'s lists
    Happening,     // what = Happening
    Announce,      // what = Announce, arg as there
    Sound,         // what = Sound, arg = the Go count for Sound::Go
    TurnBegin,     // player's turn begins
    TurnSettled,   // player's captures are settled; the Go/Stop test runs
    Redeal,        // the deal is void (four of a month on the desk) and is dealt again
    DealFinished,  // arg = the result code + 8 (see finishDeal)
};

// One thing that happened. For a move: `player` owns the hand or pile named (for Junk: the taker);
// desk places give the slot in fromIndex/toIndex and the card's place in its stack in `stack`
// (cards below it); hand and pile places give the list index; the stock gives the index from the
// bottom. `order` is the capture number k (Capture) or m (Junk).
struct Event {
    EventKind kind = EventKind::Move;
    uint8_t what = 0;  // Move, Happening, Announce or Sound
    uint8_t player = 0;
    Code code = 0;
    Place from = Place::None, to = Place::None;
    uint8_t fromIndex = 0, toIndex = 0;
    uint8_t stack = 0;
    uint8_t order = 0;
    int8_t arg = 0;

    Move move() const { return Move(what); }
};

// The events of one step (or of several, when the caller does not clear it between steps). Events
// beyond the capacity are dropped and counted in `dropped`.
struct Events {
    static constexpr int kCapacity = 128;
    std::array<Event, kCapacity> e{};
    int n = 0;
    int dropped = 0;
    // False: a capture's move leaves its desk slot and stack place at 0 (a reader that only follows
    // the cards, not their places on the screen, saves looking them up).
    bool places = true;
    void clear() { n = dropped = 0; }
    const Event* begin() const { return e.data(); }
    const Event* end() const { return e.data() + n; }
    void add(const Event& ev) {
        if (n < kCapacity) e[std::size_t(n++)] = ev;
        else ++dropped;
    }
};

const char* happeningName(Happening h);  // "shake", "bomb", "bonus", "kiss", "ppuk", ...
// "start", "match", ..., "guang3", "go<arg>", "stop", "win", "lose" (the Go name into a static buffer
// of the call; copy it before the next call).
const char* soundName(Sound s, int arg = 0);

// --- the state ------------------------------------------------------------------------------------

// What the game waits for: a decision of the turn player (or of nobody).
enum class Question : uint8_t {
    None,
    Card,        // a hand card to play (playCard)
    OutChoice,   // one of two desk cards for the out card (choose)
    OpenChoice,  // one of two desk cards for the flipped card (choose)
    September,   // count the September animal as double junk? (answerSeptember)
    GoStop,      // Go or Stop (answerGoStop)
};

// The automatic step due next (advance runs it).
enum class Step : uint8_t {
    None,             // nothing: no deal, the deal is over, or a question is open
    DealDesk,         // dealDesk
    StackDesk,        // stackDesk
    ReplacementFlip,  // flip, during the deal
    Start,            // startChecks
    Redeal,           // newDeal again (the same leader)
    Turn,             // beginTurn(turnPlayer)
    BombDummies,      // addBombDummies
    OutLanded,        // outCardLanded
    OpenLanded,       // openCardLanded
    Resolve,          // resolveCaptures
    September,        // checkSeptember
    GoStopTest,       // goStopTest
    Finish,           // finishDeal(pendingResult)
};

// The whole of the payment of a finished deal, as the table pays it and the result panel shows it.
struct Payment {
    int winner = 1;
    int points = 0;      // the winner's points (5 for four of a month or three ppuk without points)
    int goCount = 0;     // the winner's Go calls
    int goPoints = 0;    // added to the base: g for one or two Go calls
    int goDoubles = 0;   // doublings for Go calls beyond two
    int baseScore = 0;   // points + goPoints
    bool meoungDda = false, piBak = false, guangBak = false, goBak = false;
    int bombs = 0, shakes = 0;  // the winner's
    int doubleCount = 0;        // all doublings: go + the four penalties + bombs + shakes
    int64_t fullAmount = 0;     // 2^doubleCount × base × 10 (the power capped at 2^40)
    int amount = 0;             // what is paid: fullAmount kept inside what both totals can hold
    bool capped = false;        // amount < fullAmount
    bool fourOfMonth = false;   // the deal ended by four of a month dealt into a hand
    // The result panel's lines: Score = base − g for one or two Go, else base; Bomb 2^bombs when
    // bombs > 0, else Shaking 2^shakes; Total = the amount paid, signed for the human.
    int shownScore() const { return goCount >= 1 && goCount <= 2 ? baseScore - goCount : baseScore; }
    int humanTotal() const { return winner == 1 ? amount : -amount; }
};

struct State {
    // Card objects of the table in creation order, by the code each carries now: the shuffle
    // exchanges codes between them, starting from what the last deal left.
    std::array<Code, 50> cardCodes = deckOrder();
    CardList<50> stock;  // top card last
    CardList<50> desk;   // the desk cards in the order they arrived
    std::array<uint8_t, 16> deskMonths{};  // desk cards per getMonth (see deskMonthCount)
    uint16_t deskMonthMask = 0;            // bit m set while deskMonths[m] > 0
    std::array<int8_t, 15> monthDeskCount{};
    std::array<int8_t, 15> slotMonth{};  // 0 free
    std::array<PlayerState, 2> players{};
    int turnPlayer = kComputer;
    int gameState = kNoDeal;
    int nextFirstPlayer = kHuman;
    bool humanWon = false;
    bool fourOfMonthEnd = false;
    Code playedCard = 0;  // the out card of this turn (0 none)
    Code openCard = 0;    // the card flipped this turn, or drawn for a bonus card (0 none)
    bool doubleBonusOnDesk = false, tripleBonusOnDesk = false;
    int8_t doubleBonusMonth = 0, tripleBonusMonth = 0;
    int bonusDealtCount = 0;
    int skinToTake = 0;
    bool septemberAsSkin = false;  // the `asSkin` flag of the card carrying 0x91; cleared at every deal
    // The last finished deal's payment (also its fields as the table keeps them).
    int baseScore = 0, doubleCount = 0;
    bool meoungDda = false, piBak = false, guangBak = false, goBak = false;
    int paidAmount = 0;
    bool paymentCapped = false;
    int result = 0;  // the end code the last deal finished with (Codes.h)
    // Working values.
    int captureK = 1;         // the capture number of the next captured card in this resolution
    int bombDummiesFor = -1;  // the bomber, while its two dummy cards are still to join the hand
    Step next = Step::None;
    Question question = Question::None;
    int pendingResult = 0;  // for Step::Finish
    int nextPlayer = 0;     // for Step::Turn
    // The two candidates of an open choice, A (earlier on the desk) and B.
    Code choiceA = 0, choiceB = 0;
    // Stacks the next deal: when set, newDeal deals these codes in draw order (ten to the human, ten
    // to the computer, eight to desk slots 0..7, then the stock from its top) instead of shuffling.
    bool stacked = false;
    std::array<Code, 50> stackedDeck{};

    const PlayerState& player(int i) const { return players[std::size_t(i)]; }
    PlayerState& player(int i) { return players[std::size_t(i)]; }
    // The month of the stack a desk card lies in: its month, or for a bonus card the month it was laid
    // on (13 or 14 alone).
    int stackMonth(Code code) const;
    // The desk's number of cards of a month (by getMonth, as the rules count): kept in deskMonths by
    // the steps; code that edits `desk` itself calls recountDesk afterwards.
    int deskMonthCount(int month) const { return month >= 0 && month < 16 ? deskMonths[std::size_t(month)] : 0; }
    void recountDesk();
    // Everything the steps keep counted (the desk's months, the players' pile sums) worked out again:
    // after building or editing a state by hand.
    void recount() {
        recountDesk();
        players[0].recountPiles();
        players[1].recountPiles();
    }
    bool bothHandsEmpty() const { return players[0].hand.empty() && players[1].hand.empty(); }
    // The turn player's decision is open (question != None).
    bool waiting() const { return question != Question::None; }
};

// --- random source --------------------------------------------------------------------------------

// The seeded generator of the simulator and the tests (SplitMix64, the high 32 bits): the same values
// as the table's seededRandom for the same seed.
struct SeededRandom {
    uint64_t state;
    explicit SeededRandom(uint64_t seed) : state(seed) {}
    uint32_t operator()() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return uint32_t(z >> 32);
    }
};

// Any source of uniformly distributed 32-bit values, without allocation: a function and its context.
struct RandomDraw {
    uint32_t (*fn)(void*) = nullptr;
    void* ctx = nullptr;
    uint32_t operator()() const { return fn(ctx); }
    template <class R>
    static RandomDraw of(R& r) {
        return {[](void* c) { return uint32_t((*static_cast<R*>(c))()); }, &r};
    }
};

// --- the steps ------------------------------------------------------------------------------------
// Each appends its events to `ev` when given (null: nothing recorded). A step called when it is not
// due does nothing to the state (the guards of the table: a stale answer, a call-back of a finished
// deal).

// gameBegin: reset, deal in progress, the leader is nextFirstPlayer, the shuffle (50 draws; or the
// stacked deck), sound "start", ten cards to each hand (the human's sorted by code). next = DealDesk.
void newDeal(State& s, RandomDraw draw, Events* ev);
// The reset alone (also what newDeal starts with): every deal counter and flag cleared, the September
// flag too; totals, nextFirstPlayer and the card codes stay.
void resetDeal(State& s);
// The shuffle alone: the Fisher–Yates exchange of codes over the 50 card objects (stock = the cards in
// creation order, draws for i = 0..49: r = R mod (50 − i), exchange r and 49 − i).
void shuffle(State& s, RandomDraw draw);
// sendDeskCard: eight cards to desk slots 0..7. next = StackDesk.
void dealDesk(State& s, Events* ev);
// moveDeskCard: same-month desk cards stacked, dealt bonus cards to the leader's skin pile.
// next = ReplacementFlip when bonus cards were taken, else Start.
void stackDesk(State& s, Events* ev);
// openOneCard: the top stock card onto the desk (its month's stack, or the out card's stack for a
// bonus card, or the lowest free slot). Returns the code flipped (0 when the stock is empty). During
// the deal it continues the replacement flips (next = ReplacementFlip or Start).
Code flip(State& s, Events* ev);
// start: four of a month in a hand (the human's first) → next = Finish with ±3; four of a month on
// the desk → a Redeal event, next = Redeal; else next = Turn.
void startChecks(State& s, Events* ev);
// playerActive: the turn of `player` begins; question = Card.
void beginTurn(State& s, int player, Events* ev);
// playerOutCard: plays hand card `index` of the turn player (removed by index: the two dummies share
// a code). Shake, bomb (next = BombDummies), bonus card (the human: question = Card again; the
// computer: next = OutLanded, which asks it again), bomb dummy (the flip at once: next = OutLanded),
// plain (next = OutLanded). False when no card was played (no question Card, index out of range).
bool playCard(State& s, int index, Events* ev);
// addBombCard: the bomber's two dummy cards join its hand. next = OutLanded.
void addBombDummies(State& s, Events* ev);
// afterOutCard: the landing sound; after a bonus card the computer plays again (question = Card);
// else the flip: next = OutLanded again when a bonus card was flipped, else OpenLanded.
void outCardLanded(State& s, Events* ev);
// afterOpenCard: the open card's sound. next = Resolve.
void openCardLanded(State& s, Events* ev);
// calGainCard: captures, special events, junk owed and taken. Ends in question OutChoice/OpenChoice
// (either player: the computer's answer comes from its decider), next = Finish (third ppuk), or
// next = September.
void resolveCaptures(State& s, Events* ev);
// The answer to OutChoice/OpenChoice: 0 takes A (the earlier desk card), 1 takes B. The human's
// answer (through the panel) starts the capture numbers again at 1; the computer's continues them.
bool choose(State& s, int which, Events* ev);
// checkJunJu: the turn player with junk value ≥ 8, the question unsettled and the September animal in
// the point pile → question September; else next = GoStopTest.
void checkSeptember(State& s, Events* ev);
bool answerSeptember(State& s, bool yes, Events* ev);
// afterCheckJunJu: a TurnSettled event; points above the threshold: the last turn stops (next =
// Finish), else question GoStop; without: the last turn ends on points (next = Finish, −1), else
// next = Turn for the other player.
void goStopTest(State& s, Events* ev);
// Go: the Go count +1, the Go sound and sign, next = Turn for the other player. Stop: sound "stop",
// next = Finish with the turn player.
bool answerGoStop(State& s, bool go, Events* ev);
// gameFinish(result): −1 on points, 0 the computer, 1 the human (stop or third ppuk), 3 / −3 four of a
// month dealt to the human / the computer. Pays (payment below), sets the result fields, the winner
// leads next; sound "win" or "lose". Returns the payment. Does nothing on a finished deal.
Payment finishDeal(State& s, int result, Events* ev);
// Runs the automatic step that is due (next); false when none is (a question is open or no deal).
bool advance(State& s, RandomDraw draw, Events* ev);

// --- payment and questions of the state -------------------------------------------------------------

// The payment gameFinish makes for `result` on this state (it changes nothing).
Payment payment(const State& s, int result);
// A player's points (Part of the scoring: lights, strips, points, junk and the first-turn bonuses).
int cardPoints(const PlayerState& p, bool septemberAsSkin);
inline int cardPoints(const State& s, int player) { return cardPoints(s.player(player), s.septemberAsSkin); }
int skinValue(const PlayerState& p);  // getAllSkinPoints
int lightPoints(const PlayerState& p);
int stripPoints(const PlayerState& p);
int pointPoints(const PlayerState& p, bool septemberAsSkin);
int skinPoints(const PlayerState& p);
// The hint type 0..3 of the human's hand card `index` for the current desk.
int hintType(const State& s, int index);
// The computer's card rule for `player`'s hand: the index of the first hand card that matches a desk
// card by month (bonus cards and dummies never match), else the triple-skin bonus card, else the
// double-skin one, else the last card; −1 for an empty hand.
int classicCardIndex(const State& s, int player);
// The computer's Go rule: Stop when the human has more than 4 points.
inline bool classicGo(const State& s) { return cardPoints(s, 1) <= 4; }
// The junk `player` takes from the other's skin pile for `count` owed, as the hand-over takes it (the
// whole pile when it is worth less; else triple, double and single junk by what is left owed), applied
// to `s` with its Junk moves (for a table asked to take junk outside a resolution).
void takeJunkOwed(State& s, int player, int count, Events* ev);
// The combination `card` completes as it joins the pile of its kind in `p` (it is already there), as a
// capture announces it: three to five lights (`count` the lights), a ribbon set, the three birds; false
// when it completes none (for a table handed a captured card outside a resolution).
bool completedBy(const PlayerState& p, Code card, bool septemberAsSkin, Announce& what, int& count);

}  // namespace rules
