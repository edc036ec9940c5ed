// The second half of the round: the green and its putts, the hole, the round's end with its
// earnings, and the reset to the tee.
#include <algorithm>
#include <cmath>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Game/Basketer.h"
#include "Game/CameraManager.h"
#include "Game/Entities/Ball.h"
#include "Game/FeedbackManager.h"
#include "Game/GameManager.h"
#include "Game/InputManager.h"
#include "Game/PlanetManager.h"
#include "Game/ShotArea.h"
#include "Helpers/GeometryHelper.h"
#include "World/PlaygroundMesh.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"

using Game::ApplicationManager;
using Game::Helpers::GeometryHelper;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kMissionSwish = 1;
constexpr int kMissionScoreWithCharacters = 14;
constexpr int kMissionCollectGold = 19;

// The planet centre of the main scene, which the lift of a resting ball moves away from.
constexpr Vector3 kSceneCentre{0.f, -500.f, 0.f};
constexpr float kLift = 2.5f;

// holescoreMultipliers[index], or 1 (and a log line) when the authored table is too short.
int HoleMultiplier(size_t index) {
    const auto& table = ApplicationManager::config().game.holescoreMultipliers;
    if (index < table.size()) return table[index];
    engine::Log::Error(engine::Log::Str("GameConfig: holescoreMultipliers has no entry ", index));
    return 1;
}

// The quantity of a catalog mission's level; 0 when the catalog has no such level.
int MissionQuantity(int mission, int level) {
    const auto& missions = ApplicationManager::assets().missions;
    if (mission < 0 || mission >= static_cast<int>(missions.size())) return 0;
    const auto& levels = missions[static_cast<size_t>(mission)].levels;
    return level >= 0 && level < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(level)].quantity : 0;
}

// Wraps into 0 to 360 with 360 excluded. Floor rather than truncation makes negatives come out
// positive: -30 gives 330, and 370 gives 10.
float Repeat360(float value) { return value - std::floor(value / 360.f) * 360.f; }

}  // namespace

const char* GameManager::HoleScoreName(HoleScores score) {
    switch (score) {
        case HoleScores::None: return "None";
        case HoleScores::Birdie: return "Birdie";
        case HoleScores::Eagle: return "Eagle";
        case HoleScores::Albatros: return "Albatros";
        case HoleScores::FlyingLow: return "FlyingLow";
        case HoleScores::FlyingMid: return "FlyingMid";
        case HoleScores::FlyingHigh: return "FlyingHigh";
    }
    return "None";
}

const char* GameManager::WorldElementTypeName(WorldElement::WorldElementType type) {
    using Type = WorldElement::WorldElementType;
    switch (type) {
        case Type::Fair: return "Fair";
        case Type::Water: return "Water";
        case Type::Obstacle: return "Obstacle";
        case Type::Playground: return "Playground";
        case Type::Hole: return "Hole";
        case Type::Bird: return "Bird";
        case Type::Rebound: return "Rebound";
        case Type::SlowMo: return "SlowMo";
    }
    return "Fair";
}

int GameManager::GetScore() const { return std::abs(m_distance); }

int GameManager::GetBasketerScaleSign() const {
    return !m_basketerBallPivot || m_basketerBallPivot->localScale().x >= 0.f ? 1 : -1;
}

// ---- Landing on a green --------------------------------------------------------------------

void GameManager::PlaygroundLanding(PlaygroundMesh* playground) {
    // Stored before the state checks, so a putt that comes down on another green updates the one
    // StopInHole scores. Past those checks, the method runs in full just for the first landing
    // from the fairway.
    m_lastPlayground = playground;
    if (m_gameState == GameState::Playground) {
        if (onOtherPlaygroundLanding.HasHandlers()) onOtherPlaygroundLanding.Invoke();
        return;
    }
    if (m_gameState != GameState::Fairway || !playground || !m_ball || !m_ball->body) return;
    m_gameState = GameState::Playground;
    // Saved before LiftBall moves the ball, because OneMoreChance returns it here and lifts it
    // again; saving the lifted spot would add the lift twice.
    m_playgroundLandingPosition = m_ball->body->transform()->position();
    // Runs before anything here reads basketPosition, since flipping the basket may move the hole
    // that the distance and the camera framing depend on.
    TurnHoleAwayFromBall(playground);

    const Vector3 centre = m_planet ? m_planet->transform()->position() : kSceneCentre;
    if (m_basketerPlanetPivot) m_basketerPlanetPivot->SetLocalEulerAngles({0.f, 0.f, m_lastAngle});
    // Puts the golfer's pivot at the ball's own distance from the planet centre, measured before
    // the lift so that the golfer stands at the landing height.
    if (m_basketerBallPivot)
        m_basketerBallPivot->SetLocalPosition({0.f, Vector2::Distance(m_ball->body->position(), centre), 0.f});
    if (m_basketerParent) m_basketerParent->SetLocalPosition(m_basketerBasePosition + Vector3{0.93f, -0.1f, 0.f});
    if (m_basketer) m_basketer->FadeIn();

    LiftBall();
    m_ball->ResetTrail();
    m_ball->distanceFromHoop = Vector3::Distance(m_ball->body->transform()->position(), playground->basketPosition());
    if (m_predictionWorldPivot) {
        m_predictionWorldPivot->gameObject()->SetActive(true);
        const Vector3 ball = m_ball->body->transform()->position();
        m_predictionWorldPivot->SetPosition({ball.x, ball.y, m_predictionWorldPivot->position().z});
        m_predictionWorldPivot->SetEulerAngles({0.f, 0.f, m_camera ? m_camera->targetAngle : 0.f});
    }
    ArmPutt();
    FramePlayground(playground);
    // A zero pull clears the aim of an earlier shot and keeps the prediction dots transparent
    // until the thumb goes down.
    PreparePlaygroundShot({0.f, 0.f}, false);
    if (onFirstPlaygroundLanding.HasHandlers()) onFirstPlaygroundLanding.Invoke();
}

// The hole always stands on the side of the green away from the ball.
void GameManager::TurnHoleAwayFromBall(PlaygroundMesh* playground) {
    float middle = 0.f;
    float width = 0.f;
    playground->GetLimits(middle, width);
    // Adds the whole turns of m_totalRotation to the green's middle so that the two can be
    // compared. At 800 with a middle of 30, two turns make it 750; 800 is beyond that, so the hole
    // is turned. At 740 the method returns.
    middle += std::trunc(m_totalRotation / 360.f) * 360.f;
    if (m_totalRotation <= middle) return;
    playground->holePos = 0.2f;
    playground->PlaceHole();
    playground->FlipBasket();
    m_basketTurned = true;
    if (m_basketerBallPivot) m_basketerBallPivot->SetLocalScale({-1.f, 1.f, 1.f});
}

// Moves the resting ball 2.5 units straight away from the planet centre and hides it.
void GameManager::LiftBall() {
    const Vector3 position = m_ball->body->transform()->position();
    Vector3 u = position - kSceneCentre;
    u.z = position.z;
    u = u.Normalized();
    const Vector3 lifted{position.x + kLift * u.x, position.y + kLift * u.y, position.z};
    m_ball->body->SetPosition({lifted.x, lifted.y});
    if (m_ball->renderer) m_ball->renderer->SetEnabled(false);
}

void GameManager::FramePlayground(PlaygroundMesh* playground) {
    if (!m_camera) return;
    const Vector3 centre = m_planet ? m_planet->transform()->position() : kSceneCentre;
    const Vector3 ball = m_ball->body->transform()->position();
    const Vector3 hole = playground->basketPosition();
    const Vector2 middle = (Vector2(ball) + Vector2(hole)) * 0.5f;
    const float a = SignedAngleFromUp(middle - Vector2(centre));
    const float t = m_totalRotation;
    // a is the angle of the midpoint between ball and hole, seen from the planet centre. The sum
    // is wrapped to the range -180 to 180 and t is taken off again, so the camera gets a shifted
    // by whole turns: t 350 and a 20 give w 10 and pass -340, while t 100 and a -5 pass -5.
    float w = Repeat360(t + a);
    if (w > 180.f) w -= 360.f;
    const Vector2 betweenBallAndPole = Vector2(ball) - Vector2(hole);
    m_camera->SetPlaygroundView(betweenBallAndPole, w - t, betweenBallAndPole.Magnitude() + 10.f, playground->isFlying);
}

void GameManager::ArmPutt() {
    // PlaygroundLanding and ArmPuttLater can both get here; the flag keeps the handlers from being
    // added twice, which would handle one release twice.
    if (!m_shotArea || m_puttSubscribed) return;
    m_shotArea->onRelease.Add(this, &GameManager::PlayPuttAnimation);
    m_shotArea->onValueChangeScreen.Add(this, &GameManager::PreparePlaygroundShotTouch);
    m_puttSubscribed = true;
}

void GameManager::DisarmPutt() {
    // Callable when nothing is subscribed, as ResetGame does after a round that did not reach a
    // green. Clearing the flag is what lets ArmPutt subscribe again.
    if (!m_shotArea) return;
    m_shotArea->onRelease.Remove(this, &GameManager::PlayPuttAnimation);
    m_shotArea->onValueChangeScreen.Remove(this, &GameManager::PreparePlaygroundShotTouch);
    m_puttSubscribed = false;
}

engine::Routine GameManager::ArmPuttLater() {
    co_await engine::WaitForSeconds{0.2f};
    ArmPutt();
}

// ---- The putt ------------------------------------------------------------------------------

void GameManager::PreparePlaygroundShot(Vector2 axis, bool isThumbDown) {
    // The pull is cut to length 0.3 with its direction kept, then scaled by the zoom relative to
    // size 5. A pull of 0.6 with power 40 at size 10 gives 0.3 * 40 * 2 = 24.
    if (axis.Magnitude() > 0.3f) axis = axis.Normalized() * 0.3f;
    const float size = m_camera ? m_camera->targetOrthographicSize : 5.f;
    m_playgroundShotAxis = axis * (m_playgroundShotPower * size / 5.f);

    predictionDotColor.a = isThumbDown ? 1.f : 0.f;
    const int f = m_framesPerDot;
    const int n = static_cast<int>(m_predictionDots.size());
    // Stops a zero step count from reaching the modulo below. The aim is already stored, so the
    // putt still has its velocity without dots.
    if (f < 1) return;
    const float g = engine::Physics2D::gravity().Magnitude();
    const float dt = engine::Time::fixedDeltaTime;
    Vector2 velocity = m_playgroundShotAxis;
    Vector2 position;
    int placed = 0;
    // A dot is placed once per f steps, at step 2 of each group, or at its last step if the group
    // is shorter: f 5 uses steps 2, 7, 12, and f 1 uses every step.
    const int due = std::min(f - 1, 2);
    for (int j = 0; j < n * f; ++j) {
        // Uses the gravity and fixed step of the physics, with velocity updated before position.
        // Drag is left out, which matches PlaygroundShot setting it to 0.
        velocity.y -= g * dt;
        position += velocity * dt;
        if (j % f != due || placed >= n) continue;
        engine::SpriteRenderer* dot = m_predictionDots[static_cast<size_t>(placed++)];
        dot->transform()->SetLocalPosition({position.x, position.y, 0.f});
        dot->color = predictionDotColor;
    }
}

// The value handed over by the event is ignored; the pull is read from InputManager instead, and
// the thumb counts as down, which shows the dots.
void GameManager::PreparePlaygroundShotTouch(Vector2 /*axis*/) { PreparePlaygroundShot(InputManager::AxisScreen(), true); }

void GameManager::PlayPuttAnimation() {
    if (m_gameState != GameState::Playground) return;
    // Disarming first means a second release cannot start another animation, and a further drag
    // cannot change the aim that PlaygroundShot will use.
    DisarmPutt();
    if (m_basketer) m_basketer->PlayPuttAnimation();
}

void GameManager::PlaygroundShot() {
    if (m_gameState != GameState::Playground || !m_ball || !m_ball->body) return;
    ++m_puttCount;
    m_ball->ResetTrail();
    if (m_ball->renderer) m_ball->renderer->SetEnabled(true);
    if (m_predictionWorldPivot) m_predictionWorldPivot->gameObject()->SetActive(false);
    // A retry starts from the landing spot: the pull is aimed from there again.
    AimGravityAtPlanetCentre();
    m_ball->useGravity = true;
    m_ball->body->SetAngularDrag(1.f);
    m_ball->body->SetDrag(0.f);
    // The aim is stored in the camera's frame, so it is turned by the camera's target angle to
    // become a world velocity.
    m_ball->body->SetVelocity(GeometryHelper::Rotate(m_playgroundShotAxis, m_camera ? m_camera->targetAngle : 0.f));
    Haptic(engine::Haptics::Strength::Medium);
    if (m_puttSource) m_puttSource->Play();
}

// ---- The hole and the round's end ----------------------------------------------------------

void GameManager::StopInHole(float time) {
    if (m_gameState == GameState::Fairway) {
        // From the fairway, an Eagle needs both a time above 0.2 and a ball on the green; a time
        // of 0.1 gives an Albatros even on the green.
        m_holeScore = time > 0.2f && m_ball && m_ball->isOnPlayground() ? HoleScores::Eagle : HoleScores::Albatros;
    } else if (m_gameState == GameState::Playground && m_lastPlayground) {
        if (!m_lastPlayground->isFlying) {
            m_holeScore = HoleScores::Birdie;
        } else if (m_lastPlayground->islandIndex >= 0 && m_lastPlayground->islandIndex <= 2) {
            // Adds the island index to FlyingLow, so the Flying scores have to stay consecutive in
            // the enum. An index outside 0 to 2 leaves m_holeScore as it was.
            m_holeScore = static_cast<HoleScores>(static_cast<int>(HoleScores::FlyingLow) + m_lastPlayground->islandIndex);
        }
    }
    if (m_holeScore == HoleScores::Albatros) {
        MissionUpdate(kMissionSwish, 1, true);
        Game::GameDatas& datas = ApplicationManager::datas();
        const int quantity = MissionQuantity(kMissionScoreWithCharacters, datas.GetMissionLevel(kMissionScoreWithCharacters));
        std::vector<int32_t> ids = datas.scoreWithCharactersMissionIDs();
        const int character = datas.selectedCharacterId();
        // The distance has to exceed the level's quantity, and a character already in the list
        // does not count again. ids is a copy, so it is stored back after the addition.
        if (m_distance > quantity && std::find(ids.begin(), ids.end(), character) == ids.end()) {
            ids.push_back(character);
            datas.SetScoreWithCharactersMissionIDs(std::move(ids));
            MissionUpdate(kMissionScoreWithCharacters, 1, true);
        }
    }
    Haptic(engine::Haptics::Strength::Medium);
    if (onHoleLanding.HasHandlers()) onHoleLanding.Invoke(m_holeScore);
    StopGame();
}

void GameManager::StopGame() {
    engine::Log::Info("STOP");
    engine::PlayerPrefs::SetInt("levelIndex", engine::PlayerPrefs::GetInt("levelIndex", 1) + 1);
    m_playing = false;

    float delay = 0.7f;
    int multiplier = 0;  // 0: no earnings
    auto putt = [](const char* state) { Game::AnalyticsManager::NewDesignEvent("putt", "state", std::string(state), false); };
    if (m_gameState == GameState::Playground) {
        if (m_basketer) m_basketer->PlayRestartAnimation();
        switch (m_holeScore) {
            case HoleScores::None:
                putt("putt_miss");
                multiplier = 1;
                delay = 0.f;
                break;
            case HoleScores::Birdie:
            case HoleScores::FlyingLow:
            case HoleScores::FlyingMid:
            case HoleScores::FlyingHigh:
                putt("putt_success");
                // None has no slot in the table, so the index is the score's value less one; the
                // Eagle and Albatros branches below use the fixed slots 1 and 2.
                multiplier = HoleMultiplier(static_cast<size_t>(m_holeScore) - 1);
                delay = 2.f;
                break;
            default: break;
        }
    } else if (m_gameState == GameState::Fairway) {
        if (m_holeScore == HoleScores::Eagle) {
            multiplier = HoleMultiplier(1);
            delay = 2.f;
        } else if (m_holeScore == HoleScores::Albatros) {
            multiplier = HoleMultiplier(2);
            delay = 3.f;
        } else {
            UpdateDistance();
            multiplier = 1;
        }
    }
    // Has to follow UpdateDistance, since the score comes from m_distance, and to precede
    // RaiseRoundReport, which hands out m_lastEarnedCoins. In other game states the multiplier is
    // still 0 and nothing is earned.
    if (multiplier != 0) AddCurrencies(multiplier);

    Game::GameDatas& datas = ApplicationManager::datas();
    if (datas.GetWorldBestScore(datas.selectedWorldId()) < GetScore()) datas.SetWorldBestScore(datas.selectedWorldId(), GetScore());
    SendEndAnalytics();
    RaiseRoundReport();
    StartCoroutine(WaitGameOver(delay));
}

void GameManager::SendEndAnalytics() const {
    if (const Game::GameAssets::BasketerData* character = SelectedCharacter())
        Game::AnalyticsManager::NewDesignEvent("character", "favorite", character->name, false);
    Game::AnalyticsManager::NewDesignEvent("end_distance", static_cast<float>(GetScore()), false);
}

void GameManager::RaiseRoundReport() {
    if (!onRoundReport.HasHandlers()) return;
    RoundReport report;
    report.score = GetScore();
    report.holeScore = m_holeScore;
    report.lastEarnedCoins = m_lastEarnedCoins;
    // A splash stops the round before the ball reports that landing, so the sunk ball says it.
    report.landing = m_ball && m_ball->isInWater() ? WorldElement::WorldElementType::Water : m_landingElementType;
    report.perfect = m_isPerfectShot;
    report.putts = m_puttCount;
    onRoundReport.Invoke(report);
}

engine::Routine GameManager::WaitGameOver(float delay) {
    co_await engine::WaitForSeconds{delay};
    // Checked after the wait, so handlers added meanwhile count. Without handlers the camera is
    // not reset either.
    if (!onGameOver.HasHandlers()) co_return;
    onGameOver.Invoke();
    if (m_camera) m_camera->ResetGame();
}

void GameManager::AddCurrencies(int coinMultiplier) {
    const Game::GameConfig::GameSettings& game = ApplicationManager::config().game;
    const Game::GameDatas& datas = ApplicationManager::datas();
    // Birds are worth 50 points each: a score of 200 with 2 birds and a multiplier of 3 gives 900
    // before the float factors.
    const int n = (GetScore() + nbBirdShot * 50) * coinMultiplier;
    const float coins = m_earningMultiplier * static_cast<float>(n) * game.baseCoinMultiplier * game.moneyMultiplier *
                        static_cast<float>(datas.GetWorldMultiplier(datas.selectedWorldId()));
    // The cast drops the fraction, so 449.9 becomes 449. The value replaces the last one; this
    // method just records it and reports it to the gold mission.
    m_lastEarnedCoins = static_cast<int>(coins);
    MissionUpdate(kMissionCollectGold, m_lastEarnedCoins, false);
}

// ---- Retry and reset -----------------------------------------------------------------------

void GameManager::OneMoreChance() {
    PreparePlaygroundShot({0.f, 0.f}, false);
    if (m_basketer) m_basketer->PlayRestartAnimation();
    if (m_ball && m_ball->body) {
        // Back to the unlifted landing spot first; LiftBall then raises the ball by 2.5, just as
        // on the first landing.
        m_ball->body->SetPosition({m_playgroundLandingPosition.x, m_playgroundLandingPosition.y});
        m_ball->isRetrying = true;
        LiftBall();
    }
    if (m_predictionWorldPivot) m_predictionWorldPivot->gameObject()->SetActive(true);
    StartCoroutine(ArmPuttLater());
}

// Puts the round back on the tee and tells the caller whether the first-golden-ball flag was set.
// The flag is cleared as it is read, so a second reset returns false unless it has been set again.
bool GameManager::ResetGame() {
    // One end per started round: the orbit shot sends no start, so its reset sends no end.
    if (std::exchange(m_roundStarted, false))
        Game::AnalyticsManager::NewDesignEvent("game_end", "time", engine::Time::time() - m_timeAtGameStart, false);
    m_totalRotation = 0.f;
    m_lastAngle = 0.f;
    if (feedback) feedback->ResetFeedbacks();
    // The reset puts the fire out; the fire rule runs only in flight, so it would never clear the
    // flag of a drive that ended burning, and the next perfect drive would light no fire.
    fireTrailActive = false;
    if (m_ball) {
        m_ball->ResetBall();
        if (m_ball->body) m_ball->body->SetPosition({0.f, -3.523596f});
    }
    // Undoes the aiming of gravity at the planet centre that PlaygroundShot performs.
    engine::Physics::SetGravity({m_baseGravity.x, m_baseGravity.y, 0.f});
    UpdateBall();
    m_gameState = GameState::None;
    m_holeScore = HoleScores::None;
    m_isPerfectShot = false;
    // From here the golfer's offset, angle and mirroring from PlaygroundLanding are undone;
    // without this the next drive would start from the last green's pose.
    if (m_basketerParent) m_basketerParent->SetLocalPosition(m_basketerBasePosition);
    if (m_basketerPlanetPivot) m_basketerPlanetPivot->SetLocalEulerAngles({0.f, 0.f, 0.f});
    if (m_basketerBallPivot) {
        m_basketerBallPivot->SetLocalPosition({0.f, 496.478f, 0.f});
        m_basketerBallPivot->SetLocalScale({1.f, 1.f, 1.f});
    }
    m_lastEarnedCoins = 0;
    m_lastEarnedDiamonds = 0;
    if (m_camera) m_camera->SetStartView();
    if (m_planet && !m_planet->gameObject()->activeSelf()) m_planet->gameObject()->SetActive(true);
    if (m_ball) {
        if (m_ball->renderer) m_ball->renderer->SetEnabled(false);
        m_ball->transform()->SetLocalPosition({0.f, 496.425f, 0.f});
    }
    // Putt handlers leave the shot area before ArmDrive starts, so a drag for the next drive does
    // not also aim a putt.
    DisarmPutt();
    StartCoroutine(ArmDrive());
    WorldElement::ReactivateALL();
    return std::exchange(m_firstGoldenBall, false);
}
