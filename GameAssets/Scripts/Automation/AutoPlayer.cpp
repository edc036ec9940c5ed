#include "Automation/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ApplicationManager.h"
#include "Game/Entities/Ball.h"
#include "Game/ShotArea.h"
#include "Scene/ASceneManager.h"
#include "Scene/InitScene/UI/Panels/GDPRPanel.h"
#include "Automation/InvariantChecker.h"
#include "Automation/ScreenAnswers.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "UI/AUIManager.h"
#include "UI/PushButton.h"
#include "UI/RewardedVideoPlaceholder.h"
#include "World/PlaygroundMesh.h"
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideAnswers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Game::Automation {

using engine::PointerPhase;
using engine::Vector2;

namespace {

constexpr float kReferenceWidth = engine::Canvas::referenceWidth;
constexpr float kReferenceHeight = engine::Canvas::referenceHeight;
// The pull a putt reads is a fraction of the screen; the game clamps it to this length.
constexpr float kMaxPull = 0.3f;
// How long a player lets the camera frame the green before putting.
constexpr float kPuttSettleSeconds = 1.5f;
constexpr float kButtonCooldownSeconds = 0.5f;
// A run whose screens have answered no input for this long (the invariant checker has logged it
// at ten seconds) ends, so that a soak reports the hang instead of spinning until it is killed.
constexpr float kStuckQuitSeconds = 60.f;
// Frames a finger stays down for a tap.
constexpr int kTapFrames = 2;

template <class T>
T* FindInActiveScene() {
    engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// The centre of a UI object on the screen, reference pixels (y down).
bool ScreenCentre(const engine::Component* ui, Vector2& out) {
    const auto* rect = ui->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    out = engine::Canvas::ReferencePoint(centre);
    return true;
}

Vector2 ToScreen(engine::Camera* camera, engine::Vector3 world) {
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace

AutoPlayer* AutoPlayer::Install(int rounds, uint32_t seed, bool monkey) {
    engine::GameObject* object = engine::GameObject::Create("AutoPlayer");
    engine::Object::DontDestroyOnLoad(object);
    auto* player = object->AddComponent<AutoPlayer>();
    player->rounds = rounds;
    player->m_random.seed(seed);
    // The choices come from outside the game, so a recorded session carries them.
    const char* env = std::getenv("PLANETEE_AUTOPLAY");
    if (const std::string choices = engine::OutsideAnswers::Take("PLANETEE_AUTOPLAY", env ? env : "");
        !choices.empty()) {
        std::stringstream list(choices);
        for (std::string word; std::getline(list, word, ',');) {
            if (word == "stay") player->options.stayOnOrbit = true;
            if (word == "skip-videos") player->options.skipVideos = true;
            if (word == "hold-levels") player->options.holdLevels = true;
        }
    }
    if (monkey) {
        auto inject = [](const Monkey::Step& step) {
            if (step.back)
                engine::App::InjectBack();
            else
                engine::App::InjectPointer(step.phase, step.point);
        };
        player->m_monkey = std::make_unique<Monkey>(player->m_random, inject,
                                                    [player] { return player->BackStaysInTheGame(); });
    }
    return player;
}

// A back action at the root of the navigation, with no popup to close, would leave the game.
bool AutoPlayer::BackStaysInTheGame() const {
    const Scene::ASceneManager* scene = FindInActiveScene<Scene::ASceneManager>();
    const UI::AUIManager* ui = scene ? scene->ui() : nullptr;
    return ui && (ui->activePopup || (ui->currentPanel && ui->currentPanel != ui->rootPanel));
}

const std::vector<std::string>& AutoPlayer::endOfRoundButtons() {
    static const std::vector<std::string> names = {"Continue", "GiveUp", "NoThanks", "Close"};
    return names;
}

void AutoPlayer::Awake() { GameManager::onRoundReport.Add(this, &AutoPlayer::OnRoundReport); }

void AutoPlayer::OnDestroy() { GameManager::onRoundReport.RemoveOwner(this); }

void AutoPlayer::OnRoundReport(const GameManager::RoundReport&) { ++m_roundsPlayed; }

float AutoPlayer::Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(m_random() - m_random.min()) /
                    static_cast<float>(m_random.max() - m_random.min());
}

void AutoPlayer::Update() {
    if (const InvariantChecker* checker = InvariantChecker::instance();
        checker && checker->secondsWithoutInput() > kStuckQuitSeconds) {
        engine::Log::Error(engine::Log::Str("autoplay: nothing has answered input for ", kStuckQuitSeconds,
                                            " s; quitting after ", m_roundsPlayed, " rounds"));
        engine::Application::Quit();
        return;
    }
    m_buttonCooldown = std::max(0.f, m_buttonCooldown - engine::Time::unscaledDeltaTime());
    // The monkey acts between the player's gestures, never in the middle of one.
    if (m_monkey && m_gestures.empty() && m_monkey->Update(engine::Time::unscaledDeltaTime())) return;
    if (PlayGestures()) return;
    if (AnswerRewardedVideo()) return;
    if (AnswerConsent()) return;
    if (!FindMainScene()) return;
    GameManager& gm = *m_gameManager;
    const bool atTee = gm.gameState() == GameManager::GameState::None && !gm.isPlaying();
    if (m_roundsPlayed >= rounds && atTee) {
        engine::Log::Info(engine::Log::Str("autoplay: ", m_roundsPlayed, " rounds played in ", engine::App::clock(), " s"));
        if (m_monkey) engine::Log::Info(engine::Log::Str("monkey: ", m_monkey->actions(), " random actions"));
        engine::Application::Quit();
        return;
    }
    const bool teeArmed = atTee && m_shotArea && m_shotArea->onPress.HasHandlers();
    const bool puttArmed = gm.gameState() == GameManager::GameState::Playground && m_shotArea &&
                           m_shotArea->onRelease.HasHandlers();
    if (teeArmed && !m_announcedInteractive) {
        m_announcedInteractive = true;
        engine::Log::Info(engine::Log::Str("autoplay: first interactive frame of the main scene at ",
                                           engine::App::clock(), " s"));
    }
    if (AnswerScreens()) return;
    if (teeArmed) {
        if (AnswerHome(*this)) return;
        Aim();
        return;
    }
    m_hasTarget = false;
    m_hasLastArrowAngle = false;
    if (puttArmed) {
        Putt();
        return;
    }
    m_puttWait = 0.f;
    // A round that has ended, or a green after a missed putt, waits for a screen's button.
    if (!gm.isPlaying() || gm.gameState() == GameManager::GameState::Playground) PressEndOfRoundButton();
}

bool AutoPlayer::AnswerScreens() {
    return AnswerRewardPopups(*this) || AnswerRoundPopups(*this) || AnswerProgressionScreens(*this) ||
           AnswerEndOfRound(*this);
}

Game::Scene::MainScene::MainSceneManager* AutoPlayer::mainScene() const {
    return m_gameManager ? m_gameManager->m_mainSceneManager : nullptr;
}

Game::UI::AUIManager* AutoPlayer::ui() const {
    auto* scene = mainScene();
    return scene ? scene->m_UIManager : nullptr;
}

bool AutoPlayer::IsShown(const engine::Component* component) {
    return component && component->gameObject()->activeInHierarchy();
}

bool AutoPlayer::IsOnScreen(Vector2 point) {
    return point.x >= 0.f && point.x <= engine::Canvas::referenceWidth && point.y >= 0.f &&
           point.y <= engine::Canvas::referenceHeight;
}

void AutoPlayer::Back() {
    engine::App::InjectBack();
    m_buttonCooldown = kButtonCooldownSeconds;
}

bool AutoPlayer::FindMainScene() {
    if (m_gameManager && engine::Object::IsAlive(m_gameManagerId)) return true;
    m_gameManager = FindInActiveScene<GameManager>();
    if (!m_gameManager) return false;
    m_gameManagerId = m_gameManager->GetInstanceID();
    m_shotArea = m_gameManager->m_shotArea;
    m_mainPanel = m_gameManager->m_mainPanel;
    return true;
}

// The consent panel of the start-up scene: press its accept button.
bool AutoPlayer::AnswerConsent() {
    if (m_gameManager && engine::Object::IsAlive(m_gameManagerId)) return false;
    auto* panel = FindInActiveScene<Game::InitScene::UI::GDPRPanel>();
    if (!panel || !panel->gameObject()->activeInHierarchy() || !panel->m_acceptButton) return false;
    return PressButton(panel->m_acceptButton);
}

// A rewarded video on its placeholder: watched to its end, then closed (or skipped at once when
// set so). Nothing else is answered while it covers the screen.
bool AutoPlayer::AnswerRewardedVideo() {
    Game::UI::RewardedVideoPlaceholder* video = Game::UI::RewardedVideoPlaceholder::current();
    if (!video) return false;
    Game::UI::PushButton* answer = options.skipVideos ? video->m_skipButton : video->m_closeButton;
    if (answer && (options.skipVideos || video->hasEnded())) PressButton(answer);
    return true;
}

// Looks over the screen at most twice a second. Only the scene's trees that hold a canvas are
// searched: a button elsewhere cannot be reached by a finger, and the planet's tree is large.
bool AutoPlayer::PressEndOfRoundButton() {
    if (m_buttonCooldown > 0.f) return false;
    std::vector<engine::GameObject*> canvasRoots;
    for (engine::Canvas* canvas : engine::Canvas::ActiveCanvases())
        canvasRoots.push_back(canvas->transform()->root()->gameObject());
    std::vector<engine::Button*> buttons;
    if (engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (std::find(canvasRoots.begin(), canvasRoots.end(), root) != canvasRoots.end())
                root->GetComponentsInChildren(buttons);
    for (const std::string& name : endOfRoundButtons())
        for (engine::Button* button : buttons)
            if (button->gameObject()->name() == name && PressButton(button)) return true;
    m_buttonCooldown = kButtonCooldownSeconds;
    return false;
}

bool AutoPlayer::PressButton(engine::Button* button) {
    if (m_buttonCooldown > 0.f) return false;
    if (!button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
    Vector2 centre;
    if (!ScreenCentre(button, centre) || !IsOnScreen(centre)) return false;
    // Only a button the finger would actually reach (nothing drawn over it).
    engine::GameObject* hit = engine::EventSystem::Instance().Raycast(engine::Canvas::CanvasPoint(centre));
    if (!hit || hit->GetComponentInParent<engine::Button>() != button) return false;
    Tap(centre);
    m_buttonCooldown = kButtonCooldownSeconds;
    return true;
}

// ---- At the tee ----------------------------------------------------------------------------

float AutoPlayer::PickArrowAngle() {
    const auto& game = ApplicationManager::config().game;
    const float lo = game.minPerfectAngle, hi = game.maxPerfectAngle;
    const float maxAngle = Game::Scene::MainScene::UI::MainPanel::arrowMaxAngle;
    if (Uniform(0.f, 1.f) < 0.5f) {
        const float margin = (hi - lo) * 0.25f;
        return Uniform(lo + margin, hi - margin);
    }
    // Outside the window, with a margin of a frame's swing on each side.
    const float below = std::max(0.f, lo - 1.5f - 2.f), above = std::max(0.f, maxAngle - 2.f - (hi + 1.5f));
    const float pick = Uniform(0.f, below + above);
    return pick < below ? 2.f + pick : hi + 1.5f + (pick - below);
}

void AutoPlayer::Aim() {
    if (!m_mainPanel) return;
    if (!m_hasTarget) {
        m_targetAngle = PickArrowAngle();
        m_hasTarget = true;
    }
    const float angle = m_mainPanel->GetShotAngle();
    const bool crossed = m_hasLastArrowAngle && (m_lastArrowAngle - m_targetAngle) * (angle - m_targetAngle) <= 0.f;
    m_lastArrowAngle = angle;
    m_hasLastArrowAngle = true;
    if (!crossed) return;
    engine::Log::Info(engine::Log::Str("autoplay: tap at ", angle, "° (aimed at ", m_targetAngle, "°)"));
    Tap(FreePoint({540.f, 760.f}));
    m_hasTarget = false;
    m_hasLastArrowAngle = false;
}

// ---- On a green ----------------------------------------------------------------------------

Vector2 AutoPlayer::PuttPull(Vector2 ball, Vector2 hole, float orthographicSize, float g, float strength) {
    const float pixelsPerUnit = kReferenceHeight / (2.f * orthographicSize);
    // Where the hole is from the ball, in world units of the view (x right, y up).
    const float dx = (hole.x - ball.x) / pixelsPerUnit;
    const float dy = (ball.y - hole.y) / pixelsPerUnit;
    // A 45° lob: for a landing (dx, dy) away, v² = g dx² / (|dx| − dy).
    const float drop = std::max(std::fabs(dx) - dy, 0.5f);
    const float speed = std::sqrt(g * dx * dx / drop) * strength;
    const float c = 0.70710678f;
    const Vector2 velocity{(dx < 0.f ? -1.f : 1.f) * speed * c, speed * c};
    // The game turns a pull of `axis` screen fractions into axis × 40 × size / 5.
    Vector2 axis = velocity * (1.f / (40.f * orthographicSize / 5.f));
    if (axis.Magnitude() > kMaxPull) axis = axis.Normalized() * kMaxPull;
    // The finger moves opposite to the shot: left and down to putt right and up.
    return {-axis.x * kReferenceWidth, axis.y * kReferenceHeight};
}

void AutoPlayer::Putt() {
    m_puttWait += engine::Time::unscaledDeltaTime();
    if (m_puttWait < kPuttSettleSeconds) return;
    Ball* ball = m_gameManager->m_ball;
    engine::Camera* camera = engine::Camera::main();
    if (!ball || !ball->body || !ball->playground() || !camera) return;
    const Vector2 ballOnScreen = ToScreen(camera, ball->body->transform()->position());
    const Vector2 holeOnScreen = ToScreen(camera, ball->playground()->basketPosition());
    const float g = engine::Physics2D::gravity().Magnitude();
    // A lob a little short of the cup lands on the green and rolls in; one at full strength
    // bounces over it.
    const Vector2 pull = PuttPull(ballOnScreen, holeOnScreen, camera->orthographicSize, g, Uniform(0.92f, 0.98f));
    Vector2 from = FreePoint({540.f, 700.f});
    from.x = std::clamp(from.x, 40.f - std::min(pull.x, 0.f), kReferenceWidth - 40.f - std::max(pull.x, 0.f));
    from.y = std::clamp(from.y, 40.f - std::min(pull.y, 0.f), kReferenceHeight - 40.f - std::max(pull.y, 0.f));
    engine::Log::Info(engine::Log::Str("autoplay: putt, pull (", pull.x, ", ", pull.y, ") px"));
    Drag(from, from + pull);
    m_puttWait = 0.f;
}

// ---- Fingers -------------------------------------------------------------------------------

void AutoPlayer::Tap(Vector2 point) {
    m_gestures.push_back({0, PointerPhase::Down, point});
    m_gestures.push_back({kTapFrames, PointerPhase::Up, point});
}

void AutoPlayer::Drag(Vector2 from, Vector2 to) {
    m_gestures.push_back({0, PointerPhase::Down, from});
    // The drag begins only past the event system's threshold: a short pull first overshoots.
    const Vector2 pull = to - from;
    const float threshold = engine::EventSystem::Instance().dragThreshold * 2.f;
    if (pull.Magnitude() < threshold) {
        const Vector2 dir = pull.Magnitude() > 1e-3f ? pull.Normalized() : Vector2{0.f, 1.f};
        m_gestures.push_back({1, PointerPhase::Move, from + dir * threshold});
    }
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i)
        m_gestures.push_back({1, PointerPhase::Move, from + pull * (static_cast<float>(i) / kSteps)});
    m_gestures.push_back({2, PointerPhase::Up, to});
}

bool AutoPlayer::PlayGestures() {
    if (m_gestures.empty()) return false;
    while (!m_gestures.empty() && m_gestures.front().frames <= 0) {
        const Gesture step = m_gestures.front();
        m_gestures.pop_front();
        engine::App::InjectPointer(step.phase, step.point);
        if (step.phase == PointerPhase::Up) break;
    }
    if (!m_gestures.empty()) --m_gestures.front().frames;
    return true;
}

bool AutoPlayer::IsOnShotArea(Vector2 point) const {
    if (!m_shotArea) return false;
    engine::GameObject* hit = engine::EventSystem::Instance().Raycast(engine::Canvas::CanvasPoint(point));
    return hit && hit->GetComponentInParent<MobileJoyPad::ShotArea>() == m_shotArea;
}

// A point near `preferred` where a press reaches the touch area rather than a button.
Vector2 AutoPlayer::FreePoint(Vector2 preferred) const {
    if (IsOnShotArea(preferred)) return preferred;
    for (float y = 300.f; y < kReferenceHeight - 300.f; y += 120.f)
        for (float x : {540.f, 300.f, 780.f})
            if (IsOnShotArea({x, y})) return {x, y};
    return preferred;
}

}  // namespace Game::Automation
