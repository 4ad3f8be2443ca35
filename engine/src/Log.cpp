// The engine's lines on stderr: one writer for diagnostics and warnings, with the application's prefix.

#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
bool logEnabled = true;
std::string logPrefix;

void writeLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(n));
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (logPrefix.empty()) std::fprintf(stderr, "%s\n", text.c_str());
    else std::fprintf(stderr, "%s: %s\n", logPrefix.c_str(), text.c_str());
}
}  // namespace

void setLogEnabled(bool on) { logEnabled = on; }

void setLogPrefix(std::string prefix) { logPrefix = std::move(prefix); }

void log(const char* format, ...) {
    if (!logEnabled || !format) return;
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

}  // namespace engine
