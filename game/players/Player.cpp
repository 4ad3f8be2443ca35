// One player's hand, capture piles, deal counters and points. The tidy-up of the cards on the table
// lives in PileLayout.cpp.
#include "players/Player.h"

#include <algorithm>

#include "cards/Card.h"
#include "rules/GameState.h"

using namespace engine;

namespace {

template <class Pred>
int countIn(const RefList<Card>& cards, Pred pred) {
    int n = 0;
    for (Card* c : cards)
        if (pred(c)) ++n;
    return n;
}

}  // namespace

RefPtr<Player> Player::create() { return makeRef<Player>(); }

Player::~Player() = default;

bool Player::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    scale = (view ? view->getFrameSize().width : 1242.f) / 1242.f;
    reset();
    return true;
}

// A new deal: bomb dummies left in the hand leave the screen; lists, counters and first-turn flags are
// cleared. The money total, index, seat and scale stay.
void Player::reset() {
    for (Card* c : hand)
        if (c->isBomb() && c->getParent()) c->removeFromParent();
    hand.clear();
    pointPile.clear();
    skinPile.clear();
    stripPile.clear();
    lightPile.clear();
    goCount = 0;
    goThreshold = 6;
    bombCount = 0;
    mumDecided = false;
    pressedCount = 0;
    shakeCount = 0;
    firstTurnPressed = false;
    secondTurnPressed = false;
    firstTurnTtadak = false;
    firstTurnKiss = false;
}

void Player::getCard(Card* card) {
    if (!card) return;
    hand.pushBack(card);
    card->addDelegate(this);
}

void Player::outCard(Card* card) {
    if (!card) return;
    RefPtr<Card> keep(card);
    card->removeDelegate();
    hand.eraseObject(card);
}

void Player::gainLightCard(Card* card) { if (card) lightPile.pushBack(card); }
void Player::gainStripCard(Card* card) { if (card) stripPile.pushBack(card); }
void Player::gainPointCard(Card* card) { if (card) pointPile.pushBack(card); }
void Player::gainSkinCard(Card* card) { if (card) skinPile.pushBack(card); }

int Player::getSameMonthCount(int month) const {
    return countIn(hand, [month](Card* c) { return c->getMonth() == month; });
}

int Player::getRedDayCount() const { return countIn(stripPile, [](Card* c) { return c->isRedDay(); }); }
int Player::getGrassDayCount() const { return countIn(stripPile, [](Card* c) { return c->isGrassDay(); }); }
int Player::getCleanDayCount() const { return countIn(stripPile, [](Card* c) { return c->isCleanDay(); }); }
int Player::getBirdCount() const { return countIn(pointPile, [](Card* c) { return c->isBird(); }); }

// --- points: the rules' count (rules::cardPoints and its parts) of this player's piles --------------

namespace {

// Copies the pile's codes; `asSkin` learns the September animal's flag when its card is there (it
// counts as skin when its card was counted so, by the September question).
template <int N>
void copyCodes(const RefList<Card>& from, rules::CardList<N>& to, bool* asSkin = nullptr) {
    for (Card* c : from) {
        to.push(rules::Code(c->id & 0xFF));
        if (asSkin && c->isMumTenPoint()) *asSkin = c->asSkin;
    }
}

}  // namespace

rules::PlayerState Player::rulesPiles(bool* septemberAsSkin) const {
    rules::PlayerState s;
    bool asSkin = false;
    copyCodes(lightPile, s.lightPile);
    copyCodes(pointPile, s.pointPile, &asSkin);
    copyCodes(stripPile, s.stripPile);
    copyCodes(skinPile, s.skinPile, &asSkin);
    s.firstTurnPressed = firstTurnPressed;
    s.secondTurnPressed = secondTurnPressed;
    s.firstTurnTtadak = firstTurnTtadak;
    s.firstTurnKiss = firstTurnKiss;
    if (septemberAsSkin) *septemberAsSkin = asSkin;
    return s;
}

// Three lights 3 (2 with the rain light), four 5, five 15.
int Player::getLightPoints() const { return rules::lightPoints(rulesPiles()); }
// One point from the fifth strip on, each further strip one more; 3 for each complete ribbon set.
int Player::getStripPoints() const { return rules::stripPoints(rulesPiles()); }
// Five for the three birds; one point from the fifth point card on, each further one more.
int Player::getPointPoints() const {
    bool asSkin = false;
    const rules::PlayerState s = rulesPiles(&asSkin);
    return rules::pointPoints(s, asSkin);
}
// A junk value of ten makes one point, each further unit one more.
int Player::getSkinPoints() const { return rules::skinPoints(rulesPiles()); }
// The pile's junk value: each card's (Card::GetSkinPoint, the rules' value of its code).
int Player::getAllSkinPoints() const {
    int v = 0;
    for (Card* c : skinPile) v += c->GetSkinPoint();
    return v;
}
int Player::getCardPoints() const {
    bool asSkin = false;
    const rules::PlayerState s = rulesPiles(&asSkin);
    return rules::cardPoints(s, asSkin);
}

void Player::earn(int amount) { score += amount; }
