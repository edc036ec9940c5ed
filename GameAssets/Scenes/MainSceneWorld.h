#pragma once

namespace engine {
class Scene;
}

// Builds the play world of the main scene: the round controller, the ball on its pivot, the
// golfer's pivots, the camera rig, the touch area, the home panel with its aiming arrow, the
// effect hub and the scene controller, with their scene fields set.
void BuildMainSceneWorld(engine::Scene& scene);
