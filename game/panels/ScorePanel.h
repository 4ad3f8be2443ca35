// The result of a deal: won or lost, and the payment line by line, with play-again and close buttons.
#pragma once

#include <functional>
#include <string>

#include "panels/Panel.h"
#include "rules/GameState.h"

// The table's side of the panel, wired when the table builds its screen.
struct ScoreAnswers {
    // The payment of the last deal with its whole breakdown, read at every show; false when there is
    // none to show.
    std::function<bool(rules::Payment&)> sheet;
    // The play-again button: whether a deal is over (the button counts only then), and the next deal,
    // started 0.22 s after the tap by an action on the panel.
    std::function<bool()> dealOver;
    std::function<void()> playAgain;
    // Either button dismissed the panel (after play again's check; the advertisements go), then the
    // close button's own part (the table's own again button comes up).
    std::function<void()> dismissed;
    std::function<void()> closed;
};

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
    ScoreAnswers answers;
};
