// The table's screen on screens of other sizes (every picture worked out from the layout rules) and the
// drawing order of the playing face as built.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "game/table/SceneQueries.h"
#include "widgets/Number.h"
#include "widgets/SoundButton.h"

using namespace engine;
using namespace scene_queries;

namespace {

Size picture(const std::string& file) {
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(file);
    return Size(float(tex->getPixelsWide()), float(tex->getPixelsHigh()));
}

// Index of a child in its parent's drawing list (children of equal z are drawn in this order).
std::ptrdiff_t indexIn(Node* parent, Node* child) {
    const auto& kids = parent->getChildren();
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i].get() == child) return std::ptrdiff_t(i);
    return -1;
}

}  // namespace

// Every picture of both faces sits where the layout rules put it, on screens of several shapes: a
// narrow tall phone, a two-row tablet and a short screen whose turn lights stretch.
TEST(SceneOnOtherScreens, BothFacesOnOtherScreens) {
    for (Size frame : {Size(1080, 2340), Size(1536, 2048), Size(720, 1200)}) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        TableFixture t(frame);
        GameDesk* d = t.desk;
        const float W = frame.width, H = frame.height, s = W / 1242;
        const float yc = H / 2 + 24 * s, dh = H - 1115 * s;
        struct Place {
            const char* what;
            Node* node;
            Vec2 at;
            float scaleX, scaleY;
        };
        Node* M = d->menuLayer;
        Node* L = d->cardLayer;
        const float ht = picture("backcenter_top.png").height;
        const Size down = picture("down_light.png"), up = picture("up_light.png");
        const bool stretch = H <= 1242;
        const float bgScale = W / H > 0.6064453f ? W / 1242 : H / 2048;
        const Place places[] = {
            {"main_bk", d->background, {W / 2, H / 2}, W / 1242, H / 2048},
            {"moon", spriteOf(M, "back_moon.png"), {W / 2, H - picture("back_moon.png").height / 2 * s}, s, s},
            {"bird", spriteOf(M, "back_bird.png"), {W - picture("back_bird.png").width / 2 * s, H - 298 * s}, s, s},
            {"flower", spriteOf(M, "back_flower.png"), {W / 2, picture("back_flower.png").height / 2 * s}, s, s},
            {"light", spriteOf(M, "back_light.png"),
             {W - picture("back_light.png").width / 2 * s, picture("back_light.png").height / 2 * s}, s, s},
            {"title", spriteOf(M, "title.png"), {W / 2, H - (d->twoRowDesk ? 480 : 580) * s}, s, s},
            {"start", itemOf(menuOf(M), "start_btn_off.png"), {W / 2, H / 2 - 100 * s}, s, s},
            {"help", itemOf(menuOf(M), "help_btn_off.png"), {W / 2, H / 2 - 500 * s}, s, s},
            {"background", spriteOf(L, "background.png"), {W / 2, H / 2}, bgScale, bgScale},
            {"desk area", spriteOf(L, "backcenter.png"), {W / 2, yc}, s, dh / picture("backcenter.png").height},
            {"desk top", spriteOf(L, "backcenter_top.png"), {W / 2, yc + dh / 2 - ht / 2 * s}, s, s},
            {"desk bottom", spriteOf(L, "backcenter_bottom.png"), {W / 2, yc - dh / 2 + ht / 2 * s}, s, s},
            {"self frame", spriteOf(L, "self_card_frame.png"), {W / 2, picture("self_card_frame.png").height / 2 * s},
             s, s},
            {"other frame", spriteOf(L, "other_card_frame.png"),
             {picture("other_card_frame.png").width / 2 * s, H - picture("other_card_frame.png").height / 2 * s}, s, s},
            {"human info", spriteOf(L, "score_info.png", 0), {picture("score_info.png").width / 2 * s + 10 * s, 485 * s},
             s, s},
            {"computer info", spriteOf(L, "score_info.png", 1),
             {picture("score_info.png").width / 2 * s + 10 * s, H - 432 * s}, s, s},
            {"human light", d->humanTurnLight, {W / 2, yc - dh / 2 - down.height / 2 * s}, stretch ? W / down.width : s, s},
            {"computer light", d->computerTurnLight, {W / 2, yc + dh / 2 + up.height / 2 * s}, stretch ? W / up.width : s,
             s},
            {"sound", d->soundButton, {W - 70 * s, H - 70 * s}, 1, 1},
            {"question", itemOf(d->gameMenu, "btn_question_off.png"), {W - 200 * s, H - 70 * s}, s, s},
            {"again", d->againButton, {W / 2, yc - dh / 2 + ht / 2 * s + 120 * s}, s, s},
        };
        for (const Place& p : places) {
            SCOPED_TRACE(p.what);
            ASSERT_NE(p.node, nullptr);
            Vec2 at = worldPos(p.node);
            EXPECT_NEAR(at.x, p.at.x, 0.01f);
            EXPECT_NEAR(at.y, p.at.y, 0.01f);
            EXPECT_NEAR(p.node->getScaleX(), p.scaleX, 1e-5f);
            EXPECT_NEAR(p.node->getScaleY(), p.scaleY, 1e-5f);
        }
        for (Sprite* sign : {d->grassDaySign, d->cleanDaySign, d->redDaySign, d->birdSign, d->threeLightSign,
                             d->fourLightSign, d->fiveLightSign, d->pressedSign, d->pressedShadow, d->skinCountFrame[0],
                             d->skinCountFrame[1]})
            EXPECT_FLOAT_EQ(sign->getScale(), s);
        EXPECT_FLOAT_EQ(d->skinCountLabel[1]->getSystemFontSize(), 40 * s);
        // The combination signs show the first of their frames, cut side by side.
        Size cao = picture("cao_dan.png");
        EXPECT_EQ(d->grassDayFrames.at(3)->getRect(), Rect(3 * cao.width / 4, 0, cao.width / 4, cao.height));
        EXPECT_EQ(d->grassDaySign->getTextureRect(), d->grassDayFrames.at(0)->getRect());
    }
}

// Equal z-orders draw in the order of building: cloth, desk area and its edges, the frames, the
// information panels and their numbers, the turn lights, the sound switch; among the signs
// at 290 the button menu comes before the ppuk sign.
TEST(SceneOnOtherScreens, PlayingFaceDrawsInTheOrderItIsBuilt) {
    TableFixture t(Size(1080, 2340));
    GameDesk* d = t.desk;
    Node* L = d->cardLayer;
    std::vector<Node*> zeroBand = {spriteOf(L, "background.png"),
                                   spriteOf(L, "backcenter.png"),
                                   spriteOf(L, "backcenter_top.png"),
                                   spriteOf(L, "backcenter_bottom.png"),
                                   spriteOf(L, "self_card_frame.png"),
                                   spriteOf(L, "other_card_frame.png"),
                                   spriteOf(L, "score_info.png", 0),
                                   spriteOf(L, "score_info.png", 1),
                                   d->scoreNumbers.at(1),
                                   d->humanTurnLight,
                                   d->computerTurnLight,
                                   d->soundButton};
    std::vector<Node*> signBand = {d->grassDaySign,    d->cleanDaySign,   d->redDaySign,     d->birdSign,
                                   d->goSign,          d->threeLightSign, d->fourLightSign,  d->fiveLightSign,
                                   d->pressedShadow,   d->gameMenu,       d->pressedSign};
    for (const auto* band : {&zeroBand, &signBand}) {
        std::ptrdiff_t last = -1;
        for (Node* n : *band) {
            ASSERT_NE(n, nullptr);
            std::ptrdiff_t i = indexIn(L, n);
            EXPECT_GT(i, last);
            last = i;
        }
    }
    for (Node* n : zeroBand) EXPECT_EQ(n->getLocalZOrder(), 0);
    for (Node* n : signBand) EXPECT_EQ(n->getLocalZOrder(), 290);
}
