// A card of the game: its identity (code, month, kind, sets, junk value) and its picture on the table
// (face cut from the card sheet, flip, hint arrow, shrink for the computer's hand, raise when played)
// with the touch handling that turns a tap into a play or a choice.
//
// Identity codes: 0xMN for month M = 1..12 and number N = 1..4; 0xD0 the double-skin bonus card (month
// 13), 0xE0 the triple-skin bonus card (month 14), 0xF0 the bomb dummy card (month 0).
// Kinds (getType): 1 light, 2 strip, 3 skin, 4 point.
#pragma once

#include "cards/TouchGate.h"
#include "engine/engine.h"
#include "rules/Cards.h"

class Card;

// Where a tap on a card goes: the player whose hand holds it, or the choice panel showing it.
class CardTapTarget {
public:
    virtual void cardClick(Card* card) = 0;
    // Whether taps on the cards of this target are looked at at all (the computer's hand takes none).
    virtual bool takesCardTaps() const { return true; }

protected:
    ~CardTapTarget() = default;
};

class Card : public engine::Layer {
public:
    static engine::RefPtr<Card> create();
    ~Card() override;
    bool init() override;

    // --- identity ---
    int getMonth() const { return rules::cardMonth(id); }
    int getType() const;
    bool isLight() const;
    bool isRainLight() const;
    bool isStrip() const;
    bool isRedDay() const;
    bool isGrassDay() const;
    bool isCleanDay() const;
    bool isPoint() const;
    bool isBird() const;
    bool isMumTenPoint() const;
    bool isSkin() const;
    bool isDoubleSkin() const;
    bool isTripleSkin() const;
    bool isBomb() const;
    bool isSameMonth(const Card* other) const;
    int GetSkinPoint() const;
    // Hint type 0, asSkin, faceDown and small cleared.
    void reset();

    // --- picture ---
    void update();
    void showCard();
    void turn();
    void onTurnHalf();
    void onTurnFinish();
    void setArrowType(int type);
    int getArrowType() const { return arrowType; }
    void beginSmall();
    void beginNormal(float duration);
    void setOrder(engine::Node* node, int z);
    void clickUp();
    void clickUpFinish();
    void disappear();
    // `player`: the Player whose hand now holds the card.
    void addDelegate(CardTapTarget* player);
    void removeDelegate();

    // --- touch ---
    // Off for a card that only shows a picture (no owner, no choice panel, ever): its touches would
    // do nothing, so its listener leaves the dispatcher and it is not asked for them at all. On by
    // default; turned on again, the listener is registered anew.
    void setTouchEnabled(bool on);
    engine::Rect rect() const;
    bool containsTouchLocation(engine::Touch* touch) const;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The sheet cell (column, row) that shows this card's face (the back when face down).
    static engine::Vec2 sheetCell(int id, bool faceDown);

    int id = 0;
    bool asSkin = false;

    engine::Sprite* faceSprite = nullptr;
    engine::Sprite* shadowSprite = nullptr;
    engine::Sprite* arrowSprite = nullptr;
    engine::RefList<engine::SpriteFrame> arrowFrames[3];
    bool faceDown = false;
    bool small = false;
    float scale = 1;
    CardTapTarget* owner = nullptr;        // the Player whose hand holds the card
    CardTapTarget* choicePanel = nullptr;  // the SelOnePanel showing the card as a candidate
    TouchGate* touchGate = nullptr;        // handed over by whoever shows the card
    int arrowType = 0;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    // The blinking animation of each hint type, made from arrowFrames when first shown.
    engine::RefPtr<engine::Animation> arrowAnimations[3];
    // The card sheet from the texture cache of that serial (looked up again under another cache).
    engine::Texture2D* sheetPicture = nullptr;
    unsigned long sheetCacheSerial = 0;
    engine::Texture2D* sheetTexture();
    engine::Rect faceCellRect;  // the sheet rectangle currently shown
};

// The identity tests are the rules core's (rules/Cards.h), asked of this card's code and flag.
inline int Card::getType() const { return rules::cardType(id, asSkin); }
inline bool Card::isLight() const { return rules::isLight(id); }
inline bool Card::isRainLight() const { return rules::isRainLight(id); }
inline bool Card::isStrip() const { return rules::isStrip(id); }
inline bool Card::isRedDay() const { return rules::isRedDay(id); }
inline bool Card::isGrassDay() const { return rules::isGrassDay(id); }
inline bool Card::isCleanDay() const { return rules::isCleanDay(id); }
inline bool Card::isPoint() const { return rules::isPoint(id, asSkin); }
inline bool Card::isBird() const { return rules::isBird(id); }
inline bool Card::isMumTenPoint() const { return rules::isMumTenPoint(id); }
inline bool Card::isSkin() const { return rules::isSkin(id, asSkin); }
inline bool Card::isDoubleSkin() const { return rules::isDoubleSkin(id); }
inline bool Card::isTripleSkin() const { return rules::isTripleSkin(id); }
inline bool Card::isBomb() const { return rules::isBomb(id); }
inline bool Card::isSameMonth(const Card* other) const { return other && rules::isSameMonth(id, other->id); }
inline int Card::GetSkinPoint() const { return rules::GetSkinPoint(id, asSkin); }

