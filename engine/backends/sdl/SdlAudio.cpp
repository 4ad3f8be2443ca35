// The mixer sink, and keeping ALSA quiet while a sound device is looked for.
#include "sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine::sdl {

// ALSA's library prints its own lines on stderr for every step of a device it cannot open (eight of
// them on a machine without a sound card) before SDL reports the failure. While this is held, those
// lines go nowhere: the sink says in one line of its own that there is no sound. SDL loads the same
// library by the same name, so it shares the handler; without the library nothing is done.
class QuietAlsa {
public:
    QuietAlsa() {
        lib_ = SDL_LoadObject("libasound.so.2");
        if (!lib_) {
            SDL_ClearError();
            return;
        }
        setHandler_ = reinterpret_cast<SetHandler>(SDL_LoadFunction(lib_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignore);
        else SDL_ClearError();
    }
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);  // ALSA's own handler again
        if (lib_) SDL_UnloadObject(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
    void* lib_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

MixerSink::MixerSink() = default;

void MixerSink::open() {
    if (tried_) return;
    tried_ = true;
    quiet_ = std::make_unique<QuietAlsa>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("no sound device (%s); the game plays without sound", SDL_GetError());
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        quiet_.reset();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(16);
    ok_ = true;
}

MixerSink::~MixerSink() {
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (ok_) Mix_CloseAudio();
}

unsigned MixerSink::play(const std::string& fileName, const std::string& path, bool loop, float /*pitch*/, float pan,
                         float gain) {
    open();
    if (!ok_ || path.empty()) return 0;
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) logWarning("cannot play sound %s: %s", fileName.c_str(), Mix_GetError());
        it = chunks_.emplace(path, chunk).first;
    }
    if (!it->second) return 0;
    Mix_VolumeChunk(it->second, int(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0) return 0;
    if (pan != 0) {
        float p = std::clamp(pan, -1.0f, 1.0f);
        Mix_SetPanning(channel, Uint8(255 * std::min(1.0f, 1 - p)), Uint8(255 * std::min(1.0f, 1 + p)));
    } else {
        Mix_SetPanning(channel, 255, 255);
    }
    return unsigned(channel) + 1;
}

}  // namespace engine::sdl
