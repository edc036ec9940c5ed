#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventHandlers.h"

namespace MobileJoyPad {

// The invisible full-screen touch area of play. Turns pointer presses, drags and releases into
// events and keeps the pull vector, measured from the first finger's press to the latest drag.
// Positions are reference pixels; the screen variants are fractions of the screen size.
class ShotArea : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    using MoveEvent = engine::Event<engine::Vector2>;

    engine::Event<> onPress;        // the first finger went down
    engine::Event<> onRelease;      // the last finger went up
    MoveEvent onValueChange;        // a drag moved; argument = axis
    MoveEvent onValueChangeScreen;  // a drag moved; argument = axisScreen

    engine::Vector2 axis;        // press position - current position, pixels
    engine::Vector2 axisScreen;  // the same in screen fractions

    bool Moved() const { return axis.SqrMagnitude() >= 1e-10f; }
    engine::Vector2 StartPos() const { return _startPos; }
    engine::Vector2 LastPos() const { return _lastPos; }
    engine::Vector2 StartPosScreen() const { return _startPosScreen; }
    engine::Vector2 LastPosScreen() const { return _lastPosScreen; }
    int touches() const { return _touches; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnApplicationPause(bool paused) override;

private:
    static engine::Vector2 ToScreen(engine::Vector2 position);

    int _touches = 0;
    engine::Vector2 _startPos;
    engine::Vector2 _lastPos;
    engine::Vector2 _startPosScreen;
    engine::Vector2 _lastPosScreen;
};

}  // namespace MobileJoyPad
