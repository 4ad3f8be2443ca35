// The base of the dialog panels: a full-screen transparent layer with a content layer that carries the
// panel's pictures, buttons and cards (and is what moves and fades), the screen scale, and a touch
// listener that claims every touch (visible or not), forwards it by hand to the panel's menus and, while
// swallowing is on, keeps it from the table underneath.
#pragma once

#include "engine/engine.h"

class Panel : public engine::LayerColor {
public:
    ~Panel() override;
    bool init() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Base slide-up show and slide-down unshow (used by the rules help).
    void show();
    void unshow();

    // Registers a menu to receive forwarded touches (appends to menus and a false flag to menuTouched).
    void registerMenu(engine::Menu* menu);

    // The parts of the decision panels, each added on top of what the content holds (positions in the
    // content's pixels): the panel's picture, scaled; a button of an off and an on picture, scaled and
    // fading with the content, for a menu; the menu of two such buttons, fading with the content and
    // registered for the forwarded touches.
    engine::Sprite* addPicture(const std::string& file, engine::Vec2 at = engine::Vec2(0, 0));
    engine::RefPtr<engine::MenuItemImage> makeButton(const std::string& off, const std::string& on, engine::Vec2 at,
                                                     engine::MenuItem::Callback onTap) const;
    engine::Menu* addMenu(engine::MenuItemImage* first, engine::MenuItemImage* second,
                          engine::Vec2 at = engine::Vec2(0, 0));

    // The slide-in of the decision panels: content from just beyond the right edge of the screen to
    // 10·scale from it, at a height of 600·scale, fading in over 0.35 s; slideOut runs it backwards.
    // pictureWidth is the drawn width of the panel's picture.
    void slideIn(float pictureWidth);
    void slideOut(float pictureWidth);

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    float scale = 1;
    engine::LayerRGBA* content = nullptr;
    engine::RefList<engine::Bool> menuTouched;
    engine::RefList<engine::Menu> menus;
};
