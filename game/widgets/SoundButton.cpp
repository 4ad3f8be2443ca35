#include "widgets/SoundButton.h"

using namespace engine;

namespace {

const char* const kSoundKey = "is_sound_on";

}  // namespace

RefPtr<SoundButton> SoundButton::create() { return makeRef<SoundButton>(); }

bool SoundButton::init() {
    if (!Layer::init()) return false;
    float s = Director::getInstance()->getOpenGLView()->getFrameSize().width / 1242.0f;

    auto on = Sprite::create("sound_on.png");
    auto off = Sprite::create("sound_off.png");
    for (Sprite* picture : {on.get(), off.get()}) {
        picture->setScale(s);
        picture->setPosition(0, 0);
        addChild(picture);
    }
    onPicture = on.get();
    offPicture = off.get();

    soundOn = Application::getInstance()->getSettings()->getBoolForKey(kSoundKey, true);
    onPicture->setVisible(soundOn);
    offPicture->setVisible(!soundOn);

    touchListener = EventListenerTouchOneByOne::createFor(this, false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    return true;
}

bool SoundButton::onTouchBegan(Touch*, Event*) { return touchGate && touchGate->humanMayTouch(); }

void SoundButton::onTouchMoved(Touch*, Event*) {}

void SoundButton::onTouchEnded(Touch* touch, Event*) {
    if (!touchGate || !touchGate->humanMayTouch() || !containsTouchLocation(touch)) return;
    soundOn = !soundOn;
    onPicture->setVisible(soundOn);
    offPicture->setVisible(!soundOn);
    Application::getInstance()->getSettings()->setBoolForKey(kSoundKey, soundOn);
}

void SoundButton::onTouchCancelled(Touch*, Event*) {}

// Measured from the centre of the button's own area (the window-sized layer's anchor point).
bool SoundButton::containsTouchLocation(Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation()) - getAnchorPointInPoints();
    return rect().containsPoint(local);
}

// Centred on the pictures, twice their size at the height-based scale H / 2208.
Rect SoundButton::rect() const {
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    float d = frame.height / 2208.0f;
    Texture2D* picture = Director::getInstance()->getTextureCache()->addImage("sound_on.png");
    float tw = float(picture->getPixelsWide()), th = float(picture->getPixelsHigh());
    // The shift by half a frame matches the anchor subtracted in containsTouchLocation, so the box
    // surrounds the pictures at (0, 0). At d = 1 a 100 × 80 picture gives a 200 × 160 box.
    return Rect(-tw * d - frame.width / 2, -th * d - frame.height / 2, 2 * tw * d, 2 * th * d);
}
