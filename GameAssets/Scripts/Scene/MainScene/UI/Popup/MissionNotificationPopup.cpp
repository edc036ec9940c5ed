/*
 * Queues completed missions and slides a banner in from the top of the screen for one of them at a
 * time. CompletedMission appends to two parallel lists, the mission and its index, and starts
 * CheckQueue if none is running. CheckQueue shows the front entry, then sleeps until
 * canCheckNextMission turns true, which an event near the end of the "Show" clip brings about.
 * ShowPopup removes the entry it shows, so an announcement cut short by hiding is not repeated,
 * while the rest wait for OnEnable.
 */
#include "Scene/MainScene/UI/Popup/MissionNotificationPopup.h"

#include <algorithm>

#include "ApplicationManager.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "UI/UIFactory.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;
using engine::Color;
using engine::RectTransform;

namespace {
// Local heights of the banner's centre in its full-screen parent (centre at 0, top edge at 960).
constexpr float kHiddenY = 960.f + 140.f;  // above the top edge
// With a banner 230 high, the shown centre at 460 covers 345 to 575. Hidden at 1100, its lower
// edge is at 985, 25 above the screen's top.
constexpr float kShownY = 960.f - 500.f;   // under the distance readout of the round
constexpr float kSlideSeconds = 0.35f;
}  // namespace

MissionNotificationPopup::MissionNotificationPopup() {
    // The name has to match the event ShowController puts in the "Show" clip. Otherwise
    // canCheckNextMission stays false and CheckQueue waits forever after its first banner.
    RegisterAnimationHook("NextMissionInQueue", [this] { NextMissionInQueue(); });
}

void MissionNotificationPopup::Start() { transform()->SetAsLastSibling(); }

// Stores the mission's address, not a copy, so the mission must stay alive until its turn has
// come.
void MissionNotificationPopup::CompletedMission(const GameAssets::MissionData& mission, int missionIndex) {
    missionClearedQueue.push_back(&mission);
    missionClearedIndexQueue.push_back(missionIndex);
    // A running routine picks up the new entry in its own loop, and a second one would overlap two
    // banners. On an inactive object the entry just waits for OnEnable.
    if (missionClearedQueue.size() == 1 && !isChecking && gameObject()->activeInHierarchy()) StartCoroutine(CheckQueue());
}

// Hiding the banner stops its routine: announcements still queued resume when it shows again.
void MissionNotificationPopup::OnEnable() {
    if (!missionClearedQueue.empty() && !isChecking) StartCoroutine(CheckQueue());
}

// The stopped routine can't reset the flag itself. Left true, it would keep both OnEnable and
// CompletedMission from starting another.
void MissionNotificationPopup::OnDisable() { isChecking = false; }

engine::Routine MissionNotificationPopup::CheckQueue() {
    isChecking = true;
    while (!missionClearedQueue.empty()) {
        ShowPopup(*missionClearedQueue.front(), missionClearedIndexQueue.front());
        isChecking = true;
        // With an animator, ShowPopup has just set the flag to false and the clip's event raises
        // it again. Missions pushed during this wait keep the loop going.
        co_await engine::WaitUntil{[this] { return canCheckNextMission; }};
    }
    isChecking = false;
}

void MissionNotificationPopup::ShowPopup(const GameAssets::MissionData& mission, int missionIndex) {
    int quantity = 0;
    if (!mission.levels.empty()) {
        const int last = static_cast<int>(mission.levels.size()) - 1;
        // The saved level may lie past the last one: with 3 levels, a saved 5 reads entry 2. A
        // mission without levels shows quantity 0.
        const int level = std::clamp(ApplicationManager::datas().GetMissionLevel(missionIndex), 0, last);
        quantity = mission.levels[static_cast<size_t>(level)].quantity;
    }
    if (m_descriptionText) m_descriptionText->SetText(MissionCard::FormatDescription(mission.description, quantity));
    if (m_missionNameText) m_missionNameText->SetText(mission.name);
    if (m_animator) m_animator->SetTrigger("Show");
    if (m_showSound) m_showSound->Play();
    // Both values come from the fronts of the lists, so each search hits the front and the lists
    // stay in step. The mission outlives the erase because the list holds only pointers.
    const auto m = std::find(missionClearedQueue.begin(), missionClearedQueue.end(), &mission);
    if (m != missionClearedQueue.end()) missionClearedQueue.erase(m);
    const auto i = std::find(missionClearedIndexQueue.begin(), missionClearedIndexQueue.end(), missionIndex);
    if (i != missionClearedIndexQueue.end()) missionClearedIndexQueue.erase(i);
    canCheckNextMission = !m_animator;  // without an animation nothing would ever finish it
}

std::shared_ptr<const engine::AnimatorController> MissionNotificationPopup::ShowController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        using engine::AnimationClip;
        using engine::AnimationCurve;
        using engine::Keyframe;
        auto hidden = std::make_shared<AnimationClip>("Hidden", 1.f, true);
        hidden->AddCurve("Banner", AnimationClip::Property::PositionY, AnimationCurve::Constant(0.f, 1.f, kHiddenY));
        auto show = std::make_shared<AnimationClip>("Show", showSeconds, false);
        AnimationCurve y;
        // Keys fall at 0, 0.35, 2.25 and 2.6 seconds: the banner rests in view for 1.9 seconds
        // between two equal slides.
        y.AddKey(0.f, kHiddenY);
        y.AddKey(Keyframe{kSlideSeconds, kShownY, 0.f, 0.f});
        y.AddKey(showSeconds - kSlideSeconds, kShownY);
        y.AddKey(showSeconds, kHiddenY);
        show->AddCurve("Banner", AnimationClip::Property::PositionY, y);
        // Fires at 2.58 of 2.6 seconds, when the banner is almost out of view again.
        show->AddEvent(showSeconds - 0.02f, "NextMissionInQueue");
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("Show");
        c->AddState("Hidden", hidden);
        c->AddState("Show", show);
        // The next trigger can arrive while "Show" is still in its last moments, so the state must
        // be able to restart itself.
        c->AddAnyStateTransition("Show").If("Show").canTransitionToSelf = true;
        c->AddTransition("Show", "Hidden").ExitTime(1.f);
        return c;
    }();
    return controller;
}

MissionNotificationPopup* MissionNotificationPopup::Create(RectTransform* parent) {
    // The root catches no press: taps during play go to the shot area under it.
    RectTransform* root = UIFactory::Fill("MissionNotificationPopup", parent);
    // The clips' curves address this node by the name "Banner", so rename both together.
    RectTransform* banner = UIFactory::Node("Banner", root, {0.5f, 0.5f}, {0.f, kHiddenY}, {940.f, 230.f});
    UIFactory::Picture(banner, "ui_mission_banner")->raycastTarget = false;
    UIFactory::Picture(UIFactory::Node("Icon", banner, {0.f, 0.5f}, {125.f, 4.f}, {150.f, 150.f}), "ui_icon_missions")
        ->raycastTarget = false;
    auto* popup = root->gameObject()->AddComponent<MissionNotificationPopup>();
    engine::Text* heading = UIFactory::Label(UIFactory::Node("Heading", banner, {0.f, 1.f}, {560.f, -52.f}, {640.f, 50.f}),
                                             "Mission complete!", 34, Color(1.f, 0.86f, 0.35f, 1.f),
                                             engine::TextAnchor::MiddleLeft);
    heading->resizeTextForBestFit = true;
    popup->m_missionNameText = UIFactory::Label(UIFactory::Node("Name", banner, {0.f, 1.f}, {560.f, -108.f}, {640.f, 62.f}),
                                                "", 48, Color::white(), engine::TextAnchor::MiddleLeft);
    popup->m_missionNameText->resizeTextForBestFit = true;
    popup->m_descriptionText = UIFactory::Label(UIFactory::Node("Description", banner, {0.f, 1.f}, {560.f, -168.f}, {640.f, 56.f}),
                                                "", 34, Color(0.86f, 0.89f, 1.f, 1.f), engine::TextAnchor::MiddleLeft);
    popup->m_descriptionText->resizeTextForBestFit = true;
    popup->m_animator = root->gameObject()->AddComponent<engine::Animator>();
    popup->m_animator->SetController(ShowController());
    engine::GameObject* sound = engine::GameObject::Create("banner_show", root->gameObject());
    popup->m_showSound = sound->AddComponent<engine::AudioSource>();
    popup->m_showSound->clip = engine::AudioClip::Load("banner_show");
    // CompletedMission does not activate the object: whoever owns the banner has to, and until
    // then missions only queue.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
