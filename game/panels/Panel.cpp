#include "panels/Panel.h"

using namespace engine;

Panel::~Panel() {
    // The flags and menus go before the layer itself.
    menuTouched.clear();
    menus.clear();
}

bool Panel::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 0))) return false;

    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    scale = frame.width / 1242.0f;

    auto layer = LayerRGBA::create();
    if (!layer) return false;
    content = layer.get();
    content->setCascadeOpacityEnabled(true);
    addChild(content);

    setVisible(false);

    // Claims every touch and hands it to the menus by hand; whether the table underneath still gets
    // it is decided by swallowing alone (off unless a panel that blocks the table is up).
    touchListener = EventListenerTouchOneByOne::createFor(this, false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    return true;
}

void Panel::registerMenu(Menu* menu) {
    menus.pushBack(menu);
    menuTouched.pushBack(Bool::create(false));
}

bool Panel::onTouchBegan(Touch* touch, Event* event) {
    for (std::size_t i = 0; i < menus.size(); ++i) {
        Menu* menu = menus.at(i);
        if (menu) menuTouched.at(i)->value = menu->onTouchBegan(touch, event);
    }
    return true;
}

void Panel::onTouchMoved(Touch* touch, Event* event) {
    for (std::size_t i = 0; i < menus.size(); ++i)
        if (menuTouched.at(i)->value && menus.at(i)) menus.at(i)->onTouchMoved(touch, event);
}

void Panel::onTouchEnded(Touch* touch, Event* event) {
    for (std::size_t i = 0; i < menus.size(); ++i) {
        if (!menuTouched.at(i)->value) continue;
        if (menus.at(i)) menus.at(i)->onTouchEnded(touch, event);
        menuTouched.at(i)->value = false;
    }
}

// No cancel call-back is installed: the flags stay until the next touch begins and overwrites them.
void Panel::onTouchCancelled(Touch*, Event*) {}

void Panel::show() {
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    touchListener->setSwallowTouches(true);
    content->stopAllActions();
    content->setPosition(0, -frame.height);
    setVisible(true);
    content->runAction(MoveTo::create(0.2f, Vec2(0, 0)));
}

void Panel::unshow() {
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    touchListener->setSwallowTouches(false);
    content->stopAllActions();
    content->runAction(MoveTo::create(0.2f, Vec2(0, -frame.height)));
}

void Panel::slideIn(float pictureWidth) {
    float w = Director::getInstance()->getOpenGLView()->getFrameSize().width;
    setVisible(true);
    content->stopAllActions();
    content->setOpacity(0);
    content->setPosition(w + pictureWidth / 2 + 10 * scale, 600 * scale);
    content->runAction(Spawn::create(MoveTo::create(0.35f, Vec2(w - pictureWidth / 2 - 10 * scale, 600 * scale)),
                                     FadeIn::create(0.35f)));
}

void Panel::slideOut(float pictureWidth) {
    float w = Director::getInstance()->getOpenGLView()->getFrameSize().width;
    content->stopAllActions();
    content->runAction(Spawn::create(FadeOut::create(0.35f),
                                     MoveTo::create(0.35f, Vec2(w + pictureWidth / 2 + 10 * scale, 600 * scale))));
}
