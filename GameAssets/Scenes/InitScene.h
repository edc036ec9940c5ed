#pragma once
#include "engine/core/Scene.h"

namespace Game::Scenes {

// The first scene: only the component that opens the start-up scene.
void BuildBootScene(engine::Scene& scene);
// The start-up scene: the application shell, the loading screen, the boot controller and the
// consent panel.
void BuildInitScene(engine::Scene& scene);

}  // namespace Game::Scenes
