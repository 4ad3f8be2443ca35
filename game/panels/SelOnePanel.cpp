#include "panels/SelOnePanel.h"


using namespace engine;

RefPtr<SelOnePanel> SelOnePanel::create() { return makeRef<SelOnePanel>(); }

namespace {

const char* selOnePicture(int language) {
    switch (language) {
    case 1: return "sel_one_cn.png";
    case 2: return "sel_one_cnt.png";
    default: return "sel_one.png";  // Japanese has no picture of its own
    }
}

}  // namespace

bool SelOnePanel::init() {
    if (!Panel::init()) return false;
    int language = Application::getInstance()->getSettings()->getIntegerForKey("language", 0);

    picture = addPicture(selOnePicture(language));

    // The two candidates, at the card widget's own size; a tap on either comes back to cardClick.
    auto makeCard = [this](float x) -> Card* {
        auto card = Card::create();
        if (!card) return nullptr;
        card->setPosition(x * scale, -37 * scale);
        card->setCascadeOpacityEnabled(true);
        card->choicePanel = this;
        content->addChild(card);
        return card.get();
    };
    leftCard = makeCard(-150);
    rightCard = makeCard(150);
    return leftCard && rightCard;
}

void SelOnePanel::setTouchGate(TouchGate* gate) {
    if (leftCard) leftCard->touchGate = gate;
    if (rightCard) rightCard->touchGate = gate;
}

void SelOnePanel::show() {
    awaitingChoice = true;
    slideIn(picture->getContentSize().width * scale);
}

void SelOnePanel::unshow() {
    awaitingChoice = false;
    slideOut(picture->getContentSize().width * scale);
}

void SelOnePanel::cardClick(Card* card) {
    if (!isVisible() || !awaitingChoice) return;
    if (!answer) return;
    awaitingChoice = false;
    // The widget handed back carries the identity of one candidate; the table finds the desk card by it.
    answer(forOutCard, card);
    unshow();
}
