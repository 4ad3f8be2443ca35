// A player's cards on the table: the tap that plays a hand card, closing up the hand and the piles,
// the drawing order within each pile and the junk counter beside the skin pile.
//
// Places (the table's positions): hand card i at handSlotPos[i]; light, point and strip card i at the
// pile's first place + (40·i·scale, 0); skin card i at skinSlotPos[i] (rows of seven). Pile card i is
// drawn at z-order i, hand cards all at 0, so later cards lie on top.
#include <cstdio>

#include "cards/Card.h"
#include "players/Player.h"
#include "table/GameDesk.h"

using namespace engine;

namespace {

constexpr float kPileStep = 40;  // design units between fanned pile cards
constexpr float kMoveTime = 0.1f;

void setZ(GameDesk* desk, Card* card, int z) {
    if (desk && desk->cardLayer && card->getParent() == desk->cardLayer)
        desk->cardLayer->reorderChild(card, z);
    else
        card->setLocalZOrder(z);
}

void reorderRow(GameDesk* desk, const RefList<Card>& row) {
    int z = 0;
    for (Card* c : row) setZ(desk, c, z++);
}

}  // namespace

void Player::cardClick(Card* card) {
    if (index != 1 || !desk || !card) return;
    if (desk->turnPlayer != 1 || !desk->handPlayable) return;
    if (!hand.contains(card)) return;
    desk->playerOutCard(1, card);
}

void Player::adjustCard() {
    if (!desk || index < 0 || index > 1) return;
    const auto& places = desk->handSlotPos[index];
    for (std::size_t i = 0; i < hand.size() && i < places.size(); ++i)
        hand[i]->runAction(MoveTo::create(kMoveTime, places[i]));
}

void Player::adjustPointCard() {
    if (!desk || index < 0 || index > 1) return;
    Vec2 first = desk->pointPilePos[index];
    for (std::size_t i = 0; i < pointPile.size(); ++i)
        pointPile[i]->runAction(MoveTo::create(kMoveTime, first + Vec2(kPileStep * float(i) * scale, 0)));
}

void Player::adjustSkinCard() {
    if (!desk || index < 0 || index > 1) return;
    const auto& places = desk->skinSlotPos[index];
    for (std::size_t i = 0; i < skinPile.size() && i < places.size(); ++i)
        skinPile[i]->runAction(MoveTo::create(kMoveTime, places[i]));
}

void Player::reorderHandCard() {
    for (Card* c : hand) setZ(desk, c, 0);
}

void Player::reorderLightCard() { reorderRow(desk, lightPile); }
void Player::reorderPointCard() { reorderRow(desk, pointPile); }
void Player::reorderStripCard() { reorderRow(desk, stripPile); }

// The junk counter sits near the lower right corner of the last card of the first row (of the last
// card while that row is not full) and shows the pile's junk value.
void Player::reorderSkinCard() {
    reorderRow(desk, skinPile);
    if (!desk || index < 0 || index > 1) return;
    Sprite* frame = desk->skinCountFrame[index];
    Label* label = desk->skinCountLabel[index];
    std::size_t n = skinPile.size();
    if (n == 0) {
        if (frame) frame->setVisible(false);
        if (label) label->setVisible(false);
        return;
    }
    Vec2 anchor = desk->skinSlotPos[index][n > 6 ? 6 : n - 1];
    Vec2 at = anchor + Vec2(59 * scale - 23 * scale, -91 * scale + 19 * scale);
    if (frame) {
        frame->setVisible(true);
        frame->setPosition(at);
    }
    if (label) {
        label->setVisible(true);
        label->setPosition(at);
        char text[16];
        std::snprintf(text, sizeof text, "%d", getAllSkinPoints());
        label->setString(text);
    }
}

void Player::reorderGainCard() {
    reorderSkinCard();
    reorderLightCard();
    reorderPointCard();
    reorderStripCard();
}
