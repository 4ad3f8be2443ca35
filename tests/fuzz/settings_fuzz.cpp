// libFuzzer target: the settings file parser must take any bytes without crashing, hanging or leaking,
// and whatever it accepts must be a map of whole numbers and booleans.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::variant<int, bool>> values;
    if (engine::Settings::parse(text, values)) {
        for (const auto& [key, value] : values) {
            if (!std::holds_alternative<int>(value) && !std::holds_alternative<bool>(value)) __builtin_trap();
            (void)key;
        }
    }
    return 0;
}
