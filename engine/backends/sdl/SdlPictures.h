// Pictures for the SDL backend: decoding a picture file into ARGB8888 pixels, and decoding ahead on
// worker threads so that the frame that first shows a picture only takes it. Any format SDL_image
// reads is decoded (the engine's texture cache reads only PNG sizes); nothing is decoded twice unless
// the renderer lets a picture go and it is shown again.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// A picture decoded to ARGB8888 (safe to run on any thread).
struct Decoded {
    SDL_Surface* surface = nullptr;
    bool opaque = false;  // every pixel's alpha is 255
    std::string error;
};

// The surface converted to ARGB8888 (the same one when it is already; null for null). The one passed in
// is freed when a converted copy is made.
SDL_Surface* toArgb(SDL_Surface* s);

// Decodes the picture at `path`; the error says why when there is no surface.
Decoded decodePicture(const std::string& path);

// Decodes pictures on worker threads ahead of the frame that first shows them (the first scene's while
// the window opens, the next scenes' while the first is up). A frame that needs a picture still being
// decoded waits for it; one still waiting in the queue is decoded by the frame itself.
class PictureLoader {
public:
    ~PictureLoader();

    // Queues the pictures (paths) not asked for yet, first come first decoded.
    void request(const std::vector<std::string>& paths);

    // The picture at `path`, decoded (waiting for a worker that has it in hand); nothing when it was
    // never asked for (or has been taken already).
    std::optional<Decoded> take(const std::string& path);

private:
    struct Job {
        bool started = false, done = false;
        Decoded result;
    };

    void work();

    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::unordered_map<std::string, Job> jobs_;  // by path: queued, being decoded, or decoded and not taken
    std::deque<std::string> queue_;
    std::vector<std::thread> threads_;
    std::size_t active_ = 0;
};

}  // namespace engine::sdl
