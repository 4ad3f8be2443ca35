// The choice of one of two desk cards of the same month, for the played card (forOutCard) or the
// flipped card.
#pragma once

#include <functional>

#include "cards/Card.h"
#include "panels/Panel.h"

class SelOnePanel : public Panel, public CardTapTarget {
public:
    static engine::RefPtr<SelOnePanel> create();
    bool init() override;
    void show();
    void unshow();
    void cardClick(Card* card) override;
    // The gate of the candidates' touches (the table's), handed on to both cards.
    void setTouchGate(TouchGate* gate);

    Card* leftCard = nullptr;
    Card* rightCard = nullptr;
    engine::Sprite* picture = nullptr;
    bool forOutCard = false;
    // True from show until the first accepted tap or unshow: one choice per showing, so a second tap
    // while the panel slides away is not taken as a second choice.
    bool awaitingChoice = false;
    // The choice, wired by the table: the candidate widget tapped (it carries the identity of one of
    // the two desk cards) and whether the choice is for the played card.
    std::function<void(bool forOut, Card* candidate)> answer;
};
