#include "ScriptedHuman.h"

#include "cards/Card.h"
#include "panels/SelOnePanel.h"
#include "players/Player.h"
#include "rules/GameState.h"
#include "strong/StrongSeat.h"
#include "table/GameDesk.h"

namespace sim {

Card* humanOutCard(GameDesk& desk) { return ui::scriptedHumanCard(&desk); }

std::optional<ui::Tap> scriptedTap(GameDesk& desk) { return ui::scriptedControl(&desk); }

SeatPlayer::SeatPlayer(HumanSeat seat, uint64_t seed) : seat_(seat) {
    if (seat == HumanSeat::Strong) strong_ = std::make_unique<strong::StrongSeat>(1, seed, Thinker::Mode::Slices);
}

SeatPlayer::~SeatPlayer() = default;

uint64_t SeatPlayer::fallbacks() const { return strong_ ? strong_->fallbacks() : 0; }

std::optional<ui::Tap> SeatPlayer::tap(GameDesk& desk) {
    if (seat_ == HumanSeat::Scripted || ui::helpShown(&desk)) return scriptedTap(desk);
    auto go = ui::goButton(&desk);
    auto stop = ui::stopButton(&desk);
    const bool classicGo = desk.players.at(rules::kComputer)->getCardPoints() <= 4;
    if (seat_ == HumanSeat::Classic) {
        if (go && stop) return ui::Tap{classicGo ? *go : *stop, classicGo ? "go" : "stop"};
        return scriptedTap(desk);
    }
    if (go && stop) {
        bool goOn = strong_->answer(rules::Question::GoStop, classicGo ? 1 : 0) == 1;
        return ui::Tap{goOn ? *go : *stop, goOn ? "go" : "stop"};
    }
    auto yes = ui::yesButton(&desk);
    auto no = ui::noButton(&desk);
    if (yes && no) {
        bool asJunk = strong_->answer(rules::Question::September, 1) == 1;
        return ui::Tap{asJunk ? *yes : *no, asJunk ? "yes" : "no"};
    }
    if (ui::choiceCard(&desk, 0)) {
        const bool forOut = desk.pendingQuestion == GameDesk::Question::OutChoice;
        SelOnePanel* panel = forOut ? desk.outChoicePanel : desk.openChoicePanel;
        if (panel && panel->leftCard && panel->rightCard) {
            rules::Question q = forOut ? rules::Question::OutChoice : rules::Question::OpenChoice;
            int which = strong_->answer(q, 0, rules::Code(panel->leftCard->id), rules::Code(panel->rightCard->id));
            if (auto p = ui::choiceCard(&desk, which)) return ui::Tap{*p, "choice card"};
        }
    }
    if (ui::handCard(&desk, 0)) {
        strong::Knowledge knowledge;
        knowledge.shown = desk.shownCards;
        strong_->asked(desk.rulesState(), knowledge);
        Player* human = desk.players.at(rules::kHuman);
        int fallback = int(human->hand.indexOf(desk.ruleOutCard(rules::kHuman)));
        int index = strong_->answer(rules::Question::Card, fallback);
        if (auto p = ui::handCard(&desk, index)) return ui::Tap{*p, "hand card"};
    }
    return scriptedTap(desk);
}

}  // namespace sim
