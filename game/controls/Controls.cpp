#include "controls/Controls.h"

#include "cards/Card.h"
#include "panels/GoStopPanel.h"
#include "panels/HelpPanel.h"
#include "panels/MyScrollView.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/UsePiPanel.h"
#include "players/Player.h"
#include "rules/Codes.h"
#include "table/GameDesk.h"
#include "widgets/SoundButton.h"

using namespace engine;

namespace ui {

Vec2 screenPoint(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

bool busy(Director* director) { return director->getScheduler()->pendingFiniteCount() > 0; }

namespace {

// A slide-in or fading panel is up when it is visible and its content is opaque.
bool panelUp(const Panel* panel) {
    return panel && panel->isVisible() && panel->content && panel->content->getOpacity() == 255 &&
           panel->content->getNumberOfRunningActions() == 0;
}

std::optional<Vec2> usableItem(const MenuItem* item) {
    if (!item || !item->isEnabled() || !item->isVisibleInTree()) return std::nullopt;
    return screenPoint(item);
}

// A button of a panel, while the panel is up.
template <class P>
std::optional<Vec2> panelButton(const P* panel, MenuItemImage* P::*button) {
    if (!panelUp(panel)) return std::nullopt;
    return usableItem(panel->*button);
}

bool humanMayPlay(const GameDesk* desk) {
    return desk->gameState == rules::kDealPlaying && desk->turnPlayer == rules::kHuman && desk->handPlayable &&
           !desk->touchLocked;
}

}  // namespace

std::optional<Vec2> startButton(GameDesk* desk) {
    if (!desk || desk->startPressed || !desk->menuLayer || !desk->menuLayer->isVisible()) return std::nullopt;
    // The start button is the first item of the title face's menu.
    for (const auto& child : desk->menuLayer->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child.get())) {
            for (const auto& item : menu->getChildren())
                if (auto* mi = dynamic_cast<MenuItem*>(item.get())) return usableItem(mi);
        }
    }
    return std::nullopt;
}

std::optional<Vec2> levelButton(GameDesk* desk) {
    if (!desk || desk->startPressed || !desk->menuLayer || !desk->menuLayer->isVisible() || helpShown(desk))
        return std::nullopt;
    return usableItem(desk->levelButton);
}

std::optional<Vec2> handCard(GameDesk* desk, int place) {
    if (!desk || !humanMayPlay(desk)) return std::nullopt;
    Player* human = desk->players.at(rules::kHuman);
    if (place < 0 || std::size_t(place) >= human->hand.size()) return std::nullopt;
    return screenPoint(human->hand.at(std::size_t(place)));
}

std::optional<Vec2> goButton(GameDesk* desk) {
    return desk ? panelButton(desk->goStopPanel, &GoStopPanel::goButton) : std::nullopt;
}

std::optional<Vec2> stopButton(GameDesk* desk) {
    return desk ? panelButton(desk->goStopPanel, &GoStopPanel::stopButton) : std::nullopt;
}

std::optional<Vec2> yesButton(GameDesk* desk) {
    return desk ? panelButton(desk->usePiPanel, &UsePiPanel::yesButton) : std::nullopt;
}

std::optional<Vec2> noButton(GameDesk* desk) {
    return desk ? panelButton(desk->usePiPanel, &UsePiPanel::noButton) : std::nullopt;
}

std::optional<Vec2> choiceCard(GameDesk* desk, int which) {
    if (!desk || desk->touchLocked || desk->gameState != rules::kDealPlaying || desk->turnPlayer != rules::kHuman)
        return std::nullopt;
    for (SelOnePanel* panel : {desk->outChoicePanel, desk->openChoicePanel}) {
        if (!panelUp(panel)) continue;
        Card* card = which == 0 ? panel->leftCard : panel->rightCard;
        if (card) return screenPoint(card);
    }
    return std::nullopt;
}

std::optional<Vec2> resultPlayAgain(GameDesk* desk) {
    if (!desk || !panelUp(desk->scorePanel) || desk->gameState != rules::kDealFinished) return std::nullopt;
    ScorePanel* p = desk->scorePanel;
    if (!p->playAgainButton || p->playAgainButton->getOpacity() == 0) return std::nullopt;
    return usableItem(p->playAgainButton);
}

std::optional<Vec2> resultClose(GameDesk* desk) {
    return desk ? panelButton(desk->scorePanel, &ScorePanel::closeButton) : std::nullopt;
}

std::optional<Vec2> tableAgain(GameDesk* desk) {
    if (!desk || desk->gameState != rules::kDealFinished) return std::nullopt;
    return usableItem(desk->againButton);
}

std::optional<Vec2> helpClose(GameDesk* desk) {
    if (!desk) return std::nullopt;
    for (HelpPanel* help : {desk->gameHelpPanel, desk->titleHelpPanel}) {
        if (help && help->isVisibleInTree() && help->content && help->content->getNumberOfRunningActions() == 0 &&
            help->content->getPosition() == Vec2(0, 0))
            return usableItem(help->closeButton);
    }
    return std::nullopt;
}

Card* scriptedHumanCard(GameDesk* desk) { return desk->ruleOutCard(rules::kHuman); }

std::optional<Vec2> pointForKey(GameDesk* desk, const std::string& key) {
    if (!desk) return std::nullopt;
    bool choosing = choiceCard(desk, 0).has_value();
    if (choosing && (key == "1" || key == "Left")) return choiceCard(desk, 0);
    if (choosing && (key == "2" || key == "Right")) return choiceCard(desk, 1);
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        int place = key[0] == '0' ? 9 : key[0] - '1';
        return handCard(desk, place);
    }
    if (key == "G") return goButton(desk);
    if (key == "S") return stopButton(desk);
    if (key == "Y") return yesButton(desk);
    if (key == "N") return noButton(desk);
    if (key == "L") return levelButton(desk);
    if (key == "Return") {
        if (auto p = resultPlayAgain(desk)) return p;
        if (auto p = tableAgain(desk)) return p;
        return startButton(desk);
    }
    if (key == "Escape") {
        if (auto p = helpClose(desk)) return p;
        return resultClose(desk);
    }
    return std::nullopt;
}

bool scrollHelpForKey(GameDesk* desk, const std::string& key, bool shift) {
    if (!desk) return false;
    for (HelpPanel* help : {desk->gameHelpPanel, desk->titleHelpPanel}) {
        if (!help || !help->scrollView || !help->isVisibleInTree()) continue;
        ScrollView* view = help->scrollView.get();
        if (key == "Up" || key == "Down") view->scrollByLines(key == "Up" ? -1.0f : 1.0f);
        else if (key == "PageUp" || key == "PageDown") view->scrollByPages(key == "PageUp" ? -1.0f : 1.0f);
        else if (key == "Space") view->scrollByPages(shift ? -1.0f : 1.0f);
        else if (key == "Home") view->scrollToStart();
        else if (key == "End") view->scrollToEnd();
        else return false;
        return true;
    }
    return false;
}

std::optional<Tap> scriptedControl(GameDesk* desk) {
    if (!desk) return std::nullopt;
    // The help swallows every touch while it is up, the title face's start button included: close it first.
    if (auto p = helpClose(desk)) return Tap{*p, "help close"};
    if (auto p = startButton(desk)) return Tap{*p, "start"};
    if (auto p = choiceCard(desk, 0)) return Tap{*p, "choice card"};
    if (auto p = yesButton(desk)) return Tap{*p, "yes"};
    if (panelUp(desk->goStopPanel)) {
        Player* human = desk->players.at(rules::kHuman);
        Player* computer = desk->players.at(rules::kComputer);
        bool go = computer->getCardPoints() < 5 && human->goCount < 3;
        if (auto p = go ? goButton(desk) : stopButton(desk)) return Tap{*p, go ? "go" : "stop"};
        return std::nullopt;
    }
    if (Card* card = humanMayPlay(desk) ? scriptedHumanCard(desk) : nullptr) return Tap{screenPoint(card), "hand card"};
    if (auto p = resultPlayAgain(desk)) return Tap{*p, "play again"};
    if (auto p = tableAgain(desk)) return Tap{*p, "table again"};
    return std::nullopt;
}

std::optional<Vec2> scriptedTap(GameDesk* desk) {
    if (auto tap = scriptedControl(desk)) return tap->point;
    return std::nullopt;
}

std::optional<Vec2> titleHelpButton(GameDesk* desk) {
    if (!desk || !desk->menuLayer || !desk->menuLayer->isVisible()) return std::nullopt;
    // The help button is the second item of the title face's menu.
    for (const auto& child : desk->menuLayer->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child.get())) {
            int n = 0;
            for (const auto& item : menu->getChildren())
                if (auto* mi = dynamic_cast<MenuItem*>(item.get()); mi && n++ == 1) return screenPoint(mi);
        }
    }
    return std::nullopt;
}

std::optional<Vec2> gameHelpButton(GameDesk* desk) {
    if (!desk || !desk->gameMenu || !desk->cardLayer || !desk->cardLayer->isVisible()) return std::nullopt;
    // The question button is the first item of the in-game menu.
    for (const auto& item : desk->gameMenu->getChildren())
        if (auto* mi = dynamic_cast<MenuItem*>(item.get())) return screenPoint(mi);
    return std::nullopt;
}

std::optional<Vec2> soundSwitch(GameDesk* desk) {
    if (!desk || !desk->soundButton || !desk->cardLayer || !desk->cardLayer->isVisible()) return std::nullopt;
    SoundButton* b = desk->soundButton;
    Rect r = b->rect();
    return b->convertToWorldSpace(b->getAnchorPointInPoints() + Vec2(r.getMidX(), r.getMidY()));
}

bool helpShown(GameDesk* desk) {
    if (!desk) return false;
    for (HelpPanel* help : {desk->gameHelpPanel, desk->titleHelpPanel})
        if (help && help->isVisibleInTree()) return true;
    return false;
}

}  // namespace ui
