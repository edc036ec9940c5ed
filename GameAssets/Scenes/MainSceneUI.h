#pragma once

namespace engine {
class Canvas;
}
class GameManager;
namespace Game::Scene::MainScene {
class MainSceneManager;
namespace UI {
class MainPanel;
}
}  // namespace Game::Scene::MainScene

namespace Game::Scenes {

// Builds the main scene's panels and popups over `canvas` through each screen's own Create and
// registers them with a new UI manager on the canvas, which becomes the scene controller's.
void BuildMainSceneScreens(engine::Canvas* canvas, Scene::MainScene::UI::MainPanel* mainPanel,
                           Scene::MainScene::MainSceneManager* sceneManager, GameManager* gameManager);

}  // namespace Game::Scenes
