// Picture decoding and the workers that decode ahead.
#include "sdl/SdlPictures.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine::sdl {

SDL_Surface* toArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

Decoded decodePicture(const std::string& path) {
    Decoded d;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        d.error = IMG_GetError();
        return d;
    }
    // A picture without an alpha channel or a transparent colour is opaque: no need to look.
    const bool noAlpha = loaded->format->Amask == 0 && !SDL_HasColorKey(loaded) && loaded->format->palette == nullptr;
    d.surface = toArgb(loaded);
    if (!d.surface) {
        d.error = SDL_GetError();
        return d;
    }
    d.opaque = true;
    for (int y = 0; y < d.surface->h && d.opaque && !noAlpha; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(d.surface->pixels) + y * d.surface->pitch);
        for (int x = 0; x < d.surface->w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                d.opaque = false;
                break;
            }
        }
    }
    return d;
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
    }
    for (auto& t : threads_) t.join();
    for (auto& [path, job] : jobs_)
        if (job.result.surface) SDL_FreeSurface(job.result.surface);
}

void PictureLoader::request(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& p : paths)
        if (jobs_.try_emplace(p).second) queue_.push_back(p);
    if (active_ == 0) {  // the workers of earlier requests have all finished
        for (auto& t : threads_) t.join();
        threads_.clear();
    }
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Leaves a core to the frame loop (and the display connection being made meanwhile).
    std::size_t most = std::clamp<std::size_t>(cores - 1, 1, 4);
    while (active_ < most && active_ < queue_.size()) {
        ++active_;
        threads_.emplace_back([this] {
            work();
            SDL_TLSCleanup();  // the error message of a picture that failed to decode is kept per thread
        });
    }
}

std::optional<Decoded> PictureLoader::take(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = jobs_.find(path);
    if (it == jobs_.end()) return std::nullopt;
    if (!it->second.started) {
        queue_.erase(std::find(queue_.begin(), queue_.end(), path));
        jobs_.erase(it);
        lock.unlock();
        return decodePicture(path);
    }
    done_.wait(lock, [&] { return it->second.done; });
    Decoded d = it->second.result;
    jobs_.erase(it);
    return d;
}

void PictureLoader::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        jobs_[path].started = true;
        lock.unlock();
        Decoded d = decodePicture(path);
        lock.lock();
        Job& job = jobs_[path];  // only take() erases a started job, after it is done
        job.result = d;
        job.done = true;
        done_.notify_all();
    }
    --active_;
}

}  // namespace engine::sdl
