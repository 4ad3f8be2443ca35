// Text labels with a system font.
//
// The content size comes from real text layout: the font name is resolved through the font system ("Arial"
// gives the system's Arial-compatible font, for example Liberation Sans), glyphs that font lacks (Chinese,
// Japanese) fall back to a CJK font, and the text is wrapped at the wrap width (word by word for spaced
// scripts, character by character for CJK; explicit "\n" breaks lines). With a wrap width of 0 the label
// is one line per "\n" as wide as its text. Height is unlimited: it is the number of lines times the line
// height. The anchor point is honoured like any node's (default (0.5, 0.5)).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextLayout;  // lines and glyph positions, made by the font system (engine/FontSystem.h)

class Label : public Node {
public:
    // dimensions.width = wrap width (0: no wrapping); dimensions.height is ignored (unlimited).
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                              const Size& dimensions = Size(0, 0),
                                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                                              TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithSystemFont(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment);
    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return font_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return textColor_; }
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setWidth(float wrapWidth);
    void setDimensions(float width, float height);
    float getWidth() const { return wrapWidth_; }
    int getLineCount() const;

    // The current layout; rebuilt at once whenever text, font, size, alignment or width change, and the
    // content size set from it.
    const TextLayout& getLayout() const { return *layout_; }
    // One Text command: the layout in node space, colour = text colour × displayed colour, alpha = text
    // alpha × displayed opacity; corners = the content rectangle on screen. Nothing for an empty text.
    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) override;

private:
    void relayout();
    std::string text_, font_;
    float fontSize_ = 12, wrapWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_{255, 255, 255, 255};
    std::unique_ptr<TextLayout> layout_;
};

}  // namespace engine
