// The sound-effect player: resolves the file and hands the request to the backend's sink.
#include "engine/Audio.h"

#include <filesystem>

#include "engine/Log.h"

namespace engine {

unsigned SoundPlayer::playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    // Each name is looked up once; a sound file that appears later is not noticed (nor is one removed).
    auto found = resolved_.find(fileName);
    if (found == resolved_.end()) {
        std::string resolvedPath;
        std::error_code ec;
        std::filesystem::path p(fileName);
        if (!p.is_absolute() && !resourcesDir_.empty()) p = std::filesystem::path(resourcesDir_) / p;
        if (!fileName.empty() && std::filesystem::is_regular_file(p, ec)) {
            resolvedPath = p.string();
        } else if (missing_.insert(fileName).second) {
            logWarning("missing sound: %s (looked in %s)", fileName.c_str(),
                       resourcesDir_.empty() ? "the current folder" : resourcesDir_.c_str());
        }
        found = resolved_.emplace(fileName, std::move(resolvedPath)).first;
    }
    const std::string& path = found->second;
    if (!sink_) {
        if (!warnedNoSink_) {
            warnedNoSink_ = true;
            logWarning("no sound output; sound effects are not played");
        }
        return 0;
    }
    return sink_->play(fileName, path, loop, pitch, pan, gain);
}

}  // namespace engine
