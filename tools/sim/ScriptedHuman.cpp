#include "ScriptedHuman.h"

#include "cards/Card.h"
#include "panels/SelOnePanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"
#include "ui/Controls.h"

namespace sim {

Card* humanOutCard(GameDesk& desk) { return ui::scriptedHumanCard(&desk); }

namespace {

// The panel's left display card, which carries the candidate that came to the desk first. Without a
// panel (or its cards), the desk card itself stands in: the table matches by identity.
Card* leftChoice(SelOnePanel* panel, GameDesk& desk, Card* self) {
    if (panel && panel->leftCard) return panel->leftCard;
    int month = self ? self->getMonth() : 0;
    for (Card* c : desk.deskCards)
        if (c != self && c->getMonth() == month) return c;
    return nullptr;
}

}  // namespace

bool answerQuestion(GameDesk& desk) {
    switch (desk.pendingQuestion) {
    case GameDesk::Question::OutChoice:
        desk.chosenOutTarget = leftChoice(desk.outChoicePanel, desk, desk.playedCard);
        desk.afterSelOutCard();
        return true;
    case GameDesk::Question::OpenChoice:
        desk.chosenOpenTarget = leftChoice(desk.openChoicePanel, desk, desk.openCard);
        desk.afterSelOpenCard();
        return true;
    case GameDesk::Question::September:
        desk.onYes();
        return true;
    case GameDesk::Question::GoStop:
        if (desk.players[0]->getCardPoints() < 5 && desk.players[1]->goCount < 3) desk.onGo();
        else desk.onStop();
        return true;
    case GameDesk::Question::None:
        break;
    }
    return false;
}

}  // namespace sim
