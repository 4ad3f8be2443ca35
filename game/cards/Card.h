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
    int getMonth() const {
        switch (id) {
        case 0xD0: return 13;  // double-skin bonus card
        case 0xE0: return 14;  // triple-skin bonus card
        case 0xF0: return 0;   // bomb dummy
        default: return id >> 4;
        }
    }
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

// The identity tests are asked in every count of the rules; they are kept inline.
inline int Card::getType() const {
    if (isLight()) return 1;
    if (isStrip()) return 2;
    if (isSkin()) return 3;
    if (isPoint()) return 4;
    return 0;
}

inline bool Card::isLight() const { return id == 0x11 || id == 0x31 || id == 0x81 || id == 0xB1 || id == 0xC1; }

inline bool Card::isRainLight() const { return id == 0xC1; }

inline bool Card::isStrip() const {
    switch (id) {
    case 0x12: case 0x22: case 0x32: case 0x42: case 0x52: case 0x62: case 0x72: case 0x92: case 0xA2: case 0xC3:
        return true;
    default: return false;
    }
}

inline bool Card::isRedDay() const { return id == 0x12 || id == 0x22 || id == 0x32; }
inline bool Card::isGrassDay() const { return id == 0x42 || id == 0x52 || id == 0x72; }
inline bool Card::isCleanDay() const { return id == 0x62 || id == 0x92 || id == 0xA2; }

inline bool Card::isPoint() const {
    switch (id) {
    case 0x21: case 0x41: case 0x51: case 0x61: case 0x71: case 0x82: case 0xA1: case 0xC2: return true;
    case 0x91: return !asSkin;  // the September animal, unless counted as double junk
    default: return false;
    }
}

inline bool Card::isBird() const { return id == 0x21 || id == 0x41 || id == 0x82; }
inline bool Card::isMumTenPoint() const { return id == 0x91; }
inline bool Card::isSkin() const { return !isStrip() && !isLight() && !isPoint(); }
inline bool Card::isDoubleSkin() const { return id == 0xD0; }
inline bool Card::isTripleSkin() const { return id == 0xE0; }
inline bool Card::isBomb() const { return id == 0xF0; }

inline bool Card::isSameMonth(const Card* other) const {
    if (!other) return false;
    auto special = [](int code) { return code == 0xD0 || code == 0xE0 || code == 0xF0; };
    if (special(id) || special(other->id)) return false;
    return (id >> 4) == (other->id >> 4);
}

inline int Card::GetSkinPoint() const {
    switch (id) {
    case 0xD0: case 0x91: case 0xB2: case 0xC4: return 2;
    case 0xE0: return 3;
    default: return 1;
    }
}
