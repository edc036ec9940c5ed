/*
 * Turns one press into a golf shot around a round planet. PrepareShot freezes the gauge angle and
 * starts the swing; the golfer's onShoot event then reaches Shoot, which uses m_gameState and the
 * flags to pick a drive, an orbit shot or a putt. In flight, FixedUpdate turns gravity and
 * velocity with the ball, and the accumulated m_totalRotation feeds both the distance and the
 * camera angle. Start has to run first, since it stores the base gravity and planet size, loads
 * the selected golfer and ball effects, and arms the press after a short delay.
 */
#include "Game/GameManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Game/Basketer.h"
#include "Game/CameraManager.h"
#include "Game/Entities/Ball.h"
#include "Game/FeedbackManager.h"
#include "Game/GolferBuilder.h"
#include "Game/PlanetManager.h"
#include "Game/ShotArea.h"
#include "Helpers/GeometryHelper.h"
#include "Helpers/MathHelper.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "UI/UISounds.h"
#include "World/PlanetBuilder.h"
#include "World/PlaygroundMesh.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

using engine::Ease;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;
using Game::ApplicationManager;
using Game::Helpers::GeometryHelper;

namespace {

// Mission numbers the round reports.
constexpr int kMissionNewPlanet = 3;
constexpr int kMissionUnlockCharacters = 4;
constexpr int kMissionGoldenBallShot = 6;
constexpr int kMissionConsecutiveDays = 10;
constexpr int kMissionPlayXDay = 11;
constexpr int kMissionHitPerfect = 15;
constexpr int kMissionAroundPlanet = 16;

constexpr float kDegToRad = 0.017453292f;

// Audio sources are optional scene references, so a null one is silently skipped.
void PlaySource(engine::AudioSource* source) {
    if (source) source->Play();
}

// The turn is relative: from 30 degrees, a turn of -300 ends at -270. The lambdas hold the raw
// transform, so it must outlive the tween or have its tweens killed first; using it as the target
// is what lets KillByTarget find them.
Tween TurnBy(engine::Transform* t, float degrees, float duration) {
    return Tween::To([t] { return t->localRotation(); }, [t](float r) { t->SetLocalRotation(r); }, degrees, duration)
        .SetRelative()
        .SetTarget(t);
}

}  // namespace

// ---- Rules of the drive --------------------------------------------------------------------

float GameManager::GaugeFactor(float shotAngle) {
    // The factor is a tent that peaks in the middle of a 0 to 60 gauge: 30 gives 1, 15 and 45 both
    // give 0.75, and 0 and 60 give 0.5, so the worst timing on that range still keeps half the
    // strength.
    const float a = shotAngle < 30.f ? shotAngle : 60.f - shotAngle;
    return a / 30.f * 0.5f + 0.5f;
}

bool GameManager::IsPerfectAngle(float shotAngle, float minPerfectAngle, float maxPerfectAngle) {
    // Both bounds are exclusive: with a window of 28 to 32, an angle of exactly 28 is not perfect.
    return minPerfectAngle < shotAngle && shotAngle < maxPerfectAngle;
}

float GameManager::SignedAngleFromUp(Vector2 p) {
    const Vector2 up{0.f, 1.f};
    const float denominator = std::sqrt(p.SqrMagnitude() * up.SqrMagnitude());
    float angle = 0.f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
    // A point at the centre has no direction and keeps the angle 0.
    if (denominator >= 1e-15f) angle = std::acos(std::clamp(Vector2::Dot(p, up) / denominator, -1.f, 1.f)) * 57.29578f;
    // The cross product with up reduces to -p.x and supplies the sign that acos lacks: (-1, 0)
    // gives 90 and (1, 0) gives -90. A point straight below gives 180.
    return p.y * up.x - p.x * up.y >= 0.f ? angle : -angle;
}

float GameManager::StepAngle(float lastAngle, float angle) {
    float d = lastAngle - angle;
    // Wrapping hides the jump at the bottom of the planet. Going clockwise from -179 to 179, the
    // raw difference is -358, which wraps to 2, a small forward step. This holds as long as the
    // ball travels less than half a turn between two calls.
    d = std::clamp(d - std::floor(d / 360.f) * 360.f, 0.f, 360.f);
    return d > 180.f ? d - 360.f : d;
}

// The debug flag skips every condition. Otherwise the shot must be perfect, the planet must not be
// the last one, its last goal must be reached and the next world must still be locked.
bool GameManager::m_canOrbitShot() const {
    if (m_forceOrbitShot) return true;
    if (!m_isPerfectShot || !m_mainSceneManager) return false;
    return !m_mainSceneManager->IsLastPlanet() && m_mainSceneManager->IsLastPlanetGoal() &&
           !m_mainSceneManager->IsNextWordUnlocked();
}

// ---- Start-up ------------------------------------------------------------------------------

void GameManager::Start() {
    // Read before any steering has turned gravity. AimGravityAtPlanetCentre rotates this stored
    // vector by an absolute angle, while the two steering methods turn the current gravity step by
    // step.
    m_baseGravity = engine::Physics2D::gravity();
    Basketer::onShoot.Add(this, &GameManager::Shoot);
    Basketer::onStartWoosh.Add(this, &GameManager::Woosh);
    if (!m_planet) UpdateWorld();
    if (m_planet) {
        const float endRadius = m_planet->endRadius();
        // The circumference converts degrees of travel into distance in UpdateDistance; an end
        // radius of 500 gives about 3141.6.
        m_planetPerimeter = (endRadius + endRadius) * 3.1415927f;
        if (m_ball) {
            const Vector3 centre = m_planet->transform()->position();
            m_ball->SetGravityCenter({centre.x, centre.y});
            m_ball->Setup(endRadius);
        }
    }
    SubscribeBall();
    UpdateBasketer();
    UpdateBall();
    UpdateMissionBasketerRequirements();
    // The press handler is added by a coroutine, so a tap during the first half second does not
    // start a drive.
    StartCoroutine(ArmDrive());
    m_isPerfectShot = false;
    if (m_basketerParent) m_basketerBasePosition = m_basketerParent->localPosition();
    BindDebugButtons(true);
    Ball::onMissionUpdate.Add(this, &GameManager::MissionUpdate);
    Game::Scene::MainScene::UI::JackpotPopup::onMissionUpdate.Add(this, &GameManager::MissionUpdate);
    Game::Scene::MainScene::UI::GiftWheelPopup::onMissionUpdate.Add(this, &GameManager::MissionUpdate);
    ApplicationManager::onUTCTimeUpdated.Add(this, &GameManager::ReportDaysMissions);
    m_predictionDots.clear();
    if (m_predictionLocalPivot) m_predictionLocalPivot->gameObject()->GetComponentsInChildren(m_predictionDots, true);
    ReportMissionsAtStart();
}

void GameManager::SubscribeBall() {
    if (!m_ball) return;
    // The id is kept beside the raw pointer so that OnDestroy can ask whether the ball still
    // exists without touching it.
    m_ballId = m_ball->GetInstanceID();
    m_ball->onStop.Add(this, &GameManager::StopGame);
    m_ball->onPlayground.Add(this, &GameManager::PlaygroundLanding);
    m_ball->onStopInHole.Add(this, &GameManager::StopInHole);
    m_ball->onLand.Add(this, &GameManager::OnBallLand);
}

void GameManager::OnBallLand(WorldElement::WorldElementType type) {
    // Stored before the event is raised, so a handler that reads the round's landing type sees the
    // new one.
    m_landingElementType = type;
    if (onWorldLanding.HasHandlers()) onWorldLanding.Invoke(type);
}

void GameManager::BindDebugButtons(bool bind) {
    struct Binding {
        engine::Button* button;
        uint64_t id;
        void (GameManager::*handler)();
    };
    // Ids are taken only while binding, when the buttons exist. The unbinding pass relies on these
    // stored ids and must not read them from a button that may be gone. The table below copies the
    // ids, so it has to be built after this loop.
    if (bind)
        for (int i = 0; i < 3; ++i) {
            engine::Button* button = i == 0   ? m_startAlbatrosButton
                                     : i == 1 ? m_startOrbitShotButton
                                              : m_unlockAllButton;
            m_debugButtonIds[i] = button ? button->GetInstanceID() : 0;
        }
    const Binding bindings[] = {{m_startAlbatrosButton, m_debugButtonIds[0], &GameManager::ForcePerfectGame},
                                {m_startOrbitShotButton, m_debugButtonIds[1], &GameManager::ForceOrbitShot},
                                {m_unlockAllButton, m_debugButtonIds[2], &GameManager::UnlockAllCharacter}};
    for (const Binding& b : bindings) {
        // Unbinding happens at teardown, when a button may already be gone.
        if (!b.button || (!bind && !engine::Object::IsAlive(b.id))) continue;
        if (bind)
            b.button->onClick.Add(this, b.handler);
        else
            b.button->onClick.Remove(this, b.handler);
    }
}

void GameManager::ReportMissionsAtStart() {
    ReportDaysMissions();
    Game::GameDatas& datas = ApplicationManager::datas();
    // The two unlock counts are sent once and the saved flag prevents a repeat, whereas the day
    // missions above are sent at every start.
    if (datas.isMissionsUpdated()) return;
    // The first character is not counted as an unlock, so a count of 1 reports 0 and a count of 4
    // reports 3. Worlds are handled the same way below.
    MissionUpdate(kMissionUnlockCharacters, datas.unlockedCharacterCount() - 1, false);
    MissionUpdate(kMissionNewPlanet, datas.unlockedWorldCount() - 1, false);
    datas.SetIsMissionsUpdated(true);
}

// The launch's trusted time counts today's launch after the scene has started: the day missions
// take the new counts then, not one launch later.
void GameManager::ReportDaysMissions() {
    const Game::GameDatas& datas = ApplicationManager::datas();
    MissionUpdate(kMissionConsecutiveDays, static_cast<int>(datas.consecutiveDaysLaunches()), false);
    MissionUpdate(kMissionPlayXDay, static_cast<int>(datas.totalDaysLaunches()), false);
}

void GameManager::UpdateMissionBasketerRequirements() {
    ApplicationManager::assets().UpdateMissionBasketerRequirements();
}

void GameManager::MissionUpdate(int missionIndex, int value, bool addValue) {
    if (m_mainSceneManager) m_mainSceneManager->UpdateMissionValue(missionIndex, value, addValue);
}

engine::Routine GameManager::ArmDrive() {
    co_await engine::WaitForSeconds{0.5f};
    // The flag keeps the handler from being added twice, which would call PrepareShot twice for
    // one press. PrepareShot clears it when it removes the handler, so a later ArmDrive can
    // subscribe again.
    if (m_shotArea && !m_pressSubscribed) {
        m_shotArea->onPress.Add(this, &GameManager::PrepareShot);
        m_pressSubscribed = true;
    }
}

void GameManager::OnDestroy() {
    if (m_ball && engine::Object::IsAlive(m_ballId)) {
        m_ball->onStop.RemoveOwner(this);
        m_ball->onPlayground.RemoveOwner(this);
        m_ball->onStopInHole.RemoveOwner(this);
        m_ball->onLand.RemoveOwner(this);
    }
    // These events are static and outlive this component, so a handler left behind would be called
    // on a destroyed manager.
    Basketer::onShoot.RemoveOwner(this);
    Basketer::onStartWoosh.RemoveOwner(this);
    if (m_basketer && engine::Object::IsAlive(m_basketerId)) {
        m_basketer->onPreparePerfectClub.RemoveOwner(this);
        m_basketer->onPreparePerfectBall.RemoveOwner(this);
    }
    BindDebugButtons(false);
    Ball::onMissionUpdate.RemoveOwner(this);
    Game::Scene::MainScene::UI::JackpotPopup::onMissionUpdate.RemoveOwner(this);
    Game::Scene::MainScene::UI::GiftWheelPopup::onMissionUpdate.RemoveOwner(this);
    ApplicationManager::onUTCTimeUpdated.Remove(this, &GameManager::ReportDaysMissions);
    // Tweens are matched by address only, so the pivots need not be alive.
    engine::TweenManager::Instance().KillByTarget(m_ballPivot);
    engine::TweenManager::Instance().KillByTarget(m_cameraRig);
    // The music fades use this component as their target, so this call stops them.
    engine::TweenManager::Instance().KillByTarget(this);
}

// ---- World, golfer, ball -------------------------------------------------------------------

void GameManager::UpdateWorld() {
    WorldElement::ReactivateALL();
    if (m_planet) engine::Object::Destroy(m_planet->gameObject());
    // Cleared before the world id is checked, so an invalid id leaves no planet rather than a
    // pointer to the destroyed one. The steering methods then use the world origin as the centre.
    m_planet = nullptr;
    // The last green goes with its planet: the next drive must not turn its hole back.
    m_lastPlayground = nullptr;
    m_basketTurned = false;
    const auto& planets = ApplicationManager::assets().planets;
    const int worldId = ApplicationManager::datas().selectedWorldId();
    if (worldId < 0 || worldId >= static_cast<int>(planets.size())) return;
    const Game::GameAssets::WorldData& world = planets[static_cast<size_t>(worldId)];
    m_planet = PlanetBuilder::Create(world.templateName, transform());
    if (m_planet) m_planet->PlaceDecorations();
    if (m_musicSource) {
        // Forgets music still awaited for the previous planet, otherwise Update could later put it
        // in place of this planet's clip.
        m_pendingMusic.clear();
        m_musicSource->clip = engine::AudioClip::LoadStream(world.backgroundMusic);
        // Music still on its way (the web build downloads it after the start) begins when it arrives.
        if (!m_musicSource->clip && engine::AudioClip::IsArriving(world.backgroundMusic))
            m_pendingMusic = world.backgroundMusic;
        m_musicSource->Play();
        engine::AudioSource* music = m_musicSource;
        // Fades from the current volume to 0.2 over one second, which also brings the music back
        // after an orbit shot has faded it to 0.
        Tween::To([music] { return music->volume(); }, [music](float v) { music->SetVolume(v); }, 0.2f, 1.f)
            .SetTarget(this);
    }
    if (feedback) feedback->UpdateWorld(world);
}

// The character type picks the list and the id is an index into that list, so the same id means
// different characters under different types. Type 2 is a single entry and ignores the id. The
// result points into the asset tables rather than to a copy, and is null for an unknown type or an
// id out of range.
const Game::GameAssets::BasketerData* GameManager::SelectedCharacter() {
    const Game::GameAssets& assets = ApplicationManager::assets();
    const Game::GameDatas& datas = ApplicationManager::datas();
    const auto pick =
        [&](const std::vector<Game::GameAssets::BasketerData>& list) -> const Game::GameAssets::BasketerData* {
        const int id = datas.selectedCharacterId();
        return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
    };
    switch (datas.selectedCharacterType()) {
        case 0:
            return pick(assets.basketers);
        case 1:
            return pick(assets.premiumBasketers);
        case 2:
            return &assets.instagramBasketer;
        case 3:
            return pick(assets.missionBasketers);
        default:
            return nullptr;
    }
}

void GameManager::UpdateBasketer() {
    if (m_basketer && engine::Object::IsAlive(m_basketerId)) engine::Object::Destroy(m_basketer->gameObject());
    // Without a valid selection the golfer stays null and the ball keeps its sprite. The code that
    // uses m_basketer therefore checks it first.
    m_basketer = nullptr;
    if (const Game::GameAssets::BasketerData* entry = SelectedCharacter()) {
        if (engine::GameObject* golfer = GolferBuilder::Template(entry->templateName).Instantiate(m_basketerParent)) {
            m_basketer = golfer->GetComponent<Basketer>();
            m_basketerId = m_basketer ? m_basketer->GetInstanceID() : 0;
        }
        if (m_ball && m_ball->renderer) m_ball->renderer->sprite = engine::Assets::GetSprite(entry->ballSprite);
    }
    if (feedback) feedback->UpdateBasketer(m_basketer);
}

void GameManager::UpdateBall() {
    // All multipliers go back to 1 first, so changing from one ball to another never combines
    // their effects. Ball 3, for instance, leaves power and earnings at 3, and switching to ball 4
    // then leaves only speed at 2.
    m_speedMultiplier = m_powerMultiplier = m_earningMultiplier = 1.f;
    m_bounceMultiplier = 1;
    switch (ApplicationManager::datas().selectedBallId()) {
        case 1:
            m_earningMultiplier = 3.f;
            break;
        case 2:
            m_powerMultiplier = 2.f;
            break;
        case 3:
            m_powerMultiplier = 3.f;
            m_earningMultiplier = 3.f;
            break;
        case 4:
            m_speedMultiplier = 2.f;
            break;
        case 5:
            m_bounceMultiplier = 2;
            break;
        default:
            break;
    }
    if (m_ball) m_ball->ChangeColor();
}

void GameManager::UnlockAllCharacter() { ApplicationManager::datas().UnlockAllCharacter(); }

// ---- The tap and the swing -----------------------------------------------------------------

void GameManager::PrepareShot() {
    // One shot at a time: m_playing is set below and blocks both further presses and the debug
    // start in Update.
    if (m_playing) return;
    const Game::GameConfig::GameSettings& game = ApplicationManager::config().game;
    // The multiplier scales the upgrade level, not the resulting bounciness: level 7 with the
    // double-bounce ball looks up level 14.
    const float b = game.GetBounciness(ApplicationManager::datas().bounceLevel() * m_bounceMultiplier);
    // The green gets half the bounciness of the rest of the planet. Both values are set before the
    // planet's colliders are enabled with these materials.
    if (m_playgroundMaterial) m_playgroundMaterial->bounciness = b * 0.5f;
    if (m_bounceMaterial) m_bounceMaterial->bounciness = b;
    if (m_planet) m_planet->StartCoroutine(m_planet->EnableColliders(m_bounceMaterial, m_playgroundMaterial));
    m_playing = true;
    if (m_mainPanel) {
        // The arrow is stopped before its angle is read, so the shot uses the angle at which the
        // gauge stops. Without a panel, m_shotAngle keeps its former value.
        m_mainPanel->StopArrow();
        m_shotAngle = m_mainPanel->GetShotAngle();
    }
    if (IsPerfectAngle(m_shotAngle, game.minPerfectAngle, game.maxPerfectAngle)) {
        // Must be set before m_canOrbitShot is asked, because that method returns false for a shot
        // not marked perfect unless the debug flag is on.
        m_isPerfectShot = true;
        if (m_basketer) {
            // Only the effects during the swing are chosen here. Shoot asks m_canOrbitShot again
            // at the moment of impact to decide which shot is really played.
            if (m_canOrbitShot()) {
                m_basketer->onPreparePerfectClub.Add(this, &GameManager::PrepareOrbitShotClub);
            } else {
                m_basketer->onPreparePerfectClub.Add(this, &GameManager::PreparePerfectShotClub);
                m_basketer->onPreparePerfectBall.Add(this, &GameManager::PreparePerfectShotBall);
            }
            m_basketer->PlayPerfectShootAnimation();
        }
        if (feedback) feedback->OnPerfectShotUIFeedback();
        Game::UI::UISounds::PlayJaugePerfectSound();
    } else {
        if (m_basketer) m_basketer->PlayShootAnimation();
        Game::UI::UISounds::PlayJaugeNonPerfectSound();
    }
    if (feedback) feedback->OnShotGaugeStop(m_shotAngle);
    // Stops listening until ArmDrive subscribes again. The flag must change together with the
    // handler, or ArmDrive would believe the press is still armed.
    if (m_shotArea) m_shotArea->onPress.Remove(this, &GameManager::PrepareShot);
    m_pressSubscribed = false;
}

void GameManager::PreparePerfectShotClub() {
    if (feedback) feedback->OnPreparePerfectShotClub();
    if (!m_camera) return;
    m_camera->SetPerfectZoomDelta(-0.8f, 1.f);
    m_camera->SetPerfectYDelta(-0.55f, 1.f);
}

void GameManager::PreparePerfectShotBall() {
    if (feedback) feedback->OnPreparePerfectShotBall();
    if (!m_camera) return;
    // Cancels the zoom set by PreparePerfectShotClub. The vertical offset set next stays until
    // Shoot returns it to 0.
    m_camera->SetPerfectZoomDelta(0.f, 0.2f);
    m_camera->SetPerfectYDelta(10.f, 0.5f);
}

void GameManager::PrepareOrbitShotClub() {
    if (feedback) feedback->PlayOrbitShotClubEffects();
    PlaySource(m_orbitShotFlameSource);
    // The flame sound starts at once and this second sound follows 2.2 seconds later.
    if (m_orbitShotSource) m_orbitShotSource->PlayDelayed(2.2f);
}

void GameManager::Woosh() { PlaySource(m_wooshSource); }

// Runs on the golfer's onShoot event, not on the press. The same event serves drives and putts, so
// m_gameState tells them apart; in the Fairway and InHole states only the camera offset is reset.
void GameManager::Shoot() {
    if (m_gameState == GameState::Playground) {
        PlaygroundShot();
    } else if (m_gameState == GameState::None) {
        Game::GameDatas& datas = ApplicationManager::datas();
        if (datas.selectedBallId() == 1) MissionUpdate(kMissionGoldenBallShot, 1, true);
        // Every perfect drive counts, the orbit shot's too; the debug start reports its own.
        if (m_isPerfectShot && !m_forcePerfect) MissionUpdate(kMissionHitPerfect, 1, true);
        // The debug start is tested first, so it wins over an orbit shot when both are possible.
        // StartPerfectGame clears the flag, which is why the mission check above has to come
        // before this line.
        if (m_forcePerfect) {
            StartPerfectGame();
        } else if (m_canOrbitShot()) {
            // An orbit shot skips CommonStart, so m_gameState stays None and FixedUpdate does not
            // steer gravity. m_playing stays true until StopOrbit, which keeps a new drive from
            // starting meanwhile.
            m_isPlayingOrbitalShot = true;
            PlaySource(m_perfectDriveSource);
            PlayOrbitAnimation();
            if (m_basketer) m_basketer->onPreparePerfectClub.Remove(this, &GameManager::PrepareOrbitShotClub);
        } else {
            StartGame(m_shotAngle);
        }
        // Counts every kind of drive, orbit shots included, but this branch is not reached by
        // putts.
        datas.SetLifetimeShots(datas.lifetimeShots() + 1);
        if (m_ball) {
            m_ball->ResetTrail();
            if (m_ball->renderer) m_ball->renderer->SetEnabled(true);
        }
    }
    if (m_camera) m_camera->SetPerfectYDelta(0.f, 1.f);
}

void GameManager::Haptic(engine::Haptics::Strength strength) {
    if (ApplicationManager::datas().isVibrationActive()) engine::Haptics::Impact(strength);
}

// ---- The drive -----------------------------------------------------------------------------

void GameManager::StartGame(float shotAngle) {
    // If the hole was turned on the last green, it goes back to position 0.8 before the new drive.
    // UpdateWorld clears both values when the planet is replaced, so this never touches a
    // destroyed green.
    if (m_basketTurned && m_lastPlayground) {
        m_lastPlayground->holePos = 0.8f;
        m_lastPlayground->PlaceHole();
    }
    m_basketTurned = false;
    nbBirdShot = 0;
    const float g = GaugeFactor(shotAngle);
    if (feedback) feedback->OnShotParticles(g);
    const Game::GameConfig::GameSettings& game = ApplicationManager::config().game;
    const Game::GameDatas& datas = ApplicationManager::datas();
    // The ball's power multiplier affects only the strength upgrade and its speed multiplier only
    // the speed upgrade. With a power of 50, a bonus of 10 and the double-power ball, the strength
    // is 50 * 2 + 10 * 1 = 110.
    const float strength = game.GetPower(datas.strengthLevel()) * m_powerMultiplier +
                           game.GetBonusPower(datas.speedLevel()) * m_speedMultiplier;
    // The launch angle is nine tenths of the gauge angle, so a gauge of 30 launches at 27 degrees.
    const float theta = shotAngle * kDegToRad * ShotAngleDivider;
    // One random factor scales both components, so the speed varies by up to 5 percent while the
    // direction stays exact.
    const float r = engine::Random::Range(0.95f, 1.05f);
    // At gauge 30 with strength 100 and a random factor of 1, this gives about (89.1, 45.4). A
    // perfect shot with the default boost of 1.2 then makes it about (106.9, 54.5).
    Vector2 v{r * g * strength * std::cos(theta), r * g * strength * std::sin(theta)};
    if (m_isPerfectShot) {
        PlaySource(m_perfectDriveSource);
        Haptic(engine::Haptics::Strength::Heavy);
        if (m_basketer) {
            // PrepareShot adds these handlers anew for a perfect swing, so they are removed once
            // the ball is hit; otherwise the next perfect swing would run them twice.
            m_basketer->onPreparePerfectClub.Remove(this, &GameManager::PreparePerfectShotClub);
            m_basketer->onPreparePerfectBall.Remove(this, &GameManager::PreparePerfectShotBall);
        }
        v *= m_perfectShotBoost;
    } else {
        PlaySource(m_driveSource);
        Haptic(engine::Haptics::Strength::Medium);
    }
    if (m_ball && m_ball->body) {
        m_ball->body->SetVelocity(v);
        // The spin grows with the square of the launch speed, after any perfect boost: a velocity
        // of (3, 4) gives -25. The sign is negative whatever the direction of the shot.
        m_ball->body->SetAngularVelocity(-(v.x * v.x + v.y * v.y));
    }
    if (m_ball) m_ball->Play(m_isPerfectShot);
    CommonStart();
}

void GameManager::StartPerfectGame() {
    m_forcePerfect = false;
    if (feedback) feedback->OnShotParticles(1.f);
    // The two factors are the cosine and sine of 27 degrees, the launch angle StartGame gets from
    // a gauge of 30. Upgrades, ball multipliers and randomness are left out, so the default values
    // always give a speed of 75 * 1.2 = 90.
    if (m_ball && m_ball->body)
        m_ball->body->SetVelocity(
            {m_shotPower * 0.8910065f * m_perfectShotBoost, m_shotPower * 0.45399052f * m_perfectShotBoost});
    if (m_ball) m_ball->Play(true);
    MissionUpdate(kMissionHitPerfect, 1, true);
    CommonStart();
}

void GameManager::CommonStart() {
    // This state makes FixedUpdate steer gravity and Update measure the distance.
    m_gameState = GameState::Fairway;
    // Both values feed the round report, so they start afresh with each drive: a ball that touches
    // nothing special counts as Fair with no putts.
    m_landingElementType = WorldElement::WorldElementType::Fair;
    m_puttCount = 0;
    if (m_camera) m_camera->StartGame();
    if (onStartGame.HasHandlers()) onStartGame.Invoke();
    Game::GameDatas& datas = ApplicationManager::datas();
    const auto& goals = ApplicationManager::config().game.characterUnlockDistance;
    const int worldId = datas.selectedWorldId();
    std::string goal;
    if (!goals.empty()) {
        // Past the last goal the last one is reported again: with 5 goals, a current goal of 7
        // uses index 4. The max below turns a negative goal into index 0.
        const int index = std::min(datas.GetWorldCurrentGoal(worldId), static_cast<int>(goals.size()) - 1);
        goal = Game::Helpers::MathHelper::ShortestDecimal(goals[static_cast<size_t>(std::max(index, 0))]);
    }
    Game::AnalyticsManager::NewProgressionEvent(Game::AnalyticsManager::ProgressionStatus::Start,
                                                std::to_string(worldId), goal, 0);
    Game::AnalyticsManager::NewDesignEvent("game_start", true, true, false, false);
    m_timeAtGameStart = engine::Time::time();
    m_roundStarted = true;
    // The saved flag is set at once, so m_firstGoldenBall can be raised in only one round, the
    // first drive with ball 1.
    if (!datas.alreadyUsedAGoldenBall() && datas.selectedBallId() == 1) {
        datas.SetAlreadyUsedAGoldenBall(true);
        m_firstGoldenBall = true;
    }
}

// ---- Every physics step and frame ----------------------------------------------------------

void GameManager::FixedUpdate() {
    if (!m_ball || !m_ball->body) return;
    if (m_gameState == GameState::Fairway)
        SteerGravity();
    else if (m_gameState == GameState::Playground && m_playing && m_ball->useGravity)
        SteerPuttGravity();
    // During the orbit tweens move the ball and turn the camera rig, so the body's velocity and
    // the drive's rotation must not drive the feedback or the camera.
    if (m_isPlayingOrbitalShot) return;
    if (feedback) feedback->ballSpeed = m_ball->body->velocity().Magnitude();
    // m_totalRotation is positive clockwise while transform angles grow counterclockwise, hence
    // the minus. In slow motion the camera keeps its last target.
    if (!m_ball->isSlowMo && m_camera) m_camera->SetTargetAngle(-m_totalRotation);
}

// Keeps gravity pointing at the planet by turning it as far as the ball has travelled since the
// last step. From angle 0 to -2, d is 2, so gravity turns 2 degrees clockwise and m_totalRotation
// grows by 2. Velocity turns by the same amount, so the flight follows the curve of the ground as
// it would follow flat ground. Travelling backwards makes d negative and shortens the distance.
void GameManager::SteerGravity() {
    const Vector3 centre = m_planet ? m_planet->transform()->position() : Vector3{};
    const float angle = SignedAngleFromUp(m_ball->body->position() - Vector2{centre.x, centre.y});
    const float d = StepAngle(m_lastAngle, angle);
    m_lastAngle = angle;
    // The steps are summed instead of using the angle itself, so the total goes on past 360 when
    // the ball circles the planet more than once.
    m_totalRotation += d;
    const Vector2 g = GeometryHelper::Rotate(engine::Physics2D::gravity(), -d);
    engine::Physics::SetGravity({g.x, g.y, 0.f});
    m_ball->body->SetVelocity(GeometryHelper::Rotate(m_ball->body->velocity(), -d));
}

// A putted ball flies under the same pull as the drive: gravity and velocity turn with its travel
// around the planet, so a putt that leaves the green falls back onto the planet. The drive's
// rotation and distance are left as the drive ended them.
void GameManager::SteerPuttGravity() {
    const Vector3 centre = m_planet ? m_planet->transform()->position() : Vector3{};
    const float angle = SignedAngleFromUp(m_ball->body->position() - Vector2{centre.x, centre.y});
    // m_puttAngle must match the direction gravity already has, or the first step would turn
    // gravity and velocity by the whole stale difference. AimGravityAtPlanetCentre sets both
    // together.
    const float d = StepAngle(m_puttAngle, angle);
    m_puttAngle = angle;
    const Vector2 g = GeometryHelper::Rotate(engine::Physics2D::gravity(), -d);
    engine::Physics::SetGravity({g.x, g.y, 0.f});
    m_ball->body->SetVelocity(GeometryHelper::Rotate(m_ball->body->velocity(), -d));
}

// Points gravity from the ball straight at the planet centre, as the drive's steering leaves it.
void GameManager::AimGravityAtPlanetCentre() {
    const Vector3 centre = m_planet ? m_planet->transform()->position() : Vector3{};
    // Needs a ball with a body; nothing is checked here. The angle is absolute, so the result does
    // not depend on how gravity was turned before: a ball at the right side of the planet has
    // angle -90, which turns a base of (0, -9.81) into (-9.81, 0).
    m_puttAngle = SignedAngleFromUp(m_ball->body->position() - Vector2{centre.x, centre.y});
    const Vector2 g = GeometryHelper::Rotate(m_baseGravity, m_puttAngle);
    engine::Physics::SetGravity({g.x, g.y, 0.f});
}

void GameManager::UpdateDistance() {
    // With a perimeter of 3000, a rotation of 450 degrees gives 3750. The cast drops the fraction
    // towards zero, and a ball that rolled back behind the tee gives a negative distance.
    m_distance = static_cast<int>(m_totalRotation / 360.f * m_planetPerimeter);
    if (onDistanceChange.HasHandlers()) onDistanceChange.Invoke(m_distance);
    MissionUpdate(kMissionAroundPlanet, m_distance, false);
}

void GameManager::UpdatePerfectShotFire() {
    if (!m_ball || !m_ball->body) return;
    // Compares squared speeds and so avoids a square root: a threshold of 2500 means a speed of
    // 50. fireTrailActive makes the feedback start or stop only when the threshold is crossed, not
    // on every frame.
    const float s2 = m_ball->body->velocity().SqrMagnitude();
    const float threshold = ApplicationManager::config().game.ballSqrSpeedToDestroyObstacles;
    if (s2 < threshold && fireTrailActive) {
        if (feedback) feedback->StopPerfectShotFire();
        fireTrailActive = false;
    } else if (s2 >= threshold && !fireTrailActive) {
        if (feedback) feedback->StartPerfectShotFire();
        fireTrailActive = true;
    }
}

void GameManager::Update() {
    // Runs once the awaited file is no longer on its way. The name is cleared after this one
    // attempt, so the loading is not repeated each frame.
    if (!m_pendingMusic.empty() && m_musicSource && !engine::AudioClip::IsArriving(m_pendingMusic)) {
        m_musicSource->clip = engine::AudioClip::LoadStream(m_pendingMusic);
        m_pendingMusic.clear();
        m_musicSource->Play();
    }
    if (m_playing && m_gameState == GameState::Fairway) {
        UpdateDistance();
        if (m_isPerfectShot) UpdatePerfectShotFire();
    }
    if (!m_playing && (m_forcePerfect || m_forceOrbitShot) && m_mainPanel) {
        const float angle = m_mainPanel->GetShotAngle();
        // In the debug modes the press is replaced by waiting until the moving arrow is between 28
        // and 32. PrepareShot sets m_playing, so the next frame does not fire again.
        if (28.f < angle && angle < 32.f) PrepareShot();
    }
}

void GameManager::LateUpdate() {
    if (m_planet && m_camera) m_planet->UpdateParalax(m_camera->currentAngle);
}

// ---- The orbit shot ------------------------------------------------------------------------

engine::Transform* GameManager::CameraRig() {
    // Looked up on each call and also stored, so OnDestroy can kill the rig's tweens by address
    // without going through a camera that may already be gone.
    m_cameraRig = m_camera ? m_camera->transform()->parent() : nullptr;
    return m_cameraRig;
}

void GameManager::PlayOrbitAnimation() {
    // CommonStart does not run for an orbit shot, so the start event is raised here for its
    // listeners.
    if (onStartGame.HasHandlers()) onStartGame.Invoke();
    if (onOrbitShot.HasHandlers()) onOrbitShot.Invoke();
    // A kinematic body is not pulled by gravity, which would otherwise work against the tweens.
    // StopOrbit makes it dynamic again.
    if (m_ball && m_ball->body) m_ball->body->SetIsKinematic(true);
    if (m_camera) m_camera->StopFollowingBall();
    if (feedback) feedback->PlayOrbitShot();

    // The infinite orbit starts once both the ball and the camera have wound up.
    auto pending = std::make_shared<int>(0);
    // Each wind-up tween adds one to the shared count and takes one off when it completes. With
    // both transforms the count goes 2, 1, 0 and the second completion starts the infinite orbit.
    // The count is shared because the callbacks run long after this method has returned.
    auto done = [this, pending] {
        if (--*pending == 0) PlayInfiniteOrbit();
    };
    for (engine::Transform* t : {m_ballPivot, CameraRig()}) {
        if (!t) continue;
        ++*pending;
        TurnBy(t, -300.f, 6.f).SetEase(Ease::InSine).OnComplete(done);
    }
    // With neither transform present no tween will ever complete, so the infinite orbit has to be
    // started directly.
    if (*pending == 0) PlayInfiniteOrbit();
    if (m_musicSource) {
        engine::AudioSource* music = m_musicSource;
        Tween::To([music] { return music->volume(); }, [music](float v) { music->SetVolume(v); }, 0.f, 6.f)
            .SetTarget(this);
    }
    if (m_ball) {
        engine::Transform* ball = m_ball->transform();
        const float targetY = ball->position().y + 800.f;
        Tween::To([ball] { return ball->localPosition().y; },
                  [ball](float y) {
                      // The position is read again on each update and only y is replaced, so x and
                      // z keep whatever value they have then.
                      Vector3 p = ball->localPosition();
                      p.y = y;
                      ball->SetLocalPosition(p);
                  },
                  targetY, 6.f)
            .SetEase(Ease::InSine)
            .SetTarget(ball);
    }
    if (m_camera && m_camera->camera()) {
        engine::Camera* camera = m_camera->camera();
        // Lasts 9 seconds against 6 for the wind-up, so the view goes on widening for 3 seconds
        // into the infinite orbit.
        Tween::To([camera] { return camera->orthographicSize; }, [camera](float s) { camera->orthographicSize = s; },
                  900.f, 9.f)
            .SetEase(Ease::InSine)
            .SetTarget(camera);
    }
    if (feedback) feedback->PlayOrbitShotBallParticles();
}

void GameManager::PlayInfiniteOrbit() {
    if (m_ballPivot)
        TurnBy(m_ballPivot, -360.f, 3.6f).SetEase(Ease::Linear).SetLoops(-1, engine::TweenBase::LoopType::Incremental);
    if (engine::Transform* rig = CameraRig()) TurnBy(rig, -18.f, 5.f).SetEase(Ease::OutSine);
    if (m_camera) {
        engine::Transform* camera = m_camera->transform();
        Tween::To([camera] { return Vector2(camera->localPosition()); },
                  [camera](Vector2 p) {
                      // Only x and y move to the centre of the rig; z is kept so that the camera's
                      // depth does not change.
                      camera->SetLocalPosition({p.x, p.y, camera->localPosition().z});
                  },
                  Vector2{0.f, 0.f}, 1.5f)
            .SetEase(Ease::InOutQuad)
            .SetTarget(camera);
    }
    const int planets = static_cast<int>(ApplicationManager::assets().planets.size());
    // onOrbit is raised only when a further planet exists: with 10 planets, ids 0 to 8 raise it
    // and id 9 does not. The check matters because the debug flag allows an orbit on the last
    // planet too.
    if (ApplicationManager::datas().selectedWorldId() < planets - 1) StartCoroutine(RaiseOrbitLater());
}

engine::Routine GameManager::RaiseOrbitLater() {
    co_await engine::WaitForSeconds{5.f};
    if (onOrbit.HasHandlers()) onOrbit.Invoke();
}

void GameManager::StopOrbit() {
    if (feedback) feedback->StopOrbitShot();
    if (m_ballPivot) m_ballPivot->SetLocalEulerAngles({0.f, 0.f, 0.f});
    // The pivot's endless turn has to be killed here, as it would otherwise keep rotating the
    // pivot after its angle was reset.
    for (engine::Transform* t : {m_ballPivot, CameraRig()})
        if (t) engine::TweenManager::Instance().KillByTarget(t);
    if (m_camera) m_camera->StartFollowingBall();
    if (m_ball && m_ball->body) {
        // The orbit moved the ball's object, not its kinematic body: bring the body to it first,
        // or the dynamic body's shape would sit hundreds of units off its origin (no inertia).
        const Vector3 at = m_ball->body->transform()->position();
        m_ball->body->SetPosition({at.x, at.y});
        m_ball->body->SetIsKinematic(false);
    }
    // FixedUpdate may drive the camera and feedback again. Clearing m_forceOrbitShot returns the
    // choice of shot to the normal conditions, and clearing m_playing lets PrepareShot accept a
    // new press.
    m_isPlayingOrbitalShot = false;
    m_forceOrbitShot = false;
    m_playing = false;
}
