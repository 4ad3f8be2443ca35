/*
 * Builds an integer as a row of sprites cut from one texture. Creation and every new value end in
 * drawNum, which throws away the old sprites and makes new ones from number, cellCount, scale and
 * imageName, so initWithImage must set these four before its first draw. The fields are public,
 * and changing one shows nothing until drawNum runs again.
 */
#include "widgets/Number.h"

#include <cstdlib>

using namespace engine;

namespace {

// The minus of our own for sheets without a minus cell.
const char* const kMinusPicture = "num_minus.png";

}  // namespace

RefPtr<Number> Number::create(const std::string& imageName, int cellCount) {
    RefPtr<Number> number(new Number());
    if (!number->initWithImage(imageName, cellCount)) return {};
    return number;
}

bool Number::initWithImage(const std::string& name, int cells) {
    if (!LayerRGBA::init()) return false;
    scale = Director::getInstance()->getOpenGLView()->getFrameSize().width / 1242.0f;
    imageName = String::create(name);
    number = 0;
    // A count of zero or less becomes 10, so cellCount is never a zero divisor here.
    cellCount = cells > 0 ? cells : 10;
    drawNum();
    setCascadeOpacityEnabled(true);
    return true;
}

void Number::setNumber(int value) {
    number = value;
    drawNum();
}

// One unscaled cell in texture pixels, not the width of the whole number.
Size Number::getNumberSize() const {
    Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage(imageName->value);
    return Size(float(sheet->getPixelsWide()) / float(cellCount), float(sheet->getPixelsHigh()));
}

void Number::drawNum() {
    for (Sprite* sprite : digits) removeChild(sprite, true);
    digits.clear();

    // The sheet is looked up once for the size and every digit.
    Texture2D* sheetTexture = Director::getInstance()->getTextureCache()->addImage(imageName->value);
    const Size cell(float(sheetTexture->getPixelsWide()) / float(cellCount), float(sheetTexture->getPixelsHigh()));
    const float cw = cell.width, ch = cell.height;
    // Widened first, because the magnitude of the lowest int does not fit in an int.
    long long magnitude = std::llabs(static_cast<long long>(number));
    // Starts at 1 so that zero still draws one digit.
    int n = 1;
    for (long long v = magnitude; v >= 10; v /= 10) ++n;

    const bool negative = number < 0;
    const bool sign = negative || (cellCount == 12 && number > 0);
    const float x0 = float(int(cw / 2 * scale));

    auto addSprite = [&](RefPtr<Sprite> sprite, float x) {
        sprite->setScale(scale);
        sprite->setPosition(x, 0);
        addChild(sprite);
        digits.pushBack(sprite.get());
    };
    auto cellSprite = [&](int index) { return Sprite::createWithTexture(sheetTexture, Rect(float(index) * cw, 0, cw, ch)); };

    if (sign) {
        if (cellCount == 11 || cellCount == 12) {
            // Cell 10 is the minus on an 11-cell sheet but the positive sign on a 12-cell one,
            // whose minus is cell 11.
            addSprite(cellSprite(negative ? cellCount - 1 : 10), x0);
        } else {
            // No minus cell on this sheet: a leading 0 would misread the total, so draw our own minus.
            addSprite(ownMinus(cw, ch), x0);
        }
    }

    // Digits advance by 95% of a cell: 100 pixels wide at scale 1 gives steps of 95.
    const float step = (cw - cw / 20) * scale;
    const int shift = sign ? 1 : 0;
    // For 307 the divisor starts at 100 and the loop draws 3, 0, 7.
    long long divisor = 1;
    for (int k = 1; k < n; ++k) divisor *= 10;
    long long v = magnitude;
    for (int k = 0; k < n; ++k) {
        int d = int(v / divisor);
        v %= divisor;
        divisor /= 10;
        addSprite(cellSprite(d), x0 + float(k + shift) * step);
    }
}

RefPtr<Sprite> Number::ownMinus(float cw, float ch) const {
    Texture2D* picture = Director::getInstance()->getTextureCache()->addImage(kMinusPicture);
    if (picture->isValid()) return Sprite::create(kMinusPicture);
    // No picture: a bar across the middle of an empty cell-sized sprite, in the gold of the digits.
    auto holder = Sprite::create();
    // Left unscaled, since addSprite applies the scale.
    holder->setContentSize(Size(cw, ch));
    auto bar = LayerColor::create(Color4B(240, 176, 48, 255), cw * 0.6f, ch * 0.12f);
    bar->setPosition(cw * 0.2f, ch * 0.44f);
    holder->addChild(bar);
    holder->setCascadeOpacityEnabled(true);
    return holder;
}
