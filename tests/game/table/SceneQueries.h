// Looking things up on the table's screen by what they show: sprites and menu items by their picture,
// the first menu of a layer, and a node's place on the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace scene_queries {

// The sprites among parent's children that show the picture `file`, in child order.
inline std::vector<engine::Sprite*> spritesOf(engine::Node* parent, const std::string& file) {
    std::vector<engine::Sprite*> found;
    for (auto& child : parent->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get());
            s && s->getTexture() && s->getTexture()->getName() == file)
            found.push_back(s);
    return found;
}

// The nth of them, or null.
inline engine::Sprite* spriteOf(engine::Node* parent, const std::string& file, std::size_t nth = 0) {
    auto all = spritesOf(parent, file);
    return nth < all.size() ? all[nth] : nullptr;
}

// The first menu among parent's children, or null.
inline engine::Menu* menuOf(engine::Node* parent) {
    for (auto& child : parent->getChildren())
        if (auto* m = dynamic_cast<engine::Menu*>(child.get())) return m;
    return nullptr;
}

// The menu item whose normal picture is `file`, or null.
inline engine::MenuItemImage* itemOf(engine::Menu* menu, const std::string& file) {
    if (!menu) return nullptr;
    for (auto& child : menu->getChildren())
        if (auto* item = dynamic_cast<engine::MenuItemImage*>(child.get());
            item && item->getNormalImage() && item->getNormalImage()->getTexture()->getName() == file)
            return item;
    return nullptr;
}

// The node's anchor point on the screen.
inline engine::Vec2 worldPos(engine::Node* n) {
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

}  // namespace scene_queries
