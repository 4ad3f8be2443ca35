// The game table: one layer that owns the whole game between the human and the computer (the 50 cards,
// the stock, the desk, both players, whose turn it is, the state of the deal, the desk bookkeeping and
// every panel, counter and sign it shows). Every step of the game is an operation of this class.
//
// The rules themselves are the rules core's (rules/GameState.h): the table keeps the core's state of
// the deal (`core`) beside its cards and, at the moments its timed call-backs run, calls the core's
// step for that moment. The deal, the flip, a played hand card, capture resolution, the payment, the
// computer's card and answers, the hints, the combinations completed by captures, the September
// question and the Go/Stop test are shown from the core's answers and events; what is asked directly
// (getEnemySkin, playerGetCard) is asked of the core too. Its cards and counters mirror the core after
// every turn (the simulator checks that). A step asked from outside the table's own call-backs (a tap,
// a test) takes the table as it stands.
//
// The operations are split by group into these sources:
//   GameDesk.cpp  creation, destruction, the table as the rules' state, random source, observer
//   deal.cpp      state and deal: init (data), reset, randCard, gameBegin, sendCard, sendDeskCard,
//                 moveDeskCard, start
//   turn.cpp      turn flow: playerActive, otherOutCard, playerOutCard, afterOutCard, openOneCard,
//                 afterOpenCard
//   capture.cpp   capture resolution: calGainCard, the choice panels' continuations, getEnemySkin,
//                 pressed, kiss
//   combos.cpp    combinations, the September animal, Go and Stop
//   payment.cpp   gameFinish, updateNumbers, the saved totals, the one-time import, advertisements
//   computer.cpp  the computer's choice of card; the strong level (its thinking, its answers, the
//                 table's deal as the rules core holds it)
//   layout.cpp    positions, flights, drawing order, bomb dummies, the title-to-table flip
//   scene.cpp     building the screen (title face and playing face), the buttons, playSound
//
// Player-indexed pairs are [0] computer, [1] human. Game state changes at once when an operation runs;
// only the visuals follow, paced by fixed delays run as action sequences on this node.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/TouchGate.h"
#include "engine/engine.h"
#include "rules/GameState.h"
#include "table/ComputerLevel.h"
#include "util/Random.h"
#include "util/Thinker.h"

namespace strong {
class StrongSeat;
}

class Card;
class Player;
class Number;
class SoundButton;
class SelOnePanel;
class ShowCardPanel;
class UsePiPanel;
class GoStopPanel;
class ScorePanel;
class HelpPanel;

// Hears what happens on the table, for the simulator's log and for tests. Every call is made at the
// moment the game state changes (not when the visuals land). All default to nothing.
class GameObserver {
public:
    virtual ~GameObserver() = default;
    // A turn begins (playerActive).
    virtual void onTurnBegin(int /*player*/) {}
    // A card leaves the player's hand (the out card; also a bonus card or a bomb dummy).
    virtual void onCardPlayed(int /*player*/, Card* /*card*/) {}
    // A stock card was flipped onto the desk or drawn into a hand.
    virtual void onCardFlipped(Card* /*card*/) {}
    // A card was credited to a capture pile of the player (from the desk or the deal).
    virtual void onCardCaptured(int /*player*/, Card* /*card*/) {}
    // A junk card moved from the opponent's skin pile to the player's.
    virtual void onJunkTaken(int /*player*/, Card* /*card*/) {}
    // One of "shake", "bomb", "bonus", "kiss", "ppuk", "ttadak", "four", "sweep", "september".
    virtual void onEvent(int /*player*/, const std::string& /*event*/) {}
    // The turn's captures are settled and the Go/Stop test is about to run (afterCheckJunJu).
    virtual void onTurnSettled(int /*player*/) {}
    // A deal was void (four of a month on the desk) and is dealt again.
    virtual void onRedeal() {}
    // gameFinish ran with this result code, after the payment.
    virtual void onDealFinished(int /*result*/) {}
};

class GameDesk : public engine::Layer, public TouchGate {
public:
    // `source`: the shuffle's random source (the application's; tests and the simulator pass a seeded
    // one); empty for the system's generator.
    static engine::RefPtr<GameDesk> create(RandomSource source = {});
    GameDesk();
    ~GameDesk() override;
    bool init() override;

    // --- random source and test hooks ---
    // The source used by the shuffle; systemRandom() by default.
    void setRandomSource(RandomSource source) { random = std::move(source); }
    // Stacks the next deal: the 50 codes in the order they are drawn (first ten to the human's hand,
    // the next ten to the computer's, the next eight to desk slots 0..7, then the stock from its top).
    // Used once, by the next shuffle.
    void stackDeck(std::vector<int> codesInDrawOrder) { stackedDeck = std::move(codesInDrawOrder); }
    void setObserver(GameObserver* o) { observer = o; }
    // The gate of the human's touches on cards and the sound switch: a deal in play, the human's turn,
    // no card in flight.
    bool humanMayTouch() const override {
        return !touchLocked && gameState == rules::kDealPlaying && turnPlayer == rules::kHuman;
    }
    // The table's game as the rules core's plain state, as at a moment the turn player is asked for a
    // hand card (at the start of a turn, or again after a bonus card): the codes of its card objects,
    // the desk bookkeeping, both players' hands, piles and counters, the deal's flags and the last
    // payment. Asked when the table was set up from outside its own steps (a tap, a test, the payment,
    // the strong computer's look-ahead).
    rules::State rulesState() const;
    // The hands and the desk with its bookkeeping as a rules' state (what the card rule and the hints
    // ask about); valid until the next call.
    const rules::State& handsAndDeskState() const;
    // Whether the table's cards and counters are those of `s`: stock, desk, bookkeeping, hands,
    // piles, every counter and flag (what the simulator's mirror check compares), looked at in place.
    bool mirrorsRules(const rules::State& s) const;
    // The last deal's payment as the table's fields hold it (what the result panel shows).
    rules::Payment shownPayment() const;
    // The rules' own state of the deal, stepped by the table at its call-back moments (the deal's
    // steps, each play, landing, resolution, answer and the end), so that it always says what the
    // table shows: after every turn the table's fields mirror it (checked by the simulator).
    const rules::State& rulesCore() const { return core; }

    // --- state and deal ---
    void reset();
    void randCard();
    void gameBegin();
    void sendCard();
    void sendDeskCard();
    void moveDeskCard();
    void start();

    // --- turn flow ---
    void playerActive(int player);
    void otherOutCard();
    void playerOutCard(int player, Card* card);
    void afterOutCard();
    float openOneCard();
    void afterOpenCard();
    // The hint type of a human hand card for the current desk (0..3).
    int hintTypeFor(Card* card) const;

    // --- capture resolution ---
    void calGainCard();
    void selSameOutCard(Card* first, Card* second);
    void selSameOpenCard(Card* first, Card* second);
    void afterSelOutCard();
    void afterSelOpenCard();
    float getEnemySkin(int player, int count, float delay);
    void pressed(int month, float delay);
    void kiss(float delay);
    void closePressed();

    // --- combinations, September animal, Go and Stop ---
    float playerGetCard(int player, Card* card, float delay);
    void guang(int player, int count, float delay);
    void bird(int player, float delay);
    void hongDan(int player, float delay);
    void caoDan(int player, float delay);
    void qingDan(int player, float delay);
    void closeBird();
    void closeHongDan();
    void closeCaoDan();
    void closeQingDan();
    void closeGo();
    void checkJunJu();
    void onYes();
    void onNo();
    void afterCheckJunJu();
    void go(int count);
    void stop();
    void onGo();
    void onStop();

    // --- end of a deal, payment, saved totals ---
    void gameFinish(int result);
    void gameOver(engine::Node* node, int result);
    void updateNumbers();
    void getOldScore();
    void showInterstitial();
    void showBanner();
    void hideBanner();
    void hideInterstitial();

    // --- computer opponent ---
    Card* getComputerOutCard();
    // The computer's card rule applied to either player's hand (the simulator's scripted human plays by it).
    Card* ruleOutCard(int player) const;
    // The strong level: the computer's turn begins (its card is thought out during its pause), and its
    // answer at one of its questions, the classic answer given as `fallback` (computer.cpp).
    void strongTurnBegins();
    int strongAnswer(int question, int fallback, int codeA = 0, int codeB = 0);
    bool strongPlays() const { return level == ComputerLevel::Strong && strongSeat; }
    // The strong computer's questions answered by the classic rule because its look-ahead did not hold
    // them (0 while the rules core and the table agree).
    uint64_t strongFallbacks() const;
    // A shake showed the played card's month-mates in the player's hand (the other seat may know them).
    void noteShake(int player, Card* played);

    // --- layout and card movement ---
    engine::Size getFrameSize() const;
    float getCardCenter() const;
    void initPoint();
    float getDistance(engine::Vec2 a, engine::Vec2 b) const;
    float getMoveTime(float distance, float speed) const;
    int findMonthDeskPos(int month) const;
    float playerGetLightCard(int player, Card* card, float delay);
    float playerGetPointCard(int player, Card* card, float delay);
    float playerGetStripCard(int player, Card* card, float delay);
    float playerGetSkinCard(int player, Card* card, float delay);
    void playerGetHandCard(int player, Card* card);
    void adjustDeskCard();
    void orderDeskCard();
    void orderDeskCardAfter(float delay);
    void addBombCard(int player);
    void onFlipHalf();
    void onFlipFinish();
    void showOrder();
    // Stack position of the next card of slot i that already holds c cards.
    engine::Vec2 stackPos(int slot, int count) const;

    // --- scene and controls ---
    void menuStartBtnCallback(engine::Ref* sender);
    void menuRulesBtnCallback(engine::Ref* sender);
    // The title face's level button: switches between the two levels and stores the choice. Answers
    // only on the title face before start is pressed (the help swallows its touches while it is up).
    void menuLevelBtnCallback(engine::Ref* sender);
    // Sets the computer's level, stores it under "level" and shows it on the level button.
    void setLevel(ComputerLevel value);
    void menuRulesGameBtnCallback(engine::Ref* sender);
    void menuAgainBtnCallback(engine::Ref* sender);
    void playSound(const std::string& name);
    void playSoundCallback(engine::Node* node, const std::string& name);
    // "_cn", "_cnt", "_jp" or "" for the stored interface language.
    static std::string languageSuffix(int language);
    // "base.png" → "base<suffix>.png" for the stored language.
    std::string localizedImage(const std::string& baseName) const;

    // Runs fn after `delay` seconds as a delay + call-back sequence on this node.
    void after(float delay, std::function<void()> fn);

    // --- fields (the table's state) ---
    bool handPlayable = false;
    float scale = 1;
    bool twoRowDesk = false;
    engine::RefList<Card> bombCards;
    engine::RefList<Player> players;
    int turnPlayer = rules::kComputer;
    engine::RefList<Card> stock;
    engine::RefList<Card> deskCards;
    engine::RefList<Card> allCards;
    std::array<engine::Vec2, 15> deskSlotPos{};
    std::array<engine::Vec2, 2> lightPilePos{}, pointPilePos{};
    std::array<std::array<engine::Vec2, 28>, 2> skinSlotPos{};
    std::array<engine::Vec2, 2> stripPilePos{};
    std::array<std::array<engine::Vec2, 10>, 2> handSlotPos{};
    engine::RefList<Number> bombShakeNumbers, pressedNumbers, goNumbers, pointNumbers, scoreNumbers;
    engine::MenuItemImage* againButton = nullptr;
    int deskStackDX = 0, deskStackDY = 0;
    Card* chosenOutTarget = nullptr;
    Card* chosenOpenTarget = nullptr;
    std::array<int, 15> monthDeskCount{};
    std::array<int, 15> slotMonth{};
    Card* openCard = nullptr;
    Card* playedCard = nullptr;
    int gameState = rules::kNoDeal;
    int nextFirstPlayer = rules::kHuman;
    bool humanWon = false;
    bool fourOfMonthEnd = false;
    int interstitialCounter = 0;
    bool touchLocked = false;
    bool startPressed = false;
    // The computer's level, read from the settings when the table is built.
    ComputerLevel level = ComputerLevel::Classic;
    engine::MenuItemImage* levelButton = nullptr;  // the title face's third button
    bool meoungDda = false, piBak = false, guangBak = false;
    std::array<int, 50> cardIdTable{};
    bool goBak = false;
    int skinToTake = 0;
    int baseScore = 0, doubleCount = 0;
    bool doubleBonusOnDesk = false, tripleBonusOnDesk = false;
    int doubleBonusMonth = 0, tripleBonusMonth = 0;
    int bonusDealtCount = 0;

    engine::Sprite* background = nullptr;
    engine::Layer* menuLayer = nullptr;
    engine::Layer* cardLayer = nullptr;
    engine::Sprite* humanTurnLight = nullptr;
    engine::Sprite* computerTurnLight = nullptr;
    engine::Sprite* goSign = nullptr;
    engine::Sprite* grassDaySign = nullptr;
    engine::Sprite* cleanDaySign = nullptr;
    engine::Sprite* redDaySign = nullptr;
    engine::Sprite* birdSign = nullptr;
    engine::RefList<engine::SpriteFrame> grassDayFrames, cleanDayFrames, redDayFrames, birdFrames;
    engine::Sprite* threeLightSign = nullptr;
    engine::Sprite* fourLightSign = nullptr;
    engine::Sprite* fiveLightSign = nullptr;
    engine::Sprite* pressedSign = nullptr;
    engine::Sprite* pressedShadow = nullptr;
    std::array<engine::Sprite*, 2> skinCountFrame{};
    std::array<engine::Label*, 2> skinCountLabel{};
    SelOnePanel* outChoicePanel = nullptr;
    SelOnePanel* openChoicePanel = nullptr;
    ShowCardPanel* showCardPanel = nullptr;
    UsePiPanel* usePiPanel = nullptr;
    GoStopPanel* goStopPanel = nullptr;
    ScorePanel* scorePanel = nullptr;
    HelpPanel* titleHelpPanel = nullptr;
    HelpPanel* gameHelpPanel = nullptr;
    SoundButton* soundButton = nullptr;
    engine::Menu* gameMenu = nullptr;  // the in-game help button and againButton

    // Working values of one capture resolution (capture order number and latest arrival).
    int captureK = 1;
    float captureT = 0;

    // The question the table is waiting for the human to answer, if any. Set when the table opens the
    // panel, cleared when the answer arrives; an answer that comes when its question is not open (a
    // second tap while the panel slides away) changes nothing in the game.
    enum class Question { None, OutChoice, OpenChoice, September, GoStop };
    Question pendingQuestion = Question::None;
    // The money the winner of the last finished deal received (and the loser paid).
    int paidAmount = 0;
    // The last deal's payment was cut to what the totals can hold (paidAmount is then less than the
    // score's formula gives).
    bool paymentCapped = false;

    RandomSource random;
    std::vector<int> stackedDeck;
    // The strong computer (made when its first turn begins at the strong level), how it thinks (on a
    // worker thread, or in slices of play-outs per frame where there are no threads), and the cards
    // each player has shown by a shake in this deal (bits by the deck order of the rules core).
    std::unique_ptr<strong::StrongSeat> strongSeat;
    // The seed of the strong computer's stream, asked when it is made (the application hands its own
    // over, set from a run's seed); unseeded when there is none.
    std::function<std::optional<uint64_t>()> thinkingSeedOf;
    Thinker::Mode thinkingMode = Thinker::platformMode();
    static constexpr int kThinkingSlice = 200;  // play-outs per frame when thinking in slices
    std::array<uint64_t, 2> shownCards{};
    engine::Node* thinkingNode = nullptr;  // runs the slices
    GameObserver* observer = nullptr;
    rules::State core;
    // The events of the rules' step the table is showing, and the card object of each code (the bomb
    // dummies, which share a code, are looked up in the hand instead).
    rules::Events coreEvents;
    mutable rules::State handsAndDesk;  // the copy handsAndDeskState makes when the rules' state differs
    std::array<Card*, 256> cardOf{};

private:
    // Building the playing face and the title face (scene.cpp); called by init.
    bool buildTitleFace();
    bool buildPlayingFace();
    // Building the data (deal.cpp): players, saved totals, the 50 cards; called by buildPlayingFace.
    void initData();
    // Hands the players, panels and the sound switch what they need of the table (scene.cpp): the
    // touch gate, the answer call-backs, the positions and counters of each player's seat.
    void wireScreen();
    // Deal helpers (deal.cpp): a bonus card lying on the desk during the deal goes to the leader's skin
    // pile (z-order after orderDelay, move after moveDelay more); the replacement flips' continuation.
    void dealtBonusToLeader(Card* card, float orderDelay, float moveDelay);
    void continueDealAfterFlip(float flightTime);
    // Turn helpers (turn.cpp): the hints of the human's hand for the current desk.
    void showHumanHints();
    void startTurnLightBlink(engine::Sprite* on, engine::Sprite* off);
    // Layout helper (layout.cpp): the capture flight shared by the four piles.
    float flyToPile(int player, Card* card, float delay, engine::Vec2 target, bool skin);
    // Capture helpers (capture.cpp): a captured card to its pile with the combination it completes
    // (an Announce event of the rules, or null); the events of a resolution step.
    void captureCard(Card* card, const rules::Event* completes);
    void showResolution();
    // Junk from the opponent's skin pile: one card's move; the rules' Junk moves shown.
    void moveJunk(int player, Card* card, bool high, float delay, int& moved, float& result);
    float showJunk(int player, int count, float delay, const rules::Events& moves);
    void notifyEvent(const char* event);
    // The computer's answers to the rules' questions of its turn, as the table gives them inline: the
    // earlier desk card of a choice.
    void coreComputerChoices();
    // The table's fields that are the rules' bookkeeping, taken over after a step the table followed.
    void takeDeskBookkeeping();
    // Takes a card the rules dealt or flipped off the stock (the top card, as a rule).
    void takeFromStock(Card* c);
    // The rules' state taken again from the table's cards and counters (its own steps' working values
    // kept), for a step asked from outside the table's own call-backs, with `question` open (a hand
    // card for a play).
    void resyncCore(rules::Question question = rules::Question::Card);
    // Plays the sounds among the events of the rules' step just run, in their order.
    void playCoreSounds();
    // Combination helpers (combos.cpp): the September animal to the skin pile, its move starting after
    // `delay`; returns the move's duration, or a negative value when the animal is not in the point pile.
    float septemberToSkin(int player, float delay);
    // A captured card's flight to its pile, without announcing; a combination's sign and sound.
    float routeToPile(int player, Card* card, float delay);
    void announceCombination(int player, rules::Announce what, int count, float delay);
    // The September check and the Go/Stop test as the table's own call-backs run them (checkJunJu and
    // afterCheckJunJu take the table as it stands first).
    void septemberCheck();
    void goStopCheck();
    bool bothHandsEmpty() const;
};
