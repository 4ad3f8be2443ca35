// The rules page's scroll view.
#pragma once

#include "engine/engine.h"

class MyScrollView : public engine::ScrollView {
public:
    static engine::RefPtr<MyScrollView> create(engine::Size viewSize);
};
