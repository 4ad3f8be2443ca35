// Whether the human's touches on the game count now: a deal in play, the human to move, no card in
// flight. The table is the gate; it hands itself to its cards, the choice panels' cards and the sound
// switch when it builds its screen. Whatever has no gate takes no touch.
#pragma once

class TouchGate {
public:
    virtual bool humanMayTouch() const = 0;

protected:
    ~TouchGate() = default;
};
