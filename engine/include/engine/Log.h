// The engine's lines on stderr, all written by one function: "<prefix>: <text>" (printf-style, a
// trailing newline optional).
#pragma once

#include <string>

namespace engine {

// log() is a diagnostic, silenced when logging is switched off;
// logWarning() reports what the user should know of (a missing or unreadable file, a device or
// library that would not start) and is written whether or not logging is on.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogEnabled(bool on);
// The prefix of every line (empty: none). Set by the application it names (see AppIdentity).
void setLogPrefix(std::string prefix);

}  // namespace engine
