/*
 * Counts the fingers on the screen and turns their presses, drags and releases into one pull. The
 * first press fixes the origin, drags update the axes before raising their events, and the last
 * release clears them.
 */
#include "Game/ShotArea.h"

#include "engine/render/Screen.h"

namespace MobileJoyPad {

using engine::PointerEventData;
using engine::Vector2;

Vector2 ShotArea::ToScreen(Vector2 position) {
    return {position.x / static_cast<float>(engine::Screen::width()),
            position.y / static_cast<float>(engine::Screen::height())};
}

void ShotArea::OnPointerDown(PointerEventData& data) {
    _touches += 1;
    // Only the first finger sets the origin of the pull.
    if (_touches != 1) return;
    _startPos = data.position;
    _startPosScreen = ToScreen(data.position);
    onPress.Invoke();
}

void ShotArea::OnDrag(PointerEventData& data) {
    _lastPos = data.position;
    _lastPosScreen = ToScreen(data.position);
    // Points against the finger's movement: a press at (500, 800) dragged to (500, 600) gives (0,
    // 200).
    axis = _startPos - _lastPos;
    axisScreen = _startPosScreen - _lastPosScreen;
    onValueChange.Invoke(axis);
    onValueChangeScreen.Invoke(axisScreen);
}

void ShotArea::OnPointerUp(PointerEventData& data) {
    _touches = _touches > 1 ? _touches - 1 : 0;
    if (_touches != 0) return;
    _lastPos = data.position;
    _lastPosScreen = ToScreen(data.position);
    // Cleared before onRelease, so its listeners read a zero axis; StartPos and LastPos still hold
    // the ends of the pull.
    axis = Vector2::zero();
    axisScreen = Vector2::zero();
    onRelease.Invoke();
}

void ShotArea::OnApplicationPause(bool paused) {
    // A finger lifted while the application was paused never sends its release.
    if (!paused) _touches = 0;
}

}  // namespace MobileJoyPad
