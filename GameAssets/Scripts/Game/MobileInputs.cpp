/*
 * Reads each value from the touch area at the moment of the call and stores nothing, so there is
 * no copy to go stale; with no area set, positions and axes read (0, 0) and IsMoving reads false.
 */
#include "Game/MobileInputs.h"

#include "Game/ShotArea.h"

using engine::Vector2;

bool MobileInputs::IsMoving() const { return _shotArea && _shotArea->Moved(); }
Vector2 MobileInputs::Axis() const { return _shotArea ? _shotArea->axis : Vector2{}; }
Vector2 MobileInputs::AxisScreen() const { return _shotArea ? _shotArea->axisScreen : Vector2{}; }
Vector2 MobileInputs::StartPos() const { return _shotArea ? _shotArea->StartPos() : Vector2{}; }
Vector2 MobileInputs::LastPos() const { return _shotArea ? _shotArea->LastPos() : Vector2{}; }
Vector2 MobileInputs::StartPosScreen() const { return _shotArea ? _shotArea->StartPosScreen() : Vector2{}; }
Vector2 MobileInputs::LastPosScreen() const { return _shotArea ? _shotArea->LastPosScreen() : Vector2{}; }
