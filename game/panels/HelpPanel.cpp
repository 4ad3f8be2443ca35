#include "panels/HelpPanel.h"


#include "cards/Card.h"
#include "panels/MyScrollView.h"

using namespace engine;

namespace {

Size frameSize() { return Director::getInstance()->getOpenGLView()->getFrameSize(); }

// A white, top-anchored text label wrapped at wrapWidth with unlimited height.
RefPtr<Label> makeLabel(const std::string& text, const std::string& font, float fontSize, float wrapWidth,
                        TextHAlignment align, Vec2 anchor) {
    auto label = Label::createWithSystemFont(text, font, fontSize, Size(wrapWidth, 0), align, TextVAlignment::TOP);
    if (!label) return {};
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->setAnchorPoint(anchor);
    return label;
}

float heightOf(const Label* label) { return label ? label->getContentSize().height : 0.0f; }

}  // namespace

RefPtr<HelpPanel> HelpPanel::create() { return makeRef<HelpPanel>(); }

bool HelpPanel::init() {
    if (!Panel::init()) return false;
    Size frame = frameSize();
    const float W = frame.width, H = frame.height;

    // The background picture, cut to the screen's shape and scaled to cover it exactly: the full width
    // of the picture on a wide screen, its full height on a tall one. The ratio is compared in double
    // precision: a screen of exactly the picture's shape (1242 × 2048) counts as wide.
    auto background = Sprite::create("background.png");
    Texture2D* texture = background->getTexture();
    const float tw = texture ? float(texture->getPixelsWide()) : 0.0f;
    const float th = texture ? float(texture->getPixelsHigh()) : 0.0f;
    float k;
    if (double(W / H) > 0.6064453) {
        k = W / 1242.0f;
        background->setTextureRect(Rect(0, th / 2 - H / (2 * k), tw, H / k));
    } else {
        k = H / 2048.0f;
        background->setTextureRect(Rect(tw / 2 - W / (2 * k), 0, W / k, th));
    }
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setScale(k);
    background->setPosition(W / 2, H / 2);
    content->addChild(background);

    // The frame, stretched over the whole screen.
    auto frameSprite = Sprite::create("help_frame.png");
    frameSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    frameSprite->setScale(W / 1152.0f, H / 2048.0f);
    frameSprite->setPosition(W / 2, H / 2);

    curY = 0;

    // The close button, alone in its menu (which stays at the screen centre), near the right end of the
    // scroll view's top edge.
    auto button = MenuItemImage::create("btn_close.png", "btn_close.png", [this](Ref* sender) { btnCloseClicked(sender); });
    button->setScale(scale);
    button->setPosition(580 * scale, float(getScrollHeight() / 2) - 20 * scale);
    auto menu = Menu::create(button.get());
    closeButton = button.get();
    closeMenu = menu.get();
    registerMenu(menu.get());

    // The page: a vertical scroll view centred on the screen.
    scrollView = MyScrollView::create(Size(float(getScrollWidth()), float(getScrollHeight())));
    if (!scrollView) return false;
    scrollView->setDelegate(this);
    scrollView->setDirection(ScrollView::Direction::VERTICAL);
    // A notch of a mouse wheel or a press of an arrow key at a desk: 60 design pixels.
    scrollView->setLineStep(60 * scale);
    scrollView->setPosition(W / 2 - float(getScrollWidth() / 2), H / 2 - float(getScrollHeight() / 2));
    scrollView->setContentSize(Size(float(getScrollWidth()), 0));
    // A turn of the wheel beside the page (over its frame, its close button) scrolls it too while the help
    // is up: the panel is asked after the page, which takes the turns over itself.
    touchListener->onMouseScroll = [this](Vec2, float notches) {
        if (!touchListener->isSwallowTouches() || !scrollView->isVisibleInTree()) return false;
        scrollView->scrollByLines(notches);
        return true;
    };

    content->addChild(frameSprite);
    content->addChild(scrollView.get());
    content->addChild(menu.get());

    scrollView->setVisible(false);
    loadHelp();
    return true;
}

int HelpPanel::getScrollWidth() const { return int(1207.5 * double(scale)); }

int HelpPanel::getScrollHeight() const { return int(frameSize().height - 48 * scale); }

void HelpPanel::show() {
    ++openCount;
    appear();
    Panel::show();
}

void HelpPanel::unshow() {
    Panel::unshow();
    // Hidden once the page has slid away, unless the help has been opened again in the meantime.
    const int opened = openCount;
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this, opened] {
        if (openCount == opened) disappear();
    })));
}

void HelpPanel::appear() {
    setVisible(true);
    scrollView->setVisible(true);
}

void HelpPanel::disappear() {
    setVisible(false);
    scrollView->setVisible(false);
}

void HelpPanel::btnCloseClicked(Ref*) { unshow(); }

void HelpPanel::loadHelp() {
    auto* settings = Application::getInstance()->getSettings();
    switch (settings ? settings->getIntegerForKey("language", 0) : 0) {
    case 1: loadCnHelp(); break;
    case 2: loadCntHelp(); break;
    case 3: loadJpHelp(); break;
    default: loadEnHelp(); break;
    }
}

// --- page layout: items are added from the bottom of the page upwards ----------------------------

void HelpPanel::refit() {
    const float width = float(getScrollWidth()), height = float(getScrollHeight());
    if (curY > height) {
        scrollView->setContentSize(Size(width, curY));
        scrollView->setContentOffset(Vec2(0, height - curY), false);
    } else {
        scrollView->setContentSize(Size(width, height));
    }
}

// A text item above everything built so far: curY grows by its height plus the gap, and the label's
// anchor goes to (offset.x, curY). No refit.
void HelpPanel::stackText(const std::string& text, float size, const std::string& font, Vec2 offset,
                          TextHAlignment align, Vec2 anchor) {
    auto label = makeLabel(text, font, size * scale, float(getScrollWidth()) - offset.x, align, anchor);
    curY += heightOf(label.get()) + offset.y;
    if (label) {
        label->setPosition(offset.x, curY);
        scrollView->getContainer()->addChild(label.get());
    }
}

void HelpPanel::addText(const std::string& text, float size, const std::string& font, Vec2 offset) {
    stackText(text, size, font, offset, TextHAlignment::LEFT, Vec2(0, 1));
    refit();
}

void HelpPanel::addTitle(const std::string& text, float size, const std::string& font, Vec2 offset) {
    drawGradientRect();
    addText(text, size, font, offset);
}

void HelpPanel::drawGradientRect() {
    auto band = LayerGradient::create(Color4B(255, 0, 0, 163), Color4B(255, 0, 0, 0), Vec2(1, 0));
    if (!band) return;
    band->setContentSize(Size(float(getScrollWidth()), 80 * scale));
    band->setPosition(0, curY + 50 * scale);
    scrollView->getContainer()->addChild(band.get());
}

void HelpPanel::addTextCenter(const std::string& text, float size, const std::string& font, Vec2 offset) {
    stackText(text, size, font, offset, TextHAlignment::CENTER, Vec2(0.5f, 1));
    refit();
}

void HelpPanel::addTextWithMark(const std::string& mark, const std::string& text, float size,
                                const std::string& font, Vec2 offset) {
    stackText(text, size, font, offset, TextHAlignment::LEFT, Vec2(0, 1));
    // The mark ends 10·s left of the text, on its first line.
    auto markLabel = makeLabel(mark, "Arial", size * scale, offset.x, TextHAlignment::RIGHT, Vec2(1, 1));
    if (markLabel) {
        markLabel->setPosition(offset.x - 10 * scale, curY);
        scrollView->getContainer()->addChild(markLabel.get());
    }
    refit();
}

void HelpPanel::addTextAtLine(const std::string& text, float size, const std::string& font, Vec2 pos) {
    auto label = makeLabel(text, font, size * scale, float(getScrollWidth()) - pos.x, TextHAlignment::LEFT,
                           Vec2(0, 1));
    if (!label) return;
    label->setPosition(pos);
    scrollView->getContainer()->addChild(label.get());
}

void HelpPanel::addLine(float gap) {
    curY += gap;
    refit();
}

void HelpPanel::addCard(int id, Vec2 pos) {
    auto card = Card::create();
    if (!card) return;
    card->id = id;
    card->faceDown = false;
    card->small = false;
    card->setTouchEnabled(false);  // a picture on the page: taps on it do nothing
    card->update();
    card->setPosition(pos);
    scrollView->getContainer()->addChild(card.get());
}
