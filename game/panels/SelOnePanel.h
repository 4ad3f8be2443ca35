// The choice of one of two desk cards of the same month, for the played card (forOutCard) or the
// flipped card.
#pragma once

#include "panels/Panel.h"

class Card;

class SelOnePanel : public Panel {
public:
    static engine::RefPtr<SelOnePanel> create();
    bool init() override;
    void show();
    void unshow();
    void cardClick(Card* card);

    Card* leftCard = nullptr;
    Card* rightCard = nullptr;
    engine::Sprite* picture = nullptr;
    bool forOutCard = false;
    // True from show until the first accepted tap or unshow: one choice per showing, so a second tap
    // while the panel slides away is not taken as a second choice.
    bool awaitingChoice = false;
};
