// One side of the game: the hand, the four capture piles, the counters of the deal, the first-turn
// bonus flags and the running money total; the points arithmetic; and the tidy-up of its cards on the
// table (closing up rows, drawing order, the junk counter) with the tap that plays a hand card.
// Index 0 is the computer, 1 the human. A player is never attached to the scene.
#pragma once

#include "engine/engine.h"

class Card;
class GameDesk;

class Player : public engine::Layer {
public:
    static engine::RefPtr<Player> create();
    ~Player() override;
    bool init() override;

    void reset();
    void getCard(Card* card);
    void outCard(Card* card);
    void gainLightCard(Card* card);
    void gainStripCard(Card* card);
    void gainPointCard(Card* card);
    void gainSkinCard(Card* card);
    int getSameMonthCount(int month) const;
    int getRedDayCount() const;
    int getGrassDayCount() const;
    int getCleanDayCount() const;
    int getBirdCount() const;
    int getLightPoints() const;
    int getStripPoints() const;
    int getPointPoints() const;
    int getSkinPoints() const;
    int getAllSkinPoints() const;
    int getCardPoints() const;
    void earn(int amount);

    // --- pile layout ---
    void cardClick(Card* card);
    void adjustCard();
    void adjustPointCard();
    void adjustSkinCard();
    void reorderHandCard();
    void reorderLightCard();
    void reorderPointCard();
    void reorderStripCard();
    void reorderSkinCard();
    void reorderGainCard();

    engine::RefList<Card> hand;
    engine::RefList<Card> pointPile;
    engine::RefList<Card> skinPile;
    engine::RefList<Card> stripPile;
    engine::RefList<Card> lightPile;
    int goCount = 0;
    int goThreshold = 6;
    int bombCount = 0;
    bool mumDecided = false;
    int score = 0;
    int pressedCount = 0;
    int shakeCount = 0;
    GameDesk* desk = nullptr;
    int index = 0;
    float scale = 1;
    bool firstTurnPressed = false;
    bool secondTurnPressed = false;
    bool firstTurnTtadak = false;
    bool firstTurnKiss = false;
};
