// Capture resolution: what the turn player takes with the played card (the out card) and the flipped
// card (the open card), the special events of the turn (kiss, ppuk, ttadak, four of a month, sweep),
// the junk the opponent owes for them, and the hand-over to the September question and the Go/Stop
// test.
//
// Map: counting and capturing helpers · calGainCard (the decision table) · the out step and the open
// step · the choice of one of two desk cards and its continuations · the hand-over · getEnemySkin ·
// the kiss and ppuk announcements.
//
// Timing. Every captured card is handed to playerGetCard with a delay of 0.08 s times its capture
// number k, so the cards leave the desk 0.08 s apart; captureT keeps the latest arrival. The state
// (lists, counters, flags) changes at once; only the flights follow.
#include <algorithm>
#include <array>

#include "cards/Card.h"
#include "panels/SelOnePanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"

using namespace engine;

namespace {

// Desk cards of one step, gathered before any is captured (capturing edits deskCards). A step never
// takes more than four month cards and two bonus cards.
struct CardBatch {
    std::array<Card*, 16> cards{};
    int size = 0;
    void add(Card* c) {
        if (size < int(cards.size())) cards[size++] = c;
    }
};

}  // namespace

// --- counting and capturing -----------------------------------------------------------------------

static int countDeskMonth(const RefList<Card>& desk, int month) {
    int n = 0;
    for (Card* c : desk)
        if (c->getMonth() == month) ++n;
    return n;
}

// The two desk cards of `month` other than `self`, in desk order.
static void otherTwo(const RefList<Card>& desk, int month, Card* self, Card*& a, Card*& b) {
    a = b = nullptr;
    for (Card* c : desk) {
        if (c == self || c->getMonth() != month) continue;
        if (!a) a = c;
        else if (!b) b = c;
    }
}

// The rule both players follow when the two candidates are of one kind: the higher junk value, the
// earlier card on a tie. Returns null when the kinds differ (the human is asked, the computer takes a).
static Card* sameKindChoice(Card* a, Card* b) {
    if (a->getType() != b->getType()) return nullptr;
    return b->GetSkinPoint() > a->GetSkinPoint() ? b : a;
}

void GameDesk::captureCard(Card* card) {
    float arrival = playerGetCard(turnPlayer, card, 0.08f * float(captureK));
    captureT = std::max(captureT, arrival);
    // A bonus card leaves the desk with its capture; the pile move above still read where it lay.
    if (card->isDoubleSkin()) doubleBonusOnDesk = false;
    if (card->isTripleSkin()) tripleBonusOnDesk = false;
    deskCards.eraseObject(card);
    ++captureK;
}

bool GameDesk::captureBonusByOutRule(Card* card, int outMonth) {
    if (card->isDoubleSkin())
        return doubleBonusOnDesk && (doubleBonusMonth == outMonth || doubleBonusMonth == 13);
    if (card->isTripleSkin())
        return tripleBonusOnDesk && (tripleBonusMonth == outMonth || tripleBonusMonth == 14);
    return false;
}

// A bonus card taken with a whole month in the open step: only the one lying on that month's stack.
static bool bonusOnMonth(const GameDesk& d, Card* card, int month) {
    if (card->isDoubleSkin()) return d.doubleBonusOnDesk && d.doubleBonusMonth == month;
    if (card->isTripleSkin()) return d.tripleBonusOnDesk && d.tripleBonusMonth == month;
    return false;
}

void GameDesk::reseatRemaining(int month) {
    for (Card* c : deskCards) {
        if (c->getMonth() != month) continue;
        int slot = findMonthDeskPos(month);
        if (slot < 0) slot = 0;
        c->runAction(MoveTo::create(0.01f, deskSlotPos[slot]));
        return;
    }
}

void GameDesk::notifyEvent(const char* event) {
    if (observer) observer->onEvent(turnPlayer, event);
}

// --- the decision table ---------------------------------------------------------------------------

void GameDesk::coreComputerChoices() {
    while (core.turnPlayer == 0 && (core.question == rules::Question::OutChoice || core.question == rules::Question::OpenChoice))
        if (!rules::choose(core, 0, nullptr)) break;
}

void GameDesk::calGainCard() {
    rules::resolveCaptures(core, nullptr);
    coreComputerChoices();
    skinToTake = 0;
    captureK = 1;
    captureT = 0;
    pendingQuestion = Question::None;
    if (!openCard) return;  // nothing was flipped: there is no turn to resolve

    Player* p = players.at(turnPlayer);
    int outMonth = playedCard ? playedCard->getMonth() : 0;
    bool outIsMonthCard = outMonth >= 1 && outMonth <= 12;

    if (outIsMonthCard && openCard->getMonth() == outMonth) {
        int n = countDeskMonth(deskCards, outMonth);
        bool firstTurn = p->hand.size() == 9;
        if (n == 3) {
            // Ppuk: the flip is the third card of the month; all three stay on the desk.
            ++p->pressedCount;
            if (firstTurn) p->firstTurnPressed = true;
            else if (p->hand.size() == 8 && p->firstTurnPressed) p->secondTurnPressed = true;
            notifyEvent("ppuk");
            if (p->pressedCount >= 3) {
                gameFinish(turnPlayer);
                return;
            }
            pressed(outMonth, captureT);
        } else if (n == 2 || n == 4) {
            // Kiss (the flip took the out card that matched nothing) or ttadak (both took the two lying).
            CardBatch batch;
            for (Card* c : deskCards)
                if (c->getMonth() == outMonth || captureBonusByOutRule(c, outMonth)) batch.add(c);
            for (int i = 0; i < batch.size; ++i) captureCard(batch.cards[i]);
            ++skinToTake;
            if (n == 2) {
                kiss(captureT);
                if (firstTurn) p->firstTurnKiss = true;
                notifyEvent("kiss");
            } else {
                after(0.08f * float(captureK), [this] { playSound("pansl"); });
                if (firstTurn) p->firstTurnTtadak = true;
                notifyEvent("ttadak");
            }
        }
    } else {
        if (!outStep()) return;
        if (!openStep()) return;
    }
    handOver();
}

// Three cards of the month lie on the desk: `self` and two others, A (earlier on the desk) and B. Of the
// same kind, the one of higher junk value (A on a tie) is taken without asking; of different kinds the
// human is asked in the choice panel of that step (false: the turn waits for the answer) and the
// computer takes A.
bool GameDesk::chooseOneOfTwo(Card* self, int month, bool forOut, Card*& chosen) {
    Card *a, *b;
    otherTwo(deskCards, month, self, a, b);
    chosen = sameKindChoice(a, b);
    if (chosen) return true;
    if (turnPlayer == 1) {
        if (forOut) selSameOutCard(a, b);
        else selSameOpenCard(a, b);
        return false;
    }
    chosen = a;
    return true;
}

// The out card's step for different months. False when it stopped for the human's choice.
bool GameDesk::outStep() {
    Card* out = playedCard;
    int month = out ? out->getMonth() : 0;
    int n = (month >= 1 && month <= 12) ? countDeskMonth(deskCards, month) : 0;
    Card* chosen = nullptr;
    if (n == 3 && !chooseOneOfTwo(out, month, true, chosen)) return false;
    CardBatch batch;
    for (Card* c : deskCards) {
        bool take = false;
        if (n >= 2 && c->getMonth() == month) take = n != 3 || c == out || c == chosen;
        if (take || captureBonusByOutRule(c, month)) batch.add(c);
    }
    for (int i = 0; i < batch.size; ++i) captureCard(batch.cards[i]);
    if (n == 3) reseatRemaining(month);
    if (n == 4) {
        ++skinToTake;
        after(0.08f * float(captureK), [this] { playSound("pansl"); });
        notifyEvent("four");
    }
    return true;
}

// The open card's step for different months. False when it stopped for the human's choice.
bool GameDesk::openStep() {
    Card* open = openCard;
    int month = open->getMonth();
    int n = countDeskMonth(deskCards, month);
    if (n < 2) return true;
    Card* chosen = nullptr;
    if (n == 3 && !chooseOneOfTwo(open, month, false, chosen)) return false;
    CardBatch batch;
    for (Card* c : deskCards) {
        if (c->getMonth() == month) {
            if (n != 3 || c == open || c == chosen) batch.add(c);
        } else if (n == 4 && bonusOnMonth(*this, c, month)) {
            batch.add(c);
        }
    }
    for (int i = 0; i < batch.size; ++i) captureCard(batch.cards[i]);
    if (n == 3) reseatRemaining(month);
    if (n == 4) {
        ++skinToTake;
        after(0.08f * float(captureK), [this] { playSound("pansl"); });
        notifyEvent("four");
    }
    return true;
}

// --- the choice of one of two desk cards ----------------------------------------------------------

static void offerChoice(SelOnePanel* panel, Card* first, Card* second) {
    if (!panel) return;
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

// The desk card the panel's display card stands for: of `month`, not `self`, with the display card's
// identity. A display card that names neither candidate gets the earlier one (the computer's rule).
Card* GameDesk::chosenDeskCard(Card* display, int month, Card* self) const {
    Card *a, *b;
    otherTwo(deskCards, month, self, a, b);
    if (display && b && display->id == b->id) return b;
    return a;
}

void GameDesk::afterSelOutCard() {
    // Only while the out-card choice is open: a second tap on the panel while it slides away, or a
    // stray call, must not resolve the turn twice.
    if (pendingQuestion != Question::OutChoice || gameState != 1) return;
    pendingQuestion = Question::None;
    captureK = 1;
    captureT = 0;
    Card* out = playedCard;
    int month = out->getMonth();
    Card* chosen = chosenDeskCard(chosenOutTarget, month, out);
    rules::choose(core, chosen == chosenDeskCard(nullptr, month, out) ? 0 : 1, nullptr);
    coreComputerChoices();
    CardBatch batch;
    for (Card* c : deskCards)
        if (c == out || c == chosen || captureBonusByOutRule(c, month)) batch.add(c);
    for (int i = 0; i < batch.size; ++i) captureCard(batch.cards[i]);
    reseatRemaining(month);
    captureK = 1;
    if (!openStep()) return;
    handOver();
}

void GameDesk::afterSelOpenCard() {
    if (pendingQuestion != Question::OpenChoice || gameState != 1) return;
    pendingQuestion = Question::None;
    captureK = 1;
    captureT = 0;
    Card* open = openCard;
    int month = open->getMonth();
    Card* chosen = chosenDeskCard(chosenOpenTarget, month, open);
    rules::choose(core, chosen == chosenDeskCard(nullptr, month, open) ? 0 : 1, nullptr);
    CardBatch batch;
    for (Card* c : deskCards)
        if (c == open || c == chosen) batch.add(c);
    for (int i = 0; i < batch.size; ++i) captureCard(batch.cards[i]);
    reseatRemaining(month);
    handOver();
}

// --- the hand-over --------------------------------------------------------------------------------

void GameDesk::handOver() {
    if (deskCards.empty()) {
        ++skinToTake;  // sweep
        notifyEvent("sweep");
    }
    // On the last turn of the deal nothing is taken from the opponent, whatever was owed.
    if (!players.at(0)->hand.empty() || !players.at(1)->hand.empty())
        captureT += getEnemySkin(turnPlayer, skinToTake, captureT);
    int p = turnPlayer;
    after(captureT + 0.02f, [this, p] {
        players.at(p)->reorderGainCard();
        checkJunJu();
    });
}

// --- junk taken from the opponent -----------------------------------------------------------------

// The card nearest the end of the pile whose junk value is `value`, or null.
static Card* lastOfValue(const RefList<Card>& pile, int value) {
    for (std::size_t i = pile.size(); i-- > 0;)
        if (pile[i]->GetSkinPoint() == value) return pile[i];
    return nullptr;
}

float GameDesk::getEnemySkin(int player, int count, float delay) {
    if (count <= 0) return 0;
    Player* taker = players.at(player);
    Player* payer = players.at(1 - player);
    float result = 0;
    int moved = 0;
    auto moveCard = [&](Card* card, bool high) {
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
    };

    if (payer->getAllSkinPoints() < count) {
        while (!payer->skinPile.empty()) moveCard(payer->skinPile.front(), true);
    } else {
        // Counted once, before anything moves; the counts are not updated while cards move.
        int triples = 0, doubles = 0, singles = 0;
        for (Card* c : payer->skinPile) {
            int v = c->GetSkinPoint();
            if (v == 3) ++triples;
            else if (v == 2) ++doubles;
            else if (v == 1) ++singles;
        }
        int r = count;
        while (r > 0) {
            int value;
            if (r >= 4 && triples >= 1) value = 3;
            else if ((r > 2 && doubles > 0) || (r == 1 && doubles > 0 && singles == 0)) value = 2;
            else value = 1;
            r -= value;
            // A value no longer in the pile pays nothing; the debt still shrinks.
            if (Card* c = lastOfValue(payer->skinPile, value)) moveCard(c, value == 3);
        }
    }
    after(delay + result, [payer] {
        payer->adjustSkinCard();
        payer->reorderSkinCard();
    });
    return result;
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
