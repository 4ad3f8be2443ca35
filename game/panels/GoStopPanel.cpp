#include "panels/GoStopPanel.h"


using namespace engine;

RefPtr<GoStopPanel> GoStopPanel::create() { return makeRef<GoStopPanel>(); }

bool GoStopPanel::init() {
    if (!Panel::init()) return false;

    picture = addPicture("gostop.png");
    auto go = makeButton("btn_go_off.png", "btn_go_on.png", Vec2(-150 * scale, -75 * scale),
                         [this](Ref* sender) { onBtnGo(sender); });
    auto stop = makeButton("btn_stop_off.png", "btn_stop_on.png", Vec2(150 * scale, -75 * scale),
                           [this](Ref* sender) { onBtnStop(sender); });
    goButton = go.get();
    stopButton = stop.get();
    addMenu(goButton, stopButton);
    return true;
}

// The buttons answer from show to unshow only: a second tap while the panel slides away would
// otherwise answer the question twice.
void GoStopPanel::show() {
    menus.at(0)->setEnabled(true);
    slideIn(picture->getContentSize().width * scale);
}

void GoStopPanel::unshow() {
    menus.at(0)->setEnabled(false);
    slideOut(picture->getContentSize().width * scale);
}

// The table's handler dismisses the panel.
void GoStopPanel::onBtnGo(Ref*) {
    if (answerGo) answerGo();
}

void GoStopPanel::onBtnStop(Ref*) {
    if (answerStop) answerStop();
}
