// A card of the game: its identity (code, month, kind, sets, junk value) and its picture on the table
// (face cut from the card sheet, flip, hint arrow, shrink for the computer's hand, raise when played)
// with the touch handling that turns a tap into a play or a choice.
//
// Identity codes: 0xMN for month M = 1..12 and number N = 1..4; 0xD0 the double-skin bonus card (month
// 13), 0xE0 the triple-skin bonus card (month 14), 0xF0 the bomb dummy card (month 0).
// Kinds (getType): 1 light, 2 strip, 3 skin, 4 point.
#pragma once

#include "engine/engine.h"

class Player;
class SelOnePanel;

class Card : public engine::Layer {
public:
    static engine::RefPtr<Card> create();
    ~Card() override;
    bool init() override;

    // --- identity ---
    int getMonth() const;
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
    void addDelegate(Player* player);
    void removeDelegate();

    // --- touch ---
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
    Player* owner = nullptr;
    SelOnePanel* choicePanel = nullptr;
    int arrowType = 0;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Rect faceCellRect;  // the sheet rectangle currently shown
};
