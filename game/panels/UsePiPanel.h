// The September-animal question: count the sake cup as double junk (yes) or as an animal (no).
#pragma once

#include <functional>

#include "panels/Panel.h"

class UsePiPanel : public Panel {
public:
    static engine::RefPtr<UsePiPanel> create();
    bool init() override;
    void show();
    void unshow();
    void onBtnYes(engine::Ref* sender);
    void onBtnNo(engine::Ref* sender);

    engine::Sprite* picture = nullptr;
    engine::MenuItemImage* yesButton = nullptr;
    engine::MenuItemImage* noButton = nullptr;
    // The answers, wired by the table; its handlers dismiss the panel.
    std::function<void()> answerYes, answerNo;
};
