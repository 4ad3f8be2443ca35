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
    // Pushed together with the menu so that both lists keep the same length; the touch methods use
    // one index for both.
    menuTouched.pushBack(Bool::create(false));
}

Sprite* Panel::addPicture(const std::string& file, Vec2 at) {
    auto pic = Sprite::create(file);
    pic->setScale(scale);
    pic->setPosition(at);
    content->addChild(pic);
    return pic.get();
}

RefPtr<MenuItemImage> Panel::makeButton(const std::string& off, const std::string& on, Vec2 at,
                                        MenuItem::Callback onTap) const {
    auto button = MenuItemImage::create(off, on, std::move(onTap));
    button->setScale(scale);
    button->setPosition(at);
    button->setCascadeOpacityEnabled(true);
    return button;
}

Menu* Panel::addMenu(MenuItemImage* first, MenuItemImage* second, Vec2 at) {
    auto menu = Menu::create(first, second);
    menu->setPosition(at);
    menu->setCascadeOpacityEnabled(true);
    content->addChild(menu);
    registerMenu(menu.get());
    return menu.get();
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

// A cancelled touch changes nothing: the flags stay until the next touch begins and overwrites them.
void Panel::onTouchCancelled(Touch*, Event*) {}

void Panel::show() {
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    touchListener->setSwallowTouches(true);
    content->stopAllActions();
    // Starts one frame height below the screen, so an interrupted unshow does not leave the
    // content part-way up.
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
    // With scale 1, a frame 1242 wide and a picture 600 wide, the centre goes from 1552 to 932,
    // which puts the picture's right edge at 1232.
    content->setPosition(w + pictureWidth / 2 + 10 * scale, 600 * scale);
    content->runAction(Spawn::create(MoveTo::create(0.35f, Vec2(w - pictureWidth / 2 - 10 * scale, 600 * scale)),
                                     FadeIn::create(0.35f)));
}

void Panel::slideOut(float pictureWidth) {
    float w = Director::getInstance()->getOpenGLView()->getFrameSize().width;
    // Position and opacity are not reset here, so a slide-in that is cut short turns back from
    // where it stands.
    content->stopAllActions();
    content->runAction(Spawn::create(FadeOut::create(0.35f),
                                     MoveTo::create(0.35f, Vec2(w + pictureWidth / 2 + 10 * scale, 600 * scale))));
}
