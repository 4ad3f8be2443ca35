// Menu items and menus (see the touch rule in Menu.h).
#include "engine/Menu.h"

#include "engine/Director.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------------------------

bool MenuItem::initWithCallback(Callback cb) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Cascading lets a fade or tint of the item reach its child sprites; without it Node::visit()
    // would hand them full opacity and white.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = std::move(cb);
    return true;
}

void MenuItem::setEnabled(bool on) { enabled_ = on; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The call-back may remove this item from its menu. The extra reference keeps the object alive
    // until the call has returned.
    RefPtr<Node> keep(this);
    Callback cb = callback_;  // the call-back may replace itself
    cb(this);
}

Rect MenuItem::rect() const { return getBoundingBox(); }

// --- MenuItemImage -------------------------------------------------------------------------------

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            Callback cb) {
    return create(normalImage, selectedImage, std::string(), std::move(cb));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            const std::string& disabledImage, Callback cb) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    if (!item->initWithImages(normalImage, selectedImage, disabledImage, std::move(cb))) return {};
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, Callback cb) {
    if (!initWithCallback(std::move(cb))) return false;
    // A picture that cannot be made gives a null reference and the item still initialises. Anchor
    // and position are both zero, so the pictures share the item's origin and lie over one
    // another.
    auto place = [this](const std::string& file) -> RefPtr<Sprite> {
        if (file.empty()) return {};
        RefPtr<Sprite> s = Sprite::create(file);
        if (!s) return {};
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        addChild(s.get());
        return s;
    };
    normal_ = place(normalImage);
    selected_img_ = place(selectedImage);
    disabled_ = place(disabledImage);
    // The normal picture alone sets the touch area, whichever picture is shown, because Menu tests
    // touches against the content size.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
    return true;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool on) {
    // The base class stores enabled_ first, since updateImagesVisibility() reads it to pick the
    // picture.
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

// Disabled takes precedence over selected, and a missing picture falls back to the normal one. An
// item disabled while pressed, with no disabled picture, therefore shows its normal picture.
void MenuItemImage::updateImagesVisibility() {
    Sprite* shown = normal_.get();
    if (!enabled_) {
        if (disabled_) shown = disabled_.get();
    } else if (isSelected()) {
        if (selected_img_) shown = selected_img_.get();
    }
    for (Sprite* s : {normal_.get(), selected_img_.get(), disabled_.get()})
        if (s) s->setVisible(s == shown);
}

// --- Menu ----------------------------------------------------------------------------------------

RefPtr<Menu> Menu::create() { return makeRef<Menu>(); }

RefPtr<Menu> Menu::createWithItems(const std::vector<MenuItem*>& items) {
    RefPtr<Menu> m(new Menu());
    if (!m->initWithItems(items)) return {};
    return m;
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    Size s = getContentSize();
    setPosition(s.width / 2, s.height / 2);
    for (MenuItem* item : items)
        if (item) addChild(item);
    listener_ = EventListenerTouchOneByOne::createFor(this, true);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    addTouchListenerOnce(listener_.get(), listenerAdded_);
}

// getChildren() returns drawing order, so walking it backwards finds the topmost of overlapping
// items first.
MenuItem* Menu::getItemForTouch(Touch* touch) {
    Vec2 at = touch->getLocation();
    const auto& kids = getChildren();
    for (std::size_t i = kids.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(kids[i].get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes account of its scale and its parents': an item 50
        // wide at scale 2 takes touches over 100 units of its parent.
        Vec2 local = item->convertToNodeSpace(at);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

// The selected item if it is still one of this menu's children (it may have been removed meanwhile).
static MenuItem* stillHere(const Menu* menu, MenuItem* item) {
    if (!item) return nullptr;
    // Only addresses are compared; nothing is read through item, which may no longer exist.
    for (const auto& c : menu->getChildren())
        if (c.get() == item) return item;
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // One touch is followed at a time. While tracking_ is set a second finger is refused; ending
    // or cancelling the first clears it.
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    item->selected();
    tracking_ = true;
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    // This must come before the comparison, so that unselected() is not called on an item that has
    // left the menu.
    selectedItem_ = stillHere(this, selectedItem_);
    MenuItem* item = getItemForTouch(touch);
    // Null equals null here, so moving about outside the items does nothing. Sliding off an item
    // unselects it but tracking goes on, and sliding back selects it again.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!tracking_) return;
    // Tracking state is cleared and both references are taken before activate(), whose call-back
    // may remove the item or the whole menu.
    tracking_ = false;
    RefPtr<Node> keepMenu(this);
    RefPtr<MenuItem> item(stillHere(this, selectedItem_));
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    // The hit test is repeated at release: an item that was hidden, disabled or moved away since
    // the last move is not activated.
    if (getItemForTouch(touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    if (MenuItem* item = stillHere(this, selectedItem_)) item->unselected();
    selectedItem_ = nullptr;
}

}  // namespace engine
