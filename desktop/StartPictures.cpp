#include "StartPictures.h"

#include "table/GameDesk.h"

namespace desktop {

std::vector<std::string> startPictures(int language) {
    const std::string suffix = GameDesk::languageSuffix(language);
    auto local = [&](const std::string& base) { return base + suffix + ".png"; };
    return {
        // the splash
        "flash_bk.png",
        // the title face
        "main_bk.png", "back_moon.png", "back_bird.png", "back_flower.png", "back_light.png", local("title"),
        local("start_btn_off"), local("help_btn_off"), local("start_btn_on"), local("level_classic_off"),
        local("level_strong_off"),
        // the table, once the start button is tapped
        "background.png", "backcenter.png", "backcenter_top.png", "backcenter_bottom.png", "self_card_frame.png",
        "other_card_frame.png", "score_info.png", "num5.png", "sound_on.png", "card_s.png", "btn_question_off.png",
    };
}

}  // namespace desktop
