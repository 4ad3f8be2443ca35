// Combinations, the September animal, Go and Stop.
//
// Map: playerGetCard (routing a captured card to its pile, announcing what it completes) · the
// announcements and their close* · checkJunJu with onYes/onNo (the September animal as double junk) ·
// afterCheckJunJu (the Go/Stop test) · go, stop, onGo, onStop.
//
// The counts are tested for equality at the moment of the capture, so a combination is announced once,
// when it is completed; the sign's animation follows 0.1 s after the card lands.
#include <cstdio>

#include "cards/Card.h"
#include "panels/GoStopPanel.h"
#include "panels/UsePiPanel.h"
#include "players/Player.h"
#include "rules/GameState.h"
#include "table/GameDesk.h"

using namespace engine;

// --- routing a captured card ----------------------------------------------------------------------

// A card captured outside the rules' resolution (asked directly): the rules say what it completes in
// the player's piles (rules::completedBy). In a resolution their events name it (showResolution).
float GameDesk::playerGetCard(int player, Card* card, float delay) {
    Player* p = players.at(player);
    float arrival = routeToPile(player, card, delay);
    bool asSkin = false;
    const rules::PlayerState piles = p->rulesPiles(&asSkin);
    rules::Announce what;
    int count = 0;
    if (rules::completedBy(piles, rules::Code(card->id & 0xFF), asSkin, what, count))
        announceCombination(player, what, count, arrival + 0.1f);
    return arrival;
}

float GameDesk::routeToPile(int player, Card* card, float delay) {
    card->stopAllActions();
    switch (card->getType()) {
    case 1: return playerGetLightCard(player, card, delay);
    case 2: return playerGetStripCard(player, card, delay);
    case 4: return playerGetPointCard(player, card, delay);
    default: return playerGetSkinCard(player, card, delay);
    }
}

void GameDesk::announceCombination(int player, rules::Announce what, int count, float delay) {
    switch (what) {
    case rules::Announce::Lights: guang(player, count, delay); break;
    case rules::Announce::RedDay: hongDan(player, delay); break;
    case rules::Announce::GrassDay: caoDan(player, delay); break;
    case rules::Announce::CleanDay: qingDan(player, delay); break;
    case rules::Announce::Bird: bird(player, delay); break;
    default: break;
    }
}

// --- announcements --------------------------------------------------------------------------------

void GameDesk::guang(int player, int count, float delay) {
    Sprite* sign = count == 3 ? threeLightSign : count == 4 ? fourLightSign : count == 5 ? fiveLightSign : nullptr;
    // Keeps the sound name within guang3 to guang5. A missing sign is tested only after the sound,
    // so the announcement is still heard without its picture.
    if (count < 3 || count > 5) return;
    char name[16];
    std::snprintf(name, sizeof name, "guang%d", count);
    playSound(name);  // at once: the capture is decided now
    if (!sign) return;
    float w = sign->getTexture() ? float(sign->getTexture()->getPixelsWide()) : 0;
    Vec2 l = lightPilePos[player];
    sign->stopAllActions();
    sign->setOpacity(0);
    sign->setPosition(l.x + (w / 2) * scale - 59 * scale, l.y - 50 * scale);
    // The sign starts transparent and 50 scaled units low, rises while fading in, holds for a
    // second and sinks while fading out: 0.35 + 1.0 + 0.35 = 1.7 s after the delay. It ends
    // transparent, so it needs no close method.
    sign->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(MoveBy::create(0.35f, Vec2(0, 50 * scale)), FadeIn::create(0.35f)), DelayTime::create(1.0f),
        Spawn::create(MoveBy::create(0.35f, Vec2(0, -50 * scale)), FadeOut::create(0.35f))));
}

// Shows an animated sign left-aligned with the first card of a pile: visible at once, its frames after
// `delay`, hidden by `close` after `delay` + 2.4 s.
static void animateSign(GameDesk* desk, Sprite* sign, const RefList<SpriteFrame>& frames, int frameCount,
                        unsigned loops, Vec2 pile, float delay, void (GameDesk::*close)()) {
    if (!sign) return;
    // The texture is a strip of frameCount frames side by side, so f is the width of one frame.
    // Using the full width would push the sign too far right.
    float f = sign->getTexture() ? float(sign->getTexture()->getPixelsWide()) / float(frameCount) : 0;
    sign->stopAllActions();
    sign->setVisible(true);
    sign->setPosition(pile.x + (f / 2) * desk->scale - 59 * desk->scale, pile.y);
    if (!frames.empty()) {
        std::vector<SpriteFrame*> list;
        list.reserve(frames.size());
        for (SpriteFrame* fr : frames) list.push_back(fr);
        auto animation = Animation::createWithSpriteFrames(list, 0.2f);
        sign->runAction(Sequence::create(DelayTime::create(delay), Repeat::create(Animate::create(animation), loops)));
    }
    // The hiding is scheduled apart from the sign's own actions, so it also happens when there are
    // no frames to play.
    desk->after(delay + 2.4f, [desk, close] { (desk->*close)(); });
}

// Two frames of 0.2 s played six times last 2.4 s, which is when the sign is hidden. The strip
// signs reach the same length with four frames played three times; changing one of these numbers
// means changing the others.
void GameDesk::bird(int player, float delay) {
    after(delay, [this] { playSound("godori"); });
    animateSign(this, birdSign, birdFrames, 2, 6, pointPilePos[player], delay, &GameDesk::closeBird);
}

void GameDesk::hongDan(int player, float delay) {
    after(delay, [this] { playSound("hongdan"); });
    animateSign(this, redDaySign, redDayFrames, 4, 3, stripPilePos[player], delay, &GameDesk::closeHongDan);
}

void GameDesk::caoDan(int player, float delay) {
    after(delay, [this] { playSound("chodan"); });
    animateSign(this, grassDaySign, grassDayFrames, 4, 3, stripPilePos[player], delay, &GameDesk::closeCaoDan);
}

void GameDesk::qingDan(int player, float delay) {
    after(delay, [this] { playSound("chungdan"); });
    animateSign(this, cleanDaySign, cleanDayFrames, 4, 3, stripPilePos[player], delay, &GameDesk::closeQingDan);
}

void GameDesk::closeBird() {
    if (birdSign) birdSign->setVisible(false);
}
void GameDesk::closeHongDan() {
    if (redDaySign) redDaySign->setVisible(false);
}
void GameDesk::closeCaoDan() {
    if (grassDaySign) grassDaySign->setVisible(false);
}
void GameDesk::closeQingDan() {
    if (cleanDaySign) cleanDaySign->setVisible(false);
}
void GameDesk::closeGo() {
    if (goSign) goSign->setVisible(false);
}

// --- the September animal -------------------------------------------------------------------------

bool GameDesk::bothHandsEmpty() const {
    return players.at(rules::kComputer)->hand.empty() && players.at(rules::kHuman)->hand.empty();
}

// Moves the September animal from the point pile to the junk pile at once and starts its flight.
// Returns the flight time in seconds, without the delay, or -1 when the pile holds no such card.
float GameDesk::septemberToSkin(int player, float delay) {
    Player* p = players.at(player);
    Card* card = nullptr;
    for (Card* c : p->pointPile)
        if (c->isMumTenPoint()) card = c;
    if (!card) return -1;
    // Holds a reference across the move, since erasing the card from the point pile could
    // otherwise release it before the junk pile has it.
    RefPtr<Card> keep(card);
    p->pointPile.eraseObject(card);
    p->gainSkinCard(card);
    card->asSkin = true;
    card->setLocalZOrder(108);
    // The card is already counted in the pile, hence size - 1. Slots end at 27, so a 30th junk
    // card is sent to slot 27 like the 28th.
    Vec2 target = skinSlotPos[player][std::min<std::size_t>(p->skinPile.size() - 1, 27)];
    float d = getDistance(card->getPosition(), target) / (6800 * scale);
    if (delay > 0) card->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(d, target)));
    else card->runAction(MoveTo::create(d, target));
    if (observer) observer->onEvent(player, "september");
    return d;
}

// Asked from outside the table's own call-backs (a test, a tool): the rules take the table as it
// stands and the September check is due.
void GameDesk::checkJunJu() {
    resyncCore(rules::Question::None);
    core.next = rules::Step::September;
    septemberCheck();
}

// The rules' September check: the turn player with junk worth 8 or more, the question unsettled and
// the September animal in the point pile is asked; the computer always counts it as double junk.
void GameDesk::septemberCheck() {
    coreEvents.clear();
    rules::checkSeptember(core, &coreEvents);
    updateNumbers();
    Player* p = players.at(turnPlayer);
    if (core.question == rules::Question::September) {
        if (turnPlayer == rules::kHuman) {
            pendingQuestion = Question::September;
            if (usePiPanel) usePiPanel->show();
            return;
        }
        // The classic computer always counts it as double junk; the strong one may keep it an animal,
        // settled as the human's No is, without a sound.
        const bool asJunk = !strongPlays() || strongAnswer(int(rules::Question::September), 1) != 0;
        rules::answerSeptember(core, asJunk, &coreEvents);
        p->mumDecided = true;
        if (!asJunk) {
            goStopCheck();
            return;
        }
        float d = septemberToSkin(0, 0.1f);
        after(d, [this, p] {
            p->reorderSkinCard();
            p->adjustPointCard();
            goStopCheck();
        });
        return;
    }
    adjustDeskCard();
    goStopCheck();
}

void GameDesk::onYes() {
    playSound("btn");
    if (usePiPanel) usePiPanel->unshow();
    if (pendingQuestion != Question::September || gameState != rules::kDealPlaying) return;
    pendingQuestion = Question::None;
    rules::answerSeptember(core, true, nullptr);
    Player* p = players.at(turnPlayer);
    p->mumDecided = true;
    float d = septemberToSkin(turnPlayer, 0);
    if (d < 0) {
        // The animal is not there to move: the question is settled and the turn goes on.
        goStopCheck();
        return;
    }
    after(d, [this, p] {
        p->reorderSkinCard();
        p->adjustPointCard();
        goStopCheck();
    });
}

void GameDesk::onNo() {
    playSound("btn");
    if (usePiPanel) usePiPanel->unshow();
    if (pendingQuestion != Question::September || gameState != rules::kDealPlaying) return;
    pendingQuestion = Question::None;
    rules::answerSeptember(core, false, nullptr);
    players.at(turnPlayer)->mumDecided = true;
    goStopCheck();
}

// --- Go and Stop ----------------------------------------------------------------------------------

// Asked from outside the table's own call-backs: the rules take the table as it stands and the
// Go/Stop test is due.
void GameDesk::afterCheckJunJu() {
    resyncCore(rules::Question::None);
    core.next = rules::Step::GoStopTest;
    goStopCheck();
}

// The rules' Go/Stop test: points above the turn player's last offer raise the threshold and ask Go or
// Stop (on the last turn whoever rises stops, the human too); the computer stops when the human has
// more than 4 points. Without the rise the last turn ends the deal on points, else the other player's
// turn begins.
void GameDesk::goStopCheck() {
    int t = turnPlayer;
    if (observer) observer->onTurnSettled(t);
    coreEvents.clear();
    rules::goStopTest(core, &coreEvents);
    updateNumbers();
    Player* p = players.at(t);
    p->goThreshold = core.player(t).goThreshold;
    if (core.question == rules::Question::GoStop) {
        if (t == 1) {
            pendingQuestion = Question::GoStop;
            if (goStopPanel) goStopPanel->show();
            return;
        }
        // The classic computer stops when the human has more than 4 points; the strong one looks ahead.
        bool goOn = rules::classicGo(core);
        if (strongPlays()) goOn = strongAnswer(int(rules::Question::GoStop), goOn ? 1 : 0) == 1;
        rules::answerGoStop(core, goOn, &coreEvents);
    }
    if (core.next == rules::Step::Finish) {
        bool stopped = false;
        for (const rules::Event& e : coreEvents)
            stopped = stopped || (e.kind == rules::EventKind::Sound && rules::Sound(e.what) == rules::Sound::Stop);
        if (stopped) stop();
        else gameFinish(core.pendingResult);
        return;
    }
    if (core.player(t).goCount != p->goCount) {
        p->goCount = core.player(t).goCount;
        go(p->goCount);
    }
    playerActive(1 - t);
}

// Callers raise goCount first: the sound is named from the player's counter and the image from the
// argument, and the two must agree.
void GameDesk::go(int count) {
    char name[16];
    std::snprintf(name, sizeof name, "go%d", players.at(turnPlayer)->goCount);
    playSound(name);
    if (goSign) {
        char image[16];
        std::snprintf(image, sizeof image, "go%d.png", count);
        goSign->setTexture(image);
        // Measured after the new image is set, because the start and end points depend on its
        // width. On a frame 1000 wide, a 200 wide sign travels from x = 1100 to x = -100, fully
        // outside at both ends.
        float tw = goSign->getTexture() ? float(goSign->getTexture()->getPixelsWide()) : 0;
        Size f = getFrameSize();
        goSign->stopAllActions();
        goSign->setVisible(true);
        goSign->setPosition(f.width + tw / 2, f.height / 2);
        goSign->runAction(MoveTo::create(0.8f, Vec2(-tw / 2, f.height / 2)));
        after(0.8f, [this] { closeGo(); });
    }
    updateNumbers();
}

void GameDesk::stop() {
    playSound("stop");
    gameFinish(turnPlayer);
}

void GameDesk::onGo() {
    playSound("btn");
    if (goStopPanel) goStopPanel->unshow();
    if (pendingQuestion != Question::GoStop || gameState != rules::kDealPlaying) return;
    pendingQuestion = Question::None;
    rules::answerGoStop(core, true, nullptr);
    Player* p = players.at(turnPlayer);
    p->goCount = core.player(turnPlayer).goCount;
    go(p->goCount);
    playerActive(1 - turnPlayer);
}

void GameDesk::onStop() {
    playSound("btn");
    if (goStopPanel) goStopPanel->unshow();
    if (pendingQuestion != Question::GoStop || gameState != rules::kDealPlaying) return;
    pendingQuestion = Question::None;
    rules::answerGoStop(core, false, nullptr);
    playSound("stop");
    gameFinish(turnPlayer);
}
