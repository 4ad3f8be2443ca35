// One side of the game: the hand, the four capture piles, the counters of the deal, the first-turn
// bonus flags and the running money total; the points arithmetic; and the tidy-up of its cards on the
// table (closing up rows, drawing order, the junk counter) with the tap that plays a hand card.
// Index 0 is the computer, 1 the human. A player is never attached to the scene.
#pragma once

#include <array>
#include <functional>

#include "cards/Card.h"
#include "rules/GameState.h"
#include "engine/engine.h"

// Where a player's cards lie on the table and what a tap on a hand card does, handed over once by the
// table when it builds its screen. The positions point into the table's own layout, so they follow it;
// a player without a seat (nothing wired) lays nothing out and plays nothing.
struct PlayerSeat {
    engine::Node* cardLayer = nullptr;  // z-orders of the cards lying on it are set there
    const std::array<engine::Vec2, 10>* handSlots = nullptr;
    const engine::Vec2* pointPile = nullptr;
    const std::array<engine::Vec2, 28>* skinSlots = nullptr;
    engine::Sprite* skinCountFrame = nullptr;  // the junk counter beside the skin pile
    engine::Label* skinCountLabel = nullptr;
    // Whether a hand card may be played now (the human's turn, no card played yet this turn), and the play.
    std::function<bool()> handPlayable;
    std::function<void(Card*)> playCard;
    bool wired() const { return handSlots != nullptr; }
};

class Player : public engine::Layer, public CardTapTarget {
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
    // The piles and first-turn bonuses as the rules' player state (what the points are asked of);
    // `septemberAsSkin`, when given, learns whether the September animal counts as skin.
    rules::PlayerState rulesPiles(bool* septemberAsSkin = nullptr) const;

    // --- pile layout ---
    void cardClick(Card* card) override;
    bool takesCardTaps() const override { return index == 1; }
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
    PlayerSeat seat;
    int index = 0;
    float scale = 1;
    bool firstTurnPressed = false;
    bool secondTurnPressed = false;
    bool firstTurnTtadak = false;
    bool firstTurnKiss = false;
};
