/*
 * Resets the engine's shared runtime, event system and tweens around each test and gives derived
 * fixtures one canvas with a manager and its screens on it. SetUp ties the tween manager to the
 * update phase, so tweens move with the frames that Frames runs and no real time passes. SetUp
 * does not build the scene: a derived fixture calls BuildScene after it, and until then the
 * pointers are null. The small screen classes give the manager distinct types to look up, and two
 * of them are left unregistered on purpose.
 */
#pragma once
// A scene with a UI manager, three panels, three popups and the processing popup, built the
// way scene builders do, on the virtual clock with tweens advancing each frame.
#include <gtest/gtest.h>

#include "Scene/ASceneManager.h"
#include "UI/AUIManager.h"
#include "UI/AUIPanel.h"
#include "UI/Popups/AConfirmPopup.h"
#include "UI/Popups/InformationPopup.h"
#include "UI/Popups/ProcessingPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

class TestUIManager : public Game::UI::AUIManager {};
class HomePanel : public Game::UI::AUIPanel {};
class ShopPanel : public Game::UI::AUIPanel {};
class LockedPanel : public Game::UI::AUIPanel {
public:
    // False stops the manager's back action at this panel: it stays current and the scene's OnQuit
    // is not reached.
    bool OnBackAction() override { return false; }
};
class UnregisteredPanel : public Game::UI::AUIPanel {};

// A popup that the back action may not close (a spinning jackpot).
class PlainPopup : public Game::UI::AUIPopup {
public:
    // Tells a real close from a refused one, or from a popup that was already open and merely
    // returned.
    int closes = 0;
    void OnClose() override { ++closes; }
};
class GiftPopup : public Game::UI::AClosablePopup {};
class QuitPopup : public Game::UI::AConfirmPopup {};
class UnregisteredPopup : public Game::UI::AUIPopup {};

class CountingSceneManager : public Game::Scene::ASceneManager {
public:
    int quits = 0;
    void Awake() override {}  // no shell in these tests
    void OnQuit() override { ++quits; }
};

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        engine::EventSystem::Instance().Reset();
        engine::TweenManager::Instance().KillAll();
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        engine::Runtime::Instance().Reset();
    }

    // Needs canvas to be set, since each screen becomes a child of its rect transform.
    template <class T>
    T* Screen(const char* name) {
        engine::RectTransform* rect = engine::RectTransform::Create(name, canvas->rectTransform());
        return rect->gameObject()->AddComponent<T>();
    }

    void BuildScene() {
        // The manager is added before its screens exist, so the scope stays open until the lists
        // and the processing popup below are filled in.
        engine::ConstructionScope scope;
        canvas = engine::Canvas::Create("Canvas");
        ui = canvas->gameObject()->AddComponent<TestUIManager>();
        home = Screen<HomePanel>("Home");
        shop = Screen<ShopPanel>("Shop");
        locked = Screen<LockedPanel>("Locked");
        plain = Screen<PlainPopup>("Plain");
        gift = Screen<GiftPopup>("Gift");
        quit = Screen<QuitPopup>("Quit");
        processing = Screen<Game::UI::ProcessingPopup>("Processing");
        ui->m_panels = {home, shop, locked};
        ui->m_popups = {plain, gift, quit};
        ui->m_processingPopup = processing;
        processing->gameObject()->SetActive(false);  // authored hidden; the manager does not hide it
        scene = engine::GameObject::Create("Scene")->AddComponent<CountingSceneManager>();
        ui->SetSceneManager(scene);
    }

    // Reads the object's own flag, not that of its parents.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    // With the default step, 60 frames are one second of virtual time.
    static void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine::Runtime::Instance().Frame(dt);
    }

    engine::Canvas* canvas = nullptr;
    TestUIManager* ui = nullptr;
    HomePanel* home = nullptr;
    ShopPanel* shop = nullptr;
    LockedPanel* locked = nullptr;
    PlainPopup* plain = nullptr;
    GiftPopup* gift = nullptr;
    QuitPopup* quit = nullptr;
    Game::UI::ProcessingPopup* processing = nullptr;
    CountingSceneManager* scene = nullptr;
};

}  // namespace uitest
