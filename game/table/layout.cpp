// Where everything on the table sits and how cards travel.
//
// Map: frame and desk centre · initPoint (three-row and two-row desks, piles, hands) · distances and
// move times · desk slots and stack places · the capture flights into the four piles · the deal into
// a hand · desk re-stacking and re-ordering · bomb dummy cards · the title-to-table flip · the desk's
// drawing-order log.
//
// Coordinates are screen pixels, origin bottom-left, y up; every design length is multiplied by
// scale = W / 1242. Drawing order on the card layer: stock i, hand cards 0, desk cards 108 + stack
// index, cards flying to a pile 162 and up, the flipped card 216.
#include <algorithm>

#include "cards/Card.h"
#include "panels/HelpPanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"

using namespace engine;

namespace {

constexpr float kPileSpeed = 6800;  // design px/s: captures, deals into a hand

// The slots of one desk row, per layout: a card crossing more rows is drawn above them.
bool inList(int slot, std::initializer_list<int> slots) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

int rowLift(bool twoRows, int player, int slot) {
    if (!twoRows) {
        if (inList(slot, {3, 4, 10, 11})) return 4;
        if (player == 1 && inList(slot, {0, 1, 2, 8, 9})) return 8;
        if (player == 0 && inList(slot, {5, 6, 7, 12, 13})) return 8;
        return 0;
    }
    if (player == 1 && inList(slot, {0, 1, 4, 5, 8, 9, 12, 13})) return 4;
    if (player == 0 && inList(slot, {2, 3, 6, 7, 10, 11, 14})) return 4;
    return 0;
}

}  // namespace

// --- frame and positions --------------------------------------------------------------------------

Size GameDesk::getFrameSize() const {
    Director* director = Director::getInstance();
    if (director && director->getOpenGLView()) return director->getOpenGLView()->getFrameSize();
    return director ? director->getVisibleSize() : Size(1242, 2208);
}

float GameDesk::getCardCenter() const { return getFrameSize().height / 2 + 24 * scale; }

void GameDesk::initPoint() {
    Size frame = getFrameSize();
    float W = frame.width, H = frame.height, s = scale;
    float X = W / 2, yc = getCardCenter();
    float d = H - 1115 * s;  // the height left for the desk
    twoRowDesk = !(702 * s < d);

    if (!twoRowDesk) {
        const float cx = 240 * s, ry = 260 * s;
        const Vec2 slots[14] = {
            {X - cx, yc + ry},     {X, yc + ry},          {X + cx, yc + ry},     {X - cx, yc},
            {X + cx, yc},          {X - cx, yc - ry},     {X, yc - ry},          {X + cx, yc - ry},
            {X - 2 * cx, yc + ry}, {X + 2 * cx, yc + ry}, {X - 2 * cx, yc},      {X + 2 * cx, yc},
            {X - 2 * cx, yc - ry}, {X + 2 * cx, yc - ry},
        };
        for (int i = 0; i < 14; ++i) deskSlotPos[i] = slots[i];
        // Fourteen groups at most lie on the desk at once, so slot 14 is never taken; should it ever
        // be, its card lies on the stock's place rather than off the desk.
        deskSlotPos[14] = Vec2(X, yc);
        deskStackDX = int(30 * s);
        deskStackDY = int(12 * s);
    } else {
        float side = W / 2 - 472 * s - 59 * s;
        float rest = d - 364 * s;
        int dx = int(side / 4 + 118 * s);
        int dy = int(rest / 3 + 182 * s);
        int h = dy / 2;
        deskStackDX = int(side / 4 / 4);
        deskStackDY = int(rest / 3 / 4);
        for (int k = 0; k < 4; ++k) {
            float off = float((k + 1) * dx);
            deskSlotPos[4 * k] = Vec2(X - off, yc + float(h));
            deskSlotPos[4 * k + 1] = Vec2(X + off, yc + float(h));
            deskSlotPos[4 * k + 2] = Vec2(X - off, yc - float(h));
            if (4 * k + 3 < 15) deskSlotPos[4 * k + 3] = Vec2(X + off, yc - float(h));
        }
    }

    lightPilePos = {Vec2(79 * s, H - 240 * s), Vec2(79 * s, 293 * s)};
    pointPilePos = {Vec2(401 * s, H - 432 * s), Vec2(401 * s, 293 * s)};
    stripPilePos = {Vec2(401 * s, H - 240 * s), Vec2(401 * s, 485 * s)};
    for (int j = 0; j < 28; ++j) {
        float x = W - (398 - 40 * float(j % 7)) * s;
        float up = 50 * float(j / 7) * s;
        skinSlotPos[0][j] = Vec2(x, H - 432 * s + up);
        skinSlotPos[1][j] = Vec2(x, 293 * s + up);
    }
    // The human's ten places are centred in the hand frame picture.
    Texture2D* frameTexture = Director::getInstance()->getTextureCache()->addImage("self_card_frame.png");
    float m = (W - float(frameTexture->getPixelsWide()) * s) / 2;
    for (int k = 0; k < 10; ++k) {
        handSlotPos[0][k] = Vec2(46 * s + 87 * float(k) * s, H - 69.5f * s);
        handSlotPos[1][k] = Vec2(m + 63 * s + 124 * float(k) * s, 94 * s);
    }
}

float GameDesk::getDistance(Vec2 a, Vec2 b) const { return a.distance(b); }

float GameDesk::getMoveTime(float distance, float speed) const { return speed > 0 ? distance / speed : 0; }

int GameDesk::findMonthDeskPos(int month) const {
    for (std::size_t i = 0; i < slotMonth.size(); ++i)
        if (slotMonth[i] == month) return int(i);
    return -1;
}

Vec2 GameDesk::stackPos(int slot, int count) const {
    if (slot < 0 || slot >= int(deskSlotPos.size())) slot = 0;
    return deskSlotPos[slot] + Vec2(float(count * deskStackDX), -float(count * deskStackDY));
}

// --- capture flights ------------------------------------------------------------------------------

float GameDesk::flyToPile(int player, Card* card, float delay, Vec2 target, bool skin) {
    Player* p = players.at(player);
    float t = getMoveTime(getDistance(card->getPosition(), target), kPileSpeed * scale);
    card->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(t, target)));
    if (skin)  // the pile restacks and its counter follows once the card is down
        p->runAction(Sequence::create(DelayTime::create(delay + t + 0.02f), CallFunc::create([p] { p->reorderSkinCard(); })));

    // Drawing order: the cards of the card's own month that lie before it on the desk (a flipped bonus
    // card counts in the month of the stack it lies on); the departure slot of a flipped bonus card is
    // the slot of that stack.
    bool bonus = card->isDoubleSkin() || card->isTripleSkin();
    bool bonusRecorded = card->isDoubleSkin() ? doubleBonusOnDesk : card->isTripleSkin() ? tripleBonusOnDesk : false;
    int recordedMonth = card->isDoubleSkin() ? doubleBonusMonth : card->isTripleSkin() ? tripleBonusMonth : 0;
    bool onDesk = deskCards.contains(card);
    int month = bonus && bonusRecorded ? recordedMonth : card->getMonth();
    auto deskMonth = [this](Card* c) {
        if (c->isDoubleSkin() && doubleBonusOnDesk) return doubleBonusMonth;
        if (c->isTripleSkin() && tripleBonusOnDesk) return tripleBonusMonth;
        return c->getMonth();
    };

    int count = 0;
    for (Card* c : deskCards) {
        if (c == card) break;
        if (deskMonth(c) == card->getMonth()) ++count;
    }
    int departure = findMonthDeskPos(month);
    if (departure < 0) departure = 0;
    card->setLocalZOrder(162 + count + rowLift(twoRowDesk, player, departure));

    // Desk bookkeeping, for a card that leaves the desk (a bonus card played from the hand never lay there).
    auto takeFrom = [this](int m) {
        if (m < 0 || m > 14) return;
        monthDeskCount[m] = std::max(0, monthDeskCount[m] - 1);
        if (monthDeskCount[m] == 0)
            for (int& sm : slotMonth)
                if (sm == m) sm = 0;
    };
    if (!bonus) {
        if (onDesk) takeFrom(card->getMonth());
    } else if (bonusRecorded || onDesk) {
        int own = card->getMonth();
        if (!bonusRecorded || recordedMonth == own) {
            monthDeskCount[own] = 0;
            for (int& sm : slotMonth)
                if (sm == own) sm = 0;
        } else {
            takeFrom(recordedMonth);
        }
    }
    if (observer) observer->onCardCaptured(player, card);
    return delay + t;
}

float GameDesk::playerGetLightCard(int player, Card* card, float delay) {
    if (!card || player < 0 || player > 1) return delay;
    Player* p = players.at(player);
    p->gainLightCard(card);
    Vec2 target = lightPilePos[player] + Vec2(float(p->lightPile.size() - 1) * 40 * scale, 0);
    return flyToPile(player, card, delay, target, false);
}

float GameDesk::playerGetPointCard(int player, Card* card, float delay) {
    if (!card || player < 0 || player > 1) return delay;
    Player* p = players.at(player);
    p->gainPointCard(card);
    Vec2 target = pointPilePos[player] + Vec2(float(p->pointPile.size() - 1) * 40 * scale, 0);
    return flyToPile(player, card, delay, target, false);
}

float GameDesk::playerGetStripCard(int player, Card* card, float delay) {
    if (!card || player < 0 || player > 1) return delay;
    Player* p = players.at(player);
    p->gainStripCard(card);
    Vec2 target = stripPilePos[player] + Vec2(float(p->stripPile.size() - 1) * 40 * scale, 0);
    return flyToPile(player, card, delay, target, false);
}

float GameDesk::playerGetSkinCard(int player, Card* card, float delay) {
    if (!card || player < 0 || player > 1) return delay;
    Player* p = players.at(player);
    p->gainSkinCard(card);
    std::size_t place = std::min<std::size_t>(p->skinPile.size() - 1, 27);
    return flyToPile(player, card, delay, skinSlotPos[player][place], true);
}

// --- dealing into a hand --------------------------------------------------------------------------

void GameDesk::playerGetHandCard(int player, Card* card) {
    if (!card || player < 0 || player > 1) return;
    Player* p = players.at(player);
    p->getCard(card);
    card->setLocalZOrder(108);
    std::size_t place = std::min<std::size_t>(p->hand.size() - 1, 9);
    Vec2 target = handSlotPos[player][place];
    float t = getMoveTime(getDistance(card->getPosition(), target), kPileSpeed * scale);
    if (player == 0)
        card->runAction(Sequence::create(
            Spawn::create(MoveTo::create(t, target), CallFunc::create([card] { card->beginSmall(); })),
            CallFunc::create([p] { p->reorderHandCard(); })));
    else
        card->runAction(Sequence::create(MoveTo::create(t, target), CallFunc::create([p] { p->reorderHandCard(); })));
}

// --- desk re-stacking and re-ordering -------------------------------------------------------------

// Walks the desk in arrival order, numbering the cards of each slot; fn(card, slot, k).
template <class Fn>
static void walkDesk(const GameDesk& desk, Fn fn) {
    std::array<int, 15> counter{};
    for (Card* c : desk.deskCards) {
        int slot = -1;
        if (c->isDoubleSkin()) {
            if (desk.doubleBonusOnDesk) slot = desk.findMonthDeskPos(desk.doubleBonusMonth);
        } else if (c->isTripleSkin()) {
            if (desk.tripleBonusOnDesk) slot = desk.findMonthDeskPos(desk.tripleBonusMonth);
        } else if (c->getMonth() >= 1 && c->getMonth() <= 12) {
            slot = desk.findMonthDeskPos(c->getMonth());
        }
        if (slot < 0) continue;  // a card without a slot stays where it is
        fn(c, slot, counter[slot]++);
    }
}

void GameDesk::adjustDeskCard() {
    walkDesk(*this, [this](Card* c, int slot, int k) {
        c->runAction(MoveTo::create(0.01f, stackPos(slot, k)));
        c->setLocalZOrder(108 + k);
    });
}

void GameDesk::orderDeskCard() {
    walkDesk(*this, [](Card* c, int, int k) { c->setLocalZOrder(108 + k); });
}

void GameDesk::orderDeskCardAfter(float delay) {
    after(delay, [this] { orderDeskCard(); });
}

// --- bomb dummy cards -----------------------------------------------------------------------------

void GameDesk::addBombCard(int player) {
    if (player < 0 || player > 1 || !cardLayer) return;
    Player* p = players.at(player);
    for (int i = 0; i < 2; ++i) {
        auto dummy = Card::create();
        if (!dummy) continue;
        dummy->id = 0xF0;
        dummy->touchGate = this;
        std::size_t place = std::min<std::size_t>(p->hand.size(), 9);
        dummy->setPosition(handSlotPos[player][place]);
        dummy->faceDown = player == 0;
        dummy->small = player == 0;
        dummy->update();
        p->getCard(dummy.get());
        cardLayer->addChild(dummy.get(), 0);
        bombCards.pushBack(dummy.get());
    }
}

// --- the title-to-table flip ----------------------------------------------------------------------

void GameDesk::onFlipHalf() {
    if (menuLayer) menuLayer->setVisible(false);
    // The title face goes away for good: a help opened from it while it turned closes with it.
    if (titleHelpPanel && titleHelpPanel->isVisible()) titleHelpPanel->unshow();
    if (!cardLayer) return;
    cardLayer->setVisible(true);
    cardLayer->runAction(Sequence::create(OrbitCamera::create(0.2f, 1, 0, 90, -90, 0, 0),
                                          CallFunc::create([this] { onFlipFinish(); })));
}

void GameDesk::onFlipFinish() { after(0.4f, [this] { gameBegin(); }); }

// --- diagnostics ----------------------------------------------------------------------------------

void GameDesk::showOrder() {
    for (Card* c : deskCards) engine::log("%d", c->getLocalZOrder());
}
