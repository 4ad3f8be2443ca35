// The result of a deal: won or lost, and the payment line by line, with play-again and close buttons.
#pragma once

#include <string>

#include "panels/Panel.h"

class ScorePanel : public Panel {
public:
    static engine::RefPtr<ScorePanel> create();
    bool init() override;
    void show();
    void unshow();
    void addText(const std::string& title, const std::string& value);
    void onBtnAgain(engine::Ref* sender);
    void onBtnClose(engine::Ref* sender);

    int lineCount = 1;
    engine::Sprite* winPicture = nullptr;
    engine::Sprite* losePicture = nullptr;
    engine::Sprite* picture = nullptr;
    engine::RefList<engine::Label> labels;
    engine::MenuItemImage* playAgainButton = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    engine::Menu* menu = nullptr;
};
