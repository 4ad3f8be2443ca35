// Capture resolution as the rules decide it: what the turn player takes with the played card (the out
// card) and the flipped card (the open card), the special events of the turn (kiss, ppuk, ttadak, four
// of a month, sweep), the junk the opponent owes for them, and the hand-over to the September question
// and the Go/Stop test. The rules' step (rules::resolveCaptures, rules::choose) decides; the table
// shows its events.
//
// Map: capturing a card · calGainCard · the choice of one of two desk cards and its continuations ·
// showing a resolution · getEnemySkin · the kiss and ppuk announcements.
//
// Timing. Every captured card is handed to playerGetCard with a delay of 0.08 s times its capture
// number k, so the cards leave the desk 0.08 s apart; captureT keeps the latest arrival. The state
// (lists, counters, flags) changes at once; only the flights follow.
#include <algorithm>
#include <array>

#include "cards/Card.h"
#include "panels/SelOnePanel.h"
#include "players/Player.h"
#include "rules/GameState.h"
#include "table/GameDesk.h"

using namespace engine;

// --- capturing a card -----------------------------------------------------------------------------

void GameDesk::captureCard(Card* card, const rules::Event* completes) {
    float arrival = routeToPile(turnPlayer, card, 0.08f * float(captureK));
    // What it completes is announced as it lands: the sign 0.1 s later (three or more lights sound
    // at once).
    if (completes) announceCombination(turnPlayer, rules::Announce(completes->what), completes->arg, arrival + 0.1f);
    captureT = std::max(captureT, arrival);
    // A bonus card leaves the desk with its capture; the pile move above still read where it lay.
    if (card->isDoubleSkin()) doubleBonusOnDesk = false;
    if (card->isTripleSkin()) tripleBonusOnDesk = false;
    deskCards.eraseObject(card);
    ++captureK;
}

void GameDesk::notifyEvent(const char* event) {
    if (observer) observer->onEvent(turnPlayer, event);
}

// --- the decision table ---------------------------------------------------------------------------

// The computer answers a choice of two desk cards at once, inside the resolution (its capture numbers
// go on): the earlier one, or the strong computer's answer.
void GameDesk::coreComputerChoices() {
    while (core.turnPlayer == rules::kComputer &&
           (core.question == rules::Question::OutChoice || core.question == rules::Question::OpenChoice)) {
        int which = 0;  // the classic computer's
        if (strongPlays()) which = strongAnswer(int(core.question), 0, core.choiceA, core.choiceB);
        if (!rules::choose(core, which, &coreEvents)) break;
    }
}

void GameDesk::calGainCard() {
    coreEvents.clear();
    rules::resolveCaptures(core, &coreEvents);
    coreComputerChoices();
    skinToTake = 0;
    captureK = 1;
    captureT = 0;
    pendingQuestion = Question::None;
    if (!openCard) return;  // nothing was flipped: there is no turn to resolve
    showResolution();
}

// --- the choice of one of two desk cards ----------------------------------------------------------

static void offerChoice(SelOnePanel* panel, Card* first, Card* second) {
    if (!panel || !first || !second) return;
    if (panel->leftCard) {
        panel->leftCard->id = first->id;
        panel->leftCard->update();
    }
    if (panel->rightCard) {
        panel->rightCard->id = second->id;
        panel->rightCard->update();
    }
    panel->show();
}

void GameDesk::selSameOutCard(Card* first, Card* second) {
    touchLocked = false;  // the panel's cards take touches
    pendingQuestion = Question::OutChoice;
    offerChoice(outChoicePanel, first, second);
}

void GameDesk::selSameOpenCard(Card* first, Card* second) {
    touchLocked = false;
    pendingQuestion = Question::OpenChoice;
    offerChoice(openChoicePanel, first, second);
}

// The candidate the panel's display card stands for: the later desk card (1) when it carries that
// one's identity, else the earlier (0), as the computer would take.
static int chosenCandidate(const Card* display, rules::Code later) {
    return display && later && rules::Code(display->id & 0xFF) == later ? 1 : 0;
}

void GameDesk::afterSelOutCard() {
    // Only while the out-card choice is open: a second tap on the panel while it slides away, or a
    // stray call, must not resolve the turn twice.
    if (pendingQuestion != Question::OutChoice || gameState != rules::kDealPlaying) return;
    pendingQuestion = Question::None;
    captureK = 1;
    captureT = 0;
    coreEvents.clear();
    rules::choose(core, chosenCandidate(chosenOutTarget, core.choiceB), &coreEvents);
    showResolution();
}

void GameDesk::afterSelOpenCard() {
    if (pendingQuestion != Question::OpenChoice || gameState != rules::kDealPlaying) return;
    pendingQuestion = Question::None;
    captureK = 1;
    captureT = 0;
    coreEvents.clear();
    rules::choose(core, chosenCandidate(chosenOpenTarget, core.choiceB), &coreEvents);
    showResolution();
}

// --- showing a resolution -------------------------------------------------------------------------

// The events of the resolution step just run, in their order: captures (to their piles 0.08 s apart,
// by capture number), the card left of a month put back on its slot, the turn's events, the kiss,
// ppuk and four-of-a-month announcements; then the rules' question of two desk cards for the human,
// the end of the deal on a third ppuk, or the hand-over: the junk owed taken from the opponent
// (getEnemySkin; nothing on the last turn) and, after the last arrival, the September check.
void GameDesk::showResolution() {
    // The counters the resolution changed (the ppuk count, the first-turn bonuses, the junk owed).
    for (std::size_t i = 0; i < 2 && i < players.size(); ++i) {
        Player* p = players[i];
        const rules::PlayerState& q = core.players[i];
        p->pressedCount = q.pressedCount;
        p->firstTurnPressed = q.firstTurnPressed;
        p->secondTurnPressed = q.secondTurnPressed;
        p->firstTurnTtadak = q.firstTurnTtadak;
        p->firstTurnKiss = q.firstTurnKiss;
    }
    skinToTake = core.skinToTake;
    const rules::Event* completes = nullptr;  // the combination the next captured card completes
    for (const rules::Event& e : coreEvents) {
        switch (e.kind) {
        case rules::EventKind::Move:
            if (e.move() == rules::Move::Capture) {
                if (Card* c = cardOf[e.code]) {
                    captureK = e.order;
                    captureCard(c, completes);
                }
                completes = nullptr;
            } else if (e.move() == rules::Move::Reseat) {
                if (Card* c = cardOf[e.code]) c->runAction(MoveTo::create(0.01f, deskSlotPos[e.toIndex]));
            }
            break;
        case rules::EventKind::Happening: notifyEvent(rules::happeningName(rules::Happening(e.what))); break;
        case rules::EventKind::Announce:
            switch (rules::Announce(e.what)) {
            case rules::Announce::Kiss: kiss(captureT); break;
            case rules::Announce::Pressed: pressed(e.arg, captureT); break;
            case rules::Announce::Pansl: after(0.08f * float(e.order), [this] { playSound("pansl"); }); break;
            case rules::Announce::Go: break;
            default: completes = &e; break;  // announced with the capture that follows
            }
            break;
        default: break;
        }
    }
    takeDeskBookkeeping();

    if (core.turnPlayer == rules::kHuman &&
        (core.question == rules::Question::OutChoice || core.question == rules::Question::OpenChoice)) {
        Card* a = cardOf[core.choiceA];
        Card* b = cardOf[core.choiceB];
        coreEvents.clear();
        if (core.question == rules::Question::OutChoice) selSameOutCard(a, b);
        else selSameOpenCard(a, b);
        return;
    }
    if (core.next == rules::Step::Finish) {
        coreEvents.clear();
        gameFinish(turnPlayer);  // the third ppuk ends the deal at once
        return;
    }
    // On the last turn of the deal nothing is taken from the opponent, whatever was owed.
    if (!players.at(rules::kComputer)->hand.empty() || !players.at(rules::kHuman)->hand.empty())
        captureT += showJunk(turnPlayer, skinToTake, captureT, coreEvents);
    coreEvents.clear();
    int p = turnPlayer;
    after(captureT + 0.02f, [this, p] {
        players.at(p)->reorderGainCard();
        septemberCheck();
    });
}

// --- junk taken from the opponent -----------------------------------------------------------------

// One junk card from the opponent's skin pile to `player`'s, the m-th of the payment (`moved`, counted
// here): it flies 0.08 s after the previous one, drawn above the pile (higher still for triple junk,
// or for every card when the whole pile goes); `result` keeps the latest arrival.
void GameDesk::moveJunk(int player, Card* card, bool high, float delay, int& moved, float& result) {
    Player* taker = players.at(player);
    Player* payer = players.at(1 - player);
    RefPtr<Card> keep(card);
    payer->skinPile.eraseObject(card);
    taker->gainSkinCard(card);
    int n = int(taker->skinPile.size());
    card->setLocalZOrder(n + (high ? 162 : 161));
    ++moved;
    Vec2 target = skinSlotPos[player][std::clamp(n - 1, 0, 27)];
    float t = getDistance(card->getPosition(), target) / (6800 * scale);
    card->runAction(Sequence::create(DelayTime::create(delay + 0.08f * float(moved)), MoveTo::create(t, target)));
    result = std::max(result, 0.08f * float(moved) + t);
    if (observer) observer->onJunkTaken(player, card);
}

// The junk owed as the rules take it: the Junk moves among `moves`, 0.08 s apart after `delay`; the
// opponent's pile closes up after the last arrival. Returns the time of that arrival after `delay`.
float GameDesk::showJunk(int player, int count, float delay, const rules::Events& moves) {
    if (count <= 0) return 0;
    Player* payer = players.at(1 - player);
    const bool all = payer->getAllSkinPoints() < count;  // the whole pile goes
    float result = 0;
    int moved = 0;
    for (const rules::Event& e : moves)
        if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Junk)
            if (Card* c = cardOf[e.code]) moveJunk(player, c, all || c->GetSkinPoint() == 3, delay, moved, result);
    after(delay + result, [payer] {
        payer->adjustSkinCard();
        payer->reorderSkinCard();
    });
    return result;
}

// Asked outside a resolution: the rules choose the cards on the table as it stands.
float GameDesk::getEnemySkin(int player, int count, float delay) {
    if (count <= 0 || player < 0 || player > 1 || players.size() < 2) return 0;
    rules::State s = rulesState();
    rules::Events moves;
    rules::takeJunkOwed(s, player, count, &moves);
    return showJunk(player, count, delay, moves);
}

// --- announcements --------------------------------------------------------------------------------

void GameDesk::kiss(float delay) {
    after(delay, [this] { playSound("kiss"); });
}

void GameDesk::pressed(int month, float delay) {
    after(delay, [this] { playSound("sanda"); });
    if (pressedSign && pressedShadow) {
        int slot = findMonthDeskPos(month);
        if (slot < 0) slot = 0;
        Vec2 p = deskSlotPos[slot];
        int hS = pressedSign->getTexture() ? pressedSign->getTexture()->getPixelsHigh() : 0;
        int hD = pressedShadow->getTexture() ? pressedShadow->getTexture()->getPixelsHigh() : 0;
        float x = p.x + float(deskStackDX);
        float y = p.y - float(deskStackDY);
        pressedSign->stopAllActions();
        pressedShadow->stopAllActions();
        pressedSign->setVisible(true);
        pressedShadow->setVisible(true);
        pressedSign->setPosition(x, getFrameSize().height + float(hS));
        pressedSign->runAction(Sequence::create(
            DelayTime::create(delay),
            MoveTo::create(0.2f, Vec2(x, y + float(hS / 2 - hD / 2) * scale + 15 * scale))));
        pressedShadow->setPosition(x, y);
        pressedShadow->setScale(0);
        pressedShadow->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0.2f, scale)));
        after(delay + 0.2f + 1.0f, [this] { closePressed(); });
    }
    updateNumbers();
}

void GameDesk::closePressed() {
    if (pressedSign) pressedSign->setVisible(false);
    if (pressedShadow) pressedShadow->setVisible(false);
}
