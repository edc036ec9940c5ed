#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

int main(int argc, char** argv) {
    engine::App::Setup setup;
    setup.firstScene = "Placeholder";
    setup.initialize = [](const engine::AppOptions&) {
        engine::SceneManager::Instance().Register("Placeholder",
                                                  [](engine::Scene&) { engine::GameObject::Create("Placeholder"); });
        return true;
    };
    return engine::App::Run(argc, argv, setup);
}
