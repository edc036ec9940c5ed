/*
 * Builds a showcase of UI widgets entirely in code: a home panel with samples, two panels reached
 * from it, and a set of popups, all under one canvas. BuildUIGalleryScene creates the canvas and
 * the UI manager, lets the helper functions build the screens, and then hands the finished screens
 * to the manager. The scene manager comes last, and its Start opens the home panel. From then on
 * control passes through the button handlers, which hold a plain pointer to the UI manager and ask
 * it for a screen by type. The screens must therefore be in the manager's lists before Start runs.
 * Sample values such as coins, goals and volume are constants set here.
 */
#include "Scenes/UIGalleryScene.h"

#include <string>

#include "ApplicationManager.h"
#include "Scene/ASceneManager.h"
#include "UI/AUIManager.h"
#include "UI/AUIPanel.h"
#include "UI/Popups/AConfirmPopup.h"
#include "UI/Popups/InformationPopup.h"
#include "UI/Popups/ProcessingPopup.h"
#include "UI/PushButton.h"
#include "UI/RewardedVideoPlaceholder.h"
#include "UI/UICurrencyUpdater.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Game::Scenes {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using UI::PushButton;
using UI::UIFactory;
using Style = UIFactory::ButtonStyle;

// The gallery's own screens: one class each, so the manager can tell them apart.
class GalleryUIManager : public UI::AUIManager {};
// OpenPanel and OpenPopup take the wanted screen as a template argument, so these types carry
// identity and add no behaviour of their own. Two screens sharing a class could not be asked for
// separately.
class GalleryHomePanel : public UI::AUIPanel {};
class GalleryDetailPanel : public UI::AUIPanel {};
class GalleryDeepPanel : public UI::AUIPanel {};
class GalleryGiftPopup : public UI::AClosablePopup {};
class GalleryConfirmPopup : public UI::AConfirmPopup {};

// Registers with the shell when there is one; otherwise the gallery still runs on its own.
class GallerySceneManager : public Scene::ASceneManager {
public:
    // The shell is optional here, hence the check before registering. The UI manager is also
    // checked because BuildUIGalleryScene assigns it after adding this component.
    void Awake() override {
        if (ApplicationManager::isInitialized()) ApplicationManager::SetCurrentSceneManager(this);
        if (m_UIManager) m_UIManager->SetSceneManager(this);
    }
    // Needs m_UIManager and its panel list to be filled, as there is no null check. The home panel
    // is opened before the scene is reported ready, so it is already up when the loading screen
    // goes.
    void Start() override {
        m_UIManager->OpenPanel<GalleryHomePanel>();
        SetSceneReady();  // the shell takes the loading screen away
    }
    // The information popup is a single shared instance that the Info button also fills in. Both
    // places set the title and the message after opening it; leaving one out would show the other
    // caller's text.
    void OnQuit() override {
        auto* info = m_UIManager->OpenPopup<UI::InformationPopup>();
        info->SetTitle("Back");
        info->SetMessage("This is the root panel:\nthe back action ends here.");
    }
};

// The backdrop covers the whole panel but is taken out of raycasts, so it never counts as the
// target of a touch.
RectTransform* PanelRoot(RectTransform* parent, const char* name) {
    RectTransform* root = UIFactory::Fill(name, parent);
    UIFactory::Picture(root, "", UIFactory::kBackdrop)->raycastTarget = false;
    return root;
}

// y is measured from the top edge of the parent, so positions further down are more negative. The
// text is left aligned in a 960 wide box, the same width as the cards below the headings.
engine::Text* Heading(RectTransform* parent, const std::string& text, float y) {
    engine::Text* label = UIFactory::Label(UIFactory::Node("Heading", parent, {0.5f, 1.f}, {0.f, y}, {960.f, 60.f}), text,
                                           40, Color::white(), engine::TextAnchor::MiddleLeft);
    return label;
}

// The label starts empty because the updater, added to the same object as the label, supplies the
// number. The home panel uses it to count coins from 100 to 1100 and diamonds from 0 to 250.
UI::UICurrencyUpdater* Counter(RectTransform* parent, const char* icon, Vector2 at, uint64_t from, uint64_t to,
                               float duration) {
    RectTransform* pill = UIFactory::Node(icon, parent, {0.5f, 1.f}, at, {330.f, 110.f});
    UIFactory::Picture(pill, "ui_panel_dark");
    UIFactory::Picture(UIFactory::Node("Icon", pill, {0.f, 0.5f}, {62.f, 0.f}, {86.f, 86.f}), icon)->preserveAspect = true;
    RectTransform* textRect = UIFactory::Node("Amount", pill, {0.f, 0.5f}, {205.f, 2.f}, {210.f, 80.f});
    UIFactory::Label(textRect, "", 48, Color::white(), engine::TextAnchor::MiddleLeft);
    auto* counter = textRect->gameObject()->AddComponent<UI::UICurrencyUpdater>();
    counter->UpdateValue(from, to);
    counter->animDuration = duration;
    return counter;
}

void Buttons(RectTransform* panel) {
    Heading(panel, "Buttons", -395.f);
    PushButton* play = UIFactory::Button(panel, "Play", "Play", Style::Primary, {0.5f, 1.f}, {-250.f, -500.f},
                                         {440.f, 160.f}, "ui_icon_play_video");
    UIFactory::AddShine(play);
    play->m_isBouncing = true;
    UIFactory::Button(panel, "Shop", "Shop", Style::Secondary, {0.5f, 1.f}, {250.f, -500.f}, {440.f, 160.f},
                      "ui_icon_shop");
    PushButton* pressed = UIFactory::Button(panel, "Pressed", "Pressed", Style::Primary, {0.5f, 1.f}, {-250.f, -680.f},
                                            {440.f, 150.f});
    // Shows the pressed tint for good, to compare with the normal look beside it.
    pressed->image()->SetColor(pressed->colors.pressedColor);
    PushButton* locked = UIFactory::Button(panel, "Disabled", "Locked", Style::Primary, {0.5f, 1.f}, {250.f, -680.f},
                                           {440.f, 150.f}, "ui_icon_lock");
    locked->SetIsInteractable(false);
    const char* icons[] = {"ui_icon_gear", "ui_icon_sound_on", "ui_icon_vibration", "ui_icon_home"};
    // The buttons sit 220 apart around the centre: x is -330, -110, 110 and 330. The icon name
    // doubles as the object name. The bound of 4 must match the length of the icons array.
    for (int i = 0; i < 4; ++i)
        UIFactory::Button(panel, icons[i], "", Style::Round, {0.5f, 1.f}, {-330.f + 220.f * i, -850.f}, {150.f, 150.f},
                          icons[i]);
}

// Children of the card are placed from its top left corner. The slider and the toggle get no
// change handlers, so moving them affects nothing but their own look.
void Controls(RectTransform* panel) {
    Heading(panel, "Controls", -965.f);
    RectTransform* card = UIFactory::Node("ControlsCard", panel, {0.5f, 1.f}, {0.f, -1135.f}, {960.f, 280.f});
    UIFactory::Picture(card, "ui_panel");
    UIFactory::Label(UIFactory::Node("MusicLabel", card, {0.f, 1.f}, {150.f, -60.f}, {240.f, 60.f}), "Music", 40,
                     UIFactory::kInk, engine::TextAnchor::MiddleLeft);
    RectTransform* track = UIFactory::Node("Slider", card, {0.f, 1.f}, {600.f, -60.f}, {560.f, 44.f});
    UIFactory::Picture(track, "ui_progress_bg");
    engine::Image* fill = UIFactory::Picture(UIFactory::Fill("Fill", track, 6.f), "ui_progress_fill");
    // A filled image is cut off at its fill amount, so the bar is not squashed at low values. It
    // also ignores raycasts, which leaves touches to the track behind it.
    fill->type = engine::Image::Type::Filled;
    fill->raycastTarget = false;
    RectTransform* handle = UIFactory::Node("Handle", track, {0.f, 0.5f}, {0.f, 0.f}, {70.f, 70.f});
    UIFactory::Picture(handle, "ui_button_round");
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle;
    // The value is set after the fill and the handle are assigned, so that both can take up the
    // starting position.
    slider->SetValue(0.65f);

    UIFactory::Label(UIFactory::Node("VibrationLabel", card, {0.f, 1.f}, {150.f, -150.f}, {240.f, 60.f}), "Vibration",
                     40, UIFactory::kInk, engine::TextAnchor::MiddleLeft);
    RectTransform* box = UIFactory::Node("Toggle", card, {0.f, 1.f}, {370.f, -150.f}, {80.f, 80.f});
    UIFactory::Picture(box, "ui_panel_dark");
    engine::Image* check =
        UIFactory::Picture(UIFactory::Node("Check", box, {0.5f, 0.5f}, {0.f, 0.f}, {60.f, 60.f}), "ui_icon_check");
    auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
    toggle->graphic = check;

    engine::Image* progress = UIFactory::ProgressBar(card, "Progress", {0.f, 1.f}, {730.f, -150.f}, {300.f, 44.f}, 0.2f);
    // Runs the bar from 0.2 up to 1 in 2.5 seconds and back again. The loop count of -1 means it
    // never finishes by itself.
    engine::UITweens::FillAmount(progress, 1.f, 2.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::Tween::LoopType::Yoyo);
    UIFactory::ProgressBar(card, "Gold", {0.f, 1.f}, {730.f, -225.f}, {300.f, 44.f}, 0.7f, true);
    UIFactory::Label(UIFactory::Node("Rich", card, {0.f, 1.f}, {300.f, -232.f}, {560.f, 50.f}),
                     "Goal <color=#E8A317>1,250 ft</color> - <color=#3FB950>Birdie!</color>", 36, UIFactory::kInk,
                     engine::TextAnchor::MiddleLeft);
}

// Builds a clipped view 240 high over a much taller content column. The layout group places the
// rows, so they are given a preferred height and no positions.
void ScrollList(RectTransform* panel) {
    Heading(panel, "Scroll list", -1310.f);
    RectTransform* view = UIFactory::Node("Scroll", panel, {0.5f, 1.f}, {0.f, -1460.f}, {960.f, 240.f});
    UIFactory::Picture(view, "ui_panel_dark", Color(1.f, 1.f, 1.f, 0.35f));
    view->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = RectTransform::Create("Content", view);
    // Stretches the content across the width of the view and pins it to the top edge. With the
    // pivot at the top as well, a width delta of 0 means the full view width and extra height
    // grows downwards.
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    // Room for 12 rows: 20 of top padding, 12 rows of 110 and 11 gaps of 10 make 1450, and this
    // gives 1460, so 10 is left under the last row. Change it together with the row count, the row
    // height or the spacing.
    content->SetSizeDelta({0.f, 12 * 120.f + 20.f});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->padding = {20.f, 20.f, 20.f, 0.f};
    layout->spacing = 10.f;
    // Keeps the rows at their preferred height of 110 instead of sharing out spare space among
    // them.
    layout->childForceExpandHeight = false;
    const char* names[] = {"Hit 3 birds", "Drive 500 ft", "Score an Eagle", "Collect 10 diamonds", "Play 5 rounds",
                           "Unlock a golfer"};
    // Six names serve twelve rows, so each appears twice. The bars climb from 0.15 in the first
    // row to 0.92 in the last, and rows 0, 3, 6 and 9 use the same bar variant as the Gold bar in
    // Controls.
    for (int i = 0; i < 12; ++i) {
        RectTransform* row = RectTransform::Create("Row", content);
        row->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(110.f);
        UIFactory::Picture(row, "ui_panel");
        UIFactory::Label(UIFactory::Node("Name", row, {0.f, 0.5f}, {330.f, 0.f}, {560.f, 60.f}), names[i % 6], 38,
                         UIFactory::kInk, engine::TextAnchor::MiddleLeft);
        UIFactory::ProgressBar(row, "Bar", {1.f, 0.5f}, {-170.f, 0.f}, {260.f, 36.f}, 0.15f + 0.07f * i, i % 3 == 0);
    }
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
}

// The handlers keep ui as a raw pointer. That holds because the manager sits on the canvas object
// and the buttons are below it in the same hierarchy. The video button ignores the result it is
// given, so no reward is paid out.
void NavigationButtons(RectTransform* panel, UI::AUIManager* ui) {
    struct Entry {
        const char* label;
        Style style;
        std::function<void()> action;
    };
    Entry entries[] = {
        {"Info", Style::Secondary,
         [ui] {
             auto* info = ui->OpenPopup<UI::InformationPopup>();
             info->SetTitle("Information");
             info->SetMessage("Popups open above the current panel.\nOpening another one closes this one.");
         }},
        {"Confirm", Style::Secondary,
         [ui] {
             auto* confirm = ui->OpenPopup<GalleryConfirmPopup>();
             confirm->onConfirm.Add([ui] { ui->ClosePopup<GalleryConfirmPopup>(); });
             confirm->onDecline.Add([ui] { ui->ClosePopup<GalleryConfirmPopup>(); });
         }},
        {"Gift", Style::Secondary, [ui] { ui->OpenPopup<GalleryGiftPopup>(); }},
        {"Busy", Style::Secondary,
         [ui] {
             ui->OpenProcessingPopup("Loading video...");
             // A timer rather than an animation: the setter does nothing, and after two seconds
             // the completion callback closes the processing popup.
             engine::Tween::To([] { return 0.f; }, [](float) {}, 1.f, 2.f).OnComplete([ui] { ui->CloseProcessingPopup(); }).SetTarget(ui);
         }},
        {"Panels", Style::Primary, [ui] { ui->OpenPanel<GalleryDetailPanel>(); }},
        {"Video ad", Style::Primary,
         [] { UI::RewardedVideoPlaceholder::Present("gallery_reward", [](bool) {}); }},
    };
    for (int i = 0; i < 6; ++i) {
        // Lays the six buttons out in two rows of three above the bottom edge. The integer
        // division i / 3 picks the row before the cast: i = 0 gives (-340, 225) and i = 5 gives
        // (340, 75).
        const Vector2 at{-340.f + 340.f * static_cast<float>(i % 3), 225.f - 150.f * static_cast<float>(i / 3)};
        PushButton* b = UIFactory::Button(panel, entries[i].label, entries[i].label, entries[i].style, {0.5f, 0.f}, at,
                                          {320.f, 130.f});
        b->onClick.Add(entries[i].action);
    }
}

// The sections use fixed offsets from the top of the panel, so making one taller means moving
// those below it by hand. The navigation buttons hang from the bottom edge instead, and the gap
// between them and the list depends on the canvas height.
UI::AUIPanel* BuildHome(RectTransform* canvas, UI::AUIManager* ui) {
    RectTransform* panel = PanelRoot(canvas, "HomePanel");
    RectTransform* banner = UIFactory::Node("Banner", panel, {0.5f, 1.f}, {0.f, -110.f}, {800.f, 200.f});
    UIFactory::Picture(banner, "ui_banner");
    UIFactory::Label(UIFactory::Fill("Title", banner, 40.f), "UI Gallery", 64, Color::white());
    Counter(panel, "ui_icon_coin", {-300.f, -300.f}, 100, 1100, 3.f);
    Counter(panel, "ui_icon_diamond", {60.f, -300.f}, 0, 250, 2.f);
    Buttons(panel);
    Controls(panel);
    ScrollList(panel);
    NavigationButtons(panel, ui);
    return panel->gameObject()->AddComponent<GalleryHomePanel>();
}

// Panel must derive from AUIPanel, as the component is returned as one and receives the back
// button. The title serves both as the object name and as the banner text. No click handler is
// attached to the back button here; it is handed to the panel component.
template <class Panel>
UI::AUIPanel* BuildSubPanel(RectTransform* canvas, const char* title, const char* text,
                            std::function<void()> next) {
    RectTransform* panel = PanelRoot(canvas, title);
    RectTransform* banner = UIFactory::Node("Banner", panel, {0.5f, 1.f}, {70.f, -160.f}, {760.f, 190.f});
    UIFactory::Picture(banner, "ui_banner");
    UIFactory::Label(UIFactory::Fill("Title", banner, 40.f), title, 60, Color::white());
    RectTransform* card = UIFactory::Node("Card", panel, {0.5f, 0.5f}, {0.f, 120.f}, {900.f, 700.f});
    UIFactory::Picture(card, "ui_card");
    UIFactory::Label(UIFactory::Fill("Text", card, 70.f), text, 46, UIFactory::kInk);
    auto* component = panel->gameObject()->AddComponent<Panel>();
    component->m_backButton = UIFactory::Button(panel, "Back", "", Style::Round, {0.f, 1.f}, {110.f, -160.f},
                                                {150.f, 150.f}, "ui_icon_back");
    // The deepest panel passes nullptr, which becomes an empty function and tests false, so it
    // gets no forward button.
    if (next) {
        PushButton* forward = UIFactory::Button(panel, "Forward", "Deeper", Style::Primary, {0.5f, 0.f},
                                                {0.f, 360.f}, {520.f, 170.f});
        forward->onClick.Add(std::move(next));
    }
    return component;
}

// Creation order matters for drawing: the veil comes before the frame, and the badge before the
// gift icon that shares its centre, so that the later ones lie on top. Collect closes the popup
// and adds no coins.
UI::AClosablePopup* BuildGiftPopup(RectTransform* canvas) {
    RectTransform* root = UIFactory::Fill("GiftPopup", canvas);
    UIFactory::Veil(root);
    RectTransform* frame = UIFactory::Frame(root, "Free gift", {860.f, 900.f});
    UIFactory::Picture(UIFactory::Node("Badge", frame, {0.5f, 0.5f}, {0.f, 80.f}, {300.f, 300.f}), "ui_badge");
    UIFactory::Picture(UIFactory::Node("Gift", frame, {0.5f, 0.5f}, {0.f, 80.f}, {180.f, 180.f}), "ui_icon_gift")
        ->preserveAspect = true;
    UIFactory::Label(UIFactory::Node("Amount", frame, {0.5f, 0.5f}, {0.f, -140.f}, {700.f, 80.f}),
                     "<color=#E8A317>+500</color> coins", 56, UIFactory::kInk);
    auto* popup = root->gameObject()->AddComponent<GalleryGiftPopup>();
    popup->m_closeButton = UIFactory::Button(frame, "Close", "", Style::Round, {1.f, 1.f}, {-30.f, -30.f},
                                             {130.f, 130.f}, "ui_icon_close");
    PushButton* collect = UIFactory::Button(frame, "Collect", "Collect", Style::Primary, {0.5f, 0.f}, {0.f, 140.f},
                                            {480.f, 170.f}, "ui_icon_coin");
    UIFactory::AddShine(collect);
    collect->onClick.Add([popup] { popup->Close(); });
    // Hidden until it is opened, so that it does not cover the home panel when the scene comes up.
    root->gameObject()->SetActive(false);
    return popup;
}

// Builds the question and gives the two buttons to the popup as its accept and decline buttons.
// What an answer leads to is decided by the caller, in NavigationButtons.
UI::AConfirmPopup* BuildConfirmPopup(RectTransform* canvas) {
    RectTransform* root = UIFactory::Fill("ConfirmPopup", canvas);
    UIFactory::Veil(root);
    RectTransform* frame = UIFactory::Frame(root, "Leave planet?", {880.f, 760.f});
    UIFactory::Label(UIFactory::Fill("Question", frame, 80.f), "Travel back home?\nYour goals here are kept.", 46,
                     UIFactory::kInk);
    auto* popup = root->gameObject()->AddComponent<GalleryConfirmPopup>();
    popup->m_declineButton = UIFactory::Button(frame, "No", "No", Style::Secondary, {0.5f, 0.f}, {-200.f, 130.f},
                                               {340.f, 160.f});
    popup->m_acceptButton = UIFactory::Button(frame, "Yes", "Yes", Style::Primary, {0.5f, 0.f}, {200.f, 130.f},
                                              {340.f, 160.f});
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace

void BuildUIGalleryScene(engine::Scene&) {
    // Lasts until the end of the function, so it spans the component creation and the field
    // assignments that follow. Keep it as the first statement.
    engine::ConstructionScope scope;
    // An existing sound object, such as one set up earlier by the shell, is reused rather than
    // doubled.
    if (!UI::UISounds::singleton()) UI::UISounds::Create();
    engine::Canvas* canvas = engine::Canvas::Create("UIGalleryCanvas");
    RectTransform* root = canvas->rectTransform();
    // The manager has to exist before the panels, because their button handlers capture its
    // pointer while they are built.
    auto* ui = canvas->gameObject()->AddComponent<GalleryUIManager>();
    UI::AUIPanel* home = BuildHome(root, ui);
    UI::AUIPanel* detail = BuildSubPanel<GalleryDetailPanel>(
        root, "Second panel", "Opened with history.\nBack (or Escape) returns\nto the gallery.",
        [ui] { ui->OpenPanel<GalleryDeepPanel>(); });
    UI::AUIPanel* deep = BuildSubPanel<GalleryDeepPanel>(root, "Third panel",
                                                         "Two steps deep.\nBack twice to reach the root.", nullptr);
    // A screen type passed to OpenPanel or OpenPopup needs its instance in these two lists. A new
    // screen must be added here as well as built.
    ui->m_panels = {home, detail, deep};
    ui->m_popups = {UI::InformationPopup::Create(root), BuildGiftPopup(root), BuildConfirmPopup(root)};
    // Kept apart from the popup list, since it is shown and closed through its own pair of manager
    // calls, without a type.
    ui->m_processingPopup = UI::ProcessingPopup::Create(root);
    auto* scene = engine::GameObject::Create("UIGallerySceneManager")->AddComponent<GallerySceneManager>();
    scene->m_UIManager = ui;
}

}  // namespace Game::Scenes
