// Typed values read from text, as command lines give them: each function is true and sets `value` only
// when the whole text is one value of its kind (in range); the messages for a bad value are the
// caller's.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A whole number from lo to hi, in base 10 (strtoll's syntax: leading blanks and a sign allowed).
bool parseWhole(const std::string& text, long long lo, long long hi, long long& value);
// A whole number from 0 up without a sign, in base 10 (leading blanks allowed, as strtoull has them).
bool parseUnsigned(const std::string& text, uint64_t& value);
// A finite number (strtod's syntax).
bool parseNumber(const std::string& text, double& value);
// The two sides of a "WIDTHxHEIGHT" text: before and after its first 'x'. False without an 'x'.
bool splitSize(const std::string& text, std::string& width, std::string& height);

}  // namespace engine
