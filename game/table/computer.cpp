// The computer's choice of the card to play. It has no strategy beyond fixed rules: the first hand card
// that matches a desk card, else the triple-skin bonus card, else the double-skin one, else the last
// card of the hand. Its other choices (which desk card to take, the September animal, Go or Stop) are
// made where those questions arise.
#include "cards/Card.h"
#include "players/Player.h"
#include "table/GameDesk.h"

Card* GameDesk::getComputerOutCard() { return ruleOutCard(0); }

Card* GameDesk::ruleOutCard(int player) const {
    if (player < 0 || std::size_t(player) >= players.size()) return nullptr;
    const Player* p = players[std::size_t(player)];
    if (p->hand.empty()) return nullptr;
    Card* triple = nullptr;
    Card* dbl = nullptr;
    for (Card* card : p->hand) {
        if (card->isTripleSkin()) {
            if (!triple) triple = card;
            continue;
        }
        if (card->isDoubleSkin()) {
            if (!dbl) dbl = card;
            continue;
        }
        // isSameMonth never matches a bomb dummy or a bonus card on the desk.
        for (Card* onDesk : deskCards)
            if (card->isSameMonth(onDesk)) return card;
    }
    if (triple) return triple;
    if (dbl) return dbl;
    return p->hand.back();
}
