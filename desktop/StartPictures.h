// The pictures the game shows first, for decoding them ahead on other cores: the splash while the
// window opens, the title face and the table of the first deal while the splash is up.
#pragma once

#include <string>
#include <vector>

namespace desktop {

// File names, in the order they are first shown, for the interface language (its "language" value:
// 0 English, 1 simplified Chinese, 2 traditional Chinese, 3 Japanese, 4 Korean).
std::vector<std::string> startPictures(int language);

}  // namespace desktop
