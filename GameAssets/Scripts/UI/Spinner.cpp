/*
 * Rotates in proportion to each frame's length, so the speed ignores frame rate.
 */
#include "UI/Spinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Game::UI {

void Spinner::Update() { transform()->Rotate(degreesPerSecond * engine::Time::unscaledDeltaTime()); }

}  // namespace Game::UI
