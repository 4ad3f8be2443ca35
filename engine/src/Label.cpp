// Text labels: the layout is rebuilt at once on every change that can move a glyph, and the content size
// follows it, so a parent can place a label by its height right after setting its text.

#include "engine/Label.h"

#include <algorithm>

#include "engine/Backend.h"
#include "engine/FontSystem.h"

namespace engine {

// One TextLayout is allocated for the label's life. relayout() assigns into it instead of
// replacing it, so the pointer that draw() puts in a command stays the same when the text changes.
Label::Label() : layout_(std::make_unique<TextLayout>()) {}

Label::~Label() = default;

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                          const Size& dimensions, TextHAlignment hAlignment,
                                          TextVAlignment vAlignment) {
    RefPtr<Label> label(new Label());
    if (!label->initWithSystemFont(text, font, fontSize, dimensions, hAlignment, vAlignment)) return {};
    return label;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    // The fields are written directly because each setter would lay the text out again; the single
    // relayout() below reads them once all are in place.
    text_ = text;
    font_ = font;
    fontSize_ = std::max(0.0f, fontSize);
    wrapWidth_ = std::max(0.0f, dimensions.width);
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    relayout();
}

void Label::setSystemFontSize(float size) {
    // Clamping comes before the comparison, so asking for -3 on a label already at 0 counts as no
    // change.
    size = std::max(0.0f, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

// Colour moves no glyph, so nothing is laid out again; draw() reads textColor_ when it builds the
// next command.
void Label::setTextColor(const Color4B& c) { textColor_ = c; }

void Label::setHorizontalAlignment(TextHAlignment h) {
    if (h == hAlign_) return;
    hAlign_ = h;
    relayout();
}

void Label::setWidth(float wrapWidth) {
    wrapWidth = std::max(0.0f, wrapWidth);
    if (wrapWidth == wrapWidth_) return;
    wrapWidth_ = wrapWidth;
    relayout();
}

// The height is unlimited whatever is asked: only the width counts.
void Label::setDimensions(float width, float /*height*/) { setWidth(width); }

int Label::getLineCount() const { return static_cast<int>(layout_->lines.size()); }

// The measured size must be copied after the layout is replaced: hit tests, anchors and bounding
// boxes work from the content size and would otherwise use the old text's extent.
void Label::relayout() {
    *layout_ = FontSystem::instance().layout(text_, font_, fontSize_, wrapWidth_, hAlign_);
    setContentSize(Size(layout_->width, layout_->height));
}

void Label::draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) {
    if (layout_->lines.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    // The command points at this label's own layout, so the label must outlive the command, and a
    // relayout() before the list is consumed changes what the command refers to.
    c.text = layout_.get();
    c.transform = nodeToWorld;
    // The products are computed as int and divided with truncation: a channel of 200 tinted by 128
    // gives 25600 / 255 = 100. A factor of 255 leaves the other one unchanged.
    c.color = Color4B(static_cast<uint8_t>(textColor_.r * color.r / 255), static_cast<uint8_t>(textColor_.g * color.g / 255),
                      static_cast<uint8_t>(textColor_.b * color.b / 255), static_cast<uint8_t>(textColor_.a * opacity / 255));
    const float w = layout_->width, h = layout_->height;
    c.corners[0] = nodeToWorld.apply(Vec2(0, 0));
    c.corners[1] = nodeToWorld.apply(Vec2(w, 0));
    c.corners[2] = nodeToWorld.apply(Vec2(w, h));
    c.corners[3] = nodeToWorld.apply(Vec2(0, h));
    c.node = this;
    list.push(c);
}

}  // namespace engine
