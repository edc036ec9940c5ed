/*
 * Builds one mission's card and keeps it in step with the stored progress. Create lays out the
 * widgets with empty texts and a hidden claim button; once `mission` is set, Initialize fills them
 * from the catalog and the saved data, then picks the claimable, unclaimable or completed look. A
 * click on the button runs ClaimMission, which hands out the reward through onClaim, moves the
 * stored level on and triggers the level-up animation. That animation's event calls the
 * UpdateInfosOnCard hook, so the card changes its contents partway through the pop and not at the
 * click.
 */
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"

#include <algorithm>

#include "ApplicationManager.h"
#include "Helpers/MathHelper.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/render/Assets.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;
using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using Types::GiftType;

namespace {
constexpr float kCardHeight = 300.f;
// The reward group is drawn at half its design size: its children's positions are design units.
constexpr float kRewardScale = 0.5f;
// Shared by the reward group and the "Completed!" label, so one takes the other's place when the
// mission is finished.
constexpr Vector2 kRewardAt{300.f, 0.f};

// The lists are indexed by the enum's numeric value, so their order must follow GiftType. A type
// beyond the list gives an empty name; `none` is static because the result is returned by
// reference.
const std::string& SpriteOf(const std::vector<std::string>& list, GiftType type) {
    static const std::string none;
    const auto i = static_cast<size_t>(type);
    return i < list.size() ? list[i] : none;
}

// Reward pictures thrown up from the button, fading as they fall back.
void RewardBurst(RectTransform* parent, Vector2 at, const std::string& sprite) {
    constexpr int kCount = 8;
    for (int i = 0; i < kCount; ++i) {
        RectTransform* bit = UIFactory::Node("RewardBit", parent, {0.5f, 0.5f}, at, {64.f, 64.f});
        engine::Image* image = UIFactory::Picture(bit, sprite);
        image->preserveAspect = true;
        image->raycastTarget = false;
        // The half step keeps the fan symmetrical within the upper half circle: the angles run
        // from 11.25° for the first bit to 168.75° for the last. The first therefore ends about
        // 167 to the right and 89 above the start.
        const float angle = (static_cast<float>(i) + 0.5f) / kCount * 3.14159265f;
        const Vector2 end{at.x + 170.f * std::cos(angle), at.y + 60.f + 150.f * std::sin(angle)};
        engine::UITweens::AnchorPosition(bit, end, 0.55f).SetEase(engine::Ease::OutQuad);
        // The card (and the bit with it) may be gone by then: the panel destroys its cards on closing.
        const uint64_t id = bit->gameObject()->GetInstanceID();
        // The fade ends at 0.35 + 0.3 = 0.65 s, after the 0.55 s move, so a bit is destroyed only
        // once its travel is over. The id is taken while the bit exists, because the captured
        // pointer can't be followed before the check.
        engine::UITweens::Fade(image, 0.f, 0.3f).SetDelay(0.35f).OnComplete([bit, id] {
            if (engine::Object::IsAlive(id)) engine::Object::Destroy(bit->gameObject());
        });
    }
}
}  // namespace

MissionCard::MissionCard() {
    // The name must match the event that LevelUpController puts in its clip.
    RegisterAnimationHook("UpdateInfosOnCard", [this] { UpdateInfosOnCard(); });
}

void MissionCard::Start() {
    if (m_claimButton) {
        m_claimButton->onClick.Add(this, &MissionCard::ClaimMission);
        // Remembered so that OnDestroy can tell whether the button still exists without touching
        // its pointer; 0 means nothing was bound.
        m_boundButtonId = m_claimButton->GetInstanceID();
    }
}

void MissionCard::OnDestroy() {
    if (m_boundButtonId && engine::Object::IsAlive(m_boundButtonId))
        m_claimButton->onClick.Remove(this, &MissionCard::ClaimMission);
}

// Replaces each "{0}" with the formatted quantity and resolves each singular|plural pair. "Hit {0}
// {ball|balls}" gives "Hit 1 ball" for 1 and "Hit 5 balls" for 5.
std::string MissionCard::FormatDescription(const std::string& format, int quantity) {
    const std::string value = Helpers::MathHelper::FormatN0(quantity);
    std::string out;
    out.reserve(format.size() + value.size());
    for (size_t at = 0; at < format.size();) {
        if (format.compare(at, 3, "{0}") == 0) {
            out += value;
            at += 3;
            continue;
        }
        // "{ball|balls}": the word that agrees with the quantity.
        if (format[at] == '{') {
            const size_t bar = format.find('|', at);
            const size_t end = format.find('}', at);
            // The bar must lie inside this pair of braces. In "{x} {a|b}" the first brace finds a
            // bar beyond its own end, so "{x}" is copied as it stands and only the second group is
            // resolved.
            if (bar != std::string::npos && end != std::string::npos && bar < end) {
                out += quantity == 1 ? format.substr(at + 1, bar - at - 1) : format.substr(bar + 1, end - bar - 1);
                at = end + 1;
                continue;
            }
        }
        out += format[at++];
    }
    return out;
}

// Whole thousands only, the rest is cut off: 999 stays "999", while 1500 reads "1k".
std::string MissionCard::FormatReward(int amount) {
    return amount >= 1000 ? std::to_string(amount / 1000) + "k" : std::to_string(amount);
}

// Levels are stored from 0 and shown from 1. With three levels, 0 and 1 read as 1 and 2, and 2 or
// more reads as the maximum.
std::string MissionCard::LevelName(const GameAssets::MissionData& m, int level) {
    const int last = static_cast<int>(m.levels.size()) - 1;
    return m.name + " - Level " + (level >= last ? std::string(" max") : std::to_string(level + 1));
}

// Can be run again after each change, since it sets visibility both ways. Without a mission or
// levels it leaves the card untouched.
void MissionCard::Initialize() {
    if (!mission || mission->levels.empty()) return;
    const GameDatas& datas = ApplicationManager::datas();
    m_missionIndex = static_cast<int>(mission->type);
    const int p = datas.GetMissionProgression(m_missionIndex);
    // A level past the catalog's (an old save) reads as the last one.
    const int L = std::clamp(datas.GetMissionLevel(m_missionIndex), 0, static_cast<int>(mission->levels.size()) - 1);
    const GameAssets::MissionData::MissionLevelData& level = mission->levels[static_cast<size_t>(L)];
    const int q = level.quantity;
    m_rewardType = level.rewardType;
    if (m_nameText) m_nameText->SetText(LevelName(*mission, L));
    if (m_descriptionText) m_descriptionText->SetText(FormatDescription(mission->description, q));
    // A goal of 0 shows an empty bar instead of dividing by zero. The bar stops at full, but the
    // count beside it shows the raw progress, such as 12/10.
    if (m_progressBar) m_progressBar->SetValueWithoutNotify(q > 0 ? std::clamp(static_cast<float>(p) / q, 0.f, 1.f) : 0.f);
    if (m_progressText) m_progressText->SetText(std::to_string(p) + "/" + std::to_string(q));
    if (m_rewardText) m_rewardText->SetText(FormatReward(level.rewardQuantity));
    if (m_rewardIcon) {
        const auto& characters = ApplicationManager::assets().missionBasketers;
        // For a character, rewardQuantity is an index into missionBasketers and not an amount.
        // That is why the amount text is hidden, and why an index outside the list shows no
        // picture.
        if (m_rewardType == GiftType::Character) {
            const bool known = level.rewardQuantity >= 0 && level.rewardQuantity < static_cast<int>(characters.size());
            m_rewardIcon->SetSprite(known ? engine::Assets::GetSprite(characters[static_cast<size_t>(level.rewardQuantity)].shopHead)
                                          : nullptr);
            if (m_rewardText) m_rewardText->gameObject()->SetActive(false);
        } else {
            m_rewardIcon->SetSprite(engine::Assets::GetSprite(SpriteOf(m_rewardIconList, m_rewardType)));
            if (m_rewardText) m_rewardText->gameObject()->SetActive(true);
        }
        m_rewardIcon->gameObject()->SetActive(true);
    }
    if (m_completeText) m_completeText->gameObject()->SetActive(false);
    if (m_rewardLayout) m_rewardLayout->SetActive(true);
    // Integer division: with a goal of 10, progress 9 gives 0 and 10 or 25 gives at least 1. A
    // stored claim state is enough by itself, even when the progress is below the goal.
    if (datas.GetMissionClaimState(m_missionIndex) || (q != 0 && p / q >= 1))
        CanBeClaimed();
    else
        CantBeClaimed();
    // Has to come last: a completed mission may also have passed the test above, and this hides
    // the claim button and the reward again.
    if (datas.GetMissionCompleteState(m_missionIndex)) {
        if (m_rewardText) m_rewardText->gameObject()->SetActive(false);
        if (m_rewardIcon) m_rewardIcon->gameObject()->SetActive(false);
        if (m_completeText) m_completeText->gameObject()->SetActive(true);
        if (m_rewardLayout) m_rewardLayout->SetActive(false);
        // The last goal was reached: the bar and count say so, whatever surplus was carried off.
        if (m_progressBar) m_progressBar->SetValueWithoutNotify(1.f);
        if (m_progressText) m_progressText->SetText(std::to_string(q) + "/" + std::to_string(q));
        CantBeClaimed();
    }
}

void MissionCard::CanBeClaimed() {
    m_canBeClaimed = true;
    if (m_claimButton) m_claimButton->gameObject()->SetActive(true);
    if (m_rewardLayout) m_rewardLayout->SetActive(true);
    // Raises the reward to make room for the button below it. The group is drawn at half size, so
    // 150 units here are 75 on the card.
    if (m_rewardIcon) m_rewardIcon->transform()->SetLocalPosition({243.f, 150.f, 0.f});
    if (m_rewardText) m_rewardText->transform()->SetLocalPosition({-234.f, 150.f, 0.f});
}

void MissionCard::CantBeClaimed() {
    m_canBeClaimed = false;
    if (m_claimButton) m_claimButton->gameObject()->SetActive(false);
    if (m_rewardIcon) m_rewardIcon->transform()->SetLocalPosition({243.f, 0.f, 0.f});
    if (m_rewardText) m_rewardText->transform()->SetLocalPosition({-234.f, 0.f, 0.f});
}

void MissionCard::ClaimMission() {
    if (!m_canBeClaimed || !mission || mission->levels.empty()) return;
    // Cleared before anything is paid, so a second click during the animation does nothing until
    // Initialize allows claiming again.
    m_canBeClaimed = false;
    if (m_animator) m_animator->SetTrigger("LevelUp");
    Game::UI::UISounds::PlayCoinGainSound();
    if (m_collectParticle && m_claimButton) {
        auto* button = m_claimButton->gameObject()->GetComponent<RectTransform>();
        auto* card = gameObject()->GetComponent<RectTransform>();
        // m_rewardType still belongs to the level being claimed, as the card is refreshed later.
        // The button and the bits are both anchored at the card's centre, so the button's position
        // can be passed on unchanged.
        m_collectParticle(card, button->anchoredPosition(), SpriteOf(m_rewardParticleList, m_rewardType));
    }
    GameDatas& datas = ApplicationManager::datas();
    const int last = static_cast<int>(mission->levels.size()) - 1;
    const int L = std::clamp(datas.GetMissionLevel(m_missionIndex), 0, last);
    // Reset only when another level follows; after the last one the flag keeps its value.
    if (L < last) datas.SetMissionPushState(m_missionIndex, false);
    const GameAssets::MissionData::MissionLevelData& level = mission->levels[static_cast<size_t>(L)];
    // Paid from the level just reached, before the stored level moves on. For a character the
    // quantity passed is the index, so handlers must look at the type first.
    if (onClaim.HasHandlers()) onClaim.Invoke(level.rewardQuantity, m_rewardType);
    // After the last level this passes one past the catalog's end, which the clamps here and in
    // Initialize bring back to the last level.
    datas.UpdateMission(m_missionIndex, L + 1, datas.GetMissionProgression(m_missionIndex), true);
    datas.SaveDatas();
    // Runs after the update and the save, so handlers find the new mission state.
    if (checkMissionsCompleteLeft.HasHandlers()) checkMissionsCompleteLeft.Invoke();
}

std::shared_ptr<const engine::AnimatorController> MissionCard::LevelUpController() {
    // Built on first use and shared by all cards, hence const.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        using engine::AnimationClip;
        auto clip = std::make_shared<AnimationClip>("LevelUp", 0.5f, false);
        const auto pop = AnimationClip::LinearCurve({{0.f, 1.f}, {0.12f, 1.06f}, {0.3f, 0.97f}, {0.5f, 1.f}});
        clip->AddCurve("", AnimationClip::Property::ScaleX, pop);
        clip->AddCurve("", AnimationClip::Property::ScaleY, pop);
        // The new level shows while the card is at its largest.
        clip->AddEvent(0.12f, "UpdateInfosOnCard");
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("LevelUp");
        c->AddState("Idle", nullptr);
        c->AddState("LevelUp", clip);
        // A trigger that arrives during the pop restarts it instead of being held back by the
        // state already playing.
        c->AddAnyStateTransition("LevelUp").If("LevelUp").canTransitionToSelf = true;
        c->AddTransition("LevelUp", "Idle").ExitTime(1.f);
        return c;
    }();
    return controller;
}

MissionCard* MissionCard::Create(RectTransform* parent) {
    using Style = UIFactory::ButtonStyle;
    RectTransform* root = UIFactory::Node("MissionCard", parent, {0.5f, 1.f}, {0.f, 0.f}, {960.f, kCardHeight});
    root->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(kCardHeight);
    UIFactory::Picture(root, "ui_card_tile")->raycastTarget = false;
    auto* card = root->gameObject()->AddComponent<MissionCard>();

    card->m_nameText = UIFactory::Label(UIFactory::Node("Name", root, {0.f, 1.f}, {330.f, -62.f}, {580.f, 64.f}), "", 44,
                                        UIFactory::kInk, engine::TextAnchor::MiddleLeft);
    card->m_nameText->resizeTextForBestFit = true;
    card->m_descriptionText = UIFactory::Label(UIFactory::Node("Description", root, {0.f, 1.f}, {330.f, -132.f}, {580.f, 70.f}),
                                               "", 34, UIFactory::kInkSoft, engine::TextAnchor::MiddleLeft);
    card->m_descriptionText->resizeTextForBestFit = true;
    RectTransform* track = UIFactory::Node("Progress", root, {0.f, 0.f}, {290.f, 78.f}, {500.f, 56.f});
    UIFactory::Picture(track, "ui_progress_bg")->raycastTarget = false;
    // The slider stretches the rounded fill rather than cutting it.
    engine::Image* fill = UIFactory::Picture(UIFactory::Fill("Fill", track, 6.f), "ui_progress_fill");
    fill->raycastTarget = false;
    card->m_progressBar = track->gameObject()->AddComponent<engine::Slider>();
    card->m_progressBar->fillRect = fill->rectTransform();
    // The slider only displays progress; the player can't drag it.
    card->m_progressBar->SetInteractable(false);
    card->m_progressText = UIFactory::Label(UIFactory::Fill("Count", track), "0/0", 32, Color::white());

    RectTransform* reward = UIFactory::Node("Reward", root, {0.5f, 0.5f}, kRewardAt, {560.f, 560.f});
    reward->transform()->SetLocalScale({kRewardScale, kRewardScale, 1.f});
    card->m_rewardLayout = reward->gameObject();
    card->m_rewardIcon = UIFactory::Picture(UIFactory::Node("Icon", reward, {0.5f, 0.5f}, {243.f, 0.f}, {190.f, 190.f}), "");
    card->m_rewardIcon->preserveAspect = true;
    card->m_rewardIcon->raycastTarget = false;
    card->m_rewardText = UIFactory::Label(UIFactory::Node("Amount", reward, {0.5f, 0.5f}, {-234.f, 0.f}, {420.f, 170.f}), "0",
                                          110, UIFactory::kInk, engine::TextAnchor::MiddleRight);
    card->m_completeText = UIFactory::Label(UIFactory::Node("Complete", root, {0.5f, 0.5f}, kRewardAt, {300.f, 90.f}),
                                            "Completed!", 46, Color(0.21f, 0.66f, 0.34f, 1.f));
    card->m_completeText->gameObject()->SetActive(false);
    card->m_claimButton = UIFactory::Button(root, "ClaimButton", "Claim", Style::Primary, {0.5f, 0.5f}, {300.f, -68.f},
                                            {300.f, 120.f});
    UIFactory::AddShine(card->m_claimButton);
    // Stays hidden until Initialize finds something to claim.
    card->m_claimButton->gameObject()->SetActive(false);

    card->m_animator = root->gameObject()->AddComponent<engine::Animator>();
    card->m_animator->SetController(LevelUpController());
    card->m_collectParticle = &RewardBurst;
    // In GiftType order, as SpriteOf indexes by it. Initialize takes a character's picture from
    // the catalog instead, but the burst uses this list's entry for characters too.
    card->m_rewardIconList = {"ui_icon_diamond", "ui_icon_coin", "ui_icon_golden_ball", "ball_2",
                              "ball_4",          "ball_3",       "ball_5",              "ui_icon_golfer"};
    card->m_rewardParticleList = card->m_rewardIconList;
    return card;
}

}  // namespace Game::Scene::MainScene::UI
