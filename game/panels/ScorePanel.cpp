// The result panel. Sections: construction · show (the lines and the reveal) · dismissal and buttons.
#include "panels/ScorePanel.h"

#include <algorithm>
#include <cstdio>


using namespace engine;

namespace {

// The order must match the rows of kTitles, which is indexed by these values. LineKinds is the row
// count and has to stay last.
enum Line { Score, Generalissimo, Go, Bomb, Shaking, GoBak, GuangBak, PiBak, MeoungDda, Total, LineKinds };

// Columns: English (also Korean and any other value), simplified Chinese, traditional Chinese, Japanese.
const char* const kTitles[LineKinds][4] = {
    {"Score:", "分数:", "分數:", "スコア:"},
    {"Generalissimo:", "总统:", "總統:", "総統:"},
    {"Go:", "Go:", "Go:", "Go:"},
    {"Bomb:", "炸弹:", "炸彈:", "ポクタン:"},
    {"Shaking:", "摇一摇:", "搖一搖:", "フンドゥルギ:"},
    {"Go-bak:", "Go倍:", "Go倍:", "Go-bak:"},
    {"Guang-bak:", "缺“光”", "缺“光”", "光の欠如:"},
    {"Pi-bak:", "缺“空”:", "缺“空”:", "カスの欠如:"},
    {"Meoung-dda:", "缺“种”:", "缺“種”:", "種の欠如:"},
    {"Total:", "总计:", "總計:", "トータル:"},
};

const char* title(Line line, int language) {
    // Any setting outside 1 to 3 falls back to the English column, so the index stays inside the
    // four columns.
    int column = (language >= 1 && language <= 3) ? language : 0;
    return kTitles[line][column];
}

struct LanguagePictures {
    const char* againOff;
    const char* againOn;
    const char* win;
    const char* lose;
};

LanguagePictures picturesFor(int language) {
    switch (language) {
    case 1: return {"btn_again_off_cn.png", "btn_again_on_cn.png", "win_cn.png", "lose_cn.png"};
    // There is no traditional-Chinese win picture: the simplified one serves.
    case 2: return {"btn_again_off_cnt.png", "btn_again_on_cnt.png", "win_cn.png", "lose_cnt.png"};
    case 3: return {"btn_again_off_jp.png", "btn_again_on_jp.png", "win_jp.png", "lose_jp.png"};
    default: return {"btn_again_off.png", "btn_again_on.png", "win.png", "lose.png"};
    }
}

// The pattern must hold exactly one %lld conversion, since one long long is passed. Output beyond
// 63 characters is cut off by snprintf.
std::string format(const char* pattern, long long a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

// Zero and negative exponents give 1, and exponents from 62 up are held at 2^62 so that the shift
// cannot overflow a signed 64-bit value. An exponent of 3 gives 8.
long long powerOfTwo(int exponent) { return exponent <= 0 ? 1 : (exponent >= 62 ? (1LL << 62) : (1LL << exponent)); }

// The node appears at once when the delay ends, without a fade. The action runs on the node
// itself, so stopping the actions of content does not cancel it; stopping the node's own actions
// does.
void revealAfter(Node* node, float delay) {
    node->runAction(Sequence::create(DelayTime::create(delay), CallFuncN::create([](Node* n) { n->setOpacity(255); })));
}

}  // namespace

RefPtr<ScorePanel> ScorePanel::create() { return makeRef<ScorePanel>(); }

bool ScorePanel::init() {
    if (!Panel::init()) return false;
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    const float cx = frame.width / 2, cy = frame.height / 2;
    int language = Application::getInstance()->getSettings()->getIntegerForKey("language", 0);
    LanguagePictures pictures = picturesFor(language);

    picture = addPicture("score_panel_blue.png", Vec2(cx, cy));
    auto again = makeButton(pictures.againOff, pictures.againOn, Vec2(0, -398 * scale),
                            [this](Ref* sender) { onBtnAgain(sender); });
    auto close = makeButton("btn_close.png", "btn_close.png", Vec2(431 * scale, 556 * scale),
                            [this](Ref* sender) { onBtnClose(sender); });
    playAgainButton = again.get();
    closeButton = close.get();
    menu = addMenu(playAgainButton, closeButton, Vec2(cx, cy));

    auto win = Sprite::create(pictures.win);
    auto lose = Sprite::create(pictures.lose);
    for (Sprite* s : {win.get(), lose.get()}) {
        s->setScale(scale);
        s->setPosition(cx, cy + 336 * scale);
        s->setVisible(false);
        content->addChild(s);
    }
    winPicture = win.get();
    losePicture = lose.get();
    return true;
}

// --- show ---

void ScorePanel::show() {
    touchListener->setSwallowTouches(true);
    playAgainButton->setEnabled(true);
    menu->setEnabled(true);
    setVisible(true);

    for (Label* label : labels) label->removeFromParent();
    labels.clear();
    lineCount = 1;

    rules::Payment pay;
    if (answers.sheet && answers.sheet(pay)) {
        int language = Application::getInstance()->getSettings()->getIntegerForKey("language", 0);
        const bool humanWon = pay.winner == 1;
        winPicture->setVisible(humanWon);
        losePicture->setVisible(!humanWon);
        const int g = pay.goCount, b = pay.bombs, k = pay.shakes;

        // One or two Go calls each added a point to the base; the Score line shows the points before.
        addText(title(pay.fourOfMonth ? Generalissimo : Score, language), format("%lld", pay.shownScore()));
        if (g > 0) {
            ++lineCount;
            std::string value = format("%lld", g);
            if (g > 2) value += format("(x%lld)", powerOfTwo(g - 2));
            addText(title(Go, language), value);
        }
        if (b > 0) {
            ++lineCount;
            addText(title(Bomb, language), format("x%lld", powerOfTwo(b)));
        } else if (k > 0) {
            ++lineCount;
            addText(title(Shaking, language), format("x%lld", powerOfTwo(k)));
        }
        const std::pair<bool, Line> penalties[] = {
            {pay.goBak, GoBak}, {pay.guangBak, GuangBak}, {pay.piBak, PiBak}, {pay.meoungDda, MeoungDda}};
        for (auto [applies, line] : penalties) {
            if (!applies) continue;
            ++lineCount;
            addText(title(line, language), "x2");
        }
        lineCount += 2;
        // The money that really moved (less than the formula's when the totals could not hold it).
        long long total = pay.humanTotal();
        addText(title(Total, language), format("%lld", total));
    }

    content->stopAllActions();
    content->setOpacity(0);
    content->setScale(0.9f);
    content->runAction(Spawn::create(ScaleTo::create(0.2f, 1.0f), FadeIn::create(0.2f)));

    // Line j (in the order added) appears at j × 0.35 s, the play-again button 0.35 s after the last.
    std::size_t lines = labels.size() / 2;
    for (std::size_t i = 0; i < labels.size(); ++i) revealAfter(labels.at(i), float(i / 2) * 0.35f);
    playAgainButton->stopAllActions();
    playAgainButton->setOpacity(0);
    revealAfter(playAgainButton, float(lines) * 0.35f);
}

// Adds one title and one value label at the row given by lineCount, without changing it. Row 1
// lies 165·scale above the centre, and each further row is 60·scale lower. The title must be
// pushed before the value as a pair, because show works out the reveal times from the positions in
// the list.
void ScorePanel::addText(const std::string& titleText, const std::string& value) {
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    const float y = frame.height / 2 + 225 * scale - float(lineCount) * 60 * scale;
    const float xs[2] = {frame.width / 2 - 360 * scale, frame.width / 2 + 125 * scale};
    const std::string* texts[2] = {&titleText, &value};
    for (int i = 0; i < 2; ++i) {
        auto label = Label::createWithSystemFont(*texts[i], "Arial", 62 * scale, Size(0, 0), TextHAlignment::LEFT);
        label->setTextColor(Color4B(0, 0, 0, 255));
        // Anchoring at the left middle makes both columns line up on their left edges, however
        // long the texts are.
        label->setAnchorPoint(Vec2(0, 0.5f));
        // Starts transparent; the reveal set up at the end of show makes it visible.
        label->setOpacity(0);
        label->setPosition(xs[i], y);
        content->addChild(label);
        labels.pushBack(label.get());
    }
}

// --- dismissal and buttons ---

// The content stays where it is, only transparent, so the whole menu is switched off with it: no
// button of the panel answers an unseen tap until the next show.
void ScorePanel::unshow() {
    content->stopAllActions();
    content->runAction(FadeOut::create(0.2f));
    touchListener->setSwallowTouches(false);
    playAgainButton->setEnabled(false);
    menu->setEnabled(false);
}

void ScorePanel::onBtnAgain(Ref*) {
    unshow();
    if (!answers.dealOver || !answers.dealOver()) return;
    runAction(Sequence::create(DelayTime::create(0.22f), CallFunc::create([this] {
        if (answers.playAgain) answers.playAgain();
    })));
    if (answers.dismissed) answers.dismissed();
}

void ScorePanel::onBtnClose(Ref*) {
    unshow();
    if (answers.dismissed) answers.dismissed();
    if (answers.closed) answers.closed();
}
