// One player's hand, capture piles, deal counters and points. The tidy-up of the cards on the table
// lives in PileLayout.cpp.
#include "players/Player.h"

#include <algorithm>

#include "cards/Card.h"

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

// Three lights 3 (2 with the rain light), four 5, five 15.
int Player::getLightPoints() const {
    int n = 0;
    bool rain = false;
    for (Card* c : lightPile) {
        if (c->isLight()) ++n;
        if (c->isRainLight()) rain = true;
    }
    switch (n) {
    case 3: return rain ? 2 : 3;
    case 4: return 5;
    case 5: return 15;
    default: return 0;
    }
}

// One point from the fifth strip on, each further strip one more; 3 for each complete ribbon set.
int Player::getStripPoints() const {
    int n = 0, clean = 0, grass = 0, red = 0;
    for (Card* c : stripPile) {
        if (c->isStrip()) ++n;
        if (c->isCleanDay()) ++clean;
        if (c->isGrassDay()) ++grass;
        if (c->isRedDay()) ++red;
    }
    int points = n >= 5 ? n - 4 : 0;
    if (clean >= 3) points += 3;
    if (grass >= 3) points += 3;
    if (red >= 3) points += 3;
    return points;
}

// Five for the three birds; one point from the fifth point card on, each further one more.
int Player::getPointPoints() const {
    int n = 0, birds = 0;
    for (Card* c : pointPile) {
        if (c->isPoint()) ++n;
        if (c->isBird()) ++birds;
    }
    return (birds == 3 ? 5 : 0) + std::max(0, n - 4);
}

// A junk value of ten makes one point, each further unit one more.
int Player::getSkinPoints() const { return std::max(0, getAllSkinPoints() - 9); }

int Player::getAllSkinPoints() const {
    int v = 0;
    for (Card* c : skinPile) v += c->GetSkinPoint();
    return v;
}

int Player::getCardPoints() const {
    int points = getPointPoints() + getSkinPoints() + getStripPoints() + getLightPoints();
    if (firstTurnPressed) points += 3;
    if (secondTurnPressed) points += 5;
    if (firstTurnTtadak) points += 3;
    if (firstTurnKiss) points += 3;
    return points;
}

void Player::earn(int amount) { score += amount; }
