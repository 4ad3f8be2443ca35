#include "panels/ShowCardPanel.h"

#include "cards/Card.h"

using namespace engine;

RefPtr<ShowCardPanel> ShowCardPanel::create() { return makeRef<ShowCardPanel>(); }

bool ShowCardPanel::init() {
    if (!Panel::init()) return false;
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    content->setPosition(frame.width / 2, frame.height / 2);

    picture = addPicture("show_card.png");

    // Shown cards only: no owner and no choice panel, so taps on them do nothing.
    const float startX[4] = {-200, 0, 200, 0};
    for (std::size_t i = 0; i < revealedCards.size(); ++i) {
        auto card = Card::create();
        if (!card) return false;
        card->setTouchEnabled(false);
        card->setCascadeOpacityEnabled(true);
        card->setPosition(startX[i] * scale, 0);
        content->addChild(card);
        revealedCards[i] = card.get();
    }
    return true;
}

void ShowCardPanel::setMode(int mode) {
    if (mode == 3) {
        const float x[3] = {-200, 0, 200};
        for (int i = 0; i < 3; ++i) revealedCards[i]->setPosition(x[i] * scale, 0);
        revealedCards[3]->setVisible(false);
    } else if (mode == 4) {
        const float x[4] = {-177, -59, 59, 177};
        for (int i = 0; i < 4; ++i) revealedCards[i]->setPosition(x[i] * scale, 0);
        revealedCards[3]->setVisible(true);
    }
}

// 0.35 s in, 1.5 s held, 0.35 s out; afterwards the panel stays visible with transparent content.
// A new show cuts a display still running short, so the second one gets its full time.
void ShowCardPanel::show() {
    setVisible(true);
    content->stopAllActions();
    content->runAction(Sequence::create(FadeIn::create(0.35f), DelayTime::create(1.5f), FadeOut::create(0.35f)));
}
