#include "strong/LookAhead.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "util/Random.h"

namespace strong {

namespace {

uint32_t noDraw(void*) { return 0; }

// A step's answer to the open question (the same numbering as classicAnswer).
void answerQuestion(rules::State& s, rules::Question q, int answer) {
    switch (q) {
    case rules::Question::Card: rules::playCard(s, answer, nullptr); break;
    case rules::Question::OutChoice:
    case rules::Question::OpenChoice: rules::choose(s, answer, nullptr); break;
    case rules::Question::September: rules::answerSeptember(s, answer != 0, nullptr); break;
    case rules::Question::GoStop: rules::answerGoStop(s, answer != 0, nullptr); break;
    case rules::Question::None: break;
    }
}

bool shownIn(uint64_t bits, Code code) {
    int i = deckIndex(code);
    return i >= 0 && (bits >> i & 1u);
}

}  // namespace

int deckIndex(Code code) {
    if (code == rules::kDoubleBonus) return 0;
    if (code == rules::kTripleBonus) return 1;
    int month = code >> 4, number = code & 0xF;
    if (month < 1 || month > 12 || number < 1 || number > 4) return -1;
    return 2 + (month - 1) * 4 + (number - 1);
}

// --- what a seat knows ----------------------------------------------------------------------------

void Knowledge::noteShake(const rules::State& after, int player, Code played) {
    if (player != 0 && player != 1) return;
    for (Code c : after.player(player).hand)
        if (rules::isSameMonth(c, played)) shown[std::size_t(player)] |= uint64_t(1) << deckIndex(c);
}

void Knowledge::observe(const rules::State& after, const rules::Events& events) {
    // A shake's step holds the shake and the play of its card (the shake named first).
    int shaker = -1;
    Code played = 0;
    for (const rules::Event& e : events) {
        if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Deal) clear();
        if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Play) played = e.code;
        if (e.kind == rules::EventKind::Happening && rules::Happening(e.what) == rules::Happening::Shake)
            shaker = e.player;
    }
    if (shaker >= 0 && played) noteShake(after, shaker, played);
}

Observation observe(const rules::State& s, int seat, const Knowledge& knowledge) {
    Observation o;
    o.seat = seat;
    o.state = s;
    o.state.cardCodes = rules::deckOrder();
    o.state.stacked = false;
    o.state.stackedDeck = {};
    const int other = 1 - seat;
    const rules::PlayerState& hidden = s.player(other);
    const uint64_t shown = knowledge.shown[std::size_t(other)];
    for (int j = 0; j < hidden.hand.size(); ++j) {
        Code c = hidden.hand[j];
        if (c == rules::kBombDummy || shownIn(shown, c)) continue;
        o.handSlots[std::size_t(o.handSlotCount++)] = uint8_t(j);
        o.pool[std::size_t(o.poolSize++)] = c;
    }
    for (Code c : s.stock) o.pool[std::size_t(o.poolSize++)] = c;
    std::sort(o.pool.begin(), o.pool.begin() + o.poolSize);
    // The canonical arrangement: the unseen cards in ascending order over the slots.
    int k = 0;
    rules::PlayerState& p = o.state.player(other);
    for (int j = 0; j < o.handSlotCount; ++j) p.hand.c[o.handSlots[std::size_t(j)]] = o.pool[std::size_t(k++)];
    for (int j = 0; j < o.state.stock.size(); ++j) o.state.stock.c[std::size_t(j)] = o.pool[std::size_t(k++)];
    return o;
}

void sampleInto(const Observation& o, rules::State& out, uint64_t& rngState) {
    out = o.state;
    std::array<Code, 50> pool = o.pool;
    for (int i = o.poolSize - 1; i > 0; --i) {
        int j = int(splitMix64(rngState) % uint64_t(i + 1));
        std::swap(pool[std::size_t(i)], pool[std::size_t(j)]);
    }
    const int other = 1 - o.seat;
    int k = 0;
    rules::PlayerState& p = out.player(other);
    for (int j = 0; j < o.handSlotCount; ++j) p.hand.c[o.handSlots[std::size_t(j)]] = pool[std::size_t(k++)];
    for (int j = 0; j < out.stock.size(); ++j) out.stock.c[std::size_t(j)] = pool[std::size_t(k++)];
}

// --- the classic answers and the play-out -----------------------------------------------------------

int classicAnswer(const rules::State& s) {
    switch (s.question) {
    case rules::Question::Card: return rules::classicCardIndex(s, s.turnPlayer);
    case rules::Question::OutChoice:
    case rules::Question::OpenChoice: return 0;
    case rules::Question::September: return 1;
    case rules::Question::GoStop: return rules::cardPoints(s, 1 - s.turnPlayer) <= 4 ? 1 : 0;
    case rules::Question::None: break;
    }
    return -1;
}

int playOut(rules::State& s, int seat) {
    const rules::RandomDraw draw{noDraw, nullptr};
    // A deal has at most a few hundred steps; the guard only keeps a broken state from looping.
    for (int guard = 0; guard < 4096 && s.gameState == rules::kDealPlaying; ++guard) {
        if (s.question != rules::Question::None) {
            answerQuestion(s, s.question, classicAnswer(s));
            continue;
        }
        if (!rules::advance(s, draw, nullptr)) break;
    }
    if (s.gameState != rules::kDealFinished) return 0;
    int winner = s.humanWon ? rules::kHuman : rules::kComputer;
    return winner == seat ? s.paidAmount : -s.paidAmount;
}

// --- one decision -----------------------------------------------------------------------------------

Search::Search(const rules::State& s, const Knowledge& knowledge, uint64_t seed, const Budget& budget)
    : obs_(observe(s, s.turnPlayer, knowledge)),
      seat_(s.turnPlayer),
      question_(s.question),
      samples_(s.question == rules::Question::Card ? budget.cardSamples : budget.answerSamples),
      rng_(seed) {
    const int classicValue = classicAnswer(s);
    switch (question_) {
    case rules::Question::Card: {
        const auto& hand = s.player(seat_).hand;
        for (int i = 0; i < hand.size() && count_ < int(answers_.size()); ++i) {
            // Cards of one code (the two bomb dummies) are one candidate.
            bool seen = false;
            for (int j = 0; j < i; ++j) seen = seen || hand[j] == hand[i];
            if (seen) continue;
            if (classicValue >= 0 && hand[i] == hand[classicValue]) classic_ = count_;
            answers_[std::size_t(count_++)] = i;
        }
        if (classicValue >= 0) answers_[std::size_t(classic_)] = classicValue;
        break;
    }
    case rules::Question::OutChoice:
    case rules::Question::OpenChoice:
    case rules::Question::September:
    case rules::Question::GoStop:
        answers_[0] = classicValue;
        answers_[1] = 1 - classicValue;
        count_ = 2;
        classic_ = 0;
        break;
    case rules::Question::None: break;
    }
    if (count_ <= 1 || samples_ <= 0) done_ = true;
}

void Search::applyCandidate(rules::State& s, int answer) const { answerQuestion(s, question_, answer); }

bool Search::step(int units) {
    int left = units <= 0 ? INT_MAX : units;
    while (!done_ && left-- > 0) {
        if (c_ == 0) sampleInto(obs_, sample_, rng_);
        rules::State s = sample_;
        applyCandidate(s, answers_[std::size_t(c_)]);
        thisSample_[std::size_t(c_)] = playOut(s, seat_);
        if (++c_ < count_) continue;
        c_ = 0;
        const int base = thisSample_[std::size_t(classic_)];
        for (int c = 0; c < count_; ++c) {
            int v = thisSample_[std::size_t(c)];
            sum_[std::size_t(c)] += v;
            double d = double(v) - double(base);
            diffSum_[std::size_t(c)] += d;
            diffSq_[std::size_t(c)] += d * d;
        }
        if (++i_ >= samples_) done_ = true;
    }
    return done_;
}

std::vector<Search::Candidate> Search::candidates() const {
    std::vector<Candidate> out;
    const double n = std::max(1, i_);
    for (int c = 0; c < count_; ++c) {
        Candidate k;
        k.answer = answers_[std::size_t(c)];
        k.mean = double(sum_[std::size_t(c)]) / n;
        k.diffMean = diffSum_[std::size_t(c)] / n;
        double var = n > 1 ? std::max(0.0, (diffSq_[std::size_t(c)] - n * k.diffMean * k.diffMean) / (n - 1)) : 0;
        k.diffError = std::sqrt(var / n);
        out.push_back(k);
    }
    return out;
}

int Search::answer() const {
    if (count_ == 0) return -1;
    std::vector<Candidate> all = candidates();
    int best = classic_;
    for (int c = 0; c < count_; ++c)
        if (all[std::size_t(c)].diffMean > all[std::size_t(best)].diffMean) best = c;
    // Another answer is taken only when it beats the classic one by more than its standard error.
    const Candidate& b = all[std::size_t(best)];
    if (best != classic_ && b.diffMean > b.diffError) return b.answer;
    return answers_[std::size_t(classic_)];
}

// --- the player of one seat -------------------------------------------------------------------------

std::shared_ptr<Search> StrongPlayer::think(const rules::State& s, const Knowledge& knowledge) {
    uint64_t mix = seed_ ^ (uint64_t(seat_ + 1) * 0xA24BAED4963EE407ull) ^ (count_++ * 0x9FB21C651E98DF25ull);
    uint64_t rngSeed = splitMix64(mix);
    return std::make_shared<Search>(s, knowledge, rngSeed, budget_);
}

int StrongPlayer::decide(const rules::State& s, const Knowledge& knowledge) {
    std::shared_ptr<Search> search = think(s, knowledge);
    search->step(0);
    return search->answer();
}

}  // namespace strong
