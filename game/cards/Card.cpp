// The card: the picture (sheet cells, flip, arrow, shrink, raise, fade), then the touch handling. The
// identity and classification tests are inline in Card.h.
#include "cards/Card.h"

#include <algorithm>


using namespace engine;

namespace {

constexpr float kSmallFactor = 0.7372881f;  // 87 / 118: the computer's hand cards
constexpr float kCardW = 118, kCardH = 182;
constexpr float kArrowFrameTime = 0.35f;

constexpr int kDoubleBonus = 0xD0, kTripleBonus = 0xE0, kBombDummy = 0xF0;

const char* const kSheetFile = "card_s.png";
const char* const kShadowFile = "shadow.png";
const char* const kArrowFile = "arrow.png";

float frameWidth() {
    Director* director = Director::getInstance();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    return view ? view->getFrameSize().width : 1242.f;
}

}  // namespace

RefPtr<Card> Card::create() { return makeRef<Card>(); }

Card::~Card() = default;

// ------------------------------------------------------------------------------------------------
// Identity

void Card::reset() {
    setArrowType(0);
    asSkin = false;
    faceDown = false;
    small = false;
}

// ------------------------------------------------------------------------------------------------
// Picture

// Sheet of 8 × 7 cells: two months per row, four cards each; the last row holds the bonus cards, the
// back and the bomb dummy. (-1, -1) for a code that has no cell.
Vec2 Card::sheetCell(int code, bool down) {
    if (down) return Vec2(2, 6);
    switch (code) {
    case kDoubleBonus: return Vec2(0, 6);
    case kTripleBonus: return Vec2(1, 6);
    case kBombDummy: return Vec2(3, 6);
    default: break;
    }
    int month = code >> 4, number = code & 0xF;
    if (month == 0) return Vec2(3, 6);  // month 0 is the bomb dummy's
    if (month < 1 || month > 12 || number < 1 || number > 4) return Vec2(-1, -1);
    return Vec2(float(((month - 1) % 2) * 4 + number - 1), float((month - 1) / 2));
}

bool Card::init() {
    if (!Layer::init() || !Director::getInstance()) return false;
    scale = frameWidth() / 1242.f;

    auto face = Sprite::create();
    faceSprite = face.get();
    faceSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    faceSprite->setPosition(0, 0);

    auto shadow = Sprite::create(kShadowFile);
    shadowSprite = shadow.get();
    shadowSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    shadowSprite->setPosition(0, 0);
    shadowSprite->setScale(scale);
    shadowSprite->setVisible(false);

    Texture2D* arrowTexture = Director::getInstance()->getTextureCache()->addImage(kArrowFile);
    int cw = arrowTexture->getPixelsWide() / 4;
    int ch = arrowTexture->getPixelsHigh() / 3;
    auto arrow = Sprite::createWithTexture(arrowTexture, Rect(0, 0, float(cw), float(ch)));
    arrowSprite = arrow.get();
    arrowSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    arrowSprite->setVisible(false);
    arrowSprite->setScale(scale);
    // The arrow's top-left corner on the card's top-left corner.
    arrowSprite->setPosition(-kCardW / 2 * scale + float(cw) * scale / 2, kCardH / 2 * scale - float(ch) * scale / 2);
    for (int row = 0; row < 3; ++row) {
        arrowFrames[row].clear();
        for (int col = 0; col < 4; ++col)
            arrowFrames[row].pushBack(SpriteFrame::createWithTexture(
                arrowTexture, Rect(float(col * cw), float(row * ch), float(std::max(0, cw - 1)),
                                   float(std::max(0, ch - 1)))));
    }

    addChild(shadowSprite);
    addChild(faceSprite);
    addChild(arrowSprite);

    touchListener = EventListenerTouchOneByOne::createFor(this, false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);

    owner = nullptr;
    choicePanel = nullptr;
    reset();
    return true;
}

Texture2D* Card::sheetTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!sheetPicture || cache->serial() != sheetCacheSerial) {
        sheetPicture = cache->addImage(kSheetFile);
        sheetCacheSerial = cache->serial();
    }
    return sheetPicture;
}

// Shows the cell of (code, faceDown) on the face; a code without a cell keeps the cell shown before.
void Card::update() {
    Texture2D* sheet = sheetTexture();
    Vec2 cell = sheetCell(id, faceDown);
    if (cell.x >= 0) {
        float cw = float(sheet->getPixelsWide() / 8), ch = float(sheet->getPixelsHigh() / 7);
        faceCellRect = Rect(cell.x * cw, cell.y * ch, cw, ch);
    }
    faceSprite->setTexture(sheet);
    faceSprite->setTextureRect(faceCellRect);
    faceSprite->setPosition(0, 0);
    faceSprite->setScale(small ? kSmallFactor * scale : scale);
}

void Card::showCard() {
    faceDown = false;
    Vec2 pos = faceSprite->getPosition();
    bool wasSmall = small;
    small = true;
    update();
    small = wasSmall;
    faceSprite->setPosition(pos);
}

// The stock flip: the face turns edge-on, the picture is swapped, it turns back; the shadow turns with
// it while sliding to the lower right, then goes away.
void Card::turn() {
    auto firstHalf = [] { return OrbitCamera::create(0.15f, 1, 0, 0, 90, 0, 0); };
    auto secondHalf = [] { return OrbitCamera::create(0.15f, 1, 0, -90, 90, 0, 0); };
    faceSprite->runAction(Sequence::create(firstHalf(), CallFunc::create([this] { onTurnHalf(); }), secondHalf(),
                                           CallFunc::create([this] { onTurnFinish(); })));
    shadowSprite->setVisible(true);
    // The reset waits for both the turn and the slide, so the shadow always ends back under the card.
    shadowSprite->runAction(Sequence::create(
        Spawn::create(Sequence::create(firstHalf(), secondHalf()), MoveBy::create(0.3f, Vec2(20 * scale, -30 * scale))),
        CallFunc::create([this] { clickUpFinish(); })));
}

void Card::onTurnHalf() {
    faceDown = false;
    update();
}

void Card::onTurnFinish() { faceSprite->setPosition(0, 0); }

void Card::setArrowType(int type) {
    if (type < 1 || type > 3) {
        arrowType = 0;
        update();
        arrowSprite->stopAllActions();
        arrowSprite->setVisible(false);
        return;
    }
    arrowType = type;
    arrowSprite->setVisible(true);
    arrowSprite->stopAllActions();
    // An animation is never changed once made, so each hint type keeps its own while its frames stay.
    RefPtr<Animation>& animation = arrowAnimations[type - 1];
    const RefList<SpriteFrame>& frames = arrowFrames[type - 1];
    bool current = animation && animation->getFrames().size() == frames.size();
    for (std::size_t i = 0; current && i < frames.size(); ++i) current = animation->getFrames()[i] == frames[i];
    if (!current) {
        std::vector<SpriteFrame*> list;
        for (SpriteFrame* f : frames) list.push_back(f);
        animation = Animation::createWithSpriteFrames(list, kArrowFrameTime);
    }
    arrowSprite->runAction(RepeatForever::create(Animate::create(animation.get())));
}

void Card::beginSmall() { faceSprite->runAction(ScaleTo::create(0.3f, kSmallFactor * scale)); }

void Card::beginNormal(float duration) {
    faceSprite->runAction(Spawn::create(ScaleTo::create(duration, scale), MoveTo::create(duration, Vec2(0, 0))));
}

void Card::setOrder(Node* /*node*/, int z) { setLocalZOrder(z); }

// Lifted towards the viewer: the face grows and shifts, its shadow falls to the lower right.
void Card::clickUp() {
    faceSprite->runAction(Spawn::create(ScaleBy::create(0.25f, 1.1f),
                                        MoveBy::create(0.25f, Vec2(0.05f * kCardW * scale, -0.05f * kCardH * scale))));
    shadowSprite->setVisible(true);
    shadowSprite->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.25f, Vec2(20 * scale + 0.1f * kCardW * scale, -30 * scale - 0.1f * kCardH * scale)),
                      ScaleBy::create(0.25f, 1.2f)),
        CallFunc::create([this] { clickUpFinish(); })));
}

void Card::clickUpFinish() {
    shadowSprite->setPosition(0, 0);
    shadowSprite->setScale(scale);
    shadowSprite->setVisible(false);
}

void Card::disappear() { faceSprite->runAction(FadeOut::create(0.2f)); }

void Card::addDelegate(CardTapTarget* player) { owner = player; }
void Card::removeDelegate() { owner = nullptr; }

// ------------------------------------------------------------------------------------------------
// Touch

// The full-size card area in the parent's coordinates, whatever the face's current scale.
Rect Card::rect() const {
    const Vec2& p = getPosition();
    return Rect(p.x - kCardW / 2 * scale, p.y - kCardH / 2 * scale, kCardW * scale, kCardH * scale);
}

bool Card::containsTouchLocation(Touch* touch) const {
    if (!touch) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(-kCardW / 2 * scale, -kCardH / 2 * scale, kCardW * scale, kCardH * scale).containsPoint(local);
}

void Card::setTouchEnabled(bool on) {
    Director* director = Director::getInstance();
    if (!touchListener || !director) return;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    if (!on) dispatcher->removeEventListener(touchListener.get());
    else if (!touchListener->getAssociatedNode()) dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
}

// Card touches count only while a deal is in play, on the human's turn, with no card in flight (the
// table's gate).
bool Card::onTouchBegan(Touch*, Event*) { return touchGate && touchGate->humanMayTouch(); }

void Card::onTouchMoved(Touch*, Event*) {}

// Every card claimed the touch when it began; the one under the end of the tap acts. Only the human's
// hand cards and the choice panels' cards act on a tap, so no other card looks where it ended.
void Card::onTouchEnded(Touch* touch, Event*) {
    if (!choicePanel && !(owner && owner->takesCardTaps())) return;
    if (!touchGate || !touchGate->humanMayTouch() || !containsTouchLocation(touch)) return;
    RefPtr<Card> keep(this);  // a play may drop the last list that holds this card
    if (owner) owner->cardClick(this);
    if (choicePanel) choicePanel->cardClick(this);
}

void Card::onTouchCancelled(Touch*, Event*) {}
