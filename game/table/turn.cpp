// The turn: the start of a turn (hints, turn lights, the computer's pause), the play of a hand card
// in its forms (shake, bomb, bonus card, bomb dummy, plain), the flip of the stock card with the
// bonus-card rules, the match sounds, and the hand-over to capture resolution.
//
// Timing. A card played from the hand flies at 10000·scale px/s, a flipped card at 6800·scale px/s.
// The next step is chained on fixed delays from the computed flight times: the out card's landing
// (afterOutCard) t + 0.02 s after the play, the open card's landing (afterOpenCard) d + 0.32 s after
// the flip, capture resolution 0.08 s after that.
#include <algorithm>

#include "cards/Card.h"
#include "panels/ShowCardPanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"

using namespace engine;

namespace {

constexpr float kHandSpeed = 10000;  // design px/s, a card played from the hand
constexpr float kFlipSpeed = 6800;   // design px/s, a card flipped from the stock

// The flight of a played card onto the desk: a wait, then the move with the face returning to its
// normal size and place.
RefPtr<Action> flightToDesk(Card* card, float wait, Vec2 target, float duration) {
    return Sequence::create(DelayTime::create(wait),
                            Spawn::create(MoveTo::create(duration, target),
                                          CallFunc::create([card, duration] { card->beginNormal(duration); })));
}

}  // namespace

// --- hints and turn lights ------------------------------------------------------------------------

// The hint types are the rules' (rules::hintType), asked of the human's hand by index.
int GameDesk::hintTypeFor(Card* card) const {
    if (!card || players.size() < 2) return 0;
    const auto& hand = players[rules::kHuman]->hand;
    // The hint depends on the card's month alone: any hand card of that month answers for it.
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (hand[i] == card) return rules::hintType(handsAndDeskState(), int(i));
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (hand[i]->getMonth() == card->getMonth()) return rules::hintType(handsAndDeskState(), int(i));
    // A month the hand does not hold: as if the card were held beside it.
    rules::State s = handsAndDeskState();
    s.players[rules::kHuman].hand.push(rules::Code(card->id & 0xFF));
    return rules::hintType(s, s.players[rules::kHuman].hand.size() - 1);
}

void GameDesk::showHumanHints() {
    const auto& hand = players.at(rules::kHuman)->hand;
    const rules::State& s = handsAndDeskState();
    for (std::size_t i = 0; i < hand.size(); ++i) hand[i]->setArrowType(rules::hintType(s, int(i)));
}

void GameDesk::startTurnLightBlink(Sprite* on, Sprite* off) {
    if (!on || !off) return;
    on->setVisible(true);
    off->setVisible(false);
    on->stopAllActions();
    off->stopAllActions();
    on->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f))));
}

// --- the start of a turn --------------------------------------------------------------------------

void GameDesk::playerActive(int player) {
    if (players.size() < 2 || (player != 0 && player != 1)) return;
    turnPlayer = player;
    rules::beginTurn(core, player, nullptr);
    if (observer) observer->onTurnBegin(player);
    if (player == 1) {
        showHumanHints();
        touchLocked = false;
        handPlayable = true;
        startTurnLightBlink(humanTurnLight, computerTurnLight);
    } else {
        for (Card* c : players[rules::kHuman]->hand) c->setArrowType(0);
        after(1.0f, [this] { otherOutCard(); });
        strongTurnBegins();
        startTurnLightBlink(computerTurnLight, humanTurnLight);
    }
}

void GameDesk::otherOutCard() {
    // Only on the computer's turn of a deal in play (a call left over from an ended deal does nothing).
    if (gameState != rules::kDealPlaying || turnPlayer != rules::kComputer || players.size() < 2) return;
    if (players[rules::kComputer]->hand.empty()) return;
    playerOutCard(0, getComputerOutCard());
}

// --- playing a hand card --------------------------------------------------------------------------

void GameDesk::playerOutCard(int player, Card* card) {
    if (players.size() < 2 || (player != 0 && player != 1) || !card) return;
    Player* p = players[player];
    if (!p->hand.contains(card)) return;
    RefPtr<Card> keep(card);
    // The human's play comes from outside the table's own steps (a tap): the rules take the table as
    // it stands then, so whatever was set up on it counts.
    if (player == 1) resyncCore();
    // The rules play the card by its index (the two bomb dummies share a code); what they did is shown
    // below, from their events.
    coreEvents.clear();
    if (player != core.turnPlayer || !rules::playCard(core, int(p->hand.indexOf(card)), &coreEvents)) {
        resyncCore();
        coreEvents.clear();
        rules::playCard(core, int(p->hand.indexOf(card)), &coreEvents);
    }
    const rules::Event* play = nullptr;
    const rules::Event* drawnEvent = nullptr;
    bool shake = false, bomb = false;
    for (const rules::Event& e : coreEvents) {
        if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Play && !play) play = &e;
        if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Draw) drawnEvent = &e;
        if (e.kind == rules::EventKind::Happening) {
            shake = shake || rules::Happening(e.what) == rules::Happening::Shake;
            bomb = bomb || rules::Happening(e.what) == rules::Happening::Bomb;
        }
    }

    if (player == 1) handPlayable = false;
    showOrder();
    card->faceDown = false;
    card->setArrowType(0);  // also redraws the face
    float t = 0;
    if (player == 1) touchLocked = true;
    playedCard = card;
    // A card flipped or drawn in an earlier turn is no longer this turn's open card.
    openCard = nullptr;
    p->outCard(card);
    if (observer) observer->onCardPlayed(player, card);
    if (player == 1)
        for (Card* c : p->hand) c->setArrowType(0);
    else
        p->adjustCard();

    int month = card->getMonth();
    Player* tp = players.at(turnPlayer);
    const rules::PlayerState& rp = core.player(turnPlayer);

    if (!play || play->to == rules::Place::None) {
        if (month == 0) {
            // A bomb dummy: no card goes to the desk, the stock card is flipped at once.
            afterOutCard();
            if (player == 1) p->adjustCard();
            card->disappear();
            return;
        }
        // A bonus card: to the skin pile; the top stock card is drawn into the hand and the same
        // player plays again.
        if (observer) observer->onEvent(turnPlayer, "bonus");
        Card* drawn = drawnEvent ? cardOf[drawnEvent->code] : nullptr;
        if (drawn) {
            RefPtr<Card> keepDrawn(drawn);
            takeFromStock(drawn);
            openCard = drawn;
        }
        playerGetSkinCard(turnPlayer, card, 0);
        takeDeskBookkeeping();
        if (drawn && observer) observer->onCardFlipped(drawn);
        if (turnPlayer == rules::kHuman) {
            tp->adjustCard();
            if (drawn) {
                drawn->faceDown = false;
                drawn->update();
                playerGetHandCard(1, drawn);
            }
            touchLocked = false;
            handPlayable = true;
            showHumanHints();
        } else {
            if (drawn) playerGetHandCard(0, drawn);
            after(0.32f, [this] { afterOutCard(); });
        }
        return;
    }

    // A month card goes to the desk: to a free slot (the rules' lowest), or onto its month's stack.
    deskCards.pushBack(card);
    const int slot = play->toIndex;
    if (play->stack == 0) {
        if (shake) {
            // Shake: the three cards of the month are shown before the card goes down.
            tp->shakeCount = rp.shakeCount;
            updateNumbers();
            playSound("shake");
            if (observer) observer->onEvent(turnPlayer, "shake");
            noteShake(turnPlayer, card);
            if (showCardPanel) {
                std::vector<int> codes{card->id};
                for (Card* c : tp->hand)
                    if (c->isSameMonth(card)) codes.push_back(c->id);
                for (std::size_t i = 0; i < 3 && i < codes.size(); ++i) {
                    Card* shown = showCardPanel->revealedCards[i];
                    if (!shown) continue;
                    shown->id = codes[i];
                    shown->update();
                }
                showCardPanel->setMode(3);
                showCardPanel->show();
            }
            t += 1.5f;
        }
        if (t > 0)
            card->runAction(Sequence::create(DelayTime::create(t), CallFunc::create([card] { card->clickUp(); })));
        else
            card->clickUp();
        Vec2 target = deskSlotPos[std::size_t(slot)];
        float d = getMoveTime(getDistance(card->getPosition(), target), kHandSpeed * scale);
        card->runAction(flightToDesk(card, t + 0.25f + 0.02f, target, d));
        orderDeskCardAfter(t + 0.25f + 0.04f + d);
        card->setLocalZOrder(162);
        t = t + d + 0.25f + 0.04f;
    } else {
        card->clickUp();
        Vec2 target = stackPos(slot, play->stack);
        float d = getMoveTime(getDistance(card->getPosition(), target), kHandSpeed * scale);
        card->runAction(flightToDesk(card, 0.27f, target, d));
        card->setLocalZOrder(162);
        t = d + 0.25f + 0.02f;

        if (bomb) {
            // Bomb: the two month-mates follow 0.1 s apart; two dummy cards make up for the turns taken.
            tp->bombCount = rp.bombCount;
            playSound("bomb");
            if (observer) observer->onEvent(turnPlayer, "bomb");
            float s = 0;
            for (const rules::Event& e : coreEvents) {
                if (e.kind != rules::EventKind::Move || e.move() != rules::Move::BombMate) continue;
                Card* mate = cardOf[e.code];
                if (!mate) continue;
                RefPtr<Card> keepMate(mate);
                deskCards.pushBack(mate);
                tp->outCard(mate);
                mate->faceDown = false;
                mate->update();
                s += 0.1f;
                Vec2 at = stackPos(slot, e.stack);
                float dm = getMoveTime(getDistance(mate->getPosition(), at), kHandSpeed * scale);
                mate->runAction(Sequence::create(DelayTime::create(s), CallFunc::create([mate] { mate->clickUp(); }),
                                                 flightToDesk(mate, 0.27f, at, dm)));
                mate->setLocalZOrder(162);
                t = std::max(t, s + 0.25f + 0.02f + dm);
            }
            // The counters catch up with the bomb at the September check after the captures.
            int bomber = turnPlayer;
            after(t + 0.02f, [this, bomber] { addBombCard(bomber); });
        }
        orderDeskCardAfter(t + 0.02f);
    }
    takeDeskBookkeeping();
    after(t + 0.02f, [tp] { tp->adjustCard(); });
    after(t + 0.02f, [this] { afterOutCard(); });
}

// --- the out card's landing and the flip ----------------------------------------------------------

void GameDesk::afterOutCard() {
    if (gameState != rules::kDealPlaying) return;
    // A bomber's dummy cards join its hand in the rules before the flip, whichever of the two
    // call-backs due at this moment runs first.
    if (core.next == rules::Step::BombDummies) rules::addBombDummies(core, nullptr);
    coreEvents.clear();
    rules::outCardLanded(core, &coreEvents);
    // The landing sound (of a bonus card just flipped, else of the out card), then the flip.
    playCoreSounds();

    int outMonth = playedCard ? playedCard->getMonth() : 0;
    if (outMonth == 13 || outMonth == 14) {
        // After a bonus card the computer plays again (the human has already been given the hand).
        coreEvents.clear();
        if (core.question == rules::Question::Card && core.turnPlayer == rules::kComputer && players.size() > 1)
            playerOutCard(0, getComputerOutCard());
        return;
    }

    float d = openOneCard();
    if (!openCard) return;  // nothing left to flip
    // A flipped bonus card lands first, and the stock card after it is flipped in turn.
    if (core.next == rules::Step::OutLanded)
        after(d + 0.3f + 0.02f, [this] { afterOutCard(); });
    else
        runAction(Sequence::create(DelayTime::create(d + 0.3f + 0.02f), CallFunc::create([this] { afterOpenCard(); }),
                                   DelayTime::create(0.08f), CallFunc::create([this] { calGainCard(); })));
}

// The flip as the rules made it: in a turn it is part of the out card's landing (rules::outCardLanded,
// run by afterOutCard just before); in the deal it is a replacement flip of its own, run here.
float GameDesk::openOneCard() {
    auto flipOf = [this]() -> const rules::Event* {
        for (const rules::Event& e : coreEvents)
            if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Flip) return &e;
        return nullptr;
    };
    const rules::Event* flipped = flipOf();
    bool replacement = false;
    if (!flipped) {
        // The deal's replacement flip; or a flip asked for outside the turn's flow, which flips the
        // top stock card all the same.
        replacement = core.next == rules::Step::ReplacementFlip;
        if (!replacement) core.next = rules::Step::ReplacementFlip;
        coreEvents.clear();
        rules::flip(core, &coreEvents);
        flipped = flipOf();
    }
    Card* c = flipped ? cardOf[flipped->code] : nullptr;
    if (!c) {
        coreEvents.clear();
        openCard = nullptr;  // the stock is empty
        return 0;
    }
    RefPtr<Card> keep(c);
    takeFromStock(c);
    deskCards.pushBack(c);
    c->turn();
    c->setLocalZOrder(216);
    openCard = c;
    if (observer) {
        observer->onCardFlipped(c);
        if (c->isDoubleSkin() || c->isTripleSkin()) observer->onEvent(turnPlayer, "bonus");
    }
    // A flipped bonus card joins the stack of the card just played, or lies alone without one.
    Vec2 target = stackPos(flipped->toIndex, flipped->stack);
    takeDeskBookkeeping();

    float d = getMoveTime(getDistance(c->getPosition(), target), kFlipSpeed * scale);
    c->runAction(Sequence::create(DelayTime::create(0.32f), MoveTo::create(d, target)));
    orderDeskCardAfter(d + 0.34f);
    if (replacement) continueDealAfterFlip(d);
    coreEvents.clear();  // shown: a later flip is the rules' next one
    return d;
}

void GameDesk::afterOpenCard() {
    coreEvents.clear();
    rules::openCardLanded(core, &coreEvents);
    if (!openCard) return;
    playCoreSounds();
    coreEvents.clear();
}
