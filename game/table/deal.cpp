// The table's data and the deal.
//
// Map: building the data (players, saved totals, the 50 cards) · reset before a deal · the shuffle ·
// gameBegin and its three timed steps (hands, desk, stacking and dealt bonus cards) · the replacement
// flips of dealt bonus cards (continued from openOneCard) · start, the checks before the first turn.
//
// Timing of a deal: gameBegin → sendCard at once → 0.3 s sendDeskCard → 0.45 s moveDeskCard →
// 0.22 s start, or 0.24 s the first replacement flip when bonus cards were dealt to the desk.
#include <algorithm>

#include "cards/Card.h"
#include "panels/ShowCardPanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"

using namespace engine;

namespace {

// The deck in the order the table creates its card objects: the two bonus cards, then month by month.
std::array<int, 50> deckOrder() {
    std::array<int, 50> codes{};
    codes[0] = 0xD0;
    codes[1] = 0xE0;
    int i = 2;
    for (int month = 1; month <= 12; ++month)
        for (int number = 1; number <= 4; ++number) codes[i++] = month * 16 + number;
    return codes;
}


}  // namespace

// --- building the data ----------------------------------------------------------------------------

void GameDesk::initData() {
    for (int i = 0; i < 2; ++i) {
        auto player = Player::create();
        if (!player) continue;
        player->index = i;
        players.pushBack(player.get());
    }

    // Totals saved by an earlier version of the app are taken over once, before the stored ones are read.
    Settings* settings = Application::getInstance()->getSettings();
    if (!settings->getBoolForKey("have_read_old_score", false)) {
        getOldScore();
        settings->setBoolForKey("have_read_old_score", true);
    }
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i]->score = settings->getIntegerForKey(i == 0 ? "score_0" : "score_1", 100000);

    turnPlayer = rules::kComputer;
    nextFirstPlayer = rules::kHuman;  // the human leads the first deal after launch
    cardIdTable = deckOrder();
    gameState = rules::kNoDeal;

    for (int i = 0; i < 50; ++i) {
        auto card = Card::create();
        if (!card) continue;
        card->id = cardIdTable[i];
        card->touchGate = this;
        allCards.pushBack(card.get());
        cardLayer->addChild(card.get());
    }
}

// --- reset ----------------------------------------------------------------------------------------

void GameDesk::reset() {
    handPlayable = false;
    shownCards = {};
    fourOfMonthEnd = false;
    for (Player* p : players) p->reset();
    for (Card* dummy : bombCards)
        if (dummy->getParent()) dummy->removeFromParent();
    bombCards.clear();
    monthDeskCount.fill(0);
    slotMonth.fill(0);
    playedCard = nullptr;
    openCard = nullptr;
    touchLocked = false;
    doubleBonusOnDesk = tripleBonusOnDesk = false;
    doubleBonusMonth = tripleBonusMonth = 0;
    skinToTake = 0;
    gameState = rules::kNoDeal;
    baseScore = doubleCount = 0;
    meoungDda = piBak = guangBak = goBak = false;
    bonusDealtCount = 0;
    pendingQuestion = Question::None;  // a new deal asks nothing yet
    stock.clear();
    deskCards.clear();

    // The cards lie as a slanting face-down pile at the desk's centre, card 49 on top.
    float W = getFrameSize().width;
    float yc = getCardCenter();
    for (std::size_t i = 0; i < allCards.size(); ++i) {
        Card* c = allCards[i];
        // A card still moving or turning from the last deal must not leave the stock afterwards.
        c->stopAllActions();
        if (c->faceSprite) c->faceSprite->stopAllActions();
        if (c->shadowSprite) c->shadowSprite->stopAllActions();
        c->faceDown = true;
        c->asSkin = false;
        c->setArrowType(0);  // no hint left over; redraws the face (the back)
        if (c->faceSprite) c->faceSprite->setOrbitAngle(0);
        if (c->shadowSprite) c->clickUpFinish();
        float offset = 0.8f * float(i) * scale;
        c->setPosition(W / 2 - offset, yc + offset);
        if (cardLayer && c->getParent() == cardLayer) cardLayer->reorderChild(c, int(i));
    }

    for (int i = 0; i < 2; ++i) {
        if (skinCountLabel[i]) skinCountLabel[i]->setVisible(false);
        if (skinCountFrame[i]) skinCountFrame[i]->setVisible(false);
    }
}

// --- the shuffle ----------------------------------------------------------------------------------

// The rules shuffle the codes over the 50 card objects (rules::newDeal, Fisher–Yates over what the last
// deal left: the objects keep their places in the pile); the objects take them here, and the stock
// is the 50 cards in creation order, the last on top.
void GameDesk::randCard() {
    stock.clear();
    cardOf.fill(nullptr);
    for (std::size_t i = 0; i < allCards.size() && i < core.cardCodes.size(); ++i) {
        Card* c = allCards[i];
        c->id = core.cardCodes[i];
        cardOf[std::size_t(c->id & 0xFF)] = c;
        stock.pushBack(c);
    }
}

void GameDesk::takeFromStock(Card* c) {
    for (std::size_t i = stock.size(); i-- > 0;)  // from the top, where the rules take their cards
        if (stock[i] == c) {
            if (i + 1 == stock.size()) stock.popBack();
            else stock.erase(i);
            return;
        }
}

void GameDesk::takeDeskBookkeeping() {
    for (std::size_t i = 0; i < 15; ++i) {
        monthDeskCount[i] = core.monthDeskCount[i];
        slotMonth[i] = core.slotMonth[i];
    }
    doubleBonusOnDesk = core.doubleBonusOnDesk;
    tripleBonusOnDesk = core.tripleBonusOnDesk;
    doubleBonusMonth = core.doubleBonusMonth;
    tripleBonusMonth = core.tripleBonusMonth;
    bonusDealtCount = core.bonusDealtCount;
}

// --- the deal -------------------------------------------------------------------------------------

void GameDesk::gameBegin() {
    reset();
    gameState = rules::kDealPlaying;
    turnPlayer = nextFirstPlayer;
    // The rules deal from what the table holds: the codes the card objects carry (the shuffle permutes
    // what the last deal left), the totals, the leader, a stacked deck.
    for (std::size_t i = 0; i < allCards.size() && i < core.cardCodes.size(); ++i)
        core.cardCodes[i] = rules::Code(allCards[i]->id & 0xFF);
    for (std::size_t i = 0; i < 2 && i < players.size(); ++i) core.players[i].score = players[i]->score;
    core.nextFirstPlayer = nextFirstPlayer;
    core.stacked = false;
    if (!stackedDeck.empty()) {
        std::vector<int> codes = std::move(stackedDeck);
        stackedDeck.clear();
        // A stacked deck must name every card of the deck exactly once.
        std::vector<int> sorted = codes, deck(cardIdTable.begin(), cardIdTable.end());
        std::sort(sorted.begin(), sorted.end());
        std::sort(deck.begin(), deck.end());
        if (sorted == deck && codes.size() == core.stackedDeck.size()) {
            core.stacked = true;
            for (std::size_t i = 0; i < codes.size(); ++i) core.stackedDeck[i] = rules::Code(codes[i]);
        } else {
            engine::log("stacked deck ignored: it must hold each of the %zu cards once (got %zu codes); shuffling",
                        allCards.size(), codes.size());
        }
    }
    if (!random) random = systemRandom();
    coreEvents.clear();
    rules::newDeal(core, rules::RandomDraw::of(random), &coreEvents);
    randCard();
    playSound("start");
    sendCard();
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { sendDeskCard(); }),
                               DelayTime::create(0.45f), CallFunc::create([this] { moveDeskCard(); })));
    updateNumbers();
}

// The hands as the rules dealt them (the events of newDeal): the human's ten face up and sorted by
// code, by month and number, the bonus cards last; then the computer's ten, face down, in stock order.
void GameDesk::sendCard() {
    if (players.size() < 2 || stock.size() < 20) return;
    for (const rules::Event& e : coreEvents)
        if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Deal && e.to == rules::Place::Hand) {
            Card* c = cardOf[e.code];
            if (!c || !stock.contains(c)) continue;
            RefPtr<Card> keep(c);
            takeFromStock(c);
            if (e.player == 1) {
                c->faceDown = false;
                c->update();
            }
        }
    for (int who : {1, 0})
        for (const rules::Event& e : coreEvents)
            if (e.kind == rules::EventKind::Move && e.move() == rules::Move::Deal && e.to == rules::Place::Hand &&
                e.player == who)
                if (Card* c = cardOf[e.code]) playerGetHandCard(who, c);
}

void GameDesk::sendDeskCard() {
    coreEvents.clear();
    rules::dealDesk(core, &coreEvents);
    for (const rules::Event& e : coreEvents) {
        if (e.kind != rules::EventKind::Move || e.move() != rules::Move::Deal) continue;
        Card* c = cardOf[e.code];
        if (!c) continue;
        RefPtr<Card> keep(c);
        takeFromStock(c);
        c->faceDown = false;
        c->update();
        c->runAction(MoveTo::create(0.2f, deskSlotPos[e.toIndex]));
        deskCards.pushBack(c);
        c->setLocalZOrder(108);
    }
    takeDeskBookkeeping();
}

// Hands a bonus card lying on the desk during the deal to the leader's skin pile; its move starts
// `moveDelay` after its z-order is set.
void GameDesk::dealtBonusToLeader(Card* c, float orderDelay, float moveDelay) {
    Player* leader = players.at(turnPlayer);
    std::size_t n = leader->skinPile.size();
    if (!deskCards.contains(c)) return;
    leader->gainSkinCard(c);
    RefPtr<Card> keep(c);
    deskCards.eraseObject(c);
    int z = 162 + int(n);
    Vec2 target = skinSlotPos[turnPlayer][std::min<std::size_t>(n, 27)];
    std::vector<RefPtr<Action>> steps;
    if (orderDelay > 0) {
        steps.push_back(DelayTime::create(orderDelay));
        steps.push_back(CallFunc::create([c, z] { c->setLocalZOrder(z); }));
    } else {
        c->setLocalZOrder(z);
    }
    if (moveDelay > 0) steps.push_back(DelayTime::create(moveDelay));
    // It keeps its high drawing order; the pile is restacked and its counter shown when the next
    // junk lands there.
    steps.push_back(MoveTo::create(0.2f, target));
    c->runAction(Sequence::create(std::move(steps)));
    // The desk bookkeeping (the month's count and slot, the flipped bonus card's record, the count of
    // replacements due) is the rules', taken over after the step.
    if (observer) observer->onCardCaptured(turnPlayer, c);
}

void GameDesk::moveDeskCard() {
    coreEvents.clear();
    rules::stackDesk(core, &coreEvents);
    // Same-month cards join the first card of their month (deskCards index i is desk slot i here);
    // then the dealt bonus cards go to the leader, each to be replaced by a flip from the stock.
    bool ordered = false;
    for (const rules::Event& e : coreEvents) {
        if (e.kind != rules::EventKind::Move) continue;
        Card* c = cardOf[e.code];
        if (!c) continue;
        if (e.move() == rules::Move::Stack) {
            c->runAction(MoveTo::create(0.2f, stackPos(e.toIndex, e.stack)));
            c->setLocalZOrder(109 + e.stack);
        } else if (e.move() == rules::Move::DealtBonus) {
            if (!ordered) orderDeskCardAfter(0.22f), ordered = true;
            dealtBonusToLeader(c, 0.02f, 0);
        }
    }
    if (!ordered) orderDeskCardAfter(0.22f);
    takeDeskBookkeeping();
    if (core.next == rules::Step::ReplacementFlip)
        after(0.24f, [this] { openOneCard(); });
    else
        after(0.22f, [this] { start(); });
}

// The deal's part of a flip: called by openOneCard while replacement flips are due, with the flight
// time d of the card just flipped.
void GameDesk::continueDealAfterFlip(float d) {
    // The rules' replacement flip went on with the deal: more replacements due; or, after the last
    // one, the bonus cards it turned up go to the leader as well, each to be replaced in turn; or the
    // start.
    bool bonusesTurnedUp = false;
    for (const rules::Event& e : coreEvents) {
        if (e.kind != rules::EventKind::Move || e.move() != rules::Move::DealtBonus) continue;
        bonusesTurnedUp = true;
        if (Card* c = cardOf[e.code]) dealtBonusToLeader(c, 0, d + 0.3f + 0.06f + 0.15f);
    }
    takeDeskBookkeeping();
    if (core.next == rules::Step::Start)
        after(d + 0.06f + 0.3f + 0.2f, [this] { start(); });
    else if (bonusesTurnedUp)
        after(d + 0.08f + 0.3f + 0.2f + 0.15f, [this] { openOneCard(); });
    else
        after(d + 0.36f, [this] { openOneCard(); });
}

// --- before the first turn ------------------------------------------------------------------------

// The cards the reveal shows: those of the first month of which the hand holds four, in hand order.
static std::vector<Card*> fourOfAMonth(Player* p) {
    std::vector<Card*> four;
    for (Card* c : p->hand) {
        int month = c->getMonth();
        if (month < 1 || month > 12 || p->getSameMonthCount(month) != 4) continue;
        for (Card* o : p->hand)
            if (o->getMonth() == month) four.push_back(o);
        break;
    }
    return four;
}

void GameDesk::start() {
    if (players.size() < 2) return;
    // The rules' start checks: four of a month in a hand (the human's looked at first) ends the deal
    // at once; four of a month on the desk voids it, dealt again by the same leader; else the first turn.
    coreEvents.clear();
    rules::startChecks(core, &coreEvents);
    if (core.next == rules::Step::Finish) {
        const int result = core.pendingResult;
        std::vector<Card*> four = fourOfAMonth(players[result == 3 ? 1 : 0]);
        if (showCardPanel) {
            for (std::size_t i = 0; i < 4 && i < four.size(); ++i) {
                Card* shown = showCardPanel->revealedCards[i];
                if (!shown) continue;
                shown->id = four[i]->id;
                shown->update();
            }
        }
        for (Card* c : players[rules::kComputer]->hand) {
            c->faceDown = false;
            c->update();
            c->showCard();
        }
        fourOfMonthEnd = core.fourOfMonthEnd;
        playCoreSounds();  // "shake"
        coreEvents.clear();
        if (showCardPanel) {
            showCardPanel->setMode(4);
            showCardPanel->show();
        }
        after(3.0f, [this, result] { gameOver(this, result); });
        return;
    }
    coreEvents.clear();
    if (core.next == rules::Step::Redeal) {
        if (observer) observer->onRedeal();
        after(1.0f, [this] { gameBegin(); });
        return;
    }
    playerActive(turnPlayer);
}
