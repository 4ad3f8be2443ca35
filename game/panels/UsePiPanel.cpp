#include "panels/UsePiPanel.h"


using namespace engine;

RefPtr<UsePiPanel> UsePiPanel::create() { return makeRef<UsePiPanel>(); }

namespace {

const char* usePiPicture(int language) {
    switch (language) {
    case 1: return "dhk_03_cn.png";
    case 2: return "dhk_03_cnt.png";
    case 3: return "dhk_03_jp.png";
    default: return "dhk_03.png";
    }
}

}  // namespace

bool UsePiPanel::init() {
    if (!Panel::init()) return false;
    int language = Application::getInstance()->getSettings()->getIntegerForKey("language", 0);

    picture = addPicture(usePiPicture(language));
    auto yes = makeButton("yes_btn_off.png", "yes_btn_on.png", Vec2(-150 * scale, -81 * scale),
                          [this](Ref* sender) { onBtnYes(sender); });
    auto no = makeButton("no_btn_off.png", "no_btn_on.png", Vec2(150 * scale, -81 * scale),
                         [this](Ref* sender) { onBtnNo(sender); });
    yesButton = yes.get();
    noButton = no.get();
    addMenu(yesButton, noButton);
    return true;
}

// The buttons answer from show to unshow only: one answer per question.
void UsePiPanel::show() {
    // Entry 0 is the menu registered in init, so init must have succeeded before show or unshow is
    // called.
    menus.at(0)->setEnabled(true);
    slideIn(picture->getContentSize().width * scale);
}

void UsePiPanel::unshow() {
    menus.at(0)->setEnabled(false);
    slideOut(picture->getContentSize().width * scale);
}

// The table's handler dismisses the panel.
void UsePiPanel::onBtnYes(Ref*) {
    if (answerYes) answerYes();
}

void UsePiPanel::onBtnNo(Ref*) {
    if (answerNo) answerNo();
}
