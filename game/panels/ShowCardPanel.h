// Shows for a moment the three cards of a shake or the four cards of one month in a hand.
#pragma once

#include <array>

#include "panels/Panel.h"

class Card;

class ShowCardPanel : public Panel {
public:
    static engine::RefPtr<ShowCardPanel> create();
    bool init() override;
    void show();
    void setMode(int mode);

    std::array<Card*, 4> revealedCards{};
    engine::Sprite* picture = nullptr;
};
