#include "MainSceneWorld.h"

#include "MainSceneUI.h"

#include <memory>
#include <string>

#include "Game/CameraManager.h"
#include "Game/Entities/Ball.h"
#include "Game/FeedbackManager.h"
#include "Game/GameManager.h"
#include "Game/GolferBuilder.h"
#include "Game/InputManager.h"
#include "Game/MobileInputs.h"
#include "Game/ScreenShake.h"
#include "Game/ShotArea.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "UI/UIParticles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Scene layout: everything that turns around the planet hangs on a pivot at its centre.
constexpr Vector3 kPlanetCentre{0.f, -500.f, 0.f};
constexpr float kBallRadius = 0.15f;
constexpr Vector3 kBallOnTee{0.f, 496.425f, 0.f};
constexpr Vector3 kGolferPivot{0.f, 496.478f, 0.f};
// The golfer's feet stand on the tee box behind the ball, so that the ball it addresses lies where
// the round's ball rests.
constexpr Vector3 kGolferBase{-GolferBuilder::teeBallX, -0.2f, 0.f};
// The tee view: the camera looks from this distance to the centre, so that the ground lies about a
// fifth of the screen above the bottom and the golfer stands in the lower third with sky above.
constexpr float kCameraHeightAtTee = 498.8f;
// During a drive the camera looks from a little higher, opening the sky as the ball leaves; on a
// ground green this puts the grass in the lower third of the framing of ball and hole.
constexpr float kCameraHeightInGame = 499.5f;
// The camera turns with the ball closely enough that a fast drive stays on screen, and zooms out
// with height fast enough that the view, which leads the ball by half its height, keeps it in the
// frame up to the highest perfect drive (about 45 units up).
constexpr float kCameraRotationSpeed = 0.6f;
constexpr float kCameraZoomPerHeight = 1.1f;
constexpr float kCameraMaxZoom = 45.f;
// The camera's place at the tee (the camera rig's rule for a ball resting 0.425 above the ground),
// so the first frame already shows the tee view.
constexpr float kTeeBallHeight = 0.425f;
constexpr Vector3 kCameraAtTee{0.5f * kTeeBallHeight - 1.7f, kCameraHeightAtTee + 0.5f * kTeeBallHeight, -10.f};
// Where the ball rests in the tee view, in reference pixels from the bottom left (192 per unit):
// the arrow's tail.
constexpr Vector2 kBallOnScreen{540.f - kCameraAtTee.x * 192.f, 960.f + (kBallOnTee.y - kCameraAtTee.y) * 192.f};
// Enough dots for the preview of a putt at a green's zoom to come back down past the height it
// starts from, so the arc shows its fall as well as its rise (about 4.8 s of flight).
constexpr int kPredictionDots = 60;
constexpr float kPredictionDotScale = 3.f;

engine::AudioSource* Sound(Transform* parent, const std::string& clip, bool music = false) {
    GameObject* object = GameObject::Create(clip + "Source", parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = music ? engine::AudioClip::LoadStream(clip) : engine::AudioClip::Load(clip);
    if (music) {
        source->loop = true;
        source->outputGroup = engine::AudioMixer::Group::Music;
    }
    return source;
}

// The look of one particle effect. Callers fill it by position, and most fields are floats, so
// reordering them would still compile but change the effects. Speed, lifetime and size are upper
// limits; Particles sets the lower ones. `sprite` is a bare pointer and expects a string literal.
struct BurstLook {
    const char* sprite;
    Color color;
    float count;
    float speed;
    float lifetime;
    float size;
    float gravity = 0.f;
    float coneAngle = 35.f;
};

// A one-shot burst (or, with a rate, a stream) of sprite particles in world space.
ParticleSystem* Particles(const std::string& name, Transform* parent, const BurstLook& look, float rate = 0.f) {
    GameObject* object = GameObject::Create(name, parent);
    auto* ps = object->AddComponent<ParticleSystem>();
    // Keeps the effect from going off while the scene is being built; it has to be started by a
    // call.
    ps->main.playOnAwake = false;
    // The rate decides the kind of effect. Above zero it loops and emits steadily; at zero it
    // emits `count` particles once, at time 0.
    ps->main.loop = rate > 0.f;
    ps->main.duration = rate > 0.f ? 1.f : 0.2f;
    // Each particle varies between a fraction of the limit and the limit itself. GroundSmash, with
    // speed 9, lifetime 1.2 and size 0.3, gets speeds of 4.5 to 9, lifetimes of 0.72 to 1.2
    // seconds and sizes of 0.18 to 0.3.
    ps->main.startLifetime = engine::MinMaxCurve(look.lifetime * 0.6f, look.lifetime);
    ps->main.startSpeed = engine::MinMaxCurve(look.speed * 0.5f, look.speed);
    ps->main.startSize = engine::MinMaxCurve(look.size * 0.6f, look.size);
    ps->main.startColor = engine::MinMaxGradient(look.color);
    ps->main.gravityModifier = look.gravity;
    // Particles already emitted stay where they were born, so an effect that hangs on the flying
    // ball leaves a trail behind instead of moving along with it.
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = engine::MinMaxCurve(rate);
    if (rate <= 0.f) ps->emission.bursts.push_back({0.f, engine::MinMaxCurve(look.count)});
    ps->shape.angle = look.coneAngle;
    ps->shape.radius = 0.1f;
    ps->sprite = engine::Assets::GetSprite(look.sprite);
    ps->SetSortingLayerName("Effects");
    return ps;
}

// The position is relative to the parent; with a null parent the object stands at the top of the
// scene and the position is a world position.
GameObject* Pivot(const std::string& name, Transform* parent, Vector3 localPosition) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(localPosition);
    return object;
}

RectTransform* FullScreen(const std::string& name, RectTransform* parent) {
    RectTransform* rect = RectTransform::Create(name, parent);
    // Anchors at opposite corners with no extra size make the rectangle follow its parent at any
    // resolution.
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetSizeDelta({0.f, 0.f});
    return rect;
}

engine::Text* Label(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, int fontSize) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    auto* text = rect->gameObject()->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // A text wider than its box runs over the edge instead of breaking into a second line.
    text->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    // The label must not catch touches meant for the shot area beneath it.
    text->raycastTarget = false;
    return text;
}

// Carries the interface pieces from BuildUi to the later steps, which would otherwise have to
// search for them. The pointers own nothing; the scene's objects do.
struct Ui {
    engine::Canvas* canvas;
    MobileJoyPad::ShotArea* shotArea;
    Game::Scene::MainScene::UI::MainPanel* mainPanel;
    RectTransform* gaugeTextContainer;
    engine::Text* gaugeText;
    RectTransform* sunBurst;
    RectTransform* arrowFeedback;
    engine::Image* arrowImage;
    RectTransform* verdictContainer;
};

Ui BuildUi() {
    Ui ui{};
    ui.canvas = engine::Canvas::Create("Canvas");
    RectTransform* root = ui.canvas->rectTransform();

    RectTransform* area = FullScreen("ShotArea", root);
    auto* areaImage = area->gameObject()->AddComponent<engine::Image>();
    areaImage->SetColor(Color::clear());
    ui.shotArea = area->gameObject()->AddComponent<MobileJoyPad::ShotArea>();

    auto* panel = Game::Scene::MainScene::UI::MainPanel::Create(root, kBallOnScreen, &ui.arrowFeedback);
    ui.arrowImage = panel->m_shotArrow->GetComponent<engine::Image>();
    ui.mainPanel = panel;

    // The verdict and its sun burst slide off screen together once the ball is away.
    ui.verdictContainer = FullScreen("ClubHouseContainer", root);
    ui.sunBurst = RectTransform::Create("SunBurst", ui.verdictContainer);
    ui.sunBurst->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    ui.sunBurst->SetSizeDelta({700.f, 700.f});
    auto* sun = ui.sunBurst->gameObject()->AddComponent<engine::Image>();
    sun->SetSprite(engine::Assets::GetSprite("fx_sunburst"));
    sun->SetColor({1.f, 0.93f, 0.55f, 0.45f});
    sun->raycastTarget = false;
    ui.sunBurst->gameObject()->SetActive(false);

    ui.gaugeTextContainer = RectTransform::Create("GaugeShotText", ui.verdictContainer);
    ui.gaugeTextContainer->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    // "Perfect!" grows to 1.5 times with an elastic overshoot that peaks near 1.8 times that: a
    // box of 380 keeps the word inside a 1080-wide screen even at its widest.
    ui.gaugeText = Label("Text", ui.gaugeTextContainer, {0.5f, 0.5f}, {380.f, 200.f}, 120);
    ui.gaugeText->horizontalOverflow = engine::Text::HorizontalWrapMode::Wrap;
    ui.gaugeText->resizeTextForBestFit = true;
    ui.gaugeText->resizeTextMaxSize = 120;
    ui.gaugeText->SetColor({1.f, 0.85f, 0.2f, 1.f});
    return ui;
}

// The ball: body and collider on the ball object under its pivot, the visuals and the trail
// beside it (they follow the body every frame).
Ball* BuildBall(Transform* pivot) {
    GameObject* ballObject = Pivot("Ball", pivot, kBallOnTee);
    auto* body = ballObject->AddComponent<engine::Rigidbody2D>();
    body->SetMass(1.f);
    auto* collider = ballObject->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(kBallRadius);
    // The same two values as the materials given to the game manager in BuildMainSceneWorld.
    collider->SetSharedMaterial(std::make_shared<engine::PhysicsMaterial2D>(0.4f, 0.f));
    auto* ball = ballObject->AddComponent<Ball>();

    GameObject* visuals = GameObject::Create("BallVisuals");
    GameObject* streak = GameObject::Create("Streak", visuals);
    ball->m_ballBackground = streak->AddComponent<engine::SpriteRenderer>();
    ball->m_ballBackground->sprite = engine::Assets::GetSprite("ball_streak");
    ball->m_ballBackground->color = Color(1.f, 1.f, 1.f, 0.5f);
    ball->m_ballBackground->SetSortingLayerName("World");
    // Within the "World" layer the trail has order 18, this streak 19 and the ball 20, so the ball
    // is drawn over both.
    ball->m_ballBackground->sortingOrder = 19;
    GameObject* sprite = GameObject::Create("Sprite", visuals);
    ball->renderer = sprite->AddComponent<engine::SpriteRenderer>();
    ball->renderer->sprite = engine::Assets::GetSprite("ball_0");
    ball->renderer->SetSortingLayerName("World");
    ball->renderer->sortingOrder = 20;
    ball->m_rendererContainer = visuals;

    GameObject* trail = GameObject::Create("BallTrail");
    ball->m_trailRenderer = trail->AddComponent<engine::TrailRenderer>();
    ball->m_trailRenderer->time = 0.3f;
    ball->m_trailRenderer->widthMultiplier = 0.15f;
    // White along its whole length, with the opacity falling from 0.8 to 0, so the trail fades out
    // instead of ending in a hard edge.
    ball->m_trailRenderer->colorGradient =
        engine::Gradient({{Color::white(), 0.f}, {Color::white(), 1.f}}, {{0.8f, 0.f}, {0.f, 1.f}});
    ball->m_trailRenderer->SetSortingLayerName("World");
    ball->m_trailRenderer->sortingOrder = 18;
    return ball;
}

void BuildFeedback(FeedbackManager* fx, Ball* ball, const Ui& ui, Transform* root) {
    fx->m_mainPanel = ui.mainPanel->GetComponent<RectTransform>();
    fx->m_gaugeShotTextContainer = ui.gaugeTextContainer;
    fx->m_gaugeShotText = ui.gaugeText;
    fx->m_sunBurstContainer = ui.sunBurst;
    fx->m_gaugeArrowFeedbackContainer = ui.arrowFeedback;
    fx->m_gaugeArrowFeedbackImage = ui.arrowImage;
    fx->m_clubHouseContainer = ui.verdictContainer;
    fx->m_ballTrail = ball->m_trailRenderer;
    Transform* onBall = ball->m_rendererContainer->transform();
    const Color white = Color::white();
    const Color gold{1.f, 0.8f, 0.25f, 1.f};
    const Color fire{1.f, 0.45f, 0.1f, 1.f};
    fx->m_shotBallParticles = Particles("ShotBall", onBall, {"particle_spark", white, 40.f, 6.f, 0.5f, 0.25f});
    fx->m_perfectShotParticlesBall = Particles("PerfectBall", onBall, {"particle_star", gold, 30.f, 8.f, 0.7f, 0.3f});
    fx->m_perfectShotParticlesBall2 = Particles("PerfectFire", onBall, {"particle_flame", fire, 0.f, 1.f, 0.35f, 0.35f}, 60.f);
    fx->m_preparePerfectShotParticlesBall = Particles("PrepareBall", onBall, {"particle_sparkle", gold, 20.f, 2.f, 0.6f, 0.25f});
    fx->m_preparePerfectShotParticlesBall2 = Particles("PrepareBall2", onBall, {"particle_ring", gold, 1.f, 0.f, 0.4f, 1.2f});
    fx->m_goldenBallParticles = Particles("GoldenBall", onBall, {"particle_sparkle", gold, 0.f, 0.5f, 0.6f, 0.2f}, 15.f);
    fx->m_onGoldenPopParticles = Particles("GoldenPop", onBall, {"particle_star", gold, 25.f, 4.f, 0.6f, 0.25f});

    Transform* tee = Pivot("TeeEffects", root, {0.f, kPlanetCentre.y + kBallOnTee.y, 0.f})->transform();
    fx->m_preparePerfectShotParticlesClub = Particles("PrepareClub", tee, {"particle_sparkle", gold, 25.f, 1.5f, 0.9f, 0.25f});
    fx->m_preparePerfectShotParticlesClub2 = Particles("PrepareClub2", tee, {"particle_ring", gold, 1.f, 0.f, 0.5f, 1.5f});
    fx->m_groundSmashParticles = Particles("GroundSmash", tee, {"particle_debris", {0.55f, 0.4f, 0.3f, 1.f}, 60.f, 9.f, 1.2f, 0.3f, 1.f, 70.f});

    Transform* world = Pivot("LandingEffects", root, {})->transform();
    const Color dirt{0.5f, 0.4f, 0.3f, 1.f};
    fx->m_impactGroundLow = Particles("ImpactLow", world, {"particle_soft", dirt, 10.f, 2.f, 0.5f, 0.25f, 0.3f});
    fx->m_impactGroundMedium = Particles("ImpactMedium", world, {"particle_soft", dirt, 20.f, 3.f, 0.6f, 0.3f, 0.3f});
    fx->m_impactGroundHigh = Particles("ImpactHigh", world, {"particle_debris", dirt, 30.f, 4.f, 0.7f, 0.3f, 0.5f});
    fx->m_impactGroundExtraHigh = Particles("ImpactExtraHigh", world, {"particle_debris", dirt, 40.f, 6.f, 0.8f, 0.35f, 0.5f});
    fx->m_landPlaygroundParticles = Particles("LandGreen", world, {"particle_leaf", {0.36f, 0.82f, 0.42f, 1.f}, 15.f, 2.f, 0.6f, 0.2f, 0.4f});
    fx->m_landSandParticles = Particles("LandSand", world, {"particle_soft", {0.95f, 0.84f, 0.55f, 1.f}, 15.f, 2.f, 0.6f, 0.2f, 0.4f});
    fx->m_landWaterParticles = Particles("LandWater", world, {"particle_drop", {0.31f, 0.7f, 0.91f, 1.f}, 20.f, 3.f, 0.7f, 0.2f, 0.6f, 25.f});
    fx->m_landFairwayParticles = Particles("LandFairway", world, {"particle_leaf", {0.25f, 0.64f, 0.3f, 1.f}, 12.f, 2.f, 0.5f, 0.2f, 0.4f});
    fx->m_birdSmashParticles = Particles("BirdSmash", world, {"particle_soft", white, 25.f, 4.f, 0.8f, 0.2f, 0.3f, 180.f});

    auto clubFx = [](const char* name, BurstLook look) {
        return Game::Helpers::ObjectTemplate(name, [name, look](Transform* parent) {
            ParticleSystem* ps = Particles(name, parent, look);
            return ps->gameObject();
        });
    };
    fx->m_orbitClubParticlesTemplate = clubFx("OrbitClub", {"particle_flame", fire, 40.f, 2.f, 0.8f, 0.35f});
    fx->m_orbitClubExplosionParticlesTemplate = clubFx("OrbitClubExplosion", {"particle_spark", gold, 60.f, 10.f, 0.6f, 0.3f, 0.f, 180.f});
    if (GameObject* camera = GameObject::Find("Main Camera")) fx->m_cameraShake = camera->AddComponent<ScreenShake>();

    // Interface effects: the perfect tap's stars at the verdict; the coin bursts, the unlock
    // confetti and the white flash on a canvas of their own over the screens.
    using Game::UI::UIParticles;
    UIParticles::Look stars;
    stars.sprite = "particle_star";
    stars.color = gold;
    stars.endColor = {1.f, 1.f, 0.8f, 1.f};
    stars.count = 40.f;
    stars.speed = 1300.f;
    stars.lifetime = 0.9f;
    stars.size = 56.f;
    stars.gravity = 600.f;
    stars.radius = 80.f;
    stars.spin = 360.f;
    RectTransform* verdictAt = RectTransform::Create("PerfectShotUIParticles", ui.verdictContainer);
    verdictAt->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    fx->m_perfectShotUIParticles = UIParticles::Create("Particles", verdictAt, stars)->system();
    // Between the sun burst and the verdict's text.
    verdictAt->transform()->SetAsFirstSibling();
    ui.sunBurst->transform()->SetAsFirstSibling();

    engine::Canvas* effects = engine::Canvas::Create("EffectsCanvas", 100);
    RectTransform* overlay = effects->rectTransform();
    // Where the end-of-round panel shows the round's coins.
    RectTransform* coinsAt = RectTransform::Create("CoinEffects", overlay);
    coinsAt->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    coinsAt->SetAnchoredPosition({0.f, 770.f});
    UIParticles::Look burst;
    burst.sprite = "particle_coin";
    burst.color = white;
    burst.count = 30.f;
    burst.speed = 1700.f;
    burst.lifetime = 1.1f;
    burst.size = 70.f;
    burst.gravity = 2200.f;
    burst.radius = 60.f;
    burst.spin = 240.f;
    fx->m_collectCoinsExplosionParticles = UIParticles::Create("CoinExplosion", coinsAt, burst)->system();
    UIParticles::Look stream = burst;
    stream.count = 0.f;
    stream.rate = 30.f;
    stream.duration = 0.8f;
    stream.cone = true;
    stream.spread = 8.f;
    stream.direction = 23.f;  // towards the home panel's balance in the top left corner
    stream.speed = 2600.f;
    stream.gravity = 0.f;
    stream.lifetime = 0.7f;
    stream.size = 64.f;
    fx->m_collectCoinsParticles = UIParticles::Create("CoinStream", coinsAt, stream)->system();
    UIParticles::Look confetti = stars;
    confetti.sprite = "particle_sparkle";
    confetti.color = {0.42f, 0.86f, 1.f, 1.f};
    confetti.endColor = {1.f, 0.5f, 0.7f, 1.f};
    confetti.count = 90.f;
    confetti.speed = 1800.f;
    confetti.lifetime = 1.6f;
    confetti.gravity = 1000.f;
    RectTransform* centre = RectTransform::Create("UnlockEffects", overlay);
    centre->SetAnchors({0.5f, 0.6f}, {0.5f, 0.6f});
    fx->m_characterUnlockParticles = UIParticles::Create("UnlockConfetti", centre, confetti)->system();
    // The planet picture of the orbit sequence, over the play view; clear until something shows it,
    // and cleared again when the orbit stops.
    RectTransform* orbitPlanet = FullScreen("OrbitPlanet", overlay);
    fx->m_planetImage = orbitPlanet->gameObject()->AddComponent<engine::Image>();
    fx->m_planetImage->SetColor({1.f, 1.f, 1.f, 0.f});
    fx->m_planetImage->preserveAspect = true;
    fx->m_planetImage->raycastTarget = false;
    RectTransform* flash = FullScreen("WhiteFlash", overlay);
    fx->m_whiteFlashImage = flash->gameObject()->AddComponent<engine::Image>();
    fx->m_whiteFlashImage->SetColor({1.f, 1.f, 1.f, 0.f});
    fx->m_whiteFlashImage->raycastTarget = false;
}

}  // namespace

// Builds in order of need: the ball before the camera that follows it, the interface before the
// input that reads its shot area, and ball, camera and interface before the effects. References
// that point both ways are filled in last.
void BuildMainSceneWorld(engine::Scene& /*scene*/) {
    engine::ConstructionScope scope;
    GameObject* managerObject = GameObject::Create("GameManager");
    auto* gm = managerObject->AddComponent<GameManager>();
    Transform* root = managerObject->transform();

    // Ball, golfer and camera each get a pivot of their own at the planet's centre, so each can
    // turn around the planet independently. Turning the ball's pivot by one degree carries the
    // ball about 8.7 units along the ground.
    Transform* ballPivot = Pivot("BallPivot", nullptr, kPlanetCentre)->transform();
    Ball* ball = BuildBall(ballPivot);

    Transform* planetPivot = Pivot("BasketerPlanetPivot", nullptr, kPlanetCentre)->transform();
    // The golfer hangs on a chain: the planet pivot turns it around the planet, this pivot sits at
    // the tee, and the parent below shifts the feet behind the ball.
    Transform* ballSidePivot = Pivot("BasketerBallPivot", planetPivot, kGolferPivot)->transform();
    Transform* golferParent = Pivot("BasketerParent", ballSidePivot, kGolferBase)->transform();

    Transform* rig = Pivot("CameraRig", nullptr, kPlanetCentre)->transform();
    GameObject* cameraObject = Pivot("Main Camera", rig, kCameraAtTee);
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Ten units fill the 1920 reference pixels of the screen's height, which is where the 192
    // pixels per unit in kBallOnScreen come from. Change one and the other must change too.
    camera->orthographicSize = 5.f;
    camera->backgroundColor = {0.55f, 0.8f, 0.95f, 1.f};
    auto* cameraManager = cameraObject->AddComponent<CameraManager>();
    cameraManager->m_ball = ball;
    cameraManager->m_cameraPivot = rig;
    cameraManager->m_cameraHeightStart = kCameraHeightAtTee;
    cameraManager->m_cameraHeightGame = kCameraHeightInGame;
    cameraManager->m_rotationSpeed = kCameraRotationSpeed;
    cameraManager->m_ortographicSizePerHeight = kCameraZoomPerHeight;
    cameraManager->m_maxOrthographicSize = kCameraMaxZoom;

    const Ui ui = BuildUi();
    GameObject* inputObject = GameObject::Create("InputManager");
    auto* mobileInputs = inputObject->AddComponent<MobileInputs>();
    // Touches pass from the shot area through MobileInputs to the InputManager, which also needs
    // the canvas.
    mobileInputs->_shotArea = ui.shotArea;
    auto* input = inputObject->AddComponent<InputManager>();
    input->m_mobileInputs = mobileInputs;
    input->m_canvas = ui.canvas;

    auto* feedback = GameObject::Create("FeedbackManager")->AddComponent<FeedbackManager>();
    BuildFeedback(feedback, ball, ui, root);

    GameObject* prediction = GameObject::Create("PredictionWorldPivot");
    GameObject* predictionLocal = GameObject::Create("PredictionLocalPivot", prediction);
    // The dots are all created at the same spot; only their look is set here, and whoever uses the
    // two pivots has to spread them out.
    for (int i = 0; i < kPredictionDots; ++i) {
        auto* dot = GameObject::Create("Dot", predictionLocal)->AddComponent<engine::SpriteRenderer>();
        dot->sprite = engine::Assets::GetSprite("prediction_dot");
        // The green view zooms far out to show ball and hole together: dots sized to read there.
        dot->transform()->SetLocalScale({kPredictionDotScale, kPredictionDotScale, 1.f});
        dot->SetSortingLayerName("Effects");
    }
    // Switching off the outer pivot hides all the dots at once.
    prediction->SetActive(false);

    Transform* sounds = GameObject::Create("Sounds")->transform();
    gm->m_musicSource = Sound(sounds, "music_0", true);
    gm->m_driveSource = Sound(sounds, "drive");
    gm->m_perfectDriveSource = Sound(sounds, "perfect_drive");
    gm->m_puttSource = Sound(sounds, "putt");
    gm->m_wooshSource = Sound(sounds, "woosh");
    gm->m_orbitShotSource = Sound(sounds, "orbit_shot");
    gm->m_orbitShotFlameSource = Sound(sounds, "orbit_flame");
    // The ball's own sounds also sit under "Sounds", not on the ball, so they do not depend on the
    // state of the ball's object.
    ball->m_hitWaterSound = Sound(sounds, "water");
    ball->m_hitBirdSound = Sound(sounds, "bird_hit");
    ball->m_enterHoleSound = Sound(sounds, "hole");
    ball->m_explodeObstacleSound = Sound(sounds, "obstacle_smash");

    auto* sceneManager = GameObject::Create("MainSceneManager")->AddComponent<Game::Scene::MainScene::MainSceneManager>();
    sceneManager->m_gameManager = gm;
    sceneManager->m_mainPanel = ui.mainPanel;
    // Needs both managers: it stores the UI manager in the scene manager and the mission banner in
    // the game manager.
    Game::Scenes::BuildMainSceneScreens(ui.canvas, ui.mainPanel, sceneManager, gm);

    gm->feedback = feedback;
    gm->m_ball = ball;
    gm->m_ballPivot = ballPivot;
    gm->m_basketerPlanetPivot = planetPivot;
    gm->m_basketerBallPivot = ballSidePivot;
    gm->m_basketerParent = golferParent;
    gm->m_camera = cameraManager;
    // Two separate objects with equal values, so that changing one at run time leaves the other
    // alone.
    gm->m_bounceMaterial = std::make_shared<engine::PhysicsMaterial2D>(0.4f, 0.f);
    gm->m_playgroundMaterial = std::make_shared<engine::PhysicsMaterial2D>(0.4f, 0.f);
    gm->m_shotArea = ui.shotArea;
    gm->m_mainPanel = ui.mainPanel;
    gm->m_mainSceneManager = sceneManager;
    gm->m_predictionWorldPivot = prediction->transform();
    gm->m_predictionLocalPivot = predictionLocal->transform();
    // Ball and game manager point at each other, so this half of the link has to wait until both
    // exist.
    ball->feedback = feedback;
    ball->m_gameManager = gm;
}
