// Sound effects for the SDL backend: SDL_mixer's channels in a window, silence offscreen.
// Implements the AudioSink: files played once or looped, gain and pan, sixteen at a time. Lacks pitch.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Backend.h"

struct Mix_Chunk;

namespace engine::sdl {

class QuietAlsa;

// Plays effects through SDL_mixer; each file is loaded on first use and then kept. The device is
// opened on the first sound or right after the first frame is on screen, whichever comes first, so
// that opening it does not delay the first picture. Without a device one line on stderr says so and
// is all that is printed (ALSA's own lines are kept quiet), and the sound subsystem is shut down again.
class MixerSink : public AudioSink {
public:
    MixerSink();
    ~MixerSink() override;
    // Opens the device (once; later calls do nothing).
    void open();
    // Pitch is not supported (played as recorded); pan and gain are.
    unsigned play(const std::string& fileName, const std::string& path, bool loop, float pitch, float pan,
                  float gain) override;

private:
    bool tried_ = false, ok_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unique_ptr<QuietAlsa> quiet_;  // kept while the device is open: ALSA may speak up while playing
};

// Sounds requested while offscreen are dropped (screenshots are silent).
class SilentSink : public AudioSink {
public:
    unsigned play(const std::string&, const std::string&, bool, float, float, float) override { return 0; }
};

}  // namespace engine::sdl
