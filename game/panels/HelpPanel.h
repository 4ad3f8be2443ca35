// The rules of the game as one long scrolling page in the interface language.
#pragma once

#include <string>

#include "panels/Panel.h"

// The forward declaration is enough for the RefPtr member below; code that creates the view or
// calls into it needs panels/MyScrollView.h.
class MyScrollView;

class HelpPanel : public Panel, public engine::ScrollViewDelegate {
public:
    static engine::RefPtr<HelpPanel> create();
    bool init() override;
    // Hides Panel::show, which is not virtual: a call through a Panel pointer runs the base slide
    // and not this method. The same holds for unshow.
    void show();
    void unshow();
    void appear();
    void disappear();
    void btnCloseClicked(engine::Ref* sender);
    void loadHelp();
    void loadEnHelp();
    void loadCnHelp();
    void loadCntHelp();
    void loadJpHelp();

    int getScrollWidth() const;
    int getScrollHeight() const;
    void refit();
    // help::Page passes size unscaled (50 or 70) but offset already multiplied by scale, so the
    // two arguments are in different units.
    void addText(const std::string& text, float size, const std::string& font, engine::Vec2 offset);
    void addTitle(const std::string& text, float size, const std::string& font, engine::Vec2 offset);
    void drawGradientRect();
    void addTextCenter(const std::string& text, float size, const std::string& font, engine::Vec2 offset);
    void addTextWithMark(const std::string& mark, const std::string& text, float size, const std::string& font,
                         engine::Vec2 offset);
    void addTextAtLine(const std::string& text, float size, const std::string& font, engine::Vec2 pos);
    void addLine(float gap);
    void stackText(const std::string& text, float size, const std::string& font, engine::Vec2 offset,
                   engine::TextHAlignment align, engine::Vec2 anchor);
    void addCard(int id, engine::Vec2 pos);

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // Running height of the page, which is filled from the bottom up: help::Page::build sets it to
    // 0, runs the last block first, and places cards at its current value.
    float curY = 0;
    engine::RefPtr<MyScrollView> scrollView;
    engine::Menu* closeMenu = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    // Times the help has been shown; a delayed hide from unshow only applies while no show came after it.
    int openCount = 0;
};
