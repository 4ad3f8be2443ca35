// gostop-refdump: fingerprints of what the table shows and plays, for proving that a change which must
// not change behaviour keeps the screen and the sounds exactly. It plays seeded deals of the real table
// on the headless backend, the computer against the simulator's scripted human, and every time the
// table settles (nothing is left to happen but the player's tap) it prints one line with a hash of the
// whole draw list (every command's kind, picture, source rectangle, corners, colour and opacity, the
// emitting node's z-order, text sizes) followed by the sound log lines asked for since the last one.
// Between those, a line is also printed after the frame (or, with --fast, the jump) in which a turn
// began or a turn's captures settled, so the computer's turns are fingerprinted too. The clock runs
// exactly as in the simulator (Session::settle, Harness::runUntilIdle), only with a look between steps.
// Floats are hashed by their bits, so any change of a position or an opacity shows.
//
// Usage: gostop-refdump [--deals N] [--seed S] [--frame WxH] [--fast]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ScriptedHuman.h"
#include "Session.h"
#include "Simulator.h"
#include "engine/Backend.h"
#include "engine/FontSystem.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "headless/Harness.h"
#include "table/GameDesk.h"

namespace {

// FNV-1a over bytes.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
    void add(const std::string& s) { add(s.size()); bytes(s.data(), s.size()); }
    void add(engine::Vec2 v) { add(v.x); add(v.y); }
    void add(engine::Color4B c) { add(c.r); add(c.g); add(c.b); add(c.a); }
};

uint64_t drawHash(const engine::DrawList& list) {
    Hash h;
    for (const engine::DrawCommand& c : list.commands()) {
        h.add(int(c.kind));
        h.add(c.texture ? c.texture->getName() : std::string("-"));
        h.add(c.src.origin); h.add(c.src.size.width); h.add(c.src.size.height);
        for (const engine::Vec2& v : c.corners) h.add(v);
        h.add(c.color); h.add(c.endColor); h.add(c.vector);
        if (c.text) {
            h.add(c.text->width); h.add(c.text->height); h.add(c.text->lines.size());
            for (const auto& line : c.text->lines) { h.add(line.width); h.add(line.glyphs.size()); }
            const engine::Affine& t = c.transform;
            h.add(t.a); h.add(t.b); h.add(t.c); h.add(t.d); h.add(t.tx); h.add(t.ty);
        }
        if (c.kind == engine::DrawCommand::Kind::ClipPush) { h.add(c.clip.origin); h.add(c.clip.size.width); h.add(c.clip.size.height); }
        if (c.node) h.add(static_cast<const engine::Node*>(c.node)->getLocalZOrder());
    }
    return h.h;
}

// Forwards everything to the run's recorder (which counts the deals) and notes the turn moments.
class TurnWatch : public GameObserver {
public:
    explicit TurnWatch(GameObserver& r) : r_(r) {}
    void onTurnBegin(int p) override { r_.onTurnBegin(p); moment = "begin"; }
    void onCardPlayed(int p, Card* c) override { r_.onCardPlayed(p, c); }
    void onCardFlipped(Card* c) override { r_.onCardFlipped(c); }
    void onCardCaptured(int p, Card* c) override { r_.onCardCaptured(p, c); }
    void onJunkTaken(int p, Card* c) override { r_.onJunkTaken(p, c); }
    void onEvent(int p, const std::string& e) override { r_.onEvent(p, e); }
    void onTurnSettled(int p) override { r_.onTurnSettled(p); moment = "settled"; }
    void onRedeal() override { r_.onRedeal(); moment = "redeal"; }
    void onDealFinished(int result) override { r_.onDealFinished(result); moment = "finished"; }
    const char* moment = nullptr;

private:
    GameObserver& r_;
};

int usage() {
    std::fprintf(stderr, "usage: gostop-refdump [--deals N] [--seed S] [--frame WxH] [--fast]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    options.deals = 5;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--fast") options.fast = true;
        else if (a == "--deals" && i + 1 < argc) options.deals = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--frame" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.frameWidth, &options.frameHeight) != 2) return usage();
        } else return usage();
    }
    sim::Summary summary;
    sim::TempDataFolder folder;
    sim::Session s(options, summary, nullptr, folder.path());
    engine::headless::Harness& h = s.harness();
    if (!s.launch()) return 1;
    TurnWatch watch(s.recorder());
    s.desk->setObserver(&watch);
    std::size_t soundsShown = 0;
    long long step = 0;
    auto print = [&](const char* what) {
        std::printf("%d %lld %s t=%.6f state=%d turn=%d draw=%016" PRIx64 "\n", summary.deals, step++, what, h.now(),
                    s.desk->gameState, s.desk->turnPlayer, drawHash(h.render()));
        const auto& sounds = h.sounds().entries();
        for (; soundsShown < sounds.size(); ++soundsShown) {
            const auto& e = sounds[soundsShown];
            std::printf("  sound %.6f %s %g %g %g %d\n", e.time, e.file.c_str(), double(e.pitch), double(e.pan),
                        double(e.gain), int(e.loop));
        }
    };
    auto look = [&] {
        if (!watch.moment) return;
        const char* m = watch.moment;
        watch.moment = nullptr;
        print(m);
    };
    engine::Scheduler* sch = h.director()->getScheduler();
    engine::Director* d = h.director();
    // Session::settle with a look after every step.
    auto settle = [&](double maxSeconds) {
        double start = h.now();
        if (!options.fast) {
            while (sch->pendingFiniteCount() > 0 && h.now() < start + maxSeconds) {
                h.tick(h.frameInterval());
                look();
            }
            return;
        }
        const bool was = sch->isCallbacksOnly();
        sch->setCallbacksOnly(true);
        while (d->isAnimationRunning() && sch->pendingFiniteCount() > 0) {
            double left = maxSeconds - (h.now() - start);
            if (left <= 0) break;
            float t = sch->timeToNextEvent();
            bool anyEvent = false;
            if (t < 0) {
                t = sch->timeToFiniteEnd();
                if (t <= 0) {
                    sch->setCallbacksOnly(false);
                    t = sch->timeToNextEvent();
                    anyEvent = true;
                }
            }
            if (t < 0) break;
            if (double(t) > left) {
                h.tick(left);
                look();
                break;
            }
            h.tick(t);
            if (anyEvent) sch->setCallbacksOnly(true);
            look();
        }
        sch->setCallbacksOnly(was);
    };
    while (!summary.aborted && summary.deals < options.deals) {
        settle(900);
        watch.moment = nullptr;
        print("idle");
        if (summary.deals >= options.deals) break;
        auto tap = sim::scriptedTap(*s.desk);
        if (!tap) {
            std::printf("stuck\n");
            return 1;
        }
        std::printf("  tap %s\n", tap->control);
        h.tap(tap->point);
    }
    s.desk->setObserver(&s.recorder());
    std::printf("violations %d\n", summary.violations);
    return summary.violations == 0 ? 0 : 1;
}
