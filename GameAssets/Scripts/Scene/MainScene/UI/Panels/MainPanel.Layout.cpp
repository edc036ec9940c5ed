// The home screen's layout (reference pixels of the 1080 × 1920 portrait screen, y up).
#include "Scene/MainScene/UI/Panels/MainPanel.h"

#include <cstdlib>
#include <string>

#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UIShopButton.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using Game::UI::PushButton;
using Game::UI::UIFactory;
using Game::UI::UIShopButton;
using Style = UIFactory::ButtonStyle;

namespace {

// Used for both width and height, so the navigation buttons come out round. BuildSides stacks them
// 210 apart, which leaves 60 pixels between neighbours for the captions that hang below.
constexpr float kNavSize = 150.f;

// Whether the developer controls (debug menu, add money) are built: debug builds, or any build
// run with PLANETEE_DEBUG_MENU=1.
bool DeveloperControls() {
#ifndef NDEBUG
    return true;
#else
    const char* env = std::getenv("PLANETEE_DEBUG_MENU");
    // getenv gives null for an unset variable, so the pointer is tested before a string is made
    // from it. The value must be exactly "1"; "true" or "01" leave the controls out.
    return env && std::string(env) == "1";
#endif
}

// A balance on a dark pill with its currency's icon; returns the amount's text.
engine::Text* Pill(RectTransform* parent, const char* name, const char* icon, Vector2 at, float width, Color color) {
    RectTransform* pill = UIFactory::Node(name, parent, {0.f, 1.f}, at, {width, 104.f});
    UIFactory::Picture(pill, "ui_pill_dark")->raycastTarget = false;
    UIFactory::Picture(UIFactory::Node("Icon", pill, {0.f, 0.5f}, {52.f, 2.f}, {100.f, 100.f}), icon)->preserveAspect = true;
    // The box's offset and width both follow the pill's: a 400 wide pill gives a 250 wide box at x
    // 270, a 320 wide one gives 170 at x 230.
    engine::Text* amount = UIFactory::Label(UIFactory::Node("Amount", pill, {0.f, 0.5f}, {70.f + width * 0.5f, 2.f},
                                                            {width - 150.f, 80.f}),
                                            "0", 56, color, TextAnchor::MiddleLeft);
    amount->resizeTextForBestFit = true;
    return amount;
}

// A round navigation button with its caption under it.
PushButton* NavButton(RectTransform* parent, const char* name, const char* icon, const char* caption, Vector2 anchor,
                      Vector2 at) {
    PushButton* button = UIFactory::Button(parent, name, "", Style::Round, anchor, at, {kNavSize, kNavSize}, icon);
    auto* rect = button->gameObject()->GetComponent<RectTransform>();
    engine::Text* text = UIFactory::Label(UIFactory::Node("Caption", rect, {0.5f, 0.f}, {0.f, -18.f}, {220.f, 50.f}),
                                          caption, 34, Color::white());
    text->resizeTextForBestFit = true;
    // The label passed to Button() was empty, and the caption takes its place as the button's
    // text. The free gift's countdown, set through SetText on the button, relies on this to appear
    // under the icon.
    button->m_text = text;
    return button;
}

// A red badge with a number at a button's top-right corner.
RectTransform* Badge(RectTransform* button, engine::Text** number) {
    // The corner is the anchor, and the badge sits 16 pixels in from it on both axes. The number
    // pointer is written without a test, so the caller must pass a real address.
    RectTransform* badge = UIFactory::Node("Badge", button, {1.f, 1.f}, {-16.f, -16.f}, {70.f, 70.f});
    UIFactory::Picture(badge, "ui_notification")->raycastTarget = false;
    *number = UIFactory::Label(UIFactory::Fill("Number", badge, 10.f), "0", 36, Color::white());
    (*number)->resizeTextForBestFit = true;
    return badge;
}

void BuildArrow(MainPanel* panel, RectTransform* root, Vector2 ballOnScreen, RectTransform** arrowFeedback) {
    // The gauge under the arrow: a ring from 0 to the arrow's widest angle, centred on the ball,
    // with the good and perfect windows marked, so the timing can be read before the first tap.
    // The art's centre sits 20 of its 520 pixels in from its bottom-left corner; its ring spans
    // radii 310 to 470, scaled here to hold the arrow's head.
    constexpr float kGaugeSize = 520.f * 0.62f;
    RectTransform* gauge = RectTransform::Create("ShotGauge", root);
    gauge->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    gauge->SetPivot({20.f / 520.f, 20.f / 520.f});
    gauge->SetSizeDelta({kGaugeSize, kGaugeSize});
    gauge->SetAnchoredPosition(ballOnScreen);
    UIFactory::Picture(gauge, "ui_gauge")->raycastTarget = false;
    panel->m_shotGauge = gauge->gameObject();
    // The arrow's feedback container at the ball: the verdict grows it and fades the arrow out.
    RectTransform* feedback = RectTransform::Create("ShotArrowFeedback", root);
    feedback->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    feedback->SetSizeDelta({0.f, 0.f});
    feedback->SetAnchoredPosition(ballOnScreen);
    RectTransform* arrow = RectTransform::Create("ShotArrow", feedback);
    arrow->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot sits a ball's radius behind the arrow's tail, so the tail starts at the ball's edge.
    arrow->SetPivot({-0.06f, 0.5f});
    arrow->SetSizeDelta({256.f, 74.f});
    UIFactory::Picture(arrow, "ui_arrow")->raycastTarget = false;
    arrow->gameObject()->AddComponent<engine::Animator>()->SetController(MainPanel::ArrowController());
    panel->m_shotArrow = arrow;
    if (arrowFeedback) *arrowFeedback = feedback;
}

// Coins and diamonds at the top left; settings at the top right (home only).
void BuildTopBar(MainPanel* panel, RectTransform* container, RectTransform* right) {
    // The balances hang from the container, which stays up in a round, while Settings hangs from
    // RightLayout, which OnStartGame hides.
    panel->m_coinText = Pill(container, "Coins", "ui_icon_coin", {240.f, -88.f}, 400.f, UIFactory::kCoin);
    panel->m_diamondText = Pill(container, "Diamonds", "ui_icon_diamond", {630.f, -88.f}, 320.f, UIFactory::kDiamond);
    panel->m_settingsButton =
        UIFactory::Button(right, "Settings", "", Style::Round, {1.f, 1.f}, {-96.f, -88.f}, {140.f, 140.f}, "ui_icon_gear");
}

// The goal gauge: the best distance on a bar towards the next goal, and the goal's promise.
void BuildGauge(MainPanel* panel, RectTransform* container) {
    RectTransform* gauge = UIFactory::Node("Gauge", container, {0.5f, 1.f}, {0.f, -262.f}, {1000.f, 170.f});
    UIFactory::Picture(gauge, "ui_pill_dark")->raycastTarget = false;
    panel->m_gauge = gauge->gameObject();
    RectTransform* track = UIFactory::Node("Bar", gauge, {0.f, 0.5f}, {435.f, -22.f}, {650.f, 40.f});
    UIFactory::Picture(track, "ui_progress_bg")->raycastTarget = false;
    // The fill stretches from the bar's left end to the best distance's share of the goal.
    RectTransform* fill = UIFactory::Fill("Fill", track, 6.f);
    // The fill starts over the full track. SetBestDistanceFeedbackanchor later moves its right
    // anchor to the reached share and hides it when that share is too short to draw.
    panel->m_gaugeFill = UIFactory::Picture(fill, "ui_progress_fill_gold");
    panel->m_gaugeFill->raycastTarget = false;
    RectTransform* goal = UIFactory::Node("Goal", gauge, {1.f, 0.5f}, {-95.f, 0.f}, {170.f, 150.f});
    UIFactory::Picture(UIFactory::Node("Flag", goal, {0.5f, 1.f}, {0.f, -40.f}, {80.f, 80.f}), "ui_icon_flag")
        ->preserveAspect = true;
    panel->m_distanceTargetText =
        UIFactory::Label(UIFactory::Node("Target", goal, {0.5f, 0.f}, {0.f, 30.f}, {170.f, 50.f}), "", 42, Color::white());
    panel->m_distanceTargetText->resizeTextForBestFit = true;

    // The best-distance marker rides the bar; its bubble floats above it on a gentle arc.
    RectTransform* marker = UIFactory::Node("BestDistance", track, {0.f, 1.f}, {0.f, -20.f}, {8.f, 150.f});
    panel->m_bestDistanceFeedbackContainer = marker;
    UIFactory::Picture(UIFactory::Node("Tick", marker, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 56.f}), "", Color::white())
        ->raycastTarget = false;
    RectTransform* bubble = UIFactory::Node("Layout", marker, {0.5f, 1.f}, {0.f, 0.f}, {170.f, 56.f});
    panel->m_bestDistanceFeedbackLayout = bubble;
    UIFactory::Picture(bubble, "ui_pill_light")->raycastTarget = false;
    RectTransform* caption = UIFactory::Node("Caption", bubble, {0.f, 0.5f}, {42.f, 0.f}, {70.f, 40.f});
    UIFactory::Label(caption, "BEST", 24, UIFactory::kInkSoft);
    panel->m_bestDistanceText =
        UIFactory::Label(UIFactory::Node("Value", bubble, {1.f, 0.5f}, {-50.f, 0.f}, {90.f, 44.f}), "0", 32, UIFactory::kInk);
    panel->m_bestDistanceText->resizeTextForBestFit = true;
    // The curve gives the bubble's height as a share of the 150 high marker: 0.9 at both ends of
    // the bar and 1 in the middle, a rise of 15 pixels. The flat tangents ease it in and out.
    panel->m_bestScoreYpositionCurve = engine::AnimationCurve({{0.f, 0.9f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.9f, 0.f, 0.f}});

    // This pill is a sibling of the gauge and not its child, because different calls hide them:
    // StopArrow the pill, OnStartGame the gauge.
    RectTransform* text = UIFactory::Node("MissionText", container, {0.5f, 1.f}, {0.f, -402.f}, {960.f, 86.f});
    UIFactory::Picture(text, "ui_pill_light")->raycastTarget = false;
    panel->m_missionTextContainer = text->gameObject();
    RectTransform* label = UIFactory::Fill("Text", text, 14.f);
    panel->m_nextCharacterUnlockText = UIFactory::Label(label, "", 36, UIFactory::kInk);
    panel->m_nextCharacterUnlockText->resizeTextForBestFit = true;
}

// The distance travelled during a round, against the goal.
void BuildRoundGauge(MainPanel* panel, RectTransform* container) {
    RectTransform* gauge = UIFactory::Node("CurrentDistance", container, {0.5f, 1.f}, {0.f, -250.f}, {960.f, 230.f});
    panel->m_currentDistance = gauge->gameObject();
    RectTransform* track = UIFactory::Node("Track", gauge, {0.5f, 1.f}, {-50.f, -50.f}, {820.f, 44.f});
    UIFactory::Picture(track, "ui_progress_bg")->raycastTarget = false;
    // The lines grow from the track's left end: turned a quarter turn, their height is the length.
    auto line = [track](const char* name, float thickness, Color color) {
        RectTransform* rect = UIFactory::Node(name, track, {0.f, 0.5f}, {8.f, 0.f}, {thickness, 804.f});
        // The pivot at the foot of the rectangle keeps the left end still while the y scale grows.
        // A centred pivot would stretch the line both ways.
        rect->SetPivot({0.5f, 0.f});
        rect->transform()->SetLocalRotation(-90.f);
        // A y scale of zero shows nothing at first. UpdateCurrentDistance then sets it to the
        // travelled share, so a share of 0.5 draws 402 pixels.
        rect->transform()->SetLocalScale({1.f, 0.f, 0.f});
        UIFactory::Picture(rect, "", color)->raycastTarget = false;
        return rect;
    };
    panel->m_currentDistanceLine = line("Line", 28.f, UIFactory::kCoin);
    panel->m_currentDistanceBallLine = line("BallLine", 6.f, Color(1.f, 1.f, 1.f, 0.7f));
    // An object without size, whose anchors UpdateCurrentDistance moves to the point that also
    // scales the lines. The dot therefore stays within 8 pixels of their end, the inset of the
    // lines in the track.
    RectTransform* ball = UIFactory::Node("Ball", track, {0.f, 1.f}, {0.f, -22.f}, {0.f, 0.f});
    panel->m_currentDistanceFeedbackContainer = ball;
    UIFactory::Picture(UIFactory::Node("Dot", ball, {0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f}), "ui_dot")->raycastTarget = false;
    RectTransform* goal = UIFactory::Node("Goal", gauge, {1.f, 1.f}, {-50.f, -40.f}, {110.f, 110.f});
    UIFactory::Picture(UIFactory::Node("Flag", goal, {0.5f, 0.5f}, {0.f, 0.f}, {90.f, 90.f}), "ui_icon_flag")
        ->preserveAspect = true;
    panel->m_currentDistanceGoalText =
        UIFactory::Label(UIFactory::Node("GoalText", goal, {0.5f, 0.f}, {0.f, -16.f}, {200.f, 44.f}), "", 34, Color::white());
    RectTransform* pill = UIFactory::Node("DistancePill", gauge, {0.5f, 0.f}, {-50.f, 62.f}, {380.f, 120.f});
    UIFactory::Picture(pill, "ui_pill_dark", Color(1.f, 1.f, 1.f, 0.8f))->raycastTarget = false;
    panel->m_currentDistanceMiddleText = UIFactory::Label(UIFactory::Fill("DistanceText", pill, 8.f), "0 ft", 84, Color::white());
    panel->m_currentDistanceMiddleText->resizeTextForBestFit = true;
    gauge->gameObject()->SetActive(false);
}

// Strength, Speed and Bounce along the bottom-left, over the ground.
void BuildUpgrades(MainPanel* panel, RectTransform* container) {
    // The three buttons share one full-size parent, so a single tween on its x slides them
    // together and one CanvasGroup on it can lock them.
    RectTransform* left = UIFactory::Fill("LeftLayout", container);
    panel->m_leftLayout = left;
    // Types and names are paired by index: an entry added to one array needs its partner in the
    // other and a higher loop limit below.
    const UIShopButton::UpgradeType types[] = {UIShopButton::UpgradeType::Strength, UIShopButton::UpgradeType::Speed,
                                               UIShopButton::UpgradeType::Bounce};
    const char* names[] = {"Strength", "Speed", "Bounce"};
    // The positions fall at x 150, 406 and 662; the step of 256 leaves 16 pixels between buttons
    // 240 wide.
    for (int i = 0; i < 3; ++i)
        panel->m_upgradeButtons.push_back(UIShopButton::Create(left, names[i], types[i], {0.f, 0.f},
                                                               {150.f + 256.f * static_cast<float>(i), 196.f},
                                                               {240.f, 330.f}));
}

// Navigation down both sides, the golden-ball shortcut, the drawer's tab and the developer controls.
void BuildSides(MainPanel* panel, RectTransform* right) {
    panel->m_clubHouseBoutton = NavButton(right, "ClubHouse", "ui_icon_clubhouse", "Club", {0.f, 0.f}, {110.f, 1340.f});
    panel->m_missionsButton = NavButton(right, "Missions", "ui_icon_missions", "Missions", {0.f, 0.f}, {110.f, 1130.f});
    RectTransform* badge =
        Badge(panel->m_missionsButton->gameObject()->GetComponent<RectTransform>(), &panel->m_missionCircleNumber);
    panel->m_missionCircle = badge->gameObject();
    badge->gameObject()->SetActive(false);
    panel->m_shopButton = NavButton(right, "Shop", "ui_icon_shop", "Shop", {0.f, 0.f}, {110.f, 920.f});

    panel->m_freeGiftButton = NavButton(right, "FreeGift", "", "", {1.f, 0.f}, {-110.f, 1340.f});
    auto* gift = panel->m_freeGiftButton->gameObject()->GetComponent<RectTransform>();
    panel->m_freeGiftImageContainer = UIFactory::Node("IconContainer", gift, {0.5f, 0.5f}, {0.f, 4.f}, {96.f, 96.f});
    UIFactory::Picture(panel->m_freeGiftImageContainer, "ui_icon_wheel")->raycastTarget = false;
    panel->m_freeGiftButton->SetText("Ready");

    panel->m_goldenBallShortcutButton =
        NavButton(right, "GoldenBallShortcut", "ui_icon_golden_ball", "Free ball", {1.f, 0.f}, {-110.f, 1130.f});
    auto* shortcut = panel->m_goldenBallShortcutButton->gameObject()->GetComponent<RectTransform>();
    UIFactory::Picture(UIFactory::Node("Video", shortcut, {1.f, 0.f}, {-22.f, 22.f}, {60.f, 60.f}), "ui_icon_play_video")
        ->raycastTarget = false;
    panel->m_openBonusButton = NavButton(right, "OpenBonus", "ui_icon_gift", "Bonus", {1.f, 0.f}, {-110.f, 920.f});
    // The golden-ball launches left, in a gold pill on the buttons that give more: every drive
    // while the golden ball is selected uses one.
    for (PushButton* button : {panel->m_goldenBallShortcutButton, panel->m_openBonusButton}) {
        auto* rect = button->gameObject()->GetComponent<RectTransform>();
        RectTransform* pill = UIFactory::Node("GoldenBallCount", rect, {0.f, 1.f}, {10.f, -14.f}, {84.f, 56.f});
        UIFactory::Picture(pill, "ui_pill_light", UIFactory::kCoin)->raycastTarget = false;
        engine::Text* count = UIFactory::Label(UIFactory::Fill("Count", pill, 6.f), "0", 36, UIFactory::kInk);
        count->resizeTextForBestFit = true;
        panel->m_goldenBallCountTexts.push_back(count);
        pill->gameObject()->SetActive(false);
    }

    if (!DeveloperControls()) return;
    panel->m_debugMenuButton =
        UIFactory::Button(right, "DebugMenu", "", Style::Round, {0.f, 0.f}, {80.f, 760.f}, {110.f, 110.f}, "ui_icon_bug");
    panel->m_addMoneyButton =
        UIFactory::Button(right, "AddMoney", "+1M", Style::Round, {0.f, 0.f}, {80.f, 620.f}, {110.f, 110.f});
}

// The bonus drawer: ten golden balls for diamonds, or one for a video; a dim dismiss area behind.
void BuildBonusDrawer(MainPanel* panel, RectTransform* container) {
    // Built before the drawer so that it lies behind it. The zero size is provisional, since the
    // anchors and offsets set next stretch it over the container.
    PushButton* modal = UIFactory::Button(container, "CloseBonusModal", "", Style::Secondary, {0.5f, 0.5f}, {0.f, 0.f},
                                          {0.f, 0.f});
    auto* modalRect = modal->gameObject()->GetComponent<RectTransform>();
    modalRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    modalRect->SetOffsetMin({0.f, 0.f});
    modalRect->SetOffsetMax({0.f, 0.f});
    modal->image()->SetSprite(nullptr);
    modal->image()->SetColor(UIFactory::kDim);
    modal->colors.pressedColor = Color::white();
    panel->m_closeBonusModal = modal;
    // SlideBonus switches it on and off with the drawer; left active it would take the presses
    // meant for the home buttons beneath.
    modal->gameObject()->SetActive(false);

    // This is the drawer's open position. Start shifts it out of view by the same distance that
    // OpenBonusLayout later brings it back, so moving the drawer here moves both places.
    RectTransform* drawer = UIFactory::Node("BonusLayout", container, {0.f, 0.f}, {410.f, 1080.f}, {760.f, 600.f});
    UIFactory::Picture(drawer, "ui_popup_frame");
    panel->m_bonusLayout = drawer;
    UIFactory::Label(UIFactory::Node("Title", drawer, {0.5f, 1.f}, {0.f, -70.f}, {600.f, 70.f}), "Golden balls", 56,
                     UIFactory::kInk);
    UIFactory::Label(UIFactory::Node("Info", drawer, {0.5f, 1.f}, {0.f, -135.f}, {640.f, 50.f}),
                     "Each launch <color=#C98A00>triples</color> your coins!", 34, UIFactory::kInkSoft);
    UIShopButton* diamonds = UIShopButton::Create(drawer, "GoldenBallDiamond", UIShopButton::UpgradeType::GoldenBall,
                                                  {0.5f, 0.f}, {-170.f, 200.f}, {280.f, 320.f});
    diamonds->m_cost = MainPanel::goldenBallDiamondPrice;
    panel->m_goldenBallDiamondButton = diamonds;
    PushButton* video = UIFactory::Button(drawer, "GoldenBallVideo", "Free", Style::Primary, {0.5f, 0.f}, {170.f, 200.f},
                                          {280.f, 320.f}, "ui_icon_play_video");
    auto* videoRect = video->gameObject()->GetComponent<RectTransform>();
    // The tall card needs its own arrangement: the icon goes above the centre, and the text keeps
    // to a strip 30 pixels from the bottom and 200 from the top, 90 of the button's 320.
    video->m_icon->rectTransform()->SetAnchoredPosition({0.f, 50.f});
    video->m_icon->rectTransform()->SetSizeDelta({120.f, 120.f});
    video->m_text->rectTransform()->SetOffsetMin({20.f, 30.f});
    video->m_text->rectTransform()->SetOffsetMax({-20.f, -200.f});
    UIFactory::Label(UIFactory::Node("Count", videoRect, {0.5f, 1.f}, {0.f, -40.f}, {200.f, 50.f}), "x1", 40,
                     Color::white());
    panel->m_goldenBallAdButton = video;
    panel->m_closeBonusButton = UIFactory::Button(drawer, "CloseBonus", "", Style::Round, {1.f, 1.f}, {-30.f, -30.f},
                                                  {140.f, 140.f}, "ui_icon_close");
}

}  // namespace

// Builds the tree from back to front, since later siblings lie over earlier ones: the arrow first,
// then the press blocker, then the controls, with the drawer last among them. No handlers are
// attached here; the builders fill the panel's fields and Start does the wiring.
MainPanel* MainPanel::Create(RectTransform* root, Vector2 ballOnScreen, RectTransform** arrowFeedback) {
    RectTransform* panelRect = UIFactory::Fill("MainPanel", root);
    auto* panel = panelRect->gameObject()->AddComponent<MainPanel>();
    BuildArrow(panel, panelRect, ballOnScreen, arrowFeedback);

    // Presses on the top of the screen reach the home controls, never the shot.
    RectTransform* block = UIFactory::Fill("BlockRaycast", panelRect);
    RectTransform* top = UIFactory::Node("Top", block, {0.5f, 1.f}, {0.f, -230.f}, {1080.f, 460.f});
    // A fully transparent picture can still be a raycast target, which lets it take presses
    // without being seen. OnStartGame hides the blocker, so it takes none during a round.
    UIFactory::Picture(top, "", Color::clear())->raycastTarget = true;
    panel->m_blockRaycast = block->gameObject();

    RectTransform* container = UIFactory::Fill("HideUIContainer", panelRect);
    // HideUI toggles this object, so what is parented here vanishes with it; the arrow and the
    // blocker are outside.
    panel->m_hideUIContainer = container->gameObject();
    RectTransform* right = UIFactory::Fill("RightLayout", container);
    // RightLayout has to exist before the top bar and the side buttons, which are parented to it.
    // OnStartGame hides it as a unit.
    panel->m_rightLayout = right->gameObject();
    BuildTopBar(panel, container, right);
    BuildGauge(panel, container);
    BuildRoundGauge(panel, container);
    BuildUpgrades(panel, container);
    BuildSides(panel, right);
    BuildBonusDrawer(panel, container);

    // Outside the container, so a hidden interface can be brought back.
    panel->m_hideUIButton = UIFactory::Button(block, "HideUI", "", Style::Round, {1.f, 0.f}, {-100.f, 110.f}, {140.f, 140.f},
                                              "ui_icon_eye");
    panelRect->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
