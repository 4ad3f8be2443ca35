// gostop-strength: how strong the strong computer plays, and how long it thinks.
//
// Strength: independent seeded sessions of deals on the rules core, run on all cores; in each session
// the strong computer sits on one seat and the opponent (the classic computer, or the simulator's
// scripted human) on the other, the seats swapped from one session to the next (they are not quite
// even). The winner leads the next deal, so the deals of a session are not independent: the interval
// of the mean money per deal is taken from the session means (batch means), not from single deals.
//
// Speed: deals on one thread with every strong decision timed (median, 99th percentile, worst).
//
//   gostop-strength [--deals N] [--sessions S] [--seed S] [--opponent classic|scripted] [--jobs J]
//                   [--timing-deals N] [--json]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "rules/Deciders.h"
#include "strong/StrongDecider.h"
#include "util/Random.h"

namespace {

struct Args {
    int deals = 10000;
    int sessions = 0;  // 0: 4 per job, even
    uint64_t seed = 1;
    bool scripted = false;
    int jobs = 0;  // 0: the machine's cores
    int timingDeals = 200;
    bool json = false;
};

struct SessionResult {
    int deals = 0;
    int64_t money = 0;  // the strong seat's gain over the session
    int wins = 0;
};

// One session: `deals` deals from a fresh state, the strong computer on seat `strongSeat`.
SessionResult playSession(uint64_t seed, int strongSeat, int deals, bool scripted) {
    rules::State s;
    rules::SeededRandom shuffle(seed);
    rules::RandomDraw draw = rules::RandomDraw::of(shuffle);
    strong::StrongDecider strongSide(strongSeat, thinkingSeedFor(seed));
    strong::ClassicSeat classic;
    rules::ScriptedHuman script;
    rules::Decider& other = scripted ? static_cast<rules::Decider&>(script) : classic;
    rules::Decider& seat0 = strongSeat == 0 ? static_cast<rules::Decider&>(strongSide) : other;
    rules::Decider& seat1 = strongSeat == 1 ? static_cast<rules::Decider&>(strongSide) : other;
    SessionResult r;
    for (int d = 0; d < deals; ++d) {
        int before = s.player(strongSeat).score;
        int result = rules::playDeal(s, draw, seat0, seat1, nullptr, &strongSide);
        if (result == rules::kStalled) {
            std::fprintf(stderr, "gostop-strength: a deal stalled (seed %llu)\n", (unsigned long long)seed);
            break;
        }
        int gain = s.player(strongSeat).score - before;
        r.money += gain;
        r.wins += (s.humanWon ? 1 : 0) == strongSeat ? 1 : 0;
        ++r.deals;
    }
    return r;
}

// Times every decision of the strong side.
class TimedDecider final : public rules::Decider {
public:
    explicit TimedDecider(strong::StrongDecider& d) : d_(d) {}
    int chooseCard(const rules::State& s, int p) override { return time([&] { return d_.chooseCard(s, p); }); }
    int chooseDeskCard(const rules::State& s, int p) override { return time([&] { return d_.chooseDeskCard(s, p); }); }
    bool septemberAsSkin(const rules::State& s, int p) override {
        return time([&] { return int(d_.septemberAsSkin(s, p)); }) != 0;
    }
    bool callGo(const rules::State& s, int p) override { return time([&] { return int(d_.callGo(s, p)); }) != 0; }
    std::vector<double> ms;

private:
    template <class F>
    int time(F f) {
        auto t0 = std::chrono::steady_clock::now();
        int v = f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        return v;
    }
    strong::StrongDecider& d_;
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = std::size_t(std::min<double>(double(v.size() - 1), std::floor(q * double(v.size() - 1) + 0.5)));
    return v[i];
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        auto val = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (k == "--json") {
            a.json = true;
        } else if (k == "--deals" && (v = val())) {
            a.deals = std::max(1, std::atoi(v));
        } else if (k == "--sessions" && (v = val())) {
            a.sessions = std::max(2, std::atoi(v) / 2 * 2);
        } else if (k == "--seed" && (v = val())) {
            a.seed = std::strtoull(v, nullptr, 10);
        } else if (k == "--opponent" && (v = val()) && (std::string(v) == "classic" || std::string(v) == "scripted")) {
            a.scripted = std::string(v) == "scripted";
        } else if (k == "--jobs" && (v = val())) {
            a.jobs = std::max(1, std::atoi(v));
        } else if (k == "--timing-deals" && (v = val())) {
            a.timingDeals = std::max(0, std::atoi(v));
        } else {
            std::fprintf(stderr,
                         "usage: gostop-strength [--deals N] [--sessions S] [--seed S] [--opponent classic|scripted]\n"
                         "                       [--jobs J] [--timing-deals N] [--json]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) return 2;
    int jobs = a.jobs ? a.jobs : std::max(1u, std::thread::hardware_concurrency());
    int sessions = a.sessions ? a.sessions : std::max(2, jobs * 4 / 2 * 2);
    int perSession = std::max(1, (a.deals + sessions - 1) / sessions);

    // --- strength ---
    std::vector<SessionResult> results(static_cast<std::size_t>(sessions));
    auto wall0 = std::chrono::steady_clock::now();
    {
        std::vector<std::thread> pool;
        std::atomic<int> next{0};
        for (int j = 0; j < jobs; ++j)
            pool.emplace_back([&] {
                for (int k; (k = next++) < sessions;)
                    results[std::size_t(k)] = playSession(a.seed * 1000003ull + uint64_t(k), k % 2, perSession, a.scripted);
            });
        for (auto& t : pool) t.join();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    int deals = 0, wins = 0;
    int64_t money = 0;
    std::vector<double> means;
    int seat0Deals = 0;
    int64_t seat0Money = 0;
    for (int k = 0; k < sessions; ++k) {
        const SessionResult& r = results[std::size_t(k)];
        deals += r.deals;
        wins += r.wins;
        money += r.money;
        if (k % 2 == 0) {
            seat0Deals += r.deals;
            seat0Money += r.money;
        }
        if (r.deals) means.push_back(double(r.money) / r.deals);
    }
    double mean = deals ? double(money) / deals : 0;
    double m = 0, v = 0;
    for (double x : means) m += x;
    m /= double(means.size());
    for (double x : means) v += (x - m) * (x - m);
    v = means.size() > 1 ? v / double(means.size() - 1) : 0;
    double half = 1.96 * std::sqrt(v / double(means.size()));
    double winRate = deals ? 100.0 * wins / deals : 0;

    // --- time per decision, one core ---
    std::vector<double> ms;
    for (int d = 0, k = 0; d < a.timingDeals; ++k) {
        rules::State s;
        rules::SeededRandom shuffle(a.seed * 7919 + uint64_t(k));
        rules::RandomDraw draw = rules::RandomDraw::of(shuffle);
        strong::StrongDecider side(k % 2, thinkingSeedFor(a.seed + uint64_t(k)));
        TimedDecider timed(side);
        strong::ClassicSeat classic;
        int n = std::min(20, a.timingDeals - d);
        for (int i = 0; i < n; ++i)
            rules::playDeal(s, draw, k % 2 == 0 ? static_cast<rules::Decider&>(timed) : classic,
                            k % 2 == 1 ? static_cast<rules::Decider&>(timed) : classic, nullptr, &side);
        d += n;
        ms.insert(ms.end(), timed.ms.begin(), timed.ms.end());
    }
    double med = quantile(ms, 0.5), p99 = quantile(ms, 0.99), worst = quantile(ms, 1.0);

    const char* opp = a.scripted ? "scripted" : "classic";
    if (a.json) {
        std::printf("{\"opponent\":\"%s\",\"deals\":%d,\"sessions\":%d,\"mean\":%.1f,\"low\":%.1f,\"high\":%.1f,"
                    "\"win_rate\":%.2f,\"seat0_mean\":%.1f,\"seat1_mean\":%.1f,\"decisions\":%zu,\"median_ms\":%.3f,"
                    "\"p99_ms\":%.3f,\"max_ms\":%.3f,\"wall_s\":%.1f}\n",
                    opp, deals, sessions, mean, m - half, m + half, winRate,
                    seat0Deals ? double(seat0Money) / seat0Deals : 0.0,
                    deals - seat0Deals ? double(money - seat0Money) / (deals - seat0Deals) : 0.0, ms.size(), med, p99,
                    worst, wall);
    } else {
        std::printf("strong vs %s: %d deals in %d sessions (%d jobs, %.1f s)\n", opp, deals, sessions, jobs, wall);
        std::printf("  money per deal  %.1f  (95%% interval from session means %.1f .. %.1f)\n", mean, m - half, m + half);
        std::printf("  win rate        %.2f %%\n", winRate);
        std::printf("  by seat         computer's seat %.1f, human's seat %.1f\n",
                    seat0Deals ? double(seat0Money) / seat0Deals : 0.0,
                    deals - seat0Deals ? double(money - seat0Money) / (deals - seat0Deals) : 0.0);
        std::printf("  time per decision, one core: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (%zu decisions)\n",
                    med, p99, worst, ms.size());
    }
    return 0;
}
