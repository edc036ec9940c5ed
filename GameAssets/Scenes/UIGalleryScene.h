#pragma once
#include "engine/core/Scene.h"

namespace Game::Scenes {

// A scene that shows every widget of the interface and a panel and popup of each kind, with
// buttons that open, stack and close them: for looking at, screenshots and trying by hand.
void BuildUIGalleryScene(engine::Scene& scene);

}  // namespace Game::Scenes
