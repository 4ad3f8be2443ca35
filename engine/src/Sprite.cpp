// Texture cache (PNG sizes read from the file's header), sprite frames, animations and sprites.
#include "engine/Sprite.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Reads width and height from a PNG's IHDR chunk; false when the file is not a PNG.
bool readPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4
    // of width and 4 of height. A shorter file fails the read and is refused.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return false;
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
    // PNG stores numbers with the high byte first, so bytes 00 00 01 40 give 320. Each byte is
    // widened to uint32_t before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    auto be32 = [&](int o) {
        return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) | uint32_t(h[o + 3]);
    };
    uint32_t w = be32(16), ht = be32(20);
    // The shift binds tighter than the comparison, so a side may be 1 to 1048576 pixels. That
    // bound also keeps the casts to int lossless. The outputs are written only after this check,
    // so a failed call leaves them as they were.
    if (w == 0 || ht == 0 || w > 1u << 20 || ht > 1u << 20) return false;
    width = int(w);
    height = int(ht);
    return true;
}

// The error_code form makes a missing or unreachable path answer false instead of throwing.
bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Asked anew at each use; on null the callers fall back to detachedTexture().
TextureCache* currentCache() {
    Director* d = Director::getInstance();
    return d ? d->getTextureCache() : nullptr;
}

// A size-0 texture of that name (no application to look the picture up with).
Texture2D* detachedTexture(const std::string& fileName, RefPtr<Texture2D>& holder) {
    // The returned pointer is borrowed from holder, so the caller must keep holder in scope until
    // the texture has been handed on.
    holder = RefPtr<Texture2D>(new Texture2D(fileName, {}, 0, 0));
    return holder.get();
}

}  // namespace

// --- TextureCache --------------------------------------------------------------------------------

namespace {
// The increment comes before the return, so the first serial is 1; the atomic gives caches made on
// different threads different numbers.
unsigned long nextCacheSerial() {
    static std::atomic<unsigned long> counter{0};
    return ++counter;
}
}  // namespace

TextureCache::TextureCache(std::string resourcesDir)
    : serial_(nextCacheSerial()), resourcesDir_(std::move(resourcesDir)) {}

// An empty result means that no regular file was found. Absolute names bypass resourcesDir_;
// relative ones are joined to it, or taken from the current folder when it is empty.
std::string TextureCache::fullPathFor(const std::string& fileName) const {
    if (fileName.empty()) return {};
    std::filesystem::path p(fileName);
    if (p.is_absolute()) return isRegularFile(p) ? fileName : std::string();
    if (resourcesDir_.empty()) return isRegularFile(p) ? fileName : std::string();
    std::filesystem::path full = std::filesystem::path(resourcesDir_) / p;
    return isRegularFile(full) ? full.string() : std::string();
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    auto it = textures_.find(fileName);
    if (it != textures_.end()) return it->second.get();
    std::string path = fullPathFor(fileName);
    int w = 0, h = 0;
    if (path.empty()) {
        logWarning("missing picture: %s (looked in %s)", fileName.c_str(),
                   resourcesDir_.empty() ? "the current folder" : resourcesDir_.c_str());
        missing_.insert(fileName);
    } else if (!readPngSize(path, w, h)) {
        logWarning("unreadable picture: %s (%s is not a PNG file)", fileName.c_str(), path.c_str());
        missing_.insert(fileName);
        path.clear();
        w = h = 0;
    }
    RefPtr<Texture2D> t(new Texture2D(fileName, path, w, h));
    Texture2D* raw = t.get();
    textures_.emplace(fileName, std::move(t));
    return raw;
}

// Does no loading. A name that failed in addImage() still returns its size-0 texture; null means
// there is no entry.
Texture2D* TextureCache::getTextureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second.get();
}

// --- SpriteFrame and Animation -------------------------------------------------------------------

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    // Declared here so that a detached texture survives until createWithTexture() has run.
    RefPtr<Texture2D> holder;
    TextureCache* cache = currentCache();
    Texture2D* t = cache ? cache->addImage(fileName) : detachedTexture(fileName, holder);
    return createWithTexture(t, rect);
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = texture;
    f->rect_ = rect;
    return f;
}

// Null frames are dropped, so the animation can hold fewer frames than were passed.
RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                                    unsigned loops) {
    RefPtr<Animation> a(new Animation());
    for (SpriteFrame* f : frames)
        if (f) a->frames_.pushBack(f);
    a->delay_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

// --- Sprite --------------------------------------------------------------------------------------

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    RefPtr<Sprite> s = create();
    if (s) s->setTexture(fileName);
    return s;
}

RefPtr<Sprite> Sprite::create(const std::string& fileName, const Rect& rect) {
    RefPtr<Sprite> s = create();
    if (s) s->setSpriteFrame(fileName, rect);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    RefPtr<Sprite> s = create();
    if (s) s->setTexture(texture);
    return s;
}

// Goes straight to initWithTexture(), because init() would set up a null texture and an empty
// rectangle first.
RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    RefPtr<Sprite> s(new Sprite());
    if (!s->initWithTexture(texture, rect)) return {};
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> s = create();
    if (s) s->setSpriteFrame(frame);
    return s;
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& fileName) {
    RefPtr<Texture2D> holder;
    TextureCache* cache = currentCache();
    setTexture(cache ? cache->addImage(fileName) : detachedTexture(fileName, holder));
}

// Selects the whole picture and discards any earlier part: a 64x32 texture gives the rectangle (0,
// 0, 64, 32). Null gives an empty one, which draw() skips.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    setTextureRect(texture ? Rect(Vec2(0, 0), texture->getContentSize()) : Rect());
}

// Resets the content size along with the source rectangle. draw() reads them separately, so a
// content size changed afterwards stretches the picture.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

// A null frame leaves the present picture in place. The texture is assigned directly, since
// setTexture() would first resize the sprite to the whole picture.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& fileName, const Rect& rect) {
    RefPtr<Texture2D> holder;
    TextureCache* cache = currentCache();
    texture_ = cache ? cache->addImage(fileName) : detachedTexture(fileName, holder);
    setTextureRect(rect);
}

void Sprite::draw(DrawList& list, const Affine& nodeToWorld, uint8_t opacity, Color3B color) {
    if (!texture_ || !texture_->isValid() || opacity == 0) return;
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture_.get();
    c.src = rect_;
    Size s = contentSize_;
    // Corners run round the edge from the local origin, so a 10x20 sprite gives (0,0), (10,0),
    // (10,20), (0,20) before the transform.
    c.corners[0] = nodeToWorld.apply({0, 0});
    c.corners[1] = nodeToWorld.apply({s.width, 0});
    c.corners[2] = nodeToWorld.apply({s.width, s.height});
    c.corners[3] = nodeToWorld.apply({0, s.height});
    c.color = Color4B(color, opacity);
    c.transform = nodeToWorld;
    c.node = this;
    list.push(c);
}

}  // namespace engine
