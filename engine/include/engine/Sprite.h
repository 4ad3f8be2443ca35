// Pictures: textures (from the cache), sprite frames, frame animations and sprites.
//
// Texture rectangles are in the image's pixels with the origin at the image's top-left corner and y
// downwards, as pictures are drawn; a sprite's content size is its rectangle's size.
// A picture that cannot be found gives a texture of size 0 that draws nothing: the cache names the file on
// stderr once and the game goes on. Sprite::create never fails for a missing file.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Texture2D : public Ref {
public:
    Texture2D(std::string name, std::string path, int width, int height)
        : name_(std::move(name)), path_(std::move(path)), width_(width), height_(height) {}
    const std::string& getName() const { return name_; }  // the file name the game asked for
    const std::string& getPath() const { return path_; }  // the resolved file, empty when missing
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    bool isValid() const { return !path_.empty() && width_ > 0 && height_ > 0; }

    // Slot for a renderer's own data (its GPU texture); the renderer owns what it puts here.
    void* rendererHandle = nullptr;
    void (*releaseRendererHandle)(void*) = nullptr;
    ~Texture2D() override { if (rendererHandle && releaseRendererHandle) releaseRendererHandle(rendererHandle); }

private:
    std::string name_, path_;
    int width_, height_;
};

// Resolves file names against the resources folder and keeps every picture once loaded.
class TextureCache {
public:
    explicit TextureCache(std::string resourcesDir = {});
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    void setResourcesDir(std::string dir) { resourcesDir_ = std::move(dir); }
    const std::string& getResourcesDir() const { return resourcesDir_; }
    // Never null. A missing or unreadable picture gives a size-0 texture and one line on stderr.
    Texture2D* addImage(const std::string& fileName);
    Texture2D* getTextureForKey(const std::string& fileName) const;
    // Absolute path of a resource file, empty when it does not exist.
    std::string fullPathFor(const std::string& fileName) const;
    std::size_t size() const { return textures_.size(); }
    // File names reported missing so far (each reported once).
    const std::unordered_set<std::string>& missingFiles() const { return missing_; }
    // A number no other cache of the process has: a texture remembered together with it stays valid
    // for as long as the current cache has the same number (a cache never lets go of a texture).
    unsigned long serial() const { return serial_; }

private:
    unsigned long serial_;
    std::string resourcesDir_;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> missing_;
};

class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(const std::string& fileName, const Rect& rect);
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

// Frames shown one after another, `delayPerUnit` seconds each; played by the Animate action.
class Animation : public Ref {
public:
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                                    unsigned loops = 1);
    const RefList<SpriteFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }

private:
    RefList<SpriteFrame> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
};

class Sprite : public Node {
public:
    // An empty sprite (no texture, size 0).
    static RefPtr<Sprite> create();
    // The whole picture.
    static RefPtr<Sprite> create(const std::string& fileName);
    // One rectangle of the picture.
    static RefPtr<Sprite> create(const std::string& fileName, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Replaces the picture and shows all of it.
    void setTexture(const std::string& fileName);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Shows one rectangle of the current picture; the content size follows.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& fileName, const Rect& rect);

    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) override;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace engine
