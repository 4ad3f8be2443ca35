// The table's screen: the title face on menuLayer and the playing face on cardLayer, built once in
// init in drawing order; the buttons' call-backs; sound effects; pictures in the interface language.
//
// Map: init · the title face (start, rules and level buttons) · the playing face · buttons · playSound · language pictures.
//
// z-orders on cardLayer: pictures and cards from 0, junk counters 280, signs and the button menu 290,
// panels 300, the in-game help 301.
#include "cards/Card.h"
#include "panels/GoStopPanel.h"
#include "panels/HelpPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/ShowCardPanel.h"
#include "panels/UsePiPanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"
#include "widgets/Number.h"
#include "widgets/SoundButton.h"

using namespace engine;

namespace {

Texture2D* texture(const std::string& file) { return Director::getInstance()->getTextureCache()->addImage(file); }

Size textureSize(const std::string& file) { return texture(file)->getContentSize(); }

// A sprite of the whole picture, centred on `at`, uniformly scaled.
Sprite* addPicture(Node* parent, const std::string& file, Vec2 at, float scale, int z = 0) {
    // The local reference ends with this function; the parent keeps the sprite alive from addChild
    // on, so the returned pointer is borrowed and lasts only as long as the parent holds the
    // child.
    auto sprite = Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite.get(), z);
    return sprite.get();
}

// The level button's picture: "level_classic_off.png", "level_strong_on.png", ... (before the language).
std::string levelPicture(ComputerLevel level, bool pressed) {
    return std::string("level_") + levelName(level) + (pressed ? "_on.png" : "_off.png");
}

// Item positions are measured from the menu's origin; `screen` is where the item's centre should be.
void placeItem(Menu* menu, MenuItem* item, Vec2 screen) { item->setPosition(screen - menu->getPosition()); }

// The frames of a strip picture cut into `count` equal cells side by side.
void cutFrames(const std::string& file, int count, RefList<SpriteFrame>& frames) {
    Texture2D* tex = texture(file);
    // The cell width comes from the texture's pixel width: a strip 800 pixels wide with count 4
    // gives cells 200 wide at x = 0, 200, 400 and 600, each of full height. The count must be at
    // least 1.
    float w = float(tex->getPixelsWide()) / float(count), h = float(tex->getPixelsHigh());
    // Cutting again replaces the earlier frames instead of appending to them.
    frames.clear();
    for (int k = 0; k < count; ++k) frames.pushBack(SpriteFrame::createWithTexture(tex, Rect(float(k) * w, 0, w, h)));
}

}  // namespace

// The title face has to be built first: it sets scale, from which the playing face takes its
// measures, and creates menuLayer, to which the playing face adds the title's help panel.
bool GameDesk::init() {
    if (!Layer::init()) return false;
    buildTitleFace();
    buildPlayingFace();
    return true;
}

// --- the title face -------------------------------------------------------------------------------

bool GameDesk::buildTitleFace() {
    auto layer = Layer::create();
    menuLayer = layer.get();
    Size frame = getFrameSize();
    float W = frame.width, H = frame.height;
    scale = W / 1242;

    auto bk = Sprite::create("main_bk.png");
    bk->setScale(W / 1242, H / 2048);
    bk->setPosition(W / 2, H / 2);
    menuLayer->addChild(bk.get());
    background = bk.get();

    Size moon = textureSize("back_moon.png");
    addPicture(menuLayer, "back_moon.png", Vec2(W / 2, H - moon.height / 2 * scale), scale);
    Size bird = textureSize("back_bird.png");
    addPicture(menuLayer, "back_bird.png", Vec2(W - bird.width / 2 * scale, H - 298 * scale), scale);
    Size flower = textureSize("back_flower.png");
    addPicture(menuLayer, "back_flower.png", Vec2(W / 2, flower.height / 2 * scale), scale);
    Size light = textureSize("back_light.png");
    addPicture(menuLayer, "back_light.png", Vec2(W - light.width / 2 * scale, light.height / 2 * scale), scale);

    initPoint();

    auto title = Sprite::create(localizedImage("title.png"));
    title->setScale(scale);
    title->setPosition(W / 2, H - (twoRowDesk ? 480 : 580) * scale);

    auto start = MenuItemImage::create(localizedImage("start_btn_off.png"), localizedImage("start_btn_on.png"),
                                       [this](Ref* sender) { menuStartBtnCallback(sender); });
    auto help = MenuItemImage::create(localizedImage("help_btn_off.png"), localizedImage("help_btn_on.png"),
                                      [this](Ref* sender) { menuRulesBtnCallback(sender); });
    start->setScale(scale);
    help->setScale(scale);
    // The level button lies between the two, showing the level the table was built with.
    level = levelFromSetting(Application::getInstance()->getSettings()->getIntegerForKey(kLevelKey, 0));
    auto levelItem = MenuItemImage::create(localizedImage(levelPicture(level, false)),
                                           localizedImage(levelPicture(level, true)),
                                           [this](Ref* sender) { menuLevelBtnCallback(sender); });
    levelItem->setScale(scale);
    levelButton = levelItem.get();
    auto menu = Menu::create(start.get(), help.get(), levelItem.get());
    menu->setPosition(W / 2, H / 2);
    placeItem(menu.get(), start.get(), Vec2(W / 2, H / 2 - 100 * scale));
    placeItem(menu.get(), help.get(), Vec2(W / 2, H / 2 - 500 * scale));
    placeItem(menu.get(), levelItem.get(), Vec2(W / 2, H / 2 - 300 * scale));

    menuLayer->addChild(title.get());
    menuLayer->addChild(menu.get());
    addChild(menuLayer);
    return true;
}

// --- the playing face -----------------------------------------------------------------------------

bool GameDesk::buildPlayingFace() {
    auto layer = Layer::create();
    cardLayer = layer.get();
    Size frame = getFrameSize();
    float W = frame.width, H = frame.height, s = scale;
    float yc = getCardCenter();
    float d = H - 1115 * s;

    // The table cloth covers the screen, the overflow cut off.
    addPicture(cardLayer, "background.png", Vec2(W / 2, H / 2), W / H > 0.6064453f ? W / 1242 : H / 2048);

    auto deskArea = Sprite::create("backcenter.png");
    float deskH = deskArea->getTexture() ? float(deskArea->getTexture()->getPixelsHigh()) : 0;
    deskArea->setScale(s, deskH > 0 ? d / deskH : s);
    deskArea->setPosition(W / 2, yc);
    cardLayer->addChild(deskArea.get());
    float ht = textureSize("backcenter_top.png").height;
    addPicture(cardLayer, "backcenter_top.png", Vec2(W / 2, yc + d / 2 - ht / 2 * s), s);
    addPicture(cardLayer, "backcenter_bottom.png", Vec2(W / 2, yc - d / 2 + ht / 2 * s), s);

    Size selfFrame = textureSize("self_card_frame.png");
    addPicture(cardLayer, "self_card_frame.png", Vec2(W / 2, selfFrame.height / 2 * s), s);
    Size otherFrame = textureSize("other_card_frame.png");
    addPicture(cardLayer, "other_card_frame.png", Vec2(otherFrame.width / 2 * s, H - otherFrame.height / 2 * s), s);

    Size info = textureSize("score_info.png");
    Vec2 humanInfo(info.width / 2 * s + 10 * s, 485 * s);
    Vec2 computerInfo(info.width / 2 * s + 10 * s, H - 432 * s);
    addPicture(cardLayer, "score_info.png", humanInfo, s);
    addPicture(cardLayer, "score_info.png", computerInfo, s);

    struct Counter {
        RefList<Number>* list;
        Vec2 offset;
    };
    const Counter counters[] = {
        {&bombShakeNumbers, Vec2(-67, 45)}, {&pressedNumbers, Vec2(57, 45)}, {&goNumbers, Vec2(-67, -8)},
        {&pointNumbers, Vec2(57, -8)},      {&scoreNumbers, Vec2(-77, -52)},
    };
    for (const Counter& counter : counters) {
        counter.list->clear();
        for (int i = 0; i < 2; ++i) {
            auto number = Number::create("num5.png", 10);
            if (!number) continue;
            Vec2 panel = i == 0 ? computerInfo : humanInfo;
            number->setPosition(panel + counter.offset * s);
            cardLayer->addChild(number.get());
            counter.list->pushBack(number.get());
        }
    }

    initData();

    // The turn lights just below and just above the desk area; stretched across short screens.
    auto placeLight = [&](const std::string& file, bool below) {
        auto sprite = Sprite::create(file);
        Size size = sprite->getTexture() ? sprite->getTexture()->getContentSize() : Size();
        float y = below ? yc - d / 2 - size.height / 2 * s : yc + d / 2 + size.height / 2 * s;
        sprite->setPosition(W / 2, y);
        if (H <= 1242 && size.width > 0)
            sprite->setScale(W / size.width, s);
        else
            sprite->setScale(s);
        sprite->setVisible(false);
        cardLayer->addChild(sprite.get());
        return sprite.get();
    };
    humanTurnLight = placeLight("down_light.png", true);
    computerTurnLight = placeLight("up_light.png", false);

    auto outChoice = SelOnePanel::create();
    auto openChoice = SelOnePanel::create();
    auto showCards = ShowCardPanel::create();
    auto usePi = UsePiPanel::create();
    auto goStop = GoStopPanel::create();
    auto score = ScorePanel::create();
    auto titleHelp = HelpPanel::create();
    auto gameHelp = HelpPanel::create();
    if (outChoice) {
        outChoice->forOutCard = true;
        cardLayer->addChild(outChoice.get(), 300);
        outChoicePanel = outChoice.get();
    }
    if (openChoice) {
        openChoice->forOutCard = false;
        cardLayer->addChild(openChoice.get(), 300);
        openChoicePanel = openChoice.get();
    }
    if (showCards) {
        cardLayer->addChild(showCards.get(), 300);
        showCardPanel = showCards.get();
    }
    if (usePi) {
        cardLayer->addChild(usePi.get(), 300);
        usePiPanel = usePi.get();
    }
    if (goStop) {
        cardLayer->addChild(goStop.get(), 300);
        goStopPanel = goStop.get();
    }
    if (score) {
        cardLayer->addChild(score.get(), 300);
        scorePanel = score.get();
    }
    if (titleHelp) {
        menuLayer->addChild(titleHelp.get(), 300);
        titleHelpPanel = titleHelp.get();
    }
    if (gameHelp) {
        cardLayer->addChild(gameHelp.get(), 301);
        gameHelpPanel = gameHelp.get();
    }

    // Combination signs, each showing the first frame of its animation until announced.
    auto addSign = [&](const std::string& file, int frameCount, RefList<SpriteFrame>& frames) {
        cutFrames(file, frameCount, frames);
        auto sprite = Sprite::createWithSpriteFrame(frames.at(0));
        sprite->setScale(s);
        sprite->setVisible(false);
        cardLayer->addChild(sprite.get(), 290);
        return sprite.get();
    };
    grassDaySign = addSign("cao_dan.png", 4, grassDayFrames);
    cleanDaySign = addSign("qing_dan.png", 4, cleanDayFrames);
    redDaySign = addSign("hong_dan.png", 4, redDayFrames);
    birdSign = addSign("bird.png", 2, birdFrames);

    for (int count = 1; count <= 9; ++count) texture("go" + std::to_string(count) + ".png");
    auto go = Sprite::create("go1.png");
    go->setVisible(false);
    cardLayer->addChild(go.get(), 290);
    goSign = go.get();

    auto addLightSign = [&](const std::string& file) {
        auto sprite = Sprite::create(file);
        sprite->setOpacity(0);
        sprite->setScale(s);
        cardLayer->addChild(sprite.get(), 290);
        return sprite.get();
    };
    threeLightSign = addLightSign("three_light.png");
    fourLightSign = addLightSign("four_light.png");
    fiveLightSign = addLightSign("five_light.png");

    for (int i = 0; i < 2; ++i) {
        auto counterFrame = Sprite::create("skin_num_frame.png");
        counterFrame->setScale(s);
        counterFrame->setVisible(false);
        cardLayer->addChild(counterFrame.get(), 280);
        skinCountFrame[i] = counterFrame.get();
    }
    for (int i = 0; i < 2; ++i) {
        auto label = Label::createWithSystemFont("", "Arial", 40 * s);
        label->setColor(Color3B(255, 255, 0));
        label->setVisible(false);
        cardLayer->addChild(label.get(), 280);
        skinCountLabel[i] = label.get();
    }

    auto shadow = Sprite::create("feces_shadow.png");
    shadow->setScale(s);
    shadow->setVisible(false);
    cardLayer->addChild(shadow.get(), 290);
    pressedShadow = shadow.get();

    if (auto sound = SoundButton::create()) {
        sound->setPosition(W - 70 * s, H - 70 * s);
        cardLayer->addChild(sound.get());
        soundButton = sound.get();
    }

    auto question = MenuItemImage::create("btn_question_off.png", "btn_question_on.png",
                                          [this](Ref* sender) { menuRulesGameBtnCallback(sender); });
    question->setScale(s);
    auto again = MenuItemImage::create(localizedImage("btn_again_off.png"), localizedImage("btn_again_on.png"),
                                       [this](Ref* sender) { menuAgainBtnCallback(sender); });
    again->setScale(s);
    again->setVisible(false);
    again->setEnabled(false);
    auto menu = Menu::create(question.get(), again.get());
    menu->setPosition(W / 2, H / 2);
    placeItem(menu.get(), question.get(), Vec2(W - 200 * s, H - 70 * s));
    placeItem(menu.get(), again.get(), Vec2(W / 2, yc - d / 2 + ht / 2 * s + 120 * s));
    cardLayer->addChild(menu.get(), 290);
    gameMenu = menu.get();
    againButton = again.get();

    auto feces = Sprite::create("feces.png");
    feces->setScale(s);
    feces->setVisible(false);
    cardLayer->addChild(feces.get(), 290);
    pressedSign = feces.get();

    addChild(cardLayer);
    cardLayer->setVisible(false);
    wireScreen();
    reset();
    updateNumbers();
    interstitialCounter = 0;
    return true;
}

// --- what the leaves get of the table --------------------------------------------------------------

void GameDesk::wireScreen() {
    for (std::size_t i = 0; i < players.size() && i < 2; ++i) {
        PlayerSeat& seat = players[i]->seat;
        seat.cardLayer = cardLayer;
        seat.handSlots = &handSlotPos[i];
        seat.pointPile = &pointPilePos[i];
        seat.skinSlots = &skinSlotPos[i];
        seat.skinCountFrame = skinCountFrame[i];
        seat.skinCountLabel = skinCountLabel[i];
        seat.handPlayable = [this] { return turnPlayer == rules::kHuman && handPlayable; };
        seat.playCard = [this](Card* card) { playerOutCard(1, card); };
    }
    for (SelOnePanel* panel : {outChoicePanel, openChoicePanel}) {
        if (!panel) continue;
        panel->setTouchGate(this);
        panel->answer = [this](bool forOut, Card* candidate) {
            if (forOut) {
                chosenOutTarget = candidate;
                afterSelOutCard();
            } else {
                chosenOpenTarget = candidate;
                afterSelOpenCard();
            }
        };
    }
    if (usePiPanel) {
        usePiPanel->answerYes = [this] { onYes(); };
        usePiPanel->answerNo = [this] { onNo(); };
    }
    if (goStopPanel) {
        goStopPanel->answerGo = [this] { onGo(); };
        goStopPanel->answerStop = [this] { onStop(); };
    }
    if (scorePanel) {
        ScoreAnswers& a = scorePanel->answers;
        a.sheet = [this](rules::Payment& pay) {
            if (players.size() != 2) return false;
            pay = shownPayment();
            return true;
        };
        a.dealOver = [this] { return gameState == rules::kDealFinished; };
        a.playAgain = [this] { gameBegin(); };
        a.dismissed = [this] {
            hideBanner();
            hideInterstitial();
        };
        a.closed = [this] {
            if (againButton) {
                againButton->setVisible(true);
                againButton->setEnabled(true);
            }
        };
    }
    if (soundButton) soundButton->touchGate = this;
}

// --- buttons --------------------------------------------------------------------------------------

void GameDesk::menuStartBtnCallback(Ref*) {
    // The title takes 0.2 s to turn away and can still be pressed meanwhile; the flag makes a
    // second press do nothing, so the flip is not started twice.
    if (startPressed) return;
    startPressed = true;
    playSound("btn");
    hideBanner();
    if (!menuLayer) return;
    // The title layer turns from 0 to -90 degrees. It is then edge-on and cannot be seen, and that
    // is the moment onFlipHalf runs.
    menuLayer->runAction(Sequence::create(OrbitCamera::create(0.2f, 1, 0, 0, -90, 0, 0),
                                          CallFunc::create([this] { onFlipHalf(); })));
}

void GameDesk::menuRulesBtnCallback(Ref*) {
    playSound("btn");
    if (titleHelpPanel) titleHelpPanel->show();
}

void GameDesk::menuLevelBtnCallback(Ref*) {
    if (startPressed) return;
    playSound("btn");
    setLevel(level == ComputerLevel::Classic ? ComputerLevel::Strong : ComputerLevel::Classic);
}

void GameDesk::setLevel(ComputerLevel value) {
    level = value;
    Application::getInstance()->getSettings()->setIntegerForKey(kLevelKey, levelSetting(value));
    if (!levelButton) return;
    if (Sprite* normal = levelButton->getNormalImage()) normal->setTexture(localizedImage(levelPicture(value, false)));
    if (Sprite* pressed = levelButton->getSelectedImage()) pressed->setTexture(localizedImage(levelPicture(value, true)));
}

void GameDesk::menuRulesGameBtnCallback(Ref*) {
    playSound("btn");
    if (gameHelpPanel) gameHelpPanel->show();
}

void GameDesk::menuAgainBtnCallback(Ref*) {
    if (gameState != rules::kDealFinished) return;
    if (againButton) {
        againButton->setVisible(false);
        againButton->setEnabled(false);
    }
    gameBegin();
}

// --- sound effects --------------------------------------------------------------------------------

void GameDesk::playSound(const std::string& name) {
    // The switch is read at each call, so a change takes effect from the next sound. If the button
    // was never created, sounds are played.
    if (soundButton && !soundButton->soundOn) return;
    Director::getInstance()->getSoundPlayer()->playEffect("ogg/" + name + ".ogg", false, 1.0f, 0.0f, 1.0f);
}

// Gives playSound a form that takes a node first; the node is ignored and the sound switch still
// applies.
void GameDesk::playSoundCallback(Node*, const std::string& name) { playSound(name); }

// --- pictures in the interface language -----------------------------------------------------------

std::string GameDesk::languageSuffix(int language) {
    switch (language) {
    case 1: return "_cn";
    case 2: return "_cnt";
    case 3: return "_jp";
    default: return "";  // English, and Korean shown as English
    }
}

std::string GameDesk::localizedImage(const std::string& baseName) const {
    // The setting is read on each call, with 0 as its default. Pictures already built keep their
    // language until they are created again.
    int language = Application::getInstance()->getSettings()->getIntegerForKey("language", 0);
    std::string suffix = languageSuffix(language);
    if (suffix.empty()) return baseName;
    // The suffix goes before the last dot: "title.png" with language 1 becomes "title_cn.png". A
    // name without a dot gets the suffix at its end.
    std::size_t dot = baseName.rfind('.');
    if (dot == std::string::npos) return baseName + suffix;
    return baseName.substr(0, dot) + suffix + baseName.substr(dot);
}
