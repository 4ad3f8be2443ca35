// The computer's choice of the card to play, asked of the rules (rules::classicCardIndex): the first
// hand card that matches a desk card, else the triple-skin bonus card, else the double-skin one, else
// the last card of the hand. Its other choices (which desk card to take, the September animal, Go or
// Stop) are made where those questions arise.
#include "cards/Card.h"
#include "players/Player.h"
#include "table/GameDesk.h"

Card* GameDesk::getComputerOutCard() { return ruleOutCard(0); }

Card* GameDesk::ruleOutCard(int player) const {
    if (player < 0 || std::size_t(player) >= players.size()) return nullptr;
    const Player* p = players[std::size_t(player)];
    if (p->hand.empty()) return nullptr;
    // The rule answers with an index: the two bomb dummies share a code.
    int index = rules::classicCardIndex(handsAndDeskState(), player);
    return index >= 0 && std::size_t(index) < p->hand.size() ? p->hand[std::size_t(index)] : nullptr;
}
