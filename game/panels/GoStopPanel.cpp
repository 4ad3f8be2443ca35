#include "panels/GoStopPanel.h"


using namespace engine;

RefPtr<GoStopPanel> GoStopPanel::create() { return makeRef<GoStopPanel>(); }

bool GoStopPanel::init() {
    if (!Panel::init()) return false;

    auto pic = Sprite::create("gostop.png");
    pic->setScale(scale);
    pic->setPosition(0, 0);
    content->addChild(pic);
    picture = pic.get();

    auto go = MenuItemImage::create("btn_go_off.png", "btn_go_on.png", [this](Ref* sender) { onBtnGo(sender); });
    go->setScale(scale);
    go->setPosition(-150 * scale, -75 * scale);
    go->setCascadeOpacityEnabled(true);
    auto stop =
        MenuItemImage::create("btn_stop_off.png", "btn_stop_on.png", [this](Ref* sender) { onBtnStop(sender); });
    stop->setScale(scale);
    stop->setPosition(150 * scale, -75 * scale);
    stop->setCascadeOpacityEnabled(true);
    goButton = go.get();
    stopButton = stop.get();

    auto menu = Menu::create(goButton, stopButton);
    menu->setPosition(0, 0);
    menu->setCascadeOpacityEnabled(true);
    content->addChild(menu);
    registerMenu(menu.get());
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
