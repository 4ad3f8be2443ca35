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

bool isBonusMonth(int month) { return month == 13 || month == 14; }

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

    turnPlayer = 0;
    nextFirstPlayer = 1;  // the human leads the first deal after launch
    cardIdTable = deckOrder();
    gameState = 0;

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
    gameState = 0;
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

void GameDesk::randCard() {
    stock.clear();
    for (Card* c : allCards) stock.pushBack(c);
    const std::size_t n = stock.size();

    if (!stackedDeck.empty()) {
        std::vector<int> codes = std::move(stackedDeck);
        stackedDeck.clear();
        // A stacked deck must name every card of the deck exactly once.
        std::vector<int> sorted = codes, deck(cardIdTable.begin(), cardIdTable.end());
        std::sort(sorted.begin(), sorted.end());
        std::sort(deck.begin(), deck.end());
        if (sorted == deck && codes.size() == n) {
            for (std::size_t i = 0; i < n; ++i) stock[n - 1 - i]->id = codes[i];
            return;
        }
        engine::log("stacked deck ignored: it must hold each of the %zu cards once (got %zu codes); shuffling",
                    n, codes.size());
    }

    if (!random) random = systemRandom();
    // Fisher–Yates over the codes: the card objects keep their places in the pile.
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t last = n - 1 - i;
        std::size_t r = random() % uint32_t(n - i);
        std::swap(stock[r]->id, stock[last]->id);
    }
}

// --- the deal -------------------------------------------------------------------------------------

void GameDesk::gameBegin() {
    reset();
    gameState = 1;
    turnPlayer = nextFirstPlayer;
    randCard();
    // The rules deal the same cards: the shuffle's outcome is handed over as a stacked deck.
    for (std::size_t i = 0; i < 2 && i < players.size(); ++i) core.players[i].score = players[i]->score;
    core.nextFirstPlayer = nextFirstPlayer;
    core.stacked = allCards.size() == 50;
    for (std::size_t i = 0; i < 50 && i < allCards.size(); ++i) core.stackedDeck[i] = rules::Code(allCards[49 - i]->id);
    rules::newDeal(core, {}, nullptr);
    playSound("start");
    sendCard();
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { sendDeskCard(); }),
                               DelayTime::create(0.45f), CallFunc::create([this] { moveDeskCard(); })));
    updateNumbers();
}

void GameDesk::sendCard() {
    if (players.size() < 2 || stock.size() < 20) return;
    // The human's ten, face up and sorted by code: by month and number, the bonus cards last.
    std::vector<Card*> human;
    for (int i = 0; i < 10; ++i) {
        Card* c = stock.back();
        stock.popBack();
        c->faceDown = false;
        c->update();
        human.push_back(c);
    }
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 10; ++j)
            if (human[i]->id > human[j]->id) std::swap(human[i], human[j]);
    for (Card* c : human) playerGetHandCard(1, c);

    // The computer's ten, face down, in stock order.
    for (int i = 0; i < 10; ++i) {
        Card* c = stock.back();
        stock.popBack();
        playerGetHandCard(0, c);
    }
}

void GameDesk::sendDeskCard() {
    rules::dealDesk(core, nullptr);
    for (int slot = 0; slot < 8 && !stock.empty(); ++slot) {
        Card* c = stock.back();
        RefPtr<Card> keep(c);
        stock.popBack();
        c->faceDown = false;
        c->update();
        c->runAction(MoveTo::create(0.2f, deskSlotPos[slot]));
        deskCards.pushBack(c);
        int month = c->getMonth();
        monthDeskCount[month] += 1;
        slotMonth[slot] = month;
        c->setLocalZOrder(108);
    }
}

// Hands a bonus card lying on the desk during the deal to the leader's skin pile; its move starts
// `moveDelay` after its z-order is set.
void GameDesk::dealtBonusToLeader(Card* c, float orderDelay, float moveDelay) {
    Player* leader = players.at(turnPlayer);
    std::size_t n = leader->skinPile.size();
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

    int month = c->getMonth();
    monthDeskCount[month] = std::max(0, monthDeskCount[month] - 1);
    if (monthDeskCount[month] == 0)
        for (int& m : slotMonth)
            if (m == month) m = 0;
    // It has left the desk: the record of a flipped bonus card lying there is cleared with it.
    if (c->isDoubleSkin()) {
        doubleBonusOnDesk = false;
        doubleBonusMonth = 0;
    } else if (c->isTripleSkin()) {
        tripleBonusOnDesk = false;
        tripleBonusMonth = 0;
    }
    bonusDealtCount += 1;
    if (observer) observer->onCardCaptured(turnPlayer, c);
}

void GameDesk::moveDeskCard() {
    rules::stackDesk(core, nullptr);
    // Same-month cards join the first card of their month: deskCards index i is desk slot i here.
    for (int month = 1; month <= 12; ++month) {
        int first = -1, k = 0;
        for (std::size_t i = 0; i < deskCards.size(); ++i) {
            Card* c = deskCards[i];
            if (c->getMonth() != month) continue;
            if (first < 0) {
                first = int(i);
                continue;
            }
            ++k;
            c->runAction(MoveTo::create(0.2f, stackPos(first, k)));
            c->setLocalZOrder(109 + k);
            if (i < slotMonth.size()) slotMonth[i] = 0;
        }
    }
    orderDeskCardAfter(0.22f);

    // Dealt bonus cards go to the leader; each is replaced by a flip from the stock.
    bonusDealtCount = 0;
    for (std::size_t i = 0; i < deskCards.size();) {
        Card* c = deskCards[i];
        if (isBonusMonth(c->getMonth()))
            dealtBonusToLeader(c, 0.02f, 0);  // the walk goes on with the card that took its index
        else
            ++i;
    }
    if (bonusDealtCount > 0)
        after(0.24f, [this] { openOneCard(); });
    else
        after(0.22f, [this] { start(); });
}

// The deal's part of a flip: called by openOneCard while replacement flips are due, with the flight
// time d of the card just flipped.
void GameDesk::continueDealAfterFlip(float d) {
    bonusDealtCount -= 1;
    if (bonusDealtCount > 0) {
        after(d + 0.36f, [this] { openOneCard(); });
        return;
    }
    // The last replacement is down: bonus cards it turned up go to the leader as well.
    for (std::size_t i = 0; i < deskCards.size();) {
        Card* c = deskCards[i];
        if (isBonusMonth(c->getMonth()))
            dealtBonusToLeader(c, 0, d + 0.3f + 0.06f + 0.15f);
        else
            ++i;
    }
    if (bonusDealtCount == 0)
        after(d + 0.06f + 0.3f + 0.2f, [this] { start(); });
    else
        after(d + 0.08f + 0.3f + 0.2f + 0.15f, [this] { openOneCard(); });
}

// --- before the first turn ------------------------------------------------------------------------

// The cards of the first month of which the hand holds four, in hand order; empty when none.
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
    rules::startChecks(core, nullptr);
    // Four of a month in a hand ends the deal at once; the human's hand is looked at first.
    for (int who : {1, 0}) {
        std::vector<Card*> four = fourOfAMonth(players[who]);
        if (four.empty()) continue;
        if (showCardPanel) {
            for (std::size_t i = 0; i < 4; ++i) {
                Card* shown = showCardPanel->revealedCards[i];
                if (!shown) continue;
                shown->id = four[i]->id;
                shown->update();
            }
        }
        for (Card* c : players[0]->hand) {
            c->faceDown = false;
            c->update();
            c->showCard();
        }
        fourOfMonthEnd = true;
        playSound("shake");
        if (showCardPanel) {
            showCardPanel->setMode(4);
            showCardPanel->show();
        }
        int result = who == 1 ? 3 : -3;
        after(3.0f, [this, result] { gameOver(this, result); });
        return;
    }

    // Four cards of one month on the desk: the deal is void and dealt again by the same leader.
    for (std::size_t i = 0; i < deskCards.size(); ++i) {
        int month = deskCards[i]->getMonth();
        int later = 0;
        for (std::size_t j = i + 1; j < deskCards.size(); ++j)
            if (deskCards[j]->getMonth() == month) ++later;
        if (later >= 3) {
            if (observer) observer->onRedeal();
            after(1.0f, [this] { gameBegin(); });
            return;
        }
    }

    playerActive(turnPlayer);
}
