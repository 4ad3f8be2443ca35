// The sound-effect player. It resolves the file in the resources folder and hands it to the backend's
// AudioSink; a missing file is named on stderr once and the request is still counted as played by the
// sink (the headless log records what the game asked for).
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Backend.h"

namespace engine {

class TextureCache;

class SoundPlayer {
public:
    void setSink(AudioSink* sink) { sink_ = sink; }
    AudioSink* getSink() const { return sink_; }
    void setResourcesDir(std::string dir) {
        resourcesDir_ = std::move(dir);
        resolved_.clear();
        missing_.clear();
    }
    unsigned playEffect(const std::string& fileName, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);

private:
    AudioSink* sink_ = nullptr;
    std::string resourcesDir_;
    std::unordered_set<std::string> missing_;
    std::unordered_map<std::string, std::string> resolved_;  // file name → path (empty: missing)
    bool warnedNoSink_ = false;
};

}  // namespace engine
