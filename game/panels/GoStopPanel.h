// The Go or Stop question.
#pragma once

#include <functional>

#include "panels/Panel.h"

class GoStopPanel : public Panel {
public:
    static engine::RefPtr<GoStopPanel> create();
    bool init() override;
    void show();
    void unshow();
    void onBtnGo(engine::Ref* sender);
    void onBtnStop(engine::Ref* sender);

    engine::Sprite* picture = nullptr;
    engine::MenuItemImage* goButton = nullptr;
    engine::MenuItemImage* stopButton = nullptr;
    // The answers, wired by the table; its handlers dismiss the panel.
    std::function<void()> answerGo, answerStop;
};
