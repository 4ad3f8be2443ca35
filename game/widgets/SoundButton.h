// The on-screen switch for sound effects, remembered under "is_sound_on".
#pragma once

#include "cards/TouchGate.h"
#include "engine/engine.h"

class SoundButton : public engine::Layer {
public:
    static engine::RefPtr<SoundButton> create();
    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    bool containsTouchLocation(engine::Touch* touch) const;
    engine::Rect rect() const;

    bool soundOn = true;
    engine::Sprite* onPicture = nullptr;
    engine::Sprite* offPicture = nullptr;
    // The switch answers only while the human may play (the table's gate, handed over when the table
    // builds its screen); without a gate it takes no touch.
    TouchGate* touchGate = nullptr;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
