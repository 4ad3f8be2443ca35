// The strong computer's look-ahead on the plain rules state: it never reads a card it cannot see, it
// knows what a shake showed, and its decisions follow from its seed alone, however the work is sliced;
// the seat that thinks ahead during a turn answers as the plain decider does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "rules/Deciders.h"
#include "strong/LookAhead.h"
#include "strong/StrongDecider.h"
#include "strong/StrongSeat.h"
#include "util/Random.h"

using rules::Code;
using rules::Question;

namespace {

struct Position {
    rules::State s;
    strong::Knowledge k;
};

// The classic computer on both seats, keeping a copy of every `every`-th position it is asked at, with
// what each seat had shown by then.
class Recorder final : public rules::Decider, public rules::StepListener {
public:
    explicit Recorder(int every) : every_(every) {}
    int chooseCard(const rules::State& s, int p) override { return keep(s, classic_.chooseCard(s, p)); }
    int chooseDeskCard(const rules::State& s, int p) override { return keep(s, classic_.chooseDeskCard(s, p)); }
    bool septemberAsSkin(const rules::State& s, int p) override { return keep(s, classic_.septemberAsSkin(s, p)); }
    bool callGo(const rules::State& s, int p) override { return keep(s, classic_.callGo(s, p)); }
    void afterStep(const rules::State& s, const rules::Events& ev) override { knowledge_.observe(s, ev); }
    std::vector<Position> positions;

private:
    template <class T>
    T keep(const rules::State& s, T answer) {
        // Every desk-card choice and September question, and every `every`-th card or Go/Stop.
        bool rare = s.question != Question::Card && s.question != Question::GoStop;
        if (rare || n_++ % every_ == 0) positions.push_back({s, knowledge_});
        return answer;
    }
    strong::ClassicSeat classic_;
    strong::Knowledge knowledge_;
    int every_;
    int n_ = 0;
};

std::vector<Position> positions(int deals, int every) {
    Recorder r(every);
    for (int d = 0; d < deals; ++d) {
        rules::State s;
        rules::SeededRandom shuffle(uint64_t(1000 + d));
        rules::playDeal(s, rules::RandomDraw::of(shuffle), r, r, nullptr, &r);
    }
    return r.positions;
}

// The same position with the cards `seat` cannot see dealt again between the other hand and the stock:
// the other hand's cards that are neither bomb dummies nor shown, and the whole stock.
rules::State rearranged(const Position& p, uint64_t seed) {
    rules::State s = p.s;
    const int other = 1 - s.turnPlayer;
    rules::PlayerState& hidden = s.player(other);
    std::vector<Code*> slots;
    for (int i = 0; i < hidden.hand.size(); ++i) {
        Code& c = hidden.hand.c[std::size_t(i)];
        int bit = strong::deckIndex(c);
        if (c == rules::kBombDummy || (bit >= 0 && (p.k.shown[std::size_t(other)] >> bit & 1))) continue;
        slots.push_back(&c);
    }
    for (int i = 0; i < s.stock.size(); ++i) slots.push_back(&s.stock.c[std::size_t(i)]);
    std::vector<Code> codes;
    for (Code* c : slots) codes.push_back(*c);
    for (std::size_t i = codes.size(); i > 1; --i) std::swap(codes[i - 1], codes[splitMix64(seed) % i]);
    for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = codes[i];
    // What the table's card objects carry and a stacked deck say nothing a player may use.
    s.cardCodes = rules::deckOrder();
    return s;
}

const strong::Budget kSmall{24, 24};

}  // namespace

// Over many positions of every kind of question: how the unseen cards lie between the other hand and
// the stock changes neither the decision nor any candidate's estimate.
TEST(StrongLookAhead, NeverReadsAHiddenCard) {
    std::vector<Position> all = positions(60, 9);
    std::map<Question, int> kinds;
    int shown = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Position& p = all[i];
        rules::State other = rearranged(p, 77 + i);
        strong::Search a(p.s, p.k, 5 + i, kSmall), b(other, p.k, 5 + i, kSmall);
        a.step(0);
        b.step(0);
        ASSERT_EQ(a.answer(), b.answer()) << "position " << i << ", question " << int(p.s.question);
        auto ca = a.candidates(), cb = b.candidates();
        ASSERT_EQ(ca.size(), cb.size());
        for (std::size_t c = 0; c < ca.size(); ++c) EXPECT_EQ(ca[c].mean, cb[c].mean) << "position " << i;
        ++kinds[p.s.question];
        shown += p.k.shown[std::size_t(1 - p.s.turnPlayer)] != 0;
    }
    for (Question q : {Question::Card, Question::OutChoice, Question::OpenChoice, Question::September, Question::GoStop})
        EXPECT_GT(kinds[q], 0) << "no position of question " << int(q);
    EXPECT_GT(shown, 0) << "no position after the other seat shook";
}

// A shake shows the two month-mates of the played card; they stay in their places in what the other seat
// sees, while the unseen cards lie in a fixed order whatever their true order.
TEST(StrongLookAhead, KnowsWhatAShakeShowed) {
    std::vector<Position> all = positions(200, 1);
    int checked = 0;
    for (const Position& p : all) {
        const int other = 1 - p.s.turnPlayer;
        uint64_t bits = p.k.shown[std::size_t(other)];
        if (!bits) continue;
        strong::Observation o = strong::observe(p.s, p.s.turnPlayer, p.k);
        const auto& hand = p.s.player(other).hand;
        const auto& seen = o.state.player(other).hand;
        std::vector<Code> unseen;
        for (int i = 0; i < hand.size(); ++i) {
            int bit = strong::deckIndex(hand[i]);
            if (hand[i] == rules::kBombDummy || (bit >= 0 && (bits >> bit & 1))) EXPECT_EQ(seen[i], hand[i]);
            else unseen.push_back(seen[i]);
        }
        for (Code c : o.state.stock) unseen.push_back(c);
        EXPECT_TRUE(std::is_sorted(unseen.begin(), unseen.end()));
        EXPECT_EQ(int(unseen.size()), o.poolSize);
        ++checked;
    }
    EXPECT_GT(checked, 0);

    // What a shake shows: the month-mates still in the hand, found from the played card.
    rules::State s;
    for (Code c : {Code(0x11), Code(0x12), Code(0x33), Code(0x13)}) s.player(1).hand.push(c);
    strong::Knowledge k;
    k.noteShake(s, 1, 0x14);
    EXPECT_EQ(k.shown[1], uint64_t(1) << strong::deckIndex(0x11) | uint64_t(1) << strong::deckIndex(0x12) |
                              uint64_t(1) << strong::deckIndex(0x13));
    EXPECT_EQ(k.shown[0], 0u);
}

// The same seed gives the same decisions whether the work runs at once or in slices of any size; the
// stream of each decision is its own.
TEST(StrongLookAhead, DecisionsFollowFromTheSeedAlone) {
    std::vector<Position> all = positions(6, 4);
    ASSERT_GT(all.size(), 10u);
    strong::StrongPlayer whole(0, 42, kSmall), sliced(0, 42, kSmall);
    for (const Position& p : all) {
        auto a = whole.think(p.s, p.k);
        auto b = sliced.think(p.s, p.k);
        a->step(0);
        for (int units = 1; !b->step(units); units = units % 5 + 1) {
        }
        ASSERT_EQ(a->answer(), b->answer());
        auto ca = a->candidates(), cb = b->candidates();
        for (std::size_t c = 0; c < ca.size(); ++c) EXPECT_EQ(ca[c].mean, cb[c].mean);
    }
    // Another seed deals other samples.
    strong::StrongPlayer one(0, 1), two(0, 2);
    const Position* card = nullptr;
    for (const Position& p : all)
        if (p.s.question == Question::Card && p.s.player(p.s.turnPlayer).hand.size() >= 8) card = &p;
    ASSERT_NE(card, nullptr);
    auto a = one.think(card->s, card->k), b = two.think(card->s, card->k);
    a->step(0);
    b->step(0);
    EXPECT_NE(a->candidates()[0].mean, b->candidates()[0].mean);
}

// Every hand card is a candidate once (the two bomb dummies are one), the classic card among them; one
// candidate is no question at all.
TEST(StrongLookAhead, CandidatesOfAHandCard) {
    std::vector<Position> all = positions(30, 1);
    int dummies = 0;
    for (const Position& p : all) {
        if (p.s.question != Question::Card) continue;
        const auto& hand = p.s.player(p.s.turnPlayer).hand;
        std::vector<Code> distinct(hand.begin(), hand.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        strong::Search search(p.s, p.k, 1, kSmall);
        auto candidates = search.candidates();
        ASSERT_EQ(candidates.size(), distinct.size() > 1 ? distinct.size() : std::size_t(1));
        EXPECT_EQ(candidates[std::size_t(search.classic())].answer, strong::classicAnswer(p.s));
        if (distinct.size() == 1) {
            EXPECT_TRUE(search.done()) << "nothing to think about";
            EXPECT_EQ(search.answer(), strong::classicAnswer(p.s));
        }
        dummies += std::count(hand.begin(), hand.end(), rules::kBombDummy) == 2;
    }
    EXPECT_GT(dummies, 0) << "no hand with two bomb dummies";
}

// A seat that follows its turns on its own copy of the state (as on the table, thinking ahead on a
// worker) foresees every question of its turn and answers each as the core's decider does.
TEST(StrongSeat, FollowsItsTurnsAndAnswersAsTheDecider) {
    for (int k = 0; k < 4; ++k) {
        const uint64_t deckSeed = uint64_t(300 + k);
        // The decider on seat 0, through the core's deal loop.
        rules::State a;
        rules::SeededRandom shuffleA(deckSeed);
        strong::StrongDecider decider(0, 99, kSmall);
        strong::ClassicSeat classicA;
        for (int d = 0; d < 3; ++d) rules::playDeal(a, rules::RandomDraw::of(shuffleA), decider, classicA, nullptr, &decider);

        // The seat on seat 0, asked as the table asks it.
        rules::State b;
        rules::SeededRandom shuffleB(deckSeed);
        rules::RandomDraw draw = rules::RandomDraw::of(shuffleB);
        strong::StrongSeat seat(0, 99, Thinker::Mode::Thread, kSmall);
        strong::ClassicSeat classicB;
        strong::Knowledge knowledge;
        for (int d = 0; d < 3; ++d) {
            rules::Events ev;
            rules::newDeal(b, draw, &ev);
            knowledge.observe(b, ev);
            for (int guard = 0; guard < 5000 && b.gameState == 1; ++guard) {
                ev.clear();
                if (b.question == Question::None) {
                    ASSERT_TRUE(rules::advance(b, draw, &ev));
                } else if (b.turnPlayer == 1) {
                    rules::decide(b, classicB, &ev);
                } else {
                    if (b.question == Question::Card) seat.asked(b, knowledge);
                    int answer = seat.answer(b.question, -1, b.choiceA, b.choiceB);
                    ASSERT_GE(answer, 0) << "the seat did not foresee question " << int(b.question);
                    switch (b.question) {
                    case Question::Card: rules::playCard(b, answer, &ev); break;
                    case Question::OutChoice:
                    case Question::OpenChoice: rules::choose(b, answer, &ev); break;
                    case Question::September: rules::answerSeptember(b, answer != 0, &ev); break;
                    case Question::GoStop: rules::answerGoStop(b, answer != 0, &ev); break;
                    case Question::None: break;
                    }
                }
                knowledge.observe(b, ev);
            }
        }
        EXPECT_EQ(seat.fallbacks(), 0u);
        EXPECT_EQ(seat.decisions(), decider.decisions()) << "one decision per question";
        EXPECT_EQ(b.player(0).score, a.player(0).score) << "the same answers, the same deals";
        EXPECT_EQ(b.player(1).score, a.player(1).score);
    }
}
