#include "Scene/MainScene/UI/Panels/MainPanel.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include "ApplicationManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

namespace {

// "n0": the integer with the culture's group separators. The format is made once per culture:
// the gauge shows the distance every frame of a flight.
std::string FormatN0(int value) {
    static std::string culture;
    static std::unique_ptr<icu::NumberFormat> format;
    if (!format || culture != ApplicationManager::currentCulture()) {
        culture = ApplicationManager::currentCulture();
        UErrorCode status = U_ZERO_ERROR;
        format.reset(icu::NumberFormat::createInstance(icu::Locale(culture.c_str()), status));
        if (U_FAILURE(status)) format.reset();
        if (format) format->setMaximumFractionDigits(0);
    }
    if (!format) return std::to_string(value);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(value), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::shared_ptr<const engine::AnimatorController> BuildArrowController() {
    auto clip = std::make_shared<engine::AnimationClip>("ShotArrow", MainPanel::arrowSwingPeriod, true);
    // Constant angular speed, so every angle of the swing is as easy to hit as any other.
    clip->AddCurve("", engine::AnimationClip::Property::RotationZ,
                   engine::AnimationClip::LinearCurve({{0.f, 0.f},
                                                       {MainPanel::arrowSwingPeriod * 0.5f, MainPanel::arrowMaxAngle},
                                                       {MainPanel::arrowSwingPeriod, 0.f}}));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddFloat("ShotArrowSpeed", 1.f);
    controller->AddState("Swing", clip, 1.f, "ShotArrowSpeed");
    return controller;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MainPanel::ArrowController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = BuildArrowController();
    return controller;
}

void MainPanel::OnEnable() { SetArrowSpeed(m_shotArrowSpeed); }

float MainPanel::GetShotAngle() const { return m_shotArrow ? m_shotArrow->transform()->localRotation() : 0.f; }

void MainPanel::SetArrowSpeed(float speed) {
    if (!m_shotArrow) return;
    if (auto* animator = m_shotArrow->GetComponent<engine::Animator>()) animator->SetFloat("ShotArrowSpeed", speed);
}

void MainPanel::StopArrow() { SetArrowSpeed(0.f); }

void MainPanel::OnStartGame() {
    if (m_currentDistance) m_currentDistance->SetActive(true);
    m_isActivated = false;
}

void MainPanel::ResetGame() {
    if (m_currentDistance) m_currentDistance->SetActive(false);
    m_isActivated = true;
    SetArrowSpeed(m_shotArrowSpeed);
}

void MainPanel::UpdateCurrentDistance(engine::Vector2 anchor, int distance) {
    if (m_currentDistanceFeedbackContainer) m_currentDistanceFeedbackContainer->SetAnchors(anchor, anchor);
    for (engine::RectTransform* line : {m_currentDistanceBallLine, m_currentDistanceLine})
        if (line) line->transform()->SetLocalScale({anchor.y, anchor.x, 0.f});
    if (m_currentDistanceMiddleText) m_currentDistanceMiddleText->SetText(FormatN0(distance) + " ft");
}

void MainPanel::CoinPurchase() {}
void MainPanel::DiamondPurchase() {}
void MainPanel::OnGoldenBallPurchase(int /*amount*/) {}
void MainPanel::ResetFreeGift() {}
void MainPanel::HideUI() {}
void MainPanel::ShowUI() {}

}  // namespace Game::Scene::MainScene::UI
