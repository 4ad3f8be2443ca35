// An integer drawn with digit pictures cut from one sheet of equal cells (0..9, then optional signs).
// The widget's position is the left edge of the number at the digits' vertical centre.
#pragma once

#include <string>

#include "engine/engine.h"

class Number : public engine::LayerRGBA {
public:
    static engine::RefPtr<Number> create(const std::string& imageName, int cellCount);
    bool initWithImage(const std::string& imageName, int cellCount);
    void setNumber(int value);
    int getNumber() const { return number; }
    engine::Size getNumberSize() const;
    void drawNum();
    // The sign sprite for a negative value on a sheet without a minus cell: "num_minus.png", else a
    // drawn bar of the cell's size.
    engine::RefPtr<engine::Sprite> ownMinus(float cellWidth, float cellHeight) const;

    int number = 0;
    int cellCount = 10;
    engine::RefPtr<engine::String> imageName;
    float scale = 1;
    engine::RefList<engine::Sprite> digits;
};
