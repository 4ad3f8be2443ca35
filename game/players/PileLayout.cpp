// A player's cards on the table: the tap that plays a hand card, closing up the hand and the piles,
// the drawing order within each pile and the junk counter beside the skin pile.
//
// Places (the table's positions, handed over in the player's seat): hand card i at handSlotPos[i]; light, point and strip card i at the
// pile's first place + (40·i·scale, 0); skin card i at skinSlotPos[i] (rows of seven). Pile card i is
// drawn at z-order i, hand cards all at 0, so later cards lie on top.
#include <cstdio>

#include "cards/Card.h"
#include "players/Player.h"

using namespace engine;

namespace {

constexpr float kPileStep = 40;  // design units between fanned pile cards
constexpr float kMoveTime = 0.1f;

void setZ(const PlayerSeat& seat, Card* card, int z) {
    if (seat.cardLayer && card->getParent() == seat.cardLayer)
        seat.cardLayer->reorderChild(card, z);
    else
        card->setLocalZOrder(z);
}

void reorderRow(const PlayerSeat& seat, const RefList<Card>& row) {
    int z = 0;
    for (Card* c : row) setZ(seat, c, z++);
}

}  // namespace

void Player::cardClick(Card* card) {
    if (index != 1 || !seat.wired() || !card) return;
    if (!seat.handPlayable || !seat.handPlayable()) return;
    if (!hand.contains(card)) return;
    if (seat.playCard) seat.playCard(card);
}

void Player::adjustCard() {
    if (!seat.wired() || index < 0 || index > 1) return;
    const auto& places = *seat.handSlots;
    for (std::size_t i = 0; i < hand.size() && i < places.size(); ++i)
        hand[i]->runAction(MoveTo::create(kMoveTime, places[i]));
}

void Player::adjustPointCard() {
    if (!seat.wired() || index < 0 || index > 1) return;
    Vec2 first = *seat.pointPile;
    for (std::size_t i = 0; i < pointPile.size(); ++i)
        pointPile[i]->runAction(MoveTo::create(kMoveTime, first + Vec2(kPileStep * float(i) * scale, 0)));
}

void Player::adjustSkinCard() {
    if (!seat.wired() || index < 0 || index > 1) return;
    const auto& places = *seat.skinSlots;
    for (std::size_t i = 0; i < skinPile.size() && i < places.size(); ++i)
        skinPile[i]->runAction(MoveTo::create(kMoveTime, places[i]));
}

void Player::reorderHandCard() {
    for (Card* c : hand) setZ(seat, c, 0);
}

void Player::reorderLightCard() { reorderRow(seat, lightPile); }
void Player::reorderPointCard() { reorderRow(seat, pointPile); }
void Player::reorderStripCard() { reorderRow(seat, stripPile); }

// The junk counter sits near the lower right corner of the last card of the first row (of the last
// card while that row is not full) and shows the pile's junk value.
void Player::reorderSkinCard() {
    reorderRow(seat, skinPile);
    if (!seat.wired() || index < 0 || index > 1) return;
    Sprite* frame = seat.skinCountFrame;
    Label* label = seat.skinCountLabel;
    std::size_t n = skinPile.size();
    if (n == 0) {
        if (frame) frame->setVisible(false);
        if (label) label->setVisible(false);
        return;
    }
    Vec2 anchor = (*seat.skinSlots)[n > 6 ? 6 : n - 1];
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
