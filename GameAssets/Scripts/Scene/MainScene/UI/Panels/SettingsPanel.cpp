/*
 * Builds the settings screen and ties its two switches and its privacy button to the game's stored
 * settings. Create lays out the widgets and leaves the root inactive; Start hooks up the click
 * handlers and paints the switches from the stored flags. From then on a press flips a flag in the
 * shared GameDatas and repaints its switch, and OnDisable asks for the save.
 */
#include "Scene/MainScene/UI/Panels/SettingsPanel.h"

#include "ApplicationManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UISettingsButton.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::PushButton;
using Game::UI::UIFactory;
using Game::UI::UISettingsButton;
using engine::Color;
using engine::RectTransform;

void SettingsPanel::Start() {
    const GameDatas& datas = ApplicationManager::datas();
    // Clicks come from the inner button while the look belongs to the switch around it, so both
    // pointers are needed here and only the outer one for SetState below.
    if (m_enableSoundButton && m_enableSoundButton->m_button)
        m_enableSoundButton->m_button->onClick.Add(this, &SettingsPanel::ToggleSound);
    if (m_enableVibrationButton && m_enableVibrationButton->m_button)
        m_enableVibrationButton->m_button->onClick.Add(this, &SettingsPanel::ToggleVibration);
    if (m_termsOfUsesButton) m_termsOfUsesButton->onClick.Add(this, &SettingsPanel::OpenPrivacyPage);
    // Stays false if the panel is destroyed before Start has run, and OnDestroy then has no
    // handlers to take off.
    m_bound = true;
    if (m_enableSoundButton) m_enableSoundButton->SetState(datas.isSoundActive());
    if (m_enableVibrationButton) m_enableVibrationButton->SetState(datas.isVibrationActive());
}

void SettingsPanel::OnDestroy() {
    // The buttons were given this panel's address, so one that outlives it must lose its handler,
    // or a later press would call into a destroyed object.
    if (m_bound) {
        for (UISettingsButton* b : {m_enableSoundButton, m_enableVibrationButton})
            if (b && b->m_button && engine::Object::IsAlive(b->m_button->GetInstanceID())) b->m_button->onClick.RemoveOwner(this);
        if (m_termsOfUsesButton && engine::Object::IsAlive(m_termsOfUsesButton->GetInstanceID()))
            m_termsOfUsesButton->onClick.RemoveOwner(this);
    }
    AUIPanel::OnDestroy();
}

void SettingsPanel::OnDisable() {
    // The save is unconditional: the panel keeps no record of whether a flag has changed.
    ApplicationManager::SaveGameDatas();
    for (engine::Toggle* toggle : m_daytimeToggles)
        if (toggle) toggle->onValueChanged.Clear();
    AUIPanel::OnDisable();
}

void SettingsPanel::ToggleSound() {
    GameDatas& datas = ApplicationManager::datas();
    datas.SetIsSoundActive(!datas.isSoundActive());
    // The flag is read back from the data, so the switch shows what is really stored: with sound
    // on, a press stores false and the switch takes its off look.
    if (m_enableSoundButton) m_enableSoundButton->SetState(datas.isSoundActive());
}

void SettingsPanel::ToggleVibration() {
    GameDatas& datas = ApplicationManager::datas();
    datas.SetIsVibrationActive(!datas.isVibrationActive());
    if (m_enableVibrationButton) m_enableVibrationButton->SetState(datas.isVibrationActive());
}

void SettingsPanel::OpenPrivacyPage() { engine::UrlOpener::OpenWebPage(ApplicationManager::config().application.privacyUrl); }

namespace {
// Makes a button that carries two complete looks. It is created with the on look, and Start's call
// to SetState corrects that when the stored flag is off. The y is an offset from the frame's top
// edge: the callers use -250 and -460, and the privacy button -670, so rows 170 high and 210 apart
// leave gaps of 40.
UISettingsButton* Switch(RectTransform* frame, const char* name, float y, const char* on, const char* off,
                         const char* onText, const char* offText) {
    PushButton* button = UIFactory::Button(frame, name, onText, UIFactory::ButtonStyle::Primary, {0.5f, 1.f}, {0.f, y},
                                           {640.f, 170.f}, on);
    auto* settings = button->gameObject()->AddComponent<UISettingsButton>();
    // Start skips the click handler of a switch whose m_button is null, so this link is what makes
    // it respond.
    settings->m_button = button;
    settings->m_enabledImage = engine::Assets::GetSprite(on);
    settings->m_disableImage = engine::Assets::GetSprite(off);
    settings->m_enableTooltip = onText;
    settings->m_disableTooltip = offText;
    settings->m_onBackground = engine::Assets::GetSprite("ui_button_primary");
    settings->m_offBackground = engine::Assets::GetSprite("ui_button_disabled");
    return settings;
}
}  // namespace

SettingsPanel* SettingsPanel::Create(RectTransform* parent) {
    using Style = UIFactory::ButtonStyle;
    RectTransform* root = UIFactory::Fill("SettingsPanel", parent);
    UIFactory::Veil(root);
    RectTransform* frame = UIFactory::Frame(root, "Settings", {880.f, 960.f});
    auto* panel = root->gameObject()->AddComponent<SettingsPanel>();
    panel->m_backButton = UIFactory::Button(frame, "Close", "", Style::Round, {1.f, 1.f}, {-30.f, -30.f}, {130.f, 130.f},
                                            "ui_icon_close");
    panel->m_enableSoundButton = Switch(frame, "SoundButton", -250.f, "ui_icon_sound_on", "ui_icon_sound_off", "Sound on",
                                        "Sound off");
    panel->m_enableVibrationButton = Switch(frame, "VibrationButton", -460.f, "ui_icon_vibration",
                                            "ui_icon_vibration_off", "Vibration on", "Vibration off");
    panel->m_termsOfUsesButton = UIFactory::Button(frame, "PrivacyButton", "Privacy", Style::Secondary, {0.5f, 1.f},
                                                   {0.f, -670.f}, {640.f, 170.f}, "ui_icon_privacy");
    // The version is asked for only once the application manager is initialised; before that the
    // label stays empty.
    engine::Text* version = UIFactory::Label(UIFactory::Node("Version", frame, {0.5f, 0.f}, {0.f, 110.f}, {700.f, 60.f}),
                                             ApplicationManager::isInitialized() ? "Version " + ApplicationManager::applicationVersion() : "", 34,
                                             UIFactory::kInkSoft);
    version->resizeTextForBestFit = true;
    // The panel is built hidden, so its root has to be activated to show it.
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
