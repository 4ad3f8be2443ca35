// Menus of image buttons.
//
// A MenuItemImage shows its normal picture, its selected picture while a finger is on it, and its
// disabled picture (the normal one when none is given) while disabled. A Menu is a layer (at the frame's
// size, anchor ignored: its origin is where its items' positions are measured from, and it is placed by
// default at the screen centre) with its own swallowing touch listener.
//
// Touch rule: the menu claims (and swallows) a touch only when the menu and all its ancestors are visible,
// it is enabled, and the touch begins on an item that is visible and enabled; that item is selected.
// While the finger moves, the item under it (if visible and enabled) becomes the selected one, and none
// when it is off every item. When the touch ends on the selected item, the item is unselected and its
// call-back fires (activate); ending elsewhere fires nothing. A cancelled touch unselects and fires
// nothing. The four handlers are public so that a panel can forward touches to its menus by hand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    bool initWithCallback(Callback cb);
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Fires the call-back when enabled.
    virtual void activate();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // The item's area in its parent's (the menu's) space.
    Rect rect() const;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        Callback cb = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, Callback cb);
    bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                        const std::string& disabledImage, Callback cb);
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selected_img_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }

private:
    void updateImagesVisibility();
    RefPtr<Sprite> normal_, selected_img_, disabled_;
};

class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithItems(const std::vector<MenuItem*>& items);
    template <class... I>
    static RefPtr<Menu> create(I*... items) { return createWithItems({static_cast<MenuItem*>(items)...}); }
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }
    void onEnter() override;

protected:
    // The visible, enabled item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch);
    RefPtr<EventListenerTouchOneByOne> listener_;
    MenuItem* selectedItem_ = nullptr;
    bool enabled_ = true;
    bool tracking_ = false;
    bool listenerAdded_ = false;
};

}  // namespace engine
